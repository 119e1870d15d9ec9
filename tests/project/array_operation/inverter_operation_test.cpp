// The grid inverter's hour on a 16 x 2 array of 400 Wp modules and a 10 kW inverter of flat 97 % efficiency: the
// output and the booked loss follow by hand from the array's maximum power point and the inverter's limits.
#include "project/array_operation/inverter_operation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/array_iv.h"
#include "shading/shading_log_capture.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

using testing_array::Inverter10kW;
using testing_array::Model;
using testing_array::Module400;

constexpr TDate kNoon{26, 6, 21, 12, 0, 0};

class InverterHour : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = Module400();
    inv = Inverter10kW();
    model = Model(*mod);
    model.Inverter = inv.get();
    hour.NStringChEff = 2;
    hour.NStrPerMPPTLow = 2;
    SetAllowed(10);
  }
  void SetAllowed(double kW) { hour.PNomAC_InMPPT = hour.PNomAC_MPPTLow = hour.PNomAC_MPPTHigh = kW; }
  // The engine's part: the array at its maximum power point for (g, t), the hour's curve cleared.
  void AtMpp(double g, double t) {
    hour.StartHour();
    TArrayIV iv(model, hour);
    const double p = iv.PMaxChamp(g, t, 1, 1e-5, false);
    hour.PArrMPPInv = hour.PArrayInv = hour.PArrOUTArrLss = hour.PArrINArrLss = p;
    hour.UArrayInv = hour.UArray = hour.UArrOUTArrLss = hour.UArrINArrLss = hour.VChMax;
    hour.IArrayInv = hour.IChMax;
    hour.ArrayONInv = 1;
  }
  tErrorRec Run(double g, double t, const TDate& d = kNoon) {
    return TInverterOperation(model, hour).POutInverter(1, d, g, g, 20, t, 1e-5);
  }
  double BookedLoss() const { return hour.IL_PMin + hour.IL_PMax + hour.IL_VMin + hour.IL_VMax + hour.IL_IMax; }

  std::unique_ptr<TPVModule> mod;
  std::unique_ptr<TGridInverter> inv;
  TSubArrayModel model;
  TSubArrayHour hour;
};

TEST_F(InverterHour, NightConsumptionAndThreshold) {
  inv->Night_Loss = 10;
  inv->NbMPPT = 3;
  model.UsesMultiMPPT = true;
  hour.PArrayInv = 3;
  tErrorRec r = Run(6.9, 10);
  EXPECT_NEAR(hour.IL_Nigh, 10.0 / 3, 1e-12);
  EXPECT_NEAR(r.RValue, -10.0 / 3, 1e-12);
  EXPECT_EQ(hour.IL_PMin, 3);
  EXPECT_EQ(hour.ArrayONInv, 0);
  model.TrfNightDisconnect = true;
  EXPECT_EQ(Run(6.9, 10).RValue, 0);
  // At the threshold itself the day model runs.
  model.TrfNightDisconnect = false;
  AtMpp(7, 10);
  Run(7, 10);
  EXPECT_EQ(hour.IL_Nigh, 0);
}

TEST_F(InverterHour, NormalOperationDeliversTheEfficiencyOfTheMaximumPower) {
  AtMpp(600, 40);
  const double pMpp = hour.PArrMPPInv;
  ASSERT_GT(pMpp, 5000);
  ASSERT_LT(pMpp, 9000);
  const tErrorRec r = Run(600, 40);
  EXPECT_NEAR(r.RValue, 0.97 * pMpp, 1e-6);
  EXPECT_EQ(hour.OperMode, cmNormal);
  EXPECT_EQ(BookedLoss(), 0);
}

TEST_F(InverterHour, OverloadLimitedAboveTheMaximumPowerPoint) {
  AtMpp(1000, 25);
  const double pMpp = hour.PArrMPPInv, vMpp = hour.UArrayInv;
  ASSERT_GT(0.97 * pMpp, 10000);
  const tErrorRec r = Run(1000, 25);
  EXPECT_EQ(hour.OperMode, cmPMax);
  EXPECT_NEAR(r.RValue, 10000, 1e-6);
  // The array gives the input that makes 10 kW at 97 %, on the side of the open circuit.
  EXPECT_NEAR(hour.PArrayInv, 10000 / 0.97, 0.001 * 10000);
  EXPECT_GT(hour.UArrayInv, vMpp);
  EXPECT_NEAR(hour.UArrayInv * hour.IArrayInv, hour.PArrayInv, 1e-6);
  // What the inverter did not take is the overload loss.
  EXPECT_NEAR(hour.IL_PMax, pMpp - hour.PArrayInv, 1e-9);
  EXPECT_NEAR(BookedLoss(), pMpp - hour.PArrayInv, 1e-9);
}

TEST_F(InverterHour, OverloadBehaviours) {
  struct Case {
    tConvertLim lim;
    tConvOperMode mode;
    bool delivers;
    bool loss;
  };
  for (const Case c : {Case{clNone, cmNormal, true, false}, Case{clCut, cmPMax_Cut, false, true}}) {
    inv->Converter->CompPMax = c.lim;
    AtMpp(1000, 25);
    const double pMpp = hour.PArrMPPInv;
    const tErrorRec r = Run(1000, 25);
    EXPECT_EQ(hour.OperMode, c.mode) << c.lim;
    EXPECT_EQ(r.RValue > 10000, c.delivers) << c.lim;
    EXPECT_NEAR(hour.IL_PMax, c.loss ? pMpp : 0.0, 1e-9) << c.lim;
  }
}

TEST_F(InverterHour, CutUntilTheEveningLastsTheDay) {
  inv->Converter->CompPMax = clCutToEvening;
  AtMpp(1000, 25);
  EXPECT_EQ(Run(1000, 25).RValue, 0);
  EXPECT_EQ(hour.OperMode, cmPMax_Day);
  // Later the same day, even at a power the inverter could take.
  AtMpp(300, 25);
  const TDate later{26, 6, 21, 16, 0, 0};
  const tErrorRec r = Run(300, 25, later);
  EXPECT_EQ(r.RValue, 0);
  EXPECT_EQ(hour.OperMode, cmPMax_Day);
  EXPECT_NEAR(hour.IL_PMax, hour.PArrMPPInv, 1e-9);
  EXPECT_EQ(r.ErrCode, ewSIM_PMaxDayOver);
  // The next day computes normally.
  AtMpp(300, 25);
  const double pMpp = hour.PArrMPPInv;
  const TDate nextMorning{26, 6, 22, 9, 0, 0};
  EXPECT_NEAR(Run(300, 25, nextMorning).RValue, 0.97 * pMpp, 1e-6);
  EXPECT_EQ(hour.OperMode, cmNormal);
}

TEST_F(InverterHour, MasterSlaveSecondUnitAboveItsThreshold) {
  // An efficiency curve that loses 100 W of input per unit at work shows how many units run: 0.97 (P - 100 n).
  TProfile* p = inv->Converter->NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(3);
  p->AddPoint(0, 0);
  p->AddPoint(100, 0);
  p->AddPoint(20000, 0.97 * 19900);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  model.IsMasterSlave = true;
  model.NInvSlave = 1;
  inv->MS_Thresh = 0.2;
  struct Case {
    double p;
    int units;
  };
  for (const Case c : {Case{1900, 1}, Case{2100, 2}, Case{9000, 2}}) {
    hour.PArrMPPInv = hour.PArrayInv = c.p;
    hour.UArrayInv = 500;
    hour.IArrayInv = c.p / 500;
    hour.ArrayONInv = 1;
    EXPECT_NEAR(Run(500, 25).RValue, 0.97 * (c.p - 100 * c.units), 1e-6) << c.p;
  }
}

TEST_F(InverterHour, VoltageWindow) {
  // 16 modules run near 640 V: a window of 200 to 500 V holds the array at 500 V, on the current side.
  inv->Converter->VMPPMax = 500;
  AtMpp(800, 25);
  const double pMpp = hour.PArrMPPInv;
  tErrorRec r = Run(800, 25);
  EXPECT_EQ(hour.OperMode, cmVMax);
  EXPECT_NEAR(hour.UArrayInv, 500, 1e-9);
  const double iAt500 = 2 * mod->CaractI(800, 25, 500.0 / 16, 1, 1e-8);
  EXPECT_NEAR(hour.IArrayInv, iAt500, 0.01 * iAt500);
  EXPECT_NEAR(r.RValue, 0.97 * 500 * hour.IArrayInv, 1e-6);
  EXPECT_NEAR(hour.IL_VMax, pMpp - hour.PArrayInv, 1e-9);
  EXPECT_EQ(r.ErrCode, ewSIM_VMppGTVmppMax);
  // Cut instead: off, everything lost, the array at its open circuit.
  inv->Converter->CompVMax = clCut;
  AtMpp(800, 25);
  r = Run(800, 25);
  EXPECT_EQ(hour.OperMode, cmVMax_Cut);
  EXPECT_EQ(r.RValue, 0);
  EXPECT_NEAR(hour.IL_VMax, pMpp, 1e-9);
  EXPECT_NEAR(hour.UArrayInv, 16 * mod->CaractV(800, 25, 0, 1, 1e-6), 0.5);
}

TEST_F(InverterHour, WindowBoundsAndBipolarInputs) {
  struct Case {
    double u;
    int bipolar;
    tConvOperMode mode;
  };
  // Window 200..800 V; a bipolar input sees half the array voltage. 0.05 V below the top counts as the top.
  for (const Case c : {Case{799.95, 1, cmNormal}, Case{900, 2, cmNormal}, Case{1700, 2, cmVMax},
                       Case{390, 2, cmVMin}}) {
    model.BiPolarFactor = c.bipolar;
    hour.StartHour();
    hour.IsCaractCHIGlobEff = true;  // a straight characteristic given by hand
    hour.CaractChI.Mode = 1;
    hour.CaractChI.RAZTableC(kCaractChIPoints);
    hour.CaractChI.AddPoint(0, 10);
    hour.CaractChI.AddPoint(2000, 0);
    hour.CaractChI.Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
    hour.PArrMPPInv = hour.PArrayInv = 5000;
    hour.UArrayInv = c.u;
    hour.IArrayInv = 5000 / c.u;
    hour.ArrayONInv = 1;
    Run(800, 25);
    EXPECT_EQ(hour.OperMode, c.mode) << c.u;
    if (c.mode == cmVMax) {
      EXPECT_NEAR(hour.UArrayInv, 1600, 1e-9);
    }
    if (c.mode == cmVMin) {
      EXPECT_NEAR(hour.UArrayInv, 400, 1e-9);
    }
    if (c.u == 799.95) {
      EXPECT_EQ(hour.UArrayInv, 800);
    }
  }
}

TEST_F(InverterHour, VoltageWarningNeedsFourPercentOfTheAllowedPowerInWatts) {
  inv->Converter->VMppMin = 700;
  inv->Converter->VMPPMax = 900;
  struct Case {
    double allowedkW;
    TErrorCode code;
  };
  // About 3 kW of array power at 250 W/m²: 4 % of 10 kW is 400 W (warning), 4 % of 100 kW is 4 kW (none).
  for (const Case c : {Case{10, ewSIM_VMppLTVmppmin}, Case{100, ecNone}}) {
    SetAllowed(c.allowedkW);
    inv->Converter->PNomConv = c.allowedkW;
    AtMpp(250, 25);
    const tErrorRec r = Run(250, 25);
    EXPECT_EQ(hour.OperMode, cmVMin);
    EXPECT_EQ(r.ErrCode, c.code) << c.allowedkW;
  }
}

TEST_F(InverterHour, InputCurrentLimit) {
  // A 20 kW inverter (no overload) whose input takes 20619 W at 1200 V at most: 17.18 A, below the array's 19.8 A
  // at 1000 W/m².
  TConverter& c = *inv->Converter;
  c.PNomConv = 20;
  c.VMPPMax = 1300;
  c.Vmpp_PMax = 1200;
  SetAllowed(20);
  const double iMax = inv->IMaxInput(false, true, false);
  ASSERT_NEAR(iMax, 20000 / 0.97 / 1200, 1e-6);
  AtMpp(1000, 25);
  const double pMpp = hour.PArrMPPInv, vMpp = hour.UArrayInv;
  Run(1000, 25);
  EXPECT_EQ(hour.OperMode, cmIMax);
  EXPECT_NEAR(hour.IArrayInv, iMax, 1e-9);
  EXPECT_GT(hour.UArrayInv, vMpp);
  EXPECT_NEAR(hour.IL_IMax, pMpp - hour.UArrayInv * iMax, 1e-6);
}

// Without a minimum MPP voltage above 1 V and without the voltage of its maximum power, an inverter states no
// current to derive its input limit from: the array works at its maximum power point (a limit of 0 A took the
// whole array off and left the night consumption as the year's output). At 2 V the derived limit, 10 kW x 2000 /
// 2 V = 10000 A, is far above the array's current as well.
TEST_F(InverterHour, NoVoltageToDeriveTheCurrentLimitFromLimitsNoCurrent) {
  for (const double vMin : {0.0, 0.5, 1.0, 2.0}) {
    inv->Converter->VMppMin = vMin;
    inv->Converter->Vmpp_PMax = -9999;
    AtMpp(600, 40);
    const double pMpp = hour.PArrMPPInv;
    const tErrorRec r = Run(600, 40);
    EXPECT_EQ(hour.OperMode, cmNormal) << vMin;
    EXPECT_NEAR(r.RValue, 0.97 * pMpp, 1e-6) << vMin;
    EXPECT_EQ(hour.IL_IMax, 0) << vMin;
  }
}

TEST_F(InverterHour, CurrentOfFiveInputsSharingTwelveStrings) {
  // 12 strings of 5 A on 5 inputs: two inputs carry 3 strings (15 A), three carry 2 (10 A). With 12 A per input
  // the unit takes 2 x 12 + 3 x 10 = 54 A.
  TConverter& c = *inv->Converter;
  c.PNomConv = 20;
  c.VMppMin = 150;
  SetAllowed(20);
  inv->NbMPPT = 5;
  c.Vmpp_PMax = 20000 / 0.97 / 5 / 12;
  ASSERT_NEAR(inv->IMaxInput(false, true, false), 12, 1e-9);
  hour.StartHour();
  hour.IsCaractCHIGlobEff = true;
  hour.CaractChI.Mode = 1;
  hour.CaractChI.AddPoint(0, 62);
  hour.CaractChI.AddPoint(300, 60);
  hour.CaractChI.AddPoint(400, 0);
  hour.CaractChI.Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
  hour.NStringChEff = 12;
  hour.NStrPerMPPTLow = 12;
  hour.PArrMPPInv = hour.PArrayInv = 18000;
  hour.UArrayInv = hour.UArray = 300;
  hour.IArrayInv = 60;
  hour.ArrayONInv = 1;
  Run(800, 25);
  EXPECT_EQ(hour.OperMode, cmIMax);
  EXPECT_NEAR(hour.IArrayInv, 54, 1e-9);
  EXPECT_NEAR(hour.UArrayInv, 310, 1e-3);
  EXPECT_NEAR(hour.IL_IMax, 18000 - 54 * 310, 0.5);
}

TEST_F(InverterHour, FixedVoltageAboveTheOpenCircuitGivesNothing) {
  inv->Converter->ModeOper = cvDCDC;
  inv->Converter->VmppNom = 900;  // above 16 x 49.5 V
  AtMpp(800, 25);
  const double pMpp = hour.PArrMPPInv;
  EXPECT_EQ(Run(800, 25).RValue, 0);
  EXPECT_EQ(hour.OperMode, cmVMin);
  EXPECT_NEAR(hour.IL_VMin, pMpp, 1e-6);
}

TEST_F(InverterHour, NoMaximumPowerMeansNoSnapToIt) {
  // An inverter on, off its maximum power point, while the array's maximum power is 0: nothing divides by it.
  inv->Converter->ModeOper = cvDCDC;
  inv->Converter->VmppNom = 400;
  AtMpp(800, 25);
  hour.PArrMPPInv = 0;
  inv->Converter->PNomConv = 1;
  SetAllowed(1);
  const tErrorRec r = Run(800, 25);
  EXPECT_TRUE(std::isfinite(r.RValue));
  EXPECT_EQ(hour.OperMode, cmPMax);
}

TEST_F(InverterHour, GridLimitDispatchBooksTheDifferenceOfOverload) {
  // The grid limit allows 8 kW where the inverter could give 10 kW: the difference of input, 2000 W / 0.97, is
  // the grid-limitation loss.
  SetAllowed(8);
  hour.PNomAC_InMPPT = 10;
  AtMpp(1000, 25);
  const double p = hour.PArrayInv, u = hour.UArrayInv, i = hour.IArrayInv;
  Run(1000, 25);
  const double ilLimited = hour.IL_PMax;
  ASSERT_NEAR(ilLimited, p - 8000 / 0.97, 0.002 * p);
  const double opP = hour.PArrayInv;
  hour.GridLimited = true;
  TInverterOperation(model, hour).DispatchEGrdLim(1, 1000, p, u, i, 20, 25, 10, 10);
  EXPECT_NEAR(hour.EGrdlim, 2000 / 0.97, 0.002 * 2000);
  // The hour's own results are back.
  EXPECT_EQ(hour.IL_PMax, ilLimited);
  EXPECT_EQ(hour.PArrayInv, opP);
  EXPECT_EQ(hour.PNomAC_MPPTLow, 8);
  EXPECT_TRUE(hour.GridLimited);
}

// The detailed trace tells what the hour went through: each stage of the hour leaves its line, and nothing is
// written while the trace is off.
TEST_F(InverterHour, DetailedTraceFollowsTheStagesOfTheHour) {
  struct Case {
    const char* name;
    std::function<void()> hourOf;  // sets the limits and runs the hour
    std::vector<const char*> lines;
  };
  const std::vector<Case> cases = {
      {"normal",
       [&] {
         AtMpp(1000, 25);
         Run(1000, 25);
       },
       {"|POutInvDay IN", "IN: 21/06/26 12:00", "lNoSubArray = 1, lNoInv = 1", "lPNomEffMPPT = 10.000",
        "*** In  POutInverter,   21/06/26 12:00, NoInv = 1, NbMPPT=1", "lConvOperMode = Normal",
        " kW  (this inverter, full, nominal)", "|POutInvDay A", "Apres SetCaractCh_DCConv:  UsesCaractCHI = ",
        "|POutInvDay B", ", lNStrPerMPPT=2"}},
      {"output limited",
       [&] {
         SetAllowed(8);
         AtMpp(1000, 25);
         Run(1000, 25);
       },
       {"|POutInvDay New", "Overload: IN: GlobEff = 1000.0", "lClipping = 8000.0", "|POutInvDay J",
        "After accum. IL_...  : lConvOperMode = PMax", "IL_PMax    = "}},
      {"voltage window",
       [&] {
         inv->Converter->VMPPMax = 500;
         AtMpp(800, 25);
         Run(800, 25);
       },
       {"|POutInvDay C", " Before CaractICH", " V  Inverter limit VmppMin or VmppMax", "|POutInvDay E",
        " after recalcul IArrayInv from I/V curve", "|POutInvDay G", " after Check overpower", "|POutInvDay Err",
        "*** Error POutInverter,   21/06/26 12:00"}},
      {"grid-limit dispatch",
       [&] {
         SetAllowed(8);
         hour.PNomAC_InMPPT = 10;
         AtMpp(1000, 25);
         const double p = hour.PArrayInv, u = hour.UArrayInv, i = hour.IArrayInv;
         Run(1000, 25);
         hour.GridLimited = true;
         TInverterOperation(model, hour).DispatchEGrdLim(1, 1000, p, u, i, 20, 25, 10, 10, {41.5, 0.9, 9.5});
       },
       {"|DispatchEGrdLim", "SubArray #1", "InverterTemp = 41.5, CosPhi = 0.900, PNomInvEff = 9.500",
        "PnomAC.MPPTLowA  = 8.000", " kVA normal calculation with grid limit", " kVA without grid limitation",
        "Difference:  EGrdLim = "}},
  };
  shading_test::TDebugModeScope debug(true);
  for (const bool traced : {true, false}) {
    for (const Case& c : cases) {
      SetUp();
      DetailTrace = traced;
      std::string text;
      {
        shading_test::TLogCapture log("inverter_trace");
        c.hourOf();
        text = log.Text();
      }
      DetailTrace = false;
      for (const char* line : c.lines)
        EXPECT_EQ(text.find(line) != std::string::npos, traced) << c.name << ": " << line << "\n" << text;
    }
  }
}

TEST(InverterPNom, ApparentPowerTimesCosPhi) {
  auto inv = Inverter10kW();
  EXPECT_NEAR(InverterPNomEff(inv.get(), 25, 0.9, false, false), 10, 1e-12);
  inv->SetBit(kInvBitPowerFactor, true);
  inv->TanPhiMin = -1;
  inv->TanPhiMax = 1;
  EXPECT_NEAR(InverterPNomEff(inv.get(), 25, 0.9, false, true), 9, 1e-12);
  EXPECT_NEAR(InverterPNomEff(inv.get(), 25, 0.9, true, true), 10, 1e-12);
  EXPECT_EQ(InverterPNomEff(nullptr, 25, 0.9, false, false), 0);
}

}  // namespace
}  // namespace tarvik
