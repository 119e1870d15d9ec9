/*
 * Cuts a PV face into string partitions and finds which of them, and how much of their area, the
 * current shades cover. SetupStringPolygons fills StringPolygons in the coordinates of the face's
 * vertices; the shading queries project a partition onto the plane normal to the sun and clip it
 * against the shades held in Sun->Shades. The results go back as polygons and summed areas through
 * AddPartitionFractions or FlagTouchedPartitions. The partitions must be set up and the shades
 * gathered before a query means anything.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/triangulation.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

namespace face_partitions_detail {

// The gate shared by the partition methods: null unless the parent is a field whose DefModules is
// foModules and the face itself is PV. A face without a parent also gives null, as dynamic_cast
// passes a null pointer through.
const TShdField* ModulesField(const TFace& f) {
  const auto* field = dynamic_cast<const TShdField*>(f.Parent);
  return (field && field->DefModules == foModules && f.IsPV) ? field : nullptr;
}

// True only when the intersection has at least one resulting path. overlap is written on success
// alone, so a caller's list keeps its content after false.
bool PathsMeet(const TIntPath& subject, const TIntPaths& clip, TIntPaths* overlap = nullptr) {
  if (subject.empty() || clip.empty()) return false;
  TIntPaths out;
  if (!ClipPaths(TClipOp::Intersection, {subject}, clip, out) || out.empty()) return false;
  if (overlap) *overlap = std::move(out);
  return true;
}

// Thin shades come on top of the linear ones, never alone: a thin result therefore includes what
// the linear shades cover. The list is a copy, so the shades kept in Sun are not altered.
TIntPaths ShadesOfKind(const TFace& f, tFOCalcul kind) {
  TIntPaths s = f.Sun->Shades.Linear;
  if (kind == foThinObject) s.insert(s.end(), f.Sun->Shades.Thin.begin(), f.Sun->Shades.Thin.end());
  return s;
}

}  // namespace face_partitions_detail

void TFace::SetupStringPolygons() {
  const TShdField* field = face_partitions_detail::ModulesField(*this);
  if (!field) return;
  // Cleared before the checks below, so a face of a modules field whose counts are unusable ends
  // with no partitions and zero counts rather than those of an earlier setup.
  StringPolygons.clear();
  NbStringColumns = NbStringRows = 0;
  double cols = std::nearbyint(field->GetNTablesInPartitionX()), rows = std::nearbyint(field->GetNTablesInPartitionY());
  const bool outline = field->PartitionsFromOutline();
  // The negated comparison also rejects NaN, and the product test rejects infinite counts. A plain
  // grid needs a fourth vertex for its second edge, while an outline can be a triangle.
  if (!(cols >= 0 && rows >= 0) || !std::isfinite(cols * rows) || NVertices() < (outline ? 3 : 4)) return;
  // Strings far smaller than the face (a stored string size of a millimetre) are taken in groups, both ways by the
  // same factor, so that a face holds at most kMaxStringPartitions: every sun position walks them all.
  double groupX = 1.0, groupY = 1.0;
  if (cols * rows > double(kMaxStringPartitions)) {
    // Dividing both counts by the root of the excess divides their product by the excess. With
    // four times the allowed number g is 2, and 400 by 100 strings become 200 by 50 groups.
    const double g = std::sqrt(cols * rows / double(kMaxStringPartitions));
    const double cols0 = cols, rows0 = rows;
    cols = std::max(1.0, std::floor(cols / g)), rows = std::max(1.0, std::floor(rows / g));
    while (cols * rows > double(kMaxStringPartitions)) (cols >= rows ? cols : rows) -= 1;
    // Taken from the counts after rounding, not from g, so the groups still span the whole face: 5
    // columns cut to 2 give groups of 2.5 strings.
    groupX = cols0 / cols, groupY = rows0 / rows;
  }
  NbStringColumns = int32_t(cols);
  NbStringRows = int32_t(rows);
  if (outline) {
    SetupOutlinePartitions(*field, field->DXStrMod * groupX, field->DYStrMod * groupY);
    return;
  }
  // In the plain grid the polygons are stored row by row, exactly columns times rows of them. The
  // outline branch above keeps no such relation, so code serving both must go by
  // StringPolygons.size().
  const int64_t n = int64_t(NbStringColumns) * NbStringRows;
  StringPolygons.assign(size_t(n), {});
  if (n == 0) return;
  const TVector3f v0 = GetVertex(0);
  // A single partition takes the face's four vertices as they are. The grid below rebuilds its
  // corners from the two edges at vertex 0, which matches vertex 2 only on a parallelogram.
  if (n == 1) {
    StringPolygons[0] = {v0, GetVertex(1), GetVertex(2), GetVertex(3)};
    return;
  }
  const TVector3f e1 = GetVertex(1) - v0, e2 = GetVertex(3) - v0;
  const TVector3f d1 = e1 * float(1.0 / NbStringColumns), d2 = e2 * float(1.0 / NbStringRows);
  for (int r = 0; r < NbStringRows; ++r) {
    for (int c = 0; c < NbStringColumns; ++c) {
      // Each corner is computed from its own fraction of the edges, so rounding does not build up
      // along a row. With 4 columns and 2 rows, c = 2 and r = 1 start at half of both edges and go
      // to index 6.
      const TVector3f p = v0 + e1 * float(double(c) / NbStringColumns) + e2 * float(double(r) / NbStringRows);
      StringPolygons[size_t(r * NbStringColumns + c)] = {p, p + d1, p + d1 + d2, p + d2};
    }
  }
}

// Lays a grid of dx by dy cells from the outline's lowest x and y, clips each cell by the outline
// and turns the pieces back into the face's position. It appends to StringPolygons, which the
// caller has cleared, and relies on the caller's check for at least three vertices when it reads
// flat[0].
void TFace::SetupOutlinePartitions(const TShdField& field, double dx, double dy) {
  // The face back in the field's plane (the field turned its outline about Z by pi, then tilted it about X).
  constexpr double kPi = 3.14159265358979323846;
  TVertexArray flat;
  for (int i = 0; i < NVertices(); ++i) {
    TVector3f v = GetVertex(i);
    // The tilt is undone before the half turn, the reverse of the order in which they were
    // applied; rotations about different axes do not commute.
    RotateVertexAroundX(v, -field.DInclin);
    RotateVertexAroundZ(v, kPi);
    flat.push_back(v);
  }
  if (!(std::fabs(dx) > 1e-9 && std::fabs(dy) > 1e-9) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  double xMin = flat[0].x, yMin = flat[0].y;
  TIntPath face;
  for (const TVector3f& v : flat) {
    xMin = std::min(xMin, double(v.x)), yMin = std::min(yMin, double(v.y));
    face.emplace_back(ToClipUnits(v.x), ToClipUnits(v.y));
  }
  // One cell more each way than the count: a count rounded down still covers the whole outline; cells outside it
  // give nothing, and a cell the outline cuts in several pieces gives one partition per piece.
  for (int r = 0; r <= NbStringRows; ++r) {
    for (int c = 0; c <= NbStringColumns; ++c) {
      const double x0 = xMin + c * dx, y0 = yMin + r * dy;
      const TIntPath cell = {{ToClipUnits(x0), ToClipUnits(y0)},
                             {ToClipUnits(x0 + dx), ToClipUnits(y0)},
                             {ToClipUnits(x0 + dx), ToClipUnits(y0 + dy)},
                             {ToClipUnits(x0), ToClipUnits(y0 + dy)}};
      TIntPaths pieces;
      // Even-odd filling makes the result independent of the direction in which the outline or the
      // cell is listed.
      if (!ClipPathsFill(TClipOp::Intersection, {face}, TClipFill::EvenOdd, {cell}, TClipFill::EvenOdd, pieces))
        continue;
      for (const TIntPath& piece : pieces) {
        TVertexArray poly;
        for (const auto& q : piece) {
          TVector3f v{float(double(q.X) / kClipScale), float(double(q.Y) / kClipScale), 0.0f};
          // A half turn is its own inverse up to a full turn, so the same angle serves both ways;
          // the tilt follows with its sign restored. The z of 0 is the field's plane before
          // tilting.
          RotateVertexAroundZ(v, kPi);
          RotateVertexAroundX(v, field.DInclin);
          poly.push_back(v);
        }
        StringPolygons.push_back(std::move(poly));
      }
    }
  }
}

// Takes the partition to absolute coordinates, turns it to the sun's axes and drops the depth,
// giving the x and y in clip units that the shades are compared in. Without a parent or with an
// index out of range the path is empty, which PathsMeet treats as no overlap.
TIntPath TFace::GetStringPolygonProj(int index) const {
  if (!Parent || index < 0 || size_t(index) >= StringPolygons.size()) return {};
  TIntPath path;
  for (TVector3f v : StringPolygons[size_t(index)]) {
    v = Parent->LocalToAbsolute(v);
    RotateVertexAzimTilt(v, -Sun->ProjPhi, Sun->ProjTheta);
    path.emplace_back(ToClipUnits(v.x), ToClipUnits(v.y));
  }
  return path;
}

// Any overlap at all counts. A face turned away answers false here, although AddPartitionFractions
// books its whole area as shaded, so false does not mean that the partition is lit.
bool TFace::IsPartitionShaded(tFOCalcul kind, int index) const {
  if (!face_partitions_detail::ModulesField(*this) || IsBehind || index < 0 || size_t(index) >= StringPolygons.size())
    return false;
  return face_partitions_detail::PathsMeet(GetStringPolygonProj(index), face_partitions_detail::ShadesOfKind(*this, kind));
}

// Divides a projected partition into a centre and two edge bands, each of width f times the side
// they cut across. For direction 0 the bands lie along the edges 0-1 and 2-3, otherwise along 1-2
// and 3-0. Where the face is no rectangle the whole partition becomes the centre and the stripes
// stay empty.
void TFace::SplitPartitionStripes(int index, double f, int direction, TIntPath& centre, TIntPath& stripe1,
                                  TIntPath& stripe2) const {
  if (index < 0 || size_t(index) >= StringPolygons.size()) return;
  const TIntPath p = GetStringPolygonProj(index);
  stripe1.clear();
  stripe2.clear();
  if (!IsRectangle() || p.size() < 4) {
    centre = p;
    return;
  }
  // The corner at the other end of the side being cut: 0 with 3 and 1 with 2 for direction 0, 0
  // with 1 and 2 with 3 otherwise.
  auto pair = [direction](int i) { return direction == 0 ? 3 - i : (5 - i) % 4; };
  auto firstSide = [direction](int i) { return direction == 0 ? (i == 0 || i == 1) : (i == 1 || i == 2); };
  centre.assign(4, {});
  for (int i = 0; i < 4; ++i) {
    const auto& a = p[size_t(i)];
    const auto& b = p[size_t(pair(i))];
    // Each corner moves towards its partner by the fraction f. With f = 0.1 and corners at 0 and
    // 100, the centre runs from 10 to 90.
    centre[size_t(i)] = ClipperLib::IntPoint(ClipperLib::cInt(std::nearbyint((1 - f) * double(a.X) + f * double(b.X))),
                                             ClipperLib::cInt(std::nearbyint((1 - f) * double(a.Y) + f * double(b.Y))));
  }
  stripe1.assign(4, {});
  stripe2.assign(4, {});
  for (int i = 0; i < 4; ++i) {
    // Each stripe keeps two outer corners and closes on the centre's corners across from its own
    // empty slots. For direction 0 stripe1 is p0, p1, centre 1, centre 0, so its corners stay in
    // order round the band.
    if (firstSide(i)) {
      stripe1[size_t(i)] = p[size_t(i)];
      stripe2[size_t(i)] = centre[size_t(pair(i))];
    } else {
      stripe2[size_t(i)] = p[size_t(i)];
      stripe1[size_t(i)] = centre[size_t(pair(i))];
    }
  }
}

double TFace::GetPartitionStripeShading(tFOCalcul kind, int index, double f, int direction) const {
  if (!face_partitions_detail::ModulesField(*this) || IsBehind || index < 0 || size_t(index) >= StringPolygons.size())
    return 0.0;
  const TIntPaths s = face_partitions_detail::ShadesOfKind(*this, kind);
  return PartitionStripeShading(s, PathsBounds(s), index, f, direction);
}

// The batch form of GetPartitionStripeShading: the shades and their box are computed once for all
// partitions. fractions gets one value per partition even on the early returns, the size that
// AddPartitionFractions demands.
void TFace::PartitionStripeShadings(tFOCalcul kind, double f, int direction, std::vector<double>& fractions) const {
  fractions.assign(StringPolygons.size(), 0.0);
  if (!face_partitions_detail::ModulesField(*this) || IsBehind) return;
  const TIntPaths s = face_partitions_detail::ShadesOfKind(*this, kind);
  if (s.empty()) return;
  const TRect64 box = PathsBounds(s);
  for (size_t i = 0; i < fractions.size(); ++i) fractions[i] = PartitionStripeShading(s, box, int(i), f, direction);
}

// Returns 1 as soon as a shade reaches the centre, otherwise the shaded share of the first stripe
// that is met, and 0 when nothing is met. The second stripe is consulted only if the first has no
// overlap.
double TFace::PartitionStripeShading(const TIntPaths& s, const TRect64& box, int index, double f, int direction) const {
  if (s.empty()) return 0.0;
  TIntPath centre, s1, s2;
  SplitPartitionStripes(index, f, direction, centre, s1, s2);
  // A partition clear of the shades' box is not clipped: most of a large field's partitions are unshaded.
  int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
  for (const TIntPath* path : {&centre, &s1, &s2})
    for (const auto& q : *path) {
      lo[0] = std::min<int64_t>(lo[0], q.X), hi[0] = std::max<int64_t>(hi[0], q.X);
      lo[1] = std::min<int64_t>(lo[1], q.Y), hi[1] = std::max<int64_t>(hi[1], q.Y);
    }
  // Empty paths leave hi at the lowest value and lo at the highest, so a partition without a
  // projection also ends here with 0.
  if (hi[0] < box.Left || lo[0] > box.Right || hi[1] < box.Top || lo[1] > box.Bottom) return 0.0;
  if (face_partitions_detail::PathsMeet(centre, s)) return 1.0;
  // Each stripe's shaded share is taken on its own area (the second stripe measured by the first's would give a
  // share of 0, or a division by zero, for a band of no width).
  for (const TIntPath* stripe : {&s1, &s2}) {
    TIntPaths overlap;
    if (!face_partitions_detail::PathsMeet(*stripe, s, &overlap)) continue;
    const double a = PathArea(*stripe);
    // An overlap of 50 on a stripe of 200 gives 0.25; the cap keeps the share from exceeding the
    // whole stripe.
    return a > 0.0 ? std::min(PathsArea(overlap) / a, 1.0) : 0.0;
  }
  return 0.0;
}

void TFace::AddModuleShade(tFOCalcul kind, const TVertexArray& polygon) {
  if (kind == foModules) Sun->Shades.ModulesLinear3D.push_back(polygon);
  else if (kind == foThinObject) Sun->Shades.ModulesThin3D.push_back(polygon);
}

// Adds to the areas already summed, so a second call with the same fractions counts them twice;
// for a face turned away the areas are set instead. A list whose size differs from the partitions
// is ignored.
void TFace::AddPartitionFractions(tFOCalcul kind, const std::vector<double>& fractions) {
  if (fractions.size() != StringPolygons.size()) return;
  if (IsBehind) {
    PVModulesShadedArea = PVModulesThinShadedArea = Area;
    return;
  }
  for (size_t i = 0; i < fractions.size(); ++i) {
    // Written as a negation so that NaN is skipped along with the negligible fractions.
    if (!(fractions[i] > 1e-9)) continue;
    // The whole partition is recorded as a polygon even when only part of its area is counted
    // below.
    AddModuleShade(kind, StringPolygons[i]);
    const double a = PolygonArea3D(StringPolygons[i]) * fractions[i];
    if (kind == foModules) PVModulesShadedArea += a;
    else if (kind == foThinObject) PVModulesThinShadedArea += a;
  }
}

void TFace::AddShadedPartitions(tFOCalcul kind, const std::vector<bool>& flags) {
  std::vector<double> fractions(flags.size());
  for (size_t i = 0; i < flags.size(); ++i) fractions[i] = flags[i] ? 1.0 : 0.0;
  AddPartitionFractions(kind, fractions);
}

// Counts every touched partition at its full area, and once only, however many shades reach it.
// Linear shades go first, so a partition touched by both kinds is listed among the linear ones.
void TFace::FlagTouchedPartitions() {
  if (IsBehind) {
    PVModulesShadedArea = PVModulesThinShadedArea = Area;
    return;
  }
  const TShdField* field = face_partitions_detail::ModulesField(*this);
  if (!field) return;
  std::vector<TIntPath> proj(StringPolygons.size());
  for (size_t i = 0; i < proj.size(); ++i) proj[i] = GetStringPolygonProj(int(i));
  std::vector<bool> flagged(StringPolygons.size(), false);
  for (const auto& l : Sun->Shades.Linear) {
    // With backtracking, a linear shade whose scaled area is below a ten-thousandth of the face's
    // is ignored: for an Area of 50 the limit is 0.005.
    if (field->UsesBacktracking() && PathArea(l) / 1e10 < Area / 10000.0) continue;
    for (size_t i = 0; i < proj.size(); ++i) {
      if (flagged[i] || !face_partitions_detail::PathsMeet(proj[i], {l})) continue;
      flagged[i] = true;
      Sun->Shades.ModulesLinear3D.push_back(StringPolygons[i]);
      const double a = PolygonArea3D(StringPolygons[i]);
      PVModulesShadedArea += a;
      PVModulesThinShadedArea += a;
    }
  }
  // The thin total starts from the linear one and grows only by partitions that thin shades alone
  // touch. With partitions of area 2, three touched by linear shades and two more by thin ones,
  // the totals are 6 and 10.
  PVModulesThinShadedArea = PVModulesShadedArea;
  for (const auto& t : Sun->Shades.Thin) {
    for (size_t i = 0; i < proj.size(); ++i) {
      if (flagged[i] || !face_partitions_detail::PathsMeet(proj[i], {t})) continue;
      flagged[i] = true;
      Sun->Shades.ModulesThin3D.push_back(StringPolygons[i]);
      PVModulesThinShadedArea += PolygonArea3D(StringPolygons[i]);
    }
  }
}

// The face's linear and thin shades are triangulated in copies, which keeps their outlines. The
// module lists are triangulated in place, so this belongs after the last partition has been added.
void TFace::TessellateShades() {
  Sun->Shades.Linear3DTesselated = Sun->Shades.Linear3D;
  Sun->Shades.Thin3DTesselated = Sun->Shades.Thin3D;
  TriangulatePolygons(Sun->Shades.Linear3DTesselated);
  TriangulatePolygons(Sun->Shades.Thin3DTesselated);
  TriangulatePolygons(Sun->Shades.ModulesLinear3D);
  TriangulatePolygons(Sun->Shades.ModulesThin3D);
}

}  // namespace tarvik
