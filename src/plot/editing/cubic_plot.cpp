#include "plot/editing/cubic_plot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "plot/engine/mouse_label.h"
#include "plot/engine/plot_axis.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

TCubicPlot::TCubicPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNPas, TProfile* aProfilCubique)
    : TCurveSetPlot({}, aPlotMode), Profil(aProfilCubique), Title(aTitle), fNPas(std::max(2, aNPas)) {
  NPlotVal[1] = Profil != nullptr ? std::max(Profil->NPtsMax, 0) : 0;
  NPlotVal[2] = fNPas;
  GetMemVal(3);  // channels 1 and 2
  RayonPt = 2;
  if (aPlotMode == tPlotMode::pmForm) FormCaption = aTitle;
  WriteLogMsg("XMinP = " + ReStr(XMinP, 0, 3), "TCubicPlot", "Create", ltNorm);
}

void TCubicPlot::FillPointsChannel() {
  const int n = Profil != nullptr ? Profil->NPtsEff : 0;
  NPlotVal[1] = n;
  CheckMemVal(1);
  for (int i = 0; i < n; ++i) {
    const TProfilePoint& p = Profil->Pts[static_cast<size_t>(i)];
    double y = p.Y * MultY;
    if (PlotOptions & kCubicCurrentMode) y *= p.X;
    XPl[1][static_cast<size_t>(i)] = static_cast<float>(p.X);
    YPl[1][static_cast<size_t>(i)] = static_cast<float>(y);
  }
}

void TCubicPlot::Paint() {
  if (PlotOptions & kCubicRepaintBase) {
    const int keep = NPaint;
    NPaint = 1;  // counted up to 2 by the base: the caller's text settings stay
    TPlotCourbe::Paint();
    NPaint = keep;
  } else {
    TPlotCourbe::Paint();
  }
  if (!PaintEnable || Profil == nullptr || !Canvas) return;
  FillPointsChannel();
  const int n = NPlotVal[1];
  if (NPaint == 1 && !(PlotOptions & kCubicCallerAxes) && n > 0) {
    const double x0 = XPl[1][0], x1 = XPl[1][static_cast<size_t>(n - 1)];
    AxeX->ValLow = AxeX->ValMin = x0;
    AxeX->ValUp = AxeX->ValMax = x1 + 0.05 * (x1 - x0);
    double yMax = 0;
    for (int i = 0; i < n; ++i) yMax = std::max(yMax, static_cast<double>(YPl[1][static_cast<size_t>(i)]));
    AxeY->ValLow = AxeY->ValMin = 0;
    AxeY->ValUp = AxeY->ValMax = yMax > 0 ? 1.05 * yMax : 1;
    AxeX->SetAxe = AxeY->SetAxe = saValDiv | saSubDiv;
    const bool volt = (PlotOptions & (kCubicCurrentMode | kCubicPowerMode)) != 0;
    AxeX->Title = !AxeXTitle.empty() ? AxeXTitle
                  : volt             ? T("Voltage", toCapital) + " [" + TUnits::UName(uiV) + "]"
                                     : std::string();
    AxeY->Title = !AxeYTitle.empty()                 ? AxeYTitle
                  : (PlotOptions & kCubicCurrentMode) ? T("Current", toCapital) + " [" + TUnits::UName(uiA) + "]"
                  : (PlotOptions & kCubicPowerMode)   ? T("Power", toCapital) + " [" + TUnits::UName(uiW) + "]"
                                                      : std::string();
  }
  // The axes fit the points alone; afterwards they keep the scale the user may change.
  const int curve = NPlotVal[2];
  NPlotVal[2] = 0;
  ClipAxes = 1;
  (void)DrawFrame((PlotOptions & kCubicScaleButtons) ? 3 : 0, true, true, true, true, false);
  NPlotVal[2] = curve;
  AxeX->SetAxe = AxeY->SetAxe = 0;
  TraceCourbe(ColorPoint, ColorLigne);
}

void TCubicPlot::TraceCourbe(TPlotColor aColorP, TPlotColor aColorL) {
  if (Profil == nullptr || !AxeX) return;
  if (PlotOptions & kCubicDrawCurve) {
    const int n = fNPas;
    NPlotVal[2] = n;
    CheckMemVal(2);
    for (int j = 0; j < n; ++j) {
      const double x = AxeX->ValLow + j * (AxeX->ValUp - AxeX->ValLow) / (n - 1);
      double y = Profil->Interpole(x, 1) * MultY;
      if (PlotOptions & kCubicCurrentMode) y *= x;
      XPl[2][static_cast<size_t>(j)] = static_cast<float>(x);
      YPl[2][static_cast<size_t>(j)] = static_cast<float>(y);
    }
    DrawValues(2, tCurveType::ctCurve, LineFmt, 0, aColorL);
  }
  if (PlotOptions & kCubicDrawPoints) DrawValues(1, tCurveType::ctPoints, TLineFmt::lfDouble, 1, aColorP);
}

bool TCubicPlot::CheckAddPoints(bool aMess) {
  if (Profil == nullptr) return false;
  if (Profil->NPtsEff < NPMaxAllowed) {
    if (Profil->NPtsEff >= Profil->NPtsMax) {
      // The capacity grows with every point kept.
      TProfile keep;
      keep.CopyInst(Profil);
      const int32_t n = std::min(Profil->NPtsMax + 10, NPMaxAllowed);
      Profil->SetCapacity(n);
      for (int32_t i = 0; i < keep.NPtsEff; ++i) Profil->Pts[static_cast<size_t>(i)] = keep.Pts[static_cast<size_t>(i)];
      Profil->NPtsEff = keep.NPtsEff;
      NPlotVal[1] = n;
      CheckMemVal(1);
    }
    return true;
  }
  if (aMess) {
    LastWarning = T("MaxXXPointsProfile", {std::to_string(NPMaxAllowed)});
    MessageBoxSafe(LastWarning, T("Warning"), kMbOK | kMbIconWarning);
  }
  return false;
}

bool TCubicPlot::AskArming(const std::string& aHowTo, const std::string& aHint, const std::string& aCaption) {
  return MessageBoxSafe(T(aHowTo) + "\r\n\n" + T(aHint), T(aCaption), kMbOKCancel | kMbIconInformation) == kIdOK;
}

void TCubicPlot::OnClickInsert(bool aInsertMess) {
  if (aInsertMess && !AskArming("PleaseClickPointInsert", "YouCanCreatePoint", "InsertingNewPoint")) return;
  HandCursor = true;
  if (CheckAddPoints(true)) InsertMode = true;
  if (Profil != nullptr) NoPtDeb = std::max(NoPtDeb, Profil->NPtsEff - NPEdit + 2);
}

void TCubicPlot::OnClickDelete(bool aDeleteMess) {
  if (aDeleteMess && !AskArming("PleaseClickPointDelete", "YouCanClickPointRightButton", "DeletingAPoint")) return;
  HandCursor = true;
  DeleteMode = true;
}

void TCubicPlot::OnButtonDown(tMouseButton aButton, int aXP, int aYP) {
  if (Profil == nullptr || !AxeX) return;
  FillPointsChannel();
  double dist = 0;
  NoPointDrag = NoPointProche(1, aXP, aYP, 0.8, dist);
  bool inserted = false;
  if (aButton == tMouseButton::mbRight && (PlotOptions & kCubicRightButtonEdits)) {
    if (NoPointDrag > 0) {
      if (Profil->NPtsEff < 4) NoPointDrag = 0;
      else DeleteMode = true;
    } else if (CheckAddPoints(true)) {
      InsertMode = true;
    }
  }
  if (DeleteMode && NoPointDrag > 0) {
    // A profile keeps three points at least: the deletion stays armed on a smaller one.
    if (Profil->NPtsEff > 3) {
      Profil->ElimPoint(NoPointDrag);
      (void)Profil->Compile(CompileMode);
      HandCursor = false;
      DeleteMode = false;
      Modified = true;
    }
    NoPointDrag = 0;
  }
  if (InsertMode) {
    const double xs = AxeX->ValSujP(aXP), ys = AxeY->ValSujP(aYP);
    Profil->AddPoint(std::round(xs * 10) / 10, std::round(ys * 10) / 10);
    (void)Profil->Compile(CompileMode);
    NoPointDrag = Profil->NPtsEff;
    for (int i = 1; i <= Profil->NPtsEff; ++i)
      if (std::fabs(Profil->Pts[static_cast<size_t>(i - 1)].X - xs) <= 0.11) {
        NoPointDrag = i;
        break;
      }
    HandCursor = false;
    Modified = true;
    inserted = true;
    FillPointsChannel();
  }
  if ((aButton == tMouseButton::mbLeft || inserted) && (PlotOptions & kCubicDragPoints) && NoPointDrag > 0) {
    ButtonDown = true;
    // Two lines (the point's y and x) beside the mouse, 4 pixels right of it and above it.
    MouseLabel = std::make_unique<TMouseLabel>(70, 32, 4, 4, 0);
    fPressXP = aXP;
    fPressYP = aYP;
    fPressMove = true;
    OnMouseMove(aXP, aYP);
    fPressMove = false;
    FirstMove = true;
  }
  InsertMode = false;
}

void TCubicPlot::OnMouseMove(int aXP, int aYP) {
  if (Profil == nullptr || !AxeX) return;
  const int n = Profil->NPtsEff;
  const bool exists = NoPointDrag >= 1 && NoPointDrag <= n;
  if (NoPointDrag != 0 && !exists) {
    LastDevWarning =
        "NoPointDrag = " + std::to_string(NoPointDrag) + "\r\nProfil = " + Profil->DisplayStr(0, 1, 3, 1, 1);
    (void)ShowWarning(LastDevWarning, "TCubicPlot.OnMouseMove");
  }
  // The move run at the press, and a first move still at the press pixel (the echo of the press), leave the
  // point where it is: the grab reaches 0.8 mm around the point, and writing the mouse's pixel would shift a point
  // that was only clicked. A first move elsewhere shifts the point, and that is an edit: Modified is set.
  bool write = ButtonDown && !Drawing && exists;
  if (write && (fPressMove || FirstMove)) {
    const bool echo = fPressMove || (aXP == fPressXP && aYP == fPressYP);
    FirstMove = false;
    write = !echo;
  }
  if (write) {
    Drawing = true;
    Modified = true;
    LastMouseLabel.clear();
    if (MouseLabel) MouseLabel->HideLabel();
    TraceCourbe(kClWhite, kClWhite);
    if (std::fabs(XMinP) < 1e-9 && std::fabs(XMaxP) < 1e-9) {
      XMinP = Profil->Pts[0].X;
      XMaxP = Profil->Pts[static_cast<size_t>(n - 1)].X;
      LastDevWarning = "XMinP and XMaxP not defined !";
      (void)ShowWarning(LastDevWarning, "TCubicPlot.OnMouseMove");
    }
    const size_t k = static_cast<size_t>(NoPointDrag - 1);
    const double lo = (NoPointDrag == 1 ? XMinP : Profil->Pts[k - 1].X) + DXMin;
    const double hi = (NoPointDrag == n ? XMaxP : Profil->Pts[k + 1].X) - DXMin;
    double x = AxeX->ValSujP(aXP);
    x = std::max(lo, std::min(hi, x));
    Profil->Pts[k].X = x;
    // The point follows the mouse as drawn: the plotted y is the profile's y times MultY (and times x in the
    // current mode), so the profile takes the mouse's y back through the same factors.
    double y = AxeY->ValSujP(aYP);
    if (MultY != 0) y /= MultY;
    if ((PlotOptions & kCubicCurrentMode) && x != 0) y /= x;
    Profil->Pts[k].Y = y;
    (void)Profil->Compile(CompileMode);
    FillPointsChannel();
  }
  TraceCourbe(ColorPoint, ColorLigne);
  if (exists) {
    const size_t k = static_cast<size_t>(NoPointDrag - 1);
    LastMouseLabel = {YValMLabel + "=" + ReStr(YPl[1][k], 5, static_cast<uint8_t>(YNDecMLabel)),
                      XValMLabel + "=" + ReStr(XPl[1][k], 5, static_cast<uint8_t>(XNDecMLabel))};
    if (MouseLabel && Canvas) MouseLabel->ShowLabel2Ligne(*Canvas, aXP, aYP, LastMouseLabel[0], LastMouseLabel[1]);
    if (NPEdit > 0) {
      if (NoPointDrag < NoPtDeb) NoPtDeb = NoPointDrag;
      else if (NoPointDrag > NoPtDeb + NPEdit - 1) NoPtDeb = NoPointDrag - NPEdit + 1;
    }
  }
  Drawing = false;
}

void TCubicPlot::OnButtonUp() {
  if (ButtonDown) {
    NoPointDrag = 0;
    Paint();
    LastMouseLabel.clear();
    MouseLabel.reset();
  }
  ButtonDown = false;
  FirstMove = false;
}

void TCubicPlot::PStoreVariables() {
  ValStored = true;
  if (Profil == nullptr) return;
  const int n = Profil->NPtsEff + (InsertMode ? 1 : 0);
  XAff.fill(0);
  YAff.fill(0);
  RowLabel.fill({});
  RowVisible.fill(false);
  const int rows = std::clamp(NPEdit, 0, kRows);
  // The first row is limited before the rows are filled (not after): filled from a start beyond the limit, the
  // rows would show points past the profile's end while the bar shows the limited start.
  if (rows < n) NoPtDeb = std::clamp(NoPtDeb, 1, n - rows + 1);
  if (PScrollB != nullptr) {
    if (rows >= n) {
      PScrollB->Visible = false;
    } else {
      PScrollB->Visible = true;
      PScrollB->Min = 1;
      PScrollB->Max = n - rows + 1;
      PScrollB->Position = NoPtDeb;
    }
  }
  for (int i = 1; i <= std::min(n, rows); ++i) {
    const int p = NoPtDeb + i - 1;
    if (p < 1) continue;
    const size_t r = static_cast<size_t>(i - 1);
    // The row of an armed insertion's point to come is shown free (its slot, zeros beyond the capacity).
    if (static_cast<size_t>(p) <= Profil->Pts.size()) {
      XAff[r] = Profil->Pts[static_cast<size_t>(p - 1)].X;
      YAff[r] = Profil->Pts[static_cast<size_t>(p - 1)].Y;
    }
    RowLabel[r] = ReStr(p, 2, 0);
    RowVisible[r] = true;
  }
}

void TCubicPlot::PReStoreVariables() {
  if (!ValStored || Profil == nullptr) return;
  const int rows = std::clamp(NPEdit, 0, kRows);
  for (int i = 1; i <= std::min(Profil->NPtsEff, rows); ++i) {
    const int p = NoPtDeb + i - 1;
    if (p < 1 || p > Profil->NPtsEff) continue;
    Profil->Pts[static_cast<size_t>(p - 1)].X = XAff[static_cast<size_t>(i - 1)];
    Profil->Pts[static_cast<size_t>(p - 1)].Y = YAff[static_cast<size_t>(i - 1)];
  }
  NoPtDeb = rows < Profil->NPtsEff && PScrollB != nullptr ? PScrollB->Position : 1;
  InsertMode = false;
  HandCursor = false;
  ValStored = false;
}

}  // namespace tarvik
