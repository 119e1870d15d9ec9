#include "shading/tools/rotate_gizmo.h"

#include <cmath>

#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_image.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_object.h"
#include "shading/tools/move_gizmo.h"
#include "shading/view/fields_zone_node.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The degree as the tools convert it.
constexpr double kRotateDegToRad = 0.01745329;

bool RotateGizmoSkips(const TShdObject& aObj) {
  const auto* img = dynamic_cast<const TShdGroundImage*>(&aObj);
  return img != nullptr && !img->TransformOn;
}

}  // namespace

double SnapRotationAngle(double aDegrees, TShiftState aShift) {
  if (aShift & ssShift) {
    const double r = std::nearbyint(aDegrees);
    return r - std::fmod(r, 5.0);
  }
  if (aShift & ssCtrl) return std::nearbyint(aDegrees);
  return aDegrees;
}

TGL3DRotateGizmo::TGL3DRotateGizmo(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip) {
  Visible = false;
  RegisterPickObject(this, 0);
}

TGL3DRotateGizmo::~TGL3DRotateGizmo() { UnregisterPickObject(this, 0); }

void TGL3DRotateGizmo::UpdatePosition() {
  if (AzimuthRotationType == TAzimuthRotationType::artSceneOrigin) {
    fPosition = {0, 0, 0};
  } else if (ObjectMode()) {
    fPosition = fSelectedObjects->front()->ParentObject()->DOrigine.AsVertex();
  } else if (Zone() != nullptr && Zone()->ParentZone() != nullptr && !Zone()->ParentZone()->Poly.empty()) {
    fPosition = Zone()->ParentZone()->Poly.front();
  }
}

TGLFieldsZone* TGL3DRotateGizmo::Zone() const {
  const std::shared_ptr<TGLShdObject*> alive = fZoneToken.lock();
  return alive != nullptr && *alive != nullptr ? fSelectedZone : nullptr;
}

void TGL3DRotateGizmo::Update(const std::vector<TGLShdObject*>* aObjects) {
  fSelectedObjects = aObjects;
  fSelectedZone = nullptr;
  if (ObjectMode()) {
    UpdatePosition();
    const TShdObject& o = *fSelectedObjects->front()->ParentObject();
    fRollDeg = -o.DAzimut * o.SgnLatProjet() / kRotateDegToRad;
  }
  if (fViewer != nullptr) fScale = GizmoScale(fViewer->Camera(), fPosition, true);
}

void TGL3DRotateGizmo::Update(TGLFieldsZone* aZone) {
  if (!Visible) return;
  fSelectedObjects = nullptr;
  fSelectedZone = aZone;
  fZoneToken = aZone != nullptr ? aZone->Token() : std::weak_ptr<TGLShdObject*>();
  if (aZone != nullptr) {
    UpdatePosition();
    fRollDeg = 0;
  }
  if (fViewer != nullptr) fScale = GizmoScale(fViewer->Camera(), fPosition, false);
}

void TGL3DRotateGizmo::Cancel() {
  fDragging = false;
  fAxisSelected = false;
}

void TGL3DRotateGizmo::SetNewTilt(double aTilt) {
  if (fSelectedObjects == nullptr || fSelectedObjects->empty()) return;
  const double ref = fSelectedObjects->front()->ParentObject()->DInclin;
  for (TGLShdObject* n : *fSelectedObjects) {
    TShdObject& o = *n->ParentObject();
    o.DInclin = TiltRotationType == TTiltRotationType::trtSetTilt ? aTilt : o.DInclin + (aTilt - ref);
    // Only a row turning about an axis along N-S carries the object's tilt as its axis tilt (a horizontal axis
    // becoming a tilted one, and back at 0); the other trackers' axis tilt means something else and stays, as
    // the editor's own tilt command leaves it.
    if (auto* t = dynamic_cast<TShdTrackerField*>(&o); t != nullptr && t->MutableTrackingPlane() != nullptr) {
      TPlanCapteurs& p = *t->MutableTrackingPlane();
      if (p.FieldType == ftTrackHorizNSAxis || p.FieldType == ftTrackTiltedAxis || p.FieldType == ftTrackFrameNS) {
        p.InclAxe = o.DInclin;
        TPlanCapteurs::CheckHorizNSAxisFieldType(p.FieldType, p.InclAxe);
      }
    }
    o.StructureChanged();
  }
  Update(fSelectedObjects);
}

void TGL3DRotateGizmo::TurnObjects(double aAngle) {
  const TPoint3D pivot = fSelectedObjects->front()->ParentObject()->DOrigine;
  for (TGLShdObject* n : *fSelectedObjects) {
    TShdObject& o = *n->ParentObject();
    if (RotateGizmoSkips(o)) continue;
    switch (AzimuthRotationType) {
      case TAzimuthRotationType::artOwnOrigin:
        break;
      case TAzimuthRotationType::artSceneOrigin:
        o.DOrigine.RotationOZ(true, aAngle);
        break;
      case TAzimuthRotationType::artFirstSelectedObjectOrigin:
        o.DOrigine = {o.DOrigine.X - pivot.X, o.DOrigine.Y - pivot.Y, o.DOrigine.Z - pivot.Z};
        o.DOrigine.RotationOZ(true, aAngle);
        o.DOrigine = {o.DOrigine.X + pivot.X, o.DOrigine.Y + pivot.Y, o.DOrigine.Z + pivot.Z};
        break;
    }
    o.DAzimut = NormAngle(o.DAzimut + aAngle, 1);
    o.StructureChanged();
  }
}

void TGL3DRotateGizmo::TurnZone(double aAngle, bool aAboutSceneOrigin) {
  if (Zone() == nullptr || Zone()->ParentZone() == nullptr) return;
  TShdZone& z = *Zone()->ParentZone();
  if (z.Poly.empty()) return;
  if (aAboutSceneOrigin)
    RotateVerticesAroundZ(z.Poly, aAngle);
  else
    RotateVerticesAroundZAt(z.Poly, z.Poly.front(), aAngle);
  z.StructureChanged();
}

void TGL3DRotateGizmo::SetNewAzimuth(double aAzimuth) {
  if (ObjectMode()) {
    const double r = fSelectedObjects->front()->ParentObject()->DAzimut;
    const int s = fViewer != nullptr ? ToolSgnLatProjet(*fViewer) : 1;
    if (AzimuthRotationType == TAzimuthRotationType::artOwnOrigin) {
      for (TGLShdObject* n : *fSelectedObjects) {
        TShdObject& o = *n->ParentObject();
        if (RotateGizmoSkips(o)) continue;
        o.DAzimut = NormAngle(o.DAzimut + (aAzimuth - r), 1);
        o.StructureChanged();
      }
    } else {
      // The azimuth acts as an increment; positions turn by it with the latitude's sign.
      const TPoint3D pivot = fSelectedObjects->front()->ParentObject()->DOrigine;
      for (TGLShdObject* n : *fSelectedObjects) {
        TShdObject& o = *n->ParentObject();
        if (RotateGizmoSkips(o)) continue;
        const bool aboutFirst = AzimuthRotationType == TAzimuthRotationType::artFirstSelectedObjectOrigin;
        if (aboutFirst) o.DOrigine = {o.DOrigine.X - pivot.X, o.DOrigine.Y - pivot.Y, o.DOrigine.Z - pivot.Z};
        o.DOrigine.RotationOZ(true, s * aAzimuth);
        if (aboutFirst) o.DOrigine = {o.DOrigine.X + pivot.X, o.DOrigine.Y + pivot.Y, o.DOrigine.Z + pivot.Z};
        o.DAzimut = NormAngle(o.DAzimut + aAzimuth, 1);
        o.StructureChanged();
      }
    }
    Update(fSelectedObjects);
  } else if (Zone() != nullptr) {
    TurnZone(aAzimuth, AzimuthRotationType == TAzimuthRotationType::artSceneOrigin);
    Update(Zone());
  }
}

void TGL3DRotateGizmo::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int aX, int aY, bool& bHandled) {
  if (!fAxisSelected || fDragging || aButton != TMouseButton::mbLeft || fViewer == nullptr) return;
  bHandled = true;
  TVector4f rs, rv;
  ScreenPointToRay(fViewer->Camera(), aX, aY, rs, rv);
  TVector3f hit;
  if (RayPlaneHit(rs, rv, fPosition, {0, 0, 1}, hit)) fStartDraggingPoint = fLastDraggingPoint = hit;
  if (fSelectedObjects != nullptr) NotifyListeners(&OnRotationStart, this);
  fDragging = true;
}

void TGL3DRotateGizmo::OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) {
  if (fViewer == nullptr) return;
  if (!fDragging) {
    fAxisSelected = false;
    PPickEntry e = fViewer->PickObjectAt(aX, aY, false);
    fAxisSelected = e != nullptr && e->Obj == this;
    if (fAxisSelected) {
      fViewer->SetCursor(kRotateCursor);
      if (fTooltip != nullptr) {
        fTooltip->Clear();
        fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineAzimuth", toCapital));
      }
    }
    bHandled = fAxisSelected;
    return;
  }
  TVector4f rs, rv;
  ScreenPointToRay(fViewer->Camera(), aX, aY, rs, rv);
  TVector3f h;
  if (RayPlaneHit(rs, rv, fPosition, {0, 0, 1}, h)) {
    const int s = ToolSgnLatProjet(*fViewer);
    double b = s * VertexAngleDegV(h, fPosition, fStartDraggingPoint, 2);
    double e = s * VertexAngleDegV(fLastDraggingPoint, fPosition, fStartDraggingPoint, 2);
    b = SnapRotationAngle(b, aShift);
    e = SnapRotationAngle(e, aShift);
    if (fTooltip != nullptr) {
      const std::string deg = TUnits::UName(uiDeg);
      fTooltip->Clear();
      fTooltip->AddRow(T("Angle"), " : " + ReStr(b, 0, 3) + deg);
      fTooltip->AddEmptyRow();
      fTooltip->AddRow("[CTRL]", T("TooltipRoundToX", {"1", deg}));
      fTooltip->AddRow("[SHIFT]", T("TooltipRoundToX", {"5", deg}));
    }
    if (b != 0) {
      if (ObjectMode()) {
        TurnObjects((b - e) * kRotateDegToRad);
      } else {
        // The outline turns in the scene's own sense: the latitude's sign of the angles cancels here.
        TurnZone(s * (b - e) * kRotateDegToRad, AzimuthRotationType == TAzimuthRotationType::artSceneOrigin);
      }
      fLastDraggingPoint = h;
    }
  }
  bHandled = HasSelectedElement();
}

void TGL3DRotateGizmo::OnMouseUp(TMouseButton /*aButton*/, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                                 bool& bHandled) {
  if (!fDragging || !fAxisSelected) return;
  bHandled = true;
  fDragging = false;
  // The camera is left where it stands, orthogonal too: this view zooms an orthogonal camera by its scene scale,
  // not by its distance, and a camera brought a hundred times nearer its target would stand inside the scene, its
  // near plane cutting what lies between.
  NotifyListeners(&OnRotationEnd, this);
  fAxisSelected = false;
}

void TGL3DRotateGizmo::OnKeyDown(int& bKey, TShiftState aShift, bool& bHandled) {
  const TShiftState mods = aShift & (ssShift | ssCtrl | ssAlt);
  double d = 0;
  if (mods == ssCtrl)
    d = 0.01745329;
  else if (mods == ssShift)
    d = 0.08726645;
  else if (mods == (ssCtrl | ssShift))
    d = 0.78539805;
  if (bKey == kVKRight)
    d = -d;
  else if (bKey != kVKLeft)
    d = 0;
  if (d == 0) return;
  bHandled = true;
  // A held key repeats: one start for the whole run, so that the editor records one step whose end comes at the
  // release.
  if (!fKeyTurning) NotifyListeners(&OnRotationStart, this);
  fKeyTurning = true;
  if (ObjectMode()) {
    // The same sense as a drag: the latitude's sign applies, the azimuth stays in (-pi, pi].
    TurnObjects((fViewer != nullptr ? ToolSgnLatProjet(*fViewer) : 1) * d);
  } else {
    TurnZone(d, false);
  }
}

void TGL3DRotateGizmo::OnKeyUp(int& bKey, TShiftState /*aShift*/, bool& bHandled) {
  // Only the release of a run this gizmo started ends it, whatever modifiers are still held: up and down turn
  // nothing, and their end would close a step never opened (or Ctrl let go first would leave the step open).
  if (bKey < kVKLeft || bKey > kVKDown || !fKeyTurning) return;
  bHandled = true;
  fKeyTurning = false;
  NotifyListeners(&OnRotationEnd, this);
}

void TGL3DRotateGizmo::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  const double a = -fRollDeg * kRotateDegToRad;
  const double c = std::cos(a) * fScale, s = std::sin(a) * fScale;
  TMatrix4d m = IdentityMatrix4d();
  m[0] = c;
  m[1] = -s;
  m[4] = s;
  m[5] = c;
  m[10] = fScale;
  m[12] = fPosition.x;
  m[13] = fPosition.y;
  m[14] = fPosition.z;
  bList.Model = m;
  const TVector4f colour = fAxisSelected ? PickableColor(aInfo, 1, 1, 0, 1, 0) : PickableColor(aInfo, 0, 0, 1, 1, 0);
  TDrawBatch b;
  b.Primitive = TDrawPrimitive::dpTriangles;
  b.OnTop = true;
  // The ring from 45 to 360 degrees, major radius 10, minor 0.25, as a flat band seen from above and below.
  constexpr int kSegments = 60;
  const auto ring = [](double t, float r) {
    return TVector3f{float(r * std::cos(t)), float(r * std::sin(t)), 0};
  };
  for (int i = 0; i < kSegments; ++i) {
    const double t0 = M_PI / 4 + (2 * M_PI - M_PI / 4) * i / kSegments;
    const double t1 = M_PI / 4 + (2 * M_PI - M_PI / 4) * (i + 1) / kSegments;
    const TVector3f a0 = ring(t0, 9.75f), a1 = ring(t1, 9.75f), b0 = ring(t0, 10.25f), b1 = ring(t1, 10.25f);
    for (TVector3f p : {a0, b0, b1, a0, b1, a1}) b.Data.push_back({colour, {0, 0, 1}, p});
  }
  // The arrow head at the ring's start, pointing into the gap.
  for (TVector3f p : {TVector3f{8, 0, 0}, TVector3f{12, 0, 0}, TVector3f{10, 5, 0}})
    b.Data.push_back({colour, {0, 0, 1}, p});
  bList.Batches.push_back(std::move(b));
}

}  // namespace tarvik
