// The IAM tool's plots (see iam_tool_plots.h).
#include "plot/pvmodule/iam_tool_plots.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/iam.h"
#include "components/pv_module/iam_year_table.h"
#include "meteo/meteo.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr uint32_t kIAMToolBlack = 0x000000, kIAMToolBlue = 0xFF0000, kIAMToolGreen = 0x008000,
                   kIAMToolOrange = 0x0080FF, kIAMToolViolet = 0xFF0080, kIAMToolRed = 0x0000FF,
                   kIAMToolLime = 0x00FF00;

TContentChannel IAMToolCurve(const TIAM& aIAM, int aChannel, TContentLine aLine, uint32_t aColor, std::string aTitle) {
  TContentChannel ch;
  ch.Number = aChannel;
  ch.Line = aLine;
  ch.Color = aColor;
  ch.Title = std::move(aTitle);
  for (int k = 0; k < kIAMToolNPas; ++k) {
    const double deg = 90.0 * k / (kIAMToolNPas - 1);
    ch.Points.push_back({deg, std::clamp(aIAM.FacteurIAM(deg * kIAMDegToRad), 0.0, 1.0)});
  }
  return ch;
}

TContentAxis IAMToolTiltAxis() {
  TContentAxis a;
  a.Title = T("PlaneTilt", toCapital);
  a.ValMin = 0;
  a.ValMax = 90;
  a.MainDiv = 10;
  a.NSubDiv = 2;
  a.Fixed = true;
  return a;
}

// A Y axis from 0 in divisions of aDiv up to the first division at or above aMax.
TContentAxis IAMToolLossAxis(double aMax, double aDiv) {
  TContentAxis a;
  a.Title = T("IAMLossFactor", toCapital) + " " + TUnits::UName(uiPCent, true);
  a.ValMin = 0;
  a.ValMax = std::max(aDiv, std::ceil(std::max(aMax, 0.0) / aDiv - 1e-9) * aDiv);
  a.MainDiv = aDiv;
  a.NSubDiv = 2;
  a.Fixed = true;
  return a;
}

}  // namespace

TCurveSetContent IAMToolPlotContent(TIAM& aIAM, const TIAMToolComparisons& aComparisons, bool aButtonDown,
                                    bool& bEditable) {
  TCurveSetContent c;
  c.TitleLines.push_back(T("IncidenceAngleModifier", toCapital));
  c.AxisX.Title = T("IncidenceAngle", toCapital) + " " + TUnits::UName(uiDeg, true);
  c.AxisX.ValMin = 0;
  c.AxisX.ValMax = 90;
  c.AxisX.MainDiv = 10;
  c.AxisX.NSubDiv = 2;
  c.AxisX.Fixed = true;
  c.AxisY.ValMin = 0;
  c.AxisY.ValMax = 1.1;
  c.AxisY.MainDiv = 0.1;
  c.AxisY.NSubDiv = 2;
  c.AxisY.Fixed = true;
  c.Straights.push_back({0, 1, TContentLine::clDottedN, kIAMToolBlack});
  // Cut at the right and top only: the profile's points may be dragged to -1 degree, left of the frame, and stay
  // seen there.
  c.ClipAxes = 2 | 8;
  TContentLegendPlace legend;
  legend.XFromMarge = true;
  legend.XMm = 3.5;  // the engine's own left place of a legend
  legend.YFromMarge = true;
  legend.YMm = kIAMToolLegendAboveMm;
  c.LegendPlace = legend;
  const tIAMMode mode = aIAM.IAMMode;
  bEditable = mode == imUserProfile;
  const bool points = TIAM::IsProfileMode(mode);
  if (points && aIAM.IAMProfile) {
    if (!aButtonDown) aIAM.IAMProfile->Compile(aIAM.IAMProfile->LastCompile != 0 ? aIAM.IAMProfile->LastCompile : 1);
    TContentChannel pts;
    pts.Number = 1;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.Line = TContentLine::clNone;
    pts.PointRadiusMm = 0.8;
    pts.PointStyle = 1;
    pts.Color = bEditable ? kIAMToolRed : kIAMToolViolet;
    for (int32_t i = 1; i <= aIAM.IAMProfile->NPtsEff; ++i)
      pts.Points.push_back({aIAM.IAMProfile->P(i).X, aIAM.IAMProfile->P(i).Y});
    c.Channels.push_back(IAMToolCurve(aIAM, 2, TContentLine::clDouble, kIAMToolBlack, {}));
    c.Channels.push_back(std::move(pts));
  } else {
    c.Channels.push_back(IAMToolCurve(aIAM, 2, TContentLine::clDouble, kIAMToolBlack, {}));
  }
  if (aComparisons.Any()) {
    // The laws are tried on a copy of the IAM's state, given back whatever happens in between.
    TIAM keep(aIAM.GetParentObj());
    keep.CopyInst(aIAM);
    struct TRestore {
      TIAM& To;
      const TIAM& From;
      ~TRestore() { To.CopyInst(From); }
    } restore{aIAM, keep};
    auto law = [&](tIAMMode aMode, double aB0, int aChannel, uint32_t aColor, std::string aTitle) {
      aIAM.IAMMode = aMode;
      if (aB0 >= 0) aIAM.B0_IAM = aB0;
      aIAM.InitProfil();
      c.Channels.push_back(IAMToolCurve(aIAM, aChannel, TContentLine::clSingle, aColor, std::move(aTitle)));
    };
    const std::string ashrae = T("AshraeBoEquals", toCapital) + " ";
    if (aComparisons.DrawFresnel) law(imFresnelSmooth, -1, 3, kIAMToolBlue, T("FresnelNormalGlass", toCapital));
    if (aComparisons.DrawFresnelAR) law(imFresnelAR, -1, 4, kIAMToolGreen, T("FresnelARcoating", toCapital));
    if (aComparisons.DrawSandia) law(imSandia, -1, 5, kIAMToolOrange, T("SandiaModel", toCapital));
    // The ASHRAE curves on channels of their own (6 and 7) rather than sharing Sandia's: this plot's channels are
    // not limited to five, and each channel number names one curve, the one its legend entry and its lookups find.
    if (aComparisons.DrawAshrae1)
      law(imAshrae, aComparisons.B0_IAM_1, 6, kIAMToolViolet, ashrae + ReStr(aComparisons.B0_IAM_1, 0, 3));
    if (aComparisons.DrawAshrae2)
      law(imAshrae, aComparisons.B0_IAM_2, 7, kIAMToolRed, ashrae + ReStr(aComparisons.B0_IAM_2, 0, 3));
  } else if (TIAM::IsAshraeMode(mode)) {
    c.Texts.push_back({T("IAM") + " = " + T("IAMParam"), {0, 0}, 10, 15, 0, kIAMToolBlack});
    c.Texts.push_back({T("WithBo") + " = " + ReStr(aIAM.B0_IAM, 0, 2), {0, 0}, 10, 10, 0, kIAMToolBlack});
    for (TContentText& t : c.Texts) t.SizePt = 14;
  }
  return c;
}

TIAMToolPlot::TIAMToolPlot(TIAM& aIAM) : TIAMPlot(aIAM, TIAMPlotSwitches{}, false) { PageLayout = kIAMToolPageLayout; }

void TIAMToolPlot::Paint() {
  Content = IAMToolPlotContent(fIAM, Comparisons, ButtonDown, fEditable);
  TCurveSetPlot::Paint();
}

TCurveSetContent IAMDiffusePlotContent(const TIAM& aIAM, int aDiffuseMode) {
  TCurveSetContent c;
  const int mode = aDiffuseMode == 0 ? 1 : aDiffuseMode;
  c.TitleLines.push_back(T(mode == 1 ? "IAMLossFactorOnDiffuse" : mode == 2 ? "IAMLossFactorOnAlbedo"
                                                                             : "IAMConstantLossFactor",
                           toCapital));
  c.AxisX = IAMToolTiltAxis();
  constexpr int kTilts = 20;
  const bool diffuse = mode == 1 || mode == 3, albedo = mode == 2 || mode == 3;
  std::vector<double> d, a;
  if (diffuse) d = IAMDiffuseTiltLosses(aIAM, false, kTilts);
  if (albedo) a = IAMDiffuseTiltLosses(aIAM, true, kTilts);
  // The albedo axis follows its loss at 10° tilt, capped at 25 %: 10° is none of the 20 tilts (step 90/19°), so
  // the loss there is read between the third and fourth of them.
  double albedoAt10 = 0;
  if (a.size() > 3) {
    const double step = 90.0 / (kTilts - 1), f = (10.0 - 2 * step) / step;
    albedoAt10 = a[2] + f * (a[3] - a[2]);
  }
  c.AxisY = albedo ? IAMToolLossAxis(std::min(25.0, albedoAt10), 2) : IAMToolLossAxis(8, 1);
  auto channel = [&](int aNo, const std::vector<double>& v, uint32_t aColor, const char* aTitle) {
    TContentChannel ch;
    ch.Number = aNo;
    ch.Line = TContentLine::clDouble;
    ch.Color = aColor;
    if (mode == 3) ch.Title = T(aTitle, toCapital);
    for (size_t k = 0; k < v.size(); ++k) ch.Points.push_back({90.0 * k / (kTilts - 1), v[k]});
    c.Channels.push_back(std::move(ch));
  };
  if (diffuse) channel(1, d, kIAMToolLime, "LossFactorOnDiffuse");
  if (albedo) channel(2, a, kIAMToolBlue, "LossFactorOnAlbedo");
  return c;
}

TCurveSetContent IAMBeamPlotContent(const TIAM& aIAM, TMeteo& aMeteo, double aAzim, int aMode, TIAMYearCache* aCache) {
  TCurveSetContent c;
  c.TitleLines.push_back(T(aMode == 2 ? "IAMLossFactorOnGlobal" : "IAMLossFactorOnBeam", toCapital));
  c.AxisX = IAMToolTiltAxis();
  const bool global = aMode == 2;
  const std::vector<double> v = aCache != nullptr ? aCache->TiltLosses(aIAM, aMeteo, aAzim, global)
                                                  : IAMTiltLosses(aIAM, aMeteo, aAzim, global);
  double vMax = 0;
  TContentChannel ch;
  ch.Number = 1;
  ch.Line = TContentLine::clDouble;
  ch.Color = aMode == 1 ? kIAMToolLime : aMode == 2 ? kIAMToolGreen : kIAMToolBlack;
  for (size_t k = 0; k < v.size(); ++k) {
    ch.Points.push_back({90.0 * k / (v.size() > 1 ? v.size() - 1 : 1), v[k]});
    vMax = std::max(vMax, v[k]);
  }
  c.AxisY = IAMToolLossAxis(vMax, 1);
  c.Channels.push_back(std::move(ch));
  return c;
}

void TIAMBeamPlot::Paint() {
  if (Meteo != nullptr) Content = IAMBeamPlotContent(IAM, *Meteo, Azimuth, Mode, Cache);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
