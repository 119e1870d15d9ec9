// The thin object's cross-section and its cells' curves (see thin_object_plot.h).
#include "plot/shading/thin_object_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "plot/engine/mouse_label.h"
#include "plot/engine/plot_axis.h"
#include "util/core/log.h"
#include "util/math/profile.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Red goes in the low byte and blue in the third, so ThinRgb(255, 128, 0) gives 0x0080FF: a colour
// written straight in hexadecimal here reads blue, green, red.
constexpr TPlotColor ThinRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kThinBlue = ThinRgb(0, 0, 255), kThinSun = ThinRgb(255, 255, 139),
                     kThinSunCentre = ThinRgb(255, 128, 0), kThinObjPen = ThinRgb(128, 0, 255),
                     kThinObjBrush = ThinRgb(255, 128, 255), kThinCell = ThinRgb(194, 218, 255),
                     kThinGreen = ThinRgb(0, 255, 0), kThinViolet = ThinRgb(128, 0, 255);
// The engine rounds the bounds it is given to its divisions.
constexpr uint8_t kSetAxeRounded = saValLow | saValUp | saValDiv;
// No loop over the cells drawn runs away, whatever sizes are typed.
constexpr int kMaxCellsDrawn = 200;

// The rounding flags are up only for the one SetAxeValues call. Since the bounds may come out
// rounded, callers read ValLow and ValUp back from the axis instead of reusing what they passed.
void SetAxisRange(TPlotAxe& bAxe, double aMin, double aMax) {
  bAxe.ValMin = aMin;
  bAxe.ValMax = aMax;
  bAxe.SetAxe = kSetAxeRounded;
  bAxe.SetAxeValues();
  bAxe.SetAxe = 0;
}

// Channels count from 1 while GetMemVal takes a bit mask, so channel 3 asks for 1 << 2 = 4. The
// count is set before the memory is asked for. An empty vector leaves a count of 0 and writes
// nothing.
void FillChannel(TPlotCourbe& bPlot, int aChannel, const std::vector<TThinObjectShade::TPoint>& aPoints) {
  bPlot.NPlotVal[aChannel] = static_cast<int>(aPoints.size());
  bPlot.GetMemVal(1 << (aChannel - 1));
  for (size_t i = 0; i < aPoints.size(); ++i) {
    bPlot.XPl[aChannel][i] = static_cast<float>(aPoints[i].X);
    bPlot.YPl[aChannel][i] = static_cast<float>(aPoints[i].Y);
  }
}

}  // namespace

TThinObjectPlot::TThinObjectPlot(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {
  InitDimPlot();
  // Starting size only: mask 3 stands for channels 1 and 2, and PrepareAxes gives channel 1 its
  // real count at each paint.
  NPlotVal[1] = NPlotVal[2] = 100;
  GetMemVal(3);
}

// The first call sets all three axes; later ones touch only the height axis, so a new cell size
// does not move the X range. The distribution is computed last, once the sun's height has followed
// the axis.
void TThinObjectPlot::PrepareAxes() {
  const double ho = Model.ObjectHeight;
  if (!fAxesSet) {
    fAxesSet = true;
    // The cells are shown across; a cell of no width leaves the shade's own extent.
    double half = 2.5 * Model.CellSize;
    // The negated test also catches a half-width that is not a number. With cells of 0.2 the axis
    // asks for -0.5 to 0.5; with neither a cell nor a shade width it falls back to the same range.
    if (!(half > 0.0)) half = std::max(std::abs(Model.LimitShadeXL()), std::abs(Model.LimitShadeXR()));
    if (!(half > 0.0)) half = 0.5;
    AxeX->LGrad = 2.5;
    AxeX->LTitre = 7.0;
    SetAxisRange(*AxeX, -half, half);
    SetAxisRange(*AxeY, 0.0, ho > 0.0 ? 2.0 * ho : 1.0);
    SetAxisRange(*AxeZ, 0.0, 100.0);
  } else if (ho > 0.0) {
    // An object lying on the cells (no distance) keeps the frame it had: a top of 0 would leave no axis.
    const double top = AxeY->ValUp;
    // The height axis stays put while the object lies between 30 and 80 % of its top, so small
    // edits do not rescale the picture. With a top of 2, a height of 1.7 passes 1.6 and asks for
    // 1.7 / 0.8 = 2.125; a height of 0.5 is under 0.6 and asks for about 1.67.
    if (ho > 0.8 * top) SetAxisRange(*AxeY, 0.0, ho / 0.8);
    else if (ho < 0.3 * top) SetAxisRange(*AxeY, 0.0, ho / 0.3);
  }
  // The sun is drawn at the top of the height axis, so any change of that axis has to be passed on
  // to the model before its distribution is taken.
  Model.SunHeight = AxeY->ValUp;
  ShdFactMax = FillShadingFactDistrib();
  FillChannel(*this, 1, ShadingFactDistrib.Points);
}

// Keeps the model's distribution with its limits and integral, and returns the peak. PrepareAxes
// stores that peak in ShdFactMax, which also scales the cell plot's axis.
double TThinObjectPlot::FillShadingFactDistrib() {
  ShadingFactDistrib = Model.ShadingDistribution();
  LimShadeXL = ShadingFactDistrib.LimL;
  LimShadeXR = ShadingFactDistrib.LimR;
  HalfWidth = ShadingFactDistrib.HalfWidth;
  Integral = ShadingFactDistrib.Integral;
  return ShadingFactDistrib.Max;
}

// Neither Paint calls this: the cell plot draws whatever curves the last call left here, so it has
// to run again after the model changes. The moves empty only the three vectors of the local
// result, and Max is still good to read after them.
double TThinObjectPlot::FillShdOnCellsDistrib() {
  TThinObjectShade::TCellsLoss loss = Model.CellsLoss();
  ShdLossCellL = std::move(loss.Left);
  ShdLossCellC = std::move(loss.Centre);
  ShdLossCellR = std::move(loss.Right);
  CellMaxLoss = loss.Max;
  if (GlobalLogExists()) LogCellsLoss();
  return CellMaxLoss;
}

void TThinObjectPlot::LogCellsLoss() const {
  // The cells' bounds, the sweep's points with the cells' raw integrals, and the three curves: the figures behind
  // the cell plot, for whoever checks it.
  const double cs = Model.CellSize, ic = Model.InterCells;
  const auto r = [](double aX, uint8_t aDec) { return ReStr(aX, 0, aDec); };
  // Indices 1, 2 and 3 are the left, centre and right cells. With a cell size of 2 and a gap of 1
  // they span -4 to -2, -1 to 1 and 2 to 4.
  WriteLogMsg("lXCellL[1] = " + r(-cs / 2 - cs - ic, 3) + ", lXCellR[1] = " + r(-cs / 2 - ic, 3) + "\r\n" +
                  "lXCellL[2] = " + r(-cs / 2, 3) + ", lXCellR[2] = " + r(cs / 2, 3) + "\r\n" +
                  "lXCellL[3] = " + r(cs / 2 + ic, 3) + ". lXCellR[3] = " + r(cs / 2 + ic + cs, 3) + "\r\n" +
                  "CellSize = " + r(cs, 3) + "\r\n" + "lAngSunXDeb = " + r(TThinObjectShade::kCellsStartAngle * 180 / std::numbers::pi, 1),
              "TThinObjectPlot.FillShdOnCellsDistrib", "", ltNorm);
  // The shortest curve sets the count, so one index is valid in all three.
  const size_t n = std::min({ShdLossCellL.size(), ShdLossCellC.size(), ShdLossCellR.size()});
  TProfile profiles[3] = {TProfile(3, int32_t(n)), TProfile(3, int32_t(n)), TProfile(3, int32_t(n))};
  for (size_t i = 0; i < n; ++i) {
    // A curve's value times the cell width gives the integral: 0.25 on a cell of 2 logs 0.5.
    const double l = ShdLossCellL[i].Y * cs, c = ShdLossCellC[i].Y * cs, rr = ShdLossCellR[i].Y * cs;
    WriteLogMsg("lNoPt  = " + std::to_string(i + 1) + ", lAngSunX = " + r(ShdLossCellC[i].X, 2) +
                    ", IntegralL = " + r(l, 4) + ", IntegralC = " + r(c, 4) + ", IntegralR = " + r(rr, 4) +
                    ", Sum = " + r(l + c + rr, 3),
                "TThinObjectPlot", "FillShdOnCellsDistrib", ltNorm);
    profiles[0].AddPoint(ShdLossCellL[i].X, ShdLossCellL[i].Y);
    profiles[1].AddPoint(ShdLossCellC[i].X, ShdLossCellC[i].Y);
    profiles[2].AddPoint(ShdLossCellR[i].X, ShdLossCellR[i].Y);
  }
  WriteLogMsg("ShdLossCellL = " + profiles[0].DisplayStr(0, 1, 3, 1, 1) + "\r\n" + "ShdLossCellC = " +
                  profiles[1].DisplayStr(0, 1, 3, 1, 1) + "\r\n" + "ShdLossCellR = " +
                  profiles[2].DisplayStr(0, 1, 3, 1, 1),
              "TThinObjectPlot", "FillShdOnCellsDistrib", ltNorm);
}

// The sun's height follows the new top at once. The next paint goes through PrepareAxes, which
// rescales again if the step took the object out of its 30 to 80 % band.
void TThinObjectPlot::StepYScale(bool aUp) {
  OnClickScaleUpDown(AxeY, aUp);
  Model.SunHeight = AxeY->ValUp;
}

// The distances are compared on the page, in millimetres, so the sun is caught within a 4 mm
// square around its centre whatever the axis scales or the size of its disc.
bool TThinObjectPlot::NearSun(int aX, int aY) const {
  const double dx = XObjP(aX) - AxeX->ValObj(Model.SunXCenter);
  const double dy = YObjP(aY) - AxeY->ValObj(Model.SunHeight);
  return std::abs(dx) <= 2.0 && std::abs(dy) <= 2.0;
}

// Only the horizontal position changes, without being held to the axis range; the distribution
// follows at the next paint.
void TThinObjectPlot::MoveSunTo(int aX) { Model.SunXCenter = AxeX->ValSujP(aX); }

void TThinObjectPlot::Paint() {
  TPlotCourbe::Paint();
  // Done before the canvas test, so that the axes, the distribution and ShdFactMax are up to date
  // even when nothing can be drawn.
  PrepareAxes();
  if (Canvas == nullptr) return;
  MargeX = 12;
  CadreX = PageX - 24;
  AxeX->SetCadre();
  AxeY->SetCadre();
  AxeX->Title = T("ThinObjCollectorExt");
  AxeY->Title = T("ThinObjHeightAbove");
  AxeZ->Title = T("ShadingFactor");
  Tit1 = T("ShadingDispersionFarObject");
  DrawFrame(0, true, true, false, false, false);
  // The factor's axis in the frame's lower 30 %, on its right side.
  PushPage();
  // The smaller frame lasts until PopPage: a height of 100 mm leaves 30 mm for the factor's axis.
  // The curve further down takes the same 0.3, and the two must stay equal for it to match the
  // graduations.
  CadreY *= 0.3;
  AxeZ->SetAxeValues();
  AxeZ->TitleStyle.Color = kThinBlue;
  AxeZ->GradStyle.Color = kThinBlue;
  AxeZ->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsRight, true);
  PopPage();

  const TThinObjectShade& m = Model;
  const double top = AxeY->ValUp, d = m.SunDiamDrawing();
  ClipAxes = 15;
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = kThinSun;
    Canvas->Pen.Color = kThinSun;
    // Both half-axes are converted with the X axis, so rescaling the heights does not stretch the
    // sun's thickness.
    Ellipse(AxeX->ValObj(m.SunXCenter), AxeY->ValObj(m.SunHeight), AxeX->DiffObj(std::abs(d) / 2.0),
            AxeX->DiffObj(std::abs(m.SunThickness()) / 2.0));
  }
  DrawDotSuj(1, 1, m.SunXCenter, m.SunHeight, 1.3, kThinSunCentre);
  // The thickness drawn is a sixtieth of the height axis, for visibility only; it is no dimension
  // of the model.
  DrawRectangle(-m.ObjectWidth / 2.0, m.ObjectHeight, m.ObjectWidth, top / 60.0, kThinObjPen, kThinObjBrush);
  // The cells, just below the ground line: the centre one, then outwards to the frame's ends.
  const double cs = m.CellSize, ic = m.InterCells, cellH = top / 60.0;
  // The cells' upper edge lies 1.5 mm below zero, converted to axis units so that the gap keeps
  // its size on the page.
  const double y0 = -AxeY->DiffSuj(1.5) - cellH, xMin = AxeX->ValLow, xMax = AxeX->ValUp;
  if (cs > 0.0) {
    DrawRectangle(-cs / 2.0, y0, cs, cellH, kThinBlue, kThinCell);
    double right = -cs / 2.0 - std::max(ic, 0.0);
    // Each pass draws one cell leftwards, cut at the frame's end. With cells of 1, gaps of 0.25
    // and an end at -2.5, the first spans -1.75 to -0.75 and the second is cut to -2.5 to -2,
    // which stops the loop. A negative gap counts as 0, so cells never overlap.
    for (int n = 0; n < kMaxCellsDrawn && right > xMin; ++n) {
      const double left = std::max(right - cs, xMin);
      DrawRectangle(left, y0, right - left, cellH, kThinBlue, kThinCell);
      if (left - xMin < 0.02) break;
      right = left - std::max(ic, 0.0);
    }
    double left = cs / 2.0 + std::max(ic, 0.0);
    for (int n = 0; n < kMaxCellsDrawn && left < xMax; ++n) {
      const double right2 = std::min(left + cs, xMax);
      DrawRectangle(left, y0, right2 - left, cellH, kThinBlue, kThinCell);
      // A cell narrower than its full size was cut by the frame, so it is the last.
      if (right2 - left < cs - 0.001) break;
      left = right2 + std::max(ic, 0.0);
    }
  }
  // The rays cross: the sun's left edge is joined to the right limit of the shade, and its right
  // edge to the left limit.
  DrawSegment(m.SunXCenter - d / 2.0, m.SunHeight, m.LimitShadeXR(), 0.0, TLineFmt::lfDottedN, kClBlack);
  DrawSegment(m.SunXCenter + d / 2.0, m.SunHeight, m.LimitShadeXL(), 0.0, TLineFmt::lfDottedN, kClBlack);

  // The distribution against the factor's axis.
  PushPage();
  CadreY *= 0.3;
  AxeZ->SetCadre();
  AxeZ->SetValScale();
  // Until the second swap AxeY is the factor's axis, in percent. Leaving between the two calls
  // would keep the axes exchanged, and the next PrepareAxes would then rescale the wrong one.
  SwapPlotAxes(*this);
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kThinBlue);
  DrawSegment(xMin, 100.0, xMax, 100.0, TLineFmt::lfDottedN, kThinBlue);
  TStyleText style = TextG;
  style.PosHor = 2;
  style.Color = kThinBlue;
  TextOutmm(MargeX + CadreX - 3.0, AxeY->ValObj(100.0) + 2.0, T("ThinObj100PrctShd"), style);
  const auto peak = std::max_element(ShadingFactDistrib.Points.begin(), ShadingFactDistrib.Points.end(),
                                     [](const auto& a, const auto& b) { return a.Y < b.Y; });
  // With no points max_element returns the end, and neither dot nor label is drawn; among equal
  // peaks the first is marked.
  if (peak != ShadingFactDistrib.Points.end()) {
    DrawDotSuj(1, 1, peak->X, peak->Y, 0.8, kThinBlue);
    std::string text = T("ThinObjMaxXPrct");
    if (const size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, ReStr(ShdFactMax, 0, 1));
    style.PosHor = 0;
    TextOutmm(AxeX->ValObj(peak->X) + 1.0, AxeY->ValObj(peak->Y) + 2.0, text, style);
  }
  SwapPlotAxes(*this);
  PopPage();
  AxeZ->SetCadre();
  ClipAxes = 0;
  if (!MouseLines.empty()) {
    TMouseLabel label(150, 32, -75, 5, 0);
    label.ShowLines(*Canvas, MouseX, MouseY, MouseLines);
  }
}

TShdLossCellPlot::TShdLossCellPlot(const TThinObjectPlot& aThinPlot, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), fThin(aThinPlot) {
  InitDimPlot();
  NPlotVal[1] = NPlotVal[2] = NPlotVal[3] = 40;
  GetMemVal(7);
}

// The curves are copied again at each paint, so the plot follows the last FillShdOnCellsDistrib of
// the thin object's plot.
void TShdLossCellPlot::FillChannels() {
  FillChannel(*this, kLeftChannel, fThin.ShdLossCellL);
  FillChannel(*this, kCentreChannel, fThin.ShdLossCellC);
  FillChannel(*this, kRightChannel, fThin.ShdLossCellR);
  TitC[kLeftChannel] = T("ThinObjLeftCell");
  TitC[kCentreChannel] = T("ThinObjCenterCell");
  TitC[kRightChannel] = T("ThinObjRightCell");
}

void TShdLossCellPlot::Paint() {
  TPlotCourbe::Paint();
  FillChannels();
  if (Canvas == nullptr) return;
  MargeX = 12;
  CadreY = PageY - 1.7 * MargeY;
  AxeX->SetCadre();
  AxeY->SetCadre();
  AxeX->ValMin = 89.21;
  AxeX->ValMax = 90.8;
  AxeX->SetAxe = kSetAxeRounded;
  AxeX->Title = T("ThinObjSunAngleVar");
  AxeY->ValMin = 0.0;
  // An object of no width shades nothing: the axis keeps a height to be drawn.
  AxeY->ValMax = fThin.ShdFactMax > 0.0 ? fThin.ShdFactMax : 1.0;
  AxeY->ValExtMax = 0.1;
  AxeY->SetAxe = kSetAxeRounded;
  AxeY->Title = T("ThinObjLossByCell");
  Tit1 = T("ThinObjShdFactEachCell");
  DrawFrame(0, true, true, false, false, false);
  // The curves' titles 12 mm above the bottom margin.
  PosTitCY = TPosTitC::ptCustom;
  TextTitC.Y = MargeY + 12;
  // Indexed by channel number; the leading 0 fills the place before the first channel.
  const TPlotColor colours[] = {0, kThinGreen, kThinViolet, kThinBlue};
  for (int k = kLeftChannel; k <= kRightChannel; ++k)
    if (NPlotVal[k] > 0) DrawValues(k, tCurveType::ctCurve, TLineFmt::lfDouble, 0, colours[k]);
}

}  // namespace tarvik
