/*
 * Routes the 3D view's mouse and keyboard events to an ordered list of tools and implements two
 * such tools, the rubber-band rectangle and the lasso. An event enters through one of the
 * dispatcher's public methods, which wraps the tool call in a lambda for Offer; Offer walks the
 * list and carries one handled flag from tool to tool. Both selection layers gather pixel
 * positions between press and release, hand them to OnSelectionEnd, then reset and hide
 * themselves. While a layer is drawing, CollectOverlays fetches its outline and fill.
 */
#include "shading/tools/scene_tool.h"

#include <algorithm>
#include <cmath>

#include "geometry/triangulation.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {

namespace {

// The rubber bands' fill (112, 147, 219 at 20 %) and dashed black outline, two pixels on and two off.
constexpr TVector4f kSelectionLayerFill{0.439216f, 0.576471f, 0.858824f, 0.2f};
// Each hex digit C is 1100 in binary, so of every four pixels 2 and 3 are lit and 0 and 1 stay
// dark.
constexpr uint16_t kSelectionLayerPattern = 0xCCCC;

// Closed keeps its default of true here; the rectangle relies on that, the lasso sets it itself.
TToolOverlayShape SelectionLayerShape() {
  TToolOverlayShape s;
  s.Fill = kSelectionLayerFill;
  s.Outline = {0, 0, 0, 1};
  s.Pattern = kSelectionLayerPattern;
  s.Width = static_cast<float>(GLLineScale());
  return s;
}

}  // namespace

int ToolSgnLatProjet(TToolViewer& aViewer) {
  const TGLShdScene* s = aViewer.SceneObjects();
  const TShdScene* scene = s != nullptr ? s->ParentOmbrage() : nullptr;
  return scene != nullptr ? scene->SgnLatProjet() : 1;
}

bool RayPlaneHit(const TVector4f& aRayStart, const TVector4f& aRayVector, TVector3f aPoint, TVector3f aNormal,
                 TVector3f& bHit) {
  // Neither the ray vector nor the normal needs unit length, as their scale cancels out in t. With
  // start z = 10, vector z = -2 and the plane z = 0 with normal (0, 0, 1), d is -2, t is -10 / -2
  // = 5 and the hit lies at z = 10 + 5 * -2 = 0.
  const double d = double(aRayVector.x) * aNormal.x + double(aRayVector.y) * aNormal.y + double(aRayVector.z) * aNormal.z;
  if (std::fabs(d) <= 1e-30) return false;
  const double t = ((double(aPoint.x) - aRayStart.x) * aNormal.x + (double(aPoint.y) - aRayStart.y) * aNormal.y +
                    (double(aPoint.z) - aRayStart.z) * aNormal.z) /
                   d;
  // A start lying on the plane (t = 0) counts as a hit. On every false return bHit keeps its
  // former value.
  if (t < 0) return false;
  bHit = {float(aRayStart.x + t * aRayVector.x), float(aRayStart.y + t * aRayVector.y),
          float(aRayStart.z + t * aRayVector.z)};
  return true;
}

std::string ToolCapitalized(std::string aText) {
  // Only ASCII letters change; the first byte of an accented UTF-8 letter falls outside the range
  // and stays as it is.
  if (!aText.empty() && aText[0] >= 'a' && aText[0] <= 'z') aText[0] = char(aText[0] - 'a' + 'A');
  return aText;
}

TGLMouseKeyboardHandlingTool::TGLMouseKeyboardHandlingTool(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : fViewer(aViewer), fTooltip(aTooltip) {}

TVector4f TGLMouseKeyboardHandlingTool::PickableColor(const TNodeRenderInfo& aInfo, TVector4f aColor,
                                                      int aIndex) const {
  if (!aInfo.Picking) return aColor;
  const int id = PickRegistry().IdOf(this, aIndex);
  return id < 0 ? TVector4f{0, 0, 0, 1} : PickIdToColor(id);
}

// ---- Rectangle ----

TGLRectangleSelectionLayer::TGLRectangleSelectionLayer(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip) {
  // Hidden, the layer is passed over by the dispatcher for events and drawing alike. It takes part
  // once its user sets Visible or calls OnMouseDown directly, which shows it.
  Visible = false;
}

// OnSelectionEnd survives, so the layer can be used again, but it has to be made visible anew.
void TGLRectangleSelectionLayer::Reset() {
  fStartX = fStartY = fEndX = fEndY = 0;
  fDrawing = false;
  Visible = false;
}

void TGLRectangleSelectionLayer::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int aX, int aY,
                                             bool& bHandled) {
  if (aButton != TMouseButton::mbLeft) return;
  Reset();
  // Has to follow Reset, which hides the layer and clears fDrawing.
  Visible = true;
  fDrawing = true;
  // Start and end coincide at first, so a click without a move hands over an empty rectangle.
  fStartX = fEndX = aX;
  fStartY = fEndY = aY;
  bHandled = true;
}

void TGLRectangleSelectionLayer::OnMouseMove(TShiftState /*aShift*/, int aX, int aY, bool& bHandled) {
  if (!fDrawing) return;
  fEndX = aX;
  fEndY = aY;
  bHandled = true;
  if (fViewer != nullptr) fViewer->Repaint();
}

void TGLRectangleSelectionLayer::OnMouseUp(TMouseButton /*aButton*/, TShiftState aShift, int /*aX*/, int /*aY*/,
                                           bool& bHandled) {
  // The callback comes before Reset, which zeroes the corners. A drag from (100, 80) to (40, 120)
  // arrives as Left 100, Top 80, Right 40, Bottom 120, so the receiver orders the sides if it
  // needs them ordered.
  if (fDrawing && OnSelectionEnd) OnSelectionEnd(TRect{fStartX, fStartY, fEndX, fEndY}, aShift);
  bHandled = true;
  Reset();
}

void TGLRectangleSelectionLayer::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  if (!fDrawing) return;
  TToolOverlayShape s = SelectionLayerShape();
  const auto p = [](int x, int y) { return TVector3f{float(x), float(y), 0}; };
  // The corners run round the rectangle, so the outline does not cross itself; Closed joins the
  // fourth to the first.
  s.Points = {p(fStartX, fStartY), p(fEndX, fStartY), p(fEndX, fEndY), p(fStartX, fEndY)};
  bShapes.push_back(std::move(s));
}

// ---- Lasso ----

TGLLassoSelectionLayer::TGLLassoSelectionLayer(TToolViewer* aViewer, TGLTooltip* aTooltip)
    : TGLMouseKeyboardHandlingTool(aViewer, aTooltip) {
  Visible = false;
}

void TGLLassoSelectionLayer::Reset() {
  fPoints.clear();
  fTesselatedPoints.clear();
  fDrawing = false;
  Visible = false;
}

void TGLLassoSelectionLayer::OnMouseDown(TMouseButton aButton, TShiftState /*aShift*/, int aX, int aY,
                                         bool& bHandled) {
  if (aButton != TMouseButton::mbLeft) return;
  Reset();
  Visible = true;
  fDrawing = true;
  fPoints.push_back({aX, aY});
  bHandled = true;
}

void TGLLassoSelectionLayer::OnMouseMove(TShiftState /*aShift*/, int aX, int aY, bool& bHandled) {
  if (!fDrawing) return;
  bHandled = true;
  bool added = false;
  // The distance is taken from the last kept point, not the last move, so slow movements add up
  // until they pass the limit. From (0, 0) the position (6, 8) is exactly 10 away and is dropped,
  // while (6, 9) is kept.
  if (fPoints.empty() || std::hypot(double(aX - fPoints.back().X), double(aY - fPoints.back().Y)) > 10.0) {
    fPoints.push_back({aX, aY});
    added = true;
  }
  // The whole outline is triangulated again for each new point, since a point can change the fill
  // anywhere. The contour has the order of fPoints, so the resulting indices apply to fPoints
  // directly.
  if (added && fPoints.size() > 3) {
    TVertexArray contour;
    for (const TPoint& p : fPoints) contour.push_back({float(p.X), float(p.Y), 0});
    std::vector<int32_t> tri;
    // Cleared before the attempt: if the triangulation fails, no stale fill remains and only the
    // outline is drawn.
    fTesselatedPoints.clear();
    if (TriangulatePolygonIndices(contour, tri))
      for (int32_t i : tri) fTesselatedPoints.push_back(fPoints[size_t(i)]);
  }
  if (fViewer != nullptr) fViewer->Repaint();
}

void TGLLassoSelectionLayer::OnMouseUp(TMouseButton /*aButton*/, TShiftState aShift, int /*aX*/, int /*aY*/,
                                       bool& bHandled) {
  if (fDrawing && OnSelectionEnd) {
    TIntPath path;
    // The path is left open, its first point not repeated at the end, and may hold a single point
    // after a click.
    for (const TPoint& p : fPoints) path.push_back(ClipperLib::IntPoint(p.X, p.Y));
    OnSelectionEnd(path, aShift);
  }
  Reset();
  bHandled = true;
}

void TGLLassoSelectionLayer::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  if (!fDrawing || fPoints.empty()) return;
  TToolOverlayShape s = SelectionLayerShape();
  for (const TPoint& p : fPoints) s.Points.push_back({float(p.X), float(p.Y), 0});
  for (const TPoint& p : fTesselatedPoints) s.Triangles.push_back({float(p.X), float(p.Y), 0});
  // Two points are one open segment; from three on the outline closes.
  s.Closed = fPoints.size() > 2;
  // Without triangles the overlay would fill Points as a convex polygon, which a lasso need not
  // be; alpha 0 leaves just the outline.
  if (s.Triangles.empty()) s.Fill.w = 0;
  bShapes.push_back(std::move(s));
}

// ---- Dispatcher ----

void TSceneToolDispatcher::Insert(std::unique_ptr<TGLMouseKeyboardHandlingTool> aTool, int aPlace) {
  if (!aTool) return;
  const int n = static_cast<int>(fTools.size());
  // With two tools in the list, -1 and 5 both give place 2, and 0 puts the new tool in front of
  // both.
  const int at = aPlace < 0 ? n : std::min(aPlace, n);
  fTools.insert(fTools.begin() + at, std::move(aTool));
}

void TSceneToolDispatcher::Remove(const TGLMouseKeyboardHandlingTool* aTool) {
  // Erasing the entry destroys the tool, so pointers returned by Add are dangling afterwards. A
  // pointer not in the list removes nothing.
  std::erase_if(fTools, [aTool](const auto& t) { return t.get() == aTool; });
}

// Without aStopAtHandled the flag is not reset between tools, so a later tool can see that an
// earlier one took the event.
template <class F>
bool TSceneToolDispatcher::Offer(F&& aCall, bool aStopAtHandled) {
  bool handled = false;
  // A tool may change the list's visibility flags while it handles the event, never the list itself.
  for (size_t i = 0; i < fTools.size(); ++i) {
    TGLMouseKeyboardHandlingTool& t = *fTools[i];
    // Tested at each tool's turn, so a tool hidden or disabled by an earlier one during this same
    // event is skipped.
    if (!t.Visible || !t.Enabled) continue;
    aCall(t, handled);
    if (handled && aStopAtHandled) break;
  }
  return handled;
}

// Leaves the tooltip unplaced; the callers do that once the tools have written their text.
bool TSceneToolDispatcher::MoveOnly(TShiftState aShift, int aX, int aY) {
  fTooltip.Clear();
  return Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnMouseMove(aShift, aX, aY, h); }, true);
}

bool TSceneToolDispatcher::MouseDown(TMouseButton aButton, TShiftState aShift, int aX, int aY) {
  fTooltip.Clear();
  const bool handled =
      Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnMouseDown(aButton, aShift, aX, aY, h); }, true);
  // The result is dropped because the caller asks about the press alone. MoveOnly empties the
  // tooltip again, so text written during the press gives way to that of the move.
  MoveOnly(aShift, aX, aY);
  fTooltip.Update(aX, aY);
  return handled;
}

bool TSceneToolDispatcher::MouseMove(TShiftState aShift, int aX, int aY) {
  const bool handled = MoveOnly(aShift, aX, aY);
  fTooltip.Update(aX, aY);
  return handled;
}

bool TSceneToolDispatcher::MouseUp(TMouseButton aButton, TShiftState aShift, int aX, int aY) {
  fTooltip.Clear();
  const bool handled =
      Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnMouseUp(aButton, aShift, aX, aY, h); }, true);
  fTooltip.Update(aX, aY);
  return handled;
}

bool TSceneToolDispatcher::MouseWheel(TShiftState aShift, int aWheelDelta, int aX, int aY) {
  return Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnMouseWheel(aShift, aWheelDelta, aX, aY, h); },
               false);
}

// The key goes by reference through the tools, so a change made by one is seen by the next and by
// the caller.
bool TSceneToolDispatcher::KeyDown(int& bKey, TShiftState aShift) {
  return Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnKeyDown(bKey, aShift, h); }, true);
}

bool TSceneToolDispatcher::KeyUp(int& bKey, TShiftState aShift) {
  return Offer([&](TGLMouseKeyboardHandlingTool& t, bool& h) { t.OnKeyUp(bKey, aShift, h); }, true);
}

void TGLMouseKeyboardHandlingTool::CollectDrawLists(const TNodeRenderInfo& aInfo,
                                                    std::vector<TNodeDrawList>& bLists) const {
  TNodeDrawList l;
  BuildList(aInfo, l);
  if (!l.Batches.empty()) bLists.push_back(std::move(l));
}

void TSceneToolDispatcher::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  // Enabled is not asked here: a disabled tool that is visible gets no events but is still drawn.
  for (const auto& t : fTools)
    if (t->Visible) t->CollectDrawLists(aInfo, bLists);
}

void TSceneToolDispatcher::CollectOverlays(std::vector<TToolOverlayShape>& bShapes) const {
  for (const auto& t : fTools)
    if (t->Visible) t->BuildOverlay(bShapes);
}

}  // namespace tarvik
