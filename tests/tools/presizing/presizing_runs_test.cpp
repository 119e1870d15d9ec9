// The pre-sizings as the result pages and the command line run them: one monthly irradiation of the plane for the
// three kinds of system, and the same figures for the same case however often and wherever it is computed.
#include "tools/presizing/presizing_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "project/needs/user_needs.h"
#include "site/geo_site.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

constexpr double kRunsDeg = 3.14159265358979323846 / 180;

// Geneva's invented round monthly values of the sites database (kWh/m2 a month), a plane of 30 deg toward the
// equator.
template <class TModel>
void Geneva(TModel& bModel) {
  TGeoSite& s = bModel.Site;
  s.SiteName = "Geneva";
  s.Latitude = 46.2 * kRunsDeg;
  s.Longitude = 6.15 * kRunsDeg;
  s.TimeZone = 1;
  const double kwh[12] = {30, 50, 90, 120, 150, 160, 170, 150, 110, 70, 35, 25};
  s.GlobalM[13] = 0;
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[static_cast<size_t>(m)] = kwh[m - 1] * 3.6;
    s.GlobalM[13] += s.GlobalM[static_cast<size_t>(m)];
  }
  TOrientParams& o = bModel.Meteo.OrientParams();
  o.Tilt = o.InstTilt = 30 * kRunsDeg;
  o.Azim = o.InstAzim = 0;
}

void DemoHousehold(TDimensIsole& bModel) {
  TUserNeeds needs;
  ASSERT_EQ(needs.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/Demo_Household.LOD"), 0);
  ASSERT_TRUE(needs.HouseHoldUses);
  bModel.HouseHoldUses()->CopyInst(needs.HouseHoldUses.get());
}

class PresizingRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  }
};

// The grid's output is made of the plane's irradiation after the incidence angle, the stand-alone and pumping
// sizes of the same: for the same site and plane it is one figure month by month.
TEST_F(PresizingRuns, TheThreeKindsSeeThePlaneAlike) {
  TDimensGrid grid;
  Geneva(grid);
  grid.TypeSpec = 2;
  grid.ArrayPNom = 10;
  PresizeGridCompute(grid);
  TDimensIsole isole;
  Geneva(isole);
  DemoHousehold(isole);
  PresizeStandaloneOpen(isole);
  TDimensPump pump;
  Geneva(pump);
  pump.WaterUse->FlowModul = umYearly;
  pump.WaterUse->FlowAn = 20;
  pump.WaterUse->HeadModul = umYearly;
  pump.WaterUse->HeadAn = 2;
  PresizePumpOpen(pump);
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const double g = grid.Meteo.Global(5, m - 1);
    ASSERT_GT(g, 0);
    EXPECT_NEAR(isole.EnIncidM[static_cast<size_t>(m)], g, 1e-9 * g);
    EXPECT_NEAR(pump.EnIncidM[static_cast<size_t>(m)], g, 1e-9 * g);
    // The table's plane is the tilted plane before the incidence angle: more than what the modules take in.
    EXPECT_GT(PresizeGridMonth(grid, m).GlobPlane * 3.6 * PresizeMonthDays(m), g);
  }
}

// The stand-alone sizes of one case, asked twice of one model and once of another, with no seed given: the window
// and the command line show the same power and battery.
TEST_F(PresizingRuns, TheSameCaseGivesTheSameFiguresWithoutASeed) {
  double power[3] = {}, capacity[3] = {};
  TDimensIsole first;
  Geneva(first);
  DemoHousehold(first);
  first.NJourStock = 4;
  first.RequiredLOL = 5;
  for (int k = 0; k < 2; ++k) {
    PresizeStandaloneOpen(first);
    power[k] = PresizeStandaloneRefresh(first, false);
    capacity[k] = first.CBatteries;
  }
  TDimensIsole other;
  Geneva(other);
  DemoHousehold(other);
  other.NJourStock = 4;
  other.RequiredLOL = 5;
  PresizeStandaloneOpen(other);
  power[2] = PresizeStandaloneRefresh(other, false);
  capacity[2] = other.CBatteries;
  ASSERT_GT(power[0], 100);
  ASSERT_GT(capacity[0], 10);
  for (int k = 1; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(power[k], power[0]) << k;
    EXPECT_DOUBLE_EQ(capacity[k], capacity[0]) << k;
  }
}

}  // namespace
}  // namespace tarvik
