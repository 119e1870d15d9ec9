#pragma once
// Sun position, solar/legal time and sunrise/sunset for a site.
//
// Conventions (all angles in radians):
//  - latitude positive north, longitude positive east, time zone in hours (legal = UT + TimeZone);
//  - sun height above the horizontal plane, geometric (no refraction);
//  - sun azimuth in the program's convention: measured from the equator direction (south in the
//    northern hemisphere, north in the southern one), positive toward the west, in (-pi, pi].
#include <cstdint>
#include <limits>
#include <vector>

#include "util/text/date_type.h"
#include "util/tags/enum_codes.h"  // tRegion

namespace tarvik {

class TGeoLocation;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;
// Sun height at which the upper limb touches a level horizon with standard refraction.
inline constexpr double kSunriseHeight = -0.833 * kDegToRad;
// Below this height the transposition models count no beam.
inline constexpr double kMinBeamSunHeight = 2.0 * kDegToRad;

// Julian day of a UT instant (proleptic Gregorian calendar, hour in decimal UT hours).
double JulianDay(int fullYear, int month, int day, double hourUT);

// Equatorial coordinates of the sun at a Julian day.
struct TSunEquatorial {
  double Declination = 0;     // rad
  double RightAscension = 0;  // rad, [0, 2 pi)
  double EquationOfTime = 0;  // hours, apparent solar time minus mean solar time
  double GmstHours = 0;       // Greenwich mean sidereal time, hours [0, 24)
  double SinDeclination = 0, CosDeclination = 1;
};
TSunEquatorial SunEquatorial(double julianDay);

// The sun's mean motion at a base instant (days from 2000-01-01 12:00 UT): the sines and cosines of the mean
// anomaly and of the ecliptic longitude there, that longitude and the equation of the centre.
struct TSunMotionBase {
  double N = std::numeric_limits<double>::quiet_NaN();
  double SinM = 0, CosM = 1, Centre = 0, EclLong = 0, SinL = 0, CosL = 1;
};
// The bases of two adjacent whole days.
struct TSunMotionBases {
  TSunMotionBase Day[2];
};
// SunEquatorial from the base of the instant's day (whole days from 2000-01-01 12:00 UT), computed once and kept in
// bBases: the angles moved since the base follow from its sines and cosines by those of a small angle, as exact, so
// that an hourly loop takes no sine of the sun's motion. The result depends on the instant only.
TSunEquatorial SunEquatorialNear(double julianDay, TSunMotionBases& bBases);

// The declination (with its sine and cosine) and the equation of time of SunEquatorial along the days of an hourly
// loop. Each day of the sun's motion (whole days from 2000-01-01 12:00 UT) is held as cubic polynomials through the
// exact values at its start, a third, two thirds and its end, computed once for the day and kept for two adjacent
// days: an instant then costs a few multiplications. Over 1900-2100 the polynomials stay within 1e-10 rad and
// 5e-10 hours of SunEquatorial; right ascension and sidereal time are not given. The result depends on the instant
// only, not on the calls before.
class TSunDayCoords {
 public:
  TSunEquatorial At(double julianDay);

 private:
  friend class TSunGeom;  // takes At inline in its hourly steps
  TSunEquatorial AtInline(double julianDay);
  struct TDay {
    double N = std::numeric_limits<double>::quiet_NaN();
    // Newton's forward form in s = 3 (n - N): f0 + s (d1 + (s - 1) (d2 + (s - 2) d3)) for each quantity.
    double F[4][4] = {};  // [quantity: declination, its sine, its cosine, equation of time][f0, d1, d2, d3]
    double End[4] = {};   // the quantities at the day's end: the next day's start
  };
  // Fills the slot of the day with the polynomials through the exact values; a neighbouring day held in the other
  // slot gives its shared node.
  void FillDay(TDay& bDay, double aDay);
  TDay fDays[2];
};

// Solar-time hour angle (rad, 0 at solar noon, positive in the afternoon) of a decimal solar hour.
inline double HourAngleOfSolarHour(double solarHour) { return (solarHour - 12.0) * (kPi / 12.0); }

// Sine and cosine of an hour angle from those of the nearest multiple of 7.5 degrees (kept in a table) and the series
// of the remainder, joined by the addition formulas: within three units in the last place of the library's values,
// for half their cost. Beyond +-pi the library's.
void HourAngleSinCos(double hourAngle, double& bSin, double& bCos);
// The arc tangent of y / x in the quadrant of (x, y), as std::atan2, within two units in the last place: the nearest
// of 17 tabled arc tangents on [0, 1] plus the series of the small remainder. Zeros, infinities, NaN and extreme
// magnitudes go to std::atan2.
double ArcTan2(double y, double x);

// Height and program azimuth of the sun for a declination and an hour angle at a latitude.
struct TSunHorizontal {
  double Height = 0;   // rad
  double Azimuth = 0;  // rad, program convention
};
TSunHorizontal SunHorizontal(double latitude, double declination, double hourAngle);

// Converts an azimuth measured from the south, positive toward the west, to the program's
// convention for the hemisphere of the latitude (and back: the mapping is its own inverse).
double SouthAzimuthToProgram(double southAzimuth, double latitude);

// Legal hour minus solar hour (hours) for a time zone, a longitude and an equation of time.
inline double LegalMinusSolarHours(double timeZone, double longitude, double equationOfTime) {
  return timeZone - longitude / (15.0 * kDegToRad) - equationOfTime;
}

// Sunrise and sunset of a day in solar hours; with a day without sunrise (polar night) both are
// 12 and Kind is -1; during the polar day they are 0 and 24 and Kind is +1; else Kind is 0.
struct TSunriseSunset {
  double SolarRise = 12;
  double SolarSet = 12;
  int Kind = 0;
};
TSunriseSunset SunriseSunsetSolar(double latitude, double declination);

// Sun position for a site at a settable date.  The date is taken in legal time when LegalTime is
// set, else in solar time.
// Daylight-saving rule of a region (the rule numbers of DaylightSavingStart in util/dates.h): 1 European for
// rnEurope, 2 North American for rnNorth_America, 0 (none) for every other region.
int DaylightSavingRule(tRegion region);
// 1 when the standard-time date lies in the daylight-saving period of the region's rule, else 0 (hours to add
// to the standard legal time to get the clock time).
double DaylightSavingShift(tRegion region, const TDate& standardDate);

// What placing a TSunGeom at an hour by SetDateToIntervalCenter sets that is the same for every hour of the
// interval's day (the day's sunrise, sunset and solar constant), held by a table of hours for its hours of that day
// (TSunHours).
struct TSunPlacedDay {
  TDate Day{};  // the day of the intervals' (shifted) starts
  int FullYear = 0;
  int DayKind = 0, DayKey = -1;
  bool DayLegal = true, ValidDay = true;
  double SolarConst = 0, HSolSunrise = 12, HSolSunset = 12, DayLatitude = 0, DayLongitude = 0, DayEqTime = 0;
};

// What placing a TSunGeom at an hour by SetDateToIntervalCenter sets of its own, all else following from it and its
// day exactly as the placing computed it: kept for a later hour and taken back by a sun of the same site
// (TSunGeom::TakePlaced).
struct TSunPlaced {
  static constexpr uint8_t kNight = 1;    // the interval lies wholly at night
  static constexpr uint8_t kOffDay = 2;   // the placed date is not on the day of the interval's start
  double Hour;  // the decimal hour of the placed date in its day: the interval's daylight centre
  double DeclinR, EqTime, HSolR, SinHSol, AzSolR, SinAzSol, CosAzSol, RelAirMass;
  const TSunPlacedDay* Day;
  // The year, month, day and hour of the interval's start before the time shift (its minutes and seconds are those
  // of every hour of its table), and the hour, minute and second of the placed date on its day.
  uint8_t Start[4];
  uint8_t Clock[3];
  uint8_t Flags;
};

class TSunGeom {
  friend class TSunHours;  // places the hours of its table as SetDateToIntervalCenter does, keeping what they share

 public:
  TSunGeom(double latitude, double longitude, double timeZone, double altitude, const TDate& date,
           bool legalTime = true);
  // The coordinates, altitude and time zone of a location (undefined coordinates count as 0).
  TSunGeom(const TGeoLocation& site, const TDate& date, bool legalTime = true);

  void SetDate(const TDate& date);
  // Decimal hours of the day, in the object's time base (the stored date is rounded to the second).
  void SetDateHour(int fullYear, int month, int day, double hour);
  // Move the current date: month (day kept, limited to the month's length), day of the month, time of day in
  // minutes (0..1439), by minutes, by days; each recomputes the sun.
  void SetMonth(int month);
  void SetDay(int day);
  void SetMinutesOfDay(int minutes);
  void IncDateMin(int minutes);
  void IncDateDay(int days);

  // The measuring interval that begins at aIntervalStart (object's time base) and lasts aIntervMinutes, moved
  // by aTimeShiftMinutes: the date goes to the centre of its daylight part (sunrise to sunset) and the sun is
  // computed there. Returns the daylight minutes of the interval; for an interval wholly at night the date goes
  // to the interval's centre, IsNightInterval becomes true and the whole interval's length is returned.
  double SetDateToIntervalCenter(const TDate& aIntervalStart, int aIntervMinutes, int aTimeShiftMinutes);
  // The sun's height (rad) that SetDateHour would give at a decimal hour within the day (0 <= hour, rounded to the
  // second, before 24 h), with the day's sunrise, sunset and solar constant brought to that day; the position
  // fields are left as they were. False, bHeight untouched, for an hour outside the day: use SetDateHour.
  bool HeightAtHour(int fullYear, int month, int day, double hour, double& bHeight);
  // Whether the last interval set by SetDateToIntervalCenter lies wholly at night.
  bool IsNightInterval() const { return fNightInterval; }

  // The sun a table placed at an hour (TSunHours), taken back by a sun of the table's site as if it had placed itself
  // there by SetDateToIntervalCenter.
  void TakePlaced(const TSunPlaced& aPlaced);

  // The legal-time date of a solar-time date at this object's site (legal = solar + legal minus solar time of
  // that date); rounded to the second.
  void HeureLegale(TDate& legalDate, const TDate& solarDate) const;

  double Latitude = 0, Longitude = 0, TimeZone = 0, Altitude = 0;
  bool LegalTime = true;
  TDate fDate{};

  double DeclinR = 0;      // rad
  double EqTime = 0;       // hours
  double DHLegHSol = 0;    // legal minus solar time, hours
  double SolarHour = 12;   // decimal solar hours of the current date
  double AngHor = 0;       // hour angle, rad
  double HSolR = 0, SinHSol = 0, CosHSol = 1;  // geometric height (negative below the horizon)
  double AzSolR = 0, SinAzSol = 0, CosAzSol = 1;
  double SolarConst = 0;   // extraterrestrial normal irradiance of the date, W/m2
  double AirMass = 0;      // at the site's altitude; 0 when the sun is below the horizon
  double RelAirMass = 0;   // relative (sea level, Kasten and Young); 0 when the sun is below the horizon
  double HSolSunrise = 12, HSolSunset = 12;  // solar hours
  double HSunrise = 12, HSunset = 12;        // in the object's time base
  int DayKind = 0;                           // see TSunriseSunset::Kind

  bool IsDay() const { return SolarHour > HSolSunrise && SolarHour < HSolSunset; }
  // Whether the sines, cosines and air masses above are those of HSolR and AzSolR (false after a caller set the
  // angles by hand), and the relative air mass of HSolR in any case.
  bool KeptValuesCurrent() const { return HSolR == fKeptHSol && AzSolR == fKeptAzSol; }
  double RelativeAirMass() const { return HSolR == fKeptHSol ? RelAirMass : RelativeAirMassOfHeight(); }

 private:
  // The sun at the date; with updateDay the day's sunrise, sunset and solar constant too (without, they must already
  // be those of the date's day).
  void Compute(int fullYear, int month, int day, double hour, bool updateDay = true);
  // The first steps of Compute: the equatorial coordinates, legal minus solar time, solar hour, hour angle and its
  // sine and cosine at the hour; returns the sine of the height.
  double HeightTerms(int fullYear, int month, int day, double hour, TSunEquatorial& bEq, double& bDHLegHSol,
                     double& bSolarHour, double& bAngHor, double& bSinH, double& bCosH);
  // The angles of hours that PlaceHours has filled with their terms: the height from its sine, the azimuth and its
  // sine and cosine from the terms y and x held in their places (PlaceAzimuth).
  void PlaceAngles(TSunPlaced* aFrom, TSunPlaced* aTo) const;
  // HeightTerms up to the hour angle.
  void HourTerms(int fullYear, int month, int day, double hour, TSunEquatorial& bEq, double& bDHLegHSol,
                 double& bSolarHour, double& bAngHor);
  // The sine of the height at the declination of aEq and an hour angle's cosine, at the kept latitude.
  double SineOfHeight(const TSunEquatorial& aEq, double aCosH) const;
  // SetDateHour on the day of aDay (its year in full: fullYear), whose day values UpdateDay has just set.
  void SetDayHour(const TDate& aDay, int fullYear, double hour);
  // The first steps of SetDateToIntervalCenter on the interval from aStart (already shifted; its year in full:
  // fullYear): the day's values, the night flag and the decimal hour of the date to place (bHour); returns the
  // interval's daylight minutes.
  double IntervalCentre(const TDate& aStart, int fullYear, int aIntervMinutes, double& bHour);
  // IntervalCentre's steps after the day's values: the interval from decimal hour a to b of that day.
  double DaylightCentre(double a, double b, int fullYear, int month, int day, int aIntervMinutes, double& bHour);
  // The hours of a table (TSunHours): aCount intervals of an hour from aFirst, each moved by aTimeShiftMinutes,
  // placed as SetDateToIntervalCenter places them and appended to bHours; their days go to bDays, whose room the
  // caller reserved for every day the hours span (the hours point into it). Returns the hours placed.
  int64_t PlaceHours(const TDate& aFirst, int64_t aCount, int aTimeShiftMinutes, std::vector<TSunPlacedDay>& bDays,
                     TSunPlaced* bHours);
  // Whether a date names a day of the calendar (its year within the century): the days whose hours take the day's
  // own fields.
  static bool CalendarDay(const TDate& aDay);
  // Longitude in hours, kept while it does not change.
  double LonHours() {
    if (Longitude != fLonHoursOf) {
      fLonHoursOf = Longitude;
      fLonHours = Longitude / (15.0 * kDegToRad);
    }
    return fLonHours;
  }
  // Sunrise, sunset (solar hours), day kind and solar constant of a day; recomputed only when the day changes.
  void UpdateDay(int fullYear, int month, int day);
  // The sine and cosine of Latitude, recomputed only when it changes.
  void KeepLatitudeTrig();
  double RelativeAirMassOfHeight() const;

  bool fNightInterval = false;
  int fDayKey = -1;  // day of the cached sunrise, sunset and solar constant
  bool fDayLegal = true;
  double fDayLatitude = 0, fDayLongitude = 0;
  double fDayEqTime = 0;  // equation of time at the day's solar noon, hours
  // Trigonometry of the latitude and pressure ratio of the altitude, kept while they do not change.
  double fTrigLatitude = 0, fSinLat = 0, fCosLat = 1;
  double fPressureAltitude = 0, fPressureRatio = 1;
  double fLonHoursOf = 0, fLonHours = 0;
  double fKeptHSol = -1e9, fKeptAzSol = -1e9;  // the angles of the kept sines, cosines and air masses
  TSunDayCoords fDayCoords;  // the sun's declination and equation of time on the days around the current date
  // The Julian day at 0 h UT of the last date computed, and that date.
  int fJdYear = 0, fJdMonth = 0, fJdDay = 0;
  double fJd0 = 0;
};

}  // namespace tarvik
