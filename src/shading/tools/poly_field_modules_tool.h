#pragma once
// PV modules placed and removed one by one on a polygonal field in the 3D view: the left button (clicked or held
// while moving) adds a module on a free place beside those already placed, the right button removes the module
// under the pointer; the last module of the field always stays.
#include <functional>

#include "shading/tools/tool_input.h"

namespace tarvik {

class TShdPolyField;

class TPolyFieldModulesTool {
 public:
  TPolyFieldModulesTool(TShdPolyField* aField, const TViewCamera* aCamera);

  void OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback);
  void OnMouseUp(const TToolMouse& /*aMouse*/, bool& /*bHandled*/, TToolFeedback& /*bFeedback*/) {}

  std::function<void()> OnModuleAdded, OnModuleDeleted;

 private:
  TShdPolyField* fField;
  const TViewCamera* fCamera;
};

}  // namespace tarvik
