// Whether the variant suits the chosen 2D bifacial model: the plane's field type, the near-shading scene and its
// use in the simulation, the trackers' axis and the rows' pitches and widths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/fake_scene.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "util/core/error_messages.h"

namespace tarvik {
namespace {


// A scene whose pitch query answers what the case sets.
struct TRowsScene : TFakeScene {
  // The default pair stands for rows at one common pitch: the cases show that a second member of 0
  // passes, while 1 << 3 is reported as unequal pitches.
  RealI Pitch{5.0, 0};
  RealI GetPitch(int, int) const override { return Pitch; }
};

// Builds one tracking field of 20.0 by 2.0, whose active area of 40.0 is the product of the two.
// Passing false drops the table basis and leaves the rest as it is, which is how a case gets a
// field without a known width.
TSceneFieldFacts TrackerField(bool aTableBased = true) {
  TSceneFieldFacts f;
  f.Kind = pvShdArrayTracking;
  f.TableBased = aTableBased;
  f.RowBased = true;
  f.LongShed = 20.0;
  f.LargShed = 2.0;
  f.SurfActive = 40.0;
  return f;
}

// Holds a variant with its bifacial part and, after AddScene, a scene. V owns all of them; Bifi
// and Scene are plain pointers into it, valid as long as V keeps those objects, and Scene stays
// null until AddScene is called.
struct TBifiVariant {
  std::unique_ptr<TVCalcul> V = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TBiFacial* Bifi = nullptr;
  TRowsScene* Scene = nullptr;

  TBifiVariant(tBifacialModelKind aKind, TFieldType aFieldType) {
    auto b = std::make_unique<TBiFacial>(V->MainArray());
    // Taken before the move below, which empties b but leaves the object at the same address.
    Bifi = b.get();
    // Written straight to the field, without asking isSuitedModel, so a case can start from a kind
    // that its plane or scene does not suit.
    Bifi->fBifacialModelKind = aKind;
    V->MainArray()->BiFacial = std::move(b);
    Plane().FieldType = aFieldType;
    Plane().InclAxe = 0;  // a new plane's axis is tilted
  }
  TPlanCapteurs& Plane() { return *V->fLegacyEnIncidente->PlanCapteurs; }
  // A scene of two tracker fields; aUsedInSimul: its linear shading taken by the simulation.
  TRowsScene& AddScene(bool aUsedInSimul) {
    // A second call would replace the scene, so a reference returned by an earlier call must not
    // be used after it.
    auto s = std::make_unique<TRowsScene>();
    Scene = s.get();
    Scene->HasPVField = true;
    Scene->LinearMode = aUsedInSimul;
    Scene->Facts = {TrackerField(), TrackerField()};
    V->ShdScene = std::move(s);
    return *Scene;
  }
};

TEST(BifacialChecks, VariantSuitsTheModel) {
  enum TSceneCase { scNone, scNotUsed, scUsed };
  struct Case {
    const char* name;
    tBifacialModelKind kind;
    TFieldType field;
    TSceneCase scene;
    double axisTiltDeg;
    RealI pitch;
    bool untabledField;  // one field gives no table width
    TErrorCode expected;
  };
  const RealI equal{5.0, 0}, spread{5.0, 1 << 3}, none{-1.0, -1};
  // The field type alone does not settle the axis: a tilt of 1.5 degrees passes on a tilted-axis
  // field, while -3 is refused on a horizontal-axis one, so the size of the angle counts in both
  // directions. The two unlimited types pass without a scene, where regular trackers need one that
  // the simulation uses.
  const Case cases[] = {
      {"regular trackers on a scene used in the simulation", bmTrackers2D, ftTrackHorizNSAxis, scUsed, 0, equal, false, ecNone},
      {"regular trackers without scene", bmTrackers2D, ftTrackHorizNSAxis, scNone, 0, equal, false, efBIF_ShdSceneNotDefined},
      {"regular trackers, scene not used", bmTrackers2D, ftTrackHorizNSAxis, scNotUsed, 0, equal, false, efBIF_ShdSceneNotDefined},
      {"tilted axis within the limit", bmTrackers2D, ftTrackTiltedAxis, scUsed, 1.5, equal, false, ecNone},
      {"tilted axis beyond the limit", bmTrackers2D, ftTrackTiltedAxis, scUsed, 10, equal, false, efBIF_AxisNotHorizontal},
      {"axis tilted down beyond the limit", bmTrackers2D, ftTrackHorizNSAxis, scUsed, -3, equal, false, efBIF_AxisNotHorizontal},
      {"trackers without pitch", bmTrackers2D, ftTrackHorizNSAxis, scUsed, 0, none, false, efBIF_PitchNotDefined},
      {"trackers of spread pitches", bmTrackers2D, ftTrackHorizNSAxis, scUsed, 0, spread, false, efBIF_PitchNotEqual},
      {"trackers of unknown width", bmTrackers2D, ftTrackHorizNSAxis, scUsed, 0, equal, true, efBIF_WidthsNotEqual},
      {"unlimited trackers need no scene", bmTrackers2D, ftUnlimTracking, scNone, 0, equal, false, ecNone},
      {"trackers model on a fixed plane", bmTrackers2D, ftFixedPlane, scUsed, 0, equal, false, efBIF_BiFiTrack_ShdNoTrk},
      {"sheds model on a scene of trackers only", bmSheds2D, ftSheds, scUsed, 0, equal, false, efBIF_BiFiSheds_ShdTrk},
      {"unlimited sheds", bmSheds2D, ftSheds, scNone, 0, equal, false, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBifiVariant x(c.kind, c.field);
    // Replaces the 0 set by the constructor; the table gives degrees, and kBifiDeg converts them
    // to the unit of InclAxe.
    x.Plane().InclAxe = c.axisTiltDeg * kBifiDeg;
    if (c.scene != scNone) {
      TRowsScene& s = x.AddScene(c.scene == scUsed);
      s.Pitch = c.pitch;
      // One field of the two is enough: the first still gives its width, yet the check answers
      // efBIF_WidthsNotEqual.
      if (c.untabledField) s.Facts[1].TableBased = false;
    }
    const tErrorRec r = x.Bifi->VerifBiFacial({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    // The context is a single blank even when nothing is wrong, and EAdvice stays empty because
    // the advice is appended to EMessage, as the next test shows.
    EXPECT_EQ(r.EContext, " ");
    EXPECT_TRUE(r.EAdvice.empty());
  }
}

TEST(BifacialChecks, TrackerMessagesCarryTheirAdvice) {
  struct Case {
    TErrorCode code;
    bool withScene;
    RealI pitch;
    std::string advice;  // empty: none
  };
  const Case cases[] = {
      {efBIF_ShdSceneNotDefined, false, {5.0, 0}, "\r\n" + GetErrorMessage(eiBIF_ChooseTrackers)},
      {efBIF_PitchNotEqual, true, {5.0, 1 << 3}, "\r\n" + GetErrorMessage(eiBIF_BifacialShouldBeTrk)},
      {efBIF_PitchNotDefined, true, {-1.0, -1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TBifiVariant x(bmTrackers2D, ftTrackHorizNSAxis);
    // The first case has no scene, so its pitch is not used.
    if (c.withScene) x.AddScene(true).Pitch = c.pitch;
    const tErrorRec r = x.Bifi->VerifBiFacial({}, ecNone);
    // Stops here on a wrong code, since the text compared next is built from the expected one.
    ASSERT_EQ(r.ErrCode, c.code);
    EXPECT_EQ(r.EMessage, GetErrorMessage(efBIF_NotSuitedForBifi) + ":\r\n" + GetErrorMessage(c.code) + c.advice);
  }
}

TEST(BifacialChecks, ShedsOfSpreadPitchesOnAFixedPlane) {
  TBifiVariant x(bmSheds2D, ftFixedPlane);
  TRowsScene& s = x.AddScene(true);
  // A fixed table stands beside the tracker field because a scene of trackers alone would be
  // refused with efBIF_BiFiSheds_ShdTrk instead of the pitch error wanted here.
  s.Facts = {TrackerField(), TSceneFieldFacts{}};
  s.Facts[1].Kind = pvShdArrayTable;
  s.Pitch = RealI{5.0, 1 << 3};
  const tErrorRec r = x.Bifi->VerifBiFacial({}, ecNone);
  ASSERT_EQ(r.ErrCode, efBIF_PitchNotEqual);
  // The sheds text is joined differently from the trackers' one: a blank before the colon, and the
  // advice after a comma rather than on a new line.
  EXPECT_EQ(r.EMessage, GetErrorMessage(efBIF_NotSuitedForBifi) + " : \r\n" + GetErrorMessage(efBIF_PitchNotEqual) +
                            ", " + GetErrorMessage(eiBIF_BifacialShouldBeShed));
}

TEST(BifacialChecks, AChosenModelIsAskedForOnlyWithTheOption) {
  struct Case {
    tBifacialModelKind kind;
    bool askModel;
    TErrorCode expected;
  };
  // With eoParam4 an unused model gives a warning code and bmTracking3D an error; without it both
  // pass. The sheds model passes even when asked, with no scene present.
  const Case cases[] = {
      {bmNotUsed, true, ewBIF_NoModelUsed},      {bmNotUsed, false, ecNone},
      {bmTracking3D, true, efBIF_ModelNotDefined}, {bmTracking3D, false, ecNone},
      {bmSheds2D, true, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + (c.askModel ? " asked" : ""));
    TBifiVariant x(c.kind, ftSheds);
    const tErrorRec r = x.Bifi->VerifBiFacial(c.askModel ? tErrOptions{eoParam4} : tErrOptions{}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected);
  }
}

TEST(BifacialChecks, ShedsRefusedOnATrackersSceneLeaveTheKind) {
  TBifiVariant x(bmNotUsed, ftSheds);
  x.AddScene(true);
  // isSuitedModel judges the kind it is given, not the one in force, and the next line checks that
  // asking does not select it.
  EXPECT_EQ(x.Bifi->isSuitedModel(bmSheds2D).ErrCode, efBIF_BiFiSheds_ShdTrk);
  EXPECT_EQ(x.Bifi->BifacialModelKind(), bmNotUsed);
  // The same scene now holds two tracker fields and one fixed table, so the refusal applies when
  // trackers are all there is.
  x.Scene->Facts.push_back(TSceneFieldFacts{});
  x.Scene->Facts.back().Kind = pvShdArrayTable;
  EXPECT_EQ(x.Bifi->isSuitedModel(bmSheds2D).ErrCode, ecNone) << "a fixed table among the trackers";
}

// The site the bifacial plots work on: the variant's simulation site, else its project's, else the current
// project's, else the variant's site with the missing coordinates at 0 (the variant's own site left untouched).
TEST(BifacialSite, FallsBackWhenTheVariantHasNoCoordinates) {
  // The steps build on each other: each one disables the source that answered before, so their
  // order matters.
  TBifiVariant b(bmSheds2D, ftFixedPlane);
  TGeoSite& simul = *b.V->SiteSimul;
  simul.Latitude = 0.8;
  simul.Longitude = 0.1;
  b.V->Projet->SitePrj.Latitude = -0.5;
  b.V->Projet->SitePrj.Longitude = 0.3;
  EXPECT_EQ(b.Bifi->SiteVC(), &simul);

  // NaN marks a missing coordinate. The longitude alone is enough to pass over this site, although
  // its latitude of 0.8 is still set.
  simul.Longitude = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(b.Bifi->SiteVC(), &b.V->Projet->SitePrj);

  const std::shared_ptr<TProjet> open = std::make_shared<TProjet>(false);
  SetCurrentProject(open);
  // Without a project of its own the variant falls to the current one, which the local pointer
  // open keeps alive for the comparison.
  b.V->Projet = nullptr;
  EXPECT_EQ(b.Bifi->SiteVC(), &open->SitePrj);

  // Removes the third source, and also keeps this project from staying current for later tests.
  SetCurrentProject(nullptr);
  // A value apart from the coordinates, set to show that the substitute site carries over the rest
  // of the variant's site.
  simul.Altitude = 420;
  const TGeoSite* none = b.Bifi->SiteVC();
  ASSERT_NE(none, nullptr);
  EXPECT_NE(none, &simul);
  EXPECT_DOUBLE_EQ(none->Latitude, 0.8);
  // The NaN longitude becomes 0 while the known latitude of 0.8 is kept; the last check confirms
  // that the replacement was made on another object, not on simul.
  EXPECT_DOUBLE_EQ(none->Longitude, 0);
  EXPECT_DOUBLE_EQ(none->Altitude, 420);
  EXPECT_TRUE(std::isnan(simul.Longitude));
}

}  // namespace
}  // namespace tarvik
