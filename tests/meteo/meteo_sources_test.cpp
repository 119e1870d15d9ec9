/*
 * Checks the lookups that tie a meteo source kind to its stored name, legacy number, catalogue
 * record, information key and provider page, along with the smaller tables for regions, horizons,
 * typical-year weights and PVGIS versions. Most expectations are literal table contents, so an
 * intended change to a table has to be made here too. Loops over the enumeration up to
 * kSourceTypeMetCount extend some checks to newly added kinds. The tests share no fixture; the
 * last one registers a parser and then reads a temporary site file through TSortObject.
 */
#include "meteo/meteo_sources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/objects/sort_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace tarvik {
namespace {

using enum tSourceTypeMet;
using enum tRegionType;

// The lookup wants a whole name: "Tarvik" only begins "TarvikStd" and gives stNone. The loop can
// start at 1 because the empty-text checks already cover stNone in both directions. Two kinds with
// the same name would fail, since one text can lead back to only one of them.
TEST(MeteoSources, NamesRoundTripWithoutPrefix) {
  EXPECT_EQ(SourceTypeMetToStr(stTarvikStd), "TarvikStd");
  EXPECT_EQ(StrToSourceTypeMet("TarvikStd"), stTarvikStd);
  EXPECT_EQ(StrToSourceTypeMet("tarvikstd"), stTarvikStd);  // names are looked up without regard to case
  EXPECT_EQ(StrToSourceTypeMet("Tarvik"), stNone);
  EXPECT_EQ(StrToSourceTypeMet(""), stNone);
  EXPECT_EQ(SourceTypeMetToStr(stNone), "");
  // Every value survives the round trip: the stored names identify the values.
  for (int i = 1; i < kSourceTypeMetCount; ++i) {
    const auto st = static_cast<tSourceTypeMet>(i);
    EXPECT_EQ(StrToSourceTypeMet(SourceTypeMetToStr(st)), st) << i;
  }
}

// A value inserted in the middle would shift the later ones and change the meaning of numbers
// already stored. A new kind therefore goes just before stLast, whose own expected number then
// moves up.
TEST(MeteoSources, EnumerationOrderIsTheStoredNumbering) {
  EXPECT_EQ(static_cast<int>(stCustom), 1);
  EXPECT_EQ(static_cast<int>(stTarvikStd), 62);
  EXPECT_EQ(static_cast<int>(stTMY_ISO), 66);
  EXPECT_EQ(static_cast<int>(stTMY_custom), 72);
  EXPECT_EQ(static_cast<int>(stEPW), 89);  // added after the others: no stored number moves
  EXPECT_EQ(static_cast<int>(stLast), 90);
}

// Here the text may be just a part of the name, with outer blanks and case ignored: "  sarah2 "
// finds stPVGIS5_SARAH2. Blank text needs its own answer, because an empty string is contained in
// any name and would otherwise match the first one.
TEST(MeteoSources, FromTextTakesTheFirstContainingName) {
  EXPECT_EQ(SourceTypeMetFromText("PVGIS"), stPVGIS);
  EXPECT_EQ(SourceTypeMetFromText("  sarah2 "), stPVGIS5_SARAH2);
  EXPECT_EQ(SourceTypeMetFromText("Meteonorm7"), stMeteonorm71DB);
  EXPECT_EQ(SourceTypeMetFromText(""), stNone);
  EXPECT_EQ(SourceTypeMetFromText("   "), stNone);
  EXPECT_EQ(SourceTypeMetFromText("NoSuchSource"), stNone);
}

// The legacy numbering is separate from the enumeration: stTarvikStd is 140 here but 62 there, so
// a legacy number must never be cast directly. Gaps such as 12 and numbers off either end, such as
// -1 and 171, give stNone.
TEST(MeteoSources, LegacyNumbers) {
  const struct {
    int no;
    tSourceTypeMet st;
  } cases[] = {{1, stMeteonorm61DB},  {4, stMeteonormFile}, {9, stMeteonorm61DLLmod}, {11, stNASAmod},
               {22, stPVGIS_SAF},     {32, stSodaHC3},      {50, stUSTMY2},           {140, stTarvikStd},
               {141, stCustom},       {170, stExploradorSolar}, {0, stNone},           {12, stNone},
               {-1, stNone},          {171, stNone}};
  for (const auto& c : cases) EXPECT_EQ(SourceTypeFromLegacyNo(c.no), c.st) << c.no;
}

TEST(MeteoSources, CatalogueRecordsAndFields) {
  // Several kinds may share one record, so editing the text for stSolarGIS also changes what
  // stSolargisAPI shows.
  EXPECT_EQ(SourceTypeCatalogue(stSolargisAPI), SourceTypeCatalogue(stSolarGIS));
  EXPECT_EQ(SourceTypeCatalogue(stSolarGIS), "SolarGIS;SolarGIS;SolarGIS;.csv;");
  EXPECT_EQ(SourceTypeCatalogue(stClearSky), "");
  EXPECT_EQ(SourceTypeCatalogue(stNone), "");
  EXPECT_EQ(SourceTypeCatalogue(stLast), "");
  EXPECT_EQ(SourceTypeCatalogue(stASCII), SourceTypeCatalogue(stCustom));
  EXPECT_EQ(SourceTypeCatalogue(stSodaHelioClim), SourceTypeCatalogue(stSodaHC3));

  EXPECT_EQ(SourceTypeCatalogueField(stCanEPW, scfDisplayName), "Canada EPW");
  EXPECT_EQ(SourceTypeCatalogueField(stCanEPW, scfShortName), "EPW");
  EXPECT_EQ(SourceTypeCatalogueField(stCanEPW, scfFileExt), ".epw");
  // The years field comes back exactly as the record holds it, leading underscore included.
  EXPECT_EQ(SourceTypeCatalogueField(stCanEPW, scfYears), "_1953 to 1995");
  EXPECT_EQ(SourceTypeCatalogueField(stTarvikStd, scfShortName), "Unspecified");
  EXPECT_EQ(SourceTypeCatalogueField(stTarvikStd, scfYears), "");
  // A record of one field only: the missing fields are empty, not the record again.
  EXPECT_EQ(SourceTypeCatalogueField(stTMY_NSRDB_TPY, scfDisplayName), "NSRDB-TPY");
  EXPECT_EQ(SourceTypeCatalogueField(stTMY_NSRDB_TPY, scfShortName), "");
  EXPECT_EQ(SourceTypeCatalogueField(stClearSky, scfYears), "");

  // Every record that is not empty or cut short has exactly five fields.
  for (int i = 0; i < kSourceTypeMetCount; ++i) {
    const auto st = static_cast<tSourceTypeMet>(i);
    const std::string_view rec = SourceTypeCatalogue(st);
    if (rec.empty() || st == stTMY_NSRDB_TPY) continue;
    // Four separators make five fields, even when the last is empty:
    // "SolarGIS;SolarGIS;SolarGIS;.csv;" ends in an empty years field. Dropping that final
    // semicolon would leave three and fail here.
    EXPECT_EQ(std::count(rec.begin(), rec.end(), ';'), 4) << rec;
  }
}

TEST(MeteoSources, InformationKeysAndProviderPages) {
  // Related kinds can share a key, but a similar name is no guarantee: stUSTMY2 has one and
  // stUSTMY3 has none.
  EXPECT_EQ(SourceInfoKey(stNREL_NSRDB30), "SourceInfoNSRDB");
  EXPECT_EQ(SourceInfoKey(stNREL_NSRDBTMY), "SourceInfoNSRDB");
  EXPECT_EQ(SourceInfoKey(stSolarAnywhereTMY3), "SourceInfoSolarAnywhere");
  EXPECT_EQ(SourceInfoKey(stUSTMY2), "SourceInfoTMY23");
  EXPECT_EQ(SourceInfoKey(stUSTMY3), "");
  EXPECT_EQ(SourceInfoKey(stSolarGIS), "");
  EXPECT_EQ(SourceInfoHelpKey(stMeteonorm81DLL), "");

  // This is the complete list of kinds with a page. The loop compares both ways, so a page added
  // without an entry here fails just as a lost page does.
  const std::set<tSourceTypeMet> withPage = {
      stAshraeIWEC2,   stCanEPW,      stExploradorSolar,   stMeteonormFile, stNREL_SAM,      stNREL_NSRDB30,
      stNREL_NSRDB60,  stNREL_NSRDBTMY, stPVGISweb,        stReuniWatt,     stSatellight,    stSolarAnywhere,
      stSolarAnywhereTMY3, stSolarGISHour, stSolarGISMonth, stVaisala,      st3Tier,         stVortexSolar, st3E,
      stEPW};
  for (int i = 0; i < kSourceTypeMetCount; ++i) {
    const auto st = static_cast<tSourceTypeMet>(i);
    EXPECT_EQ(!SourceProviderPage(st).empty(), withPage.count(st) == 1) << SourceTypeMetToStr(st);
  }
  // The loop only tests whether a page exists, so the page shared by these two kinds needs its own
  // comparison.
  EXPECT_EQ(SourceProviderPage(stVaisala), SourceProviderPage(st3Tier));
}

TEST(MeteoSources, RegionKinds) {
  // The flag selects one side of a north/south pair: rtSIncline has a text only with true,
  // rtNIncline only with false. The hidden side gives an empty string.
  EXPECT_EQ(RegionTypeToStr(rtNIncline, true), "");
  EXPECT_EQ(RegionTypeToStr(rtNValleySide, true), "");
  EXPECT_EQ(RegionTypeToStr(rtSIncline, false), "");
  EXPECT_EQ(RegionTypeToStr(rtSValleySide, false), "");
  EXPECT_EQ(RegionTypeToStr(rtNone, true), "");
  EXPECT_EQ(RegionTypeToStr(rtLast, false), "");
  EXPECT_FALSE(RegionTypeToStr(rtSIncline, true).empty());
  EXPECT_FALSE(RegionTypeToStr(rtNIncline, false).empty());

  // Both sides of a pair share a code, 5 for inclines and 11 for valley sides, so the code cannot
  // be turned back into a region. Code 0 likewise stands for rtOpen as well as for rtNone and
  // rtLast.
  const struct {
    tRegionType rt;
    int code;
  } cases[] = {{rtNone, 0},       {rtOpen, 0},        {rtDepression, 1},   {rtCity, 4},
               {rtSIncline, 5},   {rtNIncline, 5},    {rtWEIncline, 6},    {rtValleyAlpineFoothills, 10},
               {rtSValleySide, 11}, {rtNValleySide, 11}, {rtWEValleySide, 12}, {rtSummit, 13}, {rtLast, 0}};
  for (const auto& c : cases) EXPECT_EQ(RegionTypeToMNSituation(c.rt), c.code) << static_cast<int>(c.rt);
}

TEST(MeteoSources, HorizonLabels) {
  EXPECT_EQ(HorizonSourceLabel(shNone), "");
  EXPECT_EQ(HorizonSourceLabel(shLast), "");
  const std::string meteonorm = HorizonSourceLabel(shMeteonorm);
  // The pattern " (*.hor)" is eight characters long, so this compares the very end of the label
  // and leaves its wording free.
  EXPECT_EQ(meteonorm.substr(meteonorm.size() - 8), " (*.hor)");
  const std::string csv = HorizonSourceLabel(shCSV);
  EXPECT_NE(csv.find(" (*.csv, *.txt, *.hor)"), std::string::npos);
}

TEST(MeteoSources, TypicalYearMethodsAndWeights) {
  EXPECT_EQ(TMYMethodName(stTMY_ISO), "ISO norm 15927-4");
  EXPECT_EQ(TMYMethodName(stTMY_TMY3), "NSRDB TMY method (TMY3)");
  // The stTMY_ prefix does not make a kind a named method: this one has no method name.
  EXPECT_EQ(TMYMethodName(stTMY_NSRDB_TPY), "");
  EXPECT_FALSE(TMYMethodName(stTMY_custom).empty());
  EXPECT_EQ(TMYMethodName(stPVGIS), "");
  EXPECT_TRUE(IsTMYMethod(stTMY_ISO));
  EXPECT_TRUE(IsTMYMethod(stTMY_custom));
  EXPECT_FALSE(IsTMYMethod(stNASA));

  EXPECT_EQ(TMYWeightSandia(vwGlobalIrrad), 12);
  EXPECT_EQ(TMYWeightTMY3(vwDirectIrrad), 5);
  EXPECT_EQ(TMYWeightISO(vwMeanRelHum), 1);
  EXPECT_EQ(TMYWeightTDY(vwDirectIrrad), 1);
  EXPECT_EQ(TMYWeightTGY(vwGlobalIrrad), 1);
  // The custom method has no fixed weight in the table, so the lookup answers 0.
  EXPECT_EQ(TMYWeight(stTMY_custom, vwGlobalIrrad), 0);

  // The total weight of each method is the sum of its other weights: ISO 3, Sandia 24, TMY3 20, TDY 1, TGY 1.
  const struct {
    tSourceTypeMet method;
    int total;
  } totals[] = {{stTMY_ISO, 3}, {stTMY_Sandia, 24}, {stTMY_TMY3, 20}, {stTMY_NSRDB_TDY, 1}, {stTMY_NSRDB_TGY, 1}};
  for (const auto& t : totals) {
    int sum = 0;
    // The sum relies on vwTotalWeight standing after the single weights in the enumeration; a
    // weight placed behind it would be left out. For Sandia, global irradiation alone brings 12 of
    // the 24.
    for (int w = vwNone; w < vwTotalWeight; ++w) sum += TMYWeight(t.method, static_cast<tVarWeight>(w));
    EXPECT_EQ(sum, t.total) << static_cast<int>(t.method);
    EXPECT_EQ(TMYWeight(t.method, vwTotalWeight), t.total);
  }
  EXPECT_EQ(VarWeightLabel(vwNone), "");
  EXPECT_EQ(VarWeightUnit(vwTotalWeight), "");
  EXPECT_FALSE(VarWeightUnit(vwGlobalIrrad).empty());
  EXPECT_NE(VarWeightUnit(vwGlobalIrrad).find('/'), std::string::npos);
}

TEST(MeteoSources, PVGISVersions) {
  // The flag chooses between the dotted form "v5.2" and the underscore form "v5_1". The parser
  // takes either, but not without the leading v.
  EXPECT_EQ(PVGISDBVerToStr(v5_2, true), "v5.2");
  EXPECT_EQ(PVGISDBVerToStr(v5_1, false), "v5_1");
  EXPECT_EQ(PVGISDBVerToStr(vNone, true), "");
  EXPECT_EQ(StrToPVGISDBVer("v5.1"), v5_1);
  EXPECT_EQ(StrToPVGISDBVer("v5_2"), v5_2);
  EXPECT_EQ(StrToPVGISDBVer("5.2"), vNone);
  EXPECT_EQ(StrToPVGISDBVer(""), vNone);

  const SourceTypeSet s51 = PVGISDBSetOfVersion(v5_1);
  const SourceTypeSet s52 = PVGISDBSetOfVersion(v5_2);
  // The counts catch a database added to or dropped from a version that the single membership
  // checks would not notice.
  EXPECT_EQ(s51.Count(), 5);
  EXPECT_TRUE(s51.Contains(stPVGIS5_COSMO));
  EXPECT_FALSE(s51.Contains(stPVGIS5_SARAH2));
  EXPECT_EQ(s52.Count(), 4);
  EXPECT_TRUE(s52.Contains(stPVGIS5_SARAH2));
  EXPECT_FALSE(s52.Contains(stPVGIS5_CMSAF));
  EXPECT_TRUE(PVGISDBSetOfVersion(vNone).IsEmpty());
}

TEST(MeteoSources, SourceSetHoldsTheHighestValues) {
  SourceTypeSet s;
  s.Include(stLast).Include(stNone).Include(stSolargisAPI);
  EXPECT_TRUE(s.Contains(stLast));
  EXPECT_TRUE(s.Contains(stNone));
  EXPECT_EQ(s.Count(), 3);
  s.Exclude(stNone);
  EXPECT_FALSE(s.Contains(stNone));
  // Twelve bytes are 96 bits, enough for one bit per value from 0 to stLast at 90; a single 64-bit
  // word would end at 63.
  EXPECT_EQ(sizeof(SourceTypeSet), 12u);
}

}  // namespace
// The lists of sites read a file's source kind into their keys by the stored name; a name this program does not
// know leaves none.
TEST(MeteoSources, TheSiteKeysTakeTheSourceKindByItsName) {
  // The parser has to be registered before the read, as the keys get their source kind through it.
  RegisterSourceTypeKeyParser();
  // The process number keeps test runs going on at the same time from writing to the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tarvik_source_key_" + std::to_string(::getpid()) + ".SIT");
  // The file holds the name with its st prefix, unlike the text SourceTypeMetToStr returns, so
  // "stPVGISweb" must be recognised in that form.
  for (const auto& [stored, expected] : {std::pair{"stPVGISweb", tSourceTypeMet::stPVGISweb},
                                         std::pair{"stNoSuchSource", tSourceTypeMet::stNone}}) {
    SCOPED_TRACE(stored);
    // The unnamed stream is closed at the end of this statement, so the text is on file before
    // ReadFromFile opens it. The second pass overwrites the first, and binary mode keeps the line
    // ends as written.
    std::ofstream(file, std::ios::binary) << "PVObject_=pvSite\r\n  Version=7.0.0\r\n  Flags=$00\r\n  SiteName=Bern\r\n"
                                          << "  Country=Switzerland\r\n  SourceType=" << stored
                                          << "\r\n  TimeZone=1.0\r\nEnd of PVObject pvSite\r\n";
    // A fresh object for each pass ensures that the expected stNone cannot be confused with a key
    // left from the pass before.
    TSortObject keys;
    keys.ObjPVType = pvSite;
    const tErrorRec r = keys.ReadFromFile(file.string());
    // An unknown source name must not cost the rest of the record: the read goes on without a
    // fatal error and the site name still arrives. EXPECT rather than ASSERT also lets a failing
    // run reach the removal of the file.
    EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
    EXPECT_EQ(keys.Site, "Bern");
    EXPECT_EQ(keys.fSourceType, static_cast<uint8_t>(expected));
  }
  std::filesystem::remove(file);
}

}  // namespace tarvik
