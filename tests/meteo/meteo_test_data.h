#pragma once
// Meteo objects built in code for the meteo tests: a site and hourly data of a given period.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik::meteo_test {

// Geneva: 46.2 N, 6.15 E, 400 m, UTC+1, legal time.
inline void SetGeneva(TGeoSite& site) {
  site.SiteName = "Geneva";
  site.Country = "Switzerland";
  site.Latitude = 46.2 * 0.017453292519943295;
  site.Longitude = 6.15 * 0.017453292519943295;
  site.Altitude = 400.0;
  site.TimeZone = 1.0;
  site.HLeg = true;
}

// Sets the period and an empty list; the variables are then added with AddHourly.
inline void SetPeriod(TMeteo& meteo, const TDate& first, const TDate& last) {
  meteo.DateDebF = first;
  meteo.DateFinF = last;
  meteo.NewVarMeteo();
}

// An hourly variable whose hour h (1-based, from DateDebF) takes value(h, date of the hour), accumulated and in
// word storage.
inline TVarSimul* AddHourly(TMeteo& meteo, TVarIdent id, const std::function<double(int, const TDate&)>& value) {
  TVarSimul* v = meteo.VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
  v->InitSimulData(smSingle, vaHour);
  TDate d = meteo.DateDebF;
  for (int h = 1; h <= v->NValHor; ++h, TDateAddHours(d, 1)) v->SetValHorSingle(h, value(h, d));
  v->Accum_SetWordMode();
  return v;
}

// nDays of hourly data from the first day, each variable at its given value every hour (single storage,
// accumulated to days, months and year), for a site named siteName at 46 N, 7 E, UTC+1.
inline std::unique_ptr<TMeteo> ConstantHourlyMeteo(std::initializer_list<std::pair<TVarIdent, float>> vars,
                                                   int nDays, const TDate& first, const std::string& siteName) {
  auto m = std::make_unique<TMeteo>();
  m->DateDebF = first;
  m->DateFinF = first;
  TDateAddDays(m->DateFinF, nDays - 1);
  m->DateFinF.Hour = 23;
  m->SiteMet.SiteName = siteName;
  m->SiteMet.Latitude = 46 * 0.017453292519943295;
  m->SiteMet.Longitude = 7 * 0.017453292519943295;
  m->SiteMet.TimeZone = 1;
  m->NewVarMeteo();
  for (const auto& [id, value] : vars) {
    TVarSimul* v = m->VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, value);
    v->AccumDaysFromHours();
    v->AccumMonthsFromDays();
    v->AccumYearFromMonths();
  }
  return m;
}

}  // namespace tarvik::meteo_test
