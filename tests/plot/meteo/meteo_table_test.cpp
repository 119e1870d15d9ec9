// The meteo table: rows by kind, dates, units, the year row, months with missing days and the flag texts.
#include <gtest/gtest.h>

#include <sstream>

#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "plot/meteo/meteo_table.h"
#include "plot/tables/table_canvas.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::test {
namespace {

// The exported rows of a table from its header row on (the titles before it left out); one vector of fields per
// line, every cell ending with the separator.
std::vector<std::vector<std::string>> Rows(TMeteoTab& t) {
  std::vector<std::vector<std::string>> rows;
  const std::string head = T("IntervalBeginning", toCapital);
  std::stringstream in(t.CopyToString(';'));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::stringstream ls(line);
    std::string cell;
    while (std::getline(ls, cell, ';')) f.push_back(cell);
    if (rows.empty() && (f.empty() || f[0] != head)) continue;
    rows.push_back(f);
  }
  return rows;
}

double Glob(int, const TDate& d) { return d.Hour >= 8 && d.Hour <= 16 ? 1.8 : 0.0; }  // 500 W/m2 by day

TEST(MeteoTable, RowsByKind) {
  struct Case {
    tVarAcc acc;
    TDate last;
    int nLig;
  };
  // 10 days: 10 + 2 rows; a year of days: 20 + 2; a year of months: 12 + 3 (the last the year).
  for (const Case& c : {Case{vaDay, {90, 1, 10, 23, 0, 0}, 12}, Case{vaDay, {90, 12, 31, 23, 0, 0}, 22},
                        Case{vaMonth, {90, 12, 31, 23, 0, 0}, 15}, Case{vaHour, {90, 1, 10, 23, 0, 0}, 22}}) {
    auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, c.last);
    AddHourlyVar(*m, viGlobHor, Glob);
    ShowVariables(*m, {viGlobHor}, c.acc);
    TMeteoTab t(*m, tmForm, 600, 400);
    EXPECT_EQ(t.NLig, c.nLig) << int(c.acc);
    EXPECT_EQ(t.NCol, 2);
  }
}

// A calendar year ends with the year's row, the sum of the months; March to February ends with "Sum". Daily sums
// of 9 hours at 1.8 MJ/m2 are 16.2 MJ/m2, January 502.2 MJ/m2 (139.5 kWh/m2), shown in the column's unit.
TEST(MeteoTable, YearRowAndMonthlySums) {
  auto cal = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  AddHourlyVar(*cal, viGlobHor, Glob);
  ShowVariables(*cal, {viGlobHor}, vaMonth);
  TMeteoTab t(*cal, tmForm, 600, 400);
  auto rows = Rows(t);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[1][1], TUnits::UName(t.UnitCol[2]));
  EXPECT_EQ(rows[2][0], DateStr({90, 1, 1, 0, 0, 0}, "mmmm yy", false, '/', ':'));
  const double jan = std::stod(rows[2][1]);
  EXPECT_NEAR(jan, 502.2 / TUnits::Mult(t.UnitCol[2], vaMonth, 1, 1.0), 1e-3 * jan);
  double sum = 0;
  for (int r = 2; r <= 13; ++r) sum += std::stod(rows[static_cast<size_t>(r)][1]);
  EXPECT_NE(rows[14][0], "Sum");
  EXPECT_NEAR(std::stod(rows[14][1]), sum, 1e-3 * sum);

  auto shifted = GenevaMeteo({90, 3, 1, 0, 0, 0}, {91, 2, 28, 23, 0, 0});
  AddHourlyVar(*shifted, viGlobHor, Glob);
  ShowVariables(*shifted, {viGlobHor}, vaMonth);
  TMeteoTab s(*shifted, tmForm, 600, 400);
  rows = Rows(s);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[14][0], "Sum");
}

// January with data on 28 of its 31 days: the month is marked with the day count; the list's measured-time
// reference is the same after the paint.
TEST(MeteoTable, ShortMonthMarked) {
  auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  AddHourlyVar(*m, viGlobHor, [](int h, const TDate& d) { return d.Month == 1 && d.Day <= 3 ? 0.0 : Glob(h, d); });
  ShowVariables(*m, {viGlobHor}, vaMonth);
  TVarSimul* ref = m->VarMeteo->VarSimulTMeas;
  TMeteoTab t(*m, tmForm, 600, 400);
  TRecordingCanvas canvas(600, 400);
  TTableCanvas drawing(canvas);
  AttachTableCanvas(t, drawing);
  t.Paint();
  const std::string jan = DateStr({90, 1, 1, 0, 0, 0}, "mmmm yy", false, '/', ':') + " (28 " + T("Days") + ")";
  ASSERT_NE(canvas.FindText(jan), nullptr);
  EXPECT_EQ(canvas.FindText(DateStr({90, 2, 1, 0, 0, 0}, "mmmm yy", false, '/', ':')) != nullptr, true);
  EXPECT_EQ(m->VarMeteo->VarSimulTMeas, ref);
  // The January row (row 3) is filled light yellow, February's is not.
  t.IntCellule(1, 3);
  const TTableRect jan3 = t.CellRect;
  t.IntCellule(1, 4);
  const TTableRect feb4 = t.CellRect;
  bool janYellow = false, febYellow = false;
  for (const TRecordedPrimitive* f : canvas.OfKind(TRecordedKind::rkFillRect)) {
    if (f->Brush.Color != kMeteoTabEmptyColor) continue;
    janYellow |= f->Points[0].Y == jan3.Top;
    febYellow |= f->Points[0].Y == feb4.Top;
  }
  EXPECT_TRUE(janYellow);
  EXPECT_FALSE(febYellow);
}

// Hourly dates of a typical year: without the year on screen ('h' between hours and minutes), with it when
// written out; the first hour reads "FileBeginning", a later start does not; the last rows end the file.
TEST(MeteoTable, HourlyDatesAndFileEnds) {
  auto m = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 1, 1, 23, 0, 0});
  m->SetMetOption(meoRefYear, true);
  AddHourlyVar(*m, viGlobHor, Glob);
  ShowVariables(*m, {viGlobHor}, vaHour);
  TMeteoTab t(*m, tmForm, 600, 400);
  TRecordingCanvas canvas(600, 400);
  TTableCanvas drawing(canvas);
  AttachTableCanvas(t, drawing);
  t.Paint();
  EXPECT_NE(canvas.FindText("01/01 00h00"), nullptr);
  EXPECT_NE(canvas.FindText(T("FileBeginning")), nullptr);
  EXPECT_EQ(canvas.FindText(T("EndOfFile")), nullptr);  // 20 of 24 hours shown
  auto rows = Rows(t);
  EXPECT_EQ(rows[2][0], "01/01/90 00:00");
  EXPECT_EQ(rows[2][1], "0.0");
  EXPECT_EQ(rows[10][1], "500.0");  // 08:00, W/m2 with one decimal
  canvas.Clear();
  t.DateDebTab = {90, 1, 1, 4, 0, 0};
  t.Paint();
  EXPECT_EQ(canvas.FindText(T("FileBeginning")), nullptr);
  EXPECT_NE(canvas.FindText("01/01 04h00"), nullptr);
  EXPECT_NE(canvas.FindText(T("EndOfFile")), nullptr);
}

// The date column follows the user's date order: month first when the settings ask for it, on screen and
// written out alike.
TEST(MeteoTable, DatesInTheUsersOrder) {
  auto m = GenevaMeteo({90, 4, 3, 0, 0, 0}, {90, 4, 12, 23, 0, 0});
  AddHourlyVar(*m, viGlobHor, Glob);
  ShowVariables(*m, {viGlobHor}, vaDay);
  TGlobalVars& gv = ThreadGlobalVars();
  const bool saved = gv.IsDateUS;
  for (const bool us : {false, true}) {
    gv.IsDateUS = us;
    TMeteoTab t(*m, tmForm, 600, 400);
    auto rows = Rows(t);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[2][0], us ? "04/03/90" : "03/04/90") << us;
  }
  gv.IsDateUS = saved;
}

TEST(MeteoTable, FlagTexts) {
  EXPECT_EQ(MeteoHourFlagsText(0), "");
  EXPECT_EQ(MeteoHourFlagsText(5), "0000 0101");
  EXPECT_EQ(MeteoHourFlagsText(32768), T("Missing"));
  struct Case {
    int e, m;
    std::string day, month;
  };
  for (const Case& c : {
           Case{24, 0, T("XXDaysEliminated", {"  1"}), "  1 day elim."},
           Case{5, 0, T("XXHoursEliminated", {"   5"}), "   5 hr elim."},
           Case{48, 0, T("XXDaysEliminated", {"  2"}), "  2 day elim."},
           Case{130, 0, T("XXDaysEliminated", {"5.42"}), "5.42 day elim."},
           Case{30, 0, T("XXHoursEliminated", {"  30"}), "  30 hr elim."},
           Case{0, 48, T("XXdaysMissing", {"  2"}), "  2 day miss."},
           Case{0, 0, "", ""},
       }) {
    EXPECT_EQ(MeteoDayElimText(c.e, c.m), c.day) << c.e << " " << c.m;
    EXPECT_EQ(MeteoMonthElimText(c.e, c.m), c.month) << c.e << " " << c.m;
  }
}

}  // namespace
}  // namespace tarvik::test
