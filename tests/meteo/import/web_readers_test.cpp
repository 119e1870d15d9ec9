// The web readers against a loopback HTTP server that answers as the services do (shapes written for these
// tests), including their errors, a time-out and a cut answer: the import reports the service's trouble and
// writes nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "common/loopback_http.h"
#include "import_test_util.h"
#include "loopback_http.h"
#include "meteo/import/import_conf.h"
#include "meteo/import/read_pvgis.h"
#include "meteo/import/read_sam.h"
#include "meteo/import/site_lookups.h"
#include "shading/shading_log_capture.h"
#include "meteo/import/web_settings.h"
#include "meteo/import/web_api_readers.h"
#include "simvars/var_simul.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/files/zip_archive.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using import_test::TLoopbackClient;
using import_test::TLoopbackServer;
using import_test::TSettingsScope;

// A lookup on its own thread reads the answer with the caller's number settings (a fresh thread's defaults would
// read "1,5" as 1 for a user whose decimal mark is a comma).
TEST(SiteLookups, TheAsyncLookupsHaveTheCallersSettings) {
  // Notes the decimal mark valid on the thread that runs the request, then fails. The failure ends
  // the lookup there, so no answer has to be made up for it.
  struct TSeeing : IHttpClient {
    std::atomic<char> DecCar{0};
    tErrorRec Perform(const TWebRequest&, TWebResponse&, const TWebBodySink*) override {
      DecCar.store(ThreadGlobalVars().DecCar);
      tErrorRec r;
      r.SetError(efAPI_Connection_Error, {}, "no network here");
      return r;
    }
  } client;
  TImportWebSettings settings;
  // The addresses are never contacted, since the client above answers by itself.
  settings.ElevationAddress = "http://127.0.0.1:1/elev";
  settings.TimeZoneAddress = "http://127.0.0.1:1/tz";
  TSettingsScope scope(settings);
  TGlobalVars& mine = ThreadGlobalVars();
  const char before = mine.DecCar;
  // Changed on the calling thread alone; the lookups must carry it over to theirs. It is put back
  // at the end because later tests run on this same thread.
  mine.DecCar = ',';
  TGeoSite site;
  site.Latitude = 0.806;  // radians
  site.Longitude = 0.106;
  // Waiting on the future keeps site and client alive for as long as the lookup uses them, and
  // makes sure that the request has been made before the mark is checked.
  GetAltitudeAsync(site, &client).get();
  EXPECT_EQ(client.DecCar.load(), ',');
  // Cleared so that the second check cannot pass on the value left by the first lookup.
  client.DecCar.store(0);
  TimeZoneFromWebAsync(site, &client).get();
  EXPECT_EQ(client.DecCar.load(), ',');
  mine.DecCar = before;
}
using import_test::TTempDir;
using import_test::WriteLines;
// Radians per degree, pi/180: the tests write places in degrees and the sites hold radians.
constexpr double kDeg = 0.017453292519943295;

// Reads in binary mode so that line ends and the bytes of an archive stay as they are. A file that
// cannot be opened gives an empty string and no error, so a wrong path shows up later, as an
// answer without content.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}


TEST(WebReaders, PVGISTypicalYearAndTheServicesFailures) {
  const std::string answer = ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.csv");
  TLoopbackServer server;
  // The handler reads this by reference at each request, so one server plays all the cases below.
  // It must be set before the reader asks.
  std::string mode = "ok";
  server.Server().Get(R"(/api/v5_2/tmy)", [&](const httplib::Request& req, httplib::Response& res) {
    // The site holds radians, so the query has to turn back into exactly "45" and "8". A rounding
    // rest in the text, such as 45.00000001, would be answered with 400 and fail the "ok" case.
    if (!req.has_param("lat") || req.get_param_value("lat") != "45" || req.get_param_value("lon") != "8") {
      res.status = 400;
      return;
    }
    if (mode == "ok") {
      res.set_content(answer, "text/csv");
    } else if (mode == "400") {
      res.status = 400;
      res.set_content(R"({"message":"Location over the sea"})", "application/json");
    } else if (mode == "503") {
      res.status = 503;
    } else if (mode == "short") {
      // The first 600 characters of a full year: a transfer that succeeds with status 200 but
      // brings far too little.
      res.set_content(answer.substr(0, 600), "text/csv");
    } else if (mode == "slow") {
      // Longer than the read time-out of 300 ms set below. The two values belong together: with a
      // time-out above 800 ms this case would succeed.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content(answer, "text/csv");
    }
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.ReadTimeoutMs = 300;
  TSettingsScope scope(settings);

  struct TCase {
    const char* Mode;
    TErrorCode Expected;
  };
  // A refusal with 400 and a cut answer both mean that there are no data for the place, while a
  // 503 and a late answer are troubles of the connection, each with its own code.
  for (const TCase c : {TCase{"ok", ecNone}, TCase{"400", efIMP_PVGIS_NoData}, TCase{"503", efAPI_Connection_Error},
                        TCase{"short", efIMP_PVGIS_NoData}, TCase{"slow", efAPI_ReadTimeout}}) {
    SCOPED_TRACE(c.Mode);
    mode = c.Mode;
    TTempDir dir;
    TGeoSite site;
    site.SiteName = "Piemonte";
    site.Latitude = 45 * kDeg;
    site.Longitude = 8 * kDeg;
    site.Altitude = 250;
    site.TimeZone = 1;
    TLoopbackClient client;
    TReadPVGISwebAPI reader(&site);
    reader.SetHttpClient(&client);
    reader.OutDir = dir.Str();
    // The request is sent while the header is read, so each of the failures must already show
    // here. The hours are read only after a good header; otherwise data keeps its initial state.
    const tErrorRec header = reader.OpenReadHeader();
    tErrorRec data;
    if (header.HasNoFatalError()) data = reader.OpenReadHourlyData("Piemonte.MET", true);
    if (c.Expected == ecNone) {
      EXPECT_TRUE(header.HasNoFatalError()) << header.EMessage;
      EXPECT_TRUE(data.HasNoFatalError()) << data.EMessage;
      EXPECT_NE(client.LastUrl.find("/api/v5_2/tmy?lat=45&lon=8&usehorizon=0"), std::string::npos) << client.LastUrl;
      ASSERT_EQ(reader.WrittenFiles.size(), 1u);
      // One value for each hour of a year of 365 days: 365 x 24 = 8760.
      EXPECT_EQ(import_test::HourlySum(*reader.VarMeteo, viGlobHor).N, 8760);
    } else {
      EXPECT_EQ(header.ErrCode, c.Expected) << header.EMessage;
      EXPECT_TRUE(reader.WrittenFiles.empty());
      // An empty folder, besides the empty list, shows that no partly written file was left
      // behind.
      EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
  }
}

// A configured PVGIS service that cannot be reached gives way once to the public service's own address, version and
// service names; when those answer, they stay in the preferences for the next requests.
TEST(WebReaders, PVGISDefaultsThatAnswerStayInThePreferences) {
  const std::string answer = ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.csv");
  TLoopbackServer server;
  server.Server().Get(R"(/api/v5_2/tmy)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/csv");
  });
  // The public address is served by the loopback server.
  struct TPublicOnLoopback : TLoopbackClient {
    std::string Base;
    // Works on a copy because the request is const. A URL that starts with the public address gets
    // the loopback base instead and keeps the rest, so ".../api/v5_2/tmy?lat=45" still asks for
    // version, service and query as the reader wrote them. Requests to the configured address pass
    // unchanged and fail.
    tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override {
      TWebRequest r = aRequest;
      const std::string publicApi = "https://re.jrc.ec.europa.eu/api";
      if (r.Url.rfind(publicApi, 0) == 0) r.Url = Base + "/api" + r.Url.substr(publicApi.size());
      return TLoopbackClient::Perform(r, aResponse, aSink);
    }
  } client;
  client.Base = server.Base();
  // Drops settings that were given directly, so that the reader takes them from the preferences
  // filled below.
  ResetImportWebSettings();
  // InitVar is global. The real preferences are put aside here and moved back on the last line;
  // the checks in between are EXPECTs, because an ASSERT would return early and leave the test's
  // preferences in place.
  std::unique_ptr<TInitVar> saved = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->PVGISUrl = "http://127.0.0.1:1/api";  // nothing listens there
  // Version and service names differ from the public service's on purpose, so that the checks at
  // the end can tell a replaced value from one that was merely left alone.
  InitVar->PVGISVersion = static_cast<int32_t>(v5_1);
  InitVar->PVGISTMY = "typical";
  InitVar->PVGISTimeSeries = "hourly";
  TGeoSite site;
  site.Latitude = 45 * kDeg;
  site.Longitude = 8 * kDeg;
  site.TimeZone = 1;
  TReadPVGISwebAPI reader(&site);
  reader.SetHttpClient(&client);
  // The capture has to start before the request, which is when the warning is written.
  shading_test::TLogCapture log("pvgis_defaults");
  const tErrorRec header = reader.OpenReadHeader();
  EXPECT_TRUE(header.HasNoFatalError()) << header.EMessage;
  // The service that could not be reached is a developer warning as well (outside debug mode, its log line).
  const std::string text = log.Text();
  // The names are padded to the width of their columns in the log line, so a change of those
  // widths also changes this text.
  EXPECT_NE(text.find("|MessageTest     |APIquery            |"), std::string::npos) << text;
  EXPECT_NE(text.find("Cannot retrieve TMY for lat="), std::string::npos) << text;
  // All four values are replaced together. The public address with the old names "typical" and
  // "hourly" would ask for services under names it was not answered by.
  EXPECT_EQ(InitVar->PVGISUrl, "https://re.jrc.ec.europa.eu/api");
  EXPECT_EQ(InitVar->PVGISVersion, static_cast<int32_t>(v5_2));
  EXPECT_EQ(InitVar->PVGISTMY, "tmy");
  EXPECT_EQ(InitVar->PVGISTimeSeries, "seriescalc");
  InitVar = std::move(saved);
}

// The settings choose the PVGIS version asked when the import names none, and the typical year's service name.
TEST(WebReaders, PVGISVersionAndServiceNameComeFromTheSettings) {
  const std::string answer = ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.csv");
  TLoopbackServer server;
  // The one path served holds both the version and the service name of the settings. A reader that
  // fell back to v5_2 or to "tmy" would get a 404 from this server and fail on the header.
  server.Server().Get(R"(/api/v5_1/typical)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/csv");
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.PVGISVersion = v5_1;
  settings.PVGISTMY = "typical";
  TSettingsScope scope(settings);
  TGeoSite site;
  site.Latitude = 45 * kDeg;
  site.Longitude = 8 * kDeg;
  site.TimeZone = 1;
  TLoopbackClient client;
  TReadPVGISwebAPI reader(&site);
  reader.SetHttpClient(&client);
  const tErrorRec header = reader.OpenReadHeader();
  EXPECT_TRUE(header.HasNoFatalError()) << header.EMessage;
  EXPECT_NE(client.LastUrl.find("/api/v5_1/typical?lat=45&lon=8&usehorizon=0"), std::string::npos) << client.LastUrl;
}

// The import dialog's PVGIS kinds (its direct import among them) ask the settings' time-series service, not
// the typical year of the site dialogs.
TEST(WebReaders, TheImportOfPVGISHoursAsksTheTimeSeries) {
  const std::string answer = ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.csv");
  TLoopbackServer server;
  // The pattern accepts any service name, so a request for the wrong one is still answered and
  // shows up in the URL check below instead of as a failed transfer.
  server.Server().Get(R"(/api/v5_2/(\w+))", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/csv");
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.PVGISVersion = v5_2;
  // A name of the test's own, so that a name fixed in the code could not pass for the one from the
  // settings.
  settings.PVGISTimeSeries = "hourlyseries";
  TSettingsScope scope(settings);
  for (const tSourceTypeMet kind : {tSourceTypeMet::stPVGISweb, tSourceTypeMet::stPVGIS5_SARAH2}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TTempDir dir;
    TLoopbackClient client;
    TMeteoImportConf conf;
    conf.SetSourceType(kind);
    conf.OutDir = dir.Str();
    conf.HttpClient = &client;
    conf.PVGISradDB = tSourceTypeMet::stPVGIS5_SARAH2;
    conf.SiteDlg().Latitude = 45 * kDeg;
    conf.SiteDlg().Longitude = 8 * kDeg;
    conf.SiteDlg().TimeZone = 1;
    // Takes the dialog's site over to the meteo's site, so it has to follow the lines that set the
    // coordinates and the time zone.
    conf.TransferSiteDlgToSiteMet();
    (void)conf.GenerateMeteo(false);
    // The result of the import is dropped on purpose: the typical year served here is no real time
    // series, and this test asks only which service was called.
    EXPECT_NE(client.LastUrl.find("/api/v5_2/hourlyseries?"), std::string::npos) << client.LastUrl;
  }
}

// The hours of the service are told as the kind read (the database chosen, else the direct import), in the
// meteo's source text and its site's kind.
TEST(WebReaders, TheImportOfPVGISHoursIsToldAsTheKindRead) {
  // The typical year's hours made a series of 2010.
  std::istringstream tmy(ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/tmy_45.000_8.000_2005_2023.csv"));
  std::string answer;
  for (std::string line; std::getline(tmy, line);) {
    // A data line starts with date and hour, such as "20050101:0010", which becomes
    // "20100101:0010"; the header lines lack the colon at index 8 and stay as they are. The length
    // is tested first so that this index exists. With one common year the hours follow each other
    // as a series needs.
    if (line.size() > 13 && line[8] == ':' && std::isdigit(static_cast<unsigned char>(line[0]))) line.replace(0, 4, "2010");
    // getline drops the line end, so it is added again.
    answer += line + "\n";
  }
  TLoopbackServer server;
  server.Server().Get(R"(/api/v5_2/(\w+))", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/csv");
  });
  TImportWebSettings settings;
  settings.PVGISAddress = server.Base() + "/api";
  settings.PVGISVersion = v5_2;
  TSettingsScope scope(settings);
  struct TCase {
    // Kind is what the user imports, RadDB the radiation database chosen in the dialog, and Read
    // the kind under which the result must be filed.
    tSourceTypeMet Kind, RadDB, Read;
    std::string Source;
  };
  using enum tSourceTypeMet;
  // The chosen database wins over the general kind: stPVGISweb with SARAH-2 is told as SARAH-2.
  // With no database the same kind stays itself and is told as the typical year.
  for (const TCase& c : {TCase{stPVGISweb, stPVGIS5_SARAH2, stPVGIS5_SARAH2, "PVGIS SARAH-2 hourly time series"},
                         TCase{stPVGISweb, stNone, stPVGISweb, "PVGIS TMY"},
                         TCase{stPVGIS5_ERA5, stPVGIS5_ERA5, stPVGIS5_ERA5, "PVGIS ERA5 hourly time series"}}) {
    SCOPED_TRACE(c.Source);
    TTempDir dir;
    TLoopbackClient client;
    TMeteoImportConf conf;
    conf.SetSourceType(c.Kind);
    conf.OutDir = dir.Str();
    conf.HttpClient = &client;
    conf.PVGISradDB = c.RadDB;
    conf.SiteDlg().Latitude = 45 * kDeg;
    conf.SiteDlg().Longitude = 8 * kDeg;
    conf.SiteDlg().TimeZone = 1;
    // As the dialog does before the import: the site under the database (none for the direct import).
    conf.SiteDlg().SetSourceType(c.RadDB);
    conf.TransferSiteDlgToSiteMet();
    const tErrorRec r = conf.GenerateMeteo(false);
    // The source text and the site's kind are worth checking only after a successful import, so a
    // failure ends the test here.
    ASSERT_TRUE(r.HasNoFatalError()) << r.EMessage;
    EXPECT_EQ(conf.Meteo().SourceM, c.Source);
    EXPECT_EQ(conf.Meteo().SiteMet.GetSourceType(), c.Read);
  }
}

TEST(WebReaders, PVGISColumnNamesOfTheSettingsAreTakenBesideTheServicesOwn) {
  // A saved answer whose global column the service now names "Global_h": only the settings' name for kind 6
  // (the sixth ";"-field) finds it.
  TTempDir dir;
  std::vector<std::string> lines = {"Latitude (decimal degrees): 45.000", "Longitude (decimal degrees): 8.000",
                                    "Elevation (m): 250", "time(UTC),T2m,RH,Global_h,Gb(n),Gd(h),WS10m"};
  // Two days of hours: h = 30 gives day 1 + 30 / 24 = 2 and hour 30 % 24 = 6, written
  // "20050102:0610". From 8 to 16 o'clock the global is 300 and the diffuse 100, at other hours
  // both are 0.
  for (int h = 0; h < 48; ++h) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "200501%02d:%02d10,5.0,80,%d,0,%d,1.0", 1 + h / 24, h % 24,
                  h % 24 >= 8 && h % 24 <= 16 ? 300 : 0, h % 24 >= 8 && h % 24 <= 16 ? 100 : 0);
    lines.push_back(buf);
  }
  WriteLines(dir.File("answer.csv"), lines);
  // Without the setting the unknown column name leaves the global irradiance missing, and the
  // header is refused. With it the same file is read, so the setting alone makes the difference.
  for (const std::string setting : {"", ";;;;;Global_h"}) {
    SCOPED_TRACE(setting);
    TImportWebSettings settings;
    settings.PVGISColName = setting;
    TSettingsScope scope(settings);
    TGeoSite site;
    site.Latitude = 45 * kDeg;
    site.Longitude = 8 * kDeg;
    site.TimeZone = 1;
    TReadPVGISwebAPI reader(&site);
    // Naming a folder and a file makes the reader take the saved answer instead of asking the
    // service, which is why no HTTP client is set here.
    reader.CheminSource = dir.Str();
    reader.NomFSource = "answer.csv";
    reader.OutDir = dir.Str();
    const tErrorRec header = reader.OpenReadHeader();
    if (setting.empty()) {
      EXPECT_EQ(header.ErrCode, efIMP_GlobH_POAMissing) << header.EMessage;
    } else {
      EXPECT_TRUE(header.HasNoFatalError()) << header.EMessage;
      // Columns count from 1: time, T2m, RH, Global_h is the fourth and Gd(h) the sixth. The
      // diffuse column is still found by the service's own name while the setting adds one for the
      // global.
      EXPECT_EQ(reader.NoColumn[icGHI], 4);
      EXPECT_EQ(reader.NoColumn[icDHI], 6);
    }
  }
}

// The parameters are compared as a list, so their order is fixed as well. Asking for the series
// adds the plane, the components, the database and the years that go with that database; the
// typical year needs just the place and the horizon switch.
TEST(WebReaders, PVGISSeriesQueryNamesTheDatabaseAndItsYears) {
  const auto p = PVGISQueryParams(45 * kDeg, 8 * kDeg, true, tSourceTypeMet::stPVGIS5_SARAH2, v5_2);
  const std::vector<std::string> expected = {"lat=45",     "lon=8",          "usehorizon=0",     "angle=0",
                                             "aspect=0",   "components=1",   "raddatabase=PVGIS-SARAH2",
                                             "startyear=2005", "endyear=2020"};
  EXPECT_EQ(p, expected);
  // A southern latitude and broken degrees: the sign survives the way through radians, and the
  // numbers are written without trailing zeros.
  const auto t = PVGISQueryParams(-33.5 * kDeg, 151.25 * kDeg, false, tSourceTypeMet::stNone, v5_2);
  EXPECT_EQ(t, (std::vector<std::string>{"lat=-33.5", "lon=151.25", "usehorizon=0"}));
}

TEST(WebReaders, NSRDBDownloadSendsTheKeyOnlyInTheRequest) {
  const std::string file = ReadAll(std::string(TARVIK_TEST_DATA_DIR) + "/import/nsrdb_psm3_sam_format.csv");
  TLoopbackServer server;
  // Changed by the handler and read after OpenReadHeader has returned, when its requests have been
  // answered.
  int calls = 0;
  std::string seenKey, seenEmail;
  server.Server().Get(R"(/api/nsrdb/v2/solar/psm3-tmy-download.csv)",
                      [&](const httplib::Request& req, httplib::Response& res) {
                        ++calls;
                        seenKey = req.get_param_value("api_key");
                        seenEmail = req.get_param_value("email");
                        res.set_content(file.substr(0, 300), "text/csv");  // a cut answer: too few lines
                      });
  TImportWebSettings settings;
  settings.NSRDBAddress = server.Base();
  settings.NSRDBKey = "K3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3y0042";
  settings.NSRDBEmail = "some+one@example.org";  // a "+" in a query would reach the service as a blank
  TSettingsScope scope(settings);
  TGeoSite site;
  site.Latitude = 40.53 * kDeg;
  site.Longitude = -108.54 * kDeg;
  TLoopbackClient client;
  TReadNSRDB reader(&site, tSourceTypeMet::stNREL_NSRDBTMY, {"psmv3", "tmy-2020"});
  reader.SiteMet.Latitude = site.Latitude;
  reader.SiteMet.Longitude = site.Longitude;
  reader.SetHttpClient(&client);
  const tErrorRec r = reader.OpenReadHeader();
  EXPECT_EQ(r.ErrCode, efIMP_NSRDB_NoData);
  EXPECT_EQ(calls, 3);  // three attempts, then the service counts as without data
  // The server hands out the decoded values, so equality shows that the key and the address arrive
  // whole. The URL check below looks at the encoded form, where "+" is written %2B and "@" %40.
  EXPECT_EQ(seenKey, settings.NSRDBKey);
  EXPECT_EQ(seenEmail, settings.NSRDBEmail);
  EXPECT_NE(client.LastUrl.find("email=some%2Bone%40example.org"), std::string::npos) << client.LastUrl;
  // The error text can be shown to the user or written to a log, so neither the key nor the e-mail
  // address may be part of it.
  EXPECT_EQ(r.EMessage.find(settings.NSRDBKey), std::string::npos);
  EXPECT_EQ(r.EMessage.find(settings.NSRDBEmail), std::string::npos);
}

TEST(WebReaders, SiteLookupsReadTheAnswersAndReportAnUnreachableService) {
  TLoopbackServer server;
  server.Server().Get("/elev/lookup", [](const httplib::Request& req, httplib::Response& res) {
    // The lookup sends degrees although the site holds radians, and the order is latitude, then
    // longitude.
    EXPECT_EQ(req.get_param_value("locations"), "36.1,-79.95");
    res.set_content(R"({"results":[{"latitude":36.1,"longitude":-79.95,"elevation":273.0}]})", "application/json");
  });
  server.Server().Get("/tz/TimeZone/coordinate", [](const httplib::Request&, httplib::Response& res) {
    // The offset comes in seconds: -18000 / 3600 = -5 hours, the value expected below.
    res.set_content(R"({"timeZone":"America/New_York","standardUtcOffset":{"seconds":-18000}})", "application/json");
  });
  server.Server().Get("/geo/search", [](const httplib::Request& req, httplib::Response& res) {
    EXPECT_EQ(req.get_param_value("q"), "Greensboro, NC");
    // This service writes its coordinates as strings, so they have to be turned into numbers and
    // then from degrees into radians.
    res.set_content(R"([{"lat":"36.0726","lon":"-79.7920","display_name":"Greensboro, Guilford County"}])",
                    "application/json");
  });
  server.Server().Get("/geo/reverse", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"address":{"city":"Greensboro","country":"United States"}})", "application/json");
  });
  TImportWebSettings settings;
  settings.ElevationAddress = server.Base() + "/elev";
  settings.TimeZoneAddress = server.Base() + "/tz";
  settings.GeocodingAddress = server.Base() + "/geo";
  TSettingsScope scope(settings);
  TLoopbackClient client;
  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  double alt = 0, tz = 0, lat = 0, lon = 0;
  std::string name;
  EXPECT_TRUE(GetAltitude(site, alt, &client).IsEmpty());
  EXPECT_DOUBLE_EQ(alt, 273.0);
  auto tzFuture = TimeZoneFromWebAsync(site, &client);
  const TTimeZoneAnswer tza = tzFuture.get();
  EXPECT_TRUE(tza.Error.IsEmpty()) << tza.Error.EMessage;
  EXPECT_DOUBLE_EQ(tza.TimeZone, -5.0);
  EXPECT_TRUE(GetCoordinates("Greensboro, NC", lat, lon, name, &client).IsEmpty());
  // A tolerance of 1e-9 radians is less than a centimetre on the ground, so it allows for the
  // rounding of the conversion and for nothing more.
  EXPECT_NEAR(lat, 36.0726 * kDeg, 1e-9);
  EXPECT_NEAR(lon, -79.792 * kDeg, 1e-9);
  // Unlike GetCoordinates, which fills separate variables, this lookup writes the name and the
  // country it finds into the site itself.
  EXPECT_TRUE(GetNearbySite(site, &client).IsEmpty());
  EXPECT_EQ(site.SiteName, "Greensboro");
  EXPECT_EQ(site.Country, "United States");
  // A service that is not there: connection error, nothing changed.
  settings.ElevationAddress = "http://127.0.0.1:1/elev";
  SetImportWebSettings(settings);
  // A mark that no lookup has written: after the failed request it must still be there, which
  // shows that an error leaves the caller's value alone.
  alt = -1;
  EXPECT_EQ(GetAltitude(site, alt, &client).ErrCode, efAPI_Connection_Error);
  EXPECT_DOUBLE_EQ(alt, -1);
  (void)tz;
}

// A typical year of the service's shape: 8760 hours from 1 January, GHI 300 W/m2 from 9:00 to 16:00.
std::string SolcastAnswer(int hours, bool withAlbedo = true) {
  nlohmann::json out;
  nlohmann::json start = nlohmann::json::array(), ghi = start, dhi = start, t = start, w = start, pw = start,
                 rh = start, alb = start;
  // The year 2021 has 365 days, so 8760 steps end on 31 December at 23:00. The loop moves d itself
  // forward by an hour each time.
  TDate d = MakeTDate(21, 1, 1, 0, 0, 0);
  for (int h = 0; h < hours; ++h, TDateAddHours(d, 1)) {
    char iso[40];
    std::snprintf(iso, sizeof iso, "20%02d-%02d-%02dT%02d:00:00+01:00", d.Year, d.Month, d.Day, d.Hour);
    start.push_back(iso);
    // Both ends count, which makes 8 hours of sun a day; the yearly sum checked later rests on
    // this.
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    ghi.push_back(day ? 300 : 0);
    dhi.push_back(day ? 100 : 0);
    t.push_back(12.5);
    w.push_back(3);
    // Written in the service's units: 12.3 of precipitable water and 65 percent humidity must come
    // out of the import as 0.0123 and 0.65.
    pw.push_back(12.3);
    rh.push_back(65);
    alb.push_back(0.2);
  }
  out["period_start"] = start;
  out["ghi"] = ghi;
  out["dhi"] = dhi;
  out["air_temp"] = t;
  out["wind_speed_10m"] = w;
  out["precipitable_water"] = pw;
  out["relative_humidity"] = rh;
  if (withAlbedo) out["albedo_daily"] = alb;
  return nlohmann::json{{"timezone", 1}, {"output_parameters", out}}.dump();
}

TEST(WebReaders, SolcastTypicalYearAndItsRefusals) {
  TLoopbackServer server;
  // The handler reads status and body by reference, so each case sets them before its reader asks;
  // the other strings carry back what was seen of the request.
  int status = 200;
  std::string body, auth, userId, params;
  server.Server().Get(R"(/data/historic/tmy_hourly/tarvik)", [&](const httplib::Request& req, httplib::Response& res) {
    auth = req.get_header_value("Authorization");
    userId = req.get_param_value("user_id");
    params = req.get_param_value("output_parameters");
    res.status = status;
    res.set_content(body, "application/json");
  });
  TImportWebSettings settings;
  settings.SolcastAddress = server.Base() + "/data/historic";
  settings.SolcastKey = "sk-test-000000000000000000000000001234";
  TSettingsScope scope(settings);
  struct TCase {
    const char* Name;
    int Status;
    std::string Body;
    TErrorCode Expected;
  };
  // Two answers with status 403 are parted by their message: the one about the missing plan has
  // its own code, any other text counts as a connection error. A full year without albedo and a
  // year of eleven hours are both refused as no data, although their status is 200.
  const std::vector<TCase> cases = {
      {"year", 200, SolcastAnswer(8760), ecNone},
      {"albedo missing", 200, SolcastAnswer(8760, false), efIMP_Solcast_ReqNoData},
      {"eleven hours", 200, SolcastAnswer(11), efIMP_Solcast_ReqNoData},
      {"unauthorized", 401, R"({"response_status":{"message":"bad key"}})", efIMP_Solcast_ReqUnauthorized},
      {"no plan", 403, R"({"response_status":{"message":" USER DOES NOT HAVE ACTIVE PLAN FOR TMY_P50 "}})",
       efIMP_Solcast_ReqNoTMYP50},
      {"forbidden", 403, R"({"response_status":{"message":"other"}})", efAPI_Connection_Error},
      {"not json", 200, "<html>", efAPI_Connection_Error},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    status = c.Status;
    body = c.Body;
    TTempDir dir;
    TGeoSite site;
    site.SiteName = "Bern";
    site.Latitude = 46.95 * kDeg;
    site.Longitude = 7.45 * kDeg;
    site.Altitude = 540;
    site.TimeZone = 1;
    TLoopbackClient client;
    TReadSolcastAPI reader(&site);
    reader.SetHttpClient(&client);
    reader.OutDir = dir.Str();
    const tErrorRec header = reader.OpenReadHeader();
    // A refused answer is fully judged by the header's code; there are no hours to read, so the
    // rest is for the good year.
    if (c.Expected != ecNone) {
      EXPECT_EQ(header.ErrCode, c.Expected) << header.EMessage;
      continue;
    }
    ASSERT_TRUE(header.HasNoFatalError()) << header.EMessage;
    // The key is the bearer token; the user id is the user's own setting (empty here), never a usage id.
    EXPECT_EQ(auth, "Bearer " + settings.SolcastKey);
    EXPECT_EQ(userId, "");
    // The list names the arrays that the answer must bring; a missing one is what the "albedo
    // missing" case tests.
    EXPECT_EQ(params, "period_start,ghi,dhi,air_temp,wind_speed_10m,precipitable_water,relative_humidity,albedo_daily");
    const tErrorRec data = reader.OpenReadHourlyData("Bern.MET", true);
    ASSERT_TRUE(data.HasNoFatalError()) << data.EMessage;
    EXPECT_EQ(reader.WrittenFiles.size(), 1u);
    // 365 days x 8 hours x 0.3 kW/m2 = 876 kWh/m2 a year. The site's sum is held in MJ/m2, hence
    // the division by 3.6.
    EXPECT_NEAR(reader.SiteMet.GlobalM[13] / 3.6, 365 * 8 * 0.3, 0.05);
    EXPECT_NEAR(reader.VarMeteo->VarSimulByIdent(viRelHum)->ValueN(100, vaHour), 0.65, 1e-4);
    EXPECT_NEAR(reader.VarMeteo->VarSimulByIdent(viPrecWat)->ValueN(100, vaHour), 0.0123, 1e-4);
  }
}

// Builds a result of hourly periods that starts firstHourShift hours before 1 January 2005. With
// 8760 hours and a shift of 5 it runs from 31 December 2004 at 19:00 to 31 December 2005 at 18:00,
// so the end of the last day is found at the start.
std::string SolarAnywhereResult(int hours, int firstHourShift) {
  std::string x = R"(<GetWeatherDataResultResponse Status="Done"><WeatherdataResults>)"
                  R"(<WeatherDataResult Status="Success"><WeatherDataPeriods>)";
  TDate d = MakeTDate(5, 1, 1, 0, 0, 0);
  // Stepping back by a negative number of hours crosses into the year before, so the date's year
  // becomes 4 for those first periods.
  TDateAddHours(d, -firstHourShift);
  for (int h = 0; h < hours; ++h, TDateAddHours(d, 1)) {
    // One period takes about 300 characters; when attributes are added the buffer must grow with
    // them, because snprintf would cut the element and break the XML.
    char buf[400];
    const bool day = d.Hour >= 9 && d.Hour <= 16;
    std::snprintf(buf, sizeof buf,
                  R"(<WeatherDataPeriod DataVersion="3.7" StartTime="20%02d-%02d-%02dT%02d:00:00-05:00" )"
                  R"(GlobalHorizontalIrradiance_WattsPerMeterSquared="%d" )"
                  R"(DiffuseHorizontalIrradiance_WattsPerMeterSquared="%d" AmbientTemperature_DegreesC="15" )"
                  R"(WindSpeed_MetersPerSecond="2" RelativeHumidity_Percent="50" Albedo_Unitless="0.2"/>)",
                  d.Year == 4 ? 4 : 5, d.Month, d.Day, d.Hour, day ? 250 : 0, day ? 80 : 0);
    x += buf;
  }
  return x + "</WeatherDataPeriods></WeatherDataResult></WeatherdataResults></GetWeatherDataResultResponse>";
}

TEST(WebReaders, SolarAnywhereRequestPolledUntilDone) {
  TLoopbackServer server;
  int polls = 0;
  std::string seenKey, posted;
  server.Server().Post("/api/v2/WeatherData", [&](const httplib::Request& req, httplib::Response& res) {
    // The key travels in a header of its own and not in the URL, so it does not show in an
    // address.
    seenKey = req.get_header_value("X-Api-Key");
    posted = req.body;
    res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="req-42"/>)", "text/xml");
  });
  server.Server().Get("/api/v2/WeatherDataResult/req-42", [&](const httplib::Request&, httplib::Response& res) {
    ++polls;
    // Two polls find the request pending and the third brings the year, which is the count checked
    // below.
    if (polls < 3)
      res.set_content(R"(<GetWeatherDataResultResponse Status="Pending"/>)", "text/xml");
    else
      res.set_content(SolarAnywhereResult(8760, 5), "text/xml");
  });
  TImportWebSettings settings;
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  TSettingsScope scope(settings);
  TGeoSite site;
  // The angle brackets would break the request's XML if they were written as they are; the posted
  // text must hold them as entities.
  site.SiteName = "Greensboro <NC>";
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  site.Altitude = 273;
  site.TimeZone = -5;
  TLoopbackClient client;
  TTempDir dir;
  TReadSolarAnywhereAPI reader(&site);
  reader.SetHttpClient(&client);
  reader.OutDir = dir.Str();
  const std::string key(64, 'k');
  std::atomic<bool> cancel{false};
  // A key of 63 characters is refused before any request.
  EXPECT_EQ(reader.APIRegister(std::string(63, 'k')).ErrCode, efIMP_SolarAnywhere_RegInvalidAPIKey);
  // The handler fills this at the first registration, so an empty value proves that the short key
  // was refused without asking the service.
  EXPECT_TRUE(seenKey.empty());
  // Does the registration and the polling in one call; the cancel flag stays false, so it ends
  // with the third answer.
  const tErrorRec header = FetchSolarAnywhereTGY(reader, key, cancel, 10, 5000);
  ASSERT_TRUE(header.HasNoFatalError()) << header.EMessage;
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(seenKey, key);
  EXPECT_NE(posted.find(R"(Name="Greensboro &lt;NC&gt;")"), std::string::npos) << posted;
  // Taken from the DataVersion attribute of the periods.
  EXPECT_EQ(reader.SiteMet.SourceValM, "3.7");
  const tErrorRec data = reader.OpenReadHourlyData("Greensboro.MET", true);
  ASSERT_TRUE(data.HasNoFatalError()) << data.EMessage;
  // The five periods of 31 December of the year before moved to the end: the year is whole.
  EXPECT_EQ(reader.NLineMiss, 0);
  // 365 x 8 x 0.25 = 730 kWh/m2. The sum holds only when each day keeps its eight hours of sun,
  // also after the first five periods have been moved.
  EXPECT_NEAR(reader.SiteMet.GlobalM[13] / 3.6, 365 * 8 * 0.25, 0.05);
}

TEST(WebReaders, SolarAnywhereAnswersThatAreRefused) {
  import_test::LoadTexts();
  TLoopbackServer server;
  std::string answer;
  int status = 200;
  server.Server().Get("/api/v2/WeatherDataResult/id-1", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(answer, "text/xml");
  });
  server.Server().Post("/api/v2/WeatherData", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="id-1"/>)", "text/xml");
  });
  TImportWebSettings settings;
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  // The support contact is a setting, and the "forbidden" case looks for it in the message.
  settings.SolarAnywhereSupportContact = "help-desk@example.org";
  TSettingsScope scope(settings);
  struct TCase {
    const char* Name;
    int Status;
    std::string Answer;
    TErrorCode Expected;
    std::string Text = {};
  };
  // A period without one of the fields asked for: the first one (nothing to read) or a later one (a cut answer).
  const std::string year = SolarAnywhereResult(48, 0);
  const std::string humidity = R"( RelativeHumidity_Percent="50")";
  std::string firstCut = year, laterCut = year;
  // The first match lies in the first period, so this cut leaves the reader without one complete
  // period to begin with.
  firstCut.erase(firstCut.find(humidity), humidity.size());
  // The inner search finds the first period's field and the outer one goes on from the next
  // character, so the field of the second period is cut. The first period stays complete, which
  // makes this the inconsistent answer and not the empty one.
  laterCut.erase(laterCut.find(humidity, laterCut.find(humidity) + 1), humidity.size());
  // A single query does not wait: a request still running comes back as an error, and asking again
  // is up to the caller, as FetchSolarAnywhereTGY does. The statuses 400, 401, 403 and 429 each
  // have a code of their own, so that the user is told the right reason.
  const std::vector<TCase> cases = {
      {"running", 200, R"(<GetWeatherDataResultResponse Status="Running"/>)", efAPI_Internal_Error},
      {"first period cut", 200, firstCut, efAPI_Internal_Error, "empty data"},
      {"later period cut", 200, laterCut, efAPI_Internal_Error, "data inconsistency"},
      {"service error", 400, "<ServiceError><StatusCode>BadRequest</StatusCode><Message/></ServiceError>",
       efIMP_SolarAnywhere_ReqError},
      {"unauthorized", 401, "", efIMP_SolarAnywhere_ReqUnauthorized},
      {"throttled", 429, "", efIMP_SolarAnywhere_ReqThrottled},
      // A licence refused: the user is sent to the provider's support, not to the help page.
      {"forbidden", 403, "", efIMP_SolarAnywhere_ReqForbidden, "help-desk@example.org"},
      // A document type that declares an entity is not read: the answer is refused, nothing is expanded.
      {"entity", 200,
       R"(<!DOCTYPE r [<!ENTITY x "Done">]><GetWeatherDataResultResponse Status="&x;"/>)", efAPI_Internal_Error},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    status = c.Status;
    answer = c.Answer;
    TGeoSite site;
    site.Latitude = 36.1 * kDeg;
    site.Longitude = -79.95 * kDeg;
    TLoopbackClient client;
    TReadSolarAnywhereAPI reader(&site);
    reader.SetHttpClient(&client);
    // The registration has to come first: its answer gives the identifier that APIquery puts into
    // the result path. A failure here would make the query's error meaningless, hence the ASSERT.
    ASSERT_TRUE(reader.APIRegister(std::string(64, 'k')).IsEmpty());
    std::vector<std::string> lines;
    const tErrorRec r = reader.APIquery(lines);
    EXPECT_EQ(r.ErrCode, c.Expected) << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.Text), std::string::npos) << r.EMessage;
  }
}

TEST(WebReaders, CoverageChecksOfTheServices) {
  TLoopbackServer server;
  std::string solcast, anywhere;
  // Both handlers return whatever the two strings hold at the time, so the test changes the answer
  // before each check and keeps the same server.
  server.Server().Get("/data/historic/availability/tarvik", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(solcast, "application/json");
  });
  // The rest of the path depends on the place asked for, so the pattern accepts anything after the
  // service's name.
  server.Server().Get(R"(/api/v2/WeatherDataAvailability/.*)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(anywhere, "text/xml");
  });
  TImportWebSettings settings;
  settings.SolcastAddress = server.Base() + "/data/historic";
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  TSettingsScope scope(settings);
  TLoopbackClient client;
  const double lat = 36.1 * kDeg, lon = -79.95 * kDeg;
  solcast = R"({"valid": true})";
  EXPECT_TRUE(TReadSolcastAPI::CheckCoverage(lat, lon, &client).IsEmpty());
  solcast = R"({"valid": false})";
  // A clear "no" means that the place is not covered, while an answer that is no JSON is a
  // connection error. Keeping them apart stops a failing service from being told as missing
  // coverage.
  EXPECT_EQ(TReadSolcastAPI::CheckCoverage(lat, lon, &client).ErrCode, efIMP_Solcast_ReqNoData);
  solcast = "<html>";
  EXPECT_EQ(TReadSolcastAPI::CheckCoverage(lat, lon, &client).ErrCode, efAPI_Connection_Error);
  // For this service the coverage is told by structure: a Period inside Availability means data,
  // and an empty Availability means none.
  anywhere = "<WeatherDataAvailabilityResponse><Availability><Period/></Availability></WeatherDataAvailabilityResponse>";
  EXPECT_TRUE(TReadSolarAnywhereAPI::CheckCoverage(lat, lon, &client).IsEmpty());
  anywhere = "<WeatherDataAvailabilityResponse><Availability/></WeatherDataAvailabilityResponse>";
  EXPECT_EQ(TReadSolarAnywhereAPI::CheckCoverage(lat, lon, &client).ErrCode, efIMP_SolarAnywhere_ReqNoData);
  // An answer that holds no availability at all is no coverage either.
  anywhere = "<WeatherDataAvailabilityResponse/>";
  EXPECT_EQ(TReadSolarAnywhereAPI::CheckCoverage(lat, lon, &client).ErrCode, efAPI_Internal_Error);
}

TEST(WebReaders, SolcastRequestsTakeTheAddressAndPathsOfThePreferences) {
  // The preferences' "SolcastAPIRequest" (address; coverage path; typical-year path) steers both requests.
  TLoopbackServer server;
  // Set by the handlers and checked at the end, to prove that the two requests went to the
  // configured paths and not just that the calls returned.
  bool coverageAsked = false, yearAsked = false;
  server.Server().Get("/own/cover/tarvik", [&](const httplib::Request&, httplib::Response& res) {
    coverageAsked = true;
    res.set_content(R"({"valid": true})", "application/json");
  });
  server.Server().Get("/own/year/tarvik", [&](const httplib::Request&, httplib::Response& res) {
    yearAsked = true;
    res.set_content(SolcastAnswer(8760), "application/json");
  });
  // Drops settings given directly, so that the values set in the new InitVar below are the ones
  // used.
  ResetImportWebSettings();
  std::unique_ptr<TInitVar> kept = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  // The address and the two paths are separate preferences that the requests join with a slash and
  // the program's own last part, as in "/own/cover/tarvik".
  InitVar->SolcastRequestUrl = server.Base() + "/own";
  InitVar->SolcastGetAvailability = "cover";
  InitVar->SolcastGetTMY = "year";
  TLoopbackClient client;
  EXPECT_TRUE(TReadSolcastAPI::CheckCoverage(36.1 * kDeg, -79.95 * kDeg, &client).IsEmpty());
  TGeoSite site;
  site.Latitude = 46.95 * kDeg;
  site.Longitude = 7.45 * kDeg;
  site.TimeZone = 1;
  TReadSolcastAPI reader(&site);
  reader.SetHttpClient(&client);
  const tErrorRec header = reader.OpenReadHeader();
  // Put back as soon as the last request is done and before the checks, so a failing check cannot
  // leave the test's preferences behind.
  InitVar = std::move(kept);
  EXPECT_TRUE(coverageAsked);
  EXPECT_TRUE(yearAsked);
  EXPECT_TRUE(header.HasNoFatalError()) << header.EMessage;
}

// The provider's page for this program, which the dialog's link opens and the request errors name: its own path
// by default, the preferences' address when they give one.
TEST(WebReaders, TheSolcastInfoPageIsTheProgramsOwnOrThePreferences) {
  std::unique_ptr<TInitVar> kept = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  // The settings are reset after each change of InitVar in this test, before they are read.
  // Otherwise the second reading could still give the page of the first.
  ResetImportWebSettings();
  const std::string standard = ImportWebSettings().SolcastInfoUrl;
  InitVar->ReadIniText("[API]\nSolcastInfoUrl=https://partner.example.com/tarvik\n");
  ResetImportWebSettings();
  const std::string given = ImportWebSettings().SolcastInfoUrl;
  // After the real preferences are back, one more reset makes sure that the partner page of this
  // test does not stay in the settings for the tests that follow.
  InitVar = std::move(kept);
  ResetImportWebSettings();
  // Only the end of the default page is checked, which is the program's own part of the address.
  EXPECT_TRUE(standard.ends_with("/tarvik")) << standard;
  EXPECT_EQ(given, "https://partner.example.com/tarvik");
}

TEST(WebReaders, SolarAnywhereRequestsTakeTheAddressAndPathsOfThePreferences) {
  // The preferences' "SolarAnywhereAPIRequest" (address; availability, request and result paths) steers the three
  // requests.
  TLoopbackServer server;
  bool coverageAsked = false, requestPosted = false;
  server.Server().Get(R"(/own/avail/.*)", [&](const httplib::Request&, httplib::Response& res) {
    coverageAsked = true;
    res.set_content(
        "<WeatherDataAvailabilityResponse><Availability><Period/></Availability></WeatherDataAvailabilityResponse>",
        "text/xml");
  });
  // Each of the three handlers answers under a name chosen by the test, so a request that ignored
  // the preferences would find nothing here.
  server.Server().Post("/own/make", [&](const httplib::Request&, httplib::Response& res) {
    requestPosted = true;
    res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="req-7"/>)", "text/xml");
  });
  server.Server().Get("/own/result/req-7", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(SolarAnywhereResult(48, 0), "text/xml");
  });
  ResetImportWebSettings();
  std::unique_ptr<TInitVar> kept = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  // The line holds four parts separated by semicolons: the address, then the availability, request
  // and result paths. Their order is what tells them apart.
  InitVar->ReadIniText("[API]\nSolarAnywhereAPIRequest=" + server.Base() + "/own;avail;make;result\n");
  TLoopbackClient client;
  const tErrorRec coverage = TReadSolarAnywhereAPI::CheckCoverage(36.1 * kDeg, -79.95 * kDeg, &client);
  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  TReadSolarAnywhereAPI reader(&site);
  reader.SetHttpClient(&client);
  // The registration returns req-7, and the query that follows appends it to the result path, so
  // the two calls cannot change places.
  const tErrorRec registered = reader.APIRegister(std::string(64, 'k'));
  std::vector<std::string> lines;
  const tErrorRec queried = reader.APIquery(lines);
  InitVar = std::move(kept);
  EXPECT_TRUE(coverageAsked);
  EXPECT_TRUE(coverage.IsEmpty()) << coverage.EMessage;
  EXPECT_TRUE(requestPosted);
  EXPECT_TRUE(registered.IsEmpty()) << registered.EMessage;
  EXPECT_TRUE(queried.HasNoFatalError()) << queried.EMessage;
  EXPECT_FALSE(lines.empty());
}

// The preferences hold the service's host and path ("host/api/v2;..."): the requests go to it over https, the
// registration's namespace is its http form. A refused registration is logged with its status under the
// registration's name, besides the service's own reason.
TEST(WebReaders, SolarAnywhereAddressOfThePreferencesWithoutSchemeAndTheLogOfARefusal) {
  // Answers each request with status 400 and a readable reason, and keeps the URLs in order. It
  // returns no error itself, because the transfer worked; the refusal is in the status and the
  // body.
  struct TRecorder : IHttpClient {
    std::vector<std::string> Urls;
    std::string Body;
    tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink*) override {
      Urls.push_back(aRequest.Url);
      // Kept for the POST alone, so that the coverage request made afterwards does not overwrite
      // the registration's body.
      if (aRequest.Method == hmPost) Body = aRequest.Body;
      aResponse.StatusCode = 400;
      aResponse.Body = "<ServiceError><StatusCode>BadRequest</StatusCode><Message>no</Message></ServiceError>";
      return {};
    }
  } client;
  ResetImportWebSettings();
  std::unique_ptr<TInitVar> kept = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->ReadIniText("[API]\nSolarAnywhereAPIRequest=service.example.com/api/v2;avail;make;result\n");
  TGeoSite site;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  TReadSolarAnywhereAPI reader(&site);
  reader.SetHttpClient(&client);
  // Starts before the registration, because the refusal is logged during that call.
  shading_test::TLogCapture log("solaranywhere_refused");
  const tErrorRec registered = reader.APIRegister(std::string(64, 'k'));
  (void)TReadSolarAnywhereAPI::CheckCoverage(36.1 * kDeg, -79.95 * kDeg, &client);
  InitVar = std::move(kept);
  EXPECT_EQ(registered.ErrCode, efIMP_SolarAnywhere_ReqError);
  // Exactly one request for each of the two calls: a refusal with 400 is not tried again. The
  // ASSERT also protects the two index accesses below.
  ASSERT_EQ(client.Urls.size(), 2u);
  EXPECT_EQ(client.Urls[0], "https://service.example.com/api/v2/make");
  // rfind with position 0 tests the start of the text; what follows "avail/" depends on the place
  // and is left open.
  EXPECT_EQ(client.Urls[1].rfind("https://service.example.com/api/v2/avail/", 0), 0u) << client.Urls[1];
  // The namespace is an identifier inside the XML and keeps the http form, although the request
  // itself goes out over https.
  EXPECT_NE(client.Body.find(R"(xmlns="http://service.example.com/api/v2")"), std::string::npos) << client.Body;
  const std::string text = log.Text();
  // The registration ran before the coverage request and both were refused with 400, so the first
  // match in the log belongs to the registration.
  const size_t at = text.find("failed: HTTP status 400");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t from = text.rfind('\n', at);
  // Cuts out the log line from the line break before the match up to the match itself. When the
  // match stands in the first line there is no break to find, and the cut starts at 0.
  const std::string line = text.substr(from == std::string::npos ? 0 : from, at - (from == std::string::npos ? 0 : from));
  EXPECT_NE(line.find("|APIRegister "), std::string::npos) << line;
  EXPECT_NE(text.find("failed: StatusCode=BadRequest Message=no"), std::string::npos) << text;
}

TEST(WebReaders, SolargisRegistersAtTheAddressAndWithTheKeyOfThePreferences) {
  TLoopbackServer server;
  std::string auth;
  server.Server().Post("/own/data-request", [&](const httplib::Request& req, httplib::Response& res) {
    auth = req.get_header_value("Authorization");
    // The identifier has 36 characters, the same length as the one in the polling test further
    // down.
    res.set_content(R"({"requestId":"0123456789abcdef0123456789abcdef0123"})", "application/json");
  });
  ResetImportWebSettings();
  std::unique_ptr<TInitVar> kept = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->SolargisRegisterUrl = server.Base() + "/own/data-request";
  // A key of 92 characters; the polling test below shows that one of 91 is refused before any
  // request, so a shorter text would never reach the server.
  InitVar->SolargisAPIBasicKey = std::string(92, 'p');
  // Read through the settings and not from InitVar, since the way from the preferences to the
  // settings is part of what is tested.
  const std::string key = ImportWebSettings().SolargisKey;
  TGeoSite site;
  site.Latitude = 45.76 * kDeg;
  site.Longitude = 4.84 * kDeg;
  TLoopbackClient client;
  TReadSolargisAPI reader(&site);
  reader.SetHttpClient(&client);
  const tErrorRec registered = reader.APIRegister(key);
  InitVar = std::move(kept);
  EXPECT_TRUE(registered.IsEmpty()) << registered.EMessage;
  EXPECT_EQ(auth, "Bearer " + std::string(92, 'p'));
}

TEST(WebReaders, KeysAndAddressesNeverReachTheLog) {
  // The services fail in the ways that get logged (an error status with the query in the address, an error
  // answer naming the key's request): the run's log holds the failures but neither a key nor an e-mail address,
  // and the defaults ship no key at all.
  const TImportWebSettings defaults;
  EXPECT_TRUE(defaults.NSRDBKey.empty() && defaults.SolargisKey.empty() && defaults.SolarAnywhereKey.empty() &&
              defaults.SolarAnywhereCoverageKey.empty() && defaults.SolcastKey.empty() &&
              defaults.SolcastUserId.empty() && defaults.NSRDBEmail.empty());
  TTempDir logDir;
  SetGlobalLog(std::make_unique<TLogFile>(logDir.Str(), 16, 20, 5, 5));
  // Without an open log nothing would be written, and the test could say nothing about what the
  // log keeps out.
  ASSERT_TRUE(GlobalLogExists());
  TLoopbackServer server;
  server.Server().Get(R"(/api/nsrdb/v2/solar/psm3-tmy-download.csv)",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.Server().Post("/api/v2/WeatherData", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("<ServiceError><StatusCode>BadRequest</StatusCode><Message>bad key</Message></ServiceError>",
                    "text/xml");
  });
  TImportWebSettings settings;
  settings.NSRDBAddress = server.Base();
  settings.NSRDBKey = "N5rdbN5rdbN5rdbN5rdbN5rdbN5rdbN5rdb0042";
  settings.NSRDBEmail = "someone@example.org";
  settings.SolarAnywhereAddress = server.Base() + "/api/v2";
  TSettingsScope scope(settings);
  TGeoSite site;
  site.Latitude = 40.53 * kDeg;
  site.Longitude = -108.54 * kDeg;
  TLoopbackClient client;
  {
    TReadNSRDB reader(&site, tSourceTypeMet::stNREL_NSRDBTMY, {"psmv3", "tmy-2020"});
    reader.SiteMet.Latitude = site.Latitude;
    reader.SiteMet.Longitude = site.Longitude;
    reader.SetHttpClient(&client);
    EXPECT_EQ(reader.OpenReadHeader().ErrCode, efIMP_NSRDB_NoData);
  }
  // 5 + 55 + 4 = 64 characters, the length that the registration accepts. The last four differ
  // from the rest so that the masked form, 60 stars and "7731", can be recognised.
  const std::string anywhereKey = "SaKey" + std::string(55, 'q') + "7731";
  {
    TReadSolarAnywhereAPI reader(&site);
    reader.SetHttpClient(&client);
    EXPECT_EQ(reader.APIRegister(anywhereKey).ErrCode, efIMP_SolarAnywhere_ReqError);
  }
  // Closed before the files are read, so that the last lines are on the disk too.
  CloseGlobalLog();
  std::string log;
  // Joins all files of the folder, whatever their names and number, so that a key in any one of
  // them would be found.
  for (const auto& e : std::filesystem::directory_iterator(logDir.Str())) log += ReadAll(e.path().string());
  // The searches for absent text would pass on an empty log, so it must hold something first, and
  // the line with status 500 shows that the failure itself was written.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.find("HTTP status 500"), std::string::npos) << log;
  EXPECT_EQ(log.find(settings.NSRDBKey), std::string::npos) << log;
  EXPECT_EQ(log.find("someone@example.org"), std::string::npos) << log;
  // The address is looked for in its URL form as well, because a logged request would carry it
  // with "@" written as %40.
  EXPECT_EQ(log.find("someone%40example.org"), std::string::npos) << log;
  EXPECT_EQ(log.find(anywhereKey), std::string::npos) << log;
  // A key that must be named is masked but for its last four characters.
  EXPECT_NE(log.find(std::string(60, '*') + "7731"), std::string::npos) << log;
}

TEST(WebReaders, NSRDBReportsAFailedTransferButNotAStatusTheServiceAnswered) {
  // A status answered by the service ends as "no data" quietly; a transfer that never reached it is reported with
  // the place asked for.
  TLoopbackServer server;
  server.Server().Get(R"(/api/nsrdb/v2/solar/psm3-tmy-download.csv)",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  for (const bool reached : {true, false}) {
    SCOPED_TRACE(reached);
    TTempDir logDir;
    // Each round writes to a fresh folder, so the text of one case cannot be found in the log of
    // the other.
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Str(), 16, 20, 5, 5));
    TImportWebSettings settings;
    // The .invalid domain is reserved and resolves to no host, so the second round fails before
    // any service can answer.
    settings.NSRDBAddress = reached ? server.Base() : "https://nsrdb.invalid";
    TSettingsScope scope(settings);
    TGeoSite site;
    site.Latitude = 40.53 * kDeg;
    site.Longitude = -108.54 * kDeg;
    TLoopbackClient client;
    TReadNSRDB reader(&site, tSourceTypeMet::stNREL_NSRDBTMY, {"psmv3", "tmy-2020"});
    reader.SiteMet.Latitude = site.Latitude;
    reader.SiteMet.Longitude = site.Longitude;
    reader.SetHttpClient(&client);
    // Both rounds end with the same code; what sets them apart is the log, checked below.
    EXPECT_EQ(reader.OpenReadHeader().ErrCode, efIMP_NSRDB_NoData);
    CloseGlobalLog();
    std::string log;
    for (const auto& e : std::filesystem::directory_iterator(logDir.Str())) log += ReadAll(e.path().string());
    // Compares two truths: the line is present exactly when the service was not reached. The place
    // is written in degrees, turned back from the site's radians.
    EXPECT_EQ(log.find("Cannot retrieve TMY for lat=40.53 lon=-108.54") != std::string::npos, !reached) << log;
  }
}

// A Solargis typical year as the service's archive holds it: 8760 hours labelled at their middle.
std::string SolargisTmyCsv() {
  std::string t = "#TYPICAL METEOROLOGICAL YEAR (P50) - HOURLY VALUES\n#Site name: Lyon, France\n"
                  "#Latitude: 45.76; Longitude: 4.84; Elevation: 170\n#Time reference: UTC+01\n"
                  "Day;Time;GHI;DNI;DIF;TEMP;WS\n";
  for (int day = 1; day <= 365; ++day)
    for (int h = 0; h < 24; ++h) {
      // Both ends count, so each day has 8 hours with 400 W/m2 global, the basis of the yearly sum
      // checked below.
      const bool sun = h >= 9 && h <= 16;
      t += std::to_string(day) + ";" + std::to_string(h) + ":30;" + (sun ? "400" : "0") + ";0;" +
           (sun ? "150" : "0") + ";11.5;2\n";
    }
  return t;
}

TEST(WebReaders, SolargisRequestPolledDownloadedAndUnpacked) {
  TTempDir files;
  {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is packed.
    std::ofstream(files.File("Lyon_SOLARGIS_CSV.csv"), std::ios::binary) << SolargisTmyCsv();
    std::string error;
    ASSERT_TRUE(ZipFiles(files.File("result.zip"), files.Str(), {files.File("Lyon_SOLARGIS_CSV.csv")}, error)) << error;
  }
  const std::string zip = ReadAll(files.File("result.zip"));
  const std::string id = "0123456789abcdef0123456789abcdef0123";  // 36 characters
  TLoopbackServer server;
  int polls = 0;
  std::string auth;
  server.Server().Post("/tmy/data-request", [&](const httplib::Request& req, httplib::Response& res) {
    auth = req.get_header_value("Authorization");
    // The body is parsed and not searched as text: the quotes in the site's name come back whole
    // only if the request escaped them.
    const auto body = nlohmann::json::parse(req.body);
    EXPECT_EQ(body["siteName"], "Lyon \"centre\"");
    res.set_content(R"({"requestId":")" + id + R"("})", "application/json");
  });
  server.Server().Get("/tmy/data-request/" + id, [&](const httplib::Request&, httplib::Response& res) {
    ++polls;
    // The first poll finds the request queued; a later one gets "success" and the address of the
    // archive, which is then fetched from this same server.
    if (polls == 1)
      res.set_content(R"({"status":"queued"})", "application/json");
    else
      res.set_content(R"({"status":"success","downloadUrl":")" + server.Base() + R"(/files/result.zip"})",
                      "application/json");
  });
  server.Server().Get("/files/result.zip", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(zip, "application/zip");
  });
  // An identifier of the right length that the service does not know, for the last block: the 404
  // with this error name must become an invalid-identifier error.
  server.Server().Get("/tmy/data-request/" + std::string(36, 'x'), [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(R"({"error":"api.data_request.not_found"})", "application/json");
  });
  TImportWebSettings settings;
  settings.SolargisAddress = server.Base() + "/tmy/data-request";
  TSettingsScope scope(settings);
  TGeoSite site;
  site.SiteName = "Lyon \"centre\"";
  site.Latitude = 45.76 * kDeg;
  site.Longitude = 4.84 * kDeg;
  site.Altitude = 170;
  site.TimeZone = 1;
  TLoopbackClient client;
  TTempDir dir;
  const std::string key(92, 'g');
  {
    TReadSolargisAPI reader(&site);
    reader.SetHttpClient(&client);
    EXPECT_EQ(reader.APIRegister(std::string(91, 'g')).ErrCode, efIMP_Solargis_RegInvalidAPIKey);
    // Still empty, so the key of 91 characters was turned down without a request.
    EXPECT_TRUE(auth.empty());
    ASSERT_TRUE(reader.APIRegister(key).IsEmpty());
    EXPECT_EQ(auth, "Bearer " + key);
    EXPECT_EQ(reader.RequestId(), id);
    reader.SetPolling(10, 5);
    reader.OutDir = dir.Str();
    // The download is unpacked in a folder of its own: the user's own "solargis" folder and archive in the
    // temporary folder are left alone, and nothing of the download stays behind.
    TTempDir tmp;
    // These two carry the names that a download could be tempted to use for itself; both must
    // still be there afterwards.
    std::filesystem::create_directory(tmp.File("solargis"));
    WriteLines(tmp.File("solargis/keep.txt"), {"mine"});
    WriteLines(tmp.File("solargis.zip"), {"mine too"});
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", tmp.Str().c_str(), 1);
    const tErrorRec header = reader.OpenReadHeader();
    // Put back before the ASSERT, which could leave the test. A variable that was not set before
    // is removed rather than set to an empty text.
    if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1); else ::unsetenv("TMPDIR");
    ASSERT_TRUE(header.HasNoFatalError()) << header.EMessage;
    EXPECT_TRUE(std::filesystem::exists(tmp.File("solargis/keep.txt")));
    EXPECT_TRUE(std::filesystem::exists(tmp.File("solargis.zip")));
    // Two entries are the user's folder and archive from above; a third would be something that
    // the download left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.Path())) ++entries;
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(polls, 2);
    // The name comes from the file's header, "Lyon, France", without the country, and not from the
    // name the request was made with.
    EXPECT_EQ(reader.SiteMet.SiteName, "Lyon");
    const tErrorRec data = reader.OpenReadHourlyData("Lyon.MET", true);
    ASSERT_TRUE(data.HasNoFatalError()) << data.EMessage;
    EXPECT_EQ(reader.WrittenFiles.size(), 1u);
    // 365 x 8 x 0.4 = 1168 kWh/m2 a year, with the sum in MJ/m2 divided by 3.6.
    EXPECT_NEAR(reader.SiteMet.GlobalM[13] / 3.6, 365 * 8 * 0.4, 0.05);
  }
  {
    // An identifier the service does not know; an abort while the service is still busy.
    TReadSolargisAPI reader(&site);
    reader.SetHttpClient(&client);
    // Gives the reader a key and a known identifier in place of a registration, so no new request
    // is placed.
    ASSERT_TRUE(reader.SetKeyAndID(key, std::string(36, 'x')).IsEmpty());
    std::vector<std::string> lines;
    EXPECT_EQ(reader.APIQuery(lines).ErrCode, efIMP_Solargis_ReqInvalidID);
    // Set before the query starts: the call must return with an error and leave lines empty, as
    // the invalid identifier did.
    reader.Aborted = true;
    EXPECT_EQ(reader.APIQuery(lines).ErrCode, efAPI_Internal_Error);
    EXPECT_TRUE(lines.empty());
  }
}

}  // namespace
}  // namespace tarvik
