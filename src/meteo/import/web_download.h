#pragma once
// The downloads of a typical year from the SolarAnywhere, Solargis and Solcast services, as a worker thread runs
// them for the download dialogs: the request placed (or an earlier one collected), the service asked again while it
// prepares the data, an abort seen within a tenth of a second, a time-out after five minutes of the clock, then the
// hours read into the reader. The clock and the pause are given by the caller, so that a test runs five minutes of
// waiting in no time. Nothing here writes the preferences: the outcome says which key the service accepted, and the
// caller (on the interface's thread) stores it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;
class TReadSolarAnywhereAPI;
class TReadSolargisAPI;
class TReadSolcastAPI;

// Milliseconds of a steady clock, and a pause of the calling thread.
struct TDownloadClock {
  std::function<int64_t()> NowMs;
  std::function<void(int aMs)> SleepMs;
  // The steady clock and a real pause.
  static TDownloadClock Steady();
};

inline constexpr int64_t kWebDownloadMaxMs = 300000;  // five minutes
inline constexpr int64_t kSolarAnywherePollMs = 1000;
inline constexpr int kWebDownloadStepMs = 100;

// The text shown while a request waits: "SolarAnywhere® request in progress (1 min 5 s) ..." with the limit in
// minutes (the message of aCode, an information code, with the service's name).
std::string DownloadElapsedText(int aCode, const std::string& aService, int64_t aElapsedMs);

struct TWebDownloadOutcome {
  tErrorRec Status;
  // The key the service accepted (empty when none was): the caller stores it in the preferences.
  std::string AcceptedKey;
  // The registration went through without a fatal error (a Solcast download): the address given is the user's.
  bool Registered = false;
  // The request of a Solargis download, once the service gave it (kept for a later collection).
  std::string RequestId;
  bool Aborted = false;
  bool TimedOut = false;
};

// What the worker reports while it waits; false asks it to stop (as an abort).
using TDownloadProgress = std::function<bool(const std::string& aText)>;

// SolarAnywhere: the key registered, the result asked again no sooner than one second after the previous request
// while the service answers "pending"; a connection error of the first attempt starts a second one at once. Once
// the data are in, the site's period is that of the data and the hours are read (into aReader; its OutDir receives
// the year file).
TWebDownloadOutcome DownloadSolarAnywhere(TReadSolarAnywhereAPI& aReader, const std::string& aAPIKey,
                                          const std::atomic<bool>& aAbort, const TDownloadClock& aClock,
                                          const TDownloadProgress& aProgress = {});

// Solargis: a new request placed with the key (a token of the user's account), or, with aRequestId, the request
// given collected without a new one. The state is asked again at once after each answer, the reader's own pauses
// apart. A connection error of the first attempt is retried once on the request the service already gave, so that
// a retry never pays a second token.
// aOnRequestId is told, on the worker, the request's id as soon as the service gives it (the user may copy it
// while the data are prepared).
TWebDownloadOutcome DownloadSolargis(TReadSolargisAPI& aReader, const std::string& aAPIKey,
                                     const std::string& aRequestId, const std::atomic<bool>& aAbort,
                                     const TDownloadClock& aClock, const TDownloadProgress& aProgress = {},
                                     const std::function<void(const std::string&)>& aOnRequestId = {});

// Solcast: the user registered with the service (an e-mail address, and the key when the user has one; the answer
// gives the key of a new account), then the typical year read with that key.
struct TSolcastRegistration {
  std::string Email;
  std::string APIKey;  // in: the user's key (may be empty); out: the key the service gave
};
// The registration request alone: a JSON body {"email", "user_id", "api_key" when one is given}, sent to the
// registration address + "/tarvik" with the program's partner token. Codes: efIMP_Solcast_RegMissingAPIKey,
// efIMP_Solcast_RegAccountAlreadyExists, efIMP_Solcast_RegInvalidEmail, efIMP_Solcast_RegInvalidAPIKey,
// efAPI_Connection_Error (an answer that is not a JSON object included). The key is never written to the log.
tErrorRec SolcastRegister(IHttpClient& aClient, TSolcastRegistration& bRegistration);
TWebDownloadOutcome DownloadSolcast(TReadSolcastAPI& aReader, IHttpClient& aClient,
                                    TSolcastRegistration& bRegistration, const std::atomic<bool>& aAbort);

}  // namespace tarvik
