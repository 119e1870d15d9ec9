// The datasheet fit reproduces the datasheet point, and the resistance searches stay bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

// A made-up 400 Wp crystalline module (72 cells): Isc 10.5 A, Voc 49.5 V, Impp 9.9 A at Vmpp 40.404 V.
void FillModule(TPVModule& m) {
  m.Technol = mtSiMono;
  m.NCelS = 72;
  m.NCelP = 1;
  m.NDiode = 3;
  m.PNom = 400;
  m.GRef = 1000;
  m.TRef = 25;
  m.ISC = 10.5;
  m.Voc = 49.5;
  m.VocIN = 49.5;
  m.Imp = 9.9;
  m.Vmp = 40.404;
  m.MuISC = 5.0;
  m.Rshunt = 500;
  m.RShunt_0 = 2000;
  m.RShuntExp = 5.5;
  m.Rserie = 0.3;
  m.D2MuTau = 0;
  m.muGamma = 0;
  m.BRev = 12.6;
}

class PVFitTest : public ::testing::Test {
 protected:
  void SetUp() override { FillModule(m); }
  TPVModule m;
};

TEST_F(PVFitTest, FitReproducesTheDatasheetPoint) {
  m.RSMax = m.CalculRSMax_Vco();
  ASSERT_GT(m.RSMax, 0.0);
  m.Rserie = 0.5 * m.RSMax;
  const tErrorRec r = m.CalculModele(false, true, false);
  ASSERT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  ASSERT_TRUE(m.IsValidModel());
  EXPECT_NEAR(m.CaractI(1000, 25, 0, 1, 1e-9), 10.5, 1e-9);
  EXPECT_NEAR(m.CaractV(1000, 25, 0, 1, 1e-8), 49.5, 1e-5);
  EXPECT_NEAR(m.CaractI(1000, 25, 40.404, 1, 1e-10), 9.9, 1e-6);
  EXPECT_NEAR(m.CaractV(1000, 25, 9.9, 1, 1e-8), 40.404, 1e-4);
  // The datasheet point lies on the curve, so the model's maximum is at least its power and close to it.
  const double p = m.PMaxPV(1000, 25, 1, 1e-6);
  EXPECT_GE(p, 9.9 * 40.404 - 1e-3);
  EXPECT_LT(p, 9.9 * 40.404 * 1.01);
  // A crystalline module: a physical ideality factor and a negative Voc coefficient.
  EXPECT_GT(m.Gamma, 0.8);
  EXPECT_LT(m.Gamma, 2.0);
  EXPECT_LT(m.muVocMod, 0.0);
  // The fitted Voc coefficient is the slope of the model's own open-circuit voltage with temperature: a central
  // difference over 24..26 C agrees within the shunt's small share.
  const double slope = (m.CaractV(1000, 26, 0, 1, 1e-10) - m.CaractV(1000, 24, 0, 1, 1e-10)) / 2.0 * 1000.0;
  EXPECT_NEAR(m.muVocMod, slope, 0.02 * std::fabs(slope));
}

TEST_F(PVFitTest, SeriesResistanceAboveTheMaximumIsLoweredWithAWarning) {
  m.RSMax = 0.4;
  m.Rserie = 0.6;
  const tErrorRec r = m.CalculModele(false, true, false);
  EXPECT_EQ(r.ErrCode, ewPAN_RserieGTRsMax);
  EXPECT_NEAR(m.Rserie, 0.396, 1e-12);
}

// The boxes the fit shows, in place of the desktop.
class TFitBoxes : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    Texts.push_back(text);
    Captions.push_back(caption);
    return kIdOK;
  }
  std::vector<std::string> Texts, Captions;
};

TEST_F(PVFitTest, AFitThatFailsIsShownWhenAskedAndOnlyThen) {
  TFitBoxes boxes;
  SetUiBridge(&boxes);
  const TRunContext saved = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  m.NCelS = 0;
  EXPECT_EQ(m.CalculModele(false, false, false).ErrCode, efPAN_NCellS_Undefined);
  EXPECT_TRUE(boxes.Texts.empty());
  const tErrorRec r = m.CalculModele(true, false, false);
  RuntimeEnv().RunContext = saved;
  SetUiBridge(nullptr);
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Captions[0], T("ModelError"));
  EXPECT_EQ(boxes.Texts[0], r.EContext + ":\n" + r.EMessage);
}

TEST_F(PVFitTest, FitWithoutCellsInvalidatesAModelThatWasValid) {
  m.RSMax = m.CalculRSMax_Vco();
  ASSERT_FALSE(m.CalculModele(false, false, false).HasFatalError());
  ASSERT_TRUE(m.IsValidModel());
  m.NCelS = 0;
  const tErrorRec r = m.CalculModele(false, false, false);
  EXPECT_EQ(r.ErrCode, efPAN_NCellS_Undefined);
  EXPECT_FALSE(m.IsValidModel());
  EXPECT_TRUE(std::isfinite(m.IPhRef) && std::isfinite(m.I0Ref) && std::isfinite(m.Gamma));
}

TEST_F(PVFitTest, ImpossiblePointInvalidatesTheModel) {
  m.Imp = m.ISC;
  m.RSMax = 1e9;
  const tErrorRec r = m.CalculModele(false, false, false);
  EXPECT_EQ(r.ErrCode, efPAN_ImpossibleModelISC);
  EXPECT_FALSE(m.IsValidModel());
  EXPECT_EQ(m.IPhRef, m.ISC);
  EXPECT_EQ(m.Gamma, 1.0);
  EXPECT_EQ(m.Rserie, 0.3);
  EXPECT_EQ(m.Rshunt, 500.0);
}

TEST_F(PVFitTest, SeriesResistanceMaximumKeepsVocAndLeavesTheModelAsFound) {
  m.RSMax = 1e9;
  m.CalculModele(false, true, false);
  const double gamma = m.Gamma, rs = m.Rserie;
  const double rsMax = m.CalculRSMax_Vco();
  EXPECT_EQ(m.Gamma, gamma);
  EXPECT_EQ(m.Rserie, rs);
  EXPECT_EQ(m.ModelStackDepth(), 0u);
  ASSERT_GT(rsMax, 0.0);
  // Just below the maximum the fitted model still reaches the datasheet Voc.
  m.RSMax = 1e9;
  m.Rserie = 0.98 * rsMax;
  ASSERT_FALSE(m.CalculModele(false, false, false).HasErrorOrWarning());
  EXPECT_NEAR(m.CaractV(1000, 25, 0, 1, 1e-7), 49.5, 1e-3);
}

TEST_F(PVFitTest, DefaultSeriesResistanceForTheLowLightTargetIsBounded) {
  m.RSMax = 1e9;
  m.CalculModele(false, true, false);
  // A target far below anything reachable: the decreasing search stops instead of looping.
  const tErrorRec r = m.RSerieDefault_200W(-60.0);
  EXPECT_FALSE(r.HasFatalError());
  EXPECT_EQ(r.ErrCode, ewPAN_RelEffNotAttainable) << "the bound reached is said, not passed as success";
  EXPECT_TRUE(std::isfinite(r.RValue));
  EXPECT_EQ(m.ModelStackDepth(), 0u);
  // A reachable target: the relative efficiency at 200 W/m² with the found resistance is near it.
  const tErrorRec r2 = m.RSerieDefault_200W(-3.0);
  if (r2.ErrCode != ewPAN_RelEffNotAttainable) {
    m.Rserie = r2.RValue;
    m.CalculModele(false, false, false);
    EXPECT_NEAR(m.RelEffic1000(200, 25), -3.0, 0.1);
  }
}

TEST_F(PVFitTest, RelativeEfficiencyCounts) {
  m.RelEffic200 = -4;
  EXPECT_EQ(m.NRelEfficValid(), -1);
  m.RelEffic200 = kPVUndef;
  m.RelEffic400 = -4;
  EXPECT_EQ(m.NRelEfficValid(), 1);
}

TEST_F(PVFitTest, ExplicitParametersAreLeftAlone) {
  m.SetCalculBit(kPVMExternalParams, true);
  const double rs = m.Rserie;
  EXPECT_EQ(m.SetFullModele().ErrCode, eiPAN_UsesExternalParams);
  EXPECT_EQ(m.Rserie, rs);
}

TEST_F(PVFitTest, GammaCoefficientForAnUndefinedTargetIsZero) {
  EXPECT_EQ(m.muGamma_Pmax(25, -9999), 0.0);
}

}  // namespace
}  // namespace tarvik
