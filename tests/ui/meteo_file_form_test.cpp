// The meteo file window as a user works it on a copy of the demo's meteo file: the time shift typed, unticked and
// ticked again, the check run once per shift, the graph and the table shown, the description's save question,
// and a deleted file moved to the recycle bin.
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QScrollBar>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "base/environment/env_manager.h"
#include "base/environment/workspace.h"
#include "base/objects/obj_load.h"
#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "site/geo_site.h"
#include "plot/meteo/meteo_check_plots.h"
#include "plot/meteo/meteo_plot.h"
#include "report/document/print.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/plot_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/components/pvmodule/iam_tool_form.h"
#include "ui/components/pvmodule/voltage_optimise_form.h"
#include "ui/site/transposition_create_form.h"
#include "ui/meteo/meteo_compare_form.h"
#include "base/databases/database_lists.h"
#include "components/pv_module/iam.h"
#include "ui/framework/tabl_write_form.h"
#include "util/tables/cell_table.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Two copies of the demo's meteo file in a fresh folder.
std::vector<std::string> MeteoFormFiles(const QString& aName) {
  const fs::path dir = tarvik_testing::UiTestFolder(aName).toStdString();
  const fs::path demo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET";
  std::vector<std::string> files;
  for (const char* n : {"MetA.MET", "MetB.MET"}) {
    fs::copy_file(demo, dir / n, fs::copy_options::overwrite_existing);
    files.push_back((dir / n).string());
  }
  return files;
}

// A radio button takes the click on its circle and text only, not over the rest of its width.
void MeteoFormClickRadio(QRadioButton* aButton) {
  QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
}

TEST(MeteoFileForm, TheTableWindowWithoutATableHasItsOwnCaption) {
  tarvik_testing::EnsureUiApp();
  TMeteoTabForm form(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  EXPECT_EQ(form.windowTitle(), UiText("TablesMeteoHourlyFiles"));
  EXPECT_NE(form.windowTitle(), QStringLiteral("TablesMeteoHourlyFiles"));
  form.reject();
}

// A preview that fails is logged under the names of the reports opened from the project, and raised again.
TEST(MeteoFileForm, AFailedTablePreviewIsLoggedAsTheProjectsReportsAre) {
  tarvik_testing::EnsureUiApp();
  ASSERT_TRUE(GlobalLogExists());
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });  // earlier tests may have filled it to its line limit
  std::ifstream file(GlobalLogFileName());
  file.seekg(0, std::ios::end);  // only what this preview writes
  TMeteoTabForm form(nullptr);
  form.PreviewRunner = [](TPrint&) { throw std::runtime_error("no printer here"); };
  EXPECT_THROW(form.OnClickPrint(), std::runtime_error);
  file.clear();
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = text.find("PrintPreviewForm: no printer here");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  // The log's columns are cut to their widths.
  std::string cls = "TProjectForm", method = "OpenReportActionExecute";
  WithGlobalLog([&](TLogFile& aLog) {
    if (aLog.NCContext1 > 0 && cls.size() > static_cast<size_t>(aLog.NCContext1)) cls.resize(static_cast<size_t>(aLog.NCContext1));
    if (aLog.NCContext2 > 0 && method.size() > static_cast<size_t>(aLog.NCContext2))
      method.resize(static_cast<size_t>(aLog.NCContext2));
  });
  EXPECT_NE(line.find(cls), std::string::npos) << line;
  EXPECT_NE(line.find(method), std::string::npos) << line;
}

TEST(MeteoFileForm, TimeShiftTypedUntickedTickedAndCheckedOncePerShift) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_shift"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  dlg.Ask = [](const QString&, const QString&) { return false; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // The check page's tab is named as the messages that send the user there call it, without their quotes.
  EXPECT_EQ(dlg.PageControl->tabText(dlg.PageControl->indexOf(dlg.CheckTab)), QStringLiteral("Check data quality"));
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  const int runs = dlg.CheckRuns();
  // Page changes and variable clicks refresh the window without checking the year again.
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  QTest::mouseClick(dlg.GraphBoxes[2], Qt::LeftButton);
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  EXPECT_EQ(dlg.CheckRuns(), runs);

  if (!dlg.TimeShiftCheckB->isChecked()) QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  ASSERT_TRUE(dlg.TimeShiftCheckB->isChecked());
  const int ticked = dlg.CheckRuns();
  tarvik_testing::RetypeEdit(dlg.TimeShiftEdit, QStringLiteral("12"));
  QTest::keyClick(dlg.TimeShiftEdit, Qt::Key_Return);
  EXPECT_EQ(dlg.Meteo()->TimeShift, 12);
  EXPECT_EQ(dlg.CheckRuns(), ticked + 1);
  // The shift left on the clear days once corrected is said, with the correction only.
  auto* effective = dlg.findChild<QLabel*>(QStringLiteral("TimeShiftEffValLabel"));
  ASSERT_NE(effective, nullptr);
  EXPECT_TRUE(effective->isVisible());
  EXPECT_TRUE(effective->text().contains(QString::number(dlg.Meteo()->TimeShiftEff()))) << effective->text().toStdString();
  QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  EXPECT_FALSE(effective->isVisible());
  EXPECT_EQ(dlg.TimeShiftEdit->text(), QStringLiteral("0"));
  EXPECT_FALSE(dlg.TimeShiftEdit->isEnabled());
  // The edit's unit goes grey with it.
  auto* unit = dlg.findChild<QLabel*>(QStringLiteral("TimeShiftULabel"));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->text(), QString::fromStdString(TUnits::UName(uiMin)));
  EXPECT_FALSE(unit->isEnabled());
  QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  EXPECT_EQ(dlg.TimeShiftEdit->text(), QStringLiteral("12"));
  EXPECT_TRUE(unit->isEnabled());
  EXPECT_EQ(dlg.Meteo()->TimeShift, 12);
  // One check per change of the shift or its flag: 12, off, 12 again.
  EXPECT_EQ(dlg.CheckRuns(), ticked + 3);
}

// The check page shows the clear days' time shift of each month, and the shift the data apply in the colour of
// the check's message while the correction is on; another file shown brings its own months.
TEST(MeteoFileForm, TheCheckPageShowsTheMonthlyTimeShifts) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_shift_plot"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  dlg.Ask = [](const QString&, const QString&) { return false; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  auto* image = dlg.findChild<TPlotView*>(QStringLiteral("TimeShiftImage"));
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->isVisible());
  // The pixels of the plot drawn in the check message's colour.
  const auto checkColourPixels = [&] {
    const QString sheet = dlg.CheckWarningLabel->styleSheet();
    const int at = sheet.indexOf(QStringLiteral("color: #"));
    EXPECT_GE(at, 0) << sheet.toStdString();
    const QRgb colour = QColor(sheet.mid(at + 7, 7)).rgb();
    const QImage picture = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == colour ? 1 : 0;
    return n;
  };
  if (!dlg.TimeShiftCheckB->isChecked()) QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  tarvik_testing::RetypeEdit(dlg.TimeShiftEdit, QStringLiteral("12"));
  QTest::keyClick(dlg.TimeShiftEdit, Qt::Key_Return);
  ASSERT_EQ(dlg.Meteo()->TimeShift, 12);
  EXPECT_GT(checkColourPixels(), 0);
  auto* plot = dynamic_cast<TTimeShiftPlot*>(image->Plot());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(&plot->Meteo, dlg.Meteo());
  // Twelve months, in their order, each with the month's own shift and the applied 12 minutes taken off it.
  ASSERT_EQ(plot->NPlotVal[1], 12);
  for (int i = 0; i < 12; ++i) {
    const double monthShift = dlg.Meteo()->TimeShiftM[static_cast<size_t>(i + 1)];
    EXPECT_FLOAT_EQ(plot->YPl[1][i], static_cast<float>(-monthShift)) << i;
    EXPECT_FLOAT_EQ(plot->YPl[2][i], static_cast<float>(12 - monthShift)) << i;
    if (i > 0) {
      EXPECT_GT(plot->XPl[1][i], plot->XPl[1][i - 1]) << i;
    }
  }
  // Without the correction both series are the data's shifts, in black.
  QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  ASSERT_FALSE(dlg.Meteo()->GetTimeShiftUsed());
  EXPECT_EQ(checkColourPixels(), 0);
  dlg.MeteoFileCBox->setCurrentIndex(1);
  ASSERT_EQ(dlg.CurrentNo(), 2);
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  (void)image->grab();
  plot = dynamic_cast<TTimeShiftPlot*>(image->Plot());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(&plot->Meteo, dlg.Meteo());
  EXPECT_EQ(plot->NPlotVal[1], 12);
}

// The check page's three graphs open in the plot window: the hourly clearness index with the time shift on its
// scroll bar (moved while the correction is off, it is applied only on Yes), the best clear day's global and
// diffuse, the clear days' index against the clear-sky model.
TEST(MeteoFileForm, TheCheckPagesGraphs) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_check_graphs"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  bool yes = true;
  dlg.Ask = [&yes](const QString&, const QString&) { return yes; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  if (dlg.TimeShiftCheckB->isChecked()) QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
  ASSERT_FALSE(dlg.Meteo()->GetTimeShiftUsed());
  ASSERT_GT(dlg.Meteo()->DatesKTCSMin, 0) << "the demo year has clear days";
  struct TCase {
    const char* Button;
    bool Yes;
    std::function<void(TPlotForm&)> Look;
    int ShiftAfter;
  };
  const TCase cases[] = {
      {"GraphHrlyKtBtn", true, [](TPlotForm& aForm) {
         EXPECT_NE(dynamic_cast<TKtMorningAfternoonPlot*>(aForm.Plot), nullptr);
         ASSERT_TRUE(aForm.PlotScrollBarVer->isVisible());
         EXPECT_EQ(aForm.PlotScrollBarVer->minimum(), -30);
         EXPECT_EQ(aForm.PlotScrollBarVer->maximum(), 30);
         aForm.PlotScrollBarVer->setValue(7);
       }, 7},
      {"GraphHrlyKtBtn", false, [](TPlotForm& aForm) { aForm.PlotScrollBarVer->setValue(-5); }, 0},
      {"GraphBestClearBtn", true, [&dlg](TPlotForm& aForm) {
         auto* plot = dynamic_cast<TMeteoPlot*>(aForm.Plot);
         ASSERT_NE(plot, nullptr);
         const TMeteo& m = *dlg.Meteo();
         EXPECT_EQ(plot->Params.DateDebP.Month, m.DatesKTCSM[static_cast<size_t>(m.DatesKTCSMin)].Month);
         EXPECT_EQ(plot->Params.DateDebP.Day, m.DatesKTCSM[static_cast<size_t>(m.DatesKTCSMin)].Day);
         EXPECT_EQ(plot->Params.VarIDAff[1], viGlobHor);
         EXPECT_EQ(plot->Params.VarIDAff[2], viDiffHor);
         // The scroll bar steps through the months' best clear days.
         EXPECT_EQ(plot->Params.TypeGraphSpec, 2);
         if (m.DatesKTCSMax > m.DatesKTCSMin) {
           EXPECT_TRUE(aForm.PlotScrollBarVer->isVisible());
           EXPECT_EQ(aForm.PlotScrollBarVer->minimum(), m.DatesKTCSMin);
           EXPECT_EQ(aForm.PlotScrollBarVer->maximum(), m.DatesKTCSMax);
         }
       }, -1},
      {"GraphBestKTCCBtn", true, [](TPlotForm& aForm) {
         EXPECT_NE(dynamic_cast<TKtccClearDaysPlot*>(aForm.Plot), nullptr);
       }, -1},
  };
  for (const TCase& c : cases) {
    yes = c.Yes;
    bool shown = false;
    dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
      shown = true;
      c.Look(aForm);
    };
    auto* button = dlg.findChild<QPushButton*>(QLatin1String(c.Button));
    ASSERT_NE(button, nullptr) << c.Button;
    ASSERT_TRUE(button->isEnabled()) << c.Button;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown) << c.Button;
    if (c.ShiftAfter >= 0) {
      EXPECT_EQ(dlg.Meteo()->TimeShift, c.ShiftAfter) << c.Button << " " << c.Yes;
      EXPECT_EQ(dlg.Meteo()->GetTimeShiftUsed(), c.ShiftAfter != 0) << c.Button << " " << c.Yes;
      EXPECT_EQ(dlg.TimeShiftCheckB->isChecked(), c.ShiftAfter != 0);
      if (dlg.TimeShiftCheckB->isChecked()) QTest::mouseClick(dlg.TimeShiftCheckB, Qt::LeftButton);
    }
  }
  EXPECT_FALSE(SharedPlotForm().PlotScrollBarVer->isVisible()) << "the shared window is given back neutral";
}

// The array temperature ticked on a meteo file that does not hold it: the graph is not drawn, and the message names
// the variable and what the file holds.
TEST(MeteoFileForm, AVariableTheFileLacksIsSaidInsteadOfAGraphOrATable) {
  tarvik_testing::EnsureUiApp();
  for (const bool graphs : {true, false}) {
    SCOPED_TRACE(graphs ? "graphs page" : "tables page");
    TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles(graphs ? "metform_missing_graph" : "metform_missing_table"), 1);
    ASSERT_NE(dlg.Meteo(), nullptr);
    ASSERT_FALSE(dlg.Meteo()->VarMeteo != nullptr && dlg.Meteo()->VarMeteo->Contains(viTArrMes));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.PageControl->setCurrentWidget(graphs ? dlg.GraphsTab : dlg.TablesTab);
    const std::array<QCheckBox*, 14>& boxes = graphs ? dlg.GraphBoxes : dlg.TableBoxes;
    // A file that measured neither the array temperature nor the plane irradiance does not offer them.
    EXPECT_FALSE(boxes[9]->isVisible());
    EXPECT_FALSE(boxes[4]->isVisible());
    // One that says it measured the array temperature, and holds none of it.
    dlg.Meteo()->SetMetOption(meoTempArrayMeasured, true);
    dlg.PageControl->setCurrentWidget(graphs ? dlg.TablesTab : dlg.GraphsTab);
    dlg.PageControl->setCurrentWidget(graphs ? dlg.GraphsTab : dlg.TablesTab);
    ASSERT_TRUE(boxes[9]->isVisible());
    for (int n : {1, 2})
      if (boxes[static_cast<size_t>(n - 1)]->isChecked()) QTest::mouseClick(boxes[static_cast<size_t>(n - 1)], Qt::LeftButton);
    QTest::mouseClick(boxes[9], Qt::LeftButton);  // array temperature
    ASSERT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viTArrMes}));
    QPushButton* show = graphs ? dlg.GraphBtn : dlg.TablesBtn;
    ASSERT_TRUE(show->isEnabled());
    bool drawn = false;
    QStringList told;
    dlg.WhileGraphOpen = [&](TPlotForm&) { drawn = true; };
    dlg.WhileTableOpen = [&](TMeteoTabForm&) { drawn = true; };
    dlg.Tell = [&](const QString&, const QString& aText) { told << aText; };
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_FALSE(drawn);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QString::fromStdString(VarIdentToStr(viTArrMes)))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("GlobHor"))) << told.front().toStdString();
  }
}

TEST(MeteoFileForm, ExclusionsGraphAndTable) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_graph"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  // The values' groups of both pages are titled.
  for (const char* g : {"GraphTypeValGroupB", "TableTypeValRGroupB"}) {
    auto* box = dlg.findChild<QGroupBox*>(QLatin1String(g));
    ASSERT_NE(box, nullptr) << g;
    EXPECT_EQ(box->title(), UiText("Values", toCapital)) << g;
  }
  // The demo file holds global and diffuse: both ticked at opening.
  EXPECT_TRUE(dlg.GraphBoxes[0]->isChecked());
  EXPECT_TRUE(dlg.GraphBoxes[1]->isChecked());
  QTest::mouseClick(dlg.GraphBoxes[6], Qt::LeftButton);  // clearness index
  EXPECT_FALSE(dlg.GraphBoxes[0]->isChecked());
  EXPECT_FALSE(dlg.GraphBoxes[1]->isChecked());
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viKT}));
  QTest::mouseClick(dlg.GraphBoxes[0], Qt::LeftButton);  // global unticks it again
  EXPECT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor}));
  for (int n : {2, 3, 4}) QTest::mouseClick(dlg.GraphBoxes[static_cast<size_t>(n - 1)], Qt::LeftButton);
  EXPECT_FALSE(dlg.GraphBtn->isEnabled()) << "a fourth variable on the graphs page";
  EXPECT_TRUE(dlg.GraphWarningLabel->isVisible());
  // The warning stands on its light blue panel.
  EXPECT_EQ(dlg.GraphWarningLabel->grab().toImage().pixelColor(1, 1), QColor(0xDE, 0xE8, 0xF8));
  QTest::mouseClick(dlg.GraphBoxes[3], Qt::LeftButton);
  ASSERT_TRUE(dlg.GraphBtn->isEnabled());
  // Hourly values from the file's first date to its last.
  MeteoFormClickRadio(dlg.DatesFromToRButton);
  ASSERT_EQ(dlg.Period().TypeDate, 1);
  ASSERT_GT(TDateDayDiff(dlg.Period().DateFinP, dlg.Period().DateDebP), 61);

  bool drawn = false;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TMeteoPlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Params.NVarAff, 3);
    EXPECT_EQ(plot->Params.VarIDAff[1], viGlobHor);
    // The whole year of hourly values is drawn as daily values.
    EXPECT_EQ(plot->Params.VarAccDisp, vaDay);
    EXPECT_NE(aForm.PrintDocument(), nullptr);
    drawn = true;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(SharedPlotForm().Plot, nullptr) << "the shared window keeps nothing of the graph";
  EXPECT_EQ(SharedPlotForm().PrintDocument(), nullptr);

  // Global on a plane: the file has none, the plane is asked; Cancel draws nothing, a plane is drawn with its
  // tilt kept in the file.
  QTest::mouseClick(dlg.GraphBoxes[2], Qt::LeftButton);
  QTest::mouseClick(dlg.GraphBoxes[5], Qt::LeftButton);
  ASSERT_EQ(dlg.Shown(), (std::vector<TVarIdent>{viGlobHor, viDiffHor, viGlobInc}));
  int planes = 0;
  dlg.EditPlane = [&](double&, double&, double&) { return ++planes > 1; };
  drawn = false;
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(planes, 1);
  EXPECT_FALSE(drawn);
  dlg.EditPlane = [&](double& bTilt, double& bAzim, double&) {
    bTilt = 0.6;
    bAzim = 0.1;
    return true;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(drawn);
  EXPECT_DOUBLE_EQ(dlg.Meteo()->InclPlan, 0.6);
  // The plane asked for the graph is no change of the file to save at closing.
  int saveAsked = 0;
  dlg.Ask = [&saveAsked](const QString&, const QString&) { return ++saveAsked < 0; };
  EXPECT_TRUE(dlg.OfferSave());
  EXPECT_EQ(saveAsked, 0);

  // A histogram of daily values turns hourly, over the whole file, and offers no monthly values.
  MeteoFormClickRadio(dlg.GraphDailyRB);
  MeteoFormClickRadio(dlg.GraphTypeHistogramRB);
  EXPECT_TRUE(dlg.GraphHourlyRB->isChecked());
  EXPECT_FALSE(dlg.GraphMonthlyRB->isVisible());
  EXPECT_EQ(dlg.Period().TypeGraphique, 2);
  EXPECT_EQ(dlg.Period().DateDebP, dlg.Meteo()->DateDebF);
  EXPECT_EQ(dlg.Period().DateFinP, dlg.Meteo()->DateFinF);
  // A histogram accumulates by time or by energy, as the user chooses; the graph is drawn so.
  ASSERT_TRUE(dlg.AccumGroupB->isVisible());
  EXPECT_TRUE(dlg.AccumTimeRB->isChecked());
  MeteoFormClickRadio(dlg.AccumEnergyRB);
  EXPECT_EQ(dlg.TypeAccum(), 2);
  int accum = 0;
  dlg.WhileGraphOpen = [&accum](TPlotForm& aForm) {
    if (auto* plot = dynamic_cast<TMeteoPlot*>(aForm.Plot)) accum = plot->Params.TypeAccum;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(accum, 2);
  MeteoFormClickRadio(dlg.GraphTypeTimeEvolRB);
  EXPECT_TRUE(dlg.GraphMonthlyRB->isVisible());
  EXPECT_FALSE(dlg.AccumGroupB->isVisible());

  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  bool tabled = false;
  // Copy to a file offers the file's whole year, whatever page of hours the table shows.
  MeteoFormClickRadio(dlg.TableHourlyRB);
  bool offered = false;
  dlg.WhileTableOpen = [&](TMeteoTabForm& aForm) {
    tabled = aForm.Tableau != nullptr && aForm.isVisible();
    // The table names the window (by its first title); the window's own caption stands only for a table that
    // names nothing.
    aForm.TableSurface()->grab();  // painted, as the user sees it
    const std::string title = aForm.Tableau->TitTab1;
    EXPECT_EQ(aForm.windowTitle().toStdString(), TrimSpaces(title).empty() ? TrimSpaces(aForm.Tableau->Caption) : title);
    tarvik_testing::WhenModal<TTablWriteForm>([&](TTablWriteForm& aWrite) {
      offered = true;
      // The dates the writing dialog offers (what it writes once OK reads them back).
      EXPECT_EQ(aWrite.BegDateTP->dateTime().date(), QDate(1990, 1, 1));
      EXPECT_EQ(aWrite.EndDateTP->dateTime().date(), QDate(1990, 12, 31));
      aWrite.reject();
    });
    (void)aForm.grab();  // the page drawn, as the user sees it
    ASSERT_NE(aForm.Tableau->DateFinW, dlg.Meteo()->DateFinF) << "the page shows a part of the year";
    aForm.CopyFileMenu->trigger();
  };
  QTest::mouseClick(dlg.TablesBtn, Qt::LeftButton);
  EXPECT_TRUE(tabled);
  EXPECT_TRUE(offered);
}

// An hourly graph of one day: its day menus and scroll bar move the period the plot draws.
// As the window opens, hourly values in W/m2 are what its page shows: Show graph draws them so (hourly values of
// the file's first day, the day period the hourly choice offers), not the daily sums of the whole year in
// kWh/m2/day under the hourly choice.
TEST(MeteoFileForm, TheHourlyValuesShownAtTheOpeningAreTheGraphsValuesAndUnit) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_opening_hourly"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_EQ(dlg.PageControl->currentWidget(), dlg.GraphsTab);
  // The pages stand under their caption.
  auto* caption = dlg.findChild<QLabel*>(QStringLiteral("DataDisplayLabel"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("Data display and verification"));
  EXPECT_TRUE(caption->isVisible());
  EXPECT_EQ(caption->parentWidget(), dlg.PageControl->parentWidget());
  EXPECT_LT(caption->geometry().bottom(), dlg.PageControl->geometry().top());
  ASSERT_TRUE(dlg.GraphHourlyRB->isChecked());
  EXPECT_TRUE(dlg.DaysRButton->isChecked()) << "hourly values are offered over a number of days";
  const int wm2 = dlg.GrIrradUnitsCBox->findText(QString::fromStdString(TUnits::UName(uiW_m2)));
  ASSERT_GE(wm2, 0);
  ASSERT_TRUE(GlobalUnits);
  const tUnitIdent former = GlobalUnits->IrradUnit;
  if (dlg.GrIrradUnitsCBox->currentIndex() != wm2) {
    dlg.GrIrradUnitsCBox->setFocus();
    QTest::keyClick(dlg.GrIrradUnitsCBox, wm2 > dlg.GrIrradUnitsCBox->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(dlg.GrIrradUnitsCBox, Qt::Key_Tab);
  }
  ASSERT_EQ(dlg.GrIrradUnitsCBox->currentIndex(), wm2);
  const TDate first = dlg.Meteo()->DateDebF;
  bool drawn = false;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TMeteoPlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    drawn = true;
    EXPECT_EQ(plot->Params.VarAccDisp, vaHour);
    EXPECT_EQ(plot->Params.UnitPlot, uiW_m2) << TUnits::UName(plot->Params.UnitPlot);
    EXPECT_EQ(plot->Params.DateDebP, first);
    EXPECT_LE(TDateDayDiff(plot->Params.DateFinP, plot->Params.DateDebP), 1);
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(dlg.GraphHourlyRB->isChecked());
  EXPECT_EQ(dlg.GrIrradUnitsCBox->currentIndex(), wm2);
  GlobalUnits->IrradUnit = former;
}

TEST(MeteoFileForm, GraphWindowDaysAndScroll) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_days"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  MeteoFormClickRadio(dlg.GraphHourlyRB);
  ASSERT_EQ(dlg.Period().TypeDate, 2);
  const TDate first = dlg.Meteo()->DateDebF;
  bool drawn = false;
  dlg.WhileGraphOpen = [&](TPlotForm& aForm) {
    auto* plot = dynamic_cast<TMeteoPlot*>(aForm.Plot);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->ModeleCCInd) << "the clear-sky model under the irradiance of days";
    ASSERT_TRUE(aForm.NextDayMenu->isVisible());
    EXPECT_FALSE(aForm.NextMonthMenu->isVisible());
    EXPECT_FALSE(aForm.HistoScaleMenu->isVisible());
    EXPECT_EQ(plot->Params.DateDebP, first);
    aForm.NextDayMenu->trigger();
    TDate next = first;
    TDateAddDays(next, 1);
    EXPECT_EQ(plot->Params.DateDebP, next);
    ASSERT_TRUE(aForm.PlotScrollBarVer->isVisible());
    aForm.PlotScrollBarVer->setValue(31);
    EXPECT_EQ(plot->Params.DateDebP.Month, 2);
    EXPECT_EQ(plot->Params.DateDebP.Day, 1);
    aForm.ClearSkyMenu->trigger();
    EXPECT_FALSE(plot->ModeleCCInd);
    drawn = true;
  };
  QTest::mouseClick(dlg.GraphBtn, Qt::LeftButton);
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(SharedPlotForm().PlotScrollBarVer->isVisible()) << "the shared window is given back neutral";
  EXPECT_FALSE(SharedPlotForm().NextDayMenu->isVisible());
}

// The period of the graphs page, typed and stepped as a user does, the units of irradiation, and the report.
// While the days edit holds a value it refuses, a variable's box and the values' buttons change nothing; once
// mended they act again.
TEST(MeteoFileForm, VariablesAndValuesWaitForAnEditThatDoesNotReadBack) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_readback"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  dlg.Tell = [](const QString&, const QString&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  ASSERT_EQ(dlg.Period().VarAccDisp, vaHour);
  QCheckBox* box = nullptr;
  for (QCheckBox* b : dlg.GraphBoxes)
    if (box == nullptr && b->isVisible() && b->isEnabled() && !b->isChecked()) box = b;
  ASSERT_NE(box, nullptr);
  tarvik_testing::RetypeEdit(dlg.NDaysEdit, QStringLiteral("16"));
  box->click();
  EXPECT_FALSE(box->isChecked());
  dlg.GraphDailyRB->click();
  EXPECT_EQ(dlg.Period().VarAccDisp, vaHour);
  EXPECT_TRUE(dlg.GraphHourlyRB->isChecked());
  tarvik_testing::RetypeEdit(dlg.NDaysEdit, QStringLiteral("6"));
  box->click();
  EXPECT_TRUE(box->isChecked());
  dlg.GraphDailyRB->click();
  EXPECT_EQ(dlg.Period().VarAccDisp, vaDay);
}

TEST(MeteoFileForm, PeriodUnitsAndPrint) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_period"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QStringList told;
  dlg.Tell = [&](const QString&, const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  const TDate first = dlg.Meteo()->DateDebF;

  tarvik_testing::RetypeEdit(dlg.NDaysEdit, QStringLiteral("5"));
  QTest::keyClick(dlg.NDaysEdit, Qt::Key_Tab);
  EXPECT_EQ(dlg.Period().NDays, 5);
  EXPECT_EQ(dlg.Period().TypeDate, 2);
  QTest::mouseClick(dlg.NDaysUpBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.Period().NDays, 6);
  tarvik_testing::RetypeEdit(dlg.NDaysEdit, QStringLiteral("16"));
  QTest::keyClick(dlg.NDaysEdit, Qt::Key_Tab);
  EXPECT_EQ(dlg.Period().NDays, 6) << "at most 15 days";
  tarvik_testing::RetypeEdit(dlg.NDaysEdit, QStringLiteral("6"));
  QTest::keyClick(dlg.NDaysEdit, Qt::Key_Tab);

  // Below January the month turns December: that month of the file's year.
  QTest::mouseClick(dlg.MonthDownBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.Period().TypeDate, 3);
  EXPECT_EQ(dlg.Period().DateDebP, (TDate{first.Year, 12, 1, 0, 0, 0}));
  EXPECT_EQ(dlg.Period().DateFinP, (TDate{first.Year, 12, 31, 0, 0, 0}));
  EXPECT_EQ(dlg.MonthEdit->text(), QString::fromStdString(MonthName(12, 3, true)));
  // A month typed by its short name.
  tarvik_testing::RetypeEdit(dlg.MonthEdit, QString::fromStdString(MonthName(3, 3, true)));
  QTest::keyClick(dlg.MonthEdit, Qt::Key_Tab);
  EXPECT_EQ(dlg.Period().DateDebM.Month, 3);
  EXPECT_EQ(dlg.Period().TypeDate, 3);
  // The first date's default box gives a period from the first date.
  MeteoFormClickRadio(dlg.DaysRButton);
  EXPECT_EQ(dlg.Period().TypeDate, 2);
  // A histogram of the same hourly values keeps the period's first day (the days become a period from that day).
  const TDate from = dlg.Period().DateDebP;
  ASSERT_NE(from, first);
  MeteoFormClickRadio(dlg.GraphTypeHistogramRB);
  EXPECT_EQ(dlg.Period().DateDebP, from);
  MeteoFormClickRadio(dlg.GraphTypeTimeEvolRB);
  EXPECT_EQ(dlg.Period().DateDebP, from);

  // Monthly values have no period to choose; daily ones offer dates but not days.
  MeteoFormClickRadio(dlg.GraphMonthlyRB);
  EXPECT_FALSE(dlg.GraphDatesGroup->isVisible());
  MeteoFormClickRadio(dlg.GraphDailyRB);
  EXPECT_TRUE(dlg.GraphDatesGroup->isVisible());
  EXPECT_FALSE(dlg.DaysRButton->isVisible());
  EXPECT_TRUE(dlg.MonthRButton->isVisible()) << "a month of daily values";
  EXPECT_EQ(dlg.Period().TypeDate, 1);
  // Another page and back: the period is the one the values give, days again for an hourly evolution.
  MeteoFormClickRadio(dlg.GraphHourlyRB);
  MeteoFormClickRadio(dlg.DatesFromToRButton);
  ASSERT_EQ(dlg.Period().TypeDate, 1);
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  EXPECT_EQ(dlg.Period().TypeDate, 2);
  MeteoFormClickRadio(dlg.GraphDailyRB);

  // The irradiation unit chosen is the one every window shows.
  ASSERT_TRUE(GlobalUnits);
  const tUnitIdent former = GlobalUnits->IrradUnit;
  ASSERT_GT(dlg.GrIrradUnitsCBox->count(), 1);
  ASSERT_EQ(dlg.GrIrradUnitsCBox->currentData().toInt(), static_cast<int>(GlobalUnits->IrradUnit));
  // The item next to the current one, one key away.
  const int current = dlg.GrIrradUnitsCBox->currentIndex();
  const int other = current > 0 ? current - 1 : 1;
  const auto chosen = static_cast<tUnitIdent>(dlg.GrIrradUnitsCBox->itemData(other).toInt());
  dlg.GrIrradUnitsCBox->setFocus();
  QTest::keyClick(dlg.GrIrradUnitsCBox, other > current ? Qt::Key_Down : Qt::Key_Up);
  QTest::keyClick(dlg.GrIrradUnitsCBox, Qt::Key_Tab);
  EXPECT_EQ(static_cast<int>(GlobalUnits->IrradUnit), static_cast<int>(chosen));
  GlobalUnits->IrradUnit = former;

  // The report: the file without its site name and hourly table, every variable drawn as kWh/m2.
  int previews = 0;
  dlg.RunPreview = [&](TPrint& aPrint) {
    const std::vector<IPrintable*> objects = aPrint.Options().GetObjects();
    ASSERT_EQ(objects.size(), 1u);
    const TPrintOptions o = aPrint.Options().GetObjOpts(objects.front());
    EXPECT_FALSE(o.Has(TPrintOption::proMetSiteName));
    EXPECT_FALSE(o.Has(TPrintOption::proMetHourTable));
    EXPECT_TRUE(o.Has(TPrintOption::proMetMonthTable));
    ++previews;
  };
  QTest::mouseClick(dlg.MetPrintBtn, Qt::LeftButton);
  EXPECT_EQ(previews, 1);
  const TMeteoPlotParams& p = dlg.Meteo()->PlotParams;
  EXPECT_EQ(p.UnitPlot, uikWh_m2);
  const auto shown = std::vector<TVarIdent>(p.VarIDAff.begin() + 1, p.VarIDAff.begin() + 1 + p.NVarAff);
  EXPECT_NE(std::find(shown.begin(), shown.end(), viT_Amb), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), viTMeas), shown.end());
  // A preview that fails is said, and the window stays.
  dlg.RunPreview = [](TPrint&) { throw std::runtime_error("no printer"); };
  QTest::mouseClick(dlg.MetPrintBtn, Qt::LeftButton);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told.front().contains(QStringLiteral("no printer")));
  EXPECT_TRUE(dlg.isVisible());
}

// The site embedded in the file: viewed in the site dialog, exported as a site file (an existing one is
// overwritten only when the user says so, else the save dialog opens).
TEST(MeteoFileForm, IncludedSiteViewedAndExported) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_site"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  dlg.Meteo()->SiteMet.SiteName = "MetFormExported";
  QStringList told;
  int asked = 0, savedAs = 0;
  bool overwrite = false;
  dlg.Tell = [&](const QString&, const QString& aText) { told << aText; };
  dlg.Ask = [&](const QString&, const QString&) { return ++asked, overwrite; };
  dlg.SaveSiteAs = [&](TGeoSite&) { return ++savedAs, false; };
  TGeoSite* viewed = nullptr;
  dlg.ViewSite = [&](TGeoSite& aSite) { viewed = &aSite; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTest::mouseClick(dlg.MetSiteOpenBtn, Qt::LeftButton);
  EXPECT_EQ(viewed, &dlg.Meteo()->SiteMet);
  // A source name wider than its label shows its file name, the whole name in the hint.
  dlg.Meteo()->NomFSource = "/a/very/long/folder/of/the/source/files/of/this/station/measured/in/1990/Station.csv";
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  EXPECT_EQ(dlg.SourceNameLabel->text(), QStringLiteral("Station.csv"));
  EXPECT_EQ(dlg.SourceNameLabel->toolTip(), QString::fromStdString(dlg.Meteo()->NomFSource));
  dlg.Meteo()->NomFSource = "S.csv";
  dlg.PageControl->setCurrentWidget(dlg.GraphsTab);
  EXPECT_EQ(dlg.SourceNameLabel->text(), QStringLiteral("S.csv"));

  const fs::path target = fs::path(ObjPVTypeDir(pvSite)) / dlg.Meteo()->ExportSiteMetSecurely(false)->NomF;
  fs::remove(target);
  QTest::mouseClick(dlg.MetSiteExportBtn, Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(savedAs, 1) << "a new file: the save dialog";
  EXPECT_TRUE(told.isEmpty()) << "not saved, nothing said";
  { std::ofstream(target) << "old"; }
  QTest::mouseClick(dlg.MetSiteExportBtn, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(savedAs, 2) << "not overwritten: the save dialog";
  overwrite = true;
  QTest::mouseClick(dlg.MetSiteExportBtn, Qt::LeftButton);
  EXPECT_EQ(savedAs, 2);
  ASSERT_EQ(told.size(), 1);
  std::unique_ptr<TObjPV> obj;
  EXPECT_LT(ReadObjetPV(pvSite, target.string(), obj).GetSeverity(), esSerious);
  auto* site = dynamic_cast<TGeoSite*>(obj.get());
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->SiteName, "MetFormExported");
  fs::remove(target);
}

// The import's minutes shift stands on its caption's row when the file has no hour shift, under the hour shift
// when it has one.
TEST(MeteoFileForm, TheImportMinutesShiftTakesTheHourShiftsPlaceWhenThatOneIsHidden) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_import_shift"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  dlg.ViewSite = [](TGeoSite&) {};
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* caption = dlg.findChild<QLabel*>(QStringLiteral("TShiftImpLabel"));
  auto* hours = dlg.findChild<QLabel*>(QStringLiteral("HrShiftImpVLabel"));
  auto* minutes = dlg.findChild<QLabel*>(QStringLiteral("TShiftImpVLabel"));
  ASSERT_TRUE(caption && hours && minutes);
  const auto top = [](const QWidget* aLabel) { return aLabel->mapToGlobal(QPoint(0, 0)).y(); };
  dlg.Meteo()->TimeShiftImport = -30;
  for (const int hourShift : {0, 1}) {
    SCOPED_TRACE(hourShift);
    dlg.Meteo()->HourShift = hourShift;
    QTest::mouseClick(dlg.MetSiteOpenBtn, Qt::LeftButton);  // the panel is written again after the site's view
    QApplication::processEvents();
    ASSERT_TRUE(caption->isVisible());
    ASSERT_TRUE(minutes->isVisible());
    EXPECT_EQ(hours->isVisible(), hourShift != 0);
    if (hourShift == 0) {
      EXPECT_LE(std::abs(top(minutes) - top(caption)), 2);
    } else {
      EXPECT_GE(top(minutes) - top(hours), hours->height());
      EXPECT_EQ(minutes->mapToGlobal(QPoint(0, 0)).x(), hours->mapToGlobal(QPoint(0, 0)).x());
    }
  }
}

TEST(MeteoFileForm, DescriptionSaveQuestionAndDeleteToRecycleBin) {
  tarvik_testing::EnsureUiApp();
  const std::vector<std::string> files = MeteoFormFiles("metform_delete");
  TMeteoTablesGraphsForm dlg(nullptr, 1, files, 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QStringList asked;
  bool answer = false;
  dlg.Ask = [&](const QString&, const QString& aText) {
    asked << aText;
    return answer;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.SourceMEdit, QStringLiteral("Edited source"));
  dlg.MeteoFileCBox->setCurrentIndex(1);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.front().startsWith(QString::fromStdString(T("ModifiedFileDesc"))));
  EXPECT_EQ(dlg.CurrentNo(), 2) << "No loads the other file unsaved";

  // Yes writes the file with the description in its comment, through the object save dialog under its own name.
  answer = true;
  QString saveTitle;
  dlg.WhileSaveOpen = [&saveTitle](TSaveObjPVForm& aSave) {
    saveTitle = aSave.windowTitle();
    tarvik_testing::Press(aSave.SaveButton());
  };
  tarvik_testing::RetypeEdit(dlg.KindMEdit, QStringLiteral("Year 1990"));
  QTest::mouseClick(dlg.SaveBtn, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(saveTitle.toStdString(), T("SaveXXFile", {T("Meteo")}));
  {
    std::unique_ptr<TObjPV> obj;
    (void)ReadObjetPV(pvMeteo, files[1], obj);
    auto* saved = dynamic_cast<TMeteo*>(obj.get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->TypeM, "Year 1990");
    EXPECT_EQ(saved->Comment, saved->SiteM + ";" + saved->SourceM + ";Year 1990");
  }
  QTest::mouseClick(dlg.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 2) << "saved: nothing more to ask";

  const fs::path bin = UserRecycleBinDir();
  QTest::mouseClick(dlg.MetDeleteBtn, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(files[1]));
  EXPECT_TRUE(fs::exists(bin / "MetB.MET"));
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{files[0]}));
  EXPECT_EQ(dlg.CurrentNo(), 1) << "the last line gone, the new last one is shown";
  EXPECT_EQ(dlg.MeteoFileCBox->count(), 1);
  fs::remove(bin / "MetB.MET");
}

// The foot of the window: the file's Print and Delete on the left, Save and Close on the right; Close asks about
// an unsaved description, writes it on Yes and then closes; No closes without writing.
TEST(MeteoFileForm, CloseOffersToSaveTheDescription) {
  tarvik_testing::EnsureUiApp();
  const std::vector<std::string> files = MeteoFormFiles("metform_close");
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    TMeteoTablesGraphsForm dlg(nullptr, 1, files, 1);
    ASSERT_NE(dlg.Meteo(), nullptr);
    int asked = 0;
    dlg.Ask = [&](const QString&, const QString&) {
      ++asked;
      return yes;
    };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    const auto x = [](const QWidget* aButton) { return aButton->mapToGlobal(QPoint(0, 0)).x(); };
    EXPECT_LT(x(dlg.MetPrintBtn), x(dlg.MetDeleteBtn));
    EXPECT_LT(x(dlg.MetDeleteBtn) + dlg.MetDeleteBtn->width() + dlg.MetDeleteBtn->width(), x(dlg.SaveBtn))
        << "Save stands apart from the file's buttons";
    EXPECT_LT(x(dlg.SaveBtn), x(dlg.CloseBtn));
    EXPECT_EQ(dlg.CloseBtn->text(), QString::fromStdString(T("Close", toCapital)));
    dlg.WhileSaveOpen = [](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); };
    const QString source = yes ? QStringLiteral("Closed and saved") : QStringLiteral("Closed unsaved");
    tarvik_testing::RetypeEdit(dlg.SourceMEdit, source);
    tarvik_testing::Press(dlg, QStringLiteral("CloseBtn"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dlg.isVisible());
    std::unique_ptr<TObjPV> obj;
    (void)ReadObjetPV(pvMeteo, files[0], obj);
    auto* saved = dynamic_cast<TMeteo*>(obj.get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->SourceM == source.toStdString(), yes);
  }
}

// A file saved under a new name in the save dialog joins the list and is the one shown; a save dialog cancelled
// keeps the window on the modified file, and the question comes again.
TEST(MeteoFileForm, SavedUnderANewNameTheFileJoinsTheList) {
  tarvik_testing::EnsureUiApp();
  const std::vector<std::string> files = MeteoFormFiles("metform_save_new");
  TMeteoTablesGraphsForm dlg(nullptr, 1, files, 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  int asked = 0;
  dlg.Ask = [&](const QString&, const QString&) { return ++asked, true; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  tarvik_testing::RetypeEdit(dlg.SourceMEdit, QStringLiteral("Renamed source"));
  dlg.WhileSaveOpen = [](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.CancelButton()); };
  dlg.MeteoFileCBox->setCurrentIndex(1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dlg.CurrentNo(), 1) << "the save cancelled: the modified file stays";
  dlg.WhileSaveOpen = [](TSaveObjPVForm& aSave) {
    tarvik_testing::RetypeEdit(aSave.NameEdit(), QStringLiteral("MetA copy"));
    tarvik_testing::Press(aSave.SaveAsNewButton());
  };
  QTest::mouseClick(dlg.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  const std::string copy = (fs::path(files[0]).parent_path() / "MetA copy.MET").string();
  ASSERT_EQ(dlg.Files().size(), files.size() + 1);
  ASSERT_GE(dlg.CurrentNo(), 1);
  EXPECT_EQ(dlg.Files()[static_cast<size_t>(dlg.CurrentNo() - 1)], copy);
  EXPECT_EQ(dlg.MeteoFileCBox->currentText(), QStringLiteral("MetA copy.MET"));
  std::unique_ptr<TObjPV> obj;
  ASSERT_LT(ReadObjetPV(pvMeteo, copy, obj).GetSeverity(), esSerious);
  EXPECT_EQ(dynamic_cast<TMeteo&>(*obj).SourceM, "Renamed source");
  fs::remove(copy);
}

// The file shown is remembered by its number in the program's meteo list, the numbering the import and the
// conversion use, not by its place among the files the window was given.
TEST(MeteoFileForm, TheFileShownIsRememberedByItsNumberInTheMeteoList) {
  tarvik_testing::EnsureUiApp();
  TListeObjetsPV* meteos = DatabaseListOfType(pvMeteo);
  ASSERT_NE(meteos, nullptr);
  ASSERT_NE(InitVar, nullptr);
  const fs::path demo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET";
  std::error_code ec;
  fs::create_directories(ObjPVTypeDir(pvMeteo), ec);
  const fs::path listedFile = fs::path(ObjPVTypeDir(pvMeteo)) / "Remembered_by_number.MET";
  fs::copy_file(demo, listedFile, fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
  const int listed = meteos->AddFromNomFich(listedFile.filename().string());
  ASSERT_GT(listed, 0);
  const int kept = InitVar->LastMeteo;
  std::vector<std::string> files = MeteoFormFiles("metform_remembered");
  files.push_back(listedFile.string());
  {
    TMeteoTablesGraphsForm dlg(nullptr, 1, files, 3);
    ASSERT_NE(dlg.Meteo(), nullptr);
    EXPECT_EQ(InitVar->LastMeteo, listed);
    // A file the list does not hold leaves the number as it was.
    dlg.ChooseFile(1);
    EXPECT_EQ(InitVar->LastMeteo, listed);
  }
  InitVar->LastMeteo = kept;
  fs::remove(listedFile);
}

// The developer's clear-sky correction: hidden from users; with the debug switch on, its button moves the hourly
// globals above each day's clear-sky profile into the day's other hours, keeps every day's sum, and the window
// then offers to save the corrected hours.
TEST(MeteoFileForm, ClearSkyCorrectionForTheDeveloper) {
  tarvik_testing::EnsureUiApp();
  const std::vector<std::string> files = MeteoFormFiles("metform_clearsky_corr");
  {
    TMeteoTablesGraphsForm dlg(nullptr, 1, files, 1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.PageControl->setCurrentWidget(dlg.CheckTab);
    auto* btn = dlg.findChild<QPushButton*>(QStringLiteral("ClearSkyCorrBtn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->isVisible());
  }
  struct TDebugOn {
    TDebugOn() { RuntimeEnv().Debug = true; }
    ~TDebugOn() { RuntimeEnv().Debug = false; }
  } debug;
  TMeteoTablesGraphsForm dlg(nullptr, 1, files, 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QStringList asked;
  dlg.Ask = [&](const QString&, const QString& aText) {
    asked << aText;
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.PageControl->setCurrentWidget(dlg.CheckTab);
  auto* btn = dlg.findChild<QPushButton*>(QStringLiteral("ClearSkyCorrBtn"));
  ASSERT_NE(btn, nullptr);
  ASSERT_TRUE(btn->isVisible());
  EXPECT_EQ(btn->text(), QString::fromStdString(T("ClearSkyCorrection", toCapital)));
  TVarSimulList& vars = *dlg.Meteo()->VarMeteo;
  const int nHours = vars.NValHour();
  std::vector<double> before(static_cast<size_t>(nHours) + 1);
  for (int h = 1; h <= nHours; ++h) before[static_cast<size_t>(h)] = vars.ValueN(viGlobHor, h, vaHour, uiNone, 1.0);
  QTest::mouseClick(btn, Qt::LeftButton);
  int changed = 0, firstChanged = 0;
  for (int d = 0; d < nHours / 24; ++d) {
    double sumBefore = 0, sumAfter = 0;
    for (int h = d * 24 + 1; h <= d * 24 + 24; ++h) {
      const double now = vars.ValueN(viGlobHor, h, vaHour, uiNone, 1.0);
      if (std::fabs(now - before[static_cast<size_t>(h)]) > 1e-3 && changed++ == 0) firstChanged = h;
      sumBefore += before[static_cast<size_t>(h)];
      sumAfter += now;
    }
    EXPECT_NEAR(sumAfter, sumBefore, 2e-3 + 1e-3 * sumBefore) << "day " << d;
  }
  EXPECT_GT(changed, 0) << "the demo's year has hours above its clear-sky profile";
  ASSERT_GT(firstChanged, 0);
  const double corrected = vars.ValueN(viGlobHor, firstChanged, vaHour, uiNone, 1.0);
  dlg.WhileSaveOpen = [](TSaveObjPVForm& aSave) { tarvik_testing::Press(aSave.SaveButton()); };
  QTest::mouseClick(dlg.SaveBtn, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.front().startsWith(QString::fromStdString(T("ModifiedHourlyData"))));
  std::unique_ptr<TObjPV> obj;
  (void)ReadObjetPV(pvMeteo, files[0], obj);
  auto* saved = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(saved->VarMeteo);
  EXPECT_NEAR(saved->VarMeteo->ValueN(viGlobHor, firstChanged, vaHour, uiNone, 1.0), corrected, 1e-3);
  EXPECT_GT(std::fabs(corrected - before[static_cast<size_t>(firstChanged)]), 1e-3);
}

// The demo's year with its irradiances two hours late: the clear days' time shift is beyond the threshold.
TEST(MeteoFileForm, AWarningOpensTheCheckPage) {
  tarvik_testing::EnsureUiApp();
  const std::vector<std::string> files = MeteoFormFiles("metform_warning");
  {
    std::unique_ptr<TObjPV> obj;
    (void)ReadObjetPV(pvMeteo, files[1], obj);
    auto* met = dynamic_cast<TMeteo*>(obj.get());
    ASSERT_NE(met, nullptr);
    for (TVarIdent v : {viGlobHor, viDiffHor}) {
      TVarSimul* var = met->VarMeteo->VarSimulByIdent(v);
      ASSERT_NE(var, nullptr);
      var->SetSingleMode();
      std::rotate(var->ValHorSingle.rbegin(), var->ValHorSingle.rbegin() + 2, var->ValHorSingle.rend());
    }
    ASSERT_LT(met->WriteObj(files[1]).GetSeverity(), esSerious);
  }
  TMeteoTablesGraphsForm sound(nullptr, 1, files, 1);
  EXPECT_LT(sound.CheckResult().GetSeverity(), esWarning);
  EXPECT_EQ(sound.PageControl->currentWidget(), sound.GraphsTab);
  TMeteoTablesGraphsForm late(nullptr, 1, files, 2);
  EXPECT_GE(late.CheckResult().GetSeverity(), esWarning) << late.CheckResult().EMessage << " severity " << int(late.CheckResult().GetSeverity());
  EXPECT_EQ(late.PageControl->currentWidget(), late.CheckTab);
}

// The file combo's lines in the meteo list's columns: the file's name, then its site, source and kind.
TEST(MeteoFileForm, FileComboLinesInColumns) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_combo"), 1);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.MeteoFileCBox->setMinimumWidth(1000);
  dlg.MeteoFileCBox->resize(1000, dlg.MeteoFileCBox->height());
  const TEnvManager* env = TEnvManager::Instance();
  const double scale = env != nullptr ? env->ScreenScale() : 1.0;
  const TMeteoItemLayout l = dlg.MeteoFileComboLayout(1);
  const int fixed[4] = {200, 350, 80, 20};
  int sum = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(l.Widths[static_cast<size_t>(k + 1)], std::lround(fixed[k] * scale));
    sum += l.Widths[static_cast<size_t>(k + 1)];
  }
  EXPECT_EQ(l.Widths[0], dlg.MeteoFileCBox->width() - sum);
  EXPECT_EQ(l.Texts[0], "MetB.MET");
  EXPECT_EQ(l.Texts[1], "Greensboro Piedmont Triad Int");
  EXPECT_EQ(l.Texts[2], "NREL TMY3");
  EXPECT_EQ(l.Texts[3], "TMY");
  // The closed combo names the file alone.
  EXPECT_EQ(dlg.MeteoFileCBox->itemText(1), QStringLiteral("MetB.MET"));
}

// Each help button opens its topic, with its page brought forward; F1 opens the page's topic.
TEST(MeteoFileForm, HelpButtonsAndF1OpenTheirTopics) {
  tarvik_testing::EnsureUiApp();
  TMeteoTablesGraphsForm dlg(nullptr, 1, MeteoFormFiles("metform_help"), 1);
  ASSERT_NE(dlg.Meteo(), nullptr);
  QString told;
  dlg.TellHelp = [&told](const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const struct {
    QToolButton* button;
    QWidget* page;
    int topic;
  } buttons[] = {{dlg.MeteoHelpBtn, dlg.GraphsTab, 351},     {dlg.TShiftHelpBtn, dlg.CheckTab, 352},
                 {dlg.DataQualityHelpBtn, dlg.CheckTab, 353}, {dlg.DataCharHelpBtn, dlg.GraphsTab, 356},
                 {dlg.SourceFileHelpBtn, dlg.GraphsTab, 357}, {dlg.MetSiteHelpBtn, dlg.GraphsTab, 358}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.topic);
    ASSERT_NE(b.button, nullptr);
    dlg.PageControl->setCurrentWidget(b.page);
    ASSERT_TRUE(b.button->isVisible());
    told.clear();
    QTest::mouseClick(b.button, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(b.topic) + QStringLiteral(".html"))) << told.toStdString();
  }
  // Meteo files have no eliminations.
  dlg.PageControl->setCurrentWidget(dlg.TablesTab);
  EXPECT_FALSE(dlg.ElimHelpBtn->isVisible());
  // F1: the data quality on its page, the meteo files' help elsewhere.
  const std::pair<QWidget*, int> pages[] = {{dlg.CheckTab, 353}, {dlg.GraphsTab, 94}};
  for (const auto& [page, topic] : pages) {
    dlg.PageControl->setCurrentWidget(page);
    told.clear();
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_TRUE(told.contains(QString::number(topic) + QStringLiteral(".html"))) << told.toStdString();
  }
}

// A meteo list row with a colour of its own is light: its text stays black under a palette whose text is light.
TEST(MeteoListItemDelegate, AColouredRowIsWrittenInBlack) {
  tarvik_testing::EnsureUiApp();
  TMeteoListItemDelegate delegate(
      [](int, bool) {
        TMeteoItemLayout l;
        l.Texts[0] = "MMMMMMMMMMMM";
        l.Widths = {200, 0, 0, 0, 0};
        l.HasColor = true;
        l.Color = 0xB0FFB0;
        return l;
      },
      nullptr);
  QImage image(220, 24, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 220, 24);
  option.state = QStyle::State_Enabled;
  option.palette.setColor(QPalette::Text, Qt::white);
  {
    QPainter painter(&image);
    delegate.paint(&painter, option, QModelIndex());
  }
  int darkest = 255 * 3;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      darkest = std::min(darkest, c.red() + c.green() + c.blue());
    }
  EXPECT_LT(darkest, 150);
}

// The meteo boxes of the IAM tool, of the voltage optimisation, of the transposition table and of the comparison
// with a site's monthly data drop down in the
// meteo list's columns: each line carries the file's name, then its site, source and kind, and the list's drawing
// lays it out.
TEST(MeteoListItemDelegate, TheToolsMeteoBoxesDropDownInTheListsColumns) {
  tarvik_testing::EnsureUiApp();
  const fs::path dir = ObjPVTypeDir(pvMeteo);
  fs::create_directories(dir);
  const fs::path copy = dir / "ItemDrawing_TMY3.MET";
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET", copy,
                fs::copy_options::overwrite_existing);
  const auto readListAgain = [] {
    if (TListeObjetsPV* list = DatabaseListOfType(pvMeteo)) list->FreeAll();
  };
  readListAgain();
  const QString expected = MeteoListLine(copy.string(), pvMeteo);
  ASSERT_GE(expected.count(QLatin1Char(';')), 1) << expected.toStdString();
  ASSERT_FALSE(expected.section(QLatin1Char(';'), 1, 1).trimmed().isEmpty()) << expected.toStdString();
  const auto check = [&](auto& aDlg, QComboBox* aCombo) {
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(aDlg));
    ASSERT_NE(aCombo, nullptr);
    EXPECT_NE(dynamic_cast<TMeteoListItemDelegate*>(aCombo->itemDelegate()), nullptr) << aDlg.objectName().toStdString();
    int row = -1;
    for (int r = 0; r < aCombo->count(); ++r)
      if (aCombo->itemData(r, kMeteoLineRole).toString().startsWith(QStringLiteral("ItemDrawing_TMY3.MET"))) row = r;
    ASSERT_GE(row, 0) << aDlg.objectName().toStdString();
    EXPECT_EQ(aCombo->itemData(row, kMeteoLineRole).toString(), expected) << aDlg.objectName().toStdString();
    aCombo->showPopup();
    QTest::qWait(1);
    aCombo->hidePopup();
  };
  {
    TIAM iam;
    TIAMToolForm dlg(nullptr, iam, nullptr);
    for (int page = kIAMToolFirstMeteoPage; page < kIAMToolFirstMeteoPage + kIAMToolMeteoPages; ++page) {
      SCOPED_TRACE(page);
      check(dlg, dlg.MeteoCombo(page));
    }
  }
  {
    TVoltageOptimiseForm dlg(nullptr);
    check(dlg, dlg.MeteoCombo());
  }
  {
    TTransposCreateForm dlg(nullptr);
    // A file of the list that fails its check is told in a box: answered here, as a user would close it.
    std::vector<QString> told;
    dlg.Tell = [&told](const QString& aText) { told.push_back(aText); };
    check(dlg, dlg.MeteoCombo());
  }
  {
    TMeteoCompareForm dlg(nullptr);
    check(dlg, dlg.MeteoCBox);
  }
  fs::remove(copy);
  readListAgain();
}

// The columns of a meteo list row: each text starts one pixel into its column's span and is cut at the span's end
// (its width and one pixel); the last column reaches the row's right edge; a selected row is written neither bold
// nor italic whatever the list's font.
TEST(MeteoListItemDelegate, ColumnsCutAtTheirSpansTheLastToTheRightEdge) {
  tarvik_testing::EnsureUiApp();
  struct TInk {
    int Left = 1 << 20, Right = -1, Top = 1 << 20;
  };
  // The ink of a row painted on white in black, between columns aFrom and aTo (excluded).
  const auto paint = [](const TMeteoItemLayout& aLayout, const QFont& aFont, bool aSelected, int aFrom, int aTo) {
    TMeteoListItemDelegate delegate([aLayout](int, bool) { return aLayout; }, nullptr);
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 60);
    option.state = QStyle::State_Enabled | (aSelected ? QStyle::State_Selected : QStyle::State_None);
    option.font = aFont;
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Highlight, Qt::white);
    option.palette.setColor(QPalette::HighlightedText, Qt::black);
    {
      QPainter painter(&image);
      delegate.paint(&painter, option, QModelIndex());
    }
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = aFrom; x < aTo; ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          ink.Left = std::min(ink.Left, x);
          ink.Right = std::max(ink.Right, x);
          ink.Top = std::min(ink.Top, y);
        }
    return ink;
  };
  TMeteoItemLayout l;
  l.Texts = {"WWWWWWWWWWWWWWWWWWWW", "", "", "", "WWWWWWWWWW"};
  l.Widths = {50, 50, 50, 50, 10};
  const QFont plain = QApplication::font();
  const TInk first = paint(l, plain, false, 0, 400);
  EXPECT_LE(first.Right, 399);
  EXPECT_LT(first.Top, 20);  // from the row's top, not its middle
  const TInk cut = paint(l, plain, false, 51, 200);
  EXPECT_EQ(cut.Right, -1) << "the first column's text ran to " << cut.Right;
  EXPECT_GE(paint(l, plain, false, 0, 51).Right, 45);
  const TInk last = paint(l, plain, false, 200, 400);
  EXPECT_GT(last.Right, 260);  // far past its 10 pixels
  EXPECT_GE(last.Left, 201);

  TMeteoItemLayout shortText;
  shortText.Texts = {"WWWW", "", "", "", ""};
  shortText.Widths = {200, 0, 0, 0, 0};
  QFont bold = plain;
  bold.setBold(true);
  bold.setItalic(true);
  EXPECT_EQ(paint(shortText, bold, true, 0, 400).Right, paint(shortText, plain, true, 0, 400).Right);
}

}  // namespace
}  // namespace tarvik::ui
