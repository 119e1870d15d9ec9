#pragma once
// What a component choice of the grid system dialog changes in its sub-array besides the component itself: the
// flags that follow from the inverter, the loss figures taken from the module, the optimizer input layout, the
// counts that a vendor's optimizers call for, and the strings and MPPT inputs of a Huawei sub-array kept
// together. The dialog chooses the components in its lists; what follows from them is here, shared and tested
// without a window.
#include <cstdint>

namespace tarvik {

class TSubArray;

// After a module change (the new module in place, aPNomOld W and aVmpOld V of the former one, 0 without one):
// the second option set keeps only its bits 0, 2, 5, 6 and 7, then takes the module's LID loss (bit 1), its
// light-soaking gain (bit 3) and its own IAM profile (bit 5); the optimizer input layout is set again when the
// power or the Vmp moved by more than 10 % of the former values.
void ApplyModuleChange(TSubArray& bSubArray, double aPNomOld, double aVmpOld);

// The flags that follow from the sub-array's inverter: bipolar inputs (factor 2, "+/-"), the SolarEdge
// architecture (optimizers, default mismatch losses), aOptions bit 0: the main input of an unbalanced inverter;
// bit 1: power sharing off, the default AC power per MPPT input.
void UpdateInverterFlags(TSubArray& bSubArray, int32_t aOptions);

// Optimizers off: no optimizer, no kind, no file name, the optimizer bit cleared.
void DropOptimizer(TSubArray& bSubArray);

// After an optimizer choice: a two-input string optimizer stands alone in its string.
void ApplyOptimizerSeries(TSubArray& bSubArray);
// A Huawei or Sungrow optimizer chosen on another maker's inverter (the vendor's inverter then proposed): a
// series count of exactly 1 becomes 15, a string of that vendor; any other count stays.
void SeriesForProposedVendorInverter(TSubArray& bSubArray);

// A Huawei sub-array after its MPPT inputs were edited: the strings follow (with "S" optimizers within one to
// two strings per input). True when the strings changed.
bool HuaweiStringsAfterInputsEdit(TSubArray& bSubArray);
// After its strings were edited: the MPPT inputs follow (with "S" optimizers within half the strings, rounded
// up, and the strings).
void HuaweiInputsAfterStringsEdit(TSubArray& bSubArray);

// Dual-input string optimizers keep the modules of inputs A and B of each of the (at most three) optimizers of a
// string in one count per optimizer, B x 50 + A (OptIN_NModSerie, OptIN_NModSerie2, OptIN_NModSerie3). The dialog
// edits one optimizer at a time (NoOptAMPTStr) through OptIN_NModSerieA and OptIN_NModSerieB.
// The optimizer shown brought within 1 .. NOptSerie and its two inputs read from its count; an input never set
// (no module) takes the most its optimizer input allows (aMaxModSerie), as a new optimizer does, and is kept so:
// what the dialog shows is what the string counts. An input of one module is a layout of its own and stays.
void ShowDualInputSeries(TSubArray& bSubArray, int32_t aMaxModSerie);
// The two inputs edited written back into the count of the optimizer shown (inputs kept within 1 .. 49, the
// largest count the encoding holds).
void StoreDualInputSeries(TSubArray& bSubArray);

}  // namespace tarvik
