// Profiles that travel in a battery database line come back as they were written: a gassing shape of the user's
// is not replaced by the technology's default because its first point is 0 (the default's is as well).
#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "util/core/global_vars.h"

namespace tarvik {
namespace {

TEST(BatteryDatabaseLine, UserGassingShapeSurvives) {
  ThreadGlobalVars().CSVCar = ';';
  TBattery a;
  a.BattTechnol = btPb_Sealed_Gel;
  a.SetDefaultParameters(0);
  a.DVGassShape->P(3).Y = 0.3;  // (0.91, 0.23) in the default shape
  ASSERT_TRUE(a.DVGassShape->Compile(137));
  a.Commercial->Manufacturer = "Gel Maker";
  a.Commercial->Model = "G 2-300";
  TBattery b;
  (void)b.GetFromString(a.SetToString());
  EXPECT_NEAR(b.DVGassShape->P(1).Y, 0, 1e-12);
  EXPECT_NEAR(b.DVGassShape->P(3).Y, 0.3, 1e-9);
  EXPECT_FALSE(b.IsDefaultProfile(bfDVGassShape));
  // An empty shape (all zeros) still takes the default.
  TBattery c;
  c.BattTechnol = btPb_Sealed_Gel;
  c.SetDefaultParameters(0);
  c.DVGassShape->RAZTableC(8);
  c.Commercial->Manufacturer = "Gel Maker";
  c.Commercial->Model = "G 2-300";
  TBattery d;
  (void)d.GetFromString(c.SetToString());
  EXPECT_TRUE(d.IsDefaultProfile(bfDVGassShape));
}

// A NiCd cell's capacity at other rates comes from its Peukert coefficient alone (it has no discharge-rate
// profile): the coefficient travels in the line, and the capacity at 100 hours is the Peukert law's. With k = 1.08
// the 100-hour capacity C solves C = C10 (C / 100 / (C10 / 10))^(1 - k), so C / C10 = 10^((k - 1) / k) = 1.1860:
// inside the 1.15 to 1.45 the check asks of a cell that is not lithium.
TEST(BatteryDatabaseLine, ANiCdCellKeepsItsPeukertCoefficient) {
  ThreadGlobalVars().CSVCar = ';';
  TBattery a;
  a.BattTechnol = btNiCd_Open_Plates;
  a.SetDefaultParameters(0);
  a.CapNomC10 = 200;
  a.PeukertCoeff = 1.08;
  a.Commercial->Manufacturer = "Cell Maker";
  a.Commercial->Model = "NC 1.2-200";
  a.Commercial->Weight = 8;
  TBattery b;
  (void)b.GetFromString(a.SetToString());
  EXPECT_NEAR(b.PeukertCoeff, 1.08, 1e-9);
  EXPECT_NEAR(b.GetCapa_DischHours(100, b.PeukertCoeff) / b.CapNomC10, 1.1860, 0.002);
  EXPECT_NE(b.VerifBattery({}, ecNone).ErrCode, efBTR_CapNomCorrErr);
}

}  // namespace
}  // namespace tarvik
