#pragma once
// PV modules placed and removed one by one on a polygonal field in the 3D view: the left button (clicked or held
// while moving) adds a module on a free place beside those already placed, the right button removes the module
// under the pointer; the last module of the field always stays.
#include <functional>
#include <vector>

#include "shading/tools/tool_input.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

class TShdPolyField;

class TGLPolyFieldModulesTool {
 public:
  TGLPolyFieldModulesTool(TShdPolyField* aField, const TViewCamera* aCamera);

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& /*aMouse*/, bool& /*bHandled*/, TToolFeedback& /*bFeedback*/) {}

  std::function<void()> OnModuleAdded, OnModuleDeleted;

  // The grid of the module places as the field's dialog sets it (bounds and steps in the plane of the field's
  // module layout, metres; each row shifted by the field's row offset), drawn light grey just under the modules
  // while shown, never in a pick pass.
  struct TGrid {
    bool Visible = false;
    double XMin = 0, XMax = 0, XStep = 0, YMin = 0, YMax = 0, YStep = 0;
  };
  TGrid Grid;
  void CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const;
  // A point of the layout's plane in the scene (the pointer's hit taken back).
  TVector3f LayoutToScene(TVector3f aLayout) const;

 private:
  TShdPolyField* fField;
  const TViewCamera* fCamera;
};

}  // namespace tarvik
