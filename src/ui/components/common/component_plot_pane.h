#pragma once
// A component dialog's page plot: the plot drawn by the shared plot view, with the scale buttons that the plot's
// frame asks for placed where it says after each drawing, as the plot window does. A click steps that bound of
// the curve plot's axis, tells the owner (Scaled) and redraws; the plot keeps the range it was given until a
// setting that fixes its axes changes.
#include <array>
#include <functional>

#include <QWidget>

namespace tarvik {
class TPlotCourbe;
}

namespace tarvik::ui {

class TPlotView;
class TScaleUpDown;

class TComponentPlotPane : public QWidget {
 public:
  // aPlot is not owned; it must outlive the pane or be taken away by SetPlot(nullptr).
  TComponentPlotPane(QWidget* aParent, TPlotCourbe* aPlot);
  void SetPlot(TPlotCourbe* aPlot);
  TPlotCourbe* Plot() const { return fPlot; }
  TPlotView* View() const { return fView; }
  // The buttons of the upper bound of X and Y (bits 0 and 1 of the plot's ScaleButtons), and their lower bounds.
  TScaleUpDown* ScaleXUpDown() const { return fButtons[0]; }
  TScaleUpDown* ScaleYUpDown() const { return fButtons[1]; }
  TScaleUpDown* ScaleXLUpDown() const { return fButtons[4]; }
  TScaleUpDown* ScaleYLUpDown() const { return fButtons[5]; }
  // The plot's data or settings changed: the next paint draws it again.
  void Invalidate();
  // Called after a scale click has stepped an axis, before the redraw.
  std::function<void()> Scaled;
  // The owner's own action for a scale click (aBit as in the plot's scale buttons): true when it took the click,
  // and the axis is not stepped.
  std::function<bool(int aBit, bool aNext)> ScaleClicked;

 private:
  void PlaceButtons();
  void OnClickScaleUpDown(int aBit, bool aNext);

  TPlotCourbe* fPlot = nullptr;
  TPlotView* fView = nullptr;
  std::array<TScaleUpDown*, 7> fButtons{};
};

}  // namespace tarvik::ui
