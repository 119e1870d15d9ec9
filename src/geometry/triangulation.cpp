#include "geometry/triangulation.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// Point c on segment ab, its ends excluded.
bool OnSegment(const Pt2& c, const Pt2& a, const Pt2& b, double eps) {
  if (std::fabs(Orient(a, b, c)) > eps) return false;
  const double t = (c.u - a.u) * (b.u - a.u) + (c.v - a.v) * (b.v - a.v);
  const double l2 = (b.u - a.u) * (b.u - a.u) + (b.v - a.v) * (b.v - a.v);
  return t > 0 && t < l2;
}

// Direction from corner q (between prev a and next b of a counter-clockwise outline) toward m lies inside the
// outline's angle at q, not along either edge.
bool InCorner(const Pt2& a, const Pt2& q, const Pt2& b, const Pt2& m, double eps) {
  const bool leftOfIn = Orient(a, q, m) > eps, leftOfOut = Orient(q, b, m) > eps;
  return Orient(a, q, b) > eps ? leftOfIn && leftOfOut : leftOfIn || leftOfOut;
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
    // Ring corners nearest first, taken from a heap: the first few nearly always see the hole, so the ring is not
    // sorted whole for every hole.
    std::vector<std::pair<double, size_t>> order(ring.size());
    for (size_t k = 0; k < ring.size(); ++k) {
      const Pt2& q = p[size_t(ring[k])];
      order[k] = {(q.u - m.u) * (q.u - m.u) + (q.v - m.v) * (q.v - m.v), k};
    }
    const auto nearer = std::greater<>();
    std::make_heap(order.begin(), order.end(), nearer);
    // A bridge is blocked by an edge it crosses and by a corner on it (it would run along an edge or through a
    // corner of a hole, and the joined outline would fold back on itself).
    auto blocked = [&](const Pt2& a, const Pt2& b, const std::vector<int32_t>& r) {
      for (size_t k = 0; k < r.size(); ++k) {
        const Pt2& c = p[size_t(r[k])];
        if (ProperCross(a, b, c, p[size_t(r[(k + 1) % r.size()])], eps)) return true;
        if (!SamePt(c, a) && !SamePt(c, b) && OnSegment(c, a, b, eps)) return true;
      }
      return false;
    };
    size_t best = order.empty() ? 0 : order.front().second;
    const size_t hn = hole.size();
    while (!order.empty()) {
      std::pop_heap(order.begin(), order.end(), nearer);
      const size_t k = order.back().second;
      order.pop_back();
      const Pt2 q = p[size_t(ring[k])];
      // The bridge leaves each end into the region between outline and hole: inside the corner of the ring at q
      // and outside the hole at m (the hole runs the other way round, so the same test holds for both).
      const size_t rn = ring.size();
      bool ok = !SamePt(q, m) && InCorner(p[size_t(ring[(k + rn - 1) % rn])], q, p[size_t(ring[(k + 1) % rn])], m, eps) &&
                InCorner(p[size_t(hole[(mi + hn - 1) % hn])], m, p[size_t(hole[(mi + 1) % hn])], q, eps);
      ok = ok && !blocked(m, q, ring);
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
//
// The ring is a doubly linked list walked forward: after an ear is cut the walk goes on from the corner before it,
// so that a polygon whose corners are mostly ears is cut in one or two turns and a fan of triangles along a row of
// collinear corners (never tips themselves) grows without a turn per triangle. Only corners that are not convex can
// lie inside an ear of a simple outline, so the emptiness test asks a uniform grid of those corners (binned once at
// the start) for the ones under the ear's box instead of walking the whole ring. A corner turns reflex only through
// rounding or a forced cut; such corners are kept in a short list that every test walks.
class TEarClipper {
 public:
  TEarClipper(const std::vector<Pt2>& p, const std::vector<int32_t>& ring, double eps)
      : FP(p), FIdx(ring), FEps(eps), FPrev(ring.size()), FNext(ring.size()), FInGrid(ring.size(), 0) {
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
      FPrev[k] = int32_t((k + n - 1) % n);
      FNext[k] = int32_t((k + 1) % n);
    }
    FCount = n;
    BuildGrid();
  }

  void Run(std::vector<int32_t>& out) {
    int32_t ear = 0, stop = 0;
    while (FCount > 3) {
      const int32_t a = FPrev[size_t(ear)], c = FNext[size_t(ear)];
      if (IsEar(a, ear, c)) {
        out.insert(out.end(), {Idx(a), Idx(ear), Idx(c)});
        Remove(ear);
        // The corners beside the cut are the likeliest next ears (a fan along a straight edge grows from one of
        // them), so the walk resumes at the one before it.
        ear = stop = a;
        continue;
      }
      ear = c;
      if (ear != stop) continue;
      // A whole turn without a clean ear: drop a flat corner (it adds no area), else cut the sharpest convex
      // corner so the loop ends.
      int32_t flat = -1, sharp = ear;
      double best = -1e300;
      int32_t k = ear;
      do {
        const double o = Turn(k);
        if (std::fabs(o) <= FEps && flat < 0) flat = k;
        if (o > best) {
          best = o;
          sharp = k;
        }
        k = FNext[size_t(k)];
      } while (k != ear);
      const int32_t cut = flat >= 0 ? flat : sharp;
      if (flat < 0 && best > FEps) out.insert(out.end(), {Idx(FPrev[size_t(cut)]), Idx(cut), Idx(FNext[size_t(cut)])});
      const int32_t after = FNext[size_t(cut)];
      Remove(cut);
      ear = stop = after;
    }
    const int32_t a = FPrev[size_t(ear)], c = FNext[size_t(ear)];
    if (FCount == 3 && Orient(P(a), P(ear), P(c)) > FEps) out.insert(out.end(), {Idx(a), Idx(ear), Idx(c)});
  }

 private:
  const Pt2& P(int32_t node) const { return FP[size_t(FIdx[size_t(node)])]; }
  int32_t Idx(int32_t node) const { return FIdx[size_t(node)]; }
  double Turn(int32_t node) const { return Orient(P(FPrev[size_t(node)]), P(node), P(FNext[size_t(node)])); }

  int64_t CellU(double u) const {
    return std::clamp<int64_t>(int64_t((u - FMinU) * FInvCell), 0, FNu - 1);
  }
  int64_t CellV(double v) const {
    return std::clamp<int64_t>(int64_t((v - FMinV) * FInvCell), 0, FNv - 1);
  }

  // Cells of about one corner each over the ring's box, filled with the corners that are not convex.
  void BuildGrid() {
    const size_t n = FIdx.size();
    std::vector<int32_t> members;
    double maxU = -1e300, maxV = -1e300;
    FMinU = FMinV = 1e300;
    for (size_t k = 0; k < n; ++k) {
      const Pt2& q = P(int32_t(k));
      FMinU = std::min(FMinU, q.u), FMinV = std::min(FMinV, q.v);
      maxU = std::max(maxU, q.u), maxV = std::max(maxV, q.v);
      if (Turn(int32_t(k)) <= FEps) members.push_back(int32_t(k));
    }
    const double w = std::max(maxU - FMinU, 0.0), h = std::max(maxV - FMinV, 0.0);
    const double extent = std::max(w, h);
    double cell = members.empty() || !(extent > 0) ? extent : std::sqrt(std::max(w * h, extent * extent * 1e-6) /
                                                                         double(members.size()));
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0;
    FNu = std::clamp<int64_t>(int64_t(w / cell) + 1, 1, 1024);
    FNv = std::clamp<int64_t>(int64_t(h / cell) + 1, 1, 1024);
    FInvCell = 1.0 / std::max(cell, std::max(w / double(FNu), h / double(FNv)) * (1 + 1e-9));
    FCellStart.assign(size_t(FNu * FNv + 1), 0);
    for (int32_t k : members) ++FCellStart[size_t(CellV(P(k).v) * FNu + CellU(P(k).u) + 1)];
    for (size_t c = 1; c < FCellStart.size(); ++c) FCellStart[c] += FCellStart[c - 1];
    FCellItems.resize(members.size());
    std::vector<int32_t> fill(FCellStart.begin(), FCellStart.end() - 1);
    for (int32_t k : members) {
      FCellItems[size_t(fill[size_t(CellV(P(k).v) * FNu + CellU(P(k).u))]++)] = k;
      FInGrid[size_t(k)] = 1;
    }
  }

  // The corner's triangle (b convex) holds no other corner of the ring, inside or on its edges; corners at the
  // positions of a, b or c (the two sides of a bridge, a pinched outline) do not count.
  bool IsEar(int32_t a, int32_t b, int32_t c) const {
    const Pt2 &pa = P(a), &pb = P(b), &pc = P(c);
    if (Orient(pa, pb, pc) <= FEps) return false;
    auto blocks = [&](int32_t k) {
      if (FNext[size_t(k)] < 0) return false;  // cut away already
      const Pt2& q = P(k);
      if (SamePt(q, pa) || SamePt(q, pb) || SamePt(q, pc)) return false;
      return InsideOrOn(q, pa, pb, pc, FEps);
    };
    // The test takes points within eps of twice the area from an edge's line as on it: up to eps / length outside
    // the box.
    auto len = [](const Pt2& x, const Pt2& y) { return std::hypot(x.u - y.u, x.v - y.v); };
    const double shortest = std::min({len(pa, pb), len(pb, pc), len(pc, pa)});
    const double pad = shortest > 0 ? FEps / shortest : 0.0;
    const double lu = std::min({pa.u, pb.u, pc.u}), hu = std::max({pa.u, pb.u, pc.u});
    const double lv = std::min({pa.v, pb.v, pc.v}), hv = std::max({pa.v, pb.v, pc.v});
    const int64_t v0 = CellV(lv - pad), v1 = CellV(hv + pad);
    for (int64_t cv = v0; cv <= v1; ++cv) {
      // The cells of a row that the ear meets: its edges clipped to the row's band give its extent there, so that
      // a long slanted ear does not visit its whole box.
      int64_t u0 = CellU(lu - pad), u1 = CellU(hu + pad);
      if (v1 > v0) {
        const double bandLo = cv == 0 ? -1e300 : FMinV + double(cv) / FInvCell - pad;
        const double bandHi = cv == FNv - 1 ? 1e300 : FMinV + double(cv + 1) / FInvCell + pad;
        double rowLo = 1e300, rowHi = -1e300;
        const Pt2* corner[4] = {&pa, &pb, &pc, &pa};
        for (int e = 0; e < 3; ++e) {
          const Pt2 &x = *corner[e], &y = *corner[e + 1];
          const double lo = std::max(std::min(x.v, y.v), bandLo), hi = std::min(std::max(x.v, y.v), bandHi);
          if (lo > hi) continue;
          for (const double v : {lo, hi}) {
            const double u = y.v == x.v ? (v == lo ? x.u : y.u) : x.u + (y.u - x.u) * (v - x.v) / (y.v - x.v);
            rowLo = std::min(rowLo, u), rowHi = std::max(rowHi, u);
          }
        }
        if (rowLo > rowHi) continue;
        u0 = std::max(u0, CellU(rowLo - pad)), u1 = std::min(u1, CellU(rowHi + pad));
      }
      for (int64_t cu = u0; cu <= u1; ++cu) {
        const size_t cell = size_t(cv * FNu + cu);
        for (int32_t i = FCellStart[cell]; i < FCellStart[cell + 1]; ++i)
          if (blocks(FCellItems[size_t(i)])) return false;
      }
    }
    for (int32_t k : FLate)
      if (blocks(k)) return false;
    return true;
  }

  void Remove(int32_t b) {
    const int32_t a = FPrev[size_t(b)], c = FNext[size_t(b)];
    FNext[size_t(a)] = c;
    FPrev[size_t(c)] = a;
    FNext[size_t(b)] = FPrev[size_t(b)] = -1;
    --FCount;
    for (int32_t k : {a, c})
      if (!FInGrid[size_t(k)] && Turn(k) <= FEps) {
        FInGrid[size_t(k)] = 1;
        FLate.push_back(k);
      }
  }

  const std::vector<Pt2>& FP;
  const std::vector<int32_t>& FIdx;
  const double FEps;
  std::vector<int32_t> FPrev, FNext;
  std::vector<char> FInGrid;
  size_t FCount = 0;
  double FMinU = 0, FMinV = 0, FInvCell = 1;
  int64_t FNu = 1, FNv = 1;
  std::vector<int32_t> FCellStart, FCellItems, FLate;
};

void ClipEars(const std::vector<Pt2>& p, const std::vector<int32_t>& ring, double eps, std::vector<int32_t>& out) {
  if (ring.size() < 3) return;
  TEarClipper(p, ring, eps).Run(out);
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
  ClipEars(p, ring, eps, triangles);
  FilterByNormal(all, n, triangles);
  return !triangles.empty();
}

bool TriangulatePolygonIndices(const TVertexArray& polygon, std::vector<int32_t>& triangles) {
  return TriangulatePolygonWithHolesIndices(polygon, {}, triangles);
}

bool TriangulatePolygon(TVertexArray& polygon) {
  // A triangle (or less) has nothing to triangulate: it stays as it is and answers false, so that a caller keeping
  // only what was triangulated tells it apart; the zone shapes keep their triangles themselves.
  if (polygon.size() <= 3) return false;
  std::vector<int32_t> tri;
  if (!TriangulatePolygonIndices(polygon, tri)) {
    // No triangle survives the normal filter: the polygon holds none of its triangles, so it is emptied rather
    // than left as an outline that a list of triangles would read three points at a time.
    polygon.clear();
    return false;
  }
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
