#pragma once
// The second converter (ConverterEff) of each sub-array's inverter, with which the hourly model simulates the
// sub-array's share of the inverter: its nominal power is the AC power allotted to one MPPT input. An inverter
// with unbalanced inputs can be shared by a sub-array on its main inputs and one on its secondary inputs; the
// main sub-array's converter power is then split between the two in proportion to their DC power per input.
#include <cstdint>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"

namespace tarvik {

// The sub-array's AC power per input and its second converter take aPNomConvE (kW) when it is above 1e-9; the
// second converter is then rescaled from the main converter's nominal power. Nothing without an inverter.
void SetConverterEff(TSubArray& aSub, double aPNomConvE);

// One pairing of the main and secondary inputs over a collection of sub-arrays, made and dropped by
// TMainArray::SetConverterEff (the caller has checked the system kind). SetConverterEff rebuilds the second
// converter of every sub-array that has an inverter and sets its power: the AC power per input, the whole converter
// for a sub-array on an unbalanced inverter whose secondary input is not used, the input's share by maximum current
// otherwise, and for main / secondary pairs on unbalanced multi-MPPT inverters the split by DC power. It returns
// the main inputs left without a partner (> 0), minus the secondary inputs left without one (< 0), or 0.
//
// The pairing runs when any sub-array is on the secondary-used input of an unbalanced multi-MPPT inverter, so the
// count is that of the whole array.
class TMainArraySetConverterEff {
 public:
  explicit TMainArraySetConverterEff(ISubArrayCollection& aMainArray) : fMainArray(aMainArray) {}
  int32_t SetConverterEff();

 private:
  ISubArrayCollection& fMainArray;  // not owned
};

}  // namespace tarvik
