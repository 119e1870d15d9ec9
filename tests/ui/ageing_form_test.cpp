// The ageing study as a user works it, on a copy of the demo tree: the years it offers and their invariants, the
// readiness it tells, then the demo variant aged over three years (the yearly energies those of the command
// line's study), the same study asked before it runs again, an aborted run that keeps the results there were,
// Cancel that leaves the variant as it was and OK that keeps the study.
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "tools/ageing/aging_file.h"
#include "ui/framework/button_row.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/project/project_form.h"
#include "ui/project/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/main_window.h"
#include "ui/tools/ageing_form.h"
#include "ui/tools/ageing_rules.h"
#include "util/text/units.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

TEST(AgingRules, YearsOfOperationAndReadiness) {
  const struct {
    int N, Gap;
    std::vector<int> Years;
  } cases[] = {{25, 5, {1, 6, 11, 16, 21, 25}}, {10, 2, {1, 3, 5, 7, 9, 10}}, {10, 5, {1, 6, 10}},
               {3, 1, {1, 2, 3}},  // every year once, the last not again
               {1, 1, {1}},        {0, 1, {}},  {5, 0, {}}};
  for (const auto& c : cases) EXPECT_EQ(AgingSimulatedYears(c.N, c.Gap), c.Years) << c.N << " every " << c.Gap;

  TAgingYears y;  // 25 every 5
  SetAgingGap(y, 7);
  EXPECT_EQ(y.Gap, 7);
  EXPECT_EQ(y.NYears, 25);
  SetAgingNYears(y, 5);  // the gap follows a number of years below it
  EXPECT_EQ(y.Gap, 5);
  SetAgingGap(y, 7);  // a gap above the years raises them
  EXPECT_EQ(y.NYears, 7);
  SetAgingNYears(y, 60);
  EXPECT_EQ(y.NYears, kAgingMaxYears);
  SetAgingGap(y, 20);
  EXPECT_EQ(y.Gap, kAgingMaxGap);

  TAgingTool none;
  const TAgingYears three{3, 1};
  const struct {
    bool Degradation, Series;
    TAgingYears Years;
    const char* Key;
    bool Blocking;
  } ready[] = {{false, true, three, "DegradNotDefined", true},
               {true, false, three, "ChooseASerieForSimul", true},
               {true, true, {1, 1}, "DefineNumberOfYearsSim", true},
               {true, true, three, "ReadyForSimulation", false}};
  for (const auto& r : ready) {
    const TAgingReadiness got = AgingReadiness(r.Degradation, r.Series, r.Years, none, "Site.MET");
    EXPECT_STREQ(got.Key, r.Key);
    EXPECT_EQ(got.Blocking, r.Blocking) << r.Key;
  }
  // Results for these years and this meteo: done; for others: changed, ready again.
  TAgingTool done;
  BuildAgingSeries(done, "Site.MET", three);
  for (TSimulSpec& s : done.fSimulSpecList) s.EUseful = 100;
  EXPECT_STREQ(AgingReadiness(true, true, three, done, "site.met").Key, "SimulationDone");
  const TAgingReadiness changed = AgingReadiness(true, true, {4, 1}, done, "Site.MET");
  EXPECT_TRUE(changed.Changed);
  EXPECT_FALSE(changed.Blocking);
}

// The yearly E_Grid of `tarvik-cli ageing` on the project.
std::vector<double> CliAgeingEGrid(const std::string& aPrj, int aYears) {
  const std::string cmd = "'" TARVIK_CLI_EXE "' ageing '" + aPrj + "' --years " + std::to_string(aYears) + " --gap 1 2>/dev/null";
  std::vector<double> values;
  FILE* out = ::popen(cmd.c_str(), "r");
  if (out == nullptr) return values;
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  ::pclose(out);
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the titles
  while (std::getline(in, line)) {
    const size_t a = line.find(';'), b = line.find(';', a + 1);
    if (a != std::string::npos && b != std::string::npos) values.push_back(std::stod(line.substr(a + 1, b - a - 1)));
  }
  return values;
}

class AgingToolFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("ageing_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("ageing_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
    ASSERT_TRUE(Window->Session().Simulate([](double) { return true; }).HasNoFatalError());
  }
  void Open() {
    Dlg = std::make_unique<TAgingToolForm>(Window.get(), *Variant);
    Dlg->Threads = 2;
    Dlg->RunDegradation = [](QWidget*) { return int(mrOk); };
    Dlg->TransferController().SetChangeInterval(50);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // Three years, every year, the degradation defined.
  void ThreeYears() {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("3")));
    if (!Dlg->RunButton()->isEnabled()) tarvik_testing::Press(Dlg->DegradationButton());
  }

  tarvik_testing::TMessageHook Hook;
  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TAgingToolForm> Dlg;
};

TEST_F(AgingToolFormTest, ThreeYearsAgedAsTheCommandLineAgesThem) {
  const std::vector<std::string> blockAtOpen = Variant->AgingTool.Lines;
  const bool bitAtOpen = Variant->GetBit(kVCBitAgingTool);
  ASSERT_NO_FATAL_FAILURE(Open());
  // 25 years every 5 to start with: six years of operation offered under the project's meteo.
  QTreeWidget* tree = Dlg->MeteoTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 6);
  EXPECT_EQ(tree->topLevelItem(0)->child(5)->text(1), QStringLiteral("25"));
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 3);
  ASSERT_TRUE(Dlg->RunButton()->isEnabled()) << Dlg->StatusLabel()->text().toStdString();
  EXPECT_EQ(Dlg->StatusLabel()->text(), UiText("ReadyForSimulation"));
  // No series chosen: nothing to run.
  tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(Dlg->RunButton()->isEnabled());
  tree->topLevelItem(0)->setCheckState(0, Qt::Checked);

  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  ASSERT_EQ(Dlg->Tool().fSimulSpecList.size(), 3u);
  const std::vector<double> cli =
      CliAgeingEGrid(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString(), 3);
  ASSERT_EQ(cli.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(Dlg->Tool().fSimulSpecList[i].E_Grid, cli[i], 0.01) << "year " << i + 1;
  // The modules age: less energy each year.
  EXPECT_LT(Dlg->Tool().fSimulSpecList[2].E_Grid, Dlg->Tool().fSimulSpecList[0].E_Grid);
  EXPECT_EQ(Dlg->Table()->rowCount(), 3);
  EXPECT_EQ(Dlg->StatusLabel()->text(), UiText("SimulationDone"));
  EXPECT_EQ(Variant->AgingTool.Lines, blockAtOpen);  // the variant is written only by OK

  // The same study again is asked first; No keeps the results.
  const double year3 = Dlg->Tool().fSimulSpecList[2].E_Grid;
  Hook.AnswerNext(false);
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_EQ(Hook.Messages().size(), 1u);
  EXPECT_TRUE(Hook.Messages().back().Text.contains(UiText("ThisConfigComputed")));
  EXPECT_DOUBLE_EQ(Dlg->Tool().fSimulSpecList[2].E_Grid, year3);
  // Four years, aborted at once: the three years computed stay.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("4")));
  Dlg->WhileRunning = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };  // the user's Yes to "abort?"
    aProgress.Abort();
  };
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_EQ(Dlg->Tool().fSimulSpecList.size(), 3u);
  EXPECT_DOUBLE_EQ(Dlg->Tool().fSimulSpecList[2].E_Grid, year3);
  EXPECT_TRUE(Dlg->Tool().HasValidResults());

  // The PR over the years in the program's plot window.
  bool plotted = false;
  Dlg->WhilePlotOpen = [&plotted](QWidget& aForm, TPlot&) { plotted = aForm.isVisible(); };
  tarvik_testing::Press(Dlg->PlotButton(true));
  EXPECT_TRUE(plotted);
  // Cancel: the variant as it was.
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Variant->AgingTool.Lines, blockAtOpen);
  EXPECT_EQ(Variant->GetBit(kVCBitAgingTool), bitAtOpen);

  // Run again, the third year's aged variant saved, and OK: the study in the variant, read back with its three
  // years.
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  QTreeWidgetItem* third = Dlg->YearRow(3);
  ASSERT_NE(third, nullptr);
  third->setCheckState(2, Qt::Checked);
  Hook.Clear();
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults());
  ASSERT_EQ(Hook.Messages().size(), 1u);
  const QString saved = Hook.Messages().back().Text.section(QLatin1Char('\n'), 1).trimmed();
  EXPECT_TRUE(saved.startsWith(QStringLiteral("Greensboro_Demo.VC"))) << saved.toStdString();
  EXPECT_TRUE(QFileInfo::exists(QDir(Projects).filePath(saved))) << saved.toStdString();
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_TRUE(Variant->GetBit(kVCBitAgingTool));
  TAgingTool stored;
  ASSERT_TRUE(ReadAgingToolBlock(Variant->AgingTool, stored).HasNoFatalError());
  ASSERT_EQ(stored.fSimulSpecList.size(), 3u);
  EXPECT_NEAR(stored.fSimulSpecList[2].E_Grid, year3, 0.01);
  EXPECT_EQ(stored.fNYearsSimul, 3);
}

// Report previews the variant's report from a run of its own: before a study it has no page of the study, after
// one it has; the variant and its study are left as they were.
TEST_F(AgingToolFormTest, TheReportHasTheStudysPageOnceItIsComputed) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Dlg->ReportButton()->isEnabled());  // the variant's own results
  const auto preview = [this] {
    bool studyPage = false;
    int pages = 0;
    Dlg->OnReportPreview = [&](TReportPreviewForm& aPreview, TPrint& aPrint) {
      QTimer::singleShot(0, &aPreview, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(aPreview.PageCount() > 0, 30000);
        pages = aPreview.PageCount();
        for (const TPrintDestination& d : aPrint.Destinations()) studyPage = studyPage || d.Name == "VCAgingResult";
        aPreview.close();
      });
    };
    tarvik_testing::Press(Dlg->ReportButton());
    EXPECT_GT(pages, 2);
    // The user is back in the dialog (the offscreen screen gives no window its activation back).
    Dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
    return studyPage;
  };
  EXPECT_FALSE(preview());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("2")));
  if (!Dlg->RunButton()->isEnabled()) tarvik_testing::Press(Dlg->DegradationButton());
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  const std::vector<std::string> block = Variant->AgingTool.Lines;
  const double grid = Window->Session().RunObjects()->VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  EXPECT_TRUE(preview());
  EXPECT_EQ(Variant->AgingTool.Lines, block);
  EXPECT_DOUBLE_EQ(Window->Session().RunObjects()->VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0), grid);
  Dlg->reject();
}

// The table's columns: the first variable, then the second and the third as chosen (the third offered once the
// second is), PR and its loss; the energies in the unit chosen.
TEST_F(AgingToolFormTest, TheTableShowsTheChosenColumnsInTheChosenUnit) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("2")));
  if (!Dlg->RunButton()->isEnabled()) tarvik_testing::Press(Dlg->DegradationButton());
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  EXPECT_EQ(Dlg->Table()->columnCount(), 4);  // year, the energy to the grid, PR, PR loss
  EXPECT_FALSE(Dlg->MoreVariableCombo(1)->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->MoreVariableCombo(0), QString::fromStdString(VarLibelle(viEArray))));
  EXPECT_TRUE(Dlg->MoreVariableCombo(1)->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->MoreVariableCombo(1), QString::fromStdString(VarLibelle(viGlobInc))));
  // About 9 MWh a year show in MWh by themselves; in kWh once kWh is chosen, the run's own figures.
  const TSimulSpec& year1 = Dlg->Tool().fSimulSpecList[0];
  ASSERT_EQ(Dlg->Table()->columnCount(), 6);
  EXPECT_TRUE(Dlg->Table()->horizontalHeaderItem(1)->text().contains(QStringLiteral("MWh")));
  EXPECT_NEAR(Dlg->Table()->item(0, 1)->text().toDouble(), year1.E_Grid / 1000, 0.01);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->UnitCombo(), QString::fromStdString(TUnits::UName(uikWh))));
  EXPECT_TRUE(Dlg->Table()->horizontalHeaderItem(1)->text().contains(QStringLiteral("kWh")));
  EXPECT_NEAR(Dlg->Table()->item(0, 1)->text().toDouble(), year1.E_Grid, 1.0);
  EXPECT_NEAR(Dlg->Table()->item(0, 2)->text().toDouble(), year1.E_Array, 1.0);
  // Back to no second column: the third goes with it.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->MoreVariableCombo(0), 0));
  EXPECT_EQ(Dlg->Table()->columnCount(), 4);
  Dlg->reject();
}

}  // namespace
}  // namespace tarvik::ui
