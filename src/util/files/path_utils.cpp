/*
 * Takes names and paths apart, checks and repairs them, and tells where a path lies or whether a
 * file is locked. Extensions are looked for in the last name only, so a point in a folder's name
 * does not count. Expanded makes a path absolute by its text alone, while LiesWithin also follows
 * links. The checking routines return flag bits, 0 when nothing was found, and both forms of
 * VerifNomFich share CheckFileName.
 */
#include "util/files/path_utils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/text/encoding.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Characters that no file name may hold.
bool IsForbiddenInName(char32_t c) {
  switch (c) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

// Letters and digits kept by NomFichValide: ASCII ones and the accented letters of the Latin-1 range.
bool IsKeptLetterOrDigit(char32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // The gaps leave out the signs 215 and 247 and also some letters, such as 198 and 230, which
  // NomFichValide then replaces with "_".
  if ((c >= 224 && c <= 229) || (c >= 231 && c <= 239) || (c >= 241 && c <= 244) || c == 246 ||
      (c >= 249 && c <= 253) || c == 255)
    return true;
  return (c >= 192 && c <= 197) || (c >= 200 && c <= 207) || c == 209 || c == 214 || c == 217 ||
         (c >= 219 && c <= 221);
}

std::u32string ToCodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  // The loop has no step of its own: it ends because DecodeUtf8 moves i past the character it
  // reads.
  for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
  return out;
}

std::string FromCodePoints(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

// A no-break space (0xA0) counts as blank, a tab does not.
bool IsBlank(char32_t c) { return c == ' ' || c == 0xA0; }

std::u32string TrimCodePoints(std::u32string s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The last name of a path ("/" or "\" separated).
std::string_view LastName(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

// The path need not exist: "." and ".." are resolved in the text and links are not followed. An
// empty path stands for the current folder, and a path that cannot be made absolute comes back as
// given. A trailing separator survives, so callers that want the last name strip it first.
std::string Expanded(std::string_view path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path.empty() ? std::string_view(".") : path), ec);
  if (ec) return std::string(path);
  return p.lexically_normal().string();
}

uint16_t CheckFileName(std::string_view name, std::string_view requiredExtension, bool strict, bool showMessage) {
  uint16_t result = 0;
  std::u32string chars = ToCodePoints(name);
  bool onlySpaces = true;
  // An empty name leaves this true and so gets the same flag as a name of spaces.
  for (char32_t c : chars) onlySpaces = onlySpaces && c == ' ';
  if (onlySpaces) {
    result = kNameEmptyOrLong;
  } else {
    // Length is counted in characters, not bytes, and before trimming, so blanks at the ends count
    // too.
    if (chars.size() > kMaxFileNameLength) result |= kNameEmptyOrLong;
    chars = TrimCodePoints(chars);
    if (strict && !chars.empty() && chars[0] >= 2 && chars[0] <= 30) result |= kNameControlFirst;
    size_t tilde = std::u32string::npos;
    for (size_t i = 0; i < chars.size(); ++i) {
      char32_t c = chars[i];
      if (IsForbiddenInName(c)) result |= kNameForbiddenChar;
      if (c == '*' || c == '?') result |= kNameWildcard;
      // Noted only while no fault has been found. In "a.~txt" the tilde is at 2, right after the
      // point, and without it the name reads "a.txt", which passes for the extension "txt".
      if (result == 0 && c == '~' && i > 0 && chars[i - 1] == '.') tilde = i;
    }
    // A backup name (extension "~" followed by the required one) passes the extension test.
    if (tilde != std::u32string::npos) chars.erase(tilde, 1);
    if (!requiredExtension.empty()) {
      std::string ext = ExtensionFich(FromCodePoints(chars));
      std::string_view req = requiredExtension;
      // The required extension may come with or without its point; ExtensionFich returns it
      // without.
      if (!req.empty() && req[0] == '.') req.remove_prefix(1);
      bool same = ext.size() == req.size();
      for (size_t i = 0; same && i < ext.size(); ++i)
        same = std::tolower(static_cast<unsigned char>(ext[i])) == std::tolower(static_cast<unsigned char>(req[i]));
      if (!same) result |= kNameWrongExtension;
    }
  }
  if (showMessage && result != 0) {
    std::string text = "This parameter must be a file name";
    if (!requiredExtension.empty()) text += "\r\n with the extension  ." + std::string(requiredExtension);
    MessageBoxSafe(text, "Error", kMbOKCancel | kMbIconInformation);
  }
  return result;
}

}  // namespace

std::string NomFichSansExt(std::string_view path) {
  // A zero byte is the one character a path cannot hold here: such a text is no path and is left as it is.
  if (path.find('\0') != std::string_view::npos) return std::string(path);
  std::string name(LastName(path));
  size_t dot = name.rfind('.');
  // A point in first place begins a hidden file's name, not an extension: ".profile" stays whole,
  // while "a.tar.gz" gives "a.tar".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string ExtensionFich(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    ReportError("Illegal characters in path.", "Util.FileD", "ExtensionFich");
    return {};
  }
  std::string_view name = LastName(path);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return std::string(name.substr(dot + 1));
}

std::string ChangeExtensionFich(std::string_view path, std::string_view extension) {
  std::string_view name = LastName(path);
  size_t dot = name.rfind('.');
  std::string out(path);
  // Counted from the start of the whole path: "a.b/c.txt" has 9 characters, its name 5 and the
  // point is at 1 in the name, so 9 - 5 + 1 = 5 characters stay, "a.b/c". An empty extension stops
  // there and just removes the old one.
  if (dot != std::string_view::npos && dot > 0) out.resize(path.size() - name.size() + dot);
  if (!extension.empty()) {
    if (extension[0] != '.') out.push_back('.');
    out.append(extension);
  }
  return out;
}

std::string NomDernierDossier(std::string_view path, bool leadingSeparator, bool trailingSeparator) {
  if (path.empty()) return {};
  // Made absolute first, so that "." or "x/.." gives the real folder's name. The root has no name
  // and gives an empty one.
  std::string full = Expanded(path);
  while (full.size() > 1 && IsSeparator(full.back())) full.pop_back();
  std::string out(LastName(full));
  if (leadingSeparator) out.insert(out.begin(), '/');
  if (trailingSeparator) out.push_back('/');
  return out;
}

double FileTimeStamp(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && IsSeparator(p.back())) p.pop_back();
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  // 0 also stands for a file that does not exist.
  if (ec) return 0.0;
  auto sys = fs::file_time_type::clock::to_sys(t);
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  // The offset is the one in force at the file's own time, so a file written in summer keeps its
  // summer hour when it is read in winter.
  localtime_r(&tt, &tm);
  // Local time as seconds since the epoch, then days since 30 December 1899 (25569 days before 1970).
  const double local = static_cast<double>(tt) + static_cast<double>(tm.tm_gmtoff);
  // Whole days are the date and the fraction is the time of day: a local value of 43200 seconds
  // gives 25569.5, noon on 1 January 1970.
  return 25569.0 + local / 86400.0;
}

// Works on the text alone, unlike NomDernierDossier: "." stays ".".
std::string GetLocalizedLastDir(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && IsSeparator(p.back())) p.pop_back();
  return std::string(LastName(p));
}

std::string GetLocalizedPath(std::string_view path) {
  // A path of one character, such as "/" or ".", gives an empty text just as an empty path does.
  if (path.size() <= 1) return {};
  std::string full = Expanded(path);
  while (full.size() > 1 && IsSeparator(full.back())) full.pop_back();
  return full;
}

std::string NomFichValide(std::string_view text, bool spaceToUnderscore, bool allPoints) {
  std::u32string s = TrimCodePoints(ToCodePoints(text));
  // Cut by characters before the leading ones are removed, so a long text may lose its extension
  // here.
  if (s.size() > kMaxFileNameLength) s.resize(kMaxFileNameLength);
  for (char32_t& c : s) {
    if (c == ' ') {
      if (spaceToUnderscore) c = '_';
    } else if (!IsKeptLetterOrDigit(c) && c != '-' && c != '.') {
      c = '_';
    }
  }
  // The name must begin with a kept letter or digit: "(1) plan" has become "_1_ plan" and now
  // gives "1_ plan". A text with none at all ends up empty.
  size_t first = 0;
  while (first < s.size() && !IsKeptLetterOrDigit(s[first])) ++first;
  s.erase(0, first);
  for (size_t p = s.find('.'); p != std::u32string::npos; p = s.find('.', p + 1)) {
    // With allPoints false, "a.b.txt" has size 7: the point at 1 gives 5 < 7 and becomes "_", the
    // one at 3 gives 7 and stays, so the result is "a_b.txt". "a.html" has size 6 and its point
    // gives 5, so it becomes "a_html".
    if (allPoints || p + 4 < s.size()) {
      s[p] = '_';
    } else {
      break;  // a final point before an extension of up to three characters stays
    }
  }
  return FromCodePoints(s);
}

uint16_t VerifNomFich(std::string_view name, std::string_view requiredExtension, bool showMessage) {
  return CheckFileName(name, requiredExtension, false, showMessage);
}

uint16_t VerifNomFichStrict(std::string_view name, std::string_view requiredExtension, bool showMessage) {
  return CheckFileName(name, requiredExtension, true, showMessage);
}

uint16_t VerifNomDir(std::string_view folder, bool checkExists, bool showMessage) {
  uint16_t result = 0;
  // Every test below is made on the absolute form, so a relative folder is judged together with
  // the current folder it lies in.
  std::string full = Expanded(folder);
  std::u32string chars = ToCodePoints(full);
  if (chars.size() > kMaxFolderPathLength) result |= kDirTooLong;
  if (full.empty() || full[0] != '/') result |= kDirNoRoot;
  for (char32_t c : chars) {
    bool bad = (c >= 2 && c <= 30) || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' || c == '|';
    if (bad) result |= kDirForbiddenChar;
  }
  if (checkExists && !DossierExiste(full)) result |= kDirMissing;
  // A result below 128 is returned without message or log entry. Above that, one text is shown
  // even when several flags are set: a missing root comes first, then a missing folder.
  if (showMessage && result >= 128) {
    std::string message = (result & kDirNoRoot) != 0   ? T("DirectoryErrorInvalidDiskUnit")
                          : (result & kDirMissing) != 0 ? T("DirectoryErrorMissing")
                                                        : T("DirectoryErrorInvalid");
    MessageBoxSafe(T("DirectoryXX", {std::string_view(folder)}) + " :\r\n\r\n" + message, T("Error", toCapital),
                   kMbOKCancel | kMbIconInformation);
    char hex[8];
    // A 16-bit value takes at most four hex digits, so the buffer holds it with its end mark.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(result));
    WriteLogMsg("Directory \"" + std::string(folder) + "\": Err = " + hex + "\r\n" + message, "FileUtilD",
                "VerifNomDir", ltErr);
  }
  return result;
}

bool IsInWorkspace(std::string_view path, std::string_view workspaceRoot) {
  if (path.empty() || workspaceRoot.empty()) return false;
  std::string full = Expanded(path);
  // Both sides are expanded alike, so that ".." or a relative form does not change the answer. The
  // comparison is one of text: a link that leads into the data folder is not recognised.
  std::string data = AddChemin(Expanded(workspaceRoot), kWorkspaceDataFolderName);
  // The data folder itself or a path below it: a sibling folder whose name only begins the same way
  // ("Tarvik7.0_DataOld") is not the workspace.
  return full.compare(0, data.size(), data) == 0 && (full.size() == data.size() || full[data.size()] == '/');
}

int16_t FichEnUsage(std::string_view path, int mode) {
  std::string p(path);
  std::error_code ec;
  if (!fs::exists(p, ec) || fs::is_directory(p, ec)) return 0;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  // The file may vanish between the test above and the open, and then nobody uses it; another
  // failure to open counts as in use.
  if (fd < 0) return errno == ENOENT ? 0 : 5;
  int16_t result = 0;
  // Mode 0 tries a shared lock, which only an exclusive holder refuses; other modes try an
  // exclusive one, which a shared holder refuses too. Only programs that use flock are noticed,
  // and the answer holds just for this moment, as the lock is given back at once.
  if (::flock(fd, (mode == 0 ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    // Other errors, such as a file system without locks, count as not in use.
    result = errno == EWOULDBLOCK ? 5 : 0;
  } else {
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return result;
}

bool IsPlainFileName(std::string_view name) {
  // "." and ".." hold no separator but name folders, so they need a test of their own.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool AddCheminChecked(std::string_view folder, std::string_view name, std::string& result) {
  result.clear();
  size_t b = 0, e = name.size();
  while (b < e && (name[b] == ' ' || name[b] == '\t')) ++b;
  while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\t')) --e;
  name = name.substr(b, e - b);
  // Tested after trimming, because AddChemin trims too: " .. " would otherwise count as plain and
  // come out as "..". On refusal result stays empty.
  if (!IsPlainFileName(name)) return false;
  result = AddChemin(folder, name);
  return true;
}

bool LiesWithin(const std::string& aPath, const std::string& aFolder) {
  if (aPath.empty() || aFolder.empty()) return false;
  std::error_code ec;
  // Links are resolved in the part of the path that exists and the rest is kept as text, so a file
  // still to be written can be tested.
  const fs::path path = fs::weakly_canonical(fs::absolute(aPath, ec), ec);
  if (ec) return false;
  const fs::path folder = fs::weakly_canonical(fs::absolute(aFolder, ec), ec);
  if (ec || folder.empty()) return false;
  auto p = path.begin();
  // Compared name by name, so "/a/bc" does not lie within "/a/b". For the folder "/a/b" the parts
  // "/", "a" and "b" must all be matched: "/a/b/c" passes, "/a" runs out too early, and the folder
  // itself counts as within.
  for (const fs::path& part : folder) {
    if (part.empty()) continue;  // a trailing separator
    if (p == path.end() || *p != part) return false;
    ++p;
  }
  return true;
}

}  // namespace tarvik
