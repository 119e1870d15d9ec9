#pragma once
// Module ageing of the PV array (TAgeing): a basic degradation of every module (a yearly rate, linear or
// compounded) and a growing mismatch loss, every module degrading at its own random rate around the mean. The
// mismatch part is the mean of Monte-Carlo runs of the mismatch model over random yearly rates. The runs use the
// object's seeded generator and a number of curves fixed by the size of the array, so the same inputs give the
// same curves on every machine and at every speed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/losses/mismatch.h"
#include "util/math/profile.h"

namespace tarvik {

// The working curves of one mismatch sum: one per curve computed at a time.
struct TAgeingSum {
  std::vector<double> CorrISC, CorrVoc;
  TIVCurve Serie, AffPann, Champ;
};

class TAgeing : public TMismatch {
 public:
  static constexpr int32_t kMaxCurves = 100;

  explicit TAgeing(TObjPV* aParent = nullptr);
  ~TAgeing() override;

  std::string_view ClassName() const override { return "TAgeing"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  void CopyInst(const TObjPV& aSource) override;

  // The model belongs to an array that uses the degradation model, and its basic curve exists and is valid.
  bool IsValidAgeing() const;
  // Whether the parent is an array that uses the degradation model: here only that there is a parent (this layer
  // does not know the array); the array's own kind of model asks the array.
  virtual bool ParentUsesDegradation() const;
  // aOption bit 0 basic degradation, bit 1 mismatch evolution anew, bit 2 mismatch curves added to the existing.
  tErrorRec CreateAlldata(int32_t aOption);
  double ModuleWarrLinear(int32_t aNoPt) const;
  void SetModuleDegradFactorFromFinalvalue(double aDegradFactor, double aYear);
  void SetModulesRMSYearISC(double aNewValue);
  void SetModulesRMSYearVoc(double aNewValue);
  double GetModulesRMSYearISC() const { return ModulesRMSYearISC; }
  double GetModulesRMSYearVoc() const { return ModulesRMSYearVoc; }
  // Losses (%) in the middle of year aNoYear.
  double GetDegradLossModule(int32_t aNoYear) const;
  double GetDegradLossMismatch(int32_t aNoYear) const;
  double GetDegradLossTotal(int32_t aNoYear) const;
  std::string DisplayStr(int32_t aOption) const;

  // Number of random curves a full evolution computes for this array: at most kMaxCurves, fewer for large
  // arrays, so that the work stays bounded (at least one).
  int32_t NCurvesPlanned() const;

  // aWork(0 .. aCount - 1), each once, in any order and on any threads; empty: in order on the calling thread.
  // Set by the callers that have worker threads (this layer has none); never copied with the object.
  using TParallelFor = std::function<void(int32_t aCount, const std::function<void(int32_t)>& aWork)>;
  TParallelFor ParallelFor;

  // One curve's random yearly factors of every module (short-circuit current, open-circuit voltage), drawn from
  // the object's generator. All the draws of an evolution are made first, in the order of its curves, so the
  // curves do not depend on how many are summed at once.
  void SetRandomYearFactors(std::vector<double>& bISC, std::vector<double>& bVoc);
  // The mismatch loss curve (% of the nominal power, every NYearOneStep years) of one curve's factors. Only
  // reads the object: curves may be computed side by side.
  std::unique_ptr<TProfile> CreateRandomCurve(const std::vector<double>& aISC, const std::vector<double>& aVoc) const;
  // Power lost by mismatch (W) in year aYear with those factors, on the caller's working curves.
  double MismatchLossYear(const std::vector<double>& aISC, const std::vector<double>& aVoc, double aYear,
                          TAgeingSum& bSum) const;
  double CorrISCYear(int32_t aNoModule, double aYear) const;
  double CorrVocYear(int32_t aNoModule, double aYear) const;

  bool KeepMCValues = false;
  bool ReadFromModel = false;
  int32_t PlotKind = 1;
  int32_t CurveWarranty = 1;
  double NSigmaLimit = 2;
  int32_t NYearOneStep = 5;
  int32_t NYearSteps = 6;
  int32_t NoYearMax = 30;
  int32_t NCurvesRandom = 0;
  int32_t ProgressMode = 1;
  std::array<int32_t, 5> ModuleYearWarr{0, 0, 10, 20, 25};     // 1..4
  std::array<double, 5> ModuleWarranty{0, 98, 91, 84, 80};     // 1..4
  double ModuleDegradFactor = 0.4;
  double ModulesRMSYearISC = 0.4;
  double ModulesRMSYearVoc = 0.4;
  // The factors of the last curve drawn.
  std::vector<double> CorrYearISC, CorrYearVoc;
  std::array<std::unique_ptr<TProfile>, kMaxCurves> AgeingLossEvol;
  std::unique_ptr<TProfile> AgeingLossPure, AgeingLossAver, AgeingLossSigma;
  // Seed of the Monte-Carlo curves; stored, so that a file gives back the same curves.
  int32_t RandomSeed = 1;

 private:
  tErrorRec BuildCurves(int32_t aOption);
};

}  // namespace tarvik
