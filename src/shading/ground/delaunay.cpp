#include "shading/ground/delaunay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

namespace tarvik {

namespace delaunay_detail {

struct TActiveTriangle {
  dTriangle t;
  bool degenerate = false;
};

uint64_t DirectedEdgeKey(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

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

  auto make = [&](int32_t a, int32_t b, int32_t c) {
    TActiveTriangle t;
    t.t.vv0 = a;
    t.t.vv1 = b;
    t.t.vv2 = c;
    double r2 = 0.0;
    t.degenerate = !Circumcircle(pts[size_t(a)].x, pts[size_t(a)].y, pts[size_t(b)].x, pts[size_t(b)].y,
                                 pts[size_t(c)].x, pts[size_t(c)].y, t.t.xc, t.t.yc, r2);
    t.t.r = std::sqrt(r2);
    return t;
  };

  // Triangles still reachable by later points; finished ones (circle wholly left of the front) are set aside.
  std::vector<TActiveTriangle> active{make(nvert, nvert + 1, nvert + 2)};
  std::vector<TActiveTriangle> finished;
  struct TCavityEdge {
    int32_t a, b;
    bool live;
  };
  std::vector<TCavityEdge> edges;
  std::unordered_map<uint64_t, size_t> openEdges;
  openEdges.reserve(64);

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
    edges.clear();
    openEdges.clear();
    // The hole: every triangle whose circle holds the point. Its inner edges come twice, in opposite directions,
    // and cancel; the outline remains.
    auto addEdge = [&](int32_t a, int32_t b) {
      const auto back = openEdges.find(DirectedEdgeKey(b, a));
      if (back != openEdges.end()) {
        edges[back->second].live = false;
        openEdges.erase(back);
        return;
      }
      openEdges.emplace(DirectedEdgeKey(a, b), edges.size());
      edges.push_back({a, b, true});
    };
    for (size_t j = 0; j < active.size();) {
      const TActiveTriangle& t = active[j];
      if (t.degenerate) {
        ++j;
        continue;
      }
      if (xp > t.t.xc + t.t.r) {
        finished.push_back(t);
        active[j] = active.back();
        active.pop_back();
        continue;
      }
      const double r2 = t.t.r * t.t.r;
      if (InsideCircle(xp, yp, t.t.xc, t.t.yc, r2)) {
        addEdge(t.t.vv0, t.t.vv1);
        addEdge(t.t.vv1, t.t.vv2);
        addEdge(t.t.vv2, t.t.vv0);
        active[j] = active.back();
        active.pop_back();
        continue;
      }
      ++j;
    }
    for (const TCavityEdge& e : edges) {
      if (e.live) active.push_back(make(e.a, e.b, i));
    }
  }
  finished.insert(finished.end(), active.begin(), active.end());
  Triangle.reserve(finished.size());
  for (const TActiveTriangle& t : finished) {
    if (t.t.vv0 >= nvert || t.t.vv1 >= nvert || t.t.vv2 >= nvert) continue;
    // Corners on one line: no area, no circle; counted, never drawn.
    if (t.degenerate) {
      ++NCoincident;
      continue;
    }
    Triangle.push_back(t.t);
  }
  if (NCoincident > 0) {
    tErrorRec rec;
    rec.SetError(ewGEN_Warn, {}, "Ground triangles without area left out: " + std::to_string(NCoincident));
    Errors.Add(rec);
  }
  return true;
}

}  // namespace tarvik
