#pragma once
// The rotate gizmo of the 3D editor: a flat ring with an arrow head on the selection (the selected objects, or the
// zone of tables being edited). Dragging the ring turns the selection about a vertical axis by the angle the pointer
// sweeps around the gizmo's centre, freely, by whole degrees (Ctrl) or by 5 degrees (Shift); the left and right
// arrow keys with Ctrl, Shift or both turn by about 1, 5 or 45 degrees. The editor also sets typed tilts and
// azimuths through SetNewTilt and SetNewAzimuth.
//
// Objects turn about their own origin, the scene origin or the first selected object's origin; azimuths stay in
// (-pi, pi] and follow the sign of the site's latitude, by the mouse as by the keys. The gizmo writes no history:
// it notifies OnRotationStart and OnRotationEnd (one pair per drag, and one per run of a held key) and the editor
// records the step around them.
#include <memory>
#include <vector>

#include "shading/tools/scene_tool.h"
#include "util/core/listeners.h"

namespace tarvik {

class TGLFieldsZone;
class TShdObject;

enum class TTiltRotationType : uint8_t { trtSetTilt, trtAddTiltDifference };
enum class TAzimuthRotationType : uint8_t { artOwnOrigin, artSceneOrigin, artFirstSelectedObjectOrigin };

// The angle of a drag snapped by the modifier keys: Shift to whole degrees brought towards zero to a multiple of 5,
// else Ctrl to whole degrees (to the nearest, halves to even); free without them.
double SnapRotationAngle(double aDegrees, TShiftState aShift);

class TGL3DRotateGizmo final : public TGLMouseKeyboardHandlingTool {
 public:
  TGL3DRotateGizmo(TToolViewer* aViewer, TGLTooltip* aTooltip);
  ~TGL3DRotateGizmo() override;

  void Update(const std::vector<TGLShdObject*>* aObjects);
  // Zone mode, only while the gizmo is visible.
  void Update(TGLFieldsZone* aZone);
  void UpdatePosition();
  // Radians.
  void SetNewTilt(double aTilt);
  void SetNewAzimuth(double aAzimuth);
  bool HasSelectedElement() const { return fAxisSelected; }
  void Cancel();

  void OnMouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnMouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY, bool& bHandled) override;
  void OnKeyDown(int& bKey, TShiftState aShift, bool& bHandled) override;
  void OnKeyUp(int& bKey, TShiftState aShift, bool& bHandled) override;
  void BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const override;

  TVector3f Position() const { return fPosition; }
  double Scale() const { return fScale; }
  bool Dragging() const { return fDragging; }

  TTiltRotationType TiltRotationType = TTiltRotationType::trtSetTilt;
  TAzimuthRotationType AzimuthRotationType = TAzimuthRotationType::artOwnOrigin;
  TListenerList OnRotationStart;
  TListenerList OnRotationEnd;

 private:
  bool ObjectMode() const { return fSelectedObjects != nullptr && !fSelectedObjects->empty(); }
  // Turns the objects by aAngle (radians, clockwise seen from above, the latitude sign already applied) about the
  // chosen centre.
  void TurnObjects(double aAngle);
  // Turns the zone's outline by aAngle (radians) about its first vertex or the scene origin.
  void TurnZone(double aAngle, bool aAboutSceneOrigin);

  TVector3f fPosition{};
  double fScale = 1.0;
  double fRollDeg = 0.0;
  bool fDragging = false;
  bool fAxisSelected = false;
  bool fKeyTurning = false;
  TVector3f fStartDraggingPoint{};
  TVector3f fLastDraggingPoint{};
  // The zone's node while it stands: the zones tool makes its nodes anew whenever it sets its zones up.
  TGLFieldsZone* Zone() const;
  TGLFieldsZone* fSelectedZone = nullptr;
  std::weak_ptr<TGLShdObject*> fZoneToken;
  const std::vector<TGLShdObject*>* fSelectedObjects = nullptr;
};

}  // namespace tarvik
