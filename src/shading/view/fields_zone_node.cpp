/*
 * Keeps a zone's outlines and corner handles ready and turns them into draw batches. Build takes
 * the zone's final shape, cut by the masks if there are any, and registers the handles for
 * picking; BuildList then only reads that state. The zone's change callback runs Build again, and
 * its delete callback removes the node from its parent. Those callbacks reach the node through a
 * shared token, so a node that is gone is never called.
 */
#include "shading/view/fields_zone_node.h"

#include <cmath>

#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

// The zone's callback lists may outlive this node. Each callback therefore holds only a weak
// reference to the token, which fails to lock once the node has been destroyed.
TGLFieldsZone::TGLFieldsZone(TGLShdScene* aScene, TShdZone* aZone, TShdScene* aMasks)
    : TGLShdObject(aScene, nullptr), fZone(aZone), fMasks(aMasks), fZoneToken(std::make_shared<TGLFieldsZone*>(this)) {
  if (fZone != nullptr) {
    std::weak_ptr<TGLFieldsZone*> token = fZoneToken;
    fZone->OnStructureChange.push_back([token](TShdZone&) {
      if (auto p = token.lock(); p && *p) (*p)->Build();
    });
    fZone->OnDelete.push_back([token](TShdZone&) {
      if (auto p = token.lock(); p && *p) {
        TGLFieldsZone* self = *p;
        // Cleared before the node is destroyed, so that nothing run on the way out reaches the
        // dying zone.
        self->fZone = nullptr;
        *self->fZoneToken = nullptr;
        if (TGLShdObject* parent = self->ParentNode()) {
          auto& c = const_cast<std::vector<std::unique_ptr<TGLShdObject>>&>(parent->Children());
          for (auto it = c.begin(); it != c.end(); ++it)
            if (it->get() == self) {
              // Moved out before the erase, so the node's destructor runs when gone leaves its
              // scope, after the list is consistent again. self must not be used after that.
              std::unique_ptr<TGLShdObject> gone = std::move(*it);
              c.erase(it);
              break;
            }
        }
      }
    });
  }
  Build();
}

TGLFieldsZone::~TGLFieldsZone() {
  *fZoneToken = nullptr;
  UnregisterHandles();
}

void TGLFieldsZone::UnregisterHandles() {
  // Uses the same numbers as the registration in Build, handle k under k + 1, so it must run
  // before the handle list is cleared.
  for (size_t k = 0; k < fScreenVertices.size(); ++k) UnregisterPickObject(this, static_cast<int>(k + 1));
  fScreenVertices.clear();
}

void TGLFieldsZone::Build() {
  fLines.clear();
  if (fZone == nullptr) return;
  TShdZone& z = *fZone;
  // Handles are made again only when the corners' count changed (never for a rectangle: two handles on four).
  const bool rebuild = fScreenVertices.empty() || (fScreenVertices.size() != z.Poly.size() && z.ZoneType != 1);
  // A polygon going from 4 to 5 corners gets new handles; moving one of its corners keeps the
  // existing ones and their registrations.
  if (rebuild) UnregisterHandles();
  if (fMasks != nullptr) {
    std::vector<const TShdZone*> masks;
    for (const auto& m : fMasks->ZonesMasks)
      // A mask zone is left out of its own masks: cut by itself, it would cut its whole shape away and draw nothing.
      if (m && m.get() != fZone) masks.push_back(m.get());
    z.ApplyMasks(masks);
  }
  // Copied after the masks are applied; without a mask scene the zone's current final shape is
  // taken as it is.
  fLines = z.FinalShape;
  if (rebuild)
    for (size_t j = 0; j < z.Poly.size(); ++j) {
      if (z.ZoneType == 1 && j != 0 && j != 2) continue;
      TGLScreenVertex h;
      h.Init(&z.Poly, static_cast<int>(j));
      h.SetColor({1, 0, 0, 1});
      fScreenVertices.push_back(h);
      // The size after the push is k + 1, since 0 stands for the zone itself.
      RegisterPickObject(this, static_cast<int>(fScreenVertices.size()));
    }
  StructureChanged();
}

void TGLFieldsZone::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  bList.Node = this;
  bList.Model = IdentityMatrix4d();
  bList.CastsShadow = false;
  if (fZone == nullptr) return;
  const TShdZone& z = *fZone;
  // A mask keeps its colour whether selected or not; for other zones selection turns the fill from
  // black to red.
  const TVector4f fill = PickableColor(
      aInfo, z.IsMask ? TVector4f{0.6f, 0, 0, 0.4f} : (fSelected ? TVector4f{1, 0, 0, 0.05f} : TVector4f{0, 0, 0, 0.05f}), 0);
  TDrawBatch surface;
  surface.Primitive = TDrawPrimitive::dpTriangles;
  // A pick pass draws unblended, as mixing with what lies behind would alter the colour.
  surface.Blend = !aInfo.Picking;
  surface.OnTop = true;
  for (const TVertexArray& t : z.FinalShapeTess) {
    // Only whole triangles: a count that is no multiple of 3 leaves its last points out.
    const size_t n = static_cast<size_t>(std::lround(t.size() / 3.0));
    // With 8 points, 8 / 3 rounds to 3, but the third triangle would need index 8, so the test
    // below drops it and two are drawn.
    for (size_t k = 0; k < n; ++k)
      if (3 * k + 2 < t.size())
        for (size_t i = 3 * k; i < 3 * k + 3; ++i) surface.Data.push_back({fill, {0, 0, 1}, t[i]});
  }
  if (!surface.Data.empty()) bList.Batches.push_back(std::move(surface));
  if (!z.IsMask) {
    TDrawBatch outline;
    outline.Primitive = TDrawPrimitive::dpLines;
    outline.Dashed = true;
    outline.OnTop = true;
    outline.Size = static_cast<float>(GLLineScale());
    const TVector4f c = PickableColor(aInfo, fSelected ? TVector4f{1, 0, 0, 1} : TVector4f{0, 0, 0, 1}, 0);
    for (const TVertexArray& l : fLines)
      for (size_t k = 0; k < l.size(); ++k) {
        outline.Data.push_back({c, {0, 0, 1}, l[k]});
        // The modulo joins the last point to the first: 4 corners give 4 segments, stored as 8
        // points.
        outline.Data.push_back({c, {0, 0, 1}, l[(k + 1) % l.size()]});
      }
    if (!outline.Data.empty()) bList.Batches.push_back(std::move(outline));
  }
  if (fSelected)
    for (size_t k = 0; k < fScreenVertices.size(); ++k) {
      const TGLScreenVertex& sv = fScreenVertices[k];
      const TVector3f* v = sv.GetVertex();
      // A skipped handle does not shift the others, because the pick index comes from k and not
      // from the number drawn.
      if (v == nullptr || !sv.Visible) continue;
      // The zone's handles are 10-pixel dots, smaller than a tool's; a white rim two pixels wider under each, so
      // that it shows on any colour; a pick pass needs only the dot.
      auto point = [&](float size, TVector4f color) {
        TDrawBatch h;
        h.Primitive = TDrawPrimitive::dpPoints;
        h.OnTop = true;
        h.Size = size;
        h.Data.push_back({color, {0, 0, 1}, *v});
        bList.Batches.push_back(std::move(h));
      };
      constexpr float kHandleSize = 10;
      if (!aInfo.Picking) point(kHandleSize + 2, {1, 1, 1, 1});
      point(kHandleSize, PickableColor(aInfo, sv.Color(), static_cast<int>(k + 1)));
    }
}

std::string TGLFieldsZone::LabelText() const { return fZone != nullptr ? fZone->Comment : ""; }

TVector4f TGLFieldsZone::LabelColor() const {
  const bool mask = fZone != nullptr && fZone->IsMask;
  if (fSelected) return mask ? TVector4f{0.6f, 0, 0, 0} : TVector4f{0.5f, 0, 0, 0};
  return mask ? TVector4f{0.6f, 0, 0, 1} : TVector4f{0, 0, 0, 1};
}

int TGLFieldsZone::LabelFontSize() const { return fZone != nullptr && fZone->IsMask ? 12 : 16; }

bool TGLFieldsZone::LabelPosition(const TViewCamera& aCamera, float& bX, float& bY) const {
  // On false, bX and bY are left untouched.
  if (fZone == nullptr || fZone->Poly.empty()) return false;
  const TVector3f c = VerticesBarycenter(fZone->Poly);
  const TVector3f s = aCamera.WorldToScreen(c);
  bX = std::round(s.x);
  // Screen y is turned over to run from the top: in a view 600 high, 450 becomes 150.
  bY = std::round(aCamera.Height - s.y);
  return true;
}

TAABB TGLFieldsZone::AxisAlignedBoundingBoxAbsolute(bool /*aIncludeChildren*/, bool /*aUseBaryCenter*/) const {
  return ZoneBox();
}

TAABB TGLFieldsZone::ZoneBox() const { return fZone != nullptr ? VerticesAABB(fZone->Poly) : VerticesAABB({}); }

}  // namespace tarvik
