/*
 * Shortens a path to the width of its label and draws a one-pixel frame around a panel. The full
 * path stays in fPath, so a label made wider shows more of it again.
 */
#include "ui/framework/path_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

namespace tarvik::ui {

TPathLabel::TPathLabel(QWidget* aParent) : QLabel(aParent) {
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label takes what room the layout gives it rather than asking for the whole path's width.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TPathLabel::SetCaptionHint(const QString& aPath) {
  fPath = aPath;
  setToolTip(aPath);
  Elide();
}

QSize TPathLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("M...M")), QLabel::minimumSizeHint().height()};
}

void TPathLabel::resizeEvent(QResizeEvent* aEvent) {
  QLabel::resizeEvent(aEvent);
  Elide();
}

void TPathLabel::Elide() {
  const int room = std::max(contentsRect().width(), 1);
  setText(fontMetrics().elidedText(fPath, Qt::ElideMiddle, room));
}

TFramedPanel::TFramedPanel(QWidget* aParent) : QFrame(aParent) {
  setFrameShape(QFrame::NoFrame);
  // One pixel is kept free on each side so that children do not cover the frame.
  setContentsMargins(1, 1, 1, 1);
}

void TFramedPanel::paintEvent(QPaintEvent* aEvent) {
  QFrame::paintEvent(aEvent);
  QPainter p(this);
  p.setPen(QPen(QColor::fromRgb(kFrameColor), 1));
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the rectangle one pixel wider and higher than its size, hence the -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tarvik::ui
