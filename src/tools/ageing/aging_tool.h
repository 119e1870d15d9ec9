#pragma once
// The ageing study of a variant: the years of operation simulated (how many, with which gap), the degradation
// parameters of the study, the list of yearly runs with their results, and the results of every year of operation
// of a series, the years not simulated interpolated between the simulated ones.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"  // the study holds its degradation model and hands it over by value
#include "tools/ageing/aging_choice.h"
#include "tools/ageing/aging_year_runs.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

struct TAgingVariantKind;
class TVCalcul;

class TAgingTool {
 public:
  // aParentObj: the object that owns the study, usually its variant (none for a study on its own).
  explicit TAgingTool(TObjPV* aParentObj = nullptr);
  ~TAgingTool();
  // A copy belongs to the source's owner.
  TAgingTool(const TAgingTool& aSource);
  // Copies the study; the owner stays this study's own (a study read or reset in place stays its variant's), and
  // the degradation model copied belongs to that owner's array.
  TAgingTool& operator=(const TAgingTool& aSource);

  TObjPV* ParentObj() const { return fParentObj; }
  void SetParentObj(TObjPV* aParentObj) { fParentObj = aParentObj; }
  // The owning variant; null when the owner is none or no variant.
  TVCalcul* VCalcul() const;

  // A new run list: one series on one meteo file, the years of AgingYearsOfOperation (1, 2, 1 + aGap, ... and
  // aNYears). A number of years
  // below 1 or a gap below 1 leaves the list empty and answers false.
  bool BuildSingleSeries(const std::string& aMeteoName, int32_t aNYears, int32_t aGap, uint32_t aSerie = 1,
                         bool aMeteoPrj = true);

  // Queries on the run list.
  uint32_t NSeriesSim() const;
  int32_t LastYear(uint32_t aSerie) const;  // every run when aSerie is 0
  uint32_t NoSerieWithMaxYear() const;
  // The mean step between the simulated years of a series over the whole study (to its LastYear(0)): 1 when its
  // runs cover every year, above 1 when it skips some or stops before the study's end, 0 without run.
  int32_t GapYearSimul(uint32_t aSerie) const;
  const TSimulSpec* SimulSpecByYear(int32_t aNoYear, uint32_t aSerie) const;
  bool IsYearSimulated(int32_t aNoYear, uint32_t aSerie) const { return SimulSpecByYear(aNoYear, aSerie) != nullptr; }
  const TSimulSpec* SimulSpecBySimID(uint32_t aSimID, uint32_t aSerie) const;
  // The first run on that meteo file (case and blanks around ignored) for that year of operation.
  const TSimulSpec* SimulSpecByMeteo(const std::string& aMeteoName, int32_t aYear) const;
  // The first and last calendar years the series' meteo names carry (0 when none); true when they differ.
  bool IsMultiMeteo(uint32_t aSerie, int32_t& bYearBeg, int32_t& bYearEnd) const;
  // The meteo name of the run of that year and series with the options of TSimulSpec::MeteoName; with bit 4 a
  // multi-year series is named by its shared name and its years, "name: 2010 to 2014". Empty and 0 without run.
  StringI MeteoName(int32_t aOption, int32_t aNoYear, uint32_t aSerie) const;
  // Bits of the differences with another study: bit 0 the run counts, else the runs' own bits (1..19) pairwise;
  // bits 20..23 the run count, first year, number of years and gap.
  uint32_t IsEqual(const TAgingTool& aSource) const;
  // A reference (typical) year rather than a measured one: data dated 1 January to 31 December 1990, or a name
  // without a year that says a typical or synthetic source.
  static bool IsRefMeteo(const std::string& aFileName, const TDate& aBegDate, const TDate& aEndDate);
  // Diagnostic text for the log, one block per option bit: bit 0 the settings, bit 1 the runs of aSimulSpecList,
  // bit 2 the available variables, bit 3 the table of the runs, bit 4 the meteo records of aMeteoList.
  std::string DisplayStr(uint32_t aOptions, const std::vector<TSimulSpec>& aSimulSpecList,
                         const std::vector<tMeteoRec>* aMeteoList = nullptr) const;
  // Some run of the list has a useful energy of at least 1 kWh.
  bool HasValidResults() const;

  // The value of a variable for a year of operation of a series, interpolated between the simulated years; 0
  // beyond the last simulated year or for a series without runs, kAgingUndefined before its first simulated year.
  double Value(TVarIdent aVarIdent, int32_t aNoYear, uint32_t aSerie) const;
  double ValueMin(TVarIdent aVarIdent, uint32_t aSerie) const;
  double ValueMax(TVarIdent aVarIdent, uint32_t aSerie) const;
  // The relative change of PR of a year against the PR extrapolated back to the start of operation (from years 1
  // and 2); kAgingUndefined when the series does not reach year 2, or a PR is undefined.
  double YearlyLoss_PR(int32_t aNoYear, uint32_t aSerie) const;
  // The yearly PR losses of the longest series, year 1 first.
  std::vector<double> GetPRYearlyLosses() const;

  // The variables the last study can show: those of its first year (series 1) above 0.01, in the order of the
  // results (useful energy, array, grid, available, user, solar, unused, overload, irradiations, wear, PR).
  std::vector<TVarIdent> AvailableVariables() const;

  // The degradation parameters of the study (an ageing object of the array's kind); null: the array's own, as a
  // study that never defined its own keeps no copy that would drift from the array's model.
  const TObjPV* Aging() const { return fAging.get(); }
  void SetAging(std::unique_ptr<TObjPV> aAging) { fAging = std::move(aAging); }

  // The files of a multi-year series are offered as independent single years.
  bool ForceSingleYear() const { return (Flags & 2u) != 0; }

  // The meteo list and the candidate runs the ageing dialog offers from it.
  void ClearMeteoList() { fMeteoList.clear(); }
  void ClearSpecList() { fSimulSpecList.clear(); }
  void ClearSpecListDlg() { fSimulSpecListDlg.clear(); }
  void ClearListDlgStates();
  // The full-year meteo files of aFiles near the project's site into fMeteoList (FillAgingMeteoList).
  tErrorRec FillMeteoList(const std::vector<TAgingMeteoFile>& aFiles, const TAgingMeteoSearch& aSearch);
  // With no candidate chosen: the project's own single-year series, else the first candidate's.
  void SetDefaultSelection();
  uint32_t NSeriesDlg() const;
  bool IsSingleSelected() const;
  bool IsSingleExisting() const;
  bool IsMeteoSelected(const std::string& aFileName) const;
  // The first candidate on that meteo file (case and blanks around ignored) and year; aMultYear 0 any, 1 single
  // years only, 2 multi-year only, any other value none.
  const TSimulSpec* SimulSpecDlgByMeteo(const std::string& aMeteoName, int32_t aYear, int32_t aMultYear) const;
  const TSimulSpec* SimulSpecDlgByMeteoPrev(const std::string& aMeteoName, int32_t aPrevYear) const;
  // TSimulSpec::MeteoName of any file name.
  static StringI MeteoName(int32_t aOption, const std::string& aFileName);
  // The period is longer than 360 days.
  static bool IsFullYearMeteo(const TDate& aBegDate, const TDate& aEndDate);
  // aFileName is the project's meteo file (its name, case and blanks around ignored).
  static bool IsProjectsMeteo(const std::string& aFileName, const std::string& aProjectMeteo);

  // The comparison of the dialog's choices (the candidates and the years asked) with the last study.
  void ClearCheckUsed();
  int32_t NCheckUnused() const;
  // Empty when a new study would give the same runs: bit 0 a list empty, bit 1 the number of years, bit 2 the gap
  // (both with a single year chosen), bit 3 a chosen candidate not in the run list, bit 4 a run not chosen.
  uint32_t IsEqualParams(int32_t aNYears, int32_t aGapYears);

  // fAvailVarList rebuilt from the last study (AvailableVariables); its length.
  int32_t SetAvailVarList();
  // Whether a variable of fAvailVarList is offered for the variant's kind (AgingPertinentVariable); false for a
  // tool without variant (no system kind).
  bool IsPertinentVariable(TVarIdent aVarID, uint32_t aOptions, const TAgingVariantKind& aKind) const;
  // The same for the owning variant's own kind; false without a variant or without a system.
  bool IsPertinentVariable(TVarIdent aVarID, uint32_t aOptions) const;

  uint32_t fSimCount = 0;
  // The stored "Flags" of the study (bit 1: ForceSingleYear).
  uint32_t Flags = 0;
  int32_t fFirstYear = 0;
  int32_t fNYearsSimul = 0;
  int32_t fGapYearSimul = 0;
  std::vector<TSimulSpec> fSimulSpecList;
  // Not stored, and not copied but for the meteo list: the dialog builds them anew each time it opens.
  std::vector<tMeteoRec> fMeteoList;
  std::vector<TSimulSpec> fSimulSpecListDlg;
  std::vector<TVarIdent> fAvailVarList;
  // The table's variables (VarTab1 also plotted), viNone when not chosen; the energy unit forced (uiNone: chosen
  // from the size of the useful energy).
  TVarIdent VarTab1 = viNone, VarTab2 = viNone, VarTab3 = viNone;
  tUnitIdent UnitE = uiNone;
  // The vertical page position of the printed plots; the report rewinds it on a study it otherwise only reads.
  mutable int64_t fYpage = 0;
  // The degradation parameters have been defined: a study refuses to start without them.
  bool fInitialized = false;

 private:
  TObjPV* fParentObj = nullptr;
  std::unique_ptr<TObjPV> fAging;
};

// A copy of a degradation model (an object of the array's ageing kind); null for a null source or a kind no
// class is registered for.
std::unique_ptr<TObjPV> CopyAgeingModel(const TObjPV* aSource);

// What the variant is for an ageing variable to make sense: its system kind, a grid storage, self-consumption.
struct TAgingVariantKind {
  tSystemType SystemType = stNone;
  bool UsesGridStorage = false;
  bool UsesSelfConsumption = false;
};
// Whether an available variable is offered: by the system kind (the grid's injection and overload for a grid
// system, the unused energy for stand-alone and pumping, the battery's wear where there is a battery, the solar and
// user energies with self-consumption; the array's energy and the irradiations always; the available energy never).
// aOptions bit 0 leaves out the useful energy, bit 1 the PR (which has its own plot).
bool AgingPertinentVariable(TVarIdent aVar, uint32_t aOptions, const std::vector<TVarIdent>& aAvailable,
                            const TAgingVariantKind& aKind);

}  // namespace tarvik
