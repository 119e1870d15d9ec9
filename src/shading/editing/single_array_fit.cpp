/*
 * Replaces a set of separate tables by one regularly spaced array that comes as close to them as
 * averages allow. The tables are sorted in a frame turned by their mean azimuth, the steps between
 * neighbours become the pitches, and the mean dimensions go into a shed field built from the first
 * sorted table. That array is built and moved into place before it is compared with the tables.
 * Differing module orientations refuse the fit, while other differences only add warning keys to
 * the result.
 */
#include "shading/editing/single_array_fit.h"

#include <algorithm>
#include <cmath>

#include "shading/fields/shed_field.h"

namespace tarvik {

namespace single_array_fit_detail {

struct TP3 {
  double x = 0, y = 0, z = 0;
};

TP3 Of(TVector3f v) { return {v.x, v.y, v.z}; }

// About the vertical axis: x' = x cos a + y sin a, y' = y cos a - x sin a.
TP3 RZ(TP3 p, double a) {
  // A positive angle turns clockwise seen from above: with a = pi/2 the point (1, 0) goes to (0,
  // -1).
  return {p.x * std::cos(a) + p.y * std::sin(a), p.y * std::cos(a) - p.x * std::sin(a), p.z};
}

// About the X axis: y' = y cos a + z sin a, z' = z cos a - y sin a.
TP3 RX(TP3 p, double a) {
  return {p.x, p.y * std::cos(a) + p.z * std::sin(a), p.z * std::cos(a) - p.y * std::sin(a)};
}

// The tolerance is relative above 1 and absolute below it. With rel = 1e-4, 50 and 50.004 are the
// same (tolerance 0.005), but 0.5 and 0.5002 are not (tolerance 0.0001).
bool Same(double a, double b, double rel) {
  return std::abs(a - b) <= std::max(rel * std::min(std::abs(a), std::abs(b)), rel);
}

// Tight enough to tell real differences, yet it absorbs the rounding left by averaging equal
// values.
bool SameReal(double a, double b) { return Same(a, b, 1e-12); }

// Compares single-precision coordinates: -1, 0 or 1.
int CompareCoord(double a, double b) { return Same(a, b, 1e-4) ? 0 : (a < b ? -1 : 1); }

// Under the default rounding mode 10.5 gives 10 and 11.5 gives 12.
int16_t RoundHalfEven(double v) { return int16_t(std::nearbyint(v)); }

// Tables are numbered from 1. Sorting, steps and placement all rest on this same corner, so their
// differences are comparable.
TP3 Corner(const TShdTableField& t, int aTable) { return Of(t.GetTableCoord(aTable, 1, false)); }

}  // namespace single_array_fit_detail

namespace fit = single_array_fit_detail;


// Fewer than two tables give an empty result with no error key set here. The pointers must not be
// null.
TSingleArrayFit FitSingleArray(const std::vector<TShdTableField*>& aTables, int aSgnLat,
                               const std::function<void(double aFraction, int aNo)>& aStep) {
  TSingleArrayFit r;
  const int n = int(aTables.size());
  if (n < 2) return r;
  // The three loops that report start at 0, 0.245 and 0.49, so the fraction rises to 0.735 at the
  // end of the last one.
  const auto step = [&aStep, n](double aQuarter, int aNo) {
    if (aStep) aStep(aQuarter + 0.245 * double(aNo) / double(n), aNo);
  };
  const double s = aSgnLat < 0 ? -1.0 : 1.0;
  double azMean = 0;
  for (int i = 0; i < n; ++i) {
    azMean += aTables[size_t(i)]->DAzimut;
    step(0.0, i + 1);
  }
  azMean /= n;
  // Along the rows of the mean azimuth: front to back, then along the row, then upwards.
  r.Sorted = aTables;
  // The tolerance keeps tables of one row together: y of 10 and 10.0005 compare equal, so x
  // decides. Being stable, the sort leaves tables with matching corners in the order given.
  std::stable_sort(r.Sorted.begin(), r.Sorted.end(), [&](const TShdTableField* a, const TShdTableField* b) {
    const fit::TP3 qa = fit::RZ(fit::Corner(*a, 1), -s * azMean), qb = fit::RZ(fit::Corner(*b, 1), -s * azMean);
    if (int c = fit::CompareCoord(qa.y, qb.y)) return c < 0;
    if (int c = fit::CompareCoord(qa.x, qb.x)) return c < 0;
    return fit::CompareCoord(qa.z, qb.z) < 0;
  });
  // Entry p holds the step from sorted table p to p + 1. dxs and dys stay in scene axes for the
  // regularity checks; dxa and dya are in the row frame and give the pitches.
  std::vector<double> slope(size_t(n - 1)), dz(size_t(n - 1)), dxs(size_t(n - 1)), dys(size_t(n - 1)),
      dxa(size_t(n - 1)), dya(size_t(n - 1));
  for (int k = 1; k < n; ++k) {
    const size_t p = size_t(k - 1);
    const fit::TP3 a = fit::Corner(*r.Sorted[size_t(k)], 1), b = fit::Corner(*r.Sorted[p], 1);
    const double rise = a.z - b.z;
    if (std::abs(rise) <= 1e-4) {
      slope[p] = 0;
      dz[p] = 0;
    } else {
      const double d = std::hypot(a.x - b.x, a.y - b.y);
      // A climb gives a negative slope: 1 m over 10 m gives about -0.0997. Corners straight above
      // each other would divide by zero, so they take the limits directly, -pi/2 upwards and pi/2
      // downwards.
      slope[p] = d < 1e-9 ? (rise > 0 ? -1.57079633 : 2 * 3.14159265358979 - 4.71238899) : -std::atan(rise / d);
      dz[p] = rise;
    }
    const double theta = (r.Sorted[size_t(k)]->DAzimut + r.Sorted[p]->DAzimut) / 2;
    const fit::TP3 ta = fit::RZ(a, -s * theta), tb = fit::RZ(b, -s * theta);
    dxa[p] = ta.x - tb.x;
    dxs[p] = a.x - b.x;
    // Tilting by the slope measures the step along the ground's incline: 10 m in y with a 1 m rise
    // gives about 10.05 m, not 10.
    dya[p] = fit::RX(ta, -slope[p]).y - fit::RX(tb, -slope[p]).y;
    dys[p] = a.y - b.y;
    step(0.245, k);
  }
  const auto mean = [](const std::vector<double>& v) {
    double m = 0;
    for (double x : v) m += x;
    return v.empty() ? 0.0 : m / double(v.size());
  };
  const auto meanOf = [&](auto get) {
    double m = 0;
    for (const TShdTableField* t : r.Sorted) m += double(get(*t));
    return m / n;
  };
  // Whatever is not overwritten below keeps the value taken from the first sorted table.
  std::unique_ptr<TShdShedField> a = r.Sorted.front()->TransformToShedField();
  a->NTablesInArray = int16_t(n);
  a->NElements = 2 * n;
  a->ModSpacingX = meanOf([](const TShdTableField& t) { return t.ModSpacingX; });
  a->ModSpacingY = meanOf([](const TShdTableField& t) { return t.ModSpacingY; });
  a->LongShed = meanOf([](const TShdTableField& t) { return t.LongShed; });
  a->LargShed = meanOf([](const TShdTableField& t) { return t.LargShed; });
  a->DInclin = meanOf([](const TShdTableField& t) { return t.DInclin; });
  a->BaseSlope = meanOf([](const TShdTableField& t) { return t.BaseSlope; });
  for (size_t c = 0; c < 4; ++c) a->Cadre[c] = meanOf([c](const TShdTableField& t) { return t.Cadre[c]; });
  // The unrounded means are kept because the checks below need to know whether rounding changed
  // them.
  const double nLengthMean = meanOf([](const TShdTableField& t) { return t.NModInLength; });
  const double nHeightMean = meanOf([](const TShdTableField& t) { return t.NModInHeight; });
  a->NModInLength = fit::RoundHalfEven(nLengthMean);
  a->NModInHeight = fit::RoundHalfEven(nHeightMean);
  a->DAzimut = azMean;
  // The sign is reversed: a row running towards increasing x in steps of 6 m gets a PitchEW of -6.
  a->PitchEW = -mean(dxa);
  a->PitchNS = mean(dya);
  a->PitchSlope = mean(slope);
  a->TypeOrigine = 1;
  // Placed in the rows' own frame (turned by the mean azimuth): first at the middle of the tables' corners, then
  // moved by half the array's own extent towards the last table, and last put on its first table's corner.
  const auto turned = [&](fit::TP3 p) { return fit::RZ(p, -s * azMean); };
  fit::TP3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  const auto grow = [](fit::TP3& bLo, fit::TP3& bHi, fit::TP3 p) {
    bLo = {std::min(bLo.x, p.x), std::min(bLo.y, p.y), std::min(bLo.z, p.z)};
    bHi = {std::max(bHi.x, p.x), std::max(bHi.y, p.y), std::max(bHi.z, p.z)};
  };
  for (const TShdTableField* t : r.Sorted) grow(lo, hi, turned(fit::Corner(*t, 1)));
  const fit::TP3 last = turned(fit::Corner(*r.Sorted.back(), 1));
  a->DOrigine = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  // Built here so that the corners read next reflect the averaged dimensions and pitches; each
  // later change of origin is followed by the same two calls.
  a->ConstruitObjet3D();
  a->SetAbsoluteVertices();
  fit::TP3 elo{1e300, 1e300, 1e300}, ehi{-1e300, -1e300, -1e300};
  for (int t = 1; t <= n; ++t) {
    grow(elo, ehi, turned(fit::Corner(*a, t)));
    step(0.49, t);
  }
  TPoint3D& o = a->DOrigine;
  // The shift follows the side of the middle on which the last table lies: an extent of 30 m moves
  // the origin by 15 m. A zero extent moves nothing.
  o.Y += (last.y < o.Y ? -1 : 1) * (ehi.y - elo.y) / 2;
  o.Z += (last.z < o.Z ? -1 : 1) * (ehi.z - elo.z) / 2;
  o.X += (last.x < o.X ? -1 : 1) * (ehi.x - elo.x) / 2;
  a->ConstruitObjet3D();
  a->SetAbsoluteVertices();
  // The angle is opposite to the one used in turned.
  const fit::TP3 first = fit::RZ(fit::Corner(*a, 1), s * azMean);
  a->DOrigine = {first.x, first.y, first.z};
  a->ConstruitObjet3D();
  a->SetAbsoluteVertices();

  // On refusal Sorted is emptied and Array stays unset, so the built array is dropped.
  for (const TShdTableField* t : r.Sorted)
    if (t->ModuleOrient != a->ModuleOrient) {
      r.ErrorKey = "ShdTransformOrientationError";
      r.Sorted.clear();
      return r;
    }
  // Answers true only when the key is new, so an action chained to it with && runs at most once
  // per key.
  const auto warn = [&r](const char* aKey) {
    if (std::find(r.WarningKeys.begin(), r.WarningKeys.end(), aKey) != r.WarningKeys.end()) return false;
    r.WarningKeys.emplace_back(aKey);
    return true;
  };
  for (const TShdTableField* t : r.Sorted) {
    if (!fit::SameReal(t->DInclin, a->DInclin)) warn("ShdTransformDInclinMismatch");
    if (!fit::SameReal(t->DAzimut, a->DAzimut)) warn("ShdTransformDAzimutMismatch");
    if (!fit::SameReal(t->BaseSlope, a->BaseSlope)) warn("ShdTransformBaseSlopeMismatch");
    for (size_t c = 0; c < 4; ++c)
      if (!fit::SameReal(t->Cadre[c], a->Cadre[c])) warn("ShdTransformFrameMismatch");
    if (t->PVModSizeStr != a->PVModSizeStr && warn("ShdTransformPVModuleRefMismatch")) a->SetDefByModules(false);
    // Counts of 9 and 11 average to a whole 10, and the array may stay defined by modules. Counts
    // of 10 and 11 average to 10.5, which no module count can match, so that definition is
    // switched off.
    if (t->NModInLength != a->NModInLength && warn("ShdTransformNModLengthMismatch") &&
        !fit::SameReal(a->NModInLength, nLengthMean))
      a->SetDefByModules(false);
    if (t->NModInHeight != a->NModInHeight && warn("ShdTransformNModHeightMismatch") &&
        !fit::SameReal(a->NModInHeight, nHeightMean))
      a->SetDefByModules(false);
    if (t->IsDefByModules() != a->IsDefByModules() && warn("ShdTransformDimensionsMismatch"))
      a->SetDefByModules(false);
    if (!fit::SameReal(t->LongShed, a->LongShed)) warn("ShdTransformLongShedMismatch");
    if (!fit::SameReal(t->LargShed, a->LargShed)) warn("ShdTransformLargShedMismatch");
    if (!fit::SameReal(t->ModSpacingX, a->ModSpacingX)) warn("ShdTransformModSpacXMismatch");
    if (!fit::SameReal(t->ModSpacingY, a->ModSpacingY)) warn("ShdTransformModSpacYMismatch");
  }
  // Steps are compared with the first one, not with the mean: 6, 6 and 9 m warn because of the
  // third.
  for (size_t p = 0; p < dxs.size(); ++p) {
    if (std::abs(dxs[p] - dxs[0]) > 0.001) warn("ShdTransformPitchEWMismatch");
    if (std::abs(dys[p] - dys[0]) > 0.001) warn("ShdTransformPitchNSMismatch");
    if (std::abs(dz[p] - dz[0]) > 0.01) warn("ShdTransformPitchSlopeMismatch");
  }
  if (std::abs(a->PitchEW) > 0.001 && std::abs(a->PitchNS) > 0.001 && std::abs(a->PitchSlope) > 0.01)
    warn("ShdTransform3VariablesWarning");
  // Warnings do not prevent the array from being handed over.
  r.Array = std::move(a);
  return r;
}

}  // namespace tarvik
