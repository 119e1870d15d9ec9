#pragma once
// The pictures of a variant's simulation plots: a time evolution or a scatter plot fills a standard curve plot, a
// histogram or tail histogram fills a histogram plot built on a copy of the plot's histogram. The painters only
// set data, titles and options; the plot engine draws. Normalised productions and the loss diagram have plot
// classes of their own.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/content/report_content.h"
#include "plot/engine/curve_plot.h"
#include "simulation/output/simul_plot.h"
#include "util/math/histogram.h"

namespace tarvik {

// A curve plot whose channels each carry their drawing kind, line format, point style and colour; a channel of
// kind ctNone is not drawn. Its frame has the scale buttons of a linear or logarithmic X and Y axis.
class TStandardPlot : public TPlotCourbe {
 public:
  explicit TStandardPlot(tPlotMode aPlotMode = tPlotMode::pmBitMap);
  // A plot of aNCurves curves (2 to 5; anything else one): channel 1 holds aNVal1 values and channel 2 aNVal2, or
  // with several curves every one of them aNVal1. The curves start undrawn (ctNone), black, but in the colours of
  // the first palette when they are counted (one curve, or several). In a window, aTitle is its caption.
  TStandardPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNVal1, int aNVal2, int aNCurves);
  void Paint() override;

  std::array<tCurveType, 6> CurveType{};
  std::array<int, 6> StyleLig{};  // line style, kept for the caller
  std::array<TLineFmt, 6> LineFmts{TLineFmt::lfSingle, TLineFmt::lfSingle, TLineFmt::lfSingle, TLineFmt::lfSingle,
                                   TLineFmt::lfSingle, TLineFmt::lfSingle};
  std::array<int, 6> StylePts{};
  std::array<TPlotColor, 6> ColorCourbe{};
  int TitleSize = 0;  // size of the main title, 0 for the engine's
  tErrorRec LastFrameError;

 protected:
  // Run by Paint once the engine has made the axes, before the frame: a plot whose axes have fixed ranges or
  // titles of their own sets them here (the axes are made at the first paint, so a caller cannot set them before).
  virtual void SetUpAxes() {}
};

// A standard curve plot holding the channels, titles and axes of plot content (up to five channels: further ones,
// and the content's marks, texts and lines, are not drawn), for the dialogs whose plots the model describes as
// content and which draw them as standard plots. The content's bar layout in bins, bar colours, main-title size and
// legend place are the plot's as the report draws them; its text column goes under the legend when the content
// says so, else under the titles.
class TContentStandardPlot : public TStandardPlot {
 public:
  explicit TContentStandardPlot(const TCurveSetContent& aContent, tPlotMode aPlotMode = tPlotMode::pmImage);
  // The plot holds other content from now on.
  void SetContent(const TCurveSetContent& aContent);
  void Paint() override;
  // The content's axes, kept for the first paint (the axes are made then).
  TContentAxis AxisX, AxisY;
  // What each channel's values were moved back by (its bars' slot middle, 0 for bars laid in bins): the content's
  // X is XPl + XShift.
  std::array<double, 6> XShift{};
  // A page layout of the caller's, mm: the margins, and the frame as the page less RightInset and BottomInset;
  // the engine's layout without one.
  struct TPageLayout {
    double MargeX = 0, MargeY = 0, RightInset = 0, BottomInset = 0;
  };
  std::optional<TPageLayout> PageLayout;

 protected:
  void SetUpAxes() override;

 private:
  std::optional<TContentLegendPlace> fLegendPlace;
  std::vector<std::string> fColumnUnderLegend;
  // The engine's legend settings before the content's place took them, given back to content without a place.
  bool fLegendApplied = false;
  double fSavedTitCDY = 4;
  bool fSavedLegendPlaced = false;
  bool fSavedTitCInit = true;
};

// Histogram option bits.
inline constexpr int kHistoDropEmptyTop = 1 << 0;
inline constexpr int kHistoDropEmptyBottom = 1 << 1;  // not with kHistoCumulFromTop
inline constexpr int kHistoCumulFromTop = 1 << 2;
inline constexpr int kHistoWeightByCentre = 1 << 3;  // each bar times its bin's centre value
inline constexpr int kHistoShowCounts = 1 << 4;      // hits, hits within the limits, weighted total, hits outside
inline constexpr int kHistoShowMeanRms = 1 << 5;     // mean value and RMS of the histogram

// The bins of a histogram as bars, plain or cumulated from the top bin down (each bar then holds its bin and all
// the bins above it), optionally weighted by the bin centres, with lines of statistics under the caption. Empty end
// bins are dropped only when nothing was accumulated beyond that end of the histogram.
class THistoPlot : public TPlotCourbe {
 public:
  // The plot keeps its own copy of the histogram: the results window fits its axes on that copy, and a picture made
  // on a worker outlives the run's histogram. In a window, aTitle is its caption.
  explicit THistoPlot(const THistogramme& aHisto, tPlotMode aPlotMode = tPlotMode::pmBitMap,
                      const std::string& aTitle = {});
  void Paint() override;
  // Channel 1 from the histogram and Option: one bar per bin kept, at the bin's lower edge.
  void FillChannel();

  THistogramme Histo;  // the plot's own copy
  int Option = 0;
  int NDMax = 3;      // most decimals of the mean and RMS
  int TitleSize = 0;  // size of the main title, 0 for the engine's
  tErrorRec LastFrameError;

  // The statistics lines that Option asks for (computed on the plot's copy of the histogram).
  std::vector<std::string> StatisticsLines();
};

// What the painters read beside the plot: the project's meteo file is a reference or synthetic year (dates are
// then written without the year).
struct TSimulPlotPaintContext {
  bool MeteoWithoutYear = false;
};

void PaintTimeEvolution(const TSimulPlot& aSimulPlot, TStandardPlot& aPlot, const TSimulPlotPaintContext& aCtx = {});
void PaintScatterPlot(const TSimulPlot& aSimulPlot, TStandardPlot& aPlot, const TSimulPlotPaintContext& aCtx = {});
// Nothing when the simulation plot has no histogram.
void PaintHistoPlot(const TSimulPlot& aSimulPlot, THistoPlot& aPlot, const TSimulPlotPaintContext& aCtx = {});

// The filled plot of a time evolution, scatter or histogram plot with values; null for the kinds drawn by plot
// classes of their own (normalised productions, loss diagram) and for a plot without values.
std::unique_ptr<TPlotCourbe> MakeSimulPlotPicture(const TSimulPlot& aSimulPlot, const TSimulPlotPaintContext& aCtx = {},
                                                  tPlotMode aPlotMode = tPlotMode::pmBitMap);

// A plot of the report's page of predefined graphs: the picture of MakeSimulPlotPicture without its own title
// (the page's block carries it), axis titles of 12 and 14 points, aWidthMm - 4 mm wide (aWidthMm: the printable
// width of the page) and 1.88 times less high. Null as MakeSimulPlotPicture.
std::unique_ptr<TPlotCourbe> PredefGraphPlot(const TSimulPlot& aSimulPlot, double aWidthMm,
                                             const TSimulPlotPaintContext& aCtx = {},
                                             tPlotMode aPlotMode = tPlotMode::pmPrint);
inline constexpr double kPredefGraphAspect = 1.88;
// The layout PredefGraphPlot gives, for a plot of a class of its own (the normalised productions).
void SetPredefGraphLayout(TPlotCourbe& bPlot, double aWidthMm);

}  // namespace tarvik
