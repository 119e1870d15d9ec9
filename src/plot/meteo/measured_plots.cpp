/*
 * Chooses the pair of measured variables to compare and turns each hour or day of a period into
 * one point of a plot's channel 1. FillMeasuredInOutPlot asks MeasuredInOutVars for the pair first
 * and returns 0 with the plot untouched when either is lacking; otherwise it filters the series by
 * date, adds the points and sets marks, titles and axis texts.
 */
#include "plot/meteo/measured_plots.h"

#include "meteo/meteo.h"
#include "plot/engine/plot_axis.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

TMeasuredInOutVars MeasuredInOutVars(const TMeteo& aMeteo) {
  TMeasuredInOutVars v;
  if (!aMeteo.VarMeteo) return v;
  const TVarSimulList& l = *aMeteo.VarMeteo;
  v.In = l.Contains(viGlobInc) ? viGlobInc : l.Contains(viGlobHor) ? viGlobHor : viNone;
  for (TVarIdent out : {viE_Grid, viEOutInv, viE_Avail}) {
    if (l.Contains(out)) {
      v.Out = out;
      break;
    }
  }
  return v;
}

int FillMeasuredInOutPlot(TStandardPlot& bPlot, TMeteo& aMeteo, tVarAcc aAcc, const TDate& aFrom, const TDate& aTo,
                          tUnitIdent aUnitIn, tUnitIdent aUnitOut) {
  const TMeasuredInOutVars vars = MeasuredInOutVars(aMeteo);
  // This also covers a null VarMeteo, which leaves both at viNone, so the list can be dereferenced
  // below.
  if (vars.In == viNone || vars.Out == viNone) return 0;
  TVarSimulList& l = *aMeteo.VarMeteo;
  // Other accumulations give n = 0: no points, but the titles are still set.
  const int n = aAcc == vaHour ? l.NValHour() : aAcc == vaDay ? l.NValDay() : 0;
  const std::string prefix = aAcc == vaHour ? "Hourly " : aAcc == vaDay ? "Daily " : "";
  bPlot.NCurves = 1;
  // Room for the whole series, as the date filter can only keep fewer; the count starts again from
  // 0.
  bPlot.XPl[1].assign(static_cast<size_t>(n), 0.0f);
  bPlot.YPl[1].assign(static_cast<size_t>(n), 0.0f);
  bPlot.NPlotVal[1] = 0;
  int points = 0;
  for (int i = 1; i <= n; ++i) {
    // Value i begins i - 1 periods after DateBeg, so hourly value 25 falls exactly one day later.
    TDate d = l.DateBeg;
    if (aAcc == vaHour) TDateAddHours(d, i - 1);
    else TDateAddDays(d, i - 1);
    // Year to hour: a period ending on a day's first hour keeps that hour.
    if (CompareTDate(d, aFrom, 4) < 0 || CompareTDate(d, aTo, 4) > 0) continue;
    bPlot.AddValue(1, l.ValueN(vars.In, i, aAcc, aUnitIn, 1.0), l.ValueN(vars.Out, i, aAcc, aUnitOut, 1.0));
    ++points;
  }
  bPlot.RayonPt = aAcc == vaHour ? 0.4 : 1.0;
  bPlot.CurveType[1] = tCurveType::ctPoints;
  bPlot.StylePts[1] = 11;
  bPlot.TitleSize = 20;
  bPlot.Tit1 = prefix + "Input/Output diagram";
  bPlot.Tit2 = "Measured data:   " + aMeteo.Comment;
  TVarSimul* in = l.VarSimulByIdent(vars.In);
  TVarSimul* out = l.VarSimulByIdent(vars.Out);
  if (bPlot.AxeX) bPlot.AxeX->Title = in->Libelle(stNone, false, false) + " " + TUnits::UName(aUnitIn);
  if (bPlot.AxeY) bPlot.AxeY->Title = out->Libelle(stNone, false, false) + " " + TUnits::UName(aUnitOut);
  bPlot.TitC[1] = T("ValuesFromDate1ToDate2", {DateStr(aFrom, "dd/mm/yy", false, '/', ':'),
                                               DateStr(aTo, "dd/mm/yy", false, '/', ':')});
  return points;
}

}  // namespace tarvik
