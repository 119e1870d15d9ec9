// A loop on the main thread sees that the user wants it to stop: the keys, clicks, close requests and commands
// waiting for its window are taken (the window never gets them) and answered. The font the windows are drawn
// with goes to the log.
#include <fstream>
#include <iterator>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/input_poll.h"
#include "ui/framework/system_font_info.h"
#include "ui_test_app.h"
#include "util/core/log.h"

namespace tarvik::ui {
namespace {

void PostKey(QWidget* aTo, Qt::Key aKey, const QString& aText) {
  QCoreApplication::postEvent(aTo, new QKeyEvent(QEvent::KeyPress, aKey, Qt::NoModifier, aText));
  QCoreApplication::postEvent(aTo, new QKeyEvent(QEvent::KeyRelease, aKey, Qt::NoModifier, aText));
}

void PostLeftClick(QWidget* aTo) {
  const QPointF at(3, 3);
  QCoreApplication::postEvent(aTo, new QMouseEvent(QEvent::MouseButtonPress, at, aTo->mapToGlobal(at),
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(aTo, new QMouseEvent(QEvent::MouseButtonRelease, at, aTo->mapToGlobal(at),
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// What the desktop's close button sends: a close request to the window, which asks the widget.
void PostCloseRequest(QWidget& aWindow) { QCoreApplication::postEvent(aWindow.windowHandle(), new QCloseEvent); }

struct TLoopWindow {
  QWidget Window;
  QLineEdit* Edit = new QLineEdit(&Window);
  QPushButton* Stop = new QPushButton(QStringLiteral("Stop"), &Window);
  QPushButton* Other = new QPushButton(QStringLiteral("Other"), &Window);
  QAction* Command = new QAction(QStringLiteral("Stop the scan"), &Window);
  TLoopWindow() {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(Edit);
    layout->addWidget(Stop);
    layout->addWidget(Other);
    Command->setData(42);
    Window.addAction(Command);
    Window.show();
    QCoreApplication::processEvents();
  }
};

TEST(InputPollTest, KeysWaitingForTheWindowAreTakenAndTheFirstPressAnswered) {
  tarvik_testing::EnsureUiApp();
  TLoopWindow w;
  PostKey(w.Edit, Qt::Key_Escape, QString());
  PostKey(w.Edit, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(PeekKeyDown(&w.Window, true), Qt::Key_Escape);
  EXPECT_TRUE(w.Edit->text().isEmpty());  // the "a" taken too
  // Not all: the keys after the first press reach the window.
  PostKey(w.Edit, Qt::Key_B, QStringLiteral("b"));
  PostKey(w.Edit, Qt::Key_C, QStringLiteral("c"));
  EXPECT_EQ(PeekKeyDown(&w.Window, false), Qt::Key_B);
  EXPECT_EQ(w.Edit->text(), QStringLiteral("c"));
  EXPECT_EQ(PeekKeyDown(&w.Window, true), 0);  // nothing waits
  EXPECT_EQ(PeekKeyDown(nullptr, true), 0);
}

TEST(InputPollTest, AClickWaitingForTheWindowIsTakenAndItsControlAnswered) {
  tarvik_testing::EnsureUiApp();
  TLoopWindow w;
  QSignalSpy stopClicked(w.Stop, &QPushButton::clicked), otherClicked(w.Other, &QPushButton::clicked);
  PostLeftClick(w.Stop);
  PostLeftClick(w.Other);
  EXPECT_EQ(PeekLeftClick(&w.Window, false), w.Stop);
  EXPECT_EQ(stopClicked.count(), 0);   // taken
  EXPECT_EQ(otherClicked.count(), 1);  // the later click reached its button
  EXPECT_EQ(PeekLeftClick(&w.Window, true), nullptr);
}

TEST(InputPollTest, CloseRequestsMaximisingAndCommandsOfTheWindow) {
  tarvik_testing::EnsureUiApp();
  TLoopWindow w;
  PostCloseRequest(w.Window);
  EXPECT_EQ(PeekNonClientCommand(&w.Window, true, false, false, 0), kHtClose);
  EXPECT_TRUE(w.Window.isVisible());  // the loop ends first; the window stays
  PostCloseRequest(w.Window);
  EXPECT_EQ(PeekNonClientCommand(&w.Window, false, true, false, 0), kScClose);
  EXPECT_TRUE(w.Window.isVisible());
  QTimer::singleShot(0, w.Command, [&w] { w.Command->trigger(); });
  EXPECT_EQ(PeekNonClientCommand(&w.Window, false, false, false, 42), 42);
  QTimer::singleShot(0, &w.Window, [&w] { w.Window.showMaximized(); });
  EXPECT_EQ(PeekNonClientCommand(&w.Window, false, false, true, 0), kHtMaxButton);
  EXPECT_EQ(PeekNonClientCommand(&w.Window, true, true, true, 42), 0);
}

TEST(InputPollTest, TheUserWantsToStopByEscapeTheStopControlAClosingOrTheCommand) {
  tarvik_testing::EnsureUiApp();
  TLoopWindow w;
  EXPECT_FALSE(UserWantsToStop(&w.Window, w.Stop, 0, true, false, false));
  PostKey(w.Edit, Qt::Key_Escape, QString());
  EXPECT_TRUE(UserWantsToStop(&w.Window, nullptr, 0, false, false, false));
  PostKey(w.Edit, Qt::Key_Return, QString());
  EXPECT_FALSE(UserWantsToStop(&w.Window, nullptr, 0, false, false, false));
  PostLeftClick(w.Other);
  EXPECT_FALSE(UserWantsToStop(&w.Window, w.Stop, 0, false, false, false));
  PostLeftClick(w.Stop);
  EXPECT_TRUE(UserWantsToStop(&w.Window, w.Stop, 0, false, false, false));
  PostCloseRequest(w.Window);
  EXPECT_TRUE(UserWantsToStop(&w.Window, nullptr, 0, true, false, false));
  QTimer::singleShot(0, w.Command, [&w] { w.Command->trigger(); });
  EXPECT_TRUE(UserWantsToStop(&w.Window, nullptr, 42, false, false, false));
}

TEST(InputPollTest, WaitingForAKeyAnswersTheKeyOrTheClicksPlace) {
  tarvik_testing::EnsureUiApp();
  TLoopWindow w;
  w.Window.activateWindow();
  QTRY_VERIFY(QApplication::activeWindow() == &w.Window);
  PostKey(w.Edit, Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(WaitForKey(), Qt::Key_Space);
  EXPECT_TRUE(w.Edit->text().isEmpty());
  PostLeftClick(w.Other);
  EXPECT_EQ(WaitForKey(), 3 * 65536 + 3);
}

TEST(InputPollTest, TheSystemFontAndTheResolutionGoToTheLog) {
  tarvik_testing::EnsureUiApp();
  ASSERT_TRUE(GlobalLogExists());
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });
  QWidget form;
  GetSystemFontInfo(&form);
  std::ifstream file(GlobalLogFileName(), std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const char* label : {"System font height: ", "System font weight: ", "System font facename: ",
                            "System font smoothtype: ", "System font Ypixelsinch: "})
    EXPECT_NE(logged.find(std::string(label)), std::string::npos) << label;
  EXPECT_NE(logged.find("System font Xpixelsinch: " + std::to_string(form.logicalDpiX())), std::string::npos);
}

TEST(InputPollTest, AFontNameIsKeptWhenTheSystemHasThatFont) {
  tarvik_testing::EnsureUiApp();
  EXPECT_EQ(FontOrArial("No Such Font Anywhere"), "Arial");
  EXPECT_EQ(FontOrArial(""), "Arial");
  const QStringList families = QFontDatabase::families();
  if (!families.isEmpty()) {
    EXPECT_EQ(FontOrArial(families.first().toStdString()), families.first().toStdString());
    EXPECT_EQ(FontOrArial(families.first().toUpper().toStdString()), families.first().toUpper().toStdString());
  }
}

}  // namespace
}  // namespace tarvik::ui
