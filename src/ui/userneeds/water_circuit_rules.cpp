#include "ui/userneeds/water_circuit_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/needs/water_use.h"
#include "project/system/system.h"

namespace tarvik::ui {

namespace {

constexpr double kWaterUndefined = -9999.0;

}  // namespace

void WellAfterEdit(TSysteme& bS, tWellEdit aEdit, double& bMaxFlowR) {
  if (aEdit == tWellEdit::weStaticDepth && bS.StaticDepth > 1e-9) bS.StaticDepth = -bS.StaticDepth;
  if (aEdit == tWellEdit::weDrawDown && bS.SpecDrawDown > 1e-9) bS.SpecDrawDown = -bS.SpecDrawDown;
  if (aEdit == tWellEdit::wePumpDepth && bS.PumpDepth > 1e-9) bS.PumpDepth = -bS.PumpDepth;
  if (bS.DynamicLowerLevel == kWaterUndefined || bS.DynamicLowerLevel >= bS.StaticDepth) {
    bS.DynamicLowerLevel = bS.StaticDepth - 5;
    bMaxFlowR = bS.WellFlowRMax();
  }
  if (bS.PumpDepth == kWaterUndefined || bS.PumpDepth >= bS.DynamicLowerLevel) bS.PumpDepth = bS.DynamicLowerLevel - 5;
  if (aEdit == tWellEdit::weDrawDown || bMaxFlowR < 0.1) bMaxFlowR = bS.WellFlowRMax();
  // A flow rate the well cannot give (no drawdown yet) sets no drawdown.
  if ((aEdit == tWellEdit::weStaticDepth || aEdit == tWellEdit::weLowerLevel || aEdit == tWellEdit::weMaxFlow) &&
      bMaxFlowR > 0.1)
    bS.SpecDrawDown = (bS.DynamicLowerLevel - bS.StaticDepth) / bMaxFlowR;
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

THeadSync StaticHeadSync(const TSysteme& aS, const TWaterUse& aW) {
  THeadSync r;
  if (aS.PmpSystLayout != plWell && aS.PmpSystLayout != plLake) return r;
  const double level = std::fabs(aS.StaticDepth * kBarPerMeter), head = std::fabs(aW.HeadMoyAn());
  r.Differs = std::fabs(level - head) > std::max(1e-12, 1e-12 * std::max(level, head));
  const bool modulated = aW.HeadModul == umSeasonal || aW.HeadModul == umMonthly;
  r.AskRescale = r.Differs && modulated && aW.HeadMoyAn() > 0;
  if (r.AskRescale) r.Factor = -aS.StaticDepth * kBarPerMeter / aW.HeadMoyAn();
  return r;
}

void ApplyStaticHead(const TSysteme& aS, TWaterUse& bW, bool aRescale) {
  const THeadSync sync = StaticHeadSync(aS, bW);
  if (!sync.Differs) return;
  bW.HeadAn = -aS.StaticDepth * kBarPerMeter;
  if (!aRescale || !sync.AskRescale) return;
  if (bW.HeadModul == umSeasonal)
    for (double& h : bW.HeadSais) h *= sync.Factor;
  else
    for (double& h : bW.HeadMois) h *= sync.Factor;
}

}  // namespace tarvik::ui
