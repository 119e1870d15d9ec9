/*
 * Keeps a plot as a ready picture: Redraw renders it into a QImage, and painting only copies that
 * image. Whoever changes the plot must call Redraw, because update alone would show the old
 * picture. Mouse events go to the callbacks in widget pixels.
 */
#include "ui/components/common/model_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "plot/engine/plot_base.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/qpainter_canvas.h"

namespace tarvik::ui {

TPVModelImage::TPVModelImage(QWidget* aParent, TPlot* aPlot) : QWidget(aParent), fPlot(aPlot) {
  setMinimumSize(260, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The plots are owned by the pages and dialogs, whose members die before their child widgets: the plot is gone by
// now and is not touched.
TPVModelImage::~TPVModelImage() = default;

void TPVModelImage::SetPlot(TPlot* aPlot) {
  fPlot = aPlot;
  Redraw();
}

void TPVModelImage::Redraw() {
  // At least one pixel each way, since a QPainter cannot open an empty image.
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  fImage = QImage(w, h, QImage::Format_RGB32);
  fImage.fill(Qt::white);
  if (fPlot == nullptr) {
    update();
    return;
  }
  if (!fMeasure || fMeasure->Width() != w || fMeasure->Height() != h) fMeasure = std::make_unique<TRecordingCanvas>(w, h);
  fPlot->SetCanvas(fMeasure.get(), tPlotMode::pmImage);
  {
    // The inner block ends the painter before the image is used again.
    QPainter painter(&fImage);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, w, h);
    fPlot->RenderPicture(canvas, 96);
  }
  update();
}

void TPVModelImage::paintEvent(QPaintEvent*) {
  // Catches a size that changed without a redraw.
  if (fImage.size() != size()) Redraw();
  QPainter(this).drawImage(0, 0, fImage);
}

void TPVModelImage::resizeEvent(QResizeEvent*) { Redraw(); }

void TPVModelImage::mousePressEvent(QMouseEvent* aEvent) {
  if (OnPress) OnPress(aEvent->button() == Qt::RightButton, aEvent->pos().x(), aEvent->pos().y());
}

// Unless mouse tracking is on, Qt sends moves only while a button is held.
void TPVModelImage::mouseMoveEvent(QMouseEvent* aEvent) {
  if (OnMove) OnMove(aEvent->pos().x(), aEvent->pos().y());
}

void TPVModelImage::mouseReleaseEvent(QMouseEvent*) {
  if (OnRelease) OnRelease();
}

}  // namespace tarvik::ui
