// Pumping set-up and checks: the pre-sizing taken into the system, the pumping switches of a battery-buffered
// hour, the checks of the control strategy and of the hydraulic definition, and developer texts.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "base/objects/hydraulic_circuit.h"
#include "components/pumping/pump.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// A value counts as not given when it is NaN or lies within 1e-6 of -9999. The depth and drawdown
// checks need this test beside their sign tests, because -9999 is negative and would otherwise
// pass for a very deep level.
bool Undefined(double v) { return std::isnan(v) || std::fabs(v + 9999.0) < 1e-6; }

bool IsDCMotor(TMotorType m) { return m == mtDC || m == mtDCBrushless || m == mtDCPermMagnet; }
// The AC test is a range over the enumeration, so the order of TMotorType matters: a motor type
// inserted between mtACMono and mtAsyncTri becomes an AC motor here without any change to this
// line.
bool IsACMotor(TMotorType m) { return m >= mtACMono && m <= mtAsyncTri; }

std::string Metres() { return TUnits::UName(uim); }

}  // namespace

// ---- Pre-sizing ----

std::string TSysteme::SetPreSizingPumping(TPumpPreSizing& d) {
  // This text is handed to CalculPNomPVReq further down and then returned to the caller; no other
  // step of the method writes to it.
  std::string result;
  auto* pump = dynamic_cast<TPump*>(Pump.get());
  // Type 3 stands for the centrifugal pumps and is also what remains when no pump is assigned or
  // its type fits neither branch below. A displacement pump gets 1 with a motor listed before
  // mtACMono and 2 with a later one.
  d.TypePump = 3;
  if (pump != nullptr) {
    if (pump->PumpType == ptCentrifugal || pump->PumpType == ptCentrMult)
      d.TypePump = 3;
    else if (pump->PumpType >= ptPosDisp && pump->PumpType <= ptProgrCavity)
      d.TypePump = pump->MotorType < mtACMono ? 1 : 2;
  }
  // The MPPT inverter strategy is only a fallback: a controller whose own strategy is not rpNone
  // replaces it.
  d.RegulType = rpMPPT_ACInv;
  if (TSystemVariantLinks* links = Links())
    if (TSystemPumpController* c = links->PumpController(); c != nullptr && c->TypeRegulPmp() != rpNone)
      d.RegulType = c->TypeRegulPmp();
  d.SetDefaultValues();
  if (pump != nullptr) {
    // The parameters are completed before the three operating points are read, so that whatever
    // this call fills in enters the efficiencies.
    pump->CompleteParams();
    // Efficiency in percent at each operating point: hydraulic power over electrical power, so 300
    // W delivered for 600 W absorbed gives 50. The divisor is held at 1 W or more, which keeps a
    // pump without a stated power from dividing by zero.
    EfficP_HMin = TPump::PuissHydr(pump->Head_Min, pump->FlowR_HMin) * 100.0 / std::max(pump->PNom_HMin, 1.0);
    EfficP_HNom = TPump::PuissHydr(pump->Head_Nom, pump->FlowR_HNom) * 100.0 / std::max(pump->PNom_HNom, 1.0);
    EfficP_HMax = TPump::PuissHydr(pump->Head_Max, pump->FlowR_HMax) * 100.0 / std::max(pump->PNom_HMax, 1.0);
  }
  d.TankVolume = d.TankVolumeAuto();
  // The order matters here: the lowest head is taken at zero flow, then the flow the pumps reach
  // at their maximum head is found, and that flow is what the highest system head is computed
  // from.
  HeadMinSyst = HeadTot(0, 0, false);
  FlowR_HMaxSyst = FlowR_atMaxHead(0);
  HeadMaxSyst = HeadTot(FlowR_HMaxSyst, 0, false);
  const double p = d.CalculPNomPVReq(0.1, result);
  d.fPNomPV = p;
  PreSizingPPNomPV = p;
  PreSizingTankVolume = d.TankVolume;
  PreSizingPNomPompe = d.PNomPompe(PreSizingPPNomPV);
  // Flow and head depend on each other: the flow follows from the head, and the head grows with
  // the friction of that flow. The loop starts from the head without flow and substitutes one into
  // the other six times, with no convergence test. The stored head is the one computed from the
  // stored flow.
  PreSizingHeadMax = HeadTot(0, 0, false);
  for (int i = 0; i < 6; ++i) {
    PreSizingFlowRNom = d.FlowRNom(PreSizingHeadMax);
    PreSizingHeadMax = HeadTot(PreSizingFlowRNom, 0, true);
  }
  std::string pumpText = "Pump not assigned";
  if (pump != nullptr)
    pumpText = (pump->Commercial ? pump->Commercial->Model : std::string()) + " " + PumpTypeStr(pump->PumpType);
  WriteLogMsg(pumpText + ", TypePump = " + std::to_string(d.TypePump) + ", RegulType = " + TypeRegulPmpStr(d.RegulType) +
                  ", EfficPompe = " + ReStrN(d.EfficPompe, 2) + ", EfficJPompe = " + ReStrN(d.EfficJPompe, 2) +
                  ", EfficJRegul = " + ReStrN(d.EfficJRegul, 2) + ", PNomPV = " + ReStrN(PreSizingPPNomPV, 0) +
                  " W, PNomPompe = " + ReStrN(PreSizingPNomPompe, 0) + " W, FlowRNom = " +
                  ReStrN(PreSizingFlowRNom, 3) + " m3/h, HeadMax = " + ReStrN(PreSizingHeadMax, 3),
              "TSysteme", "SetPreSizingPumping", ltNorm);
  RAZModifBit(8);
  return result;
}

// ---- Pumping switches ----

int32_t TSysteme::SetStatusPompage(TSystemPumpController& c, double aTime, double aVBatt, double aTBatt,
                                   double aGEff, double aFlowR, double& bDT_TankFull, double aSOC) {
  // The controller judges the battery at the point's state of charge: a full one would never let a controller on
  // SOC thresholds disconnect the pumps of an emptying battery.
  int32_t s = c.SetStatus(aVBatt, aTBatt, aSOC, true);
  // The irradiance must be strictly above the threshold; at exactly the threshold the switch stays
  // off.
  c.Status.GThrON = aGEff > c.GEffThresh();
  // A well whose drawdown limit is not known (incomplete data, which the checks refuse before a run) does not stop
  // the pumps.
  const double qMax = WellFlowRMax();
  // True is the permitting state here, as for GThrON, whereas TkFullON is true when pumping has to
  // stop. Layouts other than a well have no drawdown limit and so keep the switch on.
  c.Status.DrawDownON = PmpSystLayout != plWell || qMax <= 0 || aFlowR <= qMax;
  c.Status.TkFullON = false;
  bDT_TankFull = 0;
  // The content the tank would reach without a limit. The flow is added directly to the stored
  // volume, so it counts as the volume pumped over the whole step.
  const double w = TankWStored + aFlowR;
  if (aFlowR > 0) {
    // The second condition keeps the division below away from a zero or vanishing difference
    // between the two contents.
    if (w > TankVolume && w > TankWStored + 1e-9) {
      // At the very start of the step the switch stays off even if the tank will overflow later in
      // it; only the fraction below tells the caller so.
      c.Status.TkFullON = aTime > 1e-9;
      // Share of the step during which the tank is already full. With a volume of 100, 95 stored
      // and 20 pumped, the free 5 take a quarter of the step and the result is 0.75. A tank
      // already above its volume would give more than 1, hence the clamp.
      bDT_TankFull = std::clamp(1.0 - (TankVolume - TankWStored) / (w - TankWStored), 0.0, 1.0);
    }
  } else if (std::fabs(aFlowR) < 1e-9 && TankWStored >= TankVolume - 0.01) {
    // Without flow the tank is full only when it holds its volume: pumps stopped for want of sun would otherwise
    // count the tank as full and never start again.
    c.Status.TkFullON = true;
    bDT_TankFull = 1;
  }
  if (DebugTraceIsOn())
    WriteLogMsg("TankVolume = " + ReStrN(TankVolume, 3) + "\nTankWStored = " + ReStrN(TankWStored, 3) +
                    "\naFlowR = " + ReStrN(aFlowR, 3) + "\nTankWEnd = " + ReStrN(w, 3) + "\nDT_TankFull = " +
                    ReStrN(bDT_TankFull, 3) + "\nPmpTkFullON = " + (c.Status.TkFullON ? "True" : "False"),
                "TSysteme", "SetStatusPompage", ltDev);
  // Records a change of a switch in the returned bits: one bit for off to on, another for on to
  // off, and none while the state stays the same. A tank that becomes full sets bit 10, and one
  // that stops being full sets bit 14.
  auto edge = [&s](bool before, bool now, int onBit, int offBit) {
    if (now && !before) s |= 1 << onBit;
    if (!now && before) s |= 1 << offBit;
  };
  // StatusA supplies the state to compare with. The three switches must already have their final
  // value in Status, so these calls stay last.
  edge(c.StatusA.GThrON, c.Status.GThrON, 8, 12);
  edge(c.StatusA.DrawDownON, c.Status.DrawDownON, 9, 13);
  edge(c.StatusA.TkFullON, c.Status.TkFullON, 10, 14);
  return s;
}

// Finds the system's own pump controller and passes the work to the overload above. Without links
// or without a controller it returns no status bits and a full-tank fraction of 0.
int32_t TSysteme::SetStatusPompage(double aTime, double aVBatt, double aTBatt, double aGEff, double aFlowR,
                                   double& bDT_TankFull, double aSOC) {
  bDT_TankFull = 0;
  TSystemVariantLinks* links = Links();
  TSystemPumpController* c = links != nullptr ? links->PumpController() : nullptr;
  return c != nullptr ? SetStatusPompage(*c, aTime, aVBatt, aTBatt, aGEff, aFlowR, bDT_TankFull, aSOC) : 0;
}

// ---- Checks ----

tErrorRec TSysteme::VerifPmpControlChoice(tTypeRegulPmp aType, tErrOptions aOptions, TErrorCode aErrCodeBeg) const {
  // The record keeps the first failing check, so the order of the checks is their priority. Codes
  // up to and including aErrCodeBeg are passed over, which lets a caller hand back the last code
  // to get the next message. In such a walk, a check coded lower than one already reported is
  // skipped.
  tErrorRec rec;
  auto check = [&](TErrorCode code, bool condition) {
    if (rec.IsEmpty() && aErrCodeBeg < code && condition) rec.SetError(code, aOptions);
  };
  const auto* pump = dynamic_cast<const TPump*>(Pump.get());
  // Without a pump, dc, pcu and curves are all false, so a strategy that needs a DC converter is
  // reported as lacking a DC motor instead of failing on a null pointer.
  const TMotorType motor = pump != nullptr ? pump->MotorType : mtNone;
  const bool dc = IsDCMotor(motor), ac = IsACMotor(motor);
  const bool pcu = pump != nullptr && pump->IntegrPCU != cvNone;
  const bool curves = pump != nullptr && pump->IsI_UDefined(true);
  switch (aType) {
    case rpNone: check(efPCL_DefPumpingControl, true); break;
    case rpDirectCpl:
    case rpBooster:
      check(efPCL_PumpWitDCMotorReq, ac || pcu);
      check(efPCL_PumpWithoutIVCurve, dc && !curves);
      check(ewPCL_CentrifugalWOBooster, dc && aType == rpBooster && pump != nullptr && pump->PumpType < ptPosDisp);
      // The product counts all pumps of the array: two in parallel with one in series already
      // makes 2 and is reported.
      check(ewPCL_DirectSeveralPumps, dc && NPumpsEParall * NPumpsESerie > 1);
      break;
    case rpCascade:
      check(efPCL_CascadeWithACMotors, ac);
      check(efPCL_CascadeWithPCU, pcu);
      check(efPCL_CascadeWOIVCurve, dc && !pcu && !curves);
      check(efPCL_CascadeOnePump, NPumpsEParall < 2);
      break;
    // The braces give links and nSerie a scope of their own; without them the later case labels
    // would jump over their initialisation and the switch would not compile.
    case rpReconfig: {
      check(efPCL_ReconfigDCMotorReq, ac || pcu);
      check(efPCL_ReconfigWOIVCurve, !curves);
      check(ewPCL_ReconfigReqOnePump, NPumpsEParall > 1);
      const TSystemVariantLinks* links = Links();
      const int nSerie = links != nullptr ? links->EffectiveSubArrayNModSerie() : 0;
      // The array is split into pairs, so the number of modules in series must be even and at
      // least 2: 6 passes, 5 does not. Missing links count as 0 modules and are reported too.
      check(efPCL_ReconfigReqPairArray, links == nullptr || nSerie < 2 || nSerie % 2 != 0);
      break;
    }
    case rpMPPT_DCConv:
    case rpDC_DCConv: check(efPCL_DCConvReqDCMotor, !dc); break;
    case rpDC_Cascade: break;
    case rpBatteryBuff:
    case rpMPPT_Batt:
      check(ewPCL_BattReqCompatiblePCU, pump != nullptr && pump->IntegrPCU == cvMPPT);
      check(efPCL_BattWithACMotor, ac);
      break;
    case rpMPPT_ACInv:
    case rpDC_ACInv:
    case rpDC_Batt_ACInv:
    case rpMPPT_Batt_ACInv: check(efPCL_ACConvReqACMotor, !ac); break;
    default: break;
  }
  return rec;
}

tErrorRec TSysteme::VerifHydroCircuit(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  // The check changes the system here: a pressurised layout gets bit 0 of PumpingFlags, the mark
  // of a tank fed from the bottom. It is set before any check and stays set whatever the result.
  if (PmpSystLayout == plPressuris) PumpingFlags |= 1u;
  tErrorRec rec;
  auto gate = [&](TErrorCode code) { return rec.IsEmpty() && aErrCodeBeg < code; };
  // Only the first error is kept, as in the control checks. The arguments of a call are evaluated
  // even when the code is passed over, so each condition must guard its own pointers, as the pipe
  // length does.
  auto check = [&](TErrorCode code, bool condition, const std::string& arg = {}) {
    if (gate(code) && condition) rec.SetError(code, aOptions, arg);
  };
  const TParams& params = GlobalParams();
  const bool well = PmpSystLayout == plWell, lake = PmpSystLayout == plLake;
  const bool press = PmpSystLayout == plPressuris;
  const auto* pump = dynamic_cast<const TPump*>(Pump.get());

  check(efPHC_DefHydroCircuit, PmpSystLayout == plsNone);
  check(efPHC_DefStaticDepth, well && (Undefined(StaticDepth) || StaticDepth > -1e-9));
  // A drawdown that is not given is asked for; one that is given must be negative (the level sinks as the well
  // is pumped).
  check(efPHC_DefSpecDrawdown, well && Undefined(SpecDrawDown));
  check(efPHC_SpecDrawdownNeg, well && !Undefined(SpecDrawDown) && SpecDrawDown > -1e-9);
  // Levels are negative below the ground and must go down in this order: static level, lowest
  // dynamic level, pump. With -20, -35 and -40 all is well; a pump at -35, level with the dynamic
  // limit, is refused.
  check(efPHC_DefMaxPmpingDepth, well && (Undefined(DynamicLowerLevel) || DynamicLowerLevel >= StaticDepth));
  check(efPHC_DefWellPumpDepth, well && (Undefined(PumpDepth) || PumpDepth > DynamicLowerLevel - 1e-9));
  check(efPHC_DefLakeLevelDepth, lake && (Undefined(StaticDepth) || StaticDepth > -1e-9));
  if (pump != nullptr) {
    // The pump's layout decides which side of the water it belongs on: a deep well pump may not
    // sit above the lake level, nor a surface pump below it.
    check(efPHC_LakePumpGTStatLevel, lake && pump->PumpLayout == plDeepWell && PumpDepth > StaticDepth);
    check(efPHC_LakePumpLTStatLevel, lake && pump->PumpLayout == plSurface && StaticDepth > PumpDepth);
  }
  const double tooHigh = params.GetVal(pi_PumpLevelTooHigh, 5);
  check(efPHC_LakePumpTooHigh, lake && PumpDepth > StaticDepth + tooHigh,
        ReStrN(tooHigh, 0) + " " + T("UnitText_Meters"));
  // Each pressure is tested first for being given at all, then for being high enough, so that 0
  // yields the message about a missing value and 1.05 the one about atmospheric pressure.
  check(efPHC_PressDefMaxPressure, press && PressurizMax < 1e-9);
  check(efPHC_PressMaxPressGTAtm, press && PressurizMax < 1.1);
  check(efPHC_PressDefAirVolume, press && PressurVolMax < 1e-9);
  check(efPHC_PressDefMinPressure, press && PressurizMin < 1e-9);
  check(efPHC_PressMinPressLTAtm, press && PressurizMin < 1.01);
  check(efPHC_PressMaxPressGTMin, press && PressurizMax < PressurizMin + 0.1);
  check(efPHC_DefTankDiameter, TankDiameter < 1e-9);
  check(efPHC_DefTankVolume, TankVolume < 1e-9);
  // An altitude of zero counts as not given. Tanks fed from the bottom are exempt, since they have
  // no outlet at the top to place.
  check(efPHC_DefTankOutlet, (well || lake) && (PumpingFlags & 1u) == 0 && std::fabs(FeedingAltit) < 1e-9);
  auto* circuit = dynamic_cast<TCircuit*>(HydroCircuit.get());
  // A missing circuit leaves the pipe null, which the next check reports as an undefined pipe
  // type.
  const TPipe* pipe = circuit != nullptr ? circuit->Pipe(1) : nullptr;
  check(efPHC_DefPipeType, pipe == nullptr || pipe->NoPipeDef == 0);
  check(efPHC_DefPipeLength, pipe != nullptr && pipe->Length < 1e-9);
  // The friction share: the pipes' head at the yearly average flow against the static head. Without a static
  // head the share has no meaning and neither check reports. Strongly undersized pipes are told before a pipe
  // too short for the rise.
  const double staticHead = HeadSystem(hcYearStaticAver);
  const bool hasShare = std::fabs(staticHead) > 1e-9 && circuit != nullptr;
  // With 2 of pipe head against a static head of 40 the share is 5 percent. It is compared twice:
  // with limits of 20 and 10, a share of 15 passes the check below and is reported by the last one
  // of the method.
  const double share = hasShare ? HeadPipes(FlowRSystem(fcSystYearAverage)) * 100.0 / staticHead : 0.0;
  check(efPHC_PipesTooSmall, hasShare && share > params.GetVal(pi_PipesLossAbs, 20), PercentStr(share, 0, 1));
  // The pipes must at least cover the vertical rise from pump to outlet: a pump at -40 feeding at
  // 5 needs 45 m of pipe.
  if (gate(efPHC_DefPipeTooShort) && circuit != nullptr && FeedingAltit - PumpDepth > circuit->LengthTot())
    rec.SetError(efPHC_DefPipeTooShort, aOptions, ReStrN(FeedingAltit - PumpDepth, 0) + " " + Metres());
  if (rec.IsEmpty() && aOptions.Contains(eoDialog)) {
    const TSystemVariantLinks* links = Links();
    if (links == nullptr || !links->HasWaterNeeds() || links->WaterFlowValAn() < 0.1 ||
        links->WaterHeadMoyAn() < 0.01)
      rec.SetError(ewUSN_InvalidWaterNeeds, aOptions);
  }
  const double seemsHigh = params.GetVal(pi_PumpLevelSeemsHigh, 3);
  check(ewPHC_LakePumpSeemsHigh, lake && PumpDepth > StaticDepth + seemsHigh,
        ReStrN(seemsHigh, 0) + " " + T("UnitText_Meters"));
  if (press && PressurizMax > 1.0) {
    // Air that filled the tank and the air space at pressure 1 is squeezed into the air space
    // alone at the maximum pressure. At constant temperature this gives V = tank / (P - 1): a tank
    // of 2 m3 at 5 bar needs 0.5 m3. The condition above keeps the divisor positive.
    const double vAir = TankVolume / (PressurizMax - 1.0);
    check(ewPHC_PressTankTooLarge, vAir > PressurVolMax, ReStrN(vAir, 1) + " m3, ");
  }
  if (press && PressurizMin > 1e-9) {
    // Water released between the two pressures, from the expansion of the air at constant
    // temperature: 1 m3 of air at 4 bar fills 2 m3 at 2 bar and pushes out 1 m3. A tank volume up
    // to 5 percent above this is accepted.
    const double vWater = PressurVolMax * (PressurizMax / PressurizMin - 1.0);
    check(ewPHC_PressTankReduced, TankVolume > 1.05 * vWater, ReStrN(vWater, 1) + " m3, ");
  }
  check(ewPHC_PipesTooSmall, hasShare && share > params.GetVal(pi_PipesLossWrn, 10), PercentStr(share, 0, 1));
  return rec;
}

// ---- Developer texts ----

std::string TSysteme::DisplayStr(int aOptions) const {
  // Nothing is written unless the option with value 16 is set.
  if ((aOptions & 16) == 0) return {};
  std::string s = "Unavailability defined = " + std::string(UsesUnavailability() ? "True" : "False") + "\r\n";
  if (UsesUnavailability()) {
    s += "UnavTotDuration = " + ReStrN(UnavTotDuration, 2) + " days, Nb periods = " +
         ReStrN(static_cast<double>(UnavNbPeriods), 3) + "\r\n";
    // The periods are counted from 1, and the text lists no more than the first five.
    for (int i = 1; i <= std::min<int>(UnavNbPeriods, 5); ++i)
      s += "Date = " + DateStr(UnavBegDateTime[i], "dd/mm/yy hh:nn") + ", Duration = " +
           std::to_string(UnavDuration[i]) + " Hours\r\n";
  }
  return s;
}

std::string TSysteme::DisplayPumpValues(double PElec, double Head) const {
  const auto mw = [](double bar) { return ReStrN(bar / kBarPerMeter, 2) + " mWater"; };
  std::string s;
  double h = Head;
  if (Head >= 0) {
    s = "Values for fixed Head = " + mw(Head);
  } else {
    // A negative head asks for the system's own maximum: the head it opposes at the largest flow
    // of the pumps. The same h then serves the functions further down that take a fixed head.
    h = HeadTot(PumpsFMax(-1), 0, false);
    s = "Values for max system Head = " + mw(h);
  }
  // Zero is a valid power to inspect; a clearly negative one asks for the maximum the pumps accept
  // at this head.
  if (PElec > -1e-9) {
    s += " and Specified power " + ReStrN(PElec, 1) + " W\r\n";
  } else {
    PElec = PumpsPMax(h);
    s += " and maximum allowed power " + ReStrN(PElec, 1) + " W\r\n";
  }
  s += "\r\n**** Functions with  system HeadTot calculation: \r\n";
  double iElec = 0, flow = 0;
  const double fOut = PumpsF_P_Htot(PElec, 0, iElec);
  s += "FlowR(out) = " + ReStrN(fOut, 3) + " m3/h, I = " + ReStrN(iElec, 2) + " A\r\n";
  const double iP = PumpsI_P_Htot(PElec, 0, flow);
  s += "PumpsI_P_Htot = " + ReStrN(iP, 2) + " A, FlowR(out) = " + ReStrN(flow, 3) + " m3/h\r\n";
  const TSystemPumpModel* pump = PumpModel();
  // The voltage is derived from power and current so that the function by voltage can be compared
  // with the one by power at the same point. When no current flows, the pump's nominal voltage
  // times the pumps in series takes its place.
  double u = iP > 0 ? PElec / iP : 0.0;
  if (u <= 0 && pump != nullptr) u = NPumpsWSerie * pump->UNom_Oper();
  const double iU = PumpsI_U_Htot(u, 0, flow);
  s += "PumpsI_U_Htot = " + ReStrN(iU, 2) + " A, FlowR(out) = " + ReStrN(flow, 3) + " m3/h\r\n";
  s += "HeadTot(FlowROut) =" + mw(HeadTot(fOut, 0, false)) + "\r\n";
  s += "\r\n**** Fonctions générales recalculées avec ces valeurs \r\n";
  // These functions take flow and head as given, so their results can be held against the ones
  // above, which find the system head themselves.
  s += "PumpsU_FH = " + ReStrN(PumpsU_FH(fOut, h), 1) + " V\r\n";
  s += "PumpsI_FH = " + ReStrN(PumpsI_FH(fOut, h), 2) + " A\r\n";
  s += "PumpsP_FH = " + ReStrN(PumpsP_FH(fOut, h, true), 1) + " W\r\n";
  s += "PumpsFR_PH = " + ReStrN(PumpsFR_PH(PElec, h, true), 3) + " m3/h\r\n";
  s += "\r\n**** Functions for maximum allowed power \r\n";
  const double vMax = PumpsUMax(h), iMax = PumpsIMax(h);
  s += "Head(FMax) = " + mw(h) + "\r\n";
  s += "PumpsFMax = " + ReStrN(PumpsFMax(h), 3) + " m3/h\r\n";
  s += "PumpsPMax = " + ReStrN(PumpsPMax(h), 1) + " W P, U*I =" + ReStrN(vMax * iMax, 1) + " W\r\n";
  s += "PumpsVMax = " + ReStrN(vMax, 1) + " V\r\n";
  s += "PumpsIMax = " + ReStrN(iMax, 2) + " A\r\n";
  // Thresholds are evaluated at the head without flow, the one the pumps must overcome before any
  // water moves.
  const double hs = HeadTot(0, 0, false);
  s += "\r\n**** Threshomd functions FlowR \r\n";
  s += "Static Head = " + mw(hs) + "\r\n";
  s += "PumpsPThresh = " + ReStrN(PumpsPThresh(hs, true), 1) + " W\r\n";
  s += "PumpsUThresh = " + ReStrN(PumpsUThresh(hs), 1) + " V\r\n";
  s += "PumpsIThresh = " + ReStrN(PumpsIThresh(hs, true), 2) + " A\r\n";
  s += "PumpsIStart = " + ReStrN(PumpsIThresh(hs, false), 2) + " A\r\n";
  return s;
}

}  // namespace tarvik
