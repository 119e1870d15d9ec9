#include "site/irradiance_models.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "site/sun_position.h"

namespace tarvik {

int DayOfYear(int fullYear, int month, int day) {
  static constexpr int kCumul[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (month < 1 || month > 12) return 0;
  const bool leap = (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
  return kCumul[month - 1] + day + (leap && month > 2 ? 1 : 0);
}

double CteSolaire(int dayOfYear) { return kSolarConstant * (1.0 + 0.033 * std::cos(0.0172024 * dayOfYear)); }

double ExtraTerrJour(double latitude, double declination, int dayOfYear) {
  const double cosWs = std::clamp(-std::tan(latitude) * std::tan(declination), -1.0, 1.0);
  const double ws = std::acos(cosWs);  // sunset hour angle; 0 in polar night, pi in polar day
  const double daily = 24.0 * 3600.0 / kPi * CteSolaire(dayOfYear) *
                       (std::cos(latitude) * std::cos(declination) * std::sin(ws) +
                        ws * std::sin(latitude) * std::sin(declination));
  return std::max(0.0, daily) * 1e-6;
}

double PressureRatio(double altitude) {
  // Its callers ask it again and again for one site's altitude (the clear sky at every step of every day of a
  // year): each thread keeps its last answer, by the bits of the altitude.
  thread_local uint64_t lastBits = 0;
  thread_local double lastRatio = 1.0;  // the ratio at altitude 0 (bits 0)
  const auto bits = std::bit_cast<uint64_t>(altitude);
  if (bits != lastBits) {
    lastRatio = std::pow(1.0 - 2.25577e-5 * altitude, 5.25588);
    lastBits = bits;
  }
  return lastRatio;
}
double AtmosphPressure(double altitude) { return 1.01325 * PressureRatio(altitude); }
double AtmosphTemperature(double altitude) { return 15.0 - 0.0065 * altitude; }
double AtmosphDensity(double altitude) {
  return AtmosphPressure(altitude) * 1e5 / (287.05 * (AtmosphTemperature(altitude) + 273.15));
}

double AirMassKastenYoung(double sunHeight, double altitude) {
  if (sunHeight <= 0) return 0.0;
  const double hDeg = sunHeight / kDegToRad;
  return PressureRatio(altitude) / (std::sin(sunHeight) + 0.50572 * std::pow(hDeg + 6.07995, -1.6364));
}

TClearSky ClearSkyEsra(double sunHeight, double altitude, double linkeTurbidity, double extraNormal) {
  TClearSky r;
  // The height's sine, taken once for the test, the beam and the diffuse.
  const double s = std::sin(sunHeight);
  if (s <= 1e-7) return r;
  const double tl = linkeTurbidity;
  // Beam: the air mass uses the refraction-corrected height, as the model prescribes.
  const double h = sunHeight;
  const double refr = 0.061359 * (0.1594 + 1.123 * h + 0.065656 * h * h) / (1.0 + 28.9344 * h + 277.3971 * h * h);
  const double ht = h + refr;
  const double m = PressureRatio(altitude) /
                   (std::sin(ht) + 0.50572 * std::pow(ht / kDegToRad + 6.07995, -1.6364));
  const double rayleigh = m <= 20.0
                              ? 1.0 / (6.6296 + m * (1.7513 + m * (-0.1202 + m * (0.0065 - 0.00013 * m))))
                              : 1.0 / (10.4 + 0.718 * m);
  r.Beam = extraNormal * s * std::exp(-0.8662 * tl * m * rayleigh);
  // Diffuse: transmission at zenith times the angular function.
  const double trd = -1.5843e-2 + tl * (3.0543e-2 + 3.797e-4 * tl);
  double a0 = 2.6463e-1 + tl * (-6.1581e-2 + 3.1408e-3 * tl);
  if (a0 * trd < 2e-3) a0 = 2e-3 / trd;
  const double a1 = 2.0402 + tl * (1.8945e-2 - 1.1161e-2 * tl);
  const double a2 = -1.3025 + tl * (3.9231e-2 + 8.5079e-3 * tl);
  r.Diffuse = std::max(0.0, extraNormal * trd * (a0 + a1 * s + a2 * s * s));
  r.Global = r.Beam + r.Diffuse;
  return r;
}

double KT(double global, double sinSunHeight, double extraNormal) {
  if (sinSunHeight < std::sin(kMinBeamSunHeight) || extraNormal <= 0) return 0.0;
  return global / (extraNormal * sinSunHeight);
}

double DiffusHorErbs_KT(double global, double kt) {
  if (global <= 1e-9) return 0.0;
  if (kt <= 0.22) return global * (1.0 - 0.09 * kt);
  if (kt <= 0.8) return global * (0.9511 + kt * (-0.1604 + kt * (4.388 + kt * (-16.638 + kt * 12.336))));
  return global * 0.165;
}

}  // namespace tarvik
