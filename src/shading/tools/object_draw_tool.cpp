/*
 * Lets the user draw a new shading object with the mouse, one step per click. Init takes the
 * object and resets the steps; a mouse move stores the view flags and the pointer's ray, then the
 * handler for the object's type writes the values of the current step into it. The handlers also
 * set fAllowClick, which decides whether the next left click may advance fDrawStep; passing
 * fDrawNbSteps ends the drawing. The tool owns the object until JoinContainer hands it to the
 * building or the scene at step 2, after which fObject merely points to it. Discard and ObjectGone
 * cover the two ways of losing it: thrown away by the tool or deleted by others.
 */
#include "shading/tools/object_draw_tool.h"

#include <algorithm>
#include <cmath>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/lists/shd_object_list.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The degree as the tools convert it.
constexpr double kDrawDegToRad = 0.01745329;

double DrawDistance(TVector3f a, TVector3f b) { return VectorLength3f(a - b); }

// The shortest distance between the segments p1-q1 and p2-q2.
double DrawSegmentsDistance(TVector3f p1, TVector3f q1, TVector3f p2, TVector3f q2) {
  // Finds the closest points as p1 + s * d1 and p2 + t * d2, with s and t kept between 0 and 1.
  // Lengths are compared squared, so a segment shorter than about 1e-6 counts as a point and is
  // never divided by.
  const TVector3f d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const double a = DotProduct3f(d1, d1), e = DotProduct3f(d2, d2), f = DotProduct3f(d2, r);
  double s = 0, t = 0;
  if (a <= 1e-12 && e <= 1e-12) return DrawDistance(p1, p2);
  if (a <= 1e-12) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = DotProduct3f(d1, r);
    if (e <= 1e-12) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = DotProduct3f(d1, d2), den = a * e - b * b;
      // For parallel segments den is near zero and any s would do, so 0 is taken.
      s = den > 1e-12 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      // Once t is cut back to an end of the second segment, s has to be found again for that end.
      // From (0,0,0)-(10,0,0) to (4,0,-2)-(4,0,-5), t comes out at -0.67 and becomes 0, s is 0.4,
      // and the distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return DrawDistance(p1 + d1 * float(s), p2 + d2 * float(t));
}

// The sum over the edges, with the modulo closing the polygon. It is positive for a
// counter-clockwise outline: the unit square (0,0), (1,0), (1,1), (0,1) gives 1, and the reverse
// order gives -1. An empty polygon gives 0.
double DrawSignedArea(const TPoly2D& aPoly) {
  const auto& p = aPoly.Points();
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const TPoint2D& a = p[i];
    const TPoint2D& b = p[(i + 1) % p.size()];
    s += a.X * b.Y - b.X * a.Y;
  }
  return s / 2;
}

// An index outside the array gives the zero vector, so the caller needs no check while the object
// has no vertices yet.
TVector3f DrawAbsoluteVertex(const TShdObject& aObj, int aIndex) {
  const TVertexArray& v = aObj.VerticesAbsolute();
  return aIndex >= 0 && aIndex < int(v.size()) ? v[size_t(aIndex)] : TVector3f{};
}

}  // namespace

TGLObjectDrawTool::TGLObjectDrawTool(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip), fToken(std::make_shared<TGLObjectDrawTool*>(this)) {}

// The body runs before the members are destroyed, so a deletion callback set off by the end of
// fOwned finds a null tool and does not touch this one.
TGLObjectDrawTool::~TGLObjectDrawTool() { *fToken = nullptr; }

// The sign applied to azimuths when they are turned into scene rotations and back; 1 when there is
// no viewer.
int TGLObjectDrawTool::Sgn() const { return fViewer != nullptr ? ToolSgnLatProjet(*fViewer) : 1; }

// Reached from the object's OnDelete callback. The pointer must be released and not reset, as a
// reset would delete the object a second time.
void TGLObjectDrawTool::ObjectGone() {
  fObject = nullptr;
  fOwned.release();  // the list that held it has freed it
  fDrawStep = 1;
  fDrawNbSteps = 0;
}

// The building's list takes precedence over the scene's. The lookup goes by number, so the pointer
// is compared as well: another object may carry the same number.
bool TGLObjectDrawTool::InContainer() const {
  if (fObject == nullptr) return false;
  const TShdObjectList* list = fBuildingObject != nullptr ? fBuildingObject->ListeObjetsElem.get()
                               : fShdScene != nullptr    ? &fShdScene->ObjectsList
                                                         : nullptr;
  return list != nullptr && list->ShdObjectByCreated(fObject->NoObjCreated) == fObject;
}

void TGLObjectDrawTool::Discard() {
  if (fObject == nullptr) return;
  // A filled fOwned means that no list has the object yet; otherwise the list that holds it must
  // do the deleting. The callback may already have run ObjectGone by the time the fields below are
  // reset, which then changes nothing.
  if (fOwned) {
    fOwned.reset();
  } else if (fBuildingObject != nullptr) {
    fBuildingObject->ListeObjetsElem->DeleteObject(fObject);
  } else if (fShdScene != nullptr) {
    fShdScene->DeleteObject(fObject);
  }
  fObject = nullptr;
  fDrawStep = 1;
  fDrawNbSteps = 0;
}

void TGLObjectDrawTool::Cancel() { Discard(); }

// With an object it starts drawing that one. With null it cancels the present drawing and carries
// on just when the cancel handler has put another object in place.
void TGLObjectDrawTool::Init(TShdScene* aShdScene, std::unique_ptr<TShdObject> aObject,
                             TShdBuildingObject* aBuildingObject) {
  fShdScene = aShdScene;
  fBuildingObject = aBuildingObject;
  fDrawStep = 1;
  fDrawNbSteps = 0;
  // One entry is there from the start, because step 1 writes index 0 and a click copies the last
  // entry.
  fDrawVertices.assign(1, TVector3f{});
  fShowFirstCorner = false;
  if (aObject) {
    // A former object the lists do not hold goes; one they hold is left to them.
    if (fObject != nullptr && fOwned) fOwned.reset();
    // The raw pointer stays valid when the ownership later moves from fOwned to a list.
    fOwned = std::move(aObject);
    fObject = fOwned.get();
    // The object may outlive the tool, so the callback holds a weak token instead of this. It also
    // compares the object, so that the end of an earlier one does not reset a newer drawing.
    std::weak_ptr<TGLObjectDrawTool*> token = fToken;
    TShdObject* drawn = fObject;
    fObject->OnDelete.push_back([token, drawn](TShdObject& aGone) {
      const auto t = token.lock();
      if (t && *t != nullptr && (*t)->fObject == drawn && &aGone == drawn) (*t)->ObjectGone();
    });
  } else {
    TShdObject* held = fObject;
    if (held != nullptr && OnCancelDrawEvent) OnCancelDrawEvent();
    // The editor normally deletes the object and starts a new drawing; whatever it left is thrown away here.
    if (held != nullptr && fObject == held) Discard();
    // Nothing is left to set up if the object was thrown away. An object swapped in by the handler
    // goes on to the setup below.
    if (fObject == nullptr || fObject == held) return;
  }
  TShdObject& o = *fObject;
  o.InitInst(0);
  o.RAZNewObj();
  // Keeps picks from hitting the unfinished object; the click that completes the last step makes
  // it pickable again.
  o.SetPickable(false);
  if (auto* t = dynamic_cast<TShdTableField*>(&o)) {
    fDrawNbSteps = 3;
    t->DInclin = 0;
    t->LongShed = 0;
    t->LargShed = 0;
    t->TypeOrigine = 1;
    t->Cadre = {0, 0, 0, 0};  // the four frame widths, held from index 0
  } else if (auto* e = dynamic_cast<TShdElemObject*>(&o)) {
    e->Comment = ObjetElemTypeName(e->ObjetElemType);
    // The parameters are numbered from 1, as the object holds them (index 0 unused).
    std::fill(e->Param.begin() + 1, e->Param.end(), 0.0);
    fDrawNbSteps = 3;
    // The drawing steps of a house set parameters 1 to 3 alone, so 4 to 6 keep the values given
    // here. For a tree the same holds for parameter 6.
    if (e->ObjetElemType == oeHouse) {
      e->Param[4] = 30;
      e->Param[5] = 0.5;
      e->Param[6] = 0.5;
    } else if (e->ObjetElemType == oeTree) {
      e->Param[6] = 0.5;
    }
  } else if (auto* p = dynamic_cast<TShdExtrudedPolygon*>(&o)) {
    // The corners may take any number of clicks below this step; closing the outline jumps
    // straight to it.
    fDrawNbSteps = kPolygonHeightStep;
    p->Height = 0;
    p->PolyPoints.FreeAll();
    // The first corner is the object's origin, so its own coordinates are (0, 0).
    p->PolyPoints.AddXY(0, 0);
  }
  o.StructureChanged();
}

// Called on each move of step 2, so it must do nothing once the object is in its list. Waiting for
// step 2 means that a drawing cancelled before its first point leaves the lists untouched.
void TGLObjectDrawTool::JoinContainer() {
  if (fObject == nullptr || InContainer()) return;
  if (fBuildingObject != nullptr) {
    TShdObjectList& list = *fBuildingObject->ListeObjetsElem;
    // The number identifies the object within the list, and InContainer looks it up that way, so
    // one already in use is replaced by the next free one after the last.
    if (list.ShdObjectByCreated(fObject->NoObjCreated) != nullptr) fObject->NoObjCreated = list.GetLastCreated() + 1;
    fObject->SetParentObj(fBuildingObject);
    // Moving fOwned leaves it empty, which is how Discard knows that the list is now responsible.
    list.Add(std::move(fOwned));
    fBuildingObject->ObjectAdded(*fObject);
  } else if (fShdScene != nullptr) {
    if (fShdScene->ObjectsList.ShdObjectByCreated(fObject->NoObjCreated) != nullptr)
      fObject->NoObjCreated = fShdScene->ObjectsList.GetLastCreated() + 1;
    fShdScene->AddObject(std::move(fOwned));
  } else {
    return;
  }
  // A node is added just when the scene view has none for this object, so that it is not shown
  // twice.
  if (fViewer != nullptr)
    if (TGLShdScene* nodes = fViewer->SceneObjects(); nodes != nullptr && nodes->GetObjFromParent(fObject) == nullptr)
      nodes->AddShadingObject(fObject);
}

// Uses the ray stored by the last OnMouseMove, so it has a meaning only from within the move
// handlers.
bool TGLObjectDrawTool::HitPlane(TVector3f aPoint, TVector3f aNormal, TVector3f& bHit) const {
  return RayPlaneHit(fMouseRayStart, fMouseRayVector, aPoint, aNormal, bHit);
}

bool TGLObjectDrawTool::HitGround(TVector3f& bHit) const { return HitPlane({0, 0, 0}, {0, 0, 1}, bHit); }

// Intersects a vertical plane through aPoint that faces the camera. A camera direction of (0.6, 0,
// -0.8) gives the normal (-1, 0, 0). Looking straight down leaves no horizontal part, and the
// result is false.
bool TGLObjectDrawTool::HitCameraPlane(TVector3f aPoint, TVector3f& bHit) const {
  TVector3f n = fViewer->Camera().Direction() * -1.0f;
  n.z = 0;
  const double l = VectorLength3f(n);
  if (l <= 0) return false;
  return HitPlane(aPoint, n * float(1.0 / l), bHit);
}

void TGLObjectDrawTool::CancelRow() { fTooltip->AddRow(T("TooltipRightClick", toCapital), T("TooltipCancelDrawing")); }

void TGLObjectDrawTool::ValueRow(const char* aKey, double aValue, bool aDegrees) {
  fTooltip->AddRow("", T(aKey) + " = " + ReStr(aValue, 0, 2) + " " + TUnits::UName(aDegrees ? uiDeg : uim));
}

void TGLObjectDrawTool::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                                    bool& bHandled) {
  if (fObject == nullptr) return;
  // The middle button is left to other handlers. The right one cancels through Init with a null
  // object.
  bHandled = aButton != TMouseButton::mbMiddle;
  if (aButton == TMouseButton::mbRight) {
    Init(fShdScene, nullptr, fBuildingObject);
    return;
  }
  // fAllowClick comes from the last move, so a click in an unsuitable view, or where the ray
  // missed, does not advance the step.
  if (aButton == TMouseButton::mbMiddle || !fAllowClick) return;
  if (auto* p = dynamic_cast<TShdExtrudedPolygon*>(fObject); p != nullptr && fDrawStep < kPolygonHeightStep) {
    const TViewCamera& cam = fViewer->Camera();
    const TPoint2D first = p->PolyPoints.Points().front(), last = p->PolyPoints.Points().back();
    const TVector3f o = p->DOrigine.AsVertex();
    const TVector3f a = cam.WorldToScreen(o + TVector3f{float(first.X), float(first.Y), 0});
    const TVector3f b = cam.WorldToScreen(o + TVector3f{float(last.X), float(last.Y), 0});
    // The count includes the point that follows the pointer, so more than 3 means at least three
    // placed corners. The distance is taken on the screen, which keeps the closing range at 20
    // pixels at any zoom.
    if (p->PolyPoints.Count() > 3 && std::hypot(a.x - b.x, a.y - b.y) < 20) {
      // One less than the target, because the common increment further down adds the last step.
      fDrawStep = kPolygonHeightStep - 1;
      // The first and last points nearly coincide at this moment, so one of the two is removed.
      p->PolyPoints.DeleteP(0);
      // A clockwise outline is turned round: A, B, C becomes B, C, A by moving the first corner to
      // the end, and the inversion then gives A, C, B.
      if (DrawSignedArea(p->PolyPoints) < 0) {
        // Counter-clockwise, the first corner kept first.
        p->PolyPoints.AddP(p->PolyPoints.Points().front());
        p->PolyPoints.DeleteP(1);
        p->PolyPoints.Invert();
      }
      p->ConstruitObjet3D();
      p->StructureChanged();
    } else {
      // A placeholder for the next corner, which the following mouse move puts under the pointer.
      p->PolyPoints.AddXY(0, 0);
    }
  }
  // A field drawn on a face has already taken its tilt from the face in step 1, so the tilt step
  // is skipped: 2 becomes 3, the increment makes 4, and the drawing ends.
  if (fDrawStep == 2 && fIsNormalToFaceView && dynamic_cast<TShdField*>(fObject) != nullptr) fDrawStep = 3;
  // Makes room for the next step: after the first click index 1 exists, and it holds the first
  // point until a move overwrites it.
  fDrawVertices.push_back(fDrawVertices.back());
  ++fDrawStep;
  if (fDrawStep > fDrawNbSteps) {
    fObject->SetPickable(true);
    // Comes last, since the handler may replace the object or start a new drawing.
    if (OnEndDrawEvent) OnEndDrawEvent();
  }
}

// The order matters: the ray and the view flags are stored first because the handlers rely on
// them, and the object is rebuilt at the end from the values they wrote.
void TGLObjectDrawTool::OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) {
  if (fObject == nullptr || fViewer == nullptr) return;
  bHandled = true;
  fViewer->SetCursor(kCrossCursor);
  const TViewCamera& cam = fViewer->Camera();
  ScreenPointToRay(cam, aX, aY, fMouseRayStart, fMouseRayVector);
  fIsTopView = IsTopView(cam);
  fIsSideView = IsSideView(cam);
  fIsHorizView = IsOrthoElevationView(cam);
  fIsPerspView = IsPerspectiveView(cam);
  TGLShdScene* nodes = fViewer->SceneObjects();
  fIsNormalToFaceView = nodes != nullptr && nodes->IsViewFacingSelectedFace(cam);
  if (fDrawStep == 2) JoinContainer();
  // The face's plane is taken during step 1 alone, so the later points stay in the plane the
  // drawing began on. The flag can be true only with a non-null nodes, which makes the call below
  // valid.
  if (fDrawStep == 1 && fIsNormalToFaceView) {
    if (PFace f = nodes->FirstSelectedFace(); f != nullptr && f->NVertices() > 0) {
      fNormalPlaneOrigin = f->GetVertexAbsolute(0);
      fNormalPlaneVector = f->NormalVectAbsolute;
    }
  }
  // The handlers write to the tooltip without checking it, so they must not run without one.
  if (fTooltip == nullptr) return;
  fTooltip->Clear();
  if (dynamic_cast<TShdTableField*>(fObject) != nullptr) {
    MouseMoveTableField(aShift);
  } else if (auto* e = dynamic_cast<TShdElemObject*>(fObject)) {
    switch (e->ObjetElemType) {
      case oeTriangle:
        MouseMoveTriangle();
        break;
      case oeParallelepipede:
      case oeHouse:
        MouseMoveParallelepipedeHouse(aShift);
        break;
      case oeTree:
        MouseMoveTree();
        break;
      case oeCable:
        MouseMoveCable(aShift);
        break;
      default:
        break;
    }
  } else if (dynamic_cast<TShdExtrudedPolygon*>(fObject) != nullptr) {
    MouseMoveExtrudedPolygon();
  }
  // This object (or, if the editor swapped it, the new one) rebuilt and shown.
  if (fObject != nullptr) {
    fObject->ConstruitObjet3D();
    fObject->StructureChanged();
  }
}

// Step 1 for several types. It only ever sets fAllowClick to true, so the caller must have cleared
// it before.
void TGLObjectDrawTool::OriginOnGround() {
  if (!(fIsTopView || fIsPerspView)) {
    fTooltip->AddRow("", T("TooltipDefineOriginTopOrPerspView"));
    return;
  }
  TVector3f hit;
  if (!HitGround(hit)) return;
  fAllowClick = true;
  fDrawVertices[0] = hit;
  fObject->DOrigine.SetP(hit);
  fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineOrigin"));
  CancelRow();
}

// Step 1 places the origin, step 2 the length and width in the drawing plane, and step 3 the tilt.
// The drawing plane is the selected face when the view looks straight at it, and the ground
// otherwise.
void TGLObjectDrawTool::MouseMoveTableField(TShiftState aShift) {
  auto& t = static_cast<TShdTableField&>(*fObject);
  fAllowClick = false;
  const int s = Sgn();
  const bool planeViews = fIsTopView || fIsPerspView || fIsNormalToFaceView;
  const TVector3f planePoint = fIsNormalToFaceView ? fNormalPlaneOrigin : TVector3f{0, 0, 0};
  const TVector3f planeNormal = fIsNormalToFaceView ? fNormalPlaneVector : TVector3f{0, 0, 1};
  TVector3f hit;
  if (fDrawStep == 1) {
    if (!planeViews) {
      fTooltip->AddRow("", T("TooltipDefineOriginTopOrPerspView"));
      return;
    }
    t.DAzimut = 0;
    t.DInclin = 0;
    if (fIsNormalToFaceView) {
      const TVector3f n = fNormalPlaneVector;
      const double len = VectorLength3f(n);
      t.DAzimut = s * AngleXY(n.x, n.y, 1);
      // The angle between the normal and the vertical: a flat face gives 0 and a wall 90 degrees.
      // The clamp is needed because rounding can push the ratio just past 1, where asin has no
      // result.
      t.DInclin = M_PI / 2 - std::asin(std::clamp(len > 0 ? n.z / len : 1.0, -1.0, 1.0));
    }
    if (HitPlane(planePoint, planeNormal, hit)) {
      fAllowClick = true;
      t.DOrigine.SetP(hit);
      fDrawVertices[0] = hit;
      fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineOrigin"));
      CancelRow();
    }
  } else if (fDrawStep == 2) {
    if (!planeViews) {
      fTooltip->AddRow("", T("TooltipDefineSizeTopOrPerspView"));
      return;
    }
    if (!HitPlane(planePoint, planeNormal, hit)) return;
    fAllowClick = true;
    fDrawVertices[1] = hit;
    // The diagonal is brought into the table's own axes by undoing the azimuth first and then the
    // tilt. The origin offset below goes back in the opposite order; swapping either pair would
    // misplace a table on a sloping face.
    TVector3f d = hit - fDrawVertices[0];
    RotateVertexAroundZ(d, -t.DAzimut * s);
    RotateVertexAroundX(d, -t.DInclin);
    // The small third component lifts the table slightly off the drawing plane.
    TVector3f o{0, 0, 0.05f};
    if (aShift & ssShift) {
      const double m = std::max(std::fabs(d.x), std::fabs(d.y));
      t.LongShed = t.LargShed = m;
      o.x = d.x > 0 ? float(m) : 0;
      o.y = d.y > 0 ? float(m) : 0;
    } else {
      // Sizes are positive whichever way the pointer went, and the origin takes up the sign. On
      // the ground from (2, 2) to (5, 1) the difference is (3, -1): length 3, width 1, origin at
      // (5, 2).
      t.LongShed = std::fabs(d.x);
      t.LargShed = std::fabs(d.y);
      o.x = d.x > 0 ? d.x : 0;
      o.y = d.y > 0 ? d.y : 0;
    }
    RotateVertexAroundX(o, t.DInclin);
    RotateVertexAroundZ(o, t.DAzimut * s);
    t.DOrigine.SetP(o + fDrawVertices[0]);
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefinePoint"));
    CancelRow();
    fTooltip->AddEmptyRow();
    ValueRow("Width", t.LargShed, false);
    ValueRow("Length", t.LongShed, false);
  } else if (fDrawStep == 3) {
    if (!(fIsSideView || fIsPerspView)) {
      fTooltip->AddRow("", T("TooltipDefineTiltWrongView"));
      return;
    }
    // The tilt is read in the plane through vertex 1 at right angles to the edge between vertices
    // 0 and 1, so moving the pointer along that edge changes nothing.
    const TVector3f v0a = DrawAbsoluteVertex(t, 0), v1a = DrawAbsoluteVertex(t, 1);
    TVector3f n = v0a - v1a;
    const double l = VectorLength3f(n);
    if (l <= 0 || !HitPlane(v1a, n * float(1.0 / l), hit)) return;
    const TVector3f V0 = fDrawVertices[0], V1 = fDrawVertices[1];
    // The cases below pick the corner of the drawn rectangle with the smallest X and Y. If the two
    // points share a coordinate, vertex 1 itself remains.
    TVector3f a = v1a;
    if (V0.x > V1.x && V0.y > V1.y)
      a = V1;
    else if (V0.x > V1.x && V1.y > V0.y)
      a = {V1.x, V0.y, 0};
    else if (V1.x > V0.x && V0.y > V1.y)
      a = {V0.x, V1.y, 0};
    else if (V1.x > V0.x && V1.y > V0.y)
      a = V0;
    fAllowClick = true;
    // The tilt is kept between flat and upright, whatever side of the table the pointer is on.
    t.DInclin = std::clamp(VertexAngleDeg(a, v1a, hit, 1) * kDrawDegToRad, 0.0, M_PI / 2);
    if (aShift & ssShift) {
      const double d = t.DInclin / kDrawDegToRad;
      // The remainder is taken from the whole degrees, so the result goes down to a multiple of 5:
      // 23.4 loses 3 and rounds to 20, and 28 gives 25.
      t.DInclin = std::nearbyint(d - std::fmod(std::nearbyint(d), 5.0)) * kDrawDegToRad;
    }
    if (aShift & ssCtrl) t.DInclin = std::nearbyint(t.DInclin / kDrawDegToRad) * kDrawDegToRad;
    const std::string deg = TUnits::UName(uiDeg);
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineTilt"));
    CancelRow();
    fTooltip->AddRow("[SHIFT]", T("TooltipRoundToX", {"5", deg}));
    fTooltip->AddRow("[CTRL]", T("TooltipRoundToX", {"1", deg}));
    fTooltip->AddEmptyRow();
    ValueRow("Width", t.LargShed, false);
    ValueRow("Length", t.LongShed, false);
    ValueRow("Tilt", t.DInclin / kDrawDegToRad, true);
  }
}

void TGLObjectDrawTool::MouseMoveTriangle() {
  auto& e = static_cast<TShdElemObject&>(*fObject);
  fAllowClick = fIsTopView || fIsPerspView;
  if (!fAllowClick) {
    fTooltip->AddRow("", T(fDrawStep == 1 ? "TooltipDefineOriginTopOrPerspView" : "TooltipDefineSizeTopOrPerspView"));
    return;
  }
  TVector3f hit;
  if (!HitGround(hit)) return;
  const TVector3f o = e.DOrigine.AsVertex();
  if (fDrawStep == 1) {
    e.DOrigine.SetP(hit);
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineOrigin"));
    CancelRow();
    return;
  }
  // While the first side is drawn the other two are each half of it, which makes a flat triangle:
  // a side of 6 gives 6, 3 and 3. The third point then sets their real lengths.
  if (fDrawStep == 2) {
    const double a = DrawDistance(o, hit);
    e.Param[1] = a;
    e.Param[2] = a / 2;
    e.Param[3] = a / 2;
    e.Param[4] = VertexAngleDeg(hit, o, TVector3f{o.x + 10, o.y, 0}, 3) - 180;
  } else if (fDrawStep == 3) {
    const TVector3f v1 = DrawAbsoluteVertex(e, 1);
    if (VertexAngleDeg(o, hit, v1, 2) < 0) {
      // The pointer crossed the first side: the triangle turns over.
      e.Param[4] += 180;
      // Brings the rotation back to at most 180 degrees: 100 turns into 280 and then -80.
      if (e.Param[4] > 360) e.Param[4] -= 360;
      if (e.Param[4] > 180) e.Param[4] -= 360;
      // The first side keeps its place although the triangle has turned by 180 degrees, because
      // the origin moves to the side's other end.
      e.DOrigine.SetP(v1);
    }
    e.Param[2] = DrawDistance(v1, hit);
    e.Param[3] = DrawDistance(e.DOrigine.AsVertex(), hit);
  }
  fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefinePoint"));
  CancelRow();
  fTooltip->AddEmptyRow();
  const std::string m = " " + TUnits::UName(uim);
  fTooltip->AddRow("", T("TooltipLengthOfSide") + " 1  = " + ReStr(e.Param[1], 0, 2) + m);
  if (fDrawStep == 3) {
    fTooltip->AddRow("", T("TooltipLengthOfSide") + " 2  = " + ReStr(e.Param[2], 0, 2) + m);
    fTooltip->AddRow("", T("TooltipLengthOfSide") + " 3  = " + ReStr(e.Param[3], 0, 2) + m);
  }
  ValueRow("RotationInPlane", e.Param[4], true);
}

// Step 1 places a corner, step 2 drags out the base on the ground, and step 3 takes the height
// from a vertical plane.
void TGLObjectDrawTool::MouseMoveParallelepipedeHouse(TShiftState aShift) {
  auto& e = static_cast<TShdElemObject&>(*fObject);
  fAllowClick = false;
  const bool planeViews = fIsTopView || fIsPerspView;
  TVector3f hit;
  if (fDrawStep == 1) {
    OriginOnGround();
    return;
  }
  if (fDrawStep == 2) {
    if (!planeViews) {
      fTooltip->AddRow("", T("TooltipDefineSizeTopOrPerspView"));
      return;
    }
    if (!HitGround(hit)) return;
    fAllowClick = true;
    const TVector3f v0 = fDrawVertices[0];
    fDrawVertices[1] = hit;
    // Set again on each move, as an earlier one may have shifted the origin to another corner.
    e.DOrigine.SetP(v0);
    e.Param[1] = double(hit.x) - v0.x;
    e.Param[2] = double(hit.y) - v0.y;
    // The origin is the corner of the smallest X and Y.
    if (e.Param[1] < 0) {
      e.DOrigine.X = hit.x;
      // Dragging towards smaller X moves the origin instead of keeping a negative size. From (4,
      // 4) to (1, 6) the X size is first -3, then the origin's X becomes 1 and the size 3, with a
      // Y size of 2.
      e.Param[1] = double(v0.x) - hit.x;
    }
    if (e.Param[2] < 0) {
      e.DOrigine.Y = hit.y;
      e.Param[2] = double(v0.y) - hit.y;
    }
    // The shorter side grows to the longer one. The origin moves along only when the drag went
    // towards smaller values, which keeps the first corner where it was clicked.
    if (aShift & ssShift) {
      if (e.Param[1] > e.Param[2]) {
        if (hit.y < v0.y) e.DOrigine.Y -= e.Param[1] - e.Param[2];
        e.Param[2] = e.Param[1];
      }
      if (e.Param[2] > e.Param[1]) {
        if (hit.x < v0.x) e.DOrigine.X -= e.Param[2] - e.Param[1];
        e.Param[1] = e.Param[2];
      }
    }
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineSize"));
    CancelRow();
    fTooltip->AddEmptyRow();
    ValueRow("Width", e.Param[1], false);
    ValueRow("Length", e.Param[2], false);
    return;
  }
  // Seen from above the pointer's ray says nothing about height, so this step asks for another
  // view.
  if (fIsTopView) {
    fTooltip->AddRow("", T("ShdDrawHeight"));
    return;
  }
  if (!HitCameraPlane(fDrawVertices[1], hit)) return;
  fAllowClick = true;
  // The base stands on the ground at Z = 0, so the hit's Z is the height itself; a pointer below
  // the ground gives 0.
  e.Param[3] = std::max(0.0, double(hit.z));
  fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineHeight"));
  CancelRow();
  fTooltip->AddEmptyRow();
  ValueRow("Width", e.Param[1], false);
  ValueRow("Length", e.Param[2], false);
  ValueRow("Height", e.Param[3], false);
}

void TGLObjectDrawTool::MouseMoveTree() {
  auto& e = static_cast<TShdElemObject&>(*fObject);
  fAllowClick = false;
  const bool planeViews = fIsTopView || fIsPerspView;
  TVector3f hit;
  if (fDrawStep == 1) {
    OriginOnGround();
  } else if (fDrawStep == 2) {
    if (!planeViews) {
      fTooltip->AddRow("", T("ShdDrawTreeDiameter"));
      return;
    }
    if (!HitGround(hit)) return;
    fAllowClick = true;
    fDrawVertices[1] = hit;
    // The pointer marks the edge of the crown, so the diameter is twice its distance from the
    // origin.
    e.Param[5] = 2 * DrawDistance(e.DOrigine.AsVertex(), hit);
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineDiameter"));
    CancelRow();
    fTooltip->AddEmptyRow();
    ValueRow("Diameter", e.Param[5], false);
  } else {
    if (fIsTopView) {
      fTooltip->AddRow("", T("ShdDrawHeight"));
      return;
    }
    if (!HitCameraPlane(fDrawVertices[1], hit)) return;
    fAllowClick = true;
    const double h = std::max(0.0, double(hit.z));
    // The height is shared out over four parameters whose fractions add up to 1: a height of 10
    // gives 3, 3, 2 and 2.
    e.Param[1] = 0.3 * h;
    e.Param[2] = 0.3 * h;
    e.Param[3] = 0.2 * h;
    e.Param[4] = 0.2 * h;
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineHeight"));
    CancelRow();
    fTooltip->AddEmptyRow();
    ValueRow("Diameter", e.Param[5], false);
    ValueRow("Height", h, false);
  }
}

void TGLObjectDrawTool::MouseMoveCable(TShiftState aShift) {
  auto& e = static_cast<TShdElemObject&>(*fObject);
  fAllowClick = fIsTopView || fIsPerspView;
  // The dip goes back to 0 on each move and gets a value only at the end of step 3, so a cable
  // seen from above stays straight.
  e.Param[2] = 0;
  e.Param[3] = 0.2;
  e.Param[4] = 6;
  const auto coords = [this](TVector3f p) {
    fTooltip->AddRow("", T("XCoord") + " = " + ReStr(p.x, 0, 2) + " " + T("YCoord") + " = " + ReStr(p.y, 0, 2) + " " +
                             T("ZCoord") + " = " + ReStr(p.z, 0, 2));
  };
  // Replaces the point by a scene vertex while Ctrl is held; when no vertex is found the point on
  // the plane stays.
  const auto snapped = [&](TVector3f& bPoint) {
    if (!(aShift & ssCtrl)) return;
    TGLShdScene* nodes = fViewer->SceneObjects();
    TVector3f v;
    double d = 0;
    const TVector3f rs{fMouseRayStart.x, fMouseRayStart.y, fMouseRayStart.z};
    const TVector3f rv{fMouseRayVector.x, fMouseRayVector.y, fMouseRayVector.z};
    if (nodes != nullptr && nodes->PickVertex(rs, rv, 1000, v, d)) bPoint = v;
  };
  const auto guide = [&](const char* aKey) {
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T(aKey));
    fTooltip->AddRow("[CTRL]", T("TooltipSnapToObjectsPoints"));
    fTooltip->AddRow("[ESC]", T("CloseTool"));
    CancelRow();
    fTooltip->AddEmptyRow();
  };
  TVector3f hit;
  if (fDrawStep == 1) {
    if (!fAllowClick) {
      fTooltip->AddRow("", T("TooltipDefineOriginTopOrPerspView"));
      return;
    }
    if (!HitGround(hit)) return;
    snapped(hit);
    fDrawVertices[0] = hit;
    e.DOrigine.SetP(hit);
    guide("TooltipDefineOrigin");
    coords(hit);
  } else if (fDrawStep == 2) {
    if (!fAllowClick) {
      fTooltip->AddRow("", T("TooltipDefineSizeTopOrPerspView"));
      return;
    }
    const TVector3f v0 = fDrawVertices[0];
    // The first end may have been snapped to a vertex above the ground, so the second one is
    // sought in the horizontal plane at that height.
    if (!HitPlane({0, 0, v0.z}, {0, 0, 1}, hit)) return;
    snapped(hit);
    const TVector3f v1 = fDrawVertices[1] = hit;
    const int s = Sgn();
    // The azimuth in the horizontal plane: a snapped end at another height must not tilt it.
    const double alpha = VertexAngleDeg(TVector3f{v1.x, v1.y, v0.z}, v0, TVector3f{v0.x + 10, v0.y, v0.z}, 1);
    e.DAzimut = (v0.y > v1.y ? 1 : -1) * alpha * kDrawDegToRad * s;
    // The slope is measured at the first end, against a point level with it and in line with the
    // second; its sign follows which end is higher. The length is the true one: ends 4 apart in
    // plan and 3 in height give 5.
    const double beta = VertexAngleDeg(TVector3f{v1.x, v1.y, v0.z}, v0, v1, 1);
    e.Param[5] = v0.z > v1.z ? beta : -beta;
    e.Param[1] = DrawDistance(v0, v1);
    // The cable's first vertex put on the first end.
    e.ConstruitObjet3D();
    e.DOrigine.SetP(v0);
    e.SetAbsoluteVertices();
    const TVector3f shift = v0 - DrawAbsoluteVertex(e, 0);
    e.DOrigine.SetP(e.DOrigine.AsVertex() + shift);
    guide("TooltipDefineExtremity");
    coords(v1);
    fTooltip->AddRow("", T("Angle") + " = " + ReStr(e.Param[5], 0, 2));
  } else {
    // The dip cannot be seen from above: a click there still ends the cable, straight (dip 0).
    if (fIsTopView) {
      fTooltip->AddRow("", T("ShdDrawCableCurve"));
      return;
    }
    const TVector3f v0 = fDrawVertices[0], v1 = fDrawVertices[1];
    // Turning the cable's direction by a quarter and dropping Z gives the normal of the vertical
    // plane that holds the cable. A cable with both ends above each other has no such normal, and
    // the move is ignored.
    TVector3f n = v1 - v0;
    RotateVertexAroundZ(n, M_PI / 2);
    n.z = 0;
    const double l = VectorLength3f(n);
    if (l <= 0 || !HitPlane(v1, n * float(1.0 / l), hit)) return;
    // The dip is the distance from the cable's straight line to a segment running down from the
    // pointer. For a level cable at height 5, a pointer at 3 gives 2, and one at 6 gives 0 because
    // the segment crosses the line.
    e.Param[2] = DrawSegmentsDistance(v0, v1, hit, TVector3f{hit.x, hit.y, -10000});
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineDeflection"));
    CancelRow();
    fTooltip->AddEmptyRow();
    ValueRow("CurveHeight", e.Param[2], false);
  }
}

// Step 1 places the first corner, the steps up to kPolygonHeightStep add one corner per click, and
// the last one sets the height.
void TGLObjectDrawTool::MouseMoveExtrudedPolygon() {
  auto& p = static_cast<TShdExtrudedPolygon&>(*fObject);
  fAllowClick = false;
  // Computed on each move for BuildList, which has no step of its own to go by.
  fShowFirstCorner = fDrawStep >= 2;
  const bool planeViews = fIsTopView || fIsPerspView;
  TVector3f hit;
  if (fDrawStep == 1) {
    OriginOnGround();
  } else if (fDrawStep < kPolygonHeightStep) {
    if (!planeViews) {
      fTooltip->AddRow("", T("ShdDrawPoint"));
      return;
    }
    if (!HitGround(hit)) return;
    fAllowClick = true;
    TPoint2D* last = p.PolyPoints.P(0);
    // Corners are stored relative to the object's origin, so the first one stays at (0, 0)
    // wherever the polygon stands.
    last->X = hit.x - p.DOrigine.X;
    last->Y = hit.y - p.DOrigine.Y;
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineNewPoint"));
    fTooltip->AddRow(T("TooltipSquareClick", toCapital), T("TooltipDefineHeight"));
    CancelRow();
    fTooltip->AddEmptyRow();
  } else {
    if (fIsTopView) {
      fTooltip->AddRow("", T("TooltipDefineHeightWrongView"));
      return;
    }
    // The height is read on the vertical plane through the first corner, and clamped so that it
    // does not go below the ground.
    if (!HitCameraPlane(p.DOrigine.AsVertex(), hit)) return;
    fAllowClick = true;
    p.Height = std::max(0.0, double(hit.z));
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipDefineHeight"));
    CancelRow();
    fTooltip->AddEmptyRow();
    fTooltip->AddRow("", T("Height") + " = " + ReStr(p.Height, 0, 2) + " m");
  }
}

void TGLObjectDrawTool::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  // The first corner of an extruded polygon, where a click closes it.
  if (aInfo.Picking || !fShowFirstCorner || dynamic_cast<const TShdExtrudedPolygon*>(fObject) == nullptr) return;
  TDrawBatch b;
  b.Primitive = TDrawPrimitive::dpPoints;
  b.OnTop = true;
  b.Size = float(12 * GLLineScale());
  // The origin serves as the marker's place because the first corner coincides with it.
  b.Data.push_back({{1, 0, 0, 1}, {0, 0, 1}, fObject->DOrigine.AsVertex()});
  bList.Batches.push_back(std::move(b));
}

}  // namespace tarvik
