#include "ui/userneeds/hour_dial_view.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "plot/editing/hour_def_plot.h"
#include "plot/qt/qpainter_canvas.h"

namespace tarvik::ui {

THourDialView::THourDialView(QWidget* aParent, THourDefPlot& aDial) : QWidget(aParent), fDial(aDial) {
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void THourDialView::Redraw() {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  fPicture = QImage(size, QImage::Format_RGB32);
  fPicture.fill(Qt::white);
  QPainter painter(&fPicture);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, fPicture.width(), fPicture.height());
  fDial.SetCanvas(&canvas, tPlotMode::pmBitMap);
  fDial.Paint();
  // The dial keeps its scale for the mouse; no canvas outlives its painter.
  fDial.Canvas = nullptr;
  update();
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
  if (fDial.OnMouseDown(aEvent->button() == Qt::LeftButton ? tMouseButton::mbLeft : tMouseButton::mbRight, p.x(),
                        p.y())) {
    if (OnChanged) OnChanged();
    Redraw();
  }
}

void THourDialView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (!fStroke) return;
  const QPoint p = aEvent->position().toPoint();
  if (fDial.OnMouseMove(p.x(), p.y())) {
    if (OnChanged) OnChanged();
    Redraw();
  }
}

void THourDialView::mouseReleaseEvent(QMouseEvent*) {
  fStroke = false;
  fDial.OnMouseUp();
}

}  // namespace tarvik::ui
