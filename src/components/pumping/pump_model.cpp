// The hydraulic operating model of a pump: power for a flow at a head, flow for a power, head for a power and a
// flow, thresholds and limits, by the curve families of the pump's model.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "components/pumping/pump.h"
#include "components/storage/sa_controller.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/interpolation.h"
#include "util/math/linear_systems.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Temporary profiles are filled in increasing x by AddSorted (a library sort would take a buffer from the heap
// every hour): no doubled x, no null x but the first, no log.
constexpr int32_t kTempProfileOpt = 32901 & ~kPrfOptSort;

}  // namespace

void PumpAddSorted(TProfile& p, int& n, double x, double y) {
  int i = n;
  for (int k = 1; k <= n; ++k)
    if (std::fabs(p.P(k).X - x) < 1e-8) return;
  while (i >= 1 && p.P(i).X > x) {
    p.P(i + 1) = p.P(i);
    --i;
  }
  p.P(i + 1).X = x;
  p.P(i + 1).Y = y;
  p.P(i + 1).A = p.P(i + 1).B = p.P(i + 1).C = 0;
  ++n;
}

namespace {

struct TSearchResult {
  double X = 0;
  bool NoZero = false;
};

// Every search of the model: the thread's math error word cleared, the messages of the given bits silenced for
// the search, and "no zero in the limits" (bit 3) handed back for the caller's fallback.
template <class F>
TSearchResult Search(bool bracketScan, double target, double lo, double hi, double tol, int32_t nMax, F&& f,
                     std::string_view caller, uint32_t silenced) {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.MathErrInd = 0;
  const uint32_t saved = gv.MathErrMessage;
  gv.MathErrMessage &= ~silenced;
  TSearchResult r;
  if (!bracketScan) {
    // Same sign at both ends: no zero to find. Answered here, the hours below a pump's threshold (every morning
    // and evening) cost two evaluations and no failure record of the solver.
    const double fLo = f(lo) - target, fHi = f(hi) - target;
    if (fLo * fHi > 0) {
      gv.MathErrMessage = saved;
      gv.MathErrInd |= 1u << 3;
      r.X = std::fabs(fLo) <= std::fabs(fHi) ? lo : hi;
      r.NoZero = true;
      return r;
    }
  }
  r.X = bracketScan ? FInverseSecanteB(target, lo, hi, tol, nMax, f, caller)
                    : FInverseSecante(target, lo, hi, tol, nMax, f, caller);
  gv.MathErrMessage = saved;
  r.NoZero = (gv.MathErrInd & (1u << 3)) != 0;
  return r;
}

std::string MWater(double bar, int dec, int width = 0) {
  return ReStr(bar / kBarPerMWater, static_cast<uint8_t>(width), static_cast<uint8_t>(dec));
}

}  // namespace

bool TPump::CompileScratch(TProfile& p, int32_t aOpt) {
  if (p.NPtsEff < 1) return false;
  p.NPtsMax = p.NPtsEff;
  return p.Compile(aOpt);
}

// Flow against power at a head, one point per F(H) curve, for models 5 and 6.
bool TPump::BuildFlowPowerProfile(double aHead, TProfile& out, int* bPosition) {
  out.RAZTableC(cNProfMax);
  int n = 0;
  for (int i = 1; i <= NCurves[2] && i <= cNProfMax; ++i) {
    const TProfile* fh = GetCurveByOrd(3, i);
    if (fh == nullptr) continue;
    double p = 0;
    if (PumpModel == pmFH_PHCurves_ParamU) {
      const TProfile* ph = GetCurveByOrd(5, i);
      if (ph == nullptr) continue;
      p = PumpCurveAt(ph, aHead);
    } else {
      const TProfile* ih = GetCurveByOrd(4, i);
      if (ih == nullptr) continue;
      p = Params[3][static_cast<size_t>(i - 1)] * PumpCurveAt(ih, aHead);
    }
    PumpAddSorted(out, n, p, PumpCurveAt(fh, aHead));
  }
  out.NPtsEff = n;
  if (bPosition != nullptr) *bPosition = 25;
  return CompileScratch(out, kTempProfileOpt) && out.NPtsEff >= 2;
}

double TPump::Effic_FromF_H(double aFlowRate, double aHead) {
  const double p = PElec_fromF_H(aFlowRate, aHead, true);
  return p < 1 ? 0.0 : PuissHydr(aHead, aFlowRate) / p;
}

double TPump::Effic_FromP_H(double aPElec, double aHead) {
  const double f = FlowR_fromP_H(aPElec, aHead, true);
  return aPElec < 1 ? 0.0 : PuissHydr(aHead, f) / aPElec;
}

// ---- Similarity of centrifugal pumps (models 1 and 2) ----

double TPump::PElec_Similarity(double aFlowR0) {
  const TProfile* hf = GetCurveByOrd(2, 1);
  const TProfile* pf = GetCurveByOrd(6, 1);
  if (hf == nullptr || pf == nullptr) return 1000;
  const double h0 = PumpCurveAt(hf, aFlowR0);
  const double p0 = PumpCurveAt(pf, aFlowR0);
  if (aFlowR0 <= 1e-9 || h0 <= 1e-9) return 1000;
  return p0 * (FlowRTemp * HeadTemp) / (aFlowR0 * h0) -
         p0 * Power(std::max(HeadTemp, 1e-4) / h0, 1.5, "PElec_Similarity");
}

double TPump::FlowR_Similarity(double aFlowR0) {
  const TProfile* hf = GetCurveByOrd(2, 1);
  const TProfile* pf = GetCurveByOrd(6, 1);
  if (hf == nullptr || pf == nullptr) return 1000;
  const double h0 = PumpCurveAt(hf, aFlowR0);
  const double p0 = PumpCurveAt(pf, aFlowR0);
  double result = 1000;
  if (HeadTemp > 1e-9 && PElecTemp > 1 && h0 > 1e-9 && p0 > 1e-9) {
    const double x = HeadTemp / h0, y = PElecTemp / p0;
    result = x * x * x - y * y;
  }
  if (DetailedTrace)
    WriteLogMsg("aFlowR0 = " + ReStr(aFlowR0, 0, 3) + " m3/h, H0 = " + MWater(h0, 3) +
                    " mWater, P0 = " + ReStr(p0, 0, 1) + " W,Result (error H**3-P**2) = " + ReStr(result, 0, 3),
                "TPump", "FlowR_Similarity", ltDev);
  return result;
}

double TPump::Head_Similarity(double aHead) { return PElec_fromF_H(FlowRTemp, aHead, true) - PElecTemp; }

// ---- Power for a flow at a head ----

double TPump::PElec_fromF_H(double aFlowRate, double aHead, bool aPositive) {
  double result = 0;
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU: {
      FlowRTemp = aFlowRate;
      HeadTemp = aHead;
      TProfile* hf = GetCurveByOrd(2, 1);
      const double qEnd = hf != nullptr ? hf->InterpoleInv(0.1, 1e-4) : 0.01;
      const TSearchResult s = Search(
          false, 0, 0.01, qEnd, 0.01, 20, [this](double q) { return PElec_Similarity(q); },
          "PElec_fromF_H (Similarity)", 1u << 3);
      if (!s.NoZero) {
        const double h0 = PumpCurveAt(hf, s.X);
        const double p0 = PumpCurveAt(GetCurveByOrd(6, 1), s.X);
        result = std::fabs(h0) > 1e-9 ? p0 * std::pow(std::max(aHead, 1e-4) / h0, 1.5) : 0.0;
        break;
      }
      if ((ErrPompe & 2) != 0) {
        ErrPompe &= ~2;
        result = 0;
      } else if (aFlowRate < FlowR_HMax / 10) {
        // A small flow: the power is taken on the straight line through two larger flows that the search can
        // place, doubling the flow until it succeeds.
        double q = std::max(aFlowRate, 0.005);
        double p1 = 0;
        int n = 0;
        bool ok = false;
        while (n < 11 && !ok) {
          q *= 2;
          ++n;
          ErrPompe = (ErrPompe & ~1) | 2;
          p1 = PElec_fromF_H(q, aHead, true);
          ok = (ErrPompe & 1) == 0;
        }
        // The second power is still a nested evaluation: should its search fail, it gives 0 (the first fallback)
        // rather than doubling again.
        if (ok && n <= 9) {
          const double p2 = PElec_fromF_H(2 * q, aHead, true);
          result = Interpol2Points(0, q, p1, 2 * q, p2, aFlowRate);
        } else {
          result = 0;
        }
        ErrPompe &= ~2;
      } else if (aHead < 0.5 * Head_Min) {
        const double eta = Effic_FromF_H(aFlowRate, Head_Min);
        result = eta > 1e-9 ? PuissHydr(aHead, aFlowRate) / eta : 0.0;
      } else if (!fNoZeroWarned) {
        fNoZeroWarned = true;  // once per pump: the next hours would only repeat it
        ShowWarning("Erreur à traiter: pas de zéros dans limites\r\nHead=" + MWater(aHead, 3) + "\r\nFlowRate=" +
                        ReStr(aFlowRate, 0, 3) + "\r\nPElec_Similarity=" + ReStr(PElec_Similarity(FlowR_HMax), 0, 3),
                    "PElec_fromF_H");
        result = 0;
      }
      ErrPompe |= 1;
      break;
    }
    case pmFPCurves_ParamH:
    case pmFP_IUCurves_ParamH: {
      TProfile& t = Scratch(0);
      t.RAZTableC(cNProfMax);
      int n = 0;
      for (int i = 1; i <= cNProfMax; ++i) {
        TProfile* fp = GetCurveByOrd(1, i);
        if (fp == nullptr) continue;
        PumpAddSorted(t, n, Params[0][static_cast<size_t>(i - 1)], fp->InterpoleInv(aFlowRate, 1e-6));
      }
      t.NPtsEff = n;
      result = CompileScratch(t, kTempProfileOpt) ? t.Interpole(aHead, 1) : 0.0;
      break;
    }
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU: {
      TProfile& t = Scratch(0);
      if (NCurves[2] > 2 && BuildFlowPowerProfile(aHead, t) && aFlowRate > t.P(2).Y)
        result = t.InterpoleInv(aFlowRate, 1e-4);
      else
        result = QuadraticF_P(aHead, -1, aFlowRate);
      break;
    }
    default:
      if (PumpModel != pmdNone || !fPElecNotImplWarned) {
        fPElecNotImplWarned = true;
        ShowWarning("Model for " + PumpModelStr(PumpModel) + " Not implemented", "TPump.PElec_fromF_H");
      }
      result = 0;
  }
  return aPositive ? std::max(result, 0.0) : result;
}

// ---- Flow for a power at a head ----

double TPump::FlowR_fromP_H(double aPElec, double aHead, bool aPositive) {
  const double hMax = Head_AbsMax(aPElec);
  const double k = GlobalParams().GetVal(pi_PumpOverPower, 1.1);
  if ((aPElec > k * PMax_Abs || aHead > hMax) && NoPassFlowIn < 1) {
    // Once per pump: a simulation that offers more power than the pump takes would otherwise log every hour.
    ++NoPassFlowIn;
    WriteLogMsg("Availabe aPElec = " + ReStr(aPElec, 0, 0) + " W,  PMax_Abs = " + ReStr(PMax_Abs, 0, 0) +
                    " W\r\nRequired Head = " + ReStr(aHead, 0, 2) +
                    " Bar,  Head_AbsMax (aPElec) = " + ReStr(hMax, 0, 2) + " Bar",
                "TPump", "FlowR_fromP_H IN", ltErr);
  }
  if (!(aPElec >= 1 && aPElec < k * PMax_Abs && aHead > 1e-9 && aHead < hMax)) return 0;
  double result = 0;
  // The stage reached, for the report of an exception.
  int position = 0;
  try {
    switch (PumpModel) {
      case pmHF_PFCurves_ParamU:
      case pmHF_EFCurves_ParamU: {
        position = 1;
        PElecTemp = aPElec;
        HeadTemp = aHead;
        const TProfile* hf = GetCurveByOrd(2, 1);
        const double qLast = (hf != nullptr && hf->NPtsEff > 0) ? hf->P(hf->NPtsEff).X : 0.0;
        const TSearchResult s = Search(
            false, 0, 0.002 * qLast, 1.3 * qLast, 1e-5, 20, [this](double q) { return FlowR_Similarity(q); },
            "FlowR_fromP_H (Similarity)", (1u << 3) | (1u << 4));
        if (!s.NoZero) {
          const double h0 = PumpCurveAt(hf, s.X);
          result = std::fabs(h0) > 1e-9 ? s.X * std::sqrt(std::max(HeadTemp / h0, 0.0)) : 0.0;
        } else {
          result = 0;
          // Once per pump: below its threshold a pump meets this every morning and evening of a run.
          if (NoPassFlowNoZero++ == 0) {
            const std::string model = Commercial ? Commercial->Model : std::string();
            WriteLogMsg("Pump " + model + "\r\nError no zeros between limits => FlowR = 0\r\naPElec = " +
                            ReStr(aPElec, 7, 0) + " W, aHead = " + ReStr(aHead / kBarPerMWater, 7, 2) + " mWater",
                        "TPump", "FlowR_fromP_H", ltErr);
            const double atMax = FlowR_Similarity(FlowR_HMax);
            if (!(atMax > 0))
              ShowWarning("Pump " + model + "\r\nError to be treated: no zero in the limits\r\nHead=" +
                              MWater(aHead, 2) + " mWater\r\nPElec=" + ReStr(aPElec, 0, 0) + TUnits::UName(uiW) +
                              "\r\nFlowR_Similarity=" + ReStr(atMax, 0, 3),
                          "FlowR_fromP_H");
          }
        }
        break;
      }
      case pmFPCurves_ParamH:
      case pmFP_IUCurves_ParamH: {
        position = 11;
        if (NCurves[0] <= 0) break;
        TProfile& t = Scratch(0);
        t.RAZTableC(cNProfMax);
        int n = 0;
        for (int i = 1; i <= cNProfMax; ++i) {
          const TProfile* fp = GetCurveByOrd(1, i);
          if (fp == nullptr) continue;
          PumpAddSorted(t, n, Params[0][static_cast<size_t>(i - 1)], PumpCurveAt(fp, aPElec));
        }
        t.NPtsEff = n;
        result = CompileScratch(t, kTempProfileOpt) ? t.Interpole(aHead, 1) : 0.0;
        break;
      }
      case pmFH_PHCurves_ParamU:
      case pmFH_IHCurves_ParamU: {
        position = 21;
        TProfile& t = Scratch(0);
        if (NCurves[2] > 2) {
          position = 24;
          if (BuildFlowPowerProfile(aHead, t, &position) && aPElec > t.P(2).X) {
            position = 26;
            result = t.Interpole(aPElec, 1);
          } else {
            position = 27;
            result = QuadraticF_P(aHead, aPElec, -1);
          }
          // The profile is a scratch one kept for the next call (the hour loop allocates nothing): this stage,
          // where it would be freed, only marks that its use is over.
          position = 28;
        } else {
          position = 22;
          result = QuadraticF_P(aHead, aPElec, -1);
          position = 23;
        }
        break;
      }
      default:
        if (!fFlowNotImplWarned) {
          fFlowNotImplWarned = true;
          ShowWarning("Model for " + PumpModelStr(PumpModel) + " Not implemented", "FlowR_fromP_H");
        }
        result = 0;
    }
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\r\nPump " + (Commercial ? Commercial->Model : std::string()) +
                    ", PumpModel = " + PumpModelStr(PumpModel) + ", Position = " + std::to_string(position) +
                    "\r\nIN: PElec = " + ReStr(aPElec, 0, 3) + " W, Head = " + MWater(aHead, 3) +
                    " mCE, Positive = " + (aPositive ? "True" : "False"),
                "TPump", "FlowR_fromP_H");
    throw;
  }
  return aPositive ? std::max(result, 0.0) : result;
}

// ---- Head for a power and a flow ----

double TPump::DFlow_from_P_H(double aHead) {
  const double pThr = PElecSeuil(aHead, true);
  double f;
  if (PElecTemp > pThr)
    f = FlowR_fromP_H(PElecTemp, aHead, true);
  else if (pThr > 1e-9)
    f = FlowRTemp * PElecTemp / pThr - FlowRTemp;
  else
    f = 0;  // no threshold known and no power: nothing delivered, the whole required flow is missing
  if (DetailedTrace)
    WriteLogMsg("IN:   Head = " + MWater(aHead, 1, 5) + " m, PElecTemp  = " + ReStr(PElecTemp, 4, 0) +
                    " WPElecSeuil(Head) = " + ReStr(pThr, 4, 1) + " W\r\nReq. FlowR = " + ReStr(FlowRTemp, 0, 3) +
                    ", FlowR calc = " + ReStr(f, 4, 3) + " m3/h  (from PElec, Head) or Lin. below thresh.",
                "TPump", "DFlow_from_P_H", ltDev);
  return FlowRTemp - f;
}

double TPump::Head_fromP_F(double aPElec, double aFlowRate, bool aPositive) {
  if (!isModelValid()) return 0;
  double result = 0;
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU: {
      PElecTemp = aPElec;
      FlowRTemp = aFlowRate;
      const TSearchResult s = Search(
          false, 0, 0.01, 1.5 * Head_Max, 1e-5, 40, [this](double h) { return Head_Similarity(h); }, "Head_fromP_F",
          1u << 3);
      PElecTemp = aPElec;
      FlowRTemp = aFlowRate;
      result = (s.NoZero && Head_Similarity(Head_Max) < 0) ? Head_Max : s.X;
      break;
    }
    case pmFPCurves_ParamH:
    case pmFP_IUCurves_ParamH: {
      if (NCurves[0] < 1) break;
      TProfile& t = Scratch(1);
      t.RAZTableC(cNProfMax);
      int n = 0;
      for (int i = 1; i <= cNProfMax; ++i) {
        const TProfile* fp = GetCurveByOrd(1, i);
        if (fp == nullptr) continue;
        PumpAddSorted(t, n, PumpCurveAt(fp, aPElec), Params[0][static_cast<size_t>(i - 1)]);
      }
      t.NPtsEff = n;
      result = CompileScratch(t, kTempProfileOpt) ? std::max(t.Interpole(aFlowRate, 1), 0.0) : 0.0;
      break;
    }
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU:
    case pmFH_IH_IUCurves: {
      FlowRTemp = std::max(aFlowRate, 0.0);
      PElecTemp = aPElec;
      const TSearchResult s = Search(
          true, 0, 0.9 * Head_Min, 1.1 * Head_Max, 1e-4, 20, [this](double h) { return DFlow_from_P_H(h); },
          "Head_fromP_F", 1u << 3);
      result = s.X;
      if (s.NoZero) {
        double h1 = 0, h2 = 0;
        bool pair = true;
        if (aFlowRate < FlowR_HMax) {
          h1 = Head_Max, h2 = 0.9 * Head_Max;
        } else if (aFlowRate > FlowR_HMin) {
          h1 = Head_Min, h2 = 1.1 * Head_Min;
        } else {
          pair = false;
        }
        if (pair && h1 > 1e-9) {
          const double f1 = FlowR_fromP_H(aPElec, h1, true);
          const double f2 = FlowR_fromP_H(aPElec, h2, true);
          result = std::fabs(f1 - f2) < 1e-9 ? (f1 <= f2 ? h1 : h2) : Interpol2Points(0, f1, h1, f2, h2, aFlowRate);
        }
      }
      break;
    }
    case pmFH_IUCurves:
      if (!fHeadNotImplWarned) {
        fHeadNotImplWarned = true;
        ShowWarning("Model for " + PumpModelStr(PumpModel) + " Not implemented", "TPump.Head_fromP_F");
      }
      break;
    default:
      break;
  }
  return aPositive ? std::max(result, 0.0) : result;
}

// ---- Quadratic fit of flow against power at low power (models 5 and 6) ----

int TPump::CountCollect(double aHead, double& pa, double& fa, double& pb, double& fb, int* aSlot) {
  pa = fa = pb = fb = 0;
  int counted = 0;
  if (PumpModel != pmFH_PHCurves_ParamU && PumpModel != pmFH_IHCurves_ParamU) return 0;
  for (int i = 1; i <= NCurves[2] && i <= cNProfMax; ++i) {
    if (aSlot != nullptr) *aSlot = i;
    const TProfile* fh = GetCurveByOrd(3, i);
    if (fh == nullptr) continue;
    const TProfile* e = GetCurveByOrd(PumpModel == pmFH_PHCurves_ParamU ? 5 : 4, i);
    if (e == nullptr) continue;
    const double p = PumpModel == pmFH_PHCurves_ParamU ? PumpCurveAt(e, aHead)
                                                       : Params[3][static_cast<size_t>(i - 1)] * PumpCurveAt(e, aHead);
    const double f = PumpCurveAt(fh, aHead);
    if (p <= -1e-9 || f <= -1e-9) continue;
    if (fb > 0) pa = pb, fa = fb;
    pb = p, fb = f;
    ++counted;
  }
  return counted;
}

double TPump::QuadraticF_P(double aHead, double aPElec, double aFlowR) {
  // The stage reached and what was asked, for the report of an exception.
  int position = 0;
  double r = 0;
  int resultStep = 0;  // 5 a flow computed, 6 a power computed
  try {
    double pa, fa, pb, fb;
    (void)CountCollect(aHead, pa, fa, pb, fb, &position);
    if (aFlowR < 0)
      r = fb;
    else if (aPElec < 0)
      r = pb;
    const double pThr = PElecSeuil(aHead, true);
    position = 12;
    double a = 0, b = 0, c = 0;
    double pe = pb, fe = fb;
    if (r > 0 && fb > 0) {
      QuadraticModel = (PumpType == ptCentrifugal || PumpType == ptCentrMult) ? 2 : 1;
      position = 13;
      if (fa > 0) {
        if (Parabola3Points(pThr, 0, pb, fb, pa, fa, a, b, c)) {
          if (QuadraticModel == 2) pe = pa, fe = fa;
        } else {
          r = -1;
        }
      } else if (pb - pThr > 1 && fb > 1e-9) {
        const double s = 0.9 * fb / pb;
        if (QuadraticModel == 1) {
          pa = pb, fa = fb;
          pb = std::max(0.5 * pb, 1.5 * pThr);
          fb = fa - s * (pa - pb);
          pe = pb, fe = fb;
          if (!Parabola2PointsSlope(pb, fb, pThr, 0, s, a, b, c)) r = -1;
        } else {
          position = 14;
          if (!Parabola2PointsSlope(pb, fb, pThr, 0, s, a, b, c)) r = -1;
        }
      } else {
        r = -1;
      }
    }
    const double slope = (fa != 0 && pa - pb > 1) ? (fa - fb) / (pa - pb) : 2 * a * pb + b;
    if (r >= -1e-9 && aPElec > 0) {
      position = 15;
      if (aPElec < pThr + 0.1)
        r = 0;
      else if (aPElec < pe)
        r = a * aPElec * aPElec + b * aPElec + c;
      else
        r = fe + (aPElec - pe) * slope;
      resultStep = 5;
    } else if (r >= -1e-9 && aFlowR > -1e-9) {
      position = 16;
      if (aFlowR < fe && a < -1e-9)
        r = (std::sqrt(std::max(b * b - 4 * a * (c - aFlowR), 0.0)) - b) / (2 * a);
      else
        r = pe + (aFlowR - fe) / std::max(slope, 1e-6);
      resultStep = 6;
    }
  } catch (const std::exception& e) {
    // Built only here: the fit answers every hour of a run and allocates nothing on its way.
    std::string inputs = "Inputs:  Head=" + MWater(aHead, 3) + " mWater, " +
                         (aPElec >= 0 ? "PElec requis=" + ReStr(aPElec, 0, 0) + " W"
                                      : "FlowR requis=" + ReStr(aFlowR * 1000 / 60, 0, 2) + " l/min");
    if (resultStep == 5)
      inputs += "\r\nResult: FlowR = " + ReStr(r * 1000 / 60, 0, 2) + " l/min, " + ReStr(r, 0, 3) + " m3/h";
    else if (resultStep == 6)
      inputs += "\r\nResult: PElec = " + ReStr(r, 0, 0) + " W";
    ReportError(std::string(e.what()) + "\r\n\r\nPosition = " + std::to_string(position) + "\r\n" + inputs, "TPump",
                "QuadraticF_P");
    throw;
  }
  return r;
}

// ---- Thresholds and limits ----

double TPump::PElecSeuil(double aHead, bool aPumpRunning) {
  if (IsI_UDefined(false) && IsPositiveDisplacement() && IntegrPCU == cvNone)
    return UElecSeuil(aHead) * IElecSeuil(aHead, aPumpRunning);
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU:
    case pmHF_EFCurves_ParamU:
    case pmFPCurves_ParamH:
    case pmFP_IUCurves_ParamH:
      return PElec_fromF_H(0, aHead, true);
    case pmFH_PHCurves_ParamU:
    case pmFH_IHCurves_ParamU: {
      // The power at which the flow vanishes: the chord of the two lowest-power curves at this head, extended
      // down to zero flow. A threshold of 0 would draw the low-power parabola through the origin, so that such a
      // pump would lift water from a fraction of a watt, and leave the head search without its slope below the
      // threshold; these curves hold the threshold, so it is taken from them. A single curve gives no such line,
      // and the threshold stays 0.
      double pa, fa, pb, fb;
      if (CountCollect(aHead, pa, fa, pb, fb) >= 2 && fa > 0 && std::fabs(fa - fb) > 1e-9) {
        const double p0 = pb - fb * (pa - pb) / (fa - fb);
        return std::clamp(p0, 0.0, std::max(pb, 0.0));
      }
      return 0;
    }
    case pmFH_IH_IUCurves:
      if (++NoPassPElecSeuil <= 2)
        ShowWarning("PumpModel = " + PumpModelStr(PumpModel) + ",  NCurves = " + std::to_string(NCurves[2]) +
                        "\r\nPElecSeuil à implémenter",
                    "PElecSeuil");
      return 0;
    default:
      ShowWarning("PumpModel = " + PumpModelStr(PumpModel) + "\r\nPElecSeuil à implémenter", "PElecSeuil");
      return 0;
  }
}

double TPump::PElecMax(double aHead, bool aVerifU, bool aVerifI) {
  double p;
  if (std::fabs(aHead) < 1e-9)
    p = PMax_Abs;
  else if (std::fabs(aHead + 1) < 1e-9)
    p = std::max({PNom_HMin, PNom_HMax, PNom_HNom});
  else if (aHead < Head_Nom)
    p = Interpol2Points(3, Head_Min, PNom_HMin, Head_Nom, PNom_HNom, aHead);
  else
    p = Interpol2Points(3, Head_Nom, PNom_HNom, Head_Max, PNom_HMax, aHead);
  if (aHead > 1e-9 && IsI_UDefined(false)) {
    if (aVerifU) p = std::min(p, PElec_fromU_H(UMax_Abs, aHead, true));
    if (aVerifI) {
      TGlobalVars& gv = ThreadGlobalVars();
      const uint32_t saved = gv.MathErrMessage;
      gv.MathErrMessage &= ~(1u << 3);
      p = std::min(p, PElec_fromI_H(IMax_Abs, aHead, true));
      gv.MathErrMessage = saved;
    }
  }
  return p;
}

double TPump::FlowRMax(double aHead) {
  if (aHead < 1e-9) aHead = Head_Min;
  return FlowR_fromP_H(PElecMax(aHead, false, false), aHead, true);
}

double TPump::Head_AbsMax(double /*aPElec*/) const {
  if (PumpModel == pmHF_PFCurves_ParamU || PumpModel == pmHF_EFCurves_ParamU)
    return Head_Max * GlobalParams().GetVal(pi_CentrifugalOverHead, 2.0);
  return Head_Max * GlobalParams().GetVal(pi_GeneralOverHead, 1.2);
}

int TPump::GetPowerProfile_FromEffic() {
  if (PumpModel != pmHF_EFCurves_ParamU) return 0;
  SetBit(PumpFamilyBit(6), true);
  int count = 0;
  for (int i = 1; i <= cNProfMax; ++i) {
    const TProfile* ef = GetCurveByOrd(7, i);
    if (ef == nullptr) continue;
    Params[5][static_cast<size_t>(i - 1)] = Params[6][static_cast<size_t>(i - 1)];
    auto& slot = Curves[5][static_cast<size_t>(i - 1)];
    if (!slot) slot = std::make_unique<TProfile>(3, cNProfMax);
    slot->RAZTableC(std::max(ef->NPtsEff, 1));
    const TProfile* hf = GetCurveByOrd(2, i);
    for (int k = 1; k <= ef->NPtsEff; ++k) {
      const double q = ef->P(k).X;
      const double ph = hf != nullptr && k <= hf->NPtsEff ? PuissHydr(hf->P(k).Y, hf->P(k).X) : 0.0;
      const double eta = ef->P(k).Y * 0.01;
      slot->P(k).X = q;
      slot->P(k).Y = eta > 1e-9 ? ph / eta : 0.0;
    }
    slot->NPtsEff = ef->NPtsEff;
    (void)slot->Compile(133 | kPrfOptNoLog);
    ++count;
  }
  NCurves[5] = static_cast<int16_t>(count);
  return 0;
}

double TPump::GetPNom_FromHNom(double aHead) {
  if ((PumpModel == pmHF_PFCurves_ParamU || PumpModel == pmHF_EFCurves_ParamU) && NCurves[1] == 1) {
    TProfile* hf = GetCurveByOrd(2, 1);
    if (hf != nullptr) {
      const double q = hf->InterpoleInv(aHead, 1e-5);
      const TProfile* pf = GetCurveByOrd(6, 1);
      if (q > 0 && pf != nullptr) return PumpCurveAt(pf, q);
    }
  }
  return PMax_Abs;
}

}  // namespace tarvik
