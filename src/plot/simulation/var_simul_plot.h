#pragma once
// The time plot of simulation variables: up to five variables over a window of days (hourly or daily values) or
// over the months of the data, each in the display unit of its kind, with the window's total (or mean) in its
// legend, optional clear-sky irradiance curves, day and month navigation and the state of the window's day scroll
// bar. The dialogs that show an hourly series (hourly parameters, user needs, tariffs) set the variable, the
// period kind and the window width, then paint; the plot never owns the variables it shows, only its clear-sky
// ones.
#include <array>
#include <memory>
#include <string>

#include "plot/simulation/simul_plot_paint.h"
#include "simvars/var_simul.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "util/core/error_rec.h"

namespace tarvik {

// Clear-sky curve bits of SetClearSkyCurves and AddClearSkyCurve.
inline constexpr int kClearSkyGlobHor = 1 << 0;
inline constexpr int kClearSkyDiffHor = 1 << 1;
inline constexpr int kClearSkyGlobInc = 1 << 2;

class TVarSimulPlot : public TStandardPlot {
 public:
  // aNCurves channels are reserved (the curves added later use them); one curve is in use.
  explicit TVarSimulPlot(tPlotMode aPlotMode = tPlotMode::pmBitMap, int aNCurves = 1);
  void Paint() override;

  // The smallest and largest values of the curves bound to aAxe (AxeY: left, AxeZ: right) in their display units,
  // from 0 unless a temperature or an angle is among them.
  void GetMinMax(TPlotAxe& aAxe) const;
  // The largest stored value, over the period kind shown, of the curves whose variable is of kind aVarType;
  // -1.79e308 when none.
  double GetMaxValue(tUnitVarType aVarType) const;
  // Units, multipliers, axis title and drawing of one curve (1..5), or of every curve (0).
  void SetMultAndUnits(int aNoCurve);
  // The channel of one curve from its variable over the window; its total goes to the legend. A window asking
  // more values than the channel holds is an error: the values past it are not written and the curve is not drawn.
  virtual tErrorRec CalculValeurs(int aNoCurve);
  // The vertical axes' titles once the units are set; a plot that titles its axes otherwise than by the curves'
  // kinds overrides it.
  virtual void SetAxisTitles() {}

  // Clear-sky irradiances over the data period (hour by hour at the middle of each hour): the global horizontal
  // always, the diffuse horizontal (kClearSkyDiffHor) and the plane's (kClearSkyGlobInc, with aPlane). Nothing
  // without a site.
  void SetClearSkyCurves(int aOptions, const TGeoSite* aSite, const TOrientParams* aPlane);
  // The first clear-sky variable of the bits that exists becomes a new curve on axis aAxis (1 left, 2 right);
  // nothing with five curves already.
  void AddClearSkyCurve(int aOptions, int aAxis);

  // Navigation: each moves the window, then paints (the paint keeps the window inside the data).
  void OnClickPreviousDay();
  void OnClickNextDay();
  void OnClickPreviousMonth();
  void OnClickNextMonth();
  // The day scroll bar moved to aPosition (days counted from 1 at the first day of the data): a line step (1 to
  // 5 days) moves one window, a page step (28 to 31 days) one month, anything else goes to that day. The bar's
  // position and range follow.
  void OnChangeDayScrollB(int aPosition, bool aDoPaint);
  // Where the window's day scroll bar goes, in the window's client pixels: 4 pixels above the bottom of a client
  // area aClientHeight high, from the frame's left margin over the frame's width. Only a plot shown in a window of
  // its own (pmForm) holding a bar named "PlotScrollBar" places it (Place false otherwise); the window then
  // repaints. The dialogs' windows hold their day bar in a Qt layout under the plot view, and the layout places and
  // sizes it at every resize (under the frame, as wide as the view): none of them asks the plot for the place.
  struct TScrollBarPlace {
    bool Place = false;
    int Left = 0, Top = 0, Width = 0;
  };
  TScrollBarPlace OnResize(int aClientHeight, int aBarHeight, bool aHasPlotScrollBar) const;

  std::array<TVarSimul*, 6> VarSimulP{};  // 1..5, not owned (the clear-sky ones are this plot's)
  std::unique_ptr<TVarSimul> GlobHorCS, DiffHorCS, GlobIncCS;
  tVarAcc TypeValP = vaHour, TypeValPA = vaHour;
  int NDaysPlot = 1;
  TDate DateBegD = kDefaultDate, DateEndD = kDefaultDate;  // first and last hour of the data
  TDate DateBegP = kDefaultDate, DateEndP = kDefaultDate;  // first and last hour of the window
  TScrollRange* DaysScrollBar = nullptr;                   // the window's, not owned
  int NValRes = 8784;                                      // values reserved per channel
  bool HasAxeZ = false;
  // A plot of chosen slots draws its right axis when its first right slot holds a variable (1) or not (0); -1: the
  // right axis shows when its curves' values span a range.
  int RightAxisBySlot = -1;
  bool UsesUnitsDef = true;
  // Each curve's colour is the standard plot's ColorCourbe, the channel's colour of the first palette by default.
  std::array<uint8_t, 6> CurveAxis{0, 1, 0, 0, 0, 0};  // 0 none, 1 left, 2 right
  tUnitIdent UnitIrrad = uiW_m2, UnitEnergy = uikWh, UnitHead = uibar, UnitFlowR = uim3_h;
  std::array<tUnitIdent, 6> UnitV{}, UnitVA{}, UnitT{};
  std::array<double, 6> FMultV{1, 1, 1, 1, 1, 1}, FMultT{1, 1, 1, 1, 1, 1}, Total{};
  std::array<std::string, 6> CurveTitle;
  bool HideCurveTitles = false;
  // What the last paint drew per curve: its values and its legend (the channels are emptied after drawing, so
  // that a curve is drawn again only once computed again).
  std::array<int, 6> DrawnValues{};
  std::array<std::string, 6> Legend;

 protected:
  // The values channel aNoCurve (1..5) holds.
  int ChannelSize(int aNoCurve) const;
  // A window of aWanted values longer than the channel: the curve is not drawn and the error says so; none
  // otherwise.
  tErrorRec WindowPastChannel(int aNoCurve, int aWanted);

 private:
  void ReadDataPeriod();
  bool fPainting = false, fChangingDaysScrollBar = false;
};

}  // namespace tarvik
