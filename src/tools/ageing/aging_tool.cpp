/*
 * Holds an ageing study as a list of yearly runs and answers questions about its series, years,
 * meteo files and results. BuildSingleSeries lays out the runs; once they carry results, Value
 * reads a simulated year directly and interpolates between simulated ones, and the PR losses are
 * built on Value. The last study (fSimulSpecList) and the dialog's candidates (fSimulSpecListDlg)
 * are separate lists, which IsEqualParams compares. SetAvailVarList must run after the results are
 * in and before IsPertinentVariable, which reads the list it fills. Lookups return pointers into
 * these vectors, valid only until the list changes.
 */
#include "tools/ageing/aging_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/variant/vcalcul.h"
#include "tools/ageing/aging_choice.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

// The new object is created from the source's own ObjPVType before CopyInst fills it, so the copy
// keeps the concrete kind although callers see only a TObjPV. A failed creation ends in null just
// as a null source does, so callers must test the result.
std::unique_ptr<TObjPV> CopyAgeingModel(const TObjPV* aSource) {
  std::unique_ptr<TObjPV> copy;
  if (aSource == nullptr || CreateObjPVOfType(aSource->ObjPVType, copy).HasFatalError() || !copy) return nullptr;
  copy->CopyInst(*aSource);
  return copy;
}

TAgingTool::TAgingTool(TObjPV* aParentObj) : fParentObj(aParentObj) {}
TAgingTool::~TAgingTool() = default;

// The owner is set before the assignment because operator= reaches the variant through fParentObj
// when it attaches the copied model. Members that operator= does not name, such as the dialog's
// candidates, start at their defaults.
TAgingTool::TAgingTool(const TAgingTool& aSource) : fParentObj(aSource.fParentObj) { *this = aSource; }

TVCalcul* TAgingTool::VCalcul() const { return dynamic_cast<TVCalcul*>(fParentObj); }

TAgingTool& TAgingTool::operator=(const TAgingTool& aSource) {
  if (this == &aSource) return *this;
  fSimCount = aSource.fSimCount;
  Flags = aSource.Flags;
  fFirstYear = aSource.fFirstYear;
  fNYearsSimul = aSource.fNYearsSimul;
  fGapYearSimul = aSource.fGapYearSimul;
  fSimulSpecList = aSource.fSimulSpecList;
  fMeteoList = aSource.fMeteoList;
  // Each study owns its model alone, so it is duplicated rather than shared. A source without a
  // model also drops the one held here, which puts this study back on the array's own parameters.
  fAging = CopyAgeingModel(aSource.fAging.get());
  if (TVCalcul* v = VCalcul(); fAging && v != nullptr && v->GetMainArray() != nullptr)
    fAging->SetParentObj(v->GetMainArray());
  return *this;
}

void TAgingTool::ClearListDlgStates() { tarvik::ClearListDlgStates(fSimulSpecListDlg); }

tErrorRec TAgingTool::FillMeteoList(const std::vector<TAgingMeteoFile>& aFiles, const TAgingMeteoSearch& aSearch) {
  return FillAgingMeteoList(aFiles, aSearch, fMeteoList);
}

void TAgingTool::SetDefaultSelection() { AgingDefaultChoice(fSimulSpecListDlg); }

uint32_t TAgingTool::NSeriesDlg() const { return AgingNSeriesChosen(fSimulSpecListDlg); }
bool TAgingTool::IsSingleSelected() const { return AgingSingleChosen(fSimulSpecListDlg); }
bool TAgingTool::IsSingleExisting() const { return AgingSingleOffered(fSimulSpecListDlg); }

bool TAgingTool::IsMeteoSelected(const std::string& aFileName) const {
  return std::any_of(fSimulSpecListDlg.begin(), fSimulSpecListDlg.end(), [&](const TSimulSpec& s) {
    return s.fSelected && SameTextAscii(TrimSpaces(s.fMeteoName), TrimSpaces(aFileName));
  });
}

// The result points into fSimulSpecListDlg and dangles once that list is cleared or refilled.
const TSimulSpec* TAgingTool::SimulSpecDlgByMeteo(const std::string& aMeteoName, int32_t aYear,
                                                  int32_t aMultYear) const {
  if (aMultYear < 0 || aMultYear > 2) return nullptr;
  for (const TSimulSpec& s : fSimulSpecListDlg) {
    if ((aMultYear == 1 && s.fMultYear) || (aMultYear == 2 && !s.fMultYear)) continue;
    if (s.fYearSim == aYear && SameTextAscii(TrimSpaces(s.fMeteoName), TrimSpaces(aMeteoName))) return &s;
  }
  return nullptr;
}

const TSimulSpec* TAgingTool::SimulSpecDlgByMeteoPrev(const std::string& aMeteoName, int32_t aPrevYear) const {
  return tarvik::SimulSpecDlgByMeteoPrev(fSimulSpecListDlg, aMeteoName, aPrevYear);
}

// A temporary run serves only to reach the name parser. An empty aFileName makes the parser fall
// back on that temporary's own name, not on a name of this study.
StringI TAgingTool::MeteoName(int32_t aOption, const std::string& aFileName) {
  return TSimulSpec().MeteoName(aOption, aFileName);
}

// The limit is strict and in days: 1 January to 31 December of a common year, at the same hour,
// are 364 days apart and pass, while exactly 360 fails. A date that cannot be converted makes the
// answer false.
bool TAgingTool::IsFullYearMeteo(const TDate& aBegDate, const TDate& aEndDate) {
  const std::optional<double> beg = ConvertToTDateTime(aBegDate), end = ConvertToTDateTime(aEndDate);
  return beg && end && *end - *beg > 360.0;
}

bool TAgingTool::IsProjectsMeteo(const std::string& aFileName, const std::string& aProjectMeteo) {
  return SameTextAscii(TrimSpaces(aFileName), TrimSpaces(aProjectMeteo));
}

void TAgingTool::ClearCheckUsed() {
  for (TSimulSpec& s : fSimulSpecList) s.fCheckUsed = false;
}

// Tells something only after IsEqualParams has set the marks; straight after ClearCheckUsed it
// counts the whole list.
int32_t TAgingTool::NCheckUnused() const {
  return static_cast<int32_t>(
      std::count_if(fSimulSpecList.begin(), fSimulSpecList.end(), [](const TSimulSpec& s) { return !s.fCheckUsed; }));
}

uint32_t TAgingTool::IsEqualParams(int32_t aNYears, int32_t aGapYears) {
  ClearCheckUsed();
  std::vector<bool> used;
  const uint32_t bits = AgingChoiceDiffers(fSimulSpecListDlg, fSimulSpecList, aNYears, aGapYears, fNYearsSimul,
                                           fGapYearSimul, &used);
  // The marks come back by position in fSimulSpecList. Runs beyond the end of the returned vector
  // keep the false set by ClearCheckUsed, so NCheckUnused counts them as unused.
  for (size_t i = 0; i < used.size() && i < fSimulSpecList.size(); ++i) fSimulSpecList[i].fCheckUsed = used[i];
  return bits;
}

int32_t TAgingTool::SetAvailVarList() {
  fAvailVarList = AvailableVariables();
  return static_cast<int32_t>(fAvailVarList.size());
}

bool TAgingTool::IsPertinentVariable(TVarIdent aVarID, uint32_t aOptions, const TAgingVariantKind& aKind) const {
  return AgingPertinentVariable(aVarID, aOptions, fAvailVarList, aKind);
}

// Derives the kind from the variant, then applies the same test as the other overload.
// fAvailVarList must be filled beforehand: while it is empty, every variable is refused.
bool TAgingTool::IsPertinentVariable(TVarIdent aVarID, uint32_t aOptions) const {
  const TVCalcul* v = VCalcul();
  if (v == nullptr || !v->Systeme) return false;
  TAgingVariantKind kind;
  kind.SystemType = v->GetSystemType();
  kind.UsesGridStorage = v->usesGridStorage();
  kind.UsesSelfConsumption = v->UsesSelfConsumption();
  return IsPertinentVariable(aVarID, aOptions, kind);
}

bool TAgingTool::BuildSingleSeries(const std::string& aMeteoName, int32_t aNYears, int32_t aGap, uint32_t aSerie,
                                   bool aMeteoPrj) {
  // The old runs go before the arguments are checked, so a refused call still discards the former
  // study; the first year, number of years and gap then keep their old values.
  fSimulSpecList.clear();
  fSimCount = 0;
  if (aNYears < 1 || aGap < 1) return false;
  fFirstYear = 1;
  fNYearsSimul = aNYears;
  fGapYearSimul = aGap;
  // The years the dialog offers for the same number and gap.
  for (const int32_t y : AgingYearsOfOperation(aNYears, aGap)) {
    TSimulSpec s;
    // Run numbers start at 1 and follow the list order, which is also the order of the years
    // offered.
    s.fSimID = static_cast<uint32_t>(fSimulSpecList.size() + 1);
    s.fSerieID = aSerie;
    s.fYearSim = y;
    s.fMeteoName = aMeteoName;
    // Only the first year's run is the project's own reference run.
    s.fMeteoPrj = aMeteoPrj && y == 1;
    fSimulSpecList.push_back(s);
  }
  fSimCount = static_cast<uint32_t>(fSimulSpecList.size());
  return true;
}

// This is the highest series number, not a count of distinct ones: runs of series 1 and 3 alone
// give 3. An empty list gives 0.
uint32_t TAgingTool::NSeriesSim() const {
  uint32_t n = 0;
  for (const TSimulSpec& s : fSimulSpecList) n = std::max(n, s.fSerieID);
  return n;
}

int32_t TAgingTool::LastYear(uint32_t aSerie) const {
  int32_t y = 0;
  for (const TSimulSpec& s : fSimulSpecList)
    if (aSerie == 0 || s.fSerieID == aSerie) y = std::max(y, s.fYearSim);
  return y;
}

// Runs are counted in the one series, but the span comes from all series, so a series that stops
// early shows a larger step. With a last year of 25 and 7 runs, 24 / 7 = 3.43 reads as 3; with 24
// runs, 24 / 24 = 1 is raised to 2. Series 0 is not a wildcard for the run count here.
int32_t TAgingTool::GapYearSimul(uint32_t aSerie) const {
  int32_t runs = 0;
  for (const TSimulSpec& s : fSimulSpecList) runs += s.fSerieID == aSerie;
  const int32_t last = LastYear(0);
  if (runs == 0) return 0;
  if (runs >= last) return 1;
  // Rounded, the mean step of a series missing a single year would read 1: missing any reads at least 2.
  return std::max<int32_t>(2, static_cast<int32_t>(std::lround(static_cast<double>(last - 1) / runs)));
}

uint32_t TAgingTool::NoSerieWithMaxYear() const {
  uint32_t best = 1;
  int32_t bestYear = -1;
  for (uint32_t s = 1; s <= NSeriesSim(); ++s) {
    const int32_t y = LastYear(s);
    // The strict comparison keeps the lowest series number on a tie, and numbers without runs have
    // last year 0, so they cannot displace a series that has some. With no runs at all the answer
    // stays 1.
    if (y > bestYear) {
      bestYear = y;
      best = s;
    }
  }
  return best;
}

// The series must match exactly: 0 does not mean any series here, unlike in LastYear. Should two
// runs share year and series, the first in the list wins.
const TSimulSpec* TAgingTool::SimulSpecByYear(int32_t aNoYear, uint32_t aSerie) const {
  for (const TSimulSpec& s : fSimulSpecList)
    if (s.fYearSim == aNoYear && s.fSerieID == aSerie) return &s;
  return nullptr;
}

const TSimulSpec* TAgingTool::SimulSpecBySimID(uint32_t aSimID, uint32_t aSerie) const {
  for (const TSimulSpec& s : fSimulSpecList)
    if (s.fSimID == aSimID && s.fSerieID == aSerie) return &s;
  return nullptr;
}

const TSimulSpec* TAgingTool::SimulSpecByMeteo(const std::string& aMeteoName, int32_t aYear) const {
  for (const TSimulSpec& s : fSimulSpecList)
    if (s.fYearSim == aYear && SameTextAscii(TrimSpaces(s.fMeteoName), TrimSpaces(aMeteoName))) return &s;
  return nullptr;
}

bool TAgingTool::IsMultiMeteo(uint32_t aSerie, int32_t& bYearBeg, int32_t& bYearEnd) const {
  bYearBeg = 0;
  bYearEnd = 0;
  for (const TSimulSpec& s : fSimulSpecList) {
    if (s.fSerieID != aSerie) continue;
    const int32_t y = s.MeteoName(7).I;
    // Names without a year give 0 and must not become the beginning, or a single dated file among
    // undated ones would look like a range. Years 2010, 2012 and 2014 give 2010 and 2014, hence
    // true; one year alone gives equal ends, hence false.
    if (y != 0 && (bYearBeg == 0 || y < bYearBeg)) bYearBeg = y;
    bYearEnd = std::max(bYearEnd, y);
  }
  return bYearBeg != bYearEnd;
}

StringI TAgingTool::MeteoName(int32_t aOption, int32_t aNoYear, uint32_t aSerie) const {
  const TSimulSpec* s = SimulSpecByYear(aNoYear, aSerie);
  if (s == nullptr) return {};
  int32_t first = 0, last = 0;
  // Bit 4 is handled here alone, as TSimulSpec::MeteoName tests only bits 0 to 2. The shared name
  // takes all three of those bits whatever aOption asks, while the returned number stays the
  // calendar year of this run, not of the range.
  if ((aOption & 16) != 0 && IsMultiMeteo(aSerie, first, last)) {
    StringI out = s->MeteoName(7);
    out.S += ": " + std::to_string(first) + " " + T("To") + " " + std::to_string(last);
    return out;
  }
  return s->MeteoName(aOption);
}

uint32_t TAgingTool::IsEqual(const TAgingTool& aSource) const {
  uint32_t bits = 0;
  if (fSimulSpecList.size() != aSource.fSimulSpecList.size()) {
    bits |= 1u;
  } else {
    // Runs are paired by position, so the same runs in another order count as different. Their
    // bits are merged, which tells what differs somewhere but not in which run.
    for (size_t i = 0; i < fSimulSpecList.size(); ++i) bits |= fSimulSpecList[i].IsEqual(aSource.fSimulSpecList[i]);
  }
  if (fSimCount != aSource.fSimCount) bits |= 1u << 20;
  if (fFirstYear != aSource.fFirstYear) bits |= 1u << 21;
  if (fNYearsSimul != aSource.fNYearsSimul) bits |= 1u << 22;
  if (fGapYearSimul != aSource.fGapYearSimul) bits |= 1u << 23;
  return bits;
}

bool TAgingTool::IsRefMeteo(const std::string& aFileName, const TDate& aBegDate, const TDate& aEndDate) {
  // Typical years are dated 1990 whole.
  if (aBegDate.Year == 90 && aBegDate.Month == 1 && aBegDate.Day == 1 && aEndDate.Year == 90 &&
      aEndDate.Month == 12 && aEndDate.Day == 31)
    return true;
  const StringI name = TSimulSpec().MeteoName(7, aFileName);
  // A year in the name decides before the keywords: a name holding both SYN and 2015 is taken as
  // measured. The keywords are then found anywhere in the name, in either case.
  if (name.I != 0) return false;
  const std::string upper = UpperCaseStr(name.S);
  for (const char* word : {"CLEARSKY", "TMY", "SYN", "SOLARGIS", "PVGIS", "ASCII"})
    if (upper.find(word) != std::string::npos) return true;
  return false;
}

// The runs printed come from aSimulSpecList, so the dialog's candidates can be shown too, whereas
// the settings and LastYear are those of this study.
std::string TAgingTool::DisplayStr(uint32_t aOptions, const std::vector<TSimulSpec>& aSimulSpecList,
                                   const std::vector<tMeteoRec>* aMeteoList) const {
  std::string out;
  if ((aOptions & 1u) != 0)
    out += "SimCount     = " + std::to_string(fSimCount) + "\nFirstYear    = " + std::to_string(fFirstYear) +
           "\nLastYear     = " + std::to_string(LastYear(0)) + "\nNYearsSimul  = " + std::to_string(fNYearsSimul) +
           "\nGapYearSimul = " + std::to_string(fGapYearSimul) + "\nForceSingleYear = " +
           BoolStr(ForceSingleYear(), 5) + "\n";
  if ((aOptions & 2u) != 0) {
    out += "SimulSpecList.Count = " + std::to_string(aSimulSpecList.size()) + "\n";
    for (const TSimulSpec& s : aSimulSpecList) out += s.DisplayStr(1);
  }
  if ((aOptions & 4u) != 0) {
    out += "List of variables effectively defined in fAvailVarList\n";
    for (TVarIdent v : fAvailVarList) {
      std::string_view name = VarIdentName(v);
      if (name.substr(0, 2) == "vi") name.remove_prefix(2);
      out += std::string(name) + ", ";
    }
    out += "\n";
  }
  if ((aOptions & 8u) != 0) {
    out += std::to_string(aSimulSpecList.size()) + " items in SimulSpecList:\n" +
           "Sim Serie Year PrjMet MultYr Select  VCalc Report OutFile EUseful   PR Meteo\n";
    for (const TSimulSpec& s : aSimulSpecList) out += s.DisplayStr(16) + "\n";
    out += "\n";
  }
  if ((aOptions & 16u) != 0 && aMeteoList != nullptr)
    for (const tMeteoRec& r : *aMeteoList) out += r.DisplayStr() + "\n";
  return out;
}

bool TAgingTool::HasValidResults() const {
  WriteLogMsg("fSimulSpecList = \n", "TAgingTool", "HasValidResults", ltDev);
  if (fSimulSpecList.empty()) return false;
  // A year whose simulation failed keeps its former values and the study stands on the years that ran: the study
  // has results as soon as one of its runs has.
  return std::any_of(fSimulSpecList.begin(), fSimulSpecList.end(),
                     [](const TSimulSpec& s) { return s.Value(viEUseful) >= 1.0; });
}

// A run of the year answers at once. Otherwise the nearest simulated years on both sides are
// sought within the series, and the value is taken on the straight line between them.
double TAgingTool::Value(TVarIdent aVarIdent, int32_t aNoYear, uint32_t aSerie) const {
  if (fSimulSpecList.empty()) return kAgingUndefined;
  if (const TSimulSpec* s = SimulSpecByYear(aNoYear, aSerie)) return s->Value(aVarIdent);
  const int32_t last = LastYear(aSerie);
  int32_t first = 1;
  while (first < last && !IsYearSimulated(first, aSerie)) ++first;
  if (last == 0 || aNoYear > last) return 0.0;
  int32_t lower = first;
  // Ends on the latest simulated year not after aNoYear. When aNoYear precedes the first run,
  // lower stays at first and the search for upper comes down to first as well, which the equality
  // test below recognises.
  for (int32_t y = first; y <= aNoYear; ++y)
    if (IsYearSimulated(y, aSerie)) lower = y;
  int32_t upper = last;
  for (int32_t y = last; y >= aNoYear; --y)
    if (IsYearSimulated(y, aSerie)) upper = y;
  if (upper < lower) return 0.0;
  if (upper == lower) return kAgingUndefined;  // a year before the first simulated one
  // Both ends must be runs of the series: the last year counts every series when none is named, and a stored
  // study may hold a year of another series only, so asking the ends again could recurse without end.
  const TSimulSpec* lowerRun = SimulSpecByYear(lower, aSerie);
  const TSimulSpec* upperRun = SimulSpecByYear(upper, aSerie);
  if (lowerRun == nullptr || upperRun == nullptr) return kAgingUndefined;
  const double a = lowerRun->Value(aVarIdent);
  const double b = upperRun->Value(aVarIdent);
  // A later run without a value gives 0 for the gap before it, instead of a line falling towards
  // zero.
  if (b < 0.01) return 0.0;
  // With 100 in year 2 and 92 in year 6, year 4 gives 100 + (92 - 100) * 2 / 4 = 96.
  return a + (b - a) * (aNoYear - lower) / static_cast<double>(upper - lower);
}

// Without a matching run the result is the largest double, while ValueMax answers 0; a caller
// scaling an axis must expect both.
double TAgingTool::ValueMin(TVarIdent aVarIdent, uint32_t aSerie) const {
  double v = std::numeric_limits<double>::max();
  for (const TSimulSpec& s : fSimulSpecList)
    if (aSerie == 0 || s.fSerieID == aSerie) {
      const double value = s.Value(aVarIdent);
      WriteLogMsg("aVarident = " + VarIdentToStr(aVarIdent) + ", Value = " + ReStr(value, 0, 3), "TAgingTool",
                  "ValueMin", ltDev);
      v = std::min(v, value);
    }
  return v;
}

double TAgingTool::ValueMax(TVarIdent aVarIdent, uint32_t aSerie) const {
  double v = 0;
  // The first value is taken as it is, so that a series of negative values does not read as the
  // starting 0.
  bool any = false;
  for (const TSimulSpec& s : fSimulSpecList)
    if (aSerie == 0 || s.fSerieID == aSerie) {
      v = any ? std::max(v, s.Value(aVarIdent)) : s.Value(aVarIdent);
      any = true;
    }
  return v;
}

double TAgingTool::YearlyLoss_PR(int32_t aNoYear, uint32_t aSerie) const {
  // Years beyond the last simulated one read as 0, not as a PR: a study that does not reach year 2 has no slope
  // to extrapolate from, and a year beyond its end has no PR.
  const int32_t last = LastYear(aSerie);
  if (last < 2 || aNoYear < 1 || aNoYear > last) return kAgingUndefined;
  const double pr1 = Value(viPR, 1, aSerie), pr2 = Value(viPR, 2, aSerie), pry = Value(viPR, aNoYear, aSerie);
  if (pr1 == kAgingUndefined || pr2 == kAgingUndefined || pry == kAgingUndefined) return kAgingUndefined;
  // Goes half a yearly step back from year 1. With PR 0.80 and 0.79 the start is 0.80 + 0.005 =
  // 0.805, so year 1 gives -0.005 / 0.805, about -0.0062, and year 2 about -0.0186: a loss is
  // negative.
  const double pr0 = pr1 - 0.5 * (pr2 - pr1);
  if (pr0 <= 1e-9) return kAgingUndefined;
  return (pry - pr0) / pr0;
}

// Covers years 1 to the last of the longest series, with year y at index y - 1. A study without
// runs gives an empty vector.
std::vector<double> TAgingTool::GetPRYearlyLosses() const {
  const uint32_t s = NoSerieWithMaxYear();
  const int32_t n = LastYear(s);
  std::vector<double> out(static_cast<size_t>(std::max(n, 0)));
  // A year without its PR (a study of one year, a run missing) counts as no loss: the economic evaluation
  // multiplies production by 1 + loss, so the undefined marker must never reach it.
  for (int32_t y = 1; y <= n; ++y) {
    const double loss = YearlyLoss_PR(y, s);
    out[static_cast<size_t>(y - 1)] = loss == kAgingUndefined ? 0.0 : loss;
  }
  return out;
}

// Only the run of year 1 in series 1 is consulted, so a study lacking it offers no variable,
// whatever its other runs hold. Values of exactly 0.01 or less are taken as absent.
std::vector<TVarIdent> TAgingTool::AvailableVariables() const {
  std::vector<TVarIdent> out;
  const TSimulSpec* first = SimulSpecByYear(1, 1);
  if (first == nullptr) return out;
  for (const TVarIdent v : {viEUseful, viEArray, viE_Grid, viE_Avail, viE_User, viE_Solar, viEUnused, viIL_Pmax,
                            viGlobInc, viGlobEff, viSOWCycl, viSOWStat, viPR})
    if (first->Value(v) > 0.01) out.push_back(v);
  return out;
}

// Availability is tested before the system kind, so a variable without results is refused whatever
// the system. A grid system with storage but no self-consumption, for instance, gets the wear
// variables but neither viE_Solar nor viE_User.
bool AgingPertinentVariable(TVarIdent aVar, uint32_t aOptions, const std::vector<TVarIdent>& aAvailable,
                            const TAgingVariantKind& aKind) {
  if (aKind.SystemType == stNone || std::find(aAvailable.begin(), aAvailable.end(), aVar) == aAvailable.end())
    return false;
  const tSystemType k = aKind.SystemType;
  switch (aVar) {
    case viEArray:
    case viGlobInc:
    case viGlobEff: return true;
    case viEUseful: return (aOptions & 1u) == 0;
    case viPR: return (aOptions & 2u) == 0;
    case viE_Grid:
    case viIL_Pmax: return k == stGrid;
    case viEUnused: return k == stBattery || k == stPumping;
    case viSOWCycl:
    case viSOWStat: return k == stBattery || aKind.UsesGridStorage;
    case viE_Solar: return (k == stGrid || k == stBattery) && aKind.UsesSelfConsumption;
    case viE_User: return aKind.UsesSelfConsumption;
    default: return false;
  }
}

}  // namespace tarvik
