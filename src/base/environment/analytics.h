#pragma once
// Usage statistics. The program holds at most one recorder (GlobalAnalytics), absent when usage statistics are
// off; every caller checks that it exists. A session is recorded locally as a JSON object
//   {"session": id, "user": id, "version": text, "start": Unix seconds, "dim": [...], "steps": [...]}
// written to a folder the caller gives. Nothing is ever sent unless an endpoint is set (none by default).
// All methods may be called from any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;

enum TAnalyticsCustomDimension : uint8_t {
  acdSystemType,
  acdSystemSize,
  acdSimulationDuration,  // seconds
  acdProjectHasHorizon,
  acdProjectShadingsMode,
  acdProjectUsesBifacial,
  acdProjectOrientation,
};

// The dimension's name without its first three letters ("SystemType"): its key in a "dim" array.
std::string_view AnalyticsDimensionName(TAnalyticsCustomDimension aDimension);

// A step of the session, as returned by the Add methods; further values go through the recorder.
struct TAnalyticsStep {
  int Index = -1;
  bool IsValid() const { return Index >= 0; }
};

struct TAnalyticsSettings {
  std::string SessionFolder;  // where session files are written; empty: nothing is written
  std::string Endpoint;       // base address of the statistics service; empty: nothing is ever sent
  std::string UserId;         // anonymous identifier of the installation
  std::string AppVersion;
};

class TAnalytics {
 public:
  explicit TAnalytics(TAnalyticsSettings aSettings);

  // {"time": Unix seconds now, "type": "act", "name": aAction}; logs the name (ltNorm, "AddAction").
  TAnalyticsStep AddAction(std::string_view aAction);
  // {"time", "type": "event", "category", "action", "name", "value"}; logs "category: action name".
  TAnalyticsStep AddEvent(std::string_view aCategory, std::string_view aAction, std::string_view aName = {},
                          int64_t aValue = 0);
  // {"time", "type": "nav", "name": aScreen}.
  TAnalyticsStep AddNavigation(std::string_view aScreen);

  // A further member of a step (an invalid step is ignored).
  void AddValue(TAnalyticsStep aStep, std::string_view aKey, std::string_view aValue);
  void AddValue(TAnalyticsStep aStep, std::string_view aKey, int64_t aValue);

  // Appends {name: value} to the step's "dim" array.
  void AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, std::string_view aValue);
  void AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, const char* aValue);
  void AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, bool aValue);
  void AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, int aValue);
  void AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, int64_t aValue);
  // Sets a dimension of the whole session (the session's "dim" array; a later value replaces an earlier one).
  void AddCustomDimension(TAnalyticsCustomDimension aDimension, int64_t aValue);

  std::string SessionId() const { return fSessionId; }
  size_t StepCount() const;
  // The session as JSON text.
  std::string SessionJson() const;
  // Writes (or rewrites) the session file "Session_<id>.json" in the session folder, in one step.
  tErrorRec SaveSession() const;
  std::string SessionFileName() const;

  bool SendingEnabled() const { return !fSettings.Endpoint.empty(); }
  // Posts every saved session file of the folder to the endpoint's "/api/push" and removes the files sent.
  // Without an endpoint nothing is sent and nothing is removed. The first failure stops and is returned.
  tErrorRec SendSessions(IHttpClient& aClient) const;

 private:
  struct TStep {
    std::vector<std::pair<std::string, std::string>> Members;  // key, JSON value text
    std::vector<std::pair<std::string, std::string>> Dims;
  };
  TAnalyticsStep NewStep(std::vector<std::pair<std::string, std::string>> aMembers);
  void AddDim(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, std::string aJsonValue);

  const TAnalyticsSettings fSettings;
  const std::string fSessionId;
  const int64_t fStart;
  mutable std::mutex fMutex;
  std::vector<TStep> fSteps;
  std::vector<std::pair<std::string, std::string>> fSessionDims;
};

// The program's recorder, or nullptr when usage statistics are off (the default). Set and removed on the main
// thread while no other thread records (start-up and exit).
TAnalytics* GlobalAnalytics();
void SetGlobalAnalytics(std::unique_ptr<TAnalytics> aAnalytics);

// A JSON string literal (quotes included) of UTF-8 text.
std::string JsonQuote(std::string_view aText);

}  // namespace tarvik
