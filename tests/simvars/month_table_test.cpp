/*
 * Checks the monthly tables, each a row of up to ten variables chosen by a table identifier. The
 * identifier gives the built-in columns, the systems and the title; SetValues, SetColumn and
 * CleanUp then change the columns, numbered from 1. NColEff, the number of columns in use, is kept
 * apart from the variables themselves, so the tests follow both. Tables got from SharedMonthTable
 * outlive a test, so a change to one must be undone.
 */
#include "simvars/month_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using Columns = std::array<TVarIdent, kMonthTableColumns>;

TEST(MonthTable, BuiltInColumns) {
  struct Case {
    tMonthTableIdent Table;
    Columns Expected;
  };
  // Columns without a variable hold viNone, and an empty one in the middle keeps its place so that
  // later columns do not shift. NColEff is 10 for all of these, even for the tables with no
  // variable.
  const Case cases[] = {
      {mtG_NormalizedCoeff, {viYr, viLc, viYa, viLs, viYf, viLcr, viLsr, viPR, viNone, viNone}},
      {mtG_Balances, {viGlobHor, viDiffHor, viT_Amb, viGlobInc, viGlobEff, viEArray, viE_Grid, viPR, viNone, viNone}},
      // "WeCycle" and "WeState" name no variable: empty columns 4 and 5.
      {mtB_BatteryOper, {viU_Batt, viSOCmean, viSOC_End, viNone, viNone, viMGass, viEffBatI, viEffBatE, viNone, viNone}},
      // "EArrMpp" and "EArUFix" are matched without regard to case.
      {mtBP_PVSystemLoss,
       {viModQual, viMisLoss, viOhmLoss, viEArrMPP, viMPPLoss, viEArUfix, viEUnused, viEArray, viNone, viNone}},
      {mtG_InverterLoss,
       {viEOutInv, viEffInvR, viInvLoss, viIL_Oper, viIL_Pmin, viIL_Pmax, viIL_Vmin, viIL_Vmax, viIL_Imax, viNone}},
      {mtGDPB_Custom, {}},
      {mtbNone, {}},
  };
  for (const Case& c : cases) {
    TMonthTable table(c.Table);
    EXPECT_EQ(table.VarMonth, c.Expected) << EnumName(c.Table);
    EXPECT_EQ(table.NColEff, 10) << EnumName(c.Table);
  }
}

TEST(MonthTable, SystemsAndTitles) {
  TMonthTable grid(mtG_Balances);
  EXPECT_EQ(grid.Systems, SystemTypeBit(stGrid));
  EXPECT_EQ(grid.TitleIdent, "BalancesAndMainResults");
  EXPECT_EQ(TMonthTable(mtBP_PVSystemLoss).Systems, SystemTypeBit(stBattery) | SystemTypeBit(stPumping));
  EXPECT_EQ(TMonthTable(mtGDBP_Meteo).Systems, kAllSystemKinds);
  EXPECT_EQ(TMonthTable(mtbNone).Systems, 0);
  EXPECT_EQ(TMonthTable(mtbLast).TitleIdent, "");
  EXPECT_EQ(TMonthTable(mtHourlyAver).TitleIdent, "");
  EXPECT_EQ(TMonthTable(mtHourlyAver).Systems, kAllSystemKinds);

  TMonthTable custom(mtGDPB_Custom);
  // Until a custom title is given, the custom table shows the text of its identifier.
  EXPECT_EQ(custom.Title(), T("CustomTable"));
  custom.TitleCustom = "My table";
  EXPECT_EQ(custom.Title(), "My table");
  // Only the custom table has a custom title.
  grid.TitleCustom = "ignored";
  EXPECT_EQ(grid.Title(), T("BalancesAndMainResults"));
}

TEST(MonthTable, SetValuesFromText) {
  TMonthTable table(mtGDPB_Custom);
  table.NColEff = 3;
  // Blanks and letter case are ignored, so " glob Hor " is viGlobHor. An empty or unknown field
  // still takes up its column, which puts E_Grid in the fourth.
  table.SetValues(" glob Hor ;; Nonsense ;E_Grid;a;b;c;d;e;f;PR");
  const Columns expected{viGlobHor, viNone, viNone, viE_Grid, viNone, viNone, viNone, viNone, viNone, viNone};
  EXPECT_EQ(table.VarMonth, expected);  // the eleventh field is ignored
  EXPECT_EQ(table.NColEff, 3);          // unchanged
  EXPECT_EQ(table.TitleIdent, "CustomTable");
}

TEST(MonthTable, SetColumn) {
  TMonthTable table(mtGDPB_Custom);
  table.NColEff = 2;
  const Columns before = table.VarMonth;
  // Columns 11 and 0 are outside 1 to 10 and are ignored. Setting viNone in column 4, beyond the
  // two in use, does not extend the table either.
  table.SetColumn(11, viE_Grid);
  table.SetColumn(0, viE_Grid);
  table.SetColumn(4, viNone);
  EXPECT_EQ(table.VarMonth, before);
  EXPECT_EQ(table.NColEff, 2);
  // A variable placed beyond the columns in use raises NColEff to its own column, here from 2 to
  // 3; setting an earlier column never lowers it.
  table.SetColumn(3, viE_Grid);
  EXPECT_EQ(table.Column(3), viE_Grid);
  EXPECT_EQ(table.NColEff, 3);
  table.SetColumn(1, viPR);
  EXPECT_EQ(table.NColEff, 3);
}

TEST(MonthTable, CleanUpPacksTheColumnsOfTheList) {
  TVarSimulList list;
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viGlobInc, viGlobEff, viEArray, viE_Grid})
    list.Add(std::make_unique<TVarSimul>(&list, nullptr, v));
  TMonthTable table(mtG_Balances);
  // The table has eight built-in variables and the list holds seven of them; the result is the
  // number of columns kept.
  EXPECT_EQ(table.CleanUp(&list), 7);  // no PR in the list
  EXPECT_EQ(table.Column(7), viE_Grid);

  // Gaps close up: only T_Amb and E_Grid held.
  TVarSimulList few;
  few.Add(std::make_unique<TVarSimul>(&few, nullptr, viT_Amb));
  few.Add(std::make_unique<TVarSimul>(&few, nullptr, viE_Grid));
  TMonthTable t2(mtG_Balances);
  // T_Amb moves from column 3 to 1 and E_Grid from 7 to 2.
  EXPECT_EQ(t2.CleanUp(&few), 2);
  EXPECT_EQ(t2.Column(1), viT_Amb);
  EXPECT_EQ(t2.Column(2), viE_Grid);
  // Columns moved forward are emptied; absent ones beyond NColEff are passed over (only the first NColEff count).
  EXPECT_EQ(t2.Column(7), viNone);
  EXPECT_EQ(t2.Column(8), viPR);
}

TEST(MonthTable, CopyAndDisplay) {
  TMonthTable source(mtD_EnergyUse);
  source.TitleCustom = "x";
  source.NColEff = 4;
  TMonthTable copy(mtbNone);
  copy.CopyInst(&source);
  EXPECT_EQ(copy.MonthTableIdent, mtD_EnergyUse);
  EXPECT_EQ(copy.VarMonth, source.VarMonth);
  EXPECT_EQ(copy.NColEff, 4);
  EXPECT_EQ(copy.TitleCustom, "x");
  // A null source leaves the table as it was.
  copy.CopyInst(nullptr);
  EXPECT_EQ(copy.MonthTableIdent, mtD_EnergyUse);

  TMonthTable eco(mtG_EnergyUse);
  // All ten columns are printed, each followed by a semicolon and a blank, so the four empty ones
  // after PR still show.
  EXPECT_EQ(eco.DisplayStr(), "NColEff = 10\r\nE_Avail; E_Load; E_User; E_Grid; SolFrac; PR; ; ; ; ; ");
}

TEST(MonthTable, SharedTablesOnePerIdentifier) {
  // The identifiers run from 0 without gaps, which lets the index be cast to one.
  for (int i = 0; i < kMonthTableCount; ++i)
    EXPECT_EQ(SharedMonthTable(static_cast<tMonthTableIdent>(i)).MonthTableIdent, i);
  SharedMonthTable(mtG_Balances).SetColumn(9, viE_Grid);
  EXPECT_EQ(SharedMonthTable(mtG_Balances).Column(9), viE_Grid);
  // The change made above lasts beyond the call because the table is shared; this puts column 9
  // back to its built-in viNone for later users.
  SharedMonthTable(mtG_Balances).SetValues({});
  EXPECT_EQ(SharedMonthTable(mtG_Balances).Column(9), viNone);
}

}  // namespace
}  // namespace tarvik
