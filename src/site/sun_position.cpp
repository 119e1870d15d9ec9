#include "site/sun_position.h"

#include <algorithm>
#include <cmath>

#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "util/text/dates.h"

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

int DaylightSavingRule(tRegion region) {
  if (region == rnEurope) return 1;
  if (region == rnNorth_America) return 2;
  return 0;
}

double DaylightSavingShift(tRegion region, const TDate& standardDate) {
  const int rule = DaylightSavingRule(region);
  if (rule == 0) return 0.0;
  const int year = FullYear(standardDate.Year);
  const TDate start = DaylightSavingStart(year, rule);
  const TDate end = DaylightSavingEnd(year, rule);
  // The end instant is given in clock (daylight) time: one hour earlier in standard time.
  TDate endStandard = end;
  TDateAddHours(endStandard, -1);
  return (TDateNotBefore(standardDate, start) && TDateBefore(standardDate, endStandard)) ? 1.0 : 0.0;
}

namespace {
// The date of a day at a decimal hour (any value: the day moves), rounded to the second.
TDate DateAtHour(int fullYear, int month, int day, double hour) {
  TDate d = MakeTDate(fullYear, month, day, 0, 0, 0);
  TDateAddSeconds(d, static_cast<int>(std::lround(hour * 3600.0)));
  return d;
}
double OrZero(double x) { return std::isfinite(x) ? x : 0.0; }
}  // namespace

TSunGeom::TSunGeom(const TGeoLocation& site, const TDate& date, bool legalTime)
    : TSunGeom(OrZero(site.Latitude), OrZero(site.Longitude), OrZero(site.TimeZone), OrZero(site.Altitude), date,
               legalTime) {}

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
  fDate = DateAtHour(fullYear, month, day, hour);
  Compute(fullYear, month, day, hour);
}

void TSunGeom::SetMonth(int month) {
  TDate d = fDate;
  d.Month = static_cast<uint8_t>(std::clamp(month, 1, 12));
  const int len = MonthLength(d.Year, d.Month);
  if (d.Day > len) d.Day = static_cast<uint8_t>(len);
  SetDate(d);
}

void TSunGeom::SetDay(int day) {
  TDate d = fDate;
  d.Day = static_cast<uint8_t>(std::clamp(day, 1, MonthLength(d.Year, d.Month)));
  SetDate(d);
}

void TSunGeom::SetMinutesOfDay(int minutes) {
  TDate d = fDate;
  minutes = std::clamp(minutes, 0, 24 * 60 - 1);
  d.Hour = static_cast<uint8_t>(minutes / 60);
  d.Minute = static_cast<uint8_t>(minutes % 60);
  d.Second = 0;
  SetDate(d);
}

void TSunGeom::IncDateMin(int minutes) {
  TDate d = fDate;
  TDateAddMinutes(d, minutes);
  SetDate(d);
}

void TSunGeom::IncDateDay(int days) {
  TDate d = fDate;
  TDateAddDays(d, days);
  SetDate(d);
}

double TSunGeom::SetDateToIntervalCenter(const TDate& aIntervalStart, int aIntervMinutes, int aTimeShiftMinutes) {
  TDate start = aIntervalStart;
  TDateAddMinutes(start, aTimeShiftMinutes);
  const int year = FullYear(start.Year);
  const double a = TDateHourDec(start);
  const double b = a + aIntervMinutes / 60.0;
  // Sunrise and sunset of the interval's day (cached per day), in the time base of the interval's start: only
  // the equation of time is needed there, the full position is computed at the centre.
  UpdateDay(year, start.Month, start.Day);
  double lo = a, hi = b;
  if (DayKind == 0) {
    double rise = HSolSunrise, set = HSolSunset;
    if (LegalTime) {
      // The equation of time moves by less than a minute within a day: an interval that lies well inside the
      // daylight or well inside the night with the day's noon value does so with the value of its own start, and
      // needs no position of its own. Only the intervals near sunrise and sunset compute it.
      constexpr double kMargin = 0.05;  // hours
      const double approx = LegalMinusSolarHours(TimeZone, Longitude, fDayEqTime);
      const double riseA = rise + approx, setA = set + approx;
      const bool inside = a >= riseA + kMargin && b <= setA - kMargin;
      const bool outside = b <= riseA - kMargin || a >= setA + kMargin;
      if (inside) {
        rise = -1e9;
        set = 1e9;
      } else if (outside) {
        rise = 1e9;
        set = -1e9;
      } else {
        const double eqTime = SunEquatorial(JulianDay(year, start.Month, start.Day, a - TimeZone)).EquationOfTime;
        const double shift = LegalMinusSolarHours(TimeZone, Longitude, eqTime);
        rise += shift;
        set += shift;
      }
    }
    lo = std::max(a, rise);
    hi = std::min(b, set);
  }
  fNightInterval = DayKind < 0 || hi <= lo;
  if (fNightInterval) {
    SetDateHour(year, start.Month, start.Day, 0.5 * (a + b));
    return static_cast<double>(aIntervMinutes);
  }
  SetDateHour(year, start.Month, start.Day, 0.5 * (lo + hi));
  return (hi - lo) * 60.0;
}

void TSunGeom::HeureLegale(TDate& legalDate, const TDate& solarDate) const {
  const int year = FullYear(solarDate.Year);
  const double lonHours = Longitude / (15.0 * kDegToRad);
  const double eqTime =
      SunEquatorial(JulianDay(year, solarDate.Month, solarDate.Day, TDateHourDec(solarDate) - lonHours))
          .EquationOfTime;
  legalDate = solarDate;
  TDateAddSeconds(legalDate, static_cast<int>(std::lround(LegalMinusSolarHours(TimeZone, Longitude, eqTime) * 3600)));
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
  // As SunHorizontal, with the latitude's trigonometry kept and the sines and cosines of the height and azimuth
  // taken from the same terms instead of from the angles again.
  if (Latitude != fTrigLatitude) {
    fTrigLatitude = Latitude;
    fSinLat = std::sin(Latitude);
    fCosLat = std::cos(Latitude);
  }
  const double sinDec = std::sin(DeclinR), cosDec = std::cos(DeclinR);
  const double sinH = std::sin(AngHor), cosH = std::cos(AngHor);
  const double sinh = std::fmax(-1.0, std::fmin(1.0, fSinLat * sinDec + fCosLat * cosDec * cosH));
  HSolR = std::asin(sinh);
  SinHSol = sinh;
  CosHSol = std::sqrt((1.0 - sinh) * (1.0 + sinh));
  // From the south, positive toward the west; the other hemisphere measures from the north (pi - azimuth).
  const double y = cosDec * sinH, x = cosDec * cosH * fSinLat - sinDec * fCosLat;
  AzSolR = SouthAzimuthToProgram(std::atan2(y, x), Latitude);
  const double r = std::hypot(x, y);
  if (r > 0) {
    SinAzSol = y / r;
    CosAzSol = Latitude >= 0 ? x / r : -x / r;
  } else {
    SinAzSol = std::sin(AzSolR);
    CosAzSol = std::cos(AzSolR);
  }
  if (Altitude != fPressureAltitude) {
    fPressureAltitude = Altitude;
    fPressureRatio = PressureRatio(Altitude);
  }
  if (HSolR > 0) {
    RelAirMass = 1.0 / (sinh + 0.50572 * std::pow(HSolR / kDegToRad + 6.07995, -1.6364));
    AirMass = fPressureRatio * RelAirMass;
  } else {
    RelAirMass = AirMass = 0.0;
  }
  fKeptHSol = HSolR;
  fKeptAzSol = AzSolR;
  UpdateDay(fullYear, month, day);
  const double shift = LegalTime ? DHLegHSol : 0.0;
  HSunrise = HSolSunrise + shift;
  HSunset = HSolSunset + shift;
}

double TSunGeom::RelativeAirMass() const {
  return HSolR == fKeptHSol ? RelAirMass : AirMassKastenYoung(HSolR, 0.0);
}

void TSunGeom::UpdateDay(int fullYear, int month, int day) {
  // Day quantities are cached: an hourly loop pays for them once a day.
  const int dayKey = (fullYear * 16 + month) * 32 + day;
  if (dayKey == fDayKey && LegalTime == fDayLegal && Latitude == fDayLatitude && Longitude == fDayLongitude) return;
  const double lonHours = Longitude / (15.0 * kDegToRad);
  fDayKey = dayKey;
  fDayLegal = LegalTime;
  fDayLatitude = Latitude;
  fDayLongitude = Longitude;
  SolarConst = CteSolaire(DayOfYear(fullYear, month, day));
  // First estimate with the noon declination, then each end again with the declination of its own
  // instant (the declination moves up to 0.4 degree a day, a minute of sunrise at mid latitudes).
  const TSunEquatorial noon = SunEquatorial(JulianDay(fullYear, month, day, 12.0 - lonHours));
  const double decNoon = noon.Declination;
  fDayEqTime = noon.EquationOfTime;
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
}

}  // namespace tarvik
