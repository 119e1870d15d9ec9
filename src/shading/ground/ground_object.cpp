/*
 * Holds a ground surface as a mesh of faces, made as a regular grid, by triangulating its points
 * or from the faces of other objects, and can thin that mesh out. Height queries go through a grid
 * of cells over the horizontal plane, each listing the faces whose boxes touch it. That hash
 * stores positions in the face list and absolute coordinates, so the methods that change the mesh
 * drop it. Altitude does not rebuild it: BuildSpaceHashIfNeeded has to be called first, or the
 * whole mesh is searched.
 */
#include "shading/ground/ground_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/clipping.h"
#include "shading/ground/mesh_simplification.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace ground_detail {
constexpr uint32_t kLime = 0x00FF00;

// The height of a face's plane under (x, y), seen from a vertical ray started at 10000 m: false when the face is
// vertical or the crossing is not below the ray's start.
bool GroundFaceHeight(const TFace& f, double x, double y, double& z) {
  const TVector3f n = f.NormalVectAbsolute;
  if (!(std::fabs(double(n.z)) > 1e-30)) return false;
  const TVector3f p0 = f.GetVertexAbsolute(0);
  // The plane equation solved for z; the normal's length and sign cancel out. With p0 = (0, 0, 5)
  // and n = (0.6, 0, 0.8), x = 4 gives 5 - 2.4 / 0.8 = 2.
  z = p0.z - (n.x * (x - p0.x) + n.y * (y - p0.y)) / double(n.z);
  return z < 10000.0;
}
}  // namespace ground_detail

TShdGroundObject::TShdGroundObject(TObjPV* aParentObj) : TShdGroundObject(pvShdGround, aParentObj) {}

TShdGroundObject::TShdGroundObject(tObjPVType kind, TObjPV* aParentObj) : TShdGenericObject(aParentObj) {
  ObjPVType = kind;
  Comment = ObjName();
  Calcul |= 1u << kShdOwnGeometryBit;
  SetShadowCasting(false);
  NPElemRes = 400;
  ColorTechn = ColorSurf = ColorBord = ground_detail::kLime;
  // Any change of the mesh drops the hash: it lists face positions of the mesh it was built on.
  OnStructureChange.push_back([this](TShdObject&) { DestroySpaceHash(); });
}

TShdBifacialGround::TShdBifacialGround(TObjPV* aParentObj) : TShdGroundObject(pvShdBifacialGround, aParentObj) {
  Comment = "Bifacial ground surface";
}

// A source that is not a ground object copies nothing, not even the base part. The hash must go
// even if the face count stays equal, since Altitude compares only the count and would accept the
// old cells.
void TShdGroundObject::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdGroundObject*>(&source);
  if (!src || src == this) return;
  TShdGenericObject::CopyInst(source);
  Reserve1 = src->Reserve1;
  Reserve2 = src->Reserve2;
  DestroySpaceHash();
}

tErrorRec TShdGroundObject::Read(TDOSStr& stream) {
  DestroySpaceHash();
  tErrorRec rec = TShdGenericObject::Read(stream);
  const TVersion v = GetVersion();
  if (v.Major > 0 && v.IsOlderThan(6, 4, 0)) SetShadowCasting(false);
  ConstruitObjet3D();
  return rec;
}

// Keeps the vertices and faces and refreshes only what is derived from them. The hash goes too,
// because its cells were laid out on the former absolute positions.
void TShdGroundObject::ConstruitObjet3D() {
  for (const auto& f : Faces()) f->CalculateNormalVect();
  SetAbsoluteVertices();
  DestroySpaceHash();
}

bool TShdGroundObject::Generate(double AWidth, double ALength, int AXDiv, int AYDiv) {
  // The negated comparisons also refuse NaN, and the product is taken in double so that it cannot
  // overflow an int. A refusal leaves the present mesh untouched.
  if (AXDiv < 1 || AYDiv < 1 || !(AWidth > 0.0) || !(ALength > 0.0) || !std::isfinite(AWidth) ||
      !std::isfinite(ALength) || double(AXDiv + 1) * double(AYDiv + 1) > 4e6)
    return false;
  ClearVertices();
  SelectedVertices.clear();
  for (int b = 0; b <= AYDiv; ++b)
    for (int c = 0; c <= AXDiv; ++c) AddVertex(c * AWidth / AXDiv, b * ALength / AYDiv, 0.0, true);
  SetAbsoluteVertices();
  NElements = 2 * (AXDiv - 2) * (AYDiv - 2);
  const int nv = NVertices();
  // Vertices lie row by row, so v + 1 is the right neighbour and v + AXDiv + 1 the one above. With
  // 2 by 1 divisions, vertices 0 and 1 make (0,1,4) and (1,2,5), vertices 3 and 4 make (3,0,4) and
  // (4,1,5), all counter-clockwise. The last column is skipped because its v + 1 would be in
  // another row.
  for (int v = 0; v < nv; ++v) {
    const int col = v % (AXDiv + 1), row = v / (AXDiv + 1);
    if (col == AXDiv) continue;
    if (row < AYDiv) AddFace(TFaceKind::fkGround, {v, v + 1, v + AXDiv + 2}, -1, -1, false);
    if (row > 0) AddFace(TFaceKind::fkGround, {v, v - AXDiv - 1, v + 1}, -1, -1, false);
  }
  StructureChanged();
  return true;
}

bool TShdGroundObject::Triangulate(const TDelaunayProgress& progress) {
  if (NVertices() <= 3) {
    StructureChanged();
    return true;
  }
  // The old faces go before meshing starts, so a stop asked through the progress leaves the object
  // with its vertices but no faces.
  ClearFaces();
  TDelaunay d;
  const TVertexArray& v = Vertices();
  // Mesh sorts its own copy of the points; the number k is what leads each triangle back to this
  // object's vertices.
  for (int k = 0; k < NVertices(); ++k) d.AddPoint(v[size_t(k)].x, v[size_t(k)].y, k);
  const bool done = d.Mesh(progress);
  for (const tErrorRec& e : d.Errors) ErrorList.Add(e);
  if (done) {
    for (const dTriangle& t : d.Triangle) {
      // The triangulator's triangles run clockwise: reversed, the faces run counter-clockwise seen from above.
      AddFace(TFaceKind::fkGround, {d.Vertex[size_t(t.vv2)].n, d.Vertex[size_t(t.vv1)].n, d.Vertex[size_t(t.vv0)].n});
    }
    ConstruitObjet3D();
  }
  StructureChanged();
  return done;
}

bool TShdGroundObject::DragVertexTo(int aIndex, double aX, double aY) {
  if (aIndex < 0 || aIndex >= NVertices()) return false;
  TVector3f& v = MutableVertices()[static_cast<size_t>(aIndex)];
  v.x = static_cast<float>(aX);
  v.y = static_cast<float>(aY);
  StructureChanged();
  return true;
}

bool TShdGroundObject::Simplify(int ANbPolygons) {
  ConstruitObjet3D();
  // The loop below reads three indices of each face, so a shorter one refuses the call before the
  // mesh is replaced.
  for (const auto& f : Faces()) {
    if (f->NVertices() < 3) return false;
  }
  TMeshSimplification m;
  m.vertices.resize(Vertices().size());
  for (size_t k = 0; k < Vertices().size(); ++k) m.vertices[k].p = Vertices()[k];
  m.triangles.reserve(Faces().size());
  for (const auto& f : Faces()) {
    TTriangle t;
    t.v = {f->Indices[0], f->Indices[1], f->Indices[2]};
    t.n = f->NormalVect;
    m.triangles.push_back(t);
  }
  // A face naming a vertex the object does not have: nothing is simplified, the mesh stays as it was.
  if (!m.simplify_mesh(ANbPolygons, 100, 7.0)) return false;
  ClearVertices();
  for (const auto& v : m.vertices) AddVertex(v.p, true);
  for (const auto& t : m.triangles) AddFace(TFaceKind::fkGround, {t.v[0], t.v[1], t.v[2]}, -1, -1, false);
  ConstruitObjet3D();
  StructureChanged();
  return true;
}

std::unique_ptr<TShdGroundObject> TShdGroundObject::CreateFromShdObjects(const TShdObjectList& aShdObjectsList,
                                                                         tObjectSource aSource) {
  auto g = std::make_unique<TShdGroundObject>();
  g->Source = aSource;
  g->Comment = T("GroundObject", 1);
  g->RAZNewObj();
  WriteLogMsg("Creating ground object from TShdObjectList", "TShdGroundObject", "CreateFromShdObjects", ltDev);
  for (const auto& o : aShdObjectsList.Items()) {
    if (!o) continue;
    for (const auto& f : o->Faces()) {
      const TVertexArray tri = f->GetTriangles();
      // Adding 2 on the left avoids the wrap-around that size() - 2 would give on an empty list,
      // and ignores corners left over after the last full triangle.
      for (size_t k = 0; k + 2 < tri.size(); k += 3) {
        const int a = g->AddVertex(tri[k], true), b = g->AddVertex(tri[k + 1], true), c = g->AddVertex(tri[k + 2], true);
        g->AddFace(TFaceKind::fkGround, {a, b, c}, o->ColorTechn, o->ColorSurf, false);
      }
    }
  }
  g->ConstruitObjet3D();
  WriteLogMsg("Ground object created from TShdObjectList", "TShdGroundObject", "CreateFromShdObjects", ltDev);
  return g;
}

void TShdGroundObject::DestroySpaceHash() {
  fHash.clear();
  fHashFaces = 0;
}

void TShdGroundObject::BuildSpaceHashIfNeeded() {
  if (!fHash.empty() || NFaces() == 0) return;
  constexpr float inf = std::numeric_limits<float>::infinity();
  float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
  std::vector<TAABB> boxes;
  boxes.reserve(Faces().size());
  for (const auto& f : Faces()) {
    const TAABB b = f->GetAABBAbsolute();
    boxes.push_back(b);
    minX = std::min(minX, b.Min.x);
    minY = std::min(minY, b.Min.y);
    maxX = std::max(maxX, b.Max.x);
    maxY = std::max(maxY, b.Max.y);
  }
  // A mesh without finite extent, or wider than any site (10,000 km), gets no hash: its look-ups search every face.
  const double extentX = double(maxX) - minX, extentY = double(maxY) - minY;
  // Written as negated ranges so that NaN and infinite extents fail as well.
  if (!(extentX >= 0.0 && extentX < 1e7) || !(extentY >= 0.0 && extentY < 1e7)) return;
  SpaceHashMinX = minX;
  SpaceHashMinY = minY;
  // About 100 faces a cell, at most 101 x 101 cells.
  int k = NFaces() <= 100 ? 1 : NFaces() / 100 + 1;
  k = std::min(k, 10000);
  // For 5000 faces k is 51 and n is 8; an extent of 400 then gives cells of 51 and 8 columns.
  const int n = int(std::sqrt(double(k))) + 1;
  // The added 1 keeps the size above zero for a mesh without extent, and the number of columns at
  // most n.
  SpaceHashBucketSizeX = int(extentX / n) + 1;
  SpaceHashBucketSizeY = int(extentY / n) + 1;
  const int cols = int(extentX / SpaceHashBucketSizeX) + 1;
  const int rows = int(extentY / SpaceHashBucketSizeY) + 1;
  fHash.assign(size_t(cols), std::vector<std::vector<int32_t>>(size_t(rows)));
  auto cell = [](double v, double origin, int size, int last) {
    return std::clamp(int((v - origin) / size), 0, last);
  };
  // A face is listed in every cell its box touches, so a look-up needs one cell only. With cells
  // of 51, a box from 40 to 110 past the origin goes into columns 0 to 2.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TAABB& b = boxes[i];
    const int c0 = cell(b.Min.x, minX, SpaceHashBucketSizeX, cols - 1), c1 = cell(b.Max.x, minX, SpaceHashBucketSizeX, cols - 1);
    const int r0 = cell(b.Min.y, minY, SpaceHashBucketSizeY, rows - 1), r1 = cell(b.Max.y, minY, SpaceHashBucketSizeY, rows - 1);
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r) fHash[size_t(c)][size_t(r)].push_back(int32_t(i));
  }
  fHashFaces = NFaces();
}

// The incoming bAlt is a floor: only a higher face replaces it and gives true. Starting from 0,
// faces at 2 and 5 give 5, while a lone face at -3 gives false.
bool TShdGroundObject::Altitude(double aX, double aY, double& bAlt) const {
  // A hash of another mesh is never used: the whole mesh is searched instead.
  if (fHash.empty() || fHashFaces != NFaces()) return TShdObject::Altitude(aX, aY, bAlt);
  // NaN would slip through the range test below, every comparison with it being false, and reach
  // the index casts.
  if (!std::isfinite(aX) || !std::isfinite(aY)) return false;
  // Floor, not truncation: a point just left of the mesh gives -1 and is refused, where truncation
  // would put it in column 0.
  const double fc = std::floor((aX - SpaceHashMinX) / SpaceHashBucketSizeX);
  const double fr = std::floor((aY - SpaceHashMinY) / SpaceHashBucketSizeY);
  if (fc < 0 || fr < 0 || fc >= double(fHash.size()) || fr >= double(fHash[0].size())) return false;
  bool found = false;
  const ClipperLib::IntPoint pt(ToClipUnits(aX), ToClipUnits(aY));
  TIntPath path;
  for (int32_t i : fHash[size_t(fc)][size_t(fr)]) {
    const TFace& f = *Faces()[size_t(i)];
    const TAABB box = f.GetAABBAbsolute();
    if (aX < box.Min.x || aX > box.Max.x || aY < box.Min.y || aY > box.Max.y) continue;
    path.resize(size_t(f.NVertices()));
    for (int k = 0; k < f.NVertices(); ++k) {
      const TVector3f v = f.GetVertexAbsolute(k);
      path[size_t(k)] = {ToClipUnits(v.x), ToClipUnits(v.y)};
    }
    double z = 0.0;
    if (PointInPath(pt, path) == 0 || !ground_detail::GroundFaceHeight(f, aX, aY, z)) continue;
    if (z > bAlt) {
      bAlt = z;
      found = true;
    }
  }
  return found;
}

}  // namespace tarvik
