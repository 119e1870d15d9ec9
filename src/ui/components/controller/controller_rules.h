#pragma once
// What the stand-alone controller dialogs decide without a window: the display of the converter's powers, the
// nominal output current, the thresholds per cell or per pack, the rounding of the study currents, the meaning of
// a comparison with the controller at opening, and the texts of the system battery's suitability.
#include <cstdint>
#include <optional>
#include <string>

#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {
class TSAController;
}

namespace tarvik::ui {

// The converter's nominal and maximum output powers (stored in kW): below 1 kW in W without decimals; else in kW
// with 2 decimals below 10 kW, 1 below 50 kW, none from 50 kW on.
struct TCtlPowerDisplay {
  double Mult = 1;  // shown = stored x Mult
  int NDec = 2;
  tUnitIdent Unit = uikW;
};
TCtlPowerDisplay CtlPowerDisplay(double aPNomConvKW);

// The nominal output current PNomConv x 1000 / VOutConv (A), 1 decimal below 100 A, none from 100 A on; empty when
// the output voltage is not positive (undefined).
std::string CtlNomCurrentText(double aPNomConvKW, double aVOutConv);

// The factor by which the controller's charging and discharging currents may follow a change of its converter's
// nominal power from aPNomBefore to aPNomAfter (kW): their ratio when it lies outside 0.95 to 1.05 (a smaller
// change is a correction of the figure, not another converter); none while either power is undefined or not
// positive.
std::optional<double> CtlCurrentsScale(double aPNomBefore, double aPNomAfter);
// The charging and discharging currents multiplied by aScale: the maximum currents the user specified (those
// defined) and the operating currents taken from them.
void CtlScaleCurrents(TSAController& bCtl, double aScale);

// The thresholds shown per cell (multiplier 1, 3 decimals) or per battery pack (the cells in series, 2 decimals).
struct TCtlThreshDisplay {
  double Mult = 1;
  int NDec = 3;
};
TCtlThreshDisplay CtlThreshDisplay(TBattModeAff aMode, int32_t aNElem);

// A study current set to the nearest multiple of the step the charging current gives: 0.5 A below 5 A, 1 A below
// 30 A, 5 A below 200 A, 10 A from there.
double CtlRoundStudyCurrent(double aCurrent, double aChargingCurrent);

// What a difference set of TSAController::IsEqual with the controller at opening means at OK.
struct TCtlModifFlags {
  bool ModifRegul = false;  // the component itself changed: offered for saving
  bool ModifSyst = false;   // switch position, thresholds or converter: matters to the system
  bool Thresholds = false;  // thresholds changed
  bool ModifUniv = false;   // what a universal controller lets the user adjust
};
TCtlModifFlags CtlModifFlags(uint32_t aDiff);
inline constexpr uint32_t kCtlModifRegulMask = 0x7E00EFFFu;
inline constexpr uint32_t kCtlModifSystMask = 0xFF1000u;
inline constexpr uint32_t kCtlThresholdsMask = 0x70000u;
inline constexpr uint32_t kCtlModifUnivMask = 0xFFB600u;
// The threshold bits of a difference set (charging, discharging, back-up).
inline constexpr uint32_t kCtlThreshVoltBits = 0xF0000u;

// Voltage-based control and voltage thresholds are for lead-acid batteries only.
bool CtlIsLeadAcid(TBattTechnol aTechnol);

// The controller's technology as stored: the short forms of the converter kinds become the converter kinds, and
// the converter bits (2 MPPT, 3 DC-DC) follow it.
void CtlApplyTechnology(TSAController& aCtl);

// The converter's profile that the efficiency page edits: with profiles at three input voltages, that of the
// voltage chosen (NoVEff: 1 low, 2 medium, 3 high; the low one when none is), made when missing; else the
// converter's single profile.
void CtlSelectEditedProfile(TSAController& bCtl);

}  // namespace tarvik::ui
