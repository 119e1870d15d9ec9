#pragma once
// The IAM plot of the PV module dialog, the detailed losses and the IAM tool: the IAM's content (its law, the
// profile's points, the comparison laws) drawn by the plot, the profile's points edited by the editable profile
// plot: a left button grabs the point under the mouse (within 0.8 mm) and drags it, a right button deletes the
// point under the mouse or inserts one there. Every edit keeps the limits of the IAM profile (9 points at most, 3
// at least, 0..90 degrees, 1 degree apart) and recompiles it. The comparison switches (IAMShowFresnelAR,
// IAMShowFresnel, IAMShowAshrae) are the plot's own: the dialogs bind them to check boxes and paint again.
#include <string>
#include <vector>

#include "components/pv_module/iam_plot_data.h"
#include "plot/editing/cubic_plot.h"

namespace tarvik {

class TIAM;

class TIAMPlot : public TCubicPlot, public TIAMPlotSwitches {
 public:
  TIAMPlot(TIAM& aIAM, const TIAMPlotSwitches& aSwitches, bool aOwnerTakesModuleIAM);
  void Paint() override;
  // The dialogs' mouse events, in pixels of the plot.
  void OnButtonDown(bool rightButton, int px, int py);
  // True when the point moved (the plot was repainted).
  bool OnMouseMove(int px, int py);
  void OnButtonUp();
  bool Editable() const { return fEditable; }
  // The point being dragged as the dialogs' read-out says it: "Ainc=" its angle (1 decimal), "IAM=" its factor (2
  // decimals); empty while no point is dragged.
  std::vector<std::string> ReadOut() const;
  // The profile plot's editing on the IAM profile as it stands (the dialogs may give the IAM a new one).
  void BindProfile();

 protected:
  // The page of the dialogs' image: 8 mm margins, the frame over the rest less the titles' 12 mm at the top,
  // points of 0.8 mm. The frame's foot then gives way as far as the angle labels and the axis title need to stay
  // on the small image (the engine's fit, as in every plot): 8 mm does not hold both at the dialogs' font.
  void AdjustPageLayout() override;
  // The curve titles in the frame's lower left corner, a line above it for each comparison curve shown.
  void PlaceLegendStart() override;
  // The content's legend and obstacles (the comparison curves and their titles).
  TFrameLegend FrameLegend() override { return TCurveSetPlot::FrameLegend(); }
  void FrameObstacles(TFrameObstacles& bObstacles) override { TCurveSetPlot::FrameObstacles(bObstacles); }
  TIAM& fIAM;
  bool fOwnerTakes;
  bool fEditable = false;
};

}  // namespace tarvik
