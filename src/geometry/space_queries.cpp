/*
 * Answers distance and intersection questions on rays, segments and triangles. Inputs are widened
 * from float to double for the calculation, and a point found is narrowed back to float at the
 * end. The parallel and flatness tests scale with the lengths involved, so that they do not depend
 * on the units. The triangle overlap test rejects by planes first, then compares intervals on the
 * line where the two planes meet, or works in 2D when the triangles are coplanar.
 */
#include "geometry/space_queries.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvik {

namespace space_queries_detail {

struct D3 {
  double x = 0, y = 0, z = 0;
};
inline D3 ToD3(TVector3f v) { return {v.x, v.y, v.z}; }
inline D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 Mul(D3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
inline double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Len(D3 a) { return std::sqrt(Dot(a, a)); }
inline TVector3f ToF3(D3 a) { return {float(a.x), float(a.y), float(a.z)}; }

// Interval that a triangle cuts on the line of direction dir where its plane meets the other plane (signed distances
// d of its vertices to that plane, values within eps counting as on it).
bool PlaneCutInterval(const std::array<D3, 3>& t, const std::array<double, 3>& d, double eps, D3 dir, double& lo,
                      double& hi) {
  lo = 1e300;
  hi = -1e300;
  bool any = false;
  auto take = [&](D3 p) {
    const double s = Dot(p, dir);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    any = true;
  };
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= eps) take(t[i]);
    const int j = (i + 1) % 3;
    // Strict signs at both ends, because a vertex within eps of the plane is taken by the test
    // above. With distances 2 and -1, f = 2/3, so the cut lies two thirds of the way along the
    // side.
    if ((d[i] > eps && d[j] < -eps) || (d[i] < -eps && d[j] > eps)) {
      const double f = d[i] / (d[i] - d[j]);
      take(Add(t[i], Mul(Sub(t[j], t[i]), f)));
    }
  }
  return any;
}

// 2D helpers of the coplanar case: points dropped onto the plane of the two largest normal components.
struct P2 {
  double u = 0, v = 0;
};
// Twice the signed area of abc, positive when c lies to the left of ab.
inline double Orient2(P2 a, P2 b, P2 c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

bool SegmentsMeet2(P2 a, P2 b, P2 c, P2 d, double eps) {
  const double d1 = Orient2(c, d, a), d2 = Orient2(c, d, b), d3 = Orient2(a, b, c), d4 = Orient2(a, b, d);
  auto sgn = [eps](double x) { return x > eps ? 1 : (x < -eps ? -1 : 0); };
  const int s1 = sgn(d1), s2 = sgn(d2), s3 = sgn(d3), s4 = sgn(d4);
  // Each segment's ends lie on opposite sides of the other: a plain crossing. The return below
  // handles touching ends and aligned overlaps.
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  auto onSeg = [eps](P2 p, P2 q, P2 r) {  // r on segment pq, knowing the three are aligned
    return std::min(p.u, q.u) - eps <= r.u && r.u <= std::max(p.u, q.u) + eps && std::min(p.v, q.v) - eps <= r.v &&
           r.v <= std::max(p.v, q.v) + eps;
  };
  return (s1 == 0 && onSeg(c, d, a)) || (s2 == 0 && onSeg(c, d, b)) || (s3 == 0 && onSeg(a, b, c)) ||
         (s4 == 0 && onSeg(a, b, d));
}

bool InTriangle2(P2 p, const std::array<P2, 3>& t, double eps) {
  // Either set of signs is accepted, because the triangle may turn either way in the projection.
  const double a = Orient2(t[0], t[1], p), b = Orient2(t[1], t[2], p), c = Orient2(t[2], t[0], p);
  return (a >= -eps && b >= -eps && c >= -eps) || (a <= eps && b <= eps && c <= eps);
}

}  // namespace space_queries_detail

bool RayPlaneIntersect(TVector3f rayStart, TVector3f rayVector, TVector3f planePoint, TVector3f planeNormal,
                       TVector3f& point) {
  using namespace space_queries_detail;
  const D3 s = ToD3(rayStart), d = ToD3(rayVector), n = ToD3(planeNormal);
  const double den = Dot(n, d);
  // Relative to both lengths, so the limit is on the angle. A zero normal or vector also ends
  // here, with point unchanged.
  if (std::fabs(den) <= 1e-9 * Len(n) * Len(d) || Len(d) == 0.0) return false;
  // t may be negative, in which case the point lies behind rayStart.
  const double t = Dot(n, Sub(ToD3(planePoint), s)) / den;
  point = ToF3(Add(s, Mul(d, t)));
  return true;
}

bool RayTriangleIntersect(TVector3f rayStart, TVector3f rayVector, TVector3f v0, TVector3f v1, TVector3f v2,
                          TVector3f& point, double& t) {
  using namespace space_queries_detail;
  // Moller-Trumbore, both sides.
  const D3 o = ToD3(rayStart), d = ToD3(rayVector), p0 = ToD3(v0);
  const D3 e1 = Sub(ToD3(v1), p0), e2 = Sub(ToD3(v2), p0);
  const D3 pv = Cross(d, e2);
  const double det = Dot(e1, pv);
  const double scale = Len(e1) * Len(e2) * Len(d);
  if (scale == 0.0 || std::fabs(det) <= 1e-12 * scale) return false;
  const double inv = 1.0 / det;
  const D3 tv = Sub(o, p0);
  // u and v are the weights of v1 and v2. The margin kEdge helps a ray through an edge shared by
  // two triangles not to miss both.
  const double u = Dot(tv, pv) * inv;
  constexpr double kEdge = 1e-9;
  if (u < -kEdge || u > 1.0 + kEdge) return false;
  const D3 qv = Cross(tv, e1);
  const double v = Dot(d, qv) * inv;
  if (v < -kEdge || u + v > 1.0 + kEdge) return false;
  const double tt = Dot(e2, qv) * inv;
  // t counts lengths of rayVector, so it is a distance only for a unit vector. A start on the
  // triangle gives t = 0 and is a hit.
  if (tt < 0.0) return false;
  t = tt;
  point = ToF3(Add(o, Mul(d, tt)));
  return true;
}

double PointRayDistance(TVector3f point, TVector3f rayStart, TVector3f rayVector) {
  using namespace space_queries_detail;
  const D3 p = ToD3(point), s = ToD3(rayStart), d = ToD3(rayVector);
  const double dd = Dot(d, d);
  // Clamped at 0, so a point behind the start is measured to the start itself: from the origin
  // along +X, (-3, 4, 0) is at 5.
  const double t = dd > 0.0 ? std::max(0.0, Dot(Sub(p, s), d) / dd) : 0.0;
  return Len(Sub(p, Add(s, Mul(d, t))));
}

double SegmentSegmentDistance(TVector3f a0, TVector3f a1, TVector3f b0, TVector3f b1) {
  using namespace space_queries_detail;
  // Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
  const D3 p1 = ToD3(a0), p2 = ToD3(b0);
  const D3 d1 = Sub(ToD3(a1), p1), d2 = Sub(ToD3(b1), p2), r = Sub(p1, p2);
  const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  constexpr double kEps = 1e-18;
  double s = 0.0, t = 0.0;
  if (a <= kEps && e <= kEps) return Len(r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = Dot(d1, d2), denom = a * e - b * b;
      // For parallel segments denom is near 0 and s has no single best value; 0 is taken and t
      // follows from it.
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      // Once t is held at an end of the second segment, the best s changes and must be worked out
      // again for that end.
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return Len(Sub(Add(p1, Mul(d1, s)), Add(p2, Mul(d2, t))));
}

int TrianglesOverlap(TVector3f a0, TVector3f a1, TVector3f a2, TVector3f b0, TVector3f b1, TVector3f b2) {
  using namespace space_queries_detail;
  const std::array<D3, 3> ta{ToD3(a0), ToD3(a1), ToD3(a2)}, tb{ToD3(b0), ToD3(b1), ToD3(b2)};
  const D3 na = Cross(Sub(ta[1], ta[0]), Sub(ta[2], ta[0]));
  const D3 nb = Cross(Sub(tb[1], tb[0]), Sub(tb[2], tb[0]));
  double size = 0.0;
  for (const auto& p : ta) size = std::max(size, Len(Sub(p, ta[0])));
  for (const auto& p : tb) size = std::max(size, Len(Sub(p, ta[0])));
  const double lna = Len(na), lnb = Len(nb);
  // Triangles without area have no usable normal and count as not overlapping.
  if (size == 0.0 || lna <= 1e-12 * size * size || lnb <= 1e-12 * size * size) return 0;
  const double eps = 1e-7 * size;
  const D3 ua = Mul(na, 1.0 / lna), ub = Mul(nb, 1.0 / lnb);
  // Sides of each triangle against the other's plane.
  std::array<double, 3> da{}, db{};
  for (int i = 0; i < 3; ++i) {
    da[i] = Dot(ub, Sub(ta[i], tb[0]));
    db[i] = Dot(ua, Sub(tb[i], ta[0]));
  }
  auto allOneSide = [eps](const std::array<double, 3>& d) {
    return (d[0] > eps && d[1] > eps && d[2] > eps) || (d[0] < -eps && d[1] < -eps && d[2] < -eps);
  };
  // Distances within eps belong to neither side, so triangles that just touch go on to the next
  // tests.
  if (allOneSide(da) || allOneSide(db)) return 0;
  const bool coplanar = std::fabs(da[0]) <= eps && std::fabs(da[1]) <= eps && std::fabs(da[2]) <= eps;
  if (!coplanar) {
    const D3 dir = Cross(ua, ub);
    double loA, hiA, loB, hiB;
    if (!PlaneCutInterval(ta, da, eps, dir, loA, hiA) || !PlaneCutInterval(tb, db, eps, dir, loB, hiB)) return 0;
    // Both intervals are measured along the same dir, so they compare directly; a shared end
    // counts as overlap.
    return (loA <= hiB + eps && loB <= hiA + eps) ? 1 : 0;
  }
  // Coplanar: drop the axis of the largest normal component.
  const double ax = std::fabs(ua.x), ay = std::fabs(ua.y), az = std::fabs(ua.z);
  auto to2 = [&](D3 p) -> P2 {
    if (ax >= ay && ax >= az) return {p.y, p.z};
    if (ay >= az) return {p.z, p.x};
    return {p.x, p.y};
  };
  std::array<P2, 3> pa{to2(ta[0]), to2(ta[1]), to2(ta[2])}, pb{to2(tb[0]), to2(tb[1]), to2(tb[2])};
  // Orient2 yields products of two lengths, so its tolerance is scaled by a length once more.
  const double eps2 = eps * size;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (SegmentsMeet2(pa[i], pa[(i + 1) % 3], pb[j], pb[(j + 1) % 3], eps2)) return 1;
  // When no sides meet, the triangles are either apart or one is wholly inside the other, so
  // testing one vertex of each is enough.
  if (InTriangle2(pa[0], pb, eps2) || InTriangle2(pb[0], pa, eps2)) return 1;
  return 0;
}

}  // namespace tarvik
