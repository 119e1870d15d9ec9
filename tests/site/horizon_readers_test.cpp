// The far-horizon readers: the files of the outside generator and the discontinued format, and the PVGIS horizon
// service asked through the program's HTTP interface on a loopback server (its errors, a time-out, an abort). A
// failure of any kind leaves the horizon as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/loopback_http.h"
#include "common/temp_folder.h"
#include "site/horizon.h"

namespace tarvik {
namespace {

constexpr double kHzDeg = 0.017453292519943295;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A horizon with a line of its own, to see that failures keep it.
THorizon MarkedHorizon() {
  THorizon h;
  h.Latitude = 46 * kHzDeg;
  h.SetLine({{-60 * kHzDeg, 7 * kHzDeg}, {0, 3 * kHzDeg}, {60 * kHzDeg, 7 * kHzDeg}});
  return h;
}

void ExpectLine(const THorizon& h, const std::vector<std::pair<double, double>>& degrees, const char* what) {
  ASSERT_EQ(h.HorizonLine().size(), degrees.size()) << what;
  for (size_t i = 0; i < degrees.size(); ++i) {
    EXPECT_NEAR(h.HorizonLine()[i].Azimuth / kHzDeg, degrees[i].first, 1e-9) << what << " point " << i;
    EXPECT_NEAR(h.HorizonLine()[i].Height / kHzDeg, degrees[i].second, 1e-9) << what << " point " << i;
  }
}

TEST(HorizonReaders, FilesOfTheOutsideGeneratorAndTheDiscontinuedFormat) {
  const test::TTempFolder dir;
  // Compass bearings: east 90 is -90 from the south, west 270 is +90.
  const std::string mn = dir.Dir() + "site.hor";
  WriteText(mn, "90 12\n180 4\n270 20\n");
  THorizon h = MarkedHorizon();
  ASSERT_TRUE(h.ReadMeteonorm(mn).IsEmpty());
  ExpectLine(h, {{-90, 12}, {0, 4}, {90, 20}}, "generator's file");

  // Four heights: north, east, south, west; the north lands on +180 after wrapping.
  const std::string legacy = dir.Dir() + "old.hor";
  WriteText(legacy, "Horizon of the roof\r\n10 20\r\n30;40\r\n");
  h = MarkedHorizon();
  ASSERT_TRUE(h.ReadLegacyHorFmt(legacy).IsEmpty());
  ExpectLine(h, {{-90, 20}, {0, 30}, {90, 40}, {180, 10}}, "discontinued format");

  struct TBad {
    const char* Text;
    TErrorCode Code;
    int Line;
  };
  for (const TBad& c : {TBad{"Heights\n10 20\n", efIMP_UnrecognisedFile, 0}, TBad{"10 20\n30 x\n", efIMP_ReadValueError, 2},
                        TBad{"10\n95\n20\n", efIMP_ReadValueError, 2}, TBad{"", efIMP_UnrecognisedFile, 0}}) {
    WriteText(legacy, c.Text);
    h = MarkedHorizon();
    const tErrorRec rec = h.ReadLegacyHorFmt(legacy);
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Text;
    if (c.Line > 0) {
      EXPECT_EQ(rec.IValue, c.Line) << c.Text;
    }
    ExpectLine(h, {{-60, 7}, {0, 3}, {60, 7}}, c.Text);
  }
  h = MarkedHorizon();
  EXPECT_EQ(h.ReadLegacyHorFmt(dir.Dir() + "missing.hor").ErrCode, efIOF_ErrorReadingFile);
  ExpectLine(h, {{-60, 7}, {0, 3}, {60, 7}}, "missing file");
}

TEST(HorizonReaders, TheOutsideGeneratorsServiceSaysItIsUnavailable) {
  THorizon h = MarkedHorizon();
  const tErrorRec rec = h.ReadMeteonormAPI();
  EXPECT_EQ(rec.ErrCode, efMET_DLL_MNComFailedToLoad);
  EXPECT_FALSE(rec.EMessage.empty());
  ExpectLine(h, {{-60, 7}, {0, 3}, {60, 7}}, "unavailable service");
}

// The service's answer as PVGIS writes it: a header, the column names, points every 90 degrees, a legend.
const char* const kPvgisAnswer =
    "Latitude (decimal degrees):\t46.000\r\nLongitude (decimal degrees):\t6.000\r\n\r\n"
    "A\tH_hor\tA_sun(w)\tH_sun(w)\tA_sun(s)\tH_sun(s)\r\n"
    "-180.0\t2.3\t-180.0\t0.0\t-180.0\t0.0\r\n-90.0\t8.4\t-120.0\t0.0\t-120.0\t5.1\r\n"
    "0.0\t1.5\t0.0\t20.6\t0.0\t67.4\r\n90.0\t11.5\t120.0\t0.0\t120.0\t5.1\r\n\r\n"
    "A: Azimuth (0 = S, 90 = W, -90 = E) (degree)\r\nH_hor: Horizon height (degree)\r\n";

TEST(HorizonReaders, PVGISServiceAnswersErrorsTimeOutAndAbort) {
  TLoopbackServer server;
  std::string mode;
  std::atomic<bool> cancel{false};
  std::string lastQuery;
  server.Server().Get(R"(/api/v5_2/printhorizon)", [&](const httplib::Request& req, httplib::Response& res) {
    lastQuery = req.get_param_value("lat") + "," + req.get_param_value("lon") + "," +
                req.get_param_value("outputformat");
    if (mode == "ok") {
      res.set_content(kPvgisAnswer, "text/csv");
    } else if (mode == "sea") {
      res.status = 400;
      res.set_content(R"({"message":"Location over the sea"})", "application/json");
    } else if (mode == "busy") {
      res.status = 503;
    } else if (mode == "garbage") {
      res.set_content("<html>maintenance</html>", "text/html");
    } else if (mode == "slow") {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content(kPvgisAnswer, "text/csv");
    } else if (mode == "abort") {
      // The user aborts while the answer is on its way.
      cancel = true;
      res.set_content(kPvgisAnswer, "text/csv");
    }
  });
  TLoopbackClient client;
  struct TCase {
    const char* Mode;
    TErrorCode Code;
  };
  for (const TCase& c : {TCase{"ok", ecNone}, TCase{"sea", efIMP_PVGIS_NoData}, TCase{"busy", efAPI_Connection_Error},
                         TCase{"garbage", efIMP_PVGIS_NoData}, TCase{"slow", efAPI_ReadTimeout},
                         TCase{"abort", efGEN_Abort}}) {
    mode = c.Mode;
    cancel = false;
    THorizon h = MarkedHorizon();
    const tErrorRec rec = h.ReadPVGISWeb(client, server.Base() + "/api", "v5_2", 46 * kHzDeg, 6 * kHzDeg, 300, [&cancel] { return cancel.load(); });
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Mode;
    if (c.Code == ecNone) {
      EXPECT_EQ(lastQuery, "46.0000,6.0000,csv");
      // -180 and 180 are one azimuth: the first point wraps to +180 and sorts last.
      ExpectLine(h, {{-90, 8.4}, {0, 1.5}, {90, 11.5}, {180, 2.3}}, c.Mode);
    } else {
      ExpectLine(h, {{-60, 7}, {0, 3}, {60, 7}}, c.Mode);
    }
  }
  // A service that cannot be reached.
  THorizon h = MarkedHorizon();
  EXPECT_EQ(h.ReadPVGISWeb(client, "http://127.0.0.1:1/api", "v5_2", 46 * kHzDeg, 6 * kHzDeg, 300).ErrCode,
            efAPI_Connection_Error);
  ExpectLine(h, {{-60, 7}, {0, 3}, {60, 7}}, "unreachable");
}

}  // namespace
}  // namespace tarvik
