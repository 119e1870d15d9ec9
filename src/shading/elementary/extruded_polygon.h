#pragma once
// A prism of any plan: an outline in the horizontal plane of the object's frame raised vertically by a height.
// Stored as the outline and the height; the vertices and faces are rebuilt from them after every read and change.

#include "geometry/polygons.h"
#include "shading/objects/shd_object.h"

namespace tarvik {

class TShdExtrudedPolygon : public TShdObject {
 public:
  explicit TShdExtrudedPolygon(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdExtrudedPolygon"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdExtrudedPolygon>(); }

  // N outline points give the bottom ring (vertices 0 .. N-1), the top ring at Height (N .. 2N-1), N side faces,
  // then the bottom and the top faces, both in the outline's order. No outline, or a height or point that is not a
  // finite number (a damaged file), gives no geometry: such a prism has no faces to project or shade.
  void ConstruitObjet3D() override;
  void CopyInst(const TObjPV& source) override;
  // The base bits, then bit 8 for a height differing by more than 0.001 m and bit 9 for another outline: the scene
  // compares its objects with their stored form, and a prism raised or redrawn must count as a change to save.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the base tags: "Height" and "PolyPoints".
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // Older untagged files: the base object's record, then the height and the outline.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  double Height = 0.0;  // m
  TPoly2D PolyPoints;   // local (X, Y), m
};

}  // namespace tarvik
