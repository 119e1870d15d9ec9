#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "base/environment/params.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "shading/tools/shading_history.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using shading_test::InPartialSystem;

constexpr double kSceneFileDeg = 0.01745329;

void FillFileScene(TShdScene& scene) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 4;
  f->LongShed = 40.0;
  f->LargShed = 2.0;
  f->Cadre = {0, 0, 0, 0};
  f->DInclin = 25 * kSceneFileDeg;
  f->PitchNS = 5.0;
  f->DefModules = foModules;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  auto pole = shading_test::Box({-6.0f, 4.0f, 0.0f}, {-5.6f, 4.4f, 7.0f});
  pole->Calcul |= 1u << kShdOwnGeometryBit;  // its vertices and faces are stored with it
  scene.AddObject(std::move(pole));
  scene.TablesPrecision = 3;
  scene.FracOmbreMod = 0.8;
  scene.Comment = "Sheds and a pole";
}

std::string SceneText(TShdScene& scene) {
  auto s = TDOSStr::FromString("", dosCreate);
  scene.Write(*s);
  return s->TakeText();
}

tErrorRec ReadScene(TShdScene& scene, const std::string& text) {
  auto s = TDOSStr::FromString(text, dosRead);
  return scene.Read(*s);
}

TEST(SceneFile, WrittenReadBackAndCopiedEqual) {
  TShdScene scene;
  FillFileScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  const std::string text = SceneText(scene);
  EXPECT_NE(text.find("PVObject_TableOmbrLin#1=pvShdFTable"), std::string::npos) << text;
  EXPECT_NE(text.find("ListeObjets, list of=2"), std::string::npos) << text;
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, text).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(scene), 0u);
  ASSERT_TRUE(back.CheckTablesOmbrage(kShdTableKinds, false)) << "complete tables of the scene's orientations are kept";
  const double h = 15 * kSceneFileDeg, az = 30 * kSceneFileDeg;
  EXPECT_NEAR(back.FacteurOmbrageTab(foModules, 1, 1, h, az), scene.FacteurOmbrageTab(foModules, 1, 1, h, az), 1e-7);
  // The objects read back shade as the original ones.
  back.CalculFactOmbrage(9 * kSceneFileDeg, 20 * kSceneFileDeg);
  scene.CalculFactOmbrage(9 * kSceneFileDeg, 20 * kSceneFileDeg);
  EXPECT_NEAR(back.ShadingFactor.LinFactors[0], scene.ShadingFactor.LinFactors[0], 1e-6);
  TShdScene copy;
  copy.CopyInst(scene);
  EXPECT_EQ(copy.IsEqual(scene), 0u);
  copy.FracOmbreMod = 0.5;
  EXPECT_EQ(copy.IsEqual(scene), 4u);
  EXPECT_EQ(SceneText(back), text) << "a scene read back writes the same text";
}

// A copy takes the source's shown points; what is not copied is a new scene's, not what the target held before.
TEST(SceneFile, ACopyTakesTheShownPointsAndForgetsTheFormerSettings) {
  TShdScene scene;
  FillFileScene(scene);
  scene.PtsAffiche = foModules;
  scene.GCROffset = 3.0;
  TShdScene copy;
  copy.GCROffset = 5.0;
  copy.HSolE = 0.2;
  copy.LastYear = 20;
  copy.CopyInst(scene);
  EXPECT_EQ(copy.PtsAffiche, foModules);
  EXPECT_EQ(copy.GCROffset, 1.0);
  EXPECT_EQ(copy.LastYear, 15);
  EXPECT_EQ(copy.HSolE, TShdScene().HSolE);
}

// A field of sun shields is stored under its own kind: it must come back as one, and copy as one (the editor's
// copies and undo steps are made by kind).
TEST(SceneFile, ASunShieldsFieldComesBackAndCopiesAsSuch) {
  TShdScene scene;
  auto f = std::make_unique<TShdShedField>();
  f->InitSunShields();
  f->NTablesInArray = 3;
  f->LongShed = 8.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  const std::string text = SceneText(scene);
  ASSERT_NE(text.find("=pvShdArraySunShield"), std::string::npos) << text;
  TShdScene back;
  EXPECT_TRUE(ReadScene(back, text).HasNoFatalError()) << text;
  ASSERT_EQ(back.ObjectsList.Count(), 1) << text;
  const TShdObject& shields = *back.ObjectsList.ShdObject(1);
  EXPECT_EQ(shields.ObjPVType, pvShdArraySunShield);
  EXPECT_EQ(shields.IsEqual(*scene.ObjectsList.ShdObject(1)), 0u);
  const std::unique_ptr<TShdObject> copy = CopyShdObject(shields);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ObjPVType, pvShdArraySunShield);
  EXPECT_EQ(copy->IsEqual(shields), 0u);
}

constexpr std::string_view kBTTags[] = {"IsBacktracking=", "Pitch=", "LargCapt=", "LargHaut=", "LargBas=",
                                         "BTNoTrackers="};

// A scene read in place of the edited one gives the variant's plane the backtracking it was saved with, even off;
// a file of an older program, without the settings, leaves the plane's own.
TEST(SceneFile, TheBacktrackingSettingsOfAFileGoToTheVariantsPlane) {
  TVCalcul saved(std::make_shared<TProjet>(false));
  TPlanCapteurs* savedPlane = saved.GetPlanCapteurs();
  ASSERT_NE(savedPlane, nullptr);
  auto* scene = dynamic_cast<TShdScene*>(saved.CreateShdScene());
  ASSERT_NE(scene, nullptr);
  FillFileScene(*scene);
  savedPlane->SetBacktracking(false);
  savedPlane->Pitch = 7.25;
  savedPlane->LargCapt = 2.5;
  savedPlane->LargHaut = 0.1;
  savedPlane->LargBas = 0.2;
  savedPlane->BTNoTrackers = {0, 3, 4};
  const std::string text = SceneText(*scene);
  ASSERT_NE(text.find("IsBacktracking"), std::string::npos) << text;

  TPlanCapteurs variant;
  variant.SetBacktracking(true);
  variant.Pitch = 5;
  variant.BTNoTrackers = {0, -1, -1};
  TShdScene read;
  ASSERT_TRUE(ReadScene(read, text).HasNoFatalError());
  EXPECT_TRUE(read.BacktrackingRead);
  ASSERT_TRUE(read.GiveBacktrackingTo(variant));
  EXPECT_FALSE(variant.IsBacktracking()) << "the file's 'off' is a setting too";
  EXPECT_DOUBLE_EQ(variant.Pitch, 7.25);
  EXPECT_DOUBLE_EQ(variant.LargCapt, 2.5);
  EXPECT_DOUBLE_EQ(variant.LargHaut, 0.1);
  EXPECT_DOUBLE_EQ(variant.LargBas, 0.2);
  EXPECT_EQ(variant.BTNoTrackers[1], 3);
  EXPECT_EQ(variant.BTNoTrackers[2], 4);

  // The same file without the settings' lines.
  std::string older;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string tag = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
    const bool bt = std::any_of(std::begin(kBTTags), std::end(kBTTags),
                                [&](std::string_view k) { return tag.rfind(k, 0) == 0; });
    if (!bt) older += line + '\n';
  }
  ASSERT_EQ(older.find("IsBacktracking"), std::string::npos);
  TShdScene readOlder;
  ASSERT_TRUE(ReadScene(readOlder, older).HasNoFatalError());
  EXPECT_FALSE(readOlder.BacktrackingRead);
  variant.Pitch = 5;
  EXPECT_FALSE(readOlder.GiveBacktrackingTo(variant));
  EXPECT_DOUBLE_EQ(variant.Pitch, 5);
}

// A new scene's loss fractions of the module strings and of thin objects and its orientation tolerance: 100 %,
// 40 % and 1 degree, or the program table's values; a used scene brought back to them by InitInst, its objects,
// tables and editor settings dropped.
TEST(SceneFile, NewSceneSettingsFromTheProgramTable) {
  const shading_test::ParamsScope kept;
  const TParams& saved = kept.Saved;
  struct Case {
    const char* name;
    double mod, thin, tolDeg;  // the table's values, NaN for none
    double wantMod, wantThin, wantTolDeg;
  } const cases[] = {
      {"defaults", NAN, NAN, NAN, 1.0, 0.4, 1.0},
      {"program table", 80, 20, 2, 0.8, 0.2, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParams table;
    table.CopyInst(saved);
    if (!std::isnan(c.mod)) {
      for (auto [id, v] : {std::pair{pi_ShdModLossFraction, c.mod}, {pi_ShdThinLossFraction, c.thin},
                           {pi_OrientToleranceShd, c.tolDeg}})
        if (!table.Add(id, v)) table.SetVal(id, v);
    }
    SetGlobalParams(table);
    TShdScene scene;
    EXPECT_NEAR(scene.FracOmbreMod, c.wantMod, 1e-12);
    EXPECT_NEAR(scene.FracOmbreThin, c.wantThin, 1e-12);
    EXPECT_NEAR(scene.OrientTolerance, c.wantTolDeg * kSceneFileDeg, 1e-12);
    FillFileScene(scene);
    ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
    scene.FracOmbreThin = 0.9;
    scene.RefAzimOffset = 0.3;
    scene.InitInst(0);
    EXPECT_EQ(scene.NObjects(), 0);
    EXPECT_FALSE(scene.TableOmbrLin[1]);
    EXPECT_EQ(scene.TablesPrecision, 1);
    EXPECT_EQ(scene.RefAzimOffset, 0.0);
    EXPECT_NEAR(scene.FracOmbreThin, c.wantThin, 1e-12);
    EXPECT_NEAR(scene.FracOmbreMod, c.wantMod, 1e-12);
  }
}

// The editor of a new scene shows the site's shortest day (21 December north of the equator, 21 June south of it,
// of the year 2015) one hour after sunrise, with the sun of that moment; the site is the scene's variant's, else
// the open project's. Hand figures: the sunrise hour angle for a sun 0.833 degrees below the horizon, cos w0 =
// (sin(-0.833) - sin(lat) sin(decl)) / (cos(lat) cos(decl)), declination -/+23.43 degrees, and the sun 15 degrees
// of hour angle later; the legal hour from the longitude, the time zone and the equation of time (+1.6 and -1.7
// minutes). Without a site the default date and sun stay; in debug mode the scene is marked and shows a fixed sun.
TEST(SceneFile, NewSceneEditorDateAndSunAtTheSite) {
  const std::shared_ptr<TProjet> savedProject = CurrentProject();
  const bool savedDebug = RuntimeEnv().Debug;
  struct TRestore {
    std::shared_ptr<TProjet> Project;
    bool Debug;
    ~TRestore() {
      SetCurrentProject(Project);
      RuntimeEnv().Debug = Debug;
    }
  } restore{savedProject, savedDebug};
  auto siteProject = [](double latDeg, double lonDeg, double tz) {
    auto p = std::make_shared<TProjet>(false);
    p->SitePrj.Latitude = latDeg * kSceneFileDeg;
    p->SitePrj.Longitude = lonDeg * kSceneFileDeg;
    p->SitePrj.TimeZone = tz;
    return p;
  };
  constexpr uint32_t kDebugBit = 1u << 19;
  struct Case {
    const char* name;
    double lat, lon, tz;
    int month, minutes;      // the date's month and legal time of day (minutes)
    double hDeg, azDeg;      // the sun then
  } const cases[] = {
      {"Geneva", 46.2, 6.15, 1, 12, 9 * 60 + 15, 7.16, -44.76},
      {"Sydney", -33.87, 151.21, 10, 6, 8 * 60 + 0, 9.68, -53.11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeEnv().Debug = false;
    SetCurrentProject(siteProject(c.lat, c.lon, c.tz));
    TShdScene scene;
    EXPECT_EQ(scene.DateOmbreE.Year, 15);
    EXPECT_EQ(scene.DateOmbreE.Month, c.month);
    EXPECT_EQ(scene.DateOmbreE.Day, 21);
    EXPECT_NEAR(scene.DateOmbreE.Hour * 60 + scene.DateOmbreE.Minute, c.minutes, 3);
    EXPECT_NEAR(scene.HSolE / kSceneFileDeg, c.hDeg, 0.3);
    EXPECT_NEAR(scene.AzSolE / kSceneFileDeg, c.azDeg, 0.5);
    EXPECT_EQ(scene.Calcul & kDebugBit, 0u);
    // A developer's run: the same date, a fixed sun, the scene marked, and so is one it reads.
    RuntimeEnv().Debug = true;
    const std::string text = SceneText(scene);
    scene.InitInst(0);
    EXPECT_EQ(scene.DateOmbreE.Month, c.month);
    EXPECT_NEAR(scene.HSolE, 0.5235987, 1e-9);
    EXPECT_EQ(scene.AzSolE, 0.0);
    EXPECT_NE(scene.Calcul & kDebugBit, 0u);
    TShdScene read;
    RuntimeEnv().Debug = false;
    const std::string marked = SceneText(scene);
    RuntimeEnv().Debug = true;
    ASSERT_TRUE(ReadScene(read, text).HasNoErrorOrWarning());
    EXPECT_NE(read.Calcul & kDebugBit, 0u) << "read in debug mode";
    RuntimeEnv().Debug = false;
    ASSERT_TRUE(ReadScene(read, marked).HasNoErrorOrWarning());
    EXPECT_EQ(read.Calcul & kDebugBit, 0u) << "a marked file read by a user's run";
  }
  // The variant's site comes before the open project's.
  RuntimeEnv().Debug = false;
  SetCurrentProject(siteProject(46.2, 6.15, 1));
  TVCalcul v(siteProject(-33.87, 151.21, 10));
  auto& held = *dynamic_cast<TShdScene*>(v.CreateShdScene());
  held.InitInst(0);
  EXPECT_EQ(held.DateOmbreE.Month, 6);
  // No site: the default date and sun.
  SetCurrentProject(siteProject(NAN, NAN, 0));
  TShdScene none;
  EXPECT_EQ(none.DateOmbreE, kDefaultDate);
  EXPECT_NEAR(none.HSolE, 0.78539805, 1e-12);
  EXPECT_EQ(none.AzSolE, 0.0);
}

// The count of orientations with tables and the tables' error count and code: written only when not 0, read
// from the file's text, the count giving way to the tables actually read; each compared, as is the building
// frame's azimuth (within a tenth of a degree), and copied.
TEST(SceneFile, TableCountsErrorsAndTheBuildingFrame) {
  const std::string fixture =
      "PVObject_=pvShading\r\n"
      "  Version=0.0.0\r\n"
      "  Flags=$00\r\n"
      "  NOrient_Shd=0\r\n"
      "  NOrientTables=2\r\n"
      "  NErrTable=3\r\n"
      "  ErrTable=-5\r\n"
      "  Precision=1\r\n"
      "End of PVObject pvShading\r\n";
  TShdScene read;
  ASSERT_TRUE(ReadScene(read, fixture).HasNoErrorOrWarning());
  EXPECT_EQ(read.NErrTable, 3);
  EXPECT_EQ(read.ErrTable, -5);
  EXPECT_EQ(read.NOrientTables, 0) << "no table in the file";
  const std::string written = SceneText(read);
  EXPECT_NE(written.find("  NErrTable=3\r\n  ErrTable=-5\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("NOrientTables"), std::string::npos) << written;
  TShdScene again;
  ASSERT_TRUE(ReadScene(again, written).HasNoErrorOrWarning());
  EXPECT_EQ(again.IsEqual(read), 0u);

  TShdScene scene;
  FillFileScene(scene);
  EXPECT_EQ(SceneText(scene).find("NErrTable"), std::string::npos) << "0 is not written";
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  EXPECT_NE(SceneText(scene).find("  NOrientTables=1\r\n"), std::string::npos);
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, SceneText(scene)).HasNoErrorOrWarning());
  EXPECT_EQ(back.NOrientTables, 1);
  struct Case {
    const char* what;
    std::function<void(TShdScene&)> change;
    uint32_t bits;
  };
  const Case cases[] = {
      {"tables count", [](TShdScene& s) { s.NOrientTables = 2; }, 2u},
      {"error count", [](TShdScene& s) { s.NErrTable = 1; }, 2u},
      {"error code", [](TShdScene& s) { s.ErrTable = 7; }, 2u},
      {"frame 1 deg", [](TShdScene& s) { s.RefAzimOffset = 1.0 * kSceneFileDeg; }, 4u},
      {"thin fraction", [](TShdScene& s) { s.FracOmbreThin += 0.01; }, 4u},
      {"an object moved", [](TShdScene& s) { s.ObjectsList.ShdObject(2)->DOrigine.X += 1; }, 8u},
      {"an obstacle more", [](TShdScene& s) { s.AddObject(shading_test::Box({9, 9, 0}, {10, 10, 2})); }, 26u},
      {"comment", [](TShdScene& s) { s.Comment = "Other"; }, 1u},
      {"frame 0.05 deg", [](TShdScene& s) { s.RefAzimOffset = 0.05 * kSceneFileDeg; }, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TShdScene changed;
    changed.CopyInst(scene);
    c.change(changed);
    EXPECT_EQ(changed.IsEqual(scene), c.bits);
    TShdScene copy;
    copy.CopyInst(changed);
    EXPECT_EQ(copy.IsEqual(changed), 0u) << "copied with the scene";
    EXPECT_EQ(copy.RefAzimOffset, changed.RefAzimOffset);
  }
}

TEST(SceneFile, TablesOfAnotherPlaneAreNotKept) {
  TShdScene scene;
  FillFileScene(scene);
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  std::string text = SceneText(scene);
  // The tables say 31 degrees while the rows are tilted 25.
  for (size_t p = text.find("InclP=25."); p != std::string::npos; p = text.find("InclP=25.", p)) text[p + 7] = '3';
  ASSERT_EQ(text.find("InclP=25."), std::string::npos);
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, text).HasNoErrorOrWarning());
  EXPECT_FALSE(back.TableOmbrLin[1]);
  EXPECT_FALSE(back.CheckTablesOmbrage(kShdTableKinds, false));
  EXPECT_EQ(back.ObjectsList.Count(), 2);
}

TEST(SceneFile, TablesOfAnUnshadedSceneAreKept) {
  // One horizontal table with nothing around it: every cell is 0, and the tables are read back all the same.
  TShdScene scene;
  auto f = std::make_unique<TShdTableField>();
  f->LongShed = 10.0;
  f->LargShed = 2.0;
  f->DInclin = 0.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  scene.TablesPrecision = 3;
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  ASSERT_TRUE(scene.TableOmbrLin[1]->IsFullyNull());
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, SceneText(scene)).HasNoErrorOrWarning());
  EXPECT_TRUE(back.CheckTablesOmbrage(kShdTableKinds, false));
  EXPECT_EQ(back.IsEqual(scene), 0u);
}

TEST(SceneFile, DamagedSettingsAreBroughtIntoRange) {
  TShdScene scene;
  FillFileScene(scene);
  std::string text = SceneText(scene);
  const size_t p = text.find("NOrient_Shd=");
  ASSERT_NE(p, std::string::npos);
  text.replace(p, std::string("NOrient_Shd=1").size(), "NOrient_Shd=40");
  TShdScene back;
  ReadScene(back, text);
  EXPECT_GE(back.NOrient_Shd, 0);
  EXPECT_LE(back.NOrient_Shd, 8);
  back.CalculFactOmbrage(10 * kSceneFileDeg, 0.0);
  EXPECT_TRUE(std::isfinite(back.ShadingFactor.LinFactors[0]));
}

// The report's view: stored with the scene only while the scene has a view of its own, read back field for field
// (angles in degrees in the file, the modes by name), copied with the scene; older files name its tag "PerspView".
TEST(SceneFile, TheReportViewKeptWithItsScene) {
  TShdScene scene;
  FillFileScene(scene);
  EXPECT_EQ(SceneText(scene).find("ReportView"), std::string::npos) << "no view of its own: nothing stored";
  TShdReportView& v = scene.ReportView;
  v.ObservModeV = omPerspective;
  v.ViewModeV = tViewMode::vmRealist;
  v.HSolEV = 30 * kSceneFileDeg;
  v.AzSolEV = -20 * kSceneFileDeg;
  v.ZoomV = 1.5;
  v.ViewerRatio = 2.0;
  v.ViewerWidth = 800;
  v.ViewerHeight = 400;
  v.CameraPos = {10.0f, -20.0f, 15.0f};
  v.TargetPos = {1.0f, 2.0f, 0.0f};
  v.ShowGrids = false;
  v.ShowModules = true;
  v.EnableAntialiasing = true;
  scene.SetCustomReportView(true);
  const std::string text = SceneText(scene);
  for (const char* line : {"\r\n  ReportView=TShdReportView\r\n", "\r\n    ObservModeV=omPerspective\r\n",
                           "\r\n    HSolEV=30.0\r\n", "\r\n    AzSolEV=-20.0\r\n", "\r\n    ViewerWidth=800\r\n",
                           "\r\n    Zoom=1.500\r\n", "\r\n    ShowGrids=False\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, text).HasNoErrorOrWarning()) << text;
  EXPECT_TRUE(back.HasCustomReportView());
  const auto same = [](const TShdReportView& a, const TShdReportView& b) {
    EXPECT_EQ(a.ObservModeV, b.ObservModeV);
    EXPECT_EQ(a.ViewModeV, b.ViewModeV);
    EXPECT_NEAR(a.HSolEV, b.HSolEV, 1e-6);
    EXPECT_NEAR(a.AzSolEV, b.AzSolEV, 1e-6);
    EXPECT_DOUBLE_EQ(a.ZoomV, b.ZoomV);
    EXPECT_DOUBLE_EQ(a.ViewerRatio, b.ViewerRatio);
    EXPECT_EQ(a.ViewerWidth, b.ViewerWidth);
    EXPECT_EQ(a.ViewerHeight, b.ViewerHeight);
    EXPECT_FLOAT_EQ(a.CameraPos.y, b.CameraPos.y);
    EXPECT_FLOAT_EQ(a.TargetPos.x, b.TargetPos.x);
    EXPECT_EQ(a.ShowGrids, b.ShowGrids);
    EXPECT_EQ(a.ShowModules, b.ShowModules);
    EXPECT_EQ(a.EnableAntialiasing, b.EnableAntialiasing);
    EXPECT_EQ(a.ShowBackfaces, b.ShowBackfaces);
  };
  same(back.ReportView, v);
  const auto viewLines = [](const std::string& t) { return t.substr(std::min(t.find("  ReportView="), t.size())); };
  EXPECT_EQ(viewLines(SceneText(back)), viewLines(text));
  TShdScene copy;
  copy.CopyInst(scene);
  same(copy.ReportView, v);
  // An older file's "PerspView" fills the same view.
  std::string older = text;
  const size_t at = older.find("ReportView=TShdReportView");
  ASSERT_NE(at, std::string::npos);
  older.replace(at, 25, "PerspView=TPerspView");
  TShdScene old;
  ASSERT_TRUE(ReadScene(old, older).HasNoErrorOrWarning()) << older;
  same(old.ReportView, v);
}

// The picture through a view of the scene's own: its ratio sets the viewer's height, or its width when the height
// would not fit; a camera on its target falls back to the default view.
TEST(SceneFile, TheReportViewsPictureSize) {
  TShdReportView v;
  struct TCase {
    double Ratio;
    int W, H;
  } cases[] = {{2.0, 1000, 500}, {1.0, 800, 800}, {4.0 / 3.0, 1000, 750}, {0.5, 400, 800}};
  for (const TCase& c : cases) {
    v.ViewerRatio = c.Ratio;
    int w = 0, h = 0;
    v.ViewerSize(1000, 800, w, h);
    EXPECT_EQ(w, c.W) << c.Ratio;
    EXPECT_EQ(h, c.H) << c.Ratio;
  }
  TShdScene scene;
  scene.SetCustomReportView(true);
  EXPECT_FALSE(scene.HasUsableReportView()) << "camera and target both at the origin";
  scene.ReportView.CameraPos = {0.0f, -50.0f, 20.0f};
  EXPECT_TRUE(scene.HasUsableReportView());
  scene.SetCustomReportView(false);
  EXPECT_FALSE(scene.HasUsableReportView());
}

// Zones made in the editor, the user's groups and the partial system's group are stored with the scene: read back,
// each holds the same tables, the tables know their groups again, and the text written again is the same. A scene
// without any writes none of their blocks.
TEST(SceneFile, ZonesGroupsAndThePartialGroupAreStored) {
  TShdScene scene;
  FillFileScene(scene);
  const std::string plain = SceneText(scene);
  for (const char* tag : {"GroupeOmbragePartiel", "ObjectsGroups", "Zones,", "ZonesMasks"})
    EXPECT_EQ(plain.find(tag), std::string::npos) << tag;
  TShdZone& zone = scene.AddZone(0);
  zone.Poly = {{20, 0, 0}, {30.2f, 0, 0}, {30.2f, 6, 0}, {20, 6, 0}};
  zone.Pitch = 4.0;
  zone.Azimut = -20.0;
  ASSERT_TRUE(scene.FillZone(&zone).IsEmpty());
  ASSERT_GE(zone.Objects().size(), 2u);
  TShdZone& mask = scene.AddZoneMask(0);
  mask.Poly = {{24, 1, 0}, {26, 1, 0}, {26, 3, 0}, {24, 3, 0}};
  TShdObjectGroup& group = scene.AddGroup("Poles and sheds");
  group.AddObject(1);
  group.AddObject(2);
  scene.PartialGroup->AddObject(1);
  const std::string text = SceneText(scene);

  TShdScene back;
  ASSERT_TRUE(ReadScene(back, text).HasNoErrorOrWarning()) << text;
  ASSERT_EQ(back.ObjectsList.Count(), scene.ObjectsList.Count());
  ASSERT_EQ(back.Zones.size(), 1u);
  ASSERT_EQ(back.ZonesMasks.size(), 1u);
  ASSERT_EQ(back.Groups.size(), 1u);
  const TShdZone& z = *back.Zones[0];
  EXPECT_EQ(z.Indices, zone.Indices);
  EXPECT_EQ(z.Rows.size(), zone.Rows.size());
  ASSERT_EQ(z.Poly.size(), zone.Poly.size());
  for (size_t i = 0; i < z.Poly.size(); ++i) EXPECT_NEAR(z.Poly[i].x, zone.Poly[i].x, 1e-3) << i;
  EXPECT_NEAR(z.Azimut, -20.0, 1e-9);
  EXPECT_EQ(z.IsEqual(zone), 0u);
  EXPECT_TRUE(back.ZonesMasks[0]->IsMask);
  ASSERT_EQ(back.ZonesMasks[0]->Poly.size(), 4u);
  EXPECT_NEAR(back.ZonesMasks[0]->Poly[2].y, 3.0, 1e-3);
  EXPECT_EQ(back.Groups[0]->Comment, "Poles and sheds");
  EXPECT_EQ(back.Groups[0]->Indices, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(back.PartialGroup->Indices, (std::vector<int32_t>{1}));
  // The members read know their groups: the partial bit, and the group and zone of the scene read.
  const TShdObject& first = *back.ObjectsList.ShdObjectByCreated(1);
  EXPECT_TRUE(InPartialSystem(first));
  EXPECT_FALSE(InPartialSystem(*back.ObjectsList.ShdObjectByCreated(2)));
  auto holds = [](const TShdObject& o, const TShdObjectGroupLink* g) {
    return std::find(o.Groupes.begin(), o.Groupes.end(), g) != o.Groupes.end();
  };
  EXPECT_TRUE(holds(first, back.Groups[0].get()));
  EXPECT_TRUE(holds(first, back.PartialGroup.get()));
  EXPECT_TRUE(holds(*back.ObjectsList.ShdObjectByCreated(zone.Indices[0]), back.Zones[0].get()));
  // Read, the scene has found its orientations: from then on its text stays the same, through a copy too.
  const std::string again = SceneText(back);
  TShdScene third;
  ASSERT_TRUE(ReadScene(third, again).HasNoErrorOrWarning());
  EXPECT_EQ(SceneText(third), again);
  TShdScene copy;
  copy.CopyInst(back);
  EXPECT_EQ(SceneText(copy), again);
}

// Tables read from a file of an older version were computed by it: the scene tells so, for the kinds asked; the
// tables of a file of the running version, or computed here, are not old. Each table stores the version that
// computed it, so tables of an older program stay old after the scene is saved again by this one; a table without
// it takes the file's version.
TEST(SceneFile, TablesOfAnOlderVersionAreToldApart) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(TVersion{8, 1, 0});
  TShdScene scene;
  FillFileScene(scene);
  const TShadingsMode lin = ShadingsModeBit(foLinear);
  EXPECT_FALSE(scene.ShdTableFromOldVersion(lin)) << "no table";
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  EXPECT_FALSE(scene.ShdTableFromOldVersion(lin));
  std::string text = SceneText(scene);
  TShdScene own;
  ASSERT_TRUE(ReadScene(own, text).HasNoErrorOrWarning());
  ASSERT_TRUE(own.TableOmbrLin[1]);
  EXPECT_FALSE(own.ShdTableFromOldVersion(lin));
  const std::string ownText = text;
  // Without the tables' own line: the file's version.
  for (size_t c; (c = text.find("CalcVersion=8.1.0")) != std::string::npos;) {
    const size_t b = text.rfind('\n', c), e = text.find('\n', c);
    ASSERT_NE(e, std::string::npos);
    text.erase(b, e - b);
  }
  const size_t at = text.find("Version=8.1.0");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 13, "Version=7.4.0");
  TShdScene older;
  ASSERT_TRUE(ReadScene(older, text).HasNoErrorOrWarning());
  ASSERT_TRUE(older.TableOmbrLin[1]);
  EXPECT_TRUE(older.ShdTableFromOldVersion(lin));
  EXPECT_TRUE(older.ShdTableFromOldVersion(ShadingsModeBit(foModules)));
  EXPECT_FALSE(older.ShdTableFromOldVersion(0)) << "no kind asked";
  // Saved again by this version, the tables still come from 7.4.0.
  const std::string resaved = SceneText(older);
  EXPECT_NE(resaved.find("CalcVersion=7.4.0"), std::string::npos) << resaved;
  TShdScene again;
  ASSERT_TRUE(ReadScene(again, resaved).HasNoErrorOrWarning());
  ASSERT_TRUE(again.TableOmbrLin[1]);
  EXPECT_TRUE(again.ShdTableFromOldVersion(lin));
  // A file of the running version whose tables say an older one.
  std::string mixed = ownText;
  for (size_t c; (c = mixed.find("CalcVersion=8.1.0")) != std::string::npos;) mixed.replace(c, 17, "CalcVersion=7.4.0");
  TShdScene mixedScene;
  ASSERT_TRUE(ReadScene(mixedScene, mixed).HasNoErrorOrWarning());
  ASSERT_TRUE(mixedScene.TableOmbrLin[1]);
  EXPECT_TRUE(mixedScene.ShdTableFromOldVersion(lin));
  SetRuntimeVersion(saved);
}

// The simulation's shading kinds are stored one flag each (8 linear, 9 module strings, 11 the module layout), flag 10
// telling the scene holds thin objects, and they read back as the kinds they were.
TEST(SceneFile, SimulationShadingKindsTravelInTheFlags) {
  const TShadingsMode lin = ShadingsModeBit(foLinear), mod = ShadingsModeBit(foModules),
                      thin = ShadingsModeBit(foThinObject), layout = ShadingsModeBit(foModLayout);
  struct TCase {
    TShadingsMode modes;
    bool thinObjects;
    uint32_t bits;  // flags 8 to 11
  };
  for (const TCase& c : {TCase{lin, false, 1u << 8}, TCase{TShadingsMode(lin | mod), false, 3u << 8},
                         TCase{TShadingsMode(lin | mod | thin), true, 7u << 8},
                         TCase{TShadingsMode(lin | layout), false, 9u << 8}}) {
    TShdScene scene;
    FillFileScene(scene);
    if (c.thinObjects) scene.ObjectsList.ShdObject(2)->Calcul |= 1u << kShdThinBit;
    scene.SimulShadings = c.modes;
    const std::string text = SceneText(scene);
    EXPECT_EQ(scene.Calcul & (15u << 8), c.bits) << int(c.modes);
    TShdScene back;
    ASSERT_TRUE(ReadScene(back, text).HasNoFatalError());
    EXPECT_EQ(back.SimulShadings, c.modes);
  }
}

// A scene read back offers what its content allows, whatever its simulation used, and has its ground: the sheds
// carry their strings, the simulation took the linear shading only. A partial scene makes no ground of its own.
TEST(SceneFile, ReadSceneKnowsItsModesAndItsGround) {
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    shading_test::TDebugModeScope mode(debug);
    TShdScene scene;
    FillFileScene(scene);
    scene.SimulShadings = ShadingsModeBit(foLinear);
    const std::string text = SceneText(scene);
    TShdScene back;
    ASSERT_TRUE(ReadScene(back, text).HasNoFatalError());
    EXPECT_EQ(back.SimulShadings, ShadingsModeBit(foLinear));
    EXPECT_NE(back.ShadingsMode & ShadingsModeBit(foModules), 0u);
    EXPECT_FALSE(back.GroundPoly.empty());
    EXPECT_FALSE(back.GroundPolyDrawn) << "the footprint is no polygon of the user's";
    EXPECT_EQ((back.Calcul >> 17) & 1u, debug ? 1u : 0u);
    TShdScene partial;
    ASSERT_TRUE(ReadScene(partial, text).HasNoFatalError());
    partial.GroundPoly.clear();
    partial.Calcul |= 1u << 31;
    TShdScene partialBack;
    ASSERT_TRUE(ReadScene(partialBack, SceneText(partial)).HasNoFatalError());
    EXPECT_TRUE(partialBack.GroundPoly.empty());
  }
}

// Only tables told valid are stored: one not computed leaves no table in the file.
TEST(SceneFile, TablesNotValidAreNotWritten) {
  TShdScene scene;
  FillFileScene(scene);
  scene.TableOmbrLin[1] = std::make_unique<TShdFactorTable>(&scene);
  scene.TableOmbrMod[1] = std::make_unique<TShdFactorTable>(&scene);
  scene.NOrientTables = 1;
  const std::string text = SceneText(scene);
  EXPECT_EQ(text.find("TableOmbr"), std::string::npos) << text;
  EXPECT_EQ(scene.Calcul & 0x1Eu, 0u) << "no table flag";
}

// A scene read without objects says so in its name; one with objects keeps its own, even none.
TEST(SceneFile, TheNameOfAnEmptyOrUnnamedScene) {
  TShdScene empty;
  empty.Comment = "Roof";
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, SceneText(empty)).HasNoFatalError());
  EXPECT_EQ(back.Comment, T("NoShadingSceneDefined", toCapital));
  EXPECT_EQ(back.IsEqual(empty), 0u) << "the program's name of an empty scene is not compared";
  EXPECT_EQ(empty.IsEqual(back), 1u);
  for (const std::string& name : {std::string(), std::string("Roof")}) {
    TShdScene scene, read;
    FillFileScene(scene);
    scene.Comment = name;
    ASSERT_TRUE(ReadScene(read, SceneText(scene)).HasNoFatalError());
    EXPECT_EQ(read.Comment, name);
  }
}

// Objects stored without a creation number, or with one an earlier object holds, get fresh ones when read:
// groups, masks and pitch neighbours find each object by it. Every object learns its place in the list.
TEST(SceneFile, ReadSceneGivesEveryObjectItsOwnNumber) {
  TShdScene scene;
  FillFileScene(scene);
  scene.AddObject(shading_test::Box({8.0f, 4.0f, 0.0f}, {9.0f, 5.0f, 3.0f}));
  ASSERT_EQ(scene.ObjectsList.Count(), 3);
  scene.ObjectsList.ShdObject(1)->NoObjCreated = 7;
  scene.ObjectsList.ShdObject(2)->NoObjCreated = 7;
  scene.ObjectsList.ShdObject(3)->NoObjCreated = 0;
  TShdScene back;
  ASSERT_TRUE(ReadScene(back, SceneText(scene)).HasNoFatalError());
  ASSERT_EQ(back.ObjectsList.Count(), 3);
  std::vector<int> numbers, places;
  for (int k = 1; k <= 3; ++k) {
    numbers.push_back(back.ObjectsList.ShdObject(k)->NoObjCreated);
    places.push_back(back.ObjectsList.ShdObject(k)->NoObjInList);
  }
  EXPECT_EQ(numbers, (std::vector<int>{7, 8, 9})) << "the first holder keeps its number";
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(back.ObjectsList.NoObjetOmbreByCreated(8), 2);
}

}  // namespace
}  // namespace tarvik
