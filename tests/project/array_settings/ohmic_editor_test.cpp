// The ohmic losses page's computations: the DC loss typed as a fraction or a resistance and its flags, its copy to
// another sub-array, the AC line voltage drop against hand figures, and the transformer's data sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../array/array_fakes.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_settings/ohmic_editor.h"
#include "project/losses/wiring_resistance.h"
#include "project/vendor/array_parts.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

std::unique_ptr<TPVModule> OhmicDemoModule() {
  std::unique_ptr<TObjPV> m;
  const std::string file = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  if (ReadObjetPV(pvModule, file, m).ErrCode != ecNone) return nullptr;
  return std::unique_ptr<TPVModule>(dynamic_cast<TPVModule*>(m.release()));
}

TSubArray* AddDemoSubArray(TMainArray& a, int nSer, int nStr) {
  auto sa = std::make_unique<TSubArray>(&a);
  sa->PVModule = OhmicDemoModule();
  sa->NomFPann = "Demo.PAN";
  sa->NModSerie = nSer;
  sa->NStringCh = nStr;
  sa->WiringResistance = CreateArrayPart(apWiringResistance, sa.get());
  TSubArray* raw = sa.get();
  a.AddSubArray(std::move(sa));
  return raw;
}

struct OhmicEditor : ::testing::Test {
  void SetUp() override {
    RegisterArrayParts();
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = stGrid;
    array = std::make_unique<TMainArray>(&v);
    while (array->NSubArrays() > 0) array->DeleteSubArray(1);
    // 1 module x 8 strings of the demo module (41.2 V, 9.71 A): a load of about 0.53 ohm.
    s1 = AddDemoSubArray(*array, 1, 8);
    s2 = AddDemoSubArray(*array, 10, 2);
    ASSERT_NE(s1->PVModule, nullptr);
  }
  FakeArrayVariant v;
  std::unique_ptr<TMainArray> array;
  TSubArray* s1 = nullptr;
  TSubArray* s2 = nullptr;
};

TEST_F(OhmicEditor, FractionAndResistanceFollowEachOther) {
  using namespace sa_bits;
  const double r0 = s1->ResLoadMPP(1000, 25);
  ASSERT_NEAR(r0, 0.53, 0.02);
  s1->SetCalculBit(kWiringLossPC, true);
  s1->SetCalculBit(kWiringLDefault, true);
  s1->RSCablagePC = 2;
  const TOhmicDCState st = OhmicDCStep(*s1, tOhmicDCSender::Fraction);
  // 2 % of Vmpp x Impp lost in R: R = 0.02 x Vmpp / Impp = 0.02 x r0 ohm = 20 r0 mOhm (10 mOhm at 0.5 ohm).
  EXPECT_NEAR(s1->RSCablageCh, 20 * r0, 1e-9);
  EXPECT_FALSE(s1->isWiringLDefault());
  EXPECT_TRUE(st.FractionEnabled);
  EXPECT_FALSE(st.ResistanceEnabled);
  // Typed back as a resistance: the fraction follows, the flags stay cleared.
  s1->SetCalculBit(kWiringLossPC, false);
  s1->RSCablageCh = 30 * r0;
  OhmicDCStep(*s1, tOhmicDCSender::Resistance);
  EXPECT_NEAR(s1->RSCablagePC, 3, 1e-9);
  // The default box brings the program's default fraction back and the resistance with it.
  OhmicDCStep(*s1, tOhmicDCSender::Default);
  EXPECT_NEAR(s1->RSCablagePC, 1.5, 1e-9);
  EXPECT_NEAR(s1->RSCablageCh, 15 * r0, 1e-9);
}

TEST_F(OhmicEditor, DetailedComputationOnlyWhenItGivesAResistance) {
  using namespace sa_bits;
  TWiringResistance* w = SubArrayWiring(*s1);
  ASSERT_NE(w, nullptr);
  s1->SetCalculBit(kWiringLossPC, false);
  s1->RSCablageCh = 12;
  // No lengths: no resistance, the flag of a computation is cleared and the box stays off.
  w->LongString = w->LongGroup = w->LongChamp = 0;
  EXPECT_FALSE(TakeDetailedWiring(*s1));
  s1->SetCalculBit(kWiringLExpCalc, true);
  EXPECT_FALSE(OhmicDCStep(*s1, tOhmicDCSender::None).UsesCalcEnabled);
  EXPECT_FALSE(s1->isWiringLExpCalc());
  EXPECT_DOUBLE_EQ(s1->RSCablageCh, 12);
  w->LongString = 40;
  w->LongChamp = 30;
  const double rg = w->ResGlobal();
  ASSERT_GT(rg, 0.1);
  EXPECT_TRUE(TakeDetailedWiring(*s1));
  EXPECT_NEAR(s1->RSCablageCh, rg, 1e-9);
  EXPECT_TRUE(OhmicDCStep(*s1, tOhmicDCSender::None).UsesCalcEnabled);
}

TEST_F(OhmicEditor, CopyGivesTheFractionWithTheTargetsOwnResistance) {
  using namespace sa_bits;
  s1->SetCalculBit(kWiringLossPC, true);
  s1->RSCablagePC = 2;
  s1->RSCablageCH_fromPC();
  s1->VDiodeSerie = 0.7;
  SubArrayWiring(*s1)->LongString = 33;
  s2->SetCalculBit(kWiringLossPC, false);
  s2->SetCalculBit(kWiringLExpCalc, true);
  CopyOhmicToOthers(*array, *s1);
  EXPECT_DOUBLE_EQ(s2->RSCablagePC, 2);
  EXPECT_NEAR(s2->RSCablageCh, 20 * s2->ResLoadMPP(1000, 25), 1e-9);
  EXPECT_GT(s2->RSCablageCh, 10 * s1->RSCablageCh);  // 10 in series, 2 strings: a far larger load
  EXPECT_FALSE(s2->isWiringLossPC());  // keeps its own way of giving the loss
  EXPECT_FALSE(s2->isWiringLExpCalc());
  EXPECT_DOUBLE_EQ(s2->VDiodeSerie, 0.7);
  EXPECT_DOUBLE_EQ(SubArrayWiring(*s2)->LongString, 33);
  EXPECT_NE(SubArrayWiring(*s2), SubArrayWiring(*s1));
}

TEST(OhmicLines, VoltageDropByHand) {
  // One conductor of 50 mOhm carrying 20 A at cos phi 1: 1 V along it.
  const struct {
    tConvertOut kind;
    double x, cosPhi, expected;
  } cases[] = {
      {coMono, 0, 1, 2.0},                  // out and back: 2 x 1 V
      {coBi, 0, 1, 2.0},                    // between two lines: the same two-conductor loop
      {coTri, 0, 1, 1.7320508},             // 1 V per phase, sqrt(3) between lines
      {coMono, 0, 0.8, 1.6},                // 2 x 20 x 0.05 x 0.8
      {coTri, 30, 0.8, 2.0091789},          // sqrt(3) x 20 x (0.05 x 0.8 + 0.03 x 0.6) = 1.7320508 x 1.16
      {coNone, 0, 1, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(LineVoltageDrop(c.kind, 50, c.x, 20, c.cosPhi), c.expected, 1e-6) << static_cast<int>(c.kind);
  // At cos phi 1 the relative drop equals the ohmic loss fraction: 230 V single-phase, 4.6 kW, 20 A, 2 x 50 mOhm:
  // 2 x 0.05 x 400 = 40 W of 4600 W.
  EXPECT_NEAR(LineVoltageDrop(coMono, 50, 0, 20, 1) / 230, 40.0 / 4600, 1e-12);
}

TEST(OhmicTransformer, DatasheetGivesTheGenericFractions) {
  TTrfDatasheet ds{.NomPower = 1000, .IronLoss = 1.2, .CopperLoss = 10};
  CoupleTrfDatasheet(ds, tTrfSender::CopperLoss);
  EXPECT_DOUBLE_EQ(ds.GlobalLoss, 11.2);
  EXPECT_NEAR(ds.Effic, 0.9888, 1e-12);
  const TTrfGeneric g = TrfGenericFromDatasheet(ds, 800);
  EXPECT_NEAR(g.IronFrac, 0.0015, 1e-12);           // 1.2 / 800
  EXPECT_DOUBLE_EQ(g.IronkW, 1.2);
  EXPECT_NEAR(g.ResFrac, 10 * 0.64 / 800, 1e-12);   // 0.8 %
  EXPECT_FALSE(TrfDefined(TrfGenericFromDatasheet(ds, 0).IronFrac));
  // Beside the losses, their shares of the nominal power: 0.12 %, 1 %, 1.12 %; none while a loss is missing.
  const TTrfSheetPercents pc = TrfSheetPercents(ds);
  EXPECT_TRUE(pc.Shown);
  EXPECT_NEAR(pc.Iron, 0.12, 1e-12);
  EXPECT_NEAR(pc.Copper, 1.0, 1e-12);
  EXPECT_NEAR(pc.Global, 1.12, 1e-12);
  TTrfDatasheet partial{.NomPower = 1000, .IronLoss = 1.2};
  CoupleTrfDatasheet(partial, tTrfSender::IronLoss);
  EXPECT_FALSE(TrfSheetPercents(partial).Shown);
  // An efficiency typed: 98.5 % of 1000 kVA is 15 kW lost, 13 kW of it copper beside 2 kW of iron.
  TTrfDatasheet e{.NomPower = 1000, .IronLoss = 2, .Effic = 0.985};
  CoupleTrfDatasheet(e, tTrfSender::Effic);
  EXPECT_NEAR(e.GlobalLoss, 15, 1e-9);
  EXPECT_NEAR(e.CopperLoss, 13, 1e-9);
  // A computed efficiency outside 0.01 .. 0.999 is no efficiency.
  TTrfDatasheet lossless{.NomPower = 1000, .IronLoss = 0.1, .CopperLoss = 0.2};
  CoupleTrfDatasheet(lossless, tTrfSender::IronLoss);
  EXPECT_FALSE(TrfDefined(lossless.Effic));
}

// The MV transformer moved to the sub-arrays and back: each takes the system's line length and data sheet where it
// has none of its own; back to the system, the line is the mean of theirs (300 and 50 m: 175 m) and none keeps its
// own; then all sub-arrays follow the one shown, and the count of transformers is one per sub-array or at least one.
TEST(OhmicTransformer, MVTransformerOfTheSystemOrOfEachSubArray) {
  TMainArray a;
  a.EnsureFirstSubArray();
  a.AddSubArray(std::make_unique<TSubArray>(&a));
  TSubArray& s1 = *a.SubArray(1);
  TSubArray& s2 = *a.SubArray(2);
  a.SetCalculBit(ma_bits::kMVTransfoDefined, true);
  a.MVWireLength = 300;
  a.MVTrfDSNomPower = 1000;
  a.MVTrfDSIronLoss = 1.2;
  a.MVTrfDSCopperLoss = 10;
  s1.MVWireLength = 0;
  s2.MVWireLength = 50;
  s2.MVTrfDSNomPower = 500;
  MVTransfoToSubArrays(a);
  EXPECT_FALSE(a.IsMVTransfoDefined());
  EXPECT_TRUE(s1.IsMVTransfoDefined() && s2.IsMVTransfoDefined());
  EXPECT_DOUBLE_EQ(s1.MVWireLength, 300);
  EXPECT_DOUBLE_EQ(s2.MVWireLength, 50);
  EXPECT_DOUBLE_EQ(s1.MVTrfDSNomPower, 1000);
  EXPECT_DOUBLE_EQ(s1.MVTrfDSCopperLoss, 10);
  EXPECT_DOUBLE_EQ(s2.MVTrfDSNomPower, 500);
  MVTransfosAlike(a, s1, false);
  EXPECT_EQ(a.MVNbTransfos, 2);

  MVTransfoToWholeSystem(a, s1);
  EXPECT_TRUE(a.IsMVTransfoDefined());
  EXPECT_FALSE(s1.IsMVTransfoDefined() || s2.IsMVTransfoDefined());
  EXPECT_DOUBLE_EQ(a.MVWireLength, 175);
  MVTransfosAlike(a, s1, true);
  EXPECT_EQ(a.MVNbTransfos, 1);
  // No MV transformer anywhere: no HV transformer after it.
  a.SetCalculBit(ma_bits::kMVTransfoDefined, false);
  a.SetHVTransfoDefined(true);
  MVTransfosAlike(a, s1, true);
  EXPECT_FALSE(a.IsHVTransfoDefined());
}

TEST(OhmicTransformer, SizingAgainstInvertersAndGridLimit) {
  const auto sheet = [](double kva) { return TTrfDatasheet{.NomPower = kva, .IronLoss = 1, .CopperLoss = 9, .GlobalLoss = 10}; };
  const struct {
    double kva, pInv, gridLim;
    int32_t code;
    double power;
  } cases[] = {
      {900, 1000, 0, 480, 1000},    // 1000 x 0.95 > 900
      {900, 1000, 870, 0, 0},       // 870 x 0.95 < 900 <= 870 x 1.05
      {900, 1000, 850, 482, 900},   // 900 > 850 x 1.05: the transformer's own power is named
      {1100, 1000, 0, 482, 1100},
      {1040, 1000, 0, 0, 0},
      {800, 1000, 900, 481, 900},   // too small for the grid limit
  };
  for (const auto& c : cases) {
    const TTrfCheck r = CheckTrfDatasheet(sheet(c.kva), c.pInv, c.gridLim);
    EXPECT_EQ(r.Code, c.code) << c.kva << " " << c.gridLim;
    EXPECT_DOUBLE_EQ(r.Power, c.power) << c.kva << " " << c.gridLim;
    // A sizing remark does not stop the simulation.
    if (r.Code >= 480) {
      EXPECT_EQ(r.Severity, esWarning);
    }
  }
  TTrfDatasheet missing = sheet(1000);
  missing.IronLoss = kTrfUndefined;
  EXPECT_EQ(CheckTrfDatasheet(missing, 1000, 0).Code, 471);
  EXPECT_GT(CheckTrfDatasheet(missing, 1000, 0).Severity, esSerious);
  EXPECT_EQ(TrfPowerText(1100, true), "1.10 MVA");
  EXPECT_EQ(TrfPowerText(900, true), "900 kVA");
  EXPECT_EQ(TrfPowerText(250000, false), "250 MW");
  // The reference power's label steps from 50 kW on.
  EXPECT_EQ(TrfPowerText(45, false, 50), "45.00 kW");
  EXPECT_EQ(TrfPowerText(4500, false, 50), "4500 kW");
  EXPECT_EQ(TrfPowerText(60000, false, 50), "60.0 MW");
}

}  // namespace
}  // namespace tarvik
