// Batch parameters of the PV array: what each writes, the values refused, the flags switched off so that the
// value survives the next run's start, and what is read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/array/array_fakes.h"
#include "project/array_settings/simulation_parameters.h"
#include "util/core/value.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;

// Sets batch parameters on small in-memory arrays and checks the fields, flags and error codes
// that result. Par wraps a value in a parameter object, SetArrayParSimul applies it to the array,
// and Read fetches it back through GetArrayParSimul. Each test builds its own TMainArray, so no
// state passes between tests. Within a test the calls build on each other, and their order
// matters: a refused value is recognised by the earlier one still being there.
TParSimul Par(tParIdent id, TValue v) {
  TParSimul p(id);
  (void)p.SetValue(v);
  return p;
}

double Read(const TMainArray& a, tParIdent id) {
  // The parameter starts without a value, so what comes back was put there by GetArrayParSimul.
  // The fallback of -1 marks an answer that is not a number.
  TParSimul p(id);
  EXPECT_TRUE(GetArrayParSimul(a, &p).IsEmpty());
  return ValueAsReal(p.GetValue()).value_or(-1);
}

TEST(ArrayParameters, ThermalFactorsClearTheMountingKind) {
  TMainArray a;
  a.SetCalculBit(ma_bits::kMountDomes, true);
  a.KTh = 29;
  // 10 lies just outside the accepted range: no error is returned, but KTh stays at 29 and the
  // mounting flag stays set. 10.5 is taken and clears the flag.
  EXPECT_TRUE(SetArrayParSimul(a, Par(piThermalUc, MakeRealValue(10))).IsEmpty());
  EXPECT_EQ(a.KTh, 29);
  EXPECT_TRUE(a.CalculBit(ma_bits::kMountDomes));
  EXPECT_TRUE(SetArrayParSimul(a, Par(piThermalUc, MakeRealValue(10.5))).IsEmpty());
  EXPECT_EQ(a.KTh, 10.5);
  EXPECT_FALSE(a.CalculBit(ma_bits::kMountDomes));
  (void)SetArrayParSimul(a, Par(piThermalUw, MakeRealValue(0)));
  // Unlike Uc, the wind factor accepts zero.
  EXPECT_EQ(a.KThVent, 0);
  (void)SetArrayParSimul(a, Par(piThermalUw, MakeRealValue(1.2)));
  EXPECT_EQ(a.KThVent, 1.2);
  EXPECT_EQ(Read(a, piThermalUc), 10.5);
}

TEST(ArrayParameters, PercentagesAreStoredAsTheirFields) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 10, 2);
  AddModuleSubArray(a, "M", 300, 10, 2);
  a.SetMonthlySoiling(true);
  (void)SetArrayParSimul(a, Par(piSoilingLoss, MakeRealValue(2)));
  // The parameter is in percent and the field is a fraction: 2 is stored as 0.02, and Read
  // multiplies it back to 2.
  EXPECT_DOUBLE_EQ(a.SoilingLoss, 0.02);
  EXPECT_FALSE(a.UsesMonthlySoiling());
  EXPECT_DOUBLE_EQ(Read(a, piSoilingLoss), 2);
  (void)SetArrayParSimul(a, Par(piSoilingLoss, MakeRealValue(-1)));
  // A negative loss is dropped, so the 0.02 set before remains.
  EXPECT_DOUBLE_EQ(a.SoilingLoss, 0.02);

  (void)SetArrayParSimul(a, Par(piMismatchLoss, MakeRealValue(1.5)));
  (void)SetArrayParSimul(a, Par(piLIDLoss, MakeRealValue(2)));
  (void)SetArrayParSimul(a, Par(piModQuality, MakeRealValue(-0.8)));  // a gain: any value is taken
  // Sub-arrays are numbered from 1. One array-level value must reach both of them, with their
  // default flags off.
  for (int i = 1; i <= 2; ++i) {
    const TSubArray& s = *a.SubArray(i);
    EXPECT_EQ(s.PMismMPP, 1.5);
    EXPECT_EQ(s.PMismUFixe, 1.5);
    EXPECT_FALSE(s.IsDefaultPMismMPP());
    EXPECT_EQ(s.LIDLoss, 2);
    EXPECT_FALSE(s.Calcul2Bit(sa_bits::kLIDDefault));
    EXPECT_EQ(s.PQualityModP, -0.8);
    EXPECT_EQ(s.GetPQualityModP(), -0.8);
  }
  EXPECT_EQ(Read(a, piLIDLoss), 2);
}

TEST(ArrayParameters, ArrayWiringIsSharedByNominalPower) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 20, 10);  // 60 kWp
  AddModuleSubArray(a, "M", 400, 10, 10);  // 40 kWp
  (void)SetArrayParSimul(a, Par(piRWiringArray, MakeRealValue(10)));
  // 10 mOhm for 100 kWp: 16.67 mOhm for 60 kWp and 25 mOhm for 40 kWp, whose parallel is 10 mOhm again.
  EXPECT_NEAR(a.SubArray(1)->RSCablageCh, 16.667, 1e-3);
  EXPECT_NEAR(a.SubArray(2)->RSCablageCh, 25, 1e-9);
  EXPECT_NEAR(Read(a, piRWiringArray), 10, 1e-9);
  (void)SetArrayParSimul(a, Par(piRWiringSub2, MakeRealValue(30)));
  // The 30 mOhm are referred to the whole 100 kWp, so the 40 kWp sub-array stores 30 x 100 / 40 =
  // 75 mOhm.
  EXPECT_NEAR(a.SubArray(2)->RSCablageCh, 30 * 100.0 / 40, 1e-9);
  TMainArray one;
  AddModuleSubArray(one, "M", 300, 20, 10)->RSCablageCh = 7;
  (void)SetArrayParSimul(one, Par(piRWiringSub2, MakeRealValue(30)));
  // With a single sub-array there is no second one to write to, and the first must keep its 7.
  EXPECT_EQ(one.SubArray(1)->RSCablageCh, 7);
}

TEST(ArrayParameters, CountsAndOptimizerName) {
  TMainArray a;
  TSubArray* s = AddModuleSubArray(a, "M", 300, 20, 10);
  s->SetMixedOrientation(true);
  s->NStrOrient1 = 4;
  (void)SetArrayParSimul(a, Par(piNParall, TValue(int32_t{15})));
  EXPECT_EQ(s->NStringCh, 15);
  // The split between the two orientations keeps its proportion: 4 of 10 strings become 6 of 15.
  EXPECT_EQ(s->NStrOrient1, 6);
  (void)SetArrayParSimul(a, Par(piNSerie, TValue(int32_t{18})));
  EXPECT_EQ(s->NModSerie, 18);
  TParSimul p(piDCConverter);
  (void)GetArrayParSimul(a, &p);
  EXPECT_EQ(std::get<std::string>(p.GetValue()), "None");
  // The array answers nothing for the others, and leaves the parameter reset.
  TParSimul other(piTilt);
  (void)other.SetValue(MakeRealValue(0.3));
  (void)GetArrayParSimul(a, &other);
  EXPECT_EQ(other.ValueReal, 0);
}

TEST(ArrayParameters, ModuleFileByName) {
  TMainArray a;
  TSubArray* s = AddModuleSubArray(a, "M", 300, 20, 10);
  s->NomFPann = "Module.PAN";
  // Spaces around the name and differences of case do not matter, and the stored spelling is kept.
  EXPECT_TRUE(SetArrayParSimul(a, Par(piPVModule, TValue(std::string("  module.pan ")))).IsEmpty());
  EXPECT_EQ(s->NomFPann, "Module.PAN");
  const tErrorRec r = SetArrayParSimul(a, Par(piPVModule, TValue(std::string("No_such_module.PAN"))));
  EXPECT_EQ(r.ErrCode, efGEN_Error);
  EXPECT_NE(r.EMessage.find("\"No_such_module.PAN\" not found"), std::string::npos) << r.EMessage;
  EXPECT_EQ(s->NomFPann, "Module.PAN");
  // A failed lookup leaves the loaded module in place as well as its file name.
  EXPECT_EQ(s->PVModule->PNom, 300);
}

TEST(ArrayParameters, ACParametersSimplifyThePerInverterWiring) {
  struct Case {
    int subArrays;
    tParIdent id;
    TErrorCode expected;
  };
  // A single wire length cannot be given to two sub-arrays, whereas a wiring loss can, with a
  // warning that the wiring was simplified.
  for (const Case& c : {Case{2, piACWireLength, efGEN_Error}, Case{1, piACWireLength, ecNone},
                        Case{2, piACWiringLoss, ewBTM_ACSimplify}}) {
    TMainArray a;
    for (int i = 0; i < c.subArrays; ++i) AddModuleSubArray(a, "M", 300, 20, 10)->ACWireLength = 30;
    a.SetResACByInverter(true);
    const tErrorRec r = SetArrayParSimul(a, Par(c.id, MakeRealValue(c.id == piACWireLength ? 50 : 0)));
    EXPECT_EQ(r.ErrCode, c.expected) << c.subArrays << " " << static_cast<int>(c.id);
    // The per-inverter flag is cleared even in the case that returns an error.
    EXPECT_FALSE(a.IsResACByInverter());
  }
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 20, 10)->ACWireLength = 30;
  (void)SetArrayParSimul(a, Par(piACWireLength, MakeRealValue(50)));
  EXPECT_EQ(a.ACWireLength, 50);
  EXPECT_TRUE(a.IsResACDefined());
  // The array's length of 50 replaces the sub-array's own 30, which is zeroed.
  EXPECT_EQ(a.SubArray(1)->ACWireLength, 0);
  (void)SetArrayParSimul(a, Par(piACWireLength, MakeRealValue(0)));
  // A length of zero switches the AC loss off again.
  EXPECT_FALSE(a.IsResACDefined());
}

TEST(ArrayParameters, TransformerLossOnlyWithACLosses) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 20, 10);
  a.MVTrfResLossFrac = 0.015;
  (void)SetArrayParSimul(a, Par(piTransfoLoss, MakeRealValue(1)));
  // While AC losses are undefined the value is ignored, so 0.015 stays.
  EXPECT_EQ(a.MVTrfResLossFrac, 0.015);
  a.SetResACDefined(true);
  a.SubArray(1)->SetMVTransfoDefined(true);
  // The transformer definition moves from the sub-array up to the array, which is what the warning
  // reports.
  EXPECT_EQ(SetArrayParSimul(a, Par(piTransfoLoss, MakeRealValue(1))).ErrCode, ewBTM_MVSimplify);
  EXPECT_DOUBLE_EQ(a.MVTrfResLossFrac, 0.01);
  EXPECT_TRUE(a.IsMVTransfoDefined());
  EXPECT_FALSE(a.SubArray(1)->IsMVTransfoDefined());
  EXPECT_DOUBLE_EQ(Read(a, piTransfoLoss), 1);
}

}  // namespace
}  // namespace tarvik
