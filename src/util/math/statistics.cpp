/*
 * Gathers weighted values into running sums, turns the sums into averages, spreads and regression
 * lines, and draws normal or histogram-shaped random numbers. Sums grow point by point and are
 * divided only when a result is asked for. The averaging channels, the spare normal value, the
 * histogram total and the error bits sit in the calling thread's global record, so clearing,
 * accumulating and reading must happen on one thread. The random draws all rest on one uniform
 * generator per thread, seeded at first use. The two outlier-rejecting routines run a limited
 * number of rounds, each judging the points by the average or line of the round before.
 */
#include "util/math/statistics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"
#include "util/math/solvers.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr const char* kCRLF = "\r\n";

std::string R3(double x) { return ReStr(x, 0, 3); }

// The smaller of two values, the second one when the first is not a number.
double MinKeep(double a, double b) { return a < b ? a : b; }

// Mixes a counter into a seed. Each step is invertible modulo 2^64, so different counters always
// give different seeds, and neighbours such as 0 and 1 end up far apart.
uint64_t SplitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Shared by all threads, hence atomic. Relaxed order is enough because only the uniqueness of the
// number fetched matters; no other data is published with it.
std::atomic<uint64_t> gThreadSeedCounter{0};

// Seeded lets the first draw seed the engine lazily, so a thread that draws nothing takes no
// number from the counter.
struct TThreadRandom {
  std::mt19937_64 Engine;
  bool Seeded = false;
};
thread_local TThreadRandom tRandom;

// Channel numbers index the sum arrays directly, so this test has to come before any access.
bool ValidChannel(int32_t channel) { return channel >= 1 && channel <= 5; }

}  // namespace

// The number a thread gets depends on which thread draws first, so a repeatable sequence needs
// SeedThreadRandom. The reference is to thread-local storage: do not hand it to another thread.
std::mt19937_64& ThreadRandomEngine() {
  if (!tRandom.Seeded) {
    tRandom.Engine.seed(SplitMix64(gThreadSeedCounter.fetch_add(1, std::memory_order_relaxed)));
    tRandom.Seeded = true;
  }
  return tRandom.Engine;
}

void SeedThreadRandom(uint64_t seed) {
  tRandom.Engine.seed(seed);
  // Without this flag the next draw would seed the engine again and lose the given seed.
  tRandom.Seeded = true;
  // A spare value left from the old sequence would otherwise be returned first by RandomGauss.
  ThreadGlobalVars().NewDraw = true;
}

// Keeps the top 53 bits, which a double holds exactly. The largest result is 1 - 2^-53; converting
// all 64 bits could round up to 1.0.
double RandomUniform() { return static_cast<double>(ThreadRandomEngine()() >> 11) * 0x1.0p-53; }

// ---- TAverage ----

TAverage::TAverage(bool aDefLists) : fHasLists(aDefLists) {}

void TAverage::Init() {
  NAccess = 0;
  XSum = WSum = XWSum = X2WSum = 0.0;
}

// XSum is the unweighted sum; the averages use the weighted ones. For x = 2 and w = 3, XWSum grows
// by 6 and X2WSum by 12. Both lists grow together, so index i is the same point in each.
void TAverage::Accum(double aX, double aW) {
  ++NAccess;
  XSum += aX;
  WSum += aW;
  XWSum += aW * aX;
  X2WSum += aW * aX * aX;
  if (fHasLists) {
    XList.push_back(aX);
    WList.push_back(aW);
  }
}

// A skipped value adds neither to the count nor to the weight, so zeros do not pull the average
// down. A NaN fails the comparison and is skipped too.
void TAverage::AccumNotNull(double aX, double aW) {
  if (std::fabs(aX) > 1e-9) Accum(aX, aW);
}

double TAverage::Average() const { return WSum <= 1e-9 ? 0.0 : XWSum / WSum; }

double TAverage::RMS() const {
  if (WSum <= 1e-9 || std::fabs(XWSum) <= 1e-9) return 0.0;
  const double av = Average();
  // Rounding can bring the difference slightly below zero when the values are nearly equal; the
  // floor keeps the root from giving NaN. Values 1 and 3 with weight 1 give 10/2 - 4 = 1.
  return std::sqrt(std::max(X2WSum / WSum - av * av, 0.0));
}

double TAverage::RMS_wr0() const { return WSum <= 1e-9 ? 0.0 : std::sqrt(std::max(X2WSum / WSum, 0.0)); }

// ValMin and ValMax keep their -9999 default, since no extremes are tracked here.
TAverResult TAverage::Results(int32_t aDeterm) const {
  TAverResult r;
  r.NAccess = NAccess;
  r.Aver = Average();
  r.RMS = RMS();
  // A mode beyond a byte is no mode of NormAngle: like any unknown mode it keeps [0, 2pi), where a range error would
  // stop the program over an average that is still right.
  if (aDeterm >= 0) r.Aver = NormAngle(r.Aver, aDeterm > 255 ? 0 : static_cast<uint8_t>(aDeterm));
  return r;
}

// Each round measures all listed values against the average and spread of the round before,
// starting from this object's own sums. aAverage must be a different object, because its sums are
// cleared in every round.
double TAverage::Aver_With_Cuts(double aNRMSCut, double aNElimPCMax, TAverage* aAverage) {
  const char* title = "Error in TAverage.RMS_With_Cuts";
  if (!fHasLists) {
    ShowWarning("Please define the XList !", title);
    return 0.0;
  }
  if (XList.empty()) {
    ShowWarning("No values in the list", title);
    return 0.0;
  }
  if (aAverage == nullptr) {
    ShowWarning("Please define the Average external object!", title);
    return 0.0;
  }
  double av = Average();
  double r = RMS();
  const size_t count = XList.size();
  ElimList.resize(count, false);
  int32_t rounds = 0;
  int32_t j = 0;
  do {
    ++rounds;
    aAverage->Init();
    // The spread is taken as at least 1 % of a positive average, so tightly grouped values are not
    // cut for tiny deviations: an average of 200 gives at least 2.
    r = std::max(r, 0.01 * av);
    const double band = r * aNRMSCut;
    int32_t k = 0;
    for (size_t i = 0; i < count; ++i)
      if (ElimList[i] || std::fabs(XList[i] - av) > band) ++k;
    j = 0;
    // The comparison is strict: with 50 values and a limit of 10 percent, 5 > k lets at most 4
    // values go. Otherwise the round rejects nothing and av stays as it was.
    if (aNElimPCMax * NAccess / 100.0 > k) {
      for (size_t i = 0; i < count; ++i) {
        if (std::fabs(XList[i] - av) > band) {
          if (!ElimList[i]) {
            ElimList[i] = true;
            ++j;
          }
        } else {
          aAverage->Accum(XList[i], i < WList.size() ? WList[i] : 0.0);
        }
      }
      av = aAverage->Average();
      r = aAverage->RMS();
    }
  } while ((rounds <= 1 || j > 0) && NAccess > 0 && rounds <= 10 && r > 0.001);
  return av;
}

std::string TAverage::DisplayStr(int32_t aOptions) const {
  if ((aOptions & 1) == 0) return {};
  return "Average calculation: NAccess = " + IntStr(NAccess) + ", average = " + R3(Average()) + ", RMS = " +
         R3(RMS()) + ", RMS_wr0 = " + R3(RMS_wr0());
}

// ---- Averaging channels ----

void MoyenneInit(int32_t channel) {
  TGlobalVars& g = ThreadGlobalVars();
  // A channel beyond the five is reported as MoyenneAcc reports it and clears nothing: a range error would stop the
  // program, and no channel outside 1..5 exists to be cleared.
  if (channel < 0 || channel > 5) {
    ReportError("Canal illégal ", "MoyenneInit", "MoyenneInit");
    return;
  }
  const int32_t first = channel == 0 ? 1 : channel, last = channel == 0 ? 5 : channel;
  for (int32_t k = first; k <= last; ++k) {
    const size_t i = static_cast<size_t>(k);
    g.SXMoy[i] = g.SX2Moy[i] = g.SWMoy[i] = 0.0;
    g.SNMoy[i] = 0;
  }
}

// Slot k of the arrays belongs to channel k, so slot 0 is not used by the channels.
void MoyenneAcc(int32_t channel, double x, double w) {
  if (!ValidChannel(channel)) {
    ReportError("Canal illégal ", "MoyenneAcc", "MoyennAcc");
    return;
  }
  TGlobalVars& g = ThreadGlobalVars();
  const size_t k = static_cast<size_t>(channel);
  g.SNMoy[k] += 1;
  g.SWMoy[k] += w;
  g.SXMoy[k] += w * x;
  g.SX2Moy[k] += w * x * x;
}

void MoyenneRes(int32_t channel, double& average, double& sigma, int32_t& count) {
  // Set before the tests, so the outputs are defined on every way out.
  average = sigma = 0.0;
  count = 0;
  if (!ValidChannel(channel)) {
    ReportError(" Moyenne: canal illégal ", "MoyenneRes", "MoyenneRes");
    return;
  }
  const TGlobalVars& g = ThreadGlobalVars();
  const size_t k = static_cast<size_t>(channel);
  if (g.SNMoy[k] != 0 && g.SWMoy[k] != 0.0) {
    average = g.SXMoy[k] / g.SWMoy[k];
    sigma = std::sqrt(std::max(g.SX2Moy[k] / g.SWMoy[k] - average * average, 0.0));
    count = g.SNMoy[k];
  } else {
    ShowWarning("Canal" + IntStr(channel, 3) + " : poids nul !", "MoyenneRes");
  }
}

double MoyenneRes(int32_t channel) {
  if (!ValidChannel(channel)) {
    ReportError(" Moyenne: canal illégal ", "MoyenneRes", "MoyenneRes");
    return 0.0;
  }
  const TGlobalVars& g = ThreadGlobalVars();
  const size_t k = static_cast<size_t>(channel);
  if (g.SNMoy[k] != 0 && g.SWMoy[k] != 0.0) return std::sqrt(g.SX2Moy[k] / g.SWMoy[k]);
  ShowWarning("Canal" + IntStr(channel, 3) + " : poids nul !", "MoyenneRes");
  return 0.0;
}

// ---- Regression ----

void RegLin(uint8_t mode, double x, double y, double w, TRegLinResult& r) {
  switch (mode) {
    case 0:
      r = TRegLinResult{};
      break;
    case 1:
      r.NP += 1.0;
      r.A[0] += w;
      r.A[1] += w * x;
      r.A[2] += w * y;
      r.A[3] += w * x * x;
      r.A[4] += w * y * y;
      r.A[5] += w * x * y;
      break;
    case 2: {
      TGlobalVars& g = ThreadGlobalVars();
      const double* a = r.A;
      // Determinant of the normal equations, zero when all points share one x. Points (0,1),
      // (1,3), (2,5) of weight 1 give sums 3, 3, 9, 5, 35, 13, so d = 6, Y0 = (45 - 39)/6 = 1 and
      // Slope = (39 - 27)/6 = 2.
      const double d = a[0] * a[3] - a[1] * a[1];
      if (std::fabs(d) <= 1e-9) {
        // The bit is recorded in any case; MathErrMessage only decides whether a message appears.
        // Y0 and Slope keep their previous values.
        g.MathErrInd |= uint32_t{1} << 7;
        if ((g.MathErrMessage >> 7 & 1u) != 0) ReportError(" Dénominateur nul ! ", "Erreur RegLin", "RegLin");
        break;
      }
      r.Y0 = (a[3] * a[2] - a[1] * a[5]) / d;
      r.Slope = (a[5] * a[0] - a[1] * a[2]) / d;
      // Cleared first, so that too few points, or a variance below the 1e-9 thresholds, leaves
      // zeros and not old results.
      r.Correl = r.SigY0 = r.SigP = r.SigYX = 0.0;
      if (r.NP <= 2.0) {
        g.MathErrInd |= uint32_t{1} << 8;
        if ((g.MathErrMessage >> 8 & 1u) != 0)
          ReportError("Asks Reglin results with only " + ReStr(r.NP, 2, 0) + " access !", "Reglin Error", "RegLin");
        break;
      }
      const double y0 = r.Y0, p = r.Slope;
      // Residual variance expanded into the sums, so the points need not be kept. Two parameters
      // are fitted, hence the division by NP - 2.
      const double s2 =
          (a[4] + y0 * y0 * a[0] + p * p * a[3] - 2.0 * (y0 * a[2] + p * a[5] - y0 * p * a[1])) / (r.NP - 2.0);
      const double vY0 = s2 * a[3] / d;
      if (vY0 > 1e-9) r.SigY0 = std::sqrt(vY0);
      const double vP = s2 * a[0] / d;
      if (vP > 1e-9) r.SigP = std::sqrt(vP);
      if (s2 > 1e-9) r.SigYX = std::sqrt(s2);
      const double e = d * (a[0] * a[4] - a[2] * a[2]);
      if (e > 1e-9) r.Correl = (a[0] * a[5] - a[1] * a[2]) / std::sqrt(e);
      break;
    }
    default:
      break;
  }
}

int32_t RegLin_With_Cuts(std::span<const float> x, std::span<const float> y, int32_t n, double maxDev,
                         TRegLinResult& result) {
  // Compared as 64-bit values so that a long array is not truncated. With n zero or negative no
  // point enters and 0 is returned.
  const int32_t count =
      static_cast<int32_t>(std::min<int64_t>({n, static_cast<int64_t>(x.size()), static_cast<int64_t>(y.size())}));
  // The first pass measures from the line y = 0 with this huge sigma, so practically every point
  // enters the first fit.
  double y0 = 0.0, slope = 0.0, sigma = 1000000.0;
  int32_t kept = 0, previous = -1;
  for (int pass = 1; pass <= 11; ++pass) {
    RegLin(0, 0, 0, 0, result);
    for (int32_t i = 0; i < count; ++i) {
      const double xi = x[static_cast<size_t>(i)], yi = y[static_cast<size_t>(i)];
      // All points are tested again in each pass, so one dropped earlier can come back when the
      // line moves. A NaN fails the test and stays out.
      if (std::fabs((yi - y0 - slope * xi) / sigma) <= maxDev) RegLin(1, xi, yi, 1.0, result);
    }
    RegLin(2, 0, 0, 0, result);
    y0 = result.Y0;
    slope = result.Slope;
    sigma = result.SigYX;
    kept = static_cast<int32_t>(std::lround(result.NP));
    // An unchanged number of points is taken as a settled selection.
    if (kept == previous) break;
    // The kept points lie on the line: there is no deviation left to cut by.
    if (sigma <= 0.0) break;
    previous = kept;
  }
  return kept;
}

// ---- Normal distribution ----

double GaussDensity(double x, double mean, double sigma) {
  if (sigma < 1e-5) return 0.0;
  const double z = (x - mean) / sigma;
  if (std::fabs(z) > 6.0) return 0.0;
  return 0.3989422811384793 * std::exp(-z * z / 2.0);
}

// The polynomial holds for x >= 0; negative values use the symmetry 1 - p. At x = 0, q is 1 and
// the result is exactly 0.5.
double NormalCDF(double x) {
  const double t = std::fabs(x);
  const double q = 1.0 + 0.196854 * t + 0.115194 * t * t + 0.000344 * t * t * t + 0.019527 * t * t * t * t;
  const double q2 = q * q;
  const double p = 1.0 - 1.0 / (2.0 * q2 * q2);
  return x >= 0.0 ? p : 1.0 - p;
}

// Inverts NormalCDF between -3 and 3, which covers p from about 0.13 to 99.87; p = 90 gives about
// 1.28. Messages are switched off during the search and the mask is restored after it, but earlier
// bits of MathErrInd are lost.
double SigmaFromPxx(double p) {
  TGlobalVars& g = ThreadGlobalVars();
  const uint32_t saved = g.MathErrMessage;
  g.MathErrMessage = 0;
  g.MathErrInd = 0;
  const double result = FInverseSecante(p / 100.0, -3.0, 3.0, 1e-6, 100, NormalCDF, "SigmaFromPxx");
  ThreadGlobalVars().MathErrMessage = saved;
  return result;
}

// Builds the upper half by steps inversely proportional to the density, so points crowd near 0,
// then mirrors it. The factor f is adjusted until the position after the last point lies within 3
// % of sigma * nSigma, or 21 rounds have passed.
void GaussDistribValues(int32_t n, double sigma, double nSigma, std::vector<double>* list) {
  if (list == nullptr) return;
  list->clear();
  if (n < 1) return;
  list->assign(static_cast<size_t>(n), 0.0);
  std::vector<double>& v = *list;
  const double l = sigma * nSigma;
  const double phiL = GaussDensity(l, 0.0, sigma);
  const double c = sigma / 2.0 / n * 1.4;
  double f = 1.4, g = 0.05, h = 0.0;
  const int32_t m = (n + 1) / 2;
  for (int round = 1; round <= 21; ++round) {
    double x = 0.0, d = 0.0;
    for (int32_t j = m; j <= n; ++j) {
      v[static_cast<size_t>(j - 1)] = x;
      // The previous point already lay beyond the limit: the rest are zeroed for this round and x
      // is set past l, so that f is reduced.
      if (j > m && d < phiL) {
        v[static_cast<size_t>(j - 1)] = 0.0;
        d = 0.0;
        x = 1.05 * l;
      } else {
        d = GaussDensity(x, 0.0, sigma);
        // The density can be 0, giving an infinite step or, with sigma 0, a NaN; MinKeep turns
        // both into the cap.
        x = MinKeep(x + c * f / d, 1.05 * l);
      }
    }
    double a = x < l ? g : -g;
    // The correction changed sign, so the target was crossed: the step is halved, as from 0.05 to
    // 0.025.
    if (h * a < 0.0) {
      g /= 2.0;
      a /= 2.0;
    }
    f *= 1.0 + a;
    if (std::fabs(x - l) < 0.03 * l) break;
    h = a;
  }
  // For n = 5 the middle value stays zero. For n = 4 the starting zero at index 1 is overwritten
  // by the mirror of index 2, leaving two symmetric pairs.
  for (int32_t j = 1; j <= m; ++j) v[static_cast<size_t>(j - 1)] = -v[static_cast<size_t>(n - j)];
}

// ---- Random numbers ----

double RandomGauss(double mean, double sigma) {
  TGlobalVars& gv = ThreadGlobalVars();
  double g;
  if (gv.NewDraw) {
    // ln 0 has no value: a zero first number is drawn again.
    do gv.Z1 = RandomUniform();
    while (gv.Z1 == 0.0);
    gv.Z2 = RandomUniform();
    gv.SqrtLnZ1 = std::sqrt(-2.0 * std::log(gv.Z1));
    g = gv.SqrtLnZ1 * std::cos(6.28318531 * gv.Z2);
    gv.NewDraw = false;
  } else {
    g = gv.SqrtLnZ1 * std::sin(6.28318531 * gv.Z2);
    gv.NewDraw = true;
  }
  return mean + sigma * g;
}

double RandomGaussLim(double mean, double sigma, double aNSigInf, double aNSigSup) {
  auto report = [](const std::string& text) {
    WriteLogMsg(text, "RandomGaussLim", "", ltErr);
    ShowWarning(text, "RandomGaussLim");
  };
  if (sigma < 1e-9) {
    report("Call with Moyenne = " + R3(mean) + " and Sigma = " + R3(sigma));
    return mean;
  }
  // Out-of-range numbers are redrawn rather than clipped, so values do not pile up at the bounds.
  // If none of the 11 draws fits, the last one is returned although it lies outside.
  const double lo = mean + aNSigInf * sigma, hi = mean + aNSigSup * sigma;
  double result = mean;
  int draws = 0;
  for (draws = 1; draws <= 11; ++draws) {
    result = RandomGauss(mean, sigma);
    if (result >= lo && result <= hi) break;
  }
  if (draws >= 11)
    report("Moyenne = " + R3(mean) + ", Sigma = " + R3(sigma) + kCRLF + "Sigma units: aNSigInf = " + R3(aNSigInf) +
           ", aNSigSup = " + R3(aNSigSup) + kCRLF + "Normal units: NSigInf = " + R3(lo) + ", NSigSup = " + R3(hi) +
           kCRLF + "Result (Random number) = " + R3(result));
  return result;
}

// Options 1 to 4 with total 0 use the sum stored by the last option 0 call on the same thread.
double RandomHisto(uint8_t option, const std::vector<double>& h, double total, double x0, double dx, int32_t n) {
  TGlobalVars& g = ThreadGlobalVars();
  if (option == 0) {
    g.TotalI = SumRealDynArray(h, n);
    return g.TotalI;
  }
  // Bins beyond the array weigh nothing.
  const int32_t count = static_cast<int32_t>(std::min<int64_t>(n, static_cast<int64_t>(h.size())));
  auto bin = [&](int32_t i) { return i >= 0 && i < count ? h[static_cast<size_t>(i)] : 0.0; };
  if (total == 0.0) total = g.TotalI;
  std::string message;
  if (total < 1e-9 || dx < 1e-9) message = "Appel Illégal, XBin=" + ReStr(dx, 0, 2) + " Total=" + ReStr(total, 0, 2);
  const double e = RandomUniform() * total;
  int32_t i = 1;
  double f = bin(0), gc = 0.0;
  // Walks the cumulated weights until they reach e. With bins {1, 3} and e = 2.5 it stops at i =
  // 2, gc = 1: option 1 gives x0 + dx, and option 3 adds (2.5 - 1)/3 = 0.5 bin. The test on i ends
  // the walk in the last bin when total exceeds the sum.
  while (e > f && i < count) {
    gc = f;
    f += bin(i);
    ++i;
  }
  double r = 0.0;
  if (option == 3 || option == 4) r = std::fabs(bin(i - 1)) >= 1e-9 ? (e - gc) / bin(i - 1) : 0.0;
  double result = 0.0;
  switch (option) {
    case 1:
    case 3:
      result = x0 + (i - 1 + r) * dx;
      break;
    case 2:
    case 4:
      result = x0 + (i - 0.5 + r) * dx;
      break;
    default:
      message = "Appel illégal, Opt=" + IntStr(option, 3);
      break;
  }
  if (!message.empty()) ShowWarning(message, "RandomHisto");
  return result;
}

double AnnuityFactor(double rate, int16_t nYears) {
  const int32_t n = std::max<int32_t>(nYears, 1);
  // At rate zero the formula would be 0/0; its limit is equal shares, 1/n. A rate of 5 over one
  // year gives 0.05/(1 - 1/1.05) = 1.05.
  if (rate <= 1e-9) return 1.0 / n;
  const double i = rate / 100.0;
  return i / (1.0 - Power(1.0 / (1.0 + i), n));
}

}  // namespace tarvik
