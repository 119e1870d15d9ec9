#pragma once
// Small accumulation tools: TAccum2D (values accumulated in the cells of a grid, with sums, means, minima and
// maxima per cell, column or row), TRealDistribution (how often nearly equal reals occur), TCumulativeDistribution
// (distinct values with their occurrences: cumulative probability, mean, median, deviation) and TElementGrouping
// (a number of elements divided into groups of nearly equal size). Plain in-memory objects owned by their
// creator.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvik {

class TProfile;

class TAccum2D {
 public:
  TAccum2D(int32_t aNCanX, int32_t aNCanY);

  // NAcc := 0 and every cell emptied (sum 0, min 1.79e308, max -1.79e308, count 0).
  void RAZ();
  // Adds the value to the cell (columns 1..NCanX, rows 1..NCanY); ignored outside the grid.
  void Accumule(int32_t aNoX, int32_t aNoY, double value);
  // Cell queries: 0 outside the grid.
  int32_t NValAcc(int32_t aNoX, int32_t aNoY) const;
  double ValueAcc(int32_t aNoX, int32_t aNoY) const;
  double MeanValue(int32_t aNoX, int32_t aNoY) const;  // 0 for an empty cell
  double MinValue(int32_t aNoX, int32_t aNoY) const;   // 1.79e308 for an empty cell
  double MaxValue(int32_t aNoX, int32_t aNoY) const;   // -1.79e308 for an empty cell
  int32_t ColumnNVal(int32_t aNoX) const;
  double ColumnAcc(int32_t aNoX) const;
  double ColumnMean(int32_t aNoX) const;
  double ColumnMax(int32_t aNoX) const;
  double ColumnMin(int32_t aNoX) const;
  double RowAcc(int32_t aNoY) const;
  // Largest over all cells of the sums (mode 1), the means (mode 2) or the maxima (other modes).
  double MaxTabValue(int32_t aMode) const;
  // Column (row) of the first cell with the strictly largest sum, searched column by column.
  int32_t NoColMax() const;
  int32_t NoRowMax() const;

  int32_t NCanX = 0;
  int32_t NCanY = 0;
  int32_t NAcc = 0;
  std::vector<double> Accum;
  std::vector<double> ValMin;
  std::vector<double> ValMax;
  std::vector<int32_t> NValBin;

 private:
  bool Inside(int32_t aNoX, int32_t aNoY) const { return aNoX >= 1 && aNoX <= NCanX && aNoY >= 1 && aNoY <= NCanY; }
  size_t Cell(int32_t aNoX, int32_t aNoY) const {
    return static_cast<size_t>(aNoY - 1) * static_cast<size_t>(NCanX) + static_cast<size_t>(aNoX - 1);
  }
};

struct TRealDistribPair {
  double RValue = 0.0;  // the value that opened the pair
  int32_t NOccur = 0;
};

class TRealDistribution {
 public:
  // Position (from 0) of the first pair within aEpsi (strictly) of the value, whose count grows; -1 when a new
  // pair was appended.
  int32_t AddValue(double aValue, double aEpsi);
  // By NOccur, decreasing when decr (gap sort: equal counts keep no defined order).
  void SortByNOccur(bool decr);
  std::string DisplayStr(int32_t aOptions = 0) const;

  std::vector<TRealDistribPair> Values;
};

class TCumulativeDistribution {
 public:
  explicit TCumulativeDistribution(int32_t aCapacity = 0);

  // One more occurrence of the value (values are the same only when exactly equal); a value that is not a
  // number is not recorded.
  void AddValue(double aValue);
  bool ContainsValue(double aValue) const;
  // The aIndex-th smallest distinct value (from 0); -99 outside.
  double GetValue(int32_t aIndex);
  std::vector<double> GetValues();
  std::vector<double> GetUnsortedValues() const { return fUnsortedValues; }
  int32_t GetSortedValuesCount() const { return static_cast<int32_t>(fUnsortedValues.size()); }
  // Number of values added (0 for an empty distribution).
  int32_t GetTotalValuesCount();
  double GetAverage();
  double GetMedian();
  double GetSigma();  // population standard deviation
  // Share of the values less than or equal to aValue; 0 when aValue was never added.
  double GetProbability(double aValue);

 private:
  void SortValues();
  void UpdateStatistics();

  std::vector<double> fSortedValues;
  std::vector<double> fUnsortedValues;
  std::unordered_map<double, int32_t> fOccurences;
  std::unordered_map<double, int32_t> fCumulativeOccurences;
  int32_t fNValues = 0;
  double fAverage;
  double fMedian;
  double fSigma;
  bool fSorted = true;
};

class TElementGrouping {
 public:
  // A negative element count counts as 0.
  TElementGrouping(int32_t aNElem, int32_t aNGroups);

  // aNGroups groups (at most one per element, at least 1); the groups of the second kind are one larger.
  void SetNGroups(int32_t aNGroups);
  // Groups of aNElemPerGroup elements (1 to the element count) and one smaller group for the remainder.
  void SetNElemPerGroup(int32_t aNElemPerGroup);

  int32_t GetNGroups() const { return fNGroups; }
  int32_t GetNElemPerGroup() const { return fNElemPerGroup; }
  int32_t GetNElemTot() const { return fNElem; }
  int32_t GetNElem1() const { return fNElem1; }
  int32_t GetNElem2() const { return fNElem2; }
  int32_t GetNGroup1() const { return fNGroup1; }
  int32_t GetNGroup2() const { return fNGroup2; }
  bool SingleGroupSize() const { return fNGroups * fNElemPerGroup == fNElem; }

 private:
  int32_t fNElem = 0;
  int32_t fNGroups = 0;
  int32_t fNElemPerGroup = 0;
  int32_t fNElem1 = 0;
  int32_t fNGroup1 = 0;
  int32_t fNElem2 = 0;
  int32_t fNGroup2 = 0;
};

// Interpolation across a family of up to seven profiles, each labelled by its parameter value (its Comment
// read as a real): every given profile is evaluated at aX (extrapolating), and the values are interpolated
// (cubic) at aP. Null profiles are skipped; 0 when the family cannot be compiled. The trailing X = 0 slots are
// dropped by the compilation, so a profile labelled "0" given last is lost.
double InterpoleProfiles(double aX, double aP, const TProfile* p1, const TProfile* p2 = nullptr,
                         const TProfile* p3 = nullptr, const TProfile* p4 = nullptr, const TProfile* p5 = nullptr,
                         const TProfile* p6 = nullptr, const TProfile* p7 = nullptr);

}  // namespace tarvik
