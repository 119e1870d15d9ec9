/*
 * Turns axis choices for result plots into stored text and back, and picks axes and starting days
 * from values passed in, keeping no state. Slots fill from the front, with viNone marking the free
 * ones. Reading and storing clear both axes first, so nothing of an earlier selection survives.
 */
#include "ui/results/result_plot_hor_rules.h"

#include "base/environment/init_var.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {

void ReadPlotSelection(std::string_view aText, TAxisSlots& bLeft, TAxisSlots& bRight) {
  bLeft.fill(viNone);
  bRight.fill(viNone);
  bool right = false;
  size_t nLeft = 0, nRight = 0;
  while (!aText.empty()) {
    const size_t end = aText.find(';');
    std::string entry(aText.substr(0, end));
    aText = end == std::string_view::npos ? std::string_view() : aText.substr(end + 1);
    std::erase(entry, ' ');
    // An empty entry ends the reading, so in "LGlobHor;;REArray;" the right variable is never
    // reached.
    if (entry.empty()) break;
    // Too short for an axis letter and a name; it is passed over before its letter can change the
    // axis.
    if (entry.size() < 3) continue;
    if (entry.front() == 'L') right = false;
    else if (entry.front() == 'R') right = true;
    // The first character is dropped even when it is neither L nor R.
    const TVarIdent v = StrToVarIdent(std::string_view(entry).substr(1));
    if (v == viNone) continue;
    if (right && nRight < bRight.size()) bRight[nRight++] = v;
    else if (!right && nLeft < bLeft.size()) bLeft[nLeft++] = v;
  }
}

std::string PlotSelectionText(const TAxisSlots& aLeft, const TAxisSlots& aRight) {
  std::string out;
  for (TVarIdent v : aLeft)
    if (v != viNone) out += "L" + VarIdentToStr(v) + ";";
  for (TVarIdent v : aRight)
    if (v != viNone) out += "R" + VarIdentToStr(v) + ";";
  return out;
}

// The pointer leads into bInitVar itself, so writing through it changes the preference; it must
// not outlive that object.
std::string* PlotSelectionPref(TInitVar& bInitVar, tSystemType aKind, bool aMonthly) {
  switch (aKind) {
    case stGrid: return aMonthly ? &bInitVar.PlotMensGrid : &bInitVar.PlotHorGrid;
    case stDCGrid: return aMonthly ? &bInitVar.PlotMensGridDC : &bInitVar.PlotHorGridDC;
    case stBattery: return aMonthly ? &bInitVar.PlotMensBatt : &bInitVar.PlotHorBatt;
    case stPumping: return aMonthly ? &bInitVar.PlotMensPump : &bInitVar.PlotHorPump;
    default: return nullptr;
  }
}

std::vector<TVarSimul*> HourlyPlotVariables(const TVarSimulList& aList) {
  std::vector<TVarSimul*> out;
  // The list's own duration and flags are no result to draw, whatever their step.
  for (TVarSimul* v : aList)
    if (v != nullptr && v->VarAcc == vaHour && !TVarSimulList::IsInternalVar(v->VarIdent)) out.push_back(v);
  return out;
}

void StoreHourlySelection(const TVarSimulList& aList, TAxisSlots& bLeft, TAxisSlots& bRight) {
  bLeft.fill(viNone);
  bRight.fill(viNone);
  size_t nLeft = 0, nRight = 0;
  for (const TVarSimul* v : HourlyPlotVariables(aList)) {
    // The limit counts both axes together, which also keeps each index within its own array.
    if (nLeft + nRight >= bLeft.size()) break;
    // A variable flagged for both axes takes a left slot only.
    if (v->LeftAxisSelected) bLeft[nLeft++] = v->VarIdent;
    else if (v->RightAxisSelected) bRight[nRight++] = v->VarIdent;
  }
  RightAloneGoesLeft(bLeft, bRight);
}

void RightAloneGoesLeft(TAxisSlots& bLeft, TAxisSlots& bRight) {
  // The first slot alone tells whether the left axis is empty, so slots must be filled without
  // gaps.
  if (bLeft[0] != viNone) return;
  bLeft = bRight;
  bRight.fill(viNone);
}

int AutoAxisOfMonthlyRow(const std::array<TMonthlyPlotRow, 5>& aRows, int aRow) {
  if (aRow < 0 || aRow >= static_cast<int>(aRows.size())) return 0;
  const TMonthlyPlotRow& r = aRows[static_cast<size_t>(aRow)];
  if (r.Left || r.Right) return 0;
  std::string left;
  for (const TMonthlyPlotRow& o : aRows)
    if (o.Kind != '\0' && o.Left) left += o.Kind;
  // With left kinds "EP", a new 'T' gives 2 and a new 'E' gives 1; with no left variable the
  // answer is 1.
  return !left.empty() && left.find(r.Kind) == std::string::npos ? 2 : 1;
}

TDate StepStartDay(const TDate& aDay, bool aUp, int aNDays, const TDate& aDebS, const TDate& aFinS) {
  TDate d = aDay;
  if (aUp) {
    TDate last = aDay;
    TDateAddDays(last, aNDays);
    // With one day per plot and the end on day 31, day 29 moves to 30, but day 30 stays because 31
    // is not before the end.
    if (CompareTDate(last, aFinS, 3) < 0) TDateAddDays(d, 1);
  } else if (CompareTDate(aDay, aDebS, 3) > 0) {
    TDateAddDays(d, -1);
  }
  return d;
}

}  // namespace tarvik
