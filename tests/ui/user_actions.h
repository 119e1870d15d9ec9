#pragma once
// What a test does to a window, as the user does it (included by ui_test_app.h): types into an edit and leaves it,
// chooses in a combo box with the keys, presses a button with the mouse, and answers the boxes the dialog shows.
// Each helper fails the test (call it under ASSERT_NO_FATAL_FAILURE) when the user could not do it: a hidden or
// disabled control, an item the list has not.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/ui_messages.h"

namespace tarvik_testing {

// The child widget of that object name and class in aWindow; a missing one fails the test (and gives nullptr).
template <class T>
T* Child(QWidget& aWindow, const char* aName) {
  T* c = aWindow.findChild<T*>(QString::fromLatin1(aName));
  EXPECT_NE(c, nullptr) << aName;
  return c;
}

// Selects an edit's whole text and types another in its place (the edit keeps the focus).
inline void RetypeEdit(QLineEdit* aEdit, const QString& aText) {
  aEdit->setFocus();
  QTest::keyClick(aEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(aEdit, Qt::Key_Delete);
  QTest::keyClicks(aEdit, aText);
}

// Types aText over the edit's text, then leaves the edit with Tab, so that its binding reads it back.
inline void Type(QLineEdit* aEdit, const QString& aText) {
  ASSERT_NE(aEdit, nullptr);
  ASSERT_TRUE(aEdit->isVisible()) << aEdit->objectName().toStdString() << " is hidden";
  ASSERT_TRUE(aEdit->isEnabled()) << aEdit->objectName().toStdString() << " is disabled";
  RetypeEdit(aEdit, aText);
  QTest::keyClick(aEdit, Qt::Key_Tab);
}

// Chooses the item at aIndex with the arrow keys, as the user steps through the list: each step is the user's
// choice (the combo box says it is activated), disabled items are stepped over as the keys do.
inline void Choose(QComboBox* aCombo, int aIndex) {
  ASSERT_NE(aCombo, nullptr);
  ASSERT_TRUE(aCombo->isVisible() && aCombo->isEnabled()) << aCombo->objectName().toStdString();
  ASSERT_TRUE(aIndex >= 0 && aIndex < aCombo->count()) << aCombo->objectName().toStdString() << " has no item " << aIndex;
  aCombo->setFocus();
  for (int steps = 0; aCombo->currentIndex() != aIndex && steps <= aCombo->count(); ++steps)
    QTest::keyClick(aCombo, aCombo->currentIndex() < aIndex ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(aCombo->currentIndex(), aIndex) << aCombo->objectName().toStdString() << ": the keys do not reach it";
}
// The item of that text (exactly).
inline void Choose(QComboBox* aCombo, const QString& aText) {
  ASSERT_NE(aCombo, nullptr);
  const int index = aCombo->findText(aText, Qt::MatchExactly);
  ASSERT_GE(index, 0) << aCombo->objectName().toStdString() << " has no item \"" << aText.toStdString() << "\"";
  Choose(aCombo, index);
}

// A mouse click on a button: a push button at its middle, a check box or radio button on its mark (a wide one
// takes no click far from its text).
inline void Press(QAbstractButton* aButton) {
  ASSERT_NE(aButton, nullptr);
  ASSERT_TRUE(aButton->isVisible()) << aButton->objectName().toStdString() << " is hidden";
  ASSERT_TRUE(aButton->isEnabled()) << aButton->objectName().toStdString() << " is disabled";
  if (qobject_cast<QCheckBox*>(aButton) != nullptr || qobject_cast<QRadioButton*>(aButton) != nullptr)
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2));
  else
    QTest::mouseClick(aButton, Qt::LeftButton);
}
// The button of that object name in aWindow.
inline void Press(QWidget& aWindow, const QString& aName) {
  auto* b = aWindow.findChild<QAbstractButton*>(aName);
  ASSERT_NE(b, nullptr) << "no button " << aName.toStdString();
  Press(b);
}

// The entry of that object name chosen in a menu (a row's popup menu, a menu button's): its action triggered, as
// the click on it does. A missing or disabled entry fails the test.
inline void ChooseFromMenu(const QMenu* aMenu, const char* aAction) {
  ASSERT_NE(aMenu, nullptr);
  auto* action = aMenu->findChild<QAction*>(QString::fromLatin1(aAction));
  ASSERT_NE(action, nullptr) << aAction;
  ASSERT_TRUE(action->isVisible() && action->isEnabled()) << aAction;
  action->trigger();
}

// The popup menu a right click at aAt of aView's viewport opens (the click's context menu event), handed to aAct
// while it is on screen: aAct looks at it and may click an entry (ClickMenuEntry); a menu left unchosen is closed.
// A click that opens no menu fails the test.
inline void WithContextMenu(QAbstractScrollArea* aView, QPoint aAt, const std::function<void(QMenu&)>& aAct) {
  ASSERT_NE(aView, nullptr);
  bool opened = false;
  QTimer::singleShot(0, [&opened, &aAct] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    opened = true;
    aAct(*menu);
    if (menu->isVisible()) menu->close();
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, aAt, aView->viewport()->mapToGlobal(aAt));
  QApplication::sendEvent(aView->viewport(), &e);
  QApplication::processEvents();
  ASSERT_TRUE(opened) << "no menu at the right click";
}
// The entry of that object name clicked with the mouse in a menu on screen; a missing, hidden or disabled entry
// fails the test.
inline void ClickMenuEntry(QMenu& aMenu, const char* aAction) {
  QAction* action = nullptr;
  for (QAction* a : aMenu.actions())
    if (a->objectName() == QLatin1String(aAction)) action = a;
  ASSERT_NE(action, nullptr) << aAction << " is not in the menu";
  ASSERT_TRUE(action->isVisible() && action->isEnabled()) << aAction;
  QTest::mouseClick(&aMenu, Qt::LeftButton, {}, aMenu.actionGeometry(action).center());
}
// The object names of a menu's entries in their order, "-" for a separator.
inline QStringList MenuEntries(const QMenu& aMenu) {
  QStringList names;
  for (const QAction* a : aMenu.actions())
    if (a->isVisible()) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  return names;
}

// A mouse click in the middle of a cell of a list, table or tree (scrolled into view first).
inline void ClickCell(QAbstractItemView* aView, const QModelIndex& aIndex) {
  ASSERT_NE(aView, nullptr);
  ASSERT_TRUE(aIndex.isValid());
  ASSERT_TRUE(aView->isVisible() && aView->isEnabled()) << aView->objectName().toStdString();
  aView->scrollTo(aIndex);
  const QRect r = aView->visualRect(aIndex);
  ASSERT_FALSE(r.isEmpty()) << aView->objectName().toStdString() << ": the cell is not shown";
  QTest::mouseClick(aView->viewport(), Qt::LeftButton, {}, r.center());
}
// The check box of a cell toggled from the keyboard: the cell made current, then the space bar.
inline void ToggleCheck(QAbstractItemView* aView, const QModelIndex& aIndex) {
  ASSERT_NE(aView, nullptr);
  ASSERT_TRUE(aView->isVisible() && aView->isEnabled()) << aView->objectName().toStdString();
  aView->setFocus();
  aView->setCurrentIndex(aIndex);
  QTest::keyClick(aView, Qt::Key_Space);
}
// A mouse click on the tab of page aIndex (the dialog may refuse to leave the page it is on).
inline void ClickTab(QTabWidget* aTabs, int aIndex) {
  ASSERT_NE(aTabs, nullptr);
  ASSERT_TRUE(aTabs->isTabVisible(aIndex) && aTabs->isTabEnabled(aIndex)) << "tab " << aIndex;
  QTest::mouseClick(aTabs->tabBar(), Qt::LeftButton, {}, aTabs->tabBar()->tabRect(aIndex).center());
  QApplication::processEvents();
}
// A mouse click on a header section's middle.
inline void ClickHeader(QHeaderView* aHeader, int aSection) {
  ASSERT_NE(aHeader, nullptr);
  ASSERT_FALSE(aHeader->isSectionHidden(aSection));
  const int x = aHeader->sectionViewportPosition(aSection) + aHeader->sectionSize(aSection) / 2;
  QTest::mouseClick(aHeader->viewport(), Qt::LeftButton, {}, QPoint(x, aHeader->height() / 2));
}

// While it lives: a menu that pops up over aWindow (a context menu run by the window's code) is read and closed;
// any other window that opens is closed (a handler that opens a dialog instead).
class TPopupCatcher : public QObject {
 public:
  TPopupCatcher(QWidget& aWindow, std::function<void(QMenu&)> aRead) : fWindow(aWindow), fRead(std::move(aRead)) {
    qApp->installEventFilter(this);
  }
  ~TPopupCatcher() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::Show || !aObject->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(aObject);
    if (!w->isWindow() || w == &fWindow) return false;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      fRead(*menu);
      QMetaObject::invokeMethod(menu, &QWidget::close, Qt::QueuedConnection);
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget& fWindow;
  std::function<void(QMenu&)> fRead;
};

// Answers every Tell, Ask and Confirm of the program's message service (ui/framework/ui_messages.h) while it
// lives, and keeps them: the answers queued by AnswerNext in turn, then Default. The boxes come back when it goes.
class TMessageHook {
 public:
  TMessageHook() {
    using tarvik::ui::tUiAnswer;
    tarvik::ui::UiMessages().Answer = [this](const tarvik::ui::TUiMessage& aMessage) {
      fMessages.push_back(aMessage);
      if (aMessage.Kind == tarvik::ui::tUiMessageKind::Tell || fAnswers.empty()) return Default;
      const tUiAnswer answer = fAnswers.front();
      fAnswers.pop_front();
      return answer == tUiAnswer::Yes;
    };
    tarvik::ui::UiMessages().AnswerOrCancel = [this](const tarvik::ui::TUiMessage& aMessage) {
      fMessages.push_back(aMessage);
      if (fAnswers.empty()) return Default ? tUiAnswer::Yes : tUiAnswer::No;
      const tUiAnswer answer = fAnswers.front();
      fAnswers.pop_front();
      return answer;
    };
  }
  ~TMessageHook() {
    tarvik::ui::UiMessages().Answer = nullptr;
    tarvik::ui::UiMessages().AnswerOrCancel = nullptr;
  }
  TMessageHook(const TMessageHook&) = delete;
  TMessageHook& operator=(const TMessageHook&) = delete;

  // The answer of the next Ask or Confirm not answered yet (true: Yes / OK).
  void AnswerNext(bool aYes) { fAnswers.push_back(aYes ? tarvik::ui::tUiAnswer::Yes : tarvik::ui::tUiAnswer::No); }
  // The next question that may be called off is: Cancel.
  void CancelNext() { fAnswers.push_back(tarvik::ui::tUiAnswer::Cancel); }
  // The answer once the queue is empty.
  bool Default = true;
  const std::vector<tarvik::ui::TUiMessage>& Messages() const { return fMessages; }
  int Count() const { return static_cast<int>(fMessages.size()); }
  // The last message's text (empty when none came).
  QString LastText() const { return fMessages.empty() ? QString() : fMessages.back().Text; }
  // Every text, for a failing check's message.
  std::string Texts() const {
    QStringList t;
    for (const auto& m : fMessages) t << m.Text;
    return t.join(QStringLiteral(" | ")).toStdString();
  }
  void Clear() { fMessages.clear(); }

 private:
  std::vector<tarvik::ui::TUiMessage> fMessages;
  std::deque<tarvik::ui::tUiAnswer> fAnswers;
};

// The boxes the model shows itself (through the program's box routines, not the dialogs' messages), recorded and
// answered by their default button while it lives.
class TRecordedBoxes : public tarvik::ui::TQtUiBridge {
 public:
  TRecordedBoxes() : fPrevious(&tarvik::UiBridge()) { tarvik::SetUiBridge(this); }
  ~TRecordedBoxes() override { tarvik::SetUiBridge(fPrevious); }
  TRecordedBoxes(const TRecordedBoxes&) = delete;
  TRecordedBoxes& operator=(const TRecordedBoxes&) = delete;
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    Texts.push_back(aText);
    Captions.push_back(aCaption);
    return tarvik::DefaultBoxAnswer(aStyle);
  }
  std::vector<std::string> Texts, Captions;

 private:
  tarvik::TUiBridge* fPrevious;
};

}  // namespace tarvik_testing
