/*
 * Turns mouse events into edits of one polygon, which is looked up in the owner's list each time
 * it is needed. A selected editor is either drawing, dragging a point or idle, and the press, move
 * and release handlers branch on those flags. Each move recomputes the insertion candidate, and
 * the next press may turn it into a real point that is then dragged. Build must follow a change in
 * the number of points, because the fill, the window positions and the pick registrations are all
 * derived from the polygon.
 */
#include "shading/tools/polygon_edit_tool.h"

#include <cmath>

#include "geometry/clipping.h"
#include "shading/tools/vertex_editing.h"
#include "util/core/texts.h"

namespace tarvik {

TGLPolygonEditTool::TGLPolygonEditTool(std::vector<TVertexArray>* aList, int aIndex, const TViewCamera* aCamera)
    : fList(aList), fIndex(aIndex), fCamera(aCamera) {
  // Build reads the polygon at once, so the list must already hold element aIndex here.
  Build();
}

// The index is not checked, and the reference lasts only until the list reallocates, so callers
// fetch it anew for each event.
TVertexArray& TGLPolygonEditTool::Poly() const { return (*fList)[static_cast<size_t>(fIndex)]; }

TGLPolygonEditTool::~TGLPolygonEditTool() {
  // Counts by fPickedHandles and not by the polygon, whose element may already have left the list.
  for (int i = 0; i < fPickedHandles; ++i) UnregisterPickObject(this, i);
}

void TGLPolygonEditTool::Build() {
  fFill = Poly();
  RefreshPositions();
  // The old count has to be used up before it is overwritten: going from 5 points to 4, handles 0
  // to 4 are unregistered, then 0 to 3 registered.
  for (int i = 0; i < fPickedHandles; ++i) UnregisterPickObject(this, i);
  fPickedHandles = static_cast<int>(Poly().size());
  for (int i = 0; i < fPickedHandles; ++i) RegisterPickObject(this, i);
}

void TGLPolygonEditTool::RefreshPositions() {
  const TVertexArray& p = Poly();
  fScreen.resize(p.size());
  for (size_t i = 0; i < p.size(); ++i) fScreen[i] = ToolScreenOf(*fCamera, p[i]);
}

// Tests the pixels of the last RefreshPositions, so that must run first. Where handles overlap the
// lowest index wins; -1 means none is hit.
int TGLPolygonEditTool::HandleAt(int aX, int aY) const {
  for (size_t i = 0; i < fScreen.size(); ++i)
    if (ToolHandleHit(fScreen[i], kHandleSize, aX, aY)) return static_cast<int>(i);
  return -1;
}

void TGLPolygonEditTool::ClearCandidate() {
  fNewVertex = {};
  fNewVertexPos = -1;
}

void TGLPolygonEditTool::StartDraw() {
  Poly().assign(1, TVector3f{});
  fDrawing = true;
  Selected = true;
  Build();
}

void TGLPolygonEditTool::OnMouseDown(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  RefreshPositions();
  TVertexArray& poly = Poly();
  if (Selected && fDrawing) {
    if (m.Button == TToolMouseButton::mbLeft) {
      // The point that followed the pointer stays where the last move put it, and the new one
      // becomes the follower.
      poly.push_back(TVector3f{});
      Build();
      bHandled = true;
    } else if (m.Button == TToolMouseButton::mbRight) {
      fDrawing = false;
      // The last point only followed the pointer and was never placed: three left clicks make four
      // points, and the right click leaves three. After fewer clicks OnEndDraw still runs, with a
      // polygon of under three points.
      if (!poly.empty()) poly.pop_back();
      Build();
      bHandled = true;
      if (OnEndDraw) OnEndDraw(*this);
    }
    return;
  }
  // A further press during a drag changes nothing, so fDraggedIndex keeps naming the same point
  // until the release.
  if (Selected && fDragging) return;
  if (Selected) {
    bFeedback.Cursor = crToolDefault;
    const int h = HandleAt(m.X, m.Y);
    if (h >= 0) {
      if (m.Shift & ssLeft) {
        fDragging = true;
        fDraggedIndex = h;
        bHandled = true;
        // Keeps the grab offset so the point does not jump to the pointer: grabbed at 103 with the
        // handle at 100, the offset is 3, and a move to 110 puts the point under pixel 107.
        fDragDiffX = static_cast<int>(std::lround(m.X - fScreen[h].x));
        fDragDiffY = static_cast<int>(std::lround(m.Y - fScreen[h].y));
      } else if ((m.Shift & ssRight) && AllowVertexDeletion && poly.size() >= 4) {
        // Called before the erase, while index h still names the doomed point; OnVertexAdded, by
        // contrast, comes after its insert.
        if (OnVertexDeleted) OnVertexDeleted(h);
        poly.erase(poly.begin() + h);
        Build();
      }
    }
    if (!bHandled && (m.Shift & ssLeft) && fNewVertexPos >= 0 &&
        fNewVertexPos <= static_cast<int>(poly.size())) {
      const int pos = fNewVertexPos;
      poly.insert(poly.begin() + pos, fNewVertex);
      if (OnVertexAdded) OnVertexAdded(pos);
      Build();
      // The press that inserts also starts a drag, so its release reports OnVertexMoved for the
      // new point too.
      fDragging = true;
      fDraggedIndex = pos;
      // The pointer stands on the new point: it is dragged without offset.
      fDragDiffX = fDragDiffY = 0;
      ClearCandidate();
      bFeedback.Cursor = crToolMove;
      bHandled = true;
    }
    return;
  }
  if (m.Button != TToolMouseButton::mbLeft) return;
  TVector3f hit{};
  if (!ToolGroundHit(*fCamera, m.X, m.Y, 0, hit)) return;
  // Whole metres, halfway to even, as the selection has always been judged.
  TIntPath path;
  for (const TVector3f& v : poly)
    path.push_back({static_cast<ClipperLib::cInt>(std::nearbyint(v.x)), static_cast<ClipperLib::cInt>(std::nearbyint(v.y))});
  const ClipperLib::IntPoint p{static_cast<ClipperLib::cInt>(std::nearbyint(hit.x)),
                               static_cast<ClipperLib::cInt>(std::nearbyint(hit.y))};
  // Any nonzero result counts as a hit, and this press only selects: editing starts with the next
  // one.
  if (PointInPath(p, path) != 0) {
    Selected = true;
    bHandled = true;
  }
}

void TGLPolygonEditTool::OnMouseMove(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  // The candidate goes with its handle, not only hidden: kept, a later click away from every edge would insert
  // a point at the spot the pointer left.
  ClearCandidate();
  if (!Selected) return;
  RefreshPositions();
  TVertexArray& poly = Poly();
  if (fDrawing) {
    bFeedback.Cursor = crToolInsertPoint;
    TVector3f hit{};
    if (ToolGroundHit(*fCamera, m.X, m.Y, 0, hit) && !poly.empty()) {
      poly.back() = hit;
      bFeedback.ClearTooltip();
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipAddPoint"));
      // How a drawing ends is told from its first point: before its third a right click gives it up.
      bFeedback.AddRow(ToolCapText("TooltipRightClick"),
                       poly.size() < 4 ? T("TooltipCancelDrawing") : T("TooltipFinishDrawing"));
      bFeedback.AddEmptyRow();
      bFeedback.AddRow("", ToolCoordRow(hit, true));
    }
    bHandled = true;
    return;
  }
  if (fDragging) {
    // The owner's list can change between events, so the index is checked again before use.
    if (fDraggedIndex >= 0 && fDraggedIndex < static_cast<int>(poly.size())) {
      TVector3f& v = poly[static_cast<size_t>(fDraggedIndex)];
      TVector3f hit{};
      // The ray is cut at the point's own height and only x and y are taken over, which keeps the
      // point in its plane. Without a hit it stays put, yet OnVertexMoving is still called.
      if (ToolGroundHit(*fCamera, m.X - fDragDiffX, m.Y - fDragDiffY, v.z, hit)) {
        v.x = hit.x;
        v.y = hit.y;
      }
      bHandled = true;
      bFeedback.ClearTooltip();
      bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipMovePoint"));
      bFeedback.AddRow("", ToolCoordRow(v, false));
      bFeedback.Cursor = crToolMove;
      if (OnVertexMoving) OnVertexMoving(fDraggedIndex);
    }
    return;
  }
  bFeedback.Cursor = crToolDefault;
  const int h = HandleAt(m.X, m.Y);
  if (h >= 0) {
    bFeedback.Cursor = crToolMove;
    bHandled = true;
    bFeedback.ClearTooltip();
    bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipMovePoint") + " #" + std::to_string(h + 1));
    if (AllowVertexDeletion && poly.size() >= 4)
      bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipDeletePoint") + " #" + std::to_string(h + 1));
  }
  // A handle under the pointer has already set bHandled, so moving a point takes precedence over
  // inserting one beside it.
  if (bHandled || !AllowVertexAddition || poly.empty()) return;
  const TToolEdgeInsertion ins =
      ToolFindEdgeInsertion(fScreen, poly, static_cast<int>(poly.size()) - 1, m.X, m.Y);
  if (ins.Pos < 0) return;
  fNewVertex = ins.Vertex;
  fNewVertexPos = ins.Pos;
  bHandled = true;
  ToolOfferInsertion(bFeedback, fNewVertex);
}

void TGLPolygonEditTool::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  const TVertexArray& poly = Poly();
  std::vector<TVector3f> px;
  // Projected afresh instead of read from fScreen, which is only as recent as the last mouse event
  // or Build, while the camera may have moved since.
  for (const TVector3f& v : poly) px.push_back(ToolScreenOf(*fCamera, v));
  const TVector4f red{1, 0, 0, 1}, black{0, 0, 0, 1};
  // The translucent fill, from the points as they were when the drag began (it follows at the release).
  if (!fDrawing && fFill.size() > 2) {
    TToolOverlayShape fill;
    for (const TVector3f& v : fFill) fill.Points.push_back(ToolScreenOf(*fCamera, v));
    fill.Fill = Selected ? TVector4f{1, 0, 0, 0.05f} : TVector4f{0, 0, 0, 0.05f};
    fill.Outline = {0, 0, 0, 0};
    bShapes.push_back(std::move(fill));
  }
  if (!px.empty()) bShapes.push_back(ToolLineShape(px, Selected ? red : black, px.size() > 2));
  if (!Selected) return;
  // PointSize affects only the drawing; clicks are tested against kHandleSize, so changing one
  // leaves the other as it is.
  for (const TVector3f& p : px) bShapes.push_back(ToolHandleShape(p, PointSize, red));
  if (fNewVertexPos >= 0) bShapes.push_back(ToolHandleShape(ToolScreenOf(*fCamera, fNewVertex), PointSize, red));
}

void TGLPolygonEditTool::OnMouseUp(const TToolMouse& /*aMouse*/, bool& bHandled, TToolFeedback& /*bFeedback*/) {
  if (!Selected || !fDragging) return;
  fDragging = false;
  bHandled = true;
  // Runs before Build, so during the callback Fill() still gives the outline from before the drag
  // while Poly() has the new one.
  if (OnVertexMoved) OnVertexMoved(fDraggedIndex);
  Build();
}

}  // namespace tarvik
