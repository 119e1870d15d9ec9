// Converter efficiency model: figures checked against hand calculations.
#include "components/converters/converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/objects/obj_pv.h"
#include "common/developer_boxes.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

// Output fractions of the nominal power and the efficiency chosen at each: the profile nodes are placed
// exactly at these outputs, so the input for each output is the node's X.
struct TNode {
  double pOut, effic;
};
constexpr TNode kNodes[] = {{50, 0.90},  {100, 0.93},  {200, 0.95},  {300, 0.96},
                            {500, 0.97}, {750, 0.968}, {1000, 0.965}};

void FillHandProfile(TProfile& p, double thresh) {
  p.RAZTableC(0);
  p.AddPoint(thresh, 0);
  for (const TNode& n : kNodes) p.AddPoint(n.pOut / n.effic, n.pOut);
  ASSERT_TRUE(p.Compile(141));
}

struct ConverterFixture : ::testing::Test {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  void SetUp() override {
    conv.PNomConv = 1;  // 1 kW
    conv.PThresh = 20;
    conv.VMppMin = 200;
    conv.VMPPMax = 600;
    conv.VAbsMax = 800;
    FillHandProfile(*conv.ProfilPIO, 20);
  }
};

TEST_F(ConverterFixture, EuropeanAndCecEfficienciesOfHandProfile) {
  // 0.03*0.90 + 0.06*0.93 + 0.13*0.95 + 0.10*0.96 + 0.48*0.97 + 0.20*0.965 = 0.9609
  EXPECT_NEAR(conv.GetEurEfficiency(0), 96.09, 1e-6);
  owner.Calcul |= 1u << kConvBitCECEffic;
  // 0.04*0.93 + 0.05*0.95 + 0.12*0.96 + 0.21*0.97 + 0.53*0.968 + 0.05*0.965 = 0.96489
  EXPECT_NEAR(conv.GetEurEfficiency(0), 96.489, 1e-6);
  EXPECT_NEAR(conv.GetMaxEfficiency(0), 97.0, 1e-9);
  EXPECT_NEAR(conv.GetPInEffMax(0), 500 / 0.97, 1e-9);
  // Out-of-range profile numbers and missing profiles.
  EXPECT_EQ(conv.GetMaxEfficiency(4), 0);
  EXPECT_EQ(conv.GetMaxEfficiency(2), 0);
  // A missing voltage profile: every input equals its output, the weights sum to 1.
  EXPECT_NEAR(conv.GetEurEfficiency(2), 100.0, 1e-9);
}

TEST_F(ConverterFixture, OutputAndInputPowersAreInverse) {
  // Between the nodes (312.5, 300) and (515.4639, 500) the profile is a straight line.
  const double x1 = 300 / 0.96, x2 = 500 / 0.97;
  EXPECT_NEAR(conv.POutBrute(400, clNone, 0, 0), 300 + (400 - x1) * 200 / (x2 - x1), 1e-9);
  for (double pIn : {30.0, 60.0, 150.0, 400.0, 700.0, 1000.0}) {
    const double pOut = conv.POutBrute(pIn, clNone, 0, 0);
    EXPECT_NEAR(conv.PInBrute(pOut, clNone, 0, 0), pIn, 1e-6) << pIn;
    EXPECT_NEAR(conv.PLossBrute(pIn, 0, clNone, 0, 0), pIn - pOut, 1e-9);
  }
  for (double pOut : {10.0, 80.0, 450.0, 900.0}) {
    const double pIn = conv.PInBrute(pOut, clNone, 0, 0);
    EXPECT_NEAR(conv.POutBrute(pIn, clNone, 0, 0), pOut, 1e-6) << pOut;
  }
}

TEST_F(ConverterFixture, ThresholdAndLimits) {
  EXPECT_EQ(conv.POutBrute(15, clNone, 0, 0), 0);  // extrapolated below (20, 0): negative, limited to 0
  EXPECT_EQ(conv.POutBrute(0, clNone, 0, 0), 0);
  EXPECT_EQ(conv.POutBrute(-5, clNone, 0, 0), 0);
  // Beyond the last point the profile extrapolates; clLim caps at the nominal power, clCut drops to 0.
  EXPECT_GT(conv.POutBrute(1200, clNone, 0, 0), 1000);
  EXPECT_EQ(conv.POutBrute(1200, clLim, 0, 0), 1000);
  EXPECT_EQ(conv.POutBrute(1200, clCut, 0, 0), 0);
  // PInBrute: an output above nominal is capped first with clLim, becomes 0 with clCut.
  EXPECT_NEAR(conv.PInBrute(1500, clLim, 0, 0), 1000 / 0.965, 1e-6);
  EXPECT_NEAR(conv.PInBrute(1500, clCut, 0, 0), 20, 1e-9);
  // A missing voltage profile gives the output back.
  EXPECT_EQ(conv.PInBrute(300, clNone, 0, 2), 300);
  EXPECT_EQ(conv.PInBrute(1500, clLim, 0, 2), 1500);  // unchanged, even above the nominal power
  // Several identical converters sharing an array: 3 converters of 1 kW, powers in kW.
  EXPECT_NEAR(conv.POutBruteCh(1.2, 0, 3, 0, uikW), 3 * conv.POutBrute(400, clNone, 0, 0) / 1000, 1e-12);
  EXPECT_NEAR(conv.PInBruteCh(conv.POutBruteCh(1.2, 0, 3, 0, uikW), 0, 3, 0, uikW), 1.2, 1e-6);
}

// A profile number outside 0..3 is a range error: told in the log and in a developer warning with the state of the
// profiles, then raised to the caller.
TEST_F(ConverterFixture, AProfileNumberOutOfRangeIsToldThenRaised) {
  struct TCase {
    bool Output;
    int NoProfil;
  };
  for (const TCase& c : {TCase{true, 7}, TCase{false, -1}, TCase{false, 4}}) {
    SCOPED_TRACE(c.NoProfil);
    test::TDeveloperBoxes boxes;
    if (c.Output)
      EXPECT_THROW((void)conv.POutBrute(300, clNone, 0, c.NoProfil), std::out_of_range);
    else
      EXPECT_THROW((void)conv.PInBrute(300, clNone, 0, c.NoProfil), std::out_of_range);
    boxes.End();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& box = boxes.shown[0];
    EXPECT_EQ(box.rfind(c.Output ? "TConverter.POutBrute: " : "TConverter.PInBrute: ", 0), 0u) << box;
    EXPECT_NE(box.find("\r\nlMultCurve = " + BoolStr(false) + ", aNoProfil = " + std::to_string(c.NoProfil) +
                       ", ProfilPio = "),
              std::string::npos)
        << box;
    EXPECT_NE(box.find(", ProfilPioV = "), std::string::npos) << box;
  }
  // The European efficiency goes through the input power: the same error.
  test::TDeveloperBoxes boxes;
  EXPECT_THROW((void)conv.GetEurEfficiency(5), std::out_of_range);
}

TEST_F(ConverterFixture, SharedConvertersInWattsAndKilowatts) {
  // Each converter of 1 kW takes 400 W, on the profile's line from (312.5, 300) to (515.4639, 500):
  // 300 + 87.5 x 200 / 202.9639 = 386.222 W out. An input's nominal AC power of 0.5 kW makes each inverter half a
  // converter; no inverter count stands for one.
  struct TCase {
    double PArray, PNomMPPT;
    int NInverters;
    tUnitIdent Unit;
    double POut;
  };
  const TCase cases[] = {{1200, 0, 3, uiW, 3 * 386.2222}, {200, 0.5, 1, uiW, 0.5 * 386.2222},
                         {400, 0, 0, uiW, 386.2222},      {1.2, 0, 3, uikW, 3 * 0.3862222},
                         {0.6, 0.5, 3, uikW, 1.5 * 0.3862222}, {0, 0, 3, uiW, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PArray << " on " << c.NInverters << (c.Unit == uikW ? " kW" : " W"));
    const double pOut = conv.POutBruteCh(c.PArray, c.PNomMPPT, c.NInverters, 0, c.Unit);
    EXPECT_NEAR(pOut, c.POut, 1e-6 * std::max(c.POut, 1.0));
    if (c.PArray > 0) {
      EXPECT_NEAR(conv.PInBruteCh(pOut, c.PNomMPPT, c.NInverters, 0, c.Unit), c.PArray, 1e-6 * c.PArray);
    }
  }
}

TEST_F(ConverterFixture, ThreeVoltageInterpolation) {
  owner.Calcul |= 1u << kConvBit3Voltages;
  const double effic[4] = {0, 0.90, 0.95, 0.92};
  for (int n = 1; n <= 3; ++n) {
    TProfile* p = conv.NewVoltageProfile(n);
    p->AddPoint(10, 0);
    p->AddPoint(1010, 1000 * effic[n]);
    ASSERT_TRUE(p->Compile(141));
    conv.VNomEff[static_cast<size_t>(n)] = 200.0 * n;
  }
  // At 510 W in, each curve gives 500 x its efficiency: 450, 475, 460.
  EXPECT_NEAR(conv.POutBrute(510, clNone, 300, 0), 462.5, 1e-9);
  EXPECT_NEAR(conv.POutBrute(510, clNone, 500, 0), 467.5, 1e-9);
  EXPECT_NEAR(conv.POutBrute(510, clNone, 100, 0), 450, 1e-9);  // below the lowest voltage: curve 1 alone
  EXPECT_NEAR(conv.POutBrute(510, clNone, 700, 0), 460, 1e-9);  // above the highest: curve 3 alone
  // Default voltage: the middle of the MPPT window (400 V), curve 2.
  EXPECT_NEAR(conv.POutBrute(510, clNone, 0, 0), 475, 1e-9);
  // Inputs interpolated the same way: for 450 W out, curve 1 needs 510 W, curve 2 10 + 450/0.95.
  const double in2 = 10 + 450 / 0.95;
  EXPECT_NEAR(conv.PInBrute(450, clNone, 300, 0), (510 + in2) / 2, 1e-6);
  // The efficiency figure of one level uses that level's profile only, and leaves the owner's options alone.
  const uint32_t calcul = owner.Calcul;
  const double e2 = conv.GetEurEfficiency(2);
  EXPECT_EQ(owner.Calcul, calcul);
  double expect = 0;
  const double f[7] = {0.05, 0.10, 0.20, 0.30, 0.50, 0.75, 1.00};
  const double w[7] = {0.03, 0.06, 0.13, 0.10, 0.48, 0, 0.20};
  for (int i = 0; i < 7; ++i) expect += w[i] * (f[i] * 1000) / (10 + f[i] * 1000 / 0.95);
  EXPECT_NEAR(e2, expect * 100, 1e-6);
}

// Reference voltages as stored files may hold them: a doubled voltage keeps its first curve only, and a null
// voltage after the first is no reference at all; outside the references the end curve holds.
TEST_F(ConverterFixture, ThreeVoltageInterpolationWithDoubledOrNullReferences) {
  owner.Calcul |= 1u << kConvBit3Voltages;
  const double effic[4] = {0, 0.90, 0.95, 0.92};
  for (int n = 1; n <= 3; ++n) {
    TProfile* p = conv.NewVoltageProfile(n);
    p->AddPoint(10, 0);
    p->AddPoint(1010, 1000 * effic[n]);
    ASSERT_TRUE(p->Compile(141));
  }
  // At 510 W in the curves give 450, 475 and 460 W; for 450 W out curve 1 needs 510 W and curve 3 10 + 450/0.92.
  const double in3 = 10 + 450 / 0.92;
  struct TCase {
    double v1, v2, v3, vIn, pOut, pIn;
  };
  const TCase cases[] = {
      {200, 200, 600, 400, 455, (510 + in3) / 2},  // the second reference doubles the first: left out
      {200, 0, 600, 100, 450, 510},                // a null second reference: curve 1 held below 200 V
      {200, 0, 600, 500, 457.5, (510 + 3 * in3) / 4},
      {600, 400, 200, 300, 467.5, (10 + 450 / 0.95 + in3) / 2},  // given in falling order
  };
  for (const TCase& c : cases) {
    conv.VNomEff = {0, c.v1, c.v2, c.v3};
    EXPECT_NEAR(conv.POutBrute(510, clNone, c.vIn, 0), c.pOut, 1e-9) << c.v1 << " " << c.v2 << " " << c.vIn;
    EXPECT_NEAR(conv.PInBrute(450, clNone, c.vIn, 0), c.pIn, 1e-6) << c.v1 << " " << c.v2 << " " << c.vIn;
  }
}

TEST_F(ConverterFixture, TemperatureDerating) {
  conv.PNomConv = 10;
  conv.PMaxOUT = 11;
  conv.TPMax = 25;
  conv.TPNom = 50;
  conv.TPLim1 = 60;
  conv.PLim1 = 8;
  conv.TPLimAbs = 70;
  conv.PLimAbs = 5;
  EXPECT_EQ(conv.PNomEffTemp(65), 10);  // options off
  owner.Calcul |= (1u << kConvBitPnomOverload) | (1u << kConvBitTempLimitation);
  EXPECT_NEAR(conv.PNomEffTemp(20), 11, 1e-12);
  EXPECT_NEAR(conv.PNomEffTemp(30), 10.8, 1e-12);
  EXPECT_NEAR(conv.PNomEffTemp(55), 9, 1e-12);
  EXPECT_NEAR(conv.PNomEffTemp(65), 6.5, 1e-12);
  EXPECT_EQ(conv.PNomEffTemp(75), 0);
  EXPECT_NEAR(conv.PNomTempFactor(55), 0.9, 1e-12);
  conv.TPLimAbs = 0;
  EXPECT_EQ(conv.PNomEffTemp(61), 0);
}

TEST(ConverterAutoProfile, LossModelAndSearch) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBitProfilAuto;
  TConverter conv(&owner);
  conv.PNomConv = 5;
  conv.EfficMax = 97.5;
  conv.EfficEuro = 96.8;
  conv.PThresh = 0;  // missing: the search takes the minimum threshold
  // The model's efficiency at 60 % of the nominal power is the maximum efficiency.
  EXPECT_NEAR(conv.POutEff(3000, 40) / 3000, 0.975, 1e-12);
  EXPECT_EQ(conv.POutEff(30, 40), 0);
  const tErrorRec rec = conv.SetAutoProfile(0, false);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_TRUE(conv.IsDefaultPThresh);
  EXPECT_NEAR(conv.PThresh, 25, 1e-9);  // 0.5 % of 5 kW
  EXPECT_NEAR(conv.GetEurEfficiency(0), 96.8, 1e-3);
  EXPECT_EQ(conv.ProfilPIO->P(1).X, 25);
  // A European figure too close to the maximum is fatal and builds nothing.
  conv.EfficEuro = 97.45;
  EXPECT_EQ(conv.SetAutoProfile(0, false).ErrCode, efCNV_EuroEfficTooHigh);
}

// The threshold search widens its upper bound from 30 to 300 times the nominal power. A nominal power of zero (a
// database line with empty fields) kept the bound at zero and the search of a voltage profile running for good;
// it is an error now, whatever the profile.
TEST(ConverterAutoProfile, NoNominalPowerEndsInAnError) {
  for (double pNom : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    for (int profile = 0; profile <= 3; ++profile) {
      SCOPED_TRACE(::testing::Message() << "PNom " << pNom << ", profile " << profile);
      TObjPV owner(pvGInverter, nullptr);
      owner.Calcul |= 1u << kConvBitProfilAuto;
      TConverter conv(&owner);
      conv.PNomConv = pNom;
      conv.EfficMax = 97.5;
      conv.EfficEuro = 96.8;
      for (int n = 1; n <= 3; ++n) {
        conv.NewVoltageProfile(n);
        conv.EfficMaxV[static_cast<size_t>(n)] = 97.5;
        conv.EfficEuroV[static_cast<size_t>(n)] = 96.8;
      }
      EXPECT_TRUE(conv.SetAutoProfile(profile, false).HasErrorOrWarning());
    }
  }
}

TEST(ConverterAutoProfile, ThresholdFractionSkipped) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter conv(&owner);
  conv.PNomConv = 1;
  conv.PThresh = 40;
  conv.EfficMax = 96;
  conv.EfficEuro = 94;
  conv.SetProfil(40);
  // 30 W is not above 44 W: (40, 0) and six model points.
  EXPECT_EQ(conv.ProfilPIO->NPtsEff, 7);
}

TEST(ConverterChecks, ProfileAndConverter) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter conv(&owner);
  conv.PNomConv = 1;
  conv.PThresh = 10;
  conv.VOutConv = 230;
  conv.VMppMin = 200;
  conv.VMPPMax = 500;
  conv.VAbsMax = 600;
  TProfile& p = *conv.ProfilPIO;
  p.RAZTableC(0);
  for (auto [x, y] : {std::pair{10.0, 0.0}, {150.0, 37.5}, {400.0, 380.0}, {1000.0, 960.0}}) p.AddPoint(x, y);
  p.Compile(141);
  const tErrorRec low = conv.VerifEfficProfile(0);
  EXPECT_EQ(low.ErrCode, efCNV_EfficPtTooLow);  // 25 % at 15 % of the nominal power
  p.P(2).Y = 140;
  p.P(4).X = 1300;
  p.P(4).Y = 1240;
  EXPECT_EQ(conv.VerifEfficProfile(0).ErrCode, efCNV_Profil_PIn_High);
  p.P(4).X = 750;
  p.P(4).Y = 720;
  EXPECT_EQ(conv.VerifEfficProfile(0).ErrCode, efCNV_Profil_PIn_Low);
  p.P(4).X = 1000;
  p.P(4).Y = 960;
  EXPECT_TRUE(conv.VerifEfficProfile(0).IsEmpty());
  EXPECT_TRUE(conv.VerifConverter({}, ecNone).IsEmpty());
  conv.VAbsMax = 0;
  EXPECT_EQ(conv.VerifConverter({}, ecNone).ErrCode, efCNV_VAbsMaxNotDef);
  // Warnings only: group A skipped.
  conv.CompPMax = clCut;
  EXPECT_EQ(conv.VerifConverter(eoWarning, ecNone).ErrCode, ewCNV_CutDefined);
}

TEST(ConverterChecks, TemperatureLimitCorrection) {
  TObjPV owner(pvGInverter, nullptr);
  owner.Calcul |= 1u << kConvBitTempLimitation;
  TConverter conv(&owner);
  conv.PNomConv = 10;
  conv.TPNom = 50;
  conv.TPLim1 = 60;
  conv.TPLimAbs = 0;
  conv.PLim1 = 8;
  conv.PLimAbs = 5;
  const tErrorRec rec = conv.VerifAndCorrectsTPLim();
  EXPECT_TRUE(rec.IsEmpty());
  EXPECT_EQ(conv.TPLimAbs, 62);
}

TEST(ConverterThreads, CopiesGiveTheSameResultsInParallel) {
  TObjPV owner(pvGInverter, nullptr);
  TConverter conv(&owner);
  conv.PNomConv = 1;
  conv.VMppMin = 200;
  conv.VMPPMax = 600;
  FillHandProfile(*conv.ProfilPIO, 20);
  std::vector<double> serial;
  for (int i = 0; i < 200; ++i) serial.push_back(conv.POutBrute(5.0 * i, clLim, 0, 0));
  std::vector<std::vector<double>> results(4);
  std::vector<std::thread> threads;
  for (auto& out : results)
    threads.emplace_back([&conv, &out] {
      TConverter copy(nullptr);
      copy.CopyInst(&conv);
      for (int i = 0; i < 200; ++i) out.push_back(copy.POutBrute(5.0 * i, clLim, 0, 0));
    });
  for (auto& t : threads) t.join();
  for (const auto& out : results) EXPECT_EQ(out, serial);
}

}  // namespace
}  // namespace tarvik
