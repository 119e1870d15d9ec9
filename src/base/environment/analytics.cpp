/*
 * Records what happens in a session as a list of steps, turns it into one JSON text, and passes it
 * on through files in a session folder. The Add methods return or take a step handle, which is an
 * index into the shared step list, so details can be attached after a step is created. A mutex
 * guards the steps and the session-wide dimensions. SaveSession writes the current session to its
 * file, and SendSessions posts the files found in the folder, so a session has to be saved before
 * it can be sent.
 */
#include "base/environment/analytics.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/environment/web_services.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"

namespace tarvik {

namespace {

constexpr std::string_view kClass = "TAnalytics";
// The dimension's enum value is the index into this table, so the names must stay in the order of
// the enum.
constexpr std::string_view kDimensionNames[] = {
    "SystemType",         "SystemSize",          "SimulationDuration", "ProjectHasHorizon",
    "ProjectShadingsMode", "ProjectUsesBifacial", "ProjectOrientation",
};

int64_t NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Four 32-bit random numbers give 32 hex digits, lowest digit first: 0x1234abcd is written
// "dcba4321". The id is also part of the session's file name, so it must be fit for one and differ
// between sessions.
std::string NewSessionId() {
  std::random_device rd;
  std::string id;
  constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    uint32_t v = rd();
    for (int j = 0; j < 8; ++j, v >>= 4) id += kHex[v & 15];
  }
  return id;
}

// Only the keys are quoted here. The values are copied as they stand, so they must already be
// JSON, made by JsonQuote or std::to_string.
void AppendObject(std::string& out, const std::vector<std::pair<std::string, std::string>>& members) {
  out += '{';
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ',';
    out += JsonQuote(members[i].first);
    out += ':';
    out += members[i].second;
  }
  out += '}';
}

// Each pair becomes an object of its own, as in [{"SystemType":"x"},{"SystemSize":5}]; no pairs
// give [].
void AppendDims(std::string& out, const std::vector<std::pair<std::string, std::string>>& dims) {
  out += '[';
  for (size_t i = 0; i < dims.size(); ++i) {
    if (i) out += ',';
    AppendObject(out, {dims[i]});
  }
  out += ']';
}

std::unique_ptr<TAnalytics>& GlobalStore() {
  static std::unique_ptr<TAnalytics> analytics;
  return analytics;
}

}  // namespace

std::string JsonQuote(std::string_view aText) {
  std::string out;
  out.reserve(aText.size() + 2);
  out += '"';
  for (const char ch : aText) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass the test for
    // control characters below; as unsigned values they are copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

// A value beyond the table gives an empty name, which the methods adding dimensions take as a sign
// to do nothing.
std::string_view AnalyticsDimensionName(TAnalyticsCustomDimension aDimension) {
  return aDimension < std::size(kDimensionNames) ? kDimensionNames[aDimension] : std::string_view{};
}

TAnalytics::TAnalytics(TAnalyticsSettings aSettings)
    : fSettings(std::move(aSettings)), fSessionId(NewSessionId()), fStart(NowUnixSeconds()) {}

TAnalyticsStep TAnalytics::NewStep(std::vector<std::pair<std::string, std::string>> aMembers) {
  std::lock_guard lock(fMutex);
  fSteps.push_back(TStep{std::move(aMembers), {}});
  // The index is taken under the same lock as the append, so it belongs to this step even when
  // several threads add steps. Steps are only appended, so it stays valid, while a pointer would
  // not survive the vector's growth.
  return TAnalyticsStep{static_cast<int>(fSteps.size() - 1)};
}

TAnalyticsStep TAnalytics::AddAction(std::string_view aAction) {
  WriteLogMsg(aAction, kClass, "AddAction", ltNorm);
  return NewStep({{"time", std::to_string(NowUnixSeconds())}, {"type", JsonQuote("act")}, {"name", JsonQuote(aAction)}});
}

TAnalyticsStep TAnalytics::AddEvent(std::string_view aCategory, std::string_view aAction, std::string_view aName,
                                    int64_t aValue) {
  WriteLogMsg(std::string(aCategory) + ": " + std::string(aAction) + " " + std::string(aName), kClass, "AddEvent",
              ltNorm);
  return NewStep({{"time", std::to_string(NowUnixSeconds())},
                  {"type", JsonQuote("event")},
                  {"category", JsonQuote(aCategory)},
                  {"action", JsonQuote(aAction)},
                  {"name", JsonQuote(aName)},
                  {"value", std::to_string(aValue)}});
}

// Unlike actions and events, a screen change is recorded without a line in the log.
TAnalyticsStep TAnalytics::AddNavigation(std::string_view aScreen) {
  return NewStep({{"time", std::to_string(NowUnixSeconds())}, {"type", JsonQuote("nav")}, {"name", JsonQuote(aScreen)}});
}

// A handle outside the list is ignored. The text is quoted here, while the integer overload writes
// a bare JSON number.
void TAnalytics::AddValue(TAnalyticsStep aStep, std::string_view aKey, std::string_view aValue) {
  std::lock_guard lock(fMutex);
  if (aStep.Index >= 0 && static_cast<size_t>(aStep.Index) < fSteps.size())
    fSteps[aStep.Index].Members.emplace_back(std::string(aKey), JsonQuote(aValue));
}

void TAnalytics::AddValue(TAnalyticsStep aStep, std::string_view aKey, int64_t aValue) {
  std::lock_guard lock(fMutex);
  if (aStep.Index >= 0 && static_cast<size_t>(aStep.Index) < fSteps.size())
    fSteps[aStep.Index].Members.emplace_back(std::string(aKey), std::to_string(aValue));
}

// Common end of the step overloads: aJsonValue must already be JSON, since it goes into the output
// unchanged. An unknown dimension or a handle outside the list adds nothing.
void TAnalytics::AddDim(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, std::string aJsonValue) {
  const std::string_view name = AnalyticsDimensionName(aDimension);
  if (name.empty()) return;
  std::lock_guard lock(fMutex);
  if (aStep.Index >= 0 && static_cast<size_t>(aStep.Index) < fSteps.size())
    fSteps[aStep.Index].Dims.emplace_back(std::string(name), std::move(aJsonValue));
}

void TAnalytics::AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension,
                                    std::string_view aValue) {
  AddDim(aStep, aDimension, JsonQuote(aValue));
}
// Without this overload a string literal would choose the bool one, because pointer to bool is a
// built-in conversion and is preferred to building a string_view; the text would be recorded as
// true. A null pointer counts as empty text.
void TAnalytics::AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, const char* aValue) {
  AddDim(aStep, aDimension, JsonQuote(aValue ? std::string_view(aValue) : std::string_view{}));
}
void TAnalytics::AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, bool aValue) {
  AddDim(aStep, aDimension, aValue ? "true" : "false");
}
void TAnalytics::AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, int aValue) {
  AddDim(aStep, aDimension, std::to_string(aValue));
}
void TAnalytics::AddCustomDimension(TAnalyticsStep aStep, TAnalyticsCustomDimension aDimension, int64_t aValue) {
  AddDim(aStep, aDimension, std::to_string(aValue));
}

// Sets a dimension of the whole session. A second call with the same dimension replaces the value,
// so each name occurs once in the session's "dim" array, whereas dimensions of a step are simply
// appended.
void TAnalytics::AddCustomDimension(TAnalyticsCustomDimension aDimension, int64_t aValue) {
  const std::string_view name = AnalyticsDimensionName(aDimension);
  if (name.empty()) return;
  std::lock_guard lock(fMutex);
  for (auto& d : fSessionDims) {
    if (d.first == name) {
      d.second = std::to_string(aValue);
      return;
    }
  }
  fSessionDims.emplace_back(std::string(name), std::to_string(aValue));
}

size_t TAnalytics::StepCount() const {
  std::lock_guard lock(fMutex);
  return fSteps.size();
}

// The lock is held throughout, so the text shows one consistent state. Nothing called from here
// may lock fMutex again.
std::string TAnalytics::SessionJson() const {
  std::lock_guard lock(fMutex);
  std::string out = "{\"session\":" + JsonQuote(fSessionId) + ",\"user\":" + JsonQuote(fSettings.UserId) +
                    ",\"version\":" + JsonQuote(fSettings.AppVersion) + ",\"start\":" + std::to_string(fStart) +
                    ",\"dim\":";
  AppendDims(out, fSessionDims);
  out += ",\"steps\":[";
  for (size_t i = 0; i < fSteps.size(); ++i) {
    if (i) out += ',';
    const auto& members = fSteps[i].Members;
    std::string step;
    AppendObject(step, members);
    if (!fSteps[i].Dims.empty()) {
      // For example {"type":"nav"} loses its brace and becomes
      // {"type":"nav","dim":[{"ProjectHasHorizon":true}]}. A step without members is just "{" at
      // this point, so it takes no comma.
      step.pop_back();  // the closing brace: "dim" goes last
      step += members.empty() ? "\"dim\":" : ",\"dim\":";
      AppendDims(step, fSteps[i].Dims);
      step += '}';
    }
    out += step;
  }
  out += "]}";
  return out;
}

// Without a session folder the name is empty, and SaveSession then returns an empty record without
// writing.
std::string TAnalytics::SessionFileName() const {
  if (fSettings.SessionFolder.empty()) return {};
  return (std::filesystem::path(fSettings.SessionFolder) / ("Session_" + fSessionId + ".json")).string();
}

tErrorRec TAnalytics::SaveSession() const {
  tErrorRec rec;
  const std::string file = SessionFileName();
  if (file.empty()) return rec;
  {
    // The atomic save of the file streams: a temporary file renamed over the target once whole, and the
    // temporaries of interrupted saves in the folder removed.
    TDOSStr out(file, dosCreate);
    out.WriteMark = false;  // JSON without a byte-order mark
    // SessionJson takes the lock itself, so SaveSession must not hold it here.
    if (out.IOError == 0) out.Write(SessionJson());
    out.Close();
    // Tested after Close, so that an error recorded while closing is reported as well.
    if (out.IOError != 0) {
      rec.SetError(efIOF_ErrorWritingFile, {}, file);
      rec.EFileName = file;
    }
  }
  if (rec.NotEmpty()) WriteLogMsg("Cannot write " + file, kClass, "SaveSession", ltWarn);
  return rec;
}

tErrorRec TAnalytics::SendSessions(IHttpClient& aClient) const {
  tErrorRec rec;
  if (!SendingEnabled() || fSettings.SessionFolder.empty()) return rec;
  std::error_code ec;
  // The names are collected before anything is sent, so that files are not removed from the folder
  // while it is being listed.
  std::vector<std::filesystem::path> files;
  // With the error code, a folder that cannot be opened gives an empty listing instead of an
  // exception, and nothing is sent.
  for (const auto& e : std::filesystem::directory_iterator(fSettings.SessionFolder, ec)) {
    const std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    if (e.is_regular_file() && name.rfind("Session_", 0) == 0 && e.path().extension() == ".json")
      files.push_back(e.path());
  }
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    std::string answer;
    rec = ExecuteJSONRequest(aClient, fSettings.Endpoint, "api/push", body.str(), answer, 0, 30000);
    // The first failure ends the run: files already sent are gone, while this one and those after
    // it stay for a later call.
    if (rec.NotEmpty()) return rec;
    std::filesystem::remove(f, ec);
  }
  return rec;
}

// The pointer is borrowed and may be null. SetGlobalAnalytics destroys the object it replaces, so
// the pointer must not be kept across that call.
TAnalytics* GlobalAnalytics() { return GlobalStore().get(); }

void SetGlobalAnalytics(std::unique_ptr<TAnalytics> aAnalytics) { GlobalStore() = std::move(aAnalytics); }

}  // namespace tarvik
