// The grid outages' calendar plot: one row per month, raised 0.6 while the grid is there, at its base during an
// outage, with the month's unavailable hours at the right.
#include <gtest/gtest.h>

#include "project/system/unavailability.h"
#include "project/system/unavailability_plot.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

TEST(UnavailabilityPlot, MonthRowsAndOutage) {
  TUnavailability u;
  u.DefMode = udRandom;
  u.TransferPeriodsToVarsimul();
  TCurveSetContent plot = UnavailabilityPlot(u);
  // Twelve flat lines 0.6 above their bases, 0 H each; February of 1990 ends at hour 671 of the month.
  ASSERT_GE(plot.Channels.size(), 12u);
  for (int m = 1; m <= 12; ++m) {
    const TContentChannel& ch = *plot.Channel(m);
    for (const TContentPoint& p : ch.Points) ASSERT_DOUBLE_EQ(p.Y, 13 - m + 0.6);
    EXPECT_EQ(plot.ColumnLines[static_cast<size_t>(m - 1)], "0 H");
  }
  EXPECT_EQ(plot.Channel(2)->Points.back().X, 671.0);
  EXPECT_EQ(plot.Channel(1)->Points.size(), 744u);
  // The ends of days 29 to 31 are drawn for every month.
  ASSERT_NE(plot.Channel(12 + 31), nullptr);
  EXPECT_EQ(plot.Channel(12 + 31)->Points[0].X, 744.0);

  // 3 February 10:00 for 3 hours: hours 58, 59 and 60 of the month (counted from 0 at 1 February 00:00).
  TUnavPeriod p;
  p.DateBeg = MakeTDate(1990, 2, 3, 10, 0, 0);
  p.Duration = 3;
  u.Periods.push_back(p);
  u.TransferPeriodsToVarsimul();
  plot = UnavailabilityPlot(u);
  const TContentChannel& feb = *plot.Channel(2);
  for (int x : {57, 61}) EXPECT_DOUBLE_EQ(feb.Points[static_cast<size_t>(x)].Y, 11.6) << x;
  for (int x : {58, 59, 60}) EXPECT_DOUBLE_EQ(feb.Points[static_cast<size_t>(x)].Y, 11.0) << x;
  EXPECT_EQ(plot.ColumnLines[1], "3 H");
  EXPECT_EQ(plot.ColumnLines[2], "0 H");
}

// The developer's text of the periods: the heading of the last ten is there whenever asked, their lines only when
// there are more than ten periods.
TEST(UnavailabilityText, TheLastPeriodsHeadingIsAlwaysThereWhenAsked) {
  for (const int n : {3, 12}) {
    TUnavailability u;
    for (int i = 0; i < n; ++i) {
      TUnavPeriod p;
      p.DateBeg = MakeTDate(1990, 1, 1 + 2 * i, 10, 0, 0);
      p.Duration = 2;
      u.Periods.push_back(p);
    }
    const std::string t = u.DisplayStr(4);
    const size_t at = t.find("10 last periods\n");
    ASSERT_NE(at, std::string::npos) << n << "\n" << t;
    EXPECT_EQ(at + 16 < t.size(), n > 10) << n << "\n" << t;
  }
}

}  // namespace
}  // namespace tarvik
