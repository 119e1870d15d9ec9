#include "site/sun_position.h"

#include <algorithm>
#include <cmath>

#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {
constexpr double kTwoPi = 2 * kPi;
// Reduction by whole turns through a floor rather than fmod's long division: the angles of the sun's mean motion
// are a few hundred radians, which leaves a rounding of some 1e-14 rad, far below the formulas' own precision.
double WrapTwoPi(double a) {
  a -= kTwoPi * std::floor(a * (1.0 / kTwoPi));
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}
double WrapPi(double a) {
  // The principal range of the arc tangent, the usual input, without the reduction by whole turns: the same result.
  if (a > 0 && a <= kPi) return a;
  if (a < 0 && a >= -kPi) {
    double t = a + kTwoPi;
    if (t >= kTwoPi) t -= kTwoPi;
    return t > kPi ? t - kTwoPi : t;
  }
  a = WrapTwoPi(a);
  return a > kPi ? a - kTwoPi : a;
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

namespace {

// Sine and cosine of an angle of at most 0.1 rad by their series, to the rounding (coefficients as products: a
// chain of divisions would cost more than the library's sine).
void SmallSinCos(double x, double& bSin, double& bCos) {
  const double x2 = x * x;
  bSin = x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880)))));
  bCos = 1.0 + x2 * (-1.0 / 2 + x2 * (1.0 / 24 + x2 * (-1.0 / 720 + x2 * (1.0 / 40320 + x2 * (-1.0 / 3628800)))));
}

// The sine and cosine of an angle of at most 5e-3 rad by their series, to the rounding (the terms left out are below
// 2e-20).
void TinySinCos(double x, double& bSin, double& bCos) {
  const double x2 = x * x;
  bSin = x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120)));
  bCos = 1.0 + x2 * (-1.0 / 2 + x2 * (1.0 / 24 + x2 * (-1.0 / 720)));
}
constexpr double kTinyAngle = 5e-3;

// The sines and cosines of the multiples of 7.5 degrees over -pi..pi, and the arc tangents of k / 16 over 0..1.
constexpr double kHourStep = kPi / 24;
struct TAngleTables {
  double StepSin[49], StepCos[49];
  double Atan16[17];
};
const TAngleTables& AngleTables() {
  static const TAngleTables t = [] {
    TAngleTables r{};
    for (int k = -24; k <= 24; ++k) {
      r.StepSin[k + 24] = std::sin(k * kHourStep);
      r.StepCos[k + 24] = std::cos(k * kHourStep);
    }
    for (int k = 0; k <= 16; ++k) r.Atan16[k] = std::atan(k / 16.0);
    return r;
  }();
  return t;
}

constexpr double kMeanLongRate = 0.9856474 * kDegToRad;  // rad a day
constexpr double kMeanAnomRate = 0.9856003 * kDegToRad;

double CentreTerm(double sinM, double cosM) {
  // sin 2M from the sine and cosine of M.
  return (1.915 * sinM + 0.020 * (2 * sinM * cosM)) * kDegToRad;
}

TSunMotionBase MotionAt(double n) {
  TSunMotionBase b;
  b.N = n;
  const double meanLong = WrapTwoPi((280.460 + 0.9856474 * n) * kDegToRad);
  const double meanAnom = WrapTwoPi((357.528 + 0.9856003 * n) * kDegToRad);
  b.SinM = std::sin(meanAnom);
  b.CosM = std::cos(meanAnom);
  b.Centre = CentreTerm(b.SinM, b.CosM);
  b.EclLong = meanLong + b.Centre;
  b.SinL = std::sin(b.EclLong);
  b.CosL = std::cos(b.EclLong);
  return b;
}

// The coordinates at n from the ecliptic longitude (the mean longitude plus the equation of the centre), its sine
// and its cosine.
TSunEquatorial EquatorialOf(double julianDay, double n, double eclLong, double centre, double sinL, double cosL) {
  // The obliquity drifts by 7e-9 rad a day from its value of 2000: its sine and cosine from those of that value
  // and of the drift, exact to the rounding within centuries of 2000.
  constexpr double kObliq0 = 23.439 * kDegToRad;
  constexpr double kSinObliq0 = 0.3977724943404499, kCosObliq0 = 0.9174840831023592;
  const double drift = -0.0000004 * n * kDegToRad;
  double sinObliq, cosObliq;
  if (std::fabs(drift) < 0.1) {
    double sinD, cosD;
    SmallSinCos(drift, sinD, cosD);
    sinObliq = kSinObliq0 * cosD + kCosObliq0 * sinD;
    cosObliq = kCosObliq0 * cosD - kSinObliq0 * sinD;
  } else {
    sinObliq = std::sin(kObliq0 + drift);
    cosObliq = std::cos(kObliq0 + drift);
  }
  TSunEquatorial r;
  // The ecliptic longitude minus the right ascension, tan(L - RA) = (1 - cos e) sin L cos L / (cos2 L + cos e
  // sin2 L): at most 2.5 degrees, its arc tangent by the series. The equation of time, mean longitude minus right
  // ascension, is that difference less the equation of the centre (1 rad = 12/pi hours).
  const double y = (1.0 - cosObliq) * sinL * cosL, x = cosL * cosL + cosObliq * sinL * sinL;
  double reduction;
  if (x > 0.5 && std::fabs(y) < 0.1 * x) {
    const double z = y / x, z2 = z * z;
    reduction =
        z * (1.0 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7 - z2 * (1.0 / 9 - z2 * (1.0 / 11 - z2 * (1.0 / 13)))))));
  } else {
    reduction = WrapPi(eclLong - std::atan2(cosObliq * sinL, cosL));
  }
  r.RightAscension = WrapTwoPi(eclLong - reduction);
  r.EquationOfTime = (reduction - centre) * (12.0 / kPi);
  const double sinDec = std::fmax(-1.0, std::fmin(1.0, sinObliq * sinL));
  r.Declination = std::asin(sinDec);
  r.SinDeclination = sinDec;
  r.CosDeclination = std::sqrt((1.0 - sinDec) * (1.0 + sinDec));
  const double ut = (julianDay + 0.5 - std::floor(julianDay + 0.5)) * 24.0;
  const double gmst = 6.697375 + 0.0657098242 * n + ut;
  r.GmstHours = gmst - 24.0 * std::floor(gmst * (1.0 / 24));
  if (r.GmstHours < 0) r.GmstHours += 24.0;
  if (r.GmstHours >= 24.0) r.GmstHours -= 24.0;
  return r;
}

}  // namespace

// Low-precision solar coordinates of the Astronomical Almanac as published by
// J.J. Michalsky, "The Astronomical Almanac's algorithm for approximate solar position
// (1950-2050)", Solar Energy 40(3), 227-235 (1988): better than 0.01 degree over 1950-2050,
// a handful of trigonometric calls.
TSunEquatorial SunEquatorial(double julianDay) {
  const double n = julianDay - 2451545.0;
  const TSunMotionBase m = MotionAt(n);
  return EquatorialOf(julianDay, n, m.EclLong, m.Centre, m.SinL, m.CosL);
}

TSunEquatorial SunEquatorialNear(double julianDay, TSunMotionBases& bBases) {
  const double n = julianDay - 2451545.0;
  const double day = std::floor(n);
  if (!(std::fabs(day) < 1e9)) return SunEquatorial(julianDay);
  // Adjacent days go to the two slots: a loop that looks at the next day's noon and comes back keeps both.
  TSunMotionBase& base = bBases.Day[static_cast<long long>(day) & 1];
  if (base.N != day) base = MotionAt(day);
  // The mean anomaly and the ecliptic longitude moved from the base's by small angles: their sines and cosines by
  // the addition formulas.
  const double dn = n - day;
  double s, c;
  SmallSinCos(kMeanAnomRate * dn, s, c);
  const double sinM = base.SinM * c + base.CosM * s;
  const double cosM = base.CosM * c - base.SinM * s;
  const double centre = CentreTerm(sinM, cosM);
  SmallSinCos(kMeanLongRate * dn + (centre - base.Centre), s, c);
  const double sinL = base.SinL * c + base.CosL * s;
  const double cosL = base.CosL * c - base.SinL * s;
  const double eclLong = WrapTwoPi((280.460 + 0.9856474 * n) * kDegToRad) + centre;
  return EquatorialOf(julianDay, n, eclLong, centre, sinL, cosL);
}

void TSunDayCoords::FillDay(TDay& bDay, double aDay) {
  // The end of one day is the start of the next, at the same instant: a day that follows (or precedes) the one
  // kept takes that node as it stands, one exact evaluation fewer per day of an hourly loop.
  const TDay& other = &bDay == &fDays[0] ? fDays[1] : fDays[0];
  double v[4][4];  // [node][quantity]
  bool known[4] = {false, false, false, false};
  if (other.N == aDay - 1) {
    for (int q = 0; q < 4; ++q) v[0][q] = other.End[q];
    known[0] = true;
  } else if (other.N == aDay + 1) {
    for (int q = 0; q < 4; ++q) v[3][q] = other.F[q][0];
    known[3] = true;
  }
  for (int k = 0; k < 4; ++k) {
    if (known[k]) continue;
    const TSunEquatorial e = SunEquatorial(2451545.0 + aDay + k / 3.0);
    v[k][0] = e.Declination;
    v[k][1] = e.SinDeclination;
    v[k][2] = e.CosDeclination;
    v[k][3] = e.EquationOfTime;
  }
  bDay.N = aDay;
  for (int q = 0; q < 4; ++q) {
    const double f0 = v[0][q], f1 = v[1][q], f2 = v[2][q], f3 = v[3][q];
    bDay.F[q][0] = f0;
    bDay.F[q][1] = f1 - f0;
    bDay.F[q][2] = (f2 - 2 * f1 + f0) / 2;
    bDay.F[q][3] = (f3 - 3 * f2 + 3 * f1 - f0) / 6;
    bDay.End[q] = f3;
  }
}

inline TSunEquatorial TSunDayCoords::AtInline(double julianDay) {
  const double n = julianDay - 2451545.0;
  const double day = std::floor(n);
  if (!(std::fabs(day) < 1e9)) return SunEquatorial(julianDay);
  TDay& d = fDays[static_cast<long long>(day) & 1];
  if (d.N != day) FillDay(d, day);
  const double s = 3.0 * (n - day);
  const auto at = [&](const double* c) { return c[0] + s * (c[1] + (s - 1) * (c[2] + (s - 2) * c[3])); };
  TSunEquatorial r;
  r.Declination = at(d.F[0]);
  r.SinDeclination = at(d.F[1]);
  r.CosDeclination = at(d.F[2]);
  r.EquationOfTime = at(d.F[3]);
  return r;
}

TSunEquatorial TSunDayCoords::At(double julianDay) { return AtInline(julianDay); }

void HourAngleSinCos(double hourAngle, double& bSin, double& bCos) {
  const double q = hourAngle * (1.0 / kHourStep);
  if (!(std::fabs(q) <= 24.0)) {
    bSin = std::sin(hourAngle);
    bCos = std::cos(hourAngle);
    return;
  }
  const int k = static_cast<int>(q >= 0 ? q + 0.5 : q - 0.5);
  // Within half a step of k steps: the difference is exact (the two are within a factor of two, or k is 0), and the
  // table holds the sine and cosine of the same rounded multiple.
  const double rest = hourAngle - k * kHourStep;
  double s, c;
  SmallSinCos(rest, s, c);
  const TAngleTables& t = AngleTables();
  const double sk = t.StepSin[k + 24], ck = t.StepCos[k + 24];
  bSin = sk * c + ck * s;
  bCos = ck * c - sk * s;
}

double ArcTan2(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 1e-150 && ay > 1e-150 && ax < 1e150 && ay < 1e150)) return std::atan2(y, x);
  // The angle of the smaller over the larger (0..45 degrees) is atan(k / 16) plus atan of the remainder
  // t = (z - k/16) / (1 + z k/16), |t| <= 1/32, whose series to t^11 is exact to the rounding.
  const bool steep = ay > ax;
  const double num = steep ? ax : ay, den = steep ? ay : ax;
  const int k = static_cast<int>(num / den * 16.0 + 0.5);
  const double ck = k * (1.0 / 16);
  const double tr = (num - ck * den) / (den + ck * num), t2 = tr * tr;
  const double rest =
      tr * (1.0 - t2 * (1.0 / 3 - t2 * (1.0 / 5 - t2 * (1.0 / 7 - t2 * (1.0 / 9 - t2 * (1.0 / 11))))));
  double r = AngleTables().Atan16[k] + rest;
  if (steep) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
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

namespace {
TSunriseSunset SunriseSunsetOfTrig(double sinLat, double cosLat, double declination) {
  TSunriseSunset r;
  const double den = cosLat * std::cos(declination);
  const double num = std::sin(kSunriseHeight) - sinLat * std::sin(declination);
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
}  // namespace

TSunriseSunset SunriseSunsetSolar(double latitude, double declination) {
  return SunriseSunsetOfTrig(std::sin(latitude), std::cos(latitude), declination);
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
  const long seconds = std::lround(hour * 3600.0);
  // Within a valid day (an hourly loop's every hour): the clock fields at once, no date arithmetic.
  if (seconds >= 0 && seconds < 86400 && d.Day == day && (day <= 28 || day <= MonthLength(d.Year, d.Month))) {
    d.Hour = static_cast<uint8_t>(seconds / 3600);
    d.Minute = static_cast<uint8_t>(seconds / 60 % 60);
    d.Second = static_cast<uint8_t>(seconds % 60);
    return d;
  }
  TDateAddSeconds(d, static_cast<int>(seconds));
  return d;
}
double OrZero(double x) { return std::isfinite(x) ? x : 0.0; }
// lround, without the library call for the seconds of a day: halves away from zero, as lround (the fraction of a
// value below 2^52 is exact).
long RoundSeconds(double x) {
  if (!(x >= 0 && x < 1e9)) return std::lround(x);
  auto r = static_cast<long>(x);
  if (x - static_cast<double>(r) >= 0.5) ++r;
  return r;
}
// Whether a date names a day of the calendar (its year within the century).
bool ValidDay(const TDate& aDay) {
  return aDay.Year < 100 && aDay.Month >= 1 && aDay.Month <= 12 && aDay.Day >= 1 &&
         (aDay.Day <= 28 || aDay.Day <= MonthLength(aDay.Year, aDay.Month));
}
// The date of a decimal hour within a day (aDay's fields, its year in full: fullYear): an hour within a valid day
// takes that day's fields as they are; past its end, or on an invalid day, the date DateAtHour makes.
TDate PlacedDate(const TDate& aDay, int fullYear, bool aValidDay, double hour) {
  const long seconds = RoundSeconds(hour * 3600.0);
  if (!(seconds >= 0 && seconds < 86400 && aValidDay)) return DateAtHour(fullYear, aDay.Month, aDay.Day, hour);
  TDate d = aDay;
  d.Hour = static_cast<uint8_t>(seconds / 3600);
  d.Minute = static_cast<uint8_t>(seconds / 60 % 60);
  d.Second = static_cast<uint8_t>(seconds % 60);
  return d;
}
TDate PlacedDate(const TSunPlacedDay& aDay, double hour) {
  return PlacedDate(aDay.Day, aDay.FullYear, aDay.ValidDay, hour);
}
}  // namespace

TSunGeom::TSunGeom(const TGeoLocation& site, const TDate& date, bool legalTime)
    : TSunGeom(OrZero(site.Latitude), OrZero(site.Longitude), OrZero(site.TimeZone), OrZero(site.Altitude), date,
               legalTime) {}

TSunGeom::TSunGeom(double latitude, double longitude, double timeZone, double altitude, const TDate& date,
                   bool legalTime)
    : Latitude(latitude), Longitude(longitude), TimeZone(timeZone), Altitude(altitude), LegalTime(legalTime) {
  SetDate(date);
}

bool TSunGeom::CalendarDay(const TDate& aDay) { return ValidDay(aDay); }

void TSunGeom::TakePlaced(const TSunPlaced& a) {
  // A field added to the class is either the site, a cache that answers for any date, or set here from the hour or
  // its day (the size check says when to look again).
  static_assert(sizeof(TSunGeom) == 656, "TSunGeom changed: see whether TakePlaced sets its new fields");
  const TSunPlacedDay& d = *a.Day;
  SolarConst = d.SolarConst;
  HSolSunrise = d.HSolSunrise;
  HSolSunset = d.HSolSunset;
  DayKind = d.DayKind;
  fDayKey = d.DayKey;
  fDayLegal = d.DayLegal;
  fDayLatitude = d.DayLatitude;
  fDayLongitude = d.DayLongitude;
  fDayEqTime = d.DayEqTime;
  fNightInterval = (a.Flags & TSunPlaced::kNight) != 0;
  if ((a.Flags & TSunPlaced::kOffDay) != 0) {
    fDate = PlacedDate(d, a.Hour);
  } else {
    fDate = d.Day;
    fDate.Hour = a.Clock[0];
    fDate.Minute = a.Clock[1];
    fDate.Second = a.Clock[2];
  }
  DeclinR = a.DeclinR;
  EqTime = a.EqTime;
  // LegalMinusSolarHours with the longitude's hours kept, as HeightTerms.
  DHLegHSol = TimeZone - LonHours() - EqTime;
  SolarHour = LegalTime ? a.Hour - DHLegHSol : a.Hour;
  AngHor = HourAngleOfSolarHour(SolarHour);
  HSolR = a.HSolR;
  SinHSol = a.SinHSol;
  CosHSol = std::sqrt((1.0 - a.SinHSol) * (1.0 + a.SinHSol));
  AzSolR = a.AzSolR;
  SinAzSol = a.SinAzSol;
  CosAzSol = a.CosAzSol;
  if (Altitude != fPressureAltitude) {
    fPressureAltitude = Altitude;
    fPressureRatio = PressureRatio(Altitude);
  }
  if (HSolR > 0) {
    RelAirMass = a.RelAirMass;
    AirMass = fPressureRatio * RelAirMass;
  } else {
    RelAirMass = AirMass = 0.0;
  }
  fKeptHSol = HSolR;
  fKeptAzSol = AzSolR;
  const double shift = LegalTime ? DHLegHSol : 0.0;
  HSunrise = HSolSunrise + shift;
  HSunset = HSolSunset + shift;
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
  if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
  // FullYear, inline for the hour loop.
  const int year = start.Year < 80 ? 2000 + start.Year : start.Year < 100 ? 1900 + start.Year : FullYear(start.Year);
  double hour;
  const double minutes = IntervalCentre(start, year, aIntervMinutes, hour);
  SetDayHour(start, year, hour);
  return minutes;
}

double TSunGeom::IntervalCentre(const TDate& start, int year, int aIntervMinutes, double& bHour) {
  // TDateHourDec, inline for the hour loop.
  const double a = start.Hour + start.Minute / 60.0 + start.Second / 3600.0;
  const double b = a + aIntervMinutes / 60.0;
  // Sunrise and sunset of the interval's day (cached per day), in the time base of the interval's start: only
  // the equation of time is needed there, the full position is computed at the centre.
  UpdateDay(year, start.Month, start.Day);
  return DaylightCentre(a, b, year, start.Month, start.Day, aIntervMinutes, bHour);
}

inline double TSunGeom::DaylightCentre(double a, double b, int year, int month, int day, int aIntervMinutes,
                                       double& bHour) {
  double lo = a, hi = b;
  if (DayKind == 0) {
    double rise = HSolSunrise, set = HSolSunset;
    if (LegalTime) {
      // The equation of time moves by less than a minute within a day: an interval that lies well inside the
      // daylight or well inside the night with the day's noon value does so with the value of its own start, and
      // needs no position of its own. Only the intervals near sunrise and sunset compute it.
      constexpr double kMargin = 0.05;  // hours
      const double lonHours = LonHours();
      const double approx = TimeZone - lonHours - fDayEqTime;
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
        const double eqTime =
            fDayCoords.At(JulianDay(year, month, day, a - TimeZone)).EquationOfTime;
        const double shift = TimeZone - lonHours - eqTime;
        rise += shift;
        set += shift;
      }
    }
    lo = std::max(a, rise);
    hi = std::min(b, set);
  }
  fNightInterval = DayKind < 0 || hi <= lo;
  if (fNightInterval) {
    bHour = 0.5 * (a + b);
    return static_cast<double>(aIntervMinutes);
  }
  bHour = 0.5 * (lo + hi);
  return (hi - lo) * 60.0;
}

void TSunGeom::SetDayHour(const TDate& aDay, int fullYear, double hour) {
  // On an invalid day, or past the day's end, the date is the one SetDateHour would store; the position is computed
  // at the hour of this day in any case. The caller has brought the day's sunrise and sunset up to date.
  fDate = PlacedDate(aDay, fullYear, ValidDay(aDay), hour);
  Compute(fullYear, aDay.Month, aDay.Day, hour, false);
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

inline double TSunGeom::HeightTerms(int fullYear, int month, int day, double hour, TSunEquatorial& bEq,
                                    double& bDHLegHSol, double& bSolarHour, double& bAngHor, double& bSinH,
                                    double& bCosH) {
  HourTerms(fullYear, month, day, hour, bEq, bDHLegHSol, bSolarHour, bAngHor);
  // As SunHorizontal, with the latitude's trigonometry kept and the sines and cosines of the height and azimuth
  // taken from the same terms instead of from the angles again.
  KeepLatitudeTrig();
  HourAngleSinCos(bAngHor, bSinH, bCosH);
  return SineOfHeight(bEq, bCosH);
}

inline double TSunGeom::SineOfHeight(const TSunEquatorial& aEq, double aCosH) const {
  return std::max(-1.0, std::min(1.0, fSinLat * aEq.SinDeclination + fCosLat * aEq.CosDeclination * aCosH));
}

inline void TSunGeom::HourTerms(int fullYear, int month, int day, double hour, TSunEquatorial& bEq,
                                double& bDHLegHSol, double& bSolarHour, double& bAngHor) {
  const double lonHours = LonHours();
  // The day's number at 0 h UT (JulianDay at hour 0), kept while the date stays on the day.
  if (fullYear != fJdYear || month != fJdMonth || day != fJdDay) {
    fJdYear = fullYear;
    fJdMonth = month;
    fJdDay = day;
    fJd0 = JulianDay(fullYear, month, day, 0.0);
  }
  // First guess of UT, refined once the equation of time is known for solar-time dates.
  double hourUT = LegalTime ? hour - TimeZone : hour - lonHours;
  bEq = fDayCoords.AtInline(fJd0 + hourUT / 24.0);
  if (!LegalTime) {
    hourUT = hour - lonHours - bEq.EquationOfTime;
    bEq = fDayCoords.AtInline(fJd0 + hourUT / 24.0);
  }
  // LegalMinusSolarHours with the longitude's hours kept.
  bDHLegHSol = TimeZone - lonHours - bEq.EquationOfTime;
  bSolarHour = LegalTime ? hour - bDHLegHSol : hour;
  bAngHor = HourAngleOfSolarHour(bSolarHour);
}

bool TSunGeom::HeightAtHour(int fullYear, int month, int day, double hour, double& bHeight) {
  // The day's date as SetDateHour would store it: the hour must stay within a valid day of the calendar.
  const TDate d = MakeTDate(fullYear, month, day, 0, 0, 0);
  const long seconds = std::lround(hour * 3600.0);
  if (!(seconds >= 0 && seconds < 86400 && d.Day == day && d.Month == month && month >= 1 && month <= 12 &&
        day >= 1 && day <= MonthLength(d.Year, d.Month)))
    return false;
  TSunEquatorial eq;
  double dhLegHSol, solarHour, angHor, sinH, cosH;
  bHeight = std::asin(HeightTerms(fullYear, month, day, hour, eq, dhLegHSol, solarHour, angHor, sinH, cosH));
  UpdateDay(fullYear, month, day);
  return true;
}

namespace {
// The sun's height and its relative air mass from the sine of the height.
inline void PlaceHeight(double sinh, double& bHeight, double& bRelAirMass) {
  const double height = std::asin(sinh);
  bHeight = height;
  bRelAirMass = height > 0 ? 1.0 / (sinh + 0.50572 * std::pow(height / kDegToRad + 6.07995, -1.6364)) : 0.0;
}
// The sun's azimuth in the program's convention, its sine and its cosine, from the terms of the hour angle and the
// declination at a latitude, y = cos(dec) sin(H) and x = cos(dec) cos(H) sin(lat) - sin(dec) cos(lat).
inline void PlaceAzimuth(double y, double x, double latitude, double& bAzimuth, double& bSin, double& bCos) {
  // From the south, positive toward the west; the other hemisphere measures from the north (pi - azimuth).
  const double azimuth = SouthAzimuthToProgram(ArcTan2(y, x), latitude);
  bAzimuth = azimuth;
  // x and y are at most 1 in size: no overflow to guard against.
  const double r = std::sqrt(x * x + y * y);
  if (r > 0) {
    bSin = y / r;
    bCos = latitude >= 0 ? x / r : -x / r;
  } else {
    bSin = std::sin(azimuth);
    bCos = std::cos(azimuth);
  }
}
}  // namespace

void TSunGeom::Compute(int fullYear, int month, int day, double hour, bool updateDay) {
  TSunEquatorial eq;
  double sinH, cosH;
  const double sinh = HeightTerms(fullYear, month, day, hour, eq, DHLegHSol, SolarHour, AngHor, sinH, cosH);
  DeclinR = eq.Declination;
  EqTime = eq.EquationOfTime;
  const double sinDec = eq.SinDeclination, cosDec = eq.CosDeclination;
  PlaceHeight(sinh, HSolR, RelAirMass);
  SinHSol = sinh;
  CosHSol = std::sqrt((1.0 - sinh) * (1.0 + sinh));
  PlaceAzimuth(cosDec * sinH, cosDec * cosH * fSinLat - sinDec * fCosLat, Latitude, AzSolR, SinAzSol, CosAzSol);
  if (Altitude != fPressureAltitude) {
    fPressureAltitude = Altitude;
    fPressureRatio = PressureRatio(Altitude);
  }
  AirMass = HSolR > 0 ? fPressureRatio * RelAirMass : 0.0;
  fKeptHSol = HSolR;
  fKeptAzSol = AzSolR;
  if (updateDay) UpdateDay(fullYear, month, day);
  const double shift = LegalTime ? DHLegHSol : 0.0;
  HSunrise = HSolSunrise + shift;
  HSunset = HSolSunset + shift;
}

int64_t TSunGeom::PlaceHours(const TDate& aFirst, int64_t aCount, int aTimeShiftMinutes,
                             std::vector<TSunPlacedDay>& bDays, TSunPlaced* bHours) {
  // SetDateToIntervalCenter hour after hour, with what stays the same over a day (its values, whether it is a day
  // of the calendar) taken once for the day. Within a day the hours are counted in the fields (a date changed in
  // one byte and read back whole stalls on it); the calendar steps at the ends of the days.
  TDate d = aFirst, start = aFirst;
  if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
  const TSunPlacedDay* day = nullptr;
  int year = 0;
  bool validDay = true;
  int dHour = d.Hour, sHour = start.Hour;
  // The hour angles of a day's whole-hour centres with the day's noon equation of time step by exactly 15 degrees:
  // their sines and cosines follow by rotation from the day's first (within 1e-14 at the day's end). An hour's own
  // angle differs from its step's by the equation of time's move since noon (some 1e-3 rad): turned by that small
  // angle. The intervals that sunrise or sunset cut are centred elsewhere, and take their own.
  KeepLatitudeTrig();
  const double stepSin = AngleTables().StepSin[26], stepCos = AngleTables().StepCos[26];
  double sinStep = 0, cosStep = 1;
  int lastHour = -1;
  double stepShift = 0;
  const double minutes = start.Minute / 60.0, seconds = start.Second / 3600.0;
  // The hours go in blocks through three passes: their dates and centres, then the sun's terms at each centre (the
  // block's hours independent of one another but for the rotation), then the angles from the terms (PlaceAngles):
  // short loops whose hours overlap in the processor, where one long loop would wait on each hour's chain.
  constexpr int kPassHours = 32;
  struct TPending {
    int Year, Month, Day;
    double Start, StepShift;
    bool Restart;
  } pending[kPassHours];
  int64_t k = 0;
  bool full = false, stepped = false, newDay = true;
  while (k < aCount && !full) {
    const int64_t from = k;
    int n = 0;
    for (; n < kPassHours && k < aCount; ++n, ++k) {
      if (k > 0 && !stepped) {
        newDay = false;
        if (dHour < 23 && sHour < 23) {
          // One hour on within both days, as TDateAddHours steps (and the shifted start as TDateAddMinutes shifts).
          ++dHour;
          ++sHour;
        } else {
          d.Hour = static_cast<uint8_t>(dHour);
          TDateAddHours(d, 1);
          const TDate was = start;
          start = d;
          if (aTimeShiftMinutes != 0) TDateAddMinutes(start, aTimeShiftMinutes);
          dHour = d.Hour;
          sHour = start.Hour;
          newDay = start.Day != was.Day || start.Month != was.Month || start.Year != was.Year;
        }
      }
      stepped = false;
      // A block keeps to one day: the next day's values (UpdateDay) would replace the sun's motion held for the
      // block's hours (two days of it are kept), which its second pass reads.
      if (newDay && n > 0) {
        stepped = true;
        break;
      }
      if (newDay) {
        year = start.Year < 80 ? 2000 + start.Year : start.Year < 100 ? 1900 + start.Year : FullYear(start.Year);
        UpdateDay(year, start.Month, start.Day);
        validDay = ValidDay(start);
        stepShift = LegalTime ? TimeZone - LonHours() - fDayEqTime : 0.0;
        if (day == nullptr || day->DayKey != fDayKey) {
          if (bDays.size() == bDays.capacity()) {  // never: the later hours are then computed by the loop
            full = true;
            break;
          }
          TSunPlacedDay nd;
          nd.Day = start;
          nd.Day.Hour = nd.Day.Minute = nd.Day.Second = 0;
          nd.FullYear = year;
          nd.DayKind = DayKind;
          nd.DayKey = fDayKey;
          nd.DayLegal = fDayLegal;
          nd.ValidDay = validDay;
          nd.SolarConst = SolarConst;
          nd.HSolSunrise = HSolSunrise;
          nd.HSolSunset = HSolSunset;
          nd.DayLatitude = fDayLatitude;
          nd.DayLongitude = fDayLongitude;
          nd.DayEqTime = fDayEqTime;
          bDays.push_back(nd);
          day = &bDays.back();
        }
      }
      // TDateHourDec, and the interval's hour of daylight.
      const double a = sHour + minutes + seconds;
      double hour;
      (void)DaylightCentre(a, a + 60 / 60.0, year, start.Month, start.Day, 60, hour);
      // PlacedDate's clock fields.
      TSunPlaced& h = bHours[k];
      const long placed = RoundSeconds(hour * 3600.0);
      bool offDay = false;
      if (placed >= 0 && placed < 86400 && validDay) {
        h.Clock[0] = static_cast<uint8_t>(placed / 3600);
        h.Clock[1] = static_cast<uint8_t>(placed / 60 % 60);
        h.Clock[2] = static_cast<uint8_t>(placed % 60);
      } else {
        const TDate at = PlacedDate(start, year, validDay, hour);
        h.Clock[0] = at.Hour;
        h.Clock[1] = at.Minute;
        h.Clock[2] = at.Second;
        offDay = !validDay || at.Year != start.Year || at.Month != start.Month || at.Day != start.Day;
      }
      h.Hour = hour;
      h.Day = day;
      h.Start[0] = d.Year;
      h.Start[1] = d.Month;
      h.Start[2] = d.Day;
      h.Start[3] = static_cast<uint8_t>(dHour);
      h.Flags =
          static_cast<uint8_t>((fNightInterval ? TSunPlaced::kNight : 0) | (offDay ? TSunPlaced::kOffDay : 0));
      pending[n] = {year, start.Month, start.Day, a, stepShift, newDay || sHour != lastHour + 1};
      lastHour = sHour;
    }
    for (int i = 0; i < n; ++i) {
      TSunPlaced& h = bHours[from + i];
      const TPending& at = pending[i];
      TSunEquatorial eq;
      double dhLegHSol, solarHour, angHor, sinH, cosH;
      HourTerms(at.Year, at.Month, at.Day, h.Hour, eq, dhLegHSol, solarHour, angHor);
      const double stepAngle = HourAngleOfSolarHour(at.Start + 0.5 - at.StepShift);
      if (at.Restart) {
        HourAngleSinCos(stepAngle, sinStep, cosStep);
      } else {
        const double s0 = sinStep;
        sinStep = s0 * stepCos + cosStep * stepSin;
        cosStep = cosStep * stepCos - s0 * stepSin;
      }
      const double turn = angHor - stepAngle;
      if (std::fabs(turn) <= kTinyAngle) {
        double st, ct;
        TinySinCos(turn, st, ct);
        sinH = sinStep * ct + cosStep * st;
        cosH = cosStep * ct - sinStep * st;
      } else {
        HourAngleSinCos(angHor, sinH, cosH);
      }
      // The height's and the azimuth's terms, turned into the angles by PlaceAngles.
      const double sinDec = eq.SinDeclination, cosDec = eq.CosDeclination;
      h.SinHSol = SineOfHeight(eq, cosH);
      h.SinAzSol = cosDec * sinH;
      h.CosAzSol = cosDec * cosH * fSinLat - sinDec * fCosLat;
      h.DeclinR = eq.Declination;
      h.EqTime = eq.EquationOfTime;
    }
    PlaceAngles(bHours + from, bHours + k);
  }
  return k;
}

void TSunGeom::PlaceAngles(TSunPlaced* aFrom, TSunPlaced* aTo) const {
  // The hours are independent of one another here: the inverse sines and tangents of several overlap.
  for (TSunPlaced* h = aFrom; h != aTo; ++h) PlaceHeight(h->SinHSol, h->HSolR, h->RelAirMass);
  for (TSunPlaced* h = aFrom; h != aTo; ++h)
    PlaceAzimuth(h->SinAzSol, h->CosAzSol, Latitude, h->AzSolR, h->SinAzSol, h->CosAzSol);
}

void TSunGeom::KeepLatitudeTrig() {
  if (Latitude != fTrigLatitude) {
    fTrigLatitude = Latitude;
    fSinLat = std::sin(Latitude);
    fCosLat = std::cos(Latitude);
  }
}

double TSunGeom::RelativeAirMassOfHeight() const { return AirMassKastenYoung(HSolR, 0.0); }

void TSunGeom::UpdateDay(int fullYear, int month, int day) {
  // Day quantities are cached: an hourly loop pays for them once a day.
  const int dayKey = (fullYear * 16 + month) * 32 + day;
  if (dayKey == fDayKey && LegalTime == fDayLegal && Latitude == fDayLatitude && Longitude == fDayLongitude) return;
  const double lonHours = LonHours();
  fDayKey = dayKey;
  fDayLegal = LegalTime;
  fDayLatitude = Latitude;
  fDayLongitude = Longitude;
  SolarConst = CteSolaire(DayOfYear(fullYear, month, day));
  // First estimate with the noon declination, then each end again with the declination of its own
  // instant (the declination moves up to 0.4 degree a day, a minute of sunrise at mid latitudes).
  const TSunEquatorial noon = fDayCoords.At(JulianDay(fullYear, month, day, 12.0 - lonHours));
  const double decNoon = noon.Declination;
  fDayEqTime = noon.EquationOfTime;
  KeepLatitudeTrig();
  const TSunriseSunset rs = SunriseSunsetOfTrig(fSinLat, fCosLat, decNoon);
  HSolSunrise = rs.SolarRise;
  HSolSunset = rs.SolarSet;
  DayKind = rs.Kind;
  if (rs.Kind == 0) {
    const double decRise =
        fDayCoords.At(JulianDay(fullYear, month, day, rs.SolarRise - lonHours)).Declination;
    const double decSet =
        fDayCoords.At(JulianDay(fullYear, month, day, rs.SolarSet - lonHours)).Declination;
    const TSunriseSunset rise = SunriseSunsetOfTrig(fSinLat, fCosLat, decRise);
    const TSunriseSunset set = SunriseSunsetOfTrig(fSinLat, fCosLat, decSet);
    if (rise.Kind == 0) HSolSunrise = rise.SolarRise;
    if (set.Kind == 0) HSolSunset = set.SolarSet;
  }
}

}  // namespace tarvik
