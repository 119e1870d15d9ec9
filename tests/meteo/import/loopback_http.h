#pragma once
// A loopback HTTP server and the program's HTTP interface over cpp-httplib for the tests of the web services: the
// server answers as a service does (the tests write the shapes), the client speaks plain HTTP to 127.0.0.1 only.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/environment/web_services.h"
#include "meteo/import/web_settings.h"

namespace tarvik::import_test {

// The program's HTTP interface over cpp-httplib, for plain HTTP on the loopback address only (the program's own
// client speaks HTTPS only).
class TLoopbackClient : public IHttpClient {
 public:
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink* aSink) override {
    tErrorRec r;
    LastUrl = aRequest.Url;
    const std::string prefix = "http://127.0.0.1:";
    if (aRequest.Url.rfind(prefix, 0) != 0) {
      r.SetError(efAPI_Connection_Error, {}, "not a loopback address");
      return r;
    }
    const size_t slash = aRequest.Url.find('/', prefix.size());
    const int port = std::stoi(aRequest.Url.substr(prefix.size(), slash - prefix.size()));
    httplib::Client cli("127.0.0.1", port);
    const int ms = aRequest.ReadTimeoutMs > 0 ? aRequest.ReadTimeoutMs : 5000;
    cli.set_read_timeout(ms / 1000, (ms % 1000) * 1000);
    httplib::Headers headers;
    for (const std::string& h : aRequest.Headers) {
      const size_t colon = h.find(':');
      headers.emplace(h.substr(0, colon), h.substr(colon + 2));
    }
    auto res = aRequest.Method == hmPost
                   ? cli.Post(aRequest.Url.substr(slash), headers, aRequest.Body, aRequest.ContentType.c_str())
                   : cli.Get(aRequest.Url.substr(slash), headers);
    if (!res) {
      r.SetError(res.error() == httplib::Error::Read ? efAPI_ReadTimeout : efAPI_Connection_Error, {},
                 httplib::to_string(res.error()));
      return r;
    }
    aResponse.StatusCode = res->status;
    if (aSink && aSink->Write)
      aSink->Write(res->body);
    else
      aResponse.Body = res->body;
    return r;
  }
  std::string LastUrl;
};

class TLoopbackServer {
 public:
  TLoopbackServer() {
    fPort = fServer.bind_to_any_port("127.0.0.1");
    fThread = std::thread([this] { fServer.listen_after_bind(); });
    while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TLoopbackServer() {
    fServer.stop();
    fThread.join();
  }
  httplib::Server& Server() { return fServer; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(fPort); }

 private:
  httplib::Server fServer;
  int fPort = 0;
  std::thread fThread;
};

struct TSettingsScope {
  explicit TSettingsScope(const TImportWebSettings& s) { SetImportWebSettings(s); }
  ~TSettingsScope() { ResetImportWebSettings(); }
};

}  // namespace tarvik::import_test
