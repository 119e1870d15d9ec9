#include "report/variant/variant_report_inputs.h"

#include <algorithm>

#include "base/environment/init_var.h"
#include "base/objects/user_contact.h"

#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/variant_report.h"
#include "simvars/var_simul_list.h"
#include "tools/ageing/aging_file.h"
#include "tools/ageing/aging_tool.h"
#include "site/horizon.h"

namespace tarvik {

namespace {

// The single-line diagram of a grid array can be drawn: it has a circuit and an inverter, and the circuit brought
// in step with the sub-arrays holds no fatal finding (the array's circuit stays refreshed, as every dialog leaves it).
// Without a circuit or an inverter there is no diagram to draw, so the array's circuit is not asked.
bool CircuitValidOf(TMainArray* aArray) {
  if (aArray == nullptr || aArray->SystemCircuit == nullptr) return false;
  bool anyInverter = false;
  for (int32_t i = 1; i <= aArray->NSubArrays(); ++i) anyInverter = anyInverter || aArray->SubArray(i)->Inverter != nullptr;
  if (!anyInverter) return false;
  return aArray->IsCircuitValid();
}

}  // namespace

TVariantReportFacts VariantReportFactsOf(TVCalcul& v, const TRunObjects& aRun) {
  return VariantReportFactsOf(v, aRun.SystemKind);
}

TVariantReportFacts VariantReportFactsOf(TVCalcul& v, tSystemType aSystemKind) {
  TVariantReportFacts f;
  // The summary window's editor gives back at least one line even when empty (a document is never without a
  // paragraph): an untouched notebook would offer an empty notes section, so a line must hold text.
  for (const std::string& line : v.UserTextNotebook)
    if (!line.empty()) f.HasNotes = true;
  // A horizon the simulation does not use (switched off) is not printed as the variant's: the report would show a
  // shading the results never had.
  f.HorizonDefined = v.Horizon != nullptr && v.Horizon->Horizon.InUse();
  if (v.UserNeeds) {
    const tLoadType k = v.UserNeeds->LoadType;
    f.NeedsWithProfile = k == ltDailyProfile || k == ltProbability || k == ltHouseHold;
  }
  if (const auto* scene = dynamic_cast<const TShdScene*>(v.ShdScene.get())) {
    const TShadingsMode shown =
        ShadingsModeBit(foLinear) | ShadingsModeBit(foModules) | ShadingsModeBit(foPtsAffiche);
    f.SceneShadings = (scene->SimulShadings & shown) != 0;
  }
  f.StoredVersion = v.GetVersion();
  f.SystemType = aSystemKind;
  f.CircuitValid = f.SystemType == stGrid && CircuitValidOf(v.GetMainArray());
  f.P50P90Defined = v.P50_P90 != nullptr && v.P50_P90->IsDefined();
  f.P50P90OnReport = f.P50P90Defined && v.P50_P90->PxxReport;
  // The economic sections need an evaluation that reads; the financial page is the evaluation's choice.
  if (!v.EcoEvaluation.IsEmpty()) {
    TEcoVariantSource source(&v);
    TEcoEvaluation e(&source);
    // Read, and its check no error: a warning still gives figures worth printing.
    f.EcoEvalValid = !e.FromBlock(v.EcoEvaluation, v.GetVersion()).HasFatalError() &&
                     e.VerifyEvaluation().GetSeverity() <= esWarning;
    f.PrintFinancial = f.EcoEvalValid && e.PrintFinancial;
  }
  if (!v.CarbonBalance.IsEmpty()) {
    TCarbonBalance c(&v);
    f.CarbonBalancePrinted = !c.FromBlock(v.CarbonBalance).HasFatalError() && c.PrintInReport;
  }
  // Offered once the layout asks for the report, pages or not: a layout without pages prints its page empty.
  f.ModuleLayoutPrinted = v.ModuleLayout && v.ModuleLayout->EnablePrintOnReport;
  return f;
}

TSceneReportFacts SceneReportFactsOf(const TVCalcul& v) {
  TSceneReportFacts f;
  const auto* scene = dynamic_cast<const TShdScene*>(v.ShdScene.get());
  if (scene == nullptr || scene->NObjects() == 0) return f;
  const auto uses = [scene](tFOCalcul m) { return (scene->SimulShadings & ShadingsModeBit(m)) != 0; };
  f.Exists = true;
  f.Linear = uses(foLinear);
  f.Modules = uses(foModules);
  f.ModLayout = uses(foModLayout);
  f.CalculSimul = ((scene->Calcul >> shd_scene_bits::kSimulCalcul) & 1u) != 0;
  f.FracOmbreMod = scene->FracOmbreMod;
  f.FracOmbreThin = scene->FracOmbreThin;
  f.HasThinObjects = scene->HasThinObjects();
  f.UsesPartialShadingsFactor = scene->UsesPartialShadingsFactor();
  const double whole = scene->SurfActive(0, false);
  f.PartialSurfRatio = whole > 0 ? scene->PartialSurfActive() / whole : 0.0;
  f.IsTrackingShd = scene->IsTracking() != 0;
  return f;
}

TVariantPrintInputs VariantPrintInputsOf(TVCalcul& v, const TRunObjects& aRun, TVarSimulList& L,
                                         const TProjet* aProject, const std::string& aProjectName) {
  TVariantPrintInputs in;
  in.Variant = &v;
  in.Results = &L;
  in.Context.SystemKind = aRun.SystemKind;
  in.Context.PNomPV = aRun.Array != nullptr ? aRun.Array->PNomPV(0, 0) : 0.0;
  in.Context.VersionSimul = v.VersionSimul;
  // The solar fraction of a grid system means something only against the user's needs.
  in.Context.UnlimitedLoad = v.UserNeeds == nullptr || v.UserNeeds->LoadType == ltUnlimited;
  // The production at P50 and at the chosen percentiles, when the user shows them among the main results.
  if (const TP50_P90* pxx = v.P50_P90.get(); pxx != nullptr && pxx->PxxMainResults) {
    in.Context.PxxMainResults = true;
    in.Context.P90Custom = pxx->P90Custom;
    in.Context.PxxCustom = pxx->PxxCustom;
    in.Context.E_AvailSimulation = pxx->E_AvailSimulation();
    in.Context.P50_Energy = pxx->P50_Energy();
    in.Context.P90Custom_Energy = pxx->PXX_Energy(pxx->P90Custom);
    in.Context.PxxCustom_Energy = pxx->PXX_Energy(pxx->PxxCustom);
  }
  if (const TSysteme* sys = v.Systeme.get()) {
    // The battery's ageing lines of the main results: its wear, lifetime and the cost of a kWh it stores.
    in.Context.UsesPowerFactor = sys->UsesPowerFactor();
    in.Context.UsesBattery = sys->UsesBattery();
    in.Context.UsesBackUp = sys->UsesBackUp();
    in.Context.CycleSOWBeg = sys->SOWCyclesBeg;
    in.Context.StaticSOWBeg = sys->SOWStaticBeg;
    in.Context.BatteryLifeTime = std::max(sys->BatteryLifeTime(), 0.0);
    in.Context.BatteryReplaced = v.GetResultsInfo("BRE_");
    if (in.Context.UsesBattery && v.isEcoEvalDefined() && !v.EcoEvaluation.IsEmpty()) {
      TEcoVariantSource source(&v);
      TEcoEvaluation e(&source);
      if (!e.FromBlock(v.EcoEvaluation, v.GetVersion()).HasFatalError() && e.ComponentPrice(invBattery, 1) > 0) {
        in.Context.StoredEnergyCost = sys->StoredEnergyCost(0);
        in.Context.Currency = e.Currency;
      }
    }
  }
  in.Facts = VariantReportFactsOf(v, aRun);
  in.Scene = SceneReportFactsOf(v);
  const tSystemType kind = aRun.SystemKind;
  in.Normalised.SystemKind = kind;
  in.Normalised.PNomkWp = in.Context.PNomPV;
  in.Normalised.SelfConsumption = aRun.SelfConsumption;
  in.Normalised.GridStorage = aRun.GridStorage != nullptr;
  in.Normalised.CorrectedPR = L.Contains(viPRTAux);
  in.Normalised.LoadedDCGrid = kind == stDCGrid && aRun.UserNeeds != nullptr;
  in.Normalised.PumpRegul = NormalisedPumpRegul(aRun.Array);
  const TMeteo* met = aRun.Meteo;
  in.Meteo = met;
  in.Normalised.MeteoWithoutYear = met == nullptr || met->isRefYear() || met->isSynthetic();
  in.Normalised.DateDebS = aRun.DateDebS;
  in.Normalised.DateFinS = aRun.DateFinS;
  // The ageing study the variant stores: its section when the study holds results.
  if (v.GetBit(kVCBitAgingTool) && !v.AgingTool.IsEmpty()) {
    auto tool = std::make_shared<TAgingTool>();
    if (ReadAgingToolBlock(v.AgingTool, *tool, v.GetMainArray()).HasNoFatalError() && tool->HasValidResults()) {
      in.StoredAging = tool;
      SetVariantPrintAging(in, nullptr);
    }
  }
  in.Plots = aRun.Plots;
  if (aRun.Plots != nullptr)
    for (int n = 1; n <= aRun.Plots->Count(); ++n)
      if (const TSimulPlot* plot = aRun.Plots->SimulPlot(n); plot != nullptr && ShowsAmongPredefGraphs(*plot))
        in.Facts.HasPredefGraphs = true;
  in.ProjectName = aProjectName;
  // The author block of the cover page: the user's own identity from the settings.
  auto user = std::make_shared<TClient>();
  GetUserContact(InitVar.get(), *user);
  in.StoredUser = user;
  in.User = in.StoredUser.get();
  if (aProject != nullptr) {
    in.ProjectComment = aProject->Comment;
    in.Client = &aProject->Client;
  }
  return in;
}

namespace {

// The yearly energy the unit of the report follows: the energy available to the user of a self-consuming grid
// system, else the energy injected (kWh).
double ReferenceEnergyKWh(const TVariantPrintInputs& aIn) {
  if (aIn.Results == nullptr) return 0;
  TVarSimulList& L = *aIn.Results;
  const TVarIdent v = aIn.Context.SystemKind == stGrid && aIn.Normalised.SelfConsumption && L.Contains(viE_Avail)
                          ? viE_Avail
                          : viE_Grid;
  return L.Contains(v) ? L.ValueN(v, 14, vaYear, uikWh, 1.0) : 0.0;
}

void RegisterVariant(TPrint& p, TVariantPrint& aReport, const TVariantPrintInputs& aIn) {
  p.SetPrintObject(&aReport, aReport.GetPrintOptions().Include(TPrintOption::proCoverPage));
  // The document's title as a reader's window shows it: the project and the variant. A report here always has a
  // title (without one it takes its file's name), so "no title" would put the file name in every PDF's title.
  if (const std::string title = VariantReportTitle(aIn); !title.empty()) p.DocumentTitle = title;
}

}  // namespace

void InitVariantPrint(TPrint& p, TVariantPrint& aReport, const TVariantPrintInputs& aIn,
                      const TPrintSettings* aProjectSettings) {
  if (aProjectSettings != nullptr && !aProjectSettings->IsEqual(&p.Settings)) p.Settings.CopyInst(*aProjectSettings);
  RegisterVariant(p, aReport, aIn);
  // The page header's logo is the user's own.
  if (aIn.User != nullptr) p.SetUserContact(*aIn.User);
  TPrtObjOptList& list = p.Options();
  list.SetEnabledObjOpt(&aReport, TPrintOption::proCoverPage, p.Settings.PrintCoverPage);
  const TPrintOptions offered = list.GetObjOpts(&aReport);
  if (!p.Settings.PrintedSections.empty()) {
    for (TPrintOption o : offered.Codes()) {
      if (o == TPrintOption::proCoverPage) continue;
      bool chosen = false;
      for (int32_t c : p.Settings.PrintedSections) chosen = chosen || c == static_cast<int32_t>(o);
      list.SetEnabledObjOpt(&aReport, o, chosen);
    }
  }
  if (offered.Has(TPrintOption::proVCNotes))
    list.SetEnabledObjOpt(&aReport, TPrintOption::proVCNotes,
                          (aIn.Variant != nullptr && aIn.Variant->WriteNotesOnReport) || p.Settings.PrintVariantNotes);
  // The unit the report's energies take: the one of the settings, else chosen by the size of the energies. The
  // choice is the report's own (EnergyUnit): the settings keep "automatic", so that a next report of another
  // size chooses again, and the settings saved after the report are the user's.
  p.ShowUnitsParams = true;
  const tUnitIdent u = p.Settings.EnergyUnit;
  p.EnergyUnit = ReportEnergyUnit(u == uikWh || u == uiMWh || u == uiGWh ? u : uiNone, ReferenceEnergyKWh(aIn));
}

void InitUnattendedVariantPrint(TPrint& p, TVariantPrint& aReport, const TVariantPrintInputs& aIn) {
  RegisterVariant(p, aReport, aIn);
  p.EnergyUnit = ReportEnergyUnit(uiNone, ReferenceEnergyKWh(aIn));
}

}  // namespace tarvik
