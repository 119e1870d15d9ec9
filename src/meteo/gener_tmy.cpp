/*
 * Builds a typical meteorological year by choosing, for each calendar month, the most
 * representative of several real years and joining the twelve months. Each year is held as plain
 * hourly series; daily values from them fill one distribution per month and quantity, for each
 * year and for all years together. The distance between the two ranks the years, and the method
 * then refines that ranking by wind or by mean, median and persistence. The chosen months are
 * copied, smoothed where they meet and turned into a meteo object. Years, their meteo objects and
 * their statistics are parallel lists addressed by one index, so they must change together and
 * results are cleared when a year is removed.
 */
#include "meteo/gener_tmy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// Month lengths of a year of 365 days, 8760 hours in all. Entry 0 is a filler so that months index
// from 1.
constexpr std::array<int, 13> kDays1990{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Gives Values something to return by reference when the variable is not among the copied ones.
const std::vector<float> kNoValues;

// Written as a negation so that NaN counts as missing too, since every comparison with NaN is
// false.
bool IsMissing(double v) { return !(v > -98.9); }

bool IsMeanVar(tVarWeight v) {
  switch (v) {
    case vwGlobalIrrad:
    case vwDirectIrrad:
    case vwDiffuseIrrad:
    case vwMeanDryBulb:
    case vwMeanDewPoint:
    case vwMeanRelHum:
    case vwMeanWindSpeed:
      return true;
    default:
      return false;
  }
}
bool IsMaxVar(tVarWeight v) { return v == vwMaxDryBulb || v == vwMaxDewPoint || v == vwMaxWindSpeed; }
bool IsMinVar(tVarWeight v) { return v == vwMinDryBulb || v == vwMinDewPoint; }
bool IsIrradVar(tVarWeight v) { return v == vwGlobalIrrad || v == vwDirectIrrad || v == vwDiffuseIrrad; }
bool IsDewPointVar(tVarWeight v) { return v == vwMaxDewPoint || v == vwMinDewPoint || v == vwMeanDewPoint; }

// The weighted quantities (vwNone, vwTotalWeight and vwLast excluded).
constexpr tVarWeight kQuantities[] = {vwGlobalIrrad, vwDirectIrrad, vwDiffuseIrrad, vwMaxDryBulb,
                                      vwMinDryBulb,  vwMeanDryBulb, vwMaxDewPoint,  vwMinDewPoint,
                                      vwMeanDewPoint, vwMeanRelHum, vwMaxWindSpeed, vwMeanWindSpeed};

std::string SourceName(tSourceTypeMet s) { return std::string(SourceTypeCatalogueField(s, scfDisplayName)); }

// The data's full years lie in 1980..2079, where the calendar's two-digit year gives the same leap years.
int MonthDays(int fullYear, int month) { return MonthLength(fullYear % 100, month); }

}  // namespace

int TMYCopyVarIndex(TVarIdent aVar) {
  for (int i = 0; i < kNTMYCopyVars; ++i)
    if (kTMYCopyVars[i] == aVar) return i;
  return -1;
}

// The relative humidity is a fraction, not a percentage: at 1.0 the logarithm is 0 and the dew
// point equals the temperature. At 20 degrees and 0.5, g is -0.693 + 1.339 = 0.646 and the result
// about 9.3 degrees. A humidity of 0 or less, or NaN, gives NaN, which HourlyDewPoints turns into
// a missing value.
double DewPointMagnus(double aTemp, double aRelHum) {
  if (!(aRelHum > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const double g = std::log(aRelHum) + 17.62 * aTemp / (243.12 + aTemp);
  return 243.12 * g / (17.62 - g);
}

// ---------------------------------------------------------------------------------------------------------------
// One year of data

bool TTMYYearData::Has(TVarIdent aVar) const {
  const int i = TMYCopyVarIndex(aVar);
  return i >= 0 && !Hourly[i].empty();
}

const std::vector<float>& TTMYYearData::Values(TVarIdent aVar) const {
  const int i = TMYCopyVarIndex(aVar);
  return i >= 0 ? Hourly[i] : kNoValues;
}

int TTMYYearData::FullYearOfData() const { return FullYear(FirstDate.Year); }

// Position of a date in the series, counted from 0 at FirstDate: with data from 1 January at 0 h,
// 1 February at 0 h is 744. Dates are looked up in the calendar year of FirstDate only. The result
// is -1 for a day that does not exist in that year or lies outside the data.
int TTMYYearData::HourIndex(int aMonth, int aDay, int aHour) const {
  const int y = FullYearOfData();
  if (aMonth < 1 || aMonth > 12 || aDay < 1 || aDay > MonthDays(y, aMonth)) return -1;
  const int idx = TDateHourDiff(MakeTDate(y % 100, aMonth, aDay, aHour, 0, 0), FirstDate);
  size_t n = 0;
  // The longest series sets the limit, so an index may still lie past the end of a shorter one;
  // readers of a series test its own size again.
  for (const auto& v : Hourly) n = std::max(n, v.size());
  return idx >= 0 && static_cast<size_t>(idx) < n ? idx : -1;
}

// A day counts when its first and last hours lie within the data. Missing values inside the day
// are not looked at.
int TTMYYearData::NDayMeasure(int aMonth) const {
  const int y = FullYearOfData();
  if (aMonth < 1 || aMonth > 12) return 0;
  int n = 0;
  for (int d = 1; d <= MonthDays(y, aMonth); ++d)
    if (HourIndex(aMonth, d, 0) >= 0 && HourIndex(aMonth, d, 23) >= 0) ++n;
  return n;
}

// Takes a snapshot: later changes to the meteo object do not reach the year unless it is taken
// again, as GenerateTMY does after adding the direct normal.
TTMYYearData TMYYearDataFromMeteo(TMeteo& aMeteo) {
  TTMYYearData y;
  y.Name = aMeteo.NomF;
  y.TypeM = aMeteo.TypeM;
  y.SourceM = aMeteo.SourceM;
  y.SourceTypeOrig = aMeteo.SourceTypeOrig;
  y.MetOptions = aMeteo.GetOptFlags();
  y.Site = std::make_unique<TGeoSite>();
  y.Site->CopyInst(aMeteo.SiteMet);
  if (!aMeteo.VarMeteo) return y;
  y.FirstDate = aMeteo.VarMeteo->DateBeg;
  for (int k = 0; k < kNTMYCopyVars; ++k) {
    TVarSimul* v = aMeteo.VarMeteo->VarSimulByIdent(kTMYCopyVars[k]);
    // A variable that is absent or has no hourly values leaves its series empty, which is how Has
    // recognises it.
    if (!v || v->NValHor <= 0) continue;
    auto& out = y.Hourly[k];
    out.resize(static_cast<size_t>(v->NValHor));
    // ValueN counts hours from 1, the series from 0.
    for (int n = 1; n <= v->NValHor; ++n) out[n - 1] = static_cast<float>(v->ValueN(n, vaHour));
  }
  return y;
}

// ---------------------------------------------------------------------------------------------------------------
// Statistics of one year

void TTMYSingleYearRec::InitData() {
  // Only the quantities in fVarWeights get a distribution, so that set must be filled before this
  // call. The size 31 is one value per day of the longest month.
  for (int m = 1; m <= 12; ++m) {
    fMonthsDistribs[m].clear();
    fLongestRun[m].clear();
    fRunCount[m].clear();
    for (tVarWeight v : kQuantities)
      if (fVarWeights.Contains(v)) fMonthsDistribs[m][v] = std::make_unique<TCumulativeDistribution>(31);
  }
}

// ComputeRuns asks for the unsorted values, because the length of a spell depends on the days
// following one another.
std::vector<double> TTMYSingleYearRec::GetValues(int aMonth, tVarWeight aVar, bool aSorted) const {
  if (aMonth < 1 || aMonth > 12) return {};
  auto it = fMonthsDistribs[aMonth].find(aVar);
  if (it == fMonthsDistribs[aMonth].end() || !it->second) return {};
  return aSorted ? it->second->GetValues() : it->second->GetUnsortedValues();
}

// Mean absolute difference between the two cumulative curves, read at each daily value of the
// single year. With differences of 0.1, 0.3 and 0.2 the result is 0.2; a month that follows the
// long-term curve exactly gives 0.
double FinkelsteinSchaferStat(TCumulativeDistribution& aYear, TCumulativeDistribution& aLongTerm) {
  const int n = aYear.GetTotalValuesCount();
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (double x : aYear.GetValues()) sum += std::fabs(aYear.GetProbability(x) - aLongTerm.GetProbability(x));
  return sum / n;
}

// ---------------------------------------------------------------------------------------------------------------
// The generator: method, weights, years

TGenerTMY::TGenerTMY() : TObjPV(pvNone, nullptr) {}

TGenerTMY::~TGenerTMY() { ClearResults(); }

void TGenerTMY::SetTMYGenerMethod(tSourceTypeMet aSourceType) {
  using enum tSourceTypeMet;
  // Anything but a typical-year method is ignored and the present one stays. The custom method
  // also leaves here, but keeps the weights and option in force, which then serve as its starting
  // point.
  if (!IsTMYMethod(aSourceType)) return;
  fTMYGenerMethod = aSourceType;
  if (aSourceType == stTMY_custom) return;
  for (int v = vwNone; v <= vwLast; ++v) {
    const auto w = static_cast<tVarWeight>(v);
    // stTMY_NSRDB_TPY starts with all weights at 0, so they have to come through SetVarWeight.
    // That includes the total, which is summed automatically for the custom method only.
    fTMYVarWeigths[w] = aSourceType == stTMY_NSRDB_TPY ? 0 : TMYWeight(aSourceType, w);
  }
  fTMYOption = aSourceType == stTMY_ISO ? gtoISOWindSelection : gtoSandiaMonthExclusion;
}

void TGenerTMY::SetVarWeight(tVarWeight aVar, int aVal) {
  if (aVar == vwNone || aVar == vwLast) return;
  fTMYVarWeigths[aVar] = aVal;
  // For the custom method the total follows each change: weights of 5, 3 and 2 give 10. The total
  // itself and the two end markers are left out of the sum, as they sit in the same table.
  if (fTMYGenerMethod == tSourceTypeMet::stTMY_custom && aVar != vwTotalWeight) {
    int total = 0;
    for (const auto& [v, w] : fTMYVarWeigths)
      if (v != vwTotalWeight && v != vwNone && v != vwLast) total += w;
    fTMYVarWeigths[vwTotalWeight] = total;
  }
}

int TGenerTMY::GetVarWeight(tVarWeight aVar) const {
  if (aVar == vwNone || aVar == vwLast) return 0;
  auto it = fTMYVarWeigths.find(aVar);
  return it == fTMYVarWeigths.end() ? 0 : it->second;
}

void TGenerTMY::SetTMYOption(TGenerTMYOptions aOption) {
  // The other methods fix the option themselves in SetTMYGenerMethod, so a call under one of them
  // has no effect.
  if (fTMYGenerMethod == tSourceTypeMet::stTMY_custom) fTMYOption = aOption;
}

// True only when each of the twelve months holds at least one daily value, hence false before a
// generation and for a quantity that was left out.
bool TGenerTMY::ContainsVar(tVarWeight aVar) const {
  for (int m = 1; m <= 12; ++m) {
    auto it = fLongTermDistribs[m].find(aVar);
    if (it == fLongTermDistribs[m].end() || !it->second || it->second->GetTotalValuesCount() < 1) return false;
  }
  return true;
}

bool TGenerTMY::AddYearForTMY(TTMYYearData&& aYear) {
  if (ContainsMetForTMY(aYear.Name)) return false;
  fYears.push_back(std::make_unique<TTMYYearData>(std::move(aYear)));
  // An empty meteo entry keeps the two lists the same length; GenerateTMY tests for it before
  // deriving anything.
  fMeteoTMY.emplace_back();
  return true;
}

// The caller's pointer is empty afterwards in both outcomes: a duplicate is destroyed here, an
// accepted object now belongs to the generator.
bool TGenerTMY::AddMetForTMY(std::unique_ptr<TMeteo>& aMeteo) {
  if (!aMeteo) return false;
  if (ContainsMetForTMY(aMeteo->NomF)) {
    aMeteo.reset();
    return false;
  }
  // The values are read before the object is moved away in the next step.
  fYears.push_back(std::make_unique<TTMYYearData>(TMYYearDataFromMeteo(*aMeteo)));
  fMeteoTMY.push_back(std::move(aMeteo));
  return true;
}

void TGenerTMY::SetMeteoForTMY(const std::vector<std::string>& aMeteoNameList) {
  // Runs from the end because each removal shifts the years behind it.
  for (size_t i = fYears.size(); i-- > 0;)
    if (std::find(aMeteoNameList.begin(), aMeteoNameList.end(), fYears[i]->Name) == aMeteoNameList.end())
      RemoveMetForTMY(fYears[i]->Name);
  for (const std::string& name : aMeteoNameList) {
    if (ContainsMetForTMY(name)) continue;
    std::unique_ptr<TMeteo> meteo;
    // A file that cannot be loaded is left out without a message, so the caller may end up with
    // fewer years than names.
    if (TMeteo::LoadMeteo(name, meteo).HasFatalError() || !meteo) continue;
    // The name is what identifies a year here, so an object without one takes the name it was
    // loaded by.
    if (meteo->NomF.empty()) meteo->NomF = name;
    AddMetForTMY(meteo);
  }
}

void TGenerTMY::RemoveMetForTMY(const std::string& aMeteoName) {
  // The name may be a reference into the year about to be erased, as in SetMeteoForTMY. It is
  // therefore resolved to an index first and not used again.
  const int i = YearIndex(aMeteoName);
  if (i < 0) return;
  // The results refer to the years by position: they go with the year.
  ClearResults();
  fYears.erase(fYears.begin() + i);
  fMeteoTMY.erase(fMeteoTMY.begin() + i);
}

bool TGenerTMY::ContainsMetForTMY(const std::string& aMeteoName) const { return YearIndex(aMeteoName) >= 0; }

int TGenerTMY::YearIndex(const std::string& aName) const {
  for (size_t i = 0; i < fYears.size(); ++i)
    if (fYears[i]->Name == aName) return static_cast<int>(i);
  return -1;
}

void TGenerTMY::ResetMeteoList() {
  fYears.clear();
  fMeteoTMY.clear();
  ClearResults();
}

const TTMYSingleYearRec* TGenerTMY::YearRecord(const std::string& aMeteoName) const {
  for (const auto& r : fTMYEachYrDistrib)
    if (r->fMeteoName == aMeteoName) return r.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Generation

void TGenerTMY::GenerateTMY() {
  using enum tSourceTypeMet;
  // With fewer than three years nothing happens, and the results of an earlier generation stay in
  // place.
  if (fYears.size() < 3) return;
  ClearResults();
  // The direct normal of the meteo years is derived from their global and diffuse when it is weighted.
  if (GetVarWeight(vwDirectIrrad) > 0)
    for (size_t i = 0; i < fYears.size(); ++i) {
      TMeteo* m = fMeteoTMY[i].get();
      if (m && m->VarMeteo && !m->Contains(viBeamNor) && m->Contains(viGlobHor) && m->Contains(viDiffHor)) {
        // The derived series is now in the meteo object only; the snapshot is taken again so that
        // the statistics and the copied months see it.
        m->SetBeamNor();
        *fYears[i] = TMYYearDataFromMeteo(*m);
      }
    }
  // The order matters from here on. Distributions must be complete before they are compared, the
  // comparison fills the candidate lists, and the refinements only reorder or shorten those lists.
  // The months are copied once the lists are final.
  InitDistributions();
  FillDistributions();
  ComputeFSStatistics();
  SelectLowestSums();
  const auto method = fTMYGenerMethod;
  // Wind selection and persistence exclude each other: a fixed method takes one of them, and the
  // custom method follows its single option.
  if (method == stTMY_ISO || (method == stTMY_custom && fTMYOption == gtoISOWindSelection)) ApplyISOWindSelection();
  if (method == stTMY_Sandia || method == stTMY_TMY3 || method == stTMY_NSRDB_TDY || method == stTMY_NSRDB_TGY ||
      method == stTMY_NSRDB_TPY || (method == stTMY_custom && fTMYOption == gtoSandiaMonthExclusion)) {
    RankByMeanMedian();
    ApplyPersistenceExclusion();
  }
  BuildTMYMeteo();
  SmoothMonthJunctions();
  FinaliseTMYMeteo();
}

// Years, method, option and weights survive; only what a generation produced is dropped. Pointers
// handed out earlier to the output, its site or the distributions are invalid after this.
void TGenerTMY::ClearResults() {
  fResult.reset();
  fTMYMeteoOutput.reset();
  fSiteLongTermMean.reset();
  for (auto& d : fLongTermDistribs) d.clear();
  for (auto& l : fMonthsLowestVal) l.clear();
  fYearValDistribs.clear();
  fTMYEachYrDistrib.clear();
  fWeighted.Clear();
}

void TGenerTMY::InitDistributions() {
  // 1. The long-term site: the mean of the years' monthly values.
  fSiteLongTermMean = std::make_unique<TGeoSite>();
  bool allWind = true;
  for (const auto& y : fYears)
    if (!y->Has(viWindVel)) allWind = false;
  if (!fYears.empty()) {
    // The first year supplies the name, position and other site data. Its monthly values are then
    // reset so that the mean holds each year exactly once.
    if (fYears.front()->Site) fSiteLongTermMean->CopyInst(*fYears.front()->Site);
    fSiteLongTermMean->RAZValMens();
    for (const auto& y : fYears)
      if (y->Site) fSiteLongTermMean->AccumMonthlyValues(*y->Site);
    fSiteLongTermMean->AverageMonthlyValues();
    fSiteLongTermMean->UpdateYearValues();
    // A wind mean over only some of the years would not be a long-term mean. Switching the option
    // off also makes ApplyISOWindSelection leave the ranking alone.
    if (!allWind) fSiteLongTermMean->SetSiteOption(lgoWindMDef, false);
  }

  // 2. The result and its site.
  fResult = std::make_unique<TTMYResult>();
  fResult->Site = std::make_unique<TGeoSite>();
  fResult->Site->CopyInst(*fSiteLongTermMean);

  // 4, 5. The weights of the quantities every year can give, and their distributions. A quantity some year lacks
  // is left out of this generation only: the weight table is the user's and is not set to 0, so that a next set
  // of years is weighted as the user chose. Dew points count as given when a year has temperature and humidity,
  // since the days' values are then computed from them (HourlyDewPoints).
  const int nYears = static_cast<int>(fYears.size());
  for (tVarWeight v : kQuantities) {
    bool available = true;
    for (const auto& y : fYears) {
      if (v == vwDirectIrrad)
        available = available && (y->Has(viBeamNor) || (y->Has(viGlobHor) && y->Has(viDiffHor)));
      else if (IsDewPointVar(v))
        available = available && (y->Has(viT_DewPt) || (y->Has(viT_Amb) && y->Has(viRelHum)));
      else
        available = available && y->Has(VarWeightToVarIdent(v));
    }
    if (available && GetVarWeight(v) > 0) {
      fWeighted.Include(v);
      // Room for the days of the month in all years together: ten years give 310 values.
      for (int m = 1; m <= 12; ++m) fLongTermDistribs[m][v] = std::make_unique<TCumulativeDistribution>(31 * nYears);
    }
    // Created for each quantity, weighted or not, because the long-term means and the yearly
    // variability are reported whatever the weights are.
    fYearValDistribs[v] = std::make_unique<TCumulativeDistribution>(nYears);
  }

  // 6. One record per year.
  for (const auto& y : fYears) {
    auto rec = std::make_unique<TTMYSingleYearRec>();
    // The records are added in the order of fYears, which lets one index serve both lists. The set
    // of quantities must be given before InitData, which creates the distributions from it.
    rec->fMeteoName = y->Name;
    rec->fVarWeights = fWeighted;
    rec->InitData();
    fTMYEachYrDistrib.push_back(std::move(rec));
  }
}

bool TGenerTMY::DayHours(const TTMYYearData& aYear, TVarIdent aVar, int aMonth, int aDay,
                         std::array<double, 24>& bHours) const {
  const int i0 = aYear.HourIndex(aMonth, aDay, 0);
  // A day cut by the start or end of the data is refused as a whole. A series shorter than the
  // others still gives a day, with its absent hours marked as missing.
  if (i0 < 0 || aYear.HourIndex(aMonth, aDay, 23) < 0 || !aYear.Has(aVar)) return false;
  const std::vector<float>& values = aYear.Values(aVar);
  for (int h = 0; h < 24; ++h)
    bHours[h] = static_cast<size_t>(i0 + h) < values.size() ? values[i0 + h] : kTMYNoValue;
  return true;
}

bool TGenerTMY::HourlyDewPoints(const TTMYYearData& aYear, int aMonth, int aDay,
                                std::array<double, 24>& bDewPoints) const {
  std::array<double, 24> temps, hums;
  // Both series are needed for the day. An hour where either is missing, or where the formula
  // gives no finite number, is marked as missing without losing the rest of the day.
  if (!DayHours(aYear, viT_Amb, aMonth, aDay, temps) || !DayHours(aYear, viRelHum, aMonth, aDay, hums)) return false;
  for (int h = 0; h < 24; ++h) {
    const double td = IsMissing(temps[h]) || IsMissing(hums[h]) ? kTMYNoValue : DewPointMagnus(temps[h], hums[h]);
    bDewPoints[h] = std::isfinite(td) ? td : kTMYNoValue;
  }
  return true;
}

double TGenerTMY::DailyMax(const std::array<double, 24>& aHours) {
  double mx = -1e9;
  bool any = false;
  for (double x : aHours)
    if (!IsMissing(x)) mx = std::max(mx, x), any = true;
  // The starting value of -1e9 must not come out as a result, so a day with no valid hour is
  // reported as missing; DailyMin does the same.
  return any ? mx : kTMYNoValue;
}

double TGenerTMY::DailyMin(const std::array<double, 24>& aHours) {
  double mn = 1e9;
  bool any = false;
  for (double x : aHours)
    if (!IsMissing(x)) mn = std::min(mn, x), any = true;
  return any ? mn : kTMYNoValue;
}

// Irradiation is summed and needs all 24 hours, as a gap would make the sum too low. The other
// quantities are averaged over the valid hours: with one hour missing, the mean is taken over 23.
double TGenerTMY::DailyValue(tVarWeight aVar, const std::array<double, 24>& aHours) {
  double s = 0.0;
  int n = 0;
  for (double x : aHours) {
    if (IsMissing(x)) {
      if (IsIrradVar(aVar)) return kTMYNoValue;  // a missing hour leaves the day's sum without value
      continue;
    }
    s += x;
    ++n;
  }
  if (IsIrradVar(aVar)) return s;
  return n == 0 ? kTMYNoValue : s / n;
}

double TGenerTMY::DayValue(const TTMYYearData& aYear, tVarWeight aVar, int aMonth, int aDay) const {
  // The day's hours of the quantity's variable (dew points computed when the year has none); the series are
  // looked up once per day, not once per hour.
  std::array<double, 24> hours;
  // A measured dew point has priority; the computed one is used only when the year has no such
  // series at all, not to fill gaps in it.
  const bool found = IsDewPointVar(aVar) && !aYear.Has(viT_DewPt)
                         ? HourlyDewPoints(aYear, aMonth, aDay, hours)
                         : DayHours(aYear, VarWeightToVarIdent(aVar), aMonth, aDay, hours);
  if (!found) return kTMYNoValue;
  if (IsMaxVar(aVar)) return DailyMax(hours);
  if (IsMinVar(aVar)) return DailyMin(hours);
  return DailyValue(aVar, hours);
}

void TGenerTMY::AddDailyValues(const TTMYYearData& aYear, TTMYSingleYearRec& aRec, int aMonth, tVarWeight aVar) {
  // The quantities passed in come from the long-term map itself, and the year's record was created
  // for the same set, so these lookups find existing entries.
  TCumulativeDistribution* lt = fLongTermDistribs[aMonth][aVar].get();
  TCumulativeDistribution* yr = aRec.fMonthsDistribs[aMonth][aVar].get();
  // The real calendar of the year is used, so 29 February counts in the statistics although it is
  // not copied into the result.
  const int nDays = MonthDays(aYear.FullYearOfData(), aMonth);
  for (int d = 1; d <= nDays; ++d) {
    const double v = DayValue(aYear, aVar, aMonth, d);
    if (IsMissing(v)) continue;
    if (lt) lt->AddValue(v);
    if (yr) yr->AddValue(v);
  }
}

// Reduces a whole year to one value per quantity: the extreme for maxima and minima, the sum of
// the days for irradiation, the mean of the days for the rest. These values later give the
// long-term mean and its spread from year to year.
void TGenerTMY::AddYearlyValue(const TTMYYearData& aYear, tVarWeight aVar) {
  double mx = -1e9, mn = 1e9, sum = 0.0;
  int n = 0;
  const int y = aYear.FullYearOfData();
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= MonthDays(y, m); ++d) {
      const double v = DayValue(aYear, aVar, m, d);
      if (IsMissing(v)) continue;
      mx = std::max(mx, v);
      mn = std::min(mn, v);
      sum += v;
      ++n;
    }
  if (n == 0) return;
  double value;
  if (IsMaxVar(aVar))
    value = mx;
  else if (IsMinVar(aVar))
    value = mn;
  else if (IsIrradVar(aVar)) {
    // A negative yearly sum is not recorded. Otherwise a sum of 5400 becomes 1500.
    if (sum < 0) return;
    value = sum / 3.6;
  } else {
    value = sum / n;
  }
  if (std::isfinite(value)) fYearValDistribs[aVar]->AddValue(value);
}

void TGenerTMY::FillDistributions() {
  // All years must pass through here before any of them is compared, since the long-term
  // distributions pool their days.
  for (size_t i = 0; i < fYears.size(); ++i) {
    const TTMYYearData& year = *fYears[i];
    TTMYSingleYearRec& rec = *fTMYEachYrDistrib[i];
    for (int m = 1; m <= 12; ++m)
      for (const auto& [v, dist] : fLongTermDistribs[m]) AddDailyValues(year, rec, m, v);
    for (const auto& [v, dist] : fYearValDistribs) AddYearlyValue(year, v);
  }
}

void TGenerTMY::ComputeFSStatistics() {
  const int total = GetVarWeight(vwTotalWeight);
  for (auto& rec : fTMYEachYrDistrib)
    for (int m = 1; m <= 12; ++m) {
      rec->fVarDistribSum[m] = 0.0;
      rec->fCloseMeanMedian[m] = 0.0;
      for (const auto& [v, lt] : fLongTermDistribs[m]) {
        TCumulativeDistribution* yr = rec->fMonthsDistribs[m][v].get();
        if (!yr || yr->GetTotalValuesCount() < 1) continue;
        const double fs = FinkelsteinSchaferStat(*yr, *lt);
        // Example: with a weight of 10, a total of 20 and a statistic of 0.04, this quantity adds
        // 0.02. The total also counts quantities left out of this generation, but as it divides
        // all years alike the ranking is unaffected.
        if (total > 0) rec->fVarDistribSum[m] += fs * GetVarWeight(v) / total;
        if (IsMeanVar(v)) {
          // A second measure for RankByMeanMedian, not weighted: how far the month's mean and
          // median lie from the long-term ones, added over the mean quantities.
          const double d = std::fabs(lt->GetAverage() - yr->GetAverage()) + std::fabs(lt->GetMedian() - yr->GetMedian());
          if (!std::isfinite(d) || !std::isfinite(rec->fCloseMeanMedian[m]))
            rec->fCloseMeanMedian[m] = std::numeric_limits<double>::infinity();
          else
            rec->fCloseMeanMedian[m] += d;
        }
      }
    }
}

void TGenerTMY::AddCandidate(std::vector<TCandidate>& aList, double aKey, int aYear) const {
  // Equal keys are made distinct by steps of 1e-9, so the year met first ranks first. Infinite keys cannot be
  // separated this way: they keep their order through the stable sort.
  if (std::isfinite(aKey)) {
    // The search restarts after each step because the raised key may meet another one: if 0.05 and
    // 0.050000001 are present, a further 0.05 moves on twice.
    for (bool again = true; again;) {
      again = false;
      for (const TCandidate& c : aList)
        if (c.Key == aKey) {
          const double next = aKey + 1e-9;
          // For a very large key the step is lost in rounding; the next representable number is
          // then taken so that the loop always advances.
          aKey = next != aKey ? next : std::nextafter(aKey, std::numeric_limits<double>::infinity());
          again = true;
          break;
        }
    }
  }
  aList.push_back({aKey, aYear});
}

void TGenerTMY::SelectLowestSums() {
  for (int m = 1; m <= 12; ++m) {
    auto& list = fMonthsLowestVal[m];
    list.clear();
    for (size_t i = 0; i < fTMYEachYrDistrib.size(); ++i)
      AddCandidate(list, fTMYEachYrDistrib[i]->fVarDistribSum[m], static_cast<int>(i));
    std::stable_sort(list.begin(), list.end(), [](const TCandidate& a, const TCandidate& b) { return a.Key < b.Key; });
    // At most five years per month go on. The limit in ApplyPersistenceExclusion is matched to
    // this number.
    if (list.size() > 5) list.resize(5);
  }
}

// The mean is taken over all valid hours of the month, not over daily means. NaN tells the caller
// that there is no wind to compare.
double TGenerTMY::MonthlyMeanWind(const TTMYYearData& aYear, int aMonth) const {
  if (!aYear.Has(viWindVel)) return std::numeric_limits<double>::quiet_NaN();
  const auto& v = aYear.Values(viWindVel);
  double s = 0.0;
  int n = 0;
  for (int d = 1; d <= MonthDays(aYear.FullYearOfData(), aMonth); ++d) {
    const int i0 = aYear.HourIndex(aMonth, d, 0);
    if (i0 < 0) continue;
    for (int h = 0; h < 24 && static_cast<size_t>(i0 + h) < v.size(); ++h)
      if (!IsMissing(v[i0 + h])) {
        s += v[i0 + h];
        ++n;
      }
  }
  return n > 0 ? s / n : std::numeric_limits<double>::quiet_NaN();
}

void TGenerTMY::ApplyISOWindSelection() {
  if (!fSiteLongTermMean || !fSiteLongTermMean->GetSiteOption(lgoWindMDef)) return;
  for (int m = 1; m <= 12; ++m) {
    auto& list = fMonthsLowestVal[m];
    // Only the three best-ranked years compete. With a long-term wind of 3.0 and candidates at
    // 3.6, 2.9 and 3.3, the second is chosen, being 0.1 away.
    const size_t n = std::min<size_t>(3, list.size());
    int chosen = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t c = 0; c < n; ++c) {
      const double w = MonthlyMeanWind(*fYears[list[c].Year], m);
      if (!std::isfinite(w)) continue;
      const double d = std::fabs(w - fSiteLongTermMean->VitVentM[m]);
      // The strict comparison leaves equal distances to the better-ranked year.
      if (d < best) {
        best = d;
        chosen = static_cast<int>(c);
      }
    }
    // Reduces the list to the chosen year. When no candidate has a usable wind the list stays
    // whole, and its first year is selected as before.
    if (chosen >= 0) list = {list[chosen]};
  }
}

void TGenerTMY::RankByMeanMedian() {
  for (int m = 1; m <= 12; ++m) {
    auto& list = fMonthsLowestVal[m];
    // Keeps the same years but gives them new keys: the weighted sums that selected them are
    // replaced by their distance in mean and median. They are added again in the order of the
    // years, so a tie goes to the earlier entry, not to the one ranked better before.
    std::vector<bool> candidate(fYears.size(), false);
    for (const TCandidate& c : list) candidate[c.Year] = true;
    list.clear();
    for (size_t i = 0; i < fYears.size(); ++i)
      if (candidate[i]) AddCandidate(list, fTMYEachYrDistrib[i]->fCloseMeanMedian[m], static_cast<int>(i));
    std::stable_sort(list.begin(), list.end(), [](const TCandidate& a, const TCandidate& b) { return a.Key < b.Key; });
  }
}

// Measures the spells of each candidate month against the long-term distribution: days in the
// lower third for irradiation, days in the lower or upper third for temperature. It stores the
// longest spell and the number of spells, which ApplyPersistenceExclusion then adds over both
// quantities.
void TGenerTMY::ComputeRuns() {
  for (int m = 1; m <= 12; ++m)
    for (const TCandidate& c : fMonthsLowestVal[m]) {
      TTMYSingleYearRec& rec = *fTMYEachYrDistrib[c.Year];
      for (tVarWeight v : {vwGlobalIrrad, vwMeanDryBulb}) {
        auto lt = fLongTermDistribs[m].find(v);
        if (lt == fLongTermDistribs[m].end()) continue;
        int L = 0, R = 0, j = 0;
        // The middle value makes the first day open a new spell if it is extreme.
        double q = 0.5;
        for (double x : rec.GetValues(m, v, false)) {
          const double p = lt->second->GetProbability(x);
          // Temperature probabilities of 0.8, 0.9, 0.5, 0.2, 0.1 and 0.3 make a high spell of 2
          // days and a low one of 3, so L is 3 and R is 2. A jump straight from high to low also
          // opens a new spell, because the previous day is tested against the same third. Even a
          // single extreme day counts as a spell.
          if (p > 2.0 / 3.0 && v == vwMeanDryBulb) {
            if (q > 2.0 / 3.0) {
              ++j;
            } else {
              ++R;
              j = 1;
            }
            L = std::max(L, j);
          } else if (p < 1.0 / 3.0) {
            if (q < 1.0 / 3.0) {
              ++j;
            } else {
              ++R;
              j = 1;
            }
            L = std::max(L, j);
          }
          q = p;
        }
        rec.fLongestRun[m][v] = L;
        rec.fRunCount[m][v] = R;
      }
    }
}

void TGenerTMY::ApplyPersistenceExclusion() {
  // The runs are computed for the present candidates only, so this must follow the ranking.
  ComputeRuns();
  const bool sandia = fTMYGenerMethod == tSourceTypeMet::stTMY_Sandia;
  for (int m = 1; m <= 12; ++m) {
    auto& list = fMonthsLowestVal[m];
    std::vector<bool> candidate(fYears.size(), false);
    for (const TCandidate& c : list) candidate[c.Year] = true;
    std::vector<int> longest, most, noSpell;
    int maxL = 0, maxR = 0;
    for (size_t i = 0; i < fYears.size(); ++i) {
      if (!candidate[i]) continue;
      const TTMYSingleYearRec& rec = *fTMYEachYrDistrib[i];
      int L = 0, R = 0;
      for (tVarWeight v : {vwGlobalIrrad, vwMeanDryBulb}) {
        if (auto it = rec.fLongestRun[m].find(v); it != rec.fLongestRun[m].end()) L += it->second;
        if (auto it = rec.fRunCount[m].find(v); it != rec.fRunCount[m].end()) R += it->second;
      }
      const int y = static_cast<int>(i);
      // All years sharing the longest spell are named, for each method that comes here.
      if (L > maxL) {
        longest = {y};
        maxL = L;
      } else if (L == maxL && L > 0) {
        longest.push_back(y);
      }
      if (R > 0) {
        if (R > maxR) {
          most = {y};
          maxR = R;
        } else if (R == maxR) {
          // Years with equally many spells are all named under the Sandia method. Under the others
          // a tie names none, unless a later year has more spells still.
          if (sandia)
            most.push_back(y);
          else
            most.clear();
        }
      } else {
        // A candidate without any spell is named as well, since persistence is meant to be part of
        // a typical month.
        noSpell.push_back(y);
      }
    }
    const size_t names = longest.size() + most.size() + noSpell.size();
    // The list holds five years, or all of them when there are fewer. Requiring fewer names than
    // that keeps at least one candidate. A year named both for its longest spell and for the
    // number of spells counts twice, which only makes the test stricter.
    if (names < 5 && names < fYears.size()) {
      for (int y : longest) RemoveCandidate(m, y);
      for (int y : most) RemoveCandidate(m, y);
      for (int y : noSpell) RemoveCandidate(m, y);
    }
  }
}

// Removing a year that is no longer in the list changes nothing, so a year named twice does no
// harm.
void TGenerTMY::RemoveCandidate(int aMonth, int aYear) {
  std::vector<TCandidate>& list = fMonthsLowestVal[aMonth];
  list.erase(std::remove_if(list.begin(), list.end(), [aYear](const TCandidate& c) { return c.Year == aYear; }),
             list.end());
}

// The list is kept in rank order, so its first entry is the selected year; -1 means that the month
// has none.
int TGenerTMY::SelectedYearIndex(int aMonth) const {
  if (aMonth < 1 || aMonth > 12 || fMonthsLowestVal[aMonth].empty()) return -1;
  return fMonthsLowestVal[aMonth].front().Year;
}

void TGenerTMY::BuildTMYMeteo() {
  TTMYResult& r = *fResult;
  // 1. The variables every year holds, and global, diffuse and temperature in any case.
  for (int k = 0; k < kNTMYCopyVars; ++k) {
    const TVarIdent v = kTMYCopyVars[k];
    bool all = true;
    // A variable that some year lacks is left out altogether, even if the selected years have it,
    // so that the result does not depend on which months were chosen.
    for (const auto& y : fYears) all = all && y->Has(v);
    if (all || v == viGlobHor || v == viDiffHor || v == viT_Amb) r.Hourly[k].assign(kTMYHours, 0.0f);
  }
  // 2. The options, kept only when every selected year has them.
  r.MetOptions = MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoDiffusefromModel, meoDNIMeasured, meoPOAMeasured,
                          meoTAmbDefined, meoWindVelDefined});
  for (int m = 1; m <= 12; ++m) {
    const int s = SelectedYearIndex(m);
    if (s < 0) continue;
    r.SelectedYear[m] = fYears[s]->Name;
    // Starts from all the listed options and keeps the common ones: a single selected year without
    // measured diffuse removes that option from the result.
    r.MetOptions &= fYears[s]->MetOptions;
  }
  // 3. The months of the selected years (29 February never copied).
  int first = 0;
  for (int m = 1; m <= 12; ++m) {
    const int s = SelectedYearIndex(m);
    if (s >= 0) {
      const TTMYYearData& y = *fYears[s];
      // Days run over the 365-day calendar, so a leap year gives 28 days of February. A day the
      // selected year lacks keeps the zeros set above.
      for (int d = 1; d <= kDays1990[m]; ++d) {
        const int src = y.HourIndex(m, d, 0);
        if (src < 0) continue;
        for (int k = 0; k < kNTMYCopyVars; ++k) {
          if (r.Hourly[k].empty() || y.Hourly[k].empty()) continue;
          for (int h = 0; h < 24; ++h) {
            const size_t i = static_cast<size_t>(src + h);
            if (i < y.Hourly[k].size()) r.Hourly[k][first + (d - 1) * 24 + h] = y.Hourly[k][i];
          }
        }
      }
    }
    // Advances even for a month without a selected year, so the next months stay in place: March
    // starts at (31 + 28) * 24 = 1416.
    first += kDays1990[m] * 24;
  }
}

void TGenerTMY::SmoothMonthJunctions() {
  TTMYResult& r = *fResult;
  // Number of hours on each side of a junction that take part in the smoothing.
  const int a = fTMYGenerMethod == tSourceTypeMet::stTMY_ISO ? 8 : 6;
  auto at = [](int hour) { return ((hour - 1) % kTMYHours + kTMYHours) % kTMYHours; };  // hour 1..8760, cyclic
  // These variables must belong to kTMYCopyVars, as their index is used untested. Irradiation is
  // not smoothed.
  for (TVarIdent var : {viT_Amb, viWindVel, viPrecWat}) {
    auto& v = r.Hourly[TMYCopyVarIndex(var)];
    if (v.empty()) continue;
    // The first hour of the month, counted from 1. January comes first, and its junction reaches
    // back through the cyclic index to the last hours of December.
    int d = 1;
    for (int m = 1; m <= 12; ++m) {
      const double A = v[at(d - a)], B = v[at(d + a - 1)];
      // A missing end value would spread into the junction: such a junction is left as it is.
      if (!IsMissing(A) && !IsMissing(B))
        for (int k = 1; k <= 2 * a - 2; ++k) {
          const double g = static_cast<double>(k) / (2 * a - 1);
          v[at(d - a + k)] = static_cast<float>(A * (1 - g) + B * g);
        }
      d += kDays1990[m] * 24;
    }
  }
}

void TGenerTMY::FinaliseTMYMeteo() {
  TTMYResult& r = *fResult;
  // 2. Year-to-year variability of the irradiation.
  TCumulativeDistribution* yd = nullptr;
  // Global irradiation is preferred; direct is used only when no year gave a global value.
  for (tVarWeight v : {vwGlobalIrrad, vwDirectIrrad}) {
    auto it = fYearValDistribs.find(v);
    if (it != fYearValDistribs.end() && it->second->GetTotalValuesCount() > 0) {
      yd = it->second.get();
      break;
    }
  }
  if (yd) {
    const double mean = yd->GetAverage(), sigma = yd->GetSigma();
    // In percent: a deviation of 60 on a mean of 1500 gives 4.
    if (std::isfinite(mean) && std::isfinite(sigma) && mean != 0.0) r.YrToYrVariability = 100.0 * sigma / mean;
  }
  r.Site->YrToYrVariability = r.YrToYrVariability;
  fSiteLongTermMean->YrToYrVariability = r.YrToYrVariability;
  // 3. Long-term means and deviations of the mean quantities.
  for (auto& [v, dist] : fYearValDistribs) {
    if (!IsMeanVar(v) || dist->GetTotalValuesCount() < 1) continue;
    const double mean = dist->GetAverage(), sigma = dist->GetSigma();
    if (std::isfinite(mean) && std::isfinite(sigma)) {
      r.LongTermMean[v] = mean;
      r.YrToYrVariabilities[v] = sigma;
    }
  }
  // 4. A multi-year site.
  r.Site->SetSiteOption(lgoMultiYear, true);
  // 5. Sources.
  std::string S;
  tSourceTypeMet orig = tSourceTypeMet::stNone;
  for (const auto& y : fYears) {
    // Each source is written once, the latest first. A source whose text is contained in what is
    // already there is not added, which also leaves out an empty one.
    if (S.find(y->SourceM) == std::string::npos) S = y->SourceM + ";" + S;
    // Where years differ, the last one with a known source type decides.
    if (y->SourceTypeOrig != tSourceTypeMet::stNone) orig = y->SourceTypeOrig;
  }
  // With no type known, it is derived from the text, whose first separator is removed so that a
  // single source reads as a plain name.
  if (orig == tSourceTypeMet::stNone) {
    if (auto p = S.find(';'); p != std::string::npos) S.erase(p, 1);
    orig = SourceTypeMetFromText(S);
  }
  r.Sources = S;
  r.SourceTypeOrig = orig;
  // 6. The year of each month.
  const auto months = GetTMYMonths();
  // Twelve fields are written in any case, so a month without a year leaves an empty field and the
  // positions still tell the months.
  for (int m = 0; m < 12; ++m) r.TMYMonthsM += (m ? ";" : "") + months[m];
  // 7, 8. Labels and file name.
  const std::string method = SourceName(fTMYGenerMethod);
  r.SourceM = S + method + ";" + GetTMYYears();
  r.Site->SourceValM = r.SourceM;
  r.TypeM = method;
  r.NomF = NomFichValide(r.Site->SiteName + "_" + SourceName(orig) + "_" + method, false, false) + "." +
           std::string(ObjPVTypeExt(pvMeteo));
  // Comes last because it copies the labels, means and smoothed series gathered so far; later
  // changes to the result would not reach the meteo object.
  BuildResultMeteo();
}

void TGenerTMY::BuildResultMeteo() {
  const TTMYResult& r = *fResult;
  auto meteo = std::make_unique<TMeteo>();
  // The joined year is dated 1990, a year without 29 February, so its hours match the 8760 of the
  // series.
  meteo->DateDebF = MakeTDate(90, 1, 1, 0, 0, 0);
  meteo->DateFinF = MakeTDate(90, 12, 31, 23, 0, 0);
  meteo->NewVarMeteo();
  TVarSimulList& list = *meteo->VarMeteo;
  list.DateBeg = meteo->DateDebF;
  list.DateEnd = meteo->DateFinF;
  for (int k = 0; k < kNTMYCopyVars; ++k) {
    if (r.Hourly[k].empty()) continue;
    TVarSimul* v = list.CreateAndAddVarSimul(kTMYCopyVars[k], vaHour, vsMeas, smSingle);
    // The smaller of both lengths is used, so neither the variable nor the series is overrun.
    const int n = std::min(v->NValHor, static_cast<int>(r.Hourly[k].size()));
    for (int i = 1; i <= n; ++i) v->SetValHorSingle(i, r.Hourly[k][i - 1]);
  }
  meteo->SiteMet.CopyInst(*r.Site);
  meteo->ClearOptions();
  meteo->AddOptFlags(r.MetOptions);
  // Monthly values and time shift of the joined year.
  meteo->SetValMens(true, false);
  meteo->CalculMonthlyTimeShifts();
  // The shift is cleared first and applied only when the yearly figure exceeds 5 either way: 7.6
  // is stored as 8, while 4 leaves the shift unused.
  meteo->TimeShift = 0;
  meteo->SetTimeShiftUsed(false);
  if (std::fabs(meteo->TimeShiftM[0]) > 5) {
    meteo->TimeShift = static_cast<int32_t>(std::lrint(meteo->TimeShiftM[0]));
    meteo->SetTimeShiftUsed(true);
  }
  // Set after the monthly values were recalculated above, so that these figures and the multi-year
  // option are the ones that remain.
  meteo->SiteMet.YrToYrVariability = r.YrToYrVariability;
  meteo->LongTermMean = r.LongTermMean;
  meteo->YrToYrVariabilities = r.YrToYrVariabilities;
  meteo->SiteMet.SetSiteOption(lgoMultiYear, true);
  meteo->SourceTypeOrig = r.SourceTypeOrig;
  meteo->TMYMonthsM = r.TMYMonthsM;
  meteo->SourceTypeFmt = fTMYGenerMethod;
  meteo->SourceM = r.SourceM;
  meteo->SiteMet.SourceValM = r.SourceM;
  meteo->SiteM = meteo->SiteMet.SiteName;
  meteo->TypeM = r.TypeM;
  meteo->NomF = r.NomF;
  // Handed over only when complete, so GetTMYSite and SaveTMY find either no output or a finished
  // one.
  fTMYMeteoOutput = std::move(meteo);
}

const TGeoSite* TGenerTMY::GetTMYSite() const { return fTMYMeteoOutput ? &fTMYMeteoOutput->SiteMet : nullptr; }

// The object stays with the generator: the pointer is valid until the results are cleared. Null
// means that there is nothing generated, that the check found an error of severity esWellDef or
// above, or that the write failed.
TMeteo* TGenerTMY::SaveTMY(const std::string& aFolder) {
  if (!fTMYMeteoOutput) return nullptr;
  const tErrorRec rec = fTMYMeteoOutput->VerifMeteo(-1, 0, false, 0);
  if (rec.GetSeverity() >= esWellDef) return nullptr;
  if (fTMYMeteoOutput->WriteObj(fTMYMeteoOutput->NomF, aFolder).HasFatalError()) return nullptr;
  return fTMYMeteoOutput.get();
}

// ---------------------------------------------------------------------------------------------------------------
// Read operations

std::string TGenerTMY::GetTMYYears() const {
  std::vector<int> years;
  for (const auto& y : fYears) {
    const int Y = y->FullYearOfData();
    // A label that differs from the year of the data is reported but does not stop the text; the
    // year of the data is the one written.
    if (std::to_string(Y) != y->TypeM)
      ReportError("Year in TypeM: " + y->TypeM + " different than DateDebF: " + std::to_string(Y), "TGenerTMY",
                  "GetTMYYears");
    if (std::find(years.begin(), years.end(), Y) != years.end())
      ReportError("Duplicate year in TMY: " + std::to_string(Y), "TGenerTMY", "GetTMYYears");
    else
      years.push_back(Y);
  }
  if (years.empty()) return {};
  std::sort(years.begin(), years.end());
  // Remembers the years already in the text, which tells a range still open from a year standing
  // alone.
  std::set<int> written{years[0]};
  std::string text = std::to_string(years[0]);
  int e = years[0];
  const int last = years.back();
  for (size_t i = 1; i < years.size(); ++i) {
    const int c = years[i];
    // A gap closes the running range. For 2001, 2002, 2003 and 2005, the step to 2005 finds 2003
    // unwritten, adds "-2003" and then ";2005", giving "2001-2003;2005".
    if (e + 1 < c) {
      if (!written.count(e)) {
        text += "-" + std::to_string(e);
        written.insert(e);
      }
      text += ";" + std::to_string(c);
      written.insert(c);
    }
    // Not moved on the last year, so that e still names the one before it when the text is closed
    // below.
    if (i + 1 < years.size()) e = c;
  }
  // If the year before the last is already written, the last stands alone: 2001 and 2002 give
  // "2001;2002". If not, it ends a range: 2001 to 2003 give "2001-2003".
  if (!written.count(last)) text += (written.count(e) ? ";" : "-") + std::to_string(last);
  return text;
}

std::array<std::string, 12> TGenerTMY::GetTMYMonths() const {
  std::array<std::string, 12> out;
  for (int m = 1; m <= 12; ++m) {
    const int s = SelectedYearIndex(m);
    // The label of the year is used, not its number, so the text shows whatever TypeM holds.
    if (s >= 0) out[m - 1] = fYears[s]->TypeM;
  }
  return out;
}

TCumulativeDistribution* TGenerTMY::GetLongTermMonthDistrib(int aMonth, tVarWeight aVar) const {
  if (aMonth < 1 || aMonth > 12) return nullptr;
  auto it = fLongTermDistribs[aMonth].find(aVar);
  return it == fLongTermDistribs[aMonth].end() ? nullptr : it->second.get();
}

// The distribution of the chosen year for that month, to be set beside the long-term one. It
// remains the generator's and goes with the next ClearResults; null when the month has no year or
// the quantity was not weighted.
TCumulativeDistribution* TGenerTMY::GetSelectedMonthDistrib(int aMonth, tVarWeight aVar) const {
  const int s = SelectedYearIndex(aMonth);
  if (s < 0 || static_cast<size_t>(s) >= fTMYEachYrDistrib.size()) return nullptr;
  auto& d = fTMYEachYrDistrib[s]->fMonthsDistribs[aMonth];
  auto it = d.find(aVar);
  return it == d.end() ? nullptr : it->second.get();
}

std::vector<std::pair<double, std::string>> TGenerTMY::MonthCandidates(int aMonth) const {
  std::vector<std::pair<double, std::string>> out;
  if (aMonth < 1 || aMonth > 12) return out;
  // The keys are those of the last ranking done: weighted sums after the first selection,
  // distances in mean and median after RankByMeanMedian.
  for (const TCandidate& c : fMonthsLowestVal[aMonth]) out.emplace_back(c.Key, fYears[c.Year]->Name);
  return out;
}

}  // namespace tarvik
