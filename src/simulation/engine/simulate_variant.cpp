#include "simulation/engine/simulate_variant.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "project/variant/vcalcul.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_codes.h"
#include "util/core/log_echo_hold.h"

namespace tarvik {

TVariantRunOutcome::TVariantRunOutcome() = default;
TVariantRunOutcome::TVariantRunOutcome(TVariantRunOutcome&&) noexcept = default;
TVariantRunOutcome& TVariantRunOutcome::operator=(TVariantRunOutcome&&) noexcept = default;
TVariantRunOutcome::~TVariantRunOutcome() = default;

TVariantRunOutcome SimulateVariant(TVCalcul& aVariant, TVariantRunSource& bSource, const TVariantRunOptions& aOptions) {
  TVariantRunOutcome out;
  // The former variables are set aside before the preparation makes the run's own, and given back whenever the
  // run ends without results.
  std::unique_ptr<TVarSimulList> former;
  if (aOptions.KeepFormerResults) former = std::move(aVariant.VarList);
  auto end = [&](tVariantRunEnd aEnd) -> TVariantRunOutcome {
    out.End = aEnd;
    // Output is off for the next run once this one's writer has ended, whatever the outcome.
    if (out.Run) TurnVariantOutputOffAfterRun(aVariant, bSource);
    if (aOptions.KeepFormerResults && aEnd != tVariantRunEnd::Simulated) {
      aVariant.VarList = std::move(former);
      if (aOptions.FormerResultsValid) aVariant.SetSimulationSuccessful();
    }
    return std::move(out);
  };
  out.Prepared = PrepareVariantRun(aVariant, bSource, aOptions.Histos);
  TRunObjects& o = bSource.Objects;
  if (!out.Prepared.HasNoFatalError() || o.VarList == nullptr) return end(tVariantRunEnd::NotPrepared);
  // The run makes its variables afresh: the hourly values chosen for the former ones are those it keeps.
  if (former) {
    const TVarIdentSet hourly = former->GetHourlyVars();
    if (!hourly.empty()) (void)o.VarList->SetHourlyVars(hourly);
  }
  // A definition that cannot be read stops the run before it starts rather than running without the file asked
  // for.
  if (!aOptions.OutputFolder.empty() && aVariant.isSimulFichDefined()) {
    std::error_code ec;
    std::filesystem::create_directories(aOptions.OutputFolder, ec);
    out.OutputFile = PrepareVariantOutputFile(aVariant, bSource, aOptions.OutputFolder, aOptions.OutputVersion);
    if (out.OutputFile.HasFatalError()) return end(tVariantRunEnd::NotPrepared);
    if (bSource.OutputFile) {
      // Runs side by side never share a file: each has its own name.
      if (!aOptions.OutputSuffix.empty()) {
        const std::filesystem::path name(bSource.OutputFile->NomFichWr);
        bSource.OutputFile->NomFichWr = name.stem().string() + aOptions.OutputSuffix + name.extension().string();
      }
      // The run may work on a worker: the caller says where the file is once it is over, no box from the writer.
      bSource.OutputFile->SetSilent(true);
      out.OutputPath = bSource.OutputFile->FilePath();
    }
  }
  if (aOptions.PrepareOnly) return end(tVariantRunEnd::Stopped);
  if (aOptions.BeforeHours && !aOptions.BeforeHours(bSource)) return end(tVariantRunEnd::Stopped);
  if (o.OutputDef != nullptr && out.OutputPath.empty()) out.OutputPath = o.OutputDef->FilePath();
  if (aOptions.Plots != nullptr) {
    if (const tErrorRec r = ReadSimulPlotsBlock(aVariant.SimulPlots, *aOptions.Plots, &aVariant);
        r.HasErrorOrWarning() && aOptions.PlotsNotRead)
      aOptions.PlotsNotRead(r);
    o.Plots = aOptions.Plots;
    o.PlotsParent = &aVariant;
  }
  if (aOptions.Diffuse != nullptr) o.DiffuseShare = aOptions.Diffuse;
  out.Run = std::make_unique<TVariantRun>(o);
  out.Errors = &out.Run->ErrorList();
  {
    TSimulation sim(*out.Run);
    sim.SetDoubleProgressHandler(aOptions.Progress);
    std::optional<TLogEchoHold> hold;
    if (aOptions.HoldLogEcho) hold.emplace();
    out.Finished = sim.ExecSimulation(aOptions.Ident);
    out.HoursSimulated = sim.HoursSimulated();
  }
  if (out.Finished.ErrCode == efSIM_SimulAborted) return end(tVariantRunEnd::Aborted);
  if (!out.Errors->HasNoFatalError() || out.HoursSimulated == 0) return end(tVariantRunEnd::NotSimulated);
  return end(tVariantRunEnd::Simulated);
}

}  // namespace tarvik
