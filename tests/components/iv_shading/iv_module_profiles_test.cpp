// Module, sub-module, string and inverter-input curves under shading, against the module's datasheet, the one-diode
// model evaluated point by point, and hand figures of bypass diodes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <memory>
#include <vector>

#include "components/converters/optimizer.h"
#include "components/iv_shading/pv_module_shd.h"
#include "components/iv_shading/shd_circuit_view.h"
#include "components/iv_shading/iv_shading_fixture.h"
#include "util/core/log.h"

namespace tarvik {
namespace {

using iv_testing::PmaxDense;
using iv_testing::VoltageAtI;

class IVModuleProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
    ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 150, 25, 1, msModLayout).HasNoErrorOrWarning());
  }
  TProfile& Sub(int k) { return *shd.ShdSubModule_IVProfile[static_cast<size_t>(k)]; }
  // A module of sub-module curves in series.
  std::unique_ptr<TProfile> ModuleOf(std::initializer_list<int> entries) {
    auto m = std::make_unique<TProfile>(1, 0);
    for (int k : entries) shd.AddSerie(&Sub(k), m.get(), 1, 0, 0);
    return m;
  }
  TPVModuleShd shd;
};

TEST_F(IVModuleProfiles, DemoModuleMatchesItsDatasheet) {
  const TProfile& m = *shd.Module_IVProfile;
  ASSERT_GT(m.NPtsEff, 10);
  // Datasheet: Isc 10.3 A, Voc 40.9 V, Pmpp 9.71 A x 34.0 V = 330.1 W.
  EXPECT_NEAR(shd.IscFromPrf(&m), 10.3, 0.005 * 10.3);
  EXPECT_NEAR(VoltageAtI(m, 0), 40.9, 0.005 * 40.9);
  EXPECT_NEAR(PmaxDense(m), 330.1, 0.005 * 330.1);
  EXPECT_NEAR(shd.PmppPrf, 330.1, 0.005 * 330.1);
  EXPECT_NEAR(shd.VocPrf, 40.9, 0.005 * 40.9);
  EXPECT_NEAR(shd.IscPrf, 10.3, 0.005 * 10.3);
  // The module's own bypass diodes make its reverse segment.
  EXPECT_GT(shd.ResDiodePrf(&m), 0);
}

TEST_F(IVModuleProfiles, SubModulesCarryDiodesAndSumToTheModule) {
  for (int k = 0; k < 5; ++k) EXPECT_GT(shd.ResDiodePrf(&Sub(k)), 0) << k;
  const auto mPtr = ModuleOf({0, 0, 0});
  TProfile& m = *mPtr;
  const double voc = shd.CaractV(1000, 25, 0, 1, 1e-7);
  EXPECT_NEAR(VoltageAtI(m, 0), voc, 0.001 * voc);
  // Each series sum samples its result again on 60 points: three sums cost about 0.15 % of the maximum power.
  EXPECT_NEAR(PmaxDense(m), PmaxDense(*shd.Module_IVProfile), 0.002 * PmaxDense(*shd.Module_IVProfile));
  for (double i : {2.0, 6.0, 9.0})
    EXPECT_NEAR(VoltageAtI(m, i), shd.CaractV(1000, 25, i, 1, 1e-7), 0.003 * voc) << i;
  // Shaded sub-modules give no more power than the lit one, and less with more shaded corners.
  for (int k = 1; k < 5; ++k) EXPECT_LT(PmaxDense(Sub(k)), PmaxDense(Sub(k - 1)) + 1e-6) << k;
}

// A fully shaded sub-module is bypassed: at a current above its own short-circuit current the module loses the
// sub-module's voltage and the diode's forward drop.
TEST_F(IVModuleProfiles, BypassedSubModuleLosesItsVoltageAndTheDiodeDrop) {
  const auto litPtr = ModuleOf({0, 0, 0});
  TProfile& lit = *litPtr;
  const auto shadedPtr = ModuleOf({0, 0, 4});
  TProfile& shaded = *shadedPtr;
  const double iKnee = Sub(4).P(2).Y;
  ASSERT_LT(iKnee, 2.5);  // diffuse 150 W/m²: about 15 % of the short-circuit current
  for (double i : {5.0, 8.0, 9.5}) {
    const double vSub = shd.CaractV(1000, 25, i, 1, 1e-7) / 3;
    const double drop = -shd.VRevDiode + shd.RDiode * (i - iKnee);
    EXPECT_NEAR(VoltageAtI(lit, i) - VoltageAtI(shaded, i), vSub + drop, 0.1) << i;
  }
  // Below the shaded cells' current the sub-module produces again: the voltage comes back near the lit one.
  EXPECT_GT(VoltageAtI(shaded, 1.0), 0.9 * VoltageAtI(lit, 1.0));
}

TEST_F(IVModuleProfiles, OneCellAtHalfLightGivesTwoMaxima) {
  // Entry 1 with one cell at 500 W/m² (it loses half the light).
  ASSERT_TRUE(shd.SetShdSubModule_IVProfile(1000, 500, 25, 1, 3, -1).HasNoErrorOrWarning());
  const auto mPtr = ModuleOf({0, 0, 1});
  TProfile& m = *mPtr;
  EXPECT_GE(iv_testing::PowerMaxima(m), 2);
  EXPECT_LT(PmaxDense(m), PmaxDense(*shd.Module_IVProfile));
  // A cell that loses nothing leaves the module as three lit sub-modules.
  ASSERT_TRUE(shd.SetShdSubModule_IVProfile(1000, 1000, 25, 1, 3, -1).HasNoErrorOrWarning());
  const auto samePtr = ModuleOf({0, 0, 1});
  const auto litPtr = ModuleOf({0, 0, 0});
  EXPECT_NEAR(shd.IscFromPrf(&Sub(1)), shd.IscFromPrf(&Sub(0)), 0.002 * 10.3);
  EXPECT_NEAR(PmaxDense(*samePtr), PmaxDense(*litPtr), 0.002 * PmaxDense(*litPtr));
  EXPECT_NEAR(VoltageAtI(*samePtr, 0), VoltageAtI(*litPtr, 0), 0.001 * 40.9);
}

TEST_F(IVModuleProfiles, ConditionsWithinToleranceKeepTheCurves) {
  TProfile before(1, 0);
  before.CopyInst(&Sub(2));
  shd.ConfigLists->ShdModules_NInConfig.assign(2, 5);
  shd.ShdString_IVProfile->AddPoint(1, 1);
  ASSERT_TRUE(shd.SetMain_IVProfiles(1000.4, 150.4, 25.4, 1, msModLayout).HasNoErrorOrWarning());
  EXPECT_TRUE(Sub(2).Equal(before));
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(shd.ShdString_IVProfile->NPtsEff, 0);
  // Beyond the tolerance everything is rebuilt and the cache emptied.
  ASSERT_TRUE(shd.SetMain_IVProfiles(800, 150, 25, 1, msModLayout).HasNoErrorOrWarning());
  EXPECT_FALSE(Sub(2).Equal(before));
  EXPECT_EQ(shd.NShdConfigs(), 0);
  EXPECT_NEAR(shd.IscFromPrf(&Sub(0)), 0.8 * 10.3, 0.02 * 10.3);
}

// Each curve is reused only for the conditions it was made for: a lit cell made at 800 W/m² is not taken for the
// module's 1000 W/m², and a shaded cell made at 50 °C does not pass the 25 °C module curve off as a 50 °C one.
TEST_F(IVModuleProfiles, CurvesKeepTheirOwnConditions) {
  ASSERT_TRUE(shd.SetShdSubModule_IVProfile(800, 800, 25, 1, 3, 0).HasNoErrorOrWarning());
  EXPECT_NEAR(shd.IscFromPrf(&Sub(0)), 0.8 * 10.3, 0.01 * 10.3);
  ASSERT_TRUE(shd.SetShdSubModule_IVProfile(1000, 1000, 25, 1, 3, 0).HasNoErrorOrWarning());
  EXPECT_NEAR(shd.IscFromPrf(&Sub(0)), 10.3, 0.005 * 10.3);

  const double voc25 = shd.VocPrf;
  ASSERT_TRUE(shd.SetShadedCell_IVProfile(150, 50, 1, -40).HasNoErrorOrWarning());
  ASSERT_TRUE(shd.SetModule_IVProfile(1000, 50, 1, -2, -40, 30).HasNoErrorOrWarning());
  // About -0.3 %/K: some 3 V lower at 50 °C.
  EXPECT_LT(shd.VocPrf, voc25 - 2);
  EXPECT_NEAR(VoltageAtI(*shd.Module_IVProfile, 0), shd.VocPrf, 0.002 * voc25);
}

// An inverter input given by its shade counts per string, or by the shade state of each module.
class TTestCircuit : public TShdInvCircuitView {
 public:
  struct TMod : TShdModuleView {
    uint64_t State = 0;
    uint64_t SubModShadeState() const override { return State; }
    int32_t NCornerShaded(int32_t aSubMod) const override { return ((State >> (aSubMod - 1)) & 1u) != 0 ? 2 : 0; }
  };
  int32_t NModSerie() const override { return NMod; }
  int32_t NOptSerie() const override { return NMod / ModsPerOpt; }
  int32_t NModInOptimizer(int32_t) const override { return ModsPerOpt; }
  int32_t NoModBegOptimizer(int32_t aOpt) const override { return (aOpt - 1) * ModsPerOpt + 1; }
  tOptimizerType OptimizType() const override { return Kind; }
  int32_t NSubModShdStr(int32_t aString, int32_t aNCorners) const override {
    const TNSubModShd& c = Counts[static_cast<size_t>(aString - 1)];
    return aNCorners < 0 ? c.NSubModShd() : c.N[static_cast<size_t>(aNCorners)];
  }
  const TShdModuleView* ModuleInv(int32_t aString, int32_t aModule) const override {
    const size_t k = static_cast<size_t>((aString - 1) * NMod + aModule - 1);
    return k < Mods.size() ? &Mods[k] : nullptr;
  }
  int32_t NMod = 20;
  int32_t ModsPerOpt = 1;
  tOptimizerType Kind = opNone;
  std::vector<TNSubModShd> Counts;
  std::vector<TMod> Mods;
};

TEST_F(IVModuleProfiles, StringsShareTheirConfigurations) {
  TTestCircuit c;
  c.Counts = {TPVModuleShd::GetConfig_fromNSubModShd(57, 1, 1, 1, 0),
              TPVModuleShd::GetConfig_fromNSubModShd(57, 1, 1, 1, 0),
              TPVModuleShd::GetConfig_fromNSubModShd(60, 0, 0, 0, 0)};
  EXPECT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 1, 3).HasNoErrorOrWarning());
  ASSERT_EQ(shd.NShdConfigs(), 2);
  // The unshaded configuration comes first (fewer shaded sub-modules), counted once; the shaded one twice.
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{1, 2}));
  const TProfile& unshaded = *shd.ConfigLists->ShdModules_IVProfiles[0];
  const double voc = shd.CaractV(1000, 25, 0, 1, 1e-7);
  EXPECT_NEAR(VoltageAtI(unshaded, 0), 20 * voc, 0.002 * 20 * voc);
  EXPECT_NEAR(PmaxDense(unshaded), 20 * PmaxDense(*shd.Module_IVProfile), 0.003 * 20 * 330);
  const TProfile& shaded = *shd.ConfigLists->ShdModules_IVProfiles[1];
  EXPECT_LT(PmaxDense(shaded), PmaxDense(unshaded));
  // Three strings in parallel: the input's short-circuit current is the three strings' sum.
  const TProfile& arr = *shd.ShdArray_IVProfile;
  EXPECT_NEAR(shd.IscFromPrf(&arr),
              2 * shd.IscFromPrf(&shaded) + shd.IscFromPrf(&unshaded), 0.01 * 3 * 10.3);
  EXPECT_LE(PmaxDense(arr), 2 * PmaxDense(shaded) + PmaxDense(unshaded) + 1);
  // An empty range: an empty input, no error.
  EXPECT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 2, 1).IsEmpty());
  EXPECT_EQ(shd.ShdArray_IVProfile->NPtsEff, 0);
}

// The string numbers are the circuit's: a range from the second string on starts the input from a re-sampled
// curve, without bypass-diode segment; from the first string on, the input starts as that string's copy.
TEST_F(IVModuleProfiles, InputRangeKeepsTheCircuitsStringNumbers) {
  TTestCircuit c;
  c.Counts = {TPVModuleShd::GetConfig_fromNSubModShd(60, 0, 0, 0, 0),
              TPVModuleShd::GetConfig_fromNSubModShd(60, 0, 0, 0, 0)};
  ASSERT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 1, 1).HasNoErrorOrWarning());
  ASSERT_GT(shd.ResDiodePrf(shd.ShdString_IVProfile.get()), 1e-9);
  EXPECT_TRUE(shd.ShdArray_IVProfile->Equal(*shd.ShdString_IVProfile));
  shd.SetShdArray_IVProfile(nullptr, c, 2, 2);
  EXPECT_LE(shd.ResDiodePrf(shd.ShdArray_IVProfile.get()), 1e-9);
  EXPECT_NEAR(shd.IscFromPrf(shd.ShdArray_IVProfile.get()), shd.IscFromPrf(shd.ShdString_IVProfile.get()), 1e-3);
}

// Without an optimizer no output curve can be made: the log names the module's owner and the missing link.
TEST_F(IVModuleProfiles, OptimizerStringWithoutOptimizerIsLogged) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_optstr_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  TTestCircuit c;
  c.Kind = opHuawei;
  c.Mods.resize(20);
  EXPECT_TRUE(shd.SetShdOptString_IVProfile(1, nullptr, c).IsEmpty());
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  const size_t parent = log.find("GetParentObj = $0000:$0000");
  const size_t link = log.find("lSubArray = $0000:$0000");
  const size_t text = log.find("lSubArray or lSubArray.Optimizer not assigned");
  ASSERT_NE(parent, std::string::npos) << log;
  EXPECT_TRUE(parent < link && link < text) << log;
  EXPECT_EQ(shd.ShdString_IVProfile->NPtsEff, 0);
}

// Strings of buck-only optimizers (one per module or per two modules): optimizers with the same shade share one
// output curve, counted; the string is their outputs in series.
TEST_F(IVModuleProfiles, OptimizerStringsShareOutputCurves) {
  TOptimizer opt;
  opt.OptimizType = opHuawei;
  opt.SetCalculBit(kOptBitBuckOnly, true);
  opt.Converter->IMaxAC = 15;
  opt.Converter->ILimSlope = -10;
  opt.Converter->VLimSlope = -20000;
  opt.Converter->VOutMax = 80;
  shd.OptimizerLink = {&opt, opHuawei, 1, 1};
  TTestCircuit c;
  c.Kind = opHuawei;
  c.Mods.resize(20);
  ASSERT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 1, 1).HasNoErrorOrWarning());
  ASSERT_EQ(shd.NShdConfigs(), 1);
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig[0], 20);
  const TProfile& out = *shd.ConfigLists->ShdOptimiz_IVProfiles[0];
  ASSERT_GT(out.NPtsEff, 5);
  // The optimizer delivers at most its module's power; the string 20 times one output.
  EXPECT_LE(PmaxDense(out), PmaxDense(*shd.Module_IVProfile) * 1.001);
  EXPECT_GT(PmaxDense(out), 0.9 * PmaxDense(*shd.Module_IVProfile));
  EXPECT_NEAR(PmaxDense(*shd.ShdString_IVProfile), 20 * PmaxDense(out), 0.01 * 20 * PmaxDense(out));

  // Two modules shaded on different sub-modules: one configuration by counts with one module per optimizer ...
  c.Mods[3].State = 0b001;
  c.Mods[9].State = 0b100;
  ASSERT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 1, 1).HasNoErrorOrWarning());
  EXPECT_EQ(shd.ConfigLists->ShdModules_ConfigNSubModShd.size(), 2u);
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{18, 2}));
  // ... two by bit sets with two module strings in parallel at each optimizer input.
  TPVModuleShd par;
  ASSERT_TRUE(iv_testing::MakeDemoShd(par));
  ASSERT_TRUE(par.SetMain_IVProfiles(1000, 150, 25, 1, msModLayout).HasNoErrorOrWarning());
  par.OptimizerLink = {&opt, opHuawei, 2, 1};
  opt.Converter->IMaxAC = 30;  // two modules in parallel at the input
  c.ModsPerOpt = 2;
  c.Mods[2].State = 0b001;  // optimizer 2: first sub-module of its first module
  c.Mods[3].State = 0;
  c.Mods[9].State = 0;
  c.Mods[10].State = 0b100;  // optimizer 6: third sub-module of its first module
  const tErrorRec parRes = par.SetShdArray_IVProfile(nullptr, c, 1, 1);
  ASSERT_TRUE(parRes.HasNoErrorOrWarning()) << parRes.FullMessage(0xFFFFFFFFu);
  EXPECT_EQ(par.ConfigLists->ShdModules_ConfigShdBits, (std::vector<uint64_t>{0, 0b001, 0b100}));
  EXPECT_EQ(par.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{8, 1, 1}));
}

// The inverter-circuit plot in its detailed mode: each partial string drawn, with its options and colour.
class TTestPainter : public TShdCurvePainter {
 public:
  void PaintIVShaded(const TProfile& aProfile, int32_t aOptions, uint32_t aColor, double aVoltFactor) override {
    Calls.push_back({aProfile.NPtsEff, aOptions, aColor, aVoltFactor});
  }
  struct TCall {
    int32_t NPts;
    int32_t Options;
    uint32_t Color;
    double Factor;
  };
  std::vector<TCall> Calls;
};

TEST_F(IVModuleProfiles, DrawnStringsAreSummedEvenWhenCached) {
  TTestCircuit c;
  c.Counts = {TPVModuleShd::GetConfig_fromNSubModShd(57, 1, 0, 2, 0)};
  TTestPainter painter;
  ASSERT_TRUE(shd.SetShdSubModString_IVProfile(1, &painter, c).HasNoErrorOrWarning());
  ASSERT_TRUE(shd.SetShdSubModString_IVProfile(1, &painter, c).HasNoErrorOrWarning());
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{2}));
  // Per string: after levels 0, 1 and 3, the last one with its reverse part (option 2), in dark blue, maroon and
  // orange.
  ASSERT_EQ(painter.Calls.size(), 6u);
  const int32_t options[] = {0, 0, 2};
  const uint32_t colors[] = {0xA00000, 0x000080, 0x0080FF};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(painter.Calls[k].Options, options[k % 3]) << k;
    EXPECT_EQ(painter.Calls[k].Color, colors[k % 3]) << k;
    EXPECT_EQ(painter.Calls[k].Factor, 1.0);
  }
  EXPECT_TRUE(shd.ShdString_IVProfile->Equal(*shd.ConfigLists->ShdModules_IVProfiles[0]));
}

TEST(IVTwinModules, ModulesKeyedByTheirShadedHalves) {
  TPVModuleShd shd;
  ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
  shd.SubModLayout = slTwinHalfCells;
  shd.NCelP = 2;
  ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 150, 25, 1, msModLayout).HasNoErrorOrWarning());
  // Each half carries half the module current.
  EXPECT_NEAR(shd.IscFromPrf(shd.ShdSubModuleProfile(0)), 10.3 / 2, 0.01 * 10.3);
  // The unshaded twin module is the lit module again: three pairs of halves in series.
  TProfile mod(1, 60);
  ASSERT_TRUE(shd.SetTwinModule_IVProfile(0, &mod).HasNoErrorOrWarning());
  EXPECT_NEAR(shd.IscFromPrf(&mod), 10.3, 0.01 * 10.3);
  EXPECT_NEAR(VoltageAtI(mod, 0), 40.9, 0.005 * 40.9);
  EXPECT_NEAR(PmaxDense(mod), 330.1, 0.01 * 330.1);

  TTestCircuit c;
  c.NMod = 10;
  c.Mods.resize(10);
  c.Mods[2].State = 0b000001;  // first half of sub-module 1
  c.Mods[7].State = 0b000001;
  ASSERT_TRUE(shd.SetShdArray_IVProfile(nullptr, c, 1, 1).HasNoErrorOrWarning());
  ASSERT_EQ(shd.NShdConfigs(), 2);
  EXPECT_EQ(shd.ConfigLists->ShdModules_ConfigShdBits, (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(shd.ConfigLists->ShdModules_NInConfig, (std::vector<int32_t>{8, 2}));
  // A shaded half costs less than a shaded sub-module of a plain module would, but costs.
  const TProfile& shadedMod = *shd.ConfigLists->ShdModules_IVProfiles[1];
  EXPECT_LT(PmaxDense(shadedMod), PmaxDense(mod));
  EXPECT_GT(PmaxDense(shadedMod), 0.6 * PmaxDense(mod));
}

}  // namespace
}  // namespace tarvik
