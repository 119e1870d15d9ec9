#include "shading/tools/object_vertices_edit_tool.h"

#include <cmath>

#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_object.h"
#include "shading/objects/face.h"
#include "shading/tools/elem_obj_edit.h"
#include "shading/tools/field_vertex_edit.h"
#include "shading/tools/table_field_edit.h"
#include "util/core/texts.h"

namespace tarvik {

TGLObjectVerticesEditTool::TGLObjectVerticesEditTool(TShdObject* aObj, const TViewCamera* aCamera)
    : fObj(aObj), fCamera(aCamera) {}

void TGLObjectVerticesEditTool::AddHandle(int aVertex, TVector4f aColor) {
  if (aVertex < 0 || aVertex >= fObj->NVertices()) return;
  fHandles.push_back({aVertex, aColor, true, {}});
}

const TVertexHandle* TGLObjectVerticesEditTool::FindHandle(int aVertex) const {
  for (const TVertexHandle& h : fHandles)
    if (h.Vertex == aVertex) return &h;
  return nullptr;
}

TVector3f TGLObjectVerticesEditTool::HandlePoint(const TVertexHandle& aHandle) const {
  return fObj->LocalToAbsolute(fObj->Vertices()[static_cast<size_t>(aHandle.Vertex)]);
}

void TGLObjectVerticesEditTool::RefreshPositions() {
  for (TVertexHandle& h : fHandles)
    if (h.Vertex < fObj->NVertices()) h.Position = ToolScreenOf(*fCamera, HandlePoint(h));
}

int TGLObjectVerticesEditTool::HandleAt(int aX, int aY) const {
  for (size_t i = 0; i < fHandles.size(); ++i)
    if (fHandles[i].Visible && ToolHandleHit(fHandles[i].Position, 2 * PointSize, aX, aY)) return static_cast<int>(i);
  return -1;
}

void TGLObjectVerticesEditTool::OnMouseDown(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  if (fDragging) return;
  Update();
  RefreshPositions();
  bFeedback.Cursor = crToolDefault;
  bool changed = false;
  auto& sel = fObj->SelectedVertices;
  if (fAllowVertexSelection && (m.Shift & ssLeft) && (m.Shift & (ssShift | ssCtrl)) == 0) {
    sel.clear();
    changed = true;
  }
  const int h = HandleAt(m.X, m.Y);
  if (h >= 0) {
    const TVertexHandle& H = fHandles[static_cast<size_t>(h)];
    if (m.Shift & ssLeft) {
      if (!fAllowVertexSelection) {
        fDragging = true;
        fDraggedVertex = H.Vertex;
        bHandled = true;
        fDragDiffX = static_cast<int>(std::lround(m.X - H.Position.x));
        fDragDiffY = static_cast<int>(std::lround(m.Y - H.Position.y));
      } else {
        const bool ctrl = (m.Shift & ssCtrl) != 0;
        if (ctrl && sel.erase(H.Vertex) > 0) changed = true;
        if (!ctrl && sel.find(H.Vertex) == sel.end()) {
          sel[H.Vertex] = kToolDirectWeight;
          changed = true;
        }
      }
    } else if ((m.Shift & ssRight) && fAllowVertexDeletion && OnVertexDeleted) {
      OnVertexDeleted(H.Vertex);
      bHandled = true;
      Build();
      Update();
    }
  }
  if (!bHandled && (m.Shift & ssLeft) && fNewVertexPos >= 0) {
    const int pos = OutlineInsertPoint(*fObj, fNewVertexPos, fNewVertex);
    if (pos >= 0) {
      if (OnVertexAdded) OnVertexAdded(pos);
      Build();
      Update();
      fDragging = true;
      fDraggedVertex = pos < static_cast<int>(fHandles.size()) ? fHandles[static_cast<size_t>(pos)].Vertex : pos;
      // The pointer stands on the new vertex: it is dragged without offset.
      fDragDiffX = fDragDiffY = 0;
      bFeedback.Cursor = crToolMove;
      bHandled = true;
    }
    fNewVertexPos = -1;
    fNewVertex = {};
  }
  if (changed && OnSelectionChanged) OnSelectionChanged(*this);
}

void TGLObjectVerticesEditTool::OnMouseMove(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  fNewVertexPos = -1;
  fNewVertex = {};
  Update();
  RefreshPositions();
  if (fDragging) {
    if (fDraggedVertex >= 0 && fDraggedVertex < fObj->NVertices()) {
      // The vertex is moved before the row and the event, not after: the dialogs rebuild the view's nodes and
      // refresh their fields from the object within OnVertexMoving, which would otherwise show it one move behind,
      // and the row then tells where the vertex now stands, under the pointer.
      DragTo(fDraggedVertex, m.X - fDragDiffX, m.Y - fDragDiffY);
      bFeedback.ClearTooltip();
      bFeedback.AddRow("", ToolCoordRow(fObj->Vertices()[static_cast<size_t>(fDraggedVertex)], false));
      if (OnVertexMoving) OnVertexMoving(fDraggedVertex);
    }
    bFeedback.Cursor = crToolMove;
    bHandled = true;
    return;
  }
  auto* extruded = dynamic_cast<TShdExtrudedPolygon*>(fObj);
  if (!fAllowVertexSelection) {
    const int h = HandleAt(m.X, m.Y);
    if (h >= 0) {
      const int vertex = fHandles[static_cast<size_t>(h)].Vertex;
      bFeedback.Cursor = crToolMove;
      bHandled = true;
      bFeedback.ClearTooltip();
      if (extruded != nullptr && vertex >= extruded->PolyPoints.Count()) {
        bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipDefineHeight"));
      } else {
        const std::string n = " #" + std::to_string(vertex + 1);
        bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipMovePoint") + n);
        if (fAllowVertexDeletion && OnVertexDeleted)
          bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipDeletePoint") + n);
      }
    } else {
      bFeedback.Cursor = crToolDefault;
    }
  }
  if (bHandled || !fAllowVertexAddition || fHandles.size() < 2) return;
  int last = static_cast<int>(fHandles.size()) - 1;
  if (extruded != nullptr && !IsTopView(*fCamera)) --last;
  std::vector<TVector3f> screen, local;
  for (const TVertexHandle& h : fHandles) {
    screen.push_back(h.Position);
    local.push_back(fObj->Vertices()[static_cast<size_t>(h.Vertex)]);
  }
  const TToolEdgeInsertion ins = ToolFindEdgeInsertion(screen, local, last, m.X, m.Y);
  if (ins.Pos < 0) return;
  fNewVertex = ins.Vertex;
  fNewVertexPos = ins.Pos;
  bHandled = true;
  ToolOfferInsertion(bFeedback, fNewVertex);
}

void TGLObjectVerticesEditTool::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  for (const TVertexHandle& h : fHandles)
    if (h.Visible && h.Vertex < fObj->NVertices())
      bShapes.push_back(ToolHandleShape(ToolScreenOf(*fCamera, HandlePoint(h)), PointSize, h.Color));
  if (fNewVertexPos >= 0)
    bShapes.push_back(ToolHandleShape(ToolScreenOf(*fCamera, fObj->LocalToAbsolute(fNewVertex)), PointSize, {1, 0, 0, 1}));
}

void TGLObjectVerticesEditTool::OnMouseUp(const TToolMouse& /*aMouse*/, bool& bHandled, TToolFeedback& /*bFeedback*/) {
  if (!fDragging) return;
  fDragging = false;
  bHandled = true;
  fObj->StructureChanged();
  if (OnVertexMoved) OnVertexMoved(fDraggedVertex);
  Build();
}

void TGLObjectVerticesEditTool::RectangleSelect(const TToolRect& aRect, TShiftState aShift) {
  RefreshPositions();
  std::vector<TToolHandlePoint> pts;
  for (const TVertexHandle& h : fHandles) {
    // Whole pixels of the projection, rows counted from the top.
    const TVector3f s = fCamera->WorldToScreen(HandlePoint(h));
    pts.push_back({h.Vertex, std::round(s.x), std::round(fCamera->Height - s.y)});
  }
  if (ToolRectangleSelect(fObj->SelectedVertices, pts, aRect, aShift) && OnSelectionChanged) OnSelectionChanged(*this);
  Update();
}

void TGLObjectVerticesEditTool::LassoSelect(const std::vector<std::pair<double, double>>& aLasso, TShiftState aShift) {
  RefreshPositions();
  std::vector<TToolHandlePoint> pts;
  for (const TVertexHandle& h : fHandles) pts.push_back({h.Vertex, h.Position.x, h.Position.y});
  if (ToolLassoSelect(fObj->SelectedVertices, pts, aLasso, aShift) && OnSelectionChanged) OnSelectionChanged(*this);
  Update();
}

// ---- the kinds of objects ----

TGLElemObjEditTool::TGLElemObjEditTool(TShdElemObject* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  Build();
}

void TGLElemObjEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  for (const TElemObjHandle& h : ElemObjHandles(*static_cast<TShdElemObject*>(fObj), *fCamera)) AddHandle(h.Vertex);
}

void TGLElemObjEditTool::Update() {
  // The handles follow the view, and the kinds whose handle moves with their segment count.
  const std::vector<TElemObjHandle> want = ElemObjHandles(*static_cast<TShdElemObject*>(fObj), *fCamera);
  bool same = want.size() == fHandles.size();
  for (size_t i = 0; same && i < want.size(); ++i) same = want[i].Vertex == fHandles[i].Vertex;
  if (!same) Build();
  for (size_t i = 0; i < fHandles.size() && i < want.size(); ++i) fHandles[i].Visible = want[i].Visible;
}

void TGLElemObjEditTool::DragTo(int aVertex, int aX, int aY) {
  ElemObjDragTo(*static_cast<TShdElemObject*>(fObj), aVertex, *fCamera, aX, aY);
}

TGLTableFieldEditTool::TGLTableFieldEditTool(TShdTableField* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  Build();
}

void TGLTableFieldEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  AddHandle(TableFieldHandleVertex(*static_cast<TShdTableField*>(fObj)));
}

void TGLTableFieldEditTool::DragTo(int /*aVertex*/, int aX, int aY) {
  TableFieldDragTo(*static_cast<TShdTableField*>(fObj), *fCamera, aX, aY);
}

namespace {

// The pixel met with the plane of the object's first face, in the scene; in a side view the x of the first PV
// face's vertex 2 is kept. The plane passes through the face's own vertex, not the scene's origin: the same plane
// for a field whose frame stands at the origin, and for a field placed elsewhere or raised still its own face, where
// a plane through the origin would put the dragged point away from the pointer.
bool VerticesEditFaceHit(const TShdObject& aObj, const TViewCamera& aCamera, int aX, int aY, TVector3f& bHit) {
  if (aObj.NFaces() < 1) return false;
  const TFace& face = *aObj.Faces()[0];
  const TVertexArray pts = face.GetVerticesAbsolute();
  if (pts.empty() || !ToolPlaneHit(aCamera, aX, aY, pts[0], PolygonNormal(pts), bHit)) return false;
  if (IsSideView(aCamera))
    if (const PFace pv = aObj.FirstPVFace(); pv != nullptr && pv->NVertices() > 2) bHit.x = pv->GetVertexAbsolute(2).x;
  return true;
}

}  // namespace

TGLRectFieldEditTool::TGLRectFieldEditTool(TShdRectField* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  Build();
}

void TGLRectFieldEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  for (int v : RectFieldHandleVertices(*static_cast<TShdRectField*>(fObj))) AddHandle(v);
}

void TGLRectFieldEditTool::DragTo(int aVertex, int aX, int aY) {
  TVector3f hit{};
  if (VerticesEditFaceHit(*fObj, *fCamera, aX, aY, hit))
    RectFieldMoveVertex(*static_cast<TShdRectField*>(fObj), aVertex, hit);
}

TGLPolyFieldEditTool::TGLPolyFieldEditTool(TShdPolyField* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  fAllowVertexDeletion = fAllowVertexAddition = true;
  Build();
}

void TGLPolyFieldEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  const int n = static_cast<TShdPolyField*>(fObj)->Sommets2D.Count();
  for (int i = 0; i < n; ++i) AddHandle(i);
}

void TGLPolyFieldEditTool::DragTo(int aVertex, int aX, int aY) {
  TVector3f hit{};
  if (VerticesEditFaceHit(*fObj, *fCamera, aX, aY, hit))
    PolyFieldMoveVertex(*static_cast<TShdPolyField*>(fObj), aVertex, hit);
}

TGLExtrudedPolyEditTool::TGLExtrudedPolyEditTool(TShdExtrudedPolygon* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  fAllowVertexDeletion = fAllowVertexAddition = true;
  Build();
}

void TGLExtrudedPolyEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  const int n = static_cast<TShdExtrudedPolygon*>(fObj)->PolyPoints.Count();
  for (int i = 0; i <= n; ++i) AddHandle(i);
}

void TGLExtrudedPolyEditTool::DragTo(int aVertex, int aX, int aY) {
  auto& e = *static_cast<TShdExtrudedPolygon*>(fObj);
  const TVector3f v = e.LocalToAbsolute(e.Vertices()[static_cast<size_t>(aVertex)]);
  // A base point moves on the horizontal plane through itself rather than z = 0: the same plane for a polygon
  // standing on the ground, and one raised above it keeps its base under the pointer.
  TVector3f normal{0, 0, 1};
  if (aVertex == e.PolyPoints.Count()) {
    // The height on a vertical plane facing the camera.
    const TVector3f d = fCamera->Position - v;
    normal = {d.x, d.y, 0};
    if (VectorLength3f(normal) < 1e-9) return;
  }
  TVector3f hit{};
  if (ToolPlaneHit(*fCamera, aX, aY, v, normal, hit)) ExtrudedPolyMoveVertex(e, aVertex, hit);
}

TGLGroundVerticesEditTool::TGLGroundVerticesEditTool(TShdGroundObject* aObj, const TViewCamera* aCamera)
    : TGLObjectVerticesEditTool(aObj, aCamera) {
  fAllowVertexSelection = true;
  Build();
}

void TGLGroundVerticesEditTool::Build() {
  TGLObjectVerticesEditTool::Build();
  for (int i = 0; i < fObj->NVertices(); ++i) AddHandle(i, GroundHandleColor(*fObj, i));
}

void TGLGroundVerticesEditTool::Update() {
  if (static_cast<int>(fHandles.size()) != fObj->NVertices()) Build();
  // Chosen directly, a vertex's handle turns red; no longer chosen at all, blue; held with another (graded)
  // weight, it stays as it was.
  for (TVertexHandle& h : fHandles) {
    const auto it = fObj->SelectedVertices.find(h.Vertex);
    if (it == fObj->SelectedVertices.end() || it->second == kToolDirectWeight)
      h.Color = GroundHandleColor(*fObj, h.Vertex);
  }
}

void TGLGroundVerticesEditTool::DragTo(int aVertex, int aX, int aY) {
  const TVector3f v = fObj->LocalToAbsolute(fObj->Vertices()[static_cast<size_t>(aVertex)]);
  TVector3f hit{};
  if (ToolPlaneHit(*fCamera, aX, aY, v, {0, 0, 1}, hit))
    GroundMoveVertex(*static_cast<TShdGroundObject*>(fObj), aVertex, hit);
}

}  // namespace tarvik
