#pragma once
// Triangulation of plane polygons in space by ear clipping: concave outlines, holes bridged into their outer
// contour, collinear and repeated points, in time near-linear in the corners. Faces of the 3D scene with more than three vertices are drawn, picked and
// measured through their triangles.
//
// The plane is that of the outline's area vector (Newell's sum), so that a strongly concave outline keeps its true
// facing. Every triangle is turned to face the same way as the outline; a triangle whose unit normal then differs
// from the outline's by more than 0.001 in a component (a warped outline, a sliver) is dropped.

#include <cstdint>
#include <vector>

#include "geometry/vertex_arrays.h"

namespace tarvik {

// Unit area vector of a closed polygon in space (Newell): its normal by the right-hand rule, whatever its
// concavity; (0, 0, 0) for a polygon without area.
TVector3f PolygonAreaNormal(const TVertexArray& polygon);

// Triangles of a polygon as indices into it, three per triangle. False when no triangle results.
bool TriangulatePolygonIndices(const TVertexArray& polygon, std::vector<int32_t>& triangles);

// Triangles of an outer contour with holes (any orientation) as indices into the concatenation outer, holes[0],
// holes[1], ... False when no triangle results.
bool TriangulatePolygonWithHolesIndices(const TVertexArray& outer, const std::vector<TVertexArray>& holes,
                                        std::vector<int32_t>& triangles);

// Replaces a polygon of more than 3 points by the vertices of its triangles, three per triangle, all turned the
// way of the polygon; true when at least one triangle results, else the polygon is emptied. A polygon of 3 points
// or fewer is left as it is and answers false.
bool TriangulatePolygon(TVertexArray& polygon);
// TriangulatePolygon on every polygon, in place; true only when all succeed.
bool TriangulatePolygons(std::vector<TVertexArray>& polygons);

}  // namespace tarvik
