// The user needs' report chapter: a constant load's power and yearly energy, seasonal water needs by hemisphere
// season, the monthly table of monthly water needs.
#include "project/needs/needs_report.h"

#include <gtest/gtest.h>

#include <memory>

#include "project/needs/user_needs.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

class TNoReinjection : public TNeedsContext {
 public:
  bool NoGridReinjection() const override { return true; }
};

TEST(NeedsReport, ConstantLoad) {
  TNoReinjection system;
  TUserNeeds n(nullptr, &system);
  n.LoadType = ltConstant;
  n.ChargeCte = 0.1;  // 100 W all year: 876 kWh
  const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
  const TReportBlockContent* t = b.Find("UserNeedsTitleAverage");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Lines.size(), 5u);
  EXPECT_EQ(t->Lines[0].Title, T("FixedConstantLoad", toCapital));
  EXPECT_NE(t->Lines[3].Title.find("876"), std::string::npos) << t->Lines[3].Title;
  EXPECT_EQ(t->Lines[4].Title, T("NoGridReinjection"));
}

TEST(NeedsReport, WaterNeedsByModulation) {
  TUserNeeds n;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowModul = umSeasonal;
  n.WaterUse->FlowSais = {12, 8, 4, 8};
  TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
  const TReportBlockContent* w = b.Find("UserNeedsWater");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Title, T("SeasonalWaterNeeds"));
  ASSERT_EQ(w->Children.size(), 4u);
  EXPECT_EQ(w->Children[0].Title, T("Summer_Jun_Aug"));  // northern hemisphere by default
  EXPECT_EQ(w->Children[0].Lines[0].Title.rfind("12", 0), 0u);
  n.WaterUse->FlowModul = umMonthly;
  b = NeedsReportContent(n, NeedsPrintOptions(n));
  EXPECT_NE(b.Find("UserNeedsWatermonthly"), nullptr);
}

// The monthly needs in one row: a load given in kW shown in kWh, a thousand times larger once the largest month
// passes 1000, the next step only past 10^9 kWh (each step divides the running maximum as well).
TEST(NeedsReport, MonthlyNeedsTableAndItsUnit) {
  struct Case {
    double maxKWh;
    tUnitIdent stored;
    tUnitIdent shown;
    const char* july;
  };
  const Case cases[] = {{800, uikW, uikWh, "800"}, {2000, uikWh, uiMWh, "2.00"}, {5e8, uikWh, uiMWh, "500000"}};
  for (const Case& c : cases) {
    TUserNeeds n;
    n.LoadType = ltMonthly;
    n.UnitIdCh = c.stored;
    n.ValMens.assign(13, 0.0);
    for (size_t m = 0; m < 12; ++m) n.ValMens[m] = (m == 6 ? c.maxKWh : c.maxKWh / 2) * 3.6;  // MJ
    n.ValMens[12] = c.maxKWh * 6.5 * 3.6;
    n.SetCalcul();
    const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
    const TReportBlockContent* t = b.Find("UserNeedsHourlyTable");
    ASSERT_NE(t, nullptr) << c.maxKWh;
    ASSERT_EQ(t->Table.size(), 2u);
    ASSERT_EQ(t->Table[1].size(), 14u);
    EXPECT_EQ(t->Table[0][6], MonthName(7, 4, true));
    EXPECT_EQ(t->Table[1][13], TUnits::UName(c.shown)) << c.maxKWh;
    EXPECT_EQ(TrimLeftSpaces(t->Table[1][6]), c.july) << c.maxKWh;
  }
}

// The hour-by-hour table of a weekly daily profile: two blocks of four rows (hours, powers), labelled working days
// then week-end, in W while the largest power stays under 1 kW; a probability load showing one series.
TEST(NeedsReport, DailyProfileAndProbabilityTables) {
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umWeekly;
  n.SetCalcul();
  ASSERT_EQ(n.NValHoraire, 2);
  for (int s = 1; s <= 2; ++s) {
    std::vector<double>& v = n.ValHoraire.GetSeries(s);
    v.assign(25, 0.0);
    for (size_t h = 0; h < 24; ++h) v[h] = (s == 1 ? 800.0 : 400.0) * 0.0036 * (h == 13 ? 1.0 : 0.5);  // MJ in an hour
  }
  TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
  const TReportBlockContent* t = b.Find("UserNeedsDetailedTableDaily");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Table.size(), 8u);
  EXPECT_EQ(t->Table[0][0], T("WorkingDays", toCapital));
  EXPECT_EQ(t->Table[4][0], T("WeekEnd", toCapital));
  EXPECT_EQ(t->Table[2][2], "13 h");
  EXPECT_EQ(t->Table[3][2], "800");
  EXPECT_EQ(t->Table[7][2], "400");
  EXPECT_EQ(t->Table[1][13], TUnits::UName(uiW));
  // Placed as an untitled table block: scale 1, its aspect from the table, the parent's whole width.
  ASSERT_TRUE(t->Image.has_value());
  EXPECT_EQ(t->Image->Scale, 1);
  EXPECT_LT(t->Image->AspectRatio, 0);
  EXPECT_EQ(t->Image->ColumnsInParent, 99);

  TUserNeeds p;
  p.LoadType = ltProbability;
  p.UsesModul = umSeasonal;
  p.SetCalcul();
  for (int s = 1; s <= p.NValHoraire; ++s) {
    std::vector<double>& v = p.ValHoraire.GetSeries(s);
    v.assign(25, 0.0);
    for (size_t k = 0; k < 12; ++k) v[k] = s * 1.0 + k;
    v[14] = s == 2 ? 0.5 : 0.25;  // class width, kW: the series differ, each gets its own table
  }
  b = NeedsReportContent(p, NeedsPrintOptions(p));
  const TReportBlockContent* second = b.Find("UserNeedsDetailedTableHourVal2");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->Table.size(), 3u);  // the class bounds, then the second series alone
  EXPECT_EQ(second->Table[0][0], "Class");
  EXPECT_EQ(second->Table[2][0], SeasonName(2));
  // Of the second series, as the report's copy of the needs brings its classes to 100 % (the needs keep theirs).
  const std::vector<double>& s2 = *p.ValHoraire.Series(2);
  double sum2 = 0;
  for (size_t k = 0; k < 12; ++k) sum2 += s2[k];
  EXPECT_EQ(second->Table[2][1], ReStr(100 * s2[0] / sum2, 0, 1));
  EXPECT_DOUBLE_EQ(s2[0], 2.0);
  EXPECT_EQ(second->Table[2][13], "%/class");
  EXPECT_EQ(second->Table[0][13], TUnits::UName(uikW));  // 12 classes of 0.5 kW
  // The series are counted by the modulation before their widths are compared, whether computed before or not.
  TUserNeeds q;
  q.CopyInst(p);
  q.NValHoraire = 0;
  b = NeedsReportContent(q, NeedsPrintOptions(q));
  EXPECT_NE(b.Find("UserNeedsDetailedTableHourVal4"), nullptr);
}

// The chapter sets the series each table and plot shows as it goes; the needs the dialog and the simulation read
// keep their shown series and their series count.
TEST(NeedsReport, LeavesTheNeedsAsTheyWere) {
  for (tLoadType kind : {ltProbability, ltDailyProfile}) {
    TUserNeeds n;
    n.LoadType = kind;
    n.UsesModul = umSeasonal;
    n.SetCalcul();
    for (int s = 1; s <= n.NValHoraire; ++s) {
      std::vector<double>& v = n.ValHoraire.GetSeries(s);
      v.assign(25, 1.0);
      v[14] = 0.1 * s;
    }
    n.NoValAff = 3;
    n.NValHoraire = 0;
    const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
    EXPECT_NE(b.Find("UserNeedsGraphics"), nullptr);
    EXPECT_EQ(n.NoValAff, 3) << kind;
    EXPECT_EQ(n.NValHoraire, 0) << kind;
  }
}

TEST(NeedsReport, WaterNeedsLeaveTheProgramsVolumeUnit) {
  auto saved = std::move(GlobalUnits);
  GlobalUnits = std::make_unique<TUnits>();
  GlobalUnits->VolPmpUnit = uim3_h;
  TUserNeeds n;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowModul = umYearly;
  const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
  const TReportBlockContent* w = b.Find("UserNeedsWater");
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->Lines.empty());
  EXPECT_EQ(w->Lines[0].Unit, TUnits::UName(TUnits::UnitDay(uim3_h)));  // shown per day
  EXPECT_EQ(GlobalUnits->VolPmpUnit, uim3_h);
  GlobalUnits = std::move(saved);
}

}  // namespace
}  // namespace tarvik
