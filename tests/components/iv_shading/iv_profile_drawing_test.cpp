// Shaded-module curves as plot content (curve, diode line, maximum-power dot and label) and the description of the
// configuration cache.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "components/iv_shading/iv_shading_fixture.h"
#include "components/iv_shading/pv_module_shd.h"

namespace tarvik {
namespace {

class IVDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
    ASSERT_TRUE(shd.SetMain_IVProfiles(1000, 150, 25, 1, msModLayout).HasNoErrorOrWarning());
    plot.AxisY.ValMax = 12;
  }
  TPVModuleShd shd;
  TCurveSetContent plot;
};

TEST_F(IVDrawing, PowerCurveWithItsMaximumLabel) {
  TProfile& m = *shd.Module_IVProfile;
  shd.DrawIVProfile(1 | 2 | 16 | 32, &m, &plot, 2, TContentLine::clDouble, 0x0000FF);
  const TContentChannel* ch = plot.Channel(2);
  ASSERT_NE(ch, nullptr);
  // Without the diode point and the knee; the values are powers.
  ASSERT_EQ(static_cast<int32_t>(ch->Points.size()), m.NPtsEff - 2);
  EXPECT_EQ(ch->Points[0].X, 0);
  double best = 0, vBest = 0;
  for (const TContentPoint& p : ch->Points) {
    EXPECT_GE(p.X, 0);
    if (p.Y > best) best = p.Y, vBest = p.X;
  }
  // The demo module's 9.71 A x 34.0 V = 330 W, dotted and labelled at its power, 2.5 mm above.
  EXPECT_NEAR(best, 330.1, 0.005 * 330.1);
  ASSERT_EQ(plot.Marks.size(), 1u);
  EXPECT_NEAR(plot.Marks[0].At.X, vBest, 0.05);
  EXPECT_NEAR(plot.Marks[0].At.Y, best, 0.01);
  ASSERT_EQ(plot.Texts.size(), 1u);
  EXPECT_EQ(plot.Texts[0].Text, "Pmpp = " + std::to_string(static_cast<int>(std::lround(best))) + " W");
  EXPECT_EQ(plot.Texts[0].OffsetYmm, 2.5);
}

TEST_F(IVDrawing, LabelTextsByOptions) {
  EXPECT_EQ(TPVModuleShd::MPPLabelText(0, 212.345), "Pmpp = 212 W");
  EXPECT_EQ(TPVModuleShd::MPPLabelText(1 << 7, 212.345), "Pmpp = 212.3 W");
  EXPECT_EQ(TPVModuleShd::MPPLabelText((1 << 7) | (1 << 8) | (1 << 9), 212.345), "Pmpp1 = 212.35 W");
  EXPECT_EQ(TPVModuleShd::MPPLabelText(1 << 10, 193.8), "Pmpp2 = 194 W");
  // A current plot: the label beside the dot at the current, no dot without bit 4.
  shd.DrawMPPLabel(32, &plot, 30, 9, 1.5, 1.0, {}, 0);
  EXPECT_TRUE(plot.Marks.empty());
  ASSERT_EQ(plot.Texts.size(), 1u);
  EXPECT_EQ(plot.Texts[0].At.Y, 9);
  EXPECT_EQ(plot.Texts[0].OffsetXmm, 1.5);
  EXPECT_EQ(plot.Texts[0].Text, "Pmpp = 270 W");
}

TEST_F(IVDrawing, DiodeLineOnlyForCurvesWithADiode) {
  TProfile& sub = *shd.ShdSubModule_IVProfile[4];
  const double rd = shd.ResDiodePrf(&sub);
  ASSERT_GT(rd, 0);
  shd.DrawDiode(&sub, &plot, 3, TContentLine::clSingle, 0);
  const TContentChannel* ch = plot.Channel(3);
  ASSERT_NE(ch, nullptr);
  ASSERT_EQ(ch->Points.size(), 3u);
  // From the top of the current axis along the diode's resistance to the knee, then the 0 V point.
  EXPECT_EQ(ch->Points[0].Y, 12);
  EXPECT_NEAR(ch->Points[0].X, sub.P(2).X - (12 - sub.P(2).Y) * rd, 1e-12);
  EXPECT_EQ(ch->Points[1].X, sub.P(2).X);
  EXPECT_EQ(ch->Points[2].X, 0);
  TProfile plain(1, 0);
  iv_testing::FillExpCurve(plain, 5, 20, 20);
  TCurveSetContent other;
  shd.DrawDiode(&plain, &other, 1, TContentLine::clSingle, 0);
  EXPECT_TRUE(other.Channels.empty());
}

TEST_F(IVDrawing, DescriptionListsTheCachedConfigurations) {
  auto& l = *shd.ConfigLists;
  for (int k = 0; k < 3; ++k) {
    l.ShdModules_NInConfig.push_back(1);
    l.ShdModules_IVProfiles.push_back(std::make_unique<TProfile>(1, 0));
    l.ShdModules_IVProfiles.back()->CopyInst(shd.ShdSubModule_IVProfile[static_cast<size_t>(k)].get());
  }
  const std::string base = shd.DisplayStr(0);
  const std::string text = shd.DisplayStr(0x10000, nullptr);
  EXPECT_EQ(text.rfind(base, 0), 0u);
  EXPECT_NE(text.find("ShdModule_IVProfiles.Count = 3"), std::string::npos);
  EXPECT_NE(text.find("Profile for Config #2"), std::string::npos);
  EXPECT_EQ(text.find("Nb of submodules shaded corners"), std::string::npos);
  // The circuit's block only with a circuit.
  EXPECT_EQ(shd.DisplayStr(1 << 13, nullptr).find("shaded corners"), std::string::npos);
  const std::string counts = shd.DisplayStr(1 << 12, nullptr);
  EXPECT_NE(counts.find("ShdModules_NInConfig.Count = 3:   1 1 1"), std::string::npos) << counts;
}

}  // namespace
}  // namespace tarvik
