#include "tools/scans/scan_runs.h"

#include <cmath>
#include <mutex>

#include "project/array_yield/irradiance_histogram.h"
#include "project/variant/vcalcul.h"
#include "simvars/par_simul.h"
#include "simvars/var_simul_list.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/side_by_side.h"
#include "tools/runs/tool_run.h"
#include "util/core/texts.h"

namespace tarvik {

tErrorRec CheckScanParameters(const TVCalcul& aVariant, const TParameterSet& aSet) {
  tErrorRec rec;
  for (const auto& [id, range] : aSet.Definitions()) {
    if (!range.Active || aVariant.IsPertinent(id)) continue;
    rec.SetError(efGEN_Error, {});
    rec.EMessage = "the variant has no parameter " + ParIdentToStr(id) + " to scan";
    return rec;
  }
  return rec;
}

double ScanStepProgress(double aFraction, const std::string& aMessage, TScanStepStage& bStage) {
  static constexpr struct {
    const char* Key;
    double Offset, Target;
  } kStages[] = {{"SimulationInit", 0, 0.2},
                 {"CompShdFactTable", 0, 0.1},
                 {"ComputesDiffuseIntegrals", 0.1, 0.2},
                 {"ExecutesSimulationByHour", 0.2, 1}};
  for (const auto& s : kStages)
    if (aMessage == T(s.Key)) {
      bStage = {s.Offset, s.Target};
      break;
    }
  return bStage.Offset + aFraction * (bStage.Target - bStage.Offset);
}

TScanRunResult RunScanSteps(const TVCalcul& aVariant, std::vector<TOptiScanStep>& bSteps,
                            const std::vector<TVarSpec>& aVars, const TScanRunOptions& aOptions) {
  TScanRunResult out;
  out.StepErrors.resize(bSteps.size());
  TToolAbort abort;
  abort.Asked = aOptions.AbortRequested;
  std::mutex copyMutex, progressMutex;
  size_t done = 0;
  std::vector<char> simulated(bSteps.size(), 0);
  // The steps copy a work copy that holds the meteo hours, read once.
  TToolCopy work = ToolCopyOf(aVariant);
  PrepareToolWork(work);
  // Steps that leave the plane, the site and the meteo as they are share one filling of the irradiance histograms.
  TGlobPHistoShare histos;
  // Steps that change nothing the sky and ground integrals read share one computation of the diffuse factors.
  TDiffuseFactorsShare diffuse;
  RunPiecesSideBySide(aOptions.Threads, bSteps.size(), [&](size_t i) {
    TOptiScanStep& step = bSteps[i];
    TErrorList& errors = out.StepErrors[i];
    step.Results.clear();
    if (aOptions.StepStarted) {
      std::lock_guard<std::mutex> lock(progressMutex);
      aOptions.StepStarted(i);
    }
    TToolRunExtras extras;
    TScanStepStage stage;
    if (aOptions.StepProgress)
      extras.Progress = [&, i](double aFraction, const std::string& aMessage) {
        const double p = ScanStepProgress(aFraction, aMessage, stage);
        std::lock_guard<std::mutex> lock(progressMutex);
        aOptions.StepProgress(i, p);
      };
    TToolCopy c;
    if (!abort.Flag.load()) {
      std::lock_guard<std::mutex> lock(copyMutex);
      c = ToolCopyOf(*work.Variant);
    }
    if (c.Variant) {
      TVCalcul& v = *c.Variant;
      for (const auto& [id, value] : step.Parameters) {
        if (std::isnan(value)) continue;
        TParSimul par(id);
        // Angles are held in radians, turned by pi / 180 (not a constant cut at eight digits) so that a scanned
        // angle is the very value the variant's own dialogs store for it.
        const double inner = par.ParType == TParType::ptAngle ? value * M_PI / 180.0 : value;
        tErrorRec rec = par.SetValue(TValue(inner));
        if (rec.HasNoFatalError()) rec = v.SetParSimul(par);
        // Kept and looked at: a step whose parameter could not be set would simulate the variant as it stands and
        // its results would be filed under a value they do not belong to.
        errors.AddAndClear(rec);
      }
      bool aborted = false;
      bool ownPlane = false, ownGeometry = false;
      for (const auto& [id, value] : step.Parameters) {
        ownPlane = ownPlane || (!std::isnan(value) && ParMovesPlaneIrradiance(id));
        ownGeometry = ownGeometry || (!std::isnan(value) && ParMovesDiffuseFactors(id));
      }
      if (errors.HasNoFatalError())
        simulated[i] = SimulateToolCopy(v, abort, "Step " + std::to_string(i + 1), errors, aborted,
                                        [&](TVarSimulList& L) {
                                          for (const TVarSpec& s : aVars)
                                            if (L.Contains(s.VarID) || s.VarID == viEUseful)
                                              step.SetResult(s.VarID, L.ValueN(s.VarID, 14, vaYear, s.UnitID, 1.0));
                                        },
                                        ownPlane ? nullptr : &histos, ownGeometry ? nullptr : &diffuse, &extras);
    }
    std::lock_guard<std::mutex> lock(progressMutex);
    ++done;
    if (aOptions.StepDone) aOptions.StepDone(done, bSteps.size());
  });
  if (abort.Flag.load()) {
    out.Result.SetError(efGEN_Abort, {});
    return out;
  }
  for (size_t i = 0; i < bSteps.size(); ++i)
    if (simulated[i] == 0) {
      out.Result = out.StepErrors[i].GetFirst(esFatal);
      if (out.Result.ErrCode == ecNone) out.Result.SetError(efGEN_Error, {});
      break;
    }
  return out;
}

}  // namespace tarvik
