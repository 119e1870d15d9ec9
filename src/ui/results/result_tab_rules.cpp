/*
 * Works out what the result tables dialog can offer, purely from the arguments given, so no state
 * is kept between calls. Custom columns come from text through ReadCustomColumns, change in
 * InsertCustomVariable and go back to text in CustomColumnsText, which ends each name with the
 * semicolon the reader splits on.
 */
#include "ui/results/result_tab_rules.h"

#include <algorithm>

#include <string_view>

#include "simvars/var_simul_list.h"

namespace tarvik::ui {

std::vector<tMonthTableIdent> PredefinedTablesOf(tSystemType aKind) {
  std::vector<tMonthTableIdent> v;
  for (int i = static_cast<int>(mtG_Balances); i <= static_cast<int>(mtP_PumpingLoss); ++i) {
    const auto id = static_cast<tMonthTableIdent>(i);
    if ((SharedMonthTable(id).Systems & SystemTypeBit(aKind)) != 0) v.push_back(id);
  }
  return v;
}

TVarIdent HourTableVariable(const std::string& aStored, tSystemType aKind, const TVarSimulList& aList) {
  const TVarIdent stored = aStored.empty() ? viNone : StrToVarIdent(aStored);
  if (stored != viNone && aList.Contains(stored)) return stored;
  switch (aKind) {
    case stDCGrid:
      return viEArray;
    case stBattery:
      return viE_User;
    case stPumping:
      return viE_PmpOp;
    default:
      return viE_Grid;
  }
}

std::vector<TVarIdent> ReadCustomColumns(const std::string& aText) {
  std::vector<TVarIdent> out;
  std::string_view rest = aText;
  while (!rest.empty() && static_cast<int>(out.size()) < kCustomTableMax) {
    const size_t end = rest.find(';');
    // Without a further semicolon end is npos and the field is the whole remainder, so a last name
    // lacking its separator is still read.
    const std::string_view field = rest.substr(0, end);
    if (field.empty()) break;
    if (const TVarIdent v = StrToVarIdent(field); v != viNone) out.push_back(v);
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return out;
}

std::string CustomColumnsText(const std::vector<TVarIdent>& aVars) {
  std::string out;
  for (TVarIdent v : aVars) out += VarIdentToStr(v) + ";";
  return out;
}

bool InsertCustomVariable(std::vector<TVarIdent>& bVars, TVarIdent aVar, int aSelected) {
  if (aVar == viNone || static_cast<int>(bVars.size()) >= kCustomTableMax) return false;
  for (TVarIdent v : bVars)
    if (v == aVar) return false;
  // With A, B, C listed, aSelected 1 gives A, new, B, C; an index past the end appends.
  if (aSelected < 0 || aSelected >= static_cast<int>(bVars.size())) bVars.push_back(aVar);
  else bVars.insert(bVars.begin() + aSelected, aVar);
  return true;
}

int HourTableWindowLeft(int aDialogLeft, int aWorkAreaLeft, int aWorkAreaWidth) {
  // On a work area from 0 to 1920, rightmost is 1920 - 1224 = 696, so a dialog at 900 gives 696.
  const int rightmost = aWorkAreaLeft + aWorkAreaWidth - (kHourTableClientWidth + 24);
  return std::max(aWorkAreaLeft, std::min(aDialogLeft, rightmost));
}

}  // namespace tarvik::ui
