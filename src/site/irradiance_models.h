#pragma once
// Extraterrestrial, air-mass, clear-sky and diffuse-fraction models.  Angles in radians,
// irradiance in W/m2, altitude in metres.

namespace tarvik {

inline constexpr double kSolarConstant = 1367.0;  // W/m2

// 1-based day of the year of a Gregorian date.
int DayOfYear(int fullYear, int month, int day);

// Extraterrestrial irradiance on a plane normal to the sun: the solar constant with the
// eccentricity correction 1 + 0.033 cos(0.0172024 day).
double CteSolaire(int dayOfYear);

// Daily extraterrestrial irradiation on a horizontal plane (MJ/m2) at a latitude for a declination.
double ExtraTerrJour(double latitude, double declination, int dayOfYear);

// Standard atmosphere at an altitude: pressure (bar), temperature (deg C), density (kg/m3).
double AtmosphPressure(double altitude);
double AtmosphTemperature(double altitude);
double AtmosphDensity(double altitude);
// Pressure relative to the sea level standard (p / p0).
double PressureRatio(double altitude);

// Relative optical air mass of Kasten and Young (1989) for a geometric sun height, multiplied by the
// pressure ratio of the altitude.  0 when the sun is below the horizon.
double AirMassKastenYoung(double sunHeight, double altitude = 0.0);

// Clear-sky irradiance on the horizontal of the ESRA model (Rigollier, Bauer and Wald, Solar Energy
// 68(1), 33-48, 2000) for a Linke turbidity at air mass 2.
struct TClearSky {
  double Global = 0, Beam = 0, Diffuse = 0;  // horizontal, W/m2
};
TClearSky ClearSkyEsra(double sunHeight, double altitude, double linkeTurbidity, double extraNormal);

// Clearness index: global / (extraterrestrial normal x sin h); 0 when the sun is lower than 2 deg.
double KT(double global, double sinSunHeight, double extraNormal);

// Diffuse part of a global horizontal irradiance by the correlation of Erbs, Klein and Duffie
// (Solar Energy 28(4), 1982) for a clearness index; in the unit of the global.
double DiffusHorErbs_KT(double global, double kt);

}  // namespace tarvik
