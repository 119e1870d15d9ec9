#include "ui/framework/screen_fit.h"

#include <algorithm>
#include <utility>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
  const QScreen* s = QGuiApplication::screenAt(aWindow.geometry().marginsAdded(WindowFrameMargins(aWindow)).center());
  if (s == nullptr) s = aWindow.screen();
  return s != nullptr ? s->availableGeometry() : QRect();
}

namespace {

// The largest frame a window manager put around a window of this program, side by side (none seen yet: null).
QMargins& SeenFrameMargins() {
  static QMargins seen;
  return seen;
}

// Platforms that draw windows without a window manager: the frame they report is none a user would see.
bool PlatformHasNoWindowManager() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

}  // namespace

QMargins EstimatedFrameMargins() { return {4, 32, 4, 6}; }

namespace {

// The frame the window manager drew around aWindow, once it has framed and mapped it; null before. While it frames
// a window, an X window manager first puts it in the corner of a frame it has not yet placed nor given its borders,
// and what the window system reports then (a frame with neither a title bar nor a left edge, as much on the right and
// at the bottom) is no frame a user sees: the window is mapped once its frame stands as it stays.
QMargins FramedMargins(const QWidget& aWindow) {
  const QWindow* handle = aWindow.windowHandle();
  if (PlatformHasNoWindowManager() || handle == nullptr || !handle->isExposed()) return {};
  return handle->frameMargins();
}

}  // namespace

QMargins WindowFrameMargins(const QWidget& aWindow) {
  if (!aWindow.isWindow()) return {};
  const Qt::WindowType type = aWindow.windowType();
  if ((aWindow.windowFlags() & Qt::FramelessWindowHint) != 0 || type == Qt::Popup || type == Qt::ToolTip ||
      type == Qt::SplashScreen)
    return {};
  if (PlatformHasNoWindowManager()) return EstimatedFrameMargins();
  const QMargins actual = FramedMargins(aWindow);
  QMargins& seen = SeenFrameMargins();
  if (!actual.isNull()) {
    seen = QMargins(std::max(seen.left(), actual.left()), std::max(seen.top(), actual.top()),
                    std::max(seen.right(), actual.right()), std::max(seen.bottom(), actual.bottom()));
    return actual;
  }
  // Not framed yet (the window manager frames a window some time after it is shown): the frame it gave the
  // program's other windows, or a usual title bar and border before any.
  return seen.isNull() ? EstimatedFrameMargins() : seen;
}

QMargins ReservedFrameMargins(const QWidget& aWindow) {
  if (WindowFrameMargins(aWindow).isNull()) return {};  // a window without a frame
  // Its own frame once it has one; never the frames of the program's other windows, so that its size does not
  // depend on which windows were framed before it.
  const QMargins own = FramedMargins(aWindow);
  const QMargins usual = EstimatedFrameMargins();
  return {std::max(own.left(), usual.left()), std::max(own.top(), usual.top()), std::max(own.right(), usual.right()),
          std::max(own.bottom(), usual.bottom())};
}

QSize MaxClientSizeOnScreen(const QWidget& aWindow) {
  const QRect area = WindowWorkArea(aWindow);
  if (area.isEmpty()) return {};
  const QMargins m = ReservedFrameMargins(aWindow);
  return (area.size() - QSize(m.left() + m.right(), m.top() + m.bottom())).expandedTo(QSize(1, 1));
}

namespace {

// Maximised, full screen or minimised: the window system holds its size and place, not the program.
bool SizedByTheWindowSystem(const QWidget& aWindow) {
  return (aWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) != 0;
}

constexpr const char* kScreenFitScrollName = "ScreenFitScroll";

// The scroll area of a window's content: as large as its content where there is room, down to a few lines; as wide
// as the content and its scroll bar while the screen has that width (MaxWidth), so that it scrolls only up and down.
class TScreenFitScroll : public QScrollArea {
 public:
  explicit TScreenFitScroll(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QLatin1String(kScreenFitScrollName));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // No focus of its own, as the window it stands in: a click on the content's empty room, or on a tab that
    // refuses its page over a wrong entry, leaves the focus on the control the user was in. A control taking the
    // focus is still scrolled into view.
    setFocusPolicy(Qt::NoFocus);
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
  // Content the screen has the width for scrolls up and down only: the window is made as wide as the content's
  // least width, and a sideways bar shown while the window reaches that width (its content and viewport then just
  // as wide) would stay, covering the last lines. Content wider than the screen scrolls sideways too.
  void UpdateSidewaysBar() {
    const bool fits = widget() != nullptr &&
                      widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() <= MaxWidth;
    setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // The content grew or shrank (a page, a panel shown): the window asks for its room again.
    if (aWatched == widget() && aEvent->type() == QEvent::LayoutRequest) {
      UpdateSidewaysBar();
      updateGeometry();
    }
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
  scroll->UpdateSidewaysBar();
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
  if (!aWindow.isWindow() || !aWindow.isVisible() || SizedByTheWindowSystem(aWindow))
    return;
  const QRect area = WindowWorkArea(aWindow);
  if (area.isEmpty()) return;
  const QSize room = MaxClientSizeOnScreen(aWindow);
  const QSize least = aWindow.minimumSize().expandedTo(aWindow.minimumSizeHint());
  const bool scrolled = (least.width() > room.width() || least.height() > room.height()) && ScrollWindowContent(aWindow);
  // A size given by hand smaller than what the layout needs (a minimum size of its own, which then holds in place of
  // the layout's) would cut the content off: the window grows to what its layout needs, as far as the screen has
  // room (beyond that its content scrolls).
  QRect client = aWindow.geometry();
  // Content made to scroll here did not fit the screen's height: the window takes that height, as far as its content
  // asks for it, whatever height it had (the window system may have reported back, late, a height it was asked for
  // before it grew).
  if (scrolled && room.isValid())
    client.setHeight(std::max(client.height(), std::min(aWindow.sizeHint().height(), room.height())));
  if (const QLayout* l = aWindow.layout(); l != nullptr && room.isValid()) {
    const QSize need = l->totalMinimumSize().boundedTo(room);
    if (need.width() > aWindow.maximumWidth() || need.height() > aWindow.maximumHeight())
      aWindow.setMaximumSize(aWindow.maximumSize().expandedTo(need));
    client.setSize(client.size().expandedTo(need).expandedTo(aWindow.minimumSize()).boundedTo(aWindow.maximumSize()));
  }
  // The frame as the window manager draws it around the client area (or as it will, once it has framed it), never
  // taken smaller than a usual one: placed through the client area, which is what every platform positions alike,
  // framed or not yet.
  const QMargins m = ReservedFrameMargins(aWindow);
  const QRect frame = client.marginsAdded(m);
  if (const QRect fitted = FitFrameIntoArea(frame, area); fitted != frame) {
    client = fitted.marginsRemoved(m);
    client.setSize(client.size().expandedTo(aWindow.minimumSize()).boundedTo(aWindow.maximumSize()));
    // The size taken may be larger than the one asked (a minimum size): the frame placed again as it now is, its
    // top-left corner on the area whatever else stays outside.
    client.moveTopLeft(FitFrameIntoArea(client.marginsAdded(m), area).topLeft() + QPoint(m.left(), m.top()));
  }
  // Size and place at once: the window system is asked once, and reports one geometry back.
  if (client != aWindow.geometry()) aWindow.setGeometry(client);
}

void SizeNativeWindowBeforeMapping(QWidget& aWindow) {
  QWindow* handle = aWindow.windowHandle();
  if (!aWindow.isWindow() || handle == nullptr || handle->isVisible() || handle->size() == aWindow.size()) return;
  handle->resize(aWindow.size());
}

namespace {

// Fits its window as it is shown, before the window system maps it (the window manager then frames it at the size
// and place it keeps: one resized once mapped may have it framed and drawn at its old size first); again after each
// change of size, once the change is over (never inside the resize itself), and once the window manager has framed
// it with a frame larger than the one it was fitted with (a window manager frames a window some time after it
// shows, and may move it then). What asks for a fit while the window manager frames the window waits until it has
// mapped it (QueueFit). A window the user moves stays where it is put; one that the window system puts
// with its title bar above the work area, where no user can take hold of it again, is fitted again. What the
// program asks of the window's size and place goes to the native window whole (NativeWindowToItsGeometry).
class TScreenFitWatcher : public QObject {
 public:
  explicit TScreenFitWatcher(QWidget& aWindow) : QObject(&aWindow), fWindow(&aWindow) {
    setObjectName(QStringLiteral("ScreenFitWatcher"));
    aWindow.installEventFilter(this);
    WatchNativeWindow();
  }

  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    const QEvent::Type type = aEvent->type();
    if (aWatched != fWindow) {
      if (type != QEvent::Expose || !fWindow || BeingFramed()) return false;
      // The window manager has framed and mapped the window: what the program asked meanwhile holds, and what
      // waited for it is done now, on the geometry it was given.
      GeometryAskedWhileFramed();
      if (fFits && (fWaiting || TitleBarPutAboveTheArea())) QueueFit();
      return false;
    }
    if (type == QEvent::WinIdChange) WatchNativeWindow();
    if (type == QEvent::Show && fFits) {
      SizeNativeWindowBeforeMapping(*fWindow);
      Fitted();
      KeepWindowOnScreen(*fWindow);
    }
    if ((type == QEvent::Move || type == QEvent::Resize) && !aEvent->spontaneous()) {
      NativeWindowToItsGeometry();
      if (BeingFramed()) fAsked = fWindow->geometry();
    }
    if (fQueued || !fFits) return false;
    const bool shown = (type == QEvent::Move && aEvent->spontaneous()) || type == QEvent::WindowActivate ||
                       type == QEvent::UpdateRequest;
    const bool framed = (type == QEvent::Move || type == QEvent::WindowActivate || type == QEvent::UpdateRequest) &&
                        ReservedFrameMargins(*fWindow) != fFittedMargins;
    if (type == QEvent::Resize || type == QEvent::Show || framed || (shown && TitleBarPutAboveTheArea())) QueueFit();
    return false;
  }

  void Fitted() { fFittedMargins = ReservedFrameMargins(*fWindow); }

  // Fitted now, or once the window manager has mapped the window when it is framing it: until then the window
  // system reports the window, for a moment, in the corner of a frame not yet placed, and a window fitted from
  // there would be moved away from where it was put.
  void FitNowOrOnceMapped() {
    fFits = true;
    Fitted();
    if (BeingFramed())
      fWaiting = true;
    else
      KeepWindowOnScreen(*fWindow);
  }

 private:
  // Shown to the window system (its native window asked to be mapped) and not yet mapped by the window manager.
  bool BeingFramed() const {
    const QWindow* handle = fWindow->windowHandle();
    return !PlatformHasNoWindowManager() && handle != nullptr && handle->isVisible() && !handle->isExposed();
  }

  void WatchNativeWindow() {
    if (QWindow* handle = fWindow->windowHandle(); handle != nullptr && handle != fNative) {
      fNative = handle;
      handle->installEventFilter(this);
    }
  }

  // Once the change is over (never inside the resize itself); while the window manager frames the window, once it
  // has mapped it.
  void QueueFit() {
    if (fQueued) return;
    if (BeingFramed()) {
      fWaiting = true;
      return;
    }
    fWaiting = false;
    fQueued = true;
    QPointer<QWidget> window = fWindow;
    QTimer::singleShot(0, this, [this, window] {
      fQueued = false;
      if (!window) return;
      if (BeingFramed()) {
        fWaiting = true;
        return;
      }
      fFittedMargins = ReservedFrameMargins(*window);
      KeepWindowOnScreen(*window);
    });
  }

  // The window system left the frame's top above the work area: where it mapped the window, or where it moved it
  // later (not the program). Not while a window manager frames the window: it reports it then for a moment in the
  // corner of a frame it has not yet placed. Once per place: a window system that keeps the window there is not
  // asked again and again.
  bool TitleBarPutAboveTheArea() {
    if (const QWindow* handle = fWindow->windowHandle(); handle == nullptr || !handle->isExposed()) return false;
    const QRect frame = fWindow->geometry().marginsAdded(WindowFrameMargins(*fWindow));
    const QRect area = WindowWorkArea(*fWindow);
    if (area.isEmpty() || frame.top() >= area.top() || frame == fPutBackFrom) return false;
    fPutBackFrom = frame;
    return true;
  }

  // The program moved or resized the window: the native window takes the window's geometry whole. Qt moves (resizes)
  // the native window keeping the size (place) the window system last reported, and while a window manager frames
  // a window it reports it for a moment in the corner of the frame it is building, at the screen's top left corner
  // (before the window learns of it): a window that grows as it fills, just after it is shown, was then moved there,
  // its title bar above the screen.
  void NativeWindowToItsGeometry() {
    QWindow* handle = fWindow->windowHandle();
    if (handle == nullptr || !handle->isVisible() || SizedByTheWindowSystem(*fWindow))
      return;
    if (handle->geometry() != fWindow->geometry()) handle->setGeometry(fWindow->geometry());
  }

  // A window moved or resized by the program while the window manager framed it is asked for that geometry again
  // once it is mapped. The window manager may frame it from the geometry it read as the window was shown, the later
  // request lost (a window that grows as it fills, just after it is shown, mapped at its first size, or where it was
  // made); and what the window system reported meanwhile (its earlier geometry) is what the window now believes.
  void GeometryAskedWhileFramed() {
    const QRect asked = std::exchange(fAsked, QRect());
    if (asked.isNull() || asked == fWindow->geometry() || SizedByTheWindowSystem(*fWindow))
      return;
    fWindow->setGeometry(asked);
  }

  QPointer<QWidget> fWindow;
  QPointer<QWindow> fNative;
  QMargins fFittedMargins;
  QRect fPutBackFrom;
  bool fQueued = false;
  bool fWaiting = false;  // a fit waits for the window manager to map the window
  bool fFits = false;     // kept on the screen (WatchWindowOnScreen), not only followed as it is framed
  QRect fAsked;           // the geometry the program last asked for while the window manager framed the window
};

}  // namespace

namespace {

TScreenFitWatcher& WatcherOf(QWidget& aWindow) {
  auto* watcher = dynamic_cast<TScreenFitWatcher*>(
      aWindow.findChild<QObject*>(QStringLiteral("ScreenFitWatcher"), Qt::FindDirectChildrenOnly));
  return watcher != nullptr ? *watcher : *new TScreenFitWatcher(aWindow);
}

}  // namespace

void FollowWindowWhileFramed(QWidget& aWindow) {
  if (aWindow.isWindow() && !PlatformHasNoWindowManager()) (void)WatcherOf(aWindow);
}

void WatchWindowOnScreen(QWidget& aWindow) { WatcherOf(aWindow).FitNowOrOnceMapped(); }

}  // namespace tarvik::ui
