// Scenes of the older files, built byte by byte, one per reader version: the header's counts and table settings,
// the averages from 4.5.0, the table bits before 5.9.2, the tables' plane line from 6.1.3, the inverted tables
// before 5.9.0, the report view's raw record, zones from 6.3.3, groups from 6.3.6; and the fix-ups every read
// applies by version (the tables of 7.2.0 to 7.2.2, the horizontal-plane option before 7.3.0, the partial factor
// bit before 6.3.3, a row of one table read as a table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <cmath>
#include <string>

#include "base/environment/app_version.h"
#include "common/legacy_bytes.h"
#include "shading/fields/shed_field.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;
constexpr double kLegDeg = 0.01745329;

std::string R48(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += lb::Real48(v);
  return s;
}

// A table field 40 m x 2 m tilted 20 degrees, in its tagged form: what the old scene's list may hold, so that the
// scene has one orientation and PV area whatever the older field records read.
std::string TaggedTable() {
  TShdTableField f;
  f.LongShed = 40.0;
  f.LargShed = 2.0;
  f.DInclin = 20 * kLegDeg;
  f.ConstruitObjet3D();
  auto s = TDOSStr::FromString("", dosCreate);
  f.VarName = "1";
  f.Write(*s);
  return s->TakeText();
}

// An obstacle of the older form: a 3-4-5 triangle of its own vertices, colours, placement (as shading objects of
// those files store it; the module definition only after 6.1.7).
std::string OldObstacle(const std::string& version, bool thin = false) {
  const TVersion v = TVersion::FromString(version);
  std::string s = lb::Header("ShdObject", "Wall", version, (1u << kShdOwnGeometryBit) | (thin ? 1u << kShdThinBit : 0));
  s += "4;1;9\r\n" + lb::LE16(3) + R48({0, 0, 0, 4, 0, 0, 0, 3, 0});
  s += lb::LE16(0) + lb::LE16(0) + lb::LE16(1) + lb::LE16(2) + lb::CLN();
  s += lb::LE32(0x0000FF) + lb::LE32(0x00FF00) + lb::LE32(0xFF0000);
  s += R48({10, 20, 0, 0, 0}) + lb::U8(0) + lb::CLN();
  if (v.IsNewerThan(6, 1, 7)) s += "\r\n" + R48({0, 0}) + lb::LE16(0) + lb::LE16(0) + lb::U8(0) + lb::LE16(0) + lb::U8(0) + lb::CLN();
  return s;
}

// A grid of 3 azimuths (-180, 0, 180) by 2 heights (0, 45): its mark, counts, axes, options (a record), then the
// cells, bottom row first (a record).
std::string OldGrid(std::initializer_list<double> cells) {
  return lb::LE16(1192) + lb::U8(3) + lb::U8(2) + R48({-180, 180, 180, 0, 45, 45}) + lb::U8(0) + lb::U8(0) +
         lb::CLN() + R48(cells) + lb::CLN();
}

struct TOldScene {
  std::string version;
  uint32_t calcul = 0;
  int nOrientTables = 1;
  int nErrTable = 0, errTable = 0;  // the tables' error count and code, from 6.1.3
  int precision = 2;
  bool thinObstacle = false;
  bool reportView = false;
  std::string tablePlane = "Linear;1;20.00;0.00;0.00;0.00;";  // from 6.1.3
  std::string tables;                                         // the table records, each plane line + grid
  std::string tail;                                           // zones and groups
  std::string reportViewRecord;                               // its raw record (0x07 bytes when empty)
};

std::string OldSceneBytes(const TOldScene& c) {
  const TVersion v = TVersion::FromString(c.version);
  std::string s = lb::Header("Shading", "Old scene", c.version, c.calcul | (c.reportView ? 1u << 16 : 0));
  s += lb::LE16(1) + lb::LE16(1);
  if (v.IsNewerThanOrEqualTo(6, 1, 3))
    s += lb::LE16(c.nOrientTables) + lb::LE16(c.nErrTable) + lb::LE16(c.errTable) + lb::U8(c.precision) +
         std::string(5, '\0');
  else
    s += R48({0, 0}) + lb::U8(c.precision);
  if (v.IsNewerThanOrEqualTo(4, 5, 0)) s += R48({0.5, 0.25, 0.125, 0.0625, 0, 0, 1.5, 2.0, 0, 0});
  s += lb::CLN();
  if (c.reportView)
    s += c.reportViewRecord.empty() ? std::string(v.IsOlderThan(6, 1, 6) ? 80 : 136, '\x7') : c.reportViewRecord;
  s += TaggedTable() + OldObstacle(c.version, c.thinObstacle) + c.tables + c.tail;
  return s + "next\r\n";
}

tErrorRec ReadBytes(TShdScene& scene, const std::string& bytes, std::string* after = nullptr) {
  auto in = TDOSStr::FromBytes(bytes);
  tErrorRec e = scene.Read(*in);
  if (after) *after = in->ReadLn();
  return e;
}

TEST(SceneLegacy, EachReaderVersion) {
  const std::string grid = OldGrid({0.5, 0.5, 0.5, 0.1, 0.1, 0.1});
  const std::string plane = "Linear;1;20.00;0.00;0.00;0.00;\r\n";
  struct Case {
    const char* version;
    uint32_t calcul;      // stored flags: the table bits of that version
    std::string tables;   // what follows the objects
    double cellAt45;      // the loss read at 45 degrees (the inversion before 5.9.0)
    bool averages;        // the ten reals are in the record from 4.5.0
    bool bit21;           // set for files up to 6.2.4
  };
  const std::string zonesNone = lb::LE32(0);
  const std::string groupsNone = lb::Header("ShdObjectGroupPartial", "Partial", "6.36") + lb::LE32(0) + lb::LE32(0);
  const Case cases[] = {
      // Before 5.9.2 the linear table's bit is 11; before 5.9.0 tables held the unshaded fraction.
      {"4.40", 1u << 11, grid, 0.9, false, true},
      {"5.91", 1u << 11, grid, 0.1, true, true},
      // From 6.1.3 each table says its kind and plane.
      {"6.15", 1u << 1, plane + grid, 0.1, true, true},
      {"6.25", 1u << 1, plane + grid, 0.1, true, false},
      {"6.33", 1u << 1, plane + grid + zonesNone, 0.1, true, false},
      {"6.36", 1u << 1, plane + grid + zonesNone + groupsNone, 0.1, true, false},
  };
  // A running version of its own, so that a table stamped by this program is told from one of the file's.
  struct RunningVersion {
    TVersion saved = RuntimeVersion();
    RunningVersion() { SetRuntimeVersion(TVersion{8, 1, 0}); }
    ~RunningVersion() { SetRuntimeVersion(saved); }
  } running;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TOldScene o;
    o.version = c.version;
    o.calcul = c.calcul;
    o.tables = c.tables;
    o.nErrTable = 4;
    o.errTable = -9;
    TShdScene scene;
    std::string after;
    const tErrorRec e = ReadBytes(scene, OldSceneBytes(o), &after);
    ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage << " " << scene.BufErrObj;
    EXPECT_EQ(after, "next") << "the whole scene read, nothing more";
    EXPECT_FALSE(scene.UsesTags);
    EXPECT_EQ(scene.Comment, "Old scene");
    ASSERT_EQ(scene.NObjects(), 2);
    EXPECT_EQ(scene.NFields(), 1);
    EXPECT_EQ(scene.TablesPrecision, 2);
    EXPECT_EQ((scene.Calcul >> 21) & 1u, c.bit21 ? 1u : 0u);
    EXPECT_EQ((scene.Calcul >> 11) & 1u, 0u) << "an old table bit is never the module layout's";
    EXPECT_EQ(scene.SimulShadings, 0u);
    EXPECT_NEAR(scene.FracOmbreMod, c.averages ? 0.5 : 1.0, 1e-9);
    EXPECT_NEAR(scene.FracOmbreThin, c.averages ? 0.25 : 0.4, 1e-9) << "a new scene's 40 % without them";
    EXPECT_NEAR(scene.DInclinAver, c.averages ? 0.125 : 0.0, 1e-9);
    EXPECT_NEAR(scene.ShedsWidthAver, c.averages ? 2.0 : 0.0, 1e-9);
    EXPECT_FALSE(scene.OrientTiltZero) << "files before 7.3.0";
    ASSERT_EQ(scene.NOrient(), 1);
    ASSERT_TRUE(scene.TableOmbrLin[1]) << "the table of the scene's single orientation is kept";
    EXPECT_NEAR(scene.TableOmbrLin[1]->InclPTable, 20 * kLegDeg, 1e-6);
    // FactOmbrageTab answers 1 - loss.
    EXPECT_NEAR(scene.TableOmbrLin[1]->FactOmbrageTab(45 * kLegDeg, 0.0), 1.0 - c.cellAt45, 1e-6);
    EXPECT_NEAR(scene.FacteurOmbrageTab(foLinear, 1, 1, 45 * kLegDeg, 0.0), c.cellAt45, 1e-6);
    EXPECT_FALSE(scene.TableOmbrMod[1]);
    EXPECT_EQ(scene.NOrientTables, 1);
    // The table was computed by the version that saved the file, and the scene says it is old.
    EXPECT_EQ(scene.TableOmbrLin[1]->CalculatedInVersion.ToString(), TVersion::FromString(c.version).ToString());
    EXPECT_TRUE(scene.ShdTableFromOldVersion(ShadingsModeBit(foLinear)));
    // The tables' error count and code are in the record from 6.1.3 only.
    const bool errFields = TVersion::FromString(c.version).IsNewerThanOrEqualTo(6, 1, 3);
    EXPECT_EQ(scene.NErrTable, errFields ? 4 : 0);
    EXPECT_EQ(scene.ErrTable, errFields ? -9 : 0);
    // Copied, then written in the tagged form and read back: the same scene.
    TShdScene copy;
    copy.CopyInst(scene);
    EXPECT_EQ(copy.IsEqual(scene), 0u);
    TShdScene back;
    auto out = TDOSStr::FromString("", dosCreate);
    scene.Write(*out);
    auto in = TDOSStr::FromString(out->TakeText(), dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    EXPECT_TRUE(back.UsesTags);
    EXPECT_EQ(back.IsEqual(scene), 0u);
    EXPECT_TRUE(back.TableOmbrLin[1]);
  }
}

// An older table's heights are clamped to its grid; in debug mode they are extrapolated (below the horizon the
// loss follows the slope of the two bottom rows).
TEST(SceneLegacy, OlderTableExtrapolatesItsHeightsInDebugMode) {
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    const shading_test::TDebugModeScope mode(debug);
    TOldScene o;
    o.version = "6.15";
    o.calcul = 1u << 1;
    o.tables = "Linear;1;20.00;0.00;0.00;0.00;\r\n" + OldGrid({0.5, 0.5, 0.5, 0.1, 0.1, 0.1});
    TShdScene scene;
    const tErrorRec e = ReadBytes(scene, OldSceneBytes(o), nullptr);
    ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
    ASSERT_TRUE(scene.TableOmbrLin[1]);
    EXPECT_EQ(scene.TableOmbrLin[1]->SFTable->ExtY, debug ? 0 : 2);
  }
}

// A set of objects exported from the 3D editor by an older version: objects one after another, as many as its
// flags count; a count past the objects the file holds stops at its end.
TEST(SceneLegacy, ComposedObjectOfTheOlderForm) {
  struct Case {
    uint32_t count;
    std::string trailer;
    int objects;
    const char* after;
  } const cases[] = {{2, "next\r\n", 2, "next"}, {5, "", 2, ""}, {1, "next\r\n", 1, "pvShdObject;Wall"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string bytes = lb::Header("ShdObjects", "Old selection", "6.40", c.count) + OldObstacle("6.40") +
                              OldObstacle("6.40") + c.trailer;
    TShdComposedObject set;
    auto in = TDOSStr::FromBytes(bytes);
    const tErrorRec e = set.Read(*in);
    ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
    EXPECT_EQ(set.Comment, "Old selection");
    ASSERT_EQ(set.ObjectsList.Count(), c.objects);
    EXPECT_EQ(set.ObjectsList.ShdObject(1)->NVertices(), 3) << "the 3-4-5 triangle";
    EXPECT_EQ(set.ObjectsList.ShdObject(1)->GetParentObj(), &set);
    EXPECT_EQ(in->ReadLn(), c.after);
  }
}

// Tables of a plane that is not the scene's, and a count of orientations past eight, are not taken.
TEST(SceneLegacy, TablesThatDoNotFit) {
  const std::string grid = OldGrid({0, 0, 0, 0.2, 0.2, 0.2});
  TOldScene o;
  o.version = "6.40";
  o.calcul = 1u << 1;
  o.tables = "Linear;1;35.00;0.00;0.00;0.00;\r\n" + grid + lb::LE32(0) +
             lb::Header("ShdObjectGroupPartial", "Partial", "6.40") + lb::LE32(0) + lb::LE32(0);
  TShdScene scene;
  std::string after;
  ASSERT_TRUE(ReadBytes(scene, OldSceneBytes(o), &after).HasNoFatalError());
  EXPECT_EQ(after, "next");
  ASSERT_EQ(scene.NOrient(), 1);
  EXPECT_FALSE(scene.TableOmbrLin[1]) << "a table of 35 degrees for a field of 20";
  EXPECT_EQ(scene.NOrientTables, 0) << "the stored count gives way to the tables kept";
}

// Module and thin tables; 6.1.3 to 6.1.8 wrote the thin table for the module one as well, which is dropped.
TEST(SceneLegacy, ModuleAndThinTables) {
  const std::string grid = OldGrid({0.3, 0.3, 0.3, 0.2, 0.2, 0.2});
  for (const char* version : {"6.17", "6.20"}) {
    SCOPED_TRACE(version);
    TOldScene o;
    o.version = version;
    o.calcul = (1u << 1) | (1u << 2);
    o.thinObstacle = true;
    const std::string lin = "Linear;1;20.00;0.00;0.00;0.00;\r\n", mod = "Modules;1;20.00;0.00;0.00;0.00;\r\n",
                      thin = "ThinObject;1;20.00;0.00;0.00;0.00;\r\n";
    o.tables = lin + grid + mod + grid + thin + grid;
    TShdScene scene;
    std::string after;
    ASSERT_TRUE(ReadBytes(scene, OldSceneBytes(o), &after).HasNoFatalError());
    EXPECT_EQ(after, "next");
    EXPECT_TRUE(scene.TableOmbrLin[1]);
    EXPECT_TRUE(scene.TableOmbrThin[1]);
    EXPECT_EQ(bool(scene.TableOmbrMod[1]), std::string(version) == "6.20");
  }
}

// The report view's raw record, 80 bytes before 6.1.6 and 136 from it: the camera looks from 30 degrees above the
// horizon, turned by 90 degrees, with the sun 0.6 rad high and the realistic drawing; written back as tags.
std::string SceneLegacyViewRecord(int aBytes) {
  std::string r(16, '\0');
  r[4] = 2;  // vmRealist
  double reals[15] = {};
  reals[0] = 30 * M_PI / 180;
  reals[1] = 90 * M_PI / 180;
  reals[6] = 0.6;
  for (int k = 0; 16 + 8 * (k + 1) <= aBytes; ++k) {
    uint64_t bits = 0;
    std::memcpy(&bits, &reals[k], 8);
    for (int b = 0; b < 8; ++b) r += static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return r;
}

TEST(SceneLegacy, ReportViewRecordRead) {
  for (const auto& [version, bytes] : {std::pair{"6.15", 80}, std::pair{"6.16", 136}}) {
    SCOPED_TRACE(version);
    TOldScene o;
    o.version = version;
    o.reportView = true;
    o.nOrientTables = 0;
    o.reportViewRecord = SceneLegacyViewRecord(bytes);
    ASSERT_EQ(o.reportViewRecord.size(), static_cast<size_t>(bytes));
    TShdScene scene;
    std::string after;
    ASSERT_TRUE(ReadBytes(scene, OldSceneBytes(o), &after).HasNoFatalError());
    EXPECT_EQ(after, "next");
    EXPECT_EQ(scene.NObjects(), 2);
    const TShdReportView& v = scene.ReportView;
    EXPECT_TRUE(v.IsOldFormat);
    EXPECT_EQ(v.ViewModeV, tViewMode::vmRealist);
    EXPECT_EQ(v.ObservModeV, omAxonometry);
    EXPECT_DOUBLE_EQ(v.HSolEV, 0.6);
    // (0, 1, 0) raised by 30 degrees: (0, cos 30, sin 30), then turned by 90 degrees about the vertical.
    EXPECT_NEAR(v.CameraPos.x, std::cos(30 * M_PI / 180), 1e-6);
    EXPECT_NEAR(v.CameraPos.y, 0.0, 1e-6);
    EXPECT_NEAR(v.CameraPos.z, 0.5, 1e-6);
    EXPECT_TRUE(scene.HasCustomReportView());
    auto out = TDOSStr::FromString("", dosCreate);
    scene.Write(*out);
    const std::string text = out->TakeText();
    for (const char* line : {"\r\n  ReportView=TShdReportView\r\n", "\r\n    ViewmodeV=vmRealist\r\n",
                             "\r\n    ObservModeV=omAxonometry\r\n", "\r\n    IsOldFormat=True\r\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

// Groups of 6.3.6: the partial group and the scene's groups name their members by creation number.
TEST(SceneLegacy, GroupsOfTheScene) {
  TOldScene o;
  o.version = "6.50";
  o.nOrientTables = 0;
  // The table field read in its tagged form has creation number 0 from its own file: the obstacle has 9.
  o.tail = lb::LE32(0) + lb::Header("ShdObjectGroupPartial", "Partial", "6.50") + lb::LE32(1) + lb::LE32(9) +
           lb::LE32(1) + lb::Header("ShdObjectGroup", "Walls", "6.50") + lb::LE32(1) + lb::LE32(9);
  TShdScene scene;
  std::string after;
  ASSERT_TRUE(ReadBytes(scene, OldSceneBytes(o), &after).HasNoFatalError());
  EXPECT_EQ(after, "next");
  ASSERT_EQ(scene.Groups.size(), 1u);
  EXPECT_EQ(scene.Groups[0]->Comment, "Walls");
  EXPECT_EQ(scene.Groups[0]->Indices, std::vector<int32_t>{9});
  ASSERT_TRUE(scene.PartialGroup);
  EXPECT_EQ(scene.PartialGroup->Indices, std::vector<int32_t>{9});
  // The copy binds its own groups.
  TShdScene copy;
  copy.CopyInst(scene);
  ASSERT_EQ(copy.Groups.size(), 1u);
  EXPECT_EQ(copy.Groups[0]->Indices, std::vector<int32_t>{9});
}

// A zone of tables of the older form, after the group's record: type, number, azimuth and the sample table's tilt
// in whole degrees, its width and length, pitch, spacing, the outline, alignment, automatic tilt, then its rows. The
// zone is read, not the scene refused; a row count the rest cannot hold is an error.
TEST(SceneLegacy, ZoneOfTheOlderForm) {
  auto zone = [](int nRows) {
    std::string z = lb::Header("ShdFieldZone", "Zone #3", "6.33") + lb::U8(0) + lb::LE32(1) + lb::LE32(9);
    z += lb::U8(1) + lb::LE32(3) + lb::LE16(270) + lb::LE16(25) + R48({2.5, 5.0, 6.0, 0.5});
    z += lb::LE32(4) + R48({0, 0, 0, 20, 0, 0, 20, 10, 0, 0, 10, 1.5}) + lb::CLN();
    z += lb::U8(1) + lb::U8(1) + lb::LE32(nRows);
    z += R48({1, 2, 0.5, 0.25}) + lb::LE32(1) + lb::LE32(4) + lb::LE32(9);
    z += R48({1, 8, 6.5, 0.75}) + lb::LE32(0);
    return z;
  };
  TOldScene o;
  o.version = "6.33";
  o.nOrientTables = 0;
  o.tail = lb::LE32(1) + zone(2);
  TShdScene scene;
  std::string after;
  const tErrorRec e = ReadBytes(scene, OldSceneBytes(o), &after);
  ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
  EXPECT_EQ(after, "next");
  EXPECT_EQ(scene.NObjects(), 2) << "the scene's objects are kept with its zone";
  ASSERT_EQ(scene.Zones.size(), 1u);
  const TShdZone& z = *scene.Zones[0];
  EXPECT_EQ(z.Comment, "Zone #3");
  EXPECT_EQ(z.ZoneType, 1);
  EXPECT_EQ(z.Num, 3);
  EXPECT_DOUBLE_EQ(z.Azimut, -90.0);
  EXPECT_DOUBLE_EQ(z.SampleField->DInclin, 25 * kLegDeg);
  EXPECT_DOUBLE_EQ(z.SampleField->LargShed, 2.5);
  EXPECT_DOUBLE_EQ(z.SampleField->LongShed, 5.0);
  EXPECT_DOUBLE_EQ(z.Pitch, 6.0);
  EXPECT_DOUBLE_EQ(z.TablesSpacing, 0.5);
  ASSERT_EQ(z.Poly.size(), 4u);
  EXPECT_FLOAT_EQ(z.Poly[2].x, 20.0f);
  EXPECT_FLOAT_EQ(z.Poly[3].z, 1.5f);
  EXPECT_EQ(z.AlignModules, 1);
  EXPECT_TRUE(z.AutoTilt);
  EXPECT_FALSE(z.AutoLength) << "absent from that form: its default";
  EXPECT_DOUBLE_EQ(z.GroundMargin, 0.05);
  ASSERT_EQ(z.Rows.size(), 2u);
  EXPECT_DOUBLE_EQ(z.Row(0)->XY[1], 2.0);
  EXPECT_DOUBLE_EQ(z.Row(0)->TableBaseY, 0.5);
  EXPECT_EQ(z.Row(0)->Columns, (std::map<int32_t, int32_t>{{4, 9}}));
  EXPECT_DOUBLE_EQ(z.Row(1)->TablesSpacing, 0.75);
  EXPECT_TRUE(z.Row(1)->Columns.empty());
  EXPECT_EQ(z.Indices, std::vector<int32_t>{9});
  // Written in the tagged form and read back: the same zone.
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  TShdScene back;
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_EQ(back.Zones.size(), 1u);
  EXPECT_EQ(back.Zones[0]->IsEqual(z), 0u);

  o.tail = lb::LE32(1) + zone(1 << 28);
  TShdScene bad;
  EXPECT_FALSE(ReadBytes(bad, OldSceneBytes(o)).HasNoFatalError());
  EXPECT_TRUE(bad.Zones.empty());
}

// Damaged records: an error record and a usable scene, never a crash, a hang or an allocation of the stored count.
TEST(SceneLegacy, DamagedRecords) {
  TOldScene o;
  o.version = "6.40";
  o.calcul = 1u << 1;
  const std::string full = OldSceneBytes(o);
  // The header of a 6.4.0 scene without objects' counts: the table settings, the ten reals, the record end.
  auto head = [](int n1, int n2, int nOrientTables) {
    return lb::Header("Shading", "Bad", "6.40", 1u << 1) + lb::LE16(n1) + lb::LE16(n2) + lb::LE16(nOrientTables) +
           std::string(10, '\0') + R48({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + lb::CLN();
  };
  const std::string cases[] = {
      full.substr(0, full.find("Wall") + 40),                                 // cut within the old obstacle
      head(30000, 30000, 8),                                                  // counts of objects not there
      head(0, 0, 1) + "Linear;1;0;0;0;0;\r\n" + lb::LE16(1192) + lb::U8(255) + lb::U8(255) +
          R48({-180, 20, 180, 0, 10, 90}) + lb::U8(0) + lb::U8(0) + lb::CLN() + R48({0.5, 0.5}),  // a grid cut short
      head(0, 0, 0) + lb::LE32(2000000000),                                   // zones the file cannot hold
  };
  for (const std::string& bytes : cases) {
    TShdScene scene;
    const tErrorRec e = ReadBytes(scene, bytes);
    EXPECT_FALSE(e.HasNoFatalError());
    EXPECT_FALSE(scene.CheckTablesOmbrage(kShdTableKinds, false));
    const double f = scene.FacteurOmbrageTab(foLinear, 1, 1, 0.5, 0.1);
    EXPECT_TRUE(std::isfinite(f));
  }
}

// ---- Fix-ups of every read by the file's version (tagged form) ----

std::string WriteScene(TShdScene& scene) {
  auto s = TDOSStr::FromString("", dosCreate);
  scene.Write(*s);
  return s->TakeText();
}

std::string WithVersion(std::string text, const std::string& version) {
  const size_t at = text.find("Version=");
  EXPECT_NE(at, std::string::npos);
  const size_t end = text.find_first_of("\r\n", at);
  return text.replace(at, end - at, "Version=" + version);
}

void FillTablesScene(TShdScene& scene) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 3;
  f->LongShed = 10.0;
  f->LargShed = 2.0;
  f->DInclin = 25 * kLegDeg;
  f->PitchNS = 4.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  scene.TablesPrecision = 1;
  TShdTablesRun run;
  run.Threads = 1;
  ASSERT_TRUE(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, run));
}

TEST(SceneLegacy, TaggedFixUpsByVersion) {
  TShdScene scene;
  FillTablesScene(scene);
  scene.OrientTiltZero = true;
  scene.SetUsesPartialShadingsFactor(true);
  const std::string text = WriteScene(scene);
  struct Case {
    std::string version;
    bool tables, tiltZero, partial;
  };
  // This program's own files number themselves from a series of their own, among the older series' numbers
  // (7.0.0 is "before 7.3.0" there): a file of the running version keeps all it stored, as a file of no version.
  const Case cases[] = {
      {"6.3.2", true, false, false}, {"6.3.3", true, false, true}, {"7.1.9", true, false, true},
      {"7.2.0", false, false, true}, {"7.2.1", false, false, true}, {"7.2.2", false, false, true},
      {"7.2.3", true, false, true},  {"7.2.9", true, false, true},  {"7.3.0", true, true, true},
      {kAppVersion.ToString(), true, true, true}, {"", true, true, true},
  };
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TShdScene back;
    auto in = TDOSStr::FromString(WithVersion(text, c.version), dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    EXPECT_EQ(back.CheckTablesOmbrage(kShdTableKinds, false), c.tables);
    EXPECT_EQ(back.OrientTiltZero, c.tiltZero);
    EXPECT_EQ(back.UsesPartialShadingsFactor(), c.partial);
  }
  SetRuntimeVersion(saved);
}

// A row of one table comes back as a table field, in the row's place, keeping its creation number.
TEST(SceneLegacy, SingleTableShedReadAsTable) {
  TShdScene scene;
  auto shed = std::make_unique<TShdShedField>();
  shed->NTablesInArray = 1;
  shed->LongShed = 12.0;
  shed->LargShed = 2.0;
  shed->DInclin = 30 * kLegDeg;
  shed->ConstruitObjet3D();
  TShdObject& s = scene.AddObject(std::move(shed));
  scene.AddObject(shading_test::Box({-6.0f, 4.0f, 0.0f}, {-5.6f, 4.4f, 7.0f}));
  const int created = s.NoObjCreated;
  TShdScene back;
  auto in = TDOSStr::FromString(WriteScene(scene), dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  ASSERT_EQ(back.NObjects(), 2);
  TShdObject* first = back.ObjectsList.ShdObject(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ObjPVType, pvShdArrayTable);
  EXPECT_EQ(dynamic_cast<TShdShedField*>(first), nullptr);
  auto* t = dynamic_cast<TShdTableField*>(first);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->LongShed, 12.0, 1e-9);
  EXPECT_NEAR(t->SurfActive(), 24.0, 1e-3);
  EXPECT_EQ(t->NoObjCreated, created);
  EXPECT_EQ(back.NFields(), 1);
}


// ---- The scene inside an older variant file ----

// The variant's own block of a 4.4 file (period, the eight input states, counts, the calculation date), then its
// inputs as nested blocks: a fixed plane, the oldest single PV field, a grid system (as the variant reader's own
// tests build them).
std::string OldVariantHead(const std::vector<int>& aStates) {
  std::string s = lb::Header("VCalcul", "Old variant", "4.40", 0);
  s += lb::Date6(90, 1, 1, 0) + lb::Date6(90, 12, 31, 23) + lb::CLN();
  for (int st : aStates) s += lb::LE16(st);
  s += lb::CLN() + lb::Bytes({0, 0, 0, 0, 0, 0, 0}) + lb::CLN() + lb::Date6(95, 6, 15, 10, 30) + lb::CLN();
  std::string plane = lb::Header("EnIncid", "Orientation", "3.30", 0) + lb::LE16(1);
  for (double x : {0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}) plane += lb::Real48(x);
  return s + plane + lb::CLN();
}
std::string OldArrayAndSystem() {
  std::string s = lb::Header("Array", "Old", "2.90", 0) + "Mod.PAN;01/02/99\r\n" + lb::Real48(0);
  for (int x : {9, 2, 2, 3, 1, 7, 0, 2}) s += lb::LE16(x);
  for (double x : {0.0, 400.0, 0.0, 0.0, 29.0, 0.0, 0.75, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 0.0, 0.0, 0.0, 0.0, 2.0,
                   4.0, 0.0, 1.0, 0.0, 0.0})
    s += lb::Real48(x);
  s += std::string(204, '\x01') + lb::CLN();
  return s + lb::Header("System", "Grid", "3.30", 0) + lb::Bytes({1, 0}) + lb::CLN() + lb::LE16(1) + lb::CLN() +
         "Inv.OND;01/02/99\r\n";
}

// A variant whose scene counts holds the scene's block between the plane and the array, read by the scene's own
// reader: the scene is the variant's, and the array and the system after it are read from their places. A scene
// that does not count leaves no block and no scene.
TEST(SceneLegacy, TheSceneOfAnOlderVariantIsRead) {
  ThreadGlobalVars().ReadVariantWithResults = true;
  TOldScene o;
  o.version = "4.40";
  o.calcul = 1u << 11;
  o.tables = OldGrid({0.5, 0.5, 0.5, 0.1, 0.1, 0.1});
  std::string scene = OldSceneBytes(o);
  scene.resize(scene.size() - std::string("next\r\n").size());
  for (const int sceneState : {0, 2}) {
    SCOPED_TRACE(sceneState);
    const bool counts = sceneState == 0;
    TVCalcul v;
    auto in = TDOSStr::FromBytes(OldVariantHead({0, 2, sceneState, 0, 0, 2, 2, 0}) + (counts ? scene : "") +
                                 OldArrayAndSystem());
    const tErrorRec rec = v.Read(*in);
    EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
    EXPECT_EQ(rec.EMessage.find("ShdScene"), std::string::npos) << rec.EMessage;
    ASSERT_EQ(v.ShdScene != nullptr, counts);
    if (counts) {
      const auto* read = dynamic_cast<const TShdScene*>(v.ShdScene.get());
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->Comment, "Old scene");
      EXPECT_EQ(read->NObjects(), 2);
      EXPECT_EQ(read->GetParentObj(), &v);
    }
    EXPECT_EQ(v.Systeme->SystemType, stGrid);
    ASSERT_EQ(v.GetMainArray()->NSubArrays(), 1);
    EXPECT_EQ(v.GetMainArray()->SubArray(1)->NomFInverter, "Inv.OND");
    EXPECT_DOUBLE_EQ(v.GetPlanCapteurs()->InclPlR, 0.5);
  }
}

}  // namespace
}  // namespace tarvik
