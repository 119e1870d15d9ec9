// The wiring of a sub-array read with its module follows the strings it has now: a loss given in per cent sets the
// resistance, a resistance given sets the loss, and the variant's loss check judges that loss. Figures by hand:
// the array's load resistance at STC (Vmpp / Impp) falls as 1 / strings, so a resistance kept from one string gives
// n times its loss on n strings, and a percentage kept gives 1 / n of the resistance.
#include <gtest/gtest.h>

#include <string>

#include "demo_variant_fixture.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "simulation/engine/variant_source.h"
#include "util/core/error_codes.h"

namespace tarvik {
namespace {

// The demo's roof: one string of 15 modules with the default loss of 1.5 % at STC, 938.417 mOhm stored.
constexpr double kOneStringMOhm = 938.417;
constexpr double kDefaultLossPc = 1.5;

TEST(WiringLoss, FollowsTheStringsWhenReadWithItsModule) {
  struct TCase {
    const char* name;
    bool lossGivenInPercent;
    int strings;
    double lossPc, resistanceMOhm;
    TErrorCode check;
  };
  const TCase cases[] = {
      // The percentage is kept, the resistance of 25 parallel strings is 1/25 of one string's.
      {"per cent, 25 strings", true, 25, kDefaultLossPc, kOneStringMOhm / 25, ecNone},
      // The resistance is kept: 25 strings lose 25 times as much, far beyond the 30 % that refuse the array.
      {"resistance, 25 strings", false, 25, kDefaultLossPc * 25, kOneStringMOhm, efLSS_RwiringVeryHigh},
      // 6 strings: 9 %, above the 8 % that warn.
      {"resistance, 6 strings", false, 6, kDefaultLossPc * 6, kOneStringMOhm, ewLSS_RwiringSlightlyHigh},
      {"resistance, 5 strings", false, 5, kDefaultLossPc * 5, kOneStringMOhm, ecNone},
  };
  for (const TCase& c : cases) {
    auto v = test::LoadDemoVariant("VC0");
    ASSERT_NE(v, nullptr);
    TMainArray& array = *v->GetMainArray();
    TSubArray& sa = *array.SubArray(1);
    ASSERT_NEAR(sa.RSCablageCh, kOneStringMOhm, 1e-3);
    sa.NStringCh = c.strings;
    if (!c.lossGivenInPercent) {
      sa.SetWiringLossPC(false);
      sa.SetCalculBit(sa_bits::kWiringLDefault, false);
    }
    ASSERT_TRUE(ReadArrayComponents(array, test::DemoFolder().string() + "/Projects").HasNoFatalError()) << c.name;
    EXPECT_NEAR(sa.RSCablageGlob(true), c.lossPc, 1e-3 * c.lossPc) << c.name;
    EXPECT_NEAR(sa.RSCablageGlob(false), c.resistanceMOhm, 1e-3 * c.resistanceMOhm) << c.name;
    const tErrorRec check = v->VerifLosses({});
    if (c.check == ecNone) {
      EXPECT_NE(check.ErrCode, efLSS_RwiringVeryHigh) << c.name;
      EXPECT_NE(check.ErrCode, ewLSS_RwiringSlightlyHigh) << c.name;
    } else {
      EXPECT_EQ(check.ErrCode, c.check) << c.name << ": " << check.EMessage;
    }
  }
}

}  // namespace
}  // namespace tarvik
