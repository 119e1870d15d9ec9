// The parameters of an optimisation scan: the values of one parameter, the expansion of a set into its steps
// (first parameter slowest, the count in 64 bits with a cap) and the fields of a results line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tools/scans/scan_parameters.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(ScanParameters, SequencesOfOneParameter) {
  struct Case {
    double Min, Max;
    int NSteps;
    bool Active;
    std::vector<double> Values;  // empty: one value that is not a number
  };
  for (const Case& c : {Case{0, 50, 6, true, {0, 10, 20, 30, 40, 50}}, Case{-90, 90, 5, true, {-90, -45, 0, 45, 90}},
                        Case{2, 8, 1, true, {5}}, Case{0, 50, 6, false, {}}, Case{0, 50, 0, true, {}}}) {
    const std::vector<double> s = TParameterSet::GetSequence(c.Min, c.Max, c.NSteps, c.Active);
    if (c.Values.empty()) {
      ASSERT_EQ(s.size(), 1u);
      EXPECT_TRUE(std::isnan(s[0])) << c.Min << ".." << c.Max << " in " << c.NSteps;
      continue;
    }
    ASSERT_EQ(s.size(), c.Values.size()) << c.Min << ".." << c.Max;
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], c.Values[i], 1e-12) << c.Min << ".." << c.Max << " #" << i;
  }
  // Of a set's definition, by its parameter; none for a parameter the set does not define.
  TParameterSet set;
  set.Definition(piAzimuth) = {-90, 90, 5, true};
  EXPECT_EQ(set.GetSequence(piAzimuth), (std::vector<double>{-90, -45, 0, 45, 90}));
  EXPECT_TRUE(set.GetSequence(piTilt).empty());
}

TEST(ScanParameters, ExpansionFirstParameterSlowest) {
  TParameterSet set;
  // Filled azimuth first: the set keeps the scannable order, tilt before azimuth.
  set.Definition(piAzimuth) = TParSpec{-90, 90, 5, true};
  set.Definition(piTilt) = TParSpec{0, 50, 6, true};
  set.Definition(piPitch) = TParSpec{5, 15, 6, false};
  EXPECT_EQ(set.GetTotNSteps(), 30u);
  std::vector<TOptiScanStep> steps;
  ASSERT_EQ(set.GetParameterList(steps).ErrCode, ecNone);
  ASSERT_EQ(steps.size(), 30u);
  EXPECT_EQ(steps[0].Parameter(piTilt), 0);
  EXPECT_EQ(steps[0].Parameter(piAzimuth), -90);
  EXPECT_EQ(steps[1].Parameter(piTilt), 0);
  EXPECT_EQ(steps[1].Parameter(piAzimuth), -45);
  EXPECT_EQ(steps[5].Parameter(piTilt), 10);
  EXPECT_EQ(steps[5].Parameter(piAzimuth), -90);
  EXPECT_EQ(steps[29].Parameter(piTilt), 50);
  EXPECT_EQ(steps[29].Parameter(piAzimuth), 90);
  EXPECT_TRUE(std::isnan(steps[7].Parameter(piPitch)));
  // An active parameter without steps adds one value that is not a number and counts 1.
  set.Definition(piHeight) = TParSpec{0, 1, 0, true};
  EXPECT_EQ(set.GetTotNSteps(), 30u);
  ASSERT_EQ(set.GetParameterList(steps).ErrCode, ecNone);
  ASSERT_EQ(steps.size(), 30u);
  EXPECT_TRUE(std::isnan(steps[3].Parameter(piHeight)));
  EXPECT_EQ(steps[3].Parameters.size(), 3u);
}

TEST(ScanParameters, NoActiveParameterGivesOneEmptyStep) {
  TParameterSet set;
  set.Definition(piTilt);
  EXPECT_EQ(set.GetTotNSteps(), 1u);
  std::vector<TOptiScanStep> steps;
  ASSERT_EQ(set.GetParameterList(steps).ErrCode, ecNone);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_TRUE(steps[0].Parameters.empty());
}

TEST(ScanParameters, StepCountBeyondThirtyTwoBitsIsCappedWithAClearError) {
  TParameterSet set;
  // 5000^3 = 1.25e11 steps: beyond a 32-bit count, far beyond the cap.
  for (tParIdent p : {piTilt, piAzimuth, piPitch}) set.Definition(p) = TParSpec{0, 1, 5000, true};
  EXPECT_EQ(set.GetTotNSteps(), 125'000'000'000ull);
  std::vector<TOptiScanStep> steps(3);
  const tErrorRec r = set.GetParameterList(steps);
  EXPECT_TRUE(r.HasErrorOrWarning());
  EXPECT_NE(r.EMessage.find("125000000000 steps"), std::string::npos) << r.EMessage;
  EXPECT_TRUE(steps.empty());
  // Six parameters of the largest count saturate rather than wrap.
  for (tParIdent p : ScannableParIdents()) set.Definition(p) = TParSpec{0, 1, std::numeric_limits<int32_t>::max(), true};
  EXPECT_EQ(set.GetTotNSteps(), std::numeric_limits<uint64_t>::max());
  // A small cap refuses a small scan too.
  TParameterSet small;
  small.Definition(piTilt) = TParSpec{0, 50, 6, true};
  EXPECT_TRUE(small.GetParameterList(steps, 5).HasErrorOrWarning());
  EXPECT_EQ(small.GetParameterList(steps, 6).ErrCode, ecNone);
}

TEST(ScanParameters, ValuesOutsideTheBatchRangeAreRefusedByName) {
  struct Case {
    tParIdent Par;
    double Min, Max;
    int NSteps;
    const char* Refused;  // empty: expands
  };
  // The message's own text, so that its arguments show.
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  (void)GlobalTexts->ReadText("Err;ValueXXReadYYOutOfRangeZZ;{1} read as {2}: outside its range {3}\n");
  // The ranges of a batch line: a tilt from facing down to upside down, an angle within a turn each way, a pitch
  // not below 0; one step takes the middle only.
  for (const Case& c : {Case{piTilt, 100, 200, 3, "Tilt read as 200: outside its range [-90, 180]"},
                        Case{piTilt, -120, 0, 2, "Tilt read as -120"}, Case{piTilt, -90, 180, 10, ""},
                        Case{piAzimuth, 170, 400, 2, "Azimuth read as 400"}, Case{piAzimuth, -360, 360, 3, ""},
                        Case{piPitch, -5, 5, 3, "Pitch"}, Case{piTilt, -100, 200, 1, ""}}) {
    SCOPED_TRACE(ParIdentToStr(c.Par) + " " + std::to_string(c.Min) + ".." + std::to_string(c.Max));
    TParameterSet set;
    set.Definition(c.Par) = TParSpec{c.Min, c.Max, c.NSteps, true};
    std::vector<TOptiScanStep> steps;
    const tErrorRec r = set.GetParameterList(steps);
    if (*c.Refused == 0) {
      EXPECT_EQ(r.ErrCode, ecNone) << r.EMessage;
      continue;
    }
    EXPECT_TRUE(r.HasFatalError());
    EXPECT_NE(r.EMessage.find(c.Refused), std::string::npos) << r.EMessage;
    EXPECT_TRUE(steps.empty());
  }
  GlobalTexts = std::move(saved);
}

TEST(ScanParameters, DefaultsOnlyForDefinitionsPresent) {
  TParameterSet set;
  set.Definition(piPitch);
  set.Definition(piHeight);
  set.InitDefaults();
  ASSERT_EQ(set.Definitions().size(), 2u);
  const TParSpec* pitch = set.FindDefinition(piPitch);
  const TParSpec* height = set.FindDefinition(piHeight);
  ASSERT_TRUE(pitch != nullptr && height != nullptr);
  EXPECT_EQ(pitch->Min, 5);
  EXPECT_EQ(pitch->Max, 15);
  EXPECT_EQ(pitch->NSteps, 6);
  EXPECT_EQ(height->Min, 0.5);
  EXPECT_EQ(height->Max, 5);
  EXPECT_EQ(height->NSteps, 10);
  EXPECT_TRUE(set.SpacingGCR);
  EXPECT_EQ(set.FindDefinition(piTilt), nullptr);
  // A copy is independent.
  TParameterSet copy = set;
  copy.Definition(piPitch).Min = 7;
  EXPECT_EQ(set.FindDefinition(piPitch)->Min, 5);
}

TEST(ScanParameters, FieldsOfAResultsLine) {
  TOptiScanStep s;
  s.SetParameter(piTilt, 25);
  s.SetParameter(piAzimuth, 0.5);
  s.SetParameter(piPitch, 1.23456);
  s.SetParameter(piHeight, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(s.GetParameterValues({piTilt, piAzimuth, piPitch, piGCR, piHeight}), "25;0.5;1.2346;;;");
  s.SetResult(viE_Grid, 12.3456);
  s.SetResult(viGlobInc, 0.5);
  s.SetResult(viEArray, 1234.56);
  s.SetResult(viPR, 7.0);
  EXPECT_EQ(s.GetResultValues({{viGlobInc, uikWh_m2}, {viE_Grid, uikWh}, {viE_User, uikWh}, {viEArray, uikWh}, {viPR, uiNone}}),
            "0.5000;12.35;;1235;7.000;");
}

}  // namespace
}  // namespace tarvik
