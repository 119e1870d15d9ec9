#pragma once
// What the pumping system dialog computes besides the model, window-free: the fitness colours of the pump list
// (the pump's head range against the system's heads) and of the module list (the module's voltage against the
// pump's), and the colour of each control mode for the pump chosen. Colours are Windows colour values
// (0x00BBGGRR), as the component lists hold them.
#include <cstdint>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TPump;
class TSysteme;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr uint32_t kPmpGreen = 0xB0FFB0;   // RGB(176, 255, 176): fits
inline constexpr uint32_t kPmpOrange = 0x84C0FF;  // RGB(255, 192, 132): usable with reservations
inline constexpr uint32_t kPmpPink = 0xB0B0FF;    // RGB(255, 176, 176): does not fit

// A pump row of the pump list ("power;hmin-hmax unit;layout, motor;..."), its heads in the display head unit
// whose size in bar is aBarPerUnit: green when its range covers the system's (minimum head and pre-sized maximum
// head), pink when it cannot reach the maximum head, orange when it reaches it but starts above 0.9 of the minimum
// one; a well pump in a lake whose pump sits deeper than the water's level is orange.
uint32_t PumpRowColour(const std::string& aRow, double aBarPerUnit, const TSysteme& aSys);

// A module row of the module list ("400 Wp 35V;..."), for a pump of nominal voltage aPumpVoltage: orange for a
// small module (below 20 Wp), a voltage below 12 V or above 1.25 times the pump's, pink above 1.5 times the
// pump's. 0 (no colour) for a pump of 5 V or less, which gives no measure.
uint32_t ModuleRowColour(const std::string& aRow, double aPumpVoltage);

// The colour of a control mode for the system's pump (none: a new blank pump, a DC motor without curves):
// aNPumps the pumps in series times in parallel, aNParall those in parallel, aNModSerie the sub-array's modules in
// series.
uint32_t ControlModeColour(tTypeRegulPmp aMode, const TPump* aPump, int aNPumps, int aNParall, int aNModSerie);

// The range is a text on the box's own background: a green that reads there, not the lists' pale one.
inline constexpr uint32_t kPmpRangeGreen = 0x008000;   // RGB(0, 128, 0): within
inline constexpr uint32_t kPmpRangeOrange = 0x0080FF;  // RGB(255, 128, 0): too few
inline constexpr uint32_t kPmpRangeRed = 0x0000FF;     // too many
// The range of a count the controller allows, as the requirement labels show it.
struct TCountRange {
  bool Shown = false;
  // One possibility only (Min == Max), else "between Min and Max".
  bool Only = false;
  int Min = 0, Max = 0;
  uint32_t Colour = kPmpRangeGreen;  // the modules in series only
};

// Modules in series between aMin and aMax: a range that cannot be met (min above max) is its maximum only; green
// for aNSerie within, red above the maximum, orange below the minimum.
TCountRange SeriesRange(int aMin, int aMax, int aNSerie);
// Strings between aMin and aMax, shown only while the array is sized (on a power or an area) and the modules in
// series lie between 0.7 times the series' minimum and 1.3 times its maximum; a range that cannot be met is not
// shown.
TCountRange StringsRange(int aMin, int aMax, bool aSized, int aNSerie, int aSeriesMin, int aSeriesMax);

// The pre-sizing's suggested pump and PV powers share one unit, set by the suggested PV power aPVW: both in W (Wp)
// while it stays below 1500 W, else both in kW (kWp).
inline bool SuggestionsInKilo(double aPVW) { return !(aPVW < 1500); }
// A suggested power aW in that unit: in W with no decimals, in kW with one decimal below 100 kW and none from 100.
std::string SuggestedPowerValue(double aW, bool aKilo);

}  // namespace tarvik::ui
