#include "project/system/unavailability_plot.h"

#include <string>

#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {

TCurveSetContent UnavailabilityPlot(const TUnavailability& u) {
  TCurveSetContent plot;
  plot.TitleLines.push_back(T("GridUnavailability", toCapital));
  plot.AxisX = {T("DayOfMonth"), 0, 744, 72, 3, true};
  plot.AxisY = {{}, 0, 13.5, 1, 0, true};
  // Day labels (odd days, under the frame).
  for (int d = 1; d <= 31; d += 2) plot.Texts.push_back({std::to_string(d), {(d - 0.5) * 24, 0}, 0, -2});
  const int n = u.NHourValues();
  const int yearByte = n > 0 ? u.HourlyVal->DateDebut.Year : 90;
  int hour = 0;  // hours of the year already taken
  for (int m = 1; m <= 12; ++m) {
    TContentChannel ch;
    ch.Number = m;
    ch.Line = TContentLine::clDouble;
    ch.Color = 0;
    const int hours = MonthLength(yearByte, m) * 24;
    for (int k = 1; k <= hours; ++k) {
      ++hour;
      const double v = n > 0 && hour <= n ? u.HourValue(hour) : 1.0;
      ch.Points.push_back({static_cast<double>(k - 1), 13 - m + 0.6 * v});
    }
    plot.Channels.push_back(std::move(ch));
    plot.Texts.push_back({MonthName(m, 3, true), {0, 13.4 - m}, 0, 0});
    plot.ColumnLines.push_back(std::to_string(n > 0 ? u.NHoursUnavail(m) : 0) + " H");
  }
  // The end of every day as a dotted vertical line (channels 13 to 43): those of days 29 to 31 for every month.
  for (int d = 1; d <= 31; ++d) {
    TContentChannel line;
    line.Number = 12 + d;
    line.Line = TContentLine::clDottedN;
    line.Points = {{24.0 * d, 0}, {24.0 * d, 13.5}};
    plot.Channels.push_back(std::move(line));
  }
  return plot;
}

}  // namespace tarvik
