// The sub-array characteristic against the module it scales: series and parallel counts, the wiring resistance
// as I²R, the three methods of Epsi agreeing, the cubic point spacing, the curve table's extrapolation, the
// operating points at a power, two orientations and the rescaling after the array losses.
#include "project/array_operation/array_iv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "components/converters/optimizer.h"
#include "project/array_operation/array_fixtures.h"
#include "../../common/temp_folder.h"
#include "util/core/log.h"

namespace tarvik {
namespace {

using testing_array::Model;
using testing_array::Module400;

class ArrayIV : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = Module400();
    ASSERT_TRUE(mod->IsValidModel());
    model = Model(*mod);
    hour.NStringChEff = 2;
  }
  std::unique_ptr<TPVModule> mod;
  TSubArrayModel model;
  TSubArrayHour hour;
};

TEST_F(ArrayIV, MaximumPowerScalesTheModuleAndTheDiodeLowersTheVoltage) {
  const TPVModule::TMppPoint one = mod->MppPoint(800, 40, 1, 1e-5);
  model.VDiodeSerieEff = 0.7;
  TArrayIV iv(model, hour);
  const double p = iv.PMaxChamp(800, 40, 1, 1e-5, true);
  EXPECT_NEAR(hour.VChMax, 16 * one.V - 0.7, 1e-6);
  EXPECT_NEAR(hour.IChMax, 2 * one.I, 1e-9);
  EXPECT_NEAR(p, (16 * one.V - 0.7) * 2 * one.I, 1e-6);
  // Without the wiring option the diode does not count.
  EXPECT_NEAR(iv.PMaxChamp(800, 40, 1, 1e-5, false), 32 * one.P, 1e-6);
  // Nothing without a module.
  TSubArrayModel none;
  TArrayIV empty(none, hour);
  EXPECT_EQ(empty.PMaxChamp(800, 40, 1, 1e-5, true), 0);
  EXPECT_EQ(hour.PChMax, 0);
}

TEST_F(ArrayIV, WiringResistanceCostsIsquaredR) {
  // 500 mΩ for the whole array: at about 19 A the loss is about 180 W, the maximum shifting a little lower.
  TArrayIV iv(model, hour);
  const double p0 = iv.PMaxChamp(1000, 25, 1, 1e-5, false);
  const double i0 = hour.IChMax;
  model.RSCablageEff = 500;
  const double p1 = iv.PMaxChamp(1000, 25, 1, 1e-5, true);
  const double i2r = i0 * i0 * 0.5;
  EXPECT_GT(p0 - p1, 0.97 * i2r);
  EXPECT_LT(p0 - p1, 1.0 * i2r + 1e-6);
  // The module is not changed by the computation.
  EXPECT_DOUBLE_EQ(mod->Rserie, Module400()->Rserie);
}

TEST_F(ArrayIV, TheThreeMethodsAgreeAtTheMaximumPowerPoint) {
  model.RSCablageEff = 300;
  model.VDiodeSerieEff = 0.7;
  TIVCurveTable table;
  table.CalculTableCaract(model, 2);
  struct Case {
    double G, T;
  };
  for (const Case c : {Case{600, 45}, Case{750, 30}, Case{340, 15}}) {
    TArrayIV iv(model, hour, &table);
    iv.PMaxChamp(c.G, c.T, 1, 1e-5, true);
    const double v = hour.VChMax, i = hour.IChMax;
    hour.StartHour();
    EXPECT_NEAR(iv.CaractICh(c.G, c.T, v, 1, kIVWithWiring, 1e-6), i, 2e-3 * i) << "direct " << c.G;
    EXPECT_NEAR(iv.CaractICh(c.G, c.T, v, 1, kIVWithWiring, -1), i, 5e-3 * i) << "profile " << c.G;
    // The table's 11-point curves are coarser at the knee.
    EXPECT_NEAR(iv.CaractICh(c.G, c.T, v, 1, kIVWithWiring, 0), i, 2e-2 * i) << "table " << c.G;
    EXPECT_NEAR(iv.CaractVCh(c.G, c.T, i, 1, kIVWithWiring, 1e-6), v, 2e-3 * v) << "direct V " << c.G;
    EXPECT_NEAR(iv.CaractVCh(c.G, c.T, i, 1, kIVWithWiring, -1), v, 5e-3 * v) << "profile V " << c.G;
  }
}

TEST_F(ArrayIV, DarkArrayGivesNoCurrent) {
  TArrayIV iv(model, hour);
  EXPECT_EQ(iv.CaractICh(1, 25, 100, 1, 0, 1e-6), 0);
  EXPECT_EQ(iv.CaractICh(0.5, 25, 100, 1, 0, 1e-6), 0);
  EXPECT_EQ(iv.CaractVCh(1, 25, 1, 1, 0, 1e-6), 0);
}

TEST_F(ArrayIV, CubicCurveSpacesHalfInVoltageHalfInCurrent) {
  TArrayIV iv(model, hour);
  TProfile c(3, 11);
  iv.CubiqueI_V(1000, 25, 1, 0, 11, c);
  ASSERT_EQ(c.NPtsEff, 11);
  const double vmp = hour.VChMax, imp = hour.IChMax;
  const double fv[] = {0, 0.25, 0.5, 0.75, 0.875};
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(c.P(k).X, fv[k - 1] * vmp, 1e-6) << k;
  // Point 5 lies just below the maximum power point: the current-spaced points start at most at its current.
  const double impEff = std::min(imp, c.P(5).Y * (1 - 1.0 / 11));
  const double fi[] = {1, 0.875, 0.75, 0.5, 0.25, 0};
  for (int k = 6; k <= 11; ++k) EXPECT_NEAR(c.P(k).Y, fi[k - 6] * impEff, 1e-6) << k;
  // The last point is the open circuit of 16 modules.
  EXPECT_NEAR(c.P(11).X, 16 * mod->CaractV(1000, 25, 0, 1, 1e-6), 1e-2);
}

TEST_F(ArrayIV, CurveAfterTheSamePointIsTheSameCurve) {
  // The characteristic takes the hour's maximum power point when the engine just asked for the same one; the curve
  // must be the one built from scratch, point for point, and another condition must not be answered from it.
  model.RSCablageEff = 300;
  model.VDiodeSerieEff = 0.7;
  TSubArrayHour fresh;
  fresh.NStringChEff = 2;
  TProfile a(3, kCaractChIPoints), b(3, kCaractChIPoints), other(3, kCaractChIPoints);
  TArrayIV(model, fresh).CubiqueI_V(640, 41, 1, kIVWithWiring, kCaractChIPoints, a);
  TArrayIV iv(model, hour);
  iv.PMaxChamp(640, 41, 1, 1e-5, true);
  iv.CubiqueI_V(640, 41, 1, kIVWithWiring, kCaractChIPoints, b);
  ASSERT_EQ(a.NPtsEff, b.NPtsEff);
  for (int k = 1; k <= a.NPtsEff; ++k) {
    EXPECT_EQ(a.P(k).X, b.P(k).X) << k;
    EXPECT_EQ(a.P(k).Y, b.P(k).Y) << k;
  }
  iv.CubiqueI_V(640, 41, 1, 0, kCaractChIPoints, other);  // without wiring: its own point
  EXPECT_GT(other.PointYMax(1), 0);
  EXPECT_GT(hour.PChMax, fresh.PChMax);
}

TEST_F(ArrayIV, TableExtrapolatesBeyondItsIrradianceGrid) {
  TIVCurveTable table;
  table.CalculTableCaract(model, 2);
  TArrayIV iv(model, hour, &table);
  // At a low voltage the current is the photocurrent: proportional to the irradiance, linear in it, so the end
  // rows' straight line holds below 10 and above 1050 W/m².
  for (double g : {5.0, 1200.0}) {
    const double direct = iv.CaractICh(g, 25, 100, 1, kIVWithWiring, 1e-6);
    EXPECT_NEAR(iv.CaractICh(g, 25, 100, 1, kIVWithWiring, 0), direct, 0.01 * direct + 1e-3) << g;
  }
}

TEST_F(ArrayIV, OperatingPointsAtAGivenPower) {
  TArrayIV iv(model, hour);
  iv.CubiqueI_V(900, 35, 1, 0, kCaractChIPoints, hour.CaractChI);
  const double pMax = iv.PMaxArrayFromProfile(false);
  const double vMax = hour.VChMax;
  double i1, v1, i2, v2;
  // Within the tolerance of the maximum: one point, the maximum itself, twice.
  EXPECT_EQ(iv.CaractChampPuiss(pMax * 0.999, 900, 35, i1, v1, i2, v2, false, 0.5), 1);
  EXPECT_NEAR(v1, vMax, 2e-3 * vMax);
  EXPECT_EQ(v2, v1);
  // Half the power: one crossing on each side of the maximum, both at that power.
  EXPECT_EQ(iv.CaractChampPuiss(pMax / 2, 900, 35, i1, v1, i2, v2, false, 0.1), 2);
  EXPECT_LT(v1, vMax);
  EXPECT_GT(v2, vMax);
  EXPECT_NEAR(v1 * i1, pMax / 2, 1e-6 * pMax);
  EXPECT_NEAR(v2 * i2, pMax / 2, 1e-6 * pMax);
  // The current at the crossing agrees with the curve.
  EXPECT_NEAR(hour.CaractChI.Interpole(v2, 1), i2, 0.01 * i2);
  // Above the maximum: none.
  EXPECT_EQ(iv.CaractChampPuiss(pMax * 1.2, 900, 35, i1, v1, i2, v2, false, 0.1), 0);
}

TEST_F(ArrayIV, MismatchAtTheMaximumPowerPoint) {
  TArrayIV iv(model, hour);
  iv.CubiqueI_V(1000, 25, 1, 0, kCaractChIPoints, hour.CaractChI);
  const double p = iv.PMaxArrayFromProfile(false);
  const double v = hour.VChMax;
  model.PMismMPP = 2;
  // 2 % of the power, 1 % of the voltage.
  EXPECT_NEAR(iv.PMaxArrayFromProfile(true), 0.98 * p, 1e-9 * p);
  EXPECT_NEAR(hour.VChMax, 0.99 * v, 1e-9 * v);
  EXPECT_NEAR(hour.IChMax, 0.98 * p / (0.99 * v), 1e-9);

  // No mismatch leaves the curve alone; 2 % reshapes it below the maximum and keeps the short circuit.
  TProfile before;
  before.CopyInst(&hour.CaractChI);
  model.PMismMPP = 0;
  iv.CubiqueMismatch(1000, 25);
  EXPECT_TRUE(hour.CaractChI.Equal(before));
  model.PMismMPP = 2;
  iv.CubiqueMismatch(1000, 25);
  const double pAfter = iv.PMaxArrayFromProfile(false);
  EXPECT_LT(pAfter, p);
  EXPECT_GT(pAfter, 0.9 * p);
}

TEST(ArrayIVKnee, StraighteningStopsWhateverTheCurve) {
  // A piece that keeps bending upward however close its end comes: the steps stop before the end reaches the
  // start of the piece.
  TProfile c(3, 4);
  c.AddPoint(0, 0);
  c.AddPoint(10, 0);
  c.AddPoint(11, 100);
  c.AddPoint(12, 1000);
  c.Compile(kPrfOptSortUnique);
  const int steps = StraightenKnee(c, 2);
  EXPECT_GT(c.P(3).X, c.P(2).X);
  EXPECT_LT(steps, 1000);
}

TEST_F(ArrayIV, TwoOrientationsAddTheirCurrents) {
  TArrayIV iv(model, hour);
  TProfile low(3, 20), high(3, 20);
  iv.CubiqueI_V(800, 50, 1, 0, 20, high);  // hotter: the lower open-circuit voltage
  iv.CubiqueI_V(400, 20, 1, 0, 20, low);   // cooler: the higher open-circuit voltage
  const double vocCool = low.P(low.NPtsEff).X;
  ASSERT_GT(vocCool, high.P(high.NPtsEff).X);
  const double isc = low.P(1).Y + high.P(1).Y;
  // Given either way round, the sum takes the voltages of the curve reaching higher.
  for (int order = 0; order < 2; ++order) {
    hour.StartHour();
    if (order == 0)
      iv.SetCaractMixed(&low, &high);
    else
      iv.SetCaractMixed(&high, &low);
    EXPECT_TRUE(hour.IsCaractCHIMixed);
    EXPECT_NEAR(hour.CaractChI.Interpole(0, 1), isc, 1e-6 * isc) << order;
    EXPECT_NEAR(hour.CaractChI.P(hour.CaractChI.NPtsEff).X, vocCool, 1e-6) << order;
  }
  // One curve missing: the other is copied.
  hour.StartHour();
  iv.SetCaractMixed(nullptr, &low);
  EXPECT_TRUE(hour.CaractChI.Equal(low));
}

TEST_F(ArrayIV, CurveRescaledOnceToTheHoursArrayOutput) {
  TArrayIV iv(model, hour);
  hour.PArrOUTArrLss = 9000;
  hour.UArrOUTArrLss = 560;
  iv.SetCaractChAfterArrayLosses(900, 40, 1);
  ASSERT_TRUE(hour.IsCaractCHIGlobEff);
  // The curve's maximum is now the array's output after the losses.
  const double p = iv.PMaxArrayFromProfile(false);
  EXPECT_NEAR(p, 9000, 0.005 * 9000);
  EXPECT_NEAR(hour.VChMax, 560, 0.02 * 560);
  // A second call changes nothing.
  hour.PArrOUTArrLss = 5000;
  iv.SetCaractChAfterArrayLosses(900, 40, 1);
  EXPECT_NEAR(iv.PMaxArrayFromProfile(false), p, 1e-9);
}

TEST_F(ArrayIV, CurveLeftUnscaledIsTheModulesCurveCompiledInFull) {
  // Without an output voltage after the losses the module's curve is kept as it is: compiled whole (its pieces
  // read by any later interpolation), not only where its maximum was searched.
  TArrayIV iv(model, hour);
  hour.PArrOUTArrLss = 9000;
  hour.UArrOUTArrLss = 0;
  iv.SetCaractChAfterArrayLosses(900, 40, 1);
  TProfile whole(3, kCaractChIPoints);
  ASSERT_TRUE(mod->IVProfile(900, 40, 1, whole, false, false, -1.0, 10.0, {}).IsEmpty());
  const TProfile& kept = hour.CaractChI;
  ASSERT_EQ(kept.NPtsEff, whole.NPtsEff);
  for (int32_t i = 1; i <= whole.NPtsEff; ++i) EXPECT_EQ(kept.P(i), whole.P(i)) << "point " << i;
  // Its maximum is the module's.
  EXPECT_NEAR(iv.PMaxArrayFromProfile(false), mod->MppPoint(900, 40, 1, 1e-5).P, 0.002 * 400);
}

// The cases the model does not know are told to the developer (outside debug mode: the error log) and answered
// plainly: a curve without points has no maximum, a curve of three points not from a known source stays as it is,
// an unknown optimizer kind gives the module string's voltage.
TEST_F(ArrayIV, CasesOutsideTheModelWarnTheDeveloper) {
  struct Case {
    const char* what;
    std::function<void(TArrayIV&)> run;
    const char* warning;
  };
  const Case cases[] = {
      {"curve without points",
       [this](TArrayIV& aIV) {
         hour.CaractChI.NPtsEff = 0;
         EXPECT_EQ(aIV.PMaxArrayFromProfile(false), 0);
       },
       "MessageTest     |PMaxChampCubique    |Cubic profile: CaractChI = "},
      {"three points of no known source",
       [this](TArrayIV& aIV) {
         TProfile& c = hour.CaractChI;
         c.NPtsEff = 0;
         for (const double v : {0.0, 300.0, 600.0}) c.AddPoint(v, 10 - v / 100);
         model.NoSubArray = 2;
         hour.PArrOUTArrLss = 9000;
         hour.UArrOUTArrLss = 560;
         aIV.SetCaractChAfterArrayLosses(900, 40, 1);
         EXPECT_FALSE(hour.IsCaractCHIGlobEff);
         ASSERT_EQ(c.NPtsEff, 3);
         EXPECT_EQ(c.P(2).X, 300);
         EXPECT_EQ(c.P(2).Y, 7);
       },
       ", Subarray = 2"},
      {"optimizer kind unknown",
       [this](TArrayIV& aIV) {
         const double plain = aIV.VAbsMaxArray(false);
         model.OptimizerType = opLast;
         EXPECT_NEAR(aIV.VAbsMaxArray(false), plain, 1e-9);
         model.OptimizerType = opNone;
       },
       "Définir pour Optimizer Last"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    TArrayIV iv(model, hour);
    c.run(iv);
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    EXPECT_NE(log.str().find(c.warning), std::string::npos) << log.str();
  }
}

TEST_F(ArrayIV, HighestVoltageAtTheLowestDesignTemperature) {
  TArrayIV iv(model, hour);
  // Crystalline silicon gains about 0.3 %/K of open-circuit voltage: 35 K below 25 °C is 8 to 14 % more.
  const double v = iv.VAbsMaxArray(false);
  EXPECT_GT(v, 1.08 * 16 * 49.5);
  EXPECT_LT(v, 1.14 * 16 * 49.5);
  model.DesignTempMin = 25;
  EXPECT_NEAR(iv.VAbsMaxArray(false), 16 * 49.5, 0.005 * 16 * 49.5);
}

TEST_F(ArrayIV, IrradianceForAGivenMaximumPower) {
  TArrayIV iv(model, hour);
  const double target = iv.PMaxChamp(640, 35, 1, 1e-5, false);
  const double g = iv.GlobEff_FromPMax(target, 0, 0, 35, 1, 0.5);
  EXPECT_NEAR(g, 640, 0.5);
  EXPECT_NEAR(hour.PChMax, target, 1);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(ArrayIVOptimizers, OutputCurveOfParallelOptimizerStrings) {
  // Ampt optimizers holding a constant power between their current and voltage limits (600 V): 3 strings of 2
  // carrying 6 kW give 1 kW per optimizer; the curve seen by the inverter is 2 x the voltage, 3 x the current,
  // 6 kW along its plateau up to 1200 V.
  TOptimizer opt;
  opt.OptimizType = opAmpt;
  opt.Converter->IMaxAC = 10;
  opt.Converter->ILimSlope = -2;
  opt.Converter->VLimSlope = -500;
  opt.Converter->VOutMax = 600;
  opt.Converter->PNomConv = 6;
  opt.Converter->PThresh = 5;
  auto mod = testing_array::Module400();
  TSubArrayModel model = testing_array::Model(*mod);
  model.OptimizerType = opAmpt;
  model.Optimizer = &opt;
  model.OptimizerCurves = &opt;
  model.NOptSerie = 2;
  TSubArrayHour hour;
  hour.NStringChEff = 3;
  TArrayIV iv(model, hour);
  double u = 0, i = 0;
  EXPECT_EQ(iv.SetCaractCh_DCConv(800, 40, 6000, 3, u, i), 0);
  EXPECT_TRUE(hour.UsesCaractCHI);
  EXPECT_TRUE(hour.VOperModified);
  EXPECT_NEAR(u * i, 6000, 0.01 * 6000);
  const TProfile& c = hour.CaractChI;
  EXPECT_NEAR(c.P(c.NPtsEff).X, 1200, 1e-6);
  EXPECT_NEAR(c.Interpole(800, 1) * 800, 6000, 0.01 * 6000);
  // A curve already there is kept.
  EXPECT_EQ(iv.SetCaractCh_DCConv(800, 40, 3000, 3, u, i), 0);
  EXPECT_NEAR(c.P(c.NPtsEff).X, 1200, 1e-6);
}

}  // namespace
}  // namespace tarvik
