// A polygon table filled with the modules its outline holds: the first place searched from the lower left corner,
// then the grid from there, each row shifted sideways by the table's row shift.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "project/modulelayout/ml_table.h"

namespace tarvik {

namespace {
// The first place is searched in 1 cm steps, row after row: an outline of a few hundred metres that holds no
// module would walk for hours. Past this many steps (a metre of rows 50 m wide) it is taken to hold none.
constexpr int64_t kMLPolyFillMaxSteps = 500'000;
// More places than any real table holds: an outline from a damaged file, refused before its grid is walked.
constexpr double kMLPolyFillMaxPlaces = 1e6;
}  // namespace

tErrorRec TMLTable::FillModulesPoly() {
  tErrorRec rec;
  Modules.clear();
  XModOrig = YModOrig = 0;
  NLigMod = NColMod = 0;
  if (TableSummits.Count() > 0) {
    MainWidth = TableSummits.GetXMax() - TableSummits.GetXMin();
    MainHeight = TableSummits.GetYMax() - TableSummits.GetYMin();
  }
  if (TableSummits.Count() < 3) return rec;
  const double w = ModWidthInTable(), h = ModHeightInTable();
  const double sx = w + ModSpacingX, sy = h + ModSpacingY;
  if (!(w > 0) || !(h > 0) || !(sx > 0) || !(sy > 0) || !std::isfinite(RowPadding)) return rec;
  auto in = [this](double x, double y, double tol) { return TableSummits.ContainsPoint(TPoint2D(x, y), tol); };
  // The first place: the lower left corner steps right while the upper left one is out, up while a lower one is,
  // and starts the next row 1 cm higher once beyond the right edge.
  for (int64_t step = 0;; ++step) {
    if (step == kMLPolyFillMaxSteps) {
      rec.SetError(efMLF_TablePolyTooSmall, {}, Comment);
      XModOrig = YModOrig = 0;
      return rec;
    }
    const double x = XModOrig, y = YModOrig;
    const bool in0 = in(x, y, 0), in1 = in(x + w, y, 0.02);
    bool in3 = in(x, y + h, 0);
    if (in0 && in1 && !in3) in3 = in(x, y + h, 0.02);
    const bool out = !(in0 && in1 && in3);
    if (!out || XModOrig > MainWidth || YModOrig > MainHeight) break;
    if (!in3)
      XModOrig += 0.01;
    else
      YModOrig += 0.01;
    if (XModOrig > MainWidth && YModOrig < MainHeight) {
      XModOrig = 0;
      YModOrig += 0.01;
    }
  }
  XFillPos = YFillPos = 0;
  if (!in(XModOrig + w, YModOrig + h, 0.02)) {
    rec.SetError(efMLF_TablePolyTooSmall, {}, Comment);
    XModOrig = YModOrig = 0;
    return rec;
  }
  const double x0 = XModOrig >= sx ? 0.0 : XModOrig;
  XModOrig = x0;
  const double nColR = std::trunc(MainWidth / sx) + 1, nLigR = std::trunc(MainHeight / sy) + 1;
  if (!(nColR * nLigR <= kMLPolyFillMaxPlaces)) {
    rec.SetError(efGEN_Err, {}, Comment + ": the outline holds more than a million module places");
    XModOrig = YModOrig = 0;
    return rec;
  }
  const auto nCol = static_cast<int32_t>(nColR), nLig = static_cast<int32_t>(nLigR);
  for (int32_t i = 1; i <= nLig; ++i)
    for (int32_t j = 1; j <= nCol; ++j) {
      const double x = x0 + (j - 1) * sx + (i - 1) * RowPadding, y = YModOrig + (i - 1) * sy;
      if (!in(x, y, 0.02) || !in(x + w, y, 0.02) || !in(x + w, y + h, 0.02) || !in(x, y + h, 0.02)) continue;
      auto m = std::make_unique<TModule>(this);
      m->NoModule = static_cast<int32_t>(Modules.size()) + 1;
      m->NoModLig = i;
      m->NoModCol = j;
      m->ConstruitRect();
      Modules.push_back(std::move(m));
      NLigMod = std::max(NLigMod, i);
      NColMod = std::max(NColMod, j);
    }
  return rec;
}

}  // namespace tarvik
