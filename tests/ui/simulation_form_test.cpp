// The simulation dialog and the hourly values dialog over a copy of the demo tree, as a user acts on them: the
// dashboard's Simulation button opens the dialog, whose Simulation button runs the variant (the yearly energy into
// the grid is the command line's); a variant that has results asks before it runs again; entries that are no edit
// (letter case of the comment, the output file's switch) leave the variant unflagged; tools without their dialog
// say why they are off. The hourly values chosen survive the dialog's next opening, Cancel changes nothing, and
// the variable selector keeps the order the user gives, through templates too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QDateEdit>
#include <QDir>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "project/batch/batch_table.h"
#include "project/system/system.h"
#include "site/horizon.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/result_var_rules.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/var_ident_combo.h"
#include "ui/framework/button_row.h"
#include <QComboBox>
#include <QVBoxLayout>
#include "ui/project/project_form.h"
#include "ui/results/result_form.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/hourly_values_form.h"
#include "ui/simulation/result_export_form.h"
#include "report/variant/result_export.h"
#include "base/environment/analytics.h"
#include "base/environment/init_var.h"
#include "util/text/units.h"
#include <QRadioButton>
#include "ui/simulation/simulation_batch.h"
#include "ui/simulation/simulation_form.h"
#include "ui/simulation/simulation_rules.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;
using tarvik_testing::Type;

// The model's own questions (simulate again, old shading tables), answered in turn and recorded.
class TSimBoxes : public TQtUiBridge {
 public:
  int MessageDlgDontAsk(const std::string& aText, TMsgDlgType, TMsgDlgButtons, int, bool&, const std::string&,
                        const std::string&) override {
    Texts.push_back(aText);
    return Answer;
  }
  int MessageBox(const std::string& aText, const std::string&, uint16_t) override {
    Texts.push_back(aText);
    return Answer;
  }
  int Answer = 7;  // No
  std::vector<std::string> Texts;
};

// Runs aStep once the modal dialog is on screen and filled.
void WhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      WhenReady(aForm, aStep);
    else
      aStep();
  });
}

TVarSimul* Var(TVCalcul& aVariant, TVarIdent aIdent) { return aVariant.VarList->VarSimulByIdent(aIdent); }

class SimulationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("simulation_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("simulation_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    Window->ProjectForm()->ShowResultsAfterRun = false;
    Previous = &UiBridge();
    SetUiBridge(&Boxes);
  }
  void TearDown() override { SetUiBridge(Previous); }
  void Open(const char* aProject) {
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(aProject))));
    Variant = Window->Session().Variant();
    ASSERT_NE(Variant, nullptr);
  }
  // The dialog from the dashboard's button; aInside acts on it once it shows and must close it.
  void FromDashboard(std::function<void(TSimulationForm&)> aInside) {
    bool opened = false;
    Window->ProjectForm()->OnSimulationDialog = [&](TSimulationForm& aForm) {
      opened = true;
      WhenReady(aForm, [&aForm, aInside] { aInside(aForm); });
    };
    QTest::mouseClick(Window->ProjectForm()->RunButton(), Qt::LeftButton);
    Window->ProjectForm()->OnSimulationDialog = {};
    EXPECT_TRUE(opened);
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
  TSimBoxes Boxes;
  TUiBridge* Previous = nullptr;
};

// The yearly energy into the grid the command line prints for a project (its header line, then its values).
std::string CliEGrid(const QString& aProject) {
  const std::optional<QString> value = tarvik_testing::CliColumnValue(
      tarvik_testing::RunCli({QStringLiteral("simulate"), aProject}).Text, QStringLiteral("E_Grid"));
  return value ? value->trimmed().toStdString() : std::string();
}

TEST_F(SimulationFormTest, TheDashboardRunsThroughTheDialogAndAsksBeforeARunAgain) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  // The summary names what will run, the tools the variant does not allow are off and say why.
  FromDashboard([](TSimulationForm& f) {
    EXPECT_FALSE(f.SummaryValue(true, 0)->text().isEmpty());  // the PV module's model
    EXPECT_EQ(f.SummaryCaption(true, 2)->text(), UiText("NbModules", toCapital));
    EXPECT_TRUE(f.HourlyValuesButton()->isEnabled());
    EXPECT_TRUE(f.BatchButton()->isEnabled());
    EXPECT_TRUE(f.OptimizationButton()->isEnabled());
    EXPECT_TRUE(f.AgeingButton()->isEnabled());
    EXPECT_TRUE(f.SpecialGraphsButton()->isEnabled());
    EXPECT_FALSE(f.ComparisonsButton()->isEnabled());
    EXPECT_EQ(f.ComparisonsButton()->toolTip(), QStringLiteral("Only for a variant of measured data."));
    EXPECT_TRUE(f.SystemOverviewButton()->isVisible());  // a grid system
    Press(f.SimulationButton());
  });
  ASSERT_TRUE(Window->Session().HasResults());
  const std::string cli = CliEGrid(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")));
  ASSERT_FALSE(cli.empty());
  EXPECT_EQ(Window->Session().YearlyValue("E_Grid"), cli);

  // With results, the run asks first; No closes the dialog and runs nothing.
  ASSERT_TRUE(Variant->HasValidResults());
  Boxes.Texts.clear();
  Boxes.Answer = 7;
  bool ran = false;
  bool started = true;
  FromDashboard([&](TSimulationForm& f) {
    EXPECT_TRUE(f.ResultsButton()->isEnabled());
    f.RunVariant = [&ran] { return ran = true; };
    Press(f.SimulationButton());
    started = f.RunStarted();
  });
  EXPECT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(started);
  // Yes runs it.
  Boxes.Answer = 6;
  FromDashboard([&](TSimulationForm& f) {
    f.RunVariant = [&ran] { return ran = true; };
    Press(f.SimulationButton());
  });
  EXPECT_TRUE(ran);
}

TEST_F(SimulationFormTest, OnlyRealChangesFlagTheVariant) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  const std::string comment = Variant->Comment;
  struct TCase {
    const char* What;
    std::function<void(TSimulationForm&)> Act;
    bool Edited;
  };
  const TCase cases[] = {
      {"letter case and blanks of the comment",
       [&](TSimulationForm& f) { Type(f.CommentEdit(), QString::fromStdString("  " + comment + " ").toUpper()); }, false},
      {"nothing", [](TSimulationForm&) {}, false},
      {"another comment", [](TSimulationForm& f) { Type(f.CommentEdit(), QStringLiteral("Another run")); }, true},
  };
  for (const TCase& c : cases) {
    Variant->Comment = comment;
    Variant->F_NeedsSaving = false;
    Window->Session().SetModified(false);
    TSimulationForm f(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    c.Act(f);
    Press(f, QStringLiteral("CloseBtn"));
    EXPECT_EQ(f.VariantEdited(), c.Edited) << c.What;
    EXPECT_EQ(Variant->NeedsSaving(), c.Edited) << c.What;
  }
  EXPECT_EQ(Variant->Comment, "Another run");  // Close keeps what was typed
  // Escape closes as Close does: what was typed is kept.
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Type(f.CommentEdit(), QStringLiteral("Typed, then escaped"));
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(Variant->Comment, "Typed, then escaped");
}

// Results and a run close the dialog with the results window's "loaded a variant without results" code, else with
// OK; the dialog then works on the dashboard's current variant.
TEST_F(SimulationFormTest, ResultsAndRunCloseWithTheResultsWindowsCode) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  // A run first: Results is offered for a variant that has some.
  FromDashboard([](TSimulationForm& f) { Press(f.SimulationButton()); });
  ASSERT_TRUE(Variant->HasValidResults());
  TVCalcul other;
  other.Comment = "Loaded in the results window";
  struct TCase {
    bool Run;
    int ResultsCode;
    int Expected;
  };
  for (const TCase c : {TCase{false, kResultLoadedWithout, mrSimulationResults}, TCase{false, kResultClosed, mrOk},
                        TCase{true, kResultLoadedWithout, mrSimulationResults}, TCase{true, 0, mrOk}}) {
    SCOPED_TRACE(std::to_string(c.Run) + " " + std::to_string(c.ResultsCode));
    Boxes.Answer = 6;
    TSimulationForm f(Window->ProjectForm(), *Variant);
    QWidget* parent = nullptr;
    f.ShowResults = [&](QWidget* aParent) {
      parent = aParent;
      return c.ResultsCode;
    };
    f.RunVariant = [&] { return c.ResultsCode; };
    f.CurrentVariant = [&]() -> TVCalcul* { return c.ResultsCode == kResultLoadedWithout ? &other : Variant; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    if (c.Run) Press(f.SimulationButton());
    else Press(f.ResultsButton());
    EXPECT_EQ(f.result(), c.Expected);
    if (!c.Run) {
      EXPECT_EQ(parent, &f);  // over the dialog
      EXPECT_EQ(&f.Variant(), c.ResultsCode == kResultLoadedWithout ? &other : Variant);
      EXPECT_EQ(f.CommentEdit()->text().toStdString(), f.Variant().Comment);
    }
  }
}

TEST_F(SimulationFormTest, AnEndBeforeTheBeginningIsBroughtBackAndTheUserTold) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  tarvik_testing::TMessageHook hook;
  TSimulationForm f(Window->ProjectForm(), *Variant);
  tarvik_testing::ReadBackAfterTyping(f);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  EXPECT_TRUE(f.EndDefault()->isChecked());  // the demo runs the whole meteo year
  // The end typed before the beginning: the picker's own limits keep it within the meteo year; the period's
  // order is the dialog's to mend.
  const TDate begin = Variant->DateDebSPrev;
  Variant->DateFinSPrev = TDate{begin.Year, 1, 1, 0, 0, 0};
  Variant->DateDebSPrev = TDate{begin.Year, 6, 1, 0, 0, 0};
  f.TransferController().StoreVariables();
  f.EndDate()->setFocus();
  QTest::keyClick(f.EndDate(), Qt::Key_Up);
  QTest::keyClick(f.EndDate(), Qt::Key_Tab);
  QTRY_VERIFY(hook.Count() >= 1);
  EXPECT_TRUE(hook.LastText().startsWith(QStringLiteral("The source meteo data run from "))) << hook.Texts();
  EXPECT_FALSE(Variant->DateFinSPrev.Month < Variant->DateDebSPrev.Month &&
               Variant->DateFinSPrev.Year == Variant->DateDebSPrev.Year);
  f.reject();
}

TEST_F(SimulationFormTest, StandAloneOffersNoAgeingNorOverview) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_StandAlone.PRJ"));
  const TSimulationToolRules r = SimulationToolRules(*Variant);
  EXPECT_FALSE(r.Ageing);
  EXPECT_FALSE(r.SystemOverview);
  EXPECT_TRUE(r.Batch);
  EXPECT_FALSE(r.Comparisons);
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  EXPECT_FALSE(f.SystemOverviewButton()->isVisible());
  EXPECT_EQ(f.AgeingButton()->toolTip(), QStringLiteral("Not for stand-alone systems with batteries, nor for measured data."));
  EXPECT_EQ(f.SummaryCaption(true, 0)->text(), QStringLiteral("Battery"));
  f.reject();
}

// The horizon line says the mean height of the variant's horizon, or that it is free.
TEST_F(SimulationFormTest, TheHorizonLineGivesTheMeanHeight) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  Variant->Horizon.reset();
  EXPECT_EQ(SimulationSummary(*Variant).Horizon, "Free horizon");
  Variant->Horizon = std::make_unique<TStoredHorizon>(Variant);
  const double pi = std::numbers::pi, h = 12.5 * pi / 180;
  Variant->Horizon->Horizon.SetLine({{-pi / 2, h}, {0, h}, {pi / 2, h}, {pi, h}});
  Variant->Horizon->Horizon.Calcul = 1;  // switched on, as the horizon editor leaves a line that rises
  EXPECT_EQ(SimulationSummary(*Variant).Horizon, "Average horizon height 12.5" + TUnits::UName(uiDeg));
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("HorizonVLabel"))->text().startsWith(QStringLiteral("Average horizon height")));
  f.reject();
}

// The buttons at the bottom stand in the same places for a stand-alone variant, whose overview button is hidden,
// as for a grid-connected one: a user who closes with the button on the right never starts a run instead.
TEST_F(SimulationFormTest, TheButtonsStandInTheSamePlacesWithOrWithoutTheOverview) {
  std::map<std::string, std::pair<int, int>> places;
  for (const char* project : {"Greensboro_Demo.PRJ", "Greensboro_StandAlone.PRJ"}) {
    ASSERT_NO_FATAL_FAILURE(Open(project));
    TSimulationForm f(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    f.resize(900, f.height());
    QApplication::processEvents();
    const auto* simulation = f.findChild<QPushButton*>(QStringLiteral("SimulationBtn"));
    const auto* close = f.findChild<QPushButton*>(QStringLiteral("CloseBtn"));
    ASSERT_NE(simulation, nullptr);
    ASSERT_NE(close, nullptr);
    places[project] = {simulation->mapTo(&f, QPoint(0, 0)).x(), close->mapTo(&f, QPoint(0, 0)).x()};
    f.reject();
  }
  EXPECT_EQ(places["Greensboro_StandAlone.PRJ"], places["Greensboro_Demo.PRJ"]);
}

// The pumping demo (its files: a lake, one "Demo Centrifugal 1 kW" pump of 700 W at its highest head, 22.29 m3 a
// day lifted over 2 bar) summed up as the water to lift and the pump that lifts it.
TEST_F(SimulationFormTest, PumpingNamesTheWaterToLiftAndThePump) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Pumping.PRJ"));
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  std::vector<std::string> shown;
  for (bool left : {true, false})
    for (int i = 0; i < 4; ++i)
      shown.push_back(f.SummaryCaption(left, i)->text().toStdString() + "|" + f.SummaryValue(left, i)->text().toStdString());
  // The lake's level 10 m below, kept as 0.981 bar: of water at 20 degC 0.981e5 Pa / (998.2 kg/m3 x 9.807 m/s2)
  // = 10.0 m.
  EXPECT_EQ(shown[2], "Average head|10.0");
  EXPECT_EQ(shown[3], "Average water needs|22.29");
  EXPECT_EQ(shown[4], "Pump: |Demo Centrifugal 1 kW");
  EXPECT_EQ(shown[5], "Nominal power|700");
  EXPECT_EQ(shown[6], "System type|Lake or river to storage");
  EXPECT_EQ(shown[7], "Configuration|MPPT DC-DC converter");
  f.reject();
  // Two pumps in parallel: their count and the power of each.
  Variant->Systeme->NPumpsEParall = 2;
  TSimulationForm two(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(two));
  EXPECT_EQ(two.SummaryCaption(false, 1)->text(), QStringLiteral("Power"));
  EXPECT_EQ(two.SummaryValue(false, 1)->text(), QStringLiteral("2 units of 700 W"));
  two.reject();
  // The daily water is said per day in the unit chosen's day twin, whatever period that unit has: 22.29 m3 a day,
  // in US gallons of 3.785412 l, 22.29 / 0.003785412 = 5888.4 a day (shown whole).
  ASSERT_NE(GlobalUnits, nullptr);
  const TUnits savedUnits = *GlobalUnits;
  const struct {
    tUnitIdent Chosen, Shown;
    const char* Value;
  } units[] = {{uim3_day, uim3_day, "22.29"},
               {uim3_month, uim3_day, "22.29"},
               {uim3_year, uim3_day, "22.29"},
               {uiGalUS_m, uiGalUS_d, "5888"}};
  for (const auto& u : units) {
    SCOPED_TRACE(TUnits::UName(u.Chosen));
    GlobalUnits->VolPmpUnit = u.Chosen;
    const TSummaryLine line = SimulationSummary(*Variant).Left[3];
    EXPECT_EQ(line.Value, u.Value);
    EXPECT_EQ(line.Unit, TUnits::UName(u.Shown));
  }
  *GlobalUnits = savedUnits;
}

// The special graphs' dialog opens on graphs that took the simulation's dates where they had none.
TEST_F(SimulationFormTest, TheSpecialGraphsTakeTheSimulationDatesBeforeTheirDialog) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  TSimulPlotSet set;
  set.Plots.push_back(std::make_unique<TSimulPlot>(Variant));
  set.Plots.back()->Comment = "Undated";
  WriteSimulPlotsBlockInPlace(set, Variant->SimulPlots);
  const uint8_t year = Variant->DateDebSPrev.Year;
  Variant->DateDebSPrev = TDate{year, 3, 1, 0, 0, 0};
  Variant->DateFinSPrev = TDate{year, 4, 30, 23, 0, 0};
  TSimulationForm f(Window->ProjectForm(), *Variant);
  TDate seenBeg{}, seenEnd{};
  f.OpenSpecialGraphs = [&](QWidget*, TVCalcul& bVariant) {
    TSimulPlotSet read;
    ASSERT_TRUE(ReadSimulPlotsBlock(bVariant.SimulPlots, read, &bVariant).HasNoFatalError());
    ASSERT_EQ(read.Plots.size(), 1u);
    seenBeg = read.Plots[0]->DateDebP;
    seenEnd = read.Plots[0]->DateFinP;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(f.SpecialGraphsButton());
  EXPECT_EQ(seenBeg.Month, Variant->DateDebSPrev.Month);
  EXPECT_EQ(seenBeg.Day, Variant->DateDebSPrev.Day);
  EXPECT_EQ(seenEnd.Month, Variant->DateFinSPrev.Month);
  EXPECT_EQ(seenEnd.Day, Variant->DateFinSPrev.Day);
  f.reject();
}

// A DC-grid variant (the demo's array feeding a DC line): on the left only the array's MPP current; on the right
// the line's supply voltage, the array's nominal power and MPP voltage; no caption stands without its value.
TEST_F(SimulationFormTest, ADcGridNamesItsArrayAndItsOperatingPoint) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  Variant->Systeme->SystemType = stDCGrid;
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  std::vector<std::string> captions;
  for (bool left : {true, false})
    for (int i = 0; i < 4; ++i) {
      const QString caption = f.SummaryCaption(left, i)->text();
      const QString value = f.SummaryValue(left, i)->text();
      EXPECT_EQ(caption.isEmpty(), value.isEmpty()) << caption.toStdString() << "|" << value.toStdString();
      captions.push_back(caption.toStdString());
    }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(captions[static_cast<size_t>(i)], "") << i;
  EXPECT_EQ(captions[3], UiText("UiSimMppCurrent").toStdString());
  EXPECT_EQ(captions[6], UiText("UiSimNominalPower").toStdString());
  EXPECT_EQ(captions[7], UiText("UiSimMppVoltage").toStdString());
  f.reject();
}

// The dialog's groups, tools and summary say what they are in the program's shared words (a grid variant).
TEST_F(SimulationFormTest, TheCaptionsAreTheProgramsSharedTexts) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const struct {
    const char* Name;
    QString Text;
  } cases[] = {
      {"ProjectGroupB", UiText("SimulationParams", toCapital)},
      {"PreliminaryGroupB", UiText("AdvancedTools", toCapital)},
      {"SimulprelimInfoLabel", UiText("OptionalFurtherDefinitions", toCapital) + QLatin1Char(' ') +
                                   UiText("ForRefinedDataAnalysis")},
      {"SimulValHorBtn", UiText("HourlyDataStorage")},
      {"BatchSimulBtn", UiText("BatchSimulation", toCapital)},
      {"AgingToolBtn", UiText("AgingToolBtn")},
      {"OutputFileGroupB", UiText("OutputFile", toCapital) + QStringLiteral(" .csv")},
      {"SimulationGroupBox", UiText("SimulationDates", toCapital)},
      {"BatchModeGroupB", UiText("BatchModeParameterFile", toCapital)},
      {"Par1LLabel", UiText("PVModule", toCapital)},
      {"Par2LLabel", UiText("UnitPower", toCapital)},
      {"Par3RLabel", UiText("NbInverters", toCapital)},
      {"Par4RLabel", UiText("PNomAC", toCapital)},
  };
  for (const auto& c : cases) {
    QWidget* w = f.findChild<QWidget*>(QLatin1String(c.Name));
    ASSERT_NE(w, nullptr) << c.Name;
    QString text;
    if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    EXPECT_EQ(text, c.Text) << c.Name;
  }
  EXPECT_TRUE(f.windowTitle().startsWith(UiText("Simulation", toCapital) + QStringLiteral(", ") +
                                         UiText("Variant", toCapital) + QStringLiteral("  \"")));
  f.reject();
}

// With usage statistics on, the run started from the dialog is recorded with what kind of system runs (the demo:
// grid-connected, 6 kWp, a fixed plane, no horizon); without a recorder nothing is.
TEST_F(SimulationFormTest, TheRunStartedIsRecordedInTheUsageStatistics) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
  FromDashboard([](TSimulationForm& f) {
    f.RunVariant = [] { return true; };
    Press(f.SimulationButton());
  });
  const std::string json = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  EXPECT_NE(json.find("\"name\":\"StartSimul\",\"dim\":[{\"SystemType\":\"Grid\"},{\"SystemSize\":6}"), std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"ProjectHasHorizon\":false}"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"ProjectOrientation\":\"FixedPlane\"}"), std::string::npos) << json;
  FromDashboard([](TSimulationForm& f) {
    f.RunVariant = [] { return true; };
    Press(f.SimulationButton());
  });
  EXPECT_EQ(GlobalAnalytics(), nullptr);
}

// ---- Batch mode ----

// The batch as a user makes and runs it: the batch dialog (from the simulation dialog's tool) ticks the plane's
// tilt and every result and writes the parameter file of one run (the variant's present values); the user adds a
// flat plane's line in a spreadsheet; Simulation asks, Yes runs both lines under the progress window and says
// where the results file is. The present values give the ordinary run's yearly energy into the grid; the flat
// plane receives the horizontal global, neither more nor less (no tilt, so no ground and no sky lost). An aborted
// batch writes no results file; No to the question leaves the batch mode for an ordinary run.
TEST_F(SimulationFormTest, ABatchRunsEveryLineOfItsFileAndNoLeavesTheBatchMode) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  FromDashboard([](TSimulationForm& f) { Press(f.SimulationButton()); });
  ASSERT_TRUE(Window->Session().HasResults());
  std::string runEGrid, runUnit;
  for (const TYearlyValue& y : Window->Session().Yearly())
    if (y.Name == "E_Grid") runEGrid = y.Value, runUnit = y.Unit;
  ASSERT_FALSE(runEGrid.empty());

  const std::filesystem::path folder = std::filesystem::path(Projects.toStdString()).parent_path() / "batch_runs";
  std::filesystem::create_directories(folder);
  tarvik_testing::TMessageHook hook;
  std::string paramsFile, opened;
  FromDashboard([&](TSimulationForm& f) {
    f.BatchFolder = folder.string();
    f.OpenFolder = [&opened](const std::string& aFolder) { opened = aFolder; };
    EXPECT_FALSE(f.BatchGroup()->isVisible());
    // The batch dialog, modal over this one: the tilt ticked, every result chosen, OK.
    QTimer::singleShot(10, &f, [&] {
      std::function<void()> act = [&] {
        auto* b = dynamic_cast<TFormAnc*>(QApplication::activeModalWidget());
        if (b == nullptr || b == &f || !b->FormReady()) return QTimer::singleShot(10, &f, act);
        b->findChild<QTabWidget*>(QStringLiteral("GeneralPageControl"))->setCurrentIndex(1);
        b->findChild<QTabWidget*>(QStringLiteral("ParamsPageControl"))->setCurrentIndex(1);
        Press(b->findChild<QCheckBox*>(QStringLiteral("FixedTiltCheckB")));
        b->findChild<QTabWidget*>(QStringLiteral("GeneralPageControl"))->setCurrentIndex(2);
        Press(*b, QStringLiteral("SelectAllBtn"));
        Press(*b, QStringLiteral("OKBtn"));
      };
      act();
    });
    Press(f.BatchButton());
    ASSERT_TRUE(Variant->IsBatchModeActivated());
    EXPECT_TRUE(f.BatchGroup()->isVisible());
    paramsFile = f.BatchFileLabel()->text().toStdString();
    Press(f.OpenBatchFolderButton());
    f.reject();
  });
  EXPECT_EQ(opened, folder.string());
  ASSERT_FALSE(paramsFile.empty());
  ASSERT_TRUE(std::filesystem::exists(folder / paramsFile)) << paramsFile;
  {
    // The user's second line: the same run on a flat plane (the columns: ident, tilt, comment).
    std::ifstream in(folder / paramsFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find("SIM_1");
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at) + 1;
    const char sep = text[at + 5];
    text.insert(end, std::string("SIM_2") + sep + "0" + sep + "flat\r\n");
    std::ofstream(folder / paramsFile, std::ios::binary | std::ios::trunc) << text;
  }
  const auto resultsFiles = [&folder] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().find("Results") != std::string::npos) found.push_back(e.path().string());
    return found;
  };

  // Yes: both lines run.
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{"", "", "u", "1.0.0"}));
  hook.Clear();
  hook.AnswerNext(true);
  Boxes.Texts.clear();
  TProgressSink* sink = nullptr;
  FromDashboard([&](TSimulationForm& f) {
    f.BatchFolder = folder.string();
    f.BatchThreads = 1;
    EXPECT_TRUE(f.BatchGroup()->isVisible());
    f.OnBatchProgress = [&sink](TThreadProgressForm& p) { sink = &p.Sink(); };
    Press(f.SimulationButton());
  });
  const std::string json = GlobalAnalytics()->SessionJson();
  SetGlobalAnalytics(nullptr);
  // Recorded as a batch, not as one run.
  EXPECT_NE(json.find("\"name\":\"StartSimulBatch\",\"dim\":[{\"SystemType\":\"Grid\"}"), std::string::npos) << json;
  EXPECT_NE(sink, nullptr);  // under the progress window
  // The question, then the batch's own box naming the results file: told once, not again by the dialog.
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.Messages()[0].Kind, tUiMessageKind::Ask);
  const std::vector<std::string> written = resultsFiles();
  ASSERT_EQ(written.size(), 1u);
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0].rfind(T("BatchExecutionCompleted"), 0), 0u) << Boxes.Texts[0];
  EXPECT_NE(Boxes.Texts[0].find(std::filesystem::path(written[0]).filename().string()), std::string::npos)
      << Boxes.Texts[0];
  TBatchParametersTable table;
  ASSERT_FALSE(table.LoadFromFile(written[0], nullptr, true).HasFatalError());
  ASSERT_EQ(table.SIMLines().size(), 2u);
  const int present = table.SIMLines()[0], flat = table.SIMLines()[1];
  ASSERT_FALSE(table.GetResultVar(viE_Grid, present).empty());
  // The results file's energy unit is the batch's own; the run's figure is brought to it.
  std::ifstream res(written[0]);
  std::string line, unit;
  std::vector<std::string> lines;
  while (std::getline(res, line)) lines.push_back(line);
  for (size_t i = 0; i + 1 < lines.size() && unit.empty(); ++i) {
    const QStringList titles = QString::fromStdString(lines[i]).split(QLatin1Char(';'));
    if (const int col = titles.indexOf(QStringLiteral("E_Grid")); col >= 0)
      unit = QString::fromStdString(lines[i + 1]).split(QLatin1Char(';')).value(col).trimmed().toStdString();
  }
  const double factor = unit == runUnit ? 1.0 : unit == "MWh" && runUnit == "kWh" ? 1e-3 : unit == "kWh" && runUnit == "MWh" ? 1e3 : 0.0;
  ASSERT_NE(factor, 0.0) << unit << " / " << runUnit;
  EXPECT_NEAR(std::stod(table.GetResultVar(viE_Grid, present)), std::stod(runEGrid) * factor,
              std::stod(runEGrid) * factor * 1e-3);
  const double flatInc = std::stod(table.GetResultVar(viGlobInc, flat));
  EXPECT_NEAR(flatInc, std::stod(table.GetResultVar(viGlobHor, flat)), flatInc * 1e-3);
  EXPECT_GT(std::stod(table.GetResultVar(viGlobInc, present)), flatInc);  // the demo's tilted plane at 36 deg N
  EXPECT_TRUE(Variant->IsBatchModeActivated());  // the batch mode stays for the next run

  // Aborted: no results file, the abort said.
  hook.Clear();
  hook.AnswerNext(true);
  Boxes.Texts.clear();
  FromDashboard([&](TSimulationForm& f) {
    f.BatchFolder = folder.string();
    f.OnBatchProgress = [](TThreadProgressForm& p) {
      p.Sink().HoldReportsUntilAbort();
      p.ConfirmAbort = [](TThreadProgressForm&) { return true; };
      p.OnRefresh = [](TThreadProgressForm& q) {
        if (q.Sink().Updates() > 0 && !q.Sink().AbortRequested()) q.Abort();
      };
    };
    Press(f.SimulationButton());
  });
  EXPECT_EQ(resultsFiles().size(), 1u);
  EXPECT_EQ(hook.Count(), 1) << hook.Texts();
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0], T("BatchRunAbortedSuccessfully"));

  // No: an ordinary run, with its own question (the variant has results).
  hook.Clear();
  hook.AnswerNext(false);
  Boxes.Texts.clear();
  Boxes.Answer = 6;
  bool ran = false;
  FromDashboard([&](TSimulationForm& f) {
    f.BatchFolder = folder.string();
    f.RunVariant = [&ran] { return ran = true; };
    Press(f.SimulationButton());
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_FALSE(Variant->IsBatchModeActivated());
  EXPECT_EQ(resultsFiles().size(), 1u);
  FromDashboard([](TSimulationForm& f) {
    EXPECT_FALSE(f.BatchGroup()->isVisible());
    f.reject();
  });
}

// What the dialog adds to the batch's own boxes: nothing once they have told the outcome, save the reports not
// written; why a batch that could not start did not.
TEST(VariantBatchMessage, AddsOnlyWhatTheBatchsBoxesDidNotSay) {
  tarvik_testing::EnsureUiApp();
  TVariantBatchOutcome done;
  done.Told = true;
  done.Exec.ResultsFile = "/w/UserBatch/Demo_BatchResults_0.CSV";
  done.Exec.BatchErrors.Add(efGEN_Err, {}, "SIM_2");
  EXPECT_EQ(VariantBatchMessage(done), "");
  done.ReportsFailed.push_back("SIM_1: no room");
  EXPECT_EQ(VariantBatchMessage(done), "Report not written: SIM_1: no room");
  TVariantBatchOutcome aborted;
  aborted.Told = true;
  aborted.Exec.Result.SetError(efBTM_BatchAbortedByUser, {});
  EXPECT_EQ(VariantBatchMessage(aborted), "");

  TVariantBatchOutcome refused;
  refused.Exec.Result.SetError(efBTM_ColTitleNotRecognized, {}, "tilt", "Plane");
  EXPECT_EQ(VariantBatchMessage(refused).rfind("Errors in the batch parameter file:\n", 0), 0u);
  TVariantBatchOutcome stopped;
  stopped.Exec.Result.SetError(efBTM_BatchAbortedByUser, {});
  EXPECT_EQ(VariantBatchMessage(stopped), "The batch run was aborted.");
}

// ---- Hourly values ----

TEST_F(SimulationFormTest, HourlyChoiceIsKeptOnOkOnlyAndSurvivesTheNextOpening) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_StandAlone.PRJ"));
  PrepareVariantForSimulation(*Variant);
  const TVarIdentSet before = Variant->GetHourlyVars();
  ASSERT_FALSE(before.empty());
  {
    // Cancel after Select All and after Reset Default leaves every accumulation.
    THourlyValuesForm h(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(h));
    h.Action("SelectAllAction")->trigger();
    EXPECT_GT(h.Selector().GetNVar(), static_cast<int>(before.size()));
    h.Action("ResetDefaultAction")->trigger();
    Press(h, QStringLiteral("CancelBtn"));
    EXPECT_EQ(Variant->GetHourlyVars(), before);
  }
  {
    // Reset Default on a stand-alone system: the common defaults and the battery's, and nothing else.
    THourlyValuesForm h(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(h));
    h.Action("UnselectAllAction")->trigger();
    EXPECT_EQ(h.Selector().GetNVar(), 0);
    h.Action("ResetDefaultAction")->trigger();
    TVarIdentSet expected;
    for (TVarIdent v : TVarSimulList::DefaultHourlyVars(stBattery))
      if (Variant->VarList->Contains(v) && ResultVarOffered(v, false)) expected.push_back(v);
    EXPECT_EQ(h.Selector().GetVarIdents(), expected);
    EXPECT_TRUE(std::find(expected.begin(), expected.end(), viSOC_End) != expected.end());
    h.reject();
  }
  {
    // Unselect All then OK: every variable kept per month, the variant edited.
    Variant->F_NeedsSaving = false;
    THourlyValuesForm h(Window->ProjectForm(), *Variant);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(h));
    h.Action("UnselectAllAction")->trigger();
    Press(h, QStringLiteral("OKBtn"));
    EXPECT_EQ(Variant->VarList->NVarHour(), 0);
    EXPECT_TRUE(Variant->NeedsSaving());
  }
  // One variable chosen, then the simulation dialog opened again on the variant without results: the choice stays
  // (it used to be rebuilt from the defaults at every opening).
  ASSERT_FALSE(Variant->HasValidResults());
  Variant->SetHourlyVars({viE_User});
  TSimulationForm f(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  f.reject();
  EXPECT_EQ(Var(*Variant, viE_User)->VarAcc, vaHour);
  EXPECT_EQ(Var(*Variant, viSOC_End)->VarAcc, vaMonth);
}

TEST_F(SimulationFormTest, TheSelectorKeepsTheUsersOrderAndItsTemplates) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  PrepareVariantForSimulation(*Variant);
  THourlyValuesForm h(Window->ProjectForm(), *Variant);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(h));
  // Help is among the tools, with its hint; the bottom row has none.
  auto* help = h.findChild<QToolButton*>(QStringLiteral("HelpActionBtn"));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->toolTip(), UiText("Help", toCapital));
  auto* bottomHelp = h.findChild<QPushButton*>(QStringLiteral("HelpBtn"));
  EXPECT_TRUE(bottomHelp == nullptr || !bottomHelp->isVisible());
  TResultVarSelector& s = h.Selector();
  // The order given, not the tree's.
  s.SetSelection({viE_Grid, viGlobHor, viEArray});
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viE_Grid, viGlobHor, viEArray}));
  // A drop moves the item; a drop past the last puts it last; on itself nothing.
  s.MoveChosen(0, 2);
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viGlobHor, viEArray, viE_Grid}));
  s.MoveChosen(0, 99);
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viEArray, viE_Grid, viGlobHor}));
  s.MoveChosen(1, 1);
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viEArray, viE_Grid, viGlobHor}));
  // A right click on a listed variable takes it out, its box in the tree unticked.
  QListWidget* list = h.Chosen();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viEArray, viGlobHor}));

  // Two variables of one label: unticking the second takes out its own line, not the first of that caption.
  s.UnselectAll();
  QTreeWidgetItem* meteo = h.Tree()->topLevelItem(0);
  ASSERT_GE(meteo->childCount(), 2);
  QTreeWidgetItem* first = meteo->child(0);
  QTreeWidgetItem* second = meteo->child(1);
  second->setText(1, first->text(1));  // a caption, not a tick: the list does not follow it
  first->setCheckState(0, Qt::Checked);
  second->setCheckState(0, Qt::Checked);
  second->setCheckState(0, Qt::Unchecked);
  ASSERT_EQ(s.GetNVar(), 1);
  EXPECT_EQ(static_cast<int>(s.GetVarIdents()[0]), first->data(0, Qt::UserRole).toInt());

  // A heading's box ticks its variables, appended in the tree's order.
  s.UnselectAll();
  QTreeWidgetItem* heading = h.Tree()->topLevelItem(0);
  heading->setCheckState(0, Qt::Checked);
  ASSERT_EQ(s.GetNVar(), heading->childCount());
  for (int i = 0; i < heading->childCount(); ++i)
    EXPECT_EQ(static_cast<int>(s.GetVarIdents()[static_cast<size_t>(i)]), heading->child(i)->data(0, Qt::UserRole).toInt());

  // A template saved and loaded again ticks the same variables, in the tree's order.
  const std::string file = (std::filesystem::path(Projects.toStdString()) / "Chosen.rvt").string();
  s.ChooseFile = [&file](bool, const QString&) { return QString::fromStdString(file); };
  s.SetSelection({viE_Grid, viGlobHor});
  ASSERT_TRUE(s.SaveAsTemplate(&h));
  s.UnselectAll();
  ASSERT_TRUE(s.LoadFromTemplate(&h));
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viGlobHor, viE_Grid}));
  // A file that is no template is reported and changes nothing.
  std::ofstream(file) << "not a template\n";
  tarvik_testing::TMessageHook hook;
  EXPECT_FALSE(s.LoadFromTemplate(&h));
  EXPECT_EQ(hook.Count(), 1);
  EXPECT_EQ(s.GetVarIdents(), (TVarIdentSet{viGlobHor, viE_Grid}));
  h.reject();
}

TEST(ResultVarRules, OffersEachHeadingOnceAndHidesTheInnerVariables) {
  tarvik_testing::EnsureUiApp();
  TVarSimulList list;
  for (TVarIdent v : {viFlags, viGlobHor, viDiffHor, viDifIHor, viPRTemp, viE_Grid}) list.AddVariable(v);
  const auto groups = OfferedResultVars(list, false);
  std::vector<TVarIdent> offered;
  for (const auto& g : groups)
    for (const auto& v : g.Vars) offered.push_back(v.Ident);
  EXPECT_EQ(offered, (std::vector<TVarIdent>{viGlobHor, viDiffHor, viE_Grid}));
  ASSERT_EQ(groups.size(), 2u);  // the meteo heading once for two variables, then the grid's
  EXPECT_FALSE(groups[0].Heading.Label.starts_with("*"));
  EXPECT_FALSE(groups[0].Heading.Label.starts_with(" "));
  // The isotropic diffuse only with every variable shown.
  bool inner = false;
  for (const auto& g : OfferedResultVars(list, true))
    for (const auto& v : g.Vars) inner = inner || v.Ident == viDifIHor;
  EXPECT_TRUE(inner);
  TVarSimulList never;
  never.AddVariable(viFlags);
  never.AddVariable(viTMeas);
  EXPECT_TRUE(OfferedResultVars(never, true).empty());
}

// The yearly results copied for a spreadsheet after the demo's run: in MWh with five significant digits the
// energy into the grid is the run's kWh over 1000; the program's display unit stays kWh; a count of digits out of
// its range keeps the dialog open and copies nothing; Close copies nothing and keeps no choice.
TEST_F(SimulationFormTest, TheYearlyResultsAreCopiedInTheExportsOwnUnit) {
  ASSERT_NO_FATAL_FAILURE(Open("Greensboro_Demo.PRJ"));
  ASSERT_EQ(Window->ProjectForm()->RunVariant(), trDone);
  const double eGridKWh = std::stod(Window->Session().YearlyValue("E_Grid"));
  ASSERT_GT(eGridKWh, 1000);
  ASSERT_TRUE(InitVar && GlobalUnits);
  const tUnitIdent displayBefore = GlobalUnits->EnergyUnit;
  InitVar->ExportSelVar = "E_Grid;NoSuchVariable;GlobHor;";  // names after the first that is none are not read
  InitVar->ExportSelParams.clear();
  tarvik_testing::TMessageHook hook;
  QStringList copied;
  {
    TResultExportForm f(Window->ProjectForm(), *Variant, uikWh);
    f.ToClipboard = [&copied](const QString& aText) { copied << aText; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    EXPECT_EQ(f.Selector().GetVarIdents(), (TVarIdentSet{viE_Grid}));
    ASSERT_GE(f.Params()->count(), 1);
    EXPECT_EQ(f.Params()->selectedItems().size(), 1);  // the comment, always
    // A wrong count of digits copies nothing; the dialog closes all the same.
    Type(f.SignifEdit(), QStringLiteral("9"));
    Press(f, QStringLiteral("CopyButton"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(copied.isEmpty());
  }
  {
    TResultExportForm f(Window->ProjectForm(), *Variant, uikWh);
    f.ToClipboard = [&copied](const QString& aText) { copied << aText; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    // The list says how it is ordered and emptied.
    auto* storedInfo = f.findChild<QLabel*>(QStringLiteral("VarStoredInfoLabel"));
    ASSERT_NE(storedInfo, nullptr);
    EXPECT_TRUE(storedInfo->text().endsWith(UiText("RightClickRemoveFromList", toCapital)));
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("CopyButton"))->toolTip(), UiText("CopyToClipboard", toCapital));
    // Five digits by the arrow beside the count: one step up from the four of every opening.
    ASSERT_EQ(f.SignifEdit()->text(), QStringLiteral("4"));
    Press(f.findChild<QToolButton*>(QStringLiteral("NSignifCarUpDownUp")));
    EXPECT_EQ(f.SignifEdit()->text(), QStringLiteral("5"));
    Press(f.MWhRadio());
    const size_t told = hook.Messages().size();
    Press(f, QStringLiteral("CopyButton"));
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(hook.Messages().size(), told + 1);
    EXPECT_EQ(hook.Messages().back().Caption, UiText("Information", toCapital));
  }
  ASSERT_EQ(copied.size(), 1);
  const QStringList lines = copied[0].split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  const QStringList names = lines[0].split(QLatin1Char(';')), units = lines[1].split(QLatin1Char(';')),
                    values = lines[3].split(QLatin1Char(';'));
  const int col = names.indexOf(QStringLiteral("E_Grid"));
  ASSERT_GE(col, 0);
  EXPECT_EQ(names[col - 1], QStringLiteral("Results"));
  EXPECT_EQ(units[col], QStringLiteral("MWh"));
  EXPECT_NEAR(values[col].toDouble(), eGridKWh / 1000, 0.0051);  // five digits of a value near 9 MWh: 3 decimals
  EXPECT_EQ(values[col - 2].toStdString(), Variant->Comment);
  EXPECT_EQ(GlobalUnits->EnergyUnit, displayBefore);
  EXPECT_EQ(InitVar->ExportSelVar, "E_Grid;");
  // Close: nothing copied, the choice of the last copy kept.
  {
    TResultExportForm f(Window->ProjectForm(), *Variant, uikWh);
    f.ToClipboard = [&copied](const QString& aText) { copied << aText; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    // A variable ticked goes before the list's selected one, last when none is selected; a heading has no box.
    auto* tree = f.findChild<QTreeWidget*>(QStringLiteral("VarTreeView"));
    auto* list = f.findChild<QListWidget*>(QStringLiteral("VarListB"));
    ASSERT_TRUE(tree != nullptr && list != nullptr);
    auto tick = [tree](const char* aName) {
      const QList<QTreeWidgetItem*> found =
          tree->findItems(QLatin1String(aName), Qt::MatchExactly | Qt::MatchRecursive, 0);
      ASSERT_EQ(found.size(), 1) << aName;
      EXPECT_FALSE(found[0]->parent()->flags().testFlag(Qt::ItemIsUserCheckable)) << aName;
      EXPECT_FALSE(found[0]->parent()->data(0, Qt::CheckStateRole).isValid()) << aName;
      found[0]->setCheckState(0, Qt::Checked);
    };
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    ASSERT_NO_FATAL_FAILURE(tick("GlobHor"));
    list->clearSelection();
    ASSERT_NO_FATAL_FAILURE(tick("EArray"));
    EXPECT_EQ(f.Selector().GetVarIdents(), (TVarIdentSet{viGlobHor, viE_Grid, viEArray}));
    f.Selector().SetSelection({viGlobHor});
    Press(f, QStringLiteral("CloseBtn"));
  }
  EXPECT_EQ(copied.size(), 1);
  EXPECT_EQ(InitVar->ExportSelVar, "E_Grid;");
}

TEST(ResultExport, DigitsAndTheEmptyChoice) {
  // Six significant digits: a factor keeps up to five decimals, any other value at most three.
  EXPECT_EQ(ExportValueText(0.812345, 6, true), "0.81235");
  EXPECT_EQ(ExportValueText(1.234567, 6, false), "1.235");
  EXPECT_EQ(ExportValueText(19999.4, 5, false), "19999");
  TVCalcul variant;
  EXPECT_EQ(YearlyResultsLines(variant, {}, ';'), "Results;\r\n;\r\n;\r\n;");
}

// A variable chosen among headed entries, as a special graph's axis is: a heading chosen gives the variable under
// it, and an entry removed leaves the others on their variables.
class TVarComboDialog : public TFormAnc {
 public:
  TVarComboDialog(const TVarSimulList& aList, TVarIdent& bVar)
      : TFormAnc(nullptr, QStringLiteral("VarComboDialog")), fList(aList), fVar(bVar) {
    auto* layout = new QVBoxLayout(this);
    Combo = new QComboBox(this);
    layout->addWidget(Combo);
    AddButtonRow(layout, brOKCancel);
  }
  void OnExecute() override {
    Adaptor = TransferController().AddRecAdaptor<TVarIdent>(
        1, [this] { return fVar; }, [this](TVarIdent v) { fVar = v; }, Combo, tcoNoNilObject);
    AddVarIdentEntries(*Adaptor, OfferedResultVars(fList, false));
  }
  QComboBox* Combo = nullptr;
  TComboBoxAdaptor<TVarIdent>* Adaptor = nullptr;

 private:
  const TVarSimulList& fList;
  TVarIdent& fVar;
};

TEST(VarIdentCombo, AHeadingStandsForItsFirstVariableAndRemovalsKeepTheMap) {
  tarvik_testing::EnsureUiApp();
  TVarSimulList list;
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viE_Grid}) list.AddVariable(v);
  TVarIdent var = viE_Grid;
  TVarComboDialog dlg(list, var);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Heading, three meteo variables, heading, the grid's energy.
  ASSERT_EQ(dlg.Combo->count(), 6);
  EXPECT_EQ(dlg.Combo->currentIndex(), 5);  // the model's variable shown
  // The user steps up with the keys over the second heading to the first variable.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.Combo, 1));
  Press(dlg, QStringLiteral("OKBtn"));
  EXPECT_EQ(var, viGlobHor);
  // A heading selected otherwise reads as the variable under it, the selection moving there.
  dlg.Combo->setCurrentIndex(0);
  EXPECT_EQ(dlg.Adaptor->GetControlValue(), viGlobHor);
  EXPECT_EQ(dlg.Combo->currentIndex(), 1);
  // The middle of the three removed: the ones after it keep their variables at their new places.
  dlg.Adaptor->RemoveEntry(viDiffHor);
  ASSERT_EQ(dlg.Combo->count(), 5);
  dlg.Adaptor->SetControlValue(viT_Amb);
  EXPECT_EQ(dlg.Combo->currentIndex(), 2);
  dlg.Adaptor->SetControlValue(viE_Grid);
  EXPECT_EQ(dlg.Combo->currentIndex(), 4);
  // The second heading chosen reads as the grid's energy; a variable not listed shows no choice.
  dlg.Combo->setCurrentIndex(3);
  EXPECT_EQ(dlg.Adaptor->GetControlValue(), viE_Grid);
  dlg.Adaptor->SetControlValue(viDiffHor);
  EXPECT_EQ(dlg.Combo->currentIndex(), -1);
}

}  // namespace
}  // namespace tarvik::ui
