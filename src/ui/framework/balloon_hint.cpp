/*
 * Places, paints and times a hint bubble beside a control. ShowHint chooses the side and stores it
 * in fBelow, with the pointed rectangle in fPointed; paintEvent reads both, so they must be set
 * before the repaint. The single-shot timer ends in HideHint, which a caller can also reach
 * directly or by showing an empty text.
 */
#include "ui/framework/balloon_hint.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvik::ui {

namespace {

constexpr int kBalloonArrow = 8;   // height of the point that shows at the control
constexpr int kBalloonRadius = 5;

}  // namespace

TBalloonHint::TBalloonHint(QWidget* aOwner)
    : QWidget(aOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("BalloonHint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  fText = new QLabel(this);
  fText->setWordWrap(true);
  fText->setMaximumWidth(320);
  // Plain text shows characters such as < as they are, where Qt's automatic format might take them
  // for markup.
  fText->setTextFormat(Qt::PlainText);
  fText->setForegroundRole(QPalette::ToolTipText);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fText);
  fHideTimer = new QTimer(this);
  fHideTimer->setSingleShot(true);
  fHideTimer->setInterval(kBalloonHintShowMs);
  connect(fHideTimer, &QTimer::timeout, this, [this] { HideHint(); });
}

void TBalloonHint::SetShowTime(int aMs) { fHideTimer->setInterval(aMs); }

QString TBalloonHint::Description() const { return fText->text(); }

void TBalloonHint::ShowHint(const QString& aText, const QRect& aRect) {
  if (aText.isEmpty()) {
    HideHint();
    return;
  }
  fText->setText(aText);
  fPointed = aRect;
  // Room for the text, with the point on the side of the control.
  const QScreen* screen = QGuiApplication::screenAt(aRect.center());
  // screenAt gives null when the control's centre lies on no screen.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  const QSize text = fText->sizeHint();
  const int w = text.width() + 16, h = text.height() + 12 + kBalloonArrow;
  // Above is chosen only when the bubble does not fit below and does fit above. With a height of
  // 60, a control from 980 to 1000 and a screen from 0 to 1039, 1060 is too low and 920 is free,
  // so it goes above.
  fBelow = aRect.bottom() + h <= avail.bottom() || aRect.top() - h < avail.top();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // The point's height is added to the margin on the control's side, which keeps the text out of
  // it. Both margins sum to the 12 + kBalloonArrow counted in h.
  layout->setContentsMargins(8, 6 + (fBelow ? kBalloonArrow : 0), 8, 6 + (fBelow ? 0 : kBalloonArrow));
  // The 16 puts the tip 16 pixels inside the bubble's left edge unless the screen edge shifts it.
  // The inner max keeps the upper bound from falling under the lower one, which std::clamp
  // requires.
  const int x = std::clamp(aRect.left() + std::min(aRect.width() / 2, 24) - 16, avail.left(),
                           std::max(avail.left(), avail.right() - w));
  const int y = fBelow ? aRect.bottom() + 1 : aRect.top() - h;
  setGeometry(x, y, w, h);
  show();
  raise();
  update();
  // Starting a running timer restarts it, so a new hint gets its full time.
  fHideTimer->start();
}

void TBalloonHint::HideHint() {
  fHideTimer->stop();
  hide();
}

void TBalloonHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixels centre the one-pixel outline on whole pixels.
  const QRectF body = QRectF(rect()).adjusted(0.5, fBelow ? kBalloonArrow + 0.5 : 0.5, -0.5,
                                              fBelow ? -0.5 : -kBalloonArrow - 0.5);
  QPainterPath path;
  path.addRoundedRect(body, kBalloonRadius, kBalloonRadius);
  // The point, towards the middle of the control's left part.
  const double tipX = std::clamp(fPointed.left() + std::min(fPointed.width() / 2, 24) - x(), 12, width() - 12) + 0.5;
  QPainterPath tip;
  if (fBelow) {
    // The base lies one pixel inside the body so that the two shapes overlap, and united leaves
    // one outline with no line across the point.
    tip.moveTo(tipX - kBalloonArrow, body.top() + 1);
    tip.lineTo(tipX, 0.5);
    tip.lineTo(tipX + kBalloonArrow, body.top() + 1);
  } else {
    tip.moveTo(tipX - kBalloonArrow, body.bottom() - 1);
    tip.lineTo(tipX, height() - 0.5);
    tip.lineTo(tipX + kBalloonArrow, body.bottom() - 1);
  }
  tip.closeSubpath();
  path = path.united(tip);
  p.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
  p.setBrush(palette().color(QPalette::ToolTipBase));
  p.drawPath(path);
}

}  // namespace tarvik::ui
