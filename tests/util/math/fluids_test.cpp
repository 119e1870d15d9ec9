#include "util/math/fluids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::unique_ptr<TFluide> Fluid(tFluidType type, double temper, double concentr = 0.0) {
  auto f = std::make_unique<TFluide>(type);
  f->Temper = temper;
  f->Concentr = concentr;
  return f;
}

std::string WriteText(TTaggedObject& o, int indent) {
  auto s = TDOSStr::FromString("", dosCreate);
  s->CarF1 = 0;  // LF line ends
  s->CarF2 = u'\n';
  o.NSPIndent = indent;
  o.Write(*s);
  return s->TakeText();
}

// ---- Fluid properties against published tables ----

TEST(Fluids, WaterAgainstPublishedFigures) {
  // Standard tables (e.g. CRC Handbook / IAPWS): rho, mu, cp, k of liquid water at 1 atm.
  struct Case {
    double t, rho, mu, cp, k;
  };
  const Case cases[] = {
      {20.0, 998.2, 1.002e-3, 4.182, 0.598},
      {50.0, 988.0, 0.547e-3, 4.181, 0.644},
      {80.0, 971.8, 0.355e-3, 4.196, 0.670},
  };
  for (const Case& c : cases) {
    const auto w = Fluid(ftWater, c.t);
    EXPECT_NEAR(w->Densite(), c.rho, 0.15) << c.t;
    EXPECT_NEAR(w->Viscosite(), c.mu, 0.002e-3) << c.t;
    EXPECT_NEAR(w->ChalSpecifiqueM(), c.cp, 0.002) << c.t;
    EXPECT_NEAR(w->Conductivite(), c.k, 0.008) << c.t;  // the stored table lies up to 1 % low
  }
  const auto w20 = Fluid(ftWater, 20.0);
  EXPECT_NEAR(w20->Densite(), 998.23, 1e-9);
  EXPECT_NEAR(w20->Viscosite(), 0.001002, 1e-12);
  EXPECT_NEAR(w20->ChalSpecifiqueM(), 4.1819, 1e-12);
  EXPECT_EQ(w20->ChaleurLatente(1), 332.0);
  EXPECT_EQ(w20->ChaleurLatente(2), 2254.0);
  EXPECT_EQ(w20->ChaleurLatente(3), 0.0);
  EXPECT_EQ(w20->ChalSpecifiqueV(), 0.0);
  // Volumetric expansion coefficient of water at 20 deg C: 2.07e-4 /K (the density falls when warmed).
  EXPECT_NEAR(w20->Expansion(), -2.07e-4, 0.1e-4);
  EXPECT_EQ(w20->Temper, 20.0);
}

TEST(Fluids, GlycolTableNodesAndBetween) {
  // At grid nodes the stored figures come back: 1000 ln(mu / 1e-5) = 5913 for ethylene glycol 44 % at 20 deg C.
  EXPECT_NEAR(Fluid(ftEthylGlycol, 20, 44)->Viscosite(), std::exp(5.913) * 1e-5, 1e-9);
  EXPECT_NEAR(Fluid(ftEthylGlycol, 20, 34)->Densite(), 1057.5, 1e-6);
  EXPECT_NEAR(Fluid(ftPropylGlycol, 0, 25)->Densite(), 1030.0, 1e-6);
  EXPECT_NEAR(Fluid(ftPropylGlycol, 40, 47)->Viscosite(), std::exp(5.670) * 1e-5, 1e-9);
  EXPECT_NEAR(Fluid(ftEthylGlycol, 40, 30)->ChalSpecifiqueV(), 3.897, 1e-9);
  EXPECT_NEAR(Fluid(ftPropylGlycol, 120, 50)->ChalSpecifiqueV(), 3.800, 1e-9);
  EXPECT_NEAR(Fluid(ftPropylGlyThommen, -20, 0)->ChalSpecifiqueV(), 4.218, 1e-9);
  EXPECT_NEAR(Fluid(ftPropylGlyThommen, 100, 50)->ChalSpecifiqueV(), 3.763, 1e-9);
  // Bilinear between four nodes: mean of 4218, 4174, 4142, 4115.
  EXPECT_NEAR(Fluid(ftEthylGlycol, 10, 5)->ChalSpecifiqueV(), 4.16225, 1e-9);
  // A 34 % ethylene glycol mixture at 20 deg C is 1.05-1.06 kg/l and a few mPa.s (ASHRAE tables).
  const auto eg = Fluid(ftEthylGlycol, 20, 34);
  EXPECT_GT(eg->Viscosite(), 2.3e-3);
  EXPECT_LT(eg->Viscosite(), 2.9e-3);
}

// A temperature beyond the tables is clamped (to the table's end plus one step, as the routines take it) and named in
// the developer warning by the property.
TEST(Fluids, ATemperatureBeyondTheTablesIsNamedByItsProperty) {
  struct : THeadlessUiBridge {
    int MessageBox(const std::string& text, const std::string&, uint16_t) override {
      shown.push_back(text);
      return kIdOK;
    }
    std::vector<std::string> shown;
  } bridge;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  RuntimeEnv().Debug = true;
  SetUiBridge(&bridge);
  const double hot = Fluid(ftWater, 120)->Viscosite();
  const double atEnd = Fluid(ftWater, 105)->Viscosite();
  (void)Fluid(ftEthylGlycol, 141, 30)->Densite();
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  EXPECT_DOUBLE_EQ(hot, atEnd);
  ASSERT_GE(bridge.shown.size(), 2u);
  EXPECT_EQ(bridge.shown[0], "Interpolation Viscosité avec X=120.000 hors limites !");
  EXPECT_EQ(bridge.shown.back(), "Interpolation Densité avec X=141.000 hors limites !");
}

TEST(Fluids, KindsWithoutData) {
  for (tFluidType t : {ftNone, ftAir, ftPropylGlyThommen}) {
    const auto f = Fluid(t, 20, 30);
    EXPECT_EQ(f->Viscosite(), 0.0) << static_cast<int>(t);
    EXPECT_EQ(f->Densite(), 1.0);
    EXPECT_EQ(f->ChalSpecifiqueM(), 0.0);
    EXPECT_EQ(f->Conductivite(), 0.0);
    // No viscosity: no Reynolds number rather than a division by zero.
    EXPECT_EQ(f->Reynolds(0.05, 3.0), 0.0);
  }
  EXPECT_EQ(Fluid(ftAir, 20)->ChalSpecifiqueV(), 0.0);
}

TEST(Fluids, VelocityReynoldsGrashof) {
  const auto w = Fluid(ftWater, 20.0);
  EXPECT_NEAR(w->Vitesse(0.1, 28.274333882308138), 1.0, 1e-12);
  EXPECT_EQ(w->Vitesse(0.0, 5.0), 0.0);
  // 1 m/s in 0.1 m: Re = 998.23 * 1 * 0.1 / 0.001002.
  EXPECT_NEAR(w->Reynolds(0.1, 28.274333882308138), 99623.75, 0.01);
  // Surface at 40 deg C, water at 20, 100 mm: film at 30 deg C, rho 995.67, mu 0.7975e-3, beta 3.03e-4 (published)
  // give 9.27e7.
  const auto w2 = Fluid(ftWater, 20.0);
  EXPECT_NEAR(w2->Grashof(40.0, 100.0) / 9.266e7, 1.0, 0.03);
  EXPECT_EQ(w2->Temper, 20.0);
}

TEST(Fluids, EnumerationNames) {
  EXPECT_EQ(FluidTypeStr(ftEthylGlycol), "EthylGlycol");
  EXPECT_EQ(FluidTypeStr(ftPropylGlyThommen), "PropylGlyThommen");
  EXPECT_EQ(PipeTypeStr(tPipeType::ptSteelMed), "SteelMed");
  EXPECT_EQ(PipeTypeStr(tPipeType::ptRect), "Rect");
  EXPECT_EQ(StrToFluidType("water"), ftWater);
  EXPECT_EQ(StrToFluidType("Steam"), ftNone);
  EXPECT_EQ(StrToPipeType("pe"), tPipeType::ptPE);
  EXPECT_EQ(StrToPipeType(""), tPipeType::ptNone);
  EXPECT_EQ(StrToPipeType("ptPE"), tPipeType::ptNone);
}

TEST(Fluids, FluidCompareAndPersistence) {
  TFluide a(ftWater), b(ftWater);
  EXPECT_EQ(a.IsEqual(nullptr), 255u);
  b.Temper = 20.05;
  EXPECT_EQ(a.IsEqual(&b), 0u);
  b.Temper = 20.2;
  b.Concentr = 0.01;
  b.FluidType = ftEthylGlycol;
  EXPECT_EQ(a.IsEqual(&b), 7u);
  a.CopyInst(&b);
  EXPECT_EQ(a.IsEqual(&b), 0u);
  a.CopyInst(nullptr);
  EXPECT_EQ(a.FluidType, ftEthylGlycol);

  // 0 deg C must survive a round trip although a fresh fluid starts at 20.
  auto cold = Fluid(ftPropylGlycol, 0.0, 30.0);
  const std::string text = WriteText(*cold, 4);
  EXPECT_NE(text.find("FluidType=PropylGlycol\n"), std::string::npos) << text;
  EXPECT_NE(text.find("End of TFluide"), std::string::npos) << text;
  TFluide back(ftWater);
  back.NSPIndent = 4;
  auto in = TDOSStr::FromString(text);
  EXPECT_FALSE(back.Read(*in).HasFatalError());
  EXPECT_EQ(back.FluidType, ftPropylGlycol);
  EXPECT_EQ(back.Temper, 0.0);
  EXPECT_EQ(back.Concentr, 30.0);

  TFluide legacy(ftWater);
  legacy.NSPIndent = 0;
  auto line = TDOSStr::FromString("EthylGlycol;12.5;30\n");
  EXPECT_TRUE(legacy.Read(*line).IsEmpty());
  EXPECT_EQ(legacy.FluidType, ftEthylGlycol);
  EXPECT_EQ(legacy.Temper, 12.5);
  EXPECT_EQ(legacy.Concentr, 30.0);
}

// ---- Pipe definitions ----

TEST(Pipes, DefinitionTable) {
  struct Case {
    int no;
    const char* name;
    double ext, in;
    tPipeType type;
  };
  const Case cases[] = {
      {1, "Copper 6/8", 0.008, 0.006, tPipeType::ptCopper},      {13, "Copper 30/32", 0.032, 0.030, tPipeType::ptCopper},
      {14, "DN10", 0.0172, 0.0125, tPipeType::ptSteelMed},       {18, "DN32", 0.0424, 0.0359, tPipeType::ptSteelMed},
      {25, "DN150", 0.1651, 0.1554, tPipeType::ptSteelMed},      {26, "PE20", 0.0272, 0.0222, tPipeType::ptPE},
      {30, "PE50", 0.066, 0.054, tPipeType::ptPE},               {31, "Custom", 0.1, 0.094, tPipeType::ptNone},
      {32, "Rect", 0.1, 0.1, tPipeType::ptNone},
  };
  for (const Case& c : cases) {
    TPipe p;
    EXPECT_TRUE(p.SetPipeParams(c.no)) << c.no;
    EXPECT_EQ(p.PipeName, c.name);
    EXPECT_NEAR(p.DiamExt, c.ext, 1e-12) << c.no;
    EXPECT_NEAR(p.DiamInt, c.in, 1e-12) << c.no;
    EXPECT_EQ(p.PipeType, c.type) << c.no;
    EXPECT_EQ(p.GetNoPipeDef(c.name), c.no);
  }
  TPipe p(3.0, "DN10");
  EXPECT_EQ(p.NoPipeDef, 14);
  EXPECT_EQ(p.Length, 3.0);
  EXPECT_FALSE(p.SetPipeParams(33));
  EXPECT_TRUE(p.PipeName.empty());
  EXPECT_EQ(p.DiamInt, 0.0);
  EXPECT_EQ(p.DiamExt, 0.0);
  EXPECT_EQ(p.PipeType, tPipeType::ptNone);
  EXPECT_FALSE(p.SetPipeParams(0));

  EXPECT_EQ(p.GetNoPipeDef("  DN25 "), 17);
  EXPECT_EQ(p.GetNoPipeDef("dn25"), 0);
  EXPECT_EQ(p.GetNoPipeDef(""), 0);
  EXPECT_EQ(p.GetNoPipeDef("DN2"), 0);
  EXPECT_EQ(TPipe(1.0, "No such pipe").NoPipeDef, 0);
}

TEST(Pipes, CustomEntryOfAnOwnTable) {
  TPipeDefinitions own;
  own.SetCustom("MyHose", 0.050, 0.0445, tPipeType::ptPE);
  EXPECT_EQ(own.Def(31), "MyHose;;50;44.5;PE");
  EXPECT_EQ(own.Def(0), "");
  TPipe p;
  p.Defs = &own;
  EXPECT_EQ(p.GetNoPipeDef("MyHose"), 31);
  ASSERT_TRUE(p.SetPipeParams(31));
  EXPECT_NEAR(p.DiamInt, 0.0445, 1e-12);
  EXPECT_EQ(p.PipeType, tPipeType::ptPE);
  // The program-wide table is untouched.
  EXPECT_EQ(TPipe().GetNoPipeDef("MyHose"), 0);
  EXPECT_EQ(TPipe().GetNoPipeDef("Custom"), 31);
}

TEST(Pipes, FullNames) {
  TPipe steel(1.0, "DN25");
  EXPECT_EQ(steel.GetPipeFullName(1), "DN25");
  EXPECT_EQ(steel.GetPipeFullName(2), "Steel 1\"");
  EXPECT_EQ(steel.GetPipeFullName(3), "DN25 (1\")");
  EXPECT_EQ(steel.GetPipeFullName(3, 18), "DN32 (1\"1/4)");
  EXPECT_EQ(steel.GetPipeFullName(4), "");
  EXPECT_EQ(steel.GetPipeFullName(3, 5), "Copper 12/14");
  EXPECT_EQ(steel.GetPipeFullName(1, 33), "");
  TPipe pe(1.0, "PE32");
  EXPECT_EQ(pe.GetPipeFullName(2), "PE 1\"1/4");
  // Option 2 follows the pipe's own type.
  EXPECT_EQ(pe.GetPipeFullName(2, 17), "PE 1\"");
  TPipe none;
  EXPECT_EQ(none.GetPipeFullName(1), "");
  EXPECT_EQ(none.GetPipeFullName(2, 20), "");
}

// ---- Pressure loss, checked by hand with Darcy-Weisbach (4 f = Darcy factor) ----

TEST(Pipes, FrictionFactorRegimes) {
  EXPECT_NEAR(TPipe::FrictionFactor(1000.0), 0.016, 1e-15);
  EXPECT_NEAR(TPipe::FrictionFactor(10000.0), 0.0079, 1e-12);
  const double lam = 16.0 / 4050.0, turb = 0.079 * std::pow(4050.0, -0.25);
  EXPECT_NEAR(TPipe::FrictionFactor(4050.0), (lam + turb) / 2.0, 1e-12);
  // Continuous at both ends of the blend.
  EXPECT_NEAR(TPipe::FrictionFactor(2100.0), 16.0 / 2100.0, 1e-9);
  EXPECT_NEAR(TPipe::FrictionFactor(6000.0), 0.079 * std::pow(6000.0, -0.25), 1e-9);
}

TEST(Pipes, PressureLossByHand) {
  const auto w = Fluid(ftWater, 20.0);
  // DN25 (27.2 mm), 2 m3/h, 10 m: v = 0.95609 m/s, Re = 25908, f = 0.079 Re^-0.25 = 0.0062269,
  // dp = 4 f L/D rho v^2/2 = 4178 Pa.
  TPipe dn25(10.0, "DN25");
  EXPECT_NEAR(dn25.PerteCharge(*w, 2.0, 0.0), 0.0417792, 2e-7);
  // Copper 6/8 (6 mm), 0.03 m3/h, 5 m and fittings K = 1.5: v = 0.29473, Re = 1762 (laminar, 64/Re),
  // dp = (64/Re L/D + 1.5) rho v^2/2 = 1377.6 Pa.
  TPipe cu(5.0, "Copper 6/8");
  cu.SKFrott = 1.5;
  EXPECT_NEAR(cu.PerteCharge(*w, 0.03, 0.0), 0.0137757, 2e-7);
  // A length argument becomes the pipe's length; 0 keeps the stored one.
  EXPECT_NEAR(dn25.PerteCharge(*w, 2.0, 12.0), 0.0417792 * 1.2, 3e-7);
  EXPECT_EQ(dn25.Length, 12.0);
  EXPECT_NEAR(dn25.PerteCharge(*w, 2.0, 0.0), 0.0417792 * 1.2, 3e-7);
  dn25.Length = 10.0;
  // No flow, no diameter, no viscosity: no loss (and no NaN).
  EXPECT_EQ(dn25.PerteCharge(*w, 0.0, 0.0), 0.0);
  EXPECT_EQ(TPipe(10.0, "").PerteCharge(*w, 2.0, 0.0), 0.0);
  const double air = dn25.PerteCharge(*Fluid(ftAir, 20.0), 2.0, 0.0);
  EXPECT_EQ(air, 0.0);
}

TEST(Pipes, SectionsAndDisplay) {
  TPipe p(10.0, "DN25");
  EXPECT_NEAR(p.SurfInt(), 5.810689772e-4, 1e-12);
  EXPECT_NEAR(p.SurfWalls(), 3.108998630e-4, 1e-12);
  EXPECT_EQ(p.DisplayStr(),
            "PipeName = DN25\r\nPipeType = SteelMed\r\nNoPipeDef = 17\r\nDiamInt=27.2, DiamExt=33.7 mm\r\n"
            "Length = 10.0 m, NElbows = 0\r\nSurfInt = 5.8, SurfWalls = 3.11 cm2\r\n"
            "Length = 10.00 m, Contents = 5.81 litres");
  TPipe duct(2.0, "Rect");
  duct.Lar1 = 0.2;
  duct.Lar2 = 0.15;
  EXPECT_NE(duct.DisplayStr().find("Larg1=200.0, Larg2=150.0 mm\r\n"), std::string::npos) << duct.DisplayStr();
}

TEST(Pipes, CompareAndCopy) {
  TPipe a(10.0, "DN25");
  EXPECT_EQ(a.IsEqual(nullptr), 0xFFFFFFFFu);
  TPipe b;
  b.CopyInst(&a);
  EXPECT_EQ(a.IsEqual(&b), 0u);
  struct Case {
    void (*change)(TPipe&);
    uint32_t bits;
  };
  const Case cases[] = {
      {[](TPipe& p) { p.PipeName = "X"; }, 1u},
      {[](TPipe& p) { p.NoPipeDef = 3; }, 1u},
      {[](TPipe& p) { p.DiamInt += 2e-4; }, 4u},
      {[](TPipe& p) { p.DiamInt += 5e-5; }, 0u},
      {[](TPipe& p) { p.Lar1 = 1.0; }, 0u},  // widths are compared for ducts only
      {[](TPipe& p) { p.Length += 0.01; }, 8u},
      {[](TPipe& p) { p.NElbows = 2; }, 16u},
      {[](TPipe& p) { p.Rugosity = 0.01; }, 16u},
      {[](TPipe& p) { p.PipeType = tPipeType::ptRect; p.Lar2 = 0.3; }, 3u},
  };
  for (const Case& c : cases) {
    TPipe changed;
    changed.CopyInst(&a);
    c.change(changed);
    EXPECT_EQ(changed.IsEqual(&a), c.bits);
  }
}

TEST(Pipes, TaggedRoundTrip) {
  TPipe p(12.5, "PE40");
  p.NElbows = 3;
  p.NPartic2 = 1;
  p.SKFrott = 2.25;
  p.Rugosity = 0.0015;
  const std::string text = WriteText(p, 6);
  EXPECT_NE(text.find("      PipeName=PE40\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PipeType=PE\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DiamInt=0.0413\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Lar1"), std::string::npos) << text;
  EXPECT_NE(text.find("End of TPipe"), std::string::npos) << text;
  TPipe back;
  back.NSPIndent = 6;
  auto in = TDOSStr::FromString(text);
  EXPECT_FALSE(back.Read(*in).HasFatalError());
  EXPECT_EQ(back.IsEqual(&p), 0u);
  EXPECT_EQ(back.NPartic2, 1);
}

TEST(Pipes, WriteKeepsAPipeWithoutDefinition) {
  // A duct read from an old file has no definition number: writing it must not empty its name and size.
  TPipe duct;
  duct.NSPIndent = 0;
  auto line = TDOSStr::FromString(" Rect ;0.2;0.15;8;2;0;0;0;1.5;0.001\n");
  EXPECT_TRUE(duct.Read(*line).IsEmpty());
  EXPECT_EQ(duct.NoPipeDef, 0);
  EXPECT_EQ(duct.Lar1, 0.2);
  EXPECT_EQ(duct.Lar2, 0.15);
  EXPECT_EQ(duct.Length, 8.0);
  EXPECT_EQ(duct.NElbows, 2);
  EXPECT_EQ(duct.SKFrott, 1.5);
  EXPECT_EQ(duct.Rugosity, 0.001);
  duct.PipeName = "Rect";
  duct.PipeType = tPipeType::ptRect;
  const std::string text = WriteText(duct, 2);
  EXPECT_NE(text.find("PipeName=Rect\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Lar1=0.2000\n"), std::string::npos) << text;

  TPipe legacy;
  legacy.NSPIndent = 0;
  auto l2 = TDOSStr::FromString("DN20;0.0216;0.0269;4.5;1;0;0;0;0;0\n");
  EXPECT_TRUE(legacy.Read(*l2).IsEmpty());
  EXPECT_EQ(legacy.NoPipeDef, 16);
  EXPECT_EQ(legacy.DiamInt, 0.0216);
  EXPECT_EQ(legacy.Length, 4.5);
  EXPECT_TRUE(legacy.PipeName.empty());  // the legacy line sets no name
}

}  // namespace
}  // namespace tarvik
