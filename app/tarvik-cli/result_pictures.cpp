#include "result_pictures.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "cli_format.h"
#include "project_variant.h"
#include "meteo/meteo.h"
#include "plot/economics/fin_results.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/table_picture.h"
#include "plot/results/array_iv_plot.h"
#include "plot/results/result_tables.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "project/array/main_array.h"
#include "project/economics/carbon_balance.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/eco_variant_source.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/loss_tree.h"
#include "simulation/output/month_table_report.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/math/histogram.h"
#include "util/tags/enum_codes.h"
#include "util/text/number_format.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kPlotResultCmd = "plot";

TVarIdent MainEnergyOf(tSystemType aKind) {
  switch (aKind) {
    case stBattery: return viE_User;
    case stPumping: return viEArray;
    default: return viE_Grid;
  }
}

std::string SimulPlotKind(const TSimulPlot& p, int n) {
  return "simul_" + (p.PlotDefault != tPlotDefault::pdNone ? EnumCodeStr(p.PlotDefault) : "plot_" + std::to_string(n));
}

TResultTabInputs TabInputsOf(const TResultPictureContext& ctx) {
  TResultTabInputs in;
  in.Comment = ctx.Objects->Comment;
  in.SystemKind = ctx.Kind;
  in.UsesBackUp = ctx.Objects->Systeme != nullptr && ctx.Objects->Systeme->UsesBackUp();
  in.MeteoWithoutYear = ctx.MeteoWithoutYear;
  return in;
}

TFinInputs FinInputsOf(const TResultPictureContext& ctx) {
  TFinInputs in;
  in.SystemKind = ctx.Kind;
  if (ctx.EcoSource) {
    in.UsesSelfConsumption = ctx.EcoSource->UsesSelfConsumption();
    in.SelfConsumptionDefined = ctx.EcoSource->SelfConsumptionDefined();
  }
  return in;
}

// The histogram of the variable's hourly values: energies weighted by themselves (the distribution of the energy
// over the hourly powers, hours without any left out), other variables by the hours.
std::unique_ptr<THistogramme> VariableHistogram(TVarSimulList& L, TVarIdent aVar) {
  TVarSimul* v = L.VarSimulByIdent(aVar);
  if (v == nullptr) return std::make_unique<THistogramme>(0, 1, 1);
  const bool energy = v->VarType == tUnitVarType::vtEnergy;
  const tUnitIdent unit = energy ? uikWh : v->VarType == tUnitVarType::vtIrrad ? uiW_m2 : uiNone;
  const int n = L.NValHour();
  double lo = 0, hi = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = v->ValueN(i, vaHour, unit);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // About 50 bins of a round width.
  double step = (hi - lo) / 50;
  if (step <= 0) step = 1;
  const double p = std::pow(10, std::floor(std::log10(step)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= step) {
      step = m * p;
      break;
    }
  const double x0 = std::floor(lo / step) * step;
  const int nBins = std::max(1, static_cast<int>(std::ceil((hi - x0) / step)) + 1);
  auto h = std::make_unique<THistogramme>(x0, step, std::min(nBins, 500));
  for (int i = 1; i <= n; ++i) {
    const double x = v->ValueN(i, vaHour, unit);
    if (energy && std::fabs(x) < 1e-9) continue;
    h->Accumule(x, energy ? x : 1.0);
  }
  h->Statistiques();
  return h;
}

bool SavePlotFile(TPlot& aPlot, const std::filesystem::path& aFile, int w, int h, std::string& bError) {
  const tErrorRec e = SavePlotPicture(aPlot, aFile.string(), w, h, 96);
  if (e.HasErrorOrWarning()) {
    bError = "cannot write " + aFile.string() + ": " + OneLine(e.EMessage);
    return false;
  }
  return true;
}

bool SaveTableFile(TTableau& aTable, const std::filesystem::path& aFile, int w, int h, std::string& bError) {
  const tErrorRec e = SaveTablePicture(aTable, aFile.string(), w, h, 96);
  if (e.HasErrorOrWarning()) {
    bError = "cannot write " + aFile.string() + ": " + OneLine(e.EMessage);
    return false;
  }
  return true;
}

}  // namespace

bool LoadResultEconomics(TResultPictureContext& ctx, std::string& bError) {
  TVCalcul& vc = *ctx.Variant;
  if (!vc.EcoEvaluation.IsEmpty()) {
    ctx.EcoSource = std::make_shared<TEcoVariantSource>(&vc);
    ctx.Eco = std::make_shared<TEcoEvaluation>(ctx.EcoSource.get());
    const tErrorRec rec = ctx.Eco->FromBlock(vc.EcoEvaluation, vc.GetVersion());
    if (rec.HasFatalError()) {
      bError = "the economic evaluation cannot be read: " + OneLine(rec.EMessage);
      ctx.Eco.reset();
      return false;
    }
    ctx.Eco->CalculateIncome(ctx.Eco->ProjectLife);
  }
  if (ctx.Kind == stGrid || ctx.Kind == stDCGrid) {
    (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
    ctx.Carbon = std::make_shared<TCarbonBalance>(&vc);
    if (!vc.CarbonBalance.IsEmpty()) {
      const tErrorRec rec = ctx.Carbon->FromBlock(vc.CarbonBalance);
      if (rec.HasFatalError()) {
        bError = "the carbon balance cannot be read: " + OneLine(rec.EMessage);
        ctx.Carbon.reset();
        return false;
      }
    }
  }
  return true;
}

std::vector<std::string> ResultPictureKinds(const TResultPictureContext& ctx) {
  std::vector<std::string> k = {"loss_diagram",  "results_table",      "month_hour_table",
                                "normalised_productions", "loss_factors", "performance_ratio", "histogram"};
  if (ctx.Objects->Array != nullptr) k.emplace_back("iv");
  if (ctx.Eco) {
    for (const char* e : {"financial_table", "cash_flow", "cumulative_cash_flow", "income_pie", "cost_table"})
      k.emplace_back(e);
  }
  if (ctx.Carbon) k.emplace_back("carbon_balance");
  if (ctx.Plots != nullptr)
    for (int n = 1; n <= ctx.Plots->Count(); ++n) {
      const TSimulPlot& p = *ctx.Plots->SimulPlot(n);
      if (MakeSimulPlotPicture(p, {.MeteoWithoutYear = ctx.MeteoWithoutYear})) k.push_back(SimulPlotKind(p, n));
    }
  return k;
}

bool WriteResultPicture(TResultPictureContext& ctx, const std::string& aKind, const std::filesystem::path& aFile,
                        std::string& bError) {
  TVarSimulList& L = *ctx.List;
  const std::vector<std::string> kinds = ResultPictureKinds(ctx);
  if (std::find(kinds.begin(), kinds.end(), aKind) == kinds.end()) {
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
    bError = "the kind '" + aKind + "' does not apply to this variant: use " + list;
    return false;
  }
  if (aKind == "loss_diagram") {
    TLossTree tree;
    const TLossTreeFacts facts = LossTreeFactsOf(*ctx.Variant);
    tree.Fill(L, facts, ctx.Month);
    TLossDiagramPlot diagram(std::move(tree), facts);
    return SavePlotFile(diagram, aFile, 1000, 1300, bError);
  }
  if (aKind == "results_table") {
    TProdTableInputs pin;
    pin.SystemKind = ctx.Kind;
    TResultTab t(tmImage, ReportMonthTable(L, pin), L, TabInputsOf(ctx), true, false);
    return SaveTableFile(t, aFile, 900, 560, bError);
  }
  if (aKind == "month_hour_table") {
    TResultMensHorTab t(tmImage, ctx.Var != viNone ? ctx.Var : MainEnergyOf(ctx.Kind), L, TabInputsOf(ctx));
    t.SupprNull = true;
    t.Accumule();
    t.SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
    t.SetTabMode(tmImage, 1500, 40 * (t.NMonths + 6));
    t.SetupCadres(7);
    return SaveTableFile(t, aFile, 1500, 40 * (t.NMonths + 6), bError);
  }
  if (aKind == "normalised_productions" || aKind == "loss_factors" || aKind == "performance_ratio") {
    TNormalisedInputs norm;
    norm.SystemKind = ctx.Kind;
    norm.PNomkWp = ctx.Objects->Array != nullptr ? ctx.Objects->Array->PNomPV(0, 0) : 0.0;
    norm.SelfConsumption = ctx.Objects->SelfConsumption;
    norm.GridStorage = ctx.Objects->GridStorage != nullptr;
    norm.CorrectedPR = L.Contains(viPRTAux);
    norm.LoadedDCGrid = ctx.Kind == stDCGrid && ctx.Objects->UserNeeds != nullptr;
    norm.MeteoWithoutYear = ctx.MeteoWithoutYear;
    norm.DateDebS = ctx.Objects->DateDebS;
    norm.DateFinS = ctx.Objects->DateFinS;
    const int type = aKind == "normalised_productions" ? 2 : aKind == "loss_factors" ? 3 : 4;
    TVarNormaliseePlot plot(L, norm, type, true);
    return SavePlotFile(plot, aFile, 1200, 800, bError);
  }
  if (aKind == "histogram") {
    const TVarIdent v = ctx.Var != viNone ? ctx.Var : viEArray;
    if (!L.Contains(v)) {
      bError = "the results hold no variable " + VarIdentToStr(v);
      return false;
    }
    THistoPlot plot(*VariableHistogram(L, v));
    plot.Option = kHistoShowCounts | kHistoShowMeanRms;
    plot.Tit1 = VarIdentToStr(v) + ": " + L.VarSimulByIdent(v)->Libelle(ctx.Kind, false, false);
    return SavePlotFile(plot, aFile, 1200, 800, bError);
  }
  if (aKind == "iv") {
    TPV_Pump_IV_Plot plot(*ctx.Objects->Array);
    // A pumping system shows its pumps' side beside the array.
    if (ctx.Objects->Systeme != nullptr && ctx.Objects->Systeme->SystemType == stPumping)
      plot.Pumps = ctx.Objects->Systeme;
    return SavePlotFile(plot, aFile, 1200, 800, bError);
  }
  if (aKind == "financial_table") {
    TEcoEvaluation& e = *ctx.Eco;
    const int h = 22 * (e.ProjectLife + 8);
    TFinResultsTab t(tmImage, 1300, h, e, FinInputsOf(ctx), true);
    return SaveTableFile(t, aFile, 1300, h, bError);
  }
  if (aKind == "cash_flow" || aKind == "cumulative_cash_flow") {
    TFinCashFlowPlot plot(*ctx.Eco, FinInputsOf(ctx), aKind == "cash_flow" ? 2 : 3, true);
    return SavePlotFile(plot, aFile, 1200, 800, bError);
  }
  if (aKind == "income_pie") {
    TFinIncomeChart chart(*ctx.Eco);
    return SavePlotFile(chart, aFile, 1200, 700, bError);
  }
  if (aKind == "cost_table") {
    TEcoCostTab t(tmImage, *ctx.Eco);
    return SaveTableFile(t, aFile, 760, 20 * (t.NLig + 4), bError);
  }
  if (aKind == "carbon_balance") {
    TCarbonBalancePlot plot(*ctx.Carbon);
    plot.Tit1 = T("CO2ReportPlotTitle", toCapital);
    return SavePlotFile(plot, aFile, 1200, 800, bError);
  }
  for (int n = 1; ctx.Plots != nullptr && n <= ctx.Plots->Count(); ++n) {
    const TSimulPlot& p = *ctx.Plots->SimulPlot(n);
    if (SimulPlotKind(p, n) != aKind) continue;
    std::unique_ptr<TPlotCourbe> picture = MakeSimulPlotPicture(p, {.MeteoWithoutYear = ctx.MeteoWithoutYear});
    return picture && SavePlotFile(*picture, aFile, 1200, 800, bError);
  }
  bError = "no picture of kind '" + aKind + "'";
  return false;
}

int RunPlotResult(const std::vector<std::string_view>& args) {
  std::string project, kind, var, out;
  int variant = -1, month = 14;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kPlotResultCmd, "only one project file is drawn");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kPlotResultCmd, name, {"--kind", "--variant", "--var", "--month", "--out"});
    const std::string_view value = args[++i];
    if (name == "--kind") {
      kind = std::string(value);
    } else if (name == "--variant") {
      if (!ParseVariantNumber(value, variant))
        return FailCommand(kPlotResultCmd, "--variant takes a variant number from 0");
    } else if (name == "--var") {
      var = std::string(value);
    } else if (name == "--month") {
      const auto m = ParseIntArg<int>(value);
      if (!m || *m < 1 || *m > 12) return FailCommand(kPlotResultCmd, "--month takes a month from 1 to 12");
      month = *m;
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kPlotResultCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kPlotResultCmd, "a project file (.PRJ) is needed");
  if (kind.empty()) return FailCommand(kPlotResultCmd, "give the kind of picture with --kind KIND");
  if (out.empty()) return FailCommand(kPlotResultCmd, "give the picture file with --out FILE");
  if (PictureFormatOfName(out) == TPictureFormat::pfUnknown)
    return FailCommand(kPlotResultCmd, "unknown picture format of '" + out + "': use .png, .bmp, .jpg, .svg or .pdf");
  TVarIdent varId = viNone;
  if (!var.empty()) {
    varId = StrToVarIdent(var);
    if (varId == viNone) varId = VarIdentFromName(var);
    if (varId == viNone) return FailCommand(kPlotResultCmd, "unknown variable '" + var + "'");
  }
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kPlotResultCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  const std::string vname = NomFichSansChemin(loaded.VariantFile);
  TVariantRunSource source;
  tErrorRec rec = PrepareVariantRun(vc, source);
  if (!rec.HasNoFatalError() || source.Objects.VarList == nullptr)
    return FailCommand(kPlotResultCmd, "the variant '" + vname + "' cannot be simulated: " + OneLine(rec.EMessage));
  TSimulPlotSet plotSet;
  if (const tErrorRec r = ReadSimulPlotsBlock(vc.SimulPlots, plotSet, &vc); r.HasErrorOrWarning())
    std::cerr << "plot result: some of the variant's plots cannot be read: " << OneLine(r.EMessage) << '\n';
  source.Objects.Plots = &plotSet;
  source.Objects.PlotsParent = &vc;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  rec = sim.ExecSimulation();
  if (!run.ErrorList().HasNoFatalError() || sim.HoursSimulated() == 0)
    return FailCommand(kPlotResultCmd, "the variant '" + vname + "' was not simulated");
  TResultPictureContext ctx;
  ctx.List = source.Objects.VarList;
  ctx.Variant = &vc;
  ctx.Objects = &source.Objects;
  ctx.Plots = &plotSet;
  ctx.Kind = source.Objects.SystemKind;
  const TMeteo* met = source.Objects.Meteo;
  ctx.MeteoWithoutYear = met != nullptr && (met->isRefYear() || met->isSynthetic());
  ctx.Var = varId;
  ctx.Month = month;
  std::string error;
  if (!LoadResultEconomics(ctx, error)) return FailCommand(kPlotResultCmd, error);
  if (!WriteResultPicture(ctx, kind, std::filesystem::absolute(out), error)) return FailCommand(kPlotResultCmd, error);
  std::cerr << "plot: wrote " << out << '\n';
  return 0;
}

}  // namespace tarvik::cli
