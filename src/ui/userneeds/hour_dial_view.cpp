#include "ui/userneeds/hour_dial_view.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "plot/editing/hour_def_plot.h"
#include "plot/engine/plot_axis.h"
#include "plot/qt/qpainter_canvas.h"

namespace tarvik::ui {

THourDialView::THourDialView(QWidget* aParent, THourDefPlot& aDial) : QWidget(aParent), fDial(aDial) {
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool THourDialView::WithCanvas(const std::function<bool()>& aWork, bool aClear) {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (fPicture.size() != size) {
    if (!aClear) return false;  // never painted at this size: no cell under the mouse yet
    fPicture = QImage(size, QImage::Format_RGB32);
  }
  if (aClear) fPicture.fill(Qt::white);
  QPainter painter(&fPicture);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, fPicture.width(), fPicture.height());
  // A paint takes the picture's size; the mouse works on the scale of the last paint (the dial repaints a cell
  // it changes), which binding the canvas again would reset.
  if (aClear)
    fDial.SetCanvas(&canvas, tPlotMode::pmBitMap);
  else
    fDial.Canvas = &canvas;
  const bool result = aWork();
  fDial.Canvas = nullptr;  // no canvas outlives its painter
  return result;
}

void THourDialView::Redraw() {
  WithCanvas([this] {
    fDial.Paint();
    return true;
  }, true);
  update();
}

QPoint THourDialView::CellPoint(int aRing, int aHour) const {
  if (!fDial.AxeX || !fDial.AxeY) return {};
  // The middle of the cell: its ring's mid radius, its hour's mid angle (hour 0 at the bottom, clockwise).
  const double r = fDial.RadiusBase + (aRing - 0.5) * fDial.RadiusInc;
  const double alpha = 4.71238899 - (aHour + 0.5) * 0.2617993879166667;
  return {fDial.AxeX->ValPixS(r * std::cos(alpha), false), fDial.AxeY->ValPixS(r * std::sin(alpha), false)};
}

void THourDialView::paintEvent(QPaintEvent*) {
  if (fPicture.size() != size()) Redraw();
  QPainter(this).drawImage(0, 0, fPicture);
}

void THourDialView::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  Redraw();
}

void THourDialView::mousePressEvent(QMouseEvent* aEvent) {
  if (aEvent->button() != Qt::LeftButton && aEvent->button() != Qt::RightButton) return;
  const QPoint p = aEvent->position().toPoint();
  fStroke = true;
  const tMouseButton button = aEvent->button() == Qt::LeftButton ? tMouseButton::mbLeft : tMouseButton::mbRight;
  if (WithCanvas([&] { return fDial.OnMouseDown(button, p.x(), p.y()); }, false)) {
    if (OnChanged) OnChanged();
    update();
  }
}

void THourDialView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (!fStroke) return;
  const QPoint p = aEvent->position().toPoint();
  if (WithCanvas([&] { return fDial.OnMouseMove(p.x(), p.y()); }, false)) {
    if (OnChanged) OnChanged();
    update();
  }
}

void THourDialView::mouseReleaseEvent(QMouseEvent*) {
  const bool stroke = fStroke;
  fStroke = false;
  fDial.OnMouseUp();
  if (stroke && OnReleased) OnReleased();
}

}  // namespace tarvik::ui
