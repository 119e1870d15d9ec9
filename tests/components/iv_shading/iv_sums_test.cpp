// Series and parallel sums of current-voltage curves against hand figures and against the module's one-diode
// model evaluated point by point (voltages add at equal current, currents add at equal voltage).
#include <gtest/gtest.h>

#include <cmath>

#include "components/iv_shading/pv_module_shd.h"
#include "components/iv_shading/iv_shading_fixture.h"

namespace tarvik {
namespace {

using iv_testing::CurrentAtV;
using iv_testing::FillExpCurve;
using iv_testing::VoltageAtI;

class IVSums : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
    // The module curve at STC with the segment of its bypass diodes.
    mod.Mode = 1;
    mod.SetCapacity(60);
    ASSERT_TRUE(shd.IVProfile(1000, 25, 1, mod, true, false, -40, 30, "test").HasNoErrorOrWarning());
    ASSERT_GT(shd.ResDiodePrf(&mod), 0);
  }
  TPVModuleShd shd;
  TProfile mod{1, 0};
};

TEST_F(IVSums, EmptySumTakesTheElementsInSeries) {
  TProfile sum(1, 0);
  EXPECT_TRUE(shd.AddSerie(&mod, &sum, 3, 0, 0).HasNoErrorOrWarning());
  ASSERT_EQ(sum.NPtsEff, mod.NPtsEff);
  for (int32_t k = 1; k <= mod.NPtsEff; ++k) EXPECT_NEAR(sum.P(k).X, 3 * mod.P(k).X, 1e-9);
  EXPECT_NEAR(sum.P(sum.NPtsEff).Y, 0, 1e-9);
  // Nothing to add: N = 0, or a dead element.
  TProfile before(1, 0);
  before.CopyInst(&sum);
  EXPECT_TRUE(shd.AddSerie(&mod, &sum, 0, 0, 0).IsEmpty());
  TProfile dead(1, 0);
  FillExpCurve(dead, 1e-10, 10, 10);
  shd.AddSerie(&dead, &sum, 1, 0, 0);
  EXPECT_TRUE(sum.Equal(before));
  // N = 0 leaves an empty sum empty (not a curve at 0 V).
  TProfile empty(1, 0);
  EXPECT_TRUE(shd.AddSerie(&mod, &empty, 0, 0, 0).IsEmpty());
  EXPECT_EQ(empty.NPtsEff, 0);
  // An invalid element is refused.
  TProfile invalid(1, 2);
  EXPECT_EQ(shd.AddSerie(&invalid, &sum, 1, 0, 0).ErrCode, ewPAN_AddSerie_NullProfile);
  EXPECT_TRUE(sum.Equal(before));
}

// Modules in series against the one-diode model: at each current the string's voltage is N times the module's.
TEST_F(IVSums, SeriesVoltagesAddAtEqualCurrent) {
  const double voc = shd.CaractV(1000, 25, 0, 1, 1e-6);
  struct Case {
    int32_t first, added, n;
  };
  // (first group, added group, count of added): total modules first + added × n.
  const Case cases[] = {{1, 1, 1}, {1, 1, 19}, {2, 1, 3}};
  for (const Case& c : cases) {
    TProfile sum(1, 0), add(1, 0);
    ASSERT_TRUE(shd.AddSerie(&mod, &sum, c.first, 0, 0).HasNoErrorOrWarning());
    add.CopyInst(&mod);
    add.MultTableC(c.added, 1, 0);
    ASSERT_TRUE(shd.AddSerie(&add, &sum, c.n, 0, 0).HasNoErrorOrWarning());
    const int32_t total = c.first + c.added * c.n;
    EXPECT_LE(sum.NPtsEff, 60);
    // Against the curve summed by hand (the module curve's own voltage times the count) and against the one-diode
    // model: voltages at a current where the curve falls steeply, currents at a voltage where it is flat.
    for (double i : {0.5, 3.0, 6.0, 8.0, 9.5}) {
      EXPECT_NEAR(VoltageAtI(sum, i), total * VoltageAtI(mod, i), 0.003 * total * voc) << total << " modules at " << i;
      EXPECT_NEAR(VoltageAtI(sum, i), total * shd.CaractV(1000, 25, i, 1, 1e-7), 0.003 * total * voc) << total;
    }
    for (double f : {0.1, 0.4, 0.7}) {
      const double v = f * voc;
      EXPECT_NEAR(CurrentAtV(sum, total * v), CurrentAtV(mod, v), 0.003 * shd.ISC) << total << " modules at " << f;
      EXPECT_NEAR(CurrentAtV(sum, total * v), shd.CaractI(1000, 25, v, 1, 1e-7), 0.003 * shd.ISC) << total;
    }
    EXPECT_NEAR(sum.InterpoleInv(0, 1e-6), total * voc, 0.001 * total * voc) << total;
    EXPECT_NEAR(iv_testing::PmaxDense(sum), total * iv_testing::PmaxDense(mod), 0.003 * total * iv_testing::PmaxDense(mod));
  }
}

TEST_F(IVSums, MoreThanTheLargestPointCountLeavesTheSum) {
  TProfile sum(1, 0);
  shd.AddSerie(&mod, &sum, 1, 0, 0);
  TProfile before(1, 0);
  before.CopyInst(&sum);
  // A current step of a two-hundredth of the start current needs about 200 points.
  EXPECT_EQ(shd.AddSerie(&mod, &sum, 1, 200, 0).ErrCode, ewPAN_AddSerie_MaxPoints);
  EXPECT_TRUE(sum.Equal(before));
}

TEST_F(IVSums, BothDiodeSegmentsCombine) {
  // Two curves with diode segments, 8 A (sum) and 5 A (added).
  TPVModuleShd m;
  iv_testing::SetHandDiode(m);
  TProfile sum(1, 0), add(1, 0);
  FillExpCurve(sum, 8, 14, 20);
  FillExpCurve(add, 5, 14, 20);
  m.SetDiodePrf(&sum);
  m.SetDiodePrf(&add);
  ASSERT_GT(m.ResDiodePrf(&sum), 0);
  ASSERT_GT(m.ResDiodePrf(&add), 0);
  const double knee = sum.P(2).X + add.P(2).X;
  EXPECT_TRUE(m.AddSerie(&add, &sum, 1, 0, 0).HasNoErrorOrWarning());
  EXPECT_EQ(sum.P(3).X, 0);
  EXPECT_NEAR(sum.P(3).Y, 8, 1e-9);
  EXPECT_NEAR(sum.P(2).X, knee, 1e-12);
  // The knee current lies on the curve's slope above 0 V: a little above the short-circuit current.
  EXPECT_GT(sum.P(2).Y, 8);
  EXPECT_LT(sum.P(2).Y, 8 + 1.4 / 5 + 1e-9);
  // The diode resistances in series (to 0.05 %: the knee's current is set afterwards on the slope of the curve's
  // points above 0 V, which the sum samples).
  EXPECT_NEAR((sum.P(2).X - sum.P(1).X) / (sum.P(1).Y - sum.P(2).Y), 0.02, 1e-5);
  for (int32_t k = 4; k <= sum.NPtsEff; ++k) EXPECT_GT(sum.P(k).X, 0) << k;
  // Above the added element's short-circuit current its diode carries the difference: the sum's voltage is the
  // 8 A curve's minus the diode drop; below, both curves add.
  TProfile ref8(1, 0), ref5(1, 0);
  FillExpCurve(ref8, 8, 14, 20);
  FillExpCurve(ref5, 5, 14, 20);
  for (double i : {1.0, 3.0, 4.5}) EXPECT_NEAR(VoltageAtI(sum, i), VoltageAtI(ref8, i) + VoltageAtI(ref5, i), 0.15) << i;
}

TEST_F(IVSums, SubModuleOptionsBuildOrCancelTheDiode) {
  // Lit cells (sum) and shaded cells (added) without diode segments: option 1 gives the result its own segment,
  // whose 0 V point carries the current at which the summed voltage crosses 0 V.
  TProfile lit(1, 0), shaded(1, 0);
  FillExpCurve(lit, 9, 10, 30);
  FillExpCurve(shaded, 3, 2, 30);
  shd.SetRevCurve(&lit, -40);
  shd.SetRevCurve(&shaded, -40);
  TProfile sum(1, 0);
  sum.CopyInst(&lit);
  EXPECT_TRUE(shd.AddSerie(&shaded, &sum, 1, 0, 1).HasNoErrorOrWarning());
  ASSERT_GT(shd.ResDiodePrf(&sum), 0);
  EXPECT_EQ(sum.P(2).X, shd.VRevDiode);
  EXPECT_NEAR(sum.P(1).Y, 3 * shd.ISC, 1e-9);
  const double i0 = sum.P(3).Y;
  EXPECT_NEAR(lit.InterpoleInv(i0, 1e-6) + shaded.InterpoleInv(i0, 1e-6), 0, 0.05);

  // Option 3: no segment; the result starts from the first point of the curve with the lower largest current.
  sum.CopyInst(&lit);
  EXPECT_TRUE(shd.AddSerie(&shaded, &sum, 1, 0, 3).HasNoErrorOrWarning());
  EXPECT_EQ(shd.ResDiodePrf(&sum), 0);
  EXPECT_LE(sum.P(1).Y, shaded.P(1).Y + 1e-9);
  EXPECT_GT(sum.P(1).Y, shaded.P(1).Y * 0.9);
}

TEST_F(IVSums, ParallelCurrentsAddAtEqualVoltage) {
  const double voc = shd.CaractV(1000, 25, 0, 1, 1e-6);
  TProfile sum(1, 0), add(1, 0);
  add.CopyInst(&mod);
  // The first string starts the sum as an exact copy; three more identical strings at once.
  EXPECT_TRUE(shd.AddParall(&add, &sum, 1, 1, 1, 0, 0).IsEmpty());
  EXPECT_TRUE(sum.Equal(mod));
  EXPECT_TRUE(shd.AddParall(&add, &sum, 2, 3, 1, 0, 0).HasNoErrorOrWarning());
  EXPECT_TRUE(add.Equal(mod));  // the caller's curve is back
  EXPECT_LE(sum.NPtsEff, 60);
  // Both carry diode segments: the diodes' currents add, the knee is the lower one, the sum starts at 4 Isc.
  EXPECT_NEAR(sum.P(1).Y, 4 * mod.P(1).Y, 1e-9);
  EXPECT_NEAR(sum.P(2).X, mod.P(2).X, 1e-12);
  EXPECT_EQ(sum.P(3).X, 0);
  EXPECT_NEAR(sum.P(3).Y, 4 * shd.IscFromPrf(&mod), 1e-9);
  for (double v : {0.0, 10.0, 25.0, 32.0, 36.0, 39.0}) {
    const double iRef = 4 * shd.CaractI(1000, 25, v, 1, 1e-7);
    EXPECT_NEAR(CurrentAtV(sum, v), iRef, 0.01 * 4 * shd.ISC) << v;
  }
  EXPECT_NEAR(sum.P(sum.NPtsEff).Y, 0, 1e-9);
  EXPECT_NEAR(sum.P(sum.NPtsEff).X, voc, 0.002 * voc);
  // A curve without diode segment: the sum has none either and starts at 0 V with the summed current.
  TProfile plain(1, 0);
  FillExpCurve(plain, 5, 20, 30);
  ASSERT_TRUE(shd.AddParall(&plain, &sum, 5, 1, 1, 0, 0).HasNoErrorOrWarning());
  EXPECT_EQ(shd.ResDiodePrf(&sum), 0);
  EXPECT_EQ(sum.P(1).X, 0);
  EXPECT_NEAR(sum.P(1).Y, 4 * shd.IscFromPrf(&mod) + 5, 1e-6);
  // A missing curve leaves the sum.
  EXPECT_EQ(shd.AddParall(nullptr, &sum, 2, 1, 1, 0, 0).ErrCode, ewPAN_AddParall_NullProfile);
}

TEST_F(IVSums, ParallelOptionsAtTheLowerOpenCircuitVoltage) {
  TProfile c30(1, 0), c40(1, 0);
  FillExpCurve(c30, 5, 30, 40);
  FillExpCurve(c40, 5, 40, 40);
  struct Case {
    int32_t options;
    bool pointAt30, endsAt40, endsAt30;
  };
  const Case cases[] = {{1, true, true, false}, {3, true, false, true}, {0, false, false, false}};
  for (const Case& c : cases) {
    TProfile sum(1, 0);
    shd.AddParall(&c30, &sum, 1, 1, 1, 0, c.options);
    // A sum stopped on purpose at an open-circuit voltage is no fault.
    EXPECT_TRUE(shd.AddParall(&c40, &sum, 2, 1, 1, 0, c.options).HasNoErrorOrWarning()) << c.options;
    bool at30 = false;
    for (int32_t k = 1; k <= sum.NPtsEff; ++k) at30 = at30 || std::fabs(sum.P(k).X - 30) < 1e-6;
    EXPECT_EQ(at30, c.pointAt30) << c.options;
    const TProfilePoint& last = sum.P(sum.NPtsEff);
    if (c.endsAt40) {
      EXPECT_NEAR(last.X, 40, 0.05) << c.options;
      EXPECT_NEAR(last.Y, 0, 1e-9);
    } else if (c.endsAt30) {
      EXPECT_NEAR(last.X, 30, 1e-6);
      EXPECT_NEAR(last.Y, CurrentAtV(c40, 30), 0.02);
    } else {
      // The 30 V curve's reverse current pulls the sum to zero below 40 V.
      EXPECT_NEAR(last.Y, 0, 1e-9);
      EXPECT_LT(last.X, 39.5);
      EXPECT_GT(last.X, 30);
    }
  }
}

}  // namespace
}  // namespace tarvik
