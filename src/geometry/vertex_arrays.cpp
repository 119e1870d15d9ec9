#include "geometry/vertex_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kTiny = 1e-9;

void AppendFixed(std::string& out, double value, int width, int decimals) {
  const std::string text = FixedPointText(value, decimals);
  const auto len = static_cast<int>(text.size());
  if (width > len) out.append(static_cast<size_t>(width - len), ' ');
  out += text;
}
}  // namespace

TVector3f CrossProduct3f(TVector3f a, TVector3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double VectorLength3f(TVector3f v) { return std::sqrt(DotProduct3f(v, v)); }

bool SameVertex(TVector3f a, TVector3f b, double tolerance) {
  return std::fabs(double(a.x) - b.x) <= tolerance && std::fabs(double(a.y) - b.y) <= tolerance &&
         std::fabs(double(a.z) - b.z) <= tolerance;
}

bool SameEdge(const TEdge& e1, const TEdge& e2, double tolerance) {
  return (SameVertex(e1.A, e2.A, tolerance) && SameVertex(e1.B, e2.B, tolerance)) ||
         (SameVertex(e1.A, e2.B, tolerance) && SameVertex(e1.B, e2.A, tolerance));
}

bool SameVertexSet(const TVertexArray& a, const TVertexArray& b, double tolerance) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  for (const auto& va : a) {
    bool found = false;
    for (size_t j = 0; j < b.size() && !found; ++j) {
      if (!used[j] && SameVertex(va, b[j], tolerance)) used[j] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

TVector3f LerpVertex(TVector3f a, TVector3f b, double t) {
  return {float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y)),
          float(a.z + t * (double(b.z) - a.z))};
}

TVector3f VerticesBarycenter(const TVertexArray& v) {
  double sx = 0, sy = 0, sz = 0;
  for (const auto& p : v) {
    sx += p.x;
    sy += p.y;
    sz += p.z;
  }
  const double n = double(v.size());
  return {float(sx / n), float(sy / n), float(sz / n)};
}

TAABB VerticesAABB(const TVertexArray& v) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  TAABB box{{inf, inf, inf}, {-inf, -inf, -inf}};
  for (const auto& p : v) {
    box.Min = {std::min(box.Min.x, p.x), std::min(box.Min.y, p.y), std::min(box.Min.z, p.z)};
    box.Max = {std::max(box.Max.x, p.x), std::max(box.Max.y, p.y), std::max(box.Max.z, p.z)};
  }
  return box;
}

double DotProduct3f(TVector3f a, TVector3f b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

void TranslateVertices(TVertexArray& v, TVector3f by) {
  for (auto& p : v) p = p + by;
}

void ScaleVertices(TVertexArray& v, double factor) {
  for (auto& p : v) p = {float(p.x * factor), float(p.y * factor), float(p.z * factor)};
}

void RotateVertexAroundX(TVector3f& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double y = v.y, z = v.z;
  v.y = float(c * y + s * z);
  v.z = float(c * z - s * y);
}

void RotateVertexAroundY(TVector3f& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = v.x, z = v.z;
  v.x = float(c * x + s * z);
  v.z = float(c * z - s * x);
}

void RotateVertexAroundZ(TVector3f& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = v.x, y = v.y;
  v.x = float(c * x + s * y);
  v.y = float(c * y - s * x);
}

void RotateVerticesAroundX(TVertexArray& v, double angle) {
  for (auto& p : v) RotateVertexAroundX(p, float(angle));
}
void RotateVerticesAroundY(TVertexArray& v, double angle) {
  for (auto& p : v) RotateVertexAroundY(p, float(angle));
}
void RotateVerticesAroundZ(TVertexArray& v, double angle) {
  for (auto& p : v) RotateVertexAroundZ(p, float(angle));
}

void RotateVerticesAroundZAt(TVertexArray& v, TVector3f centre, double angle) {
  for (auto& p : v) {
    p = p - centre;
    RotateVertexAroundZ(p, float(angle));
    p = p + centre;
  }
}

void RotateVerticesAroundYAt(TVertexArray& v, TVector3f centre, double angle) {
  for (auto& p : v) {
    p = p - centre;
    RotateVertexAroundY(p, float(angle));
    p = p + centre;
  }
}

void RotateVertexAzimTilt(TVector3f& v, double azim, double tilt) {
  const double ca = std::cos(azim), sa = std::sin(azim), ct = std::cos(tilt), st = std::sin(tilt);
  const double x = v.x, y = v.y, z = v.z;
  v.x = float(ca * x + sa * y);
  v.y = float(-sa * ct * x + ca * ct * y - st * z);
  v.z = float(-sa * st * x + ca * st * y + ct * z);
}

void RotateVerticesAzimTilt(TVertexArray& v, double azim, double tilt) {
  for (auto& p : v) RotateVertexAzimTilt(p, azim, tilt);
}

double VectorAzimuth3f(TVector3f v) {
  constexpr double kHalfPi = 1.57079633, kThreeHalfPi = 4.71238899;
  if (std::fabs(v.y) < kTiny) {
    if (v.x > kTiny) return kHalfPi;
    if (v.x < -kTiny) return kThreeHalfPi;
    return 0.0;
  }
  double a = std::atan2(double(v.x), double(v.y));
  if (a < 0) a += 2 * std::numbers::pi;
  if (a >= 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
  return a;
}

double VectorZenith3f(TVector3f v) {
  const double len = VectorLength3f(v);
  if (len <= kTiny) return 0.0;
  return std::asin(std::clamp(v.z / len, -1.0, 1.0));
}

double VertexAngleDeg(const TVector3f& a, const TVector3f& b, const TVector3f& c, int mode) {
  const TVector3f ba = a - b, bc = c - b;
  const double lba = VectorLength3f(ba), lbc = VectorLength3f(bc);
  if (lba < kTiny || lbc < kTiny) return 0.0;
  const TVector3f cr = CrossProduct3f(ba, bc);
  double deg = std::asin(std::clamp(VectorLength3f(cr) / (lba * lbc), 0.0, 1.0)) / 0.01745329;
  if (mode == 0) return deg;
  if (DotProduct3f(ba, bc) < 0) deg = 180.0 - deg;
  if (mode == 2 && cr.z < 0 && std::fabs(deg - 180.0) > kTiny) return -deg;
  if (mode == 3 && cr.z < 0) {
    deg = 360.0 - deg;
    if (deg >= 360.0) deg = 0.0;
  }
  return deg;
}

double VertexAngleDegV(TVector3f a, TVector3f b, TVector3f c, int mode) { return VertexAngleDeg(a, b, c, mode); }

TVector3f PolygonNormal(const TVertexArray& v) {
  // Repeated vertices would give null cross products and, for a closing duplicate, a degenerate triple.
  TVertexArray u;
  u.reserve(v.size());
  for (const auto& p : v) {
    bool dup = false;
    for (const auto& q : u) dup = dup || SameVertex(p, q, 0.0);
    if (!dup) u.push_back(p);
  }
  const size_t n = u.size();
  if (n < 3) return {};
  double sx = 0, sy = 0, sz = 0;
  for (size_t i = 0; i < n; ++i) {
    const TVector3f cr = CrossProduct3f(u[(i + 1) % n] - u[i], u[(i + 2) % n] - u[i]);
    sx += cr.x;
    sy += cr.y;
    sz += cr.z;
  }
  const double len = std::sqrt(sx * sx + sy * sy + sz * sz);
  const TVector3f r{float(sx / len), float(sy / len), float(sz / len)};
  if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z)) return {0.0f, 0.0f, 1.0f};
  return r;
}

double PolygonAreaXY(const TVertexArray& v) {
  const size_t n = v.size();
  double s = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& p = v[i];
    const auto& q = v[(i + 1) % n];
    s += (double(q.x) - p.x) * (double(q.y) + p.y);
  }
  return std::fabs(s) / 2.0;
}

double PolygonArea3D(const TVertexArray& v) {
  const TVector3f n = PolygonNormal(v);
  TVertexArray w = v;
  RotateVerticesAroundZ(w, -VectorAzimuth3f(n));
  RotateVerticesAroundX(w, -(1.57079633 - VectorZenith3f(n)));
  return PolygonAreaXY(w);
}

TTriangleCross TriangleCross(TVector3f a, TVector3f b, TVector3f c) {
  TTriangleCross r;
  const TVector3f ab = b - a, ac = c - a;
  r.Cross = CrossProduct3f(ab, ac);
  r.LenAB = VectorLength3f(ab);
  r.LenAC = VectorLength3f(ac);
  r.LenCross = VectorLength3f(r.Cross);
  const double d = r.LenAB * r.LenAC;
  r.Ratio = d > 0 ? r.LenCross / d : 0.0;
  return r;
}

bool IntersectSegmentPlane3f(TVector3f a, TVector3f b, TVector3f c, TVector3f n, TVector3f& i) {
  const double da = DotProduct3f(n, a - c);
  const double db = DotProduct3f(n, b - c);
  if (std::fabs(da) <= kTiny) {
    i = a;
    return true;
  }
  if (std::fabs(db) <= kTiny) {
    i = b;
    return true;
  }
  const double den = DotProduct3f(n, b - a);
  if (std::fabs(den) <= kTiny) return false;
  const double t = -da / den;
  if (!(t > 0.0 && t < 1.0)) return false;
  i = LerpVertex(a, b, t);
  return true;
}

bool IntersectSegments2D(TVector3f a, TVector3f b, TVector3f c, TVector3f d, TVector3f& p) {
  const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
  const double sx = double(d.x) - c.x, sy = double(d.y) - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < kTiny) return false;  // parallel or colinear: no single crossing point
  const double qx = double(c.x) - a.x, qy = double(c.y) - a.y;
  const double t = (qx * sy - qy * sx) / den;
  const double u = (qx * ry - qy * rx) / den;
  if (t < -kTiny || t > 1 + kTiny || u < -kTiny || u > 1 + kTiny) return false;
  p = {float(a.x + t * rx), float(a.y + t * ry), 0.0f};
  return true;
}

bool IsEdgeRing(const std::vector<TEdge>& edges, const std::vector<int32_t>& ring) {
  if (ring.empty()) return false;
  auto inRing = [&](int32_t k) { return std::find(ring.begin(), ring.end(), k) != ring.end(); };
  for (int32_t v : ring) {
    int count = 0;
    for (const auto& e : edges) {
      if ((e.AObjIndex == v && inRing(e.BObjIndex)) || (e.BObjIndex == v && inRing(e.AObjIndex))) ++count;
    }
    if (count != 2) return false;
  }
  return true;
}

bool AABB2DOverlap(const TAABB& a, const TAABB& b, double margin) {
  return double(a.Min.x) <= double(b.Max.x) + margin && double(b.Min.x) <= double(a.Max.x) + margin &&
         double(a.Min.y) <= double(b.Max.y) + margin && double(b.Min.y) <= double(a.Max.y) + margin;
}

std::string VertexToStr(TVector3f v, int width, int decimals) {
  std::string s = "X = ";
  AppendFixed(s, v.x, width, decimals);
  s += ", Y = ";
  AppendFixed(s, v.y, width, decimals);
  s += ", Z = ";
  AppendFixed(s, v.z, width, decimals);
  return s;
}

}  // namespace tarvik
