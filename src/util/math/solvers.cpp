/*
 * Finds where a real function takes a given value, and where it is smallest. The inverse searches
 * look for a zero of f(x) - y by secant steps or halving, from a start point or between two
 * limits; the minimum search samples an interval, refines the lowest sample with a parabola and
 * narrows around it. The two-variable search alternates that minimum search along X and along Y.
 * Error bits, the error record, iteration counts and the two-variable function live in the
 * thread's global variables, so a later search on the same thread can overwrite them. A search
 * that fails still returns a number, so callers have to check those indicators.
 */
#include "util/math/solvers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr const char* kCRLF = "\r\n";
// Marks "nothing found yet". FInverseGauss tests for it by equality, so it must be assigned
// unchanged.
constexpr double kHuge = 1.79e308;

// The shift binds tighter than the mask, so this reads the given bit of MathErrMessage, which
// decides whether a problem is also shown or logged in full.
bool MsgBit(int bit) { return (ThreadGlobalVars().MathErrMessage >> bit & 1u) != 0; }
// Bits are only added here. The inverse searches do not clear theirs at the start, so a set bit
// may stem from an earlier call.
void SetIndBit(int bit) { ThreadGlobalVars().MathErrInd |= uint32_t{1} << bit; }

std::string R(double x, int decimals, int width = 0) {
  return ReStr(x, static_cast<uint8_t>(width), static_cast<uint8_t>(std::clamp(decimals, 0, 20)));
}

// The one-variable functions of FXYMinimize: the thread's two-variable function along X at YGlob, and along Y
// at XGlob.
double FctXAtYGlob(double x) {
  TGlobalVars& g = ThreadGlobalVars();
  return g.FctXYGlob(x, g.YGlob);
}
double FctYAtXGlob(double y) {
  TGlobalVars& g = ThreadGlobalVars();
  return g.FctXYGlob(g.XGlob, y);
}

template <bool kMax>
double ExtremeParabolic(std::span<const double> values, double x0, double dx, int32_t n, double& xExt) {
  // The count is held to n, to 1000 and to the values really present, so a too large n cannot read
  // past the span.
  const int32_t count = static_cast<int32_t>(std::min<int64_t>({n, 1000, static_cast<int64_t>(values.size())}));
  xExt = x0;
  if (count <= 0) return 0.0;
  auto v = [&](int32_t i) { return values[static_cast<size_t>(i - 1)]; };
  int32_t k = 0;
  double best = kMax ? -100000.0 : 100000.0;
  for (int32_t i = 1; i <= count; ++i) {
    // The strict comparison keeps the first of several equal extremes.
    if (kMax ? v(i) > best : v(i) < best) {
      best = v(i);
      k = i;
    }
  }
  // When no sample beats the starting value k is still 0, and the first sample is taken so that
  // v(k) stays within the span.
  if (k == 0) k = 1;
  const double xBase = x0 + (k - 1) * dx;
  // The first and last samples lack a neighbour on one side, so no parabola can be laid through
  // them and the sample itself is the answer.
  xExt = xBase;
  // A zero step has no parabola: the sampled value stands.
  if (k == 1 || k == count || dx == 0.0) return v(k);
  const double e = v(k - 1), f = v(k), g = v(k + 1);
  // The parabola a2*l*l + a1*l + f is centred on the best sample. For a minimum with values 4, 1,
  // 2 and a step of 1, a2 = 2 and a1 = -1, so l = 0.25 and the value is 0.875. As the middle
  // sample is the extreme, l stays within half a step. Three equal values give a2 = 0, and the
  // sample is kept.
  const double a2 = (e - 2.0 * f + g) / (2.0 * dx * dx);
  const double a1 = (g - e) / (2.0 * dx);
  const double l = a2 == 0.0 ? 0.0 : -a1 / (2.0 * a2);
  xExt = xBase + l;
  return a2 * l * l + a1 * l + f;
}

void SetContext(tErrorRec& rec, const char* solver, std::string_view caller) {
  rec.EContext = solver;
  if (!caller.empty()) rec.EContext += " called from " + std::string(caller);
}

}  // namespace

int32_t NIterAff() { return ThreadGlobalVars().NIterAff; }

// Secant search from x0 with a first step dx and no limits on where it may go. tol applies to the
// step in x, not to the residue, and the result is the x reached by the smallest step. For f(x) =
// 2x, y = 6, x0 = 0 and dx = 1, the residues -6 and -4 lead to x = 3, and the next step is 0.
// Failure sets bit 1.
double FInverseGauss(double y, double x0, double dx, double tol, int32_t nMax, TRealFctRef f) {
  auto F = [&](double x) { return f(x) - y; };
  double g = 1.0;
  int32_t i = 0, j = 0;
  double bestStep = kHuge, result = 0.0;
  // No step has been taken yet: the search cannot end on the tolerance before its first step (a function that
  // answers NaN at the start takes none).
  double e = kHuge;
  double xa = 0.0, fa = 0.0;
  double xb = x0, fb = F(x0);
  double x = x0 + dx;
  // Each round moves i (a step) or j (a flat stretch) on; a function that answers NaN moves neither. The rounds
  // themselves are counted too, so that no function can keep the search going: at most 2 nMax evaluations.
  int32_t rounds = 0;
  do {
    if (++rounds > 2 * nMax) {
      i = std::max(i, nMax);
      break;
    }
    const double xa2 = xa, fa2 = fa;
    xa = xb;
    fa = fb;
    xb = x;
    fb = F(x);
    // The new point has nearly the same value as the one before and gives no slope. It is dropped,
    // the former pair comes back, and the halved damping factor makes the next step from that pair
    // shorter, landing somewhere else.
    if (std::fabs(fa - fb) < 1e-9) {
      xb = xa;
      fb = fa;
      xa = xa2;
      fa = fa2;
      g /= 2.0;
      ++j;
    }
    // A step needs two finite values: against an infinite one the secant is flat and the step 0, which would
    // read as convergence.
    if (std::isfinite(fa) && std::isfinite(fb) && std::fabs(fa - fb) > 1e-9) {
      x = xb - g * fb * (xa - xb) / (fa - fb);
      e = std::fabs(x - xb);
      // Keeps the point nearer to the new x in xb, so that e measures the shorter distance and the
      // next round pairs x with that point.
      if (e > std::fabs(x - xa)) {
        XchgReal(xa, xb);
        XchgReal(fa, fb);
        e = std::fabs(x - xb);
      }
      if (bestStep >= e) {
        bestStep = e;
        result = x;
      }
      ++i;
    }
  } while (!(tol > e || i >= nMax || j >= nMax));
  // Ending without a single step means that the function gave nothing to work with: a failure, never a result.
  if (bestStep == kHuge) i = std::max(i, nMax);
  // i counts the steps and j the flat stretches; either one reaching nMax is a failure. The flat
  // case is tested first when the text is chosen.
  if (i >= nMax || j >= nMax) {
    SetIndBit(1);
    std::string text;
    if (j >= nMax)
      text = "Constant portion of fonction  FX1 =" + R(fa, 5) + kCRLF + "for  X1 = " + R(xa, 6) + " and  X2 = " +
             R(xb, 6);
    else
      text = "Inverse function for  Y =" + R(y, 3) + ": " + IntStr(i, 3) + "  itérations without convergence !" +
             kCRLF + "Result X = " + R(result, 3) + ", residue = " + R(bestStep, 5);
    WriteLogMsg(text, "Util.MathD", "FInverseGauss", ltErr);
    if (MsgBit(1)) ReportError(text, "Error in FInverseGauss", "FInverseGauss");
  }
  return result;
}

// Needs limits whose residues differ in sign, or nearly vanish at one end. If both lie clearly on
// the same side, the limit with the smaller residue is returned with efMAT_NoZerosInLimits. The
// tolerance applies to the residue here, not to x. The error record is cleared on entry, so it
// speaks of this call only.
double FInverseSecante(double y, double xLow, double xUp, double tol, int32_t nMax, TRealFctRef f,
                       std::string_view caller) {
  TGlobalVars& gv = ThreadGlobalVars();
  tErrorRec& rec = gv.MathErrorRec;
  rec.Clear();
  auto F = [&](double x) { return f(x) - y; };
  double bestX = 0.0;
  gv.NIterAff = 0;
  double xLo = xLow, xHi = xUp;
  double fLo = F(xLo), fHi = F(xHi);
  bool noZero = false;
  int32_t nIter = 0;
  if (fLo * fHi > 1e-9) {
    bestX = std::fabs(fLo) < std::fabs(fHi) ? xLow : xUp;
    noZero = true;
  } else {
    double fxMin = 100000.0;
    do {
      ++nIter;
      gv.NIterAff = nIter;
      if (fLo * fHi < -1e-9) {
        double d;
        // Odd rounds halve the interval and even rounds use the straight line through both ends.
        // The line alone can leave one end fixed and creep; halving guarantees progress. For x
        // squared = 2 between 0 and 2, round 1 tries 1 and round 2 tries 1.333.
        if (nIter % 2 == 1 || std::fabs(fHi - fLo) <= 1e-9)
          d = (xHi - xLo) / 2.0;
        else
          d = -(xHi - xLo) * fLo / (fHi - fLo);
        const double xNew = xLo + d;
        const double fNew = F(xNew);
        // The point with the smallest residue is remembered, since a later round may land further
        // from the zero.
        if (std::fabs(fNew) < std::fabs(fxMin)) {
          bestX = xNew;
          fxMin = fNew;
        }
        // The new point replaces the end whose residue has the same sign, so the zero stays
        // enclosed.
        if (fLo * fNew < 0.0) {
          xHi = xNew;
          fHi = fNew;
        } else if (fHi * fNew < 0.0) {
          xLo = xNew;
          fLo = fNew;
        } else if (std::fabs(fNew) < 1e-8) {
          // The new residue is zero, so neither product is negative: both ends close on the
          // solution.
          xLo = xHi = xNew;
        } else {
          // Only a value that is not a number gets here.
          ShowWarning("Cas marginal à analyser (?\?\?): NIter = " + IntStr(nIter) + kCRLF + "XUp-XLow =" +
                          R(xHi - xLo, 6) + kCRLF + "XLow, XUp, XNew=" + R(xLo, 6) + "    " + R(xHi, 6) + "    " +
                          R(xNew, 6) + kCRLF + "FXLow, FXUp, FXNew=" + R(fLo, 6) + "    " + R(fHi, 6) + "    " +
                          R(fNew, 6),
                      "FInverseSecante");
          nIter = nMax;
          gv.NIterAff = nMax;
        }
      } else if (std::fabs(fHi) > std::fabs(fLo)) {
        bestX = xLo;
        xHi = xLo;
        fHi = fLo;
      } else {
        bestX = xHi;
        xLo = xHi;
        fLo = fHi;
      }
    } while (!(nIter >= nMax || std::fabs(fxMin) < tol));
  }

  int32_t nIterReport = nIter;
  if (noZero) {
    SetIndBit(3);
    rec.SetError(efMAT_NoZerosInLimits);
    // No round was run in this case, and the report shows 1 instead of 0.
    nIterReport = 1;
  } else if (nIter >= nMax) {
    SetIndBit(4);
    rec.SetError(efMAT_MaxIterWithoutConv, {}, R(y, 4), IntStr(nIter, 3));
  } else if (std::fabs(fLo - fHi) < tol && std::fabs(xHi - xLo) > tol * 100000.0) {
    SetIndBit(5);
    rec.SetError(ewMAT_ConstantPortion, {}, R(xLo, 5), R(xHi, 5));
  }
  if (rec.HasErrorOrWarning()) {
    SetContext(rec, "FInverseSecante", caller);
    WriteLogMsg(rec.DisplayStr(0), "FInverseSecante", "", ltDev);
    // Building the advice calls f three more times, at both limits and at the best x, which
    // matters when f is slow or keeps a state.
    rec.EAdvice = "Input Range X = " + R(xLow, SignifDecimals(xLow, 3, 3)) + " to " +
                  R(xUp, SignifDecimals(xUp, 3, 3)) + kCRLF + "Input Range Y = " + R(f(xLow), 4) + " to " +
                  R(f(xUp), 4) + kCRLF + "Searched Y value = " + R(y, 4) + kCRLF + "NIter = " + IntStr(nIterReport) +
                  kCRLF + "Best result value X = " + R(bestX, 3) + kCRLF + "Best function residue DY = " +
                  R(F(bestX), 6);
    if (MsgBit(4))
      WriteLogMsg(rec.EMessage + kCRLF + rec.EAdvice + kCRLF + rec.EContext, "Util.MathD", "FInverseSecante", ltDev);
  }
  return bestX;
}

// Like FInverseSecante, but limits with residues of the same sign are first scanned in equal steps
// for a change of sign. The first change met from xLow on is used, so with several zeros the one
// nearest xLow is normally approached. nMax bounds the scan and the search separately.
double FInverseSecanteB(double y, double xLow, double xUp, double tol, int32_t nMax, TRealFctRef f,
                        std::string_view caller) {
  TGlobalVars& gv = ThreadGlobalVars();
  tErrorRec& rec = gv.MathErrorRec;
  rec.Clear();
  // The scan divides the range into nMax - 1 steps.
  nMax = std::max<int32_t>(nMax, 2);
  auto F = [&](double x) { return f(x) - y; };
  double xA = xLow, xB = xUp;
  double fA = F(xA), fB = F(xB);
  double bestX = std::fabs(fA) < std::fabs(fB) ? xLow : xUp;
  double fBest = F(bestX);
  bool noZero = false;
  if (fA * fB > 1e-9) {
    // A range from 0 to 10 with nMax = 11 is scanned in steps of 1.
    const double dx = (xUp - xLow) / (nMax - 1);
    bool found = false;
    for (int32_t nIter = 1; nIter <= nMax; ++nIter) {
      gv.NIterAff = nIter;
      xB = xA + dx;
      fB = F(xB);
      if (std::fabs(fB) < std::fabs(fBest)) {
        bestX = xB;
        fBest = fB;
      }
      if (fB * fA < -1e-9) {
        // The limits shrink to the step that holds the change of sign. The search below is held
        // inside them, and the error text quotes them instead of the caller's range.
        xLow = xA;
        xUp = xB;
        found = true;
        break;
      }
      xA = xB;
      fA = fB;
    }
    if (!found) {
      // A special value in NIterAff tells the caller that no change of sign was found, as opposed
      // to a number of rounds.
      gv.NIterAff = kNIterNoZero;
      noZero = true;
    }
  }
  int32_t nIter = 0;
  if (!noZero) {
    do {
      ++nIter;
      gv.NIterAff = nIter;
      // s is the distance from xA to where the line through both points meets zero: xA = 0 and xB
      // = 2 with residues -2 and 2 give s = 1. Nearly equal residues would divide by almost zero,
      // so half the interval is taken instead.
      double s = std::fabs(fB - fA) < 1e-9 ? (xB - xA) / 2.0 : (xB - xA) * fA / (fA - fB);
      if (xA + s > xUp) s = xUp - xA;
      if (xA + s < xLow) s = xLow - xA;
      // Each case keeps xA below xB and costs one evaluation, replacing the point further from the
      // estimate. With xA = 0 and xB = 4, s = 1 moves xB to 1, s = 3 moves xA to 3, and s = 5
      // gives the pair 4 and 5 if the limits allow it. A negative s shifts the pair to the left.
      if (s < 0.0) {
        xB = xA;
        fB = fA;
        xA = xA + s;
        fA = F(xA);
      } else if (s < (xB - xA) / 2.0) {
        xB = xA + s;
        fB = F(xB);
      } else if (s <= xB - xA) {
        xA = xA + s;
        fA = F(xA);
      } else {
        const double oldXA = xA;
        xA = xB;
        fA = fB;
        xB = oldXA + s;
        fB = F(xB);
      }
      if (std::fabs(fA) < std::fabs(fBest)) {
        bestX = xA;
        fBest = fA;
      }
      if (std::fabs(fB) < std::fabs(fBest)) {
        bestX = xB;
        fBest = fB;
      }
    } while (!(nIter >= nMax || std::fabs(fBest) < tol));
  }

  int32_t nIterReport = nIter;
  if (noZero) {
    SetIndBit(3);
    rec.SetError(efMAT_NoZerosInLimits);
    nIterReport = 1;
  } else if (nIter >= nMax) {
    SetIndBit(4);
    rec.SetError(efMAT_MaxIterWithoutConv, {}, R(y, 3), IntStr(nIter, 3));
  } else if (std::fabs(fA - fB) < tol && std::fabs(xB - xA) > tol * 1000.0) {
    SetIndBit(5);
    rec.SetError(ewMAT_ConstantPortion, {}, R(xA, 4), R(xB, 4));
  }
  if (rec.HasErrorOrWarning()) {
    SetContext(rec, "FInverseSecanteB", caller);
    const double fLow = F(xLow), fUp = F(xUp);
    const int dY = SignifDecimals(y, 3, 8);
    const int dX = std::max(SignifDecimals(xLow, 3, 8), SignifDecimals(xUp, 3, 8));
    const int dF = std::max(SignifDecimals(fLow, 3, 8), SignifDecimals(fUp, 3, 8));
    std::string advice = "Searched value = " + R(y, dY) + kCRLF + "NIter = " + IntStr(nIterReport) + kCRLF +
                         "Best result value X = " + R(bestX, 3) + kCRLF + "Best residue value DY = " + R(fBest, 4) +
                         kCRLF + "XBeg =" + R(xLow, dX, 7) + ", DYBeg =" + R(fLow, dF, 7) + kCRLF + "XEnd =" +
                         R(xUp, dX, 7) + ", DYEnd =" + R(fUp, dF, 7) + kCRLF + "Intermediate values :";
    // Samples the range at one to four fifths, so 0 to 10 gives 2, 4, 6 and 8. With the two limits
    // this makes six further calls of f, only when there is something to report.
    for (int k = 2; k <= 5; ++k) {
      const double x = xLow + (k - 1) * (xUp - xLow) / 5.0;
      advice += kCRLF + std::string("X") + std::to_string(k) + " =" + R(x, dX) + ", F(X" + std::to_string(k) +
                ")=" + R(F(x), dF);
    }
    rec.EAdvice = advice;
    if (MsgBit(4))
      WriteLogMsg(rec.EMessage + kCRLF + rec.EAdvice + kCRLF + rec.EContext, "Util.MathD", "FInverseSecanteB",
                  ltDev);
  }
  return bestX;
}

// Returns the abscissa of the minimum, not its value. Each round takes eight samples and keeps
// only the neighbourhood of the lowest one, so the function should have a single dip between x1
// and x2.
double FMinimize(double x1, double x2, double tol, TRealFctRef f) {
  TGlobalVars& g = ThreadGlobalVars();
  // Only bit 6 is cleared, so that it describes this call while the bits of the other searches
  // stay.
  g.MathErrInd &= ~(uint32_t{1} << 6);
  // A starting value 1000 below x1 keeps the first round from passing as converged, as there is no
  // earlier estimate to compare with.
  double xMin = x1 - 1000.0;
  if (std::fabs(x1 - x2) <= 1e-7) return x1;
  // Limits in the wrong order would sample nothing sensible: take the interval they describe.
  if (x2 < x1) std::swap(x1, x2);
  double a = x1, b = x2;
  int32_t round = 0;
  std::array<double, 8> xs{}, vs{};
  double previous;
  do {
    ++round;
    previous = xMin;
    // Eight samples make seven steps. From 0 to 7 with the lowest sample at 3, the next interval
    // is 2 to 4, two sevenths of the former width.
    const double dx = (b - a) / 7.0;
    for (int k = 0; k < 8; ++k) {
      xs[static_cast<size_t>(k)] = a + k * dx;
      vs[static_cast<size_t>(k)] = f(xs[static_cast<size_t>(k)]);
    }
    MinParabolic(vs, a, dx, 8, xMin);
    int m = 0;  // 0-based index of the first smallest sample
    double best = kHuge;
    for (int k = 0; k < 8; ++k) {
      if (vs[static_cast<size_t>(k)] < best) {
        best = vs[static_cast<size_t>(k)];
        m = k;
      }
    }
    // At either edge the index is held inside the array, and the new interval is one step wide
    // instead of two.
    a = xs[static_cast<size_t>(std::max(m - 1, 0))];
    b = xs[static_cast<size_t>(std::min(m + 1, 7))];
  } while (!(std::fabs(previous - xMin) < tol) && round < 10);
  // After ten rounds the search stops with the latest estimate. Bit 6 tells the caller, and a
  // warning is shown only if the same bit of MathErrMessage asks for it.
  if (round >= 10) {
    g.MathErrInd |= uint32_t{1} << 6;
    if ((g.MathErrMessage >> 6 & 1u) != 0)
      ShowWarning("Minimum research: More than " + IntStr(10) + " iterations!", "FMinimize Error");
  }
  return xMin;
}

// Starts at the centre of the rectangle and minimises along X with Y fixed, then along Y with X
// fixed, for at most 20 rounds. The function and the fixed coordinates pass through the thread's
// variables, so fct must not itself start another FXYMinimize on this thread.
void FXYMinimize(double x1, double x2, double tolX, double y1, double y2, double tolY, double& xOpt, double& yOpt,
                 double& fMin, const TFctObjet2Var& fct) {
  TGlobalVars& g = ThreadGlobalVars();
  g.XGlob = (x1 + x2) / 2.0;
  g.YGlob = (y1 + y2) / 2.0;
  g.FctXYGlob = fct;
  // All three outputs hold one million until a smaller value is found; they keep it when fct is
  // empty.
  xOpt = yOpt = fMin = 1000000.0;
  if (!fct) return;
  double prevX = x1 - 1000000.0, prevY = y1 - 1000000.0;
  for (int32_t round = 1; round <= 20; ++round) {
    WriteLogMsg("NIter=" + IntStr(round) + ", Calcul avec GlobalVars.YGlob = " + R(g.YGlob, 5), "Util.MathD",
                "FXYMinimize", ltNorm);
    const double x = FMinimize(x1, x2, tolX, FctXAtYGlob);
    // Must be set before the search along Y, which reads XGlob at each evaluation. YGlob is
    // likewise updated for the next round's search along X.
    ThreadGlobalVars().XGlob = x;
    WriteLogMsg("NIter=" + IntStr(round) + ", Calcul avec GlobalVars.XGlob = " + R(g.XGlob, 5), "Util.MathD",
                "FXYMinimize", ltNorm);
    const double yv = FMinimize(y1, y2, tolY, FctYAtXGlob);
    ThreadGlobalVars().YGlob = yv;
    // FMinimize gives back only abscissas, so the value at the new pair is evaluated here.
    const double v = fct(x, yv);
    if (v < fMin) {
      xOpt = x;
      yOpt = yv;
      fMin = v;
    }
    // Both coordinates must have settled in the same round, since a move in one can shift the
    // minimum along the other.
    if (std::fabs(prevX - x) < tolX && std::fabs(prevY - yv) < tolY) break;
    prevX = x;
    prevY = yv;
  }
}

// Returns the extreme value and puts its abscissa in xMax; without any samples these are 0 and x0.
double MaxParabolic(std::span<const double> values, double x0, double dx, int32_t n, double& xMax) {
  return ExtremeParabolic<true>(values, x0, dx, n, xMax);
}

double MinParabolic(std::span<const double> values, double x0, double dx, int32_t n, double& xMin) {
  return ExtremeParabolic<false>(values, x0, dx, n, xMin);
}

}  // namespace tarvik
