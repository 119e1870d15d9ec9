#pragma once
// The bifacial dialog's plots of curves through time: the plot kinds shared by the bifacial plots, a general plot
// of up to five visible curves over a common time axis (TTimeSeriesPlot, its curves TSeries), and the clear-day
// plot built on it (TBifacialDayPlotNew): the clear-sky global, diffuse and beam on the horizontal and what of
// them reaches the ground under the rows, every 10 minutes of one day.
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "site/sun_position.h"
#include "util/text/date_type.h"

namespace tarvik {

class TBiFacial;
class TGeoSite;

// The text size (points) of the X-axis title of the small pictures beside the bifacial dialog's sketch.
inline constexpr int kBifiSmallTitleSize = 8;

// Scoped: the battery parameters' plain enumeration already names bpNone and bpLast.
enum class TBiFacialPlotKind : int {
  bpNone,
  bpBeamClearDay,
  bpGlobClearDay,
  bpBeamFracOnGround,
  bpBeamViewFactor,
  bpDiffuseAccept,
  bpViewFactor,
  bpReflectedDiff,
  bpIsSkyVisibleTest,
  bpSizing,
  bpGlobGndMonthly,
  bpGlobGndFactorMonthly,
  bpGlobBakMonthly,
  bpGlobBakFactorMonthly,
  bpParameter,
  bpGlobGndParam,
  bpGlobGndFactorParam,
  bpGlobBakParam,
  bpGlobBakFactorParam,
  bpLast
};

// The kinds' own names, as the developer's messages give them.
inline constexpr std::string_view kBiFacialPlotKindNames[] = {
    "bpNone",           "bpBeamClearDay",         "bpGlobClearDay",       "bpBeamFracOnGround",
    "bpBeamViewFactor", "bpDiffuseAccept",        "bpViewFactor",         "bpReflectedDiff",
    "bpIsSkyVisibleTest", "bpSizing",             "bpGlobGndMonthly",     "bpGlobGndFactorMonthly",
    "bpGlobBakMonthly", "bpGlobBakFactorMonthly", "bpParameter",          "bpGlobGndParam",
    "bpGlobGndFactorParam", "bpGlobBakParam",     "bpGlobBakFactorParam", "bpLast"};
static_assert(std::size(kBiFacialPlotKindNames) == static_cast<size_t>(TBiFacialPlotKind::bpLast) + 1);
inline std::string_view BiFacialPlotKindName(TBiFacialPlotKind aKind) {
  const auto i = static_cast<size_t>(aKind);
  return i < std::size(kBiFacialPlotKindNames) ? kBiFacialPlotKindNames[i] : std::string_view("?");
}

// One curve: its values at the plot's dates, how it is drawn and whether it is.
struct TSeries {
  std::vector<double> fYValues;
  bool fVisible = true;
  TLineFmt fLineFmt = TLineFmt::lfSingle;
  TPlotColor fColor = kClBlack;
  int fLineWidth = 1;
  std::string fSeriesId, fTitle;
};

class TTimeSeriesPlot : public TPlotCourbe {
 public:
  explicit TTimeSeriesPlot(tPlotMode aPlotMode = tPlotMode::pmImage);
  // A visible curve, its values 0 at the dates already there.
  void AddCurve(const std::string& aTitle, TLineFmt aLineFmt, TPlotColor aColor);
  // A date and the curves' values at it; more values than curves first add plain curves (0 at the earlier
  // dates); curves beyond the values get 0.
  void AddCurvePoint(const TDate& aXVal, const std::vector<double>& aYVals);
  void ShowCurves(const std::vector<bool>& aVisible);
  void ClearCurves();
  // The X axis in hours between two dates (nothing when the start is not before the end), titled with the day.
  void SetXRange(const TDate& aDateBeg, const TDate& aDateEnd);
  // Only the dates from aDrawBeg (included) to aDrawEnd (excluded) are drawn.
  void SetDrawRange(const TDate& aDrawBeg, const TDate& aDrawEnd);
  void SetMarker(const TDate& aXPos, double aYPos, TPlotColor aColor);
  // The first five visible curves, each on a channel, with their titles; then the marker.
  void Paint() override;

  std::vector<TDate> fXValues;
  std::vector<TSeries> fCurves;
  double fMarkerX = 0, fMarkerY = 0;
  TPlotColor fMarkerColor = kClBlack;
  TDate fDrawBeg = kDefaultDate, fDrawEnd = kLatestDate;  // the end: the thread's latest date
  bool fIsDateUS = false;
  std::map<int, int> fCurveMap;  // channel 1..5 -> curve index
  int fNBuffered = 0;
  // A small picture beside a dialog's sketch: the frame 8 mm (X) and 10 mm (Y) from the page's lower left corner
  // and 2 mm from its other edges, the legend in the frame's top left corner. Set at each paint, as the page's
  // size is known only then.
  bool fSmallFrame = false;
};

class TBifacialDayPlotNew {
 public:
  // The site is the variant's (aSite, when given, stands for it: an object outside a variant).
  explicit TBifacialDayPlotNew(TBiFacial& aBiFacial, const TGeoSite* aSite = nullptr,
                               tPlotMode aPlotMode = tPlotMode::pmImage);
  void SetPlotMode(tPlotMode aPlotMode);
  // Small: the picture's frame over the whole page, no titles (see TTimeSeriesPlot::fSmallFrame). Large (the plot
  // window): the kind's title, the sheds' limit angle under it for the global kind, the Y axis titled. Set after
  // the kind, which the titles name.
  void SetSmallPlot(bool aValue);
  bool SmallPlot() const { return fSmallPlot; }
  // The day (moved to 00:00); the X axis from the year's earliest sunrise to the hour after its latest sunset.
  void SetDatePlot(const TDate& aDate);
  // bpBeamClearDay shows the beam curves (5, 6), any other kind counts as bpGlobClearDay (curves 1 to 4).
  void SetPlotKind(TBiFacialPlotKind aKind);
  TBiFacialPlotKind PlotKind() const { return fPlotKind; }
  // The marker at a date on the horizontal clear-sky global (its beam for the beam kind).
  void SetDateMarker(const TDate& aDate);
  void SetDrawEnd(const TDate& aDate);
  // The day's curves, every 10 minutes, then the plot.
  void ComputeDay();
  void Paint();
  TTimeSeriesPlot& Plot() { return *fTimeSeriesPlot; }

 private:
  TBiFacialPlotKind fPlotKind = TBiFacialPlotKind::bpNone;
  TBiFacial& fBiFacial;
  const TGeoSite* fSite = nullptr;
  bool fSmallPlot = false;
  TDate fDatePlot = kDefaultDate;
  std::unique_ptr<TTimeSeriesPlot> fTimeSeriesPlot;
};

}  // namespace tarvik
