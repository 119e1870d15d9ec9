#pragma once
// Internal to the number routines (formatting, parsing, numeric helpers): the few services they need from the
// log, the message interface and the translated texts, gathered in one place so that these plain routines
// stay cheap to call (the "N_A" text is cached per thread) and do not each depend on the user interface.
#include <string>
#include <string_view>

namespace tarvik::numreport {

// The translated text of key "N_A" in the calling thread's current language (cached per thread).
const std::string& NotAvailableText();
// A translated text, or fallback when no text table is loaded.
std::string Text(std::string_view key, std::string_view fallback, unsigned options = 0);
// Writes a program log entry (levels as tLogType: 1 developer ... 6 error).
void Log(std::string_view text, std::string_view className, std::string_view method, int level);
// A developer warning (shown only in debug mode, logged otherwise).
void Warning(std::string_view text, std::string_view title);
// An error of the program: logged as an error, then shown as a developer warning titled unit + "." + method.
void ReportError(std::string_view message, std::string_view unit, std::string_view method);
// A message box through the thread-safe message interface; the answer (headless: the default answer).
int MessageBox(std::string_view text, std::string_view caption, unsigned flags);
// Whether the environment runs in debug mode.
bool DebugMode();

}  // namespace tarvik::numreport
