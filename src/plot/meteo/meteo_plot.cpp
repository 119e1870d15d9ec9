/*
 * Plots hourly, daily or monthly meteo values as time curves, histograms or cumulated histograms,
 * with clear-sky model curves over the time curves on request. Paint leads: CalculValeurs settles
 * the period, fills the channels and sets titles and scales, then ModelCurves prepares the
 * clear-sky curves, the frame is drawn, and the channels and the model follow. The order matters,
 * because the model needs the corrected period and the time axis, and the frame needs the model to
 * place the legend. Corrections to the period, units and number of variables are written back into
 * Params and so outlast the paint.
 */
#include "plot/meteo/meteo_plot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "meteo/meteo_timeshift.h"
#include "plot/engine/centred_frame.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/math/histogram.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The process's display units, or the initial choices when the environment made none (tools, tests).
const TUnits& Units() {
  static const TUnits kInitialUnits;
  return GlobalUnits ? *GlobalUnits : kInitialUnits;
}

// Resolution of ValSujDate for a period kind: hours, days, months.
int DateResolution(tVarAcc acc) { return acc == vaHour ? 1 : acc == vaDay ? 2 : 3; }
// Length of the date comparison for a period kind: to the hour, the day, the month.
int CompareLength(tVarAcc acc) { return acc == vaHour ? 4 : acc == vaDay ? 3 : 2; }

// A negative n would step back; a kind other than hour or day counts as months, as in the helpers
// around it.
void StepDate(TDate& d, tVarAcc acc, int n = 1) {
  if (acc == vaHour) TDateAddHours(d, n);
  else if (acc == vaDay) TDateAddDays(d, n);
  else TDateAddMonths(d, n);
}

// Counts from b to a, so the result is positive when a is the later date.
int PeriodsBetween(const TDate& a, const TDate& b, tVarAcc acc) {
  if (acc == vaHour) return TDateHourDiff(a, b);
  if (acc == vaDay) return TDateDayDiff(a, b);
  return TDateMonthDiff(a, b);
}

bool IsPlaneVar(TVarIdent v) { return v == viGlPMeas || v == viGlobInc || v == viBeamInc; }

// R(x): the step rounded down to 1, 2 or 5 times a power of ten.
double RoundDown125(double x) {
  // Written as a negation so that NaN also ends here, along with zero and negative values, before
  // the logarithm.
  if (!(x > 0)) return 0;
  const double e = std::floor(std::log10(x));
  const double p = std::pow(10.0, e);
  const double m = x / p;
  // For x = 37 the power is 10 and m is 3.7, so the step is 20.
  return p * (m > 5 ? 5 : m > 2 ? 2 : 1);
}

// A blank parts a title from its bracketed unit, as on the axes of the other meteo plots (time shift, sun height,
// incidence angle): the titles of one window read alike.
std::string UnitInBrackets(tUnitIdent u) { return " " + TUnits::UName(u, true); }

std::string ModelName(const TMeteo& m) { return T(m.UsesPerez ? "PerezModel" : "HayModel"); }

}  // namespace

TMeteoPlot::TMeteoPlot(TMeteo& aMeteo, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), Meteo(aMeteo), Params(aMeteo.PlotParams) {
  ThreadGlobalVars().PlotErrMessage = 0;
  NCanHisto = 250;
  ChannelUnit.fill(uiNone);
  ChannelSumUnit.fill(uiNone);
}

void TMeteoPlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  SetCentredFrame(*this);
}

bool TMeteoPlot::VarSimulIncInVarIDAff() const {
  // VarIDAff is read from index 1, and the count is cut to 14 to stay within the entries used
  // here.
  for (int k = 1; k <= std::min<int>(Params.NVarAff, 14); ++k)
    if (IsPlaneVar(Params.VarIDAff[static_cast<size_t>(k)])) return true;
  return false;
}

void TMeteoPlot::SetJoursScrollB() {
  if (PlotMode != tPlotMode::pmForm || JoursScrollB == nullptr) return;
  if (Params.TypeGraphSpec == 2) {
    // When clear days are browsed, the bar moves over the range of clear-day dates, and it is
    // shown only if there is more than one position.
    JoursScrollB->Min = Meteo.DatesKTCSMin;
    JoursScrollB->Max = Meteo.DatesKTCSMax;
    JoursScrollB->Visible = Meteo.DatesKTCSMin < Meteo.DatesKTCSMax;
    return;
  }
  // The base class sets the bar only for hourly curves over a fixed number of days, and only if
  // the data last longer than that window; otherwise the bar is left as it was.
  if (Params.VarAccDisp == vaHour && Params.TypeGraphique == 1 && Params.TypeDate == 2 &&
      TDateDayDiff(Meteo.DateFinF, Meteo.DateDebF) > Params.NDays)
    TPlotCourbe::SetJoursScrollB();
}

void TMeteoPlot::Paint() {
  if (PrintTitle) Tit1 = Meteo.TitreGen();
  TPlotCourbe::Paint();
  // fPainting stops a paint that is started again while this one is still running, which would
  // refill the channels in the middle of the drawing.
  if (!Canvas || !PaintEnable || fPainting) return;
  fPainting = true;
  CalculValeurs();
  // Bit 1 stands for the left axis and bit 2 for the right one; a temperature axis adds the bit
  // four places higher. Irradiance on the left with temperature on the right gives 2 + 4 + 64 =
  // 70.
  int upDown = 1 << 1;
  if (Params.VarTypeLeft == tUnitVarType::vtTemper) upDown |= 1 << 5;
  const bool hasRight = Params.VarTypeRight != tUnitVarType::vtUndef;
  if (hasRight) upDown |= 1 << 2;
  if (Params.VarTypeRight == tUnitVarType::vtTemper) upDown |= 1 << 6;
  if (hasRight) {
    // The right axis needs room for its labels, so the frame is narrowed, and the three axes must
    // take over the new size before anything is scaled.
    CadreX = PageX - 2 * MargeX - 2;
    AxeX->SetCadre();
    AxeY->SetCadre();
    AxeZ->SetCadre();
  }
  NCurves = 0;
  // A channel counts as a curve when it has a title, so this must follow CalculValeurs, which
  // clears and rewrites the titles.
  for (int j = 1; j <= 5; ++j) NCurves += TitC[static_cast<size_t>(j)].empty() ? 0 : 1;
  // The clear-sky model is worked out before the frame, so that the legend keeps clear of it too.
  fModel.clear();
  if (DrawsModel()) fModel = ModelCurves();
  DrawFrame(upDown, true, true, true, !hasRight, hasRight, TAspectRatioMode::arCenter);
  // The scales found at this paint stay until a caller asks for a new automatic scale.
  if (Params.TypeGraphique == 2 || Params.TypeGraphique == 3) AxeX->SetAxe = 0;
  AxeY->SetAxe = 0;
  AxeZ->SetAxe = 0;

  RayonPt = 0.6;
  tCurveType kind = tCurveType::ctPaliers;
  // More than 62 daily values would hide the clear-sky curve under steps, so they are drawn as
  // points.
  if (ModeleCCInd && Params.VarAccDisp == vaDay && NPlotVal[1] > 62) kind = tCurveType::ctPoints;
  if (Params.TypeGraphSpec == 2) kind = tCurveType::ctCurve;
  // Channels start at 1; entry 0 only fills the place, and the loop below stops at channel 5.
  static constexpr TLineFmt kFmt[6] = {TLineFmt::lfNone,    TLineFmt::lfDouble,  TLineFmt::lfSingle,
                                       TLineFmt::lfDottedN, TLineFmt::lfDottedL, TLineFmt::lfDottedL};
  static constexpr int kPoint[6] = {0, 1, 3, 4, 5, 5};
  ClipAxes = 15;
  const int nChannels = std::min<int>(Params.NVarAff, 5);
  for (int j = 1; j <= nChannels; ++j) {
    TLineFmt fmt = kFmt[j];
    const TVarIdent v = Params.VarIDAff[static_cast<size_t>(j)];
    const tUnitVarType type = VarTypeOf(v);
    if (type != tUnitVarType::vtIrrad) {
      kind = tCurveType::ctPaliers;
      fmt = TLineFmt::lfSingle;
    }
    const bool right = hasRight && type == Params.VarTypeRight;
    // DrawValues is made to use the right axis by swapping, and the second swap must follow at
    // once or the next channel would be drawn on the wrong scale.
    if (right) SwapPlotAxes(*this);
    DrawValues(j, kind, fmt, kPoint[j], kClBlack, kClBlack);
    if (right) SwapPlotAxes(*this);
  }
  ClipAxes = 0;
  // This must come after the data channels, because it refills channels 4 and 5, which may have
  // held data until now.
  if (DrawsModel()) PlotModeleCC();
  fPainting = false;
}

void TMeteoPlot::CalculValeurs() {
  TMeteoPlotParams& p = Params;
  TVarSimulList* list = Meteo.VarMeteo.get();
  // Old titles, counts and sums are cleared before the early return, so a plot without data or
  // with an unknown graph type shows nothing from the paint before.
  for (std::string& t : TitC) t.clear();
  for (int j = 1; j <= 5; ++j) NPlotVal[static_cast<size_t>(j)] = 0;
  ChannelSum.fill(0);
  const tVarAcc acc = p.VarAccDisp == vaDay || p.VarAccDisp == vaMonth ? p.VarAccDisp : vaHour;
  if (list == nullptr || (p.TypeGraphique < 1 || p.TypeGraphique > 3)) return;

  // Period.
  if (TDateHourDiff(p.DateFinP, p.DateDebP) < 24) {
    // An end before the start gives a negative difference and is also caught here: the period
    // becomes one day from its start.
    p.DateFinP = p.DateDebP;
    TDateAddDays(p.DateFinP, 1);
  }
  p.DateDebP.Minute = p.DateDebP.Second = 0;
  // Daily periods start at midnight and monthly ones on the first of the month, so that the dates
  // stepped through below match whole entries.
  if (acc != vaHour) p.DateDebP.Hour = 0;
  if (acc == vaMonth) p.DateDebP.Day = 1;
  if (p.TypeDate == 2) {
    // A period of no day would leave the plot empty after the one-day minimum above: it stays one day long.
    p.DateFinP = p.DateDebP;
    TDateAddDays(p.DateFinP, std::max(p.NDays, 1));
  } else if (p.TypeDate == 3) {
    p.DateDebP.Day = 1;
    p.DateDebP.Hour = 0;
    p.DateFinP = p.DateDebP;
    // The end is exclusive: any start in March gives the period from 1 March to 1 April.
    TDateAddMonths(p.DateFinP, 1);
  }

  const bool curves = p.TypeGraphique == 1;
  const bool cumul = p.TypeGraphique == 3;
  std::unique_ptr<THistogramme> histo;
  int nVar = std::clamp<int>(p.NVarAff, 0, 5);
  if (curves) {
    AxeX->SetAxeTime(acc == vaHour ? tAxeType::atHours : acc == vaDay ? tAxeType::atDays : tAxeType::atMonths,
                     p.DateDebP, p.DateFinP, true);
    // An end given as the last hour of a day is moved to the next midnight, so that this day is
    // still read.
    if (acc != vaHour && p.DateFinP.Hour == 23) TDateAddHours(p.DateFinP, 1);
    // This is the room to reserve, not yet the number of values. From 1 to 4 March the daily count
    // is 4, but the reading stops on reaching 4 March after 3 values, and the count is cut to that
    // further down.
    const int n = acc == vaHour ? TDateHourDiff(p.DateFinP, p.DateDebP)
                  : acc == vaDay ? TDateDayDiff(p.DateFinP, p.DateDebP) + 1
                                 : TDateMonthDiff(p.DateFinP, p.DateDebP) + 1;
    for (int j = 1; j <= nVar; ++j) NPlotVal[static_cast<size_t>(j)] = std::max(n, 0);
    // The argument is a bit mask of channels: three variables give 7, that is channels 1 to 3. The
    // counts must be set first.
    GetMemVal((1 << nVar) - 1);
  } else {
    // A histogram holds one variable, so the others are unchecked in Params itself and stay so
    // when the user returns to curves.
    for (int k = 2; k <= std::min<int>(p.NVarAff, 14); ++k) p.VarChecked[static_cast<size_t>(k)] = false;
    p.NVarAff = 1;
    nVar = 1;
    TVarSimul* first = list->VarSimulByIdent(p.VarIDAff[1]);
    // A bin width of zero asks for automatic bins. The width found is kept in PasHisto, so it must
    // be set back to zero to have it chosen anew, for instance for another variable.
    if (std::fabs(PasHisto) < 1e-9) {
      XDebHisto = 0;
      SeuilHisto = 0;
      if (first != nullptr) {
        switch (first->VarType) {
          case tUnitVarType::vtEnergy:
          case tUnitVarType::vtVoltage:
          case tUnitVarType::vtCurrent: {
            // A maximum of 750 gives 12.5 for a sixtieth, rounded down to a width of 10, and a
            // threshold of 2 that leaves out values near zero.
            const double m = first->GetMaxVal(acc) / TUnits::Mult(p.UnitPlot, acc, 4, 1.0);
            PasHisto = std::max(RoundDown125(m / 60), 0.001);
            SeuilHisto = 0.2 * PasHisto;
            break;
          }
          case tUnitVarType::vtIrrad:
            switch (p.UnitPlot) {
              case uiMJ_m2:
              case uiMJ_m2_d: PasHisto = 0.5; break;
              case uiMJ_m2_h: PasHisto = 0.06; break;
              case uiW_m2: PasHisto = 20; break;
              case uikWh_m2:
              case uikWh_m2_d: PasHisto = 0.2; break;
              default: PasHisto = 0.1; break;
            }
            // 10 Wh/m2 (0.036 MJ/m2) in the unit of the plot.
            SeuilHisto = 0.036 / TUnits::Mult(p.UnitPlot, acc, 4, 1.0);
            break;
          case tUnitVarType::vtTemper:
            // Temperatures can be negative, so the bins start at -30 and the threshold lies below
            // them. With 250 bins of 0.5 they reach 95 degrees.
            XDebHisto = -30;
            PasHisto = 0.5;
            SeuilHisto = -40;
            break;
          case tUnitVarType::vtWindVel:
            // The threshold stays at 0 and the test is strict, so calm periods are not counted.
            PasHisto = 0.1;
            break;
          case tUnitVarType::vtFactor:
            PasHisto = 0.025;
            SeuilHisto = 0.005;
            break;
          default:
            PasHisto = 1;
            break;
        }
        // A cumulated curve is smooth enough for bins half as wide.
        if (cumul) PasHisto /= 2;
      }
    }
    histo = std::make_unique<THistogramme>(XDebHisto, PasHisto, NCanHisto, 0);
  }
  int weighting = 1;
  if (!curves) {
    // Only energy and irradiation can be weighted: a value then adds its own energy to its bin
    // instead of a count of one.
    TVarSimul* first = list->VarSimulByIdent(p.VarIDAff[1]);
    if (first != nullptr && (first->VarType == tUnitVarType::vtEnergy || first->VarType == tUnitVarType::vtIrrad))
      weighting = p.TypeAccum == 2 ? 2 : 1;
  }

  // Values.
  const int res = DateResolution(acc);
  const int cmpLen = CompareLength(acc);
  double shift = 0;
  if (acc == vaHour) {
    // Points at mid-hour when browsing clear days; the data's time shift moves them (in the axis's unit).
    const double hourUnit = AxeX->AxeType() == tAxeType::atDays ? 1.0 / 24 : 1.0;
    if (p.TypeGraphSpec == 2) shift += 0.5 * hourUnit;
    // TimeShift is in minutes: 30 minutes move the points by 0.5 on an axis in hours and by about
    // 0.021 on one in days.
    if (Meteo.GetTimeShiftUsed()) shift += Meteo.TimeShift / 60.0 * hourUnit;
  }
  int lastCount = 0;
  TDate lastRead = p.DateDebP;
  for (int j = 1; j <= nVar; ++j) {
    const TVarIdent vId = p.VarIDAff[static_cast<size_t>(j)];
    TVarSimul* var = list->VarSimulByIdent(vId);
    if (var == nullptr || (curves && NPlotVal[static_cast<size_t>(j)] <= 0)) continue;
    const tUnitIdent chanUnit = Units().UnitByVType(var->VarType, acc, utGlob, ucCurrent, usUnits);
    const tUnitIdent sumUnit = TUnits::UnitGlob(chanUnit);
    ChannelUnit[static_cast<size_t>(j)] = chanUnit;
    ChannelSumUnit[static_cast<size_t>(j)] = sumUnit;
    const int nVal = var->GetNEntries(acc);
    // Entries are numbered from 1, so a period starting three days after the data begins at daily
    // entry 4. The upper limit of at least 1 keeps the clamp valid for an empty variable, whose
    // loop then does not run.
    int i = std::clamp(PeriodsBetween(p.DateDebP, var->DateDebut, acc) + 1, 1, std::max(nVal, 1));
    TDate d = p.DateDebP;
    int c = 0;
    double sum = 0;
    while (i <= nVal) {
      ++c;
      if (curves) {
        XPl[static_cast<size_t>(j)][static_cast<size_t>(c - 1)] = static_cast<float>(AxeX->ValSujDate(d, res) + shift);
        YPl[static_cast<size_t>(j)][static_cast<size_t>(c - 1)] = static_cast<float>(var->ValueN(i, acc, chanUnit));
        // The sum reads the value again in the summable unit, since the plotted unit may be a
        // power or a daily rate.
        sum += var->ValueN(i, acc, sumUnit);
      } else {
        const double v = var->ValueN(i, acc, p.UnitPlot);
        if (v > SeuilHisto) histo->Accumule(v, weighting == 1 ? 1.0 : var->ValueN(i, acc, p.UnitGlob));
      }
      ++i;
      StepDate(d, acc);
      // The reserved room is checked before the date, so that the next turn cannot write past the
      // end of the channel.
      if (curves && c >= NPlotVal[static_cast<size_t>(j)]) break;
      if (CompareTDate(d, p.DateFinP, cmpLen) >= 0) break;
    }
    // Adding up temperatures, wind speeds, voltages or factors has no meaning, so their sum
    // becomes a mean. The lower limit of 1 avoids a division by zero when nothing was read.
    if (var->VarType == tUnitVarType::vtTemper || var->VarType == tUnitVarType::vtWindVel ||
        var->VarType == tUnitVarType::vtVoltage || var->VarType == tUnitVarType::vtFactor)
      sum /= std::max(c, 1);
    ChannelSum[static_cast<size_t>(j)] = sum;
    lastCount = c;
    lastRead = d;
  }

  // Plane title.
  if ((p.TypeForm == 1 || p.TypeForm == 2) && acc != vaMonth && VarSimulIncInVarIDAff()) {
    Tit2 = Meteo.TitrePlan();
    TextTit2.Y = MargeY + CadreY + 3.5;
  }

  const bool tilted = Meteo.OrientParams().fFieldType != ftHorizontal;
  if (curves) {
    // The room reserved above is cut to the values read, or the curves would end in unfilled
    // points.
    for (int j = 1; j <= nVar; ++j) NPlotVal[static_cast<size_t>(j)] = lastCount;
    AxeX->Title.clear();
    if (p.TypeDate == 3) AxeX->Title = MonthName(p.DateDebP.Month, 0, true) + " " + YearStr(FullYear(p.DateDebP.Year));
    else if (p.TypeDate == 2 && p.NDays == 1) AxeX->Title = DateStr(p.DateDebP, "dd/mm/yy");
    // Axis titles.
    auto axisTitle = [&](tUnitVarType type, tUnitIdent unit, bool left) {
      // Irradiance has its own wording on the left axis only; on the right it falls through to the
      // general title at the end.
      switch (type) {
        case tUnitVarType::vtEnergy:
          return T(acc == vaHour ? "Power" : "Energy", toCapital) + UnitInBrackets(unit);
        case tUnitVarType::vtIrrad:
          if (left) return T(acc == vaHour ? "Irradiance" : "Irradiation", toCapital) + UnitInBrackets(unit);
          break;
        case tUnitVarType::vtTemper:
          // The right axis names its unit bare, parted by the same blank as a bracketed one.
          return T("Temperature", toCapital) + (left ? UnitInBrackets(uiDegC) : " " + TUnits::UName(uiDegC));
        case tUnitVarType::vtWindVel:
          return T("WindVel", toCapital) + UnitInBrackets(uim_s);
        default:
          break;
      }
      return VarAccValuesText(acc, toCapital) + "  " + (left ? TUnits::UName(unit) : TUnits::UName(unit, true));
    };
    AxeY->Title = axisTitle(p.VarTypeLeft, p.UnitPlot, true);
    if (p.VarTypeRight != tUnitVarType::vtUndef)
      AxeZ->Title = axisTitle(p.VarTypeRight, Units().UnitByVType(p.VarTypeRight, acc, utGlob, ucCurrent, usUnits),
                              false);
    for (int j = 1; j <= nVar; ++j) {
      const TVarIdent vId = p.VarIDAff[static_cast<size_t>(j)];
      TVarSimul* var = list->VarSimulByIdent(vId);
      if (var == nullptr) continue;
      std::string t = var->Libelle(stNone, false, false);
      // On a horizontal plane the name of the transposition model is left out.
      if (vId == viGlobInc && tilted) t += " (" + ModelName(Meteo) + ")";
      const std::string s = ReStrCompact(ChannelSum[static_cast<size_t>(j)], 1);
      switch (var->VarType) {
        case tUnitVarType::vtEnergy:
        case tUnitVarType::vtIrrad:
          t += ", " + T("Sum") + " =" + s + UnitInBrackets(ChannelSumUnit[static_cast<size_t>(j)]);
          break;
        case tUnitVarType::vtTemper:
          t += ", " + T("Average_fem") + " =" + s + " " + TUnits::UName(uiDegC);
          break;
        case tUnitVarType::vtWindVel:
          t += ", " + T("Average_fem") + " =" + s + " " + TUnits::UName(uim_s);
          break;
        case tUnitVarType::vtFactor:
          t += ", " + T("Average_fem") + " =" + s;
          break;
        default:
          t += "  " + TUnits::UName(ChannelUnit[static_cast<size_t>(j)], true);
          break;
      }
      TitC[static_cast<size_t>(j)] = t;
      // Scales.
      const bool right = p.VarTypeRight != tUnitVarType::vtUndef && var->VarType == p.VarTypeRight;
      TPlotAxe* axe = right ? AxeZ : AxeY;
      // An axis with SetAxe at 0 keeps its scale, either from an earlier paint or from a channel
      // already handled in this loop.
      if (axe->SetAxe == 0) continue;
      const tUnitIdent u = ChannelUnit[static_cast<size_t>(j)];
      if (var->VarType == tUnitVarType::vtIrrad) {
        // The first irradiance channel fixes the scale for those after it on the same axis; where
        // no fixed range suits the unit, 59 asks for an automatic one, with the lower end at zero.
        axe->SetAxe = 0;
        axe->ValLow = 0;
        auto fixed = [axe](double up, double div, int sub) {
          axe->ValUp = up;
          axe->MainDiv = div;
          axe->NSubDiv = sub;
        };
        if (acc == vaHour) {
          // The fixed range is used only if no upper end has been set yet; an existing one stays.
          if (u == uiMJ_m2_h && axe->ValUp < 1e-9) fixed(4, 0.5, 5);
          else if (u == uiW_m2 && axe->ValUp < 1e-9) fixed(1200, 200, 4);
          else if (u != uiMJ_m2_h && u != uiW_m2) axe->SetAxe = 59;
        } else if (acc == vaDay) {
          if (u == uiMJ_m2 || u == uiMJ_m2_d) fixed(30, 5, 5);
          else if (u == uiW_m2) fixed(400, 50, 5);
          else if (u == uikWh_m2 || u == uikWh_m2_d) fixed(10, 2, 4);
          else axe->SetAxe = 59;
        } else {
          axe->SetAxe = 59;
        }
      } else if (var->VarType == tUnitVarType::vtTemper) {
        if (acc == vaHour) {
          axe->ValMin = var->GetValHMin();
          axe->ValMax = var->GetValHMax();
        } else {
          axe->ValMin = var->GetValDMin();
          axe->ValMax = var->GetValDMax();
        }
        axe->SetAxe = 60;
      }
    }
    // The time curves are complete here; what follows handles histograms and cumulated histograms
    // only.
    return;
  }

  // Histograms.
  const int nCan = histo->NCan;
  // Empty bins at the top are dropped, but at least two bins are kept when there are that many.
  int n = nCan;
  while (n > 2 && histo->Accum[static_cast<size_t>(n - 1)] == 0) --n;
  // Empty bins at the bottom are dropped for the ambient temperature only, whose bins start far
  // below usual values; the other variables keep their first bin.
  int k = 1;
  if (p.VarIDAff[1] == viT_Amb)
    while (k < n && histo->Accum[static_cast<size_t>(k - 1)] == 0) ++k;
  NPlotVal[1] = std::max(n - k + 1, 0);
  GetMemVal(1);
  double above = 0;
  // The loop runs from the top bin down so that above holds the total of the higher bins. Counts
  // of 5, 3 and 2 become 10, 5 and 2, the amount at or over the start of each bin.
  for (int m = n; m >= k; --m) {
    double v = histo->Accum[static_cast<size_t>(m - 1)];
    if (cumul) {
      v += above;
      above = v;
    }
    XPl[1][static_cast<size_t>(m - k)] = static_cast<float>(XDebHisto + PasHisto * (m - 1));
    YPl[1][static_cast<size_t>(m - k)] = static_cast<float>(v);
  }
  AxeX->SetAxeType(tAxeType::atHoriz);
  if (NPlotVal[1] > 0) {
    AxeX->ValMin = XPl[1][0];
    // The X values are the lower edges of the bins, so one width is added to show the last bin
    // whole.
    AxeX->ValMax = XPl[1][static_cast<size_t>(NPlotVal[1] - 1)] + PasHisto;
  }
  if (AxeX->SetAxe != 0) AxeX->SetAxe = 60;
  TVarSimul* first = list->VarSimulByIdent(p.VarIDAff[1]);
  const std::string label = first != nullptr ? first->Libelle(stNone, false, false) : std::string();
  AxeX->Title = label + "   " + TUnits::UName(p.UnitPlot, true);
  AxeY->ValExtMax = 0.05;
  if (AxeY->SetAxe != 0) AxeY->SetAxe = 63;
  if (weighting == 1)
    AxeY->Title = T(acc == vaHour ? "HoursBin" : "DaysBin");
  else
    AxeY->Title = T("xxBinOfyy", {T("Energy", toCapital), ReStr(PasHisto, 0, 3) + " " + TUnits::UName(p.UnitPlot)}) +
                  "   " + TUnits::UName(p.UnitGlob);
  TDate lastDate = lastRead;
  // The reading ends on an exclusive date: for a stop at 1 April 0h, one hour less puts 31 March
  // in the title.
  TDateAddHours(lastDate, -1);
  TitC[1] = label + ": " + VarAccValuesText(acc) + (cumul ? T("Cumulated_Fem") : std::string()) + " " +
            T("FromDate1ToDate2", {DateStr(p.DateDebP, "dd/mm/yy"), DateStr(lastDate, "dd/mm/yy")}) + " ";
  YDebPalier = YFinPalier = true;
}

// Returns the curves without drawing them, so that the legend can be placed around them. It relies
// on the period and the time axis set by CalculValeurs, and gives nothing for monthly values.
std::vector<TMeteoPlot::TModelCurve> TMeteoPlot::ModelCurves() {
  std::vector<TModelCurve> out;
  TMeteoPlotParams& p = Params;
  if (p.VarAccDisp != vaHour && p.VarAccDisp != vaDay) return out;
  TVarSimulList* list = Meteo.VarMeteo.get();
  // Which model curves: channels 4 and 5, horizontal (site) or plane models, of the first two variables' kinds.
  int c = 3;
  // Indexed by channel. The first suitable variable takes channel 4, the second channel 5, and
  // further ones stay on 5.
  std::array<bool, 6> plane{};
  for (int k = 1; k <= std::min<int>(p.NVarAff, 14); ++k) {
    const TVarIdent v = p.VarIDAff[static_cast<size_t>(k)];
    if (v == viGlobHor || v == viDiffHor || v == viBeamHor || v == viBeamNor) {
      c = std::min(c + 1, 5);
    } else if (IsPlaneVar(v)) {
      Meteo.SetOrientation(false, false);
      c = std::min(c + 1, 5);
      plane[static_cast<size_t>(c)] = true;
    }
  }
  // Two variables on the plane share one model curve.
  if (c == 5 && plane[4] && plane[5]) c = 4;
  // The kinds used by the switch further down: 1 global, 2 diffuse, 3 beam on the surface, 4 beam
  // normal to the sun.
  auto kindOf = [](TVarIdent v) {
    if (v == viDiffHor || v == viDifSInc) return 2;
    if (v == viBeamHor || v == viBeamInc) return 3;
    if (v == viBeamNor) return 4;
    return 1;
  };
  std::array<int, 6> kind{};
  kind[4] = kindOf(p.VarIDAff[1]);
  kind[5] = kindOf(p.VarIDAff[2]);
  // For normal beam next to a plane variable, channel 4 turns into the horizontal global and
  // channel 5 is computed but marked as not drawn.
  if (plane[5] && kind[4] == 4) {
    kind[4] = 1;
    kind[5] = 0;
  }
  auto modelLabel = [&](TVarIdent v) {
    std::string label;
    const TVarIdent key = IsPlaneVar(v) ? viGlobInc : v;
    if (TVarSimul* var = list ? list->VarSimulByIdent(key) : nullptr) label = var->Libelle(stNone, false, false);
    else if (IsPlaneVar(v)) label = VarLibelle(viGlobInc);
    return label.empty() ? label : label + " " + T("ClearSky");
  };
  TOrientParams horizontal;
  horizontal.fFieldType = ftHorizontal;
  horizontal.InstTilt = 0;
  horizontal.InstAzim = 0;
  const TGeoSite& site = Meteo.SiteMet;
  const int last = c;

  if (p.VarAccDisp == vaHour) {
    const int nDays = static_cast<int>(std::lround(TDateHourDiff(p.DateFinP, p.DateDebP) / 24.0));
    std::array<double, 6> sum{};
    TDate day = p.DateDebP;
    day.Hour = day.Minute = day.Second = 0;
    for (int dd = 0; dd < nDays; ++dd, TDateAddDays(day, 1)) {
      TSunGeom sun(site, day, site.HLeg);
      const double h0 = std::fabs(sun.HSunrise + 0.01);
      // The 40 points stay 0.01 h inside sunrise and sunset. For a day from 6 h to 18 h they start
      // at 6.01 h, lie about 0.307 h apart and end at 17.99 h.
      const double s = (sun.HSunset - sun.HSunrise - 0.02) / 39;
      // Days get separate curves, so no line is drawn across the night. The position is kept as an
      // index because the vector grows and may move its elements.
      const size_t first = out.size();
      for (int ch = 4; ch <= last; ++ch) {
        TModelCurve& m = out.emplace_back();
        m.Channel = ch;
        m.X.resize(40), m.Y.resize(40);
      }
      for (int k = 1; k <= 40; ++k) {
        const TDate at = TDateSetHourDec(day, h0 + (k - 1) * s);
        double diff = 0, alb = 0, ext = 0;
        const double gH = TOrientCalc::GlobalCielClair(horizontal, site, at, diff, alb, ext);
        const double dH = diff;
        double gP = 0, dP = 0, aP = 0;
        if (plane[4] || plane[5]) gP = TOrientCalc::GlobalCielClair(Meteo.OrientParams(), site, at, dP, aP, ext);
        TSunGeom sa(site, at, site.HLeg);
        for (int ch = 4; ch <= last; ++ch) {
          const bool pl = plane[static_cast<size_t>(ch)];
          const double g = pl ? gP : gH, d = pl ? dP : dH, a = pl ? aP : 0;
          double y = 0;
          switch (kind[static_cast<size_t>(ch)]) {
            case 2: y = d; break;
            // The beam is what remains of the global after the diffuse and the ground-reflected
            // part; the latter is taken as zero for the horizontal.
            case 3: y = g - d - a; break;
            // Near the horizon the division by the sine would give huge values, so the beam is set
            // to zero there.
            case 4: y = sa.SinHSol <= 0.03490658 ? 0 : (g - d - a) / sa.SinHSol; break;
            default: y = g; break;
          }
          // The sum is taken before the conversion below, since the title works out its energy
          // from W/m2.
          sum[static_cast<size_t>(ch)] += y;
          if (p.UnitPlot == uiMJ_m2_h) y *= 0.0036;
          TModelCurve& m = out[first + static_cast<size_t>(ch - 4)];
          m.X[static_cast<size_t>(k - 1)] = static_cast<float>(AxeX->ValSujDate(at, 0));
          m.Y[static_cast<size_t>(k - 1)] = static_cast<float>(y);
        }
      }
      for (int ch = 4; ch <= last; ++ch) {
        TModelCurve& m = out[first + static_cast<size_t>(ch - 4)];
        m.Drawn = kind[static_cast<size_t>(ch)] != 0;
        m.Format = ch == 4 ? TLineFmt::lfSingle : TLineFmt::lfDottedN;
        // Only the first day carries a title, so the legend has one line per channel, and the
        // total is that of this day. A sum of 15000 W/m2 at steps of 0.3 h makes 4500 Wh/m2, or
        // 16.2 MJ/m2, before the change to the display unit.
        if (dd == 0) {
          const double total = sum[static_cast<size_t>(ch)] * s * 0.0036 / TUnits::Mult(p.UnitGlob, vaYear, 4, 1.0);
          m.Title = modelLabel(p.VarIDAff[static_cast<size_t>(ch == 4 ? 1 : 2)]) + ", " + T("Sum") + " =" +
                    ReStrCompact(total, 1) + UnitInBrackets(p.UnitGlob) +
                    (p.NDays > 1 ? " / " + T("Day") : std::string());
        }
      }
    }
  } else {
    const int n = TDateDayDiff(p.DateFinP, p.DateDebP);
    // Long periods are sampled: 90 days give a step of 4 and at most 23 points.
    const int step = n <= 10 ? 1 : n <= 32 ? 2 : n <= 100 ? 4 : 7;
    // The model gives daily totals, so a unit without a time base is replaced in Params by its
    // daily form.
    if (p.UnitPlot == uiNone || p.UnitPlot == uikWh_m2) p.UnitPlot = uikWh_m2_d;
    else if (p.UnitPlot == uiMJ_m2) p.UnitPlot = uiMJ_m2_d;
    TModelCurve& m = out.emplace_back();
    m.Channel = 4;
    m.Format = TLineFmt::lfSingle;
    TMeteoSun sun(site);
    const int count = n / step + 1;
    int done = 0;
    for (TDate d = p.DateDebP; CompareTDate(d, p.DateFinP, 3) <= 0 && done < count; TDateAddDays(d, step)) {
      double v = 0;
      if (plane[4]) {
        double hd = 0, he = 0, gmax = 0, lj = 0;
        TOrientCalc::EnsolBeauJour(Meteo.OrientParams(), site, d, 10, v, hd, he, gmax, lj);
      } else {
        v = sun.GlobalCielClairJour(d, 10);
      }
      m.X.push_back(static_cast<float>(AxeX->ValSujDate(d, 2)));
      m.Y.push_back(static_cast<float>(v / TUnits::Mult(p.UnitPlot, vaDay, 4, 1.0)));
      ++done;
    }
    m.Title = modelLabel(plane[4] ? viGlobInc : viGlobHor);
  }
  return out;
}

// Time curves only: the model's points stand at dates, which a histogram's axis of values does not hold (they would
// land at meaningless places over the bars).
bool TMeteoPlot::DrawsModel() const {
  return Params.VarTypeLeft == tUnitVarType::vtIrrad && ModeleCCInd && Params.TypeGraphique == 1;
}

void TMeteoPlot::PlotModeleCC() {
  ClipAxes = 15;
  for (const TModelCurve& m : fModel) {
    const size_t c = static_cast<size_t>(m.Channel);
    // The hourly model has several curves on the same channel, one per day, so a curve is copied
    // in and drawn before the next one overwrites it. The count must be set before the memory is
    // reserved, and that before the copy.
    NPlotVal[c] = static_cast<int>(m.X.size());
    GetMemVal(1 << (m.Channel - 1));
    std::copy(m.X.begin(), m.X.end(), XPl[c].begin());
    std::copy(m.Y.begin(), m.Y.end(), YPl[c].begin());
    TitC[c] = m.Title;
    if (m.Drawn) DrawValues(m.Channel, tCurveType::ctCurve, m.Format, 1, 0xFF0000);
  }
  ClipAxes = 0;
}

// Works during DrawFrame because Paint has filled fModel by then; with an empty model the legend
// is that of the base class.
TFrameLegend TMeteoPlot::FrameLegend() {
  TFrameLegend g = TPlotCourbe::FrameLegend();
  // The clear-sky curves come after the frame: their lines are part of the legend.
  for (const TModelCurve& m : fModel)
    if (m.Drawn && !m.Title.empty()) {
      ++g.NLines;
      g.Width = std::max(g.Width, TitCL + TitCDX + LargTextmm(m.Title, TextTitC));
    }
  return g;
}

void TMeteoPlot::FrameObstacles(TFrameObstacles& o) {
  TPlotCourbe::FrameObstacles(o);
  // The drawn clear-sky curves are passed on as paths in axis values, so that the legend can avoid
  // them although they are not on the canvas yet.
  for (const TModelCurve& m : fModel) {
    if (!m.Drawn) continue;
    TFrameObstacles::TPath& path = o.Paths.emplace_back();
    for (size_t k = 0; k < m.X.size(); ++k) path.Points.push_back({m.X[k], m.Y[k]});
  }
}

}  // namespace tarvik
