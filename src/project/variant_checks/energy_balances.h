#pragma once
// The energy balances of a variant's stored results: each energy or irradiation that the hourly chain accumulated
// must equal the value recomputed from its parts, within a tolerance (hidden parameters, relative errors in
// percent). A mismatch means that a step lost or double-counted energy; the user then gets a warning with a
// detailed balance text instead of silently wrong results.
//
// Five checks, run in this order on any simulated result (after a run, after reading a variant file with results,
// when the results are verified):
//   1 GlobEffBalance      incident global irradiation -> effective irradiation
//   2 EArrNomBalance      effective irradiation -> nominal array energy at STC efficiency
//   3 EArrMPPBalance      nominal array energy -> energy at the maximum power point, through every array loss
//   4 EGridSystemBalance  grid systems: inverter losses, AC losses, grid-storage battery, energy management
//   5 ESASystemBalance    stand-alone systems: converter and battery balance
// Each returns an empty record when the variant has no result, when it does not apply, or when the balance
// closes; otherwise the check's code, the message with the percentage, and the detail text in EAdvice. They read
// only; missing variables read as 0 and missing factors as 1; every division has a floor.
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TVarSimulList;

// What the checks need of the variant beside its variables.
struct TResultCheckContext {
  bool SimulationDone = false;
  tSystemType SystemType = stNone;
  double PNomPV = 0.0;        // nominal PV power of the array, kWp
  double PNomRef = 0.0;       // reference nominal power, kWp
  double ModulesArea = 0.0;   // module area, m2
  bool IsConcentrating = false;
  bool UsesBiFacial = false;
  bool HasBifacialModel = false;
  double BifacialityFactorAver = 0.0;  // averaged over the sub-arrays
  double BifacialityFactor = 0.0;      // of the array's bifacial model
  bool UsesOptimizer = false;
  bool HasChampMixed = false;          // a sub-array has mixed orientations
  bool UsesSelfConsumption = false;
  bool UsesGridStorage = false;
  tGridStorageStrategy Strategy = gsNoStorage;
  TVersion Version;                    // version of the variant's file
};

// aNoMonth: 0 the whole simulated period, 1..12 one month.
tErrorRec GlobEffBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth);
tErrorRec EArrNomBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth);
tErrorRec EArrMPPBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth);
tErrorRec EGridSystemBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth);
tErrorRec ESASystemBalance(TVarSimulList& aList, const TResultCheckContext& aCtx, int aNoMonth);

// The five checks in order over the whole period; the first record that holds a warning or worse, else empty.
tErrorRec VerifSimulBalances(TVarSimulList& aList, const TResultCheckContext& aCtx);

// Decimals of the energies of the detail texts: 3; 2 above 100 kWp; 1 above 1000; 0 above 10000.
int BalanceDecimals(double aPNomPV);

}  // namespace tarvik
