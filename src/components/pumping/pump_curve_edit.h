#pragma once
// The values of the pump dialog's editable curve plot: the titles, display multipliers and short names of the
// family shown, the axis limits computed from the family's curves (or from the pump's limits while the first curve
// is still empty), the line of a curve drawn across the visible frame, and where a dragged point may go: inside
// the frame, and a thirtieth of the visible x range away from its neighbours, so that the points stay in
// increasing x. The stored curves keep the pump's units; these values are in displayed units.
#include <array>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TProfile;
class TPump;

// The kinds of the main and the associated curve of an edited or printed profile plot.
using TPumpParamTypes = std::array<tPumpParamType, 2>;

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

// The curves of one page of the pump dialog: one family (the main kind) or two sharing their abscissas (the main
// kind and an associated one, as head and power against flow), up to 8 curves of each, one of them highlighted
// (EditProfile, and AssocProfile the curve of the other kind with the same number). The curves belong to the pump
// and are edited in place; the list entries name each curve with its parameter.
class TPumpCurveSession {
 public:
  explicit TPumpCurveSession(TPump& aPump) : fPump(aPump) {}

  // The page opened for aMain (and aAssoc, ppNone for a one-kind page): at least one curve (a first curve is
  // added and seeded when the pump has none), curve 1 highlighted.
  void Open(tPumpParamType aMain, tPumpParamType aAssoc);
  // The list's entries (the curves of the main kind, then those of the associated kind); a missing associated
  // curve is created first with the abscissas of its main curve and zero ordinates.
  std::vector<std::string> Entries();
  // Entry aIndex (from 0) highlighted: a curve without points is seeded (curve 1 from the nominal values, a
  // later one with the ends of the curve before it at 80 %). False (nothing highlighted) outside the entries.
  bool Select(int aIndex);
  // The list entry of the highlighted curve (from 0), -1 when none.
  int SelectedEntry() const;
  // A curve added to each kind of the page and highlighted; false at 8 curves (the caller says why).
  bool AddCurve();
  // The highlighted curve number deleted in each kind (never the last curve left); the families put in order.
  bool DeleteCurve();

  // Point aNoPoint (from 1) of the highlighted curve deleted, and the same point of the associated curve; never
  // the first point. True when a point went.
  bool DeletePoint(int aNoPoint);
  // A point inserted at the displayed position (aX, aY) in the highlighted curve, and at aX in the associated
  // curve with an ordinate from its neighbours; returns the new point's number there (0 when nothing was added).
  int InsertPoint(double aX, double aY);
  // The displayed values of the value table (X and the highlighted kind's and the other kind's Y, in display
  // units) written into the curves and compiled (unless aCompile is false).
  void TableToCurves(const std::array<float, 8>& aX, const std::array<float, 8>& aYMain,
                     const std::array<float, 8>& aYAssoc, bool aCompile);

  // The kinds: element 1 the main kind, 2 the associated one.
  TPumpParamTypes TypeCourbe{ppNone, ppNone};
  int NTypeCourbe = 1;
  int NoTypeCourbe = 1;  // the kind of the highlighted curve (1 main, 2 associated)
  int NCourbes = 0;
  int NoCourbe = 0;
  TProfile* EditProfile = nullptr;
  TProfile* AssocProfile = nullptr;
  // Display multipliers of X, of the highlighted curve's Y and of the other curve's Y (set by the page).
  TPumpCurveEditAxes Axes;

  tPumpParamType MainKind() const { return TypeCourbe[0]; }
  tPumpParamType HighlightedKind() const { return TypeCourbe[static_cast<size_t>(NoTypeCourbe - 1)]; }
  tPumpParamType OtherKind() const { return NTypeCourbe > 1 ? TypeCourbe[static_cast<size_t>(2 - NoTypeCourbe)] : ppNone; }
  TPump& Pump() const { return fPump; }

 private:
  void Seed(TProfile& bCurve, tPumpParamType aKind, int aNoCourbe);
  TPump& fPump;
};

}  // namespace tarvik
