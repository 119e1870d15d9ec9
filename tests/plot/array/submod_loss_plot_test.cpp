// The loss of a shaded string of 20 demo modules (3 bypass diodes each) against its shaded sub-modules: none
// costs nothing, one bypassed sub-module of 60 costs about a sixtieth, the whole string shaded costs what one
// half-shaded sub-module loses against a lit one, more strings on the input share the loss differently, and a
// module whose sub-modules lie across its width is refused.
#include "plot/array/submod_loss_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/plot_styles.h"
#include "util/files/dos_str.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

class SubModLossPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    TPVModule mod;
    TDOSStr f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod.Read(f);
    if (!mod.IsValidModel()) mod.SetFullModele();
    ASSERT_EQ(mod.NDiode, 3);
    Shd.CopyInstShd(mod, msArrCharact);
  }
  TPVModuleShd Shd;
  TSubModLossStudy Study;
};

TEST_F(SubModLossPlot, LossFromNoneToTheWholeStringShaded) {
  Shd.SubModLayout = slInLength;
  const TSubModLossCurves c = SubModLossCurves(Shd, Study);
  ASSERT_FALSE(c.Refused);
  ASSERT_EQ(c.NSubModules, 60);
  for (const auto& curve : c.Loss) ASSERT_EQ(curve.size(), 61u);
  const auto& one = c.Loss[0];
  EXPECT_DOUBLE_EQ(one[0].Y, 0);
  // One sub-module bypassed of 60: a sixtieth of the power, and a little more for the diode's drop.
  EXPECT_GT(one[1].Y, 100.0 / 60 * 0.9);
  EXPECT_LT(one[1].Y, 100.0 / 60 * 1.6);
  // Every sub-module alike shaded: the string loses what one shaded sub-module loses against a lit one.
  // The sub-module's curves lit and half shaded, made here by the module at the study's conditions.
  Shd.CreatesProfiles(msModLayout);
  ASSERT_FALSE(Shd.SetShdSubModules_IVProfile(Study.GlobInc, Study.GlobInc * Study.DiffFraction / 100, Study.TempPann,
                                              1, Shd.NDiode)
                   .HasFatalError());
  TProfile lit(1, 0), shd(1, 0);
  lit.CopyInst(Shd.ShdSubModuleProfile(0));
  shd.CopyInst(Shd.ShdSubModuleProfile(2));
  double v = 0, i = 0;
  const double pLit = lit.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
  const double pShd = shd.MaximumProduit(1e-4, v, i, 3, 0.995, 0.98);
  EXPECT_NEAR(one.back().Y, 100 * (1 - pShd / pLit), 0.5);
  // The losses never exceed the fully shaded linear model by much, and stay positive.
  for (const auto& curve : c.Loss)
    for (const TContentPoint& p : curve) {
      EXPECT_GE(p.Y, -0.5) << p.X;
      EXPECT_LE(p.Y, 100.5) << p.X;
    }
  // With two strings on the input, a third of the first string shaded loses more than the single string (the
  // input's voltage follows the unshaded string).
  EXPECT_GT(c.Loss[1][20].Y, c.Loss[0][20].Y);
  const TCurveSetContent content = SubModLossContent(c, Study.NModules);
  EXPECT_EQ(content.AxisX.ValMax, 60);
  ASSERT_NE(content.Channel(1), nullptr);
  EXPECT_EQ(content.Channel(1)->Title, "MPPT on One string");
  // How to read it, at 0.44 of the 60 sub-modules (26): the two strings' electrical loss, the 20 % of the linear
  // model of a lower cell shaded and the axis, each a dot, joined by lines, with what they stand for.
  ASSERT_EQ(content.Marks.size(), 3u);
  EXPECT_DOUBLE_EQ(content.Marks[0].At.X, 26);
  EXPECT_DOUBLE_EQ(content.Marks[0].At.Y, c.Loss[1][26].Y);
  EXPECT_DOUBLE_EQ(content.Marks[1].At.Y, 20);
  EXPECT_DOUBLE_EQ(content.Marks[2].At.Y, 0);
  std::vector<std::string> texts;
  for (const TContentText& t : content.Texts) texts.push_back(t.Text);
  for (const char* t : {"Electrical loss", "Linear shading", "Module fraction shaded", "(between 1 cell and 6 cells)",
                        "Bottom submodules", "Fraction of bottom cell shaded: model not applicable"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  // The bottom third of the sub-modules, at the top of the frame.
  bool third = false;
  for (const TContentSegment& g : content.Segments)
    third = third || (g.From.Y == 92 && g.To.Y == 92 && g.From.X == 0 && g.To.X == 20);
  EXPECT_TRUE(third);
  // Each arrow has its head: two strokes back from its tip.
  const auto heads = [&](TContentPoint aTip, uint32_t aColour) {
    return std::count_if(content.Segments.begin(), content.Segments.end(), [&](const TContentSegment& g) {
      return g.From.X == aTip.X && g.From.Y == aTip.Y && g.Color == aColour;
    });
  };
  EXPECT_EQ(heads({26, c.Loss[1][26].Y}, 0xFF0080), 2);
  EXPECT_EQ(heads({26, 20}, 0), 2);
  EXPECT_EQ(heads({20, 92}, 0), 2);
  // The grey band between the two linear models is filled, from the origin to the frame's right side.
  ASSERT_EQ(content.Areas.size(), 1u);
  const double lf = c.Loss[0].back().Y;
  ASSERT_EQ(content.Areas[0].Points.size(), 3u);
  EXPECT_DOUBLE_EQ(content.Areas[0].Points[1].X, 60);
  EXPECT_DOUBLE_EQ(content.Areas[0].Points[1].Y, lf / 6);
  EXPECT_DOUBLE_EQ(content.Areas[0].Points[2].Y, lf);
  EXPECT_EQ(content.Areas[0].Color, 0xE2E2E2u);
  // The two linear models in doubled dash-dot, the third's line in doubled long mixed dashes, as the plot draws them.
  for (const auto& [title, line, fmt] :
       {std::tuple{"Linear, submod. fully shaded", TContentLine::clDotLineMDbl, TLineFmt::lfDotLineMDbl},
        std::tuple{"Linear, lower cell shaded", TContentLine::clDotLineMDbl, TLineFmt::lfDotLineMDbl},
        std::tuple{"1/3 of submodules shaded", TContentLine::clMixtLDbl, TLineFmt::lfMixtLDbl}}) {
    const auto ch = std::find_if(content.Channels.begin(), content.Channels.end(),
                                 [&](const TContentChannel& k) { return k.Title == title; });
    ASSERT_NE(ch, content.Channels.end()) << title;
    EXPECT_EQ(ch->Line, line) << title;
    EXPECT_EQ(LineFmtOfContent(ch->Line), fmt) << title;
  }
  // The third's line is named along it too, upright and bold.
  EXPECT_TRUE(std::any_of(content.Texts.begin(), content.Texts.end(), [](const TContentText& t) {
    return t.Text == "1/3 of submodules shaded" && t.Dir == 90 && t.Bold && t.SizePt == 14 && t.OffsetXmm == -3;
  }));
}

TEST_F(SubModLossPlot, SubModulesAcrossTheWidthAreRefusedForCrystallineModulesOnly) {
  // A thin-film module is not refused, whatever its stated layout.
  Shd.SubModLayout = slInWidth;
  const tModTechnol technol = Shd.Technol;
  Shd.Technol = mtCdTe;
  ASSERT_TRUE(Shd.IsThinFilm());
  EXPECT_FALSE(SubModLossCurves(Shd, Study).Refused);
  Shd.Technol = technol;
  ASSERT_FALSE(Shd.IsThinFilm());
  const TSubModLossCurves c = SubModLossCurves(Shd, Study);
  EXPECT_TRUE(c.Refused);
  const TCurveSetContent content = SubModLossContent(c, Study.NModules);
  EXPECT_EQ(content.Channels.size(), 0u);
  // Two bold orange lines of 14 points in the middle of the frame, the second 6 mm lower.
  ASSERT_EQ(content.Texts.size(), 2u);
  const struct {
    const char* Text;
    double Dy;
  } lines[] = {{"This tool is only pertinent for a PV crystalline module", 0},
               {"for which the sub-modules are disposed in length", -6}};
  for (size_t k = 0; k < 2; ++k) {
    const TContentText& t = content.Texts[k];
    EXPECT_EQ(t.Text, lines[k].Text);
    EXPECT_DOUBLE_EQ(t.At.X, 30);
    EXPECT_DOUBLE_EQ(t.At.Y, 60);
    EXPECT_DOUBLE_EQ(t.OffsetYmm, lines[k].Dy);
    EXPECT_EQ(t.PosHor, 1);
    EXPECT_TRUE(t.Bold);
    EXPECT_EQ(t.SizePt, 14);
    EXPECT_EQ(t.Color, 0x0080FF);
  }
}

}  // namespace
}  // namespace tarvik
