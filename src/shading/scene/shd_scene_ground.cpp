// The ground the fields cover: their projections on the ground, widened by a margin and joined, give the ground
// cover ratio as the 3D view shows it; the mean height of the fields above ground with a verdict on its spread; and
// the vertex the 3D view's mouse points at.
#include <algorithm>
#include <cmath>

#include "geometry/clipping.h"
#include "geometry/vertex_arrays.h"
#include "shading/scene/shd_scene.h"
#include "util/math/statistics.h"

namespace tarvik {

void TShdScene::RAZGroundCaches() {
  GroundPoly.clear();
  fCacheHeightGr = RealI{-9999.0, -1};
}

void TShdScene::CalculateGroundProjection() {
  if (!GroundPoly.empty()) return;
  // The fields' footprints are paths of hundredths of a metre; each is widened with mitred corners (a rectangle
  // stays a rectangle) before the union.
  TIntPaths clips;
  for (TShdField* f : ObjectsList.Fields()) {
    if (f == nullptr) continue;
    // A field keeps its footprint until its structure changes; a field only rebuilt or moved may hold an older one.
    f->GroundPoly.clear();
    f->CalculateGroundProjection();
    if (f->GroundPoly.empty()) continue;
    TIntPaths grown;
    try {
      ClipperLib::ClipperOffset co(3.0, 0.25);
      co.AddPaths(f->GroundPoly, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
      co.Execute(grown, GCROffset * 100.0);
    } catch (const ClipperLib::clipperException&) {
      grown.clear();
    }
    clips.insert(clips.end(), grown.begin(), grown.end());
  }
  TIntPaths out;
  if (clips.empty() || !ClipPaths(TClipOp::Union, {}, clips, out)) return;
  for (const TIntPath& path : out) {
    std::vector<TVector3f> poly;
    poly.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) poly.push_back({float(double(p.X) / 100.0), float(double(p.Y) / 100.0), 0.0f});
    GroundPoly.push_back(std::move(poly));
  }
}

double TShdScene::GetGCRGroundArea() const {
  double area = 0.0;
  for (const auto& poly : GroundPoly) area += std::fabs(PolygonAreaXY(poly));
  return area;
}

double TShdScene::GetGCR() {
  CalculateGroundProjection();
  const double ground = GetGCRGroundArea();
  return ground > 0.0 ? GetPVSurface(false) / ground : 0.0;
}

RealI TShdScene::GetHeightGR() {
  double rms = 0, low = 0, high = 0;
  return GetHeightGR(rms, low, high);
}

RealI TShdScene::GetHeightGR(double& bHeightRMS, double& bHeightMin, double& bHeightMax) {
  if (fCacheHeightGr.I >= 0) {
    bHeightRMS = bHeightMin = bHeightMax = -9999.0;
    return fCacheHeightGr;
  }
  bHeightMin = 10000.0;
  bHeightMax = -10000.0;
  TAverage m;
  for (TShdField* f : ObjectsList.Fields()) {
    if (f == nullptr) continue;
    // The middle of the first table, with the rise of half a row of sheds on sloping ground.
    const double h = f->HeightGR((1 << 2) | (1 << 7));
    const double w = f->SurfActive();
    if (!(w > 0.0)) continue;
    m.Accum(h, w);
    bHeightMin = std::min(bHeightMin, h);
    bHeightMax = std::max(bHeightMax, h);
  }
  RealI r{m.Average(), 0};
  bHeightRMS = m.RMS();
  if (bHeightRMS > 1.0) r.I |= 1 << 3;
  else if (bHeightRMS > 0.2) r.I |= 1 << 2;
  else if (bHeightRMS > 0.05) r.I |= 1 << 1;
  if (bHeightMin < r.R - 1.0) r.I |= 1 << 5;
  else if (bHeightMin < r.R - 0.2) r.I |= 1 << 4;
  else if (bHeightMax > r.R + 1.0) r.I |= 1 << 7;
  else if (bHeightMax > r.R + 0.2) r.I |= 1 << 6;
  fCacheHeightGr = r;
  return r;
}

bool TShdScene::PickVertex(TVector3f aRayStart, TVector3f aRayVector, double aMaxDist, TVector3f* aPickedVertex,
                           double* aDistance) {
  bool hit = false;
  double maxDist = aMaxDist;
  for (const auto& o : ObjectsList.Items()) {
    if (!o->IsPickable()) continue;
    TVector3f v{};
    double d = 0.0;
    if (!o->PickVertex(aRayStart, aRayVector, maxDist, v, d)) continue;
    hit = true;
    maxDist = d;
    if (aPickedVertex != nullptr) *aPickedVertex = v;
    if (aDistance != nullptr) *aDistance = d;
  }
  return hit;
}

}  // namespace tarvik
