// The ageing study as a user works it, on a copy of the demo tree: the years it offers and their invariants, the
// readiness it tells, then the demo variant aged over three years (the yearly energies those of the command
// line's study), the same study asked before it runs again, an aborted run that keeps the results there were,
// Cancel that leaves the variant as it was and OK that keeps the study.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "plot/simulation/simul_plot_paint.h"

#include "../shading/shading_log_capture.h"

#include "base/environment/analytics.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "tools/ageing/aging_report.h"
#include "plot/content/curve_set_plot.h"
#include "ui/framework/plot_form.h"
#include "report/document/print.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_fich.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "tools/ageing/aging_file.h"
#include "ui/framework/button_row.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/simulation_form.h"
#include "ui/tools/ageing_form.h"
#include "ui/tools/ageing_rules.h"
#include "util/text/units.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

// The channels a result plot holds, as many as the content's, with its years and (aValues) its values (the plot
// holds floats), and the content's vertical axis title (aValues: the unit is the dialog's for an energy).
void ExpectHolds(const TContentStandardPlot& aPlot, const TCurveSetContent& aContent, bool aValues = true) {
  ASSERT_LE(aContent.Channels.size(), 5u);
  for (size_t c = 1; c <= 5; ++c) {
    const std::vector<TContentPoint> none;
    const std::vector<TContentPoint>& pts = c <= aContent.Channels.size() ? aContent.Channels[c - 1].Points : none;
    ASSERT_EQ(aPlot.NPlotVal[c], static_cast<int>(pts.size())) << c;
    EXPECT_EQ(aPlot.CurveType[c], pts.empty() ? tCurveType::ctNone : tCurveType::ctHisto) << c;
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(aPlot.XPl[c][i] + aPlot.XShift[c], pts[i].X, 1e-5) << c;
      // The bar as the engine draws it, the report's layout: one series 0.7 of its year wide centred on it; two
      // side by side in 0.9 of the year, each half of its 0.45, the first left of the year and the second right.
      const double s = aPlot.DebBins[c + 1] - aPlot.DebBins[c], f = aPlot.BinWithFrac;
      const double left = aPlot.XPl[c][i] + aPlot.DebBins[c] + (1 - f) / 2 * s;
      const double right = aPlot.XPl[c][i] + aPlot.DebBins[c + 1] - (1 - f) / 2 * s;
      const double year = pts[i].X;
      if (aContent.Channels.size() == 1) {
        EXPECT_NEAR(left, year - 0.35, 1e-5) << i;
        EXPECT_NEAR(right, year + 0.35, 1e-5) << i;
      } else {
        EXPECT_NEAR(left, c == 1 ? year - 0.3375 : year + 0.1125, 1e-5) << c << " " << i;
        EXPECT_NEAR(right, c == 1 ? year - 0.1125 : year + 0.3375, 1e-5) << c << " " << i;
      }
      if (aValues) {
        EXPECT_FLOAT_EQ(aPlot.YPl[c][i], static_cast<float>(pts[i].Y)) << c;
      }
      // The years not simulated in their lighter shade.
      ASSERT_EQ(aPlot.ColorBin[c].size(), pts.size()) << c;
      EXPECT_EQ(aPlot.ColorBin[c][i], static_cast<TPlotColor>(aContent.Channels[c - 1].BarColors[i])) << c << " " << i;
    }
  }
  EXPECT_EQ(aPlot.TitleSize, 20);
  if (aValues) {
    EXPECT_EQ(aPlot.AxisY.Title, aContent.AxisY.Title);
  }
}

TEST(AgingRules, YearsOfOperationAndReadiness) {
  const struct {
    int N, Gap;
    std::vector<int> Years;
  } cases[] = {{25, 5, {1, 2, 6, 11, 16, 21, 25}}, {10, 2, {1, 2, 3, 5, 7, 9, 10}}, {10, 5, {1, 2, 6, 10}},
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
  // The first year keeps the last year of operation within 45, whichever setter moves it.
  y = TAgingYears{10, 5};
  SetAgingFirstYear(y, 50);
  EXPECT_EQ(y.FirstYear, 36);
  SetAgingNYears(y, 40);
  EXPECT_EQ(y.FirstYear, 6);
  SetAgingFirstYear(y, 0);
  EXPECT_EQ(y.FirstYear, 1);
  y = TAgingYears{3, 1, 43};
  SetAgingGap(y, 8);
  EXPECT_EQ(y.NYears, 8);
  EXPECT_EQ(y.FirstYear, 38);

  // The runs offered: the project's meteo and two other single years, three years every year.
  std::vector<tMeteoRec> meteo(3);
  meteo[0].FileName = "Site.MET";
  meteo[0].PrjMeteo = true;
  meteo[1].FileName = "Other.MET";
  meteo[2].FileName = "Third.MET";
  const TAgingYears three{3, 1};
  const auto offered = [&](std::initializer_list<uint32_t> aSeries, const TAgingYears& aYears) {
    std::vector<TSimulSpec> runs = AgingOfferedRuns(meteo, aYears.NYears, aYears.Gap);
    for (TSimulSpec& s : runs) s.fSelected = std::find(aSeries.begin(), aSeries.end(), s.fSerieID) != aSeries.end();
    return runs;
  };
  TAgingTool none;
  const struct {
    bool Degradation;
    std::vector<TSimulSpec> Offered;
    TAgingYears Years;
    TErrorCode Code;
    const char* Key;
  } ready[] = {{false, offered({}, three), three, efAGE_DefineDegradParams, "DegradNotDefined"},  // the first rule
               {true, offered({}, three), three, efAGE_ChooseASerie, "ChooseASerieForSimul"},
               {true, offered({1, 2, 3}, three), three, efAGE_NserieGT2, "CannotDefineMoreThan2series"},
               {true, offered({1}, {1, 1}), {1, 1}, efAGE_DefineNYears, "DefineNumberOfYearsSim"},
               {true, offered({1}, three), {3, 4}, efAGE_GapGTNYears, "GapYearsLTSimulYears"},
               {true, offered({1, 3}, three), three, eiSIM_ReadyForSimulation, "ReadyForSimulation"}};
  for (const auto& r : ready) {
    const tErrorRec got = VerifReadyForSimul(r.Degradation, r.Offered, r.Years, none);
    EXPECT_EQ(got.ErrCode, r.Code) << r.Key;
    EXPECT_EQ(got.EMessage, T(r.Key)) << r.Key;
    // The ef codes stop the run in red, the ready one lets it go in the information's blue ($00BBGGRR).
    const bool fatal = ErrorCodeName(r.Code, true).rfind("ef", 0) == 0;
    EXPECT_EQ(got.HasNoFatalError(), !fatal) << r.Key;
    EXPECT_EQ(got.FColor(0xCD0000), fatal ? 0x0000FFu : 0xCD0000u) << r.Key;
  }
  // Results for these years and this meteo: done; for others: changed, ready again.
  TAgingTool done;
  BuildAgingSeries(done, "site.met", three);
  for (TSimulSpec& s : done.fSimulSpecList) s.EUseful = 100;
  const tErrorRec same = VerifReadyForSimul(true, offered({1}, three), three, done);
  EXPECT_EQ(same.ErrCode, eiSIM_SimulDone_ValidResults);
  EXPECT_EQ(same.EMessage, T("SimulationDone"));
  const tErrorRec changed = VerifReadyForSimul(true, offered({1}, {4, 1}), {4, 1}, done);
  EXPECT_EQ(changed.ErrCode, eiAGE_ParamChanged);
  EXPECT_EQ(changed.EMessage, T("ModifiedParameters", toCapital) + " - " + T("ReadyForSimulation"));
  EXPECT_TRUE(changed.HasNoFatalError());
  EXPECT_EQ(VerifReadyForSimul(true, offered({1, 2}, three), three, done).ErrCode,
            eiAGE_ParamChanged);  // another series beside
  // A fault beside changed parameters: the fault speaks.
  EXPECT_EQ(VerifReadyForSimul(true, offered({1}, {1, 1}), {1, 1}, done).ErrCode, efAGE_DefineNYears);
}

// The yearly E_Grid of `tarvik-cli ageing` on the project.
std::vector<double> CliAgeingEGrid(const std::string& aPrj, int aYears) {
  const std::string text = tarvik_testing::RunCli({QStringLiteral("ageing"), QString::fromStdString(aPrj), QStringLiteral("--years"),
                                                  QString::number(aYears), QStringLiteral("--gap"), QStringLiteral("1")})
                               .Text;
  std::vector<double> values;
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
    // The user's data folder is this tree's: the meteo files the tool offers are those of the tree the cases
    // change, whatever folder a window opened before left.
    FormerDataRoot = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(QDir::cleanPath(QDir(Projects).filePath(QStringLiteral(".."))).toStdString());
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
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  // Three years, every year, the degradation defined.
  void ThreeYears() {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("3")));
    if (!Dlg->RunButton()->isEnabled()) tarvik_testing::Press(Dlg->DegradationButton());
  }

  void TearDown() override { SetObjPVTypeDataRoot(FormerDataRoot); }

  tarvik_testing::TMessageHook Hook;
  std::string FormerDataRoot;
  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  std::unique_ptr<TAgingToolForm> Dlg;
};

TEST_F(AgingToolFormTest, ThreeYearsAgedAsTheCommandLineAgesThem) {
  const std::vector<std::string> blockAtOpen = Variant->AgingTool.Lines;
  const bool bitAtOpen = Variant->GetBit(kVCBitAgingTool);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Dlg->HelpScreen(), 740);
  // 25 years every 5 to start with: seven years of operation offered under the project's meteo (1, 2, then every
  // fifth and the last), chosen.
  QTreeWidget* tree = Dlg->MeteoTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* own = Dlg->FileRow();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->checkState(0), Qt::Checked);
  ASSERT_EQ(own->childCount(), 7);
  EXPECT_EQ(own->child(1)->text(TAgingToolForm::kColYear), QStringLiteral("2"));
  EXPECT_EQ(own->child(6)->text(TAgingToolForm::kColYear), QStringLiteral("25"));
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  own = Dlg->FileRow();
  ASSERT_EQ(own->childCount(), 3);
  ASSERT_TRUE(Dlg->RunButton()->isEnabled()) << Dlg->StatusLabel()->text().toStdString();
  EXPECT_EQ(Dlg->StatusLabel()->text(), UiText("ReadyForSimulation"));
  EXPECT_TRUE(Dlg->StatusLabel()->styleSheet().contains(QStringLiteral("color: #0000CD"))) << Dlg->StatusLabel()->styleSheet().toStdString();
  // No series chosen: nothing to run.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(own)));
  QTRY_VERIFY(!Dlg->RunButton()->isEnabled());
  EXPECT_EQ(Dlg->StatusLabel()->text(), UiText("ChooseASerieForSimul"));
  EXPECT_TRUE(Dlg->StatusLabel()->styleSheet().contains(QStringLiteral("color: #FF0000"))) << Dlg->StatusLabel()->styleSheet().toStdString();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(Dlg->FileRow())));
  QTRY_VERIFY(Dlg->RunButton()->isEnabled());

  // The progress window shows two bars: the running year's simulation and the study.
  bool twoBars = false;
  Dlg->WhileRunning = [&twoBars](TThreadProgressForm& aProgress) {
    twoBars = twoBars || (aProgress.Bar2() != nullptr && !aProgress.Bar2()->isHidden());
  };
  tarvik_testing::Press(Dlg->RunButton());
  Dlg->WhileRunning = nullptr;
  EXPECT_TRUE(twoBars);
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
  // Four years (edited with the parameters in view, the results hiding the tree), aborted at once: the three
  // years computed stay.
  EXPECT_TRUE(Dlg->ResultsShown());
  tarvik_testing::Press(Dlg->ShowParamsButton());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("4")));
  Dlg->WhileRunning = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };  // the user's Yes to "abort?"
    aProgress.Abort();
  };
  // With usage statistics on, the abort is recorded as such.
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{}));
  std::string abortLog;
  {
    // The run and its end in the log: the run list, then the error and the earlier results taken back.
    shading_test::TLogCapture log("ageing_abort");
    tarvik_testing::Press(Dlg->RunButton());
    abortLog = log.Text();
  }
  // A program log again for the tests after this one, which read theirs.
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("ageing_log")).toStdString(), 16,
                                          20, 5, 5));
  const std::string abortStats = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  for (const char* line : {"New calculation: ", "OnClickSimulation", "After RunSimulation, error = ",
                           " => reload old calculation if existing", "OnClickSimul B"})
    EXPECT_NE(abortLog.find(line), std::string::npos) << line << "\n" << abortLog;
  for (const char* step : {"\"Aging_Start\"", "\"StartAging\"", "\"AbortAging\"", "\"Aging_Abort\""})
    EXPECT_NE(abortStats.find(step), std::string::npos) << step << abortStats;
  EXPECT_EQ(abortStats.find("\"EndAging\""), std::string::npos) << abortStats;
  ASSERT_EQ(Dlg->Tool().fSimulSpecList.size(), 3u);
  EXPECT_DOUBLE_EQ(Dlg->Tool().fSimulSpecList[2].E_Grid, year3);
  EXPECT_TRUE(Dlg->Tool().HasValidResults());

  // The results again, beside the table: the chosen variable and the PR over the years.
  tarvik_testing::Press(Dlg->ShowParamsButton());
  ASSERT_TRUE(Dlg->ResultsShown());
  for (const int k : {1, 2}) {
    ASSERT_NE(Dlg->ResultPlot(k), nullptr) << k;
    EXPECT_TRUE(Dlg->PlotImage(k)->isVisible()) << k;
    EXPECT_EQ(Dlg->PlotImage(k)->Plot(), Dlg->ResultPlot(k)) << k;
  }
  ExpectHolds(*Dlg->ResultPlot(2), AgingPlotContent(Dlg->Tool(), viPR, 1, 0));
  // Drawn: the series' meteo name from 35 % of the frame, 4 mm under its top.
  (void)Dlg->PlotImage(2)->grab();
  const TContentStandardPlot& pr = *Dlg->ResultPlot(2);
  EXPECT_NEAR(pr.TextTitC.X, pr.MargeX + 0.35 * pr.CadreX, 0.5);
  EXPECT_NEAR(pr.TextTitC.Y, pr.MargeY + pr.CadreY - 4 - pr.TitCDY, 0.5);
  const auto first = static_cast<TVarIdent>(Dlg->VariableCombo()->currentData().toInt());
  ExpectHolds(*Dlg->ResultPlot(1), AgingPlotContent(Dlg->Tool(), first, 1, 0), false);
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
  EXPECT_EQ(third->text(TAgingToolForm::kColVariant), UiText("No", toCapital));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickCell(Dlg->MeteoTree(), Dlg->MeteoTree()->indexFromItem(third, TAgingToolForm::kColVariant)));
  EXPECT_EQ(Dlg->YearRow(3)->text(TAgingToolForm::kColVariant), UiText("Yes", toCapital));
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

// A study whose degradation parameters are its own (chosen in the tool: modules losing 2 % a year, not the array's)
// is aged by the command line as by the dialog: both start from the variant's study.
TEST_F(AgingToolFormTest, TheStudysOwnDegradationAgesTheCommandLineAsTheDialog) {
  TAgingTool own;
  auto model = CopyAgeingModel(Variant->GetMainArray()->Ageing.get());
  if (!model) {
    ASSERT_TRUE(CreateObjPVOfType(pvAgeing, model).HasNoFatalError());
  }
  auto* ageing = dynamic_cast<TAgeing*>(model.get());
  ASSERT_NE(ageing, nullptr);
  ageing->ModuleDegradFactor = 2.0;
  own.SetAging(std::move(model));
  Variant->AgingTool = WriteAgingToolBlock(own, 2);
  Variant->SetBit(kVCBitAgingTool, true);
  ASSERT_TRUE(Variant->WriteObj(Variant->NomF, Variant->CheminS).HasNoFatalError());
  const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
  const std::vector<double> cli = CliAgeingEGrid(prj, 2);
  ASSERT_EQ(cli.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("2")));
  ASSERT_TRUE(Dlg->RunButton()->isEnabled()) << Dlg->StatusLabel()->text().toStdString();
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults());
  ASSERT_EQ(Dlg->Tool().fSimulSpecList.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(Dlg->Tool().fSimulSpecList[i].E_Grid, cli[i], 0.01) << "year " << i + 1;
  // 2 % a year: the second year well below the first (the array's own 0.4 % would lose far less).
  EXPECT_LT(cli[1], cli[0] * 0.99);
  tarvik_testing::Press(Dlg->ButtonRow()->CancelButton());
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

// A report that fails while it is laid out is said, with the reason; the dialog and its study stay.
TEST_F(AgingToolFormTest, AReportThatFailsIsSaidAndTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Dlg->ReportButton()->isEnabled());
  Dlg->OnReportPreview = [](TReportPreviewForm&, TPrint&) { throw std::runtime_error("no room for the page"); };
  Hook.Clear();
  tarvik_testing::Press(Dlg->ReportButton());
  ASSERT_FALSE(Hook.Messages().empty());
  EXPECT_TRUE(Hook.LastText().startsWith(UiText("UiRoReportNotMade"))) << Hook.LastText().toStdString();
  EXPECT_TRUE(Hook.LastText().contains(QStringLiteral("no room for the page")));
  EXPECT_TRUE(Dlg->isVisible());
  Dlg->reject();
}

// Four years every third: years 1, 2 and 4 simulated, year 3 interpolated between them; its row is greyed, its
// interpolation told on it, the simulated rows not.
TEST_F(AgingToolFormTest, TheTableMarksTheYearsNotSimulated) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("4")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("3")));
  if (!Dlg->RunButton()->isEnabled()) tarvik_testing::Press(Dlg->DegradationButton());
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  ASSERT_EQ(Dlg->Tool().fSimulSpecList.size(), 3u);
  QTableWidget* table = Dlg->Table();
  ASSERT_EQ(table->rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    const bool simulated = row != 2;
    SCOPED_TRACE(row);
    EXPECT_EQ(table->item(row, 0)->text(), QString::number(row + 1));
    EXPECT_EQ(table->item(row, 1)->toolTip().isEmpty(), simulated);
    EXPECT_EQ(table->item(row, 1)->foreground() == table->item(0, 1)->foreground(), simulated);
  }
  EXPECT_EQ(table->item(2, 0)->toolTip(), UiText("AgeingInterpolatedYears"));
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
  // A grid system's study offers its useful energy first and the grid's variables, not a stand-alone system's
  // unused energy, nor the available energy, nor the PR (on its own plot).
  const QComboBox* vars = Dlg->VariableCombo();
  EXPECT_EQ(vars->itemData(0).toInt(), static_cast<int>(viEUseful));
  EXPECT_GE(vars->findData(static_cast<int>(viE_Grid)), 0);
  for (const TVarIdent v : {viEUnused, viE_Avail, viPR}) EXPECT_EQ(vars->findData(static_cast<int>(v)), -1) << v;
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

// The results and the parameters take the place of each other: a click on the meteo panel asks for the
// parameters, one on the results panel or a variable chosen for the results. The lists offered and run are logged;
// the degradation dialog seen, even left by Cancel, defines the parameters.
TEST_F(AgingToolFormTest, TheResultsAndTheParametersSwitchByClicksAndTheListsAreLogged) {
  std::string openLog, runLog, reopenLog;
  {
    shading_test::TLogCapture log("ageing_views");
    ASSERT_NO_FATAL_FAILURE(Open());
    openLog = log.Text();
  }
  {
    shading_test::TLogCapture log("ageing_views_run");
    EXPECT_TRUE(Dlg->SaveVariantButton() != nullptr && Dlg->SaveVariantButton()->isHidden());
    EXPECT_EQ(Dlg->SaveVariantButton()->text(), UiText("SaveVariant", toCapital));
    EXPECT_EQ(Dlg->minimumSize(), QSize(1180, 700));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingGapId), QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("2")));
    Dlg->RunDegradation = [](QWidget*) { return int(mrCancel); };
    tarvik_testing::Press(Dlg->DegradationButton());
    EXPECT_EQ(Dlg->DegradationButton()->property("status").toString(), QStringLiteral("StatusGreenOn"));
    ASSERT_TRUE(Dlg->RunButton()->isEnabled()) << Dlg->StatusLabel()->text().toStdString();
    tarvik_testing::Press(Dlg->RunButton());
    runLog = log.Text();
  }
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("ageing_log")).toStdString(), 16,
                                          20, 5, 5));
  for (const char* line : {"SimulSpecListDlg = ", "FillSimulSpecListDlg"})
    EXPECT_NE(openLog.find(line), std::string::npos) << line << "\n" << openLog;
  // The log's class column holds 16 characters.
  for (const char* line : {"Aging =", "OnClickDetailedLss", "SimulSpecListDlg:  Count = ", "GetSimulSpecStat",
                           "OnClickSimul IN", "SetSimulSpecList", "FromListDlg_ToSimul"})
    EXPECT_NE(runLog.find(line), std::string::npos) << line << "\n" << runLog;
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  ASSERT_TRUE(Dlg->ResultsShown());

  auto* meteo = Dlg->findChild<QWidget*>(QStringLiteral("MeteoPanel"));
  auto* choice = Dlg->findChild<QWidget*>(QStringLiteral("ResVarChoiceLabel"));
  ASSERT_TRUE(meteo != nullptr && choice != nullptr);
  const QPoint margin(2, meteo->height() / 2);
  ASSERT_EQ(meteo->childAt(margin), nullptr);
  // Each step: what is clicked or chosen, and whether the results then show.
  const std::vector<std::pair<std::function<void()>, bool>> steps{
      {[&] { QTest::mouseClick(meteo, Qt::LeftButton, {}, margin); }, false},
      {[&] { QTest::mouseClick(choice, Qt::LeftButton); }, true},
      {[&] { tarvik_testing::Press(Dlg->ShowParamsButton()); }, false},
      {[&] { tarvik_testing::Choose(Dlg->UnitCombo(), QString::fromStdString(TUnits::UName(uikWh))); }, true},
      {[&] { QTest::mouseClick(meteo, Qt::LeftButton, {}, margin); }, false},
      {[&] { tarvik_testing::Choose(Dlg->MoreVariableCombo(0), QString::fromStdString(VarLibelle(viEArray))); }, true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    EXPECT_EQ(Dlg->ResultsShown(), steps[i].second) << "step " << i;
  }
  // The scripted table: series 1's useful energy alone, whatever the columns chosen.
  ASSERT_EQ(Dlg->Table()->columnCount(), 5);
  Dlg->SaveResultsForTests(0);
  ASSERT_EQ(Dlg->Table()->columnCount(), 4);
  EXPECT_NEAR(Dlg->Table()->item(0, 1)->text().toDouble(), Dlg->Tool().fSimulSpecList[0].EUseful, 1.0);

  // Opened again on the study kept by OK: the earlier run taken over, both lists logged.
  tarvik_testing::Press(Dlg->ButtonRow()->OkButton());
  ASSERT_FALSE(Dlg->isVisible());
  {
    shading_test::TLogCapture log("ageing_reopen");
    ASSERT_NO_FATAL_FAILURE(Open());
    reopenLog = log.Text();
  }
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("ageing_log")).toStdString(), 16,
                                          20, 5, 5));
  for (const char* line : {"GetSimulSpecList", "FromListSimul_ToDlg"})
    EXPECT_NE(reopenLog.find(line), std::string::npos) << line << "\n" << reopenLog;
  // Before and after the take-over.
  const size_t first = reopenLog.find("FromListSimul_ToDlg");
  EXPECT_NE(reopenLog.find("FromListSimul_ToDlg", first + 1), std::string::npos) << reopenLog;
  Dlg->reject();
}

// Other meteo files beside the project's: another single year and a series of five calendar years, all copies of
// the demo's year, so that a year of operation gives on each of them what it gives on the project's meteo.
TEST_F(AgingToolFormTest, ASecondSeriesOnOtherMeteoFiles) {
  const QString meteo = QDir(Projects).filePath(QStringLiteral("../Meteo"));
  const QString demo = meteo + QStringLiteral("/Greensboro_USA_TMY3.MET");
  for (int y = 2001; y <= 2005; ++y)
    ASSERT_TRUE(QFile::copy(demo, meteo + QStringLiteral("/Greensboro_%1.MET").arg(y)));
  ASSERT_TRUE(QFile::copy(demo, meteo + QStringLiteral("/Greensboro_Airport.MET")));
  ASSERT_NO_FATAL_FAILURE(Open());
  QTreeWidget* tree = Dlg->MeteoTree();
  // The project's meteo, the other year, the series: its files are its years of operation 1 to 5.
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(Dlg->FileRow()->text(TAgingToolForm::kColDates), UiText("GenericYear"));
  QTreeWidgetItem* series = tree->topLevelItem(2);
  EXPECT_EQ(series->text(TAgingToolForm::kColMeteo), QStringLiteral("Greensboro"));
  ASSERT_EQ(series->childCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(series->child(i)->text(TAgingToolForm::kColYear), QString::number(i + 1));
  EXPECT_EQ(series->child(0)->childCount(), 0);
  ASSERT_NO_FATAL_FAILURE(ThreeYears());

  // One file of five chosen: that year alone; four of five: the whole series.
  series = tree->topLevelItem(2);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(series->child(0))));
  QTRY_COMPARE(Dlg->Offered().back().fSelected, false);
  EXPECT_EQ(AgingNSeriesChosen(Dlg->Offered()), 2u);
  for (int i = 1; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(series->child(i))));
  QTRY_COMPARE(series->child(4)->checkState(0), Qt::Checked);
  EXPECT_TRUE(Dlg->Offered().back().fSelected);
  // A third series is one too many.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(Dlg->FileRow("Greensboro_Airport.MET"))));
  QTRY_COMPARE(Dlg->StatusLabel()->text(), UiText("CannotDefineMoreThan2series"));
  EXPECT_FALSE(Dlg->RunButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(Dlg->FileRow("Greensboro_Airport.MET"))));
  QTRY_VERIFY(Dlg->RunButton()->isEnabled());

  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  const TAgingTool& t = Dlg->Tool();
  ASSERT_EQ(t.fSimulSpecList.size(), 8u);
  EXPECT_EQ(t.NSeriesSim(), 2u);
  EXPECT_EQ(t.LastYear(2), 5);
  // The same weather, the same age: the same energy, on whichever file.
  for (int y = 1; y <= 3; ++y)
    EXPECT_NEAR(t.SimulSpecByYear(y, 2)->E_Grid, t.SimulSpecByYear(y, 1)->E_Grid, 0.01) << "year " << y;
  EXPECT_LT(t.SimulSpecByYear(5, 2)->E_Grid, t.SimulSpecByYear(3, 2)->E_Grid);
  EXPECT_EQ(t.SimulSpecByYear(4, 2)->fMeteoName, "Greensboro_2004.MET");

  // The results in place of the tree; the two series' boxes named after them, the table of the one shown.
  EXPECT_TRUE(Dlg->ResultsShown());
  ASSERT_TRUE(Dlg->SerieCheck(2)->isVisible());
  EXPECT_EQ(Dlg->SerieCheck(2)->text(),
            QStringLiteral("Greensboro: 2001 ") + UiText("To") + QStringLiteral(" 2005"));
  EXPECT_EQ(Dlg->Table()->rowCount(), 3);
  ASSERT_EQ(Dlg->Control<QCheckBox>(kAgingShowSerie1Id), Dlg->SerieCheck(1));
  ASSERT_EQ(Dlg->Control<QCheckBox>(kAgingShowSerie2Id), Dlg->SerieCheck(2));
  // Both ticked: each plot draws both series; the second alone: that one.
  const auto var = static_cast<TVarIdent>(Dlg->VariableCombo()->currentData().toInt());
  tarvik_testing::Press(Dlg->SerieCheck(2));
  ASSERT_NE(Dlg->ResultPlot(2), nullptr);
  ExpectHolds(*Dlg->ResultPlot(2), AgingPlotContent(t, viPR, 1, 2));
  EXPECT_GT(AgingPlotContent(t, viPR, 1, 2).Channels.size(), AgingPlotContent(t, viPR, 1, 0).Channels.size());
  tarvik_testing::Press(Dlg->SerieCheck(1));
  EXPECT_EQ(Dlg->Table()->rowCount(), 5);
  ExpectHolds(*Dlg->ResultPlot(1), AgingPlotContent(t, var, 2, 0), false);
  // Back to the parameters, and the first header: the project's meteo alone again.
  EXPECT_FALSE(Dlg->Control<QLineEdit>(kAgingNYearsId)->isEnabled());
  tarvik_testing::Press(Dlg->ShowParamsButton());
  EXPECT_FALSE(Dlg->ResultsShown());
  EXPECT_TRUE(Dlg->Control<QLineEdit>(kAgingNYearsId)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickHeader(tree->header(), TAgingToolForm::kColMeteo));
  EXPECT_EQ(AgingNSeriesChosen(Dlg->Offered()), 1u);
  EXPECT_EQ(tree->topLevelItem(2)->child(0)->checkState(0), Qt::Unchecked);
  EXPECT_TRUE(Dlg->Offered().front().fSelected);
  // The report header sets every year's report, the project's and the others alike.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickHeader(tree->header(), TAgingToolForm::kColReport));
  EXPECT_TRUE(std::all_of(Dlg->Offered().begin(), Dlg->Offered().end(), [](const TSimulSpec& s) { return s.fSaveReport; }));
  EXPECT_EQ(Dlg->YearRow(2)->text(TAgingToolForm::kColReport), UiText("Yes", toCapital));
  Dlg->reject();
}

// A year's report and output file, chosen in its cells: written by the run, each under the year's own name, and
// said. Without an output file definition the variant's column offers nothing.
// A study run with ForceSingleYear (bit 1 of its flags) offers the files of a multi-year series as single years
// of their own, each a series of the years of operation, still gathered under the series' row; without it, without
// runs kept, or with runs whose meteo is gone, they are one series.
TEST_F(AgingToolFormTest, ForceSingleYearOffersTheSeriesFilesAsSingleYears) {
  const QString meteo = QDir(Projects).filePath(QStringLiteral("../Meteo"));
  const QString demo = meteo + QStringLiteral("/Greensboro_USA_TMY3.MET");
  for (int y = 2001; y <= 2005; ++y)
    ASSERT_TRUE(QFile::copy(demo, meteo + QStringLiteral("/Greensboro_%1.MET").arg(y)));
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::string own = Dlg->Offered().front().fMeteoName;  // the project's meteo, year 1
  Dlg.reset();
  const struct {
    uint32_t Flags;
    std::string RunMeteo;  // the meteo of the one run kept, "" for none
    bool MultiYear;
  } cases[] = {{0, "", true}, {2, "", true}, {2, own, false}, {2, "Gone.MET", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Flags) + " " + c.RunMeteo);
    TAgingTool stored;
    stored.Flags = c.Flags;
    if (!c.RunMeteo.empty()) {
      TSimulSpec run;
      run.fSimID = run.fSerieID = 1;
      run.fYearSim = 1;
      run.fMeteoName = c.RunMeteo;
      run.fSelected = true;
      stored.fSimulSpecList = {run};
      stored.fSimCount = 1;
    }
    Variant->AgingTool = WriteAgingToolBlock(stored, 2);
    ASSERT_NO_FATAL_FAILURE(Open());
    // The project's meteo, then the series' row over its five files; a file made a single year has its years.
    ASSERT_EQ(Dlg->MeteoTree()->topLevelItemCount(), 2);
    const QTreeWidgetItem* series = Dlg->MeteoTree()->topLevelItem(1);
    EXPECT_TRUE(series->flags().testFlag(Qt::ItemIsAutoTristate));
    ASSERT_EQ(series->childCount(), 5);
    EXPECT_EQ(series->child(0)->childCount() > 0, !c.MultiYear);
    EXPECT_EQ(std::any_of(Dlg->Offered().begin(), Dlg->Offered().end(), [](const TSimulSpec& s) { return s.fMultYear; }),
              c.MultiYear);
    // The flag's box is bound, and never shown; so is the debug-only parallel run's.
    ASSERT_EQ(Dlg->Control<QCheckBox>(kAgingSingleYearId), Dlg->SingleYearCheck());
    EXPECT_EQ(Dlg->SingleYearCheck()->isChecked(), !c.MultiYear);
    EXPECT_FALSE(Dlg->SingleYearCheck()->isVisible());
    EXPECT_FALSE(Dlg->ParallelCheck()->isVisible());
    Dlg.reset();
  }
}

TEST_F(AgingToolFormTest, AYearsReportAndOutputFileChosenInItsCells) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  QTreeWidget* tree = Dlg->MeteoTree();
  EXPECT_TRUE(Dlg->YearRow(2)->text(TAgingToolForm::kColOutput).isEmpty());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickCell(tree, tree->indexFromItem(Dlg->YearRow(2), TAgingToolForm::kColOutput)));
  EXPECT_FALSE(Dlg->Offered()[1].fOutputFile);
  Dlg->reject();

  TSimulFich def(Variant);
  def.NomFichWr = "Ageing_Monthly.CSV";
  def.VarIdentWr = {viGlobHor, viE_Grid};
  def.TypeValW = vaMonth;
  def.SetOutputOn(true);
  WriteSimulFichBlock(def, Variant->SimulFich, 2);
  Variant->SetBit(kVCBitSimulFich, true);
  const QString reports = tarvik_testing::UiTestFolder(QStringLiteral("ageing_reports"));
  const QString outputs = tarvik_testing::UiTestFolder(QStringLiteral("ageing_outputs"));
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->ReportFolder = reports.toStdString() + "/";
  Dlg->OutputFolder = outputs.toStdString() + "/";
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  tree = Dlg->MeteoTree();
  for (const int column : {TAgingToolForm::kColReport, TAgingToolForm::kColOutput})
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickCell(tree, tree->indexFromItem(Dlg->YearRow(2), column)));
  EXPECT_EQ(Dlg->YearRow(2)->text(TAgingToolForm::kColReport), UiText("Yes", toCapital));
  EXPECT_EQ(Dlg->YearRow(2)->text(TAgingToolForm::kColOutput), UiText("Yes", toCapital));
  EXPECT_EQ(Dlg->YearRow(3)->text(TAgingToolForm::kColOutput), UiText("No", toCapital));
  Hook.Clear();
  tarvik_testing::Press(Dlg->RunButton());
  ASSERT_TRUE(Dlg->Tool().HasValidResults()) << Dlg->StatusLabel()->text().toStdString();
  // Year 2 is the second run: its files end in "_2_Yr_02"; the other years write none.
  EXPECT_EQ(QDir(reports).entryList(QDir::Files), QStringList{QStringLiteral("Greensboro_Demo_VC0_2_Yr_02.pdf")});
  EXPECT_EQ(QDir(outputs).entryList(QDir::Files), QStringList{QStringLiteral("Ageing_Monthly_2_Yr_02.CSV")});
  EXPECT_GT(QFileInfo(QDir(reports).filePath(QStringLiteral("Greensboro_Demo_VC0_2_Yr_02.pdf"))).size(), 1000);
  ASSERT_FALSE(Hook.Messages().empty());
  EXPECT_TRUE(Hook.Messages().back().Text.contains(QStringLiteral("Greensboro_Demo_VC0_2_Yr_02.pdf")));
  EXPECT_TRUE(Hook.Messages().back().Text.contains(QStringLiteral("Ageing_Monthly_2_Yr_02.CSV")));
  Dlg->reject();
}

// A double click in the middle of a tree cell, as the mouse gives it.
void DoubleClickCell(QTreeWidget* aTree, QTreeWidgetItem* aRow, int aColumn) {
  ASSERT_NE(aRow, nullptr);
  const QModelIndex i = aTree->indexFromItem(aRow, aColumn);
  aTree->scrollTo(i);
  // The first press and release of the pair, then the second press the system reports as a double click.
  QTest::mouseClick(aTree->viewport(), Qt::LeftButton, {}, aTree->visualRect(i).center());
  QTest::mouseDClick(aTree->viewport(), Qt::LeftButton, {}, aTree->visualRect(i).center());
}

// A double click in the variant column moves the project's own meteo to the year clicked (the one run that is
// the variant itself, on grey); elsewhere it moves nothing; the year keeps it when the years change.
TEST_F(AgingToolFormTest, ADoubleClickInTheVariantColumnGivesTheYearTheProjectsMeteo) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  QTreeWidget* tree = Dlg->MeteoTree();
  const auto prjYears = [this] {
    std::vector<int> years;
    for (const TSimulSpec& s : Dlg->Offered())
      if (s.fMeteoPrj) years.push_back(s.fYearSim);
    return years;
  };
  ASSERT_EQ(prjYears(), std::vector<int>{1});
  ASSERT_NO_FATAL_FAILURE(DoubleClickCell(tree, Dlg->YearRow(3), TAgingToolForm::kColReport));
  EXPECT_EQ(prjYears(), std::vector<int>{1});
  ASSERT_NO_FATAL_FAILURE(DoubleClickCell(tree, Dlg->YearRow(3), TAgingToolForm::kColVariant));
  EXPECT_EQ(prjYears(), std::vector<int>{3});
  const QColor own(0xEE, 0xEE, 0xEE);
  EXPECT_EQ(Dlg->YearRow(3)->background(TAgingToolForm::kColMeteo).color(), own);
  EXPECT_NE(Dlg->YearRow(1)->background(TAgingToolForm::kColMeteo).color(), own);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Dlg->Control<QLineEdit>(kAgingNYearsId), QStringLiteral("4")));
  ASSERT_NE(Dlg->YearRow(4), nullptr);
  EXPECT_EQ(prjYears(), std::vector<int>{3});
  Dlg->reject();
}

// A dialog opened modally by another: the step once it shows, ready, as the active window.
void ShownAndActive(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady()) return ShownAndActive(aForm, aStep);
    aForm.activateWindow();
    QTRY_VERIFY(aForm.isActiveWindow());
    aStep();
  });
}

std::string VariantText(const QString& aPath) {
  std::ifstream in(aPath.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// OK on a changed study, reached from the simulation dialog as the user reaches it: asked whether to save; Cancel
// keeps the dialog open and the variant as it was, No keeps the study to be saved with the project, Yes (on the
// next opening: the project still unsaved) saves the variant's file with the study.
TEST_F(AgingToolFormTest, OkAsksWhetherToSaveTheVariant) {
  TProjectSession& session = Window->Session();
  const QString variantFile =
      QDir(Projects).filePath(QString::fromStdString(session.VariantFiles()[static_cast<size_t>(session.CurrentVariant())]));
  const std::string fileAtOpen = VariantText(variantFile);
  ASSERT_FALSE(fileAtOpen.empty());
  ASSERT_EQ(fileAtOpen.find("YearSim"), std::string::npos);  // no study saved yet
  const std::vector<std::string> blockAtOpen = Variant->AgingTool.Lines;
  session.SetModified(false);
  const QString question = UiText("Simulation", toCapital) + QLatin1Char(' ') + UiText("NotSaved") +
                           QLatin1Char('\n') + UiText("DoYouWantToSaveItNow");
  // The ageing dialog opened from the simulation dialog, driven by aSteps, then the simulation dialog closed.
  const auto throughSimulation = [this](std::function<void(TAgingToolForm&)> aSteps) {
    bool opened = false;
    Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aSim) {
      aSim.OnAgeingDialog = [&](TAgingToolForm& aDlg) {
        opened = true;
        aDlg.Threads = 2;
        aDlg.RunDegradation = [](QWidget*) { return int(mrOk); };
        tarvik_testing::ReadBackAfterTyping(aDlg);
        ShownAndActive(aDlg, [&aDlg, aSteps] {
          aSteps(aDlg);
          if (aDlg.isVisible()) aDlg.reject();
        });
      };
      ShownAndActive(aSim, [&aSim] {
        tarvik_testing::Press(aSim.AgeingButton());
        if (aSim.isVisible()) aSim.reject();
      });
    };
    QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
    Window->ProjectForm()->OnSimulationDialog = {};
    EXPECT_TRUE(opened);
  };

  bool stayedOpen = false, closedByNo = false;
  throughSimulation([&](TAgingToolForm& aDlg) {
    tarvik_testing::Type(aDlg.Control<QLineEdit>(kAgingGapId), QStringLiteral("1"));
    tarvik_testing::Type(aDlg.Control<QLineEdit>(kAgingNYearsId), QStringLiteral("3"));
    if (!aDlg.RunButton()->isEnabled()) tarvik_testing::Press(aDlg.DegradationButton());
    tarvik_testing::Press(aDlg.RunButton());
    ASSERT_TRUE(aDlg.Tool().HasValidResults());
    Hook.Clear();
    Hook.CancelNext();
    tarvik_testing::Press(aDlg.ButtonRow()->OkButton());
    ASSERT_EQ(Hook.Count(), 1);
    EXPECT_EQ(Hook.LastText(), question);
    EXPECT_EQ(Hook.Messages().back().Caption, UiText("Warning", toCapital));
    stayedOpen = aDlg.isVisible();
    EXPECT_EQ(Variant->AgingTool.Lines, blockAtOpen);
    Hook.AnswerNext(false);
    tarvik_testing::Press(aDlg.ButtonRow()->OkButton());
    closedByNo = !aDlg.isVisible();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(closedByNo);
  ASSERT_NE(Variant->AgingTool.Lines, blockAtOpen);  // the study kept in the variant
  EXPECT_EQ(VariantText(variantFile), fileAtOpen);       // not saved
  EXPECT_TRUE(session.Modified());                    // still to be saved with the project

  // The same study: only the unsaved project asks; Yes saves the variant with it.
  throughSimulation([&](TAgingToolForm& aDlg) {
    Hook.Clear();
    Hook.AnswerNext(true);
    tarvik_testing::Press(aDlg.ButtonRow()->OkButton());
    ASSERT_GE(Hook.Count(), 1);
    EXPECT_EQ(Hook.Messages().front().Text, question);
    EXPECT_FALSE(aDlg.isVisible());
  });
  const std::string saved = VariantText(variantFile);
  EXPECT_NE(saved.find("YearSim"), std::string::npos);
  EXPECT_FALSE(session.Modified());
}

// A study run from the dashboard's simulation dialog that saves the third year's aged variant: the start and
// end are recorded in the usage statistics, and once the dialogs are closed the dashboard lists the aged variant
// and shows it as its current one.
TEST_F(AgingToolFormTest, AnAgedVariantSavedBecomesTheDashboardsCurrentVariant) {
  TProjectSession& session = Window->Session();
  session.SetModified(false);
  const size_t variantsBefore = session.VariantFiles().size();
  const int countBefore = Window->ProjectForm()->VariantCombo()->count();
  QString saved;
  std::string stats;
  Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aSim) {
    aSim.OnAgeingDialog = [&](TAgingToolForm& aDlg) {
      aDlg.Threads = 2;
      aDlg.RunDegradation = [](QWidget*) { return int(mrOk); };
      tarvik_testing::ReadBackAfterTyping(aDlg);
      ShownAndActive(aDlg, [&] {
        tarvik_testing::Type(aDlg.Control<QLineEdit>(kAgingGapId), QStringLiteral("1"));
        tarvik_testing::Type(aDlg.Control<QLineEdit>(kAgingNYearsId), QStringLiteral("3"));
        if (!aDlg.RunButton()->isEnabled()) tarvik_testing::Press(aDlg.DegradationButton());
        QTreeWidgetItem* third = aDlg.YearRow(3);
        ASSERT_NE(third, nullptr);
        tarvik_testing::ClickCell(aDlg.MeteoTree(), aDlg.MeteoTree()->indexFromItem(third, TAgingToolForm::kColVariant));
        Hook.Clear();
        SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{}));
        tarvik_testing::Press(aDlg.RunButton());
        stats = GlobalAnalytics()->SessionJson();
        SetGlobalAnalytics(nullptr);
        ASSERT_TRUE(aDlg.Tool().HasValidResults());
        ASSERT_FALSE(Hook.Messages().empty());
        saved = Hook.Messages().front().Text.section(QLatin1Char('\n'), 1).trimmed();
        if (aDlg.isVisible()) aDlg.reject();
      });
    };
    ShownAndActive(aSim, [&aSim] {
      tarvik_testing::Press(aSim.AgeingButton());
      if (aSim.isVisible()) aSim.reject();
    });
  };
  QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
  Window->ProjectForm()->OnSimulationDialog = {};
  for (const char* step : {"\"Aging_Start\"", "\"StartAging\"", "\"EndAging\"", "\"Aging_End\""})
    EXPECT_NE(stats.find(step), std::string::npos) << step << stats;
  ASSERT_TRUE(saved.startsWith(QStringLiteral("Greensboro_Demo.VC"))) << saved.toStdString();
  ASSERT_EQ(session.VariantFiles().size(), variantsBefore + 1);
  EXPECT_EQ(Window->ProjectForm()->VariantCombo()->count(), countBefore + 1);
  ASSERT_GE(session.CurrentVariant(), 0);
  EXPECT_EQ(QFileInfo(QString::fromStdString(session.VariantFiles()[static_cast<size_t>(session.CurrentVariant())])).fileName(),
            saved);
  EXPECT_EQ(Window->ProjectForm()->VariantCombo()->currentIndex(), session.CurrentVariant());
  ASSERT_NE(session.Variant(), nullptr);
  EXPECT_NE(session.Variant()->Comment.find(T("SimulationForYearNoXX", {"3"})), std::string::npos)
      << session.Variant()->Comment;
}

// No full-year meteo file near the site any more (the project's moved away after its run): said when the dialog
// opens, the tree empty and nothing to run.
// The other year's meteo file gone between the choice and the run: that year fails and is said, the project's
// years keep their results and the study stands.
TEST_F(AgingToolFormTest, AYearThatFailsIsSaidAndTheOtherYearsStay) {
  const QString meteo = QDir(Projects).filePath(QStringLiteral("../Meteo"));
  const QString other = meteo + QStringLiteral("/Greensboro_Airport.MET");
  ASSERT_TRUE(QFile::copy(meteo + QStringLiteral("/Greensboro_USA_TMY3.MET"), other));
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(ThreeYears());
  QTreeWidget* tree = Dlg->MeteoTree();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ToggleCheck(tree, tree->indexFromItem(Dlg->FileRow("Greensboro_Airport.MET"))));
  QTRY_COMPARE(AgingNSeriesChosen(Dlg->Offered()), 2u);
  ASSERT_TRUE(QFile::remove(other));
  Hook.Clear();
  tarvik_testing::Press(Dlg->RunButton());
  const TAgingTool& t = Dlg->Tool();
  ASSERT_GT(t.fSimulSpecList.size(), 3u);
  for (int y = 1; y <= 3; ++y) {
    ASSERT_NE(t.SimulSpecByYear(y, 1), nullptr) << "year " << y;
    EXPECT_GT(t.SimulSpecByYear(y, 1)->E_Grid, 1.0) << "year " << y;
  }
  // The new study, the failed year in it with no results.
  const auto failed = std::find_if(t.fSimulSpecList.begin(), t.fSimulSpecList.end(),
                                   [](const TSimulSpec& s) { return s.fMeteoName == "Greensboro_Airport.MET"; });
  ASSERT_NE(failed, t.fSimulSpecList.end());
  EXPECT_EQ(failed->E_Grid, 0.0);
  ASSERT_FALSE(Hook.Messages().empty());
  const QString told = Hook.LastText();
  EXPECT_TRUE(told.contains(QStringLiteral("Greensboro_Airport"))) << told.toStdString();
  const QString key = UiText("AgingYearNotSimulated");
  EXPECT_TRUE(told.startsWith(key.left(key.indexOf(QStringLiteral("{1}"))))) << told.toStdString();
  // The years that ran are shown: the results in place of the tree, the table of the project's series and the
  // plots of both series, the failed one's bars at its kept values.
  EXPECT_TRUE(Dlg->ResultsShown());
  EXPECT_EQ(Dlg->Table()->rowCount(), 3);
  for (const int k : {1, 2}) ASSERT_NE(Dlg->ResultPlot(k), nullptr) << k;
  EXPECT_EQ(Dlg->ResultPlot(2)->NPlotVal[1], 3);
  Dlg->reject();
}

TEST_F(AgingToolFormTest, NoMeteoFileNearTheSiteIsSaidAndNothingRuns) {
  const QString meteo = QDir(Projects).filePath(QStringLiteral("../Meteo"));
  ASSERT_TRUE(QFile::rename(meteo + QStringLiteral("/Greensboro_USA_TMY3.MET"), meteo + QStringLiteral("/Greensboro_USA_TMY3.OLD")));
  // Far from every meteo file the workspace may hold (other tests of the run write some near the demo's site).
  Variant->Projet->SitePrj.Latitude = -1.2;
  Variant->Projet->SitePrj.Longitude = 2.5;
  Hook.Clear();
  ASSERT_NO_FATAL_FAILURE(Open());
  QTRY_VERIFY(!Hook.Messages().empty());
  EXPECT_EQ(Hook.Messages().front().Text, UiText("NoFullYearMeteoInVicinity"));
  EXPECT_EQ(Dlg->MeteoTree()->topLevelItemCount(), 0);
  // The degradation button's picture says whether the degradation is defined: red before, green after.
  const bool undefined = Dlg->StatusLabel()->text() == UiText("DegradNotDefined");
  EXPECT_EQ(Dlg->DegradationButton()->property("status").toString(),
            undefined ? QStringLiteral("StatusRedOn") : QStringLiteral("StatusGreenOn"));
  EXPECT_FALSE(Dlg->DegradationButton()->icon().isNull());
  if (!Dlg->RunButton()->isEnabled() && undefined) tarvik_testing::Press(Dlg->DegradationButton());
  EXPECT_EQ(Dlg->DegradationButton()->property("status").toString(), QStringLiteral("StatusGreenOn"));
  EXPECT_EQ(Dlg->StatusLabel()->text(), UiText("ChooseASerieForSimul"));
  EXPECT_FALSE(Dlg->RunButton()->isEnabled());
  Dlg->reject();
}

}  // namespace
}  // namespace tarvik::ui
