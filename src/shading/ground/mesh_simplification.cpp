#include "shading/ground/mesh_simplification.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tarvik {

namespace mesh_simpl_detail {
constexpr double kTol = 1e-9;

TVector3f Normalised(TVector3f v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? TVector3f{v.x / len, v.y / len, v.z / len} : v;
}
}  // namespace mesh_simpl_detail

double TSymetricMatrix::Det(int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33) const {
  const auto m = [this](int i) { return M.at(static_cast<size_t>(i)); };
  return m(a11) * m(a22) * m(a33) + m(a13) * m(a21) * m(a32) + m(a12) * m(a23) * m(a31) - m(a13) * m(a22) * m(a31) -
         m(a11) * m(a23) * m(a32) - m(a12) * m(a21) * m(a33);
}

TSymetricMatrix TSymetricMatrix::operator+(const TSymetricMatrix& o) const {
  TSymetricMatrix r;
  for (size_t i = 0; i < 10; ++i) r.M[i] = M[i] + o.M[i];
  return r;
}

double TMeshSimplification::Threshold(int iteration, double agressiveness) {
  return 1e-9 * std::pow(double(iteration + 3), agressiveness);
}

double TMeshSimplification::vertex_error(const TSymetricMatrix& q, double x, double y, double z) {
  return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
         2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
}

double TMeshSimplification::calculate_error(int id_v1, int id_v2, TVector3f& p_result) const {
  using namespace mesh_simpl_detail;
  const TTriangleVertex& a = vertices[size_t(id_v1)];
  const TTriangleVertex& b = vertices[size_t(id_v2)];
  const TSymetricMatrix q = a.q + b.q;
  const bool both_border = a.border == 1 && b.border == 1;
  const double det = q.Det(0, 1, 2, 1, 4, 5, 2, 5, 7);
  if (std::fabs(det) <= kTol || both_border) {
    const TVector3f p1 = a.p, p2 = b.p;
    const TVector3f p3{(p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f, (p1.z + p2.z) * 0.5f};
    const double e1 = vertex_error(q, p1.x, p1.y, p1.z), e2 = vertex_error(q, p2.x, p2.y, p2.z),
                 e3 = vertex_error(q, p3.x, p3.y, p3.z);
    const double error = std::min(e1, std::min(e2, e3));
    if (e1 == error) p_result = p1;
    if (e2 == error) p_result = p2;
    if (e3 == error) p_result = p3;
    return error;
  }
  p_result.x = float(-1.0 / det * q.Det(1, 2, 3, 4, 5, 6, 5, 7, 8));
  p_result.y = float(1.0 / det * q.Det(0, 2, 3, 1, 5, 6, 2, 7, 8));
  p_result.z = float(-1.0 / det * q.Det(0, 1, 3, 1, 4, 6, 2, 5, 8));
  return vertex_error(q, p_result.x, p_result.y, p_result.z);
}

bool TMeshSimplification::flipped(TVector3f p, int /*i0*/, int i1, const TTriangleVertex& v0,
                                  std::vector<int>& deleted) const {
  using namespace mesh_simpl_detail;
  bool result = false;
  for (int k = 0; k < v0.tcount; ++k) {
    const TTriangleVertexRef& ref = refs[size_t(v0.tstart + k)];
    const TTriangle& t = triangles[size_t(ref.tid)];
    if (t.deleted == 1) continue;
    const int s = ref.tvertex;
    const int id1 = t.v[size_t((s + 1) % 3)], id2 = t.v[size_t((s + 2) % 3)];
    if (id1 == i1 || id2 == i1) {
      deleted[size_t(k)] = 1;
      continue;
    }
    const TVector3f d1 = Normalised(vertices[size_t(id1)].p - p), d2 = Normalised(vertices[size_t(id2)].p - p);
    if (std::fabs(DotProduct3f(d1, d2)) > 0.999 + kTol) {
      result = true;
      continue;
    }
    deleted[size_t(k)] = 0;
    const TVector3f n = Normalised(CrossProduct3f(d1, d2));
    if (DotProduct3f(n, t.n) < 0.2 - kTol) result = true;
  }
  return result;
}

void TMeshSimplification::update_triangles(int i0, const TTriangleVertex& v, const std::vector<int>& deleted,
                                           int& deleted_triangles) {
  TVector3f p;
  for (int k = 0; k < v.tcount; ++k) {
    const TTriangleVertexRef r = refs[size_t(v.tstart + k)];
    TTriangle& t = triangles[size_t(r.tid)];
    if (t.deleted == 1) continue;
    if (deleted[size_t(k)] == 1) {
      t.deleted = 1;
      ++deleted_triangles;
      continue;
    }
    t.v[size_t(r.tvertex)] = i0;
    t.dirty = 1;
    t.err[0] = calculate_error(t.v[0], t.v[1], p);
    t.err[1] = calculate_error(t.v[1], t.v[2], p);
    t.err[2] = calculate_error(t.v[2], t.v[0], p);
    t.err[3] = std::min(t.err[0], std::min(t.err[1], t.err[2]));
    refs.push_back(r);
  }
}

void TMeshSimplification::update_mesh(int iteration) {
  using namespace mesh_simpl_detail;
  if (iteration > 0) {
    std::erase_if(triangles, [](const TTriangle& t) { return t.deleted == 1; });
  }
  if (iteration == 0) {
    for (auto& v : vertices) v.q = TSymetricMatrix{};
    for (auto& t : triangles) {
      const TVector3f p0 = vertices[size_t(t.v[0])].p, p1 = vertices[size_t(t.v[1])].p,
                      p2 = vertices[size_t(t.v[2])].p;
      const TVector3f n = Normalised(CrossProduct3f(p1 - p0, p2 - p0));
      t.n = n;
      const TSymetricMatrix plane = TSymetricMatrix::Make(n.x, n.y, n.z, -DotProduct3f(n, p0));
      for (int j = 0; j < 3; ++j) vertices[size_t(t.v[size_t(j)])].q = vertices[size_t(t.v[size_t(j)])].q + plane;
    }
  }
  for (auto& v : vertices) {
    v.tstart = 0;
    v.tcount = 0;
  }
  for (const auto& t : triangles) {
    for (int j = 0; j < 3; ++j) ++vertices[size_t(t.v[size_t(j)])].tcount;
  }
  int tstart = 0;
  for (auto& v : vertices) {
    v.tstart = tstart;
    tstart += v.tcount;
    v.tcount = 0;
  }
  refs.assign(triangles.size() * 3, {});
  for (size_t i = 0; i < triangles.size(); ++i) {
    const TTriangle& t = triangles[i];
    for (int j = 0; j < 3; ++j) {
      TTriangleVertex& v = vertices[size_t(t.v[size_t(j)])];
      refs[size_t(v.tstart + v.tcount)] = {int32_t(i), j};
      ++v.tcount;
    }
  }
  if (iteration == 0) {
    // Open boundary: a neighbour that appears in only one triangle of a vertex's fan lies on a border edge.
    for (auto& v : vertices) v.border = 0;
    std::vector<int32_t> vcount, vids;
    for (auto& v : vertices) {
      vcount.clear();
      vids.clear();
      for (int j = 0; j < v.tcount; ++j) {
        const TTriangle& t = triangles[size_t(refs[size_t(v.tstart + j)].tid)];
        for (int k = 0; k < 3; ++k) {
          const int32_t id = t.v[size_t(k)];
          size_t ofs = 0;
          while (ofs < vids.size() && vids[ofs] != id) ++ofs;
          if (ofs == vids.size()) {
            vids.push_back(id);
            vcount.push_back(1);
          } else {
            ++vcount[ofs];
          }
        }
      }
      for (size_t j = 0; j < vids.size(); ++j) {
        if (vcount[j] == 1) vertices[size_t(vids[j])].border = 1;
      }
    }
    AddBorderQuadrics();
    // The errors, once every quadric is summed (border vertices count in calculate_error).
    TVector3f p;
    for (auto& t : triangles) {
      for (int j = 0; j < 3; ++j) t.err[size_t(j)] = calculate_error(t.v[size_t(j)], t.v[size_t((j + 1) % 3)], p);
      t.err[3] = std::min(t.err[0], std::min(t.err[1], t.err[2]));
    }
  }
}

void TMeshSimplification::AddBorderQuadrics() {
  using namespace mesh_simpl_detail;
  // An open edge (one triangle only) adds to both its ends the quadric of the plane through the edge standing
  // upright on its triangle. On a flat mesh every collapse is otherwise free, and two border vertices would meet
  // at their midpoint, cutting corners off the outline; with it, a border vertex only slides along its own border
  // line, so the outline and the area it encloses stay.
  std::unordered_map<uint64_t, int> uses;
  uses.reserve(triangles.size() * 3);
  auto key = [](int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
  };
  for (const auto& t : triangles) {
    for (int j = 0; j < 3; ++j) ++uses[key(t.v[size_t(j)], t.v[size_t((j + 1) % 3)])];
  }
  constexpr double kBorderWeight = 1000.0;
  for (const auto& t : triangles) {
    for (int j = 0; j < 3; ++j) {
      const int32_t a = t.v[size_t(j)], b = t.v[size_t((j + 1) % 3)];
      if (uses[key(a, b)] != 1) continue;
      const TVector3f pa = vertices[size_t(a)].p, pb = vertices[size_t(b)].p;
      const TVector3f n = Normalised(CrossProduct3f(pb - pa, t.n));
      TSymetricMatrix q = TSymetricMatrix::Make(n.x, n.y, n.z, -DotProduct3f(n, pa));
      for (double& m : q.M) m *= kBorderWeight;
      vertices[size_t(a)].q = vertices[size_t(a)].q + q;
      vertices[size_t(b)].q = vertices[size_t(b)].q + q;
    }
  }
}

void TMeshSimplification::compact_mesh() {
  for (auto& v : vertices) v.tcount = 0;
  size_t dst = 0;
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i].deleted) continue;
    triangles[dst] = triangles[i];
    for (int j = 0; j < 3; ++j) vertices[size_t(triangles[dst].v[size_t(j)])].tcount = 1;
    ++dst;
  }
  triangles.resize(dst);
  dst = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (vertices[i].tcount == 0) continue;
    vertices[i].tstart = int32_t(dst);
    vertices[dst].p = vertices[i].p;
    ++dst;
  }
  for (auto& t : triangles) {
    for (int j = 0; j < 3; ++j) t.v[size_t(j)] = vertices[size_t(t.v[size_t(j)])].tstart;
  }
  vertices.resize(dst);
}

bool TMeshSimplification::simplify_mesh(int target_count, int loopIterations, double agressiveness) {
  using namespace mesh_simpl_detail;
  // A triangle naming a vertex that does not exist would be read out of range: such input is refused whole.
  const int nv = int(vertices.size());
  for (const auto& t : triangles) {
    for (int32_t id : t.v) {
      if (id < 0 || id >= nv) return false;
    }
  }
  for (auto& t : triangles) t.deleted = 0;
  int deleted_triangles = 0;
  const int triangle_count = int(triangles.size());
  std::vector<int> deleted0, deleted1;
  for (int iteration = 0; iteration <= loopIterations; ++iteration) {
    if (triangle_count - deleted_triangles <= target_count) break;
    update_mesh(iteration);
    for (auto& t : triangles) t.dirty = 0;
    const double threshold = Threshold(iteration, agressiveness);
    bool reached = false;
    for (size_t ti = 0; ti < triangles.size() && !reached; ++ti) {
      const TTriangle& t = triangles[ti];
      if (t.err[3] > threshold + kTol || t.deleted == 1 || t.dirty == 1) continue;
      for (int j = 0; j < 3; ++j) {
        if (!(triangles[ti].err[size_t(j)] < threshold - kTol)) continue;
        const int i0 = triangles[ti].v[size_t(j)];
        const int i1 = triangles[ti].v[size_t((j + 1) % 3)];
        TTriangleVertex& v0 = vertices[size_t(i0)];
        const TTriangleVertex& v1 = vertices[size_t(i1)];
        if (v0.border != v1.border) continue;
        TVector3f p;
        calculate_error(i0, i1, p);
        deleted0.resize(size_t(v0.tcount));
        deleted1.resize(size_t(v1.tcount));
        if (flipped(p, i0, i1, v0, deleted0) || flipped(p, i1, i0, v1, deleted1)) continue;
        v0.p = p;
        v0.q = v0.q + v1.q;
        const int tstart = int(refs.size());
        const TTriangleVertex v0copy = v0, v1copy = vertices[size_t(i1)];
        update_triangles(i0, v0copy, deleted0, deleted_triangles);
        update_triangles(i0, v1copy, deleted1, deleted_triangles);
        const int appended = int(refs.size()) - tstart;
        TTriangleVertex& v0after = vertices[size_t(i0)];
        if (appended > v0after.tcount) v0after.tstart = tstart;
        v0after.tcount = appended;
        break;
      }
      reached = triangle_count - deleted_triangles <= target_count;
    }
  }
  compact_mesh();
  return true;
}

}  // namespace tarvik
