/*
 * Measures a distance between two picked points or an angle between three, with the result in the
 * tooltip and the points and dashed lines drawn in the scene. fTag is the stage: while a point is
 * open, pointer moves place it through PickPoint, and a left click only advances the stage, fixing
 * the point where the last move left it. After the last stage the nodes stay still until another
 * click returns to 0. The angle tool reuses the distance tool's picking, tooltip rows and drawing
 * with a third node, its summit being fNodes[1].
 */
#include "shading/tools/measure_tools.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr TVector4f kMeasureGreen{0.137255f, 0.556863f, 0.137255f, 1};

// Two single-precision values equal within max(min(|a|, |b|) x 1e-4, 1e-4).
bool MeasureSame(float a, float b) {
  // At 1000 the tolerance is 0.1, so 1000 and 1000.05 are the same; compared with 0 or -1, as
  // PickPoint does, it is 1e-4.
  return std::fabs(a - b) <= std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-4f, 1e-4f);
}

}  // namespace

TGLMeasureDistanceTool::TGLMeasureDistanceTool(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMeasureDistanceTool(aViewer, aTooltip, 2) {}

// Distance and the drawing of the first point use fNodes[0] and fNodes[1], so aNodes must be at
// least 2.
TGLMeasureDistanceTool::TGLMeasureDistanceTool(TToolViewer* aViewer, TGLTooltip* aTooltip, int aNodes)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip), fNodes(size_t(aNodes), TVector3f{}) {
  Visible = false;
}

double TGLMeasureDistanceTool::Distance() const { return VectorLength3f(fNodes[1] - fNodes[0]); }

bool TGLMeasureDistanceTool::PickPoint(TShiftState aShift, int aX, int aY, TVector3f& bPoint) const {
  if (fViewer == nullptr) return false;
  const TViewCamera& cam = fViewer->Camera();
  TVector4f rs, rv;
  ScreenPointToRay(cam, aX, aY, rs, rv);
  // Ctrl must be the only bit set; when no vertex is found the pick goes on with the plane below.
  if (aShift == ssCtrl) {
    TVector3f v;
    double d = 0;
    TGLShdScene* nodes = fViewer->SceneObjects();
    if (nodes != nullptr && nodes->PickVertex({rs.x, rs.y, rs.z}, {rv.x, rv.y, rv.z}, 1000, v, d)) {
      bPoint = v;
      return true;
    }
  }
  const TVector3f d = cam.Direction();
  TVector3f point{0, 0, 0}, normal{0, 0, 1};
  // In a horizontal view the ground is seen edge-on and gives no usable hit, so a plane facing the
  // viewer takes its place.
  const bool horizontal = MeasureSame(d.z, 0);
  if (horizontal) normal = d * -1.0f;
  // Seen from straight above, the next point stays level with the first: with the first snapped at
  // z = 5, the end lies at z = 5 too. In a slanted view the plane remains z = 0.
  if (fTag > 0 && (horizontal || MeasureSame(d.z, -1))) point = fNodes[0];
  return RayPlaneHit(rs, rv, point, normal, bPoint);
}

void TGLMeasureDistanceTool::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                                         bool& bHandled) {
  if (aButton != TMouseButton::mbLeft) return;
  bHandled = true;
  fTag = fTag <= 0 ? 1 : fTag == 1 ? 2 : 0;
}

void TGLMeasureDistanceTool::AddGuide(const char* aKey, bool aWithSnap) {
  fTooltip->AddRow(T("TooltipLeftClick", toCapital), T(aKey, toCapital));
  if (aWithSnap) fTooltip->AddRow("[CTRL]", T("TooltipSnapToObjectsPoints", toCapital));
  fTooltip->AddRow("[ESC]", T("CloseTool", toCapital));
}

void TGLMeasureDistanceTool::AddCoordinates(TVector3f p) {
  fTooltip->AddEmptyRow();
  fTooltip->AddRow("", T("XCoord") + ": " + ReStr(p.x, 0, 3) + ", " + T("YCoord") + ": " + ReStr(p.y, 0, 3) + ", " +
                           T("ZCoord") + ": " + ReStr(p.z, 0, 3));
}

void TGLMeasureDistanceTool::OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) {
  bHandled = true;
  if (fViewer != nullptr) fViewer->SetCursor(kCrossCursor);
  TVector3f p{};
  // The stage is tested first, so a finished measure picks nothing more; a miss leaves the nodes
  // where they were.
  const bool found = fTag < 2 && PickPoint(aShift, aX, aY, p);
  if (found) {
    if (fTag > 0) {
      fNodes[1] = p;
    } else {
      // Both nodes move together, so the distance is 0 when the first click fixes the start;
      // raising a negative stage to 0 lets BuildList draw.
      fNodes[0] = fNodes[1] = p;
      fTag = 0;
    }
  }
  if (fTooltip == nullptr) return;
  fTooltip->Clear();
  const auto result = [this] {
    fTooltip->AddEmptyRow();
    fTooltip->AddRow(T("MeasureDistance", toCapital) + " :", ReStr(Distance(), 0, 3) + " " + TUnits::UName(uim));
  };
  if (fTag <= 0) {
    AddGuide("TooltipMeasureStartPoint", true);
  } else if (fTag == 1) {
    AddGuide("TooltipMeasureEndPoint", true);
    result();
  } else {
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipMeasureStartNew", toCapital));
    fTooltip->AddRow("[ESC]", T("CloseTool", toCapital));
    result();
  }
  if (fTag < 2) AddCoordinates(found ? p : TVector3f{});
}

void TGLMeasureDistanceTool::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  // Nothing before the first point was ever picked: the nodes still lie at the origin, and dots there would show a
  // measure the user never began.
  if (aInfo.Picking || fTag < 0) return;
  // No node size is kept up with the camera's zoom or distance before drawing: the line's own nodes are never drawn,
  // the dots below are a fixed 10 pixels whatever the view, so such a size would size nothing on the screen.
  TDrawBatch line;
  line.Primitive = TDrawPrimitive::dpLines;
  line.OnTop = true;
  line.Dashed = true;
  line.DashPattern = 0x0F0F;  // four pixels lit, four dark
  line.Size = float(3 * GLLineScale());
  // Lines take their vertices in pairs: two nodes give one segment, three give 0-1 and 1-2, which
  // meet at the angle's summit.
  for (size_t i = 0; i + 1 < fNodes.size(); ++i) {
    line.Data.push_back({kMeasureGreen, {0, 0, 1}, fNodes[i]});
    line.Data.push_back({kMeasureGreen, {0, 0, 1}, fNodes[i + 1]});
  }
  bList.Batches.push_back(std::move(line));
  TDrawBatch points;
  points.Primitive = TDrawPrimitive::dpPoints;
  points.OnTop = true;
  points.Size = 10;
  for (const TVector3f& n : fNodes) points.Data.push_back({kMeasureGreen, {0, 0, 1}, n});
  bList.Batches.push_back(std::move(points));
}

TGLMeasureAngleTool::TGLMeasureAngleTool(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMeasureDistanceTool(aViewer, aTooltip, 3) {}

double TGLMeasureAngleTool::Angle() const { return VertexAngleDeg(fNodes[0], fNodes[1], fNodes[2], 1); }

void TGLMeasureAngleTool::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                                      bool& bHandled) {
  if (aButton != TMouseButton::mbLeft) return;
  bHandled = true;
  fTag = fTag <= 0 ? 1 : fTag == 3 ? 0 : fTag + 1;
}

void TGLMeasureAngleTool::OnMouseMove(TShiftState aShift, int aX, int aY, bool& bHandled) {
  bHandled = true;
  if (fViewer != nullptr) fViewer->SetCursor(kCrossCursor);
  TVector3f p{};
  const bool found = fTag < 3 && PickPoint(aShift, aX, aY, p);
  if (found) {
    if (fTag <= 0) {
      // A new measure gathers all three nodes on the summit, so no side of the former one stays in
      // view.
      fNodes[0] = fNodes[1] = fNodes[2] = p;
      fTag = 0;
    } else if (fTag == 1) {
      fNodes[0] = p;
    } else if (fTag == 2) {
      fNodes[2] = p;
    }
  }
  if (fTooltip == nullptr) return;
  fTooltip->Clear();
  const auto result = [this] {
    fTooltip->AddEmptyRow();
    fTooltip->AddRow(T("MeasureAngle", toCapital) + " :", ReStr(Angle(), 0, 3) + " " + TUnits::UName(uiDeg));
  };
  const std::string point = T("TooltipMeasureAnglePoint", toCapital);
  if (fTag <= 0) {
    AddGuide("TooltipMeasureAngleSummit", true);
  } else if (fTag == 1 || fTag == 2) {
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), point + (fTag == 1 ? " #1" : " #2"));
    fTooltip->AddRow("[CTRL]", T("TooltipSnapToObjectsPoints", toCapital));
    fTooltip->AddRow("[ESC]", T("CloseTool", toCapital));
    // Shown from this stage on, because at stage 1 fNodes[2] still lies on the summit and that
    // side has no length.
    if (fTag == 2) result();
  } else {
    fTooltip->AddRow(T("TooltipLeftClick", toCapital), T("TooltipMeasureStartNew", toCapital));
    result();
  }
  if (fTag < 3) AddCoordinates(found ? p : TVector3f{});
}

}  // namespace tarvik
