#include "tools/runs/tool_run.h"

#include <filesystem>

#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/batch_exec.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"

namespace tarvik {

namespace {

// The tool's abort reaches each running simulation through its progress protocol.
struct TToolAbortWatch {
  TToolAbort* Abort = nullptr;
  const std::function<void(double, const std::string&)>* Progress = nullptr;
  const std::function<void(double, double, const std::string&, const std::string&)>* Progress2 = nullptr;
  TProgressState Check(double aFraction, double aFraction2, const std::string& aMessage, const std::string& aMessage2) {
    if (Progress != nullptr && *Progress) (*Progress)(aFraction, aMessage);
    if (Progress2 != nullptr && *Progress2) (*Progress2)(aFraction, aFraction2, aMessage, aMessage2);
    if (!Abort->Flag.load() && Abort->Asked && Abort->Asked()) Abort->Flag.store(true);
    return Abort->Flag.load() ? prsAbort : prsContinue;
  }
};

}  // namespace

TToolCopy ToolCopyOf(const TVCalcul& aSource) {
  TToolCopy c;
  c.Projet = std::make_shared<TProjet>(false);
  if (aSource.Projet) {
    c.Projet->CopyInst(*aSource.Projet);
    c.Projet->NomF = aSource.Projet->NomF;
    c.Projet->CheminS = aSource.Projet->CheminS;
  }
  c.Variant = std::make_unique<TVCalcul>(c.Projet);
  c.Variant->CopyInst(aSource);
  c.Variant->Projet = c.Projet;
  c.Variant->NomF = aSource.NomF;
  c.Variant->CheminS = aSource.CheminS;
  return c;
}

void PrepareToolWork(TToolCopy& bCopy) {
  if (!bCopy.Projet || !bCopy.Variant) return;
  if (TMainArray* array = bCopy.Variant->GetMainArray(); array != nullptr && array->NSubArrays() > 0)
    (void)ReadArrayComponents(*array, bCopy.Projet->CheminS);
  LoadProjectMeteo(*bCopy.Projet, bCopy.Variant.get());
}

bool SimulateToolCopy(TVCalcul& aVariant, TToolAbort& aAbort, const std::string& aIdent, TErrorList& bErrors,
                      bool& bAborted, const std::function<void(TVarSimulList&)>& aTakeResults,
                      TGlobPHistoShare* aHistos, TDiffuseFactorsShare* aDiffuse, const TToolRunExtras* aExtras) {
  bAborted = false;
  if (aAbort.Flag.load()) {
    bAborted = true;
    return false;
  }
  TBatchExecution::VerifBeforeSimul(aVariant.Projet.get(), aVariant, bErrors);
  if (!bErrors.HasNoFatalError()) return false;
  TVariantRunSource source;
  TVariantRunOptions options;
  options.Ident = aIdent;
  options.Histos = aHistos;
  options.Diffuse = aDiffuse;
  // A tool's runs write no hourly file, unless asked.
  if (aExtras != nullptr) {
    options.OutputFolder = aExtras->OutputFolder;
    options.OutputSuffix = aExtras->OutputSuffix;
    options.OutputVersion = aExtras->Version;
  }
  TToolAbortWatch watch{&aAbort, aExtras != nullptr ? &aExtras->Progress : nullptr,
                        aExtras != nullptr ? &aExtras->Progress2 : nullptr};
  options.Progress = TDoubleProgressEvent(&watch, &TToolAbortWatch::Check);
  TVariantRunOutcome run = SimulateVariant(aVariant, source, options);
  tErrorRec rec = run.Prepared;
  if (source.Objects.VarList == nullptr && rec.HasNoFatalError())
    rec.SetError(efSIM_InitSimulData, {}, "variant", "no variables");
  bErrors.AddAndClear(rec);
  if (!bErrors.HasNoFatalError()) return false;
  bErrors.AddAndClear(run.OutputFile);
  if (!bErrors.HasNoFatalError()) return false;
  for (int k = 1; k <= run.Errors->Count(); ++k) bErrors.Add(run.Errors->GetError(k));
  if (run.End == tVariantRunEnd::Aborted || aAbort.Flag.load()) {
    bAborted = true;
    return false;
  }
  if (run.Finished.HasErrorOrWarning()) bErrors.Add(run.Finished);
  if (!bErrors.HasNoFatalError() || run.HoursSimulated == 0) return false;
  if (aTakeResults) aTakeResults(*source.Objects.VarList);
  if (aExtras != nullptr && aExtras->OutputWritten != nullptr && source.OutputFile)
    *aExtras->OutputWritten = run.OutputPath;
  if (aExtras != nullptr && aExtras->AfterRun) aExtras->AfterRun(aVariant, source.Objects, *source.Objects.VarList);
  return true;
}

}  // namespace tarvik
