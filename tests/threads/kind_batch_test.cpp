// Stand-alone and pumping lines of a batch on several threads share the variant's system, battery, pumps and
// controllers: each run works on its own copies of what changes hour by hour, so the lines give on four threads
// exactly what they give alone, and the variant's objects are left as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/engine/batch_run.h"
#include "simulation/engine/kind_run_fixture.h"

namespace tarvik {
namespace {

using namespace kind_run_test;

// Each line gets its own plane but points at the same weather, site, array, system and needs, so
// the runs compete for those shared objects. bPlanes owns the planes and must outlive the lines,
// which hold raw pointers.
std::vector<TBatchLine> Lines(TWeather& aWeather, TMainArray& aArray, TSysteme& aSystem, const TUserNeeds* aNeeds,
                              std::vector<std::unique_ptr<TPlanCapteurs>>& bPlanes, TGeoSite& aSite) {
  std::vector<TBatchLine> lines(8);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto plane = std::make_unique<TPlanCapteurs>();
    // The tilt makes the lines differ: 10 deg for the first, 10 + 5 * 7 = 45 deg for the eighth,
    // so results stored under the wrong line would show.
    plane->FieldType = ftFixedPlane;
    plane->InclPlR = (10.0 + 5.0 * static_cast<double>(i)) * kDeg;
    TRunObjects& o = lines[i].Objects;
    o.Meteo = &aWeather.Meteo;
    o.Site = &aSite;
    o.Array = &aArray;
    o.Systeme = &aSystem;
    o.UserNeeds = aNeeds;
    o.SystemKind = aSystem.SystemType;
    o.DateDebS = aWeather.Meteo.DateDebF;
    o.DateFinS = aWeather.Meteo.DateFinF;
    // The raw pointer is taken before the move below empties the unique_ptr; the plane itself
    // stays where it is when bPlanes grows.
    lines[i].PlaneModel = plane.get();
    lines[i].SimIdent = "SIM_" + std::to_string(i + 1);
    bPlanes.push_back(std::move(plane));
  }
  return lines;
}

void ExpectSameOnFourThreads(TWeather& aWeather, TMainArray& aArray, TSysteme& aSystem, const TUserNeeds* aNeeds,
                             std::vector<TVarIdent> aVars) {
  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  site.TimeZone = -5;
  // Filled by both calls below, sixteen planes in all.
  std::vector<std::unique_ptr<TPlanCapteurs>> planes;
  std::vector<TBatchLine> alone = Lines(aWeather, aArray, aSystem, aNeeds, planes, site);
  std::vector<TBatchLine> together = Lines(aWeather, aArray, aSystem, aNeeds, planes, site);
  TBatchRunner one(aVars), four(aVars);
  const std::vector<TBatchLineResult> r1 = one.Run(alone, 1);
  const std::vector<TBatchLineResult> r4 = four.Run(together, 4);
  ASSERT_EQ(r1.size(), r4.size());
  for (size_t i = 0; i < r1.size(); ++i) {
    EXPECT_EQ(r4[i].Result, eiSIM_SimulDone) << r4[i].SimIdent << ": " << r4[i].Messages;
    ASSERT_EQ(r1[i].Values.size(), r4[i].Values.size());
    // The first identifier in aVars must name a quantity that is positive in every line; otherwise
    // two runs yielding only zeros would pass as equal.
    EXPECT_GT(r1[i].Values[0], 0.0) << r1[i].SimIdent;
    for (size_t k = 0; k < r1[i].Values.size(); ++k) EXPECT_DOUBLE_EQ(r4[i].Values[k], r1[i].Values[k]);
  }
}

TEST(KindBatch, StandAloneLinesOnFourThreadsEqualTheLinesRunAlone) {
  TStandAloneCase c(2);
  ASSERT_NE(c.Systeme.Batterie, nullptr);
  auto& batt = dynamic_cast<TBattery&>(*c.Systeme.Batterie);
  // Read before either batch, so that a write to the shared battery by the one-thread or the
  // four-thread run shows in the exact comparison at the end.
  const double soc = batt.SOC;
  TWeather w(4, 4, 800, 15);
  ExpectSameOnFourThreads(w, c.Array, c.Systeme, c.Needs.get(), {viEBatCh, viE_User, viEArray});
  EXPECT_EQ(batt.SOC, soc);
}

TEST(KindBatch, PumpingLinesOnFourThreadsEqualTheLinesRunAlone) {
  TPumpingCase c;
  ASSERT_NE(c.Systeme.Pump, nullptr);
  TWeather w(6, 3, 900, 25);
  ExpectSameOnFourThreads(w, c.Array, c.Systeme, c.Needs.get(), {viWPumped, viE_PmpOp, viEArray});
  // The lines must report a positive viWPumped, yet the shared system's own TankWStored still has
  // to read zero.
  EXPECT_EQ(c.Systeme.TankWStored, 0.0);
}

}  // namespace
}  // namespace tarvik
