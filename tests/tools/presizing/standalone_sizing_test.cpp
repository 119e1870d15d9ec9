// The counts of the stand-alone sizing against hand figures: batteries in series the nearest whole number of the
// pack voltage over the battery's (48 V of 12 V batteries: 4; 50 V: 4, 4.17 rounded; 6 V: 1, never fewer; 30 V:
// 2, 2.5 to the even count), strings of batteries for a capacity (1 .. 5000), and the battery voltage the
// pre-sizing starts from (the load's default proposed again for a new battery, or when 12 V would serve a load
// that asks for more than 24 V).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/standalone_sizing.h"

namespace tarvik {
namespace {

TEST(StandaloneSizing, BatteriesInSeriesAndInParallel) {
  const struct {
    double Pack, Battery;
    int Series;
  } series[] = {{48, 12, 4}, {50, 12, 4}, {6, 12, 1}, {30, 12, 2}, {42, 12, 4}, {48, 2, 24},
                // A battery without a voltage, or a voltage that is no number, gives one battery, never a division.
                {48, 0, 1}, {std::numeric_limits<double>::quiet_NaN(), 12, 1}};
  for (const auto& c : series)
    EXPECT_EQ(BatteriesInSeries(c.Pack, c.Battery), c.Series) << c.Pack << " V of " << c.Battery << " V";
  const struct {
    double Capacity, String;
    int Parallel;
  } parallel[] = {{437, 100, 4}, {450, 100, 4}, {460, 100, 5}, {10, 100, 1}, {1e9, 100, 5000}, {437, 0, 1}};
  for (const auto& c : parallel)
    EXPECT_EQ(BatteriesInParallel(c.Capacity, c.String), c.Parallel) << c.Capacity << " Ah of " << c.String << " Ah";
}

TEST(StandaloneSizing, PresizingVoltageFollowsTheLoad) {
  // The defaults of the loads: below 80 W 12 V, below 300 W 24 V, below 1200 W 48 V, below 10 kW 96 V, else 240 V.
  const struct {
    double LoadW, Default;
  } loads[] = {{79, 12}, {80, 24}, {299, 24}, {300, 48}, {1200, 96}, {10000, 240}};
  for (const auto& l : loads) {
    const double d = TDimensIsole::UBatterieDefautOf(l.LoadW);
    EXPECT_EQ(d, l.Default) << l.LoadW << " W";
    // A new battery takes the default; the user's 24 V stays otherwise.
    EXPECT_EQ(PresizingVoltage(true, 24, d), d);
    EXPECT_EQ(PresizingVoltage(false, 24, d), 24);
    // A 12 V pack is kept for a load that asks up to 24 V, replaced above.
    EXPECT_EQ(PresizingVoltage(false, 12, d), d > 24.01 ? d : 12) << l.LoadW << " W";
  }
}

}  // namespace
}  // namespace tarvik
