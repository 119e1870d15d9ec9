#pragma once
// What the water use dialog derives on the pumping circuit, without a window: a well's levels after one of them
// is typed (depths typed positive are stored below the ground, negative; the lowest dynamic level stays 5 m under
// the static one and the pump 5 m under that; the specific drawdown and the maximum flow rate are two faces of one
// drop), and the storage tank's third dimension from the two others (a cylinder: V = pi D^2 H / 4).
#include <array>
#include <cstdint>

#include "components/content/report_content.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {
class TSysteme;
class TWaterUse;
}

namespace tarvik::ui {

// The help topics of the water use dialog's groups.
inline constexpr int kWaterWellHelpTopic = 556, kWaterLakeHelpTopic = 557, kWaterPressureHelpTopic = 558,
                     kWaterTankHelpTopic = 559, kWaterFrictionHelpTopic = 560, kWaterHeadHelpTopic = 568,
                     kWaterNeedsHelpTopic = 569;

// The picture of the circuit beside the layout choice: a well or a lake feeding the tank over its top or from
// below its level, or a pressure vessel (always fed from below); none for a layout without one.
enum class tPumpPicture : uint8_t { ppNone, ppWellUp, ppWellBottom, ppLakeUp, ppLakeBottom, ppPressure };
tPumpPicture PumpLayoutPicture(TPmpSystLayout aLayout, bool aBottomFeed);

// The help topic of the source's group: a well's, a lake's or a pressure vessel's.
int PumpSourceHelpTopic(TPmpSystLayout aLayout);

enum class tWellEdit : uint8_t { weNone, weStaticDepth, weDrawDown, weMaxFlow, weLowerLevel, wePumpDepth };
// bMaxFlowR: the well's maximum flow rate as the dialog shows it (m3/h).
void WellAfterEdit(TSysteme& bSystem, tWellEdit aEdit, double& bMaxFlowR);

// What the run says of a well's drawdown (not given, or not below 0: the level must sink as the well is pumped),
// from the run's own check of the circuit; empty when the run takes it or the source is no well.
tErrorRec WellDrawdownCheck(TSysteme& aSystem);

// A lake's pump level typed: a submersible (deep-well) pump must stay under the water, so a level above the lake's
// puts it 2 m below it; a surface pump stands above the water, so a lake level over it changes sign. Nothing
// without a level or for another pump.
void LakePumpAfterEdit(TSysteme& bSystem, TPumpLayout aPump);

enum class tTankEdit : uint8_t { teNone, teVolume, teDiameter, teHeight };
void TankAfterEdit(TSysteme& bSystem, tTankEdit aEdit);

// A pressure vessel's air cushion follows Boyle's law (p V constant): a pressure or the air volume at the highest
// pressure typed gives the air volume at the lowest, bVolMin (m3, shown, not held by the system); that volume typed
// gives the highest pressure (an air volume of 0 at the highest pressure is taken as 1 m3).
enum class tVesselEdit : uint8_t { veNone, veMaxPressure, veMinPressure, veVolAtMax, veVolAtMin };
void VesselAfterEdit(TSysteme& bSystem, tVesselEdit aEdit, double& bVolMin);

// The head of a well's or a lake's water level (bar, 0.0981 bar a metre) against the water needs' yearly head,
// when the user leaves the circuit: whether they differ, and whether seasonal or monthly heads would need to be
// rescaled by Factor (the user is asked first).
struct THeadSync {
  bool Differs = false;
  bool AskRescale = false;
  double Factor = 1;
};
THeadSync StaticHeadSync(const TSysteme& aSystem, const TWaterUse& aWater);
// The head the pump must give against the flow rate, in the head unit over the flow-rate unit, with its parts: channel 1 the total head,
// 2 the level difference, 3 the well's drawdown (a well with a drawdown) or the vessel's pressure (a pressurised
// layout), 4 the well's flow-rate limit (a vertical segment, when the well has one). The X axis runs from 0 to
// aNomFlowR (at least 1), or to aXEnd (m3/h) when a scale button chose it, the curves over all of it; the Y axis is
// sized on the head at aNomFlowR, also given back in bRefHead (shown unit). The heads are those of a full tank; the
// system is left as it was.
// The curve of kind kCircuitPipesOnly is the pipe's friction loss alone (channel 1, no parts), its head axis sized
// on that loss at the nominal flow rate; the dialog draws kCircuitTotalHead.
constexpr int kCircuitPipesOnly = 1, kCircuitTotalHead = 2;
TCurveSetContent PumpingCircuitContent(TSysteme& bSystem, double aNomFlowR, tUnitIdent aFlowUnit = uim3_h,
                                       tUnitIdent aHeadUnit = uimeterW, int aPlotKind = kCircuitTotalHead,
                                       double aXEnd = 0, double* bRefHead = nullptr);

// The yearly head takes the level's; with aRescale the seasonal or monthly heads are multiplied by the factor.
void ApplyStaticHead(const TSysteme& aSystem, TWaterUse& bWater, bool aRescale);

// A modulation of the volumes (aHead false) or heads just switched on (2 seasonal, 3 monthly) starts from the yearly
// value when its series is empty (its first and third season, or January and June, at 0); else it is left.
void WaterModulDefaults(TWaterUse& bWater, bool aHead, int aModul);

// Where only the twelve months are edited (the pre-sizing): the volumes and the heads become monthly; a series that
// was not monthly and is still empty (January and June at 0) starts from the year's value, else it is kept.
void WaterMonthlyOnly(TWaterUse& bWater);

// An operator (1 identical, 2 add, 3 multiply, 4 renormalise) on twelve monthly water volumes or heads: identical sets each month to aValue, add adds it, multiply multiplies by it; renormalise gives the
// twelve the mean aValue (so the year the sum it stands for), or sets each to aValue when the mean is below 0.001.
// bMean, their plain mean, then follows. False, nothing changed, for a value of about 0.
bool ApplyWaterMonthOperator(std::array<double, 12>& bMonths, double& bMean, int aOperator, double aValue);

// A month (1..12) of the monthly volumes or heads dragged on their plot to aValue (held units), never below 0;
// bMean, their plain mean, follows. A month outside the year changes nothing.
void DragWaterMonth(std::array<double, 12>& bMonths, double& bMean, int aMonth, double aValue);

}  // namespace tarvik::ui
