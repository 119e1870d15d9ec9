// The small questions around one sun position (the former module weighting, a point in the shade, the simplified
// electrical formulas, the partial system, the scene of an object) and the variant's backtracking settings stored
// with its scene.
#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <memory>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kToolsDeg = 0.01745329;

TEST(SceneSunTools, FormerModuleWeighting) {
  // 100 m2 of active PV in the orientation (the shaded faces' own area, 80 m2, is not the reference), 10 linear, 30
  // by module strings, 40 with the thin objects; weights 0.5 and 0.25.
  TShdScene scene;
  TShadingFactorResult& r = scene.ShadingFactor;
  scene.SurfActiveCalc[0] = 100, scene.SurfActivePCCalc[2] = 100;
  r.PVAreas[2] = 80, r.LinAreas[2] = 10, r.ModAreas[2] = 30, r.ThinAreas[2] = 40;
  scene.FracOmbreMod = 0.5;
  scene.FracOmbreThin = 0.25;
  struct Case {
    tFOCalcul kind;
    bool frac, thresh;
    double expected;
  };
  const Case cases[] = {
      {foLinear, true, true, 0.0},                          // the former formula has no linear kind
      {foModules, true, true, (10 + 20 * 0.5) / 100},       // 0.20
      {foModules, false, true, 30.0 / 100},                 // weights 1
      {foModules, true, false, 10.0 / 100},                 // no string threshold: the linear area
      {foThinObject, true, true, (10 + 10 + 10 * 0.25) / 100},  // 0.225
      {foThinObject, true, false, (10 + 30 * 0.25) / 100},  // thin excess over the linear area: 0.175
  };
  for (const Case& c : cases)
    EXPECT_NEAR(scene.FactOmbrageModOld(2, c.kind, c.frac, c.thresh), c.expected, 1e-12)
        << int(c.kind) << c.frac << c.thresh;
  EXPECT_DOUBLE_EQ(scene.FracOmbreMod, 0.5) << "the weights are only read";
  r.BehindPlane[2] = true;
  EXPECT_DOUBLE_EQ(scene.FactOmbrageModOld(2, foModules, true, true), 1.0001);
  EXPECT_EQ(scene.FactOmbrageModOld(3, foModules, true, true), 0.0) << "no area";
  EXPECT_THROW(scene.FactOmbrageModOld(9, foModules, true, true), std::out_of_range);
}

TEST(SceneSunTools, SimplifiedElectricalShading) {
  struct Case {
    double beam, glob, lin, mod, loss, ratio;
  };
  const Case cases[] = {
      {600, 800, 0.2, 0.1, 600.0 / 800 * 0.1 / 0.8, 1 + 600.0 / 800 * 0.2 / 0.8},  // 0.09375 and 1.1875
      {600, 800, 0.0, 0.3, 0.225, 1.0},
      {600, 800, 1.0, 0.3, 0.0, 1.0},  // fully shaded
      {600, 0, 0.2, 0.1, 0.0, 1.0},    // no irradiance
      {0, 800, 0.2, 0.1, 0.0, 1.0},    // no beam
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ShdElecLossFrac(c.beam, c.glob, c.lin, c.mod), c.loss, 1e-12) << c.beam << " " << c.lin;
    EXPECT_NEAR(GlobNoShdRatio(c.beam, c.glob, c.lin), c.ratio, 1e-12) << c.beam << " " << c.lin;
  }
}

TEST(SceneSunTools, PointInTheShadeOfABox) {
  // A box 1 m wide standing 2 to 3 m high above the origin; the sun's azimuth from the equator (+Y here).
  TShdScene scene;
  scene.AddObject(shading_test::Box({-0.5f, -0.5f, 2.0f}, {0.5f, 0.5f, 3.0f}));
  struct Case {
    const char* name;
    TVector3f point;
    double azDeg, hDeg;
    bool shaded;
  };
  // From (0, -2, 0) the box's lower face centre is seen at atan(2 / 2) = 45 degrees towards +Y.
  const Case cases[] = {
      {"under it, sun at the zenith", {0, 0, 0}, 0, 89.9, true},
      {"under it, sun low", {0, 0, 0}, 0, 10, false},
      {"beside it, sun towards the box", {0, -2, 0}, 0, 45, true},
      {"beside it, sun the other way", {0, -2, 0}, 180, 45, false},
      {"beside it, sun above the box", {0, -2, 0}, 0, 70, false},
  };
  for (const Case& c : cases) {
    bool pv = true;
    EXPECT_EQ(scene.IsPointShadedAtAzH(c.point, c.azDeg * kToolsDeg, c.hDeg * kToolsDeg, pv), c.shaded) << c.name;
    EXPECT_FALSE(pv) << c.name;
  }
}

TEST(SceneSunTools, PartialSystemAndTheSceneOfAnObject) {
  TShdScene scene;
  EXPECT_FALSE(scene.IsPartialSystemAllowed()) << "no tracker";
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackSunShield;
  t->SetDefaultValues();
  t->ConstruitObjet3D();
  TShdObject& added = scene.AddObject(std::move(t));
  EXPECT_FALSE(scene.IsPartialSystemAllowed()) << "sun shields";
  static_cast<TShdTrackerField&>(added).PlanSuiv->FieldType = ftTrackHorizNSAxis;
  EXPECT_TRUE(scene.IsPartialSystemAllowed());
  EXPECT_EQ(GetParentObjAsShdScene(&added), &scene);
  EXPECT_EQ(GetParentObjAsShdScene(nullptr), nullptr);
  EXPECT_EQ(GetParentObjAsShdScene(&scene), nullptr) << "a scene of its own has no parent";
  TShdTrackerField inPlane;
  EXPECT_EQ(GetParentObjAsShdScene(inPlane.PlanSuiv.get()), nullptr) << "a parent that is no scene";
}

std::string SunToolsSceneText(TShdScene& scene) {
  auto s = TDOSStr::FromString("", dosCreate);
  scene.Write(*s);
  return s->TakeText();
}

TEST(SceneSunTools, BacktrackingSettingsOfTheVariantTravelWithItsScene) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = ftTrackHorizNSAxis;
  pc.SetBacktracking(true);
  pc.Pitch = 5.5;
  pc.LargCapt = 2.2;
  pc.LargHaut = 0.05;
  pc.LargBas = 0.04;
  pc.BTNoTrackers[1] = 3;
  pc.BTNoTrackers[2] = 0;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  scene->AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  scene->GCROffset = 2.5;
  scene->DisplayedCoordReference = refBuilding;
  const std::string text = SunToolsSceneText(*scene);
  for (const char* line : {"IsBacktracking=$0400", "Pitch=5.500", "LargCapt=2.200", "LargHaut=0.050",
                           "LargBas=0.040", "BTNoTrackers=3,0,", "GCROffset=2.5", "DisplayedRef=refBuilding"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Read as a scene of its own: it keeps them and writes them again.
  TShdScene back;
  {
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  }
  ASSERT_NE(back.PlanOmbrage, nullptr);
  EXPECT_NE(back.PlanOmbrage->Calcul & kPCBacktracking, 0u);
  EXPECT_DOUBLE_EQ(back.PlanOmbrage->Pitch, 5.5);
  EXPECT_DOUBLE_EQ(back.PlanOmbrage->LargBas, 0.04);
  EXPECT_EQ(back.PlanOmbrage->BTNoTrackers[1], 3);
  EXPECT_DOUBLE_EQ(back.GCROffset, 2.5);
  EXPECT_EQ(back.DisplayedCoordReference, refBuilding);
  EXPECT_EQ(back.UnknownTags.size(), 0u) << "every tag is known";
  EXPECT_EQ(SunToolsSceneText(back), text);
  // A scene of its own that never had them writes none; its offset and frame are the defaults.
  TShdScene plain;
  plain.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  const std::string plainText = SunToolsSceneText(plain);
  EXPECT_EQ(plainText.find("IsBacktracking"), std::string::npos) << plainText;
  TShdScene plainBack;
  {
    auto in = TDOSStr::FromString(plainText, dosRead);
    ASSERT_TRUE(plainBack.Read(*in).HasNoErrorOrWarning());
  }
  EXPECT_EQ(plainBack.PlanOmbrage, nullptr);
  EXPECT_EQ(SunToolsSceneText(plainBack), plainText);
}

}  // namespace
}  // namespace tarvik
