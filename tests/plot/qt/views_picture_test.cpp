// The meteo views and a cell table through the QPainter canvas: one picture each, read back.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "plot/meteo/meteo_check_plots.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "plot/meteo/meteo_table.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/table_picture.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a directory of its own and a freshly built year of hourly meteo, so the variables
// and plot parameters one test sets in the meteo never reach another.
class ViewPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number keeps two runs of the same test at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("tarvik_views_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    meteo = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
    // Nine hours a day, 8 to 16 inclusive, hold 1.8 and the others 0: 16.2 over any day.
    AddHourlyVar(*meteo, viGlobHor, [](int, const TDate& d) { return d.Hour >= 8 && d.Hour <= 16 ? 1.8 : 0.0; });
  }
  // Also runs after a failed ASSERT, so no pictures are left behind.
  void TearDown() override { fs::remove_all(dir); }
  // A file that cannot be opened reads as an empty string, which then fails the searches made in
  // it.
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts the pixels with a grey level below 128; a null image has no rows and gives 0.
  static int Dark(const QImage& img) {
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
  }
  fs::path dir;
  std::unique_ptr<TMeteo> meteo;
};

// The monthly table as a PNG: narrowed to the table and its margin, with dark text and frames; at 300 dpi the
// same table 300 / 96 times larger, and the table's geometry as before.
TEST_F(ViewPictures, MeteoTablePng) {
  ShowVariables(*meteo, {viGlobHor}, vaMonth);
  TMeteoTab t(*meteo, tmForm, 600, 400);
  const fs::path f = dir / "table.png";
  ASSERT_FALSE(SaveTablePicture(t, f.string(), 600, 400, 96).HasErrorOrWarning());
  QImage img(QString::fromStdString(f.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_LE(img.width(), 600);
  EXPECT_GT(img.width(), 100);
  EXPECT_GT(Dark(img), 200);
  // Taken after the first picture, so the comparison below covers the 300 dpi rendering alone.
  const TTableGeometry before = t.SaveGeometry();
  TPlotImage big;
  ASSERT_FALSE(RenderTableImage(t, 600, 400, 300, big).HasErrorOrWarning());
  // A table 400 pixels wide at 96 dpi is expected at 1250, give or take 4 pixels for rounding.
  EXPECT_NEAR(big.Width, img.width() * 300.0 / 96, 4);
  EXPECT_EQ(t.SaveGeometry().Colonne, before.Colonne);
  EXPECT_EQ(t.Scaling, 1);
  // Tables refuse the svg extension, which the plots accept.
  EXPECT_TRUE(SaveTablePicture(t, (dir / "table.svg").string(), 600, 400, 96).HasErrorOrWarning());
}

// The meteo plot as an SVG drawing and the time-shift plot as a PDF page.
TEST_F(ViewPictures, MeteoPlotSvgAndCheckPlotPdf) {
  ShowVariables(*meteo, {viGlobHor}, vaDay);
  meteo->PlotParams.TypeGraphique = 1;
  meteo->PlotParams.VarTypeLeft = tUnitVarType::vtIrrad;
  meteo->PlotParams.DateDebP = {90, 1, 1, 0, 0, 0};
  meteo->PlotParams.DateFinP = {90, 12, 31, 23, 0, 0};
  TMeteoPlot plot(*meteo);
  plot.ModeleCCInd = true;
  const fs::path svg = dir / "meteo.svg";
  ASSERT_FALSE(SavePlotPicture(plot, svg.string(), 800, 500, 96).HasErrorOrWarning());
  const std::string s = Read(svg);
  EXPECT_NE(s.find("<svg"), std::string::npos);
  EXPECT_NE(s.find("viewBox=\"0 0 800 500\""), std::string::npos);
  EXPECT_NE(s.find("<polyline"), std::string::npos);

  // Months count from 1 and slot 0 is left alone; the shifts rise from 10 in January to 120 in
  // December.
  for (int m = 1; m <= 12; ++m) {
    meteo->TimeShiftM[static_cast<size_t>(m)] = 10 * m;
    meteo->DatesKTCSM[static_cast<size_t>(m)] = {90, static_cast<uint8_t>(m), 15, 0, 0, 0};
  }
  TTimeShiftPlot shift(*meteo);
  const fs::path pdf = dir / "shift.pdf";
  ASSERT_FALSE(SavePlotPicture(shift, pdf.string(), 640, 480, 96).HasErrorOrWarning());
  const std::string p = Read(pdf);
  // Searching backwards from position 0 can match only at the very start of the file.
  EXPECT_EQ(p.rfind("%PDF", 0), 0u);
  EXPECT_NE(p.find("/MediaBox"), std::string::npos);
  EXPECT_GT(p.size(), 2000u);
}

}  // namespace
}  // namespace tarvik::test
