/*
 * Checks the recorder of program use, which gathers steps and dimensions in memory, turns them
 * into one JSON session object, saves it as a file and posts saved files when an endpoint is set.
 * Adding an action or event returns a handle, through which later calls attach details to that
 * step; a dimension added without a handle belongs to the session. A recording client takes the
 * place of the network, so tests choose the status and read the requests. A file goes away only
 * after a successful send, so a refused one can be sent later.
 */
#include "base/environment/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "base/environment/web_services.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Records what would have gone to the network.
class TRecordingClient : public IHttpClient {
 public:
  // Gives back an empty error record whatever Status is, so a 503 reaches the caller as a
  // completed exchange and the caller has to judge the status itself. The request is copied so
  // that tests can read it after the call.
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink*) override {
    Requests.push_back(aRequest);
    aResponse.StatusCode = Status;
    return {};
  }
  std::vector<TWebRequest> Requests;
  int Status = 200;
};

class AnalyticsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvik_analytics_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Tests compare the whole content of the folder, and the next one in this process gets the same
  // path, so nothing may stay behind.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(Analytics, StepsAndDimensionsMakeTheSessionObject) {
  TAnalytics a({"", "", "user-1", "1.2.3"});
  const int64_t before = Now();
  TAnalyticsStep act = a.AddAction("Simulation");
  a.AddCustomDimension(act, acdSystemType, "Grid");
  a.AddCustomDimension(act, acdProjectUsesBifacial, true);
  a.AddCustomDimension(act, acdSimulationDuration, 12);
  a.AddValue(act, "variant", "VC0");
  a.AddEvent("Tool", "Tool_Open", "Horizon\"Dlg", 0);
  a.AddNavigation("Home");
  a.AddCustomDimension(acdSystemSize, 5);
  a.AddCustomDimension(acdSystemSize, 7);  // a session dimension is replaced
  // A default-made handle and one made from 99, which matches none of the three steps, must both
  // be dropped without an error; the search for "ignored" below confirms it.
  a.AddCustomDimension(TAnalyticsStep{}, acdSystemType, "ignored");
  a.AddCustomDimension(TAnalyticsStep{99}, acdSystemType, "ignored");
  // The action, the event and the navigation count as steps; values and dimensions do not.
  EXPECT_EQ(a.StepCount(), 3u);

  const std::string json = a.SessionJson();
  const std::string t = std::to_string(before);
  // Time stamps are whole Unix seconds: the three steps were made within the same second or the next.
  std::string expected = "{\"session\":\"" + a.SessionId() +
                         "\",\"user\":\"user-1\",\"version\":\"1.2.3\",\"start\":";
  // Only the head is compared exactly, because the start time that follows it differs from run to
  // run.
  ASSERT_EQ(json.substr(0, expected.size()), expected);
  EXPECT_NE(json.find("\"dim\":[{\"SystemSize\":7}],\"steps\":["), std::string::npos) << json;
  // The value "variant" stands directly in the step, ahead of the dimension list, although it was
  // added after the dimensions. Each dimension is an object with one key, kept in the order of
  // adding, and its type survives: text is quoted, true and 12 are not.
  EXPECT_NE(json.find("\"type\":\"act\",\"name\":\"Simulation\",\"variant\":\"VC0\",\"dim\":[{\"SystemType\":"
                      "\"Grid\"},{\"ProjectUsesBifacial\":true},{\"SimulationDuration\":12}]}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"type\":\"event\",\"category\":\"Tool\",\"action\":\"Tool_Open\",\"name\":"
                      "\"Horizon\\\"Dlg\",\"value\":0}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"type\":\"nav\",\"name\":\"Home\"}]}"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"time\":" + t), std::string::npos);
  EXPECT_EQ(json.find("ignored"), std::string::npos);
}

TEST(Analytics, JsonTextsAreEscaped) {
  EXPECT_EQ(JsonQuote("a\"b\\c\nd\te\x01 é"), "\"a\\\"b\\\\c\\nd\\te\\u0001 é\"");
  EXPECT_EQ(AnalyticsDimensionName(acdProjectOrientation), "ProjectOrientation");
  EXPECT_EQ(AnalyticsDimensionName(static_cast<TAnalyticsCustomDimension>(7)), "");
}

TEST(Analytics, ManyThreadsRecordWithoutLosingSteps) {
  TAnalytics a({});
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&a] {
      for (int k = 0; k < 200; ++k) {
        // The handle is used while other threads are adding steps too, so it must keep pointing to
        // its own step. Four threads with 200 events each must give 800 steps.
        TAnalyticsStep s = a.AddEvent("Cat", "Act", "N", k);
        a.AddCustomDimension(s, acdSystemType, k);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(a.StepCount(), 800u);
}

TEST_F(AnalyticsFiles, SessionsAreKeptLocallyAndSentOnlyToAGivenEndpoint) {
  TRecordingClient client;
  {
    // This recorder ends with the block but its file stays in the folder, like one left by an
    // earlier run. The second recorder then sends it without having recorded anything itself.
    TAnalytics local({dir_.string(), "", "u", "1.0.0"});
    local.AddAction("Start");
    ASSERT_EQ(local.SaveSession().ErrCode, ecNone);
    std::ifstream in(local.SessionFileName());
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), local.SessionJson());
    EXPECT_FALSE(local.SendingEnabled());
    EXPECT_EQ(local.SendSessions(client).ErrCode, ecNone);
    EXPECT_TRUE(client.Requests.empty());  // no endpoint: nothing leaves the machine
    EXPECT_TRUE(fs::exists(local.SessionFileName()));
  }
  TAnalytics sending({dir_.string(), "https://stats.example.org", "u", "1.0.0"});
  client.Status = 503;
  tErrorRec rec = sending.SendSessions(client);
  EXPECT_EQ(rec.ErrCode, efAPI_Connection_Error);
  EXPECT_NE(rec.EContext.find("service unavailable"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // kept for later
  // Forgets the refused attempt, so the count of 1 below covers the second attempt alone.
  client.Requests.clear();
  client.Status = 200;
  EXPECT_EQ(sending.SendSessions(client).ErrCode, ecNone);
  ASSERT_EQ(client.Requests.size(), 1u);
  EXPECT_EQ(client.Requests[0].Method, hmPost);
  EXPECT_EQ(client.Requests[0].Url.rfind("https://stats.example.org/api/push", 0), 0u);
  EXPECT_NE(client.Requests[0].Body.find("\"name\":\"Start\""), std::string::npos);
  // A default-made directory iterator is the end position, so equality means that the folder is
  // empty.
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator());  // sent files are removed
}

TEST_F(AnalyticsFiles, SaveRemovesTheTemporaryOfAnInterruptedSave) {
  // A save killed before its rename left its temporary file an hour ago; the next save of the folder removes it.
  const fs::path stale = dir_ / ".Session_old.json.tmp-Zz9Yy8";
  std::ofstream(stale) << "{\"act";
  // The file was written just now, so its time has to be set back by hand to make it look like a
  // leftover.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  TAnalytics local({dir_.string(), "", "u", "1.0.0"});
  local.AddAction("Start");
  ASSERT_EQ(local.SaveSession().ErrCode, ecNone);
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path());
  // Comparing the full list shows that neither the old temporary nor one from this save remains.
  EXPECT_EQ(names, std::vector<fs::path>{fs::path(local.SessionFileName())});
}

TEST(Analytics, TheProgramRecorderIsAbsentUntilSet) {
  EXPECT_EQ(GlobalAnalytics(), nullptr);
  SetGlobalAnalytics(std::make_unique<TAnalytics>(TAnalyticsSettings{}));
  ASSERT_NE(GlobalAnalytics(), nullptr);
  GlobalAnalytics()->AddAction("x");
  // The recorder is shared by the whole program, so it is taken away again for the tests that
  // follow.
  SetGlobalAnalytics(nullptr);
  EXPECT_EQ(GlobalAnalytics(), nullptr);
}

}  // namespace
}  // namespace tarvik
