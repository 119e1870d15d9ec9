#pragma once
// The generic faceted object: a shading object whose vertices and faces are its own stored data (meshes read from
// 3D files or built vertex by vertex), with the edits offered on such a mesh, the joining of adjacent coplanar
// faces, and the recognition of known shapes in it.

#include <memory>
#include <vector>

#include "shading/objects/shd_object.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TShdGenericObject : public TShdObject {
 public:
  explicit TShdGenericObject(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdGenericObject"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdGenericObject>(); }

  // Only from another generic object (base data, vertices, faces); any other source is ignored.
  void CopyInst(const TObjPV& source) override;
  // The mesh is the data: nothing is rebuilt; the faces take the object's colours and their normals are recomputed,
  // then the scene vertices.
  void ConstruitObjet3D() override;
  // Mirrors the vertices about the barycentre along the chosen axes (the faces keep their order).
  void MirrorVertices(TAxisSelection axes);
  void InvertNormals();
  // Joins faces of one plane (normals within 1e-4) that share exactly two vertex indices along an edge, unless
  // their outlines overlap, until no such pair is left, in the order of a scan of every pair. A growing face keeps
  // its outline as a ring with its edges hashed by their indices, the shared indices of every neighbour are kept up
  // to date at each join, and the overlap test looks points up in grids of the vertices and of the original faces,
  // so that a join costs the size of the face joined, not of the face it grows. Faces with fewer than three indices
  // or an index outside the vertices (as an imported or damaged stored mesh may hold) are left as they are: they
  // have no plane to compare, and following their indices would read outside the vertices.
  void MergeAdjacentAndCoplanarFaces();
  // Drops the empty slots of the face list.
  void CleanFaces();
  // Recognises a vertical prism (box, hexagonal or octagonal prism, triangular prism, else an extruded polygon), a
  // house of 10 vertices (gable or hip roof) or a tree of 25; the parametric objects found are appended to
  // recognised (parented as this object, its comment and colours copied). False, with nothing appended, when the
  // mesh matches none. The caller numbers the new objects in its list and drops this one: the editor adds them and
  // deletes the mesh as one undo step (the mesh kept for the undo), and the import gathers the objects of a file
  // before any of them joins a scene's list, so neither can have the list changed from here.
  bool Identify(std::vector<std::unique_ptr<TShdObject>>& recognised);

  // Transient data of 3D imports (never stored, compared or copied).
  std::string MaterialName;
  bool IsPV = false;
  int32_t FieldType = 0;
  TVertexArray AxisVertices;
  tModuleOrient ModOrient = moUndef;
  double ModSpacingX = 0.0, ModSpacingY = 0.0;
  double MinPhi = 0.0, MaxPhi = 0.0, MinTheta = 0.0, MaxTheta = 0.0;  // radians
};

}  // namespace tarvik

namespace tarvik {

// A face of any object made an object of its own: a generic object (dark grey) holding a copy of the face, its origin
// at the face's first scene vertex, its vertices placed so that the face stays where it is in the scene (the
// owner's tilt included). Numbered after lastCreated; parented as the face's owner. The face is not changed.
std::unique_ptr<TShdGenericObject> TransformFaceToObject(const TFace& face, int32_t lastCreated,
                                                         const std::string& comment, tObjectSource source);

}  // namespace tarvik
