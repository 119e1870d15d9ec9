#include "meteo/import/web_download.h"

#include <chrono>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/environment/web_services.h"
#include "meteo/import/web_api_readers.h"
#include "meteo/import/web_settings.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

TDownloadClock TDownloadClock::Steady() {
  TDownloadClock c;
  c.NowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  c.SleepMs = [](int aMs) { std::this_thread::sleep_for(std::chrono::milliseconds(aMs)); };
  return c;
}

std::string DownloadElapsedText(int aCode, const std::string& aService, int64_t aElapsedMs) {
  const int64_t s = aElapsedMs / 1000;
  std::string text = std::to_string(s % 60) + " " + TUnits::UName(uiSec);
  if (s >= 60) text = std::to_string(s / 60) + " " + TUnits::UName(uiMin) + " " + text;
  tErrorRec r;
  r.SetError(static_cast<TErrorCode>(aCode), {}, aService, text, std::to_string(kWebDownloadMaxMs / 60000));
  return r.EMessage;
}

namespace {

// The common wait of the two polled services: asks again (aPoll) until the data are in, a fatal answer, an abort
// or the five minutes. aMinSpacingMs is the least time between two requests. The elapsed time is reported at
// every pause. With aUntilNoCode the data are in only when an answer holds no code at all (a warning or an
// information asks again); without, anything but "pending" ends the wait.
template <class TPoll>
tErrorRec PollUntilReady(TPoll aPoll, int aPendingCode, int aInProgressCode, const std::string& aService,
                         int64_t aMinSpacingMs, int64_t aStartMs, const std::atomic<bool>& aAbort,
                         const TDownloadClock& aClock, const TDownloadProgress& aProgress, bool& bTimedOut,
                         bool aUntilNoCode) {
  tErrorRec status;
  int64_t askedMs = 0;
  bool asked = false;
  while (true) {
    if (aAbort.load()) {
      status.Clear();
      status.SetError(efIMP_ImportAborted);
      return status;
    }
    const int64_t now = aClock.NowMs();
    if (now - aStartMs >= kWebDownloadMaxMs) {
      bTimedOut = true;
      status.Clear();
      status.SetError(efAPI_ReadTimeout);
      return status;
    }
    if (asked && status.ErrCode == aPendingCode && now - askedMs < aMinSpacingMs) {
      if (aProgress && !aProgress(DownloadElapsedText(aInProgressCode, aService, now - aStartMs))) {
        status.Clear();
        status.SetError(efIMP_ImportAborted);
        return status;
      }
      aClock.SleepMs(kWebDownloadStepMs);
      continue;
    }
    askedMs = now;
    asked = true;
    status = aPoll();
    if (aUntilNoCode ? status.IsEmpty() || status.HasFatalError() : status.ErrCode != aPendingCode) return status;
    // The service's own words while it prepares the data, then the time waited so far.
    if (aProgress && !aProgress(status.EMessage.empty() ? DownloadElapsedText(aInProgressCode, aService, now - aStartMs)
                                                        : status.EMessage)) {
      status.Clear();
      status.SetError(efIMP_ImportAborted);
      return status;
    }
  }
}

void EndLog(const TWebDownloadOutcome& aOutcome, const std::string& aService, const char* aClass) {
  if (aOutcome.Aborted) WriteLogMsg(aService + " failed: aborted", aClass, "Execute", ltErr);
  if (aOutcome.TimedOut) WriteLogMsg(aService + " failed: timeout", aClass, "Execute", ltErr);
}

// The hours of a reader whose header stage has read the service's answer.
template <class TReader>
void ReadHours(TReader& aReader, TWebDownloadOutcome& bOutcome) {
  aReader.SiteMet.DateBegAcc = aReader.DateDebF;
  aReader.SiteMet.DateEndAcc = aReader.DateFinF;
  tErrorRec header = bOutcome.Status;
  header.KeepFirstError(aReader.OpenReadHourlyData({}, false));
  bOutcome.Status = header;
}

}  // namespace

// The service answers only a user's own key (none is built in): here the exchange is the one its documentation
// gives, played by a local server in the tests; the dialog's abort and elapsed time are the progress window's.
TWebDownloadOutcome DownloadSolarAnywhere(TReadSolarAnywhereAPI& aReader, const std::string& aAPIKey,
                                          const std::atomic<bool>& aAbort, const TDownloadClock& aClock,
                                          const TDownloadProgress& aProgress) {
  static const std::string kService = "SolarAnywhere\xC2\xAE";
  TWebDownloadOutcome out;
  const std::string key = TrimSpaces(aAPIKey);
  const int64_t start = aClock.NowMs();
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.Status = aReader.APIRegister(key);
    if (out.Status.HasNoFatalError()) {
      out.AcceptedKey = key;
      out.Status = PollUntilReady([&] { return aReader.OpenReadHeader(); }, ewIMP_SolarAnywhere_ReqPending,
                                  eiIMP_SolarAnywhere_ReqInProgress, kService, kSolarAnywherePollMs, start, aAbort,
                                  aClock, aProgress, out.TimedOut, true);
    }
    if (out.Status.ErrCode != efAPI_Connection_Error || aAbort.load() || out.TimedOut) break;
  }
  out.Aborted = out.Status.ErrCode == efIMP_ImportAborted;
  EndLog(out, kService, "TMeteoSolarAnywhereForm");
  if (out.Status.HasNoFatalError()) ReadHours(aReader, out);
  return out;
}

TWebDownloadOutcome DownloadSolargis(TReadSolargisAPI& aReader, const std::string& aAPIKey,
                                     const std::string& aRequestId, const std::atomic<bool>& aAbort,
                                     const TDownloadClock& aClock, const TDownloadProgress& aProgress,
                                     const std::function<void(const std::string&)>& aOnRequestId) {
  static const std::string kService = "Solargis";
  TWebDownloadOutcome out;
  const std::string key = TrimSpaces(aAPIKey);
  std::string id = TrimSpaces(aRequestId);
  const int64_t start = aClock.NowMs();
  // The reader asks once per call and waits nothing itself: the waiting and its abort are this loop's.
  aReader.SetPolling(0, 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    aReader.Aborted = false;
    out.Status = id.empty() ? aReader.APIRegister(key) : aReader.SetKeyAndID(key, id);
    if (!aReader.RequestId().empty()) id = aReader.RequestId();
    if (aOnRequestId && !id.empty() && id != out.RequestId) aOnRequestId(id);
    out.RequestId = id;
    if (out.Status.HasNoFatalError()) {
      out.AcceptedKey = key;
      out.Status = PollUntilReady(
          [&] {
            if (aAbort.load()) aReader.Aborted = true;
            return aReader.OpenReadHeader();
          },
          // The Solargis answer that brings the data is the downloaded file's header already read, with what
          // that reading warned of: asking again would download the data once more, so anything but "pending"
          // ends the wait.
          ewIMP_Solargis_ReqPending, eiIMP_Solargis_ReqInProgress, kService, 0, start, aAbort, aClock, aProgress,
          out.TimedOut, false);
    }
    if (out.Status.ErrCode != efAPI_Connection_Error || aAbort.load() || out.TimedOut) break;
  }
  if (aAbort.load() && out.Status.HasFatalError()) {
    out.Status.Clear();
    out.Status.SetError(efIMP_ImportAborted);
  }
  out.Aborted = out.Status.ErrCode == efIMP_ImportAborted;
  EndLog(out, kService, "TMeteoSolargisForm");
  if (out.Status.HasNoFatalError()) ReadHours(aReader, out);
  return out;
}

tErrorRec SolcastRegister(IHttpClient& aClient, TSolcastRegistration& bRegistration) {
  tErrorRec r;
  const TImportWebSettings s = ImportWebSettings();
  const std::string email = TrimSpaces(bRegistration.Email);
  const std::string key = TrimSpaces(bRegistration.APIKey);
  nlohmann::ordered_json body;
  body["email"] = email;
  body["user_id"] = s.SolcastUserId;
  if (!key.empty()) body["api_key"] = key;
  TWebRequest req;
  req.Method = hmPost;
  req.Url = s.SolcastRegisterAddress + "/tarvik";
  req.Body = body.dump();
  req.ContentType = "application/json; charset=utf-8";
  req.Headers = {"Accept: application/x-tarvik+json", "Authorization: Bearer " + s.SolcastPartnerToken};
  req.ReadTimeoutMs = 10000;
  const std::string prefix = "Solcast registering email=\"" + email + "\"";
  // The key is a secret: an answer that repeats it is logged without it.
  const auto withoutKey = [](std::string aText, const std::string& aKey) {
    if (aKey.empty()) return aText;
    for (size_t at; (at = aText.find(aKey)) != std::string::npos;) aText.replace(at, aKey.size(), "***");
    return aText;
  };
  TWebResponse resp;
  r = aClient.Perform(req, resp, nullptr);
  // Whatever the answer, the record says what was being done.
  r.EContext = T("RegisterWithXX", {"Solcast"});
  if (r.HasFatalError()) {
    WriteLogMsg(prefix + " failed: " + r.EMessage, "TMeteoSolcastForm", "APIRegister", ltErr);
    return r;
  }
  const std::string page = s.SolcastInfoUrl;
  const nlohmann::json doc = nlohmann::json::parse(resp.Body, nullptr, false);
  // The answer is told whole (the client bounds what it reads).
  const std::string& answer = resp.Body;
  if (doc.is_discarded() || !doc.is_object()) {
    r.SetError(efAPI_Connection_Error, {}, answer);
    WriteLogMsg(prefix + " failed: " + withoutKey(answer, key), "TMeteoSolcastForm", "APIRegister", ltErr);
    return r;
  }
  const auto text = [&](const nlohmann::json::json_pointer& aAt) {
    return doc.contains(aAt) && doc[aAt].is_string() ? doc[aAt].get<std::string>() : std::string();
  };
  if (resp.StatusCode == 200) {
    const std::string given = text(nlohmann::json::json_pointer("/api_key"));
    if (!given.empty()) bRegistration.APIKey = given;
    WriteLogMsg(prefix + " succeeded", "TMeteoSolcastForm", "APIRegister", ltNorm);
    return r;
  }
  const std::string code = text(nlohmann::json::json_pointer("/response_status/error_code"));
  if (code == "Email" || code == "NotEmpty" || code == "User Id") {
    if (resp.StatusCode == 202) {
      if (code == "Email")
        r.SetError(efIMP_Solcast_RegMissingAPIKey, {}, "Solcast", page);
      else if (code == "User Id")
        r.SetError(efIMP_Solcast_RegAccountAlreadyExists, {}, "Solcast",
                   text(nlohmann::json::json_pointer("/response_status/meta/Email")), page);
    } else {
      r.SetError(efIMP_Solcast_RegInvalidEmail, {}, page);
    }
  } else if (code == "API Key") {
    r.SetError(efIMP_Solcast_RegInvalidAPIKey, {}, page);
  } else {
    r.SetError(efAPI_Connection_Error, {}, answer);
  }
  const std::string message = text(nlohmann::json::json_pointer("/response_status/message"));
  WriteLogMsg(prefix + " failed: " + withoutKey(message.empty() ? answer : message, key), "TMeteoSolcastForm",
              "APIRegister", message.empty() ? ltErr : ltWarn);
  return r;
}

TWebDownloadOutcome DownloadSolcast(TReadSolcastAPI& aReader, IHttpClient& aClient,
                                    TSolcastRegistration& bRegistration, const std::atomic<bool>& aAbort) {
  TWebDownloadOutcome out;
  out.Status = SolcastRegister(aClient, bRegistration);
  if (out.Status.HasFatalError()) return out;
  out.Registered = true;
  out.AcceptedKey = TrimSpaces(bRegistration.APIKey);
  if (aAbort.load()) {
    out.Status.SetError(efIMP_ImportAborted);
    out.Aborted = true;
    return out;
  }
  aReader.APIKey = out.AcceptedKey;
  out.Status = aReader.OpenReadHeader();
  if (out.Status.HasFatalError()) return out;
  if (aAbort.load()) {
    out.Status.Clear();
    out.Status.SetError(efIMP_ImportAborted);
    out.Aborted = true;
    return out;
  }
  ReadHours(aReader, out);
  return out;
}

}  // namespace tarvik
