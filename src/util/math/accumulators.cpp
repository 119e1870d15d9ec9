/*
 * Collects numbers into small in-memory statistics: per grid cell, per nearly equal real and per
 * exactly equal value. It also splits a count into groups and interpolates across labelled
 * profiles. The grid class turns 1-based column and row numbers into one index shared by four
 * parallel arrays, and its column, row and table queries are built on the cell queries. The
 * cumulative distribution works lazily: adding a value drops derived results, and later queries
 * sort, recount or recompute what they need, so even its getters may change the object.
 */
#include "util/math/accumulators.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"

namespace tarvik {

namespace {
// Start value of the minima and, negated, of the maxima, so that the first ordinary value put in a
// cell replaces it.
constexpr double kBig = 1.79e308;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// ---- TAccum2D ----

TAccum2D::TAccum2D(int32_t aNCanX, int32_t aNCanY) : NCanX(std::max(aNCanX, 0)), NCanY(std::max(aNCanY, 0)) {
  // Cells lie row after row: in a grid 4 columns wide, column 2 of row 3 has index (3 - 1) * 4 + 1
  // = 9. A negative size was clipped to 0, which gives empty arrays and makes Inside refuse every
  // position.
  const size_t n = static_cast<size_t>(NCanX) * static_cast<size_t>(NCanY);
  Accum.resize(n);
  ValMin.resize(n);
  ValMax.resize(n);
  NValBin.resize(n);
  RAZ();
}

void TAccum2D::RAZ() {
  NAcc = 0;
  std::fill(Accum.begin(), Accum.end(), 0.0);
  std::fill(ValMin.begin(), ValMin.end(), kBig);
  std::fill(ValMax.begin(), ValMax.end(), -kBig);
  std::fill(NValBin.begin(), NValBin.end(), 0);
}

// The same index is updated in all four arrays, so sum, extremes and count of a cell stay in step.
// A refused position leaves NAcc alone, which keeps NAcc equal to the total of NValBin.
void TAccum2D::Accumule(int32_t aNoX, int32_t aNoY, double value) {
  if (!Inside(aNoX, aNoY)) return;
  const size_t c = Cell(aNoX, aNoY);
  Accum[c] += value;
  ValMin[c] = std::min(value, ValMin[c]);
  ValMax[c] = std::max(value, ValMax[c]);
  NValBin[c] += 1;
  ++NAcc;
}

int32_t TAccum2D::NValAcc(int32_t aNoX, int32_t aNoY) const {
  return Inside(aNoX, aNoY) ? NValBin[Cell(aNoX, aNoY)] : 0;
}

double TAccum2D::ValueAcc(int32_t aNoX, int32_t aNoY) const {
  return Inside(aNoX, aNoY) ? Accum[Cell(aNoX, aNoY)] : 0.0;
}

double TAccum2D::MeanValue(int32_t aNoX, int32_t aNoY) const {
  if (!Inside(aNoX, aNoY)) return 0.0;
  const size_t c = Cell(aNoX, aNoY);
  return NValBin[c] > 0 ? Accum[c] / NValBin[c] : 0.0;
}

double TAccum2D::MinValue(int32_t aNoX, int32_t aNoY) const {
  return Inside(aNoX, aNoY) ? ValMin[Cell(aNoX, aNoY)] : 0.0;
}

double TAccum2D::MaxValue(int32_t aNoX, int32_t aNoY) const {
  return Inside(aNoX, aNoY) ? ValMax[Cell(aNoX, aNoY)] : 0.0;
}

int32_t TAccum2D::ColumnNVal(int32_t aNoX) const {
  int32_t n = 0;
  for (int32_t y = 1; y <= NCanY; ++y) n += NValAcc(aNoX, y);
  return n;
}

double TAccum2D::ColumnAcc(int32_t aNoX) const {
  double s = 0.0;
  for (int32_t y = 1; y <= NCanY; ++y) s += ValueAcc(aNoX, y);
  return s;
}

// Weighted by the number of values, not a mean of cell means: one value of 10 in a cell and three
// values summing to 6 in another give 16 / 4 = 4.
double TAccum2D::ColumnMean(int32_t aNoX) const {
  const int32_t n = ColumnNVal(aNoX);
  return n > 0 ? ColumnAcc(aNoX) / n : 0.0;
}

// Empty cells hold -1.79e308 and so never win; a column with no values returns that figure. A
// column outside the grid reads 0 from each cell and returns 0.
double TAccum2D::ColumnMax(int32_t aNoX) const {
  double m = -kBig;
  for (int32_t y = 1; y <= NCanY; ++y) m = std::max(m, MaxValue(aNoX, y));
  return m;
}

double TAccum2D::ColumnMin(int32_t aNoX) const {
  double m = kBig;
  for (int32_t y = 1; y <= NCanY; ++y) m = std::min(m, MinValue(aNoX, y));
  return m;
}

double TAccum2D::RowAcc(int32_t aNoY) const {
  double s = 0.0;
  for (int32_t x = 1; x <= NCanX; ++x) s += ValueAcc(x, aNoY);
  return s;
}

// In modes 1 and 2 an empty cell counts as 0, so it beats cells with negative sums or means. A
// grid without cells returns -1.79e308.
double TAccum2D::MaxTabValue(int32_t aMode) const {
  double m = -kBig;
  for (int32_t x = 1; x <= NCanX; ++x) {
    for (int32_t y = 1; y <= NCanY; ++y) {
      const double v = aMode == 1 ? ValueAcc(x, y) : aMode == 2 ? MeanValue(x, y) : MaxValue(x, y);
      m = std::max(m, v);
    }
  }
  return m;
}

int32_t TAccum2D::NoColMax() const {
  int32_t col = 0;
  double m = -kBig;
  for (int32_t x = 1; x <= NCanX; ++x) {
    for (int32_t y = 1; y <= NCanY; ++y) {
      if (ValueAcc(x, y) > m) {
        m = ValueAcc(x, y);
        col = x;
      }
    }
  }
  return col;
}

// The scan goes down column 1 first, and a tie keeps the cell met first: equal largest sums at
// column 1, row 3 and column 2, row 1 return row 3.
int32_t TAccum2D::NoRowMax() const {
  int32_t row = 0;
  double m = -1000000.0;
  for (int32_t x = 1; x <= NCanX; ++x) {
    for (int32_t y = 1; y <= NCanY; ++y) {
      if (ValueAcc(x, y) > m) {
        m = ValueAcc(x, y);
        row = y;
      }
    }
  }
  return row;
}

// ---- TRealDistribution ----

int32_t TRealDistribution::AddValue(double aValue, double aEpsi) {
  for (size_t i = 0; i < Values.size(); ++i) {
    // The distance is taken to the value that opened the pair, which never moves. With aEpsi 0.5,
    // 1.4 joins the pair of 1.0, but 1.8 opens a new one. An aEpsi of 0 matches nothing, so every
    // value is appended.
    if (std::fabs(aValue - Values[i].RValue) < aEpsi) {
      Values[i].NOccur += 1;
      return static_cast<int32_t>(i);
    }
  }
  Values.push_back(TRealDistribPair{aValue, 1});
  return -1;
}

// Each pass compares entries one gap apart and then halves the gap, for example 4, 2, 1 for eight
// pairs. Passes at gap 1 repeat until one makes no exchange, which proves that neighbours are in
// order. Positions returned earlier by AddValue no longer hold afterwards.
void TRealDistribution::SortByNOccur(bool decr) {
  const size_t count = Values.size();
  size_t gap = std::max<size_t>(count / 2, 1);
  for (;;) {
    bool exchanged = false;
    for (size_t k = 0; k + gap < count; ++k) {
      const int32_t a = Values[k].NOccur, b = Values[k + gap].NOccur;
      if (decr ? a < b : b < a) {
        std::swap(Values[k], Values[k + gap]);
        exchanged = true;
      }
    }
    if (gap == 1 && !exchanged) break;
    gap = std::max<size_t>(gap / 2, 1);
  }
}

std::string TRealDistribution::DisplayStr(int32_t /*aOptions*/) const {
  std::string s = "Distribution: " + IntStr(static_cast<int32_t>(Values.size())) + " values" + "\r\n";
  for (const TRealDistribPair& p : Values) s += "Noccur " + IntStr(p.NOccur, 3) + " of " + ReStr(p.RValue, 7, 2) + "\r\n";
  return s;
}

// ---- TCumulativeDistribution ----

TCumulativeDistribution::TCumulativeDistribution(int32_t aCapacity) : fAverage(kNaN), fMedian(kNaN), fSigma(kNaN) {
  // The capacity just reserves room. The three statistics start as NaN, which their getters take
  // to mean not yet computed.
  if (aCapacity > 0) {
    const size_t n = static_cast<size_t>(aCapacity);
    fSortedValues.reserve(n);
    fUnsortedValues.reserve(n);
    fOccurences.reserve(n);
    fCumulativeOccurences.reserve(n);
  }
}

void TCumulativeDistribution::AddValue(double aValue) {
  // A value that is not a number equals nothing, not even itself: it has no place in the order.
  if (std::isnan(aValue)) return;
  auto it = fOccurences.find(aValue);
  if (it == fOccurences.end()) {
    fOccurences.emplace(aValue, 1);
    fSortedValues.push_back(aValue);
    fUnsortedValues.push_back(aValue);
    fSorted = false;
  } else {
    it->second += 1;
  }
  // Needed for a repeated value too: GetProbability detects stale totals by comparing map sizes,
  // and a repeat leaves the number of distinct values unchanged.
  fCumulativeOccurences.clear();
  fAverage = fMedian = fSigma = kNaN;
}

bool TCumulativeDistribution::ContainsValue(double aValue) const { return fOccurences.contains(aValue); }

void TCumulativeDistribution::SortValues() {
  if (!fSorted) {
    std::sort(fSortedValues.begin(), fSortedValues.end());
    fSorted = true;
  }
}

double TCumulativeDistribution::GetValue(int32_t aIndex) {
  SortValues();
  if (aIndex < 0 || static_cast<size_t>(aIndex) >= fSortedValues.size()) return -99.0;
  return fSortedValues[static_cast<size_t>(aIndex)];
}

std::vector<double> TCumulativeDistribution::GetValues() {
  SortValues();
  return fSortedValues;
}

int32_t TCumulativeDistribution::GetTotalValuesCount() {
  if (fNValues == 0 && !fUnsortedValues.empty()) GetProbability(GetValue(0));
  return fNValues;
}

double TCumulativeDistribution::GetProbability(double aValue) {
  if (!ContainsValue(aValue)) return 0.0;
  // Running totals are rebuilt in ascending order after a change. For 1, 1, 3 they are 2 for the
  // value 1 and 3 for the value 3, so the probability of 1 is 2 / 3.
  if (fCumulativeOccurences.size() != fOccurences.size()) {
    SortValues();
    fCumulativeOccurences.clear();
    int32_t total = 0;
    for (double v : fSortedValues) {
      total += fOccurences[v];
      fCumulativeOccurences[v] = total;
    }
    fNValues = total;
  }
  return fNValues > 0 ? static_cast<double>(fCumulativeOccurences[aValue]) / fNValues : 0.0;
}

void TCumulativeDistribution::UpdateStatistics() {
  if (fUnsortedValues.empty()) return;
  SortValues();
  int64_t n = 0;
  double s = 0.0;
  for (double v : fSortedValues) {
    const int32_t occ = fOccurences[v];
    n += occ;
    s += v * occ;
  }
  if (n < 1) {
    fAverage = fMedian = fSigma = kNaN;
    return;
  }
  fAverage = s / static_cast<double>(n);
  const size_t d = fSortedValues.size();
  // The branch depends on the number of distinct values. With an odd number, the median is the
  // first value whose cumulative share reaches one half.
  if (d % 2 == 1) {
    for (double v : fSortedValues) {
      if (GetProbability(v) >= 0.5) {
        fMedian = v;
        break;
      }
    }
  } else {
    // b trails as the last value with a share up to one half. For 1, 2, 3, 4 the shares of 2 and 3
    // are 0.5 and 0.75, giving 2.5. For 2, 2, 5 the first share is already 0.67, so b is still NaN
    // and the median is 2.
    double b = kNaN;
    for (double v : fSortedValues) {
      if (GetProbability(v) <= 0.5) {
        b = v;
      } else {
        fMedian = std::isnan(b) ? v : (b + v) / 2.0;
        break;
      }
    }
  }
  if (!std::isnan(fAverage)) {
    double q = 0.0;
    // Squared deviations are weighted by occurrences: 2, 2, 5 have mean 3, so q = 2 * 1 + 4 = 6
    // and the deviation is sqrt(6 / 3) = 1.41.
    for (double v : fSortedValues) q += fOccurences[v] * (v - fAverage) * (v - fAverage);
    fSigma = std::sqrt(q / static_cast<double>(n));
  }
}

double TCumulativeDistribution::GetAverage() {
  if (std::isnan(fAverage)) UpdateStatistics();
  return fAverage;
}

double TCumulativeDistribution::GetMedian() {
  if (std::isnan(fMedian)) UpdateStatistics();
  return fMedian;
}

double TCumulativeDistribution::GetSigma() {
  if (std::isnan(fSigma)) UpdateStatistics();
  return fSigma;
}

// ---- TElementGrouping ----

TElementGrouping::TElementGrouping(int32_t aNElem, int32_t aNGroups) : fNElem(std::max(aNElem, 0)) {
  SetNGroups(aNGroups);
}

// Ten elements in four groups give two groups of 2 and two of 3. The size reported per group is
// that of the more frequent kind, and the smaller size on a tie. With no elements there is one
// group of size 0.
void TElementGrouping::SetNGroups(int32_t aNGroups) {
  int32_t g = std::min(aNGroups, fNElem);
  if (g <= 0) g = 1;
  fNGroups = g;
  fNElem1 = fNElem / g;
  fNGroup2 = fNElem - fNElem1 * g;
  fNElem2 = fNGroup2 > 0 ? fNElem1 + 1 : 0;
  fNGroup1 = g - fNGroup2;
  fNElemPerGroup = fNGroup1 < fNGroup2 ? fNElem2 : fNElem1;
}

void TElementGrouping::SetNElemPerGroup(int32_t aNElemPerGroup) {
  int32_t s = std::max(aNElemPerGroup, 1);
  s = std::min(s, fNElem);
  fNElemPerGroup = s;
  fNElem1 = s;
  // s is 0 just when there are no elements; the test avoids a division by zero and leaves one
  // empty group. Otherwise the second kind is the single remainder group: 10 elements by 4 give
  // two groups of 4 and one of 2.
  if (s != 0) {
    fNGroup1 = fNElem / s;
    const int32_t r = fNElem % s;
    if (r != 0) {
      fNElem2 = r;
      fNGroup2 = 1;
    } else {
      fNElem2 = 0;
      fNGroup2 = 0;
    }
  } else {
    fNGroup1 = 1;
    fNGroup2 = 0;
    fNElem2 = 0;
  }
  fNGroups = fNGroup1 + fNGroup2;
}

// ---- Family of profiles ----

double InterpoleProfiles(double aX, double aP, const TProfile* p1, const TProfile* p2, const TProfile* p3,
                         const TProfile* p4, const TProfile* p5, const TProfile* p6, const TProfile* p7) {
  TProfile family(3, 7);
  int32_t k = 0;
  for (const TProfile* p : {p1, p2, p3, p4, p5, p6, p7}) {
    // Skipping before k grows leaves no gap between the used slots, so the unused ones all stay at
    // the end.
    if (p == nullptr) continue;
    ++k;
    family.P(k).X = ValR(p->Comment);
    family.P(k).Y = p->Interpole(aX, 1);
  }
  // Doubled X removed, sorted, no log; the unused slots (X = 0) at the end are dropped.
  if (!family.Compile(32897)) return 0.0;
  return family.Interpole(aP, 1);
}

}  // namespace tarvik
