#pragma once
// Statistics of the models: a weighted running average (TAverage) with an outlier-rejecting average, five
// per-thread averaging channels, a weighted linear regression accumulated point by point (RegLin) and its
// outlier-rejecting form, the normal density and distribution, the probability-to-sigma conversion of P50/P90
// values, a symmetric set of normally spread values, random numbers (normal, bounded normal, histogram-shaped)
// and the annuity factor.
//
// Per-thread state lives in the thread's TGlobalVars (averaging channels SXMoy..., normal-draw spare value
// NewDraw/Z1/Z2/SqrtLnZ1, histogram total TotalI, math error sets). Uniform random numbers come from a
// generator of the calling thread (std::mt19937_64), so parallel loops share no mutable state. Each thread's
// generator starts from its own seed (distinct between threads); SeedThreadRandom makes a thread's sequence
// reproducible.
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tarvik {

// ---- Uniform random numbers of the calling thread ----
std::mt19937_64& ThreadRandomEngine();
// Reseeds the calling thread's generator and forgets the spare normal value, so that the draws that follow
// are the same for the same seed.
void SeedThreadRandom(uint64_t seed);
// Uniform on [0, 1).
double RandomUniform();

struct TAverResult {
  int32_t NAccess = -9999;
  double Aver = -9999.0;
  double RMS = -9999.0;
  double ValMin = -9999.0;
  double ValMax = -9999.0;
};

struct TRegLinResult {
  double NP = 0;          // number of accumulated points (unweighted)
  double A[6] = {};       // sums of w, w x, w y, w x^2, w y^2, w x y
  double Y0 = 0;          // intercept
  double Slope = 0;
  double Correl = 0;      // correlation coefficient
  double SigY0 = 0;       // standard deviation of the intercept
  double SigP = 0;        // standard deviation of the slope
  double SigYX = 0;       // standard deviation of the residuals
};

class TAverage {
 public:
  // aDefLists: keep every accumulated value and weight (needed by Aver_With_Cuts).
  explicit TAverage(bool aDefLists = false);

  // Clears the count and the sums (not the lists).
  void Init();
  void Accum(double aX, double aW);
  // Accum only when |aX| > 1e-9.
  void AccumNotNull(double aX, double aW);
  // Weighted average; 0 when the weight sum is 1e-9 or less.
  double Average() const;
  // Weighted standard deviation; 0 when the weight sum or the weighted sum of x is 1e-9 or less in magnitude.
  double RMS() const;
  // Spread around 0: sqrt(sum w x^2 / sum w); 0 when the weight sum is 1e-9 or less.
  double RMS_wr0() const;
  // NAccess, Aver and RMS; with aDeterm >= 0 the average is an angle brought into the range of NormAngle's
  // mode aDeterm (modes above 255 keep [0, 2pi)).
  TAverResult Results(int32_t aDeterm) const;
  // Average after rejecting the values farther than aNRMSCut deviations, at most aNElimPCMax percent of them;
  // the kept values are accumulated in aAverage and the rejected ones flagged in ElimList. 0 (and a warning)
  // without lists, without values or without aAverage.
  double Aver_With_Cuts(double aNRMSCut, double aNElimPCMax, TAverage* aAverage);
  // Empty unless bit 0 of aOptions.
  std::string DisplayStr(int32_t aOptions) const;
  bool HasLists() const { return fHasLists; }

  int32_t NAccess = 0;
  double XSum = 0, WSum = 0, XWSum = 0, X2WSum = 0;
  std::vector<double> XList, WList;
  std::vector<bool> ElimList;

 private:
  bool fHasLists;
};

// ---- Averaging channels 1 to 5 of the calling thread ----
// Channel 0 clears all five. A channel above 5 is reported and changes nothing.
void MoyenneInit(int32_t channel);
// Channel outside 1..5: reported ("Canal illégal "), nothing added.
void MoyenneAcc(int32_t channel, double x, double w);
// Average, deviation and count of the channel; zeros (and a warning) for an empty channel.
void MoyenneRes(int32_t channel, double& average, double& sigma, int32_t& count);
// Root mean square of the channel; 0 after a message.
double MoyenneRes(int32_t channel);

// mode 0 resets the record, 1 accumulates (x, y) with weight w, 2 computes the regression.
void RegLin(uint8_t mode, double x, double y, double w, TRegLinResult& result);
// Regression repeated while dropping the points farther than maxDev residual deviations (at most 11 passes);
// returns the number of points kept. A pass that fits its points exactly ends the passes.
int32_t RegLin_With_Cuts(std::span<const float> x, std::span<const float> y, int32_t n, double maxDev,
                         TRegLinResult& result);

// Standard normal density of the reduced variable (not divided by sigma); 0 beyond 6 sigmas or for sigma < 1e-5.
double GaussDensity(double x, double mean, double sigma);
// Normal distribution function (Abramowitz and Stegun 26.2.19).
double NormalCDF(double x);
// Reduced variable whose distribution value is p percent.
double SigmaFromPxx(double p);
// Fills the list with n values spread symmetrically as a normal distribution up to nSigma sigmas. Nothing for
// a missing list; an empty list for n below 1.
void GaussDistribValues(int32_t n, double sigma, double nSigma, std::vector<double>* list);

// Box-Muller with one spare value kept in the thread's settings.
double RandomGauss(double mean, double sigma);
// A normal number within [mean + aNSigInf sigma, mean + aNSigSup sigma], at most 11 draws.
double RandomGaussLim(double mean, double sigma, double aNSigInf, double aNSigSup);
// Option 0: TotalI := the sum of the first n bins, returned. Options 1 to 4: an abscissa drawn with the
// histogram's weights (1 bin start, 2 bin centre, 3 and 4 the same spread within the bin).
double RandomHisto(uint8_t option, const std::vector<double>& h, double total, double x0, double dx, int32_t n);

// Capital recovery factor of a rate in percent over nYears (at least 1).
double AnnuityFactor(double rate, int16_t nYears);

}  // namespace tarvik
