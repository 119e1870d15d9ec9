/*
 * Turns left clicks and modified arrow keys into Vertex1 and Vertex2 of the edited ground image,
 * and draws the two points with their arrows over the view. fTag says which point is next: a click
 * sets it and passes the turn, an arrow key moves it and keeps the turn. Both paths end in
 * Defined, which tells the image and then the listeners. The mouse, key and drawing paths first
 * ask Active, so they do nothing without an image or once its transformation is on.
 */
#include "shading/tools/ground_image_tool.h"

#include <algorithm>

#include "shading/ground/ground_image.h"
#include "util/core/texts.h"

namespace tarvik {

TGroundImageTool::TGroundImageTool(const TViewCamera* aCamera) : fCamera(aCamera) {}

TGroundImageTool::~TGroundImageTool() {
  if (fToken) *fToken = nullptr;
}

void TGroundImageTool::SetEditedGroundImage(TShdGroundImage* aImage) {
  // The listener left on the former image holds a weak reference to this token; nulling and
  // releasing it makes that listener do nothing, so a later deletion of that image cannot drop the
  // new one.
  if (fToken) *fToken = nullptr;
  fToken.reset();
  fImage = aImage;
  if (fImage == nullptr) return;
  fTag = 0;
  fToken = std::make_shared<TGroundImageTool*>(this);
  std::weak_ptr<TGroundImageTool*> token = fToken;
  fImage->OnDelete.push_back([token](TShdObject&) {
    if (auto p = token.lock(); p && *p) (*p)->SetEditedGroundImage(nullptr);
  });
}

bool TGroundImageTool::Active() const { return fImage != nullptr && !fImage->TransformOn; }

void TGroundImageTool::Defined() {
  fImage->StructureChanged();
  // A copy is walked, so a listener may add to or take from OnVertexDefined while it is being
  // called.
  const auto listeners = OnVertexDefined;
  for (const auto& l : listeners)
    if (l) l(*this);
}

void TGroundImageTool::OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& /*bFeedback*/) {
  if (!Active() || aMouse.Button != TToolMouseButton::mbLeft) return;
  const TVector3f o{static_cast<float>(fImage->DOrigine.X), static_cast<float>(fImage->DOrigine.Y),
                    static_cast<float>(fImage->DOrigine.Z)};
  TVector3f hit{};
  // The ray is cut with the horizontal plane at the origin's height and the point kept relative to
  // the origin: with the origin at (10, 5, 2), a hit at (13, 9, 2) gives (3, 4, 0).
  if (!ToolPlaneHit(*fCamera, aMouse.X, aMouse.Y, o, {0, 0, 1}, hit)) return;
  (fTag == 0 ? fImage->Vertex1 : fImage->Vertex2) = {hit.x - o.x, hit.y - o.y, 0};
  fTag = 1 - fTag;
  Defined();
  bHandled = true;
}

void TGroundImageTool::OnMouseMove(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
  if (!Active() || aMouse.Shift != 0) return;
  bFeedback.Cursor = crToolCross;
  bFeedback.ClearTooltip();
  bFeedback.AddRow(ToolCapText("TooltipLeftClick"), fTag == 0 ? "Define X1" : "Define X2");
  bHandled = true;
}

void TGroundImageTool::OnKeyUp(TToolKey aKey, TShiftState aShift, bool& bHandled) {
  if (!Active()) return;
  // Alt is kept in the mask so that Ctrl+Alt matches no step; a step of 0 leaves d null and the
  // key unhandled.
  const TShiftState mods = aShift & (ssShift | ssCtrl | ssAlt);
  const double step = mods == ssCtrl ? 0.01 : mods == ssShift ? 0.1 : mods == (ssShift | ssCtrl) ? 1 : 0;
  TVector3f d{};
  switch (aKey) {
    case TToolKey::tkLeft: d.x = static_cast<float>(step); break;
    case TToolKey::tkUp: d.y = static_cast<float>(-step); break;
    case TToolKey::tkRight: d.x = static_cast<float>(-step); break;
    case TToolKey::tkDown: d.y = static_cast<float>(step); break;
    default: break;
  }
  if (d.x == 0 && d.y == 0) return;
  bHandled = true;
  TVector3f& v = fTag == 0 ? fImage->Vertex1 : fImage->Vertex2;
  v = v + d;
  Defined();
}

// An arrow as the view shows a solid one: its shaft and its head (within the arrow's length, the tip on To) laid
// across the line of sight, so that they keep their width from every side but along the arrow itself.
void TGroundImageTool::ArrowShape(const TArrow& aArrow, TVector4f aColor,
                                  std::vector<TToolOverlayShape>& bShapes) const {
  const TVector3f d = aArrow.To - aArrow.From;
  const double len = VectorLength3f(d);
  // Written as a negation to refuse a NaN length too; a point already on its target gets no arrow.
  if (!(len > 1e-6)) return;
  const TVector3f u = d * static_cast<float>(1.0 / len);
  const TVector3f sight = fCamera->Orthogonal ? fCamera->Direction() : aArrow.To - fCamera->Position;
  TVector3f side = CrossProduct3f(u, sight);
  const double sideLen = VectorLength3f(side);
  if (!(sideLen > 1e-9)) {
    // Seen along its own line the arrow is its head's point.
    bShapes.push_back(ToolLineShape({ToolScreenOf(*fCamera, aArrow.From), ToolScreenOf(*fCamera, aArrow.To)},
                                    aColor, false, 2));
    return;
  }
  side = side * static_cast<float>(1.0 / sideLen);
  TToolOverlayShape shape;
  shape.Fill = shape.Outline = aColor;
  shape.Width = 2;
  // A head longer than the arrow is cut to it: with a length of 3 and a head of 4 the base falls
  // on From and the shaft has no length.
  const TVector3f base = aArrow.To - u * static_cast<float>(std::min(aArrow.HeadHeight, len));
  const TVector3f w = side * static_cast<float>(aArrow.ShaftRadius), r = side * static_cast<float>(aArrow.HeadRadius);
  const TVector3f s0 = ToolScreenOf(*fCamera, aArrow.From + w), s1 = ToolScreenOf(*fCamera, aArrow.From - w),
                  s2 = ToolScreenOf(*fCamera, base - w), s3 = ToolScreenOf(*fCamera, base + w);
  shape.Triangles = {s0, s1, s2, s2, s3, s0, ToolScreenOf(*fCamera, base + r), ToolScreenOf(*fCamera, base - r),
                     ToolScreenOf(*fCamera, aArrow.To)};
  shape.Points = {s0, s1, s2, s3};
  bShapes.push_back(std::move(shape));
}

void TGroundImageTool::BuildOverlay(std::vector<TToolOverlayShape>& bShapes) const {
  TVector3f x1{}, x2{};
  TArrow a1, a2;
  if (!Drawing(x1, x2, a1, a2)) return;
  const TVector4f red{1, 0, 0, 1};
  for (const TArrow& a : {a1, a2}) ArrowShape(a, red, bShapes);
  // The two handles are named "X1" and "X2" but drawn without those names: a screen handle draws no label (the
  // editor's handles never do), and the tooltip's "Define X1" / "Define X2" tells which point the next click sets.
  for (TVector3f x : {x1, x2}) bShapes.push_back(ToolHandleShape(ToolScreenOf(*fCamera, x), 10, red));
}

bool TGroundImageTool::Drawing(TVector3f& bX1, TVector3f& bX2, TArrow& bArrow1, TArrow& bArrow2) const {
  if (!Active()) return false;
  TVector3f o{static_cast<float>(fImage->DOrigine.X), static_cast<float>(fImage->DOrigine.Y),
              static_cast<float>(fImage->DOrigine.Z)};
  // The arrows' unit grows with the distance to keep their apparent size: in perspective from 300
  // m, s is 2, so the head is 8 long with radius 2 and the shaft's radius is 0.2.
  double s = 0;
  if (fCamera->Orthogonal)
    s = 0.35 / fCamera->SceneScale * 1920.0 / std::max(fCamera->Width, 1);
  else
    s = VectorLength3f(fCamera->Position - o) / 150.0;
  bX1 = fImage->LocalToAbsolute(fImage->Vertex1);
  bX2 = fImage->LocalToAbsolute(fImage->Vertex2);
  auto arrow = [s](TVector3f from, TVector3f to) { return TArrow{from, to, 4 * s, s, 0.1 * s}; };
  bArrow1 = arrow(bX1, o);
  // Moved only after the first arrow is made, which ends at the origin itself: with the origin at
  // x = 100 and a distance of 20, the second ends at x = 80.
  o.x -= static_cast<float>(fImage->DistanceX1_X2);
  bArrow2 = arrow(bX2, o);
  return true;
}

}  // namespace tarvik
