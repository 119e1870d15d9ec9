/*
 * Shows one curve plot in a view with up to six scale buttons, and turns a click on one of them
 * into a step of an axis bound. The button's bit number, bound in the constructor, serves both as
 * its index in fButtons and as the code OnClickScaleUpDown takes apart. Placement follows the
 * view's Drawn callback.
 */
#include "ui/components/common/component_plot_pane.h"

#include <QVBoxLayout>

#include "plot/engine/curve_plot.h"
#include "ui/framework/plot_form.h"

namespace tarvik::ui {

TComponentPlotPane::TComponentPlotPane(QWidget* aParent, TPlotCourbe* aPlot) : QWidget(aParent), fPlot(aPlot) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fView = new TPlotView(this, aPlot);
  fView->setObjectName(QStringLiteral("PlotView"));
  layout->addWidget(fView);
  // Bits 0..2 the upper bounds of X, Y and Z, 4..6 their lower bounds (bit 3 has no button).
  const char* const names[7] = {"ScaleXUpDown", "ScaleYUpDown", "ScaleZUpDown", nullptr,
                                "ScaleXLUpDown", "ScaleYLUpDown", "ScaleZLUpDown"};
  for (int bit = 0; bit < 7; ++bit) {
    if (names[bit] == nullptr) continue;
    // Bits 0 and 4 give 0 under the mask, so both X buttons are horizontal and the others
    // vertical.
    const Qt::Orientation o = (bit & 3) == 0 ? Qt::Horizontal : Qt::Vertical;
    fButtons[static_cast<size_t>(bit)] =
        new TScaleUpDown(fView, o, [this, bit](bool aNext) { OnClickScaleUpDown(bit, aNext); });
    fButtons[static_cast<size_t>(bit)]->setObjectName(QLatin1String(names[bit]));
  }
  fView->Drawn = [this] { PlaceButtons(); };
}

void TComponentPlotPane::SetPlot(TPlotCourbe* aPlot) {
  fPlot = aPlot;
  fView->SetPlot(aPlot);
  // Without a plot the buttons are updated at once, not left to the Drawn callback.
  if (aPlot == nullptr) PlaceButtons();
}

void TComponentPlotPane::Invalidate() { fView->Invalidate(); }

void TComponentPlotPane::PlaceButtons() { PlaceScaleUpDowns(fPlot, fButtons); }

void TComponentPlotPane::OnClickScaleUpDown(int aBit, bool aNext) {
  if (fPlot == nullptr) return;
  // When the owner takes the click, Scaled is not called either.
  if (ScaleClicked && ScaleClicked(aBit, aNext)) {
    Invalidate();
    return;
  }
  // Bit 5, for example, gives axis 1 (Y), and its 4 selects the lower bound.
  const int axis = aBit & 3;
  TPlotAxe* a = axis == 0 ? fPlot->AxeX : axis == 1 ? fPlot->AxeY : fPlot->AxeZ;
  fPlot->OnClickScaleUpDown(a, aNext, (aBit & 4) != 0);
  if (Scaled) Scaled();
  Invalidate();
}

}  // namespace tarvik::ui
