// What the battery and generator dialogs compute without a window, against hand figures: the generator's
// efficiency at 10 kWh per litre of fuel, the battery's formats by display mode, the categories its counts force or
// offer, the standard cylindrical cells, and the curve currents and durations of the Graphs page.
#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "components/storage/storage_edit.h"

namespace tarvik {
namespace {

TEST(StorageEdit, GeneratorEfficiencyAndFuelUseAreEachOthersInverse) {
  const struct {
    double PNom, Fuel, EfficPC;
  } cases[] = {{2, 1, 20}, {5, 2, 25}, {5, 5.0 / 3, 30}, {3, 0.75, 40}};
  for (const auto& k : cases) {
    EXPECT_NEAR(GeneratorEfficiencyPC(k.PNom, k.Fuel), k.EfficPC, 1e-9) << k.PNom << " " << k.Fuel;
    EXPECT_NEAR(GeneratorFuelForEfficiency(k.PNom, k.EfficPC), k.Fuel, 1e-9) << k.PNom << " " << k.EfficPC;
  }
  // No fuel use, or no efficiency: undefined rather than a division by zero.
  EXPECT_EQ(GeneratorEfficiencyPC(2, 0), kBattUndef);
  EXPECT_EQ(GeneratorFuelForEfficiency(2, 0), kBattUndef);
}

TEST(StorageEdit, TheModelsVoltageFormatsFollowTheDisplayMode) {
  TBattery b;
  b.NCellSerie = 24;
  b.BattModeAff = bmByElement;
  TBattVocFormats f = BatteryVocFormats(b);
  EXPECT_EQ(f.VHalfSOC.NDec, 3);
  EXPECT_EQ(f.VHalfSOC.Mult, 1);
  EXPECT_EQ(f.VHalfSOC.Min, 1.3);
  EXPECT_EQ(f.VHalfSOC.Max, 4);
  EXPECT_EQ(f.AlphaSOC.Mult, 1000);  // mV per element
  EXPECT_EQ(f.CoeffTemp.Min, -8);
  b.BattModeAff = bmWholeBatt;
  f = BatteryVocFormats(b);
  // 24 in series: 2.1 V shows 50.40 within 31.2 and 96 V; the slope in V up to 24 V; -192 to -48 mV/°C.
  EXPECT_EQ(f.VHalfSOC.NDec, 2);
  EXPECT_EQ(f.VHalfSOC.Mult, 24);
  EXPECT_NEAR(f.VHalfSOC.Min, 31.2, 1e-9);
  EXPECT_NEAR(f.VHalfSOC.Max, 96, 1e-9);
  EXPECT_NEAR(f.AlphaSOC.Max, 24, 1e-9);
  EXPECT_NEAR(f.CoeffTemp.Min, -192, 1e-9);
  EXPECT_NEAR(f.CoeffTemp.Max, -48, 1e-9);
  // The nominal voltage and capacity: per element x 1, per string the cells in series, whole battery both.
  b.NCellParall = 2;
  b.NBlockParall = 3;
  const struct {
    TBattModeAff Mode;
    double VMult, CMult;
    int VDec;
  } modes[] = {{bmByElement, 1, 1, 2}, {bmByString, 24, 1, 1}, {bmWholeBatt, 24, 6, 1}};
  for (const auto& m : modes) {
    b.BattModeAff = m.Mode;
    const TBattBasicFormats g = BatteryBasicFormats(b);
    EXPECT_EQ(g.NomVoltage.Mult, m.VMult) << int(m.Mode);
    EXPECT_EQ(g.Capacity.Mult, m.CMult) << int(m.Mode);
    EXPECT_EQ(g.NomVoltage.NDec, m.VDec) << int(m.Mode);
  }
}

TEST(StorageEdit, CategoriesForcedAndOffered) {
  const struct {
    TBattTechnol Techno;
    int Series;
    int Blocks;  // in series
    double C10;
    TBattCategory Before;
    bool CountsTyped;
    TBattCategory After;
  } cases[] = {
      {btPb_Open_Tub, 1, 1, 500, bcBatteryModule, false, bcElement},   // one lead-acid element
      {btPb_Open_Tub, 12, 1, 500, bcElement, false, bcBatteryModule},  // several in series: a module
      {btPb_Open_Tub, 1, 24, 500, bcElement, true, bcElement},         // blocks of one element each
      {btPb_Open_Tub, 6, 4, 500, bcElement, false, bcBatteryModule},   // blocks of six elements
      {btLi_LFP, 1, 1, 3, bcBatteryModule, true, bcCylCell},           // one small cell just typed
      {btLi_LFP, 1, 1, 100, bcBatteryModule, true, bcPouchCell},       // from 10 Ah a pouch cell
      {btLi_LFP, 1, 1, 3, bcBatteryModule, false, bcBatteryModule},    // counts not typed: left alone
      {btLi_LFP, 1, 1, 3, bcPrismaticCell, true, bcPrismaticCell},     // already a cell kind
      {btLi_LFP, 16, 1, 3, bcRack, true, bcRack},
  };
  for (const auto& k : cases) {
    TBattery b;
    b.BattTechnol = k.Techno;
    b.NCellSerie = k.Series;
    b.NBlockSerie = k.Blocks;
    b.CapNomC10 = k.C10;
    b.Category = k.Before;
    EXPECT_EQ(BatteryCategoryAfterEdit(b, k.CountsTyped), k.After) << int(k.Techno) << " " << k.Series << "x" << k.Blocks << " " << k.C10;
  }
  EXPECT_EQ(BatteryLiCategories(bcCylCell).size(), 6u);
  EXPECT_EQ(BatteryLiCategories(bcRackModule),
            (std::vector<TBattCategory>{bcBatteryModule, bcRackModule, bcRack, bcCabinet}));
  EXPECT_EQ(BatteryLiCategories(bcCabinet), (std::vector<TBattCategory>{bcRack, bcCabinet}));
  EXPECT_TRUE(BatteryLiCategories(bcContainer).empty());
  // Counts kept within one family, reset across families.
  EXPECT_EQ(BatteryTechnologyResetOption(btPb_Open_Tub, btPb_Sealed_Gel), 1);
  EXPECT_EQ(BatteryTechnologyResetOption(btLi_LFP, btLi_NMC), 1);
  EXPECT_EQ(BatteryTechnologyResetOption(btPb_Open_Tub, btLi_LFP), 0);
  EXPECT_EQ(BatteryTechnologyResetOption(btLi_NCA, btLead_Acid), 0);
}

TEST(StorageEdit, StandardCylindricalCellsAndTheCurvesCurrents) {
  // Diameter and height from the name's digits, in metres; the weight by format.
  const struct {
    tBattCylCell Cell;
    double D, H, W;
  } cells[] = {{cr18650, 0.018, 0.065, 0.047}, {cr26650, 0.026, 0.065, 0.082},
               {cr20700, 0.020, 0.070, 0.063}, {cr21700, 0.021, 0.070, 0.075}};
  for (const auto& k : cells) {
    const std::optional<TBattCylCellSize> s = BatteryCylCellSize(k.Cell);
    ASSERT_TRUE(s.has_value()) << int(k.Cell);
    EXPECT_NEAR(s->Diameter, k.D, 1e-12);
    EXPECT_NEAR(s->Height, k.H, 1e-12);
    EXPECT_NEAR(s->Weight, k.W, 1e-12);
  }
  EXPECT_FALSE(BatteryCylCellSize(crNone).has_value());
  // 100 Ah over 100, 10 and 5 hours: 1, 10 and 20 A, and back.
  std::array<double, 3> amps{};
  BatteryCurrentsFromDurations(100, {100, 10, 5}, amps);
  EXPECT_EQ(amps, (std::array<double, 3>{1, 10, 20}));
  std::array<double, 3> hours{};
  BatteryDurationsFromCurrents(100, {4, 25, 50}, hours);
  EXPECT_EQ(hours, (std::array<double, 3>{25, 4, 2}));
}

}  // namespace
}  // namespace tarvik
