#include "geometry/triangulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarvik {

namespace triangulation_detail {

struct Pt2 {
  double u = 0, v = 0;
};

double Orient(const Pt2& a, const Pt2& b, const Pt2& c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

double SignedArea2(const std::vector<Pt2>& p, const std::vector<int32_t>& ring) {
  double s = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Pt2& a = p[size_t(ring[i])];
    const Pt2& b = p[size_t(ring[(i + 1) % ring.size()])];
    s += a.u * b.v - b.u * a.v;
  }
  return s;
}

bool SamePt(const Pt2& a, const Pt2& b) { return a.u == b.u && a.v == b.v; }

// Proper crossing of segments ab and cd (touching at an end does not count).
bool ProperCross(const Pt2& a, const Pt2& b, const Pt2& c, const Pt2& d, double eps) {
  const double d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

// A point strictly inside, or on an edge of, triangle abc (counter-clockwise).
bool InsideOrOn(const Pt2& p, const Pt2& a, const Pt2& b, const Pt2& c, double eps) {
  return Orient(a, b, p) >= -eps && Orient(b, c, p) >= -eps && Orient(c, a, p) >= -eps;
}

// Joins each hole into the ring through a bridge from its rightmost vertex to the nearest ring vertex that sees it;
// the bridge is walked both ways, so the ring stays one closed outline.
void BridgeHoles(const std::vector<Pt2>& p, std::vector<int32_t>& ring, std::vector<std::vector<int32_t>> holes,
                 double eps) {
  auto maxU = [&](const std::vector<int32_t>& h) {
    double m = -1e300;
    for (int32_t i : h) m = std::max(m, p[size_t(i)].u);
    return m;
  };
  std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) { return maxU(a) > maxU(b); });
  for (size_t h = 0; h < holes.size(); ++h) {
    const auto& hole = holes[h];
    if (hole.size() < 3) continue;
    size_t mi = 0;
    for (size_t k = 1; k < hole.size(); ++k)
      if (p[size_t(hole[k])].u > p[size_t(hole[mi])].u) mi = k;
    const Pt2 m = p[size_t(hole[mi])];
    std::vector<size_t> order(ring.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto dist2 = [&](size_t k) {
      const Pt2& q = p[size_t(ring[k])];
      return (q.u - m.u) * (q.u - m.u) + (q.v - m.v) * (q.v - m.v);
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dist2(a) < dist2(b); });
    auto blocked = [&](const Pt2& a, const Pt2& b, const std::vector<int32_t>& r) {
      for (size_t k = 0; k < r.size(); ++k) {
        if (ProperCross(a, b, p[size_t(r[k])], p[size_t(r[(k + 1) % r.size()])], eps)) return true;
      }
      return false;
    };
    size_t best = order.empty() ? 0 : order.front();
    for (size_t k : order) {
      const Pt2 q = p[size_t(ring[k])];
      bool ok = !blocked(m, q, ring);
      for (size_t o = h; ok && o < holes.size(); ++o) ok = !blocked(m, q, holes[o]);
      if (ok) {
        best = k;
        break;
      }
    }
    std::vector<int32_t> joined;
    joined.reserve(ring.size() + hole.size() + 2);
    joined.insert(joined.end(), ring.begin(), ring.begin() + std::ptrdiff_t(best) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(mi + k) % hole.size()]);
    joined.insert(joined.end(), ring.begin() + std::ptrdiff_t(best), ring.end());
    ring.swap(joined);
  }
}

// Ear clipping of a counter-clockwise ring; appends index triples.
void ClipEars(const std::vector<Pt2>& p, std::vector<int32_t> ring, double eps, std::vector<int32_t>& out) {
  while (ring.size() > 3) {
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const int32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      const Pt2 &a = p[size_t(ia)], &b = p[size_t(ib)], &c = p[size_t(ic)];
      if (Orient(a, b, c) <= eps) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        const Pt2& q = p[size_t(ring[k])];
        if (SamePt(q, a) || SamePt(q, b) || SamePt(q, c)) continue;
        if (InsideOrOn(q, a, b, c, eps)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + std::ptrdiff_t(i));
      clipped = true;
    }
    if (clipped) continue;
    // No clean ear: drop a flat corner (it adds no area), else cut the sharpest convex corner so the loop ends.
    size_t flat = n, sharp = 0;
    double best = -1e300;
    for (size_t i = 0; i < n; ++i) {
      const double o = Orient(p[size_t(ring[(i + n - 1) % n])], p[size_t(ring[i])], p[size_t(ring[(i + 1) % n])]);
      if (std::fabs(o) <= eps && flat == n) flat = i;
      if (o > best) {
        best = o;
        sharp = i;
      }
    }
    const size_t i = flat < n ? flat : sharp;
    if (flat == n && best > eps) out.insert(out.end(), {ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
    ring.erase(ring.begin() + std::ptrdiff_t(i));
  }
  if (ring.size() == 3 && Orient(p[size_t(ring[0])], p[size_t(ring[1])], p[size_t(ring[2])]) > eps)
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
}

// Keeps the triangles that face the way of normal n (turning those that face the other way), within 0.001.
void FilterByNormal(const TVertexArray& all, TVector3f n, std::vector<int32_t>& tri) {
  std::vector<int32_t> kept;
  kept.reserve(tri.size());
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    int32_t a = tri[t], b = tri[t + 1], c = tri[t + 2];
    TVector3f tn = CrossProduct3f(all[size_t(b)] - all[size_t(a)], all[size_t(c)] - all[size_t(a)]);
    const double len = VectorLength3f(tn);
    if (len <= 0.0) continue;
    tn = tn * float(1.0 / len);
    if (DotProduct3f(tn, n) < 0) {
      std::swap(b, c);
      tn = tn * -1.0f;
    }
    if (std::fabs(double(tn.x) - n.x) > 0.001 || std::fabs(double(tn.y) - n.y) > 0.001 ||
        std::fabs(double(tn.z) - n.z) > 0.001)
      continue;
    kept.insert(kept.end(), {a, b, c});
  }
  tri.swap(kept);
}

}  // namespace triangulation_detail

TVector3f PolygonAreaNormal(const TVertexArray& polygon) {
  double sx = 0, sy = 0, sz = 0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const TVector3f& a = polygon[i];
    const TVector3f& b = polygon[(i + 1) % n];
    sx += (double(a.y) - b.y) * (double(a.z) + b.z);
    sy += (double(a.z) - b.z) * (double(a.x) + b.x);
    sz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  const double len = std::sqrt(sx * sx + sy * sy + sz * sz);
  if (!(len > 0.0) || !std::isfinite(len)) return {};
  return {float(sx / len), float(sy / len), float(sz / len)};
}

bool TriangulatePolygonWithHolesIndices(const TVertexArray& outer, const std::vector<TVertexArray>& holes,
                                        std::vector<int32_t>& triangles) {
  using namespace triangulation_detail;
  triangles.clear();
  if (outer.size() < 3) return false;
  const TVector3f n = PolygonAreaNormal(outer);
  if (n.x == 0 && n.y == 0 && n.z == 0) return false;
  // A frame (e1, e2) of the plane with e1 x e2 = n, so the outline runs counter-clockwise in it.
  TVector3f helper = std::fabs(n.x) < 0.9f ? TVector3f{1, 0, 0} : TVector3f{0, 1, 0};
  TVector3f e1 = CrossProduct3f(helper, n);
  e1 = e1 * float(1.0 / VectorLength3f(e1));
  const TVector3f e2 = CrossProduct3f(n, e1);
  TVertexArray all(outer);
  for (const auto& h : holes) all.insert(all.end(), h.begin(), h.end());
  std::vector<Pt2> p(all.size());
  double size = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const TVector3f d = all[i] - outer[0];
    p[i] = {DotProduct3f(d, e1), DotProduct3f(d, e2)};
    size = std::max({size, std::fabs(p[i].u), std::fabs(p[i].v)});
  }
  if (!(size > 0.0) || !std::isfinite(size)) return false;
  const double eps = 1e-12 * size * size;
  std::vector<int32_t> ring(outer.size());
  std::iota(ring.begin(), ring.end(), 0);
  if (SignedArea2(p, ring) < 0) std::reverse(ring.begin(), ring.end());
  std::vector<std::vector<int32_t>> holeRings;
  int32_t base = int32_t(outer.size());
  for (const auto& h : holes) {
    std::vector<int32_t> r(h.size());
    std::iota(r.begin(), r.end(), base);
    base += int32_t(h.size());
    if (r.size() < 3) continue;
    if (SignedArea2(p, r) > 0) std::reverse(r.begin(), r.end());  // holes run clockwise
    holeRings.push_back(std::move(r));
  }
  BridgeHoles(p, ring, std::move(holeRings), eps);
  ClipEars(p, std::move(ring), eps, triangles);
  FilterByNormal(all, n, triangles);
  return !triangles.empty();
}

bool TriangulatePolygonIndices(const TVertexArray& polygon, std::vector<int32_t>& triangles) {
  return TriangulatePolygonWithHolesIndices(polygon, {}, triangles);
}

bool TriangulatePolygon(TVertexArray& polygon) {
  std::vector<int32_t> tri;
  if (!TriangulatePolygonIndices(polygon, tri)) return false;
  if (polygon.size() == 3) return true;
  TVertexArray out;
  out.reserve(tri.size());
  for (int32_t i : tri) out.push_back(polygon[size_t(i)]);
  polygon.swap(out);
  return true;
}

bool TriangulatePolygons(std::vector<TVertexArray>& polygons) {
  bool all = true;
  for (auto& p : polygons) all = TriangulatePolygon(p) && all;
  return all;
}

}  // namespace tarvik
