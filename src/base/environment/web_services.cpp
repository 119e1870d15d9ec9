#include "base/environment/web_services.h"

#include "base/environment/curl_library.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "util/core/log.h"

extern char** environ;

namespace tarvik {

namespace {

constexpr std::string_view kLogClass = "Util.WebD";

std::mutex& ProxyMutex() {
  static std::mutex m;
  return m;
}
TProxySettings& ProxyStore() {
  static TProxySettings p;
  return p;
}
std::mutex& LauncherMutex() {
  static std::mutex m;
  return m;
}
std::string& LauncherStore() {
  static std::string s;
  return s;
}
TShellOpener& OpenerStore() {
  static TShellOpener o;
  return o;
}

// The address without its query (parameters may hold keys that must not reach the log).
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

tErrorRec TransportError(TErrorCode code, const std::string& reason, std::string_view url) {
  tErrorRec rec;
  rec.SetError(code, {}, reason);
  rec.EContext = reason + " (" + std::string(WithoutQuery(url)) + ")";
  return rec;
}

struct TTransfer {
  TWebResponse* Response;
  const TWebBodySink* Sink;
  bool Cancelled = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const size_t n = size * count;
  if (t->Sink && t->Sink->Write) {
    if (!t->Sink->Write(std::string_view(data, n))) {
      t->Cancelled = true;
      return 0;  // makes libcurl stop with a write error
    }
  } else {
    t->Response->Body.append(data, n);
  }
  return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<TTransfer*>(user);
  if (t->Sink && t->Sink->Progress && !t->Sink->Progress(dlnow, dltotal)) {
    t->Cancelled = true;
    return 1;
  }
  return 0;
}

bool StatusAccepted(int status, const std::vector<int>& accepted) {
  if (accepted.empty()) return status >= 200 && status <= 299;
  return std::find(accepted.begin(), accepted.end(), status) != accepted.end();
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separ, bool trailing) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    out += parts[i];
    if (trailing || i + 1 < parts.size()) out += separ;
  }
  return out;
}

std::string JoinAddress(std::string_view base, std::string_view path) {
  std::string url(base);
  if (!path.empty()) {
    url += '/';
    url += path;
  }
  return url;
}

void LogFailure(const tErrorRec& rec, std::string_view method) {
  WriteLogMsg(rec.EContext.empty() ? rec.EMessage : rec.EContext, kLogClass, method, ltWarn);
}

tErrorRec ExecuteTyped(IHttpClient& client, std::string_view base, std::string_view path, const std::string& body,
                       std::string& response, bool get, int readTimeoutMs, std::string_view contentType,
                       std::string_view method) {
  TWebRequest req;
  req.Url = path.empty() ? std::string(base) : JoinAddress(base, path) + "?";
  if (get) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < body.size()) {
      size_t lf = body.find('\n', start);
      if (lf == std::string::npos) lf = body.size();
      std::string line = body.substr(start, lf - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(std::move(line));
      start = lf + 1;
    }
    req.Url += Joined(lines, "&", false);
  } else {
    req.Method = hmPost;
    req.Body = body;
  }
  req.ContentType = std::string(contentType);
  req.ReadTimeoutMs = std::max(readTimeoutMs, 0);
  TWebResponse resp;
  tErrorRec rec = client.Perform(req, resp, nullptr);
  response = std::move(resp.Body);
  if (rec.IsEmpty() && !StatusAccepted(resp.StatusCode, {})) rec = HttpStatusError(resp.StatusCode, req.Url);
  if (rec.NotEmpty()) LogFailure(rec, method);
  return rec;
}

}  // namespace

tErrorRec TCurlHttpClient::Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) {
  aResponse = TWebResponse{};
  std::string why;
  const TCurlLibrary* lib = CurlLibrary(why);
  if (lib == nullptr) return TransportError(efAPI_Internal_Error, why, aRequest.Url);
  CURL* curl = lib->EasyInit();
  if (!curl) return TransportError(efAPI_Internal_Error, "the HTTP library could not start", aRequest.Url);

  TTransfer transfer{&aResponse, aSink};
  char errorText[CURL_ERROR_SIZE] = {};
  lib->EasySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib->EasySetopt(curl, CURLOPT_URL, aRequest.Url.c_str());
  // HTTPS only, verified, also after redirects.
  lib->EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  lib->EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  lib->EasySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->EasySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  lib->EasySetopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  lib->EasySetopt(curl, CURLOPT_FOLLOWLOCATION, aRequest.FollowRedirects ? 1L : 0L);
  lib->EasySetopt(curl, CURLOPT_MAXREDIRS, 10L);
  lib->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(aRequest.ConnectTimeoutMs, 1)));
  if (aRequest.ReadTimeoutMs > 0) {
    // No data for the read time-out (rounded up to whole seconds) ends the transfer.
    lib->EasySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->EasySetopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((aRequest.ReadTimeoutMs + 999) / 1000));
  }
  lib->EasySetopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
  lib->EasySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  lib->EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  lib->EasySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  lib->EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);

  const TProxySettings proxy = GetProxySettings();
  std::string proxyAddress;
  if (proxy.IsSet()) {
    proxyAddress = proxy.Host + ":" + std::to_string(proxy.Port);
    lib->EasySetopt(curl, CURLOPT_PROXY, proxyAddress.c_str());
    if (!proxy.UserName.empty()) {
      lib->EasySetopt(curl, CURLOPT_PROXYUSERNAME, proxy.UserName.c_str());
      lib->EasySetopt(curl, CURLOPT_PROXYPASSWORD, proxy.Password.c_str());
    }
    if (!proxy.NoProxy.empty()) lib->EasySetopt(curl, CURLOPT_NOPROXY, proxy.NoProxy.c_str());
  }
  if (!aRequest.UserName.empty()) {
    lib->EasySetopt(curl, CURLOPT_USERNAME, aRequest.UserName.c_str());
    lib->EasySetopt(curl, CURLOPT_PASSWORD, aRequest.Password.c_str());
  }
  curl_slist* headers = nullptr;
  if (!aRequest.ContentType.empty())
    headers = lib->SlistAppend(headers, ("Content-Type: " + aRequest.ContentType).c_str());
  for (const std::string& h : aRequest.Headers) headers = lib->SlistAppend(headers, h.c_str());
  if (headers) lib->EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
  if (aRequest.Method == hmPost) {
    lib->EasySetopt(curl, CURLOPT_POST, 1L);
    lib->EasySetopt(curl, CURLOPT_POSTFIELDS, aRequest.Body.data());
    lib->EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aRequest.Body.size()));
  }

  const CURLcode code = lib->EasyPerform(curl);
  long status = 0;
  lib->EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib->SlistFreeAll(headers);
  lib->EasyCleanup(curl);

  if (code == CURLE_OK) {
    aResponse.StatusCode = static_cast<int>(status);
    return {};
  }
  std::string reason = errorText[0] ? std::string(errorText) : std::string(lib->EasyStrerror(code));
  if (transfer.Cancelled) return TransportError(efAPI_Connection_Error, "cancelled", aRequest.Url);
  if (code == CURLE_UNSUPPORTED_PROTOCOL)
    return TransportError(efAPI_Connection_Error, "refused: only https addresses are allowed", aRequest.Url);
  if (code == CURLE_OPERATION_TIMEDOUT) return TransportError(efAPI_ReadTimeout, reason, aRequest.Url);
  return TransportError(efAPI_Connection_Error, reason, aRequest.Url);
}

IHttpClient& DefaultHttpClient() {
  static TCurlHttpClient client;
  return client;
}

void SetProxySettings(const TProxySettings& aProxy) {
  std::lock_guard lock(ProxyMutex());
  ProxyStore() = aProxy;
}

TProxySettings GetProxySettings() {
  std::lock_guard lock(ProxyMutex());
  return ProxyStore();
}

bool SetProcessWinInetProxy(std::string_view aServerPort) {
  const size_t colon = aServerPort.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  int port = 0;
  const std::string_view portText = aServerPort.substr(colon + 1);
  auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (ec != std::errc() || end != portText.data() + portText.size() || port <= 0 || port > 65535) return false;
  TProxySettings p;
  p.Host = std::string(aServerPort.substr(0, colon));
  p.Port = port;
  // The HTTP library's bypass list names hosts and addresses, with no pattern for the names without a dot: the
  // local machine's names and addresses stand for them.
  p.NoProxy = "localhost,127.0.0.1,::1";
  // Here the process proxy is also the web helpers' own: the same server keeps the user name and password the
  // preferences gave it, so that setting it for a page's navigation never leaves the helpers unauthenticated.
  std::lock_guard lock(ProxyMutex());
  const TProxySettings& current = ProxyStore();
  if (current.Host == p.Host && current.Port == p.Port) {
    p.UserName = current.UserName;
    p.Password = current.Password;
  }
  ProxyStore() = p;
  return true;
}

void ClearProcessWinInetProxy() { SetProxySettings(TProxySettings{}); }

tErrorRec HttpStatusError(int aStatus, const std::string& aUrl) {
  const std::string reason = aStatus == 503 ? "service unavailable" : "HTTP status " + std::to_string(aStatus);
  tErrorRec rec = TransportError(efAPI_Connection_Error, reason, aUrl);
  rec.IValue = aStatus;
  return rec;
}

// The request helpers give every failure back as an error record, with no flag to have it raised instead: errors
// cross the modules as values, and an exception a reader forgot to catch on a worker would end an import without
// its message.
tErrorRec ExecuteWebRequest(IHttpClient& aClient, std::string& aAnswer, std::string_view aBaseAddress,
                            std::string_view aPath, const std::vector<std::string>& aParams,
                            const std::vector<int>& aAcceptedCodes, bool aPost, int aReadTimeoutMs) {
  TWebRequest req;
  req.Url = JoinAddress(aBaseAddress, aPath);
  if (aPost) {
    req.Method = hmPost;
    req.Body = Joined(aParams, "&", false);
    req.ContentType = "application/x-www-form-urlencoded";
  } else if (!aParams.empty()) {
    req.Url += "?" + Joined(aParams, "&", true);
  }
  req.ReadTimeoutMs = std::max(aReadTimeoutMs, 0);
  TWebResponse resp;
  tErrorRec rec = aClient.Perform(req, resp, nullptr);
  aAnswer.clear();
  if (rec.IsEmpty()) {
    if (StatusAccepted(resp.StatusCode, aAcceptedCodes)) {
      aAnswer = std::move(resp.Body);
    } else {
      aAnswer = std::to_string(resp.StatusCode);
      rec = HttpStatusError(resp.StatusCode, req.Url);
    }
  }
  if (rec.NotEmpty()) LogFailure(rec, "ExecuteWebRequest");
  return rec;
}

tErrorRec ExecuteJSONRequest(IHttpClient& aClient, std::string_view aBaseAddress, std::string_view aPath,
                             const std::string& aBody, std::string& aResponse, int aMethod, int aReadTimeoutMs) {
  return ExecuteTyped(aClient, aBaseAddress, aPath, aBody, aResponse, aMethod == 1, aReadTimeoutMs,
                      "application/json; charset=utf-8", "ExecuteJSONRequest");
}

tErrorRec ExecuteXMLRequest(IHttpClient& aClient, std::string_view aBaseAddress, std::string_view aPath,
                            const std::string& aBody, std::string& aResponse, bool aGet, int aReadTimeoutMs) {
  return ExecuteTyped(aClient, aBaseAddress, aPath, aBody, aResponse, aGet, aReadTimeoutMs,
                      "text/xml; charset=utf-8", "ExecuteXMLRequest");
}

bool DownloadFile(IHttpClient& aClient, std::string_view aAddress, const std::vector<std::string>& aParams,
                  const std::string& aUser, const std::string& aPassword, const std::string& aDestFile,
                  const TWebProgress& aProgress, tErrorRec* aError) {
  TWebRequest req;
  for (size_t i = 0; i < aAddress.size();) {
    if (aAddress.substr(i, 5) == "&amp;") {
      req.Url += '&';
      i += 5;
    } else {
      req.Url += aAddress[i++];
    }
  }
  if (!aParams.empty()) req.Url += (req.Url.find('?') == std::string::npos ? "?" : "&") + Joined(aParams, "&", false);
  req.UserName = aUser;
  req.Password = aPassword;
  req.ReadTimeoutMs = 60000;

  const std::string temp = aDestFile + ".part" + std::to_string(::getpid());
  tErrorRec rec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      rec.SetError(efIOF_ErrorWritingFile, {}, aDestFile);
      rec.EFileName = aDestFile;
    } else {
      TWebBodySink sink;
      sink.Write = [&out](std::string_view chunk) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        return static_cast<bool>(out);
      };
      sink.Progress = aProgress;
      TWebResponse resp;
      rec = aClient.Perform(req, resp, &sink);
      out.close();
      if (rec.IsEmpty() && !StatusAccepted(resp.StatusCode, {})) rec = HttpStatusError(resp.StatusCode, req.Url);
      if (rec.IsEmpty() && !out) {
        rec.SetError(efIOF_ErrorWritingFile, {}, aDestFile);
        rec.EFileName = aDestFile;
      }
    }
  }
  std::error_code ec;
  if (rec.IsEmpty()) {
    std::filesystem::rename(temp, aDestFile, ec);
    if (ec) {
      rec.SetError(efIOF_ErrorWritingFile, {}, aDestFile);
      rec.EFileName = aDestFile;
    }
  }
  if (rec.NotEmpty()) {
    std::filesystem::remove(temp, ec);
    WriteLogMsg("Download failed: " + (rec.EContext.empty() ? rec.EMessage : rec.EContext), kLogClass,
                "DownloadFile", ltWarn);
  }
  if (aError) *aError = rec;
  return rec.IsEmpty();
}

bool IsWebSiteUp(IHttpClient& aClient, std::string_view aAddress, const std::vector<int>& aAcceptedCodes,
                 int aReadTimeoutMs) {
  TWebRequest req;
  req.Url = std::string(aAddress);
  req.FollowRedirects = true;
  req.ReadTimeoutMs = std::max(aReadTimeoutMs, 0);
  TWebResponse resp;
  if (aClient.Perform(req, resp, nullptr).NotEmpty()) return false;
  if (aAcceptedCodes.empty()) return !resp.Body.empty();
  return StatusAccepted(resp.StatusCode, aAcceptedCodes);
}

std::string MaskKey(std::string_view aKey) {
  std::string out(aKey);
  for (size_t i = 0; i + 4 < out.size(); ++i) out[i] = '*';
  return out;
}

void SetShellLauncher(const std::string& aProgram) {
  std::lock_guard lock(LauncherMutex());
  LauncherStore() = aProgram;
}

std::string ShellLauncher() {
  std::lock_guard lock(LauncherMutex());
  return LauncherStore();
}

void SetShellOpener(TShellOpener aOpener) {
  std::lock_guard lock(LauncherMutex());
  OpenerStore() = std::move(aOpener);
}

bool OpenWithShell(const std::string& aTarget) {
  TShellOpener opener;
  {
    std::lock_guard lock(LauncherMutex());
    opener = OpenerStore();
  }
  if (opener) return opener(aTarget);
  const std::string launcher = ShellLauncher();
  if (launcher.empty()) {
    WriteLogMsg("No launcher set: not opened: " + aTarget, kLogClass, "OpenWithShell", ltNorm);
    return false;
  }
  // The target is one argument of the launcher: no shell sees it.
  std::string program = launcher;
  std::string target = aTarget;
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    WriteLogMsg("Cannot start " + launcher, kLogClass, "OpenWithShell", ltWarn);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tarvik
