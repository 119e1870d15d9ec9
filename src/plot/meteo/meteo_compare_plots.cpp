/*
 * Draws the yearly global irradiation of the compared data sets, as one bar per data set or as a
 * histogram under a normal curve. In both plots Paint calls CalculValeurs, which fills the
 * channels and the axis ranges, then draws the frame and last the values. The mean, deviation and
 * extremes are read from the comparison and not worked out here, so they must be up to date before
 * a paint. CalculValeurs returns false when there is too little to show, and the paint then stops
 * before the frame.
 */
#include "plot/meteo/meteo_compare_plots.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/plot_axis.h"
#include "util/math/statistics.h"
#include "util/text/numeric.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr TPlotColor kCompareGreen = 0x008000;
}  // namespace

// ---- Bars of the yearly values ----

TGlobHComparePlot::TGlobHComparePlot(const TMeteoCompare& aMeteoCompare, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false), MeteoCompare(aMeteoCompare) {
  NPlotVal[1] = NPas;
  GetMemVal(1);
}

void TGlobHComparePlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  MargeX = MargeY = 10;
  CadreX = 0.97 * PageX - 10;
  CadreY = 0.91 * PageY - 10;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

bool TGlobHComparePlot::CalculValeurs() {
  const TMeteoCompare& c = MeteoCompare;
  if (c.NSites <= 1 || !AxeX || !AxeY) return false;  // the axes come with the canvas
  AxeX->ValMin = AxeX->ValLow = 0;
  // With three data sets the axis runs from 0 to 4 and the bars get the X values 0.5, 1.5 and 2.5.
  AxeX->ValMax = AxeX->ValUp = c.NSites + 1;
  AxeX->MainDiv = 1;
  AxeX->NSubDiv = 1;
  AxeX->SetAxe = 0;
  AxeX->Title.clear();
  const double aver = c.GlobH_Aver;
  // The percent kind divides by the mean, so a mean of 1 or less gives flat bars on a fixed range
  // of -5 to 5.
  const bool percentOk = aver > 1;
  switch (c.PlotKind) {
    case 1:
      AxeY->ValMin = 0;
      AxeY->ValMax = c.GlobH_Best;
      AxeY->Title = T("HorizGlobal") + " " + TUnits::UName(uikWh_m2_y, true);
      break;
    case 2:
      // With a worst year of 1100, a best of 1300 and a mean of 1200, this kind spans -100 to 100.
      AxeY->ValMin = c.GlobH_Worst - aver;
      AxeY->ValMax = c.GlobH_Best - aver;
      AxeY->Title = T("GlobHP50") + " " + TUnits::UName(uikWh_m2_y, true);
      break;
    case 3:
      AxeY->ValMin = percentOk ? (c.GlobH_Worst - aver) * 100 / aver : -5;
      AxeY->ValMax = percentOk ? (c.GlobH_Best - aver) * 100 / aver : 5;
      AxeY->Title = T("GlobHP50") + " " + TUnits::UName(uiPCent, true);
      break;
    default:
      return false;
  }
  AxeY->SetAxe = 60;
  NPlotVal[1] = std::max(c.NSites, 1);
  GetMemVal(1);
  for (int i = 1; i <= c.NSites; ++i) {
    const TGeoSite* s = c.Sites(i);
    const double v = TMeteoCompare::YearlyValue(s);
    // A null site keeps its place with a bar of zero, so the bars after it do not move.
    double y = 0;
    if (s) {
      if (c.PlotKind == 1) y = v;
      else if (c.PlotKind == 2) y = v - aver;
      else y = percentOk ? (v - aver) * 100 / aver : 0;
    }
    XPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(i - 0.5);
    YPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(y);
  }
  NPlotVal[1] = c.NSites;
  TitC[1].clear();
  return true;
}

void TGlobHComparePlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !CalculValeurs()) return;
  DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);
  SetDebBin(1, 0.6, 1, 1, 1);
  if (MeteoCompare.PlotKind == 1) {
    DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, kCompareBarColor, kNoSecondColor);
  } else {
    // Differences to the mean go below zero, hence the other bar type and a line at zero, where
    // the mean lies.
    DrawValues(1, tCurveType::ctHistoNeg, TLineFmt::lfSingle, 0, kCompareBarColor, kNoSecondColor);
    DrawDroiteP(0, 0, TLineFmt::lfDouble, kClBlack);
  }
}

// ---- Histogram and normal law ----

TGlobH_Histo::TGlobH_Histo(const TMeteoCompare& aMeteoCompare, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, false),
      MeteoCompare(aMeteoCompare),
      Histogramme(std::make_unique<THistogramme>(100, 10, 12, 0)) {
  NPlotVal[1] = NPlotVal[2] = NPas;
  GetMemVal(3);
}

void TGlobH_Histo::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  MargeX = MargeY = 10;
  CadreX = PageX - 20;
  CadreY = 0.91 * PageY - 10;
  AxeX->SetCadre();
  AxeY->SetCadre();
  AxeZ->SetCadre();
}

bool TGlobH_Histo::CalculValeurs() {
  const TMeteoCompare& c = MeteoCompare;
  if (c.NAccum <= 1 || c.GlobH_Aver <= 1 || !AxeX || !AxeY || !AxeZ) return false;
  if (Recalcul) {
    // A deviation of 40 over 12 bins asks for a width of 20; with that width and a mean of 1200
    // the bins run from 1080 to 1320.
    const double width = NiceStep(c.GlobH_RMS * 6 / NCanH, 2, 3, 5, 10);
    Histogramme = std::make_unique<THistogramme>(std::max(c.GlobH_Aver - NCanH * width / 2, 0.0), width, NCanH, 0);
  }
  THistogramme& h = *Histogramme;
  // With Recalcul off the same histogram serves again, and without this reset the years would add
  // up from paint to paint.
  h.RAZ();
  for (const TMeteoCompareItem& item : c.Items)
    if (TMeteoCompare::CountsInStatistics(item.Site.get())) h.Accumule(TMeteoCompare::YearlyValue(item.Site.get()), 1);
  const double origin = h.XInf, width = h.XPas;
  // The axis is widened to the extremes, so a value outside the bins still lies within its range.
  AxeX->ValMin = std::min(origin, c.GlobH_Worst);
  AxeX->ValMax = std::max(origin + NCanH * width, c.GlobH_Best);
  AxeX->SetAxe = 60;
  AxeX->Title = T("GlobalHorizontal") + " " + TUnits::UName(uikWh_m2_y, true);
  AxeY->ValMin = 0;
  AxeY->ValMax = 50;
  AxeY->SetAxe = 60;
  AxeY->Title = T("Probabilities") + " " + TUnits::UName(uiPCent, true);
  AxeZ->ValMin = 0;
  // The floor of 1 keeps the range from collapsing when the bins are empty.
  AxeZ->ValMax = 1.05 * std::max(h.YMaxValue(), 1.0);
  AxeZ->SetAxe = 60;
  AxeZ->Title = T("NbYearsFiles");
  NPlotVal[1] = NCanH;
  NPlotVal[2] = NPas;
  GetMemVal(3);
  for (int k = 1; k <= NCanH; ++k) {
    XPl[1][static_cast<size_t>(k - 1)] = static_cast<float>(origin + (k - 1) * width);
    // A kept histogram may have fewer bins than NCanH; the missing ones count as zero.
    YPl[1][static_cast<size_t>(k - 1)] = static_cast<float>(k - 1 < static_cast<int>(h.Accum.size()) ? h.Accum[static_cast<size_t>(k - 1)] : 0.0);
  }
  TitC[1] = T("NbYearsFiles");
  TitC[2] = T("GaussianProba");
  return true;
}

void TGlobH_Histo::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || fPainting || !CalculValeurs()) return;
  fPainting = true;
  DrawFrame(0, true, true, true, false, true, TAspectRatioMode::arCenter);
  // The curve spans the X axis as scaled by the frame.
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
  for (int i = 0; i < NPas; ++i) {
    const double x = NPas > 1 ? x0 + (x1 - x0) * i / (NPas - 1) : x0;
    XPl[2][static_cast<size_t>(i)] = static_cast<float>(x);
    YPl[2][static_cast<size_t>(i)] =
        static_cast<float>(100 * GaussDensity(x, MeteoCompare.GlobH_Aver, MeteoCompare.GlobH_RMS));
  }
  SetDebBin(Histogramme->XPas, 0.6, 1, 1, 1);
  // The counts belong to the right axis, so the axes are swapped for the bars and swapped back
  // before the curve, which reads the percent axis.
  SwapPlotAxes(*this);
  DrawValues(1, tCurveType::ctHisto, TLineFmt::lfDouble, 0, kCompareBarColor, kNoSecondColor);
  SwapPlotAxes(*this);
  DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kCompareGreen, kNoSecondColor);
  fPainting = false;
}

}  // namespace tarvik
