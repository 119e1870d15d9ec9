/*
 * Paints five plots for judging meteo data: monthly time shifts, the clear days' index, clearness
 * index against sun height, two sites side by side, and irradiation by incidence angle. Each Paint
 * runs TPlotCourbe::Paint and stops without a Canvas, then sets up the axes before DrawFrame. The
 * curves are drawn with ClipAxes at 15, which goes back to 0 at the end. The values come from the
 * TMeteo given at construction, except in the comparison, which reads SiteA and SiteB.
 */
#include "plot/meteo/meteo_check_plots.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo_timeshift.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// Radians per degree: dividing by it gives degrees, so 0.5236 rad becomes 30.
constexpr double kDeg = 0.01745329;
// Red sits in the lowest byte: Rgb(255, 128, 0) is 0x0080FF.
constexpr TPlotColor Rgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
}  // namespace

// ---- Time shift ----

TTimeShiftPlot::TTimeShiftPlot(TMeteo& aMeteo, tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true), Meteo(aMeteo) {
  // The counts stand at their largest, twelve months, while GetMemVal runs, then return to 0 until
  // Paint adds points.
  NPlotVal[1] = NPlotVal[2] = 12;
  GetMemVal(3);
  NPlotVal[1] = NPlotVal[2] = 0;
}

void TTimeShiftPlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  // The base call comes first, since these values replace its margins; the axes get SetCadre only
  // once the frame is final.
  MargeX = 8;
  CadreX = PageX - MargeX - 1;
  MargeY = 6;
  CadreY = PageY - MargeY - 2;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

// Limits are symmetric, so zero stays in the middle. The comparisons are strict: a shift of 90
// gives -90 to 90 with divisions of 45, a shift of 91 gives -120 to 120 with divisions of 60.
void TTimeShiftPlot::SetAxeYValMinMaxDiv(double aTimeShift) {
  const double a = std::fabs(aTimeShift);
  double lim = 60, div = 30;
  if (a > 500) lim = 900, div = 450;
  else if (a > 200) lim = 500, div = 250;
  else if (a > 120) lim = 150, div = 75;
  else if (a > 90) lim = 120, div = 60;
  else if (a > 60) lim = 90, div = 45;
  AxeY->ValMin = -lim;
  AxeY->ValMax = lim;
  AxeY->MainDiv = div;
  AxeY->NSubDiv = 3;
}

void TTimeShiftPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  AxeX->SetAxeTime(tAxeType::atMonths, Meteo.DateDebF, Meteo.DateFinF, true);
  // Slot 0 of TimeShiftM sets the scale; slots 1 to 12 are the months plotted below.
  SetAxeYValMinMaxDiv(Meteo.TimeShiftM[0]);
  AxeY->ValLow = AxeY->ValMin;
  AxeY->ValUp = AxeY->ValMax;
  AxeY->Title = T("TimeShift", toCapital) + " [" + TUnits::UName(uiMin) + "]";
  AxeY->SetAxe = 0;
  RayonPt = 0.7;
  DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);
  ClipAxes = 15;
  NPlotVal[1] = NPlotVal[2] = 0;
  // Curve 2 shows what remains once the shift is applied: with TimeShift = 30 and a monthly value
  // of 25, curve 1 gets -25 and curve 2 gets 5. When the shift is unused or limited, both curves
  // hold the same points.
  const bool shiftLeft = Meteo.GetTimeShiftUsed() && !Meteo.IsTimeShiftLimited;
  for (int i = 1; i <= 12; ++i) {
    const double x = AxeX->ValSujDate(Meteo.DatesKTCSM[static_cast<size_t>(i)], 2);
    const double m = Meteo.TimeShiftM[static_cast<size_t>(i)];
    AddValue(1, x, -m);
    AddValue(2, x, shiftLeft ? Meteo.TimeShift - m : -m);
  }
  DrawValues(1, tCurveType::ctPoints, TLineFmt::lfDouble, 11, kClBlack);
  DrawDroiteP(0, 0, TLineFmt::lfSingle, kClBlack);
  DrawDroiteP(0, AxeY->MainDiv, TLineFmt::lfDottedN, kClBlack);
  DrawDroiteP(0, -AxeY->MainDiv, TLineFmt::lfDottedN, kClBlack);
  DrawValues(2, tCurveType::ctPoints, TLineFmt::lfDouble, 11, shiftLeft ? TimeShiftEffColor : kClBlack);
  ClipAxes = 0;
}

// ---- Clear days ----

TKtccClearDaysPlot::TKtccClearDaysPlot(TMeteo& aMeteo, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), Meteo(aMeteo) {
  NPlotVal[1] = 366;
  NPlotVal[2] = NPlotVal[3] = NPlotVal[4] = 100;
  GetMemVal(15);
  Tit1 = T("ClearnessIndexWRTClearSky");
  Tit2 = aMeteo.Comment;
}

void TKtccClearDaysPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || Meteo.KtCsDays.empty()) return;
  // Values and dates are parallel arrays; the shorter one bounds the index into both.
  const int len = static_cast<int>(std::min(Meteo.KtCsDays.size(), Meteo.DatesKTCS.size()));
  // Later paints keep whatever range the axis has by then.
  if (NPaint <= 1) {
    AxeX->ValMin = 0;
    AxeX->ValMax = NJoursAff;
    AxeX->SetAxe = 28;
  }
  // This entry is the one plotted first, at j = 1. The scale fits the others only if KtCsDays
  // rises with its index. The minimum of 1.05 keeps the reference line at 1 inside the frame.
  const int kTop = std::clamp(Meteo.NKtCSDaysEff - 1, 0, len - 1);
  AxeY->ValMin = 0;
  AxeY->ValMax = std::max(Meteo.KtCsDays[static_cast<size_t>(kTop)], 1.05);
  AxeY->SetAxe = 28;
  AxeY->Title = T("KtcsWithRespectTo");
  RayonPt = 0.7;
  DrawFrame(1, true, true, true, true, false, TAspectRatioMode::arCenter);
  // Stops one short of the axis end: ValUp = 50 allows 49 days, or fewer when NKtCSDaysEff is
  // smaller.
  const int n = std::min(static_cast<int>(std::trunc(AxeX->ValUp - 1)), Meteo.NKtCSDaysEff);
  for (int c = 1; c <= 4; ++c) NPlotVal[static_cast<size_t>(c)] = 0;
  const double lat = Meteo.SiteMet.Latitude;
  TStyleText dateStyle;
  dateStyle.Dir = 90;
  dateStyle.PosHor = 0;
  dateStyle.PosVer = 1;
  dateStyle.Size = 7;
  for (int j = 1; j <= n; ++j) {
    // The list is read backwards: with 100 effective days, j = 1 takes index 99 and j = 2 index
    // 98.
    const int e = Meteo.NKtCSDaysEff - j;
    if (e < 0 || e >= len) continue;
    const TDate& d = Meteo.DatesKTCS[static_cast<size_t>(e)];
    // The season serves as curve number and as index into kSeason, so it must stay within 1 to 4.
    const int s = std::clamp(SeasonOfMonth(d.Month, lat), 1, 4);
    AddValue(s, j, Meteo.KtCsDays[static_cast<size_t>(e)]);
    // Dates are written upright at the points only up to 30 days, beyond which they would crowd
    // together.
    if (n <= 30)
      TextOutmm(AxeX->ValObj(j), MargeY + 3, DateStr(d, "dd/mm/yy", ThreadGlobalVars().IsDateUS, '/', ':'),
                dateStyle);
  }
  TextTitC.Y = MargeY + 0.6 * CadreY;
  TextTitC.InitT = false;
  static constexpr TPlotColor kSeason[5] = {0, Rgb(255, 255, 0), Rgb(255, 128, 0), Rgb(0, 0, 255), Rgb(0, 255, 0)};
  ClipAxes = 15;
  for (int s = 1; s <= 4; ++s) {
    TitC[static_cast<size_t>(s)] = SeasonMonthsName(s, lat);
    DrawValues(s, tCurveType::ctPoints, TLineFmt::lfDouble, 11, kSeason[s]);
  }
  DrawDroiteP(0, 1, TLineFmt::lfSingle, kClBlack);
  ClipAxes = 0;
}

// ---- Clearness index against the sun height ----

TKtMorningAfternoonPlot::TKtMorningAfternoonPlot(TMeteo& aMeteo, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), Meteo(aMeteo) {
  NPlotVal[1] = NPlotVal[2] = 4500;
  NPlotVal[3] = NPlotVal[4] = 50;
  GetMemVal(15);
  Tit1 = T("ClearnessIndexMorningAfternoon");
}

double TKtMorningAfternoonPlot::SunHeightAxisMax(double lat) {
  // The sun's noon height at the summer solstice, in degrees, from a latitude in radians;
  // 0.4089305847 rad is the declination of 23.43 degrees. Latitude 46 degrees gives 90 - 46 +
  // 23.43 = 67.43. Latitudes below the declination, southern ones included, are capped at 90.
  return std::min(90 - (lat - 0.4089305847) / kDeg, 90.0);
}

void TKtMorningAfternoonPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  CadreX = PageX - MargeX - 18;
  AxeX->SetCadre();
  AxeY->SetCadre();
  const TGeoSite& site = Meteo.SiteMet;
  // A latitude that is not finite counts as the equator, so that the axis limit and the hemisphere
  // test stay defined.
  const double lat = std::isfinite(site.Latitude) ? site.Latitude : 0.0;
  AxeX->ValMin = AxeX->ValLow = 0;
  AxeX->ValMax = AxeX->ValUp = SunHeightAxisMax(lat);
  AxeX->MainDiv = 10;
  AxeX->NSubDiv = 2;
  AxeX->SetAxe = 8;
  AxeX->Title = T("SunHeight") + " " + TUnits::UName(uiDeg, true);
  AxeY->ValMin = AxeY->ValLow = 0;
  AxeY->ValMax = AxeY->ValUp = 1;
  AxeY->MainDiv = 0.1;
  AxeY->NSubDiv = 1;
  AxeY->SetAxe = 0;
  AxeY->Title = T("KT") + " Kt";
  const bool shiftUsed = Meteo.GetTimeShiftUsed() && Meteo.TimeShift != 0;
  Tit2 = Meteo.Comment;
  if (shiftUsed) Tit2 += ", " + T("TimeShift") + " = " + IntStr(Meteo.TimeShift) + " " + T("Minutes");
  DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);
  TStyleText label;
  label.Gras = true;
  label.Color = Rgb(0, 0, 255);
  label.PosHor = 2;
  TextOutmm(PageX - 1, MargeY + CadreY + 7, T("TimeShift", toCapital), label);
  TextOutmm(PageX - 1, MargeY + CadreY + 3, "correction", label);

  NPlotVal[1] = NPlotVal[2] = 0;
  TVarSimulList* list = Meteo.VarMeteo.get();
  TVarSimul* g = list ? list->VarSimulByIdent(viGlobHor) : nullptr;
  if (g != nullptr) {
    const int nH = list->NValHour();
    TSunGeom sun(site, list->DateBeg, site.HLeg);
    for (int i = 1; i <= nH; ++i) {
      const double G = g->ValueN(i, vaHour) / 0.0036;  // MJ/m2 in the hour to W/m2
      // An hourly 1.8 MJ/m2 is 500 W/m2. The negated comparison drops NaN as well as weak hours.
      if (!(G > 10)) continue;
      const TDate d = list->DateMes(i, vaHour);
      sun.SetDate(d);
      // The hour's start in solar time, corrected only when the site uses legal time. An hour
      // starting at 11 or before is morning, at 12 or after is afternoon; one starting at 11.5
      // spans noon and is left out.
      const double h = site.HLeg ? d.Hour - sun.DHLegHSol : d.Hour;
      int ch = 0;
      if (h <= 11) ch = 1;
      else if (h >= 12) ch = 2;
      else continue;
      // The sun is taken at the middle of the hour and then moved by the time shift when that is
      // in use, so the height belongs to the corrected time. This must follow the reading of
      // DHLegHSol above, which needs the date alone.
      sun.SetDateToIntervalCenter(d, 60, 0);
      if (Meteo.GetTimeShiftUsed()) sun.IncDateMin(Meteo.TimeShift);
      // The limit is 2 degrees of sun height, in radians.
      if (sun.HSolR > 0.03490658) AddValue(ch, sun.HSolR / kDeg, KT(G, sun.SinHSol, sun.SolarConst));
    }
  }
  TitC[1] = T("Morning", toCapital);
  TitC[2] = T("Afternoon");
  RayonPt = 0.4;
  ClipAxes = 15;
  DrawValues(1, tCurveType::ctPoints, TLineFmt::lfDouble, 11, Rgb(255, 128, 0));
  DrawValues(2, tCurveType::ctPoints, TLineFmt::lfDouble, 11, Rgb(0, 128, 0));

  // Clear days at the two solstices, in solar time. The site is the meteo object's, which other views read while
  // this one paints: a sun geometry of its own in solar time gives the same curves without switching the site's
  // legal-time flag and back.
  TMeteoSun linke(site);
  const bool north = lat >= 0;
  const TDate june{90, 6, 21, 0, 0, 0}, december{90, 12, 21, 0, 0, 0};
  // Starts at the hemisphere's summer solstice; its sunrise, lever, sets the timing of both
  // clear-day curves.
  TSunGeom sol(site, north ? june : december, false);
  const double lever = sol.HSolSunrise;
  TDate start = north ? june : december;
  start.Hour = static_cast<uint8_t>(std::clamp(static_cast<int>(std::trunc(lever)), 0, 23));
  // The fraction of the hour in minutes: 4.3 becomes 4:18. Rounding can reach 60, which the clamp
  // brings back to 59.
  start.Minute = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround((lever - std::trunc(lever)) * 60)), 0, 59));
  TDateAddMinutes(start, 10);
  // The date is passed by value, so start does not move for the caller. The step is added before
  // the first point, which thus lies one step after the given time.
  auto curve = [&](int ch, TDate date, int step, int count) {
    NPlotVal[static_cast<size_t>(ch)] = 0;
    for (int k = 0; k < count; ++k) {
      TDateAddMinutes(date, step);
      sol.SetDate(date);
      // Here the limit is 3 degrees; times below it use up a step but add no point, so the curve
      // can hold fewer than count points.
      if (sol.HSolR <= 0.05235987) continue;
      const TClearSky cs = ClearSkyEsra(sol.HSolR, site.Altitude, linke.LinkeOfMonth(date.Month), sol.SolarConst);
      AddValue(ch, sol.HSolR / kDeg, KT(cs.Global, sol.SinHSol, sol.SolarConst));
    }
  };
  const int cap = 50;
  // The morning is split into about cap steps of whole minutes, at least one. With sunrise at 4:00
  // the step is 480 / 50 = 9.6, rounded to 10 minutes, and 45 points run from 4:20 to 11:40.
  const int t3 = std::max(1, static_cast<int>(std::lround((12 - lever) * 60 / cap)));
  curve(3, start, t3, std::min(static_cast<int>(std::trunc((11.6 - lever) * 60 / t3)), cap));
  TitC[3] = T(north ? "ClearDayJune" : "ClearDayDecember");
  DrawValues(3, tCurveType::ctCurve, TLineFmt::lfTriple, 1, Rgb(0, 0, 255));
  TDate start4 = start;
  // Only the month changes: the other solstice starts from the same clock time, and its points
  // before sunrise fall to the height test.
  start4.Month = north ? 12 : 6;
  // Curve 4 spreads the morning over the points curve 3 really kept: 480 minutes over 40 points
  // make steps of 12. The minimum of 1 avoids a division by zero when curve 3 is empty.
  const int kept = std::max(NPlotVal[3], 1);
  const int t4 = static_cast<int>(std::lround((12 - lever) * 60 / kept));
  if (t4 > 0) curve(4, start4, t4, std::min(static_cast<int>(std::trunc((11.6 - lever) * 60 / t4)), cap));
  else NPlotVal[4] = 0;
  TitC[4] = T(north ? "ClearDayDecember" : "ClearDayJune");
  DrawValues(4, tCurveType::ctCurve, TLineFmt::lfTriple, 1, kClBlack);
  ClipAxes = 0;
}

// ---- Two sites ----

TSiteComparePlot::TSiteComparePlot(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {}

void TSiteComparePlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  // Margins are 5 % of the page but never under 7 and 5: a page 100 wide gets 7, not 5, and a
  // frame of 90.9.
  MargeX = std::max(0.05 * PageX, 7.0);
  MargeY = std::max(0.05 * PageY, 5.0);
  CadreX = PageX - 1.3 * MargeX;
  CadreY = PageY - 1.3 * MargeY;
  CentreX = MargeX + CadreX / 2;
  CentreY = MargeY + CadreY / 2 + 2;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

// Factor from a monthly sum in MJ/m2 to the display unit. For 310 MJ/m2 in a month of 31 days: 10
// MJ/m2 a day, 2.78 kWh/m2 a day, or a mean of 115.7 W/m2.
double TSiteComparePlot::MonthFactor(int m) const {
  const double n = ThreadGlobalVars().NbJourMois[static_cast<size_t>(std::clamp(m, 1, 12))];
  switch (UnitAff) {
    case uiRatio:
      // The floor of 1 prevents a division by zero in months without extraterrestrial irradiation,
      // as in a polar night.
      return 1 / std::max(SiteA ? SiteA->ExtraterrM[static_cast<size_t>(m)] : 1.0, 1.0);
    case uiMJ_m2_d:
      return 1 / n;
    case uiW_m2:
      return 1000 / (n * 86.4);
    case uikWh_m2_d:
      return 1 / (n * 3.6);
    case uikWh_m2_m:
      return 1 / 3.6;
    default:
      return 1;
  }
}

void TSiteComparePlot::CalculValeurs() {
  AxeX->SetAxeTime(tAxeType::atMonths, TDate{90, 1, 1, 0, 0, 0}, TDate{90, 12, 31, 23, 0, 0}, false);
  AxeY->Title = T("Irradiation", toCapital) + " " + TUnits::UName(UnitAff, true);
  // The counts are set before GetMemVal because the loop writes into the arrays by index. Those
  // arrays start at 0 for January, while the sites' monthly arrays start at 1.
  for (int c = 1; c <= 4; ++c) NPlotVal[static_cast<size_t>(c)] = 12;
  GetMemVal(15);
  for (int m = 1; m <= 12; ++m) {
    const double a = MonthFactor(m);
    const float x = static_cast<float>(AxeX->ValSujDate(TDate{90, static_cast<uint8_t>(m), 1, 0, 0, 0}, 3));
    const size_t k = static_cast<size_t>(m - 1), mm = static_cast<size_t>(m);
    for (int c = 1; c <= 4; ++c) XPl[static_cast<size_t>(c)][k] = x;
    YPl[1][k] = static_cast<float>(SiteA->GlobalM[mm] * a);
    YPl[2][k] = static_cast<float>(SiteB->GlobalM[mm] * a);
    YPl[3][k] = static_cast<float>(SiteA->DiffusM[mm] * a);
    YPl[4][k] = static_cast<float>(SiteB->DiffusM[mm] * a);
  }
  AxeY->ValLow = 0;
  AxeY->SetAxe = 59;
}

void TSiteComparePlot::Paint() {
  // CalculValeurs reads both sites without a check of its own, so neither may be null past this
  // point.
  if (SiteA == nullptr || SiteB == nullptr) return;
  if (PrintTitle) Tit1.clear();
  TPlotCourbe::Paint();
  // fPainting keeps a Paint called during the drawing below from recomputing the curves in use;
  // the base Paint has already run by then.
  if (!Canvas || fPainting) return;
  fPainting = true;
  CalculValeurs();
  DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);
  static constexpr TLineFmt kFmt[5] = {TLineFmt::lfNone, TLineFmt::lfDouble, TLineFmt::lfSingle, TLineFmt::lfDottedN,
                                       TLineFmt::lfDottedL};
  static constexpr int kPoint[5] = {0, 1, 3, 4, 5};
  ClipAxes = 15;
  for (int c = 1; c <= 4; ++c) DrawValues(c, tCurveType::ctPaliers, kFmt[c], kPoint[c], ColorPlotPr(c, 0));
  ClipAxes = 0;
  fPainting = false;
}

// ---- Incidence-angle distribution ----

TBeamDistribPlot::TBeamDistribPlot(TMeteo& aMeteo, int aNAngInc, int aMode, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), Meteo(aMeteo), Mode(aMode), NAngInc(std::max(aNAngInc, 1)) {
  NPlotVal[1] = NAngInc;
  GetMemVal(1);
  // NAngInc is at least 1, so the bin width in Paint never divides by zero. The array has one
  // entry more than there are bars.
  fBeamDistrib.assign(static_cast<size_t>(NAngInc) + 1, 0.0);
}

void TBeamDistribPlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  MargeX = 9;
  CadreX = PageX - 16;
  MargeY = 9;
  CadreY = PageY - 18;
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void TBeamDistribPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  Tit1 = T(Mode == 1 ? "BeamIrradianceDistribution" : "GlobalIrradianceDistribution");
  // The yearly calculation is repeated only when InclPlan or AzimPlan differs from the last run,
  // or when InclPlanA is below -0.5. Other changes in Meteo go unnoticed unless InclPlanA is set
  // below that again. With ClassesGiven the classes already held are drawn as they are.
  if (!ClassesGiven && (InclPlanA < -0.5 || Meteo.InclPlan != InclPlanA || Meteo.AzimPlan != AzimPlanA)) {
    std::vector<double> classes(static_cast<size_t>(NAngInc) + 1, 0.0);
    Meteo.YearCalculations(Mode == 1 ? 21 : Mode == 2 ? 23 : 0, NAngInc, &classes, nullptr);
    // Both lengths bound the copy, so fBeamDistrib keeps its size whatever the calculation does to
    // classes.
    for (size_t k = 0; k < fBeamDistrib.size() && k < classes.size(); ++k) fBeamDistrib[k] = classes[k];
    InclPlanA = Meteo.InclPlan;
    AzimPlanA = Meteo.AzimPlan;
  }
  const double dx = 90.0 / NAngInc;
  NPlotVal[1] = NAngInc;
  GetMemVal(1);
  for (int i = 1; i <= NAngInc; ++i) {
    // Each bar is placed at the lower edge of its bin: 30 bins are 3 degrees wide and start at 0,
    // 3 and so on to 87.
    XPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(dx * (i - 1));
    YPl[1][static_cast<size_t>(i - 1)] = static_cast<float>(fBeamDistrib[static_cast<size_t>(i - 1)]);
  }
  AxeX->ValMin = AxeX->ValLow = 0;
  AxeX->ValMax = AxeX->ValUp = 90;
  AxeX->MainDiv = 10;
  AxeX->NSubDiv = 2;
  AxeX->SetAxe = 0;
  AxeX->Title = T("IncidenceAngle");
  AxeY->ValLow = 0;
  AxeY->NSubDiv = 2;
  AxeY->SetAxe = 26;
  AxeY->Title = T(Mode == 1 ? "Beam" : "Global") + " [" + TUnits::UName(uikWh_m2) + "/" + T("Bin") + "]";
  DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arCenter);
  SetDebBin(dx, 0.6, 1, 1, 1);
  ClipAxes = 15;
  DrawValues(1, tCurveType::ctHisto, TLineFmt::lfSingle, 0, Mode == 1 ? Rgb(0, 255, 0) : Rgb(0, 128, 0));
  ClipAxes = 0;
}

}  // namespace tarvik
