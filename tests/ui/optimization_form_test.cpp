// The optimisation tool on a copy of the demo tree, as a user runs a scan: the tilt scanned from 20 to 30 degrees
// in two steps, run on the workers; the scan is kept in the variant with its results file, a steeper plane at
// Greensboro (36 deg N) giving more energy into the grid; the scan deleted again, and closing asks about saving.
// The rules of the rows, the duration texts and the results file's name are checked without a window.
#include <filesystem>
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "project/variant/vcalcul.h"
#include "tools/scans/scan_list.h"
#include "ui/project/project_form.h"
#include "ui/project/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/tools/optimization_form.h"
#include "ui/tools/optimization_rules.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Choose;
using tarvik_testing::Press;
using tarvik_testing::Type;

TEST(OptimizationRules, RowsDurationsAndResultsFile) {
  EXPECT_FALSE(CanScanTogether(piTilt, piTilt));
  EXPECT_FALSE(CanScanTogether(piPitch, piGCR));
  EXPECT_FALSE(CanScanTogether(piGCR, piGCR));
  EXPECT_TRUE(CanScanTogether(piTilt, piNone));
  EXPECT_TRUE(CanScanTogether(piNone, piNone));
  const std::vector<tParIdent> all = {piTilt, piAzimuth, piPitch, piGCR, piHeight};
  // Pitch in row 1: rows 2 and 3 offer neither the pitch nor the ground cover ratio; tilt in row 2 leaves rows 1
  // and 3 without it.
  const auto rows = ScanRowChoices(all, {piPitch, piTilt, piNone});
  EXPECT_EQ(rows[0], (std::vector<tParIdent>{piAzimuth, piPitch, piGCR, piHeight}));
  EXPECT_EQ(rows[1], (std::vector<tParIdent>{piTilt, piAzimuth, piHeight}));
  EXPECT_EQ(rows[2], (std::vector<tParIdent>{piAzimuth, piHeight}));
  struct TCase {
    uint64_t Ms;
    std::string Text;
  };
  const TCase durations[] = {{999, "999 " + TUnits::UName(uiMSec)},     {1000, "1 " + TUnits::UName(uiSec)},
                             {3599999, "59 " + TUnits::UName(uiMin)},   {86399999, "23 " + T("Hours")},
                             {863999999, "9 " + T("Days")},             {864000000, "> 10 " + T("Days")}};
  for (const TCase& c : durations) EXPECT_EQ(ScanDurationText(c.Ms), c.Text) << c.Ms;
  EXPECT_EQ(ScanResultsFileName("Proj.VC0", "My scan.b"), "Proj_VC0_My_scan.b_Results_0000.csv");
}

TEST(OptimizationForm, AScanOfTheTiltIsRunKeptAndDeleted) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("optimization_demo"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("optimization_admin")));
  window.ProjectForm()->Tell = [](const QString&) {};
  ASSERT_TRUE(window.OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  TVCalcul* variant = window.Session().Variant();
  ASSERT_NE(variant, nullptr);
  test::TTempFolder folder;
  tarvik_testing::TMessageHook hook;
  TOptimizationToolForm dlg(window.ProjectForm(), *variant, folder.Dir());
  dlg.Threads = 2;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* row1 = dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB"));
  Choose(row1, QStringLiteral("Tilt"));
  // Chosen in row 1, the tilt is no longer offered in row 2.
  EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("Par2ComboB"))->findText(QStringLiteral("Tilt")), -1);
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1MinEdit")), QStringLiteral("20"));
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1MaxEdit")), QStringLiteral("30"));
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1StepEdit")), QStringLiteral("2"));
  EXPECT_EQ(dlg.EditedSet().GetTotNSteps(), 2u);
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("ScanNameEdit")), QStringLiteral("Tilt scan"));
  Press(dlg, QStringLiteral("RunBitBtn"));
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Text, UiText("Opt_MsgScanFinished"));
  ASSERT_EQ(dlg.Scans().size(), 1u);
  const TOptimizationScan& scan = dlg.Scans()[0];
  ASSERT_EQ(scan.Results.size(), 2u);
  EXPECT_NEAR(scan.Results[0].Parameter(piTilt), 20, 1e-9);
  ASSERT_TRUE(scan.Results[0].HasResult(viE_Grid) && scan.Results[1].HasResult(viE_Grid));
  EXPECT_GT(scan.Results[1].Result(viE_Grid), scan.Results[0].Result(viE_Grid));
  const std::string resultsFile = folder.File(scan.ResultFilename);
  EXPECT_TRUE(std::filesystem::exists(resultsFile));
  EXPECT_EQ(ReadScanList(variant->OptimizationScans).size(), 1u);
  EXPECT_EQ(dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);
  // A second scan of the same name is refused.
  dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
  Press(dlg, QStringLiteral("RunBitBtn"));
  EXPECT_EQ(hook.Messages().back().Text, UiText("Opt_MsgNameAlreadyExists"));
  dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
  Press(dlg, QStringLiteral("DeleteScanBitBtn"));
  EXPECT_TRUE(dlg.Scans().empty());
  EXPECT_TRUE(variant->OptimizationScans.IsEmpty());
  // The results file is the user's: it stays.
  EXPECT_TRUE(std::filesystem::exists(resultsFile));
  // Closing after a change offers to save the variant; Cancel keeps the dialog open, No closes it unsaved.
  int saved = 0;
  dlg.SaveVariant = [&saved] { ++saved; };
  hook.CancelNext();
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(hook.Messages().back().Kind, tUiMessageKind::AskOrCancel);
  hook.AnswerNext(true);
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(saved, 1);
}

}  // namespace
}  // namespace tarvik::ui
