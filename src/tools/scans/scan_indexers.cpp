/*
 * Answers each query with a fresh pass over the steps. An axis index becomes a value, the axis's
 * mean step becomes a half-width, and the first step that fits and passes the windows supplies the
 * result. The grid query is the same search with a match on both axes at once. The extremes ignore
 * the axes altogether, and the unit choice rests on the maximum taken without windows.
 */
#include "tools/scans/scan_indexers.h"

#include <cmath>

#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr double kExactWindow = 1e-9;
constexpr double kHuge = 1.79e308;
}  // namespace

double TIndexer1D::At(const std::vector<double>* aRange, int aIdx) {
  // An index outside the axis (a negative one too) has no value, as a range not set yet.
  if (aRange == nullptr || aIdx < 0 || aIdx >= static_cast<int>(aRange->size())) return kNaN;
  return (*aRange)[static_cast<size_t>(aIdx)];
}

// Only the two ends are read, so the mean step describes an evenly spaced axis: 0 to 50 in 6
// values gives 10, and a fraction of 0.3 then matches within 3 on either side.
double TIndexer1D::HalfWidth(const std::vector<double>& aRange) const {
  const size_t n = aRange.size();
  if (std::isnan(MatchFraction) || n < 2) return kExactWindow;
  return std::abs(aRange[n - 1] - aRange[0]) / static_cast<double>(n - 1) * MatchFraction;
}

bool TIndexer1D::Matches(const TOptiScanStep& aStep, tParIdent aPar, double aValue, double aHalfWidth) {
  const double v = aStep.Parameter(aPar);
  // The comparison is strict: with a half-width of 5, a step at 15 belongs to neither 10 nor 20.
  return !std::isnan(v) && aHalfWidth > std::abs(aValue - v);
}

bool TIndexer1D::PassesConstraints(const TOptiScanStep& aStep) const {
  for (const auto& [par, window] : fConstraints) {
    const double v = aStep.Parameter(par);
    if (std::isnan(v) || v < window.first || v > window.second) return false;
  }
  return true;
}

double TIndexer1D::GetValue(int aIdx) const {
  const double x = GetX(aIdx);
  // A number from GetX also proves that fXRange is set, so this check must stay ahead of the
  // dereference below.
  if (std::isnan(x)) return kNaN;
  const double h = HalfWidth(*fXRange);
  return FirstValue([&](const TOptiScanStep& s) { return Matches(s, fXParID, x, h); });
}

double TIndexer1D::GetMin(bool aWithConstraints) const {
  double r = kHuge;
  for (const TOptiScanStep& s : fData)
    if (s.HasResult(fVar) && (!aWithConstraints || PassesConstraints(s))) r = std::min(r, s.Result(fVar));
  return r;
}

double TIndexer1D::GetMax(bool aWithConstraints) const {
  double r = -kHuge;
  for (const TOptiScanStep& s : fData)
    if (s.HasResult(fVar) && (!aWithConstraints || PassesConstraints(s))) r = std::max(r, s.Result(fVar));
  return r;
}

tUnitIdent TIndexer1D::GetBestUnit() const {
  const double m = GetMax(false);
  switch (fUnit) {
    // 25000 kWh reads in MWh and 2e7 kWh in GWh. With no result at all the maximum is -1.79e308,
    // which keeps the stored unit.
    case uikWh: return m >= 1e7 ? uiGWh : m >= 1e4 ? uiMWh : uikWh;
    case uiMWh: return m >= 1e4 ? uiGWh : uiMWh;
    case uiW_m2: return m >= 1e4 ? uikWh_m2 : uiW_m2;
    default: return fUnit;
  }
}

std::string TIndexer1D::AxisLabel(tParIdent aParIdent) {
  const std::string unit = TUnits::UName(ParIdentUnit(aParIdent));
  return ParIdentToStr(aParIdent) + " " + (unit.empty() ? std::string() : "[" + unit + "]");
}

double TIndexer2D::GetValue(int aIdxX, int aIdxY) const {
  const double x = GetX(aIdxX), y = GetY(aIdxY);
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const double hx = HalfWidth(*fXRange), hy = HalfWidth(*fYRange);
  return FirstValue(
      [&](const TOptiScanStep& s) { return Matches(s, fXParID, x, hx) && Matches(s, fYParID, y, hy); });
}

}  // namespace tarvik
