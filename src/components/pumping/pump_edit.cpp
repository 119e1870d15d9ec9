/*
 * Turns what is typed for a pump into consistent figures by calling the curve methods of TPump and
 * writing the results back into the caller's objects. Nothing is kept between calls except in
 * those objects: the pump holds its data and Calcul bits, the tool holds its current and previous
 * values. PumpCheckComplete marks the model valid, and PumpToolRefresh solves an operating point
 * only for a pump that reports a valid model, so the check comes first. Calculations run in the
 * pump's stored units; display units serve only for messages and for the multipliers handed to the
 * parameter list.
 */
#include "components/pumping/pump_edit.h"

#include <algorithm>
#include <cmath>

#include "components/pumping/pump_display_units.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The clamp comes before the cast: a decimal count of -1 would otherwise wrap to 255 as a uint8_t.
std::string PumpEditNum(double aValue, int aNDec) { return ReStr(aValue, 0, static_cast<uint8_t>(std::clamp(aNDec, 0, 9))); }

}  // namespace

// FamilyOfModel is a method of the pump and reads its model, hence the temporary pump that carries
// only aModel. A result of 0 or less means no family at that rank and adds no bit. A model giving
// families 1 and 2 yields bits 2 and 3, that is 4 + 8 = 12.
uint32_t PumpDataSetBits(TPumpModel aModel) {
  TPump probe;
  probe.PumpModel = aModel;
  uint32_t bits = 0;
  for (int ord = 1; ord <= 3; ++ord)
    if (const int k = probe.FamilyOfModel(ord); k > 0) bits |= 1u << PumpFamilyBit(k);
  return bits;
}

void SetPumpDataSetBits(TPump& bPump) {
  // The mask covers all families, not just those of the new model, so that bits left by the
  // previous data set are cleared before the new ones are set.
  uint32_t families = 0;
  for (int k = 1; k <= kNPumpFamilies; ++k) families |= 1u << PumpFamilyBit(k);
  bPump.Calcul = (bPump.Calcul & ~families) | PumpDataSetBits(bPump.PumpModel);
}

std::string PumpModelInfoText(TPumpModel aModel) {
  switch (aModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU:
      return T("PmpOneCurveVoltage", toCommaAfter) +
             T(aModel == pmHF_PFCurves_ParamU ? "PmpCurvePowerSpec" : "PmpCurveEfficSpec", toPointAfter) + "\n" +
             T("PmpCommonDataCentrif", toPointAfter) + "\n" + T("PmpFurtherInfoThresh", toPointAfter);
    case pmFPCurves_ParamH:
      return T("PmpFlowRVsPowerHeads", toPointAfter) + "\n" + T("PmpUsualSolarCentrif", toPointAfter) + "\n" +
             T("PmpSpecNoInfoI_V", toColonAfter) + "\n" + T("PmpUseableWPowerConv", toExclamAfter);
    case pmFP_IUCurves_ParamH:
      return T("PmpFlowRvsPowerHeads") + " " + ", " + T("PmpWithIVCurvesDef", toPointAfter) + "\n" +
             T("PmpSolarCentrifRare", toPointAfter);
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU:
      return T("PmpCommonPositiveDisp", toPointAfter) + "\n" + T("PmpPointsReqFor2Voltages", toExclamAfter);
    case pmFH_IH_IUCurves:
    case pmFH_IUCurves: return T("PmpUnusualDataSet", toPointAfter) + "\n" + T("PmpModelNotWellEstab", toPointAfter);
    default: return T("PmpChoosePumpModel", toPointAfter);
  }
}

tUnitsAff PumpPowerDisplay(const TPump& aPump) {
  // One unit serves all the powers, chosen from the largest: with a maximum of 1500 W, a nominal
  // 300 W is shown as 0.30 kW. The 100 W floor keeps a pump with no powers yet in whole watts.
  const double p = std::max({100.0, aPump.PNom_HMin, aPump.PNom_HNom, aPump.PNom_HMax, aPump.PMax_Abs});
  tUnitsAff u;
  UnitsAffByThresholds(u, p, uiW, 10, 100, 1000, 10000, 100000, 1000000);
  return u;
}

TPumpRunningConds PumpRunningConditions(TPump& bPump, int aHeadEdited, int aPowerEdited) {
  TPumpRunningConds out;
  double* const heads[3] = {&bPump.Head_Min, &bPump.Head_Nom, &bPump.Head_Max};
  double* const powers[3] = {&bPump.PNom_HMin, &bPump.PNom_HNom, &bPump.PNom_HMax};
  double* const flows[3] = {&bPump.FlowR_HMin, &bPump.FlowR_HNom, &bPump.FlowR_HMax};
  // The head is handled before the power, so the flow computed below uses the power now stored. An
  // index outside 1..3 edits nothing.
  if (aHeadEdited >= 1 && aHeadEdited <= 3)
    *powers[aHeadEdited - 1] = bPump.GetPNom_FromHNom(*heads[aHeadEdited - 1]);
  if (aPowerEdited >= 1 && aPowerEdited <= 3) {
    // A nominal power typed is the pump's own: no longer the one its curves give, which the reading of its file
    // would put back.
    bPump.SetBit(kPmpBitPNomFromCurves, false);
    *flows[aPowerEdited - 1] = bPump.FlowR_fromP_H(*powers[aPowerEdited - 1], *heads[aPowerEdited - 1], true);
  }
  const bool tri = bPump.IsTriPhased();
  for (int k = 1; k <= 3; ++k) {
    TPumpRunningCond& c = out.Cond[static_cast<size_t>(k - 1)];
    const double h = *heads[k - 1];
    c.P = *powers[k - 1];
    c.F = *flows[k - 1];
    if (!bPump.isFlowNom_HSpecified() || aHeadEdited == k || aPowerEdited == k) {
      bPump.SetBit(kPmpBitFlowNomSpec, false);
      double iMax = bPump.IMax_Abs;
      std::string unit = " " + TUnits::UName(uiA);
      // In a three-phased pump the current is compared with 1.73 (about the square root of 3)
      // times the limit: 10 A allowed gives 17.3.
      if (tri) {
        iMax *= 1.73;
        unit += " " + T("tri");
      }
      if (bPump.Current_fromP_H(c.P, h, true) > iMax) {
        // The limited power must be found first, as the flow is then read from the curves at that
        // power and the same head.
        c.P = bPump.PElec_fromI_H(iMax, h, true);
        c.F = bPump.FlowR_fromP_H(c.P, h, true);
        *flows[k - 1] = c.F;
        c.Limited = true;
        // Only the first limited condition fills these fields; later ones just set their own
        // Limited flag.
        if (out.FirstLimited == 0) {
          out.FirstLimited = k;
          out.ILimit = bPump.IMax_Abs;
          out.IUnit = unit;
        }
      }
    }
    // Uses the power and flow after any limiting. 300 W hydraulic for 600 W electrical gives 50 %;
    // the 1 W floor avoids a division by zero when no power is defined.
    c.E = TPump::PuissHydr(h, c.F) * 100 / std::max(c.P, 1.0);
  }
  return out;
}

bool AddPumpAvParam(std::vector<TPumpAvParam>& bList, TPumpAvParam aParam) {
  constexpr size_t kPumpAvParamMax = 20;
  if (bList.size() >= kPumpAvParamMax) {
    (void)ShowWarning("Trop de paramètres spécifiques, augmenter NParamMax!", "AddAvParam");
    return false;
  }
  bList.push_back(std::move(aParam));
  return true;
}

// Each entry holds the address of a field of bPump, so the pump must outlive the list and stay in
// place, and a write through Adr changes the pump directly. The list depends on the converter,
// motor and model, so it has to be built again when one of these changes.
std::vector<TPumpAvParam> PumpAvParams(TPump& bPump, const tUnitsAff& aPower) {
  std::vector<TPumpAvParam> list;
  const auto add = [&list](double& aVar, double aMult, int aNDec, std::string aTitle, std::string aUnits,
                           double aDef = TPumpAvParam::kPumpNoDefault) {
    (void)AddPumpAvParam(list, {&aVar, aMult, aNDec, std::move(aTitle), std::move(aUnits), aDef});
  };
  const bool tri = bPump.IsTriPhased();
  const std::string v = TUnits::UName(uiV);
  const std::string vu = tri ? T("VTri") : v;
  // Without a converter the voltages are the operating ones of the motor, in the three-phased unit
  // where it applies; with one they are those of the converter, always in plain volts.
  switch (bPump.IntegrPCU) {
    case cvNone:
      add(bPump.UNom_Oper, 1, 0, T("NominalVoltage", toCapital), vu);
      add(bPump.UMin_Oper, 1, 0, T("MinOperVoltage", toCapital), vu);
      add(bPump.UMax_Oper, 1, 0, T("MaxOperVoltage", toCapital), vu);
      break;
    case cvMPPT:
      add(bPump.UNom_Conv, 1, 0, T("NominalVoltage", toCapital), v);
      add(bPump.UMin_Conv, 1, 0, T("MinMPPOperVoltage", toCapital), v);
      add(bPump.UMax_Conv, 1, 0, T("MaxMPPOperVoltage", toCapital), v);
      break;
    case cvDCDC: add(bPump.UNom_Conv, 1, 1, T("DCFixedInputVoltage", toCapital), "V"); break;
    default: break;
  }
  add(bPump.UMax_Abs, 1, 0, T("AbsMaximumVoltage"), vu);
  add(bPump.PMax_Abs, aPower.Mult, aPower.NDec, T("AbsMaximumPower"), aPower.UName);
  // The one parameter with a default value; the others carry kPumpNoDefault.
  add(bPump.IMax_Abs, 1, 1, T("AbsMaximumCurrent"), tri ? T("ATri") : TUnits::UName(uiA), bPump.IMax_Default(1));
  if (bPump.IntegrPCU == cvMPPT || bPump.IntegrPCU == cvDCDC) {
    add(bPump.CnvEfficEURO, 1, 1, T("ConverterEUROEffic"), TUnits::UName(uiPCent));
    add(bPump.CnvEfficMax, 1, 1, T("ConverterMaxEffic"), TUnits::UName(uiPCent));
  }
  // A motor type not yet chosen (mtNone) counts as DC here, so the dynamic resistances are still
  // asked for.
  const bool dc = bPump.MotorType == mtNone || bPump.MotorType == mtDC || bPump.MotorType == mtDCBrushless ||
                  bPump.MotorType == mtDCPermMagnet;
  if (bPump.PumpModel == pmFPCurves_ParamH && dc && bPump.IntegrPCU == cvNone) {
    const std::string ohm = T("Ohm");
    add(bPump.ResDyna_HMin, 1, 1, T("DynResAtMinHead"), ohm);
    add(bPump.ResDyna_HMed, 1, 1, T("DynResAtMedHead"), ohm);
    add(bPump.ResDyna_HMax, 1, 1, T("DynResAtMaxHead"), ohm);
  }
  return list;
}

bool PumpRecomputeThresholds(TPump& bPump) {
  if (bPump.PumpModel != pmHF_PFCurves_ParamU && bPump.PumpModel != pmHF_EFCurves_ParamU) return false;
  const double u1 = bPump.Params[1][0];
  const double p = bPump.PElecMax(0, false, false);
  // With U1 = 100 V and a PElecMax of 1000 W, the resistance must exceed 1.2 x 10000 / 1000 = 12
  // ohm. The test on p comes first to protect the division. On a false result no threshold has
  // been changed.
  if (p <= 1e-9 || bPump.ResThresh <= 1.2 * u1 * u1 / p) return false;
  const double h[3] = {bPump.Head_Min, (bPump.Head_Min + bPump.Head_Max) / 2, bPump.Head_Max};
  double* const pt[3] = {&bPump.PThr_HMin, &bPump.PThr_HMed, &bPump.PThr_HMax};
  double* const ut[3] = {&bPump.UThr_HMin, &bPump.UThr_HMed, &bPump.UThr_HMax};
  // The voltage follows from the power just stored, by U = sqrt(P x R): 50 W and 18 ohm give 30 V.
  // A negative product is taken as 0 before the root.
  for (int i = 0; i < 3; ++i) {
    *pt[i] = bPump.PElecSeuil(h[i], true);
    *ut[i] = std::sqrt(std::max(0.0, *pt[i] * bPump.ResThresh));
  }
  return true;
}

tErrorRec PumpCheckComplete(TPump& bPump, int32_t aOptions) {
  const tErrorRec rec =
      bPump.VerifPump(aOptions | kPmpVerifGeneral | kPmpVerifDetailed | kPmpVerifThresholds | kPmpVerifCurves);
  // The valid bit depends on the curve check alone, so the error returned may come from another
  // group while the model is still marked valid.
  bPump.SetBit(kPmpBitModelValid, bPump.VerifPumpModel().IsEmpty());
  return rec;
}

void PumpToolRefresh(TPump& bPump, TPumpTool& bTool, TPumpToolCause aCause) {
  namespace pd = pump_display;
  // When v is true the current is taken from the voltage through the curves; when false, power and
  // flow lead and the voltage plays no part in solving the point.
  const bool v = bPump.IsI_UDefined(false);
  double& h = bTool.Head;
  double& f = bTool.FlowR;
  double& u = bTool.Voltage;
  double& i = bTool.Current;
  double& p = bTool.Power;
  std::string w;
  bool maroon = false;
  const std::string uV = TUnits::UName(uiV), uW = TUnits::UName(uiW);
  if (!bPump.isModelValid()) {
    w = T("ModelNotComputed") + " - " + T("ToolUnuseable");
    maroon = true;
    // Nothing in this function clears bit 0, so a tool that has met an invalid model does not load
    // the nominal point later.
    bTool.LastReq |= 1;
  } else {
    switch (aCause) {
      case TPumpToolCause::Voltage:
        // A refused voltage goes back to the one saved by the previous call; the other values are
        // left alone because they still belong to it.
        if (u > bPump.UMax_Abs) {
          w = T("VoltageOverMaxAllowed") + " = " + PumpEditNum(bPump.UMax_Abs, 0) + " " + uV;
          u = bTool.VoltageOld;
        } else if (u < bPump.UMin_Oper) {
          w = T("VoltageUnderMinOper") + " = " + PumpEditNum(bPump.UMin_Oper, 0) + " " + uV;
          u = bTool.VoltageOld;
        } else {
          // The order matters: the power needs the new current, and the flow needs the new power.
          i = bPump.Current_fromU_H(u, h, true);
          p = u * i;
          f = bPump.FlowR_fromP_H(p, h, true);
        }
        bTool.LastReq |= 1 << 1;
        break;
      case TPumpToolCause::Current: bTool.LastReq |= 1 << 2; break;
      case TPumpToolCause::Power:
        if (p > bPump.PMax_Abs) {
          w = T("PowerOverMaxAllowed") + " = " + PumpEditNum(bPump.PMax_Abs, 0) + " " + uW;
          p = bTool.PowerOld;
        } else if (const double thr = bPump.PElecSeuil(h, true); thr > p) {
          // The threshold depends on the head shown, so the same power may be accepted at one head
          // and refused at another.
          w = T("PowerUnderThreshOper") + " = " + PumpEditNum(thr, 0) + " " + uW;
          p = bTool.PowerOld;
        } else {
          if (!v) {
            u = bPump.UElecNom();
            i = u != 0 ? p / u : 0;
          } else {
            i = bPump.Current_fromU_H(u, h, true);
            u = i < 1e-9 ? bPump.UMax_Oper : p / i;
          }
          f = bPump.FlowR_fromP_H(p, h, true);
          // The power typed is kept even though it gives no flow; the message is only an
          // information.
          if (f <= 1e-9) {
            maroon = true;
            w = T("PowerUnderThreshHead") + " " + PumpEditNum(bPump.PElecSeuil(h, true), 0) + " " + uW + ".";
          }
        }
        bTool.LastReq |= 1 << 3;
        break;
      case TPumpToolCause::Head:
        // The 1e-9 margin lets a head equal to the limit pass despite rounding. Above the maximum
        // the head is refused, while below the minimum it is kept and only signalled.
        if (h > bPump.Head_Max + 1e-9) {
          w = T("HeadOverMaxHead") + " " + PumpEditNum(bPump.Head_Max / pd::MultH(), pd::NDecH()) + " " + pd::NameH();
          h = bTool.HeadOld;
        } else {
          if (h < bPump.Head_Min - 1e-9) {
            w = T("HeadUnderMinUsualhead") + " " + PumpEditNum(bPump.Head_Min / pd::MultH(), pd::NDecH()) + " " +
                pd::NameH();
            maroon = true;
          }
          // What stays fixed when the head changes depends on v: here the flow is kept and the
          // power is found for it; in the other branch the voltage is kept and the flow changes.
          if (!v) {
            p = bPump.PElec_fromF_H(f, h, true);
            i = bPump.Current_fromP_H(p, h, true);
            u = i < 1e-9 ? bPump.UMax_Oper : p / i;
          } else {
            i = bPump.Current_fromU_H(u, h, true);
            p = u * i;
            f = bPump.FlowR_fromP_H(p, h, true);
          }
          if (p > bPump.PMax_Abs)
            w = T("FlowRReqPowerAboveMax") + " " + "i.e. " + PumpEditNum(bPump.PMax_Abs, 0) + " " + uW + ".";
        }
        bTool.LastReq |= 1 << 6;
        break;
      case TPumpToolCause::FlowR:
        // The largest flow is the one possible at the head shown, and it is compared in stored
        // units before being converted for the message.
        if (const double fMax = bPump.FlowRMax(h); fMax < f) {
          w = T("FlowRateOverMaxPossible") + " " +
              PumpEditNum(fMax / pd::MultF(), GlobalUnits != nullptr ? GlobalUnits->NDecF(1) : 1) + " " + pd::NameF();
          f = bTool.FlowROld;
        } else {
          if (!v) {
            p = bPump.PElec_fromF_H(f, h, true);
            i = p / std::max(bPump.UNom_Oper, 0.1);
          } else {
            i = bPump.Current_FromF_H(f, h, true);
            u = bPump.Voltage_FromF_H(f, h, true);
            p = i * u;
          }
          if (p > bPump.PMax_Abs) w = T("FlowRReqPowerAboveMax") + " " + PumpEditNum(bPump.PMax_Abs, 0) + " " + uW + ".";
        }
        bTool.LastReq |= 1 << 7;
        break;
      case TPumpToolCause::None: break;
    }
  }
  // Typed values set a bit even when refused, so 0 here means that no value was typed and the
  // model was found valid.
  if (bTool.LastReq == 0) {
    // The nominal operating point, shown until the user types a value of the tool.
    u = std::max(bPump.UMax_Oper, bPump.UMax_Conv);
    p = bPump.PNom_HNom;
    i = bPump.PNom_HNom / std::max(u, 1.0);
    h = bPump.Head_Nom;
    f = bPump.FlowR_fromP_H(p, h, true);
    maroon = true;
    w = T("NominalOperatingConditions") + "\n" + T("YouMayModifyAnyValue") + " ";
  }
  // Computed after all branches, so they also match a value put back or the nominal point.
  bTool.HydroPower = TPump::PuissHydr(h, f);
  bTool.Effic = bTool.HydroPower * 100 / std::max(p, 0.1);
  // The bits of the typed value serve only within this call; dropping them lets a later call with
  // None show the nominal point again.
  bTool.LastReq &= 1;
  // These become the values to go back to at the next refusal, so they are saved last, once the
  // point is settled.
  bTool.VoltageOld = u;
  bTool.CurrentOld = i;
  bTool.PowerOld = p;
  bTool.HeadOld = h;
  bTool.FlowROld = f;
  bTool.Warning = w;
  bTool.Maroon = maroon;
}

}  // namespace tarvik
