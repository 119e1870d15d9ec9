// The check of a chosen source file against the kind of source: its extension, then its header read by the
// kind's reader; a refused file leaves no source name behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/import/import_conf.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::LoadTexts;
using import_test::TTempDir;
using import_test::WriteLines;
using enum tSourceTypeMet;

std::string Greensboro() { return std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/723170TYA.CSV"; }

// Three days in the standard format, with or without a temperature column.
std::vector<std::string> StdLines(bool withTemperature) {
  std::vector<std::string> l = {"#Meteo hourly data", "#Site;Testville", "#Country;Nowhere", "#Data source;Bench",
                                "#Latitude;46.2",     "#Longitude;6.15", "#Altitude;400",     "#Time Zone;1",
                                withTemperature ? "Year;Month;Day;Hour;GHI;DHI;Tamb" : "Year;Month;Day;Hour;GHI;DHI",
                                withTemperature ? "-;-;-;-;W/m2;W/m2;C" : "-;-;-;-;W/m2;W/m2"};
  TDate d = MakeTDate(15, 6, 1, 0, 0, 0);
  for (int h = 0; h < 72; ++h, TDateAddHours(d, 1))
    l.push_back("2015;6;" + std::to_string(d.Day) + ";" + std::to_string(d.Hour) + ";" +
                (d.Hour >= 6 && d.Hour <= 18 ? "300;100" : "0;0") + (withTemperature ? ";15" : ""));
  return l;
}

TEST(MeteoFileRecognition, ExtensionsAndHeadersByKind) {
  LoadTexts();
  enum TContent { kGreensboro, kStdWithT, kStdWithoutT, kText };
  struct TCase {
    tSourceTypeMet Kind;
    const char* Name;
    TContent Content;
    bool Accepted;
    std::string MessagePart;  // of a refusal
  };
  const std::vector<TCase> cases = {
      {stUSTMY2, "site_hour.csv", kGreensboro, true, ""},
      {stUSTMY2, "site.txt", kGreensboro, false, "(" + T("InvalidExtension")},
      {stCanEPW, "site.csv", kGreensboro, false, T("NotValidEPWFile")},
      // A Meteonorm hourly export carries "HOUR" in its name, after the station's code.
      {stMeteonormFile, "HOUR.dat", kText, false, T("NotMeteonormFile")},
      {stVortexSolar, "vortex.csv", kStdWithT, true, ""},
      {stVortexSolar, "vortex.csv", kStdWithoutT, false, T("TAmbMissing")},
      {stTarvikStd, "std.txt", kStdWithT, false, T("NotValidTarvikStdFile")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name + std::string(" as ") + std::to_string(static_cast<int>(c.Kind)));
    TTempDir dir;
    const std::string path = dir.File(c.Name);
    if (c.Content == kGreensboro)
      std::filesystem::copy_file(Greensboro(), path);
    else
      WriteLines(path, c.Content == kText ? std::vector<std::string>{"not a meteo file"} : StdLines(c.Content == kStdWithT));
    TMeteoImportConf conf;
    conf.SetSourceType(c.Kind);
    const tErrorRec r = conf.SetNomFSource(path);
    EXPECT_EQ(r.HasFatalError(), !c.Accepted) << r.EMessage;
    EXPECT_EQ(conf.SourceFileName().empty(), !c.Accepted);
    if (!c.Accepted) {
      EXPECT_NE(r.EMessage.find(c.MessagePart), std::string::npos) << r.EMessage;
    }
  }
  {
    // A name with "HOUR" after its first two characters passes the Meteonorm name rule (then its header is read).
    TTempDir dir;
    WriteLines(dir.File("xxHOUR.dat"), {"not a meteo file"});
    TMeteoImportConf conf;
    conf.SetSourceType(stMeteonormFile);
    const tErrorRec r = conf.SetNomFSource(dir.File("xxHOUR.dat"));
    EXPECT_EQ(r.EMessage.find(T("NotMeteonormFile")), std::string::npos) << r.EMessage;
  }
}

TEST(MeteoFileRecognition, KindsWithoutFileAndTheSameKindChosenAgain) {
  TTempDir dir;
  const std::string path = dir.File("site.csv");
  std::filesystem::copy_file(Greensboro(), path);
  TMeteoImportConf conf;
  // Before any file, the site check has nothing to say.
  EXPECT_TRUE(conf.VerifySite(255).IsEmpty());
  // A kind read from no file takes no file name.
  conf.SetSourceType(stSolarProspector);
  EXPECT_TRUE(conf.SetNomFSource(path).IsEmpty());
  EXPECT_TRUE(conf.SourceFileName().empty());
  EXPECT_EQ(conf.ImportState(), isInit);
  // The same kind chosen again keeps the file and what its header gave; another kind starts afresh.
  conf.SetSourceType(stUSTMY2);
  ASSERT_TRUE(conf.SetNomFSource(path).HasNoFatalError());
  const std::string site = conf.SiteDlg().SiteName;
  EXPECT_FALSE(site.empty());
  conf.SetSourceType(stUSTMY2);
  EXPECT_EQ(conf.SourceFileName(), path);
  EXPECT_EQ(conf.SiteDlg().SiteName, site);
  conf.SetSourceType(stCanEPW);
  EXPECT_TRUE(conf.SourceFileName().empty());
  EXPECT_TRUE(conf.SiteDlg().SiteName.empty());
}

}  // namespace
}  // namespace tarvik
