#pragma once
// The plane polygon face of every 3D object of the near-shading scene. A face holds no coordinates: it lists indices
// into its owner's vertex arrays (local, scene and sun-projection frames) and keeps what is computed per face: its
// normals and area, its triangles, the state of the last sun projection with the shade polygons found on it, and the
// module-string partitions of a PV face.
//
// Sun projection frame: a scene point P is RotateVertexAzimTilt(P, -phi, theta) there (phi the sun azimuth from +Y
// towards +X, theta the zenith angle), so that the sun lies along +Z. Projected outlines are integer paths at
// kClipScale (100000) units per metre, rounded halves to even; 1 m2 is 1e10 path units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/clipping.h"
#include "geometry/vertex_arrays.h"
#include "shading/objects/shd_enums.h"

namespace tarvik {

class TShdObject;
class TShdField;

enum class TFaceKind : uint8_t {
  fkBasic = 0,             // ordinary one-sided face
  fkBasicDoubleSided = 1,  // seen from both sides
  fkFrame = 2,             // frame of a PV table, under its PV face
  fkGround = 3,            // face of a ground object
  fkTrackerAxis = 4,       // face of a tracker's axis
  fkGroundImage = 5,       // face of a ground image
};
// The kind's name without its prefix ("Basic", "TrackerAxis", ...).
std::string FaceKindStr(TFaceKind kind);

using TVertexPolygons = std::vector<TVertexArray>;

// Shades of the last sun position. All, Linear and Thin hold running unions (UnionPathsBridged: each path an outer
// contour with its holes bridged in), so that the sum of PathArea over a set is the covered area; the 3D sets are
// the same shades as polygons on the face, in the owner's local frame.
struct TFaceShades {
  TIntPaths All;     // every shading face
  TIntPaths Linear;  // faces of ordinary objects
  TIntPaths Thin;    // faces of thin objects
  TVertexPolygons All3D, Linear3D, Linear3DTesselated, Thin3D, Thin3DTesselated, ModulesLinear3D, ModulesThin3D;
};

// What the last sun position left on a face: its outline and box in the projection plane and the shades found on
// it. Most of a face's size, and needed only once the face is projected.
struct TFaceSun {
  TIntPath Projection;          // outline in the projection plane
  double ProjectionArea = 0.0;  // path units squared
  TAABB AABBProj{};
  TRect64 AABBProj2D{};
  TVector3f NormalVectProj{};  // projection frame
  double ProjPhi = 0.0;
  double ProjTheta = 0.0;
  TFaceShades Shades;
};

// A face's sun state, made on its first change: a face never projected (the million triangles of a 3D model just
// imported) holds none, and costs little more than its indices. Read before it is made, it is an empty state.
class TFaceSunHolder {
 public:
  TFaceSunHolder() = default;
  TFaceSunHolder(const TFaceSunHolder& aOther);
  TFaceSunHolder& operator=(const TFaceSunHolder& aOther);
  TFaceSunHolder(TFaceSunHolder&&) noexcept = default;
  TFaceSunHolder& operator=(TFaceSunHolder&&) noexcept = default;
  ~TFaceSunHolder();
  TFaceSun* operator->() { return fSun ? fSun.get() : Make(); }
  const TFaceSun* operator->() const { return fSun ? fSun.get() : &Empty(); }
  TFaceSun& operator*() { return *operator->(); }
  const TFaceSun& operator*() const { return *operator->(); }
  // The state as it is, never made for reading (an empty state when none was made).
  const TFaceSun& Read() const { return *operator->(); }
  bool Made() const { return fSun != nullptr; }
  // Back to no state (a face whose sun state is of no more use).
  void Reset() { fSun.reset(); }

 private:
  TFaceSun* Make();
  static const TFaceSun& Empty();
  std::unique_ptr<TFaceSun> fSun;
};

struct TFace {
  TFaceKind Kind = TFaceKind::fkBasic;
  int32_t ParentSubObjNb = 0;
  std::vector<int32_t> Indices;             // boundary order; the normal follows the right-hand rule
  std::vector<int32_t> IndicesTessellated;  // three per triangle, valid when Tessellated
  double Area = 0.0;                        // m2
  double ShadedArea = 0.0;                  // m2, last sun position
  double PVModulesShadedArea = 0.0;
  double PVModulesThinShadedArea = 0.0;
  TVector3f NormalVect{};          // owner's local frame
  TVector3f NormalVectAbsolute{};  // scene frame
  TFaceSunHolder Sun;              // the last sun position's projection and shades
  bool ProjectShadows = false;
  bool IsBehind = false;  // turned away from the sun, or edge-on to it
  bool Tessellated = false;
  TVertexPolygons StringPolygons;  // module-string partitions of a PV face, local frame
  int32_t NbStringColumns = 0;
  int32_t NbStringRows = 0;
  std::vector<const void*> ModulesListFace;  // the views (TShdModuleView) of the modules laid on the face; not owned
  TShdObject* Parent = nullptr;              // not owned
  TVector4f TechnicalColor{};
  TVector4f RealisticColor{};
  double LineWidth = 0.0;
  bool IsPV = false;
  bool SelfDefinedColors = false;
  bool IsSelected = false;
  int32_t FrameFaceIndex = 0;  // position of the frame face built under a PV face; -1 when none

  // ---- Geometry that does not depend on the sun ----
  // Normals, triangles and area from the current indices and the owner's vertices.
  void Init();
  // Appends a vertex index unless the face already holds it.
  void AddIndex(int32_t i);
  void Reverse();
  void CalculateNormalVect();
  int NVertices() const { return static_cast<int>(Indices.size()); }
  bool IsDoubleSided() const { return Kind == TFaceKind::fkBasicDoubleSided || Kind == TFaceKind::fkTrackerAxis; }
  // Position in the owner's face list (0 also when absent), and 1-based rank among its PV faces (0 when not one).
  int GetParentIndex() const;
  int GetParentPVIndex() const;
  TVector3f GetVertex(int i) const;
  TVector3f GetVertexAbsolute(int i) const;
  TVector3f GetVertexProj(int i) const;
  TVertexArray GetVertices() const;
  TVertexArray GetVerticesAbsolute() const;
  TVertexArray GetVerticesProj() const;
  // The scene vertices turned so that the face lies flat (its normal along +Z).
  TVertexArray GetVerticesPlanar();
  // Local (absolute) vertices of the triangles, three per triangle; a triangle gives itself in the local form.
  TVertexArray GetVerticesTessellated() const;
  TVertexArray GetVerticesTessellatedAbsolute() const;
  // A frame of the face's plane fixed by its first and last edges (see GetPlanarFromLocal in face.cpp).
  TVector3f GetPlanarFromLocal(TVector3f local) const;
  TVector3f GetLocalFromPlanar(TVector3f planar) const;
  std::vector<TEdge> GetEdges() const;
  std::vector<TEdge> GetEdgesAbsolute() const;
  // Triangles covering the face in scene coordinates, three vertices each.
  TVertexArray GetTriangles() const;
  TAABB GetAABBAbsolute() const;
  TVector3f BarycenterAbsolutePosition() const;
  // Four vertices, opposite sides equal within sizeThreshMm millimetres and the corner at vertex 0 square within
  // angThreshDeg degrees.
  bool IsRectangle(double sizeThreshMm, double angThreshDeg) const;
  // The same within the hidden parameters' tolerances (pi_ShdRectSizeThresh, 5 mm; pi_ShdRectAngThresh, 0.05 degree).
  bool IsRectangle() const;
  // Joins a neighbouring face into this one along their shared edge (selfEdge as listed by this face's
  // GetEdgesAbsolute, otherEdge as listed by the other). False, and nothing changed, when selfEdge is not an edge of
  // this face.
  bool Merge(const TFace& other, const TEdge& selfEdge, const TEdge& otherEdge);
  // -1 when the faces cut through one another (triangles of different planes overlapping), else the shortest
  // distance between their edges.
  double Distance(const TFace& other) const;
  std::string DisplayStr(int options) const;

  // ---- One sun position ----
  // Projects the face; phi and theta as given to the owner's projection, which has projected the vertices.
  void CalculateProjection(double phi, double theta);
  // Adds the shadow that another face casts on this one.
  void ShadeWith(const TFace& other);
  void CalculateShadedArea();
  // Shaded fraction of the face (all shades, thin ones included); 0 for a face without area.
  double GetLinearShadingFactor();
  void Generate3DShades();
  void ClearShades();
  void Clear3DShades();
  // The point of the face's plane under a projection point given in path units (X, Y); false when the face is
  // edge-on to the sun.
  bool GetAbsoluteFromProjection(TVector3f projection, TVector3f& absolute) const;
  bool GetLocalFromProjection(TVector3f projection, TVector3f& local) const;
  bool GetPlanarFromProjection(TVector3f projection, TVector3f& planar) const;

  // ---- Module-string partitions of a PV face (fields defined by modules) ----
  // NbStringColumns x NbStringRows parallelograms over the face's first four vertices, numbered row by row (a
  // polygonal field: the pieces of its outline in each cell of a grid); at most kMaxStringPartitions, strings being
  // grouped beyond (none for counts that are no numbers).
  static constexpr int32_t kMaxStringPartitions = 10000;
  void SetupStringPolygons();
  // Polygonal fields: the outline cut by a grid of dx by dy cells in the field's plane, row by row.
  void SetupOutlinePartitions(const TShdField& field, double dx, double dy);
  void ClearPartitionAreas() { PVModulesShadedArea = PVModulesThinShadedArea = 0.0; }
  // Integer projection path of one partition (empty for an index out of range).
  TIntPath GetStringPolygonProj(int index) const;
  // Whether the shades of a kind (foModules: Linear; foThinObject: Linear and Thin) touch a partition.
  bool IsPartitionShaded(tFOCalcul kind, int index) const;
  // Cuts a partition into a central band and two edge stripes of relative width f along sides 0-1 and 2-3
  // (direction 0) or 1-2 and 3-0 (direction 1). A face that is no rectangle gives the whole partition as centre.
  void SplitPartitionStripes(int index, double f, int direction, TIntPath& centre, TIntPath& stripe1,
                             TIntPath& stripe2) const;
  // Stripes model: 1 when the shades touch the central band, else the shaded share of the first edge stripe they
  // touch, else 0.
  double GetPartitionStripeShading(tFOCalcul kind, int index, double f, int direction) const;
  // The same for every partition, the shades gathered once.
  void PartitionStripeShadings(tFOCalcul kind, double f, int direction, std::vector<double>& fractions) const;
  // One partition against shades s whose box is given.
  double PartitionStripeShading(const TIntPaths& s, const TRect64& box, int index, double f, int direction) const;
  void AddPartitionFractions(tFOCalcul kind, const std::vector<double>& fractions);
  void AddShadedPartitions(tFOCalcul kind, const std::vector<bool>& flags);
  // Touch model: every partition a shade touches counts as wholly shaded.
  void FlagTouchedPartitions();
  void AddModuleShade(tFOCalcul kind, const TVertexArray& polygon);
  void TessellateShades();
};
using PFace = TFace*;

// Makers: a face for an owner over vertex indices. Its normal, triangles and area are made once, when the owner
// takes it (TShdObject::AddFace).
TFace NewFace(TShdObject* parent, const std::vector<int32_t>& indices);
TFace NewFaceOfKind(TFaceKind kind, TShdObject* parent, const std::vector<int32_t>& indices);
// Over the indices 0 .. n-1, n being the count of vertices given; the coordinates themselves are not read.
TFace NewFaceOfVertices(TShdObject* parent, const TVertexArray& vertices);

}  // namespace tarvik
