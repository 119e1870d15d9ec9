#include "ui/results/result_tab_rules.h"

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

}  // namespace tarvik::ui
