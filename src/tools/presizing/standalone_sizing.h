#pragma once
// Sizing of a stand-alone variant from its pre-sizing: the pre-sizing model set up on the variant (site, plane,
// the household's uses lent), then the battery pack, the controllers, the modules in series and the strings kept
// at or near what the pre-sizing proposes. Shared by the stand-alone system dialog and `tarvik-cli sizing`, so
// that both propose the same counts for the same variant.
#include <cstdint>

#include "project/array_checks/sub_array_sizing.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDimensIsole;
class TGeoSite;
class TMeteoMens;
class TSubArray;
class TSysteme;
class TVCalcul;

// What StandaloneAdjust does: each proposal (a "default") and, separately, whether the value is set to it.
enum tStandaloneAdjust : uint32_t {
  saPVPower = 1u << 0,        // the PV power the needs require, over the generated years
  saBattery = 1u << 1,        // the battery for the autonomy, then the PV power
  saBattSerieDef = 1u << 4,
  saBattSerieSet = 1u << 5,   // also sizes the battery again when the pack's voltage moved by more than 1 V
  saBattParallDef = 1u << 6,
  saBattParallSet = 1u << 7,
  saCtrlDef = 1u << 8,
  saCtrlSet = 1u << 9,
  saSerieDef = 1u << 12,
  saSerieSet = 1u << 13,
  saStringsDef = 1u << 14,
  saStringsSet = 1u << 15,
};
// The proposals made at opening, the stored counts kept.
inline constexpr uint32_t kStandaloneAtOpening = saBattSerieDef | saBattParallDef | saCtrlDef | saSerieDef | saStringsDef;
// A change of the accepted loss of load or of the autonomy; of the battery voltage; of the batteries in series.
inline constexpr uint32_t kStandaloneOnLOL = saPVPower | saBattery | (1u << 2) | (1u << 3) | kStandaloneAtOpening;
inline constexpr uint32_t kStandaloneOnVoltage = 0x1FF | saSerieDef | saStringsDef;
inline constexpr uint32_t kStandaloneOnBattSerie = saBattSerieDef | saBattParallDef | saSerieDef | saStringsDef;
// A new battery: its counts; a new controller or the Resize button: controllers and array; a new module: array.
inline constexpr uint32_t kStandaloneOnBattery = saBattSerieDef | saBattSerieSet | saBattParallDef | saBattParallSet;
inline constexpr uint32_t kStandaloneOnController = saCtrlDef | saCtrlSet | saSerieDef | saSerieSet | saStringsDef | saStringsSet;
inline constexpr uint32_t kStandaloneOnModule = saSerieDef | saSerieSet | saStringsDef | saStringsSet;

// The proposals of the last adjustment (the default boxes of the dialog; the counts of the command line).
struct TStandaloneDefaults {
  int NBattSerie = 1, NBattParall = 1, NControllers = 1, NModSerie = 1, NStringCh = 1;
};

// The seed of the generated years of a system's sizing: the same variant gets the same proposal each time it is
// sized, in the dialog as on the command line.
inline constexpr uint64_t kStandaloneSizingSeed = 1;

// Batteries in series for a pack voltage: the nearest whole number of batteries, at least 1 (0 V battery: 1).
int BatteriesInSeries(double aPackVoltage, double aBatteryVoltage);
// Strings of batteries for a capacity (Ah): the nearest whole number, 1 .. 5000 (no capacity per string: 1).
int BatteriesInParallel(double aCapacityAh, double aStringCapacityAh);
// The battery voltage the pre-sizing starts from: the default for the load (aDefaultVoltage) when the user's
// voltage is to be proposed again (aPropose: no battery yet or a new one), or when a 12 V pack would serve a
// load that asks for more than 24 V; else the user's.
double PresizingVoltage(bool aPropose, double aUserVoltage, double aDefaultVoltage);

// The variant's horizon, when it has one defined, lent to a pre-sizing model's monthly meteo with its switch on
// (the horizon stays the variant's: the model's owner detaches it, SetSharedHorizon(nullptr), before the variant
// may go); none: the switch off.
void PresizingLendVariantHorizon(const TVCalcul& aVariant, TMeteoMens& bMeteo);
// The site whose monthly meteo the stand-alone pre-sizing works with: the meteo file's own for a file of a whole year
// (1 January to 31 December, or 364 to 366 days), else the project's.
const TGeoSite* StandalonePresizingSite(const TVCalcul& aVariant);
// Sets the pre-sizing model up on the variant: the site above, the variant's plane and horizon (lent), its
// household uses lent (the variant keeps them), the year of daily values, the system's pre-sizing conditions and,
// when the needs are usable, the battery and the PV power over 10 generated years; the system receives the
// suggestions (and a selected sub-array without planned power the suggested power). Returns the household uses'
// check (an error or a warning: the PV power was not searched). The variant must have a system and user needs.
tErrorRec SetupStandalonePresizing(TVCalcul& bVariant, TDimensIsole& bModel);

// The adjustment of the stand-alone system to its pre-sizing (aOption: the bits above) on the selected sub-array
// of the variant; bDefaults receives the proposals. Nothing without a system or a selected sub-array.
void StandaloneAdjust(TVCalcul& bVariant, TDimensIsole& bModel, uint32_t aOption, TStandaloneDefaults& bDefaults);

// The sizing inputs of a stand-alone sub-array: its own, with the battery pack's nominal voltage (aPackVoltage,
// 0 without a battery) that a charge controller's modules in series follow.
TSizingInputs StandaloneSizingInputs(const TSubArray& aSubArray, double aPackVoltage);

}  // namespace tarvik
