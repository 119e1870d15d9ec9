#pragma once
// The parameters an optimisation scan varies (tilt, azimuth, pitch, ground cover ratio, height, tracker plane
// tilt), their ranges, and the expansion of a set of them into the scan's steps: every combination of values, the
// first parameter varying slowest.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"

namespace tarvik {

// A result column: the variable and the unit its values are stored in.
struct TVarSpec {
  TVarIdent VarID = viNone;
  tUnitIdent UnitID = uiNone;
};
inline TVarSpec MakeVarSpec(TVarIdent aVar, tUnitIdent aUnit) { return TVarSpec{aVar, aUnit}; }

// The parameters a scan can vary, in the order the scan's columns and expansion take them.
const std::vector<tParIdent>& ScannableParIdents();

// One run of a scan: its parameter values and, once simulated, its results (in their columns' units).
class TOptiScanStep {
 public:
  // The step's value of a parameter; not a number when the step has none.
  double Parameter(tParIdent aParIdent) const;
  void SetParameter(tParIdent aParIdent, double aValue);
  // The result of a variable, and whether the step holds one.
  bool HasResult(TVarIdent aVar) const;
  double Result(TVarIdent aVar) const;
  void SetResult(TVarIdent aVar, double aValue);

  // One field per parameter, each followed by ";": 4 decimals at most, trailing zeros dropped; empty when absent.
  std::string GetParameterValues(const std::vector<tParIdent>& aParList) const;
  // One field per result column, each followed by ";": four significant digits; empty when absent.
  std::string GetResultValues(const std::vector<TVarSpec>& aVarList) const;
  std::string GetValues(const std::vector<tParIdent>& aParList, const std::vector<TVarSpec>& aVarList) const {
    return GetParameterValues(aParList) + GetResultValues(aVarList);
  }

  std::vector<std::pair<tParIdent, double>> Parameters;
  std::vector<std::pair<TVarIdent, double>> Results;
};

struct TParSpec {
  double Min = 0, Max = 0;
  int32_t NSteps = 10;
  bool Active = false;
};

class TParameterSet {
 public:
  // The steps a set may expand into: a scan beyond it is refused before anything is run.
  static constexpr uint64_t kMaxSteps = 1'000'000;

  // The values of one parameter: both ends included; (min + max) / 2 for one step; one value that is not a
  // number when not used as a list or without steps.
  static std::vector<double> GetSequence(double aMin, double aMax, int32_t aNStep, bool aUseList);
  static std::vector<double> GetSequence(const TParSpec& aSpec) {
    return GetSequence(aSpec.Min, aSpec.Max, aSpec.NSteps, aSpec.Active);
  }

  // The definition of a parameter (added, in the scannable order, when missing).
  TParSpec& Definition(tParIdent aParIdent);
  const TParSpec* FindDefinition(tParIdent aParIdent) const;
  const std::vector<std::pair<tParIdent, TParSpec>>& Definitions() const { return fDefinitions; }
  // The default ranges of the definitions already in the set; both flags set.
  void InitDefaults();

  // The product of the active definitions' step counts (a count below 2 counts 1), saturated at the largest
  // 64-bit count.
  uint64_t GetTotNSteps() const;
  // The steps, first parameter slowest; one empty step with no active parameter. A count above aMaxSteps is
  // refused with a clear error and no steps, and so is a value outside the parameter's range (the range a batch
  // line is held to: a tilt of 200 deg is no plane).
  tErrorRec GetParameterList(std::vector<TOptiScanStep>& bSteps, uint64_t aMaxSteps = kMaxSteps) const;

  bool AzimuthTurnScene = true;
  bool SpacingGCR = false;

 private:
  std::vector<std::pair<tParIdent, TParSpec>> fDefinitions;  // in the order of ScannableParIdents
};

}  // namespace tarvik
