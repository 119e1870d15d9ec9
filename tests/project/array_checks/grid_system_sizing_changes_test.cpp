#include "project/array_checks/grid_system_sizing_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "../array/array_fakes.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

struct TOptimizedSub {
  TOptimizedSub() {
    Variant.System = std::make_unique<TSysteme>();
    Variant.System->SystemType = stGrid;
    Sub = Array.SubArrayEff();
    Sub->NomFPann = "Plain400.PAN";
    Sub->PVModule = testing::MakeModule("Plain400", 400);
    Sub->PVModule->Vmp = 40;
    Sub->SetCalculBit(sa_bits::kOptimizer, true);
    Sub->Optimizer = std::make_unique<TOptimizer>();
    Sub->Optimizer->OptimizType = opTigo;
    Sub->OptimizerType = opTigo;
  }
  FakeArrayVariant Variant;
  TMainArray Array{&Variant};
  TSubArray* Sub = nullptr;
};

TEST(GridSystemSizingChanges, AModuleChangeResetsTheOptimizerInputsOnlyWhenPowerOrVmpMovedMuch) {
  // Former power and Vmp against the new module's 400 W and 40 V.
  const struct {
    double pNomOld, vmpOld;
    bool reset;
  } cases[] = {{400, 40, false}, {370, 37, false},  // within 10 %
               {350, 40, true},  {400, 45, true},   // power, Vmp moved by more
               {0, 0, false}};                      // no module before
  for (const auto& c : cases) {
    TOptimizedSub g;
    g.Sub->OptIN_NModSerie = 99;
    ApplyModuleChange(*g.Sub, c.pNomOld, c.vmpOld);
    EXPECT_EQ(g.Sub->OptIN_NModSerie != 99, c.reset) << c.pNomOld << " W, " << c.vmpOld << " V";
  }
}

TEST(GridSystemSizingChanges, AModuleChangeTakesTheModulesOwnLossFiguresAndKeepsOnlyTheLowBits) {
  TOptimizedSub g;
  TSubArray& s = *g.Sub;
  s.Calcul2 = 0xFFFFFFFFu;
  s.PVModule->LidLossF = 0;
  s.PVModule->LightSoak = 0;
  ApplyModuleChange(s, 400, 40);
  // Bits 0, 2, 5, 6 and 7 kept ($E5); a module without LID or light soaking sets neither.
  EXPECT_EQ(s.Calcul2, 0xE5u);
  s.Calcul2 = 0;
  s.PVModule->LidLossF = 1.5;
  s.PVModule->LightSoak = 0.5;
  s.PVModule->SetCalculBit(kPVMIAMExt, true);
  ApplyModuleChange(s, 400, 40);
  EXPECT_TRUE(s.Calcul2Bit(sa_bits::kLIDFromModule));
  EXPECT_TRUE(s.Calcul2Bit(sa_bits::kLightSoakFromModule));
  EXPECT_TRUE(s.Calcul2Bit(sa_bits::kIAMModule));
  EXPECT_EQ(s.Calcul2 >> 8, 0u);
}

TEST(GridSystemSizingChanges, VendorOptimizersSeriesCount) {
  const struct {
    tOptimizerType kind;
    int32_t before, after;
  } cases[] = {{opHuawei, 1, 1}, {opSungrow, 1, 1}, {opHuawei, 2, 2},
               {opSungrow, 20, 20}, {opTigo, 1, 1},   {opAmptStr, 12, 1}};
  for (const auto& c : cases) {
    TOptimizedSub g;
    g.Sub->OptimizerType = c.kind;
    g.Sub->NOptSerie = c.before;
    ApplyOptimizerSeries(*g.Sub);
    EXPECT_EQ(g.Sub->NOptSerie, c.after) << static_cast<int>(c.kind) << " from " << c.before;
  }
  // The vendor's inverter proposed: one optimizer in series becomes a string of 15, another count stays.
  for (const auto& [before, after] : {std::pair{1, 15}, std::pair{2, 2}, std::pair{20, 20}}) {
    TOptimizedSub g;
    g.Sub->OptimizerType = opHuawei;
    g.Sub->NOptSerie = before;
    SeriesForProposedVendorInverter(*g.Sub);
    EXPECT_EQ(g.Sub->NOptSerie, after) << "from " << before;
  }
}

TEST(GridSystemSizingChanges, InverterFlagsFollowTheInverter) {
  TOptimizedSub g;
  TSubArray& s = *g.Sub;
  s.Inverter = std::make_unique<TGridInverter>();
  s.Inverter->SetBit(kInvBitBipolar, true);
  UpdateInverterFlags(s, 0);
  EXPECT_TRUE(s.IsBiPolar());
  EXPECT_EQ(s.BiPolarFactor, 2);
  EXPECT_EQ(s.BiPolarStr, "+/-");
  s.Inverter->SetBit(kInvBitBipolar, false);
  UpdateInverterFlags(s, 0);
  EXPECT_FALSE(s.IsBiPolar());
  EXPECT_EQ(s.BiPolarFactor, 1);
  EXPECT_TRUE(s.BiPolarStr.empty());
  // Power sharing goes with the former inverter.
  s.SetPNomSharing(true);
  s.SetPNomSharingConfigId(4);
  UpdateInverterFlags(s, 2);
  EXPECT_EQ(s.PNomSharingConfigId(), -1);
  EXPECT_FALSE(s.UsesPNomSharing());
  DropOptimizer(s);
  EXPECT_FALSE(s.UsesOptimizer());
  EXPECT_EQ(s.Optimizer, nullptr);
  EXPECT_EQ(s.OptimizerType, opNone);
}

TEST(GridSystemSizingChanges, HuaweiStringsAndInputsFollowEachOther) {
  TOptimizedSub g;
  TSubArray& s = *g.Sub;
  s.OptimizerType = opHuawei;
  s.Optimizer->OptimizType = opHuawei;
  s.Optimizer->Commercial->Model = "SUN2000-450W-P";
  RegisterArrayParts();
  g.Array.HWInverterList = CreateArrayPart(apHWInverterList, &g.Array);
  ASSERT_TRUE(s.IsHuaweiS());
  // "S" optimizers: one or two strings per MPPT input.
  s.NStringCh = 25;
  s.NInvMPPT = 10;
  EXPECT_TRUE(HuaweiStringsAfterInputsEdit(s));
  EXPECT_EQ(s.NStringCh, 20);
  EXPECT_FALSE(HuaweiStringsAfterInputsEdit(s));
  s.NStringCh = 7;
  HuaweiInputsAfterStringsEdit(s);
  EXPECT_EQ(s.NInvMPPT, 7);  // within 4 .. 7
  s.NInvMPPT = 2;
  HuaweiInputsAfterStringsEdit(s);
  EXPECT_EQ(s.NInvMPPT, 4);
  // Other Huawei optimizers: one string per input.
  s.Optimizer->Commercial->Model = "MERC-600W-P";
  ASSERT_FALSE(s.IsHuaweiS());
  s.NInvMPPT = 9;
  EXPECT_TRUE(HuaweiStringsAfterInputsEdit(s));
  EXPECT_EQ(s.NStringCh, 9);
  s.NStringCh = 5;
  HuaweiInputsAfterStringsEdit(s);
  EXPECT_EQ(s.NInvMPPT, 5);
}

// Three dual-input optimizers in a string: each keeps its inputs A and B as B x 50 + A; editing the second leaves
// the others alone, and the string's module count is the sum of the six inputs.
TEST(GridSystemSizingChanges, DualInputOptimizersKeepEachOptimizersTwoInputsInOneCount) {
  TOptimizedSub g;
  TSubArray& s = *g.Sub;
  s.OptimizerType = opAmptStr;
  s.NOptSerie = 3;
  s.OptIN_NModSerie = 3 * 50 + 4;   // optimizer 1: A 4, B 3
  s.OptIN_NModSerie2 = 0;           // optimizer 2: never set
  s.OptIN_NModSerie3 = 8 * 50 + 8;  // optimizer 3: A 8, B 8
  s.NoOptAMPTStr = 2;
  // An optimizer never set shows the most its inputs take, and the string counts what is shown.
  ShowDualInputSeries(s, 12);
  EXPECT_EQ(s.OptIN_NModSerieA, 12);
  EXPECT_EQ(s.OptIN_NModSerieB, 12);
  EXPECT_EQ(s.OptIN_NModSerie2, 12 * 50 + 12);
  s.OptIN_NModSerieA = 7;
  s.OptIN_NModSerieB = 9;
  StoreDualInputSeries(s);
  EXPECT_EQ(s.OptIN_NModSerie2, 457);
  EXPECT_EQ(s.OptIN_NModSerie, 154);
  EXPECT_EQ(s.OptIN_NModSerie3, 408);
  EXPECT_EQ(s.OptIN_NModSerieEff(0, 0), 4 + 3 + 7 + 9 + 8 + 8);
  // Shown again: the first optimizer's own inputs.
  s.NoOptAMPTStr = 1;
  ShowDualInputSeries(s, 12);
  EXPECT_EQ(s.OptIN_NModSerieA, 4);
  EXPECT_EQ(s.OptIN_NModSerieB, 3);
  // Fewer optimizers than the one asked: the last there is; fifty modules would spill into input B.
  s.NOptSerie = 2;
  s.NoOptAMPTStr = 3;
  ShowDualInputSeries(s, 12);
  EXPECT_EQ(s.NoOptAMPTStr, 2);
  EXPECT_EQ(s.OptIN_NModSerieA, 7);
  s.OptIN_NModSerieA = 50;
  StoreDualInputSeries(s);
  EXPECT_EQ(s.OptIN_NModSerieEff(2, 1 << 4), 49);
  EXPECT_EQ(s.OptIN_NModSerieEff(2, 1 << 5), 9);
  // One module on an input is kept as typed.
  s.OptIN_NModSerieA = 1;
  StoreDualInputSeries(s);
  ShowDualInputSeries(s, 12);
  EXPECT_EQ(s.OptIN_NModSerieA, 1);
}

}  // namespace
}  // namespace tarvik
