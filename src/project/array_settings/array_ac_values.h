#pragma once
// The plain AC-side values (TArrayAC of the AC circuit model) of a PV array, taken from the array objects: what
// the batch parameters and the report compute their AC wiring and transformer figures on.
#include "project/array/main_array.h"
#include "project/array_operation/ac_circuit.h"

namespace tarvik {

// The array's AC circuit with its sub-arrays in list order, reference values computed for the year (month 0).
TArrayAC ArrayACValues(const TMainArray& aArray);
// One sub-array's AC side as ArrayACValues takes it (its converter, counts, power factor by month, wires and own
// transformer with its data sheet); the hour loop builds its circuit from the same values.
TSubArrayAC SubArrayACValues(const TSubArray& aSub);

// The array's own reference values (phase kind of the circuit, reference power, voltage and currents, of the array
// and of each sub-array) set from the circuit model for the year, which is returned. It sits here rather than on
// the array because the circuit model it runs is built above the array's folder; the wiring texts of the array
// (ACWireSectionVal) read the phase kinds it leaves.
TArrayAC InitValuesAC_Ref(TMainArray& aArray);

// The smallest sections (at least number 2) admissible for the reference currents of InitValuesAC_Ref: of the MV
// line of each transformer (the MV current shared by the transformers), and of the HV line. 0 outside a grid
// system, and for MV without transformers.
int32_t MVWireNoSectMin_Ref(const TArrayAC& aAC);
int32_t HVWireNoSectMin_Ref(const TArrayAC& aAC);

}  // namespace tarvik
