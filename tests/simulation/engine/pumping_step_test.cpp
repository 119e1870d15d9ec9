// The pumping hour on a pump of 50 % efficiency (hydraulic power = 0.5 x electrical power) lifting water 20 m:
// flows from rho g Q H by hand, the tank's overflow and reserve, the well's drawdown limit, the thresholds of a
// pump directly on the array, and the cascade of pumps in parallel.
#include "simulation/engine/pumping/pumping_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"
#include "common/developer_boxes.h"
#include "common/temp_folder.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

// Flow from rho g Q H = 0.5 P: Q (m3/h) = 0.5 P x 0.036 / H (bar). Thresholds set by the test.
class THalfEfficientPump : public TSystemPumpModel {
 public:
  double Head_Min() const override { return 0.5; }
  double Head_Nom() const override { return 2; }
  double Head_Max() const override { return 5; }
  double FlowR_HMin() const override { return 5; }
  double FlowR_HNom() const override { return 3; }
  double FlowR_HMax() const override { return 1; }
  double PNom_HMax() const override { return 500; }
  double FlowR_fromP_H(double aP, double aH) const override { return aH > 1e-9 ? 0.5 * aP * 0.036 / aH : 0; }
  double UElecSeuil(double) const override { return UThr; }
  double IElecSeuil(double, bool aRunning) const override { return aRunning ? IRun : IStart; }
  // A motor of 4 ohm.
  double Current_fromU_H(double aU, double, bool) const override { return aU / 4; }
  double UThr = 0, IRun = 0, IStart = 0;
};

class TSquareArray : public TSystemArrayModel {
 public:
  bool IsValidModel() const override { return true; }
  double CurrentAt(double aV, double aG, double, double, int) const override {
    return aV < 40 ? 8.0 * aG / 1000 : 0.0;
  }
  double PMaxAt(double aG, double, double, double& bV, double& bI) const override {
    bV = 40;
    bI = 8.0 * aG / 1000;
    return bV * bI;
  }
  double VocAt(double, double, double) const override { return 40; }
};

class TFixedPumpChain : public TPumpingArrayChain {
 public:
  explicit TFixedPumpChain(TVarSimulList& l) : list(l) {}
  void PrepareOrientation(int, tErrorRec&) override {
    list.SetValHSim(viGlobInc, G * 0.0036);
    list.SetValHSim(viGlobEff, G * 0.0036);
  }
  double GlobInc() const override { return G * 0.0036; }
  void CalculArray(int, TStandAloneSubArray& s) override {
    s.GlobEff = s.GlobEff_Loss = s.GlobEffBF = G;
    s.PArrNom = s.PArrMPP = s.PArray = array.PMaxAt(G, 25, 1, s.UArray, s.IArray);
  }
  void SetArrayWiring(int aNModSerie, int aNStrings) override {
    Wirings.push_back({aNModSerie, aNStrings});
  }
  std::vector<std::pair<int, int>> Wirings;
  double POutConverter(TStandAloneSubArray& s, int, int) override {
    s.IL_PMax = ClipLoss;
    return POut;
  }
  TVarSimulList& list;
  TSquareArray array;
  double G = 800;
  double POut = 500;
  double ClipLoss = 0;
};

class PumpingHour : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TVarIdentSet* set : {&sysvars::IncidentVarIdents(), &sysvars::OpticalVarIdents(),
                                    &sysvars::ArrayLossVarIdents(), &sysvars::ArrayOutputVarIdents(),
                                    &sysvars::PumpingVarIdents()})
      for (TVarIdent id : *set) list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
    for (TVarIdent id : {viH_Pump, viW_Used, viW_Miss, viWStored, viH_Loss, viH_DrawD, viE_Hydro, viYr, viYu, viYa,
                         viYf, vi1_PmpON, vi2_PmpON, vi3_PmpON, viA_PmpON, viIBSelf, viSOWCycl, viSOWStat, viSOC_Beg,
                         viSOC_End, viUBatCh, viUBatDis})
      list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
    list.InitSimulData(smSimul);
    auto pump = std::make_unique<THalfEfficientPump>();
    pumpModel = pump.get();
    sys.SetPumpModel(std::move(pump));
    sys.PmpSystLayout = plLake;
    sys.StaticDepth = -20;  // 20 m = 1.962 bar
    sys.TankVolume = 10;
    sys.TankWStored = 5;
    ctrl.TypeRegulPmp = rpMPPT_DCConv;
    ctrl.SetConverterFromType(rpMPPT_DCConv);
    ctrl.Converter = std::make_unique<TConverter>(nullptr);
    ctrl.Converter->PThresh = 20;
    sub.Array = &chain.array;
    hour.Date = TDate{23, 6, 10, 12, 0, 0};
    hour.PNomArray = 0.32;
  }
  tErrorRec Run() { return step.CalculSystemePompage(hour); }
  double H(TVarIdent id) const { return list.GetValHSim(id); }

  TYearOwner owner;
  TVarSimulList list{&owner};
  TSysteme sys;
  THalfEfficientPump* pumpModel = nullptr;
  TPmpController ctrl;
  TStandAloneSubArray sub;
  TFixedPumpChain chain{list};
  TPumpingStep step{list, sys, ctrl, sub, &chain};
  TPumpingHour hour;
};

constexpr double kHead20m = 20 * 0.0981;

TEST_F(PumpingHour, ConverterPowerGivesTheFlowOfItsHydraulicPower) {
  hour.W_Used = 1;
  const tErrorRec rec = Run();
  // 500 W x 0.5 = 250 W of water lifted 20 m: Q = 250 / (1000 x 9.81 x 20) m3/s = 4.587 m3/h.
  const double q = 250.0 / (1000 * 9.81 * 20) * 3600;
  EXPECT_NEAR(H(viFlRate), q, 0.02);
  EXPECT_EQ(H(viPump_ON), 1);
  EXPECT_NEAR(H(viWPumped), q, 0.02);
  EXPECT_NEAR(sys.TankWStored, 5 + q - 1, 0.02);
  EXPECT_NEAR(H(viE_PmpAv), 1.8, 1e-9);
  EXPECT_NEAR(H(viE_PmpOp), 1.8, 1e-9);
  EXPECT_NEAR(H(viH_Pump), kHead20m, 1e-9);
  // Hydraulic energy: 250 W for the hour.
  EXPECT_NEAR(H(viE_Hydro), 250 * 0.0036, 0.005);
  EXPECT_TRUE(sys.PumpRunning);
  EXPECT_EQ(rec.ErrCode, ecNone);
}

TEST_F(PumpingHour, FullTankCutsThePumping) {
  // 218 W give 2 m3/h; the tank of 10 m3 holds 9.5 and the user draws 0.5.
  chain.POut = 2.0 * kHead20m / (0.5 * 0.036);
  sys.TankWStored = 9.5;
  hour.W_Used = 0.5;
  const tErrorRec rec = Run();
  EXPECT_NEAR(H(viTkF_OFF), 0.5, 1e-6);
  EXPECT_NEAR(H(viPump_ON), 0.5, 1e-6);
  EXPECT_NEAR(H(viWPumped), 1.0, 1e-6);
  EXPECT_NEAR(H(viETkFull), H(viE_PmpAv) / 2, 1e-9);
  EXPECT_NEAR(H(viE_PmpOp), H(viE_PmpAv) / 2, 1e-9);
  EXPECT_DOUBLE_EQ(sys.TankWStored, 10);
  EXPECT_EQ(rec.ErrCode, ewSIM_TankFull);
}

TEST_F(PumpingHour, ReserveStaysInTheTank) {
  chain.G = 0;  // night: nothing pumped
  sys.TankWStored = 1.5;
  step.TankVolMin = 1;
  hour.W_Used = 2;
  Run();
  EXPECT_DOUBLE_EQ(sys.TankWStored, 1);
  EXPECT_NEAR(H(viW_Miss), 1.5, 1e-9);
  EXPECT_NEAR(H(viW_Used), 0.5, 1e-9);
  EXPECT_EQ(H(viFlRate), 0);
  EXPECT_FALSE(sys.PumpRunning);
}

TEST_F(PumpingHour, WellDrawdownLimitsTheFlow) {
  // Level 20 m + 2 m per m3/h of drawdown, lowest dynamic level 25 m: at most 2.5 m3/h.
  sys.PmpSystLayout = plWell;
  sys.SpecDrawDown = -2;
  sys.DynamicLowerLevel = -25;
  struct Case {
    double pOut;
    double flow;  // from 0.5 P x 0.036 = Q x 0.0981 x (20 + 2 Q)
    bool stopped;
  };
  for (const Case& c : {Case{300, (-20 + std::sqrt(400 + 8 * 0.5 * 300 * 0.036 / 0.0981)) / 4, false},
                        Case{500, 0, true}}) {
    sys.TankWStored = 5;
    chain.POut = c.pOut;
    const tErrorRec rec = Run();
    EXPECT_NEAR(H(viFlRate), c.flow, 0.1) << c.pOut;
    EXPECT_EQ(H(viLow_OFF), c.stopped ? 1 : 0) << c.pOut;
    EXPECT_NEAR(H(viELowLev), c.stopped ? c.pOut * 0.0036 : 0, 1e-9) << c.pOut;
    EXPECT_EQ(rec.ErrCode, c.stopped ? ewSIM_UnderDrawDown : ecNone) << c.pOut;
  }
}

TEST_F(PumpingHour, ConverterBelowItsThresholdPumpsNothing) {
  chain.POut = 30;
  ctrl.Converter->PThresh = 40;
  chain.G = 100;
  Run();
  EXPECT_EQ(H(viFlRate), 0);
  EXPECT_NEAR(H(viEPmpThr), 30 * 0.0036, 1e-9);
  EXPECT_EQ(H(viThrEOFF), 1);
  EXPECT_EQ(H(viE_PmpAv), 0);
}

TEST_F(PumpingHour, ConverterClippingIsAnOverloadThatStillPumps) {
  chain.ClipLoss = 50;
  Run();
  EXPECT_EQ(H(viOvr_OFF), 1);
  EXPECT_GT(H(viFlRate), 4);
}

TEST_F(PumpingHour, DirectCouplingThresholdsBookTheArrayEnergy) {
  // The array gives 6.4 A and 40 V at 800 W/m2.
  struct Case {
    tTypeRegulPmp kind;
    double iRun, iStart, uThr;
    bool running;
    TVarIdent booked;
  };
  const Case cases[] = {
      {rpDirectCpl, 7, 7, 0, false, viEPmpThr},   // running current above Isc
      {rpDirectCpl, 5, 7, 0, false, viEPIStrt},   // starting current above Isc, pump stopped
      {rpBooster, 5, 7, 45, false, viEPmpThr},    // a booster needs no starting current; voltage above Voc
      {rpDirectCpl, 5, 7, 45, true, viEPmpThr},   // a running pump needs no starting current
  };
  for (const Case& c : cases) {
    ctrl.TypeRegulPmp = c.kind;
    pumpModel->IRun = c.iRun;
    pumpModel->IStart = c.iStart;
    pumpModel->UThr = c.uThr;
    sys.PumpRunning = c.running;
    Run();
    EXPECT_NEAR(H(c.booked), 0.8 * 320 * 0.0036, 1e-9) << c.kind << " " << c.iRun << " " << c.uThr;
    EXPECT_EQ(H(viFlRate), 0);
    EXPECT_EQ(H(viE_PmpAv), 0);
  }
}

// The kinds with a battery or an AC inverter behind a converter have no pump model here: each of their hours warns
// the developer and pumps nothing.
TEST_F(PumpingHour, KindsWithoutAPumpModelWarnEveryHour) {
  for (const tTypeRegulPmp kind : {rpMPPT_Batt, rpDC_Batt_ACInv, rpMPPT_Batt_ACInv}) {
    SCOPED_TRACE(TypeRegulPmpText(kind));
    ctrl.TypeRegulPmp = kind;
    chain.G = 1000;
    test::TDeveloperBoxes boxes;
    ResetCancelledWarnings();
    for (int h = 10; h <= 12; ++h) {
      hour.Date.Hour = static_cast<uint8_t>(h);
      Run();
      EXPECT_EQ(H(viWPumped), 0);
    }
    boxes.End();
    ResetCancelledWarnings();
    const std::string text = "CalculSystemePompage: Calcul pour TypeRegulPmp =" + TypeRegulPmpText(kind) + "à implémenter";
    EXPECT_EQ(boxes.shown, std::vector<std::string>(3, text));
  }
}

TEST_F(PumpingHour, PowerCascadeStartsTheSecondPumpAboveItsThreshold) {
  ctrl.TypeRegulPmp = rpDC_Cascade;
  ctrl.SetConverterFromType(rpDC_Cascade);
  ctrl.SetBit(kPmpRegBitIrradCascade, false);
  sys.NPumpsEParall = sys.NPumpsWParall = 2;
  struct Case {
    double thresh1;
    TVarIdent running;
  };
  for (const Case& c : {Case{1000, vi1_PmpON}, Case{100, viA_PmpON}}) {
    ctrl.CascThresh[0] = c.thresh1;
    Run();
    EXPECT_EQ(H(c.running), 1) << c.thresh1;
    EXPECT_EQ(sys.NPumpsEParall, 2);
    EXPECT_EQ(sys.NPumpsWParall, 2);
  }
}

TEST_F(PumpingHour, ReconfigurationHalvesTheSeriesAtLowIrradiance) {
  ctrl.TypeRegulPmp = rpReconfig;
  ctrl.GEffThresh = 500;
  step.NModSerie = 5;
  step.NStringCh = 2;
  for (double g : {300.0, 800.0}) {
    chain.G = g;
    chain.Wirings.clear();
    Run();
    if (g < 500) {
      // 5 modules in series become 2 (integer half), the strings double; then the installed wiring comes back.
      ASSERT_EQ(chain.Wirings.size(), 2u);
      EXPECT_EQ(chain.Wirings[0], std::make_pair(2, 4));
      EXPECT_EQ(chain.Wirings[1], std::make_pair(5, 2));
    } else {
      EXPECT_TRUE(chain.Wirings.empty());
    }
  }
}

// A 24 V battery between the array and the pumps: the array charges it, the pumps run on it above 500 W/m2.
class BatteryPumpingHour : public PumpingHour {
 protected:
  void SetUp() override {
    PumpingHour::SetUp();
    batt.Category = bcBatteryModule;
    batt.NCellSerie = 6;
    batt.CapNomC10 = 100;
    batt.SOC = 0.7;
    pack.Batterie = &batt;
    pack.NBattSerie = 2;
    ctrl.TypeRegulPmp = rpBatteryBuff;
    ctrl.SetConverterFromType(rpBatteryBuff);
    ctrl.NBattElemR = 12;  // thresholds per 2 V element
    ctrl.VChDeclRef = 2.4, ctrl.VChEnclRef = 2.25, ctrl.VDechDeclRef = 1.9, ctrl.VDechEnclRef = 2.1;
    ctrl.VBkUpEnclRef = 1.95, ctrl.VBkUpDeclRef = 2.3;
    ctrl.GEffThresh = 500;
    step.SetBattery(pack);
  }
  TBattery batt;
  TBatteryPack pack;
};

TEST_F(BatteryPumpingHour, SunnyHourPumpsOnTheBatteryVoltage) {
  hour.W_Used = 0.5;
  Run();
  // The 4 ohm motor at the battery's voltage U draws U / 4 A; half of U^2 / 4 W lifts the water 20 m.
  const double u = H(viU_Pump);
  EXPECT_GT(u, 23);
  EXPECT_LT(u, 27);
  EXPECT_NEAR(H(viI_Pump), u / 4, 0.1);
  const double q = 0.5 * u * u / 4 * 0.036 / kHead20m;
  EXPECT_NEAR(H(viFlRate), q, 0.03 * q);
  EXPECT_EQ(H(viPump_ON), 1);
  EXPECT_NEAR(sys.TankWStored, 5 - 0.5 + H(viWPumped), 1e-9);
  // The battery takes what the array gives beyond the pumps (6.4 A from the array).
  EXPECT_NEAR(H(viIArray), 6.4, 1e-9);
  EXPECT_NEAR(H(viIBatCh) - H(viIBatDis), 6.4 - H(viI_Pump), 0.15);
}

TEST_F(BatteryPumpingHour, NightPumpsNothing) {
  chain.G = 0;
  hour.W_Used = 0.5;
  Run();
  EXPECT_EQ(H(viFlRate), 0);
  EXPECT_EQ(H(viPump_ON), 0);
  EXPECT_NEAR(sys.TankWStored, 4.5, 1e-9);
  // Only the self-discharge: a fraction of a percent.
  EXPECT_NEAR(batt.SOC, 0.7, 0.002);
  EXPECT_LT(batt.SOC, 0.7);
}

// A night on the battery's pumps: the user draws what the tank holds above its reserve, the rest of the hour's
// needs is missing; drawn and missing make the needs.
TEST_F(BatteryPumpingHour, WaterDrawnIsWhatTheTankGivesAndTheRestIsMissing) {
  chain.G = 0;
  const struct {
    double Stored, Reserve, Needs;
    double Used, Missing, Left;
  } cases[] = {
      {5, 0, 0.5, 0.5, 0, 4.5},  // the tank gives all
      {5, 0, 7, 5, 2, 0},        // emptied
      {5, 1, 7, 4, 3, 1},        // emptied down to its reserve
      {1.5, 1, 2, 0.5, 1.5, 1},  // little above the reserve
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Needs);
    sys.TankWStored = c.Stored;
    step.TankVolMin = c.Reserve;
    hour.W_Used = c.Needs;
    list.SetValHSim(viW_Miss, 0);  // as every hour starts
    Run();
    EXPECT_NEAR(H(viW_Used), c.Used, 1e-9);
    EXPECT_NEAR(H(viW_Miss), c.Missing, 1e-9);
    EXPECT_NEAR(sys.TankWStored, c.Left, 1e-9);
  }
}

TEST_F(BatteryPumpingHour, ControllerOnSOCThresholdsJudgesTheBattery) {
  // A half-charged battery under a controller on SOC thresholds: its array stays connected (a state of charge
  // taken as full would disconnect it every hour).
  ctrl.SetBit(kRegBitUsesSOC, true);
  ctrl.SOCChDecl = 0.95, ctrl.SOCChEncl = 0.9, ctrl.SOCDechDecl = 0.3, ctrl.SOCDechEncl = 0.5;
  batt.SOC = 0.6;
  Run();
  EXPECT_TRUE(ctrl.StatusA.ChampPVON);
  EXPECT_NEAR(H(viIArray), 6.4, 1e-9);
  EXPECT_GT(batt.SOC, 0.6 - 0.01);
}

// A night hour at 20 degC on a battery of 10 years' life: its state of wear by ageing goes down by one hour in
// 87600, and the variable holds the state; a pack worn out by ageing is replaced on the fourth of the month.
TEST_F(BatteryPumpingHour, TheHourWearsThePackAndAWornPackIsReplaced) {
  chain.G = 0;
  batt.DureeVie20 = 10;
  hour.TempBatt = 20;
  Run();
  EXPECT_NEAR(H(viSOWStat), 1 - 1 / 87600.0, 1e-12);
  EXPECT_EQ(pack.SOWStatic, H(viSOWStat));
  EXPECT_EQ(pack.SOWCycles, H(viSOWCycl));
  EXPECT_EQ(pack.NReplacements, 0);
  pack.SOWStatic = 0.0005;
  hour.Date = TDate{23, 6, 4, 3, 0, 0};
  Run();
  EXPECT_EQ(pack.NReplacements, 1);
  EXPECT_EQ(pack.SOWStatic, 1.0);
}

// The log of the hours run while it is open, in debug mode (where development lines are written).
std::string DevLogOf(const std::function<void()>& aHours) {
  test::TTempFolder dir;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().TestMode = false;
  SetGlobalLog(std::make_unique<TLogFile>(dir.Dir(), 16, 20, 5, 5));
  aHours();
  CloseGlobalLog();
  RuntimeEnv() = saved;
  std::string log;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return log;
}

// The developer follows the intervals where a current or a voltage passes between zero and non-zero. A battery at
// 30 % with its pumps disconnected charges at 8 A in full sun, from about 25.05 V: with the pumps reconnected at
// 25.14 V it gets there within the hour, and the interval up to then, evaluated at its start with the pumps
// running and at its end without, is traced; reconnected at 25.2 V, it stays below all hour and nothing is traced.
TEST_F(BatteryPumpingHour, AnIntervalWhereACurrentStartsIsTraced) {
  struct TCase {
    double VDechEnclRef;  // per 2 V element
    bool Traced;
  };
  for (const TCase& c : {TCase{2.1, false}, TCase{2.095, true}}) {
    SCOPED_TRACE(c.VDechEnclRef);
    const std::string log = DevLogOf([&] {
      batt.SOC = 0.3;
      ctrl.VDechEnclRef = c.VDechEnclRef;
      ctrl.Status.DechargeON = false;
      ctrl.Status.ChampPVON = true;
      chain.G = 1000;
      Run();
    });
    const size_t at = log.find("|AccumValues_Pumping |IN: 10/06/23 12:00, ");
    EXPECT_EQ(at != std::string::npos, c.Traced) << log;
    if (c.Traced && at != std::string::npos) {
      EXPECT_NE(log.find("IPmpFin = 0.000", at), std::string::npos) << log.substr(at);
    }
  }
}

TEST_F(BatteryPumpingHour, TankFullSwitchAtZeroFlowOnlyWhenTheTankIsFull) {
  double dt = 0;
  sys.TankWStored = 5;
  step.SetStatusPompage(0, 24.5, 20, 800, 0, dt);
  EXPECT_FALSE(ctrl.Status.PmpTkFullON);
  EXPECT_EQ(dt, 0);
  sys.TankWStored = 10;
  step.SetStatusPompage(0, 24.5, 20, 800, 0, dt);
  EXPECT_TRUE(ctrl.Status.PmpTkFullON);
  EXPECT_EQ(dt, 1);
  // 8 m3 in a 10 m3 tank and 4 m3 to come: full after half of them.
  sys.TankWStored = 8;
  step.SetStatusPompage(0, 24.5, 20, 800, 4, dt);
  EXPECT_NEAR(dt, 0.5, 1e-12);
  EXPECT_FALSE(ctrl.Status.PmpTkFullON);
  step.SetStatusPompage(1, 24.5, 20, 800, 4, dt);
  EXPECT_TRUE(ctrl.Status.PmpTkFullON);
}

// The system reaches its pump and battery components through the adapters: the pump set's flow and the pack's
// voltage are the components' own.
TEST(SystemModelAdapters, SystemUsesItsPumpAndBattery) {
  RegisterSystemModelAdapters();
  TSysteme sys;
  auto pump = std::make_unique<TPump>();
  test::MakeFlowPower(*pump);
  ASSERT_TRUE(pump->VerifPump().HasNoErrorOrWarning());
  sys.Pump = std::move(pump);
  // On the 4 bar curve F = 0.006 (P - 200): 600 W give 2.4 m3/h; two pumps in parallel 1200 W give 4.8 m3/h.
  EXPECT_NEAR(sys.PumpsFR_PH(600, 4.0, true), 2.4, 1e-6);
  sys.NPumpsEParall = sys.NPumpsWParall = 2;
  EXPECT_NEAR(sys.PumpsFR_PH(1200, 4.0, true), 4.8, 1e-6);
  auto batt = std::make_unique<TBattery>();
  batt->Category = bcBatteryModule;
  batt->NCellSerie = 6;
  const double vBlock = batt->VBattBlock(0, 20, 0.5);
  sys.Batterie = std::move(batt);
  sys.NBattSerie = 2;
  double iEffL = 0, dvGass = 0, iGass = 0;
  EXPECT_NEAR(sys.VBatteries(0, 20, 0.5, iEffL, dvGass, iGass), 2 * vBlock, 1e-9);
}

}  // namespace
}  // namespace tarvik
