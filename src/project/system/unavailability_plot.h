#pragma once
// The grid outages as a calendar plot, as content (the plot engine draws it): one row per month, the hours of the
// month from left to right, the line raised while the grid is available and at its base while it is not, with
// the month's unavailable hours at the right.
#include "components/content/report_content.h"
#include "project/system/unavailability.h"

namespace tarvik {

// Channels 1..12 are the months (row m has its base at Y = 13 - m; X = the hour of the month from 0); the texts
// hold the odd day numbers under the frame, then the month names; the text column the month counts ("N H");
// channels 13..43 the dotted ends of days 1..31. Without hourly
// values every month shows a flat available line and 0 H.
TCurveSetContent UnavailabilityPlot(const TUnavailability& aUnavail);

}  // namespace tarvik
