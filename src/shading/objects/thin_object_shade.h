#pragma once
// The soft shade of a thin object (a pole, a wire, a bar) held at some distance above a row of PV cells. Seen from
// a cell, such an object hides only a part of the sun disc, so that its shade is a band of partial shading rather
// than a sharp shadow. The cross-section: the object's centre at height ObjectHeight above the cells' line, the sun
// drawn at SunHeight above it with the disc the object sees; lengths in metres, shading factors in percent.
#include <vector>

namespace tarvik {

struct TThinObjectShade {
  double ObjectWidth = 0.02;   // W
  double ObjectHeight = 30.0;  // Ho, the distance between the cells and the object
  double SunHeight = 60.0;     // Hs, where the sun stands in the cross-section (above the object)
  double SunXCenter = 0.0;     // Xs
  double CellSize = 0.156;
  double InterCells = 0.01;
  // The cells' sweep starts with the sun this far from the -X horizon (89.2 degrees) and ends as far past overhead.
  static constexpr double kCellsStartAngle = 1.556833468;

  struct TPoint {
    double X = 0.0, Y = 0.0;
  };
  // The shading factor along the cells' line, over the shade.
  struct TDistribution {
    std::vector<TPoint> Points;  // 20 points from LimL to LimR, Y in %
    double Max = 0.0;            // %
    double LimL = 0.0, LimR = 0.0;
    double HalfWidth = 0.0;  // width of the shade at half its maximum
    double Integral = 0.0;   // of the factor over the shade, fraction x m
  };
  // The average shading (%) of three neighbouring cells while the sun crosses the object, against the sun's angle
  // (degrees, from 89.2 to 90.8, 90 overhead).
  struct TCellsLoss {
    std::vector<TPoint> Left, Centre, Right;
    double Max = 0.0;  // the largest average of one cell, %
  };

  // The sun's diameter at its height as the object sees it; the disc as drawn (less the object's width).
  double SunDiameter() const;
  double SunDiamDrawing() const;
  // The drawn disc's thickness: a fifth of its drawn diameter.
  double SunThickness() const;
  // Where the line from the sun's centre through the object's centre meets the cells' line.
  double GroundXCenter() const;
  // The ends of the shade: the lines from the sun's edges past the object's edges.
  double LimitShadeXL() const;
  double LimitShadeXR() const;
  // The elevation of the sun's centre seen from the object, from the -X horizon (0 to pi; pi / 2 overhead).
  double SunAngle() const;
  // The share (0 to 1) of the sun disc that the object hides, seen from point aX of the cells' line. An object
  // lying on the cells (distance 0) hides the whole sun over its width and nothing beside it.
  double ShadingFactor(double aX) const;
  TDistribution ShadingDistribution() const;
  // The three cells as the sun crosses: none for a cell of no width.
  TCellsLoss CellsLoss() const;
};

}  // namespace tarvik
