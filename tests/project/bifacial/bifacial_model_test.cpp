// The two-dimensional rear-side geometry against figures worked out independently: the sky view factor of a plane
// ((1 + cos t) / 2), the beam-lit share of the ground with the sun at the zenith ((P - W cos t) / P), the diffuse
// acceptance of the ground tending to 1 as the rows move apart, view factors of a ground strip to flat rows by
// Hottel's crossed strings (for an elementary strip: (cos a1 - cos a2) / 2 between the edges' directions), the
// closure of a ground point's hemisphere (sky + rear + front = 1 without incidence losses), and the rear face's
// sky view factor of an inner row in the 2D closed form (1 - cos(t - e)) / 2, e the next row's top edge height.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"

namespace tarvik {
namespace {

constexpr double kBmPi = 3.141592653589793;
constexpr double kDeg = kBmPi / 180;

// Unlimited sheds of the demo's geometry unless told otherwise, incidence losses off.
void SetSheds(TBiFacialShedModel& m, double aPitch, double aWidth, double aTiltDeg, double aHeight) {
  TOrientParams& o = m.OrientParams();
  o.Pitch = aPitch;
  o.CollectorWidth = aWidth;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = aTiltDeg * kDeg;
  o.InstAzim = 0;
  o.NSheds = 0;
  m.HeightGr = aHeight;
  m.IAMSheds->IAMMode = imNone;
}

TEST(BifacialModel, SkyViewFactorOfAPlane) {
  for (double tiltDeg : {0.0, 25.0, 60.0, 90.0}) {
    TBiFacialShedModel m;
    m.OrientParams().InstTilt = tiltDeg * kDeg;
    EXPECT_NEAR(m.IntegraleDiffus(0, 30, 45), (1 + std::cos(tiltDeg * kDeg)) / 2, 2e-3) << tiltDeg;
  }
}

TEST(BifacialModel, BeamOnGroundWithTheSunAtTheZenith) {
  struct Case {
    double Pitch, Width, TiltDeg;
  };
  for (const Case c : {Case{5, 2, 25}, Case{6, 3, 25}, Case{10, 2, 60}, Case{4, 2, 0}}) {
    TBiFacialShedModel m;
    SetSheds(m, c.Pitch, c.Width, c.TiltDeg, 1.5);
    const double expected = (c.Pitch - c.Width * std::cos(c.TiltDeg * kDeg)) / c.Pitch;
    EXPECT_NEAR(m.BeamOnGroundFraction(kBmPi / 2), expected, 1e-9) << c.Pitch << " " << c.TiltDeg;
    // Just off the zenith the strip moves but keeps its width.
    EXPECT_NEAR(m.BeamOnGroundFraction(kBmPi / 2 + 1e-4), expected, 1e-3) << c.Pitch << " " << c.TiltDeg;
  }
}

TEST(BifacialModel, GroundAcceptanceTendsToOneAsTheRowsMoveApart) {
  double last = 0;
  for (double pitch : {5.0, 20.0, 100.0, 1000.0}) {
    TBiFacialShedModel m;
    SetSheds(m, pitch, 2, 25, 1.5);
    const double a = m.GroundDiffuseAcceptance(pitch / 2, 0);
    EXPECT_GT(a, last) << pitch;
    last = a;
  }
  EXPECT_GT(last, 0.99);
}

// Flat rows (tilt 0) at height H: the undersides seen from a ground point are strips at one height, never hiding
// each other; by crossed strings each gives ((x2 - x0) / r2 - (x1 - x0) / r1) / 2.
double CrossedStringsFlatRows(double x0, double aPitch, double aWidth, double aHeight) {
  double f = 0;
  for (int k = -400; k <= 400; ++k) {
    const double x1 = k * aPitch, x2 = x1 + aWidth;
    const double c1 = (x1 - x0) / std::hypot(x1 - x0, aHeight), c2 = (x2 - x0) / std::hypot(x2 - x0, aHeight);
    f += (c2 - c1) / 2;
  }
  return f;
}

TEST(BifacialModel, RearViewFactorOfFlatRowsIsHottelsCrossedStrings) {
  struct Case {
    double Pitch, Width, Height, X;
  };
  // Points at the middle of a gap or of a row see the same on both sides; the others do not.
  for (const Case c : {Case{5, 2, 1.5, 3.5}, Case{5, 2, 1.5, 1.0}, Case{5, 2, 1.5, 2.4}, Case{5, 2, 1.5, 0.3},
                       Case{4, 2, 0.5, 3.0}, Case{8, 2, 2.0, 6.5}}) {
    TBiFacialShedModel m;
    SetSheds(m, c.Pitch, c.Width, 0, c.Height);
    const double back = m.ViewFactorBack(c.X, 0);
    EXPECT_NEAR(back, CrossedStringsFlatRows(c.X, c.Pitch, c.Width, c.Height), 0.01) << c.Pitch << " " << c.X;
    EXPECT_NEAR(m.ViewFactorFront(c.X, 0), 0, 1e-12) << "the top side is not seen from below";
    EXPECT_NEAR(m.GroundDiffuseAcceptance(c.X, 0) + back, 1, 0.01) << c.Pitch << " " << c.X;
  }
}

// The ground's mean view of the rows' rear faces, over the points of one pitch: for flat rows at any height each
// underside sees nothing but the ground, so by reciprocity over a pitch P a width W of undersides gives the
// ground a mean view factor of W / P; their top faces are not seen. Trackers held flat (rotation 0) are such rows.
TEST(BifacialModel, GroundsMeanViewOfTheRearFacesOfFlatRows) {
  struct Case {
    double Pitch, Width, Height;
  };
  for (const Case c : {Case{5, 2, 1.5}, Case{4, 2, 0.5}, Case{8, 2, 2.0}}) {
    TBiFacialShedModel m;
    SetSheds(m, c.Pitch, c.Width, 0, c.Height);
    m.CalculGroundPoints(false);
    EXPECT_NEAR(m.ViewFactorBackGlobal(0), c.Width / c.Pitch, 0.01) << c.Pitch << " " << c.Height;
    EXPECT_NEAR(m.ViewFactorFrontGlobal(0), 0, 1e-9) << c.Pitch << " " << c.Height;
    TBiFacialTrackerModel t;
    TOrientParams& o = t.OrientParams();
    o.Pitch = c.Pitch;
    o.CollectorWidth = c.Width;
    o.LeftBandWidth = o.RightBandWidth = 0;
    o.MinPhi = -60 * kDeg;
    o.MaxPhi = 60 * kDeg;
    t.HeightGr = c.Height;
    t.IAMSheds->IAMMode = imNone;
    t.CalculGroundPoints(false);
    // The points of a pitch hold both its ends, for trackers each in the middle of a gap, which sees the least of
    // the rows: close to the ground (0.5 m) the mean comes 0.013 low.
    EXPECT_NEAR(t.ViewFactorBackGlobal(0), c.Width / c.Pitch, 0.015) << "trackers " << c.Pitch << " " << c.Height;
  }
}

TEST(BifacialModel, GroundPointHemisphereCloses) {
  // Every direction from the ground reaches the sky or a face of a row.
  for (double x : {0.0, 0.9, 2.5, 4.2}) {
    TBiFacialShedModel m;
    SetSheds(m, 5, 2, 25, 1.5);
    const double sum = m.GroundDiffuseAcceptance(x, 0) + m.ViewFactorBack(x, 0) + m.ViewFactorFront(x, 0);
    EXPECT_NEAR(sum, 1, 0.015) << "sheds x = " << x;
  }
  for (double phiDeg : {-40.0, 0.0, 30.0}) {
    TBiFacialTrackerModel t;
    TOrientParams& o = t.OrientParams();
    o.Pitch = 5;
    o.CollectorWidth = 2;
    o.LeftBandWidth = o.RightBandWidth = 0;
    t.HeightGr = 1.5;
    t.IAMSheds->IAMMode = imNone;
    for (double x : {-2.0, 0.0, 1.2}) {
      const double phi = phiDeg * kDeg;
      const double sum = t.GroundDiffuseAcceptance(x, phi) + t.ViewFactorBack(x, phi) + t.ViewFactorFront(x, phi);
      EXPECT_NEAR(sum, 1, 0.015) << "trackers phi = " << phiDeg << " x = " << x;
    }
  }
}

TEST(BifacialModel, RearSkyOfAnInnerRowIsTheClosedForm) {
  struct Case {
    double Pitch, Width, TiltDeg, U;  // U: position along the width from the lower edge
  };
  for (const Case c : {Case{5, 2, 25, 0}, Case{5, 2, 25, 1}, Case{5, 2, 25, 2}, Case{6, 3, 40, 1.5}, Case{4, 2, 60, 0.5}}) {
    TBiFacialShedModel m;
    SetSheds(m, c.Pitch, c.Width, c.TiltDeg, 1.5);
    const double t = c.TiltDeg * kDeg, rest = c.Width - c.U;
    const double e = std::atan2(rest * std::sin(t), c.Pitch + rest * std::cos(t));
    EXPECT_NEAR(m.CalculRearDiffuseFactor(imNone, c.U), (1 - std::cos(t - e)) / 2, 0.004)
        << c.Pitch << " " << c.TiltDeg << " " << c.U;
  }
}

TEST(BifacialModel, HourSumsOverThePointsMatchThePointByPointSum) {
  TBiFacialShedModel m;
  SetSheds(m, 5, 2, 25, 1.5);
  m.IAMSheds->IAMMode = imFresnelSmooth;
  m.IAMSheds->InitProfil(0);
  m.CalculGroundPoints(true);
  for (double transm : {0.0, 0.1}) {
    m.PrepareHourSums(transm);
    for (double aDeg = 3; aDeg < 178; aDeg += 1.7) {
      const double a = aDeg * kDeg;
      double back = 0, front = 0, b = 0, f = 0;
      for (const TGroundPoint& g : m.GroundPoints) {
        back += m.GlobalBackFromPoint(a, 0, 800, 150, transm, 0.25, &g);
        front += m.GlobalFrontFromPoint(a, 0, 800, 150, transm, 0.25, &g);
      }
      m.SumReflectedFromPoints(a, 0, 800, 150, transm, 0.25, b, f);
      EXPECT_NEAR(b, back, 1e-9 + 1e-9 * back) << aDeg;
      EXPECT_NEAR(f, front, 1e-9 + 1e-9 * front) << aDeg;
    }
  }
}

TEST(BifacialModel, ChangesThatNeedNewIntegrals) {
  struct Case {
    bool Trackers;
    const char* What;
    void (*Change)(TOrientParams&, double&);
    int Bits;
  };
  const Case cases[] = {
      {false, "sheds tilt", [](TOrientParams& o, double&) { o.InstTilt += 0.02; }, 1 << 0},
      {false, "sheds tracker angle", [](TOrientParams& o, double&) { o.InstPhi += 0.3; }, 0},
      {false, "sheds axis azimuth", [](TOrientParams& o, double&) { o.AxisAzim += 0.3; }, 0},
      {false, "pitch by 0.02 m", [](TOrientParams& o, double&) { o.Pitch += 0.02; }, 0},
      {false, "pitch by 0.03 m", [](TOrientParams& o, double&) { o.Pitch += 0.03; }, 1 << 5},
      {false, "height", [](TOrientParams&, double& h) { h += 0.1; }, 1 << 6},
      {true, "trackers tilt", [](TOrientParams& o, double&) { o.InstTilt += 0.3; }, 0},
      {true, "trackers rotation", [](TOrientParams& o, double&) { o.InstPhi += 0.3; }, 0},
      {true, "trackers axis azimuth", [](TOrientParams& o, double&) { o.AxisAzim += 0.3; }, 1 << 3},
      {true, "trackers rotation limit", [](TOrientParams& o, double&) { o.MaxPhi -= 0.2; }, 1 << 8},
      {true, "trackers backtracking", [](TOrientParams& o, double&) { o.UsesBacktracking = !o.UsesBacktracking; }, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TBiFacialShedModel> m;
    if (c.Trackers)
      m = std::make_unique<TBiFacialTrackerModel>();
    else
      m = std::make_unique<TBiFacialShedModel>();
    SetSheds(*m, 5, 2, 25, 1.5);
    EXPECT_NE(m->IsModifParams(m->LastSimulInitPar), 0) << "a new model is computed first";
    m->LastSimulInitPar = m->SetLastParams();
    c.Change(m->OrientParams(), m->HeightGr);
    EXPECT_EQ(m->IsModifParams(m->LastSimulInitPar), c.Bits) << c.What;
  }
}

TEST(BifacialModel, OtherFieldTypesGiveNothing) {
  TBiFacialShedModel m;
  SetSheds(m, 5, 2, 25, 1.5);
  m.OrientParams().SetFieldType(ftFixedPlane);
  m.OrientParams().Pitch = 5;
  EXPECT_EQ(m.GroundDiffuseAcceptance(2, 0), 0);
  EXPECT_EQ(m.ViewFactorBack(2, 0), 0);
  EXPECT_EQ(m.BeamOnGroundFraction(kBmPi / 2), 0);
  EXPECT_FALSE(m.IsSkyVisible(2, kBmPi / 2));
  m.CalculGroundPoints(true);
  ASSERT_EQ(m.GroundPoints.size(), 100u);
  for (const TGroundPoint& g : m.GroundPoints) EXPECT_EQ(g.fViewFactBack, 0);
}

}  // namespace
}  // namespace tarvik
