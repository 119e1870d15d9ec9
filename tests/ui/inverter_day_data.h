#pragma once
// A day of measured inverter data for the inverter comparison's tests: 1 June 2023, daylight hours 6..18 of up to
// 1500 W per inverter on the array side (a triangle peaking at 12:00), the inverters' output 90 % of it.
#include <cmath>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik_testing {

inline void FillInverterDay(tarvik::TMeteo& bData, int aNInverter) {
  using namespace tarvik;
  bData.DateDebF = TDate{23, 6, 1, 0, 0, 0};
  bData.DateFinF = TDate{23, 6, 1, 23, 0, 0};
  bData.NewVarMeteo();
  TVarSimulList& m = *bData.VarMeteo;
  m.DateBeg = bData.DateDebF;
  m.DateEnd = bData.DateFinF;
  TVarSimul* arr = m.CreateAndAddVarSimul(viEArray, vaHour, vsMeas, smSingle);
  TVarSimul* out = m.CreateAndAddVarSimul(viEOutInv, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= 24; ++h) {
    const double p = h >= 7 && h <= 19 ? aNInverter * 1500.0 * (1 - std::abs(h - 13) / 7.0) : 0.0;
    arr->SetValHorSingle(h, p * 0.0036);
    out->SetValHorSingle(h, 0.9 * p * 0.0036);
  }
  bData.NInverter = aNInverter;
}

}  // namespace tarvik_testing
