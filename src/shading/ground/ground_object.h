#pragma once
// The terrain of the near-shading scene: a mesh of ground faces on which other objects stand (their height comes
// from Altitude) and which casts no shadow by default. Its mesh comes from a regular grid (Generate), the faces of
// other objects (CreateFromShdObjects), a Delaunay triangulation of its own vertices (Triangulate), the decimation
// of a mesh (Simplify), or its stored form (the vertices and faces of a mesh object).
//
// For fast height look-ups a spatial hash lists, per cell of a horizontal grid, the faces whose box overlaps it.
// The hash holds face positions, never face pointers, and is dropped by every change of the mesh, so a look-up never
// reaches a freed face.
//
// The bifacial ground is the ground that the rear side of bifacial modules sees: the same object under another kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "shading/faceted/generic_object.h"
#include "shading/ground/delaunay.h"
#include "shading/lists/shd_object_list.h"

namespace tarvik {

class TShdGroundObject : public TShdGenericObject {
 public:
  explicit TShdGroundObject(TObjPV* aParentObj = nullptr);
  std::string_view ClassName() const override { return "TShdGroundObject"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdGroundObject>(); }

  // A ground made of the triangles of every face of a list's objects, in scene coordinates; the caller owns it.
  static std::unique_ptr<TShdGroundObject> CreateFromShdObjects(const TShdObjectList& aShdObjectsList,
                                                                tObjectSource aSource);
  // A regular grid of AWidth x ALength metres cut into AXDiv x AYDiv cells, two faces each (counter-clockwise seen
  // from above). False, and nothing changed, for a division below 1 or a size that is not a finite positive number.
  bool Generate(double AWidth, double ALength, int AXDiv, int AYDiv);
  // Ground faces from a Delaunay triangulation of the vertices (in the horizontal plane). Three vertices or fewer
  // leave the faces as they are. Degenerate input is reported in ErrorList. False when the progress asked to stop
  // (the ground then has no faces).
  bool Triangulate(const TDelaunayProgress& progress = {});
  // Decimates the mesh toward ANbPolygons faces; every face becomes a ground face with the object's colours. A face
  // of fewer than 3 vertices stops it before the mesh is touched (false).
  bool Simplify(int ANbPolygons);
  // Vertex aIndex moved to (aX, aY), its height kept; false (nothing changed) for an index outside the vertices.
  bool DragVertexTo(int aIndex, double aX, double aY);

  void BuildSpaceHashIfNeeded();
  void DestroySpaceHash();
  bool HasSpaceHash() const { return !fHash.empty(); }
  // Raises alt to the highest ground under (aX, aY); true when it did.
  bool Altitude(double aX, double aY, double& bAlt) const override;

  // Keeps the mesh: the face normals and the scene vertices are computed again.
  void ConstruitObjet3D() override;
  void CopyInst(const TObjPV& source) override;
  // Files older than 6.4.0 never let a ground cast shadows.
  tErrorRec Read(TDOSStr& stream) override;
  // Colour of the faces in the 3D view (red in the low byte), whatever is asked.
  uint32_t Color(int /*opt*/, int /*noObjet*/, int /*noElement*/) const override { return 0x80FF80; }

  int32_t SpaceHashBucketSizeX = 0;
  int32_t SpaceHashBucketSizeY = 0;
  float SpaceHashMinX = 0.0f;
  float SpaceHashMinY = 0.0f;
  double Reserve1 = 0.0;
  double Reserve2 = 0.0;

 protected:
  TShdGroundObject(tObjPVType kind, TObjPV* aParentObj);

 private:
  // Cells [column][row] of face positions; fHashFaces the face count it was built for.
  std::vector<std::vector<std::vector<int32_t>>> fHash;
  int fHashFaces = 0;
};

class TShdBifacialGround : public TShdGroundObject {
 public:
  explicit TShdBifacialGround(TObjPV* aParentObj = nullptr);
  std::string_view ClassName() const override { return "TShdBifacialGround"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdBifacialGround>(); }
  uint32_t Color(int /*opt*/, int /*noObjet*/, int /*noElement*/) const override {
    return IsBeingEdited() ? 0x80FF80 : 0x00CDFF;
  }
};

}  // namespace tarvik
