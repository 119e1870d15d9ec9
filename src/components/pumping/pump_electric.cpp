// The current and voltage side of the pump model: current for a voltage or a power, voltage and power for a
// current, thresholds, nominal and limit values.
#include <algorithm>
#include <cmath>
#include <string>

#include "components/pumping/pump.h"
#include "util/core/global_vars.h"
#include "util/tags/enum_labels.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/interpolation.h"
#include "util/math/linear_systems.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Current_fromU_H, which picks a current by curve family, is the centre of this code: where a
// voltage-current relation exists, voltage or power for a given current, and current for a given
// power, come from inverting it with a secant search. The search callbacks take one argument, so
// the head reaches them through the shared field HeadTemp, which must be set before a search
// starts. Pumps without such a relation mostly fall back on nominal voltages and absolute limits.
// Flow and efficiency are reached by turning voltage or current into power first, then calling the
// hydraulic methods.
constexpr double kSqrt3 = 1.73205081;

}  // namespace

bool TPump::IsDCWithoutConverter() const {
  return (MotorType == mtDC || MotorType == mtDCBrushless || MotorType == mtDCPermMagnet) && IntegrPCU == cvNone;
}

bool TPump::IsTriPhased() const { return (MotorType == mtACTri || MotorType == mtAsyncTri) && IntegrPCU == cvNone; }

// aStrict matters only for the two similarity models: their relation rests on a specified
// threshold rather than on measured curves, so a strict caller gets false. Family 8 curves settle
// the question before the model is looked at.
bool TPump::IsI_UDefined(bool aStrict) const {
  if (!IsDCWithoutConverter()) return false;
  if (HasFamily(8)) return true;
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU: return !aStrict && isUThreshSpecified();
    case pmFP_IUCurves_ParamH:
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU:
    case pmFH_IH_IUCurves: return true;
    case pmFH_IUCurves: return NCurves[7] > 1;
    default: return false;
  }
}

double TPump::ResDynamique(double aHead) {
  const double r1 = ResDyna_HMin, r2 = ResDyna_HMed, r3 = ResDyna_HMax;
  // A null value at minimum head means that no resistance is defined. The 0 returned makes
  // Current_fromU_H drop its voltage correction, since it asks for at least 1.
  if (std::fabs(r1) < 1e-9) {
    // Once per pump: the current of a running pump asks for it every hour.
    if (NoPassResDyn++ == 0) {
      const std::string text = "Try computing Dynamic Res., which is not defined";
      WriteLogMsg(text, "TPump", "ResDynamique", ltErr);
      ShowWarning(text, "TPump.ResDynamique");
    }
    return 0;
  }
  // One value serves all heads when the other two are unset or equal to it; otherwise the three
  // are placed at minimum, middle and maximum head.
  if ((std::fabs(r2) < 1e-9 && std::fabs(r3) < 1e-9) || (std::fabs(r2 - r1) < 1e-9 && std::fabs(r3 - r1) < 1e-9))
    return r1;
  return InterpolUpTo5Points(1, aHead, Head_Min, r1, (Head_Min + Head_Max) / 2, r2, Head_Max, r3, 0, 0, 0, 0);
}

double TPump::ResDynDefault(double /*aHead*/) {
  ShowWarning("a développer", "ResDynDefault");
  return 0;
}

// Passing false keeps negative currents, so the search sees the real slope instead of a flat
// stretch at zero.
double TPump::DPElec_from_U_H(double aUEff) { return aUEff * Current_fromU_H(aUEff, HeadTemp, false); }
double TPump::DIElec_from_U_H(double aUEff) { return Current_fromU_H(aUEff, HeadTemp, false); }
double TPump::DUElec_from_I_H(double aIEff) { return Voltage_fromI_H(aIEff, HeadTemp, false); }

// Zero where the power curve of family 6 meets the similarity power at HeadTemp, that is, at the
// flow the pump gives at that curve's own voltage.
double TPump::DPMax_Similarity(double aFlowR0) {
  const TProfile* pf = GetCurveByOrd(6, 1);
  if (pf == nullptr) return 0;
  return PumpCurveAt(pf, aFlowR0) - PElec_fromF_H(aFlowR0, HeadTemp, true);
}

double TPump::Current_fromU_H(double aUeff, double aHead, bool aPositive) {
  double r = 0;
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU: {
      const double u1 = Params[1][0];
      // Both checks must stay off: with the voltage check on, PElecMax would call PElec_fromU_H,
      // which comes back here without end.
      const double pMax = PElecMax(aHead, false, false);
      // The purely resistive current at the curve voltage must stay well below the full one. With
      // u1 = 100 V and pMax = 500 W, ResThresh has to exceed 24 ohm; otherwise the current is 0.
      if (pMax <= 0 || !(ResThresh > 1.2 * u1 * u1 / pMax)) break;
      r = aUeff / ResThresh;
      // Below the threshold the motor counts as a plain resistance, so P = U²/R gives the voltage
      // at which the threshold power is reached.
      const double uThr = std::sqrt(std::max(PElecSeuil(aHead, true) * ResThresh, 0.0));
      if (aUeff <= uThr) break;
      // Set after PElecSeuil, whose own power calculation writes HeadTemp too.
      HeadTemp = aHead;
      const double q1 = FInverseSecante(0, 0, 1.2 * FlowR_HMin, 0.001, 20,
                                        [this](double q) { return DPMax_Similarity(q); },
                                        "Current_fromU_H (Similarity)");
      const double p1 = PElec_fromF_H(q1, aHead, true);
      const double e = p1 / u1 - u1 / ResThresh;
      if (std::fabs(e) < 1e-12) break;
      // The current i above the resistive part follows U - uThr = 2i² + f·i, with f chosen so that
      // i = e at u1. With uThr = 20, u1 = 100 and e = 4, f is 12; at 100 V, g = 784 and (28 - 12)
      // / 4 gives back 4 A.
      const double f = (u1 - uThr - 2 * e * e) / e;
      const double g = f * f + 8 * (aUeff - uThr);
      if (g >= 0) r = (std::sqrt(g) - f) / 4 + aUeff / ResThresh;
      break;
    }
    case pmFPCurves_ParamH: {
      // One ampere less per bar above the nominal head, and the dynamic resistance around the nominal voltage.
      r = (UNom_Oper > 0 ? PNom_HNom / UNom_Oper : 0.0) - (aHead - Head_Nom);
      const double rd = ResDynamique(aHead);
      if (rd >= 1) r += (aUeff - UNom_Oper) / std::max(rd, 1.0);
      break;
    }
    case pmFP_IUCurves_ParamH: {
      // Scratch(2) keeps this profile apart from Scratch(0) and Scratch(1), which the power, flow
      // and head methods refill.
      TProfile& t = Scratch(2);
      t.RAZTableC(cNProfMax + 2);
      const int n = NCurves[7];
      int used = 0;
      for (int i = 1; i <= n && i <= cNProfMax; ++i) {
        const TProfile* iu = GetCurveByOrd(8, i);
        if (iu == nullptr) continue;
        const int slot = n - i + 1;  // decreasing heads become increasing
        t.P(slot).X = Params[7][static_cast<size_t>(i - 1)];
        t.P(slot).Y = PumpCurveAt(iu, aUeff);
        ++used;
      }
      t.NPtsEff = used == n ? n : used;
      t.NPtsMax = std::max(t.NPtsEff, 1);
      r = t.NPtsEff >= 1 && t.Compile(13 | kPrfOptNoLog | kPrfOptSort) ? t.Interpole(aHead, 1) : 0.0;
      break;
    }
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU: {
      TProfile& t = Scratch(2);
      bool built = false;
      if (NCurves[2] > 2) {
        t.RAZTableC(cNProfMax);
        int n = 0;
        for (int i = 1; i <= NCurves[2] && i <= cNProfMax; ++i) {
          const TProfile* c = GetCurveByOrd(PumpModel == pmFH_PHCurves_ParamU ? 5 : 4, i);
          if (c == nullptr) continue;
          // Power curves are divided by their voltage to get a current; a null voltage yields 0
          // instead of a division by zero.
          const double ii = PumpModel == pmFH_PHCurves_ParamU
                                ? (std::fabs(Params[4][static_cast<size_t>(i - 1)]) > 1e-9
                                       ? PumpCurveAt(c, aHead) / Params[4][static_cast<size_t>(i - 1)]
                                       : 0.0)
                                : PumpCurveAt(c, aHead);
          PumpAddSorted(t, n, Params[2][static_cast<size_t>(i - 1)], ii);
        }
        t.NPtsEff = n;
        // PumpAddSorted already leaves the points in increasing voltage, so the sort option is
        // removed. The point count is tested after compiling because P(2) is read next.
        built = CompileScratch(t, 32901 & ~kPrfOptSort) && t.NPtsEff >= 2;
      }
      // Interpolation is used only above the second voltage; lower down, the quadratic fit takes
      // the current towards zero.
      if (built && aUeff > t.P(2).X)
        r = t.Interpole(aUeff, 1);
      else
        r = QuadraticI_U(aHead, -1, aUeff);
      break;
    }
    case pmFH_IH_IUCurves: {
      const int n = NCurves[7];
      if (n == 1) {
        const TProfile* ih = GetCurveByOrd(4, 1);
        const TProfile* iu = GetCurveByOrd(8, 1);
        // The head curve holds at the reference voltage Params[3][0], and the voltage curve
        // supplies only a shift. With 5 A from the head curve, 6 A at aUeff and 4.5 A at the
        // reference, the result is 6.5 A.
        r = PumpCurveAt(ih, aHead) + (PumpCurveAt(iu, aUeff) - PumpCurveAt(iu, Params[3][0]));
      } else if (n >= 2) {
        int lead = 0;
        while (lead < n && Params[7][static_cast<size_t>(lead)] > aHead) ++lead;
        // Heads are expected in decreasing order. For 60, 40, 20 and a head of 30, lead is 2 and
        // curves 2 and 3 are used; a head of 70 or 10 is clamped to the end pair and extrapolated.
        const int k = std::clamp(lead, 1, n - 1);
        const TProfile* c1 = GetCurveByOrd(8, k);
        const TProfile* c2 = GetCurveByOrd(8, k + 1);
        const double h1 = Params[7][static_cast<size_t>(k - 1)], h2 = Params[7][static_cast<size_t>(k)];
        if (c1 != nullptr && c2 != nullptr && std::fabs(h2 - h1) > 1e-9) {
          const double i1 = PumpCurveAt(c1, aUeff), i2 = PumpCurveAt(c2, aUeff);
          r = i1 + (i2 - i1) * (aHead - h1) / (h2 - h1);
        } else if (c1 != nullptr) {
          // Two curves at the same head (or one missing): the nearer curve's current.
          r = PumpCurveAt(c1, aUeff);
        }
      }
      break;
    }
    default:
      // Once per pump (the hourly run asks at every hour).
      if (!fCurrentNotImplementedWarned) {
        fCurrentNotImplementedWarned = true;
        ShowWarning("Model for " + PumpModelStr(PumpModel) + "Not implemented", "TPump.Current_fromU_H");
      }
      r = 0;
  }
  return aPositive ? std::max(r, 0.0) : r;
}

// Returns -1 for another model or a failed fit, which Current_fromU_H turns into 0 only when asked
// for a positive result.
double TPump::QuadraticI_U(double aHead, double /*aIEff*/, double aUEff) {
  if (PumpModel != pmFH_PHCurves_ParamU && PumpModel != pmFH_IHCurves_ParamU) return -1;
  double ua = 0, ia = 0, ub = 0, ib = 0;
  for (int i = 1; i <= NCurves[2] && i <= cNProfMax; ++i) {
    const TProfile* c = GetCurveByOrd(PumpModel == pmFH_PHCurves_ParamU ? 5 : 4, i);
    if (c == nullptr) continue;
    double ii = PumpCurveAt(c, aHead);
    if (PumpModel == pmFH_PHCurves_ParamU) {
      const double u = Params[4][static_cast<size_t>(i - 1)];
      ii = std::fabs(u) > 1e-9 ? ii / u : 0.0;
    }
    if (ii <= 0) continue;
    // Keeps the last two curves with a positive current: (ub, ib) is the latest, (ua, ia) the one
    // before. A null ia later means that only one was found.
    if (ib > 0) ua = ub, ia = ib;
    ub = Params[2][static_cast<size_t>(i - 1)], ib = ii;
  }
  if (ib <= 0) return 0;
  double a = 0, b = 0, c = 0;
  const double uh = ub, ih = ib, ul = ub / 2;
  double il;
  if (ia > 0) {
    // The line through the two points is extended to half the lower voltage. For 5 A at 100 V and
    // 3 A at 60 V, il at 30 V is 1.5 A.
    il = std::fabs(ua - ub) > 1e-9 ? ib - (ub - ul) * (ia - ib) / (ua - ub) : ib;
    // When il is not positive no parabola is fitted, and the zero coefficients give no current
    // below ul.
    if (il > 0 && !Parabola3Points(0, 0, ul, il, uh, ih, a, b, c)) return -1;
  } else {
    if (!(ub > 0.1 && ib > 1e-9)) return -1;
    // With a single curve a quarter of its mean slope is assumed: 4 A at 80 V gives 0.0125 A/V,
    // hence 3.5 A at 40 V.
    const double s = 0.25 * ib / ub;
    il = ib - s * (ub - ul);
    if (!Parabola2PointsSlope(ul, il, 0, 0, s, a, b, c)) return -1;
  }
  if (aUEff <= 0) return 0;
  if (aUEff < ul) return a * aUEff * aUEff + b * aUEff + c;
  // Above ul the current runs on a straight line through the measured point; if the voltage gap is
  // 1 V or less, the parabola's tangent at ul replaces it.
  const double slope = (ih != 0 && uh - ul > 1) ? (ih - il) / (uh - ul) : 2 * a * ul + b;
  return il + (aUEff - ul) * slope;
}

double TPump::Current_fromP_H(double aPeff, double aHead, bool aPositive) {
  double r = 0;
  if (IsI_UDefined(false) && aPeff > 1e-9) {
    PElecTemp = aPeff;
    HeadTemp = aHead;
    // Looks for the voltage where U·I(U) equals the power, starting just above zero; the current
    // is then P/U.
    const double u = FInverseSecante(aPeff, 0.01, 1.2 * UMax_Abs, 0.01, 30,
                                     [this](double v) { return DPElec_from_U_H(v); }, "Current_fromP_H");
    if (u > 1e-9) {
      r = aPeff / u;
    } else {
      ShowWarning("Error (?) when computing Current_fromP_H by FInverseSecante:\r\nInput: PEff = " +
                      ReStr(aPeff, 0, 0) + " W\r\nInput: Head = " + ReStr(aHead / kBarPerMWater, 0, 3) +
                      " mWater\r\nOutput Ueff = " + ReStr(u, 0, 3) + " V",
                  "A examiner");
      r = 0;
    }
  } else if (PumpModel == pmFP_IUCurves_ParamH) {
    // Power against voltage at this head, through the head-against-current curve at each voltage of curve 1.
    const TProfile* iu1 = GetCurveByOrd(8, 1);
    const int nPts = iu1 != nullptr ? iu1->NPtsEff : 0;
    const int n = NCurves[7];
    // A local profile is needed because it collects one point per voltage while Scratch(1) is
    // refilled for each of them.
    TProfile t2(3, std::max(nPts, 2));
    TProfile& t1 = Scratch(1);
    int k2 = 0;
    for (int k = 1; k <= nPts; ++k) {
      const double uk = iu1->P(k).X;
      t1.RAZTableC(cNProfMax);
      int m = 0;
      for (int j = 1; j <= n && j <= cNProfMax; ++j) {
        const TProfile* iu = GetCurveByOrd(8, j);
        if (iu == nullptr) continue;
        ++m;
        t1.P(m).X = PumpCurveAt(iu, uk);
        t1.P(m).Y = Params[7][static_cast<size_t>(j - 1)];
      }
      t1.NPtsEff = m;
      if (!CompileScratch(t1, 13 | kPrfOptSort | kPrfOptNoLog)) continue;
      ++k2;
      t2.P(k2).X = uk;
      // The inverse lookup gives the current at the wanted head: 5 A at 100 V stores a point of
      // 500 W. Voltages whose profile fails to compile are skipped without leaving a gap.
      t2.P(k2).Y = uk * t1.InterpoleInv(aHead, 1e-6);
    }
    t2.NPtsEff = k2;
    t2.NPtsMax = std::max(k2, 1);
    double u = 0;
    if (k2 >= 2 && t2.Compile(13 | kPrfOptSort | kPrfOptNoLog)) u = t2.InterpoleInv(aPeff, 1e-6);
    r = std::fabs(u) < 1e-9 ? 0.0 : aPeff / u;
  } else {
    // UElecNom never returns less than 1, so the division holds even with no nominal voltage set.
    r = aPeff / UElecNom();
  }
  return aPositive ? std::max(r, 0.0) : r;
}

double TPump::Current_FromF_H(double aFlowR, double aHead, bool /*aPositive*/) {
  return Current_fromP_H(PElec_fromF_H(aFlowR, aHead, true), aHead, true);
}

double TPump::Voltage_FromF_H(double aFlowR, double aHead, bool /*aPositive*/) {
  const double p = PElec_fromF_H(aFlowR, aHead, true);
  // The floor of 0.01 A makes a null power give 0 V rather than 0/0.
  return p / std::max(Current_fromP_H(p, aHead, true), 0.01);
}

double TPump::PElec_fromU_H(double aUEff, double aHead, bool /*aPositive*/) {
  return Current_fromU_H(aUEff, aHead, true) * aUEff;
}

double TPump::FlowR_fromI_H(double aIEff, double aHead, bool aPositive) {
  const double p = PElec_fromI_H(aIEff, aHead, aPositive);
  return p <= 0 ? 0.0 : FlowR_fromP_H(p, aHead, aPositive);
}

double TPump::FlowR_fromU_H(double aUEff, double aHead, bool /*aPositive*/) {
  if (!IsI_UDefined(false)) return 0;
  return FlowR_fromP_H(Current_fromU_H(aUEff, aHead, true) * aUEff, aHead, true);
}

double TPump::Effic_FromU_H(double aUElec, double aHead) {
  return Effic_FromP_H(aUElec * Current_fromU_H(aUElec, aHead, true), aHead);
}

double TPump::Voltage_fromI_H(double aIEff, double aHead, bool /*aPositive*/) {
  // A built-in converter fixes the voltage whatever the current, so nothing is searched.
  if (HasBuiltInConverter()) return UNom_Conv;
  if (!IsI_UDefined(false)) return UNom_Oper;
  HeadTemp = aHead;
  return FInverseSecante(aIEff, 0, 2 * UMax_Abs, 0.001, 20,
                         [this](double v) { return DIElec_from_U_H(v); }, "Voltage_fromI_H");
}

double TPump::PElec_fromI_H(double aIEff, double aHead, bool /*aPositive*/) {
  if (HasBuiltInConverter()) return aIEff * UNom_Conv;
  if (!IsI_UDefined(false)) return aIEff * UNom_Oper;
  HeadTemp = aHead;
  TGlobalVars& gv = ThreadGlobalVars();
  // Cleared before the search, so that an error left by earlier work is not taken for a failure of
  // this one.
  gv.MathErrInd = 0;
  const double u = FInverseSecanteB(aIEff, 0, 1.5 * UMax_Abs, 0.001, 20,
                                    [this](double v) { return DIElec_from_U_H(v); }, "PElec_fromI_H");
  if (gv.MathErrInd == 0) return aIEff * u;
  // Bit 3 of the message mask only governs the log: PElecMax clears it to probe silently and still
  // receives PMax_Abs as the fallback.
  if ((gv.MathErrMessage & (1u << 3)) != 0) {
    const uint32_t ind = gv.MathErrInd;
    const char* reason = (ind & 8u) ? "No zero found"
                         : (ind & 16u) ? "> 20 iterations without convergence"
                         : (ind & 32u) ? "Horizontal segment"
                                       : "";
    WriteLogMsg("Pump " + (Commercial ? Commercial->Model : std::string()) + "\r\nHead_Max = " +
                    ReStr(Head_Max / kBarPerMWater, 0, 1) + " mCE, PMax_Abs = " + ReStr(PMax_Abs, 0, 0) +
                    " W, IMax_Abs = " + ReStr(IMax_Abs, 0, 0) + " A, UMax_Abs = " + ReStr(UMax_Abs, 0, 0) +
                    " V\r\nIN: IEff = " + ReStr(aIEff, 0, 3) + " A, Head = " + ReStr(aHead / kBarPerMWater, 0, 1) +
                    " mCE \r\nOUT: UEff = " + ReStr(u, 0, 3) + " V, Result PEff = " + ReStr(PMax_Abs, 0, 1) +
                    " W: " + reason,
                "TPump", "PElec_fromI_H", ltDev);
  }
  return PMax_Abs;
}

namespace {
// Two straight segments joined at the middle head. For heads 10 to 30 and values 40, 50 and 70, a
// head of 25 lies halfway along the second segment and gives 60.
double ThresholdAt(double hMin, double hMax, double ta, double tb, double tc, double h) {
  const double hMid = (hMin + hMax) / 2;
  return h < hMid ? Interpol2Points(0, hMin, ta, hMid, tb, h) : Interpol2Points(0, hMid, tb, hMax, tc, h);
}
}  // namespace

double TPump::UElecSeuil(double aHead) {
  if (IsI_UDefined(false) &&
      (IsPositiveDisplacement() || PumpModel == pmHF_PFCurves_ParamU || PumpModel == pmHF_EFCurves_ParamU) &&
      IntegrPCU == cvNone)
    return ThresholdAt(Head_Min, Head_Max, UThr_HMin, UThr_HMed, UThr_HMax, aHead);
  if (NoPass++ == 0)
    ShowWarning("PumpModel = " + PumpModelStr(PumpModel) + ",  NCurves = " + std::to_string(NCurves[2]) +
                    "\r\nConverter = " + ConvertTypeText(IntegrPCU) + "\r\nUElecSeuil à implémenter",
                "UElecSeuil");
  return 0;
}

double TPump::IElecSeuil(double aHead, bool aPumpRunning) {
  if (IsI_UDefined(false) && IsPositiveDisplacement() && IntegrPCU == cvNone) {
    double i = Current_fromU_H(UElecSeuil(aHead), aHead, true);
    // A pump at rest needs the starting current on top of the running threshold.
    if (!aPumpRunning) i += ThresholdAt(Head_Min, Head_Max, IStart_HMin, IStart_HMed, IStart_HMax, aHead);
    return i;
  }
  if (NoPassIElecSeuil++ == 0)
    ShowWarning("PumpModel = " + PumpModelStr(PumpModel) + ",  NCurves = " + std::to_string(NCurves[2]) +
                    "\r\nConverter = " + ConvertTypeText(IntegrPCU) + "\r\nIElecSeuil à implémenter",
                "IElecSeuil");
  return 0;
}

double TPump::UElecNom() const {
  double u = 0;
  switch (IntegrPCU) {
    case cvNone: u = UNom_Oper; break;
    case cvMPPT: u = UNom_Conv; break;
    case cvDCDC:
      // The nominal voltage counts only strictly inside the converter window: with a window of 100
      // to 200 V and a nominal of 250 V, the middle, 150 V, is taken.
      u = (UMin_Conv < UNom_Conv && UNom_Conv < UMax_Conv) ? UNom_Conv : (UMin_Conv + UMax_Conv) / 2;
      break;
    default: u = 0;
  }
  if (u < 1e-9) u = std::max(UNom_Oper, UNom_Conv);
  return std::max(u, 1.0);
}

double TPump::IElecNom() const {
  const double u = UElecNom();
  // A voltage of exactly 1 is treated as the floor set by UElecNom, so no current is derived from
  // it.
  return u > 1 ? PNom_HNom / u : 0.0;
}

double TPump::UElecMax(double aHead) {
  if (!IsI_UDefined(false)) return UMax_Abs;
  // A null head stands for the maximum head here, whereas FlowRMax takes the minimum one.
  if (aHead < 1e-9) aHead = Head_Max;
  // The limit is found by going from maximum power to flow and back to voltage, with the absolute
  // limit applied last.
  const double q = FlowR_fromP_H(PElecMax(aHead, false, false), aHead, true);
  return std::min(UMax_Abs, Voltage_FromF_H(q, aHead, true));
}

double TPump::IElecMax(double aHead) {
  if (!IsI_UDefined(false)) return IMax_Abs;
  if (aHead < 1e-9) aHead = Head_Max;
  const double q = FlowR_fromP_H(PElecMax(aHead, false, false), aHead, true);
  return std::min(IMax_Abs, Current_FromF_H(q, aHead, true));
}

double TPump::IMax_Default(int aOptions) const {
  double uMin = 0, uMax = 0;
  switch (IntegrPCU) {
    case cvMPPT: uMin = UMin_Conv, uMax = UMax_Conv; break;
    // The converter input is held near its nominal voltage, so the range is only 1 % wide and both
    // options give nearly the same current.
    case cvDCDC: uMin = UNom_Conv, uMax = 1.01 * UNom_Conv; break;
    default: uMin = UMin_Oper, uMax = UMax_Oper;
  }
  double r = 0;
  // Bit 1 takes the current at the lowest voltage, bit 2 at a reference slightly above it, and bit
  // 2 wins when both are set. With 1200 W and 100 to 200 V, they give 12 A and 10 A. The value
  // -9999 marks that no current could be derived.
  if ((aOptions & 1) != 0) {
    r = uMin > 1 ? PMax_Abs / uMin : 0.0;
    if (IsTriPhased()) r /= kSqrt3;
    if (std::fabs(r) < 1e-9) r = -9999;
  }
  if ((aOptions & 2) != 0) {
    // The maker's maximum current is met at the low end of the working range: 80 % of the way from the upper to
    // the lower voltage.
    const double uRef = uMax - 0.8 * (uMax - uMin);
    if (uRef > 1) {
      r = PMax_Abs / uRef;
      // Three-phase power is √3·U·I, so the line current is smaller by that factor.
      if (IsTriPhased()) r /= kSqrt3;
    } else if ((aOptions & 1) == 0) {
      r = uMin > 1 ? PMax_Abs / uMin / (IsTriPhased() ? kSqrt3 : 1.0) : -9999;
    }
  }
  return r;
}

}  // namespace tarvik
