#pragma once
// The hourly chain's plain values of one sub-array, taken from the array objects before the hour loop.
#include "project/array_operation/sub_array_model.h"

namespace tarvik {

class TSubArray;

// Fills aModel from aSub (components borrowed: aSub must outlive the hour loop). The hidden night threshold is
// read once here.
void FillSubArrayModel(const TSubArray& aSub, TSubArrayModel& aModel);

}  // namespace tarvik
