// What the grid inverter dialog computes, without a window: the AC currents' defaults against the closed form
// P / (V x phases factor), the decimals by nominal power at their bounds, the threshold's default; the input counts
// of the additional page, the power factor's two forms against cos(atan t), the remarks' bipolar word.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/grid_inverter_edit.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

TEST(GridInverterEdit, ACCurrentDefaultsFollowVoltageAndPhases) {
  const struct {
    double PNom, PMax, V;
    tConvertOut Phases;
    double INom, IMax;
  } cases[] = {{100, 110, 400, coTri, 144.34, 158.77},  // 100000 / (400 sqrt 3)
               {5, 5.5, 230, coMono, 21.739, 23.913},   // 5000 / 230
               {10, 10, 240, coBi, 29.463, 29.463},     // 10000 / (240 sqrt 2)
               {5, 4, 230, coMono, 21.739, 21.739},     // a maximum below the nominal counts as the nominal
               {5, 5, 0.5, coMono, 0, 0}};              // no grid voltage, no default
  for (const auto& k : cases) {
    TGridInverter inv;
    TConverter& c = *inv.Converter;
    c.PNomConv = k.PNom;
    c.PMaxOUT = k.PMax;
    c.VOutConv = k.V;
    c.MonoTri = k.Phases;
    const TInverterACCurrents r = InverterACCurrentDefaults(c);
    EXPECT_NEAR(r.INom, k.INom, 0.01) << k.PNom << " kW " << k.V << " V";
    EXPECT_NEAR(r.IMax, k.IMax, 0.01) << k.PNom << " kW " << k.V << " V";
  }
}

TEST(GridInverterEdit, DecimalsByNominalPower) {
  const struct {
    double PNom;
    int Power, Thresh;
  } cases[] = {{0.25, 3, 3}, {0.5, 2, 3}, {4.6, 2, 2}, {10, 1, 0}, {10.5, 1, 1}, {79.9, 1, 1}, {80, 0, 0}, {80.5, 0, 0}};
  for (const auto& k : cases) {
    EXPECT_EQ(InverterPowerNDec(k.PNom), k.Power) << k.PNom;
    EXPECT_EQ(InverterPThreshNDec(k.PNom, false), k.Thresh) << k.PNom;
  }
  EXPECT_EQ(InverterPThreshNDec(5, true), 1);
}

TEST(GridInverterEdit, ThresholdDefaultAndOKTouches) {
  TGridInverter inv;
  TConverter& c = *inv.Converter;
  c.PNomConv = 20;
  c.PMaxOUT = 15;
  InverterMainPageRules(inv, tInverterEditCause::PThreshDefault);
  EXPECT_NEAR(c.PThresh, 100, 1e-9);  // 0.5 % of 20 kW
  EXPECT_TRUE(c.IsDefaultPThresh);
  EXPECT_EQ(c.PMaxOUT, 20);
  InverterMainPageRules(inv, tInverterEditCause::PNomAC);
  EXPECT_FALSE(c.IsDefaultPThresh);
  // Without multi-MPPT the input counts go back to one balanced input.
  inv.NbMPPT = 3;
  inv.SetUnbalanced(true);
  inv.IscMaxMain = 20;
  inv.NbInputsMain = 2;
  InverterFinishForOK(inv, nullptr, 0, 0);
  EXPECT_EQ(inv.NbMPPT, 1);
  EXPECT_FALSE(inv.IsUnbalanced());
  EXPECT_EQ(inv.IscMaxMain, 0);
  EXPECT_EQ(inv.NbInputsMain, 1);
}

TEST(GridInverterEdit, InputCountsFollowEachOther) {
  // Flags: M multi-MPPT, U unbalanced, S string inverter, E fixed-voltage architecture.
  const struct {
    const char* Before;
    int NbMPPT, Main, Sec;
    tInverterInputsCause Cause;
    const char* After;
    int NbMPPTAfter, NbInputsAfter;
  } cases[] = {
      {"M", 1, 1, 1, tInverterInputsCause::MultiMPPTBox, "M", 2, 4},     // ticked on one MPPT input: two
      {"M", 3, 1, 1, tInverterInputsCause::MultiMPPTBox, "M", 3, 4},     // ticked on three: three stay
      {"", 4, 1, 1, tInverterInputsCause::MultiMPPTBox, "", 1, 4},       // cleared: one
      {"M", 1, 1, 1, tInverterInputsCause::NbMPPTEdit, "", 1, 4},        // one typed: no multi-MPPT
      {"M", 1, 1, 1, tInverterInputsCause::Other, "M", 1, 4},            // a plain refresh leaves one
      {"MUS", 3, 3, 2, tInverterInputsCause::Other, "MU", 2, 5},         // 3 + 2 unbalanced: 5 inputs, 2 MPPT
      {"US", 1, 3, 2, tInverterInputsCause::Other, "S", 1, 4},           // unbalanced needs multi-MPPT
      {"MUE", 2, 3, 2, tInverterInputsCause::Other, "ME", 2, 4}};        // and no fixed-voltage architecture
  for (const auto& k : cases) {
    TGridInverter inv;
    const std::string before = k.Before;
    inv.SetMultiMPPT(before.find('M') != std::string::npos);
    inv.SetUnbalanced(before.find('U') != std::string::npos);
    inv.SetBit(kInvBitStringInv, before.find('S') != std::string::npos);
    inv.SetBit(kInvBitSolarEdge, before.find('E') != std::string::npos);
    inv.NbMPPT = k.NbMPPT;
    inv.NbInputs = 4;
    inv.NbInputsMain = k.Main;
    inv.NbInputsSec = k.Sec;
    InverterInputsRules(inv, k.Cause);
    std::string after;
    if (inv.IsMultiMPPT()) after += 'M';
    if (inv.IsUnbalanced()) after += 'U';
    if (inv.IsStringInverter()) after += 'S';
    if (inv.GetBit(kInvBitSolarEdge)) after += 'E';
    EXPECT_EQ(after, k.After) << k.Before << " " << k.NbMPPT;
    EXPECT_EQ(inv.NbMPPT, k.NbMPPTAfter) << k.Before << " " << k.NbMPPT;
    EXPECT_EQ(inv.NbInputs, k.NbInputsAfter) << k.Before << " " << k.NbMPPT;
  }
}

TEST(GridInverterEdit, PowerFactorFormsFollowTheOneTyped) {
  // cos 0.9: acos = 0.45103 rad, tan = 0.48432; tan 0.484: cos = 1 / sqrt(1 + 0.484^2) = 0.90011.
  TGridInverter inv;
  inv.SetBit(kInvBitPowerFactor, true);
  inv.TanPhiMin = 0.3;  // stored positive: a leading factor is negative
  TInverterCosPhi cos = InverterCosPhiAtOpening(inv);
  EXPECT_DOUBLE_EQ(inv.TanPhiMin, -0.3);
  EXPECT_NEAR(cos.Min, 1 / std::sqrt(1 + 0.09), 1e-12);
  EXPECT_DOUBLE_EQ(cos.Max, 1);
  cos.Min = 0.9;
  InverterOutputRules(inv, tInverterOutputCause::CosPhiLead, cos);
  EXPECT_NEAR(inv.TanPhiMin, -0.48432, 1e-5);
  inv.TanPhiMax = 0.484;
  InverterOutputRules(inv, tInverterOutputCause::TanPhiMax, cos);
  EXPECT_NEAR(cos.Max, 0.90011, 1e-5);
  cos.Max = 0.8;  // 3-4-5: tan = 0.75
  InverterOutputRules(inv, tInverterOutputCause::CosPhiLag, cos);
  EXPECT_NEAR(inv.TanPhiMax, 0.75, 1e-12);
  // Another cause leaves both forms as they are.
  cos.Min = 0.5;
  InverterOutputRules(inv, tInverterOutputCause::Other, cos);
  EXPECT_NEAR(inv.TanPhiMin, -0.48432, 1e-5);
  EXPECT_DOUBLE_EQ(cos.Min, 0.5);
}

TEST(GridInverterEdit, PowerFactorMakesThePowerApparentAndOverpowerNeedsAMaximum) {
  TGridInverter inv;
  TConverter& c = *inv.Converter;
  c.PNomConv = 100;
  c.PMaxOUT = 110;
  TInverterCosPhi cos;
  inv.SetBit(kInvBitPowerFactor, true);
  InverterOutputRules(inv, tInverterOutputCause::Other, cos);
  EXPECT_FALSE(inv.IsPNomAppPower());  // only the box's tick makes it apparent
  InverterOutputRules(inv, tInverterOutputCause::PowerFactorBox, cos);
  EXPECT_TRUE(inv.IsPNomAppPower());
  inv.SetBit(kInvBitPowerFactor, false);
  InverterOutputRules(inv, tInverterOutputCause::PowerFactorBox, cos);
  EXPECT_FALSE(inv.IsPNomAppPower());
  // Overpower: kept with 110 kW above 100, dropped once the maximum is the nominal power.
  inv.SetBit(kInvBitPNomOverload, true);
  InverterOutputRules(inv, tInverterOutputCause::Other, cos);
  EXPECT_TRUE(inv.HasPnomOverload());
  c.PMaxOUT = 90;
  InverterOutputRules(inv, tInverterOutputCause::Other, cos);
  EXPECT_EQ(c.PMaxOUT, 100);
  EXPECT_FALSE(inv.HasPnomOverload());
}

TEST(GridInverterEdit, RemarksNameABipolarInput) {
  const struct {
    std::vector<std::string> Lines;
    bool Bipolar;
  } cases[] = {{{"Technology: transformerless", "Input: bipolar +/- 500 V"}, true},
               {{"BI-POLAR input"}, true},
               {{"  Bipolar"}, true},
               {{"polar input", "bi polar"}, false},
               {{}, false}};
  for (const auto& k : cases) EXPECT_EQ(RemarksSayBipolar(k.Lines), k.Bipolar) << k.Lines.size();
}

TEST(GridInverterEdit, ANewInverterGetsAPlausibleEuropeanEfficiency) {
  const struct {
    double Max, Euro;
    bool Set;
    double EuroAfter;
  } cases[] = {{97, 80, true, 95.5},      // more than 10 % under the maximum
               {97, 96.95, true, 95.5},   // less than 0.1 % under it
               {97, 96, false, 96},       // plausible: kept
               {97, 87, false, 87},       // 10 % under: kept
               {65, 50, false, 50}};      // no maximum above 70 %: nothing to go by
  for (const auto& k : cases) {
    TGridInverter inv;
    inv.SetBit(kInvBitProfilAuto, false);
    inv.Converter->EfficMax = k.Max;
    inv.Converter->EfficEuro = k.Euro;
    EXPECT_EQ(InverterNewEfficiencies(inv), k.Set) << k.Max << " " << k.Euro;
    EXPECT_DOUBLE_EQ(inv.Converter->EfficEuro, k.EuroAfter) << k.Max << " " << k.Euro;
    EXPECT_TRUE(inv.UsesProfilAuto());
  }
}

TEST(GridInverterEdit, RenormalizationIsAskedOutsideTheRatios) {
  const struct {
    double PNom, PThresh;
    bool Asked;
  } cases[] = {{125, 20, true},  {124, 20, false}, {80, 20, true},  {81, 20, false},
               {100, 30, true},  {100, 29, false}, {100, 10, true}, {100, 11, false}};
  for (const auto& k : cases) {
    TConverter c(nullptr);
    c.PNomConv = k.PNom;
    c.PThresh = k.PThresh;
    // The profile was made for 100 kW and a threshold of 20 W.
    EXPECT_EQ(InverterAsksRenormalization(c, 20, 100), k.Asked) << k.PNom << " kW " << k.PThresh << " W";
  }
  TConverter c(nullptr);
  c.PNomConv = 500;
  EXPECT_FALSE(InverterAsksRenormalization(c, 0, 0)) << "nothing to compare with";
}

TEST(GridInverterEdit, ThreeVoltagesEditTheShownProfileAndOKGivesTheSingleOneBack) {
  TGridInverter inv;
  TConverter& c = *inv.Converter;
  c.ProfilPIO->RAZTableC(11);
  c.ProfilPIO->AddPoint(20, 0);
  c.ProfilPIO->AddPoint(1000, 950);
  TProfile single;
  single.CopyInst(c.ProfilPIO);
  TProfile* own = c.ProfilPIO;
  for (int n = 1; n <= 3; ++n) {
    TProfile* v = c.NewVoltageProfile(n);
    v->AddPoint(20, 0);
    v->AddPoint(1000, 900 + 10 * n);
  }
  inv.SetEffic3Voltages(true);
  c.NoVEff = 2;
  InverterSelectEditedProfile(inv);
  EXPECT_EQ(c.ProfilPIO, c.ProfileOf(2));
  c.NoVEff = 0;  // none chosen: the low voltage
  InverterSelectEditedProfile(inv);
  EXPECT_EQ(c.ProfilPIO, c.ProfileOf(1));
  // The edit of the low voltage's profile survives OK; the single profile is the one of the opening.
  c.ProfilPIO->P(2).Y = 800;
  c.EfficMax = 90;
  InverterFinishForOK(inv, &single, 97, 95.5);
  EXPECT_EQ(c.ProfilPIO, own);
  EXPECT_EQ(c.ProfilPIO->P(2).Y, 950);
  EXPECT_EQ(c.ProfileOf(1)->P(2).Y, 800);
  EXPECT_EQ(c.ProfileOf(3)->P(2).Y, 930);
  EXPECT_EQ(c.EfficMax, 97);
  // Back to a single curve (the bit cleared alone): the own profile again, not a voltage's.
  c.SetProfilPIOToVoltage(3);
  inv.SetBit(kInvBitEffic3V, false);
  InverterSelectEditedProfile(inv);
  EXPECT_EQ(c.ProfilPIO, own);
}

TEST(GridInverterEdit, ScaleButtonsMoveOneEndOfTheOrdinate) {
  const struct {
    bool Upper;
    int Steps;
    double Min, Max;
  } cases[] = {{true, 1, 0, 110},     // a tenth of 0..100 up
               {true, -2, 0, 80},     // two tenths down
               {false, 1, 10, 100},   // the lower end up
               {false, -1, -10, 100},
               {true, -12, 0, 10},    // never closer than a tenth
               {false, 15, 90, 100}};
  for (const auto& k : cases) {
    double lo = 0, hi = 100;
    InverterPlotScaleStep(lo, hi, k.Upper, k.Steps);
    EXPECT_DOUBLE_EQ(lo, k.Min) << k.Upper << " " << k.Steps;
    EXPECT_DOUBLE_EQ(hi, k.Max) << k.Upper << " " << k.Steps;
  }
}

TEST(GridInverterEdit, TheDiffReportNamesTheRealsThatDifferBeyondTheirRounding) {
  TGridInverter in;
  in.Night_Loss = 1.0;
  in.Aux_Loss = 10.0;
  TGridInverter inv;
  inv.CopyInst(in);
  // Unchanged: the comparison is told, no difference listed.
  TInverterDiffReport r = InverterDiffReport(inv, in);
  EXPECT_EQ(r.Comparison.rfind("aGInverter.IsEqual = $00000000\r\n", 0), 0u) << r.Comparison;
  EXPECT_NE(r.Comparison.find("aGInverterIN.IscMaxSec = "), std::string::npos);
  EXPECT_TRUE(r.Differences.empty()) << r.Differences;
  // A night consumption 2 W higher is listed with both values; 0.003 W more of auxiliaries is below the listing.
  inv.Night_Loss = 3.0;
  inv.Aux_Loss = 10.003;
  r = InverterDiffReport(inv, in);
  EXPECT_EQ(r.Differences.rfind("OnduleurRes.IsEqual = ", 0), 0u) << r.Differences;
  EXPECT_NE(r.Differences.find("Error Bit#10\r\n"), std::string::npos) << r.Differences;
  EXPECT_NE(r.Differences.find("Night_Loss = 3.000  1.000\r\n"), std::string::npos) << r.Differences;
  EXPECT_EQ(r.Differences.find("Aux_Loss"), std::string::npos) << r.Differences;
}

}  // namespace
}  // namespace tarvik
