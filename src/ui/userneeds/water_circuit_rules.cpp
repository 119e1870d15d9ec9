/*
 * Keeps a pumping circuit's values consistent after one of them is typed, builds its head curves,
 * and ties its water level to the heads and monthly series of the water needs. The edit functions
 * are told which field the user typed: that one is kept and the others give way, so an edit kind
 * of "none" leaves tank and vessel alone. Nothing is stored here: results go straight into the
 * system or needs passed in, and values the system does not hold, such as the well's maximum flow
 * rate, travel by reference. Depths are metres, negative below ground; heads are bar.
 */
#include "ui/userneeds/water_circuit_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/needs/water_use.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Marks a level not given yet. It is compared exactly, so it must stay the very value the system's
// fields hold.
constexpr double kWaterUndefined = -9999.0;

}  // namespace

// The order matters: signs first, then the lowest level from the static one, then the pump from
// the lowest level. A static depth typed as 20 with the other levels undefined becomes -20, the
// lowest level -25 and the pump -30.
void WellAfterEdit(TSysteme& bS, tWellEdit aEdit, double& bMaxFlowR) {
  if (aEdit == tWellEdit::weStaticDepth && bS.StaticDepth > 1e-9) bS.StaticDepth = -bS.StaticDepth;
  if (aEdit == tWellEdit::weDrawDown && bS.SpecDrawDown > 1e-9) bS.SpecDrawDown = -bS.SpecDrawDown;
  if (aEdit == tWellEdit::wePumpDepth && bS.PumpDepth > 1e-9) bS.PumpDepth = -bS.PumpDepth;
  if (bS.DynamicLowerLevel == kWaterUndefined || bS.DynamicLowerLevel >= bS.StaticDepth) {
    bS.DynamicLowerLevel = bS.StaticDepth - 5;
    bMaxFlowR = bS.WellFlowRMax();
  }
  if (bS.PumpDepth == kWaterUndefined || bS.PumpDepth >= bS.DynamicLowerLevel) bS.PumpDepth = bS.DynamicLowerLevel - 5;
  // A typed drawdown decides the flow rate; after a level or flow-rate edit the flow rate is kept
  // and the drawdown follows. Levels of -20 and -30 at 5 m3/h give -10 / 5 = -2 m per m3/h.
  if (aEdit == tWellEdit::weDrawDown || bMaxFlowR < 0.1) bMaxFlowR = bS.WellFlowRMax();
  // A flow rate the well cannot give (no drawdown yet) sets no drawdown.
  if ((aEdit == tWellEdit::weStaticDepth || aEdit == tWellEdit::weLowerLevel || aEdit == tWellEdit::weMaxFlow) &&
      bMaxFlowR > 0.1)
    bS.SpecDrawDown = (bS.DynamicLowerLevel - bS.StaticDepth) / bMaxFlowR;
}

tErrorRec WellDrawdownCheck(TSysteme& aSystem) {
  if (aSystem.PmpSystLayout != plWell) return {};
  // The circuit's check from the drawdown on: a level not given yet is the level's own message, not this one.
  tErrorRec r = aSystem.VerifHydroCircuit({}, efPHC_DefStaticDepth);
  // The dialog refuses to close on whatever is returned here, so other findings of the check are
  // dropped.
  if (r.ErrCode != efPHC_DefSpecDrawdown && r.ErrCode != efPHC_SpecDrawdownNeg) return {};
  return r;
}

void LakePumpAfterEdit(TSysteme& bS, TPumpLayout aPump) {
  // A surface pump stands above the water: a level over it was typed with the wrong sign.
  if (aPump == plSurface && bS.StaticDepth != kWaterUndefined && bS.StaticDepth > bS.PumpDepth)
    bS.StaticDepth = -bS.StaticDepth;
  // With the water at -10, a pump typed at -5 goes to -12.
  if (aPump == plDeepWell && bS.StaticDepth != kWaterUndefined && bS.PumpDepth > bS.StaticDepth)
    bS.PumpDepth = bS.StaticDepth - 2;
}

void TankAfterEdit(TSysteme& bS, tTankEdit aEdit) {
  constexpr double pi = std::numbers::pi;
  const double v = bS.TankVolume;
  switch (aEdit) {
    case tTankEdit::teVolume:
      if (bS.TankFullHeight > 0.5)
        bS.TankDiameter = std::sqrt(4 * v / (pi * bS.TankFullHeight));
      else if (bS.TankDiameter > 0.5)
        bS.TankFullHeight = 4 * v / (pi * bS.TankDiameter * bS.TankDiameter);
      break;
    case tTankEdit::teDiameter:
      if (bS.TankDiameter > 0.2) bS.TankFullHeight = 4 * v / (pi * bS.TankDiameter * bS.TankDiameter);
      break;
    case tTankEdit::teHeight:
      if (bS.TankFullHeight > 0.2) bS.TankDiameter = std::sqrt(4 * v / (pi * bS.TankFullHeight));
      break;
    default: break;
  }
}

void VesselAfterEdit(TSysteme& bS, tVesselEdit aEdit, double& bVolMin) {
  const bool pressure = aEdit == tVesselEdit::veMaxPressure || aEdit == tVesselEdit::veMinPressure;
  if ((pressure && bS.PressurVolMax > 0) || (aEdit == tVesselEdit::veVolAtMax && bVolMin > 0))
    bVolMin = bS.PressurVolAir(bS.PressurizMin);
  if (aEdit == tVesselEdit::veVolAtMin && bS.PressurizMin > 0 && bS.PressurizMin < bS.PressurizMax) {
    if (bS.PressurVolMax == 0) bS.PressurVolMax = 1;
    // Boyle's law solved for the highest pressure: 2 bar with 0.2 m3, squeezed to 0.1 m3, gives 4
    // bar.
    bS.PressurizMax = bS.PressurizMin * bVolMin / bS.PressurVolMax;
  }
}

TCurveSetContent PumpingCircuitContent(TSysteme& bS, double aNomFlowR, tUnitIdent aFlowUnit, tUnitIdent aHeadUnit,
                                       int aPlotKind, double aXEnd, double* bRefHead) {
  // The heads of a full tank; the tank's level and the flow rate are given back afterwards (a drawing never
  // changes the system).
  const double tankLevel = bS.TankLevel, flowR = bS.FlowR;
  bS.TankLevel = bS.TankFullHeight;
  TCurveSetContent c;
  // Drawn in the units given: flow rates (held in m3/h) and heads (held in bar) over their multipliers.
  const double mF = TUnits::Mult(aFlowUnit, vaHour, 4, 1.0), mH = TUnits::Mult(aHeadUnit, vaHour, 4, 1.0);
  // Stays in m3/h, while the points are divided by mF. Without a chosen end the range covers at
  // least one shown unit, so a zero nominal flow rate still gives an axis.
  const double qMax = aXEnd > 0 ? aXEnd : std::max(aNomFlowR / mF, 1.0) * mF;
  const bool pipesOnly = aPlotKind == kCircuitPipesOnly;
  const double h = aPlotKind == kCircuitTotalHead ? bS.HeadTot(aNomFlowR, 0, false) / mH
                   : pipesOnly                   ? bS.HeadPipes(aNomFlowR) / mH
                                                 : 1.0;
  if (bRefHead != nullptr) *bRefHead = h;
  c.AxisX = {T("Flowrate") + " [" + TUnits::UName(aFlowUnit) + "]", 0, qMax / mF * 1.05};
  c.AxisY = {T("Head") + " [" + TUnits::UName(aHeadUnit) + "]", 0, std::max(h, 1.0) * 1.2};
  auto channel = [](int aNumber, const char* aKey, uint32_t aColor, TContentLine aLine) {
    TContentChannel ch;
    ch.Number = aNumber;
    ch.Title = T(aKey);
    ch.Color = aColor;
    ch.Line = aLine;
    return ch;
  };
  TContentChannel total =
      channel(1, pipesOnly ? "PipeFrictionLoss" : "TotalWithFrictionLoss", 0x00FF00, TContentLine::clDouble);
  if (pipesOnly) total.PointStyle = 1;
  TContentChannel level = channel(2, "AltitudeDiffOUT_IN", 0xFF0000, TContentLine::clDouble);
  // Decided before the loop, which sets the drawdown to 0 for a moment at each point.
  const bool drawdown = bS.PmpSystLayout == plWell && bS.SpecDrawDown < -1e-9;
  const bool vessel = bS.PmpSystLayout == plPressuris;
  TContentChannel third = channel(3, drawdown ? "WellDrawdown" : "TankPressureMaxi", 0xFF0080, TContentLine::clDouble);
  // The level difference without the drawdown, which the third curve shows apart.
  const double drawdownPerFlow = bS.SpecDrawDown;
  // Dividing by 19 puts the twentieth point exactly at qMax.
  for (int i = 0; i < 20; ++i) {
    const double q = qMax * i / 19;
    total.Points.push_back({q / mF, (pipesOnly ? bS.HeadPipes(q) : bS.HeadTot(q, 0, false)) / mH});
    double y3 = 0;
    if (drawdown || vessel) {
      y3 = (drawdown ? -q * drawdownPerFlow * kBarPerMeter : bS.HeadPressuriz()) / mH;
      third.Points.push_back({q / mF, y3});
    }
    // The level curve is stacked on y3, so a drawdown left in HeadLevel would count twice. It must
    // be back before the next pass, whose total head needs it.
    bS.SpecDrawDown = 0;
    level.Points.push_back({q / mF, y3 + bS.HeadLevel(q, 0, false) / mH});
    bS.SpecDrawDown = drawdownPerFlow;
  }
  c.Channels.push_back(std::move(total));
  // This early return has to give the tank level and flow rate back itself.
  if (pipesOnly) {
    bS.TankLevel = tankLevel;
    bS.FlowR = flowR;
    return c;
  }
  c.Channels.push_back(std::move(level));
  if (drawdown || vessel) c.Channels.push_back(std::move(third));
  if (drawdown && bS.StaticDepth > bS.DynamicLowerLevel) {
    const double limit = bS.WellFlowRMax();
    // Red, dotted: the plot engine has no dotted double line, its medium dash-dot line stands for it.
    TContentChannel lim = channel(4, "DrawdownLimit", 0x0000FF, TContentLine::clDotLineM);
    // Computed while the tank still counts as full, so the segment ends at the head the total
    // curve has there.
    lim.Points = {{limit / mF, 0}, {limit / mF, bS.HeadTot(limit, 0, false) / mH}};
    c.Channels.push_back(std::move(lim));
  }
  bS.TankLevel = tankLevel;
  bS.FlowR = flowR;
  return c;
}

THeadSync StaticHeadSync(const TSysteme& aS, const TWaterUse& aW) {
  THeadSync r;
  if (aS.PmpSystLayout != plWell && aS.PmpSystLayout != plLake) return r;
  const double level = std::fabs(aS.StaticDepth * kBarPerMeter), head = std::fabs(aW.HeadMoyAn());
  r.Differs = std::fabs(level - head) > std::max(1e-12, 1e-12 * std::max(level, head));
  const bool modulated = aW.HeadModul == umSeasonal || aW.HeadModul == umMonthly;
  r.AskRescale = r.Differs && modulated && aW.HeadMoyAn() > 0;
  // Going from a mean head of 1.962 bar (20 m) to a level of -30 m gives 2.943 / 1.962 = 1.5.
  // AskRescale already requires a mean above 0.
  if (r.AskRescale) r.Factor = -aS.StaticDepth * kBarPerMeter / aW.HeadMoyAn();
  return r;
}

void ApplyStaticHead(const TSysteme& aS, TWaterUse& bW, bool aRescale) {
  // Taken before HeadAn changes, so the factor still rests on the old heads.
  const THeadSync sync = StaticHeadSync(aS, bW);
  if (!sync.Differs) return;
  bW.HeadAn = -aS.StaticDepth * kBarPerMeter;
  if (!aRescale || !sync.AskRescale) return;
  if (bW.HeadModul == umSeasonal)
    for (double& h : bW.HeadSais) h *= sync.Factor;
  else
    for (double& h : bW.HeadMois) h *= sync.Factor;
}

// Only two entries are tested: a series with values elsewhere but 0 in both is filled over. The
// modulation itself is left to the caller.
void WaterModulDefaults(TWaterUse& bWater, bool aHead, int aModul) {
  const double year = aHead ? bWater.HeadAn : bWater.FlowAn;
  std::array<double, 4>& seasons = aHead ? bWater.HeadSais : bWater.FlowSais;
  std::array<double, 12>& months = aHead ? bWater.HeadMois : bWater.FlowMois;
  if (aModul == 2 && seasons[0] == 0 && seasons[2] == 0) seasons.fill(year);
  if (aModul == 3 && months[0] == 0 && months[5] == 0) months.fill(year);
}

tPumpPicture PumpLayoutPicture(TPmpSystLayout aLayout, bool aBottomFeed) {
  switch (aLayout) {
    case plWell: return aBottomFeed ? tPumpPicture::ppWellBottom : tPumpPicture::ppWellUp;
    case plLake: return aBottomFeed ? tPumpPicture::ppLakeBottom : tPumpPicture::ppLakeUp;
    case plPressuris: return tPumpPicture::ppPressure;
    default: return tPumpPicture::ppNone;
  }
}

int PumpSourceHelpTopic(TPmpSystLayout aLayout) {
  return aLayout == plLake ? kWaterLakeHelpTopic : aLayout == plPressuris ? kWaterPressureHelpTopic : kWaterWellHelpTopic;
}

void WaterMonthlyOnly(TWaterUse& bWater) {
  // The defaults come before the switch to monthly, because the old modulation tells whether a
  // series may be filled.
  if (bWater.FlowModul != umMonthly) WaterModulDefaults(bWater, false, 3);
  if (bWater.HeadModul != umMonthly) WaterModulDefaults(bWater, true, 3);
  bWater.FlowModul = umMonthly;
  bWater.HeadModul = umMonthly;
}

bool ApplyWaterMonthOperator(std::array<double, 12>& bMonths, double& bMean, int aOperator, double aValue) {
  if (std::fabs(aValue) < 1e-7) return false;
  double mean = 0;
  // The mean is taken beforehand, since the next loop overwrites the months. Renormalising a mean
  // of 25 to 30 turns a month of 20 into 24.
  for (const double v : bMonths) mean += v / 12;
  for (double& v : bMonths) {
    switch (aOperator) {
      case 1: v = aValue; break;
      case 2: v += aValue; break;
      case 3: v *= aValue; break;
      case 4: v = mean >= 0.001 ? v * aValue / mean : aValue; break;
      default: break;
    }
  }
  double sum = 0;
  for (const double v : bMonths) sum += v;
  bMean = sum / 12;
  return true;
}

void DragWaterMonth(std::array<double, 12>& bMonths, double& bMean, int aMonth, double aValue) {
  if (aMonth < 1 || aMonth > 12) return;
  // A pointer dragged below the axis gives a negative value, held at 0 here.
  bMonths[static_cast<size_t>(aMonth - 1)] = std::max(aValue, 0.0);
  double sum = 0;
  for (const double v : bMonths) sum += v;
  bMean = sum / 12;
}

}  // namespace tarvik::ui
