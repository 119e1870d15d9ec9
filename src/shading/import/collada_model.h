#pragma once
// One COLLADA document (".dae", or ".pvc" with the PV elements of a geometry's mesh) read into memory: the
// triangles of every primitive group of every geometry, the materials with their diffuse colours, the skin
// controllers, and the node trees of the visual scenes with their local transforms. No shading object is made
// here (collada_import.h does that).
//
// Choices that shape the reading:
// - Positions are kept as doubles, correctly rounded from their texts, so that projected coordinates such as
//   2600000.123 keep their millimetres until the automatic translation has brought them near the origin.
// - A node's transforms are composed in document order, as COLLADA defines them (each a column-vector matrix
//   post-multiplied), translations and matrices included; they are held in the row-vector form.
// - The document's up axis is honoured: the scene is turned so that its up axis becomes +Z.
// - The unit is read from the asset whether or not a contributor is named.
// - bind_material renames nothing: each geometry instance keeps its own symbol-to-material table, so a geometry
//   instanced twice with two bindings shows both materials.
// - A node referenced in another document ("other.dae#node") is looked for only in this document's folder, by file
//   name; a chain of documents or nodes that comes back to itself is an error.
// - Positions, p indices and vcounts are checked against what they index; a fault names the file and the line.
// - The colours of an effect are read whatever its technique's sid (the sid is the writer's own name).
// - Images are known by their file names only: no picture is decoded here, as no shading object wears one.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shading/import/import_common.h"

namespace tarvik {

class TDAEModel;

struct TAlphaColorF {
  float R = 0, G = 0, B = 0, A = 0;
  bool operator==(const TAlphaColorF&) const = default;
};

// An image the document declares (library_images).
struct TGEImage {
  std::string Id, Name;
  std::string FileName;  // init_from as written, without a leading "file://"
};

enum class TGEPhongMapMode { Emission, Ambient, Diffuse, Specular, Shininess, Reflective, Reflectivity, Transparent,
                             Transparency, Count };

// A colour or an image of an effect; Image is an index into TDAEModel::Images(), -1 for none.
struct TGEMap {
  int Image = -1;
  TAlphaColorF Color;
};

struct TGEEffect {
  std::string Id;  // "#" and the effect's id
  // Only Ambient, Diffuse and Specular are filled; the other maps stay empty.
  std::array<TGEMap, size_t(TGEPhongMapMode::Count)> Maps;
  const TGEMap& Map(TGEPhongMapMode m) const { return Maps[size_t(m)]; }
  TGEMap& Map(TGEPhongMapMode m) { return Maps[size_t(m)]; }
};

struct TGEMaterial {
  std::string Id;    // the material's id
  std::string Name;  // its name attribute, its id when it has none
  uint32_t Diffuse = 0xC0C0C0;  // red in the low byte
  bool HasDiffuse = false;      // the effect gave a colour (not a texture)
  // The effect's colours as it gives them (white where it gives an image or nothing).
  TAlphaColorF Ambient, DiffuseF, Specular;
  // The name attribute taken for an image file: the file of that name in the document's folder when there is one
  // (DiffuseMapFound), else the name as written.
  std::string DiffuseMap;
  bool DiffuseMapFound = false;
};

struct TPointF {
  float X = 0, Y = 0;
};

// The arrays of one primitive group's sources, which its corners index: positions (with the texts the file wrote
// for them, so that far-off coordinates can be measured exactly), normals and texture coordinates.
class TGEVertexSource {
 public:
  // (count div 3) points from consecutive numbers; numbers beyond a multiple of three are ignored. Doubles, not
  // singles: a projected coordinate such as 2600000.123 keeps its millimetres until the automatic translation has
  // brought the model near the origin.
  void SetPositionSource(const std::vector<double>& aNumbers);
  // (count div 3) texts, each the three number texts joined with ";".
  void SetPositionStrSource(const std::vector<std::string>& aTexts);
  void SetNormalSource(const std::vector<float>& aNumbers);
  // (count div aStride) points (u, 1 - v); false (nothing changed) for a stride below 1.
  bool SetTextue0Source(const std::vector<float>& aNumbers, int aStride);
  // One entry appended (no position text); its index, or -1 for too few numbers.
  int AddPositionSource(const std::vector<float>& aNumbers);
  int AddNormalSource(const std::vector<float>& aNumbers);
  int AddTextue0Source(const std::vector<float>& aNumbers);

  std::vector<TPoint3D> PositionSource;
  std::vector<std::string> PositionStrSource;
  std::vector<TPoint3D> NormalSource;
  std::vector<TPointF> Texture0Source;
};

// A corner as the file gives it: indices into the vertex source (-1: none) and its smoothing group.
struct TGEVertexID {
  int Position = 0, Normal = -1, Texture0 = -1, SmoothGroup = -1;
};
using TGETriangleID = std::array<TGEVertexID, 3>;

// A corner taken from the source.
struct TGEVertex {
  TPoint3D Pos;
  std::string PosStr;  // the three number texts joined with ";"
  TPoint3D Nor;
  TPointF Tex;
  int Sth = 0;
  bool GenerateNormal = false;  // the file gave no normal: the face's own is taken
};

struct TPlatformMesh;

// An integer box of coordinates (x, y, z).
using TPoint3D64Array = std::array<int64_t, 3>;

// One primitive group: its material symbol and its corners, taken from a vertex source while the group is read
// (AddVertex and after): every three one triangle, stored in the order 0, 2, 1 of the file's corners, each with the
// text of its position, the file's normal or the face's own, and its texture coordinate (u, 1 - v), (0, 0) where
// none. The triangles face their front counter-clockwise as the file runs them.
struct TGEMesh {
  std::string MaterialName;

  const TGEVertexSource* Source = nullptr;  // read while the group is built, then cleared; not owned
  std::vector<TGEVertex> Vertices;          // every three one triangle
  // Appends the corner; once the third corner of a triangle is in, those of its corners without a normal of the
  // file take the face's. False (nothing added) for a position or texture index outside the source.
  bool AddVertex(const TGEVertexID& aVertex);
  // The corners in the order 0, 2, 1.
  bool AddTriangle(const TGETriangleID& aTriangle);
  // A fan: 0, i + 1, i for i from 1 to n - 2 (fewer than three corners add nothing).
  bool AddPoligon(const std::vector<TGEVertexID>& aPoligon);
  bool AddTriangleMesh(const std::vector<TGETriangleID>& aTriangleMesh);
  // Widens the integer box by the corners' texts evaluated exactly and placed by aMatrix, each coordinate cut toward
  // zero. False (the box as far as it got) for a text that cannot be evaluated.
  bool GetExtends(const TImportMatrix& aMatrix, TPoint3D64Array& bMin, TPoint3D64Array& bMax) const;
  // The group as an indexed mesh placed by aTransform: generated normals summed over the corners that share a
  // position (bit for bit) and a smoothing group, equal corners kept once, and the material whose id is the group's
  // material name, or that name followed by "ID" (any letters; the last such wins).
  TPlatformMesh CreateMesh(const TImportMatrix& aTransform, const std::vector<TGEMaterial>& aMaterials) const;
  // The same with the material looked for under another name: a placed geometry's group passes the material its
  // symbol is bound to there (each instance keeps its own binding).
  TPlatformMesh CreateMesh(const TImportMatrix& aTransform, const std::vector<TGEMaterial>& aMaterials,
                           std::string_view aMaterialName) const;
};

// An indexed mesh of one material: index i of Indices names a vertex of Positions, Normals and TexCoords.
struct TPlatformMesh {
  std::vector<uint32_t> Indices;
  std::vector<TPoint3D> Positions, Normals;
  std::vector<TPointF> TexCoords;
  const TGEMaterial* Material = nullptr;  // into the materials given; none matched: no colours of its own
  // The material's texture file when it has one (the diffuse colour is then white), else empty.
  std::string Texture;
  TAlphaColorF Diffuse, Specular, Ambient;
};

// A picture file a material draws with (the file name only: the shading needs no pixels).
struct TGEBitmap {
  std::string FileName;
};

// The materials of a model and the pictures they draw with, each picture file taken once.
class TGEMaterials {
 public:
  explicit TGEMaterials(bool aMaterialsOwner = true) : fMaterialsOwner(aMaterialsOwner) {}
  TGEMaterial& Add(const TGEMaterial& aMaterial);
  int Count() const { return int(fItems.size()); }
  // Nothing for an index outside the list.
  TGEMaterial* Items(int aIndex);
  bool MaterialsOwner() const { return fMaterialsOwner; }
  // Each material's map looked for from aPath (the model's folder) with ResolveFilePath, then given the picture of
  // that file: one picture per file for the call, none where no file exists. Index k of the result is material k's
  // picture, -1 for none, an index into Bitmaps().
  std::vector<int> LoadImages(const std::string& aPath);
  const std::vector<TGEBitmap>& Bitmaps() const { return fBitmaps; }

 private:
  int AddBitmap(const std::string& aFileName);
  bool fMaterialsOwner;
  std::vector<TGEMaterial> fItems;
  std::vector<TGEBitmap> fBitmaps;
};

// The file a model names, looked for as written, in aFolder, by its file name alone, and by its file name in
// aFolder; bPath becomes the first that exists (else the path with its separators made this system's) and false.
bool ResolveFilePath(const std::string& aFolder, std::string& bPath);

struct TDAEMesh {
  std::string Id;
  std::vector<TGEMesh> SubMeshes;
  // PV data of the geometry's mesh: frame_parameters or tracker_parameters.
  bool IsPV = false;
  int32_t FieldType = 0;  // a TFieldType value: ftHorizontal unless the PV elements say otherwise
  std::vector<TPoint3D> AxisVertices;  // tracker axis, model units
  std::vector<std::string> AxisVerticesStr;  // the same points as the file wrote them ("x y z")
  double ModSpacingX = 0.02, ModSpacingY = 0.02;  // metres
  double MinPhi = 0.0, MaxPhi = 0.0, MinTheta = 0.0, MaxTheta = 0.0;  // degrees

  // For a tracker (field types 5 to 12), the first two axis points become aTranslation plus their texts evaluated
  // exactly, each coordinate then kept as a single: a far-off axis moved to the model's origin keeps its decimals.
  // Later points and the texts stay. False (that point unchanged) for a text that cannot be evaluated exactly.
  bool TranslateTrackingAxis(const std::array<int64_t, 3>& aTranslation);
};

// A geometry (or a controller's geometry) placed by a node, with its own material binding.
struct TDAEInstance {
  // Not const: the import lets a geometry's corners go once its last placement has made them meshes.
  TDAEMesh* Mesh = nullptr;
  std::vector<std::pair<std::string, std::string>> Bindings;  // symbol, target
  // The material url a group's symbol is bound to here; the symbol itself when unbound.
  const std::string& Bound(const std::string& symbol) const;
};

struct TDAEVisualNode {
  TImportMatrix Transformation;
  std::vector<TDAEInstance> Geometries;
  std::vector<TDAEInstance> Controllers;
  std::vector<TDAEVisualNode*> Children;  // child nodes, then referenced nodes; not owned
  std::string Id;
  std::vector<std::string> NodeUrls;
  std::vector<int> NodeUrlLines;
  const TDAEModel* Owner = nullptr;
};

// A model read from a file.
class TCustomModel {
 public:
  virtual ~TCustomModel() = default;
  // Reads the file; false with the error (the model is then to be dropped).
  virtual bool LoadFromFile(const std::string& path, TImportError& err) = 0;
};

class TDAEModel : public TCustomModel {
 public:
  TDAEModel();
  ~TDAEModel() override;
  TDAEModel(const TDAEModel&) = delete;
  TDAEModel& operator=(const TDAEModel&) = delete;

  // Reads the file; false with the error (the model is then to be dropped).
  bool LoadFromFile(const std::string& path, TImportError& err) override;
  // The same on a document already in memory; path names it in errors and gives the folder of its references.
  bool LoadFromText(std::string_view text, const std::string& path, TImportError& err);

  // The root nodes of the first visual scene (none when the document has no scene).
  const std::vector<TDAEVisualNode*>& SceneRoots() const;
  // The material a bound url names ("#id" or "id"), or null.
  const TGEMaterial* FindMaterial(const std::string& url) const;
  const std::vector<std::unique_ptr<TDAEMesh>>& Meshes() const { return fMeshes; }
  const std::vector<TGEMaterial>& Materials() const { return fMaterials; }
  const std::vector<TGEImage>& Images() const { return fImageList; }
  const std::vector<TGEEffect>& Effects() const { return fEffects; }
  // Every document read: this one, then those its nodes refer to, each once (their paths as opened).
  std::vector<std::string> Documents() const;

  double UnitScale = 1.0;   // metres per model unit
  bool IsSketchup = false;  // the first contributor's authoring tool names SketchUp
  // Turns the document's up axis into +Z (identity for Z_UP).
  TImportMatrix UpAxis;

 private:
  friend struct TDAEReader;
  std::string fFileName;
  std::vector<std::string> fChain;  // documents being read above this one, this one last
  std::shared_ptr<int> fDocuments = std::make_shared<int>(0);  // documents read for the top one, shared down
  std::vector<TGEImage> fImageList;
  std::vector<TGEEffect> fEffects;
  std::vector<TGEMaterial> fMaterials;
  std::vector<std::unique_ptr<TDAEMesh>> fMeshes;
  std::vector<std::pair<std::string, TDAEMesh*>> fControllers;
  std::vector<std::unique_ptr<TDAEVisualNode>> fAllNodes;
  // Ids in lower case to the first material, node of the document with that id: a document of many objects
  // resolves each reference in one look-up, not in a walk over all of them.
  std::unordered_map<std::string, size_t> fMaterialIndex;
  std::unordered_map<std::string, TDAEVisualNode*> fNodeIndex;
  std::vector<std::vector<TDAEVisualNode*>> fScenes;
  std::vector<std::unique_ptr<TDAEModel>> fModels;
};

}  // namespace tarvik
