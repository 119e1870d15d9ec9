#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "components/pumping/pump.h"
#include "components/storage/sa_controller.h"
#include "common/developer_boxes.h"
#include "pump_fixtures.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/tags/enum_labels.h"

namespace tarvik {
namespace {

using test::MakeCentrifugal;
using test::MakeFlowHead;
using test::MakeFlowPower;

// Hydraulic power rho g Q H with rho = 1000 kg/m3, g = 9.81 m/s2: 3.6 m3/h (1 l/s) lifted 10 m takes 98.1 W; one
// bar (1e5 Pa) on 1 l/s is 100 W.
TEST(PumpModel, HydraulicPowerIsRhoGQH) {
  struct Case {
    double HeadBar, FlowM3h, Watts;
  };
  const Case cases[] = {{10 * kBarPerMWater, 3.6, 98.1}, {1.0, 3.6, 100.0}, {2.0, 18.0, 1000.0}, {0, 5, 0}};
  for (const Case& c : cases) EXPECT_NEAR(TPump::PuissHydr(c.HeadBar, c.FlowM3h), c.Watts, 1e-9) << c.HeadBar;
}

TEST(PumpModel, AbsoluteMaximumHeadByModel) {
  struct Case {
    TPumpModel Model;
    double Factor;
  };
  const Case cases[] = {{pmHF_PFCurves_ParamU, 2.0}, {pmHF_EFCurves_ParamU, 2.0}, {pmFPCurves_ParamH, 1.2},
                        {pmFH_PHCurves_ParamU, 1.2}, {pmFH_IUCurves, 1.2}};
  for (const Case& c : cases) {
    TPump p;
    p.Head_Max = 2.5;
    p.PumpModel = c.Model;
    EXPECT_NEAR(p.Head_AbsMax(100), 2.5 * c.Factor, 1e-12) << PumpModelStr(c.Model);
  }
}

// The affinity laws (Q ~ n, H ~ n^2, P ~ n^3): on the base curve the pump draws the base power; at half speed the
// same similarity point needs an eighth of it.
TEST(PumpModel, SimilarityFollowsAffinityLaws) {
  TPump p;
  MakeCentrifugal(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  const double q0 = 6, h0 = 3 - 0.02 * 36, p0 = 400 + 60 * 6;
  EXPECT_NEAR(p.PElec_fromF_H(q0, h0), p0, 0.01 * p0);
  EXPECT_NEAR(p.PElec_fromF_H(q0 / 2, h0 / 4), p0 / 8, 0.01 * p0 / 8);
  EXPECT_NEAR(p.FlowR_fromP_H(p0, h0), q0, 0.01 * q0);
  EXPECT_NEAR(p.FlowR_fromP_H(p0 / 8, h0 / 4), q0 / 2, 0.01 * q0);
}

// Each model's inverses agree: the flow a power gives is the flow that needs that power; the head found for a
// power and a flow gives back that flow.
TEST(PumpModel, InversesAgreeForEveryCurveModel) {
  struct Case {
    void (*Make)(TPump&);
    double Head, Power;
  };
  // F(P) curves answer exactly at their own heads (between them flows and powers are interpolated separately).
  const Case cases[] = {{MakeCentrifugal, 1.5, 700}, {MakeCentrifugal, 2.0, 900}, {MakeFlowPower, 2.0, 600},
                        {MakeFlowPower, 4.0, 900}, {MakeFlowHead, 2.0, 340}, {MakeFlowHead, 1.0, 250}};
  for (const Case& c : cases) {
    TPump p;
    c.Make(p);
    ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning()) << PumpModelStr(p.PumpModel);
    SCOPED_TRACE(PumpModelStr(p.PumpModel) + " H=" + std::to_string(c.Head) + " P=" + std::to_string(c.Power));
    const double q = p.FlowR_fromP_H(c.Power, c.Head);
    ASSERT_GT(q, 0.1);
    EXPECT_NEAR(p.PElec_fromF_H(q, c.Head), c.Power, 0.01 * c.Power);
    EXPECT_NEAR(p.Head_fromP_F(c.Power, q), c.Head, 0.02 * c.Head);
    const double eta = p.Effic_FromP_H(c.Power, c.Head);
    EXPECT_NEAR(eta, TPump::PuissHydr(c.Head, q) / c.Power, 1e-9);
    EXPECT_LT(eta, 1.0);
  }
}

// F(P) lines at 2 and 4 bar: at 600 W they give 5.0 and 2.4 m3/h; 3 bar lies half-way (two heads: a straight
// line in head).
TEST(PumpModel, FlowPowerFamilyInterpolatesInHead) {
  TPump p;
  MakeFlowPower(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  EXPECT_NEAR(p.FlowR_fromP_H(600, 3.0), (5.0 + 2.4) / 2, 1e-6);
  EXPECT_NEAR(p.FlowR_fromP_H(600, 2.0), 5.0, 1e-6);
  // Threshold at 2 bar: the power at zero flow, 100 W.
  EXPECT_NEAR(p.PElecSeuil(2.0, true), 100, 1e-3);
}

// Out of the working window the pump delivers nothing.
TEST(PumpModel, FlowIsZeroOutsideTheWindow) {
  TPump p;
  MakeFlowPower(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  const double kMax = 1.1 * p.PMax_Abs;
  const double pairs[][2] = {{0.5, 2.0}, {kMax, 2.0}, {600, 0}, {600, p.Head_AbsMax(600)}, {600, -1}};
  for (const auto& pr : pairs) EXPECT_EQ(p.FlowR_fromP_H(pr[0], pr[1]), 0.0) << pr[0] << " W " << pr[1] << " bar";
}

// F(H)/P(H) family at 2 bar: points (160 W, 0.667), (280 W, 1.714), (400 W, 3.0 m3/h). Above the second point the
// cubic through them answers; below it, the quadratic fit starting at the threshold where the chord of the two
// lowest curves reaches zero flow: 160 - 0.667 x 120 / 1.048 = 83.6 W.
TEST(PumpModel, FlowHeadFamilyThresholdAndQuadraticPart) {
  TPump p;
  MakeFlowHead(p);
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  const double fa = 4 * (1 - 2 / 3.5), fb = 2 * (1 - 2.0 / 3);
  const double pThr = 160 - fb * (280 - 160) / (fa - fb);
  EXPECT_NEAR(p.PElecSeuil(2.0, true), pThr, 1e-6);
  EXPECT_NEAR(p.FlowR_fromP_H(400, 2.0), 3.0, 1e-6);
  EXPECT_EQ(p.FlowR_fromP_H(pThr, 2.0), 0.0);
  EXPECT_EQ(p.QuadraticF_P(2.0, pThr + 0.05, -1), 0.0);
  // The parabola passes through the lowest curve's point.
  EXPECT_NEAR(p.QuadraticF_P(2.0, 160, -1), fb, 1e-6);
  EXPECT_NEAR(p.QuadraticF_P(2.0, -1, fb), 160, 1e-3);
  // Flow grows with power all the way up.
  double last = -1;
  for (double w = 90; w <= 500; w += 10) {
    const double q = p.FlowR_fromP_H(w, 2.0);
    EXPECT_GE(q, last) << w;
    last = q;
  }
}

// A head search for no power at all, on a model without a threshold, finds no head rather than dividing by zero.
TEST(PumpModel, HeadSearchWithoutThresholdStaysFinite) {
  TPump p;
  MakeFlowHead(p);
  p.PumpModel = pmFH_IHCurves_ParamU;  // no I(H) curves: the threshold is 0
  p.SetBit(kPmpBitModelValid, true);
  p.PElecTemp = 0;
  p.FlowRTemp = 2;
  EXPECT_TRUE(std::isfinite(p.DFlow_from_P_H(1.0)));
  EXPECT_NEAR(p.DFlow_from_P_H(1.0), 2.0, 1e-12);
}

TEST(PumpModel, QuadraticFitWithoutAnyCurve) {
  TPump p;
  p.PumpModel = pmFH_PHCurves_ParamU;
  EXPECT_EQ(p.QuadraticF_P(1.0, 500, -1), 0.0);
  EXPECT_NEAR(p.QuadraticF_P(1.0, -1, 2.0), 2.0 / 1e-6, 1e-3);
}

// Efficiency curves give the power curves: P = rho g Q H / eta, 0 where the efficiency is 0 %.
TEST(PumpModel, PowerCurvesFromEfficiencyCurves) {
  TPump p;
  test::FillCommon(p, pmHF_EFCurves_ParamU, ptCentrifugal);
  const double q[] = {0, 4, 8}, h[] = {3, 2.68, 1.72}, e[] = {0, 40, 50};
  p.AddCurve(2, 230, q, h, 3);
  p.AddCurve(7, 230, q, e, 3);
  p.GetPowerProfile_FromEffic();
  const TProfile* pf = p.GetCurveByOrd(6, 1);
  ASSERT_NE(pf, nullptr);
  EXPECT_TRUE(p.HasFamily(6));
  EXPECT_EQ(p.NCurves[5], 1);
  EXPECT_NEAR(pf->P(1).Y, 0, 1e-12);
  EXPECT_NEAR(pf->P(2).Y, TPump::PuissHydr(2.68, 4) / 0.4, 1e-9);
  EXPECT_NEAR(pf->P(3).Y, TPump::PuissHydr(1.72, 8) / 0.5, 1e-9);
}

TEST(PumpModel, MaximumPowerAndNominalPowerFromBaseCurve) {
  TPump p;
  MakeCentrifugal(p);
  EXPECT_EQ(p.PElecMax(0, false, false), 1200);
  EXPECT_EQ(p.PElecMax(-1, false, false), 900);
  EXPECT_NEAR(p.PElecMax(1.0, false, false), 600, 1e-9);  // half-way from 500 W at 0.5 bar to 700 W at 1.5 bar
  // Base curve reaches 2.28 bar at 6 m3/h, where it draws 760 W.
  EXPECT_NEAR(p.GetPNom_FromHNom(2.28), 760, 1);
}

// ---- Electrical side ----

// Model 3: I = PNom / UNom - (H - HNom), plus (U - UNom) / Rd.
TEST(PumpElectric, FlowPowerModelCurrent) {
  TPump p;
  MakeFlowPower(p);
  p.Head_Nom = 1.5;
  p.PNom_HNom = 480;
  p.ResDyna_HMin = p.ResDyna_HMed = p.ResDyna_HMax = 2;
  struct Case {
    double U, H, I;
  };
  const Case cases[] = {{48, 1.5, 10}, {48, 2.5, 9}, {52, 2.5, 11}, {44, 0.5, 9}};
  for (const Case& c : cases) EXPECT_NEAR(p.Current_fromU_H(c.U, c.H), c.I, 1e-9) << c.U << " V " << c.H << " bar";
}

TEST(PumpElectric, ConverterAndNominalValues) {
  TPump p;
  MakeCentrifugal(p);
  p.IntegrPCU = cvMPPT;
  p.UMin_Conv = 100, p.UNom_Conv = 200, p.UMax_Conv = 300;
  EXPECT_FALSE(p.IsI_UDefined(false));
  EXPECT_EQ(p.Voltage_fromI_H(3, 1.0), 200);
  EXPECT_EQ(p.PElec_fromI_H(3, 2.0), 600);
  EXPECT_EQ(p.Current_fromP_H(600, 1.0), 3);
  EXPECT_EQ(p.FlowR_fromU_H(200, 1.0), 0);
  EXPECT_EQ(p.UElecMax(1.0), p.UMax_Abs);
  p.IntegrPCU = cvDCDC;
  p.UNom_Conv = 350;  // outside its range: the middle of the range
  EXPECT_EQ(p.UElecNom(), 200);
  p.IntegrPCU = cvDirect;
  p.UNom_Oper = p.UNom_Conv = 0;
  EXPECT_EQ(p.UElecNom(), 1);
}

TEST(PumpElectric, DefaultMaximumCurrent) {
  TPump p;
  MakeCentrifugal(p);
  EXPECT_NEAR(p.IMax_Default(1), 1200.0 / 30, 1e-9);
  p.MotorType = mtACTri;
  EXPECT_NEAR(p.IMax_Default(1), 1200.0 / (30 * 1.73205081), 1e-9);
  p.UMin_Oper = 0.5;
  EXPECT_EQ(p.IMax_Default(1), -9999);
}

TEST(PumpElectric, ThreeCurveCurrentOfModelSeven) {
  TPump p;
  test::FillCommon(p, pmFH_IH_IUCurves, ptPosDisp);
  const double hs[] = {0, 3}, ih[] = {5, 8};
  p.AddCurve(4, 48, hs, ih, 2);
  const double us[] = {30, 60}, iu[] = {4, 10};
  p.AddCurve(8, 2.0, us, iu, 2);
  // One I(U) curve: the I(H) current moved along the I(U) curve from 48 V to the voltage asked.
  const double atH = 5 + 3 * 1.0 / 3;
  EXPECT_NEAR(p.Current_fromU_H(48, 1.0), atH, 1e-9);
  EXPECT_NEAR(p.Current_fromU_H(54, 1.0), atH + 0.2 * 6, 1e-9);
}

// Each once-per-pump diagnostic has its own count: a model-3 pump without dynamic resistance asked for its current,
// then for its threshold voltage (no such model), then given more power than it takes, reports all three.
TEST(PumpElectric, OncePerPumpDiagnosticsDoNotSilenceEachOther) {
  shading_test::TLogCapture log("pump_diag");
  TPump p;
  MakeFlowPower(p);
  (void)p.Current_fromU_H(48, 2.0);
  (void)p.Current_fromU_H(50, 2.0);
  EXPECT_EQ(p.UElecSeuil(2.0), 0);
  (void)p.UElecSeuil(2.0);
  EXPECT_EQ(p.FlowR_fromP_H(2 * p.PMax_Abs, 2.0), 0);
  const std::string text = log.Text();
  const auto count = [&text](const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("|ResDynamique        |Try computing Dynamic Res., which is not defined"), 2) << text;  // log and warning
  EXPECT_EQ(count("UElecSeuil à implémenter"), 1) << text;
  EXPECT_EQ(count("Availabe aPElec = 2400 W"), 1) << text;
}

// A model an operation cannot answer is told once per pump by each operation: the flow search's warning does not
// silence the power's.
TEST(PumpModel, UnanswerableModelToldOncePerOperation) {
  test::TDeveloperBoxes boxes;
  TPump p;
  p.PumpModel = pmdNone;
  p.PMax_Abs = 1000;
  p.Head_Max = 2;
  (void)p.PElec_fromF_H(2, 1.0);
  (void)p.PElec_fromF_H(3, 1.0);
  (void)p.FlowR_fromP_H(100, 1.0);
  (void)p.FlowR_fromP_H(200, 1.0);
  boxes.End();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].find("TPump.PElec_fromF_H: Model for"), 0u) << boxes.shown[0];
  EXPECT_EQ(boxes.shown[1].find("FlowR_fromP_H: Model for"), 0u) << boxes.shown[1];
}

// The detailed traces of the two searches' objectives, written only while the developer switch is on, and as
// developer entries: a run out of debug mode does not log them.
TEST(PumpModel, SearchObjectivesTraceTheirSteps) {
  struct Case {
    void (*Make)(TPump&);
    const char* Trace;
  };
  const Case cases[] = {{MakeCentrifugal, "Result (error H**3-P**2) = "},
                        {MakeFlowHead, " m3/h  (from PElec, Head) or Lin. below thresh."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Trace);
    for (const bool on : {false, true})
      for (const bool debug : {false, true}) {
        const TRuntimeEnv savedEnv = RuntimeEnv();
        RuntimeEnv().Debug = debug;
        RuntimeEnv().TestMode = false;
        shading_test::TLogCapture log("pump_trace");
        TPump p;
        c.Make(p);
        p.HeadTemp = 2.0, p.FlowRTemp = 2, p.PElecTemp = 300;
        DetailedTrace = on;
        (void)p.FlowR_Similarity(1.0);
        (void)p.DFlow_from_P_H(2.0);
        DetailedTrace = false;
        const std::string text = log.Text();
        RuntimeEnv() = savedEnv;
        EXPECT_EQ(text.find(c.Trace) != std::string::npos, on && debug) << on << debug;
      }
  }
}

// The threshold diagnostics name the converter by its label, as the user reads it.
TEST(PumpElectric, ThresholdDiagnosticsNameTheConverter) {
  shading_test::TLogCapture log("pump_conv");
  TPump q;
  MakeFlowPower(q);
  q.IntegrPCU = cvMPPT;
  EXPECT_EQ(q.UElecSeuil(2.0), 0);
  EXPECT_EQ(q.IElecSeuil(2.0, true), 0);
  const std::string text = log.Text();
  size_t n = 0;
  for (size_t at = text.find("Converter = " + ConvertTypeText(cvMPPT)); at != std::string::npos;
       at = text.find("Converter = " + ConvertTypeText(cvMPPT), at + 1))
    ++n;
  EXPECT_EQ(n, 2u) << text;
}

}  // namespace
}  // namespace tarvik
