#pragma once
// What the editing tools of the 3D view share without a window: the mouse event as the view hands it on (button,
// shift state with the held buttons, pixel with y from the top), the cursor and tooltip rows a tool asks for, and
// the ground hit of a pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/tools/scene_tool.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

enum class TToolMouseButton : uint8_t { mbNone, mbLeft, mbRight, mbMiddle };

// The program's screen cursors the tools ask for.
enum TToolCursor : int {
  crToolUnchanged = -1000,  // the tool leaves the cursor as it is
  crToolDefault = 0,
  crToolCross = 102,
  crToolRectangle = 104,
  crToolDeleteTable = 105,
  crToolInsertPoint = 107,
  crToolMove = 111,
  crToolRotate = 112,
};

// The keys the tools answer to; every other key is tkOther.
enum class TToolKey : uint8_t { tkOther, tkLeft, tkUp, tkRight, tkDown, tkEscape };

struct TToolMouse {
  TToolMouseButton Button = TToolMouseButton::mbNone;
  TShiftState Shift = 0;
  int X = 0;
  int Y = 0;
};

struct TToolTipRow {
  std::string Title;  // empty: a row without title
  std::string Caption;
  bool operator==(const TToolTipRow&) const = default;
};

// What a tool asks of the view after an event: the cursor, and the tooltip's rows when it rewrote them.
struct TToolFeedback {
  int Cursor = crToolUnchanged;
  bool TooltipSet = false;
  std::vector<TToolTipRow> Tooltip;
  void ClearTooltip() {
    TooltipSet = true;
    Tooltip.clear();
  }
  void AddRow(std::string aTitle, std::string aCaption) { Tooltip.push_back({std::move(aTitle), std::move(aCaption)}); }
  void AddEmptyRow() { Tooltip.push_back({}); }
};

// The ray through the pixel met with the horizontal plane z = aZ, only in front of the ray's start; false when the
// ray is parallel to the plane or points away from it.
bool ToolGroundHit(const TViewCamera& aCamera, int aX, int aY, double aZ, TVector3f& bHit);
// The ray through the pixel met with the plane through aPoint of normal aNormal, in front of the ray's start.
bool ToolPlaneHit(const TViewCamera& aCamera, int aX, int aY, TVector3f aPoint, TVector3f aNormal, TVector3f& bHit);
// "X: x, Y: y, Z: z" in the texts' language, 3 decimals each; aLeadingBreak puts CR LF before it.
std::string ToolCoordRow(TVector3f aPoint, bool aLeadingBreak);
// The cursor and tooltip of a new vertex offered on an edge at aPoint, given in the frame the row is to show.
void ToolOfferInsertion(TToolFeedback& bFeedback, TVector3f aPoint);
// Over the view, in window pixels: a handle's filled square of aSize pixels with a white rim, and a line through
// points.
TToolOverlayShape ToolHandleShape(TVector3f aPixel, int aSize, TVector4f aColor);
TToolOverlayShape ToolLineShape(const std::vector<TVector3f>& aPixels, TVector4f aColor, bool aClosed,
                                float aWidth = 1.0f);
// The text of aKey with its first letter upper-case.
std::string ToolCapText(std::string_view aKey);
// The window pixel (y from the top) of a world point.
TVector3f ToolScreenOf(const TViewCamera& aCamera, TVector3f aWorld);

}  // namespace tarvik
