// The P50/P90 blocks of the report: which uncertainties are listed, their quadratic sum, and the percentile lines.
#include "simulation/output/result_report.h"

#include <gtest/gtest.h>

#include "project/project/p50_p90.h"
#include "project/project_fakes.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(ResultReport, P50BlocksListTheUncertaintiesAndPercentiles) {
  TP50_P90 p;
  p.MeteoKind = mkTMY;
  p.ClimateChange = 1.5;
  p.MeteoAnnualVariab = 4;
  p.PVModelVariab = 2;
  p.InverterVariab = 0.5;
  p.SoilingVariab = 1e-9;  // counts as nothing and is not listed
  p.DegradVariab = 1;
  p.CustomVariab = 0;
  p.P90Custom = 90;
  p.PxxCustom = 90;  // the same percentile twice gives one line
  TReportBlockContent b;
  PrintP50_P90(p, "Meteonorm 8.1", "TMY", false, b);
  const TReportBlockContent* sim = b.Find("P50simVar");
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->Lines.size(), 3u);  // PV model, inverter, degradation
  const TReportBlockContent* dev = b.Find("P50MetDev");
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(dev->Lines.size(), 1u);
  EXPECT_EQ(dev->Lines[0].Value, "1.5");
  // sqrt(4^2 + 2^2 + 0.5^2 + 1^2) = 4.61 %.
  const TReportBlockContent* tot = b.Find("P50totVar");
  ASSERT_NE(tot, nullptr);
  EXPECT_EQ(tot->Lines[0].Value, "4.6");
  const TReportBlockContent* prob = b.Find("P50totProb");
  ASSERT_NE(prob, nullptr);
  ASSERT_EQ(prob->Lines.size(), 3u);  // variability, P50, P90
  EXPECT_EQ(prob->Lines[1].Title, "P50");
  EXPECT_EQ(prob->Lines[2].Title, "P90");
  p.P90Custom = 50;
  p.PxxCustom = 50;
  TReportBlockContent b2;
  PrintP50_P90(p, "", "", false, b2);
  EXPECT_EQ(b2.Find("P50totProb")->Lines.size(), 2u);
}

// A meteo variability never given (-1) stands for its default (5 % without a variant): the printed line and the
// quadratic sum both take it, sqrt(5^2 + 2^2) = 5.39 %.
TEST(ResultReport, AVariabilityNeverGivenIsPrintedAndSummedAsItsDefault) {
  TP50_P90 p;
  p.MeteoAnnualVariab = -1;
  p.PVModelVariab = 2;
  p.InverterVariab = p.SoilingVariab = p.DegradVariab = p.CustomVariab = 0;
  TReportBlockContent b;
  PrintP50_P90(p, "", "", false, b);
  const TReportBlockContent* met = b.Find("P50MetVar");
  ASSERT_NE(met, nullptr);
  ASSERT_FALSE(met->Lines.empty());
  EXPECT_EQ(met->Lines.back().Value, "5.0");
  EXPECT_EQ(b.Find("P50totVar")->Lines[0].Value, "5.4");
}

TEST(ResultReport, P50PageEndsWithTheDistributionPlot) {
  // 1000 MWh simulated, 5 % spread: P90 = 1000 - 1.2816 x 50 = 935.9 MWh, P95 = 1000 - 1.6449 x 50 = 917.8 MWh.
  // The distribution function is the polynomial approximation of Abramowitz and Stegun (within 2.5e-4): the
  // percentiles come within 0.1 MWh, the densities within 3e-4.
  testing::FakeVariant variant;
  variant.validResults = true;
  variant.usefulEnergy = 1'000'000;
  TP50_P90 p(&variant);
  p.MeteoAnnualVariab = 5;
  p.PVModelVariab = p.InverterVariab = p.SoilingVariab = p.DegradVariab = p.CustomVariab = 0;
  p.P90Custom = 90;
  p.PxxCustom = 95;
  struct Case {
    uint8_t kind;
    std::string title;
    double p50Y, p90Y;  // density 1 / sqrt(2 pi) and exp(-1.2816^2 / 2) / sqrt(2 pi); cumulative 0.5 and 0.1
  };
  const Case cases[] = {{1, T("ProbabilityDistribution", toCapital), 0.398942, 0.175498},
                        {2, T("CumulativeDistribution", toCapital), 0.5, 0.1}};
  for (const Case& c : cases) {
    p.PlotKind = c.kind;
    TReportBlockContent b;
    PrintP50_P90(p, "", "", false, b);
    ASSERT_FALSE(b.Children.empty());
    const TReportBlockContent& img = b.Children.back();
    EXPECT_EQ(img.Name, "P50plot");
    EXPECT_EQ(img.Title, c.title);
    ASSERT_TRUE(img.Image.has_value());
    EXPECT_NEAR(img.Image->AspectRatio, 16.0 / 9.0, 1e-12);
    EXPECT_EQ(img.Image->ColumnsInParent, 99);
    EXPECT_DOUBLE_EQ(img.Image->Scale, 1);
    const std::vector<TContentMark>& marks = img.Image->Plot.Marks;
    ASSERT_EQ(marks.size(), 4u) << int{c.kind};  // P50, P90, P95, simulated
    EXPECT_NEAR(marks[0].At.X, 1000, 1e-6);
    EXPECT_NEAR(marks[0].At.Y, c.p50Y, 1e-5);
    EXPECT_NEAR(marks[1].At.X, 935.92, 0.1);
    EXPECT_NEAR(marks[1].At.Y, c.p90Y, 3e-4);
    EXPECT_NEAR(marks[2].At.X, 917.76, 0.1);
  }
  // Neither kind: the image stays, untitled; without the custom point in the report only three marks.
  p.PlotKind = 0;
  p.PxxReport = false;
  TReportBlockContent b;
  PrintP50_P90(p, "", "", false, b);
  const TReportBlockContent* img = b.Find("P50plot");
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(img->Title.empty());
  EXPECT_EQ(img->Image->Plot.Marks.size(), 3u);
}

}  // namespace
}  // namespace tarvik
