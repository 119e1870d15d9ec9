#pragma once
// A profile shown as a plot of its own: the editable profile plot with its titles, the power maximum of a current
// or power curve in its subtitle and its axis titles (what the profile plot window shows), and a profile's points
// drawn into a channel of any curve plot.
#include <cstdint>
#include <memory>
#include <string>

#include "plot/editing/cubic_plot.h"

namespace tarvik {

// Option bits of the profile plot besides those of TCubicPlot::PlotOptions (which receive the whole set).
inline constexpr int32_t kPrfPlotPMax = 1 << 6;         // the power maximum (first maximum) in the subtitle
inline constexpr int32_t kPrfPlotPMaxBothEnds = 1 << 7;  // the maxima seen from both ends in the subtitle

// The editable plot of aProfile (a window's plot, its curve drawn with NPtsMax steps) titled aTitle1 / aTitle2;
// bit 2 of aOptions titles current against voltage, bit 3 power against voltage (bit 3 wins), bits 6 and 7 put the
// power maximum into the subtitle.
std::unique_ptr<TCubicPlot> MakeProfilePlot(TProfile& aProfile, int32_t aOptions, const std::string& aTitle1,
                                            const std::string& aTitle2);

// The points in use of aProfile into channel aNoChannel (1 to 5) of aPlotC, drawn as separate points in aColor
// (nothing for no plot or another channel). Called while the plot paints.
void PlotTableC(const TProfile& aProfile, TPlotCourbe* aPlotC, int aNoChannel, TPlotColor aColor);

}  // namespace tarvik
