#include "components/pv_module/meas_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/developer_boxes.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using testing_modules::FillFromOracle;
using testing_modules::TDiodeOracle;

// A curve built by hand: I = 8 - 0.01 V up to 30 V, then a straight drop to 0 A at 40 V (slope -0.77 A/V).
// Below Vmp / 2 every point lies on the first straight line; the power peaks at the knee (30 V, 7.7 A).
void FillKneeCurve(TMeasPoints& m) {
  for (double v = 0; v <= 30.0 + 1e-9; v += 3.0) m.AddItem(v, 8 - 0.01 * v);
  for (double v = 32; v <= 40.0 + 1e-9; v += 2.0) m.AddItem(v, 7.7 * (40 - v) / 10);
}

TEST(MeasPoints, DerivedValuesOfAHandBuiltCurve) {
  TMeasPoints m(nullptr, 0);
  FillKneeCurve(m);
  EXPECT_NEAR(m.IscMeas(), 8.0, 1e-9);
  EXPECT_NEAR(m.RshMeas(), 100.0, 1e-6);
  // Near Imp / 4 the points lie on the drop I = 7.7 (40 - V) / 10: zero current at 40 V.
  EXPECT_NEAR(m.VocMeas(), 40.0, 1e-6);
  // The power of the straight pieces, V (8 - 0.01 V) below the knee, is largest at the knee; the profile is a
  // smooth interpolation, so the maximum is taken to a percent.
  EXPECT_NEAR(m.PmpMeas(), 30 * 7.7, 0.01 * 231);
  EXPECT_NEAR(m.VmpMeas(), 30.0, 1.5);
}

TEST(MeasPoints, DegenerateFitsGiveTheirFallbacks) {
  TMeasPoints m(nullptr, 0);
  // Every point below Vmp / 2 at the same voltage.
  for (int k = 0; k < 3; ++k) m.AddItem(0.0, 8.0);
  for (double v = 30; v <= 40.0; v += 2) m.AddItem(v, 8.0 * (40 - v) / 10);
  EXPECT_EQ(m.IscMeas(), 0.0);
  EXPECT_EQ(m.RshMeas(), 10000.0);
}

TEST(MeasPoints, OrderInsertDeleteCount) {
  TMeasPoints m(nullptr, 0);
  m.AddItem(3, 1);
  m.AddItem(2, 5);
  m.AddItem(2, 6);
  m.AddItem(0, 0);
  EXPECT_EQ(m.NValidPoints(), 3);
  m.OrderByVoltage();
  ASSERT_EQ(m.Count(), 4);
  EXPECT_EQ(m.MeasPoint(1)->MeasVoltage, 0);
  EXPECT_EQ(m.MeasPoint(2)->MeasCurrent, 5);  // equal voltages keep their order
  EXPECT_EQ(m.MeasPoint(3)->MeasCurrent, 6);
  m.InsertItem(5, 9, 9);  // one above the count: nothing
  EXPECT_EQ(m.Count(), 4);
  m.InsertItem(2, 1, 7);
  EXPECT_EQ(m.MeasPoint(2)->MeasVoltage, 1);
  m.DeleteItem(0);
  m.DeleteItem(2);
  EXPECT_EQ(m.Count(), 4);
  EXPECT_EQ(m.MeasPoint(5), nullptr);
  EXPECT_EQ(m.Residues(3), 0.0);
}

// Residues with no point taken answer 0 and say so through the averaging's developer warning: an empty list, and
// an option that takes no point.
TEST(MeasPoints, ResiduesOfNoPointAreZeroWithTheAveragingsWarning) {
  TMeasPoints empty(nullptr, 0);
  TMeasPoints some(nullptr, 0);
  FillKneeCurve(some);
  struct TCase {
    TMeasPoints* Points;
    int Opt;
  };
  for (const TCase& c : {TCase{&empty, 0}, TCase{&some, 3}, TCase{&some, -1}}) {
    SCOPED_TRACE(c.Opt);
    test::TDeveloperBoxes boxes;
    EXPECT_EQ(c.Points->Residues(c.Opt), 0.0);
    boxes.End();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "MoyenneRes: Canal  1 : poids nul !");
  }
  // Without a fitted module every point counts as a model current of 0: the RMS of the measured currents, in mA.
  test::TDeveloperBoxes boxes;
  TMeasPoints two(nullptr, 0);
  two.AddItem(1, 3);
  two.AddItem(2, 4);
  EXPECT_NEAR(two.Residues(0), std::sqrt((9.0 + 16.0) / 2) * 1000, 1e-9);
  boxes.End();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(MeasPoints, Validity) {
  std::string buf;
  TMeasPoints seven(nullptr, 0);
  for (int k = 0; k < 7; ++k) seven.AddItem(k * 5.0, 8.0);
  seven.SetCubicProfile();
  EXPECT_FALSE(seven.IsValidMeasure(buf));
  EXPECT_EQ(buf, T("NotSufficientPoints"));
  TMeasPoints weak(nullptr, 0);
  for (int k = 0; k < 8; ++k) weak.AddItem(k * 5.0, 0.05);
  weak.SetCubicProfile();
  EXPECT_FALSE(weak.IsValidMeasure(buf));
  EXPECT_EQ(buf, T("CurrentsNotDefined"));
  TMeasPoints good(nullptr, 0);
  FillKneeCurve(good);
  good.SetCubicProfile();
  EXPECT_TRUE(good.IsValidMeasure(buf)) << buf;
}

TEST(MeasPoints, StoredLine) {
  TMeasPoint p(35.25, 8.1234);
  EXPECT_EQ(p.WriteTagField(), "35.250,8.123");
  TMeasPoint q;
  q.ReadTagField("12.5,3.25");
  EXPECT_EQ(q.MeasVoltage, 12.5);
  EXPECT_EQ(q.MeasCurrent, 3.25);
}


// ---- A measured curve of the independent diode oracle, against the module fitted to it ----

class MeasPointsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillFromOracle(mod, oracle);
    meas = std::make_unique<TMeasPoints>(&mod, 0);
    const double voc = oracle.Voc();
    for (double v = 0; v < 30.5; v += 2) meas->AddItem(v, oracle.Current(v));
    for (double v = 31; v < voc; v += 0.5) meas->AddItem(v, oracle.Current(v));
    meas->AddItem(voc, 0.0);
  }
  TDiodeOracle oracle;
  TPVModule mod;
  std::unique_ptr<TMeasPoints> meas;
};

TEST_F(MeasPointsModelTest, DerivedValuesOfTheCurve) {
  std::string buf;
  meas->SetCubicProfile();
  EXPECT_TRUE(meas->IsValidMeasure(buf)) << buf;
  EXPECT_EQ(meas->NValidPoints(), meas->Count());
  EXPECT_NEAR(meas->IscMeas(), oracle.Current(0), 0.002);
  // Far below Voc the diode does not conduct: the slope is -1 / (Rsh + Rs).
  EXPECT_NEAR(meas->RshMeas(), oracle.Rsh + oracle.Rs, 0.01 * oracle.Rsh);
  EXPECT_NEAR(meas->VocMeas(), oracle.Voc(), 0.2);
  EXPECT_NEAR(meas->PmpMeas(), oracle.Pmax(), 0.005 * oracle.Pmax());
  EXPECT_NEAR(meas->VmpMeas(), oracle.Vmp(), 0.5);
  EXPECT_NEAR(meas->ImpMeas(), oracle.Current(oracle.Vmp()), 0.1);
}

TEST_F(MeasPointsModelTest, SeriesResistanceOfLeastResidues) {
  TPVModule& fit = *meas->PVModuleMeas;
  EXPECT_FALSE(fit.IsValidModel());  // a new list's module waits for its fit
  fit.RSMax = fit.CalculRSMax_Vco();
  ASSERT_GT(fit.RSMax, oracle.Rs);
  fit.Rserie = oracle.Rs;
  ASSERT_FALSE(fit.CalculModele(false, true, false).HasFatalError());
  // With the oracle's series resistance the model lies on the points (below 1 mA).
  EXPECT_LT(meas->Residues(0), 1.0);
  EXPECT_GT(meas->CalculResidues(0.1), 20.0);
  EXPECT_LT(meas->CalculResidues(oracle.Rs), 1.0);
  fit.Rserie = 0.2;
  ASSERT_FALSE(fit.CalculModele(false, true, false).HasFatalError());
  const double rs = meas->RSerie_Optimize();
  EXPECT_NEAR(rs, oracle.Rs, 0.005);
  EXPECT_EQ(fit.Rserie, 0.2);  // the fitted module keeps its model
  std::string buf = "x";
  // The owning module (Rs 0.2) and the fitted one now differ in series resistance only.
  fit.Rserie = rs;
  EXPECT_EQ(meas->IsMatchingMeasure(buf), 4);
  EXPECT_TRUE(buf.empty());
  meas->ClearAll();
  EXPECT_EQ(meas->CalculResidues(0.3), 100.0);
}

}  // namespace
}  // namespace tarvik
