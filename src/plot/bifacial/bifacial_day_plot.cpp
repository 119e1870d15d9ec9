/*
 * Draws one day's clear-sky irradiances, on the horizontal and on the ground under the rows, as
 * curves through time. The general plot keeps one list of dates and, for each curve, a list of
 * values of the same length; its paint copies the visible curves into the base plot's numbered
 * channels and draws them in the frame. The clear-day plot owns such a plot, gives it six curves
 * in a fixed order, and refills them from the sun, the site's clear sky and the bifacial model at
 * each paint. The date has to be set before painting, as it fixes both the hours axis and the day
 * computed.
 */
#include "plot/bifacial/bifacial_day_plot.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "project/bifacial/bifacial.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kBdpDeg = 0.01745329;  // the program's radians per degree
// Red goes in the lowest byte: BdpRgb(255, 128, 0) gives 255 + 128 * 256 = 33023.
constexpr TPlotColor BdpRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

// The clear-sky global and diffuse on the horizontal at the sun of a date (W/m2; 0 at night).
// The site's clear sky at the sun's place: its own turbidity of the month (0 asks for it).
void BdpClearSky(const TGeoSite& aSite, const TSunGeom& aSun, int aMonth, double& bG, double& bD) {
  // Both results are zeroed before the night test, so the early return leaves them defined.
  bG = bD = 0;
  if (aSun.HSolR <= 0) return;
  bG = aSite.ClearSkyHorAtSun(aSun.HSolR, aSun.SolarConst, aMonth, 0, bD);
}

}  // namespace

// ---------------------------------------------------------------- the time-series plot

TTimeSeriesPlot::TTimeSeriesPlot(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {
  // The thread's latest date replaces the member's initial value, so the drawing is not cut short
  // until SetDrawRange says so.
  fDrawEnd = ThreadGlobalVars().DateMax;
  fIsDateUS = ThreadGlobalVars().IsDateUS;  // the axis title's day in the user's date order
  InitDimPlot();  // the axes, which the callers set before the first paint
}

void TTimeSeriesPlot::AddCurve(const std::string& aTitle, TLineFmt aLineFmt, TPlotColor aColor) {
  TSeries& s = fCurves.emplace_back();
  s.fTitle = aTitle;
  s.fLineFmt = aLineFmt;
  s.fColor = aColor;
  // One value for each existing date: Paint indexes the values by the position of the date, so the
  // lengths must stay equal.
  s.fYValues.assign(fXValues.size(), 0.0);
}

void TTimeSeriesPlot::AddCurvePoint(const TDate& aXVal, const std::vector<double>& aYVals) {
  // The curves are completed before the new date is added, so the padding covers the earlier dates
  // only. With 3 dates and 2 curves, a point of 4 values adds two curves that start with three
  // zeros, then each curve gets its fourth value.
  if (aYVals.size() > fCurves.size()) {
    fCurves.resize(aYVals.size());
    for (TSeries& s : fCurves) s.fYValues.resize(fXValues.size(), 0.0);
  }
  fXValues.push_back(aXVal);
  for (size_t i = 0; i < fCurves.size(); ++i) fCurves[i].fYValues.push_back(i < aYVals.size() ? aYVals[i] : 0.0);
}

// Flags go by the curve's position. Surplus flags are ignored, and curves beyond a shorter list
// keep their state.
void TTimeSeriesPlot::ShowCurves(const std::vector<bool>& aVisible) {
  for (size_t i = 0; i < std::min(aVisible.size(), fCurves.size()); ++i) fCurves[i].fVisible = aVisible[i];
}

// The curves themselves stay, with their titles, colours and visibility, so that a new day can be
// filled in by AddCurvePoint alone.
void TTimeSeriesPlot::ClearCurves() {
  fXValues.clear();
  for (TSeries& s : fCurves) s.fYValues.clear();
}

void TTimeSeriesPlot::SetXRange(const TDate& aDateBeg, const TDate& aDateEnd) {
  if (!TDateBefore(aDateBeg, aDateEnd)) return;
  AxeX->SetAxeTime(tAxeType::atHours, aDateBeg, aDateEnd, false);
  // The day in the title is taken at the middle of the range, because a range ending at 24:00
  // already ends on the next date. From 05:00 to 21:00 the middle is 480 minutes on, at 13:00.
  TDate mid = aDateBeg;
  TDateAddMinutes(mid, TDateMinuteDiff(aDateEnd, aDateBeg) / 2);
  AxeX->Title = T("HourOfDay") + " " + DateStr(mid, fIsDateUS ? "mm/dd/yy" : "dd/mm/yy", false, '/', 'h');
}

void TTimeSeriesPlot::SetDrawRange(const TDate& aDrawBeg, const TDate& aDrawEnd) {
  fDrawBeg = aDrawBeg;
  fDrawEnd = aDrawEnd;
}

void TTimeSeriesPlot::SetMarker(const TDate& aXPos, double aYPos, TPlotColor aColor) {
  fMarkerColor = aColor;
  // The date is converted with the X axis at this call and not again at the paint, so SetXRange
  // belongs before the marker.
  fMarkerX = AxeX->ValSujDate(aXPos, 0);
  fMarkerY = aYPos;
}

void TTimeSeriesPlot::Paint() {
  // The map is rebuilt at each paint, as the visibility may have changed. Channels count from 1
  // and curves from 0: with only the last two of six curves visible, channel 1 takes curve 4 and
  // channel 2 curve 5.
  fCurveMap.clear();
  fNBuffered = 0;
  for (size_t i = 0; i < fCurves.size() && fNBuffered < 5; ++i)
    if (fCurves[i].fVisible) fCurveMap[++fNBuffered] = static_cast<int>(i);
  // All five channels are emptied, used or not, so that a curve hidden since the last paint leaves
  // no points or title behind.
  for (int ch = 1; ch <= 5; ++ch) {
    XPl[ch].clear();
    YPl[ch].clear();
    XPl[ch].reserve(fXValues.size());
    YPl[ch].reserve(fXValues.size());
    NPlotVal[ch] = 0;
    TitC[ch].clear();
  }
  for (size_t d = 0; d < fXValues.size(); ++d) {
    if (TDateBefore(fXValues[d], fDrawBeg)) continue;
    // Stopping at the first date past the end relies on the dates having been added in ascending
    // order.
    if (TDateNotBefore(fXValues[d], fDrawEnd)) break;
    const double x = AxeX->ValSujDate(fXValues[d], 0);
    for (const auto& [ch, curve] : fCurveMap) {
      XPl[ch].push_back(static_cast<float>(x));
      YPl[ch].push_back(static_cast<float>(fCurves[static_cast<size_t>(curve)].fYValues[d]));
    }
  }
  for (const auto& [ch, curve] : fCurveMap) {
    TitC[ch] = fCurves[static_cast<size_t>(curve)].fTitle;
    NPlotVal[ch] = static_cast<int>(XPl[ch].size());
  }
  TPlotCourbe::Paint();
  if (fSmallFrame) {
    // On a page 100 wide the frame is 90 wide and runs from 8 to 98.
    MargeX = 8, MargeY = 10;
    CadreX = PageX - MargeX - 2, CadreY = PageY - MargeY - 2;
    TextTitC.X = MargeX + 2;
    TextTitC.Y = MargeY + CadreY - 4;
    TitCDY = 4;
    AxeX->SetCadre();
    AxeY->SetCadre();
  }
  // The small picture's legend has its place in the frame: the frame keeps no room for it elsewhere.
  LegendPlacedByPlot = fSmallFrame;
  if (Canvas == nullptr) return;
  DrawFrame(0, true, true, true, true, false);
  ClipAxes = 15;
  for (const auto& [ch, curve] : fCurveMap) {
    const TSeries& s = fCurves[static_cast<size_t>(curve)];
    DrawValues(ch, tCurveType::ctCurve, s.fLineFmt, 0, s.fColor);
  }
  // An X of 0 stands for no marker, which is the state before SetMarker is called.
  if (fMarkerX > 1e-9) DrawDotSuj(1, 1, fMarkerX, fMarkerY, 0.8, fMarkerColor);
  ClipAxes = 0;
}

// ---------------------------------------------------------------- the clear-day plot

TBifacialDayPlotNew::TBifacialDayPlotNew(TBiFacial& aBiFacial, const TGeoSite* aSite, tPlotMode aPlotMode)
    : fBiFacial(aBiFacial), fSite(aSite != nullptr ? aSite : aBiFacial.SiteVC()),
      fTimeSeriesPlot(std::make_unique<TTimeSeriesPlot>(aPlotMode)) {
  TTimeSeriesPlot& p = *fTimeSeriesPlot;
  const TPlotColor blue = BdpRgb(0, 0, 255), navy = BdpRgb(0, 0, 128), orange = BdpRgb(255, 128, 0);
  // The order matters: SetPlotKind's flags and ComputeDay's values address the curves by position,
  // the first four for the global kind and the last two for the beam kind.
  p.AddCurve(T("GlobalSkyIrradiance"), TLineFmt::lfDouble, blue);
  p.AddCurve(T("DiffuseSkyIrradiance"), TLineFmt::lfDottedN, navy);
  p.AddCurve(T("GlobalOnGround"), TLineFmt::lfDouble, orange);
  p.AddCurve(T("DiffuseOnGround"), TLineFmt::lfSingle, orange);
  p.AddCurve(T("BeamIncidentIrradiance"), TLineFmt::lfDouble, blue);
  p.AddCurve(T("BeamOnGround"), TLineFmt::lfDouble, orange);
  SetSmallPlot(true);
  // Irradiances up to 1100 W/m2 on every day, so that days compare at a glance.
  p.AxeY->ValMin = p.AxeY->ValLow = 0;
  p.AxeY->ValMax = p.AxeY->ValUp = 1100;
  p.AxeY->MainDiv = 200;
  p.AxeY->SetAxe = 0;
}

// This also goes back to the small layout and clears the titles, so a large plot needs
// SetSmallPlot(false) after it.
void TBifacialDayPlotNew::SetPlotMode(tPlotMode aPlotMode) {
  fTimeSeriesPlot->PlotMode = aPlotMode;
  SetSmallPlot(true);
}

void TBifacialDayPlotNew::SetSmallPlot(bool aValue) {
  fSmallPlot = aValue;
  TTimeSeriesPlot& p = *fTimeSeriesPlot;
  p.fSmallFrame = aValue;
  p.AxeX->TitleStyle.Size = aValue ? kBifiSmallTitleSize : TStyleText{}.Size;
  if (aValue) {
    p.Tit1.clear();
    p.Tit2.clear();
    p.AxeY->Title.clear();
    p.TitCDY = 4;
    return;
  }
  // Only empty titles are filled, so one set by the caller is kept. Going through the small layout
  // empties them, which lets a new kind get its own.
  if (p.Tit1.empty()) p.Tit1 = T(fPlotKind == TBiFacialPlotKind::bpBeamClearDay ? "ClearSkyBeamPlane_Ground" : "ClearSkyIrradPlane_Ground");
  if (p.Tit2.empty() && fPlotKind == TBiFacialPlotKind::bpGlobClearDay) {
    if (const TBiFacialShedModel* m = fBiFacial.GetBifiModel()) {
      const TOrientParams& o = m->OrientParams();
      p.Tit2 = T("LimitAngle") + " " + ReStr(o.AngPrfLimSheds(o.Pitch, false) / kBdpDeg, 0, 1) + " " +
               TUnits::UName(uiDeg);
    }
  }
  p.AxeY->Title = T("Irradiance") + " " + TUnits::UName(uiW_m2, true);
}

void TBifacialDayPlotNew::SetDatePlot(const TDate& aDate) {
  fDatePlot = aDate;
  fDatePlot.Hour = fDatePlot.Minute = fDatePlot.Second = 0;
  if (fSite == nullptr) return;
  // The earliest sunrise and the latest sunset of the year, so that every day of the year fits the same axis.
  double rise = fSite->HSunRiseMinYear(), set = fSite->HSunSetMaxYear();
  // When the sunset is not after the sunrise the axis falls back to the whole day, since 23
  // becomes 24 below.
  if (!(set > rise)) rise = 0, set = 23;
  TDate beg = fDatePlot, end = fDatePlot;
  TDateAddHours(beg, static_cast<int>(std::floor(rise)));
  // The start is rounded down and the end goes to the next full hour, at most 24: 4.6 and 21.3
  // give an axis from 4 to 22.
  TDateAddHours(end, std::min(24, static_cast<int>(std::floor(set)) + 1));
  fTimeSeriesPlot->SetXRange(beg, end);
}

void TBifacialDayPlotNew::SetPlotKind(TBiFacialPlotKind aKind) {
  const TBiFacialPlotKind kind = aKind == TBiFacialPlotKind::bpBeamClearDay ? TBiFacialPlotKind::bpBeamClearDay : TBiFacialPlotKind::bpGlobClearDay;
  // The kind starts as bpNone, which is never the result above, so the first call always sets the
  // visibility.
  if (kind == fPlotKind) return;
  fPlotKind = kind;
  if (kind == TBiFacialPlotKind::bpBeamClearDay) fTimeSeriesPlot->ShowCurves({false, false, false, false, true, true});
  else fTimeSeriesPlot->ShowCurves({true, true, true, true, false, false});
}

void TBifacialDayPlotNew::SetDateMarker(const TDate& aDate) {
  double y = 0, d = 0;
  if (fSite != nullptr) {
    TSunGeom sun(*fSite, aDate, fSite->HLeg);
    BdpClearSky(*fSite, sun, aDate.Month, y, d);
  }
  // The beam is the global less the diffuse, 800 - 100 = 700. The height is fixed here, so the
  // kind has to be set before the marker; without a kind it is 0.
  if (fPlotKind == TBiFacialPlotKind::bpBeamClearDay) y -= d;
  else if (fPlotKind != TBiFacialPlotKind::bpGlobClearDay) y = 0;
  fTimeSeriesPlot->SetMarker(aDate, y, BdpRgb(0, 0, 255));
}

// The curves are drawn from their first point up to this date, itself excluded.
void TBifacialDayPlotNew::SetDrawEnd(const TDate& aDate) { fTimeSeriesPlot->SetDrawRange(kDefaultDate, aDate); }

void TBifacialDayPlotNew::ComputeDay() {
  TTimeSeriesPlot& p = *fTimeSeriesPlot;
  p.ClearCurves();
  TBiFacialShedModel* m = fBiFacial.GetBifiModel();
  if (fSite == nullptr) return;
  // The ground's diffuse fractions belong to the model's geometry: computed when it moved. Without a model the sky
  // curves are still drawn, the ground ones at 0.
  if (m != nullptr) fBiFacial.SimulInitialize(false, false, false);
  TSunGeom sun(*fSite, fDatePlot, fSite->HLeg);
  TDate end = fDatePlot;
  TDateAddDays(end, 1);
  const bool trackers = fBiFacial.fBifacialModelKind == bmTrackers2D;
  // The end is excluded, so a day gives 144 points, from 00:00 to 23:50.
  for (TDate t = fDatePlot; TDateBefore(t, end); TDateAddMinutes(t, 10)) {
    sun.SetDate(t);
    double g = 0, d = 0;
    BdpClearSky(*fSite, sun, t.Month, g, d);
    // Trackers turn with the sun, so their angle is found anew at each step; other arrangements
    // pass 0.
    const double phi =
        trackers && m != nullptr ? TOrientCalc::PhiUnlimTrackerSExt(m->OrientParams(), sun.HSolR, sun.AzSolR, true) : 0;
    const double h = sun.HSolR, az = sun.AzSolR;
    const auto ground = [&](double aG, double aD) { return m != nullptr ? fBiFacial.GlobalOnGround(h, az, phi, aG, aD) : 0.0; };
    // The same ground function serves three times, by what it is given as global and diffuse. With
    // g = 800 and d = 100, (800, 100) gives the total, (100, 100) has no beam and gives the
    // diffuse part, and (700, 0) gives the beam part.
    p.AddCurvePoint(t, {g, d, ground(g, d), ground(d, d), g - d, ground(g - d, 0)});
  }
}

// The day is recomputed at every paint, so a change of date or of the model's geometry needs no
// separate call.
void TBifacialDayPlotNew::Paint() {
  ComputeDay();
  fTimeSeriesPlot->Paint();
}

}  // namespace tarvik
