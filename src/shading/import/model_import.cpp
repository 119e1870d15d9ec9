#include "shading/import/model_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "shading/faceted/face_to_field.h"
#include "shading/ground/ground_object.h"
#include "shading/import/collada_model.h"
#include "shading/import/scene_file_reader.h"
#include "shading/objects/face.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"

namespace tarvik {

namespace {

// The degree factor of the program's stored angles (not the exact pi/180), so that imported limits compare with
// those typed in the dialogs.
constexpr double kImportDeg = 0.01745329;
// Placed triangles of one model, at most: nodes instancing nodes can multiply a small file beyond any memory.
constexpr size_t kImportMaxTriangles = 20'000'000;
// Node visits of one scene walk, at most: nodes referenced twice by nodes referenced twice... grow without bound
// even when they place nothing.
constexpr size_t kImportMaxNodeVisits = 1'000'000;
constexpr uint32_t kImportSilver = 0xC0C0C0;
// Placed coordinates beyond this many model units are taken for a broken file (the automatic translation and the
// singles of the vertices would lose everything).
constexpr double kImportMaxCoordinate = 1e12;

std::string LowerExt(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = path.substr(dot);
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

struct TImportTriKey {
  int32_t a, b, c;
  bool operator==(const TImportTriKey&) const = default;
};
struct TImportTriKeyHash {
  size_t operator()(const TImportTriKey& k) const {
    uint64_t h = uint64_t(uint32_t(k.a)) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(uint32_t(k.b)) + (h << 6) + (h >> 2)) * 0xBF58476D1CE4E5B9ull;
    h ^= (uint64_t(uint32_t(k.c)) + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 31));
  }
};

// A generic object of the triangles (nCorners corners, three a triangle, cornerAt(k) giving corner k in the frame of
// the scene, as it is read), each distinct triangle once, its coplanar neighbours not yet joined; null when no face
// is made. What only the building needs (the triangles seen, the look-ups of vertices and edges) goes with it.
template <class CornerAt>
std::unique_ptr<TShdGenericObject> ImportBuildFaces(size_t nCorners, CornerAt&& cornerAt, tObjectSource source) {
  auto obj = std::make_unique<TShdGenericObject>();
  obj->Source = source;
  obj->ColorTechn = 0;
  obj->ColorSurf = kImportSilver;
  obj->RAZNewObj();
  {
    std::unordered_set<TImportTriKey, TImportTriKeyHash> seen;
    for (size_t t = 0; t + 2 < nCorners; t += 3) {
      int32_t idx[3];
      for (int j = 0; j < 3; ++j) {
        const TPoint3D p = cornerAt(t + size_t(j));
        idx[j] = obj->AddVertex(p.X, p.Y, p.Z);
      }
      if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2]) continue;
      int32_t s[3] = {idx[0], idx[1], idx[2]};
      std::sort(s, s + 3);
      if (!seen.insert({s[0], s[1], s[2]}).second) continue;  // the same vertex set once, whatever its turn
      obj->AddFace(NewFace(obj.get(), {idx[0], idx[1], idx[2]}), -1, -1, true);
    }
  }
  obj->ReleaseLookups();
  if (obj->NFaces() == 0) return nullptr;
  return obj;
}

// Joins the coplanar neighbours of an object of ImportBuildFaces; false when no face is left.
bool ImportJoinFaces(TShdGenericObject& obj) {
  obj.MergeAdjacentAndCoplanarFaces();
  obj.CleanFaces();
  if (obj.NFaces() == 0) return false;
  obj.SetAbsoluteVertices();
  obj.ReleaseLookups();
  return true;
}

// The same joined, of corners made beforehand (taken, and freed before the joining).
std::unique_ptr<TShdGenericObject> ImportBuildObject(std::vector<TPoint3D>&& corners, tObjectSource source) {
  auto obj = ImportBuildFaces(corners.size(), [&corners](size_t k) { return corners[k]; }, source);
  std::vector<TPoint3D>().swap(corners);
  return obj && ImportJoinFaces(*obj) ? std::move(obj) : nullptr;
}

// Objects already made, to drop one repeated at the same place: their vertex sets, sorted, filed by a hash of the
// set so that each new object is compared with those of the same hash only.
struct TImportDuplicates {
  using TSet = std::vector<std::array<float, 3>>;
  std::unordered_multimap<uint64_t, TSet> Sets;
  static uint64_t Hash(const TSet& s) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const auto& v : s)
      for (float c : v) {
        // +0 and -0 compare equal: they hash alike.
        const float f = c == 0.0f ? 0.0f : c;
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001B3ull;
      }
    return h;
  }
  bool Take(const TShdGenericObject& obj) {
    TSet s;
    s.reserve(obj.VerticesAbsolute().size());
    for (const TVector3f& v : obj.VerticesAbsolute()) s.push_back({v.x, v.y, v.z});
    std::sort(s.begin(), s.end());
    const uint64_t h = Hash(s);
    const auto [from, to] = Sets.equal_range(h);
    for (auto it = from; it != to; ++it)
      if (it->second == s) return false;
    Sets.emplace(h, std::move(s));
    return true;
  }
};

// A coordinate widens its axis' bounds; one that is no number makes them no numbers.
void ImportWiden(double& mn, double& mx, double c) {
  if (std::isnan(c)) {
    mn = mx = c;
  } else if (!std::isnan(mn)) {
    mn = std::min(mn, c);
    mx = std::max(mx, c);
  }
}

// Bounds that are no numbers or lie beyond kImportMaxCoordinate (an axis never widened is not out of range).
bool ImportOutOfRange(const double mn[3], const double mx[3]) {
  for (int i = 0; i < 3; ++i) {
    if (std::isinf(mn[i]) && std::isinf(mx[i]) && mn[i] > mx[i]) continue;
    if (!(std::fabs(mn[i]) <= kImportMaxCoordinate && std::fabs(mx[i]) <= kImportMaxCoordinate)) return true;
  }
  return false;
}

// The bound nearest to zero of each axis brought to zero, in whole model units.
TPoint3D ImportAutoTranslation(const double mn[3], const double mx[3]) {
  double t[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (!(mn[i] <= mx[i])) continue;
    const double lo = std::trunc(mn[i]), hi = std::trunc(mx[i]);
    t[i] = std::fabs(hi) < std::fabs(lo) ? -hi : -lo;
  }
  return {t[0], t[1], t[2]};
}

struct TDAEPlaced {
  const TDAEInstance* Instance;
  const TDAEVisualNode* Node;
  TImportMatrix Matrix;
  bool IsGeometry;
};

// Depth first, a node's geometries, then its controllers' geometries, then its children; a node met again below
// itself is an error.
bool DAEWalk(const TDAEVisualNode* node, const TImportMatrix& parent, std::vector<const TDAEVisualNode*>& stack,
             std::vector<TDAEPlaced>& out, size_t& triangles, size_t& visits, std::string& fault) {
  if (++visits > kImportMaxNodeVisits) {
    fault = "the model's nodes place more than " + std::to_string(kImportMaxNodeVisits) + " parts";
    return false;
  }
  if (std::find(stack.begin(), stack.end(), node) != stack.end()) {
    fault = "the node '" + node->Id + "' contains itself";
    return false;
  }
  const TImportMatrix m = node->Transformation * parent;
  for (const auto* list : {&node->Geometries, &node->Controllers})
    for (const TDAEInstance& inst : *list) {
      const bool isGeometry = list == &node->Geometries;
      for (const TGEMesh& g : inst.Mesh->SubMeshes) triangles += g.Vertices.size() / 3;
      if (triangles > kImportMaxTriangles) {
        fault = "the model places more than " + std::to_string(kImportMaxTriangles) + " triangles";
        return false;
      }
      out.push_back({&inst, node, m, isGeometry});
    }
  stack.push_back(node);
  for (const TDAEVisualNode* c : node->Children)
    if (!DAEWalk(c, m, stack, out, triangles, visits, fault)) return false;
  stack.pop_back();
  return true;
}

constexpr uint32_t kImportWhite = 0xFFFFFF;

// The extents of placed corners in whole model units: beyond kImportMaxCoordinate on an axis that was widened, the
// model is taken for a broken file.
bool ImportOutOfRange(const TPoint3D64Array& mn, const TPoint3D64Array& mx) {
  constexpr int64_t limit = int64_t(kImportMaxCoordinate);
  for (size_t i = 0; i < 3; ++i)
    if (mn[i] <= mx[i] && (mn[i] < -limit || mx[i] > limit)) return true;
  return false;
}

// The bound nearest to zero of each widened axis brought to zero.
TPoint3D ImportAutoTranslation(const TPoint3D64Array& mn, const TPoint3D64Array& mx) {
  double t[3] = {0, 0, 0};
  for (size_t i = 0; i < 3; ++i) {
    if (mn[i] > mx[i]) continue;
    t[i] = -double(mn[i]);
    if (std::llabs(mx[i]) < std::llabs(mn[i])) t[i] = -double(mx[i]);
  }
  return {t[0], t[1], t[2]};
}

bool ImportDAE(const std::string& path, const TModelImportSettings& settings, const TImportProgress& progress,
               TModelImportResult& result, TImportError& error) {
  if (progress && progress(0.0, ImportStageText("ReadingFile"))) {
    result.Aborted = true;
    return true;
  }
  // Held apart so that it goes before the faces are joined (below).
  auto held = std::make_unique<TDAEModel>();
  TDAEModel& model = *held;
  if (!model.LoadFromFile(path, error)) return false;
  result.Documents = model.Documents();
  std::vector<TDAEPlaced> placed;
  std::vector<const TDAEVisualNode*> stack;
  size_t triangles = 0, visits = 0;
  std::string fault;
  for (const TDAEVisualNode* root : model.SceneRoots())
    if (!DAEWalk(root, model.UpAxis, stack, placed, triangles, visits, fault)) {
      error = {path, 0, fault};
      return false;
    }
  // Extents of the geometry instances (controllers' skins are drawn, not measured, as their pose is not read), from
  // the texts of their positions: exact for coordinates far from the origin.
  TPoint3D64Array mn, mx;
  mn.fill(std::numeric_limits<int64_t>::max());
  mx.fill(std::numeric_limits<int64_t>::min());
  bool measured = true;
  for (const TDAEPlaced& p : placed) {
    if (!p.IsGeometry) continue;
    for (const TGEMesh& g : p.Instance->Mesh->SubMeshes) measured = measured && g.GetExtends(p.Matrix, mn, mx);
  }
  if (!measured || ImportOutOfRange(mn, mx)) {
    error = {path, 0, "the model's coordinates are no numbers or reach beyond 1e12 units"};
    return false;
  }
  result.UnitScale = model.UnitScale;
  result.Translation = ImportAutoTranslation(mn, mx);
  const TImportMatrix shift = TImportMatrix::Translation(result.Translation.X, result.Translation.Y, result.Translation.Z);
  const tObjectSource source = model.IsSketchup ? tObjectSource::osSketchupDAE : tObjectSource::osPVCollada;
  TImportDuplicates dups;
  int meshNo = 1;
  size_t nGroups = 0;
  for (const TDAEPlaced& p : placed) nGroups += p.Instance->Mesh->SubMeshes.size();
  // The faces of every group first, then the model read goes, then the faces are joined: the joining, the largest
  // work of a large mesh, never runs beside the model's own copy of its triangles.
  std::vector<std::unique_ptr<TShdGenericObject>> built;
  // A geometry's groups let their corners go once its last placement has made them meshes: a large mesh is held
  // once, as corners or as its indexed mesh, while its faces are built.
  std::unordered_map<const TDAEMesh*, size_t> lastPlacement;
  for (size_t i = 0; i < placed.size(); ++i) lastPlacement[placed[i].Instance->Mesh] = i;
  for (size_t i = 0; i < placed.size(); ++i) {
    const TDAEPlaced& p = placed[i];
    TDAEMesh& mesh = *p.Instance->Mesh;
    const bool lastUse = lastPlacement[&mesh] == i;
    const TImportMatrix m = p.Matrix * shift;
    for (TGEMesh& g : mesh.SubMeshes) {
      const int no = meshNo++;
      if (progress && progress(0.3 + 0.2 * double(no - 1) / double(std::max<size_t>(nGroups, 1)),
                               T("ShdImportReadingObjectX", {std::to_string(no)}) + " ...")) {
        result.Aborted = true;
        return true;
      }
      // The group's indexed mesh, placed, with the material its symbol is bound to in this instance.
      TPlatformMesh placedMesh = g.CreateMesh(m, p.Node->Owner->Materials(), p.Instance->Bound(g.MaterialName));
      if (lastUse) std::vector<TGEVertex>().swap(g.Vertices);
      // Only its positions make faces.
      std::vector<TPoint3D>().swap(placedMesh.Normals);
      std::vector<TPointF>().swap(placedMesh.TexCoords);
      // The mesh runs each triangle's corners in the order 0, 2, 1 of the file: taken back in the file's order, so
      // that the faces keep the side the file shows as their front.
      constexpr size_t kFileOrder[3] = {0, 2, 1};
      auto obj = ImportBuildFaces(
          placedMesh.Indices.size(),
          [&](size_t k) { return placedMesh.Positions[placedMesh.Indices[k - k % 3 + kFileOrder[k % 3]]]; }, source);
      if (!obj) continue;
      obj->Comment = settings.SetNameAsId ? mesh.Id : "Object " + std::to_string(no);
      if (const TGEMaterial* mat = placedMesh.Material) {
        obj->MaterialName = mat->Name;
        // A textured or colourless material is drawn white, its picture's own base.
        obj->ColorSurf = mat->HasDiffuse ? mat->Diffuse : kImportWhite;
      } else {
        // The symbol still names the surface in the review lists where no material does.
        obj->MaterialName = g.MaterialName;
      }
      obj->IsPV = mesh.IsPV;
      obj->FieldType = mesh.FieldType;
      // The axis goes through the transforms of its mesh (TranslateTrackingAxis would move only the first two points
      // and skip the node's own placement), so that every point stays on the tracker it belongs to.
      for (const TPoint3D& a : mesh.AxisVertices) {
        const TPoint3D w = m.Apply(a);
        obj->AxisVertices.push_back({float(w.X), float(w.Y), float(w.Z)});
      }
      obj->ModSpacingX = mesh.ModSpacingX;
      obj->ModSpacingY = mesh.ModSpacingY;
      obj->MinPhi = mesh.MinPhi * kImportDeg;
      obj->MaxPhi = mesh.MaxPhi * kImportDeg;
      obj->MinTheta = mesh.MinTheta * kImportDeg;
      obj->MaxTheta = mesh.MaxTheta * kImportDeg;
      built.push_back(std::move(obj));
    }
  }
  placed.clear();
  held.reset();
  for (size_t k = 0; k < built.size(); ++k) {
    if (progress && progress(0.5 + 0.5 * double(k) / double(built.size()),
                             T("ShdImportReadingObjectX", {std::to_string(k + 1)}) + " ...")) {
      result.Aborted = true;
      return true;
    }
    if (!ImportJoinFaces(*built[k]) || !dups.Take(*built[k])) continue;
    result.Objects.push_back(std::move(built[k]));
  }
  return true;
}

// The reader's transform is applied to column vectors; the import matrices to row vectors: transposed.
TImportMatrix SceneFileMatrix(const double (&a)[4][4]) {
  TImportMatrix r;
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = 0; j < 4; ++j) r.m[j][i] = a[i][j];
  return r;
}

bool Import3DS(const std::string& path, const TImportProgress& progress, TModelImportResult& result,
               TImportError& error) {
  if (progress && progress(0.1, ImportStageText("ReadingFile"))) {
    result.Aborted = true;
    return true;
  }
  // The reader opens the file itself: a device or a pipe would block it, or feed it without end.
  if (!CheckImportFile(path, error)) return false;
  std::string why;
  const TSceneFileReader* reader = SceneFileReader(why);
  if (reader == nullptr) {
    error = {path, 0, why};
    return false;
  }
  TSceneFile scene;
  if (!reader->Read(path, scene, why) || scene.Nodes.empty()) {
    error = {path, 0, why.empty() ? "the file holds no scene" : why};
    return false;
  }
  // The reader turns 3D Studio's Z-up frame into a Y-up one at the root; this turns it back.
  TImportMatrix yUp;
  yUp.m[0] = {1, 0, 0, 0};
  yUp.m[1] = {0, 0, 1, 0};
  yUp.m[2] = {0, -1, 0, 0};
  // Each node's placement: its own transform, then its parent's (listed before it).
  std::vector<TImportMatrix> placed(scene.Nodes.size());
  for (size_t n = 0; n < scene.Nodes.size(); ++n) {
    const int parent = scene.Nodes[n].Parent;
    const TImportMatrix& up = parent >= 0 && size_t(parent) < n ? placed[size_t(parent)] : yUp;
    placed[n] = SceneFileMatrix(scene.Nodes[n].Transform) * up;
  }
  auto meshOf = [&](unsigned k) -> const TSceneFileMesh* { return k < scene.Meshes.size() ? &scene.Meshes[k] : nullptr; };
  auto vertexOf = [](const TSceneFileMesh& mesh, size_t v) {
    return TPoint3D{mesh.Vertices[3 * v], mesh.Vertices[3 * v + 1], mesh.Vertices[3 * v + 2]};
  };
  double mn[3], mx[3];
  std::fill(mn, mn + 3, std::numeric_limits<double>::infinity());
  std::fill(mx, mx + 3, -std::numeric_limits<double>::infinity());
  for (size_t n = 0; n < scene.Nodes.size(); ++n)
    for (unsigned k : scene.Nodes[n].Meshes) {
      const TSceneFileMesh* mesh = meshOf(k);
      if (!mesh || mesh->FaceSizes.empty()) continue;
      for (size_t v = 0; v < mesh->Vertices.size() / 3; ++v) {
        const TPoint3D w = placed[n].Apply(vertexOf(*mesh, v));
        const double c[3] = {w.X, w.Y, w.Z};
        for (int i = 0; i < 3; ++i) {
          ImportWiden(mn[i], mx[i], c[i]);
        }
      }
    }
  if (ImportOutOfRange(mn, mx)) {
    error = {path, 0, "the model's coordinates are no numbers or reach beyond 1e12 units"};
    return false;
  }
  // Whole units, as for COLLADA: the moved model keeps the decimals it was drawn with, and both kinds of file
  // land the same way in the scene.
  result.Translation = ImportAutoTranslation(mn, mx);
  const TImportMatrix shift = TImportMatrix::Translation(result.Translation.X, result.Translation.Y, result.Translation.Z);
  if (progress && progress(0.2, ImportStageText("BuildingObjects"))) {
    result.Aborted = true;
    return true;
  }
  int objectNo = 0;
  size_t nObjects = 0;
  for (const TSceneFileNode& node : scene.Nodes) nObjects += node.Meshes.empty() ? 0 : 1;
  for (size_t n = 0; n < scene.Nodes.size(); ++n) {
    const TSceneFileNode& node = scene.Nodes[n];
    if (node.Meshes.empty()) continue;
    if (progress && progress(0.2 + 0.8 * double(objectNo) / double(nObjects),
                             T("BuildingObjects") + " (" + std::to_string(objectNo + 1) + "/" +
                                 std::to_string(nObjects) + ") ...")) {
      result.Aborted = true;
      return true;
    }
    const TImportMatrix m = placed[n] * shift;
    const std::string name = !node.Name.empty() ? node.Name : "Object " + std::to_string(objectNo);
    for (unsigned k : node.Meshes) {
      const TSceneFileMesh* mesh = meshOf(k);
      if (!mesh) continue;
      const size_t nVertices = mesh->Vertices.size() / 3;
      std::vector<TPoint3D> corners;
      // Sized beforehand: a large mesh's corners are not grown by doubling beside its faces.
      size_t nCorners = 0;
      for (unsigned faceSize : mesh->FaceSizes) nCorners += faceSize > 2 ? 3 * size_t(faceSize - 2) : 0;
      corners.reserve(std::min(nCorners, 3 * mesh->FaceIndices.size()));
      size_t first = 0;
      for (unsigned faceSize : mesh->FaceSizes) {
        if (first + faceSize > mesh->FaceIndices.size()) break;
        // Polygons of more than three corners are fanned: the format stores triangles only.
        for (unsigned i = 1; i + 1 < faceSize; ++i)
          for (unsigned j : {0u, i, i + 1}) {
            const unsigned vi = mesh->FaceIndices[first + j];
            if (vi >= nVertices) continue;
            corners.push_back(m.Apply(vertexOf(*mesh, vi)));
          }
        first += faceSize;
      }
      if (corners.size() % 3 != 0) corners.resize(corners.size() - corners.size() % 3);
      auto obj = ImportBuildObject(std::move(corners), tObjectSource::osAutoDesk3DS);
      if (!obj) continue;
      // The mesh object's name comes from the file's keyframes; without them the reader makes up "3DSMesh_N".
      obj->Comment = name;
      obj->MaterialName = mesh->MaterialName;
      result.Objects.push_back(std::move(obj));
    }
    ++objectNo;
  }
  return true;
}

bool ImportNameIn(const std::string& name, const std::vector<std::string>& list) {
  return !name.empty() && std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

namespace {

class TDAEModelImporter : public IModelImporter {
 public:
  explicit TDAEModelImporter(std::string ext) : fExt(std::move(ext)) {}
  std::string GetDescription() const override { return fExt == "PVC" ? "PV Collada" : "Collada"; }
  std::string GetExt() const override { return fExt; }
  bool LoadFromFile(const std::string& path, const TModelImportSettings& settings, const TImportProgress& progress,
                    TModelImportResult& result, TImportError& error) override {
    return ImportDAE(path, settings, progress, result, error);
  }

 private:
  std::string fExt;
};

class T3DSImporter : public IModelImporter {
 public:
  std::string GetDescription() const override { return "3D Studio"; }
  std::string GetExt() const override { return "3DS"; }
  bool LoadFromFile(const std::string& path, const TModelImportSettings&, const TImportProgress& progress,
                    TModelImportResult& result, TImportError& error) override {
    return Import3DS(path, progress, result, error);
  }
};

struct TModelImportRegistry {
  std::mutex Lock;
  std::vector<std::shared_ptr<IModelImporter>> Items;
  // Beside Items: each entry's registration number, from 0 and never given again.
  std::vector<int> Ids;
  int Registered = 0;
  void Add(std::shared_ptr<IModelImporter> importer) {
    Items.push_back(std::move(importer));
    Ids.push_back(Registered++);
  }
  TModelImportRegistry() {
    Add(std::make_shared<TDAEModelImporter>("DAE"));
    Add(std::make_shared<TDAEModelImporter>("PVC"));
    Add(std::make_shared<T3DSImporter>());
  }
};

TModelImportRegistry& ModelImportRegistry() {
  static TModelImportRegistry registry;
  return registry;
}

// The registered reader of the file's extension, or null.
std::shared_ptr<IModelImporter> ImporterOf(const std::string& path) {
  const std::string e = LowerExt(path);
  if (e.size() < 2) return nullptr;
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  for (const auto& imp : r.Items) {
    std::string x = "." + imp->GetExt();
    for (char& c : x) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (x == e) return imp;
  }
  return nullptr;
}

}  // namespace

int TModelImportServices::RegisterImporter(std::shared_ptr<IModelImporter> importer) {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  r.Add(std::move(importer));
  return int(r.Items.size()) - 1;
}

int TModelImportServices::GetImporterId(int index) {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  return index >= 0 && size_t(index) < r.Ids.size() ? r.Ids[size_t(index)] : -1;
}

void TModelImportServices::UnregisterImporter(int index) {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  if (index >= 0 && size_t(index) < r.Items.size()) {
    r.Items.erase(r.Items.begin() + index);
    r.Ids.erase(r.Ids.begin() + index);
  }
}

int TModelImportServices::GetSupportedFileTypesCount() {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  return int(r.Items.size());
}

std::string TModelImportServices::GetFileDescription(int index) {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  return index >= 0 && size_t(index) < r.Items.size() ? r.Items[size_t(index)]->GetDescription() : std::string();
}

std::string TModelImportServices::GetFileExt(int index) {
  TModelImportRegistry& r = ModelImportRegistry();
  std::lock_guard<std::mutex> hold(r.Lock);
  return index >= 0 && size_t(index) < r.Items.size() ? r.Items[size_t(index)]->GetExt() : std::string();
}

bool TModelImportServices::LoadFromFile(const std::string& path, const TModelImportSettings& settings,
                                        const TImportProgress& progress, TModelImportResult& result,
                                        TImportError& error) {
  result = TModelImportResult{};
  const std::shared_ptr<IModelImporter> imp = ImporterOf(path);
  if (!imp) {
    error = {path, 0, "no 3D model reader for the extension '" + LowerExt(path) + "'"};
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(path), ec))
    WriteLogMsg(path + " does not exist", "T3DFileImport", "ParseFile", ltErr);
  const bool ok = imp->LoadFromFile(path, settings, progress, result, error);
  if (!ok) WriteLogMsg("Can not parse " + path + "(" + error.Message + ")", "T3DFileImport", "ParseFile", ltErr);
  if (!ok) result = TModelImportResult{};
  else if (result.Documents.empty()) result.Documents.push_back(path);  // a reader of one file
  return ok;
}

bool IsModelFileExtension(const std::string& path) { return ImporterOf(path) != nullptr; }

bool ImportModelFile(const std::string& path, const TModelImportSettings& settings, const TImportProgress& progress,
                     TModelImportResult& result, TImportError& error) {
  return TModelImportServices::LoadFromFile(path, settings, progress, result, error);
}

bool FinishImport(TImportedObjects& objects, const TImportFinishSettings& s, const TImportProgress& progress,
                  TShdObjectList& finalObjects) {
  const size_t n = objects.size();
  bool aborted = false;
  std::vector<std::unique_ptr<TShdObject>> grounds;
  TImportedObjects left;
  const bool moved = s.Translation.X != 0.0 || s.Translation.Y != 0.0 || s.Translation.Z != 0.0;
  const TVector3f shift{float(s.Translation.X), float(s.Translation.Y), float(s.Translation.Z)};
  // In file order, so that the scene lists the objects as the model does.
  for (size_t k = 0; k < n; ++k) {
    std::unique_ptr<TShdGenericObject>& obj = objects[k];
    if (!obj || obj->NVertices() == 0 || aborted) {
      if (obj) left.push_back(std::move(obj));
      continue;
    }
    if (progress && progress(double(k) / double(n), T("ScalingAndAddingObjects") + " ... (" + std::to_string(k + 1) +
                                                         "/" + std::to_string(n) + ")")) {
      aborted = true;
      left.push_back(std::move(obj));
      continue;
    }
    if (moved) {
      obj->VerticesTranslate(shift);
      for (TVector3f& a : obj->AxisVertices) a = {a.x + shift.x, a.y + shift.y, a.z + shift.z};
    }
    if (s.Scale != 1.0) {
      obj->VerticesScale(s.Scale);
      // The axis is scaled with the tracker it lies on.
      for (TVector3f& a : obj->AxisVertices)
        a = {float(a.x * s.Scale), float(a.y * s.Scale), float(a.z * s.Scale)};
    }
    const TVector3f first = obj->Vertices().front();
    obj->DOrigine.SetP(first);
    obj->VerticesTranslate({-first.x, -first.y, -first.z});
    for (TVector3f& a : obj->AxisVertices) a = {a.x - first.x, a.y - first.y, a.z - first.z};
    // Areas and triangles of the faces follow the scaled vertices.
    for (const auto& f : obj->Faces()) f->Init();
    obj->ConstruitObjet3D();
    if (obj->IsPV || ImportNameIn(obj->MaterialName, s.PVMaterials)) {
      TransformToPVObjects(*obj, finalObjects, s.OrientationDefinition, s.Apply180Rotation, s.TransformToTracker,
                           s.ParamField, s.SelectClosestAxis, obj->Source);
      obj.reset();
    } else if (ImportNameIn(obj->MaterialName, s.GroundMaterials)) {
      grounds.push_back(std::move(obj));
    } else {
      finalObjects.Add(std::move(obj));
    }
  }
  objects = std::move(left);
  if (s.Apply180Rotation) {
    // A half turn about the vertical axis through the scene origin.
    auto turn = [](TShdObject& o) {
      o.DOrigine.X = -o.DOrigine.X;
      o.DOrigine.Y = -o.DOrigine.Y;
      o.DAzimut = NormAngle(o.DAzimut + M_PI, 1);
      o.StructureChanged();
    };
    for (const auto& o : finalObjects.Items()) turn(*o);
    for (auto& g : grounds) turn(*g);
  }
  if (!grounds.empty()) {
    TShdObjectList list;
    for (auto& g : grounds) list.Add(std::move(g));
    finalObjects.Add(TShdGroundObject::CreateFromShdObjects(list, tObjectSource::osTarvik));
  }
  return !aborted;
}

}  // namespace tarvik
