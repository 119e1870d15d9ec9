// The outline of a polygon table from its modules (a union of their rectangles by the clipping library) and
// whether an outline still matches them; the last of the checks of a table's modules uses it.
#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/clipping.h"
#include "project/modulelayout/ml_table.h"
#include "util/text/number_report.h"

namespace tarvik {

namespace {

double MLEnvelopeSignedArea(const std::vector<TPoint2D>& aPath) {
  double a = 0;
  for (size_t i = 0; i < aPath.size(); ++i) {
    const TPoint2D& p = aPath[i];
    const TPoint2D& q = aPath[(i + 1) % aPath.size()];
    a += p.X * q.Y - q.X * p.Y;
  }
  return a / 2;
}

// The polygons of a union as one outline: the outer ones first, the largest first, then the holes, each further
// polygon joined to the outline from its vertex nearest to one of the outline's, along a bridge there and back.
// The bridge has no area and its two ways cancel in the winding of every point, so a point lies inside the one
// outline exactly when it lies inside the union: groups of modules apart from one another all keep their place,
// and a hole stays out.
std::vector<TPoint2D> MLEnvelopeJoined(const TIntPaths& aPaths) {
  std::vector<std::vector<TPoint2D>> parts;
  for (const TIntPath& path : aPaths) {
    std::vector<TPoint2D> part = FromIntPath(path);
    if (part.size() >= 3) parts.push_back(std::move(part));
  }
  if (parts.empty()) return {};
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
    return MLEnvelopeSignedArea(a) > MLEnvelopeSignedArea(b);
  });
  std::vector<TPoint2D> out = std::move(parts.front());
  for (size_t k = 1; k < parts.size(); ++k) {
    const std::vector<TPoint2D>& q = parts[k];
    size_t bi = 0, bj = 0;
    double best = -1;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = 0; j < q.size(); ++j) {
        const double d = std::hypot(out[i].X - q[j].X, out[i].Y - q[j].Y);
        if (best < 0 || d < best) best = d, bi = i, bj = j;
      }
    std::vector<TPoint2D> joined(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(bi) + 1);
    for (size_t j = 0; j <= q.size(); ++j) joined.push_back(q[(bj + j) % q.size()]);
    joined.insert(joined.end(), out.begin() + static_cast<std::ptrdiff_t>(bi), out.end());
    out = std::move(joined);
  }
  // Polygons that touch at a vertex leave that vertex twice in a row.
  std::vector<TPoint2D> clean;
  for (const TPoint2D& p : out)
    if (clean.empty() || std::fabs(clean.back().X - p.X) > 1e-9 || std::fabs(clean.back().Y - p.Y) > 1e-9)
      clean.push_back(p);
  while (clean.size() > 1 && std::fabs(clean.back().X - clean.front().X) <= 1e-9 &&
         std::fabs(clean.back().Y - clean.front().Y) <= 1e-9)
    clean.pop_back();
  return clean;
}

}  // namespace

tErrorRec TMLTable::BuildPolyEnvelope() {
  tErrorRec rec;
  if (Modules.empty()) return rec;
  const double W = ModWidthInTable(), H = ModHeightInTable();
  TIntPaths gathered;
  for (size_t k = Modules.size(); k-- > 0;) {
    TModule& m = *Modules[k];
    m.OrigX = m.GetOrigX();
    m.OrigY = m.GetOrigY();
    const int32_t r = m.NoModLig, c = m.NoModCol;
    // A suppressed neighbour counts: it keeps its place in the table and in its outline.
    auto at = [this](int32_t aLig, int32_t aCol) { return ModuleByLiCol(aLig, aCol) != nullptr; };
    if (Modules.size() > 1 && !at(r - 1, c - 1) && !at(r - 1, c) && !at(r - 1, c + 1) && !at(r, c - 1) &&
        !at(r, c + 1) && !at(r + 1, c - 1) && !at(r + 1, c) && !at(r + 1, c + 1)) {
      // An isolated module has no place in the outline of the others: it leaves the table.
      DeleteModule(static_cast<int32_t>(k) + 1);
      continue;
    }
    const double x = m.OrigX, y = m.OrigY;
    const double w = W + (at(r, c + 1) ? ModSpacingX : 0.0);
    const double h = H + (at(r + 1, c) ? ModSpacingY : 0.0);
    std::vector<TPoint2D> path;
    if (at(r + 1, c + 1))
      path = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    else
      // The gap at a corner without a module stays out of the outline.
      path = {{x, y}, {x + w, y}, {x + w, y + H}, {x + W, y + H}, {x + W, y + h}, {x, y + h}};
    TIntPaths merged;
    if (ClipPathsFill(TClipOp::Union, TIntPaths{ToIntPath(path)}, TClipFill::EvenOdd, gathered, TClipFill::EvenOdd,
                      merged))
      gathered = std::move(merged);
    else
      // The clipping library reports its failure as a value: the outline goes on without this module's rectangle.
      numreport::ReportError("Union of the module's rectangle failed, module " + std::to_string(k + 1), "TMLTable",
                             "BuildPolyEnvelope");
  }
  TableSummits.FreeAll();
  for (const TPoint2D& p : MLEnvelopeJoined(gathered)) TableSummits.AddXY(p.X, p.Y);
  return rec;
}

bool TMLTable::IsPolyEnvelopeMatching(double aDistMax) const {
  if (TableSummits.Count() == 0) return true;
  const double W = ModWidthInTable(), H = ModHeightInTable();
  for (const TPoint2D& v : TableSummits.Points()) {
    double nearest = 100;
    for (const auto& m : Modules) {
      const double x = m->GetOrigX(), y = m->GetOrigY();
      for (const TPoint2D& c : {TPoint2D{x, y}, TPoint2D{x + W, y}, TPoint2D{x + W, y + H}, TPoint2D{x, y + H}})
        nearest = std::min(nearest, std::hypot(v.X - c.X, v.Y - c.Y));
    }
    if (nearest > aDistMax) return false;
  }
  return true;
}

}  // namespace tarvik
