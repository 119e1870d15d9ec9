#include <algorithm>
#include <cmath>
#include <numbers>

#include "shading/elementary/elem_shape_builder.h"
#include "util/math/math_angles.h"

namespace tarvik {

namespace elem_structures_detail {

constexpr TFaceKind kB = TFaceKind::fkBasic;
constexpr TFaceKind kD = TFaceKind::fkBasicDoubleSided;
// Counts given as reals are bounded so that a wild value in a file cannot make millions of faces.
constexpr int kMaxStructureCount = 1000;

int BoundedCount(double x, int lo) {
  if (!std::isfinite(x)) return lo;
  return int(std::clamp(x, double(lo), double(kMaxStructureCount)));
}
int NearestCount(double x, int lo) { return std::isfinite(x) ? BoundedCount(std::nearbyint(x), lo) : lo; }
int WholeCount(double x, int lo) { return std::isfinite(x) ? BoundedCount(std::trunc(x), lo) : lo; }

// Posts of a handrail: their count (at least 2), the first one's abscissa and their spacing; the whole part of the
// parameter is the count, its fractional part the share of the length left free at both ends.
struct TPostLayout {
  int n;
  double x0, spacing;
};
TPostLayout HandrailPosts(double length, double thickness, double posts) {
  const double p = std::isfinite(posts) ? posts + 1e-9 : 2.0;
  const int n = WholeCount(p, 2);
  const double q = p - std::trunc(p);
  const double x0 = length * 0.5 * q / (n - 1);
  return {n, x0, (length - thickness - 2 * x0) / (n - 1)};
}

TVector3f V(double x, double y, double z) { return {float(x), float(y), float(z)}; }

}  // namespace elem_structures_detail

void TElemShapeBuilder::Bar(const std::array<TVector3f, 4>& lo, const std::array<TVector3f, 4>& hi, TFaceKind kind) {
  const int32_t b = int32_t(v.size());
  for (const auto& p : lo) v.push_back(p);
  for (const auto& p : hi) v.push_back(p);
  for (int32_t j = 0; j < 4; ++j) {
    const int32_t k = (j + 1) % 4;
    Face(kind, {b + j, b + k, b + 4 + k, b + 4 + j});
  }
}

double ElemCatenary(double x, double halfSpan, double dip) {
  if (!(halfSpan > 0)) return 0.0;
  const double d = halfSpan * 8.38905610730815 / 5.43656366;  // half-span times cosh(1)
  return dip / (d - halfSpan) * (halfSpan * std::cosh(x / halfSpan) - d);
}

void BuildElemTree(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  const double ring[4][2] = {{P[6] / 2, 0}, {P[6] / 2, P[4]}, {P[5] / 2, P[3] + P[4]}, {P[5] / 2, P[2] + P[3] + P[4]}};
  for (const auto& r : ring)
    for (int k = 0; k < 8; ++k) {
      const double a = k * 2 * std::numbers::pi / 8;
      b.Add(r[0] * std::cos(a), r[0] * std::sin(a), r[1]);
    }
  b.Add(0, 0, P[1] + P[2] + P[3] + P[4]);
  // Trunk (second colour), underside of the crown, middle band: each ring joined to the next.
  for (int band = 0; band < 3; ++band) {
    const int32_t o = 8 * band;
    for (int32_t f = o; f < o + 7; ++f) b.Face(kB, {f, f + 1, f + 9, f + 8}, band == 0);
    b.Face(kB, {o + 7, o, o + 8, o + 15}, band == 0);
  }
  for (int32_t f = 24; f < 31; ++f) b.Face(kB, {f, f + 1, 32});
  b.Face(kB, {31, 24, 32});
}

void BuildElemCable(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  const int n = NearestCount(P[4], 2);
  const double step = P[1] / n, r = P[3] / 2;
  const double a60 = double(1.0471974f);
  const double c = r * std::cos(a60), s = r * std::sin(a60);
  double x = -P[1] / 2;
  const double sec[6][2] = {{r, 0}, {c, s}, {-c, s}, {-r, 0}, {-c, -s}, {c, -s}};
  for (const auto& p : sec) b.Add(x, p[0], p[1]);
  for (int32_t i = 1; i <= n; ++i) {
    x += step;
    const double dz = ElemCatenary(x, P[1] / 2, P[2]);
    for (const auto& p : sec) b.Add(x, p[0], p[1] + dz);
    for (int32_t j = 0; j <= 4; ++j) b.Face(kB, {6 * (i - 1) + j, 6 * i + j, 6 * i + j + 1, 6 * (i - 1) + j + 1});
    b.Face(kB, {6 * (i - 1) + 5, 6 * i + 5, 6 * i, 6 * (i - 1)});
  }
  const double slope = float(P[5] * kElemDegFactor);
  for (auto& p : b.v) RotateVertexAroundY(p, slope);
}

void BuildElemHandrail1(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  b.Add(0, 0, P[2] - P[3]), b.Add(P[1], 0, P[2] - P[3]), b.Add(P[1], 0, P[2]), b.Add(0, 0, P[2]);
  b.Face(kD, {0, 1, 2, 3});
  const TPostLayout posts = HandrailPosts(P[1], P[3], P[4]);
  double x = posts.x0;
  for (int32_t i = 1; i <= posts.n; ++i, x += posts.spacing) {
    const double top = P[2] - P[3] + 0.01;  // each post reaches into the crossbar
    b.Add(x, 0, 0), b.Add(x + P[3], 0, 0), b.Add(x + P[3], 0, top), b.Add(x, 0, top);
    b.Face(kD, {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
  }
}

void BuildElemHandrail2(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  const double t = P[4];
  b.Add(0, 0, P[2] - t), b.Add(P[1], 0, P[2] - t), b.Add(P[1], 0, P[2]), b.Add(0, 0, P[2]);
  b.Face(kD, {0, 1, 2, 3});
  b.Add(0, 0, P[3] - t), b.Add(P[1], 0, P[3] - t), b.Add(P[1], 0, P[3]), b.Add(0, 0, P[3]);
  b.Face(kD, {4, 5, 6, 7});
  const TPostLayout posts = HandrailPosts(P[1], t, P[5]);
  double x = posts.x0;
  for (int32_t p = 2; p <= posts.n + 1; ++p, x += posts.spacing) {
    // One post, near the middle, holds the top crossbar; the others stop just under it.
    const double top = p == (posts.n + 2) / 2 ? P[2] - t + 0.01 : P[2] - t - 0.01;
    b.Add(x, 0, 0), b.Add(x + t, 0, 0), b.Add(x + t, 0, top), b.Add(x, 0, top);
    b.Face(kD, {4 * p, 4 * p + 1, 4 * p + 2, 4 * p + 3});
  }
}

void BuildElemWindTurbine(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  double cs[6], sn[6];
  double a = 0;
  for (int k = 0; k < 6; ++k, a += std::numbers::pi / 3) cs[k] = std::cos(a), sn[k] = std::sin(a);
  // Mast.
  for (int k = 0; k < 6; ++k) b.Add(P[2] / 2 * cs[k], P[2] / 2 * sn[k], 0);
  for (int k = 0; k < 6; ++k) b.Add(P[3] / 2 * cs[k], P[3] / 2 * sn[k], P[1]);
  for (int32_t i = 0; i <= 4; ++i) b.Face(kB, {i, i + 1, i + 7, i + 6});
  b.Face(kB, {5, 0, 6, 11});
  // Nacelle: a hexagonal prism laid along y at the hub height.
  for (int ring = 0; ring < 2; ++ring)
    for (int k = 0; k < 6; ++k) b.Add(P[10] / 2 * cs[k], P[10] / 2 * sn[k], ring * P[9]);
  const TVector3f d = b.v[12] - b.v[14];
  const double m = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z) / 2;
  const double zh = P[1] + m / 2;
  for (size_t i = 12; i < 24; ++i) {
    auto& p = b.v[i];
    p.z = float(p.z - P[9] / 2);
    RotateVertexAroundX(p, double(1.5707964f));
    p.z = float(p.z + zh);
  }
  for (int32_t f = 0; f <= 4; ++f) b.Face(kB, {12 + f, 13 + f, 19 + f, 18 + f});
  b.Face(kB, {17, 12, 18, 23});
  b.Face(kB, {17, 16, 15, 14, 13, 12});
  // Three blades in front of the nacelle, turned about the hub's axis.
  const double y = P[9] / 2 + 0.1, w = P[6] / 2 * TanSafe(double(0.5235987f));
  const TVector3f blade[7] = {V(0, y, zh),
                              V(-P[6] / 2, y, zh + w),
                              V(-P[7] / 2, y, zh + w + P[5]),
                              V(-P[8] / 2, y, zh + w + P[4]),
                              V(P[8] / 2, y, zh + w + P[4]),
                              V(P[7] / 2, y, zh + w + P[5]),
                              V(P[6] / 2, y, zh + w)};
  auto turnAboutHub = [zh](TVector3f p, double angle) {
    p.z = float(p.z - zh);
    RotateVertexAroundY(p, float(angle));
    p.z = float(p.z + zh);
    return p;
  };
  const double first = P[11] * kElemDegFactor;
  const double turns[3] = {0.0, double(2.0943947f), double(4.1887894f)};
  TVector3f firstBlade[7];
  for (int k = 0; k < 7; ++k) firstBlade[k] = turnAboutHub(blade[k], first);
  for (double turn : turns) {
    std::vector<int32_t> idx;
    for (const auto& p : firstBlade) idx.push_back(b.Add(turn == 0.0 ? p : turnAboutHub(p, turn)));
    b.Face(kB, std::move(idx));
  }
}

void BuildElemElectricPylon(const TElemParams& P, TElemShapeBuilder& b) {
  using namespace elem_structures_detail;
  const double H = P[1];
  const double t = std::min(H, P[11]), h1 = std::min(H, P[6]), w = std::min(H, P[8]), hi = std::min(H, P[10]);
  const double W = P[4] / 2;
  // Half the taper at height z, added to half the top length to give the tower's half-length along x.
  auto m = [&](double z) { return H == 0 ? 0.0 : (H - z) / H * (P[2] - P[3]) / 2; };
  auto halfX = [&](double z) { return P[3] / 2 + m(z); };
  // Legs: a bar of section t x t inside each corner of the tower, from the ground to the top frame, through a ring
  // at H - t where the frame begins; each mirror keeps the faces turning outwards. The first leg, then its mirrors
  // with y made positive, with x made positive, and with both.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      const int32_t o = int32_t(b.v.size());
      for (double z : {0.0, H - t, H}) {
        const double x = sx * halfX(z), y = sy * W, ix = -sx * t, iy = -sy * t;
        b.Add(x, y, z), b.Add(x + ix, y, z), b.Add(x + ix, y + iy, z), b.Add(x, y + iy, z);
      }
      const bool mirrored = sx * sy < 0;
      for (int32_t j = 0; j < 4; ++j) {
        const int32_t k = (j + 1) % 4;
        std::vector<int32_t> f{o + j, o + k, o + 4 + k, o + 4 + j};
        if (mirrored) std::reverse(f.begin(), f.end());
        b.Face(kB, std::move(f));
      }
    }
  // Top frame: four beams along the top edges, on the legs' top rings (leg order: (-x,-y), (-x,+y), (+x,-y),
  // (+x,+y); ring at H - t starts at 4, ring at H at 8; corner 0 of a ring is the outer corner).
  auto legTop = [](int leg, int ring, int corner) { return int32_t(12 * leg + 4 * ring + corner); };
  const int edges[4][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}};
  for (const auto& e : edges) {
    const int32_t a0 = legTop(e[0], 1, 0), a1 = legTop(e[0], 2, 0), c0 = legTop(e[1], 1, 0), c1 = legTop(e[1], 2, 0);
    const int32_t ai0 = legTop(e[0], 1, 2), ai1 = legTop(e[0], 2, 2), ci0 = legTop(e[1], 1, 2), ci1 = legTop(e[1], 2, 2);
    b.Face(kB, {a0, c0, c1, a1});     // outer side
    b.Face(kB, {a1, c1, ci1, ai1});   // top
    b.Face(kB, {ai1, ci1, ci0, ai0}); // inner side
    b.Face(kB, {ai0, ci0, c0, a0});   // underside
  }
  // Lattice: crossed braces on the four faces of each 3 m section.
  auto brace = [&](TVector3f p0, TVector3f p1, TVector3f inward) {
    const TVector3f up{0, 0, float(t)};
    b.Bar({p0, p0 + up, p0 + up + inward, p0 + inward}, {p1, p1 + up, p1 + up + inward, p1 + inward}, kB);
  };
  const int sections = WholeCount(H / 3, 0);
  for (int k = 0; k < sections; ++k) {
    const double z0 = 3.0 * k, z1 = z0 + 3.0;
    for (int sx = -1; sx <= 1; sx += 2) {
      const double x = sx * halfX(z0);
      const TVector3f in{float(-sx * t), 0, 0};
      brace(V(x, -W, z0), V(x, W, z1 - t), in);
      brace(V(x, -W, z1 - t), V(x, W, z0), in);
    }
    for (int sy = -1; sy <= 1; sy += 2) {
      const double y = sy * W;
      const TVector3f in{0, float(-sy * t), 0};
      brace(V(-halfX(z0), y, z0), V(halfX(z1), y, z1 - t), in);
      brace(V(-halfX(z1), y, z1 - t), V(halfX(z0), y, z0), in);
    }
  }
  // Arms with their insulators; the last arm is lowered by half its width so that its braces end at the top.
  const int arms = WholeCount(P[5], 0);
  double z = h1;
  for (int i = 1; i <= arms; ++i) {
    if (i == arms) z -= w / 2;
    const double tip = P[7] / 2, ht = t / 2;
    b.Bar({V(-tip, -ht, z), V(tip, -ht, z), V(tip, ht, z), V(-tip, ht, z)},
          {V(-tip, -ht, z + t), V(tip, -ht, z + t), V(tip, ht, z + t), V(-tip, ht, z + t)}, kB);
    for (int sx = -1; sx <= 1; sx += 2) {
      const double xt = sx * tip, xb = sx * (W + m(z + w));
      brace(V(xt, -ht, z), V(xb, -ht, z + w - t), V(0, float(t), 0));
      const double x0 = sx < 0 ? -tip : tip - P[9], x1 = x0 + P[9];
      b.Bar({V(x0, -P[9] / 2, z - hi), V(x1, -P[9] / 2, z - hi), V(x1, P[9] / 2, z - hi), V(x0, P[9] / 2, z - hi)},
            {V(x0, -P[9] / 2, z), V(x1, -P[9] / 2, z), V(x1, P[9] / 2, z), V(x0, P[9] / 2, z)}, kB);
    }
    if (arms > 1) z = h1 + (H - h1) * i / (arms - 1) - w / 2;
  }
}

}  // namespace tarvik
