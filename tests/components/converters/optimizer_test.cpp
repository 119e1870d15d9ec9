#include "components/converters/optimizer.h"
#include "components/test_modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"

namespace tarvik {
namespace {

std::vector<std::string> DatabaseLines() {
  std::ifstream f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/DCConverters.csv");
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(f, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.rfind("DCC_", 0) == 0) lines.push_back(l);
  }
  return lines;
}

// A line with the columns the kind recognition reads; the rest of a 25-column line as in the database.
std::string Line(const std::string& manuf, const std::string& model, const std::string& vOutMax,
                 const std::string& nInputs, const std::string& autoProf) {
  return "DCC_;" + manuf + ";" + model + ";File;Test;2020;;450;5;" + vOutMax + ";15;;;1;8;60;80;14;MPPT;Limitation;" +
         "Limitation;" + nInputs + ";;" + autoProf + ";99.0;";
}

TEST(OptimizerDatabase, BundledLinesAreReadWithTheirValues) {
  const std::vector<std::string> lines = DatabaseLines();
  ASSERT_EQ(lines.size(), 3u);
  TOptimizer o;
  o.GetFromString(lines[0]);
  const TConverter& c = *o.Converter;
  EXPECT_EQ(o.Commercial->Manufacturer, "Generic");
  EXPECT_EQ(o.Commercial->Model, "Optimizer 450 W");
  EXPECT_DOUBLE_EQ(c.PNomConv, 0.45);
  EXPECT_DOUBLE_EQ(c.VOutMin, 5);
  EXPECT_DOUBLE_EQ(c.VOutMax, 60);
  EXPECT_DOUBLE_EQ(c.IMaxAC, 15);
  EXPECT_DOUBLE_EQ(c.PThresh, 4);  // inside 0.5 % to 5 % of 450 W: kept by the automatic profile
  EXPECT_FALSE(c.IsDefaultPThresh);
  EXPECT_DOUBLE_EQ(c.VMppMin, 8);
  EXPECT_DOUBLE_EQ(c.VMPPMax, 60);
  EXPECT_DOUBLE_EQ(c.VAbsMax, 80);
  EXPECT_DOUBLE_EQ(c.IMaxDC, 14);
  EXPECT_EQ(c.ModeOper, cvMPPT);
  EXPECT_EQ(c.CompPMax, clLim);
  EXPECT_EQ(o.CnvNInputs, 1);
  EXPECT_DOUBLE_EQ(c.EfficMax, 99.0);
  EXPECT_DOUBLE_EQ(c.EfficEuro, 98.5);
  EXPECT_EQ(o.OptimizType, opNone);
  EXPECT_TRUE(o.UsesProfilAuto());  // "X" in the automatic-profile column

  TOptimizer tigo;
  tigo.GetFromString(lines[2]);
  EXPECT_EQ(tigo.OptimizType, opTigo);
  EXPECT_TRUE(tigo.IsBuckOnly());
  EXPECT_TRUE(tigo.UsesVoltageClipping());
  EXPECT_TRUE(tigo.CalculBit(kOptBitTigo));
}

// An automatic profile needs a threshold of at least 0.5 % of the nominal power: 1 W on a 450 W optimizer is
// replaced by 2.25 W, while the same line without the automatic profile keeps its 1 W.
TEST(OptimizerDatabase, AutomaticProfileRaisesATooLowThreshold) {
  TOptimizer o;
  o.GetFromString(Line("Generic", "G", "60", "1", "X"));
  EXPECT_DOUBLE_EQ(o.Converter->PThresh, 2.25);
  EXPECT_TRUE(o.Converter->IsDefaultPThresh);
  o.GetFromString(Line("Generic", "G", "60", "1", ""));
  EXPECT_DOUBLE_EQ(o.Converter->PThresh, 1);
}

TEST(OptimizerDatabase, BundledLinesAreCompleteAndConsistent) {
  for (const std::string& line : DatabaseLines()) {
    TOptimizer o;
    const tErrorRec r = o.GetFromString(line);
    EXPECT_FALSE(r.HasErrorOrWarning()) << line << "\n" << r.EMessage;
    // The automatic profile reproduces the European figure of the line.
    EXPECT_NEAR(o.Converter->GetEurEfficiency(0), 98.5, 1e-3) << line;
  }
}

TEST(OptimizerDatabase, LinesAreWrittenBackEqual) {
  for (const std::string& line : DatabaseLines()) {
    TOptimizer a;
    a.GetFromString(line);
    const std::string written = a.SetToString();
    TOptimizer b;
    b.GetFromString(written);
    EXPECT_EQ(b.Commercial->Model, a.Commercial->Model);
    EXPECT_EQ(b.Calcul, a.Calcul) << written;
    EXPECT_EQ(b.OptimizType, a.OptimizType);
    EXPECT_DOUBLE_EQ(b.Converter->PNomConv, a.Converter->PNomConv);
    EXPECT_DOUBLE_EQ(b.Converter->VOutMax, a.Converter->VOutMax);
    EXPECT_DOUBLE_EQ(b.Converter->IMaxDC, a.Converter->IMaxDC);
    EXPECT_DOUBLE_EQ(b.Converter->EfficMax, a.Converter->EfficMax);
    EXPECT_EQ(b.SetToString(), written);
  }
}

TEST(OptimizerDatabase, KindsAndOptionBits) {
  TOptimizer o;
  o.GetFromString(Line("Maxim and Tigo", "X", "60", "1", ""));
  EXPECT_EQ(o.OptimizType, opMaxim);  // the later manufacturer tests override

  o.GetFromString(Line("Ampt", "V600", "600", "2", ""));
  EXPECT_EQ(o.OptimizType, opAmptStr);
  EXPECT_TRUE(o.CalculBit(kOptBitAmptStr));
  EXPECT_FALSE(o.CalculBit(kOptBitAmpt));

  o.GetFromString(Line("Maxim", "M", "45", "1", ""));
  EXPECT_DOUBLE_EQ(o.Converter->VOutMax, 15);  // one of three sub-modules
  EXPECT_DOUBLE_EQ(o.Converter->PNomConv, 0.15);
  EXPECT_TRUE(o.UsesVoltageClipping());
  o.GetFromString(Line("Maxim", "M", "60", "1", ""));
  EXPECT_FALSE(o.UsesVoltageClipping());

  o.GetFromString(Line("Tigo", "T", "0", "1", ""));
  EXPECT_FALSE(o.UsesVoltageClipping());
  EXPECT_DOUBLE_EQ(o.GetClippedVOutMax(), 0);

  o.GetFromString(Line("SolarEdge", "P370", "60", "1", ""));
  EXPECT_FALSE(o.IsBuckOnly());
  o.GetFromString(Line("SolarEdge", "h1300", "60", "1", ""));
  EXPECT_TRUE(o.IsBuckOnly());

  o.GetFromString(Line("Generic", "G", "60", "1", "N"));
  EXPECT_TRUE(o.UsesProfilAuto());
  o.GetFromString(Line("Generic", "G", "60", "1", "n"));
  EXPECT_FALSE(o.UsesProfilAuto());
}

TEST(OptimizerDatabase, RejectsLineOfAnotherKind) {
  TOptimizer o;
  const tErrorRec r = o.GetFromString("PV_;Generic;Module;F;S;2020;;450");
  EXPECT_EQ(r.ErrCode, efGEN_InvalidClipBLine);
}

TEST(OptimizerDatabase, UnreadableNumberIsReportedWithItsColumnGroup) {
  TOptimizer o;
  o.GetFromString(Line("Generic", "G", "6x0", "1", ""));
  EXPECT_EQ(o.ErrorList.GetHigherError(esFatal).ErrCode, ewGEN_InvalidNumFormat);
}

TEST(OptimizerDatabase, LineReadAgainKeepsNoRecordOfTheFormerLine) {
  const std::string good = Line("Generic", "G", "60", "1", "");
  TOptimizer fresh;
  const tErrorRec expected = fresh.GetFromString(good);
  TOptimizer o;
  o.GetFromString(Line("Generic", "G", "6x0", "1", ""));
  const tErrorRec r = o.GetFromString(good);
  EXPECT_EQ(r.ErrCode, expected.ErrCode);
  EXPECT_NE(o.ErrorList.GetHigherError(esFatal).ErrCode, ewGEN_InvalidNumFormat);
}

TEST(OptimizerDerating, DutyCycle) {
  TOptimizer o;
  o.OptimizType = opHuawei;
  EXPECT_DOUBLE_EQ(o.EfficDerate_DutyCycle(0.005, 300), 0);
  EXPECT_NEAR(o.EfficDerate_DutyCycle(0.5, 300), 0.985, 1e-12);
  o.SetCalculBit(kOptBitBuckOnly, true);
  EXPECT_DOUBLE_EQ(o.EfficDerate_DutyCycle(1.2, 300), 1);
  o.OptimizType = opAmpt;
  o.SetCalculBit(kOptBitBuckOnly, false);
  EXPECT_DOUBLE_EQ(o.EfficDerate_DutyCycle(0.5, 300), 1);
}

// Io 10 A, current-limit slope -2 mA/V, voltage-limit slope -500 mA/V, Vo 600 V.
void SetAmptLimits(TOptimizer& o, tOptimizerType kind) {
  o.OptimizType = kind;
  o.Converter->IMaxAC = 10;
  o.Converter->ILimSlope = -2;
  o.Converter->VLimSlope = -500;
  o.Converter->VOutMax = 600;
  o.Converter->PNomConv = 6;
  o.Converter->PThresh = 5;
}

TEST(OptimizerAmptLimits, CornerAndPowerIntersections) {
  TOptimizer o;
  SetAmptLimits(o, opAmpt);
  // Corner: 10 - 0.002 V = -0.5 (V - 600) -> V = 290 / 0.498.
  const double vc = 290 / 0.498;
  EXPECT_NEAR(o.AmptV_PLimit(true), vc, 1e-9);
  EXPECT_NEAR(o.AmptI_PLimit(true), 10 - 0.002 * vc, 1e-9);
  EXPECT_NEAR(o.AmptPLimit(true), vc * (10 - 0.002 * vc), 1e-6);
  // 2000 W on the current limit: -0.002 V^2 + 10 V - 2000 = 0, lower root.
  const double v1 = (10 - std::sqrt(100 - 16.0)) / 0.004;
  EXPECT_NEAR(o.AmptV_CurrentLimit(2000, false), v1, 1e-9);
  EXPECT_NEAR(o.AmptI_CurrentLimit(2000, false), 10 - 0.002 * v1, 1e-9);
  // 2000 W on the voltage limit: -0.5 V^2 + 300 V - 2000 = 0, upper root.
  const double v2 = (300 + std::sqrt(300.0 * 300 - 4000)) / 1.0;
  EXPECT_NEAR(o.AmptV_VoltageLimit(2000, false), v2, 1e-6);
  EXPECT_NEAR(o.AmptI_VoltageLimit(2000, false), 2000 / v2, 1e-9);

  TOptimizer s;
  SetAmptLimits(s, opAmptStr);
  EXPECT_DOUBLE_EQ(s.AmptV_VoltageLimit(0.5, false), 300);
  EXPECT_DOUBLE_EQ(s.AmptV_VoltageLimit(0.5, true), 600);
}

TEST(OptimizerChecks, ParentAndModule) {
  TOptimizer o;
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efGEN_ParentNotAssigned);
  EXPECT_EQ(o.VerifOptimizer({}, static_cast<TErrorCode>(68)).ErrCode, efGEN_ParentNotSubArray);
  TObjPV subArray(pvSubArray);
  o.SetParentObj(&subArray);
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efOPT_PVModuleNotAssigned);
  EXPECT_TRUE(o.VerifOptimizer(eoNotErr1, ecNone).IsEmpty());
}

TEST(OptimizerChecks, RepeatedCheckKeepsMaximVOutMax) {
  TObjPV subArray(pvSubArray);
  TPVModule module;
  TOptimizer o(&subArray);
  o.GetFromString(Line("Maxim", "M", "45", "1", ""));
  o.SetPVModule(&module);
  ASSERT_DOUBLE_EQ(o.Converter->VOutMax, 15);
  for (int i = 0; i < 3; ++i) o.VerifOptimizer(eoDialog, ecNone);
  EXPECT_DOUBLE_EQ(o.Converter->VOutMax, 15);
  EXPECT_DOUBLE_EQ(o.GetClippedVOutMax(), 45);
}

TEST(OptimizerChecks, HuaweiPowerTolerance) {
  TObjPV subArray(pvSubArray);
  TPVModule module;
  TOptimizer o(&subArray);
  o.GetFromString(Line("Huawei", "SUN2000-500", "80", "1", ""));
  o.Converter->PNomConv = 0.5;
  o.Converter->IMaxDC = 100;
  o.Converter->VMPPMax = 1000;
  o.Converter->VMppMin = 0;
  o.SetPVModule(&module);
  module.PNom = 520;
  module.ISC = 10;
  EXPECT_NE(o.VerifOptimizer({}, ecNone).ErrCode, efSAO_PNomPV_GT_PMaxInOpt);
  module.PNom = 530;
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efSAO_PNomPV_GT_PMaxInOpt);
}

TEST(OptimizerCopy, CopyKeepsOwnParents) {
  TOptimizer a;
  a.GetFromString(Line("Tigo", "TS4-A", "60", "1", ""));
  a.Plateau.Pmpp = 123;
  TOptimizer b;
  b.CopyInst(a);
  EXPECT_EQ(b.OptimizType, opTigo);
  EXPECT_DOUBLE_EQ(b.Plateau.Pmpp, 123);
  EXPECT_EQ(b.Converter->Parent, &b);
  EXPECT_EQ(b.Commercial->GetParentObj(), &b);
  EXPECT_EQ(b.Commercial->Model, "TS4-A");
}

// A string of Ns modules in series (Np strings in parallel) at one optimizer input, each with an open-circuit
// voltage vocTMin at the design temperature; optionally a SolarEdge reference power of the main array.
class TStringView : public TSubArrayView {
 public:
  TStringView(int32_t ns, int32_t np, double vocTMin) : ns_(ns), np_(np), voc_(vocTMin) {}
  int32_t OptIN_NModSerieEff(int32_t, int32_t aOptions) const override {
    return OptINNModSerieOf(ns_, opNone, aOptions);
  }
  int32_t OptINNModParall() const override { return np_; }
  double VAbsMaxArray(bool aAtOptInput) const override { return aAtOptInput ? ns_ * voc_ : 0; }
  bool SEPNomOptRef(double& aPNomW) const override {
    aPNomW = sePNom_;
    return sePNom_ > 0;
  }
  const TPVModule::TProjectDesign* ProjectDesign() const override { return prj_; }
  double sePNom_ = 0;
  const TPVModule::TProjectDesign* prj_ = nullptr;

 private:
  int32_t ns_, np_;
  double voc_;
};

// A generic 450 W optimizer (input limits 80 V, 14 A) under a sub-array of 200 Wp modules.
class OptimizerSubArrayChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    o.GetFromString(Line("Generic", "G", "60", "1", ""));
    o.Converter->VMPPMax = 1000;
    o.Converter->VMppMin = 0;
    o.SetPVModule(&module);
    module.PNom = 200;
    module.ISC = 9;
  }
  TObjPV subArray{pvSubArray};
  TPVModule module;
  TOptimizer o{&subArray};
};

TEST_F(OptimizerSubArrayChecks, ModuleCountsOfTheSubArray) {
  TStringView one(1, 1, 45.3), three(3, 1, 45.3), parallel(1, 2, 45.3);
  o.SetSubArrayView(&one);
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());
  // 3 x 200 Wp = 600 Wp > 450 W (check 6 comes before the voltage check).
  o.SetSubArrayView(&three);
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efSAO_PNomPV_GT_PMaxInOpt);
  // 2 strings of 9 A = 18 A > 14 A.
  o.SetSubArrayView(&parallel);
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efSAO_ISC_GT_IMaxDC);
  // Without a view the counts are 1.
  o.SetSubArrayView(nullptr);
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());
}

TEST_F(OptimizerSubArrayChecks, OpenCircuitVoltageAtOneInput) {
  // 2 x 45.3 V = 90.6 V > 80 V; 400 Wp stays below 450 W.
  TStringView two(2, 1, 45.3);
  o.SetSubArrayView(&two);
  const tErrorRec r = o.VerifOptimizer({}, ecNone);
  EXPECT_EQ(r.ErrCode, efSAO_VocTmin_GT_VMaxInOpt);
  // A starting code above the check skips it.
  EXPECT_NE(o.VerifOptimizer({}, static_cast<TErrorCode>(662)).ErrCode, efSAO_VocTmin_GT_VMaxInOpt);
  TStringView one(1, 1, 45.3);
  o.SetSubArrayView(&one);
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());
}

TEST_F(OptimizerSubArrayChecks, SolarEdgeReferencePower) {
  o.GetFromString(Line("SolarEdge", "P600", "60", "1", ""));
  o.Converter->PNomConv = 0.6;
  o.Converter->VMPPMax = 1000;
  o.Converter->VMppMin = 0;
  TStringView two(2, 1, 30);
  o.SetSubArrayView(&two);
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());  // no SolarEdge architecture list
  two.sePNom_ = 640;                                    // 2 modules of 320 Wp under the architecture's rules
  EXPECT_EQ(o.VerifOptimizer({}, ecNone).ErrCode, efOPT_PNomPV_GT_SEPNomConv);
  two.sePNom_ = 590;
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());
}

TEST(OptimizerSubArray, MppVoltageIsCheckedAtTheProjectsOperatingTemperature) {
  // A 72-cell module (Vmpp 40.4 V at 25 degC, about -0.4 %/degC) on a 450 W optimizer whose MPP range ends at
  // 44 V: at 20 degC (no project) its Vmpp stays below, at the project's -10 degC it is about 46 V, above.
  TPVModule module;
  testing_modules::Fill400WpModule(module);
  ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
  TObjPV subArray{pvSubArray};
  TOptimizer o{&subArray};
  o.GetFromString(Line("Generic", "G", "60", "1", ""));
  o.Converter->VMPPMax = 44;
  o.Converter->VMppMin = 0;
  o.SetPVModule(&module);
  TStringView one(1, 1, 55);
  o.SetSubArrayView(&one);
  EXPECT_TRUE(o.VerifOptimizer({}, ecNone).IsEmpty());
  TPVModule::TProjectDesign cold;
  cold.TempOperMin = -10;
  one.prj_ = &cold;
  const tErrorRec r = o.VerifOptimizer({}, ecNone);
  EXPECT_EQ(r.ErrCode, efOPT_VmppTmin_GT_VmppMax) << r.EMessage;
  // 40.4 V x (1 + 0.0038 x 35) is about 45.8 V.
  EXPECT_NEAR(module.VmppTMin, 45.8, 1.0);
}

TEST(OptimizerSubArray, TwoInputCountsAreDecoded) {
  // 2 modules at the first input, 3 at the second: stored as 50 x 3 + 2.
  EXPECT_EQ(OptINNModSerieOf(152, opAmptStr, kOptINFirstInput), 2);
  EXPECT_EQ(OptINNModSerieOf(152, opAmptStr, kOptINSecondInput), 3);
  EXPECT_EQ(OptINNModSerieOf(152, opAmptStr, 0), 5);
  EXPECT_EQ(OptINNModSerieOf(4, opTigo, kOptINFirstInput), 4);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The converter asks its owner for the embedded converter and the optimizer kind through hooks that the
// components' registration installs once: each owning class answers for its own objects, whatever the order in
// which the classes were registered.
TEST(ConverterHooks, EveryOwnerClassAnswersForItsOwnObjects) {
  const TConverterParentHooks& hooks = ConverterParentHooks();
  ASSERT_NE(hooks.ConverterOf, nullptr);
  ASSERT_NE(hooks.OptimizerType, nullptr);
  std::unique_ptr<TObjPV> optimizer, inverter;
  ASSERT_TRUE(CreateObjPVOfType(pvDCConverter, optimizer).HasNoFatalError());
  ASSERT_TRUE(CreateObjPVOfType(pvGInverter, inverter).HasNoFatalError());
  ASSERT_TRUE(optimizer && inverter);
  auto* opt = dynamic_cast<TOptimizer*>(optimizer.get());
  ASSERT_NE(opt, nullptr);
  EXPECT_EQ(hooks.ConverterOf(*optimizer), opt->Converter.get());
  EXPECT_NE(hooks.ConverterOf(*inverter), nullptr);
  TObjPV plain(pvSite, nullptr);
  EXPECT_EQ(hooks.ConverterOf(plain), nullptr);
  opt->OptimizType = opTigo;
  EXPECT_EQ(hooks.OptimizerType(*optimizer), opTigo);
  EXPECT_EQ(hooks.OptimizerType(*inverter), opNone);
}

TEST(ConverterHooks, AHookIsSetOnce) {
  const TConverterParentHooks before = ConverterParentHooks();
  TConverterParentHooks other;
  other.ConverterOf = [](TObjPV&) -> TConverter* { return nullptr; };
  EXPECT_FALSE(InstallConverterParentHooks(other));
  EXPECT_EQ(ConverterParentHooks().ConverterOf, before.ConverterOf);
  // The same functions again (a start-up run twice) change nothing and are no fault.
  EXPECT_TRUE(InstallConverterParentHooks(before));
  EXPECT_EQ(ConverterParentHooks().ConverterOf, before.ConverterOf);
}

}  // namespace
}  // namespace tarvik
