#include "ui/framework/screen_fit.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "ui/framework/button_row.h"

namespace tarvik::ui {

QRect FitFrameIntoArea(const QRect& aFrame, const QRect& aArea) {
  if (aArea.isEmpty()) return aFrame;
  const int w = std::min(aFrame.width(), aArea.width());
  const int h = std::min(aFrame.height(), aArea.height());
  const int left = std::clamp(aFrame.left(), aArea.left(), aArea.left() + aArea.width() - w);
  const int top = std::clamp(aFrame.top(), aArea.top(), aArea.top() + aArea.height() - h);
  return {left, top, w, h};
}

QRect WindowWorkArea(const QWidget& aWindow) {
  const QScreen* s = QGuiApplication::screenAt(aWindow.frameGeometry().center());
  if (s == nullptr) s = aWindow.screen();
  return s != nullptr ? s->availableGeometry() : QRect();
}

QSize MaxClientSizeOnScreen(const QWidget& aWindow) {
  const QRect area = WindowWorkArea(aWindow);
  if (area.isEmpty()) return {};
  const QSize margins = aWindow.frameGeometry().size() - aWindow.size();
  return (area.size() - margins).expandedTo(QSize(1, 1));
}

namespace {

constexpr const char* kScreenFitScrollName = "ScreenFitScroll";

// The scroll area of a window's content: as large as its content where there is room, down to a few lines; as wide
// as the content and its scroll bar while the screen has that width (MaxWidth), so that it scrolls only up and down.
class TScreenFitScroll : public QScrollArea {
 public:
  explicit TScreenFitScroll(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QLatin1String(kScreenFitScrollName));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
  }
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
  }
  QSize minimumSizeHint() const override {
    if (widget() == nullptr) return {120, 120};
    const int w = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width();
    return {std::clamp(w, 120, std::max(MaxWidth, 120)), 120};
  }
  int MaxWidth = 0;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // The content grew or shrank (a page, a panel shown): the window asks for its room again.
    if (aWatched == widget() && aEvent->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(aWatched, aEvent);
  }
};

// A row of the window's closing buttons: the framework's button row, a button box, or a row that holds push
// buttons or one of those (with whatever else sits beside them).
bool IsButtonBar(const QWidget* aWidget) {
  return qobject_cast<const QDialogButtonBox*>(aWidget) != nullptr || dynamic_cast<const TButtonRow*>(aWidget) != nullptr;
}

bool IsButtonRow(QLayoutItem& aItem) {
  if (QWidget* w = aItem.widget()) return IsButtonBar(w);
  auto* row = qobject_cast<QBoxLayout*>(aItem.layout());
  if (row == nullptr) return aItem.spacerItem() != nullptr;
  if (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft) return false;
  for (int i = 0; i < row->count(); ++i)
    if (QWidget* w = row->itemAt(i)->widget(); qobject_cast<QPushButton*>(w) != nullptr || IsButtonBar(w)) return true;
  return false;
}

}  // namespace

bool ScrollWindowContent(QWidget& aWindow) {
  if (aWindow.findChild<QScrollArea*>(QLatin1String(kScreenFitScrollName), Qt::FindDirectChildrenOnly) != nullptr)
    return false;
  auto* top = qobject_cast<QVBoxLayout*>(aWindow.layout());
  if (top == nullptr || top->count() == 0) return false;
  int rows = top->count();
  while (rows > 0 && IsButtonRow(*top->itemAt(rows - 1))) --rows;
  if (rows == 0) return false;
  // A minimum of its own beyond what its layout asks: given by hand.
  const QSize own = aWindow.minimumSize(), laidOut = top->totalMinimumSize();
  const QSize room = MaxClientSizeOnScreen(aWindow);
  const QMargins m = top->contentsMargins();
  auto* scroll = new TScreenFitScroll(&aWindow);
  scroll->MaxWidth = room.isValid() ? room.width() - m.left() - m.right() : 0;
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("ScreenFitContent"));
  auto* column = new QVBoxLayout(content);
  // A little room between the content's right edge (a group box's frame) and the scroll bar.
  column->setContentsMargins(0, 0, 4, 0);
  column->setSpacing(top->spacing());
  for (int i = 0; i < rows; ++i) {
    const int stretch = top->stretch(0);
    QLayoutItem* item = top->takeAt(0);
    if (QWidget* w = item->widget()) {
      column->addWidget(w, stretch, item->alignment());
      delete item;
    } else if (QLayout* l = item->layout()) {
      column->addLayout(l, stretch);
    } else {
      column->addItem(item);
    }
  }
  scroll->setWidget(content);
  top->insertWidget(0, scroll, 1);
  // Shown now, not at the next turn of the event loop, so that the window's minimum counts it at once.
  scroll->show();
  // A minimum the window was given by hand holds only as far as the screen has room.
  if (room.isValid() && own.width() > laidOut.width() && own.width() > room.width()) aWindow.setMinimumWidth(room.width());
  if (room.isValid() && own.height() > laidOut.height() && own.height() > room.height())
    aWindow.setMinimumHeight(room.height());
  top->activate();
  return true;
}

void KeepWindowOnScreen(QWidget& aWindow) {
  if (!aWindow.isWindow() || !aWindow.isVisible() ||
      (aWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) != 0)
    return;
  const QRect area = WindowWorkArea(aWindow);
  if (area.isEmpty()) return;
  const QSize room = MaxClientSizeOnScreen(aWindow);
  const QSize least = aWindow.minimumSize().expandedTo(aWindow.minimumSizeHint());
  if (least.width() > room.width() || least.height() > room.height()) (void)ScrollWindowContent(aWindow);
  const QRect frame = aWindow.frameGeometry();
  const QRect fitted = FitFrameIntoArea(frame, area);
  if (fitted == frame) return;
  if (fitted.size() != frame.size()) {
    const QSize margins = frame.size() - aWindow.size();
    aWindow.resize((fitted.size() - margins).expandedTo(aWindow.minimumSize()));
  }
  // The size taken may be larger than the one asked (a minimum size): the frame placed again as it now is, its
  // top-left corner on the area whatever else stays outside.
  const QRect now = FitFrameIntoArea(aWindow.frameGeometry(), area);
  if (now.topLeft() != aWindow.frameGeometry().topLeft()) aWindow.move(now.topLeft());
}

namespace {

// Fits its window again after each change of size, once the change is over (never inside the resize itself).
class TScreenFitWatcher : public QObject {
 public:
  explicit TScreenFitWatcher(QWidget& aWindow) : QObject(&aWindow), fWindow(&aWindow) {
    setObjectName(QStringLiteral("ScreenFitWatcher"));
    aWindow.installEventFilter(this);
  }

  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aWatched == fWindow && (aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::Show) && !fQueued) {
      fQueued = true;
      QPointer<QWidget> window = fWindow;
      QTimer::singleShot(0, this, [this, window] {
        fQueued = false;
        if (window) KeepWindowOnScreen(*window);
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> fWindow;
  bool fQueued = false;
};

}  // namespace

void WatchWindowOnScreen(QWidget& aWindow) {
  if (aWindow.findChild<QObject*>(QStringLiteral("ScreenFitWatcher"), Qt::FindDirectChildrenOnly) == nullptr)
    new TScreenFitWatcher(aWindow);
  KeepWindowOnScreen(aWindow);
}

}  // namespace tarvik::ui
