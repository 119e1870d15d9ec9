#include "ui/framework/input_poll.h"

#include <chrono>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace tarvik::ui {

namespace {

bool InputPollInside(const QWidget* aWindow, const QObject* aTarget) {
  if (aWindow == nullptr || aTarget == nullptr || !aTarget->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(aTarget);
  return w == aWindow || aWindow->isAncestorOf(w);
}

// Takes, while the waiting events are handled, the events of one window that the caller asks about.
class TInputTaker : public QObject {
 public:
  explicit TInputTaker(QWidget* aWindow) : fWindow(aWindow) { qApp->installEventFilter(this); }
  ~TInputTaker() override { qApp->removeEventFilter(this); }
  TInputTaker(const TInputTaker&) = delete;
  TInputTaker& operator=(const TInputTaker&) = delete;

  // What is taken, and when taking stops.
  bool TakeKeys = false, TakeClicks = false, TakeClose = false, WatchMaximize = false, AllKeys = true,
       AllClicks = true;

  int Key = 0;
  QPointer<QWidget> ClickTarget;
  QPoint ClickPos;
  bool Clicked = false, CloseAsked = false, Maximized = false, MenuBarClicked = false;

  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (!InputPollInside(fWindow, aObject)) return false;
    switch (aEvent->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (!TakeKeys || (!AllKeys && Key != 0)) return false;
        if (aEvent->type() == QEvent::KeyPress && Key == 0) Key = static_cast<QKeyEvent*>(aEvent)->key();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(aEvent);
        if (m->button() != Qt::LeftButton) return false;
        if (aEvent->type() == QEvent::MouseButtonPress && qobject_cast<QMenuBar*>(aObject) != nullptr)
          MenuBarClicked = true;
        if (!TakeClicks) return false;
        if (!AllClicks && Clicked) {
          // Only the release of the click taken goes with it; later clicks reach the window.
          if (aEvent->type() != QEvent::MouseButtonRelease || fReleaseTaken) return false;
          fReleaseTaken = true;
          return true;
        }
        if (aEvent->type() == QEvent::MouseButtonPress && !Clicked) {
          Clicked = true;
          ClickTarget = static_cast<QWidget*>(aObject);
          ClickPos = m->position().toPoint();
        }
        return true;
      }
      case QEvent::Close:
        if (!TakeClose || aObject != fWindow) return false;
        CloseAsked = true;
        aEvent->ignore();
        return true;
      case QEvent::WindowStateChange:
        if (WatchMaximize && aObject == fWindow && (fWindow->windowState() & Qt::WindowMaximized) != 0 &&
            (static_cast<QWindowStateChangeEvent*>(aEvent)->oldState() & Qt::WindowMaximized) == 0)
          Maximized = true;
        return false;
      default:
        return false;
    }
  }

  // The events waiting are handled once, the asked ones taken on their way.
  void Drain() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

 private:
  QPointer<QWidget> fWindow;
  bool fReleaseTaken = false;
};

}  // namespace

int WaitForKey() {
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr || qApp == nullptr) return 0;
  TInputTaker taker(window);
  taker.TakeKeys = taker.TakeClicks = true;
  taker.AllKeys = taker.AllClicks = false;
  // Polled without waiting for an event; bounded so that a loop waiting for a user who went away ends.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    taker.Drain();
    if (taker.Key != 0) return taker.Key;
    if (taker.Clicked) return taker.ClickPos.y() * 65536 + taker.ClickPos.x();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

namespace {

// What one handling of the waiting events took for aWindow.
struct TPollResult {
  int Key = 0;
  QPointer<QWidget> ClickTarget;
  bool Clicked = false, CloseAsked = false, Maximized = false, MenuBarClicked = false;
  int Command = 0;
};

// The events waiting are handled once; the keys (all of them, or those up to the first press), the left clicks
// (all, or the first), the close requests and the command aCommandId of aWindow are taken on their way. One
// handling serves every question of a caller: a second one would let the first hand on what it did not take.
TPollResult PollWindow(QWidget* aWindow, bool aKeys, bool aAllKeys, bool aClicks, bool aAllClicks, bool aClose,
                       bool aMaximize, int aCommandId) {
  TPollResult r;
  if (aWindow == nullptr || qApp == nullptr) return r;
  TInputTaker taker(aWindow);
  taker.TakeKeys = aKeys;
  taker.AllKeys = aAllKeys;
  taker.TakeClicks = aClicks;
  taker.AllClicks = aAllClicks;
  taker.TakeClose = aClose;
  taker.WatchMaximize = aMaximize;
  std::vector<QMetaObject::Connection> chosen;
  if (aCommandId != 0)
    for (QAction* action : aWindow->findChildren<QAction*>())
      if (action->data().toInt() == aCommandId)
        chosen.push_back(
            QObject::connect(action, &QAction::triggered, action, [&r, aCommandId] { r.Command = aCommandId; }));
  taker.Drain();
  for (const QMetaObject::Connection& c : chosen) QObject::disconnect(c);
  r.Key = taker.Key;
  r.Clicked = taker.Clicked;
  r.ClickTarget = taker.ClickTarget;
  r.CloseAsked = taker.CloseAsked;
  r.Maximized = taker.Maximized;
  r.MenuBarClicked = taker.MenuBarClicked;
  return r;
}

int NonClientAnswer(const TPollResult& r, bool aClose) {
  if (r.CloseAsked) return aClose ? kHtClose : kScClose;
  if (r.Maximized) return kHtMaxButton;
  if (r.Command != 0) return r.Command;
  if (r.MenuBarClicked) return kHtMenu;
  return 0;
}

}  // namespace

int PeekKeyDown(QWidget* aWindow, bool aAll) {
  return PollWindow(aWindow, true, aAll, false, false, false, false, 0).Key;
}

QWidget* PeekLeftClick(QWidget* aWindow, bool aAll) {
  const TPollResult r = PollWindow(aWindow, false, false, true, aAll, false, false, 0);
  return r.Clicked ? r.ClickTarget.data() : nullptr;
}

int PeekNonClientCommand(QWidget* aWindow, bool aClose, bool aSysMenu, bool aMaximize, int aCommandId) {
  return NonClientAnswer(PollWindow(aWindow, false, false, false, false, aClose || aSysMenu, aMaximize, aCommandId),
                         aClose);
}

bool UserWantsToStop(QWidget* aWindow, QWidget* aControl, int aCommandId, bool aClose, bool aSysMenu,
                     bool aMaximize) {
  if (aWindow == nullptr) return false;
  const bool frame = aClose || aSysMenu || aMaximize || aCommandId != 0;
  const TPollResult r = PollWindow(aWindow, true, true, aControl != nullptr, true, frame && (aClose || aSysMenu),
                                   frame && aMaximize, aCommandId);
  if (frame) {
    const int answer = NonClientAnswer(r, aClose);
    if (answer == kHtClose || answer == kScClose || (aCommandId != 0 && answer == aCommandId)) return true;
  }
  if (r.Key == Qt::Key_Escape) return true;
  if (aControl != nullptr && r.Clicked && r.ClickTarget != nullptr &&
      (r.ClickTarget == aControl || aControl->isAncestorOf(r.ClickTarget))) return true;
  return false;
}

}  // namespace tarvik::ui
