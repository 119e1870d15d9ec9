// Optimizer strings and stand-alone DC converters on hand figures: flat efficiencies, so that outputs and the
// booked losses follow from the limits; the converter's energy balance in every mode.
#include "project/array_operation/dc_operation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "components/converters/optimizer.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_operation/array_iv.h"
#include "../../common/temp_folder.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

using testing_array::Inverter10kW;
using testing_array::Model;
using testing_array::Module400;

// Output = aEff x input, linear up to 10 kW.
void Flat(TConverter& c, double aEff) {
  TProfile* p = c.NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(2);
  p->AddPoint(0, 0);
  p->AddPoint(10000, aEff * 10000);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
}

class OptimizerHour : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = Module400();
    inv = Inverter10kW();
    opt = std::make_unique<TOptimizer>();
    TConverter& c = *opt->Converter;
    c.PNomConv = 0.5;
    c.PThresh = 1;
    c.IMaxAC = 15;
    Flat(c, 0.99);
    model = Model(*mod);
    model.Inverter = inv.get();
    model.Optimizer = opt.get();
    model.NOptSerie = 10;
  }
  double Run(int strings, double pArray, double vMpp, double pMaxkW, double& v) {
    return TOptimizerOperation(model, hour).POutOptimizer(strings, 800, 40, pArray, vMpp, pMaxkW, v);
  }
  std::unique_ptr<TPVModule> mod;
  std::unique_ptr<TGridInverter> inv;
  std::unique_ptr<TOptimizer> opt;
  TSubArrayModel model;
  TSubArrayHour hour;
};

TEST_F(OptimizerHour, SolarEdgeStringsAtTheInvertersVoltage) {
  model.OptimizerType = opSolarEdge;
  inv->Converter->VmppNom = 300;
  double v = 0;
  // No light: nothing, at the inverter's voltage.
  EXPECT_EQ(Run(2, 0, 500, 10, v), 0);
  EXPECT_EQ(v, 300);
  EXPECT_EQ(hour.IL_PMin, 0);
  // Two strings at 8 kW: 7920 W, 26.4 A in all but 13.2 A a string, within each string's 15 A.
  EXPECT_NEAR(Run(2, 8000, 500, 10, v), 7920, 1e-6);
  EXPECT_EQ(hour.IL_IMax, 0);
  // One string of 10 optimizers at 12 kW: 11880 W, above 10 x 500 W; 5000 W at 300 V is 16.7 A, above 15 A.
  EXPECT_NEAR(Run(1, 12000, 500, 10, v), 15 * 300, 1e-6);
  EXPECT_NEAR(hour.IL_PMax, 6880, 1e-6);
  EXPECT_NEAR(hour.IL_IMax, 5000 - 4500, 1e-6);
}

TEST_F(OptimizerHour, SungrowOptimizersBookTheInvertersOverload) {
  model.OptimizerType = opSungrow;
  opt->Converter->PNomConv = 2;  // the optimizers themselves allow 20 kW a string
  double v = 0;
  // At the inverter's 800 V: 12.5 A a string, within the optimizers' 15 A.
  EXPECT_NEAR(Run(1, 12000, 800, 10, v), 10000, 1e-6);
  EXPECT_NEAR(hour.IL_PMax, 0.99 * 12000 - 10000, 1e-6);
  // Within 1 %: the optimizers' own nominal power applies.
  EXPECT_NEAR(Run(1, 10050, 800, 10, v), 0.99 * 10050, 1e-6);
  EXPECT_EQ(hour.IL_PMax, 0);
  // The grid-limit part of the overload: with 11 kW allowed without the limit, 1000 W of it.
  Run(1, 12000, 800, 10, v);
  hour.GridLimited = true;
  TOptimizerOperation(model, hour).DispatchEGrdLimOpt(1, 12000, 800, 11, 11, 11);
  EXPECT_NEAR(hour.EGrdlim, 1000, 1e-6);
  EXPECT_NEAR(hour.IL_PMax, 0.99 * 12000 - 10000, 1e-6);
  // At 600 V the 10 kW would need 16.7 A: limited to 15 A. The module cannot set the voltage at a current above
  // its short circuit (10.5 A), so the voltage stays and the power is limited there.
  EXPECT_NEAR(Run(1, 12000, 600, 10, v), 15 * 600, 1e-6);
  EXPECT_EQ(v, 600);
  EXPECT_NEAR(hour.IL_IMax, 1000, 1e-6);
}

TEST_F(OptimizerHour, HuaweiLongStringsStayBelowTheInputWindow) {
  model.OptimizerType = opHuawei;
  model.HWLongStringRatio = 1.5;
  double v = 0;
  Run(1, 4000, 600, 10, v);  // 900 V wanted, 800 V window
  EXPECT_NEAR(v, 0.995 * 800, 1e-9);
}

// With the detailed trace on, each optimizer model logs its figures: the generic model its brute output, voltages
// and duty cycle, Huawei its current and the voltage contraction when the current is limited, the string
// optimizers their result, and the grid-limit booking the hour's figures and the difference.
TEST_F(OptimizerHour, DetailedTraceOfEachModel) {
  struct Case {
    const char* what;
    tOptimizerType kind;
    double vMpp;
    bool gridLimited;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"Huawei, current limited", opHuawei, 200, false,
       {"POutOptimizer A", "POUtVBrute  = ", " V  limite inverter input", "EffDutyCycle= ", "POutOptimizer B",
        "lIOper IN      = ", "POutOptimizer C", " V  after contraction", "Result=POutOpt = ", "POutOptimizer D",
        " W  after loss Il_PMax", "NoProfil=0", " W  (max. PNom per optimizer)", "Effic   = "}},
      {"string optimizers", opAmptStr, 500, false,
       {"Result for aNStrings = 1", "lIOutAMPT = ", "IL_IMax   = "}},
      {"Sungrow, grid-limited", opSungrow, 800, true,
       {"InverterTemp = 45.0, CosPhi = 0.950", "lPnomAC_MPPTLowA = ", "PnomAC_Eff  = 11.00",
        " kVA without grid limitation", "Difference:  EGrdLim = 1.000 kVA"}},
  };
  const bool debug = RuntimeEnv().Debug, trace = DetailTrace;
  RuntimeEnv().Debug = DetailTrace = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    model.OptimizerType = c.kind;
    model.HWLongStringRatio = 1.0;
    model.OptIN_NModSerieA[1] = model.OptIN_NModSerieB[1] = 1;
    opt->Converter->PNomConv = c.kind == opSungrow ? 2 : 0.5;
    double v = 0;
    Run(1, c.kind == opSungrow ? 12000 : 4000, c.vMpp, 10, v);
    if (c.gridLimited) {
      hour.GridLimited = true;
      TOptimizerOperation(model, hour).DispatchEGrdLimOpt(1, 12000, 800, 11, 11, 11, 45, 0.95, 9.5);
    }
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    for (const char* line : c.lines) EXPECT_NE(log.str().find(line), std::string::npos) << line << "\n" << log.str();
  }
  RuntimeEnv().Debug = debug;
  DetailTrace = trace;
}

class ConverterHour : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = Module400();
    conv = std::make_unique<TConverter>(nullptr);
    conv->ModeOper = cvMPPT;
    conv->PNomConv = 10;
    conv->PThresh = 20;
    conv->VMppMin = 200;
    conv->VMPPMax = 800;
    conv->VmppNom = 500;
    conv->CompPMax = clLim;
    conv->CompVMax = clLim;
    Flat(*conv, 0.95);
    model = Model(*mod);
    model.Controller = conv.get();
    hour.NStringChEff = 2;
  }
  void AtMpp(double g, double t) {
    hour.StartHour();
    TArrayIV iv(model, hour);
    const double p = iv.PMaxChamp(g, t, 1, 1e-5, false);
    hour.PArrMPPInv = hour.PArrayInv = hour.PArrOUTArrLss = p;
    hour.UArrayInv = hour.UArrOUTArrLss = hour.VChMax;
    hour.IArrayInv = hour.IChMax;
  }
  double Balance() const {
    return hour.PInAvail - hour.IL_PMax - hour.IL_PMin - hour.IL_VMin - hour.IL_VMax - hour.IL_Oper;
  }
  std::unique_ptr<TPVModule> mod;
  std::unique_ptr<TConverter> conv;
  TSubArrayModel model;
  TSubArrayHour hour;
};

TEST_F(ConverterHour, EnergyBalanceInEveryMode) {
  struct Case {
    tConvertType oper;
    double vMin, vMax, nominal;
    tConvertLim limV;
    tConvOperMode mode;
  };
  // The array gives about 6.4 kW near 640 V at 500 W/m² and 25 °C, to one converter of 10 kW.
  for (const Case c : {Case{cvMPPT, 200, 800, 500, clLim, cmNormal}, Case{cvMPPT, 700, 900, 500, clLim, cmVMin},
                       Case{cvMPPT, 700, 900, 500, clCut, cmVMin_Cut}, Case{cvMPPT, 200, 400, 500, clLim, cmVMax},
                       Case{cvDCDC, 200, 800, 500, clLim, cmNormal}, Case{cvDCDC, 200, 800, 900, clLim, cmVMin}}) {
    conv->ModeOper = c.oper;
    conv->VMppMin = c.vMin;
    conv->VMPPMax = c.vMax;
    conv->VmppNom = c.nominal;
    conv->CompVMax = c.limV;
    AtMpp(500, 25);
    const double pMpp = hour.PArrMPPInv;
    const tErrorRec r = TConverterOperation(model, hour).POutConverter(1, 1, 500, 25);
    EXPECT_EQ(hour.OperMode, c.mode) << c.oper << " " << c.vMin << " " << c.vMax;
    // Whatever the mode, the available power is the output plus the losses booked.
    EXPECT_NEAR(Balance(), r.RValue, 1e-6);
    if (c.mode == cmNormal && c.oper == cvMPPT) {
      EXPECT_NEAR(r.RValue, 0.95 * pMpp, 1e-6);
      EXPECT_NEAR(hour.IL_Oper, 0.05 * pMpp, 1e-6);
    }
    if (c.mode == cmVMin_Cut) {
      EXPECT_EQ(r.RValue, 0);
      EXPECT_NEAR(hour.IL_Oper, pMpp, 1e-6);
    }
    if (c.mode == cmVMin && c.oper == cvDCDC) {
      EXPECT_EQ(r.RValue, 0);
    }
    if (c.mode == cmVMax) {
      EXPECT_NEAR(hour.UArrayInv, 400, 1e-9);
    }
  }
}

TEST_F(ConverterHour, OverloadLimitedOnTheCurveOrCut) {
  conv->PNomConv = 5;
  AtMpp(1000, 25);  // 12.8 kW on one 5 kW converter
  tErrorRec r = TConverterOperation(model, hour).POutConverter(1, 1, 1000, 25);
  EXPECT_EQ(hour.OperMode, cmPMax);
  EXPECT_NEAR(r.RValue, 5000, 1e-6);
  EXPECT_NEAR(hour.PArrayInv, 5000 / 0.95, 0.002 * 5000);
  EXPECT_NEAR(Balance(), r.RValue, 1e-6);
  conv->CompPMax = clCut;
  AtMpp(1000, 25);
  r = TConverterOperation(model, hour).POutConverter(1, 1, 1000, 25);
  EXPECT_EQ(hour.OperMode, cmPMax_Cut);
  EXPECT_EQ(r.RValue, 0);
  EXPECT_NEAR(hour.IL_PMax, hour.PInAvail, 1e-9);
  // Undefined converter kind: an error and nothing out.
  conv->ModeOper = cvNone;
  r = TConverterOperation(model, hour).POutConverter(1, 1, 1000, 25);
  EXPECT_EQ(r.ErrCode, efSIM_ConverterBadDef);
  EXPECT_EQ(r.RValue, 0);
}

TEST_F(ConverterHour, DefaultVoltagesOnMultiplesOfTen) {
  TConverterOperation op(model, hour);
  const double vMin = op.VMppMin_FromArray();
  TArrayIV iv(model, hour);
  iv.PMaxChamp(50, 60, 1, 1e-5, true);
  EXPECT_EQ(std::fmod(vMin, 10), 0);
  EXPECT_LE(vMin, 0.9 * hour.VChMax);
  EXPECT_GT(vMin, 0.9 * hour.VChMax - 10);
  const double vMax = op.VmppMax_FromArray();
  iv.PMaxChamp(1000, 0, 1, 1e-5, true);
  EXPECT_EQ(std::fmod(vMax, 10), 0);
  EXPECT_GT(vMax, 1.05 * hour.VChMax);
  EXPECT_LE(vMax, 1.05 * hour.VChMax + 10);
}

TEST_F(ConverterHour, NominalOperatingVoltageIsTheYearlyOptimum) {
  TConverterOperation op(model, hour);
  // Without hours: the middle of the two defaults.
  const double mid = (op.VMppMin_FromArray() + op.VmppMax_FromArray()) / 2;
  EXPECT_NEAR(op.VDCOperNom_FromArray({}), mid, 1e-9);
  // With hours: the optimum after wiring and diode, near the array's maximum power voltage.
  const std::vector<TFixedVoltageHour> hours{{800, 20, 1}, {500, 10, 3}, {300, 15, 2}};
  const double v = op.VDCOperNom_FromArray(hours);
  TArrayIV(model, hour).PMaxChamp(600, 30, 1, 1e-5, false);
  EXPECT_NEAR(v, hour.VChMax, 0.1 * hour.VChMax);
  // The proposal is for the wiring as defined, whatever the simulation made of it.
  const auto proposal = [&](double aDefined, double aEffective) {
    TSubArrayModel m = model;
    m.RSCablageCh = aDefined;
    m.RSCablageEff = aEffective;
    return TConverterOperation(m, hour).VDCOperNom_FromArray(hours);
  };
  EXPECT_NEAR(proposal(0, 3000), proposal(0, 0), 1e-9);
  EXPECT_GT(std::abs(proposal(3000, 0) - proposal(0, 0)), 0.5);
}

}  // namespace
}  // namespace tarvik
