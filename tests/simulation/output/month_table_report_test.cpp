// The monthly table under the main results: the default table of the system kind with the variant's own last
// columns, packed to the variables the results hold, its month and year rows, and the legend split at column 6.
#include "simulation/output/month_table_report.h"

#include <gtest/gtest.h>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

class TYear2023 : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class MonthTableReportTest : public ::testing::Test {
 protected:
  // January and the year, in kWh (or kWh/m2).
  void Set(TVarIdent v, double aJanuary, double aYear) {
    TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    var->SetValMonth(1, aJanuary * 3.6);
    var->SetValMonth(14, aYear * 3.6);
  }
  TYear2023 owner;
  TVarSimulList list{&owner};
};

// The kind's table is the one the variant set for its context when it gives its tables (here a concentrating
// array's: the beam in the plane in place of the global), its free columns then put in.
TEST_F(MonthTableReportTest, TheVariantsOwnTableOfTheKindIsPrinted) {
  Set(viGlobHor, 100, 1500);
  Set(viGlobInc, 120, 1700);
  Set(viBeamInc, 90, 1200);
  Set(viEOutInv, 710, 9100);
  std::array<TMonthTable, kMonthTableCount> tables;
  tables[mtG_Balances] = TMonthTable(mtG_Balances);
  tables[mtG_Balances].SetValues("GlobHor; BeamInc");
  TProdTableInputs in;
  in.SystemKind = stGrid;
  in.VariantTables = &tables;
  in.Columns7To10 = {viEOutInv, viNone, viNone, viNone};
  const TMonthTable t = ReportMonthTable(list, in);
  ASSERT_EQ(t.NColEff, 3);
  EXPECT_EQ(t.Column(1), viGlobHor);
  EXPECT_EQ(t.Column(2), viBeamInc);
  EXPECT_EQ(t.Column(3), viEOutInv);
}

TEST_F(MonthTableReportTest, VariantColumnsPackedToTheResults) {
  Set(viGlobHor, 100, 1500);
  Set(viGlobInc, 120, 1700);
  Set(viE_Grid, 700, 9000);
  Set(viEOutInv, 710, 9100);
  TProdTableInputs in;
  in.SystemKind = stGrid;
  in.Columns7To10 = {viEOutInv, viNone, viNone, viNone};  // the inverter output in place of the grid energy
  const TMonthTable t = ReportMonthTable(list, in);
  ASSERT_EQ(t.NColEff, 3);
  EXPECT_EQ(t.Column(1), viGlobHor);
  EXPECT_EQ(t.Column(2), viGlobInc);
  EXPECT_EQ(t.Column(3), viEOutInv);

  TReportBlockContent p;
  PrintProdPlotAndTable(list, in, p);
  const TReportBlockContent* table = p.Find("ProdMonthTable");
  ASSERT_NE(table, nullptr);
  // Heads, units, twelve months, the year.
  ASSERT_EQ(table->Table.size(), 15u);
  ASSERT_EQ(table->Table[0].size(), 4u);
  EXPECT_EQ(table->Table[2][1], "100.0");
  EXPECT_EQ(table->Table[2][3], "710.0");
  EXPECT_EQ(table->Table[14][1], "1500");
  // No economics above: a separator line; the legend's second half (columns 6 to 10) is empty.
  EXPECT_NE(p.Find("LineSeparator"), nullptr);
  ASSERT_NE(p.Find("ProdMonthTableLegend1"), nullptr);
  EXPECT_EQ(p.Find("ProdMonthTableLegend1")->Lines.size(), 3u);
  EXPECT_TRUE(p.Find("ProdMonthTableLegend2")->Lines.empty());
  in.EconomicsShown = true;
  TReportBlockContent q;
  PrintProdPlotAndTable(list, in, q);
  EXPECT_EQ(q.Find("LineSeparator"), nullptr);
}

}  // namespace
}  // namespace tarvik
