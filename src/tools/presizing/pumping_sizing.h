#pragma once
// Sizing of a pumping variant from its pre-sizing: the pumping pre-sizing model set up on the variant (site,
// plane, a copy of the water needs), the system's suggestions (tank, pump and PV powers, heads), then the numbers
// of pumps in series and in parallel, of modules in series and of strings proposed from the pump, the module and
// the controller's control mode. Shared by the pumping system dialog and `tarvik-cli sizing`.
#include <cstdint>
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TDimensPump;
class TVCalcul;

// What PumpSystemAdjust does besides proposing: the pre-sizing, and which counts take their proposals.
enum tPumpingAdjust : uint32_t {
  paPreSizing = 1u << 0,
  paPumpsSerie = 1u << 1,
  paPumpsParall = 1u << 2,
  paModSerie = 1u << 3,
  paStrings = 1u << 4,
};
inline constexpr uint32_t kPumpingAll = 31, kPumpingOnPumpCounts = paModSerie | paStrings,
                          kPumpingOnPump = paPreSizing | paPumpsSerie | paPumpsParall | paModSerie,
                          kPumpingOnResize = paPumpsSerie | paPumpsParall | paModSerie | paStrings;

// The proposals of the last adjustment; 0 for a module count not proposed yet (no module).
struct TPumpingDefaults {
  int NPumpsSerie = 1, NPumpsParall = 1, NModSerie = 0, NStringCh = 0;
};

// Pumps in parallel for a nominal flow (m³/h) when one pump gives aFlowOnePump at the stage's head: the whole
// number of pumps that fall short, plus one (1 for a pump that gives nothing there).
int PumpsInParallel(double aFlowNom, double aFlowOnePump);
// Modules in series for pumps of aVoltage (V): 1.25 x the voltage over the module's operating MPP voltage,
// rounded, then more while the ratio stays above 1.2 (at most 200); 1 without a module voltage.
int PumpModulesInSeries(double aVoltage, double aVMppOper);
// Strings for a current (A): k x the current over the module's operating MPP current, rounded, then more while
// the ratio stays above 1.2 (at most 100); 1 without a module current.
int PumpStrings(double aCurrent, double aIMppOper, double aK);
// The fewest strings of aSeries modules of aPmpp (W) giving more than 1.2 x aPower (W); at most 5000, and 1 for
// a module of no power (the search would never end).
int StringsForPower(double aPower, int aSeries, double aPmpp);

// The control modes a pump offers, in their order: the DC modes (to be defined, direct coupling, booster,
// cascading with more than one pump in parallel, reconfiguration, MPPT and fixed-voltage DC-DC converters) for a
// DC motor, the AC inverters for an AC motor; the battery modes never (the system dialog keeps its battery page
// hidden: a variant's buffer is only kept and its counts proposed).
std::vector<tTypeRegulPmp> OfferedControlModes(bool aACMotor, int aPumpsParall);
// The help topic of a control mode.
int ControlModeHelpTopic(tTypeRegulPmp aMode);
// The battery buffer's proposals: batteries in series for the pumps' voltage over a battery's (aBatteryVoltage:
// its cell voltage x cells in series), strings for 5 x the pumps' current over the battery's C10 capacity; at
// least 1 each. A battery of no voltage (or no capacity) defines no proposal: aKept's count stays.
struct TBatteryBufferDefaults {
  int NBattSerie = 1, NBattParall = 1;
};
TBatteryBufferDefaults BatteryPackAdjust(double aPumpVoltage, int aPumpsSerie, double aPumpCurrent, int aPumpsParall,
                                         double aBatteryVoltage, double aCapNomC10, const TBatteryBufferDefaults& aKept);

// Sets the pumping pre-sizing model up on the variant and runs the system's pre-sizing; its remark (empty when
// none). The variant must have a system and user needs with a water use.
std::string SetupPumpingPresizing(TVCalcul& bVariant, TDimensPump& bModel);
// The adjustment of the pumping system (aOption: the bits above) on its selected sub-array; bDefaults receives
// the proposals. Returns the pre-sizing's remark when it ran.
std::string PumpSystemAdjust(TVCalcul& bVariant, TDimensPump& bModel, uint32_t aOption, TPumpingDefaults& bDefaults);
// The same with the system's pre-sizing run on bPreSizing. The steps call on the components' curves and the
// library: an exception one of them raises is logged at error level with the last step reached ("Position = N")
// and told as a developer warning; the counts keep what was set so far and the caller goes on.
class TPumpPreSizing;
std::string PumpSystemAdjust(TVCalcul& bVariant, TPumpPreSizing& bPreSizing, uint32_t aOption,
                             TPumpingDefaults& bDefaults);

class TSubArray;
class TSysteme;
// A named controller whose ranges bind the array (a valid module, and a controller of the list, or a universal
// one when the pump converts itself): its nominal count in series and the most strings become the module counts'
// proposals, as the sub-array page shows them. False, nothing changed, otherwise.
bool ControllerRangeDefaults(TSubArray& aSub, const TSysteme& aSys, TPumpingDefaults& bDefaults);
// A planned power (kWp) far from the pre-sizing's suggestion (outside 0.4 to 2.5 times) takes the suggestion.
void PlannedPowerFromSuggestion(TSubArray& bSub, const TSysteme& aSys);
// Whether the sub-array works with the universal controller of its mode aMode: a controller never saved (or
// none), or the one named by the mode's universal file.
bool WorksWithUniversalController(const TSubArray& aSub, tTypeRegulPmp aMode);

}  // namespace tarvik
