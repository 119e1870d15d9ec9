// An optimisation scan of the demo variant's tilt over four clear June days: each step its own simulation, the
// steps on threads giving the results of the steps one after the other, a parameter the variant does not have
// refused.
#include <gtest/gtest.h>

#include "tools/demo_days_fixture.h"
#include "tools/scans/scan_runs.h"

#include <algorithm>
#include <map>

#include "util/core/texts.h"

namespace tarvik {
namespace {

using ScanRuns = TDemoDaysFixture;

TEST_F(ScanRuns, StepsOnThreadsGiveTheSequentialResults) {
  TParameterSet set;
  set.Definition(piTilt) = TParSpec{0, 60, 4, true};
  set.Definition(piAzimuth) = TParSpec{-30, 30, 2, true};
  ASSERT_EQ(CheckScanParameters(*fVariant, set).ErrCode, ecNone);
  std::vector<TOptiScanStep> seq, par;
  ASSERT_EQ(set.GetParameterList(seq).ErrCode, ecNone);
  par = seq;
  const std::vector<TVarSpec> vars{{viE_Grid, uikWh}, {viGlobInc, uikWh_m2}, {viPR, uiNone}};
  ASSERT_EQ(RunScanSteps(*fVariant, seq, vars, {}).Result.ErrCode, ecNone);
  TScanRunOptions four;
  four.Threads = 4;
  size_t last = 0;
  four.StepDone = [&last](size_t aDone, size_t) { last = aDone; };
  ASSERT_EQ(RunScanSteps(*fVariant, par, vars, four).Result.ErrCode, ecNone);
  EXPECT_EQ(last, 8u);
  ASSERT_EQ(seq.size(), 8u);
  for (size_t i = 0; i < seq.size(); ++i) {
    EXPECT_EQ(seq[i].GetValues({piTilt, piAzimuth}, vars), par[i].GetValues({piTilt, piAzimuth}, vars)) << "step " << i;
    EXPECT_EQ(seq[i].Result(viE_Grid), par[i].Result(viE_Grid)) << "step " << i;
  }
  // Around the June solstice at 36 deg N a flat plane catches more than one tilted at 60 deg; the steps differ.
  EXPECT_GT(seq[0].Result(viGlobInc), seq[6].Result(viGlobInc));
  // The variant itself is left as it was.
  EXPECT_NEAR(fVariant->GetTilt() * 180 / M_PI, 30, 1e-4);
}

TEST_F(ScanRuns, AParameterTheVariantDoesNotHaveIsRefused) {
  TParameterSet set;
  set.Definition(piTrackPlaneTilt) = TParSpec{0, 10, 2, true};
  const tErrorRec r = CheckScanParameters(*fVariant, set);
  EXPECT_TRUE(r.HasErrorOrWarning());
  EXPECT_NE(r.EMessage.find("TrackPlaneTilt"), std::string::npos) << r.EMessage;
}

TEST_F(ScanRuns, AbortStopsTheScan) {
  TParameterSet set;
  set.Definition(piTilt) = TParSpec{0, 60, 3, true};
  std::vector<TOptiScanStep> steps;
  ASSERT_EQ(set.GetParameterList(steps).ErrCode, ecNone);
  TScanRunOptions o;
  o.Threads = 2;
  o.AbortRequested = [] { return true; };
  EXPECT_EQ(RunScanSteps(*fVariant, steps, {{viE_Grid, uikWh}}, o).Result.ErrCode, efGEN_Abort);
  for (const TOptiScanStep& s : steps) EXPECT_FALSE(s.HasResult(viE_Grid));
}

// Each step tells its start and its progress within it: the stages' sub-ranges put the hourly run's end at 1.
TEST_F(ScanRuns, EachStepTellsItsStartAndItsProgress) {
  TScanStepStage stage;
  struct TCase {
    const char* Key;
    double Fraction, Expected;
  } cases[] = {{"SimulationInit", 0.5, 0.1}, {"CompShdFactTable", 1, 0.1}, {"ComputesDiffuseIntegrals", 0.5, 0.15},
               {"ExecutesSimulationByHour", 0.5, 0.6}, {nullptr, 1, 1}};
  for (const TCase& c : cases)
    EXPECT_NEAR(ScanStepProgress(c.Fraction, c.Key != nullptr ? T(c.Key) : std::string("other"), stage), c.Expected, 1e-12)
        << (c.Key != nullptr ? c.Key : "other");
  TParameterSet set;
  set.Definition(piTilt) = TParSpec{0, 60, 3, true};
  std::vector<TOptiScanStep> steps;
  ASSERT_EQ(set.GetParameterList(steps).ErrCode, ecNone);
  TScanRunOptions o;
  o.Threads = 2;
  std::vector<size_t> started;
  std::map<size_t, double> last;
  o.StepStarted = [&started](size_t aStep) { started.push_back(aStep); };
  o.StepProgress = [&last](size_t aStep, double aFraction) { last[aStep] = aFraction; };
  ASSERT_EQ(RunScanSteps(*fVariant, steps, {{viE_Grid, uikWh}}, o).Result.ErrCode, ecNone);
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2}));
  ASSERT_EQ(last.size(), 3u);
  for (const auto& [step, fraction] : last) EXPECT_NEAR(fraction, 1, 1e-6) << step;
}

}  // namespace
}  // namespace tarvik
