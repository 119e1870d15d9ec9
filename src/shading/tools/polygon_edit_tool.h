#pragma once
// The editor of one horizontal polygon of the 3D view: selected by a click inside it, its points dragged within
// their horizontal plane, inserted on an edge near the pointer, deleted down to three, or drawn point by point.
//
// The polygon is element Index of a list its owner holds; the editor looks it up at every use and keeps no address
// into the list, so that the list may grow or lose elements (the owner then gives every editor its new index).
#include <functional>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/tools/tool_input.h"
#include "shading/view/pick_registry.h"

namespace tarvik {

// After each Build the view's pick registry holds (editor, i) for every handle i and nothing else of the editor.
// The handles themselves are drawn over the view in window pixels (BuildOverlay) and hit-tested there, not drawn
// in their pick colour in a pick pass: the overlay is painted in 2D over the GL scene, which a pick pass does not
// see.
class TGLPolygonEditTool : public TPickOwner {
 public:
  TGLPolygonEditTool(std::vector<TVertexArray>* aList, int aIndex, const TViewCamera* aCamera);
  ~TGLPolygonEditTool() override;
  TGLPolygonEditTool(const TGLPolygonEditTool&) = delete;
  TGLPolygonEditTool& operator=(const TGLPolygonEditTool&) = delete;

  TVertexArray& Poly() const;
  int Index() const { return fIndex; }
  void SetIndex(int aIndex) { fIndex = aIndex; }
  // The handles and the fill from the polygon.
  void Build();
  // The polygon becomes one point (the origin) that follows the pointer; the editor is selected and drawing.
  void StartDraw();

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);

  // The outline (red when selected, else black) and, when selected, the points and the insertion handle.
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const;

  bool Drawing() const { return fDrawing; }
  bool Dragging() const { return fDragging; }
  int DraggedIndex() const { return fDraggedIndex; }
  int NewVertexPos() const { return fNewVertexPos; }
  TVector3f NewVertex() const { return fNewVertex; }
  // The handles' window pixels (y from the top), refreshed at every event.
  const std::vector<TVector3f>& HandlePositions() const { return fScreen; }
  // The translucent fill, as it was at the last Build (a dragged point moves it only on release).
  const TVertexArray& Fill() const { return fFill; }

  bool Selected = false;
  bool AllowVertexDeletion = true;
  bool AllowVertexAddition = true;
  int PointSize = 10;
  static constexpr int kHandleSize = 12;
  std::function<void(int)> OnVertexMoving, OnVertexMoved, OnVertexDeleted, OnVertexAdded;
  std::function<void(TGLPolygonEditTool&)> OnEndDraw;

 private:
  void RefreshPositions();
  int HandleAt(int aX, int aY) const;
  void ClearCandidate();

  std::vector<TVertexArray>* fList;
  int fIndex;
  const TViewCamera* fCamera;
  std::vector<TVector3f> fScreen;
  TVertexArray fFill;
  bool fDrawing = false;
  bool fDragging = false;
  int fDraggedIndex = -1;
  int fDragDiffX = 0, fDragDiffY = 0;
  TVector3f fNewVertex{};
  int fNewVertexPos = -1;
  int fPickedHandles = 0;  // the handles registered for picking
};

}  // namespace tarvik
