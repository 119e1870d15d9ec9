// The source kind of a site: set by the import from the file's kind, copied with the site's names, named by the
// catalogue, and custom for the user's own data.
#include "meteo/import/site_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_test_util.h"
#include "meteo/import/read_tarvik_std.h"

namespace tarvik {
namespace {

using enum tSourceTypeMet;

TEST(SiteSource, KindNamesAndCustomSources) {
  struct TCase {
    tSourceTypeMet Kind;
    const char* RedName;
    const char* DefaultText;
    bool Custom;
  };
  for (const TCase& c : {TCase{stPVGISweb, "PVGIS_API", "PVGIS api TMY", false},
                         TCase{stMeteonorm81DLL, "MN81", "MeteoNorm 8.1", false},
                         TCase{stTarvikStd, "Unspecified", "Unspecified", false},
                         TCase{stASCII, "Custom", "Custom file", true}}) {
    SCOPED_TRACE(c.RedName);
    TGeoSite site;
    site.SetSourceType(c.Kind);
    EXPECT_TRUE(site.isSourceType(c.Kind));
    EXPECT_EQ(GetSourceRedName(site), c.RedName);
    EXPECT_EQ(SourceValMDefault(site), c.DefaultText);
    EXPECT_EQ(GetSourceCustom(site), c.Custom);
    // The names travel with the kind; the coordinates alone do not carry it.
    TGeoSite names, coords;
    names.CopyPartial(1u, site);
    coords.CopyPartial(2u, site);
    EXPECT_TRUE(names.isSourceType(c.Kind));
    EXPECT_TRUE(coords.isSourceType(stNone));
    site.InitInst();
    EXPECT_TRUE(site.isSourceType(stNone));
  }
  TGeoSite none;
  none.SourceValM = "Own measurements";
  EXPECT_EQ(GetSourceRedName(none), "Own measurements");
  none.SetSourceCustom("Roof pyranometer", true);
  EXPECT_TRUE(none.isSourceType(stCustom));
  EXPECT_TRUE(GetSourceCustom(none));
  EXPECT_EQ(none.SourceValM, "Roof pyranometer");
}

TEST(SiteSource, TheImportedSiteKeepsTheKindOfItsFile) {
  import_test::TTempDir dir;
  std::vector<std::string> lines = {"#Meteo hourly data", "#Site;Testville", "#Country;Nowhere",
                                    "#Data source;Test bench", "#Latitude;46.2", "#Longitude;6.15",
                                    "#Altitude;400", "#Time Zone;1", "Year;Month;Day;Hour;GHI;DHI;Tamb",
                                    "-;-;-;-;W/m2;W/m2;C"};
  for (int h = 0; h < 48; ++h)
    lines.push_back("2019;6;" + std::to_string(1 + h / 24) + ";" + std::to_string(h % 24) + ";100;40;20");
  import_test::WriteLines(dir.File("std.csv"), lines);
  TGeoSite dlg;
  TReadTarvikStd reader(&dlg);
  reader.CheminSource = dir.Str();
  reader.NomFSource = "std.csv";
  const tErrorRec header = reader.OpenReadHeader();
  ASSERT_TRUE(header.HasNoFatalError()) << header.EMessage;
  EXPECT_TRUE(reader.SiteMet.isSourceType(stTarvikStd));
}

}  // namespace
}  // namespace tarvik
