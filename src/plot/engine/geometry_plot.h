#pragma once
// The drawing of the geometry kernel's points, segments and polygons on a plot: the kernel draws nothing itself.
// Coordinates in page mm with aObj, else in the units of the plot's axes.
#include <string>

#include "geometry/polygons.h"
#include "geometry/segments.h"
#include "plot/engine/plot_base.h"

namespace tarvik {

// The closed polygon with the canvas's current pen and brush: filled (aFillMotif 0, the brush as it is; any other
// motif only the outline), its outline in the line format; aPoints marks each vertex with a dot, aVertexNumbers
// writes its number beside it. Nothing for fewer than 2 vertices.
void Plot(TPlot& aPlot, const TPoly2D& aPoly, bool aObj, TLineFmt aLineFmt, bool aPoints = false, int aFillMotif = 0,
          bool aVertexNumbers = false);
// The polygon filled and outlined in a colour, in the axes' units; the canvas's pen and brush are left as they were.
void FillColor(TPlot& aPlot, const TPoly2D& aPoly, TPlotColor aColor);
// A dot of aRadius mm in a colour, and the comment beside it when there is one.
void Plot(TPlot& aPlot, const TPoint2D& aPoint, bool aObj, double aRadius, TPlotColor aColor,
          const std::string& aComment = {});
// The segment in the line format, with the canvas's current pen colour.
void Plot(TPlot& aPlot, const TSegment2D& aSegment, bool aObj, TLineFmt aLineFmt);

}  // namespace tarvik
