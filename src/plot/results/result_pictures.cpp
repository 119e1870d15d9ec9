/*
 * Builds one picture of a finished run from a context and a kind name. LoadResultEconomics comes
 * first, as it fills the evaluation and the carbon balance whose presence decides which kinds
 * exist. ResultPictureKinds lists those kinds, and MakeResultPicture refuses a name outside that
 * list before it goes to the branch of the kind, which sets up the plot or table and its pixel
 * size. The small helpers translate the context into the inputs of the picture classes.
 */
#include "plot/results/result_pictures.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo.h"
#include "plot/economics/fin_results.h"
#include "plot/engine/plot_base.h"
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
#include "simulation/engine/variant_run.h"
#include "simulation/output/loss_tree.h"
#include "simulation/output/month_table_report.h"
#include "simulation/output/simul_plot.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/math/histogram.h"
#include "util/tables/cell_table.h"
#include "util/tags/enum_codes.h"
#include "util/text/number_format.h"

namespace tarvik {

// The header only declares TPlot and TTableau, and a unique_ptr needs the complete type to delete
// its object, so these four are defined where the classes are known.
TResultPicture::TResultPicture() = default;
TResultPicture::TResultPicture(TResultPicture&&) noexcept = default;
TResultPicture& TResultPicture::operator=(TResultPicture&&) noexcept = default;
TResultPicture::~TResultPicture() = default;

namespace {

// The record's message on one line (a file's message may hold several).
std::string OneLineText(std::string s) {
  // A line end of CR and LF becomes a single space, as the LF is replaced and the CR removed.
  std::replace(s.begin(), s.end(), '\n', ' ');
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// Default variable of the month-by-hour table. Every kind other than battery and pumping, stDCGrid
// included, falls to viE_Grid.
TVarIdent MainEnergyOf(tSystemType aKind) {
  switch (aKind) {
    case stBattery:
      return viE_User;
    case stPumping:
      return viEArray;
    default:
      return viE_Grid;
  }
}

// Both the listing and the lookup build the name here, so they agree. A plot without a default
// kind is named by its position, such as simul_plot_3; of two plots sharing a name the lookup
// takes the first.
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
  // Both bounds start at 0, so the range contains zero even when all values lie on one side of it.
  double lo = 0, hi = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = v->ValueN(i, vaHour, unit);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // About 50 bins of a round width.
  double step = (hi - lo) / 50;
  // Values that are all zero would give a zero step, whose logarithm is not finite; a width of 1
  // replaces it.
  if (step <= 0) step = 1;
  // The width is rounded up to 1, 2, 5 or 10 times a power of ten: a range of 0 to 730 gives 14.6,
  // p = 10, and so bins of 20.
  const double p = std::pow(10, std::floor(std::log10(step)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= step) {
      step = m * p;
      break;
    }
  const double x0 = std::floor(lo / step) * step;
  // The origin sits on a multiple of the step at or below the lowest value, and one extra bin
  // keeps the highest inside: 0 to 740 by 20 makes 38 bins, so 740 falls in the last. With the
  // step chosen above, the count stays near 50 at most, well under 500.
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

// The normalised productions and the performance ratio read the run's facts beside its variables.
TNormalisedInputs NormalisedInputsOf(const TResultPictureContext& ctx) {
  TNormalisedInputs norm;
  norm.SystemKind = ctx.Kind;
  norm.PNomkWp = ctx.Objects->Array != nullptr ? ctx.Objects->Array->PNomPV(0, 0) : 0.0;
  norm.SelfConsumption = ctx.Objects->SelfConsumption;
  norm.GridStorage = ctx.Objects->GridStorage != nullptr;
  norm.CorrectedPR = ctx.List->Contains(viPRTAux);
  norm.LoadedDCGrid = ctx.Kind == stDCGrid && ctx.Objects->UserNeeds != nullptr;
  norm.MeteoWithoutYear = ctx.MeteoWithoutYear;
  norm.DateDebS = ctx.Objects->DateDebS;
  norm.DateFinS = ctx.Objects->DateFinS;
  norm.PumpRegul = NormalisedPumpRegul(ctx.Objects->Array);
  return norm;
}

}  // namespace

// An empty evaluation block is no error: no evaluation is created and the work goes on. After an
// evaluation that cannot be read the method leaves at once, so the carbon balance is not created
// either.
bool LoadResultEconomics(TResultPictureContext& ctx, std::string& bError) {
  TVCalcul& vc = *ctx.Variant;
  if (!vc.EcoEvaluation.IsEmpty()) {
    ctx.EcoSource = std::make_shared<TEcoVariantSource>(&vc);
    // The evaluation receives a bare pointer to the source, which ctx.EcoSource keeps alive; the
    // context declares it before Eco, so it is destroyed after it.
    ctx.Eco = std::make_shared<TEcoEvaluation>(ctx.EcoSource.get());
    const tErrorRec rec = ctx.Eco->FromBlock(vc.EcoEvaluation, vc.GetVersion());
    if (rec.HasFatalError()) {
      bError = "the economic evaluation cannot be read: " + OneLineText(rec.EMessage);
      ctx.Eco.reset();
      return false;
    }
    ctx.Eco->UpdateResults();
  }
  if (ctx.Kind == stGrid || ctx.Kind == stDCGrid) {
    (void)TCarbonBalance::ReadDefinitions(RuntimeEnv().DataROPath);
    // Created after the definitions are read, whose result is ignored. With an empty block the
    // balance stays as constructed.
    ctx.Carbon = std::make_shared<TCarbonBalance>(&vc);
    if (!vc.CarbonBalance.IsEmpty()) {
      const tErrorRec rec = ctx.Carbon->FromBlock(vc.CarbonBalance);
      if (rec.HasFatalError()) {
        bError = "the carbon balance cannot be read: " + OneLineText(rec.EMessage);
        ctx.Carbon.reset();
        return false;
      }
    }
  }
  return true;
}

std::vector<std::string> ResultPictureKinds(const TResultPictureContext& ctx) {
  std::vector<std::string> k = {"loss_diagram", "results_table",     "month_hour_table", "normalised_productions",
                                "loss_factors", "performance_ratio", "histogram"};
  if (ctx.Objects->Array != nullptr) k.emplace_back("iv");
  if (ctx.Eco) {
    for (const char* e : {"financial_table", "cash_flow", "cumulative_cash_flow", "income_pie", "cost_table"})
      k.emplace_back(e);
  }
  if (ctx.Carbon) k.emplace_back("carbon_balance");
  if (ctx.Plots != nullptr)
    for (int n = 1; n <= ctx.Plots->Count(); ++n) {
      const TSimulPlot& p = *ctx.Plots->SimulPlot(n);
      // The picture is built just to learn whether the plot can be drawn, then thrown away, so a
      // call costs as much as making all these pictures.
      if (MakeSimulPlotPicture(p, {.MeteoWithoutYear = ctx.MeteoWithoutYear})) k.push_back(SimulPlotKind(p, n));
    }
  return k;
}

TResultPicture MakeResultPicture(TResultPictureContext& ctx, const std::string& aKind, std::string& bError) {
  TResultPicture pic;
  TVarSimulList& L = *ctx.List;
  // The list is checked first, and the branches below rely on it: they dereference Eco, Carbon and
  // the array without testing them, because their kinds are listed only when these exist.
  const std::vector<std::string> kinds = ResultPictureKinds(ctx);
  if (std::find(kinds.begin(), kinds.end(), aKind) == kinds.end()) {
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
    bError = "the kind '" + aKind + "' does not apply to this variant: use " + list;
    return pic;
  }
  // pic is captured by reference and moved out, so it is left empty and the result has to be
  // returned straight away.
  auto plotOf = [&pic](std::unique_ptr<TPlot> aPlot, int w, int h) {
    pic.Plot = std::move(aPlot);
    pic.Width = w;
    pic.Height = h;
    return std::move(pic);
  };
  auto tableOf = [&pic](std::unique_ptr<TTableau> aTable, int w, int h) {
    pic.Table = std::move(aTable);
    pic.Width = w;
    pic.Height = h;
    return std::move(pic);
  };
  if (aKind == "loss_diagram") {
    TLossTree tree;
    const TLossTreeFacts facts = LossTreeFactsOf(*ctx.Variant);
    LossTreeDebugChecks(*ctx.Variant, L, facts, ctx.Month);
    tree.Fill(L, facts, ctx.Month);
    return plotOf(std::make_unique<TLossDiagramPlot>(std::move(tree), facts), 1000, 1300);
  }
  if (aKind == "results_table") {
    TProdTableInputs pin;
    pin.SystemKind = ctx.Kind;
    // The table the report prints: the variant's own table of its kind for its context, with its free columns.
    if (ctx.Variant != nullptr) {
      TVCalcul& vc = *ctx.Variant;
      pin.Columns7To10 = {vc.TableCol_7, vc.TableCol_8, vc.TableCol_9, vc.TableCol_10};
      vc.SetContextMonthTables(true);
      pin.VariantTables = &vc.MonthTables;
    }
    return tableOf(std::make_unique<TResultTab>(tmImage, ReportMonthTable(L, pin), L, TabInputsOf(ctx), true, false),
                   900, 560);
  }
  if (aKind == "month_hour_table") {
    auto t = std::make_unique<TResultMensHorTab>(tmImage, ctx.Var != viNone ? ctx.Var : MainEnergyOf(ctx.Kind), L,
                                                 TabInputsOf(ctx));
    t->SupprNull = true;
    t->Accumule();
    t->SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
    const int h = 40 * (t->NMonths + 6);
    // The table is built before its height is known; 12 months give 40 x 18 = 720 pixels, set here
    // before SetupCadres.
    t->SetTabMode(tmImage, 1500, h);
    t->SetupCadres(7);
    return tableOf(std::move(t), 1500, h);
  }
  if (aKind == "normalised_productions" || aKind == "loss_factors" || aKind == "performance_ratio") {
    const int type = aKind == "normalised_productions" ? 2 : aKind == "loss_factors" ? 3 : 4;
    return plotOf(std::make_unique<TVarNormaliseePlot>(L, NormalisedInputsOf(ctx), type, true), 1200, 800);
  }
  if (aKind == "histogram") {
    const TVarIdent v = ctx.Var != viNone ? ctx.Var : viEArray;
    // A variable the list lacks would give an empty histogram and a null pointer for the title
    // below, so it is refused here with a message.
    if (!L.Contains(v)) {
      bError = "the results hold no variable " + VarIdentToStr(v);
      return pic;
    }
    auto plot = std::make_unique<THistoPlot>(*VariableHistogram(L, v));
    plot->Option = kHistoShowCounts | kHistoShowMeanRms;
    plot->Tit1 = VarIdentToStr(v) + ": " + L.VarSimulByIdent(v)->Libelle(ctx.Kind, false, false);
    return plotOf(std::move(plot), 1200, 800);
  }
  if (aKind == "iv") {
    auto plot = std::make_unique<TPV_Pump_IV_Plot>(*ctx.Objects->Array);
    // A pumping system shows its pumps' side beside the array.
    if (ctx.Objects->Systeme != nullptr && ctx.Objects->Systeme->SystemType == stPumping)
      plot->Pumps = ctx.Objects->Systeme;
    return plotOf(std::move(plot), 1200, 800);
  }
  if (aKind == "financial_table") {
    TEcoEvaluation& e = *ctx.Eco;
    // Eight rows' height is added to the project's life: 20 years give 22 x 28 = 616 pixels.
    const int h = 22 * (e.ProjectLife + 8);
    return tableOf(std::make_unique<TFinResultsTab>(tmImage, 1300, h, e, FinInputsOf(ctx), true), 1300, h);
  }
  if (aKind == "cash_flow" || aKind == "cumulative_cash_flow")
    return plotOf(std::make_unique<TFinCashFlowPlot>(*ctx.Eco, FinInputsOf(ctx), aKind == "cash_flow" ? 2 : 3, true),
                  1200, 800);
  if (aKind == "income_pie") return plotOf(std::make_unique<TFinIncomeChart>(*ctx.Eco), 1200, 700);
  if (aKind == "cost_table") {
    auto t = std::make_unique<TEcoCostTab>(tmImage, *ctx.Eco);
    // NLig is read before t is moved into the call, after which t is null.
    const int h = 20 * (t->NLig + 4);
    return tableOf(std::move(t), 760, h);
  }
  if (aKind == "carbon_balance") {
    auto plot = std::make_unique<TCarbonBalancePlot>(*ctx.Carbon);
    plot->Tit1 = T("CO2ReportPlotTitle", toCapital);
    return plotOf(std::move(plot), 1200, 800);
  }
  // The remaining kinds are those of the simulation plots, numbered as in ResultPictureKinds. The
  // picture is built anew; if none comes, the loop ends and the message below is given.
  for (int n = 1; ctx.Plots != nullptr && n <= ctx.Plots->Count(); ++n) {
    const TSimulPlot& p = *ctx.Plots->SimulPlot(n);
    if (SimulPlotKind(p, n) != aKind) continue;
    std::unique_ptr<TPlotCourbe> picture = MakeSimulPlotPicture(p, {.MeteoWithoutYear = ctx.MeteoWithoutYear});
    if (!picture) break;
    return plotOf(std::move(picture), 1200, 800);
  }
  bError = "no picture of kind '" + aKind + "'";
  return pic;
}

}  // namespace tarvik
