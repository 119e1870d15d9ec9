// Bifacial rows initialised side by side, as parallel runs of one variant (and of its neighbours) initialise
// their own copies: the initialisations kept by geometry are shared between the threads, and every thread's ground
// points and hours equal those of the same rows initialised alone. Under ThreadSanitizer (./build.sh tsan) any
// unguarded write to the kept initialisations fails the run.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"

namespace tarvik {
namespace {

// Trackers 2 m wide on N-S axes, 1.5 m high, within 60 deg, at the given pitch.
void Trackers(TBiFacial& b, double aPitch) {
  b.fBifacialModelKind = bmTrackers2D;
  b.GroundAlbedo = 0.25;
  b.fBiFacialityFactor = 0.7;
  b.CreateModels();
  TBiFacialShedModel* m = b.GetBifiModel();
  TOrientParams& o = m->OrientParams();
  o.Pitch = aPitch;
  o.CollectorWidth = 2;
  o.MinPhi = -60 * 0.01745329;
  o.MaxPhi = 60 * 0.01745329;
  m->HeightGr = 1.5;
}

// The rear irradiance of a morning and an afternoon sun at a few rotations, and every ground point's values.
std::vector<double> Values(TBiFacial& b) {
  std::vector<double> v;
  for (const TGroundPoint& g : b.GetBifiModel()->GroundPoints)
    for (int k = 1; k <= g.pViewFactBack->NPtsEff; ++k) {
      v.push_back(g.pDiffuseAccept->P(k).Y);
      v.push_back(g.pViewFactBack->P(k).Y);
      v.push_back(g.pViewFactFront->P(k).Y);
    }
  TBifacialHourOut o;
  for (double phiDeg : {-50.0, -12.0, 20.0, 60.0}) {
    TBifacialHourIn in;
    in.HSol = 0.6;
    in.AzSol = phiDeg < 0 ? -1.4 : 1.4;
    in.PhiAng = phiDeg * 0.01745329;
    in.GlobH = 700;
    in.DiffH = 150;
    in.BeamH = 550;
    in.GlobEff = 650;
    in.HasPlane = true;
    v.push_back(b.CalculBifacial(in, o));
    v.push_back(o.GlobBak);
  }
  return v;
}

TEST(BifacialInitThreads, RowsInitialisedSideBySideEqualRowsInitialisedAlone) {
  const double pitches[] = {5, 6, 5, 6, 5, 5};
  std::vector<std::vector<double>> alone;
  for (double p : {5.0, 6.0}) {
    TBiFacialInitCache::Clear();
    TBiFacial b;
    Trackers(b, p);
    b.SimulInitialize(false, false, true);
    alone.push_back(Values(b));
  }
  TBiFacialInitCache::Clear();
  std::vector<std::vector<double>> got(std::size(pitches));
  std::vector<std::thread> threads;
  for (size_t k = 0; k < got.size(); ++k)
    threads.emplace_back([&got, &pitches, k] {
      TBiFacial b;
      Trackers(b, pitches[k]);
      b.SimulInitialize(false, false, true);
      got[k] = Values(b);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(TBiFacialInitCache::Size(), 2u);
  for (size_t k = 0; k < got.size(); ++k) {
    const std::vector<double>& want = alone[pitches[k] == 5 ? 0 : 1];
    ASSERT_EQ(got[k].size(), want.size()) << k;
    EXPECT_EQ(std::memcmp(got[k].data(), want.data(), want.size() * sizeof(double)), 0) << k;
  }
}

}  // namespace
}  // namespace tarvik
