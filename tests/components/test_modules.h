#pragma once
// Test modules shared by the component tests: a made-up 400 Wp crystalline module given by its datasheet values,
// and an independent one-diode circuit solved by bisection, to check the model and the fits against.
#include <cmath>

#include "components/pv_module/pv_module.h"

namespace tarvik::testing_modules {

// A made-up 400 Wp crystalline module: 72 cells, 3 bypass diodes, Isc 10.5 A, Voc 49.5 V, Impp 9.9 A at
// Vmpp 40.404 V. The model is not fitted here.
inline void Fill400WpModule(TPVModule& m) {
  m.Technol = mtSiMono;
  m.NCelS = 72;
  m.NCelP = 1;
  m.NDiode = 3;
  m.PNom = 400;
  m.GRef = 1000;
  m.TRef = 25;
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
  m.VRevDiode = -0.7;
  m.ARev = 3.2;
  m.BRev = 12.6;
  m.RSMax = 1e9;
}

// Independent one-diode circuit: I = Iph - I0 exp((V + I Rs) / nVt) - (V + I Rs) / Rsh, solved by bisection,
// the maximum power by a golden-section search. The constants are those of the module model.
struct TDiodeOracle {
  double Iph = 9.0, I0 = 2.2e-9, Gamma = 1.1, Rs = 0.35, Rsh = 400;
  int NCelS = 60;
  double NVt() const { return Gamma * NCelS * 1.38e-23 * (25 + 273.16) / 1.602e-19; }
  double Current(double v, double g = 1000) const {
    const double iph = Iph * g / 1000, nvt = NVt();
    auto f = [&](double i) { return iph - I0 * std::exp((v + i * Rs) / nvt) - (v + i * Rs) / Rsh - i; };
    double lo = -100, hi = iph + 1;
    for (int k = 0; k < 200 && hi - lo > 1e-13; ++k) (f(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
  }
  double Voc(double g = 1000) const {
    double lo = 0, hi = 200;
    for (int k = 0; k < 200 && hi - lo > 1e-12; ++k) (Current(0.5 * (lo + hi), g) > 0 ? lo : hi) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
  }
  // Voltage of the maximum power point.
  double Vmp(double g = 1000) const {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double a = 0, b = Voc(g);
    for (int k = 0; k < 200 && b - a > 1e-10; ++k) {
      const double c = b - r * (b - a), d = a + r * (b - a);
      if (c * Current(c, g) > d * Current(d, g)) b = d;
      else a = c;
    }
    return 0.5 * (a + b);
  }
  double Pmax(double g = 1000) const {
    const double v = Vmp(g);
    return v * Current(v, g);
  }
};

// A 60-cell module whose datasheet values come from the oracle at 1000 W/m², 25 degC, with the oracle's shunt
// resistance (constant with irradiance) and a first guess of the series resistance.
inline void FillFromOracle(TPVModule& m, const TDiodeOracle& o) {
  m.Technol = mtSiMono;
  m.NCelS = o.NCelS;
  m.NCelP = 1;
  m.GRef = 1000;
  m.TRef = 25;
  m.ISC = o.Current(0);
  m.Voc = o.Voc();
  m.Vmp = o.Vmp();
  m.Imp = o.Current(m.Vmp);
  m.PNom = m.Imp * m.Vmp;
  m.MuISC = 5.0;
  m.muVocSpec = -120;
  m.Rshunt = o.Rsh;
  m.RShunt_0 = o.Rsh;
  m.RShuntExp = 5.5;
  m.Rserie = 0.2;
  m.D2MuTau = 0;
  m.muGamma = 0;
  m.BRev = 12.6;
  m.LargApp = 1.0;
  m.LongApp = 1.6;
  m.SetRShuntDefault(false);
  m.SetRSerieDefault(false);
  m.SetRSh0Default(false);
}

}  // namespace tarvik::testing_modules
