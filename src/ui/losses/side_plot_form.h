#pragma once
// The side window of the array tools: one plot shown beside the dialog that owns it, on top of the other windows
// and not modal, so that the user keeps working in that dialog while the plot follows. It has no menu: the plot
// fills the window above a switch between I/V and P/V curves (shown by the owner), a track bar the owner may
// show, and Close. The owner repaints it through StoreVariables when its values change, and tests IsClosed to
// know that the user closed it; the window never owns the plot.
#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/framework/form_anc.h"

class QAction;
class QLabel;
class QPushButton;
class QSlider;

namespace tarvik {
class TPlot;
}

namespace tarvik::ui {

class TPlotView;
class TScaleUpDown;

inline constexpr QSize kSidePlotDesignSize{800, 600};

// Where the window's top left goes for a requested place: pulled back so that, at the design size, its right
// edge stays 2 pixels and its bottom edge 28 pixels inside aScreen (the requested size is applied afterwards).
QPoint SidePlotPlace(QPoint aRequested, QSize aDesign, const QRect& aScreen);

class TSidePlotForm : public TFormAnc {
 public:
  // Owned by aParentForm; placed by SidePlotPlace on the parent's screen, then sized aWidth x aHeight. The scale
  // buttons, the track bar and its label are hidden; the curves are I/V.
  TSidePlotForm(QWidget* aParentForm, TPlot* aPlot, int aPosX, int aPosY, int aWidth, int aHeight);

  TPlot* Plot() const { return fPlot; }
  void SetPlot(TPlot* aPlot);
  // The curves as I/V (true) or P/V (false): switched by PlotIVModeBtn; the owner's plot reads it.
  bool IVPlot = true;
  // The user asked to close the window.
  bool IsClosed = false;
  // Repaints the plot (the owner calls it after a change of its values).
  void StoreVariables();
  // The I/V - P/V switch, as the user clicks it: the button then names the other view, the plot is repainted.
  void OnClickPVCurve();
  // The view set by the owner (its own I/V button, a new window): the button and the menu item name the other one;
  // nothing is called back.
  void SetIVPlot(bool aIVPlot);
  // How many times the plot was drawn (a repaint after a track-bar step is one).
  int Paints() const { return fPaints; }

  // Called with the new position when the user moves the track bar; and after the switch of view.
  std::function<void(int aPosition)> TrackBarChanged;
  std::function<void(bool aIVPlot)> IVModeChanged;

  TPlotView* View() const { return fView; }
  QPushButton* PlotIVModeBtn = nullptr;
  // The same switch as the plot's graph type item, in the plot's own menu (the plot's right click) while the button
  // is shown: captioned by the curves it goes to.
  QAction* PlotIVModeAction = nullptr;
  QPushButton* CloseBtn = nullptr;
  QSlider* SidePlotTrackBar = nullptr;
  QLabel* SidePlot1Label = nullptr;
  TScaleUpDown *ScaleXUpDown = nullptr, *ScaleYUpDown = nullptr, *ScaleZUpDown = nullptr, *ScaleXLUpDown = nullptr,
               *ScaleYLUpDown = nullptr, *ScaleZLUpDown = nullptr;

 protected:
  void SetTextLanguage() override;
  void closeEvent(QCloseEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  // Once the window is ready the plot starts afresh: its initialisations, its paint counter at 0, a paint.
  void showEvent(QShowEvent* aEvent) override;

 private:
  void OnClickScaleUpDown(int aButtonBit, bool aNext);
  void PlaceScaleButtons();
  TPlot* fPlot = nullptr;
  TPlotView* fView = nullptr;
  int fPaints = 0;
};

}  // namespace tarvik::ui
