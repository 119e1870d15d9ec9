// The hourly result plots: the default texts, the stored selection, the monthly rows' automatic axis and the
// first day's steps without a window; then the dialog over the demo's run, as the user picks hourly variables
// (one axis each, five at most), monthly ones by row, the graph, the defaults, Close and Escape.
#include "ui/results/result_plot_hor_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/environment/init_var.h"
#include "plot/results/hourly_result_plot.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/results/result_form.h"
#include "ui/results/result_plot_hor_rules.h"
#include "ui/shell/main_window.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {
namespace {

TEST(HourlyPlotRules, DefaultTextsReadByAxisAndWrittenBack) {
  const struct {
    const char* Text;
    TAxisSlots Left, Right;
  } cases[] = {
      {"28;-82", {}, {}},  // a fresh installation's numbers select nothing
      {"LGlobHor;RTArray;", {viGlobHor}, {viTArray}},
      // An entry without its letter keeps the axis before it; an unknown name is passed over.
      {"LGlobHor;xGlobInc;RNoSuchVar;REArray;", {viGlobHor, viGlobInc}, {viEArray}},
      // Blanks inside an entry do not count, the first empty entry ends the text, and an entry too short to
      // name a variable does not switch the axis either.
      {"L Glob Hor ;RTArray;;REArray;", {viGlobHor}, {viTArray}},
      {"LGlobHor;R;xGlobInc;Rx;xTArray;", {viGlobHor, viGlobInc, viTArray}, {}},
      {"LGlobHor;LGlobInc;LEArray;LE_Grid;LTArray;LGlobEff;", {viGlobHor, viGlobInc, viEArray, viE_Grid, viTArray}, {}},
  };
  for (const auto& c : cases) {
    TAxisSlots l{viE_Avail}, r{viE_Avail};
    ReadPlotSelection(c.Text, l, r);
    EXPECT_EQ(l, c.Left) << c.Text;
    EXPECT_EQ(r, c.Right) << c.Text;
  }
  EXPECT_EQ(PlotSelectionText({viGlobHor, viGlobInc}, {viEArray}), "LGlobHor;LGlobInc;REArray;");
  TInitVar prefs;
  EXPECT_EQ(PlotSelectionPref(prefs, stPumping, true), &prefs.PlotMensPump);
  EXPECT_EQ(PlotSelectionPref(prefs, stDCGrid, false), &prefs.PlotHorGridDC);
  EXPECT_EQ(PlotSelectionPref(prefs, stNone, false), nullptr);
}

TEST(HourlyPlotRules, TheFirstFiveFlaggedAreStoredAndARightAxisAloneGoesLeft) {
  TVarSimulList list;
  const TVarIdent ids[] = {viGlobHor, viGlobInc, viGlobEff, viEArray, viE_Grid, viTArray, viT_Amb, viE_Avail};
  for (TVarIdent id : ids) {
    auto v = std::make_unique<TVarSimul>(nullptr, nullptr, id);
    v->VarAcc = vaHour;
    v->RightAxisSelected = id == viGlobEff;
    v->LeftAxisSelected = id != viGlobEff;
    list.Add(std::move(v));
  }
  auto monthly = std::make_unique<TVarSimul>(nullptr, nullptr, viE_User);
  monthly->VarAcc = vaMonth;
  monthly->LeftAxisSelected = true;
  list.Insert(0, std::move(monthly));  // not hourly: never stored
  TAxisSlots l, r;
  StoreHourlySelection(list, l, r);
  EXPECT_EQ(l, (TAxisSlots{viGlobHor, viGlobInc, viEArray, viE_Grid}));
  EXPECT_EQ(r, (TAxisSlots{viGlobEff}));
  for (TVarSimul* v : list) v->RightAxisSelected = v->LeftAxisSelected, v->LeftAxisSelected = false;
  StoreHourlySelection(list, l, r);
  EXPECT_EQ(l, (TAxisSlots{viGlobHor, viGlobInc, viEArray, viE_Grid, viTArray}));
  EXPECT_EQ(r, TAxisSlots{});
}

TEST(HourlyPlotRules, AMonthlyVariableOfANewKindGoesRightAndTheFirstDayStaysInThePeriod) {
  // Kinds: 'E' an energy, 'T' a temperature.
  const struct {
    const char* Name;
    std::array<TMonthlyPlotRow, 5> Rows;
    int Row, Axis;
  } cases[] = {
      {"the first one", {{{'E', false, false}}}, 0, 1},
      {"the same kind as a left one", {{{'E', true, false}, {'E', false, false}}}, 1, 1},
      {"a new kind", {{{'E', true, false}, {'T', false, false}}}, 1, 2},
      {"a new kind beside right ones only", {{{'E', false, true}, {'T', false, false}}}, 1, 1},
      {"a row with its box on", {{{'E', true, false}, {'T', true, false}}}, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoAxisOfMonthlyRow(c.Rows, c.Row), c.Axis) << c.Name;
  const TDate debS{23, 1, 1, 0, 0, 0}, finS{23, 12, 31, 23, 0, 0};
  EXPECT_EQ(StepStartDay(debS, false, 1, debS, finS).Day, 1);
  EXPECT_EQ(StepStartDay(debS, true, 1, debS, finS).Day, 2);
  // Three days from the 28th end on the 31st: one more step would pass the last day.
  const TDate d28{23, 12, 28, 0, 0, 0};
  EXPECT_EQ(StepStartDay(d28, true, 3, debS, finS).Day, 28);
  EXPECT_EQ(StepStartDay(d28, true, 2, debS, finS).Day, 29);
  EXPECT_EQ(StepStartDay(d28, false, 3, debS, finS).Day, 27);
}

const TVarIdentSet kHourly{viHSol,    viGlobHor, viDiffHor, viT_Amb,   viGlobInc, viGlobEff,
                          viEArrMPP, viEArray,  viTArray,  viInvLoss, viEOutInv, viE_Grid};

// The demo tree copied, opened and simulated.
class HourlyPlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("hourly_plots_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("hourly_plots_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    const std::string prj = QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ")).toStdString();
    ASSERT_TRUE(Window->OpenProject(QString::fromStdString(prj)));
    // A first run gives the variant its variables; the user then keeps the hourly values of a dozen of them (as
    // the hourly values dialog does), more than the dialog's ten rows, and runs again.
    ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
    Session().Variant()->SetHourlyVars(kHourly);
    ASSERT_TRUE(Session().Simulate({}).HasNoFatalError());
    if (InitVar) fSavedHor = InitVar->PlotHorGrid, fSavedMens = InitVar->PlotMensGrid;
  }
  void TearDown() override {
    if (InitVar) InitVar->PlotHorGrid = fSavedHor, InitVar->PlotMensGrid = fSavedMens;
  }
  TProjectSession& Session() { return Window->Session(); }
  THourlyPlotChoice& Choice() { return Session().HourlyPlots; }
  // The row of an hourly variable, scrolled into view.
  int HourlyRow(TResultPlotHorForm& aDlg, TVarIdent aVar) {
    const std::vector<TVarSimul*> vars = HourlyPlotVariables(*Session().Variant()->VarList);
    for (size_t i = 0; i < vars.size(); ++i) {
      if (vars[i]->VarIdent != aVar) continue;
      const int first = std::clamp(static_cast<int>(i) + 1, 1, aDlg.RowsScrollBar()->maximum());
      aDlg.RowsScrollBar()->setValue(first);
      return static_cast<int>(i) + 1 - first;
    }
    return -1;
  }
  // The label of a variable in the monthly lists.
  QString MonthlyItem(TVarIdent aVar) {
    return QString::fromStdString(Session().Variant()->VarList->VarSimulByIdent(aVar)->Libelle(stNone, false, false));
  }

  // The variable put in a monthly row as the user does: the row's combo clicked opens the tree under it, a click
  // on the variable closes it.
  static QTreeWidgetItem* TreeItem(QTreeWidget* aTree, TVarIdent aVar) {
    for (QTreeWidgetItemIterator it(aTree); *it != nullptr; ++it)
      if ((*it)->data(0, Qt::UserRole).toInt() == static_cast<int>(aVar)) return *it;
    return nullptr;
  }
  static void ClickTreeItem(QTreeWidget* aTree, QTreeWidgetItem* aItem) {
    ASSERT_NE(aItem, nullptr);
    aTree->scrollToItem(aItem);
    QTest::mouseClick(aTree->viewport(), Qt::LeftButton, {}, aTree->visualItemRect(aItem).center());
  }
  static void OpenMonthlyTree(TResultPlotHorForm& aDlg, int aRow) {
    QTest::mouseClick(aDlg.MonthlyCombo(aRow), Qt::LeftButton);
    QTRY_VERIFY(aDlg.MonthlyTree()->isVisible());
  }
  void ChooseMonthly(TResultPlotHorForm& aDlg, int aRow, TVarIdent aVar) {
    ASSERT_NO_FATAL_FAILURE(OpenMonthlyTree(aDlg, aRow));
    ASSERT_NO_FATAL_FAILURE(ClickTreeItem(aDlg.MonthlyTree(), TreeItem(aDlg.MonthlyTree(), aVar)));
    EXPECT_FALSE(aDlg.MonthlyTree()->isVisible());
    ASSERT_EQ(aDlg.MonthlyCombo(aRow)->count(), 1);
    EXPECT_EQ(aDlg.MonthlyCombo(aRow)->currentText(), MonthlyItem(aVar));
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;

 private:
  std::string fSavedHor, fSavedMens;
};

// The run keeps the hourly values the user chose: each chosen variable has a year of hours, the horizontal
// irradiance is zero at night and above 800 W/m2 at some summer noon, and the energy injected sums to the yearly
// figure.
TEST_F(HourlyPlotsTest, TheRunKeepsTheHourlyValuesTheUserChose) {
  TVarSimulList& list = *Session().Variant()->VarList;
  for (TVarIdent id : kHourly) {
    const TVarSimul* v = list.VarSimulByIdent(id);
    ASSERT_NE(v, nullptr) << VarIdentToStr(id);
    EXPECT_EQ(v->VarAcc, vaHour) << VarIdentToStr(id);
  }
  TVarSimul& g = *list.VarSimulByIdent(viGlobHor);
  ASSERT_GE(g.NValHor, 8760);
  double noon = 0;
  for (int day = 150; day < 200; ++day) noon = std::max(noon, g.ValueN(day * 24 + 13, vaHour, uiW_m2, 1.0));
  EXPECT_GT(noon, 800);
  EXPECT_NEAR(g.ValueN(180 * 24 + 3, vaHour, uiW_m2, 1.0), 0, 1e-6);  // 3 at night
  TVarSimul& e = *list.VarSimulByIdent(viE_Grid);
  double sum = 0;
  for (int h = 1; h <= e.NValHor; ++h) sum += e.ValueN(h, vaHour, uiNone, 1.0);
  EXPECT_NEAR(sum, e.ValueN(14, vaMonth, uiNone, 1.0), 1e-6 * std::fabs(sum) + 1e-9);
}

// The starting day is a date of the simulated period, typed or picked: the picker stops at the period's first and
// last day, and the arrows beside it move the same day.
TEST_F(HourlyPlotsTest, TheStartingDayIsADateOfTheSimulatedPeriod) {
  const TVCalcul& v = *Session().Variant();
  TResultPlotHorForm dlg(Window.get(), Session());
  tarvik_testing::ReadBackAfterTyping(dlg);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QDateEdit* picker = dlg.StartDayPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isVisible());
  const struct {
    Qt::Key Key;
    int Presses, Day;  // days after the first simulated one
  } cases[] = {{Qt::Key_Up, 3, 3}, {Qt::Key_Down, 5, 0}};
  for (const auto& c : cases) {
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    for (int k = 0; k < c.Presses; ++k) QTest::keyClick(picker, c.Key);
    QTRY_COMPARE(TDateDayDiff(Choice().DateDebH, v.DateDebS), c.Day);
  }
  // The last simulated day is as far as it goes.
  picker->setFocus();
  picker->setDate(picker->maximumDate().addDays(10));
  QTRY_COMPARE(TDateDayDiff(Choice().DateDebH, v.DateFinS), 0);
  // The arrow beside it steps from a day of the picker's and shows the day it gives.
  picker->setDate(picker->minimumDate().addDays(10));
  QTRY_COMPARE(TDateDayDiff(Choice().DateDebH, v.DateDebS), 10);
  tarvik_testing::Press(dlg, QStringLiteral("StartDayUpBtn"));
  EXPECT_EQ(TDateDayDiff(Choice().DateDebH, v.DateDebS), 11);
  EXPECT_EQ(picker->date(), picker->minimumDate().addDays(11));
}

// The days drawn are stepped by the arrows beside their edit, never below one day; the arrows go with the edit when
// monthly values are chosen.
TEST_F(HourlyPlotsTest, TheDaysDrawnStepByTheirArrowsDownToOneDay) {
  TResultPlotHorForm dlg(Window.get(), Session());
  tarvik_testing::ReadBackAfterTyping(dlg);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("HourlyRadioB")));
  auto* days = dlg.findChild<QLineEdit*>(QStringLiteral("NbDaysEdit"));
  ASSERT_NE(days, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(days, "2"));
  const struct {
    const char* Button;
    int Days;
  } steps[] = {{"NbDaysUpDownUp", 3}, {"NbDaysUpDownDown", 2}, {"NbDaysUpDownDown", 1}, {"NbDaysUpDownDown", 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Button);
    tarvik_testing::Press(dlg, QString::fromLatin1(s.Button));
    EXPECT_EQ(days->text().trimmed().toInt(), s.Days);
    QTRY_COMPARE(Choice().NJoursPlotH, s.Days);
  }
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("MonthlyRadioB")));
  EXPECT_FALSE(days->isVisible());
  EXPECT_FALSE(dlg.findChild<QWidget*>(QStringLiteral("NbDaysUpDown"))->isVisible());
}

// Hourly values: a variable has one axis, the first five checked are plotted, a right axis alone goes left; the
// graph shows them in the plot window, and Close keeps the choice with the variant.
TEST_F(HourlyPlotsTest, TheHourlyRowsGiveOneAxisAVariableAndTheGraphPlotsThem) {
  // The first and the last of the variables whose hourly values the run kept.
  const std::vector<TVarSimul*> vars = HourlyPlotVariables(*Session().Variant()->VarList);
  ASSERT_GT(vars.size(), 10u);
  const TVarIdent first = vars.front()->VarIdent, other = vars.back()->VarIdent;
  Choice().ValHorAffG = {first};
  TResultPlotHorForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("HourlyRadioB"))->isChecked());
  EXPECT_EQ(dlg.minimumSize(), QSize(700, 500));  // rows and buttons stay readable however far it is shrunk
  // Beyond ten rows, the scroll bar: its range ends where the last ten rows show.
  EXPECT_TRUE(dlg.RowsScrollBar()->isVisible());
  EXPECT_EQ(dlg.RowsScrollBar()->maximum(), static_cast<int>(vars.size()) - 9);
  EXPECT_EQ(dlg.StartDayPicker()->text(), QString::fromStdString(DateStr(Session().Variant()->DateDebS, "dd/mm/yy")));
  int row = HourlyRow(dlg, first);
  ASSERT_GE(row, 0);
  EXPECT_TRUE(dlg.HourlyBox(row, false)->isChecked());
  // Moved to the right axis: its left box goes off.
  tarvik_testing::Press(dlg.HourlyBox(row, true));
  EXPECT_FALSE(dlg.HourlyBox(row, false)->isChecked());
  // The last one on the right axis too.
  row = HourlyRow(dlg, other);
  ASSERT_GE(row, 0);
  tarvik_testing::Press(dlg.HourlyBox(row, true));
  // Scrolled away and back, the checks stay.
  dlg.RowsScrollBar()->setValue(1);
  EXPECT_TRUE(dlg.HourlyBox(HourlyRow(dlg, other), true)->isChecked());
  EXPECT_TRUE(dlg.HourlyBox(HourlyRow(dlg, first), true)->isChecked());
  // The first day one day on; the arrow down twice stops at the first simulated day.
  tarvik_testing::Press(dlg, QStringLiteral("StartDayUpBtn"));
  EXPECT_EQ(TDateDayDiff(Choice().DateDebH, Session().Variant()->DateDebS), 1);
  tarvik_testing::Press(dlg, QStringLiteral("StartDayDownBtn"));
  tarvik_testing::Press(dlg, QStringLiteral("StartDayDownBtn"));
  EXPECT_EQ(TDateDayDiff(Choice().DateDebH, Session().Variant()->DateDebS), 0);
  int curves = -1, drawnValues = 0;
  bool drawn = false;
  QString caption;
  dlg.OnPlotWindow = [&](TPlotForm& aWindow, TResultPlotHor& aPlot) {
    curves = aPlot.NVarCurves();
    EXPECT_TRUE(aWindow.PrevDayMenu->isVisible());
    // Once the window shows, something is drawn: the picture is not all one colour.
    QTimer::singleShot(0, &aWindow, [&] {
      if (aWindow.View() != nullptr) {
        const QImage picture = aWindow.View()->Render(600, 400);
        int marked = 0;
        for (int y = 0; y < picture.height(); y += 2)
          for (int x = 0; x < picture.width(); x += 2) marked += picture.pixel(x, y) != picture.pixel(0, 0) ? 1 : 0;
        drawn = marked > 200;
      }
      drawnValues = aPlot.DrawnValues[1];
      caption = aWindow.windowTitle();
      aWindow.OnClickClose();
    });
  };
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  EXPECT_EQ(caption, QStringLiteral("Simulation version: ") + QString::fromStdString(Session().Variant()->Comment));
  EXPECT_EQ(curves, 2);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(drawnValues, 23);  // a day of mid-hour points
  // Both on the right: they go to the left axis, in the list's order.
  const TAxisSlots expected{first, other};
  EXPECT_EQ(Choice().ValHorAffG, expected);
  EXPECT_EQ(Choice().ValHorAffD, TAxisSlots{});
  tarvik_testing::Press(dlg, QStringLiteral("CloseBtn"));
  EXPECT_EQ(Choice().ValHorAffG, expected);
}

// The vertical axis of three summer days in the plot window: an energy's starts at zero, whatever the small
// negative hours of the night (an inverter's own consumption), and ends within a division of the 5 kW inverter's
// limit; the sun's height, kept in radians, is drawn in degrees: at Greensboro (36.1 N) the June noon sun stands
// at 90 - 36.1 + 23.4 = 77.3 degrees.
TEST_F(HourlyPlotsTest, TheVerticalAxisStartsAtZeroForAnEnergyAndShowsDegreesForAnAngle) {
  const struct {
    TVarIdent Var;
    double UpMin, UpMax;
  } cases[] = {{viE_Grid, 4000, 6000}, {viHSol, 77, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(VarIdentToStr(c.Var));
    Choice().ValHorAffG = {c.Var};
    TResultPlotHorForm dlg(Window.get(), Session());
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.findChild<QLineEdit*>(QStringLiteral("NbDaysEdit")), "3"));
    TDate june = Session().Variant()->DateDebS;
    TDateAddDays(june, 170);
    Choice().DateDebH = june;
    double low = -1, up = 0;
    std::string title;
    dlg.OnPlotWindow = [&](TPlotForm& aWindow, TResultPlotHor& aPlot) {
      QTimer::singleShot(0, &aWindow, [&] {
        if (aWindow.View() != nullptr) (void)aWindow.View()->Render(640, 430);
        low = aPlot.AxeY->ValLow;
        up = aPlot.AxeY->ValUp;
        title = aPlot.AxeY->Title;
        aWindow.OnClickClose();
      });
    };
    tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
    if (c.Var == viE_Grid) {
      EXPECT_EQ(low, 0);
      // An hourly energy's axis is titled as a power, in the unit chosen for energies.
      EXPECT_EQ(title, T("Power", toCapital) + "  " + TUnits::UName(Choice().UnitsHE, true));
    }
    EXPECT_GT(up, c.UpMin);
    EXPECT_LE(up, c.UpMax);
  }
}

// Monthly values: each row's variable chosen in the tree its combo opens; one of a new kind goes to the right axis; the default
// of the grid kind is written as text; Escape gives the choice of the opening back.
TEST_F(HourlyPlotsTest, MonthlyRowsChooseTheirAxisAndEscapeGivesTheChoiceBack) {
  TResultPlotHorForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const THourlyPlotChoice atOpen = Choice();
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("MonthlyRadioB")));
  EXPECT_EQ(Choice().TypeValH, vaMonth);
  ASSERT_TRUE(dlg.MonthlyCombo(0)->isVisible());
  // A combo holds its row's variable alone, never the list to choose from.
  for (int n = 0; n < kRhpMensRows; ++n) EXPECT_LE(dlg.MonthlyCombo(n)->count(), 1);
  // Whatever the default filled in, the user clears the rows and picks two variables.
  for (int n = 0; n < kRhpMensRows; ++n)
    for (bool right : {false, true})
      if (dlg.MonthlyBox(n, right)->isChecked()) tarvik_testing::Press(dlg.MonthlyBox(n, right));
  for (int n = 0; n < kRhpMensRows; ++n) EXPECT_EQ(dlg.MonthlyCombo(n)->count(), 0);
  // A group heading is no choice: the tree stays open; a click on another panel closes it; a second drop-down too.
  ASSERT_NO_FATAL_FAILURE(OpenMonthlyTree(dlg, 0));
  QTreeWidgetItem* heading = dlg.MonthlyTree()->topLevelItem(0);
  ASSERT_NE(heading, nullptr);
  ASSERT_GT(heading->childCount(), 0);
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(dlg.MonthlyTree(), heading));
  EXPECT_TRUE(dlg.MonthlyTree()->isVisible());
  EXPECT_EQ(dlg.MonthlyCombo(0)->count(), 0);
  QTest::mouseClick(dlg.findChild<QWidget*>(QStringLiteral("UnitsGroupB")), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(dlg.MonthlyTree()->isVisible());
  ASSERT_NO_FATAL_FAILURE(OpenMonthlyTree(dlg, 1));
  QTest::mouseClick(dlg.MonthlyCombo(1), Qt::LeftButton);
  EXPECT_FALSE(dlg.MonthlyTree()->isVisible());
  ASSERT_NO_FATAL_FAILURE(ChooseMonthly(dlg, 0, viE_Grid));
  EXPECT_TRUE(dlg.MonthlyBox(0, false)->isChecked());
  ASSERT_NO_FATAL_FAILURE(ChooseMonthly(dlg, 1, viTArray));
  EXPECT_TRUE(dlg.MonthlyBox(1, true)->isChecked());
  ASSERT_NO_FATAL_FAILURE(ChooseMonthly(dlg, 2, viEArray));
  EXPECT_TRUE(dlg.MonthlyBox(2, false)->isChecked());
  // Unchecking the only box of a row removes its variable.
  tarvik_testing::Press(dlg.MonthlyBox(2, false));
  EXPECT_EQ(dlg.MonthlyCombo(2)->count(), 0);
  tarvik_testing::Press(dlg, QStringLiteral("SetDefaultMensBtn"));
  ASSERT_NE(InitVar, nullptr);
  EXPECT_EQ(InitVar->PlotMensGrid, "LE_Grid;RTArray;");
  EXPECT_EQ(Choice().ValMensAffG, TAxisSlots{viE_Grid});
  EXPECT_EQ(Choice().ValMensAffD, TAxisSlots{viTArray});
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(Choice().ValMensAffG, atOpen.ValMensAffG);
  EXPECT_EQ(Choice().TypeValH, atOpen.TypeValH);
}

// A run that kept no hourly values opens on monthly values, and refuses hourly ones saying why; a graph without
// a variable says so too.
TEST_F(HourlyPlotsTest, WithoutHourlyValuesOnlyMonthlyPlotsAreOffered) {
  for (TVarSimul* v : *Session().Variant()->VarList)
    if (v->VarAcc == vaHour) v->VarAcc = vaDay;
  Choice().ValMensAffG = {viE_Grid};
  tarvik_testing::TMessageHook hook;
  TResultPlotHorForm dlg(Window.get(), Session());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("MonthlyRadioB"))->isChecked());
  tarvik_testing::Press(dlg.findChild<QRadioButton*>(QStringLiteral("HourlyRadioB")));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].Text, UiText("GraphRequireVarAccumRunSim"));
  EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("MonthlyRadioB"))->isChecked());
  EXPECT_EQ(Choice().TypeValH, vaMonth);
  tarvik_testing::Press(dlg.MonthlyBox(0, false));  // the only variable removed
  tarvik_testing::Press(dlg, QStringLiteral("GraphBtn"));
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].Text, UiText("PleaseChooseVarGraph"));
}

// The results window's Hourly graphs button opens the dialog.
TEST_F(HourlyPlotsTest, TheResultsWindowOpensTheDialog) {
  TResultForm results(Window.get(), Session(), false);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(results));
  bool opened = false;
  QTimer::singleShot(0, &results, [&opened] {
    if (auto* d = dynamic_cast<TResultPlotHorForm*>(QApplication::activeModalWidget())) {
      opened = true;
      d->reject();
    }
  });
  tarvik_testing::Press(results, QStringLiteral("HourlyGraphBtn"));
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace tarvik::ui
