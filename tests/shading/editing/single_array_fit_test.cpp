// Separate tables fitted by one array of tables: pitch, placement, refusals and differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "shading/editing/scene_edit_session.h"
#include "shading/editing/single_array_fit.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {
namespace {

constexpr double kSafDeg = std::numbers::pi / 180;

TShdTableField* AddFitTable(TShdScene& s, double x, double y, double z = 0) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 4;
  t->LargShed = 2;
  t->DInclin = 25 * kSafDeg;
  t->PVModSizeStr = "M1";
  t->DOrigine = {x, y, z};
  t->ConstruitObjet3D();
  return static_cast<TShdTableField*>(&s.AddObject(std::move(t)));
}

// Every corner of the tables lies on a corner of the array's tables.
void ExpectSameCorners(const std::vector<TShdTableField*>& tables, const TShdShedField& a) {
  for (const TShdTableField* t : tables)
    for (int p = 1; p <= 4; ++p) {
      const TVector3f c = t->GetTableCoord(1, p);
      double best = 1e9;
      for (int k = 1; k <= a.NTablesInArray; ++k) {
        const TVector3f e = a.GetTableCoord(k, p);
        best = std::min(best, double(std::hypot(e.x - c.x, e.y - c.y, e.z - c.z)));
      }
      EXPECT_LT(best, 1e-4) << "point " << p;
    }
}

TEST(SingleArrayFit, TwoIdenticalTablesSideBySideMakeOneArrayOfTwo) {
  TShdScene s;
  TShdTableField* a = AddFitTable(s, 4.5, 0);
  TShdTableField* b = AddFitTable(s, 0, 0);
  TSingleArrayFit fit = FitSingleArray({a, b}, 1);
  ASSERT_TRUE(fit.Array);
  EXPECT_TRUE(fit.WarningKeys.empty());
  EXPECT_EQ(fit.Array->NTablesInArray, 2);
  EXPECT_NEAR(fit.Array->PitchEW, -4.5, 1e-5);
  EXPECT_NEAR(fit.Array->PitchNS, 0, 1e-9);
  EXPECT_NEAR(fit.Array->PitchSlope, 0, 1e-12);
  ExpectSameCorners({a, b}, *fit.Array);

  // In the editor: the two tables replaced by the array in one undo step.
  TGLShdScene nodes;
  nodes.Build(&s);
  TSceneEditSession session(s, nodes);
  session.Open();
  session.ReplaceBySingleArray(std::move(fit));
  ASSERT_EQ(s.ObjectsList.Count(), 1);
  EXPECT_EQ(s.ObjectsList.ShdObject(1)->ObjPVType, pvShdArrayShed);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(s.ObjectsList.Count(), 2);
}

// Uneven steps (4.5 m, then 5.5 m) are fitted by their mean pitch, the array spanning the tables: its end tables on
// the end tables (corners at 0 and 10 m), the middle one at 5 m rather than 4.5 m. Turned by 30 degrees, the same in
// the rows' own frame.
TEST(SingleArrayFit, UnevenStepsSpanTheEndTables) {
  for (double azDeg : {0.0, 30.0}) {
    SCOPED_TRACE(azDeg);
    const double az = azDeg * kSafDeg;
    TShdScene s;
    std::vector<TShdTableField*> t;
    for (double along : {0.0, 10.0, 4.5}) {
      // Along the rows of azimuth az: the X axis turned as the tables are (clockwise seen from above).
      TShdTableField* f = AddFitTable(s, along * std::cos(az), -along * std::sin(az));
      f->DAzimut = az;
      f->ConstruitObjet3D();
      t.push_back(f);
    }
    TSingleArrayFit fit = FitSingleArray(t, 1);
    ASSERT_TRUE(fit.Array);
    EXPECT_NEAR(fit.Array->PitchEW, -5.0, 1e-5);
    std::vector<double> array, tables;
    const auto along = [az](TVector3f p) { return p.x * std::cos(az) - p.y * std::sin(az); };
    for (int k = 1; k <= 3; ++k) array.push_back(along(fit.Array->GetTableCoord(k, 1)));
    for (const TShdTableField* f : t) tables.push_back(along(f->GetTableCoord(1, 1)));
    std::sort(array.begin(), array.end());
    std::sort(tables.begin(), tables.end());
    EXPECT_NEAR(array[0], tables[0], 1e-4);
    EXPECT_NEAR(array[2], tables[2], 1e-4);
    EXPECT_NEAR(array[1], 5.0, 1e-4);
  }
}

// Rows behind each other rising 0.5 m per 5 m: the array slopes by -atan(rise / distance), no pitch warning.
TEST(SingleArrayFit, EqualStepsUpASlope) {
  TShdScene s;
  std::vector<TShdTableField*> t{AddFitTable(s, 0, 10, 1.0), AddFitTable(s, 0, 0, 0), AddFitTable(s, 0, 5, 0.5)};
  TSingleArrayFit fit = FitSingleArray(t, 1);
  ASSERT_TRUE(fit.Array);
  EXPECT_TRUE(fit.WarningKeys.empty()) << fit.WarningKeys.front();
  EXPECT_NEAR(fit.Array->PitchSlope, -std::atan(0.5 / 5.0), 1e-6);
  ExpectSameCorners(t, *fit.Array);
}

TEST(SingleArrayFit, RefusalAndDifferences) {
  TShdScene s;
  TShdTableField* a = AddFitTable(s, 0, 0);
  TShdTableField* b = AddFitTable(s, 5, 0);
  b->ModuleOrient = moPortrait;
  TSingleArrayFit refused = FitSingleArray({a, b}, 1);
  EXPECT_FALSE(refused.Array);
  EXPECT_EQ(refused.ErrorKey, "ShdTransformOrientationError");

  b->ModuleOrient = a->ModuleOrient;
  b->PVModSizeStr = "M2";
  a->SetDefByModules(true);
  b->SetDefByModules(true);
  TShdTableField* c = AddFitTable(s, 11, 0);  // a step of 6 m after one of 5 m
  c->PVModSizeStr = "M1";
  c->SetDefByModules(true);
  // The array is no longer defined by modules once one module differs; later tables then differ in that too.
  TSingleArrayFit fit = FitSingleArray({a, b, c}, 1);
  ASSERT_TRUE(fit.Array);
  EXPECT_EQ(fit.WarningKeys,
            (std::vector<std::string>{"ShdTransformPVModuleRefMismatch", "ShdTransformDimensionsMismatch",
                                      "ShdTransformPitchEWMismatch"}));
  EXPECT_FALSE(fit.Array->IsDefByModules());
}

}  // namespace
}  // namespace tarvik
