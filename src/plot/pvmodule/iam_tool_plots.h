#pragma once
// The three plots of the IAM tool: the IAM curve (its profile's points editable with the mouse in the user-defined
// law) with optional comparison laws, the loss factor on isotropic diffuse or albedo against the plane tilt, and
// the yearly loss factor on beam or global of a meteo file against the tilt.
#include <cstdint>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"
#include "plot/editing/iam_plot.h"

namespace tarvik {

class TIAM;
class TMeteo;
class TIAMYearCache;

// The comparison laws of the IAM curve (check boxes of the tool) and the b0 of its two ASHRAE laws.
struct TIAMToolComparisons {
  bool DrawFresnel = false, DrawFresnelAR = false, DrawSandia = false, DrawAshrae1 = false, DrawAshrae2 = false;
  double B0_IAM_1 = 0.05, B0_IAM_2 = 0.04;
  bool Any() const { return DrawFresnel || DrawFresnelAR || DrawSandia || DrawAshrae1 || DrawAshrae2; }
};

// Values of each computed curve of the IAM curve plot.
inline constexpr int kIAMToolNPas = 60;

// The IAM curve's content: X 0 to 90° (divisions 10°), Y 0 to 1.1 (0.1), a dotted line at 1; channel 1 the
// profile's points for the profile laws, channel 2 the IAM's law (60 values); the comparisons in order Fresnel
// (blue), Fresnel AR (green), Sandia (orange), ASHRAE 1 (violet), ASHRAE 2 (red), each with its legend entry; with no
// comparison on an ASHRAE law, the law written beside the curve. The IAM is given back as it was.
// bEditable: the points may be moved (user-defined profile).
TCurveSetContent IAMToolPlotContent(TIAM& aIAM, const TIAMToolComparisons& aComparisons, bool aButtonDown,
                                    bool& bEditable);

// The layout the tool's three plots share, mm: left and bottom margins 9, the frame the page less 16 across and 18
// up; the legend of the curves' titles starts 20 mm above the bottom margin.
inline constexpr TCurveSetPlot::TPageLayout kIAMToolPageLayout{9, 9, 16, 18};
inline constexpr double kIAMToolLegendAboveMm = 20;

// The IAM curve with its mouse edits (the IAM plot's editing rules).
class TIAMToolPlot : public TIAMPlot {
 public:
  explicit TIAMToolPlot(TIAM& aIAM);
  void Paint() override;
  TIAMToolComparisons Comparisons;

 protected:
  // The tool's window lays its plot out as the other plots of the tool, not as the dialogs' small image of the IAM.
  void AdjustPageLayout() override { TCurveSetPlot::AdjustPageLayout(); }
  void PlaceLegendStart() override { TCurveSetPlot::PlaceLegendStart(); }
};

// DiffuseMode 1 diffuse, 2 albedo, 3 both: the loss factor (1 - IAM factor) x 100 at 20 tilts from 0 to 90°.
TCurveSetContent IAMDiffusePlotContent(const TIAM& aIAM, int aDiffuseMode);
class TIAMDiffusePlot : public TCurveSetPlot {
 public:
  explicit TIAMDiffusePlot(TIAM& aIAM) : TCurveSetPlot({}, tPlotMode::pmImage), IAM(aIAM) {
    PageLayout = kIAMToolPageLayout;
  }
  void Paint() override { Content = IAMDiffusePlotContent(IAM, DiffuseMode); TCurveSetPlot::Paint(); }
  TIAM& IAM;
  int DiffuseMode = 3;
};

// Mode 1 beam, 2 global: the yearly loss factor at the tilts 0, 10, ..., 90° with the azimuth aAzim, through the
// cache (aCache null: computed at each paint).
TCurveSetContent IAMBeamPlotContent(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, int aMode, TIAMYearCache* aCache);
class TIAMBeamPlot : public TCurveSetPlot {
 public:
  TIAMBeamPlot(TIAM& aIAM, TMeteo* aMeteo, int aMode, TIAMYearCache* aCache)
      : TCurveSetPlot({}, tPlotMode::pmImage), IAM(aIAM), Meteo(aMeteo), Mode(aMode), Cache(aCache) {
    PageLayout = kIAMToolPageLayout;
  }
  void Paint() override;
  TIAM& IAM;
  TMeteo* Meteo;
  int Mode;
  TIAMYearCache* Cache;
  // The plane's azimuth: the plot's own, so that the meteo it borrows keeps its plane.
  double Azimuth = 0;
};

}  // namespace tarvik
