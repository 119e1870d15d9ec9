// The solar parameter tables written out: heads, decimals and plain numbers of the written form, the noon row
// against the hand figure of the sun's height, kept values that follow their dates when the table scrolls, the
// clear-day table's plane columns and its day values, and a caller's site left as it was.
#include "plot/solar/solar_param_tables.h"

#include <gtest/gtest.h>

#include "common/table_text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/units.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

constexpr double kSptD = kPi / 180;

void TabSite(TGeoSite& s, double aLatDeg) {
  s.InitInst();
  s.SiteName = "Testville";
  s.Latitude = aLatDeg * kSptD;
  s.Longitude = 0;
  s.TimeZone = 0;
  s.HLeg = false;
}

std::vector<std::vector<std::string>> Rows(const std::string& aText) { return test::TableTextRows(aText); }

TEST(SolarParamTables, ParameterTableWrittenOut) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.VarStep = vaHour;
  ps.StepValue = 1;
  ps.NSelParam = 3;
  ps.ParamR[1] = 4;   // sun height (angle)
  ps.ParamR[2] = 13;  // day length (hours)
  ps.ParamR[3] = 12;  // legal minus solar time (minutes)
  ps.DateDeb = MakeTDate(26, 6, 21, 0, 0, 0);
  TParamSolairesTab tab(tmBitMap, 800, 600, ps);
  const TDate day = MakeTDate(26, 6, 21, 0, 0, 0);
  const auto rows = Rows(tab.WriteText(day, day, ';'));
  // The site's title, the plane's title, the two heads, then the rows of a day of hours (23 hour differences plus
  // 23 make 23 steps after the first row, at least 20).
  ASSERT_EQ(rows.size(), 4u + 24u);
  EXPECT_EQ(rows[0][0], site.TitreLieu());
  EXPECT_EQ(rows[1][0], ps.OrientParams().Title(6));
  EXPECT_EQ(rows[2][0], site.SolarTimeStr());
  EXPECT_EQ(rows[2][1], "H Sol");
  EXPECT_EQ(rows[2][2], "DayLen");
  EXPECT_EQ(rows[3][1], TUnits::UName(uiDeg));
  EXPECT_EQ(rows[3][3], TUnits::UName(uiMin));
  // Row of 12:00: the noon height by hand, in degrees with 2 decimals at most.
  const auto& noon = rows[4 + 12];
  EXPECT_EQ(noon[0], "21/06/26 12:00");
  const double decl = 23.44;
  EXPECT_NEAR(std::stod(noon[1]), 90 - (45 - decl), 0.05);
  // The day length as a plain number with 3 decimals at most (15.4 h and the refraction's minutes).
  EXPECT_NEAR(std::stod(noon[2]), 15.6, 0.1);
  EXPECT_LE(noon[2].size() - noon[2].find('.') - 1, 3u);
  // Solar time on the meridian: legal minus solar is the equation of time's 1.5 minutes or so.
  EXPECT_NEAR(std::stod(noon[3]), 1.6, 1.0);
}

// A parameter number outside 1 to 72 is the caller's fault: reported as the parameter's type reports it, its
// column left empty, the others written.
TEST(SolarParamTables, ParameterNumberOutOfRangeIsReported) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.VarStep = vaHour;
  ps.StepValue = 1;
  ps.NSelParam = 2;
  ps.ParamR[1] = 4;
  ps.ParamR[2] = 99;
  ps.DateDeb = MakeTDate(26, 6, 21, 0, 0, 0);
  TParamSolairesTab tab(tmBitMap, 800, 600, ps);
  const TDate day = MakeTDate(26, 6, 21, 0, 0, 0);
  const auto rows = Rows(tab.WriteText(day, day, ';'));
  EXPECT_EQ(tab.ParamError.ErrCode, efGEN_Error);
  EXPECT_NE(tab.ParamError.EMessage.find("TypeValR: no solar parameter number 99"), std::string::npos)
      << tab.ParamError.EMessage;
  ASSERT_GT(rows.size(), 4u + 12u);
  const auto& noon = rows[4 + 12];
  EXPECT_NEAR(std::stod(noon[1]), 90 - (45 - 23.44), 0.05);
  EXPECT_TRUE(noon.size() < 3 || noon[2].empty());
  ps.ParamR[2] = 13;
  tab.Paint();
  EXPECT_TRUE(tab.ParamError.IsEmpty());
}

TEST(SolarParamTables, KeptValuesFollowTheirDates) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.VarStep = vaDay;
  ps.NSelParam = 1;
  ps.ParamR[1] = 13;
  ps.DateDeb = MakeTDate(26, 3, 1, 12, 0, 0);
  TParamSolairesTab tab(tmBitMap, 800, 600, ps);
  tab.Paint();
  tab.Paint();
  const int afterTwo = tab.NComputed;
  const std::vector<double> first = tab.ValMem[1];
  EXPECT_EQ(afterTwo, 24);  // the first paint computes and keeps all, the second has them
  // One step on: 23 values move up, one is computed.
  TDateAddDays(tab.DateDebTab, 1);
  tab.Paint();
  EXPECT_EQ(tab.NComputed, afterTwo + 1);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(tab.ValMem[1][static_cast<size_t>(i)], first[static_cast<size_t>(i + 1)]) << i;
  // Days lengthen in March.
  EXPECT_GT(tab.ValMem[1][23], tab.ValMem[1][22]);
}

// Minute and hour rows are paged by months on screen (month buttons, a month's scroll range); day rows by the
// year's scroll range alone; a printed table asks for no buttons.
TEST(SolarParamTables, MonthButtonsForMinuteAndHourRowsOnScreen) {
  TGeoSite site;
  TabSite(site, 45);
  struct TCase {
    tTablMode Mode;
    tVarAcc Step;
    bool Buttons;
  };
  for (const TCase& c : {TCase{tmForm, vaNone, true}, TCase{tmForm, vaHour, true}, TCase{tmForm, vaDay, false},
                         TCase{tmPrint, vaHour, false}}) {
    TParamSolaires ps;
    ps.SetSite(&site);
    ps.DateDeb = MakeTDate(26, 3, 10, 0, 0, 0);
    ps.NSelParam = 1;
    ps.ParamR[1] = 4;
    ps.VarStep = c.Step;
    ps.CDVarStep = c.Step;
    const TParamSolairesTab tab(c.Mode, 640, 480, ps);
    EXPECT_EQ(tab.MonthButtons.Attached, c.Buttons) << int(c.Mode) << " " << int(c.Step);
    const TClearDayMultiTab cd(c.Mode, 640, 480, ps);
    EXPECT_EQ(cd.MonthButtons.Attached, c.Buttons) << int(c.Mode) << " " << int(c.Step);
    if (c.Buttons) {
      EXPECT_EQ(tab.MonthButtons.EspX, 15);
      EXPECT_EQ(tab.MonthButtons.EspY, 5);
    }
    if (c.Mode == tmForm) {
      EXPECT_EQ(tab.DateDebRange.Month, c.Step == vaDay ? 1 : 3);
    }
  }
}

// The texts a table draws, in order.
class TTabTexts : public TTableDrawing {
 public:
  void Line(int, int, int, int) override {}
  void FillRect(const TTableRect&, TColor) override {}
  void TextOut(int, int, std::string_view aText, bool, TColor) override { Texts.emplace_back(aText); }
  bool Has(const std::string& aText) const { return std::find(Texts.begin(), Texts.end(), aText) != Texts.end(); }
  std::vector<std::string> Texts;
};

// On screen, the horizontal global and diffuse come first, then the planes from the scroll bar's position: at its
// minimum the first plane, at its maximum the last one in the last column.
TEST(SolarParamTables, ClearDayScreenColumnsFollowTheHorizontalScrollBar) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.CDVarStep = vaHour;
  ps.CDStepValue = 1;
  ps.TiltBegin = 15 * kSptD;
  ps.TiltStep = 15 * kSptD;
  ps.TiltNbVal = 2;
  ps.AzimBegin = -180 * kSptD;
  ps.AzimStep = 15 * kSptD;
  ps.AzimNBVal = 10;
  TClearDayMultiTab tab(tmForm, 640, 480, ps);
  ASSERT_EQ(ps.NbValTotal, 22);
  ASSERT_TRUE(tab.HScrollBar.Attached);
  TTabTexts texts;
  tab.Drawing = &texts;
  tab.Paint();
  const std::string deg = TUnits::UName(uiDeg);
  EXPECT_TRUE(texts.Has(T("Diffuse", toCapital)));
  EXPECT_TRUE(texts.Has(T("Azimuth_Short", toCapital) + "=-180" + deg));
  texts.Texts.clear();
  tab.HScrollBar.Position = tab.HScrollBar.Max;
  tab.OnChangeHScrollBar();
  // The seven plane columns hold the planes 16 to 22, all of tilt 30, the last one of azimuth -180 + 9 x 15 = -45.
  EXPECT_EQ(std::count(texts.Texts.begin(), texts.Texts.end(), T("Tilt", toCapital) + "=30" + deg), 7);
  EXPECT_TRUE(texts.Has(T("Azimuth_Short", toCapital) + "=-45" + deg));
}

TEST(SolarParamTables, ClearDayTableColumnsAndValues) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  // Only a tilt of 0: the two horizontal columns.
  ps.TiltBegin = 0;
  ps.TiltStep = 0;
  ps.TiltNbVal = 3;
  ps.AzimNBVal = 2;
  {
    TClearDayMultiTab tab(tmBitMap, 800, 600, ps);
    EXPECT_EQ(ps.NbValTotal, 2);
    EXPECT_EQ(tab.NCol, 3);
  }
  // 30 tilts by 10 azimuths: the first 248 planes.
  ps.TiltBegin = 2 * kSptD;
  ps.TiltStep = 2 * kSptD;
  ps.TiltNbVal = 30;
  ps.AzimBegin = -45 * kSptD;
  ps.AzimStep = 10 * kSptD;
  ps.AzimNBVal = 10;
  {
    TClearDayMultiTab tab(tmBitMap, 800, 600, ps);
    EXPECT_EQ(ps.NbValTotal, 250);
    EXPECT_EQ(tab.NCol, 9);
    EXPECT_NEAR(tab.TiltCol[250], 50 * kSptD, 1e-12);  // 248 = 24 full tilts and 8 of the 25th (50 deg)
    EXPECT_NEAR(tab.AzimCol[250], 25 * kSptD, 1e-12);
  }
  // Days: kWh/m2 per day with 3 decimals, the horizontal extraterrestrial in column 2, no IAM line.
  ps.TiltBegin = 45 * kSptD;
  ps.TiltNbVal = 1;
  ps.AzimBegin = 0;
  ps.AzimNBVal = 1;
  ps.CDVarStep = vaDay;
  ps.CDStepValue = 1;
  ps.CDB0IAM = 0.05;
  ps.CDAlbedo = 0.2;
  TClearDayMultiTab tab(tmBitMap, 800, 600, ps);
  const TDate d1 = MakeTDate(26, 12, 1, 0, 0, 0), d2 = MakeTDate(26, 12, 31, 0, 0, 0);
  const std::string text = tab.WriteText(d1, d2);
  EXPECT_EQ(text.find("IAM calculation"), std::string::npos);
  const auto rows = Rows(text);
  const auto& last = rows.back();
  ASSERT_EQ(last.size(), 4u);
  const double glob = std::stod(last[1]), extra = std::stod(last[2]), tilted = std::stod(last[3]);
  EXPECT_EQ(last[1].size() - last[1].find('.') - 1, 3u);
  // December at 45 N: a clear day lets some 60 to 80 % of the extraterrestrial through, and a plane tilted at the
  // latitude toward the equator gets about twice the horizontal.
  EXPECT_GT(glob / extra, 0.55);
  EXPECT_LT(glob / extra, 0.85);
  EXPECT_GT(tilted / glob, 1.6);
  // 30 rows of the month (days difference 30, at least 20).
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r[0].find("/12/26") != std::string::npos; }),
            30);
}

TEST(SolarParamTables, ClearDayTitleAndTheSiteLeftAlone) {
  TGeoSite site;
  TabSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.TiltBegin = 60 * kSptD;
  ps.TiltNbVal = 1;
  ps.AzimNBVal = 1;
  ps.CDVarStep = vaHour;
  ps.CDStepValue = 1;
  ps.DateDeb = MakeTDate(26, 12, 21, 0, 0, 0);
  struct Case {
    double Albedo, B0;
    bool Line, Iam;
  } const cases[] = {{0.2, 0, false, false}, {0.205, 0, false, false}, {0.25, 0, true, false}, {0.2, 0.05, true, true}};
  for (const Case& c : cases) {
    ps.CDAlbedo = c.Albedo;
    ps.CDB0IAM = c.B0;
    TClearDayMultiTab tab(tmBitMap, 800, 600, ps);
    EXPECT_EQ(!tab.TitTab2.empty(), c.Line) << c.Albedo << " " << c.B0;
    EXPECT_EQ(tab.TitTab2.find(T("IAMWithBo", toCapital)) != std::string::npos, c.Iam) << c.Albedo << " " << c.B0;
  }
  // A snowy ground raises the tilted plane's noon irradiance; the caller's site keeps its albedo.
  ps.CDB0IAM = 0;
  ps.CDAlbedo = 0.2;
  TClearDayMultiTab grass(tmBitMap, 800, 600, ps);
  ps.DateL = MakeTDate(26, 12, 21, 12, 0, 0);
  const double g02 = grass.ValeurGlobalCS(3);
  ps.CDAlbedo = 0.8;
  TClearDayMultiTab snow(tmBitMap, 800, 600, ps);
  ps.DateL = MakeTDate(26, 12, 21, 12, 0, 0);
  const double g08 = snow.ValeurGlobalCS(3);
  EXPECT_EQ(site.Albedo, 0.2);
  // Albedo part (1 - cos 60) / 2 = 0.25 of the horizontal global times the albedo's difference.
  ps.DateL = MakeTDate(26, 12, 21, 12, 0, 0);
  const double hor = snow.ValeurGlobalCS(1);
  EXPECT_NEAR(g08 - g02, 0.6 * 0.25 * hor, 0.03 * hor);
}

// On screen the table scrolls through dates with a bar and month buttons, except for steps of a month or more,
// whose 24 rows already span a year.
TEST(SolarParamTables, ScrollBarOnlyForStepsThatNeedOne) {
  TGeoSite site;
  TabSite(site, 45);
  struct TCase {
    tVarAcc Step;
    int Value;
    bool Bar;
  };
  for (const TCase c : {TCase{vaHour, 1, true}, TCase{vaDay, 1, true}, TCase{vaDay, 14, true},
                        TCase{vaDay, 15, true}, TCase{vaMonth, 1, true}, TCase{vaMonth, 15, false}}) {
    TParamSolaires ps;
    ps.SetSite(&site);
    ps.VarStep = c.Step;
    ps.StepValue = static_cast<int16_t>(c.Value);
    ps.NSelParam = 1;
    ps.ParamR[1] = 4;
    ps.DateDeb = MakeTDate(26, 6, 21, 0, 0, 0);
    TParamSolairesTab tab(tmForm, 640, 480, ps);
    EXPECT_EQ(tab.ScrollBar.Attached, c.Bar) << static_cast<int>(c.Step) << " x " << c.Value;
    TParamSolairesTab image(tmBitMap, 640, 480, ps);
    EXPECT_FALSE(image.ScrollBar.Attached);
  }
}

}  // namespace
}  // namespace tarvik
