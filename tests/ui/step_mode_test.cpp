// A computation run step by step in a dialog, the user answering each step with keys and clicks; a dialog minimized
// and restored with the program.
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

struct TStepModeTestForm {
  TFormAnc Form{nullptr, QStringLiteral("StepModeTest")};
  QLineEdit* Edit = new QLineEdit;
  QPushButton* Step = new QPushButton(QStringLiteral("Step"));
  QPushButton* Continue = new QPushButton(QStringLiteral("Continue"));
  QPushButton* Cancel = new QPushButton(QStringLiteral("Cancel"));
  int Clicks = 0;

  TStepModeTestForm() {
    auto* l = new QVBoxLayout(&Form);
    for (QWidget* w : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Step), static_cast<QWidget*>(Continue),
                       static_cast<QWidget*>(Cancel)})
      l->addWidget(w);
    QObject::connect(Step, &QPushButton::clicked, [this] { ++Clicks; });
    QObject::connect(Cancel, &QPushButton::clicked, [this] { ++Clicks; });
    Form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
  }
  bool Exec() { return Form.ExecPasAPas(Qt::Key_F9, Step, Continue, Cancel); }
};

// The user's answer, given once the step waits.
void StepModeTestLater(const std::function<void()>& aAnswer) { QTimer::singleShot(20, aAnswer); }

TEST(StepModeTest, EachStepWaitsForTheUser) {
  tarvik_testing::EnsureUiApp();
  TStepModeTestForm f;
  // Out of step mode, with nothing waiting: on at once.
  EXPECT_TRUE(f.Exec());
  EXPECT_FALSE(f.Form.PasAPas());
  EXPECT_EQ(f.Form.focusWidget(), f.Step);

  // The switch key pressed while the run goes: step mode from the next step on.
  QCoreApplication::postEvent(f.Edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier));
  EXPECT_TRUE(f.Exec());
  EXPECT_TRUE(f.Form.PasAPas());
  EXPECT_EQ(f.Form.focusWidget(), f.Continue);

  struct TCase {
    const char* What;
    std::function<void(TStepModeTestForm&)> Answer;
    bool Result;
    bool StepModeAfter;
  };
  const TCase cases[] = {
      {"any other key: one step", [](TStepModeTestForm& g) { QTest::keyClick(g.Edit, Qt::Key_Space); }, true, true},
      {"a click on Step: one step", [](TStepModeTestForm& g) { QTest::mouseClick(g.Step, Qt::LeftButton); }, true,
       true},
      {"Escape: cancelled", [](TStepModeTestForm& g) { QTest::keyClick(g.Edit, Qt::Key_Escape); }, false, true},
      {"a click on Cancel: cancelled", [](TStepModeTestForm& g) { QTest::mouseClick(g.Cancel, Qt::LeftButton); },
       false, true},
      {"the switch key: step mode left", [](TStepModeTestForm& g) { QTest::keyClick(g.Edit, Qt::Key_F9); }, true,
       false},
      {"a click on Continue: step mode left",
       [](TStepModeTestForm& g) { QTest::mouseClick(g.Continue, Qt::LeftButton); }, true, false},
  };
  for (const TCase& k : cases) {
    f.Form.SetPasAPas(true);
    f.Edit->setFocus();
    f.Edit->clear();
    f.Clicks = 0;
    StepModeTestLater([&f, &k] { k.Answer(f); });
    EXPECT_EQ(f.Exec(), k.Result) << k.What;
    EXPECT_EQ(f.Form.PasAPas(), k.StepModeAfter) << k.What;
    // The deciding key or click went no further: no text typed, no button's own action.
    EXPECT_TRUE(f.Edit->text().isEmpty()) << k.What;
    EXPECT_EQ(f.Clicks, 0) << k.What;
  }
  // While a step waits, what does not decide is handled as usual (a text set into the edit), then Escape.
  f.Form.SetPasAPas(true);
  f.Edit->setFocus();
  StepModeTestLater([&f] {
    f.Edit->setText(QStringLiteral("typed"));
    QTest::keyClick(f.Edit, Qt::Key_Escape);
  });
  EXPECT_FALSE(f.Exec());
  EXPECT_EQ(f.Edit->text(), QStringLiteral("typed"));

  // Out of step mode, a waiting Escape cancels the run.
  f.Form.SetPasAPas(false);
  QCoreApplication::postEvent(f.Edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(f.Exec());
  EXPECT_FALSE(f.Form.PasAPas());
}

TEST(StepModeTest, AClosedDialogEndsTheWait) {
  tarvik_testing::EnsureUiApp();
  TStepModeTestForm f;
  f.Form.SetPasAPas(true);
  StepModeTestLater([&f] { f.Form.hide(); });
  EXPECT_FALSE(f.Exec());
  // A dialog not shown cannot be answered: the step does not wait for ever.
  EXPECT_FALSE(f.Exec());
}

// Minimizing a dialog minimizes every window of the program; restoring it brings them back, a maximized window
// maximized again.
TEST(DialogWindowStateTest, AMinimizedDialogTakesTheProgramWithIt) {
  tarvik_testing::EnsureUiApp();
  QWidget main;
  main.show();
  main.setWindowState(Qt::WindowMaximized);
  QWidget other;
  other.show();
  TFormAnc dialog(nullptr, QStringLiteral("MinimizeTest"));
  dialog.show();
  dialog.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(main.isMinimized());
  EXPECT_TRUE(other.isMinimized());
  dialog.setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(main.isMinimized());
  EXPECT_TRUE(main.isMaximized());
  EXPECT_FALSE(other.isMinimized());
  EXPECT_FALSE(other.isMaximized());
  // A window minimized by itself takes nothing with it.
  other.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(main.isMinimized());
  EXPECT_FALSE(dialog.isMinimized());
}

}  // namespace
}  // namespace tarvik::ui
