#pragma once
// The measure tools of the 3D editor: the distance between two points and the angle at a summit between two points.
// Points lie on a plane chosen from the view (the ground; a vertical plane facing the camera in a horizontal view;
// through the first point once it is fixed in the top or a horizontal view), or with Ctrl alone on the nearest
// vertex of the scene. A dashed green line joins the points, drawn over everything; the tooltip gives the result
// and the pointer's coordinates. They change nothing in the scene.
#include <vector>

#include "shading/tools/scene_tool.h"

namespace tarvik {

class TGLMeasureDistanceTool : public TGLMouseKeyboardHandlingTool {
 public:
  TGLMeasureDistanceTool(TToolViewer* aViewer, TGLTooltip* aTooltip);

  // The point under the pointer; false when the ray misses the plane (and no vertex is snapped).
  bool PickPoint(TShiftState aShift, int aX, int aY, TVector3f& bPoint) const;

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton /*aButton*/, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                 bool& /*bHandled*/) override {}
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;

  // -1 before any point; then the measurement's state (see the tools' README).
  int Tag() const { return fTag; }
  const std::vector<TVector3f>& Nodes() const { return fNodes; }
  double Distance() const;

 protected:
  TGLMeasureDistanceTool(TToolViewer* aViewer, TGLTooltip* aTooltip, int aNodes);
  void AddGuide(const char* aKey, bool aWithSnap);
  void AddCoordinates(TVector3f aPoint);

  int fTag = -1;
  std::vector<TVector3f> fNodes;
};

class TGLMeasureAngleTool final : public TGLMeasureDistanceTool {
 public:
  TGLMeasureAngleTool(TToolViewer* aViewer, TGLTooltip* aTooltip);
  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  // Degrees at the summit (node 1), 0 to 180.
  double Angle() const;
};

}  // namespace tarvik
