/*
 * Computes and draws how the yield of a plane or of sheds changes with its orientation, and marks
 * the current one on the curve. The constructor checks the site, hands site and orientation to the
 * tool it owns and finds the optimum. Paint sets up the axes, has the tool compute profiles,
 * samples them into curve channels and adds the marker and labels. Paint and ActualFT write to the
 * tool's orientation, so that copy is a working one, while fOrient keeps what the caller gave.
 * With an invalid site neither computes anything.
 */
#include "plot/solar/orientation_plot.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/mouse_label.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kOpDeg = 0.01745329;
// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue, not red.
constexpr TPlotColor kOpLime = 0x00FF00;
constexpr TPlotColor kOpOrange = 0x0080FF;  // RGB 255, 128, 0
constexpr TPlotColor kOpViolet = 0xFF0080;  // RGB 128, 0, 255
constexpr TPlotColor kOpCyan = 0xFFFF00;    // RGB 0, 255, 255
constexpr TPlotColor kOpBlue = 0xFF0000;

// A profile that is absent or has fewer than two points reads as 0, so its curve lies flat at
// zero.
double OpAt(const std::unique_ptr<TProfile>& p, double x) { return p && p->NPtsEff >= 2 ? p->Interpole(x, 0) : 0.0; }

}  // namespace

TOrientationPlot::TOrientationPlot(tPlotMode aPlotMode, int aType, const TOrientParams& aOrient, const TGeoSite& aSite)
    : TPlotCourbe(aPlotMode, true), fOrient(aOrient), TypePlot(aType) {
  ValidSite = aSite.VerifSite(0x40500).IsEmpty();
  if (ValidSite) {
    MeteoMens.SetSite(aSite);
    MeteoMens.OrientParams() = aOrient;
    // The limit angle is taken once, from the pitch given at creation. Kind 4 then holds it
    // constant while the tilt varies.
    MeteoMens.AngLimFixe = aOrient.AngPrfLimSheds(aOrient.Pitch, false);
    MeteoMens.InitCalcul();
    MeteoMens.CalculFTOptimum(3);
    // The tool's default unit is MJ/m2, and 3.6 MJ make 1 kWh: 3600 becomes 1000 kWh/m2.
    GIncHoriz = MeteoMens.ValeurMens(13, 1, 14, uiNone) / 3.6;
  }
  RayonPt = 0.8;
  // Named at creation, not at the paint: the window takes its caption before the first paint, and the window's
  // paints run on a bitmap canvas.
  if (aPlotMode == tPlotMode::pmForm && (aType == 3 || aType == 4)) FormCaption = T("ShedTiltOptimisation", toCapital);
}

void TOrientationPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr || !ValidSite) return;
  TMeteoMens& tool = MeteoMens;
  TOrientParams& to = tool.OrientParams();
  if (TypePlot == 1 || TypePlot == 2) {
    MargeX = 7;
    CadreX = PageX - 9;
    MargeY = 8;
    CadreY = PageY - 10;
  }
  // The axis limits and the loss both use FTOptimum, so it must be valid before anything else is
  // worked out.
  if (!tool.OptimumValid) tool.CalculFTOptimum(3);
  // Option 11 runs over the tilt and serves kinds 2, 3 and 4; only kind 1 switches to 1, which
  // runs over the azimuth.
  int option = 11;
  if (TypePlot == 1) {
    AxeX->Title = T("PlaneOrientation", toCapital);
    // Only the azimuth varies along this axis, so the tilt is taken again from the caller's
    // orientation, whatever an earlier computation left in the tool. Kind 2 does the same with the
    // azimuth.
    to.InstTilt = fOrient.InstTilt;
    AxeX->ValMin = AxeX->ValLow = -90;
    AxeX->ValMax = AxeX->ValUp = 90;
    AxeX->MainDiv = 30;
    AxeX->NSubDiv = 3;
    option = 1;
  } else if (TypePlot == 2) {
    AxeX->Title = T("PlaneTilt", toCapital);
    to.InstAzim = fOrient.InstAzim;
    AxeX->ValMin = AxeX->ValLow = 0;
    AxeX->ValMax = AxeX->ValUp = 90;
    AxeX->MainDiv = 30;
    AxeX->NSubDiv = 3;
  } else {
    AxeX->Title = T("ShedsPlaneTilt", toCapital);
    if (NPaint <= 1) {
      AxeX->ValMin = AxeX->ValLow = 0;
      // The axis ends at 40 degrees or at the first ten beyond that reaches the current tilt: 55
      // gives 60. This is set while NPaint is at most 1, and later paints keep the axis as it
      // stands.
      double up = 40;
      while (up < to.InstTilt / kOpDeg) up += 10;
      AxeX->ValMax = AxeX->ValUp = up;
      AxeX->MainDiv = 10;
      AxeX->NSubDiv = 5;
    }
    Tit1 = T("ShedTiltOptimisation", toCapital) + " " + T("AtXX", {std::string_view(tool.Site().SiteName)}, toCapital) + ", " +
           T("ArrayOrientation", toCapital) + " = " + ReStr(to.InstAzim / kOpDeg, 0, 0) + TUnits::UName(uiDeg);
    TextTit1.Size = 14;
    Tit2 = (to.NSheds != 0 ? std::to_string(to.NSheds) + " " + T("Sheds") + ", " : T("Sheds", toCapital) + " ") + " " +
           T("CollWidth", toCapital) + " = " + ReStr(to.CollectorWidth, 0, 1) + " m, " + T("InactiveBand", toCapital) +
           " = " + ReStr(to.TopBandWidth, 0, 1) + " m, ";
    // The ground cover is collector width over pitch: 2 m at a pitch of 5 m gives 40.0%. A pitch
    // of zero prints 0 instead of dividing.
    if (TypePlot == 3)
      Tit2 += T("Pitch_Short") + " = " + ReStr(to.Pitch, 0, 1) + "  m (" + T("CollGroundArea", toCapital) + " = " +
              ReStr(to.Pitch > 0 ? 100 * to.CollectorWidth / to.Pitch : 0, 0, 1) + "%)";
    else
      Tit2 += T("ConstantLimAngle", toCapital) + " = " + ReStr(tool.AngLimFixe / kOpDeg, 0, 1) + TUnits::UName(uiDeg);
  }
  AxeX->SetAxe = 0;
  if (CalculFT) {
    tool.TypeCalcul[3] = true;
    tool.TypeCalcul[4] = false;
    const double fMax = tool.CalculFTProfil(option, 8);
    if (TypePlot <= 2) {
      AxeY->ValMin = AxeY->ValLow = 0.6;
      AxeY->ValMax = tool.FTOptimum;
      // The top moves up a step once the optimum comes within 0.02 of it: 1.17 keeps 1.2, while
      // 1.19 gives 1.4.
      double up = 1.2;
      if (tool.FTOptimum > 1.18) up = 1.4;
      if (tool.FTOptimum > 1.38) up = 1.6;
      if (tool.FTOptimum > 1.58) up = 1.8;
      AxeY->ValUp = up;
      AxeY->MainDiv = 0.2;
      AxeY->NSubDiv = 2;
      if (TypePlot == 2 && ShowLabel) {
        // The second title serves as the season's name here, near the frame's left edge for winter
        // and near its right edge otherwise.
        Tit2 = T(tool.TypeMois == 1 ? "Summer" : tool.TypeMois == 2 ? "Winter" : "Year_Fem", toCapital);
        TextTit2.Y = MargeY + CadreY - 3;
        TextTit2.X = tool.TypeMois == 2 ? MargeX + 3 : MargeX + CadreX - 2;
        TextTit2.PosHor = tool.TypeMois == 2 ? 0 : 2;
      }
    } else {
      AxeY->Title = T("AnnualIrradHoriz", toCapital);
      if (NPaint <= 1) {
        // Both ends follow the highest factor: 1.05 gives an axis from 0.8 to 1.15, and 1.16 one
        // from 1.0 to 1.2. The steps at the top come 0.005 early, so the curve stays off the
        // frame.
        AxeY->ValMin = AxeY->ValLow = fMax < 1.000000001 ? 0.6 : fMax < 1.1 ? 0.8 : 1.0;
        double up = 1.15;
        if (fMax > 1.145) up = 1.2;
        if (fMax > 1.195) up = 1.25;
        AxeY->ValMax = AxeY->ValUp = up;
        AxeY->MainDiv = 0.05;
        AxeY->NSubDiv = 5;
      }
      // Kind 3 asks for options 13 and 15, kind 4 for 14 and 16, on top of the pure transposition
      // computed above.
      tool.CalculFTProfil(TypePlot + 10, 8);
      tool.CalculFTProfil(TypePlot + 12, 8);
    }
    AxeY->SetAxe = 0;
  }
  DrawFrame(0, true, true, true, true, false);
  // The curves through the profiles.
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
  // At least two points, since the step divides by n - 1. Fifty points over 0 to 90 degrees lie
  // about 1.84 degrees apart, with both ends included.
  const int n = std::max(NPtsPlot, 2);
  auto fill = [&](int ch, const std::unique_ptr<TProfile>& prof) {
    const size_t c = static_cast<size_t>(ch);
    XPl[c].assign(static_cast<size_t>(n), 0);
    YPl[c].assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
      const double x = x0 + (x1 - x0) * i / (n - 1);
      XPl[c][static_cast<size_t>(i)] = static_cast<float>(x);
      YPl[c][static_cast<size_t>(i)] = static_cast<float>(OpAt(prof, x));
    }
    NPlotVal[c] = n;
  };
  fill(1, tool.FTProfil);
  if (TypePlot >= 3) TitC[1] = T("PureTransposition");
  DrawValues(1, tCurveType::ctCurve, LineFmt_Pr(5, TLineFmt::lfSingle), 0, kOpLime);
  if (TypePlot >= 3) {
    fill(2, tool.FOLProfil);
    TitC[2] = T("IrradMutualShadings", toCapital) + " (" +
              (TypePlot == 3 ? T("ConstantPitch") + " = " + ReStr(to.Pitch, 0, 1) + " m.)"
                             : T("ConstantLimAngle") + " = " + ReStr(tool.AngLimFixe / kOpDeg, 0, 1) +
                                   TUnits::UName(uiDeg) + ")");
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kClBlack);
    fill(3, tool.FOEProfil);
    TitC[3] = T("WithElectricalEffect") + " " + ReStr(100 * to.CellWidth, 0, 1) + " " + T("cmAnd") + " " +
              std::to_string(to.NModInWidth) + " " + T("StringsInWidth");
    DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kOpOrange);
    TitC[2].clear();
  }
  // The current orientation.
  const double x = TypePlot == 1 ? ActualAzim : TypePlot == 2 ? ActualTilt : to.InstTilt / kOpDeg;
  // Channel 2 has already been drawn as the shading curve, so it can be used again for the
  // markers. Its title was cleared to keep that legend from appearing twice.
  NPlotVal[2] = 0;
  // The default of -1000 means that no current point was given, and the marker is left out.
  if (x > -999) {
    const double y1 = OpAt(tool.FTProfil, x);
    XPl[2] = {static_cast<float>(x)};
    YPl[2] = {static_cast<float>(y1)};
    NPlotVal[2] = 1;
    if (TypePlot >= 3) {
      const double y2 = OpAt(tool.FOLProfil, x);
      XPl[2].push_back(static_cast<float>(x));
      YPl[2].push_back(static_cast<float>(y2));
      NPlotVal[2] = 2;
      // At a constant limit angle the pitch depends on the tilt, so it is worked out again for the
      // current one.
      if (TypePlot == 4) to.Pitch = to.Pitch_AngPrfLim(tool.AngLimFixe);
      // The loss is the difference of the two factors, not their ratio: 1.12 and 1.08 give 4.0.
      ShadingLossPct = (y1 - y2) * 100;
      TStyleText t;
      t.PosHor = x > 20 ? 0 : 1;
      const double xm = AxeX->ValObj(x) + 1;
      const double ym = x > 20 ? (AxeY->ValObj(y1) + AxeY->ValObj(y2)) / 2 : AxeY->ValObj(y1) + 4;
      TextOutmm(xm, ym, T("ShadingLoss", toCapital) + " = " + PercentStr(ShadingLossPct, 0, 1), t);
      // The arrow keeps 1 mm clear at both ends: points 10 mm apart get one of 8 mm.
      const double d = std::fabs(AxeY->ValObj(y1) - AxeY->ValObj(y2));
      // Points closer than 3 mm leave no room for the arrow's 2 mm head: its length would be negative or shorter
      // than the head, drawn as a stray mark.
      if (d > 3) DrawArrow(AxeX->ValObj(x), AxeY->ValObj(y2) + 1, 90, d - 2, 2, TLineFmt::lfSingle, kClBlack, 8, 2);
    }
    TitC[2].clear();
    DrawValues(2, tCurveType::ctPoints, TLineFmt::lfSingle, 21, kOpViolet);
  }
  if (TypePlot == 4) {
    constexpr double kTilts[5] = {5, 10, 20, 30, 40};
    constexpr double kAngles[5] = {-15, -30, -60, -90, -120};
    constexpr int kAnchor[5] = {0, 0, 1, 1, 2};
    // The loop puts each sample tilt into the tool's orientation to get its pitch. Without the
    // saved value the tool would be left at 40 degrees.
    const double keepTilt = to.InstTilt;
    for (int i = 0; i < 5; ++i) {
      to.InstTilt = kTilts[i] * kOpDeg;
      // The arrows start on the curve with the electrical effect when the plane uses it, otherwise
      // on that of the plain mutual shading.
      const double y = to.UsesElectricalEffect ? OpAt(tool.FOEProfil, kTilts[i]) : OpAt(tool.FOLProfil, kTilts[i]);
      const double xo = AxeX->ValObj(kTilts[i]), yo = AxeY->ValObj(y);
      DrawArrow(xo, yo, kAngles[i], 10, 2.5, TLineFmt::lfSingle, kClBlack, 8, 2);
      // The text stands at the arrow's far end, 2 mm lower: at -90 degrees it is straight below
      // the curve point by 12 mm.
      const double xe = xo + 10 * std::cos(kAngles[i] * kOpDeg), ye = yo + 10 * std::sin(kAngles[i] * kOpDeg) - 2;
      TStyleText t;
      t.PosHor = kAnchor[i];
      TextOutmm(xe, ye, T("Tilt_Short", toCapital) + " = " + ReStr(kTilts[i], 0, 0) + TUnits::UName(uiDeg), t);
      double yb = ye;
      // Only the middle sample carries the heading of the bars, so its own bar moves 3 mm further
      // down.
      if (i == 2) {
        TStyleText b = t;
        b.Gras = true;
        b.Color = kOpBlue;
        yb -= 3;
        TextOutmm(xe, yb, T("CollGroundArea"), b);
      }
      const double p = to.Pitch_AngPrfLim(tool.AngLimFixe);
      const double ratio = p > 1e-9 ? to.CollectorWidth / p : 0;
      // These shifts match kAnchor for a bar 20 mm wide: 0 starts it at the text's position, 10
      // centres it there and 20 ends it there.
      constexpr double kLeft[5] = {0, 0, 10, 10, 20};
      ProgressBar(xe - kLeft[i], 20, yb - 2, 4, ratio, PercentStr(100 * ratio, 0, 1), 1, kClBlack, kOpCyan, kClBlack);
    }
    to.InstTilt = keepTilt;
  }
  if (ShowLabel && TypePlot == 2) {
    // ActualFT must run before the label is built, because it sets the ActualLoss that
    // LossBelowOptimumPct reads.
    const double f = ActualFT();
    LastMouseLabel = {T("FTransp_VShort") + "= " + ReStr(f, 0, 2), T("Loss_Opt_VShort") + "= " + PercentStr(LossBelowOptimumPct(), 0, 1)};
    // The plane's figures stand in the frame's lower-left corner, where the curve leaves room.
    TMouseLabel label(95, 34, 6, 6, kClBlack);
    (void)label.ShowLines(*Canvas, XPix(MargeX), YPix(MargeY), LastMouseLabel);
  }
}

double TOrientationPlot::ActualFT() {
  if (!ValidSite) return 0;
  TMeteoMens& tool = MeteoMens;
  if (!tool.OptimumValid) tool.CalculFTOptimum(3);
  // Tilt and azimuth go in before CalculAnnee, whose results the seasonal values are then read
  // from. The tool keeps both angles afterwards.
  tool.OrientParams().InstTilt = fOrient.InstTilt;
  tool.OrientParams().InstAzim = fOrient.InstAzim;
  tool.CalculAnnee(16);
  GIncHoriz = tool.SeasonalValues(1, 14, uiNone) / 3.6;
  GIncCapt = tool.SeasonalValues(3, 14, uiNone) / 3.6;
  const double f = tool.SeasonalValues(18, 14, uiNone);
  // An optimum of 0.1 or less gives no loss, which also avoids a division by zero. A factor of
  // 1.08 against 1.20 gives -10, and one above the optimum is held at 0.
  ActualLoss = tool.FTOptimum <= 0.1 ? 0 : std::min((f / tool.FTOptimum - 1) * 100, 0.0);
  return f;
}

}  // namespace tarvik
