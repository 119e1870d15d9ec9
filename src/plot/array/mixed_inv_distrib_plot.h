#pragma once
// How the strings of a mixed-orientation sub-array spread over its inverters: one box per inverter, split in
// colour between the strings on orientation #1 (lower part) and those on orientation #2 (upper part), with dotted
// lines between the MPPT inputs and one line per string coming in from the left. With several inverters, those
// wired alike (same strings, same split) are drawn once with a label that tells how many they are.
#include <cstdint>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"

namespace tarvik {

class TSubArray;

inline constexpr TPlotColor kMixedOrient1Color = 0xFFC0C0;  // RGB(192, 192, 255)
inline constexpr TPlotColor kMixedOrient2Color = 0xFF80FF;  // RGB(255, 128, 255)

// One drawn inverter box, in data units of the axes.
struct TMixedInvBox {
  int32_t NoInverter = 1;   // the inverter that stands for the pattern
  int32_t NString = 0;
  int32_t NStr1 = 0;        // strings on orientation #1 (as the sub-array reports them)
  double Y0 = 0.1;          // bottom of the box
  std::string Label;        // empty for a sub-array with one inverter
};

struct TMixedInvDistribLayout {
  double XMin = 0, XMax = 2, YMin = 0, YMax = 1;
  bool MultiMPPT = false;
  int32_t NbMPPT = 1;
  bool OneInverter = false;  // its frame is drawn over 0..2 before XMin applies
  std::vector<TMixedInvBox> Boxes;
};

inline constexpr double kMixedInvBoxHeight = 0.8;

// The strings of inverter aNo (1-based) and, of them, those on orientation #1, as the plot reads the sub-array.
struct TMixedInvStrings {
  int32_t NString = 0, NStr1 = 0;
};

// The boxes from the strings of each inverter (aStrings[i] for inverter i + 1).
TMixedInvDistribLayout MixedInvDistribLayout(const std::vector<TMixedInvStrings>& aStrings, bool aMultiMPPT,
                                             int32_t aNbMPPT);
TMixedInvDistribLayout MixedInvDistribLayout(const TSubArray& aSubArray);

class TMixedInvDistribPlot : public TPlotCourbe {
 public:
  explicit TMixedInvDistribPlot(const TSubArray* aSubArray);
  void Paint() override;
  // One box: its fills, outline (channel 1), MPPT separations (channel 2), string lines (channel 3), label.
  void PaintInverter(const TMixedInvDistribLayout& aLayout, const TMixedInvBox& aBox);

  const TSubArray* SubArrayPlt = nullptr;
  // The layout of the last paint (for the dialog's tests and read-outs).
  TMixedInvDistribLayout Layout;
  int32_t fXInvPaint = 0;
};

}  // namespace tarvik
