#pragma once
// Double-precision polygons of the site plan (TPoly2D) and of the 3D scene (TPoly3D). Vertices are numbered from 1.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/points.h"

namespace tarvik {

// Bits of TPoly2D::StatusPoint.
inline constexpr uint8_t kPolyPtInside = 1;
inline constexpr uint8_t kPolyPtOnSide = 2;    // on a side (a vertex lies on its two sides: both bits)
inline constexpr uint8_t kPolyPtOnVertex = 4;  // on a vertex
inline constexpr uint8_t kPolyPtOutside = 8;

class TPoly2D {
 public:
  explicit TPoly2D(int capacity = 0);
  static TPoly2D Create(int capacity = 0) { return TPoly2D(capacity); }

  int Count() const { return static_cast<int>(FPoints.size()); }
  int FCount() const { return Count(); }
  const std::vector<TPoint2D>& Points() const { return FPoints; }

  void FreeAll();
  void AddXY(double x, double y);
  void AddP(const TPoint2D& p);
  // Vertex n from 1, nullptr when empty. 0 or negative counts from the end (0 is the last vertex); one past the count
  // wraps once to the first.
  TPoint2D* P(int n);
  const TPoint2D* P(int n) const;
  // Inserts before vertex n (1-based; Count + 1 appends, n below 1 inserts first).
  void InsertXY(int n, double x, double y);
  // Index rules of P; nothing happens with fewer than 2 vertices.
  void DeleteP(int n);
  void Invert();
  // Makes this polygon a copy of the other.
  void Copy(const TPoly2D& other);
  // Turns every point about the origin (see TPoint2D::Rotation).
  void Rotation(double a);
  // Adds p to every vertex.
  void Translation(const TPoint2D& p);
  // Subtracts (x, y) from every vertex.
  void TranslationXY(double x, double y);

  // Bounds are 0 for an empty polygon.
  double GetXMin() const;
  double GetXMax() const;
  double GetYMin() const;
  double GetYMax() const;
  double PolyWidth() const { return GetXMax() - GetXMin(); }
  double PolyHeight() const { return GetYMax() - GetYMin(); }

  // Signed area, positive for a counter-clockwise order; without recompute the last computed value is returned.
  double Surface(bool recompute = true);
  // Same count and vertices equal in order within the tolerance.
  bool Equal(const TPoly2D& other, double tolerance) const;
  // Option 0: "n points:" and the vertices "(x, y)" on one line; any other option one line per vertex, "Point_i: X =
  // x, Y = y"; decimals 0 to 12.
  std::string DisplayStr(int option, int decimals = 2) const;
  // The positional form of older files: the vertex count (a 16-bit integer), then x and y of each vertex as reals.
  // efIOF_ReadError, the polygon unchanged, when the record ends early or announces a negative count.
  tErrorRec Read(TDOSStr& stream);
  // Inside (non-zero winding, coordinates rounded to the millimetre) or on the boundary; when not, any point of the
  // square of +- tolerance around it, in steps of 0.01 m, that is inside gives true.
  bool ContainsPoint(const TPoint2D& p, double tolerance) const;
  // Where a point lies, coordinates taken to the millimetre: kPolyPtInside or kPolyPtOutside by the count of the
  // sides a ray from it crosses, or, on the outline, kPolyPtOnSide, with kPolyPtOnVertex as well on a vertex (then
  // neither inside nor outside). bDistance: to the nearest vertex (infinite for an empty polygon).
  uint8_t StatusPoint(const TPoint2D& p, double& bDistance) const;
  // This polygon becomes the intersection of a and b (mode 1; their union for any other mode), empty when they do
  // not meet. With verifStatus set, an input of fewer than 3 vertices or of no area gives the empty polygon at once.
  // In the result, a vertex within epsiDist of the one kept before it is dropped, then a vertex within epsiLin of the
  // line through its neighbours. True when the result is not empty. Drawing the steps for debugging is the plot
  // layer's: this layer draws nothing.
  bool IntersectPoly(int mode, int verifStatus, double epsiDist, double epsiLin, const TPoly2D& a, const TPoly2D& b);
  // This polygon becomes the intersection of a and b (mode 1) or their union (other modes; mode 2 first cleans both
  // inputs), by clipping on coordinates rounded to 1e-5 m. Several result contours follow one another. False when clipping
  // failed (the polygon is then empty).
  bool IntersectPoly2(int mode, const TPoly2D& a, const TPoly2D& b);

 private:
  int Index(int n) const;  // 0-based, or -1
  std::vector<TPoint2D> FPoints;
  double FSurface = 0.0;
};

class TPoly3D {
 public:
  explicit TPoly3D(int capacity = 0);
  static TPoly3D Create(int capacity = 0) { return TPoly3D(capacity); }
  int Count() const { return static_cast<int>(FPoints.size()); }
  int FCount() const { return Count(); }
  const std::vector<TPoint3D>& Points() const { return FPoints; }
  void Clear() { FPoints.clear(); }
  void FreeAll() { Clear(); }
  void AddXYZ(double x, double y, double z) { FPoints.emplace_back(x, y, z); }
  void AddP(const TPoint3D& p) { FPoints.push_back(p); }
  // Vertex n from 1; nullptr out of range.
  TPoint3D* P(int n);
  const TPoint3D* P(int n) const;
  void Rotation(bool direct, double phi, double theta);
  void RotationOY(bool direct, double phi);
  // The positional form of older files: the vertex count (a 16-bit integer), then each point as TPoint3D::Read;
  // efIOF_ReadError, the polygon unchanged, as TPoly2D::Read.
  tErrorRec Read(TDOSStr& stream);

 private:
  std::vector<TPoint3D> FPoints;
};

}  // namespace tarvik
