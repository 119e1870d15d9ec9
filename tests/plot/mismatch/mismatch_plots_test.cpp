// The mismatch study's plan as plot content: the wiring of an input drawn segment by segment (checked against the
// plan worked out by hand), and what the plan shows of the strings and the inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <cmath>
#include <numbers>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "plot/engine/recording_canvas.h"
#include "plot/mismatch/mismatch_plots.h"
#include "project/array/main_array.h"
#include "tools/mismatch/mismatch_strings.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// 4 strings of 10 modules of 2 x 1 m (landscape), one per table, 2 tables per row, flat, pitch 4 m: tables
// 10 x 2.02 + 0.02 = 20.22 m long and 1.04 m wide; rows at y = 6.96 and 2.96 m; tables from x = 1.2 and 23.82 m.
struct TMismPlanFixture {
  TMainArray Array;
  TGridInverter Inverter;
  TMismatchStrings Study{&Array};
  explicit TMismPlanFixture(int aInputs) {
    Study.PVmodule->LongApp = 2;
    Study.PVmodule->LargApp = 1;
    Study.ModOrient = moLandScape;
    Study.NModSerieMism = 10;
    Study.NStringsChMism = 4;
    Study.NInverterMism = aInputs;
    Study.Inverter = &Inverter;
    Study.NbTablesInX = 2;
    Study.NbTablesInXModif = true;
    Study.PlaneTilt = 0;
    Study.Pitch = 4;
    Study.ConstructArray();
    Study.ConstructInverters(imGrouped, 50, 5);
  }
};

TEST(MismatchPlots, WiringOfAnInputSegmentBySegment) {
  TMismPlanFixture f(1);
  // Drops 0.1 x 20.22 = 2.022 m in from each end of a string, 0.4 x 1.04 = 0.416 m deep; the strings lie left of
  // the box (50 .. 51.8 m, centre 5.9 m high), so the stub runs 0.9 m to its left and the riser stands at 49.1 m.
  const std::vector<TMismSegment> expected = {
      {49.1, 5.9, 50, 5.9},
      {3.222, 6.96, 3.222, 6.544},     {19.398, 6.96, 19.398, 6.544},  // string 1
      {25.842, 6.96, 25.842, 6.544},   {42.018, 6.96, 42.018, 6.544},  // string 2
      {3.222, 6.544, 49.1, 6.544},     {49.1, 6.544, 49.1, 5.9},       // bus and riser of row 1
      {3.222, 2.96, 3.222, 2.544},     {19.398, 2.96, 19.398, 2.544},  // string 3
      {25.842, 2.96, 25.842, 2.544},   {42.018, 2.96, 42.018, 2.544},  // string 4
      {3.222, 2.544, 49.1, 2.544},     {49.1, 2.544, 49.1, 5.9},       // row 2
  };
  const std::vector<TMismSegment> got = MismInputWiring(f.Study, 1);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].X1, expected[k].X1, 1e-9) << k;
    EXPECT_NEAR(got[k].Y1, expected[k].Y1, 1e-9) << k;
    EXPECT_NEAR(got[k].X2, expected[k].X2, 1e-9) << k;
    EXPECT_NEAR(got[k].Y2, expected[k].Y2, 1e-9) << k;
  }
  EXPECT_TRUE(MismInputWiring(f.Study, 2).empty());
  // A box left of the strings is wired on its right side.
  f.Study.MismInverter(1)->OrigX = -10;
  const std::vector<TMismSegment> right = MismInputWiring(f.Study, 1);
  ASSERT_FALSE(right.empty());
  EXPECT_NEAR(right[0].X1, -8.2, 1e-9);
  EXPECT_NEAR(right[0].X2, -7.3, 1e-9);
  EXPECT_NEAR(right[5].X1, -7.3, 1e-9);  // the bus reaches the riser
}

TEST(MismatchPlots, PlanShowsStringsInputsAndTheSelectedWiring) {
  const struct {
    int inputs;
    size_t blueStrings;
  } cases[] = {{1, 0}, {2, 2}};
  for (const auto& c : cases) {
    TMismPlanFixture f(c.inputs);
    f.Study.NoInvSel = c.inputs;
    const TCurveSetContent content = MismLayoutContent(f.Study);
    EXPECT_TRUE(content.TitleLines.empty());  // a plan, under the graph choice that names it: no title of its own
    const size_t wiring = MismInputWiring(f.Study, c.inputs).size();
    ASSERT_EQ(content.Channels.size(), 4 + static_cast<size_t>(c.inputs) + wiring) << c.inputs;
    size_t blue = 0;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(content.Channels[k].Points.size(), 5u);  // a closed outline
      blue += content.Channels[k].Color == 0xFF0000 ? 1 : 0;
    }
    // One input keeps every string black; with two, the second input's strings 3 and 4 are blue, the others black.
    EXPECT_EQ(blue, c.blueStrings) << c.inputs;
    for (size_t k = 0; k < 4; ++k)
      EXPECT_TRUE(content.Channels[k].Color == 0xFF0000 || content.Channels[k].Color == 0x000000) << c.inputs << " " << k;
    // The boxes: dark green, the selected one of several violet, drawn with the strings' thin pen.
    for (size_t k = 4; k < 4 + static_cast<size_t>(c.inputs); ++k) {
      EXPECT_EQ(content.Channels[k].Line, TContentLine::clSingle) << c.inputs << " " << k;
      EXPECT_EQ(content.Channels[k].Color, c.inputs > 1 && k == 3 + static_cast<size_t>(c.inputs) ? 0xFF0080u : 0x004000u)
          << c.inputs << " " << k;
    }
    // A label per string ("Str_Short" and its number, shown while the table's width covers 2.5 mm of the page),
    // then one per box (shown while its length covers 5 mm).
    ASSERT_EQ(content.Texts.size(), 4 + static_cast<size_t>(c.inputs));
    for (size_t k = 0; k < 4; ++k) {
      const TContentText& t = content.Texts[k];
      EXPECT_EQ(t.Text, T("Str_Short") + "#" + std::to_string(k + 1));
      EXPECT_NEAR(t.SpanY, f.Study.GetTableWidth(), 1e-9);
      EXPECT_DOUBLE_EQ(t.MinSpanMm, 2.5);
      EXPECT_EQ(t.PosHor, 1);
    }
    const TModulestring& s3 = *f.Study.ModuleString(3);
    EXPECT_NEAR(content.Texts[2].At.X, s3.Sommets.P(1)->X + s3.Length / 2, 1e-9);
    EXPECT_NEAR(content.Texts[2].At.Y, s3.Sommets.P(1)->Y + s3.Width / 2, 1e-9);
    // Filled under the outlines: the strings light grey, the selected input's pale blue; the boxes pale green,
    // the selected one of several pink. The box's number stands at its centre.
    ASSERT_EQ(content.Areas.size(), 4 + static_cast<size_t>(c.inputs)) << c.inputs;
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(content.Areas[k].Color, content.Channels[k].Color == 0xFF0000 ? 0xF8E8DEu : 0xE2E2E2u) << k;
    for (size_t k = 4; k < 4 + static_cast<size_t>(c.inputs); ++k)
      EXPECT_EQ(content.Areas[k].Color, c.inputs > 1 && k == 3 + static_cast<size_t>(c.inputs) ? 0xFF80FFu : 0xB0FFB0u)
          << c.inputs << " " << k;
    EXPECT_EQ(content.Texts.back().OffsetYmm, 0);
    EXPECT_EQ(content.Texts.back().Text, "#" + std::to_string(c.inputs));
    EXPECT_NEAR(content.Texts.back().SpanX, 1.8, 1e-9);
    EXPECT_DOUBLE_EQ(content.Texts.back().MinSpanMm, 5);
  }
}

TEST(MismatchPlots, ParametricCurvesTitledByTheirStrings) {
  TMismPlanFixture f(1);
  std::vector<TMismParamSeries> series;
  for (const int n : {2, 4, 8, 16, 100}) {
    auto p = std::make_unique<TProfile>(3, 3);
    p->AddPoint(0, 0);
    p->AddPoint(5, 0.01 * n);
    p->AddPoint(5.5, 0.0121 * n);  // beyond the axis: not counted for its top
    series.push_back({n, std::move(p)});
  }
  const TCurveSetContent c = MismParametricContent(f.Study, mmVSquareDistrib, series);
  ASSERT_EQ(c.Channels.size(), 5u);
  EXPECT_EQ(c.Channels[0].Title, "2 strings");
  EXPECT_EQ(c.Channels[4].Title, "100 strings");
  EXPECT_NEAR(c.AxisX.ValMax, 5, 1e-12);
  EXPECT_NEAR(c.AxisY.ValMax, 1.0 * 1.06, 1e-9);  // the largest loss shown, 6 % above it
  // Each curve in the plot engine's colour of its channel: dark red, green, violet, navy, grey ($BBGGRR).
  const uint32_t colours[] = {0x000080, 0x008000, 0xFF0080, 0x800000, 0x808080};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(c.Channels[k].Color, colours[k]) << k;
  // The real system's curve: its loss at 1000 W/m² makes the top, though the axis stops at 990.
  std::vector<TMismParamSeries> wiring;
  auto p = std::make_unique<TProfile>(3, 2);
  p->AddPoint(0, 0);
  p->AddPoint(1000, 0.5);
  wiring.push_back({3, std::move(p)});
  const TCurveSetContent w = MismParametricContent(f.Study, mmRWiring, wiring);
  EXPECT_NEAR(w.AxisX.ValMax, 990, 1e-12);
  EXPECT_NEAR(w.AxisY.ValMax, 0.5 * 1.06, 1e-9);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(MismatchPlots, OneTableColouredByString) {
  // 3 strings per table of 2 module rows each: six rows of modules, two per string.
  TMismPlanFixture f(1);
  f.Study.NbModInStrWidth = 2;
  f.Study.NbStrInTable = 3;
  const TCurveSetContent c = MismTableContent(f.Study);
  EXPECT_TRUE(c.TitleLines.empty());
  const size_t along = 5;  // 10 modules on 2 rows
  ASSERT_EQ(c.Channels.size(), 1 + 6 * along);
  EXPECT_EQ(c.Channels[0].Line, TContentLine::clTriple);  // the table's outline
  const uint32_t expected[] = {0xA00000, 0xA00000, 0x0080FF, 0x0080FF, 0x008000, 0x008000};
  for (size_t row = 0; row < 6; ++row)
    for (size_t k = 0; k < along; ++k) EXPECT_EQ(c.Channels[1 + row * along + k].Color, expected[row]) << row;
  // A table 5 x 2.02 + 0.02 = 10.12 m long: shown whole; the module boxes leave 0.1 m gaps.
  EXPECT_NEAR(c.AxisX.ValMax, 10.12 + 1, 1e-9);
  EXPECT_NEAR(c.Channels[1].Points[0].X, 0.6, 1e-12);
  // A table 30 m long is shown over its first 20 m.
  f.Study.NModSerieMism = 30;
  f.Study.NbModInStrWidth = 1;
  EXPECT_NEAR(MismTableContent(f.Study).AxisX.ValMax, 21, 1e-9);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(MismatchPlots, HistogramOfTheStrings) {
  TMismPlanFixture f(1);
  // A Gaussian spread of 2 % cut at 3 widths: bins of 0.5 % from -6 %, 2 x 6 / 0.5 + 2 = 26 of them.
  f.Study.MismatchMode = mmGaussianDistrib;
  f.Study.VoltDistribWidth = 2;
  f.Study.NSigma = 3;
  f.Study.NStringDistrib = 21;
  f.Study.SetStringsMismDistribution();
  TMismHistogram h = MismStringsHistogram(f.Study);
  EXPECT_NEAR(h.Origin, -6, 1e-12);
  EXPECT_NEAR(h.Step, 0.5, 1e-12);
  ASSERT_EQ(h.Counts.size(), 26u);
  int total = 0;
  for (const int n : h.Counts) total += n;
  EXPECT_EQ(total, 21);
  EXPECT_EQ(h.Counts[12], 1);  // the middle string at 0, alone in its bin
  // The normal law over the bars: the histogram's own mean and spread, its area the 21 strings times the 0.5 %
  // bin (within the 0.3 % that lies beyond three spreads and the trapezoids' error), its peak N step / (s sqrt 2 pi).
  {
    const TCurveSetContent g = MismDistribContent(f.Study);
    ASSERT_EQ(g.Channels.size(), 2u);
    EXPECT_DOUBLE_EQ(g.BarWidth, 0.6);  // each bar 0.6 of its bin
    const std::vector<TContentPoint>& law = g.Channels[1].Points;
    ASSERT_EQ(law.size(), static_cast<size_t>(f.Study.NptsMism));
    EXPECT_NEAR(law.front().X, g.AxisX.ValMin, 1e-12);
    EXPECT_NEAR(law.back().X, g.AxisX.ValMax, 1e-12);
    double area = 0, peak = 0;
    for (size_t i = 1; i < law.size(); ++i) area += 0.5 * (law[i].Y + law[i - 1].Y) * (law[i].X - law[i - 1].X);
    for (const TContentPoint& p : law) peak = std::max(peak, p.Y);
    EXPECT_NEAR(area, 21 * 0.5, 0.01 * 21 * 0.5);
    // The bars stop at the axis's end: the 26th bin (centred at 6.5 %) is empty and not drawn.
    const std::vector<TContentPoint>& bars = g.Channels[0].Points;
    ASSERT_EQ(bars.size(), 25u);
    EXPECT_NEAR(bars.back().X, 6, 1e-12);
    double m = 0, m2 = 0;
    for (size_t i = 0; i < h.Counts.size(); ++i) {
      const double x = -6 + 0.5 * static_cast<double>(i);
      m += h.Counts[i] * x / 21;
      m2 += h.Counts[i] * x * x / 21;
    }
    const double sd = std::sqrt(m2 - m * m);
    EXPECT_NEAR(peak, 21 * 0.5 / (sd * std::sqrt(2 * std::numbers::pi)), 0.01 * peak);
  }
  // The wire lengths of the input's 4 strings: 20.22 m strings wired to a box 50 m along, the longest from the far
  // table of the upper row. Every string is counted once.
  f.Study.MismatchMode = mmRWiring;
  h = MismStringsHistogram(f.Study);
  const double longest = f.Study.MaxStringWireLength(1);
  EXPECT_NEAR(h.Step, std::max(std::round(longest / 15), 2.0), 1e-12);
  total = 0;
  for (const int n : h.Counts) total += n;
  EXPECT_EQ(total, 4);
  const TCurveSetContent c = MismDistribContent(f.Study);
  ASSERT_EQ(c.Channels.size(), 1u);  // lengths have no normal law drawn over them
  EXPECT_EQ(c.Channels[0].Kind, TContentCurveKind::ckHisto);
  // The lengths' axis runs from 0 to the longest wire, whatever the bins' step, and takes in the whole bin of it.
  EXPECT_NEAR(c.AxisX.ValMin, 0, 1e-12);
  const double lastBin = h.Step * std::round(longest / h.Step) + h.Step / 2;
  EXPECT_NEAR(c.AxisX.ValMax, std::max(longest, lastBin), 1e-9);
}

}  // namespace
}  // namespace tarvik

#include "../../tools/mismatch/mismatch_fixture.h"

namespace tarvik {
namespace {

// 3 strings of 10 demo modules (Vmp 41.2 V, Imp 9.71 A) on one input, their wires set to 100, 300 and 500 mOhm.
struct TMismStringsFixture {
  TMainArray Array;
  std::unique_ptr<TMismatchStrings> Study;
  TMismStringsFixture() {
    RegisterPVModuleClass();  // this program links no reader of module files by itself
    test::AddMismSubArray(Array, 10, 3, 1);
    Study = std::make_unique<TMismatchStrings>(&Array);
    Study->GetParamsFromSubArray(1);
    Study->ConstructArray();
    Study->ConstructInverters(imGrouped, 0, -1.8);
    test::SetMismStringResistances(*Study, {100, 300, 500});
    Study->NoInvSel = 1;
  }
};

// Each string's voltage lies below the string without resistance by its current times the resistance (V/A).
void ExpectShiftedBy(const TContentChannel& aRef, const TContentChannel& aString, double aVoltsPerAmp) {
  ASSERT_EQ(aRef.Points.size(), aString.Points.size());
  ASSERT_GT(aRef.Points.size(), 10u);
  for (size_t j = 0; j < aRef.Points.size(); ++j) {
    EXPECT_NEAR(aString.Points[j].Y, aRef.Points[j].Y, 1e-12) << j;
    EXPECT_NEAR(aRef.Points[j].X - aString.Points[j].X, aRef.Points[j].Y * aVoltsPerAmp, 1e-9) << j;
  }
}

TEST(MismatchPlots, StringsOfAnInputAgainstTheirResistances) {
  TMismStringsFixture f;
  TMismatchStrings& s = *f.Study;
  s.MismatchMode = mmRWiring;
  ASSERT_NEAR(s.RWSerieMax(1), 500, 1e-6);
  ASSERT_NEAR(s.RWSerieMin(1), 100, 1e-6);
  s.SetIVStringsCurve(1);
  const TCurveSetContent c = MismIVStringsContent(s);
  ASSERT_EQ(c.Channels.size(), 3u);
  // The string without resistance is 10 modules in series: 10 x the module's voltage at each current.
  const TProfile& m = *s.PVmodule->Module_IVProfile;
  for (size_t j = 0; j < c.Channels[0].Points.size(); ++j) {
    EXPECT_NEAR(c.Channels[0].Points[j].X, 10 * m.Pts[j].X, 1e-9) << j;
    EXPECT_NEAR(c.Channels[0].Points[j].Y, m.Pts[j].Y, 1e-12) << j;
  }
  ExpectShiftedBy(c.Channels[0], c.Channels[1], 0.5);
  ExpectShiftedBy(c.Channels[0], c.Channels[2], 0.1);
  EXPECT_NE(c.Channels[1].Title.find("= 500 mOhm/"), std::string::npos) << c.Channels[1].Title;
  EXPECT_NE(c.Channels[2].Title.find("= 100 mOhm/"), std::string::npos) << c.Channels[2].Title;
  EXPECT_EQ(c.Channels[0].Line, TContentLine::clDottedN);
  // Axes: from 0.8 x 10 x 41.2 V to the open circuit, from 0 to the short circuit, 5 % above.
  const double voc = 10 * m.Pts[static_cast<size_t>(m.NPtsEff - 1)].X, isc = m.Pts[0].Y;
  EXPECT_NEAR(c.AxisX.ValMin, 329.6, 1e-9);
  EXPECT_NEAR(c.AxisX.ValMax, voc + 0.05 * (voc - 329.6), 1e-9);
  EXPECT_NEAR(c.AxisY.ValMax, 1.05 * isc, 1e-9);
  // The worst string loses about Imp^2 x R = 9.71^2 x 0.5 = 47.1 W of 4000 W: -1.18 %.
  ASSERT_EQ(c.Texts.size(), 3u);
  const std::string loss = c.Texts[2].Text;
  const size_t eq = loss.find("= ");
  ASSERT_NE(eq, std::string::npos) << loss;
  EXPECT_NEAR(std::stod(loss.substr(eq + 2)), -1.18, 0.05) << loss;
}

TEST(MismatchPlots, AnInputWithoutStringsTitlesItsCurvesWithoutResistance) {
  // One string on two inputs: the first input holds none, and its smallest resistance is no string's.
  RegisterPVModuleClass();
  TMainArray few;
  test::AddMismSubArray(few, 10, 1, 2);
  TMismatchStrings s(&few);
  s.GetParamsFromSubArray(1);
  s.ConstructArray();
  s.ConstructInverters(imGrouped, 0, 0);
  ASSERT_EQ(s.NStringsInv(1), 0);
  s.MismatchMode = mmRWiring;
  s.NoInvSel = 1;
  s.SetIVStringsCurve(1);
  const TCurveSetContent c = MismIVStringsContent(s);
  ASSERT_EQ(c.Channels.size(), 3u);
  EXPECT_NE(c.Channels[2].Title.find("= 0 mOhm/"), std::string::npos) << c.Channels[2].Title;
}

TEST(MismatchPlots, StringsOfASpreadAtPlusAndMinusItsWidth) {
  TMismStringsFixture f;
  TMismatchStrings& s = *f.Study;
  s.MismatchMode = mmVSquareDistrib;
  s.VoltDistribWidth = 2;
  s.SetIVStringsCurve(1);
  const TCurveSetContent c = MismIVStringsContent(s);
  ASSERT_EQ(c.Channels.size(), 3u);
  // 2 % of the string's 412 V at 9.71 A: 8.24 V, so 0.8486 V/A up for the plus string, down for the minus one.
  const double perAmp = 0.02 * 412 / 9.71;
  ExpectShiftedBy(c.Channels[0], c.Channels[1], -perAmp);
  ExpectShiftedBy(c.Channels[0], c.Channels[2], perAmp);
  EXPECT_NE(c.Channels[1].Title.find(" +2.0 %"), std::string::npos) << c.Channels[1].Title;
  EXPECT_NE(c.Channels[2].Title.find(" -2.0 %"), std::string::npos) << c.Channels[2].Title;
  // Another mode has no strings to show: the frame only.
  s.MismatchMode = mmTArray;
  EXPECT_TRUE(MismIVStringsContent(s).Channels.empty());
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The shipped texts for this test only (the others read the bare keys of a program without texts).
struct TMismPlotTexts {
  TMismPlotTexts() : Own(!GlobalTexts) {
    if (Own) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  ~TMismPlotTexts() {
    if (Own) GlobalTexts.reset();
  }
  bool Own;
};

// The curves' titles say what differs: one weaker module of a string at 10 % less light is the module at 900
// W/m² against the rest of the string at 1000; the sum of a spread of 2 % says "-2.0 % to +2.0 %".
TEST(MismatchPlots, CurveTitlesOfTheWeakerModuleAndOfASpread) {
  const TMismPlotTexts texts;
  TMismStringsFixture f;
  TMismatchStrings& s = *f.Study;
  s.GlobRef = 1000;
  s.PrincCurrentDiff = 10;
  const struct {
    TMismMode mode;
    const char* first;
    const char* second;
  } cases[] = {
      {mmCurrent, "irradiance = 1000 W/m²", "irradiance = 900 W/m²"},
      {mmCurrStr, "string: irrad. = 1000 W/m²", "module: irrad. = 900 W/m²"},
  };
  for (const auto& c : cases) {
    s.PrincipleMode = c.mode;
    s.SetIVPrincipleCurve();
    for (const int plotMode : {1, 2}) {
      const TCurveSetContent p = MismPrincipleContent(s, plotMode);
      ASSERT_EQ(p.Channels.size(), 3u);
      EXPECT_EQ(p.Channels[0].Title, c.first) << c.mode;
      EXPECT_EQ(p.Channels[1].Title, c.second) << c.mode;
      // The axes are titled by the keys' texts as they stand, a blank and the unit in brackets.
      EXPECT_EQ(p.AxisX.Title, "string voltage [V]") << c.mode;
      EXPECT_EQ(p.AxisY.Title, plotMode == 1 ? "string current [A]" : "string power [W]") << c.mode;
    }
  }
  s.MismatchMode = mmGaussianDistrib;
  s.VoltDistribWidth = 2;
  s.NStringDistrib = 3;
  s.SetStringsMismDistribution();
  s.SetIVArrayCurves(1);
  const TCurveSetContent a = MismIVArrayContent(s);
  ASSERT_EQ(a.Channels.size(), 2u);
  const std::string& sum = a.Channels[1].Title;
  EXPECT_NE(sum.find(" (-2.0 % to +2.0 %)."), std::string::npos) << sum;
  EXPECT_EQ(sum.size(), sum.find(" (-2.0 % to +2.0 %).") + std::string(" (-2.0 % to +2.0 %).").size()) << sum;
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A plot of the dialog with the page layout it set for itself, before the frame takes room for its axes' labels
// and its proportions.
template <class TPlot>
struct TLaidOut : TPlot {
  using TPlot::TPlot;
  void AdjustPageLayout() override {
    TPlot::AdjustPageLayout();
    LaidOut = {this->MargeX, this->MargeY, this->CadreX, this->CadreY};
  }
  std::array<double, 4> LaidOut{};  // left, bottom, width, height
};

// The dialog's plots painted on a page of 800 x 500 pixels: each with its own margins, the principle and input
// curves' titles at their places from the frame's top, the plan's length axis over the array alone.
TEST(MismatchPlotClasses, EachPlotKeepsItsMarginsAndPlacesItsCurveTitles) {
  TMismStringsFixture f;
  TMismatchStrings& s = *f.Study;
  s.PrincipleMode = mmRWiring;
  s.SetIVPrincipleCurve();
  s.MismatchMode = mmRWiring;
  s.SetIVStringsCurve(1);
  TLaidOut<TMismatchTablePlot> table(s);
  TLaidOut<TMismatchLayoutPlot> layout(s);
  TLaidOut<TMismPrinciplePlot> princ(s, 2);
  TLaidOut<TMismPrincParamPlot> param(s);
  TLaidOut<TMismIVStringPlot> ivStrings(s);
  TLaidOut<TStringsDistribPlot> distrib(s);
  // left, bottom, frame width and height less the page's (-1: the engine's own)
  struct TCase {
    TMismPlot* plot;
    const std::array<double, 4>* laidOut;
    double left, bottom, rightInset, bottomInset;
    double legendBelowTopMm, legendBelowTopFrame;  // -1: no place of its own
    bool fourSides;  // graded axes on the top and right too (the plans: bottom and left only)
  };
  const TCase cases[] = {{&table, &table.LaidOut, 5, 5, 10, 10, -1, -1, false},
                         {&layout, &layout.LaidOut, 8, 8, 16, 16, -1, -1, false},
                         {&princ, &princ.LaidOut, -1, 8, -1, 18, 15, 0, true},
                         {&param, &param.LaidOut, -1, 8, -1, 18, -1, -1, true},  // its one curve untitled
                         {&ivStrings, &ivStrings.LaidOut, -1, -1, -1, -1, 0, 0.55, true},
                         {&distrib, &distrib.LaidOut, 12, 8, 15, 18, -1, -1, true}};
  for (const auto& c : cases) {
    TRecordingCanvas canvas(800, 500);
    c.plot->SetCanvas(&canvas, tPlotMode::pmImage);
    c.plot->BuildContent();
    c.plot->Paint();
    const std::string what = c.plot->Content.TitleLines.empty() ? "" : c.plot->Content.TitleLines[0];
    ASSERT_GT(c.plot->PageX, 0) << what;
    EXPECT_TRUE(c.plot->AxeX->Drawn[1].Drawn && c.plot->AxeY->Drawn[1].Drawn) << what;
    EXPECT_EQ(c.plot->AxeX->Drawn[2].Drawn, c.fourSides) << what;
    EXPECT_EQ(c.plot->AxeY->Drawn[2].Drawn, c.fourSides) << what;
    if (c.left >= 0) {
      EXPECT_NEAR((*c.laidOut)[0], c.left, 1e-9) << what;
    }
    if (c.bottom >= 0) {
      EXPECT_NEAR((*c.laidOut)[1], c.bottom, 1e-9) << what;
    }
    if (c.rightInset >= 0) {
      EXPECT_NEAR((*c.laidOut)[2], c.plot->PageX - c.rightInset, 1e-9) << what;
    }
    if (c.bottomInset >= 0) {
      EXPECT_NEAR((*c.laidOut)[3], c.plot->PageY - c.bottomInset, 1e-9) << what;
    }
    if (c.legendBelowTopMm >= 0) {
      // Each titled curve drawn moves the next title one line step down.
      double titled = 0;
      for (const TContentChannel& ch : c.plot->Content.Channels) titled += ch.Title.empty() ? 0 : 1;
      ASSERT_GT(titled, 0) << what;
      const double top = c.plot->MargeY + c.plot->CadreY;
      EXPECT_NEAR(c.plot->TextTitC.Y + titled * c.plot->TitCDY,
                  top - c.legendBelowTopMm - c.legendBelowTopFrame * c.plot->CadreY, 0.1)
          << what;  // (the frame, measured before its last fit to the page, may have moved a few hundredths)
      EXPECT_NEAR(c.plot->TextTitC.X, c.plot->MargeX + 5, 1e-6) << what;
    }
  }
  // The plan spans the array's length; the boxes, here within it, add nothing.
  ASSERT_GT(s.GetArraySizeX(), 1);
  EXPECT_NEAR(layout.Content.AxisX.ValMax, std::max(s.GetArraySizeX(), s.MismInverter(1)->OrigX + s.MismInverter(1)->Length + 1), 1e-9);
  // A principle plot tells a new case, whose axes are fitted afresh.
  EXPECT_FALSE(princ.CaseChanged);
  s.PrincipleMode = mmTArray;
  princ.BuildContent();
  EXPECT_TRUE(princ.CaseChanged);
  EXPECT_EQ(princ.PrincipleModeA, mmTArray);
}

TEST(MismatchPlotClasses, ARectangleHasItsFourCornersInTurn) {
  const TPoly2D r = TMismatchTablePlot::ConstructRect(0.5, 1, 20, 2);
  ASSERT_EQ(r.Count(), 4);
  const double x[] = {0.5, 20.5, 20.5, 0.5}, y[] = {1, 1, 3, 3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(r.P(k + 1)->X, x[k]) << k;
    EXPECT_DOUBLE_EQ(r.P(k + 1)->Y, y[k]) << k;
  }
}

}  // namespace
}  // namespace tarvik
