#include "project/array_checks/optimizer_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "util/core/error_messages.h"
#include "util/tags/enum_codes.h"

namespace tarvik {
namespace {

// Tigo optimizers (700 W, 80 V input, 15 A) each on one 300 W module (Voc 45 V at the design minimum, 40 V at
// the lowest operating temperature, Isc 9 A), 20 in series on an inverter of 1000 V: 20 x 45 = 900 V.
TOptCheckInputs Sound() {
  TOptCheckInputs x;
  x.UsesOptimizer = x.HasOptimizer = x.ModuleValid = x.HasInverter = true;
  x.OptimizerType = opTigo;
  x.VocDesignMin = 45;
  x.VocMax = 40;
  x.VSMax = 1000;
  x.PNom = 300;
  x.ISC = 9;
  x.OptVAbsMax = 80;
  x.OptIMaxDC = 15;
  x.OptPNomConv = 0.7;
  x.InvVAbsMax = 1000;
  x.InvVmppNom = 600;
  x.NOptSerie = 20;
  x.VAbsMaxArray = 900;
  return x;
}

TErrorCode Code(const TOptCheckInputs& x, tErrOptions aOptions = {}) {
  return VerifSubArrayOptimizer(x, aOptions, ecNone).ErrCode;
}

TEST(OptimizerChecks, FatalAndWarningParts) {
  struct Case {
    const char* what;
    std::function<void(TOptCheckInputs&)> change;
    TErrorCode code;
  };
  const Case cases[] = {
      {"sound", [](TOptCheckInputs&) {}, ecNone},
      {"nothing checked without optimizer", [](TOptCheckInputs& x) {
         x.HasOptimizer = false;
         x.NOptSerie = 40;
       },
       ecNone},
      // Tigo without a clipped output: 24 x 1 x 45 V = 1080 V at the inverter.
      {"string voltage above the inverter", [](TOptCheckInputs& x) { x.NOptSerie = 24; },
       efSAO_VMaxOpt_GT_VMaxInv},
      // A clipped output of 48 V on 22 optimizers: 1056 V.
      {"clipped string above the inverter",
       [](TOptCheckInputs& x) {
         x.OptVOutMax = 48;
         x.NOptSerie = 22;
       },
       efSAO_VMaxOpt_GT_VMaxInv},
      {"array voltage above the modules' system voltage", [](TOptCheckInputs& x) { x.VSMax = 850; },
       efSAO_VMaxOpt_GT_VMaxMod},
      {"Huawei: more optimizers than the rules allow",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opHuawei;
         x.NOptSerieMax = 18;
       },
       efSAO_NOpt_GT_NOptMax},
      {"Huawei: fewer optimizers than the rules require",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opHuawei;
         x.NOptSerieMin = 22;
       },
       efSAO_NOpt_LT_NOptMin},
      {"Huawei without rule limits",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opHuawei;
         x.NOptSerie = 400;
       },
       ecNone},
      {"string optimizers, more than three in series",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opAmptStr;
         x.NOptSerie = 4;
       },
       efSAO_NOpt_AMPTStr},
      // 6 kWp on one string against 5.5 kW per string.
      {"Huawei string power above the rule",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opHuawei;
         x.PNomPV = 6;
         x.HasHWList = true;
         x.HWMaxPowerPerString = 5500;
       },
       efSAOPNomPerString_GT_Limit},
      {"Huawei list without string power limit",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opHuawei;
         x.PNomPV = 60;
         x.HasHWList = true;
       },
       ecNone},
      {"SolarEdge: too few optimizers",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opSolarEdge;
         x.NOptSerieMin = 22;
       },
       efSAO_SE_NMod_LT_NModMin},
      {"SolarEdge: too many optimizers",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opSolarEdge;
         x.NOptSerieMax = 18;
       },
       efSAO_SE_NMod_GT_NModMax},
      {"optimizer's own fatal finding",
       [](TOptCheckInputs& x) {
         x.OptimizerCheck = [](TErrorCode) {
           tErrorRec r;
           r.SetError(efGEN_Error);
           return r;
         };
       },
       efGEN_Error},
      {"optimizer's own warning comes with the warning part",
       [](TOptCheckInputs& x) {
         x.OptimizerCheck = [](TErrorCode) {
           tErrorRec r;
           r.SetError(ewSAO_Vmpp_GT_VMppMaxInOpt);
           return r;
         };
       },
       ewSAO_Vmpp_GT_VMppMaxInOpt},
      {"SolarEdge modules above the connectors",
       [](TOptCheckInputs& x) {
         x.OptimizerType = opSolarEdge;
         x.SolarEdgeArch = true;
         x.OptIN_NModParall = 2;
         x.OptNInputs = 1;
         x.OptIMaxDC = 14;
       },
       ewSAO_NMod_GT_NOptInputs},
  };
  for (const Case& c : cases) {
    TOptCheckInputs x = Sound();
    c.change(x);
    EXPECT_EQ(Code(x), c.code) << c.what;
  }
}

TEST(OptimizerChecks, PartsFollowTheOptions) {
  TOptCheckInputs x = Sound();
  x.OptimizerType = opSolarEdge;
  x.NOptSerieMin = 22;
  // The fatal part finds it; the warning part alone gives the advice of more optimizers.
  EXPECT_EQ(Code(x, eoFatal), efSAO_SE_NMod_LT_NModMin);
  EXPECT_EQ(Code(x, eoWarning), ewSAO_SE_NMod_LT_NModMin2);
  // The information part alone runs with both others.
  EXPECT_EQ(Code(x, eoInfo), efSAO_SE_NMod_LT_NModMin);
}

// The information part: what the optimizer would accept more.
TEST(OptimizerChecks, AcceptedModulesInSeriesAndInParallel) {
  // 0.7 kW optimizer with one 300 W module per input: 2 modules (600 W, 90 V at 45 V each against a 100 V input)
  // are accepted, 3 would exceed the power.
  TOptCheckInputs x = Sound();
  x.OptVAbsMax = 100;
  const tErrOptions all{eoInfo, eoFatal, eoWarning};
  tErrorRec r = VerifSubArrayOptimizer(x, eoInfo, ecNone);
  EXPECT_EQ(r.ErrCode, eiSAO_IncrNbModInSeries);
  EXPECT_EQ(r.EMessage, GetErrorMessage(eiSAO_IncrNbModInSeries, all, "2"));
  // At 80 V only one module fits the input: nothing more in series. In parallel (20 A input), 2 x 300 W = 600 W
  // is below 0.7 kW x 1.1 and 2 x 9 A below 20 A; 3 modules would exceed both.
  x.OptVAbsMax = 80;
  x.OptIMaxDC = 20;
  r = VerifSubArrayOptimizer(x, eoInfo, ecNone);
  EXPECT_EQ(r.ErrCode, eiSAO_IncrNbModInParall);
  EXPECT_EQ(r.EMessage, GetErrorMessage(eiSAO_IncrNbModInParall, all, "2"));
  // Two in parallel already: nothing to add.
  x.OptIN_NModParall = 2;
  EXPECT_TRUE(VerifSubArrayOptimizer(x, eoInfo, ecNone).IsEmpty());
}

}  // namespace
}  // namespace tarvik
