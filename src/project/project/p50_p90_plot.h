#pragma once
// The normal distribution of a variant's yearly production as plot content (the plot engine draws it): the
// probability density or the cumulative probability over +-2.8 standard deviations around the P50, with the P50,
// the two chosen exceedance points and the simulated energy marked.
#include "components/content/report_content.h"
#include "project/project/p50_p90.h"

namespace tarvik {

// Channel 1: 60 values across the X axis (energies in the display unit of the P50). Marks and texts: P50, P90
// (P90Custom), Pxx (PxxCustom; left out of the report when PxxReport is off) and the simulated energy.
// aApparent: the energies are apparent (kVAh).
TCurveSetContent P50_P90Plot(const TP50_P90& aP50_P90, bool aForReport, bool aApparent);

}  // namespace tarvik
