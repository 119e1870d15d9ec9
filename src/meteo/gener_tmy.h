#pragma once
// Typical meteorological year: from three or more hourly years of one site, for every calendar month the year whose
// daily statistics are closest to the long-term ones (weighted Finkelstein-Schafer statistics over daily global,
// direct, temperature, dew point, humidity and wind quantities), refined by the method:
// - ISO 15927-4: among the three best, the month whose mean wind speed is nearest the long-term mean;
// - Sandia / NSRDB TMY3, TDY, TGY, TPY: the five best re-ranked by the closeness of mean and median, then the months
//   with the longest or most frequent spells (runs of days beyond the 33rd/67th long-term percentiles), or without
//   any, are excluded.
// The chosen months are joined into one hourly year 1990 (8760 hours, 29 February dropped) and the month junctions
// of temperature, wind and precipitable water smoothed.
//
// The years are given as hourly arrays (TTMYYearData); the meteo objects convert to and from them. Years are visited
// in the order in which they were added; ties between equal statistics are decided by that order.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_ident.h"
#include "site/geo_site.h"
#include "util/math/accumulators.h"
#include "util/text/date_type.h"

namespace tarvik {

class TMeteo;

// The hourly variables a typical year carries over from its source years, in this order.
inline constexpr std::array<TVarIdent, 15> kTMYCopyVars{viGlobHor, viDiffHor, viBeamHor, viBeamNor, viGlobInc,
                                                         viDNIMeas, viGlPMeas, viT_Amb,   viWindVel, viPrecWat,
                                                         viRelHum,  viLinke,   viAoD,     viAlbedo,  viT_DewPt};
inline constexpr int kNTMYCopyVars = static_cast<int>(kTMYCopyVars.size());
// Position of a variable in kTMYCopyVars; -1 when it is not carried.
int TMYCopyVarIndex(TVarIdent aVar);

inline constexpr int kTMYHours = 8760;
// A missing hourly or daily value.
inline constexpr double kTMYNoValue = -99.0;

// Dew point (degrees C) of a temperature (degrees C) and a relative humidity (fraction) by the Magnus formula
// (17.62, 243.12 C); NaN for a humidity not above 0.
double DewPointMagnus(double aTemp, double aRelHum);

// One year of hourly data of a site, as the generation reads it.
struct TTMYYearData {
  std::string Name;     // the key of the year (its meteo file name)
  std::string TypeM;    // the year's label (its four-digit year)
  std::string SourceM;  // the source text
  tSourceTypeMet SourceTypeOrig = tSourceTypeMet::stNone;
  TDate FirstDate = kDefaultDate;  // date of the first hour
  // Hourly values of the carried variables from FirstDate (empty: the year lacks the variable); values at or below
  // -98.9 are missing.
  std::array<std::vector<float>, kNTMYCopyVars> Hourly;
  // The year's site with its monthly values (null: an empty site).
  std::unique_ptr<TGeoSite> Site;
  uint32_t MetOptions = 0;  // the option set of the year's meteo (TMetOptSet)

  bool Has(TVarIdent aVar) const;
  const std::vector<float>& Values(TVarIdent aVar) const;
  int FullYearOfData() const;
  // Hour index of a date of the year's own calendar year (month, day, hour); -1 outside the data.
  int HourIndex(int aMonth, int aDay, int aHour) const;
  // Days of the month whose 24 hours are all within the data.
  int NDayMeasure(int aMonth) const;
};

// Statistics of one year.
struct TTMYSingleYearRec {
  std::string fMeteoName;
  std::array<std::map<tVarWeight, std::unique_ptr<TCumulativeDistribution>>, 13> fMonthsDistribs;  // 1..12
  VarWeightSet fVarWeights;
  std::array<double, 13> fVarDistribSum{};
  std::array<double, 13> fCloseMeanMedian{};
  std::array<std::map<tVarWeight, int>, 13> fLongestRun;
  std::array<std::map<tVarWeight, int>, 13> fRunCount;

  // One distribution (room for 31 days) per month for each weighted variable.
  void InitData();
  // The month's daily values of the variable, ascending when aSorted, else in the order added (each distinct value
  // once); empty for a month outside 1..12 or a variable without a distribution.
  std::vector<double> GetValues(int aMonth, tVarWeight aVar, bool aSorted) const;
};

// The year data of a meteo object: its file name as key, its labels, its hourly variables (those carried), its
// site and options.
TTMYYearData TMYYearDataFromMeteo(TMeteo& aMeteo);

// Finkelstein-Schafer statistic of a month of one year against the long-term distribution of that month: the sum
// over the year's distinct values x of |F_year(x) - F_longterm(x)|, divided by the year's number of values. The
// long-term distribution must hold the year's values. 0 for an empty year.
double FinkelsteinSchaferStat(TCumulativeDistribution& aYear, TCumulativeDistribution& aLongTerm);

// The result of a generation besides its hourly data.
struct TTMYResult {
  std::array<std::vector<float>, kNTMYCopyVars> Hourly;  // 8760 values for the carried variables, else empty
  uint32_t MetOptions = 0;
  std::array<std::string, 13> SelectedYear;  // 1..12: name of the year chosen for the month
  double YrToYrVariability = 0.0;            // percent
  std::map<tVarWeight, double> LongTermMean;
  std::map<tVarWeight, double> YrToYrVariabilities;
  std::string Sources;  // the years' source texts, each followed by ";", the last met first
  tSourceTypeMet SourceTypeOrig = tSourceTypeMet::stNone;
  std::string TMYMonthsM;
  std::string SourceM;
  std::string TypeM;
  std::string NomF;
  std::unique_ptr<TGeoSite> Site;  // the site the result meteo is built on (long-term monthly values, multi-year)
};

class TGenerTMY : public TObjPV {
 public:
  enum TGenerTMYOptions : uint8_t { gtoNone, gtoISOWindSelection, gtoSandiaMonthExclusion };

  TGenerTMY();
  ~TGenerTMY() override;
  std::string_view ClassName() const override { return "TGenerTMY"; }

  // ---- Method, weights, option
  void SetTMYGenerMethod(tSourceTypeMet aSourceType);
  tSourceTypeMet GetTMYGenerMethod() const { return fTMYGenerMethod; }
  void SetVarWeight(tVarWeight aVar, int aVal);
  int GetVarWeight(tVarWeight aVar) const;
  void SetTMYOption(TGenerTMYOptions aOption);
  TGenerTMYOptions GetTMYOption() const { return fTMYOption; }
  // Every month's long-term distribution holds the variable with at least one value.
  bool ContainsVar(tVarWeight aVar) const;

  // ---- The years
  // Takes the year; false (and the year dropped) when a year of the same name is already held.
  bool AddYearForTMY(TTMYYearData&& aYear);
  // Takes the meteo object (keyed by its file name NomF); when a year of that name is already held, the object is
  // freed, aMeteo becomes null and the result is false.
  bool AddMetForTMY(std::unique_ptr<TMeteo>& aMeteo);
  // Keeps only the years named in the list, then loads the named years not yet held from the meteo folder
  // (names that are not found are skipped).
  void SetMeteoForTMY(const std::vector<std::string>& aMeteoNameList);
  void RemoveMetForTMY(const std::string& aMeteoName);
  bool ContainsMetForTMY(const std::string& aMeteoName) const;
  int NYears() const { return static_cast<int>(fYears.size()); }
  // Forgets every year and every result.
  void ResetMeteoList();

  // ---- Generation and results
  // Nothing with fewer than three years.
  void GenerateTMY();
  bool HasResult() const { return fResult != nullptr; }
  const TTMYResult* GetResult() const { return fResult.get(); }
  const TGeoSite* GetLongTermSite() const { return fSiteLongTermMean.get(); }
  // The generated year's site (its monthly values are the year's): the site of the result meteo, not owned apart.
  const TGeoSite* GetTMYSite() const;
  // The generated year as a meteo object (null before a generation, or when the years were given without meteo
  // objects and no meteo could be built).
  TMeteo* GetTMYMeteo() const { return fTMYMeteoOutput.get(); }
  // Checks the generated year (TMeteo::VerifMeteo); without error or warning writes it to its file NomF in aFolder
  // (the meteo folder when empty) and returns it; otherwise, or without a result, null.
  TMeteo* SaveTMY(const std::string& aFolder = {});
  // The years as "2001-2003", "2001;2003", "2001-2002;2005".
  std::string GetTMYYears() const;
  // For each month the TypeM of the year selected for it ("" when none).
  std::array<std::string, 12> GetTMYMonths() const;
  TCumulativeDistribution* GetLongTermMonthDistrib(int aMonth, tVarWeight aVar) const;
  TCumulativeDistribution* GetSelectedMonthDistrib(int aMonth, tVarWeight aVar) const;
  // The ranked candidate keys and years of a month (after the generation), best first.
  std::vector<std::pair<double, std::string>> MonthCandidates(int aMonth) const;
  const TTMYSingleYearRec* YearRecord(const std::string& aMeteoName) const;

 private:
  struct TCandidate {
    double Key;
    int Year;  // index in fYears
  };

  void ClearResults();
  void InitDistributions();
  void FillDistributions();
  void AddDailyValues(const TTMYYearData& aYear, TTMYSingleYearRec& aRec, int aMonth, tVarWeight aVar);
  void AddYearlyValue(const TTMYYearData& aYear, tVarWeight aVar);
  // The day's value of a weighted quantity (kTMYNoValue when the year has none): its daily maximum, minimum or
  // value over the day's 24 hours, of dew points computed from temperature and humidity when the year has none.
  double DayValue(const TTMYYearData& aYear, tVarWeight aVar, int aMonth, int aDay) const;
  // The 24 hours of a variable on a day of the year's own calendar; false without the variable or the day.
  bool DayHours(const TTMYYearData& aYear, TVarIdent aVar, int aMonth, int aDay, std::array<double, 24>& bHours) const;
  bool HourlyDewPoints(const TTMYYearData& aYear, int aMonth, int aDay, std::array<double, 24>& bDewPoints) const;
  // Over the hours that hold a value (kTMYNoValue when none): the largest, the smallest, and the day's value (the
  // sum of an irradiation, without value when an hour lacks one; the mean of any other quantity).
  static double DailyMax(const std::array<double, 24>& aHours);
  static double DailyMin(const std::array<double, 24>& aHours);
  static double DailyValue(tVarWeight aVar, const std::array<double, 24>& aHours);
  // Takes a year out of a month's candidates.
  void RemoveCandidate(int aMonth, int aYear);
  void ComputeFSStatistics();
  void AddCandidate(std::vector<TCandidate>& aList, double aKey, int aYear) const;
  void SelectLowestSums();
  void ApplyISOWindSelection();
  void RankByMeanMedian();
  void ComputeRuns();
  void ApplyPersistenceExclusion();
  void BuildTMYMeteo();
  void SmoothMonthJunctions();
  void FinaliseTMYMeteo();
  void BuildResultMeteo();
  double MonthlyMeanWind(const TTMYYearData& aYear, int aMonth) const;
  int YearIndex(const std::string& aName) const;
  int SelectedYearIndex(int aMonth) const;

  std::vector<std::unique_ptr<TTMYYearData>> fYears;
  std::vector<std::unique_ptr<TMeteo>> fMeteoTMY;  // parallel to fYears; null for years given as data
  std::unique_ptr<TMeteo> fTMYMeteoOutput;
  std::unique_ptr<TGeoSite> fSiteLongTermMean;
  tSourceTypeMet fTMYGenerMethod = tSourceTypeMet::stNone;
  std::map<tVarWeight, int> fTMYVarWeigths;
  std::vector<std::unique_ptr<TTMYSingleYearRec>> fTMYEachYrDistrib;  // parallel to fYears
  // Per month, the candidate keys ascending, each with its year: a list of keys with a map from key to year name
  // would lose one of two infinite keys (the mean-and-median sum of a year whose statistics are not finite), which
  // no step of 1e-9 separates; the pairs keep both, in the order the years were met.
  std::array<std::vector<TCandidate>, 13> fMonthsLowestVal;
  std::array<std::map<tVarWeight, std::unique_ptr<TCumulativeDistribution>>, 13> fLongTermDistribs;
  std::map<tVarWeight, std::unique_ptr<TCumulativeDistribution>> fYearValDistribs;
  TGenerTMYOptions fTMYOption = gtoNone;
  VarWeightSet fWeighted;  // the variables with a weight above 0 in the generation
  std::unique_ptr<TTMYResult> fResult;
};

}  // namespace tarvik
