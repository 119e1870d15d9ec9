// The coloured summary of a variant's orientations and sub-arrays.
#include "simulation/output/params_summary.h"

#include <gtest/gtest.h>

#include "project/orientation/coll_plane.h"

namespace tarvik {
namespace {

TEST(ParamsSummary, NominalPowerTexts) {
  const std::pair<double, const char*> cases[] = {
      {1.0, "PNom = 1000 Wp"}, {5.0, "PNom = 5.00 kWp"}, {10.0, "PNom = 10.0 kWp"}, {10.5, "PNom = 11 kWp"}};
  for (auto [p, text] : cases) EXPECT_EQ(SummaryPNomText(p), text) << p;
}

int CountText(const std::vector<TSummaryRun>& runs, const std::string& part) {
  int n = 0;
  for (const TSummaryRun& r : runs) n += r.Text.find(part) != std::string::npos;
  return n;
}

TEST(ParamsSummary, OrientationsSubArraysAndMissingArray) {
  TPlanCapteurs plane;
  TParamsSummarySource src;
  double pNom = 0.05;
  src.NSubArrayOrient = [](int) { return 2; };
  src.PNomPV = [&](int) { return pNom; };
  src.ModulesArea = [](int) { return 60.0; };
  // A plane without orientations is shown as one; below 0.1 kWp the sub-arrays are missing (red).
  plane.FieldType = ftFixedPlane;
  plane.NOrient = 0;
  std::vector<TSummaryRun> runs = ShowParams(plane, src, 40);
  ASSERT_EQ(CountText(runs, "NoSubArrayDefined"), 1);
  for (const TSummaryRun& r : runs) {
    if (r.Text == "NoSubArrayDefined") {
      EXPECT_EQ(r.Color, kSummaryRed);
    }
  }
  EXPECT_EQ(CountText(runs, "      2 SubArrays"), 1);
  // A seasonal tilt: summer and winter orientations, the array lines once.
  pNom = 12;
  plane.FieldType = ftSeasonalTilt;
  plane.NOrient = 2;
  runs = ShowParams(plane, src, 40);
  EXPECT_EQ(CountText(runs, "SummerOrientation"), 1);
  EXPECT_EQ(CountText(runs, "WinterOrientation"), 1);
  EXPECT_EQ(CountText(runs, "PNom = 12 kWp"), 1);
  EXPECT_EQ(CountText(runs, "60 m²"), 1);
}

}  // namespace
}  // namespace tarvik
