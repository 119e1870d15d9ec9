#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_fixtures_field.h"

namespace tarvik {
namespace {

constexpr double kSunDeg = 0.01745329;

// Rows of fixed sheds without frame: nRows tables of length x width at a pitch, tilted, facing azimuth az.
std::unique_ptr<TShdShedField> Rows(int nRows, double length, double width, double tiltDeg, double pitch,
                                    double azDeg = 0, tFOCalcul def = foLinear) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = int16_t(nRows);
  f->LongShed = length;
  f->LargShed = width;
  f->Cadre = {0, 0, 0, 0};
  f->DInclin = tiltDeg * kSunDeg;
  f->DAzimut = azDeg * kSunDeg;
  f->PitchNS = pitch;
  f->DefModules = def;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  return f;
}

// Shaded fraction of a back row, the sun in the rows' azimuth at elevation alpha: the shadow of the row in front
// leaves P sin(alpha) / sin(alpha + beta) of the width W lit.
double BackRowFraction(double pitch, double width, double tilt, double alpha) {
  return std::max(0.0, 1.0 - pitch * std::sin(alpha) / (width * std::sin(alpha + tilt)));
}

TEST(SceneSunPosition, SunFacingTheRowsShadesEachBackRowByTheShedsFormula) {
  struct Case {
    const char* name;
    double tiltDeg, pitch, sunHDeg;
  } cases[] = {
      {"25 deg, 5 m, sun at 5 deg", 25, 5.0, 5},
      {"25 deg, 5 m, sun at 10 deg", 25, 5.0, 10},
      {"25 deg, 5 m, sun at 14 deg", 25, 5.0, 14},
      {"30 deg, 4 m, sun at 12 deg", 30, 4.0, 12},
      {"25 deg, 5 m, sun above the limit angle", 25, 5.0, 20},
  };
  for (const Case& c : cases) {
    TShdScene scene;
    auto& rows = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, c.tiltDeg, c.pitch)));
    rows.ConstruitObjet3D();
    scene.CalculFactOmbrage(c.sunHDeg * kSunDeg, 0.0);
    const double back = BackRowFraction(c.pitch, 2.0, c.tiltDeg * kSunDeg, c.sunHDeg * kSunDeg);
    const TShadingFactorResult& r = scene.ShadingFactor;
    EXPECT_NEAR(r.PVAreas[0], 4 * 80.0, 1e-2) << c.name;
    EXPECT_NEAR(r.LinFactors[0], 0.75 * back, 1e-3) << c.name << " (back row " << back << ")";
    EXPECT_NEAR(r.LinFactors[1], r.LinFactors[0], 1e-12) << c.name;
    EXPECT_FALSE(r.BehindPlane[0]) << c.name;
  }
}

TEST(SceneSunPosition, ModuleStringsNeverCountLessThanTheLinearShade) {
  // Strings 1 m across the table: a shade deeper than one cell row costs the whole string.
  for (double h : {4.0, 8.0, 12.0}) {
    TShdScene scene;
    auto& rows = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
    rows.ConstruitObjet3D();
    TShdScene thinScene;
    auto& rows2 = static_cast<TShdShedField&>(thinScene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
    rows2.ConstruitObjet3D();
    // A cable 2 m high in front of the rows whose shade falls across the middle of the first row (y -0.9 m,
    // z 0.42 m), which nothing else shades.
    const float y = float(-0.9 + (2.0 - 0.42) / std::tan(h * kSunDeg));
    thinScene.AddObject(shading_test::Plate(-20, y, 20, y + 0.05f, 2.0f, true));
    scene.CalculFactOmbrage(h * kSunDeg, 0.0);
    const TShadingFactorResult& r = scene.ShadingFactor;
    EXPECT_LE(r.LinFactors[0], r.ModFactors[0] + 1e-12) << h;
    EXPECT_LE(r.ModFactors[0], r.ThinFactors[0] + 1e-12) << h;
    EXPECT_GT(r.ModFactors[0], r.LinFactors[0] + 1e-3) << h << ": strings partly shaded are wholly lost";
    thinScene.CalculFactOmbrage(h * kSunDeg, 0.0);
    EXPECT_LE(thinScene.ShadingFactor.ModFactors[0], thinScene.ShadingFactor.ThinFactors[0] + 1e-12) << h;
    EXPECT_GT(thinScene.ShadingFactor.ThinFactors[0], scene.ShadingFactor.ThinFactors[0] + 1e-3) << h;
    EXPECT_NEAR(thinScene.ShadingFactor.ModFactors[0], scene.ShadingFactor.ModFactors[0], 1e-9)
        << h << ": a thin shade is no module-string loss";
  }
}

TEST(SceneSunPosition, TurningOrMovingTheSceneWithTheSunChangesNothing) {
  auto fraction = [](double sceneAzDeg, double sunAzDeg, float shiftX, float shiftY, int sgnLat) {
    TShdScene scene(sgnLat);
    auto& rows = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, sceneAzDeg)));
    rows.DOrigine = TPoint3D{shiftX, shiftY, 0.0};
    rows.ConstruitObjet3D();
    // A pole beside the rows, placed with them.
    auto pole = shading_test::Box({-1.0f, 3.0f, 0.0f}, {-0.8f, 3.2f, 6.0f});
    pole->DAzimut = sceneAzDeg * kSunDeg;
    pole->DOrigine = TPoint3D{shiftX, shiftY, 0.0};
    pole->SetAbsoluteVertices();
    scene.AddObject(std::move(pole));
    scene.CalculFactOmbrage(9 * kSunDeg, sunAzDeg * kSunDeg);
    return scene.ShadingFactor.LinFactors[0];
  };
  const double ref = fraction(0, 20, 0, 0, 1);
  ASSERT_GT(ref, 0.05);
  EXPECT_NEAR(fraction(30, 50, 0, 0, 1), ref, 1e-4) << "scene and sun turned by 30 deg";
  EXPECT_NEAR(fraction(-45, -25, 0, 0, 1), ref, 1e-4) << "scene and sun turned by -45 deg";
  EXPECT_NEAR(fraction(0, 20, 120.5f, -37.25f, 1), ref, 1e-4) << "scene moved";
  EXPECT_GT(std::fabs(fraction(0, 50, 0, 0, 1) - ref), 1e-3) << "the sun alone turned changes the shade";
}

TEST(SceneSunPosition, SunBehindThePlaneAndAbort) {
  TShdScene scene;
  auto& rows = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0)));
  rows.ConstruitObjet3D();
  scene.CalculFactOmbrage(10 * kSunDeg, 180 * kSunDeg);
  EXPECT_TRUE(scene.ShadingFactor.BehindPlane[0]);
  EXPECT_NEAR(scene.ShadingFactor.LinFactors[0], 1.0, 1e-9);
  EXPECT_EQ(scene.FactOmbrageMod(0, foLinear, true), 0.0) << "no beam reaches a plane the sun is behind";
  // An abort before the start leaves the last result as it was.
  scene.CalculFactOmbrage(10 * kSunDeg, 0.0, [] { return true; });
  EXPECT_NEAR(scene.ShadingFactor.SunAz, 180 * kSunDeg, 1e-12);
  EXPECT_TRUE(scene.ShadingFactor.BehindPlane[0]);
}

TEST(SceneSunPosition, ModuleFactorOfTheHourWeighsTheStrings) {
  TShdScene scene;
  auto& rows = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
  rows.ConstruitObjet3D();
  scene.CalculFactOmbrage(8 * kSunDeg, 0.0);
  const TShadingFactorResult& r = scene.ShadingFactor;
  // Over the fields' active area, which the faces' areas give to float precision.
  EXPECT_NEAR(scene.FactOmbrageMod(0, foLinear, true), r.LinFactors[0], 1e-6);
  EXPECT_NEAR(scene.FactOmbrageMod(0, foModules, false), r.ModFactors[0], 1e-6);
  scene.FracOmbreMod = 0.0;
  EXPECT_NEAR(scene.FactOmbrageMod(0, foModules, true), r.LinFactors[0], 1e-6);
  scene.FracOmbreMod = 0.5;
  EXPECT_NEAR(scene.FactOmbrageMod(0, foModules, true), 0.5 * (r.LinFactors[0] + r.ModFactors[0]), 1e-6);
  EXPECT_THROW(scene.FactOmbrageMod(9, foModules, true), std::out_of_range) << "an orientation past the arrays";
  EXPECT_THROW(scene.FactOmbrageMod(-1, foModules, true), std::out_of_range);
}

// With the partial factor, the module factor of the hour weighs the shades of the partial fields over their own
// area: a second, unshaded array far off does not thin it out.
TEST(SceneSunPosition, PartialModuleFactorOverThePartialFields) {
  TShdScene scene;
  auto& a = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
  a.ConstruitObjet3D();
  auto& b = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
  b.DOrigine = TPoint3D{500.0, 0.0, 0.0};
  b.ConstruitObjet3D();
  a.Calcul |= 1u << kShdPartialFieldBit;
  scene.SetUsesPartialShadingsFactor(true);
  scene.RAZActiveSurfCalc();
  scene.CalculFactOmbrage(8 * kSunDeg, 0.0);
  const double whole = scene.FactOmbrageMod(0, foModules, false);
  // The partial array alone, as a scene of its own.
  TShdScene alone;
  auto& c = static_cast<TShdShedField&>(alone.AddObject(Rows(4, 40.0, 2.0, 25, 5.0, 0, foModules)));
  c.ConstruitObjet3D();
  alone.CalculFactOmbrage(8 * kSunDeg, 0.0);
  ASSERT_GT(alone.ShadingFactor.ModFactors[0], 0.1);
  EXPECT_NEAR(whole, alone.FactOmbrageMod(0, foModules, false), 1e-6);
}

TEST(SceneSunPosition, StripesRuleOnTheBottomCellRow) {
  // Strings of 2 x 1 m on a horizontal 2 x 1 m face; a plate over the lower band, the sun at the zenith. The stripe
  // is one cell row (0.156 m): a shade 0.078 m deep costs half the string, one 0.2 m deep the whole string. The
  // program's table scales the stripe: at 200 % it is 0.312 m deep (0.078 / 0.312 = 0.25, 0.2 / 0.312 = 0.641), at
  // 50 % 0.078 m (0.039 m costs half, 0.1 m reaches past it and costs the whole string). A scene that knows its
  // modules' bottom cell row (here 0.312 m) takes it instead of the common 0.156 m, scaled the same way.
  const shading_test::ParamsScope kept;
  const TParams& saved = kept.Saved;
  struct Case {
    double percent;  // NaN: no setting
    float depth;
    double lin, mod;
    double sceneCell = 0.0;  // the scene's mean bottom cell row, 0 unknown
  } cases[] = {{NAN, 0.078f, 0.078, 0.5},  {NAN, 0.2f, 0.2, 1.0},      {NAN, 0.0f, 0.0, 0.0},
               {200, 0.078f, 0.078, 0.25}, {200, 0.2f, 0.2, 0.641026}, {50, 0.039f, 0.039, 0.5},
               {50, 0.1f, 0.1, 1.0},       {NAN, 0.078f, 0.078, 0.25, 0.312}, {NAN, 0.2f, 0.2, 0.641026, 0.312},
               {50, 0.078f, 0.078, 0.5, 0.312}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + " % " + std::to_string(c.depth) + " cell " + std::to_string(c.sceneCell));
    TParams table;
    table.CopyInst(saved);
    if (!std::isnan(c.percent) && !table.Add(pi_ShdBottomCell3D, c.percent))
      table.SetVal(pi_ShdBottomCell3D, c.percent);
    SetGlobalParams(table);
    TShdScene scene;
    scene.AddObject(shading_test::FieldOfModules(2.0f, 1.0f, 2.0, 1.0));
    if (c.depth > 0) scene.AddObject(shading_test::Plate(-1.0f, -1.0f, 3.0f, c.depth, 0.5f));
    scene.BottomCellWidthAver = c.sceneCell;
    scene.CalculFactOmbrage(1.57079633, 0.0);
    EXPECT_NEAR(scene.ShadingFactor.LinFactors[0], c.lin, 1e-4);
    EXPECT_NEAR(scene.ShadingFactor.ModFactors[0], c.mod, 1e-4);
  }
}

TEST(SceneSunPosition, FieldsGroupedIntoOrientationsWithTheirTolerance) {
  struct Case {
    const char* name;
    double tilt2, az2;
    int nOrient;
  } cases[] = {
      {"same plane", 25, 0, 1},
      {"half a degree apart", 25.5, 0, 1},
      {"ten degrees of tilt apart", 35, 0, 2},
      {"facing east and west", 25, 180, 2},
  };
  for (const Case& c : cases) {
    TShdScene scene;
    auto& a = static_cast<TShdShedField&>(scene.AddObject(Rows(2, 10.0, 2.0, 25, 5.0)));
    auto& b = static_cast<TShdShedField&>(scene.AddObject(Rows(2, 10.0, 2.0, c.tilt2, 5.0, c.az2)));
    b.DOrigine = TPoint3D{200.0, 0.0, 0.0};
    a.ConstruitObjet3D();
    b.ConstruitObjet3D();
    scene.FindOrientInFields(true);
    EXPECT_EQ(scene.NOrient_Shd, c.nOrient) << c.name;
    EXPECT_EQ(a.GetNoOrient(), 1) << c.name;
    EXPECT_EQ(b.GetNoOrient(), c.nOrient) << c.name;
  }
  // Two orientations: each index counts its own field, the whole scene both.
  TShdScene scene;
  auto& a = static_cast<TShdShedField&>(scene.AddObject(Rows(4, 40.0, 2.0, 25, 5.0)));
  auto& b = static_cast<TShdShedField&>(scene.AddObject(Rows(1, 40.0, 2.0, 35, 5.0)));
  b.DOrigine = TPoint3D{500.0, 0.0, 0.0};
  a.ConstruitObjet3D();
  b.ConstruitObjet3D();
  scene.CalculFactOmbrage(10 * kSunDeg, 0.0);
  const TShadingFactorResult& r = scene.ShadingFactor;
  const double back = BackRowFraction(5.0, 2.0, 25 * kSunDeg, 10 * kSunDeg);
  EXPECT_NEAR(r.LinFactors[1], 0.75 * back, 1e-3);
  EXPECT_NEAR(r.LinFactors[2], 0.0, 1e-9) << "a single row is never shaded";
  EXPECT_NEAR(r.LinFactors[0], 0.75 * back * 320.0 / 400.0, 1e-3);
}

// East and west roofs of 30 degrees in a variant whose plane numbers them the other way round (west first), the
// east one added first; the sun 10 degrees high in the west lies behind the east roof only (cos i = sin 10 cos 30
// - cos 10 sin 30 = -0.342) and faces the west one (+0.843). Each index of the result speaks of one plane's roof,
// areas and behind-plane flag alike, under the plane's numbers; so do the tables the simulation reads by them.
TEST(SceneSunPosition, OrientationsUnderTheCollectorPlaneNumbers) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& plane = *v.fLegacyEnIncidente->PlanCapteurs;
  plane.FieldType = ftMultiOrient;
  plane.NOrient = 2;
  plane.InclPlMulti[1] = plane.InclPlMulti[2] = 30 * kSunDeg;
  plane.AzimPlMulti[1] = 90 * kSunDeg;
  plane.AzimPlMulti[2] = -90 * kSunDeg;
  auto& scene = *dynamic_cast<TShdScene*>(v.CreateShdScene());
  auto roof = [&](double length, double width, double azDeg, double y) -> TShdTableField& {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = length;
    t->LargShed = width;
    t->Cadre = {0, 0, 0, 0};
    t->DInclin = 30 * kSunDeg;
    t->DAzimut = azDeg * kSunDeg;
    t->DOrigine = TPoint3D(0, y, 0);
    t->ConstruitObjet3D();
    return static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
  };
  TShdTableField& east = roof(10, 4, -90, 0);   // 40 m2
  TShdTableField& west = roof(6, 5, 90, 300);   // 30 m2, far enough never to shade the other
  const double h = 10 * kSunDeg;
  scene.CalculFactOmbrage(h, 90 * kSunDeg);
  ASSERT_EQ(scene.NOrient_Shd, 2);
  EXPECT_EQ(west.GetNoOrientInSystem(), 1);
  EXPECT_EQ(east.GetNoOrientInSystem(), 2);
  const TShadingFactorResult& r = scene.ShadingFactor;
  struct Case {
    int index;
    double area, lin;
    bool behind;
  } const cases[] = {{1, 30, 0.0, false}, {2, 40, 1.0, true}, {0, 70, 40.0 / 70.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_NEAR(r.PVAreas[size_t(c.index)], c.area, 1e-3);
    EXPECT_NEAR(r.LinFactors[size_t(c.index)], c.lin, 1e-6);
    EXPECT_EQ(r.BehindPlane[size_t(c.index)], c.behind);
  }
  // The tables by the same numbers: on a grid point (10, 100 degrees) the east roof's is wholly shaded.
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  ASSERT_TRUE(scene.TableOmbrLin[2]);
  EXPECT_NEAR(scene.TableOmbrLin[2]->AzimPTable, -90 * kSunDeg, 1e-6);
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, 1, h, 100 * kSunDeg), 0.0, 1e-9);
  EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 2, 2, h, 100 * kSunDeg), 1.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
