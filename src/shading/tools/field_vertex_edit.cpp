/*
 * Turns a dragged scene point into new values for the figures a field, an extruded polygon or a
 * ground is built from. The move functions check the vertex index and undo the object's placement
 * before they write the figure, then call ConstruitObjet3D followed by StructureChanged; the
 * ground leaves the whole change to its DragVertexTo. Vertex and outline indices count from 0
 * here, while P, InsertXY and DeleteP are given them plus one.
 */
#include "shading/tools/field_vertex_edit.h"

#include <cmath>

#include "shading/elementary/extruded_polygon.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_object.h"
#include "shading/tools/vertex_editing.h"

namespace tarvik {

namespace {

// A field's vertex frame point in the plane of its 2D figures: the tilt undone, then the half turn the fields are
// built with.
TVector3f FieldEditToFigure(const TShdObject& aField, TVector3f aLocal) {
  RotateVertexAroundX(aLocal, -aField.DInclin);
  // The order matters, as the two turns do not commute. Without tilt the half turn alone is left,
  // and (3, 1) becomes (-3, -1).
  RotateVertexAroundZ(aLocal, M_PI);
  return aLocal;
}

}  // namespace

std::vector<int> RectFieldHandleVertices(const TShdRectField& f) {
  const int n = f.NoRectEdited;
  // Rectangle 2 owns vertices 4 to 7, so its handles are 4 and 6 and eight vertices must exist.
  if (n < 1 || 4 * n > f.NVertices()) return {};
  return {4 * (n - 1), 4 * n - 2};
}

bool RectFieldMoveVertex(TShdRectField& f, int k, TVector3f aPoint) {
  const int n = f.NoRectEdited;
  const size_t r = static_cast<size_t>(n - 1);
  // With n = 0 the index r wraps to a huge number; the n < 1 test comes first, so no list is read
  // with it.
  if (n < 1 || r >= f.XOrig.size() || r >= f.YOrig.size() || r >= f.LongA.size() || r >= f.LargA.size()) return false;
  const TVector3f p = FieldEditToFigure(f, f.AbsoluteToLocal(aPoint));
  if (k == 4 * (n - 1)) {
    f.XOrig[r] = p.x;
    f.YOrig[r] = p.y;
  } else if (k == 4 * n - 2) {
    // Sizes run from the origin corner and are held to 0.1 at least: with XOrig 2, a pointer at
    // 1.5 gives 0.1 and not -0.5.
    f.LongA[r] = std::max(p.x - f.XOrig[r], 0.1);
    f.LargA[r] = std::max(p.y - f.YOrig[r], 0.1);
    // The counts are asked for once the new sizes are stored, and the field keeps at least one
    // module each way.
    if (f.IsDefByModules()) {
      f.NModInLength = static_cast<int16_t>(std::max(f.GetNModInLength(n, 0.03), 1));
      f.NModInHeight = static_cast<int16_t>(std::max(f.GetNModInHeight(n, 0.03), 1));
    }
  } else {
    return false;
  }
  f.ConstruitObjet3D();
  f.StructureChanged();
  return true;
}

bool PolyFieldMoveVertex(TShdPolyField& f, int k, TVector3f aPoint) {
  TPoint2D* pt = k >= 0 && k < f.Sommets2D.Count() ? f.Sommets2D.P(k + 1) : nullptr;
  if (pt == nullptr) return false;
  const TVector3f p = FieldEditToFigure(f, f.AbsoluteToLocal(aPoint));
  pt->X = p.x;
  pt->Y = p.y;
  f.ConstruitObjet3D();
  f.StructureChanged();
  return true;
}

bool ExtrudedPolyMoveVertex(TShdExtrudedPolygon& o, int k, TVector3f aPoint) {
  const int n = o.PolyPoints.Count();
  const TVector3f p = o.AbsoluteToLocal(aPoint);
  if (k >= 0 && k < n) {
    TPoint2D* pt = o.PolyPoints.P(k + 1);
    pt->X = p.x;
    pt->Y = p.y;
  } else if (k == n) {
    o.Height = p.z;
  } else {
    return false;
  }
  o.ConstruitObjet3D();
  o.StructureChanged();
  return true;
}

bool GroundMoveVertex(TShdGroundObject& g, int k, TVector3f aPoint) {
  const TVector3f p = g.AbsoluteToLocal(aPoint);
  return g.DragVertexTo(k, p.x, p.y);
}

int OutlineCount(const TShdObject& aObj) {
  if (const auto* f = dynamic_cast<const TShdPolyField*>(&aObj)) return f->Sommets2D.Count();
  if (const auto* e = dynamic_cast<const TShdExtrudedPolygon*>(&aObj)) return e->PolyPoints.Count();
  return -1;
}

int OutlineInsertPoint(TShdObject& aObj, int aPos, TVector3f aVertex) {
  TPoly2D* outline = nullptr;
  TVector3f p = aVertex;
  if (auto* f = dynamic_cast<TShdPolyField*>(&aObj)) {
    outline = &f->Sommets2D;
    p = FieldEditToFigure(*f, aVertex);
  } else if (auto* e = dynamic_cast<TShdExtrudedPolygon*>(&aObj)) {
    // The extruded polygon's outline is its vertex frame's own x and y.
    outline = &e->PolyPoints;
  }
  if (outline == nullptr || aPos < 0) return -1;
  // An outline of 4 points asked for position 9 appends at index 4; the clamped index is what the
  // caller gets back.
  const int pos = std::min(aPos, outline->Count());
  outline->InsertXY(pos + 1, p.x, p.y);
  aObj.ConstruitObjet3D();
  aObj.StructureChanged();
  return pos;
}

bool OutlineDeletePoint(TShdObject& aObj, int aIndex) {
  TPoly2D* outline = nullptr;
  if (auto* f = dynamic_cast<TShdPolyField*>(&aObj)) outline = &f->Sommets2D;
  if (auto* e = dynamic_cast<TShdExtrudedPolygon*>(&aObj)) outline = &e->PolyPoints;
  // A triangle is refused, as the deletion would leave two points.
  if (outline == nullptr || aIndex < 0 || aIndex >= outline->Count() || outline->Count() <= 3) return false;
  outline->DeleteP(aIndex + 1);
  aObj.ConstruitObjet3D();
  aObj.StructureChanged();
  return true;
}

TVector4f GroundHandleColor(const TShdObject& aGround, int aVertex) {
  const auto it = aGround.SelectedVertices.find(aVertex);
  const bool direct = it != aGround.SelectedVertices.end() && it->second == kToolDirectWeight;
  return direct ? TVector4f{1, 0, 0, 1} : TVector4f{0, 0, 1, 1};
}

}  // namespace tarvik
