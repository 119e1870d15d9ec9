#pragma once
// Consistency of a PV array's AC settings with its options: values of levels that are switched off are cleared, so
// that neither a report nor a later change of option brings back a stale wire or transformer. Run after a variant
// of an older program is read and when the detailed losses are edited.
#include "project/array/main_array.h"

namespace tarvik {

// Each sub-array first: its per-inverter wire without wiring by inverter (or of no length) and its transformer
// values without its own transformer. Then the array: AC wiring switched on when a global MV transformer needs it;
// without AC wiring, no transformer and no wire; without any MV transformer, no HV transformer and no MV line;
// data-sheet values only with the data-sheet option, HV values only with an HV transformer.
void CleanACCircuit(TMainArray& aArray);

// The AC wiring loss fraction at the reference power (0 outside grid systems), computed on the array's present
// values; a wire whose section was not chosen (0) receives, in the array, the smallest section its reference
// current admits, as every loss computation would choose it (the MV and HV lines included).
double ACWireLossFracRefStored(TMainArray& aArray);

}  // namespace tarvik
