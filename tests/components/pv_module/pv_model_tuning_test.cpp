// The model, low-light and degradation pages' computations: the shunt law fitted back on points drawn from a known
// law, the irradiances proposed for new low-light points, the shunt resistance's raising steps, the names of a
// degraded module, the reverse quadratic factor's default, and the low-light transfer's refusal putting the module
// back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/iv_shading/iv_shading_fixture.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_model_tuning.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"

namespace tarvik {
namespace {

// Rsh(G) = base + (R0 - base) exp(-E G / GRef) with base such that Rsh(GRef) = Rshunt, written out here.
double TuningShuntLaw(double aRsh, double aR0, double aE, double aG) {
  const double e = std::exp(-aE);
  const double base = (aRsh - aR0 * e) / (1 - e);
  return base + (aR0 - base) * std::exp(-aE * aG / 1000);
}

TEST(PVModelTuning, ShuntLawFittedBackOnItsOwnPoints) {
  TPVModule m;
  testing_modules::Fill400WpModule(m);
  EXPECT_FALSE(FitRShuntExp(m).Done);  // no points
  m.RpMesure = std::make_unique<TProfile>(3, 10);
  m.RpMesure->AddPoint(200, TuningShuntLaw(500, 2000, 5.5, 200));
  m.RpMesure->Compile(1);
  EXPECT_FALSE(FitRShuntExp(m).Done);  // one point
  for (double g : {50.0, 400.0, 700.0}) m.RpMesure->AddPoint(g, TuningShuntLaw(500, 2000, 5.5, g));
  m.RpMesure->Compile(1);
  const TRShuntExpFit fit = FitRShuntExp(m);
  ASSERT_TRUE(fit.Done);
  EXPECT_NEAR(fit.RP0, 2000, 20);
  EXPECT_NEAR(fit.RPExp, 5.5, 0.05);
  EXPECT_LT(std::sqrt(fit.Chi2), 5.0);
  // The module itself is not changed by the fit.
  EXPECT_DOUBLE_EQ(m.RShunt_0, 2000);
}

TEST(PVModelTuning, NewLowLightPointsStepDownFromTheLowestAtTheirTemperature) {
  TOperPoints pts(nullptr);
  TOperPoint* stc = pts.AddPoint();
  stc->OPGRef = 1000;
  stc->OPTRef = 25;
  const double want[] = {800, 600, 400, 200, 0};
  for (double w : want) {
    EXPECT_DOUBLE_EQ(NextOperPointIrradiance(pts, 25), w);
    TOperPoint* p = pts.AddPoint();
    p->OPGRef = w;
    p->OPTRef = 25;
  }
  // A point at another temperature is not counted; one at 300 W/m² proposes 200.
  TOperPoints other(nullptr);
  TOperPoint* a = other.AddPoint();
  a->OPGRef = 300;
  a->OPTRef = 25.5;
  TOperPoint* b = other.AddPoint();
  b->OPGRef = 200;
  b->OPTRef = 50;
  EXPECT_DOUBLE_EQ(NextOperPointIrradiance(other, 25), 200);
  EXPECT_DOUBLE_EQ(NextOperPointIrradiance(other, 50), 0);
  EXPECT_DOUBLE_EQ(NextOperPointIrradiance(other, 60), 800);  // none near 60 °C: from 1000
}

TEST(PVModelTuning, RaisedShuntIsRoundedToItsStep) {
  const struct {
    double In, Out;
  } cases[] = {{100, 120}, {130, 160}, {200, 240}, {300, 350}, {700, 800}, {1000, 1200}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RaisedRShunt(c.In), c.Out) << c.In;
}

TEST(PVModelTuning, DegradedNamesAndReverseFactorDefault) {
  EXPECT_EQ(DegradedFileName("Module.PAN", 3.0), "Module_Degraded3%.PAN");
  EXPECT_EQ(DegradedFileName("X.PAN", 2.5), "X_Degraded2_5%.PAN");
  EXPECT_EQ(DegradedModelName("M 400", 2.5), "M 400, degraded 2.5%");
  EXPECT_EQ(DegradationFactorText(3.0), "3");
  TPVModule m;
  EXPECT_DOUBLE_EQ(QuadraticFactorDefault(m), 10.4);  // Isc undefined
  m.ISC = 8.5;
  m.NCelP = 1;
  EXPECT_NEAR(QuadraticFactorDefault(m), 10.2, 1e-12);
  m.NCelP = 2;
  EXPECT_NEAR(QuadraticFactorDefault(m), 20.4, 1e-12);
}

TEST(PVModelTuning, OptimisationViewEfficiencyEdits) {
  TPVModule m;
  m.RelEffic700 = -1.2;  // 600 and 800 not given
  TOptimizeEfficEdits e = EfficRelToGOper(m);
  EXPECT_DOUBLE_EQ(e.GOper[1], 700);
  EXPECT_DOUBLE_EQ(e.EffRelG[1], -1.2);
  EXPECT_FALSE(e.Show800);
  GOperToEfficRel(m, e);
  EXPECT_DOUBLE_EQ(m.RelEffic700, -1.2);
  EXPECT_TRUE(IsPVUndef(m.RelEffic600));
  EXPECT_TRUE(IsPVUndef(m.RelEffic800));  // one valid value: the zeros stay undefined
  // Two valid values: the edits left at 0.00 are stored as 0.
  e.EffRelG[3] = -4.0;
  GOperToEfficRel(m, e);
  EXPECT_DOUBLE_EQ(m.RelEffic800, 0);
  EXPECT_DOUBLE_EQ(m.RelEffic400, 0);
  EXPECT_DOUBLE_EQ(m.RelEffic200, -4.0);
  EXPECT_TRUE(IsPVUndef(m.RelEffic600));
}

TEST(PVModelTuning, LowLightTransferRefusedPutsTheModuleBack) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  ASSERT_FALSE(m.SetFullModele().HasFatalError());
  TPVModule wrk;
  wrk.CopyInst(m);
  // A working model with a much lower shunt resistance: strong low-light losses the module then has to reach.
  wrk.Rshunt = m.Rshunt / 4;
  wrk.RShunt_0 = wrk.RShunt_0Default();
  wrk.RSMax = wrk.CalculRSMax_Vco();
  ASSERT_FALSE(wrk.CalculModele(false, false, false).HasFatalError());
  const double rs = m.Rserie, voc = m.Voc;
  bool asked = false;
  const TLowLightTransfer t = TransferLowLightToModule(m, wrk, [&](const TLowLightTransfer&) {
    asked = true;
    return false;
  });
  EXPECT_EQ(asked, t.Outcome == TLowLightTransfer::ltVocRefused);
  EXPECT_FALSE(m.UsesRshuntDefault());
  EXPECT_FALSE(m.UsesRSerieDefault());
  EXPECT_TRUE(m.UsesRsh0Default());
  if (t.Outcome == TLowLightTransfer::ltVocRefused) {
    EXPECT_DOUBLE_EQ(m.Rserie, rs);
    EXPECT_DOUBLE_EQ(m.Voc, voc);
    EXPECT_FALSE(m.AskRsFromLowLight());
  } else {
    EXPECT_TRUE(m.AskRsFromLowLight());
    // The module took the working model's low-light behaviour: its datasheet efficiencies are the working
    // model's, and the series resistance found keeps them within reach (error not above 0 at RSMax).
    EXPECT_NEAR(m.RelEffic200, wrk.RelEffic1000(200, 25), 1e-9);
    EXPECT_LE(m.Rserie, m.RSMax + 1e-9);
  }
}

}  // namespace
}  // namespace tarvik
