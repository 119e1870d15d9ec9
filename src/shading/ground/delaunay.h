#pragma once
// Delaunay triangulation of points in the horizontal plane (heights take no part), by incremental insertion into a
// super-triangle: the points are sorted by x and inserted one after the other; every triangle caches its
// circumcircle, and a triangle whose circle lies wholly left of the point being inserted is finished and never
// tested again. The ground object and the import of ground points use it: add the points with their own numbers,
// mesh, read the triangles back through the numbers.
//
// Storage grows with the points (no fixed tables). The live triangles are filed by the horizontal bands their
// circles cover, so an insertion looks only at the triangles of its point's band: it costs what the triangles
// around the point cost, not what the whole sweep front costs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/core/error_list.h"

namespace tarvik {

struct dVertex {
  double x = 0.0;
  double y = 0.0;
  int32_t n = 0;  // the caller's number of the point, carried along when the points are sorted
};

struct dTriangle {
  int32_t vv0 = 0, vv1 = 0, vv2 = 0;  // 0-based numbers into the sorted vertex table
  double xc = 0.0, yc = 0.0, r = 0.0;  // circumcircle
};

// Asked about once a second with the fraction done and the count of points inserted; true asks to stop.
using TDelaunayProgress = std::function<bool(double fraction, int done, int total)>;

class TDelaunay {
 public:
  void AddPoint(double aX, double aY, int32_t aN) { Vertex.push_back({aX, aY, aN}); }
  int NPoints() const { return static_cast<int>(Vertex.size()); }
  // Sorts the points by x and triangulates them (three points or more; fewer leave the triangles as they were).
  // Points repeated exactly are meshed once (the later copies are left out and counted in Errors). False when the
  // progress asked to stop: no triangles then.
  bool Mesh(const TDelaunayProgress& progress = {});
  int NTriangles() const { return static_cast<int>(Triangle.size()); }

  // After Mesh: the points sorted by x (each keeps its number), and the triangles, clockwise seen with y upward.
  std::vector<dVertex> Vertex;
  std::vector<dTriangle> Triangle;
  // Degenerate inputs met while meshing (repeated points, triangles whose corners lie on one line), one record
  // each kind with its count; never a message from the worker that meshes.
  TErrorList Errors;
  int NCoincident = 0;
  int NRepeated = 0;

  // Whether (xp, yp) lies inside or on the circumcircle of the triangle (x1..y3); the circle in xc, yc, r. False
  // for corners on one line (no circle).
  static bool PointInCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
                                  double y3, double& xc, double& yc, double& r);
};

}  // namespace tarvik
