// The near-shading scene described: the summary's runs (nothing to describe, no field, the fields by kind with the
// number of their rectangles or tables, the obstacles numbered after them, the simulation's shading mode) and the
// technical description's blocks by option bit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "project/orientation/coll_plane.h"
#include "project/variant/pumping_variant_fixture.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "shading/shading_fixtures.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The shipped texts for these tests only: other tests rely on the bare keys of a program without texts.
struct TSceneDescriptionTexts {
  bool Loaded = !GlobalTexts;
  TSceneDescriptionTexts() {
    if (Loaded) {
      GlobalTexts = std::make_unique<TTexts>();
      EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
    }
  }
  ~TSceneDescriptionTexts() {
    if (Loaded) GlobalTexts.reset();
  }
};

bool HasRun(const std::vector<TSceneSummaryRun>& p, const std::string& aText, uint32_t aColor) {
  for (const TSceneSummaryRun& x : p)
    if (x.Text == aText && x.Color == aColor) return true;
  return false;
}

std::unique_ptr<TShdShedField> Rows(const char* aName, int aRows) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = aName;
  rows->NTablesInArray = static_cast<int16_t>(aRows);
  rows->LongShed = 20.0;
  rows->LargShed = 2.0;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = 25 * M_PI / 180;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  return rows;
}

// A table 10 m long and 2 m wide, without frame, facing the equator at aTilt degrees, aX metres east.
std::unique_ptr<TShdTableField> Table10x2(double aTilt, double aX, const std::string& aName) {
  auto t = std::make_unique<TShdTableField>();
  if (!aName.empty()) t->Comment = aName;
  t->LongShed = 10;
  t->LargShed = 2;
  t->Cadre = {0, 0, 0, 0};
  t->DInclin = aTilt * M_PI / 180;
  t->DOrigine = TPoint3D(aX, 0, 0);
  t->ConstruitObjet3D();
  return t;
}

TEST(SceneDescription, NothingToDescribe) {
  TSceneDescriptionTexts texts;
  TShdScene empty;
  const auto a = ShdSceneSummary(empty);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_TRUE(a[0].Bold);
  EXPECT_EQ(a[0].Size, 10);
  EXPECT_EQ(a[1].Text, T("NoShadingSceneDefined"));
  TShdScene obstacles;
  obstacles.AddObject(shading_test::Box({0, 0, 0}, {2, 2, 3}));
  const auto b = ShdSceneSummary(obstacles);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].Text, "no PV field defined in the shading scene");
  EXPECT_EQ(b[1].Color, 0x0080FFu);  // orange
}

TEST(SceneDescription, FieldsByKindThenTheObstaclesAndTheMode) {
  TSceneDescriptionTexts texts;
  TShdScene s;
  s.AddObject(Rows("Front rows", 3));
  auto one = std::make_unique<TShdRectField>();
  one->Comment = "Carport";
  s.AddObject(std::move(one));
  auto three = std::make_unique<TShdRectField>();
  three->Comment = "Roof";
  three->SetRectangles(3);
  s.AddObject(std::move(three));
  auto tree = shading_test::Box({-5, 30, 0}, {-3, 32, 8});
  tree->Comment = "Tree";
  s.AddObject(std::move(tree));
  s.SetSimulShadings(true, false);
  const auto p = ShdSceneSummary(s);
  constexpr uint32_t kBlue = 0xFF0000, kBlack = 0x000000, kMaroon = 0x000080;
  EXPECT_TRUE(HasRun(p, "3 PV fields defined", kMaroon));
  EXPECT_TRUE(HasRun(p, "Field 1: 3 sheds", kBlue));
  EXPECT_TRUE(HasRun(p, "Field 2: rectangle", kBlue));
  EXPECT_TRUE(HasRun(p, "Field 3: 3 rectangles", kBlue));
  EXPECT_TRUE(HasRun(p, "Obstacle 1", kBlack));
  EXPECT_TRUE(HasRun(p, "Tree", kBlack));
  // 3 rows of 20 m x 2 m: 120 m2, 40 m2 a shed.
  const std::string text = SceneSummaryText(p, 30);
  EXPECT_NE(text.find("shed area = 40"), std::string::npos) << text;
  EXPECT_NE(text.find("linear shadings (irradiance deficit)"), std::string::npos) << text;
  // Label cells are padded to the label column.
  EXPECT_NE(text.find(std::string("Obstacle 1") + std::string(20, ' ') + "Tree"), std::string::npos) << text;
}

// The summary by the kind of system: trackers, one plane, orientations of a scene of its own or numbered by the
// variant's plane (the list closed by the first one the plane lacks), fields off the plane, obstacles numbered in
// list order, the thin objects' percentage in the interface language and the variant named in red when its grid
// system cannot be simulated.
TEST(SceneDescription, SummaryOfTheSystemItsOrientationsAndItsVariant) {
  TSceneDescriptionTexts texts;
  constexpr double kDeg = M_PI / 180;
  constexpr uint32_t kBlue = 0xFF0000, kBlack = 0x000000, kRed = 0x0000FF;
  // The variant holding the scene: none; a new one (no module: blocking) on a plane of 20 then 10 degrees; a
  // fixed plane with bare components (fatal); with the demo module and inverter (6 kWp on 5 kW: information).
  enum TVariantKind { kOwn, kNew, kBare, kDemo };
  struct Case {
    const char* name;
    TVariantKind variant;
    std::vector<double> tilts;  // tables of 10 m x 2 m facing the equator, then the obstacles
    int trackers;               // then N-S trackers of two rows
    double thin;                // the thin objects' loss fraction, with the strings' shading (0: linear)
    tLanguage language;
    std::vector<std::pair<std::string, uint32_t>> runs, noRun;  // starting a run of that colour; none such
    std::vector<std::string> inText;
  };
  const std::string notMatching = "   does not match an orientation of the system";
  const Case cases[] = {
      {"trackers", kOwn, {}, 2, 0, lgEnglish,
       {{"Tracking system", kBlue}, {"4 trackers , Area = ", kBlue}},
       {{"Fixed plane system", kBlue}, {"Orientation (1)", kBlack}}, {}},
      {"one plane", kOwn, {25}, 0, 0, lgEnglish,
       {{"Fixed plane system", kBlue}, {"1 tables, Area = 20.0 m²", kBlue}},
       {{"Tracking system", kBlue}}, {}},
      {"two orientations of its own", kOwn, {20, 10}, 0, 0, lgEnglish,
       {{"Orientation (1)", kBlue}, {"Orientation (2)", kBlue}},
       {{"Orientation (0)", kBlue}}, {}},
      {"the variant's plane, then two planes it lacks", kNew, {10, 20, 35, 45}, 0, 0, lgEnglish,
       {{"Orientation (1)", kBlue}, {"Orientation (2)", kBlue}, {"Orientation (-1)", kBlue}, {notMatching, kRed},
        {"Sheds variant", kRed}, {"Obstacle 3", kBlack}},
       {{"Orientation (3)", kBlue}, {"Orientation (-2)", kBlue}},
       {"20.0 ° / 0.0 °\nField 3", "35.0 ° / 0.0 °\n" + notMatching, "45.0 ° / 0.0 °\n" + notMatching,
        "Obstacle 1" + std::string(20, ' ') + "Tree\nObstacle 2" + std::string(20, ' ') +
            "Mast\nObstacle 3" + std::string(20, ' ') + "Wall\n"}},
      {"bare components", kBare, {20}, 0, 0, lgEnglish, {{"Sheds variant", kRed}}, {}, {}},
      {"the demo components", kDemo, {20}, 0, 0, lgEnglish, {}, {{"Sheds variant", kRed}}, {}},
      {"thin objects in English", kOwn, {20}, 0, 0.12, lgEnglish, {}, {}, {"(loss fraction = 12%)"}},
      {"thin objects in French", kOwn, {20}, 0, 0.12, lgFrench, {}, {}, {"(loss fraction = 12 %)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TVCalcul> v;
    std::unique_ptr<TShdScene> own;
    TShdScene* s = nullptr;
    if (c.variant == kOwn) {
      own = std::make_unique<TShdScene>();
      s = own.get();
    } else {
      v = test::GridVariant();
      v->Comment = "Sheds variant";
      TPlanCapteurs& plane = *v->fLegacyEnIncidente->PlanCapteurs;
      if (c.variant == kNew) {
        plane.FieldType = ftMultiOrient;
        plane.NOrient = 2;
        plane.InclPlMulti[1] = 20 * kDeg;
        plane.InclPlMulti[2] = 10 * kDeg;
      } else {
        TSubArray* sa = test::AddSubArray(*v, 15, 1, 400);
        if (c.variant == kDemo) {
          sa->PVModule.reset(static_cast<TPVModule*>(
              test::DemoComponent(pvModule, "DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan").release()));
          sa->PVModule->SetParentObj(sa);
          sa->Inverter.reset(static_cast<TGridInverter*>(
              test::DemoComponent(pvGInverter, "DataRO/Demo/Inverters/Generic_Grid_5kW.OND").release()));
          sa->Inverter->SetParentObj(sa);
        }
      }
      s = dynamic_cast<TShdScene*>(v->CreateShdScene());
      ASSERT_NE(s, nullptr);
    }
    double x = 0;
    for (const double tilt : c.tilts) {
      s->AddObject(Table10x2(tilt, x += 30, ""));
      // An obstacle among the fields is numbered with the other obstacles.
      if (c.variant == kNew && tilt == 20) {
        auto tree = shading_test::Box({-5, 30, 0}, {-3, 32, 8});
        tree->Comment = "Tree";
        s->AddObject(std::move(tree));
      }
    }
    for (int k = 0; k < c.trackers; ++k) {
      auto f = std::make_unique<TShdTrackerField>();
      f->PlanSuiv->FieldType = ftTrackHorizNSAxis;
      f->SetDefaultValues();
      f->NTablesInArray = 2;
      f->DOrigine = TPoint3D(0, 20.0 * k, 0);
      f->ConstruitObjet3D();
      s->AddObject(std::move(f));
    }
    if (c.variant == kNew)
      for (const char* name : {"Mast", "Wall"}) {
        auto box = shading_test::Box({-5, -30, 0}, {-4, -29, 6});
        box->Comment = name;
        s->AddObject(std::move(box));
      }
    if (c.thin > 0) {
      s->SimulShadings = TShadingsMode(ShadingsModeBit(foModules) | ShadingsModeBit(foThinObject));
      s->FracOmbreThin = c.thin;
    }
    SetLanguageTemporarily(c.language);
    const auto p = ShdSceneSummary(*s);
    RevertLanguage();
    const std::string text = SceneSummaryText(p, 30);
    for (const auto& [run, color] : c.runs) {
      bool found = false;
      for (const TSceneSummaryRun& r : p) found = found || (r.Text.rfind(run, 0) == 0 && r.Color == color);
      EXPECT_TRUE(found) << run << "\n" << text;
    }
    for (const auto& [run, color] : c.noRun)
      for (const TSceneSummaryRun& r : p) EXPECT_FALSE(r.Text.rfind(run, 0) == 0 && r.Color == color) << run << "\n" << text;
    for (const std::string& part : c.inText) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

TEST(SceneDescription, TechnicalDescriptionByOptionBits) {
  TShdScene s;
  s.AddObject(Rows("Front rows", 3));
  s.AddObject(shading_test::Box({-5, 30, 0}, {-3, 32, 8}));
  s.FindOrientInFields(true);
  EXPECT_EQ(ShdSceneDisplayStr(s, 0), "");
  EXPECT_EQ(ShdSceneDisplayStr(s, 1 << 9), "") << "one orientation: no list of the fields' orientations";
  const std::string counts = ShdSceneDisplayStr(s, 1 << 0);
  EXPECT_NE(counts.find(", Count = 2, NFields = 1, NTables = 3, NObstacles = 1\r\n"), std::string::npos) << counts;
  const std::string orient = ShdSceneDisplayStr(s, 1 << 8);
  EXPECT_NE(orient.find("NOrient_Shd = 1\r\n"), std::string::npos) << orient;
  EXPECT_NE(orient.find("OrientTilt =25.0"), std::string::npos) << orient;
  // What the variant's side (the module layout's log) reads through the scene's interface.
  EXPECT_EQ(static_cast<const TVariantScene&>(s).SceneDisplayStr(1 << 8), orient);
  const std::string list = ShdSceneDisplayStr(s, 1 << 16);
  EXPECT_NE(list.find("NFields    = 1\r\nNObstacles = 1\r\n"), std::string::npos) << list;
  const std::string modes = ShdSceneDisplayStr(s, 1 << 3);
  EXPECT_NE(modes.find("Tables calculées: CheckTablesOmbrage =  False"), std::string::npos) << modes;
}

TEST(SceneDescription, TheFirstTableTheFieldsOrientationsAndTheTrackerAxes) {
  constexpr double kDeg = M_PI / 180;
  TShdScene s;
  auto front = Rows("Front rows", 3);
  front->NModInHeight = 2;
  front->NModInLength = 10;
  s.AddObject(std::move(front));
  auto back = Rows("Back rows on the slope", 2);
  back->DAzimut = -10 * kDeg;
  back->BaseSlope = 5 * kDeg;
  back->ConstruitObjet3D();
  s.AddObject(std::move(back));
  const std::string table = ShdSceneDisplayStr(s, 1 << 1);
  EXPECT_EQ(table, "Table \"Front rows\": lShdTableField parameters:\r\n, LargShed = 2.00, LongShed = 20.00 m\r\n"
                   ", NModHeight = 2, NModWidth = 10\r\n");
  const std::string fields = ShdSceneDisplayStr(s, 1 << 4);
  EXPECT_EQ(fields.rfind("Fields's orientations (Spread = False)\r\nNoField =  1, Front rows     , DInclin=25.0, "
                         "DAzimut=   0.0, BaseSlope = 0.0\r\nNoField =  2, Back rows on th, DInclin=25.0, "
                         "DAzimut= -10.0, BaseSlope = 5.0, PlaneTilt=",
                         0),
            0u)
      << fields;
  EXPECT_EQ(fields.find("PlaneTilt"), fields.rfind("PlaneTilt")) << "the plane only for the sloped base";
  EXPECT_EQ(fields.find("\r\n", fields.rfind("NoField =")), std::string::npos)
      << "line breaks stand between the fields only, none after the last";
  // With averaging on, each field still shows its own plane, and the scene keeps averaging.
  s.DInclinAver = 30 * kDeg;
  s.DAzimutAver = 5 * kDeg;
  s.EnableOrientAverage();
  const auto& sloped = static_cast<const TShdTableField&>(*s.Objects()[1]);
  ASSERT_NEAR(sloped.PlaneTilt() / kDeg, 30, 1e-9);
  std::string averaged = ShdSceneDisplayStr(s, 1 << 4);
  EXPECT_TRUE(s.UsesOrientAverage());
  ASSERT_EQ(averaged.rfind("Fields's orientations (Spread =  True)", 0), 0u) << averaged;
  EXPECT_EQ(averaged.replace(0, 38, "Fields's orientations (Spread = False)"), fields);
  s.DisableOrientAverage();
  EXPECT_EQ(ShdSceneDisplayStr(s, 1 << 7), "") << "no tracker";

  // Trackers of one N-S axis: the first one's axes, and the one asked for after it.
  TShdScene t;
  for (const double azim : {15.0, -20.0}) {
    auto f = std::make_unique<TShdTrackerField>();
    f->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    f->SetDefaultValues();
    f->DAzimut = azim * kDeg;
    f->PlanSuiv->AzimAxe = azim * kDeg;
    f->ConstruitObjet3D();
    t.AddObject(std::move(f));
  }
  const std::string axes = ShdSceneDisplayStr(t, 1 << 7, 2);
  EXPECT_EQ(axes.rfind("Axis orientations\r\nTracker(1).DInclin =", 0), 0u) << axes;
  EXPECT_NE(axes.find("Tracker(1).DAzimut = 15.0, PlanSuiv.AzimAxe = 15.0, EnIncid.AzimAxe  =  n/a\r\n"),
            std::string::npos)
      << axes;
  EXPECT_NE(axes.find("Other Tracker #2\r\nTracker(2).DAzimut =-20.0, PlanSuiv.AzimAxe =-20.0"), std::string::npos)
      << axes;
  EXPECT_EQ(ShdSceneDisplayStr(t, 1 << 7, 1).find("Other Tracker"), std::string::npos);
}

TEST(SceneDescription, TheOrientationsTheirNumbersAndTheirTables) {
  constexpr double kDeg = M_PI / 180;
  // A grid variant's plane of 20 then 10 degrees; the scene's tables at 10, 20 and 35 degrees (the last on a
  // sloped base, off the plane) are numbered 2, 1 and -1 there.
  auto v = test::GridVariant();
  TPlanCapteurs& plane = *v->fLegacyEnIncidente->PlanCapteurs;
  plane.FieldType = ftMultiOrient;
  plane.NOrient = 2;
  plane.InclPlMulti[1] = 20 * kDeg;
  plane.InclPlMulti[2] = 10 * kDeg;
  auto* s = dynamic_cast<TShdScene*>(v->CreateShdScene());
  ASSERT_NE(s, nullptr);
  double x = 0;
  for (const double tilt : {10.0, 20.0, 35.0})
    s->AddObject(Table10x2(tilt, x += 30, "Tables " + std::to_string(static_cast<int>(tilt))));
  s->FindOrientInFields(true);
  ASSERT_EQ(s->NOrient_Shd, 3);
  const std::string orient = ShdSceneDisplayStr(*s, 1 << 8);
  for (const char* line : {"NoOrientInPC = 1, OrientTilt =20.0", "NoOrientInPC = 2, OrientTilt =10.0",
                           "NoOrientInPC =-1, OrientTilt =35.0"})
    EXPECT_NE(orient.find(line), std::string::npos) << line << "\n" << orient;

  // The base slope of a table off the plane, told from half a degree on: tilted 25 degrees about the row and
  // 5 degrees about the slope, its plane is tilted acos(cos 25 cos 5) = 25.46 degrees, and turned
  // atan(sin 5 cos 25 / sin 25) = 10.59 degrees.
  struct Case {
    double slopeDeg;
    const char* tail;
  } const cases[] = {
      {0, "°\r\n"}, {0.3, "°\r\n"}, {-0.3, "°\r\n"}, {5, "°, BaseSlope = 5.0, PlaneTilt=25.5, PlaneAzim=  10.6\r\n"}};
  auto& sloped = static_cast<TShdTableField&>(*s->Objects()[2]);
  for (const Case& c : cases) {
    sloped.DInclin = 25 * kDeg;
    sloped.BaseSlope = c.slopeDeg * kDeg;
    sloped.ConstruitObjet3D();
    const std::string each = ShdSceneDisplayStr(*s, 1 << 9);
    const size_t at = each.find("Field  Tables 35");
    ASSERT_NE(at, std::string::npos) << each;
    EXPECT_EQ(each.substr(at, each.find('\n', at) + 1 - at),
              std::string("Field  Tables 35           : NoOrient =-1, DInclin =25.0°, DAzimut =   0.0") + c.tail)
        << c.slopeDeg;
  }

  // The factor tables are listed for the orientations that have them, whatever the number of orientations.
  for (const int16_t n : {int16_t(0), int16_t(1)}) {
    s->NOrientTables = n;
    const std::string tables = ShdSceneDisplayStr(*s, 1 << 10);
    EXPECT_EQ(tables.rfind(std::to_string(n) + " tables ombrage définies", 0), 0u) << tables;
    EXPECT_EQ(tables.find("NoOrient=1") != std::string::npos, n == 1) << tables;
    EXPECT_EQ(tables.find("NoOrient=2"), std::string::npos) << tables;
  }
}

}  // namespace
}  // namespace tarvik
