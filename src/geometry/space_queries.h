#pragma once
// Queries on points, rays, segments and triangles in space: the picking of the 3D editor (a ray from the eye against
// the faces and vertices), the distance between two faces and the test of faces cutting through one another.
// Single-precision vertices in, double-precision arithmetic inside.

#include "geometry/vertex_arrays.h"

namespace tarvik {

// Crossing of the line through rayStart along rayVector with the plane through planePoint of normal planeNormal.
// False when the line is parallel to the plane (|n . d| <= 1e-9 |n| |d|); the crossing may lie behind the start.
bool RayPlaneIntersect(TVector3f rayStart, TVector3f rayVector, TVector3f planePoint, TVector3f planeNormal,
                       TVector3f& point);

// First crossing of the ray (rayStart, t >= 0 along rayVector) with the triangle v0 v1 v2, seen from either side.
// t is the distance along the ray in units of |rayVector|. False for a degenerate triangle, a ray in its plane or a
// triangle behind the start.
bool RayTriangleIntersect(TVector3f rayStart, TVector3f rayVector, TVector3f v0, TVector3f v1, TVector3f v2,
                          TVector3f& point, double& t);

// Distance from a point to the half-line starting at rayStart along rayVector (the start when the point lies behind
// it); the distance to the start for a null vector.
double PointRayDistance(TVector3f point, TVector3f rayStart, TVector3f rayVector);

// Shortest distance between the segments a0 a1 and b0 b1 (either may be a single point).
double SegmentSegmentDistance(TVector3f a0, TVector3f a1, TVector3f b0, TVector3f b1);

// 1 when the two triangles share at least one point (touching included), 0 otherwise. First the sides of each
// triangle's vertices against the other's plane (all strictly on one side: apart), then either the overlap of the
// two intervals that the triangles cut on the line where their planes meet, or, for coplanar triangles, the
// crossing of their edges and the containment of one in the other. A degenerate triangle (no plane) overlaps
// nothing. Tolerance: distances below 1e-7 times the triangles' size count as zero.
int TrianglesOverlap(TVector3f a0, TVector3f a1, TVector3f a2, TVector3f b0, TVector3f b1, TVector3f b2);

}  // namespace tarvik
