#pragma once
// The bifacial model's factors drawn across one pitch of the ground, or against the sun's profile angle: the
// beam's share of the ground (with, for trackers, the ground's mean view factors to the rear and front faces), the
// view factors of the beam-lit ground, the ground's diffuse acceptance, its view factors to both faces and the
// reflected diffuse reaching the rear side. The dialog sets exactly one of the Show flags for its plot kind.
#include "plot/bifacial/bifacial_day_plot.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TBiFacial;

class TBiFacialValPlot : public TPlotCourbe {
 public:
  explicit TBiFacialValPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode = tPlotMode::pmImage);
  // Draws the chosen factor; the model's rotation is put back afterwards.
  void Paint() override;

  TBiFacial& BiFacial;
  TBiFacialPlotKind PlotKind = TBiFacialPlotKind::bpNone;
  bool SmallPlot = true;
  int NValMax = 80;
  double SunProfilePlt = 1.0471976;  // rad
  // The ground position (m) an animation across the pitch has come to; 1000 while none runs.
  double XPosMaxPlt = 1000;
  bool ShowBeamFrac = false, ShowDiffuseAcc = false, ShowViewFactor = false, ShowBeamVF = false,
       ShowReflDiffuse = false;
};

}  // namespace tarvik
