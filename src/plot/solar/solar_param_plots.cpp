/*
 * Computes solar quantities as curves and draws them: over a day, over a year, for several
 * latitudes, or against the incident irradiance. In each plot the values go into the channels XPl
 * and YPl before the frame is drawn, since the axes are fitted to them, and the curves follow on
 * top. The day and year plots work on the caller's TParamSolaires by reference and move its dates
 * while sampling, so the caller finds other dates after a paint. The inverse transposition only
 * reads that object, and the latitude plot has its own site and orientation.
 */
#include "plot/solar/solar_param_plots.h"

#include <algorithm>
#include <cmath>

#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr TPlotColor kSppRed = 0x0000FF;

// The point count is taken from x, so y must be as long. The channel's former content is replaced,
// and the values are narrowed to float.
void SppSetChannel(TPlotCourbe& p, int aChannel, const std::vector<double>& x, const std::vector<double>& y) {
  const size_t c = static_cast<size_t>(aChannel);
  p.XPl[c].assign(x.begin(), x.end());
  p.YPl[c].assign(y.begin(), y.end());
  p.NPlotVal[c] = static_cast<int>(x.size());
}

std::string SppSiteTitle(const TParamSolaires& ps) { return ps.Site() ? ps.Site()->TitreLieu() : std::string(); }

// The value of a parameter as displayed: irradiances as computed, the others by their unit (degrees, minutes).
double SppDisplayed(const TParamSolaires& ps, int aNoParam, double aValue) {
  // The clamp keeps the lookup of the kind within the table of parameters for numbers outside 1 to
  // kNParamSol.
  if (TParamSolaires::TypeValR(std::clamp(aNoParam, 1, kNParamSol), 1) == 'R') return aValue;
  return aValue / TUnits::Mult(ps.UnitR(aNoParam), vaHour, 0, 1.0);
}

}  // namespace

// ---------------------------------------------------------------- one day

TParSolInstPlot::TParSolInstPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), ParamSolaires(aParamSol) {
  if (aPlotMode == tPlotMode::pmForm)
    FormCaption = T("SolarInstantaneousParameters", toCapital) + ": " +
                  T(ParamSolaires.PlotTypePS == 1 ? "OneDayPerMonth" : "OneGivenDay", toCapital);
}

// Samples one parameter between sunrise and sunset of DateDeb into a channel. ValParametre takes
// no time, so ps.DateL is set before each call and is left at the last sample. EnJour is
// overwritten by each call and has to be read before the next one.
void TParSolInstPlot::ValeursPlot(int aNoPlot, int aNoParam) {
  TParamSolaires& ps = ParamSolaires;
  ps.DateL = ps.DateDeb;
  TDate day = ps.DateDeb;
  // The day starts at 0 h because the decimal hour of each sample is set on it below.
  day.Hour = day.Minute = day.Second = 0;
  const TSunGeom sun = ps.Site() ? TSunGeom(*ps.Site(), day, ps.Site()->HLeg) : TSunGeom(0, 0, 0, 0, day, false);
  const double hLever = sun.HSunrise, hCoucher = sun.HSunset;
  // At least two points: a day of one point has no step.
  const int n = std::max<int>(ps.NPasCourbe, 2);
  // The samples stay 0.01 h inside sunrise and sunset. With 6 h, 18 h and 13 points the step is
  // 11.98 / 12 = 0.998 h, and the hours run from 6.01 to 17.99.
  const double step = (hCoucher - hLever - 0.02) / (n - 1);
  std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  EnJour = 0;
  for (int i = 0; i < n; ++i) {
    const float hour = static_cast<float>(hLever + 0.01 + i * step);
    ps.DateL = TDateSetHourDec(day, hour);
    double v = SppDisplayed(ps, aNoParam, ps.ValParametre(aNoParam));
    // The third curve of plot type 5 is put together here: parameter 53 times 61 plus 52, all
    // taken at the same DateL.
    if (ps.PlotTypePS == 5 && aNoParam == 53) v = v * ps.ValParametre(61) + ps.ValParametre(52);
    x[static_cast<size_t>(i)] = hour;
    y[static_cast<size_t>(i)] = v;
    EnJour += v;
  }
  // The mean value times the length of the day: a mean of 500 W/m2 over 12 h gives 6000 Wh/m2.
  EnJour *= (hCoucher - hLever) / n;
  SppSetChannel(*this, aNoPlot, x, y);
}

void TParSolInstPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TParamSolaires& ps = ParamSolaires;
  const int param = ps.ParamPlot;
  const char kind = TParamSolaires::TypeValR(std::clamp(param, 1, kNParamSol), 1);
  // Axis settings and titles are made at the first paint only, so that changes made to them
  // afterwards survive a repaint.
  if (NPaint <= 1) {
    AxeX->MainDiv = 1;
    AxeX->NSubDiv = 2;
    AxeX->SetAxe = 15;
    if (AxeX->Title.empty())
      AxeX->Title = (ps.Site() ? ps.Site()->SolarTimeStr() : std::string()) + " [" + T("Hours") + "]";
    if (kind == 'A' && ps.TypeUnitA == 1) {
      AxeY->MainDiv = 30;
      AxeY->NSubDiv = 3;
      AxeY->SetAxe = 15;
    } else if (kind == 'R') {
      AxeY->MainDiv = 200;
      AxeY->NSubDiv = 4;
      AxeY->SetAxe = 15;
    }
    if (param == 66) AxeY->ValMax = 1.01;
    if (ps.PlotTypePS == 5) {
      AxeY->ValLow = 0;
      // With its flag cleared the lower end is no longer fitted to the values and stays at 0.
      AxeY->SetAxe &= static_cast<uint8_t>(~saValLow);
    }
    Tit1 = TParamSolaires::NomValR(param) + " " + T("AtXX", {std::string_view(SppSiteTitle(ps))});
    Tit2 = ps.OrientParams().Title(6);
    if (AxeY->Title.empty()) AxeY->Title = TParamSolaires::NomValR(param) + " " + TUnits::UName(ps.UnitR(param), true);
  }
  const bool kwh = ps.TypeUnitE != 2;
  const std::string eUnit = TUnits::UName(kwh ? uikWh_m2 : uiMJ_m2);
  // From Wh/m2: 6000 become 6 kWh/m2 or 21.6 MJ/m2.
  const double eFactor = kwh ? 0.001 : 0.0036;
  if (ps.PlotTypePS == 1) {
    // Both solstices are computed before the frame, as the extremes of the year. This branch
    // overwrites the caller's DateDeb, which ends on 21 November.
    ps.DateDeb = MakeTDate(90, 6, 21, 12, 0, 0);
    ValeursPlot(1, param);
    ps.DateDeb = MakeTDate(90, 12, 21, 12, 0, 0);
    ValeursPlot(2, param);
    // The axes span both solstices.
    DrawFrame(0, true, true, true, true, false);
    if (param == 21 || param == 22) {
      // Marks the limit beyond which the sun is behind the plane: a line at 90 for parameter 21
      // with its label above, at 0 for 22 with the label below.
      const double at = param == 21 ? 90 : 0;
      DrawDroiteP(0, at, TLineFmt::lfDottedN, 1);
      TextTit2.Y = AxeY->ValObj(at) + (param == 21 ? 3 : -5);
      TextTit2.X = MargeX + (ps.OrientParams().InstAzim > 0 ? 0.75 : 0.25) * CadreX;
      TextOutmm(TextTit2.X, TextTit2.Y, T("BehindThePlane", toCapital), TextTit2);
    }
    if (param >= 61 && param <= 69) {
      TextTitC.X = MargeX + 0.4 * CadreX;
      TextTitC.Y = MargeY + 35;
    } else {
      ChoixPosTexte(2, 1, 7, 40, TextTitC);
    }
    // December's curve waits here until its turn at the end, while channel 1 is used again for
    // each month before it.
    std::vector<float> x2 = XPl[2], y2 = YPl[2];
    const int n2 = NPlotVal[2];
    for (int i = 6; i <= 12; ++i) {
      int ch = 1;
      if (i == 12) {
        ch = 2;
        XPl[2] = x2, YPl[2] = y2, NPlotVal[2] = n2;
      } else if (i > 6) {
        ps.DateDeb = MakeTDate(90, i, 21, 12, 0, 0);
        ValeursPlot(1, param);
      } else {
        ps.DateDeb = MakeTDate(90, 6, 21, 12, 0, 0);
        ValeursPlot(1, param);
      }
      TitC[static_cast<size_t>(ch)] = "21 " + MonthName(i, 4, true);
      // The sun's path is nearly the same at equal distances from the June solstice, so one curve
      // serves two months: i = 7 is July with May (12 - 7 = 5), i = 11 November with January.
      if (i > 6 && i < 12) TitC[static_cast<size_t>(ch)] += "/" + MonthName(12 - i, 4, true);
      const TLineFmt fmt = i == 6 ? TLineFmt::lfDouble : i == 12 ? TLineFmt::lfMixtS : TLineFmt::lfSingle;
      // June and December share colour 0, since (12 - 6) % 6 = 0, and are told apart by their line
      // format.
      DrawValues(ch, tCurveType::ctCurve, fmt, 1, ColorPlot[static_cast<size_t>((i - 6) % 6)][2]);
      // The title belongs to this curve only; channel 1 gets another one in the next round.
      TitC[static_cast<size_t>(ch)].clear();
    }
  } else if (ps.PlotTypePS == 5) {
    const TOrientParams& o = ps.OrientParams();
    Tit2 = T("ClearSkyIrradiation", toCapital) + ", " + DateStr(ps.DateDeb, "dd/mm/yy", ThreadGlobalVars().IsDateUS) +
           ", ";
    if (o.InstTilt < 1e-9) Tit2 += T("HorizontalPlane");
    else
      Tit2 += " " + T("OnPlaneWithTilt") + " " + DegStr(o.InstTilt, 0, 0) + TUnits::UName(uiDeg) + " " + T("And") + " " +
              T("Azimuth") + " " + DegStr(o.InstAzim, 0, 0) + TUnits::UName(uiDeg);
    ValeursPlot(1, param);
    // Taken at once, because the next ValeursPlot replaces EnJour.
    const double g = EnJour;
    ValeursPlot(2, param + 1);
    const double d = EnJour;
    const bool iam = ps.B0IAM > 1e-9;
    double withIam = 0;
    if (iam) {
      ValeursPlot(3, 53);
      withIam = EnJour;
    } else {
      // Without the IAM curve the channel is marked empty, so that points from an earlier paint do
      // not count.
      NPlotVal[3] = 0;
    }
    DrawFrame(0, true, true, true, true, false);
    if (TitC[1].empty()) TitC[1] = T("Global", toCapital) + ", " + ReStr(g * eFactor, 0, 2) + " " + eUnit;
    if (TitC[2].empty()) TitC[2] = T("Diffuse", toCapital) + ", " + ReStr(d * eFactor, 0, 2) + " " + eUnit;
    if (iam && TitC[3].empty())
      TitC[3] = T("WithIAM", toCapital) + ", " + ReStr(withIam * eFactor, 0, 2) + " " + eUnit + "  (" + T("Bo") + "=" +
                ReStr(ps.B0IAM, 0, 2) + ")";
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 1, kClBlack);
    DrawValues(2, tCurveType::ctCurve, TLineFmt::lfSingle, 1, kClBlack);
    if (iam) DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDottedH, 1, kClBlack);
  } else {
    Tit2 = TParamSolaires::NomValR(param) + ", " + DateStr(ps.DateDeb, "dd/mm/yy", ThreadGlobalVars().IsDateUS) +
           ",  " + ps.OrientParams().Title(6);
    ValeursPlot(1, param);
    ValeursPlot(2, param);
    DrawFrame(0, true, true, true, true, false);
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 1, kClBlack);
  }
}

// ---------------------------------------------------------------- one year

TParSolJourPlot::TParSolJourPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), ParamSolaires(aParamSol) {
  if (aPlotMode == tPlotMode::pmForm)
    FormCaption = T("SolarDailyParamGraphAtXX", {std::string_view(SppSiteTitle(ParamSolaires))}, toCapital);
}

// Starts at ps.DateL, which the caller must set, and leaves it beyond DateFin. From 1 January to
// 31 December the steps of 3 days give 122 points, the last on 30 December; the limit of 123 also
// bounds the loop for a longer period.
void TParSolJourPlot::ValeursPlot(int aNoPlot, int aNoParam) {
  TParamSolaires& ps = ParamSolaires;
  std::vector<double> x, y;
  while (CompareTDate(ps.DateL, ps.DateFin, 3) <= 0 && x.size() < 123) {
    x.push_back(AxeX->ValSujDate(ps.DateL, 2));
    y.push_back(SppDisplayed(ps, aNoParam, ps.ValParametre(aNoParam)));
    TDateAddDays(ps.DateL, 3);
  }
  SppSetChannel(*this, aNoPlot, x, y);
}

void TParSolJourPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TParamSolaires& ps = ParamSolaires;
  const int param = ps.ParamPlot;
  Tit1 = TParamSolaires::NomValR(param) + " " + T("AtXX", {std::string_view(SppSiteTitle(ps))});
  Tit2 = ps.OrientParams().Title(7);
  ps.DateL = MakeTDate(90, 1, 1, 12, 0, 0);
  ps.DateFin = MakeTDate(90, 12, 31, 23, 0, 0);
  // The time axis must exist before ValeursPlot, which asks it for the x of each date. DateL is
  // set again at each paint because the sampling has moved it on.
  AxeX->SetAxeTime(tAxeType::atMonths, ps.DateL, ps.DateFin, false);
  AxeY->Title = TParamSolaires::NomValR(param) + " " + TUnits::UName(ps.UnitR(param), true);
  ValeursPlot(1, param);
  DrawFrame(0, true, true, true, true, false);
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 1, kClBlack);
}

// ---------------------------------------------------------------- five latitudes

TParSolLatPlot::TParSolLatPlot(double aInclPlR, double aAzPlR, tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {
  if (aPlotMode == tPlotMode::pmForm) FormCaption = T("ClearDayModelYearSomeLatitudes", toCapital);
  // The first latitude is 0.1°, the others 15, 30, 45 and 60°.
  Latitude[1] = 0.001745329;
  for (int i = 2; i <= 5; ++i) Latitude[static_cast<size_t>(i)] = (i - 1) * 15 * 0.01745329;
  OrientParams.SetFieldType(ftFixedPlane);
  OrientParams.InstTilt = aInclPlR;
  OrientParams.InstAzim = aAzPlR;
  GeoSite.InitInst();
  GeoSite.Longitude = 0;
  GeoSite.Altitude = 10;
  GeoSite.TimeZone = 0;
}

void TParSolLatPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  // The titles, the axes and the curves are set at the first paint only: later paints keep the scale the user
  // gave the axes.
  if (!fComputed) {
    // Set before the work, so a repaint goes straight to the frame and draws the curves already in
    // the channels.
    fComputed = true;
    Tit1 = T("ClearDayModelSomeLatitudes", toCapital);
    Tit2 = OrientParams.Title(7);
    AxeX->SetAxeTime(tAxeType::atMonths, MakeTDate(90, 1, 1, 12, 0, 0), MakeTDate(90, 12, 31, 23, 0, 0), false);
    AxeY->ValMin = AxeY->ValLow = 0;
    AxeY->ValMax = AxeY->ValUp = 10;
    AxeY->MainDiv = 2;
    AxeY->NSubDiv = 2;
    AxeY->SetAxe = 0;
    AxeY->Title = T(std::fabs(OrientParams.InstTilt) < 1e-8 ? "GlobalHorizontal" : "GlobInc", toCapital) + " " +
                  TUnits::UName(uikWh_m2_d, true);
    for (int c = 1; c <= NCourbes; ++c) {
      GeoSite.Latitude = Latitude[static_cast<size_t>(c)];
      TDate date = MakeTDate(90, 1, 1, 12, 0, 0);
      int step = 12, days = 0;
      double sum = 0;
      std::vector<double> x, y;
      for (int j = 1; j <= 32; ++j) {
        double glob = 0, diff = 0, ext = 0, gmax = 0, len = 0;
        TOrientCalc::EnsolBeauJour(OrientParams, GeoSite, date, 10, glob, diff, ext, gmax, len);
        const double v = glob / TUnits::Mult(UnitR == uikWh_m2 ? uikWh_m2_d : UnitR, vaDay, 4, 1.0);
        x.push_back(AxeX->ValSujDate(date, 2));
        y.push_back(v);
        // Each value stands for the days since the previous date, so the first one adds nothing.
        // The step becomes 5 only after the 31st value has been added: 30 intervals of 12 days and
        // one of 5 make 365.
        if (j >= 2) sum += v * step;
        if (j == 31) step = 5;
        TDateAddDays(date, step);
        days += step;
      }
      YearValue[static_cast<size_t>(c)] = sum * 365.25 / days;
      SppSetChannel(*this, c, x, y);
      TitC[static_cast<size_t>(c)] = "Latitude " + DegStr(Latitude[static_cast<size_t>(c)], 4, 0) + " °, " +
                                     ReStr(YearValue[static_cast<size_t>(c)], 0, 0) + " " + TUnits::UName(uikWh_m2_y);
    }
  }
  LegendPlacedByPlot = true;  // centred under the curves, below
  DrawFrame(0, true, true, true, true, false);
  // Placed after DrawFrame, when the frame's final margins and width are known. The factor puts
  // the text just left of the centre: 100 mm of free width leave 47 mm before it.
  TextTitC.X = MargeX + (CadreX - LargTextmm(TitC[1], TextTitC)) * 0.47;
  TextTitC.Y = MargeY + (NCourbes + 0.2) * TitCDY;
  for (int c = 1; c <= NCourbes; ++c)
    DrawValues(c, tCurveType::ctCurve, LineFmt_Pr(c, TLineFmt::lfSingle), 0, ColorPlotPr(c, 1));
}

// ---------------------------------------------------------------- inverse transposition

TInvTranspPlot::TInvTranspPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), ParamSolaires(aParamSol) {
  if (aPlotMode == tPlotMode::pmForm)
    FormCaption = T("InvTranspPlotAtXX", {std::string_view(SppSiteTitle(ParamSolaires))}, toCapital);
}

// For each incident irradiance, finds the horizontal global and diffuse that would produce it and
// transposes these forward again with the same model. Where the inversion succeeds, the global
// comes back close to the input and its curve follows the diagonal. Without a site the channels
// are left as they were.
void TInvTranspPlot::ValeursPlot() {
  TParamSolaires& ps = ParamSolaires;
  if (ps.Site() == nullptr) return;
  const TOrientParams o = ps.OrientParams();
  TGeoSite site;
  site.CopyInst(*ps.Site());
  const TDate date = ps.DateDeb;
  TSunGeom sun(site, date, site.HLeg);
  std::array<std::vector<double>, 5> y;
  std::vector<double> x;
  for (int j = 0; j <= 200; ++j) {
    // 201 values in steps of 5.97 W/m2, from 100 to 1294.
    const double g = j * 1200.0 / 201 + 100;
    x.push_back(g);
    for (int model = 0; model < 2; ++model) {
      double globH = 0, diffH = 0;
      ReverseTransposeAtDate(o.InstTilt, o.InstAzim, site, date, g, globH, diffH, model == 1);
      TTransposition tr;
      tr.SetSkyIrrad(globH, diffH);
      tr.SetOrient(o.InstTilt, o.InstAzim);
      // The transposition is given pointers to the local site and sun, which are declared outside
      // the loop and so outlive it.
      tr.SetGeoSite(&site);
      tr.SetSunGeom(&sun);
      if (model == 0) tr.TransposeHay(date);
      else tr.TransposePerez(date);
      // Channels 1 and 2 are the global of Hay and Perez, 3 and 4 their diffuse, in the order of
      // kTitles; index 0 stays empty.
      y[static_cast<size_t>(1 + model)].push_back(tr.TransposResult.GlobT);
      y[static_cast<size_t>(3 + model)].push_back(tr.TransposResult.DiffIsoT);
    }
  }
  constexpr const char* kTitles[5] = {"", "Global Hay", "Global Perez", "Diffuse Hay", "Diffuse Perez"};
  for (int c = 1; c <= NCourbes; ++c) {
    SppSetChannel(*this, c, x, y[static_cast<size_t>(c)]);
    TitC[static_cast<size_t>(c)] = kTitles[c];
  }
}

void TInvTranspPlot::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  Tit1 = "Transposition inverse " + T("AtXX", {std::string_view(SppSiteTitle(ParamSolaires))});
  Tit2 = ParamSolaires.OrientParams().Title(7);
  AxeX->Title = "Global Incident [W/m2]";
  AxeY->Title = "Transposed Energy [W/m2]";
  // Computed at every paint, since the site, the orientation or the date of the shared parameters
  // may have changed in between.
  ValeursPlot();
  LegendPlacedByPlot = true;  // centred under the curves, below
  DrawFrame(0, true, true, true, true, false);
  TextTitC.X = MargeX + (CadreX - LargTextmm(TitC[1], TextTitC)) * 0.47;
  TextTitC.Y = MargeY + (NCourbes + 0.2) * TitCDY;
  // The colour tells the model, black for Hay and red for Perez; the line tells the quantity,
  // double for global and dotted for diffuse.
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 1, kClBlack);
  DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 1, kSppRed);
  DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDottedSDbl, 1, kClBlack);
  DrawValues(4, tCurveType::ctCurve, TLineFmt::lfDottedSDbl, 1, kSppRed);
}

}  // namespace tarvik
