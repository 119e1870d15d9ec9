// Pumping set-up and checks: the hydraulic definition and the control strategy against the pump, each failing on
// the first wrong item with its code; the pumping switches of a battery-buffered hour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/objects/hydraulic_circuit.h"
#include "common/shipped_texts.h"
#include "components/pumping/pump.h"
#include "project/project_fakes.h"
#include "project/system/system.h"
#include "project/variant/pumping_variant_fixture.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::FakeVariant;

class PumpingVariant : public FakeVariant {
 public:
  TSystemPumpController* PumpController() override { return controller; }
  int EffectiveSubArrayNModSerie() const override { return nModSerie; }
  double WaterFlowValAn() const override { return flowValAn; }
  double WaterHeadMoyAn() const override { return headMoyAn; }
  TSystemPumpController* controller = nullptr;
  int nModSerie = 0;
  double flowValAn = 0, headMoyAn = 0;
};

// A well that passes every check (the shared valid well: static level 10 m down, 0.5 m lower per m3/h, down to
// 20 m, pump at 22 m, a 4 m3 tank of 1.5 m diameter fed from the top at 5 m, 40 m of DN25 pipe).
struct WellFixture {
  WellFixture() : sys(&variant) {
    variant.system = &sys;
    sys.SystemType = stPumping;
    test::ValidWell(sys);
  }
  TCircuit& Circuit() { return *static_cast<TCircuit*>(sys.HydroCircuit.get()); }
  TErrorCode Hydro(tErrOptions o = {}) { return sys.VerifHydroCircuit(o, ecNone).ErrCode; }
  PumpingVariant variant;
  TSysteme sys;
};

TEST(PumpingChecks, HydraulicDefinitionFirstFault) {
  struct Case {
    const char* what;
    std::function<void(TSysteme&)> set;
    TErrorCode expected;
  };
  const Case cases[] = {
      {"valid well", [](TSysteme&) {}, ecNone},
      {"no layout", [](TSysteme& s) { s.PmpSystLayout = plsNone; }, efPHC_DefHydroCircuit},
      {"static level at the ground", [](TSysteme& s) { s.StaticDepth = 0; }, efPHC_DefStaticDepth},
      {"drawdown undefined", [](TSysteme& s) { s.SpecDrawDown = -9999; }, efPHC_DefSpecDrawdown},
      {"drawdown positive", [](TSysteme& s) { s.SpecDrawDown = 0.5; }, efPHC_SpecDrawdownNeg},
      {"lowest level at the static level", [](TSysteme& s) { s.DynamicLowerLevel = -10; }, efPHC_DefMaxPmpingDepth},
      {"pump above the lowest level",
       [](TSysteme& s) {
         s.DynamicLowerLevel = -15;
         s.PumpDepth = -12;
       },
       efPHC_DefWellPumpDepth},
      {"no tank diameter", [](TSysteme& s) { s.TankDiameter = 0; }, efPHC_DefTankDiameter},
      {"no tank volume", [](TSysteme& s) { s.TankVolume = 0; }, efPHC_DefTankVolume},
      {"top-fed tank at the ground", [](TSysteme& s) { s.FeedingAltit = 0; }, efPHC_DefTankOutlet},
      {"bottom-fed tank at the ground",
       [](TSysteme& s) {
         s.FeedingAltit = 0;
         s.PumpingFlags = 1;
       },
       ecNone},
      {"no circuit", [](TSysteme& s) { s.HydroCircuit.reset(); }, efPHC_DefPipeType},
      {"pipes shorter than the rise (5 + 22 m > 20 m)",
       [](TSysteme& s) { static_cast<TCircuit*>(s.HydroCircuit.get())->Pipe(1)->Length = 20; },
       efPHC_DefPipeTooShort},
  };
  for (const Case& c : cases) {
    WellFixture f;
    c.set(f.sys);
    EXPECT_EQ(f.Hydro(), c.expected) << c.what;
  }
}

// A pipe shorter than the rise says so, with the rise it must cover (5 + 22 m), and names what to change.
TEST(PumpingChecks, APipeShorterThanTheRiseSaysHowLongItMustBe) {
  tarvik::test::TShippedTexts texts;
  WellFixture f;
  static_cast<TCircuit*>(f.sys.HydroCircuit.get())->Pipe(1)->Length = 20;
  const tErrorRec rec = f.sys.VerifHydroCircuit({}, ecNone);
  ASSERT_EQ(rec.ErrCode, efPHC_DefPipeTooShort);
  EXPECT_NE(rec.EMessage.find("shorter"), std::string::npos) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find("27"), std::string::npos) << rec.EMessage;
  EXPECT_EQ(rec.EMessage.find("greater"), std::string::npos) << rec.EMessage;
}

TEST(PumpingChecks, LakeLevels) {
  struct Case {
    TPumpLayout pumpLayout;
    double pumpDepth;
    TErrorCode expected;
  };
  // Lake level 5 m below the ground; the pump may stand 3 m above it (warning) and not 5 m (error).
  const Case cases[] = {
      {plDeepWell, -2, efPHC_LakePumpGTStatLevel},  // submersible, above the water
      {plSurface, -6, efPHC_LakePumpLTStatLevel},   // surface pump under the water
      {plSurface, 1, efPHC_LakePumpTooHigh},        // 6 m above the water
      {plSurface, -1.5, ewPHC_LakePumpSeemsHigh},   // 3.5 m above the water
      {plSurface, -3, ecNone},                      // 2 m above the water
  };
  for (const Case& c : cases) {
    WellFixture f;
    f.sys.PmpSystLayout = plLake;
    f.sys.StaticDepth = -5;
    f.sys.PumpDepth = c.pumpDepth;
    auto pump = std::make_unique<TPump>();
    pump->PumpLayout = c.pumpLayout;
    f.sys.Pump = std::move(pump);
    EXPECT_EQ(f.Hydro(), c.expected) << c.pumpDepth;
  }
}

TEST(PumpingChecks, PressurisedTank) {
  struct Case {
    double pMax, pMin, airVolume, tank;
    TErrorCode expected;
  };
  const Case cases[] = {
      {1.05, 1.5, 0.2, 0.3, efPHC_PressMaxPressGTAtm},
      {3, 2.95, 0.2, 0.3, efPHC_PressMaxPressGTMin},
      {3, 1.5, 0.1, 0.3, ewPHC_PressTankTooLarge},  // needs 0.3 / (3 - 1) = 0.15 m3 of air
      {3, 1.5, 0.2, 0.3, ewPHC_PressTankReduced},   // pushes out 0.2 x (3 / 1.5 - 1) = 0.2 m3 < 0.3 / 1.05
      {3, 1.5, 0.3, 0.3, ecNone},                   // pushes out 0.3 m3
  };
  for (const Case& c : cases) {
    WellFixture f;
    f.sys.PmpSystLayout = plPressuris;
    f.sys.PressurizMax = c.pMax;
    f.sys.PressurizMin = c.pMin;
    f.sys.PressurVolMax = c.airVolume;
    f.sys.TankVolume = c.tank;
    EXPECT_EQ(f.Hydro(), c.expected) << c.pMax << " " << c.pMin << " " << c.airVolume;
    // Fed from the bottom, whatever the outcome.
    EXPECT_EQ(f.sys.PumpingFlags & 1u, 1u);
  }
}

TEST(PumpingChecks, PipeLossesAgainstStaticHead) {
  // The static head is set so that the pipes' head at the yearly average flow is 15 % (warning) or 25 % (error)
  // of it.
  for (const auto& [share, expected] : {std::pair{15.0, ewPHC_PipesTooSmall}, std::pair{25.0, efPHC_PipesTooSmall},
                                        std::pair{5.0, ecNone}}) {
    WellFixture f;
    f.variant.waterNeeds = true;
    f.variant.flowAn = 24;  // m3/day: 5 m3/h over the 5 pumping hours of a day
    f.variant.headMois.fill(0);
    f.sys.PmpSystLayout = plLake;
    f.sys.PumpDepth = -1;
    const double pipes = f.sys.HeadPipes(f.sys.FlowRSystem(fcSystYearAverage));
    ASSERT_GT(pipes, 0);
    f.sys.StaticDepth = -(pipes * 100 / share) / kBarPerMeter;
    f.sys.PumpDepth = f.sys.StaticDepth + 1;
    f.sys.FeedingAltit = f.sys.PumpDepth + 1;  // a rise the 40 m of pipe reach
    EXPECT_EQ(f.Hydro(), expected) << share;
  }
}

// Pipes far too narrow and too short for the rise: the narrowness is told first.
TEST(PumpingChecks, StronglyUndersizedPipesAreToldBeforeATooShortPipe) {
  WellFixture f;
  f.variant.waterNeeds = true;
  f.variant.flowAn = 24;
  f.variant.headMois.fill(0);
  f.sys.PmpSystLayout = plLake;
  f.sys.PumpDepth = -1;
  const double pipes = f.sys.HeadPipes(f.sys.FlowRSystem(fcSystYearAverage));
  ASSERT_GT(pipes, 0);
  f.sys.StaticDepth = -(pipes * 100 / 25.0) / kBarPerMeter;
  f.sys.PumpDepth = f.sys.StaticDepth + 1;
  f.sys.FeedingAltit = f.sys.PumpDepth + 50;  // a rise beyond the 40 m of pipe
  EXPECT_EQ(f.Hydro(), efPHC_PipesTooSmall);
}

TEST(PumpingChecks, WaterNeedsOnlyAskedByADialog) {
  WellFixture f;
  EXPECT_EQ(f.Hydro(), ecNone);
  EXPECT_EQ(f.Hydro({eoDialog}), ewUSN_InvalidWaterNeeds);
  f.variant.waterNeeds = true;
  f.variant.flowValAn = 1000;
  f.variant.headMoyAn = 2;
  EXPECT_EQ(f.Hydro({eoDialog}), ecNone);
}

TEST(PumpingChecks, ControlStrategyAgainstThePump) {
  struct Case {
    tTypeRegulPmp type;
    TMotorType motor;
    tConvertType pcu;
    bool curves;
    int nParall, nModSerie;
    TErrorCode expected;
  };
  const Case cases[] = {
      {rpNone, mtDC, cvNone, true, 1, 8, efPCL_DefPumpingControl},
      {rpDirectCpl, mtACTri, cvNone, true, 1, 8, efPCL_PumpWitDCMotorReq},
      {rpDirectCpl, mtDC, cvNone, false, 1, 8, efPCL_PumpWithoutIVCurve},
      {rpDirectCpl, mtDC, cvNone, true, 2, 8, ewPCL_DirectSeveralPumps},
      {rpDirectCpl, mtDC, cvNone, true, 1, 8, ecNone},
      {rpBooster, mtDC, cvNone, true, 1, 8, ewPCL_CentrifugalWOBooster},
      {rpCascade, mtACMono, cvNone, true, 2, 8, efPCL_CascadeWithACMotors},
      {rpCascade, mtDC, cvMPPT, true, 2, 8, efPCL_CascadeWithPCU},
      {rpCascade, mtDC, cvNone, true, 1, 8, efPCL_CascadeOnePump},
      {rpCascade, mtDC, cvNone, true, 2, 8, ecNone},
      {rpReconfig, mtDC, cvNone, true, 1, 7, efPCL_ReconfigReqPairArray},
      {rpReconfig, mtDC, cvNone, true, 1, 8, ecNone},
      {rpMPPT_DCConv, mtACTri, cvNone, true, 1, 8, efPCL_DCConvReqDCMotor},
      {rpMPPT_Batt, mtDC, cvMPPT, true, 1, 8, ewPCL_BattReqCompatiblePCU},
      {rpMPPT_Batt, mtAsyncTri, cvNone, true, 1, 8, efPCL_BattWithACMotor},
      {rpMPPT_ACInv, mtDC, cvNone, true, 1, 8, efPCL_ACConvReqACMotor},
      {rpDC_ACInv, mtACTri, cvNone, true, 1, 8, ecNone},
      {rpDC_Cascade, mtACTri, cvMPPT, false, 1, 0, ecNone},
  };
  for (const Case& c : cases) {
    WellFixture f;
    auto pump = std::make_unique<TPump>();
    pump->PumpType = ptCentrifugal;
    pump->MotorType = c.motor;
    pump->IntegrPCU = c.pcu;
    // A model of current-voltage curves by head defines them (for a DC pump without converter).
    pump->PumpModel = c.curves ? pmFP_IUCurves_ParamH : pmdNone;
    f.sys.Pump = std::move(pump);
    f.sys.NPumpsEParall = static_cast<int16_t>(c.nParall);
    f.variant.nModSerie = c.nModSerie;
    EXPECT_EQ(f.sys.VerifPmpControlChoice(c.type, {}, ecNone).ErrCode, c.expected)
        << TypeRegulPmpStr(c.type) << " " << MotorTypeStr(c.motor);
  }
}

class CountingController : public TSystemPumpController {
 public:
  tTypeRegulPmp TypeRegulPmp() const override { return rpBatteryBuff; }
  double GEffThresh() const override { return 150; }
  int32_t SetStatus(double, double, double aSOC, bool) override {
    soc = aSOC;
    return 0;
  }
  double soc = -1;  // the state of charge the switching was judged at
};

TEST(PumpingChecks, TankFullAndIrradianceSwitches) {
  struct Case {
    double time, flow, dtExpected;
    bool tankFull;
    double stored = 8;
  };
  // 8 m3 stored in a 10 m3 tank: 4 m3 pumped fill it half-way through the interval. Without flow the tank is full
  // only when it holds its 10 m3.
  const Case cases[] = {{0.5, 4, 0.5, true},  {0.0, 4, 0.5, false}, {0.5, 1, 0.0, false},
                        {0.5, 0, 0.0, false}, {0.5, 0, 1.0, true, 10}};
  for (const Case& c : cases) {
    WellFixture f;
    f.sys.TankVolume = 10;
    f.sys.TankWStored = c.stored;
    CountingController ctl;
    ctl.StatusA.DrawDownON = true;
    double dt = -1;
    const int32_t bits = f.sys.SetStatusPompage(ctl, c.time, 24, 25, 300, c.flow, dt);
    EXPECT_DOUBLE_EQ(dt, c.dtExpected) << c.flow;
    EXPECT_EQ(ctl.Status.TkFullON, c.tankFull) << c.flow;
    EXPECT_EQ((bits >> 10) & 1, c.tankFull ? 1 : 0);
    EXPECT_EQ((bits >> 8) & 1, 1);  // 300 W/m2 over the 150 threshold, off before
  }
  // The well allows 20 m3/h (10 m down to 20 m at 0.5 m per m3/h): 25 m3/h switches the drawdown off.
  WellFixture f;
  CountingController ctl;
  ctl.StatusA.DrawDownON = true;
  double dt = 0;
  EXPECT_EQ((f.sys.SetStatusPompage(ctl, 0.5, 24, 25, 100, 25, dt) >> 13) & 1, 1);
  EXPECT_FALSE(ctl.Status.DrawDownON);
  // The controller judges the battery at the point's state of charge.
  f.sys.SetStatusPompage(ctl, 0.5, 24, 25, 100, 5, dt, 0.35);
  EXPECT_DOUBLE_EQ(ctl.soc, 0.35);
  // A well whose drawdown limit is not known does not stop the pump.
  f.sys.SpecDrawDown = -9999;
  f.sys.SetStatusPompage(ctl, 0.5, 24, 25, 100, 25, dt);
  EXPECT_TRUE(ctl.Status.DrawDownON);
  // A lake never stops the pump for its level.
  f.sys.PmpSystLayout = plLake;
  f.sys.SetStatusPompage(ctl, 0.5, 24, 25, 100, 25, dt);
  EXPECT_TRUE(ctl.Status.DrawDownON);
}

// The pre-sizing's pump kind from the pump (1 positive displacement with a DC motor, 2 with an AC motor, 3
// centrifugal), the control from the pump controller, and the pump's efficiencies at its three points: 2 bar and
// 3 m3/h are 2 x 3 x 1000 / 36 = 166.7 W hydraulic, 41.7 % of 400 W.
class FakePreSizing : public TPumpPreSizing {
 public:
  void SetDefaultValues() override { ++defaults; }
  double TankVolumeAuto() const override { return 12; }
  double CalculPNomPVReq(double, std::string& msg) override {
    msg = "ok";
    return 900;
  }
  double PNomPompe(double aPNomPV) const override { return aPNomPV * 0.8; }
  double FlowRNom(double aHead) const override { return aHead > 0 ? 2.0 / aHead : 0; }
  int defaults = 0;
};

TEST(PumpingChecks, PreSizingTakenIntoTheSystem) {
  struct Case {
    bool withPump;
    TPumpType type;
    TMotorType motor;
    int typePump;
  };
  const Case cases[] = {{false, ptNone, mtNone, 3},
                        {true, ptCentrMult, mtACTri, 3},
                        {true, ptPiston, mtDCBrushless, 1},
                        {true, ptMembrane, mtACMono, 2}};
  for (const Case& c : cases) {
    WellFixture f;
    if (c.withPump) {
      auto pump = std::make_unique<TPump>();
      pump->PumpType = c.type;
      pump->MotorType = c.motor;
      pump->Head_Min = 1, pump->Head_Nom = 2, pump->Head_Max = 3;
      pump->FlowR_HMin = 4, pump->FlowR_HNom = 3, pump->FlowR_HMax = 2;
      pump->PNom_HMin = pump->PNom_HNom = pump->PNom_HMax = 400;
      f.sys.Pump = std::move(pump);
    }
    CountingController ctl;
    f.variant.controller = &ctl;
    FakePreSizing d;
    EXPECT_EQ(f.sys.SetPreSizingPumping(d), "ok");
    EXPECT_EQ(d.TypePump, c.typePump) << static_cast<int>(c.type);
    EXPECT_EQ(d.RegulType, rpBatteryBuff);
    EXPECT_EQ(d.defaults, 1);
    EXPECT_DOUBLE_EQ(f.sys.PreSizingPPNomPV, 900);
    EXPECT_DOUBLE_EQ(f.sys.PreSizingPNomPompe, 720);
    EXPECT_DOUBLE_EQ(f.sys.PreSizingTankVolume, 12);
    if (c.withPump) {
      EXPECT_NEAR(f.sys.EfficP_HNom, 2 * 3 * 1000.0 / 36 * 100 / 400, 1e-9);
    }
  }
}

TEST(PumpingChecks, UnavailabilityDeveloperText) {
  TSysteme s;
  EXPECT_EQ(s.DisplayStr(2), "");
  s.SetBit(kSysBitUnavail, true);
  s.UnavTotDuration = 2.5;
  s.UnavNbPeriods = 1;
  s.UnavBegDateTime[1] = MakeTDate(1990, 3, 4, 5, 0, 0);
  s.UnavDuration[1] = 60;
  EXPECT_EQ(s.DisplayStr(16),
            "Unavailability defined = True\r\nUnavTotDuration = 2.50 days, Nb periods = 1.000\r\n"
            "Date = 04/03/90 05:00, Duration = 60 Hours\r\n");
}

}  // namespace
}  // namespace tarvik
