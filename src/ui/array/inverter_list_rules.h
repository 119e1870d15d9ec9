#pragma once
// What the SolarEdge-type and Huawei-type inverter list dialogs compute, without Qt: the status line of each
// sub-array (text, colour, weight), the entry limit of the ratio, the write-back of a string column, and the
// Huawei inverter edits (a sub-array chosen on an MPPT input, the strings count of an input, a copy inserted,
// an inverter deleted).
#include <cstdint>
#include <string>

namespace tarvik {
class THWInverter;
class THWInverterList;
class TSEInverterInputs;
class TSEInverterList;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr uint32_t kInvListGreen = 0x008000;   // 0xRRGGBB
inline constexpr uint32_t kInvListOrange = 0xFF8000;
inline constexpr uint32_t kInvListRed = 0xFF0000;

struct TInvListStatus {
  std::string Text;
  uint32_t Rgb = kInvListGreen;
  bool Bold = false;
};

// A sub-array (number from 1) against the SolarEdge inputs: the strings the inputs give it and the inputs that
// hold it, compared with its own counts.
TInvListStatus SESubArrayStatus(const TSEInverterList& aList, int32_t aNoSubArray);
// A sub-array against the Huawei inverters, by the list's own match check.
TInvListStatus HWSubArrayStatus(THWInverterList& aList, int32_t aNoSubArray);

// The ratio limit kept at entry: one below 1 or above what the rules allow becomes that largest value.
double SEEntryRatioLim(double aRatioLim, double aRatioMax);
// Largest number of strings on one input: the hidden parameter (10 when absent), doubled for arrays with an
// inverter above 200 kW.
int32_t SEStringsMax(const TSEInverterList& aList);
// The sub-array chosen in string place aNoString (from 1) of an input: a place within the list is replaced (0
// leaves an empty place); beyond the list's end a sub-array takes the next place and 0 changes nothing.
void SESetString(TSEInverterInputs& bInput, int32_t aNoString, int32_t aNoSubArray);

// The sub-array (by identifier, 0 for none) chosen on MPPT input aNoMPPT of an inverter: both strings of the
// input are freed and the input no longer refers to either; a free string of the sub-array is attached, or a new
// one numbered after the sub-array's strings.
void HWChooseSubArray(THWInverterList& bList, THWInverter& bInv, int32_t aNoMPPT, int32_t aSubArrayID);
// The strings count (1 or 2) of an input: 1 frees the second string, 2 attaches a free string of the first
// string's sub-array (a new one when none is free).
void HWSetStringsOnInput(THWInverterList& bList, THWInverter& bInv, int32_t aNoMPPT, int32_t aCount);
// A copy of inverter aNoInverter (from 1) inserted after it, with the same models and no strings; the list is
// renumbered. Null when there is no such inverter.
THWInverter* HWInsertCopy(THWInverterList& bList, int32_t aNoInverter);
// Inverter aNoInverter removed, its strings freed, the list renumbered; false when there is no such inverter.
bool HWDeleteInverter(THWInverterList& bList, int32_t aNoInverter);

}  // namespace tarvik::ui
