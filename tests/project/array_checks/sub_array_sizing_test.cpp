#include "project/array_checks/sub_array_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "../array/array_fakes.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pumping/pump.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/project_fakes.h"
#include "project/system/system.h"
#include "util/math/histogram.h"

namespace tarvik {
namespace {

// A 400 W module on a grid inverter: hottest Vmpp 40 V, Voc at the coldest design temperature 47.5 V.
TSizingInputs Base() {
  TSizingInputs s;
  s.HasModule = true;
  s.PNom = 400;
  s.ModuleAreaEff = 2;
  s.Vmp = 41;
  s.VMppTMax = 40;
  s.VocDesignMin = 47.5;
  s.HasConverter = true;
  s.HasInverter = true;
  s.PNomConv = 50;
  s.VMppMin = 250;
  s.VAbsMax = 1000;
  return s;
}

TEST(SubArraySizing, SeriesLimits) {
  struct Case {
    const char* what;
    double vMppMin, vocMin, vAbsMax, vInitDegrad, vmppTMin, vMPPMax, vsMax;
    int bipolar, option, min, max;
  };
  const Case cases[] = {
      // 6 x 40 = 240 V is below the 250 V window, 7 x 40 = 280 V is inside.
      {"window minimum", 250, 47.5, 1000, 0, 0, 0, 0, 1, 255, 7, 21},
      {"bipolar doubles", 250, 47.5, 1000, 0, 0, 0, 0, 2, 255, 14, 42},
      // 1000 / 50 = 20 exactly: 21 would exceed, the voltage limit brings it back to 20.
      {"exact division", 250, 50, 1000, 0, 0, 0, 0, 1, 1, 7, 20},
      {"exact division, no limit asked", 250, 50, 1000, 0, 0, 0, 0, 1, 0, 7, 21},
      // Voc raised by 2 %: 51 V, 19 x 51 = 969 V, 20 x 51 = 1020 V.
      {"initial degradation", 250, 50, 1000, 2, 0, 0, 0, 1, 255, 7, 19},
      // Coldest Vmpp 45 V on an 800 V window: 17 x 45 = 765 V.
      {"window maximum", 250, 50, 1000, 0, 45, 800, 0, 1, 255, 7, 17},
      {"window maximum not asked", 250, 50, 1000, 0, 45, 800, 0, 1, 5, 7, 20},
      // Module rated for 600 V: 12 x 50 = 600 V is allowed.
      {"module system voltage", 250, 50, 1000, 0, 0, 0, 600, 1, 255, 7, 12},
  };
  for (const Case& c : cases) {
    TSizingInputs s = Base();
    s.VMppMin = c.vMppMin;
    s.VocDesignMin = c.vocMin;
    s.VAbsMax = c.vAbsMax;
    s.VInitDegrad = c.vInitDegrad;
    s.VmppTMin = c.vmppTMin;
    s.VMPPMax = c.vMPPMax;
    s.VSMax = c.vsMax;
    s.BiPolarFactor = c.bipolar;
    EXPECT_EQ(NModSerieMin(s), c.min) << c.what;
    EXPECT_EQ(NModSerieMax(s, c.option), c.max) << c.what;
    EXPECT_EQ(NModSerieMax(s, c.option) % c.bipolar, 0) << c.what;
  }
}

TEST(SubArraySizing, WithoutComponentsTheCountsAreOne) {
  TSizingInputs s = Base();
  s.HasConverter = false;
  EXPECT_EQ(NModSerieMin(s), 1);
  EXPECT_EQ(NModSerieMax(s, 255), 1);
  s = Base();
  s.HasModule = false;
  EXPECT_EQ(NModuleSizing(s), 1);
  EXPECT_EQ(NModParallMin(s), 1);
  // A universal controller without the user's window gives no limit.
  s = Base();
  s.HasInverter = false;
  s.UniversalConverter = true;
  EXPECT_EQ(NModSerieMin(s), 1);
}

TEST(SubArraySizing, NominalSeries) {
  TSizingInputs s = Base();
  // Limits 7..21, no nominal voltage: 7 + 0.75 x 14 = 17.5, to the even neighbour 18.
  EXPECT_EQ(NModSerieNom(s), 18);
  // Nominal MPP voltage 600 V at 35 V per module: 17.
  s.VmppNom = 600;
  s.VMppOper = 35;
  EXPECT_EQ(NModSerieNom(s), 17);
  // A maximum below the minimum: both bounds become the maximum (Voc 200 V: 1000 / 200 = 5).
  s = Base();
  s.VocDesignMin = 200;
  EXPECT_EQ(NModSerieMax(s, 255), 5);
  EXPECT_EQ(NModSerieNom(s), 5);
}

TEST(SubArraySizing, PlannedModulesAndSeriesForStrings) {
  TSizingInputs s = Base();
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;  // kW of 400 W modules: 100 modules
  EXPECT_EQ(NModuleSizing(s), 100);
  // Six strings: 16 x 6 = 96 is the most that stays within 100.
  EXPECT_EQ(NSerieOpt_SizingReq(s, 6), 16);
  s.UsesPlannedPower = false;
  s.UsesPlannedArea = true;
  s.AreaSizing = 201;  // m2 of 2 m2 modules: 100 whole modules
  EXPECT_EQ(NModuleSizing(s), 100);
}

TEST(SubArraySizing, BestSeriesParallelPair) {
  TSizingInputs s = Base();
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;  // 100 modules, series limits 7..21, nominal 18
  int32_t nPar = 0;
  // 20 x 5 = 100 matches exactly.
  EXPECT_EQ(NModSerieParall_SizingReq(s, 1, 1, nPar), 20);
  EXPECT_EQ(nPar, 5);
  // Bipolar: only even series counts (limits 14..42 in pairs of modules).
  s.BiPolarFactor = 2;
  EXPECT_EQ(NModSerieParall_SizingReq(s, 1, 1, nPar) % 2, 0);
}

// A string of optimizers is limited by the voltage at one optimizer's input shared over the optimizers in series;
// module strings, with or without sub-module optimizers, by the module's own open-circuit voltage.
TEST(SubArraySizing, SeriesMaximumOfOptimizerStrings) {
  const struct {
    tOptimizerType kind;
    int max;
  } cases[] = {
      {opNone, 21},   // 1000 / 47.5 = 21.05
      {opMaxim, 21},
      {opTigo, 20},   // 100 V over 2 optimizers: 50 V each, 1000 / 50 = 20
      {opHuawei, 20},
  };
  for (const auto& c : cases) {
    TSizingInputs s = Base();
    s.OptimizerType = c.kind;
    s.NOptSerie = 2;
    s.VOptInputMax = 100;
    EXPECT_EQ(NModSerieMax(s, 255), c.max) << c.kind;
  }
  // The series/parallel search is for module strings: a string of optimizers keeps the nominal count.
  TSizingInputs s = Base();
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;  // 100 modules; alone, 20 x 5 would match
  s.OptimizerType = opTigo;
  s.NOptSerie = 1;
  s.VOptInputMax = 47.5;
  int32_t nPar = 0;
  EXPECT_EQ(NModSerieParall_SizingReq(s, 1, 1, nPar), 18);
  EXPECT_EQ(nPar, 6);  // 100 / 18 = 5.6
}

TEST(SubArraySizing, StringsAndInverters) {
  TSizingInputs s = Base();
  s.NModSerie = 20;        // 8 kW per string
  s.PNomInvAC = 100;       // 12.5 strings, to the even neighbour 12
  s.NMPPTInputs = 2;
  EXPECT_EQ(NModParallMin(s), 12);
  s.PNomInvAC = 8;         // one string, but one per MPPT input at least
  s.NMPPTInputs = 4;
  EXPECT_EQ(NModParallMin(s), 4);
  // 125 kW DC at a ratio 1.25: 100 kW AC on 60 kW inverters needs 2.
  s.UsesPlannedPower = true;
  s.PNomSizing = 125;
  s.PNomConv = 60;
  EXPECT_EQ(NInverterForRatio(s, 1.25), 2);
  // The sizing default 1.3 when no ratio is given: 96 kW AC, still 2.
  EXPECT_EQ(NInverterForRatio(s, 0), 2);
}

}  // namespace
}  // namespace tarvik

// ---- Proposals on a sub-array object ----

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

// A battery component that is also the system's battery model.
class TPackBattery : public TBattery, public testing::IdealBattery {};

// A grid sub-array of the demo module (400 W, about 2 m2) on one 20 kW inverter, 10 modules in series.
struct TDemoSubArray {
  TDemoSubArray() {
    std::unique_ptr<TObjPV> m;
    Loaded = ReadObjetPV(pvModule, std::string(TARVIK_SOURCE_DATA_DIR) +
                                       "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", m).ErrCode == ecNone;
    Variant.System = std::make_unique<TSysteme>();
    Variant.System->SystemType = stGrid;
    Sub = Array.SubArrayEff();
    Sub->NomFPann = "Demo.PAN";
    Sub->PVModule.reset(dynamic_cast<TPVModule*>(m.release()));
    Sub->NomFInverter = "Inv20.OND";
    Sub->Inverter = std::make_unique<TGridInverter>();
    Sub->Inverter->Converter->PNomConv = 20;
    Sub->NModSerie = 10;
    Sub->NInverter = 1;
    Sub->NStringCh = 4;
  }
  FakeArrayVariant Variant;
  TMainArray Array{&Variant};
  TSubArray* Sub = nullptr;
  bool Loaded = false;
};

// The whole year at one irradiance class; defined with the power-ratio tests below.
void OneClassYear(TMainArray& aArray, double aHours);

TEST(SubArraySizing, StringsForAnOverloadLoss) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  ASSERT_DOUBLE_EQ(d.Sub->PVModule->PNom, 400);
  // One string is 4 kWp: 20 kW of inverter takes 5 strings at least. Without the orientation's irradiance
  // histogram no loss can be evaluated: the least count stays, and the upper limit of the dialogs with it.
  EXPECT_EQ(NParallNom_Loss(*d.Sub, 3.0), 5);
  EXPECT_EQ(NModParallMax(*d.Sub), 5);
  // A year at 800 W/m2: at s strings the array gives s x 10 x P800 and the 20 kW inverter clips the rest, so
  // the loss stays below 3 % up to s = trunc(20 kW / (0.97 x 10 x P800)) with the inverter's efficiency about
  // 97 % (the exact one varies with the load); the search ends at the largest count under 3 %.
  OneClassYear(d.Array, 1000);
  const double p800 = d.Sub->PVModule->MppPoint(800, 25, 1.0, 1e-5).P / 1000;
  const int32_t s = NParallNom_Loss(*d.Sub, 3.0);
  EXPECT_GT(s, 5);
  EXPECT_LT(s, 15);
  EXPECT_LT(d.Sub->ELossOverLoad(10 * s, d.Sub->PNomInvAC(), uiPCent), 3.0);
  EXPECT_GE(d.Sub->ELossOverLoad(10 * (s + 1), d.Sub->PNomInvAC(), uiPCent), 3.0);
  EXPECT_NEAR(s, 20 / (10 * p800), 1.5);
  EXPECT_EQ(d.Sub->NStringCh, 4);  // restored
  EXPECT_EQ(NModParallMax(*d.Sub), s);
  // A planned 30 kWp (75 modules) brings a larger count (a 30 % loss allowed: about 9) to the nearest whole
  // number of strings, 7 or 8: ties keep 8.
  ASSERT_GE(NParallNom_Loss(*d.Sub, 30.0), 8);
  d.Sub->SetCalculBit(sa_bits::kPlannedPower, true);
  d.Sub->PNomSizing = 30;
  EXPECT_EQ(NParallNom_Loss(*d.Sub, 30.0), 8);
  // Stand-alone systems take the least count without any loss evaluation.
  d.Variant.System->SystemType = stBattery;
  EXPECT_EQ(NParallNom_Loss(*d.Sub, 3.0), NModParallMin(SizingInputsOf(*d.Sub)));
}

TEST(SubArraySizing, InvertersToPropose) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  // Without MPPT power the overload search has nothing to count: one.
  d.Sub->PNomAC_InMPPT = 0;
  EXPECT_EQ(NInverterNom(*d.Sub, 2, 0, 1.0, 0), 1);
  // 40 modules of 400 W are 16 kWp: at a ratio of 1.25 and 5 kW per input, 12.8 kW needs trunc(2.56) + 1 = 3.
  d.Sub->PNomAC_InMPPT = 5;
  EXPECT_EQ(NInverterNom(*d.Sub, 1, 0, 1.0, 0), 3);
  // Without an irradiance histogram every count is free of overload: the least count, one.
  EXPECT_EQ(NInverterNom(*d.Sub, 3, 40, 1.0, 0), 1);
}

// ---- Power ratio for an overload loss ----

// A generic inverter of 97 / 95 % efficiency (its size does not matter: the search resizes it).
std::unique_ptr<TGridInverter> GenericInverter() {
  auto inv = std::make_unique<TGridInverter>();
  TConverter& c = *inv->Converter;
  c.PNomConv = 20;
  c.PMaxOUT = 20;
  c.EfficMax = 97;
  c.EfficEuro = 95;
  c.PThresh = 200;
  c.SetAutoProfile(0, false);
  return inv;
}

// The whole year at one irradiance class: aHours hours at 800 W/m2 (class 40 of 20 W/m2 from 10 W/m2) and
// 25 degC, with the module at ambient temperature (a very large heat-loss factor), so that the overload loss
// at an inverter limit L is 1 - L / P800 of the energy.
void OneClassYear(TMainArray& aArray, double aHours) {
  aArray.GlobPHisto[1] = std::make_unique<THistogramme>(10, 20, 60, kHistoAuxWeights);
  aArray.GlobPHisto[1]->Accum[39] = aHours;
  aArray.GlobPHisto[1]->AccumA[39] = 25;
  aArray.KTh = 1e9;
  aArray.KThVent = 0;
}

TEST(SubArraySizing, PowerRatioForAnOverloadLoss) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  const auto generic = GenericInverter();
  // Without the orientation's histogram: the hidden array oversizing, and nothing touched.
  TGridInverter* own = d.Sub->Inverter.get();
  EXPECT_DOUBLE_EQ(SetPNomRatio_Histo(*d.Sub, 1.0, generic.get()), 1.25);

  OneClassYear(d.Array, 1000);
  d.Sub->SetCalculBit(sa_bits::kOptimizer, true);
  d.Sub->OptimizerType = opTigo;
  d.Sub->NInverter = 3;
  // Hand figure: 100 modules give P100 = 40 kW at STC and P800 (the module's one-diode point at 800 W/m2 and
  // 25 degC) on the one class. The generic inverter at efficiency e limits its input to Pnom / e; the loss
  // reaches L % when Pnom = e x P800 x (1 - L / 100), so the ratio is P100 / (e x P800 x (1 - L / 100)).
  const double p800 = 100 * d.Sub->PVModule->MppPoint(800, 25, 1.0, 1e-5).P / 1000;
  const double p100 = 40;
  ASSERT_GT(p800, 0.75 * p100);
  ASSERT_LT(p800, 0.81 * p100);
  // The generic's efficiency at its maximum power, at the size of the answer (the automatic profile scales).
  auto probe = GenericInverter();
  for (const double lossPC : {1.0, 3.0}) {
    TConverter& pc = *probe->Converter;
    pc.PNomConv = 0.97 * p800 * (1 - lossPC / 100);
    pc.PMaxOUT = pc.PNomConv;
    pc.PThresh = 10 * pc.PNomConv;
    pc.SetAutoProfile(0, false);
    const double e = pc.EffAtPMax();
    ASSERT_GT(e, 0.94);
    ASSERT_LT(e, 0.99);
    const double expected = p100 / (e * p800 * (1 - lossPC / 100));
    const double r = SetPNomRatio_Histo(*d.Sub, lossPC, generic.get());
    // The search ends one to two of its last steps (half a percent of the power each) above the limit: the
    // ratio found is at most 1.5 % below the exact one, never above.
    EXPECT_LE(r, expected * 1.0005) << lossPC;
    EXPECT_GE(r, expected * 0.985) << lossPC;
  }
  // The sub-array's own inverter, optimizer use and inverter count are back.
  EXPECT_EQ(d.Sub->Inverter.get(), own);
  EXPECT_TRUE(d.Sub->UsesOptimizer());
  EXPECT_EQ(d.Sub->OptimizerType, opTigo);
  EXPECT_EQ(d.Sub->NInverter, 3);
  d.Sub->SetCalculBit(sa_bits::kOptimizer, false);
  d.Sub->OptimizerType = opNone;
  d.Sub->NInverter = 1;

  // Option 1 of the inverter proposal takes that ratio when it lies in 1.2 .. 1.4: at 1 % of loss about 1.31,
  // so a planned 26 kWp on 5 kW inputs needs trunc(26 / 1.31 / 5) + 1 = 4 inputs (the array oversizing 1.25
  // would give 5).
  d.Sub->SetCalculBit(sa_bits::kPlannedPower, true);
  d.Sub->PNomSizing = 26;
  d.Sub->PNomAC_InMPPT = 5;
  const double r1 = SetPNomRatio_Histo(*d.Sub, 1.0, generic.get());
  ASSERT_GT(r1, 1.3);
  ASSERT_LT(r1, 1.4);
  EXPECT_EQ(NInverterNom(*d.Sub, 1, 0, 1.0, 0, generic.get()), 4);
  // A loss of 10 % allows a ratio above 1.4: the sizing default 1.3 is taken instead; 33 kWp: 33 / 1.3 / 5 =
  // 5.08, so 6.
  d.Sub->PNomSizing = 33;
  EXPECT_GT(SetPNomRatio_Histo(*d.Sub, 10.0, generic.get()), 1.4);
  EXPECT_EQ(NInverterNom(*d.Sub, 1, 0, 10.0, 0, generic.get()), 6);
}

// A nameplate power no module has (typed past the dialog, or set by a tool) ends every search over it: the
// power-ratio search once drove its inverter to an infinite power and halved its step for ever, and the count
// from an infinite array power wrapped. Each answer is a count or a ratio, never a hang.
TEST(SubArraySizing, SearchesEndForPowersNoModuleHas) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  const auto generic = GenericInverter();
  OneClassYear(d.Array, 1000);
  d.Sub->PNomAC_InMPPT = 5;
  for (const double pNom : {1e308, std::numeric_limits<double>::infinity()}) {
    d.Sub->PVModule->PNom = pNom;
    const double r = SetPNomRatio_Histo(*d.Sub, 1.0, generic.get());
    EXPECT_TRUE(std::isfinite(r)) << pNom;
    for (const int option : {1, 2, 3}) EXPECT_GE(NInverterNom(*d.Sub, option, 40, 1.0, 0, generic.get()), 1) << pNom;
  }
  // The count of inputs for a given number of modules is the least whose overload loss stays below the limit:
  // the one before it reaches the limit. So for the demo's 40 modules and for a hundred million (counting down
  // from the array's power, one evaluation an input, took millions of evaluations there).
  d.Sub->PVModule->PNom = 400;
  for (const int32_t nMod : {40, 100000000}) {
    const int32_t n = NInverterNom(*d.Sub, 3, nMod, 1.0, 0, generic.get());
    ASSERT_GE(n, 1) << nMod;
    EXPECT_LT(d.Sub->ELossOverLoad(nMod, n * 5.0, uiPCent), 1.0) << nMod;
    if (n > 1) {
      EXPECT_GE(d.Sub->ELossOverLoad(nMod, (n - 1) * 5.0, uiPCent), 1.0) << nMod;
    }
  }
}

// A universal controller's window is the user's: without user limits the series count is not bounded by it,
// unless the system's pump brings its own MPPT or DC-DC unit.
TEST(SubArraySizing, UniversalControllerOfAPumpingArray) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  d.Variant.System->SystemType = stPumping;
  d.Sub->Inverter.reset();
  d.Sub->NomFInverter.clear();
  auto ctrl = std::make_unique<TSAController>();
  ctrl->SetBit(kRegBitUniversal, true);
  ctrl->Converter = std::make_unique<TConverter>(ctrl.get());
  ctrl->Converter->VMppMin = 250;
  d.Sub->Controller = std::move(ctrl);
  d.Sub->VmppMin_User = 0;
  auto pump = std::make_unique<TPump>();
  d.Variant.System->Pump = std::move(pump);
  auto& p = static_cast<TPump&>(*d.Variant.System->Pump);
  const struct {
    tConvertType unit;
    bool universal;
  } cases[] = {{cvNone, true}, {cvDirect, true}, {cvMPPT, false}, {cvDCDC, false}};
  for (const auto& c : cases) {
    p.IntegrPCU = c.unit;
    EXPECT_TRUE(d.Sub->IsUniversalController());
    EXPECT_EQ(d.Sub->IsUniversalConverter(), c.universal) << static_cast<int>(c.unit);
    const TSizingInputs in = SizingInputsOf(*d.Sub);
    // 250 V over the module's hottest MPP voltage when the window counts, else one module.
    const int32_t expected = c.universal ? 1 : static_cast<int32_t>(std::ceil(250 / in.VMppTMax - 1e-12));
    EXPECT_EQ(NModSerieMin(in), expected) << static_cast<int>(c.unit);
  }
  EXPECT_GT(static_cast<int32_t>(std::ceil(250 / SizingInputsOf(*d.Sub).VMppTMax)), 1);
}

// The snapshot reads the module's summary voltages current: the hottest MPP voltage when it was never computed,
// the coldest one at the module's reference conditions.
TEST(SubArraySizing, SnapshotRefreshesTheModulesVoltages) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  d.Sub->Inverter->Converter->VMppMin = 250;
  d.Sub->Inverter->Converter->VMPPMax = 800;
  d.Sub->Inverter->Converter->VAbsMax = 1000;
  TPVModule& m = *d.Sub->PVModule;
  (void)SizingInputsOf(*d.Sub);
  m.VmppTMin = 0;
  EXPECT_GT(SizingInputsOf(*d.Sub).VmppTMin, m.Vmp);  // colder than 25 C
  m.VMppTMax = 0;
  const TSizingInputs in = SizingInputsOf(*d.Sub);
  EXPECT_GT(in.VMppTMax, m.Vmp / 2);
  EXPECT_LT(in.VMppTMax, m.Vmp);  // hotter than 25 C
  EXPECT_GT(NModSerieMin(in), 1);
}

// A string of Tigo optimizers (one module each) is valid by its optimizers in series, whatever its module count.
TEST(SubArraySizing, ValidSeriesOfAnOptimizerString) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  TConverter& inv = *d.Sub->Inverter->Converter;
  inv.VMppMin = 250;
  inv.VMPPMax = 800;
  inv.VAbsMax = 1000;
  d.Sub->SetCalculBit(sa_bits::kOptimizer, true);
  d.Sub->OptimizerType = opTigo;
  d.Sub->OptIN_NModSerie = 1;
  d.Sub->NomFOptimizer = "Tigo.OND";
  d.Sub->Optimizer = std::make_unique<TOptimizer>(d.Sub);
  d.Sub->Optimizer->OptimizType = opTigo;
  TConverter& oc = *d.Sub->Optimizer->Converter;
  oc.PNomConv = 0.7;
  oc.VAbsMax = 80;
  oc.VMPPMax = 80;
  oc.VMppMin = 8;
  oc.IMaxDC = 15;
  d.Sub->SetComponentsParentObj();
  const TOptSizingInputs o = OptSizingInputsOf(*d.Sub, OptRuleValuesOf(*d.Sub));
  ASSERT_TRUE(o.HasOptimizer);
  const int32_t lo = NOptSerieMin(o), hi = NOptSerieMax(o);
  ASSERT_GT(lo, 1);
  ASSERT_GE(hi, lo);
  d.Sub->NModSerie = 1;  // no module string would be valid
  for (const int32_t n : {lo - 1, lo, hi, hi + 1}) {
    d.Sub->NOptSerie = n;
    EXPECT_EQ(IsValidNModSerie(*d.Sub, 255), n >= lo && n <= hi) << n;
  }
}

// Stand-alone arrays charging the battery through a controller without converter: the string follows the
// battery voltage, 1.3 x the pack's over the module's operating MPP voltage.
TEST(SubArraySizing, SeriesOfADirectChargingArray) {
  const struct {
    tSystemType system;
    bool battery, mppt;
    bool batteryRule;
  } cases[] = {
      {stBattery, true, false, true},
      {stPumping, true, false, true},
      {stBattery, true, true, false},
      {stBattery, false, false, false},
  };
  for (const auto& c : cases) {
    TDemoSubArray d;
    ASSERT_TRUE(d.Loaded);
    d.Variant.System->SystemType = c.system;
    d.Sub->Inverter.reset();
    d.Sub->NomFInverter.clear();
    auto ctrl = std::make_unique<TSAController>();
    ctrl->SetBit(kRegBitMPPT, c.mppt);
    d.Sub->Controller = std::move(ctrl);
    if (c.battery) {
      auto b = std::make_unique<TPackBattery>();
      b->vNom = 48;
      d.Variant.System->Batterie = std::move(b);
      d.Variant.System->NomFBattery = "B.BTR";
      d.Variant.System->SetBit(kSysBitBattery, true);
      d.Variant.System->NBattSerie = 2;  // 96 V
    }
    TSizingInputs in = SizingInputsOf(*d.Sub);
    ASSERT_GT(in.VMppOper, 20);
    const int32_t n = NModSerieNom(in);
    if (c.batteryRule) {
      EXPECT_DOUBLE_EQ(in.VBatteryNom, 96) << c.system;
      EXPECT_EQ(n, static_cast<int32_t>(std::nearbyint(1.3 * 96 / in.VMppOper))) << c.system;
    } else {
      in.VBatteryNom = 0;
      EXPECT_EQ(n, NModSerieNom(in)) << c.system << " " << c.mppt;
    }
  }
}

TEST(SubArraySizing, PlannedQuantitiesAndStrings) {
  TDemoSubArray d;
  ASSERT_TRUE(d.Loaded);
  const double area = d.Sub->PVModule->ModuleAreaEff();
  ASSERT_GT(area, 0.01);
  // 10 kWp of 400 W modules are 25 modules.
  d.Sub->SetCalculBit(sa_bits::kPlannedPower, true);
  d.Sub->SetCalculBit(sa_bits::kPlannedArea, true);
  d.Sub->PNomSizing = 10;
  d.Sub->SetPresizing();
  EXPECT_FALSE(d.Sub->UsesPlannedArea());
  EXPECT_NEAR(d.Sub->AreaSizing, 25 * area, 1e-9);
  // An area of 20.4 modules is 20 whole modules: 8 kWp.
  d.Sub->SetCalculBit(sa_bits::kPlannedPower, false);
  d.Sub->SetCalculBit(sa_bits::kPlannedArea, true);
  d.Sub->AreaSizing = 20.4 * area;
  d.Sub->SetPresizing();
  EXPECT_NEAR(d.Sub->PNomSizing, 8.0, 1e-9);

  // A sub-array split over two orientations keeps its first orientation's share: 4 of 10, set to 15, gives 6.
  d.Sub->NStringCh = 10;
  d.Sub->NStrOrient1 = 4;
  d.Sub->SetMixedOrientation(true);
  EXPECT_TRUE(d.Sub->SetNModParall(15).IsEmpty());
  EXPECT_EQ(d.Sub->NStringCh, 15);
  EXPECT_EQ(d.Sub->NStrOrient1, 6);
}

}  // namespace
}  // namespace tarvik
