/*
 * Turns a TIAM into plot data and draws nothing itself. IAMPlotContent lays out the axes, adds the
 * profile's points when the law has them, then samples the law in force through FactorCurve. Each
 * comparison curve comes from PaintProfile, which switches the same TIAM to another law, samples
 * it and restores it. The object is therefore borrowed and altered during the call, so nothing
 * else may read it meanwhile.
 */
#include "components/pv_module/iam_plot_data.h"

#include <string>

#include "components/pv_module/iam.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Compilation options of the IAM profiles.
constexpr int32_t kIAMPlotCompileOpt = 45453;
constexpr double kAngleMaxDeg = 90.0;

// n values of the factor from 0 to 90 degrees (x in degrees).
std::vector<TContentPoint> FactorCurve(const TIAM& iam, int n) {
  std::vector<TContentPoint> pts;
  pts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Both ends are included, so n must be at least 2; n = 60 gives steps of 90/59, about 1.53
    // degrees.
    const double x = i * (kAngleMaxDeg - 0.0) / (n - 1);
    pts.push_back({x, iam.FacteurIAM(x * kIAMDegToRad)});
  }
  return pts;
}

}  // namespace

TProfileEditLimits IAMPlotEditLimits() {
  TProfileEditLimits lim;
  lim.DXMin = kIAMPlotDXMin;
  // The bounds lie one DXMin outside the axis, at -1 and 91: a point kept 1 degree away from them
  // can still reach 0 and 90.
  lim.XMinP = -kIAMPlotDXMin;
  lim.XMaxP = kAngleMaxDeg + kIAMPlotDXMin;
  lim.NPMaxAllowed = kIAMPlotMaxPoints;
  lim.NPMinAllowed = 3;
  lim.CompileOptions = kIAMPlotCompileOpt;
  return lim;
}

TContentChannel PaintProfile(TIAM& iam, tIAMMode mode, int channel) {
  TContentChannel ch;
  ch.Number = channel;
  ch.Kind = TContentCurveKind::ckCurve;
  ch.Line = TContentLine::clDotLineS;
  ch.PointStyle = 1;
  ch.NegColor = kIAMPlotNegColor;
  switch (mode) {
    case imAshrae:
      ch.Title = T("ASHRAEparametrization");
      // Colours hold red in the low byte: 0xFF0000 is blue, 0x0080FF orange.
      ch.Color = 0xFF0000;
      break;
    case imFresnelSmooth:
      ch.Title = T("FresnelNormalGlass");
      ch.Color = 0x0080FF;
      break;
    case imFresnelAR:
      ch.Title = T("FresnelARcoating");
      ch.Color = 0xFF0080;
      break;
    default: ch.Color = 0; break;
  }
  // The law is tried on the IAM itself, then everything it changes is put back.
  TProfile saved(3, kIAMPlotMaxPoints);
  // IAMProfile must exist here even if the current law is ASHRAE, since it is dereferenced when
  // the copy is put back.
  saved.CopyInst(iam.IAMProfile.get());
  const tIAMMode savedMode = iam.IAMMode;
  const std::string savedComment = iam.Comment;
  iam.IAMMode = mode;
  iam.InitProfil();
  // Must be sampled before the mode and profile are restored, or the curve would show the IAM's
  // own law.
  ch.Points = FactorCurve(iam, kIAMPlotCompareValues);
  iam.IAMMode = savedMode;
  iam.IAMProfile->CopyInst(&saved);
  iam.Comment = savedComment;
  return ch;
}

TIAMPlotContent IAMPlotContent(TIAM& iam, const TIAMPlotSwitches& sw, bool ownerTakesModuleIAM, bool buttonDown) {
  TIAMPlotContent c;
  TCurveSetContent& plot = c.Plot;
  plot.TitleLines.push_back(T("IncidenceAngleModifier"));
  plot.AxisX = {T("IncidenceAngle") + " " + TUnits::UName(uiDeg), 0.0, kAngleMaxDeg, 10.0, 2, true};
  plot.AxisY = {std::string(), 0.0, 1.1, 0.1, 2, true};
  // One legend line is kept free above the curve titles for each comparison curve.
  plot.LegendLinesSkipped = sw.Count();
  c.PlotOptions = kIAMPlotOptRepaint;

  TContentChannel effective;
  effective.Number = 2;
  effective.Kind = TContentCurveKind::ckCurve;
  effective.Line = TContentLine::clDouble;
  effective.PointStyle = 1;
  effective.Color = 0;
  effective.NegColor = kIAMPlotNegColor;

  if (iam.UsesProfile()) {
    c.UsesProfile = true;
    if (!buttonDown) iam.IAMProfile->Compile(kIAMPlotCompileOpt);
    c.PlotOptions |= kIAMPlotOptCurve | kIAMPlotOptPoints | kIAMPlotOptFixedAxes;
    c.Editable = iam.IAMMode == imUserProfile && !ownerTakesModuleIAM;
    // An editable profile ends with 1 + 2 + 16 + 32 + 512 + 1024 = 1587, a computed one with 1539.
    if (c.Editable) c.PlotOptions |= kIAMPlotOptDrag | kIAMPlotOptInsertDelete;
    c.PointColor = c.Editable ? kIAMPlotColorEditable : kIAMPlotColorFixed;

    TContentChannel& pts = plot.Channels.emplace_back();
    pts.Number = 1;
    pts.Kind = TContentCurveKind::ckPoints;
    pts.Line = TContentLine::clNone;
    pts.PointStyle = 1;  // drawn with the radius kIAMPlotPointRadius
    pts.Color = c.PointColor;
    const TProfile& p = *iam.IAMProfile;
    pts.Points.reserve(static_cast<size_t>(p.NPtsEff));
    // Points are numbered from 1; the second bound keeps the loop within the profile's capacity.
    for (int32_t k = 1; k <= p.NPtsEff && k <= p.NPtsMax; ++k) pts.Points.push_back({p.P(k).X, p.P(k).Y});

    effective.Title = T("EffectiveProfile");
  } else {
    c.PlotOptions |= kIAMPlotOptCurve;
    effective.Title = T("ASHRAEWithBoXX", {ReStrCompact(iam.B0_IAM, 3)});
  }
  effective.Points = FactorCurve(iam, kIAMPlotEffectiveValues);
  plot.Channels.push_back(std::move(effective));
  plot.Straights.push_back({0.0, 1.0, TContentLine::clDottedN, 1});

  // Numbers follow the curves actually shown: with only smooth Fresnel and ASHRAE switched on,
  // they get 3 and 4.
  int channel = 3;
  if (sw.IAMShowFresnelAR) plot.Channels.push_back(PaintProfile(iam, imFresnelAR, channel++));
  if (sw.IAMShowFresnel) plot.Channels.push_back(PaintProfile(iam, imFresnelSmooth, channel++));
  if (sw.IAMShowAshrae) plot.Channels.push_back(PaintProfile(iam, imAshrae, channel++));
  return c;
}

}  // namespace tarvik
