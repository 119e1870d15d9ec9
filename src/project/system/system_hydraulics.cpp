// Pumping hydraulics: the head the pumps must give for a flow, month and tank level; reference heads and flows;
// the drawdown limit of a well; the pressure-volume relation of a pressurised tank (Boyle's law on the air cushion,
// pressures counted from vacuum). Heads in bar, flows in m3/h, levels below the ground negative.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/environment/params.h"
#include "base/objects/hydraulic_circuit.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

// Computes the head the pumps must overcome and the flows they can give, from the well, pipes and
// tank data of the system. HeadTot adds the level difference, the pipe losses and, for a
// pressurised tank, the air pressure; FlowR_atMaxHead calls it repeatedly to find where pump and
// circuit agree. Levels are summed in metres and converted to bar at the end. The closing
// functions convert between pressure, air volume and water level of the pressurised tank.
double TSysteme::TankSection() const { return std::numbers::pi * TankDiameter * TankDiameter / 4.0; }

double TSysteme::TankHeightFull() const {
  // A stated full height goes first. The height is derived from the volume only above a diameter
  // of 0.2, so the section is never near zero: 10 m3 at 2 m diameter give about 3.18 m.
  if (TankFullHeight > 0 || TankDiameter <= 0.2) return std::max(TankFullHeight, 0.0);
  return TankVolume / TankSection();
}

double TSysteme::HeadPipes(double aFlowR) const {
  auto* circuit = dynamic_cast<TCircuit*>(HydroCircuit.get());
  return circuit != nullptr ? circuit->PerteChargeTot(aFlowR) : 0.0;
}

double TSysteme::HeadDrawDown(double aFlowR) const {
  // SpecDrawDown is negative, as levels are, so the minus sign makes the drawdown a positive head.
  if (PmpSystLayout == plWell && HydroCircuit) return -aFlowR * SpecDrawDown * kBarPerMeter;
  return 0.0;
}

// With the static level at -30 m, the lowest allowed level at -50 m and a drawdown of -2 m per
// m3/h, the limit is 10 m3/h. Callers must test for a positive result before using it as a limit.
double TSysteme::WellFlowRMax() const {
  if (PmpSystLayout == plWell && SpecDrawDown != -9999.0 && SpecDrawDown < -1e-9 &&
      DynamicLowerLevel < StaticDepth - 1e-9)
    return (DynamicLowerLevel - StaticDepth) / SpecDrawDown;
  return -9999.0;
}

double TSysteme::HeadLevel(double aFlowR, int aNoMois, bool aLimSysteme) const {
  // Month 0 starts from the static depth, -1 from zero, and a month from 1 to 12 takes the water
  // needs' own head if there is one.
  double level = aNoMois == -1 ? 0.0 : -StaticDepth;
  const TSystemVariantLinks* links = Links();
  if (aNoMois > 0 && aNoMois <= 12 && links != nullptr && links->HasWaterNeeds())
    level = links->WaterHeadMois(aNoMois) / kBarPerMeter;
  if (PmpSystLayout == plWell) {
    // A well whose drawdown data are incomplete has no limit (-9999): the flow is then left as asked.
    const double qMax = WellFlowRMax();
    if (aLimSysteme && qMax > 0 && aFlowR > qMax) aFlowR = qMax;
    // A static level of -30 m, 5 m3/h at -2 m per m3/h and a feeding altitude of 4 m add up to 30
    // + 10 + 4 = 44 m.
    level -= aFlowR * SpecDrawDown;
    level += (PumpingFlags & 1u) != 0 ? TankBottomAltit + TankLevel : FeedingAltit;
  }
  return level * kBarPerMeter;
}

double TSysteme::HeadPressuriz() const {
  if (PmpSystLayout != plPressuris) return 0.0;
  // The air fills whatever the water leaves of the total volume, so the pressure rises with the
  // tank level.
  return PressurizV(TankVolume + PressurVolMax - TankLevel * TankSection());
}

double TSysteme::HeadTot(double aFlowR, int aNoMois, bool aLimSysteme) const {
  // The flow is limited here, ahead of both terms, so that the pipe losses are taken at the same
  // flow as the drawdown; HeadLevel is then called without its own limit.
  if (aLimSysteme && PmpSystLayout == plWell) {
    const double qMax = WellFlowRMax();
    if (qMax > 0 && aFlowR > qMax) aFlowR = qMax;
  }
  double h = HeadLevel(aFlowR, aNoMois, false) + HeadPipes(aFlowR);
  if (PmpSystLayout == plPressuris) h += HeadPressuriz();
  if (DebugTraceIsOn())
    WriteLogMsg("HeadTot = " + ReStr(h / kBarPerMeter, 0, 1) + " m, FlowR = " + ReStr(aFlowR, 0, 3) + " m3/h",
                "TSysteme", "HeadTot", ltDev);
  return h;
}

double TSysteme::HeadSystem(tHeadConditions HeadConditions) const {
  const TSystemPumpModel* pump = PumpModel();
  switch (HeadConditions) {
    case hcYearStaticAver: return HeadTot(0, 0, false);
    case hcHeadPipesSys: return HeadPipes(FlowRSystem(fcSystYearAverage));
    // A pump gives its lowest flow at its highest head, hence the smallest pipe loss comes from
    // FlowR_HMax and the largest from FlowR_HMin.
    case hcHeadPipesMinPmp: return pump ? HeadPipes(NPumpsWParall * pump->FlowR_HMax()) : 0.0;
    case hcHeadPipesMaxPmp: return pump ? HeadPipes(NPumpsWParall * pump->FlowR_HMin()) : 0.0;
    default: return 0.0;
  }
}

double TSysteme::FlowRSystem(tFlowRConditions FlowRConditions) const {
  const double p = GlobalParams().GetVal(pi_NHourFlowRDay, 5);
  const TSystemVariantLinks* links = Links();
  const bool needs = links != nullptr && links->HasWaterNeeds();
  double q = 0.0;
  if (const TSystemPumpModel* pump = PumpModel()) {
    q = NPumpsWParall * pump->FlowR_HNom();
    if (FlowRConditions == fcSystYearAverage && needs)
      q = p * links->WaterFlowAn() / 24.0;
    else if (FlowRConditions == fcPumps_HMin)
      q = NPumpsWParall * pump->FlowR_HMin();
    else if (FlowRConditions == fcPumps_HMax)
      q = NPumpsWParall * pump->FlowR_HMax();
  }
  // Without a pump, or with pumps that give no flow, the water needs supply the figure; without
  // needs it stays 0.
  if (q == 0.0 && needs) q = p * links->WaterFlowAn() / 24.0;
  return q;
}

double TSysteme::FlowR_atMaxHead(int aNoMois) const {
  const TSystemPumpModel* pump = PumpModel();
  if (pump == nullptr) return 0.0;
  double q = 0.0, qPrev = 0.0, c = 0.95;
  int n = 0;
  // Each round takes the head at the last flow, then the pumps' flow at that head, until the flow
  // changes by less than 1 % or 30 rounds are done.
  for (;;) {
    ++n;
    double h = HeadTot(q, aNoMois, false);
    if (h > pump->Head_Max()) {
      // A head beyond the pump's range is replaced by 95 % of its maximum, rising by 1 % a round
      // up to the full value.
      h = pump->Head_Max() * c;
      if (c < 1.0) c = std::min(1.0, c + 0.01);
    }
    q = NPumpsWParall * pump->FlowR_fromP_H(pump->PNom_HMax(), h);
    const double r = q > 1e-9 ? (q - qPrev) / q : 1.0;
    qPrev = q;
    if (n >= 30 || std::fabs(r) < 0.01) break;
  }
  if (n >= 30) q = pump->FlowR_HMax();
  if (PmpSystLayout == plWell) {
    // The rounds above ignore the well's limit, so it is applied to the result.
    const double qMax = WellFlowRMax();
    if (qMax > 0) q = std::min(q, qMax);
  }
  return q;
}

// With 6 bar at 1 m3 of air and a 4 m3 tank, 3 bar gives 2 m3 of air. At 1 bar the law would give
// 6 m3, cut to the 5 m3 available.
double TSysteme::PressurVolAir(double Pressuriz) const {
  if (Pressuriz <= 1e-9) return 0.0;
  return std::min(PressurVolMax * PressurizMax / Pressuriz, TankVolume + PressurVolMax);
}

double TSysteme::PressurizV(double VolAir) const {
  if (VolAir > 1e-9) return PressurizMax * PressurVolMax / VolAir;
  return std::min(0.0, TankVolume + PressurVolMax);
}

double TSysteme::PressurizL(double aTankLevel) const {
  return PressurizV(TankVolume + PressurVolMax - aTankLevel * TankSection());
}

// The water is what the air leaves: in the same tank, 5 - 2 = 3 m3 at 3 bar, and none at 1 bar.
double TSysteme::TankVolPr(double Pressuriz) const { return TankVolume + PressurVolMax - PressurVolAir(Pressuriz); }

double TSysteme::TankLevelPr(double Pressuriz) const {
  const double s = TankSection();
  return s > 1e-12 ? TankVolPr(Pressuriz) / s : 0.0;
}

}  // namespace tarvik
