// The meteo file window over measured data, as a user works it: the file's variables in two lists, the special
// graphs of the graph list (the input/output diagram drawn over the chosen period, the normalised yields once
// the array's power is typed), the array power in Wc or kWc, and the eliminations box of the table list.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "meteo/data_mes.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "plot/comparison/inverter_compare.h"
#include "plot/engine/curve_plot.h"
#include "plot/meteo/meteo_table.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "report/document/page_canvas.h"
#include "report/document/print.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "ui/components/inverter/inverter_compare_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Two files of three days each of a plant's measurements, with their eliminations defined.
std::vector<std::string> MeasuredFormFiles(const QString& aName) {
  const fs::path dir = tarvik_testing::UiTestFolder(aName).toStdString();
  auto d = test::GenevaMeasured<TDataMes>({90, 6, 1, 0, 0, 0}, {90, 6, 3, 23, 0, 0});
  d->SetMetOption(meoDataMeasElim, true);
  std::vector<std::string> files;
  files.push_back((dir / "PlantA.DAM").string());
  EXPECT_LT(d->WriteObj(files.back()).GetSeverity(), esSerious);
  // The second file: the three following days.
  d = test::GenevaMeasured<TDataMes>({90, 6, 4, 0, 0, 0}, {90, 6, 6, 23, 0, 0});
  d->SetMetOption(meoDataMeasElim, true);
  files.push_back((dir / "PlantB.DAM").string());
  EXPECT_LT(d->WriteObj(files.back()).GetSeverity(), esSerious);
  return files;
}

QListWidgetItem* MeasuredItem(QListWidget* aList, TVarIdent aVar) {
  for (int i = 0; i < aList->count(); ++i)
    if (aList->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(aVar)) return aList->item(i);
  return nullptr;
}

void MeasuredClick(QListWidget* aList, TVarIdent aVar) {
  QListWidgetItem* item = MeasuredItem(aList, aVar);
  ASSERT_NE(item, nullptr) << VarIdentToStr(aVar);
  aList->scrollToItem(item);
  QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, aList->visualItemRect(item).center());
}

TEST(MeteoFileMeasured, ListsSpecialGraphsPowerAndEliminations) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 3, MeasuredFormFiles("metform_measured"), 1);
  ASSERT_NE(dynamic_cast<TDataMes*>(dlg.Meteo()), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  EXPECT_FALSE(dlg.MeteoGrVarGroupB->isVisible());
  EXPECT_TRUE(dlg.DataMesGrListB->isVisible());
  EXPECT_TRUE(dlg.MeteoFileCBox->isEnabled());
  // The graph list holds the file's variables, without flags, and ends with the special graphs.
  EXPECT_EQ(MeasuredItem(dlg.DataMesGrListB, viFlags), nullptr);
  EXPECT_EQ(dlg.DataMesGrListB->item(dlg.DataMesGrListB->count() - 1)->data(Qt::UserRole).toInt(),
            static_cast<int>(viM_PR));
  EXPECT_FALSE(dlg.GraphBtn->isEnabled());
  // The characteristics of measured data list no parameters.
  EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("UsedParamLabel"))->isVisible());
  EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("TimeStepVLabel"))->text(),
            QString::fromStdString("1 " + T("Hour")));

  // The input/output diagram: drawn alone, over the whole data, hour by hour (3 days).
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viGlobHor));
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor}));
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viMI_O));
  EXPECT_FALSE(MeasuredItem(dlg.DataMesGrListB, viGlobHor)->isSelected());
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viMI_O}));
  EXPECT_EQ(dlg.Period().DateDebP, dlg.Meteo()->DateDebF);
  EXPECT_EQ(dlg.Period().DateFinP, dlg.Meteo()->DateFinF);
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());
  int drawn = 0;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TStandardPlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->NPlotVal[1], 72);
    EXPECT_NE(aForm.PrintDocument(), nullptr);
    ++drawn;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(drawn, 1);
  // The array's peak of the data: 40 MJ in the noon hour, 11.1 kW.
  EXPECT_NEAR(dlg.PMaxChamp(), 11.111, 1e-3);

  // The normalised yields need the array's power: the button waits for it.
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viM_Yr));
  EXPECT_TRUE(dlg.DMPageControl->isVisible());
  EXPECT_FALSE(dlg.GraphBtn->isEnabled());
  EXPECT_TRUE(dlg.GraphWarningLabel->text().contains(QString::fromStdString(T("PleaseDefinePower"))));
  dlg.DMPageControl->setCurrentIndex(1);
  tarvik_testing::RetypeEdit(dlg.PNomArrayEdit, QStringLiteral("10"));
  QTest::keyClick(dlg.PNomArrayEdit, Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(dlg.Meteo()->PNomChamp, 10.0);
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());
  // In Wc the same power reads 10000, and the data's peak 11111 W.
  QTest::mouseClick(dlg.WattRadioB, Qt::LeftButton, {}, QPoint(6, dlg.WattRadioB->height() / 2));
  EXPECT_EQ(dlg.UnitPNom(), 1);
  EXPECT_EQ(dlg.PNomArrayEdit->text().toDouble(), 10000.0);
  EXPECT_TRUE(dlg.PMaxArrayLabel->text().contains(QStringLiteral("11111")));
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    EXPECT_NE(dynamic_cast<TVarNormaliseePlot*>(aForm.Plot), nullptr);
    ++drawn;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(dlg.Meteo()->Contains(viGlobInc)) << "the plane irradiance of the array's orientation";
  // The performance ratio is drawn by its own plot, on the ratios stored in the data.
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viM_Yr));
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viM_PR));
  ASSERT_EQ(dlg.Shown().empty() ? viNone : dlg.Shown().front(), viM_PR);
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    EXPECT_NE(dynamic_cast<TPerformanceRatioPlot*>(aForm.Plot), nullptr);
    ++drawn;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(drawn, 3);
  EXPECT_TRUE(dlg.Meteo()->Contains(viPR));

  // The table list holds the flags; without eliminations their column goes.
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  ASSERT_TRUE(dlg.ElimCheckB->isVisible());
  EXPECT_FALSE(dlg.TablesBtn->isEnabled());
  for (TVarIdent v : {viGlobHor, viE_Grid, viFlags})
    ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesTabListB, v));
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor, viE_Grid, viFlags}));
  EXPECT_TRUE(dlg.TablesBtn->isEnabled());
  QTest::mouseClick(dlg.ElimCheckB, Qt::LeftButton, {}, QPoint(6, dlg.ElimCheckB->height() / 2));
  EXPECT_EQ(dlg.EffectElim(), 0);
  EXPECT_FALSE(MeasuredItem(dlg.DataMesTabListB, viFlags)->isSelected());
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor, viE_Grid}));
}

// The inverter efficiency graph of grid measured data opens the inverter comparison over the data's hours (its
// Graph draws the measured efficiency of the hours the inverter works), and with daily values the days' graph.
TEST(MeteoFileMeasured, TheInverterEfficiencyGraphComparesTheHoursAndDrawsTheDays) {
  tarvik_testing::EnsureUiApp();
  tarvik_testing::TMessageHook hook;
  TMeteoTablesGraphsForm dlg(nullptr, 3, MeasuredFormFiles("metform_inverter"), 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viMInvEff));
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());
  bool opened = false;
  int hours = -1;
  dlg.OnInverterComparison = [&](TInverterComparisonForm& aForm) {
    opened = true;
    aForm.OnPlotWindow = [&hours](TPlotForm& aWindow) {
      tarvik_testing::WhenShownReady(aWindow, [&hours, &aWindow] {
        auto* c = dynamic_cast<TPlotCourbe*>(aWindow.Plot);
        // Drawn once shown.
        if (c != nullptr) (void)QTest::qWaitFor([c] { return c->NPlotVal[1] > 0; }, 2000);
        hours = c != nullptr ? c->NPlotVal[1] : -1;
        aWindow.OnClickClose();
      });
    };
    tarvik_testing::WhenShownReady(aForm, [&aForm] {
      tarvik_testing::Press(aForm, QStringLiteral("EffRadio"));
      tarvik_testing::Press(aForm, QStringLiteral("GraphBtn"));
      tarvik_testing::Press(aForm, QStringLiteral("CloseBtn"));
    });
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(opened);
  // Some hours of the three days have output: each is drawn, the night ones not.
  EXPECT_GT(hours, 0) << hook.Texts();
  EXPECT_LT(hours, 72);

  // Daily values draw the days' efficiency in a graph window of their own, printed under the file's description;
  // monthly values open nothing.
  QTest::mouseClick(dlg.GraphDailyRB, Qt::LeftButton, {}, QPoint(6, dlg.GraphDailyRB->height() / 2));
  ASSERT_EQ(dlg.Period().VarAccDisp, vaDay);
  opened = false;
  int days = -1;
  std::string printed;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TEffOnduleurPlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    days = static_cast<int>(plot->EArr.size());
    ASSERT_NE(aForm.PrintDocument(), nullptr);
    printed = aForm.PrintDocument()->FileName();
    EXPECT_EQ(aForm.PrintDocument()->Options().GetObjects().size(), 2u);  // the file's description, the graph
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_FALSE(opened);
  EXPECT_EQ(days, 3);
  EXPECT_NE(printed.find("-InvEffGraph"), std::string::npos) << printed;
  QTest::mouseClick(dlg.GraphMonthlyRB, Qt::LeftButton, {}, QPoint(6, dlg.GraphMonthlyRB->height() / 2));
  ASSERT_EQ(dlg.Period().VarAccDisp, vaMonth);
  days = -1;
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_FALSE(opened);
  EXPECT_EQ(days, -1);
}

// The table of measured data with its flags (in the second file of the list): a left click on the second hour's row eliminates it, a right click
// restores it, the question comes once, and the file then offers to save its eliminations.
TEST(MeteoFileMeasured, TableRowsEliminateAndRestore) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 3, MeasuredFormFiles("metform_measured_elim"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QStringList asked;
  dlg.Ask = [&](const QString&, const QString& aText) {
    asked << aText;
    return false;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The other file: the period's default dates are its own.
  dlg.MeteoFileCBox->setCurrentIndex(1);
  ASSERT_EQ(dlg.CurrentNo(), 2);
  EXPECT_EQ(dlg.Period().DateDebP, (TDate{90, 6, 4, 0, 0, 0}));
  EXPECT_TRUE(dlg.DateBegCheckB->isChecked());
  EXPECT_TRUE(dlg.DateEndCheckB->isChecked());
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  for (TVarIdent v : {viGlobHor, viFlags}) ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesTabListB, v));
  TVarSimul* flags = dlg.Meteo()->VarMeteo->VarSimulByIdent(viFlags);
  ASSERT_NE(flags, nullptr);
  ASSERT_EQ(flags->GetFlags(2, 0, vaHour), 0);
  int questions = 0;
  dlg.WhileTableOpen = [&](TMeteoTabForm& aForm) {
    aForm.Ask = [&](const QString&, const QString&) { return ++questions > 0; };
    auto* table = dynamic_cast<TMeteoTab*>(aForm.Tableau);
    ASSERT_NE(table, nullptr);
    // The point of the table's fourth row (the first two are titles: the second hour).
    QPoint at;
    const int x = table->XCadre(1) + 3;
    for (int y = 0; y < aForm.TableSurface()->height() && at.isNull(); ++y)
      if (table->NoLigClicked(x, y) == 4) at = QPoint(x, y + 2);
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(aForm.TableSurface(), Qt::LeftButton, {}, at);
    EXPECT_NE(flags->GetFlags(2, 0, vaHour), 0) << "the second hour eliminated";
    EXPECT_EQ(flags->GetFlags(3, 0, vaHour), 0);
    QTest::mouseClick(aForm.TableSurface(), Qt::RightButton, {}, at);
    EXPECT_EQ(flags->GetFlags(2, 0, vaHour), 0) << "and restored";
    EXPECT_EQ(questions, 1);
    // Scrolled to start at the fifth hour, the fourth row shows the sixth.
    ASSERT_TRUE(aForm.ScrollBarF->isVisible());
    aForm.ScrollBarF->setValue(5);
    QTest::mouseClick(aForm.TableSurface(), Qt::LeftButton, {}, at);
    EXPECT_NE(flags->GetFlags(6, 0, vaHour), 0);
    EXPECT_EQ(flags->GetFlags(2, 0, vaHour), 0);
    // As text: from the fifth hour to the end of the three days, 68 rows of values; the page alone, fewer.
    const auto valueRows = [] {
      int n = 0;
      for (const QString& line : QString::fromStdString(ReadFromClipB(0, false)).split(QLatin1Char('\n')))
        if (QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d ")).match(line).hasMatch()) ++n;
      return n;
    };
    aForm.CopyClipBoardMenu->trigger();
    EXPECT_EQ(valueRows(), 68);
    ASSERT_TRUE(aForm.CopyClipbPageMenu->isVisible());
    aForm.CopyClipbPageMenu->trigger();
    EXPECT_EQ(valueRows(), table->NLig - 2);
  };
  QTest::mouseClick(dlg.TablesBtn, Qt::LeftButton);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(dlg.OfferSave());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.front().startsWith(QString::fromStdString(T("ModifiedDataElim"))));
}

// A plant measured from 15 June to 10 August: its normalised yields day by day, a month at a time, and month by
// month. Every day is the same clear day: 252 MJ (70 kWh) to the grid and 280 MJ at the array's output, so a
// 10 kWp array yields Yf = 70 / 10 = 7 kWh/kWp a day and Ya = 77.78 / 10 = 7.78.
TEST(MeteoFileMeasured, NormalisedYieldsDailyAndMonthlyWithTheirMonths) {
  tarvik_testing::EnsureUiApp();
  const fs::path dir = tarvik_testing::UiTestFolder("metform_normalised").toStdString();
  auto d = test::GenevaMeasured<TDataMes>({90, 6, 15, 0, 0, 0}, {90, 8, 10, 23, 0, 0});
  const std::string file = (dir / "Summer.DAM").string();
  ASSERT_LT(d->WriteObj(file).GetSeverity(), esSerious);
  TMeteoTablesGraphsForm dlg(nullptr, 4, {file}, 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, viM_YNorm));
  dlg.DMPageControl->setCurrentIndex(0);
  tarvik_testing::RetypeEdit(dlg.DMArrayTiltEdit, QStringLiteral("30"));
  QTest::keyClick(dlg.DMArrayTiltEdit, Qt::Key_Tab);
  dlg.DMPageControl->setCurrentIndex(1);
  tarvik_testing::RetypeEdit(dlg.PNomArrayEdit, QStringLiteral("10"));
  QTest::keyClick(dlg.PNomArrayEdit, Qt::Key_Tab);
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());

  bool shown = false;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TVarNormaliseePlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    const auto paint = [&] { (void)aForm.View()->grab(); };
    const auto bars = [&] {
      std::vector<float> v(plot->YPl[1].begin(), plot->YPl[1].begin() + plot->NPlotVal[1]);
      return v;
    };
    paint();
    // Monthly at first: June, July and August, each over the days it was measured.
    EXPECT_EQ(plot->VarAccPl, vaMonth);
    ASSERT_TRUE(dlg.Meteo()->Contains(viTMeas));
    ASSERT_EQ(plot->NPlotVal[1], 3);
    for (float y : bars()) EXPECT_NEAR(y, 7.0, 1e-3);
    // The legend's yields are per measured day too, though the window starts on 1 June.
    EXPECT_NEAR(plot->LegendValues[1], 7.0, 1e-3) << "Yf";
    EXPECT_NEAR(plot->LegendValues[1] + plot->LegendValues[2], 280.0 / 36, 1e-3) << "Ya";
    ASSERT_TRUE(aForm.NextDayMenu->isVisible());
    EXPECT_EQ(aForm.NextDayMenu->text(), UiText("MonthlyValues", toCapital));
    EXPECT_FALSE(aForm.PrevMonthMenu->isVisible());
    EXPECT_FALSE(aForm.NextMonthMenu->isVisible());

    // The daily view: the first month of the data, from its first day.
    aForm.NextDayMenu->trigger();
    paint();
    EXPECT_EQ(plot->VarAccPl, vaDay);
    EXPECT_EQ(aForm.NextDayMenu->text(), UiText("DailyData", toCapital));
    ASSERT_TRUE(aForm.PrevMonthMenu->isVisible());
    EXPECT_FALSE(aForm.PrevMonthMenu->isEnabled());
    EXPECT_TRUE(aForm.NextMonthMenu->isEnabled());
    EXPECT_EQ(plot->DateDebP, (TDate{90, 6, 15, 0, 0, 0}));
    ASSERT_EQ(plot->NPlotVal[1], 16);
    for (float y : bars()) EXPECT_NEAR(y, 7.0, 1e-3);
    EXPECT_NEAR(plot->LegendValues[1], 7.0, 1e-3) << "Yf";
    EXPECT_NEAR(plot->YPl[2][5], 280.0 / 36, 1e-3) << "Ya";

    // July, then August up to the data's end; back to July.
    struct Step {
      QAction* item;
      TDate start;
      int days;
      bool prev, next;
    };
    const Step steps[] = {{aForm.NextMonthMenu, {90, 7, 1, 0, 0, 0}, 31, true, true},
                          {aForm.NextMonthMenu, {90, 8, 1, 0, 0, 0}, 10, true, false},
                          {aForm.PrevMonthMenu, {90, 7, 1, 0, 0, 0}, 31, true, true},
                          {aForm.PrevMonthMenu, {90, 6, 15, 0, 0, 0}, 16, false, true}};
    for (const Step& st : steps) {
      SCOPED_TRACE(DateStr(st.start, "dd/mm/yy"));
      st.item->trigger();
      paint();
      EXPECT_EQ(plot->DateDebP, st.start);
      ASSERT_EQ(plot->NPlotVal[1], st.days);
      for (float y : bars()) EXPECT_NEAR(y, 7.0, 1e-3);
      EXPECT_EQ(aForm.PrevMonthMenu->isEnabled(), st.prev);
      EXPECT_EQ(aForm.NextMonthMenu->isEnabled(), st.next);
    }
    // Bars a day apart.
    EXPECT_NEAR(plot->XPl[1][1] - plot->XPl[1][0], plot->XPl[1][2] - plot->XPl[1][1], 1e-4);

    // Monthly again: the three months, the month items gone.
    aForm.NextDayMenu->trigger();
    paint();
    EXPECT_EQ(plot->VarAccPl, vaMonth);
    EXPECT_EQ(aForm.NextDayMenu->text(), UiText("MonthlyData", toCapital));
    EXPECT_FALSE(aForm.NextMonthMenu->isVisible());
    EXPECT_EQ(plot->NPlotVal[1], 3);
    shown = true;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(shown);

  // Daily values chosen on the page open the daily view.
  QTest::mouseClick(dlg.GraphDailyRB, Qt::LeftButton, {}, QPoint(6, dlg.GraphDailyRB->height() / 2));
  ASSERT_EQ(dlg.Period().VarAccDisp, vaDay);
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TVarNormaliseePlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->VarAccPl, vaDay);
    EXPECT_EQ(aForm.NextDayMenu->text(), UiText("DailyValues", toCapital));
    EXPECT_TRUE(aForm.NextMonthMenu->isVisible());
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  // The graphs that follow in the shared window find its "Next day" item as it was.
  EXPECT_EQ(SharedPlotForm().NextDayMenu->text(), UiText("NextDay", toCapital));
}

// The eliminations' help on the tables page and in the table window, and the table's print over its dates: from
// the day of the first row shown, two days of hours.
TEST(MeteoFileMeasured, EliminationHelpsAndTablePrintDates) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 3, MeasuredFormFiles("metform_measured_help"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QString told;
  dlg.TellHelp = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  ASSERT_TRUE(dlg.ElimHelpBtn->isVisible());
  QTest::mouseClick(dlg.ElimHelpBtn, Qt::LeftButton);
  EXPECT_TRUE(told.contains(QStringLiteral("67.html"))) << told.toStdString();
  for (TVarIdent v : {viGlobHor, viFlags}) ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesTabListB, v));

  bool printed = false;
  dlg.WhileTableOpen = [&](TMeteoTabForm& aForm) {
    QString formTold;
    aForm.TellHelp = [&formTold](const QString& aText) { formTold = aText; };
    ASSERT_TRUE(aForm.DataEliminationMenu->isVisible());
    aForm.DataEliminationMenu->trigger();
    EXPECT_TRUE(formTold.contains(QStringLiteral("68.html"))) << formTold.toStdString();
    // The flags' help sits over the title cell of their column, the last one.
    auto* table = dynamic_cast<TMeteoTab*>(aForm.Tableau);
    ASSERT_NE(table, nullptr);
    aForm.TableSurface()->repaint();
    ASSERT_TRUE(aForm.HelpElimCodeBtn->isVisible());
    const QRect b = aForm.HelpElimCodeBtn->geometry();
    EXPECT_GE(b.left(), table->XClient + table->XCadre(table->NCol));
    EXPECT_LE(b.right(), table->XClient + table->XCadre(table->NCol + 1));
    EXPECT_EQ(b.top(), table->YClient + table->YCadre(2) - 2);
    QTest::mouseClick(aForm.HelpElimCodeBtn, Qt::LeftButton);
    EXPECT_TRUE(formTold.contains(QStringLiteral("371.html"))) << formTold.toStdString();

    // Scrolled to the fifth hour of 1 June: the print covers 1 and 2 June, hour by hour.
    ASSERT_TRUE(aForm.ScrollBarF->isVisible());
    aForm.ScrollBarF->setValue(5);
    aForm.TableSurface()->repaint();
    std::vector<std::string> texts;
    int offPage = 0;
    aForm.PreviewRunner = [&](TPrint& aPrint) {
      ASSERT_EQ(aPrint.FileName(), dlg.Meteo()->NomF + "-Table");
      (void)aPrint.Generate();
      for (int pg = 1; pg <= aPrint.PageCount(); ++pg)
        for (const TPageItem& it : aPrint.Page(pg).Items)
          if (it.Kind == TRecordedKind::rkText) {
            texts.push_back(it.Text);
            if (!it.Points.empty() && it.Points.front().Y > aPrint.Page(pg).Height()) ++offPage;
          }
    };
    aForm.PrintMenu->trigger();
    const TMeteoTablePrintDates& dates = aForm.PrintDates();
    EXPECT_EQ(dates.StartDate, (TDate{90, 6, 1, 0, 0, 0}));
    EXPECT_EQ(dates.EndDate, (TDate{90, 6, 3, 0, 0, 0}));
    EXPECT_EQ(dates.DatesOptions, 21);
    EXPECT_EQ(dates.MinDate, dlg.Meteo()->DateDebF);
    EXPECT_EQ(dates.MaxDate, dlg.Meteo()->DateFinF);
    // The rows' dates ("dd/mm/yy hhhmm"), not the data's range above the table.
    const auto rowsOf = [&texts](const char* aDay) {
      const QRegularExpression row(QStringLiteral("^%1 \\d\\dh\\d\\d$").arg(QLatin1String(aDay)));
      return std::count_if(texts.begin(), texts.end(),
                           [&row](const std::string& t) { return row.match(QString::fromStdString(t)).hasMatch(); });
    };
    EXPECT_EQ(rowsOf("01/06/90"), 24);
    EXPECT_EQ(rowsOf("02/06/90"), 24);
    EXPECT_EQ(rowsOf("03/06/90"), 0);
    EXPECT_EQ(offPage, 0) << "every row on its page";
    // The screen table is as it was.
    EXPECT_EQ(table->ScrollBar.Position, 5);
    printed = true;
  };
  QTest::mouseClick(dlg.TablesBtn, Qt::LeftButton);
  EXPECT_TRUE(printed);
}

TEST(MeteoFileMeasured, AThirdKindOfUnitIsRefused) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 4, MeasuredFormFiles("metform_measured_kinds"), 2);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QStringList told;
  dlg.Tell = [&](const QString&, const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_FALSE(dlg.MeteoFileCBox->isEnabled());
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  for (TVarIdent v : {viGlobHor, viT_Amb, viE_Grid}) ASSERT_NO_FATAL_FAILURE(MeasuredClick(dlg.DataMesGrListB, v));
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told.front(), QString::fromStdString(T("LimitDataKinds")));
  EXPECT_FALSE(MeasuredItem(dlg.DataMesGrListB, viE_Grid)->isSelected());
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor, viT_Amb}));
  // The two kinds kept are drawn on two axes: the irradiance left, the temperature right.
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());
  int drawn = 0;
  dlg.WhileGraphOpen = [&drawn](TPlotForm&) { ++drawn; };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(dlg.Meteo()->PlotParams.VarTypeLeft, tUnitVarType::vtIrrad);
  EXPECT_EQ(dlg.Meteo()->PlotParams.VarTypeRight, tUnitVarType::vtTemper);
}

}  // namespace
}  // namespace tarvik::ui
