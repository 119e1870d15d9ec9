#pragma once
// What several benchmarks share: a 400 W mono-crystalline module and a smooth synthetic year of hourly conditions,
// so that the figures of the module model and of the array chain are measured on the same inputs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array_operation/sub_array_model.h"

namespace tarvik_bench {

inline void FillModule(tarvik::TPVModule& m) {
  m.Technol = tarvik::mtSiMono;
  m.NCelS = 72;
  m.NCelP = 1;
  m.NDiode = 3;
  m.PNom = 400;
  m.ISC = 10.5;
  m.Voc = 49.5;
  m.Imp = 9.9;
  m.Vmp = 40.404;
  m.MuISC = 5.0;
  m.Rshunt = 500;
  m.RShunt_0 = 2000;
  m.RShuntExp = 5.5;
  m.Rserie = 0.3;
  m.D2MuTau = 0;
  m.muGamma = 0;
  m.BRev = 12.6;
  m.RSMax = 1e9;
  m.CalculModele(false, true, false);
}

struct THour {
  double G, T;
};

// A 10 kW three-phase inverter, 200-800 V, its efficiency rising to ~97 % (the arrays of 12.8 kWp on it clip in
// bright hours).
inline void FillInverter(tarvik::TGridInverter& aInv) {
  tarvik::TConverter& c = *aInv.Converter;
  c.PNomConv = 10;
  c.VMppMin = 200;
  c.VMPPMax = 800;
  c.VmppNom = 600;
  c.PThresh = 50;
  c.VOutConv = 400;
  c.MonoTri = tarvik::coTri;
  tarvik::TProfile* p = c.NewOwnProfile();
  p->Mode = 3;
  p->RAZTableC(6);
  for (double x : {0.0, 500.0, 1000.0, 3000.0, 7000.0, 14000.0})
    p->AddPoint(x, x <= 50 ? 0.0 : (x - 50) * (0.975 - 300 / (x + 5000)));
  p->Compile(tarvik::kPrfOptSortUnique | tarvik::kPrfOptKeepNPtsEff);
}

// 16 of the modules above in series, 2 strings (12.8 kWp), on the inverter above, with the wiring and the series
// diode the array-operation benches take.
inline void FillSubArray(tarvik::TSubArrayModel& bModel, tarvik::TPVModule& aModule, tarvik::TGridInverter& aInv) {
  bModel.Module = &aModule;
  bModel.Inverter = &aInv;
  bModel.NModSerie = 16;
  bModel.NStringCh = 2;
  bModel.RSCablageEff = 300;
  bModel.VDiodeSerieEff = 0.7;
}

// A smooth synthetic year: daily bell of irradiance with a seasonal amplitude, module temperature following it.
inline std::vector<THour> SyntheticYear() {
  std::vector<THour> hours;
  hours.reserve(8760);
  for (int h = 0; h < 8760; ++h) {
    const double day = h / 24;
    const double hod = h % 24;
    const double season = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * (day - 80) / 365);
    const double sun = std::max(0.0, std::sin(std::numbers::pi * (hod - 6) / 12));
    const double g = 1000 * season * sun * (0.7 + 0.3 * std::cos(day * 1.7));
    hours.push_back({g, 5 + 15 * season + 0.03 * g});
  }
  return hours;
}

}  // namespace tarvik_bench
