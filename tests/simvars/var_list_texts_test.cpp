// Texts of a variable list: labels by identifier, names, titles of unit kinds, the result export lines, the tree
// and lists of variables, the definition table and the developer's dump.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/separated_fields.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

// Checks the texts a variable list produces, from single labels up to export lines, trees and
// dumps, by comparing them with literal strings or with texts built from the same unit and
// translation calls. Each test that needs a list creates its own on the fixture's owner, which
// reports meteo data and a period covering one year. Variables are added first and the texts
// requested afterwards, often including an identifier that was not added, to fix what the caller
// gets for it. The expected order of items follows the order of adding.
class TTextsMeteoOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  // The year is given as 19, and the period ends at hour 23 of 31 December; the DisplayStr test
  // expects exactly these two dates in its first line.
  TDate PeriodBegin() const override { return {19, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return {19, 12, 31, 23, 0, 0}; }
};

class VarListTexts : public ::testing::Test {
 protected:
  void TearDown() override { SetYearMonthDays(-1); }
  // A fixture member outlives the lists local to the test bodies, which are given its address.
  TTextsMeteoOwner owner;
};

TEST_F(VarListTexts, ByIdentifierAndNames) {
  TVarSimulList list(&owner);
  EXPECT_EQ(list.VarNameList(), "");
  list.AddVariable(viGlobHor);
  list.AddVariable(viDiffHor);
  EXPECT_EQ(list.VarNameList(), "GlobHor, DiffHor");
  EXPECT_EQ(list.Acronym(viGlobHor), "GlobHor");
  // An identifier that is not in the list is no error: texts come back empty, the kind as vtUndef
  // and the accumulation as vaNone.
  EXPECT_EQ(list.Acronym(viE_Grid), "");
  EXPECT_EQ(list.ShortLib(viE_Grid), "");
  EXPECT_EQ(list.VarType(viGlobHor), tUnitVarType::vtIrrad);
  EXPECT_EQ(list.VarType(viE_Grid), tUnitVarType::vtUndef);
  EXPECT_EQ(list.VarAcc(viGlobHor), vaMonth);
  EXPECT_EQ(list.VarAcc(viE_Grid), vaNone);
  // The label does not need the variable in the list.
  TVarSimul probe(nullptr, nullptr, viE_Grid);
  probe.SetDefaultValues('*', kAllVarCategories);
  EXPECT_EQ(list.Libelle(viE_Grid), probe.Libelle(stNone, false, false));
  // Without this check, two empty labels would satisfy the comparison above.
  EXPECT_FALSE(list.Libelle(viE_Grid).empty());
}

TEST_F(VarListTexts, TitlesOfUnitKinds) {
  using enum tUnitVarType;
  // The title depends on the accumulation as well as the kind: the same vtEnergy is a power by the
  // hour and an energy by the month.
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtEnergy, false, vaHour, uiNone), T("Power", toCapital));
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtEnergy, false, vaMonth, uiNone), T("Energy", toCapital));
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtIrrad, false, vaHour, uiNone), T("Irradiance", toCapital));
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtFlowR, false, vaDay, uiNone), T("Volume", toCapital));
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtArea, false, vaHour, uiNone), "");
  // The two spaces before the unit stay even when the kind has no title of its own.
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtArea, true, vaHour, uim2), "  " + TUnits::UName(uim2, true));
  EXPECT_EQ(TVarSimulList::VarTypeTitle(vtTemper, true, vaHour, uiDegC),
            T("Temperature", toCapital) + "  " + TUnits::UName(uiDegC, true));
}

TEST_F(VarListTexts, ResultExportLines) {
  TVarSimulList list(&owner);
  list.AddVariable(viGlobHor);
  list.AddVariable(viE_Grid);
  list.AddVariable(viDifA_Gl);
  TVarSimul* g = list.VarSimulByIdent(viGlobHor);
  TVarSimul* e = list.VarSimulByIdent(viE_Grid);
  // The array must have 14 entries before SetValMonth(14, ...), which counts from 1; entry 14 is
  // the yearly value that the export line prints.
  g->ValMonth.assign(14, 0.0);
  e->ValMonth.assign(14, 0.0);
  g->SetValMonth(14, 12.3456);  // MJ/m2: 3.42933 kWh/m2, four significant digits 3.429
  e->SetValMonth(14, 4500.0);   // MJ: 1250 kWh
  const std::string s(1, GetSeparCar());
  std::string units;
  // T_Amb is not in the list but keeps its column: its name is written here, while its unit and
  // value stay empty, so the three lines remain aligned. A separator follows every field, the last
  // included.
  EXPECT_EQ(list.ResultsVarLine({viGlobHor, viT_Amb, viE_Grid}, units), "GlobHor" + s + "T_Amb" + s + "E_Grid" + s);
  const TUnits defaults;
  const std::string uG = TUnits::UName(defaults.UnitByVType(tUnitVarType::vtIrrad, vaYear, utGlob, ucCurrent, usUnits));
  const std::string uE = TUnits::UName(defaults.UnitByVType(tUnitVarType::vtEnergy, vaYear, utGlob, ucCurrent, usUnits));
  EXPECT_EQ(units, uG + s + s + uE + s);
  // The figures expected below hold only for kWh and kWh/m2, so another default unit stops the
  // test here.
  ASSERT_EQ(uE, TUnits::UName(uikWh));
  ASSERT_EQ(uG, TUnits::UName(uikWh_m2));
  EXPECT_EQ(list.ResultsValuesLine({viGlobHor, viT_Amb, viE_Grid}, 4), "3.429" + s + s + "1250" + s);
  // The export's own energy unit and separator, the display units left alone.
  TUnits exportUnits;
  exportUnits.EnergyUnit = uiMWh;
  EXPECT_EQ(list.ResultsVarLine({viE_Grid, viT_Amb}, units, &exportUnits, '|'), "E_Grid|T_Amb|");
  EXPECT_EQ(units, TUnits::UName(uiMWh) + "||");
  // 1250 kWh is 1.25 MWh, padded with a zero to the four significant digits requested.
  EXPECT_EQ(list.ResultsValuesLine({viE_Grid, viT_Amb}, 4, &exportUnits, '|'), "1.250||");
}

TEST_F(VarListTexts, TreeOfVariables) {
  TVarSimulList list(&owner);
  for (TVarIdent id : {viTMeas, viGlobHor, viDiffHor, viGlobInc, viFlags}) list.AddVariable(id);
  TVarTreeModel tree;
  // This leftover node must disappear: filling replaces the tree's content rather than adding to
  // it.
  tree.Nodes.push_back({"stale", viE_Grid, {}});
  list.FillTreeView(&tree, true);
  list.FillTreeView(nullptr, true);
  ASSERT_EQ(tree.Nodes.size(), 2u);  // meteo data, then incident irradiation
  EXPECT_EQ(tree.Nodes[0].Data, viMetData);
  EXPECT_EQ(tree.Nodes[1].Data, viIncColl);
  ASSERT_EQ(tree.Nodes[0].Children.size(), 2u);
  EXPECT_EQ(tree.Nodes[0].Children[0].Data, viGlobHor);
  EXPECT_EQ(tree.Nodes[0].Children[0].Text, "GlobHor - " + list.Libelle(viGlobHor));
  // Two headings and three variables; viTMeas and viFlags were added to the list but get no node.
  EXPECT_EQ(tree.NodeCount(), 5);
  // The heading's label without its first four characters ("*** ").
  EXPECT_EQ(tree.Nodes[0].Text.rfind("***", 0), std::string::npos);
}

TEST_F(VarListTexts, ListsOfVariables) {
  TVarSimulList list(&owner);
  list.VarSimulFlags = list.CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  list.CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  list.CreateAndAddVarSimul(viT_Amb, vaMonth, vsMeas, smSingle);
  TVarStrings items;
  // The result counts in the variable list, not in items: GlobHor is third after Flags and TMeas,
  // hence 2, although it is items[0].
  EXPECT_EQ(list.FillListeVar(items, viGlobHor, false, false, true), 2);  // position in the list
  EXPECT_EQ(items.size(), 2u);  // no duration, no flags while none is set
  EXPECT_EQ(items[0].Object, viGlobHor);
  list.VarSimulFlags->SetFlag(5, 0, vaHour);
  // With viNone there is nothing to locate, hence -1. A flag is now set, but the last argument is
  // false, so the flags variable still stays out.
  EXPECT_EQ(list.FillListeVar(items, viNone, false, false, false), -1);
  EXPECT_EQ(items.size(), 2u);
  list.FillListeVar(items, viNone, false, false, true);
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Object, viFlags);

  // Group headings before the first variable of each group (object viNone).
  list.FillListeVar(items, viNone, true, false, false);
  // One heading serves both variables, since they belong to the same group.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Object, viNone);
  EXPECT_EQ(items[1].Object, viGlobHor);
  EXPECT_EQ(items[2].Object, viT_Amb);

  // Measured-data graphs: six for a stand-alone system, seven for a grid system.
  list.SystemType = stBattery;
  // Two variables and six graphs make 8 items. The returned 8 is therefore not an index into
  // items, whose last one is 7.
  EXPECT_EQ(list.FillListeVar(items, viM_PR, false, true, false), 8);
  EXPECT_EQ(items.size(), 8u);
  list.SystemType = stGrid;
  list.FillListeVar(items, viNone, false, true, false);
  EXPECT_EQ(items.size(), 9u);
  EXPECT_EQ(items[4].Object, viMInvEff);

  list.FillListeHor(items);
  // T_Amb, the only monthly variable, drops out; the flags and the duration, omitted by
  // FillListeVar above, are kept here.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].Object, viGlobHor);
}

TEST_F(VarListTexts, DefinitionTableAndDumps) {
  TVarSimulList list(&owner);
  list.AddVariable(viGlobHor);
  list.AddVariable(viTArrWtd);
  const std::vector<std::string> lines = list.DefinitionLines();
  // One heading line, then one line per variable.
  ASSERT_EQ(lines.size(), 3u);
  const char s = GetSeparCar();
  EXPECT_EQ(NthField(lines[0], 2, s), "VarIdent");
  // Each line carries its own line end, so the last field includes it.
  EXPECT_EQ(NthField(lines[0], 14, s), "ShortLib\r\n");
  // Fields are numbered from 1, but the variable's position in the first column starts at 0.
  EXPECT_EQ(NthField(lines[2], 1, s), "1");
  EXPECT_EQ(NthField(lines[2], 2, s), "viTArrWtd");
  EXPECT_EQ(NthField(lines[2], 3, s), "vtTemper");
  EXPECT_EQ(NthField(lines[2], 5, s), "vmCondAver");
  EXPECT_EQ(NthField(lines[2], 7, s), "viGlobInc");
  EXPECT_EQ(NthField(lines[2], 8, s), "viNone");

  // The argument is a set of bits selecting sections; with 0 only the period line remains.
  EXPECT_EQ(list.DisplayStr(0), "Values from 01/01/19 00:00 to 31/12/19 23:00");
  const std::string dump = list.DisplayStr(2 | 16);
  EXPECT_NE(dump.find("2 variables defined:"), std::string::npos);
  EXPECT_NE(dump.find("GlobHor     ,, StoreMode = vs"), std::string::npos);
  EXPECT_NE(dump.find("NoValA/H/D/MSim = "), std::string::npos);
  // Added without hourly storage, the variable has an empty hourly array, shown as nil with length
  // 0.
  EXPECT_NE(list.DisplayStr(8).find("VarMode = CondAver, ValHorSingle = Address = nil, Length = 0"), std::string::npos);

  const std::string values = list.DisplayValues({viGlobHor, viE_Grid}, 1, vaMonth);
  // A requested variable missing from the list is reported by name instead of being skipped.
  EXPECT_NE(values.find("E_Grid =  not defined"), std::string::npos);
  EXPECT_NE(values.find("GlobHor = "), std::string::npos);
}

}  // namespace
}  // namespace tarvik
