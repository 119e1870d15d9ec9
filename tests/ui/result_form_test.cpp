// The results window and the loss diagram window, on a copy of the demo tree: the figures' texts and pacing rules
// without a window, then the window run by the user (the demo's run, its abort, the graph choices, Close) and the
// loss diagram's zooms, months, values and saved picture.
#include "ui/results/result_form.h"

#include <gtest/gtest.h>

#include "../shading/shading_log_capture.h"

#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/window_openers.h"

#include "shading/scene/shd_scene.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QScreen>
#include <QTimer>
#include <QtTest/QtTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/environment/analytics.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/plot_picture_file.h"
#include "util/files/file_utils.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/results/result_graphs.h"
#include "plot/results/result_pictures.h"
#include "plot/results/result_tables.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/variant/result_export.h"
#include "simulation/engine/variant_run.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/object_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "ui/framework/picture_margins.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/tabl_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/results/result_plot_form.h"
#include "ui/simulation/simulation_form.h"
#include "base/environment/init_var.h"
#include "ui/results/result_plot_rules.h"
#include "ui/results/result_tab_form.h"
#include "ui/results/result_tab_rules.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"

namespace tarvik::ui {
namespace {

constexpr tPlotDefault pdPR = tPlotDefault::pdPR, pdI_OFlowD = tPlotDefault::pdI_OFlowD,
                       pdDistrESyst = tPlotDefault::pdDistrESyst, pdDistrEArray = tPlotDefault::pdDistrEArray,
                       pdESystDay = tPlotDefault::pdESystDay, pdLossDiagr = tPlotDefault::pdLossDiagr;

TDate Day(int aYear, int aMonth, int aDay) {
  TDate d;
  d.Year = static_cast<uint8_t>(aYear);
  d.Month = static_cast<uint8_t>(aMonth);
  d.Day = static_cast<uint8_t>(aDay);
  return d;
}

TEST(ResultFormRules, ProductionChangesToMWhAt20000kWhAndSaysPerYearBeyond360Days) {
  struct Case {
    double E;
    int Days;
    const char* Value;
    std::string Unit;
  };
  const Case cases[] = {
      {19999.4, 364, "19999", TUnits::UName(uikWh) + "/" + T("UnitIdent_Year")},
      {20000, 364, "20.0", TUnits::UName(uiMWh) + "/" + T("UnitIdent_Year")},
      {123456, 364, "123", TUnits::UName(uiMWh) + "/" + T("UnitIdent_Year")},
      {9354.2, 360, "9354", TUnits::UName(uikWh)},
      {9354.2, 361, "9354", TUnits::UName(uikWh) + "/" + T("UnitIdent_Year")},
  };
  for (const Case& c : cases) {
    const TFigureText t = ProductionText(c.E, c.Days);
    EXPECT_EQ(t.Value, c.Value) << c.E;
    EXPECT_EQ(t.Unit, c.Unit) << c.E << " over " << c.Days;
  }
  EXPECT_EQ(SpecificProdUnit(360), T("UnitIdent_kWh_kWp"));
  EXPECT_EQ(SpecificProdUnit(361), T("kWh_kWp_year"));
  // 6000 currency units over 6 kWp: 1 per Wp; no nominal power, no division.
  EXPECT_EQ(SpecificInvestmentText(6000, 6), "1.00");
  EXPECT_EQ(SpecificInvestmentText(6000, 0), "");
}

TEST(ResultFormRules, GenericYearDatesGoWithoutTheYearAndSayWhy) {
  const auto [generic, note] = SimulDatesText(Day(90, 1, 1), Day(90, 12, 31));
  EXPECT_EQ(generic, T("Date1ToDate2", {"01/01", "31/12"}));
  EXPECT_EQ(note, "(" + T("GenericMeteoData") + ")");
  const auto [dated, none] = SimulDatesText(Day(90, 1, 1), Day(91, 1, 31));
  EXPECT_EQ(dated, T("Date1ToDate2", {"01/01/90", "31/01/91"}));
  EXPECT_TRUE(none.empty());
  // Where dates are written month first, so are these.
  ThreadGlobalVars().IsDateUS = true;
  const auto [us, usNote] = SimulDatesText(Day(90, 1, 1), Day(90, 12, 31));
  ThreadGlobalVars().IsDateUS = false;
  EXPECT_EQ(us, T("Date1ToDate2", {"01/01", "12/31"}));
  EXPECT_EQ(SimulDays(Day(90, 1, 1), Day(90, 12, 31)), 364);
}

TEST(ResultFormRules, LiveRedrawsWait500msThen200msAndTheScatterGraph3s) {
  TLiveRedrawGate live;
  live.Start(1000);
  EXPECT_FALSE(live.Due(1400));
  EXPECT_FALSE(live.Due(1500));
  EXPECT_TRUE(live.Due(1501));
  EXPECT_FALSE(live.Due(1650));
  EXPECT_TRUE(live.Due(1702));
  TCostlyGraphGate costly;
  // Before a run in the window, every drawing.
  EXPECT_TRUE(costly.Due(100));
  EXPECT_TRUE(costly.Due(2100));
  costly.SimulationStarted();
  EXPECT_TRUE(costly.Due(5000));
  EXPECT_FALSE(costly.Due(7000));  // 2 s later: drawn once
  EXPECT_TRUE(costly.Due(8001));
}

// The run in the usage statistics: nothing without a recorder; an abort is its action alone; an end carries its
// duration in whole seconds (2600 ms: 3 s, 2400 ms: 2 s) and the end event.
TEST(ResultFormRules, TheRunGoesIntoTheUsageStatistics) {
  RecordRunInStatistics(nullptr, false, 2600);
  TAnalytics a(TAnalyticsSettings{});
  RecordRunInStatistics(&a, true, 2600);
  ASSERT_EQ(a.StepCount(), 1u);
  EXPECT_NE(a.SessionJson().find("\"name\":\"AbortSimul\"}"), std::string::npos) << a.SessionJson();
  RecordRunInStatistics(&a, false, 2600);
  RecordRunInStatistics(&a, false, 2400);
  ASSERT_EQ(a.StepCount(), 5u);
  const std::string json = a.SessionJson();
  EXPECT_NE(json.find("\"name\":\"EndSimul\",\"dim\":[{\"SimulationDuration\":3}]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"name\":\"EndSimul\",\"dim\":[{\"SimulationDuration\":2}]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"category\":\"Simulation\",\"action\":\"Simul_End\""), std::string::npos) << json;
}

// The module's maximum power point at standard conditions: the demo module's data-sheet Vmp (41.2 V) and Imp
// (9.71 A) within a per cent (the module's model reproduces its data sheet), however the sub-array wires it;
// nothing without a module.
TEST(ResultFormRules, TheMppFiguresAreTheModulesAtStandardConditions) {
  tarvik_testing::EnsureUiApp();
  TSubArray sub;
  EXPECT_EQ(ModuleMppAtStc(sub).Voltage, 0);
  sub.PVModule = std::make_unique<TPVModule>();
  ASSERT_EQ(sub.PVModule->ReadObjet(
                (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "PVModules" / "Tarvik_TarvikDemo400M.pan")
                    .string()),
            0);
  const struct {
    int Series, Strings;
  } cases[] = {{1, 1}, {15, 1}, {25, 10}};
  for (const auto& c : cases) {
    sub.NModSerie = c.Series;
    sub.NStringCh = c.Strings;
    const TModuleMpp mpp = ModuleMppAtStc(sub);
    EXPECT_NEAR(mpp.Voltage, 41.2, 0.01 * 41.2) << c.Series << " x " << c.Strings;
    EXPECT_NEAR(mpp.Current, 9.71, 0.01 * 9.71) << c.Series << " x " << c.Strings;
  }
}

TEST(ResultFormRules, GraphPrefsKeepOnlyKnownGraphsAndRecenterRoundsHalvesToEven) {
  EXPECT_TRUE(AcceptedGraphValue(0));
  EXPECT_TRUE(AcceptedGraphValue(21));
  EXPECT_FALSE(AcceptedGraphValue(22));
  EXPECT_FALSE(AcceptedGraphValue(-1));
  EXPECT_EQ(GraphPrefsOf(stPumping).Prefix, "Pump");
  EXPECT_EQ(GraphPrefsOf(stPumping).Defaults[0], pdI_OFlowD);
  EXPECT_EQ(GraphPrefsOf(stGrid).Defaults[2], pdDistrESyst);
  EXPECT_EQ(GraphPrefsOf(stDCGrid).Defaults[2], pdDistrEArray);
  // (601 - 6) / 2 = 297.5 -> 298, (1001 - 6) / 2 = 497.5 -> 498.
  const TGraphSizes s = RecenterSizes(1001, 601);
  EXPECT_EQ(s.PanelHeight, 298);
  EXPECT_EQ(s.ImageWidth, 498);
  EXPECT_FALSE(IsOfferedGraph(pdESystDay, stPumping));
  EXPECT_TRUE(IsOfferedGraph(pdI_OFlowD, stPumping));
  EXPECT_FALSE(IsOfferedGraph(pdLossDiagr, stGrid));
}

TEST(LossDiagramRules, FitsAndZoomsFollowTheScrollBox) {
  TLossDiagramView v;
  v.DoFitHeight(1000, 1225);
  EXPECT_EQ(v.BmpH, 1200);
  EXPECT_EQ(v.BmpW, 1000);
  EXPECT_DOUBLE_EQ(v.Scaling, 1.0);
  v.DoFitHeight(1000, 2525);
  EXPECT_EQ(v.BmpH, 2500);
  EXPECT_DOUBLE_EQ(v.Scaling, 2500.0 / 1200);
  v.ApplyResize(tLossDiagResize::FitHeight, 3000, 2525);
  EXPECT_EQ(v.ImgH, 2500);
  EXPECT_EQ(v.ImgW, 2083);
  EXPECT_EQ(v.ImgLeft, 459);  // centred: (3000 - 2083) / 2 rounded
  // At the cap, a zoom does nothing; near it, it is clamped.
  v.BmpW = 9873;
  EXPECT_EQ(v.DoZoomIn(1000, 700), tLossDiagResize::None);
  EXPECT_EQ(v.BmpW, 9873);
  v.BmpW = 9000;
  v.BmpH = 13000;
  v.DoZoomIn(1000, 700);
  EXPECT_EQ(v.BmpW, 9922);
  EXPECT_EQ(v.BmpH, 14032);
  // Below the fitted width a zoom out does nothing; one that leaves less than 1000 pixels high scales by 1.
  v.BmpW = 500;
  EXPECT_EQ(v.DoZoomOut(1000, 700), tLossDiagResize::None);
  v.BmpW = 1000;
  v.BmpH = 1100;
  v.Scaling = 2;
  v.DoZoomOut(1000, 700);
  EXPECT_EQ(v.BmpH, 917);
  EXPECT_DOUBLE_EQ(v.Scaling, 1.0);
  // Months: January after the year, the year after December, January stays.
  EXPECT_EQ(ToggleLossMonthly(14), 1);
  EXPECT_EQ(ToggleLossMonthly(5), 14);
  EXPECT_EQ(NextLossMonth(12), 14);
  EXPECT_EQ(PrevLossMonth(1), 1);
}

// A box too short for the diagram's lines: the render keeps the height they need (500 pixels, in the picture's
// proportions) and the picture is shown scaled down into the box; zooms never render smaller either.
TEST(LossDiagramRules, AShortBoxShowsATallEnoughRenderScaledDown) {
  struct TCase {
    int SH;
    int BmpW, BmpH, ImgW, ImgH;
  } cases[] = {{300, 417, 500, 229, 275}, {525, 417, 500, 417, 500}, {725, 583, 700, 583, 700}};
  for (const TCase& c : cases) {
    TLossDiagramView v;
    EXPECT_EQ(v.DoFitHeight(1000, c.SH), tLossDiagResize::FitHeight);
    v.ApplyResize(tLossDiagResize::FitHeight, 1000, c.SH);
    EXPECT_EQ(v.BmpW, c.BmpW) << c.SH;
    EXPECT_EQ(v.BmpH, c.BmpH) << c.SH;
    EXPECT_EQ(v.ImgW, c.ImgW) << c.SH;
    EXPECT_EQ(v.ImgH, c.ImgH) << c.SH;
    EXPECT_DOUBLE_EQ(v.Scaling, 1.0);
    v.DoZoomOut(1000, c.SH);
    EXPECT_GE(v.BmpH, 500) << c.SH;
  }
  // Fitted in a narrow width, likewise.
  TLossDiagramView w;
  w.DoFitWidth(200, 1000);
  EXPECT_EQ(w.BmpH, 500);
  EXPECT_EQ(w.BmpW, 417);
}

TEST(ResultPlotRules, TheReportListLeavesOutWhatIsPrintedApartAndRemovesTheExactTitle) {
  TSimulPlotSet set;
  auto add = [&set](const char* aTitle, tPlotDefault aDefault, bool aOnReport) {
    auto p = std::make_unique<TSimulPlot>();
    p->Comment = aTitle;
    p->PlotDefault = aDefault;
    p->ShowOnReport = aOnReport;
    set.Plots.push_back(std::move(p));
  };
  add("Performance ratio PR", pdPR, true);
  add("Array power", tPlotDefault::pdNone, true);
  add("Array power (west)", tPlotDefault::pdNone, true);
  add("Daily energy", pdESystDay, false);
  EXPECT_EQ(ReportGraphList(set), (std::vector<std::string>{"Array power", "Array power (west)"}));
  // Printed apart: refused without a change; no such plot: refused.
  EXPECT_FALSE(AddToReport(set, 1));
  EXPECT_FALSE(AddToReport(set, 0));
  EXPECT_FALSE(AddToReport(set, 5));
  EXPECT_TRUE(AddToReport(set, 4));
  EXPECT_TRUE(set.SimulPlot(4)->ShowOnReport);
  // The west plot's title holds the other's: removing it takes its own flag only.
  EXPECT_TRUE(RemoveFromReport(set, "Array power (west)"));
  EXPECT_TRUE(set.SimulPlot(2)->ShowOnReport);
  EXPECT_FALSE(set.SimulPlot(3)->ShowOnReport);
  EXPECT_FALSE(RemoveFromReport(set, "Array"));
  // Add's list: a comment goes at the end unless an item's text (case and outer blanks aside) lies within it.
  const struct {
    const char* Comment;
    bool Appended;
  } adds[] = {{"Daily energy", true}, {"  daily ENERGY ", false}, {"Daily energy (east)", false},
              {"Energy", true}, {"Array output", true}};
  std::vector<std::string> items{"Array power"};
  for (const auto& a : adds) {
    EXPECT_EQ(AppendToReportList(items, a.Comment), a.Appended) << a.Comment;
    if (a.Appended) {
      EXPECT_EQ(items.back(), a.Comment);
    }
  }
  EXPECT_EQ(ClampPlotNo(7, 0), 0);
  EXPECT_EQ(ClampPlotNo(0, 3), 1);
  EXPECT_EQ(ClampPlotNo(9, 3), 3);
}

// The demo tree copied, opened in the home window.
class ResultFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("results_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("results_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
    ASSERT_TRUE(Window->OpenProject(QString::fromStdString(Prj)));
  }
  TProjectSession& Session() { return Window->Session(); }
  // The command line's yearly E_Grid (kWh) of the same project.
  double CliEGrid() const {
    const std::optional<QString> value = tarvik_testing::CliColumnValue(
        tarvik_testing::RunCli({QStringLiteral("simulate"), QString::fromStdString(Prj)}).Text, QStringLiteral("E_Grid"));
    return value ? value->toDouble() : -1;
  }
  QLabel* Label(TResultForm& aDlg, const QString& aName) { return aDlg.findChild<QLabel*>(aName); }

  QString Projects;
  std::string Prj;
  std::unique_ptr<TMainWindow> Window;
};

// The run asked of the window: it runs on the worker under the progress window, draws while the hours run (the
// clock says 150 ms pass at each reading), then shows the command line's yearly energy, the graphs of the
// variant's predefined plots for the grid, and closes with 1.
TEST_F(ResultFormTest, TheRunInTheWindowShowsTheCommandLinesYearlyEnergyAndItsGraphs) {
  const double cli = CliEGrid();
  ASSERT_GT(cli, 0);
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // not saved on Close
  TResultForm dlg(Window.get(), Session(), true);
  auto ticks = std::make_shared<std::atomic<int64_t>>(0);
  dlg.Clock = [ticks] { return ticks->fetch_add(150) + 150; };
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // Closed once the run is over and the window shows its results.
    if (Session().HasResults() && QApplication::activeModalWidget() == &dlg) {
      closer.stop();
      tarvik_testing::Press(dlg, QStringLiteral("CloseBtn"));
    }
  });
  closer.start();
  EXPECT_EQ(dlg.Execute(), kResultClosed);
  ASSERT_TRUE(Session().HasResults());
  // The figure: the command line's E_Grid in whole kWh (the demo's 6 kWp make less than 20000 kWh).
  EXPECT_EQ(Label(dlg, QStringLiteral("Prod"))->text().toStdString(),
            std::to_string(static_cast<long>(std::lround(cli))));
  EXPECT_EQ(Label(dlg, QStringLiteral("ProdULabel"))->text().toStdString(),
            TUnits::UName(uikWh) + "/" + T("UnitIdent_Year"));
  // The energy cost: the demo's 6175 USD over 25 years of some 9350 kWh is 0.026 USD/kWh before discounting and
  // running costs; never 0.
  const double lcoe = Label(dlg, QStringLiteral("EnergyCost"))->text().toDouble();
  EXPECT_GT(lcoe, 0.026);
  EXPECT_LT(lcoe, 0.5);
  // The MPP voltage and current under the module's name are the module's own: the data-sheet Vmp and Imp (41.2 V,
  // 9.71 A) within a per cent, not those of the demo's 15 modules in series.
  const TSubArray& sub = *Session().Variant()->GetMainArray()->SubArray(1);
  ASSERT_EQ(sub.NModSerie, 15);
  EXPECT_NEAR(Label(dlg, QStringLiteral("Par3L"))->text().toDouble(), 41.2, 0.01 * 41.2);
  EXPECT_NEAR(Label(dlg, QStringLiteral("Par4L"))->text().toDouble(), 9.71, 0.01 * 9.71);
  // Drawn live while the hours ran, and each image drawn with its graph.
  EXPECT_GT(dlg.LiveRedraws(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(dlg.Draws(i), 0) << i;
    EXPECT_FALSE(dlg.Picture(i).isNull()) << i;
  }
  // A grid variant offers, in the plots' order, the graphs 2 to 9, 11 and 15 to 19.
  ASSERT_NE(Session().SimulPlots(), nullptr);
  std::vector<int> offered;
  for (const TGraphOffer& o : OfferedGraphs(*Session().SimulPlots(), stGrid))
    offered.push_back(static_cast<int>(o.Default));
  EXPECT_EQ(offered, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17, 18, 19}));
  EXPECT_EQ(dlg.GraphCombo(0)->count(), static_cast<int>(offered.size()));
}

// The project's meteo file renamed while the project is open: the run asked of the window does not go on on the
// data read at the opening; it stops, names the file that is gone, and leaves no results.
TEST_F(ResultFormTest, AMeteoFileGoneSinceTheOpeningStopsTheRunAndIsNamed) {
  const TProjet* project = Session().Variant()->Projet.get();
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project->MeteoPrj, nullptr);
  const std::string name = project->NomFMeteo;
  ASSERT_FALSE(name.empty());
  const std::filesystem::path file = std::filesystem::path(project->MeteoPrj->CheminS) / name;
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".MET.old"));
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // not saved on Close
  TResultForm dlg(Window.get(), Session(), true);
  // A run that went on anyway shows its results: the window is then closed, for the test to say so.
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (Session().HasResults() && QApplication::activeModalWidget() == &dlg) {
      closer.stop();
      tarvik_testing::Press(dlg, QStringLiteral("CloseBtn"));
    }
  });
  closer.start();
  EXPECT_EQ(dlg.Execute(), kResultRunAborted);
  EXPECT_FALSE(Session().HasResults());
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_NE(hook.Messages().back().Text.toStdString().find(name), std::string::npos)
      << hook.Messages().back().Text.toStdString();
}

// An abort of the run closes the window with 8 and leaves the results of the run before as they were.
TEST_F(ResultFormTest, AnAbortedRunClosesWith8AndKeepsThePreviousResults) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  const std::string eGrid = Session().YearlyValue("E_Grid");
  ASSERT_FALSE(eGrid.empty());
  const TVarSimulList* list = Session().Variant()->VarList.get();
  TResultForm dlg(Window.get(), Session(), true);
  bool twoBars = false;
  dlg.OnRunStart = [&](TThreadProgressForm& aProgress) {
    // The progress window shows its two bars.
    aProgress.Sink().HoldReportsUntilAbort();
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    aProgress.OnRefresh = [&twoBars](TThreadProgressForm& p) {
      twoBars = twoBars || p.Bar2()->isVisible();
      if (p.Sink().Updates() > 0 && p.AbortButton()->isEnabled()) QTest::mouseClick(p.AbortButton(), Qt::LeftButton);
    };
  };
  // With usage statistics on, the abort is recorded.
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{}));
  EXPECT_EQ(dlg.Execute(), kResultRunAborted);
  EXPECT_TRUE(twoBars);
  const std::string stats = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  EXPECT_NE(stats.find("\"AbortSimul\""), std::string::npos) << stats;
  EXPECT_EQ(stats.find("\"EndSimul\""), std::string::npos) << stats;
  ASSERT_TRUE(Session().HasResults());
  EXPECT_EQ(Session().YearlyValue("E_Grid"), eGrid);
  EXPECT_EQ(Session().Variant()->VarList.get(), list);
  EXPECT_TRUE(Session().Variant()->HasValidResults());
}

// The variant's save question when the window closes after a run, answered by the user through the boxes.
class TSaveBoxes : public TQtUiBridge {
 public:
  int MessageDlgDontAsk(const std::string& aText, TMsgDlgType, TMsgDlgButtons, int, bool& bDontAsk,
                        const std::string& aCaption, const std::string& aCheck) override {
    Asked.push_back({aText, aCaption, aCheck});
    bDontAsk = TickDontAsk;
    return Answer;
  }
  struct TAsked {
    std::string Text, Caption, Check;
  };
  std::vector<TAsked> Asked;
  int Answer = mrNo;
  bool TickDontAsk = false;
};

// Closing the window of a run not saved yet asks whether to save the variant, under the run's caption and with
// the box that stops the question: Yes saves it; No with the box ticked leaves it unsaved and is not asked again.
TEST_F(ResultFormTest, ClosingAfterARunAsksToSaveTheVariantUnlessTheUserSaidNotTo) {
  ASSERT_NE(InitVar, nullptr);
  TSaveBoxes boxes;
  struct TRestore {
    TUiBridge* Bridge = &UiBridge();
    bool DontAsk = InitVar->SimEndDontAskToSave;
    ~TRestore() {
      SetUiBridge(Bridge);
      InitVar->SimEndDontAskToSave = DontAsk;
    }
  } restore;
  InitVar->SimEndDontAskToSave = false;
  SetUiBridge(&boxes);
  tarvik_testing::TMessageHook hook;  // no other question on the way
  hook.Default = false;
  const auto closeAfterRun = [&] {
    ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
    Session().SetModified();  // as the window's own run leaves it
    TResultForm dlg(Window.get(), Session(), false);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg, QStringLiteral("CloseBtn")));
    EXPECT_EQ(dlg.result(), kResultClosed);
  };
  boxes.Answer = mrYes;
  closeAfterRun();
  ASSERT_EQ(boxes.Asked.size(), 1u);
  EXPECT_EQ(boxes.Asked[0].Text, T("DoYouWantToSaveTheVariantXX", {Session().Variant()->Comment}));
  EXPECT_EQ(boxes.Asked[0].Caption, T("SimulationEndedSucess"));
  EXPECT_EQ(boxes.Asked[0].Check, T("DontAskMeAgain") + " " + T("ICanSaveLater", toBrackets));
  EXPECT_FALSE(Session().Modified());

  boxes.Answer = mrNo;
  boxes.TickDontAsk = true;
  closeAfterRun();
  EXPECT_EQ(boxes.Asked.size(), 2u);
  EXPECT_TRUE(Session().Modified());
  EXPECT_TRUE(InitVar->SimEndDontAskToSave);
  closeAfterRun();
  EXPECT_EQ(boxes.Asked.size(), 2u) << "asked again";
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
}

// The user chooses the performance ratio for the first image and changes nothing else: the image is drawn again
// with it, Escape closes with 1 like Close, and the choices go into the preferences of the grid.
TEST_F(ResultFormTest, AGraphChosenIsDrawnAndEscapeClosesAsClose) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTRY_VERIFY(dlg.Draws(0) > 0);
  const int before = dlg.Draws(0);
  QComboBox* combo = dlg.GraphCombo(0);
  const int pr = combo->findText(QString::fromStdString(Session().SimulPlots()->SimulPlot(4)->Comment));
  ASSERT_GE(pr, 0);
  bool ratios = false;
  dlg.OnGraphDrawn = [&](int aImage, TPlot& aPlot, int, int) {
    if (aImage == 0) ratios = dynamic_cast<const TPerformanceRatioPlot*>(&aPlot) != nullptr;
  };
  Session().Variant()->NoSimulPlot = 1;
  tarvik_testing::Choose(combo, pr);
  EXPECT_EQ(dlg.PlotDef(0), pdPR);
  EXPECT_GT(dlg.Draws(0), before);
  // The ratios the run stored, and the position kept as the one last shown.
  EXPECT_TRUE(ratios);
  EXPECT_EQ(Session().Variant()->NoSimulPlot, 4);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), kResultClosed);
}

// The output power distribution as drawn: its X axis ends at the fitted bound, 1.1 times the last filled bin's
// upper edge, which the histogram's painter keeps.
TEST_F(ResultFormTest, TheOutputPowerDistributionIsDrawnWithItsFittedXAxis) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  double xUp = 0, fitted = 0;
  dlg.OnGraphDrawn = [&](int aImage, TPlot& aPlot, int, int) {
    auto* histo = dynamic_cast<THistoPlot*>(&aPlot);
    if (aImage != 3 || histo == nullptr) return;
    xUp = histo->AxeX->ValUp;
    fitted = DistrESystAxisFit(histo->Histo).XUp;
  };
  dlg.ShowGraphs({tPlotDefault::pdPR, tPlotDefault::pdPR, tPlotDefault::pdESystDay, pdDistrESyst});
  ASSERT_GT(fitted, 0);
  EXPECT_NEAR(xUp, fitted, 1e-6 * fitted);
}

// The loss diagram window: opened fitted in height, a burst of zooms renders once, the months step to the year
// after December, its values are the result export's loss table, and the picture saved takes the first free name.
TEST_F(ResultFormTest, TheLossDiagramZoomsOnceAfterABurstStepsMonthsAndSavesItsPicture) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TLossDiagramForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.Diagram(), nullptr);
  EXPECT_TRUE(dlg.FitHeightAction->isChecked());
  const int sh = dlg.ScrollBox()->height();
  EXPECT_EQ(dlg.View().BmpH, sh - 25);
  QTRY_COMPARE(dlg.Renders(), 1);
  EXPECT_EQ(dlg.View().ImgH, sh - 25);
  EXPECT_TRUE(QString::fromStdString(dlg.Diagram()->Tit1).endsWith(QStringLiteral("  -  ") + UiText("Year_fem")));
  for (int i = 0; i < 5; ++i) dlg.ZoomInAction->trigger();
  EXPECT_FALSE(dlg.FitHeightAction->isChecked());
  EXPECT_EQ(dlg.Renders(), 1);
  QTRY_COMPARE(dlg.Renders(), 2);
  QTest::qWait(300);
  EXPECT_EQ(dlg.Renders(), 2);
  EXPECT_EQ(dlg.Rendered().width(), dlg.View().BmpW);
  // The periods.
  dlg.MonthlyValuesAction->trigger();
  EXPECT_EQ(dlg.Month(), 1);
  EXPECT_FALSE(dlg.PrevMonthAction->isEnabled());
  for (int m = 2; m <= 12; ++m) dlg.NextMonthAction->trigger();
  EXPECT_EQ(dlg.Month(), 12);
  dlg.NextMonthAction->trigger();
  EXPECT_EQ(dlg.Month(), 14);
  EXPECT_FALSE(dlg.NextMonthAction->isEnabled());
  EXPECT_EQ(dlg.MonthlyValuesAction->text(), UiText("MonthlyValues", toCapital));
  // Copy values puts the result export's loss table of the period shown on the clipboard: for the year the
  // export's own text, headed by the variant file's extension and title; January's grid energy is less.
  const auto gridEnergy = [](const std::string& aText) {
    const std::string sep(1, GetSeparCar());
    const size_t at = aText.find(sep + "E_Grid" + sep);
    EXPECT_NE(at, std::string::npos) << aText;
    if (at == std::string::npos) return 0.0;
    const std::vector<std::string> f = SplitFields(aText.substr(at + 1, aText.find('\r', at) - at - 1), GetSeparCar());
    return f.size() > 2 ? std::stod(f[2]) : 0.0;
  };
  dlg.CopyValuesAction->trigger();
  const std::string year = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(year, LossDiagramValuesText(*Session().Variant(), GetSeparCar()));
  EXPECT_EQ(year.rfind(ExtensionFich(Session().Variant()->NomF) + GetSeparCar() + Session().Variant()->Comment, 0), 0u);
  dlg.MonthlyValuesAction->trigger();
  dlg.CopyValuesAction->trigger();
  const std::string january = QApplication::clipboard()->text().toStdString();
  EXPECT_GT(gridEnergy(january), 0);
  EXPECT_LT(gridEnergy(january), gridEnergy(year) / 6);
  // Saved under the name proposed.
  QString proposed;
  dlg.ChooseImageFile = [&](const QString& aProposed) {
    proposed = aProposed;
    return QDir(Projects).filePath(QStringLiteral("diagram.png"));
  };
  dlg.SaveImageAction->trigger();
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("LossDiagram00.png")) ||
              proposed.endsWith(QStringLiteral("LossDiagram01.png")))
      << proposed.toStdString();
  EXPECT_GT(QFileInfo(QDir(Projects).filePath(QStringLiteral("diagram.png"))).size(), 1000);
}

// The toolkit's image is cut as a bitmap is: a narrow drawing in the middle of a 1000 x 1200 picture gives 600 x 800
// pixels from column 450, white past the picture's right edge, at the picture's resolution; a picture less than 800
// pixels high is the picture itself.
TEST(WithoutWhiteMargins, APictureIsCutAsItsBitmapWouldBe) {
  QImage img(1000, 1200, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(5906);
  img.setDotsPerMeterY(5906);
  QPainter(&img).fillRect(480, 100, 40, 100, QColor(0, 0, 255));
  const QImage cut = WithoutWhiteMargins(img);
  ASSERT_EQ(cut.size(), QSize(600, 800));
  EXPECT_EQ(cut.pixel(30, 150) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(cut.pixel(29, 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(cut.pixel(599, 150) & 0xFFFFFF, 0xFFFFFFu);  // past the picture's edge
  EXPECT_EQ(cut.dotsPerMeterX(), 5906);
  const QImage low = img.copy(0, 0, 1000, 700);
  EXPECT_EQ(WithoutWhiteMargins(low).size(), QSize(1000, 700));
}

// The loss diagram's pictures leave the window without their white margins, both sides cut alike (a margin of 2 % of
// the page's width kept, at least 600 x 800 pixels): the copied image is the picture drawn at the clipboard's
// resolution cut as TrimBitmapMargins cuts it; the saved file keeps its drawing within the margin and one band of 10
// columns of a side, and within the margin of the bottom. A picture less than 800 pixels high is copied whole.
// (The expectations of a cut of the program's own, which cut also low pictures, were adapted to the one routine.)
TEST_F(ResultFormTest, TheLossDiagramsPicturesAreCutToWhatTheyShow) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TLossDiagramForm dlg(Window.get(), Session());
  dlg.resize(900, 1100);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.Diagram(), nullptr);
  dlg.FitHeightAction->trigger();
  QTRY_VERIFY(dlg.Renders() >= 1 && !dlg.RenderWaiting());
  const auto toBitmap = [](const QImage& aImg) {
    TBitmap b(aImg.width(), aImg.height(), pf24bit);
    for (int y = 0; y < aImg.height(); ++y)
      for (int x = 0; x < aImg.width(); ++x) {
        const QRgb c = aImg.pixel(x, y);
        b.Row(y)[3 * x] = static_cast<uint8_t>(qRed(c));
        b.Row(y)[3 * x + 1] = static_cast<uint8_t>(qGreen(c));
        b.Row(y)[3 * x + 2] = static_cast<uint8_t>(qBlue(c));
      }
    return b;
  };
  // The picture of the view as the window draws it, uncut.
  const auto drawn = [&dlg](int aDpi) {
    const TTextSize page = dlg.Diagram()->PictureSize(dlg.View().ImgW, dlg.View().ImgH, aDpi);
    QImage img(page.Width, page.Height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, img.width(), img.height());
    dlg.Diagram()->RenderPicture(canvas, aDpi);
    return img;
  };
  const int clipDpi = InitVar ? InitVar->PixPerInchClipB : 150;
  const QImage page = drawn(clipDpi);
  ASSERT_GE(page.height(), 800) << "the window shows too small a picture to be cut";
  dlg.CopyImageAction->trigger();
  const TBitmap copied = toBitmap(QApplication::clipboard()->image());
  const TBitmap whole = toBitmap(page);
  const TBitmap cut = TrimBitmapMargins(&whole, true);
  ASSERT_FALSE(cut.Empty()) << page.width() << " x " << page.height();
  EXPECT_EQ(copied.Width, cut.Width);
  EXPECT_EQ(copied.Height, cut.Height);
  EXPECT_TRUE(copied.Data == cut.Data);

  const auto cutToContent = [](const QImage& aImg, const TTextSize& aPage) {
    ASSERT_FALSE(aImg.isNull());
    EXPECT_LT(aImg.width(), aPage.Width);
    EXPECT_LT(aImg.height(), aPage.Height);
    EXPECT_GE(aImg.width(), 600);
    EXPECT_GE(aImg.height(), 800);
    const int m = aPage.Width / 50;
    const auto inked = [&aImg](int x0, int x1, int y0, int y1) {
      for (int y = std::max(y0, 0); y < std::min(y1, aImg.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, aImg.width()); ++x)
          if ((aImg.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
      return false;
    };
    const int w = aImg.width(), h = aImg.height();
    EXPECT_FALSE(inked(0, m, 0, h));
    // The first block of 10 columns holding ink, at the side cut less (at the right, one column short of the edge).
    EXPECT_TRUE(inked(m, m + 10, 0, h) || inked(w - m - 11, w - m - 1, 0, h) || w == 600);
    EXPECT_FALSE(inked(0, w, h - m, h));
    EXPECT_TRUE(inked(0, w, h - m - 1, h) || h == 800);
  };
  const QString file = QDir(Projects).filePath(QStringLiteral("cut.png"));
  dlg.ChooseImageFile = [&](const QString&) { return file; };
  const int fileDpi = InitVar ? InitVar->PixPerInchSaveFile : 300;
  const TTextSize filePage = dlg.Diagram()->PictureSize(dlg.View().ImgW, dlg.View().ImgH, fileDpi);
  dlg.SaveImageAction->trigger();
  cutToContent(QImage(file), filePage);

  // A view whose picture at the clipboard's resolution is less than 800 pixels high is copied whole.
  // The window is never smaller than its least size: its box is held low to get there.
  dlg.ScrollBox()->setMaximumHeight(280);
  dlg.FitHeightAction->trigger();
  QTRY_VERIFY(!dlg.RenderWaiting() && drawn(clipDpi).height() < 800);
  dlg.CopyImageAction->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().size(), drawn(clipDpi).size());
}

// Fitted in height, the loss diagram shows every one of its lines down to the last (the energy into the grid)
// whatever the window's height: the render drawn again on a record holds the texts of a tall render, every one of
// them, and the band's lines, above its bottom edge; the picture is shown whole in the box, in its proportions.
TEST_F(ResultFormTest, TheLossDiagramFittedInHeightShowsItsLastLine) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TLossDiagramForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.Diagram(), nullptr);
  TLossDiagramPlot& diagram = *dlg.Diagram();
  const auto record = [&diagram](int aW, int aH, double aScaling) {
    auto c = std::make_unique<TRecordingCanvas>(aW, aH);
    diagram.Scaling = aScaling;
    diagram.RenderPicture(*c, 96);
    return c;
  };
  std::vector<std::string> all = record(1000, 1200, 1)->Texts();
  std::sort(all.begin(), all.end());
  ASSERT_GT(all.size(), 30u);
  for (const int height : {700, 420, 330}) {
    dlg.resize(900, height);
    QCoreApplication::processEvents();
    dlg.FitHeightAction->trigger();
    QTRY_VERIFY(!dlg.RenderWaiting());
    const TLossDiagramView& v = dlg.View();
    const int sh = dlg.ScrollBox()->height();
    EXPECT_LE(v.ImgH, sh - 25) << height;
    EXPECT_NEAR(static_cast<double>(v.ImgW) / v.ImgH, static_cast<double>(v.BmpW) / v.BmpH, 0.01) << height;
    const auto c = record(v.BmpW, v.BmpH, v.Scaling);
    std::vector<std::string> shown = c->Texts();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, all) << height;
    int textBottom = 0, lineBottom = 0;
    std::string lowest;
    for (const TRecordedPrimitive* r : c->OfKind(TRecordedKind::rkText)) {
      TRecordingCanvas measure(1, 1);
      measure.Font = r->Font;
      measure.FontDpi = r->FontDpi;
      const int bottom = r->Points[0].Y + measure.TextExtent(r->Text).Height;
      if (bottom > textBottom) textBottom = bottom, lowest = r->Text;
    }
    for (const TRecordedKind k : {TRecordedKind::rkLine, TRecordedKind::rkPolyline})
      for (const TRecordedPrimitive* r : c->OfKind(k))
        for (const TPixPoint& q : r->Points) lineBottom = std::max(lineBottom, q.Y);
    EXPECT_LE(textBottom, v.BmpH) << height << ": " << lowest;
    EXPECT_LT(lineBottom, v.BmpH) << height;
  }
}

// The picture of a kind made from the window's session and the command line's `plot result` of the same project
// are the same file: one dispatch draws both.
TEST_F(ResultFormTest, TheCommandLinesLossDiagramPictureIsTheWindowsOwn) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TResultPictureContext ctx;
  ctx.List = Session().Variant()->VarList.get();
  ctx.Variant = Session().Variant();
  ctx.Objects = Session().RunObjects();
  ctx.Plots = Session().SimulPlots();
  ctx.Kind = Session().RunObjects()->SystemKind;
  ctx.MeteoWithoutYear = Session().MeteoWithoutYear();
  std::string why;
  TResultPicture pic = MakeResultPicture(ctx, "loss_diagram", why);
  ASSERT_TRUE(pic.Plot) << why;
  const std::string mine = QDir(Projects).filePath(QStringLiteral("mine.png")).toStdString();
  const std::string cli = QDir(Projects).filePath(QStringLiteral("cli.png")).toStdString();
  ASSERT_FALSE(SavePlotPicture(*pic.Plot, mine, pic.Width, pic.Height, 96).HasFatalError());
  ASSERT_EQ(tarvik_testing::RunCli({QStringLiteral("plot"), QStringLiteral("result"), QString::fromStdString(Prj),
                                     QStringLiteral("--kind"), QStringLiteral("loss_diagram"), QStringLiteral("--out"),
                                     QString::fromStdString(cli)})
                .ExitCode,
            0);
  QFile a(QString::fromStdString(mine)), b(QString::fromStdString(cli));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  // A file of the diagram, it is drawn without the page's white margins.
  const QImage drawn(QString::fromStdString(cli));
  EXPECT_TRUE(drawn.width() < pic.Width && drawn.height() < pic.Height) << drawn.width() << " x " << drawn.height();
}

// The predefined graphs: a graph chosen is shown in the plot window, Add puts a graph into the report (the variant's
// plot definitions then carry it, and the session is changed), a graph printed apart is not added.
TEST_F(ResultFormTest, ThePredefinedGraphsShowAGraphAndChooseTheReportsGraphs) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  Session().SetModified(false);
  TResultPlotForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const TSimulPlotSet& plots = *Session().SimulPlots();
  ASSERT_EQ(dlg.GraphList()->count(), plots.Count() + 1);
  EXPECT_EQ(dlg.GraphList()->item(0)->text(), UiText("SystemLossDiagram", toCapital));
  int distr = -1, pr = -1;
  for (int n = 1; n <= plots.Count(); ++n) {
    if (plots.SimulPlot(n)->PlotDefault == tPlotDefault::pdDistrEArray) distr = n;
    if (plots.SimulPlot(n)->PlotDefault == pdPR) pr = n;
  }
  ASSERT_GT(distr, 0);
  ASSERT_GT(pr, 0);
  // Graph with nothing chosen keeps no position: 255 in the byte.
  dlg.GraphList()->setCurrentRow(-1);
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  EXPECT_EQ(Session().Variant()->NoSimulPlot, 255);
  const int before = dlg.ReportList()->count();
  dlg.GraphList()->setCurrentRow(pr);
  tarvik_testing::Press(dlg, QStringLiteral("AddGraphBtn"));
  EXPECT_EQ(dlg.ReportList()->count(), before);
  EXPECT_FALSE(Session().Modified());
  dlg.GraphList()->setCurrentRow(distr);
  tarvik_testing::Press(dlg, QStringLiteral("AddGraphBtn"));
  ASSERT_EQ(dlg.ReportList()->count(), before + 1);
  EXPECT_EQ(dlg.ReportList()->item(before)->text().toStdString(), plots.SimulPlot(distr)->Comment);  // at the end
  EXPECT_TRUE(Session().Modified());
  // Added again: flagged, and listed once.
  tarvik_testing::Press(dlg, QStringLiteral("AddGraphBtn"));
  EXPECT_EQ(dlg.ReportList()->count(), before + 1);
  TSimulPlotSet stored;
  ASSERT_TRUE(ReadSimulPlotsBlock(Session().Variant()->SimulPlots, stored, Session().Variant()).HasNoFatalError());
  ASSERT_EQ(stored.Count(), plots.Count());
  EXPECT_TRUE(stored.SimulPlot(distr)->ShowOnReport);
  // Graph shows the chosen plot in the plot window.
  bool shown = false;
  dlg.OnPlotWindow = [&](TPlotForm& aWindow) {
    shown = aWindow.Plot != nullptr;
    QTimer::singleShot(0, &aWindow, [&aWindow] { aWindow.OnClickClose(); });
  };
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  EXPECT_TRUE(shown);
  // The performance ratio is the run's stored ratios, under the variant's name, opened on monthly values without
  // the daily toggle; the toggle, when used, goes daily and offers the months.
  dlg.GraphList()->setCurrentRow(pr);
  bool ratios = false, toggleHidden = false, daily = false, monthsOffered = false;
  QString caption;
  dlg.OnPlotWindow = [&](TPlotForm& aWindow) {
    ratios = dynamic_cast<TPerformanceRatioPlot*>(aWindow.Plot) != nullptr;
    QTimer::singleShot(0, &aWindow, [&] {
      caption = aWindow.windowTitle();
      toggleHidden = !aWindow.NextDayMenu->isVisible();
      aWindow.NextDayMenu->trigger();
      auto* plot = static_cast<TVarNormaliseePlot*>(aWindow.Plot);
      QTRY_VERIFY(plot->VarAccPl == vaDay);
      daily = true;
      monthsOffered = aWindow.PrevMonthMenu->isVisible() && !aWindow.PrevMonthMenu->isEnabled() &&
                      aWindow.NextMonthMenu->isEnabled();
      aWindow.OnClickClose();
    });
  };
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  EXPECT_TRUE(ratios);
  EXPECT_EQ(caption, UiText("SimulationVariant", toCapital) + QStringLiteral(" :  ") +
                         QString::fromStdString(Session().Variant()->Comment));
  EXPECT_TRUE(toggleHidden);
  EXPECT_TRUE(daily);
  EXPECT_TRUE(monthsOffered);
  dlg.GraphList()->setCurrentRow(distr);
  // A plot whose values are not the last run's says so, and no window shows (its histogram kept or not).
  Session().SimulPlots()->SimulPlot(distr)->SetValuesPresent(false);
  shown = false;
  tarvik_testing::TMessageHook hook;
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  EXPECT_FALSE(shown);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].Text, UiText("ThisGraphContainsNoData") + QStringLiteral("\r\n") +
                                         UiText("PleaseBeginSimulAgain") + QStringLiteral(" ! "));
  EXPECT_EQ(hook.Messages()[0].Caption, UiText("SpecialOnlineGraph"));
}

// The result tables: the grid's predefined tables and the month-by-hour table of E_Grid; its maxima, chosen by
// the user, never pass the demo inverter's 5 kW (an hour gives at most 5 kWh) and reach its clipping.
TEST_F(ResultFormTest, TheMonthByHourMaximaStayWithinTheInvertersPower) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  EXPECT_EQ(PredefinedTablesOf(stGrid).front(), mtG_Balances);
  const std::vector<tMonthTableIdent> pumping = PredefinedTablesOf(stPumping);
  EXPECT_NE(std::find(pumping.begin(), pumping.end(), mtP_PumpingLoss), pumping.end());
  const std::vector<tMonthTableIdent> grid = PredefinedTablesOf(stGrid);
  EXPECT_EQ(std::find(grid.begin(), grid.end(), mtP_PumpingLoss), grid.end());
  EXPECT_EQ(HourTableVariable("NoSuchVar", stGrid, *Session().Variant()->VarList), viE_Grid);
  EXPECT_EQ(HourTableVariable("GlobHor", stGrid, *Session().Variant()->VarList), viGlobHor);

  TResultTabForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_EQ(dlg.TableList()->count(), static_cast<int>(grid.size()) + 2);  // then the custom and hourly tables
  EXPECT_GT(dlg.VariableList()->count(), 3);  // the balances' variables
  dlg.TableList()->setCurrentRow(dlg.TableList()->count() - 1);
  EXPECT_FALSE(dlg.VariableList()->isVisible());
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("HourlyMaxRadioB")));
  ASSERT_NE(dlg.HourTable(), nullptr);
  EXPECT_EQ(dlg.HourTable()->TypeHorTab, kHorTabMaxima);
  TTableau* shown = nullptr;
  // Shown 1200 pixels wide from the dialog's left edge, but never further right than the work area's width less
  // 1224 (1920 - 1224 = 696 on the tests' screen), and on a narrow screen never left of the work area.
  for (const auto& [dialogLeft, areaLeft, areaWidth, left] :
       {std::tuple{900, 0, 1920, 696}, {300, 0, 1366, 142}, {50, 0, 1366, 50}, {500, 0, 1024, 0}, {2500, 1366, 1920, 2062}})
    EXPECT_EQ(HourTableWindowLeft(dialogLeft, areaLeft, areaWidth), left) << dialogLeft << " " << areaWidth;
  const QRect area = dlg.screen()->availableGeometry();
  ASSERT_EQ(area.width(), 1920);
  dlg.move(900, dlg.y());
  const int keptWidth = SharedTablForm().width();
  int shownLeft = -1, surfaceWidth = 0, shownRight = 0;
  dlg.OnTableWindow = [&](TTablForm& aWindow) {
    shown = aWindow.Tableau;
    QTimer::singleShot(0, &aWindow, [&] {
      shownLeft = aWindow.frameGeometry().left();
      shownRight = aWindow.frameGeometry().right();
      surfaceWidth = aWindow.TableSurface()->width();
      aWindow.close();
    });
  };
  tarvik_testing::Press(dlg, QStringLiteral("TableButton"));
  EXPECT_EQ(shown, dlg.HourTable());
  EXPECT_EQ(shownLeft, 696);
  // Laid out 1200 wide: 25 columns (the months' and 24 hours) over 1200 - 2 x 5 - 15 pixels (give or take the
  // rounding of the margins at the screen's text scale); the standard 640 would give 615.
  EXPECT_NEAR(dlg.HourTable()->WT, 1175, 2);
  EXPECT_GE(surfaceWidth, 1200 - 20);          // beside the window's scroll bar
  EXPECT_LT(shownRight, area.right());
  EXPECT_EQ(SharedTablForm().width(), keptWidth);
  const TResultMensHorTab& t = *dlg.HourTable();
  ASSERT_EQ(t.UnitTab, uikW);  // extremes are powers
  double most = 0;
  for (int h = 1; h <= 24; ++h)
    for (int m = 1; m <= t.NMonths; ++m) most = std::max(most, t.CellValue(h, m));
  EXPECT_LE(most, 5.0 + 1e-6);
  EXPECT_GT(most, 4.5);
}

// The tables' units: a monthly table shows the energy unit chosen in the dialog (the program's display unit);
// the month-by-hour table of E_Grid is put in MWh by the user (its cells a thousandth of the kWh ones, summing to
// the yearly energy), given 3 decimals (4 refused), and another kind of values chooses its unit again.
TEST_F(ResultFormTest, TheTablesShowTheUnitsChosenAndTheMonthByHourEnergyInMWh) {
  ASSERT_NE(GlobalUnits, nullptr);
  const TUnits savedUnits = *GlobalUnits;
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  const double yearkWh = Session().Variant()->TotalOf(viE_Grid, vaYear, uikWh);
  ASSERT_GT(yearkWh, 5000);  // the demo's 6 kWp: some 9 MWh a year
  TResultTabForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* units = dlg.findChild<QGroupBox*>(QStringLiteral("UnitsGroupB"));
  auto* hourUnits = dlg.findChild<QGroupBox*>(QStringLiteral("HourUnitsGroupB"));
  ASSERT_NE(units, nullptr);
  ASSERT_NE(hourUnits, nullptr);
  EXPECT_TRUE(units->isVisible());
  EXPECT_FALSE(dlg.findChild<QComboBox*>(QStringLiteral("HeadUnitsComboB"))->isVisible());  // pumping only
  // Opening changes no unit of the program's, though the lists offer those of monthly values.
  EXPECT_EQ(GlobalUnits->IrradUnit, savedUnits.IrradUnit);
  EXPECT_EQ(GlobalUnits->VolPmpUnit, savedUnits.VolPmpUnit);
  ASSERT_NO_FATAL_FAILURE(
      tarvik_testing::Choose(dlg.findChild<QComboBox*>(QStringLiteral("EnergyUnitsComboB")), QStringLiteral("MWh")));
  EXPECT_EQ(GlobalUnits->EnergyUnit, uiMWh);
  std::string gridUnit;
  std::string headerProject, headerVariant, headerSimulation;
  QString caption;
  dlg.OnTableWindow = [&](TTablForm& aWindow) {
    if (auto* t = dynamic_cast<TResultTab*>(aWindow.Tableau))
      for (int c = 1; c <= kMonthTableColumns; ++c)
        if (t->MonthTable.Column(c) == viE_Grid) gridUnit = TUnits::UName(t->UnitCol[static_cast<size_t>(c)]);
    QTimer::singleShot(0, &aWindow, [&aWindow, &caption] {
      aWindow.TableSurface()->grab();  // painted, as the user sees it
      caption = aWindow.windowTitle();
    });
    if (const TPrint* p = aWindow.PrintDocument()) {
      headerProject = p->ProjectName;
      headerVariant = p->VariantName;
      headerSimulation = p->SimDateAndVersion;
    }
    QTimer::singleShot(0, &aWindow, [&aWindow] { aWindow.close(); });
  };
  tarvik_testing::Press(dlg, QStringLiteral("TableButton"));
  EXPECT_EQ(gridUnit.rfind("MWh", 0), 0u) << gridUnit;
  // The window names the variant: the table's first title, the variant's comment, wins over its caption.
  EXPECT_EQ(caption, QString::fromStdString(TrimSpaces(Session().Variant()->Comment)));
  // The table's report has the variant's header: the project, the variant and when it was simulated.
  EXPECT_EQ(headerProject, Session().Project()->Comment);
  EXPECT_EQ(headerVariant, Session().Variant()->Comment);
  EXPECT_FALSE(headerVariant.empty());
  EXPECT_EQ(headerSimulation.rfind(UpperCaseStr(ExtensionFich(Session().VariantFiles()[static_cast<size_t>(Session().CurrentVariant())])) + ", ", 0), 0u)
      << headerSimulation;
  EXPECT_NE(headerSimulation.find(DateStr(Session().Variant()->DateCalcul, "dd/mm/yy")), std::string::npos)
      << headerSimulation;

  dlg.TableList()->setCurrentRow(dlg.TableList()->count() - 1);
  EXPECT_FALSE(units->isVisible());
  ASSERT_TRUE(hourUnits->isVisible());
  TResultMensHorTab& h = *dlg.HourTable();
  ASSERT_EQ(h.UnitTab, uikWh);  // the sums of one hour over a month stay below 2000 kWh
  const double noonJune = h.CellValue(13, 6);
  ASSERT_GT(noonJune, 10);
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("HourMWhRadioB")));
  EXPECT_EQ(dlg.HourTable()->UnitTab, uiMWh);
  EXPECT_NEAR(dlg.HourTable()->CellValue(13, 6), noonJune / 1000, 1e-9);
  double sum = 0;
  for (int hour = 1; hour <= 24; ++hour)
    for (int m = 1; m <= dlg.HourTable()->NMonths; ++m) sum += dlg.HourTable()->CellValue(hour, m);
  EXPECT_NEAR(sum, yearkWh / 1000, yearkWh / 1000 * 1e-4);
  auto* decimals = dlg.findChild<QLineEdit*>(QStringLiteral("DecimalsEdit"));
  dlg.activateWindow();  // the table window had the keys
  QTRY_VERIFY(dlg.isActiveWindow());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(decimals, QStringLiteral("3")));
  EXPECT_EQ(dlg.HourTable()->NDecTab, 3);
  tarvik_testing::Press(dlg.findChild<QToolButton*>(QStringLiteral("DecimalyUpDownUp")));
  EXPECT_EQ(dlg.HourTable()->NDecTab, 3);  // no more than 3
  tarvik_testing::Press(dlg.findChild<QToolButton*>(QStringLiteral("DecimalyUpDownDown")));
  EXPECT_EQ(dlg.HourTable()->NDecTab, 2);
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("HourlyMaxRadioB")));
  EXPECT_EQ(dlg.HourTable()->UnitTab, uikW);  // the maxima, below 2000 kW, in kW again
  EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("HourkWhRadioB"))->isChecked());
  *GlobalUnits = savedUnits;
}

TEST(ResultTabRules, TheCustomColumnsStopAtAnEmptyFieldAndTakeAVariableOnce) {
  const struct {
    const char* Text;
    std::vector<TVarIdent> Vars;
  } cases[] = {
      {"E_Grid;;GlobHor;", {viE_Grid}},
      {"NoSuchVar;GlobHor;E_Grid;", {viGlobHor, viE_Grid}},
      {"", {}},
      {"GlobHor;GlobInc;GlobEff;EArray;E_Grid;TArray;T_Amb;DiffHor;E_Avail;EArrMPP;E_User;", {viGlobHor, viGlobInc,
       viGlobEff, viEArray, viE_Grid, viTArray, viT_Amb, viDiffHor, viE_Avail, viEArrMPP}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCustomColumns(c.Text), c.Vars) << c.Text;
  EXPECT_EQ(CustomColumnsText({viGlobHor, viE_Grid}), "GlobHor;E_Grid;");
  std::vector<TVarIdent> vars{viE_Grid, viGlobHor};
  EXPECT_TRUE(InsertCustomVariable(vars, viTArray, 1));  // before the second
  EXPECT_TRUE(InsertCustomVariable(vars, viEArray, -1));
  EXPECT_FALSE(InsertCustomVariable(vars, viGlobHor, 0));
  EXPECT_EQ(vars, (std::vector<TVarIdent>{viE_Grid, viTArray, viGlobHor, viEArray}));
  std::vector<TVarIdent> full = cases[3].Vars;
  EXPECT_FALSE(InsertCustomVariable(full, viE_User, -1));
  EXPECT_EQ(full.size(), 10u);
}

// The custom table: its stored variables read back, one added from the tree before the selected one (the
// preferences take it at once), its title typed, the table shown with those columns; Remove without a choice
// says how.
TEST_F(ResultFormTest, TheCustomTableTakesItsVariablesFromTheTreeAndShowsThem) {
  ASSERT_NE(InitVar, nullptr);
  const std::string savedVal = InitVar->ResultTabVal, savedTitle = InitVar->ResultTabTitle;
  InitVar->ResultTabVal = "E_Grid;;GlobHor;";
  InitVar->ResultTabTitle = "";
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  TResultTabForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  int custom = -1;
  for (int i = 0; i < dlg.TableList()->count(); ++i)
    if (dlg.TableList()->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(mtGDPB_Custom)) custom = i;
  ASSERT_EQ(custom, dlg.TableList()->count() - 2);
  dlg.TableList()->setCurrentRow(custom);
  ASSERT_EQ(dlg.VariableList()->count(), 1);
  tarvik_testing::Press(dlg, QStringLiteral("DeleteParamBtn"));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].Text, UiText("SuppressVariableInfo", toCapital));
  dlg.VariableList()->setCurrentRow(0);
  tarvik_testing::Press(dlg, QStringLiteral("AddParamBtn"));
  ASSERT_TRUE(dlg.VariableTree()->isVisible());
  EXPECT_FALSE(dlg.TableList()->isVisible());
  QTreeWidgetItem* globHor = nullptr;
  for (QTreeWidgetItemIterator it(dlg.VariableTree()); *it != nullptr; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == static_cast<int>(viGlobHor)) globHor = *it;
  ASSERT_NE(globHor, nullptr);
  for (QTreeWidgetItem* p = globHor->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
  dlg.VariableTree()->scrollToItem(globHor);
  QTest::mouseClick(dlg.VariableTree()->viewport(), Qt::LeftButton, {},
                    dlg.VariableTree()->visualItemRect(globHor).center());
  EXPECT_EQ(dlg.CustomVariables(), (std::vector<TVarIdent>{viGlobHor, viE_Grid}));
  EXPECT_EQ(InitVar->ResultTabVal, "GlobHor;E_Grid;");
  tarvik_testing::Press(dlg, QStringLiteral("AddParamBtn"));  // the tree closes
  EXPECT_TRUE(dlg.TableList()->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("TitreTabEdit")), "My table"));
  EXPECT_EQ(dlg.TableList()->item(custom)->text(), QStringLiteral("My table"));
  bool monthly = false;
  dlg.OnTableWindow = [&](TTablForm& aWindow) {
    monthly = dynamic_cast<TResultTab*>(aWindow.Tableau) != nullptr;
    QTimer::singleShot(0, &aWindow, [&aWindow] { aWindow.close(); });
  };
  tarvik_testing::Press(dlg, QStringLiteral("TableButton"));
  EXPECT_TRUE(monthly);
  const TMonthTable& def = SharedMonthTable(mtGDPB_Custom);
  EXPECT_EQ(def.Column(1), viGlobHor);
  EXPECT_EQ(def.Column(2), viE_Grid);
  EXPECT_EQ(def.Title(), "My table");
  InitVar->ResultTabVal = savedVal;
  InitVar->ResultTabTitle = savedTitle;
}

// The predefined tables are the variant's own, set for its context: a free column the user gave the balances (the
// array's MPP energy, which the built-in balances do not show) is listed with them, shown in the table window and
// exported with them.
TEST_F(ResultFormTest, ThePredefinedTablesAreThoseTheVariantSetForItsContext) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TVCalcul& v = *Session().Variant();
  ASSERT_TRUE(v.VarList->Contains(viEArrMPP));
  const TMonthTable& builtIn = SharedMonthTable(mtG_Balances);
  for (int c = 1; c <= kMonthTableColumns; ++c) ASSERT_NE(builtIn.Column(c), viEArrMPP);
  v.TableCol_7 = viEArrMPP;
  TResultTabForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_EQ(PredefinedTablesOf(stGrid).front(), mtG_Balances);
  dlg.TableList()->setCurrentRow(1);
  dlg.TableList()->setCurrentRow(0);
  // Each variable listed by its acronym and label, and carrying its identifier.
  bool listed = false;
  const std::string acronym = v.VarList->VarSimulByIdent(viEArrMPP)->Acronym;
  for (int i = 0; i < dlg.VariableList()->count(); ++i)
    if (dlg.VariableList()->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(viEArrMPP))
      listed = dlg.VariableList()->item(i)->text().startsWith(QString::fromStdString(acronym + " - "));
  EXPECT_TRUE(listed);
  bool shown = false;
  dlg.OnTableWindow = [&](TTablForm& aWindow) {
    if (auto* t = dynamic_cast<TResultTab*>(aWindow.Tableau))
      for (int c = 1; c <= kMonthTableColumns; ++c) shown = shown || t->MonthTable.Column(c) == viEArrMPP;
    QTimer::singleShot(0, &aWindow, [&aWindow] { aWindow.close(); });
  };
  tarvik_testing::Press(dlg, QStringLiteral("TableButton"));
  EXPECT_TRUE(shown);
  EXPECT_NE(MonthlyTableText(v, mtG_Balances, {}, {}, ';').find("EArrMPP"), std::string::npos);
}

// The month-by-hour table's variable is changed among the variables whose hourly values the run kept (here
// GlobHor given hourly values of its own); the choice goes to the preferences and the table follows it.
TEST_F(ResultFormTest, TheMonthByHourVariableIsChangedAmongTheHourlyOnes) {
  ASSERT_NE(InitVar, nullptr);
  const std::string saved = InitVar->HourMthTabVal;
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TVCalcul& v = *Session().Variant();
  TVarSimul* globHor = v.VarList->VarSimulByIdent(viGlobHor);
  ASSERT_NE(globHor, nullptr);
  globHor->StandardInit(v.DateDebS, v.DateFinS);
  for (int h = 1; h <= globHor->NValHor; ++h) globHor->SetValHorSingle(h, 1.8);  // 500 W/m2
  globHor->AccumAllData();
  TResultTabForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.TableList()->setCurrentRow(dlg.TableList()->count() - 1);
  tarvik_testing::Press(dlg, QStringLiteral("ChangeVarHourBtn"));
  ASSERT_TRUE(dlg.VariableTree()->isVisible());
  QTreeWidgetItem* item = nullptr;
  bool notHourly = false;
  for (QTreeWidgetItemIterator it(dlg.VariableTree()); *it != nullptr; ++it) {
    const int id = (*it)->data(0, Qt::UserRole).toInt();
    if (id == static_cast<int>(viGlobHor)) item = *it;
    const TVarSimul* s = v.VarList->VarSimulByIdent(static_cast<TVarIdent>(id));
    if ((*it)->childCount() == 0 && s != nullptr && s->VarStore != vsGroup && s->VarAcc != vaHour) notHourly = true;
  }
  EXPECT_FALSE(notHourly);
  ASSERT_NE(item, nullptr);
  for (QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
  dlg.VariableTree()->scrollToItem(item);
  QTest::mouseClick(dlg.VariableTree()->viewport(), Qt::LeftButton, {}, dlg.VariableTree()->visualItemRect(item).center());
  ASSERT_NE(dlg.HourTable(), nullptr);
  EXPECT_EQ(dlg.HourTable()->Varident, viGlobHor);
  EXPECT_EQ(InitVar->HourMthTabVal, "GlobHor");
  EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("VariableLabel"))->text().startsWith(QStringLiteral("GlobHor - ")));
  InitVar->HourMthTabVal = saved;
}

// The sub-array panel by system kind, for the demo's three projects: the grid's inverter (one of 5 kW), the
// battery (24 elements of 2 V and 500 Ah in series: 48 V, 500 Ah) or the pump (one of 700 W at its highest head),
// the pumping layout and its control, and the water to lift in place of the module's MPP voltage and current: the
// needs' 22.29 m3/day and their head, the lake's level 10 m below (kept in bar: 0.981), in metres of water
// 0.981 x 10.197 = 10.00, "10.0".
TEST_F(ResultFormTest, TheSubArrayPanelShowsTheBatteryOrThePumpOfTheSystem) {
  ASSERT_NE(GlobalUnits, nullptr);
  const TUnits savedUnits = *GlobalUnits;
  GlobalUnits->HeadUnit = uimeterW;  // the figures below are in these units
  GlobalUnits->VolPmpUnit = uim3_month;  // the daily water is still said per day
  const struct {
    const char* Project;
    std::vector<std::pair<const char*, QString>> Labels;
    double Water;  // 0: the module's MPP rows
  } cases[] = {
      {"Greensboro_Demo.PRJ",
       {{"Par1RLabel", UiText("Inverter", toCapital)},
        {"Par1R", QStringLiteral("Grid 5 kW 1 MPPT")},
        {"Par2R", QStringLiteral("5.0")},  // 3 significant digits, no padding
        {"Par2RULabel", QStringLiteral(" kW")},
        {"Par3R", QStringLiteral("1")},
        {"Par2RLabel", UiText("InvUnitPower")},
        {"Par3RLabel", UiText("NbOfInv")},
        {"SystemVLabel", UiText("SystemType_Short", toCapital)},
        {"PVModuleVLabel", UiText("WksPVModules", toCapital)},
        {"PRLabel", QStringLiteral("PR")},
        {"AnnualYieldULabel", UiText("kWh_kWp_day")}},
       0},
      {"Greensboro_StandAlone.PRJ",
       {{"Par1RLabel", UiText("Battery", toCapital) + QStringLiteral(": ")},
        {"Par1R", QStringLiteral("Demo OPzS 2V 500Ah")},
        {"Par2R", QStringLiteral("48")},
        {"Par2RULabel", QStringLiteral(" V")},
        {"Par3R", QStringLiteral("500")},
        {"Par3RULabel", QStringLiteral(" Ah")},
        {"Par3LLabel", UiText("MPPVoltage")}},
       0},
      {"Greensboro_Pumping.PRJ",
       {{"Par1RLabel", UiText("Pump", toCapital) + QStringLiteral(": ")},
        {"Par1R", QStringLiteral("Demo Centrifugal 1 kW")},
        {"Par2RLabel", UiText("NomPower", toCapital)},
        {"Par2R", QStringLiteral("700")},
        {"Par3R", QString::fromStdString(PmpSystLayoutText(plLake))},
        {"Par4R", QString::fromStdString(TypeRegulPmpText(rpMPPT_DCConv))},
        {"Par3LLabel", UiText("AverHead", toCapital)},
        {"Par4LLabel", UiText("AvWaterNeeds", toCapital)},
        {"UnusedFracULabel", QStringLiteral("% of EarrMpp")}},
       22.29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Project);
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QString::fromLatin1(c.Project))));
    ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
    TResultForm dlg(Window.get(), Session(), false);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    for (const auto& [name, text] : c.Labels) {
      QLabel* l = Label(dlg, QString::fromLatin1(name));
      ASSERT_NE(l, nullptr) << name;
      EXPECT_EQ(l->text(), text) << name;
    }
    if (c.Water > 0) {
      EXPECT_EQ(Label(dlg, QStringLiteral("Par3L"))->text(), QStringLiteral("10.0"));
      EXPECT_EQ(Label(dlg, QStringLiteral("Par3LULabel"))->text(), QStringLiteral("mWC"));
      EXPECT_NEAR(Label(dlg, QStringLiteral("Par4L"))->text().toDouble(), c.Water, 0.01);
      EXPECT_EQ(Label(dlg, QStringLiteral("Par4LULabel"))->text(), QString::fromStdString(TUnits::UName(uim3_day)));
    }
  }
  // The pumping results still open, in US gallons of 3.785412 l: 22.29 m3 a day is 22.29 / 0.003785412 = 5888 a
  // day, said per day.
  GlobalUnits->VolPmpUnit = uiGalUS_m;
  {
    TResultForm dlg(Window.get(), Session(), false);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_NEAR(Label(dlg, QStringLiteral("Par4L"))->text().toDouble(), 22.29 / 0.003785412, 1.0);
    EXPECT_EQ(Label(dlg, QStringLiteral("Par4LULabel"))->text(), QString::fromStdString(TUnits::UName(uiGalUS_d)));
  }
  // Two pumps in series and two in parallel: the count, "units of" between blanks, the power and " W" in the value.
  TSysteme& system = *Session().Variant()->Systeme;
  system.NPumpsESerie = 2;
  system.NPumpsEParall = 2;
  {
    TResultForm dlg(Window.get(), Session(), false);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(Label(dlg, QStringLiteral("Par2RLabel"))->text(), UiText("Power", toCapital));
    EXPECT_EQ(Label(dlg, QStringLiteral("Par2R"))->text(), QStringLiteral("4 units of 700 W"));
    EXPECT_EQ(Label(dlg, QStringLiteral("Par2RULabel"))->text(), QString());
  }
  *GlobalUnits = savedUnits;
}

// A variant of three sub-arrays: the chooser says "/ 3", its arrows step the number within 1..3 and the panel shows
// the sub-array chosen at each step; a number typed outside is refused.
TEST_F(ResultFormTest, TheSubArrayChooserStepsWithinTheSubArraysAndShowsTheOneChosen) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TMainArray& array = *Session().Variant()->GetMainArray();
  ASSERT_EQ(array.NSubArrays(), 1);
  for (const char* name : {"East roof", "West roof"}) {
    auto sub = std::make_unique<TSubArray>();
    sub->CopyInstTyped(*array.SubArray(1));
    sub->Comment = name;
    array.AddSubArray(std::move(sub));
  }
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("SubArrayEdit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Label(dlg, QStringLiteral("SubArrayOfLabel"))->text(), QStringLiteral("/ 3"));
  const QString first = QString::fromStdString(array.SubArray(1)->Comment);
  const struct {
    const char* Button;
    const char* Number;
    QString Shown;
  } steps[] = {
      {"SubArrayUpDownDown", "1", first},  // not below 1
      {"SubArrayUpDownUp", "2", QStringLiteral("East roof")},
      {"SubArrayUpDownUp", "3", QStringLiteral("West roof")},
      {"SubArrayUpDownUp", "3", QStringLiteral("West roof")},  // not past the last
      {"SubArrayUpDownDown", "2", QStringLiteral("East roof")},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Button);
    tarvik_testing::Press(dlg, QString::fromLatin1(s.Button));
    EXPECT_EQ(edit->text().trimmed(), QString::fromLatin1(s.Number));
    EXPECT_EQ(Label(dlg, QStringLiteral("SubArrayLabel"))->text(), s.Shown);
  }
}

// The Report button previews the variant's report, built from the window's run.
TEST_F(ResultFormTest, TheReportButtonPreviewsTheVariantsReport) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  int pages = 0;
  TVCalcul* shown = nullptr;
  bool options = false, cover = false, compare = false;
  dlg.OnReportPreview = [&](TReportPreviewForm& aPreview) {
    QTimer::singleShot(0, &aPreview, [&] {
      QTRY_VERIFY_WITH_TIMEOUT(aPreview.PageCount() > 0, 30000);
      pages = aPreview.PageCount();
      shown = aPreview.Variant();
      // A variant's report, as from the dashboard: its options, its cover page and the comparison are offered.
      options = aPreview.SettingsButton()->isVisible();
      cover = aPreview.CoverPageButton()->isVisible();
      compare = aPreview.CompareButton()->isVisible();
      aPreview.close();
    });
  };
  tarvik_testing::Press(dlg, QStringLiteral("ReportBtn"));
  EXPECT_GT(pages, 2);  // cover, parameters, results at least
  EXPECT_EQ(shown, Session().Variant());
  EXPECT_TRUE(options);
  EXPECT_TRUE(cover);
  EXPECT_TRUE(compare);
}

// Where the 3D view cannot draw off screen, the report's scene picture is the editor's drawing, for the time of
// the preview; a drawing that fails gives no picture and is logged.
TEST_F(ResultFormTest, TheReportsScenePictureComesFromTheEditorWhereTheViewCannotDraw) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  TVCalcul& v = *Session().Variant();
  const bool hadScene = v.ShdScene != nullptr;
  if (!hadScene) v.ShdScene = std::make_unique<TShdScene>();
  auto* scene = dynamic_cast<TShdScene*>(v.ShdScene.get());
  ASSERT_NE(scene, nullptr);
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  bool during = false;
  dlg.OnReportPreview = [&](TReportPreviewForm& aPreview) {
    during = static_cast<bool>(scene->OnPrintRDP());
    QTimer::singleShot(0, &aPreview, [&aPreview] { aPreview.close(); });
  };
  tarvik_testing::Press(dlg, QStringLiteral("ReportBtn"));
  EXPECT_EQ(during, !TShdScene::SupportsARBExtensions());
  EXPECT_FALSE(static_cast<bool>(scene->OnPrintRDP()));
  if (!hadScene) v.ShdScene.reset();

  const TWindowOpeners kept = WindowOpeners();
  TWindowOpeners failing = kept;
  failing.ScenePicture = [](QWidget*, const TShdScene&, int, int, int) -> TBitmap {
    throw std::runtime_error("no rendering context");
  };
  SetWindowOpeners(failing);
  TShdScene empty;
  std::string log;
  {
    shading_test::TLogCapture capture("result_rdp");
    EXPECT_TRUE(TResultForm::OnPrintShadingsRDP(&dlg, empty, 400, 300, 96).Empty());
    log = capture.Text();
  }
  // A program log again for the tests after this one, which read theirs.
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("result_rdp_log")).toStdString(),
                                          16, 20, 5, 5));
  SetWindowOpeners(kept);
  for (const char* part : {"no rendering context", "TResultForm", "OnPrintShadingsRDP"})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
}

// A report that fails on its way to the preview is reported (logged at error level) and passed on to the caller;
// the variant keeps its text of the system's kind.
TEST_F(ResultFormTest, AReportThatFailsIsReportedAndPassedOn) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  TResultForm dlg(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const std::string kind = Session().Variant()->SystemKindString;
  dlg.OnReportPreview = [](TReportPreviewForm&) { throw std::runtime_error("no page set-up"); };
  std::string log;
  {
    shading_test::TLogCapture capture("result_report_fails");
    EXPECT_THROW(tarvik_testing::Press(dlg, QStringLiteral("ReportBtn")), std::runtime_error);
    log = capture.Text();
  }
  SetGlobalLog(std::make_unique<TLogFile>(tarvik_testing::UiTestFolder(QStringLiteral("result_report_log")).toStdString(),
                                          16, 20, 5, 5));
  for (const char* part : {"PrintPreviewForm: no page set-up", "TResultForm", "OnClickReport"})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  EXPECT_EQ(Session().Variant()->SystemKindString, kind);
  dlg.close();
}

// The graph choices come from the preferences of the system kind (a value past the last graph is passed over) and
// go back into them at Close, with the graph panels' sizes.
TEST_F(ResultFormTest, TheGraphChoicesAreKeptPerKindAndAnUnknownOneIsPassedOver) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  const QString keep = UIPrefsPath();
  const QString path = QDir(Projects).filePath(QStringLiteral("UIPrefs.ini"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ResultForm]\nGridPlotDef1=22\nGridPlotDef2=9\nPumpPlotDef3=5\nImage1Height=210\nImage1Width=350\n");
  }
  SetUIPrefsPath(path);
  int bottomWidth = 0;
  {
    TResultForm dlg(Window.get(), Session(), false);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.PlotDef(0), tPlotDefault::pdI_O);  // 22 passed over: the grid's default
    EXPECT_EQ(dlg.PlotDef(1), tPlotDefault::pdI_O);
    EXPECT_EQ(dlg.PlotDef(2), pdDistrESyst);  // the pumping key is not the grid's
    // The kept sizes of the graph panels; the third image's, not kept, its default.
    EXPECT_EQ(dlg.findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes().value(0), 210);
    EXPECT_EQ(dlg.findChild<QSplitter*>(QStringLiteral("TopGraphsPanel"))->sizes().value(0), 350);
    bottomWidth = dlg.findChild<QSplitter*>(QStringLiteral("BottomGraphsPanel"))->sizes().value(0);
    EXPECT_EQ(bottomWidth, 496);
    dlg.ShowGraphs({pdPR, pdPR, pdESystDay, pdDistrESyst});
    tarvik_testing::Press(dlg, QStringLiteral("CloseBtn"));
  }
  TUIPrefs prefs;
  ASSERT_TRUE(prefs.Load(path));
  EXPECT_EQ(prefs.Integer(QStringLiteral("ResultForm"), QStringLiteral("GridPlotDef1"), -1), 5);
  EXPECT_EQ(prefs.Integer(QStringLiteral("ResultForm"), QStringLiteral("GridPlotDef3"), -1), 11);
  EXPECT_EQ(prefs.Integer(QStringLiteral("ResultForm"), QStringLiteral("Image1Height"), -1), 210);
  EXPECT_EQ(prefs.Integer(QStringLiteral("ResultForm"), QStringLiteral("Image1Width"), -1), 350);
  EXPECT_EQ(prefs.Integer(QStringLiteral("ResultForm"), QStringLiteral("Image3Width"), -1), bottomWidth);
  SetUIPrefsPath(keep);
}

// Load: another variant of the project, which has no results in this session, closes the window with 16; the
// session (which the dashboard shows) holds the variant chosen. The choice starts at the variant used last (the
// preferences' number, from 1), else at the one shown, and the one loaded becomes the one used last.
TEST_F(ResultFormTest, LoadingAVariantWithoutResultsClosesWith16) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  ASSERT_GT(Session().VariantFiles().size(), 1u);
  ASSERT_EQ(Session().CurrentVariant(), 0);
  ASSERT_NE(InitVar, nullptr);
  const int32_t savedLast = InitVar->LastVCalcul;
  TResultForm dlg(Window.get(), Session(), false);
  std::vector<int> starts;
  dlg.ChooseVariant = [&](const std::vector<std::string>&, int aStart) {
    starts.push_back(aStart);
    return starts.size() == 1 ? -1 : 1;  // first kept, then the second variant
  };
  QTimer::singleShot(0, &dlg, [&dlg, this] {
    QTRY_VERIFY(dlg.FormReady());
    // The caption ends on the variant's comment in quotes after two blanks; the list is titled by the project.
    EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("  \"") + QString::fromStdString(Session().Variant()->Comment) +
                                           QLatin1Char('"')))
        << dlg.windowTitle().toStdString();
    EXPECT_EQ(dlg.LoadChoiceTitle(), UiText("Project_", toCapital) + QLatin1Char(' ') +
                                         QString::fromStdString(NomFichSansChemin(Session().ProjectPath())) +
                                         QStringLiteral(", ") + UiText("PleaseChooseSimulVariant") + QLatin1Char(':'));
    InitVar->LastVCalcul = 2;
    tarvik_testing::Press(dlg, QStringLiteral("LoadBtn"));
    InitVar->LastVCalcul = 99;  // no such variant any more
    tarvik_testing::Press(dlg, QStringLiteral("LoadBtn"));
  });
  EXPECT_EQ(dlg.Execute(), kResultLoadedWithout);
  EXPECT_EQ(starts, (std::vector<int>{1, 0}));
  EXPECT_EQ(InitVar->LastVCalcul, 2);
  InitVar->LastVCalcul = savedLast;
  EXPECT_EQ(Session().CurrentVariant(), 1);
  EXPECT_FALSE(Session().HasResults());
  ASSERT_NE(Session().Variant(), nullptr);
}

// The variant shown, chosen again in Load, is read again from its file: it comes without this session's results.
TEST_F(ResultFormTest, LoadingTheVariantShownReadsItAgain) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  ASSERT_EQ(Session().CurrentVariant(), 0);
  TResultForm dlg(Window.get(), Session(), false);
  dlg.ChooseVariant = [](const std::vector<std::string>&, int) { return 0; };
  QTimer::singleShot(0, &dlg, [&dlg] {
    QTRY_VERIFY(dlg.FormReady());
    tarvik_testing::Press(dlg, QStringLiteral("LoadBtn"));
  });
  EXPECT_EQ(dlg.Execute(), kResultLoadedWithout);
  EXPECT_EQ(Session().CurrentVariant(), 0);
  EXPECT_FALSE(Session().HasResults());
}

// Without a choice of its own, Load offers the project's variants in the object choice, on the one used last; a
// double click takes one.
TEST_F(ResultFormTest, LoadOffersTheProjectsVariantsInTheObjectChoice) {
  ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
  const size_t files = Session().VariantFiles().size();
  ASSERT_GT(files, 1u);
  ASSERT_NE(InitVar, nullptr);
  const int32_t savedLast = InitVar->LastVCalcul;
  InitVar->LastVCalcul = 2;
  TResultForm dlg(Window.get(), Session(), false);
  int rows = -1, current = -1;
  std::string picked;
  dlg.OnLoadChoice = [&](TChoixObjetPVForm& aChoice) {
    QTRY_VERIFY(aChoice.FormReady());
    QTreeView* view = aChoice.ComponentsLBox();
    rows = view->model()->rowCount();
    current = view->currentIndex().row();
    EXPECT_TRUE(aChoice.OKBtn()->isVisible());
    EXPECT_TRUE(aChoice.CancelBtn()->isVisible());
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    picked = aChoice.List().GetNomFByFileNo(view->model()->index(1, 0).data(Qt::UserRole).toInt());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!aChoice.isVisible());
    if (aChoice.isVisible()) QTimer::singleShot(0, &aChoice, [&aChoice] { aChoice.done(mrCancel); });
  };
  QTimer::singleShot(0, &dlg, [&dlg] {
    QTRY_VERIFY(dlg.FormReady());
    tarvik_testing::Press(dlg, QStringLiteral("LoadBtn"));
    if (dlg.isVisible()) dlg.close();
  });
  EXPECT_EQ(dlg.Execute(), kResultLoadedWithout);
  const int32_t last = InitVar->LastVCalcul;
  InitVar->LastVCalcul = savedLast;
  EXPECT_EQ(rows, static_cast<int>(files));
  EXPECT_EQ(current, 1);
  EXPECT_EQ(last, 2);
  // The session holds the variant of the row chosen.
  ASSERT_FALSE(picked.empty());
  const int now = Session().CurrentVariant();
  ASSERT_TRUE(now >= 0 && now < static_cast<int>(files));
  EXPECT_EQ(NomFichSansChemin(Session().VariantFiles()[static_cast<size_t>(now)]), NomFichSansChemin(picked));
}

// The dashboard's run opens the window at its end, and so does its Results button afterwards.
TEST_F(ResultFormTest, TheDashboardsRunAndResultsButtonOpenTheWindow) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  int opened = 0;
  Window->ProjectForm()->OnResultsWindow = [&](TResultForm& aDlg) {
    ++opened;
    QTimer::singleShot(0, &aDlg, [&aDlg] {
      QTRY_VERIFY(aDlg.FormReady());
      tarvik_testing::Press(aDlg, QStringLiteral("CloseBtn"));
    });
  };
  Window->ProjectForm()->ShowResultsAfterRun = true;
  // The dashboard's Simulation button opens the simulation dialog; the user runs the variant from there.
  const bool dontWarn = InitVar != nullptr && InitVar->SimStartDontWarn;
  if (InitVar) InitVar->SimStartDontWarn = true;
  Window->ProjectForm()->OnSimulationDialog = [](TSimulationForm& aForm) {
    QTimer::singleShot(0, &aForm, [&aForm] {
      QTRY_VERIFY(aForm.FormReady());
      QTest::mouseClick(aForm.SimulationButton(), Qt::LeftButton);
    });
  };
  QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
  if (InitVar) InitVar->SimStartDontWarn = dontWarn;
  ASSERT_TRUE(Session().HasResults());
  EXPECT_EQ(opened, 1);
  QPushButton* results = nullptr;
  for (QPushButton* b : Window->ProjectForm()->findChildren<QPushButton*>())
    if (b->text() == UiText("UiResults")) results = b;
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(results->isEnabled());
  QTest::mouseClick(results, Qt::LeftButton);
  EXPECT_EQ(opened, 2);
}

}  // namespace
}  // namespace tarvik::ui
