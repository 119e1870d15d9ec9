// The layout's developer descriptions: a module's corner grid (lines from the last down, the sub-modules named on
// the first lines), an input's places in rows of 32, the table's text without its last line end and empty outside
// a layout, and the states of the layout and its tables; a module's outline, a table's sub-array, sizes and
// shades, the table list's blocks, the layout's columns per orientation and its inputs, the attribution's settings,
// and nothing for the bits a class does not know (hand-written texts).
#include "project/modulelayout/ml_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "project/fake_scene.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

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
  // The module list: its two heading lines, then every module's grid in list order.
  ASSERT_EQ(t.Modules.size(), 4u);
  std::string list = "Shaded corners and ShadedAreas of acc submodule\r\nNoMod SubM Corner#1 #2 #3 #4  Shaded area\r\n";
  for (int32_t i = 1; i <= 4; ++i) list += DisplayStr(*t.Module(i), 1 << 8) + "\r\n";
  EXPECT_EQ(DisplayStr(t.Modules, 1 << 4), list);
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

// Two tables of the fixture's 3.4 x 2.2 m (four modules each, centred: columns from x 0.04, rows from y 0.09) in
// lines 1 and 2 of orientation 1.
void MldtTwoRows(TModuleLayout& l) {
  const char* names[] = {"Row A", "Row B"};
  for (int i = 0; i < 2; ++i) {
    TMLTable& t = MldtTable(l);
    t.Comment = names[i];
    t.NoOrient3D = 1;
    t.ModLayoutState = mlSetModules;
    t.NoLigTable = i + 1;
    t.NoColTable = 1;
    t.X3DRotOrig = 30;
    t.Y3DRotOrig = i == 0 ? -5 : 0.5;
    t.XPlotOrig = 1;
    t.YPlotOrig = i == 0 ? 1 : 6.5;
  }
  l.MLTable(1)->Module(1)->NoStringPar = 3;
  l.MLTable(1)->Module(2)->NoStringPar = 5;
}

TEST(MLDisplay, ModuleOutlineAndTableBlocks) {
  TModuleLayout l;
  TMLTable& t = MldtTable(l);
  t.Comment = "Row A";
  // Module 4 (row 2, column 2) from x 0.04 + 1.67 and y 0.09 + 1.02, 1.65 x 1.0 m.
  EXPECT_EQ(DisplayStr(*t.Module(4), 1 << 5),
            "\r\n4 points:\nPoint_1: X = 1.710, Y = 1.110\nPoint_2: X = 3.360, Y = 1.110\nPoint_3: X = 3.360, Y = 2.110\n"
            "Point_4: X = 1.710, Y = 2.110");
  // The outline described is the module's own, as it stands (here moved off its grid place).
  t.Module(4)->Sommets.TranslationXY(1, 0);
  EXPECT_TRUE(DisplayStr(*t.Module(4), 1 << 5).ends_with("Point_4: X = 0.710, Y = 2.110")) << DisplayStr(*t.Module(4), 1 << 5);
  EXPECT_TRUE(DisplayStr(t, 1, 1).starts_with("Row A,  Self TMLTable = "));
  // The layout has no array: the table's sub-array and module are not assigned, the sizes are the table's.
  const std::vector<std::string> two = MldtLines(DisplayStr(t, 1 << 2, 1));
  const std::vector<std::string> expected{
      "NoSubArrayPar = 1: not assigned",
      "MLTable.PVModule Not assigned: generic default sizes ! ",
      "PVModule sizes: Width = 1.650, Length = 1.000, ModOrient = LandScape",
      "Table: MainWidth = 3.40, MainHeight = 2.20, NModules = 4, NLigMod = 2, NColMod = 2",
      "Modules positioning parameters: ",
      "XFillPos    = 2, YFillPos    = 2, ModSpacingX = 0.02, ModSpacingY = 0.02",
  };
  ASSERT_EQ(two.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(two[i], expected[i]) << i;
  EXPECT_EQ(two.back(), "ModXMin = 0.04, ModXMax = 3.36, ModYMin = 0.09, ModYMax = 2.11");
  // A shade under the table's lower 0.29 m: its count, the sheds' shade width and its outline.
  TPoly2D s;
  for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {5.0, -1.0}, {5.0, 0.29}, {-1.0, 0.29}}) s.AddXY(x, y);
  t.Shades.push_back(s);
  const std::vector<std::string> four = MldtLines(DisplayStr(t, 1 << 4, 1));
  ASSERT_EQ(four.size(), 3u);
  EXPECT_EQ(four[0], "Shades: nb of polygons = 1");
  EXPECT_EQ(four[1], "ShadeWidth for sheds = 0.290");
  EXPECT_EQ(four[2], s.DisplayStr(1, 3));
}

TEST(MLDisplay, TableListBlocks) {
  TModuleLayout l;
  MldtTwoRows(l);
  const std::vector<std::string> pos = MldtLines(DisplayStr(TMLTables{l}, 1 << 16, 0));
  ASSERT_EQ(pos.size(), 4u);
  EXPECT_EQ(pos[0], "Tables positioning");
  EXPECT_EQ(pos[1], "NoL NoTble Orient NoLig NoCol    X3D    Y3D XOrig YOrig, MLState ");
  EXPECT_TRUE(pos[2].starts_with("  1      1      1     1     1   30.0   -5.0   1.0   1.0, SetModules, ")) << pos[2];
  EXPECT_TRUE(pos[3].ends_with("  Row B")) << pos[3];
  const std::vector<std::string> line = MldtLines(DisplayStr(TMLTables{l}, 1 << 12, 2));
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0], "Line #2, NoTableBeg = 2, NoTableEnd = 2");
  EXPECT_EQ(line[2], "  2      2      1     2     1   1.0   6.5  Row B");
  const std::vector<std::string> counts = MldtLines(DisplayStr(TMLTables{l}, 1 << 18, 0));
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[2], "  1      1     4    2    2      2      3      5 LandScape, SetModules, \"Row A\"");
  EXPECT_EQ(counts[3], "  2      2     4    2    2      0      0      0 LandScape, SetModules, \"Row B\"");
  const std::vector<std::string> modules = MldtLines(DisplayStr(TMLTables{l}, 1 << 19, 0));
  ASSERT_EQ(modules.size(), 11u);  // two header lines, then each table's line end and its four modules
  EXPECT_EQ(modules[1], "NoTbl NoOrient NoMod NoLig NoCol  XOrig  YOrig NoStr NoSub NoInv");
  EXPECT_EQ(modules[3], "     1     1       2     1     2   1.71   0.09     5     1     0");
  // Bits 0 to 3: each table's own description with those bits, between line ends.
  EXPECT_EQ(DisplayStr(TMLTables{l}, 1, 0), "\r\n" + DisplayStr(*l.MLTable(1), 1, 1) + "\r\n\r\n" +
                                           DisplayStr(*l.MLTable(2), 1, 1) + "\r\n");
}

TEST(MLDisplay, LayoutColumnsPerOrientation) {
  // No variant: no orientation count, still one orientation column (and the whole system's in front).
  TModuleLayout l;
  MldtTwoRows(l);
  l.SetPlaneValues(1, 800, 100, 20, 40);
  l.FOmbreDiff[1] = 0.25;
  l.DateOmbreM = {12, 1, 2, 17, 30, 0};
  l.TotalAreaGlob[0] = l.TotalAreaGlob[1] = 40;
  l.ShadedAreaGlob[0] = l.ShadedAreaGlob[1] = 10;
  const std::vector<std::string> in = MldtLines(DisplayStr(l, 1));
  ASSERT_EQ(in.size(), 9u);
  EXPECT_EQ(in[0], "Input data;02/01/12 " + TrimSpaces(T("AtXX", {""})) + " 17h30, Values for NOrient = 0");
  EXPECT_EQ(in[1], "GlobPlane;;800.00 W/m2;");
  EXPECT_EQ(in[3], "DiffPlane;;100.00 W/m2;");
  EXPECT_EQ(in[7], "FOmbreDiff;;0.250;");
  const std::vector<std::string> res = MldtLines(DisplayStr(l, 1 << 1));
  ASSERT_EQ(res.size(), 9u);
  EXPECT_EQ(res[2], "TotalAreaGlob;40.0;40.0;Tous les subfields de chaque orientation");
  EXPECT_EQ(res[4], "Area ratio;25.00%;25.00%;ShadedAreaGlob / ModulesAreaGlob");
  const std::vector<std::string> fact = MldtLines(DisplayStr(l, 1 << 3));
  ASSERT_EQ(fact.size(), 12u);
  for (const std::string& row : fact)
    if (row.starts_with("FactShd")) {
      EXPECT_TRUE(row.ends_with("%;;")) << row;
    }
  // Two inputs: one of two modules of 1.65 m² (one sub-module each without a module of its own), one empty.
  for (int32_t k = 1; k <= 2; ++k) {
    l.InvCircuits.push_back(std::make_unique<TInvCircuit>(k, 1, 2));
    l.InvCircuits.back()->NoInvCircuit = k;
    l.InvCircuits.back()->NoOrientChPar = 1;
  }
  ASSERT_TRUE(l.InvCircuits[0]->AttributeModule(*l.MLTable(1)->Module(3), 1, 1));
  ASSERT_TRUE(l.InvCircuits[0]->AttributeModule(*l.MLTable(1)->Module(4), 1, 2));
  l.InvCircuits[0]->InvCSelected = true;
  const std::vector<std::string> inputs = MldtLines(DisplayStr(l, 1 << 4));
  ASSERT_EQ(inputs.size(), 12u);
  EXPECT_EQ(inputs[1], "Results for the 2 InvCircuits;");
  EXPECT_EQ(inputs[5], "ShadesArea;0.0;ModulesArea;3.3;Area Ratio;0.0%;");
  EXPECT_EQ(inputs[6], "NSubModShdTot;0;NSubModTotal;2;NSubMod Ratio;0.0%;");
  EXPECT_EQ(inputs[10], "ShadesArea;0.0;ModulesArea;0.0;Area Ratio;0.0%;");
  const std::vector<std::string> sel = MldtLines(DisplayStr(l, 1 << 8));
  ASSERT_EQ(sel.size(), 4u);
  EXPECT_EQ(sel[2], "NoInvCircuit = 1, InvSelected =   True");  // BoolStr's field of 6
  EXPECT_EQ(sel[3], "NoInvCircuit = 2, InvSelected =  False");
  const std::vector<std::string> orient = MldtLines(DisplayStr(l, 1 << 13));
  ASSERT_EQ(orient.size(), 8u);
  EXPECT_EQ(orient[0], "Orientations in SubArrays: ");
  // The tables by their names of option 2 (no field kind: their places), 20 characters.
  const std::string name1 = T("Row_Short", toCapital) + "#1 " + T("Col_Short", toCapital) + "#1";
  std::string cell = name1.substr(0, 20);
  cell.resize(20, ' ');
  EXPECT_EQ(orient[2], "Table  " + cell + ": NoOrientPar = 1");
  EXPECT_EQ(orient[5], "InvCirc 1                   : NoOrientChPar = 1");
}

// A user's number format with a thousands character: the developer texts keep plain reals, so that a value of
// 1000 and up stays one field of the layout's semicolon-separated rows.
TEST(MLDisplay, ThousandsCharacterStaysOutOfTheTexts) {
  struct TRestore {
    ~TRestore() { ResetThreadGlobalVars(); }
  } restore;
  ThreadGlobalVars().ThousandCar = ',';
  TModuleLayout l;
  MldtTwoRows(l);
  l.TotalAreaGlob[0] = l.TotalAreaGlob[1] = 12345;
  const std::vector<std::string> res = MldtLines(DisplayStr(l, 1 << 1));
  ASSERT_GE(res.size(), 3u);
  EXPECT_EQ(res[2], "TotalAreaGlob;12345.0;12345.0;Tous les subfields de chaque orientation");
  TMLTable& t = *l.MLTable(1);
  t.MainWidth = 1234.5;
  const std::vector<std::string> one = MldtLines(DisplayStr(t, 1 << 1, 1));
  ASSERT_EQ(one.size(), 3u);
  EXPECT_TRUE(one[2].starts_with("MainWidth = 1234.500, MainHeight = ")) << one[2];
}

TEST(MLDisplay, ModuleNameKindAndTheScenesOrientations) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->SetParentObj(&sa);
  sa.PVModule->Commercial = std::make_unique<TCommercial>(sa.PVModule.get());
  sa.PVModule->Commercial->Model = "TSM-400 Mono";
  TModuleLayout& l = *v->ModuleLayout;
  TMLTable& t = MldtTable(l);
  t.NoSubArrayPar = sa.SubArrayID;
  TModule& m = *t.Module(2);
  m.NoStringPar = 4;
  m.NoInvCircuitPar = 2;
  // A placed module is of kind 2 and written by its own name (its place), not by the PV module's model.
  m.Name = "Row=1, Col=2";
  EXPECT_EQ(DisplayStr(m, 1), "Row=1, Col=2");
  EXPECT_EQ(DisplayStr(m, 1 << 1),
            "\r\nKind = 2\r\nNoSubArrayPar = " + std::to_string(sa.SubArrayID) + "\r\nNoStringPar = 4\r\n");
  EXPECT_EQ(DisplayStr(m, 1 << 2), ", Kind = 2, NoSubArrayPar =" + IntStr(sa.SubArrayID, 3) +
                                       ", NoStringPar =  4, NoInverterPar =  2\r\n");
  // A table of no sub-array: the name and the kind stay.
  t.NoSubArrayPar = 99;
  EXPECT_EQ(DisplayStr(m, 1), "Row=1, Col=2");
  EXPECT_TRUE(DisplayStr(m, 1 << 2).starts_with(", Kind = 2, NoSubArrayPar = 99")) << DisplayStr(m, 1 << 2);
  // The orientations end with the scene's: each field's (bit 9) before the scene's own (bit 8).
  const std::string head = "Orientations in Shading 3D fields:\r\n";
  EXPECT_TRUE(DisplayStr(l, 1 << 13).ends_with(head)) << DisplayStr(l, 1 << 13);
  v->ShdScene = std::make_unique<TFakeScene>();
  EXPECT_TRUE(DisplayStr(l, 1 << 13).ends_with(head + "Scene blocks 512\r\nScene blocks 256\r\n"))
      << DisplayStr(l, 1 << 13);
}

// The factors fixture of one table of four 1.0 x 0.5 m modules: two on an input of two places (400 W unshaded,
// 300 W shaded), two on one of four (800 W both), module 1 shaded over 0.2 of its 0.5 m2, the plane 800 W/m2 of
// which 200 diffuse. By hand: 4 x 200 = 800 W unshaded; the linear estimate takes module 1's beam share
// 600 x 0.4 / 800 = 0.3 off its 200 W: 740 W; 2 x 150 + 2 x 200 = 700 W shaded. Losses of the normal power: 7.50 %
// linear, 5.00 % electrical, 12.50 % in all; of the beam (600 of the 800): 60 / 600 = 10.00 % and 40 / 600 = 6.67 %,
// three quarters of them of the whole irradiance: 7.50 % and 5.00 %.
TEST(MLDisplay, TableAreasPowersAndFactorsOfTheShadingHour) {
  TModuleLayout l;
  TMLTable& t = l.AddMLTable(0);
  t.ModLength = 1.0, t.ModWidth = 0.5, t.MainWidth = 4 * 1.02 - 0.02, t.MainHeight = 0.5;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.NoOrient3D = 1;
  t.NoMLTable = 3;
  t.FillModules();
  ASSERT_EQ(t.Modules.size(), 4u);
  for (const auto& [places, glEff, shaded] : {std::tuple{2, 400.0, 300.0}, {4, 800.0, 800.0}}) {
    auto c = std::make_unique<TInvCircuit>(static_cast<int32_t>(l.InvCircuits.size()) + 1, 1, places);
    c->PmppGlEff = c->PmppShdLin = glEff;
    c->PmppShaded = shaded;
    l.InvCircuits.push_back(std::move(c));
  }
  for (size_t k = 0; k < 4; ++k) t.Modules[k]->NoInvCircuitPar = k < 2 ? 1 : 2;
  t.Modules[0]->ShadedAreas = {0.2, 0.2};  // the module, all on its first sub-module
  l.SetPlaneValues(1, 800, 200, 0, 25);
  l.CosIncML[1] = 0.9;
  l.FOmbreAlb[1] = 0.3;
  l.DateOmbreM = {26, 6, 21, 13, 45, 0};
  const std::string pc = TUnits::UName(uiPCent), w = TUnits::UName(uiW);
  const std::vector<std::string> eight = MldtLines(DisplayStr(t, 1 << 8, 1));
  const std::vector<std::string> expected8{
      "DateOmbreM = 21/06/26 13:45, NoSubField = 3, NoOrient3D = 1",
      "GlobPlane  = 800.0, BeamPlane = 600.0, DiffPlane = 200.0, AlbPlane = 0.0",
      "ModulesArea = 2.000, ShadedArea = 0.200, Area ratio = 10.00" + pc,
      "PmppBase_SF = 800.0" + w + ", PmppNormal_SF = 800.0" + w + ", PmppShdLin_SF = 740.0" + w +
          ", PmppShaded_SF = 700.0" + w,
      "Ombre Lin/Normal = 7.50" + pc,
      ", Ombre Elec/Normal = 5.00" + pc,
      ", Ombre Shaded = Elec+Lin/Normal = 12.50" + pc,
  };
  EXPECT_EQ(eight, expected8);
  const std::vector<std::string> nine = MldtLines(DisplayStr(t, 1 << 9, 1));
  const std::vector<std::string> expected9{
      "FactShd_Global = 12.50" + pc,      "FactShd_Beam_Lin = 10.00" + pc, "FactShd_Beam_Elec = 6.67" + pc,
      "FactRelLoss_Beam_Lin = 7.50" + pc, "FactRelLoss_Beam_Elec = 5.00" + pc, "FactShd_Diffuse = 0.00" + pc,
      "FactShd_Albedo = 30.00" + pc,      "RelLoss_Diffuse = 0.00" + pc,   "RelLoss_Albedo = 0.00" + pc,
  };
  EXPECT_EQ(nine, expected9);
  // Without inputs' powers only the base power is written.
  for (auto& c : l.InvCircuits) c->PmppGlEff = 0;
  const std::vector<std::string> bare = MldtLines(DisplayStr(t, 1 << 8, 1));
  ASSERT_EQ(bare.size(), 4u);
  EXPECT_EQ(bare[3], "PmppBase_SF = 0.0" + w);
}

TEST(MLDisplay, StringsAttributionSettings) {
  TModuleLayout l;
  TStringsAttrib a(l, nullptr);
  a.TablesRows = frUndef;
  a.ModuleRows = frTwoRow;
  a.NoLigTables = 2;
  a.DirVertTables = -1;
  a.NoTableInGroup = 3;
  EXPECT_EQ(DisplayStr(a, 1 | 2 | 8),
            "TablesRows = , TablesOrient  = Vertical, TablesOrigin  = BottomLeft, TablesMode = LefToRightAlign\r\n"
            "ModuleRows = TwoRow, ModulesOrient = Horizontal, ModulesOrigin = BottomLeft, ModulesMode = "
            "LefToRightAlign\r\n"
            "NoLigTables = 2, NoColTables = 0, DirHorizTables = 0, DirVertTables = -1, NoTableInGroup = 3\r\n");
}

TEST(MLDisplay, BitsAClassDoesNotKnowGiveNothing) {
  TModuleLayout l;
  MldtTwoRows(l);
  l.InvCircuits.push_back(std::make_unique<TInvCircuit>(1, 1, 2));
  TStringsAttrib a(l, nullptr);
  EXPECT_TRUE(DisplayStr(*l.MLTable(1)->Module(1), 1 << 3).empty());
  EXPECT_TRUE(DisplayStr(l.MLTable(1)->Modules, 1 << 3).empty());
  EXPECT_TRUE(DisplayStr(TMLTables{l}, 1 << 5, 1).empty());
  EXPECT_TRUE(DisplayStr(l, 1 << 5).empty());
  EXPECT_TRUE(DisplayStr(*l.InvCircuits[0], 1).empty());
  EXPECT_TRUE(DisplayStr(l.InvCircuits, 1).empty());
  EXPECT_TRUE(DisplayStr(a, 1 << 2).empty());
}

TEST(MLDisplay, TableNames) {
  TModuleLayout l;
  TMLTable& t = MldtTable(l);
  t.Comment = "East rows";
  t.NoOrient3D = 2;
  const std::string row = T("Row_Short", toCapital) + "#", col = T("Col_Short", toCapital) + "#";
  struct Case {
    tObjPVType Kind;
    int32_t NOrient, Line, Col, Option;
    std::string Name;
  } const cases[] = {
      {pvShdArrayShed, 1, 2, 3, 1, "East rows"},
      {pvShdArrayShed, 1, 2, 3, 2, T("Sheds") + " " + row + "2 " + col + "3"},
      {pvShdArrayShed, 1, 2, 3, 4, row + "2 " + col + "3"},
      {pvShdArrayTracking, 2, 2, 3, 2,
       T("Trackers") + " " + T("Orient_Short", toCapital) + "#2 " + row + "2 " + col + "3"},
      {pvShdArrayDome, 2, 1, 1, 3,
       T("Orient_VeryShort") + "#2 " + T("Row_VeryShort") + "#1 " + T("Col_VeryShort") + "#1"},
      {pvShdArrayTable, 1, 0, 0, 2, "Undef pos."},
      {pvShdArrayDome, 1, 0, 0, 2, T("Domes") + " Undef pos."},
      {pvShdArrayShed, 1, 2, 3, 0, ""},
      {pvShdArrayShed, 1, 2, 3, 5, ""},
  };
  for (const Case& c : cases) {
    t.FieldObjType = c.Kind;
    l.NOrientations = c.NOrient;
    t.NoLigTable = c.Line, t.NoColTable = c.Col;
    EXPECT_EQ(t.TableName(c.Option), c.Name) << c.Kind << " option " << c.Option;
  }
  t.FieldObjType = pvShdArraySunShield;
  EXPECT_EQ(t.SubFieldName(false), T("SunShield"));
  EXPECT_EQ(t.SubFieldName(true), T("SunShields"));
}

}  // namespace
}  // namespace tarvik
