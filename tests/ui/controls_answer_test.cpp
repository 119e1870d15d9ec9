// Every visible, enabled control of every window answers the user. Each window that `tarvik --screenshot` draws is
// opened as the screenshot opens it, and looked at on each of its pages (the tabs of its page controls), the 3D
// editor besides with each of its tool panels open; in it every button, action and menu entry the user can reach
// (the menu bar, the tool bars, the menus of the buttons, the context menus of its lists, trees and views, the actions
// of a shortcut) must have something behind it:
// - a signal of its own connected, beyond what Qt itself connects (a menu to its entries, a tool button to its
//   action, a button box to its buttons...: measured on fresh objects placed as the control is);
// - a binding of the dialog framework (its transfer controller watches the control; a check box read back on OK);
// - its group, menu or tool button connected (a menu whose handler takes the entry chosen), or for a radio button
//   the toggle of the button it unchecks;
// - a sub-menu with entries.
// A control that answers none of these does nothing when pressed: the fault of a button whose handler was never
// connected. The controls known to do nothing, or read only later (a check box the window reads on OK), are listed
// in the table below, each with its reason; every other one
// fails the test, all of them in one message, and a line of the table that no longer meets an inert control fails
// it too (the control was mended: remove its line). TARVIK_CONTROLS_WRITE=<file> writes every control met, answered
// or not, to that file (window, control, kind, answered, text).
//
// It runs apart (CTest "ui_controls"): it draws every window once more, with the OpenGL views among them.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "ui/framework/screenshot_table.h"
#include "ui/framework/transfer_controller.h"
#include "ui/project/project_form.h"
#include "ui/shading/dialogs/editor_tool_windows.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_ml_form.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/objects/object_dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshots.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// ---- The controls known to do nothing ----
//
// Window (its object name) and control (its object name; an unnamed one by its class and text, "QPushButton
// \"Export\"", an unnamed entry by its menu's path, "File > Export"), and why it does nothing.
struct TInertControl {
  const char* Window;
  const char* Control;
  const char* Reason;
};
const std::vector<TInertControl>& KnownInertControls() {
  static const std::vector<TInertControl> list = {
      // Read later: a choice the window reads when the user confirms.
      {"ParamEditForm", "SaveCheckB", "read on OK by TParamEditForm::OnAccepted"},
      {"SaveComponentForm", "QCheckBox \"File compatible with old versions\"",
       "read on OK by TSaveComponentForm::WriteAll"},
      {"TVariantManageForm", "ReindexCheckB", "read on OK by TVariantManageForm::CanClose"},
      // The search edit's own clear button, wired inside the edit: it empties the search (already empty here).
      {"ShdObjectSelectionForm", "ClearSearchAction", "the edit's own clear button (QLineEdit::setClearButtonEnabled)"},
      {"GlobalShadingScene", "SunPosByTimeRadioB", "read by Apply (TPerspectiveForm::ApplySunPosition)"},
      {"GlobalShadingScene", "SunPosByAnglesRadioB", "read by Apply (TPerspectiveForm::ApplySunPosition)"},
      // Offered with the table names; what it does to the scene's names is still open, and no operation reads it.
      {"ModuleLayoutForm", "NamesTransferTo3DCheckB", "shown with the names; no operation reads it yet"},
      // Answered, but the count cannot tell: the table window's handler is replaced by disconnecting every receiver
      // of the entry's triggered signal, the menu's own wiring with it, so that it has a fresh entry's count.
      {"MeteoTabForm", "CopyClipBoardMenu", "answered by TMeteoTabForm's own handler, which replaces every connection"},
      {"MeteoTabForm", "CopyFileMenu", "answered by TMeteoTabForm's own handler, which replaces every connection"},
  };
  return list;
}

// ---- What Qt itself connects ----

// QObject::receivers is protected: reached through a pointer to member formed in a class derived from QObject.
class TReceivers : public QObject {
 public:
  static int Count(const QObject& aObject, const char* aSignal) {
    int (QObject::*receivers)(const char*) const = &TReceivers::receivers;
    return (aObject.*receivers)(aSignal);
  }
};

// The signals that answer a press, per kind of control.
const std::vector<const char*>& ButtonSignals() {
  static const std::vector<const char*> s = {SIGNAL(clicked(bool)), SIGNAL(pressed()), SIGNAL(released()),
                                             SIGNAL(toggled(bool))};
  return s;
}
const char* const kCheckBoxSignal = SIGNAL(stateChanged(int));
const char* const kToolButtonSignal = SIGNAL(triggered(QAction*));
const std::vector<const char*>& ActionSignals() {
  static const std::vector<const char*> s = {SIGNAL(triggered(bool)), SIGNAL(toggled(bool))};
  return s;
}
// The signals of a place that answer the controls it holds.
const std::vector<const char*>& ButtonGroupSignals() {
  static const std::vector<const char*> s = {
      SIGNAL(buttonClicked(QAbstractButton*)), SIGNAL(buttonPressed(QAbstractButton*)),
      SIGNAL(buttonReleased(QAbstractButton*)), SIGNAL(buttonToggled(QAbstractButton*, bool)),
      SIGNAL(idClicked(int)), SIGNAL(idPressed(int)), SIGNAL(idReleased(int)), SIGNAL(idToggled(int, bool))};
  return s;
}
const std::vector<const char*>& ButtonBoxSignals() {
  static const std::vector<const char*> s = {SIGNAL(clicked(QAbstractButton*)), SIGNAL(accepted()),
                                             SIGNAL(rejected()), SIGNAL(helpRequested())};
  return s;
}
const char* const kMenuSignal = SIGNAL(triggered(QAction*));
const char* const kToolBarSignal = SIGNAL(actionTriggered(QAction*));

// The receivers of each signal of aSignals.
std::vector<int> CountAll(const QObject& aObject, const std::vector<const char*>& aSignals) {
  std::vector<int> n;
  for (const char* s : aSignals) n.push_back(TReceivers::Count(aObject, s));
  return n;
}
bool AnyAbove(const std::vector<int>& aCounts, const std::vector<int>& aBase) {
  for (size_t i = 0; i < aCounts.size(); ++i)
    if (aCounts[i] > aBase[i]) return true;
  return false;
}

// A button's signals, its class's extra signal last (none: -1).
std::vector<int> ButtonCounts(const QAbstractButton& aButton) {
  std::vector<int> n = CountAll(aButton, ButtonSignals());
  if (qobject_cast<const QCheckBox*>(&aButton) != nullptr) n.push_back(TReceivers::Count(aButton, kCheckBoxSignal));
  else if (qobject_cast<const QToolButton*>(&aButton) != nullptr) n.push_back(TReceivers::Count(aButton, kToolButtonSignal));
  else n.push_back(-1);
  return n;
}

// What Qt connects to a button of aButton's class placed as it is (in a button box, with a menu), measured on a
// fresh button so placed; kept per placement.
const std::vector<int>& ButtonBaseline(const QAbstractButton& aButton) {
  static std::map<std::string, std::vector<int>> cache;
  const bool tool = qobject_cast<const QToolButton*>(&aButton) != nullptr;
  const bool check = qobject_cast<const QCheckBox*>(&aButton) != nullptr;
  const bool radio = qobject_cast<const QRadioButton*>(&aButton) != nullptr;
  const auto* push = qobject_cast<const QPushButton*>(&aButton);
  const auto* tb = qobject_cast<const QToolButton*>(&aButton);
  const bool inBox = qobject_cast<const QDialogButtonBox*>(aButton.parentWidget()) != nullptr ||
                     (aButton.parentWidget() != nullptr &&
                      qobject_cast<const QDialogButtonBox*>(aButton.parentWidget()->parentWidget()) != nullptr);
  const bool menu = (push != nullptr && push->menu() != nullptr) || (tb != nullptr && tb->menu() != nullptr);
  const std::string key = std::string(tool ? "tool" : check ? "check" : radio ? "radio" : "push") + (inBox ? "|box" : "") +
                          (menu ? "|menu" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QDialogButtonBox box;
  QMenu popup;
  QAbstractButton* twin = tool ? static_cast<QAbstractButton*>(new QToolButton)
                          : check ? static_cast<QAbstractButton*>(new QCheckBox)
                          : radio ? static_cast<QAbstractButton*>(new QRadioButton)
                                  : static_cast<QAbstractButton*>(new QPushButton);
  std::unique_ptr<QAbstractButton> owned(twin);
  if (inBox) {
    box.addButton(twin, QDialogButtonBox::ActionRole);
    (void)owned.release();  // the box owns it
  }
  if (menu) {
    if (auto* p = qobject_cast<QPushButton*>(twin)) p->setMenu(&popup);
    if (auto* t = qobject_cast<QToolButton*>(twin)) t->setMenu(&popup);
  }
  return cache.emplace(key, ButtonCounts(*twin)).first->second;
}

// The kind of a place an action stands in, as Qt wires it.
std::string PlaceKind(const QObject* aPlace) {
  if (qobject_cast<const QMenu*>(aPlace) != nullptr) return "menu";
  if (qobject_cast<const QMenuBar*>(aPlace) != nullptr) return "menubar";
  if (qobject_cast<const QToolBar*>(aPlace) != nullptr) return "toolbar";
  if (qobject_cast<const QToolButton*>(aPlace) != nullptr) return "toolbutton";
  if (qobject_cast<const QLineEdit*>(aPlace) != nullptr) return "lineedit";
  return "widget";
}

// What Qt connects to an action placed as aAction is (its menus, bars, tool buttons, group), measured on a fresh
// action so placed; kept per placement. A tool bar and a line edit make a tool button of their own for it.
const std::vector<int>& ActionBaseline(const QAction& aAction) {
  static std::map<std::string, std::vector<int>> cache;
  std::multiset<std::string> kinds;
  for (const QObject* o : aAction.associatedObjects()) kinds.insert(PlaceKind(o));
  std::string key = aAction.actionGroup() != nullptr ? "group" : "";
  for (const std::string& k : kinds) key += "|" + k;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::vector<std::unique_ptr<QObject>> places;
  QAction twin;
  QActionGroup group(nullptr);
  if (aAction.actionGroup() != nullptr) group.addAction(&twin);
  const size_t made = kinds.count("toolbar") + kinds.count("lineedit");
  size_t toolButtons = kinds.count("toolbutton") > made ? kinds.count("toolbutton") - made : 0;
  for (const std::string& k : kinds) {
    if (k == "menu") {
      auto* m = new QMenu;
      m->addAction(&twin);
      places.emplace_back(m);
    } else if (k == "menubar") {
      auto* b = new QMenuBar;
      b->addAction(&twin);
      places.emplace_back(b);
    } else if (k == "toolbar") {
      auto* b = new QToolBar;
      b->addAction(&twin);
      places.emplace_back(b);
    } else if (k == "lineedit") {
      auto* e = new QLineEdit;
      e->addAction(&twin, QLineEdit::TrailingPosition);
      places.emplace_back(e);
    } else if (k == "toolbutton" && toolButtons > 0) {
      --toolButtons;
      auto* b = new QToolButton;
      b->setDefaultAction(&twin);
      places.emplace_back(b);
    } else if (k == "widget") {
      auto* w = new QWidget;
      w->addAction(&twin);
      places.emplace_back(w);
    }
  }
  std::vector<int> base = CountAll(twin, ActionSignals());
  // The places go first (they disconnect from the twin as they go), then the group and the twin.
  places.clear();
  return cache.emplace(key, base).first->second;
}

// What Qt connects to a tool button's triggered(QAction*) for a button made as aButton (by a tool bar for its
// action, or on its own).
int ToolButtonTriggeredBaseline(const QToolButton& aButton) {
  static std::map<bool, int> cache;
  const bool ofBar = qobject_cast<const QToolBar*>(aButton.parentWidget()) != nullptr && aButton.defaultAction() != nullptr;
  auto it = cache.find(ofBar);
  if (it != cache.end()) return it->second;
  int n = 0;
  if (ofBar) {
    QToolBar bar;
    QAction a;
    bar.addAction(&a);
    if (auto* b = qobject_cast<QToolButton*>(bar.widgetForAction(&a))) n = TReceivers::Count(*b, kToolButtonSignal);
  } else {
    QToolButton b;
    n = TReceivers::Count(b, kToolButtonSignal);
  }
  return cache.emplace(ofBar, n).first->second;
}

// ---- Looking at a window ----

QString Plain(QString aText) { return aText.remove(QLatin1Char('&')).simplified(); }

// Qt's own inner controls (a line edit's clear button, a tab bar's arrows, a calendar's buttons, named "qt_..." or
// "_q_..."), and what they hold; not the inner panels of a scroll area or a page control, which hold the window's
// own controls.
bool QtInternal(const QObject* aObject) {
  for (const QObject* o = aObject; o != nullptr; o = o->parent()) {
    const QString& name = o->objectName();
    if (name == QLatin1String("qt_scrollarea_viewport") || name == QLatin1String("qt_tabwidget_stackedwidget")) continue;
    if (name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("_q_"))) return true;
  }
  return false;
}

// Whether aWidget is an object of the program's own class (which may answer events in its own overrides).
bool ProgramClass(const QObject& aObject) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(aObject).name(), nullptr, nullptr, &status);
  const bool ours = status == 0 && name != nullptr && std::string(name).rfind("tarvik::", 0) == 0;
  std::free(name);
  return ours;
}

QString WindowName(const QWidget& aWindow) {
  return aWindow.objectName().isEmpty() ? QLatin1String(aWindow.metaObject()->className()) : aWindow.objectName();
}

// One control met: where, what the user sees, whether it answers.
struct TControlSeen {
  QString Window, Control, Kind, Text;
  bool Answered = false;
};

// The buttons that exclude one another with aButton: those of its exclusive group, or the auto-exclusive check
// buttons of its parent.
std::vector<const QAbstractButton*> ExclusiveSet(const QAbstractButton& aButton) {
  std::vector<const QAbstractButton*> set;
  if (const QButtonGroup* g = aButton.group()) {
    if (g->exclusive())
      for (const QAbstractButton* b : g->buttons()) set.push_back(b);
  } else if (aButton.parentWidget() != nullptr) {
    for (const QAbstractButton* b : aButton.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
      if (b->group() == nullptr && b->isCheckable() && b->autoExclusive()) set.push_back(b);
  }
  return set;
}

// The places that answer an entry chosen in them: menus, menu bars, tool bars and tool buttons it was reached
// through.
using TChain = std::vector<const QObject*>;

bool ChainAnswers(const TChain& aChain) {
  for (const QObject* o : aChain) {
    if (qobject_cast<const QMenu*>(o) != nullptr || qobject_cast<const QMenuBar*>(o) != nullptr) {
      if (TReceivers::Count(*o, kMenuSignal) > 0) return true;
    } else if (qobject_cast<const QToolBar*>(o) != nullptr) {
      if (TReceivers::Count(*o, kToolBarSignal) > 0) return true;
    } else if (const auto* b = qobject_cast<const QToolButton*>(o)) {
      if (TReceivers::Count(*b, kToolButtonSignal) > ToolButtonTriggeredBaseline(*b)) return true;
    }
  }
  return false;
}

// Every control of one window the user can reach, looked at once each.
class TControlsVisit {
 public:
  // While the window is looked at, a menu that pops up is read as a context menu of the control right-clicked, and
  // a box or dialog that opens (a page left with a wrong entry) is answered No or closed.
  TControlsVisit(QWidget& aWindow, std::vector<TControlSeen>& bSeen)
      : fWindow(aWindow), fSeen(bSeen), fCatcher(aWindow, [this](QMenu& aMenu) {
          fDone.erase(&aMenu);
          (void)Menu(aMenu, {&aMenu}, fPopupPath);
        }) {
    fMessages.Default = false;
  }

  // The controls shown now: buttons, the menu bar, the actions of a context menu or of a shortcut.
  void LookNow() {
    for (QAbstractButton* b : fWindow.findChildren<QAbstractButton*>()) {
      if (QtInternal(b) || !b->isVisibleTo(&fWindow) || !b->isEnabled()) continue;
      auto* tool = qobject_cast<QToolButton*>(b);
      if (tool != nullptr && tool->defaultAction() != nullptr) {
        TChain chain = {tool};
        if (auto* bar = qobject_cast<QToolBar*>(tool->parentWidget())) chain.push_back(bar);
        Action(*tool->defaultAction(), chain, {});
      } else {
        Button(*b);
      }
    }
    for (QMenuBar* bar : fWindow.findChildren<QMenuBar*>())
      if (!QtInternal(bar) && bar->isVisibleTo(&fWindow))
        for (QAction* a : bar->actions()) Action(*a, {bar}, {});
    for (QWidget* w : fWindow.findChildren<QWidget*>()) {
      if (QtInternal(w) || !w->isVisibleTo(&fWindow)) continue;
      if (w->contextMenuPolicy() == Qt::ActionsContextMenu)
        for (QAction* a : w->actions()) Action(*a, {}, QStringLiteral("(context menu)"));
      // The keys of an action held by a widget shown.
      for (QAction* a : w->actions())
        if (!a->shortcut().isEmpty() && a->menu() == nullptr) Action(*a, {}, {});
    }
    for (QAction* a : fWindow.actions())
      if (!a->shortcut().isEmpty() && a->menu() == nullptr) Action(*a, {}, {});
  }

  // The window on each page of its page controls, with the context menus of what each page shows.
  void LookOnEveryPage() {
    // The context menus in a pass of their own: a right click chooses an item, which may change what the pages show.
    for (const bool menus : {false, true}) {
      fTabsDone.clear();
      fContextMenus = menus;
      LookOnPages();
    }
  }

  // A button pressed whose handler pops up a menu (the menu of a tool bar's hidden buttons): the menu read as
  // aPath's entries.
  void PressForMenu(QAbstractButton& aButton, const QString& aPath) {
    if (!aButton.isVisible() || !aButton.isEnabled()) return;
    fPopupPath = aPath;
    aButton.click();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    fPopupPath = QStringLiteral("(popup)");
  }

 private:
  // The context menus of the lists, trees and views shown: a right click on the first item (or the middle of a
  // control that is no list), the menu read as it pops up and closed; a window opened instead is closed too.
  void LookAtContextMenus();

  // Each page control met once.
  void LookOnPages() {
    if (fContextMenus) LookAtContextMenus();
    else LookNow();
    for (QTabWidget* tabs : fWindow.findChildren<QTabWidget*>()) {
      if (QtInternal(tabs) || !tabs->isVisibleTo(&fWindow) || !fTabsDone.insert(tabs).second) continue;
      const int current = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        LookOnPages();
      }
      tabs->setCurrentIndex(current);
      QApplication::processEvents();
    }
  }

  void Add(const QString& aControl, const char* aKind, const QString& aText, bool aAnswered) {
    fSeen.push_back({WindowName(fWindow), aControl, QString::fromLatin1(aKind), aText, aAnswered});
  }

  void Button(QAbstractButton& aButton) {
    if (!fDone.insert(&aButton).second) return;
    bool answered = AnyAbove(ButtonCounts(aButton), ButtonBaseline(aButton)) ||
                    aButton.property("TarvikTransferWatched").toBool();
    // A radio button checked unchecks the one checked before: a handler of that one's toggle answers it too.
    if (!answered && aButton.isCheckable() && (aButton.group() != nullptr || aButton.autoExclusive()))
      for (const QAbstractButton* other : ExclusiveSet(aButton))
        if (other != &aButton && AnyAbove(ButtonCounts(*other), ButtonBaseline(*other))) answered = true;
    if (const QButtonGroup* g = aButton.group(); !answered && g != nullptr) {
      static const std::vector<int> fresh = [] {
        QButtonGroup group;
        return CountAll(group, ButtonGroupSignals());
      }();
      answered = AnyAbove(CountAll(*g, ButtonGroupSignals()), fresh);
    }
    for (const QWidget* p = aButton.parentWidget(); !answered && p != nullptr && p != &fWindow; p = p->parentWidget())
      if (const auto* box = qobject_cast<const QDialogButtonBox*>(p)) {
        static const std::vector<int> fresh = [] {
          QDialogButtonBox b;
          return CountAll(b, ButtonBoxSignals());
        }();
        answered = AnyAbove(CountAll(*box, ButtonBoxSignals()), fresh);
      }
    QMenu* menu = nullptr;
    if (auto* p = qobject_cast<QPushButton*>(&aButton)) menu = p->menu();
    if (auto* t = qobject_cast<QToolButton*>(&aButton)) menu = t->menu();
    const QString name = aButton.objectName().isEmpty()
                             ? QStringLiteral("%1 \"%2\"").arg(QLatin1String(aButton.metaObject()->className()),
                                                                Plain(aButton.text()))
                             : aButton.objectName();
    if (menu != nullptr) {
      TChain chain = {menu};
      if (auto* t = qobject_cast<QToolButton*>(&aButton)) chain.push_back(t);
      answered = Menu(*menu, chain, name) || answered;
    }
    Add(name, "button", Plain(aButton.text()), answered);
  }

  // The entries of a menu (filled as it is about to show); whether one of them can be chosen.
  bool Menu(QMenu& aMenu, const TChain& aChain, const QString& aPath) {
    if (!fDone.insert(&aMenu).second) return true;
    (void)QMetaObject::invokeMethod(&aMenu, "aboutToShow", Qt::DirectConnection);
    bool any = false;
    for (QAction* a : aMenu.actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      any = true;
      Action(*a, aChain, aPath);
    }
    return any;
  }

  void Action(QAction& aAction, const TChain& aChain, const QString& aMenuPath) {
    if (aAction.isSeparator() || !aAction.isVisible() || !aAction.isEnabled() || QtInternal(&aAction) ||
        qobject_cast<QWidgetAction*>(&aAction) != nullptr || !fDone.insert(&aAction).second)
      return;
    const QString text = Plain(aAction.text());
    const QString name = !aAction.objectName().isEmpty() ? aAction.objectName()
                         : aMenuPath.isEmpty()            ? text
                                                          : aMenuPath + QStringLiteral(" > ") + text;
    if (QMenu* sub = aAction.menu()) {
      TChain chain = aChain;
      chain.insert(chain.begin(), sub);
      fDone.erase(sub);  // a menu reached again through its own entry is read once, here
      Add(name, "menu", text, Menu(*sub, chain, name));
      return;
    }
    bool answered = AnyAbove(CountAll(aAction, ActionSignals()), ActionBaseline(aAction)) || ChainAnswers(aChain);
    if (const QActionGroup* g = aAction.actionGroup(); !answered && g != nullptr)
      answered = TReceivers::Count(*g, SIGNAL(triggered(QAction*))) > 0;
    // An entry of a menu reached from a tool bar, the menu bar or a context menu: the menus it stands in answer it
    // too when it is chosen.
    for (const QObject* o : aAction.associatedObjects())
      if (!answered && (qobject_cast<const QMenu*>(o) != nullptr || qobject_cast<const QMenuBar*>(o) != nullptr))
        answered = TReceivers::Count(*o, kMenuSignal) > 0;
    Add(name, "action", text, answered);
  }

  QWidget& fWindow;
  std::vector<TControlSeen>& fSeen;
  std::set<const QObject*> fDone;
  std::set<const QTabWidget*> fTabsDone;
  std::set<const QWidget*> fRightClicked;
  bool fContextMenus = false;
  QString fPopupPath = QStringLiteral("(popup)");
  tarvik_testing::TMessageHook fMessages;
  tarvik_testing::TPopupCatcher fCatcher;
};

void TControlsVisit::LookAtContextMenus() {
  std::vector<QPointer<QWidget>> targets;
  for (QWidget* w : fWindow.findChildren<QWidget*>()) {
    if (QtInternal(w) || !w->isVisibleTo(&fWindow) || !w->isEnabled()) continue;
    const bool custom = w->contextMenuPolicy() == Qt::CustomContextMenu &&
                        TReceivers::Count(*w, SIGNAL(customContextMenuRequested(QPoint))) > 0;
    const bool own = w->contextMenuPolicy() == Qt::DefaultContextMenu && ProgramClass(*w);
    if ((custom || own) && fRightClicked.insert(w).second) targets.emplace_back(w);
  }
  for (const QPointer<QWidget>& w : targets) {
    if (w == nullptr || !w->isVisible()) continue;
    // Where the user right-clicks: the middle; in a list or a tree its first item and that item's first child
    // (a tree's nodes of two levels offer menus of their own).
    QWidget* at = w;
    std::vector<QPoint> points = {QPoint(w->width() / 2, w->height() / 2)};
    if (auto* view = qobject_cast<QAbstractItemView*>(w.data())) {
      at = view->viewport();
      points = {QPoint(at->width() / 2, at->height() / 2)};
      const QAbstractItemModel* model = view->model();
      if (model != nullptr && model->rowCount(view->rootIndex()) > 0) {
        points.clear();
        const QModelIndex first = model->index(0, 0, view->rootIndex());
        std::vector<QModelIndex> items = {first};
        if (model->rowCount(first) > 0) {
          if (auto* tree = qobject_cast<QTreeView*>(view)) tree->expand(first);
          items.push_back(model->index(0, 0, first));
        }
        for (const QModelIndex& i : items) {
          view->setCurrentIndex(i);
          const QRect r = view->visualRect(i);
          if (r.isValid()) points.push_back(r.center());
        }
      }
    }
    fPopupPath = QStringLiteral("%1 (context menu)").arg(
        w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName());
    for (const QPoint& point : points) {
      if (w == nullptr || !at->isVisible()) break;
      QContextMenuEvent event(QContextMenuEvent::Mouse, point, at->mapToGlobal(point));
      QApplication::sendEvent(at, &event);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
  }
  fPopupPath = QStringLiteral("(popup)");
}

// The 3D editor's check actions that open a panel of its tools page.
constexpr const char* kEditorPanelActions[] = {"EditGCRAction",         "EditZonesAction",  "EditSunPositionAction",
                                               "ShadingAnimationAction", "RotateSceneAction", "AutoAltitudeAction",
                                               "MoveObjectAction",       "EditGroundImageAction"};

// The editor with each of its tool panels open in turn, all its objects chosen first (the panels of a selection).
void LookAtEditorPanels(TPerspectiveForm& aEditor, TControlsVisit& bVisit) {
  if (auto* more = aEditor.findChild<QAbstractButton*>(QStringLiteral("MoreToolbarsBtn")))
    bVisit.PressForMenu(*more, QStringLiteral("MoreToolbarsBtn"));
  if (QAction* all = aEditor.Action("SelectAllObjectsAction"); all != nullptr && all->isEnabled()) all->trigger();
  QApplication::processEvents();
  bVisit.LookOnEveryPage();
  for (const char* name : kEditorPanelActions) {
    QAction* a = aEditor.Action(name);
    if (a == nullptr || !a->isEnabled() || !a->isVisible() || !a->isCheckable()) continue;
    if (!a->isChecked()) a->trigger();
    QApplication::processEvents();
    for (const QString& panel : {QStringLiteral("GCRCP"), QStringLiteral("FieldZoneCP"), QStringLiteral("SunPositionCP"),
                                 QStringLiteral("ShadingsAnimationCP"), QStringLiteral("RotateSceneCP"),
                                 QStringLiteral("AutoAltitudeCP"), QStringLiteral("MoveRotateCP"),
                                 QStringLiteral("GroundImageCP"), QStringLiteral("ObserverPositionCP"),
                                 QStringLiteral("AzimuthCP")})
      if (TCategoryPanel* p = aEditor.ToolPanel(panel); p != nullptr && p->isVisibleTo(&aEditor) && p->Collapsed())
        tarvik_testing::Press(p->Header());
    QApplication::processEvents();
    bVisit.LookOnEveryPage();
    if (a->isChecked()) a->trigger();
    QApplication::processEvents();
  }
}

}  // namespace

// The rule on small windows of Qt's own controls, each case a control named "Ctl", answered or not.
TEST(ControlsAnswer, AControlAnswersByItsHandlerItsPlaceOrItsBindingNeverByQtsOwnWiring) {
  tarvik_testing::EnsureUiApp();
  static bool flag = false;
  const auto named = [](QObject* aObject) {
    aObject->setObjectName(QStringLiteral("Ctl"));
    return aObject;
  };
  const auto menuBar = [](QWidget& w) {
    auto* bar = new QMenuBar(&w);
    w.layout()->setMenuBar(bar);
    return bar->addMenu(QStringLiteral("File"));
  };
  const auto contextMenu = [named](QWidget& w, bool aHandled) {
    auto* area = new QWidget(&w);
    area->setMinimumSize(50, 50);
    w.layout()->addWidget(area);
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, area, [area, named, aHandled](const QPoint& aAt) {
      QMenu menu;
      QAction* a = menu.addAction(QStringLiteral("Copy"));
      named(a);
      if (aHandled) QObject::connect(a, &QAction::triggered, &menu, [] {});
      menu.exec(area->mapToGlobal(aAt));
    });
  };
  struct TCase {
    const char* What;
    std::function<void(QWidget&)> Build;
    bool Answered;
  };
  const std::vector<TCase> cases = {
      {"a button alone", [&](QWidget& w) { w.layout()->addWidget(static_cast<QWidget*>(named(new QPushButton(&w)))); },
       false},
      {"a button with its handler",
       [&](QWidget& w) {
         auto* b = static_cast<QPushButton*>(named(new QPushButton(&w)));
         w.layout()->addWidget(b);
         QObject::connect(b, &QPushButton::clicked, &w, [] {});
       },
       true},
      {"a button of a button box, the box unconnected",
       [&](QWidget& w) {
         auto* box = new QDialogButtonBox(&w);
         w.layout()->addWidget(box);
         named(box->addButton(QDialogButtonBox::Ok));
       },
       false},
      {"a button of a button box that takes the click",
       [&](QWidget& w) {
         auto* box = new QDialogButtonBox(&w);
         w.layout()->addWidget(box);
         named(box->addButton(QDialogButtonBox::Ok));
         QObject::connect(box, &QDialogButtonBox::accepted, &w, [] {});
       },
       true},
      {"a check box alone", [&](QWidget& w) { w.layout()->addWidget(static_cast<QWidget*>(named(new QCheckBox(&w)))); },
       false},
      {"a check box bound by the dialog framework",
       [&](QWidget& w) {
         auto* box = static_cast<QCheckBox*>(named(new QCheckBox(&w)));
         w.layout()->addWidget(box);
         (new TTransferController(&w))->AddRecBoolean(1, flag, box);
       },
       true},
      {"a radio button whose neighbour's toggle is handled",
       [&](QWidget& w) {
         auto* first = new QRadioButton(&w);
         first->setChecked(true);
         QObject::connect(first, &QRadioButton::toggled, &w, [] {});
         w.layout()->addWidget(first);
         w.layout()->addWidget(static_cast<QWidget*>(named(new QRadioButton(&w))));
       },
       true},
      {"a radio button beside one alone, neither handled",
       [&](QWidget& w) {
         w.layout()->addWidget(new QRadioButton(&w));
         w.layout()->addWidget(static_cast<QWidget*>(named(new QRadioButton(&w))));
       },
       false},
      {"an entry of the menu bar alone", [&](QWidget& w) { named(menuBar(w)->addAction(QStringLiteral("Open"))); },
       false},
      {"an entry of the menu bar with its handler",
       [&](QWidget& w) {
         QObject::connect(named(menuBar(w)->addAction(QStringLiteral("Open"))), SIGNAL(triggered()), &w, SLOT(update()));
       },
       true},
      {"an entry whose menu takes the choice",
       [&](QWidget& w) {
         QMenu* m = menuBar(w);
         named(m->addAction(QStringLiteral("Open")));
         QObject::connect(m, &QMenu::triggered, &w, [] {});
       },
       true},
      {"an entry of a sub-menu whose parent menu takes the choice",
       [&](QWidget& w) {
         QMenu* m = menuBar(w);
         named(m->addMenu(QStringLiteral("Recent"))->addAction(QStringLiteral("One")));
         QObject::connect(m, &QMenu::triggered, &w, [] {});
       },
       true},
      {"a tool bar's action alone",
       [&](QWidget& w) {
         auto* bar = new QToolBar(&w);
         w.layout()->addWidget(bar);
         named(bar->addAction(QStringLiteral("Zoom")));
       },
       false},
      {"a tool bar's action with its handler",
       [&](QWidget& w) {
         auto* bar = new QToolBar(&w);
         w.layout()->addWidget(bar);
         QObject::connect(named(bar->addAction(QStringLiteral("Zoom"))), SIGNAL(triggered()), &w, SLOT(update()));
       },
       true},
      {"a checkable action of a group that takes the choice",
       [&](QWidget& w) {
         auto* bar = new QToolBar(&w);
         w.layout()->addWidget(bar);
         auto* group = new QActionGroup(&w);
         QAction* a = bar->addAction(QStringLiteral("Top"));
         a->setCheckable(true);
         group->addAction(static_cast<QAction*>(named(a)));
         QObject::connect(group, &QActionGroup::triggered, &w, [] {});
       },
       true},
      {"a button that opens a menu of entries",
       [&](QWidget& w) {
         auto* b = static_cast<QPushButton*>(named(new QPushButton(&w)));
         w.layout()->addWidget(b);
         auto* m = new QMenu(b);
         QObject::connect(m->addAction(QStringLiteral("One")), &QAction::triggered, &w, [] {});
         b->setMenu(m);
       },
       true},
      {"an entry of a context menu alone", [&](QWidget& w) { contextMenu(w, false); }, false},
      {"an entry of a context menu with its handler", [&](QWidget& w) { contextMenu(w, true); }, true},
      {"an action of a shortcut alone",
       [&](QWidget& w) {
         auto* a = new QAction(&w);
         a->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
         w.addAction(static_cast<QAction*>(named(a)));
       },
       false},
  };
  for (const TCase& c : cases) {
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    new QVBoxLayout(&window);
    c.Build(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.What;
    std::vector<TControlSeen> seen;
    {
      TControlsVisit visit(window, seen);
      visit.LookOnEveryPage();
    }
    const auto it = std::find_if(seen.begin(), seen.end(), [](const TControlSeen& s) {
      return s.Control == QLatin1String("Ctl");
    });
    ASSERT_NE(it, seen.end()) << c.What << ": not met";
    EXPECT_EQ(it->Answered, c.Answered) << c.What;
  }
}

TEST(UiControls, EveryVisibleEnabledControlOfEveryWindowAnswers) {
  tarvik_testing::EnsureUiApp();
  // The dialogs and windows the 3D editor opens, registered as the program registers them at its start: without
  // them the editor keeps their commands disabled.
  RegisterShadingEditorViews();
  RegisterFieldDialogs();
  RegisterShadingToolDialogs();
  RegisterObjectDialogs();
  RegisterImportReviewDialog();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("controls_demo"));
  const QString demo = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("controls_admin"));
  // No picture is wanted: a file of no picture format is not written.
  const QString picture = tarvik_testing::UiTestFolder(QStringLiteral("controls_pictures")) + QStringLiteral("/w.none");
  std::vector<TControlSeen> seen;
  QStringList unseen;
  for (const TScreenshotEntry& entry : Screenshots()) {
    bool shown = false;
    std::set<QWidget*> windows;
    ScreenshotShownHook() = [&](QWidget& aShown) {
      shown = true;
      QWidget& window = *aShown.window();
      if (!windows.insert(&window).second) return;
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      TControlsVisit visit(window, seen);
      visit.LookOnEveryPage();
      if (auto* editor = dynamic_cast<TPerspectiveForm*>(&window)) LookAtEditorPanels(*editor, visit);
    };
    {
      TMainWindow main(admin);
      main.ProjectForm()->Tell = [](const QString&) {};
      TMainScreenshotEnv env{main, demo, admin};
      (void)entry.Draw(env, picture);
    }
    ScreenshotShownHook() = nullptr;
    if (!shown) unseen << entry.Name;
  }
  EXPECT_TRUE(unseen.isEmpty()) << "never shown through ScreenshotGrab: " << unseen.join(QStringLiteral(", ")).toStdString();

  if (const char* write = std::getenv("TARVIK_CONTROLS_WRITE")) {
    std::ofstream out(write);
    for (const TControlSeen& c : seen)
      out << (c.Window + QLatin1Char('\t') + c.Control + QLatin1Char('\t') + c.Kind + QLatin1Char('\t') +
              (c.Answered ? QStringLiteral("answered") : QStringLiteral("inert")) + QLatin1Char('\t') + c.Text)
                 .toStdString()
          << '\n';
  }
  // One line per control, whichever window of the table showed it; answered in one window is answered.
  std::map<std::pair<QString, QString>, const TControlSeen*> inert;
  std::set<std::pair<QString, QString>> answered;
  for (const TControlSeen& c : seen) {
    const auto key = std::make_pair(c.Window, c.Control);
    if (c.Answered) answered.insert(key);
    else inert.emplace(key, &c);
  }
  std::set<std::pair<QString, QString>> known;
  for (const TInertControl& k : KnownInertControls())
    known.emplace(QString::fromUtf8(k.Window), QString::fromUtf8(k.Control));
  std::string faults, stale;
  for (const auto& [key, c] : inert)
    if (answered.count(key) == 0 && known.count(key) == 0)
      faults += "\n  " + (c->Window + QStringLiteral("\t") + c->Control + QStringLiteral("\t") + c->Kind +
                          QStringLiteral("\t\"") + c->Text + QStringLiteral("\""))
                             .toStdString();
  for (const TInertControl& k : KnownInertControls()) {
    const auto key = std::make_pair(QString::fromUtf8(k.Window), QString::fromUtf8(k.Control));
    if (inert.count(key) == 0 || answered.count(key) > 0)
      stale += "\n  " + std::string(k.Window) + "\t" + k.Control + "\t(" + k.Reason + ")";
  }
  EXPECT_TRUE(faults.empty()) << "controls that do nothing when pressed (window, control, kind, text): connect "
                                 "them, or list them with their reason in KnownInertControls():"
                              << faults;
  EXPECT_TRUE(stale.empty()) << "lines of KnownInertControls() that meet no inert control (mended or gone: remove "
                                "them):"
                             << stale;
}

}  // namespace tarvik::ui


