#pragma once
// Where the nominal AC power sharing of multi-MPPT inverters stands for one sub-array (or the array as a whole):
// a level and its text, for the report and the dialogs. Level 0 not pertinent (always for Huawei and SolarEdge),
// -1 the sharing configurations are in error, 1 MPPT inputs of one inverter beyond half its inputs without
// sharing, 2 a multi-MPPT inverter used as a whole, 3 sharing allowed but not used, 4 used by every sub-array
// that allows it, 5 used by only some of them, 6 sharing between orientations.
#include <cstdint>
#include <string>

namespace tarvik {

class TMainArray;

struct TSharingState {
  std::string S;
  int I = 0;
};

// A sub-array number that designates no sub-array gives the state of the array as a whole. Nothing is changed.
// Not a method of the array: it checks the sharing configurations, which are built above the array's folder.
TSharingState PNomSharingState(const TMainArray& aArray, int32_t aNoSubArray);

}  // namespace tarvik
