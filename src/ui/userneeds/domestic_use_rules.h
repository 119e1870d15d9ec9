#pragma once
// What the domestic use dialog decides about one day of appliances, without a window: the state of a row (power
// missing, hours to draw, hours drawn as typed or to adjust), the day's and the month's energy, the fridge's power
// from its daily energy, and the check that lets the dialog close.
#include <cstdint>

#include "project/needs/household.h"
#include "util/core/error_rec.h"

namespace tarvik::ui {

enum class tApplianceRowState : uint8_t { arsUndefined, arsDefinePower, arsSpecifyHours, arsOK, arsAdjustHours };
// Row aRow (channels 1..8): undefined without appliances; then power missing, no hour drawn, drawn hours equal to
// the typed ones (within 1e-9 h), or to adjust.
tApplianceRowState ApplianceRowState(const THouseAppliances& aSet, int aRow);
// The row's energy of a day (Wh): typed hours x count x power (the drawn hours when none are typed); 0 undefined.
double ApplianceRowEnergy(const THouseAppliances& aSet, int aRow);
// The day (Wh): rows 1..8 (the reserve channel counts like the others) and the stand-by (24 h x its power when it runs).
double ApplianceDayTotal(const THouseAppliances& aSet);
// A month of 30 days (kWh), used aWorkingDays days a week (no stand-by on the others).
double ApplianceMonthTotal(double aDayWh, int aWorkingDays);
// The power of one fridge (W) from its daily energy (kWh a day) over its hours of running; without hours the
// power cannot follow: aCurrent is kept.
double FridgePowerW(double aKWhDay, double aHours, double aCurrent);
// The check of the shown set and of the household: the set's finding, or the household's missing periods when the
// set holds nothing or is fine. aMayClose: nothing but those missing periods (a warning on the set refuses too).
struct TApplianceCheck {
  tErrorRec Rec;
  bool MayClose = true;
};
TApplianceCheck CheckAppliances(THouseAppliances& bShown, THouseHoldUses& bUses, int aOptions);
// The placement code (TFormAnc::PosX, PosY) the dialog opens by: on its parent window's corner in the pre-sizing
// (mode 1, -4), one caption height in when opened over the needs or the dashboard (-3).
int DomesticUsePosCode(int aMode);

}  // namespace tarvik::ui
