/*
 * Translates the view's mouse and key events into the plain values the wrapped tools take, then
 * applies the cursor and tooltip rows they answer.
 */
#include "shading/tools/dispatched_tools.h"

namespace tarvik {

TToolMouse DispatchedMouse(TMouseButton aButton, TShiftState aShift, int aX, int aY) {
  // A button that is neither right nor middle counts as left.
  TToolMouseButton b = TToolMouseButton::mbLeft;
  if (aButton == TMouseButton::mbRight) b = TToolMouseButton::mbRight;
  if (aButton == TMouseButton::mbMiddle) b = TToolMouseButton::mbMiddle;
  return {b, aShift, aX, aY};
}

TToolMouse DispatchedMove(TShiftState aShift, int aX, int aY) { return {TToolMouseButton::mbNone, aShift, aX, aY}; }

TToolKey DispatchedKey(int aKey) {
  switch (aKey) {
    case kVKLeft: return TToolKey::tkLeft;
    case kVKUp: return TToolKey::tkUp;
    case kVKRight: return TToolKey::tkRight;
    case kVKDown: return TToolKey::tkDown;
    case kVKEscape: return TToolKey::tkEscape;
    default: return TToolKey::tkOther;
  }
}

void ApplyToolFeedback(const TToolFeedback& aFeedback, TToolViewer* aViewer, TGLTooltip* aTooltip) {
  if (aFeedback.Cursor != crToolUnchanged && aViewer != nullptr) aViewer->SetCursor(aFeedback.Cursor);
  // The cursor is already set here, whatever happens to the tooltip. A tooltip marked as set but
  // without rows is simply cleared.
  if (!aFeedback.TooltipSet || aTooltip == nullptr) return;
  aTooltip->Clear();
  for (const TToolTipRow& r : aFeedback.Tooltip) aTooltip->AddRow(r.Title, r.Caption);
}

}  // namespace tarvik
