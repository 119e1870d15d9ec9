// The result tables of a variant by hand: monthly energies of a calendar year, and hourly energies of two days
// tabulated month by hour.
#include "plot/results/result_tables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class TResultPeriod : public TVarOwnerContext {
 public:
  TResultPeriod(TDate aBeg, TDate aEnd) : fBeg(aBeg), fEnd(aEnd) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }

 private:
  TDate fBeg, fEnd;
};

std::vector<std::vector<std::string>> ResultRows(TTableau& t) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(t.CopyToString(';'));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream ls(line);
    std::string cell;
    while (std::getline(ls, cell, ';')) f.push_back(cell);
    rows.push_back(f);
  }
  return rows;
}

// The row whose first cell is aLabel.
const std::vector<std::string>* RowOf(const std::vector<std::vector<std::string>>& rows, const std::string& aLabel) {
  for (const auto& r : rows)
    if (!r.empty() && r[0] == aLabel) return &r;
  return nullptr;
}

// Counts the cells filled with the highlight colour.
class TResultFillCounter : public TTableDrawing {
 public:
  void Line(int, int, int, int) override {}
  void FillRect(const TTableRect&, TColor color) override { Highlights += color == kTableHighlightColor; }
  void TextOut(int, int, std::string_view, bool opaque, TColor background) override {
    Highlights += opaque && background == kTableHighlightColor;
  }
  int Highlights = 0;
};

TEST(ResultTab, MonthlyValuesOfTheHeldColumnsAndTheYear) {
  TResultPeriod owner({23, 1, 1, 0, 0, 0}, {23, 12, 31, 23, 0, 0});
  TVarSimulList list(&owner);
  auto set = [&](TVarIdent v, double aMonth) {
    TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, aMonth * m * 3.6);
    var->SetValMonth(14, 78 * aMonth * 3.6);  // 1 + 2 + ... + 12 = 78
  };
  set(viGlobHor, 10);
  set(viE_Grid, 100);
  // Three columns defined, the middle one absent from the results: two columns remain, packed.
  TMonthTable def;
  def.SetColumn(1, viGlobHor);
  def.SetColumn(2, viEArray);
  def.SetColumn(3, viE_Grid);
  TResultTabInputs in;
  TResultTab t(tmImage, def, list, in, false, false);
  EXPECT_EQ(t.NCol, 3);
  EXPECT_EQ(t.NValMens, 12);
  EXPECT_EQ(t.NLig, 15);
  const auto rows = ResultRows(t);
  const auto* header = RowOf(rows, "");
  ASSERT_NE(header, nullptr);
  const auto* june = RowOf(rows, MonthName(6, 0, true));
  ASSERT_NE(june, nullptr);
  ASSERT_EQ(june->size(), 3u);
  // June: 60 kWh/m2 and 600 kWh, each column with the decimals of 4 significant digits of its largest month
  // (December: 120, one decimal; 1200, none).
  EXPECT_EQ((*june)[1], "60.0");
  EXPECT_EQ((*june)[2], "600");
  const auto* year = RowOf(rows, T("Year_fem", toCapital));
  ASSERT_NE(year, nullptr);
  EXPECT_EQ((*year)[1], "780.0");
  EXPECT_EQ((*year)[2], "7800");
  // With its titles: both centred over the table, 50 and 30 pixels above its top.
  def.TitleIdent = "Balances and main results";
  in.Comment = "Variant A";
  TResultTab titled(tmImage, def, list, in, true, false);
  EXPECT_EQ(titled.XP[1], titled.XT + (690 - 2 * titled.XT) / 2);
  EXPECT_EQ(titled.XP[2], titled.XP[1]);
  EXPECT_EQ(titled.YP[1], titled.YT - 50);
  EXPECT_EQ(titled.YP[2], titled.YT - 30);
  EXPECT_GE(titled.YP[1], 0);
}

TEST(ResultTab, APeriodOfSixMonthsClosesWithThePeriodAndAComparedCellDiffers) {
  TResultPeriod owner({23, 3, 1, 0, 0, 0}, {23, 8, 31, 23, 0, 0});
  TVarSimulList list(&owner), other(&owner);
  for (TVarSimulList* l : {&list, &other}) {
    TVarSimul* v = l->CreateAndAddVarSimul(viE_Grid, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 6; ++m) v->SetValMonth(m, 3.6 * 500);
  }
  other.VarSimulByIdent(viE_Grid)->SetValMonth(2, 3.6 * 501);
  TMonthTable def;
  def.SetColumn(1, viE_Grid);
  TResultTabInputs in;
  in.Compared = &other;
  in.MeteoWithoutYear = false;
  TResultTab t(tmImage, def, list, in, false, false);
  EXPECT_EQ(t.NValMens, 6);
  EXPECT_EQ(t.NLig, 15);  // twelve month rows reserved
  const auto rows = ResultRows(t);
  EXPECT_NE(RowOf(rows, T("Period", toCapital)), nullptr);
  EXPECT_EQ(RowOf(rows, T("Year_fem", toCapital)), nullptr);
  // The first row is March, labelled with its year.
  ASSERT_GE(rows.size(), 3u);
  bool march = false;
  for (const auto& r : rows)
    if (!r.empty() && r[0].find("23") != std::string::npos && r[0].rfind(MonthName(3, 1, true), 0) == 0) march = true;
  EXPECT_TRUE(march);
  // Drawn: the one cell whose compared text differs (April, 500 against 501) is highlighted.
  TResultFillCounter drawing;
  t.Drawing = &drawing;
  t.Paint();
  EXPECT_EQ(drawing.Highlights, 1);
}

class MensHorTab : public ::testing::Test {
 protected:
  // Two days from aBeg: 1 kWh between 12 and 13 h, 3 kWh between 13 and 14 h on the first day and 1 kWh on the
  // second.
  void Fill(TDate aBeg, TDate aEnd, float aFirst13 = 3) {
    owner = std::make_unique<TResultPeriod>(aBeg, aEnd);
    list = std::make_unique<TVarSimulList>(owner.get());
    TVarSimul* e = list->CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSingle);
    ASSERT_EQ(e->ValHorSingle.size(), 48u);
    e->ValHorSingle[12] = 3.6f;
    e->ValHorSingle[13] = aFirst13 * 3.6f;
    e->ValHorSingle[24 + 12] = 3.6f;
    e->ValHorSingle[24 + 13] = 3.6f;
    list->AccumValuesFromHours();
  }
  std::unique_ptr<TResultPeriod> owner;
  std::unique_ptr<TVarSimulList> list;
  TResultTabInputs in;
};

TEST_F(MensHorTab, SumsMeansAndExtremesOfEachHour) {
  Fill({23, 1, 1, 0, 0, 0}, {23, 1, 2, 23, 0, 0});
  ASSERT_NE(list, nullptr);
  TResultMensHorTab t(tmImage, viE_Grid, *list, in);
  t.Accumule();
  t.SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
  EXPECT_EQ(t.UnitTab, uikWh);
  EXPECT_EQ(t.MultTab, 1);
  EXPECT_NEAR(t.CellValue(13, 1), 2, 1e-5);  // hour 12..13
  EXPECT_NEAR(t.CellValue(14, 1), 4, 1e-5);
  EXPECT_NEAR(t.CellValue(1, 1), 0, 1e-9);
  t.TypeHorTab = kHorTabMeans;
  t.SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals);
  EXPECT_EQ(t.UnitTab, uikW);  // an hourly energy in kWh is its mean power in kW
  EXPECT_NEAR(t.CellValue(14, 1), 2, 1e-5);
  EXPECT_NEAR(t.TotalValue(14), 2, 1e-5);
  t.TypeHorTab = kHorTabMaxima;
  EXPECT_NEAR(t.CellValue(14, 1), 3, 1e-5);
  t.TypeHorTab = kHorTabMinima;
  EXPECT_NEAR(t.CellValue(14, 1), 1, 1e-5);
  // Null hours hidden: only the columns of 12 and 13 h remain, and the header names them.
  t.TypeHorTab = kHorTabSums;
  t.SupprNull = true;
  t.SetUnits_NDec(kHorTabColumns);
  EXPECT_EQ(t.NoColDeb, 13);
  EXPECT_EQ(t.NoColEnd, 14);
  t.SetupCadres(7);
  EXPECT_EQ(t.NCol, 3);
  const auto rows = ResultRows(t);
  bool header = false;
  for (const auto& r : rows)
    if (r.size() == 3 && r[1] == "12H" && r[2] == "13H") header = true;
  EXPECT_TRUE(header);
}

TEST_F(MensHorTab, LargeEnergiesInMWhAndAPeriodStartingInMarch) {
  Fill({23, 3, 1, 0, 0, 0}, {23, 3, 2, 23, 0, 0}, 2500);
  ASSERT_NE(list, nullptr);
  TResultMensHorTab t(tmImage, viE_Grid, *list, in);
  t.Accumule();
  t.SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
  EXPECT_EQ(t.UnitTab, uiMWh);
  EXPECT_EQ(t.MultTab, 1000);
  // The period's first month is the first row, whatever its calendar month.
  EXPECT_EQ(t.NMonths, 1);
  EXPECT_NEAR(t.CellValue(14, 1), 2.501, 1e-4);  // hours kept as floats
}

}  // namespace
}  // namespace tarvik
