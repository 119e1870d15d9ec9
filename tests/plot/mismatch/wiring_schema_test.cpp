// The sketch of a sub-array's wiring: what is drawn of many strings and modules, the title of the layout and of the
// inverters, and the inverters reached.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/wiring/wiring_schema.h"
#include "project/losses/wiring_resistance.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

size_t DottedLines(const TCurveSetContent& c) {
  size_t n = 0;
  for (const TContentChannel& ch : c.Channels) n += ch.Line == TContentLine::clDottedN && ch.Color == 0xFF0000 ? 1 : 0;
  return n;
}

TEST(WiringSchema, StringsAndModulesBeyondSixAbbreviated) {
  TWiringResistance w;
  w.TypeLayout = 1;
  w.NMPPTEff = 1;
  TWiringSchemaInputs in;
  in.NStringCh = 10;
  in.NModSerie = 20;
  const TWiringSchema s = WiringSchemaContent(w, in);
  EXPECT_EQ(s.Content.TitleLines.front(), "10 parallel strings");
  // Six columns: the fifth a dotted line, the other five each with their third module dotted.
  EXPECT_EQ(DottedLines(s.Content), 1u + 5u);
  size_t modules = 0;
  for (const TContentChannel& ch : s.Content.Channels) modules += ch.Points.size() == 5 && ch.Color == 0 ? 1 : 0;
  EXPECT_EQ(modules, 5u * 5u + 2u);  // five symbols in each drawn column, the main box and the inverter
  EXPECT_EQ(s.NInvEff, 1);
  // Every column is wired, the dotted one too: two levels and two drops each.
  size_t wires = 0;
  for (const TContentChannel& ch : s.Content.Channels)
    wires += ch.Line == TContentLine::clSingle && ch.Color == 0xFF0000 ? 1 : 0;
  EXPECT_EQ(wires, 6u * 4u);
  // The third of six module places (centre 12 x (3 - 3.5) = -6) is a dotted line from the fourth module's lower
  // edge (6 - 4.2 = 1.8) down to 6 below its own centre (-12).
  bool thirdDotted = false;
  for (const TContentChannel& ch : s.Content.Channels)
    if (ch.Line == TContentLine::clDottedN && ch.Points.size() == 2 && ch.Points[0].X == 12 &&
        std::abs(ch.Points[0].Y - 1.8) < 1e-9 && std::abs(ch.Points[1].Y + 12) < 1e-9)
      thirdDotted = true;
  EXPECT_TRUE(thirdDotted);
  // Few strings and modules: nothing abbreviated.
  in.NStringCh = 3;
  in.NModSerie = 4;
  EXPECT_EQ(DottedLines(WiringSchemaContent(w, in).Content), 0u);
}

TEST(WiringSchema, TitlesOfGroupsAndInverters) {
  const struct {
    int16_t layout, groups, mains;
    int32_t strings, inverters, inputs, perInverter;
    bool multi;
    std::string title;
    int32_t invEff;
  } cases[] = {
      {2, 4, 1, 28, 1, 1, 1, false, "4 groups of 7 parallel strings", 1},
      {1, 1, 8, 16, 4, 8, 2, true, "16 parallel strings on 8 MPPT inputs (4 inverters)", 4},
      {1, 1, 7, 14, 4, 7, 2, true, "14 parallel strings on 7 MPPT inputs (4 concerned inverters)", 4},
      {1, 1, 3, 12, 3, 3, 1, false, "12 parallel strings on 3 inverters", 3},
      {2, 4, 1, 10, 1, 1, 1, false, "4 groups of 2 parallel strings", 1},  // 2.5: a half to the even neighbour
  };
  for (const auto& c : cases) {
    TWiringResistance w;
    w.TypeLayout = c.layout;
    w.NGroupP = c.groups;
    w.NMPPTEff = c.mains;
    TWiringSchemaInputs in;
    in.NStringCh = c.strings;
    in.NModSerie = 10;
    in.NInverter = c.inverters;
    in.NInvMPPT = c.inputs;
    in.InverterNbMPPT = c.perInverter;
    in.UsesMultiMPPT = c.multi;
    const TWiringSchema s = WiringSchemaContent(w, in);
    EXPECT_EQ(s.Content.TitleLines.front(), c.title);
    EXPECT_EQ(s.NInvEff, c.invEff) << c.title;
    // At most three inverter symbols, each a box and a diagonal, with two main wires each.
    size_t lime = 0;
    for (const TContentChannel& ch : s.Content.Channels) lime += ch.Color == 0x00FF00 ? 1 : 0;
    EXPECT_EQ(lime, 2u * static_cast<size_t>(std::min(3, c.invEff))) << c.title;
  }
}

TEST(WiringSchema, MainCircuitBySystemKind) {
  const struct {
    tSystemType system;
    size_t limeWires, texts;
  } cases[] = {
      {stGrid, 2, 0},     // one inverter at y 0 with its two wires
      {stBattery, 6, 4},  // battery, fuse, controller and user, with their labels
      {stDCGrid, 0, 0},   // the sketch ends at the main box
      {stPumping, 0, 0},
  };
  for (const auto& c : cases) {
    TWiringResistance w;
    w.TypeLayout = 1;
    w.NMPPTEff = 1;
    TWiringSchemaInputs in;
    in.NStringCh = 4;
    in.NModSerie = 4;
    in.SystemType = c.system;
    const TWiringSchema s = WiringSchemaContent(w, in);
    size_t lime = 0;
    for (const TContentChannel& ch : s.Content.Channels) {
      if (ch.Color != 0x00FF00) continue;
      ++lime;
      // The main circuit's wires are triple; only the switch's contact is a single stroke.
      const bool contact = ch.Points.size() == 2 && ch.Points.front().X == ch.Points.back().X &&
                           std::abs(ch.Points.back().Y - ch.Points.front().Y) <= 1.5;
      if (!contact) {
        EXPECT_EQ(ch.Line, TContentLine::clTriple) << static_cast<int>(c.system) << " at x " << ch.Points.front().X;
      }
    }
    EXPECT_EQ(lime, c.limeWires) << static_cast<int>(c.system);
    ASSERT_EQ(s.Content.Texts.size(), c.texts) << static_cast<int>(c.system);
    if (c.system == stGrid) {
      // The two main wires of the single inverter run at y 4 and -4 from the main box (x 128) to the inverter.
      std::vector<double> ys;
      for (const TContentChannel& ch : s.Content.Channels)
        if (ch.Color == 0x00FF00) {
          EXPECT_EQ(ch.Points.front().X, 128);
          EXPECT_EQ(ch.Points.back().X, 182.5);
          ys.push_back(ch.Points.front().Y);
        }
      EXPECT_EQ(ys, (std::vector<double>{4, -4}));
    }
    if (c.system == stBattery) {
      EXPECT_EQ(s.Content.Texts[0].Text, T("Battery", toCapital));
      EXPECT_EQ(s.Content.Texts[3].Text, T("User", toCapital));
      EXPECT_EQ(s.Content.Texts[3].PosHor, 2);  // right-aligned at the frame's edge
    }
  }
}

TEST(WiringSchema, OneUnitAsLongOnBothAxes) {
  TWiringResistance w;
  TWiringSchemaInputs in;
  in.NStringCh = 4;
  in.NModSerie = 4;
  // A wide canvas widens the x range until a unit of x is as long as one of y; a narrow one keeps the range the
  // sketch needs.
  for (const int width : {900, 300}) {
    TRecordingCanvas canvas(width, 300);
    TWiringPlot plot(tPlotMode::pmBitMap);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.SetSketch(&w, in);
    plot.Paint();
    if (width == 900) {
      EXPECT_GT(plot.XMax(), 204.5);
      EXPECT_NEAR(plot.MmPerUnitX(), plot.MmPerUnitY(), 1e-6 * plot.MmPerUnitY());
    } else {
      EXPECT_EQ(plot.XMax(), 204.5);
    }
    EXPECT_EQ(plot.Content.AxisX.ValMax, plot.XMax()) << width;
  }
}

}  // namespace
}  // namespace tarvik
