#include "ui/userneeds/needs_graph.h"

#include <algorithm>
#include <string_view>

#include <QScrollBar>
#include <QSignalBlocker>

#include "plot/engine/plot_axis.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "util/text/dates.h"

namespace tarvik::ui {

void TNeedsLoadPlot::SetAxisTitles() {
  if (AxeY) AxeY->Title = AxisTitle;
}

TNeedsGraph::TNeedsGraph(QWidget* aParent, const char* aName, const char* aScrollName)
    : fPlot(std::make_unique<TNeedsLoadPlot>()) {
  // The dialog chooses the unit: the plot keeps it, and the load is an energy whatever unit shows it.
  fPlot->UsesUnitsDef = false;
  fPane = new TComponentPlotPane(aParent, fPlot.get());
  fPane->setObjectName(QLatin1String(aName));
  // The graph pages' vertical scale is the pane's own up-down, under the name these pages give it.
  if (std::string_view(aName) == "PlotImage") fPane->ScaleYUpDown()->setObjectName(QStringLiteral("YAxisUpDown"));
  // The days run down the bar beside the plot.
  fScroll = new QScrollBar(Qt::Vertical, aParent);
  fScroll->setObjectName(QLatin1String(aScrollName));
  fScroll->setPageStep(7);
  QObject::connect(fScroll, &QScrollBar::valueChanged, fScroll, [this](int aDay) {
    if (Scrolled) Scrolled(aDay);
  });
}

// The pane and the scroll bar belong to their parent widget; the pane lets go of the plot first.
TNeedsGraph::~TNeedsGraph() { fPane->SetPlot(nullptr); }

void TNeedsGraph::Clear() {
  fPlot->VarSimulP[1] = nullptr;
  fPlot->DrawnValues.fill(0);
  fPlot->Tit1.clear();
  fPlot->Tit2.clear();
  fLoad.reset();
  fLoadShown.clear();
  fPane->Invalidate();
}

std::vector<double> TNeedsGraph::DrawnValues() const {
  const int n = fPlot->VarSimulP[1] != nullptr ? fPlot->DrawnValues[1] : 0;
  const std::vector<float>& y = fPlot->YPl[1];
  return {y.begin(), y.begin() + std::clamp<std::ptrdiff_t>(n, 0, static_cast<std::ptrdiff_t>(y.size()))};
}

void TNeedsGraph::Show(const TUserNeeds& aNeeds, int aStep, int aFirstDay, int aNDays, bool aTitles,
                       tUnitIdent aUnit) {
  const tVarAcc acc = aStep == 1 ? vaHour : aStep == 2 ? vaDay : vaMonth;
  fScroll->setVisible(aStep != 3);
  {
    const QSignalBlocker block(fScroll);
    fScroll->setRange(1, std::max(1, 366 - aNDays));
    fScroll->setValue(aFirstDay);
  }
  fLoad = NeedsLoadVariable(aNeeds);
  // Other values: the scales are fitted to them again (the plot keeps its scales while only the window moves).
  std::vector<float> hours(static_cast<size_t>(fLoad->NValHor));
  for (int h = 1; h <= fLoad->NValHor; ++h) hours[static_cast<size_t>(h - 1)] = static_cast<float>(fLoad->GetValHorSingle(h));
  if (hours != fLoadShown) fPlot->NPaint = 0;
  fLoadShown = std::move(hours);
  double mn = 0, mx = 0;
  fLoad->GetMinMaxVal(acc, mn, mx);
  const TNeedsGraphScale scale = NeedsGraphScale(acc, aUnit, mx);
  TNeedsLoadPlot& p = *fPlot;
  p.VarSimulP[1] = fLoad.get();
  p.TypeValP = acc;
  p.NDaysPlot = std::max(aNDays, 1);
  p.DateBegP = fLoad->DateDebut;
  TDateAddDays(p.DateBegP, std::clamp(aFirstDay, 1, 365) - 1);
  p.CurveType[1] = acc != vaHour && DayAndMonthBars ? tCurveType::ctHisto : tCurveType::ctPaliers;
  p.UnitV[1] = scale.Unit;
  p.FMultV[1] = scale.MJPerUnit;
  // The legend's total: the energy of the window.
  const bool large = scale.MJPerUnit >= 3600 || scale.Unit == uikW;
  p.UnitT[1] = large ? uiMWh : uikWh;
  p.FMultT[1] = large ? 3600 : 3.6;
  p.AxisTitle = scale.Title;
  p.CurveTitle[1] = T("LoadEnergy", toCapital);
  p.HideCurveTitles = !aTitles;
  p.Tit1 = aTitles ? aNeeds.TitreStr(1) : std::string();
  p.Tit2 = aTitles ? aNeeds.TitreStr(8) : std::string();
  fPane->Invalidate();
}

}  // namespace tarvik::ui
