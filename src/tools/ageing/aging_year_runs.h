#pragma once
// One yearly run of an ageing study: which year of operation, on which meteo file and in which series it is
// simulated, what is saved besides, and the yearly results the simulation gave.
#include <cstdint>
#include <string>

#include "simvars/var_ident.h"
#include "util/core/bit_sets.h"
#include "util/core/error_rec.h"
#include "util/tags/opaque_block.h"
#include "util/text/date_type.h"

namespace tarvik {

class TVarSimulList;

// The undefined value of a yearly result.
inline constexpr double kAgingUndefined = -9999.0;

class TSimulSpec {
 public:
  // Stores the yearly results of a finished simulation (the run's variable list); nothing for a null list. A
  // variable the list does not hold reads as 0.
  void CopyResult(TVarSimulList* aVarListSource);
  // The run's kept result variables (array, grid, user, available, PR, unused, irradiations) with their monthly
  // values, as the variant file stores them with the run.
  void KeepMonthlyResults(const TVarSimulList& aResults);
  // Bits of the differences (bit 1 the number, 2 the series, 3 the year, 4 the meteo name, 5 the project's meteo,
  // 6 the dates, 7 the multi-year flag, 8 the choices, 9 to 19 the results beyond their tolerances); 0 when equal.
  uint32_t IsEqual(const TSimulSpec& aSource) const;
  // The yearly value of one of the kept variables; kAgingUndefined for any other.
  double Value(TVarIdent aVarIdent) const;
  // The display name of a meteo file (aMeteoNameExt, or the run's own when empty) and the calendar year found in
  // it: bit 0 no folder nor extension, bit 1 blanks for "_", bit 2 the year taken out of the name.
  StringI MeteoName(int32_t aOption, const std::string& aMeteoNameExt = {}) const;
  // The kept result variables read back from their block into bList (cleared first), whose owner gives them
  // their period; an empty block leaves the list empty.
  tErrorRec ReadKeptResults(TVarSimulList& bList) const;
  // Diagnostic text for the log, one block per option bit: bit 0 the numbers and flags on one line, bit 1 the
  // yearly results, bit 2 the kept variables (their count and the list's own text), bit 3 the meteo file and its
  // year, bit 4 one row of the ageing tool's run table.
  std::string DisplayStr(int32_t aOptions) const;

  uint32_t fSimID = 0;
  uint32_t fSerieID = 0;
  int32_t fYearSim = 0;
  std::string fMeteoName;
  bool fMeteoPrj = false;
  TDate fDateBegF{}, fDateEndF{};
  bool fMultYear = false;
  bool fSelected = false;
  bool fSaveVCalcul = false;
  bool fSaveReport = false;
  bool fOutputFile = false;
  bool fCheckUsed = false;

  double PR = 0, EUseful = 0, E_Array = 0, E_Grid = 0, E_Avail = 0, E_User = 0, E_Solar = 0, EUnused = 0,
         EOverLoad = 0, GlobInc = 0, GlobEff = 0, SOWCycl = 0, SOWStat = 0;
  // The run's kept result variables as its variant file stored them ("VarSimList"), written back unchanged.
  TOpaqueBlock fVarSimulList;
  // The battery's states of wear at the run's last hour, which the next run of its series starts from.
  double SOWCyclEnd = 1.0, SOWStatEnd = 1.0;
};

}  // namespace tarvik
