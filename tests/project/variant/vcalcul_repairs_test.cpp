// The steps after reading a variant file: the MV transformer fractions between their stored form (referred to the
// STC output) and the model's (referred to the inverters' power), files of older versions brought up to date
// (strings of modules in parallel at optimizer inputs, the string mismatch flag), and the components the sub-arrays
// name read from their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "../../common/temp_folder.h"
#include "base/environment/app_version.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/array_settings/array_ac_values.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/solar_edge.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string Text(TVCalcul& v) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  return out->Text();
}

tErrorRec ReadText(const std::string& text, TVCalcul& v) {
  auto in = TDOSStr::FromString(text);
  return v.Read(*in);
}

std::string DemoFile(const char* aRelPath) {
  return (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo" / aRelPath).string();
}

// A component file put in its kind's folder of the test's own workspace (VariantRepairs' data root), under the file
// name by which a variant names it: a variant's components are found by their file names.
std::string InWorkspace(tObjPVType aKind, const std::string& aPath) {
  namespace fs = std::filesystem;
  const fs::path folder(ObjPVTypeDir(aKind));
  fs::create_directories(folder);
  fs::copy_file(aPath, folder / fs::path(aPath).filename(), fs::copy_options::overwrite_existing);
  return fs::path(aPath).filename().string();
}

// The text of a variant file as an older program version would have stamped it.
std::string WithVersion(std::string text, const std::string& aVersion) {
  const std::string own = "Version=" + kAppVersion.ToString();
  for (size_t p = text.find(own); p != std::string::npos; p = text.find(own, p + 1))
    text.replace(p, own.size(), "Version=" + aVersion);
  return text;
}

class VariantRepairs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRuntimeVersion(kAppVersion);
    SetObjPVTypeDataRoot(fWorkspace.Dir());
  }
  void TearDown() override {
    SetObjPVTypeDataRoot(fSavedRoot);
    SetRuntimeVersion(fSaved);
  }
  TVersion fSaved = RuntimeVersion();
  std::string fSavedRoot = ObjPVTypeDataRoot();
  test::TTempFolder fWorkspace;
};

// A grid variant of 10 demo 400 W modules on one demo 5 kW inverter (read from their files on reading), with an
// array-wide MV transformer.
std::unique_ptr<TVCalcul> TransformerVariant(std::shared_ptr<TProjet> prj) {
  auto v = std::make_unique<TVCalcul>(prj);
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->Systeme->SystemType = stGrid;
  TMainArray& a = *v->MainArray();
  TSubArray& sa = *a.SubArray(1);
  sa.NomFPann = InWorkspace(pvModule, DemoFile("PVModules/Tarvik_TarvikDemo400M.pan"));
  sa.NomFInverter = InWorkspace(pvGInverter, DemoFile("Inverters/Generic_Grid_5kW.OND"));
  sa.NModSerie = 10;
  sa.NStringCh = 1;
  sa.NInverter = 1;
  sa.NoOrientation = 1;
  a.SetMVTransfoDefined(true);
  a.MVTrfIronLossFrac = 0.001;
  a.MVTrfResLossFrac = 0.01;
  return v;
}

TEST_F(VariantRepairs, TransformerFractionsStoredAtTheSTCOutput) {
  auto prj = std::make_shared<TProjet>(false);
  auto v = TransformerVariant(prj);
  // The components as reading gives them.
  TVCalcul loaded(prj);
  ASSERT_TRUE(ReadText(Text(*v), loaded).HasNoFatalError());
  const TMainArray& a = *loaded.GetMainArray();
  ASSERT_TRUE(a.SubArray(1)->PVModule && a.SubArray(1)->Inverter) << "demo components read from their files";
  TArrayAC ac = ArrayACValues(a);
  ac.ACLossesRef = lrSTC;
  const double p = ac.GetPAC_STC(), q = ac.PNomInvAC();
  // 10 x 400 W through a 5 kW inverter: an STC output below the inverter's 5 kW.
  ASSERT_NEAR(q, 5.0, 1e-6);
  ASSERT_GT(p, 3.5);
  ASSERT_LT(p, 4.0);
  // The array's own output at 1000 W/m² and 25 °C agrees with the sub-arrays' STC outputs (no warning to give).
  EXPECT_NEAR(ac.PACOper1000_25, p, 0.02 * p);

  // Written with the components: iron losses referred to the STC output grow by Q / P, resistive ones shrink.
  loaded.MainArray()->MVTrfIronLossFrac = 0.001;
  loaded.MainArray()->MVTrfResLossFrac = 0.01;
  const std::string text = Text(loaded);
  EXPECT_NEAR(loaded.GetMainArray()->MVTrfIronLossFrac_STC, 0.001 * q / p, 1e-12);
  EXPECT_NEAR(loaded.GetMainArray()->MVTrfResLossFrac_STC, 0.01 * p / q, 1e-12);
  // Read back: the model's fractions come back (within the 5 decimals of the stored form), and the file is
  // written again unchanged.
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError());
  EXPECT_NEAR(back.GetMainArray()->MVTrfIronLossFrac, 0.001, 0.5e-5 * p / q);
  EXPECT_NEAR(back.GetMainArray()->MVTrfResLossFrac, 0.01, 0.5e-5 * q / p);
  EXPECT_EQ(Text(back), text);

  // A file of 7.9.0 holds the fractions at the STC output with the older rule: iron x P / Q, resistive x Q / P
  // (with P = 1000 and Q = 800, an STC iron fraction of 0.1 gives 0.125).
  TVCalcul older(prj);
  ASSERT_TRUE(ReadText(WithVersion(text, "7.9.0"), older).HasNoFatalError());
  const double ironSTC = older.GetMainArray()->MVTrfIronLossFrac_STC;
  const double resSTC = older.GetMainArray()->MVTrfResLossFrac_STC;
  EXPECT_NEAR(older.GetMainArray()->MVTrfIronLossFrac, ironSTC * p / q, 1e-9);
  EXPECT_NEAR(older.GetMainArray()->MVTrfResLossFrac, resSTC * q / p, 1e-9);
}

TEST_F(VariantRepairs, TransformerFractionsKeptWithoutComponents) {
  // Components no folder holds: the reference power is unknown, and writing must not lose the stored fractions.
  auto prj = std::make_shared<TProjet>(false);
  auto v = TransformerVariant(prj);
  v->MainArray()->SubArray(1)->NomFPann = "Missing_Module.PAN";
  v->MainArray()->SubArray(1)->NomFInverter = "Missing_Inverter.OND";
  const std::string text = Text(*v);
  EXPECT_DOUBLE_EQ(v->GetMainArray()->MVTrfIronLossFrac_STC, 0.001);
  EXPECT_DOUBLE_EQ(v->GetMainArray()->MVTrfResLossFrac_STC, 0.01);
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError());
  EXPECT_EQ(Text(back), text);
}

TEST_F(VariantRepairs, OlderFilesBroughtUpToDate) {
  auto prj = std::make_shared<TProjet>(false);
  auto v = std::make_unique<TVCalcul>(prj);
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->Systeme->SystemType = stGrid;
  TSubArray& sa = *v->MainArray()->SubArray(1);
  sa.NomFPann = "Missing_Module.PAN";
  sa.NoOrientation = 1;
  // Optimizers of two modules in parallel at each input; strings counted in modules.
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.OptimizerType = opTigo;
  sa.NOptSerie = 8;
  sa.OptIN_NModSerie = 1;
  sa.OptIN_NModParall = 2;
  sa.NModSerie = 8;
  sa.NStringCh = 5;
  // A string mismatch away from every default (0 to 15 %), flagged as the default.
  sa.PMismString = 0.3;
  sa.SetCalculBit(sa_bits::kDefaultPMismString, true);
  const std::string text = Text(*v);

  struct Case {
    const char* version;
    int nModSerie, nStringCh;
    bool mismatchDefault;
  } const cases[] = {
      // Strings of 8 modules on optimizers of 2 in parallel: 5 / 2 = 2.5 strings, the even count.
      {"7.3.0", 8, 2, false},
      {"7.3.2", 8, 5, false},
      {"7.3.3", 8, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(WithVersion(text, c.version), back).HasNoFatalError());
    const TSubArray& b = *back.GetMainArray()->SubArray(1);
    EXPECT_EQ(b.NModSerie, c.nModSerie);
    EXPECT_EQ(b.NStringCh, c.nStringCh);
    EXPECT_EQ(b.CalculBit(sa_bits::kDefaultPMismString), c.mismatchDefault);
  }
  // The running version's own file is already in the current model.
  TVCalcul own(prj);
  ASSERT_TRUE(ReadText(text, own).HasNoFatalError());
  EXPECT_EQ(own.GetMainArray()->SubArray(1)->NStringCh, 5);
  EXPECT_TRUE(own.GetMainArray()->SubArray(1)->CalculBit(sa_bits::kDefaultPMismString));
}

TEST_F(VariantRepairs, ACLineOfOlderFilesBecomesTheMVLine) {
  // Files before 7.0.0 flagged (array bit 30) an MV transformer on the array's AC line.
  auto prj = std::make_shared<TProjet>(false);
  struct Case {
    const char* name;
    int32_t acSection;
  } const cases[] = {{"with its section", 5}, {"without a section", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = TransformerVariant(prj);
    TMainArray& a = *v->MainArray();
    a.SetMVTransfoDefined(false);
    a.SetResACDefined(true);
    a.ACWireNoSect = c.acSection;
    a.ACWireLength = 42;
    a.SetCalculBit(30, true);
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(WithVersion(Text(*v), "6.9.0"), back).HasNoFatalError());
    const TMainArray& b = *back.GetMainArray();
    EXPECT_TRUE(b.IsMVTransfoDefined());
    EXPECT_EQ(b.ACWireNoSect, 0);
    EXPECT_DOUBLE_EQ(b.ACWireLength, 0);
    EXPECT_DOUBLE_EQ(b.MVWireLength, 42);
    // The same section; without one, the smallest that carries the MV reference current (at least section 2).
    if (c.acSection > 0) {
      EXPECT_EQ(b.MVWireNoSect, c.acSection);
    } else {
      EXPECT_GE(b.MVWireNoSect, 2);
    }
  }
}

TEST_F(VariantRepairs, ACSettingsOfOlderFilesMadeConsistent) {
  // Files before 7.0.0 knew no HV transformer and no transformer data sheets, and kept values of AC levels their
  // options switched off; reading clears them, so that no stale wire or transformer comes back with a later
  // change of option.
  auto prj = std::make_shared<TProjet>(false);
  struct Case {
    const char* name;
    bool resAC, mvTrf;
    double acLength;
    // Expected after reading.
    bool resACAfter;
    double mvLengthAfter;
  } const cases[] = {
      // A global MV transformer needs the AC wiring option: it is switched on, without an LV line of its own.
      {"MV transformer without AC wiring", false, true, 0, true, 300},
      // AC wiring without any MV transformer: the LV line stays, no transformer option survives.
      {"AC wiring without transformer", true, false, 20, true, 0},
      // Neither: every wire cleared.
      {"no AC wiring", false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = TransformerVariant(prj);
    TMainArray& a = *v->MainArray();
    a.SetResACDefined(c.resAC);
    a.SetMVTransfoDefined(c.mvTrf);
    a.ACWireNoSect = c.acLength > 0 ? 5 : 0;
    a.ACWireLength = c.acLength;
    a.MVWireNoSect = 4;
    a.MVWireLength = 300;
    a.SetTrfNightDisconnect(true);
    a.SetMVTrfFromDataSheets(true);
    a.MVTrfDSNomPower = 500;
    a.SetHVTransfoDefined(true);
    a.VAC_Trf_HV = 110000;
    a.HVTrfDSNomPower = 1000;
    a.HVWireNoSect = 7;
    a.HVWireLength = 800;
    TSubArray& sa = *a.SubArray(1);
    sa.ACWireNoSect = 3;
    sa.SetTrfIronLossDefault(false);
    const std::string text = Text(*v);

    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(WithVersion(text, "6.9.0"), back).HasNoFatalError());
    const TMainArray& b = *back.GetMainArray();
    EXPECT_EQ(b.IsResACDefined(), c.resACAfter);
    EXPECT_EQ(b.IsMVTransfoDefined(), c.mvTrf);
    EXPECT_DOUBLE_EQ(b.MVWireLength, c.mvLengthAfter);
    if (!c.mvTrf) {
      EXPECT_EQ(b.MVWireNoSect, 0);
    }
    EXPECT_EQ(b.UsesTrfNightDisconnect(), c.mvTrf);
    EXPECT_FALSE(b.IsMVTrfFromDataSheets());
    EXPECT_DOUBLE_EQ(b.MVTrfDSNomPower, -9999);
    EXPECT_FALSE(b.IsHVTransfoDefined());
    EXPECT_DOUBLE_EQ(b.VAC_Trf_HV, -9999);
    EXPECT_DOUBLE_EQ(b.HVTrfDSNomPower, -9999);
    EXPECT_EQ(b.HVWireNoSect, 0);
    EXPECT_DOUBLE_EQ(b.HVWireLength, 0);
    // The sub-array has no transformer of its own: its loss fractions are the defaults.
    const TSubArray& bs = *b.SubArray(1);
    EXPECT_TRUE(bs.IsTrfIronLossdefault());
    if (c.acLength > 0) {
      // The LV line of the single sub-array's inverters keeps its length and a section.
      EXPECT_DOUBLE_EQ(bs.ACWireLength, c.acLength);
      EXPECT_GT(bs.ACWireNoSect, 0);
    } else {
      EXPECT_DOUBLE_EQ(b.ACWireLength, 0);
      EXPECT_DOUBLE_EQ(bs.ACWireLength, 0);
      EXPECT_EQ(bs.ACWireNoSect, 0);
    }

    // A file of the running version is taken as it stands.
    TVCalcul own(prj);
    ASSERT_TRUE(ReadText(text, own).HasNoFatalError());
    EXPECT_EQ(own.GetMainArray()->SubArray(1)->ACWireNoSect, 3);
    if (c.mvTrf) {
      EXPECT_TRUE(own.GetMainArray()->IsHVTransfoDefined());
      EXPECT_DOUBLE_EQ(own.GetMainArray()->HVWireLength, 800);
    }
  }
}

// Files up to 7.2.6 that keep the default spectral coefficients get those of their module again (the demo module
// is monocrystalline); later files keep the set they hold.
TEST_F(VariantRepairs, DefaultSpectralCoefficientsOfOlderFilesSetAgain) {
  RegisterArrayParts();
  auto prj = std::make_shared<TProjet>(false);
  auto v = TransformerVariant(prj);
  v->MainArray()->SetFSSpectralCorr(true);
  v->MainArray()->SetUseDefaultCoeffs(true);
  std::string text = Text(*v);
  const size_t at = text.find("CoeffSet=");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, text.find('\r', at) - at, "CoeffSet=CdTe");
  struct Case {
    const char* version;
    bool setAgain;
  } const cases[] = {{"7.2.5", true}, {"7.2.6", true}, {"7.2.7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(WithVersion(text, c.version), back).HasNoFatalError());
    const std::string again = Text(back);
    EXPECT_EQ(again.find("CoeffSet=CdTe") == std::string::npos, c.setAgain) << again.substr(again.find("CoeffSet="), 40);
  }
}

// Files before 7.3.3 forced the inverters' nominal power to the apparent power by one flag: it stays only when most
// of the inverter power is rated in active power (all of the demo inverter's), and the active-power flag goes; later
// files keep their flags.
TEST_F(VariantRepairs, InverterPowerFlagsOfOlderFiles) {
  auto prj = std::make_shared<TProjet>(false);
  struct Case {
    const char* version;
    bool apparent, active;
    bool apparentAfter, activeAfter;
  } const cases[] = {
      {"7.3.2", true, false, true, false},
      {"7.3.2", false, true, false, false},
      {"7.3.2", true, true, true, false},
      {"7.3.3", false, true, false, true},
      {"7.3.3", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.apparent << c.active);
    auto v = TransformerVariant(prj);
    v->Systeme->SetBit(kSysBitPNomInvApp, c.apparent);
    v->Systeme->SetBit(kSysBitPNomInvAct, c.active);
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(WithVersion(Text(*v), c.version), back).HasNoFatalError());
    ASSERT_EQ(back.GetMainArray()->PNomLimitMode(), 0.0);
    EXPECT_EQ(back.Systeme->IsForcePNomInvAppPower(), c.apparentAfter);
    EXPECT_EQ(back.Systeme->IsForcePNomInvActPower(), c.activeAfter);
  }
}

TEST_F(VariantRepairs, DefaultFlagsFollowTheLossValues) {
  // Each loss away from its default by more than its tolerance loses its "default" flag; within it, keeps it.
  struct Case {
    const char* name;
    double mpp, string, quality;  // offsets from the defaults
    bool mppDefault, stringDefault, qualityDefault;
  } const cases[] = {
      {"all within", 0.04, 0.015, 0.015, true, true, true},
      {"MPP mismatch away", 0.06, 0, 0, false, true, true},
      {"string mismatch away", 0, 0.03, 0, true, false, true},
      {"module quality away", 0, 0, -0.03, true, true, false},
  };
  auto prj = std::make_shared<TProjet>(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = TransformerVariant(prj);
    TSubArray& sa = *v->MainArray()->SubArray(1);
    for (int bit : {sa_bits::kDefaultPMismMPP, sa_bits::kDefaultPMismString, sa_bits::kDefaultPQuality})
      sa.SetCalculBit(bit, true);
    sa.PMismMPP = sa.MPPMismatchDefault() + c.mpp;
    sa.PMismString = sa.StringMismatchDefault() + c.string;
    sa.PQualityModP = sa.GetPQualityModP() + c.quality;
    v->Read_CheckDefaults();
    EXPECT_EQ(sa.CalculBit(sa_bits::kDefaultPMismMPP), c.mppDefault);
    EXPECT_EQ(sa.CalculBit(sa_bits::kDefaultPMismString), c.stringDefault);
    EXPECT_EQ(sa.CalculBit(sa_bits::kDefaultPQuality), c.qualityDefault);
  }
}

// A grid variant of Huawei strings: 10 demo 400 W modules on SUN2000-450W-P2 optimizers (4 kWp a string) on a
// 10 kW two-input SUN2000-10KTL-M1 inverter; the inverter and the optimizer database are fixtures of ours, the
// rules those shipped.
class HuaweiOnReading : public VariantRepairs {
 protected:
  void SetUp() override {
    VariantRepairs::SetUp();
    RegisterArrayParts();
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO";
    for (const char* rules : {"Huawei_Rules.csv", "Sungrow_Rules.csv"})
      fs::copy_file(shipped / rules, fs::path(fDataRO.Dir()) / rules);
    fs::copy_file(fs::path(TARVIK_TEST_DATA_DIR) / "vendor/DCConverters.csv",
                  fs::path(fDataRO.Dir()) / "DCConverters.csv");
    fSavedRO = RuntimeEnv().DataROPath;
    RuntimeEnv().DataROPath = fDataRO.Dir();
  }
  void TearDown() override {
    RuntimeEnv().DataROPath = fSavedRO;
    VariantRepairs::TearDown();
  }
  // aInputs: the inverter inputs the strings take.
  std::unique_ptr<TVCalcul> Variant(int32_t aStrings, int32_t aInputs,
                                    const std::string& aOptimizer = "Huawei_SUN2000-450W-P2") {
    auto v = std::make_unique<TVCalcul>(fPrj);
    v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
    v->Systeme->SystemType = stGrid;
    TSubArray& sa = *v->MainArray()->SubArray(1);
    sa.NomFPann = InWorkspace(pvModule, DemoFile("PVModules/Tarvik_TarvikDemo400M.pan"));
    sa.NomFInverter =
        InWorkspace(pvGInverter, std::string(TARVIK_TEST_DATA_DIR) + "/vendor/Huawei_SUN2000-10KTL-M1.OND");
    sa.NomFOptimizer = aOptimizer;
    sa.SetCalculBit(sa_bits::kOptimizer, true);
    sa.NOptSerie = 10;
    sa.OptIN_NModSerie = 1;
    sa.OptIN_NModParall = 1;
    sa.NModSerie = 10;
    sa.NStringCh = aStrings;
    sa.NInverter = 1;
    sa.NInvMPPT = aInputs;
    sa.NoOrientation = 1;
    return v;
  }
  std::shared_ptr<TProjet> fPrj = std::make_shared<TProjet>(false);
  test::TTempFolder fDataRO;
  std::string fSavedRO;
};

TEST_F(HuaweiOnReading, StringsAndInvertersRebuilt) {
  struct Case {
    int32_t strings, inputs, inverters;
    TErrorCode check;
  } const cases[] = {
      // Two strings on the two inputs (8 kWp on 10 kW), the third doubles input 1 (12 kWp: DC/AC 1.2, within the
      // 1.4 of the rules).
      {3, 2, 1, ecNone},
      // A fourth would bring the inverter to 1.6: it opens a second inverter, whose single string gives it a DC/AC
      // ratio of 0.4, below the 0.5 the rules ask of one input.
      {4, 3, 2, ewSAO_HWPnomRatio_LT_Min},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strings);
    TVCalcul back(fPrj);
    ASSERT_TRUE(ReadText(Text(*Variant(c.strings, c.inputs)), back).HasNoFatalError());
    const TMainArray& a = *back.GetMainArray();
    const TSubArray& sa = *a.SubArray(1);
    ASSERT_TRUE(sa.Optimizer) << "the optimizer read from the DC converter database";
    ASSERT_TRUE(sa.Inverter);
    EXPECT_EQ(sa.OptimizerType, opHuawei);
    EXPECT_FALSE(sa.UsesMultiMPPT()) << "Huawei inputs are the list's, not the sub-array's";
    ASSERT_TRUE(a.HWInverterList);
    EXPECT_EQ(a.HWInverterList->NStrings(), c.strings);
    EXPECT_EQ(a.HWInverterList->NInverters(), c.inverters);
    EXPECT_FALSE(a.IsOldHuaweiNow());
    EXPECT_EQ(back.MainArray()->HWInverterList->VerifList({}).ErrCode, c.check);

    // Written with its inverters and read again: the stored inverters keep their strings, and the file stays.
    const std::string text = Text(back);
    TVCalcul again(fPrj);
    ASSERT_TRUE(ReadText(text, again).HasNoFatalError());
    EXPECT_EQ(again.GetMainArray()->HWInverterList->NInverters(), c.inverters);
    EXPECT_EQ(Text(again), text);
  }
}

TEST_F(HuaweiOnReading, OptimizersDroppedWithoutASavedInverter) {
  auto v = Variant(3, 2);
  v->MainArray()->SubArray(1)->NomFInverter = "Missing_Huawei_Inverter.OND";
  TVCalcul back(fPrj);
  ASSERT_TRUE(ReadText(Text(*v), back).HasNoFatalError());
  const TSubArray& sa = *back.GetMainArray()->SubArray(1);
  EXPECT_FALSE(sa.Optimizer);
  EXPECT_FALSE(sa.UsesOptimizer());
  EXPECT_EQ(sa.OptimizerType, opNone);
  EXPECT_FALSE(back.GetMainArray()->HWInverterList);
}

TEST_F(HuaweiOnReading, SungrowRulesReadForSungrowOptimizers) {
  TVCalcul back(fPrj);
  ASSERT_TRUE(ReadText(Text(*Variant(2, 2, "Sungrow_SP600S")), back).HasNoFatalError());
  EXPECT_EQ(back.GetMainArray()->SubArray(1)->OptimizerType, opSungrow);
  EXPECT_TRUE(back.GetMainArray()->SGInverterList);
  EXPECT_FALSE(back.GetMainArray()->HWInverterList);
}

// A SolarEdge array: 3 strings of the fixture's SolarEdge optimizers on 2 physical inverters of the demo's 5 kW
// (two strings on the first, one on the second). The file keeps the inverters' inputs; the AC power each string
// gets (5 kW over 1.5 strings an inverter) is shared again once the inverters are read, whatever share was saved,
// and the list is told in the log.
TEST_F(HuaweiOnReading, SolarEdgeStringsGetTheirShareOfTheInvertersPowerAtReading) {
  namespace fs = std::filesystem;
  auto v = std::make_unique<TVCalcul>(fPrj);
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->Systeme->SystemType = stGrid;
  TMainArray& a = *v->MainArray();
  TSubArray& sa = *a.SubArray(1);
  sa.NomFPann = InWorkspace(pvModule, DemoFile("PVModules/Tarvik_TarvikDemo400M.pan"));
  sa.NomFInverter = InWorkspace(pvGInverter, DemoFile("Inverters/Generic_Grid_5kW.OND"));
  sa.NomFOptimizer = "SolarEdge_P500";
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.OptimizerType = opSolarEdge;
  sa.NOptSerie = 10;
  sa.NModSerie = 10;
  sa.NStringCh = 3;
  sa.NInverter = 2;
  sa.NoOrientation = 1;
  sa.PNomAC_InMPPT = 5;
  a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  ASSERT_TRUE(a.SEInverterList && a.SEInverterList->SEList());
  TSEInverterList& se = *a.SEInverterList->SEList();
  se.AppendInverter(1)->NoSAStringsList = {1, 1};
  se.AppendInverter(1)->NoSAStringsList = {1};
  const std::string text = Text(*v);

  test::TTempFolder logDir;
  SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
  TVCalcul back(fPrj);
  const tErrorRec r = ReadText(text, back);
  std::stringstream log;
  log << std::ifstream(GlobalLogFileName()).rdbuf();
  CloseGlobalLog();
  ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
  const TSubArray& got = *back.GetMainArray()->SubArray(1);
  ASSERT_TRUE(got.Optimizer) << "the optimizer read from the DC converter database";
  ASSERT_TRUE(got.Inverter);
  ASSERT_EQ(got.OptimizerType, opSolarEdge);
  ASSERT_TRUE(back.GetMainArray()->SEInverterList && back.GetMainArray()->SEInverterList->SEList());
  EXPECT_EQ(back.GetMainArray()->SEInverterList->SEList()->NSEInverter(), 2);
  EXPECT_NEAR(got.PNomAC_InMPPT, 5.0 / 1.5, 1e-6);
  EXPECT_NE(log.str().find("SEInverterList read on file : "), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("Contents of 2 inverters"), std::string::npos) << log.str();
}

TEST_F(VariantRepairs, PowerSharingOfOlderFilesGetsConfigurations) {
  // Two sub-arrays on the inputs of 4-MPPT inverters, two inputs each, with an AC power per input (15 kW) other
  // than the inverter's own share (50 / 4 = 12.5 kW): files before 6.6.7 shared the power without configuration
  // ids; reading gives both the first configuration (id 0). A file of the running version is taken as it is.
  auto prj = std::make_shared<TProjet>(false);
  auto v = std::make_unique<TVCalcul>(prj);
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->Systeme->SystemType = stGrid;
  TMainArray& a = *v->MainArray();
  for (int i = 1; i <= 2; ++i) {
    auto fresh = i == 1 ? nullptr : std::make_unique<TSubArray>(&a);
    TSubArray* sa = i == 1 ? a.SubArray(1) : fresh.get();
    sa->Comment = "Roof " + std::to_string(i);
    sa->NomFPann = InWorkspace(pvModule, DemoFile("PVModules/Tarvik_TarvikDemo400M.pan"));
    sa->NomFInverter = InWorkspace(pvGInverter, DemoFile("Inverters/Generic_Grid_50kW.OND"));
    sa->NModSerie = 20;
    sa->NStringCh = 8;
    sa->NInverter = 1;
    sa->NInvMPPT = 2;
    sa->NoOrientation = 1;
    sa->SetCalculBit(sa_bits::kMultiMPPT, true);
    sa->PNomAC_InMPPT = 15;
    if (fresh) a.AddSubArray(std::move(fresh));
  }
  const std::string text = Text(*v);
  TVCalcul older(prj);
  ASSERT_TRUE(ReadText(WithVersion(text, "6.6.6"), older).HasNoFatalError());
  for (int i = 1; i <= 2; ++i) {
    const TSubArray& sa = *older.GetMainArray()->SubArray(i);
    ASSERT_TRUE(sa.Inverter) << "the demo inverter read from its file";
    if (!sa.UsesMultiMPPT()) GTEST_SKIP() << "the demo inverter's inputs are not used one by one";
    EXPECT_EQ(sa.PNomSharingConfigId(), 0) << i;
    EXPECT_TRUE(sa.UsesPNomSharing()) << i;
  }
  TVCalcul own(prj);
  ASSERT_TRUE(ReadText(text, own).HasNoFatalError());
  EXPECT_EQ(own.GetMainArray()->SubArray(1)->PNomSharingConfigId(), -1);
}

// Before 7.3.2 the ageing tool studied the array's own degradation parameters: an older file's tool takes them on
// reading, a file of the running version keeps its tool as written. A tool without parameters of its own is left.
TEST_F(VariantRepairs, AgeingToolOfOlderFilesTakesTheArrayParameters) {
  RegisterArrayParts();
  auto prj = std::make_shared<TProjet>(false);
  auto v = TransformerVariant(prj);
  TMainArray& a = *v->MainArray();
  a.SetDegradation(true);
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  dynamic_cast<TAgeing&>(*obj).ModuleDegradFactor = 0.55;
  a.Ageing = std::move(obj);
  v->SetBit(kVCBitAgingTool, true);
  const std::vector<std::string> tool = {"  PVObject_AgingResult=pvAgingResult",
                                         "    Flags=$00",
                                         "    NoYear=20",
                                         "    PVObject_Ageing=pvAgeing",
                                         "      Flags=$00",
                                         "      ModuleDegradFactor=0.40",
                                         "    End of TAgeing",
                                         "    GapYear=5",
                                         "  End of PVObject pvAgingResult"};
  v->AgingTool.Lines = tool;
  const std::string text = Text(*v);
  auto joined = [](const TOpaqueBlock& b) {
    std::string s;
    for (const std::string& l : b.Lines) s += l + "\n";
    return s;
  };
  TVCalcul older(prj);
  ASSERT_TRUE(ReadText(WithVersion(text, "7.3.1"), older).HasNoFatalError());
  const std::string t = joined(older.AgingTool);
  EXPECT_NE(t.find("\n      ModuleDegradFactor=0.55\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("ModuleDegradFactor=0.40"), std::string::npos) << t;
  EXPECT_EQ(older.AgingTool.Lines.front(), tool.front());
  EXPECT_EQ(older.AgingTool.Lines[2], "    NoYear=20");
  EXPECT_EQ(older.AgingTool.Lines[3], "    PVObject_Ageing=pvAgeing");
  EXPECT_EQ(older.AgingTool.Lines[older.AgingTool.Lines.size() - 2], "    GapYear=5");
  EXPECT_EQ(older.AgingTool.Lines[older.AgingTool.Lines.size() - 3], "    End of TAgeing");

  TVCalcul own(prj);
  ASSERT_TRUE(ReadText(text, own).HasNoFatalError());
  EXPECT_EQ(own.AgingTool.Lines, tool);

  std::vector<std::string> bare = tool;
  bare.erase(bare.begin() + 3, bare.begin() + 7);
  v->AgingTool.Lines = bare;
  TVCalcul withoutOwn(prj);
  ASSERT_TRUE(ReadText(WithVersion(Text(*v), "7.3.1"), withoutOwn).HasNoFatalError());
  EXPECT_EQ(withoutOwn.AgingTool.Lines, bare);
}

}  // namespace
}  // namespace tarvik
