#pragma once
// The move gizmo of the 3D editor: three arrows along the scene axes and three squares of the coordinate planes on
// the selection (the selected objects, the zone of tables being edited, or the selected vertices of one object).
// Dragging an arrow moves along its axis, dragging a square within its plane; Shift snaps the moved reference point to 0.1 m, Ctrl to 0.01 m, both to 1 m.
// The arrow keys with Ctrl, Shift or both move by those steps (up and down along Z in a front or side view).
//
// The gizmo writes no history: it notifies OnMoveStart before a move and OnMoveEnd after it (one pair per drag, and
// one pair per run of a held arrow key however often the key repeats), and the editor records the step around
// them.
#include <memory>
#include <vector>

#include "geometry/points.h"
#include "shading/tools/scene_tool.h"
#include "util/core/listeners.h"

namespace tarvik {

class TGLFieldsZone;

class TShdObject;

// The share of a move a selected vertex takes by its weight: weight / 100, the vertices chosen directly (weights
// above 100) the whole move.
double VertexMoveShare(double aWeight);

// The gizmos' size: they keep about the same size on the screen whatever the zoom.
double GizmoScale(const TViewCamera& aCamera, TVector3f aPosition, bool aPerClientWidth);
// The position snapped by the modifier keys: Ctrl and Shift to whole metres, Shift to 0.1, Ctrl to 0.01 (to the
// nearest, halves to even).
TPoint3D SnapMovePosition(TPoint3D aP, TShiftState aShift);

class TGL3DMoveGizmo final : public TGLMouseKeyboardHandlingTool {
 public:
  enum TElement : int { geNone = 0, geXArrow = 1, geYArrow, geZArrow, geXYPlane, geXZPlane, geYZPlane };

  TGL3DMoveGizmo(TToolViewer* aViewer, TGLTooltip* aTooltip);
  ~TGL3DMoveGizmo() override;

  // Object mode: on the first of the nodes (the scene node's selection list, which must outlive the gizmo's use).
  void Update(const std::vector<TGLShdObject*>* aObjects);
  // Zone mode (only while the gizmo is visible): on the zone's first vertex, horizontal moves only.
  void Update(TGLFieldsZone* aZone);
  // Vertex mode: on the object's first vertex chosen directly; hidden when none of its vertices is selected. Null
  // does nothing.
  void Update(TShdObject* aObject);
  // Moves the selection so that the gizmo lands on aVertex (a zone keeps its height). No notification.
  void SetNewPosition(TVector3f aVertex);
  bool HasSelectedElement() const { return fSelected != geNone; }
  TElement SelectedElement() const { return fSelected; }
  void Cancel();

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnKeyDown(int& bKey, TShiftState aShift, bool& bHandled) override;
  void OnKeyUp(int& bKey, TShiftState aShift, bool& bHandled) override;
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;

  TVector3f Position() const { return fPosition; }
  double Scale() const { return fScale; }
  bool ZShown() const { return fZShown; }
  bool Dragging() const { return fDragging; }

  TListenerList OnMoveStart;
  TListenerList OnMoveEnd;

 private:
  void ResetAndScale();
  void HitTest(int aX, int aY);
  // The reference point of the selection: the first object's origin, or the zone's first vertex.
  bool Reference(TPoint3D& bRef) const;
  void PlaceOnSelection();
  void MoveSelection(const TPoint3D& aMove);

  TVector3f fPosition{};
  double fScale = 1.0;
  bool fZShown = true;
  bool fDragging = false;
  bool fKeyMoving = false;  // an arrow key moved the selection and has not been released yet
  TPoint3D fStartDragOrigin;
  TPoint3D fDraggingPoint;
  TPoint3D fLastMoveVect;
  TVector3f fDraggingPlaneNormal{};
  TVector3f fDraggingPlanePoint{};
  TElement fSelected = geNone;
  // The zone's node while it stands: the zones tool makes its nodes anew whenever it sets its zones up.
  TGLFieldsZone* Zone() const;
  TGLFieldsZone* fSelectedZone = nullptr;
  std::weak_ptr<TGLShdObject*> fZoneToken;
  const std::vector<TGLShdObject*>* fSelectedObjects = nullptr;
  TShdObject* fSelectedVerticesParent = nullptr;
};

}  // namespace tarvik
