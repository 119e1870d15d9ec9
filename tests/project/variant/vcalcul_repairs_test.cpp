// The steps after reading a variant file: the MV transformer fractions between their stored form (referred to the
// STC output) and the model's (referred to the inverters' power), files of older versions brought up to date
// (strings of modules in parallel at optimizer inputs, the string mismatch flag), and the components the sub-arrays
// name read from their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/environment/app_version.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array_settings/array_ac_values.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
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

// The text of a variant file as an older program version would have stamped it.
std::string WithVersion(std::string text, const std::string& aVersion) {
  const std::string own = "Version=" + kAppVersion.ToString();
  for (size_t p = text.find(own); p != std::string::npos; p = text.find(own, p + 1))
    text.replace(p, own.size(), "Version=" + aVersion);
  return text;
}

class VariantRepairs : public ::testing::Test {
 protected:
  void SetUp() override { SetRuntimeVersion(kAppVersion); }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

// A grid variant of 10 demo 400 W modules on one demo 5 kW inverter (read from their files on reading), with an
// array-wide MV transformer.
std::unique_ptr<TVCalcul> TransformerVariant(std::shared_ptr<TProjet> prj) {
  auto v = std::make_unique<TVCalcul>(prj);
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->Systeme->SystemType = stGrid;
  TMainArray& a = *v->MainArray();
  TSubArray& sa = *a.SubArray(1);
  sa.NomFPann = DemoFile("PVModules/Tarvik_TarvikDemo400M.pan");
  sa.NomFInverter = DemoFile("Inverters/Generic_Grid_5kW.OND");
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
    sa->NomFPann = DemoFile("PVModules/Tarvik_TarvikDemo400M.pan");
    sa->NomFInverter = DemoFile("Inverters/Generic_Grid_50kW.OND");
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

}  // namespace
}  // namespace tarvik
