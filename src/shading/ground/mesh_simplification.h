#pragma once
// Reduction of a triangle mesh toward a target count of triangles by edge collapse under the quadric error metric,
// without a priority queue: the triangles are swept in passes, each collapsing every edge whose error lies below a
// threshold that grows from pass to pass. The surviving vertex moves where the summed plane quadrics are least; a
// collapse that would fold or flatten a neighbouring triangle is refused, and vertices on open boundaries are kept
// in place, so a terrain keeps its outline.
//
// The caller fills vertices (p) and triangles (v), calls simplify_mesh, and reads both back, compacted and
// renumbered in their former order.
#include <array>
#include <cstdint>
#include <vector>

#include "geometry/vertex_arrays.h"

namespace tarvik {

// The upper triangle of a symmetric 4 x 4 matrix: a11, a12, a13, a14, a22, a23, a24, a33, a34, a44.
struct TSymetricMatrix {
  std::array<double, 10> M{};
  // The upper triangle given whole (a11, a12, a13, a14, a22, a23, a24, a33, a34, a44).
  static TSymetricMatrix Make(const std::array<double, 10>& aValues) { return {aValues}; }
  static TSymetricMatrix Make(double a, double b, double c, double d) {
    return {{a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d}};
  }
  double operator[](int i) const { return M[size_t(i)]; }
  // The 3 x 3 determinant of the elements at those indices; an index outside 0..9 throws std::out_of_range.
  double Det(int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33) const;
  TSymetricMatrix operator+(const TSymetricMatrix& o) const;
};

struct TTriangle {
  std::array<int32_t, 3> v{};
  std::array<double, 4> err{};  // edges 0-1, 1-2, 2-0, and the least of them
  int32_t deleted = 0;
  int32_t dirty = 0;
  TVector3f n{};
};

struct TTriangleVertex {
  TVector3f p{};
  int32_t tstart = 0;
  int32_t tcount = 0;
  TSymetricMatrix q;
  int32_t border = 0;
};

struct TTriangleVertexRef {
  int32_t tid = 0;
  int32_t tvertex = 0;
};

class TMeshSimplification {
 public:
  // At most loopIterations + 1 passes; the threshold of pass k is 1e-9 (k + 3)^agressiveness. False, the mesh left
  // as it was, when a triangle names a vertex that does not exist.
  [[nodiscard]] bool simplify_mesh(int target_count, int loopIterations = 100, double agressiveness = 7.0);

  std::vector<TTriangle> triangles;
  std::vector<TTriangleVertex> vertices;
  std::vector<TTriangleVertexRef> refs;

  // The threshold of one pass.
  static double Threshold(int iteration, double agressiveness);

 private:
  void update_mesh(int iteration);
  double calculate_error(int id_v1, int id_v2, TVector3f& p_result) const;
  static double vertex_error(const TSymetricMatrix& q, double x, double y, double z);
  bool flipped(TVector3f p, int i0, int i1, const TTriangleVertex& v0, std::vector<int>& deleted) const;
  void update_triangles(int i0, const TTriangleVertex& v, const std::vector<int>& deleted, int& deleted_triangles);
  void compact_mesh();
  void AddBorderQuadrics();
};

}  // namespace tarvik
