#include "shading/objects/face.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/environment/params.h"
#include "geometry/space_queries.h"
#include "geometry/triangulation.h"
#include "project/orientation/coll_plane.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace face_detail {

constexpr double kHalfPiStored = 1.57079633;

// Area vector of the polygon of the given indices in an array (Newell): allocation-free, and right for concave
// faces.
TVector3f IndexedAreaNormal(const TVertexArray& arr, const std::vector<int32_t>& idx, double* area = nullptr) {
  double sx = 0, sy = 0, sz = 0;
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t ia = size_t(idx[i]), ib = size_t(idx[(i + 1) % n]);
    if (ia >= arr.size() || ib >= arr.size()) continue;
    const TVector3f& a = arr[ia];
    const TVector3f& b = arr[ib];
    sx += (double(a.y) - b.y) * (double(a.z) + b.z);
    sy += (double(a.z) - b.z) * (double(a.x) + b.x);
    sz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  const double len = std::sqrt(sx * sx + sy * sy + sz * sz);
  if (area) *area = len / 2.0;
  if (!(len > 0.0) || !std::isfinite(len)) return {};
  return {float(sx / len), float(sy / len), float(sz / len)};
}

// The projection frame's turn of a scene point, with the sines and cosines computed once per sun position.
struct TSunTurn {
  double ca, sa, ct, st;
  TSunTurn(double phi, double theta)
      : ca(std::cos(-phi)), sa(std::sin(-phi)), ct(std::cos(theta)), st(std::sin(theta)) {}
  TVector3f operator()(TVector3f v) const {
    const double x = v.x, y = v.y, z = v.z;
    return {float(ca * x + sa * y), float(-sa * ct * x + ca * ct * y - st * z),
            float(-sa * st * x + ca * st * y + ct * z)};
  }
};

TVector3f TurnedBack(TVector3f p, double phi, double theta) {
  RotateVertexAzimTilt(p, 0.0, -theta);
  RotateVertexAzimTilt(p, phi, 0.0);
  return p;
}

double Dist3(TVector3f a, TVector3f b) { return VectorLength3f(a - b); }

// The part of a plane polygon on the side of the plane (through p0, normal n) where the sun point lies
// (Sutherland-Hodgman against one plane). False when less than a triangle remains.
bool SunSidePart(const TVertexArray& poly, TVector3f p0, TVector3f n, TVector3f sun, TVertexArray& out) {
  out.clear();
  const double sign = DotProduct3f(n, sun - p0) >= 0 ? 1.0 : -1.0;
  const size_t m = poly.size();
  for (size_t i = 0; i < m; ++i) {
    const TVector3f a = poly[i], b = poly[(i + 1) % m];
    const double da = sign * DotProduct3f(n, a - p0), db = sign * DotProduct3f(n, b - p0);
    if (da >= 0) out.push_back(a);
    if ((da > 0 && db < 0) || (da < 0 && db > 0)) out.push_back(LerpVertex(a, b, da / (da - db)));
  }
  return out.size() >= 3;
}

}  // namespace face_detail

std::string FaceKindStr(TFaceKind kind) {
  switch (kind) {
    case TFaceKind::fkBasic: return "Basic";
    case TFaceKind::fkBasicDoubleSided: return "BasicDoubleSided";
    case TFaceKind::fkFrame: return "Frame";
    case TFaceKind::fkGround: return "Ground";
    case TFaceKind::fkTrackerAxis: return "TrackerAxis";
    case TFaceKind::fkGroundImage: return "GroundImage";
  }
  return {};
}

TFaceSunHolder::TFaceSunHolder(const TFaceSunHolder& aOther)
    : fSun(aOther.fSun ? std::make_unique<TFaceSun>(*aOther.fSun) : nullptr) {}

TFaceSunHolder& TFaceSunHolder::operator=(const TFaceSunHolder& aOther) {
  if (this != &aOther) fSun = aOther.fSun ? std::make_unique<TFaceSun>(*aOther.fSun) : nullptr;
  return *this;
}

TFaceSunHolder::~TFaceSunHolder() = default;

TFaceSun* TFaceSunHolder::Make() {
  fSun = std::make_unique<TFaceSun>();
  return fSun.get();
}

const TFaceSun& TFaceSunHolder::Empty() {
  static const TFaceSun empty;
  return empty;
}

TFace NewFace(TShdObject* parent, const std::vector<int32_t>& indices) {
  TFace f;
  f.Parent = parent;
  f.ParentSubObjNb = 1;
  f.ProjectShadows = true;
  f.LineWidth = 2.0;
  f.FrameFaceIndex = -1;
  f.Indices = indices;
  // Not initialised here: its owner does it once when it takes the face (AddFace), with the face's final settings.
  return f;
}

TFace NewFaceOfKind(TFaceKind kind, TShdObject* parent, const std::vector<int32_t>& indices) {
  TFace f = NewFace(parent, indices);
  f.Kind = kind;
  return f;
}

TFace NewFaceOfVertices(TShdObject* parent, const TVertexArray& vertices) {
  std::vector<int32_t> idx(vertices.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = int32_t(i);
  return NewFace(parent, idx);
}

void TFace::Init() {
  using namespace face_detail;
  IsSelected = false;
  if (Indices.size() <= 1) return;
  CalculateNormalVect();
  if (Parent && Parent->FacesTessellation() && Indices.size() > 3) {
    std::vector<int32_t> tri;
    Tessellated = TriangulatePolygonIndices(GetVertices(), tri);
    IndicesTessellated.clear();
    if (Tessellated) {
      IndicesTessellated.reserve(tri.size());
      for (int32_t k : tri) IndicesTessellated.push_back(Indices[size_t(k)]);
    }
  }
  // Normals a hair beyond unit length (single precision) would make the trigonometry of later turns fail.
  auto snap = [](float& c) {
    if (c > 1.0f && c < 1.000001f) c = 1.0f;
    if (c < -1.0f && c > -1.000001f) c = -1.0f;
  };
  snap(NormalVect.x);
  snap(NormalVect.z);
  // The true area of the plane polygon: half its area vector, whatever its facing or concavity.
  double area = 0.0;
  if (Parent) IndexedAreaNormal(Parent->Vertices(), Indices, &area);
  Area = area;
  if (IsPV) SetupStringPolygons();
  if (Sun.Made()) Sun->AABBProj2D = {};
}

void TFace::AddIndex(int32_t i) {
  if (std::find(Indices.begin(), Indices.end(), i) == Indices.end()) Indices.push_back(i);
}

void TFace::Reverse() {
  std::reverse(Indices.begin(), Indices.end());
  CalculateNormalVect();
}

void TFace::CalculateNormalVect() {
  using namespace face_detail;
  if (!Parent) return;
  NormalVect = IndexedAreaNormal(Parent->Vertices(), Indices);
  NormalVectAbsolute = IndexedAreaNormal(Parent->VerticesAbsolute(), Indices);
}

int TFace::GetParentIndex() const {
  if (!Parent) return 0;
  const auto& faces = Parent->Faces();
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].get() == this) return int(i);
  return 0;
}

int TFace::GetParentPVIndex() const {
  if (!Parent || !IsPV) return 0;
  int rank = 0;
  for (const auto& f : Parent->Faces()) {
    if (!f->IsPV) continue;
    ++rank;
    if (f.get() == this) return rank;
  }
  return 0;
}

namespace face_detail {
TVector3f VertexOf(const TVertexArray& arr, const std::vector<int32_t>& idx, int i) {
  if (i < 0 || size_t(i) >= idx.size()) return {};
  const int32_t k = idx[size_t(i)];
  return (k >= 0 && size_t(k) < arr.size()) ? arr[size_t(k)] : TVector3f{};
}
TVertexArray VerticesOf(const TVertexArray& arr, const std::vector<int32_t>& idx) {
  TVertexArray out;
  out.reserve(idx.size());
  for (size_t i = 0; i < idx.size(); ++i) out.push_back(VertexOf(arr, idx, int(i)));
  return out;
}
}  // namespace face_detail

TVector3f TFace::GetVertex(int i) const { return Parent ? face_detail::VertexOf(Parent->Vertices(), Indices, i) : TVector3f{}; }
TVector3f TFace::GetVertexAbsolute(int i) const {
  return Parent ? face_detail::VertexOf(Parent->VerticesAbsolute(), Indices, i) : TVector3f{};
}
TVector3f TFace::GetVertexProj(int i) const {
  return Parent ? face_detail::VertexOf(Parent->VerticesProj(), Indices, i) : TVector3f{};
}
TVertexArray TFace::GetVertices() const {
  return Parent ? face_detail::VerticesOf(Parent->Vertices(), Indices) : TVertexArray(Indices.size());
}
TVertexArray TFace::GetVerticesAbsolute() const {
  return Parent ? face_detail::VerticesOf(Parent->VerticesAbsolute(), Indices) : TVertexArray(Indices.size());
}
TVertexArray TFace::GetVerticesProj() const {
  return Parent ? face_detail::VerticesOf(Parent->VerticesProj(), Indices) : TVertexArray(Indices.size());
}

TVertexArray TFace::GetVerticesPlanar() {
  CalculateNormalVect();
  TVertexArray v = GetVerticesAbsolute();
  const double az = VectorAzimuth3f(NormalVectAbsolute);
  const double el = VectorZenith3f(NormalVectAbsolute);
  for (auto& p : v) {
    RotateVertexAroundZ(p, -az);
    RotateVertexAroundX(p, -(face_detail::kHalfPiStored - el));
  }
  return v;
}

TVertexArray TFace::GetVerticesTessellated() const {
  if (Indices.size() == 3) return GetVertices();
  if (!Parent) return {};
  return face_detail::VerticesOf(Parent->Vertices(), IndicesTessellated);
}

TVertexArray TFace::GetVerticesTessellatedAbsolute() const {
  if (!Parent) return {};
  return face_detail::VerticesOf(Parent->VerticesAbsolute(), IndicesTessellated);
}

namespace face_detail {
// The plane frame of a face: its first edge and the edge back from its last vertex (the fourth of a quadrilateral,
// the third of a triangle).
struct TPlanarFrame {
  double a = 0, b = 0, d = 0;
};
TPlanarFrame PlanarFrameOf(const TFace& f) {
  TPlanarFrame fr;
  if (f.NVertices() < 3) return fr;
  const TVector3f v0 = f.GetVertex(0);
  const TVector3f e01 = f.GetVertex(1) - v0;
  TVector3f e03 = f.GetVertex(f.NVertices() - 1) - v0;
  fr.a = VectorAzimuth3f(e01) + kHalfPiStored;
  fr.b = VectorZenith3f(e01);
  RotateVertexAroundZ(e03, -fr.a);
  RotateVertexAroundY(e03, -fr.b);
  fr.d = VectorZenith3f(e03);
  return fr;
}
}  // namespace face_detail

TVector3f TFace::GetPlanarFromLocal(TVector3f local) const {
  // A polygonal field's faces lie in its own plane, tilted about its X axis: their frame is that tilt alone.
  if (Parent != nullptr && Parent->ObjPVType == pvShdArrayPoly) {
    RotateVertexAroundX(local, -Parent->DInclin);
    return local;
  }
  const auto fr = face_detail::PlanarFrameOf(*this);
  RotateVertexAroundZ(local, -fr.a);
  RotateVertexAroundY(local, -fr.b);
  RotateVertexAroundX(local, -fr.d);
  return local;
}

TVector3f TFace::GetLocalFromPlanar(TVector3f planar) const {
  auto fr = face_detail::PlanarFrameOf(*this);
  // The frame's angle is an elevation, blind beyond the vertical: the tables of a N-S frame tracker whose axis and
  // table tilts add up past 90 degrees lean over backwards, and their points would land on the mirror of the face.
  if (const auto* field = dynamic_cast<const TShdField*>(Parent); field && field->FieldType() == ftTrackFrameNS) {
    const TPlanCapteurs* plane = field->TrackingPlane();
    if (plane && plane->InclAxe + plane->InclModR > face_detail::kHalfPiStored) fr.d = std::numbers::pi - fr.d;
  }
  RotateVertexAroundX(planar, fr.d);
  RotateVertexAroundY(planar, fr.b);
  RotateVertexAroundZ(planar, fr.a);
  return planar;
}

namespace face_detail {
std::vector<TEdge> EdgesOf(const TFace& f, bool absolute) {
  const int n = f.NVertices();
  if (n < 2) return {};
  std::vector<TEdge> out(static_cast<size_t>(n));
  auto vert = [&](int i) { return absolute ? f.GetVertexAbsolute(i) : f.GetVertex(i); };
  for (int i = 0; i + 1 < n; ++i) {
    out[size_t(i)] = {vert(i), vert(i + 1), i, i + 1, f.Indices[size_t(i)], f.Indices[size_t(i) + 1]};
  }
  if (n >= 3) out[size_t(n - 1)] = {vert(n - 1), vert(0), n - 1, 0, f.Indices[size_t(n - 1)], f.Indices[0]};
  return out;
}
}  // namespace face_detail

std::vector<TEdge> TFace::GetEdges() const { return face_detail::EdgesOf(*this, false); }
std::vector<TEdge> TFace::GetEdgesAbsolute() const { return face_detail::EdgesOf(*this, true); }

TVertexArray TFace::GetTriangles() const {
  const int n = NVertices();
  if (n <= 2) return {};
  if (Tessellated) {
    TVertexArray t = GetVerticesTessellatedAbsolute();
    t.resize(t.size() / 3 * 3);
    return t;
  }
  const TVertexArray v = GetVerticesAbsolute();
  if (n == 3) return v;
  if (n == 4) return {v[0], v[1], v[2], v[2], v[3], v[0]};
  // An untessellated outline of five points or more is triangulated here: its first three points alone would leave
  // most of it out of picking and distances.
  TVertexArray t = v;
  if (TriangulatePolygon(t)) return t;
  return {v[0], v[1], v[2]};
}

TAABB TFace::GetAABBAbsolute() const { return VerticesAABB(GetVerticesAbsolute()); }

TVector3f TFace::BarycenterAbsolutePosition() const {
  if (Indices.empty()) return {};
  return VerticesBarycenter(GetVerticesAbsolute());
}

bool TFace::IsRectangle(double sizeThreshMm, double angThreshDeg) const {
  if (NVertices() != 4) return false;
  const TVertexArray v = GetVerticesAbsolute();
  const double tol = sizeThreshMm / 1000.0;
  using face_detail::Dist3;
  if (std::fabs(Dist3(v[0], v[1]) - Dist3(v[2], v[3])) > tol) return false;
  if (std::fabs(Dist3(v[1], v[2]) - Dist3(v[0], v[3])) > tol) return false;
  return std::fabs(VertexAngleDeg(v[1], v[0], v[3], 1) - 90.0) <= angThreshDeg;
}

bool TFace::IsRectangle() const {
  return IsRectangle(GlobalParams().GetVal(pi_ShdRectSizeThresh, 5.0), GlobalParams().GetVal(pi_ShdRectAngThresh, 0.05));
}

bool TFace::Merge(const TFace& other, const TEdge& selfEdge, const TEdge& otherEdge) {
  const auto edges = GetEdgesAbsolute();
  const int m = other.NVertices();
  bool matched = false;
  for (const auto& e : edges) matched = matched || (e.AFaceIndex == selfEdge.AFaceIndex && e.BFaceIndex == selfEdge.BFaceIndex);
  // No shared edge: the face is left as it was and the caller told so. A list of n + m - 2 built all the same
  // would hold zeros (vertex 0 named where no vertex was meant) and replace a sound face by a broken one.
  if (!matched || m < 2 || otherEdge.BFaceIndex < 0 || otherEdge.BFaceIndex >= m) return false;
  std::vector<int32_t> merged;
  merged.reserve(size_t(NVertices() + m - 2));
  for (const auto& e : edges) {
    if (e.AFaceIndex == selfEdge.AFaceIndex && e.BFaceIndex == selfEdge.BFaceIndex) {
      for (int k = 0; k < m - 1; ++k) merged.push_back(other.Indices[size_t((otherEdge.BFaceIndex + k) % m)]);
    } else {
      merged.push_back(e.AObjIndex);
    }
  }
  Indices.swap(merged);
  Init();
  return true;
}

double TFace::Distance(const TFace& other) const {
  const TAABB a = GetAABBAbsolute(), b = other.GetAABBAbsolute();
  const bool boxes = a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y &&
                     a.Min.z <= b.Max.z && b.Min.z <= a.Max.z;
  if (boxes) {
    const TVertexArray ta = GetTriangles(), tb = other.GetTriangles();
    // Planes compared on centimetre-rounded points relative to the first point of A, so that coplanar faces from
    // single-precision data are recognised as such.
    auto plane = [](TVector3f p0, TVector3f p1, TVector3f p2, double out[4]) {
      const TVector3f n = CrossProduct3f(p1 - p0, p2 - p0);
      const double len = VectorLength3f(n);
      if (len <= 0) return false;
      out[0] = n.x / len;
      out[1] = n.y / len;
      out[2] = n.z / len;
      out[3] = -(out[0] * p0.x + out[1] * p0.y + out[2] * p0.z);
      // The coefficients rounded to 1e-6 before the exact comparison (exact zeros made positive): a normal
      // normalised in single precision differs in its last bits between two faces of one plane, and compared
      // as computed two coplanar faces would be told apart.
      for (int i = 0; i < 4; ++i) out[i] = std::round(out[i] * 1e6) / 1e6 + 0.0;
      return true;
    };
    for (size_t i = 0; i + 2 < ta.size(); i += 3) {
      const TVector3f o = ta[i];
      auto cm = [o](TVector3f p) {
        const TVector3f d = p - o;
        return TVector3f{float(std::round(d.x * 100.0)), float(std::round(d.y * 100.0)), float(std::round(d.z * 100.0))};
      };
      const TVector3f a0 = cm(ta[i]), a1 = cm(ta[i + 1]), a2 = cm(ta[i + 2]);
      double pa[4];
      if (!plane(a0, a1, a2, pa)) continue;
      for (size_t j = 0; j + 2 < tb.size(); j += 3) {
        const TVector3f b0 = cm(tb[j]), b1 = cm(tb[j + 1]), b2 = cm(tb[j + 2]);
        if (VectorLength3f(CrossProduct3f(b1 - b0, b2 - b0)) / 2 <= 1e-9) continue;
        double pb[4];
        if (!plane(b0, b1, b2, pb)) continue;
        const bool same = (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2] && pa[3] == pb[3]) ||
                          (pa[0] == -pb[0] + 0.0 && pa[1] == -pb[1] + 0.0 && pa[2] == -pb[2] + 0.0 && pa[3] == -pb[3] + 0.0);
        if (!same && TrianglesOverlap(a0, a1, a2, b0, b1, b2) == 1) return -1.0;
      }
    }
  }
  double best = std::numeric_limits<double>::max();
  const TVertexArray va = GetVerticesAbsolute(), vb = other.GetVerticesAbsolute();
  for (size_t i = 0; i < va.size(); ++i) {
    for (size_t j = 0; j < vb.size(); ++j) {
      best = std::min(best, SegmentSegmentDistance(va[i], va[(i + 1) % va.size()], vb[j], vb[(j + 1) % vb.size()]));
    }
  }
  return best;
}

std::string TFace::DisplayStr(int options) const {
  std::string s;
  if (options & 1) {
    s += "Face, Kind = " + FaceKindStr(Kind) + ", Nb of indices = " + std::to_string(NVertices()) +
         ", isPV = " + (IsPV ? "True" : "False") + ", Area = " + ReStr(Area, 0, 2) + " m2" +
         ", ShadedArea = " + ReStr(ShadedArea, 0, 2) + " m2\r\n";
  }
  auto block = [&](const char* title, const TVertexArray& v) {
    s += std::to_string(v.size()) + title + "\r\n";
    for (const auto& p : v) s += VertexToStr(p, 7, 2) + "\r\n";
  };
  if (options & 2) block(" Planar Vertices", const_cast<TFace*>(this)->GetVerticesPlanar());
  if (options & 4) block(" Local 3D Vertices", GetVertices());
  if (options & 8) block(" Absolute 3D Vertices", GetVerticesAbsolute());
  return s;
}

// ---- One sun position ----

void TFace::CalculateProjection(double phi, double theta) {
  using namespace face_detail;
  TFaceSun& sun = *Sun;
  sun.ProjPhi = phi;
  sun.ProjTheta = theta;
  sun.Shades.All.clear();
  sun.Shades.Linear.clear();
  sun.Shades.Thin.clear();
  if (!Parent) return;
  CalculateNormalVect();
  const double c = DotProduct3f(NormalVectAbsolute, Parent->ProjectedFrom());
  IsBehind = false;
  if (std::fabs(c) <= 1.0) {
    // Edge-on to the sun: it neither receives nor casts a shade; the previous outline is left as it was.
    IsBehind = true;
    ProjectShadows = false;
    return;
  }
  sun.NormalVectProj = TSunTurn(phi, theta)(NormalVectAbsolute);
  const TVertexArray& proj = Parent->VerticesProj();
  constexpr float inf = std::numeric_limits<float>::infinity();
  sun.AABBProj = {{inf, inf, inf}, {-inf, -inf, -inf}};
  sun.Projection.resize(Indices.size());
  for (size_t i = 0; i < Indices.size(); ++i) {
    const TVector3f p = VertexOf(proj, Indices, int(i));
    sun.AABBProj.Min = {std::min(sun.AABBProj.Min.x, p.x), std::min(sun.AABBProj.Min.y, p.y),
                        std::min(sun.AABBProj.Min.z, p.z)};
    sun.AABBProj.Max = {std::max(sun.AABBProj.Max.x, p.x), std::max(sun.AABBProj.Max.y, p.y),
                        std::max(sun.AABBProj.Max.z, p.z)};
    sun.Projection[i] = ClipperLib::IntPoint(ToClipUnits(p.x), ToClipUnits(p.y));
  }
  sun.AABBProj2D = {ToClipUnits(sun.AABBProj.Min.x), ToClipUnits(sun.AABBProj.Max.x), ToClipUnits(sun.AABBProj.Max.y),
                    ToClipUnits(sun.AABBProj.Min.y)};
  sun.ProjectionArea = PathArea(sun.Projection);
  ProjectShadows = true;
  IsBehind = sun.NormalVectProj.z < -1e-9;
}

void TFace::ShadeWith(const TFace& other) {
  if (!Parent || !other.Parent) return;
  TFaceSun& own = *Sun;
  const TFaceSun& them = *other.Sun;
  const TRect64& s = own.AABBProj2D;
  const TRect64& o = them.AABBProj2D;
  if (!(s.Right >= o.Left && o.Right >= s.Left && s.Top >= o.Bottom && o.Top >= s.Bottom)) return;
  if (!(them.AABBProj.Max.z > own.AABBProj.Min.z)) return;
  TIntPaths overlap;
  if (!ClipPaths(TClipOp::Intersection, {own.Projection}, {them.Projection}, overlap) || overlap.empty()) return;

  // Which face is nearer the sun: count the vertices whose ray to the sun meets the other face's plane.
  const TVector3f sun = Parent->ProjectedFrom();
  const TVertexArray mine = GetVerticesAbsolute(), theirs = other.GetVerticesAbsolute();
  if (mine.empty() || theirs.empty()) return;
  TVector3f hit{};
  int i = 0;
  for (const auto& v : mine) i += IntersectSegmentPlane3f(v, sun, theirs[0], other.NormalVectAbsolute, hit) ? 1 : 0;
  if (i == 0) return;
  if (i != int(mine.size())) {
    int k = 0;
    for (const auto& v : theirs) k += IntersectSegmentPlane3f(v, sun, mine[0], NormalVectAbsolute, hit) ? 1 : 0;
    if (k == int(theirs.size())) return;
    // The faces cross one another's planes: only the part of the other face on the sun's side of this face's plane
    // lies between this face and the sun. That part is cut out and projected again (one test point, taken anywhere
    // in the overlap, would count all or none of it).
    TVertexArray front;
    if (!face_detail::SunSidePart(theirs, mine[0], NormalVectAbsolute, sun, front)) return;
    const face_detail::TSunTurn turn(own.ProjPhi, own.ProjTheta);
    TIntPath cut;
    cut.reserve(front.size());
    for (const auto& v : front) {
      const TVector3f p = turn(v);
      cut.emplace_back(ToClipUnits(p.x), ToClipUnits(p.y));
    }
    if (!ClipPaths(TClipOp::Intersection, {own.Projection}, {cut}, overlap) || overlap.empty()) return;
  }
  own.Shades.All = UnionPathsBridged(own.Shades.All, overlap);
  if (other.Parent->IsThin()) {
    own.Shades.Thin = UnionPathsBridged(own.Shades.Thin, overlap);
  } else {
    own.Shades.Linear = UnionPathsBridged(own.Shades.Linear, overlap);
  }
}

void TFace::CalculateShadedArea() {
  ShadedArea = 0.0;
  if (IsBehind) {
    ShadedArea = Area;
    return;
  }
  const TFaceSun& sun = Sun.Read();
  double s = 0.0;
  for (const auto& p : sun.Shades.All) s += PathArea(p);
  // A union can only cover the face's own outline; rounding of the paths must not push the share past 1.
  if (sun.ProjectionArea > 0.0) ShadedArea = std::min(s / sun.ProjectionArea, 1.0) * Area;
}

double TFace::GetLinearShadingFactor() {
  CalculateShadedArea();
  return Area > 0.0 ? ShadedArea / Area : 0.0;
}

void TFace::ClearShades() {
  if (!Sun.Made()) return;  // nothing to clear, and nothing made for it
  Sun->Shades.All.clear();
  Sun->Shades.Linear.clear();
  Sun->Shades.Thin.clear();
  Clear3DShades();
}

void TFace::Clear3DShades() {
  if (!Sun.Made()) return;
  Sun->Shades.All3D.clear();
  Sun->Shades.Linear3D.clear();
  Sun->Shades.Thin3D.clear();
  Sun->Shades.ModulesLinear3D.clear();
  Sun->Shades.ModulesThin3D.clear();
}

void TFace::Generate3DShades() {
  if (!IsPV) return;
  Clear3DShades();
  if (IsBehind) {
    Sun->Shades.All3D.push_back(GetVertices());
    Sun->Shades.Linear3D.push_back(GetVertices());
    return;
  }
  auto convert = [this](const TIntPaths& paths, TVertexPolygons& out) {
    for (const auto& path : paths) {
      TVertexArray poly(path.size());
      for (size_t i = 0; i < path.size(); ++i) {
        TVector3f local{};
        if (GetLocalFromProjection({float(path[i].X), float(path[i].Y), 0.0f}, local)) poly[i] = local;
      }
      out.push_back(std::move(poly));
    }
  };
  convert(Sun->Shades.All, Sun->Shades.All3D);
  convert(Sun->Shades.Linear, Sun->Shades.Linear3D);
  convert(Sun->Shades.Thin, Sun->Shades.Thin3D);
}

bool TFace::GetAbsoluteFromProjection(TVector3f projection, TVector3f& absolute) const {
  if (!Parent || Indices.empty()) return false;
  double zmin = std::numeric_limits<double>::max(), zmax = -std::numeric_limits<double>::max();
  for (int i = 0; i < NVertices(); ++i) {
    const double z = GetVertexProj(i).z;
    zmin = std::min(zmin, z);
    zmax = std::max(zmax, z);
  }
  const double x = projection.x / kClipScale, y = projection.y / kClipScale;
  const TVector3f a = face_detail::TurnedBack({float(x), float(y), float(zmin - 10.0)}, Sun->ProjPhi, Sun->ProjTheta);
  const TVector3f b = face_detail::TurnedBack({float(x), float(y), float(zmax + 1.0)}, Sun->ProjPhi, Sun->ProjTheta);
  return IntersectSegmentPlane3f(a, b, GetVertexAbsolute(0), NormalVectAbsolute, absolute);
}

bool TFace::GetLocalFromProjection(TVector3f projection, TVector3f& local) const {
  TVector3f abs{};
  if (!GetAbsoluteFromProjection(projection, abs)) return false;
  local = Parent->AbsoluteToLocal(abs);
  return true;
}

bool TFace::GetPlanarFromProjection(TVector3f projection, TVector3f& planar) const {
  TVector3f local{};
  if (!GetLocalFromProjection(projection, local)) return false;
  RotateVertexAzimTilt(local, 0.0, -VectorAzimuth3f(NormalVect));
  RotateVertexAzimTilt(local, -VectorZenith3f(NormalVect), 0.0);
  planar = local;
  return true;
}

}  // namespace tarvik
