#pragma once
// A vertical section through one shading object (in practice the ground being edited): two clicks on the ground
// plane fix the cut line, the profile of the object along the vertical plane through it is drawn as a red line, and
// a scroll bar of the dialog moves the section sideways across the object's extent.
#include <functional>
#include <vector>

#include "shading/tools/scene_tool.h"
#include "shading/view/screen_overlay.h"

namespace tarvik {

class TShdObject;

class TGLTransversalCutTool final : public TGLMouseKeyboardHandlingTool {
 public:
  TGLTransversalCutTool(TShdObject* aObject, TToolViewer* aViewer, TGLTooltip* aTooltip);

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  // Computes the section for the frame and draws it with the two handles.
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;

  // The section of the current cut line: its polyline (closed along its lowest height) into bProfile; false (no
  // event) when the points lie 0.1 m or less apart or fewer than two edges meet the plane. Raises OnCutCalculated.
  bool CalculateCut(std::vector<TVector3f>* bProfile = nullptr);
  // The cut line at aPrct per cent of the object's extent from its negative side.
  void UpdateFromScrollBarPosition(int aPrct);
  // Where the line lies in the extent, for a scroll bar that runs the other way; at least 2.
  int GetPositionPercentage() const;

  int Tag() const { return fTag; }
  TVector3f StartVertex() const { return fStartVertex; }
  TVector3f EndVertex() const { return fEndVertex; }
  TVector3f CutPlaneNormal() const { return fCutPlaneNormal; }
  double CutMinY() const { return fCutMinY; }
  double CutMaxY() const { return fCutMaxY; }

  std::function<void(TGLTransversalCutTool&)> OnCutCalculated;

 private:
  TShdObject* fObj = nullptr;
  TVector3f fStartVertex{}, fEndVertex{};
  TVector3f fStartVertexOrigin{}, fEndVertexOrigin{};
  // The handles on the two points (red, 12 pixels): the first once it is fixed, the second once both are.
  TGLScreenVertex fStartScreenVertex, fEndScreenVertex;
  TVector3f fCutPlaneNormal{};
  double fCutMinY = 0, fCutMaxY = 0;
  int fTag = 0;
  void ShowHandles();
  // The section drawn at the last frame (the frame's drawing computes it).
  mutable std::vector<TVector3f> fProfile;
};

}  // namespace tarvik
