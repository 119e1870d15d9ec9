// A module's string attribution at its inverter input, and the automatic attribution: the walk of the modules
// inside a table (rows per string, aligned, back and forth), the walk of the tables over their lines and
// columns, and the fills of the chosen inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/init_var.h"
#include "common/developer_boxes.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

// A table of rows x cols landscape modules (1.7 x 1.0 m, 0.02 m apart) at line and column of orientation 1.
TMLTable& SATable(TModuleLayout& l, int32_t rows, int32_t cols, int32_t line, int32_t col) {
  TMLTable& t = l.AddMLTable(0);
  t.NoOrient3D = 1;
  t.ModLength = 1.7;
  t.ModWidth = 1.0;
  t.ModSpacingX = t.ModSpacingY = 0.02;
  t.MainWidth = cols * 1.72 - 0.02;
  t.MainHeight = rows * 1.02 - 0.02;
  t.NoLigTable = line;
  t.NoColTable = col;
  t.FillModules();
  return t;
}

// An input of nStr strings of nMod modules from global string beg, on orientation 1.
TInvCircuit& SACircuit(TModuleLayout& l, int32_t beg, int32_t nStr, int32_t nMod) {
  auto c = std::make_unique<TInvCircuit>(beg, nStr, nMod);
  c->NoInvCircuit = static_cast<int32_t>(l.InvCircuits.size()) + 1;
  c->NoOrientChPar = 1;
  l.InvCircuits.push_back(std::move(c));
  return *l.InvCircuits.back();
}

// "string.place" of every module of a table, row by row from the bottom.
std::vector<std::string> SAPlaces(const TMLTable& t) {
  std::vector<std::string> out;
  for (int32_t r = 1; r <= t.NLigMod; ++r) {
    std::string line;
    for (int32_t k = 1; k <= t.NColMod; ++k) {
      const TModule* m = t.ModuleInUseAt(r, k);
      line += (k > 1 ? " " : "") + (m == nullptr || m->NoStringPar == 0
                                        ? std::string("-")
                                        : std::to_string(m->NoStringPar) + "." + std::to_string(m->NoModInString));
    }
    out.push_back(line);
  }
  return out;
}

TEST(ModuleStringAttribution, PlacesAtTheInputKeptWithTheModule) {
  TModuleLayout l;
  TMLTable& t = SATable(l, 1, 6, 1, 1);
  TInvCircuit& c1 = SACircuit(l, 1, 2, 3);
  TInvCircuit& c2 = SACircuit(l, 3, 1, 3);
  c2.NoOrientChPar = 2;
  std::vector<TModule*> m;
  for (const auto& p : t.Modules) m.push_back(p.get());

  // No string given: the next free string of the table's orientation, its first place, no warning.
  tErrorRec r = m[0]->SetStringAttrib(39, 0);
  EXPECT_TRUE(r.HasNoErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(m[0]->NoStringPar, 1);
  EXPECT_EQ(m[0]->NoModInString, 1);
  EXPECT_EQ(r.IValue, 2);
  EXPECT_EQ(m[0]->NoInvCircuitPar, 1);
  // Moved from string 1 to string 2: a warning, and the module leaves its place in string 1.
  ASSERT_EQ(m[1]->SetStringAttrib(3, 1).IValue, 1);
  r = m[1]->SetStringAttrib(3, 2);
  EXPECT_EQ(r.ErrCode, ewMLS_StringAttAlreadyDef);
  EXPECT_EQ(m[1]->NoStringPar, 2);
  EXPECT_TRUE(c1.HoldsModule(*m[1], 2));
  EXPECT_FALSE(c1.HoldsModule(*m[1], 1));
  EXPECT_EQ(c1.NModAttributed(), 2);
  // A full string: the module is left without string.
  ASSERT_TRUE(m[2]->SetStringAttrib(3, 2).HasNoErrorOrWarning());
  ASSERT_EQ(m[3]->SetStringAttrib(3, 2).IValue, 0);
  r = m[4]->SetStringAttrib(3, 2);
  EXPECT_EQ(r.ErrCode, ewGEN_Warn);
  EXPECT_EQ(r.IValue, -1);
  EXPECT_EQ(m[4]->NoStringPar, 0);
  // Already in place: nothing changes.
  r = m[0]->SetStringAttrib(3, 1);
  EXPECT_TRUE(r.HasNoErrorOrWarning()) << r.EMessage;
  EXPECT_EQ(r.IValue, 2);
  EXPECT_EQ(m[0]->NoModInString, 1);
  // An input on another orientation, a string no input holds: fatal, no place written.
  EXPECT_EQ(m[5]->SetStringAttrib(3, 3).ErrCode, efMLS_OrientStringNETable);
  EXPECT_EQ(c2.NModAttributed(), 0);
  EXPECT_EQ(m[5]->VerifOrientAttrib(3).ErrCode, efMLS_OrientStringNETable);
  EXPECT_EQ(m[5]->VerifOrientAttrib(9).ErrCode, efMLS_InvCircuitNotFound);
  EXPECT_TRUE(m[0]->VerifOrientAttrib(2).HasNoErrorOrWarning());
  // The editor's chosen input holds its first and last strings.
  l.InvCircuits.NoInvCircuitSel = 1;
  EXPECT_TRUE(m[0]->IsInSelectedInvCircuit());
  EXPECT_TRUE(m[1]->IsInSelectedInvCircuit());
  l.InvCircuits.NoInvCircuitSel = 2;
  EXPECT_FALSE(m[0]->IsInSelectedInvCircuit());
  // Cleared: the place is free again.
  m[0]->ClearStringAttrib(true);
  EXPECT_EQ(m[0]->NoStringPar, 0);
  EXPECT_EQ(c1.NModNotAttributed(1), 3);
}

TEST(ModuleStringAttribution, StringColoursCycleByTen) {
  EXPECT_EQ(StringNumberColor(0, false), 0xFFE0C0u);
  EXPECT_EQ(StringNumberColor(0, true), 0xFFE0C0u);
  EXPECT_EQ(StringNumberColor(1, false), 0x3A4884u);
  EXPECT_EQ(StringNumberColor(11, false), 0x3A4884u);
  EXPECT_EQ(StringNumberColor(12, true), 0xAAAAFFu);
  EXPECT_EQ(StringNumberColor(-3, false), StringNumberColor(7, false));
  EXPECT_EQ(StringNumberColor(-10, true), 0xC0C0C0u);
  EXPECT_EQ(StringNumberColor(10, false), 0x808080u);
}

TEST(ModuleStringAttribution, RefilledTableKeepsTheInputsOnItsLiveModules) {
  TModuleLayout l;
  TMLTable& t = SATable(l, 2, 3, 1, 1);
  TInvCircuit& c = SACircuit(l, 1, 2, 3);
  for (const auto& m : t.Modules) ASSERT_GE(m->SetStringAttrib(3, m->NoModLig).IValue, 0);
  ASSERT_EQ(c.NModAttributed(), 6);
  // The modules are made anew: the input must hold the new ones, not the freed ones.
  t.FillModules();
  EXPECT_EQ(c.NModAttributed(), 6);
  for (const auto& m : t.Modules) EXPECT_TRUE(c.HoldsModule(*m, m->NoStringPar)) << m->NoModule;
  // One row fewer: the input forgets the row's modules.
  t.MainHeight = 1.0;
  t.FillModules();
  EXPECT_EQ(c.NModAttributed(), 3);
  EXPECT_EQ(c.NModNotAttributed(2), 3);
}

// The settings of one table per string, strings along rows from the bottom left.
void SASettings(TStringsAttrib& a, tFillingRows aRows, tFillingMode aMode) {
  a.ModuleRows = aRows;
  a.ModulesOrient = foHorizontal;
  a.ModulesOrigin = foBottomLeft;
  a.ModulesMode = aMode;
  a.TablesRows = frOneRow;
  a.TablesOrient = foVertical;
  a.TablesOrigin = foBottomLeft;
  a.TablesMode = fmLefToRightAlign;
}

TEST(StringsAttrib, ModuleWalksInsideATable) {
  struct Case {
    const char* name;
    tFillingRows rows;
    tFillingMode mode;
    int32_t tableRows, tableCols, nStrings, nModules;
    std::vector<std::string> places;
  };
  const std::vector<Case> cases = {
      {"one row per string, aligned", frOneRow, fmLefToRightAlign, 3, 4, 3, 4,
       {"1.1 1.2 1.3 1.4", "2.1 2.2 2.3 2.4", "3.1 3.2 3.3 3.4"}},
      // Row 1 from the left, then row 2 from the right.
      {"back and forth", frOneRow, fmBackAndForth, 2, 5, 1, 10, {"1.1 1.2 1.3 1.4 1.5", "1.10 1.9 1.8 1.7 1.6"}},
      // The first string up and down two rows; the second finds no room for two more columns and takes the rest
      // from the bottom right.
      {"two rows per string", frTwoRow, fmLefToRightAlign, 2, 6, 2, 6,
       {"1.1 1.3 1.5 2.1 2.3 2.2", "1.2 1.4 1.6 2.6 2.5 2.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModuleLayout l;
    TMLTable& t = SATable(l, c.tableRows, c.tableCols, 1, 1);
    SACircuit(l, 1, c.nStrings, c.nModules);
    TStringsAttrib a(l, nullptr);
    SASettings(a, c.rows, c.mode);
    EXPECT_TRUE(a.FillInverters(smAll).HasNoErrorOrWarning());
    EXPECT_EQ(SAPlaces(t), c.places);
  }
}

// The detailed traces a developer switched on to look into a filling end with it.
TEST(StringsAttrib, AFillingEndsTheDetailedTraces) {
  TModuleLayout l;
  (void)SATable(l, 1, 4, 1, 1);
  SACircuit(l, 1, 1, 4);
  TStringsAttrib a(l, nullptr);
  SASettings(a, frOneRow, fmLefToRightAlign);
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  SetDebugTraceOn(true);
  SetDebugTraceValueOn(true);
  DetailTrace = true;
  (void)a.FillInverters(smAll);
  EXPECT_FALSE(DebugTraceIsOn());
  EXPECT_FALSE(DebugTraceValueIsOn());
  EXPECT_FALSE(DetailTrace);
  RuntimeEnv().Debug = debug;
}

TEST(StringsAttrib, InputsGoToTheNextTableOfTheWalk) {
  TModuleLayout l;
  TMLTable& t1 = SATable(l, 3, 10, 1, 1);
  TMLTable& t2 = SATable(l, 3, 10, 2, 1);
  SACircuit(l, 1, 3, 10);
  SACircuit(l, 4, 2, 10);
  TStringsAttrib a(l, nullptr);
  SASettings(a, frOneRow, fmLefToRightAlign);
  (void)a.FillInverters(smAll);
  for (int32_t r = 1; r <= 3; ++r)
    for (int32_t k = 1; k <= 10; ++k) {
      EXPECT_EQ(t1.ModuleInUseAt(r, k)->NoStringPar, r) << r << "," << k;
      EXPECT_EQ(t1.ModuleInUseAt(r, k)->NoModInString, k) << r << "," << k;
      EXPECT_EQ(t2.ModuleInUseAt(r, k)->NoStringPar, r < 3 ? r + 3 : 0) << r << "," << k;
    }
  // A walk standing at the last corner, then a table without free module.
  TStringsAttrib b(l, nullptr);
  SASettings(b, frOneRow, fmLefToRightAlign);
  b.StringState = ssNormal;
  t2.NoLigModAttr = 3;
  t2.NoColModAttr = 10;
  t2.NoLigBegStr = t2.NoColBegStr = 1;
  EXPECT_EQ(b.LastModInThisTable(t2), 3);
  EXPECT_EQ(b.LastModInThisTable(t1), 1);
  EXPECT_EQ(b.GetFirstFreeModule(t2, foTopLeft), nullptr);
  EXPECT_EQ(b.GetFirstFreeModule(t2, foBottomRight), t2.ModuleInUseAt(3, 10));
  // Cleared by table: the strings and the walk's place go.
  EXPECT_TRUE(b.ClearAttributions(smAll));
  EXPECT_EQ(l.NModAttributed(0), 0);
  EXPECT_EQ(t2.NoLigModAttr, 0);
  EXPECT_EQ(l.InvCircuits[0]->NModAttributed(), 0);
}

TEST(StringsAttrib, TableWalksOverLinesAndColumns) {
  struct Case {
    const char* name;
    tFillingMode mode;
    std::vector<std::pair<int32_t, int32_t>> order;
  };
  const std::vector<Case> cases = {
      {"continued", fmLefToRightCont, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
      {"back and forth", fmBackAndForth, {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 2}, {2, 1}}},
      {"aligned", fmLefToRightAlign, {{1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TModuleLayout l;
    for (int32_t line = 1; line <= 2; ++line)
      for (int32_t col = 1; col <= 3; ++col) SATable(l, 1, 1, line, col);
    TStringsAttrib a(l, nullptr);
    a.TablesOrient = foHorizontal;
    a.TablesOrigin = foBottomLeft;
    a.TablesMode = c.mode;
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (TMLTable* t = a.GetNextTable(1, false); t != nullptr && seen.size() < 10; t = a.GetNextTable(1, false))
      seen.emplace_back(t->NoLigTable, t->NoColTable);
    EXPECT_EQ(seen, c.order);
    EXPECT_TRUE(a.LastAvailTable);
    // The developer's test walks the same way from the start again.
    seen.clear();
    for (const TMLTable* t : a.TestGetNextTable(1)) seen.emplace_back(t->NoLigTable, t->NoColTable);
    EXPECT_EQ(seen, c.order);
  }
}

TEST(StringsAttrib, ChosenInputsAndRemainingModules) {
  TModuleLayout l;
  TMLTable& t = SATable(l, 2, 5, 1, 1);
  SACircuit(l, 1, 1, 5);
  TInvCircuit& chosen = SACircuit(l, 2, 1, 5);
  chosen.InvCSelected = true;
  {
    TStringsAttrib a(l, nullptr);
    SASettings(a, frOneRow, fmLefToRightAlign);
    (void)a.FillInverters(smInverterSel);
  }
  // The chosen input alone takes its string, on the first row.
  EXPECT_EQ(SAPlaces(t), (std::vector<std::string>{"2.1 2.2 2.3 2.4 2.5", "- - - - -"}));
  // The remaining modules, in module order, to the next string with room.
  TStringsAttrib b(l, nullptr);
  b.ModuleRows = frRemaining;
  EXPECT_TRUE(b.FillInverters(smAll).HasNoErrorOrWarning());
  EXPECT_EQ(SAPlaces(t), (std::vector<std::string>{"2.1 2.2 2.3 2.4 2.5", "1.1 1.2 1.3 1.4 1.5"}));
  // Clearing the chosen inputs only.
  EXPECT_TRUE(b.ClearAttributions(smInverterSel));
  EXPECT_EQ(SAPlaces(t), (std::vector<std::string>{"- - - - -", "1.1 1.2 1.3 1.4 1.5"}));
  chosen.InvCSelected = false;
  EXPECT_FALSE(b.ClearAttributions(smInverterSel));
}

TEST(StringsAttrib, SettingsKeptInThePreferences) {
  TModuleLayout l;
  TInitVar prefs;
  prefs.LastModuleRows = "TwoRow";
  prefs.LastTablesOrigin = "TopRight";
  {
    TStringsAttrib a(l, &prefs);
    EXPECT_EQ(a.ModuleRows, frTwoRow);
    EXPECT_EQ(a.TablesOrigin, foTopRight);
    a.TablesMode = fmBackAndForth;
  }
  EXPECT_EQ(prefs.LastTablesMode, "BackAndForth");
  EXPECT_EQ(prefs.LastModuleRows, "TwoRow");
}

// The walk's settings it does not handle are told to the developer (a box in debug mode), titled by the walk's step.
TEST(StringsAttrib, UnhandledWalkSettingsWarnTheDeveloper) {
  TModuleLayout l;
  TMLTable& t = SATable(l, 2, 3, 1, 1);
  TStringsAttrib a(l, nullptr);
  test::TDeveloperBoxes boxes;
  ResetCancelledWarnings();
  a.ModuleRows = frRowPerMPPT;
  (void)a.GetNextModule(t, true);
  a.ModuleRows = frOneRow;
  a.ModulesMode = fmLefToRightAlign;
  a.ModulesOrient = foHorizontal;
  a.ModulesOrigin = foTopLeft;  // the next line downwards
  EXPECT_EQ(a.SetLiColBegString(t), ssUndef);
  boxes.End();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0], "TStringsAttrib.GetNextModule: ModuleRows = RowPerMPPT not yet implemented");
  EXPECT_EQ(boxes.shown[1].rfind("TStringsAttrib.SetLiColBegString: Call SetLiColBegString with GetDirModLines = ", 0), 0u)
      << boxes.shown[1];
}

// Two inputs that number their strings alike (a damaged layout): the remaining modules are offered the second
// input's free string, which the first input's full one answers for. Each module refused is reported to the
// developer (a box in debug mode, the log otherwise), naming its table and module and the attribution's message.
TEST(StringsAttrib, RefusedRemainingModulesWarnTheDeveloper) {
  struct TBoxes : THeadlessUiBridge {
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
      Seen.push_back(aCaption + ": " + aText);
      return kIdOK;
    }
    std::vector<std::string> Seen;
  } boxes;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&boxes);
  ResetCancelledWarnings();
  TModuleLayout l;
  TMLTable& t = SATable(l, 2, 3, 1, 1);
  SACircuit(l, 1, 1, 3);
  SACircuit(l, 1, 1, 3);
  TStringsAttrib a(l, nullptr);
  a.ModuleRows = frRemaining;
  const tErrorRec rec = a.FillInverters(smAll);
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  EXPECT_TRUE(rec.HasErrorOrWarning());
  EXPECT_EQ(t.NModNotAttributed(), 3);
  ASSERT_EQ(boxes.Seen.size(), 3u);
  const std::string head = "TStringsAttrib.FillRemainInTable2: NoTable = " + std::to_string(t.NoMLTable) + ", NoModule = ";
  EXPECT_EQ(boxes.Seen[0].rfind(head, 0), 0u) << boxes.Seen[0];
  EXPECT_NE(boxes.Seen[0].find("\r\nError = " + rec.EMessage), std::string::npos) << boxes.Seen[0];
}

}  // namespace
}  // namespace tarvik
