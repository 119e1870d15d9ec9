// The downloads of the web services as their worker runs them, against the loopback server, on a clock that moves
// only when the download pauses: the spacing of the polls, the five-minute time-out, the abort, the retry after a
// connection error, and the registration answers of Solcast.
#include "meteo/import/web_download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "loopback_http.h"
#include "meteo/import/web_api_readers.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

using import_test::TLoopbackClient;
using import_test::TLoopbackServer;
using import_test::TSettingsScope;
using import_test::TTempDir;

// Radians per degree, pi/180. The sites hold their coordinates in radians, so 36.1 degrees is
// stored as about 0.630.
constexpr double kDownloadDeg = 0.017453292519943295;

// A clock that moves only by the pauses asked.
struct TFakeClock {
  // Atomic because the server's handler thread reads the time while the download's thread moves
  // it. The starting value means nothing by itself: the tests compare differences.
  std::atomic<int64_t> Now{1000000};
  // Both callbacks hold this object's address, so the fake clock must outlive every clock it hands
  // out. A pause of 1000 returns at once and makes the next reading 1000 ms larger, so five
  // minutes of polling cost no real waiting.
  TDownloadClock Clock() {
    TDownloadClock c;
    c.NowMs = [this] { return Now.load(); };
    c.SleepMs = [this](int aMs) { Now += aMs; };
    return c;
  }
};

// The loopback client that fails its first requests as an unreachable service.
class TFailingClient : public IHttpClient {
 public:
  // The count covers requests of any method, in the order they are made: with 1 the first request
  // is refused and the second reaches the server.
  explicit TFailingClient(int aFailures) : fFailures(aFailures) {}
  // A refused request goes no further than this client, so the service's own counters show just
  // the requests that got through.
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override {
    if (fFailures > 0) {
      --fFailures;
      tErrorRec r;
      r.SetError(efAPI_Connection_Error, {}, "refused");
      return r;
    }
    return fInner.Perform(aRequest, aResponse, aSink);
  }

 private:
  int fFailures;
  TLoopbackClient fInner;
};

void DemoSite(TGeoSite& site) {
  site.SiteName = "Greensboro";
  site.Latitude = 36.1 * kDownloadDeg;
  site.Longitude = -79.95 * kDownloadDeg;
  site.Altitude = 273;
  site.TimeZone = -5;
}

const char* kPending = R"(<GetWeatherDataResultResponse Status="Pending"/>)";

// Accepts a registration under the identifier req-7 and answers each poll as pending, so a
// download against it can end by time-out or abort but not with data. The handlers run on the
// server's threads and take Lock; the tests read the counters once the download has returned.
struct TSolarAnywhereService {
  TLoopbackServer Server;
  std::mutex Lock;
  std::vector<int64_t> PollTimes;
  int Registrations = 0;
  TSolarAnywhereService(TFakeClock& aClock) {
    Server.Server().Post("/api/v2/WeatherData", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard l(Lock);
      ++Registrations;
      res.set_content(R"(<CreateWeatherDataResponse WeatherRequestId="req-7"/>)", "text/xml");
    });
    // The path ends with the identifier given by the registration above, so a poll counts here if
    // the reader carried it over. The time stored is that of the fake clock, which makes the
    // spacing exact.
    Server.Server().Get("/api/v2/WeatherDataResult/req-7", [this, &aClock](const httplib::Request&, httplib::Response& res) {
      std::lock_guard l(Lock);
      PollTimes.push_back(aClock.Now.load());
      res.set_content(kPending, "text/xml");
    });
  }
  TImportWebSettings Settings() const {
    TImportWebSettings s;
    s.SolarAnywhereAddress = Server.Base() + "/api/v2";
    return s;
  }
};

// One download against the always-busy service, with the clock, the site and the folder of its own.
struct TSolarAnywhereRun {
  TFakeClock Clock;
  // The order of the members matters: the service binds to Clock, and Scope takes its settings
  // from Service, so each must be built after the one it uses.
  TSolarAnywhereService Service{Clock};
  TSettingsScope Scope{Service.Settings()};
  TGeoSite Site;
  TLoopbackClient Client;
  TTempDir Dir;
  TReadSolarAnywhereAPI Reader{&Site};
  int Reports = 0;
  // The callback receives the number of the report, counted from 1, and returns false to stop. The
  // abort flag stays false throughout, so a stop seen by a test comes from the callback's answer.
  TWebDownloadOutcome Run(const std::function<bool(int aReport)>& aGoOn) {
    DemoSite(Site);
    Reader.SetHttpClient(&Client);
    Reader.OutDir = Dir.Str();
    std::atomic<bool> abort{false};
    return DownloadSolarAnywhere(Reader, std::string(64, 'k'), abort, Clock.Clock(),
                                 [&](const std::string&) { return aGoOn(++Reports); });
  }
};

TEST(WebDownload, SolarAnywhereAsksNoFasterThanOncePerSecondAndGivesUpAfterFiveMinutes) {
  TSolarAnywhereRun run;
  const int64_t start = run.Clock.Now.load();
  const TWebDownloadOutcome out = run.Run([](int) { return true; });
  // The time-out and the abort are told apart in the outcome. The accepted key comes back although
  // no data did, because the registration itself had succeeded.
  EXPECT_TRUE(out.TimedOut);
  EXPECT_EQ(out.Status.ErrCode, efAPI_ReadTimeout);
  EXPECT_FALSE(out.Aborted);
  EXPECT_EQ(out.AcceptedKey, std::string(64, 'k'));
  // Polling repeats the result request and not the registration: a second registration would place
  // a second order with the service.
  EXPECT_EQ(run.Service.Registrations, 1);
  const std::vector<int64_t>& polls = run.Service.PollTimes;
  ASSERT_GE(polls.size(), 2u);
  for (size_t i = 1; i < polls.size(); ++i) EXPECT_GE(polls[i] - polls[i - 1], kSolarAnywherePollMs) << i;
  // One request a second for five minutes: 300 polls, the first at once.
  EXPECT_EQ(polls.size(), 300u);
  // The polls fall at 0, 1000 and so on up to 299000 ms after the first; the pause after the last
  // one brings the clock to the limit of 300000 ms.
  EXPECT_GE(run.Clock.Now.load() - start, kWebDownloadMaxMs);
  EXPECT_GT(run.Reports, 300);
  EXPECT_TRUE(std::filesystem::is_empty(run.Dir.Path()));
}

TEST(WebDownload, AnAbortWhileTheServiceIsBusyStopsAtOnceAndWritesNothing) {
  TSolarAnywhereRun run;
  // The user presses Abort at the fifth report: the progress answers stop.
  const TWebDownloadOutcome out = run.Run([](int aReport) { return aReport < 5; });
  EXPECT_TRUE(out.Aborted);
  EXPECT_EQ(out.Status.ErrCode, efIMP_ImportAborted);
  // Reports 1 to 4 answer true and the fifth answers false, so the download has to end before a
  // fifth poll is sent.
  EXPECT_LT(run.Service.PollTimes.size(), 5u);
  EXPECT_TRUE(std::filesystem::is_empty(run.Dir.Path()));
}

// With one failure the registration is refused, the retry reaches the service once, and the
// pending answers then run into the time-out. With two failures the retry is refused as well: the
// service sees no registration and the connection error is what the caller gets.
TEST(WebDownload, AConnectionErrorIsTriedAgainOnceThenReported) {
  struct TCase {
    int Failures;
    int Registrations;  // seen by the service
    TErrorCode Code;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1, efAPI_ReadTimeout}, {2, 0, efAPI_Connection_Error}}) {
    TFakeClock clock;
    TSolarAnywhereService service(clock);
    TSettingsScope scope(service.Settings());
    TGeoSite site;
    DemoSite(site);
    TFailingClient client(c.Failures);
    TReadSolarAnywhereAPI reader(&site);
    reader.SetHttpClient(&client);
    std::atomic<bool> abort{false};
    // No report callback is passed here, so the download must also run to its end without one.
    const TWebDownloadOutcome out = DownloadSolarAnywhere(reader, std::string(64, 'k'), abort, clock.Clock());
    EXPECT_EQ(service.Registrations, c.Registrations) << c.Failures;
    EXPECT_EQ(out.Status.ErrCode, c.Code) << c.Failures;
  }
}

TEST(WebDownload, SolargisKeepsItsRequestAndNeverPaysTwiceForARetry) {
  const std::string id = "0123456789abcdef0123456789abcdef0123";
  TLoopbackServer server;
  // Counted on the server's threads and read by the test, hence atomic. They live across both
  // blocks below.
  std::atomic<int> posts{0}, polls{0};
  server.Server().Post("/tmy/data-request", [&](const httplib::Request&, httplib::Response& res) {
    ++posts;
    res.set_content(R"({"requestId":")" + id + R"("})", "application/json");
  });
  server.Server().Get("/tmy/data-request/" + id, [&](const httplib::Request&, httplib::Response& res) {
    ++polls;
    res.set_content(R"({"status":"processing"})", "application/json");
  });
  TImportWebSettings settings;
  settings.SolargisAddress = server.Base() + "/tmy/data-request";
  TSettingsScope scope(settings);
  TGeoSite site;
  DemoSite(site);
  const std::string key(92, 'g');
  {
    // The first poll fails as an unreachable service: the retry collects the request already placed.
    TFakeClock clock;
    // Chooses the request to fail by its method: the POST that places the order goes through and
    // the first GET fails, once. TFailingClient would refuse the POST instead and leave no placed
    // request to collect.
    class TPollFails : public IHttpClient {
     public:
      tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override {
        if (aRequest.Method == hmGet && !fFailed) {
          fFailed = true;
          tErrorRec r;
          r.SetError(efAPI_Connection_Error, {}, "reset");
          return r;
        }
        return fInner.Perform(aRequest, aResponse, aSink);
      }

     private:
      bool fFailed = false;
      TLoopbackClient fInner;
    } client;
    TReadSolargisAPI reader(&site);
    reader.SetHttpClient(&client);
    std::atomic<bool> abort{false};
    int reports = 0;
    // The empty identifier means that no request is known yet, so one is placed. Reports 1 to 3 go
    // on and the fourth stops, which ends a wait that the "processing" answers would otherwise
    // stretch to the time-out.
    const TWebDownloadOutcome out =
        DownloadSolargis(reader, key, {}, abort, clock.Clock(), [&](const std::string&) { return ++reports < 4; });
    EXPECT_EQ(posts.load(), 1);
    // The identifier is handed back even after an abort, so that the caller can pass it to a later
    // download, as the next block does.
    EXPECT_EQ(out.RequestId, id);
    EXPECT_TRUE(out.Aborted);
    EXPECT_EQ(out.Status.ErrCode, efIMP_ImportAborted);
  }
  {
    // A start with the known request collects it: no new request, and the time-out keeps the request for later.
    TFakeClock clock;
    TLoopbackClient client;
    TReadSolargisAPI reader(&site);
    reader.SetHttpClient(&client);
    std::atomic<bool> abort{false};
    // The counter still holds the POST of the block above, so the check is against its value at
    // this point and not against zero.
    const int before = posts.load();
    const TWebDownloadOutcome out = DownloadSolargis(reader, key, id, abort, clock.Clock(), [&](const std::string&) {
      clock.Now += 1000;  // each answer takes a second
      return true;
    });
    EXPECT_EQ(posts.load(), before);
    EXPECT_TRUE(out.TimedOut);
    EXPECT_EQ(out.Status.ErrCode, efAPI_ReadTimeout);
    EXPECT_EQ(out.RequestId, id);
  }
}

TEST(WebDownload, SolcastRegistrationAnswers) {
  import_test::LoadTexts();
  // Status and Body are what the service answers, Key is what the user typed, and KeyAfter is what
  // the registration must leave in its APIKey field.
  struct TCase {
    const char* Name;
    int Status;
    std::string Body;
    std::string Key;  // the user's
    TErrorCode Code;
    std::string KeyAfter;
    std::string InMessage;
  };
  // The status alone does not decide the outcome: the two 202 answers are parted by their
  // error_code, one asking for the key and the other telling that the account exists. An answer
  // that is no JSON counts as a connection error and its readable text goes into the message.
  const std::vector<TCase> cases = {
      {"new account", 200, R"({"api_key":"abcd1234"})", "", ecNone, "abcd1234", ""},
      {"known key", 200, R"({})", "mykey", ecNone, "mykey", ""},
      {"key needed", 202, R"({"response_status":{"error_code":"Email","message":"exists"}})", "",
       efIMP_Solcast_RegMissingAPIKey, "", ""},
      {"account exists", 202,
       R"({"response_status":{"error_code":"User Id","meta":{"Email":"who@example.org"}}})", "",
       efIMP_Solcast_RegAccountAlreadyExists, "", "who@example.org"},
      {"bad address", 400, R"({"response_status":{"error_code":"Email"}})", "", efIMP_Solcast_RegInvalidEmail, "", ""},
      {"bad key", 401, R"({"response_status":{"error_code":"API Key"}})", "k", efIMP_Solcast_RegInvalidAPIKey, "k", ""},
      {"an error page", 502, "<html><body>Bad gateway</body></html>", "", efAPI_Connection_Error, "", "Bad gateway"},
  };
  for (const TCase& c : cases) {
    TLoopbackServer server;
    std::string body, auth;
    // The configured address ends at "/register"; the registration adds the program's own last
    // path part.
    server.Server().Post("/register/tarvik", [&](const httplib::Request& req, httplib::Response& res) {
      body = req.body;
      auth = req.get_header_value("Authorization");
      res.status = c.Status;
      res.set_content(c.Body, "application/json");
    });
    TImportWebSettings settings;
    settings.SolcastRegisterAddress = server.Base() + "/register";
    settings.SolcastPartnerToken = "partner-token";
    settings.SolcastUserId = "u-1";
    TSettingsScope scope(settings);
    TLoopbackClient client;
    // The blanks around the address are there on purpose: the body compared below must hold it
    // without them.
    TSolcastRegistration reg{" me@example.org ", c.Key};
    const tErrorRec r = SolcastRegister(client, reg);
    EXPECT_EQ(r.ErrCode, c.Code) << c.Name << ": " << r.EMessage;
    EXPECT_EQ(reg.APIKey, c.KeyAfter) << c.Name;
    EXPECT_NE(r.EMessage.find(c.InMessage), std::string::npos) << c.Name << ": " << r.EMessage;
    EXPECT_EQ(auth, "Bearer partner-token") << c.Name;
    EXPECT_EQ(r.EContext, "Register with Solcast") << c.Name;
    // The body: the address trimmed, the user id, and the key only when the user has one.
    const std::string expected = R"({"email":"me@example.org","user_id":"u-1")" +
                                 (c.Key.empty() ? std::string() : R"(,"api_key":")" + c.Key + "\"") + "}";
    // The whole text is compared, so the order of the fields and the absence of blanks count too.
    // For the known key the body ends with the api_key field holding "mykey"; with no key the
    // field is left out rather than sent empty.
    EXPECT_EQ(body, expected) << c.Name;
  }
}

}  // namespace
}  // namespace tarvik
