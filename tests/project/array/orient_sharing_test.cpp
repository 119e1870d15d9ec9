// The hourly sharing of one inverter type between orientations, over the sub-arrays of an array.
#include "project/array_operation/orient_sharing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "array_fakes.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;

TSubArray* AddSharing(TMainArray& a, const std::string& aInverter, int16_t aOrient, int32_t aNStr, bool aShares) {
  TSubArray* sa = AddModuleSubArray(a, "M400", 400, 10, aNStr);
  sa->NomFInverter = aInverter;
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->NbMPPT = 2;
  sa->Inverter->Converter->PNomConv = 10;
  sa->NoOrientation = aOrient;
  sa->NInvMPPT = 2;
  sa->PNomAC_InMPPT = 5;
  sa->SetOrientPNomSharing(aShares);
  return sa;
}

TEST(OrientSharing, InverterTypeSpreadByPowerTimesIrradiance) {
  FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray a(&v);
  // 8 kWp facing 800 W/m² and 4 kWp facing 400 W/m² share 2 + 2 inputs of 5 kW (20 kW): weights 6400 and 1600,
  // so 16 kW over the first one's 2 inputs and 4 kW over the second one's.
  TSubArray* s1 = AddSharing(a, "INV.OND", 1, 2, true);
  TSubArray* s2 = AddSharing(a, " inv.ond ", 2, 1, true);  // the same file, however written
  TSubArray* s3 = AddSharing(a, "INV.OND", 2, 1, false);   // does not share: keeps its power
  std::array<TOrientShareEntry, 3> scratch;
  const std::array<double, 3> dark{0, 0, 0};
  SetPNomAC_Orient(a, dark, scratch);
  EXPECT_DOUBLE_EQ(s1->PNomAC_InMPPT, 5);
  const std::array<double, 3> g{0, 800, 400};
  SetPNomAC_Orient(a, g, scratch);
  EXPECT_NEAR(s1->PNomAC_InMPPT, 8, 1e-9);
  EXPECT_NEAR(s2->PNomAC_InMPPT, 2, 1e-9);
  EXPECT_DOUBLE_EQ(s3->PNomAC_InMPPT, 5);
  // Without any sub-array sharing between orientations nothing moves.
  s1->PNomAC_InMPPT = s2->PNomAC_InMPPT = 5;
  s1->SetOrientPNomSharing(false);
  s2->SetOrientPNomSharing(false);
  SetPNomAC_Orient(a, g, scratch);
  EXPECT_DOUBLE_EQ(s1->PNomAC_InMPPT, 5);
  EXPECT_DOUBLE_EQ(s2->PNomAC_InMPPT, 5);
}

}  // namespace
}  // namespace tarvik
