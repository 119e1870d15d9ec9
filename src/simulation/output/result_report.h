#pragma once
// The variant's result sections of the report as data blocks, for the report layer to lay out: the results
// summary of the first page, the main results (production, ratios, back-up or loss of load, battery ageing; water,
// energy and efficiencies of a pumping system) and the P50/P90 evaluation. They only read the stored results of
// the variable list and the facts of the variant given in the context (or the P50/P90 object); nothing here draws.
#include <string>

#include "components/content/report_content.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class TP50_P90;
class TVarSimulList;

// What the result sections read of the variant beside its variables.
struct TResultReportContext {
  tSystemType SystemKind = stNone;
  double PNomPV = 0;            // kWp
  bool UsesPowerFactor = false;
  bool UsesBattery = false;
  bool UsesBackUp = false;
  double CycleSOWBeg = 1, StaticSOWBeg = 1;  // states of wear the battery started from
  double BatteryLifeTime = 0;  // years, 0 unknown
  // The cost of one kWh stored, in Currency, when the economic evaluation prices the battery (below 0: none).
  double StoredEnergyCost = -9999;
  std::string Currency;
  std::string BatteryReplaced;  // the results' information on a pack replaced during the run, empty without
  TVersion VersionSimul;       // version of the program that simulated
  bool UnlimitedLoad = true;   // the user's needs are unlimited (or absent)
  tUnitIdent ForcedEnergyUnit = uiNone;  // the report's energy unit (an energy unit ForceUnit knows), else uiNone
  // P50/P90 evaluation shown in the main results.
  bool PxxMainResults = false;
  int P90Custom = 90, PxxCustom = 50;  // percentiles, 50: none
  double E_AvailSimulation = 0, P50_Energy = 0, P90Custom_Energy = 0, PxxCustom_Energy = 0;  // kWh a year
};

// The results summary (first page).
void PrintResultSummary(TVarSimulList& aList, const TResultReportContext& aCtx, TReportBlockContent& bParent);
// The main results page without its economics, plots and monthly table.
void PrintMainResults(TVarSimulList& aList, const TResultReportContext& aCtx, TReportBlockContent& bParent);

// The P50/P90 blocks: the meteo data and its deviation, the uncertainties of the simulation, their quadratic sum,
// the yearly production at P50 and at the chosen percentiles, and the image block "P50plot" of the distribution
// (titled after the kind of plot). aMeteoSource and aMeteoTypeM are the meteo file's source and type texts.
void PrintP50_P90(const TP50_P90& aP50, const std::string& aMeteoSource, const std::string& aMeteoTypeM,
                  bool aApparentEnergy, TReportBlockContent& bParent);

}  // namespace tarvik
