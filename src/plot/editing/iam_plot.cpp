#include "plot/editing/iam_plot.h"

#include <cmath>

#include "components/pv_module/iam.h"
#include "plot/engine/plot_axis.h"
#include "util/core/global_vars.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

TIAMPlot::TIAMPlot(TIAM& aIAM, const TIAMPlotSwitches& aSwitches, bool aOwnerTakesModuleIAM)
    : TCubicPlot(tPlotMode::pmImage, {}, kIAMPlotEffectiveValues, aIAM.IAMProfile.get()), TIAMPlotSwitches(aSwitches),
      fIAM(aIAM), fOwnerTakes(aOwnerTakesModuleIAM) {
  BindProfile();
}

void TIAMPlot::BindProfile() {
  Profil = fIAM.IAMProfile.get();
  const TProfileEditLimits lim = IAMPlotEditLimits();
  XMinP = lim.XMinP;
  XMaxP = lim.XMaxP;
  DXMin = lim.DXMin;
  NPMaxAllowed = lim.NPMaxAllowed;
  CompileMode = lim.CompileOptions;
  XValMLabel = "Ainc";
  YValMLabel = "IAM";
  XNDecMLabel = 1;
  YNDecMLabel = 2;
  // The content draws the curve and the points (in the colour of their editability): the profile plot only edits.
  PlotOptions = fEditable ? kCubicDragPoints | kCubicRightButtonEdits : 0;
}

void TIAMPlot::Paint() {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.PlotErrMessage = static_cast<uint16_t>(gv.PlotErrMessage & ~3u);
  TIAMPlotContent c = IAMPlotContent(fIAM, *this, fOwnerTakes, ButtonDown);
  fEditable = c.Editable;
  Content = std::move(c.Plot);
  // The legend's start already leaves the comparison curves' lines (PlaceLegendStart): no further skip.
  Content.LegendLinesSkipped = 0;
  TCurveSetPlot::Paint();
  BindProfile();
}

void TIAMPlot::AdjustPageLayout() {
  MargeX = 8;
  MargeY = 8;
  CadreX = PageX - 16;
  CadreY = PageY - 20;
  RayonPt = kIAMPlotPointRadius;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void TIAMPlot::PlaceLegendStart() {
  TextTitC.InitT = false;
  TextTitC.X = MargeX + 4;
  TextTitC.Y = MargeY + 6 + TitCDY * Count();
}

void TIAMPlot::OnButtonDown(bool rightButton, int px, int py) {
  BindProfile();
  if (!fEditable || Profil == nullptr || !AxeX) return;
  if (rightButton || InsertMode) {
    // A new point stays within 0..90 degrees and 1 degree from the others (the IAM profile's limits; the compile
    // orders the points and needs distinct angles); such a click inserts nothing.
    double dist = 0;
    FillPointsChannel();
    if (InsertMode || NoPointProche(1, px, py, 0.8, dist) == 0) {
      const double x = std::round(AxeX->ValSujP(px) * 10) / 10;
      bool room = x >= XMinP + DXMin && x <= XMaxP - DXMin;
      for (int32_t k = 1; room && k <= Profil->NPtsEff; ++k) room = std::fabs(Profil->P(k).X - x) >= DXMin;
      if (!room) return;
    }
  }
  const bool modifiedBefore = Modified;
  Modified = false;
  TCubicPlot::OnButtonDown(rightButton ? tMouseButton::mbRight : tMouseButton::mbLeft, px, py);
  // A point dragged from the press on is the content's channel 1.
  PointDragChannel = ButtonDown ? 1 : 0;
  // A point inserted or deleted is drawn at once; a grabbed one when it moves (the dialogs redraw after a press).
  if (Modified && !ButtonDown) Paint();
  Modified = Modified || modifiedBefore;
}

bool TIAMPlot::OnMouseMove(int px, int py) {
  if (!ButtonDown || NoPointDrag <= 0 || Profil == nullptr) return false;
  TCubicPlot::OnMouseMove(px, py);
  Paint();
  return true;
}

std::vector<std::string> TIAMPlot::ReadOut() const {
  if (!ButtonDown || !fIAM.IAMProfile || NoPointDrag < 1 || NoPointDrag > fIAM.IAMProfile->NPtsEff) return {};
  const TProfilePoint& p = fIAM.IAMProfile->P(NoPointDrag);
  return {"Ainc=" + ReStr(p.X, 5, 1), "IAM=" + ReStr(p.Y, 5, 2)};
}

void TIAMPlot::OnButtonUp() {
  TCubicPlot::OnButtonUp();
  NoPointDrag = 0;
  PointDragChannel = 0;
  Paint();
}

}  // namespace tarvik
