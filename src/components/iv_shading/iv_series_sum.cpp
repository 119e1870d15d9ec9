// The series sum of current-voltage curves: at each current the voltages add. The sum is rebuilt by stepping down
// in current from a start that depends on which curves carry a bypass-diode segment, with a step that shrinks
// where the summed curve turns flat (so that it stays sampled densely enough in voltage), then thinned to a fixed
// point count so that later sums work on short curves.
#include <algorithm>
#include <cmath>

#include "components/iv_shading/pv_module_shd.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kSerieNull = 1e-9;
const std::string kSerieCaller = "AddSerie";
// Compile options of a finished sum: doubled X removed, null points removed, closed at zero current with a slope,
// currents decreasing; bit 17 checks the diode segment. The points are put in voltage order here (SerieSortByX)
// rather than by the compiler's sort, whose buffer would be allocated at every sum.
constexpr int32_t kSerieCompileOpt = 1 | 8 | (1 << 18) | (1 << 19) | (1 << 20);
constexpr int32_t kSerieEmptyCompileOpt = 1 | 8 | (1 << 18) | (1 << 19) | (1 << 20);
// The descending search for the zero crossing steps by a sixtieth of the start current; past three times that
// range the curves give no crossing and the search stops.
constexpr int kSerieMaxDescent = 180;
// Steps of false position when a point is placed a given voltage further on: it stops within a twentieth of that
// step (a point so near the voltage sought is as good a point of the curve).
constexpr int kSerieTargetSteps = 8;
constexpr double kSerieTargetShare = 0.05;

void SerieAppend(TProfile& p, double v, double i) {
  p.AddPoint(v, i);
}

// Stable insertion sort of the points in use by voltage: the sum is built nearly in order, so this is one pass.
void SerieSortByX(TProfile& p) {
  for (int32_t k = 2; k <= p.NPtsEff; ++k) {
    const TProfilePoint q = p.P(k);
    int32_t j = k - 1;
    while (j >= 1 && p.P(j).X > q.X) {
      p.P(j + 1) = p.P(j);
      --j;
    }
    p.P(j + 1) = q;
  }
}
// The two curves of a series sum, read at a current many times while the sum is rebuilt: their Y order, taken once,
// lets each voltage be found by bisection instead of a walk over every point (the sum would be quadratic in the
// points). Neither curve changes until the sum is done.
struct TSerieCurves {
  TProfile& Add;
  TProfile& Sum;
  int32_t AddOrder = Add.YOrderExact();
  int32_t SumOrder = Sum.YOrderExact();

  double VAdd(double aI, double aEpsi) { return Add.InterpoleInvOrdered(aI, aEpsi, AddOrder); }
  double VSum(double aI, double aEpsi) { return Sum.InterpoleInvOrdered(aI, aEpsi, SumOrder); }
  // V(I) of the series: aN × the added element's voltage plus the sum's own.
  double V(int32_t aN, double aI, double aEpsi) { return aN * VAdd(aI, aEpsi) + VSum(aI, aEpsi); }
};
}  // namespace

tErrorRec TPVModuleShd::AddSerie(TProfile* aProfilAdd, TProfile* aProfilSum, int32_t aNSubMod, int32_t aNPas,
                                 int32_t aOptions) {
  return AddSerie(aProfilAdd, aProfilSum, TPowerPlateau{}, aNSubMod, aNPas, aOptions);
}

tErrorRec TPVModuleShd::AddSerie(TProfile* aProfilAdd, TProfile* aProfilSum, const TPowerPlateau& aPlateau,
                                 int32_t aNSubMod, int32_t aNPas, int32_t aOptions) {
  tErrorRec res;
  if (aProfilAdd == nullptr || aProfilSum == nullptr) return res;
  TProfile& add = *aProfilAdd;
  TProfile& sum = *aProfilSum;
  if (!add.IsValid(255)) {
    res.SetError(ewPAN_AddSerie_NullProfile);
    WriteLogMsg(res.EMessage, "TPVModuleShd", "AddSerie", ltDev);
    return res;
  }
  if (aNPas <= 0) aNPas = Npoints;
  // The step, the three diode points and the knee (read at point 5) need at least five points.
  aNPas = std::max<int32_t>(aNPas, 5);
  const int32_t n = aNSubMod;
  const bool lResWithDiode = (aOptions & 1) != 0 && (aOptions & 2) == 0;
  const double lIscSum = IscFromPrf(&sum);
  const double lIscAdd = IscFromPrf(&add);
  const double lRDiodeSum = ResDiodePrf(&sum);
  const double lRDiodeAdd = ResDiodePrf(&add);
  const bool lBothHaveDiode = lRDiodeAdd > kSerieNull && lRDiodeSum > kSerieNull;
  bool lResHasDiode = lBothHaveDiode;

  // No element added leaves the sum as it is, even an empty one: taking the element zero times would make a
  // curve that stands at 0 V at every current.
  if (n <= 0) return res;

  // An empty sum becomes n added elements (an unlit one too: its bypass diodes still carry the string's current).
  if (lIscSum < kSerieNull || sum.NPtsEff < 3) {
    const int32_t np = add.NPtsEff;
    sum.SetCapacity(np + 1);
    sum.Mode = add.Mode;
    for (int32_t k = 1; k <= np; ++k) sum.AddPoint(add.P(k).X * n, add.P(k).Y);
    sum.ForceLastYNull();
    res = sum.CompileE(kSerieEmptyCompileOpt);
    if (res.HasErrorOrWarning()) WriteLogMsg(res.EMessage, "TPVModuleShd", "AddSerie", ltDev);
    return res;
  }

  // An unlit element adds nothing to a lit sum.
  if (lIscAdd < kSerieNull) return res;

  TSerieCurves curves{add, sum};
  TProfile& r = fSerieRes;
  r.Mode = 1;
  r.SetCapacity(kAddSerieMaxPoints + 2);
  double lIMod = 0, lVModA = 0, lIModA = 0;
  int lInitCase = 0;
  auto isDiode = [](double rd) { return rd > kSerieNull; };
  auto isNoDiode = [](double rd) { return rd < kSerieNull; };
  if (lBothHaveDiode) {
    lInitCase = 1;
  } else if (isDiode(lRDiodeSum) && isNoDiode(lRDiodeAdd) && !lResWithDiode) {
    lInitCase = 2;
  } else if (isNoDiode(lRDiodeSum) && isNoDiode(lRDiodeAdd) && !lResWithDiode) {
    lInitCase = add.PointYMax(1) < sum.PointYMax(1) ? 3 : 4;
  } else if ((isDiode(lRDiodeSum) || lResWithDiode) && isNoDiode(lRDiodeAdd)) {
    if (lIscSum > lIscAdd && isDiode(lRDiodeSum))
      lInitCase = 5;
    else
      lInitCase = add.PointYMax(1) > sum.PointYMax(1) ? 6 : 7;
  }

  switch (lInitCase) {
    case 1: {
      // Both diodes conduct together: the thresholds and the resistances add in series.
      const TProfile& ref = lIscSum >= lIscAdd ? sum : add;
      r.AddPoint(ref.P(1).X, ref.P(1).Y);
      r.AddPoint(ref.P(2).X, ref.P(2).Y);
      r.AddPoint(0, IscFromPrf(&ref));
      const double i1 = r.P(1).Y, i2 = r.P(2).Y;
      r.P(2).X = sum.P(2).X + n * add.P(2).X;
      const double lDV = (lRDiodeSum + n * lRDiodeAdd) * (i1 - i2);
      r.P(1).X = r.P(2).X - lDV;
      lIMod = std::max(add.P(3).Y, r.P(3).Y);
      lVModA = 0;
      break;
    }
    case 2:
      lIMod = add.Interpole(0, 1);
      lVModA = curves.VSum(lIMod, 1e-4);
      r.AddPoint(lVModA, lIMod);
      lResHasDiode = false;
      break;
    case 3: lIMod = add.P(1).Y; break;
    case 4: lIMod = sum.P(1).Y; break;
    case 5:
    case 6:
    case 7: {
      const double i0 = lInitCase == 5 ? add.P(3).Y : lInitCase == 6 ? add.P(1).Y : sum.P(1).Y;
      // Descending search for the first current at which the summed voltage is positive.
      const double k = i0 / 60;
      double ia = i0;
      int steps = 0;
      while (curves.V(n, ia, 1e-4) <= 0 && steps < kSerieMaxDescent) {
        ia -= k;
        ++steps;
      }
      // Ascending search from the lower short-circuit current, then bisection, for the current at 0 V.
      const double k2 = ia / 60;
      double i1 = std::min(add.Interpole(0, 1), sum.Interpole(0, 1));
      double m = curves.V(n, i1, 1e-4);
      double i2 = i1;
      // Two elements with the same short-circuit current (a shaded cell that gets the full light) cross 0 V at
      // that very current: an ascending search from there would find no change of sign and run on into the
      // reverse region. A start at 0 V is the answer; a start below 0 V brackets the crossing with the
      // descending search's current.
      int halvings = 20;
      if (std::fabs(m) < 0.01) {
        i2 = i1;
        halvings = 0;
      } else if (m < 0 && curves.V(n, ia, 1e-4) > 0) {
        i2 = i1;
        i1 = ia;
      } else {
        for (int e = 0; e < 61; ++e) {
          i2 = i1 + k2;
          const double f = curves.V(n, i2, 1e-4);
          if (m * f < 0) break;
          m = f;
          i1 = i2;
        }
      }
      double im = (i1 + i2) / 2;
      if (halvings == 0) im = i1;
      for (int h = 0; h < halvings; ++h) {
        im = (i1 + i2) / 2;
        const double v = curves.V(n, im, 1e-4);
        if (v > 0)
          i1 = im;
        else
          i2 = im;
        if (std::fabs(v) < 0.01) break;
      }
      lIMod = im;
      const double iKnee = lIMod - VRevDiode / Rshunt;
      r.AddPoint(VRevDiode - RDiode * (3 * ISC - iKnee), 3 * ISC);
      r.AddPoint(VRevDiode, iKnee);
      r.AddPoint(0, lIMod);
      lResHasDiode = true;
      lVModA = 0;
      break;
    }
    default:
      lIMod = std::max(add.NPtsEff >= 2 ? add.P(2).Y : 0.0, sum.NPtsEff >= 2 ? sum.P(2).Y : 0.0);
      lVModA = 0;
      WriteLogMsg("Addserie input (IMod initialization): unforeseen case, to be analyzed\r\naProfilAdd = " +
                      add.DisplayStr(0, 1, 3, 1, 1) + "aProfilSum = " + sum.DisplayStr(0, 1, 3, 1, 1),
                  "TPVModuleShd", "AddSerie", ltWarn);
      break;
  }

  const double vocRes = curves.V(n, 0, 1e-5);
  const double lDVCMax = 2.4 * vocRes / aNPas;
  const double dI = lIMod / (aNPas - 1);
  // A point of a curve within eps of the current asked for gives its own voltage: eps is taken on the weaker
  // curve's current, or the points of a weakly lit element (a hundredth of the other's current) would be read
  // several points apart where its voltage climbs steeply towards its open circuit.
  const double eps = std::max(std::min({std::fabs(lIMod), lIscAdd, lIscSum}) * 1e-4, 1e-12);
  lIModA = lIMod;
  double lDIMult = 1;
  if (lInitCase == 3 || lInitCase == 4) {
    lIModA = lIMod + 0.9 * dI;
    lVModA = curves.V(n, lIModA, eps);
  }

  const bool plateau = aPlateau.Pmpp > kSerieNull;
  // The summed voltage at a current: the added elements' (on their power plateau where they hold one) and the sum's.
  auto voltageAt = [&](double aI) {
    double lVAdd = n * curves.VAdd(aI, eps);
    if (plateau && lVAdd > aPlateau.Vmin && lVAdd < aPlateau.VMax && std::fabs(aI) > kSerieNull) {
      // The sum may run in the hourly loop: the trace text is built only when the developer trace is switched on.
      if (r.NPtsEff == 3 && DebugTraceIsOn())
        WriteLogMsg("Plateau: NPtsEff =" + IntStr(r.NPtsEff) + ", Pmpp = " + ReStr(aPlateau.Pmpp, 0, 2) +
                        " W, Vmin = " + ReStr(aPlateau.Vmin, 0, 2) + " V, VMax = " + ReStr(aPlateau.VMax, 0, 2) +
                        " V, I = " + ReStr(aI, 0, 4) + " A",
                    "TPVModuleShd", "AddSerie", ltDev);
      const double p = n * aPlateau.Pmpp / aI;
      if (p < aPlateau.VMax) lVAdd = p;
    }
    return lVAdd + curves.VSum(aI, eps);
  };
  do {
    // The sum ends at zero current, on the sum of the open-circuit voltages: a step beyond would read the curves
    // extrapolated past their ends.
    lIMod = std::max(lIModA - dI * lDIMult, 0.0);
    double lVMod = voltageAt(lIMod);
    if (lVMod < lVModA) {
      // A step backwards in voltage: drop it and look a fifth of a step further down.
      lIModA = lIMod - dI / 5;
    } else if (r.NPtsEff >= 3 && lVMod - lVModA > lDVCMax && lDIMult > 0.12) {
      lDIMult /= 2;
      if (lDIMult > 0.12) {
        lIMod = lIModA;
      } else {
        // Still too wide after three halvings (the curve turns nearly upright, as a weakly lit element's does
        // towards its open circuit): a point of the curve about lDVCMax further on, found by false position
        // between the two currents (else the lower current's own point). A point on the chord would lie off the
        // curve, and the chords would run on past the open circuit.
        const double target = lVModA + lDVCMax;
        double iLow = lIMod, vLow = lVMod, iHigh = lIModA, vHigh = lVModA;
        for (int h = 0; h < kSerieTargetSteps && vLow - vHigh > kSerieNull; ++h) {
          const double im = iHigh + (iLow - iHigh) * (target - vHigh) / (vLow - vHigh);
          const double vm = voltageAt(im);
          if (vm > target) {
            iLow = im;
            vLow = vm;
          } else {
            iHigh = im;
            vHigh = vm;
          }
          if (std::fabs(vm - target) < kSerieTargetShare * lDVCMax && vm > lVModA) {
            iLow = im;
            vLow = vm;
            break;
          }
        }
        lIMod = iLow;
        lVMod = vLow;
        SerieAppend(r, lVMod, lIMod);
        lIModA = lIMod;
        lVModA = lVMod;
        lDIMult = 1;
      }
    } else if (r.NPtsEff >= 1 && NDiode == 0 && lVMod < -40) {
      // Without bypass diodes the deep reverse bias is not followed.
      lIModA = lIMod;
    } else {
      if (!(lResHasDiode && lVMod <= 0)) SerieAppend(r, lVMod, lIMod);
      lIModA = lIMod;
      lVModA = lVMod;
      lDIMult = 1;
    }
  } while (lIMod > kSerieNull && r.NPtsEff < kAddSerieMaxPoints);

  if (r.NPtsEff >= kAddSerieMaxPoints) {
    res.SetError(ewPAN_AddSerie_MaxPoints, {}, IntStr(kAddSerieMaxPoints));
    WriteLogMsg(res.EMessage, "TPVModuleShd", "AddSerie", ltDev);
    r.RAZTableC(0);
    return res;
  }
  if (lResHasDiode && r.NPtsEff >= 5) {
    const double di = r.P(3).Y - r.P(5).Y;
    if (di > kSerieNull) {
      const double rs = std::max((r.P(5).X - r.P(3).X) / di, 5.0);
      r.P(2).Y = r.P(3).Y - r.P(2).X / rs;
    }
  }
  SerieSortByX(r);
  r.ForceLastYNull();
  r.ReduceNptsEff(3, aNPas, kSerieCaller);
  int32_t opt = kSerieCompileOpt;
  if (lResHasDiode || lResWithDiode) opt |= 1 << 17;
  res = r.CompileE(opt, kSerieCaller);
  if (res.HasErrorOrWarning()) WriteLogMsg(res.EMessage, "TPVModuleShd", "AddSerie", ltDev);
  sum.CopyInst(&r);
  return res;
}

}  // namespace tarvik
