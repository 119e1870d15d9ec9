// The import controller's choices around a file: the kinds its names are built under, the country and region of
// the site read, and the box of a file its kind's reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/objects/countries.h"
#include "import_test_util.h"
#include "meteo/import/import_conf.h"
#include "meteo/import/site_source.h"
#include "meteo/meteo_sources.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;

// A day of hours in the standard format, with the data source line given.
std::vector<std::string> StdFileLines(const std::string& aSource) {
  std::vector<std::string> l = {"#Meteo hourly data", "#Site;Testville", "#Country;Nowhere", "#Data source;" + aSource,
                                "#Latitude;46.2",     "#Longitude;6.15",  "#Altitude;400",    "#Time Zone;1",
                                "Year;Month;Day;Hour;GHI;DHI;Tamb",        "-;-;-;-;W/m2;W/m2;C"};
  for (int day = 1; day <= 3; ++day)
    for (int h = 0; h < 24; ++h) {
      const bool sun = h >= 6 && h <= 18;
      l.push_back("2010;6;" + std::to_string(day) + ";" + std::to_string(h) + ";" + (sun ? "500" : "0") + ";" +
                  (sun ? "150" : "0") + ";" + std::to_string(10 + h / 2));
    }
  return l;
}

// Records the boxes shown, as the program's windows would show them (the command line shows none).
class TBoxes : public THeadlessUiBridge {
 public:
  TBoxes() : fContext(RuntimeEnv().RunContext) {
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(this);
  }
  ~TBoxes() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fContext;
  }
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    Shown.push_back(caption + "|" + text);
    return 1;
  }
  std::vector<std::string> Shown;

 private:
  TRunContext fContext;
};

struct TConfRun {
  TTempDir Dir;
  TMeteoImportConf Conf;
  explicit TConfRun(tSourceTypeMet aKind) {
    Conf.SetSourceType(aKind);
    Conf.OutDir = Dir.File("out");
    std::filesystem::create_directories(Conf.OutDir);
  }
};

// The names are built under the kind of the data: a site the reader left without kind takes the import's, and a
// PVGIS file with a chosen radiation database is filed under that database.
TEST(ImportConfNames, TheSiteTakesTheKindItsNamesAreBuiltUnder) {
  struct TCase {
    tSourceTypeMet Kind;
    std::string File;
    tSourceTypeMet RadDB;
    tSourceTypeMet SiteKind;
  };
  const std::string data = std::string(TARVIK_TEST_DATA_DIR) + "/import/";
  const std::string greensboro = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV";
  for (const TCase& c :
       {TCase{tSourceTypeMet::stNRELIndia, greensboro, tSourceTypeMet::stNone, tSourceTypeMet::stNRELIndia},
        TCase{tSourceTypeMet::stPVGISweb, data + "tmy_45.000_8.000_2005_2023.csv", tSourceTypeMet::stPVGIS5_SARAH2,
              tSourceTypeMet::stPVGIS5_SARAH2}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TConfRun run(c.Kind);
    run.Conf.PVGISradDB = c.RadDB;
    ASSERT_TRUE(run.Conf.SetNomFSource(c.File).HasNoFatalError());
    run.Conf.SetDefaultFileNames();
    EXPECT_EQ(run.Conf.SiteDlgConst().GetSourceType(), c.SiteKind);
    EXPECT_EQ(run.Conf.Meteo().SiteMet.GetSourceType(), c.SiteKind);
    if (c.RadDB != tSourceTypeMet::stNone) {
      EXPECT_EQ(run.Conf.Meteo().SourceTypeOrig, c.RadDB);
    }
  }
}

// A typical year made of a multi-year source is named after the site, its source and the years it was made of;
// a multi-year file of hours after the site's own file; a single year by the meteo's default.
TEST(ImportConfNames, AMultiYearTypicalYearIsNamedWithItsYears) {
  struct TCase {
    bool MultiYear;
    bool RefYear;
    const char* Target;
  };
  for (const TCase& c : {TCase{true, true, "Testville_Vaisala_2005_2015.MET"},
                         TCase{true, false, "Testville_Vaisala_2005-2015.MET"}}) {
    SCOPED_TRACE(c.Target);
    TConfRun run(tSourceTypeMet::stVaisala);
    TGeoSite& site = run.Conf.SiteDlg();
    site.SiteName = "Testville";
    site.SetSourceName("Vaisala, hourly");
    site.DateBegAcc = MakeTDate(2005, 1, 1, 0, 0, 0);
    site.DateEndAcc = MakeTDate(2015, 12, 31, 23, 0, 0);
    site.SetSiteOption(lgoMultiYear, c.MultiYear);
    run.Conf.Meteo().SetMetOption(meoRefYear, c.RefYear);
    run.Conf.Meteo().SourceM = "Vaisala";
    run.Conf.SetDefaultFileNames();
    EXPECT_EQ(run.Conf.TargetFileName(), c.Target);
  }
}

// The site read from a file names its country as the program's list does, with the region that goes with it; a
// country the list does not know is left as the file writes it.
TEST(ImportConfNames, TheCountryReadIsTheListsWithItsRegion) {
  struct TCountriesBack {
    bool Had = GlobalCountries() != nullptr;
    ~TCountriesBack() {
      if (!Had) FreeGlobalCountries();
    }
  } countriesBack;
  if (!countriesBack.Had) {
    ASSERT_TRUE(LoadGlobalCountries().HasNoErrorOrWarning());
  }
  const tRegion usa = GlobalCountries()->GetRegionIDByCountryName("United States");
  ASSERT_NE(usa, rnNone);
  struct TCase {
    const char* InFile;
    const char* Country;
    bool Known;
  };
  for (const TCase& c : {TCase{"usa", "United States", true}, TCase{"Nowhere land", "Nowhere land", false}}) {
    SCOPED_TRACE(c.InFile);
    TConfRun run(tSourceTypeMet::stTarvikStd);
    std::vector<std::string> lines = StdFileLines("Test bench");
    lines[2] = std::string("#Country;") + c.InFile;
    ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("meteo.csv"), lines)).HasNoFatalError());
    EXPECT_EQ(run.Conf.SiteDlgConst().Country, c.Country);
    EXPECT_EQ(run.Conf.SiteDlgConst().Region, c.Known ? usa : rnNone);
  }
}

// A file the SolarAnywhere reader refuses is named in a box with the reader's reason, and forgotten.
TEST(ImportConfNames, ARefusedSolarAnywhereFileIsNamedInABox) {
  import_test::LoadTexts();
  TBoxes boxes;
  TConfRun run(tSourceTypeMet::stSolarAnywhere);
  const std::string file = WriteLines(run.Dir.File("notsa.csv"), {"a;b;c", "1;2;3"});
  const tErrorRec r = run.Conf.SetNomFSource(file);
  ASSERT_TRUE(r.HasFatalError());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].rfind("Error|notsa.csv\r\nNot a valid SolarAnywhere file\r\n\n", 0), 0u) << boxes.Shown[0];
  EXPECT_NE(boxes.Shown[0].find(r.EMessage), std::string::npos);
  EXPECT_EQ(run.Conf.ImportState(), isInit);
  EXPECT_TRUE(run.Conf.SourceFileName().empty());
}

// The kinds whose header is checked read the file as a table first: every line, the separator the file uses.
TEST(ImportConfTable, TheSourceFileIsReadAsATable) {
  struct TCase {
    tSourceTypeMet Kind;
    bool Commas;
    const char* File;
  };
  for (const TCase& c : {TCase{tSourceTypeMet::stUSTMY2, true, nullptr},
                         TCase{tSourceTypeMet::stVortexSolar, false, "vortex.csv"}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TConfRun run(c.Kind);
    const std::string file = c.File == nullptr ? std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV"
                                               : WriteLines(run.Dir.File(c.File), StdFileLines("Vortex"));
    ASSERT_TRUE(run.Conf.SetNomFSource(file).HasNoFatalError());
    const TCSVTable& t = run.Conf.SourceTable();
    EXPECT_EQ(t.CsvSepar(), c.Commas ? ',' : ';');
    if (c.Commas) {
      EXPECT_EQ(t.NLines(), 8762);
      EXPECT_EQ(t.GetEntry(0, 2), "01/01/1988");
    } else {
      EXPECT_EQ(t.NLines(), 10 + 72);
      EXPECT_EQ(t.GetEntry(4, 8), "GHI");
    }
  }
}

// After an import the meteo's site file is named after the site when the name it had is not a site file of it.
TEST(ImportConfGenerate, TheSitesFileIsNamedAfterTheSite) {
  struct TCase {
    const char* Given;
    const char* Expected;
  };
  for (const TCase& c : {TCase{"elsewhere.SIT", "Testville.SIT"}, TCase{"Testville.txt", "Testville.SIT"}}) {
    SCOPED_TRACE(c.Given);
    TConfRun run(tSourceTypeMet::stTarvikStd);
    ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("meteo.csv"), StdFileLines("Test bench"))).HasNoFatalError());
    run.Conf.SetDefaultFileNames();
    run.Conf.SiteDlg().NomF = c.Given;
    run.Conf.TransferSiteDlgToSiteMet();
    ASSERT_TRUE(run.Conf.GenerateMeteo(false).HasNoFatalError());
    EXPECT_EQ(run.Conf.ImportState(), isMeteoSaved);
    EXPECT_EQ(NomFichSansChemin(run.Conf.Meteo().SiteMet.NomF), c.Expected);
  }
}

// The controller's plain accessors and the calls kept for the dialogs' order.
TEST(ImportConfNames, AccessorsAndInertCalls) {
  TConfRun run(tSourceTypeMet::stTarvikStd);
  const std::string file = WriteLines(run.Dir.File("meteo.csv"), StdFileLines("Test bench"));
  ASSERT_TRUE(run.Conf.SetNomFSource(file).HasNoFatalError());
  run.Conf.InitMeteoImport();
  run.Conf.SetSourceFileName("other.csv");
  EXPECT_EQ(run.Conf.GetSourceFileName(), file);
  EXPECT_EQ(run.Conf.GetSiteName(), "Testville");
  EXPECT_TRUE(run.Conf.SatellightYears().empty());
}


// An Ashrae IWEC2 file is a TMY3 file whose data are named by the default source text of the dialog's site.
TEST(ImportConfNames, AnAshraeFileIsNamedByTheSitesDefaultSource) {
  TConfRun run(tSourceTypeMet::stAshraeIWEC2);
  const std::string file = run.Dir.File("723170TYA.csv");
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV", file);
  ASSERT_TRUE(run.Conf.SetNomFSource(file).HasNoFatalError());
  TGeoSite ashrae;
  ashrae.SetSourceType(tSourceTypeMet::stAshraeIWEC2);
  const std::string source = SourceValMDefault(ashrae);
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(run.Conf.Meteo().SourceM, source);
}


// A typical-year file its reader refuses is told once, naming the file and why; the state goes back to isInit.
TEST(ImportConfNames, ARefusedTypicalYearFileIsToldOnceWithItsReason) {
  import_test::LoadTexts();
  struct TCase {
    tSourceTypeMet Kind;
    const char* Name;
    std::string Box;
  };
  const std::vector<TCase> cases = {
      {tSourceTypeMet::stCanEPW, "short.epw", "Error|The file \"short.epw\" \r\n\r\nis not a valid TMY file (Invalid first line)"},
      {tSourceTypeMet::stUSTMY2, "short.tm2", "Error|The file \"short.tm2\" \r\n\r\nis not a valid TMY file (Invalid first line)"},
      {tSourceTypeMet::st3Tier, "short.tm2", "Error|The file \"short.tm2\" \r\n\r\nis not a valid TMY file (Invalid first line)"},
      {tSourceTypeMet::stAshraeIWEC2, "short.csv",
       // The TMY3 box keeps the key as it is written: no capital.
       "Error|the file \"short.csv\" \r\n\r\nis not a valid TMY3 file\r\n(Invalid first line)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxes boxes;
    TConfRun run(c.Kind);
    const tErrorRec r = run.Conf.SetNomFSource(WriteLines(run.Dir.File(c.Name), {"short"}));
    EXPECT_TRUE(r.HasFatalError());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0], c.Box);
    EXPECT_EQ(run.Conf.ImportState(), isInit);
  }
  // A 3Tier file in CSV is of the standard format: a file that is not is refused as such.
  TBoxes boxes;
  TConfRun run(tSourceTypeMet::st3Tier);
  EXPECT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("other.csv"), {"a;b;c", "1;2;3"})).HasFatalError());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  tErrorRec why;
  why.SetError(eiIMP_NotStandardTarvik);
  EXPECT_EQ(boxes.Shown[0], "Error|" + why.EMessage);
  EXPECT_TRUE(run.Conf.SourceFileName().empty());
}

// A 3Tier file in CSV is of the standard format: accepted at its header, its hours are read as the standard
// format's (not as a US typical year) and written, also when the meteo object was renewed after the header (the
// dialog renews it on a change of database, and the renewed one carries the import's kind, 3Tier).
TEST(ImportConfGenerate, A3TierCsvFileIsImportedAsTheStandardFormat) {
  import_test::LoadTexts();
  for (const bool renewed : {false, true}) {
    SCOPED_TRACE(renewed ? "meteo renewed" : "as read");
    TBoxes boxes;
    TConfRun run(tSourceTypeMet::st3Tier);
    ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("3tier.csv"), StdFileLines("3Tier"))).HasNoFatalError());
    run.Conf.SetDefaultFileNames();
    if (renewed) run.Conf.InitMeteo();
    run.Conf.TransferSiteDlgToSiteMet();
    const tErrorRec r = run.Conf.GenerateMeteo(false);
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    EXPECT_EQ(run.Conf.ImportState(), isMeteoSaved);
    ASSERT_EQ(run.Conf.WrittenFiles.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(run.Conf.WrittenFiles[0]));
    // The three days of the file, read as the standard format's hours (the reader asks whether to keep the
    // incomplete year), and none of a typical year's refusal.
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].find("01/06/10 to 03/06/10"), std::string::npos) << boxes.Shown[0];
  }
}

// A typical year's hours are read under the busy cursor, and the cursor is back before any box.
TEST(ImportConfGenerate, ATypicalYearIsReadUnderTheBusyCursor) {
  class TCursorBridge : public TBoxes {
   public:
    void SetBusyCursor(bool aBusy) override { Calls.push_back(aBusy ? "busy" : "default"); }
    int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
      Calls.push_back("box");
      return TBoxes::MessageBox(text, caption, style);
    }
    std::vector<std::string> Calls;
  } bridge;
  MarkMainThread();
  TConfRun run(tSourceTypeMet::stUSTMY2);
  const std::string file = run.Dir.File("site.csv");
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV", file);
  ASSERT_TRUE(run.Conf.SetNomFSource(file).HasNoFatalError());
  EXPECT_TRUE(bridge.Calls.empty());
  run.Conf.SetDefaultFileNames();
  run.Conf.TransferSiteDlgToSiteMet();
  ASSERT_TRUE(run.Conf.GenerateMeteo(false).HasNoFatalError());
  ASSERT_GE(bridge.Calls.size(), 2u);
  EXPECT_EQ(bridge.Calls[0], "busy");
  EXPECT_EQ(bridge.Calls[1], "default");
}

// A SolarAnywhere file saved in the standard format is read as such; the state then follows the site check of
// the standard files (temperatures in the file: ready), a US typical year the rule of its own (parameters ready).
TEST(ImportConfNames, ASolarAnywhereFileInTheStandardFormatIsReadSo) {
  import_test::LoadTexts();
  TBoxes boxes;
  TConfRun run(tSourceTypeMet::stSolarAnywhere);
  ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("sa.csv"), StdFileLines("Bench"))).HasNoFatalError());
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(run.Conf.Meteo().SourceTypeFmt, tSourceTypeMet::stTarvikStd);
  EXPECT_EQ(run.Conf.SiteDlgConst().SiteName, "Testville");
  run.Conf.SiteDlg().Country = "France";
  run.Conf.SiteDlg().Region = rnEurope;
  const tErrorRec v1 = run.Conf.VerifySite(255);
  EXPECT_EQ(static_cast<int>(run.Conf.ImportState()), static_cast<int>(isTemperReady)) << v1.EMessage;
  // And its hours are read as the standard format's.
  ASSERT_TRUE(run.Conf.GenerateMeteo(false).HasNoFatalError());
  ASSERT_EQ(run.Conf.WrittenFiles.size(), 1u);
  EXPECT_EQ(run.Conf.Meteo().SourceTypeFmt, tSourceTypeMet::stTarvikStd);
  TConfRun tmy(tSourceTypeMet::stUSTMY2);
  const std::string file = run.Dir.File("site.csv");
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV", file);
  ASSERT_TRUE(tmy.Conf.SetNomFSource(file).HasNoFatalError());
  tmy.Conf.SiteDlg().Country = "United States";
  tmy.Conf.SiteDlg().Region = rnNorth_America;
  const tErrorRec v2 = tmy.Conf.VerifySite(255);
  EXPECT_EQ(static_cast<int>(tmy.Conf.ImportState()), static_cast<int>(isParamsReady)) << v2.EMessage;
}

// A SolarAnywhere month whose reading warns (its format names no country). Kept, the year is written and the
// warning told; not kept, nothing is written, and the import says so instead of writing a meteo without hours.
TEST(ImportConfGenerate, ASolarAnywhereReadingThatWarnsWritesItsYearOrNothing) {
  import_test::LoadTexts();
  struct TAnswering : TBoxes {
    int Answer = 6;
    int MessageBox(const std::string& text, const std::string& caption, uint16_t flags) override {
      TBoxes::MessageBox(text, caption, flags);
      return Answer;
    }
  };
  std::vector<std::string> lines = {
      "720000,Greensboro NC,x,-5,36.1,-79.95,273,Type: TimeSeries",
      "ObservationTime(LST),ObservationTime(GMT),Global Horizontal Irradiance (GHI) W/m^2,Clear Sky GHI W/m^2,"
      "Diffuse Horizontal Irradiance (DIF) W/m^2,AmbientTemperature (deg C),WindSpeed (m/s)"};
  TDate d = MakeTDate(10, 6, 1, 1, 0, 0);
  for (int h = 0; h < 30 * 24; ++h, TDateAddHours(d, 1)) {
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    lines.push_back(std::to_string(d.Month) + "/" + std::to_string(d.Day) + "/2010 " + std::to_string(d.Hour) +
                    ":00,x," + (day ? "500" : "0") + ",999," + (day ? "150" : "0") + ",20,2");
  }
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    TAnswering boxes;
    boxes.Answer = keep ? 6 : 7;  // to "save this incomplete year?"
    TConfRun run(tSourceTypeMet::stSolarAnywhere);
    ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("sa.csv"), lines)).HasNoFatalError());
    ASSERT_EQ(run.Conf.Meteo().SourceTypeFmt, tSourceTypeMet::stSolarAnywhere);
    ASSERT_TRUE(run.Conf.SiteDlgConst().Country.empty());
    run.Conf.TransferSiteDlgToSiteMet();
    boxes.Shown.clear();
    const tErrorRec r = run.Conf.GenerateMeteo(false);
    ASSERT_FALSE(boxes.Shown.empty());
    if (keep) {
      EXPECT_EQ(r.ErrCode, ewIMP_MissingCountry) << r.EMessage;
      ASSERT_EQ(run.Conf.WrittenFiles.size(), 1u);
      EXPECT_TRUE(std::filesystem::exists(run.Conf.WrittenFiles[0]));
      EXPECT_EQ(static_cast<int>(run.Conf.ImportState()), static_cast<int>(isMeteoSaved));
      EXPECT_NE(boxes.Shown.back().find(T("ErrorsWarningsReadingMetFile")), std::string::npos) << boxes.Shown.back();
    } else {
      EXPECT_EQ(r.ErrCode, efIMP_NoDataImported) << r.EMessage;
      EXPECT_TRUE(run.Conf.WrittenFiles.empty());
      EXPECT_TRUE(std::filesystem::is_empty(run.Conf.OutDir));
      EXPECT_EQ(static_cast<int>(run.Conf.ImportState()), static_cast<int>(isReadError));
      EXPECT_NE(boxes.Shown.back().find(T("ErrorsMETnotCreated")), std::string::npos) << boxes.Shown.back();
    }
  }
}

// A Meteonorm export whose monthly values are out of the usual range (a negative global) is told in a box, and
// still accepted: those faults are warnings.
TEST(ImportConfNames, AMeteonormFileWithDoubtfulMonthsIsToldAndKept) {
  import_test::LoadTexts();
  TBoxes boxes;
  TConfRun run(tSourceTypeMet::stMeteonormFile);
  const std::vector<std::string> lines = {
      "\"Testville\"",
      "46.2,-6.15,400,-1,0,0,0,\"SYN\"",
      "header",
      "20,40,80,120,160,200,220,180,120,60,-5,15",
      "1,2,5,9,13,17,19,18,15,10,5,2",
      "2,2,2,2,2,2,2,2,2,2,2,2"};
  ASSERT_TRUE(run.Conf.SetNomFSource(WriteLines(run.Dir.File("TestHOUR.dat"), lines)).HasNoFatalError());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].find(T("RecreateMeteonormFile")), std::string::npos) << boxes.Shown[0];
  EXPECT_FALSE(run.Conf.SourceFileName().empty());
  EXPECT_EQ(run.Conf.SiteDlgConst().SiteName, "Testville");
}

}  // namespace
}  // namespace tarvik
