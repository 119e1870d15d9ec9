// The outline of a polygon table from its modules (a union of their rectangles by the clipping library) and
// whether an outline still matches them; the last of the checks of a table's modules uses it.
#include <algorithm>
#include <cmath>

#include "geometry/clipping.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {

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
    auto at = [this](int32_t aLig, int32_t aCol) { return ModuleByLigCol(aLig, aCol) != nullptr; };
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
  }
  TableSummits.FreeAll();
  if (!gathered.empty())
    for (const TPoint2D& p : FromIntPath(gathered.front())) TableSummits.AddXY(p.X, p.Y);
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
