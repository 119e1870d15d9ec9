/*
 * Converts between metre coordinates and integer paths, and runs boolean operations, offsets, area
 * sums and point tests on those paths with Clipper. The boolean operations share one engine per
 * thread, which they clear before adding paths and again afterwards, while offsetting builds its
 * own engine. Engine exceptions are caught here and come back as false or as an empty result.
 */
#include "geometry/clipping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvik {

namespace {

// Subtracting as integers keeps small distances between large coordinates exact; squaring is done
// in doubles because the squares could overflow 64 bits.
double SquaredDistance(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
  const double dx = double(a.X - b.X), dy = double(a.Y - b.Y);
  return dx * dx + dy * dy;
}

// Splices a hole into its outer contour through the pair of vertices closest to each other; the bridge is walked once
// in each direction so it adds no area, and the hole keeps its opposite orientation so its area is subtracted.
void BridgeHole(TIntPath& outer, const TIntPath& hole) {
  if (hole.empty() || outer.empty()) return;
  size_t bo = 0, bh = 0;
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < outer.size(); ++i) {
    for (size_t j = 0; j < hole.size(); ++j) {
      const double d = SquaredDistance(outer[i], hole[j]);
      // The strict comparison keeps the first pair found when several are equally close.
      if (d < best) {
        best = d;
        bo = i;
        bh = j;
      }
    }
  }
  TIntPath joined;
  joined.reserve(outer.size() + hole.size() + 2);
  joined.insert(joined.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(bo) + 1);
  // One step more than the hole has points, so the loop closes on its starting vertex bh. The
  // outer path then resumes from bo, which also appears twice: a square with a square hole gives 4
  // + 4 + 2 = 10 points.
  for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(bh + k) % hole.size()]);
  joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(bo), outer.end());
  outer.swap(joined);
}
}  // namespace

TIntPath ToIntPath(const std::vector<TPoint2D>& pts) {
  TIntPath path;
  path.reserve(pts.size());
  for (const auto& p : pts) path.emplace_back(ToClipUnits(p.X), ToClipUnits(p.Y));
  return path;
}

std::vector<TPoint2D> FromIntPath(const TIntPath& path) {
  std::vector<TPoint2D> pts;
  pts.reserve(path.size());
  // The rounding of the way in is not undone: 1.234567 m becomes 123457 units and returns as
  // 1.23457 m.
  for (const auto& p : path) pts.emplace_back(double(p.X) / kClipScale, double(p.Y) / kClipScale);
  return pts;
}

TRect64 PathsBounds(const TIntPaths& paths) {
  TRect64 r;
  bool first = true;
  for (const auto& path : paths) {
    for (const auto& p : path) {
      if (first) {
        // The first point seeds the box; starting from the zeros of TRect64 would wrongly stretch
        // it to the origin. The values follow the field order Left, Right, Top, Bottom.
        r = {p.X, p.X, p.Y, p.Y};
        first = false;
      } else {
        r.Left = std::min<int64_t>(r.Left, p.X);
        r.Right = std::max<int64_t>(r.Right, p.X);
        r.Top = std::min<int64_t>(r.Top, p.Y);
        r.Bottom = std::max<int64_t>(r.Bottom, p.Y);
      }
    }
  }
  return r;
}

namespace {
// Shoelace area with its sign (positive for a counter-clockwise path), in path units squared. Working on
// scaled-down coordinates keeps the products of large integers exact enough in doubles.
double SignedPathArea(const TIntPath& path) {
  const size_t n = path.size();
  double s = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& p = path[i];
    // The modulo joins the last point to the first. An empty path never enters the loop, so n is
    // not zero here.
    const auto& q = path[(i + 1) % n];
    s += (double(p.X) / kClipScale) * (double(q.Y) / kClipScale) - (double(q.X) / kClipScale) * (double(p.Y) / kClipScale);
  }
  return s / 2.0 * (kClipScale * kClipScale);
}
}  // namespace

double PathArea(const TIntPath& path) { return std::fabs(SignedPathArea(path)); }

double PathsArea(const TIntPaths& paths) {
  // Holes run opposite to their outer contours, so their signed areas subtract; the sign of the sum only says which
  // way the outer contours run.
  double s = 0;
  // An outer contour of 100 with an opposite hole of 4 sums to 96 or -96, and both give 96.
  for (const auto& p : paths) s += SignedPathArea(p);
  return std::fabs(s);
}

ClipperLib::Clipper& ThreadClipper() {
  thread_local ClipperLib::Clipper engine;
  return engine;
}

namespace {
ClipperLib::PolyFillType ClipFillType(TClipFill fill) {
  return fill == TClipFill::EvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
}
}  // namespace

// out is emptied before the inputs are read, so it must not be the same object as subject or clip.
bool ClipPathsFill(TClipOp op, const TIntPaths& subject, TClipFill subjectFill, const TIntPaths& clip,
                   TClipFill clipFill, TIntPaths& out) {
  out.clear();
  // Indexed by the value of TClipOp, so the order must match that enumeration.
  static constexpr ClipperLib::ClipType kTypes[] = {ClipperLib::ctIntersection, ClipperLib::ctUnion,
                                                     ClipperLib::ctDifference, ClipperLib::ctXor};
  ClipperLib::Clipper& c = ThreadClipper();
  // The engine is reused and keeps its paths between calls; leftovers would otherwise join this
  // operation.
  c.Clear();
  try {
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPaths(clip, ClipperLib::ptClip, true);
    const bool ok = c.Execute(kTypes[static_cast<int>(op)], out, ClipFillType(subjectFill), ClipFillType(clipFill));
    c.Clear();
    if (ok) return true;
  } catch (const ClipperLib::clipperException&) {
    // Coordinates beyond the engine's range: reported as a failure below.
    c.Clear();
  }
  // Reached both after an exception and when Execute returns false, so a failure leaves no partial
  // result.
  out.clear();
  return false;
}

bool ClipPaths(TClipOp op, const TIntPaths& subject, const TIntPaths& clip, TIntPaths& out) {
  return ClipPathsFill(op, subject, TClipFill::NonZero, clip, TClipFill::NonZero, out);
}

bool UnionOfPaths(const TIntPaths& paths, TIntPaths& out) {
  constexpr size_t kGroup = 8;
  std::vector<TIntPaths> level;
  // Twenty paths make groups of 8, 8 and 4, hence three merged sets, then two, then one.
  for (size_t i = 0; i < paths.size(); i += kGroup) {
    const TIntPaths group(paths.begin() + static_cast<std::ptrdiff_t>(i),
                          paths.begin() + static_cast<std::ptrdiff_t>(std::min(i + kGroup, paths.size())));
    TIntPaths merged;
    // The group goes in as the clip set against an empty subject. Even a lone path passes through
    // the engine, so its own overlaps are resolved as well.
    if (!ClipPaths(TClipOp::Union, {}, group, merged)) {
      out.clear();
      return false;
    }
    level.push_back(std::move(merged));
  }
  while (level.size() > 1) {
    std::vector<TIntPaths> next;
    for (size_t i = 0; i < level.size(); i += 2) {
      // With an odd number of sets the last has no partner and moves up to the next level
      // unchanged.
      if (i + 1 == level.size()) {
        next.push_back(std::move(level[i]));
        break;
      }
      TIntPaths merged;
      if (!ClipPaths(TClipOp::Union, level[i], level[i + 1], merged)) {
        out.clear();
        return false;
      }
      next.push_back(std::move(merged));
    }
    level = std::move(next);
  }
  // No paths at all is a success with an empty result.
  out = level.empty() ? TIntPaths{} : std::move(level.front());
  return true;
}

int PointInPath(const ClipperLib::IntPoint& pt, const TIntPath& path) {
  if (path.size() < 3) return 0;
  return ClipperLib::PointInPolygon(pt, path);
}

bool PointInPaths(const ClipperLib::IntPoint& pt, const TIntPaths& paths, TClipFill fill) {
  int count = 0, winding = 0;
  for (const auto& path : paths) {
    const int r = PointInPath(pt, path);
    // A point on a boundary counts as covered at once, whatever the other paths or the fill rule
    // say.
    if (r < 0) return true;
    if (r == 0) continue;
    ++count;
    // Inside an outer contour and its opposite hole the sum is 1 - 1 = 0, so the point is not
    // covered. Two nested paths of the same direction give 2: covered under non-zero, but not
    // under even-odd.
    winding += ClipperLib::Orientation(path) ? 1 : -1;
  }
  return fill == TClipFill::EvenOdd ? (count % 2) == 1 : winding != 0;
}

bool OffsetPaths(const TIntPaths& paths, double deltaMetres, TIntPaths& out) {
  out.clear();
  try {
    // The miter limit is a multiple of the offset. A right angle needs about 1.41 and stays sharp;
    // corners under 60 degrees would need more than 2 and are cut off.
    ClipperLib::ClipperOffset co(2.0);
    co.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    co.Execute(out, deltaMetres * kClipScale);
    return true;
  } catch (const ClipperLib::clipperException&) {
    out.clear();
    return false;
  }
}

// The result is a tree because flat paths would not tell which hole belongs to which outer
// contour. An engine failure returns an empty set, which a caller cannot tell from an empty union.
TIntPaths UnionPathsBridged(const TIntPaths& a, const TIntPaths& b) {
  TIntPaths result;
  ClipperLib::Clipper& c = ThreadClipper();
  c.Clear();
  try {
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    const bool ok = c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    c.Clear();
    if (!ok) return {};
    // GetNext visits every node, so an island lying inside a hole is found too and becomes a path
    // of its own.
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
      if (node->IsHole()) continue;
      TIntPath outer = node->Contour;
      // Each hole is joined to the outline as already bridged, so a later hole may attach to a
      // vertex of an earlier one.
      for (const ClipperLib::PolyNode* hole : node->Childs) BridgeHole(outer, hole->Contour);
      result.push_back(std::move(outer));
    }
  } catch (const ClipperLib::clipperException&) {
    c.Clear();
    return {};
  }
  return result;
}

}  // namespace tarvik
