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
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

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

// The range of one scanned parameter. Stored as a block of its own fields, under its class name, in the set's
// dictionary.
class TParSpec : public TTaggedObject {
 public:
  TParSpec() = default;
  TParSpec(double aMin, double aMax, int32_t aNSteps, bool aActive)
      : Min(aMin), Max(aMax), NSteps(aNSteps), Active(aActive) {}
  TParSpec(const TParSpec& aSource) : TTaggedObject() { *this = aSource; }
  TParSpec& operator=(const TParSpec& aSource);

  std::string_view ClassName() const override { return "TParSpec"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TParSpec>(); }
  void SetTagList(int options) override;
  // The field-pair form of older variant files: the block "TParSpec" "Start" ... "TParSpec" "End", every field
  // followed by aSeparator; reading takes pairs up to the closing one or the end of the stream.
  void ReadOldFormat(TDOSStr& S);
  void WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const;

  double Min = 0, Max = 0;
  int32_t NSteps = 10;
  bool Active = false;
};

// The parameters a scan varies with their ranges, and how the scene follows them. Stored as a block of the
// definitions (a dictionary keyed by the parameter) and the two switches.
class TParameterSet : public TTaggedObject {
 public:
  // The steps a set may expand into: a scan beyond it is refused before anything is run.
  static constexpr uint64_t kMaxSteps = 1'000'000;

  TParameterSet() = default;
  TParameterSet(const TParameterSet& aSource) : TTaggedObject() { *this = aSource; }
  TParameterSet& operator=(const TParameterSet& aSource);

  std::string_view ClassName() const override { return "TParameterSet"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TParameterSet>(); }
  void SetTagList(int options) override;
  // The stored block; the definitions of parameters no scan varies are passed over.
  tErrorRec Read(TDOSStr& stream) override;

  // The field-pair form of older variant files: the block "TParameterSet" "Start" ... "TParameterSet" "End", the
  // active definitions only; each definition read replaces the parameter's former one.
  void ReadOldFormat(TDOSStr& S);
  void WriteOldFormat(TDOSStr& S, char aSeparator, const std::string& aIndent) const;

  // The values of one parameter: both ends included; (min + max) / 2 for one step; one value that is not a
  // number when not used as a list or without steps.
  static std::vector<double> GetSequence(double aMin, double aMax, int32_t aNStep, bool aUseList);
  static std::vector<double> GetSequence(const TParSpec& aSpec) {
    return GetSequence(aSpec.Min, aSpec.Max, aSpec.NSteps, aSpec.Active);
  }
  // The sequence of the set's definition of a parameter; no value at all when the set has none.
  std::vector<double> GetSequence(tParIdent aParIdent) const {
    const TParSpec* range = FindDefinition(aParIdent);
    return range != nullptr ? GetSequence(*range) : std::vector<double>{};
  }

  // The definition of a parameter (added when missing).
  TParSpec& Definition(tParIdent aParIdent);
  const TParSpec* FindDefinition(tParIdent aParIdent) const;
  // A copy of the definitions, in the order of ScannableParIdents.
  std::vector<std::pair<tParIdent, TParSpec>> Definitions() const;
  // The default ranges of the definitions already in the set; both flags set.
  void InitDefaults();

  // The product of the active definitions' step counts (a count below 2 counts 1), saturated at the largest
  // 64-bit count: a 32-bit count would wrap past four thousand million steps and let a scan that cannot end pass
  // the limit on its steps.
  uint64_t GetTotNSteps() const;
  // The steps, first parameter slowest; one empty step with no active parameter. A count above aMaxSteps is
  // refused with a clear error and no steps, and so is a value outside the parameter's range (the range a batch
  // line is held to: a tilt of 200 deg is no plane).
  tErrorRec GetParameterList(std::vector<TOptiScanStep>& bSteps, uint64_t aMaxSteps = kMaxSteps) const;

  bool AzimuthTurnScene = true;
  bool SpacingGCR = false;

 private:
  // By identifier: the scannable parameters' order is their identifiers' order.
  TEnumObjDict<tParIdent, TParSpec> fDefinitions;
};

}  // namespace tarvik
