/*
 * Builds a synthetic hourly year of irradiance and temperature from a site's monthly values.
 * GenerFichierAnnuel drives it month by month: daily clearness indices come from Markov matrices,
 * an autoregressive Gaussian model splits each day into hours, and the temperatures are then drawn
 * from the irradiance just made. The hourly tables hold one month, indexed by day from 1, so
 * normalising, adjusting the diffuse and writing to the year must come before the next month
 * overwrites them. The last clearness, the last midnight temperature and the mean midnight drop
 * carry over between months, and all draws share one random stream.
 */
#include "meteo/synth_generator.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Entry 0 is a filler so that months index directly; the twelve others sum to 365 days, which
// makes 8760 hours.
constexpr std::array<int, 13> kMonthDays{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days of a month from the calling thread's month table (a yearly run sets it for 1990; the repair of measured
// data sets it for the data's year).
int ThreadMonthDays(int month) { return std::clamp<int>(ThreadGlobalVars().NbJourMois[month], 1, 31); }
// Sine of 1 degree: below it an hour counts as dark in the hourly model.
constexpr double kSinDarkHour = 0.01745329;

// Temperature profile tables by region row (1..9) and seasonal month (1..12).
constexpr std::array<uint16_t, 12> kNightCoolHours{15, 14, 12, 12, 12, 12, 12, 12, 12, 12, 13, 15};
// Width in hours of the irradiance window that warms a given hour; rows are RegionTemp - 1,
// columns the seasonal month - 1.
constexpr uint16_t kWarmWindowHours[9][12] = {
    {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6}, {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6}, {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6},
    {7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 8, 7}, {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6}, {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6},
    {6, 7, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}};
// Hours by which the temperature trails the centre of that window; it also keeps the daytime
// regime going after sunset.
constexpr uint16_t kWarmLagHours[9][12] = {
    {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2}, {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2}, {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2},
    {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2}, {2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2}, {2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2}, {2, 2, 2, 3, 3, 3, 3, 3, 3, 2, 2, 2}};
// Degrees of warming per 1000 W/m2 of window mean: a mean of 500 with factor 20 lifts the hour by
// 10 degrees.
constexpr uint16_t kWarmFactor[9][12] = {{25, 25, 25, 22, 20, 20, 20, 20, 22, 22, 22, 25},
                                         {25, 25, 25, 22, 20, 20, 20, 20, 20, 25, 25, 30},
                                         {30, 25, 25, 22, 20, 20, 20, 20, 22, 25, 22, 30},
                                         {16, 18, 18, 16, 14, 14, 14, 14, 15, 16, 18, 16},
                                         {30, 25, 22, 20, 20, 18, 18, 20, 22, 25, 30, 30},
                                         {25, 20, 20, 18, 16, 16, 16, 18, 20, 20, 25, 25},
                                         {16, 14, 12, 12, 12, 12, 12, 12, 14, 15, 16, 16},
                                         {10, 10, 10, 12, 12, 12, 12, 12, 12, 10, 10, 10},
                                         {8, 8, 5, 5, 5, 5, 5, 5, 5, 5, 8, 8}};

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline long Round(double x) { return std::lrint(x); }
// Saturates at the int16_t limits instead of wrapping: 40000 becomes 32767.
inline int16_t Round16(double x) {
  const long v = std::lrint(x);
  return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

void CheckMonth(int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month out of 1..12");
}

uint64_t ClockSeed() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(now) ^ 0x9E3779B97F4A7C15ull;
}

int FullYearOf(const TDate& d) { return FullYear(d.Year); }

// The thread's month table set for the generated year for the life of the object, then restored.
struct TSynthYearDays {
  TSynthYearDays() { SetYearMonthDays(kSynthYear); }
  ~TSynthYearDays() { SetYearMonthDays(-1); }
};

}  // namespace

// Uses the fixed table, so February has 28 days whatever year the thread's month table is set for.
int SynthMonthDays(int month) {
  CheckMonth(month);
  return kMonthDays[month];
}

// The site is kept as a pointer and not copied, so it must outlive the generator unless InitInst
// replaces it.
TGenerSynthe::TGenerSynthe(TGeoSite* aSiteSynthe)
    : TObjPV(pvGenerSynthe, nullptr), SiteSynthe(aSiteSynthe), fYear(std::make_unique<TSynthHourlyYear>()) {
  NomF.clear();
  CheminS = ObjPVTypeDir(pvGenerSynthe);
  RAZNewObj();
  fRandom.seed(ClockSeed());
}

TGenerSynthe::~TGenerSynthe() = default;

// Works on a private copy of the site, since a generation recomputes the site's monthly
// extraterrestrial values; without a site the copy stays as constructed.
void TGenerSynthe::InitInst(const TGeoSite* aLieuGeogr) {
  fOwnedSite = std::make_unique<TGeoSite>();
  if (aLieuGeogr) fOwnedSite->CopyInst(*aLieuGeogr);
  SiteSynthe = fOwnedSite.get();
  AskDiffHorRenorm = IsValidDiffuse(*SiteSynthe);
  IsMeteoAndSiteLocal = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Random draws

void TGenerSynthe::SetRandomSeed(uint64_t seed) {
  // The seed is remembered, so each yearly run that reseeds from it restarts the same sequence; 0
  // counts as a seed like any other.
  fSeed = seed;
  SeedRandom();
}

void TGenerSynthe::SeedRandom() {
  fRandom.seed(fSeed ? *fSeed : ClockSeed());
  // A spare normal value left from the former sequence would otherwise be the first draw after
  // reseeding and break repeatability.
  fHasSpare = false;
  fSpare = 0.0;
}

// Scales 53 random bits, the precision of a double, to the range from 0 up to but excluding 1.
double TGenerSynthe::Uniform() { return static_cast<double>(fRandom() >> 11) * 0x1.0p-53; }

// Gives 0 to n - 1; the minimum guards against a product that rounds up to n.
int TGenerSynthe::UniformInt(int n) { return std::min(n - 1, static_cast<int>(Uniform() * n)); }

// Box-Muller transform: two uniform draws give two independent normal values. The second is stored
// with mean 0 and deviation 1, so the next call applies its own mean and sigma to it. Adding or
// removing a call therefore shifts the whole series that follows.
double TGenerSynthe::RandomGauss(double mean, double sigma) {
  if (fHasSpare) {
    fHasSpare = false;
    return mean + sigma * fSpare;
  }
  // A zero here would make the logarithm infinite, so tiny values are drawn again.
  double u1 = Uniform();
  while (u1 <= 1e-300) u1 = Uniform();
  const double u2 = Uniform();
  const double r = std::sqrt(-2.0 * std::log(u1));
  fSpare = r * std::sin(2.0 * kPi * u2);
  fHasSpare = true;
  return mean + sigma * r * std::cos(2.0 * kPi * u2);
}

// Limits are counted in deviations from the mean, the lower one negative: sigma 0.08 with -3 and 3
// accepts -0.24 to 0.24 around it. After 11 rejected draws the last is returned although it lies
// outside, so callers can't take the limits as a guarantee. A null deviation returns the mean
// without consuming a draw.
double TGenerSynthe::RandomGaussLim(double mean, double sigma, double nSigInf, double nSigSup) {
  if (sigma < 1e-9) {
    WriteLogMsg("Normal draw with a null deviation", "TGenerSynthe", "RandomGaussLim", ltDev);
    return mean;
  }
  const double lo = mean + nSigInf * sigma, hi = mean + nSigSup * sigma;
  double x = mean;
  for (int n = 0; n < 11; ++n) {
    x = RandomGauss(mean, sigma);
    if (x >= lo && x <= hi) return x;
  }
  WriteLogMsg("Normal draw outside its limits after 11 draws", "TGenerSynthe", "RandomGaussLim", ltErr);
  return x;
}

// ---------------------------------------------------------------------------------------------------------------
// Site helpers

bool TGenerSynthe::IsValidDiffuse(const TGeoSite& site) { return site.IsValidDiffuse(); }

void TGenerSynthe::CalculExtraTerrMensuels(TGeoSite& site) { site.CalculExtraTerrMensuels(); }

const TGeoSite& TGenerSynthe::TargetSite() const { return fRenormTarget ? *fRenormTarget : *SiteSynthe; }

// ---------------------------------------------------------------------------------------------------------------
// Daily clearness indices

void TGenerSynthe::GenerKTJours(uint8_t Mode, uint8_t Mois, double KTDeb, double KTMois, std::span<double> KTJ) {
  // Mode 2 takes and returns daily irradiations; otherwise KTMois and the results are clearness
  // ratios. Whole months are drawn until one has a mean close enough to KTMois.
  CheckMonth(Mois);
  const int n = ThreadMonthDays(Mois);
  if (static_cast<int>(KTJ.size()) < n) throw std::out_of_range("GenerKTJours: array shorter than the month");
  if (KTMois <= 0.01) {
    std::fill_n(KTJ.begin(), n, 0.0);
    return;
  }
  if (!fMarkov) fMarkov = &DefaultMarkovKt();
  const TMarkovKtLibrary& lib = *fMarkov;

  // The walk runs in integer thousandths of clearness; S brings the monthly value to that scale,
  // and in mode 2 it needs ExtraterrM computed and above zero.
  double S = 1000.0;
  if (Mode == 2) S = 1000.0 / SiteSynthe->ExtraterrM[Mois];
  // A positive KTDeb restarts the chain; 0 continues from the last day of the month drawn before.
  if (KTDeb > 0) KTJourA = static_cast<int32_t>(Round(KTDeb * 1000.0));
  const long KM = Round(S * KTMois);
  const long T = ((Calcul >> 4) & 1u) ? 10 : Round(LimKTJours * 1000.0);
  // Picks the matrix for the month's mean in classes 50 thousandths wide: a mean of 437 gives (437
  // - 200) / 50 = 4. Means below or above the range take the end classes.
  const int ikt = static_cast<int>(std::clamp<long>((KM - 200) / 50, 1, kNKtClasses));
  const int kMin = KtMinF(ikt), kMax = KtMaxF(ikt);
  // Width of one daily class, a rounded tenth of the matrix's span: 587 gives 59. The minimum of 1
  // prevents a division by zero when the day's class is found.
  const int D = std::max(1, (kMax - kMin + 5) / 10);

  NEssaisJM = 0;
  // A series is always kept: the first trial is the reference, later ones replace it when strictly nearer.
  long best = LONG_MAX;
  std::array<int, 31> trial{}, kept{};
  int k = 0;
  for (;;) {
    // Each trial starts again from the same previous day, as KTJourA changes only after the loop.
    k = KTJourA;
    long sum = 0;
    for (int day = 0; day < n; ++day) {
      const int r = UniformInt(998) + 1;
      const int J = std::clamp((k - kMin) / D + 1, 1, kNKtClasses);
      int c = 0, L = 0, p = 0;
      for (L = 1; L <= kNKtClasses; ++L) {
        // Row J is the class of the day before; its probabilities in thousandths are summed until
        // they reach the draw r. The last class is taken even if the sum falls short, which keeps
        // L in range.
        p = lib.At(ikt, J, L);
        c += p;
        if (c >= r || L == kNKtClasses) break;
      }
      k = kMin + L * D;
      // Interpolates inside the chosen class from its upper bound. With D = 60, p = 200, c = 500
      // and r = 450, k drops by 60 * 50 / 200 = 15. A class of probability 0 keeps the upper
      // bound.
      if (p > 0) k -= (D * (c - r)) / p;
      trial[day] = k;
      sum += k;
    }
    ++NEssaisJ;
    ++NEssaisJM;
    const long mean = sum / n;
    const long d = std::labs(mean - KM);
    if (d < best) {
      best = d;
      kept = trial;
    }
    if (OptHisto == 3 && Histo) Histo->Accumule(static_cast<double>(mean - KM), 1.0);
    // Ends on the tolerance or after 201 trials, so an unreachable mean can't loop for ever; the
    // nearest series is then used.
    if (d <= T || NEssaisJM > 200) break;
  }
  // Last day of the last trial, which is also the kept one when the tolerance ended the loop.
  KTJourA = k;

  if (Mode == 2) {
    TSunGeom sun(*SiteSynthe, MakeTDate(94, Mois, 1, 12, 0, 0), false);
    const double lat = SiteSynthe->Latitude;
    for (int day = 1; day <= n; ++day) {
      sun.SetDateHour(1994, Mois, day, 12.0);
      // Each day's clearness is applied to its own extraterrestrial irradiation, so the seasonal
      // change within the month shows in the result.
      const double h0 = ExtraTerrJour(lat, sun.DeclinR, DayOfYear(1994, Mois, day));
      KTJ[day - 1] = kept[day - 1] * h0 / 1000.0;
    }
  } else {
    for (int day = 1; day <= n; ++day) KTJ[day - 1] = kept[day - 1] / S;
  }
  if (OptHisto == 2 && Histo)
    for (int day = 0; day < n; ++day) Histo->Accumule(KTJ[day], 1.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Hourly clearness indices

bool TGenerSynthe::HourlyModel(uint8_t Mode, const TDate& Date, double KTJour, double& I0) {
  // Common core of both GenerKTHeuresJ overloads. It fills the day's rows of GlobalH, DiffusH and
  // KTHourH, plus fKtH and fSinH for the caller's conversions. A clearness of 0.01 or less zeroes
  // the rows and returns false.
  const int day = Date.Day;
  if (day < 1 || day > 31) throw std::out_of_range("GenerKTHeuresJ: day out of 1..31");
  if (KTJour <= 0.01) {
    GlobalH[day].fill(0);
    DiffusH[day].fill(0);
    KTHourH[day].fill(0);
    fKtH.fill(0.0);
    I0 = 0.0;
    return false;
  }
  const TGeoSite& site = *SiteSynthe;
  const int year = FullYearOf(Date);
  TSunGeom sun(site, Date, site.HLeg);
  sun.SetDateHour(year, Date.Month, day, 12.0);
  const double H0 = ExtraTerrJour(site.Latitude, sun.DeclinR, DayOfYear(year, Date.Month, day));
  I0 = sun.SolarConst;
  // Bit 0 says KTJour is an irradiation, to be divided by the day's extraterrestrial one; the
  // floor avoids dividing by zero in polar night.
  const double Kt = (Mode & 1u) ? KTJour / std::max(H0, 1e-9) : KTJour;

  // Correlation between successive hours. Taking sqrt(1 - phi^2) as the noise deviation keeps the
  // variance of y at 1: for Kt = 0.5, phi is about 0.40 and sigP about 0.92.
  const double phi = 0.38 + 0.06 * std::cos(7.4 * Kt - 2.5);
  const double sigP = std::sqrt(1.0 - phi * phi);
  const double lambda = -0.19 + 1.12 * Kt + 0.24 * std::exp(-8.0 * Kt);
  const double eps = 0.32 - 1.6 * (Kt - 0.5) * (Kt - 0.5);
  const double kappa = 0.19 + 2.27 * Kt * Kt - 2.51 * Kt * Kt * Kt;
  const double A = 0.14 * std::exp(-20.0 * (Kt - 0.35) * (Kt - 0.35));
  const double B = 3.0 * (Kt - 0.45) * (Kt - 0.45) + 16.0 * std::pow(Kt, 5);

  std::array<double, 24> ktMax{}, ktM{}, sigH{};
  std::array<bool, 24> dark{};
  for (int h = 0; h < 24; ++h) {
    sun.SetDateHour(year, Date.Month, day, h + 0.5);
    const double s = sun.SinHSol;
    fSinH[h] = s;
    // Skipping low sun also protects the mean profile below, which divides by s.
    dark[h] = s < kSinDarkHour;
    if (dark[h]) continue;
    // Upper limit of the hourly clearness, highest around noon: about 0.88 at index 11 and 0.74 at
    // index 6. It stays above 0.04 at all 24 hours, so the accepted interval is not empty.
    ktMax[h] = 0.88 * std::cos(kPi * (h - 11.5) / 30.0);
    ktM[h] = lambda + eps * std::exp(-kappa / s);
    // The spread widens as the sun gets lower, since B is multiplied by 1 - s.
    sigH[h] = A * std::exp(B * (1.0 - s));
  }

  // The tolerance grows by half every 20 trials, 0.02 becoming 0.03 and then 0.045, so the loop
  // ends even when no hour is lit and the mean stays 0.
  double tol = LimKTHeures;
  for (int t = 1;; ++t) {
    double y = RandomGaussLim(0.0, sigP, -4.0, 4.0);
    double sum = 0.0, mean = 0.0;
    int N = 0;
    for (int h = 0; h < 24; ++h) {
      if (dark[h]) {
        fKtH[h] = 0.0;
        continue;
      }
      double kt = 0.0, y1 = 0.0;
      NEssaisH = 0;
      do {
        // Every retry starts from the y of the hour before, which changes once the hour is
        // settled.
        y1 = phi * y + RandomGaussLim(0.0, sigP, -4.0, 4.0);
        kt = ktM[h] + sigH[h] * y1;
        ++NEssaisH;
      } while (!(kt > 0.04 && kt < ktMax[h]) && NEssaisH < 20);
      // After 20 draws the value is forced into the limits, while y keeps the unforced deviate for
      // the next hour.
      if (NEssaisH >= 20) kt = std::max(std::min(kt, ktMax[h]), 0.04);
      y = y1;
      fKtH[h] = kt;
      ++N;
      sum += kt;
      mean = sum / N;
    }
    if (OptHisto == 13 && Histo) Histo->Accumule(mean - Kt, 1.0);
    if (t % 20 == 0) tol *= 1.5;
    if (std::fabs(mean - Kt) < tol) break;
  }

  // The trial matches the plain mean of the hourly indices, not the energy. Bit 4 rescales them so
  // that the hours sum to Kt * H0; the scaled indices may then pass ktMax.
  if (Mode & 16u) {
    double s = 0.0;
    for (int h = 0; h < 24; ++h) s += fKtH[h] * I0 * kConvWMJ * fSinH[h];
    if (s > 0.0) {
      const double f = Kt * H0 / s;
      for (double& kt : fKtH) kt *= f;
    }
  }

  for (int h = 0; h < 24; ++h) {
    const double kt = fKtH[h];
    const int16_t g = Round16(kt * I0 * fSinH[h]);
    GlobalH[day][h] = g;
    // The diffuse is derived from the rounded global, so the two stored tables agree with each
    // other.
    DiffusH[day][h] = Round16(DiffusHorErbs_KT(g, KT(g, fSinH[h], I0)));
    KTHourH[day][h] = Round16(kt * 1000.0);
    if (OptHisto == 12 && Histo && kt != 0.0) Histo->Accumule(kt, 1.0);
  }
  return true;
}

// Bit 1 asks for thousandths of clearness and wins over bit 2, which asks for W/m2. With neither,
// a lit day leaves bValH untouched and fills the member tables alone; a shorter span gets the
// first hours.
void TGenerSynthe::GenerKTHeuresJ(uint8_t Mode, const TDate& Date, double KTJour, std::span<int16_t> bValH) {
  double I0 = 0.0;
  const bool any = HourlyModel(Mode, Date, KTJour, I0);
  const size_t n = std::min<size_t>(24, bValH.size());
  if (!any) {
    std::fill_n(bValH.begin(), n, int16_t{0});
    return;
  }
  if (Mode & 2u) {
    for (size_t h = 0; h < n; ++h) bValH[h] = Round16(fKtH[h] * 1000.0);
  } else if (Mode & 4u) {
    for (size_t h = 0; h < n; ++h) bValH[h] = Round16(fKtH[h] * I0 * fSinH[h]);
  }
}

// As the integer overload, with bit 3 added for MJ/m2 per hour; 24 elements are required as soon
// as one of the three output bits is set.
void TGenerSynthe::GenerKTHeuresJ(uint8_t Mode, const TDate& Date, double KTJour, std::span<double> bValH) {
  if ((Mode & 14u) != 0 && bValH.size() < 24) throw std::out_of_range("GenerKTHeuresJ: fewer than 24 hours");
  double I0 = 0.0;
  const bool any = HourlyModel(Mode, Date, KTJour, I0);
  if (!any) {
    std::fill_n(bValH.begin(), std::min<size_t>(24, bValH.size()), 0.0);
    return;
  }
  for (int h = 0; h < 24; ++h) {
    if (Mode & 2u)
      bValH[h] = static_cast<double>(Round(fKtH[h] * 1000.0));
    else if (Mode & 4u)
      bValH[h] = static_cast<double>(Round(fKtH[h] * I0 * fSinH[h]));
    else if (Mode & 8u)
      bValH[h] = fKtH[h] * I0 * kConvWMJ * fSinH[h];
  }
}

void TGenerSynthe::GenerKTHeuresM(uint8_t Mois) {
  CheckMonth(Mois);
  for (int d = 1; d <= ThreadMonthDays(Mois); ++d) {
    const double kt = d <= static_cast<int>(KTJours.size()) ? KTJours[d - 1] : 0.0;
    // The output row is the one HourlyModel has just filled, and mode 4 writes the same values
    // into it again.
    GenerKTHeuresJ(4, MakeTDate(kSynthYear, Mois, d, 0, 0, 0), kt, std::span<int16_t>(GlobalH[d]));
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Temperatures

void TGenerSynthe::GenerTemper(uint8_t NoMois, double aTGlobDeb, double aTMoisReq) {
  // Declared outside the try block so that the error record can tell the stage, day and hour
  // reached.
  int stage = 0, curDay = 0, curHour = 0, iter = 0;
  double penteMatin = -0.5;
  try {
    CheckMonth(NoMois);
    if (RegionTemp < 1 || RegionTemp > 9) throw std::out_of_range("RegionTemp out of 1..9");
    const TGeoSite& site = *SiteSynthe;
    const int n = ThreadMonthDays(NoMois);
    const double Tm = aTMoisReq;
    const double lat = site.Latitude;
    const double latDeg = std::fabs(lat) / kDegToRad;

    // 0. Start temperature.
    TGlob24hA = std::clamp(TGlob24hA, Tm - 7.0, Tm + 7.0);
    // A start of 0 means none given: the walk then continues from the last midnight of the month
    // before.
    const double tStart = std::fabs(aTGlobDeb) < 1e-9 ? TGlob24hA : aTGlobDeb;

    // 1. Sun and daily clearness of each day.
    stage = 1;
    std::array<int, 33> lever{}, coucher{};
    // 33 entries, because day 31 also needs the midnight that follows it, M[32].
    std::array<double, 33> ktJ{}, M{}, X{};
    TSunGeom sun(site, MakeTDate(80, NoMois, 1, 0, 0, 0), site.HLeg);
    for (int j = 1; j <= n; ++j) {
      curDay = j;
      sun.SetDateHour(1980, NoMois, j, 0.0);
      lever[j] = static_cast<int>(Round(sun.HSunrise)) + 1;
      coucher[j] = static_cast<int>(Round(sun.HSunset));
      const double h0 = ExtraTerrJour(lat, sun.DeclinR, DayOfYear(1980, NoMois, j));
      double g = 0.0;
      for (int h = 0; h < 24; ++h) g += GlobalH[j][h];
      // Read from the generated irradiance, so the month's hourly values must exist before its
      // temperatures.
      ktJ[j] = g * kConvWMJ / std::max(h0, 0.01);
      M[j] = Tm;
      M[j + 1] = Tm;
      X[j] = 0.0;
    }

    // 2. Seasonal month of the tables.
    stage = 2;
    // Below 35 degrees of latitude the June column serves all year; farther south the months shift
    // by six, August (8) becoming 14 - 12 = 2.
    int mS = NoMois;
    if (latDeg < 35.0)
      mS = 6;
    else if (lat < 0)
      mS = NoMois + 6 > 12 ? NoMois + 6 - 12 : NoMois + 6;
    const int r = RegionTemp - 1;
    const int window = kWarmWindowHours[r][mS - 1];
    const int lag = kWarmLagHours[r][mS - 1];
    const double factor = kWarmFactor[r][mS - 1];
    const double nightCool = kNightCoolHours[mS - 1];

    // 3 to 6. Random walk of the midnight temperatures around the monthly mean less the usual night drop.
    const double DT = DTMoy_0hA;
    if (!TAmbMonthly) {
      stage = 3;
      const double Tn = Tm - DT;
      double P = 0.0, E = Tn;
      for (int k = 1;; ++k) {
        M[1] = tStart - DT;
        int nHigh = 0, nLow = 0;
        stage = 4;
        for (int j = 1; j <= n; ++j) {
          curDay = j;
          const double c = (latDeg > 35.0 && (mS == 12 || mS == 1 || mS == 2)) ? -0.04 : 0.04;
          // Clear days warm and dull days cool, except in winter beyond 35 degrees, where the
          // signs are swapped. A step of 0.04 per hour moves the next midnight by 0.96 degrees.
          const double Dj = ktJ[j] > 0.7 ? c : (ktJ[j] > 0.3 ? 0.0 : -c);
          iter = 0;
          do {
            ++iter;
            X[j] = P + Dj + RandomGaussLim(0.0, 0.08, -3.0, 3.0);
            E = M[j] + 24.0 * X[j];
            if (E > Tn + 6.0) ++nHigh;
            if (E < Tn - 6.0) ++nLow;
          } while (!(E > Tn - 6.0 && E < Tn + 6.0) && iter <= 100);
          M[j + 1] = E;
        }
        stage = 5;
        // The month must end within 2 degrees of the usual midnight value. Otherwise the drift P
        // is nudged against the side that had more rejected draws, and the whole month is redrawn.
        const bool inside = E > Tn - 2.0 && E < Tn + 2.0;
        if (!inside) {
          if (nHigh > 5 && nHigh > nLow)
            P -= 0.03;
          else if (nLow > 5 && nLow > nHigh)
            P += 0.03;
        }
        if (inside || k > 100) break;
      }
      stage = 6;
      // Removes the linear trend over the month while M[1] stays put: an end 1.5 degrees too warm
      // over 30 days lowers day 30 by 29 * 0.05 = 1.45.
      const double C = (M[n + 1] - Tn) / n;
      for (int j = 1; j <= n; ++j) M[j] -= (j - 1) * C;
      TGlob24hA = M[n + 1] + DT;
    }

    // 7 to 9. Daily profiles, iterated on the morning slope until each day ends near the next midnight value.
    double sumMeans = 0.0;
    std::array<double, 24> W{};
    for (int j = 1; j <= n; ++j) {
      curDay = j;
      stage = 7;
      W.fill(0.0);
      const int hLast = std::min(23, coucher[j] + lag - 1);
      for (int h = std::max(0, lever[j]); h <= hLast; ++h) {
        // With a window of 9 and a lag of 3, hour 14 averages the irradiance of hours 7 to 15; the
        // ends are cut to the day.
        const int s = h - window / 2 - lag;
        const int t0 = std::max(0, s), t1 = std::min(23, s + window - 1);
        if (t1 < t0) continue;
        double g = 0.0;
        for (int t = t0; t <= t1; ++t) g += GlobalH[j][t];
        W[h] = g / (t1 - t0 + 1) / 1000.0 * factor;
      }
      stage = 8;
      double dayMean = 0.0;
      for (;;) {
        ++iter;
        double B = 0.0, dT = 0.0, prev = 0.0, T = 0.0, e = 0.0, sum = 0.0, end = 0.0;
        for (int h = 0; h <= 24; ++h) {
          curHour = h;
          if (h == 0)
            T = M[j];
          else if (h < lever[j])
            T += penteMatin;
          else if (h < coucher[j] + lag - 1 && h <= 23)
            T = B + W[h];
          else {
            // Evening cooling goes on at the last hourly change, at least 0.2 degrees, scaled by
            // 10 over the night length in the table.
            dT = std::min(dT, -0.2);
            T += dT * 10.0 / nightCool;
          }
          dT = T - prev;
          prev = T;
          if (h > 0 && !TAmbMonthly) {
            e = 0.7 * e + RandomGaussLim(0.0, 0.2, -3.0, 3.0);
            T += e;
          }
          // The temperature just before the daytime regime is the base to which the solar warming
          // is added.
          if (h == lever[j] - 1) B = T;
          if (h <= 23) {
            const int16_t v = Round16(100.0 * T);
            TemperH[j][h] = v;
            sum += v / 100.0;
          } else {
            // Hour 24 is not stored; it serves to compare the day's end with the next midnight.
            end = T;
          }
        }
        dayMean = sum / 24.0;
        const double err = end - M[j + 1];
        // Ending too warm makes the morning slope steeper downwards: 2 degrees over with lever at
        // 7 lowers it by 0.057 per hour. The slope carries over to the next day.
        penteMatin -= 0.2 * err / std::max(lever[j], 1);
        if (std::fabs(err) < 1.0 || iter > 200) break;
      }
      stage = 9;
      sumMeans += dayMean;
    }

    // 10. The month's mean made exact.
    const long offset = Round(100.0 * (sumMeans / n - Tm));
    double sumDrop = 0.0;
    for (int j = 1; j <= n; ++j) {
      for (int h = 0; h < 24; ++h) TemperH[j][h] = static_cast<int16_t>(TemperH[j][h] - offset);
      sumDrop += Tm - TemperH[j][0] / 100.0;
    }
    // The mean gap between the month and its midnights sets the level of the next month's walk.
    DTMoy_0hA = sumDrop / n;
  } catch (const std::exception& ex) {
    // The month number may itself be the error, so the month table is read only for a valid one.
    const int nDays = NoMois >= 1 && NoMois <= 12 ? ThreadMonthDays(NoMois) : 0;
    WriteLogMsg(std::string(ex.what()) + "\r\nNoMois=" + std::to_string(NoMois) + ", NoJour=" +
                    std::to_string(curDay) + ", Heure=" + std::to_string(curHour) + ", Position = " +
                    std::to_string(stage) + ", NEssaiJ = " + std::to_string(iter) + ", PenteMatin = " +
                    ReStrCompact(penteMatin, 3) + ", GlobalVars.NBJourMois[NoMois] = " + std::to_string(nDays),
                "TGenerSynthe", "GenerTemper", ltErr);
    throw;
  }
}

void TGenerSynthe::GenerTemperJ(uint8_t /*Mode*/, const TDate& /*Date*/, double TempA, double TempM,
                                std::span<const double> GlobH, std::span<double> TempH) const {
  if (GlobH.size() < 21 || TempH.size() < 24) throw std::out_of_range("GenerTemperJ: fewer than 24 hours");
  std::array<double, 25> W{};
  double S = 0.0;
  for (int i = 4; i <= 24; ++i) {
    // Three hours of delay and 20 degrees per kWh/m2: 1.8 MJ/m2 at index 12 warms index 15 by 10
    // degrees.
    W[i] = 20.0 * GlobH[i - 4] / 3.6;
    S += W[i];
  }
  // Solves for the base that makes the daily mean exactly TempM. The five ramp hours add up to 2.5
  // TempA + 2.5 Tb and the other 19 to 19 Tb, hence 21.5.
  const double Tb = (24.0 * TempM - 2.5 * TempA - S) / 21.5;
  for (int i = 1; i <= 24; ++i) TempH[i - 1] = (i < 6 ? TempA + i * (Tb - TempA) / 6.0 : Tb) + W[i];
}

// ---------------------------------------------------------------------------------------------------------------
// Monthly values

double TGenerSynthe::GlobalMois(uint8_t Mois) const {
  CheckMonth(Mois);
  long sum = 0;
  for (int d = 1; d <= ThreadMonthDays(Mois); ++d)
    for (int h = 0; h < 24; ++h) sum += GlobalH[d][h];
  return sum * kConvWMJ;
}

double TGenerSynthe::TemperMois(uint8_t Mois) const {
  CheckMonth(Mois);
  const int n = ThreadMonthDays(Mois);
  long sum = 0;
  for (int d = 1; d <= n; ++d)
    for (int h = 0; h < 24; ++h) sum += TemperH[d][h];
  return static_cast<double>(sum) / (n * 2400.0);
}

double TGenerSynthe::NormaliseMois(uint8_t Mois) {
  const TGeoSite& target = TargetSite();
  const double g = GlobalMois(Mois);
  // Irradiance is corrected by a ratio and temperature by a shift: 400 generated for a target of
  // 420 gives 1.05. A nearly dark month keeps factor 1, as its ratio would be meaningless.
  const double F = g < 0.1 ? 1.0 : target.GlobalM[Mois] / g;
  const long dT = Round(100.0 * (target.TempM[Mois] - TemperMois(Mois)));
  for (int d = 1; d <= ThreadMonthDays(Mois); ++d)
    for (int h = 0; h < 24; ++h) {
      GlobalH[d][h] = Round16(GlobalH[d][h] * F);
      TemperH[d][h] = static_cast<int16_t>(TemperH[d][h] + dT);
    }
  return F;
}

// The month comes from MoisActu because the solver passes nothing but the trial factor;
// AjusteDiffusMois must set it first.
double TGenerSynthe::CalculDiffusMensuel(double aKTCorr) const {
  CheckMonth(MoisActu);
  double sum = 0.0;
  for (int d = 1; d <= ThreadMonthDays(MoisActu); ++d)
    for (int h = 0; h < 24; ++h)
      sum += DiffusHorErbs_KT(GlobalH[d][h], aKTCorr * KTHourH[d][h] / 1000.0);
  return sum * kConvWMJ;
}

double TGenerSynthe::AjusteDiffusMois(uint8_t aMois) {
  CheckMonth(aMois);
  MoisActu = aMois;
  auto f = [this](double x) { return CalculDiffusMensuel(x); };
  // Finds the factor on the hourly clearness for which the diffuse correlation sums to the site's
  // monthly diffuse. The global values stay as they are, so they must already be normalised.
  const double F = FInverseGauss(SiteSynthe->DiffusM[aMois], 1.0, 0.02, 5e-5, 20, f);
  for (int d = 1; d <= ThreadMonthDays(aMois); ++d)
    for (int h = 0; h < 24; ++h)
      DiffusH[d][h] = Round16(DiffusHorErbs_KT(GlobalH[d][h], F * KTHourH[d][h] / 1000.0));
  return F;
}

// ---------------------------------------------------------------------------------------------------------------
// Whole year

void TGenerSynthe::WriteMonth(uint8_t Mois) {
  TSynthHourlyYear& y = *fYear;
  // Index of the month's first hour in the year: March starts at (31 + 28) * 24 = 1416.
  int first = 0;
  for (int m = 1; m < Mois; ++m) first += kMonthDays[m] * 24;
  for (int d = 1; d <= kMonthDays[Mois]; ++d)
    for (int h = 0; h < 24; ++h) {
      const int i = first + (d - 1) * 24 + h;
      y.GlobHor[i] = static_cast<float>(GlobalH[d][h] * kConvWMJ);
      y.DiffHor[i] = static_cast<float>(DiffusH[d][h] * kConvWMJ);
      y.TAmb[i] = static_cast<float>(TemperH[d][h] / 100.0);
    }
}

// Opt selects the stages to run. Both refusals return before the flags, the random sequence or the
// stored year are changed.
bool TGenerSynthe::GenerFichierAnnuel(uint8_t Opt) {
  if (!SiteSynthe || !SiteSynthe->IsValid()) {
    WriteLogMsg("No valid site for the synthetic generation", "TGenerSynthe", "GenerFichierAnnuel", ltErr);
    return false;
  }
  if (!fMarkov) fMarkov = &DefaultMarkovKt();
  if ((Opt & kOptKt) && !fMarkov->IsLoaded()) {
    WriteLogMsg("The Markov matrices of daily clearness indices are missing", "TGenerSynthe", "GenerFichierAnnuel",
                ltErr);
    return false;
  }
  TGeoSite& site = *SiteSynthe;
  const TSynthYearDays yearDays;

  // The flags of the generated data (the positions of the meteo options they stand for).
  Calcul &= (1u << 1) | 0xFFFF0000u;
  Calcul |= (1u << 0) | (1u << 5) | (1u << 10);
  if (Opt & kOptTemper) Calcul |= 1u << 6;
  if (RenormMois) Calcul |= 1u << 11;
  const bool diffuseValid = IsValidDiffuse(site);
  // The outside generator, which alone reads the choice to honour the site's monthly diffuse (AskDiffHorRenorm),
  // is never present on this platform: the choice is honoured here, as the measured-diffuse option is, so that the
  // generation dialog's box has its effect (it starts checked exactly when the site's diffuse values are valid, as
  // the fallback to this generator would set the option).
  const bool adjustDiffuse = diffuseValid && (AskDiffHorRenorm || ((Calcul >> 1) & 1u));
  if (adjustDiffuse)
    Calcul |= 1u << 1;
  else
    Calcul &= ~(1u << 1);

  KTJours.assign(31, 0.0);
  // Must precede the clearness ratios, which divide by these values.
  CalculExtraTerrMensuels(site);
  // December's means start January, so the year joins up with itself; both are zeroed after use to
  // let later months continue from the previous one.
  double KD = site.GlobalM[12] / std::max(site.ExtraterrM[12], 0.01);
  double TD = site.TempM[12];
  NEssaisJ = 0;
  NEssaisH = 0;
  SeedRandom();
  GenerationON = true;
  // Cleared until all twelve months are written, so an interrupted run doesn't announce diffuse or
  // temperature values.
  fYear->HasDiffuse = false;
  fYear->HasTemperature = false;

  for (uint8_t m = 1; m <= 12; ++m) {
    if (Opt & kOptKt) {
      if (site.ExtraterrM[m] > 0.01)
        GenerKTJours(1, m, KD, site.GlobalM[m] / site.ExtraterrM[m], KTJours);
      else
        std::fill(KTJours.begin(), KTJours.end(), 0.0);
      GenerKTHeuresM(m);
      KD = 0.0;
    }
    if (Opt & kOptTemper) {
      GenerTemper(m, TD, site.TempM[m]);
      TD = 0.0;
    }
    if (Opt & kOptWrite) {
      // The order matters: the diffuse is fitted to the normalised global, and the month is
      // written last.
      if (RenormMois) NormaliseMois(m);
      if (adjustDiffuse) AjusteDiffusMois(m);
      WriteMonth(m);
    }
  }
  if (Opt & kOptWrite) {
    fYear->HasDiffuse = true;
    fYear->HasTemperature = (Opt & kOptTemper) != 0;
  }
  GenerationON = false;
  return true;
}

void TGenerSynthe::GenereKTJoursAn(std::span<const double> EGlobM, std::span<double> EGlobJ) {
  // Both arrays count from 1, hence 13 and 366 elements; element 0 of the result is not written.
  if (EGlobM.size() < 13 || EGlobJ.size() < 366) throw std::out_of_range("GenereKTJoursAn: arrays too short");
  const TSynthYearDays yearDays;
  CalculExtraTerrMensuels(*SiteSynthe);
  double start = 0.5;
  std::array<double, 31> work{};
  int firstDay = 1;
  for (uint8_t m = 1; m <= 12; ++m) {
    // A month without sun is skipped, leaving its days in EGlobJ as the caller set them, while
    // firstDay still advances.
    if (SiteSynthe->ExtraterrM[m] > 1e-9) {
      GenerKTJours(2, m, start, EGlobM[m], work);
      start = 0.0;
      for (int d = 0; d < kMonthDays[m]; ++d) EGlobJ[firstDay + d] = work[d];
    }
    firstDay += kMonthDays[m];
  }
}

void TGenerSynthe::Histogrammes(int16_t Opt, double Deb, double Bin, int16_t NCan, const std::string& Titre) {
  if (Opt == 0) return;
  Histo.reset();
  switch (Opt) {
    case 1:
      break;
    case 2:
      TitH = "KT journaliers sur l'année";
      Deb = 0.0, Bin = 0.02, NCan = 50;
      break;
    case 3:
      TitH = "Différences  KTGénéré - KTMois";
      // Range in thousandths of clearness, the unit of GenerKTJours: 20 bins of 10 cover -100 to
      // 100.
      Deb = -100.0, Bin = 10.0, NCan = 20;
      break;
    case 12:
      TitH = "Distributions KT horaires";
      Deb = 0.0, Bin = 0.02, NCan = 50;
      break;
    case 13:
      TitH = "Différences  KTGénéré - KTjours (horaires) pour juin, KT=0.6";
      Deb = -0.15, Bin = 0.01, NCan = 30;
      break;
    default:
      // An unknown number shows a warning box, then falls back on the caller's title, range and
      // bin count.
      MessageBoxSafe("Histo non défini", "Histogrammes", 48);
      TitH = Titre;
      break;
  }
  Histo = std::make_unique<THistogramme>(Deb, Bin, NCan);
}

}  // namespace tarvik
