// Recognition of parametric shapes in a generic mesh: vertical prisms of any vertex count, gable and hip-roof
// houses of 10 vertices, trees of 25.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/faceted/generic_object.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace shape_identify_detail {

constexpr double kIdDeg = 0.01745329;

using TLevels = std::vector<std::vector<int32_t>>;  // vertex indices per height level, lowest level first

// Vertices grouped by z to the millimetre, each level in index order.
TLevels LevelsByHeight(const TVertexArray& v) {
  std::map<int32_t, std::vector<int32_t>> byKey;
  for (size_t i = 0; i < v.size(); ++i) byKey[Round32(double(v[i].z) * 1000)].push_back(int32_t(i));
  TLevels out;
  for (auto& [key, idx] : byKey) out.push_back(std::move(idx));
  return out;
}

bool LevelSizes(const TLevels& L, std::initializer_list<size_t> sizes) {
  if (L.size() != sizes.size()) return false;
  size_t k = 0;
  for (size_t s : sizes)
    if (L[k++].size() != s) return false;
  return true;
}

double Dist(TVector3f a, TVector3f b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool VerticallyAligned(TVector3f a, TVector3f b) {
  return std::fabs(double(a.x) - b.x) <= 1e-9 && std::fabs(double(a.y) - b.y) <= 1e-9;
}

// Every vertex of lower has one of upper vertically above it.
bool EveryVertexUnder(const TVertexArray& v, const std::vector<int32_t>& lower, const std::vector<int32_t>& upper) {
  for (int32_t i : lower) {
    bool found = false;
    for (int32_t j : upper) found = found || VerticallyAligned(v[size_t(i)], v[size_t(j)]);
    if (!found) return false;
  }
  return true;
}

// Signed angle (degrees) at p from the +X direction to q, positive counter-clockwise seen from +Z.
double AngleFromX(TVector3f p, TVector3f q) { return VertexAngleDeg(p + TVector3f{100, 0, 0}, p, q, 2); }

bool RightAngle(TVector3f a, TVector3f corner, TVector3f b) {
  return std::fabs(std::fabs(VertexAngleDeg(a, corner, b, 1)) - 90.0) <= 0.01;
}

// Wall comparison of the houses: single precision, relative tolerance.
bool WallEqual(double a, double b) {
  const float fa = float(a), fb = float(b);
  return std::fabs(fa - fb) <= std::max(1e-4f * std::min(std::fabs(fa), std::fabs(fb)), 1e-4f);
}

struct TRectFrame {
  TVector3f origin, widthCorner;
  double width, length, azimut;
};

// Places a rectangle given by its four corners: width the shorter side from the first corner, the length side
// counter-clockwise from it seen from +Z.
TRectFrame RectangleFrame(const TVertexArray& v, const std::vector<int32_t>& L0) {
  const TVector3f c0 = v[size_t(L0[0])], p1 = v[size_t(L0[1])], p2 = v[size_t(L0[2])], p3 = v[size_t(L0[3])];
  const double d1 = Dist(c0, p1), d2 = Dist(c0, p2), d3 = Dist(c0, p3);
  const int diag = d1 > d2 ? (d1 > d3 ? 1 : 3) : (d2 > d3 ? 2 : 3);
  int others[2], k = 0;
  for (int i = 1; i <= 3; ++i)
    if (i != diag) others[k++] = i;
  const TVector3f o1 = v[size_t(L0[size_t(others[0])])], o2 = v[size_t(L0[size_t(others[1])])];
  const bool firstNearer = Dist(c0, o1) <= Dist(c0, o2);
  const TVector3f A = firstNearer ? o1 : o2, C = firstNearer ? o2 : o1;
  TRectFrame f{c0, A, Dist(c0, A), Dist(c0, C), 0};
  if (VertexAngleDeg(A, c0, C, 2) < 0) f.origin = A, f.widthCorner = c0;
  f.azimut = -AngleFromX(f.origin, f.widthCorner) * kIdDeg;
  return f;
}

}  // namespace shape_identify_detail

bool TShdGenericObject::Identify(std::vector<std::unique_ptr<TShdObject>>& recognised) {
  using namespace shape_identify_detail;
  if (NFaces() == 0) return false;
  const size_t firstNew = recognised.size();
  TObjPV* parent = GetParentObj();
  auto newElem = [parent](tObjetElemType kind) {
    auto o = std::make_unique<TShdElemObject>(parent);
    o->RAZNewObj();
    o->ObjetElemType = kind;
    return o;
  };
  auto add = [&](std::unique_ptr<TShdObject> o, bool copyColours) {
    o->ConstruitObjet3D();
    o->SetParentObj(parent);
    o->Comment = Comment;
    if (copyColours) o->ColorSurf = o->ColorBord = ColorSurf;
    recognised.push_back(std::move(o));
  };
  const TVertexArray& v = Vertices();
  auto P = [&v](int32_t i) { return v[size_t(i)]; };

  // Prisms.
  {
    const TLevels L = LevelsByHeight(v);
    const size_t n = L.size() == 2 ? L[0].size() : 0;
    if (n >= 3 && L[1].size() == n && EveryVertexUnder(v, L[0], L[1])) {
      const auto& L0 = L[0];
      const auto& L1 = L[1];
      bool regular = true;
      const TVector3f c = VerticesBarycenter(v);
      const double r0 = Dist(P(L0[0]), c);
      for (size_t i = 1; i < n; ++i) regular = regular && std::fabs(Dist(P(L0[i]), c) - r0) <= 0.001;
      double dmin = 1.79e308;
      for (size_t i = 1; i < n; ++i) dmin = std::min(dmin, Dist(P(L0[0]), P(L0[i])));
      for (size_t i = 0; i < n && regular; ++i) {
        int atMin = 0;
        for (size_t j = 0; j < n; ++j)
          if (j != i && std::fabs(Dist(P(L0[i]), P(L0[j])) - dmin) <= 0.001) ++atMin;
        regular = atMin == 2;
      }
      // The edges of the faces themselves: a mesh read from a file has faces but no separate edge list.
      // Each edge once, whatever the number of faces along it.
      std::vector<TEdge> edges;
      std::set<std::pair<int32_t, int32_t>> seen;
      for (const auto& f : Faces())
        for (const auto& e : f->GetEdges())
          if (seen.insert(std::minmax(e.AObjIndex, e.BObjIndex)).second) edges.push_back(e);
      if (IsEdgeRing(edges, L0) && IsEdgeRing(edges, L1)) {
        const double h = double(P(L1[0]).z) - P(L0[0]).z;
        if (n == 4) {
          static constexpr int kTries[4][3][2] = {{{1, 2}, {1, 3}, {2, 3}},
                                                  {{2, 3}, {2, 0}, {3, 0}},
                                                  {{0, 1}, {1, 3}, {0, 3}},
                                                  {{0, 1}, {0, 2}, {1, 2}}};
          bool square = true;
          for (int k = 0; k < 4 && square; ++k) {
            bool any = false;
            for (const auto& t : kTries[k]) any = any || RightAngle(P(L0[size_t(t[0])]), P(L0[size_t(k)]), P(L0[size_t(t[1])]));
            square = any;
          }
          for (size_t i = 0; i < 4 && square; ++i) square = VerticallyAligned(P(L0[i]), P(L1[i]));
          if (square) {
            const TRectFrame f = RectangleFrame(v, L0);
            auto box = newElem(oeParallelepipede);
            box->Param[1] = f.width, box->Param[2] = f.length, box->Param[3] = h;
            box->DOrigine.SetP(f.origin);
            box->DAzimut = f.azimut;
            add(std::move(box), true);
          }
        }
        if (recognised.size() == firstNew && regular && (n == 6 || n == 8)) {
          auto prism = newElem(n == 6 ? oeHexagonalPrism : oeOctogonalPrism);
          TVector3f centre = c;
          centre.z = P(L0[0]).z;
          prism->Param[1] = 2 * Dist(P(L0[0]), centre);
          prism->Param[2] = h;
          prism->DOrigine.SetP(centre);
          prism->DAzimut = -AngleFromX(centre, P(L0[0])) * kIdDeg + (n == 8 ? 0.392699025 : 0.0);
          add(std::move(prism), false);
        }
        if (recognised.size() == firstNew && n == 3) {
          auto tri = newElem(oeTriangularprism);
          tri->DOrigine.SetP(P(L0[0]));
          tri->Param[1] = Dist(P(L0[0]), P(L0[1]));
          tri->Param[2] = Dist(P(L0[1]), P(L0[2]));
          tri->Param[3] = Dist(P(L0[0]), P(L0[2]));
          // The height is the vertical distance between the levels: the first top vertex need not be above the
          // first bottom one, and a slanted distance would make the prism too tall.
          tri->Param[4] = h;
          tri->DAzimut = -std::min(AngleFromX(P(L0[0]), P(L0[1])), AngleFromX(P(L0[0]), P(L0[2]))) * kIdDeg;
          add(std::move(tri), true);
        }
        if (recognised.size() == firstNew) {
          auto ext = std::make_unique<TShdExtrudedPolygon>(parent);
          ext->RAZNewObj();
          const TVector3f o = P(L0[0]);
          ext->DOrigine.SetP(o);
          ext->Height = h;  // vertical, as for the triangular prism
          // The mesh is dropped by the caller once recognised: its own vertices become the outline's frame.
          for (auto& p : MutableVertices()) p = p - o;
          for (size_t i = 0; i < n; ++i) ext->PolyPoints.AddXY(v[i].x, v[i].y);
          add(std::move(ext), true);
        }
      }
    }
  }

  // Houses of 10 vertices: walls box and a two-vertex ridge.
  if (recognised.size() == firstNew && v.size() == 10) {
    const TLevels L = LevelsByHeight(v);
    bool ok = LevelSizes(L, {4, 4, 2});
    for (size_t i = 0; ok && i < 4; ++i) {
      bool found = false;
      for (int32_t j : L[1])
        found = found || (WallEqual(P(L[0][i]).x, P(j).x) && WallEqual(P(L[0][i]).y, P(j).y) &&
                          !WallEqual(P(L[0][i]).z, P(j).z));
      ok = found;
    }
    if (ok) {
      const auto &L0 = L[0], &L1 = L[1], &L2 = L[2];
      auto house = newElem(oeHouse);
      house->Param[3] = double(P(L1[0]).z) - P(L0[0]).z;
      house->Param[5] = house->Param[6] = 0;
      const TRectFrame f = RectangleFrame(v, L0);
      house->Param[1] = f.width, house->Param[2] = f.length;
      house->DOrigine.SetP(f.origin);
      house->DAzimut = f.azimut;
      house->ConstruitObjet3D();
      // The house frame: origin corner at (0, 0), width along +X, length along +Y.
      TVertexArray W = v;
      for (auto& p : W) {
        p = p - f.origin;
        RotateVertexAroundZ(p, -f.azimut);
      }
      const TVector3f WO{0, 0, 0};
      TVector3f WA = f.widthCorner - f.origin;
      RotateVertexAroundZ(WA, -f.azimut);
      auto firstTwoOfL1 = [&](auto pred, int32_t& e1, int32_t& e2) {
        e1 = e2 = -1;
        for (int32_t j : L1) {
          if (!pred(W[size_t(j)])) continue;
          if (e1 < 0) e1 = j;
          else if (e2 < 0) e2 = j;
        }
        return e1 >= 0 && e2 >= 0;
      };
      int32_t R = -1;
      if (std::fabs(double(W[size_t(L2[0])].y) - WO.y) <= 0.01) R = L2[0];
      else if (std::fabs(double(W[size_t(L2[1])].y) - WO.y) <= 0.01) R = L2[1];
      if (R >= 0) {
        const float ry = W[size_t(R)].y;
        int32_t e1, e2;
        if (firstTwoOfL1([ry](TVector3f p) { return std::fabs(double(p.y) - ry) <= 0.01; }, e1, e2))
          house->Param[4] = VertexAngleDeg(W[size_t(R)], W[size_t(e1)], W[size_t(e2)], 1);
        add(std::move(house), true);
      } else {
        const double a0 = Dist(W[size_t(L2[0])], WO), b0 = Dist(W[size_t(L2[0])], WA);
        const double a1 = Dist(W[size_t(L2[1])], WO), b1 = Dist(W[size_t(L2[1])], WA);
        if (std::fabs(a0 - b0) <= 0.01 && std::fabs(a1 - b1) <= 0.01) {
          const int32_t R1 = a0 < a1 - 0.01 ? L2[0] : L2[1], R2 = R1 == L2[0] ? L2[1] : L2[0];
          house->ObjetElemType = oeParallelepipede;
          auto roof = std::make_unique<TShdElemObject>(parent);
          add(std::move(house), false);
          const auto& walls = static_cast<const TShdElemObject&>(*recognised.back());
          roof->CopyInst(walls);
          roof->ObjetElemType = oeFour_sided_Roof;
          roof->DOrigine.Z = walls.Param[3] + walls.DOrigine.Z;
          roof->DOrigine.X = (double(f.origin.x) + f.widthCorner.x) / 2;
          roof->DOrigine.Y = (double(f.origin.y) + f.widthCorner.y) / 2;
          roof->Param[3] = Dist(P(R1), P(R2));
          TVector3f r1 = W[size_t(R1)];
          int32_t e1, e2;
          const bool both = firstTwoOfL1([&r1](TVector3f p) { return double(p.y) < double(r1.y) - 0.01; }, e1, e2);
          r1.y = 0;  // the ridge end brought onto the plane of the end wall through the origin corner
          if (both) roof->Param[4] = std::fabs(VertexAngleDeg(r1, W[size_t(e1)], W[size_t(e2)], 2));
          add(std::move(roof), true);
        }
      }
    }
  }

  // Trees of 25 vertices: a square trunk and a stepped crown.
  if (recognised.size() == firstNew && v.size() == 25) {
    const TLevels L = LevelsByHeight(v);
    if (LevelSizes(L, {4, 4, 4, 8, 4, 1}) && EveryVertexUnder(v, L[0], L[1])) {
      auto z = [&](int level) { return double(P(L[size_t(level)][0]).z); };
      auto spread = [&](int level) {
        double s = -1.79e308;
        const auto& lv = L[size_t(level)];
        for (size_t i = 1; i < lv.size(); ++i) s = std::max(s, Dist(P(lv[0]), P(lv[i])));
        return s;
      };
      auto tree = newElem(oeTree);
      tree->Param[1] = z(5) - z(4);
      tree->Param[2] = z(4) - z(2);
      tree->Param[3] = z(2) - z(1);
      tree->Param[4] = z(1) - z(0);
      tree->Param[5] = (spread(2) + spread(3) + spread(4)) / 3;
      tree->Param[6] = spread(0);
      TVector3f c = VerticesBarycenter(v);
      c.z = float(z(0));
      tree->DOrigine.SetP(c);
      add(std::move(tree), true);
    }
  }
  return recognised.size() > firstNew;
}

}  // namespace tarvik
