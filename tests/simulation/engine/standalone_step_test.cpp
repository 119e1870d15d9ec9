// The stand-alone hour on a 24 V lead-acid pack (two 12 V, 100 Ah modules in series) with a controller on SOC
// thresholds, against hand figures: a night load drawn from the battery, a sunny hour charging it, the hour cut
// where the controller disconnects the load, starts the generator or stops the charging, and an array directly on
// the battery meeting it on its I-V curve.
#include "simulation/engine/standalone/standalone_step.h"

#include <gtest/gtest.h>

#include "simulation/engine/standalone_fixture.h"
#include "simulation/engine/standalone/battery_pack_setup.h"
#include "project/system/system.h"
#include "project/project_fakes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/system/system_links.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simulation/engine/standalone/var_group.h"
#include "common/developer_boxes.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using namespace standalone_test;

class StandAloneHour : public ::testing::Test {
 protected:
  void SetUp() override {
    AddStandAloneVariables(list);

    batt.Category = bcBatteryModule;
    batt.NCellSerie = 6;
    batt.CapNomC10 = 100;
    batt.SOC = 0.7;
    // A series regulator: without its converter the array is on the battery.
    ctrl.RegTechnol = rtSerTrans;
    ctrl.SetBit(kRegBitUsesSOC, true);
    ctrl.SOCChDecl = 0.95;
    ctrl.SOCChEncl = 0.90;
    ctrl.SOCDechDecl = 0.30;
    ctrl.SOCDechEncl = 0.50;
    ctrl.SOCBkUpEncl = 0.35;
    ctrl.SOCBkUpDecl = 0.80;
    ctrl.Status.ChampPVON = ctrl.Status.DechargeON = true;
    pack.Batterie = &batt;
    pack.NBattSerie = 2;
    sub[0].Controller = &ctrl;
    sub[0].Array = &chain.array;
    sub[0].PNomPV = 0.3;
    hour.Date = TDate{23, 6, 10, 12, 0, 0};
    hour.TempBatt = 20;  // the battery's reference temperature
  }

  // A converter (MPPT) between the array and the battery.
  void UseConverter(double aPOut) {
    ctrl.SetMPPT(true);
    chain.POutConv = aPOut;
  }
  void UseBackUp(double aKW) {
    gen.PNomGen = aKW;
    pack.Generatrice = &gen;
    pack.UsesBackUp = true;
    pack.PEffBackUp = aKW;
    ctrl.SetBit(kRegBitUsesBackUp, true);
  }
  tErrorRec Run() { return step.CalculStandAloneSystem(hour); }
  double H(TVarIdent id) const { return list.GetValHSim(id); }

  TYearOwner owner;
  TVarSimulList list{&owner};
  TBattery batt;
  TSAController ctrl;
  TGenerator gen;
  TBatteryPack pack;
  TStandAloneSubArray sub[1];
  TFixedChain chain{list};
  TStandAloneStep step{list, pack, std::span<TStandAloneSubArray>(sub), &chain};
  TStandAloneHour hour;
};

TEST_F(StandAloneHour, NightLoadIsDrawnFromTheBattery) {
  hour.Date.Hour = 22;
  hour.E_Load = 0.864;  // 240 Wh
  Run();
  // 240 Wh at about 24.3 V: about 9.9 A for one hour out of 100 Ah.
  const double u = H(viU_Batt);
  EXPECT_GT(u, 22);  // 12 cells of about 2 V, lowered by the discharge
  EXPECT_LT(u, 25);
  EXPECT_NEAR(H(viIBatDis), 240.0 / u, 0.3);
  EXPECT_DOUBLE_EQ(H(viE_User), 0.864);
  EXPECT_NEAR(H(viEBatDis), 0.864, 1e-9);  // no array, no generator: the battery gives the whole load
  EXPECT_EQ(H(viEBatCh), 0);
  EXPECT_EQ(H(viEArray), 0);
  EXPECT_EQ(H(viDischON), 1);
  EXPECT_EQ(H(viT_LOL), 0);
  // SOC: 0.7 less the self-discharge, less 9.9 Ah out of 100 Ah (the C10 capacity at 20 degC).
  const double selfDisch = H(viIBSelf) / 100.0;
  EXPECT_DOUBLE_EQ(H(viSOC_Beg), 0.7);
  EXPECT_NEAR(H(viSOC_End), 0.7 - selfDisch - 240.0 / u / 100.0, 0.004);
  EXPECT_DOUBLE_EQ(batt.SOC, H(viSOC_End));
  EXPECT_LT(step.IBatterie, 0);
}

TEST_F(StandAloneHour, SunnyHourThroughConverterChargesTheBattery) {
  UseConverter(500);
  chain.G = 800;
  hour.E_Load = 0.36;  // 100 W of load
  Run();
  // The converter's 500 W feed the 100 W load and charge the battery with the rest.
  EXPECT_NEAR(H(viEBatCPV), 1.8 - 0.36, 0.01);
  EXPECT_NEAR(H(viEBatCh), 1.8 - 0.36, 0.03);
  EXPECT_DOUBLE_EQ(H(viE_User), 0.36);
  EXPECT_NEAR(H(viOutConv), 1.8, 1e-9);
  EXPECT_EQ(H(viChargON), 1);
  // Charge balance of the cell: (I - gassing) x efficiency over 100 Ah.
  const double i = H(viIBatCh);
  EXPECT_NEAR(i, 400.0 / H(viU_Batt), 0.3);
  const double dSOC = H(viSOC_End) - (H(viSOC_Beg) - H(viIBSelf) / 100.0);
  EXPECT_NEAR(dSOC, batt.EfficI * (i - H(viIBGass)) / 100.0, 0.002);
  // The whole array energy went through the converter.
  EXPECT_EQ(H(viEUnused), 0);
  EXPECT_NEAR(H(viEArray), H(viEArrMPP), 1e-9);
}

TEST_F(StandAloneHour, LoadDisconnectCutsTheHour) {
  batt.SOC = 0.32;
  hour.Date.Hour = 21;
  hour.E_Load = 0.864;
  Run();
  // About 9.9 A out of 100 Ah: the SOC reaches 0.30 after about 0.2 h, then the load is cut for the rest.
  EXPECT_GT(pack.TChgt, 0.1);
  EXPECT_LT(pack.TChgt, 0.3);
  EXPECT_FALSE(ctrl.StatusA.DechargeON);
  EXPECT_NEAR(H(viE_User), pack.TChgt * 0.864, 0.01);
  EXPECT_NEAR(H(viT_LOL), 1 - pack.TChgt, 1e-9);
  EXPECT_NEAR(H(viSOC_End), 0.30, 0.005);
  // Energy given equals energy taken from the battery (no array, no generator).
  EXPECT_NEAR(H(viEBatDis), H(viE_User), 0.01);
}

TEST_F(StandAloneHour, GeneratorStartsAtItsThreshold) {
  UseBackUp(1.0);
  batt.SOC = 0.36;
  hour.Date.Hour = 21;
  hour.E_Load = 0.864;
  Run();
  // The SOC reaches 0.35 after about 0.1 h; from then the 1 kW generator runs for the rest of the hour.
  EXPECT_GT(pack.TChgt, 0.03);
  EXPECT_LT(pack.TChgt, 0.2);
  EXPECT_TRUE(ctrl.StatusA.BackUpON);
  EXPECT_TRUE(ctrl.StatusA.DechargeON);
  EXPECT_NEAR(H(viE_BkUp), (1 - pack.TChgt) * 3.6, 0.06 * 3.6);
  EXPECT_DOUBLE_EQ(H(viE_User), 0.864);
  // The generator's surplus charges the battery in the second interval.
  EXPECT_GT(H(viEBatCh), 0);
  EXPECT_EQ(H(viT_LOL), 0);
}

TEST_F(StandAloneHour, FullBatteryStopsTheCharging) {
  UseConverter(125);  // about 5 A: 0.0485 of SOC per hour
  chain.G = 800;
  batt.SOC = 0.94;
  Run();
  // 0.01 of SOC to the 0.95 threshold: about 0.2 h without gassing, longer as the cells gas near full charge;
  // then the array is disconnected and its energy is unused.
  EXPECT_GT(pack.TChgt, 0.15);
  EXPECT_LT(pack.TChgt, 0.6);
  EXPECT_FALSE(ctrl.StatusA.ChampPVON);
  EXPECT_NEAR(H(viEUnused), H(viEArrMPP) * (1 - pack.TChgt), 1e-6);
  EXPECT_NEAR(H(viEArray) + H(viEUnused), H(viEArrMPP), 1e-6);
  EXPECT_NEAR(H(viSOC_End), 0.95, 0.006);
  // Charge balance of the hour: (I - gassing) x efficiency over the capacity at that charge rate (above C10 at
  // about C20), the battery idle after the switch.
  const double i1 = H(viIBatCh) / pack.TChgt;
  const double dSOC = H(viSOC_End) - (H(viSOC_Beg) - H(viIBSelf) / 100.0);
  EXPECT_NEAR(dSOC, batt.EfficI * (H(viIBatCh) - H(viIBGass)) / batt.CapacityEffCell(i1, 20), 0.001);
}

TEST_F(StandAloneHour, NearlyFullBatteryIsDisconnectedFromTheStart) {
  UseConverter(125);
  chain.G = 800;
  batt.SOC = 0.94;
  step.IBatterie = 5;  // it was charging: within 0.02 of full, the array is not connected this hour
  Run();
  EXPECT_EQ(pack.TChgt, 1);
  EXPECT_EQ(H(viEArray), 0);
  EXPECT_NEAR(H(viEUnused), H(viEArrMPP), 1e-9);
  EXPECT_GT(H(viEUnused), 0);
}

TEST_F(StandAloneHour, ArrayOnTheBatteryRunsAtTheBatteryVoltage) {
  chain.G = 1000;
  batt.SOC = 0.5;
  Run();
  // No load: the array current is the battery current, at the battery's voltage on the array's I-V curve.
  const double u = H(viU_Batt);
  EXPECT_GT(u, 23);
  EXPECT_LT(u, 28);
  EXPECT_NEAR(H(viIBatCh), chain.array.CurrentAt(u, 1000, 25, 1, 0), 0.05);
  EXPECT_NEAR(H(viEArray), u * H(viIArray) * 0.0036, 0.002);
  EXPECT_NEAR(H(viEBatCh), H(viEArray), 0.01);
  // The array works below its MPP (near 38 V): the difference is the MPP loss.
  EXPECT_GT(H(viMPPLoss), 0);
  EXPECT_NEAR(H(viEArray) + H(viMPPLoss), H(viEArrMPP), 1e-6);
}

// The array's voltage is sought on its curve only behind a direct-coupling controller: behind one of no such
// technology and no converter the developer is warned at each evaluation, and no balance is found at the voltage.
TEST_F(StandAloneHour, TheBatteryBalanceOnTheCurveNeedsADirectCouplingController) {
  for (const tRegTechnol technol : {rtSerTrans, rtShunt, rtSimplified, rtNone}) {
    ctrl.RegTechnol = technol;
    chain.G = 1000;
    batt.SOC = 0.5;
    test::TDeveloperBoxes boxes;
    ResetCancelledWarnings();
    Run();
    boxes.End();
    ResetCancelledWarnings();
    const bool direct = technol == rtSerTrans || technol == rtShunt;
    EXPECT_EQ(boxes.shown.empty(), direct) << static_cast<int>(technol);
    if (!direct) {
      ASSERT_FALSE(boxes.shown.empty());
      EXPECT_EQ(boxes.shown.front(),
                "TSimulation.VBatt_Champ_Diff: Call VBatt_Champ_Diff with use of a power converter !");
    }
  }
}

TEST_F(StandAloneHour, MidnightReconnectsTheArray) {
  ctrl.Status.ChampPVON = false;
  hour.Date.Hour = 0;
  Run();
  EXPECT_TRUE(ctrl.StatusA.ChampPVON);
}

TEST_F(StandAloneHour, WornBatteryIsReplacedOnTheFourth) {
  hour.Date = TDate{23, 6, 4, 3, 0, 0};
  pack.SOWStatic = 0.0005;
  Run();
  EXPECT_EQ(pack.NReplacements, 1);
  EXPECT_EQ(pack.SOWStatic, 1.0);
}

// The replacement goes through the variant's system: the variant's results keep it, for the battery's lifetime
// and the report.
TEST_F(StandAloneHour, AReplacementIsKeptInTheVariantsResults) {
  testing::FakeVariant variant;
  TSysteme sys(&variant);
  pack.Systeme = &sys;
  hour.Date = TDate{23, 6, 4, 3, 0, 0};
  pack.SOWCycles = 0.0005;
  Run();
  ASSERT_EQ(variant.infos.size(), 1u);
  EXPECT_EQ(variant.infos[0].rfind("BRE_On 04/06/23 : ", 0), 0u) << variant.infos[0];
  EXPECT_EQ(pack.SOWCycles, 1.0);
  EXPECT_EQ(sys.SOWCycles, 1.0);
}
// However large the battery current, the voltage of an interval stays within 15 % of the pack's open-circuit voltage
// at the SOC of the hour (two 12 V blocks at SOC 0.7): a load of 100 kWh in a night hour (some 4000 A) holds it at
// 0.85 x Voc, 100 kW out of the converter in full sun (some 4000 A of charge) at 1.15 x Voc, at the beginning and at
// the end of the interval alike; the night's usual 240 Wh leave it between, below the open circuit.
TEST_F(StandAloneHour, TheBatteryVoltageStaysWithinFifteenPercentOfTheOpenCircuit) {
  struct TCase {
    const char* Name;
    double ELoad, POutConv, G;  // MJ, W, W/m2
    double Ratio;               // of the open-circuit voltage; 0: within the band
  };
  const TCase cases[] = {{"heavy discharge", 360, 0, 0, 0.85},
                         {"heavy charge", 0, 1e5, 800, 1.15},
                         {"night load", 0.864, 0, 0, 0}};
  const double soc = 0.7;
  const double voc = pack.NBattSerie * batt.VBattBlock(0, 20, soc);
  ASSERT_GT(voc, 20);
  ctrl.SetMPPT(true);
  for (const TCase& c : cases) {
    for (const double duration : {0.0, 1.0}) {
      SCOPED_TRACE(std::string(c.Name) + (duration > 0 ? " at the end" : " at the beginning"));
      ctrl.StatusA.ChampPVON = ctrl.StatusA.DechargeON = true;
      ctrl.StatusA.NControllerON = 1;
      step.Hour = hour;
      step.Hour.E_Load = c.ELoad;
      sub[0].GlobEff = c.G;
      sub[0].POutConv = c.POutConv;
      pack.TempBatt = 20;
      pack.SOCBeg = soc;
      double iBatt = 0, socInst = soc, iBkUp = 0, iUtil = 0, iEffL = 0, iGass = 0, flow = 0;
      const double v =
          step.VBatterie_ChampPV(1, duration, true, false, iBatt, socInst, iBkUp, iUtil, iEffL, 0, iGass, flow);
      if (c.Ratio > 0) {
        EXPECT_NEAR(v, c.Ratio * voc, 1e-9 * voc);
      } else {
        EXPECT_GT(v, 0.9 * voc);
        EXPECT_LT(v, voc);
      }
    }
  }
}

// The hour's accumulation at a mean battery voltage of 24 V (0.0864 MJ per ampere-hour) against a load of 10 A
// (0.864 MJ): a generator interval below 1 % of its 2 kW counts as none, one within 1 % of it as exactly 2 kWh (7.2
// MJ, 83.33 A); a user who got a little less than the load (at most 5 %) is given the load, the difference drawn
// from the battery, or from the generator when it runs and the difference exceeds 1 %; a real shortfall stays, and
// a user given more than the load is brought back to it.
TEST_F(StandAloneHour, AccumulationClampsTheGeneratorAndTheUsersSmallDifferences) {
  struct TCase {
    const char* Name;
    double IUtil, IBkUp;  // A
    bool BackUp;
    double EUser, IUser, EBkUp, IBkUpOut, EBatDis;  // MJ, A
  };
  const double kc = 24 * 0.0036;
  const TCase cases[] = {
      {"generator 0.5 %", 10, 0.036 / kc, true, 0.864, 10, 0, 0, 0.864},
      {"generator 100.5 %", 10, 7.236 / kc, true, 0.864, 10, 7.2, 7.2 / kc, 0.864},
      {"generator 50 %", 10, 3.6 / kc, true, 0.864, 10, 3.6, 3.6 / kc, 0.864},
      {"3 % short, battery", 9.7, 0, false, 0.864, 9.7 * 1.03, 0, 0, 0.864},
      {"3 % short, generator", 9.7, 3.6 / kc, true, 0.864, 9.7 * 1.03, 3.6 + 0.03 * 0.864, 3.6 / kc * 0.97,
       9.7 * kc},
      {"0.5 % short, generator", 9.95, 3.6 / kc, true, 0.864, 9.95 * 1.005, 3.6, 3.6 / kc, 9.95 * kc},
      {"10 % short", 9, 0, false, 9 * kc, 9, 0, 0, 9 * kc},
      {"6 % over", 10.6, 0, false, 0.864, 10.6 * 0.94, 0, 0, 0.864},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.BackUp) UseBackUp(2);
    pack.UsesBackUp = c.BackUp;
    pack.VBattBeg = pack.VBattEnd = 24;
    pack.IUtil = c.IUtil;
    pack.IBkUp = c.IBkUp;
    // The battery discharged at the user's current.
    step.IBatterie = -c.IUtil;
    list.RAZValSimul(kDefaultDate);
    list.SetValHSim(viE_Load, 0.864);
    step.AccumValues_StandAlone(1, 1);
    EXPECT_NEAR(H(viE_User), c.EUser, 1e-9);
    EXPECT_NEAR(H(viI_User), c.IUser, 1e-9);
    EXPECT_NEAR(H(viE_BkUp), c.EBkUp, 1e-9);
    EXPECT_NEAR(H(viI_BkUp), c.IBkUpOut, 1e-9);
    EXPECT_NEAR(H(viEBatDis), c.EBatDis, 1e-9);
  }
}


TEST(BatteryPackOf, TakesTheSystemsComponents) {
  TSysteme sys;
  sys.Batterie = std::make_unique<TBattery>();
  sys.Generatrice = std::make_unique<TGenerator>();
  static_cast<TGenerator&>(*sys.Generatrice).PNomGen = 2.5;
  sys.SetBit(kSysBitBackUp, true);
  sys.NBattSerie = 4;
  sys.NBattParall = 2;
  sys.SOCInit = 0.6;
  const TBatteryPack p = BatteryPackOf(sys);
  ASSERT_NE(p.Batterie, nullptr);
  EXPECT_TRUE(p.UsesBackUp);
  EXPECT_EQ(p.NBattSerie, 4);
  EXPECT_EQ(p.NBattParall, 2);
  EXPECT_DOUBLE_EQ(p.PEffBackUp, 2.5);  // no effective power given: the generator's own
  EXPECT_DOUBLE_EQ(p.Batterie->SOC, 0.6);
  TSysteme none;
  EXPECT_EQ(BatteryPackOf(none).Batterie, nullptr);
}

// A run's variable without a rule between sub-arrays keeps its sum of sub-arrays; the developer is told so once,
// not every hour, in the words of the list's own accumulation.
TEST(SysVarGroup, AMissingModeBetweenSubArraysIsToldOncePerVariable) {
  TVarSimulList list(nullptr);
  TVarSimul* undefined = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsSimul, smSimul);
  TVarSimul* summed = list.CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSimul);
  undefined->VarModeSs = vmNone;
  summed->VarModeSs = vmAccum;
  const TSysVarGroup group(list, {viT_Amb, viE_Grid});
  test::TDeveloperBoxes boxes;
  ResetCancelledWarnings();
  for (int hour = 0; hour < 24; ++hour) {
    undefined->ValHSim() = 3;
    summed->ValHSim() = 2;
    group.AccumH_A(1.0, true);
  }
  boxes.End();
  ResetCancelledWarnings();
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"TVarSimulList.AccumuleValH_ASimul: Variable T_Amb\r\nAccumulation "
                                                  "mode VarModeSs (for accum. between subArrays) not defined ! "});
  EXPECT_DOUBLE_EQ(undefined->ValASim(), 0.0);
  EXPECT_DOUBLE_EQ(summed->ValASim(), 48.0);
  EXPECT_DOUBLE_EQ(undefined->ValHSim(), 0.0);
}

}  // namespace
}  // namespace tarvik
