#include "ui/framework/orientation_views.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "plot/engine/plot_base.h"
#include "plot/qt/qpainter_canvas.h"

namespace tarvik::ui {

TOrientDrawView::TOrientDrawView(QWidget* aParent, TPlot& aPlot) : QWidget(aParent), fPlot(&aPlot) { SetUp(); }

TOrientDrawView::TOrientDrawView(QWidget* aParent, std::function<TPlot*()> aSource)
    : QWidget(aParent), fSource(std::move(aSource)) {
  SetUp();
}

void TOrientDrawView::SetUp() {
  setMinimumSize(240, 180);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMouseTracking(false);
}

void TOrientDrawView::WithCanvas(const std::function<void()>& aWork, bool aClear) {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (fPicture.size() != size) {
    if (!aClear) return;  // never painted at this size: nothing under the mouse yet
    fPicture = QImage(size, QImage::Format_RGB32);
  }
  if (aClear) fPicture.fill(Qt::white);
  TPlot* plot = Drawing();
  if (plot == nullptr) return;
  QPainter painter(&fPicture);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, fPicture.width(), fPicture.height());
  // A paint takes the picture's size; the mouse works on the scale and origin of the last paint, which binding
  // the canvas again would reset.
  if (aClear)
    plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
  else
    plot->Canvas = &canvas;
  aWork();
  // No canvas outlives its painter: the drawing keeps its scale, and nothing paints outside WithCanvas.
  plot->Canvas = nullptr;
}

void TOrientDrawView::Redraw() {
  WithCanvas([this] { Drawing()->Paint(); }, true);  // WithCanvas runs it only with a drawing
  update();
}

void TOrientDrawView::paintEvent(QPaintEvent*) {
  if (fPicture.size() != size()) {
    Redraw();
    return;
  }
  QPainter(this).drawImage(0, 0, fPicture);
}

void TOrientDrawView::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  Redraw();
}

void TOrientDrawView::mousePressEvent(QMouseEvent* aEvent) {
  if (aEvent->button() != Qt::LeftButton || !OnPress) return;
  const QPoint p = aEvent->position().toPoint();
  WithCanvas([&] { OnPress(p.x(), p.y()); }, false);
  fDragging = true;
}

void TOrientDrawView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (!fDragging || !OnMove) return;
  const QPoint p = aEvent->position().toPoint();
  WithCanvas([&] { OnMove(p.x(), p.y()); }, false);
  if (OnDragged) OnDragged();
  Redraw();
}

void TOrientDrawView::mouseReleaseEvent(QMouseEvent* aEvent) {
  if (aEvent->button() != Qt::LeftButton || !fDragging) return;
  fDragging = false;
  if (OnRelease) OnRelease();
  if (OnDragged) OnDragged();
  Redraw();
}

}  // namespace tarvik::ui
