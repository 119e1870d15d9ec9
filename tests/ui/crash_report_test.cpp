// The crash-report dialog: its texts from the crash handler's settings in the current language, the report shown,
// saved and the user's choice carried out.
#include <cstdlib>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/crash_report_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// The settings exist only once the crash handler made them; from then on every dialog that takes its texts takes
// theirs again, and the crash-report dialog shows them.
TEST(CrashReport, TextsComeFromTheHandlersSettingsOnceTheyExist) {
  tarvik_testing::EnsureUiApp();
  ASSERT_EQ(CrashReportSettings(), nullptr);
  RefreshCrashReportTexts();  // no settings yet: nothing made, nothing fails
  EXPECT_EQ(CrashReportSettings(), nullptr);
  CreateCrashReportSettings();
  TCrashReportSettings* s = CrashReportSettings();
  ASSERT_NE(s, nullptr);
  // The texts as "Texts.csv" words them.
  EXPECT_EQ(s->Title, QStringLiteral("Tarvik - unexpected error"));
  EXPECT_EQ(s->SaveButton, QStringLiteral("Save report"));
  EXPECT_EQ(s->ContinueButton, QStringLiteral("Continue"));
  EXPECT_EQ(s->CloseButton, QStringLiteral("Close the program"));

  s->Title = QStringLiteral("stale");
  AfterCrashHooks().RefreshCrashReportTexts = &RefreshCrashReportTexts;
  {
    TFormAnc dialog(nullptr, QStringLiteral("CrashTextsProbe"));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dialog));
    dialog.reject();
  }
  AfterCrashHooks().RefreshCrashReportTexts = nullptr;
  EXPECT_EQ(s->Title, QStringLiteral("Tarvik - unexpected error"));

  s->RestartButton = QStringLiteral("Start again");
  TCrashReportForm form(nullptr, QStringLiteral("report"));
  EXPECT_EQ(form.windowTitle(), s->Title);
  EXPECT_EQ(form.MessageLabel()->text(), s->Message);
  EXPECT_EQ(form.RestartButton()->text(), QStringLiteral("Start again"));
  EXPECT_FALSE(form.SendButton()->isEnabled());  // there is no service to send to
}

TEST(CrashReport, TheUserReadsSavesAndChooses) {
  tarvik_testing::EnsureUiApp();
  const std::string report = CrashReportText("vector::_M_range_check", "QPushButton", "2026-12-28T12:00:00Z");
  EXPECT_NE(report.find("Error: vector::_M_range_check\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Where: QPushButton\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Time (UTC): 2026-12-28T12:00:00Z\n"), std::string::npos) << report;

  TCrashReportForm form(nullptr, QString::fromStdString(report));
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("crash_report"));
  QString savePath = QDir(folder).filePath(QStringLiteral("report.txt"));
  form.AskSavePath = [&] { return savePath; };
  QStringList told;
  form.Tell = [&](const QString& aText) { told << aText; };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_FALSE(form.Details()->isVisible());
  QTest::mouseClick(form.ShowButton(), Qt::LeftButton);
  EXPECT_TRUE(form.Details()->isVisible());
  EXPECT_EQ(form.Details()->toPlainText().toStdString(), report);

  QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  QFile saved(savePath);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), report);
  EXPECT_TRUE(told.isEmpty());
  savePath = QDir(folder).filePath(QStringLiteral("no_such_folder/report.txt"));
  QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told.front().contains(savePath)) << told.front().toStdString();
  EXPECT_TRUE(form.isVisible());  // a failed save keeps the dialog open

  QTest::mouseClick(form.RestartButton(), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Choice(), TCrashChoice::Restart);
}

// The crash flag is set before the report is shown, and the choice is carried out. The flag is never cleared:
// this runs in a child process, so that the other tests keep a program that met no error.
TEST(CrashReport, HandlingAnErrorSetsTheFlagFirstAndCarriesOutTheChoice) {
  tarvik_testing::EnsureUiApp();
  EXPECT_EXIT(
      {
        int wrong = 0;
        for (TCrashChoice answer : {TCrashChoice::Continue, TCrashChoice::Restart, TCrashChoice::Close}) {
          std::vector<TCrashChoice> carried;
          bool flagBeforeShown = false;
          QString shown;
          const TCrashChoice got = HandleUnexpectedError(
              "bad_alloc", "TMainWindow",
              [&](const QString& aReport) {
                flagBeforeShown = CrashReported();
                shown = aReport;
                return answer;
              },
              [&](TCrashChoice aChoice) { carried.push_back(aChoice); });
          wrong += got != answer || !flagBeforeShown || !shown.contains(QStringLiteral("Error: bad_alloc")) ||
                   carried != std::vector<TCrashChoice>{answer};
        }
        std::_Exit(wrong);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvik::ui
