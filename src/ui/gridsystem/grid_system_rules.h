#pragma once
#include <vector>
// What the grid system dialog computes and shows without a window: the range labels beside the counts, the
// texts of a sub-array's tree node, the fitness of a candidate inverter or optimizer for the sub-array shown,
// and whether the array at OK differs from the one at opening.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "project/vendor/rules_checks.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TSubArray;
class TMainArray;
class TGridInverter;
class TOptimizer;
class TListeComposants;
}  // namespace tarvik

namespace tarvik::ui {

// A range label: its text, its colour (0xRRGGBB) and whether it shows.
struct TRangeText {
  std::string Text;
  uint32_t Rgb = 0x008000;
  bool Visible = false;
};
// Modules in series: "between min and max" (or the only possibility), red when the count lies outside; hidden
// when a limit is unknown (-9999) or the maximum is below the minimum.
TRangeText SeriesRangeText(int32_t aMin, int32_t aMax, int32_t aCount);
// Strings: the same words, orange outside; shown only while the series count is within half the minimum and
// one and a half times the maximum.
TRangeText StringsRangeText(int32_t aMin, int32_t aMax, int32_t aCount, int32_t aNModSerie, int32_t aSerieMin,
                            int32_t aSerieMax);

// Optimizers in series: "min to max", red when the count lies outside; hidden when a limit is unknown (-9999) or
// the most is below the least.
TRangeText OptSeriesRangeText(int32_t aMin, int32_t aMax, int32_t aCount);
// Optimizer strings, shown while presizing is on: not defined (orange) while the series count is below its least
// or unknown; the planned count for a SolarEdge sub-array of a valid SolarEdge definition; the nominal count when
// the range is a single value or over Huawei optimizers; else the range. Orange when the strings lie outside
// [aMin, aMax], green otherwise.
struct TOptStringsRange {
  bool Undefined = false;    // the series count gives no strings
  bool PlannedSE = false;    // the SolarEdge definition's planned count
  bool Huawei = false;
  int32_t SerieMin = -9999;  // the least optimizers in series
  int32_t NOptSerie = 1, Min = 0, Max = 0, Nom = 0, Count = 0;
};
TRangeText OptStringsRangeText(const TOptStringsRange& aRange);

// Beside an optimizer input count, the most the optimizer takes ("max. M"): red when the count exceeds it.
TRangeText MaximumText(int32_t aCount, int32_t aMax);

// The help on the use of multi-MPPT inputs: the unbalanced inputs' topic for an inverter that has them, else
// the power sharing's. The help on the vendors' strings and optimizers: SolarEdge's or Huawei's by the
// sub-array's optimizer, none (0) for other optimizers or without a sub-array.
int MultiMPPTHelpTopic(const TGridInverter& aInverter);
int VendorStringsHelpTopic(const TSubArray* aSubArray);

// The help on a power-sharing configuration in error, by the error (the general topic for the others).
int PowerSharingErrorHelpTopic(int aErrCode);

// A sub-array's node: its name; the module line with modules per string and strings; the inverter line with
// inverters and MPPT inputs.
struct TSubArrayNodeTexts {
  std::string Name, Module, Inverter;
  int32_t ModPerString = 0, StringCount = 0, InverterCount = 0, MPPTCount = 0;
};
TSubArrayNodeTexts SubArrayNodeTexts(const TSubArray& aSubArray);

// Whether the inverter list is graded for the sub-array: only the vendor pairing rules of its optimizer speak
// (SolarEdge, Huawei, Sungrow).
bool GradesInverters(const TSubArray& aSubArray);
// The fitness colour (0x00BBGGRR) of a candidate inverter by its manufacturer and model, as the list's keys give
// them (no inverter is read): SolarEdge inverters allowed with the optimizer green, else red; Huawei pairs in
// the rules green, else orange; Sungrow inverters listed with the optimizer green, not listed orange, other makers
// white; white for the rest and without rules.
uint32_t InverterFitness(const TSubArray& aSubArray, const std::string& aManufacturer, const std::string& aModel);
// The fitness colour of a candidate optimizer, tried on a copy of the sub-array at its largest input layout: by
// the severity of its own check (or of aRead, a reading that failed); a SolarEdge optimizer off a SolarEdge
// inverter white.
uint32_t OptimizerFitness(const TSubArray& aSubArray, const TOptimizer* aCandidate, const tErrorRec& aRead);

// aCheck run with bit aBit of bWord cleared; the bit comes back as it was however the check ends (an exception
// too), so the word never loses it.
tErrorRec RunWithBitCleared(uint32_t& bWord, int aBit, const std::function<tErrorRec()>& aCheck);
// The sub-array check of an array of the old Huawei definition runs with the array's old-definition flag cleared.
tErrorRec CheckWithOldHuaweiFlagCleared(TMainArray& bArray, const std::function<tErrorRec()>& aCheck);

// What kind of inverter the sub-array has, under the inverter's list: of these, the last that applies — a string
// inverter with its protected inputs, a multi-MPPT one with its inputs, one with two unbalanced inputs, a
// master-slave, master or slave-only one (red: it cannot lead), the SolarEdge architecture. Empty: none applies.
struct TInverterKindText {
  std::string Text;
  bool Red = false;
};
TInverterKindText InverterKindText(const TGridInverter& aInverter, bool aSolarEdge);
// The inverter's grid output after its voltage: the phase kind ("Mono", "Tri", "Bi") and the grid frequency it
// is made for, " 50", " 60", " 16 2/3 " (railway grids) or " 50/60" for any other set, then the hertz unit.
std::string OutputKindAndFrequency(const TGridInverter& aInverter);

// The inverter power to aim at, the hint of the inverter's power and list: while presizing, the planned power over
// the nominal power ratio; otherwise, when the module is valid and the ratio that keeps the overload loss at its
// limit exceeds 1.35, the array's power over that ratio; empty else. Powers with 1 decimal below 8 kW, none above.
std::string InverterPowerHint(const TSubArray& aSubArray);
// The hint of the inverter count for a string inverter used by inputs: the strings over the inputs, then how many
// inputs take the fewest and the most strings (and, when they differ, that disabling the multi-MPPT use would let
// the inputs share the power); empty for other inverters.
std::string StringsDistributionHint(const TSubArray& aSubArray);

// The picture of a button that tells the state of what it opens: not in use, fine, a warning, an error. By the
// severity of the check: fatal and blocking red, warnings orange (information too when aInfoIsWarning), green
// otherwise.
enum class tStatusPicture { GreenOff = 0, GreenOn, Orange, Red };
tStatusPicture StatusPictureOf(const tErrorRec& aCheck, bool aInfoIsWarning);

// The columns of a component list's row: the module rows in five (84, 67, 148, 130 pixels, the rest), the
// inverter rows in seven (50, 65, 34, 46, 220, the rest, 10). A width 0 takes what the others leave of aTotal
// (never less than 0).
inline constexpr int kModuleColumns[] = {84, 67, 148, 130, 0};
inline constexpr int kInverterColumns[] = {50, 65, 34, 46, 220, 0, 10};
std::vector<int> ColumnWidths(const std::vector<int>& aWidths, int aTotal);
// The columns widened to their fields: each fixed column at least as wide as the widest of its fields in aFields
// (one row of pixel widths each, a field's text width plus its cell's margins), so that no field is cut in the
// list's drop-down; the column left for the rest keeps its 0.
std::vector<int> ColumnsFittingFields(const std::vector<int>& aWidths, const std::vector<std::vector<int>>& aFields);
// The least width a list's drop-down needs to show every field of its rows whole: the fixed columns (widened to
// their fields) and the widest field of the column left for the rest.
int ColumnsTotalWidth(const std::vector<int>& aWidths, const std::vector<std::vector<int>>& aFields);

// The text of the closing check's box: the check's context (where it stands, a sub-array's name) on a line of its
// own ending with a colon, then the message; a context of blanks alone, or none, gives the message alone (never a
// line of a lone ":").
std::string ClosingCheckText(const tErrorRec& aRec);

// The picture of the power-sharing button from the array's sharing state (see PNomSharingState): not pertinent
// or not used grey, used everywhere or between orientations green, used by only some sub-arrays orange, sharing
// configurations in error red.
tStatusPicture PowerSharingPicture(int aState);

// The strings-configuration button of a SolarEdge or Huawei sub-array: its hint (what the vendor check found,
// then what to do about it) and its picture. An array of an older definition only says so.
struct TStatusHint {
  tStatusPicture Picture = tStatusPicture::GreenOff;
  std::string Hint;
};
TStatusHint StringsConfigStatus(TMainArray& bArray, int32_t aNoSubArray);

// Master-slave inverters: the slaves asked for within the group the sub-array's inverters make (0 to one less
// than their count), and whether the slave count is shown. Other inverters have no slaves; without an inverter
// the count is kept as it is.
struct TSlaveCount {
  bool Shown = false;
  int32_t NInvSlave = 0;
};
TSlaveCount SlaveCount(const TGridInverter* aInverter, int32_t aNInverter, int32_t aNInvSlave);

// What the optimizer line says under the optimizer list (colour 0xRRGGBB): a SolarEdge inverter without a
// SolarEdge optimizer or the reverse, no optimizer chosen yet (red); then, with an optimizer, its kind: a Tigo or
// Maxim optimizer that clips its output voltage, at the string's clipping voltage (maroon); AMPT, AMPT dual,
// Huawei and Sungrow optimizers by name (purple). The last that applies is shown.
struct TOptimizerInfo {
  std::string Text;
  uint32_t Rgb = 0xFF0000;
};
TOptimizerInfo OptimizerInfoText(const TSubArray& aSubArray);

// The array differs from the one at opening in anything but the circuit drawn from it.
bool ArrayChanged(const TMainArray& aNow, const TMainArray& aAtOpen);

// Twelve monthly edits laid out as three columns of four months (January to April, May to August, September to
// December), bound to the ids aFirstId (January) to aFirstId + 11: the id each arrow key goes to from aMonth, 0
// where it leads out of the block. Up and Down stay in the column; Left and Right go four months back or on.
struct TMonthArrows {
  int Left = 0, Up = 0, Right = 0, Down = 0;
};
TMonthArrows MonthGridArrows(int aFirstId, int aMonth);
// The same given to a month's binding (any control with the framework's four arrow ids).
template <class TControl>
void SetMonthArrows(TControl& bControl, int aFirstId, int aMonth) {
  const TMonthArrows a = MonthGridArrows(aFirstId, aMonth);
  bControl.ArrLeftID = a.Left;
  bControl.ArrUpID = a.Up;
  bControl.ArrRightID = a.Right;
  bControl.ArrDownID = a.Down;
}

// The developer's check of the SolarEdge rules file against the inverter database (every check of the file, the
// rules read again, the findings in the program log only), run at opening when the hidden parameter
// pi_SECheckRules asks for it and the sub-array's inverter is of the SolarEdge architecture; nothing otherwise.
// aInverters: the program's inverter list (none: an empty catalogue).
std::optional<TRulesCheckReport> CheckSolarEdgeRulesAtOpening(TMainArray& bArray, const TSubArray& aSub,
                                                              const TListeComposants* aInverters);

// The developer's checks of the Huawei and the Sungrow rules files against the inverter database (the rules lines
// whose inverter the database lacks, the database's Huawei and Sungrow inverters announcing optimizers the rules do
// not register; findings in the program log only), run at opening in debug mode only; nothing otherwise. The
// vendors' inverters of aInverters are read from their files for their remarks; the list's selection is untouched.
struct TVendorRulesChecks {
  TRulesCheckReport Huawei, Sungrow;
};
std::optional<TVendorRulesChecks> CheckVendorRulesAtOpening(TMainArray& bArray, TListeComposants* aInverters);

}  // namespace tarvik::ui
