#pragma once
// Meteo objects built in code for the meteo tests: a site and hourly data of a given period.
#include <cmath>
#include <functional>

#include "meteo/meteo.h"
#include "simulation/variables/var_simul.h"
#include "simulation/variables/var_simul_list.h"
#include "util/dates.h"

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

}  // namespace tarvik::meteo_test
