#pragma once
// The values of the pump dialog's editable curve plot: the titles, display multipliers and short names of the
// family shown, the axis limits computed from the family's curves (or from the pump's limits while the first curve
// is still empty), the line of a curve drawn across the visible frame, and where a dragged point may go: inside
// the frame, and a thirtieth of the visible x range away from its neighbours, so that the points stay in
// increasing x. The stored curves keep the pump's units; these values are in displayed units.
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TProfile;
class TPump;

struct TPumpCurveEditAxes {
  std::string TitleX, TitleY;
  // Displayed value = stored value x Mult; MultZ for the y of the other family of the page.
  double MultX = 1, MultY = 1, MultZ = 1;
  // Short names of x and y for the mouse label (at most 10 characters).
  std::string TitXL, TitYL;
};

// aShown: the family on the plot; aOther: the other family of the page (ppNone when none); the display unit of
// power: its multiplier (displayed = stored / aPowerMult) and name. Families outside 1..8 leave the titles empty
// and the multipliers 1.
TPumpCurveEditAxes PumpCurveEditAxes(tPumpParamType aShown, tPumpParamType aOther, double aPowerMult,
                                     const std::string& aPowerUnit);

// Axis limits (ValMin, ValMax of both axes) of family aShown: from 0 to the extents of every curve of the family;
// while the edited curve is slot 1 and holds at most one point, from 0 to the pump's limit for that family (60 %
// for the efficiency) or to that point when it lies beyond.
void PumpCurveEditLimits(const TPump& aPump, tPumpParamType aShown, const TProfile* aEdit, int aNoCourbe,
                         const TPumpCurveEditAxes& aAxes, TContentAxis& bX, TContentAxis& bY);

// The curve across the visible frame [aXLow, aXUp]: aNValues points evenly spaced from the larger of its first x
// and aXLow to the smaller of its last x and aXUp (displayed units). Empty for a curve without points.
std::vector<TContentPoint> PumpCurveEditLine(const TProfile& aCurve, const TPumpCurveEditAxes& aAxes, double aXLow,
                                             double aXUp, int aNValues = 60);

// Moves point aNoPoint (from 1) of the curve to the displayed position (aX, aY), limited to the visible frame and
// a thirtieth of the visible x range from its neighbours, and compiles the curve. Returns the stored point.
TContentPoint PumpCurveDragPoint(TProfile& bCurve, int aNoPoint, double aX, double aY, const TPumpCurveEditAxes& aAxes,
                                 const TContentAxis& aXAxis, const TContentAxis& aYAxis);

}  // namespace tarvik
