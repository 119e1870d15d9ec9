/*
 * Turns the figures of a pre-sizing model into what its windows show: button states, titles,
 * units, decimals and the key of the first missing pumping input. The functions keep no state
 * between calls, so they can be called in any order. Three of them change the object they are
 * given: PresizePlaneFigures computes the model's meteo again, PresizeSeasonsToMonths overwrites
 * the monthly flows and PresizeShowPlot updates the view state. The rest read their arguments and
 * return a value.
 */
#include "ui/presizing/presizing_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "base/objects/obj_pv_types.h"
#include "project/needs/water_use.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
bool Bit(uint32_t aModif, int aBit) { return ((aModif >> aBit) & 1u) != 0; }
tPresizeLight RedOrGreen(bool aRed) { return aRed ? plRed : plGreen; }
}  // namespace

// A set bit means work left, so it both turns its own step red and closes the steps that depend on
// it. With only the needs bit set, the site is green, the needs are open and red, and the system
// is closed.
TPresizeStepState PresizeStepState(uint32_t aModif, tPresizeStep aStep, bool aHorizonDefined) {
  const bool site = Bit(aModif, kPresizeSiteBit);
  const bool system = Bit(aModif, kPresizeSystemBit);
  const bool needs = Bit(aModif, kPresizeNeedsBit);
  switch (aStep) {
    case psSite:
      return {true, RedOrGreen(site)};
    case psHorizon:
      // The horizon is optional, so its light is never red: green when a line is defined, unlit
      // otherwise.
      return {!site, !site && aHorizonDefined ? plGreen : plUnlit};
    case psNeeds:
      return {!site, RedOrGreen(needs)};
    case psSystem:
      return {!site && !needs, RedOrGreen(system)};
    case psResults: {
      const bool on = !site && !system;
      return {on, RedOrGreen(!on)};
    }
  }
  return {};
}

bool PresizeSiteUsable(const TGeoSite& aSite, std::string* bWhy) {
  // Written as !(x > 0) rather than x <= 0 so that a NaN month is refused too. The search stops at
  // the first bad month, and bWhy is left untouched when all twelve pass.
  for (int m = 1; m <= 12; ++m)
    if (!(aSite.GetGlobalM(m) > 0)) {
      if (bWhy != nullptr) *bWhy = std::to_string(m);
      return false;
    }
  return true;
}

std::string PresizeRenameSite(const std::string& aName, const std::string& aOldSite, const std::string& aNewSite) {
  if (aOldSite.empty()) return aName;
  const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  // Lowering byte by byte keeps the lengths equal, so a position found in the lowered copy is
  // valid in aName. "Pump at LYON roof" with "Lyon" to "Oslo" matches at 8 and gives "Pump at Oslo
  // roof", the rest keeping its case.
  std::string name = aName, old = aOldSite;
  std::transform(name.begin(), name.end(), name.begin(), lower);
  std::transform(old.begin(), old.end(), old.begin(), lower);
  const size_t at = name.find(old);
  if (at == std::string::npos) return aName;
  std::string out = aName;
  out.replace(at, aOldSite.size(), aNewSite);
  return out;
}

std::string PresizeWindowTitle(const std::string& aCaption, const std::string& aName) {
  if (aName.empty()) return aCaption;
  // An empty caption is a prefix of any name, hence the separate test for it.
  if (!aCaption.empty() && aName.starts_with(aCaption)) return aName;
  return aCaption + "  \"" + aName + '"';
}

TPresizePlaneFigures PresizePlaneFigures(TDimensIsole& bModel, int aSeason) {
  bModel.CalculMeteo();
  double plane = 0, hor = 0;
  for (int m = 1; m <= 12; ++m) {
    const bool summer = m >= 4 && m <= 9;
    if ((aSeason == 1 && !summer) || (aSeason == 2 && summer)) continue;
    plane += bModel.Meteo.Global(5, m - 1);
    hor += bModel.Meteo.Global(1, m - 1);
  }
  // The monthly sums are in MJ and 3.6 MJ make 1 kWh; the ratio needs no conversion because its
  // units cancel. A season without horizontal irradiation gives 0 instead of a division by zero.
  return {plane / 3.6, hor > 0 ? plane / hor : 0.0};
}

double PresizeCapacityStep(double aCapacity) {
  if (aCapacity < 20) return 1;
  if (aCapacity < 100) return 5;
  if (aCapacity < 500) return 20;
  if (aCapacity < 2000) return 50;
  return 100;
}

double PresizeSteppedCapacity(double aCapacity) {
  // The step comes from the capacity before rounding: 137 has step 20, 137 / 20 = 6.85 rounds to
  // 7, giving 140. Halves round away from zero, so 110 becomes 120.
  const double step = PresizeCapacityStep(aCapacity);
  return std::round(aCapacity / step) * step;
}

TPresizePowerShown PresizePowerShown(double aRef) {
  // The unit limits are exclusive and the decimal limits inclusive: 2000 W stays in Wp, while
  // 12500 W becomes 12.5 kWp.
  if (aRef > 2e6) return {2, 1e-6, aRef >= 1e7 ? 1 : 2};
  if (aRef > 2000) return {1, 1e-3, aRef >= 1e5 ? 0 : aRef >= 1e4 ? 1 : 2};
  return {0, 1, 0};
}

const char* PresizePumpMissing(const TDimensPump& aModel) {
  const TWaterUse& w = *aModel.WaterUse;
  // The sum only tells whether any water is asked for, so one season or month with a flow is
  // enough and no average is needed.
  double flow = 0;
  switch (w.FlowModul) {
    case umSeasonal:
      for (double v : w.FlowSais) flow += v;
      break;
    case umMonthly:
      for (double v : w.FlowMois) flow += v;
      break;
    default: flow = w.FlowAn; break;
  }
  if (flow < 0.01) return "PreDefineWaterQuantity";
  if (w.HeadAn < 0.1) return "PreDefineHead";
  // The diameter is asked for only when the pipe is longer than 1.
  if (aModel.LongPipe > 1 && aModel.DiamPipe < 0.001) return "PreDefinePipeInnerDiam";
  if (aModel.TypePump == 0) return "PreDefinePumpTechnology";
  if (aModel.RegulType == rpNone) return "PreDefinePowerConverter";
  return "";
}

void PresizeSeasonsToMonths(TWaterUse& bWater) {
  // Months from 1; the first month of each season 1..4 (summer, autumn, winter, spring).
  static constexpr int kNorth[4] = {6, 9, 12, 3};
  static constexpr int kSouth[4] = {12, 3, 6, 9};
  const int* first = bWater.SgnLat < 0 ? kSouth : kNorth;
  // The modulo carries a season over the year's end: the northern winter starts at 12 and fills
  // indices 11, 0 and 1. Latitude sign 0 counts as north.
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 3; ++k) bWater.FlowMois[static_cast<size_t>((first[s] - 1 + k) % 12)] = bWater.FlowSais[static_cast<size_t>(s)];
}

TPresizePumpInputs PresizePumpInputs(const TWaterUse& aWater) {
  TPresizePumpInputs r;
  r.VolUnit = aWater.UnitVolPmp == uim3_month ? uim3_day : aWater.UnitVolPmp;
  const tUnitIdent h = aWater.UnitHead;
  // The shown units are settled first, since the factors and decimals below depend on them.
  r.HeadUnit = h == uiPa || h == uikPa || h == uimbar || h == uibar || h == uimmW ? uimeterW : h == uiPSI ? uifeetW : h;
  // The model holds m³ a day and bar.
  r.MaxUse = aWater.FlowMaxJour() / TUnits::Mult(r.VolUnit, vaMonth, -4, 1);
  r.VolDecimals = TUnits::NDecUnits(r.VolUnit, 1);
  r.Head = aWater.HeadAn / TUnits::Mult(r.HeadUnit, vaMonth, 4, 1);
  r.HeadDecimals = TUnits::NDecUnits(r.HeadUnit, 1);
  return r;
}

int PresizeShowPlot(TPresizeViewState& bState, int aButton, bool aLastPlot) {
  const int kind = aButton == kPsViewPlot1 || aButton == kPsViewPlot2
                       ? aButton
                       : std::clamp(aLastPlot ? bState.NoPlotAffA : bState.NoPlotAff, kPsViewPlot1, kPsViewPlot2);
  bState.NoPlotAff = kind;
  bState.NoPlotAffA = kind;
  return kind;
}

// The Y axis on both plots; the Z axis (the water needs, on the right) only on the first plot, the one that draws
// it: a Z button on the second plot would scale an axis that plot has not.
int PresizePumpScaleButtons(int aKind) { return aKind == kPsViewPlot1 ? (1 << 1) | (1 << 2) : (1 << 1); }

TPresizeCostUnits PresizeCostUnits(int aKind, const std::string& aCode, const std::string& aYear, const std::string& aKWh) {
  if (aKind == pvDimensGrid) return {aCode, aCode + "/" + aYear, aCode + "/" + aKWh};
  return {aCode, aCode + "/yr", aCode + (aKind == pvDimensPump ? "/m3" : "/kWh")};
}

std::string PresizeCostText(int aKind, TPresizeCostFigure aFigure, double aValue) {
  using enum TPresizeCostFigure;
  // Pumping figures are mostly unpadded, but ResultInvestment and AnnuityFactor keep a width on
  // that page too.
  const bool grid = aKind == pvDimensGrid, pump = aKind == pvDimensPump;
  uint8_t width = 0, decimals = 0;
  switch (aFigure) {
    case Item:
    case Investment: width = grid ? 10 : pump ? 0 : 8; break;
    case Yearly: width = pump ? 0 : 8; break;
    case UnitCost:
    case ResultUnitCost: width = pump ? 0 : 6, decimals = 2; break;
    case ResultInvestment: width = grid ? 10 : 8; break;
    case AnnuityFactor: width = 6, decimals = 3; break;
  }
  return ReStr(aValue, width, decimals);
}

}  // namespace tarvik::ui
