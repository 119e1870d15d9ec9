// The monthly transposition tool's older untagged files, written byte by byte: the old collector plane (read for
// its place only), the site, six switch bytes and, when the horizon switch is set, a horizon; a file cut inside
// the switches is an error, not a tool taken as read.
#include <gtest/gtest.h>

#include "common/legacy_bytes.h"
#include "meteo/meteo_mens.h"
#include "site/horizon.h"
#include "tools/presizing/presizing_legacy_fixture.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string LegacyMeteoMensBytes(bool aHorizon) {
  using namespace tarvik_testing::legacy;
  std::string b = Header("MeteoMonth", "Old tool", "3.50") + PresizingMeteoPart(0.5, 0.125, "Oldtown");
  if (!aHorizon) return b;
  // The fixture's switches (base, transposition, IAM) with the horizon switch as well, then the horizon.
  b.replace(b.size() - 6, 6, Bytes({1, 1, 1, 0, 0, 1}));
  TStoredHorizon h;
  h.Horizon.SetLine({{-3.0, 0.2}, {0.0, 0.1}, {3.0, 0.2}});
  auto out = TDOSStr::FromString({}, dosCreate);
  h.Write(*out);
  return b + out->Text();
}

TEST(MeteoMensLegacy, OlderUntaggedLayout) {
  struct Case {
    bool Horizon;
  } const cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    const std::string bytes = LegacyMeteoMensBytes(c.Horizon);
    TMeteoMens tool;
    auto in = TDOSStr::FromBytes(bytes);
    const tErrorRec rec = tool.Read(*in);
    EXPECT_TRUE(rec.HasNoFatalError()) << c.Horizon << " " << rec.EMessage;
    EXPECT_FALSE(tool.UsesTags) << c.Horizon;
    EXPECT_EQ(tool.Comment, "Old tool") << c.Horizon;
    EXPECT_EQ(tool.Site().SiteName, "Oldtown") << c.Horizon;
    EXPECT_NEAR(tool.Site().Latitude, 0.5, 1e-6) << c.Horizon;
    const bool expected[9] = {false, true, c.Horizon, true, false, false, true, false, false};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(tool.TypeCalcul[static_cast<size_t>(k)], expected[k]) << c.Horizon << " " << k;
    EXPECT_EQ(tool.OwnsHorizon(), c.Horizon);
    if (c.Horizon) {
      ASSERT_NE(tool.Horizon, nullptr);
      EXPECT_NEAR(tool.Horizon->Hauteur(0.0), 0.1, 1e-4);
    }
    // The old plane's orientation is not the tool's: the callers set it.
    EXPECT_EQ(tool.OrientParams().Tilt, TMeteoMens().OrientParams().Tilt) << c.Horizon;
    // Cut inside the switch bytes.
    const size_t cutAt = bytes.find("End of PVObject pvSite") + 26;
    TMeteoMens cut;
    auto in2 = TDOSStr::FromBytes(bytes.substr(0, cutAt));
    EXPECT_TRUE(cut.Read(*in2).HasFatalError()) << c.Horizon;
  }
}

}  // namespace
}  // namespace tarvik
