#pragma once
// The best fixed operating voltage of an array (DC-DC converters, controllers without MPP tracking): the average
// array power over the hours of a year as a function of a fixed voltage, for the year, the summer and the winter,
// at the array output (curves 1 to 3) and after the wiring resistance and the series diode (curves 4 to 6), with
// the optimum of each curve and the average power and voltage of MPP operation. The plot draws these values.
#include <array>
#include <cstdint>
#include <span>

namespace tarvik {

class TPVModule;

// One hour of the meteo file: irradiance on the plane (W/m²), ambient temperature (°C), season of its month for
// the site (1 summer, 2 autumn, 3 winter, 4 spring).
struct TFixedVoltageHour {
  double GlobInc = 0;
  double TAmb = 0;
  int32_t Season = 0;
};

struct TFixedVoltageOptimisation {
  // ---- Settings ----
  int32_t NPSerie = 1;     // modules in series
  int32_t NPParall = 1;    // strings in parallel
  double WireRes = 0;      // Ω
  double VDiode = 0.7;     // V, added to each module's voltage after the wiring
  int32_t ShowUnit = 1;    // 1: W; 2: relative to each curve's optimum, %

  // ---- Results, curves 0..5 (year, summer, winter; the same after wiring and diode) ----
  std::array<double, 7> Voltages{};                    // 0.7 to 1.3 times the array's MPP voltage at 1000/50 °C
  std::array<std::array<double, 7>, 6> Power{};        // average power at each voltage
  std::array<int32_t, 6> NValAcc{};                    // hours above 50 W/m²
  std::array<double, 6> ValuePMax{}, ValueVMax{};      // optimum of each curve (kept when a curve has no hour)
  std::array<double, 6> ValuePmpp{}, ValueVmpp{};      // average MPP operation (curves 0..2)

  // Computes every curve from the hours given; nothing without module or with no module in series.
  void Calculate(const TPVModule& aModule, std::span<const TFixedVoltageHour> aHours);
};

}  // namespace tarvik
