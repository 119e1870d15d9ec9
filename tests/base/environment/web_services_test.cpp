/*
 * Checks the web helpers mostly against a scripted client that records each request and gives a
 * fixed answer, so addresses, status handling and downloads are tested without a network. The real
 * curl client is used only with local or refused addresses. The proxy, the shell launcher and the
 * shell opener are shared by the whole process, so the tests that set them also clear them before
 * they end.
 */
#include "base/environment/web_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Answers every request with a fixed status and body, in chunks when a sink is given; can fail mid-way.
class TFakeClient : public IHttpClient {
 public:
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override {
    // Recorded before anything can fail, so a test can look at Requests.back() after an error too.
    Requests.push_back(aRequest);
    aResponse = {};
    if (aSink) {
      // Pieces of three bytes make the receiver join several writes: "0123456789" arrives as 012,
      // 345, 678 and 9.
      for (size_t i = 0; i < Body.size(); i += 3) {
        // The first piece has already been delivered, so the receiver holds part of a file when
        // the error comes. The status is still unset at that point.
        if (FailAfterFirstChunk && i > 0) {
          tErrorRec rec;
          rec.SetError(efAPI_Connection_Error, {}, "connection reset");
          return rec;
        }
        if (!aSink->Write(std::string_view(Body).substr(i, 3))) {
          tErrorRec rec;
          rec.SetError(efAPI_Connection_Error, {}, "cancelled");
          return rec;
        }
        // Progress is optional. The minimum corrects the last piece: with ten bytes, i is 9 and i
        // + 3 would report 12 instead of 10.
        if (aSink->Progress &&
            !aSink->Progress(static_cast<int64_t>(std::min(i + 3, Body.size())), static_cast<int64_t>(Body.size()))) {
          tErrorRec rec;
          rec.SetError(efAPI_Connection_Error, {}, "cancelled");
          return rec;
        }
      }
    } else {
      aResponse.Body = Body;
    }
    // Set after the body was handed over, so a refused status such as 503 still sends its body to
    // the sink, and the caller has to discard it.
    aResponse.StatusCode = Status;
    return {};
  }
  std::vector<TWebRequest> Requests;
  int Status = 200;
  std::string Body = "answer";
  // Has an effect only with a sink and a body longer than three bytes, since the failure comes at
  // the second piece.
  bool FailAfterFirstChunk = false;
};

TEST(WebRequests, AddressBodyAndAnswer) {
  TFakeClient c;
  std::string answer;
  EXPECT_EQ(ExecuteWebRequest(c, answer, "https://api.example.org", "v1/data", {"lat=45.1", "key=k"}, {}, false,
                              5000)
                .ErrCode,
            ecNone);
  // Each parameter of a GET is followed by an ampersand, including the last one. A POST puts the
  // same list into the body without the closing ampersand.
  EXPECT_EQ(c.Requests.back().Url, "https://api.example.org/v1/data?lat=45.1&key=k&");
  EXPECT_EQ(c.Requests.back().Method, hmGet);
  EXPECT_EQ(c.Requests.back().ReadTimeoutMs, 5000);
  EXPECT_EQ(answer, "answer");

  EXPECT_EQ(ExecuteWebRequest(c, answer, "https://h", "form", {"a=1", "b=2"}, {}, true, 0).ErrCode, ecNone);
  EXPECT_EQ(c.Requests.back().Url, "https://h/form");
  EXPECT_EQ(c.Requests.back().Method, hmPost);
  EXPECT_EQ(c.Requests.back().Body, "a=1&b=2");
  EXPECT_EQ(c.Requests.back().ContentType, "application/x-www-form-urlencoded");

  c.Status = 404;  // accepted when listed
  EXPECT_EQ(ExecuteWebRequest(c, answer, "https://h", "p", {}, {200, 404}, false, 0).ErrCode, ecNone);
  // Without parameters, no question mark is added either.
  EXPECT_EQ(c.Requests.back().Url, "https://h/p");
  EXPECT_EQ(answer, "answer");
}

TEST(WebRequests, RefusedStatusesAreReportedCleanly) {
  TFakeClient c;
  std::string answer;
  c.Status = 503;
  tErrorRec rec = ExecuteWebRequest(c, answer, "https://h", "p", {"key=secret"}, {}, false, 0);
  EXPECT_EQ(rec.ErrCode, efAPI_Connection_Error);
  EXPECT_EQ(rec.IValue, 503);
  EXPECT_NE(rec.EContext.find("service unavailable"), std::string::npos) << rec.EContext;
  EXPECT_EQ(rec.EContext.find("secret"), std::string::npos);  // parameters stay out of messages and logs
  // On a refused status the answer is the status number as text, not the body. ExecuteJSONRequest
  // differs, as the end of this test shows.
  EXPECT_EQ(answer, "503");
  c.Status = 500;
  rec = ExecuteWebRequest(c, answer, "https://h", "p", {}, {200}, false, 0);
  EXPECT_NE(rec.EContext.find("HTTP status 500"), std::string::npos);
  EXPECT_EQ(answer, "500");

  std::string response;
  // The client still answers with status 500 here.
  rec = ExecuteJSONRequest(c, "https://h", "", "{}", response, 0, 0);
  EXPECT_EQ(rec.ErrCode, efAPI_Connection_Error);
  EXPECT_EQ(response, "answer");  // the body of an error answer is still given
}

TEST(WebRequests, JsonAndXmlRequests) {
  TFakeClient c;
  std::string response;
  EXPECT_EQ(ExecuteJSONRequest(c, "https://h", "api/site", "{\"a\":1}", response, 0, 2000).ErrCode, ecNone);
  EXPECT_EQ(c.Requests.back().Url, "https://h/api/site?");
  EXPECT_EQ(c.Requests.back().Method, hmPost);
  EXPECT_EQ(c.Requests.back().Body, "{\"a\":1}");
  EXPECT_EQ(c.Requests.back().ContentType, "application/json; charset=utf-8");
  EXPECT_EQ(response, "answer");

  // With 1 as the fifth value the text travels in the address of a GET, while 0 above sent it as
  // the body of a POST. Both kinds of line break separate parameters, and the closing one adds
  // nothing.
  EXPECT_EQ(ExecuteJSONRequest(c, "https://h", "q", "lat=1\r\nlon=2\n", response, 1, 0).ErrCode, ecNone);
  EXPECT_EQ(c.Requests.back().Url, "https://h/q?lat=1&lon=2");
  EXPECT_EQ(c.Requests.back().Method, hmGet);

  EXPECT_EQ(ExecuteJSONRequest(c, "https://h/full?x=1", "", "", response, 1, 0).ErrCode, ecNone);
  // With no path and no text the address is used as given, so its own query stays intact.
  EXPECT_EQ(c.Requests.back().Url, "https://h/full?x=1");

  EXPECT_EQ(ExecuteXMLRequest(c, "https://h", "", "<a/>", response, false, 0).ErrCode, ecNone);
  EXPECT_EQ(c.Requests.back().ContentType, "text/xml; charset=utf-8");
  EXPECT_EQ(c.Requests.back().Method, hmPost);
}

class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvik_web_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Counts every entry of the folder, so a temporary file left by a download shows up as one too
  // many.
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(Downloads, CompleteFilesOnlyReplaceTheDestination) {
  TFakeClient c;
  c.Body = "0123456789";
  const std::string dest = (dir_ / "meteo.csv").string();
  int64_t lastDone = 0;
  // The address holds an ampersand in its HTML form, which is turned back into a plain one. As it
  // already has a query, c=3 is joined with an ampersand and not with a second question mark.
  ASSERT_TRUE(DownloadFile(c, "https://h/get?a=1&amp;b=2", {"c=3"}, "me", "pw", dest,
                           [&](int64_t done, int64_t) {
                             lastDone = done;
                             return true;
                           }));
  EXPECT_EQ(c.Requests.back().Url, "https://h/get?a=1&b=2&c=3");
  EXPECT_EQ(c.Requests.back().UserName, "me");
  EXPECT_EQ(ReadAll(dest), "0123456789");
  // The last call reports the full size, although the body came in pieces of three bytes.
  EXPECT_EQ(lastDone, 10);
  EXPECT_EQ(FileCount(), 1u);

  // A transfer broken mid-way, a refused status or a cancel leave the former file whole and no leftovers.
  c.Body = "new contents";
  // "new contents" breaks off after "new", so a download that wrote straight to the destination
  // would have destroyed the former file.
  c.FailAfterFirstChunk = true;
  tErrorRec rec;
  EXPECT_FALSE(DownloadFile(c, "https://h/get", {}, "", "", dest, nullptr, &rec));
  EXPECT_EQ(rec.ErrCode, efAPI_Connection_Error);
  c.FailAfterFirstChunk = false;
  c.Status = 503;
  EXPECT_FALSE(DownloadFile(c, "https://h/get", {}, "", "", dest, nullptr, &rec));
  EXPECT_NE(rec.EContext.find("service unavailable"), std::string::npos);
  c.Status = 200;
  // The callback refuses at its first call, which cancels the transfer.
  EXPECT_FALSE(DownloadFile(c, "https://h/get", {}, "", "", dest, [](int64_t, int64_t) { return false; }, &rec));
  EXPECT_EQ(ReadAll(dest), "0123456789");
  EXPECT_EQ(FileCount(), 1u);
  // The folders above the destination are not created, and the error is one of writing a file, not
  // of the connection.
  EXPECT_FALSE(DownloadFile(c, "https://h/get", {}, "", "", (dir_ / "no" / "such" / "f").string(), nullptr, &rec));
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorWritingFile);
}

TEST(WebRequests, SiteUp) {
  TFakeClient c;
  EXPECT_TRUE(IsWebSiteUp(c, "https://h", {}, 0));
  EXPECT_TRUE(c.Requests.back().FollowRedirects);
  c.Body.clear();
  // The client still answers 200, so the empty body alone makes the difference.
  EXPECT_FALSE(IsWebSiteUp(c, "https://h", {}, 0));  // without accepted codes an empty answer is not "up"
  c.Status = 204;
  // With a list of codes only the status counts: 204 is accepted here although the body is empty.
  EXPECT_TRUE(IsWebSiteUp(c, "https://h", {200, 204}, 1000));
  EXPECT_FALSE(IsWebSiteUp(c, "https://h", {200}, 1000));
}

TEST(CurlClient, FailsFastAndCleanlyWithoutNetwork) {
  TCurlHttpClient client;
  struct Case {
    const char* url;
    TErrorCode code;
    const char* reason;
  } cases[] = {
      {"https://127.0.0.1:1/", efAPI_Connection_Error, ""},  // nothing listens on port 1
      {"http://127.0.0.1:1/", efAPI_Connection_Error, "only https"},
      {"file:///etc/passwd", efAPI_Connection_Error, "only https"},
      {"ftp://127.0.0.1:1/x", efAPI_Connection_Error, "only https"},
  };
  for (const auto& c : cases) {
    TWebRequest req;
    req.Url = c.url;
    req.ConnectTimeoutMs = 2000;
    req.ReadTimeoutMs = 2000;
    TWebResponse resp;
    const auto start = std::chrono::steady_clock::now();
    tErrorRec rec = client.Perform(req, resp, nullptr);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rec.ErrCode, c.code) << c.url;
    // An empty reason is found in any text, so the first case checks the error code only. The
    // other cases must name the refused scheme.
    EXPECT_NE(rec.EContext.find(c.reason), std::string::npos) << rec.EContext;
    // Zero means that no server answered.
    EXPECT_EQ(resp.StatusCode, 0);
    EXPECT_TRUE(resp.Body.empty()) << c.url;  // in particular no local file was read
    // The limit lies above the two-second timeouts set for the request, which leaves room for a
    // slow machine while still catching a call that hangs.
    EXPECT_LT(elapsed, std::chrono::seconds(5)) << c.url;
  }
  EXPECT_FALSE(IsWebSiteUp(client, "https://127.0.0.1:1/", {}, 2000));
}

TEST(Proxy, ServerPortTexts) {
  EXPECT_TRUE(SetProcessWinInetProxy("proxy.corp:8080"));
  TProxySettings p = GetProxySettings();
  EXPECT_EQ(p.Host, "proxy.corp");
  EXPECT_EQ(p.Port, 8080);
  // Addresses of this machine are reached without the proxy.
  EXPECT_NE(p.NoProxy.find("localhost"), std::string::npos);
  // The host must not be empty and the port must be a whole number from 1 to 65535, so 0, 70000
  // and "8o" are refused. A refused text leaves the former proxy in force.
  for (const char* bad : {"proxy", ":80", "proxy:", "proxy:0", "proxy:70000", "proxy:8o"}) {
    EXPECT_FALSE(SetProcessWinInetProxy(bad)) << bad;
    EXPECT_EQ(GetProxySettings().Host, "proxy.corp");
  }
  ClearProcessWinInetProxy();
  EXPECT_FALSE(GetProxySettings().IsSet());
}

TEST(Proxy, TheSameServerKeepsTheCredentialsOfThePreferences) {
  TProxySettings prefs;
  prefs.Host = "proxy.corp";
  prefs.Port = 8080;
  prefs.UserName = "u";
  prefs.Password = "p";
  SetProxySettings(prefs);
  // Host and port both match the stored settings, so the user name and password stay although this
  // text cannot carry them.
  ASSERT_TRUE(SetProcessWinInetProxy("proxy.corp:8080"));
  EXPECT_EQ(GetProxySettings().UserName, "u");
  EXPECT_EQ(GetProxySettings().Password, "p");
  ASSERT_TRUE(SetProcessWinInetProxy("other.corp:3128"));  // another server: none of them
  EXPECT_TRUE(GetProxySettings().UserName.empty());
  EXPECT_TRUE(GetProxySettings().Password.empty());
  ClearProcessWinInetProxy();
}

TEST(WebRequests, KeysAreMasked) {
  // The result keeps the length of the key: of twelve characters, eight become stars and the last
  // four stay readable.
  EXPECT_EQ(MaskKey("ABCDEFGH1234"), "********1234");
  EXPECT_EQ(MaskKey("1234"), "1234");
  EXPECT_EQ(MaskKey(""), "");
}

TEST_F(Downloads, OpenWithShellRunsOnlyAGivenLauncherWithOneArgument) {
  // Expects that no launcher is set when the test begins, which is why the last line sets it back
  // to empty.
  EXPECT_EQ(ShellLauncher(), "");
  EXPECT_FALSE(OpenWithShell("/tmp"));  // headless default: nothing runs

  const fs::path script = dir_ / "launcher.sh";
  const fs::path out = dir_ / "args.txt";
  // The script writes the number of its arguments and the first one to args.txt. The unnamed
  // stream closes at the end of the statement, which matters because Linux refuses to run a file
  // that is still open for writing.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
  ::chmod(script.c_str(), 0700);
  SetShellLauncher(script.string());
  // A shell would split this at the spaces and run the parts after the semicolon and inside the
  // brackets. It must arrive as one plain argument, and the file "injected" must not appear.
  const std::string target = "report one.pdf; touch " + (dir_ / "injected").string() + " $(id)";
  EXPECT_TRUE(OpenWithShell(target));
  // Reading at once works because OpenWithShell waits for the launcher to end. Its exit status
  // also decides the result, as the command "false" shows below.
  EXPECT_EQ(ReadAll(out), "1|" + target);
  EXPECT_FALSE(fs::exists(dir_ / "injected"));

  SetShellLauncher((dir_ / "missing-launcher").string());
  EXPECT_FALSE(OpenWithShell("x"));
  SetShellLauncher("false");  // found on the path, fails
  EXPECT_FALSE(OpenWithShell("x"));

  // The desktop's opener goes first: the launcher is not run.
  std::string opened;
  // The opener holds a reference to the local variable opened, so it has to be removed before the
  // test returns.
  SetShellOpener([&opened](const std::string& aTarget) {
    opened = aTarget;
    return true;
  });
  EXPECT_TRUE(OpenWithShell("https://example.org/a b"));
  EXPECT_EQ(opened, "https://example.org/a b");
  SetShellOpener({});
  EXPECT_FALSE(OpenWithShell("x"));  // the failing launcher again
  SetShellLauncher("");
}

}  // namespace
}  // namespace tarvik
