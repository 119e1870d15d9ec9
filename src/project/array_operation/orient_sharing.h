#pragma once
// The hourly sharing of inverters between orientations over a whole array: for every inverter type used by
// sub-arrays that share between orientations, the nominal AC power of its MPPT inputs is spread over those
// sub-arrays in proportion to their nominal PV power times the irradiance of their orientation this hour.
#include <span>

#include "project/array_operation/grid_limit.h"

namespace tarvik {

class TMainArray;

// aGlobInc: incident irradiance of the hour by orientation number (W/m², index 0 unused). aScratch holds at least
// one entry per sub-array (the caller's storage, so that the hour allocates nothing). Sets PNomAC_InMPPT of the
// sharing sub-arrays; nothing happens when no sub-array shares between orientations or no orientation is lit.
void SetPNomAC_Orient(TMainArray& aArray, std::span<const double> aGlobInc, std::span<TOrientShareEntry> aScratch);

}  // namespace tarvik
