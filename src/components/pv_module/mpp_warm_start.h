#pragma once
// What a caller that solves one module's maximum power point again and again (the thermal balance, 25 °C and the
// module temperature of each hour, then the next hour) keeps from one solve to the next: where the last open
// circuit and maximum sat against the ideal diode's, and the circuit's terms of the last condition. It belongs to
// the caller's run (the hour state of a sub-array), never to a shared object: runs on other threads keep their own.

#include <limits>

namespace tarvik {

struct TMppWarmStart {
  // Open-circuit voltage over nVt, less L = log(Iph / I0), and its exponential (the diode current there over Iph),
  // carried along the open circuit's steps rather than taken again.
  double OcOffset = 0;
  double OcExp = 1;
  // Junction voltage of the maximum over nVt, less L, and its exponential (the diode current there over Iph).
  // Before any solve: a crystalline module's, about -log(1 + L).
  double MpOffset = -3.1;
  double MpExp = 0.0450492023935578;  // exp(-3.1)

  // The circuit's terms of the last solve, by what each set depends on: an hour's solves share the irradiance (the
  // thermal balance's and the module temperature's) or the temperature (25 °C hour after hour). A state serves one
  // module whose parameters stay as they are while it is used (a run's sub-array's); another module's address
  // takes the terms afresh.
  struct TTerms {
    const void* Module = nullptr;
    // The effective irradiance and the added series resistance they were taken at (NaN: none yet), the series and
    // shunt resistances, 1 + Rs / Rsh, the irradiance over the reference's and its logarithm.
    double G = kNone, RsExtra = kNone, Rs = 0, Rsh = 1, Gsh = 1, KRs = 1, GRatio = 0, LnGRatio = 0;
    // The temperature they were taken at, nVt, the photocurrent at the reference irradiance and
    // log(that photocurrent / I0).
    double T = kNone, NVt = 1, IphRefG = 0, LnRatioRefG = 0;
  };
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  TTerms Terms;
};

}  // namespace tarvik
