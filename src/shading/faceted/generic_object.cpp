#include "shading/faceted/generic_object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>

#include "geometry/clipping.h"

namespace tarvik {

namespace generic_object_detail {

TVector4f ColorComponents(uint32_t color, float alpha) {
  return {float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f, float((color >> 16) & 0xFF) / 255.0f,
          alpha};
}

}  // namespace generic_object_detail

TShdGenericObject::TShdGenericObject(TObjPV* parent) : TShdObject(parent) {
  ObjPVType = pvShdGenObject;
  Comment = ObjName();
  NElements = 0;
  Calcul |= 1u << kShdOwnGeometryBit;
}

void TShdGenericObject::CopyInst(const TObjPV& source) {
  if (dynamic_cast<const TShdGenericObject*>(&source)) TShdObject::CopyInst(source);
}

void TShdGenericObject::ConstruitObjet3D() {
  for (auto& f : MutableFaces()) {
    if (!f) continue;
    const auto t = generic_object_detail::ColorComponents(ColorTechn, f->TechnicalColor.w);
    const auto r = generic_object_detail::ColorComponents(ColorSurf, f->RealisticColor.w);
    f->TechnicalColor = t;
    f->RealisticColor = r;
    f->CalculateNormalVect();
  }
  SetAbsoluteVertices();
}

void TShdGenericObject::MirrorVertices(TAxisSelection axes) {
  if (NVertices() > 0) {
    const TVector3f c = VerticesBarycenter(Vertices());
    for (auto& v : MutableVertices()) {
      if (axes.X) v.x = 2 * c.x - v.x;
      if (axes.Y) v.y = 2 * c.y - v.y;
      if (axes.Z) v.z = 2 * c.z - v.z;
    }
  }
  SetAbsoluteVertices();
  StructureChanged();
}

void TShdGenericObject::InvertNormals() {
  for (auto& f : MutableFaces())
    if (f) f->Reverse();
  StructureChanged();
}

void TShdGenericObject::CleanFaces() {
  auto& faces = MutableFaces();
  faces.erase(std::remove(faces.begin(), faces.end(), nullptr), faces.end());
}

namespace generic_object_merge_detail {

using ClipperLib::IntPoint;

// The axis dropped to project a face of this normal: that of its largest component, X before Y before Z.
int DroppedAxis(TVector3f n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  return (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
}

IntPoint Projected(TVector3f v, int drop) {
  const double u = drop == 0 ? v.y : v.x, w = drop == 2 ? v.y : v.z;
  return {ToClipUnits(u), ToClipUnits(w)};
}

uint64_t CellKey(int64_t cx, int64_t cy) {
  return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint64_t(uint32_t(int32_t(cy)));
}

uint64_t EdgeKey(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(uint32_t(a)) << 32) | uint64_t(uint32_t(b));
}

// A uniform grid of items (vertices or faces) in one projection plane, filled once and then only read: its cells
// are kept as sorted arrays rather than a map of lists, so that the grids of a mesh of a million faces cost a few
// bytes an item, not a hundred a cell.
struct TCellGrid {
  int64_t cell = 1;
  std::vector<uint64_t> keys;      // the cells holding items, ascending
  std::vector<uint32_t> starts;    // the items of keys[c] are items[starts[c]] .. items[starts[c + 1] - 1]
  std::vector<uint32_t> items;
  std::vector<uint32_t> oversize;  // items spanning too many cells, met by every query
  std::vector<std::pair<uint64_t, uint32_t>> filling;  // (cell, item) as inserted, until Seal
  int64_t C(ClipperLib::cInt v) const { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }
  // The cells an item of this box is filed in (none when it is one of the oversize).
  size_t Cells(IntPoint lo, IntPoint hi) const {
    const int64_t span = (C(hi.X) - C(lo.X) + 1) * (C(hi.Y) - C(lo.Y) + 1);
    return span > 64 ? 0 : size_t(span);
  }
  void Insert(uint32_t item, IntPoint lo, IntPoint hi) {
    const int64_t x0 = C(lo.X), x1 = C(hi.X), y0 = C(lo.Y), y1 = C(hi.Y);
    if (Cells(lo, hi) == 0) {
      oversize.push_back(item);
      return;
    }
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) filling.emplace_back(CellKey(x, y), item);
  }
  // Ends the filling: each cell's items ascending, the order in which they are inserted.
  void Seal() {
    std::sort(filling.begin(), filling.end());
    items.reserve(filling.size());
    for (size_t k = 0; k < filling.size(); ++k) {
      if (k == 0 || filling[k].first != filling[k - 1].first) {
        keys.push_back(filling[k].first);
        starts.push_back(uint32_t(items.size()));
      }
      items.push_back(filling[k].second);
    }
    starts.push_back(uint32_t(items.size()));
    std::vector<std::pair<uint64_t, uint32_t>>().swap(filling);
  }
  template <class F>
  void Visit(IntPoint lo, IntPoint hi, F&& f) const {
    for (uint32_t item : oversize) f(item);
    const int64_t x0 = C(lo.X), x1 = C(hi.X), y0 = C(lo.Y), y1 = C(hi.Y);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) {
        const uint64_t key = CellKey(x, y);
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key) continue;
        const size_t c = size_t(it - keys.begin());
        for (uint32_t k = starts[c]; k < starts[c + 1]; ++k) f(items[k]);
      }
  }
};

void Bounds(const TIntPath& p, IntPoint& lo, IntPoint& hi) {
  lo = hi = p.empty() ? IntPoint{0, 0} : p.front();
  for (const auto& q : p) {
    lo.X = std::min(lo.X, q.X), lo.Y = std::min(lo.Y, q.Y);
    hi.X = std::max(hi.X, q.X), hi.Y = std::max(hi.Y, q.Y);
  }
}

// What the joining knows of the mesh in one projection plane: the projected vertices, a grid of the vertices, and
// a grid of the boxes of the faces as they were before any join (the pieces, whose outlines are the projected
// vertices of their original indices).
struct TPlaneIndex {
  bool built = false;
  std::vector<IntPoint> points;
  TCellGrid vertexGrid, pieceGrid;
};

// Adds twice the area vector of a polygon of vertex indices (the sum of the pieces of a face is that of its
// outline, so a joined face's normal follows without walking its outline).
void AddAreaVector(const TVertexArray& arr, const std::vector<int32_t>& idx, double& sx, double& sy, double& sz) {
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i) {
    const TVector3f& a = arr[size_t(idx[i])];
    const TVector3f& b = arr[size_t(idx[(i + 1) % n])];
    sx += (double(a.y) - b.y) * (double(a.z) + b.z);
    sy += (double(a.z) - b.z) * (double(a.x) + b.x);
    sz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
}

}  // namespace generic_object_merge_detail

void TShdGenericObject::MergeAdjacentAndCoplanarFaces() {
  using namespace generic_object_detail;
  using namespace generic_object_merge_detail;
  auto& faces = MutableFaces();
  const size_t n = faces.size();
  const TVertexArray& abs = VerticesAbsolute();
  const size_t nv = std::min(static_cast<size_t>(NVertices()), abs.size());
  // A joined face is triangulated once at the end, not after every join: its normal, edges and outline, which
  // decide the joins, do not depend on its triangles.
  const bool tessellation = FacesTessellation();
  SetFacesTessellation(false);

  // Faces that can take part: three indices or more, all of them vertices of the object. Their indices before any
  // join, end to end (face j's from originalStart[j] to originalStart[j + 1]), one array for the whole mesh.
  std::vector<char> usable(n, 0);
  std::vector<size_t> originalStart(n + 1, 0);
  std::vector<int32_t> originalIdx;
  for (size_t j = 0; j < n; ++j) {
    if (faces[j] && faces[j]->Indices.size() >= 3) {
      bool ok = true;
      for (int32_t v : faces[j]->Indices) ok = ok && v >= 0 && size_t(v) < nv;
      usable[j] = ok;
      if (ok) originalStart[j + 1] = faces[j]->Indices.size();
    }
    originalStart[j + 1] += originalStart[j];
  }
  originalIdx.reserve(originalStart[n]);
  for (size_t j = 0; j < n; ++j)
    if (usable[j]) originalIdx.insert(originalIdx.end(), faces[j]->Indices.begin(), faces[j]->Indices.end());
  // A piece's outline in a projection plane.
  auto piece = [&](const TPlaneIndex& p, size_t j, TIntPath& out) {
    out.clear();
    for (size_t k = originalStart[j]; k < originalStart[j + 1]; ++k) out.push_back(p.points[size_t(originalIdx[k])]);
  };
  // Faces of each vertex: only a face sharing a vertex index with A can share two with it.
  std::vector<std::vector<uint32_t>> facesOf(nv);
  for (size_t j = 0; j < n; ++j)
    if (usable[j])
      for (int32_t v : faces[j]->Indices) facesOf[size_t(v)].push_back(uint32_t(j));

  // The projection planes, built when a face of that plane first needs them.
  std::array<TPlaneIndex, 3> planes;
  auto plane = [&](int drop) -> TPlaneIndex& {
    TPlaneIndex& p = planes[size_t(drop)];
    if (p.built) return p;
    p.built = true;
    p.points.resize(nv);
    for (size_t k = 0; k < nv; ++k) p.points[k] = Projected(abs[k], drop);
    // A piece's box, made again where needed rather than kept for every face.
    TIntPath outline;
    auto box = [&](size_t j, IntPoint& lo, IntPoint& hi) {
      piece(p, j, outline);
      Bounds(outline, lo, hi);
    };
    double sum = 0;
    size_t count = 0;
    IntPoint lo, hi;
    for (size_t j = 0; j < n; ++j) {
      if (!usable[j]) continue;
      box(j, lo, hi);
      sum += double(std::max(hi.X - lo.X, hi.Y - lo.Y));
      ++count;
    }
    // Cells of about one face: a query meets a few cells and each cell a few items.
    const int64_t cell = count > 0 ? int64_t(sum / double(count)) : 1;
    p.vertexGrid.cell = p.pieceGrid.cell = std::max<int64_t>(cell, 1);
    p.vertexGrid.filling.reserve(nv);
    for (size_t k = 0; k < nv; ++k) p.vertexGrid.Insert(uint32_t(k), p.points[k], p.points[k]);
    size_t cells = 0;
    for (size_t j = 0; j < n; ++j)
      if (usable[j]) box(j, lo, hi), cells += p.pieceGrid.Cells(lo, hi);
    p.pieceGrid.filling.reserve(cells);
    for (size_t j = 0; j < n; ++j)
      if (usable[j]) box(j, lo, hi), p.pieceGrid.Insert(uint32_t(j), lo, hi);
    p.vertexGrid.Seal();
    p.pieceGrid.Seal();
    return p;
  };

  // Which face each original face now belongs to (a face joined into another hands its pieces on with it).
  std::vector<uint32_t> owner(n);
  for (size_t j = 0; j < n; ++j) owner[j] = uint32_t(j);
  auto root = [&owner](uint32_t j) {
    while (owner[j] != j) j = owner[j] = owner[owner[j]];
    return j;
  };

  // How many times each vertex index stands in A, and for every face the pairs of equal indices of A and it (each
  // entry of a face of a vertex stands for one occurrence of the vertex in that face).
  std::vector<int32_t> countInA(nv, 0);
  std::vector<int32_t> sharedWith(n, 0);
  auto bump = [&](int32_t v, int32_t by) {
    countInA[size_t(v)] += by;
    for (uint32_t j : facesOf[size_t(v)]) sharedWith[j] += by;
  };
  // A's outline as a ring of nodes, with its edges found by their two vertex indices.
  std::vector<int32_t> nodeIdx, nodeNext, nodePrev;
  std::unordered_multimap<uint64_t, int32_t> edgeOf;  // edge from node p to its next, by its two indices
  auto addEdge = [&](int32_t p) { edgeOf.emplace(EdgeKey(nodeIdx[size_t(p)], nodeIdx[size_t(nodeNext[size_t(p)])]), p); };
  auto dropEdge = [&](int32_t p) {
    auto range = edgeOf.equal_range(EdgeKey(nodeIdx[size_t(p)], nodeIdx[size_t(nodeNext[size_t(p)])]));
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == p) {
        edgeOf.erase(it);
        return;
      }
  };
  std::vector<int32_t> seq;
  TIntPath pb, pr;

  for (size_t i = 0; i < n; ++i) {
    if (!faces[i] || !usable[i]) continue;
    TFace& A = *faces[i];
    const size_t na = A.Indices.size();
    nodeIdx.assign(A.Indices.begin(), A.Indices.end());
    nodeNext.resize(na), nodePrev.resize(na);
    for (size_t k = 0; k < na; ++k) nodeNext[k] = int32_t((k + 1) % na), nodePrev[k] = int32_t((k + na - 1) % na);
    edgeOf.clear();
    for (size_t k = 0; k < na; ++k) addEdge(int32_t(k));
    const int32_t head = 0;
    for (int32_t v : A.Indices) bump(v, +1);
    // A's normal as its area vector: the sum of its pieces' (equal to that of its outline).
    TVector3f normal = A.NormalVectAbsolute;
    double sx = 0, sy = 0, sz = 0;
    AddAreaVector(abs, A.Indices, sx, sy, sz);
    bool anyJoin = false;

    // The faces that could be joined to A now (normal, exactly two shared indices, an edge of A with the indices of
    // one of their edges), in slot order. Whether a face is one changes only when a join touches its vertices.
    std::set<uint32_t> joinable;
    auto findEdge = [&](const std::vector<int32_t>& bi, bool headOnly, int32_t& p, size_t& kb) {
      p = -1;
      const size_t m = bi.size();
      for (size_t k = 0; k < m && p < 0; ++k) {
        auto range = edgeOf.equal_range(EdgeKey(bi[k], bi[(k + 1) % m]));
        for (auto e = range.first; e != range.second; ++e)
          if (!headOnly || e->second == head) {
            p = e->second;
            kb = k;
            break;
          }
      }
      return p >= 0;
    };
    auto structural = [&](uint32_t j) {
      if (j == i || !faces[j] || !usable[j]) return false;
      const TFace& B = *faces[j];
      if (!SameVertex(normal, B.NormalVectAbsolute, 1e-4)) return false;
      return sharedWith[j] == 2;
    };
    auto evaluate = [&](uint32_t j) {
      int32_t p;
      size_t kb;
      if (structural(j) && findEdge(faces[j]->Indices, false, p, kb)) joinable.insert(j);
      else joinable.erase(j);
    };
    auto evaluateAround = [&](const std::vector<int32_t>& idx) {
      for (int32_t v : idx)
        for (uint32_t j : facesOf[size_t(v)]) evaluate(j);
    };
    // Overlap: more than two points of either outline inside or on the other, in the plane of A.
    auto overlaps = [&](const std::vector<int32_t>& bi) {
      TPlaneIndex& pl = plane(DroppedAxis(normal));
      pb.clear();
      for (int32_t v : bi) pb.push_back(pl.points[size_t(v)]);
      IntPoint lo, hi;
      Bounds(pb, lo, hi);
      int h = 0;
      pl.vertexGrid.Visit(lo, hi, [&](uint32_t k) {
        if (countInA[k] > 0 && PointInPath(pl.points[k], pb) != 0) h += countInA[k];
      });
      if (h > 2) return true;
      int t = 0;
      const uint32_t self = root(uint32_t(i));
      for (int32_t v : bi) {
        if (countInA[size_t(v)] > 0) {
          ++t;  // a vertex of A lies on its outline
          continue;
        }
        // Inside or on A is inside or on one of the faces it was joined from.
        const IntPoint q = pl.points[size_t(v)];
        bool inside = false;
        pl.pieceGrid.Visit(q, q, [&](uint32_t r) {
          if (inside || root(r) != self) return;
          piece(pl, r, pr);
          if (PointInPath(q, pr) != 0) inside = true;
        });
        t += inside;
      }
      return t > 2;
    };
    auto join = [&](uint32_t j, int32_t p, size_t kb) {
      const std::vector<int32_t> bi = faces[j]->Indices;
      const size_t m = bi.size();
      // B's indices around the shared edge, from the far end of B's edge on, take the place of A's node.
      seq.clear();
      for (size_t k = 0; k + 1 < m; ++k) seq.push_back(bi[(kb + 1 + k) % m]);
      const int32_t q = nodeNext[size_t(p)], pp = nodePrev[size_t(p)];
      dropEdge(pp);
      dropEdge(p);
      const int32_t u = nodeIdx[size_t(p)];
      bump(u, -1);
      if (seq[0] != u) {
        auto& of = facesOf[size_t(u)];
        of.erase(std::find(of.begin(), of.end(), uint32_t(i)));
        facesOf[size_t(seq[0])].push_back(uint32_t(i));
      }
      for (size_t k = 1; k < seq.size(); ++k) facesOf[size_t(seq[k])].push_back(uint32_t(i));
      nodeIdx[size_t(p)] = seq[0];
      int32_t last = p;
      for (size_t k = 1; k < seq.size(); ++k) {
        const int32_t node = int32_t(nodeIdx.size());
        nodeIdx.push_back(seq[k]);
        nodePrev.push_back(last);
        nodeNext.push_back(q);
        nodeNext[size_t(last)] = node;
        last = node;
      }
      nodePrev[size_t(q)] = last;
      for (int32_t v : seq) bump(v, +1);
      addEdge(pp);
      for (int32_t x = p;; x = nodeNext[size_t(x)]) {
        addEdge(x);
        if (x == last) break;
      }
      AddAreaVector(abs, bi, sx, sy, sz);
      const double len = std::sqrt(sx * sx + sy * sy + sz * sz);
      if (len > 0) normal = {float(sx / len), float(sy / len), float(sz / len)};
      owner[root(j)] = root(uint32_t(i));
      anyJoin = true;
      faces[j].reset();
      joinable.erase(j);
      evaluateAround(bi);
    };
    evaluateAround(A.Indices);
    // Passes as the scan of every slot in order makes them: the first join of a pass is the first joinable slot;
    // after it, the later slots of the pass are tried against A's first edge only; passes repeat while one joins.
    std::vector<uint32_t> atHead;
    for (bool joinedInPass = true; joinedInPass;) {
      joinedInPass = false;
      int64_t cursor = -1;
      for (;;) {
        uint32_t chosen = 0;
        int32_t p = -1;
        size_t kb = 0;
        if (!joinedInPass) {
          for (auto it = joinable.begin(); it != joinable.end(); ++it)
            if (findEdge(faces[*it]->Indices, false, p, kb) && !overlaps(faces[*it]->Indices)) {
              chosen = *it;
              break;
            } else {
              p = -1;
            }
        } else {
          // The faces on A's first edge, after the last join's slot.
          atHead.clear();
          const int32_t u = nodeIdx[size_t(head)];
          for (uint32_t j : facesOf[size_t(u)])
            if (int64_t(j) > cursor && joinable.count(j)) atHead.push_back(j);
          std::sort(atHead.begin(), atHead.end());
          atHead.erase(std::unique(atHead.begin(), atHead.end()), atHead.end());
          for (uint32_t j : atHead)
            if (findEdge(faces[j]->Indices, true, p, kb) && !overlaps(faces[j]->Indices)) {
              chosen = j;
              break;
            } else {
              p = -1;
            }
        }
        if (p < 0) break;
        join(chosen, p, kb);
        cursor = int64_t(chosen);
        joinedInPass = true;
      }
    }
    for (int32_t x = head;;) {
      bump(nodeIdx[size_t(x)], -1);
      x = nodeNext[size_t(x)];
      if (x == head) break;
    }
    if (anyJoin) {
      std::vector<int32_t> outline;
      outline.reserve(nodeIdx.size());
      for (int32_t x = head;;) {
        outline.push_back(nodeIdx[size_t(x)]);
        x = nodeNext[size_t(x)];
        if (x == head) break;
      }
      A.Indices.swap(outline);
      A.Init();
    }
  }
  CleanFaces();
  SetFacesTessellation(tessellation);
  if (tessellation)
    for (auto& f : faces)
      if (f->NVertices() > 3) f->Init();
}

}  // namespace tarvik

namespace tarvik {

std::unique_ptr<TShdGenericObject> TransformFaceToObject(const TFace& face, int32_t lastCreated,
                                                         const std::string& comment, tObjectSource source) {
  // The owner's parent; for the element of a building, the building's own parent (the scene): the new object is
  // placed in scene coordinates.
  TObjPV* parent = face.Parent ? face.Parent->GetParentObj() : nullptr;
  if (parent && parent->ObjPVType == pvShdBuilding) parent = parent->GetParentObj();
  auto g = std::make_unique<TShdGenericObject>(parent);
  g->NoObjCreated = lastCreated + 1;
  g->ColorSurf = 5263440;  // red, green and blue 80
  const int n = face.NVertices();
  const TVector3f origin = n > 0 ? face.GetVertexAbsolute(0) : TVector3f{};
  g->DOrigine.SetP(origin);
  // Scene vertices relative to the new origin: the copy keeps its place whatever the owner's placement.
  std::vector<int32_t> idx;
  for (int i = 0; i < n; ++i) idx.push_back(g->AddVertex(face.GetVertexAbsolute(i) - origin, false));
  auto fromGL = [](TVector4f c) {
    return int64_t(std::lround(c.x * 255.0)) | (int64_t(std::lround(c.y * 255.0)) << 8) |
           (int64_t(std::lround(c.z * 255.0)) << 16);
  };
  g->AddFace(TFaceKind::fkBasic, idx, fromGL(face.TechnicalColor), fromGL(face.RealisticColor), true);
  g->NElements = 1;
  g->NPElements = n + 1;
  if (!comment.empty()) g->Comment = comment;
  g->Source = source;
  g->RAZNewObj();
  g->SetAbsoluteVertices();
  return g;
}

}  // namespace tarvik
