// The project settings dialog, reached from the dashboard over a copy of the demo project: what is typed and chosen
// reaches the project, is saved in its file and read back; Cancel gives every value back; temperatures that do not
// rise keep the dialog open and say so; and the rules it shows (the temperatures' order, what changes a run).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "project/project/project.h"
#include "ui/framework/button_row.h"
#include "ui/project/project_form.h"
#include "ui/project/project_settings_form.h"
#include "ui/project/project_settings_rules.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "presizing_test_support.h"
#include "ui/framework/form_anc.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

// The four temperatures form one chain: DesignTempMin <= TempOperMin <= TempOper <= TempOperMax.
// Equal neighbours are accepted, as the row of four 25s shows. Each faulty row breaks a single
// link (21 over 20, 15 under 20, 45 under 50), so a failure points at the comparison concerned.
TEST(ProjectSettingsRules, TheTemperaturesRiseFromTheLowestToTheHighestOperatingOne) {
  struct Case {
    const char* Name;
    double Min, OperMin, Oper, OperMax;
    bool Sound;
  } const cases[] = {
      {"the defaults", -10, 20, 50, 60, true},
      {"a cold site", -30, 10, 45, 60, true},
      {"all equal", 25, 25, 25, 25, true},
      {"lowest above the lowest operating", 21, 20, 50, 60, false},
      {"usual below the lowest operating", -10, 20, 15, 60, false},
      {"highest below the usual", -10, 20, 50, 45, false},
  };
  for (const Case& k : cases) {
    TProjectSettingsValues v;
    v.DesignTempMin = k.Min;
    v.TempOperMin = k.OperMin;
    v.TempOper = k.Oper;
    v.TempOperMax = k.OperMax;
    // The fault is a text, empty when the values are sound. Only its emptiness is compared, so the
    // wording may change without touching this test.
    EXPECT_EQ(ProjectTemperaturesFault(v).empty(), k.Sound) << k.Name;
  }
}

TEST(ProjectSettingsRules, OnlyTheAlbedoTheTranspositionAndTheACLossesChangeARun) {
  TProjectSettingsValues before;
  // Months are indexed from 1, so December is Albedo[12]. The first case moves that one entry from
  // 0.2 to 0.6, which shows that a single month is enough to change the run.
  before.Albedo.fill(0.2);
  struct Case {
    const char* Name;
    std::function<void(TProjectSettingsValues&)> Change;
    bool ChangesTheRun;
  } const cases[] = {
      {"the albedo of December", [](TProjectSettingsValues& v) { v.Albedo[12] = 0.6; }, true},
      {"the circumsolar part", [](TProjectSettingsValues& v) { v.TranspositionAlgorithm = trCircSolWithDiff; }, true},
      {"the AC losses' reference", [](TProjectSettingsValues& v) { v.ACLossesRef = lrPNom; }, true},
      {"the lowest temperature", [](TProjectSettingsValues& v) { v.DesignTempMin = -25; }, false},
      {"the overload loss limit", [](TProjectSettingsValues& v) { v.LimOverloadLoss = 5; }, false},
  };
  for (const Case& k : cases) {
    // A fresh copy for each case keeps one case's change from leaking into the next.
    TProjectSettingsValues after = before;
    k.Change(after);
    // Checks that the case really altered something. Without it, a row expecting false would also
    // pass if its lambda wrote the value already there, since two equal sets never change a run.
    EXPECT_FALSE(after == before) << k.Name;
    EXPECT_EQ(ProjectSettingsChangeTheRun(before, after), k.ChangesTheRun) << k.Name;
  }
}

class ProjectSettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget is built, which is also why Window is a
    // pointer filled here and not a plain member.
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("project_settings_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("project_settings_admin")));
    // Set before the project is opened, so that a notice raised on the way is dropped instead of
    // waiting for a user.
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    // A fatal failure in SetUp keeps the test body from running, so Project() can dereference the
    // pointer without a check of its own.
    ASSERT_NE(Window->Session().Project(), nullptr);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  // Presses the dashboard's button; aStep acts in the dialog once it shows (and closes it).
  int OpenSettings(std::function<void(TSettingsForm&)> aStep) {
    // Stays -1 unless the dialog emits finished, so a dialog that never opened cannot be mistaken
    // for one left by OK or Cancel.
    int result = -1;
    // The hook has to be in place before the button is pressed: it receives the dialog, schedules
    // aStep for when it is ready and records the code it finishes with. The result is read as soon
    // as Press returns, so aStep must close the dialog itself.
    Window->ProjectForm()->OnSettingsDialog = [&](TSettingsForm& aDlg) {
      tarvik_testing::ReadBackOnlyOnLeaving(aDlg);
      tarvik_testing::WhenShownReady(aDlg, [&aDlg, aStep] { aStep(aDlg); });
      QObject::connect(&aDlg, &QDialog::finished, &aDlg, [&result](int r) { result = r; });
    };
    QPushButton* button = Window->ProjectForm()->ProjectSettingsButton();
    EXPECT_NE(button, nullptr);
    // EXPECT_NE only records the failure, and the ASSERT macros cannot be used in a function
    // returning int, hence the explicit return before the pointer is used.
    if (button == nullptr) return result;
    EXPECT_TRUE(button->isEnabled());
    tarvik_testing::Press(button);
    return result;
  }
  TProjet& Project() { return *Window->Session().Project(); }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(ProjectSettingsFormTest, WhatIsTypedAndChosenIsSavedWithTheProjectAndReadBack) {
  // The project must not already hold the two choices made below, or the later comparisons would
  // pass even if the radio buttons did nothing.
  ASSERT_NE(Project().TranspositionAlgorithm, trCircSolWithDiff);
  ASSERT_NE(Project().ACLossesRef, lrPNom);
  const int result = OpenSettings([](TSettingsForm& d) {
    // The values at opening are the project's.
    EXPECT_EQ(d.Control<QLineEdit>(kPsDesignTempMinId)->text(), QStringLiteral("-10"));
    // January and December are the two ends of the index range. February is left alone and checked
    // afterwards at 0.2, which would reveal an edit written to a neighbouring month.
    tarvik_testing::Type(d.AlbedoEdit(1), QStringLiteral("0.6"));
    tarvik_testing::Type(d.AlbedoEdit(12), QStringLiteral("0.7"));
    tarvik_testing::Type(d.Control<QLineEdit>(kPsDesignTempMinId), QStringLiteral("-25"));
    tarvik_testing::Type(d.Control<QLineEdit>(kPsTempOperMaxId), QStringLiteral("70"));
    tarvik_testing::Type(d.Control<QLineEdit>(kPsLimOverloadLossId), QStringLiteral("5"));
    tarvik_testing::Press(d.CircSolWithDiffRadio());
    tarvik_testing::Press(d.ACLossesAtPNomRadio());
    tarvik_testing::Press(d.ButtonRow()->OkButton());
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_DOUBLE_EQ(Project().Albedo[1], 0.6);
  EXPECT_DOUBLE_EQ(Project().Albedo[2], 0.2);
  EXPECT_DOUBLE_EQ(Project().Albedo[12], 0.7);
  EXPECT_DOUBLE_EQ(Project().DesignTempMin, -25);
  EXPECT_DOUBLE_EQ(Project().TempOperMax, 70);
  EXPECT_DOUBLE_EQ(Project().LimOverloadLoss, 5);
  EXPECT_EQ(Project().TranspositionAlgorithm, trCircSolWithDiff);
  EXPECT_EQ(Project().ACLossesRef, lrPNom);
  // OK changes the project in memory only and marks the session modified; the file follows with
  // Save, which therefore has to come before the reading below.
  EXPECT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->Session().Save().HasNoFatalError());

  // A second project object reads the file, so these checks cannot be satisfied by values still
  // held in the session's own project.
  TProjet read;
  read.LoadMeteoOnRead = false;
  ASSERT_EQ(read.ReadObjet(Window->Session().ProjectPath()), 0);
  EXPECT_DOUBLE_EQ(read.Albedo[1], 0.6);
  EXPECT_DOUBLE_EQ(read.Albedo[12], 0.7);
  EXPECT_DOUBLE_EQ(read.DesignTempMin, -25);
  EXPECT_DOUBLE_EQ(read.TempOperMax, 70);
  EXPECT_DOUBLE_EQ(read.LimOverloadLoss, 5);
  EXPECT_EQ(read.TranspositionAlgorithm, trCircSolWithDiff);
  EXPECT_EQ(read.ACLossesRef, lrPNom);
}

TEST_F(ProjectSettingsFormTest, CancelGivesEveryValueBack) {
  // A snapshot of the settings, compared whole after Cancel, so a value given back wrongly shows
  // up even if this test did not edit it.
  const TProjectSettingsValues atOpen = TProjectSettingsValues::Of(Project());
  const int result = OpenSettings([](TSettingsForm& d) {
    tarvik_testing::Type(d.AlbedoEdit(3), QStringLiteral("0.9"));
    tarvik_testing::Type(d.Control<QLineEdit>(kPsTempOperId), QStringLiteral("40"));
    tarvik_testing::Press(d.CircSolWithDiffRadio());
    tarvik_testing::Press(d.ButtonRow()->CancelButton());
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(TProjectSettingsValues::Of(Project()) == atOpen);
  EXPECT_FALSE(Window->Session().Modified());
}

TEST_F(ProjectSettingsFormTest, TemperaturesThatDoNotRiseKeepTheDialogOpenAndSaySo) {
  bool stayedOpen = false;
  QString told;
  const int result = OpenSettings([&](TSettingsForm& d) {
    tarvik_testing::Type(d.Control<QLineEdit>(kPsDesignTempMinId), QStringLiteral("30"));
    tarvik_testing::Press(d.ButtonRow()->OkButton());
    // Visibility and message are captured inside the step, between OK and Cancel, because the
    // dialog is already closed when OpenSettings returns. The Cancel that follows is what lets it
    // return.
    stayedOpen = d.isVisible();
    told = d.CheckLabel()->text();
    tarvik_testing::Press(d.ButtonRow()->CancelButton());
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(told.isEmpty());
  EXPECT_EQ(result, mrCancel);
  EXPECT_DOUBLE_EQ(Project().DesignTempMin, -10);
}

// The albedo of a project whose variants hold their results changed: the results of every variant are those of the
// former albedo, the current one's and those of the variants the user turns to next, which offer none; a variant
// whose dialogs were only opened and left by Cancel is no changed variant when the user turns to another.
TEST_F(ProjectSettingsFormTest, AChangedAlbedoLeavesNoVariantWithResultsOfTheFormerOne) {
  TProjectSession& s = Window->Session();
  ASSERT_GE(s.VariantFiles().size(), 2u);
  // Variant 1 goes first so that variant 0 is the current one at the end, leaving index 1 as the
  // one to turn to later. Each is saved before the next is selected, so both have stored results
  // and no change is pending.
  for (int i : {1, 0}) {
    ASSERT_TRUE(s.SelectVariant(i).HasNoFatalError());
    ASSERT_TRUE(s.Simulate({}).HasNoFatalError());
    ASSERT_TRUE(s.Save().HasNoFatalError());
  }
  // The session was driven directly, behind the form's back, so the form must be refreshed before
  // its results button is examined.
  Window->ProjectForm()->Refresh();
  QStringList asked;
  // Answers Yes to each question and keeps its text, so the number of entries tells how often the
  // user was asked.
  Window->ProjectForm()->Ask = [&asked](const QString& aText) {
    asked << aText;
    return static_cast<int>(QMessageBox::Yes);
  };
  ASSERT_TRUE(Window->ProjectForm()->ResultsButton()->isEnabled());
  ASSERT_EQ(OpenSettings([](TSettingsForm& d) {
              tarvik_testing::Type(d.AlbedoEdit(6), QStringLiteral("0.6"));
              tarvik_testing::Press(d.ButtonRow()->OkButton());
            }),
            mrOk);
  EXPECT_FALSE(Window->ProjectForm()->ResultsButton()->isEnabled());
  // The other variant, the change saved on the way.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Window->ProjectForm()->VariantCombo(), 1));
  ASSERT_EQ(s.CurrentVariant(), 1);
  // The one question concerns the pending albedo change, and Yes saves it. The count must still be
  // 1 after the return to variant 0.
  EXPECT_EQ(asked.size(), 1);
  // Variant 1 was simulated and saved with the former albedo, so its stored results must not be
  // taken up when it is selected.
  EXPECT_FALSE(s.HasResults());
  EXPECT_FALSE(Window->ProjectForm()->ResultsButton()->isEnabled());
  // Its system looked at and left.
  tarvik_testing::WhenModal<TFormAnc>([](TFormAnc& aDlg) {
    tarvik_testing::Press(aDlg, QStringLiteral("CancelBtn"));
  });
  // The handler that cancels the dialog is registered before this press, since the press does not
  // return while the modal dialog is open.
  tarvik_testing::Press(Window->ProjectForm()->SystemButton());
  EXPECT_FALSE(s.Modified());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Window->ProjectForm()->VariantCombo(), 0));
  // A second entry here would mean that opening and cancelling the system dialog had marked
  // variant 1 as changed. The texts asked are printed on failure.
  EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(s.HasResults());
}

}  // namespace
}  // namespace tarvik::ui
