// Loss options of a sub-array (mismatch defaults, module quality, wiring loss, LID) and the limits of MPPT
// inputs with fewer and with more strings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "array_fakes.h"
#include "../../common/temp_folder.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/mppt_limits.h"
#include "project/array/sub_array.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;
using testing::MakeModule;

std::unique_ptr<TPVModule> DemoModule() {
  std::unique_ptr<TObjPV> m;
  const std::string file = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan";
  if (ReadObjetPV(pvModule, file, m).ErrCode != ecNone) return nullptr;
  return std::unique_ptr<TPVModule>(dynamic_cast<TPVModule*>(m.release()));
}

TEST(SubArrayLosses, MismatchDefaults) {
  const struct {
    tModTechnol technol;
    int32_t nSerie;
    double expected;
  // No module in series yet (0) is not a single module: it takes x. Thin film: 1 / 4 = 0.25 truncated to 0.2.
  } mpp[] = {{mtSiMono, 0, 2.0}, {mtSiMono, 1, 0}, {mtSiMono, 2, 0.5}, {mtSiMono, 3, 1.0}, {mtSiMono, 20, 2.0},
             {mtCdTe, 2, 0.2}};
  for (const auto& c : mpp) {
    TSubArray sa;
    sa.PVModule = MakeModule("M", 300);
    sa.PVModule->Technol = c.technol;
    sa.NModSerie = c.nSerie;
    EXPECT_NEAR(sa.MPPMismatchDefault(), c.expected, 1e-12) << c.nSerie;
  }
  const struct {
    int32_t strings;
    tOptimizerType optimizer;
    double expected;
  } strings[] = {{20, opNone, 0.05}, {10, opNone, 0}, {200, opNone, 0.15}, {50, opNone, 0.1}, {20, opSolarEdge, 0}};
  for (const auto& c : strings) {
    TSubArray sa;
    sa.NInverter = 10;
    sa.NStringCh = c.strings;
    sa.OptimizerType = c.optimizer;
    EXPECT_NEAR(sa.StringMismatchDefault(), c.expected, 1e-12) << c.strings;
  }
  // Options 0 give 0 but still refresh the string mismatch held at its default.
  TSubArray sa;
  sa.NInverter = 10;
  sa.NStringCh = 20;
  EXPECT_EQ(sa.GetMismatch_Simul(0), 0);
  EXPECT_NEAR(sa.PMismString, 0.05, 1e-12);
  EXPECT_NEAR(sa.GetMismatch_Simul(1 | 8), sa.MPPMismatchDefault() + 0.05, 1e-12);
}

TEST(SubArrayLosses, ModuleQualityFromTolerances) {
  TSubArray sa;
  sa.PVModule = MakeModule("M", 300);
  sa.PVModule->PNomTolLow = -3;
  sa.PVModule->PNomTolUp = 3;
  EXPECT_NEAR(sa.GetPQualityModP(), 1.5, 1e-12);  // -(-3 + 6 x 0.25)
  sa.PVModule->PNomTolLow = 0;
  sa.PVModule->PNomTolUp = 5;
  EXPECT_NEAR(sa.GetPQualityModP(), -1.25, 1e-12);  // a gain
  sa.PVModule->PNomTolLow = -9999;
  sa.PVModule->PNomTolUp = -9999;
  EXPECT_NEAR(sa.GetPQualityModP(), 3, 1e-12);
  sa.SetCalculBit(sa_bits::kDefaultPQuality, false);
  sa.PQualityModP = 0.7;
  EXPECT_NEAR(sa.GetPQualityModP(), 0.7, 1e-12);
}

TEST(SubArrayLosses, WiringLossFollowsTheLoadResistance) {
  TSubArray sa;
  sa.PVModule = DemoModule();
  ASSERT_NE(sa.PVModule, nullptr);
  ASSERT_TRUE(sa.PVModule->IsValidModel());
  sa.NomFPann = "Demo.PAN";
  sa.NModSerie = 10;
  sa.NStringCh = 2;
  // Datasheet maximum power point of the demo module: 41.2 V, 9.71 A; the array's load: 412 V / 19.42 A, which
  // the one-diode model meets within 2 %.
  EXPECT_NEAR(sa.ResLoadMPP(1000, 25), 412.0 / 19.42, 0.02 * 412.0 / 19.42);
  const double r0 = sa.ResLoadMPP(1000, 25);
  sa.SetWiringLossPC(1.5);
  EXPECT_NEAR(sa.RSCablageCh, 1.5 * 10 * r0, 1e-9);
  EXPECT_TRUE(sa.isWiringLossPC());
  EXPECT_FALSE(sa.isWiringLDefault());
  sa.RSCablageCh = 2 * r0 * 10;  // a resistance entered in mOhm
  sa.SetCalculBit(sa_bits::kWiringLossPC, false);
  EXPECT_NEAR(sa.RSCablagePC_FromCH(), 2.0, 1e-9);
  EXPECT_NEAR(sa.RSCablageUpdate(), 2 * r0 * 10, 1e-9);
  EXPECT_NEAR(sa.RSCablagePC, 2.0, 1e-9);
  TSubArray none;
  none.RSCablageCh = 55;
  EXPECT_EQ(none.RSCablagePC_FromCH(), 0);
  EXPECT_EQ(none.RSCablageUpdate(), 55);
  EXPECT_EQ(none.RSCablageGlob(true), 0);
  EXPECT_EQ(none.RSCablageGlob(false), 55);
}

TEST(SubArrayLosses, LIDFollowsTheTechnology) {
  TSubArray sa;
  sa.PVModule = MakeModule("M", 300);
  sa.PVModule->Technol = mtCdTe;
  sa.SetCalcul2Bit(sa_bits::kLIDDefault, true);
  sa.LIDLoss = 1;
  EXPECT_EQ(sa.SetLidLossEff(), 0);
  EXPECT_FALSE(sa.Calcul2Bit(sa_bits::kLIDDefault));
  EXPECT_FALSE(sa.Calcul2Bit(sa_bits::kLIDFromModule));
  sa.PVModule->Technol = mtSiMono;
  sa.SetCalcul2Bit(sa_bits::kLIDFromModule, true);  // the module gives none
  EXPECT_EQ(sa.SetLidLossEff(), 0);
  sa.PVModule->LidLossF = 1.2;
  EXPECT_NEAR(sa.SetLidLossEff(), 1.2, 1e-12);
  sa.SetCalcul2Bit(sa_bits::kLIDDefault, true);
  EXPECT_NEAR(sa.SetLidLossEff(), 2, 1e-12);
}

TEST(SubArrayLosses, NominalVoltageBySystem) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->PVModule = MakeModule("M", 300);
  sa->PVModule->VMppOper = 30;
  sa->PVModule->VMax = 33;
  sa->NModSerie = 10;
  const struct {
    tSystemType kind;
    double expected;
  } cases[] = {{stPumping, 300}, {stGrid, 300}, {stBattery, 330}, {stNone, 0}};
  for (const auto& c : cases) {
    v.System->SystemType = c.kind;
    EXPECT_DOUBLE_EQ(sa->UNom(), c.expected) << c.kind;
  }
}

TEST(SubArrayLosses, InputLimitsWithFewerAndMoreStrings) {
  // Five inputs: 3 with 2 strings, 2 with 3 strings.
  TSubArray sa;
  sa.NInverter = 5;
  sa.NStringCh = 12;
  sa.SetCalculBit(sa_bits::kGridLimited, true);
  const double t = 10.0 * 5 / 12;  // the limit per string
  const struct {
    double invPower, low, high;
  } cases[] = {{100, 2 * t, 3 * t}, {11, 2 * t + (3 * t - 11) * 2 / 3, 11}};
  for (const auto& c : cases) {
    sa.PNomAC_MPPTLow = 10;
    EXPECT_FALSE(sa.SetPNomAC_MPPTLowHigh(c.invPower, 1).NotEmpty());
    EXPECT_NEAR(sa.PNomAC_MPPTLow, c.low, 1e-9) << c.invPower;
    EXPECT_NEAR(sa.PNomAC_MPPTHigh, c.high, 1e-9) << c.invPower;
    // The total allotted to the inputs is kept.
    EXPECT_NEAR(3 * sa.PNomAC_MPPTLow + 2 * sa.PNomAC_MPPTHigh, 50, 1e-9);
  }
  // Orientation sharing, not grid-limited: the power of one input spread in proportion to the strings.
  sa.SetCalculBit(sa_bits::kGridLimited, false);
  sa.SetOrientPNomSharing(true);
  sa.PNomAC_InMPPT = 10;
  sa.SetPNomAC_MPPTLowHigh(100, 1);
  EXPECT_NEAR(sa.PNomAC_MPPTLow, 50.0 / 6, 1e-9);
  EXPECT_NEAR(sa.PNomAC_MPPTHigh, 12.5, 1e-9);
  EXPECT_NEAR(sa.GetPNomAC_Eff(2), 50.0 / 6, 1e-9);
  EXPECT_NEAR(sa.GetPNomAC_Eff(3), 12.5, 1e-9);
  // Equal inputs: no split.
  TSubArray even;
  even.NInverter = 10;
  even.NStringCh = 20;
  even.PNomAC_MPPTLow = 4;
  even.SetPNomAC_MPPTLowHigh(3, 1);
  EXPECT_DOUBLE_EQ(even.PNomAC_MPPTLow, 3);
  EXPECT_DOUBLE_EQ(even.PNomAC_MPPTHigh, 3);
}

// The developer's trace of the split names the sharing configuration of the sub-array by its number.
TEST(SubArrayLosses, InputLimitsTraceNamesTheSharingConfiguration) {
  const bool debug = RuntimeEnv().Debug, trace = DetailTrace;
  RuntimeEnv().Debug = DetailTrace = true;
  for (const int32_t id : {7, -1}) {
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    TMPPTLimitsDef d;
    d.NInputs = 3;
    d.NLow = 2;
    d.NStrLow = 3;
    d.NStringCh = 10;
    d.PNomSharingConfigId = id;
    double low = 10, high = 0;
    SetPNomAC_MPPTLowHigh(d, 10, false, 100, 1, low, high);
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    EXPECT_NE(log.str().find("PSharingInvId = " + std::to_string(id) + ","), std::string::npos) << log.str();
  }
  RuntimeEnv().Debug = debug;
  DetailTrace = trace;
}

// 10 strings on 3 grid-limited inputs, 10 kW allotted to each: the split gives 3 kW a string (9 kW to the inputs of 3
// strings, 12 kW to the one of 4). Wired 4/4/2 by hand, the inputs still get 3 kW a string and together the 30 kW;
// a limit per input (both limits equal) holds whatever the strings.
TEST(SubArrayLosses, AnInputWiredWithAnotherStringCountKeepsItsShare) {
  TSubArray sa;
  sa.NInverter = 3;
  sa.NStringCh = 10;
  sa.SetCalculBit(sa_bits::kGridLimited, true);
  sa.PNomAC_MPPTLow = 10;
  sa.SetPNomAC_MPPTLowHigh(100, 1);
  ASSERT_NEAR(sa.PNomAC_MPPTLow, 9, 1e-9);
  ASSERT_NEAR(sa.PNomAC_MPPTHigh, 12, 1e-9);
  const struct {
    int32_t strings;
    double low, high, allowed;
  } cases[] = {{3, 9, 12, 9}, {4, 9, 12, 12}, {2, 9, 12, 6}, {5, 9, 12, 15}, {1, 9, 12, 3}, {2, 5, 5, 5}, {6, 5, 5, 5}};
  for (const auto& c : cases)
    EXPECT_NEAR(AllowedPNomACOfInput(c.strings, 3, c.low, c.high), c.allowed, 1e-9) << c.strings << " " << c.low;
  EXPECT_NEAR(2 * AllowedPNomACOfInput(4, 3, 9, 12) + AllowedPNomACOfInput(2, 3, 9, 12), 30, 1e-9);
}

TEST(SubArrayLosses, InverterOverloadOverTheYear) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NomFPann = "Demo.PAN";
  sa->PVModule = DemoModule();
  ASSERT_NE(sa->PVModule, nullptr);
  std::unique_ptr<TObjPV> inv;
  ASSERT_EQ(ReadObjetPV(pvGInverter, std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Inverters/Generic_Grid_5kW.OND",
                        inv).ErrCode,
            ecNone);
  sa->Inverter.reset(dynamic_cast<TGridInverter*>(inv.release()));
  ASSERT_NE(sa->Inverter, nullptr);
  sa->NModSerie = 14;
  sa->NInverter = 0;
  // 10 hours in each class from 700 to 1000 W/m2 on the plane.
  a.GlobPHisto[1] = std::make_unique<THistogramme>(7, 20, 60, 3);
  for (size_t k = 35; k <= 50; ++k) a.GlobPHisto[1]->Accum[k - 1] = 10;
  EXPECT_EQ(sa->ELossOverLoad(0, 1000, uikWh), 0);
  EXPECT_EQ(sa->NInverter, 1);  // raised to one inverter
  EXPECT_GT(sa->PACOperCh(1000, 25), 0);
  // A limit far below the array's power: nearly all of it is lost; cutting at overload loses it twice.
  const double limited = sa->ELossOverLoad(0, 1e-6, uikWh);
  EXPECT_GT(limited, 0);
  sa->Inverter->Converter->CompPMax = clCut;
  EXPECT_NEAR(sa->ELossOverLoad(0, 1e-6, uikWh) / limited, 2, 1e-3);
  EXPECT_NEAR(a.ELossOverLoad(0, 1e-6, uikWh), sa->ELossOverLoad(0, 1e-6, uikWh), 1e-9);
}

TEST(SubArrayLosses, PowerOfOneInputAndSharingSwitch) {
  TSubArray sa;
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->NbMPPT = 4;
  sa.Inverter->SetMultiMPPT(true);
  sa.Inverter->Converter->PNomConv = 20;
  sa.SetMultiMPPT(true);
  EXPECT_DOUBLE_EQ(sa.PNomAC_InMPPT, 5);
  sa.SetPnomAC_InMPPT(5);
  EXPECT_FALSE(sa.UsesPNomSharing());
  sa.SetPnomAC_InMPPT(5.1);
  EXPECT_TRUE(sa.UsesPNomSharing());
  sa.SetPnomAC_InMPPT(5);  // never switched off here
  EXPECT_TRUE(sa.UsesPNomSharing());
  sa.InValidatePnomSharing();  // no configuration: nothing changes
  EXPECT_TRUE(sa.UsesPNomSharing());
}

// SolarEdge sub-arrays on one inverter model: 10 optimizers of one 400 W module on each of 2 strings make 8 kWp;
// 5 kW per string gives a ratio of 8 / 10 = 0.8 (not filled), 3 kW gives 8 / 6 = 1.33.
TEST(SubArrayLosses, SolarEdgeInvertersSharedBetweenSubArrays) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  auto add = [&a](const std::string& aInverterFile, double aPNomPerString, int32_t aOrient, int32_t aNOptSerie) {
    auto sa = std::make_unique<TSubArray>(&a);
    sa->PVModule = MakeModule("M", 400);
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->NomFInverter = aInverterFile;
    sa->SetCalculBit(sa_bits::kOptimizer, true);
    sa->OptimizerType = opSolarEdge;
    sa->NOptSerie = aNOptSerie;
    sa->OptIN_NModSerie = 1;
    sa->NStringCh = 2;
    sa->NoOrientation = aOrient;
    sa->PNomAC_InMPPT = aPNomPerString;
    TSubArray* raw = sa.get();
    a.AddSubArray(std::move(sa));
    return raw;
  };
  TSubArray* s1 = add("SE10K.OND", 5, 1, 10);
  ASSERT_NEAR(s1->PNomRatio(), 0.8, 1e-9);
  // Alone, or beside a filled sub-array of the same inverter: nothing to share.
  EXPECT_FALSE(s1->AllowsSEInverters());
  EXPECT_FALSE(s1->AllowsSESharedSubArray());
  TSubArray* s2 = add(" se10k.ond ", 3, 1, 10);
  EXPECT_FALSE(s1->AllowsSEInverters());
  EXPECT_FALSE(s1->AllowsSESharedSubArray());  // same orientation, same string length
  // The other one not filled either: they may share the inverters.
  s2->PNomAC_InMPPT = 5;
  EXPECT_TRUE(s1->AllowsSEInverters());
  // Another orientation or another string length of the same model.
  s2->NoOrientation = 2;
  EXPECT_TRUE(s1->AllowsSESharedSubArray());
  s2->NoOrientation = 1;
  s2->NOptSerie = 12;
  EXPECT_TRUE(s1->AllowsSESharedSubArray());
  // Another model counts for neither.
  s2->NomFInverter = "SE5K.OND";
  EXPECT_FALSE(s1->AllowsSEInverters());
  EXPECT_FALSE(s1->AllowsSESharedSubArray());
  // Without the SolarEdge architecture neither applies.
  s2->NomFInverter = "SE10K.OND";
  s1->OptimizerType = opTigo;
  EXPECT_FALSE(s1->AllowsSEInverters());
  EXPECT_FALSE(s1->AllowsSESharedSubArray());
}

// The array's sharing options reach every sub-array; the array uses a sharing when any sub-array does.
TEST(SubArrayLosses, ArraySharingOptionsReachEverySubArray) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  EXPECT_FALSE(a.UsesPNomSharing());
  EXPECT_FALSE(a.UsesPNomSharingPartial());
  a.SetOrientPNomSharing(true);
  EXPECT_FALSE(a.UsesOrientPNomSharing());  // no sub-array
  TSubArray* s = a.SubArrayEff();
  a.SetOrientPNomSharing(true);
  EXPECT_TRUE(a.UsesOrientPNomSharing());
  EXPECT_TRUE(s->UsesOrientPNomSharing());
  a.SetOrientPNomSharing(false);
  EXPECT_FALSE(a.UsesOrientPNomSharing());
}

// Sharing between MPPT inputs is allowed to sub-arrays whose multi-input inverter model another sub-array uses
// too; the use is partial while one of those has no sharing configuration.
TEST(SubArrayLosses, ArraySharingPredicates) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  auto add = [&a](const std::string& aModel) {
    auto sa = std::make_unique<TSubArray>(&a);
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->Inverter->NbMPPT = 2;
    sa->Inverter->SetMultiMPPT(true);
    sa->Inverter->Commercial->Model = aModel;
    sa->Inverter->Converter->PNomConv = 10;
    sa->SetMultiMPPT(true);
    TSubArray* raw = sa.get();
    a.AddSubArray(std::move(sa));
    return raw;
  };
  TSubArray* s1 = add("INV-A");
  EXPECT_FALSE(a.AllowsPNomSharing());  // alone with its model
  TSubArray* s2 = add("INV-A");
  TSubArray* s3 = add("INV-B");  // alone with its model: never asked for a configuration
  struct Step {
    const char* what;
    bool s1Sharing;
    int32_t id1, id2;
    bool allows, uses, partial;
  };
  const Step steps[] = {
      {"no sharing", false, -1, -1, true, false, false},
      {"none configured", true, -1, -1, true, true, true},
      {"one configured", true, 0, -1, true, true, true},
      {"both configured", true, 0, 1, true, true, false},
  };
  for (const Step& st : steps) {
    s1->SetPNomSharing(st.s1Sharing);
    s1->SetPNomSharingConfigId(st.id1);
    s2->SetPNomSharingConfigId(st.id2);
    EXPECT_EQ(a.AllowsPNomSharing(), st.allows) << st.what;
    EXPECT_EQ(a.UsesPNomSharing(), st.uses) << st.what;
    EXPECT_EQ(a.UsesPNomSharingPartial(), st.partial) << st.what;
  }
  EXPECT_FALSE(s3->AllowsPNomSharing(true));
  EXPECT_TRUE(s3->AllowsPNomSharing(false));  // by itself it could
  // The partner turns to one input per inverter: nobody is left to share with.
  s2->SetCalculBit(sa_bits::kMultiMPPT, false);
  EXPECT_FALSE(a.AllowsPNomSharing());
  EXPECT_FALSE(a.UsesPNomSharingPartial());
  EXPECT_TRUE(a.UsesPNomSharing());
}

}  // namespace
}  // namespace tarvik
