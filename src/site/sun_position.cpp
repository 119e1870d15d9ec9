#include "site/sun_position.h"

#include <cmath>

#include "site/irradiance_models.h"
#include "util/dates.h"

namespace tarvik {

namespace {
double WrapTwoPi(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}
double WrapPi(double a) {
  a = WrapTwoPi(a);
  return a > kPi ? a - 2 * kPi : a;
}
}  // namespace

double JulianDay(int fullYear, int month, int day, double hourUT) {
  // Fliegel-Van Flandern day number, valid for any Gregorian date after -4800.
  const int a = (14 - month) / 12;
  const int y = fullYear + 4800 - a;
  const int m = month + 12 * a - 3;
  const long jdn = day + (153L * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(jdn) - 0.5 + hourUT / 24.0;
}

// Low-precision solar coordinates of the Astronomical Almanac as published by
// J.J. Michalsky, "The Astronomical Almanac's algorithm for approximate solar position
// (1950-2050)", Solar Energy 40(3), 227-235 (1988): better than 0.01 degree over 1950-2050,
// a handful of trigonometric calls.
TSunEquatorial SunEquatorial(double julianDay) {
  const double n = julianDay - 2451545.0;
  const double meanLong = WrapTwoPi((280.460 + 0.9856474 * n) * kDegToRad);
  const double meanAnom = WrapTwoPi((357.528 + 0.9856003 * n) * kDegToRad);
  const double eclLong = meanLong + (1.915 * std::sin(meanAnom) + 0.020 * std::sin(2 * meanAnom)) * kDegToRad;
  const double obliq = (23.439 - 0.0000004 * n) * kDegToRad;
  const double sinL = std::sin(eclLong);
  TSunEquatorial r;
  r.RightAscension = WrapTwoPi(std::atan2(std::cos(obliq) * sinL, std::cos(eclLong)));
  r.Declination = std::asin(std::sin(obliq) * sinL);
  // Equation of time: mean longitude minus right ascension, 1 rad = 12/pi hours.
  r.EquationOfTime = WrapPi(meanLong - r.RightAscension) * (12.0 / kPi);
  const double ut = (julianDay + 0.5 - std::floor(julianDay + 0.5)) * 24.0;
  r.GmstHours = std::fmod(6.697375 + 0.0657098242 * n + ut, 24.0);
  if (r.GmstHours < 0) r.GmstHours += 24.0;
  return r;
}

double SouthAzimuthToProgram(double southAzimuth, double latitude) {
  return latitude >= 0 ? WrapPi(southAzimuth) : WrapPi(kPi - southAzimuth);
}

TSunHorizontal SunHorizontal(double latitude, double declination, double hourAngle) {
  const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
  const double sinDec = std::sin(declination), cosDec = std::cos(declination);
  const double cosH = std::cos(hourAngle);
  double sinh = sinLat * sinDec + cosLat * cosDec * cosH;
  sinh = std::fmax(-1.0, std::fmin(1.0, sinh));
  TSunHorizontal r;
  r.Height = std::asin(sinh);
  // From the south, positive toward the west.
  const double az = std::atan2(cosDec * std::sin(hourAngle), cosDec * cosH * sinLat - sinDec * cosLat);
  r.Azimuth = SouthAzimuthToProgram(az, latitude);
  return r;
}

TSunriseSunset SunriseSunsetSolar(double latitude, double declination) {
  TSunriseSunset r;
  const double den = std::cos(latitude) * std::cos(declination);
  const double num = std::sin(kSunriseHeight) - std::sin(latitude) * std::sin(declination);
  if (std::fabs(den) < 1e-12 || num / den >= 1.0) {
    r.Kind = -1;
    return r;
  }
  if (num / den <= -1.0) {
    r.SolarRise = 0;
    r.SolarSet = 24;
    r.Kind = 1;
    return r;
  }
  const double h0 = std::acos(num / den) * (12.0 / kPi);
  r.SolarRise = 12.0 - h0;
  r.SolarSet = 12.0 + h0;
  return r;
}

TSunGeom::TSunGeom(double latitude, double longitude, double timeZone, double altitude, const TDate& date,
                   bool legalTime)
    : Latitude(latitude), Longitude(longitude), TimeZone(timeZone), Altitude(altitude), LegalTime(legalTime) {
  SetDate(date);
}

void TSunGeom::SetDate(const TDate& date) {
  fDate = date;
  Compute(FullYear(date.Year), date.Month, date.Day, date.Hour + date.Minute / 60.0 + date.Second / 3600.0);
}

void TSunGeom::SetDateHour(int fullYear, int month, int day, double hour) {
  Compute(fullYear, month, day, hour);
}

void TSunGeom::Compute(int fullYear, int month, int day, double hour) {
  const double lonHours = Longitude / (15.0 * kDegToRad);
  // First guess of UT, refined once the equation of time is known for solar-time dates.
  double hourUT = LegalTime ? hour - TimeZone : hour - lonHours;
  TSunEquatorial eq = SunEquatorial(JulianDay(fullYear, month, day, hourUT));
  if (!LegalTime) {
    hourUT = hour - lonHours - eq.EquationOfTime;
    eq = SunEquatorial(JulianDay(fullYear, month, day, hourUT));
  }
  DeclinR = eq.Declination;
  EqTime = eq.EquationOfTime;
  DHLegHSol = LegalMinusSolarHours(TimeZone, Longitude, EqTime);
  SolarHour = LegalTime ? hour - DHLegHSol : hour;
  AngHor = HourAngleOfSolarHour(SolarHour);
  const TSunHorizontal pos = SunHorizontal(Latitude, DeclinR, AngHor);
  HSolR = pos.Height;
  SinHSol = std::sin(HSolR);
  CosHSol = std::cos(HSolR);
  AzSolR = pos.Azimuth;
  SinAzSol = std::sin(AzSolR);
  CosAzSol = std::cos(AzSolR);
  AirMass = HSolR > 0 ? AirMassKastenYoung(HSolR, Altitude) : 0.0;
  const double shift = LegalTime ? DHLegHSol : 0.0;
  // Day quantities are cached: an hourly loop pays for them once a day.
  const int dayKey = (fullYear * 16 + month) * 32 + day;
  if (dayKey == fDayKey && LegalTime == fDayLegal && Latitude == fDayLatitude && Longitude == fDayLongitude) {
    HSunrise = HSolSunrise + shift;
    HSunset = HSolSunset + shift;
    return;
  }
  fDayKey = dayKey;
  fDayLegal = LegalTime;
  fDayLatitude = Latitude;
  fDayLongitude = Longitude;
  SolarConst = CteSolaire(DayOfYear(fullYear, month, day));
  // First estimate with the noon declination, then each end again with the declination of its own
  // instant (the declination moves up to 0.4 degree a day, a minute of sunrise at mid latitudes).
  const double decNoon = SunEquatorial(JulianDay(fullYear, month, day, 12.0 - lonHours)).Declination;
  const TSunriseSunset rs = SunriseSunsetSolar(Latitude, decNoon);
  HSolSunrise = rs.SolarRise;
  HSolSunset = rs.SolarSet;
  DayKind = rs.Kind;
  if (rs.Kind == 0) {
    const double decRise = SunEquatorial(JulianDay(fullYear, month, day, rs.SolarRise - lonHours)).Declination;
    const double decSet = SunEquatorial(JulianDay(fullYear, month, day, rs.SolarSet - lonHours)).Declination;
    const TSunriseSunset rise = SunriseSunsetSolar(Latitude, decRise);
    const TSunriseSunset set = SunriseSunsetSolar(Latitude, decSet);
    if (rise.Kind == 0) HSolSunrise = rise.SolarRise;
    if (set.Kind == 0) HSolSunset = set.SolarSet;
  }
  HSunrise = HSolSunrise + shift;
  HSunset = HSolSunset + shift;
}

}  // namespace tarvik
