#pragma once
// The mismatch study as its dialog first shows it, and the figures of each inverter input in wiring mode: what the
// dialog's table and the command line print.
#include <cstdint>
#include <vector>

#include "tools/mismatch/mismatch_strings.h"

namespace tarvik {

// Reads sub-array aNoSubArray (it becomes the array's selection), lays its modules landscape, builds the strings
// and groups the inverter inputs in a column just right of the array, near its top.
void OpenMismatchStudy(TMismatchStrings& bStudy, int32_t aNoSubArray);

struct TMismInputRow {
  int32_t Input = 0;
  int32_t Strings = 0;
  double RMin = 0, RMean = 0, RMax = 0, RParallel = 0;  // mΩ
  double LossPct = 0;                                    // mismatch loss at the irradiance asked, %
};

// One row per inverter input, the study in wiring mode at aGlob W/m² and its reference temperature. The selected
// input is given back as it was.
std::vector<TMismInputRow> MismatchInputRows(TMismatchStrings& bStudy, double aGlob);

}  // namespace tarvik
