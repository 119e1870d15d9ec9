// The plan of the mismatch study: strings per input, table and array sizes, the order and place of the strings,
// the inverters' places, wire lengths and the resistances of an input's strings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mismatch_fixture.h"
#include "tools/mismatch/mismatch_inputs.h"

namespace tarvik {
namespace {

using test::AddMismSubArray;

TEST(MismatchGeometry, StringsPerInputTheLastInputsTakeTheRest) {
  const struct {
    int strings, inputs;
    std::vector<int> perInput;  // strings of inputs 1..n
    std::vector<int> begins;    // first string of each input
  } cases[] = {
      {7, 3, {2, 2, 3}, {1, 3, 5}},
      {6, 3, {2, 2, 2}, {1, 3, 5}},
      {5, 2, {2, 3}, {1, 3}},
      {11, 4, {2, 3, 3, 3}, {1, 3, 6, 9}},
      {3, 1, {3}, {1}},
  };
  for (const auto& c : cases) {
    TMainArray array;
    AddMismSubArray(array, 10, c.strings, c.inputs);
    TMismatchStrings study(&array);
    study.GetParamsFromSubArray(1);
    study.ConstructArray();
    study.ConstructInverters(imGrouped, 0, 0);
    ASSERT_EQ(study.NInverters(), c.inputs) << c.strings << " on " << c.inputs;
    for (int i = 1; i <= c.inputs; ++i) {
      EXPECT_EQ(study.NStringsPerMPPT(i), c.perInput[i - 1]) << c.strings << " on " << c.inputs << ", input " << i;
      EXPECT_EQ(study.NoStringBeg(i), c.begins[i - 1]) << c.strings << " on " << c.inputs << ", input " << i;
      EXPECT_EQ(study.NStringsInv(i), c.perInput[i - 1]) << c.strings << " on " << c.inputs << ", input " << i;
    }
    EXPECT_EQ(study.NoStringEnd(c.inputs), c.strings);
  }
  // Without an inverter model every input has one string; an input out of range stands for the whole array.
  TMainArray array;
  AddMismSubArray(array, 10, 7, 0);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  EXPECT_EQ(study.NStringsPerMPPT(1), 1);
  EXPECT_EQ(study.NoStringBeg(9), 1);
  EXPECT_EQ(study.NoStringEnd(9), 7);
}

TEST(MismatchGeometry, TableSizesByOrientation) {
  // Modules of 1.99 x 0.99 m, gaps of 0.02 m, 20 in series on 2 module rows, 2 strings per table.
  const struct {
    tModuleOrient orient;
    double length, width;
  } cases[] = {
      {moLandScape, 10 * (1.99 + 0.02) + 0.02, 2 * 2 * (0.99 + 0.02) + 0.02},  // 20.12 x 4.06 m
      {moUndef, 20.12, 4.06},
      {moPortrait, 10 * (0.99 + 0.02) + 0.02, 2 * 2 * (1.99 + 0.02) + 0.02},  // 10.12 x 8.06 m
  };
  for (const auto& c : cases) {
    TMainArray array;
    AddMismSubArray(array, 20, 8, 2);
    TMismatchStrings study(&array);
    study.GetParamsFromSubArray(1);
    study.PVmodule->LongApp = 1.99;
    study.PVmodule->LargApp = 0.99;
    study.ModOrient = c.orient;
    study.NbModInStrWidth = 2;
    study.NbStrInTable = 2;
    EXPECT_NEAR(study.GetTableLength(), c.length, 1e-9) << static_cast<int>(c.orient);
    EXPECT_NEAR(study.GetTableWidth(), c.width, 1e-9) << static_cast<int>(c.orient);
    // 8 strings, 2 per table: 4 tables, 2 rows of 2.
    study.NbTablesInX = 2;
    EXPECT_EQ(study.GetNbOfTables(), 4);
    EXPECT_EQ(study.GetNbOfRows(), 2);
    EXPECT_NEAR(study.GetArraySizeX(), 2 * (c.length + 2.4) - 2.4, 1e-9);
    EXPECT_NEAR(study.GetArraySizeY(), 2 * 6.0, 1e-9);
  }
  TMainArray array;
  AddMismSubArray(array, 20, 8, 2);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  EXPECT_NEAR(study.PNomPVMism(), 400.0 * 20 * 8 / 1000, 1e-9);
}

TEST(MismatchGeometry, StringsNumberedTableByTableFromTheTopDown) {
  TMainArray array;
  AddMismSubArray(array, 10, 7, 2);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  study.PVmodule->LongApp = 2.0;
  study.PVmodule->LargApp = 1.0;
  study.ModOrient = moLandScape;
  study.NbStrInTable = 2;
  study.NbTablesInX = 2;
  study.NbTablesInXModif = true;
  study.PlaneTilt = 0;
  study.Pitch = 4;
  study.ConstructArray();
  // Table 10 x 2.02 + 0.02 = 20.22 m long, 2 x 1.02 + 0.02 = 2.06 m wide, bands of 1.03 m; 4 tables, 2 rows;
  // top row at 2 x 4 - 2.06 = 5.94 m, second row at 1.94 m; tables start at 1.2 and 1.2 + 20.22 + 2.4 = 23.82 m.
  const struct {
    int no, row, col;
    double x, y;
  } cases[] = {
      {1, 1, 1, 1.2, 5.94},  {2, 1, 1, 1.2, 4.91},  {3, 1, 2, 23.82, 5.94}, {4, 1, 2, 23.82, 4.91},
      {5, 2, 1, 1.2, 1.94},  {6, 2, 1, 1.2, 0.91},  {7, 2, 2, 23.82, 1.94},
  };
  ASSERT_EQ(study.ModuleStrings.size(), 7u);
  for (const auto& c : cases) {
    const TModulestring& s = *study.ModuleString(c.no);
    EXPECT_EQ(s.NoRow, c.row) << "string " << c.no;
    EXPECT_EQ(s.NoCol, c.col) << "string " << c.no;
    EXPECT_NEAR(s.Sommets.P(1)->X, c.x, 1e-9) << "string " << c.no;
    EXPECT_NEAR(s.Sommets.P(1)->Y, c.y, 1e-9) << "string " << c.no;
    EXPECT_NEAR(s.Sommets.P(2)->X, c.x + 20.22, 1e-9) << "string " << c.no;
    EXPECT_NEAR(s.Sommets.P(4)->Y, c.y + 1.03, 1e-9) << "string " << c.no;
  }
  // The lowest band of a table, and of the incomplete last table its only string.
  EXPECT_NEAR(study.GetTableOrigY(3), 4.91, 1e-9);
  EXPECT_NEAR(study.GetTableOrigY(7), 1.94, 1e-9);
  EXPECT_NEAR(study.GetTableOrigX(4), 23.82, 1e-9);
}

TEST(MismatchGeometry, ImplausibleGroundCoverResetsThePitch) {
  // Table 2.06 m wide (two strings of 1 m modules): GCR 0.95 and 0.15 reset the pitch to 2.06 / 0.5 = 4.12 m; the
  // top row keeps the old pitch (1 row: y = pitch - 2.06).
  const struct {
    double pitch, expectedPitch, topY;
  } cases[] = {
      {2.06 / 0.95, 4.12, 2.06 / 0.95 - 2.06},
      {2.06 / 0.15, 4.12, 2.06 / 0.15 - 2.06},
      {2.06 / 0.4, 2.06 / 0.4, 2.06 / 0.4 - 2.06},
  };
  for (const auto& c : cases) {
    TMainArray array;
    AddMismSubArray(array, 10, 2, 1);
    TMismatchStrings study(&array);
    study.GetParamsFromSubArray(1);
    study.PVmodule->LongApp = 2.0;
    study.PVmodule->LargApp = 1.0;
    study.NbStrInTable = 2;
    study.PlaneTilt = 0;
    study.Pitch = c.pitch;
    study.ConstructArray();
    EXPECT_NEAR(study.Pitch, c.expectedPitch, 1e-9) << c.pitch;
    EXPECT_NEAR(study.ModuleString(1)->Sommets.P(1)->Y, c.topY, 1e-9) << c.pitch;
  }
}

TEST(MismatchGeometry, DefaultPitchGivesItsLimitAngleBack) {
  TMainArray array;
  AddMismSubArray(array, 10, 4, 1);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  study.NbStrInTable = 2;
  for (const double tiltDeg : {10.0, 25.0, 40.0}) {
    for (const double limDeg : {10.0, 20.0, 35.0}) {
      study.PlaneTilt = tiltDeg * std::numbers::pi / 180;
      study.Pitch = study.Pitch_Default(limDeg * std::numbers::pi / 180);
      EXPECT_NEAR(study.AngleLim() * 180 / std::numbers::pi, limDeg, 1e-6) << tiltDeg << " / " << limDeg;
      EXPECT_NEAR(study.GetGCR(), study.GetTableWidth() / study.Pitch, 1e-12);
      EXPECT_NEAR(study.Pitch_fromGCR(study.GetGCR()), study.Pitch, 1e-9);
    }
  }
  // Flat tables cast no shade: the limit angle is 0; a pitch equal to the table width of flat tables: both 0.
  study.PlaneTilt = 0;
  study.Pitch = 5;
  EXPECT_NEAR(study.AngleLim(), 0, 1e-12);
}

TEST(MismatchGeometry, InvertersPlacedByMode) {
  TMainArray array;
  AddMismSubArray(array, 10, 8, 4);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  study.PVmodule->LongApp = 2.0;
  study.PVmodule->LargApp = 1.0;
  study.NbStrInTable = 4;
  study.NbTablesInX = 2;
  study.NbTablesInXModif = true;
  study.PlaneTilt = 0;
  study.Pitch = 8;
  study.ConstructArray();
  // Grouped: a column downward, 2.16 m apart.
  study.ConstructInverters(imGrouped, 50, 10);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(study.MismInverter(i)->OrigX, 50, 1e-9);
    EXPECT_NEAR(study.MismInverter(i)->OrigY, 10 - 2.16 * (i - 1), 1e-9) << i;
  }
  // Beside the table of each input's first string, 0.3 m to its right, level with its lowest band. Table 20.22 x
  // 4.1 m (bands 1.025 m), one row at y = 8 - 4.1 = 3.9 m: lowest band at 3.9 - 3 x 1.025 = 0.825 m. Inputs 1 and 2
  // share table 1 (x = 1.2 + 20.22 + 0.3 = 21.72 m), so input 2 moves 1.8 m down; 3 and 4 share table 2.
  study.ConstructInverters(imStringXY, 0, 0);
  const double xs[] = {21.72, 21.72, 21.72 + 22.62, 21.72 + 22.62};
  const double ys[] = {0.825, 0.825 - 1.8, 0.825, 0.825 - 1.8};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(study.MismInverter(i)->OrigX, xs[i - 1], 1e-9) << i;
    EXPECT_NEAR(study.MismInverter(i)->OrigY, ys[i - 1], 1e-9) << i;
  }
  // A moved inverter keeps its place when the inverters are built again unchanged.
  study.MismInverter(3)->OrigX = 70;
  study.ConstructInverters(imUnchanged, 0, 0);
  EXPECT_NEAR(study.MismInverter(3)->OrigX, 70, 1e-9);
  EXPECT_NEAR(study.MismInverter(1)->OrigX, 21.72, 1e-9);
  EXPECT_EQ(study.NoInvByPosition(70.05, 0.79), 3);
  EXPECT_EQ(study.NoInvByPosition(70.2, 0.825), 0);
}

// A study whose strings and one inverter are placed by hand: the inverter's upper-left corner at (0, 0).
struct TMismHandPlan {
  TMainArray Array;
  std::unique_ptr<TMismatchStrings> Study;
  TMismHandPlan() {
    test::AddMismSubArray(Array, 10, 3, 1);
    Study = std::make_unique<TMismatchStrings>(&Array);
    Study->GetParamsFromSubArray(1);
    Study->ConstructArray();
    Study->ConstructInverters(imGrouped, 0, -1.8);
  }
  void PlaceString(int aNo, double x1, double x2, double y) {
    TPoly2D& p = Study->ModuleStrings[static_cast<size_t>(aNo - 1)]->Sommets;
    p.FreeAll();
    p.AddXY(x1, y);
    p.AddXY(x2, y);
    p.AddXY(x2, y + 1);
    p.AddXY(x1, y + 1);
  }
};

TEST(MismatchGeometry, WireLengthsAndResistances) {
  TMismHandPlan plan;
  TMismatchStrings& s = *plan.Study;
  // 12 m left and 8 m right of the corner, 5 m below the box's top: 12 + 8 + 2 x 5 = 30 m.
  plan.PlaceString(1, -12, 8, -5);
  EXPECT_NEAR(s.ModuleString(1)->WireLength(1), 30, 1e-9);
  // The inverter number is kept within the inverters.
  EXPECT_NEAR(s.ModuleString(1)->WireLength(7), 30, 1e-9);
  // Copper of 18.8 mOhm.mm2/m on 4 mm2: 4.7 mOhm/m.
  EXPECT_NEAR(s.ModuleString(1)->Resistance(1), 30 * 18.8 / 4, 1e-9);
  // Strings of 100, 200 and 0 mOhm: lengths 100 / 4.7, 200 / 4.7 and 0 along the box's top.
  plan.PlaceString(1, 0, 100 / 4.7, 0);
  plan.PlaceString(2, 0, 200 / 4.7, 0);
  plan.PlaceString(3, 0, 0, 0);
  EXPECT_NEAR(s.ArrayInvResistance(1), 1 / (1.0 / 100 + 1.0 / 200), 1e-6);  // 66.7 mOhm, the 0 left out
  EXPECT_NEAR(s.RWSerieMax(1), 200, 1e-9);
  EXPECT_NEAR(s.RWSerieMin(1), 0, 1e-9);
  EXPECT_NEAR(s.RWSerieAver(1), 100, 1e-9);
  EXPECT_NEAR(s.AverStringWireLength(1), 300 / 4.7 / 3, 1e-9);
  EXPECT_NEAR(s.MaxStringWireLength(1), 200 / 4.7, 1e-9);
  // The wire's own material: aluminium of 31.5 mOhm.mm2/m on 4 mm2 is 7.875 mOhm/m.
  plan.PlaceString(1, -12, 8, -5);
  s.StringWire.SetMaterial(wmAluminium);
  EXPECT_NEAR(s.ModuleString(1)->Resistance(1), 30 * 31.5 / 4, 1e-9);
  s.StringWire.SetMaterial(wmCopper);
  plan.PlaceString(1, 0, 100 / 4.7, 0);
  // Other sources of mismatch carry no wire resistance.
  s.MismatchMode = mmTArray;
  EXPECT_EQ(s.RWSerieMax(1), 0);
  EXPECT_EQ(s.RWSerieMin(1), 0);
  EXPECT_EQ(s.RWSerieAver(1), 0);
  EXPECT_EQ(s.ArrayInvResistance(1), 0);
}

TEST(MismatchGeometry, WithoutStringsTheNeutralValues) {
  TMainArray array;
  AddMismSubArray(array, 10, 0, 1);
  TMismatchStrings study(&array);
  study.GetParamsFromSubArray(1);
  study.ConstructArray();
  EXPECT_TRUE(study.ModuleStrings.empty());
  EXPECT_EQ(study.RWSerieMax(1), 0);
  EXPECT_EQ(study.RWSerieMin(1), 10000);
  EXPECT_EQ(study.RWSerieAver(1), 0);
  EXPECT_EQ(study.ArrayInvResistance(1), 0);
  EXPECT_EQ(study.AverStringWireLength(1), 0);
  // Without a module nothing has a size.
  TMainArray empty;
  TMismatchStrings none(&empty);
  EXPECT_EQ(none.ModSizeX(), 0);
  EXPECT_EQ(none.PNomPVMism(), 0);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(MismatchInputs, RowsOfEachInputAsTheDialogFirstShowsThem) {
  TMainArray array;
  test::AddMismSubArray(array, 10, 7, 3);
  test::AddMismSubArray(array, 10, 2, 1);
  array.SelectSubArray(2);
  TMismatchStrings study(&array);
  OpenMismatchStudy(study, 1);
  EXPECT_EQ(array.NoSubArrayEff(), 1);
  EXPECT_EQ(study.ModOrient, moLandScape);
  // The inputs stand in a column 2 m right of the array, the first 2 m below its top.
  EXPECT_NEAR(study.MismInverter(1)->OrigX, study.GetArraySizeX() + 2, 1e-9);
  EXPECT_NEAR(study.MismInverter(1)->OrigY, study.GetArraySizeY() - 2, 1e-9);
  study.NoInvSel = 2;
  const std::vector<TMismInputRow> rows = MismatchInputRows(study, 1000);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(study.NoInvSel, 2);
  const int strings[] = {2, 2, 3};
  for (int i = 0; i < 3; ++i) {
    const TMismInputRow& r = rows[static_cast<size_t>(i)];
    EXPECT_EQ(r.Input, i + 1);
    EXPECT_EQ(r.Strings, strings[i]) << i + 1;
    // The resistances of the strings from their wire lengths, 4.7 mΩ/m.
    double g = 0, sum = 0, lo = 1e9, hi = 0;
    for (int s = study.NoStringBeg(i + 1); s <= study.NoStringEnd(i + 1); ++s) {
      const double rs = study.ModuleString(s)->WireLength(i + 1) * 4.7;
      g += 1 / rs;
      sum += rs;
      lo = std::min(lo, rs);
      hi = std::max(hi, rs);
    }
    EXPECT_NEAR(r.RMin, lo, 1e-9) << i + 1;
    EXPECT_NEAR(r.RMax, hi, 1e-9) << i + 1;
    EXPECT_NEAR(r.RMean, sum / strings[i], 1e-9) << i + 1;
    EXPECT_NEAR(r.RParallel, 1 / g, 1e-9) << i + 1;
    EXPECT_GE(r.LossPct, 0) << i + 1;
    EXPECT_LT(r.LossPct, 0.1) << i + 1;
  }
}

}  // namespace
}  // namespace tarvik
