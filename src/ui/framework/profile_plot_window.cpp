#include "ui/framework/profile_plot_window.h"

#include <QSize>

#include "plot/editing/profile_plot.h"
#include "ui/framework/plot_form.h"
#include "util/math/profile.h"

namespace tarvik::ui {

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
  window.PlotMousePressEvent = [p](int aX, int aY, Qt::MouseButton aButton) {
    p->OnButtonDown(aButton == Qt::RightButton ? tMouseButton::mbRight : tMouseButton::mbLeft, aX, aY);
  };
  window.PlotMouseMoveEvent = [p](int aX, int aY) { p->OnMouseMove(aX, aY); };
  window.PlotMouseReleaseEvent = [p](int, int) { p->OnButtonUp(); };
  return aRun ? aRun(window) : window.Execute(aOwner);
}

}  // namespace tarvik::ui
