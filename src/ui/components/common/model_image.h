#pragma once
// The picture of a PV module page: a plot of the plot engine drawn at the widget's size, redrawn on request
// (Redraw) and whenever the size changes; the mouse's press, moves and release are handed to the page in the
// picture's pixels, which are the plot's own (the plot keeps a measuring canvas of the same size between drawings,
// so that its mouse handling and its own repaints during a drag always have one). The plot must outlive the picture's
// drawing calls; its owner (the page or dialog) frees it before the picture.
#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

namespace tarvik {
class TPlot;
class TRecordingCanvas;
}

namespace tarvik::ui {

class TPVModelImage : public QWidget {
 public:
  explicit TPVModelImage(QWidget* aParent, TPlot* aPlot = nullptr);
  ~TPVModelImage() override;
  void SetPlot(TPlot* aPlot);
  TPlot* Plot() const { return fPlot; }
  // Paints the plot now (its axes then map the picture's pixels).
  void Redraw();
  QSize sizeHint() const override { return {420, 300}; }
  const QImage& Picture() const { return fImage; }
  std::function<void(bool aRight, int aX, int aY)> OnPress;
  std::function<void(int aX, int aY)> OnMove;
  std::function<void()> OnRelease;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  TPlot* fPlot = nullptr;
  std::unique_ptr<TRecordingCanvas> fMeasure;
  QImage fImage;
};

}  // namespace tarvik::ui
