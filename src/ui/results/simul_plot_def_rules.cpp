#include "ui/results/simul_plot_def_rules.h"

#include <algorithm>
#include <utility>

#include "project/variant/vcalcul.h"
#include "simulation/output/simul_plot_store.h"
#include "util/text/dates.h"
#include "util/text/text_tokens.h"

namespace tarvik::ui {

namespace {


// The bits of TSimulPlot::Compare that tell two definitions apart; the first two only say where values are.
constexpr uint32_t kSplDefinitionBits = 0xFCu;
constexpr int kSplTitleCopyLength = 50;

// The simulation period as the variant holds it: the dates the simulation dialog sets, else those of the last run.
std::pair<TDate, TDate> SplSimulationPeriod(const TVCalcul& aVariant) {
  const TDate beg = !TDateIsDefault(aVariant.DateDebSPrev) ? aVariant.DateDebSPrev : aVariant.DateDebS;
  const TDate end = !TDateIsDefault(aVariant.DateFinSPrev) ? aVariant.DateFinSPrev : aVariant.DateFinS;
  return {beg, end};
}

}  // namespace

TSimulPlotContext SimulPlotContextOf(const TVCalcul& aVariant) {
  TSimulPlotContext c;
  c.SystemKind = aVariant.GetSystemType();
  c.PNomPVkW = aVariant.PNomPV();
  c.HasArray = aVariant.GetMainArray() != nullptr && c.PNomPVkW > 0;
  c.Meteo = aVariant.GetMeteoPrj();
  return c;
}

void ReadVariantPlots(TVCalcul& aVariant, TSimulPlotSet& bPlots) {
  (void)ReadSimulPlotsBlock(aVariant.SimulPlots, bPlots, &aVariant);
}

bool IsHiddenDefaultPlot(tPlotDefault aValue) {
  return aValue == tPlotDefault::pdLossDiagr || aValue == tPlotDefault::pdYR || aValue == tPlotDefault::pdNormProd || aValue == tPlotDefault::pdNormLoss || aValue == tPlotDefault::pdPR;
}

void PlotsToEdit(TVCalcul& aVariant, TSimulPlotSet& bPlots) {
  ReadVariantPlots(aVariant, bPlots);
  bPlots.SetSimulPlotDefault(SimulPlotContextOf(aVariant), &aVariant);
  std::erase_if(bPlots.Plots, [](const auto& p) { return IsHiddenDefaultPlot(p->PlotDefault); });
}

std::string UniqueTitle(std::string aText, const std::vector<std::string>& aTitles) {
  // Each copy name is a new one (its counter goes up), so the loop ends once the counter passes the titles.
  for (size_t guard = 0; guard <= aTitles.size() && std::ranges::find(aTitles, aText) != aTitles.end(); ++guard)
    aText = NextCopyName(aText, kSplTitleCopyLength);
  return aText;
}

bool IsMeaningfulTitle(const std::string& aTitle) {
  return std::ranges::any_of(aTitle, [](char c) { return c != ' '; });
}

std::string DefaultTitleOf(const TSimulPlot& aPlot) {
  switch (aPlot.PlotType) {
    case tPlotType::ptTimeEvol: return aPlot.AxisLabel(aPlot.VarY);
    case tPlotType::ptScatter: return aPlot.AxisLabel(aPlot.VarY) + "  vs  " + aPlot.VarNameX();
    case tPlotType::ptHisto:
    case tPlotType::ptHistoClass: return aPlot.VarNameX();
    default: return {};
  }
}

void GiveTypeItsVariables(TSimulPlot& bPlot) {
  if (bPlot.HasXVal() && bPlot.VarX == viNone) bPlot.SetVarX(viGlobInc);
  if (bPlot.HasYVal() && bPlot.VarY == viNone) bPlot.SetVarY(viE_Grid);
}

std::unique_ptr<TSimulPlot> NewCustomPlot(TVCalcul& aVariant, const std::string& aTitle) {
  auto p = std::make_unique<TSimulPlot>(&aVariant);
  p->Comment = aTitle;
  p->VarAccP = vaHour;
  std::tie(p->DateDebP, p->DateFinP) = SplSimulationPeriod(aVariant);
  return p;
}

void FlagOwnDates(TSimulPlot& bPlot, const TDate& aSimBegin, const TDate& aSimEnd) {
  bPlot.DateDebP.Second = CompareTDate(bPlot.DateDebP, aSimBegin, 4) != 0 ? 1 : 0;
  bPlot.DateFinP.Second = CompareTDate(bPlot.DateFinP, aSimEnd, 4) != 0 ? 1 : 0;
}

bool CustomPlotsChanged(const std::vector<const TSimulPlot*>& aEdited, const TSimulPlotSet& aVariantPlots) {
  // Every user plot counts, those still without a type too: a plot kept untyped on an earlier OK is the same plot
  // when it comes back untouched, and an unchanged OK must not reset the variant's results for it.
  for (const TSimulPlot* p : aEdited) {
    const bool same = std::ranges::any_of(aVariantPlots.Plots, [p](const auto& q) {
      return q->PlotDefault == tPlotDefault::pdNone && (p->Compare(*q) & kSplDefinitionBits) == 0;
    });
    if (!same) return true;
  }
  const auto custom =
      std::ranges::count_if(aVariantPlots.Plots, [](const auto& q) { return q->PlotDefault == tPlotDefault::pdNone; });
  return custom != static_cast<std::ptrdiff_t>(aEdited.size());
}

void StoreCustomPlots(TVCalcul& bVariant, const std::vector<const TSimulPlot*>& aEdited) {
  TSimulPlotSet plots;
  ReadVariantPlots(bVariant, plots);
  std::erase_if(plots.Plots, [](const auto& p) { return p->PlotDefault == tPlotDefault::pdNone; });
  for (const TSimulPlot* p : aEdited) {
    auto copy = std::make_unique<TSimulPlot>(&bVariant);
    copy->CopyInst(*p);
    copy->PlotDefault = tPlotDefault::pdNone;
    plots.Plots.push_back(std::move(copy));
  }
  // The plots at the depth of the variant's other tags (that of the block they replace, else the file's first).
  WriteSimulPlotsBlockInPlace(plots, bVariant.SimulPlots);
  bVariant.NoSimulPlot = 1;
  bVariant.RAZSimul();
  bVariant.SetModifBit(3);
  bVariant.SetSimulParEdited();
}

}  // namespace tarvik::ui
