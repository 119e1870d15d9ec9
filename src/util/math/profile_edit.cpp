// Editing a profile: adding, inserting and trimming points, table arithmetic, closing and cutting current-voltage
// curves, thinning dense curves and fitting the ordinates to measured pairs. Unless said otherwise the caller
// recompiles afterwards.
#include <algorithm>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/math/statistics.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {
constexpr double kNull = 1e-9;
constexpr double kEqualX = 1e-8;
}  // namespace

void TProfile::AddPoint(double aX, double aY) {
  ++NPtsEff;
  if (NPtsEff > NPtsMax) ResizeSlots(std::max(NPtsMax, 0) + 10);
  P(NPtsEff).X = aX;
  P(NPtsEff).Y = aY;
}

int32_t TProfile::InsertPoint(double aX, double aY) {
  AddPoint(0, 0);
  int32_t p = NPtsMax;
  while (p > 0) {
    const double x = Pts[static_cast<size_t>(p - 1)].X;
    if (std::fabs(x) < kNull || x > aX)
      --p;
    else
      break;
  }
  for (int32_t s = NPtsMax - 1; s > p; --s) Pts[static_cast<size_t>(s)] = Pts[static_cast<size_t>(s - 1)];
  Pts[static_cast<size_t>(p)].X = aX;
  Pts[static_cast<size_t>(p)].Y = aY;
  return p;
}

void TProfile::ElimPointAligne(int32_t noP, double roundX, double roundY) {
  if (noP <= 1 || noP >= NPtsEff) return;
  double x[3], y[3];
  for (int k = 0; k < 3; ++k) {
    x[k] = RoundToMultiple(P(noP - 1 + k).X, roundX);
    y[k] = RoundToMultiple(P(noP - 1 + k).Y, roundY);
  }
  if (std::fabs(x[1] - x[0]) < kNull) {
    ElimPoint(noP);
  } else if (std::fabs(x[2] - x[1]) < kNull) {
    ElimPoint(noP + 1);
  } else {
    const double s1 = (y[1] - y[0]) / (x[1] - x[0]);
    const double s2 = (y[2] - y[1]) / (x[2] - x[1]);
    if (std::fabs(s1 - s2) < kNull) ElimPoint(noP);
  }
}

int32_t TProfile::ElimBegUntilX(double aX, int32_t aOptions) {
  int32_t r = 0;
  while (r < NPtsEff && P(r + 1).X < aX) ++r;
  if ((aOptions & 1) && r > 0) --r;
  if ((aOptions & 2) && r > 0 && r + 1 <= NPtsMax && P(r + 1).X - P(r).X > kNull) {
    TProfilePoint& p = P(r);
    const TProfilePoint& q = P(r + 1);
    p.Y = p.Y + (q.Y - p.Y) * (aX - p.X) / (q.X - p.X);
    p.X = aX;
    --r;
  }
  if (r > 0) {
    for (int32_t s = r; s < NPtsMax; ++s) Pts[static_cast<size_t>(s - r)] = Pts[static_cast<size_t>(s)];
    NPtsEff -= r;
    for (int32_t s = std::max(NPtsEff, 0); s < NPtsMax; ++s) RAZPoint(Pts[static_cast<size_t>(s)]);
  }
  return r;
}

int32_t TProfile::ElimEndFromX(double aX, int32_t aOptions) {
  if (NPtsMax < 1) return 0;
  int32_t l = NPtsMax - 1;
  while (l > 0 && Pts[static_cast<size_t>(l)].X > aX + kEqualX) --l;
  WriteLogMsg("lNoP = " + IntStr(l) + "aX - Pts[lNoP].X = " + ReStr(aX - Pts[static_cast<size_t>(l)].X, 0, 8),
              "TProfile", "ElimEndFromX", ltNorm);
  if ((aOptions & 1) && std::fabs(Pts[static_cast<size_t>(l)].X - aX) < kEqualX) --l;
  if ((aOptions & 2) && l >= 0 && l + 1 < NPtsMax) {
    const TProfilePoint& p = Pts[static_cast<size_t>(l)];
    TProfilePoint& q = Pts[static_cast<size_t>(l + 1)];
    if (q.X - p.X > kNull) {
      q.Y = p.Y + (q.Y - p.Y) * (aX - p.X) / (q.X - p.X);
      q.X = aX;
      ++l;
    }
  }
  NPtsEff = l + 1;
  for (int32_t s = l + 1; s < NPtsMax; ++s) RAZPoint(Pts[static_cast<size_t>(s)]);
  return l;
}

tErrorRec TProfile::MultTableC(double aMultX, double aMultY, int32_t aCompileOpt) {
  if (aCompileOpt == 0) aCompileOpt = LastCompile;
  for (int32_t i = 1; i <= NPtsEff; ++i) {
    P(i).X *= aMultX;
    P(i).Y *= aMultY;
  }
  return CompileE(aCompileOpt, {});
}

void TProfile::AddTableC(int32_t aNoPDeb, int32_t aNoPEnd, double aAddX, double aAddY, int32_t aCompileOpt) {
  if (aCompileOpt == 0) aCompileOpt = LastCompile;
  const int32_t last = std::min<int32_t>(aNoPEnd, NPtsMax - 1);
  for (int32_t s = std::max(aNoPDeb, 0); s <= last; ++s) {
    Pts[static_cast<size_t>(s)].X += aAddX;
    Pts[static_cast<size_t>(s)].Y += aAddY;
  }
  Compile(aCompileOpt);
}

void TProfile::AddTableC(double aAddX, double aAddY, int32_t aCompileOpt) {
  AddTableC(0, NPtsEff - 1, aAddX, aAddY, aCompileOpt);
}

void TProfile::SetProduit(int32_t aCompileOpt) {
  MultiplyYByX();
  Compile(aCompileOpt < 0 ? std::max(LastCompile, 0) : aCompileOpt);
}

void TProfile::MultiplyYByX() {
  for (int32_t s = 0; s < NPtsMax; ++s) Pts[static_cast<size_t>(s)].Y *= Pts[static_cast<size_t>(s)].X;
}

void TProfile::CancelProduit(int32_t aCompileOpt) {
  for (int32_t s = 0; s < NPtsMax; ++s) {
    TProfilePoint& p = Pts[static_cast<size_t>(s)];
    if (std::fabs(p.X) > kNull) p.Y /= p.X;
  }
  Compile(aCompileOpt < 0 ? std::max(LastCompile, 0) : aCompileOpt);
}

int32_t TProfile::ForceLastYNull() {
  int32_t n = NPtsEff;
  int32_t count = 0;
  while (n > 2 && P(n - 1).Y < -kNull) {
    RAZPoint(P(n));
    --n;
    ++count;
  }
  NPtsEff = n;
  if (n <= 1) return count;
  TProfilePoint& last = P(n);
  const TProfilePoint& prev = P(n - 1);
  const double s = (last.Y - prev.Y) / (prev.X - last.X);
  if (last.Y < -kNull && prev.Y > kNull) {
    last.Y = 0;
    if (std::fabs(s) > kNull) {
      last.X = prev.X + prev.Y / s;
      last.C = s;
    }
    return count;
  }
  if (last.Y > kNull && prev.Y > kNull && s > kNull) {
    AddPoint(last.X + last.Y / s, 0);
    P(NPtsEff).C = s;
    return -1;
  }
  return count;
}

int32_t TProfile::LimitsToLowY(double aYMin) {
  const int32_t n = NPtsEff;
  if (n < 3) return 4;
  const double c = InterpoleInv(aYMin, 1e-4);
  int32_t result = 2;
  int32_t d = 0;
  if (IsMonotonous(-1) == 0) {
    // Decreasing curve: cut after the last point above the limit and close it at the crossing.
    for (int32_t s = 0; s < NPtsEff; ++s)
      if (Pts[static_cast<size_t>(s)].Y < aYMin - kNull) {
        d = s;
        break;
      }
    if (d > 0) {
      for (int32_t p = NPtsEff; p > d; --p) ElimPoint(p);
      // The point above the limit is kept and the crossing follows it (or replaces it when they coincide): moved
      // onto the crossing, that point would bend the curve between its neighbour and the limit (a current-voltage
      // curve through (1, 8), (2, 4) cut at 0 near 2.67 would read 3.2 instead of 4 at 2).
      if (c - Pts[static_cast<size_t>(d - 1)].X > kEqualX) {
        AddPoint(c, aYMin);
      } else {
        Pts[static_cast<size_t>(d - 1)].X = c;
        Pts[static_cast<size_t>(d - 1)].Y = aYMin;
      }
      result = 1;
    }
  } else if (IsMonotonous(1) == 0) {
    // Increasing curve: drop the points below the limit at the start; the crossing becomes the first point. A
    // flat curve (monotonous both ways) is treated as decreasing only: cut again here it would shrink to one point
    // at an abscissa a flat curve cannot give (it crosses no limit), and be left unusable.
    for (int32_t s = 0; s < NPtsEff; ++s)
      if (Pts[static_cast<size_t>(s)].Y < aYMin - kNull) d = s;
    if (d > 0) {
      for (int32_t p = d; p >= 1; --p) ElimPoint(p);
      Pts[0].X = c;
      Pts[0].Y = aYMin;
      result = 1;
    }
  }
  WriteLogMsg("lNoPMin = " + IntStr(d) + "\r\nlXMin = " + ReStr(c, 0, 3) + "\r\n" + DisplayStr(0, 1, 3, 1, 1, 0, 0),
              "TProfile", "LimitsToLowY", ltNorm);
  // Compiled again, sorted, with the options it had: a caller interpolates at once on the cut curve. The sort bit
  // is set rather than added, since adding it to options that hold it would carry into the next option.
  (void)CompileE(LastCompile | kPrfOptSort, {});
  return result;
}

double TProfile::DevPoint(int32_t aNoP) const {
  if (aNoP < 2 || aNoP >= NPtsMax) return 0;
  const TProfilePoint& p = P(aNoP - 1);
  const TProfilePoint& q = P(aNoP);
  const TProfilePoint& r = P(aNoP + 1);
  return ((q.X - p.X) * (q.Y + p.Y) + (r.X - q.X) * (r.Y + q.Y) + (p.X - r.X) * (p.Y + r.Y)) / 2;
}

int32_t TProfile::ReduceNptsEff(int32_t aNoPDeb, int32_t aNPtsEff, const std::string& /*aCaller*/) {
  if (NPtsEff <= aNPtsEff) return 0;
  if (NPtsMax >= 3 && std::fabs(P(3).X) < 0.01) aNoPDeb = std::max(aNoPDeb, 4);
  aNoPDeb = std::max(aNoPDeb, 0);
  int32_t count = 0;
  while (NPtsEff > std::max(aNPtsEff, 0)) {
    double best = 10000;
    int32_t jBest = -1;
    for (int32_t j = aNoPDeb; j <= NPtsEff - 1; ++j) {
      const double dv = std::fabs(DevPoint(j + 1));
      if (dv < best && std::fabs(Pts[static_cast<size_t>(j)].Y) > kNull) {
        best = dv;
        jBest = j;
      }
    }
    ElimPoint(jBest >= 0 ? jBest + 1 : 1);
    ++count;
  }
  ResizeSlots(NPtsEff);
  return count;
}

int32_t TProfile::NoPointInf(double aXV) const {
  int32_t r = 0;
  while (r < NPtsEff && P(r + 1).X < aXV) ++r;
  return r;
}

double TProfile::Ajuste(const std::vector<double>& x, const std::vector<double>& y, int32_t nVal, int32_t nIter,
                        double epsi) {
  nVal = std::min<int32_t>(nVal, static_cast<int32_t>(std::min(x.size(), y.size())));
  if (nVal <= 0 || NPtsEff < 1) return 0;
  double best = 100000;
  double spread = 0;
  int32_t iter = 0;
  std::vector<double> s, w;
  while (true) {
    s.assign(static_cast<size_t>(NPtsEff) + 2, 0.0);
    w.assign(static_cast<size_t>(NPtsEff) + 2, 0.0);
    double sum = 0;
    for (int32_t k = 0; k < nVal; ++k) {
      const double xk = x[static_cast<size_t>(k)];
      const int32_t m = NoPointInf(xk);
      double e;
      if (m == 0)
        e = 1;
      else if (m == NPtsEff)
        e = 0;
      else if (P(m + 1).X - P(m).X < kNull)
        e = 0;
      else
        e = (xk - P(m).X) / (P(m + 1).X - P(m).X);
      const double r = y[static_cast<size_t>(k)] - Interpole(xk, 1);
      if (m >= 1) {
        s[static_cast<size_t>(m)] += (1 - e) * r;
        w[static_cast<size_t>(m)] += 1 - e;
      }
      if (m < NPtsEff) {
        s[static_cast<size_t>(m) + 1] += e * r;
        w[static_cast<size_t>(m) + 1] += e;
      }
      sum += r * r;
    }
    // Averaging channel 1 of the thread receives the corrections, weighted; their spread is the result.
    MoyenneInit(1);
    for (int32_t i = 1; i <= NPtsEff; ++i) {
      const double wi = w[static_cast<size_t>(i)];
      if (wi > 0) {
        const double corr = s[static_cast<size_t>(i)] / wi;
        P(i).Y += 0.8 * corr;
        MoyenneAcc(1, corr, wi);
      }
    }
    double mean = 0;
    int32_t count = 0;
    MoyenneRes(1, mean, spread, count);
    Compile(kPrfOptKeepNPtsEff);
    const double g = std::sqrt(sum) / nVal;
    ++iter;
    if (epsi > g || g > best || iter >= nIter) break;
    best = g;
  }
  return spread;
}

}  // namespace tarvik
