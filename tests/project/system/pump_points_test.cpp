// Operating points of a PV array and its pumps, checked against the crossing of two simple curves solved by hand:
// an array that gives 8 A up to 80 V and falls linearly to 0 A at 100 V, and pumps that draw I = U / 8 Ohm.
#include <gtest/gtest.h>

#include <cmath>

#include "project/project_fakes.h"
#include "project/system/system.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

using testing::FakeVariant;

class KneeArray : public TSystemArrayModel {
 public:
  bool IsValidModel() const override { return true; }
  double CurrentAt(double v, double, double, double, int) const override {
    if (v <= 80) return 8.0;
    return v >= 100 ? 0.0 : 8.0 * (100 - v) / 20;
  }
  double PMaxAt(double, double, double, double& bV, double& bI) const override {
    bV = 80;
    bI = 8;
    return 640;
  }
  double VocAt(double, double, double) const override { return 100; }
};

// A pump seen as an 8 Ohm load above its starting voltage, half of whose electrical power becomes hydraulic.
class ResistivePump : public testing::LinearPump {
 public:
  bool isModelValid() const override { return true; }
  bool IsI_UDefined() const override { return direct; }
  int IntegrPCU() const override { return direct ? 3 : 1; }
  double UMax_Abs() const override { return 1000; }
  double IMax_Abs() const override { return 100; }
  double PMax_Abs() const override { return pMaxAbs; }
  double Current_fromU_H(double u, double, bool) const override { return u > uThresh ? u / r : 0.0; }
  double Current_fromP_H(double p, double, bool) const override { return std::sqrt(p / r); }
  double Voltage_FromF_H(double q, double h) const override { return std::sqrt(q * h * 1000 / 36 / eff * r); }
  double UElecMax(double) const override { return 150; }
  double IElecMax(double) const override { return 20; }
  double PElecMax(double, bool, bool) const override { return 3000; }
  double r = 8, uThresh = 0, pMaxAbs = 5000;
  bool direct = true;
};

struct PumpFixture {
  PumpFixture() : sys(&variant) {
    variant.pumpArray = &array;
    sys.SystemType = stPumping;
    sys.PmpSystLayout = plLake;
    sys.StaticDepth = -2 / 0.0981;  // a flat 2 bar head
    auto p = std::make_unique<ResistivePump>();
    pump = p.get();
    sys.SetPumpModel(std::move(p));
  }
  FakeVariant variant;
  KneeArray array;
  TSysteme sys;
  ResistivePump* pump = nullptr;
  double p = 0, v = 0, i = 0;
};

// 8 A through 8 Ohm: 64 V, on the flat part of the array curve.
TEST(PumpOperatingPoints, DirectCouplingAtAFixedHead) {
  PumpFixture f;
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soNormal);
  EXPECT_NEAR(f.v, 64, 1e-3);
  EXPECT_NEAR(f.i, 8, 1e-4);
  EXPECT_NEAR(f.p, 512, 0.05);
}

// Two pumps in series see half the voltage each: U / 16 = 0.4 (100 - U) gives U = 40 / 0.4625 = 86.49 V.
TEST(PumpOperatingPoints, PumpsInSeriesMeetTheSlope) {
  PumpFixture f;
  f.sys.NPumpsESerie = 2;
  f.sys.NPumpsWParall = 2;
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soNormal);
  EXPECT_NEAR(f.v, 40 / 0.4625, 1e-3);
  EXPECT_NEAR(f.i, 40 / 0.4625 / 16, 1e-4);
}

TEST(PumpOperatingPoints, NoCrossing) {
  PumpFixture f;
  f.pump->uThresh = 150;  // the pumps do not start below the array's open-circuit voltage
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soUThresh);
  EXPECT_DOUBLE_EQ(f.p, 0);
  EXPECT_DOUBLE_EQ(f.i, 0);
}

// An integrated MPPT converter takes the array's maximum power; above the pump's limit the point is still given.
TEST(PumpOperatingPoints, IntegratedConverterAndLimits) {
  PumpFixture f;
  f.pump->direct = false;
  f.pump->pMaxAbs = 500;
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soPOver);
  EXPECT_DOUBLE_EQ(f.p, 640);
  EXPECT_DOUBLE_EQ(f.v, 80);
  f.pump->pMaxAbs = 5000;
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soNormal);
}

// At the system's head curve (flat 2 bar): 512 W x 50 % / (2 bar x 1000 / 36) = 4.608 m3/h.
TEST(PumpOperatingPoints, AtTheSystemHead) {
  PumpFixture f;
  double q = 0;
  EXPECT_EQ(f.sys.PumpRunPoint_Htot(800, 40, 1, 0, q, f.p, f.v, f.i), soNormal);
  EXPECT_NEAR(q, 512 * 0.5 / (2 * 1000.0 / 36), 1e-3);
  // The set fed at 64 V: the same 8 A and the same flow.
  double q2 = 0;
  EXPECT_NEAR(f.sys.PumpsI_U_Htot(64, 0, q2), 8, 1e-9);
  EXPECT_NEAR(q2, q, 1e-3);
}

// Fed at 512 W the set meets the 2 bar head at the same flow and draws 8 A (512 W through 8 Ohm): the current alone
// from PumpsI_P_Htot, which leaves its flow argument alone, the flow with the current from PumpsF_P_Htot.
TEST(PumpOperatingPoints, FedAtAPowerAtTheSystemHead) {
  PumpFixture f;
  double untouched = -1, current = 0;
  EXPECT_NEAR(f.sys.PumpsI_P_Htot(512, 0, untouched), 8, 1e-3);
  EXPECT_EQ(untouched, -1);
  EXPECT_NEAR(f.sys.PumpsF_P_Htot(512, 0, current), 512 * 0.5 / (2 * 1000.0 / 36), 1e-3);
  EXPECT_NEAR(current, 8, 1e-3);
}

// The developer's text of the pumps at one power and head: 512 W at the system's own 2 bar head gives 8 A and the
// hand-worked flow on each route.
TEST(PumpOperatingPoints, TheDevelopersTextOfThePumpsValues) {
  PumpFixture f;
  const std::string t = f.sys.DisplayPumpValues(512, -1);
  EXPECT_NE(t.find("Values for max system Head = "), std::string::npos) << t;
  EXPECT_NE(t.find(" and Specified power 512.0 W"), std::string::npos) << t;
  EXPECT_NE(t.find("PumpsI_P_Htot = 8.00 A"), std::string::npos) << t;
  EXPECT_NE(t.find("FlowR(out) = " + ReStrN(512 * 0.5 / (2 * 1000.0 / 36), 3) + " m3/h"), std::string::npos) << t;
  const std::string fixed = f.sys.DisplayPumpValues(-1, 2);
  EXPECT_NE(fixed.find("Values for fixed Head = "), std::string::npos) << fixed;
  EXPECT_NE(fixed.find(" and maximum allowed power "), std::string::npos) << fixed;
}

// The flow at a power is asked of the pump on the branch the caller names.
TEST(PumpOperatingPoints, FlowOnTheBranchAsked) {
  class TwoBranchPump : public testing::LinearPump {
   public:
    double FlowR_fromP_HOnBranch(double aP, double aH, bool aPositive) const override {
      return aPositive ? FlowR_fromP_H(aP, aH) : -1.0;
    }
  };
  FakeVariant v;
  TSysteme s(&v);
  s.SetPumpModel(std::make_unique<TwoBranchPump>());
  s.NPumpsWParall = 3;
  EXPECT_NEAR(s.PumpsFR_PH(100, 2, true), 3 * 100 * 0.5 / (2 * 1000.0 / 36), 1e-12);
  EXPECT_DOUBLE_EQ(s.PumpsFR_PH(100, 2, false), -3.0);
}

TEST(PumpOperatingPoints, WithoutArrayNothingIsComputed) {
  PumpFixture f;
  f.variant.pumpArray = nullptr;
  EXPECT_EQ(f.sys.PumpRunPoint_FixedH(800, 40, 1, 2, f.p, f.v, f.i), soUndef);
  EXPECT_DOUBLE_EQ(f.p, 0);
}

// Pumps buffered by a battery of four 12 V blocks whose voltage rises 0.05 V per ampere of charge: the array's
// 8 A less the pumps' V / 8 Ohm flow into the pack, so V = 48 + 0.2 (8 - V / 8), V = 49.6 / 1.025 = 48.39 V.
// The pumps then draw V^2 / 8 = 292.7 W and lift half of it at 2 bar: 2.634 m3/h.
class StiffBattery : public testing::IdealBattery {
 public:
  double VBattBlock(double aI, double, double, double& bIEffL, double& bDVGass, double& bIGass) const override {
    bIEffL = bDVGass = bIGass = 0;
    return 12 + 0.05 * aI;
  }
};

TEST(PumpOperatingPoints, BatteryBufferedPoint) {
  PumpFixture f;
  f.sys.Batterie = std::make_unique<TObjPV>(pvBattery);
  f.sys.NomFBattery = "Stiff.BTR";
  f.sys.SetBatteryModel(std::make_unique<StiffBattery>());
  f.sys.NBattSerie = 4;
  double q = 0, pPump = 0;
  const double v = f.sys.Pump_Battery_RunPoint(800, 40, 1, 6, q, pPump);
  const double expected = 49.6 / 1.025;
  EXPECT_NEAR(v, expected, 1e-3);
  EXPECT_NEAR(pPump, expected * expected / 8, 0.05);
  EXPECT_NEAR(q, pPump * 0.5 / (2 * 1000.0 / 36), 1e-3);
  EXPECT_NEAR(f.sys.DiffVoltage_PV_Batt_Pump(v), 0, 1e-3);
  // Without a battery there is nothing to balance.
  TSysteme alone(&f.variant);
  EXPECT_DOUBLE_EQ(alone.DiffVoltage_PV_Batt_Pump(48), 100);
}

}  // namespace
}  // namespace tarvik
