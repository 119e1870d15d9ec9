// Pumping hydraulics: heads of the layouts (metres of water x 0.0981 bar), the drawdown limit of a well, reference
// flows and the pressurised tank (Boyle's law on its air cushion).
#include <gtest/gtest.h>

#include <cmath>

#include "project/project_fakes.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

using testing::FakeVariant;
using testing::LinearPump;

// A well with its static level 20 m below ground, allowed down to 30 m, 0.5 m lower per m3/h pumped.
std::unique_ptr<TSysteme> Well() {
  auto s = std::make_unique<TSysteme>();
  s->SystemType = stPumping;
  s->PmpSystLayout = plWell;
  s->StaticDepth = -20;
  s->DynamicLowerLevel = -30;
  s->SpecDrawDown = -0.5;
  s->FeedingAltit = 5;
  return s;
}

TEST(Hydraulics, WellFlowLimit) {
  struct Case {
    double drawDown, lowest, expected;
  };
  for (const Case c : {Case{-0.5, -30, 20.0}, Case{0.0, -30, -9999.0}, Case{-0.5, -20, -9999.0}}) {
    auto s = Well();
    s->SpecDrawDown = c.drawDown;
    s->DynamicLowerLevel = c.lowest;
    EXPECT_DOUBLE_EQ(s->WellFlowRMax(), c.expected) << c.drawDown << " " << c.lowest;
  }
}

// 20 m static + 5 m drawdown at 10 m3/h + 5 m tank inlet = 30 m = 2.943 bar.
TEST(Hydraulics, HeadsOfTheLayouts) {
  auto wellOwner = Well();
  TSysteme& well = *wellOwner;
  EXPECT_NEAR(well.HeadTot(10, 0, false), 30 * 0.0981, 1e-12);
  // Limited to the well's 20 m3/h: 20 + 10 + 5 m.
  EXPECT_NEAR(well.HeadTot(30, 0, true), 35 * 0.0981, 1e-12);
  EXPECT_NEAR(well.HeadTot(30, 0, false), 40 * 0.0981, 1e-12);
  // Fed from the bottom: tank bottom 4 m and water 1.5 m instead of the 5 m inlet.
  well.PumpingFlags = 1;
  well.TankBottomAltit = 4;
  well.TankLevel = 1.5;
  EXPECT_NEAR(well.HeadTot(10, 0, false), 30.5 * 0.0981, 1e-12);
  // A lake: the level only, the tank altitude is not added.
  TSysteme lake;
  lake.SystemType = stPumping;
  lake.PmpSystLayout = plLake;
  lake.StaticDepth = -3;
  lake.FeedingAltit = 10;
  EXPECT_NEAR(lake.HeadTot(5, 0, false), 3 * 0.0981, 1e-12);
}

TEST(Hydraulics, LevelByMonth) {
  FakeVariant v;
  TSysteme s(&v);
  s.SystemType = stPumping;
  s.PmpSystLayout = plLake;
  s.StaticDepth = -3;
  v.waterNeeds = true;
  v.headMois[3] = 0.5;
  EXPECT_NEAR(s.HeadLevel(0, -1, false), 0.0, 1e-12);
  EXPECT_NEAR(s.HeadLevel(0, 0, false), 3 * 0.0981, 1e-12);
  EXPECT_NEAR(s.HeadLevel(0, 3, false), 0.5, 1e-12);
}

// Vessel of 0.3 m3 of water and 0.1 m3 of air at 4 bar: at 1 bar the air would fill 0.4 m3, the whole vessel.
TEST(Hydraulics, PressurisedTank) {
  TSysteme s;
  s.SystemType = stPumping;
  s.PmpSystLayout = plPressuris;
  s.PressurizMax = 4;
  s.PressurVolMax = 0.1;
  s.TankVolume = 0.3;
  s.TankDiameter = 0.5;
  EXPECT_NEAR(s.PressurVolAir(4), 0.1, 1e-12);
  EXPECT_NEAR(s.PressurVolAir(1), 0.4, 1e-12);
  EXPECT_NEAR(s.PressurVolAir(2), 0.2, 1e-12);
  EXPECT_NEAR(s.TankVolPr(4), 0.3, 1e-12);
  EXPECT_NEAR(s.PressurizV(0.2), 2.0, 1e-12);
  // Water 0.5 m high in a 0.5 m vessel: 0.098 m3 of water, the air squeezed from 0.4 to 0.302 m3.
  const double water = 0.5 * M_PI * 0.25 / 4;
  EXPECT_NEAR(s.PressurizL(0.5), 4 * 0.1 / (0.4 - water), 1e-12);
  EXPECT_NEAR(s.TankLevelPr(s.PressurizL(0.5)), 0.5, 1e-9);
  // The pressure enters the total head.
  s.TankLevel = 0.5;
  EXPECT_NEAR(s.HeadTot(0, -1, false), s.PressurizL(0.5), 1e-12);
}

// The full tank's height: the one stored, else the one its volume stands in its diameter (60 m3 in a tank of 5 m
// across, 19.63 m2, stand 3.06 m high); nothing for a tank of no known width.
TEST(Hydraulics, FullTankHeight) {
  const struct {
    double Volume, Diameter, Stored, Height;
  } cases[] = {{60, 5, 0, 3.0558}, {60, 5, 2.5, 2.5}, {60, 0, 0, 0}, {60, 0.1, 0, 0}, {0, 5, 0, 0}};
  for (const auto& c : cases) {
    TSysteme s;
    s.TankVolume = c.Volume;
    s.TankDiameter = c.Diameter;
    s.TankFullHeight = c.Stored;
    EXPECT_NEAR(s.TankHeightFull(), c.Height, 5e-5) << c.Volume << " m3, " << c.Diameter << " m, " << c.Stored << " m";
    EXPECT_DOUBLE_EQ(s.TankFullHeight, c.Stored);
  }
}

TEST(Hydraulics, PowerFlowAndHead) {
  // 1 m3/h against 1 bar is 100000 J / 3600 s = 27.8 W.
  EXPECT_NEAR(TSysteme::PowerHydro(1, 1), 1000.0 / 36.0, 1e-9);
  EXPECT_NEAR(TSysteme::FlowR_fromH_Phydro(TSysteme::PowerHydro(2, 3), 2), 3, 1e-12);
  EXPECT_NEAR(TSysteme::Head_fromFR_Phydro(TSysteme::PowerHydro(2, 3), 3), 2, 1e-12);
}

TEST(Hydraulics, ReferenceFlows) {
  FakeVariant v;
  TSysteme s(&v);
  s.SystemType = stPumping;
  v.waterNeeds = true;
  v.flowAn = 12;
  // Without pump the water needs give the flow: 5 hours a day for 12 m3/day.
  EXPECT_NEAR(s.FlowRSystem(fcPumps_HMin), 2.5, 1e-12);
  auto pump = std::make_unique<LinearPump>();
  pump->qHMin = 0;
  s.SetPumpModel(std::move(pump));
  EXPECT_NEAR(s.FlowRSystem(fcPumps_HMin), 2.5, 1e-12);
  EXPECT_NEAR(s.FlowRSystem(fcPumps_HMax), 2.0, 1e-12);
  EXPECT_NEAR(s.FlowRSystem(fcSystYearAverage), 2.5, 1e-12);
}

// At the pump's 500 W and 50 % efficiency against a flat 2 bar head, Q = 250 / (2000 / 36) = 4.5 m3/h; the well
// caps it.
TEST(Hydraulics, FlowAtMaximumHead) {
  TSysteme s;
  s.SystemType = stPumping;
  s.PmpSystLayout = plLake;
  s.StaticDepth = -2 / 0.0981;
  s.SetPumpModel(std::make_unique<LinearPump>());
  EXPECT_NEAR(s.FlowR_atMaxHead(0), 4.5, 1e-9);
  auto w = Well();
  w->SpecDrawDown = -5;  // 2 m3/h allowed
  w->SetPumpModel(std::make_unique<LinearPump>());
  EXPECT_NEAR(w->FlowR_atMaxHead(0), 2.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
