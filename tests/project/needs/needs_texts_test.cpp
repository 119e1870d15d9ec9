// The user needs in words: the summary line by kind and option bits, the week periods, the kind names.
#include <gtest/gtest.h>

#include <string>

#include "project/needs/user_needs.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

TEST(NeedsTexts, SummaryByKindAndBits) {
  TUserNeeds daily;
  daily.LoadType = ltDailyProfile;
  daily.UsesModul = umSeasonal;
  EXPECT_EQ(daily.TitreStr(1), T("UsersNeeds", toCapital) + " :" + T("DailyProfile", toCapital) + ", " +
                                   T("SeasonalModulation"));
  EXPECT_EQ(daily.FullTitleStr(), T("UsersNeedsDailyProfile", toCapital) + ", " + T("SeasonalModulation"));
  TUserNeeds constant;
  constant.LoadType = ltConstant;
  constant.ChargeCte = 0.5;
  // Bits 3 and 4 concern the kinds monthly to hourly file only: a constant load keeps its kind and power.
  const std::string c8 = constant.TitreStr(8);
  EXPECT_TRUE(StartsWith(c8, T("FixedConstantLoad", toCapital) + ": ")) << c8;
  EXPECT_NE(c8.find("500"), std::string::npos) << c8;
  EXPECT_EQ(constant.TitreStr(1), constant.TitreStr(0));  // no "User's needs" before a constant load
  TUserNeeds monthly;
  monthly.LoadType = ltMonthly;
  EXPECT_TRUE(StartsWith(monthly.TitreStr(8), T("Average_fem", toCapital) + " = "));
  EXPECT_TRUE(StartsWith(monthly.TitreStr(16), T("Year_fem", toCapital) + " : "));
  monthly.UsesModul = umMonthly;
  daily.UsesModul = umMonthly;
  EXPECT_EQ(monthly.UsesModulDescrStr(), T("MonthlySpecifications"));
  EXPECT_EQ(daily.UsesModulDescrStr(), T("MonthlyNormalizations"));
}

TEST(NeedsTexts, PeriodsAndShortNames) {
  TUserNeeds n;
  n.NJourSem = 5;
  EXPECT_EQ(n.PeriodeStr(2), T("WeekEnds") + " (2 " + T("Day") + ")");
  EXPECT_EQ(n.PeriodeStr(1), T("WorkingDays"));
  EXPECT_EQ(n.PeriodeStr(3), "");
  n.LoadType = ltHourlyFile;
  EXPECT_EQ(n.ShortTitleStr(), T("Undefined", toCapital));
  EXPECT_EQ(n.DisplayStr(16), "HouseHoldUses not assigned\r\n");
  n.LoadType = ltConstant;
  EXPECT_TRUE(StartsWith(n.DisplayStr(1), "LoadType = Constant, UsesModul = "));
}

}  // namespace
}  // namespace tarvik
