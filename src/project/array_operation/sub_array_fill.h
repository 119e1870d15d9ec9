#pragma once
// The hourly chain's plain values of one sub-array, taken from the array objects before the hour loop.
#include "project/array_operation/sub_array_model.h"

namespace tarvik {

class TMainArray;
class TSubArray;

// Fills aModel from aSub (components borrowed: aSub must outlive the hour loop). The hidden night threshold is
// read once here.
void FillSubArrayModel(const TSubArray& aSub, TSubArrayModel& aModel);

// The array's maximum power (W) at an irradiance, cell temperature and spectral factor: the sum of its
// sub-arrays' (TArrayIV::PMaxChamp with the same arguments, every string of each), sub-arrays without a module
// giving none. An array operation that lives here because the electrical model it sums is built above the
// array's folder.
double PMaxChamp(const TMainArray& aArray, double GIncCh, double TempCh, double SpctrlCorr, double Epsi,
                 bool UsesRSCablage);

}  // namespace tarvik
