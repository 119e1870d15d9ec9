#include "util/core/system_folders.h"

#include <cxxabi.h>
#include <sys/utsname.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <clocale>
#include <langinfo.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::string EnvVar(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::atomic<uint64_t> gReferenceTick{0};

}  // namespace

std::string GetUserNameEnv() {
  std::string name = EnvVar("USERNAME");
  return name.empty() ? EnvVar("USER") : name;
}

std::string GetProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string GetWindowsDir() { return EnvVar("WINDIR"); }

std::string GetCommonAppDataPath() {
  std::string dirs = EnvVar("XDG_DATA_DIRS");
  std::string first = dirs.substr(0, dirs.find(':'));
  return WithSlash(first.empty() ? "/usr/local/share" : first);
}

std::string GetLocalAppDataPath() {
  std::string data = EnvVar("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/') return WithSlash(data);
  std::string home = EnvVar("HOME");
  if (home.empty()) return {};
  return WithSlash(home) + ".local/share/";
}

std::string GetUserHomePath() {
  std::string home = WithSlash(EnvVar("HOME"));
  if (home.find("Program") != std::string::npos) ReportError("Result path contains Program", "", "GetUserHomePath");
  return home;
}

std::string GetTempDir() {
  std::string tmp = EnvVar("TMP");
  if (IsFolder(tmp)) return tmp;
  tmp = EnvVar("TEMP");
  if (IsFolder(tmp)) return tmp;
  return GetLocalAppDataPath() + "Tarvik";
}

std::string GetSpecialFolderPath(int csidl) {
  switch (csidl) {
    case CSIDL_PROFILE:
      return GetUserHomePath();
    case CSIDL_LOCAL_APPDATA:
      return GetLocalAppDataPath();
    case CSIDL_COMMON_APPDATA:
      return GetCommonAppDataPath();
    case CSIDL_PERSONAL: {
      std::string home = WithSlash(EnvVar("HOME"));
      return home.empty() ? home : home + "Documents/";
    }
    default:
      return {};
  }
}

std::string AdjustWindowsVersionStr(std::string description, int build) {
  if (build < 22000) return description;
  auto replace = [&description](std::string_view from, std::string_view to) {
    size_t pos = description.find(from);
    if (pos != std::string::npos) description.replace(pos, from.size(), to);
  };
  replace("Windows 10", "Windows 11");
  replace("Version 10.0", "Version 11.0");
  return description;
}

std::string GetWindowsVersionStr() {
  utsname u{};
  if (uname(&u) != 0) return {};
  return std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
}

namespace {
// A C-library picture in the program's letters: each conversion the mapper knows is replaced by its letters, the
// others (week days, eras, zones and the like) dropped; text between them is kept.
template <typename TMapper>
std::string PictureOfStrftime(std::string_view f, TMapper aLetters) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%' || i + 1 >= f.size()) {
      out += f[i];
      continue;
    }
    char c = f[++i];
    if ((c == 'E' || c == 'O') && i + 1 < f.size()) c = f[++i];  // alternative-digit modifiers
    if (c == '%') out += '%';
    else out += aLetters(c);
  }
  return out;
}
}  // namespace

std::string DatePictureOfStrftime(std::string_view f) {
  return PictureOfStrftime(f, [](char c) -> std::string_view {
    switch (c) {
      case 'd': return "dd";
      case 'e': return "d";
      case 'm': return "mm";
      case 'y': return "yy";
      case 'Y': return "yyyy";
      case 'b': case 'h': return "mmm";
      case 'B': return "mmmm";
      case 'D': return "mm/dd/yy";
      case 'F': return "yyyy-mm-dd";
      default: return {};
    }
  });
}

std::string TimePictureOfStrftime(std::string_view f) {
  std::string out = PictureOfStrftime(f, [](char c) -> std::string_view {
    switch (c) {
      case 'H': case 'I': case 'k': case 'l': return "hh";
      case 'M': return "nn";
      case 'S': return "ss";
      case 'T': case 'r': return "hh:nn:ss";
      case 'R': return "hh:nn";
      default: return {};  // the morning/afternoon mark and the zone have no letter here
    }
  });
  while (!out.empty() && out.back() == ' ') out.pop_back();  // the blank that stood before a dropped mark
  return out;
}

namespace {
// The C and POSIX locales carry the C library's own American default, not a choice of the user: they give no
// format, and the callers then take the program's day-first default.
bool ProcessTimeLocaleIsC() {
  const char* name = std::setlocale(LC_TIME, nullptr);
  const std::string_view n = name != nullptr ? name : "C";
  return n == "C" || n == "POSIX" || n.starts_with("C.");
}
}  // namespace

// The locale is the process's (the desktop program takes the user's from the environment at start-up); the
// item numbers are the Windows ones the callers and stored settings use, answered from the C library's locale
// data where it has them.
std::string GetLocaleInfoText(int /*localeId*/, int item) {
  std::string text;
  auto lang = [](nl_item i) { const char* t = nl_langinfo(i); return std::string(t != nullptr ? t : ""); };
  switch (item) {
    case 0x0E: text = lang(RADIXCHAR); break;          // decimal separator
    case 0x0F: text = lang(THOUSEP); break;            // thousands separator
    case 0x17: {                                       // monetary thousands separator
      const lconv* lc = std::localeconv();
      if (lc != nullptr && lc->mon_thousands_sep != nullptr) text = lc->mon_thousands_sep;
      break;
    }
    case 0x1F:                                         // short date format
      if (!ProcessTimeLocaleIsC()) text = DatePictureOfStrftime(lang(D_FMT));
      break;
    case 0x1003:                                       // time format
      if (!ProcessTimeLocaleIsC()) text = TimePictureOfStrftime(lang(T_FMT));
      break;
    default:
      if (item >= 0x38 && item <= 0x43) text = lang(static_cast<nl_item>(MON_1 + (item - 0x38)));        // months
      else if (item >= 0x2A && item <= 0x30) text = lang(static_cast<nl_item>(item == 0x30 ? DAY_1 : DAY_2 + (item - 0x2A)));  // Monday..Sunday
      break;
  }
  if (text.size() > 250) text.resize(250);
  return text;
}

char GetLocaleDecimalChar(int) {
  const lconv* lc = std::localeconv();
  return lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] != '\0' ? lc->decimal_point[0] : '.';
}

char GetLocaleThousandChar(int) {
  const lconv* lc = std::localeconv();
  return lc != nullptr && lc->thousands_sep != nullptr && lc->thousands_sep[0] != '\0' ? lc->thousands_sep[0] : '\'';
}

char GetLocaleMonetaryThousandChar(int) {
  const lconv* lc = std::localeconv();
  return lc != nullptr && lc->mon_thousands_sep != nullptr && lc->mon_thousands_sep[0] != '\0'
             ? lc->mon_thousands_sep[0]
             : '\'';
}

// The locales of this platform define no list separator (lconv and nl_langinfo have none), so the answer is the
// one for an empty separator, ";".
char GetLocaleListChar(int) { return ';'; }

std::string GetLocaleShortDateFormat(int localeId) {
  std::string f = GetLocaleInfoText(localeId, 0x1F);
  return f.empty() ? "dd/mm/yyyy" : f;
}

std::string GetLocaleLongTimeFormat(int localeId) {
  std::string f = GetLocaleInfoText(localeId, 0x1003);
  return f.empty() ? "hh:nn:ss" : f;
}

std::string LanguageNameOfLangId(int id) {
  switch (id) {
    case 1031:
    case 2055:
    case 3079:
    case 4103:
    case 5127:
      return "German";
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132:
    case 6156:
      return "French";
    case 1040:
    case 2064:
      return "Italian";
    default:
      break;
  }
  if (id >= 1034 && (id - 1034) % 1024 == 0 && (id - 1034) / 1024 <= 20) return "Spanish";
  return "English";
}

std::string SystemLanguageName() {
  std::string lang = EnvVar("LC_ALL");
  if (lang.empty()) lang = EnvVar("LC_MESSAGES");
  if (lang.empty()) lang = EnvVar("LANG");
  std::string code = lang.substr(0, 2);
  if (code == "de") return "German";
  if (code == "es") return "Spanish";
  if (code == "fr") return "French";
  if (code == "it") return "Italian";
  return "English";
}

std::string GetStringValueFromRegistryKeyReadOnly(uintptr_t /*rootKey*/, std::string_view key,
                                                  std::string_view valueName) {
  std::string msg = "Registry not available: ";
  msg += key;
  msg += '\\';
  msg += valueName;
  WriteLogMsg(msg, "", "GetStringValueFromRegistryKeyReadOnly", ltNorm);
  return {};
}

uint64_t TickCount64() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t ReferenceTick() { return gReferenceTick.load(std::memory_order_relaxed); }
void SetReferenceTick(uint64_t tick) { gReferenceTick.store(tick, std::memory_order_relaxed); }

void Sleep(uint32_t milliseconds) {
  WriteLogMsg(std::to_string(milliseconds), "Util.VarD", "Sleep", ltConsole);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t WaitMS(uint32_t milliseconds) {
  const uint64_t start = TickCount64();
  uint64_t now = start;
  while (now - start < milliseconds) {
    if (IsMainThread()) {
      try {
        ProcessMainThreadCalls();
      } catch (const std::exception& e) {
        // A call handed to the main thread failed while it waited: told, and passed on to the waiting caller.
        ReportError(e.what(), "Util.VarD", "WaitMS");
        throw;
      }
      WaitForMainThreadCalls(static_cast<uint32_t>(milliseconds - (now - start)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds - (now - start)));
    }
    now = TickCount64();
  }
  return now - start;
}

std::string ElapsedSecStr(uint64_t startTick, int decimals) {
  if (startTick == 0) startTick = ReferenceTick();
  const uint64_t now = TickCount64();
  const double seconds =
      now >= startTick ? static_cast<double>(now - startTick) / 1000.0 : -static_cast<double>(startTick - now) / 1000.0;
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // The thread's number format (its decimal separator) as every other number written for the user.
  return ReStr(seconds, 0, static_cast<uint8_t>(decimals)) + " sec";
}

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? std::string(name.get()) : std::string(type.name());
  // Class names without their namespaces, as messages show them.
  size_t pos = s.rfind("::");
  if (pos != std::string::npos && s.find('<') == std::string::npos) s.erase(0, pos + 2);
  return s;
}

std::string SmallReferenceText(const void* ref) {
  // Only the value of the reference is looked at, whole: a real address never comes this close to zero, while
  // its low 32 bits alone may.
  const auto value = reinterpret_cast<intptr_t>(ref);
  if (ref == nullptr || value < -9999 || value > 9999) return {};
  return HexStrI(static_cast<int32_t>(value), 8);
}

}  // namespace tarvik
