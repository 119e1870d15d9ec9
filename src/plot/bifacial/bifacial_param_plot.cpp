/*
 * Runs the bifacial model's year for several values of one parameter and plots the yearly result
 * against it. The calculation writes each value into the model itself, stores one point a run in a
 * table and puts the parameters back at the end. The paint only reads these tables, so the curve
 * has to be computed first. The calculation doesn't store the kind and the parameter number it is
 * given: the caller sets the plot's own fields to match, as the paint takes its titles and layout
 * from them.
 */
#include "plot/bifacial/bifacial_param_plot.h"

#include <algorithm>
#include <cmath>

#include "project/bifacial/bifacial.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBppDeg = 0.01745329;
constexpr TPlotColor BppRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

// The default range of a parameter (Low to Up), the bounds kept beside it (Min and Max), the
// number of values to run, and the text key and unit of its name.
struct TBppParam {
  double Low, Up, Min, Max;
  int NVal;
  const char* Key;
  tUnitIdent Unit;
};
// Entry 0 only fills the place, so that the parameter numbers 1 to 5 index the table directly.
// Angles are in degrees here.
constexpr TBppParam kBppParams[6] = {{0, 0, 0, 0, 0, "", uiNone},
                                     {0, 50, 0, 90, 6, "PlaneTilt", uiDeg},
                                     {-60, 60, -180, 180, 6, "PlaneAzimut", uiDeg},
                                     {5, 15, 2, 100, 6, "Pitch", uim},
                                     {0.2, 0.7, 0.1, 0.9, 6, "GCR_Width_Pitch", uiNone},
                                     {0, 2, 0, 20, 6, "HeightOnGround", uim}};

// A yearly sum near 0 as divisor gives 0, so that no infinite value enters the tables.
double BppRatio(double a, double b) { return std::fabs(b) > 1e-9 ? a / b : 0.0; }

}  // namespace

TBiFacialParamPlot::TBiFacialParamPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), BiFacial(aBiFacial) {
  InitDimPlot();
  InitParamValues();
}

std::string TBiFacialParamPlot::ParamName(int aNoParam) {
  return aNoParam >= 1 && aNoParam <= 5 ? T(kBppParams[aNoParam].Key) : std::string();
}

// The text is empty for a number outside 1 to 5, and also for parameter 4, a ratio without unit.
std::string TBiFacialParamPlot::ParamUnit(int aNoParam) {
  return aNoParam >= 1 && aNoParam <= 5 && kBppParams[aNoParam].Unit != uiNone ? TUnits::UName(kBppParams[aNoParam].Unit)
                                                                             : std::string();
}

// Puts all five ranges back to their defaults, whatever has been set since.
void TBiFacialParamPlot::InitParamValues() {
  for (int n = 1; n <= 5; ++n) {
    const TBppParam& p = kBppParams[n];
    ParamValLow[static_cast<size_t>(n)] = p.Low, ParamValUp[static_cast<size_t>(n)] = p.Up;
    ParamValMin[static_cast<size_t>(n)] = p.Min, ParamValMax[static_cast<size_t>(n)] = p.Max;
    ParamsNVal[static_cast<size_t>(n)] = p.NVal;
  }
}

void TBiFacialParamPlot::ParametricCurve(TMeteo* aMeteo, const TGeoSite* aSite, TBiFacialPlotKind aPlotKind,
                                         int aNoParamDlg, TBiFacial& aBifacial) {
  if (aNoParamDlg < 1 || aNoParamDlg > 5) return;
  // The cast gives null both without a model and for a model of another type. Like a wrong
  // parameter number, this returns before the tables are cleared, so the previous curve stays.
  auto* m = dynamic_cast<TBiFacialShedModel*>(aBifacial.BiFacialShedModel.get());
  if (m == nullptr) return;
  ParamYearValues.RAZTableC(10);
  ParamYearValues2.RAZTableC(10);
  TOrientParams& o = m->OrientParams();
  // The runs below overwrite these values in the model, so they are kept for the end. Parameters 3
  // and 4 both act on the pitch.
  const double keepTilt = o.InstTilt, keepAzim = o.InstAzim, keepPitch = o.Pitch, keepHeight = m->HeightGr;
  const size_t n = static_cast<size_t>(aNoParamDlg);
  // At least one run, and at most 10, the figure both tables are reset with. Six values from 0 to
  // 50 make steps of 10, both ends included; a count of 1 runs the low value only.
  const int count = std::clamp(ParamsNVal[n], 1, 10);
  const double low = ParamValLow[n], up = ParamValUp[n];
  // A range too short for its count still moves by one program degree a step.
  const double step = std::max(count > 1 ? (up - low) / (count - 1) : 0.0, kBppDeg);
  for (int k = 0; k < count; ++k) {
    const double v = low + k * step;
    switch (aNoParamDlg) {
      // The model's angles are in radians, while the value v stays in degrees for the table and
      // the axis.
      case 1: o.InstTilt = v * kBppDeg; break;
      case 2: o.InstAzim = v * kBppDeg; break;
      case 3: o.Pitch = v; break;
      // The ratio is width over pitch, so it is reached by changing the pitch at a constant width:
      // a width of 2 and a ratio of 0.5 give a pitch of 4. A ratio of 0 or less leaves the pitch
      // as it is.
      case 4: o.Pitch = v > 1e-9 ? o.CollectorWidth / v : o.Pitch; break;
      default: m->HeightGr = v; break;
    }
    // Each run overwrites the sums in aBifacial, so the year's results, at index 13, are read
    // straight after it.
    aBifacial.CalculYearHourly(aMeteo, aSite, true);
    const double gnd = aBifacial.GlobGndMonth[13], hor = aBifacial.GlobHorMonth[13], inc = aBifacial.GlobIncMonth[13];
    // The rear side's total is the sky part plus the reflected part, which the model sums
    // separately.
    const double back = aBifacial.DiffBackMonth[13] + aBifacial.GlobBackMonth[13];
    double r = 0;
    if (aPlotKind == TBiFacialPlotKind::bpGlobGndParam) r = gnd;
    else if (aPlotKind == TBiFacialPlotKind::bpGlobGndFactorParam) r = BppRatio(gnd, hor);
    else if (aPlotKind == TBiFacialPlotKind::bpGlobBakParam) r = back;
    else if (aPlotKind == TBiFacialPlotKind::bpGlobBakFactorParam) r = BppRatio(back, inc);
    ParamYearValues.AddPoint(v, r);
    WriteLogMsg("CalculYearHourly: NoVal = " + std::to_string(k + 1) + ", Value = " + ReStr(v, 0, 3) +
                    ", Result = " + ReStr(r, 0, 4),
                "TBiFacial", "ParametricCurve", ltDev);
    // The second table holds the sky part alone, for the two rear kinds. It stays empty for the
    // others, which the test before its Compile and the ones in Paint rely on.
    if (aPlotKind == TBiFacialPlotKind::bpGlobBakParam)
      ParamYearValues2.AddPoint(v, aBifacial.DiffBackMonth[13]);
    else if (aPlotKind == TBiFacialPlotKind::bpGlobBakFactorParam)
      ParamYearValues2.AddPoint(v, BppRatio(aBifacial.DiffBackMonth[13], inc));
  }
  (void)ParamYearValues.Compile(kPrfOptSortUnique);
  if (ParamYearValues2.NPtsEff > 0) (void)ParamYearValues2.Compile(kPrfOptSortUnique);
  // A return added between the first run and this point would leave the model with a trial value.
  o.InstTilt = keepTilt, o.InstAzim = keepAzim, o.Pitch = keepPitch;
  m->HeightGr = keepHeight;
  WriteLogMsg("ParamYearValues = " + ParamYearValues.DisplayStr(0, 1, 3, 1, 1), "TBiFacial", "ParametricCurve", ltNorm);
}

void TBiFacialParamPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  // Another kind is painted as a first paint: the text styles are set up again for its titles and legend.
  const bool kindChanged = PlotKind != PlotKindA;
  if (kindChanged) NPaint = 0;
  PlotKindA = PlotKind;
  const char* title = nullptr;
  switch (PlotKind) {
    case TBiFacialPlotKind::bpDiffuseAccept: title = "DiffuseAcc_PosSheds"; break;
    case TBiFacialPlotKind::bpViewFactor: title = "ViewFactor_GroundPoint"; break;
    case TBiFacialPlotKind::bpReflectedDiff: title = "ReflectedDiffuseOnBack"; break;
    case TBiFacialPlotKind::bpGlobGndParam: title = "GlobalIrradOnGround"; break;
    case TBiFacialPlotKind::bpGlobGndFactorParam: title = "GlobalIrradFracOnGround"; break;
    case TBiFacialPlotKind::bpGlobBakParam: title = "GlobalIrradOnRearSide"; break;
    case TBiFacialPlotKind::bpGlobBakFactorParam: title = "FractionGlobBack_GlobInc"; break;
    default: break;
  }
  // The warning comes only when the kind has changed, not at every repaint of the same unknown
  // kind.
  if (title == nullptr && kindChanged)
    ShowWarning("PlotKind = " + std::string(BiFacialPlotKindName(PlotKind)) + " not defined",
                "TBiFacialParamPlot.Paint");
  AxeX->TitleStyle.Size = SmallPlot ? kBifiSmallTitleSize : TStyleText{}.Size;
  if (SmallPlot) {
    MargeX = 10, MargeY = 10;
    CadreX = PageX - MargeX - 2, CadreY = PageY - MargeY - 2;
    Tit1.clear();
    TextTitC.X = MargeX + 2;
    TextTitC.Y = MargeY + CadreY - 4;
    TitCDY = 4;
  } else if (Tit1.empty() && title != nullptr) {
    // A title already there is kept, also when the kind has changed.
    Tit1 = T(title);
  }
  Tit2.clear();
  // The channels are reset before the test for an empty table, so no earlier curve remains when
  // there is nothing to plot.
  for (int ch = 1; ch <= 5; ++ch) NPlotVal[ch] = 0, TitC[ch].clear();
  const int np = ParamYearValues.NPtsEff;
  if (np < 1) return;
  // The table was sorted by X when it was compiled, so its first and last points are the ends of
  // the range.
  const double x0 = ParamYearValues.Pts[0].X, x1 = ParamYearValues.Pts[static_cast<size_t>(np - 1)].X;
  const bool rear = PlotKind == TBiFacialPlotKind::bpGlobBakParam || PlotKind == TBiFacialPlotKind::bpGlobBakFactorParam;
  // The few computed points are resampled to nv evenly spaced ones. At least 2 are needed, as the
  // spacing divides by nv - 1: a range from 0 to 50 with 11 points goes by 5.
  const int nv = std::max(NValMax, 2);
  XPl[1].assign(static_cast<size_t>(nv), 0.0f), YPl[1].assign(static_cast<size_t>(nv), 0.0f);
  XPl[2].assign(static_cast<size_t>(nv), 0.0f), YPl[2].assign(static_cast<size_t>(nv), 0.0f);
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < nv; ++i) {
    const double x = x0 + (x1 - x0) * i / (nv - 1);
    // A single point can't be interpolated and gives a constant value.
    const double y = np >= 2 ? ParamYearValues.Interpole(x, 0) : ParamYearValues.Pts[0].Y;
    XPl[1][static_cast<size_t>(i)] = static_cast<float>(x), YPl[1][static_cast<size_t>(i)] = static_cast<float>(y);
    lo = std::min(lo, y), hi = std::max(hi, y);
    if (rear && ParamYearValues2.NPtsEff >= 1) {
      const double y2 = ParamYearValues2.NPtsEff >= 2 ? ParamYearValues2.Interpole(x, 0) : ParamYearValues2.Pts[0].Y;
      // The interpolated sky part is held at 0 or above, as the rear axis starts at 0.
      XPl[2][static_cast<size_t>(i)] = static_cast<float>(x), YPl[2][static_cast<size_t>(i)] = static_cast<float>(std::max(y2, 0.0));
    }
  }
  NPlotVal[1] = nv;
  if (rear && ParamYearValues2.NPtsEff >= 1) {
    NPlotVal[2] = nv;
    TitC[1] = T("GlobalGround_Sky");
    TitC[2] = T("DiffuseFromSky");
    lo = 0;
  }
  // With a single parameter value the axis is given a length of 1, so that it isn't empty.
  AxeX->ValMin = x0, AxeX->ValMax = x1 > x0 ? x1 : x0 + 1;
  AxeX->SetAxe = 60;
  AxeX->Title = ParamName(NoParamDlg);
  // A nearly flat result is drawn from 90 % of its maximum, so that its shape shows.
  if (lo > 1e-9 && (hi - lo) / lo < 0.01) lo = 0.9 * hi;
  const double ext = 0.05 * std::max(hi - lo, 1e-9);
  // A margin of 5 % of the span is added at both ends, but for the rear kinds only at the top, so
  // that they keep their zero line.
  AxeY->ValMin = lo - (rear ? 0 : ext), AxeY->ValMax = hi + ext;
  AxeY->SetAxe = 60;
  switch (PlotKind) {
    case TBiFacialPlotKind::bpGlobGndParam: AxeY->Title = T("IrradOnGround") + " " + TUnits::UName(uikWh_m2_y, true); break;
    case TBiFacialPlotKind::bpGlobGndFactorParam: AxeY->Title = T("FracGlobGround_GlobHor"); break;
    case TBiFacialPlotKind::bpGlobBakParam: AxeY->Title = T("IrradOnRearSide") + " " + TUnits::UName(uikWh_m2_y, true); break;
    case TBiFacialPlotKind::bpGlobBakFactorParam: AxeY->Title = T("FractionGlobBack_GlobInc"); break;
    default: break;
  }
  LegendPlacedByPlot = NoParamDlg >= 2;  // the parameter dialogs' plots put it by the curves, below
  DrawFrame(0, true, true, true, true, false);
  // From the second parameter on, the legend starts at 60 % of the frame's height, and for the
  // pitch it also moves 30 % of the width to the right.
  if (NoParamDlg >= 2) TextTitC.Y = MargeY + 0.6 * CadreY;
  if (NoParamDlg == 3) TextTitC.X = MargeX + 0.3 * CadreX;
  ClipAxes = 15;
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, BppRgb(0, 0, 128));
  // The second channel has points only for a rear kind with a filled second table.
  if (NPlotVal[2] > 0) DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, BppRgb(0, 128, 0));
  ClipAxes = 0;
}

}  // namespace tarvik
