// The layout's developer descriptions: a module's corner grid (lines from the last down, the sub-modules named on
// the first lines), an input's places in rows of 32, the table's text without its last line end and empty outside
// a layout, and the states of the layout and its tables.
#include "project/modulelayout/ml_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"

namespace tarvik {
namespace {

std::vector<std::string> MldtLines(const std::string& s) {
  std::vector<std::string> r;
  size_t b = 0;
  for (size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2) r.push_back(s.substr(b, e - b));
  if (b < s.size()) r.push_back(s.substr(b));
  return r;
}

TMLTable& MldtTable(TModuleLayout& l) {
  TMLTable& t = l.AddMLTable(1);
  t.ModOrient = moLandScape;
  t.SubModLayout = slInLength;
  t.NDiodes = 3;
  t.ModLength = 1.65;
  t.ModWidth = 1.0;
  t.MainWidth = 3.4;
  t.MainHeight = 2.2;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.FillModules();
  return t;
}

TEST(MLDisplay, ModuleCornerGridFromTheLastLineDown) {
  TModuleLayout l;
  TMLTable& t = MldtTable(l);
  // A shade over the module's lowest third: the two corners of grid line 1 and none above.
  TPoly2D s;
  for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {5.0, -1.0}, {5.0, t.YModOrig + 0.2}, {-1.0, t.YModOrig + 0.2}})
    s.AddXY(x, y);
  t.Shades.push_back(s);
  t.SetShadesToModules();
  const std::vector<std::string> lines = MldtLines(DisplayStr(*t.Module(1), 1 << 8));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "NoModule = 1, SubLayout = InLength, ModOrient = LandScape");
  EXPECT_EQ(lines[1], "Corners shaded state: ");
  // Four lines of two corners, line 4 first; the first three name sub-modules 3, 2 and 1.
  const char* heads[] = {"Corners Line #4   ", "Corners Line #3   ", "Corners Line #2   ", "Corners Line #1   "};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(lines[2 + k].starts_with(heads[k])) << lines[2 + k];
  EXPECT_NE(lines[2].find("SubMod #3, ShadedArea = 0.0000 m²"), std::string::npos) << lines[2];
  EXPECT_NE(lines[4].find("SubMod #1"), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5].find("SubMod"), std::string::npos) << lines[5];
  // Line 1 holds the two shaded corners (state 1, inside the shade), line 2 none.
  EXPECT_EQ(lines[5].substr(18, 12), "     1     1");
  EXPECT_EQ(lines[4].substr(18, 12), "     0     0");
}

TEST(MLDisplay, TableTextEndsAndBelongsToALayout) {
  TModuleLayout l;
  TMLTable& t = MldtTable(l);
  const std::string six = DisplayStr(t, 1 << 6, 1);
  EXPECT_EQ(six, "NoTable =  1, NoLigTable =  0, NoColTable =  0, NModules =   4, NModAttr =   0");
  const std::string five = DisplayStr(t, 1 << 5, 1);
  EXPECT_TRUE(five.starts_with("Submodule #1\r\nLB = (")) << five;
  EXPECT_FALSE(five.ends_with("\n"));
  const std::string three = DisplayStr(t, 1 << 3, 1);
  EXPECT_FALSE(three.ends_with("\n"));
  EXPECT_FALSE(three.ends_with("\r"));
  EXPECT_NE(three.find("4 modules defined, 0 attributed to strings"), std::string::npos) << three;
  EXPECT_TRUE(DisplayStr(t, 1 << 20, 1).empty());
  TMLTable alone;
  EXPECT_TRUE(DisplayStr(alone, 0xFF, 1).empty());
  t.ModLayoutState = mlDefStrings;
  l.ModLayoutGlobState = mlDefInverters;
  EXPECT_EQ(DisplayStr(l, 1 << 12), "ModLayoutGlobState = DefInverters\r\nNoTable =  1, ModLayoutState = DefStrings\r\n");
}

TEST(MLDisplay, InputPlacesInRowsOf32) {
  TModuleLayout l;
  TMLTable& t = l.AddMLTable(1);
  t.ModLength = 1.0, t.ModWidth = 0.5, t.MainWidth = 20.5, t.MainHeight = 1.0;
  t.ModSpacingX = t.ModSpacingY = 0;
  t.FillModules();
  ASSERT_GE(t.Modules.size(), 20u);
  TInvCircuit c(1, 2, 20);  // 40 places
  for (int k = 1; k <= 20; ++k) ASSERT_TRUE(c.AttributeModule(*t.Module(k), 2, k));
  const std::vector<std::string> lines = MldtLines(DisplayStr(c, 1 << 4));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "NModTot = 40, N Mod. attributed = 20");
  EXPECT_TRUE(lines[1].starts_with("NoMLTableIndex   1 "));
  EXPECT_TRUE(lines[3].starts_with("NoMLTableIndex  33 "));
  // String 1 is empty, string 2 holds modules 1..20 of table 1: positions 21..40.
  EXPECT_EQ(lines[1].substr(19, 8), "  0:  0:");
  EXPECT_EQ(lines[4].substr(19, 8), " 13: 14:");
  EXPECT_EQ(lines[3].substr(19, 4), "  1:");
  // Eight positions of 4 characters, then two blanks, four groups.
  EXPECT_EQ(lines[1].size(), 19u + 4 * (8 * 4 + 2));
  EXPECT_EQ(lines[3].size(), 19u + 8 * 4 + 2);
}

}  // namespace
}  // namespace tarvik
