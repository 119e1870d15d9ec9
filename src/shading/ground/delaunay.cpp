#include "shading/ground/delaunay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarvik {

namespace delaunay_detail {

// Circle through three points, computed about the first so that far-off coordinates keep their precision. False
// for corners on one line.
bool Circumcircle(double x1, double y1, double x2, double y2, double x3, double y3, double& xc, double& yc,
                  double& r2) {
  const double bx = x2 - x1, by = y2 - y1, cx = x3 - x1, cy = y3 - y1;
  const double d = 2.0 * (bx * cy - by * cx);
  const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy)});
  if (!(std::fabs(d) > 1e-12 * scale * scale)) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  xc = x1 + ux;
  yc = y1 + uy;
  r2 = ux * ux + uy * uy;
  return true;
}

// On the circle counts as inside; the relative margin keeps four points of one circle (a regular grid) on the same
// side for both triangles that share that circle.
bool InsideCircle(double xp, double yp, double xc, double yc, double r2) {
  const double dx = xp - xc, dy = yp - yc;
  return dx * dx + dy * dy <= r2 * (1.0 + 1e-10);
}

}  // namespace delaunay_detail

bool TDelaunay::PointInCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
                                    double y3, double& xc, double& yc, double& r) {
  double r2 = 0.0;
  if (!delaunay_detail::Circumcircle(x1, y1, x2, y2, x3, y3, xc, yc, r2)) return false;
  r = std::sqrt(r2);
  return delaunay_detail::InsideCircle(xp, yp, xc, yc, r2);
}

bool TDelaunay::Mesh(const TDelaunayProgress& progress) {
  using namespace delaunay_detail;
  std::sort(Vertex.begin(), Vertex.end(),
            [](const dVertex& a, const dVertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // A point given twice would make triangles without area: it is meshed once.
  const size_t before = Vertex.size();
  Vertex.erase(std::unique(Vertex.begin(), Vertex.end(),
                           [](const dVertex& a, const dVertex& b) { return a.x == b.x && a.y == b.y; }),
               Vertex.end());
  NRepeated = int(before - Vertex.size());
  if (NRepeated > 0) {
    tErrorRec rec;
    rec.SetError(ewGEN_Warn, {}, "Repeated ground points meshed once: " + std::to_string(NRepeated));
    Errors.Add(rec);
  }
  const int nvert = NPoints();
  if (nvert < 3) return true;
  Triangle.clear();
  NCoincident = 0;

  double xmin = Vertex[0].x, xmax = xmin, ymin = Vertex[0].y, ymax = ymin;
  for (const dVertex& v : Vertex) {
    xmin = std::min(xmin, v.x);
    xmax = std::max(xmax, v.x);
    ymin = std::min(ymin, v.y);
    ymax = std::max(ymax, v.y);
  }
  const double dmax = std::max(xmax - xmin, ymax - ymin);
  const double xmid = std::trunc((xmax + xmin) / 2), ymid = std::trunc((ymax + ymin) / 2);
  // The super-triangle's corners follow the points; they are left out of the result.
  std::vector<dVertex> pts = Vertex;
  pts.push_back({xmid - 2 * dmax, ymid - dmax, -1});
  pts.push_back({xmid, ymid + 2 * dmax, -1});
  pts.push_back({xmid + 2 * dmax, ymid - dmax, -1});

  // Triangles still reachable by later points live in a pool; each is filed under the horizontal bands of y that
  // its circle covers, so that a point looks only at the triangles of its own band (and at the few whose circles
  // span many bands, kept in one list). A triangle found with its circle wholly left of the point is finished and
  // set aside; one never looked at again stays in the pool until the end. The set of triangles made is the one a
  // scan of every active triangle makes: a triangle can hold a point in its circle only if the point's band is one
  // its circle covers.
  struct TPoolTriangle {
    dTriangle t;
    uint32_t gen = 0;
    bool alive = false;
  };
  struct TRef {
    uint32_t idx, gen;
  };
  std::vector<TPoolTriangle> pool;
  pool.reserve(size_t(nvert) * 2 + 16);
  std::vector<uint32_t> freeSlots;
  std::vector<dTriangle> finished;
  finished.reserve(size_t(nvert) * 2 + 16);
  std::vector<dTriangle> degenerate;

  const double bandY0 = ymin, bandH = ymax - ymin;
  const int nBands = bandH > 0 ? std::clamp(int(std::sqrt(double(nvert)) / 4), 1, 4096) : 1;
  const double bandW = bandH > 0 ? bandH / nBands : 1.0;
  const int kWideBands = std::clamp(nBands / 4, 2, 32);
  std::vector<std::vector<TRef>> bands(static_cast<size_t>(nBands));
  // Circles over many bands (those of the triangles on the super-triangle's corners, mostly) are held here
  // alone, by value: a scan of this list sees every one of them, so none is ever stale.
  std::vector<dTriangle> wide;
  auto bandOf = [&](double y) {
    const double b = std::floor((y - bandY0) / bandW);
    return b <= 0 ? 0 : b >= nBands - 1 ? nBands - 1 : int(b);
  };

  auto make = [&](int32_t a, int32_t b, int32_t c) {
    dTriangle t;
    t.vv0 = a;
    t.vv1 = b;
    t.vv2 = c;
    double r2 = 0.0;
    const bool ok = Circumcircle(pts[size_t(a)].x, pts[size_t(a)].y, pts[size_t(b)].x, pts[size_t(b)].y,
                                 pts[size_t(c)].x, pts[size_t(c)].y, t.xc, t.yc, r2);
    t.r = std::sqrt(r2);
    // Corners on one line: no circle, never part of a hole; kept to be counted at the end.
    if (!ok) {
      degenerate.push_back(t);
      return;
    }
    // The inside test allows a relative 1e-10 on r2: the bands take a wider margin.
    const double margin = 1e-9 * (t.r + bandW);
    const int lo = bandOf(t.yc - t.r - margin), hi = bandOf(t.yc + t.r + margin);
    if (hi - lo >= kWideBands) {
      wide.push_back(t);
      return;
    }
    uint32_t idx;
    if (freeSlots.empty()) {
      idx = uint32_t(pool.size());
      pool.push_back({});
    } else {
      idx = freeSlots.back();
      freeSlots.pop_back();
    }
    TPoolTriangle& slot = pool[idx];
    slot.t = t;
    slot.alive = true;
    const TRef ref{idx, ++slot.gen};
    for (int k = lo; k <= hi; ++k) bands[size_t(k)].push_back(ref);
  };
  auto release = [&](uint32_t idx) {
    pool[idx].alive = false;
    freeSlots.push_back(idx);
  };

  make(nvert, nvert + 1, nvert + 2);
  struct TCavityEdge {
    int32_t a, b;
    bool live;
  };
  std::vector<TCavityEdge> edges;
  // The hole's edges paired through a small open-addressing table, emptied slot by slot after each point: a hole
  // has some twenty edges, a general hash map would cost more than the pairing.
  std::vector<int32_t> edgeSlots(64, -1);
  std::vector<uint32_t> usedSlots;
  auto slotOf = [&](int32_t a, int32_t b) {
    return (uint32_t(a) * 0x9E3779B1u ^ uint32_t(b) * 0x85EBCA77u) & uint32_t(edgeSlots.size() - 1);
  };

  using clock = std::chrono::steady_clock;
  auto lastReport = clock::now();
  for (int i = 0; i < nvert; ++i) {
    if (progress && (i == 0 || clock::now() - lastReport >= std::chrono::milliseconds(1000))) {
      lastReport = clock::now();
      if (progress(0.5 + 0.4 * double(i + 1) / nvert, i + 1, nvert)) {
        Triangle.clear();
        return false;
      }
    }
    const double xp = pts[size_t(i)].x, yp = pts[size_t(i)].y;
    for (uint32_t k : usedSlots) edgeSlots[k] = -1;
    usedSlots.clear();
    edges.clear();
    // The hole: every triangle whose circle holds the point. Its inner edges come twice, in opposite directions,
    // and cancel; the outline remains.
    auto addEdge = [&](int32_t a, int32_t b) {
      const uint32_t mask = uint32_t(edgeSlots.size() - 1);
      for (uint32_t k = slotOf(b, a);; k = (k + 1) & mask) {
        const int32_t e = edgeSlots[k];
        if (e < 0) break;
        TCavityEdge& other = edges[size_t(e)];
        if (other.live && other.a == b && other.b == a) {
          other.live = false;
          return;
        }
      }
      edges.push_back({a, b, true});
      if (edges.size() * 2 > edgeSlots.size()) {
        // A larger hole than the table was made for: the table doubles and takes every edge again.
        for (uint32_t k : usedSlots) edgeSlots[k] = -1;
        usedSlots.clear();
        edgeSlots.assign(edgeSlots.size() * 2, -1);
        for (size_t n = 0; n < edges.size(); ++n) {
          uint32_t k = slotOf(edges[n].a, edges[n].b);
          while (edgeSlots[k] >= 0) k = (k + 1) & uint32_t(edgeSlots.size() - 1);
          edgeSlots[k] = int32_t(n);
          usedSlots.push_back(k);
        }
        return;
      }
      uint32_t k = slotOf(a, b);
      while (edgeSlots[k] >= 0) k = (k + 1) & mask;
      edgeSlots[k] = int32_t(edges.size() - 1);
      usedSlots.push_back(k);
    };
    auto scan = [&](std::vector<TRef>& list) {
      for (size_t j = 0; j < list.size();) {
        const TRef ref = list[j];
        TPoolTriangle& p = pool[ref.idx];
        if (!p.alive || p.gen != ref.gen) {
          list[j] = list.back();
          list.pop_back();
          continue;
        }
        const dTriangle& t = p.t;
        if (xp > t.xc + t.r) {
          finished.push_back(t);
          release(ref.idx);
          list[j] = list.back();
          list.pop_back();
          continue;
        }
        const double r2 = t.r * t.r;
        if (InsideCircle(xp, yp, t.xc, t.yc, r2)) {
          addEdge(t.vv0, t.vv1);
          addEdge(t.vv1, t.vv2);
          addEdge(t.vv2, t.vv0);
          release(ref.idx);
          list[j] = list.back();
          list.pop_back();
          continue;
        }
        ++j;
      }
    };
    scan(bands[size_t(bandOf(yp))]);
    for (size_t j = 0; j < wide.size();) {
      const dTriangle& t = wide[j];
      const bool done = xp > t.xc + t.r;
      const bool inHole = !done && InsideCircle(xp, yp, t.xc, t.yc, t.r * t.r);
      if (done) finished.push_back(t);
      if (inHole) {
        addEdge(t.vv0, t.vv1);
        addEdge(t.vv1, t.vv2);
        addEdge(t.vv2, t.vv0);
      }
      if (done || inHole) {
        wide[j] = wide.back();
        wide.pop_back();
        continue;
      }
      ++j;
    }
    for (const TCavityEdge& e : edges) {
      if (e.live) make(e.a, e.b, i);
    }
  }
  for (const TPoolTriangle& p : pool)
    if (p.alive) finished.push_back(p.t);
  finished.insert(finished.end(), wide.begin(), wide.end());
  Triangle.reserve(finished.size());
  for (const dTriangle& t : finished) {
    if (t.vv0 >= nvert || t.vv1 >= nvert || t.vv2 >= nvert) continue;
    Triangle.push_back(t);
  }
  for (const dTriangle& t : degenerate) {
    // Corners on one line: no area, no circle; counted, never drawn.
    if (t.vv0 < nvert && t.vv1 < nvert && t.vv2 < nvert) ++NCoincident;
  }
  if (NCoincident > 0) {
    tErrorRec rec;
    // Said once for the mesh, with the count, rather than for each triangle tested.
    rec.SetError(ewGEN_Warn, {},
                 "INCIRCUM - F - Points are coincident !! (" + std::to_string(NCoincident) + " triangles left out)");
    Errors.Add(rec);
  }
  return true;
}

}  // namespace tarvik
