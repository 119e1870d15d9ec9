// The bifacial initialisation kept per geometry and the hour's walk over the tracker points: a second
// initialisation of the same rows (another run of the variant, another line of a batch) gives the very values of
// a fresh one, bit for bit, over a year of hours; new rows are computed anew (parallel initialisations are in
// tests/threads); the ground points' values are the direct sky integrals'; the hour's sums over the tracker
// points are the sums of the points' own values, point by point; and the values of the model are those it gave
// before the initialisation was kept and the walk was made faster (a digest of every derived value and of every
// hour's output, exact).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kIcDeg = 0.017453292519943295;

// Rows 2 m wide, 5 m apart, 1.5 m above the ground: sheds tilted 25 deg or trackers on N-S axes within 60 deg.
void IcRows(TBiFacial& b, bool aTrackers, double aPitch = 5) {
  b.fBifacialModelKind = aTrackers ? bmTrackers2D : bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.fBiFacialityFactor = 0.7;
  b.ShedTransparentFrac = 0.05;
  b.CreateModels();
  TBiFacialShedModel* m = b.GetBifiModel();
  TOrientParams& o = m->OrientParams();
  o.Pitch = aPitch;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = aTrackers ? 0 : 25 * 0.01745329;
  o.MinPhi = -60 * 0.01745329;
  o.MaxPhi = 60 * 0.01745329;
  m->HeightGr = 1.5;
}

// The 8760 hours of a year at Greensboro, with the trackers turned toward the sun.
std::vector<TBifacialHourIn> IcYear(TBiFacial& b, bool aTrackers) {
  TGeoSite site;
  site.Latitude = 36.1 * kIcDeg;
  site.Longitude = -79.95 * kIcDeg;
  site.TimeZone = -5;
  TDate d{90, 1, 1, 0, 30, 0};
  TSunGeom sun(site, d);
  const TOrientParams& o = b.GetBifiModel()->OrientParams();
  std::vector<TBifacialHourIn> hours;
  for (int h = 0; h < 8760; ++h) {
    sun.SetDate(d);
    TBifacialHourIn in;
    in.HSol = sun.HSolR;
    in.AzSol = sun.AzSolR;
    const double s = std::max(std::sin(in.HSol), 0.0);
    in.GlobH = 900 * s;
    in.DiffH = 120 * s + 20 * s * s;
    in.BeamH = in.GlobH - in.DiffH;
    in.GlobEff = 0.9 * in.GlobH;
    in.DifITrp = in.DiffH * 0.9;
    in.AlbTrp = in.GlobH * 0.01;
    in.Month = d.Month;
    in.HasPlane = true;
    in.InclPlR = aTrackers ? 0 : 25 * 0.01745329;
    in.NRows = 0;
    if (aTrackers && in.HSol > 0)
      in.PhiAng = TOrientCalc::PhiUnlimTrackerExt(o, ProfileAngle(in.HSol, in.AzSol, o.AxisAzim - kBifiHalfPi), true);
    hours.push_back(in);
    TDateAddHours(d, 1);
  }
  return hours;
}

struct TIcDigest {
  uint64_t H = 1469598103934665603ull;
  void Add(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) {
      H ^= (bits >> (8 * k)) & 0xFF;
      H *= 1099511628211ull;
    }
  }
  void Add(const TProfile& p) {
    for (int k = 1; k <= p.NPtsEff; ++k) {
      Add(p.P(k).X);
      Add(p.P(k).Y);
    }
  }
};

// Every value the initialisation leaves for the hours, in one digest.
uint64_t IcInitDigest(const TBiFacial& b) {
  TIcDigest d;
  const TBiFacialShedModel* m = b.GetBifiModel();
  for (const TGroundPoint& g : m->GroundPoints) {
    d.Add(g.X);
    d.Add(g.fDiffuseAccept);
    d.Add(g.fViewFactBack);
    d.Add(g.fViewFactFront);
    if (g.isTracking) {
      d.Add(*g.pDiffuseAccept);
      d.Add(*g.pViewFactBack);
      d.Add(*g.pViewFactFront);
    }
  }
  d.Add(b.RearDiffuseFact);
  d.Add(b.RearDiffuseFactVal);
  d.Add(m->DiffOnGroundFracVal);
  d.Add(m->DiffOnGroundFracAver);
  return d.H;
}

// Every output of every hour of the year, and the outputs in order for the comparisons.
uint64_t IcYearDigest(TBiFacial& b, const std::vector<TBifacialHourIn>& aHours, std::vector<double>* bAll = nullptr) {
  TIcDigest d;
  TBifacialHourOut o;
  for (const TBifacialHourIn& h : aHours) {
    b.CalculBifacial(h, o);
    for (double v : {o.GlobEff, o.GlobGnd, o.ReflLss, o.BkVFLss, o.DifSBak, o.BmIncBk, o.BmSFBak, o.BIAMFBk, o.BeamBak,
                     o.BackShd, o.GlobBak, o.ReflFrt, o.ReflBck, o.GlobEffTot}) {
      d.Add(v);
      if (bAll != nullptr) bAll->push_back(v);
    }
  }
  return d.H;
}

TEST(BifacialInitCache, SecondInitialisationGivesTheFreshValuesExactly) {
  for (bool trackers : {false, true}) {
    SCOPED_TRACE(trackers ? "trackers" : "sheds");
    TBiFacialInitCache::Clear();
    TBiFacial fresh;
    IcRows(fresh, trackers);
    fresh.SimulInitialize(false, false, true);
    EXPECT_EQ(TBiFacialInitCache::Size(), 1u);
    const std::vector<TBifacialHourIn> hours = IcYear(fresh, trackers);
    std::vector<double> a, b;
    IcYearDigest(fresh, hours, &a);
    // Another object of the same rows (as each run makes its own copy) takes the kept initialisation.
    TBiFacial kept;
    IcRows(kept, trackers);
    kept.SimulInitialize(false, false, true);
    EXPECT_EQ(TBiFacialInitCache::Size(), 1u);
    EXPECT_EQ(IcInitDigest(kept), IcInitDigest(fresh));
    IcYearDigest(kept, hours, &b);
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t k = 0; k < a.size(); ++k) differ += std::memcmp(&a[k], &b[k], sizeof(double)) != 0 ? 1 : 0;
    EXPECT_EQ(differ, 0u);
    // Rows further apart are not the kept ones: computed anew, and kept beside the first.
    TBiFacial other;
    IcRows(other, trackers, 6);
    other.SimulInitialize(false, false, true);
    EXPECT_EQ(TBiFacialInitCache::Size(), 2u);
    EXPECT_NE(IcInitDigest(other), IcInitDigest(fresh));
  }
}

TEST(BifacialInitCache, GroundPointsAreTheDirectIntegrals) {
  for (bool trackers : {false, true}) {
    SCOPED_TRACE(trackers ? "trackers" : "sheds");
    TBiFacialInitCache::Clear();
    TBiFacial b;
    IcRows(b, trackers);
    b.SimulInitialize(false, false, true);
    TBiFacialShedModel& m = *b.GetBifiModel();
    const TOrientParams& o = m.OrientParams();
    ASSERT_EQ(m.GroundPoints.size(), trackers ? 60u : 100u);
    size_t differ = 0, checked = 0;
    auto same = [&](double a, double b) {
      ++checked;
      differ += std::memcmp(&a, &b, sizeof a) != 0 ? 1 : 0;
    };
    for (size_t k = 0; k < m.GroundPoints.size(); k += trackers ? 7 : 9) {
      const TGroundPoint g = m.GroundPoints[k];
      if (!trackers) {
        same(g.fDiffuseAccept, m.GroundDiffuseAcceptance(g.X, 0));
        same(g.fViewFactBack, m.ViewFactorBack(g.X, 0));
        same(g.fViewFactFront, m.ViewFactorFront(g.X, 0));
        continue;
      }
      const double dphi = (o.MaxPhi - o.MinPhi) / 6;
      for (int j = 1; j <= 7; ++j) {
        const double phi = o.MinPhi + (j - 1) * dphi;
        // The acceptance integrates from the plane the previous rotation's view factors left.
        m.ViewFactorFront(g.X, o.MinPhi + ((j + 5) % 7) * dphi);
        same(g.pDiffuseAccept->P(j).Y, m.GroundDiffuseAcceptance(g.X, phi));
        same(g.pViewFactBack->P(j).Y, m.ViewFactorBack(g.X, phi));
        same(g.pViewFactFront->P(j).Y, m.ViewFactorFront(g.X, phi));
      }
    }
    EXPECT_GT(checked, 30u);
    EXPECT_EQ(differ, 0u);
  }
}

TEST(BifacialInitCache, TrackerHourSumsArePointByPointSums) {
  TBiFacial b;
  IcRows(b, true);
  b.SimulInitialize(false, false, true);
  TBiFacialShedModel& m = *b.GetBifiModel();
  // Rotations inside and beyond the sampled range, on the sampled angles and between them; beam and no beam.
  for (double phiDeg : {-75.0, -60.0, -41.3, -20.0, 0.0, 7.7, 40.0, 60.0, 70.0})
    for (double aDeg : {12.0, 47.0, 90.0, 121.0, 170.0})
      for (double globH : {800.0, 150.0}) {
        const double phi = phiDeg * 0.01745329, a = aDeg * kIcDeg;
        double back = 0, front = 0, sb = 0, sf = 0;
        for (const TGroundPoint& g : m.GroundPoints) {
          back += m.GlobalBackFromPoint(a, phi, globH, 148, 0.05, 0.25, &g);
          front += m.GlobalFrontFromPoint(a, phi, globH, 148, 0.05, 0.25, &g);
        }
        m.SumReflectedFromPoints(a, phi, globH, 148, 0.05, 0.25, sb, sf);
        EXPECT_NEAR(sb, back, 1e-12 * back + 1e-12) << phiDeg << " " << aDeg;
        EXPECT_NEAR(sf, front, 1e-12 * front + 1e-12) << phiDeg << " " << aDeg;
      }
}

TEST(BifacialInitCache, ValuesAsBeforeTheInitialisationWasKept) {
  // Digests of the initialisation and of the year as the model computed them before (every bit of every value).
  struct Case {
    bool Trackers;
    uint64_t Init, Year;
  };
  const Case cases[] = {{false, 0x93e404e24333210dull, 0x04549c1a4bdddaabull},
                          {true, 0x4a858d5c74e2b279ull, 0xd670b1793c665bd8ull}};
  for (const Case& c : cases) {
    TBiFacialInitCache::Clear();
    for (int pass = 0; pass < 2; ++pass) {  // fresh, then kept
      TBiFacial b;
      IcRows(b, c.Trackers);
      b.SimulInitialize(false, false, true);
      const std::vector<TBifacialHourIn> hours = IcYear(b, c.Trackers);
      EXPECT_EQ(IcInitDigest(b), c.Init) << std::hex << IcInitDigest(b) << " trackers " << c.Trackers << " pass " << pass;
      EXPECT_EQ(IcYearDigest(b, hours), c.Year) << std::hex << IcYearDigest(b, hours) << " trackers " << c.Trackers;
    }
  }
}

}  // namespace
}  // namespace tarvik
