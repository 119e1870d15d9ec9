#include "shading/faceted/generic_object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "geometry/clipping.h"

namespace tarvik {

namespace generic_object_detail {

TVector4f ColorComponents(uint32_t color, float alpha) {
  return {float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f, float((color >> 16) & 0xFF) / 255.0f,
          alpha};
}

// The outline of a face in the plane that drops the dominant axis of its normal, in path units.
TIntPath ProjectedOutline(const TFace& f, TVector3f normal) {
  const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
  const int drop = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
  TIntPath path;
  path.reserve(f.Indices.size());
  for (int k = 0; k < f.NVertices(); ++k) {
    const TVector3f v = f.GetVertexAbsolute(k);
    const double u = drop == 0 ? v.y : v.x, w = drop == 2 ? v.y : v.z;
    path.push_back({ToClipUnits(u), ToClipUnits(w)});
  }
  return path;
}

int PointsInsideOrOn(const TIntPath& pts, const TIntPath& poly) {
  int n = 0;
  for (const auto& p : pts) n += PointInPath(p, poly) != 0;
  return n;
}

int SharedIndexPairs(const TFace& a, const TFace& b) {
  int n = 0;
  for (int32_t i : a.Indices)
    for (int32_t j : b.Indices) n += i == j;
  return n;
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

void TShdGenericObject::MergeAdjacentAndCoplanarFaces() {
  using namespace generic_object_detail;
  auto& faces = MutableFaces();
  const size_t n = faces.size();
  const size_t nv = static_cast<size_t>(NVertices());
  // A joined face is triangulated once at the end, not after every join: its normal, edges and outline, which
  // decide the joins, do not depend on its triangles.
  const bool tessellation = FacesTessellation();
  SetFacesTessellation(false);
  // Faces of each vertex: only a face sharing a vertex index with A can share two with it.
  std::vector<std::vector<uint32_t>> facesOf(nv);
  for (size_t j = 0; j < n; ++j)
    if (faces[j])
      for (int32_t v : faces[j]->Indices)
        if (v >= 0 && size_t(v) < nv) facesOf[size_t(v)].push_back(uint32_t(j));
  // How many times each vertex index stands in A: the pairs of equal indices of A and B in one look-up per index
  // of B.
  std::vector<int32_t> countInA(nv, 0);
  auto countIndices = [&countInA, nv](const TFace& f, int32_t by) {
    for (int32_t v : f.Indices)
      if (v >= 0 && size_t(v) < nv) countInA[size_t(v)] += by;
  };
  for (size_t i = 0; i < n; ++i) {
    if (!faces[i]) continue;
    TFace& A = *faces[i];
    countIndices(A, +1);
    std::vector<TEdge> edgesA = A.GetEdgesAbsolute();
    TIntPath pa = ProjectedOutline(A, A.NormalVectAbsolute);
    // The slots of the faces that share a vertex index with A, in slot order. A pass walks them in order; a join
    // adds B's neighbours, which the walk meets later in this pass when they come after B and in the next pass
    // otherwise, exactly as a scan of every slot in order would.
    std::set<uint32_t> around;
    auto addNeighbours = [&](const TFace& f, size_t skip) {
      for (int32_t v : f.Indices) {
        if (v < 0 || size_t(v) >= nv) continue;
        for (uint32_t j : facesOf[size_t(v)])
          if (j != i && j != skip && faces[j]) around.insert(j);
      }
    };
    addNeighbours(A, i);
    bool merged = true;
    while (merged) {
      merged = false;
      for (auto it = around.begin(); it != around.end();) {
        const uint32_t j = *it;
        if (!faces[j]) {
          it = around.erase(it);
          continue;
        }
        TFace& B = *faces[j];
        int shared = 0;
        if (SameVertex(A.NormalVectAbsolute, B.NormalVectAbsolute, 1e-4))
          for (int32_t v : B.Indices)
            if (v >= 0 && size_t(v) < nv) shared += countInA[size_t(v)];
        bool joined = false;
        if (shared == 2) {
          const auto edgesB = B.GetEdgesAbsolute();
          for (const auto& ea : edgesA) {
            for (const auto& eb : edgesB) {
              if (!SameEdge(ea, eb, 0.01)) continue;
              const TIntPath pb = ProjectedOutline(B, A.NormalVectAbsolute);
              if (PointsInsideOrOn(pa, pb) > 2 || PointsInsideOrOn(pb, pa) > 2) continue;  // overlapping faces
              countIndices(A, -1);
              const bool ok = A.Merge(B, ea, eb);
              countIndices(A, +1);
              if (!ok) continue;
              for (int32_t v : B.Indices)
                if (v >= 0 && size_t(v) < nv) facesOf[size_t(v)].push_back(uint32_t(i));
              merged = joined = true;
              break;
            }
            // Once this pass has joined, later candidates are tried against A's first edge only.
            if (joined || merged) break;
          }
        }
        if (!joined) {
          ++it;
          continue;
        }
        it = around.erase(it);
        addNeighbours(B, j);
        faces[j].reset();
        edgesA = A.GetEdgesAbsolute();
        pa = ProjectedOutline(A, A.NormalVectAbsolute);
      }
    }
    countIndices(A, -1);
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
