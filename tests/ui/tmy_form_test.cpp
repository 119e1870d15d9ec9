// The typical-year dialog on yearly files of the meteo folder: the method a series opens with, the weights shown
// and typed, the completion of the years, the means of the generated year, the save and an aborted generation.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/environment/env_manager.h"
#include "base/objects/obj_pv.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "plot/engine/plot_base.h"
#include "plot/meteo/meteo_check_plots.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/meteo/tmy_form.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/framework/ui_text.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/units.h"
#include "util/core/runtime_env.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Yearly copies of the demo's hourly year, named "<prefix><year>.MET", their data moved to that year; leap years
// are passed over (a year of 8760 hours in a leap year fails the quality check and is left out).
class TMYDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dir = ObjPVTypeDir(pvMeteo);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    for (const fs::path& p : Written) fs::remove(p);
  }
  // aUnit: the sites' display unit, when given.
  void WriteYears(const std::string& aPrefix, int aFirst, int aCount, tUnitIdent aUnit = uiNone) {
    const std::string demo =
        (fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET").string();
    for (int y = aFirst, n = 0; n < aCount; ++y) {
      if (y % 4 == 0) continue;
      ++n;
      // Read afresh for each year: writing hands the hourly data over to the file.
      std::unique_ptr<TObjPV> obj;
      ASSERT_TRUE(ReadObjetPV(pvMeteo, demo, obj).HasNoFatalError());
      auto* met = dynamic_cast<TMeteo*>(obj.get());
      ASSERT_NE(met, nullptr);
      ASSERT_NE(met->VarMeteo, nullptr);
      DemoJanuaryGlobal = met->SiteMet.GlobalM[1];
      const auto yy = static_cast<uint8_t>(y % 100);
      met->DateDebF = TDate{yy, 1, 1, 0, 0, 0};
      met->DateFinF = TDate{yy, 12, 31, 23, 0, 0};
      met->VarMeteo->DateBeg = met->DateDebF;
      met->TypeM = std::to_string(y);
      if (aUnit != uiNone) met->SiteMet.UnitAff = aUnit;
      met->NomF = aPrefix + std::to_string(y) + ".MET";
      met->SetModified(true);
      ASSERT_TRUE(met->WriteObj(met->NomF, Dir).HasNoFatalError()) << met->NomF;
      Written.push_back(fs::path(Dir) / met->NomF);
    }
  }
  // The dialog on the series whose name begins with aPrefix.
  static void SelectSeries(TGenerTMYForm& aDlg, const std::string& aPrefix) {
    for (int i = 0; i < aDlg.MeteoComboB->count(); ++i)
      if (aDlg.MeteoComboB->itemText(i).startsWith(QString::fromStdString(aPrefix))) {
        aDlg.MeteoComboB->setCurrentIndex(i);
        emit aDlg.MeteoComboB->activated(i);
        return;
      }
    FAIL() << "no series " << aPrefix;
  }
  // The year's box toggled as its click does.
  static void ClickCheck(QTreeWidgetItem* aItem) {
    aItem->setCheckState(0, aItem->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
  static int CheckedYears(TGenerTMYForm& aDlg) {
    int n = 0;
    for (int i = 0; aDlg.YearItem(i); ++i) n += aDlg.YearItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return n;
  }

  std::string Dir;
  std::vector<fs::path> Written;
  double DemoJanuaryGlobal = 0;
};

// A series' line in the meteo list's columns: its name, the site and source of its years, and their count; the
// site, source and years 200, 350 and 100 pixels at the screen's scale, the name the rest of the combo.
TEST_F(TMYDialog, SeriesLinesInColumns) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Threeville_", 2021, 3));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  int row = -1;
  for (int i = 0; i < dlg.MeteoComboB->count(); ++i)
    if (dlg.MeteoComboB->itemText(i).startsWith(QStringLiteral("Threeville_"))) row = i;
  ASSERT_GE(row, 0);
  dlg.MeteoComboB->setMinimumWidth(1000);
  dlg.MeteoComboB->resize(1000, dlg.MeteoComboB->height());
  const TEnvManager* env = TEnvManager::Instance();
  const double scale = env != nullptr ? env->ScreenScale() : 1.0;
  const TMeteoItemLayout l = dlg.SeriesComboLayout(row);
  EXPECT_EQ(l.Texts[0], "Threeville_");
  EXPECT_EQ(l.Texts[1], "Greensboro Piedmont Triad Int");
  EXPECT_EQ(l.Texts[2], "NREL TMY3");
  EXPECT_EQ(l.Texts[3], "3 " + T("Years"));
  const int fixed[3] = {200, 350, 100};
  int sum = 0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(l.Widths[static_cast<size_t>(k + 1)], std::lround(fixed[k] * scale));
    sum += l.Widths[static_cast<size_t>(k + 1)];
  }
  EXPECT_EQ(l.Widths[4], 0);
  EXPECT_EQ(l.Widths[0], dlg.MeteoComboB->width() - sum);
}

TEST_F(TMYDialog, MethodAndWeightsFollowTheSeries) {
  {
    // Two yearly files make no series (the custom method needs three).
    ASSERT_NO_FATAL_FAILURE(WriteYears("Twoville_", 2001, 2));
    TGenerTMYForm none(nullptr);
    for (const TTMYSeries& s : none.Series()) EXPECT_NE(s.Name, "Twoville_") << s.Name;
  }
  ASSERT_NO_FATAL_FAILURE(WriteYears("Tenville_", 2001, 10));
  ASSERT_NO_FATAL_FAILURE(WriteYears("Threeville_", 2021, 3));
  struct TCase {
    const char* prefix;
    tSourceTypeMet method;
    bool comboEnabled, warning;
    int checked;
  };
  const TCase cases[] = {
      {"Tenville_", tSourceTypeMet::stTMY_ISO, true, false, 10},
      {"Threeville_", tSourceTypeMet::stTMY_custom, false, true, 3},
  };
  for (const TCase& c : cases) {
    TGenerTMYForm dlg(nullptr);
    std::vector<QString> messages;
    dlg.ShowMessage = [&messages](const QString& aText) { messages.push_back(aText); };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, c.prefix));
    EXPECT_EQ(dlg.Generator().GetTMYGenerMethod(), c.method) << c.prefix;
    EXPECT_EQ(dlg.TMYGenMethodComboB->isEnabled(), c.comboEnabled) << c.prefix;
    EXPECT_EQ(dlg.WarningLabel->isVisible(), c.warning) << c.prefix;
    EXPECT_EQ(CheckedYears(dlg), c.checked) << c.prefix;
    EXPECT_TRUE(messages.empty()) << c.prefix;
    EXPECT_TRUE(dlg.ResultCurrent()) << c.prefix;
    // Identical years: each month comes from the first, and the typical means are the long-term ones, those of
    // the source file (January global in kWh/m2 = MJ/m2 / 3.6).
    const QString jan = QString::number(DemoJanuaryGlobal / 3.6, 'f', 1);
    EXPECT_EQ(dlg.Values[0][0][0]->text(), jan) << c.prefix;
    EXPECT_EQ(dlg.Values[1][0][0]->text(), jan) << c.prefix;
    EXPECT_TRUE(dlg.TMYMonthTitles[0]->text().endsWith(c.prefix[1] == 'e' ? "(2001)" : "(2021)")) << c.prefix;
  }
  // The methods offered: not the NSRDB TPY one.
  TGenerTMYForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Tenville_"));
  EXPECT_LT(dlg.TMYGenMethodComboB->findData(static_cast<int>(tSourceTypeMet::stTMY_NSRDB_TPY)), 0);
  EXPECT_TRUE(dlg.TMYParamISOCheckB->isChecked());
  EXPECT_FALSE(dlg.TMYParamISOCheckB->isEnabled());

  // Sandia: the total of its weights is 24, shown as "/24"; its option box is the month exclusion.
  dlg.TMYGenMethodComboB->setCurrentIndex(dlg.TMYGenMethodComboB->findData(static_cast<int>(tSourceTypeMet::stTMY_Sandia)));
  emit dlg.TMYGenMethodComboB->activated(dlg.TMYGenMethodComboB->currentIndex());
  EXPECT_EQ(dlg.WeightItem(vwTotalWeight)->text(1), QStringLiteral("/24"));
  EXPECT_EQ(dlg.WeightItem(vwGlobalIrrad)->text(1), QStringLiteral("12"));
  EXPECT_TRUE(dlg.TMYParamSandiaCheckB->isChecked());
  EXPECT_FALSE(dlg.TMYParamISOCheckB->isChecked());
  EXPECT_TRUE(dlg.WeightItem(vwDiffuseIrrad)->isHidden());  // no weight under Sandia
  EXPECT_FALSE(dlg.WeightItem(vwGlobalIrrad)->flags() & Qt::ItemIsEditable);

  // Custom keeps Sandia's weights; typed weights move the total; a negative or non-numeric text is dropped.
  dlg.TMYGenMethodComboB->setCurrentIndex(dlg.TMYGenMethodComboB->findData(static_cast<int>(tSourceTypeMet::stTMY_custom)));
  emit dlg.TMYGenMethodComboB->activated(dlg.TMYGenMethodComboB->currentIndex());
  EXPECT_TRUE(dlg.WeightItem(vwGlobalIrrad)->flags() & Qt::ItemIsEditable);
  struct TWeightCase {
    const char* text;
    int global;
    const char* total;
  };
  const TWeightCase weights[] = {
      {"3", 3, "/15"},    // 24 - 12 + 3
      {"-2", 3, "/15"},   // refused: a negative weight would favour the months furthest from the long term
      {"abc", 3, "/15"},  // refused
      {"0", 0, "/12"},
  };
  for (const TWeightCase& w : weights) {
    dlg.EditVarWeight(vwGlobalIrrad, QString::fromLatin1(w.text));
    EXPECT_EQ(dlg.Generator().GetVarWeight(vwGlobalIrrad), w.global) << w.text;
    EXPECT_EQ(dlg.WeightItem(vwGlobalIrrad)->text(1), QString::number(w.global)) << w.text;
    EXPECT_EQ(dlg.WeightItem(vwTotalWeight)->text(1), QString::fromLatin1(w.total)) << w.text;
  }
}

TEST_F(TMYDialog, YearsAreCompletedAndAMessageNamesTheCount) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Elevenville_", 2001, 11));
  ASSERT_NO_FATAL_FAILURE(WriteYears("Fourville_", 2031, 4));
  TGenerTMYForm dlg(nullptr);
  std::vector<QString> messages;
  dlg.ShowMessage = [&messages](const QString& aText) { messages.push_back(aText); };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Elevenville_"));
  ASSERT_EQ(dlg.Generator().GetTMYGenerMethod(), tSourceTypeMet::stTMY_ISO);
  struct TCase {
    int year;          // index of the year clicked
    int checked;       // years checked afterwards
    const char* told;  // the count the message names, or nothing
  };
  const TCase cases[] = {
      {0, 10, nullptr},  // the first of 11 unticked: 10 consecutive years remain
      {5, 10, "10"},     // a year in the middle: ticked again (consecutive years)
      {10, 10, "10"},    // the last of the 10: 2001 is taken back
  };
  for (const TCase& c : cases) {
    messages.clear();
    ClickCheck(dlg.YearItem(c.year));
    EXPECT_EQ(CheckedYears(dlg), c.checked) << c.year;
    EXPECT_EQ(dlg.Generator().NYears(), c.checked) << c.year;
    ASSERT_EQ(messages.size(), c.told ? 1u : 0u) << c.year;
    if (c.told) {
      EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.told))) << messages[0].toStdString();
    }
  }
  EXPECT_EQ(dlg.YearItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(dlg.YearItem(10)->checkState(0), Qt::Unchecked);

  // Custom method on four years: down to three, then a fourth untick is completed back to three.
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Fourville_"));
  messages.clear();
  ClickCheck(dlg.YearItem(3));
  EXPECT_EQ(CheckedYears(dlg), 3);
  EXPECT_TRUE(messages.empty());
  ClickCheck(dlg.YearItem(1));
  EXPECT_EQ(CheckedYears(dlg), 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("3")));
  EXPECT_EQ(dlg.Generator().NYears(), 3);
}

// The distribution comparison names its axes: the variable with its unit, the cumulative share.
TEST_F(TMYDialog, DistributionPlotNamesItsAxes) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Plotville_", 2001, 3));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Plotville_"));
  // Weights given, so that the generation keeps distributions to compare.
  dlg.EditVarWeight(vwGlobalIrrad, QStringLiteral("2"));
  dlg.EditVarWeight(vwMeanRelHum, QStringLiteral("1"));
  ASSERT_TRUE(dlg.ResultCurrent());
  const auto choose = [](QComboBox* aCombo, int aData) {
    const int i = aCombo->findData(aData);
    ASSERT_GE(i, 0) << aData;
    aCombo->setCurrentIndex(i);
    emit aCombo->activated(i);
  };
  ASSERT_NO_FATAL_FAILURE(choose(dlg.PlotTypeComboB, int{tpoDistribCompare}));
  ASSERT_GT(dlg.PlotVarComboB->count(), 0);
  for (int i = 0; i < dlg.PlotVarComboB->count(); ++i) {
    const auto v = static_cast<tVarWeight>(dlg.PlotVarComboB->itemData(i).toInt());
    ASSERT_NO_FATAL_FAILURE(choose(dlg.PlotVarComboB, int{v}));
    TPlot* plot = dlg.PlotImage->Plot();
    ASSERT_NE(plot, nullptr);
    (void)dlg.PlotImage->Render(640, 480);
    ASSERT_NE(plot->AxeX, nullptr);
    EXPECT_EQ(plot->AxeX->Title, VarWeightLabel(v) + " [" + VarWeightUnit(v) + "]");
    EXPECT_EQ(plot->AxeY->Title, T("CumulativeDistribution"));
  }
}

// The "?" of the tool and the "?" of its options open their own pages.
TEST_F(TMYDialog, EachHelpButtonOpensItsPage) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Helpville_", 2001, 3));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  for (const auto& [button, page] : {std::pair{dlg.TMYGenerHelpBtn, "Help/381.html"}, std::pair{dlg.TMYGenParamHelpBtn, "Help/382.html"}}) {
    told.clear();
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(button));
    ASSERT_EQ(told.size(), 1) << page;  // no page of either is installed: said, with the page's name
    EXPECT_TRUE(told[0].contains(QLatin1String(page))) << told[0].toStdString();
  }
  dlg.reject();
}

TEST_F(TMYDialog, SaveWritesTheYearAndAnAbortedRunShowsAndSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Saveville_", 2001, 3));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  std::string savedName;
  dlg.SaveDialog = [this, &savedName](TMeteo& aMeteo) {
    aMeteo.NomF = "Saveville_TMY.MET";
    if (aMeteo.WriteObj(aMeteo.NomF, Dir).HasFatalError()) return 2;
    Written.push_back(fs::path(Dir) / aMeteo.NomF);
    savedName = aMeteo.NomF;
    return 14;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Saveville_"));
  ASSERT_TRUE(dlg.ResultCurrent());

  // A weight typed while the generation is aborted: nothing shown, nothing to save.
  dlg.OnProgressWindow = [](TThreadProgressForm& aProgress) {
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
    aProgress.Sink().HoldReportsUntilAbort();
    aProgress.OnRefresh = [](TThreadProgressForm& aForm) {
      if (aForm.Sink().Updates() > 0 && aForm.AbortButton()->isEnabled())
        QTest::mouseClick(aForm.AbortButton(), Qt::LeftButton);
    };
  };
  dlg.EditVarWeight(vwMeanRelHum, QStringLiteral("2"));
  EXPECT_FALSE(dlg.ResultCurrent());
  EXPECT_FALSE(dlg.SaveMeteoBtn->isEnabled());
  EXPECT_TRUE(dlg.Values[1][0][0]->text().isEmpty());
  // Without a typical year, its grid's months read by their full names, not by a year.
  EXPECT_EQ(dlg.TMYMonthTitles[0]->text(), QString::fromStdString(MonthName(1, 0, true)));
  EXPECT_EQ(dlg.TMYMonthTitles[11]->text(), QString::fromStdString(MonthName(12, 0, true)));
  QTest::mouseClick(dlg.SaveMeteoBtn, Qt::LeftButton);
  EXPECT_TRUE(savedName.empty());

  // Run again to the end (the weight typed as a whole number): saved as a meteo file that reads back with the
  // typical year's hours; the months then name their years.
  dlg.OnProgressWindow = nullptr;
  dlg.EditVarWeightForTest(vwMeanRelHum, 1);
  EXPECT_EQ(dlg.TMYMonthTitles[0]->text(), QString::fromStdString(MonthName(1, 3, true)) + QStringLiteral(" (") +
                                               QString::fromStdString(dlg.Generator().GetTMYMonths()[0]) +
                                               QStringLiteral(")"));
  ASSERT_TRUE(dlg.SaveMeteoBtn->isEnabled());
  QTest::mouseClick(dlg.SaveMeteoBtn, Qt::LeftButton);
  ASSERT_EQ(savedName, "Saveville_TMY.MET");
  EXPECT_EQ(dlg.SavedFile(), savedName);
  // The saved year is in the meteo list, the last meteo chosen.
  const TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo);
  ASSERT_NE(meteos, nullptr);
  EXPECT_EQ(meteos->GetNomFByFileNo(InitVar->LastMeteo), savedName);
  std::unique_ptr<TObjPV> obj;
  ASSERT_TRUE(ReadObjetPV(pvMeteo, (fs::path(Dir) / savedName).string(), obj).HasNoFatalError());
  const auto* met = dynamic_cast<const TMeteo*>(obj.get());
  ASSERT_NE(met, nullptr);
  ASSERT_NE(met->VarMeteo, nullptr);
  const TVarSimul* g = met->VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->NValHor, 8760);

  // Close writes nothing more.
  const size_t files = std::distance(fs::directory_iterator(Dir), fs::directory_iterator());
  QTest::mouseClick(dlg.CloseBtn, Qt::LeftButton);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Dir), fs::directory_iterator())), files);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// A box of the dialog carries the warning icon and a Help button on the tool's page.
class TRecordingBridge : public TQtUiBridge {
 public:
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    Text = aText, Caption = aCaption, Style = aStyle, Topic = ThreadGlobalVars().WMHelpSection;
    ThreadGlobalVars().WMHelpSection = -1;
    return 1;
  }
  std::string Text, Caption;
  uint16_t Style = 0;
  int Topic = -1;
};

TEST_F(TMYDialog, MessagesComeWithTheToolsHelpAndAnUnusableSeriesCloses) {
  {
    const TRunContext context = RuntimeEnv().RunContext;
    MarkMainThread();
    RuntimeEnv().RunContext = rcGUI;
    TRecordingBridge bridge;
    SetUiBridge(&bridge);
    TGenerTMYForm dlg(nullptr);
    dlg.ShowMessage(QStringLiteral("Too few years"));
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = context;
    EXPECT_EQ(bridge.Text, "Too few years");
    EXPECT_EQ(bridge.Caption, T("Error", toCapital));
    EXPECT_EQ(bridge.Style & kMbHelp, kMbHelp);
    EXPECT_EQ(bridge.Style & 0xF0, kMbIconWarning);
    EXPECT_EQ(bridge.Topic, 381);
  }
  // Three yearly files cut in the middle of their hours: a series by their headers, but no year can be read.
  ASSERT_NO_FATAL_FAILURE(WriteYears("Zzcutville_", 2001, 3));
  for (const fs::path& p : Written)
    if (p.filename().string().starts_with("Zzcutville_")) fs::resize_file(p, fs::file_size(p) / 2);
  ASSERT_NO_FATAL_FAILURE(WriteYears("Aagoodville_", 2001, 3));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Aagoodville_"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Zzcutville_"));
  EXPECT_EQ(dlg.MeteoTreeView->topLevelItemCount(), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(dlg.isVisible());
}

// The means are shown in the unit the sites display, on both grids; the monthly plot names its four curves.
TEST_F(TMYDialog, MeansInTheSitesUnitAndTheMonthlyPlotsCurvesNamed) {
  ASSERT_NO_FATAL_FAILURE(WriteYears("Unitville_", 2001, 3, uiMJ_m2_d));
  TGenerTMYForm dlg(nullptr);
  dlg.ShowMessage = [](const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(SelectSeries(dlg, "Unitville_"));
  ASSERT_TRUE(dlg.ResultCurrent());
  const QString jan = QString::number(DemoJanuaryGlobal / 31, 'f', 2);
  EXPECT_EQ(dlg.Values[0][0][0]->text(), jan);
  EXPECT_EQ(dlg.Values[1][0][0]->text(), jan);
  const QString unit = QString::fromStdString(TUnits::UName(uiMJ_m2_d, true));
  for (QLabel* l : {dlg.GlobalULabel, dlg.DiffuseULabel, dlg.TMYGlobULabel, dlg.TMYDiffULabel})
    EXPECT_EQ(l->text(), unit) << l->objectName().toStdString();
  ASSERT_NE(dlg.fSiteComparePlot, nullptr);
  EXPECT_EQ(dlg.fSiteComparePlot->UnitAff, uiMJ_m2_d);
  const std::string titles[] = {T("LongTermMeanValues") + " " + T("Global"), "TMY " + T("Global"),
                                T("LongTermMeanValues") + " " + T("Diffuse"), "TMY " + T("Diffuse")};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(dlg.fSiteComparePlot->TitC[static_cast<size_t>(c)], titles[c - 1]) << c;
  // The long-term grid's months by their full names.
  auto* january = dlg.findChild<QLabel*>(QStringLiteral("MonthTitle0_1"));
  ASSERT_NE(january, nullptr);
  EXPECT_EQ(january->text(), QString::fromStdString(MonthName(1, 0, true)));
  EXPECT_GT(january->text().size(), 3);
  // Both trees carry the comment column after their fixed ones.
  for (QTreeWidget* tree : {dlg.MeteoTreeView, dlg.TMYVarTreeView}) {
    ASSERT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(tree->headerItem()->text(2), UiText("Comment"));
  }
  EXPECT_EQ(dlg.MeteoTreeView->columnWidth(0), 280);
  EXPECT_EQ(dlg.MeteoTreeView->columnWidth(1), 150);
  EXPECT_EQ(dlg.TMYVarTreeView->columnWidth(0), 180);
  dlg.reject();
}

}  // namespace
}  // namespace tarvik::ui
