// The report's monthly and daily value tables: columns and layout by the object's kind, the user needs' unit
// stepping by thousands, the daily table's blocks and rules, and the probability classes of one series.
#include "project/report_tables/value_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "components/pv_module/iam.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

// The table's cells as it draws them: each text in the cell holding the middle of its line, [row - 1][column - 1].
class TCellRecorder final : public TTableDrawing {
 public:
  void Line(int, int, int, int) override {}
  void FillRect(const TTableRect&, TColor) override {}
  void TextOut(int x, int y, std::string_view text, bool, TColor) override { Texts.push_back({x, y, std::string(text)}); }
  struct TText {
    int X, Y;
    std::string Text;
  };
  std::vector<TText> Texts;
};

std::vector<std::vector<std::string>> Cells(TTableau& t) {
  TCellRecorder rec;
  t.Drawing = &rec;
  t.Paint();
  t.Drawing = nullptr;
  std::vector<std::vector<std::string>> rows(static_cast<size_t>(t.NLig),
                                             std::vector<std::string>(static_cast<size_t>(t.NCol)));
  for (const auto& x : rec.Texts) {
    const int cx = x.X + t.Measure().TextWidth(x.Text) / 2, cy = x.Y + t.Measure().TextHeight(x.Text) / 2;
    for (int c = 1; c <= t.NCol; ++c)
      for (int r = 1; r <= t.NLig; ++r) {
        t.IntCellule(c, r);
        const TTableRect& cell = t.CellRect;
        if (cx >= cell.Left && cx < cell.Right && cy >= cell.Top && cy < cell.Bottom)
          rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = TrimSpaces(x.Text);
      }
  }
  return rows;
}

std::string At(const std::vector<std::vector<std::string>>& c, int aCol, int aRow) {
  if (aRow < 1 || aRow > static_cast<int>(c.size())) return "<no row>";
  const auto& r = c[static_cast<size_t>(aRow - 1)];
  return aCol >= 1 && aCol <= static_cast<int>(r.size()) ? r[static_cast<size_t>(aCol - 1)] : std::string();
}

TEST(ValueTables, MonthlyTableColumnsAndLabelByKind) {
  TProjet p(false);
  for (int m = 1; m <= 12; ++m) p.Albedo[static_cast<size_t>(m)] = 0.2 + 0.01 * m;
  TValeursMensTab prj(&p, 0);
  EXPECT_EQ(prj.NCol, 13);
  EXPECT_EQ(prj.NLig, 2);
  // The label column two and a half times as wide as the month columns.
  EXPECT_NEAR(prj.Col(1).Dimension, 2.5 * prj.Col(2).Dimension, 2);
  EXPECT_EQ(prj.Lig(2).Cadre, 1);
  auto c = Cells(prj);
  EXPECT_EQ(At(c, 1, 2), "Albedo");
  EXPECT_EQ(At(c, 2, 1), MonthName(1, 4, true));
  EXPECT_EQ(At(c, 13, 2), TrimSpaces(ReStr(0.32, 5, 2)));

  // A sub-array's profile of 9 points: 9 columns, angles without decimals, factors with three.
  TSubArray s;
  s.IAM = std::make_unique<TIAM>(&s);
  s.IAM->IAMProfile = std::make_unique<TProfile>(3, 9);
  for (int k = 0; k < 9; ++k) s.IAM->IAMProfile->AddPoint(10.0 * k, 1.0 - 0.01 * k * k);
  TValeursMensTab iam(&s, 1);
  EXPECT_EQ(iam.NCol, 9);
  EXPECT_EQ(iam.Col(1).Dimension, iam.Col(2).Dimension);  // no label column
  c = Cells(iam);
  EXPECT_EQ(At(c, 1, 1), "0\u00B0");
  EXPECT_EQ(At(c, 9, 1), "80\u00B0");
  EXPECT_EQ(At(c, 9, 2), "0.360");

  // The bifacial model's year column is its yearly albedo, not a mean of the months.
  TBiFacial b;
  b.SetUsesAlbedoMonth(true);
  for (int m = 1; m <= 12; ++m) b.GroundAlbedoM[static_cast<size_t>(m)] = m <= 6 ? 0.2 : 0.6;
  TValeursMensTab bif(&b, 0);
  c = Cells(bif);
  EXPECT_EQ(At(c, 1, 1), MonthName(1, 4, true));
  EXPECT_EQ(At(c, 13, 1), MonthName(13, 4, true));
  EXPECT_EQ(At(c, 13, 2), TrimSpaces(ReStr(b.GetGroundAlbedoYear(), 5, 2)));
}

// The needs' unit steps to the unit a thousand times larger once the largest month passes 1000, the second step
// only past 10^9 kWh; a load stored in kW is shown in an energy unit. The unit in the last, wider column.
TEST(ValueTables, MonthlyNeedsInTheirUnit) {
  const struct {
    double MaxKWh;
    tUnitIdent Stored, Shown;
    const char* July;
  } cases[] = {{800, uikW, uikWh, "800"}, {2000, uikWh, uiMWh, "2.00"}, {1.5e6, uikWh, uiMWh, "1500"},
               {5e8, uikWh, uiMWh, "500000"}};
  for (const auto& k : cases) {
    TUserNeeds n;
    n.LoadType = ltMonthly;
    n.UnitIdCh = k.Stored;
    n.ValMens.assign(13, 0.0);
    for (size_t m = 0; m < 12; ++m) n.ValMens[m] = (m == 6 ? k.MaxKWh : k.MaxKWh / 2) * 3.6;  // MJ
    n.SetCalcul();
    TValeursMensTab t(&n, 0);
    EXPECT_EQ(t.NCol, 14);
    EXPECT_NEAR(t.Col(14).Dimension, 1.5 * t.Col(2).Dimension, 2);
    const auto c = Cells(t);
    EXPECT_EQ(At(c, 14, 2), TUnits::UName(k.Shown)) << k.MaxKWh;
    EXPECT_EQ(At(c, 7, 1), MonthName(7, 4, true));
    EXPECT_EQ(At(c, 7, 2), k.July) << k.MaxKWh;
  }
}

TEST(ValueTables, DailyProfileBlocksRulesAndPowerUnit) {
  // A weekly profile: two blocks of four rows, working days then week-end, the second after a 5-pixel rule.
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umWeekly;
  n.SetCalcul();
  for (int s = 1; s <= 2; ++s) {
    std::vector<double>& v = n.ValHoraire.GetSeries(s);
    v.assign(25, 0.0);
    for (size_t h = 0; h < 24; ++h) v[h] = (s == 1 ? 800.0 : 400.0) * 0.0036 * (h == 13 ? 1.0 : 0.5);
  }
  TValeursJourTab t(&n);
  ASSERT_NE(t.fObjPVCopy, nullptr);
  EXPECT_EQ(t.fObjPVCopy->GetParentObj(), &n) << "the private copy hangs under the object given";
  EXPECT_EQ(t.NCol, 14);
  EXPECT_EQ(t.NLig, 8);
  EXPECT_EQ(t.UnitId, uiW);  // 0.8 kW at most
  EXPECT_NEAR(t.Col(1).Dimension, 2 * t.Col(2).Dimension, 2);
  for (int r : {1, 3, 7, 9}) EXPECT_EQ(t.Lig(r).Cadre, 1) << r;
  EXPECT_EQ(t.Lig(5).Cadre, 5);
  EXPECT_EQ(t.Lig(2).Cadre, 0);
  const auto c = Cells(t);
  EXPECT_EQ(At(c, 1, 1), T("WorkingDays", toCapital));
  EXPECT_EQ(At(c, 1, 5), T("WeekEnd", toCapital));
  EXPECT_EQ(At(c, 2, 1), "0 " + T("HourShort"));
  EXPECT_EQ(At(c, 3, 3), "13 h");
  EXPECT_EQ(At(c, 3, 4), "800");
  EXPECT_EQ(At(c, 3, 8), "400");
  EXPECT_EQ(At(c, 14, 2), TUnits::UName(uiW));
  // 1.2 kW at most: shown in kW.
  for (double& v : n.ValHoraire.GetSeries(1)) v *= 1.5;
  TValeursJourTab kw(&n);
  EXPECT_EQ(kw.UnitId, uikW);
  // Another kind of object, or of load, gives an empty table.
  TUserNeeds monthly;
  monthly.LoadType = ltMonthly;
  TValeursJourTab none(&monthly);
  EXPECT_EQ(none.NLig, 13);  // the base's defaults
  TProjet p(false);
  TValeursJourTab notNeeds(&p);
  EXPECT_EQ(notNeeds.fObjPVCopy, nullptr);
}

// A seasonal probability load showing its second series only: one line, labelled for that season, the class
// bounds by that series' class width; the needs themselves keep their class width and their values.
TEST(ValueTables, ProbabilityOfOneSeries) {
  TUserNeeds n;
  n.LoadType = ltProbability;
  n.UsesModul = umSeasonal;
  n.SetCalcul();
  for (int s = 1; s <= n.NValHoraire; ++s) {
    std::vector<double>& v = n.ValHoraire.GetSeries(s);
    v.assign(25, 0.0);
    for (size_t k = 0; k < 12; ++k) v[k] = s * 1.0 + k;
    v[14] = s == 2 ? 0.5 : 0.25;
  }
  n.NoValAff = 2;
  n.PasPuissance = 0.1;
  TValeursJourTab t(&n);
  EXPECT_EQ(t.NLig, 3);
  const auto c = Cells(t);
  EXPECT_EQ(At(c, 1, 1), "Class");
  EXPECT_EQ(At(c, 3, 1), TrimSpaces(ReStr(1 * 0.5 * t.Mult, 5, t.NDec)) + "...");
  EXPECT_EQ(At(c, 3, 2), ReStr(2 * 0.5 * t.Mult, 0, t.NDec));
  EXPECT_EQ(At(c, 1, 3), SeasonName(2));
  // The copy's probabilities as its sums leave them (brought to 100 %); the needs keep theirs.
  EXPECT_EQ(At(c, 2, 3), ReStr((*t.fObjPVCopy->ValHoraire.Series(2))[0], 0, 1));
  EXPECT_EQ(At(c, 2, 3), ReStr(2.0 * 100 / 90, 0, 1));
  EXPECT_DOUBLE_EQ((*n.ValHoraire.Series(2))[0], 2.0);
  EXPECT_EQ(At(c, 14, 3), "%/class");
  EXPECT_EQ(t.Col(5).PosText, 2);
  EXPECT_DOUBLE_EQ(n.PasPuissance, 0.1);
}

}  // namespace
}  // namespace tarvik
