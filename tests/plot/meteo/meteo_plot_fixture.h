#pragma once
// Meteo data built in code for the meteo views: Geneva (46.2 N, 6.15 E, 400 m, UTC+1, legal time) and hourly
// variables of a given period whose values come from a function of the hour.
#include <functional>
#include <memory>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik::test {

inline std::unique_ptr<TMeteo> GenevaMeteo(const TDate& first, const TDate& last) {
  auto m = std::make_unique<TMeteo>();
  m->NomF = "Geneva_1990.MET";
  m->SiteMet.SiteName = "Geneva";
  m->SiteMet.Country = "Switzerland";
  m->SiteMet.Latitude = 46.2 * 0.017453292519943295;
  m->SiteMet.Longitude = 6.15 * 0.017453292519943295;
  m->SiteMet.Altitude = 400;
  m->SiteMet.TimeZone = 1;
  m->SiteMet.HLeg = true;
  m->DateDebF = first;
  m->DateFinF = last;
  m->NewVarMeteo();
  return m;
}

// An hourly variable whose hour h (from 1) at date d takes value(h, d), in internal units (MJ/m2 per hour for
// irradiances), accumulated to days, months and the year.
inline TVarSimul* AddHourlyVar(TMeteo& m, TVarIdent id, const std::function<double(int, const TDate&)>& value) {
  TVarSimul* v = m.VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  TDate d = m.DateDebF;
  for (int h = 1; h <= v->NValHor; ++h, TDateAddHours(d, 1)) v->SetValHorSingle(h, value(h, d));
  v->AccumDaysFromHours();
  v->AccumMonthsFromDays();
  v->AccumYearFromMonths();
  return v;
}

// The plot parameters of one variable shown.
inline void ShowVariables(TMeteo& m, std::initializer_list<TVarIdent> vars, tVarAcc acc, int typeForm = 1) {
  TMeteoPlotParams& p = m.PlotParams;
  p.TypeForm = typeForm;
  p.VarAccDisp = acc;
  p.NVarAff = 0;
  for (TVarIdent v : vars) p.VarIDAff[++p.NVarAff] = v;
}

}  // namespace tarvik::test
