#include "ui/framework/profile_plot_window.h"

#include <QPoint>
#include <QSize>
#include <QStringList>

#include "plot/editing/profile_plot.h"
#include "plot/engine/mouse_label.h"
#include "ui/framework/plot_form.h"
#include "util/math/profile.h"

namespace tarvik::ui {

namespace {
// The plot's mouse label in the window (the window draws the plot again after each mouse event, which would wipe a
// label drawn on the plot's canvas): its lines, size and offset while a point is dragged, hidden otherwise.
void ShowCubicMouseLabel(TPlotForm& aWindow, const TCubicPlot& aPlot, int aX, int aY) {
  if (!aPlot.MouseLabel || aPlot.LastMouseLabel.empty()) {
    aWindow.HideMouseLabel();
    return;
  }
  QStringList lines;
  for (const std::string& l : aPlot.LastMouseLabel) lines << QString::fromStdString(l);
  const TMouseLabel& m = *aPlot.MouseLabel;
  aWindow.ShowMouseLabel(aX, aY, lines, QSize(m.PixWidth, m.PixHeight), QPoint(m.XOffset, m.YOffset));
}
}  // namespace

int ShowPlot(TProfile& aProfile, int32_t aOptions, const std::string& aTitle1, const std::string& aTitle2,
             const std::string& /*aTitleAxeX*/, const std::string& /*aTitleAxeY*/, QWidget* aOwner,
             const std::function<int(TPlotForm& aWindow)>& aRun) {
  std::unique_ptr<TCubicPlot> plot = MakeProfilePlot(aProfile, aOptions, aTitle1, aTitle2);
  TPlotForm& window = SharedPlotForm();
  // The shared window is lent for this one call: it forgets the plot, its handlers and its size whatever happens.
  struct TLoan {
    TPlotForm& Window;
    QSize Size;
    ~TLoan() {
      Window.PlotMousePressEvent = nullptr;
      Window.PlotMouseMoveEvent = nullptr;
      Window.PlotMouseReleaseEvent = nullptr;
      Window.Plot = nullptr;
      Window.resize(Size);
    }
  } loan{window, window.size()};
  window.resize(640, 480);
  window.Plot = plot.get();
  // Captioned with the plot's first title, not left empty: the shared plot window captions every plot it shows so
  // (an empty caption would be replaced by that title when the window opens), and an empty first title clears the
  // caption left by the plot shown before.
  window.setWindowTitle(QString::fromStdString(aTitle1));
  TCubicPlot* p = plot.get();
  window.PlotMousePressEvent = [p, &window](int aX, int aY, Qt::MouseButton aButton) {
    p->OnButtonDown(aButton == Qt::RightButton ? tMouseButton::mbRight : tMouseButton::mbLeft, aX, aY);
    ShowCubicMouseLabel(window, *p, aX, aY);
  };
  window.PlotMouseMoveEvent = [p, &window](int aX, int aY) {
    p->OnMouseMove(aX, aY);
    ShowCubicMouseLabel(window, *p, aX, aY);
  };
  window.PlotMouseReleaseEvent = [p, &window](int aX, int aY) {
    p->OnButtonUp();
    ShowCubicMouseLabel(window, *p, aX, aY);
  };
  return aRun ? aRun(window) : window.Execute(aOwner);
}

}  // namespace tarvik::ui
