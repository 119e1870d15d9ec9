#pragma once
// What the plot window decides without a screen: whether a mouse press lies on an axis line (a double click
// there opens the axes dialog), the text of the curves' values for the clipboard, and the name proposed for a saved
// picture of the plot.
#include <string>

namespace tarvik {

class TPlot;
class TPlotCourbe;

// Pixels from an axis line within which a press counts as on it.
inline constexpr int kPlotAxisHitPixels = 10;

// Whether the press at (aX, aY), in the plot's pixels (Y downwards), is on an axis line: less than aTolerance
// pixels left or right of the vertical axis (the left margin) and not below the horizontal axis, or less than
// aTolerance pixels above or below the horizontal axis (the bottom margin) and not left of the vertical axis.
bool PlotAxisHit(const TPlot& aPlot, int aX, int aY, int aTolerance = kPlotAxisHitPixels);

// The values of the plot's curves as the clipboard gets them: the first title and a line break when it is not
// empty, the second title and a line break when it is not empty, then the curves' values as the plot writes them
// (numbers with the user's decimal character; the thread's setting is given back afterwards, also on an error).
std::string PlotValuesClipText(TPlotCourbe& aPlot);

// The picture name proposed in aFolder: "PVGraph0.png" with the character before the dot stepped to the first of
// "0".."9", "A".."Z" for which neither aFolder nor aFolder2 (may be empty) holds a file with that character there.
// Empty when all 36 are taken.
std::string NextPlotPictureName(const std::string& aFolder, const std::string& aFolder2);

}  // namespace tarvik
