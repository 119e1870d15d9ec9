#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <memory>
#include <string>

#include "common/range_refusal.h"
#include "common/shipped_texts.h"
#include "project/orientation/coll_plane.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/rect_field.h"
#include "base/environment/app_version.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kShedDeg = 0.01745329;

// On sloping ground the next row stands p cos s behind and p sin s above (the pitch is taken along the ground):
// the line from a row's upper edge to the next row's lower edge rises at atan((a sin b - p sin s) /
// (p cos s - a cos b)) above the horizontal.
TEST(ShedField, LimitProfileAngleAndItsInverse) {
  struct Case {
    const char* name;
    double tiltDeg, width, band, pitch, angDeg, slopeDeg = 0;
  } cases[] = {
      // atan(2.02 sin 30 / (5 - 2.02 cos 30))
      {"30 deg, 2 m, 0.02 band, 5 m", 30, 2.0, 0.02, 5.0, 17.2594},
      // atan(2 sin 25 / (5 - 2 cos 25))
      {"25 deg, 2 m, no band, 5 m", 25, 2.0, 0.0, 5.0, 14.8520},
      {"rows touching", 30, 2.0, 0.0, 1.5, 90.0},
      {"horizontal tables", 0, 2.0, 0.0, 5.0, 0.0},
      // atan((2 sin 25 - 5 sin 5) / (5 cos 5 - 2 cos 25)): each row 0.44 m above the one before
      {"25 deg, 5 m up a 5 deg slope", 25, 2.0, 0.0, 5.0, 7.3637, 5},
      // atan((2 sin 25 + 5 sin 5) / (5 cos 5 - 2 cos 25)): each row 0.44 m below
      {"25 deg, 5 m down a 5 deg slope", 25, 2.0, 0.0, 5.0, 22.0142, -5},
  };
  for (const Case& c : cases) {
    TShdShedField f;
    f.DInclin = c.tiltDeg * kShedDeg;
    f.LargShed = c.width;
    f.Cadre = {0.0, 0.0, 0.0, c.band};
    f.PitchNS = c.pitch;
    f.PitchSlope = c.slopeDeg * kShedDeg;
    EXPECT_NEAR(f.AngProfilLim() / kShedDeg, c.angDeg, 2e-3) << c.name;
    if (c.angDeg > 0 && c.angDeg < 90) {
      EXPECT_NEAR(f.Pitch_AngPrfLim(f.AngProfilLim()), c.pitch, 1e-6) << c.name;
    }
  }
}

// The scene's limit angle sets the rows' pitch along their sloping ground: 2 m tables at 25 degrees up a 5 degree
// slope shade each other below 7.3637 degrees at a pitch of 5 m (the case above). Tilted to 30 degrees with that
// limit kept, the pitch becomes 5.6686 m: atan((2 sin 30 - 5.6686 sin 5) / (5.6686 cos 5 - 2 cos 30)) = 7.3637.
TEST(ShedField, SceneLimitAngleOnSlopingGround) {
  TShdScene scene;
  auto made = std::make_unique<TShdShedField>();
  made->DInclin = 25 * kShedDeg;
  made->LargShed = 2.0;
  made->Cadre = {0.0, 0.0, 0.0, 0.0};
  made->PitchNS = 8.0;
  made->PitchSlope = 5 * kShedDeg;
  made->ConstruitObjet3D();
  auto& rows = static_cast<TShdShedField&>(scene.AddObject(std::move(made)));
  scene.SetFieldsLimitAngle(7.3637 * kShedDeg);
  EXPECT_NEAR(rows.PitchNS, 5.0, 0.011);
  EXPECT_NEAR(rows.AngProfilLim() / kShedDeg, 7.3637, 0.01);
  ASSERT_TRUE(scene.SetFieldsTiltKeepLimitAngle(30 * kShedDeg).HasNoErrorOrWarning());
  EXPECT_NEAR(rows.PitchNS, 5.6686, 0.011);
  EXPECT_NEAR(rows.AngProfilLim() / kShedDeg, 7.3637, 0.01);
}

// Sun shields on a wall: the shield above shades the one below when the sun stands above the limit angle, the
// elevation of the line from the lower shield's top (at the wall) to the upper shield's outer edge. 1.5 m shields
// tilted 30 deg, 3 m apart: the edge is 1.5 sin 60 = 1.299 m out and 3 - 1.5 cos 60 = 2.25 m up, atan(2.25 / 1.299)
// = 60 deg. Shields that overlap (2 m tilted 60 deg, 1 m apart): the edge is 1 m out and 1 - 2 cos 30 = -0.732 m
// up, -36.21 deg, below the horizon: the lower shield is shaded whatever the sun's height. (The angle folded into
// (-90, 90] deg before it is turned would give 143.79 deg: never shaded.)
TEST(ShedField, SunShieldLimitAngle) {
  struct Case {
    const char* name;
    double tiltDeg, width, pitch, angDeg;
  } cases[] = {
      {"apart", 30, 1.5, 3.0, 60.0},
      {"overlapping", 60, 2.0, 1.0, -36.2060},
  };
  for (const Case& c : cases) {
    TShdShedField f;
    f.InitSunShields();
    f.DInclin = c.tiltDeg * kShedDeg;
    f.LargShed = c.width;
    f.Cadre = {0.0, 0.0, 0.0, 0.0};
    f.PitchNS = c.pitch;
    EXPECT_NEAR(f.AngProfilLim() / kShedDeg, c.angDeg, 2e-3) << c.name;
  }
}

TEST(ShedField, StepFromOneTableToTheNext) {
  struct Case {
    const char* name;
    double pitchNS, pitchEW, slopeDeg, dx, dy, dz;
  } cases[] = {
      {"level ground", 5, 0, 0, 0, -5, 0},
      {"rows up a 10 deg slope", 5, 0, 10, 0, -5 * std::cos(10 * kShedDeg), 5 * std::sin(10 * kShedDeg)},
      {"rows side by side", 0, 6, 10, 6 * std::cos(10 * kShedDeg), 0, 6 * std::sin(10 * kShedDeg)},
  };
  for (const Case& c : cases) {
    TShdShedField f;
    f.PitchNS = c.pitchNS;
    f.PitchEW = c.pitchEW;
    f.PitchSlope = c.slopeDeg * kShedDeg;
    double dx = 0, dy = 0, dz = 0;
    f.PositionneShed(1, dx, dy, dz);
    EXPECT_NEAR(dx, c.dx, 1e-9) << c.name;
    EXPECT_NEAR(dy, c.dy, 1e-9) << c.name;
    EXPECT_NEAR(dz, c.dz, 1e-9) << c.name;
  }
}

TEST(ShedField, BuildsItsTablesOneBehindTheOther) {
  TShdShedField f;  // 3 tables 5 x 2 m, bands of 0.02 m, pitch 5 m, tilt 30 deg, origin mid lower edge
  f.ConstruitObjet3D();
  ASSERT_EQ(f.NVertices(), 24);
  EXPECT_NEAR(f.XOPtsOmbre, -2.52, 1e-9);
  EXPECT_NEAR(f.YOPtsOmbre, 0.0, 1e-9);
  // Tables follow one another away from the way the modules face (toward -Y for an azimuth of 0).
  const TVector3f a = f.GetTableCoord(1, 1), b = f.GetTableCoord(2, 1);
  EXPECT_NEAR(b.x - a.x, 0.0, 1e-5);
  EXPECT_NEAR(b.y - a.y, -5.0, 1e-5);
  EXPECT_NEAR(b.z - a.z, 0.0, 1e-5);
  // The upper edge of a table is 2.04 sin 30 above its lower edge, and its outer length 5.04 m.
  EXPECT_NEAR(f.GetTableCoord(1, 3).z - f.GetTableCoord(1, 2).z, 2.04 * 0.5, 1e-5);
  EXPECT_NEAR(std::fabs(f.GetTableCoord(1, 2).x - f.GetTableCoord(1, 1).x), 5.04, 1e-5);
  // A PV face and a frame face per table; each PV face faces the equator side (+Y) and up.
  int pv = 0;
  for (const auto& face : f.Faces()) {
    if (!face->IsPV) continue;
    ++pv;
    EXPECT_NEAR(face->Area, 10.0, 1e-4);
    EXPECT_GT(face->NormalVect.y, 0.0f);
    EXPECT_GT(face->NormalVect.z, 0.0f);
    ASSERT_GE(face->FrameFaceIndex, 0);
    EXPECT_EQ(f.Faces()[size_t(face->FrameFaceIndex)]->Kind, TFaceKind::fkFrame);
  }
  EXPECT_EQ(pv, 3);
  EXPECT_EQ(f.GetTableCoord(4, 1).x, 0.0f) << "a table past the last answers the zero vector";
  // Without bands there is no frame face.
  f.Cadre = {0, 0, 0, 0};
  f.ConstruitObjet3D();
  EXPECT_EQ(f.NFaces(), 3);
  for (const auto& face : f.Faces()) EXPECT_EQ(face->FrameFaceIndex, -1);
}

TEST(ShedField, PitchSetterAndShadingPairs) {
  struct Case {
    const char* name;
    double pitch;
    TErrorCode code;
    double kept;
  } cases[] = {
      {"below the width", 1.5, efBTM_InvalidParameterValue, 5.0},
      {"not a number", std::nan(""), efBTM_InvalidParameterValue, 5.0},
      {"within 0.01 m", 5.01, ewBTM_ParameterUnchanged, 5.0},
      {"a new pitch", 6.0, eiBTM_ParameterWasSet, 6.0},
  };
  for (const Case& c : cases) {
    TShdShedField f;
    EXPECT_EQ(f.SetPitch(c.pitch).ErrCode, c.code) << c.name;
    EXPECT_DOUBLE_EQ(f.PitchNS, c.kept) << c.name;
  }
  TShdShedField f;
  EXPECT_EQ(f.CheckObjShading(3, 2, &f), 3) << "the table in front shades the one behind";
  EXPECT_EQ(f.CheckObjShading(2, 3, &f), 0);
  EXPECT_EQ(f.CheckObjShading(2, 2, &f), 0);
  f.PitchNS = 0.1;
  EXPECT_EQ(f.CheckObjShading(3, 2, &f), 0);
}

// Which obstacles can shade table 1 of a row of three 5 m x 2 m sheds tilted 30 degrees (x toward the west, y toward
// the equator, its rows following toward -y). Another row is judged by its table's top edge against the lower edge
// of the active area, under twice the limit elevation of tan 0.035: a row 5 m in front rises 1.02 m over 3.2 m (far
// above it), one 25 m in front 1.01 m over 23.2 m (tan 0.044: below it, though above the limit itself). Any other object is judged along its
// outline under the limit elevation itself: a 10 m box 30 m aside (tan 0.33) shades from its side only, a 0.5 m
// one (tan 0.017) not at all. What lies under the table's plane, behind the row, never shades it. East and west are
// the scene's: with the whole scene turned 40 degrees toward the west, the 6 m wall 10 m in front of the field lies
// 4.1 m to 8.7 m west of the middle of its lower edge, beyond the 2.5 m half-length of the table.
TEST(ShedField, WhichObstaclesCanShadeATable) {
  enum Kind { kShed, kDome, kBox };
  struct Case {
    const char* name;
    Kind kind;
    float x, y, height;  // a row's origin, or a box's centre (2 m x 2 m, or 6 m wide straight in front)
    int expected, turned;
  } const cases[] = {
      {"a row 5 m in front", kShed, 0, 5, 0, 3, 3},
      {"a row 25 m in front", kShed, 0, 25, 0, 0, 0},
      {"a dome row 5 m in front", kDome, 0, 5, 0, 3, 3},
      {"a row behind the field", kShed, 0, -15, 0, 0, 0},
      {"a 10 m box 30 m to the east", kBox, -30, 2, 10, 1, 1},
      {"a 10 m box 30 m to the west", kBox, 30, 2, 10, 2, 2},
      {"a 0.5 m box 30 m to the east", kBox, -30, 2, 0.5f, 0, 0},
      {"a 10 m wall 10 m in front", kBox, 0, 10, 10, 3, 2},
      {"a 3 m box behind, under the plane", kBox, 0, -20, 3, 0, 0},
  };
  for (const double turnDeg : {0.0, 40.0}) {
    const double turn = turnDeg * kShedDeg, ct = std::cos(turn), st = std::sin(turn);
    // The scene's own turn of an object's frame about the vertical.
    auto place = [&](TShdObject& o, float x, float y) {
      o.DAzimut = turn;
      o.DOrigine = TPoint3D(ct * x + st * y, ct * y - st * x, 0);
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (turnDeg != 0 ? ", turned" : ""));
      TShdScene scene;
      auto& field = static_cast<TShdShedField&>(scene.AddObject(std::make_unique<TShdShedField>()));
      place(field, 0, 0);
      field.ConstruitObjet3D();
      TShdObject* obstacle = nullptr;
      if (c.kind == kBox) {
        const float w = c.x == 0 && c.y > 0 ? 3.0f : 1.0f;
        auto box = shading_test::Box({-w, -1, 0}, {w, 1, c.height});
        place(*box, c.x, c.y);
        box->SetAbsoluteVertices();
        obstacle = &scene.AddObject(std::move(box));
      } else {
        std::unique_ptr<TShdShedField> row;
        if (c.kind == kDome) row = std::make_unique<TShdDomeField>();
        else row = std::make_unique<TShdShedField>();
        row->NTablesInArray = 1;
        row->DInclin = field.DInclin;
        place(*row, c.x, c.y);
        row->ConstruitObjet3D();
        obstacle = &scene.AddObject(std::move(row));
      }
      field.SetPlanChamp(1);
      EXPECT_EQ(field.CheckObjShading(1, 1, obstacle), turnDeg != 0 ? c.turned : c.expected);
    }
  }
  // Sun shields on a facade: any other object may shade them.
  TShdScene scene;
  auto& shields = static_cast<TShdShedField&>(scene.AddObject(std::make_unique<TShdShedField>()));
  shields.InitSunShields();
  shields.ConstruitObjet3D();
  auto& low = scene.AddObject(shading_test::Box({-31, -1, 0}, {-29, 1, 0.5f}));
  shields.SetPlanChamp(1);
  EXPECT_EQ(shields.CheckObjShading(1, 1, &low), 3);
}

// The area of a row of three tables: their 8.58 m x 2.02 m active rectangles, 52.0 m2; defined by modules, their
// 3 x 10 modules of 1 m x 1.7 m, 51.0 m2. A row made in a variant's scene starts at the tilt of the variant's plane
// (25 degrees); elsewhere at 30 degrees, and a dome at its own 10.
TEST(ShedField, AreaOfTheRowAndTheTiltOfANewRow) {
  TShdShedField f;
  f.LongShed = 8.58;
  f.LargShed = 2.02;
  f.Cadre = {0, 0, 0, 0};
  f.PVModSizeStr = "M;1.000;1.700";
  f.ModuleOrient = moLandScape;
  f.ModSpacingX = f.ModSpacingY = 0.02;
  f.NModInLength = 5;
  f.NModInHeight = 2;
  f.ConstruitObjet3D();
  EXPECT_NEAR(f.SurfActive(), 3 * 8.58 * 2.02, 1e-9);
  f.SetDefByModules(true);
  EXPECT_NEAR(f.SurfActive(), 3 * 10 * 1.7, 1e-9);
  auto variant = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  variant->fLegacyEnIncidente->PlanCapteurs->InclPlR = 25 * kShedDeg;
  auto* scene = dynamic_cast<TShdScene*>(variant->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  EXPECT_NEAR(TShdShedField(scene).DInclin, 25 * kShedDeg, 1e-12);
  EXPECT_NEAR(TShdDomeField(scene).DInclin, 10 * kShedDeg, 1e-7);
  TShdScene alone;
  EXPECT_NEAR(TShdShedField(&alone).DInclin, 30 * kShedDeg, 1e-6);
  EXPECT_NEAR(TShdShedField().DInclin, 30 * kShedDeg, 1e-6);
}

// A row of sheds defined by its modules (4 tables of 2 x 2 modules of 1.7 m x 1.0 m in landscape), in the scene of a
// variant whose sub-array names its module: read back from the variant's file, before the module's own file is
// read (as every reading of a project does), the row is still defined by those modules and holds them, and the
// file written again is the one read.
TEST(ShedField, ARowDefinedByItsModulesKeepsThemWhenItsVariantIsRead) {
  // Stamped with the program's own version, as the program writes its files.
  const TVersion savedVersion = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  auto project = std::make_shared<TProjet>(false);
  TVCalcul variant(project);
  variant.fLegacyEnIncidente->PlanCapteurs->InclPlR = 25 * kShedDeg;
  TSubArray& sub = *variant.MainArray()->SubArray(1);
  sub.NomFPann = "Roof_Module.PAN";
  sub.NModSerie = 8;
  sub.NStringCh = 2;
  auto* scene = dynamic_cast<TShdScene*>(variant.CreateShdScene());
  ASSERT_NE(scene, nullptr);
  auto made = std::make_unique<TShdShedField>(scene);
  made->NTablesInArray = 4;
  made->PitchNS = 5.0;
  made->Cadre = {0, 0, 0, 0};
  made->PVModSizeStr = "Roof;1.000;1.700";
  made->ModuleOrient = moLandScape;
  made->ModSpacingX = made->ModSpacingY = 0.02;
  made->NModInLength = 2;
  made->NModInHeight = 2;
  made->LongShed = 2 * 1.72 - 0.02;
  made->LargShed = 2 * 1.02 - 0.02;
  made->SetDefByModules(true);
  made->ConstruitObjet3D();
  scene->AddObject(std::move(made));
  // Saved, reopened and saved again (the scene made here takes its orientation on its first reading), then
  // reopened.
  auto out = TDOSStr::FromString("", dosCreate);
  variant.Write(*out);
  TVCalcul first(project);
  auto firstIn = TDOSStr::FromString(out->Text());
  ASSERT_TRUE(first.Read(*firstIn).HasNoFatalError()) << out->Text();
  auto firstOut = TDOSStr::FromString("", dosCreate);
  first.Write(*firstOut);
  const std::string text = firstOut->Text();
  ASSERT_NE(text.find("PanneauPVName=Roof;1.000;1.700"), std::string::npos) << text;

  TVCalcul back(project);
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << text;
  auto* backScene = dynamic_cast<TShdScene*>(back.ShdScene.get());
  ASSERT_NE(backScene, nullptr) << (back.ShdScene ? back.ShdScene->ObjName() : std::string("none")) << text;
  const TShdShedField* row = nullptr;
  for (const auto& o : backScene->Objects())
    if (auto* f = dynamic_cast<const TShdShedField*>(o.get())) row = f;
  ASSERT_NE(row, nullptr) << text;
  EXPECT_TRUE(row->IsDefByModules());
  EXPECT_EQ(row->PVModSizeStr, "Roof;1.000;1.700");
  EXPECT_EQ(row->NModInLength, 2);
  EXPECT_EQ(row->NModInHeight, 2);
  EXPECT_EQ(row->ModuleOrient, moLandScape);
  EXPECT_EQ(row->NModInField(), 16);
  auto again = TDOSStr::FromString("", dosCreate);
  back.Write(*again);
  EXPECT_EQ(again->Text(), text);
  SetRuntimeVersion(savedVersion);
}

// An obstacle whose plane test fails.
class ShedThrowingObstacle : public TShdObject {
 public:
  bool IsBehind(const TPlan& /*plan*/, int /*subObj*/) const override { throw std::runtime_error("no plane test"); }
};

// A test that fails on the way is logged with where it stood (before the plane test: 0) and which tables it was
// about, then passed on.
TEST(ShedField, AFailingShadingTestIsLoggedAndPassedOn) {
  namespace fs = std::filesystem;
  const std::string dir = (fs::temp_directory_path() / ("tarvik_shed_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  TShdScene scene;
  auto& field = static_cast<TShdShedField&>(scene.AddObject(std::make_unique<TShdShedField>()));
  field.ConstruitObjet3D();
  auto& bad = scene.AddObject(std::make_unique<ShedThrowingObstacle>());
  field.SetPlanChamp(2);
  EXPECT_THROW(field.CheckObjShading(2, 1, &bad), std::runtime_error);
  CloseGlobalLog();
  std::ifstream in(file, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& part :
       {std::string("CheckObjShading"), std::string("no plane test, PosErr = 0"),
        "Calcul Ombre sur NoChamp = " + std::to_string(field.NoObjInList) + ", NoSousChamp = 2",
        "Obstacle: NoObjShd = " + std::to_string(bad.NoObjInList) + ", NoSsObjShd = 1"})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  fs::remove_all(dir);
}

TEST(ShedField, StoredFormReadsBackEqual) {
  TShdShedField f;
  f.NTablesInArray = 4;
  f.PitchNS = 5.5;
  f.PitchEW = 0.3;
  f.PitchSlope = 5 * kShedDeg;
  f.DInclin = 25 * kShedDeg;
  f.LargShed = 2.0;
  f.LongShed = 40.0;
  f.ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  f.Write(*out);
  const std::string text = out->TakeText();
  TShdShedField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(f), 0u) << text;
  EXPECT_EQ(back.NTablesInArray, 4);
  EXPECT_EQ(back.NVertices(), 32) << "the tables are rebuilt on reading";
  TShdShedField copy;
  copy.CopyInst(f);
  EXPECT_EQ(copy.IsEqual(f), 0u);
  copy.PitchNS = 6.0;
  EXPECT_EQ(copy.IsEqual(f), 1u << 9);
  // Rows following one another east-west, 6 m apart along the row and none across it, keep their 0.
  f.PitchNS = 0.0;
  f.PitchEW = 6.0;
  auto eastWest = TDOSStr::FromString("", dosCreate);
  f.Write(*eastWest);
  const std::string ewText = eastWest->TakeText();
  TShdShedField ew;
  auto ewIn = TDOSStr::FromString(ewText, dosRead);
  ASSERT_TRUE(ew.Read(*ewIn).HasNoErrorOrWarning()) << ewText;
  EXPECT_EQ(ew.PitchNS, 0.0) << ewText;
  EXPECT_EQ(ew.PitchEW, 6.0);
}

// A row stored as defined by its modules of 1.7 m x 1 m, 2 cm apart, but with the wrong orientation and counts
// (portrait, 3 x 1) is checked against them on reading. Tables of 8.60 x 2.00 m are within 3 cm of 5 x 2 modules in
// landscape (5 x 1.72 - 0.02 = 8.58 m, 2 x 1.02 - 0.02 = 2.02 m), also with the older "#" separators: the row holds
// 3 x 10 modules, 51 m2 (in portrait only 3 x 8, 40.8 m2). Tables 9 m long leave 0.44 m beyond their modules: the
// row is no longer defined by them, 3 x 9 x 2.02 = 54.54 m2. The tables keep their sizes.
TEST(ShedField, RowReadBackCheckedAgainstItsModules) {
  struct Case {
    const char* modules;
    double length, width;
    bool byModules;
    double area;
  } const cases[] = {{"M;1.000;1.700", 8.60, 2.00, true, 51.0},
                     {"M#1.000#1.700", 8.60, 2.00, true, 51.0},
                     {"M;1.000;1.700", 9.00, 2.02, false, 54.54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modules) + " " + std::to_string(c.length));
    TShdShedField f;
    f.LongShed = c.length;
    f.LargShed = c.width;
    f.Cadre = {0, 0, 0, 0};
    f.PVModSizeStr = c.modules;
    f.ModuleOrient = moPortrait;
    f.ModSpacingX = f.ModSpacingY = 0.02;
    f.NModInLength = 3;
    f.NModInHeight = 1;
    f.SetDefByModules(true);
    f.ConstruitObjet3D();
    auto out = TDOSStr::FromString("", dosCreate);
    f.Write(*out);
    const std::string text = out->TakeText();
    TShdShedField back;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << text;
    EXPECT_EQ(back.IsDefByModules(), c.byModules);
    EXPECT_NEAR(back.SurfActive(), c.area, 1e-6);
    EXPECT_NEAR(back.LongShed, c.length, 1e-9);
    EXPECT_NEAR(back.LargShed, c.width, 1e-9);
    if (c.byModules) {
      EXPECT_EQ(back.ModuleOrient, moLandScape);
      EXPECT_EQ(back.NModInLength, 5);
      EXPECT_EQ(back.NModInHeight, 2);
    }
  }
}

// A row stored before 6.6.0 in the tagged form holds no table count: it has two elements a table (8: 4 tables).
// From 6.6.0 on a stored row without a count is one table.
// Sizes of rows that no row has (a negative or not-a-number pitch, length or width, a tilt beyond upright or below
// the 20 degrees backwards the row dialog allows) are refused by name with the value and its range, not built
// into rows without area; the limits themselves are read. A tracker's rows turn both ways.
TEST(ShedField, SizesNoRowHasAreRefusedByName) {
  const test::TShippedTexts texts;  // the range in the message
  struct TCase {
    const char* kind;
    const char* tag;
    const char* value;
    bool refused;
  };
  const TCase cases[] = {
      {"pvShdArrayShed", "PitchNS", "-2000", true},  {"pvShdArrayShed", "PitchNS", "NaN", true},
      // A negative pitch: the rows follow one another the other way, as far apart.
      {"pvShdArrayShed", "PitchNS", "-25", false},   {"pvShdArrayShed", "PitchNS", "-1.74", false},
      // Three tables straight behind one another closer than their width seen from above (2 m at 30°: 1.732 m)
      // stand inside one another, whichever way they follow.
      {"pvShdArrayShed", "PitchNS", "0", true},      {"pvShdArrayShed", "PitchNS", "1.7", true},
      {"pvShdArrayShed", "PitchNS", "-1.7", true},
      {"pvShdArrayShed", "PitchNS", "1.74", false},  {"pvShdArrayShed", "LongShed", "-25", true},
      {"pvShdArrayShed", "LongShed", "NaN", true},   {"pvShdArrayShed", "LargShed", "-25", true},
      {"pvShdArrayShed", "LargShed", "1e308", true}, {"pvShdArrayShed", "DInclin", "-25.0", true},
      {"pvShdArrayShed", "DInclin", "NaN", true},    {"pvShdArrayShed", "DInclin", "90.0", false},
      {"pvShdArrayShed", "DInclin", "-20.0", false}, {"pvShdArrayTracking", "DInclin", "-25.0", false},
  };
  for (const TCase& c : cases) {
    std::string text = std::string("PVObject_=") + c.kind +
                       "\r\n  Comment=Rows\r\n  Version=7.0.0\r\n  NElemChamps=3\r\n  DInclin=30.0\r\n"
                       "  LongShed=5.000\r\n  LargShed=2.000\r\n  PitchNS=5.000\r\nEnd of PVObject " + c.kind + "\r\n";
    text = test::WithTagValue(text, c.tag, c.value);
    ASSERT_FALSE(text.empty()) << c.tag;
    std::unique_ptr<TShdShedField> f = std::string(c.kind) == "pvShdArrayTracking" ? std::make_unique<TShdTrackerField>()
                                                                                  : std::make_unique<TShdShedField>();
    auto in = TDOSStr::FromString(text, dosRead);
    test::ExpectRangeRefusal(f->Read(*in), c.refused, c.tag, c.value, std::string(c.kind) + " " + c.tag + "=" + c.value);
  }
}

// A row whose read failed part way (an origin that is no number) still has its tables built by its scene: its stored
// count of 32000 tables is no layout, and it gets one.
TEST(ShedField, TableCountBoundedWhenTheReadFails) {
  const std::string text =
      "PVObject_=pvShdArrayShed\r\n  Comment=Rows\r\n  Version=7.0.0\r\n  DOrigine=0.00\xFE\xFF,0.000\r\n"
      "  NElemChamps=32000\r\n  DInclin=25.0\r\n  LongShed=40.000\r\n  LargShed=2.000\r\n  PitchNS=5.000\r\n"
      "End of PVObject pvShdArrayShed\r\n";
  TShdShedField f;
  auto in = TDOSStr::FromString(text, dosRead);
  EXPECT_TRUE(f.Read(*in).NotEmpty());
  EXPECT_EQ(f.NTablesInArray, 1);
  f.ConstruitObjet3D();
  EXPECT_EQ(f.NVertices(), 8);
}

TEST(ShedField, TableCountOfOlderTaggedRows) {
  struct Case {
    const char* version;
    int tables;
  } const cases[] = {{"6.5.9", 4}, {"6.6.0", 1}};
  for (const Case& c : cases) {
    const std::string text = std::string("PVObject_=pvShdArrayShed\r\n  Comment=Old rows\r\n  Version=") + c.version +
                             "\r\n  NElements=8\r\n  DInclin=30.0\r\n  LongShed=5.000\r\n  LargShed=2.000\r\n"
                             "  PitchNS=5.000\r\nEnd of PVObject pvShdArrayShed\r\n";
    TShdShedField f;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(f.Read(*in).HasNoErrorOrWarning()) << c.version;
    EXPECT_EQ(f.NTablesInArray, c.tables) << c.version;
    EXPECT_EQ(f.NVertices(), 8 * c.tables) << c.version;
  }
}

TEST(ShedField, EastWestRowsShortenedToTheirPitch) {
  // Each case: tables, pitches, length and side bands; the bands and length after the check by hand
  // (free gap d = |PitchEW| - 0.02 - bands - length).
  struct Case {
    const char* name;
    int n;
    double pitchEW, pitchNS, length, band, bandAfter, lengthAfter;
  } cases[] = {
      {"bands take half the overlap each", 3, 10, 0, 9.9, 0.1, 0.04, 9.9},    // d = -0.12
      {"bands too narrow: the length gives", 3, 10, 0, 10, 0.01, 0.01, 9.96},  // d = -0.04
      {"room enough", 3, 10, 0, 9.9, 0.02, 0.02, 9.9},                         // d = +0.04
      {"rows north-south", 3, 10, 2, 10, 0.1, 0.1, 10},
      {"one table", 1, 10, 0, 10, 0.1, 0.1, 10},
  };
  for (const Case& c : cases) {
    TShdShedField f;
    f.NTablesInArray = int16_t(c.n);
    f.PitchEW = c.pitchEW;
    f.PitchNS = c.pitchNS;
    f.LongShed = c.length;
    f.LargShed = 2;
    f.Cadre = {c.band, 0, c.band, 0};
    f.CheckPitchsEW();
    EXPECT_NEAR(f.Cadre[0], c.bandAfter, 1e-12) << c.name;
    EXPECT_NEAR(f.Cadre[2], c.bandAfter, 1e-12) << c.name;
    EXPECT_NEAR(f.LongShed, c.lengthAfter, 1e-12) << c.name;
    EXPECT_FALSE(f.Vertices().empty()) << c.name << ": built again";
  }
}

TEST(ShedField, TableOriginsAndTheTableMadeARowOfSheds) {
  // Bands 0.1 left, 0.2 bottom, 0.3 right, 0.4 up around a 10 m x 2 m table.
  struct Case {
    int origin;
    double x, y;
  } cases[] = {{1, 0.1, 0.2},   {2, -5.1, 0.2},  {3, -10.3, 0.2}, {4, 0.1, -2.4},
               {5, -5.1, -2.4}, {6, -10.3, -2.4}, {7, -5.1, -1.1}, {0, 0, 0}};
  TShdTableField t;
  t.LongShed = 10;
  t.LargShed = 2;
  t.Cadre = {0.1, 0.2, 0.3, 0.4};
  for (const Case& c : cases) {
    t.TypeOrigine = uint8_t(c.origin);
    EXPECT_NEAR(t.RowOriginX(), c.x, 1e-12) << c.origin;
    EXPECT_NEAR(t.RowOriginY(), c.y, 1e-12) << c.origin;
  }
  t.BaseSlope = 0.05;
  t.DInclin = 0.4;
  const std::unique_ptr<TShdShedField> s = t.TransformToShedField();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ObjPVType, pvShdArrayShed);
  EXPECT_EQ(s->NTablesInArray, 1);
  EXPECT_EQ(s->LongShed, 10);
  EXPECT_EQ(s->Cadre[3], 0.4);
  EXPECT_EQ(s->BaseSlope, 0.05);
  EXPECT_EQ(s->DInclin, 0.4);
  EXPECT_EQ(s->GetParentObj(), t.GetParentObj());
  // Another kind of field copies nothing into a row.
  TShdRectField rect;
  rect.Comment = "Roof";
  rect.DInclin = 0.1;
  s->CopyInst(rect);
  EXPECT_EQ(s->Comment, t.Comment);
  EXPECT_EQ(s->DInclin, 0.4);
}

TEST(ShedField, PitchToTheRowsOfAnotherField) {
  // Two fields of two rows 5 m apart, the second 12 m further along the rows' succession: 7 m from the last row
  // of one to the first of the other, measured from each side; a field turned 5 degrees, or off to the side, is
  // not a neighbour.
  struct Case {
    const char* name;
    double dx, azimDeg;
    bool found;
  } cases[] = {{"in line", 0, 0, true}, {"turned", 0, 5, false}, {"beside", 30, 0, false}};
  for (const Case& c : cases) {
    TShdScene scene;
    auto make = [&](double x, double y, double azim) -> TShdShedField& {
      auto f = std::make_unique<TShdShedField>();
      f->NTablesInArray = 2;
      f->LongShed = 10;
      f->LargShed = 2;
      f->PitchNS = 5;
      f->DInclin = 25 * kShedDeg;
      f->DAzimut = azim * kShedDeg;
      f->DOrigine = TPoint3D(x, y, 0);
      f->ConstruitObjet3D();
      return static_cast<TShdShedField&>(scene.AddObject(std::move(f)));
    };
    TShdShedField& a = make(0, 0, 0);
    // Where the rows of a follow one another: from its first row to its second.
    const TVector3f step = a.GetTableCoord(2, 1) - a.GetTableCoord(1, 1);
    ASSERT_NEAR(std::hypot(step.x, step.y), 5, 1e-4) << c.name;
    TShdShedField& b = make(c.dx + step.x * 12 / 5, step.y * 12 / 5, c.azimDeg);
    const TRealI back = a.GetExternalPitch(0, 0), front = b.GetExternalPitch(2, 0);
    EXPECT_NEAR(back.R, c.found ? 7 : 10000, 1e-3) << c.name;
    EXPECT_EQ(back.I, c.found ? b.NoObjCreated : -1) << c.name;
    EXPECT_NEAR(front.R, c.found ? 7 : 10000, 1e-3) << c.name;
    EXPECT_EQ(front.I, c.found ? a.NoObjCreated : -1) << c.name;
    // Nothing lies in front of a, nor behind b.
    EXPECT_EQ(a.GetExternalPitch(2, 0).I, -1) << c.name;
    EXPECT_EQ(b.GetExternalPitch(0, 0).I, -1) << c.name;
  }
}

// A rectangular field stands in the rows' succession as another row does: the pitch is measured to it.
TEST(ShedField, PitchToARectangularFieldBehind) {
  TShdScene scene;
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 2;
  f->LongShed = 10;
  f->LargShed = 2;
  f->PitchNS = 5;
  f->DInclin = 25 * kShedDeg;
  f->ConstruitObjet3D();
  TShdShedField& a = static_cast<TShdShedField&>(scene.AddObject(std::move(f)));
  const TVector3f step = a.GetTableCoord(2, 1) - a.GetTableCoord(1, 1);
  auto r = std::make_unique<TShdRectField>();
  r->NTablesInArray = 1;
  r->NElements = 1;
  r->LongA = {10};
  r->LargA = {2};
  r->XOrig = {0};
  r->YOrig = {0};
  r->DInclin = 25 * kShedDeg;
  r->DOrigine = TPoint3D(step.x * 12 / 5, step.y * 12 / 5, 0);
  r->ConstruitObjet3D();
  TShdRectField& rect = static_cast<TShdRectField&>(scene.AddObject(std::move(r)));
  ASSERT_GE(rect.VerticesAbsolute().size(), 2u);
  const TRealI back = a.GetExternalPitch(0, 0);
  EXPECT_EQ(back.I, rect.NoObjCreated);
  EXPECT_NEAR(back.R, double(a.GetTableCoord(2, 1).y) - rect.VerticesAbsolute()[0].y, 1e-4);
  EXPECT_GT(back.R, 0.2);
}

}  // namespace
}  // namespace tarvik
