#include <gtest/gtest.h>

#include <atomic>

#include "base/environment/init_var.h"
#include "shading/lists/shd_object_group.h"
#include "shading/shading_log_capture.h"
#include "shading_list_fixtures.h"

namespace tarvik {
namespace {

// A row of tables facing south at a given y: the row behind it is the nearest other row further north (larger y)
// of the same orientation. An array of several tables answers its own pitch inside the array with option bit 0.
class TPitchRowField : public shading_test::TBareField {
 public:
  TPitchRowField(tObjPVType kind, double y, int orient, int16_t tables = 1, double innerPitch = 0.0)
      : TBareField(kind), fY(y), fOrient(orient), fInner(innerPitch) {
    NTablesInArray = tables;
  }
  double SurfActive() const override { return 20.0; }
  double GetSensitiveHeight(int) const override { return 2.0; }
  int GetNoOrientInSystem() const override { return fOrient; }
  TRealI GetPitch(int option, double) const override {
    ++Calls;
    if ((option & 1) && NTablesInArray > 1) return {fInner, NoObjCreated};
    auto* owner = dynamic_cast<TShdObjectListOwner*>(GetParentObj());
    TRealI best{-9999.0, -1};
    for (const auto& o : owner->OwnedObjectsList()->Items()) {
      const auto* r = dynamic_cast<const TPitchRowField*>(o.get());
      if (!r || r == this || r->fOrient != fOrient || r->fY <= fY) continue;
      if (best.I < 0 || r->fY - fY < best.R) best = {r->fY - fY, r->NoObjCreated};
    }
    return best;
  }
  static inline std::atomic<int> Calls{0};

 private:
  double fY;
  int fOrient;
  double fInner;
};

// The user's multithreading preference for one test, settings made when the test runs without them.
class TMultiThreadingPref {
 public:
  explicit TMultiThreadingPref(bool aOn) : fOwn(InitVar == nullptr) {
    if (fOwn) InitVar = std::make_unique<TInitVar>();
    fKept = InitVar->EnableMultiThreading;
    InitVar->EnableMultiThreading = aOn;
  }
  TMultiThreadingPref(const TMultiThreadingPref&) = delete;
  TMultiThreadingPref& operator=(const TMultiThreadingPref&) = delete;
  ~TMultiThreadingPref() {
    InitVar->EnableMultiThreading = fKept;
    if (fOwn) InitVar.reset();
  }

 private:
  bool fOwn;
  bool fKept = true;
};

TShdField& PitchAddRow(TShdScene& scene, double y, int orient = 1, tObjPVType kind = pvShdArrayShed, int16_t tables = 1,
                  double inner = 0.0) {
  return static_cast<TShdField&>(scene.AddObject(std::make_unique<TPitchRowField>(kind, y, orient, tables, inner)));
}

TEST(PitchLists, ThreeRows) {
  for (const bool parallel : {false, true}) {
    TShdScene scene;
    const TMultiThreadingPref pref(parallel);
    PitchAddRow(scene, 10);  // A, number 1
    PitchAddRow(scene, 5);   // B, number 2
    PitchAddRow(scene, 0);   // C, number 3
    const TPitchList& l = scene.ObjectsList.PitchList(1);
    ASSERT_EQ(l.size(), 2u) << "A has no row behind it";
    EXPECT_EQ(l[0], (TPitchData{2, 1, 3, 5.0, 5.0})) << "B: behind A, C in front";
    EXPECT_EQ(l[1], (TPitchData{3, 2, 0, 5.0, 0.0})) << "C: behind B, nothing in front";
  }
}

TEST(PitchLists, ArrayAloneNamesItself) {
  TShdScene scene;
  PitchAddRow(scene, 0, 1, pvShdArrayShed, 4, 3.5);
  const TPitchList& l = scene.ObjectsList.PitchList(1);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], (TPitchData{1, 1, 1, 3.5, 3.5}));
}

TEST(PitchLists, NumbersDifferFromPositions) {
  TShdScene scene;
  scene.AddObject(shading_test::NumberedBox(0));  // number 1, pushed behind the fields
  PitchAddRow(scene, 6);                                // number 2, position 1
  PitchAddRow(scene, 0);                                // number 3, position 2
  const TPitchList& l = scene.ObjectsList.PitchList(1);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], (TPitchData{2, 2, 0, 6.0, 0.0}));
  const TPitchList& again = scene.ObjectsList.PitchList(1);
  EXPECT_EQ(&again, &l);
}

TEST(PitchLists, KeptUntilCleared) {
  TShdScene scene;
  PitchAddRow(scene, 3);
  PitchAddRow(scene, 0);
  scene.ObjectsList.PitchList(0);  // orientation 0 counts as 1
  const int calls = TPitchRowField::Calls;
  EXPECT_EQ(scene.ObjectsList.PitchList(1).size(), 1u);
  EXPECT_EQ(TPitchRowField::Calls, calls) << "not computed again";
  scene.SetSimulParEdited();
  EXPECT_EQ(scene.ObjectsList.PitchList(1).size(), 1u);
  EXPECT_GT(TPitchRowField::Calls, calls);
  scene.ObjectsList.PitchList(3);
  EXPECT_EQ(scene.ObjectsList.NPitchLists(), 3);
  EXPECT_TRUE(scene.ObjectsList.PitchList(2).empty());
  EXPECT_EQ(scene.ObjectsList.PitchListStr(5, 0), "Call PitchListStr with aNoOrient = 5\r\nMax orientations in the scene = 3");
  EXPECT_EQ(scene.ObjectsList.PitchListStr(1, 0),
            "List of Pitches for  NoOrient = 1\r\nNoObj  NoObjR NoObjF  PitchR  PitchF    Area    Kind\r\n"
            "     2      1      0    3.00    0.00    20.0  Table\r\n");
  // A list without a scene above it stays empty.
  TShdObjectList bare;
  bare.Add(std::make_unique<TPitchRowField>(pvShdArrayShed, 0, 1));
  EXPECT_TRUE(bare.PitchList(1).empty());
}

TEST(PitchLists, TrackersEnterEveryOrientation) {
  // East and west trackers, two orientations: a scene of trackers takes every tracker in each list, whatever its
  // orientation (its rows backtrack on the same pitches).
  for (const bool parallel : {false, true}) {
    TShdScene scene;
    const TMultiThreadingPref pref(parallel);
    for (int k = 0; k < 3; ++k) PitchAddRow(scene, 6.0 * k, 1, pvShdArrayTracking);
    for (int k = 0; k < 2; ++k) PitchAddRow(scene, 100 + 7.0 * k, 2, pvShdArrayTracking);
    ASSERT_EQ(scene.IsTracking(), 2);
    for (int orient : {1, 2}) {
      const TPitchList l = scene.ObjectsList.PitchList(orient);
      ASSERT_EQ(l.size(), 3u) << orient << " parallel " << parallel;
      EXPECT_EQ(l[2].NoObject, 4);
      EXPECT_DOUBLE_EQ(l[2].PitchRear, 7.0);
    }
  }
}

// A scene of trackers with a field of sheds beside them: the sheds enter only their own orientation's list, so the
// trackers' mean pitch is not pulled towards the sheds' rows. By hand: trackers 6 m apart, sheds 4 m apart;
// orientation 1's mean pitch is 6 m (it would be 5 m with the sheds in it).
TEST(PitchLists, FixedRowsStayOutOfTheTrackersList) {
  for (const bool parallel : {false, true}) {
    TShdScene scene;
    const TMultiThreadingPref pref(parallel);
    for (int k = 0; k < 3; ++k) PitchAddRow(scene, 6.0 * k, 0, pvShdArrayTracking);
    for (int k = 0; k < 3; ++k) PitchAddRow(scene, 100 + 4.0 * k, 2, pvShdArrayShed);
    ASSERT_GE(scene.IsTracking(), 1);
    const TPitchList l1 = scene.ObjectsList.PitchList(1);
    ASSERT_EQ(l1.size(), 2u) << "parallel " << parallel;
    for (const TPitchData& e : l1) {
      EXPECT_LE(e.NoObject, 3) << "only the trackers";
      EXPECT_DOUBLE_EQ(e.PitchRear, 6.0);
    }
    int sheds = 0;
    for (const TPitchData& e : scene.ObjectsList.PitchList(2))
      if (e.NoObject > 3) {
        ++sheds;
        EXPECT_DOUBLE_EQ(e.PitchRear, 4.0);
      }
    EXPECT_EQ(sheds, 2) << "the sheds' rows in their own orientation's list";
    EXPECT_NEAR(scene.GetPitch(1, 0).R, 6.0, 1e-9);
  }
}

TEST(PitchLists, ParallelEqualsSequential) {
  TShdScene seq, par;
  for (TShdScene* s : {&seq, &par}) {
    for (int k = 0; k < 300; ++k) {
      const int orient = 1 + k % 3;
      PitchAddRow(*s, 3.0 * k + 0.25 * (k % 5), orient, k % 4 ? pvShdArrayShed : pvShdArrayTable, int16_t(1 + k % 2), 2.5);
      if (k % 50 == 0) s->AddObject(shading_test::NumberedBox(0));
    }
  }
  for (int orient = 1; orient <= 3; ++orient) {
    TPitchList a, b;
    {
      const TMultiThreadingPref pref(false);
      a = seq.ObjectsList.PitchList(orient);
    }
    {
      const TMultiThreadingPref pref(true);
      b = par.ObjectsList.PitchList(orient);
    }
    EXPECT_GT(a.size(), 50u);
    EXPECT_EQ(a, b) << "orientation " << orient;
  }
}

// The user's preference picks the loop: the log names the computation that ran.
TEST(PitchLists, PreferenceChoosesTheLoop) {
  for (const bool on : {false, true}) {
    const TMultiThreadingPref pref(on);
    const shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("pitch_pref");
    TShdScene scene;
    PitchAddRow(scene, 5);
    PitchAddRow(scene, 0);
    ASSERT_EQ(scene.ObjectsList.PitchList(1).size(), 1u);
    const std::string text = log.Text();
    // The log's method column holds 20 characters.
    EXPECT_EQ(text.find("|GetPitchListMultiThr|") != std::string::npos, on) << text;
    EXPECT_EQ(text.find("|GetPitchList        |") != std::string::npos, !on) << text;
  }
}

TEST(PitchLists, MaskText) {
  struct Case {
    int mask;
    const char* text;
  } cases[] = {{3, "NoTable ref =  2MaskNoObjCreated =  14MaskNoTable =  5, East"},
               {2, "NoTable ref =  2MaskNoObjCreated =  14MaskNoTable =  5, West"},
               {0, "NoTable ref =  2MaskNoObjCreated =  14MaskNoTable =  5, No shade"}};
  for (const Case& c : cases) {
    TShdMask m{2, 14, 5, c.mask};
    EXPECT_EQ(m.DisplayStr(), c.text) << c.mask;
  }
}

}  // namespace
}  // namespace tarvik
