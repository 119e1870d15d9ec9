/*
 * Checks the labels shown for enumeration values, the grouping of battery types, the readers of
 * free text and years, and two small records. Tests that compose labels use a fixture which
 * replaces the global texts and runtime environment with known ones and puts the former ones back
 * afterwards. The other tests are plain ones that run without this replacement. Expected labels
 * combine words of the small table with wording the table does not hold.
 */
#include "util/tags/enum_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// A small English table of its own, so the labels do not depend on the shipped language file.
constexpr std::string_view kLabelTexts =
    "Lbl;Year;year\n"
    "Lbl;Month;month\n"
    "Lbl;Day;day\n"
    "Lbl;Hour;hour\n"
    "Lbl;Minute;minute\n"
    "Lbl;Hour_Short;h\n"
    "Lbl;Minute_Short;min\n"
    "Lbl;Undefined;undefined\n"
    "Lbl;DoubleOrientation;double orientation\n"
    "Lbl;Heterogeneous;heterogeneous\n"
    "Lbl;LeadAcid;lead-acid\n"
    "Lbl;Lithium;lithium\n"
    "Lbl;Sealed;sealed\n"
    "Lbl;Vented;vented\n"
    "Lbl;Tubular;tubular\n"
    "Lbl;PositiveDisplacement;positive displacement\n"
    "Lbl;LEDs;LEDs\n"
    "Lbl;Optional;optional\n"
    "Lbl;uP;uP\n"
    "Lbl;SeriesRelay;series relay\n";

// Holds the former globals for the length of one test. GoogleTest builds a new fixture object for
// each test, so no saved state passes from one to the next.
class EnumLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts are moved out because a unique_ptr cannot be copied; GlobalTexts stays null until
    // the new table is created below.
    fSavedTexts = std::move(GlobalTexts);
    fSavedEnv = RuntimeEnv();
    RuntimeEnv().Language = lgEnglish;
    GlobalTexts = std::make_unique<TTexts>();
    // A fatal failure here skips the test body, but TearDown still runs and restores the globals.
    ASSERT_EQ(GlobalTexts->ReadText(kLabelTexts), 0);
  }
  void TearDown() override {
    // The move assignment also deletes the small table of the test.
    GlobalTexts = std::move(fSavedTexts);
    RuntimeEnv() = fSavedEnv;
  }

 private:
  std::unique_ptr<TTexts> fSavedTexts;
  TRuntimeEnv fSavedEnv;
};

TEST_F(EnumLabels, DateFormats) {
  // Words are stored in lower case and capitalised when the label is composed. Separate columns
  // are joined by " | ", and an "x" between hour and minute in the name becomes " / " in the next
  // case.
  EXPECT_EQ(DateFmtText(dfYY_MM_DD_hh), "Year | Month | Day | Hour");
  EXPECT_EQ(DateFmtText(dfYYxMMxDD_hhxmm), "YY_MM_DD | Hour / Minute");
  EXPECT_EQ(DateFmtText(dfYYMMDDxhhmm), "YYMMDD / hhmm");
  EXPECT_EQ(DateFmtText(dfDummyHourlyFiles), "*** Daily files with date in the filename :");
  EXPECT_EQ(DateFmtText(dfNone), "");
  EXPECT_EQ(DateFieldText(7, true), "H/Min");
  EXPECT_EQ(DateFieldText(21, false), "");

  // The result has five places, unused ones being 0. The flag adds the time fields: with it 1, 2,
  // 3, 5, 6, without it 1, 2, 3, 0, 0.
  EXPECT_EQ(DateFmtFields(dfYY_MM_DD_hh_mm, true), (std::array<int, 5>{1, 2, 3, 5, 6}));
  EXPECT_EQ(DateFmtFields(dfYY_MM_DD_hh_mm, false), (std::array<int, 5>{1, 2, 3, 0, 0}));
  EXPECT_EQ(DateFmtFields(dfDailyF_hhmm, false), (std::array<int, 5>{}));
  // The braces set only the first place to 12; the other four are 0.
  EXPECT_EQ(DateFmtFields(dfDDxMMxYYxhhxmm, false), (std::array<int, 5>{12}));
  EXPECT_EQ(DateFmtFields(dfLast, true), (std::array<int, 5>{}));
}

TEST_F(EnumLabels, ComposedAndFallbackLabels) {
  // Only the first word of a composed label is capitalised; the part in parentheses keeps the
  // lower case of the table.
  EXPECT_EQ(FieldTypeText(ftHeteroPlanes), "Double orientation (heterogeneous)");
  EXPECT_EQ(FieldTypeText(ftHorizontal), "");
  EXPECT_EQ(PumpTypeText(ptPosDisp), "*** Positive displacement ***");
  // No entry of the small table holds this wording, so the label must come out complete without a
  // translation.
  EXPECT_EQ(PumpModelText(pmFH_IUCurves), "F_H + I_U curves");
  EXPECT_EQ(RegDisplayText(rdLED_Option), "LEDs - Optional");
  EXPECT_EQ(RegTechnolText(rtuP_SerRelay), "UP Series relay");
  EXPECT_EQ(BattMainTechnoText(baNone), "Undefined");
  EXPECT_EQ(BattCylCellText(cr21700), "21700");
  EXPECT_EQ(BattCylCellText(crNone), "Undefined");
  EXPECT_EQ(BattTechnolText(btPb_Sealed_Gel), "Lead-acid, sealed, Gel");  // "Gel" is not translated
  EXPECT_EQ(BattTechnolText(btLi_LFP), "Lithium, LFP");
  // The parts of the name are translated one by one: "Open" appears as "vented" and "Tub" as
  // "tubular".
  EXPECT_EQ(BattTechnolText(btPb_Open_Tub), "Lead-acid, vented, tubular");
  EXPECT_EQ(BattTechnolText(btNone), "Undefined");
  EXPECT_EQ(GridStorageStrategyText(gsBackUp), "Back-up for grid failures");
}

TEST(EnumClassifiers, BatteryGroups) {
  EXPECT_EQ(BattMainTechnoOf(btLead_Acid), baLeadAcid);
  EXPECT_EQ(BattMainTechnoOf(btLi_NCA), baLithium);
  EXPECT_EQ(BattMainTechnoOf(btNiCd_Open_Fiber), baNiCd);
  // The closing value belongs to no group and gives baNone.
  EXPECT_EQ(BattMainTechnoOf(btLast), baNone);
  EXPECT_EQ(BattCategoryGroup(bcCell), 0);
  EXPECT_EQ(BattCategoryGroup(bcPouchCell), 1);
  EXPECT_EQ(BattCategoryGroup(bcRackModule), 2);
  EXPECT_EQ(BattCategoryGroup(bcCabinet), 3);
  EXPECT_EQ(BattCategoryGroup(bcContainer), 4);
}

TEST(EnumReaders, ModuleTechnologies) {
  EXPECT_EQ(TechnolByName("Si-poly", false), mtSiPoly);
  EXPECT_EQ(TechnolByName(" si-POLY ", true), mtSiPoly);
  EXPECT_EQ(TechnolByName("Monocrystalline", false), mtSiMono);
  // With true, the descriptive word that was accepted just above is refused; the technology names
  // themselves still pass, with case and outer blanks ignored.
  EXPECT_EQ(TechnolByName("Monocrystalline", true), mteNone);
  EXPECT_EQ(TechnolByName("Amorphous", false), mtasiH_Single);
  EXPECT_EQ(TechnolByName("GaInP2/GaAs/Ge", true), mtGaInP2GaAsGe);
  EXPECT_EQ(TechnolByName("None", false), mteNone);
  // "mc-Si" contains "c-Si", the short name of another technology, so a match on part of the text
  // must try the longer name first.
  EXPECT_EQ(TechnolByShortName("mc-Si"), mtSiPoly);
  EXPECT_EQ(TechnolByShortName("2-a-Si"), mtasiH_Tandem);
  EXPECT_EQ(TechnolByShortName("c-Si"), mtSiMono);
  EXPECT_EQ(TechnolByShortName("HIT-Module"), mtHIT);
  EXPECT_EQ(TechnolByShortName("thin"), mteNone);
}

TEST(EnumReaders, ControllerTexts) {
  // The bare word gives the converter value rtMPPT_Conv and not the general rtMPPT.
  EXPECT_EQ(RegTechnolFromText("MPPT"), rtMPPT_Conv);
  EXPECT_EQ(RegTechnolFromText("SerRelay"), rtSerRelay);
  EXPECT_EQ(RegTechnolFromText("Series regulator"), rtSeries);
  EXPECT_EQ(RegTechnolFromText("shunt type"), rtShunt);
  EXPECT_EQ(RegTechnolFromText(""), rtNone);
  EXPECT_EQ(RegTechnolFromText("PWM"), rtNone);
  EXPECT_EQ(RegDisplayFromText("LCD optional"), rdLCD_Option);
  EXPECT_EQ(RegDisplayFromText("LED"), rdLED);
  EXPECT_EQ(RegDisplayFromText("LCD_Option"), rdLCD_Option);
  // The word "none" states that there is no display, while an empty text means that nothing is
  // known; the two values must stay distinct.
  EXPECT_EQ(RegDisplayFromText("none"), rdNoDisp);
  EXPECT_EQ(RegDisplayFromText(""), rdNone);
}

TEST(EnumReaders, YearsAndYearFilter) {
  const struct {
    const char* text;
    int year;
  } cases[] = {{"OLD", 1980}, {"05", 2005}, {"95", 1995}, {"2012", 2012}, {"", 0}, {" 1 9 ", 2019}, {"n/a", 0}};
  // Two digits are completed to a century: "05" gives 2005 and "95" gives 1995. Blanks inside are
  // dropped, so " 1 9 " reads as 19 and gives 2019; text without a year gives 0.
  for (const auto& c : cases) EXPECT_EQ(YearBegFromStr(c.text), c.year) << c.text;
  EXPECT_EQ(YearEndFromStr("80"), 1980);

  // The first two arguments are the first and last year on the market, 0 meaning unknown; the last
  // one is the current year, passed in so that the results do not change with the calendar.
  EXPECT_TRUE(AvailableInYearMode(0, 0, false, false, ymAvailable, 2026));
  EXPECT_FALSE(AvailableInYearMode(10, 20, false, false, ymAvailable, 2026));
  EXPECT_TRUE(AvailableInYearMode(10, 26, false, false, ymAvailable, 2026));
  // One year of grace: 25 is 2025, which is 2026 - 1 and passes, while 24 does not.
  EXPECT_TRUE(AvailableInYearMode(10, 25, false, false, ymAvLastyear, 2026));
  EXPECT_FALSE(AvailableInYearMode(10, 24, false, false, ymAvLastyear, 2026));
  EXPECT_FALSE(AvailableInYearMode(2009, 0, false, false, ymFrom2010, 2026));
  EXPECT_TRUE(AvailableInYearMode(10, 0, false, false, ymFrom2010, 2026));
  // This mode looks at the first year: an unknown one passes, even with an end in 2015.
  EXPECT_TRUE(AvailableInYearMode(0, 15, false, false, ymFrom2018, 2026));
  EXPECT_FALSE(AvailableInYearMode(95, 0, false, false, ymFrom2002, 2026));
  // Two-digit years from 32 on are of the last century: a product that ended in "50" is no longer on the market.
  EXPECT_FALSE(AvailableInYearMode(0, 50, false, false, ymAvailable, 2026));
  EXPECT_FALSE(AvailableInYearMode(0, 0, false, false, ymFavorite, 2026));
  // The first flag alone decides in this mode; the years 2001 to 2002 would fail the test of
  // availability in 2026.
  EXPECT_TRUE(AvailableInYearMode(1, 2, true, false, ymFavorite, 2026));
  EXPECT_FALSE(AvailableInYearMode(1, 2, false, false, ymSandiaDB, 2026));
  EXPECT_TRUE(AvailableInYearMode(1, 2, false, false, ymAll, 2026));
}

TEST(EnumRecords, SubModuleShading) {
  TNSubModShd a;
  a.N = {3, 0, 0, 0, 0};
  EXPECT_TRUE(a.IsNotShaded());
  TNSubModShd b;
  b.N = {2, 1, 0, 0, 0};
  EXPECT_FALSE(b.IsNotShaded());
  // N[0] counts the unshaded submodules, so the shaded ones are the remaining 1 and the total is 2
  // + 1 = 3.
  EXPECT_EQ(b.NSubModShd(), 1);
  EXPECT_EQ(b.NSubModTot(), 3);
  // Each count is right-aligned in three characters.
  EXPECT_EQ(b.DisplayStr(), "  2  1  0  0  0");
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(TNSubModShd{}.IsEqual(TNSubModShd{}));
  // A const object without an initialiser compiles only if the type sets its own defaults.
  const TPowerPlateau p;
  EXPECT_EQ(p.Pmpp + p.Vmin + p.VMax + p.VNom + p.PDiff, 0.0);
}

}  // namespace
}  // namespace tarvik
