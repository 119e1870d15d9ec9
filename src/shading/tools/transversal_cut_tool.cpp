/*
 * Lets the user place a cut line on the ground plane and draws the section of one object along it.
 * Clicks step fTag through 0 (no point), 1 (start fixed) and 2 (both fixed), then back to 0. Mouse
 * moves only drag the end point while fTag is 1. Each drawing pass outside picking recomputes the
 * section from the current line, which also refreshes the normal, the extent and the origins that
 * the scroll bar methods rely on. Those methods therefore need a successful cut with both points
 * fixed.
 */
#include "shading/tools/transversal_cut_tool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shading/objects/face.h"
#include "shading/objects/shd_object.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

TGLTransversalCutTool::TGLTransversalCutTool(TShdObject* aObject, TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip), fObj(aObject) {
  // The pairs hold the addresses of the members, so the loop sets up the tool's own handles and
  // ties each to its point.
  for (auto [handle, point] : {std::pair{&fStartScreenVertex, &fStartVertex}, std::pair{&fEndScreenVertex, &fEndVertex}}) {
    handle->Init(point, 0);
    handle->SetColor({1, 0, 0, 1});
  }
  ShowHandles();
}

void TGLTransversalCutTool::ShowHandles() {
  fStartScreenVertex.Visible = fTag > 0;
  fEndScreenVertex.Visible = fTag == 2;
}

void TGLTransversalCutTool::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int aX, int aY,
                                        bool& bHandled) {
  if (aButton != TMouseButton::mbLeft || fViewer == nullptr) return;
  // Set before the view is checked, so a left click in an elevation view is consumed although it
  // places nothing.
  bHandled = true;
  fViewer->SetCursor(kCrossCursor);
  const TViewCamera& cam = fViewer->Camera();
  if (IsOrthoElevationView(cam)) return;
  TVector4f rs, rv;
  ScreenPointToRay(cam, aX, aY, rs, rv);
  TVector3f hit;
  // A ray that misses the ground leaves fTag as it was, and the same step can be clicked again.
  if (!RayPlaneHit(rs, rv, {0, 0, 0}, {0, 0, 1}, hit)) return;
  if (fTag == 0)
    fStartVertex = hit;
  else if (fTag == 1)
    fEndVertex = hit;
  else
    fStartVertex = fEndVertex = {};
  fTag = (fTag + 1) % 3;
  // At once, not at the next move: the reset click's points at the origin would show as handles until then.
  ShowHandles();
}

void TGLTransversalCutTool::OnMouseMove(TShiftState /*aShift*/, int aX, int aY, bool& bHandled) {
  if (fViewer == nullptr) return;
  bHandled = true;
  if (fTooltip != nullptr) fTooltip->Clear();
  ShowHandles();
  fViewer->SetCursor(kCrossCursor);
  const TViewCamera& cam = fViewer->Camera();
  if (IsOrthoElevationView(cam)) {
    fViewer->SetCursor(kNotAllowedCursor);
    if (fTooltip != nullptr) fTooltip->AddRow("", T("TooltipTransCutWrongView", toCapital));
    return;
  }
  static constexpr const char* kGuide[] = {"TooltipTransCutDefineFirstPoint", "TooltipTransCutDefineSecondPoint",
                                           "TooltipTransCutReset"};
  // fTag indexes kGuide directly and must stay within 0 to 2.
  if (fTooltip != nullptr) fTooltip->AddRow(T("TooltipLeftClick", toCapital), T(kGuide[fTag], toCapital));
  TVector4f rs, rv;
  ScreenPointToRay(cam, aX, aY, rs, rv);
  TVector3f hit;
  if (!RayPlaneHit(rs, rv, {0, 0, 0}, {0, 0, 1}, hit)) return;
  // The end point follows the pointer until the second click, which gives a live preview of the
  // section.
  if (fTag == 1) fEndVertex = hit;
  if (fTooltip != nullptr) {
    fTooltip->AddEmptyRow();
    fTooltip->AddRow("", T("XCoord") + ": " + ReStr(hit.x, 0, 3) + ", " + T("YCoord") + ": " + ReStr(hit.y, 0, 3) +
                             ", " + T("ZCoord") + ": " + ReStr(hit.z, 0, 3));
  }
}

void TGLTransversalCutTool::OnMouseUp(TMouseButton aButton, TShiftState /*aShift*/, int /*aX*/, int /*aY*/,
                                      bool& bHandled) {
  if (aButton == TMouseButton::mbLeft) bHandled = true;
}

bool TGLTransversalCutTool::CalculateCut(std::vector<TVector3f>* bProfile) {
  if (fTag < 1 || fObj == nullptr || VectorLength3f(fEndVertex - fStartVertex) <= 0.1) return false;
  const TVector3f d = fEndVertex - fStartVertex;
  // The line direction turned a quarter turn in the ground plane; z is 0 because both points lie
  // on it. A line from (0,0,0) to (4,0,0) gives the unit normal (0,-1,0).
  TVector3f n{d.y, -d.x, d.z};
  const double l = VectorLength3f(n);
  fCutPlaneNormal = n * float(1.0 / l);
  fCutMinY = 1.7e308;
  fCutMaxY = -1.7e308;
  double low = 1.7e308;
  std::vector<TVector3f> pts;
  // The object's faces where they stand in the scene, as the cut line does.
  for (const auto& f : fObj->Faces()) {
    if (!f) continue;
    const int nv = f->NVertices();
    for (int i = 0; i < nv; ++i) {
      const TVector3f a = f->GetVertexAbsolute(i), b = f->GetVertexAbsolute((i + 1) % nv);
      for (TVector3f p : {a, b}) {
        // Signed distance from the cut plane. With that normal, an object reaching from y = -2 to
        // y = 6 gives fCutMinY = -6 and fCutMaxY = 2.
        const double s = DotProduct3f(p - fStartVertex, fCutPlaneNormal);
        fCutMinY = std::min(fCutMinY, s);
        fCutMaxY = std::max(fCutMaxY, s);
      }
      TVector3f hit;
      if (IntersectSegmentPlane3f(a, b, fStartVertex, fCutPlaneNormal, hit)) {
        pts.push_back(hit);
        low = std::min(low, double(hit.z));
      }
    }
  }
  if (pts.size() < 2) return false;
  // The line shifted to the negative end of the extent, here y = 6. Recomputing this after a
  // scroll gives the same place, because fCutMinY changes by the opposite of the shift.
  if (fTag == 2) {
    fStartVertexOrigin = fStartVertex + fCutPlaneNormal * float(fCutMinY);
    fEndVertexOrigin = fEndVertex + fCutPlaneNormal * float(fCutMinY);
  }
  std::stable_sort(pts.begin(), pts.end(), [](TVector3f a, TVector3f b) { return a.x < b.x - 1e-9; });
  // The crossing points are framed by two base corners at the lowest height found, and the first
  // corner is repeated to close the outline: n points become n + 3.
  if (bProfile != nullptr) {
    bProfile->clear();
    bProfile->push_back({pts.front().x, pts.front().y, float(low)});
    bProfile->insert(bProfile->end(), pts.begin(), pts.end());
    bProfile->push_back({pts.back().x, pts.back().y, float(low)});
    bProfile->push_back({pts.front().x, pts.front().y, float(low)});
  }
  // Raised last, so the handler sees the finished normal, extent and origins. It runs within
  // drawing too, and a handler calling CalculateCut would re-enter this method.
  if (OnCutCalculated) OnCutCalculated(*this);
  return true;
}

void TGLTransversalCutTool::UpdateFromScrollBarPosition(int aPrct) {
  // Measured from the stored origins and not from the current line, so repeated scrolling does not
  // add up. In the example the span is 8, and 25 per cent moves the line by 2, from y = 6 to y =
  // 4.
  const float f = float((aPrct / 100.0) * (fCutMaxY - fCutMinY));
  const TVector3f m{fCutPlaneNormal.x * f, fCutPlaneNormal.y * f, 0};
  fStartVertex = fStartVertexOrigin + m;
  fEndVertex = fEndVertexOrigin + m;
}

int TGLTransversalCutTool::GetPositionPercentage() const {
  const double span = fCutMaxY - fCutMinY;
  // Also avoids a division by zero when no extent has been computed yet or the object is flat
  // across the cut.
  if (!(span > 0)) return 2;
  // Counts from the positive side, opposite to UpdateFromScrollBarPosition: an extent of -6 to 2
  // gives 2 * 100 / 8 = 25, while the line lies 75 per cent from the negative side.
  return std::max(2, static_cast<int>(std::nearbyint(fCutMaxY * 100 / span)));
}

void TGLTransversalCutTool::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  if (aInfo.Picking) return;
  // The handles come before the section, so a placed point shows even when no section can be
  // computed.
  fStartScreenVertex.DoRender(bList.Batches);
  fEndScreenVertex.DoRender(bList.Batches);
  // The section follows the pointer at every frame: the drawing computes it (and tells the dialog).
  if (!const_cast<TGLTransversalCutTool*>(this)->CalculateCut(&fProfile)) return;
  TDrawBatch line;
  line.Primitive = TDrawPrimitive::dpLines;
  line.OnTop = true;
  line.Size = float(3 * GLLineScale());
  // dpLines takes separate segments, so each inner point is written twice, as the end of one and
  // the start of the next.
  for (size_t i = 0; i + 1 < fProfile.size(); ++i) {
    line.Data.push_back({{1, 0, 0, 1}, {0, 0, 1}, fProfile[i]});
    line.Data.push_back({{1, 0, 0, 1}, {0, 0, 1}, fProfile[i + 1]});
  }
  bList.Batches.push_back(std::move(line));
}

}  // namespace tarvik
