// The module layout object: its tagged form written and read back, hand-written tagged and untagged (byte by
// byte) files of each reader version, the defaults a read fills in, the derived overall state, the plane values
// and the comparison and copy rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "common/legacy_bytes.h"
#include "common/shipped_texts.h"
#include "components/iv_shading/pv_module_shd.h"
#include "project/fake_scene.h"
#include "project/orientation/coll_plane.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/project/project_classes.h"
#include "project/variant/vcalcul.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// The older layouts' bytes, built apart from the stream writers.
using tarvik_testing::legacy::LE32;
using tarvik_testing::legacy::Real48;
using tarvik_testing::legacy::U8;
const std::string kMLEnd = "/\r\n";

class ModuleLayoutStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProjectClasses(); }
};

std::string WriteText(TObjPV& o) {
  auto out = TDOSStr::FromString("", dosCreate);
  o.Write(*out);
  return out->Text();
}

// Two tables of landscape modules: the first 2 rows x 3 columns with strings 1 and 2, the last module suppressed;
// the second a polygon table with its outline and one module.
void BuildTwoTables(TModuleLayout& l) {
  l.ModLayoutGlobState = mlDefInverters;
  l.SubFieldsOrigin = so3DShadings;
  l.ShowNames = 0;
  TMLTable& a = l.AddMLTable(1);
  a.Comment = "Area of Shed #1";
  a.FieldObjType = pvShdArrayShed;
  a.NoField3D = 1;
  a.NoShed3D = 1;
  a.NoField3DCreated = 7;
  a.ModOrient = moLandScape;
  a.ModLength = 1.65;
  a.ModWidth = 1.0;
  a.MainWidth = 6;
  a.MainHeight = 2.2;
  a.ModSpacingX = a.ModSpacingY = 0.04;
  a.FillModules();
  for (const auto& m : a.Modules) m->NoStringPar = m->NoModLig;
  a.Modules.back()->Suppressed = true;
  TMLTable& b = l.AddMLTable(1);
  b.FieldObjType = pvShdArrayPoly;
  b.Calcul |= 1u << 4;
  b.ModOrient = moPortrait;
  b.XFillPos = b.YFillPos = 0;
  b.XModOrig = 0.125;
  b.YModOrig = 0.5;
  b.TableSummits.AddXY(0, 0);
  b.TableSummits.AddXY(4, 0);
  b.TableSummits.AddXY(2, 3);
  auto m = std::make_unique<TModule>(&b);
  m->NoModule = 1;
  m->NoModLig = 1;
  m->NoModCol = 1;
  b.Modules.push_back(std::move(m));
}

TEST_F(ModuleLayoutStore, TaggedFormWrittenAndReadBack) {
  TModuleLayout l;
  BuildTwoTables(l);
  const std::string text = WriteText(l);
  for (const char* line :
       {"PVObject_ModuleLayout=pvModuleLayout", "Flags=$0B00", "ModLayoutGlobState=mlDefInverters",
        "SubFieldsOrigin=so3DShadings", "SubFields, list of=2 PVObjects", "PVObject_1=pvMLTable",
        "ModOrient=moLandScape", "Modules, list of=6 tModule", "Module_1=1,1,1,1,", "Module_6=6,2,3,2,Suppressed,",
        "End of List Modules", "PVObject_2=pvMLTable", "ModOrient=moPortrait", "XModOrig=0.125", "SommetsRect",
        "End of SubFields", "PrintOnReport=", "ShowNames=0", "End of PVObject pvModuleLayout"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // No version of its own (the variant's is the layout's), no fill positions on a polygon table, no origin on a
  // rectangular one.
  EXPECT_EQ(text.substr(0, text.find("SubFields")).find("Version="), std::string::npos) << text;
  const size_t second = text.find("PVObject_2=pvMLTable");
  EXPECT_EQ(text.find("XFillPos", second), std::string::npos);
  EXPECT_EQ(text.substr(0, second).find("XModOrig"), std::string::npos);

  TModuleLayout r;
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(r.Read(*in).HasNoFatalError());
  ASSERT_EQ(r.NMLTables(), 2);
  EXPECT_EQ(r.ModLayoutGlobState, mlDefInverters);
  EXPECT_EQ(r.SubFieldsOrigin, so3DShadings);
  EXPECT_EQ(r.ShowNames, 0);
  const TMLTable& a = *r.MLTable(1);
  EXPECT_EQ(a.GetParentObj(), &r);
  EXPECT_EQ(a.NoField3DCreated, 7);
  ASSERT_EQ(a.Modules.size(), 6u);
  EXPECT_EQ(a.Modules[5]->NoModCol, 3);
  EXPECT_EQ(a.Modules[5]->NoStringPar, 2);
  EXPECT_TRUE(a.Modules[5]->Suppressed);
  EXPECT_EQ(a.Modules[5]->Table, &a);
  // Every read leaves a table at mlDefRect; its state comes back from its modules.
  EXPECT_EQ(a.ModLayoutState, mlDefRect);
  const TMLTable& b = *r.MLTable(2);
  EXPECT_TRUE(b.IsPolyMLTable());
  EXPECT_EQ(b.TableSummits.Count(), 3);
  EXPECT_NEAR(b.XModOrig, 0.125, 1e-9);
  // Sizes, the scene field's kind and the module origins are not stored (the scene and the system give them
  // again); the rest compares equal.
  EXPECT_EQ(r.IsEqual(l) & ~((1u << 12) | (1u << 13) | (1u << 15) | (1u << 16) | (1u << 22)), 0u);
  // What one reading writes reads back to the same text.
  const std::string again = WriteText(r);
  TModuleLayout r2;
  auto in2 = TDOSStr::FromString(again);
  ASSERT_TRUE(r2.Read(*in2).HasNoFatalError());
  EXPECT_EQ(WriteText(r2), again);
  EXPECT_NE(again.find("Module_6=6,2,3,2,Suppressed,"), std::string::npos);
}

// A polygon table whose outline reaches beyond its site (a damaged file: an outline 1700 km wide) is refused by
// name, before its modules' places are searched over it; an outline of a few kilometres is read. (The older
// untagged form also stores shades, bounded the same way.)
TEST_F(ModuleLayoutStore, OutlineBeyondTheSiteIsRefused) {
  const test::TShippedTexts texts;  // the tag and its range in the message
  for (const auto& [x, refused] : {std::pair{1.7e6, true}, {-2e4, true}, {5000.0, false}}) {
    TModuleLayout l;
    BuildTwoTables(l);
    l.MLTable(2)->TableSummits.P(2)->X = x;
    const std::string text = WriteText(l);
    TModuleLayout r;
    auto in = TDOSStr::FromString(text);
    const tErrorRec rec = r.Read(*in);
    EXPECT_EQ(rec.HasFatalError(), refused) << x << ": " << rec.EMessage;
    if (refused) {
      EXPECT_NE(rec.EMessage.find("SommetsRect read as a vertex: outside its range [-10000, 10000]"),
                std::string::npos)
          << x << ": " << rec.EMessage;
    }
  }
}

TEST_F(ModuleLayoutStore, TaggedTableDefaultsForWhatTheFileLacks) {
  const std::string text =
      "PVObject_ModuleLayout=pvModuleLayout\r\n"
      "  Flags=$00000B00\r\n"
      "  ModLayoutGlobState=mlLast\r\n"
      "  ShowNames=1\r\n"
      "End of PVObject pvModuleLayout\r\n";
  TModuleLayout l;
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(l.Read(*in).HasNoFatalError());
  // mlLast without tables is no layout.
  EXPECT_EQ(l.ModLayoutGlobState, mlNone);
  EXPECT_EQ(l.ShowNames, 1);

  const std::string table =
      "PVObject_ModuleLayout=pvModuleLayout\r\n"
      "  Flags=$00000B00\r\n"
      "\r\n"
      "  SubFields, list of=1 PVObjects\r\n"
      "\r\n"
      "    PVObject_1=pvMLTable\r\n"
      "      NoSubArrayPar=1\r\n"
      "      ModLayoutState=mlDefStrings\r\n"
      "      Modules, list of=2 tModule\r\n"
      "        Module_1=4,2,5,3,\r\n"
      "        Module_2=9,1,2,x,x,6,x,2,x,1.5,0.25,FF00,TRUE\r\n"
      "      End of List Modules\r\n"
      "    End of PVObject pvMLTable\r\n"
      "  End of SubFields\r\n"
      "End of PVObject pvModuleLayout\r\n";
  TModuleLayout t;
  auto in2 = TDOSStr::FromString(table);
  ASSERT_TRUE(t.Read(*in2).HasNoFatalError());
  ASSERT_EQ(t.NMLTables(), 1);
  const TMLTable& a = *t.MLTable(1);
  EXPECT_EQ(a.ModLayoutState, mlDefRect);
  // Spacings, row shift, orientation and fill positions missing: their defaults, without the flag bits that say
  // the file held them.
  EXPECT_DOUBLE_EQ(a.ModSpacingX, 0.02);
  EXPECT_DOUBLE_EQ(a.ModSpacingY, 0.02);
  EXPECT_EQ(a.RowPadding, 0);
  EXPECT_EQ(a.ModOrient, moLandScape);
  EXPECT_EQ(a.XFillPos, 1);
  EXPECT_EQ(a.YFillPos, 1);
  EXPECT_NE(a.Calcul & (1u << 15), 0u);
  for (int bit : {16, 17, 18, 19}) EXPECT_EQ(a.Calcul & (1u << bit), 0u) << bit;
  ASSERT_EQ(a.Modules.size(), 2u);
  EXPECT_EQ(a.Modules[0]->NoModule, 4);
  EXPECT_EQ(a.Modules[0]->NoModLig, 2);
  EXPECT_EQ(a.Modules[0]->NoModCol, 5);
  EXPECT_EQ(a.Modules[0]->NoStringPar, 3);
  EXPECT_FALSE(a.Modules[0]->Suppressed);
  // The longer form of former versions.
  const TModule& m = *a.Modules[1];
  EXPECT_EQ(m.NoModule, 9);
  EXPECT_EQ(m.NoStringPar, 6);
  EXPECT_EQ(m.NoInvCircuitPar, 2);
  EXPECT_DOUBLE_EQ(m.OrigX, 1.5);
  EXPECT_DOUBLE_EQ(m.OrigY, 0.25);
  EXPECT_EQ(m.ColorMod, 0xFF00u);
  EXPECT_TRUE(m.Suppressed);
}

// A module's line in a saved variant carries its origin in fixed notation: any size reads back as it was.
TEST(ModuleLayoutLine, OriginOfAnySizeReadsBack) {
  for (double origin : {1e40, -1e44, 1e308, 0.1234}) {
    TModule m(nullptr);
    m.NoModule = 3;
    m.OrigX = origin;
    m.OrigY = -origin;
    const std::string line = m.WriteTagFieldWithOrigin();
    ASSERT_TRUE(TModule::IsTagFieldWithOrigin(line)) << line;
    TModule back(nullptr);
    back.ReadTagField(line);
    EXPECT_EQ(back.OrigX, origin) << line;
    EXPECT_EQ(back.OrigY, -origin) << line;
    EXPECT_EQ(back.WriteTagFieldWithOrigin(), line);
  }
}

TEST_F(ModuleLayoutStore, ObjectsOtherThanTablesInTheListAreDropped) {
  const std::string text =
      "PVObject_ModuleLayout=pvModuleLayout\r\n"
      "  SubFields, list of=2 PVObjects\r\n"
      "    PVObject_1=pvModuleLayout\r\n"
      "    End of PVObject pvModuleLayout\r\n"
      "    PVObject_2=pvMLTable\r\n"
      "    End of PVObject pvMLTable\r\n"
      "  End of SubFields\r\n"
      "End of PVObject pvModuleLayout\r\n";
  TModuleLayout l;
  auto in = TDOSStr::FromString(text);
  (void)l.Read(*in);
  ASSERT_EQ(l.NMLTables(), 1);
  EXPECT_EQ(l.MLTable(1)->NoMLTable, 1);
}

// The untagged table record of each reader version, written from the field lists of the older formats.
std::string OldTableHead(const char* version, uint32_t flags) {
  char flagsText[16];
  std::snprintf(flagsText, sizeof flagsText, "%08X", flags);
  return std::string("pvMLTable;Old table\r\n") + "Version=" + version + ";Flags=$" + flagsText + ";0;0\r\n";
}
std::string OldSizes(double w, double h, double sx, double sy, double pad) {
  return Real48(w) + Real48(h) + Real48(sx) + Real48(sy) + Real48(pad) + Real48(0) + Real48(0) +
         Real48(0) + kMLEnd;
}
std::string OldModule(int32_t str, int32_t inv, bool suppressed, bool withLigCol, int32_t lig, int32_t col) {
  std::string s = "Module\r\n";
  s += Real48(1.65) + Real48(1.0) + Real48(0.5) + Real48(0.25) + Real48(0);
  s += U8(2) + U8(0) + U8(0) + U8(0) + U8(0) + U8(suppressed ? 1 : 0) + U8(0) + U8(0);
  for (int i = 0; i < 5; ++i) s += LE32(0);
  s += LE32(0xFFFFFF) + kMLEnd;
  s += LE32(0) + LE32(0) + LE32(str) + LE32(0) + LE32(inv) + LE32(0) + LE32(0) + LE32(0) + kMLEnd;
  if (withLigCol) s += LE32(lig) + LE32(col) + kMLEnd;
  return s;
}
std::string OldPoly(std::initializer_list<std::pair<double, double>> pts) {
  std::string s = LE32(static_cast<int32_t>(pts.size()));
  for (const auto& [x, y] : pts) s += Real48(x) + Real48(y);
  return s + kMLEnd;
}

TEST_F(ModuleLayoutStore, UntaggedTablesOfEachReaderVersion) {
  // 5.4.0: seven integers, four ignored; no state name in the counts line.
  std::string v540 = OldTableHead("5.40", 0);
  for (int32_t v : {3, 2, 1, 1, 2, 640, 480, 0, 0, 0, 0}) v540 += LE32(v);
  v540 += kMLEnd + OldSizes(4, 1.1, 0.03, 0.05, 0) + "x;2;1\r\n";
  v540 += OldModule(1, 1, false, false, 0, 0) + OldModule(2, 1, true, false, 0, 0);
  v540 += OldPoly({{0, 0}, {1, 0}, {1, 1}});
  // 5.5.0: the scene numbers, state byte, orientation (9: out of range), diodes (12: limited to 10), fill.
  std::string v550 = OldTableHead("5.50", 0);
  for (int32_t v : {1, 1, 2, 0, 0, 640, 480, 4, 2}) v550 += LE32(v);
  v550 += U8(7) + U8(1) + U8(0) + U8(9) + U8(12) + U8(0) + U8(1) + U8(3) + kMLEnd;
  v550 += OldSizes(10, 5, 0.02, 0.02, 0) + "x;0;0\r\n";
  // 6.1.0: ten integers and the byte fields; rows and columns from the places (NColMod 4, 10 modules).
  std::string v610 = OldTableHead("6.10", 0);
  for (int32_t v : {2, 1, 1, 3, 4, 640, 480, 1, 2, 5}) v610 += LE32(v);
  v610 += U8(1) + U8(1) + U8(2) + U8(3) + U8(0) + U8(0) + U8(2) + U8(1) + U8(1) + U8(0) + U8(3);
  v610 += std::string(5, '\0') + kMLEnd + OldSizes(7, 4, 0.02, 0.02, 0.1) + "x;10;0;DefStrings\r\n";
  for (int i = 0; i < 10; ++i) v610 += OldModule(i / 5 + 1, 0, false, false, 0, 0);
  // 6.3.0, a polygon table (flag bit 4): rows and columns stored, the scene origin and the outline again.
  std::string v630 = OldTableHead("6.30", 1u << 4);
  for (int32_t v : {1, 1, 1, 1, 1, 640, 480, 1, 1, 1}) v630 += LE32(v);
  v630 += U8(1) + U8(1) + U8(1) + U8(3) + U8(0) + U8(0) + U8(2) + U8(2) + U8(1) + U8(0) + U8(1);
  v630 += std::string(5, '\0') + kMLEnd + OldSizes(3, 2, 0.02, 0.02, 0);
  v630 += OldPoly({{0, 0}, {3, 0}, {3, 2}});
  v630 += "x;1;0;SetModules\r\n" + OldModule(4, 2, false, true, 1, 2);
  v630 += Real48(12.5) + Real48(-3) + OldPoly({{0, 0}, {3, 0}, {3, 2}, {0, 2}});

  struct Case {
    const char* name;
    std::string bytes;
    int32_t nTables;
  };
  const Case cases[] = {{"5.4.0", v540, 3}, {"5.5.0", v550, 1}, {"6.1.0", v610, 2}, {"6.3.0", v630, 1}};
  for (const Case& c : cases) {
    TMLTable t;
    auto in = TDOSStr::FromBytes(c.bytes + "next\r\n");
    const tErrorRec rec = t.Read(*in);
    ASSERT_TRUE(rec.HasNoFatalError()) << c.name << ": " << rec.EMessage;
    EXPECT_EQ(t.NoMLTable, c.nTables) << c.name;
    EXPECT_EQ(in->ReadLn(), "next") << c.name << ": the record was read to its end";
    EXPECT_EQ(t.ModLayoutState, mlDefRect) << c.name;
  }
  {
    TMLTable t;
    auto in = TDOSStr::FromBytes(v540);
    ASSERT_TRUE(t.Read(*in).HasNoFatalError());
    EXPECT_DOUBLE_EQ(t.MainWidth, 4);
    EXPECT_NEAR(t.ModSpacingY, 0.05, 1e-9);
    ASSERT_EQ(t.Modules.size(), 2u);
    EXPECT_EQ(t.Modules[1]->NoStringPar, 2);
    EXPECT_TRUE(t.Modules[1]->Suppressed);
    EXPECT_EQ(t.Modules[1]->NoInvCircuitPar, 1);
    // Before 6.1.7 the places give the rows and columns (NColMod 2).
    EXPECT_EQ(t.Modules[1]->NoModLig, 1);
    EXPECT_EQ(t.Modules[1]->NoModCol, 2);
    ASSERT_EQ(t.Shades.size(), 1u);
    EXPECT_EQ(t.Shades[0].Count(), 3);
  }
  {
    TMLTable t;
    auto in = TDOSStr::FromBytes(v550);
    ASSERT_TRUE(t.Read(*in).HasNoFatalError());
    EXPECT_EQ(t.NoField3D, 4);
    EXPECT_EQ(t.NoShed3D, 2);
    EXPECT_EQ(t.ModOrient, moLandScape);
    EXPECT_EQ(t.NDiodes, 10);
    EXPECT_EQ(t.XFillPos, 3);
    EXPECT_EQ(t.YFillPos, 1);
    EXPECT_TRUE(t.IsThinFilm);
  }
  {
    TMLTable t;
    auto in = TDOSStr::FromBytes(v610);
    ASSERT_TRUE(t.Read(*in).HasNoFatalError());
    EXPECT_EQ(t.NoField3DCreated, 5);
    EXPECT_EQ(t.ModOrient, moPortrait);
    EXPECT_EQ(t.NDiodes, 3);
    EXPECT_EQ(t.NoOrient3D, 3);
    EXPECT_NEAR(t.RowPadding, 0.1, 1e-9);
    ASSERT_EQ(t.Modules.size(), 10u);
    EXPECT_EQ(t.Modules[9]->NoModLig, 3);
    EXPECT_EQ(t.Modules[9]->NoModCol, 2);
    EXPECT_EQ(t.Modules[9]->NoStringPar, 2);
  }
  {
    TMLTable t;
    auto in = TDOSStr::FromBytes(v630);
    ASSERT_TRUE(t.Read(*in).HasNoFatalError());
    EXPECT_TRUE(t.IsPolyMLTable());
    EXPECT_EQ(t.XFillPos, 0);
    EXPECT_DOUBLE_EQ(t.X3DOrig, 12.5);
    EXPECT_DOUBLE_EQ(t.Y3DOrig, -3);
    // The second outline replaces the first.
    EXPECT_EQ(t.TableSummits.Count(), 4);
    ASSERT_EQ(t.Modules.size(), 1u);
    EXPECT_EQ(t.Modules[0]->NoModLig, 1);
    EXPECT_EQ(t.Modules[0]->NoModCol, 2);
    EXPECT_EQ(t.Modules[0]->NoStringPar, 4);
  }
  // A module count the rest of the record cannot hold is damage, not an allocation.
  std::string huge = OldTableHead("6.10", 0);
  for (int32_t v : {2, 1, 1, 3, 4, 640, 480, 1, 2, 5}) huge += LE32(v);
  huge += std::string(16, '\0') + kMLEnd + OldSizes(7, 4, 0.02, 0.02, 0.1) + "x;2000000000;0\r\n";
  TMLTable t;
  auto in = TDOSStr::FromBytes(huge);
  EXPECT_FALSE(t.Read(*in).HasNoFatalError());
}

TEST_F(ModuleLayoutStore, UntaggedLayoutWithItsTables) {
  std::string v610 = OldTableHead("6.10", 0);
  for (int32_t v : {1, 1, 1, 1, 2, 640, 480, 1, 1, 1}) v610 += LE32(v);
  v610 += std::string(16, '\0') + kMLEnd + OldSizes(4, 1.1, 0.02, 0.02, 0) + "x;2;0\r\n";
  v610 += OldModule(1, 0, false, false, 0, 0) + OldModule(1, 0, false, false, 0, 0);
  struct Case {
    const char* version;
    bool boolLine;
    bool vmppBit, secondaryBit;
  };
  const Case cases[] = {{"6.24", false, true, false}, {"6.30", true, true, false}, {"6.40", true, false, true}};
  for (const Case& c : cases) {
    std::string bytes = "pvModuleLayout;Old layout\r\nVersion=" + std::string(c.version) + ";Flags=$00000200;0;0\r\n";
    bytes += "2;DefStrings;3DShadings\r\n" + v610 + v610;
    if (c.boolLine) bytes += "TRUE\r\n";
    TModuleLayout l;
    auto in = TDOSStr::FromBytes(bytes + "next\r\n");
    ASSERT_TRUE(l.Read(*in).HasNoFatalError()) << c.version;
    EXPECT_EQ(in->ReadLn(), "next") << c.version;
    EXPECT_EQ(l.NMLTables(), 2) << c.version;
    EXPECT_EQ(l.ModLayoutGlobState, mlDefStrings) << c.version;
    EXPECT_EQ(l.SubFieldsOrigin, so3DShadings) << c.version;
    EXPECT_EQ(l.isVmppMinInShdLoss(), c.vmppBit) << c.version;
    EXPECT_EQ(l.UsesSecondaryMaximum(), c.secondaryBit) << c.version;
    EXPECT_EQ(l.MLTable(2)->NoMLTable, 2) << c.version;
  }
}

TEST(ModuleLayoutState, EnumerationTexts) {
  EXPECT_EQ(ModLayoutStateToStr(mlNone), "");
  EXPECT_EQ(ModLayoutStateToStr(mlDefInverters), "DefInverters");
  EXPECT_EQ(StrToModLayoutState("DefInverters"), mlDefInverters);
  EXPECT_EQ(StrToModLayoutState("NoSuchState"), mlNone);
  EXPECT_EQ(SubFieldsOriginToStr(so3DShadings), "3DShadings");
  EXPECT_EQ(StrToSubFieldsOrigin("3DShadingsMod"), so3DShadingsMod);
}

// A table of n modules, a of them attributed, at a stored state.
TMLTable& StateTable(TModuleLayout& l, int n, int a, tModLayoutState stored) {
  TMLTable& t = l.AddMLTable(1);
  t.FieldObjType = pvShdArrayShed;
  t.ModLength = 1.65;
  t.ModWidth = 1;
  for (int i = 1; i <= n; ++i) {
    auto m = std::make_unique<TModule>(&t);
    m->NoModule = i;
    m->NoModLig = 1;
    m->NoModCol = i;
    m->NoStringPar = i <= a ? 1 : 0;
    t.Modules.push_back(std::move(m));
  }
  t.ModLayoutState = stored;
  return t;
}

TEST(ModuleLayoutState, DerivedFromTheTables) {
  struct Case {
    const char* name;
    tModLayoutState global;
    std::vector<std::tuple<int, int, tModLayoutState>> tables;
    bool update;
    tModLayoutState expected;
  };
  const Case cases[] = {
      {"no table, high stored state", mlShdCalculated, {}, true, mlNone},
      {"every table attributed", mlShdCalculated, {{4, 4, mlDefStrings}, {2, 2, mlDefShades}}, false,
       mlShdCalculated},
      {"lowest at mlBegStrings", mlShdCalculated, {{4, 3, mlBegStrings}, {2, 2, mlDefStrings}}, false, mlBegStrings},
      {"updated: half attributed", mlShdCalculated, {{4, 2, mlDefShades}}, true, mlBegStrings},
      {"updated: all attributed keeps the table's shades", mlShdCalculated, {{4, 4, mlShdCalculated}}, true,
       mlShdCalculated},
      {"modules and shades", mlNone, {{4, 0, mlSetModules}, {2, 0, mlDefShades}}, false, mlSetModules},
  };
  for (const Case& c : cases) {
    TModuleLayout l;
    for (const auto& [n, a, s] : c.tables) StateTable(l, n, a, s);
    l.ModLayoutGlobState = c.global;
    EXPECT_EQ(l.GetModLayoutGlobState(c.update), c.expected) << c.name;
    // Not stored.
    EXPECT_EQ(l.ModLayoutGlobState, c.global) << c.name;
  }
}

TEST(ModuleLayoutPlane, OrientationValues) {
  TModuleLayout l;
  EXPECT_DOUBLE_EQ(l.GlobPlane(0), 1000);
  EXPECT_DOUBLE_EQ(l.BeamPlane(0), 850);
  l.SetPlaneValues(2, 100, 150, 20, 35);
  EXPECT_DOUBLE_EQ(l.BeamPlane(2), 0);
  l.FOmbreDiff[2] = 0.2;
  l.FOmbreAlb[2] = 0.5;
  EXPECT_DOUBLE_EQ(l.GlobPlEff(2), 100 - 30 - 10);
  EXPECT_DOUBLE_EQ(l.DiffShaded(2), 120 + 10);
  EXPECT_DOUBLE_EQ(l.TempModEff(2), 35);
  // Beyond the eight orientations nothing is read or written outside the arrays.
  l.SetPlaneValues(9, 1, 1, 1, 1);
  EXPECT_EQ(l.GlobPlane(9), 0);
  EXPECT_EQ(l.GlobPlEff(12), 0);
}

// The developer's test mode: its values set, its irradiances read only with bit 1, and the mode left on only in
// debug mode with a day of factors; a dome orientation told by its halves.
TEST(ModuleLayoutPlane, TestModeAndDomeHalves) {
  TModuleLayout l;
  l.SetPlaneValues(1, 800, 100, 10, 30);
  l.TestML = 7;
  l.SetTestConditions(true);  // not in debug mode
  EXPECT_EQ(l.TestML, 0);
  EXPECT_EQ(l.DateOmbreTest, (TDate{12, 1, 2, 17, 30, 0}));
  EXPECT_EQ(l.GlobTest, 500);
  EXPECT_EQ(l.NoModTest, 2);
  EXPECT_DOUBLE_EQ(l.GlobPlane(1), 800);
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  l.TestML = 7;
  l.SetTestConditions(false);  // no day computed
  EXPECT_EQ(l.TestML, 0);
  l.TestML = 7;
  l.SetTestConditions(true);
  RuntimeEnv().Debug = debug;
  EXPECT_EQ(l.TestML, 6);
  EXPECT_DOUBLE_EQ(l.GlobPlane(1), 500);
  EXPECT_DOUBLE_EQ(l.DiffPlane(3), 50);
  EXPECT_DOUBLE_EQ(l.AlbPlane(1), 0);
  EXPECT_DOUBLE_EQ(l.BeamPlane(1), 450);
  EXPECT_DOUBLE_EQ(l.TempModEff(1), 30);  // the stored values still
  EXPECT_DOUBLE_EQ(l.GlobPlEff(1), 800);

  EXPECT_FALSE(l.IsOnlyDomeOpposite(1));  // no table
  TMLTable& a = l.AddMLTable(0);
  TMLTable& b = l.AddMLTable(0);
  a.NoOrient3D = b.NoOrient3D = 2;
  a.Calcul |= 1u << TMLTable::kBitDomeOpposite;
  EXPECT_FALSE(l.IsOnlyDomeOpposite(2));
  b.Calcul |= 1u << TMLTable::kBitDomeOpposite;
  EXPECT_TRUE(l.IsOnlyDomeOpposite(2));
}

TEST(ModuleLayoutCompare, StatesOriginsAndCopies) {
  struct Case {
    tModLayoutState a, b;
    bool bit1;
  };
  for (const Case& c : {Case{mlDefStrings, mlDefInverters, false}, Case{mlSetModules, mlDefStrings, true}}) {
    TModuleLayout x, y;
    x.ModLayoutGlobState = c.a;
    y.ModLayoutGlobState = c.b;
    EXPECT_EQ((x.IsEqual(y) >> 1) & 1u, c.bit1 ? 1u : 0u);
  }
  TModuleLayout src;
  BuildTwoTables(src);
  src.NoMLTableSel = 2;
  src.NoOrientSel = 3;
  TModuleLayout copy;
  copy.NoMLTableSel = 1;
  copy.CopyInst(src);
  EXPECT_EQ(copy.NoMLTableSel, 1);
  EXPECT_EQ(copy.NoOrientSel, 1);
  ASSERT_EQ(copy.NMLTables(), 2);
  EXPECT_EQ(copy.MLTable(1)->GetParentObj(), &copy);
  EXPECT_EQ(copy.MLTable(1)->Modules[0]->Table, copy.MLTable(1));
  EXPECT_EQ(copy.IsEqual(src), 0u);
  copy.MLTable(1)->Modules[2]->NoStringPar = 9;
  EXPECT_NE(copy.IsEqual(src) & (1u << 22), 0u);
  copy.SubFieldsOrigin = soNone;
  EXPECT_NE(copy.IsEqual(src) & (1u << 2), 0u);
}

// The layout reaches its variant's scene, system and collector plane; a layout outside a variant reaches none.
TEST(ModuleLayoutLinks, TheVariantsObjectsOrNone) {
  const TModuleLayout alone;
  EXPECT_EQ(alone.ShdScene(), nullptr);
  EXPECT_EQ(alone.Systeme(), nullptr);
  EXPECT_EQ(alone.PlanCapteurs(), nullptr);
  TVCalcul v(std::make_shared<TProjet>(false));
  const TModuleLayout& l = *v.ModuleLayout;
  EXPECT_EQ(l.ShdScene(), nullptr) << "no scene yet";
  EXPECT_NE(l.Systeme(), nullptr);
  EXPECT_EQ(l.Systeme(), v.Systeme.get());
  EXPECT_NE(l.PlanCapteurs(), nullptr);
  EXPECT_EQ(l.PlanCapteurs(), v.GetPlanCapteurs());
  v.ShdScene = std::make_unique<TFakeScene>();
  EXPECT_NE(l.ShdScene(), nullptr);
  EXPECT_EQ(l.ShdScene(), v.Scene());
  // The layout tracks when its scene's fields all do, whatever the plane says.
  v.GetPlanCapteurs()->FieldType = ftTrackHorizNSAxis;
  v.GetPlanCapteurs()->IsDefined = true;
  EXPECT_FALSE(l.isTracking()) << "a scene without trackers";
}

// The time the layout was made goes with its copies; the outside module model stays with the original.
TEST(ModuleLayoutLinks, CopyKeepsTheTimeOfMakingNotTheOutsideModel) {
  TModuleLayout a, b;
  a.DebTimeML = 123456;
  TPVModuleShd outside;
  a.PVModuleExt = &outside;
  b.CopyInst(a);
  EXPECT_EQ(b.DebTimeML, 123456u);
  EXPECT_EQ(b.PVModuleExt, nullptr);
}

}  // namespace
}  // namespace tarvik
