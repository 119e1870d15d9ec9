/*
 * Small stateless helpers for the editing tools: they turn pixels into scene points and back, and
 * build the texts and overlay shapes shown during an edit. The ground hit is the general plane hit
 * with a horizontal plane. Shape sizes and widths are multiplied by the line scale, while the
 * points passed in are taken as pixels already.
 */
#include "shading/tools/tool_input.h"

#include <cmath>

#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

bool ToolPlaneHit(const TViewCamera& aCamera, int aX, int aY, TVector3f aPoint, TVector3f aNormal, TVector3f& bHit) {
  TVector4f start{}, dir{};
  ScreenPointToRay(aCamera, aX, aY, start, dir);
  // Solves (start + t * dir - aPoint) . aNormal = 0 in double precision. From z = 10 with dir.z =
  // -0.5, the plane z = 0 is met at t = 20. The normal need not have unit length, as its length
  // cancels out of t. bHit is left untouched when the result is false.
  const double d = double(dir.x) * aNormal.x + double(dir.y) * aNormal.y + double(dir.z) * aNormal.z;
  if (std::fabs(d) < 1e-12) return false;
  const double t = ((aPoint.x - double(start.x)) * aNormal.x + (aPoint.y - double(start.y)) * aNormal.y +
                    (aPoint.z - double(start.z)) * aNormal.z) /
                   d;
  if (t < 0) return false;
  bHit = {static_cast<float>(start.x + t * dir.x), static_cast<float>(start.y + t * dir.y),
          static_cast<float>(start.z + t * dir.z)};
  return true;
}

bool ToolGroundHit(const TViewCamera& aCamera, int aX, int aY, double aZ, TVector3f& bHit) {
  return ToolPlaneHit(aCamera, aX, aY, {0, 0, static_cast<float>(aZ)}, {0, 0, 1}, bHit);
}

std::string ToolCoordRow(TVector3f aPoint, bool aLeadingBreak) {
  std::string s = aLeadingBreak ? "\r\n" : "";
  s += T("XCoord") + ": " + ReStr(aPoint.x, 0, 3) + ", " + T("YCoord") + ": " + ReStr(aPoint.y, 0, 3) + ", " +
       T("ZCoord") + ": " + ReStr(aPoint.z, 0, 3);
  return s;
}

std::string ToolCapText(std::string_view aKey) { return T(aKey, toCapital); }

TToolOverlayShape ToolHandleShape(TVector3f aPixel, int aSize, TVector4f aColor) {
  // Half the side, so the square is centred on the pixel: size 12 at line scale 1 reaches 6 pixels
  // each way.
  const float h = static_cast<float>(aSize * GLLineScale()) / 2;
  TToolOverlayShape s;
  s.Points = {{aPixel.x - h, aPixel.y - h, 0}, {aPixel.x + h, aPixel.y - h, 0}, {aPixel.x + h, aPixel.y + h, 0},
              {aPixel.x - h, aPixel.y + h, 0}};
  s.Fill = aColor;
  // A white rim, so that the handle shows on any colour.
  s.Outline = {1, 1, 1, 1};
  s.Width = static_cast<float>(GLLineScale());
  return s;
}

TToolOverlayShape ToolLineShape(const std::vector<TVector3f>& aPixels, TVector4f aColor, bool aClosed, float aWidth) {
  TToolOverlayShape s;
  s.Points = aPixels;
  s.Outline = aColor;
  s.Closed = aClosed;
  s.Width = static_cast<float>(aWidth * GLLineScale());
  return s;
}

void ToolOfferInsertion(TToolFeedback& bFeedback, TVector3f aPoint) {
  bFeedback.Cursor = crToolInsertPoint;
  // Rows set earlier are dropped, so the tooltip holds just the click hint and the coordinates.
  bFeedback.ClearTooltip();
  bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipInsertPointOnSegment"));
  bFeedback.AddRow("", ToolCoordRow(aPoint, true));
}

TVector3f ToolScreenOf(const TViewCamera& aCamera, TVector3f aWorld) {
  const TVector3f s = aCamera.WorldToScreen(aWorld);
  // WorldToScreen counts y from the bottom, the tools from the top: with Height 600, a y of 150
  // becomes 450.
  return {s.x, static_cast<float>(aCamera.Height - s.y), 0};
}

}  // namespace tarvik
