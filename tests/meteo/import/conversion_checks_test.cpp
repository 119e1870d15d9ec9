// The checks before a conversion of a user ASCII file, in their order, and the summer-time dates it proposes.
#include "meteo/import/conversion_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/meteo.h"
#include "meteo/meteo_format.h"
#include "util/core/texts.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;

TEST(ConversionChecks, TheFirstFailingCheckNamesItsControl) {
  TTempDir dir;
  const std::string semicolons = WriteLines(dir.File("data.txt"), {"1;1;0;0;12", "1;1;1;0;12", "1;1;2;0;11"});
  const std::string commas = WriteLines(dir.File("commas.txt"), {"1,1,0,0,12", "1,1,1,0,12"});
  TMeteoFormat format;
  format.Comment = "My logger";
  format.Separ = u';';
  format.DatesMode = dmRefYear;
  format.SetCalculBit(kMefTAmbDefined, true);
  TGeoSite site;
  struct TCase {
    const char* Name;
    std::function<void(TConversionInputs&, TMeteoFormat&)> Change;
    TErrorCode Code;
    int Param;
    const char* Asks = nullptr;     // a text the message holds
    const char* Leaves = nullptr;   // a text it leaves out (what was given is not asked again)
  };
  const std::vector<TCase> cases = {
      {"all given", [](TConversionInputs&, TMeteoFormat&) {}, ecNone, 0},
      {"no source", [&](TConversionInputs& c, TMeteoFormat&) { c.SourceFile = dir.File("none.txt"); },
       ebIMP_DefSourceFile, kConvSourceButton},
      {"no source and year 1980 (the source first)",
       [&](TConversionInputs& c, TMeteoFormat&) {
         c.SourceFile = dir.File("none.txt");
         c.YearDeb = 1980;
       },
       ebIMP_DefSourceFile, kConvSourceButton},
      {"no site", [](TConversionInputs& c, TMeteoFormat&) { c.SiteChosen = false; }, ebIMP_DefAssocSite, kConvSiteList},
      {"no site name", [](TConversionInputs& c, TMeteoFormat&) { c.SiteM.clear(); }, efIMP_MetSiteAndSource,
       kConvSiteNameId, "SiteSignif", "SpecifySourceForMet"},
      {"no source text", [](TConversionInputs& c, TMeteoFormat&) { c.SourceM.clear(); }, efIMP_MetSiteAndSource,
       kConvSourceId, "SpecifySourceForMet", "SiteSignif"},
      {"neither",
       [](TConversionInputs& c, TMeteoFormat&) {
         c.SiteM.clear();
         c.SourceM.clear();
       },
       efIMP_MetSiteAndSource, kConvSiteNameId, "SpecifySourceForMet"},
      {"a target that is no meteo file", [](TConversionInputs& c, TMeteoFormat&) { c.NomF = "Lyon.txt"; },
       efIOF_DefValidFileExt, kConvTargetButton},
      {"measured data named .MET", [](TConversionInputs& c, TMeteoFormat&) { c.MeasuredData = true; },
       efIOF_DefValidFileExt, kConvTargetButton},
      {"a new format", [](TConversionInputs& c, TMeteoFormat&) { c.FormatSaved = false; }, efIMP_DefFormatprotocol,
       kConvFormatList},
      {"commas where the format says semicolons", [&](TConversionInputs& c, TMeteoFormat&) { c.SourceFile = commas; },
       ewIMP_SeparMatching, kConvFormatButton},
      {"dates on the file that did not read",
       [](TConversionInputs&, TMeteoFormat& f) { f.DatesMode = dmReadOnFile; }, efIMP_UndefDateDeb, kConvFormatButton},
      {"sequential dates without a first one",
       [](TConversionInputs& c, TMeteoFormat& f) {
         f.DatesMode = dmSequencial;
         c.YearEditVisible = false;
         c.DatePickerVisible = true;
         c.DateDeb = ConvMinDate();
       },
       efIMP_SeqUndefDateDeb, kConvDatePickerId},
      {"reference year 1980", [](TConversionInputs& c, TMeteoFormat&) { c.YearDeb = 1980; }, efIMP_UndefRefYearDeb,
       kConvYearId},
      {"reference year 0", [](TConversionInputs& c, TMeteoFormat&) { c.YearDeb = 0; }, efIMP_UndefRefYearDeb,
       kConvYearId},
      {"starting year 1980",
       [](TConversionInputs& c, TMeteoFormat& f) {
         f.DatesMode = dmReadOnFile;
         c.IsValidDateDeb = true;
         c.YearDeb = 1980;
       },
       efIMP_UndefYearDeb, kConvYearId},
      {"no temperatures anywhere", [](TConversionInputs&, TMeteoFormat& f) { f.SetCalculBit(kMefTAmbDefined, false); },
       efIMP_DefTambInSitemet, 0},
  };
  for (const TCase& c : cases) {
    TMeteoFormat f;
    f.Comment = format.Comment;
    f.Separ = format.Separ;
    f.DatesMode = format.DatesMode;
    f.Calcul = format.Calcul;
    TConversionInputs in;
    in.Format = &f;
    in.FormatSaved = true;
    in.SourceFile = semicolons;
    in.Site = &site;
    in.SiteChosen = true;
    in.SiteM = "Lyon";
    in.SourceM = "Logger";
    in.NomF = "Lyon_Logger.MET";
    in.YearEditVisible = true;
    in.YearDeb = 1990;
    c.Change(in, f);
    const tErrorRec r = VerifConvParams(in);
    EXPECT_EQ(r.ErrCode, c.Code) << c.Name << ": " << r.EMessage;
    EXPECT_EQ(r.ErrParam, c.Param) << c.Name;
    if (c.Asks != nullptr) {
      EXPECT_NE(r.EMessage.find(T(c.Asks)), std::string::npos) << c.Name << ": " << r.EMessage;
    }
    if (c.Leaves != nullptr) {
      EXPECT_EQ(r.EMessage.find(T(c.Leaves)), std::string::npos) << c.Name << ": " << r.EMessage;
    }
  }
  EXPECT_EQ(VerifConvParams(TConversionInputs{}).ErrCode, efGEN_Err);
}

TEST(ConversionChecks, SummerTimeFollowsTheRuleOrThePickedDates) {
  struct TCase {
    const char* Name;
    int Year;
    uint8_t Rule;
    int StartMonth, StartDay, StartHour, EndMonth, EndDay, EndHour;
  };
  // The calendars of 2015 and 2021: Europe from the last Sunday of March to the last Sunday of October, the US from
  // the second Sunday of March to the first Sunday of November.
  const std::vector<TCase> cases = {
      {"Europe 2015", 2015, 1, 3, 29, 1, 10, 25, 1},  {"US 2015", 2015, 2, 3, 8, 2, 11, 1, 2},
      {"Europe 2021", 2021, 1, 3, 28, 1, 10, 31, 1},  {"US 2021", 2021, 2, 3, 14, 2, 11, 7, 2},
      {"no rule", 2015, 0, 3, 1, 1, 11, 1, 1},
  };
  for (const TCase& c : cases) {
    const TDSTDates d = ConversionDSTDates(c.Year, c.Rule, false, {});
    EXPECT_EQ(FullYear(d.Start.Year), c.Year) << c.Name;
    EXPECT_EQ(d.Start.Month, c.StartMonth) << c.Name;
    EXPECT_EQ(d.Start.Day, c.StartDay) << c.Name;
    EXPECT_EQ(d.Start.Hour, c.StartHour) << c.Name;
    EXPECT_EQ(d.End.Month, c.EndMonth) << c.Name;
    EXPECT_EQ(d.End.Day, c.EndDay) << c.Name;
    EXPECT_EQ(d.End.Hour, c.EndHour) << c.Name;
  }
  const TDSTDates picked{MakeTDate(15, 4, 2, 3, 0, 0), MakeTDate(15, 9, 30, 3, 0, 0)};
  EXPECT_EQ(ConversionDSTDates(2015, 0, true, picked).Start.Day, 2);
  // A rule chosen again wins over dates picked before.
  EXPECT_EQ(ConversionDSTDates(2015, 1, true, picked).Start.Day, 29);
  EXPECT_EQ(ExclusiveDSTRule(3, false), 2);
  EXPECT_EQ(ExclusiveDSTRule(3, true), 1);
  EXPECT_EQ(ExclusiveDSTRule(2, true), 2);
  EXPECT_EQ(DSTRuleOfRegion(rnEurope), 1);
  EXPECT_EQ(DSTRuleOfRegion(rnNorth_America), 2);
  EXPECT_EQ(DSTRuleOfRegion(rnSouth_America), 2);
  EXPECT_EQ(DSTRuleOfRegion(rnAsia), 0);
}

// The object a conversion writes takes the source's clock into its site: the sun of a solar-time source is not
// read as if it were legal time (an hour or more off), nor the other way round.
TEST(ConversionChecks, TheConvertedMeteoTakesTheSourcesClockAndAYearFromTheFirstDay) {
  struct TCase {
    tRefTime Ref;
    bool SiteLegal;  // as the site list holds it
    bool HLeg, SourceUT;
  };
  for (const TCase& c : {TCase{rtSolarTime, true, false, false}, TCase{rtLegalTime, false, true, false},
                         TCase{rtUniversalTime, true, true, true}}) {
    TMeteo dialog;
    auto format = std::make_unique<TMeteoFormat>();
    format->RefTimeS = c.Ref;
    format->TimeShiftF = 12;
    dialog.MeteoFormat = std::move(format);
    dialog.SiteMet.HLeg = c.SiteLegal;
    dialog.SiteMet.NomF = "Bench.SIT";
    dialog.SiteMet.SetSiteOption(lgoSourceMonthly, true);
    dialog.SiteMet.SetSiteOption(lgoRefYear, true);
    TConversionDialogValues values;
    values.UsesDST = true;
    values.DSTRule = 1;
    values.DSTDates = ConversionDSTDates(2015, 1, false, {});
    values.DateDeb = MakeTDate(15, 3, 1, 6, 0, 0);
    TMeteo meteo;
    SetMeteoFromDialog(meteo, dialog, values);
    const std::string name = "reference time " + std::to_string(static_cast<int>(c.Ref));
    EXPECT_EQ(meteo.SiteMet.HLeg, c.HLeg) << name;
    EXPECT_EQ(meteo.IsSourceUT, c.SourceUT) << name;
    EXPECT_EQ(dynamic_cast<const TMeteoFormat&>(*meteo.MeteoFormat).IsSourceUT, c.SourceUT) << name;
    EXPECT_TRUE(meteo.isTimeShiftUsed()) << name;
    EXPECT_TRUE(meteo.isTimeShiftImported()) << name;
    // The site is the data's own: no file of the list, no option of the listed one.
    EXPECT_TRUE(meteo.SiteMet.NomF.empty()) << name;
    EXPECT_FALSE(meteo.SiteMet.IsSourceMonthly()) << name;
    EXPECT_FALSE(meteo.SiteMet.GetSiteOption(lgoRefYear)) << name;
    EXPECT_EQ(DateStr(meteo.SiteMet.DateBegAcc, "dd/mm/yy hh:nn"), "01/03/15 06:00") << name;
    // A year from 00:00 of the first record's day to the hour before the same day a year later.
    EXPECT_EQ(DateStr(meteo.DateDebF, "dd/mm/yy hh:nn"), "01/03/15 00:00") << name;
    EXPECT_EQ(DateStr(meteo.DateFinF, "dd/mm/yy hh:nn"), "29/02/16 23:00") << name;
    const auto& fmt = dynamic_cast<const TMeteoFormat&>(*meteo.MeteoFormat);
    EXPECT_TRUE(fmt.UsesDST) << name;
    EXPECT_EQ(fmt.DateHEte.Day, 29) << name;
    // The dialog's own object is left as it was.
    EXPECT_EQ(dialog.SiteMet.NomF, "Bench.SIT") << name;
  }
}

}  // namespace
}  // namespace tarvik
