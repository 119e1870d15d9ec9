// The shaded-cells study on the demo module (72 cells, 3 bypass diodes): the hot spot of shaded cells, one module
// and a string with shaded sub-modules, checked against what bypass diodes do by hand (a bypassed sub-module of
// three takes a third of the power), and the current forced through shaded cells.
#include "plot/array/shaded_cell_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "components/iv_shading/pv_module_shd.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

class ShadedCellPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    TPVModule mod;
    TDOSStr f(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    mod.Read(f);
    if (!mod.IsValidModel()) mod.SetFullModele();
    ASSERT_TRUE(mod.IsValidModel());
    ASSERT_EQ(mod.NCelS, 72);
    ASSERT_EQ(mod.NDiode, 3);
    Shd.CopyInstShd(mod, msArrCharact);
    Pmax = Shd.PMaxPV(1000, 45, 1, 1e-5);
  }
  static bool HasText(const TCurveSetContent& c, const std::string& aText) {
    return std::any_of(c.Texts.begin(), c.Texts.end(),
                       [&](const TContentText& t) { return t.Text.find(aText) != std::string::npos; });
  }
  static std::vector<std::string> Titles(const TCurveSetContent& c) {
    std::vector<std::string> v;
    for (const TContentChannel& ch : c.Channels)
      if (!ch.Title.empty()) v.push_back(ch.Title);
    return v;
  }
  // The largest "Pmpp" label's power, read back from the maximum-power dots (V x I at each mark).
  static double LargestMarkPower(const TCurveSetContent& c) {
    double p = 0;
    for (const TContentMark& m : c.Marks) p = std::max(p, m.At.X * m.At.Y);
    return p;
  }
  TPVModuleShd Shd;
  double Pmax = 0;
};

TEST(ShadedCellReversePoint, SolvesTheDissipatedPowerOnEachStraightPiece) {
  // I = 5 - 0.1 V between -10 V and 0 V: V (5 - 0.1 V) = -20 W gives V = (50 - sqrt(3300)) / 2.
  const std::vector<TContentPoint> iv{{-20, 7}, {-10, 6}, {0, 5}, {1, 4}};
  double v = 0, i = 0;
  ASSERT_TRUE(ShdReversePowerPoint(iv, 20, v, i));
  EXPECT_NEAR(v, (50 - std::sqrt(3300.0)) / 2, 1e-9);
  EXPECT_NEAR(v * i, -20, 1e-9);
  // 100 W lies on the piece below -10 V, on the same straight line.
  ASSERT_TRUE(ShdReversePowerPoint(iv, 100, v, i));
  EXPECT_NEAR(v * (5 - 0.1 * v), -100, 1e-9);
  // More than the curve ever dissipates (140 W at -20 V): no point.
  EXPECT_FALSE(ShdReversePowerPoint(iv, 200, v, i));
}

TEST_F(ShadedCellPlot, ReverseStudyTitlesItsCellsAndMarksTheHotSpot) {
  struct TCase {
    int32_t NCellRev;
    std::vector<std::string> Titles;
  };
  const std::vector<TCase> cases{
      {1, {T("UnshadedCell"), T("ShadedCell")}},
      {5, {"5 " + T("UnshadedCells"), T("FirstCell"), T("SecondCell"), T("ThirdCell"), T("OtherCells"),
           "5 " + T("ShadedCells")}},
  };
  for (const TCase& k : cases) {
    TShadedCellStudy s;
    s.StudyKind = tShdCellStudy::scCellReverse;
    s.NCellRev = k.NCellRev;
    const TCurveSetContent c = ShadedCellContent(Shd, s);
    EXPECT_EQ(Titles(c), k.Titles) << k.NCellRev;
    // The last shaded curve in a violet double line.
    const TContentChannel* last = nullptr;
    for (const TContentChannel& ch : c.Channels)
      if (ch.Number == 2) last = &ch;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Line, TContentLine::clDouble);
    EXPECT_EQ(last->Color, 0xFF0080u);
    // Each red dot dissipates its power (V x I = -P for P of 10, 20, 40, 60 W), at the cell temperature that
    // power gives through the cells' area: T = Tmod + P / (U A n).
    ASSERT_FALSE(c.Marks.empty());
    const double area = Shd.CellArea();
    ASSERT_GT(area, 0);
    for (const TContentMark& m : c.Marks) {
      const double p = -m.At.X * m.At.Y;
      EXPECT_GT(m.At.X, c.AxisX.ValMin);
      const bool level = std::fabs(p - 10) < 0.01 || std::fabs(p - 20) < 0.01 || std::fabs(p - 40) < 0.01 ||
                         std::fabs(p - 60) < 0.01;
      EXPECT_TRUE(level) << p;
      const double t = 45 + p / (29 * area * k.NCellRev);
      EXPECT_TRUE(HasText(c, ReStr(t, 0, 0) + " ")) << p << " W: " << t;
    }
  }
}

TEST_F(ShadedCellPlot, OneModuleWithAndWithoutBypassDiodes) {
  // Without diodes: every shaded-cell curve drawn, the module's resultant in black, no diode loss.
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 0;
  s.NCellShaded = 2;
  TCurveSetContent c = ShadedCellContent(Shd, s);
  const auto titles0 = Titles(c);
  EXPECT_NE(std::find(titles0.begin(), titles0.end(), T("ResultantShadedModule")), titles0.end());
  EXPECT_FALSE(HasText(c, T("DiodeLoss")));
  EXPECT_EQ(Shd.NDiode, 3) << "the module's diodes are given back";
  // One cell at 20 % of the light limits the whole module to the shaded cell's current: far below its maximum.
  EXPECT_LT(LargestMarkPower(c), 0.5 * Pmax);

  // With 3 diodes, one cell shaded: its sub-module (24 cells) is bypassed, the other two give about two thirds
  // of the power, less the diode's drop.
  s = {};
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 3;
  s.NCellShaded = 1;
  c = ShadedCellContent(Shd, s);
  EXPECT_EQ(s.NCellSubMod, 24);
  int others = 0;
  for (const TContentChannel& ch : c.Channels) others += ch.Number == 5;
  EXPECT_EQ(others, 2);
  const auto titles3 = Titles(c);
  EXPECT_NE(std::find(titles3.begin(), titles3.end(), T("ResultantShadedSubModule")), titles3.end());
  EXPECT_TRUE(HasText(c, T("DiodeLoss")));
  const double ratio = LargestMarkPower(c) / Pmax;
  EXPECT_GT(ratio, 0.60);
  EXPECT_LT(ratio, 2.0 / 3.0);
}

TEST_F(ShadedCellPlot, ForcedCurrentIsCarriedByTheDiodeOrHeatsTheShadedCell) {
  // Above the diode's current, with diodes: the diode carries it.
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 3;
  s.ForcedCurrent = 9;
  TCurveSetContent c = ShadedCellContent(Shd, s);
  EXPECT_TRUE(s.ForcedProtected);
  EXPECT_TRUE(HasText(c, T("ProtectionByBypassDiode")));
  // Its two lines read over the curves, and stay inside the frame near the Y axis.
  for (const std::string& line : {T("ProtectionByBypassDiode"), std::string("P = ")}) {
    const auto t = std::find_if(c.Texts.begin(), c.Texts.end(),
                                [&](const TContentText& k) { return k.Text.starts_with(line); });
    ASSERT_NE(t, c.Texts.end()) << line;
    EXPECT_TRUE(t->OnBackground && t->ClearOfLeftMargin) << line;
    if (line == "P = ") {
      const std::string tc = T("T_Short") + "c =";
      const size_t k = t->Text.find(tc);
      ASSERT_NE(k, std::string::npos) << t->Text;
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(t->Text[k + tc.size()]))) << t->Text;
    }
  }
  // The shaded cells' curve (violet, untitled) starts where the diode takes the current.
  const auto violet = std::find_if(c.Channels.begin(), c.Channels.end(), [](const TContentChannel& k) {
    return k.Number == 2 && k.Title.empty() && k.Points.size() > 3;
  });
  ASSERT_NE(violet, c.Channels.end());
  for (const TContentPoint& q : violet->Points) EXPECT_GE(q.X, violet->Points.front().X - 1e-9);
  // ... and no cell temperature is given for the forced current.
  EXPECT_FALSE(HasText(c, T("T_Short") + T("Cell")));
  EXPECT_FALSE(HasText(c, T("Destroyed")));

  // Without diodes the shaded cell is driven into reverse: P = -I V, and at 9 A it is far beyond 180 °C.
  s = {};
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 0;
  s.ForcedCurrent = 9;
  c = ShadedCellContent(Shd, s);
  EXPECT_FALSE(s.ForcedProtected);
  EXPECT_LT(s.ForcedVoltage, 0);
  EXPECT_NEAR(s.ForcedPower, -9 * s.ForcedVoltage, 1e-9);
  EXPECT_NEAR(s.ForcedCellTemp, 45 + s.ForcedPower / (29 * Shd.CellArea()), 0.01);
  EXPECT_GT(s.ForcedCellTemp, 180);
  EXPECT_TRUE(HasText(c, T("Destroyed")));
  // Its texts stand at Vf while it is on the axis, else 2 mm right of the left margin; "Destroyed" 20 mm further.
  for (const double forced : {9.0, 9.9}) {
    s.ForcedCurrent = forced;
    c = ShadedCellContent(Shd, s);
    const auto at = [&](const std::string& aStart) {
      return std::find_if(c.Texts.begin(), c.Texts.end(),
                          [&](const TContentText& k) { return k.Text.starts_with(aStart); });
    };
    const auto v = at("V = "), d = at(T("Destroyed"));
    ASSERT_NE(v, c.Texts.end()) << forced;
    ASSERT_NE(d, c.Texts.end()) << forced;
    const bool visible = s.ForcedVoltage > c.AxisX.ValMin;
    EXPECT_DOUBLE_EQ(v->At.X, visible ? s.ForcedVoltage : c.AxisX.ValMin) << forced;
    EXPECT_DOUBLE_EQ(v->OffsetXmm, visible ? 0 : 2) << forced;
    EXPECT_DOUBLE_EQ(d->OffsetXmm, v->OffsetXmm + 20) << forced;
  }

  // A current not yet placed starts at 0.8 of the diode's current, and stays where it was put afterwards.
  s = {};
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 3;
  (void)ShadedCellContent(Shd, s);
  EXPECT_GT(s.ForcedCurrent, 0);
  const double placed = s.ForcedCurrent;
  (void)ShadedCellContent(Shd, s);
  EXPECT_EQ(s.ForcedCurrent, placed);
}

// A module whose bypass diodes state no reverse voltage (0, not negative) is drawn with the usual -0.7 V, as a
// module stating -0.7 V is, and keeps its own value; another voltage draws other curves.
// The lines that place the curves read apart from them: 0 V and the forced current heavy, the short-circuit segment
// long-dotted; the diode line of the information block in bold, the half-cut cells' warning on a bold line in orange.
TEST_F(ShadedCellPlot, ReferenceLinesAndTheInfoBlockKeepTheirStyles) {
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scOneModule;
  s.NDiodeReq = 0;
  s.ForcedCurrent = 5;
  TCurveSetContent c = ShadedCellContent(Shd, s);
  const auto lineOf = [&](int aNumber, uint32_t aColour, TContentLine aLine) {
    return std::any_of(c.Channels.begin(), c.Channels.end(), [&](const TContentChannel& ch) {
      return ch.Number == aNumber && ch.Color == aColour && ch.Line == aLine;
    });
  };
  constexpr uint32_t kBlack = 0, kOrange = 0x0080FF;
  const struct {
    int Number;
    uint32_t Colour;
    TContentLine Line;
    const char* What;
  } lines[] = {{9, kBlack, TContentLine::clTriple, "0 V"},
               {1, kOrange, TContentLine::clTriple, "forced current"},
               {1, kBlack, TContentLine::clDottedL, "short-circuit segment"}};
  for (const auto& l : lines) EXPECT_TRUE(lineOf(l.Number, l.Colour, l.Line)) << l.What;
  ASSERT_FALSE(c.ColumnLines.empty());
  EXPECT_EQ(c.ColumnLines[0], T("ModuleWithoutDiodes"));
  ASSERT_EQ(c.ColumnLinesBold.size(), c.ColumnLines.size());
  EXPECT_TRUE(c.ColumnLinesBold[0]);
  EXPECT_FALSE(c.ColumnLinesBold[1]);
  EXPECT_TRUE(c.ColumnCells.empty());
  Shd.SubModLayout = slTwinHalfCells;
  c = ShadedCellContent(Shd, s);
  ASSERT_EQ(c.ColumnCells.size(), 1u);
  EXPECT_EQ(c.ColumnCells[0].Text, T("HalfCuttedCellNotTreated"));
  EXPECT_EQ(c.ColumnCells[0].Color, kOrange);
  ASSERT_LT(c.ColumnCells[0].Line, c.ColumnLinesBold.size());
  EXPECT_TRUE(c.ColumnLinesBold[c.ColumnCells[0].Line]);
}

// Each study starts its curve titles where its curves leave room: across the frame from its left side, down from
// its top.
TEST_F(ShadedCellPlot, EachStudyPlacesItsLegendClearOfItsCurves) {
  const struct {
    tShdCellStudy Kind;
    bool PV;
    double XFrame, XMm, BelowTop;
  } cases[] = {{tShdCellStudy::scCellReverse, false, 0.7, 0, 4},
               {tShdCellStudy::scOneModule, false, 0.55, 0, 4},
               {tShdCellStudy::scStringArray, false, 0.5, 0, 3},
               {tShdCellStudy::scStringArray, true, 0, 5, 22},
               {tShdCellStudy::scNbCellsEffect, true, 0, 5, 16}};
  for (const auto& k : cases) {
    TShadedCellStudy s;
    s.StudyKind = k.Kind;
    s.PVMode = k.PV;
    const TCurveSetContent c = ShadedCellContent(Shd, s);
    ASSERT_TRUE(c.LegendPlace.has_value());
    const TContentLegendPlace& p = *c.LegendPlace;
    EXPECT_TRUE(p.XFromMarge && p.YFromMarge && p.YFromFrameEnd);
    EXPECT_DOUBLE_EQ(p.XFrame, k.XFrame) << static_cast<int>(k.Kind) << k.PV;
    EXPECT_DOUBLE_EQ(p.XMm, k.XMm) << static_cast<int>(k.Kind) << k.PV;
    EXPECT_DOUBLE_EQ(p.YMm, -k.BelowTop) << static_cast<int>(k.Kind) << k.PV;
  }
  // The cells' count study in I-V: at 0.5 V on its voltage axis.
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scNbCellsEffect;
  const TCurveSetContent c = ShadedCellContent(Shd, s);
  ASSERT_TRUE(c.LegendPlace.has_value());
  EXPECT_NEAR(c.AxisX.ValMin + c.LegendPlace->XFrame * (c.AxisX.ValMax - c.AxisX.ValMin), 0.5, 1e-9);
}

// The scales the user steps stay over the repaints of the same study; another mode gives the study's axes again.
TEST_F(ShadedCellPlot, TheUsersScalesStayUntilTheStudyChanges) {
  TRecordingCanvas canvas(800, 600);
  TCaractOmbrePlot plot(&Shd);
  plot.Study.StudyKind = tShdCellStudy::scOneModule;
  plot.Study.NDiodeReq = 3;
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  EXPECT_EQ(plot.ScaleUpDownBits, 1 | 2 | 16);  // X, Y and the voltage's lower end
  plot.Paint();
  plot.Paint();
  const double up = plot.AxeX->ValUp;
  plot.OnClickScaleUpDown(plot.AxeX, true, false);
  const double stepped = plot.AxeX->ValUp;
  ASSERT_GT(stepped, up);
  plot.Paint();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, stepped);
  plot.Study.PVMode = true;
  plot.Paint();
  plot.Study.PVMode = false;
  plot.Paint();
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, up);
}

TEST_F(ShadedCellPlot, AModuleWithoutADiodeReverseVoltageIsDrawnWithTheUsualOne) {
  const auto curves = [this](double aVRev) {
    Shd.VRevDiode = aVRev;
    TShadedCellStudy s;
    s.StudyKind = tShdCellStudy::scOneModule;
    s.NDiodeReq = 3;
    s.ForcedCurrent = 9;
    const TCurveSetContent c = ShadedCellContent(Shd, s);
    std::vector<double> ys;
    for (const TContentChannel& ch : c.Channels)
      for (const TContentPoint& p : ch.Points) ys.push_back(p.Y);
    return ys;
  };
  const std::vector<double> usual = curves(-0.7);
  const std::vector<double> none = curves(0.0);
  EXPECT_DOUBLE_EQ(Shd.VRevDiode, 0.0);
  ASSERT_FALSE(usual.empty());
  EXPECT_EQ(none, usual);
  EXPECT_NE(curves(-1.5), usual);
}

TEST_F(ShadedCellPlot, StringWithOneShadedSubModuleLosesASixth) {
  // Two modules of three diodes in series, one sub-module fully shaded: five of six sub-modules produce.
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scStringArray;
  s.NDiodeReq = 3;
  s.NModSerie = 2;
  s.NSubModTot = 6;
  s.NCellShaded = 24;
  s.NSubMod1Shaded = 1;
  s.TauxOmbrage = 0.9;
  const TCurveSetContent c = ShadedCellContent(Shd, s);
  EXPECT_EQ(c.TitleLines.front(), T("PartialShadingStringXXModules", {"2"}));
  int shaded = 0, lit = 0;
  for (const TContentChannel& ch : c.Channels) {
    shaded += ch.Number == 3;
    lit += ch.Number == 4;
  }
  EXPECT_EQ(shaded, 1);
  EXPECT_EQ(lit, 5);
  // The unshaded reference dot is 2 Pmax; the shaded string's best is about 5/6 of it.
  EXPECT_NEAR(LargestMarkPower(c), 2 * Pmax, 0.01 * Pmax);
  double best = 0;
  for (const TContentMark& m : c.Marks)
    if (m.At.X * m.At.Y < 1.9 * Pmax) best = std::max(best, m.At.X * m.At.Y);
  EXPECT_GT(best / (2 * Pmax), 0.76);
  EXPECT_LT(best / (2 * Pmax), 5.0 / 6.0);
  // The shaded string's Pmpp labels keep clear of the unshaded array's (the first one written), not of each other.
  std::vector<const TContentText*> labels;
  for (const TContentText& t : c.Texts)
    if (t.Text.rfind("Pmpp", 0) == 0) labels.push_back(&t);
  ASSERT_GE(labels.size(), 2u);
  const int ref = static_cast<int>(labels.front() - c.Texts.data());
  for (size_t k = 1; k < labels.size(); ++k) EXPECT_EQ(labels[k]->KeepApartFrom, ref) << labels[k]->Text;
}

TEST_F(ShadedCellPlot, PowerCurvesAndTheEffectOfTheShadedCellCount) {
  TShadedCellStudy s;
  s.StudyKind = tShdCellStudy::scNbCellsEffect;
  s.NbCellsKind = 2;
  s.PVMode = true;
  const TCurveSetContent c = ShadedCellContent(Shd, s);
  EXPECT_EQ(s.NDiodeReq, 3);
  const auto titles = Titles(c);
  ASSERT_EQ(titles.size(), 7u);
  EXPECT_EQ(titles[1], T("SubmoduleWithXXShadedCells", {"1"}));
  EXPECT_EQ(titles.back(), T("FullyShadedSubmodule"));
  // The unshaded sub-module's power tops near a third of the module's maximum (the axis is Pmax / 3).
  double top = 0;
  for (const TContentPoint& p : c.Channels[1].Points) top = std::max(top, p.Y);
  EXPECT_NEAR(top, Pmax / 3, 0.03 * Pmax / 3);
  EXPECT_NEAR(c.AxisY.ValMax, Pmax / 3, 1e-6);
}

}  // namespace
}  // namespace tarvik
