#pragma once
// The base of every 3D object of the near-shading scene (obstacles, buildings, ground meshes and images, PV fields):
// vertices in three frames (local, scene, sun projection; one index designates one vertex in every frame), faces
// (owned TFace records listing vertex indices), the placement that maps the local frame into the scene
// (origin, azimuth, tilt), colours, numbering in the scene, listeners, and the sun projection with its quick
// shading tests.
//
// Scene frame: metres, Z up; azimuths from +Y towards +X, multiplied by the sign of the site's latitude, which the
// owning scene gives (TShdSceneContext): objects of a northern and a southern scene never share it.

#include <cstdint>
#include <functional>
#include <map>
#include <typeinfo>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <span>
#include <vector>

#include "base/objects/obj_pv.h"
#include "geometry/clipping.h"
#include "geometry/plane.h"
#include "geometry/points.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_enums.h"

namespace tarvik {

class TGLShdObject;
class TPVModule;
class TPlanCapteurs;

// What a shading object asks of the scene that owns it. The scene implements it; an object without a scene above it
// takes the defaults.
class TShdSceneContext {
 public:
  virtual ~TShdSceneContext() = default;
  // +1 or -1: the sign of the latitude of the scene's site; +1 without a site.
  virtual int SgnLatProjet() const { return 1; }
  // The open 3D view's node of a child of the scene, and whether the view has it selected; none without a view.
  virtual TGLShdObject* ViewObjectOf(const TShdObject& /*aChild*/) const { return nullptr; }
  virtual bool IsSelectedInView(const TShdObject& /*aChild*/) const { return false; }
  virtual bool UsesPartialShadingsFactor() const { return false; }
  // The first level of the optimised shading calculation is on and the significant objects are up to date.
  virtual bool UsesFOCalculOptimization() const { return false; }
  // Highest point of the scene's objects (other than those excluded) above (x, y), when above alt.
  virtual bool Altitude(double /*x*/, double /*y*/, double& /*alt*/,
                        const std::vector<const TShdObject*>& /*excluded*/) const {
    return false;
  }
  // The first of the scene's orientations (1 to 8) whose reference plane the plane (tilt, azimuth, radians) is,
  // within the scene's tolerance; 0 for none.
  virtual int MatchOrientRef(double /*aTilt*/, double /*aAzim*/) const { return 0; }
  // The collector plane's orientation that scene orientation aNoOrient stands for; -1 outside the scene's list.
  virtual int OrientInPlane(int /*aNoOrient*/) const { return -1; }
  // While the scene's fields are averaged into one orientation: its plane (both angles away from 0); else false.
  virtual bool AveragedPlane(double& /*bTilt*/, double& /*bAzim*/) const { return false; }
  // The scene holds tracker fields; its fields are averaged into one orientation.
  virtual bool HasTrackerFields() const { return false; }
  // The mean height of the bottom cell row of the array's modules (m), 0 while unknown.
  virtual double SceneBottomCellWidth() const { return 0.0; }
  virtual bool UsesOrientAverage() const { return false; }
  // The PV module of the scene's system that the module text names (its model, else the first of its size); none
  // without a system.
  virtual TPVModule* PVModuleBySize(const std::string& /*aPVModSizeStr*/) const { return nullptr; }
  // The array's distinct module texts (model;width;length), the list made again; false without a system.
  virtual bool ModSizeList(std::vector<std::string>& /*aList*/) const { return false; }
  // The distinct PV modules of the scene's system in the array's order; none without a system.
  virtual std::vector<TPVModule*> PVModuleTypes() const { return {}; }
  // The collector plane of the variant that holds the scene; none without a variant.
  virtual TPlanCapteurs* EnIncid_PlanCapteurs() const { return nullptr; }
  // The tilt (radians) a PV field made under aParent starts at: the tilt of the collector plane of the variant whose
  // scene aParent is, else aDefault (no parent, a scene of its own, a partial scene, which lies under a scene).
  static double NewFieldTilt(const TObjPV* aParent, double aDefault);
};

using TShdListener = std::function<void(TShdObject&)>;

// How much of an object a selection drawn on the screen holds.
enum class TSpaceContains : uint8_t { ScNoOverlap = 0, ScContainsFully = 1, ScContainsPartially = 2 };

// What the selection tests ask of the 3D viewer: its height in pixels and the projection of a scene point to the
// screen (pixels, X to the right, Y upwards). The view implements it; tests give a fixed projection.
class TShdViewer {
 public:
  virtual ~TShdViewer() = default;
  virtual int Height() const = 0;
  virtual TVector3f WorldToScreen(TVector3f world) const = 0;
};

// A rectangle drawn on the screen, pixels, Y downwards.
struct TScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A set of scene objects that holds its members by creation number (groups, the partial system, zones of tables).
// The scene's lists implement it; a member keeps the sets it belongs to, so that deleting it takes it out of them.
class TShdObjectGroupLink {
 public:
  virtual ~TShdObjectGroupLink() = default;
  // Takes the number out of the set; with delGroupInObj the member (found in the scene) forgets the set as well.
  virtual void RemoveObject(int32_t aNoObjCreated, bool aDelGroupInObj) = 0;
};

// Bits of Calcul used by shading objects.
inline constexpr int kShdOwnGeometryBit = 1;   // vertices and faces are the object's own stored data
inline constexpr int kShdAbsAzimuthBit = 2;    // set at creation and after every read
inline constexpr int kShdThinBit = 8;          // a thin object (cables, handrails): its shades go to Thin
inline constexpr int kShdPartialFieldBit = 16;  // a member of the scene's partial group (the partial system)
inline constexpr int kShdPartialBit = 17;       // may shade some table: set by the mask search, cleared with it
inline constexpr int kShdCreatedBit = 21;
inline constexpr int kShdCastsShadowsBit = 25;

class TShdObject : public TObjPV {
 public:
  explicit TShdObject(TObjPV* parent = nullptr);
  ~TShdObject() override;
  TShdObject(const TShdObject&) = delete;
  TShdObject& operator=(const TShdObject&) = delete;
  std::string_view ClassName() const override { return "TShdObject"; }

  // ---- Life cycle ----
  // Makes this object a copy of another shading object: placement, colours, numbers, vertices in every frame,
  // faces (deep copies owned by this object), edges, boxes and caches. The copy belongs to no group and keeps its
  // own (empty) listeners. Nothing for a source that is not a shading object.
  void CopyInst(const TObjPV& source) override;
  // 0 when equal; bit 1 numbers and counts, bit 2 colours, bit 3 placement (origin within 0.001 m, angles within
  // 0.001745329 rad), bit 6 vertices (only with Calcul bit 1). 1 for a reference that is not a shading object.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdObject>(); }

  // ---- Stored form ----
  // After the common tags: "NoObjCreated", the four element counts, the three colours (hexadecimal), "DOrigine",
  // "DInclin" and "DAzimut" (degrees, one decimal, also when 0), "Source" (whole value name), then, with Calcul bit 1
  // (or when reading), "Sommets" and "Faces" (and "Elements" when reading: the triangles of old files).
  void SetTagList(int options) override;
  // The mesh kinds (plain, generic and ground objects) rebuild their faces from "Faces", or from the old triangles
  // of a file older than 6.6.0; a face naming a vertex the object lacks is skipped.
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged files, after the header: a line "NPElements;NElements;NoObjCreated"; with Calcul bit 1 the
  // own vertices (a 16-bit count, then three reals a point), NPElements 16-bit integers of the triangle table and
  // the record end; the technical colour (4 bytes; from 3.4.0 also the surface and border colours); the origin
  // (three reals), the azimuth and the tilt (reals, radians), a byte and the record end; a PV field defined by
  // modules (Calcul bit 6) its partition sizes (two reals, record end); after 6.1.7 the module definition of a PV
  // field (a line, two reals, two 16-bit integers, a byte, a 16-bit integer, a byte, record end), read and dropped
  // by other objects. Reals are those of the stream (6-byte reals in those files).
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // Brings the stored face list up to date (with Calcul bit 1), then writes the object.
  int Write(TDOSStr& stream) override;
  // Faces from FacesIndices (-1 opens a face; faces of fewer than 3 vertices are dropped) or from the old triangle
  // table; returns the count of faces skipped for naming a missing vertex. Virtual so that a test can make the walk
  // fail midway.
  virtual int RebuildFacesFromStoredForm();

  // ---- Vertices and faces ----
  const TVertexArray& Vertices() const { return FVertices; }
  const TVertexArray& VerticesAbsolute() const { return FVerticesAbsolute; }
  const TVertexArray& VerticesProj() const { return FVerticesProj; }
  const std::vector<std::unique_ptr<TFace>>& Faces() const { return FFaces; }
  const std::vector<TSimpleEdge>& Edges() const { return fEdges; }
  int NVertices() const { return static_cast<int>(FVertices.size()); }
  int NFaces() const { return static_cast<int>(FFaces.size()); }
  PFace FirstFace() const { return FFaces.empty() ? nullptr : FFaces.front().get(); }
  PFace LastFace() const { return FFaces.empty() ? nullptr : FFaces.back().get(); }
  PFace FirstPVFace() const;
  // Index of the first vertex exactly equal to v (-0 equals +0), or of the new vertex appended (always with
  // forceAdd). A hash of the vertices makes the look-up constant-time.
  int AddVertex(TVector3f v, bool forceAdd = false);
  int AddVertex(double x, double y, double z, bool forceAdd = false) {
    return AddVertex(TVector3f{float(x), float(y), float(z)}, forceAdd);
  }
  int GetVertexIndex(TVector3f v) const;
  // Adds a copy of a face, initialised for this object. Colour -1 stands for the object's own colour; below -1 the
  // face keeps its own. A face of fewer than 2 vertices, or naming a vertex this object lacks, is not added (false).
  bool AddFace(TFace face, int64_t techColor = -1, int64_t realColor = -1, bool addEdges = true);
  bool AddFace(TFaceKind kind, const std::vector<int32_t>& indices, int64_t techColor = -1, int64_t realColor = -1,
               bool addEdges = true);
  // A face of that kind over the first n vertices of this object, n being the count given; the coordinates are
  // not read and no vertex is added (the vertices were added in that order before). Own colours and edges.
  bool AddFace(TFaceKind kind, std::span<const TVector3f> vertices);
  // A face of another object, its vertices merged with equal vertices of this one.
  bool AddFaceCopy(const TFace& face);
  // Removes and frees one of this object's faces; the edges that no remaining face uses go with it.
  void DeleteFace(const TFace* face);
  void ClearFaces();
  void ClearVertices();
  // Frees the look-ups that speed the building of the object (its vertices by coordinates, its edges by their
  // ends): a mesh of a million triangles keeps them at a fifth of its size. Each is made again when next needed.
  void ReleaseLookups();
  std::vector<TEdge> GetFullEdges() const;
  bool FacesTessellation() const { return fFacesTessellation; }
  void SetFacesTessellation(bool value) { fFacesTessellation = value; }

  // ---- Placement ----
  virtual TVector3f LocalToAbsolute(TVector3f v) const;
  virtual TVector3f AbsoluteToLocal(TVector3f v) const;
  // The sign of the latitude of the scene above the object (+1 without one).
  int SgnLatProjet() const;
  // The scene above the object (through buildings), or null.
  const TShdSceneContext* SceneContext() const;
  void SetAbsoluteVertices();
  // A change of geometry: modified bit, scene vertices recomputed, ground footprint dropped, listeners called.
  void StructureChanged();
  void ClearStructureChange() { RAZModifBit(kModifModified); }
  // The base rebuilds nothing: it empties the geometry. Parametric kinds build their vertices and faces here.
  virtual void ConstruitObjet3D();
  virtual void Translate(TVector3f v) { Translate(v.x, v.y, v.z); }
  virtual void Translate(double x, double y, double z);
  void VerticesTranslate(TVector3f v);
  void VerticesScale(double factor);
  void VerticesRotateAroundX(double angle);
  void VerticesRotateAroundY(double angle);
  void VerticesRotateAroundZ(double angle);
  bool IsBeingEdited() const { return FIsBeingEdited; }
  bool IsPickable() const { return FIsPickable; }
  void SetPickable(bool value) { FIsPickable = value; }
  // Vertices picked in the editor, by index, each with the editor's mark (101 for the vertex it moves from); the
  // object itself never reads them. Not copied, compared or stored.
  std::map<int32_t, double> SelectedVertices;
  // The local vertex of the lowest selected index marked 101; (0, 0, 0) when none is (or the index is out of range).
  TVector3f GetFirstSelectedVertex() const;
  // Moves the local vertex of that index (the editor's vertex tools); nothing for an index out of range. The caller
  // signals the structure change once it is done.
  void MoveVertex(int32_t aIndex, TVector3f aMove);
  // "model;width;height" of a PV module (metres, 3 decimals), as the 3D imports name module faces; empty for none.
  static std::string GetPanneauPVNameDim(const TPVModule* aPanneauPV);
  virtual void StartEdition() { FIsBeingEdited = true; }
  virtual void EndEdition() { FIsBeingEdited = false; }
  bool IsFieldKind() const;

  // ---- Measures ----
  virtual TAABB GetAABBAbsolute() const { return FAABBAbsolute; }
  // Option bit 0: the lowest Z of the scene vertices, never above 10000; else 0.
  virtual double HeightGR(int option) const;
  // Highest point of the faces above (x, y) when higher than alt.
  virtual bool Altitude(double x, double y, double& alt) const;
  virtual double LowestAltitude() const;
  virtual void LowestVertices(double alt, TVertexArray& out) const;
  // Sets the object on the ground of its scene plus a margin; nothing without a scene.
  virtual void SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                               const std::vector<const TShdObject*>& excluded);
  virtual void CalculateAreas(int noOrient);
  // Footprint of the upward faces at 100 units per metre; kept until the next structure change.
  virtual void CalculateGroundProjection();
  bool PointInVertices2D(double x, double y) const;
  double Area() const { return FArea; }
  virtual int NSousObjets() const { return 1; }

  // ---- Sun projection and quick shading tests ----
  void CalculateProjection(double phi, double theta);
  // The whole object lies on or under a (non-vertical) plane.
  virtual bool IsBehind(const TPlan& plan, int subObj) const;
  bool HasFaceBehindPlane() const;
  // Whether an obstacle segment can shade a point, and from which side: 1 sun east, 2 sun west, 3 both; -1 below,
  // -2 far in front under the limit elevation, -3 behind the plane, -4 far to one side under the limit elevation.
  // Points in the shaded field's frame turned by -azimPl about Z.
  static int CheckShadingOnPoint(TVector3f pt, TVector3f obst1, TVector3f obst2, double inclPl, double azimPl,
                                 double limTan);
  // The same for a shaded segment against the obstacle's scene vertices taken as one polyline: 0, 1, 2 or 3.
  static int CheckShadingOnSegment(TVector3f shaded1, TVector3f shaded2, int noSubField, const TShdObject& obstacle,
                                   double inclPl, double azimPl);
  virtual int CheckObjShading(int /*noSubField*/, int /*noSubObstacle*/, const TShdObject* /*obstacle*/) const {
    return 3;
  }
  bool IsCastingShadows() const { return (Calcul >> kShdCastsShadowsBit) & 1u; }
  virtual void SetShadowCasting(bool value);
  bool isPartialObject() const { return (Calcul >> kShdPartialBit) & 1u; }
  bool isActiveObject() const;
  bool ApplyDInclin() const { return FApplyDInclin; }
  // The object's node in its scene's open 3D view (its parent being the scene); null otherwise.
  TGLShdObject* GetGLShadingObject() const;
  // That node is selected; false without one.
  bool IsSelected() const;
  // The parent is a scene whose optimised shading calculation (first level) is on with its significant objects set.
  bool UsesFOCalculOptimization() const;
  bool IsThin() const { return (Calcul >> kShdThinBit) & 1u; }
  TAABB AABBProj() const { return FAABBProj; }
  TRect64 AABBProj2D() const { return FAABBProj2D; }
  TVector3f ProjectedFrom() const { return FProjectedFrom; }

  // ---- Editing: selection on the screen, picking, distances ----
  // The object's screen box against the rectangle: outside, wholly inside, or else decided face by face by
  // TestInSelectionPath on the rectangle as a lasso. An object without faces is never selected.
  virtual TSpaceContains TestInSelectionRect(const TShdViewer& viewer, const TScreenRect& rect) const;
  // Faces against a lasso (closed, kClipScale units per pixel, Y upwards): fully when every face lies inside,
  // partially when some face lies inside or overlaps it.
  virtual TSpaceContains TestInSelectionPath(const TShdViewer& viewer, const TIntPath& lasso) const;
  // The scene vertex nearest to the ray (rayVector a unit vector), strictly nearer than maxDist metres; the first
  // one in list order on ties.
  virtual bool PickVertex(TVector3f rayStart, TVector3f rayVector, double maxDist, TVector3f& picked,
                          double& distance);
  // The nearest face hit by the ray (triangles, quadrilaterals and tessellated faces only); the frame of a PV face
  // already picked never wins over it. picked and hit are kept when nothing nearer is hit.
  virtual bool PickFace(TVector3f rayStart, TVector3f rayVector, PFace& picked, TVector3f& hit, bool onlyPVFaces);
  // The smallest face-to-face distance (m), -1 when two faces cut through one another, 1.79e308 when no pair of
  // faces counts. Objects made of element objects (buildings) are measured through their elements too.
  virtual double DistanceToObj(const TShdObject& other) const;
  // The element objects of a composed object (buildings); none for the others.
  virtual int NElementObjects() const { return 0; }
  virtual const TShdObject* ElementObject(int /*index*/) const { return nullptr; }
  // The parts a building is made of, which its sun projection projects with it (index from 0); -1 parts for an
  // object that is not a building.
  virtual int NProjectedParts() const { return -1; }
  virtual TShdObject* ProjectedPart(int /*index*/) const { return nullptr; }
  std::string GetIconName() const override;
  // Opt 0 the technical colour, 1 the surface colour, 2 the second colour, any other 0.
  virtual uint32_t Color(int opt, int noObjet, int noElement) const;
  // A diagnostic text for the log, one block per option bit: always the comment; bit 0 the numbers and placement;
  // bit 1 the faces; bit 2 the local vertices noVBeg to noVEnd (1-based; 0 for the first and the last), an empty
  // line after every noVSp-th when noVSp > 0; bit 3 the same for the scene vertices. Lines end with CR LF.
  virtual std::string DisplayStr(int aOption, int aNoVBeg = 0, int aNoVEnd = 0, int aNoVSp = 0) const;
  using TObjPV::DisplayStr;

  // ---- Data ----
  TIntPaths GroundPoly;          // footprint at 100 units per metre; emptied by every structure change
  std::vector<int32_t> Elements;  // triangles of old files, groups of 4
  int32_t NoObjInList = 0;
  int32_t NoObjCreated = 0;
  int32_t NPElements = 0;
  int32_t NPElemRes = 0;
  int32_t NElements = 0;
  int32_t NElemRes = 0;
  uint32_t ColorTechn = 0;
  uint32_t ColorSurf = 49407;  // red 255, green 192, blue 0 (red in the low byte)
  uint32_t ColorBord = 0;
  TPoint3D DOrigine;
  double DAzimut = 0.0;
  double DInclin = 0.0;
  std::vector<TShdListener> OnStructureChange;
  std::vector<TShdListener> OnDelete;
  std::vector<int32_t> FacesIndices;
  tObjectSource Source = tObjectSource::osTarvik;
  // The groups holding the object (not owned). A copy starts in none.
  std::vector<TShdObjectGroupLink*> Groupes;
  // Leaves every group of Groupes (each group's RemoveObject with the creation number and false: the object's own
  // list goes with it).
  void RemoveFromGroups();

 protected:
  // The vertex hash is rebuilt at the next look-up after any change of the local vertices.
  TVertexArray& MutableVertices() {
    fVertexIndexValid = false;
    return FVertices;
  }
  // The face list itself, for the meshes that join and drop their own faces (slots may be left empty meanwhile:
  // the caller removes them before anything else reads the list).
  std::vector<std::unique_ptr<TFace>>& MutableFaces() { return FFaces; }

 private:
  void ExtendAABBAbsolute(TVector3f v);
  void RebuildVertexIndex() const;

  bool FApplyDInclin = true;
  bool FIsBeingEdited = false;
  bool FIsPickable = true;
  TAABB FAABBAbsolute{};
  TAABB FAABBProj{};
  TRect64 FAABBProj2D{};
  TVertexArray FVertices;
  TVertexArray FVerticesAbsolute;
  TVertexArray FVerticesProj;
  std::vector<std::unique_ptr<TFace>> FFaces;
  std::vector<TSimpleEdge> fEdges;
  TVector3f FProjectedFrom{};
  bool fFacesTessellation = true;
  double FArea = 0.0;
  // Exact-coordinate look-up of the local vertices (first index of each distinct vertex), and of the edges.
  struct TVertexKey {
    uint32_t x, y, z;
    bool operator==(const TVertexKey&) const = default;
  };
  struct TVertexKeyHash {
    size_t operator()(const TVertexKey& k) const {
      uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
      h ^= (k.y + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xBF58476D1CE4E5B9ull;
      h ^= (k.z + 0x94D049BBull + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
      return size_t(h ^ (h >> 31));
    }
  };
  static bool VertexKeyOf(TVector3f v, TVertexKey& key);
  mutable std::unordered_map<TVertexKey, int32_t, TVertexKeyHash> fVertexIndex;
  mutable bool fVertexIndexValid = false;
  std::unordered_set<uint64_t> fEdgeSet;
  bool fEdgeSetValid = true;  // false once released: fEdges are put in it again before the next edge is added
};

// Declares a shading class whose placement is the base one (it does not override LocalToAbsolute), so that its scene
// vertices are computed with one transform per object; a class not declared takes LocalToAbsolute vertex by vertex.
// Called at start-up, before any worker starts.
void RegisterBasePlacementClass(const std::type_info& t);

// What the 3D editor's undo history keeps of an object before and after an edit.
struct TShadingObjectHistoryParams {
  std::string Comment;
  int32_t NoObj = 0;  // creation number of the object it belongs to
  TVector3f Position{};
  double Azimuth = 0.0;  // radians
  double Tilt = 0.0;     // radians
  uint32_t ColorTechn = 0, ColorSurf = 0, ColorBord = 0;

  static TShadingObjectHistoryParams Of(const TShdObject& obj);
  // Puts the record back on the object: comment, origin, azimuth, tilt and colours (not the number, which tells
  // whose record it is). No structure change is signalled: the caller rebuilds and signals once.
  void ApplyOn(TShdObject& obj) const;
};

}  // namespace tarvik
