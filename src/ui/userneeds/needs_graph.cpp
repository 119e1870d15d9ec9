#include "ui/userneeds/needs_graph.h"

#include <algorithm>

#include <QScrollBar>
#include <QSignalBlocker>

#include "plot/engine/plot_axis.h"
#include "project/needs/user_needs.h"
#include "ui/components/common/component_plot_pane.h"

namespace tarvik::ui {

TNeedsGraph::TNeedsGraph(QWidget* aParent, int aScaleBits, const char* aName)
    : fPlot(std::make_unique<TCurveSetPlot>(TCurveSetContent{})) {
  fPlot->ScaleUpDownBits = aScaleBits;
  fPane = new TComponentPlotPane(aParent, fPlot.get());
  fPane->setObjectName(QLatin1String(aName));
  fPane->Scaled = [this] {
    const std::array<TPlotAxe*, 2> axes{fPlot->AxeX, fPlot->AxeY};
    for (size_t i = 0; i < 2; ++i)
      if ((fPlot->ScaleUpDownBits & (1 << i)) != 0) fScale[i] = {true, axes[i]->ValLow, axes[i]->ValUp};
    ApplyPumpScaleRanges(fScale, fPlot->Content.AxisX, fPlot->Content.AxisY);
  };
  fScroll = new QScrollBar(Qt::Horizontal, aParent);
  fScroll->setObjectName(QLatin1String(aName) + QStringLiteral("DayScroll"));
  fScroll->setPageStep(7);
  QObject::connect(fScroll, &QScrollBar::valueChanged, fScroll, [this](int aDay) {
    if (Scrolled) Scrolled(aDay);
  });
}

// The pane and the scroll bar belong to their parent widget; the pane lets go of the plot first.
TNeedsGraph::~TNeedsGraph() { fPane->SetPlot(nullptr); }

void TNeedsGraph::Show(const TUserNeeds& aNeeds, int aStep, int aFirstDay, int aNDays, bool aTitles,
                       tUnitIdent aUnit) {
  TNeedsPlotSettings settings;
  settings.UnitEnergy = aUnit;
  settings.DayAndMonthBars = DayAndMonthBars;
  settings.VarDispMin = aStep == 1 ? vaHour : aStep == 2 ? vaDay : vaMonth;
  settings.NoJourDeb = aFirstDay;
  settings.NJoursPl = aStep == 3 ? 0 : aNDays;
  fScroll->setVisible(aStep != 3);
  {
    const QSignalBlocker block(fScroll);
    fScroll->setRange(1, std::max(1, 366 - aNDays));
    fScroll->setValue(aFirstDay);
  }
  // Another unit, other figures: a scale step chosen on the old ones is dropped too.
  const std::array<int, 4> shown{aStep, aFirstDay, aNDays, static_cast<int>(aUnit)};
  if (shown != fShown) fScale = {};
  fShown = shown;
  fPlot->Content = NeedsLoadPlotContent(aNeeds, settings);
  if (!aTitles) fPlot->Content.TitleLines.clear();
  ApplyPumpScaleRanges(fScale, fPlot->Content.AxisX, fPlot->Content.AxisY);
  fPane->Invalidate();
}

}  // namespace tarvik::ui
