/*
 * Judges a day's appliances and turns them into energy figures, keeping no state between calls.
 * Row energies add up to the day total in Wh, which the month total takes as its input.
 */
#include "ui/userneeds/domestic_use_rules.h"

#include <cmath>

#include "util/core/error_codes.h"

namespace tarvik::ui {

tApplianceRowState ApplianceRowState(const THouseAppliances& aSet, int aRow) {
  const size_t i = static_cast<size_t>(aRow);
  if (aSet.NApp[i] <= 0) return tApplianceRowState::arsUndefined;
  if (aSet.AppPower[i] < 1e-9) return tApplianceRowState::arsDefinePower;
  const double drawn = aSet.NHeDayCan(aRow, 0, 23);
  // Tested before the comparison below, so a row with neither typed nor drawn hours asks for hours
  // instead of passing as OK.
  if (std::fabs(drawn) < 1e-9) return tApplianceRowState::arsSpecifyHours;
  if (std::fabs(drawn - aSet.NHeDay[i]) < 1e-9) return tApplianceRowState::arsOK;
  return tApplianceRowState::arsAdjustHours;
}

double ApplianceRowEnergy(const THouseAppliances& aSet, int aRow) {
  if (aSet.NApp[static_cast<size_t>(aRow)] <= 0) return 0;
  return aSet.EnerDayCan(aRow, 0, 23, aSet.NHeDay[static_cast<size_t>(aRow)]);
}

double ApplianceDayTotal(const THouseAppliances& aSet) {
  double total = 0;
  // Rows 1 to 8, the reserve too: the household's load counts it (see kDuRows).
  for (int r = 1; r <= 8; ++r) total += ApplianceRowEnergy(aSet, r);
  return total + aSet.EnerDayCan(kChannelStandBy, 0, 23, 0);
}

// 7000 joins 7 days a week and 1000 Wh per kWh: 1400 Wh used 5 days a week gives 1400 * 30 * 5 /
// 7000 = 30 kWh.
double ApplianceMonthTotal(double aDayWh, int aWorkingDays) { return aDayWh * 30 * aWorkingDays / 7000; }

double FridgePowerW(double aKWhDay, double aHours, double aCurrent) {
  return aHours < 1e-9 ? aCurrent : aKWhDay * 1000 / aHours;
}

TApplianceCheck CheckAppliances(THouseAppliances& bShown, THouseHoldUses& bUses, int aOptions) {
  TApplianceCheck c;
  c.Rec = bShown.VerifAppliances(aOptions);
  const tErrorRec uses = bUses.VerifHouseHoldUses(0, ecNone);
  // A finding on the shown set other than the lack of appliances keeps precedence over the missing
  // periods.
  if ((c.Rec.IsEmpty() || c.Rec.ErrCode == efUHA_NoApplianceDef) && uses.ErrCode == ewUHH_PeriodsNotDef) c.Rec = uses;
  c.MayClose = c.Rec.IsEmpty() || c.Rec.ErrCode == ecNone || c.Rec.ErrCode == ewUHH_PeriodsNotDef;
  return c;
}

int DomesticUsePosCode(int aMode) { return aMode == 1 ? -4 : -3; }

}  // namespace tarvik::ui
