#pragma once
// Meteo data built in code for the meteo views: Geneva (46.2 N, 6.15 E, 400 m, UTC+1, legal time) and hourly
// variables of a given period whose values come from a function of the hour.
#include <cmath>
#include <functional>
#include <memory>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik::test {

template <class TData = TMeteo>
std::unique_ptr<TData> GenevaMeteo(const TDate& first, const TDate& last) {
  auto m = std::make_unique<TData>();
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

// The measured data of a 10 kWp grid system at Geneva over whole days from aFirst: a clear day's triangle of
// global irradiance peaking at 3.6 MJ/m2 (1 kWh/m2) at noon, diffuse 30 % of it, the array giving 40 MJ and the
// grid 36 MJ (10 kWh) at noon, each proportional to the global.
template <class TData>
std::unique_ptr<TData> GenevaMeasured(const TDate& aFirst, const TDate& aLast) {
  auto d = GenevaMeteo<TData>(aFirst, aLast);
  d->NomF = "Geneva_Plant.DAM";
  d->Comment = "Geneva plant";
  d->SystemType = stGrid;
  const auto sun = [](int h, const TDate&) {
    const int hod = (h - 1) % 24;
    return (hod >= 6 && hod <= 18) ? 3.6 * (1.0 - std::abs(hod - 12) / 7.0) : 0.0;
  };
  AddHourlyVar(*d, viGlobHor, sun);
  AddHourlyVar(*d, viDiffHor, [&](int h, const TDate& t) { return 0.3 * sun(h, t); });
  AddHourlyVar(*d, viEArray, [&](int h, const TDate& t) { return 40.0 / 3.6 * sun(h, t); });
  AddHourlyVar(*d, viE_Grid, [&](int h, const TDate& t) { return 10.0 * sun(h, t); });
  AddHourlyVar(*d, viT_Amb, [](int h, const TDate&) { return 15.0 + ((h - 1) % 24) / 4.0; });
  // The first day's noon hour eliminated.
  TVarSimul* flags = d->VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smSingle);
  flags->SetFlag(13, 0, vaHour);
  return d;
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
