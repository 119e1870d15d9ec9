#pragma once
// Single-precision vertex arrays: the vertex lists of the 3D scene (faces, shading objects) and the free routines on
// them. Coordinates are metres, angles radians unless a routine's name says degrees.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

struct TVector3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct TVector4f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

using TVertexArray = std::vector<TVector3f>;
// Screen handles read and write vertex i of a polygon through this pointer.
using PVertexArray = TVertexArray*;

struct TAABB {
  TVector3f Min;
  TVector3f Max;
};

struct TEdge {
  TVector3f A;
  TVector3f B;
  int32_t AFaceIndex = 0;
  int32_t BFaceIndex = 0;
  int32_t AObjIndex = 0;
  int32_t BObjIndex = 0;
};

struct TSimpleEdge {
  int32_t A = 0;
  int32_t B = 0;
};

enum class TAxis : uint8_t { axisX, axisY, axisZ };
struct TAxisSelection {
  bool X = false;
  bool Y = false;
  bool Z = false;
  bool Contains(TAxis a) const { return a == TAxis::axisX ? X : (a == TAxis::axisY ? Y : Z); }
};

inline TVector3f operator+(TVector3f a, TVector3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TVector3f operator-(TVector3f a, TVector3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TVector3f operator*(TVector3f a, float f) { return {a.x * f, a.y * f, a.z * f}; }
TVector3f CrossProduct3f(TVector3f a, TVector3f b);
double VectorLength3f(TVector3f v);

bool SameVertex(TVector3f a, TVector3f b, double tolerance);
bool SameEdge(const TEdge& e1, const TEdge& e2, double tolerance);
// Every vertex of a matches a distinct vertex of b and every vertex of b is matched.
bool SameVertexSet(const TVertexArray& a, const TVertexArray& b, double tolerance);
TVector3f LerpVertex(TVector3f a, TVector3f b, double t);
// The caller must not pass an empty array.
TVector3f VerticesBarycenter(const TVertexArray& v);
// Minimum corner first; an empty array gives Min = +inf and Max = -inf.
TAABB VerticesAABB(const TVertexArray& v);
double DotProduct3f(TVector3f a, TVector3f b);
void TranslateVertices(TVertexArray& v, TVector3f by);
void ScaleVertices(TVertexArray& v, double factor);

void RotateVertexAroundX(TVector3f& v, double angle);
void RotateVertexAroundY(TVector3f& v, double angle);
// Clockwise seen from +Z for a positive angle.
void RotateVertexAroundZ(TVector3f& v, double angle);
void RotateVerticesAroundX(TVertexArray& v, double angle);
void RotateVerticesAroundY(TVertexArray& v, double angle);
void RotateVerticesAroundZ(TVertexArray& v, double angle);
void RotateVerticesAroundZAt(TVertexArray& v, TVector3f centre, double angle);
void RotateVerticesAroundYAt(TVertexArray& v, TVector3f centre, double angle);
// A turn about Z by azim, then about the new X axis by tilt.
void RotateVertexAzimTilt(TVector3f& v, double azim, double tilt);
void RotateVerticesAzimTilt(TVertexArray& v, double azim, double tilt);

// Angle from +Y towards +X (north towards east) in [0, 2pi).
double VectorAzimuth3f(TVector3f v);
// Elevation above the XY plane; 0 for a null vector.
double VectorZenith3f(TVector3f v);
// Angle at b between ba and bc in degrees. Mode 0: 0..90; 1: 0..180; 2: -180..180 (sign of the z of ba x bc);
// 3: 0..360 counter-clockwise in the XY plane.
double VertexAngleDeg(const TVector3f& a, const TVector3f& b, const TVector3f& c, int mode);
double VertexAngleDegV(TVector3f a, TVector3f b, TVector3f c, int mode);

// Unit normal by the right-hand rule; (0, 0, 0) for fewer than 3 distinct vertices.
TVector3f PolygonNormal(const TVertexArray& v);
// Area of the horizontal projection, always positive.
double PolygonAreaXY(const TVertexArray& v);
// True area of a plane polygon in space.
double PolygonArea3D(const TVertexArray& v);

struct TTriangleCross {
  TVector3f Cross;
  double LenAB = 0.0;
  double LenAC = 0.0;
  double LenCross = 0.0;
  double Ratio = 0.0;  // LenCross / (LenAB * LenAC): the sine of the angle at A, 0 when degenerate
};
TTriangleCross TriangleCross(TVector3f a, TVector3f b, TVector3f c);

// Segment ab against the plane through c of normal n.
bool IntersectSegmentPlane3f(TVector3f a, TVector3f b, TVector3f c, TVector3f n, TVector3f& i);
// Segments ab and cd in x and y.
bool IntersectSegments2D(TVector3f a, TVector3f b, TVector3f c, TVector3f d, TVector3f& p);
bool IsEdgeRing(const std::vector<TEdge>& edges, const std::vector<int32_t>& ring);
bool AABB2DOverlap(const TAABB& a, const TAABB& b, double margin);
std::string VertexToStr(TVector3f v, int width, int decimals);

}  // namespace tarvik
