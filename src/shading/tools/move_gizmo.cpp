/*
 * Draws a translation gizmo, finds which of its handles lies under the pointer and moves the
 * current selection with the mouse or the arrow keys. One of the three Update overloads chooses
 * what is moved, and Reference and MoveSelection then test the three kinds of selection in the
 * same order. A drag casts the pointer's ray onto a plane fixed at the press and turns the hit
 * into a total offset, of which MoveSelection receives just the part not yet applied. After a move
 * the position is read back from the selection, so the gizmo shows where the data really is. The
 * element numbers tie the registered pick ids, the drawn colours, the hit test and the captions
 * together and must stay in step.
 */
#include "shading/tools/move_gizmo.h"

#include <algorithm>
#include <cmath>

#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_object.h"
#include "shading/view/fields_zone_node.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr TVector4f kMoveGizmoYellow{1, 1, 0, 1};

// A tube from a to b whose radius runs from r0 to r1 (a cone for r1 = 0), as triangles of one colour.
void MoveGizmoTube(TDrawBatch& bBatch, TVector3f a, TVector3f b, float r0, float r1, TVector4f aColor) {
  // Without a length there is no direction to build the circle around, so nothing is added.
  const TVector3f axis = b - a;
  const double len = VectorLength3f(axis);
  if (len <= 0) return;
  const TVector3f d = axis * float(1.0 / len);
  // The reference must not be nearly parallel to the axis, or the cross product below shrinks
  // towards zero and its normalisation fails. An axis along Z therefore uses X instead.
  const TVector3f ref = std::fabs(d.z) < 0.9f ? TVector3f{0, 0, 1} : TVector3f{1, 0, 0};
  TVector3f u = CrossProduct3f(d, ref);
  u = u * float(1.0 / VectorLength3f(u));
  const TVector3f w = CrossProduct3f(d, u);
  constexpr int kSides = 12;
  for (int i = 0; i < kSides; ++i) {
    const double t0 = 2 * M_PI * i / kSides, t1 = 2 * M_PI * (i + 1) / kSides;
    const TVector3f e0 = u * float(std::cos(t0)) + w * float(std::sin(t0));
    const TVector3f e1 = u * float(std::cos(t1)) + w * float(std::sin(t1));
    const TVector3f p00 = a + e0 * r0, p01 = a + e1 * r0, p10 = b + e0 * r1, p11 = b + e1 * r1;
    // Each side is a quad cut into two triangles, with the radial directions as normals for round
    // shading. With r1 = 0 both points at b coincide, so the second triangle has no area and the
    // sides form a cone.
    for (TVector3f p : {p00, p01, p11, p00, p11, p10}) bBatch.Data.push_back({aColor, e0, p});
    // The disk that closes the wide end.
    for (TVector3f p : {a, p01, p00}) bBatch.Data.push_back({aColor, d * -1.0f, p});
  }
}

void MoveGizmoSquare(TDrawBatch& bBatch, TVector3f a, TVector3f b, TVector3f c, TVector3f d, TVector4f aColor) {
  for (TVector3f p : {a, b, c, a, c, d}) bBatch.Data.push_back({aColor, {0, 0, 1}, p});
}

// Blending is needed by the squares, which are drawn with an alpha of 0 or 0.75.
TDrawBatch MoveGizmoBatch() {
  TDrawBatch b;
  b.Primitive = TDrawPrimitive::dpTriangles;
  b.OnTop = true;
  b.Blend = true;
  return b;
}

}  // namespace

// A weight of 25 gives 0.25, a weight of 101 gives 1, and a negative weight gives 0.
double VertexMoveShare(double aWeight) { return std::clamp(aWeight, 0.0, 100.0) / 100.0; }

// An orthogonal view scales by the inverse of the scene scale, whose floor of 1e-9 prevents a
// division by zero; with aPerClientWidth a window 960 wide doubles the factor. A perspective view
// scales by the distance to the camera: at 300 the factor is 2, which makes an arrow of 10 units
// 20 long.
double GizmoScale(const TViewCamera& aCamera, TVector3f aPosition, bool aPerClientWidth) {
  if (aCamera.Orthogonal) {
    double s = 0.35 / std::max(1e-9, aCamera.SceneScale);
    if (aPerClientWidth) s *= 1920.0 / std::max(1, aCamera.Width);
    return s;
  }
  return VectorLength3f(aCamera.Position - aPosition) / 150.0;
}

TPoint3D SnapMovePosition(TPoint3D aP, TShiftState aShift) {
  const bool shift = (aShift & ssShift) != 0, ctrl = (aShift & ssCtrl) != 0;
  // The factor f is the number of steps per metre. With Shift it is 10, so 1.26 becomes 12.6,
  // rounds to 13 and gives 1.3. Both keys are tested first, since either single test would also
  // match them.
  double f = 0;
  if (shift && ctrl)
    f = 1;
  else if (shift)
    f = 10;
  else if (ctrl)
    f = 100;
  if (f == 0) return aP;
  return {std::nearbyint(aP.X * f) / f, std::nearbyint(aP.Y * f) / f, std::nearbyint(aP.Z * f) / f};
}

// Every element number is registered for picking, and the destructor must take back the same
// range, or the pick table would keep entries for a destroyed gizmo.
TGL3DMoveGizmo::TGL3DMoveGizmo(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip) {
  Visible = false;
  for (int k = geXArrow; k <= geYZPlane; ++k) RegisterPickObject(this, k);
}

TGL3DMoveGizmo::~TGL3DMoveGizmo() {
  for (int k = geXArrow; k <= geYZPlane; ++k) UnregisterPickObject(this, k);
}

// Clears all three kinds of selection, so that the calling Update can set its own and no earlier
// one takes precedence. An old fZoneToken has no effect, because Zone() then returns the null
// fSelectedZone.
void TGL3DMoveGizmo::ResetAndScale() {
  if (fViewer != nullptr) fScale = GizmoScale(fViewer->Camera(), fPosition, true);
  fSelectedZone = nullptr;
  fSelectedObjects = nullptr;
  fSelectedVerticesParent = nullptr;
  fZShown = true;
}

// Returns false and leaves bRef untouched when nothing is selected. The order of the tests matches
// MoveSelection, so the point reported belongs to the thing that moves.
bool TGL3DMoveGizmo::Reference(TPoint3D& bRef) const {
  if (fSelectedObjects != nullptr && !fSelectedObjects->empty()) {
    bRef = fSelectedObjects->front()->ParentObject()->DOrigine;
    return true;
  }
  if (Zone() != nullptr && Zone()->ParentZone() != nullptr && !Zone()->ParentZone()->Poly.empty()) {
    const TVector3f v = Zone()->ParentZone()->Poly.front();
    bRef = {v.x, v.y, v.z};
    return true;
  }
  if (fSelectedVerticesParent != nullptr && !fSelectedVerticesParent->SelectedVertices.empty()) {
    const TVector3f v = fSelectedVerticesParent->GetFirstSelectedVertex();
    bRef = {v.x, v.y, v.z};
    return true;
  }
  return false;
}

// With no reference point the gizmo stays where it was.
void TGL3DMoveGizmo::PlaceOnSelection() {
  TPoint3D r;
  if (Reference(r)) fPosition = r.AsVertex();
}

// The node may be destroyed while fSelectedZone still points to it. The pointer is handed out just
// when the token can be locked and its content is not null, so callers must go through here and
// test for null.
TGLFieldsZone* TGL3DMoveGizmo::Zone() const {
  const std::shared_ptr<TGLShdObject*> alive = fZoneToken.lock();
  return alive != nullptr && *alive != nullptr ? fSelectedZone : nullptr;
}

void TGL3DMoveGizmo::Update(const std::vector<TGLShdObject*>* aObjects) {
  ResetAndScale();
  fSelectedObjects = aObjects;
  PlaceOnSelection();
  // Scaled a second time because in a perspective view the size depends on the distance to
  // fPosition, which PlaceOnSelection has just changed.
  if (fViewer != nullptr) fScale = GizmoScale(fViewer->Camera(), fPosition, true);
}

void TGL3DMoveGizmo::Update(TGLFieldsZone* aZone) {
  if (!Visible) return;
  ResetAndScale();
  fSelectedZone = aZone;
  // A null zone also drops the token, which leaves the gizmo without a selection.
  fZoneToken = aZone != nullptr ? aZone->Token() : std::weak_ptr<TGLShdObject*>();
  fZShown = false;
  PlaceOnSelection();
  if (fViewer != nullptr) fScale = GizmoScale(fViewer->Camera(), fPosition, true);
}

void TGL3DMoveGizmo::Update(TShdObject* aObject) {
  if (aObject == nullptr) return;
  Visible = !aObject->SelectedVertices.empty();
  // The reset comes before the visibility test, so an object without selected vertices still ends
  // the previous mode.
  ResetAndScale();
  if (!Visible) return;
  fSelectedVerticesParent = aObject;
  PlaceOnSelection();
}

// Takes an increment, not a position: calling it twice moves the selection twice. For a vertex
// selection each vertex takes its share, so a move of 2 m shifts a vertex of weight 50 by 1 m.
void TGL3DMoveGizmo::MoveSelection(const TPoint3D& aMove) {
  if (fSelectedObjects != nullptr && !fSelectedObjects->empty()) {
    for (TGLShdObject* n : *fSelectedObjects) n->ParentObject()->Translate(aMove.X, aMove.Y, aMove.Z);
  } else if (Zone() != nullptr && Zone()->ParentZone() != nullptr) {
    TShdZone& z = *Zone()->ParentZone();
    // The polygon is changed in place, so the zone has to be told through StructureChanged
    // afterwards.
    TranslateVertices(z.Poly, aMove.AsVertex());
    z.StructureChanged();
  } else if (fSelectedVerticesParent != nullptr && !fSelectedVerticesParent->SelectedVertices.empty()) {
    // A vertex chosen directly (weight above 100) follows the whole move, so that the gizmo stays on it.
    for (const auto& [index, weight] : fSelectedVerticesParent->SelectedVertices)
      fSelectedVerticesParent->MoveVertex(index, aMove.AsVertex() * float(VertexMoveShare(weight)));
    fSelectedVerticesParent->StructureChanged();
  }
  PlaceOnSelection();
}

void TGL3DMoveGizmo::SetNewPosition(TVector3f aVertex) {
  // The target is turned into an increment from the present position: from (2, 3, 0) to (5, 3, 1)
  // gives (3, 0, 1), and (3, 0, 0) for a zone.
  TPoint3D v{double(aVertex.x) - fPosition.x, double(aVertex.y) - fPosition.y, double(aVertex.z) - fPosition.z};
  if (Zone() != nullptr) v.Z = 0;
  MoveSelection(v);
}

// Drops the drag and the highlighted handle without moving the selection back.
void TGL3DMoveGizmo::Cancel() {
  fDragging = false;
  fSelected = geNone;
}

// The selection is cleared first, so each early return means that no handle was hit. The test on
// the object and on the range is what makes the cast to TElement valid.
void TGL3DMoveGizmo::HitTest(int aX, int aY) {
  fSelected = geNone;
  if (fViewer == nullptr) return;
  PPickEntry e = fViewer->PickObjectAt(aX, aY, false);
  if (e == nullptr || e->Obj != this || e->SubIndex < geXArrow || e->SubIndex > geYZPlane) return;
  // Without its Z arrow the gizmo offers only the horizontal handles.
  if (!fZShown && (e->SubIndex == geZArrow || e->SubIndex == geXZPlane || e->SubIndex == geYZPlane)) return;
  fSelected = static_cast<TElement>(e->SubIndex);
}

void TGL3DMoveGizmo::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int aX, int aY, bool& bHandled) {
  // The handle is looked up again at the press, since the pointer may have got here without a move
  // event.
  HitTest(aX, aY);
  if (fSelected == geNone || fDragging || aButton != TMouseButton::mbLeft) return;
  bHandled = true;
  const TViewCamera& cam = fViewer->Camera();
  TVector4f rs, rv;
  ScreenPointToRay(cam, aX, aY, rs, rv);
  switch (fSelected) {
    case geXArrow:
    case geYArrow:
    case geZArrow: {
      // The plane holds the arrow's axis and faces the camera as well as it can.
      TVector3f n = cam.Direction();
      (fSelected == geXArrow ? n.x : fSelected == geYArrow ? n.y : n.z) = 0;
      // With the component along the arrow set to zero, the normal is perpendicular to the arrow.
      // For the X arrow and a camera direction of (0.6, 0, -0.8) it becomes (0, 0, -1). A camera
      // looking straight along the arrow leaves a zero vector, hence the fallback.
      const double l = VectorLength3f(n);
      fDraggingPlaneNormal = l > 0 ? n * float(1.0 / l) : TVector3f{0, 0, 1};
      break;
    }
    case geXYPlane:
      fDraggingPlaneNormal = {0, 0, 1};
      break;
    case geXZPlane:
      fDraggingPlaneNormal = {0, 1, 0};
      break;
    default:
      fDraggingPlaneNormal = {1, 0, 0};
  }
  // Through the gizmo, so that in a perspective view the selection stays under the pointer.
  fDraggingPlanePoint = fPosition;
  TVector3f hit;
  if (RayPlaneHit(rs, rv, fDraggingPlanePoint, fDraggingPlaneNormal, hit)) fDraggingPoint = {hit.x, hit.y, hit.z};
  // The origin stays fixed for the whole drag; later offsets are measured from it and not from the
  // previous event, so rounding does not add up.
  Reference(fStartDragOrigin);
  fDragging = true;
  fLastMoveVect = {};
  // Listeners hear of the move while the selection still has its old position.
  NotifyListeners(&OnMoveStart, this);
}

void TGL3DMoveGizmo::OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) {
  if (fViewer == nullptr) return;
  if (fDragging) {
    TVector4f rs, rv;
    ScreenPointToRay(fViewer->Camera(), aX, aY, rs, rv);
    TVector3f h;
    if (RayPlaneHit(rs, rv, fDraggingPlanePoint, fDraggingPlaneNormal, h)) {
      // Where the reference point would land. If it started at X = 10 and was grabbed at 12, a
      // pointer at 15.26 puts it at 13.26.
      TPoint3D p{h.x - (fDraggingPoint.X - fStartDragOrigin.X), h.y - (fDraggingPoint.Y - fStartDragOrigin.Y),
                 h.z - (fDraggingPoint.Z - fStartDragOrigin.Z)};
      // The position is snapped, not the offset, so the result falls on the grid even from an
      // uneven start: 13.26 with Shift gives 13.3.
      p = SnapMovePosition(p, aShift);
      TPoint3D d{p.X - fStartDragOrigin.X, p.Y - fStartDragOrigin.Y, p.Z - fStartDragOrigin.Z};
      // The other axes are cleared after the snapping, which would otherwise shift them onto the
      // grid as well.
      if (fSelected == geXArrow) d.Y = d.Z = 0;
      if (fSelected == geYArrow) d.X = d.Z = 0;
      if (fSelected == geZArrow) d.X = d.Y = 0;
      // Just the difference from the last event is applied. With a total of 3.3 now and 3.0
      // before, the selection moves by 0.3.
      MoveSelection({d.X - fLastMoveVect.X, d.Y - fLastMoveVect.Y, d.Z - fLastMoveVect.Z});
      fLastMoveVect = d;
      if (fTooltip != nullptr) {
        fTooltip->Clear();
        fTooltip->AddRow("", T("XCoord") + ": " + ReStr(fPosition.x, 0, 3) + ", " + T("YCoord") + ": " +
                                 ReStr(fPosition.y, 0, 3) + ", " + T("ZCoord") + ": " + ReStr(fPosition.z, 0, 3));
      }
    }
  } else {
    HitTest(aX, aY);
    if (fSelected != geNone) {
      fViewer->SetCursor(kMoveCursor);
      // Indexed by TElement, so the order must follow the enum; the empty first entry stands for
      // geNone.
      static constexpr const char* kCaptions[] = {"", "MoveObjOnXAxis", "MoveObjOnYAxis", "MoveObjOnZAxis",
                                                  "MoveObjOnXOYPlane", "MoveObjOnXOZPlane", "MoveObjOnYOZPlane"};
      if (fTooltip != nullptr) {
        fTooltip->Clear();
        fTooltip->AddRow(T("TooltipLeftClick", toCapital), T(kCaptions[fSelected]));
      }
    }
  }
  bHandled = HasSelectedElement();
  if (bHandled) PlaceOnSelection();
}

void TGL3DMoveGizmo::OnMouseUp(TMouseButton /*aButton*/, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                               bool& bHandled) {
  if (!fDragging || fSelected == geNone) return;
  bHandled = true;
  // The flag is cleared before the notification, so a listener asking Dragging() already gets
  // false.
  fDragging = false;
  NotifyListeners(&OnMoveEnd, this);
  fLastMoveVect = {};
}

void TGL3DMoveGizmo::OnKeyDown(int& bKey, TShiftState aShift, bool& bHandled) {
  // The modifiers must match exactly: adding Alt to Ctrl gives no step, and the key is left
  // unhandled.
  const TShiftState mods = aShift & (ssShift | ssCtrl | ssAlt);
  double s = 0;
  if (mods == ssCtrl)
    s = 0.01;
  else if (mods == ssShift)
    s = 0.1;
  else if (mods == (ssCtrl | ssShift))
    s = 1;
  if (s == 0 || fViewer == nullptr) return;
  const TViewCamera& cam = fViewer->Camera();
  const bool front = IsFrontView(cam), side = IsSideView(cam);
  TPoint3D v;
  if (IsTopView(cam)) {
    // Seen from above the keys follow the screen, whichever way the plan is turned on it (the north is up for a
    // northern site, down for a southern one): each moves along the scene axis nearest its screen direction. The
    // screen's right and up in the scene are the first two rows of the view matrix.
    const TMatrix4d m = cam.ViewMatrix();
    // Picks the axis with the larger part and keeps its sign; a tie goes to X. A screen right of
    // (0.8, -0.6) gives a step along positive X, and (0.1, -0.9) one along negative Y.
    const auto along = [s](double aX, double aY) {
      return std::fabs(aX) >= std::fabs(aY) ? TPoint3D{aX > 0 ? s : -s, 0, 0} : TPoint3D{0, aY > 0 ? s : -s, 0};
    };
    const TPoint3D right = along(m[0], m[4]), up = along(m[1], m[5]);
    switch (bKey) {
      case kVKUp: v = up; break;
      case kVKDown: v = {-up.X, -up.Y, 0}; break;
      case kVKRight: v = right; break;
      case kVKLeft: v = {-right.X, -right.Y, 0}; break;
      default: return;
    }
  } else {
    // Outside the top view the signs suit a viewer looking towards negative Y, whose right hand is
    // negative X. In a side view left and right run along Y instead. Other keys return before any
    // notification.
    switch (bKey) {
      case kVKUp:
        v = (front || side) ? TPoint3D{0, 0, s} : TPoint3D{0, -s, 0};
        break;
      case kVKDown:
        v = (front || side) ? TPoint3D{0, 0, -s} : TPoint3D{0, s, 0};
        break;
      case kVKLeft:
        v = side ? TPoint3D{0, -s, 0} : TPoint3D{s, 0, 0};
        break;
      case kVKRight:
        v = side ? TPoint3D{0, s, 0} : TPoint3D{-s, 0, 0};
        break;
      default:
        return;
    }
  }
  bHandled = true;
  // A held key repeats: one start for the whole run, so that the editor records one step whose end comes at the
  // release.
  if (!fKeyMoving) NotifyListeners(&OnMoveStart, this);
  fKeyMoving = true;
  MoveSelection(v);
}

void TGL3DMoveGizmo::OnKeyUp(int& bKey, TShiftState /*aShift*/, bool& bHandled) {
  // The range test relies on the four arrow codes being consecutive, with left the lowest and down
  // the highest. The modifiers are not looked at, so letting go of Ctrl before the arrow still
  // closes the run.
  if (bKey < kVKLeft || bKey > kVKDown || !fKeyMoving) return;
  bHandled = true;
  fKeyMoving = false;
  NotifyListeners(&OnMoveEnd, this);
}

// The geometry is written in units of its own, with arrows 10 long, and the matrix scales and
// places it. Nothing here needs recomputing when the gizmo moves or the zoom changes.
void TGL3DMoveGizmo::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  TMatrix4d m = IdentityMatrix4d();
  m[0] = m[5] = m[10] = fScale;
  m[12] = fPosition.x;
  m[13] = fPosition.y;
  m[14] = fPosition.z;
  bList.Model = m;
  // The element number passed on here is the pick id that HitTest reads back as SubIndex.
  const auto colour = [&](TElement e, TVector4f c, TVector4f sel) {
    return PickableColor(aInfo, fSelected == e ? sel : c, e);
  };
  // A square that is not selected has an alpha of 0 but is still added to the batch, so that the
  // pick pass can find it under the pointer.
  const TVector4f hidden{1, 1, 0, 0}, shown{1, 1, 0, 0.75f};
  TDrawBatch b = MoveGizmoBatch();
  MoveGizmoSquare(b, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, colour(geXYPlane, hidden, shown));
  if (fZShown) {
    MoveGizmoSquare(b, {0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}, colour(geXZPlane, hidden, shown));
    MoveGizmoSquare(b, {0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {0, 0, 5}, colour(geYZPlane, hidden, shown));
  }
  // The squares' outer edges have no pick id: a pick pass leaves them out rather than draw a colour that would
  // name another element.
  const bool bars = !aInfo.Picking;
  const TVector4f red{0.8f, 0, 0, 1}, green{0.5f, 1, 0, 1}, blue{0, 0, 1, 1};
  if (bars) {
    MoveGizmoTube(b, {5, 0, 0}, {5, 5, 0}, 0.15f, 0.15f, red);
    if (fZShown) MoveGizmoTube(b, {5, 0, 0}, {5, 0, 5}, 0.15f, 0.15f, red);
  }
  // An arrow is a thin shaft from 0 to 5 and a cone from 5 to 10. Both use the same colour and
  // pick id, so either part grabs the axis.
  const TVector4f xc = colour(geXArrow, red, kMoveGizmoYellow);
  MoveGizmoTube(b, {0, 0, 0}, {5, 0, 0}, 0.25f, 0.25f, xc);
  MoveGizmoTube(b, {5, 0, 0}, {10, 0, 0}, 1.5f, 0.0f, xc);
  if (bars) {
    MoveGizmoTube(b, {0, 5, 0}, {5, 5, 0}, 0.15f, 0.15f, green);
    if (fZShown) MoveGizmoTube(b, {0, 5, 0}, {0, 5, 5}, 0.15f, 0.15f, green);
  }
  const TVector4f yc = colour(geYArrow, green, kMoveGizmoYellow);
  MoveGizmoTube(b, {0, 0, 0}, {0, 5, 0}, 0.25f, 0.25f, yc);
  MoveGizmoTube(b, {0, 5, 0}, {0, 10, 0}, 1.5f, 0.0f, yc);
  if (fZShown) {
    if (bars) {
      MoveGizmoTube(b, {0, 0, 5}, {5, 0, 5}, 0.15f, 0.15f, blue);
      MoveGizmoTube(b, {0, 0, 5}, {0, 5, 5}, 0.15f, 0.15f, blue);
    }
    const TVector4f zc = colour(geZArrow, blue, kMoveGizmoYellow);
    MoveGizmoTube(b, {0, 0, 0}, {0, 0, 5}, 0.25f, 0.25f, zc);
    MoveGizmoTube(b, {0, 0, 5}, {0, 0, 10}, 1.5f, 0.0f, zc);
  }
  bList.Batches.push_back(std::move(b));
}

}  // namespace tarvik
