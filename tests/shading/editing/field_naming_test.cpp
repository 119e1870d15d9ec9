// PV fields named by their place, user names kept; orientation numbers of fields read from an exchange file.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "shading/editing/field_naming.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The shipped texts for one test, so that the names are checked as the user reads them.
struct ShippedTexts {
  bool Loaded = !GlobalTexts;
  ShippedTexts() {
    if (!Loaded) return;
    GlobalTexts = std::make_unique<TTexts>();
    EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  ~ShippedTexts() {
    if (Loaded) GlobalTexts.reset();
  }
};

constexpr double kFnDeg = std::numbers::pi / 180;

TShdField& AddNamedTable(TShdScene& s, double x, double y, const std::string& name, double tilt = 20 * kFnDeg,
                    double azim = 0) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 4;
  t->LargShed = 2;
  t->DInclin = tilt;
  t->DAzimut = azim;
  t->DOrigine = {x, y, 0};
  t->Comment = name;
  t->ConstruitObjet3D();
  return static_cast<TShdField&>(s.AddObject(std::move(t)));
}

// Two rows of three tables: rows from the back (highest Y), and in each row from the highest X.
TEST(FieldNaming, TablesByRowAndColumnOthersByFamily) {
  ShippedTexts texts;
  TShdScene s;
  TShdField* t[6];
  int i = 0;
  for (double y : {0.0, 6.0})
    for (double x : {0.0, 5.0, 10.0}) t[i++] = &AddNamedTable(s, x, y, "Table");
  TShdField& mine = AddNamedTable(s, 20, 6, "My table");
  auto shed = std::make_unique<TShdShedField>();
  shed->NTablesInArray = 3;
  shed->LongShed = 10;
  shed->LargShed = 2;
  shed->PitchNS = 5;
  shed->Comment = shed->ObjName();
  shed->ConstruitObjet3D();
  TShdObject& sheds = s.AddObject(std::move(shed));
  auto tracker = std::make_unique<TShdTrackerField>();
  tracker->NTablesInArray = 1;
  tracker->Comment = "Object 3";
  TShdObject& one = s.AddObject(std::move(tracker));
  s.NOrient_Shd = 1;
  NameFields(s);
  EXPECT_EQ(t[5]->Comment, "Table of modules Row#1 Col#1");
  EXPECT_EQ(t[4]->Comment, "Table of modules Row#1 Col#2");
  EXPECT_EQ(t[3]->Comment, "Table of modules Row#1 Col#3");
  EXPECT_EQ(t[2]->Comment, "Table of modules Row#2 Col#1");
  EXPECT_EQ(t[0]->Comment, "Table of modules Row#2 Col#3");
  EXPECT_EQ(mine.Comment, "My table");
  EXPECT_EQ(sheds.Comment, "Shed field #1");
  EXPECT_EQ(one.Comment, "Tracker #1");
}

// With two orientations each orientation counts its own rows and the name says which.
TEST(FieldNaming, SeveralOrientationsNamedApart) {
  ShippedTexts texts;
  TShdScene s;
  TShdField& a = AddNamedTable(s, 0, 0, "Table");
  TShdField& b = AddNamedTable(s, 0, 10, "Table", 30 * kFnDeg);
  a.SetNoOrient(1);
  b.SetNoOrient(2);
  s.NOrient_Shd = 2;
  NameFields(s);
  EXPECT_EQ(a.Comment, "Table of modules Row#1 Col#1 Orient.#1");
  EXPECT_EQ(b.Comment, "Table of modules Row#1 Col#1 Orient.#2");
}

// Nine planes: the first eight get their orientation, the ninth none (told to the caller), never orientation 1.
TEST(FieldNaming, NinthPlaneLeftWithoutOrientationAndCounted) {
  TShdScene s;
  std::vector<TShdField*> f;
  for (int i = 0; i < 9; ++i) f.push_back(&AddNamedTable(s, 0, 6.0 * i, "Table", (10 + 5 * i) * kFnDeg));
  f.push_back(&AddNamedTable(s, 20, 0, "Table", 10.3 * kFnDeg));  // within a degree of the first
  s.NOrient_Shd = 0;
  const TOrientAssignment r = AssignFieldOrientations(s);
  EXPECT_EQ(r.Assigned, 9);
  EXPECT_EQ(r.Unassigned, 1);
  EXPECT_EQ(s.NOrient_Shd, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f[size_t(i)]->GetNoOrientRaw(), i + 1) << i;
  EXPECT_EQ(f[8]->GetNoOrientRaw(), 0);
  EXPECT_EQ(f[9]->GetNoOrientRaw(), 1);
}

}  // namespace
}  // namespace tarvik
