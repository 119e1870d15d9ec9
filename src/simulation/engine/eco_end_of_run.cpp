// The economic evaluation's update at the end of a run.
#include "simulation/engine/eco_end_of_run.h"

#include "project/economics/eco_variant_source.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

void EcoStoreYearValue(TVarSimulList& L, TVarIdent aVar, double aValue) {
  TVarSimul* v = L.VarSimulByIdent(aVar);
  if (v != nullptr && v->ValMonth.size() >= 14) v->SetValMonth(14, aValue);
}

}  // namespace

void EcoPrepareRunVariables(const TVCalcul& aVariant, TVarSimulList& bList) {
  if (aVariant.EcoEvaluation.IsEmpty()) return;
  for (TVarIdent id : {viE_Grid, viE_User, viEFrGrid, viWPumped})
    if (TVarSimul* v = bList.VarSimulByIdent(id); v != nullptr) v->VarAcc = vaHour;
  for (TVarIdent id : {viTotInstCost, viModuleCost, viInverterCost, viBatteryCost, viOwnFunds, viTotLoan,
                       viAvgOpCost_yr, viLCOE, viNPV, viIRR, viPaybackPeriod, viROI})
    if (!bList.Contains(id)) bList.AddVariable(id);
}

tErrorRec EcoEvaluationEndOfRun(TVCalcul& bVariant, TVarSimulList& bList) {
  // Every kept evaluation is brought in line, and defined by it: a block given to the variant without the flag (by
  // the command line's economics, or an imported file) is computed as the user who gave it expects.
  if (bVariant.EcoEvaluation.IsEmpty()) return {};
  TEcoVariantSource source(&bVariant);
  TEcoEvaluation eco(&source);
  const tErrorRec rec = eco.FromBlock(bVariant.EcoEvaluation, bVariant.GetVersion());
  if (rec.HasFatalError()) return rec;
  TEcoEvaluation before;
  before.CopyInst(&eco);
  const TEcoRunResults r = eco.EndOfRunUpdate();
  // The stored block changes only when the financing followed a new total: an unchanged evaluation keeps its lines.
  if (eco.IsEqual(&before) != 0) {
    const size_t indent = bVariant.EcoEvaluation.Lines[0].find_first_not_of(' ');
    bVariant.EcoEvaluation = eco.ToBlock(indent == std::string::npos ? 0 : static_cast<int>(indent), bVariant.GetSystemType() == stPumping);
  }
  EcoStoreYearValue(bList, viTotInstCost, r.TotInstCost);
  EcoStoreYearValue(bList, viModuleCost, r.ModuleCost);
  EcoStoreYearValue(bList, viInverterCost, r.InverterCost);
  EcoStoreYearValue(bList, viBatteryCost, r.BatteryCost);
  EcoStoreYearValue(bList, viOwnFunds, r.OwnFunds);
  EcoStoreYearValue(bList, viTotLoan, r.TotLoan);
  EcoStoreYearValue(bList, viAvgOpCost_yr, r.AvgOpCost);
  EcoStoreYearValue(bList, viLCOE, r.Lcoe);
  EcoStoreYearValue(bList, viNPV, r.Npv);
  EcoStoreYearValue(bList, viIRR, r.Irr);
  EcoStoreYearValue(bList, viPaybackPeriod, r.Payback);
  EcoStoreYearValue(bList, viROI, r.Roi);
  // The evaluation has just been brought in line with the run's results: it is valid again, which the results
  // window's economic rows (shown only for a valid evaluation) rely on after every run.
  bVariant.SetEcoEvalDefined(true);
  bVariant.SetEcoEvalValid(rec.HasNoFatalError());
  return rec;
}

}  // namespace tarvik
