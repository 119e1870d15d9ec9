#include "shading/faceted/generic_object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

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
  // Faces of each vertex: only a face sharing a vertex index with A can share two with it.
  std::vector<std::vector<uint32_t>> facesOf(static_cast<size_t>(NVertices()));
  for (size_t j = 0; j < n; ++j)
    if (faces[j])
      for (int32_t v : faces[j]->Indices)
        if (v >= 0 && size_t(v) < facesOf.size()) facesOf[size_t(v)].push_back(uint32_t(j));
  std::vector<uint32_t> queuedInPass(n, 0);
  uint32_t passStamp = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!faces[i]) continue;
    TFace& A = *faces[i];
    bool merged = true;
    while (merged) {
      merged = false;
      ++passStamp;
      // Candidates in increasing slot order; a merge brings B's neighbours in, the later ones within this pass,
      // the earlier ones in the next pass, exactly as a scan of every slot in order would meet them.
      std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> next;
      size_t current = 0;
      auto enqueueNeighbours = [&](const TFace& f) {
        for (int32_t v : f.Indices) {
          if (v < 0 || size_t(v) >= facesOf.size()) continue;
          for (uint32_t j : facesOf[size_t(v)])
            if (j >= current && queuedInPass[j] != passStamp) queuedInPass[j] = passStamp, next.push(j);
        }
      };
      enqueueNeighbours(A);
      while (!next.empty()) {
        const uint32_t j = next.top();
        next.pop();
        current = j;
        if (!faces[j] || j == i) continue;
        TFace& B = *faces[j];
        if (!SameVertex(A.NormalVectAbsolute, B.NormalVectAbsolute, 1e-4)) continue;
        if (SharedIndexPairs(A, B) != 2) continue;
        const auto edgesA = A.GetEdgesAbsolute(), edgesB = B.GetEdgesAbsolute();
        bool joined = false;
        for (const auto& ea : edgesA) {
          for (const auto& eb : edgesB) {
            if (!SameEdge(ea, eb, 0.01)) continue;
            const TIntPath pa = ProjectedOutline(A, A.NormalVectAbsolute), pb = ProjectedOutline(B, A.NormalVectAbsolute);
            if (PointsInsideOrOn(pa, pb) > 2 || PointsInsideOrOn(pb, pa) > 2) continue;  // overlapping faces
            if (!A.Merge(B, ea, eb)) continue;
            for (int32_t v : B.Indices)
              if (v >= 0 && size_t(v) < facesOf.size()) facesOf[size_t(v)].push_back(uint32_t(i));
            faces[j].reset();
            merged = joined = true;
            current = j + 1;
            enqueueNeighbours(A);
            break;
          }
          // Once this pass has merged, later candidates are tried against A's first edge only.
          if (joined || merged) break;
        }
      }
    }
  }
  CleanFaces();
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
