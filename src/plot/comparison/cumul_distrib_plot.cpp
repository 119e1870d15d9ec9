/*
 * Turns up to five distributions into probability curves and draws them on one frame. Paint runs
 * the base painting first, then sets the frame size, reloads the channels from the distributions
 * and draws a curve for each channel that holds values. The distributions are read again at each
 * paint, so the pointers held in fCummulDistribs must stay valid as long as the plot can be
 * painted.
 */
#include "plot/comparison/cumul_distrib_plot.h"

#include <algorithm>

#include "plot/engine/plot_axis.h"

namespace tarvik {

TCumulDistribCompare::TCumulDistribCompare(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {}

void TCumulDistribCompare::SetCumulDistrib(int aChannel, TCumulativeDistribution* aCumulDistrib,
                                           const std::string& aLegend) {
  if (aChannel < 1 || aChannel > 5 || aCumulDistrib == nullptr) return;
  fCummulDistribs[static_cast<size_t>(aChannel)] = aCumulDistrib;
  if (!aLegend.empty()) TitC[static_cast<size_t>(aChannel)] = aLegend;
}

void TCumulDistribCompare::CalculValeurs() {
  for (int c = 1; c <= 5; ++c) {
    TCumulativeDistribution* d = fCummulDistribs[static_cast<size_t>(c)];
    // The counts are set before GetMemVal, because the loop below writes into XPl and YPl by index
    // without resizing them.
    NPlotVal[static_cast<size_t>(c)] = d != nullptr ? d->GetSortedValuesCount() : 0;
  }
  GetMemVal(0x1F);  // channels 1..5
  for (int c = 1; c <= 5; ++c) {
    TCumulativeDistribution* d = fCummulDistribs[static_cast<size_t>(c)];
    if (d == nullptr) continue;
    const std::vector<double> values = d->GetValues();  // distinct values, ascending
    const int n = std::min<int>(NPlotVal[static_cast<size_t>(c)], static_cast<int>(values.size()));
    NPlotVal[static_cast<size_t>(c)] = n;
    for (int j = 0; j < n; ++j) {
      const double v = values[static_cast<size_t>(j)];
      // 18 MJ becomes 5 kWh and a fraction of 0.25 becomes 25 %; when both flags are set the
      // energy conversion wins. GetProbability is still asked with the unconverted v.
      const double x = ConvIrradUnit ? v / 3.6 : ConvRatioUnit ? v * 100 : v;
      XPl[static_cast<size_t>(c)][static_cast<size_t>(j)] = static_cast<float>(x);
      YPl[static_cast<size_t>(c)][static_cast<size_t>(j)] = static_cast<float>(d->GetProbability(v));
    }
  }
  if (AxeY != nullptr) {
    AxeY->ValLow = AxeY->ValMin = 0;
    AxeY->ValUp = AxeY->ValMax = 1;
    AxeY->SetAxe = saValDiv | saSubDiv;
  }
}

void TCumulDistribCompare::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  // A page 200 wide gets a margin of 10 and a frame of 187; one 100 wide gets the minimum margin
  // of 7 and a frame of 90.9.
  MargeX = std::max(0.05 * PageX, 7.0);
  MargeY = std::max(0.05 * PageY, 10.0);
  CadreX = PageX - 1.3 * MargeX;
  CadreY = PageY - 1.3 * MargeY;
  CentreX = MargeX + CadreX / 2;
  CentreY = MargeY + CadreY / 2 + 2;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void TCumulDistribCompare::Paint() {
  if (fPainting) return;
  fPainting = true;
  TPlotCourbe::Paint();
  if (Canvas) {
    InitDimPlot();
    CalculValeurs();
    AxeX->Title = AxeXTitle;
    AxeY->Title = AxeYTitle;
    LastFrameError = DrawFrame(0, true, true, true, true, false);
    struct TChannelStyle {
      TLineFmt Fmt;
      int Point;
    };
    // Entry 0 is a filler so that the channel number indexes the table directly. Channels 4 and 5
    // share a line format and differ by their point symbol.
    constexpr TChannelStyle kStyles[6] = {{TLineFmt::lfNone, 0},       {TLineFmt::lfDouble, 1},
                                          {TLineFmt::lfDottedSDbl, 2}, {TLineFmt::lfSingle, 3},
                                          {TLineFmt::lfMixtS, 4},      {TLineFmt::lfMixtS, 5}};
    for (int c = 1; c <= 5; ++c) {
      if (fCummulDistribs[static_cast<size_t>(c)] == nullptr || NPlotVal[static_cast<size_t>(c)] <= 0) continue;
      const TChannelStyle& s = kStyles[c];
      DrawValues(c, tCurveType::ctCurve, s.Fmt, s.Point, ColorPlotPr(c, 1));
    }
  }
  fPainting = false;
}

}  // namespace tarvik
