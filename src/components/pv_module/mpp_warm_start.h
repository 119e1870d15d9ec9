#pragma once
// What a caller that solves one module's maximum power point again and again (the thermal balance, 25 °C and the
// module temperature of each hour, then the next hour) keeps from one solve to the next: where the last open
// circuit and maximum sat against the ideal diode's. It belongs to the caller's run (the hour state of a
// sub-array), never to a shared object: runs on other threads keep their own.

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
};

}  // namespace tarvik
