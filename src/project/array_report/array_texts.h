#pragma once
// Texts that describe the PV array and its sub-arrays outside the report: the diagnostic texts written to the
// program log (DisplayStr, fixed English, one section per option bit) and the summary of the grid system dialog
// (ShowParams), given as formatted runs of rich text that the dialog writes into its control.
#include <cstdint>
#include <string>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"

namespace tarvik {

// One piece of the array's rich text (named apart from the report's rich-text runs, which the same program
// links): the text, whether a line break follows, its colour ($BBGGRR), bold, the width in mm
// it is cut to (0: no cut) and the font size.
struct TArrayTextRun {
  std::string Text;
  bool LineBreak = true;
  uint32_t Color = 0;
  bool Bold = false;
  double CutWidthMm = 0;
  int Size = 8;
};
using TArrayRichText = std::vector<TArrayTextRun>;

// Bits of the sub-array text: 0 flags, 1 module, 2 inverter, 3 identity and layout, 4 powers, 5 maximum power
// point at STC (brought up to date), 6 power sharing, 9 wiring, 11 string optimizer inputs, 12 controller
// thresholds, 13 AC circuit, 16 inverter counts and AC power.
std::string SubArrayDisplayStr(TSubArray& aSub, uint32_t aOptions);
// Bits of the array text: 0 flags, 3 sub-array list, 4 powers, 5 STC note, 8 layouts, 12 power sharing, 13 AC
// circuit, 15 simulation date, 16 the sub-arrays' bit 16; the AC shares of the sub-arrays always.
std::string ArrayDisplayStr(TMainArray& aArray, uint32_t aOptions);

// The summary of one sub-array, then the fatal or blocking finding of its checks in the finding's colour. A
// sub-array on two orientations is named by its first (NoOrientation 1) and left at -1, as the grid check expects.
// aOption is the caller's summary option, which the sub-array's summary does not use.
void SubArrayShowParams(TSubArray& aSub, TArrayRichText& bText, double aLabelWidthMm, int32_t aOption = 0);
// The summary of the array, one sub-array after the other, then the variant's system check (aSystemCheck, given
// by the caller that holds the variant; none without one) when it is fatal or blocking and the array's
// modification bit 7 is clear. aOption is handed to each sub-array's summary.
TArrayRichText ArrayShowParams(TMainArray& aArray, double aLabelWidthMm, const tErrorRec* aSystemCheck = nullptr,
                               int32_t aOption = 0);

}  // namespace tarvik
