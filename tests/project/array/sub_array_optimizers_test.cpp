// The optimizer calls of a sub-array: the conversion of old SolarEdge inverter counts, the validity of the
// optimizer, and the default layout at one optimizer input.
#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/array_operation/array_fixtures.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/solar_edge.h"

namespace tarvik {
namespace {

TEST(SubArrayOptimizers, OldSolarEdgeCountsInTenthsOfAnInverter) {
  struct Case {
    const char* what;
    TVersion version;
    bool solarEdge, multi;
    int32_t nInvMPPT;
    int32_t nInverter;  // expected
    double pNomAC;      // expected, kW
    bool sharing, converted;
  };
  // A 10 kW inverter; the stored count is in tenths of an inverter.
  const Case cases[] = {
      {"2.5 inverters", {6, 6, 2}, true, true, 25, 3, 10 * 2.5 / 3, true, true},
      {"3 inverters", {6, 6, 3}, true, true, 30, 3, 10, false, true},
      {"half an inverter", {6, 5, 0}, true, true, 5, 1, 5, true, true},
      {"newer file", {6, 6, 4}, true, true, 25, 7, 4, false, false},
      {"not multi-input", {6, 6, 2}, true, false, 25, 7, 4, false, false},
      {"not SolarEdge", {6, 6, 2}, false, true, 25, 7, 4, false, false},
  };
  for (const Case& c : cases) {
    TSubArray sa;
    sa.SetVersion(c.version);
    sa.Inverter = std::make_unique<TGridInverter>();
    sa.Inverter->Converter->PNomConv = 10;
    sa.SetSolarEdge(c.solarEdge);
    sa.OptimizerType = opSolarEdge;
    sa.SetCalculBit(sa_bits::kMultiMPPT, c.multi);
    sa.NInvMPPT = c.nInvMPPT;
    sa.NInverter = 7;
    sa.PNomAC_InMPPT = 4;
    sa.SECorrectsOldDefinitions();
    EXPECT_EQ(sa.NInverter, c.nInverter) << c.what;
    EXPECT_NEAR(sa.PNomAC_InMPPT, c.pNomAC, 1e-9) << c.what;
    EXPECT_EQ(sa.CalculBit(sa_bits::kPNomSharing), c.sharing) << c.what;
    EXPECT_EQ(sa.NInvMPPT, c.converted ? 1 : c.nInvMPPT) << c.what;
    EXPECT_EQ(sa.IsMultiMPPT(), c.converted ? false : c.multi) << c.what;
  }
}

// A file of exactly 6.6.3 was written the new way when its array's SolarEdge list holds inverters: its counts
// stay; the same file with an empty list still has the old counts in tenths.
TEST(SubArrayOptimizers, OldSolarEdgeCountsAtTheLastOldVersion) {
  RegisterArrayParts();
  TMainArray main;
  auto owned = std::make_unique<TSubArray>();
  TSubArray& sa = *owned;
  main.AddSubArray(std::move(owned));
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->Converter->PNomConv = 10;
  sa.SetSolarEdge(true);
  sa.OptimizerType = opSolarEdge;
  main.SEInverterList = CreateArrayPart(apSEInverterList, &main);
  ASSERT_NE(main.SEInverterList, nullptr);
  ASSERT_NE(main.SEInverterList->SEList(), nullptr);
  main.SEInverterList->SEList()->AppendInverter(main.IndexOf(&sa) + 1);
  ASSERT_TRUE(main.IsDefInvSolarEdge());
  auto reset = [&sa] {
    sa.SetVersion({6, 6, 3});
    sa.SetCalculBit(sa_bits::kMultiMPPT, true);
    sa.NInvMPPT = 25;
    sa.NInverter = 7;
    sa.PNomAC_InMPPT = 4;
    sa.SetCalculBit(sa_bits::kPNomSharing, false);
  };
  reset();
  sa.SECorrectsOldDefinitions();
  EXPECT_EQ(sa.NInverter, 7);
  EXPECT_EQ(sa.NInvMPPT, 25);
  EXPECT_TRUE(sa.IsMultiMPPT());
  EXPECT_DOUBLE_EQ(sa.PNomAC_InMPPT, 4);

  main.SEInverterList->SEList()->ClearList();
  ASSERT_FALSE(main.IsDefInvSolarEdge());
  reset();
  sa.SECorrectsOldDefinitions();
  EXPECT_EQ(sa.NInverter, 3);
  EXPECT_EQ(sa.NInvMPPT, 1);
  EXPECT_FALSE(sa.IsMultiMPPT());
  EXPECT_NEAR(sa.PNomAC_InMPPT, 10 * 2.5 / 3, 1e-9);
  EXPECT_TRUE(sa.CalculBit(sa_bits::kPNomSharing));
}

TEST(SubArrayOptimizers, OptimizerCounts) {
  TMainArray main;
  for (const int32_t nStr : {3, 2}) {
    auto sa = std::make_unique<TSubArray>();
    sa->NOptSerie = 10;
    sa->NStringCh = nStr;
    main.AddSubArray(std::move(sa));
  }
  TSubArray& first = *main.SubArray(main.NSubArrays() - 1);
  TSubArray& second = *main.SubArray(main.NSubArrays());
  // Without optimizers in use nothing counts, whatever the layout says.
  EXPECT_EQ(first.NOptimizer(), 0);
  EXPECT_EQ(main.NOptimizer(), 0);
  first.SetCalculBit(sa_bits::kOptimizer, true);
  first.OptimizerType = opTigo;
  EXPECT_EQ(first.NOptimizer(), 30);
  EXPECT_EQ(main.NOptimizer(), 30);
  second.SetCalculBit(sa_bits::kOptimizer, true);
  second.OptimizerType = opTigo;
  EXPECT_EQ(main.NOptimizer(), 50);
}

TEST(SubArrayOptimizers, DefaultLayoutAtOneInput) {
  TSubArray sa;
  EXPECT_FALSE(sa.IsValidOptimizer(esFatal));  // neither optimizer nor module
  sa.Optimizer = std::make_unique<TOptimizer>();
  EXPECT_FALSE(sa.IsValidOptimizer(esFatal));  // no module
  sa.Optimizer->OptimizType = opTigo;
  sa.Optimizer->Commercial->Model = "mm-2es50";
  sa.OptimizerType = opTigo;
  // Without its file name the optimizer is not there: one module per input.
  EXPECT_EQ(sa.OptIN_MaxModSerie(), 1);
  sa.NomFOptimizer = "Tigo_Duo.OND";
  EXPECT_EQ(sa.OptIN_MaxModSerie(), 2);   // the dual-module model, whatever the case of its name
  EXPECT_EQ(sa.OptIN_MaxModParall(), 1);  // no module to size against
  sa.OptIN_NModSerie = 5;
  sa.OptIN_NModParall = 3;
  sa.OptIN_NModDefault();
  EXPECT_EQ(sa.OptIN_NModSerie, 2);
  EXPECT_EQ(sa.OptIN_NModParall, 1);
  EXPECT_EQ(sa.Optimizer->NModINSerie, 2);
  EXPECT_EQ(sa.Optimizer->NModINParall, 1);
  // Dual-input optimizers keep their encoded layout.
  sa.OptimizerType = opAmptStr;
  sa.OptIN_NModSerie = 1208;
  sa.OptIN_NModDefault();
  EXPECT_EQ(sa.OptIN_NModSerie, 1208);
}

// Dual-input optimizers: the first three optimizers hold their own layout (50 x B + A), every further one the
// first's; sub-module optimizers keep the module string, one optimizer per bypass diode.
TEST(SubArrayOptimizers, ModulesPerStringAndPerInput) {
  TSubArray sa;
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.OptimizerType = opAmptStr;
  sa.OptIN_NModSerie = 1208;  // 8 + 24
  sa.OptIN_NModSerie2 = 305;  // 5 + 6
  sa.OptIN_NModSerie3 = 10;   // 10 + 0
  sa.NOptSerie = 4;
  EXPECT_EQ(sa.OptIN_NModSerieEff(0, 0), 32 + 11 + 10 + 32);
  EXPECT_EQ(sa.OptIN_NModSerieEff(5, 0), 32);
  EXPECT_EQ(sa.OptIN_NModSerieEff(0, 4), 21);  // 85 / 4
  EXPECT_EQ(sa.NModulesPerString(), 85);

  sa.OptimizerType = opMaxim;
  sa.PVModule = testing_array::Module400();
  sa.PVModule->NDiode = 3;
  sa.NModSerie = 12;
  sa.NOptSerie = 1;
  EXPECT_EQ(sa.NModulesPerString(), 12);
  EXPECT_EQ(sa.NOptSerie, 36);
  sa.NStringCh = 2;
  EXPECT_EQ(sa.NOptimizer(), 72);
}

// The MPPT window bounds a sub-module optimizer string by the sub-modules' voltage at their maximum power:
// without clipping, the module's own MPP voltage at 1000 W/m2 and 20 degC.
TEST(SubArrayOptimizers, SubModuleStringWindowLimit) {
  TSubArray sa;
  sa.NomFPann = "Module400.PAN";
  sa.PVModule = testing_array::Module400();
  ASSERT_TRUE(sa.IsValidModule());
  sa.PVModule->NDiode = 3;
  sa.PVModule->SetCalculBit(kPVMMaximModule, true);
  sa.NomFOptimizer = "Maxim.OND";
  sa.Optimizer = std::make_unique<TOptimizer>(&sa);
  sa.Optimizer->OptimizType = opMaxim;
  sa.Optimizer->Converter->PNomConv = 0.45;
  sa.Optimizer->Converter->VOutMax = 0;
  sa.Optimizer->SetPVModule(sa.PVModule.get());
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.OptimizerType = opMaxim;
  sa.Inverter = testing_array::Inverter10kW();
  sa.NomFInverter = "Inv.OND";
  const TOptSizingInputs in = OptSizingInputsOf(sa, {});
  ASSERT_TRUE(in.HasOptimizer) << sa.Optimizer->VerifOptimizer({}, ecNone).EMessage;
  const double vmp = sa.PVModule->MppPoint(1000, 20, 1.0, 1e-5).V;
  EXPECT_NEAR(in.MaximVoptLimit, vmp, 0.02 * vmp);
  // A 400 V window: 1.1 x 400 V over about 41 V, 10 sub-module strings, below the 1000 V absolute limit's
  // 1000 V / 49.5 V (the module's open-circuit voltage); a wide window leaves the absolute limit, 20.
  TOptSizingInputs narrow = in;
  narrow.InvVMPPMax = 400;
  narrow.InvVAbsMax = 1000;
  narrow.VocMax = 49.5;
  TOptSizingInputs wide = narrow;
  wide.InvVMPPMax = 5000;
  EXPECT_EQ(NOptSerieMax(wide), 20);
  EXPECT_EQ(NOptSerieMax(narrow), static_cast<int32_t>(440 / vmp));
}

}  // namespace
}  // namespace tarvik
