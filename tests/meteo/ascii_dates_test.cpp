/*
 * Tests how a TMeteoFormat turns lines of a text weather file into dates, and how it checks its
 * own description of the file. SetDates fills in a layout, GetDateFromLine reads a line with it,
 * and GetTimeShiftImport then moves a date for summer time, universal time, the kind of interval
 * or a fixed hour shift. VerifFields goes through the whole description and gives back the first
 * problem it meets, so the check tests repair one thing at a time to reach the next. Years are
 * held in two digits: 2019 is 19 and 1988 is 88. Sites, owners and displayed lines are handed over
 * by address and must outlive their use by the format.
 */
#include "meteo/ascii_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// Drops the carriage return of files with Windows line ends, so the last field of a line compares
// equal on each platform. A file that cannot be opened gives an empty list and no error.
std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream in(std::string(TARVIK_TEST_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// A format reading its dates from the line.
void SetDates(TMeteoFormat& f, TDateFmtType fmt, char16_t separ, std::array<int, 5> fields, int16_t step = 60) {
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = fmt;
  f.Separ = separ;
  f.MeasureStep = step;
  f.NoFieldDate.fill(0);
  // Slots count from 1 and slot 0 stays 0. Fields missing from a short list are 0, which means no
  // field: {1, 2} fills slots 1 and 2 and leaves 3 to 5 at 0.
  for (size_t i = 0; i < 5; ++i) f.NoFieldDate[i + 1] = static_cast<uint8_t>(fields[i]);
  // Comes last because it takes no argument and has to find the layout and the field numbers
  // already set.
  f.SetDateFields();
}

// One line of text with the layout that reads it. Fields holds column numbers counted from 1, in
// the order of the layout's date slots, and YearDefault is the year offered to the reader for
// lines that carry none.
struct TLayoutCase {
  TDateFmtType Fmt;
  char16_t Separ;
  const char* Line;
  std::array<int, 5> Fields;
  int YearDefault;
  TDate Expected;
};

// Every date layout on one line of a file.
TEST(AsciiDates, EveryLayoutReadsItsLine) {
  // Day 60 is 29 February in 2020 (31 + 29) but 1 March in 2019 (31 + 28 = 59). The layouts that
  // have no place for a year give year 80 whatever the default, as the month-day case shows with
  // its default of 90; the daily ones also give 1 January.
  const TLayoutCase cases[] = {
      {dfYY_MM_DD_hh, u';', "2019;7;14;13;850", {1, 2, 3, 4}, 19, {19, 7, 14, 13, 0, 0}},
      {dfYY_DOY_hh, u';', "2020;60;13", {1, 2, 3}, 20, {20, 2, 29, 13, 0, 0}},
      {dfYY_MM_DD_hhmm, u';', "2019;7;14;1330", {1, 2, 3, 4}, 19, {19, 7, 14, 13, 30, 0}},
      {dfYY_DOY_hhmm, u';', "2019;60;0915", {1, 2, 3}, 19, {19, 3, 1, 9, 15, 0}},
      {dfYY_DOY_hh_mm, u';', "2019;365;23;45", {1, 2, 3, 4}, 19, {19, 12, 31, 23, 45, 0}},
      // An EnergyPlus weather line: year, month, day, hour, minute.
      {dfYY_MM_DD_hh_mm, u',', "2018,1,1,1,0,B8B8E8B8?1A1A,2.04", {1, 2, 3, 4, 5}, 18, {18, 1, 1, 1, 0, 0}},
      {dfMM_DD_hh_mm, u';', "12;25;06;30", {1, 2, 3, 4}, 90, {80, 12, 25, 6, 30, 0}},
      {dfDDxMMxYY_hhmm, u';', "25/12/2019;0630", {1, 2}, 19, {19, 12, 25, 6, 30, 0}},
      // A US typical-year line: MM/DD/YYYY and HH:MM.
      {dfMMxDDxYY_hhmm, u',', "01/01/1988,01:00,0,0", {1, 2}, 88, {88, 1, 1, 1, 0, 0}},
      {dfDDxMMxYY_hh_mm, u';', "25.12.2019;6;30", {1, 2, 3}, 19, {19, 12, 25, 6, 30, 0}},
      {dfMMxDDxYY_hh_mm, u';', "12-25-19;6;30", {1, 2, 3}, 19, {19, 12, 25, 6, 30, 0}},
      {dfDDxMMxYYxhhxmm, u';', "25/12/2019 06:30;5", {1}, 19, {19, 12, 25, 6, 30, 0}},
      {dfMMxDDxYYxhhxmm, u';', "12/25/2019 06:30;5", {1}, 19, {19, 12, 25, 6, 30, 0}},
      {dfYYxMMxDDxhhxmm, u';', "2019-12-25 06:30;5", {1}, 19, {19, 12, 25, 6, 30, 0}},
      // The European PV service's time stamps.
      {dfYYMMDDxhhmm, u',', "20180101:0100,2.04,94.38", {1}, 18, {18, 1, 1, 1, 0, 0}},
      {dfYYxMMxDD_hhxmm, u';', "2019-12-25;06:30", {1, 2}, 19, {19, 12, 25, 6, 30, 0}},
      {dfYYxMMxDD_hhmm, u';', "2019/12/25;0630", {1, 2}, 19, {19, 12, 25, 6, 30, 0}},
      {dfYYMMDD_hhxmm, u';', "191225;06:30", {1, 2}, 19, {19, 12, 25, 6, 30, 0}},
      {dfYYMMDD_hhmm, u';', "20191225;0630", {1, 2}, 19, {19, 12, 25, 6, 30, 0}},
      {dfYYMMDD_hh_mm, u';', "191225;6;30", {1, 2, 3}, 19, {19, 12, 25, 6, 30, 0}},
      {dfDummyHourlyFiles, u';', "6;30;5", {}, 19, kDefaultDate},
      {dfDailyF_hh_mm, u';', "6;30;5", {1, 2}, 19, {80, 1, 1, 6, 30, 0}},
      {dfDailyF_hhmm, u';', "0630;5", {1}, 19, {80, 1, 1, 6, 30, 0}},
      {dfDailyF_hhxmm, u';', "6:30;5", {1}, 19, {80, 1, 1, 6, 30, 0}},
  };
  for (const TLayoutCase& c : cases) {
    // A new format for each case, so no field number or flag is carried over from the layout
    // before.
    TMeteoFormat f;
    SetDates(f, c.Fmt, c.Separ, c.Fields);
    TDate d;
    const tErrorRec rec = f.GetDateFromLine(c.Line, d, c.YearDefault);
    EXPECT_EQ(rec.ErrCode, ecNone) << DateFmtTypeStr(c.Fmt) << ": " << rec.EMessage;
    EXPECT_EQ(d, c.Expected) << DateFmtTypeStr(c.Fmt) << " " << DateStr(d, "dd/mm/yy hh:nn");
  }
}

TEST(AsciiDates, HourTwentyFourIsMidnightOfTheNextDay) {
  TMeteoFormat f;
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4});
  TDate d;
  // Hour 24 is accepted and carried into the date: 14 July 24h becomes 15 July 0h, and on 31
  // December the carry goes through to the month and the year.
  EXPECT_EQ(f.GetDateFromLine("2019;7;14;24;850", d, 19).ErrCode, ecNone);
  EXPECT_EQ(d, (TDate{19, 7, 15, 0, 0, 0}));
  EXPECT_EQ(f.GetDateFromLine("2019;12;31;24;850", d, 19).ErrCode, ecNone);
  EXPECT_EQ(d, (TDate{20, 1, 1, 0, 0, 0}));
}

TEST(AsciiDates, BadFieldsGiveDateInterpret) {
  // The texts are shared by the whole process, so they are loaded only if no earlier test has done
  // it. The descriptions looked for below are built from them.
  if (!GlobalTexts) {
    GlobalTexts = std::make_unique<TTexts>();
    ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  TMeteoFormat f;
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4});
  TDate d;
  // A letter: no description.
  tErrorRec rec = f.GetDateFromLine("2019;7;7a;13;850", d, 19);
  EXPECT_EQ(rec.ErrCode, efMET_DateInterpret);
  EXPECT_EQ(rec.EMessage.find('"'), std::string::npos) << rec.EMessage;
  // A month too long: every date field of the line described between quotes.
  rec = f.GetDateFromLine("2019;123;14;13;850", d, 19);
  EXPECT_EQ(rec.ErrCode, efMET_DateInterpret);
  EXPECT_NE(rec.EMessage.find(": 2019 | "), std::string::npos) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find(": 123 | "), std::string::npos) << rec.EMessage;
  // The hour is the last field described, so the closing quote follows it where the others have a
  // bar.
  EXPECT_NE(rec.EMessage.find(": 13\""), std::string::npos) << rec.EMessage;
  // Month 13 is taken as 12; day 0 makes the date invalid.
  EXPECT_EQ(f.GetDateFromLine("2019;13;14;13;850", d, 19).ErrCode, ecNone);
  EXPECT_EQ(d.Month, 12);
  EXPECT_EQ(f.GetDateFromLine("2019;2;0;13;850", d, 19).ErrCode, efMET_DateInterpret);
  // The day is checked against the length of its month, so 30 February is refused although 30 is a
  // possible day number.
  EXPECT_EQ(f.GetDateFromLine("2019;2;30;13;850", d, 19).ErrCode, efMET_DateInterpret);
  // An empty line is no error and gives the default date.
  EXPECT_EQ(f.GetDateFromLine("", d, 19).ErrCode, ecNone);
  // The reader overwrites d with the default date here; it does not leave the value of an earlier
  // call in place.
  EXPECT_EQ(d, kDefaultDate);
}

// A text with seconds is read when the hour has two digits, as in 09:30:00, and refused as
// 9:30:00. Without seconds, both 9:30 and 09:30 are good.
TEST(AsciiDates, HourAndMinuteTexts) {
  struct {
    const char* Text;
    bool Ok;
    int Hour, Minute;
  } cases[] = {
      {"9:30", true, 9, 30}, {"0930", true, 9, 30}, {"09:30", true, 9, 30}, {"09:30:00", true, 9, 30},
      {"9:30:00", false, 0, 0}, {"123456789", false, 0, 0}, {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starts from -1, which no case expects, so a value that was never written cannot pass for a
    // good one.
    int h = -1, m = -1;
    EXPECT_EQ(ReadAsciiHourMinute(c.Text, h, m), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(h, c.Hour) << c.Text;
      EXPECT_EQ(m, c.Minute) << c.Text;
    }
  }
  TMeteoFormat f;
  SetDates(f, dfYYxMMxDD_hhxmm, u';', {1, 2});
  TDate d;
  // The text refused on its own above must also make the whole line fail, not give a date with a
  // wrong hour.
  EXPECT_EQ(f.GetDateFromLine("2019-12-25;9:30:00", d, 19).ErrCode, efMET_DateInterpret);
}

TEST(AsciiDates, DayOfYearNeedsTheYearFirst) {
  TMeteoFormat f;
  SetDates(f, dfYY_DOY_hh, u';', {1, 2, 3});
  TDate d;
  // The default year 90 is passed on purpose: 1990 is no leap year, so day 60 would come out as 1
  // March if the default were used in place of the line's 2020.
  ASSERT_EQ(f.GetDateFromLine("2020;60;0", d, 90).ErrCode, ecNone);
  EXPECT_EQ(d, (TDate{20, 2, 29, 0, 0, 0}));
  ASSERT_EQ(f.GetDateFromLine("2019;60;0", d, 90).ErrCode, ecNone);
  EXPECT_EQ(d, (TDate{19, 3, 1, 0, 0, 0}));
}

TEST(AsciiDates, DefaultYearForDayAndMonthOnly) {
  TMeteoFormat f;
  SetDates(f, dfDDxMMxYY_hhmm, u';', {1, 2});
  TDate d;
  // The field holds day and month without a year, so the year comes from the default, 90, unlike
  // the layouts that have no place for a year at all.
  ASSERT_EQ(f.GetDateFromLine("25/12;0000", d, 90).ErrCode, ecNone);
  EXPECT_EQ(d, (TDate{90, 12, 25, 0, 0, 0}));
}

TEST(AsciiDates, FixedWidthsReadEachSlotFromItsField) {
  TMeteoFormat f;
  // Separator 0 means that the line is cut by widths. The slots are month, day, hour and minute,
  // so {2, 3, 4, 1} sends the minute to the first field of the line.
  SetDates(f, dfMM_DD_hh_mm, 0, {2, 3, 4, 1});
  f.NChampsAff = 4;
  // Widths count from 1 like the fields. Four times 2 characters cut 30120723 into 30, 12, 07 and
  // 23.
  f.LargChamps[1] = 2;
  f.LargChamps[2] = 2;
  f.LargChamps[3] = 2;
  f.LargChamps[4] = 2;
  TDate d;
  // Month, day and hour in fields 2..4; the minute slot reads field 1.
  ASSERT_EQ(f.GetDateFromLine("30120723", d, 90).ErrCode, ecNone);
  EXPECT_EQ(d.Minute, 30);
  EXPECT_EQ(d.Month, 12);
  EXPECT_EQ(d.Day, 7);
  EXPECT_EQ(d.Hour, 23);
}

// Summer time moves the dates of the file back to standard time, only inside the summer period.
TEST(AsciiDates, SummerTimeShiftAtTheSpringAndAutumnChanges) {
  TGeoSite north;
  // Latitudes are in radians, positive to the north: 0.8 is about 46 degrees.
  north.Latitude = 0.8;
  TMeteoFormat f;
  f.SetSiteRef(&north);
  f.UsesDST = true;
  f.DateHEte = {22, 3, 27, 0, 0, 0};
  f.DateHHiver = {22, 10, 30, 0, 0, 0};
  // The two dates give only the day; the change itself falls at 2h. On 27 March the shift starts
  // with 2h, and on 30 October 1h is still shifted while 2h no longer is.
  EXPECT_EQ(f.DSTTimeShift({22, 3, 27, 2, 0, 0}), 1);
  EXPECT_EQ(f.DSTTimeShift({22, 3, 27, 1, 0, 0}), 0);
  EXPECT_EQ(f.DSTTimeShift({22, 10, 30, 1, 0, 0}), 1);
  EXPECT_EQ(f.DSTTimeShift({22, 10, 30, 2, 0, 0}), 0);
  // The shift is taken off the date read: 3h summer time becomes 2h standard time.
  EXPECT_EQ(f.GetTimeShiftImport({22, 3, 27, 3, 0, 0}), (TDate{22, 3, 27, 2, 0, 0}));
  EXPECT_EQ(f.GetTimeShiftImport({22, 3, 27, 1, 0, 0}), (TDate{22, 3, 27, 1, 0, 0}));
  EXPECT_EQ(f.GetTimeShiftImport({22, 10, 30, 1, 0, 0}), (TDate{22, 10, 30, 0, 0, 0}));
  EXPECT_EQ(f.GetTimeShiftImport({22, 10, 30, 3, 0, 0}), (TDate{22, 10, 30, 3, 0, 0}));
  // The dates follow the year of the date asked.
  EXPECT_EQ(f.DSTTimeShift({23, 7, 1, 12, 0, 0}), 1);

  // In the south, summer time starts in October and ends in April, so the period runs over the new
  // year: 15 January lies inside it and 15 June outside.
  TGeoSite south;
  south.Latitude = -0.6;
  f.SetSiteRef(&south);
  f.DateHEte = {22, 10, 1, 0, 0, 0};
  f.DateHHiver = {22, 4, 1, 0, 0, 0};
  EXPECT_EQ(f.DSTTimeShift({22, 1, 15, 12, 0, 0}), 1);
  EXPECT_EQ(f.DSTTimeShift({22, 6, 15, 12, 0, 0}), 0);
  // Without summer time or without a site: no shift.
  f.UsesDST = false;
  EXPECT_EQ(f.DSTTimeShift({22, 1, 15, 12, 0, 0}), 0);
  f.UsesDST = true;
  f.SetSiteRef(nullptr);
  EXPECT_EQ(f.DSTTimeShift({22, 1, 15, 12, 0, 0}), 0);
}

// Universal times of the file move to the legal time of the site of the meteo object that owns the format.
TEST(AsciiDates, UniversalTimeOfTheParentSite) {
  TMeteo meteo;
  meteo.SiteMet.TimeZone = -5.0;
  meteo.SiteMet.Latitude = 0.63;
  TMeteoFormat f;
  f.SetParentObj(&meteo);
  // No site was set on the format itself, so it must find the one of its owner.
  ASSERT_EQ(f.SitePar(), &meteo.SiteMet);
  f.IsSourceUT = true;
  // 3h universal time less 5 hours is 22h of the day before, which here also changes the month and
  // the year.
  EXPECT_EQ(f.GetTimeShiftImport({19, 1, 1, 3, 0, 0}), (TDate{18, 12, 31, 22, 0, 0}));
  meteo.SiteMet.TimeZone = 5.5;
  // A zone with a half hour moves the minutes too: 3h00 plus 5.5 hours is 8h30.
  EXPECT_EQ(f.GetTimeShiftImport({19, 1, 1, 3, 0, 0}), (TDate{19, 1, 1, 8, 30, 0}));
  f.IsSourceUT = false;
  EXPECT_EQ(f.GetTimeShiftImport({19, 1, 1, 3, 0, 0}), (TDate{19, 1, 1, 3, 0, 0}));
}

TEST(AsciiDates, TimeLabelInItsInterval) {
  TMeteoFormat f;
  // Type 2 moves the label back by half a step: 7.5 minutes before 12h00 is 11h52 and a half,
  // which is rounded to 11h53.
  f.TypeInterv = 2;
  f.MeasureStep = 15;
  EXPECT_EQ(f.GetTimeShiftImport({19, 7, 14, 12, 0, 0}), (TDate{19, 7, 14, 11, 53, 0}));
  // Type 3 moves the label back by a whole step, so midnight of 1 January becomes 23h of 31
  // December.
  f.TypeInterv = 3;
  f.MeasureStep = 60;
  EXPECT_EQ(f.GetTimeShiftImport({19, 1, 1, 0, 0, 0}), (TDate{18, 12, 31, 23, 0, 0}));
  // Type 1 leaves the label where it is, so the two hours taken off come from HourShiftF alone.
  f.TypeInterv = 1;
  f.HourShiftF = -2;
  EXPECT_EQ(f.GetTimeShiftImport({19, 7, 14, 1, 0, 0}), (TDate{19, 7, 13, 23, 0, 0}));
}

// ---- Checks of a format

TEST(AsciiCheck, DateFieldsOfHourlyData) {
  TMeteoFormat f;
  SetDates(f, dfYY_MM_DD_hh, u';', {0, 2, 3, 4});
  EXPECT_EQ(f.CheckDateFields(), 0);  // the year may be absent
  SetDates(f, dfYY_MM_DD_hh_mm, u';', {1, 2, 3, 4, 0});
  // The result is the number of the first slot that lacks a field, or 0 when nothing needed is
  // missing. Here the minute, slot 5, is needed; the day-of-year layout below passes without its
  // minute field.
  EXPECT_EQ(f.CheckDateFields(), 5);
  SetDates(f, dfYY_DOY_hh_mm, u';', {1, 2, 3, 0});
  EXPECT_EQ(f.CheckDateFields(), 0);
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 0, 3, 4});
  EXPECT_EQ(f.CheckDateFields(), 2);
  // A failed check leaves this bit set in the format, besides returning the slot.
  EXPECT_TRUE(f.CalculBit(kMefNotSequential));
  // Dates of a reference year need no field.
  f.DatesMode = dmRefYear;
  EXPECT_EQ(f.CheckDateFields(), 0);
  // The check also clears the field numbers in this mode: slot 3 held 3 before the call.
  EXPECT_EQ(f.NoFieldDate[3], 0);
}

TEST(AsciiCheck, FieldsUsedTwice) {
  TMeteoFormat f;
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4});
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5);
  EXPECT_EQ(f.CheckAllFields(), 0);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 4);  // the hour's field
  // The result is the number of the field claimed twice, whether by a date slot and a variable, as
  // here, or by two variables, as with field 5 below.
  EXPECT_EQ(f.CheckAllFields(), 4);
  f.DeleteVarAscII(viT_Amb);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 5);
  EXPECT_EQ(f.CheckAllFields(), 5);
}

// A format for the first lines of a US typical-year file (TMY3).
void SetTmy3(TMeteoFormat& f, TDisplayFile& view) {
  // Reloads the lines at each call, so a block that replaces them does not disturb the next one.
  view.Lignes = FixtureLines("ascii_tmy3.csv");
  f.DisplayFile = &view;
  f.NomF = "Greensboro.MEF";
  f.Comment = "TMY3 hourly";
  // Two header lines, which makes Lignes[2], counted from 0, the first line of data.
  f.NLigDeb = 2;
  SetDates(f, dfMMxDDxYY_hhmm, u',', {1, 2});
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5, 1.0, uiW_m2);
  f.AddVarAscii(viDiffHor, tUnitVarType::vtIrrad, 11, 1.0, uiW_m2);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 32, 1.0, uiDegC);
}

TEST(AsciiCheck, SmallFilesThroughTheFieldCheck) {
  TDisplayFile view;
  {
    TMeteoFormat f;
    SetTmy3(f, view);
    // Stops the test if the fixture was not read, since Lignes[2] is used below.
    ASSERT_EQ(view.Lignes.size(), 5u);
    EXPECT_EQ(f.VerifFields(0).ErrCode, ecNone) << f.VerifFields(0).EMessage;
    EXPECT_EQ(f.VerifFields(4096).ErrCode, ecNone);
    EXPECT_EQ(f.GetField(1, view.Lignes[2]), "0");
    EXPECT_EQ(f.GetField(3, view.Lignes[2]), "10.0");
  }
  {  // wrong separator: the whole line is taken for the date
    TMeteoFormat f;
    SetTmy3(f, view);
    f.Separ = u';';
    const tErrorRec rec = f.VerifFields(0);
    EXPECT_EQ(rec.ErrCode, efMET_DateInterpret);
    EXPECT_NE(rec.EMessage.find("Please check the date fields definitions."), std::string::npos);
  }
  {  // an entry without field
    TMeteoFormat f;
    SetTmy3(f, view);
    // Variables count from 1 in the order they were added, so this is the diffuse irradiance.
    f.VarAscii(2).NoField = 0;
    EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UndefMeteoFields);
    // With widths in place of a separator and no field declared, the date fields are reported
    // first, although the variable still has no field either.
    f.Separ = 0;
    f.NChampsAff = 0;
    SetDates(f, dfMMxDDxYY_hhmm, 0, {1, 2});
    EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UndefDateFields);
  }
  {  // a missing date field
    TMeteoFormat f;
    SetTmy3(f, view);
    // Slot 2 of this layout is the field of the time, so the date alone is not enough.
    f.NoFieldDate[2] = 0;
    EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UndefDateFields);
  }
  {  // a bad date on the first data line
    TMeteoFormat f;
    SetTmy3(f, view);
    // Replaced after SetTmy3, which would otherwise load the fixture over these lines.
    view.Lignes = {"Year;Month;Day;Hour;GHI", "2019;02;30;13;850"};
    f.Separ = u';';
    f.NLigDeb = 1;
    SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4});
    f.VarAscii(1).NoField = 5;
    // The higher index goes first, so that 2 still means the same variable afterwards. Both
    // variables point to columns 32 and 11, which these five-column lines do not have.
    f.DeleteVarAscIIByIndex(3);
    f.DeleteVarAscIIByIndex(2);
    EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_DateInterpret);
    view.Lignes[1] = "2019;02;28;13;850";
    EXPECT_EQ(f.VerifFields(0).ErrCode, ecNone);
    // The title line taken for data.
    f.NLigDeb = 0;
    // A title line gives the code for header lines, not the one for an unreadable date, so the
    // message points to the setting to change.
    EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UnDefHeaderLines);
  }
}

TEST(AsciiCheck, OtherPublicLayoutsPassTheCheck) {
  // Header is the number of lines before the data, Dates the columns of the date slots and
  // GlobField the column of the global irradiance, both counted from 1.
  struct {
    const char* File;
    char16_t Separ;
    uint8_t Header;
    TDateFmtType Fmt;
    std::array<int, 5> Dates;
    int16_t Step;
    int GlobField;
  } cases[] = {
      {"ascii_pvgis.csv", u',', 18, dfYYMMDDxhhmm, {1}, 60, 4},
      {"ascii_nsrdb.csv", u',', 3, dfYY_MM_DD_hh_mm, {1, 2, 3, 4, 5}, 30, 7},
      {"ascii_epw.epw", u',', 8, dfYY_MM_DD_hh_mm, {1, 2, 3, 4, 5}, 60, 14},
  };
  for (const auto& c : cases) {
    TDisplayFile view;
    view.Lignes = FixtureLines(c.File);
    TMeteoFormat f;
    f.DisplayFile = &view;
    f.NomF = "Outside.MEF";
    f.NLigDeb = c.Header;
    SetDates(f, c.Fmt, c.Separ, c.Dates, c.Step);
    f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, c.GlobField, 1.0, uiW_m2);
    EXPECT_EQ(f.VerifFields(0).ErrCode, ecNone) << c.File << ": " << f.VerifFields(0).EMessage;
  }
}

// Each change below removes the problem just reported and lets the next one show, so the order of
// the statements is the order of the checks. A statement moved or dropped changes what the later
// calls return.
TEST(AsciiCheck, StepsOfTheCheckInOrder) {
  TMeteoFormat f;
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UndefDateMode);
  f.DatesMode = dmReadOnFile;
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_UndefDateFmt);
  // This layout has no minutes, so it cannot tell two half-hour records apart: a step of 30 is
  // refused and 60 is accepted.
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4}, 30);
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_ForbiddenFormat);
  SetDates(f, dfYY_MM_DD_hh, u';', {1, 2, 3, 4}, 60);
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_EmptyMeteoFields);
  // Diffuse irradiance without the global is refused; with the global in its place the format
  // passes.
  f.AddVarAscii(viDiffHor, tUnitVarType::vtIrrad, 5);
  tErrorRec rec = f.VerifFields(0);
  EXPECT_EQ(rec.ErrCode, efMET_RedundantData);
  EXPECT_EQ(rec.ErrParam, 3);
  f.DeleteVarAscII(viDiffHor);
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5);
  EXPECT_EQ(f.VerifFields(0).ErrCode, ecNone);
  f.NomF = "new.MEF";
  EXPECT_EQ(f.VerifFields(0).ErrCode, efIOF_SignifFileName);
  f.NomF = "Site.MEF";
  // The value 4096 adds checks such as that of the comment: the call with 0 above passed while the
  // comment was still empty.
  EXPECT_EQ(f.VerifFields(4096).ErrCode, efGEN_SignifComment);
  f.Comment = "Site measurements";
  EXPECT_EQ(f.VerifFields(4096).ErrCode, ecNone);
  f.NomF = "Site.TXT";
  rec = f.VerifFields(4096);
  EXPECT_EQ(rec.ErrCode, efIOF_DefValidFileExt);
  f.NomF = "Site.MEF";
  // A measured plane-of-array irradiance needs the plane's tilt, except on a tracker.
  f.AddVarAscii(viGlPMeas, tUnitVarType::vtIrrad, 6);
  rec = f.VerifFields(0);
  EXPECT_EQ(rec.ErrCode, efMET_SolarOrientNotDef);
  EXPECT_EQ(rec.ErrParam, 3);
  f.MeasOrient().fFieldType = ftTrackTwoAxis;
  // The tracker needs no tilt, so the check goes on and reports that global and plane irradiance
  // are both present.
  EXPECT_EQ(f.VerifFields(0).ErrCode, ewMET_GlobHandPOAMesured);
  f.MeasOrient().fFieldType = ftHorizontal;
  // 30 degrees in radians, about 0.52. With a tilt given, a plane that is no tracker gets as far
  // as the tracker did.
  f.InclSolMF = 30 * 0.01745329;
  EXPECT_EQ(f.VerifFields(0).ErrCode, ewMET_GlobHandPOAMesured);
  f.IsAlbedoMon = true;
  // The albedo is reported ahead of the two irradiances, which are still both present.
  EXPECT_EQ(f.VerifFields(0).ErrCode, ewMET_UndefAlbMon);
  f.IsAlbedoMon = false;
  f.DeleteVarAscII(viGlobHor);
  EXPECT_EQ(f.VerifFields(0).ErrCode, ewMET_POAHay);
  f.DeleteVarAscII(viGlPMeas);
  f.AddVarAscii(viDNIMeas, tUnitVarType::vtIrrad, 5);
  EXPECT_EQ(f.VerifFields(0).ErrCode, ewMET_DNI_Only);
  // Sets one bit and keeps the others. Direct irradiance alone gave ewMET_DNI_Only with hourly
  // data; with daily data the result becomes efMET_DNIGLP_Daily.
  f.Calcul |= 1u << kMefSourceDaily;
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_DNIGLP_Daily);
}

}  // namespace
}  // namespace tarvik
