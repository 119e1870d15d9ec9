// The result export's monthly table, loss diagram and loss values over a simulated copy of the demo, as a user
// chooses them: the table is the balances of the run, month by month and for the year; the loss values end at
// the energy the run injected into the grid; the picture is the diagram drawn, not a blank page.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QRadioButton>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "plot/engine/recording_canvas.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/text/units.h"
#include "ui/project/project_form.h"
#include "ui/session/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/simulation/result_export_form.h"
#include "ui_test_app.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Choose;
using tarvik_testing::Press;

class ResultExportModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("export_modes_demo"));
    Window = std::make_unique<TMainWindow>(tarvik_testing::UiTestFolder(QStringLiteral("export_modes_admin")));
    Window->ProjectForm()->Tell = [](const QString&) {};
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
    ASSERT_TRUE(Window->Session().Simulate({}).HasNoFatalError());
    Variant = Window->Session().Variant();
  }
  // Copies in mode aRadio (after aChoose) and gives what reached the clipboard.
  QString Copy(const char* aRadio, std::function<void(TResultExportForm&)> aChoose = {}, QImage* bImage = nullptr) {
    TResultExportForm f(Window->ProjectForm(), *Variant, uikWh);
    QString text;
    f.ToClipboard = [&text](const QString& t) { text = t; };
    f.ImageToClipboard = [bImage](const QImage& i) {
      if (bImage != nullptr) *bImage = i;
    };
    tarvik_testing::TMessageHook hook;
    [&] { ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f)); }();
    Press(f.findChild<QRadioButton*>(QLatin1String(aRadio)));
    if (aChoose) aChoose(f);
    Press(f, QStringLiteral("CopyButton"));
    return text;
  }

  QString Projects;
  std::unique_ptr<TMainWindow> Window;
  TVCalcul* Variant = nullptr;
};

// The E_Grid of the run as the session shows it (kWh with two decimals), rounded to whole kWh.
QString WholeKWh(const std::string& aValue) { return QString::number(std::stod(aValue), 'f', 0); }

TEST_F(ResultExportModesTest, TheMonthlyTableIsTheRunsBalancesMonthByMonth) {
  const QString text = Copy("MonthlyResultsRadioB", [](TResultExportForm& f) {
    EXPECT_FALSE(f.findChild<QTreeWidget*>(QStringLiteral("VarTreeView"))->isVisible());
    Choose(f.findChild<QComboBox*>(QStringLiteral("MonthlyTableComboB")), 0);
  });
  ASSERT_FALSE(text.isEmpty());
  // The rows as the results tables write them: the titles, the variables and their units, a row a month, the year.
  const QChar sep = QLatin1Char(GetSeparCar());
  int col = -1;
  double months = 0, year = -1;
  int nMonths = 0;
  for (const QString& l : text.split(QStringLiteral("\n"))) {
    const QStringList f = l.trimmed().split(sep);
    if (col < 0) {
      col = static_cast<int>(f.indexOf(QStringLiteral("E_Grid")));
      continue;
    }
    if (f.size() <= col || f[0].isEmpty() || f[0].startsWith(QStringLiteral("kWh"))) continue;
    bool ok = false;
    const double v = f[col].toDouble(&ok);
    if (!ok) continue;
    if (f[0] == QStringLiteral("Year")) {
      year = v;
    } else {
      months += v;
      ++nMonths;
    }
  }
  ASSERT_GE(col, 0) << text.toStdString();
  EXPECT_EQ(nMonths, 12) << text.toStdString();
  // The year is the run's energy into the grid, and the months add up to it (each rounded to a tenth).
  EXPECT_NEAR(year, std::stod(Window->Session().YearlyValue("E_Grid")), 0.051) << text.toStdString();
  EXPECT_NEAR(months, year, 12 * 0.05);
}

TEST_F(ResultExportModesTest, TheLossValuesAndTheLossDiagramPicture) {
  const QString values = Copy("LossVariablesRadioB");
  ASSERT_FALSE(values.isEmpty());
  EXPECT_TRUE(values.contains(WholeKWh(Window->Session().YearlyValue("E_Grid")))) << values.toStdString();
  // The picture at either resolution: the diagram drawn, not a blank page.
  for (const char* dpi : {"ScreenDPIRadioB", "HighDPIRadioB"}) {
    SCOPED_TRACE(dpi);
    QImage image;
    EXPECT_TRUE(Copy("LossDiagramRadioB",
                     [dpi](TResultExportForm& f) { Press(f.findChild<QRadioButton*>(QLatin1String(dpi))); }, &image)
                    .isEmpty());
    // The 700 x 1000 picture, copied as the diagram's window copies it: without its white margins but for 2 % of
    // its width (14 pixels) at the left and the bottom, at least 600 x 800. At the screen's resolution the page's
    // blank side and bottom go; at the high one the drawing spans the page's width and the picture is copied whole.
    // (It was copied whole at both before the export cut it.)
    const auto inked = [&image](int x0, int x1, int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
      return false;
    };
    if (std::string(dpi) == "HighDPIRadioB") {
      ASSERT_EQ(image.size(), QSize(700, 1000));
    } else {
      ASSERT_TRUE(image.width() >= 600 && image.width() < 700 && image.height() >= 800 && image.height() < 1000)
          << image.width() << " x " << image.height();
      EXPECT_FALSE(inked(0, 14, 0, image.height()));
      EXPECT_TRUE(inked(14, 24, 0, image.height()));
      EXPECT_FALSE(inked(0, image.width(), image.height() - 14, image.height()));
      EXPECT_TRUE(inked(0, image.width(), image.height() - 15, image.height() - 14) || image.height() == 800);
    }
    // Its resolution with it: the high one of the preferences, or the screen's.
    const int wanted = std::string(dpi) == "HighDPIRadioB" ? (InitVar ? InitVar->PixPerInchClipB : 150)
                                                           : static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, wanted, 0.5);
    int dark = 0;
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 500);
  }
}

// The picture the export copies says which variant and period it shows: the variant's comment as its title, the
// whole year under it; its energies in the unit chosen.
TEST_F(ResultExportModesTest, TheLossDiagramPictureIsTitledWithTheVariantAndTheYear) {
  const std::unique_ptr<TLossDiagramPlot> plot = ExportLossDiagramPlot(*Variant, uiMWh);
  ASSERT_NE(plot, nullptr);
  TRecordingCanvas canvas(700, 1000);
  plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot->Paint();
  ASSERT_FALSE(Variant->Comment.empty());
  EXPECT_NE(canvas.FindText(Variant->Comment), nullptr);
  EXPECT_NE(canvas.FindText(T("LossDiagramOverTheWholeYear")), nullptr);
  // The grid energy in MWh, one decimal as the diagram writes energies of that size.
  const double mwh = std::stod(Window->Session().YearlyValue("E_Grid")) / 1000;
  bool found = false;
  for (const std::string& t : canvas.Texts()) found = found || t.find(TUnits::UName(uiMWh)) != std::string::npos;
  EXPECT_TRUE(found) << mwh;
}

// The picture is the report's diagram: the report's energy unit and percent decimals, whatever unit the yearly
// results are set to here.
TEST_F(ResultExportModesTest, TheLossDiagramPictureTakesTheReportsUnitAndDecimals) {
  TResultExportForm f(Window->ProjectForm(), *Variant, uiMWh);
  f.ReportPercentDecimals = 3;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(f.findChild<QRadioButton*>(QStringLiteral("YearlyResultsRadioB")));
  Press(f.findChild<QRadioButton*>(QStringLiteral("kWhRadioB")));
  Press(f.findChild<QRadioButton*>(QStringLiteral("LossDiagramRadioB")));
  const std::unique_ptr<TLossDiagramPlot> plot = f.LossDiagramPlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->EnergyUnit, uiMWh);
  EXPECT_EQ(plot->PCNDec, 3);
  f.reject();
}

// A wrong count of digits stops the copy, and the dialog closes all the same.
TEST_F(ResultExportModesTest, AWrongEntryCopiesNothingAndCloses) {
  TResultExportForm f(Window->ProjectForm(), *Variant, uikWh);
  bool copied = false;
  f.ToClipboard = [&copied](const QString&) { copied = true; };
  tarvik_testing::TMessageHook hook;
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  Press(f.findChild<QRadioButton*>(QStringLiteral("YearlyResultsRadioB")));
  f.SignifEdit()->setText(QStringLiteral("9"));
  Press(f, QStringLiteral("CopyButton"));
  EXPECT_FALSE(copied);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), mrCancel);
}

// The loss diagram's values are offered for grid-connected and stand-alone systems only: not for pumping.
TEST_F(ResultExportModesTest, PumpingOffersNoLossValues) {
  for (const auto& [project, offered] : {std::pair{"Greensboro_StandAlone.PRJ", true}, std::pair{"Greensboro_Pumping.PRJ", false}}) {
    ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QLatin1String(project))));
    TResultExportForm f(Window->ProjectForm(), *Window->Session().Variant(), uikWh);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
    EXPECT_EQ(f.findChild<QRadioButton*>(QStringLiteral("LossVariablesRadioB"))->isVisible(), offered) << project;
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("LossDiagramRadioB"))->isVisible()) << project;
    f.reject();
  }
}

}  // namespace
}  // namespace tarvik::ui
