#pragma once
// Drawing a new shading object with the mouse: the editor hands the tool an object of the wanted kind and the tool
// walks the user through the kind's steps. Every move recomputes the object from the pointer and rewrites the
// tooltip; a left click fixes the step; a right click throws the drawing away (the editor starts a fresh one). From
// the first move after the first click on, the object lies in the scene (or the building) and is drawn as any
// other, not pickable. The kinds: a table field (origin, size, tilt), a triangle, a parallelepiped and a house
// (corner, width and length, height), a tree (foot, crown, height), a cable (ends, dip) and an extruded polygon
// (origin, corners until a click near the first, height).
//
// The tool writes no history: at the end the editor records the object as added (shading_history.h).
#include <functional>
#include <memory>
#include <vector>

#include "shading/tools/scene_tool.h"

namespace tarvik {

class TShdBuildingObject;
class TShdObject;
class TShdScene;

class TGLObjectDrawTool final : public TGLMouseKeyboardHandlingTool {
 public:
  // The step of an extruded polygon's height, and the one just before it.
  static constexpr int kPolygonHeightStep = 2147483646;

  TGLObjectDrawTool(TToolViewer* aViewer, TGLTooltip* aTooltip);
  ~TGLObjectDrawTool() override;

  // Starts a drawing with a new object, or (null) throws the current drawing away: OnCancelDrawEvent is raised and,
  // when the editor has not replaced the object, the tool deletes it itself.
  void Init(TShdScene* aShdScene, std::unique_ptr<TShdObject> aObject, TShdBuildingObject* aBuildingObject);
  // Removes the object being drawn and returns to idle.
  void Cancel();
  TShdObject* GetObject() const { return fObject; }
  int DrawStep() const { return fDrawStep; }
  int DrawNbSteps() const { return fDrawNbSteps; }
  bool AllowClick() const { return fAllowClick; }

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton /*aButton*/, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                 bool& /*bHandled*/) override {}
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;

  std::function<void()> OnEndDrawEvent;
  std::function<void()> OnCancelDrawEvent;

 private:
  void ObjectGone();
  // The drawn object joins the scene's (or the building's) list and the scene node.
  void JoinContainer();
  bool InContainer() const;
  void Discard();
  bool HitGround(TVector3f& bHit) const;
  bool HitPlane(TVector3f aPoint, TVector3f aNormal, TVector3f& bHit) const;
  bool HitCameraPlane(TVector3f aPoint, TVector3f& bHit) const;
  void CancelRow();
  void ValueRow(const char* aKey, double aValue, bool aDegrees);
  void MouseMoveTableField(TShiftState aShift);
  void MouseMoveTriangle();
  void MouseMoveParallelepipedeHouse(TShiftState aShift);
  void MouseMoveTree();
  void MouseMoveCable(TShiftState aShift);
  void MouseMoveExtrudedPolygon();
  int Sgn() const;

  TShdScene* fShdScene = nullptr;
  TShdBuildingObject* fBuildingObject = nullptr;
  TShdObject* fObject = nullptr;
  std::unique_ptr<TShdObject> fOwned;  // the object while no list holds it
  int fDrawStep = 1;
  int fDrawNbSteps = 0;
  std::vector<TVector3f> fDrawVertices;
  bool fAllowClick = false;
  TVector4f fMouseRayStart{}, fMouseRayVector{};
  bool fIsTopView = false, fIsSideView = false, fIsHorizView = false, fIsPerspView = false;
  bool fIsNormalToFaceView = false;
  TVector3f fNormalPlaneOrigin{}, fNormalPlaneVector{0, 0, 1};
  bool fShowFirstCorner = false;
  std::shared_ptr<TGLObjectDrawTool*> fToken;  // the object's delete listener's link to the tool
};

}  // namespace tarvik
