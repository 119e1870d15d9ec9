#pragma once
// The program's own generator of synthetic hourly meteo years: from the twelve monthly values of a site (global
// horizontal irradiation, optionally diffuse, mean ambient temperature) to one hourly year of 1990 (8760 hours) of
// global, diffuse and ambient temperature.
//
// - Daily clearness indices: a Markov chain over the library of transition matrices of Aguiar, Collares-Pereira and
//   Conde (1988), the month's series redrawn until its mean is close to the monthly index.
// - Hourly clearness indices: the time-dependent autoregressive Gaussian model of Aguiar and Collares-Pereira (1992),
//   the day redrawn until its mean is close to the daily index.
// - Diffuse: the correlation of Erbs, Klein and Duffie; optionally scaled to the site's monthly diffuse.
// - Temperatures: a daily random walk of the midnight temperature and an irradiance-driven daily profile.
// - Each month optionally renormalised to the site's monthly global and temperature.
//
// Units: irradiation MJ/m2, irradiance W/m2, temperatures degrees C (the hourly work arrays hold W/m2 and hundredths
// of degrees). Random draws come from the generator's own engine, not one shared by the process: generators run on
// workers side by side, and a shared engine would be drawn from by several threads at once. It is seeded from the
// clock at every yearly run unless a seed was given (SetRandomSeed), in which case a run always gives the same
// year.
//
// The generation loops allocate nothing: the work arrays are fixed-size members.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "base/objects/obj_pv.h"
#include "meteo/markov_kt.h"
#include "site/geo_site.h"
#include "util/math/histogram.h"
#include "util/text/date_type.h"

namespace tarvik {

// One month of hourly values: [day 1..31][hour 0..23] (row 0 unused).
using TTabMH = std::array<std::array<int16_t, 24>, 32>;

inline constexpr int kSynthYear = 90;  // the generated year, 1990 (two-digit form)
inline constexpr int kSynthHours = 8760;
// An hour at 1 W/m2, in MJ/m2.
inline constexpr double kConvWMJ = 0.0036;

// The generated year in plain arrays, hour 1 of 1 January 1990 at index 0.
struct TSynthHourlyYear {
  std::array<float, kSynthHours> GlobHor{};  // MJ/m2 per hour
  std::array<float, kSynthHours> DiffHor{};  // MJ/m2 per hour
  std::array<float, kSynthHours> TAmb{};     // degrees C
  bool HasDiffuse = false;
  bool HasTemperature = false;
};

// Days of the months of the non-leap generated year.
int SynthMonthDays(int month);

class TGenerSynthe : public TObjPV {
 public:
  // Bits of the GenerFichierAnnuel option.
  static constexpr uint8_t kOptKt = 1;        // daily and hourly clearness indices
  static constexpr uint8_t kOptWrite = 2;     // diffuse, renormalisation, writing of the hours
  static constexpr uint8_t kOptTemper = 4;    // temperatures

  // The site is the caller's (not owned); it may be null until InitInst.
  explicit TGenerSynthe(TGeoSite* aSiteSynthe = nullptr);
  ~TGenerSynthe() override;
  std::string_view ClassName() const override { return "TGenerSynthe"; }

  // An owned copy of the site (an empty site when null); AskDiffHorRenorm from its monthly diffuse values.
  void InitInst(const TGeoSite* aLieuGeogr);

  // ---- Random draws
  // Every later yearly run (and the draws until then) starts from this seed.
  void SetRandomSeed(uint64_t seed);
  // Back to seeding from the clock at each yearly run.
  void ClearRandomSeed() { fSeed.reset(); }
  const std::optional<uint64_t>& RandomSeed() const { return fSeed; }
  // Reseeds the engine now (the fixed seed when given, else the clock) and forgets the spare normal value.
  void SeedRandom();

  // ---- The Markov library (by default the one of the read-only data folder)
  void SetMarkovLibrary(const TMarkovKtLibrary* aLibrary) { fMarkov = aLibrary; }
  const TMarkovKtLibrary* MarkovLibrary() const { return fMarkov; }

  // ---- Daily and hourly models
  // One month of daily values into KTJ[0..n-1]: mode 1, KTMois is the monthly clearness index and KTJ gets daily
  // indices; mode 2, KTMois is the monthly irradiation (MJ/m2) and KTJ gets daily irradiations. KTDeb > 0 restarts
  // the chain from that index. KTJ must hold the month's days (else std::out_of_range).
  void GenerKTJours(uint8_t Mode, uint8_t Mois, double KTDeb, double KTMois, std::span<double> KTJ);
  // The 24 hours of the day of Date. Mode bits: 0 KTJour is the day's irradiation (MJ/m2); 1 bValH gets kt x 1000;
  // 2 bValH gets the global irradiance (W/m2); 3 (real form only) the global irradiation (MJ/m2); 4 the hours are
  // scaled to add up to the daily value. Also fills the day's rows of GlobalH, DiffusH, KTHourH. The integer form
  // writes the hours within bValH's length; the real form needs 24 values when an output bit is set (else
  // std::out_of_range).
  void GenerKTHeuresJ(uint8_t Mode, const TDate& Date, double KTJour, std::span<int16_t> bValH);
  void GenerKTHeuresJ(uint8_t Mode, const TDate& Date, double KTJour, std::span<double> bValH);
  // Every day of the month from KTJours.
  void GenerKTHeuresM(uint8_t Mois);
  // Hourly temperatures of a month into TemperH from GlobalH; aTGlobDeb the start temperature (0: continue from
  // the previous month), aTMoisReq the monthly mean.
  void GenerTemper(uint8_t NoMois, double aTGlobDeb, double aTMoisReq);
  // 24 temperatures of one day from its hourly irradiations (MJ/m2), the previous temperature and the day's mean.
  void GenerTemperJ(uint8_t Mode, const TDate& Date, double TempA, double TempM, std::span<const double> GlobH,
                    std::span<double> TempH) const;

  // ---- Monthly values of the work arrays
  double GlobalMois(uint8_t Mois) const;  // MJ/m2
  double TemperMois(uint8_t Mois) const;  // degrees C
  // Scales the month's global to the target site's monthly value and shifts its temperatures to the monthly mean;
  // returns the irradiation factor.
  double NormaliseMois(uint8_t Mois);
  double CalculDiffusMensuel(double aKTCorr) const;
  double AjusteDiffusMois(uint8_t aMois);

  // ---- Whole year
  // Generates the year (option bits kOpt*); false when the Markov library is missing or there is no site.
  bool GenerFichierAnnuel(uint8_t Opt);
  // Daily irradiations of a year (EGlobJ[1..365]) from monthly ones (EGlobM[1..12]), both MJ/m2, 1-based.
  void GenereKTJoursAn(std::span<const double> EGlobM, std::span<double> EGlobJ);
  // Prepares the diagnostic histogram fed by the generation (OptHisto selects the quantity).
  void Histogrammes(int16_t Opt, double Deb, double Bin, int16_t NCan, const std::string& Titre);

  // The generation site.
  TGeoSite* Site() const { return SiteSynthe; }
  // The monthly values the months are renormalised to (null: the generation site's; a meteo object gives its own
  // site).
  void SetRenormTarget(const TGeoSite* aSite) { fRenormTarget = aSite; }
  // The generated year (after GenerFichierAnnuel with kOptWrite).
  const TSynthHourlyYear& Year() const { return *fYear; }
  // Whether the site's monthly diffuse values are usable for a renormalisation.
  static bool IsValidDiffuse(const TGeoSite& site);
  // Fills the site's monthly extraterrestrial irradiations (1990) and their yearly sum.
  static void CalculExtraTerrMensuels(TGeoSite& site);

  // ---- Fields
  TTabMH GlobalH{};  // W/m2
  TTabMH DiffusH{};  // W/m2
  TTabMH TemperH{};  // hundredths of degrees C
  TTabMH KTHourH{};  // kt x 1000
  std::vector<double> KTJours;
  TGeoSite* SiteSynthe = nullptr;
  bool GenerationON = false;
  double LimKTJours = 0.015;
  double LimKTHeures = 0.025;
  double LimDTMois = 0.5;
  int16_t RegionTemp = 1;
  uint8_t RenormMois = 1;
  bool AskDiffHorRenorm = false;
  uint32_t NEssaisJ = 0;
  uint32_t NEssaisH = 0;
  int32_t MoisActu = 0;
  int16_t OptHisto = 0;
  // The diagnostic histogram; a plot of it is made by the window that shows it (plots are drawn above this
  // layer), so the generator holds none.
  std::unique_ptr<THistogramme> Histo;
  int32_t KTJourA = 0;
  int32_t NEssaisJM = 0;
  double TGlob24hA = 0.0;
  double DTMoy_0hA = 3.0;
  std::string TitH;
  bool IsMeteoAndSiteLocal = false;
  // Temperatures stay at the monthly mean at midnight and carry no hourly noise (the meteo option of monthly
  // temperatures).
  bool TAmbMonthly = false;

 private:
  double Uniform();
  int UniformInt(int n);
  double RandomGauss(double mean, double sigma);
  double RandomGaussLim(double mean, double sigma, double nSigInf, double nSigSup);
  // The hourly model of one day into fKtH, fSinH; returns false for a day without value (all zero).
  bool HourlyModel(uint8_t Mode, const TDate& Date, double KTJour, double& I0);
  void WriteMonth(uint8_t Mois);
  const TGeoSite& TargetSite() const;

  std::unique_ptr<TGeoSite> fOwnedSite;
  const TGeoSite* fRenormTarget = nullptr;
  std::unique_ptr<TSynthHourlyYear> fYear;
  const TMarkovKtLibrary* fMarkov = nullptr;
  std::mt19937_64 fRandom;
  std::optional<uint64_t> fSeed;
  bool fHasSpare = false;
  double fSpare = 0.0;
  std::array<double, 24> fKtH{};
  std::array<double, 24> fSinH{};
};

}  // namespace tarvik
