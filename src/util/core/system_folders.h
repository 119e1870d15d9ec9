#pragma once
// Small services between the program and the operating system: the folders the program needs (XDG folders on
// this platform), the user name, the system description, locale separators and the system language, registry
// reads (no registry here: every read answers "not found"), tick counts, timed waits and printable class names.
// Plain routines without state of their own, except the reference tick.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace tarvik {

// ---- Folders and environment ----

// The environment's user name ("USERNAME", else "USER").
std::string GetUserNameEnv();
// The folder of the program file, without trailing delimiter.
std::string GetProgramDir();
// The environment variable "WINDIR" (empty on this platform).
std::string GetWindowsDir();
// Shared application data (first folder of XDG_DATA_DIRS, else "/usr/local/share/"), with a trailing '/'.
std::string GetCommonAppDataPath();
// The user's application data (XDG_DATA_HOME, else $HOME/.local/share/), with a trailing '/'; empty without home.
std::string GetLocalAppDataPath();
// The user's home folder with a trailing '/'; empty when unknown. A result containing "Program" is reported.
std::string GetUserHomePath();
// "TMP" when it names an existing folder, else "TEMP" when it does, else the local application data + "Tarvik".
std::string GetTempDir();

// Special folder numbers that GetSpecialFolderPath answers (the historic numbering); others give "".
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_PROFILE = 0x0028;
std::string GetSpecialFolderPath(int csidl);

// The operating system's description (system name, release, machine).
std::string GetWindowsVersionStr();
// A Windows description from build 22000 on names the system "Windows 11" ("Version 11.0").
std::string AdjustWindowsVersionStr(std::string description, int build);
// The code page of the program's strings: UTF-8.
inline constexpr int GetProgramCodePage() { return 65001; }

// ---- Locale (the locale of the process, which the desktop program takes from the environment; the locale id is
// accepted for the callers and not used) ----

// The item's text (Windows item numbers: 0x0E decimal, 0x0F thousands, 0x17 monetary thousands separator, 0x1F
// short date as "dd/mm/yyyy", 0x1003 time as "hh:nn:ss", 0x2A-0x30 day names Monday..Sunday, 0x38-0x43 month names); at most 250 bytes;
// empty when the item is missing.
std::string GetLocaleInfoText(int localeId, int item);
char GetLocaleDecimalChar(int localeId = 0);             // "." when empty
char GetLocaleThousandChar(int localeId = 0);            // "'" when empty
char GetLocaleMonetaryThousandChar(int localeId = 0);    // "'" when empty
char GetLocaleListChar(int localeId = 0);                // ";"
std::string GetLocaleShortDateFormat(int localeId = 0);
// The locale's time with seconds in the program's letters ("hh:nn:ss" in the C locale and when it gives none).
std::string GetLocaleLongTimeFormat(int localeId = 0);
// A C-library time picture ("%H:%M:%S", "%r") in the hour/minute/second letters of the program ("hh:nn:ss"); the
// program's formats have no morning/afternoon mark, so a 12-hour picture is written as 24 hours.
std::string TimePictureOfStrftime(std::string_view strftimeFormat);
// A C-library date picture ("%d.%m.%Y") in the day/month/year letters of the program's dates ("dd.mm.yyyy").
std::string DatePictureOfStrftime(std::string_view strftimeFormat);  // "dd/mm/yyyy" when empty (and in the C locale)
// "German", "Spanish", "French", "Italian" or "English" for a system language id.
std::string LanguageNameOfLangId(int langId);
// The system default language by name, from the process's language environment (LC_ALL, LC_MESSAGES, LANG).
std::string SystemLanguageName();

// ---- Registry (read-only; not present on this platform) ----

inline constexpr uintptr_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uintptr_t HKEY_LOCAL_MACHINE = 0x80000002u;
// The value as text; empty (with one log entry) when the key cannot be read, which is always so here.
std::string GetStringValueFromRegistryKeyReadOnly(uintptr_t rootKey, std::string_view key, std::string_view valueName);

// ---- Ticks and waits ----

// Milliseconds of a monotonic clock.
uint64_t TickCount64();
// The reference tick that long operations set when they start; the default origin of ElapsedSecStr.
uint64_t ReferenceTick();
void SetReferenceTick(uint64_t tick = TickCount64());
// Logs the milliseconds (level ltConsole, class "Util.VarD", method "Sleep"), then suspends the calling thread.
void Sleep(uint32_t milliseconds);
// Runs the main thread's pending calls (on the main thread) until that many milliseconds have passed; returns the
// milliseconds actually waited. A call that throws is reported (ReportError, "Util.VarD", "WaitMS") and the error
// goes on to the caller.
uint64_t WaitMS(uint32_t milliseconds);
// Seconds from the start tick (0: the reference tick) to now, with the decimals, + " sec". A start tick later than
// now gives a negative value.
std::string ElapsedSecStr(uint64_t startTick, int decimals);

// ---- Class names for messages ----

std::string DemangledTypeName(const std::type_info& type);
// The object's class name; "Not assigned" for null.
template <class T>
std::string ObjClassName(const T* obj) {
  if (obj == nullptr) return "Not assigned";
  return DemangledTypeName(typeid(*obj));
}

// There is no test of whether a pointer holds a live object (reading the class pointer at an arbitrary address
// is undefined behaviour and may crash): references are named by their type or by SmallReferenceText alone.
// Nor is there a window corner preference: the rounding of window corners is the desktop's own here, and the
// toolkit offers no request for it.
//
// A reference named for a message: "Not assigned" for null; a value between -9999 and 9999 (a number passed
// where an object was expected, never read through) in 8 hexadecimal digits as HexStrI writes them ("$0000000C"); a
// component, an object with a Name of its own, by that name; any other object "Not a Component".
std::string SmallReferenceText(const void* ref);
template <class T>
std::string ComponentName(const T* obj) {
  if (obj == nullptr) return "Not assigned";
  if (std::string small = SmallReferenceText(obj); !small.empty()) return small;
  if constexpr (requires { std::string(obj->Name); })
    return std::string(obj->Name);
  else
    return "Not a Component";
}

}  // namespace tarvik
