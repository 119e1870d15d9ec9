// The tracker rows behind the backtracking settings: smallest pitch, neighbour and GCR of each tracker field, and
// the checks that judge the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/backtracking_rows.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The shipped texts for one test, so that the messages are checked as the user reads them.
struct TShippedTexts {
  bool Loaded = !GlobalTexts;
  TShippedTexts() {
    if (!Loaded) return;
    GlobalTexts = std::make_unique<TTexts>();
    EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  ~TShippedTexts() {
    if (Loaded) GlobalTexts.reset();
  }
};

int Number(TShdScene& s, int i) { return SceneTrackerFields(s)[size_t(i)]->NoObjCreated; }

// Hand figures of the plant (West, Middle, East): West's own 5 m is below the 6 m to Middle; Middle's own 5 m
// below 5.5 m and 6 m; East's own 6 m is above the 5.5 m back to Middle, so Middle is its neighbour.
TEST(BacktrackingRows, PitchNeighbourAndGCROfEachFieldOfThePlant) {
  TShdScene scene;
  BuildDemoTrackersScene(scene);
  const auto fields = SceneTrackerFields(scene);
  ASSERT_EQ(fields.size(), 3u);
  const std::vector<TBacktrackingRow> rows = ComputeBacktrackingRows(fields, false);
  struct TCase {
    double pitch;
    int neighbour;
    double gcr;
  } const want[] = {{5.0, -1, 0.4}, {5.0, -1, 0.4}, {5.5, Number(scene, 1), 2.0 / 5.5}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_NEAR(rows[i].MinPitch, want[i].pitch, 1e-4);
    EXPECT_EQ(rows[i].Neighbour, want[i].neighbour);
    EXPECT_NEAR(rows[i].GCR(), want[i].gcr, 1e-4);
    EXPECT_EQ(rows[i].NTrackers, 10);
    EXPECT_FALSE(rows[i].Disabled());
  }
  // Each field's smaller outer distance, alone: West 6 m to Middle beyond its last axis, East 5.5 m back to Middle.
  EXPECT_NEAR(fields[0]->GetPitch(6, 0).R, 6.0, 1e-4);
  EXPECT_EQ(fields[0]->GetPitch(6, 0).I, Number(scene, 1));
  EXPECT_EQ(fields[0]->GetPitch(10, 0).R, kBTNoNeighbourPitch);
  EXPECT_NEAR(fields[2]->GetPitch(10, 0).R, 5.5, 1e-4);
}

// Rows computed on the pool equal the rows computed one after the other, in the fields' order.
TEST(BacktrackingRows, ParallelRowsEqualSequentialRows) {
  TShdScene scene;
  for (int k = 0; k < 4; ++k) BuildDemoTrackersScene(scene);
  const auto fields = SceneTrackerFields(scene);
  const auto seq = ComputeBacktrackingRows(fields, false);
  for (int run = 0; run < 3; ++run) {
    const auto par = ComputeBacktrackingRows(fields, true);
    ASSERT_EQ(par.size(), seq.size());
    for (size_t i = 0; i < seq.size(); ++i) {
      EXPECT_EQ(par[i].NoObjCreated, seq[i].NoObjCreated);
      EXPECT_EQ(par[i].MinPitch, seq[i].MinPitch);
      EXPECT_EQ(par[i].Neighbour, seq[i].Neighbour);
    }
  }
  EXPECT_TRUE(BacktrackingPitchesDiffer(seq));
}

// One after the other, the progress climbs one row at a time up to the whole; on the pool it never passes the whole.
TEST(BacktrackingRows, ProgressFollowsTheRowsDone) {
  TShdScene scene;
  for (int k = 0; k < 2; ++k) BuildDemoTrackersScene(scene);
  const auto fields = SceneTrackerFields(scene);
  std::vector<double> heard;
  ComputeBacktrackingRows(fields, false, [&](double aFraction) { heard.push_back(aFraction); });
  ASSERT_EQ(heard.size(), fields.size());
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_DOUBLE_EQ(heard[i], double(i + 1) / double(fields.size()));
  std::vector<double> pooled;
  std::mutex lock;
  ComputeBacktrackingRows(fields, true, [&](double aFraction) {
    const std::lock_guard<std::mutex> g(lock);
    pooled.push_back(aFraction);
  });
  for (double f : pooled) EXPECT_TRUE(f > 0.0 && f <= 1.0) << f;
}

// A lone tracker has no neighbour: infinite pitch, GCR near 0, no reference possible.
TEST(BacktrackingRows, LoneTrackerRowIsDisabled) {
  TShdScene scene;
  BuildDemoTrackersScene(scene);
  auto& first = static_cast<TShdTrackerField&>(*scene.ObjectsList.Items()[0]);
  while (scene.ObjectsList.Count() > 1) scene.ObjectsList.DeleteObject(scene.ObjectsList.Items().back().get());
  first.NTablesInArray = 1;
  first.ConstruitObjet3D();
  const TBacktrackingRow row = ComputeBacktrackingRow(first);
  EXPECT_EQ(row.MinPitch, kBTNoNeighbourPitch);
  EXPECT_TRUE(row.Disabled());
  EXPECT_LT(row.GCR(), 0.001);
}

TBacktrackingRow Row(double pitch, int nTrackers = 1, double internal = 0) {
  TBacktrackingRow r;
  r.MinPitch = pitch;
  r.NTrackers = nTrackers;
  r.InternalPitch = internal;
  r.Width = 2;
  return r;
}

TEST(BacktrackingRows, PitchesDifferBeyondOneCentimetre) {
  struct TCase {
    const char* name;
    std::vector<TBacktrackingRow> rows;
    bool differ;
  } const cases[] = {
      {"0.005 m apart", {Row(5.0), Row(5.005)}, false},
      {"0.02 m apart", {Row(5.0), Row(5.02)}, true},
      {"a row without neighbour is not compared", {Row(5.0), Row(kBTNoNeighbourPitch), Row(5.0)}, false},
      {"own pitches differ between fields", {Row(5.0, 10, 5.0), Row(kBTNoNeighbourPitch), Row(6.0, 10, 6.0)}, true},
      {"own pitch above the row's pitch", {Row(5.5, 10, 6.0)}, true},
  };
  for (const TCase& c : cases) EXPECT_EQ(BacktrackingPitchesDiffer(c.rows), c.differ) << c.name;
}

TEST(BacktrackingRows, HighGCRTrackersCountedAboveThePlaneByTheThreshold) {
  TPlanCapteurs plane;
  plane.Pitch = 5;
  plane.LargCapt = 2;  // GCR 40 %
  plane.BTNoTrackers = {0, 7, 8};
  std::vector<TBacktrackingRow> rows = {Row(5.0, 10), Row(4.99, 3), Row(4.9, 4), Row(4.9, 5)};
  rows[3].NoObjCreated = 7;  // the reference is no high-GCR tracker
  // 2 / 4.99 = 40.08 % is within 0.1 %; 2 / 4.9 = 40.8 % is above.
  EXPECT_EQ(BacktrackingHighGCRTrackers(rows, plane, 0.001), 4);
  EXPECT_EQ(BacktrackingHighGCRTrackers(rows, plane, 0.0005), 7);
}

TEST(BacktrackingRows, VerifBacktrackingGivesTheFirstFailingCheck) {
  TPlanCapteurs plane;
  plane.Calcul |= kPCBacktracking;
  plane.Pitch = 5;
  plane.LargCapt = 2;
  struct TCase {
    const char* name;
    double width, bands;
    int nTrackers, nHigh;
    bool diff;
    TErrorCode code;
  } const cases[] = {
      {"one tracker", 2, 0, 1, 3, true, efSHB_EnsureMinTrackers},
      {"4 m and two 0.5 m bands on 5 m", 4, 0.5, 30, 3, true, efSHB_TrackersOverlap},
      {"3.9 m and two 0.5 m bands on 5 m", 3.9, 0.5, 30, 0, false, ecNone},
      {"high GCR before pitches", 2, 0, 30, 3, true, ewSHB_TrackersHighGCR},
      {"pitches differ", 2, 0, 30, 0, true, ewSHB_ArrayPitchDiffer},
      {"all well", 2, 0, 30, 0, false, ecNone},
  };
  for (const TCase& c : cases) {
    plane.LargCapt = c.width;
    plane.LargHaut = plane.LargBas = c.bands;
    EXPECT_EQ(VerifBacktracking(&plane, c.nTrackers, c.nHigh, c.diff).ErrCode, c.code) << c.name;
  }
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  const TShippedTexts texts;
  EXPECT_NE(VerifBacktracking(&plane, 30, 3, false).EMessage.find("3 trackers"), std::string::npos);
  EXPECT_NE(VerifBacktracking(&plane, 30, 1, false).EMessage.find("40.0"), std::string::npos)
      << "singular text with the plane's GCR";
  plane.Calcul &= ~kPCBacktracking;
  EXPECT_TRUE(VerifBacktracking(&plane, 1, 3, true).IsEmpty()) << "backtracking off";
  EXPECT_TRUE(VerifBacktracking(nullptr, 1, 3, true).IsEmpty());
}

}  // namespace
}  // namespace tarvik
