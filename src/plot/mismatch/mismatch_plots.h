#pragma once
// The graphs of the string mismatch study as plot content: the sub-array's plan with its inverter inputs and the
// wiring of the selected one, the principle curves of two strings (current or power against voltage) and their
// loss against the size of the difference, the curves of an input or of a specified spread of string voltages
// against the group of mean strings, and the loss against irradiance or spread width. Each reads the study's curves
// and geometry as its last computation left them and changes nothing; the loss curves are computed on demand by
// the caller (GetParamCurve), never by a paint.
#include <memory>
#include <vector>

#include "components/content/report_content.h"
#include "geometry/polygons.h"
#include "plot/content/curve_set_plot.h"
#include "tools/mismatch/mismatch_strings.h"
#include "util/math/profile.h"

namespace tarvik {

// One segment of a wiring drawing, in plan metres.
struct TMismSegment {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
// The wiring of input aNoInv: a drop at each end of every string, a bus per row of tables and a riser to the box,
// all on the side of the box that faces the strings; nothing for an input out of range.
std::vector<TMismSegment> MismInputWiring(const TMismatchStrings& aStudy, int aNoInv);

// One table in plan view over its first 20 m at most: its outline and its modules, coloured by the string they
// belong to (dark blue, orange, green, violet, fuchsia, then aqua for the sixth string across and beyond).
// The table's lower-left corner is drawn at (aOrigX, aOrigY).
TCurveSetContent MismTableContent(const TMismatchStrings& aStudy, double aOrigX = 0.5, double aOrigY = 0.5);
// The plan: strings grey (those of the selected input blue when there are several inputs), inputs green (the
// selected one violet), the selected input's wiring in green.
TCurveSetContent MismLayoutContent(const TMismatchStrings& aStudy);
// The principle case's two strings and their combination: aPlotMode 1 current, 2 power against voltage.
TCurveSetContent MismPrincipleContent(const TMismatchStrings& aStudy, int aPlotMode);
// The principle loss against its parameter (MismParamCurve).
TCurveSetContent MismPrincParamContent(const TMismatchStrings& aStudy);
// The strings of the selected input (wiring mode: a string without resistance, those of the largest and of the
// smallest resistance) or of the specified spread (the unperturbed string and those at + and - the width), one
// string each, with their maximum power points and their differences from the string without resistance.
TCurveSetContent MismIVStringsContent(const TMismatchStrings& aStudy);
// The selected input (wiring mode) or the specified spread as one array: its strings without resistance, with the
// mean resistance, and the sum of the mismatched strings, with both maximum power points.
TCurveSetContent MismIVArrayContent(const TMismatchStrings& aStudy);
// The histogram of the strings: the wire lengths of the selected input's strings (wiring mode), or the voltage
// deviations of the specified spread. Bins centred on origin + step x (i - 1): for a length L, a step of L / 15
// (at least 2 m) from 0; for a spread of b % (the Gaussian's width times its truncation), 0.2, 0.5 or 1 % from -b.
struct TMismHistogram {
  double Origin = 0, Step = 1;
  std::vector<int> Counts;
};
TMismHistogram MismStringsHistogram(const TMismatchStrings& aStudy);
TCurveSetContent MismDistribContent(const TMismatchStrings& aStudy);
// The loss against irradiance (wiring) or spread width: one curve per given loss curve, titled by its strings.
struct TMismParamSeries {
  int Strings = 0;
  std::unique_ptr<TProfile> Curve;
};
TCurveSetContent MismParametricContent(const TMismatchStrings& aStudy, int aMode,
                                       const std::vector<TMismParamSeries>& aSeries);

// ---- The plots of the study's dialog ----
// Each reads the study (not owned) at every paint through its content builder above, and keeps its own page
// margins; the dialog decides which one is shown and handles the mouse and the scale buttons.
class TMismPlot : public TCurveSetPlot {
 public:
  explicit TMismPlot(const TMismatchStrings& aMismatchStrings)
      : TCurveSetPlot(TCurveSetContent{}, tPlotMode::pmImage), MismatchStrings(aMismatchStrings) {}
  // The content of the next paint, from the study as it stands (the caller may then set the axes' ranges).
  virtual void BuildContent() = 0;
  const TMismatchStrings& MismatchStrings;

 protected:
  // The page margins this plot is created with (mm): left, bottom, and the frame's insets from the page's size;
  // a negative value keeps the engine's.
  struct TMargins {
    double Left = -1, Bottom = -1, RightInset = -1, BottomInset = -1;
  };
  void AdjustPageLayout() override;
  TMargins Margins;
};

class TMismatchTablePlot : public TMismPlot {
 public:
  explicit TMismatchTablePlot(const TMismatchStrings& aStudy);
  void BuildContent() override;
  // A four-corner outline: (x, y), (x + length, y), (x + length, y + width), (x, y + width).
  static TPoly2D ConstructRect(double aOrigX, double aOrigY, double aLength, double aWidth);
  double XOrigShift = 0.5, YOrigShift = 0.5;  // m: where the table's lower-left corner is drawn
};

class TMismatchLayoutPlot : public TMismPlot {
 public:
  explicit TMismatchLayoutPlot(const TMismatchStrings& aStudy);
  void BuildContent() override;
  double XOffset = 0, YOffset = 0;  // m: a pan of both axes, set by the dialog
};

class TMismPrinciplePlot : public TMismPlot {
 public:
  // aPlotMode 1 current, 2 power against voltage.
  TMismPrinciplePlot(const TMismatchStrings& aStudy, int aPlotMode);
  void BuildContent() override;
  TMismPlotKind MismPlotKind = pkPrinciple;
  int PlotMode = 1;
  // The principle case drawn last: another case is a new drawing, its axes fitted afresh (CaseChanged).
  TMismMode PrincipleModeA = mmRWiring;
  bool CaseChanged = false;
};

class TMismPrincParamPlot : public TMismPlot {
 public:
  explicit TMismPrincParamPlot(const TMismatchStrings& aStudy);
  void BuildContent() override;
  TMismPlotKind MismPlotKind = pkPrinciple;
  TMismMode PrincipleModeA = mmRWiring;
};

class TMismIVStringPlot : public TMismPlot {
 public:
  explicit TMismIVStringPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) { ScaleUpDownBits = 1 | 16; }
  void BuildContent() override;
};

class TMismIVArrayPlot : public TMismPlot {
 public:
  explicit TMismIVArrayPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) { ScaleUpDownBits = 1 | 16; }
  void BuildContent() override;
};

class TStringsDistribPlot : public TMismPlot {
 public:
  explicit TStringsDistribPlot(const TMismatchStrings& aStudy);
  void BuildContent() override;
};

class TMismParametricPlot : public TMismPlot {
 public:
  explicit TMismParametricPlot(const TMismatchStrings& aStudy) : TMismPlot(aStudy) {}
  void BuildContent() override;
  // The loss curves to draw, computed and kept by the caller (GetParamCurve) for the study's curve mode; none
  // while null.
  const std::vector<TMismParamSeries>* Series = nullptr;
};

}  // namespace tarvik
