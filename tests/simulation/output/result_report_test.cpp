// The P50/P90 blocks of the report: which uncertainties are listed, their quadratic sum, and the percentile lines.
#include "simulation/output/result_report.h"

#include <gtest/gtest.h>

#include "project/project/p50_p90.h"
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

}  // namespace
}  // namespace tarvik
