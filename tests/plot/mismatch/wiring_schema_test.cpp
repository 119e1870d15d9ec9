// The sketch of a sub-array's wiring: what is drawn of many strings and modules, the title of the layout and of the
// inverters, and the inverters reached.
#include <gtest/gtest.h>

#include <string>

#include "plot/wiring/wiring_schema.h"
#include "project/losses/wiring_resistance.h"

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

}  // namespace
}  // namespace tarvik
