/*
 * Plots the model's ground and view factors as curves, either against the sun's profile angle or
 * across one pitch. Paint does it all: it prepares the axes for the plot kind, turns trackers for
 * SunProfilePlt, then runs the blocks whose Show flag is set. Those blocks share curve channels 1
 * to 3, so each fills and draws its own before the next one refills them. The tracker rotation is
 * written into the model along the way and put back at the end.
 */
#include "plot/bifacial/bifacial_values_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "project/bifacial/bifacial.h"
#include "site/orient_calc.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBvpDeg = 0.01745329;
constexpr double kBvpHalfPi = 1.57079633;
constexpr TPlotColor BvpRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

// The curve buffers hold floats, and the channel must already have been sized, which Paint does
// with reserve.
void BvpSet(TPlotCourbe& p, int aChannel, int aIndex, double aX, double aY) {
  p.XPl[aChannel][static_cast<size_t>(aIndex)] = static_cast<float>(aX);
  p.YPl[aChannel][static_cast<size_t>(aIndex)] = static_cast<float>(aY);
}

}  // namespace

TBiFacialValPlot::TBiFacialValPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), BiFacial(aBiFacial) {
  InitDimPlot();
}

void TBiFacialValPlot::Paint() {
  TPlotCourbe::Paint();
  TBiFacialShedModel* m = BiFacial.GetBifiModel();
  if (Canvas == nullptr || m == nullptr) return;
  TOrientParams& o = m->OrientParams();
  // The rotation is kept because the curves overwrite it in the model. The early return above
  // comes before any change, so it has nothing to restore.
  const double keepPhi = o.InstPhi;
  const bool trackers = BiFacial.fBifacialModelKind == bmTrackers2D;
  const bool angleKind = PlotKind == TBiFacialPlotKind::bpBeamFracOnGround;
  const double p = o.Pitch;
  AxeX->TitleStyle.Size = SmallPlot ? kBifiSmallTitleSize : TStyleText{}.Size;
  if (SmallPlot) {
    MargeX = 8, MargeY = 10;
    CadreX = PageX - MargeX - 2, CadreY = PageY - MargeY - 2;
    Tit1.clear();
    Tit2.clear();
    TextTitC.X = MargeX + 2;
    TextTitC.Y = MargeY + CadreY - 4;
    TitCDY = 4;
  } else {
    const bool titled = PlotKind == TBiFacialPlotKind::bpDiffuseAccept ||
                        PlotKind == TBiFacialPlotKind::bpViewFactor ||
                        PlotKind == TBiFacialPlotKind::bpReflectedDiff;
    // A title given by the caller stays; the default text is used only when there is none.
    if (Tit1.empty()) {
      if (PlotKind == TBiFacialPlotKind::bpDiffuseAccept) Tit1 = T("DiffuseAcc_PosX");
      else if (PlotKind == TBiFacialPlotKind::bpViewFactor) Tit1 = T("ViewFactor_GroundPoint");
      else if (PlotKind == TBiFacialPlotKind::bpReflectedDiff) Tit1 = T("ReflectedDffuseOnRearSide");
    }
    if (titled) Tit2.clear();
  }
  // X: the sun's profile angle for the beam's share, else the position across one pitch.
  if (angleKind) {
    // For trackers the axis runs backwards, from 90 to -90, so that the profile angle computed
    // from it still grows from left to right, as on the 0 to 180 axis of fixed rows.
    AxeX->ValMin = AxeX->ValLow = trackers ? 90 : 0;
    AxeX->ValMax = AxeX->ValUp = trackers ? -90 : 180;
    AxeX->MainDiv = trackers ? -30 : 30;
    AxeX->SetAxe = 0;
    AxeX->Title = T("SunProfileAngle") + (trackers ? " (phi)" : "");
  } else {
    // Tracker positions are centred on the axis at x = 0, while fixed rows are counted from the
    // row's start. The curves later take their range from ValLow and ValUp, read after the frame
    // is drawn.
    AxeX->ValMin = trackers ? -p / 2 : 0.1;
    AxeX->ValMax = trackers ? p / 2 : p;
    AxeX->SetAxe = 60;
    AxeX->Title = T(trackers ? "PositionBelowTracker" : "PositionBelowShed");
  }
  AxeY->ValMin = AxeY->ValLow = 0;
  AxeY->ValMax = AxeY->ValUp = 1;
  AxeY->MainDiv = 0.1;
  AxeY->SetAxe = 0;
  AxeY->Title = SmallPlot ? std::string() : T("Acceptance") + " " + TUnits::UName(uiPCent);
  AxeX->SetCadre();
  AxeY->SetCadre();
  DrawFrame(0, true, true, true, true, false);
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
  const int n = 40;
  double a = SunProfilePlt, phi = 0;
  // Fixed rows keep phi = 0. For trackers the same rotation goes to the model and to the local
  // phi, which the position curves pass on explicitly.
  if (trackers) phi = o.InstPhi = TOrientCalc::PhiUnlimTrackerExt(o, a, true);
  // Counts and titles from an earlier paint are emptied, so that a curve not chosen this time
  // doesn't reappear.
  for (int ch = 1; ch <= 5; ++ch) {
    NPlotVal[ch] = 0;
    TitC[ch].clear();
  }
  auto reserve = [&](int aChannel, int aN) {
    XPl[aChannel].assign(static_cast<size_t>(aN), 0.0f);
    YPl[aChannel].assign(static_cast<size_t>(aN), 0.0f);
    NPlotVal[aChannel] = aN;
  };
  // Both ends of the range are included: i = 0 gives x0 and i = aN - 1 gives x1. This needs at
  // least two points, as one would divide by zero.
  auto pos = [&](int i, int aN) { return x0 + (x1 - x0) * i / (aN - 1); };
  auto pct = [](double v) { return ReStr(100 * v, 0, 1) + " %"; };
  // The averages cover exactly one pitch, whatever limits the axis has.
  const double vfLo = trackers ? -p / 2 : 0, vfHi = trackers ? p / 2 : p;
  // It also shifts TextTitC.Y by 4 mm, so it has to run before the texts that are to be placed
  // after this line.
  auto trackerText = [&] {
    if (!trackers) return;
    TextOutmm(TextTitC.X + TitCL + 2, TextTitC.Y, T("TrackersAngle") + " Phi = " + ReStr(phi / kBvpDeg, 0, 1) + " " +
                                                      TUnits::UName(uiDeg), TextTitC);
    TextTitC.Y -= 4;
  };
  const TPlotColor orange = BvpRgb(255, 128, 0), lime = BvpRgb(0, 255, 0), lightOrange = BvpRgb(255, 192, 132),
                   green = BvpRgb(0, 128, 0), blue = BvpRgb(0, 0, 255), lightGreen = BvpRgb(128, 255, 128),
                   navy = BvpRgb(0, 0, 128);
  ClipAxes = 15;
  if (ShowBeamFrac) {
    // An angle range only on the angle axis: on a position axis every point is at angle 0.
    const double s0 = angleKind ? x0 : 0, s1 = angleKind ? x1 : 0;
    for (int ch = 1; ch <= 3; ++ch) reserve(ch, n);
    for (int i = 0; i < n; ++i) {
      const double x = s0 + (s1 - s0) * i / (n - 1);
      double ang = x * kBvpDeg;
      if (trackers) {
        // The axis value is the rotation-like angle from the vertical: 30 gives a profile angle of
        // 60°, and the left end at 90 gives 0. The model is turned anew for each point, since all
        // three factors depend on the tracker's position.
        ang = kBvpHalfPi - x * kBvpDeg;
        o.InstPhi = TOrientCalc::PhiUnlimTrackerExt(o, ang, true);
      }
      BvpSet(*this, 1, i, x, m->BeamOnGroundFraction(ang));
      BvpSet(*this, 2, i, x, m->ViewFactorBackGlobal(o.InstPhi));
      BvpSet(*this, 3, i, x, m->ViewFactorFrontGlobal(o.InstPhi));
    }
    TitC[1] = T("BeamFracOnGround");
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, orange);
    if (trackers) {
      TitC[2] = T("ViewFactorToRearSide");
      TitC[3] = T("ViewFactorToFrontSide");
      DrawValues(2, tCurveType::ctCurve, TLineFmt::lfSingle, 0, lime);
      DrawValues(3, tCurveType::ctCurve, TLineFmt::lfSingle, 0, lightOrange);
    } else {
      // The two view factors don't vary with the sun for fixed rows, so their points are computed
      // but not drawn.
      NPlotVal[2] = NPlotVal[3] = 0;
    }
  }
  if (ShowBeamVF) {
    double lim1 = 0, lim2 = 0;
    (void)m->BeamOnGroundLimits(a, lim1, lim2);
    // A smaller setting is raised to the two points that pos needs.
    const int nv = std::max(NValMax, 2);
    reserve(1, nv);
    reserve(2, nv);
    for (int i = 0; i < nv; ++i) {
      const double x = pos(i, nv);
      // Positions in the rows' shadow get 0, so the curves show the factors just where the beam
      // reaches the ground.
      const bool lit = m->IsSkyVisible(x, a);
      BvpSet(*this, 1, i, x, lit ? m->ViewFactorBack(x, phi) : 0);
      BvpSet(*this, 2, i, x, lit ? m->ViewFactorFront(x, phi) : 0);
    }
    const double back = m->ViewFactorBackAverage(lim1, lim2, phi), front = m->ViewFactorFrontAverage(lim1, lim2, phi);
    trackerText();
    TitC[1] = T("BeamViewFactor") + " " + T("Back_Face") + " " + T("Aver_short") + " " + pct(back);
    TitC[2] = T("BeamViewFactor") + " " + T("Front_Side") + " " + T("Aver_short") + " " + pct(front);
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, green);
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, lightOrange);
    if (trackers) {
      // The averages above are taken over the lit strip only, so they are scaled by its share of
      // the pitch. A strip from 1 to 4 m in a 6 m pitch gives 0.5, and factors adding up to 40 %
      // become 20 %. An empty strip or a pitch near zero gives 0.
      const double frac = lim1 < lim2 && p > 1e-9 ? (lim2 - lim1) / p : 0;
      TextOutmm(TextTitC.X, TextTitC.Y - 2 * TitCDY - 2,
                T("BeamFraction") + " * " + T("ViewFactor") + " = " + pct((back + front) * frac), TextTitC);
    }
  }
  if (ShowDiffuseAcc) {
    reserve(1, n);
    for (int i = 0; i < n; ++i) {
      const double x = pos(i, n);
      BvpSet(*this, 1, i, x, m->GroundDiffuseAcceptance(x, phi));
    }
    trackerText();
    TitC[1] = T("DiffuseAcceptance") + " " + ReStr(100 * BiFacial.DiffOnGroundFraction(phi), 5, 1) + " %";
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, blue);
  }
  if (ShowViewFactor) {
    reserve(2, n);
    reserve(3, n);
    for (int i = 0; i < n; ++i) {
      const double x = pos(i, n);
      BvpSet(*this, 2, i, x, m->ViewFactorBack(x, phi));
      BvpSet(*this, 3, i, x, m->ViewFactorFront(x, phi));
    }
    trackerText();
    TitC[2] = T("ViewFactorToRearSide") + " " + T("Average_masc") + " " + pct(m->ViewFactorBackAverage(vfLo, vfHi, phi));
    TitC[3] =
        T("ViewFactorToFrontSide") + " " + T("Average_masc") + " " + pct(m->ViewFactorFrontAverage(vfLo, vfHi, phi));
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, lightGreen);
    DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDouble, 0, lightOrange);
  }
  if (ShowReflDiffuse) {
    for (int ch = 1; ch <= 3; ++ch) reserve(ch, n);
    for (int i = 0; i < n; ++i) {
      const double x = pos(i, n);
      BvpSet(*this, 1, i, x, m->GroundDiffuseAcceptance(x, phi));
      BvpSet(*this, 2, i, x, m->ViewFactorBack(x, phi));
      BvpSet(*this, 3, i, x, m->DiffuseOnBackFactor(x, phi));
    }
    trackerText();
    // A negative result is shown as 0, so it can't turn the product below negative.
    const double f = std::max(BiFacial.DiffOnGroundFraction(phi), 0.0);
    const double v = m->ViewFactorBackAverage(vfLo, vfHi, phi), alb = BiFacial.GetGroundAlbedoYear();
    TitC[1] = T("DiffuseOnGround") + " " + pct(f);
    TitC[2] = T("ViewFactor") + " " + T("Back_Face") + " " + T("Average_masc") + " " + pct(v);
    // The yearly figure multiplies the averages: 50 % diffuse on the ground, a 20 % view factor
    // and a 20 % albedo give 2 %.
    TitC[3] = T("ReflectedDiffuseOnBack") + " " + pct(f * v * alb);
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, blue);
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, lightGreen);
    DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDouble, 0, navy);
    TextOutmm(TextTitC.X, TextTitC.Y - 3 * TitCDY - 2, "(" + T("ForAlbedo") + " " + pct(alb) + ")", TextTitC);
  }
  // The mark at x = 0 is the tracker's axis, which has a meaning on a position axis but not when
  // the beam's share is plotted against angles.
  if (trackers && !ShowBeamFrac) {
    TextOutmm(AxeX->ValObj(0), MargeY + 3, T("Axis"), TextTitC);
    DrawDotSuj(1, 1, 0, 0, 1, BvpRgb(128, 0, 0));
  }
  ClipAxes = 0;
  o.InstPhi = keepPhi;
  WriteLogMsg("Out Routine", "TBiFacialValPlot", "Paint", ltNorm);
}

}  // namespace tarvik
