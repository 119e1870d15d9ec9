// The optimisation tool on a copy of the demo tree, as a user runs a scan: the tilt scanned from 20 to 30 degrees
// in two steps, run on the workers; the scan is kept in the variant with its results file, a steeper plane at
// Greensboro (36 deg N) giving more energy into the grid; the scan deleted again, and closing asks about saving.
// The rules of the rows, the duration texts and the results file's name are checked without a window.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "base/environment/analytics.h"
#include "common/temp_folder.h"
#include "plot/optimizer/opti_viewer_plot.h"
#include "plot/optimizer/parameter_sketch.h"
#include "project/variant/vcalcul.h"
#include "tools/scans/scan_list.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/simulation_form.h"
#include "ui/framework/plot_form.h"
#include "ui/tools/optimization_form.h"
#include "ui/tools/optimization_rename_form.h"
#include "ui/tools/edit_spin_track.h"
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
  // The time left: 3 of 10 steps done in 9 s leaves 7 x 3 s; none done, 10 x the last simulation's 2 s.
  const struct {
    uint64_t Elapsed, Done, Count, Sim, Left;
  } left[] = {{9000, 3, 10, 0, 21000}, {0, 0, 10, 2000, 20000}, {5000, 4, 4, 0, 0}, {1, 1, UINT64_MAX, 0, UINT64_MAX - 1},
              {1000, 1, UINT64_MAX, 0, UINT64_MAX}};
  for (const auto& c : left) EXPECT_EQ(ScanTimeLeftMs(c.Elapsed, c.Done, c.Count, c.Sim), c.Left) << c.Done << "/" << c.Count;
  EXPECT_EQ(ScanResultsFileName("Proj.VC0", "My scan.b"), "Proj_VC0_My_scan.b_Results_0000.csv");
  // A parameter's unit from its definition; none for no parameter.
  EXPECT_EQ(ScanParameterUnitText(piPitch), "[m]");
  EXPECT_EQ(ScanParameterUnitText(piNone), "");
  // A title with a folder's separator or a character no file name holds stays within the results' folder.
  EXPECT_EQ(ScanResultsFileName("Proj.VC0", "../up/a:b*c?"), "Proj_VC0_.._up_a_b_c__Results_0000.csv");
  EXPECT_EQ(ScanResultsFileName("Proj.VC0", "tilt\\\"1\"<2>|\t"), "Proj_VC0_tilt__1__2____Results_0000.csv");
}

// The pinned value typed: the nearest of the scan's values, the first on a tie; shown with at most 6 decimals.
TEST(OptimizationRules, NearestValueAndItsText) {
  const std::vector<double> v{10, 20, 30, 40};
  struct Case {
    double X;
    int Index;
  } const cases[] = {{24, 1}, {25, 1}, {26, 2}, {-5, 0}, {99, 3}, {std::nan(""), 0}, {-9999, 0}};
  for (const Case& c : cases) EXPECT_EQ(NearestIndex(c.X, v), c.Index) << c.X;
  EXPECT_EQ(NearestIndex(3, {}), 0);
  EXPECT_EQ(SpinTrackText(0.1 + 0.2), "0.3");
  EXPECT_EQ(SpinTrackText(30), "30");
  EXPECT_EQ(SpinTrackText(1.25e-7), "0");
  EXPECT_DOUBLE_EQ(SpinTrackRead("abc"), -9999.0);
  EXPECT_DOUBLE_EQ(SpinTrackRead("26"), 26.0);
  // The keys a picked value's edit lets in, its text and caret before each.
  struct KeyCase {
    char Key;
    const char* Text;
    int Caret;
    char Decimal;
    bool Accepted;
  } const keys[] = {{'7', "12", 2, '.', true},   {'.', "12", 2, '.', true},  {'.', "1.2", 3, '.', false},
                    {',', "12", 2, '.', false},  {',', "12", 1, ',', true},  {'.', "1,2", 3, ',', false},
                    {'-', "12", 0, '.', true},   {'-', "12", 1, '.', false}, {'-', "-12", 0, '.', false},
                    {'-', "", 0, '.', true},     {'a', "", 0, '.', false},   {'e', "1", 1, '.', false},
                    {' ', "1", 1, '.', false},   {'+', "", 0, '.', false}};
  for (const KeyCase& k : keys)
    EXPECT_EQ(SpinTrackKeyAccepted(k.Key, k.Text, k.Caret, k.Decimal), k.Accepted)
        << "'" << k.Key << "' into \"" << k.Text << "\" at " << k.Caret;
}

// New values land on the middle index; when the slider already stood there (the previous list had the same count)
// the edit must still show the new list's value, not the old one, and the plot is refreshed once.
TEST(EditSpinTrack, NewValuesShowTheMiddleOneEvenAtTheSamePosition) {
  tarvik_testing::EnsureUiApp();
  QLineEdit edit;
  QToolButton up, down;
  QSlider track;
  TEditSpinTrack s(edit, up, down, track);
  int told = 0;
  s.OnSpinTrack = [&told] { ++told; };
  const std::vector<double> first{10, 20, 30, 40}, second{1, 2, 3.5, 4};
  s.SetValues(&first);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(edit.text(), QStringLiteral("30"));
  EXPECT_EQ(told, 1);
  s.SetValues(&second);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(edit.text(), QString::fromStdString(SpinTrackText(3.5)));
  EXPECT_EQ(told, 2);
  // At the ends the buttons change nothing and tell nothing.
  s.SpinUp();
  s.SpinUp();
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(told, 3);
}

// The demo project opened from a copy of the demo tree, its Variant the one the tool works on.
struct OptimizationForm : ::testing::Test {
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("optimization_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("optimization_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
};

TEST_F(OptimizationForm, AScanOfTheTiltIsRunKeptAndDeleted) {
  test::TTempFolder folder;
  tarvik_testing::TMessageHook hook;
  Variant->SimDuration = 0;  // never simulated on its own: no estimate yet
  TOptimizationToolForm dlg(Window->ProjectForm(), *Variant, folder.Dir());
  dlg.Threads = 2;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.HelpScreen(), 730);
  auto* row1 = dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB"));
  Choose(row1, QStringLiteral("Tilt"));
  // Chosen in row 1, the tilt is no longer offered in row 2.
  EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("Par2ComboB"))->findText(QStringLiteral("Tilt")), -1);
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1MinEdit")), QStringLiteral("20"));
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1MaxEdit")), QStringLiteral("30"));
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1StepEdit")), QStringLiteral("2"));
  EXPECT_EQ(dlg.EditedSet().GetTotNSteps(), 2u);
  // The row's picture shows the tilt; the rows without a parameter have none.
  auto* image1 = dlg.findChild<TPlotView*>(QStringLiteral("Image1"));
  ASSERT_NE(image1, nullptr);
  EXPECT_TRUE(image1->isVisible());
  EXPECT_FALSE(dlg.findChild<TPlotView*>(QStringLiteral("Image2"))->isVisible());
  auto* sketch = dynamic_cast<const TParameterSketch*>(image1->Plot());
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(sketch->Kind(), TSketchKind::skTilt);
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("ScanNameEdit")), QStringLiteral("Tilt scan"));
  // With usage statistics on, the scan's start and end are recorded.
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{}));
  Press(dlg, QStringLiteral("RunBitBtn"));
  const std::string stats = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  EXPECT_NE(stats.find("\"StartOptimization\""), std::string::npos) << stats;
  EXPECT_NE(stats.find("\"EndOptimization\""), std::string::npos) << stats;
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Text, UiText("Opt_MsgScanFinished"));
  // The current values were shown for the run only: the rows without a parameter as "---".
  EXPECT_TRUE(dlg.CurrentPanel()->isHidden());
  EXPECT_EQ(dlg.CurrentParLabel(1)->text(), QStringLiteral("---"));
  EXPECT_EQ(dlg.CurrentParLabel(2)->text(), QStringLiteral("---"));
  // The steps' time stands for the variant's: the next scan has its estimate.
  EXPECT_GT(Variant->SimDuration, 0u);
  EXPECT_NE(dlg.findChild<QLabel*>(QStringLiteral("TimeEstimateLabel"))->text(), UiText("Opt_TimeEstNotAvail"));
  ASSERT_EQ(dlg.Scans().size(), 1u);
  const TOptimizationScan& scan = dlg.Scans()[0];
  ASSERT_EQ(scan.Results.size(), 2u);
  EXPECT_NEAR(scan.Results[0].Parameter(piTilt), 20, 1e-9);
  ASSERT_TRUE(scan.Results[0].HasResult(viE_Grid) && scan.Results[1].HasResult(viE_Grid));
  EXPECT_GT(scan.Results[1].Result(viE_Grid), scan.Results[0].Result(viE_Grid));
  const std::string resultsFile = folder.File(scan.ResultFilename);
  EXPECT_TRUE(std::filesystem::exists(resultsFile));
  EXPECT_EQ(ReadScanList(Variant->OptimizationScans).size(), 1u);
  EXPECT_EQ(dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);
  // A second scan of the same name is refused.
  dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
  Press(dlg, QStringLiteral("RunBitBtn"));
  EXPECT_EQ(hook.Messages().back().Text, UiText("Opt_MsgNameAlreadyExists"));
  dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
  hook.AnswerNext(true);
  Press(dlg, QStringLiteral("DeleteScanBitBtn"));
  EXPECT_TRUE(dlg.Scans().empty());
  EXPECT_TRUE(Variant->OptimizationScans.IsEmpty());
  // The results file is the user's: it stays.
  EXPECT_TRUE(std::filesystem::exists(resultsFile));
  // Closing after a change offers to save the Variant; Cancel keeps the dialog open, No closes it unsaved.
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

// A scan of two parameters just run is shown as its grid: 2 D ticked, both axes, not a curve (it is made the shown
// scan while the definition page is still the one on screen).
TEST_F(OptimizationForm, ATwoParameterScanRunIsShownAsItsGrid) {
  test::TTempFolder folder;
  tarvik_testing::TMessageHook hook;
  TOptimizationToolForm dlg(Window->ProjectForm(), *Variant, folder.Dir());
  dlg.Threads = 2;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const auto edit = [&](const char* aName) { return dlg.findChild<QLineEdit*>(QLatin1String(aName)); };
  Choose(dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB")), QStringLiteral("Tilt"));
  Type(edit("Par1MinEdit"), QStringLiteral("20"));
  Type(edit("Par1MaxEdit"), QStringLiteral("30"));
  Type(edit("Par1StepEdit"), QStringLiteral("2"));
  Choose(dlg.findChild<QComboBox*>(QStringLiteral("Par2ComboB")), QStringLiteral("Azimuth"));
  Type(edit("Par2MinEdit"), QStringLiteral("-10"));
  Type(edit("Par2MaxEdit"), QStringLiteral("10"));
  Type(edit("Par2StepEdit"), QStringLiteral("2"));
  ASSERT_EQ(dlg.EditedSet().GetTotNSteps(), 4u);
  Type(edit("ScanNameEdit"), QStringLiteral("Tilt and azimuth"));
  Press(dlg, QStringLiteral("RunBitBtn"));
  ASSERT_EQ(dlg.Scans().size(), 1u);
  ASSERT_EQ(dlg.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);
  EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("Plot2DRadioButton"))->isChecked());
  EXPECT_TRUE(dlg.findChild<QComboBox*>(QStringLiteral("YAxisComboBox"))->isVisible());
  auto* view = dlg.findChild<TPlotView*>(QStringLiteral("PlotImage"));
  (void)view->Render(view->width(), view->height());
  EXPECT_EQ(dlg.ViewerPlot()->PlotType, TOptiPlotType::pt2D);
  EXPECT_EQ(dlg.ViewerPlot()->LastGrid.Cells.size(), 4u);
}

// The page's advice and the estimate follow the rows chosen and the variant's last simulation time: none chosen is
// the error, a variant never simulated gives no estimate, one of over an hour warns; the estimate is the steps (the
// tilt's 6) times that time, a fast run's (100 ms or less) too.
TEST_F(OptimizationForm, TheMessageLineAndTheEstimateFollowTheRowsAndTheLastSimulation) {
  const struct {
    uint32_t SimMs;
    bool Tilt;
    const char* Message;
    const char* Colour;
    QString Estimate;  // empty: not shown
  } cases[] = {
      {5000, false, "BatchDefAtLeastOneParam", "red", {}},
      {0, true, "BatchDurationEvaluation", "blue", UiText("Opt_TimeEstNotAvail")},
      {40, true, "BatchPressRunForStarting", "blue", UiText("Opt_EstimatedTime") + QStringLiteral(": 240 ms")},
      {100, true, "BatchPressRunForStarting", "blue", UiText("Opt_EstimatedTime") + QStringLiteral(": 600 ms")},
      {101, true, "BatchPressRunForStarting", "blue", UiText("Opt_EstimatedTime") + QStringLiteral(": 606 ms")},
      {3600999, true, "BatchPressRunForStarting", "blue",
       UiText("Opt_EstimatedTime") + QStringLiteral(": 6 ") + QString::fromStdString(T("Hours"))},
      {3601000, true, "BatchDurationGTOneHour", "#FF8000",
       UiText("Opt_EstimatedTime") + QStringLiteral(": 6 ") + QString::fromStdString(T("Hours"))},
  };
  for (const auto& c : cases) {
    Variant->SimDuration = c.SimMs;
    test::TTempFolder folder;
    TOptimizationToolForm dlg(Window->ProjectForm(), *Variant, folder.Dir());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    auto* row1 = dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB"));
    Choose(row1, c.Tilt ? QStringLiteral("Tilt") : UiText("NoParameter", toCapital));
    if (c.Tilt) Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1StepEdit")), QStringLiteral("6"));
    auto* message = dlg.findChild<QLabel*>(QStringLiteral("MessageLabel"));
    EXPECT_EQ(message->text(), UiText(c.Message)) << c.SimMs;
    EXPECT_TRUE(message->styleSheet().contains(QLatin1String(c.Colour))) << c.SimMs << " " << message->styleSheet().toStdString();
    auto* estimate = dlg.findChild<QLabel*>(QStringLiteral("TimeEstimateLabel"));
    EXPECT_EQ(estimate->isVisible(), !c.Estimate.isEmpty()) << c.SimMs;
    if (!c.Estimate.isEmpty()) {
      EXPECT_EQ(estimate->text(), c.Estimate) << c.SimMs;
    }
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("RunBitBtn"))->isEnabled(), c.Tilt) << c.SimMs;
  }
}

// The viewer's parameter table heads its unit column, and the plot's options box says what it holds.
TEST_F(OptimizationForm, TheViewersUnitColumnAndOptionsBoxAreTitled) {
  test::TTempFolder folder;
  TOptimizationToolForm dlg(Window->ProjectForm(), *Variant, folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* unit = dlg.findChild<QLabel*>(QStringLiteral("UnitDisplayLabel"));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->text(), UiText("Unit"));
  auto* options = dlg.findChild<QGroupBox*>(QStringLiteral("AdditionalSetGroupBox"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->title(), UiText("Options"));
  // The other captions the user reads, each under its own text.
  const auto text = [&dlg](const char* aName) {
    QWidget* w = dlg.findChild<QWidget*>(QLatin1String(aName));
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return QStringLiteral("<no %1>").arg(QLatin1String(aName));
  };
  const std::pair<const char*, QString> captions[] = {
      {"CopyFromScanBitBtn", UiText("Opt_NewScan")},
      {"RenameScanBitBtn", UiText("Opt_RenameScan")},
      {"NonDispParGroupBox", UiText("Opt_OtherPar")},
      {"VariableLabel", UiText("Variable")},
      {"MarkMaxCheckBox", UiText("Maximum")},
      {"XAxisLabel", QString::fromStdString(T("XYZAxis", {"X"}))},
      {"YAxisLabel", QString::fromStdString(T("XYZAxis", {"Y"}))},
      {"CurrentLabel", UiText("Opt_Current")},
      {"ClearBitBtn", UiText("Reset")}};
  for (const auto& [name, caption] : captions) EXPECT_EQ(text(name), caption) << name;
  EXPECT_EQ(text("XAxisLabel"), QStringLiteral("X axis"));
  EXPECT_GE(dlg.minimumHeight(), 700);
  EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("ClearBitBtn"))->isVisible());
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("CurrentPar1Label"))->font().bold());
}

// A scan whose results file cannot be written (its folder lies under a plain file) is kept with its results, and
// the user is told the file is missing rather than only that the scan finished.
TEST_F(OptimizationForm, AResultsFileNotWrittenIsSaid) {
  test::TTempFolder folder;
  const std::string plain = folder.File("plain");
  { std::ofstream(plain) << "x"; }
  tarvik_testing::TMessageHook hook;
  TOptimizationToolForm dlg(Window->ProjectForm(), *Variant, plain + "/scans");
  dlg.Threads = 1;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  Choose(dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB")), QStringLiteral("Tilt"));
  Type(dlg.findChild<QLineEdit*>(QStringLiteral("Par1StepEdit")), QStringLiteral("1"));
  Press(dlg, QStringLiteral("RunBitBtn"));
  ASSERT_EQ(dlg.Scans().size(), 1u);
  EXPECT_EQ(dlg.Scans()[0].Results.size(), 1u);
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().back().Type, mtWarning);
  EXPECT_TRUE(hook.Messages().back().Text.contains(QString::fromStdString(dlg.Scans()[0].ResultFilename)))
      << hook.Messages().back().Text.toStdString();
}

// A scan made by hand: the parameters' ranges, every step's grid injection from aEGrid, its results file written
// into aFolder.
TOptimizationScan HandScan(const std::string& aTitle, const std::vector<std::pair<tParIdent, TParSpec>>& aPars,
                           const std::function<double(const TOptiScanStep&)>& aEGrid, const std::string& aFolder) {
  TOptimizationScan scan(aTitle);
  for (const auto& [p, range] : aPars) scan.ParameterSet.Definition(p) = range;
  EXPECT_TRUE(scan.ParameterSet.GetParameterList(scan.Results).HasNoFatalError());
  for (TOptiScanStep& s : scan.Results) {
    s.SetResult(viE_Grid, aEGrid(s));
    s.SetResult(viGlobInc, 1500);
  }
  scan.HasResults = true;
  EXPECT_TRUE(scan.SaveResults(aFolder).HasNoFatalError());
  return scan;
}

// The demo variant with two scans of its own: three tilts alone, and tilt x azimuth x height.
struct OptimizationViewer : ::testing::Test {
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("optimization_viewer"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("optimization_viewer_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    const double tilt[] = {10, 20, 30};
    std::vector<TOptimizationScan> scans;
    scans.push_back(HandScan("Tilts", {{piTilt, {10, 30, 3, true}}},
                             [&](const TOptiScanStep& s) {
                               const double e[] = {1000, 1200, 1100};
                               for (int k = 0; k < 3; ++k)
                                 if (std::fabs(s.Parameter(piTilt) - tilt[k]) < 1e-6) return e[k];
                               return 0.0;
                             },
                             Folder.Dir()));
    // At a height of 1 m the best is the steepest tilt facing west, at 2 m the flattest facing east.
    scans.push_back(HandScan("Three", {{piTilt, {10, 30, 3, true}}, {piAzimuth, {-20, 20, 2, true}},
                                       {piHeight, {1, 2, 2, true}}},
                             [](const TOptiScanStep& s) {
                               const double t = s.Parameter(piTilt), a = s.Parameter(piAzimuth);
                               return s.Parameter(piHeight) < 1.5 ? 10 * t + a : 10 * (40 - t) - a + 5;
                             },
                             Folder.Dir()));
    Variant->OptimizationScans = WriteScanList(scans, 2);
    Dlg = std::make_unique<TOptimizationToolForm>(Window->ProjectForm(), *Variant, Folder.Dir());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  template <class T>
  T* Find(const char* aName) const {
    return Dlg->findChild<T*>(QLatin1String(aName));
  }
  // What the user sees drawn: the plot painted at the view's size.
  const TOptiViewerPlot& Painted() const {
    auto* view = Find<TPlotView>("PlotImage");
    (void)view->Render(view->width(), view->height());
    return *Dlg->ViewerPlot();
  }
  bool Shown(const char* aName) const { return Find<QWidget>(aName)->isVisibleTo(Dlg.get()); }

  test::TTempFolder Folder;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  tarvik_testing::TMessageHook Hook;
  std::unique_ptr<TOptimizationToolForm> Dlg;
};

TEST_F(OptimizationViewer, ACurveOfThreeTiltsThenAGridSlicedByTheUser) {
  // Opened on the first scan whose results read: three tilts, a curve only.
  EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>("SelectScan")->currentText(), QStringLiteral("Tilts"));
  EXPECT_FALSE(Shown("Plot2DRadioButton"));
  EXPECT_FALSE(Shown("YAxisComboBox"));
  EXPECT_FALSE(Shown("NDPar1Panel"));
  EXPECT_EQ(Find<QLabel>("Min1DisplayLabel")->text(), QStringLiteral("10"));
  EXPECT_EQ(Find<QLabel>("Steps1DisplayLabel")->text(), QStringLiteral("3"));
  EXPECT_FALSE(Shown("Par2DisplayLabel"));
  EXPECT_EQ(Find<QComboBox>("VariableComboBox")->currentText(), QStringLiteral("E_Grid"));
  EXPECT_EQ(Find<QLabel>("ParameterSetLabel")->text(), QStringLiteral("Tilts (E_Grid [kWh])"));
  // The unit as the parameter's definition writes it.
  EXPECT_EQ(Find<QLabel>("Unit1DisplayLabel")->text(), QString::fromStdString(ScanParameterUnitText(piTilt)));
  const TOptiCurve& curve = Painted().LastCurve;
  EXPECT_EQ(curve.X, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(curve.V, (std::vector<double>{1000, 1200, 1100}));
  EXPECT_DOUBLE_EQ(curve.Max.X, 20);
  EXPECT_DOUBLE_EQ(curve.Max.Value, 1200);
  // Another variable of the scan.
  Choose(Find<QComboBox>("VariableComboBox"), QStringLiteral("GlobInc"));
  EXPECT_EQ(Painted().LastCurve.V, (std::vector<double>{1500, 1500, 1500}));

  // Three parameters: a grid of tilt by azimuth, the height pinned at the middle of its values (2 m of 1 and 2).
  Choose(Find<QComboBox>("SelectScan"), QStringLiteral("Three"));
  EXPECT_TRUE(Find<QRadioButton>("Plot2DRadioButton")->isChecked());
  EXPECT_EQ(Find<QComboBox>("XAxisComboBox")->currentText(), QStringLiteral("Tilt"));
  EXPECT_EQ(Find<QComboBox>("YAxisComboBox")->currentText(), QStringLiteral("Azimuth"));
  ASSERT_TRUE(Shown("NDPar1Panel"));
  EXPECT_FALSE(Shown("NDPar2Panel"));
  EXPECT_EQ(Find<QLabel>("NDPar1Label")->text(), QStringLiteral("Height"));
  EXPECT_EQ(Find<QLineEdit>("NDPar1Edit")->text(), QStringLiteral("2"));
  TOptiMaximum best = Painted().LastGrid.Max;
  EXPECT_DOUBLE_EQ(best.X, 10);
  EXPECT_DOUBLE_EQ(best.Y, -20);
  EXPECT_DOUBLE_EQ(best.Value, 325);
  EXPECT_EQ(Painted().LastGrid.Cells.size(), 6u);  // 3 x 2: the 1 m steps left out
  // The user types 1.4 m (the letters, the "-" after the first character and the second point are refused) and
  // presses Enter: the nearest value, 1 m, and the other slice with its best elsewhere.
  auto* pinned = Find<QLineEdit>("NDPar1Edit");
  pinned->setFocus();
  tarvik_testing::RetypeEdit(pinned, QStringLiteral("1a-.x.4"));
  EXPECT_EQ(pinned->text(), QStringLiteral("1.4"));
  QTest::keyClick(pinned, Qt::Key_Return);
  EXPECT_EQ(Find<QLineEdit>("NDPar1Edit")->text(), QStringLiteral("1"));
  best = Painted().LastGrid.Max;
  EXPECT_DOUBLE_EQ(best.X, 30);
  EXPECT_DOUBLE_EQ(best.Y, 20);
  EXPECT_DOUBLE_EQ(best.Value, 320);
  // Down at the first value stays there; up goes back to 2 m, as the slider's key does.
  Press(Find<QToolButton>("NDPar1Down"));
  EXPECT_EQ(Find<QSlider>("NDPar1TrackBar")->value(), 0);
  Press(Find<QToolButton>("NDPar1Up"));
  EXPECT_EQ(Find<QLineEdit>("NDPar1Edit")->text(), QStringLiteral("2"));
  QTest::keyClick(Find<QSlider>("NDPar1TrackBar"), Qt::Key_Left);
  QTest::keyClick(Find<QSlider>("NDPar1TrackBar"), Qt::Key_Right);
  best = Painted().LastGrid.Max;
  EXPECT_DOUBLE_EQ(best.X, 10);
  EXPECT_DOUBLE_EQ(best.Value, 325);
  // Colours from all steps (80 to 325), or from the slice only (85 to 325).
  EXPECT_DOUBLE_EQ(Painted().LastGrid.VMin, 80);
  Press(Find<QCheckBox>("FullRangeCheckBox"));
  EXPECT_FALSE(Dlg->ViewerPlot()->FullRangeScale);
  EXPECT_DOUBLE_EQ(Painted().LastGrid.VMin, 85);
  // A curve along the tilt: both other parameters pinned, at their middle values (azimuth 20, height 2 m).
  Press(Find<QRadioButton>("Plot1DRadioButton"));
  EXPECT_FALSE(Shown("YAxisComboBox"));
  EXPECT_TRUE(Shown("NDPar1Panel"));
  EXPECT_TRUE(Shown("NDPar2Panel"));
  EXPECT_EQ(Painted().LastCurve.V, (std::vector<double>{285, 185, 85}));
  Press(Find<QCheckBox>("MarkMaxCheckBox"));
  EXPECT_FALSE(Dlg->ViewerPlot()->MarkMaximum);
}

TEST_F(OptimizationViewer, RenameTakesTheTitleAsTypedDeleteAsksNewScanProposesAName) {
  // Rename, in a window of fixed size: one another scan has and an empty title are taken as typed, then a free one.
  bool renamed = false;
  const auto rename = [&](const QString& aTitle) {
    renamed = false;
    QTimer::singleShot(0, [&, aTitle] {
      QTRY_VERIFY(dynamic_cast<TOptimizationToolRenameForm*>(QApplication::activeModalWidget()) != nullptr);
      auto* r = dynamic_cast<TOptimizationToolRenameForm*>(QApplication::activeModalWidget());
      QTRY_VERIFY(r->FormReady());
      EXPECT_EQ(r->minimumSize(), r->maximumSize());
      Type(r->findChild<QLineEdit*>(QStringLiteral("OptimizationScanNameEdit")), aTitle);
      Press(*r, QStringLiteral("OKBtn"));
      renamed = !r->isVisible();
    });
    Press(*Dlg, QStringLiteral("RenameScanBitBtn"));
  };
  EXPECT_EQ(Dlg->Scans()[0].Title, "Tilts");
  rename(QStringLiteral("three"));
  EXPECT_TRUE(renamed);
  EXPECT_EQ(Dlg->Scans()[0].Title, "three");
  rename(QString());
  EXPECT_TRUE(renamed);
  EXPECT_EQ(Dlg->Scans()[0].Title, "");
  rename(QStringLiteral("Tilt sweep"));
  EXPECT_TRUE(renamed);
  EXPECT_EQ(Dlg->Scans()[0].Title, "Tilt sweep");
  EXPECT_EQ(Find<QComboBox>("SelectScan")->itemText(0), QStringLiteral("Tilt sweep"));
  // Kept in the variant, or it would be lost with the next save.
  EXPECT_EQ(ReadScanList(Variant->OptimizationScans)[0].Title, "Tilt sweep");
  // Typed, then cancelled: the old title back.
  QTimer::singleShot(0, [&] {
    QTRY_VERIFY(dynamic_cast<TOptimizationToolRenameForm*>(QApplication::activeModalWidget()) != nullptr);
    auto* r = dynamic_cast<TOptimizationToolRenameForm*>(QApplication::activeModalWidget());
    QTRY_VERIFY(r->FormReady());
    Type(r->findChild<QLineEdit*>(QStringLiteral("OptimizationScanNameEdit")), QStringLiteral("Other"));
    Press(*r, QStringLiteral("CancelBtn"));
  });
  Press(*Dlg, QStringLiteral("RenameScanBitBtn"));
  EXPECT_EQ(Dlg->Scans()[0].Title, "Tilt sweep");

  // A new scan from the shown one: its parameters, and the next free name.
  Press(*Dlg, QStringLiteral("CopyFromScanBitBtn"));
  EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("ScanNameEdit")->text(), QStringLiteral("Tilt sweep_1"));
  EXPECT_EQ(Find<QComboBox>("Par1ComboB")->currentText(), QStringLiteral("Tilt"));
  EXPECT_EQ(Find<QLineEdit>("Par1MaxEdit")->text(), QStringLiteral("30"));
  EXPECT_EQ(Dlg->EditedSet().GetTotNSteps(), 3u);

  // Delete asks; No keeps the scan. Deleting the last one goes back to the first page with nothing to act on,
  // and the results files stay.
  Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  const std::string file = Folder.File(Dlg->Scans()[0].ResultFilename);
  Hook.AnswerNext(false);
  Press(*Dlg, QStringLiteral("DeleteScanBitBtn"));
  ASSERT_EQ(Dlg->Scans().size(), 2u);
  Hook.AnswerNext(true);
  Press(*Dlg, QStringLiteral("DeleteScanBitBtn"));
  ASSERT_EQ(Dlg->Scans().size(), 1u);
  EXPECT_EQ(Find<QComboBox>("SelectScan")->currentText(), QStringLiteral("Three"));
  EXPECT_NE(Dlg->ViewerPlot(), nullptr);
  Hook.AnswerNext(true);
  Press(*Dlg, QStringLiteral("DeleteScanBitBtn"));
  EXPECT_TRUE(Dlg->Scans().empty());
  EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_EQ(Dlg->ViewerPlot(), nullptr);
  for (const char* b : {"DeleteScanBitBtn", "RenameScanBitBtn", "CopyFromScanBitBtn", "VariableComboBox"})
    EXPECT_FALSE(Find<QWidget>(b)->isEnabled()) << b;
  EXPECT_TRUE(std::filesystem::exists(file));
}


// From the simulation dialog, as the user opens the tool: a scan deleted there is a change of the variant; No to
// "save it?" leaves the project to be saved, Yes saves it.
TEST_F(OptimizationViewer, AScanDeletedFromTheSimulationDialogIsAChangeToSave) {
  Dlg->reject();
  Dlg.reset();
  TProjectSession& session = Window->Session();
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "Yes" : "No");
    session.SetModified(false);
    const size_t scansBefore = ReadScanList(Variant->OptimizationScans).size();
    bool closed = false;
    Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aSim) {
      QTimer::singleShot(0, &aSim, [&] {
        QTRY_VERIFY(aSim.isVisible() && aSim.FormReady());
        QTimer::singleShot(0, &aSim, [&] {
          QTRY_VERIFY(dynamic_cast<TOptimizationToolForm*>(QApplication::activeModalWidget()) != nullptr);
          auto* opt = dynamic_cast<TOptimizationToolForm*>(QApplication::activeModalWidget());
          QTRY_VERIFY(opt->FormReady());
          opt->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
          auto* chosen = opt->findChild<QComboBox*>(QStringLiteral("SelectScan"));
          Choose(chosen, chosen->itemText(0));
          Hook.Clear();
          Hook.AnswerNext(true);  // delete the scan shown
          Press(*opt, QStringLiteral("DeleteScanBitBtn"));
          Hook.AnswerNext(save);  // save it now?
          Press(*opt, QStringLiteral("OKBtn"));
          closed = !opt->isVisible();
          ASSERT_FALSE(Hook.Messages().empty());
          EXPECT_TRUE(Hook.Messages().back().Text.startsWith(UiText("Opt_MsgScansChanged")));
        });
        Press(aSim.OptimizationButton());
        if (aSim.isVisible()) aSim.reject();
      });
    };
    QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
    Window->ProjectForm()->OnSimulationDialog = {};
    EXPECT_TRUE(closed);
    EXPECT_EQ(ReadScanList(Variant->OptimizationScans).size(), scansBefore - 1);
    EXPECT_EQ(session.Modified(), !save);
  }
}

// A scan whose results file is gone: listed, and picking it says which file could not be read.
TEST_F(OptimizationViewer, AScanWithoutItsFileSaysSo) {
  const std::string file = Folder.File(Dlg->Scans()[1].ResultFilename);
  Dlg.reset();
  std::filesystem::remove(file);
  Dlg = std::make_unique<TOptimizationToolForm>(Window->ProjectForm(), *Variant, Folder.Dir());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  Choose(Find<QComboBox>("SelectScan"), QStringLiteral("Three"));
  EXPECT_TRUE(Shown("MessageLabel2"));
  EXPECT_FALSE(Shown("PlotImage"));
  EXPECT_TRUE(Find<QLabel>("MessageLabel2")->text().startsWith(UiText("CantOpenFile")));
}

}  // namespace
}  // namespace tarvik::ui
