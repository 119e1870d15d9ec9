// The sun of a run's hours, computed once and shared: every hour as the hour loop would place it, found only at its
// own hour, and shared between the runs of one site, hours and time shift only.
#include "site/sun_hours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;
const TDate kFirst{23, 1, 1, 0, 0, 0};
const TDate kLast{23, 12, 31, 23, 0, 0};

TEST(SunHours, EveryHourIsTheSunTheLoopPlaces) {
  const struct {
    const char* Site;
    double Lat, Lon, Tz;
    int Shift;
    bool Legal = true;
  } sites[] = {{"Greensboro", 36.1, -79.95, -5, 0},
               // Its last hour of each day centred on the next day's midnight.
               {"Greensboro, shifted file", 36.1, -79.95, -5, -30},
               {"Sydney", -33.9, 151.2, 10, 15},
               {"Svalbard (polar day and night)", 78.2, 15.6, 1, 0},
               {"Lausanne in solar time", 46.5, 6.6, 1, 0, false}};
  for (const auto& c : sites) {
    const TSunGeom site(c.Lat * kDeg, c.Lon * kDeg, c.Tz, 100, kFirst, c.Legal);
    const TSunHours table(site, kFirst, kLast, c.Shift);
    ASSERT_EQ(table.Hours(), 8760u) << c.Site;
    // The loop's own sun, moved hour by hour, against the table's copied into a sun that has placed other hours.
    TSunGeom loop = site, taken(c.Lat * kDeg, c.Lon * kDeg, c.Tz, 100, TDate{23, 7, 1, 3, 0, 0}, c.Legal);
    TDate d = kFirst;
    int mismatches = 0;
    double worst = 0;
    int64_t worstHour = -1;
    for (int64_t k = 0; k < 8760; ++k, TDateAddHours(d, 1)) {
      (void)loop.SetDateToIntervalCenter(d, 60, c.Shift);
      const TSunPlaced* at = table.At(k, d);
      ASSERT_NE(at, nullptr) << c.Site << " hour " << k;
      taken.TakePlaced(*at);
      // The date, the sun's motion and the day's values as the loop's own; the hour angle's sine and cosine come by
      // another, as exact, way (rotation from the hour before): the angles and sines that follow from them agree to
      // the rounding, the air mass to its relative rounding.
      const bool same = taken.fDate == loop.fDate && taken.DeclinR == loop.DeclinR && taken.EqTime == loop.EqTime &&
                        taken.DHLegHSol == loop.DHLegHSol && taken.SolarHour == loop.SolarHour &&
                        taken.AngHor == loop.AngHor && taken.SolarConst == loop.SolarConst &&
                        taken.HSolSunrise == loop.HSolSunrise && taken.HSolSunset == loop.HSolSunset &&
                        taken.DayKind == loop.DayKind && taken.HSunrise == loop.HSunrise &&
                        taken.HSunset == loop.HSunset && taken.IsNightInterval() == loop.IsNightInterval() &&
                        taken.KeptValuesCurrent() == loop.KeptValuesCurrent() &&
                        (taken.RelAirMass > 0) == (loop.RelAirMass > 0);
      if (!same && ++mismatches <= 3) ADD_FAILURE() << c.Site << ": hour " << k << " differs";
      const double azimuth = std::remainder(taken.AzSolR - loop.AzSolR, 2 * M_PI);
      const double airMass = loop.RelAirMass > 0 ? std::fabs(taken.RelAirMass / loop.RelAirMass - 1) : 0.0;
      for (const double e : {taken.HSolR - loop.HSolR, azimuth, taken.SinHSol - loop.SinHSol,
                             taken.CosHSol - loop.CosHSol, taken.SinAzSol - loop.SinAzSol,
                             taken.CosAzSol - loop.CosAzSol, airMass, taken.AirMass / std::max(loop.AirMass, 1.0) -
                                                                          loop.AirMass / std::max(loop.AirMass, 1.0)})
        if (std::fabs(e) > worst) {
          worst = std::fabs(e);
          worstHour = k;
        }
    }
    EXPECT_EQ(mismatches, 0) << c.Site;
    EXPECT_LT(worst, 1e-13) << c.Site << ": hour " << worstHour;
    // The sun taken from the table goes on computing other dates, and the same date, as a sun of its own.
    TSunGeom own = loop;
    for (const TDate& next : {TDate{23, 3, 20, 10, 0, 0}, TDate{23, 12, 31, 23, 0, 0}}) {
      (void)own.SetDateToIntervalCenter(next, 60, c.Shift);
      (void)taken.SetDateToIntervalCenter(next, 60, c.Shift);
      EXPECT_EQ(taken.HSolR, own.HSolR) << c.Site;
      EXPECT_EQ(taken.AzSolR, own.AzSolR) << c.Site;
      EXPECT_EQ(taken.HSunset, own.HSunset) << c.Site;
    }
  }
  // Placed at the hour's centre: Greensboro's June solstice, 12:00-13:00 EST, is 12:30 legal, about 12:08 solar
  // (longitude 79.95 W against the zone's 75 W: -20 min; equation of time -2 min), an hour angle of 2 degrees: the
  // height is 90 - 36.1 + 23.44 = 77.3 degrees, less 0.1 for the hour angle.
  const TSunGeom greensboro(36.1 * kDeg, -79.95 * kDeg, -5, 100, kFirst);
  const TSunHours table(greensboro, kFirst, kLast, 0);
  const TDate noon{23, 6, 21, 12, 0, 0};
  const int64_t k = (31 + 28 + 31 + 30 + 31 + 20) * 24 + 12;
  ASSERT_NE(table.At(k, noon), nullptr);
  EXPECT_NEAR(table.At(k, noon)->HSolR / kDeg, 77.2, 0.15);
  // Another hour, or an index beyond the table, finds nothing: the loop then computes its sun.
  EXPECT_EQ(table.At(k + 1, noon), nullptr);
  EXPECT_EQ(table.At(k, TDate{23, 6, 21, 12, 30, 0}), nullptr);
  EXPECT_EQ(table.At(k, TDate{24, 6, 21, 12, 0, 0}), nullptr);
  EXPECT_EQ(table.At(-1, kFirst), nullptr);
  EXPECT_EQ(table.At(8760, kLast), nullptr);
}

// The table holds the hours the loop steps through, one hour at a time from the first until the last is reached
// (compared to the hour; the start's minutes ride along), whatever the days between: counted here by hand.
TEST(SunHours, HoldsTheHoursFromTheFirstToTheLast) {
  const TSunGeom site(36.1 * kDeg, -79.95 * kDeg, -5, 100, kFirst);
  const struct {
    const char* Case;
    TDate First, Last;
    size_t Hours;
  } cases[] = {{"one day, from 05:00 to 20:00", {23, 3, 10, 5, 0, 0}, {23, 3, 10, 20, 0, 0}, 16},
               {"the last before the first: the first hour alone", {23, 3, 10, 5, 0, 0}, {23, 3, 9, 20, 0, 0}, 1},
               {"first and last the same hour", {23, 3, 10, 5, 0, 0}, {23, 3, 10, 5, 0, 0}, 1},
               // 28 Feb 22:00 .. 1 Mar 01:00 of a leap year passes 29 February: 2 + 24 + 2 hours.
               {"over a leap day", {24, 2, 28, 22, 0, 0}, {24, 3, 1, 1, 0, 0}, 28},
               {"over a year's end", {23, 12, 31, 23, 0, 0}, {24, 1, 1, 0, 0, 0}, 2},
               // At minutes 30 the hour 10:30 is reached at 10:00 (the hour compared): 11 hours from 00:30.
               {"a start at minutes 30", {23, 6, 1, 0, 30, 0}, {23, 6, 1, 10, 0, 0}, 11},
               {"a leap year from its first hour to its last", {24, 1, 1, 0, 0, 0}, {24, 12, 31, 23, 0, 0}, 8784}};
  for (const auto& c : cases) {
    const TSunHours table(site, c.First, c.Last, 0);
    EXPECT_EQ(table.Hours(), c.Hours) << c.Case;
    TDate d = c.First;
    TDateAddHours(d, static_cast<int>(c.Hours) - 1);
    EXPECT_NE(table.At(static_cast<int64_t>(c.Hours) - 1, d), nullptr) << c.Case;
  }
}

TEST(SunHours, SharedBetweenRunsOfTheSameSiteHoursAndShiftOnly) {
  const TSunGeom site(36.1 * kDeg, -79.95 * kDeg, -5, 270, kFirst);
  const auto a = SharedSunHours(site, kFirst, kLast, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SharedSunHours(site, kFirst, kLast, 0), a);
  EXPECT_NE(SharedSunHours(site, kFirst, kLast, 30), a);
  EXPECT_NE(SharedSunHours(site, kFirst, TDate{23, 6, 30, 23, 0, 0}, 0), a);
  const TSunGeom higher(36.1 * kDeg, -79.95 * kDeg, -5, 1270, kFirst);
  EXPECT_NE(SharedSunHours(higher, kFirst, kLast, 0), a);
  // A run over three years computes its sun hour by hour rather than hold a table of that size.
  EXPECT_EQ(SharedSunHours(site, kFirst, TDate{25, 12, 31, 23, 0, 0}, 0), nullptr);
}

}  // namespace
}  // namespace tarvik
