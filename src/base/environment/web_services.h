#pragma once
// Web requests and the shell: one HTTP interface (IHttpClient) with a libcurl implementation, the request helpers
// built on it, the process-wide proxy, and opening a document with the desktop's launcher.
// Every result is a value (tErrorRec); nothing throws. The libcurl client speaks HTTPS only, with certificate and
// host-name verification always on (also across redirects); any other scheme is refused before connecting.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

enum THttpMethod : uint8_t { hmGet, hmPost };

struct TWebRequest {
  THttpMethod Method = hmGet;
  std::string Url;
  std::string Body;         // POST body
  std::string ContentType;  // e.g. "application/json; charset=utf-8"
  // Further request headers, each "Name: value" (an API key or a bearer token of a meteo service).
  std::vector<std::string> Headers;
  std::string UserName;     // basic authentication when not empty
  std::string Password;
  int ReadTimeoutMs = 0;  // longest wait for data once connected; 0: none
  int ConnectTimeoutMs = 15000;
  bool FollowRedirects = true;
};

struct TWebResponse {
  int StatusCode = 0;  // 0 when no answer came
  std::string Body;
};

// Progress of a download: bytes received and expected (0 when unknown); answering false cancels.
using TWebProgress = std::function<bool(int64_t done, int64_t total)>;
// Receives the body in pieces instead of TWebResponse.Body; answering false cancels.
struct TWebBodySink {
  std::function<bool(std::string_view chunk)> Write;
  TWebProgress Progress;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Sends the request. A transport failure (no connection, time-out, refused scheme, cancel) gives an error
  // record (efAPI_ReadTimeout or efAPI_Connection_Error); any HTTP answer, whatever its status, gives an empty
  // record with the status in the response: the helpers below judge the status.
  virtual tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) = 0;
};

// The libcurl client. Reads the process proxy (below) at each request.
class TCurlHttpClient : public IHttpClient {
 public:
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override;
};

// The program's client (a TCurlHttpClient).
IHttpClient& DefaultHttpClient();

// Process-wide proxy. Without one, libcurl's usual environment settings apply.
struct TProxySettings {
  std::string Host;
  int Port = 0;
  std::string UserName;
  std::string Password;
  std::string NoProxy;  // hosts reached directly, comma-separated
  bool IsSet() const { return !Host.empty(); }
};
void SetProxySettings(const TProxySettings& aProxy);
TProxySettings GetProxySettings();
// Sets the proxy from "server:port", bypassing local addresses (the server set already keeps its user name and
// password); false (nothing changed) for a malformed text.
bool SetProcessWinInetProxy(std::string_view aServerPort);
void ClearProcessWinInetProxy();

// The record of a status that is not accepted: efAPI_Connection_Error, "service unavailable" for 503, otherwise
// "HTTP status N"; IValue holds the status.
tErrorRec HttpStatusError(int aStatus, const std::string& aUrl);

// Sends a request to aBaseAddress + "/" + aPath. GET: the parameters are appended after "?", each followed by
// "&"; POST: they form the urlencoded body, joined by "&". aAnswer is the body, or the status written as an
// integer when the status is not accepted (accepted: aAcceptedCodes, or 200..299 when the list is empty); that
// case also gives the status error. Failures are logged (class "Util.WebD", method "ExecuteWebRequest").
tErrorRec ExecuteWebRequest(IHttpClient& aClient, std::string& aAnswer, std::string_view aBaseAddress,
                            std::string_view aPath, const std::vector<std::string>& aParams,
                            const std::vector<int>& aAcceptedCodes, bool aPost, int aReadTimeoutMs);
// JSON request (content type "application/json", charset "utf-8"). With a path the address is base + "/" +
// path + "?". aMethod 1: GET with the body's lines joined by "&" appended to the address; any other value: POST
// of the body. The answer body goes to aResponse; a status outside 200..299 gives the status error.
tErrorRec ExecuteJSONRequest(IHttpClient& aClient, std::string_view aBaseAddress, std::string_view aPath,
                             const std::string& aBody, std::string& aResponse, int aMethod, int aReadTimeoutMs);
// The same with content type "text/xml"; aGet chooses GET.
tErrorRec ExecuteXMLRequest(IHttpClient& aClient, std::string_view aBaseAddress, std::string_view aPath,
                            const std::string& aBody, std::string& aResponse, bool aGet, int aReadTimeoutMs);
// Downloads aAddress ("&amp;" read as "&"; aParams appended after "?" joined by "&") into aDestFile: the data go
// to a temporary file beside it, renamed over aDestFile only once complete, so a failure never leaves a partial
// file or harms an existing one. True on success; a failure is logged and, when asked, returned in aError.
bool DownloadFile(IHttpClient& aClient, std::string_view aAddress, const std::vector<std::string>& aParams,
                  const std::string& aUser, const std::string& aPassword, const std::string& aDestFile,
                  const TWebProgress& aProgress, tErrorRec* aError = nullptr);
// GET following redirects: true when the status is one of aAcceptedCodes, or, without accepted codes, when the
// answer has a non-empty body. aReadTimeoutMs 0: none.
bool IsWebSiteUp(IHttpClient& aClient, std::string_view aAddress, const std::vector<int>& aAcceptedCodes,
                 int aReadTimeoutMs);

// A key as written to logs: every character but the last four replaced by '*'.
std::string MaskKey(std::string_view aKey);

// Opening a file, folder or address with the desktop. Without a launcher (the default, e.g. on a server)
// nothing is run and the answer is false. With one (e.g. "xdg-open"), it is started directly with the target as
// its single argument (no shell, so no character of the target is interpreted) and the answer is whether it
// started and ended with status 0.
void SetShellLauncher(const std::string& aProgram);
std::string ShellLauncher();
// The desktop's own opener (its toolkit's), used before any launcher when set; an empty one removes it.
using TShellOpener = std::function<bool(const std::string& aTarget)>;
void SetShellOpener(TShellOpener aOpener);
bool OpenWithShell(const std::string& aTarget);

}  // namespace tarvik
