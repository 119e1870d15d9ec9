#pragma once
// The vertex handles of one shading object in the 3D view, and the mouse protocol the object editors share: a
// handle is dragged (left button) or, in selection mode, chosen (Shift adds, Ctrl removes, a plain click on
// nothing empties the choice); a right click asks the owner to delete it; near an edge of the outline a new vertex
// is offered and inserted by a click, then dragged at once. Each kind of object decides its handles and what a
// drag does; the selection itself lives in the object (weight 101 for a vertex chosen directly).
#include <functional>
#include <vector>

#include "shading/tools/tool_input.h"
#include "shading/tools/vertex_editing.h"

namespace tarvik {

class TShdObject;
class TShdElemObject;
class TShdTableField;
class TShdRectField;
class TShdPolyField;
class TShdExtrudedPolygon;
class TShdGroundObject;

struct TVertexHandle {
  int Vertex = 0;  // the object's vertex it follows
  TVector4f Color{1, 0, 0, 1};
  bool Visible = true;
  TVector3f Position{};  // window pixel, y from the top, as last refreshed
};

class TGLObjectVerticesEditTool {
 public:
  TGLObjectVerticesEditTool(TShdObject* aObj, const TViewCamera* aCamera);
  virtual ~TGLObjectVerticesEditTool() = default;
  TGLObjectVerticesEditTool(const TGLObjectVerticesEditTool&) = delete;
  TGLObjectVerticesEditTool& operator=(const TGLObjectVerticesEditTool&) = delete;

  // The handles made again from the object.
  virtual void Build() { fHandles.clear(); }
  // Colours and visibility for the view, before each drawing.
  virtual void Update() {}

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  // From the view's rubber band (normalised) and lasso (window pixels).
  void RectangleSelect(const TToolRect& aRect, TShiftState aShift);
  void LassoSelect(const std::vector<std::pair<double, double>>& aLasso, TShiftState aShift);

  // The visible handles in their colours and the insertion handle, over the view.
  void BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const;
  // Each drawing: the handles brought to the view and the selection as they are now (Update), then drawn. A view
  // turned by a button or the wheel, or a choice made in a list, moves no mouse over the tool.
  void DoRender(std::vector<TToolOverlayShape>& bShapes) {
    Update();
    BuildOverlay(bShapes);
  }

  const std::vector<TVertexHandle>& Handles() const { return fHandles; }
  // The handle following aVertex, or null.
  const TVertexHandle* FindHandle(int aVertex) const;
  // A handle's vertex in the scene.
  TVector3f HandlePoint(const TVertexHandle& aHandle) const;
  bool Dragging() const { return fDragging; }
  int NewVertexPos() const { return fNewVertexPos; }
  TVector3f NewVertex() const { return fNewVertex; }

  int PointSize = 10;
  std::function<void(TGLObjectVerticesEditTool&)> OnSelectionChanged;
  std::function<void(int)> OnVertexMoving, OnVertexMoved, OnVertexDeleted, OnVertexAdded;

 protected:
  // The dragged vertex taken to the pixel (already less the drag's offset).
  virtual void DragTo(int aVertex, int aX, int aY) = 0;
  void AddHandle(int aVertex, TVector4f aColor = {1, 0, 0, 1});
  void RefreshPositions();
  // The handle under window pixel (x, y). Handles are drawn over the view as squares of window pixels, never in
  // the scene's pick pass, so they are found by their square (twice the point size, the tolerance of a pick) and
  // carry no pick entry; nor is there a pick colour to give up for very many handles (all are drawn one way).
  int HandleAt(int aX, int aY) const;

  TShdObject* fObj;
  const TViewCamera* fCamera;
  std::vector<TVertexHandle> fHandles;
  bool fAllowVertexSelection = false;
  bool fAllowVertexDeletion = false;
  bool fAllowVertexAddition = false;

 private:
  bool fDragging = false;
  int fDraggedVertex = -1;
  int fDragDiffX = 0, fDragDiffY = 0;
  TVector3f fNewVertex{};  // in the object's vertex frame
  int fNewVertexPos = -1;
};

class TGLElemObjEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLElemObjEditTool(TShdElemObject* aObj, const TViewCamera* aCamera);
  void Build() override;
  void Update() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

class TGLTableFieldEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLTableFieldEditTool(TShdTableField* aObj, const TViewCamera* aCamera);
  void Build() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

class TGLRectFieldEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLRectFieldEditTool(TShdRectField* aObj, const TViewCamera* aCamera);
  void Build() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

class TGLPolyFieldEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLPolyFieldEditTool(TShdPolyField* aObj, const TViewCamera* aCamera);
  void Build() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

class TGLExtrudedPolyEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLExtrudedPolyEditTool(TShdExtrudedPolygon* aObj, const TViewCamera* aCamera);
  void Build() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

class TGLGroundVerticesEditTool final : public TGLObjectVerticesEditTool {
 public:
  TGLGroundVerticesEditTool(TShdGroundObject* aObj, const TViewCamera* aCamera);
  void Build() override;
  void Update() override;

 protected:
  void DragTo(int aVertex, int aX, int aY) override;
};

}  // namespace tarvik
