#pragma once
// The points of a ground chosen for a move, and the points around them taken along with a weight that fades with
// the distance (the "extended selection"). A point chosen directly has the weight 101 and moves whole; a point
// reached by the extension has a weight from 0 to 100 and moves by that share of the displacement.
#include <cstdint>
#include <map>

#include "geometry/vertex_arrays.h"

namespace tarvik {

inline constexpr double kGroundDirectWeight = 101.0;

// The exponent of the fall of the weight for an accentuation of -100 to 100: 11 to 100 give 1.1 to 10 (the weight
// stays high longer), -1 to 10 give 1 (a straight fall), -2 to -100 give 0.98 to 0 (it falls at once).
double GroundExtSelExponent(int aAccent);

// The weight at distance aDist of a point chosen directly, for a reach aReach (> 0) ending with the weight aEndWeight
// (0 to 100): 100 - (100 - aEndWeight) x (aDist / aReach)^exponent. A point on the chosen one (distance 0) takes
// 100; an exponent of 0 gives aEndWeight over the whole reach.
double GroundExtSelWeight(double aDist, double aReach, int aEndWeight, int aAccent);

// The extension of bSelection over the points of aVertices: the points chosen directly keep 101, every other weight
// is made anew from them (the largest over the chosen points within the reach). With a reach of 0 or less (or no
// finite reach) the weights in the table are left as they are: a former extension stays.
void ExtendGroundSelection(const TVertexArray& aVertices, std::map<int32_t, double>& bSelection, double aReach,
                           int aEndWeight, int aAccent);

// The points moved by aShift: a point chosen directly by the whole of it, an extended one by its weight / 100.
void MoveGroundSelection(TVertexArray& bVertices, const std::map<int32_t, double>& aSelection, TVector3f aShift);

// The first point chosen directly (the one the move tool stands on), -1 for none.
int32_t FirstDirectGroundPoint(const std::map<int32_t, double>& aSelection);

// The number of triangles offered for a simplification of a mesh of aTriangles: two thirds of it, rounded, plus 1.
int GroundWantedPolygons(int aTriangles);

}  // namespace tarvik
