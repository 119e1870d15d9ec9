#include "ui/modulelayout/ml_mouse_rules.h"

#include <algorithm>

namespace tarvik::ui {

tMouseTool MLPressTool(const TMLPress& aPress, const TMLHit& aHit) {
  const bool right = aPress.Button == tMLButton::Right;
  // Ctrl gathers tables into (left) or out of (right) the multiple selection, on the pages that edit tables.
  if (aHit.Table >= 1 && aPress.Ctrl && (aPress.Page == tMLPage::Mechanical || aPress.Page == tMLPage::Electrical))
    return right ? tMouseTool::mtTabledeSel : tMouseTool::mtTableSel;
  if (aHit.Table >= 1 && (aHit.Module >= 1 || aHit.PolyPlace >= 1)) {
    switch (aPress.Page) {
      case tMLPage::Mechanical:
        if (right) return aHit.PolyPlace == 1 ? tMouseTool::mtDelPolyModule : aHit.Module >= 1 ? tMouseTool::mtLast
                                                                                              : tMouseTool::mtNone;
        // Restoring or adding needs a module of the orientation still to place; without one the press only
        // tells so.
        if (aPress.ModulesAvailable < 1) return tMouseTool::mtLast;
        if (aHit.Module >= 1 && aHit.Suppressed) return tMouseTool::mtLast;
        if (aHit.PolyPlace == 2) return tMouseTool::mtSetPolyModule;
        return tMouseTool::mtNone;
      case tMLPage::Electrical:
        if (right) return tMouseTool::mtRemAttrib;
        if (aHit.Module < 1 || aHit.Suppressed) return tMouseTool::mtNone;
        if (aHit.Attributed && aPress.SwapMode) return tMouseTool::mtMoveAttrib;
        if (aHit.Attributed || aPress.StringChosen >= 1) return tMouseTool::mtSetAttrib;
        return tMouseTool::mtNone;
      case tMLPage::Shadings3D:
        if (right && aHit.Module >= 1 && !aHit.Suppressed) return tMouseTool::mtPaintCurves;
        return tMouseTool::mtNone;
      case tMLPage::IVCurve: return tMouseTool::mtNone;
    }
  }
  // A press beside the tables of a zoomed drawing drags it.
  if (aHit.Table < 1 && aPress.Zoom != 1.0 && aPress.Button == tMLButton::Left) return tMouseTool::mtSceneDragging;
  return tMouseTool::mtNone;
}

double MLPannedLow(double aLowAtStart, double aMoved, double aMax) {
  return std::min(std::max(aLowAtStart - aMoved, 0.0), aMax - 2.0);
}

}  // namespace tarvik::ui
