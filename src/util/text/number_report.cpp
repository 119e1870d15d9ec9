/*
 * Forwards requests from the number routines to the log, the message interface, the text table and
 * the runtime environment, converting string views and plain integers to the types those calls
 * take. The one piece of state is a cached text per thread. It is refilled through Text when its
 * table or language no longer matches.
 */
#include "util/text/number_report.h"

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik::numreport {

namespace {
// The "N_A" text of one thread, valid while the text table and the thread's language stay the same.
struct TNotAvailableCache {
  const TTexts* texts = nullptr;
  tLanguage language = lgNone;
  bool valid = false;
  std::string text;
};
thread_local TNotAvailableCache tlsNotAvailable;
}  // namespace

const std::string& NotAvailableText() {
  TNotAvailableCache& c = tlsNotAvailable;
  const TTexts* texts = GlobalTexts.get();
  const tLanguage language = CurrentLanguage();
  if (!c.valid || c.texts != texts || c.language != language) {
    c.text = Text("N_A", "N/A");
    c.texts = texts;
    c.language = language;
    c.valid = true;
  }
  // The reference leads into this thread's cache, and a later call after a language change
  // overwrites the text behind it.
  return c.text;
}

std::string Text(std::string_view key, std::string_view fallback, unsigned options) {
  if (!GlobalTexts) return std::string(fallback);
  return T(key, options);
}

void Log(std::string_view text, std::string_view className, std::string_view method, int level) {
  WriteLogMsg(text, className, method, static_cast<tLogType>(level));
}

void Warning(std::string_view text, std::string_view title) { ShowWarning(std::string(text), std::string(title)); }

void ReportError(std::string_view message, std::string_view unit, std::string_view method) {
  // The namespace must be named: an unqualified ReportError would find this function again and
  // recurse.
  tarvik::ReportError(std::string(message), std::string(unit), std::string(method));
}

int MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  return MessageBoxSafe(std::string(text), std::string(caption), static_cast<uint16_t>(flags));
}

bool DebugMode() { return RuntimeEnv().Debug; }

}  // namespace tarvik::numreport
