// The program minimised and restored as one: the open dialogs follow the home window down and back, each in the
// state it had.
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/shell/window_states.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

TEST(WindowStates, DialogsFollowTheHomeWindowDownAndBackInTheirOwnState) {
  tarvik_testing::EnsureUiApp();
  QMainWindow home;
  home.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  auto* states = new TAppWindowStates(&home);
  (void)states;  // owned by the home window
  TFormAnc normal(&home, QStringLiteral("StatesNormal")), maximized(&home, QStringLiteral("StatesMaximized")),
      hidden(&home, QStringLiteral("StatesHidden"));
  for (TFormAnc* f : {&normal, &maximized}) {
    f->setWindowFlag(Qt::Window);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  }
  maximized.showMaximized();
  ASSERT_TRUE(maximized.isMaximized());

  home.showMinimized();
  EXPECT_TRUE(normal.isMinimized());
  EXPECT_TRUE(maximized.isMinimized());
  EXPECT_FALSE(hidden.isVisible());  // a dialog not shown is left alone

  home.showNormal();
  // (Under the offscreen platform Qt itself brings a minimised window back maximised when it was: the check of
  // the maximised dialog below cannot tell this code's restore from Qt's.)
  EXPECT_FALSE(normal.isMinimized());
  EXPECT_FALSE(normal.isMaximized());
  EXPECT_FALSE(maximized.isMinimized());
  EXPECT_TRUE(maximized.isMaximized());
  EXPECT_FALSE(hidden.isVisible());

  // A dialog the user minimised on its own before stays so; one closed meanwhile is not shown again.
  normal.showMinimized();
  home.showMinimized();
  maximized.hide();
  home.showNormal();
  EXPECT_TRUE(normal.isMinimized());
  EXPECT_FALSE(maximized.isVisible());
}

}  // namespace
}  // namespace tarvik::ui
