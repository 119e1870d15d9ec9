#include <gtest/gtest.h>

#include <cmath>

#include "../../common/temp_folder.h"
#include "import_fixtures.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/import/helios_import.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

struct THeliosRun {
  test::TTempFolder Dir;
  TShdScene Scene;
  THeliosReport Report;
  TImportError Error;
  bool Read(const std::string& text, int sgn = 1) {
    const std::string path = Dir.File("f.h2p");
    test::WriteTextFile(path, text);
    return ReadHelios3D(path, sgn, Scene, {}, Report, Error);
  }
};

const std::string kFixedTable = "TABLE\n10\n4000,2000,10,20,30,40\n40\n0\n";
const std::string kTrackerTable = "TABLE\n10\n6000,2000,0,0,0,0\n40\n1\n";

TEST(HeliosImport, StartLine) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case c : {Case{"start\nEND\n", true}, Case{"   START  \nEND\n", true}, Case{"\nSTART\nEND\n", false},
                       Case{"DGM\n", false}}) {
    THeliosRun run;
    EXPECT_EQ(run.Read(c.text), c.ok) << c.text;
    EXPECT_EQ(run.Report.Err, c.ok ? 0 : 1) << c.text;
    if (!c.ok) {
      EXPECT_EQ(run.Error.Line, 1);
      EXPECT_NE(run.Report.ErrText.find("START"), std::string::npos);
    }
  }
}

TEST(HeliosImport, FixedTable) {
  THeliosRun run;
  // Position (X, Y) mirrored in the tool's frame; azimuth 30 deg is -30 deg here; slope 0.005 deg is level.
  ASSERT_TRUE(run.Read("START\n" + kFixedTable + "INSERT\n10\n5,7,1.5\n50\n30\n55\n0.005\n56\n20\nEND\n"));
  ASSERT_EQ(run.Scene.Objects().size(), 1u);
  const auto* t = dynamic_cast<const TShdTableField*>(run.Scene.Objects()[0].get());
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->LongShed, 4.0);
  EXPECT_DOUBLE_EQ(t->LargShed, 2.0);
  // left, bottom, right, up from the file's left, up, bottom, right
  EXPECT_DOUBLE_EQ(t->Cadre[0], 0.010);
  EXPECT_DOUBLE_EQ(t->Cadre[1], 0.030);
  EXPECT_DOUBLE_EQ(t->Cadre[2], 0.040);
  EXPECT_DOUBLE_EQ(t->Cadre[3], 0.020);
  EXPECT_DOUBLE_EQ(t->DOrigine.X, -5.0);
  EXPECT_DOUBLE_EQ(t->DOrigine.Y, -7.0);
  EXPECT_DOUBLE_EQ(t->DOrigine.Z, 1.5);
  EXPECT_NEAR(t->DAzimut, -30 * 0.01745329, 1e-12);
  EXPECT_EQ(t->BaseSlope, 0.0);
  EXPECT_NEAR(t->DInclin, 20 * 0.01745329, 1e-12);
  EXPECT_EQ(run.Report.Err, 0);
}

// The base slope is brought into [-90, 90] degrees by whole half turns: a slope of 120 degrees is the same plane as
// one of -60 degrees, -100 the same as 80 (a plane turned by 180 degrees about the row's axis).
TEST(HeliosImport, BaseSlopeBeyondAQuarterTurn) {
  struct Case {
    double slopeDeg, expectedDeg;
  };
  for (const Case c : {Case{120, -60}, Case{-100, 80}, Case{300, -60}, Case{-250, -70}, Case{45, 45}}) {
    THeliosRun run;
    ASSERT_TRUE(run.Read("START\n" + kFixedTable + "INSERT\n10\n0,0,0\n50\n0\n55\n" + std::to_string(c.slopeDeg) +
                         "\n56\n0\nEND\n"));
    ASSERT_EQ(run.Scene.Objects().size(), 1u) << c.slopeDeg;
    const auto* t = dynamic_cast<const TShdTableField*>(run.Scene.Objects()[0].get());
    ASSERT_TRUE(t) << c.slopeDeg;
    // The file's degrees are read with the factor 0.01745329 (not quite pi/180): 3e-7 rad at most here.
    EXPECT_NEAR(t->BaseSlope, c.expectedDeg * M_PI / 180.0, 1e-6) << c.slopeDeg;
  }
}

TEST(HeliosImport, UnknownInsertCodeStillPlacesTheTable) {
  THeliosRun run;
  ASSERT_TRUE(run.Read("START\n" + kFixedTable + "INSERT\n10\n0,0,0\n57\n3\n55\n0\n56\n0\nEND\n"));
  EXPECT_EQ(run.Report.Err, 6);
  EXPECT_EQ(run.Report.ErrText, "This file is not a valid Helios 3D file.\r\nError #6 not registrated");
  EXPECT_EQ(run.Scene.Objects().size(), 1u);
}

// The reading stage tells how far the file is read: 1024 of 2050 lines is 50%.
TEST(HeliosImport, ReadingProgressGivesThePercentage) {
  test::TTempFolder dir;
  const std::string path = dir.File("f.h2p");
  std::string text = "START\n";
  for (int i = 0; i < 2048; ++i) text += "x\n";
  test::WriteTextFile(path, text + "END\n");
  std::vector<std::string> stages;
  TShdScene scene;
  THeliosReport report;
  TImportError error;
  ASSERT_TRUE(ReadHelios3D(
      path, 1, scene,
      [&](double, const std::string& s) {
        stages.push_back(s);
        return false;
      },
      report, error));
  ASSERT_FALSE(stages.empty());
  EXPECT_NE(stages.front().find(" ... (50"), std::string::npos) << stages.front();
  EXPECT_EQ(stages.front().back(), ')');
}

// Azimuth code -120 deg: 2.094 rad, beyond pi/2, so the row is taken from its other end: -1.047 rad, the tilt and
// the limits turned, the origin moved along the table by its length.
TEST(HeliosImport, TrackerFacingAwayIsTurned) {
  THeliosRun run;
  ASSERT_TRUE(run.Read("START\n" + kTrackerTable +
                       "INSERT\n110\n0,0,0\n150\n-120\n156\n0\n180\n-50\n181\n60\nEND\n"));
  ASSERT_EQ(run.Scene.Objects().size(), 1u);
  const auto* t = dynamic_cast<const TShdTrackerField*>(run.Scene.Objects()[0].get());
  ASSERT_TRUE(t);
  const TPlanCapteurs* plane = t->TrackingPlane();
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->FieldType, ftTrackTiltedAxis);
  EXPECT_DOUBLE_EQ(plane->LargCapt, 6.0);
  const double az = 120 * 0.01745329 - M_PI;
  EXPECT_NEAR(t->DAzimut, az, 1e-9);
  EXPECT_NEAR(plane->AzimMin, -60 * 0.01745329, 1e-12);
  EXPECT_NEAR(plane->AzimMax, 50 * 0.01745329, 1e-12);
  EXPECT_NEAR(t->DOrigine.X, 6.0 * std::sin(az), 1e-9);
  EXPECT_NEAR(t->DOrigine.Y, 6.0 * std::cos(az), 1e-9);
}

TEST(HeliosImport, GroundAndShadowObject) {
  THeliosRun run;
  ASSERT_TRUE(run.Read("START\nDGM\n"
                       "0,0,0;10,0,0;0,10,1\n"
                       "10,0,0;10,10,1;0,10,1\n"
                       "1.0,0,0;1,0,0;0,1,0\n"  // "1.0" and "1" are two vertices
                       "ShadowObject\nShed\n"
                       "0,0,0;4,0,0;0,3,0;0,0,0\n"  // the last vertex repeats the first: a triangle
                       "END\n"));
  ASSERT_EQ(run.Scene.Objects().size(), 2u);
  const auto* g = dynamic_cast<const TShdGroundObject*>(run.Scene.Objects()[0].get());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->NVertices(), 4 + 3);
  EXPECT_EQ(g->NFaces(), 3);
  EXPECT_EQ(g->Source, tObjectSource::osHeliosH2P);
  const TShdObject& shed = *run.Scene.Objects()[1];
  EXPECT_EQ(shed.Comment, "Shed");
  ASSERT_EQ(shed.NFaces(), 1);
  EXPECT_EQ(shed.Faces()[0]->NVertices(), 3);
  // Origin at the lowest corner of its box: (-4, -3, 0) once X and Y are mirrored.
  EXPECT_DOUBLE_EQ(shed.DOrigine.X, -4.0);
  EXPECT_DOUBLE_EQ(shed.DOrigine.Y, -3.0);
}

// A point that is no number, or lies beyond a million kilometres, is refused by name with its range and line: it
// would otherwise stand at 0, or leave the ground out without a word.
TEST(HeliosImport, PointsThatAreNoNumbersOrOutOfRangeAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"insertion point NaN", "START\n" + kFixedTable + "INSERT\n10\nNaN,0,0\n50\n0\n55\n0\n56\n0\nEND\n", 9,
       "insertion point's X"},
      {"insertion point 1e308", "START\n" + kFixedTable + "INSERT\n10\n0,1e308,0\n50\n0\n55\n0\n56\n0\nEND\n", 9,
       "insertion point's Y"},
      {"tracker insertion point inf", "START\n" + kTrackerTable + "INSERT\n110\n0,0,inf\n150\n0\nEND\n", 9,
       "insertion point's Z"},
      {"ground vertex NaN", "START\nDGM\n0,0,0;10,0,0;0,10,1\n10,0,0;NaN,10,1;0,10,1\nEND\n", 4, "ground vertex's X"},
      {"ground vertex 1e308", "START\nDGM\n0,0,0;10,0,1e308;0,10,1\nEND\n", 3, "ground vertex's Z"},
      {"shadow object vertex -1e308", "START\nShadowObject\nShed\n0,0,0;4,-1e308,0;0,3,0\nEND\n", 4,
       "shadow object's vertex's Y"},
  };
  for (const Case& c : cases) {
    THeliosRun run;
    EXPECT_FALSE(run.Read(c.text)) << c.name;
    EXPECT_TRUE(run.Scene.Objects().empty()) << c.name;
    EXPECT_EQ(run.Error.Line, c.line) << c.name;
    EXPECT_NE(run.Error.Message.find(c.what), std::string::npos) << c.name << ": " << run.Error.Message;
    EXPECT_NE(run.Error.Message.find("[-1e+09, 1e+09] m"), std::string::npos) << c.name << ": " << run.Error.Message;
    EXPECT_NE(run.Report.ErrText.find(run.Error.Message), std::string::npos) << c.name;
  }
  // Points within the range, an empty field (0) and a missing Z (0) still read.
  THeliosRun run;
  ASSERT_TRUE(run.Read("START\n" + kFixedTable + "INSERT\n10\n-999999999,,\n50\n0\n55\n0\n56\n0\nEND\n"))
      << run.Error.Text();
  ASSERT_EQ(run.Scene.Objects().size(), 1u);
  EXPECT_DOUBLE_EQ(run.Scene.Objects()[0]->DOrigine.X, 999999999.0);
  EXPECT_DOUBLE_EQ(run.Scene.Objects()[0]->DOrigine.Z, 0.0);
}

// Reading fills the reader's own scene; the editor's scene changes only when the objects are merged.
TEST(HeliosImport, EditorSceneChangesOnlyAtTheMerge) {
  THeliosRun run;
  TShdScene editor;
  auto kept = std::make_unique<TShdGenericObject>();
  kept->Comment = "kept";
  editor.AddObject(std::move(kept));
  ASSERT_TRUE(run.Read("START\n" + kFixedTable + "INSERT\n10\n0,0,0\n50\n0\n55\n0\n56\n0\nEND\n"));
  EXPECT_EQ(editor.Objects().size(), 1u);
  MergeHeliosScene(editor, run.Scene, false);
  ASSERT_EQ(editor.Objects().size(), 2u);
  EXPECT_TRUE(run.Scene.Objects().empty());
  TShdScene cleaned;
  cleaned.AddObject(std::make_unique<TShdGenericObject>());
  THeliosRun again;
  ASSERT_TRUE(again.Read("START\n" + kFixedTable + "INSERT\n10\n0,0,0\n50\n0\n55\n0\n56\n0\nEND\n"));
  MergeHeliosScene(cleaned, again.Scene, true);
  ASSERT_EQ(cleaned.Objects().size(), 1u);
  EXPECT_TRUE(dynamic_cast<const TShdTableField*>(cleaned.Objects()[0].get()));
}

}  // namespace
}  // namespace tarvik
