#pragma once
// The steps of an optimisation scan seen along its axes: the value a result variable takes at the i-th value of one
// scanned parameter (a curve), or at cell (i, j) of two of them (a grid), the other scanned parameters pinned to one
// slice of the scan by value windows. The result viewer draws from them.
//
// A step matches an axis value when its parameter lies within a window around it: a fraction (MatchFraction) of the
// axis's mean step, or 1e-9 without a fraction or with one value only. Among the steps that match and pass the
// windows the first one in the scan gives the value; none, or a first one without the variable, gives NaN. The
// indexers keep no cache: the caller may change axes, variable and windows between two queries. The steps and the
// axis values are the caller's and must outlive the queries.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/scans/scan_parameters.h"

namespace tarvik {

class TIndexer1D {
 public:
  explicit TIndexer1D(const std::vector<TOptiScanStep>& aData) : fData(aData) {}
  virtual ~TIndexer1D() = default;

  void SetXRange(tParIdent aParIdent, const std::vector<double>* aRange) {
    fXParID = aParIdent;
    fXRange = aRange;
  }
  void SetVarID(const TVarSpec& aVarSpec) {
    fVar = aVarSpec.VarID;
    fUnit = aVarSpec.UnitID;
  }
  // The window [aLower, aUpper] (inclusive) of a pinned parameter, replacing an earlier one of that parameter.
  void AddConstraint(tParIdent aParIdent, double aLower, double aUpper) { fConstraints[aParIdent] = {aLower, aUpper}; }
  void ClearConstraints() { fConstraints.clear(); }
  // The matching window as a fraction of the axis's mean step; NaN: the exact value only (1e-9).
  double MatchFraction = kNaN;

  tParIdent XParID() const { return fXParID; }
  int GetCount() const { return GetXCount(); }
  int GetXCount() const { return fXRange != nullptr ? static_cast<int>(fXRange->size()) : 0; }
  // The axis value at aIdx; NaN outside the axis or without one.
  double GetX(int aIdx) const { return At(fXRange, aIdx); }
  double GetValue(int aIdx) const;
  // The variable's extremes over the steps that hold it (and pass the windows when asked); +/-1.79e308 for none.
  double GetMin(bool aWithConstraints) const;
  double GetMax(bool aWithConstraints) const;
  // The unit the variable reads best in, from its largest value in the stored unit.
  tUnitIdent GetBestUnit() const;
  // The parameter's name and its unit in brackets.
  std::string XAxisLabel() const { return AxisLabel(fXParID); }

 protected:
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  static double At(const std::vector<double>* aRange, int aIdx);
  double HalfWidth(const std::vector<double>& aRange) const;
  static bool Matches(const TOptiScanStep& aStep, tParIdent aPar, double aValue, double aHalfWidth);
  bool PassesConstraints(const TOptiScanStep& aStep) const;
  // The first step that matches aMatch and passes the windows gives its value of the variable.
  template <class F>
  double FirstValue(F aMatch) const {
    for (const TOptiScanStep& s : fData)
      if (aMatch(s) && PassesConstraints(s)) return s.HasResult(fVar) ? s.Result(fVar) : kNaN;
    return kNaN;
  }
  static std::string AxisLabel(tParIdent aParIdent);

  const std::vector<TOptiScanStep>& fData;
  const std::vector<double>* fXRange = nullptr;
  tParIdent fXParID = piNone;
  TVarIdent fVar = viNone;
  tUnitIdent fUnit = uiNone;
  std::map<tParIdent, std::pair<double, double>> fConstraints;
};

class TIndexer2D : public TIndexer1D {
 public:
  using TIndexer1D::TIndexer1D;
  using TIndexer1D::GetValue;

  void SetYRange(tParIdent aParIdent, const std::vector<double>* aRange) {
    fYParID = aParIdent;
    fYRange = aRange;
  }
  tParIdent YParID() const { return fYParID; }
  int GetYCount() const { return fYRange != nullptr ? static_cast<int>(fYRange->size()) : 0; }
  double GetY(int aIdx) const { return At(fYRange, aIdx); }
  double GetValue(int aIdxX, int aIdxY) const;
  std::string YAxisLabel() const { return AxisLabel(fYParID); }

 private:
  const std::vector<double>* fYRange = nullptr;
  tParIdent fYParID = piNone;
};

}  // namespace tarvik
