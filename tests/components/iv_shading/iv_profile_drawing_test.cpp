// Shaded-module curves as plot content (curve, diode line, maximum-power dot and label) and the description of the
// configuration cache.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

TEST_F(IVDrawing, LabelPlacementByOptions) {
  struct Case {
    int32_t options;
    int64_t color;   // the label's colour, -1 the canvas's
    int posHor;
    double dy;
    int keepApartFrom;
  };
  // Bit 1 the curve's colour, bit 0 a power plot's label centred above its maximum; bit 2 registers a first label,
  // bit 3 keeps a later one clear of it (the registration is this plot's first text).
  const Case cases[] = {{32, -1, 0, 1.0, -1},          {2 | 32, 0x00FF00, 0, 1.0, -1},
                        {1 | 32, -1, 1, 2.5, -1},      {4 | 32, -1, 0, 1.0, -1},
                        {8 | 32, -1, 0, 1.0, 0},       {1 | 8 | 32, -1, 1, 2.5, -1}};
  for (const Case& c : cases) {
    TCurveSetContent p;
    shd.PmppLabelNo = -1;
    shd.DrawMPPLabel(4 | 32, &p, 30, 9, 1.5, 1.0, {}, 0);
    shd.DrawMPPLabel(c.options, &p, 31, 8.8, 1.5, 1.0, {}, 0x00FF00);
    ASSERT_EQ(p.Texts.size(), 2u);
    const TContentText& t = p.Texts[1];
    EXPECT_EQ(t.Color, c.color) << c.options;
    EXPECT_EQ(t.PosHor, c.posHor) << c.options;
    EXPECT_EQ(t.OffsetYmm, c.dy) << c.options;
    EXPECT_EQ(t.KeepApartFrom, c.keepApartFrom) << c.options;
    // Pinned to its dot: the free-height search of the renderer would part them.
    EXPECT_TRUE(t.KeepsItsPlace) << c.options;
  }
  // Without a registered label on this plot, nothing to keep apart from.
  TCurveSetContent fresh;
  shd.PmppLabelNo = 5;
  shd.DrawMPPLabel(8 | 32, &fresh, 31, 8.8, 1.5, 1.0, {}, 0);
  EXPECT_EQ(fresh.Texts[0].KeepApartFrom, -1);
}

TEST_F(IVDrawing, DiodeLineOnlyForCurvesWithADiode) {
  TProfile& sub = *shd.ShdSubModule_IVProfile[4];
  const double rd = shd.ResDiodePrf(&sub);
  ASSERT_GT(rd, 0);
  shd.DrawDiode(0, &sub, &plot, 3, TContentLine::clSingle, 0);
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
  shd.DrawDiode(0, &plain, &other, 1, TContentLine::clSingle, 0);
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
  // Without the cache the count blocks still stand, with nothing counted; the curves' block needs the list.
  shd.ConfigLists.reset();
  const std::string none = shd.DisplayStr((1 << 12) | (1 << 14) | (1 << 15) | (1 << 16), nullptr);
  EXPECT_NE(none.find("ShdModules_NInConfig.Count = 0:  \r\n"), std::string::npos) << none;
  EXPECT_NE(none.find("ShdModules_ConfigNSubModShd.Count = 0:  \r\n"), std::string::npos) << none;
  EXPECT_NE(none.find("ShdModules_ConfigShdBits.Count = 0:  \r\n"), std::string::npos) << none;
  EXPECT_EQ(none.find("Beginning of each curve"), std::string::npos) << none;
}

// The inverter-circuit plot as it receives the test drawings' curves.
class PainterRecord final : public TShdCurvePainter {
 public:
  struct Paint {
    TProfile Curve{1, 0};
    int32_t Options = 0;
    uint32_t Color = 0;
    double Factor = 0;
    std::string Title;
  };
  void PaintIVShaded(const TProfile& aProfile, int32_t aOptions, uint32_t aColor, double aVoltFactor) override {
    Paint& p = Paints.emplace_back();
    p.Curve.CopyInst(&aProfile);
    p.Options = aOptions, p.Color = aColor, p.Factor = aVoltFactor, p.Title = Title;
  }
  void SetCurveTitle(const std::string& aTitle) override { Title = aTitle; }
  std::deque<Paint> Paints;
  std::string Title = "unset";
};

class CircuitAt final : public TShdInvCircuitView {
 public:
  explicit CircuitAt(TShdCircuitConditions aCond) : fCond(aCond) {}
  TShdCircuitConditions ShdConditions() const override { return fCond; }
  int32_t NModSerie() const override { return 1; }
  int32_t NSubModShdStr(int32_t, int32_t) const override { return 0; }
  const TShdModuleView* ModuleInv(int32_t, int32_t) const override { return nullptr; }

 private:
  TShdCircuitConditions fCond;
};

TEST_F(IVDrawing, TestDrawingOfTheSubModuleCurvesAtTheCircuitsConditions) {
  const CircuitAt circuit({800, 120, 40, 2.0});
  // Without a plot nothing is computed: the curves stay those of 1000 W/m².
  const double isc1000 = iv_testing::CurrentAtV(*shd.ShdSubModule_IVProfile[0], 0);
  EXPECT_TRUE(shd.PlotTest_ShdSubMod_IVProfiles(nullptr, circuit).HasNoErrorOrWarning());
  EXPECT_EQ(iv_testing::CurrentAtV(*shd.ShdSubModule_IVProfile[0], 0), isc1000);

  PainterRecord rec;
  EXPECT_TRUE(shd.PlotTest_ShdSubMod_IVProfiles(&rec, circuit).HasNoErrorOrWarning());
  ASSERT_EQ(rec.Paints.size(), 5u);
  // The demo module's 20-cell sub-modules: 2, 7, 13 and 20 cells shaded for 1 to 4 corners.
  const char* titles[] = {"Submod. not shaded", "2 cells shaded", "7 cells shaded", "13 cells shaded",
                          "20 cells shaded"};
  const uint32_t colors[] = {0x000000, 0x000080, 0x0000FF, 0x00FF00, 0xFF0000};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(rec.Paints[k].Title, titles[k]);
    EXPECT_EQ(rec.Paints[k].Color, colors[k]);
    EXPECT_EQ(rec.Paints[k].Options, 0);
    EXPECT_EQ(rec.Paints[k].Factor, 2.0);
  }
  EXPECT_EQ(rec.Title, "");
  // The unshaded sub-module is a third of the module at 800 W/m², 40 °C; the fully shaded one lives on the
  // diffuse 120 W/m² alone.
  const TProfile& lit = rec.Paints[0].Curve;
  EXPECT_NEAR(3 * iv_testing::VoltageAtI(lit, 0), shd.CaractV(800, 40, 0, 1, 1e-7), 0.01 * 40.9);
  EXPECT_NEAR(iv_testing::CurrentAtV(lit, 0), shd.CaractI(800, 40, 0, 1, 1e-7), 0.01 * 10.3);
  EXPECT_NEAR(iv_testing::CurrentAtV(rec.Paints[4].Curve, 0), shd.CaractI(120, 40, 0, 1, 1e-7), 0.03 * 1.2);
}

TEST_F(IVDrawing, TestDrawingOfTheSeriesSumsInBothOrders) {
  PainterRecord rec;
  EXPECT_TRUE(shd.TestAddCaractShd(&rec, nullptr).HasNoErrorOrWarning());
  ASSERT_EQ(rec.Paints.size(), 6u);
  const uint32_t colors[] = {0x000000, 0x000080, 0x0000FF, 0x0080FF, 0x00FF00, 0xFF0000};
  // Each partial sum's open-circuit voltage is the sum of its sub-modules' (series: voltages add at 0 A).
  double vocSum = 0;
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(rec.Paints[k].Color, colors[k]);
    if (k < 5) {
      vocSum += iv_testing::VoltageAtI(*shd.ShdSubModule_IVProfile[k], 0);
      EXPECT_NEAR(iv_testing::VoltageAtI(rec.Paints[k].Curve, 0), vocSum, 2e-3 * vocSum) << k;
    }
  }
  // Added from 4 down to 0 the final curve is the same: same Voc, same currents along the forward branch.
  const TProfile& up = rec.Paints[4].Curve;
  const TProfile& down = rec.Paints[5].Curve;
  EXPECT_NEAR(iv_testing::VoltageAtI(down, 0), iv_testing::VoltageAtI(up, 0), 2e-3 * vocSum);
  for (double f : {0.1, 0.3, 0.5, 0.7, 0.9})
    EXPECT_NEAR(iv_testing::CurrentAtV(down, f * vocSum), iv_testing::CurrentAtV(up, f * vocSum), 0.02 * 10.3) << f;
  // The last sum stays in the string curve until the test drawing empties it, which needs a plot.
  ASSERT_GT(shd.ShdString_IVProfile->NPtsEff, 2);
  shd.PlotTest_AddSerie(nullptr, nullptr);
  EXPECT_GT(shd.ShdString_IVProfile->NPtsEff, 2);
  shd.PlotTest_AddSerie(&rec, nullptr);
  EXPECT_EQ(shd.ShdString_IVProfile->NPtsEff, 0);
}

}  // namespace
}  // namespace tarvik
