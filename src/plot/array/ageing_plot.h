#pragma once
// The ageing plot of the detailed losses: the array's performance (or loss) over the years of operation, from the
// modules' basic degradation alone and with the mismatch that grows between modules degrading each at its own
// rate, beside the module warranty (its points joined, or its steps), with the simulated year marked.
#include <cstdint>

#include "components/content/report_content.h"

namespace tarvik {

class TAgeing;

// aNoYear: the year of operation simulated (0 or less: none marked).
TCurveSetContent AgeingPlotContent(const TAgeing& aAgeing, int32_t aNoYear);

}  // namespace tarvik
