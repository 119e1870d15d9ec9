#pragma once
// The node of one zone of tables (or mask zone) while the zones tool works: the zone's final area as a faint fill,
// its outline dashed, its comment as a label at its centre and, while it is selected, one red handle per editable
// corner (a rectangular zone: corners 0 and 2). A mask is drawn in a stronger dark red, without outline. Everything
// is drawn over the objects. Pick sub-index 0 is the zone, k + 1 its handle k.
#include <memory>
#include <string>
#include <vector>

#include "shading/view/scene_nodes.h"
#include "shading/view/screen_overlay.h"

namespace tarvik {

class TShdZone;

class TGLFieldsZone final : public TGLShdObject {
 public:
  // aMasks: the scene whose masks cut the zone (null: none).
  TGLFieldsZone(TGLShdScene* aScene, TShdZone* aZone, TShdScene* aMasks);
  ~TGLFieldsZone() override;
  void Build() override;
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;
  TShdZone* ParentZone() const { return fZone; }
  std::vector<TGLScreenVertex>& ScreenVertices() { return fScreenVertices; }
  // The label: its text, colour, font size, and its window place (y from the top) for a camera; false without a
  // corner (no centre to put it at).
  std::string LabelText() const;
  TVector4f LabelColor() const;
  int LabelFontSize() const;
  bool LabelPosition(const TViewCamera& aCamera, float& bX, float& bY) const;
  // The box of the zone's corners (the node ignores its flags).
  TAABB ZoneBox() const;
  TAABB AxisAlignedBoundingBoxAbsolute(bool aIncludeChildren, bool aUseBaryCenter) const;

 private:
  void UnregisterHandles();
  TShdZone* fZone = nullptr;
  TShdScene* fMasks = nullptr;
  std::vector<TVertexArray> fLines;  // the closed outlines of the final shape
  std::vector<TGLScreenVertex> fScreenVertices;
  std::shared_ptr<TGLFieldsZone*> fZoneToken;
};

}  // namespace tarvik
