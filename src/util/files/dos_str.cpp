#include "util/files/dos_str.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "util/core/cipher.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/output_lock.h"
#include "util/files/path_utils.h"
#include "util/files/read_limits.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// Pending written text is handed to the file once it grows beyond this.
constexpr size_t kFlushThreshold = 1 << 16;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::atomic<int64_t> gRetryDelayMs{1000};
std::mutex gPassPhraseMutex;
std::string gPassPhrase;

bool InStrip(char c, std::string_view strip) { return strip.find(c) != std::string_view::npos; }

// "<folder><stem>_<n>.<ext>": the alternative name of the n-th attempt.
std::string AlternateName(const std::string& name, int n) {
  std::string ext = ExtensionFich(name);
  std::string out = CheminFich(false, name) + NomFichSansExt(name) + "_" + std::to_string(n);
  if (!ext.empty()) out += "." + ext;
  return out;
}

// The escapes of safe fields, in the order they are applied.
struct tEscape {
  char c;
  std::string_view text;
};
constexpr tEscape kEscapes[] = {
    {';', "[separator_semicolon]"}, {',', "[separator_comma]"}, {':', "[separator_colon]"}};

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  size_t p = 0;
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    p += to.size();
  }
}

bool IsBlankOrControl(unsigned char c) { return c <= 32; }

std::string TrimBlanksControls(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlankOrControl(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsBlankOrControl(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

void SetOpenRetryDelay(std::chrono::milliseconds delay) { gRetryDelayMs = delay.count() < 0 ? 0 : delay.count(); }
std::chrono::milliseconds OpenRetryDelay() { return std::chrono::milliseconds(gRetryDelayMs.load()); }

void SetReadOnlyDataPassPhrase(std::string_view passPhrase) {
  std::lock_guard<std::mutex> lock(gPassPhraseMutex);
  gPassPhrase = passPhrase;
}
std::string ReadOnlyDataPassPhrase() {
  std::lock_guard<std::mutex> lock(gPassPhraseMutex);
  return gPassPhrase;
}

double Real48ToDouble(const uint8_t b[6]) {
  if (b[0] == 0) return 0.0;
  // Mantissa: 39 bits, b[1] lowest, the low 7 bits of b[5] highest.
  uint64_t m = uint64_t{b[1]} | uint64_t{b[2]} << 8 | uint64_t{b[3]} << 16 | uint64_t{b[4]} << 24 |
               uint64_t{b[5] & 0x7Fu} << 32;
  double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(m), -39), static_cast<int>(b[0]) - 129);
  return (b[5] & 0x80u) != 0 ? -v : v;
}

bool DoubleToReal48(double value, uint8_t b[6]) {
  if (!std::isfinite(value)) return false;
  if (value == 0.0) {
    std::memset(b, 0, 6);
    return true;
  }
  int exp = 0;
  double m = std::frexp(std::fabs(value), &exp);  // |value| = m * 2^exp, m in [0.5, 1)
  int e = exp + 128;
  uint64_t f = static_cast<uint64_t>(std::llround((2.0 * m - 1.0) * 549755813888.0));  // 2^39
  if (f >= (uint64_t{1} << 39)) {
    f = 0;
    ++e;
  }
  if (e > 255) return false;
  if (e < 1) {
    std::memset(b, 0, 6);
    return true;
  }
  b[0] = static_cast<uint8_t>(e);
  b[1] = static_cast<uint8_t>(f);
  b[2] = static_cast<uint8_t>(f >> 8);
  b[3] = static_cast<uint8_t>(f >> 16);
  b[4] = static_cast<uint8_t>(f >> 24);
  b[5] = static_cast<uint8_t>(((f >> 32) & 0x7F) | (value < 0 ? 0x80 : 0));
  return true;
}

// ---------------------------------------------------------------- open and close

TDOSStr::TDOSStr(std::string fileName, tDOSMode mode, bool encryption, int lineLimit, bool errorDisplay, int options,
                 int attempts, tDOSShare share)
    : NomFich(std::move(fileName)),
      ErrorMess(errorDisplay),
      NByteMax(lineLimit > 0 ? lineLimit : 0),
      Encryption(encryption),
      fMode(mode),
      fShare(share) {
  OpenFile(options, attempts < 1 ? 1 : attempts, true);
}

TDOSStr::TDOSStr(tNoWait, std::string fileName, tDOSMode mode, bool encryption, int lineLimit, bool errorDisplay,
                 int attempts)
    : NomFich(std::move(fileName)),
      ErrorMess(errorDisplay),
      NByteMax(lineLimit > 0 ? lineLimit : 0),
      Encryption(encryption),
      fMode(mode) {
  OpenFile(0, attempts < 1 ? 1 : attempts, false);
}

std::unique_ptr<TDOSStr> TDOSStr::FromString(std::string text, tDOSMode mode) {
  std::unique_ptr<TDOSStr> s(new TDOSStr());
  s->fMemory = true;
  s->fOpen = true;
  s->fMode = mode;
  if (mode == dosCreate) text.clear();
  s->fBuf = std::move(text);
  if (mode == dosRead && s->fBuf.compare(0, 3, kUtf8Bom) == 0) s->fPos = s->fByteOrderMark = 3;
  return s;
}

std::unique_ptr<TDOSStr> TDOSStr::FromBytes(std::string bytes) {
  std::unique_ptr<TDOSStr> s(new TDOSStr());
  s->fMemory = true;
  s->fOpen = true;
  s->fMode = dosRead;
  s->fBuf = std::move(bytes);
  s->DetectEncoding();
  return s;
}

TDOSStr::~TDOSStr() { Close(); }

void TDOSStr::DetectEncoding() {
  const std::string& b = fBuf;
  if (b.compare(0, 3, kUtf8Bom) == 0) {
    Encoding = dosUTF8;
    fByteOrderMark = 3;
  } else if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE) {
    Encoding = dosUTF16LE;
    fByteOrderMark = 2;
  } else if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF) {
    Encoding = dosUTF16BE;
    fByteOrderMark = 2;
  } else {
    // Files of this system carry a mark; a file without one that is well-formed UTF-8 (pure ASCII included) is
    // taken as UTF-8, since a Windows-1252 text is practically never valid UTF-8 by chance.
    Encoding = IsValidUtf8(b) ? dosUTF8 : dosANSI;
    fByteOrderMark = 0;
  }
  // A UTF-8 mark is passed over at once (as for in-memory texts); a UTF-16 mark by the first text read, so that
  // binary reads from the start of a file see every byte.
  fPos = Encoding == dosUTF8 ? fByteOrderMark : 0;
}

void TDOSStr::ShowOpenError(const std::string& systemText) {
  if (!ErrorMess || IOError == 0) return;
  // Every write mode says "create": a file that cannot be created or replaced is a failed save, and the user must
  // not read that the file could not be opened.
  std::string text = T(fMode == dosRead ? "CantOpenFile" : "CantCreateFile", toCapital) + ": \r\n    \"" + NomFich +
                     "\"\r\n\n" + FileErrorText(IOError);
  if (IOError == kIOErrAccessDenied) text += "\r\n\n" + T("PleaseCheckAlreadyOpen");
  if (!systemText.empty()) text += "\r\n\n" + systemText;
  WriteLogMsg(text, "TDOSStr", "Create", ltErr);
  // Before the texts are read a box would show bare keys to the user; the log line above still keeps the failure.
  if (!GlobalTexts) return;
  MessageBoxSafe(text, T("Error", toCapital), kMbIconWarning);
}

namespace {

// Whether a file name is a temporary file of our atomic saves: ".<target>.tmp-XXXXXX" (the stream's own, six
// characters of mkstemp) or "<target>.tmp~" (an object save of earlier versions).
bool IsSaveTemporaryName(std::string_view n) {
  if (n.size() > 5 && n.substr(n.size() - 5) == ".tmp~") return true;
  if (n.size() < 1 + 1 + 5 + 6 || n.front() != '.') return false;
  const std::string_view tail = n.substr(n.size() - 11);
  if (tail.substr(0, 5) != ".tmp-") return false;
  for (char c : tail.substr(5))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

constexpr std::string_view kWorkFolderPrefix = ".tarvik-";

// The process id of a work folder's name (".tarvik-<kind>-<pid>-<tag>"), 0 when the name is no such name.
pid_t WorkFolderProcess(std::string_view n) {
  if (!n.starts_with(kWorkFolderPrefix)) return 0;
  n.remove_prefix(kWorkFolderPrefix.size());
  const size_t dash1 = n.find('-');
  if (dash1 == 0 || dash1 == std::string_view::npos) return 0;
  for (char c : n.substr(0, dash1))
    if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
  n.remove_prefix(dash1 + 1);
  const size_t dash2 = n.find('-');
  if (dash2 == 0 || dash2 == std::string_view::npos || dash2 + 1 == n.size()) return 0;
  long pid = 0;
  for (char c : n.substr(0, dash2)) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  for (char c : n.substr(dash2 + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  return static_cast<pid_t>(pid);
}

// The latest write to a work folder or to a file in it (its writer adds its parts there).
fs::file_time_type LatestWrite(const fs::path& aFolder) {
  std::error_code ec;
  fs::file_time_type latest = fs::last_write_time(aFolder, ec);
  for (fs::directory_iterator it(aFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::file_time_type t = it->last_write_time(ec);
    if (!ec && t > latest) latest = t;
  }
  return latest;
}

// A work folder left by a writer that was killed: its process is gone (another user's process answers EPERM, so
// it counts as alive), or nothing in it was written for minAge (its process id taken since by another process).
bool IsStaleWorkFolder(const fs::path& aFolder, pid_t aPid, std::chrono::seconds minAge) {
  if (::kill(aPid, 0) != 0 && errno == ESRCH) return true;
  return fs::file_time_type::clock::now() - LatestWrite(aFolder) >= minAge;
}

}  // namespace

std::string SaveWorkFolderName(std::string_view aKind, std::string_view aTag) {
  return std::string(kWorkFolderPrefix) + std::string(aKind) + "-" + std::to_string(::getpid()) + "-" +
         std::string(aTag);
}

int RemoveStaleSaveTemporaries(const std::string& folder, std::chrono::seconds minAge) {
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  fs::directory_iterator it(dir, ec);
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  const uid_t me = ::geteuid();
  int removed = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    if (const pid_t pid = WorkFolderProcess(e.path().filename().string()); pid > 0) {
      // A link is never followed, nor a folder of another user removed.
      struct stat st;
      if (::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != me) continue;
      if (!IsStaleWorkFolder(e.path(), pid, minAge)) continue;
      if (const std::uintmax_t n = fs::remove_all(e.path(), ec); !ec && n > 0) {
        ++removed;
        WriteLogMsg("Stale work folder of an interrupted save removed: " + e.path().string(), "TDOSStr",
                    "RemoveStaleSaveTemporaries", ltNorm);
      }
      ec.clear();
      continue;
    }
    const std::string name = e.path().filename().string();
    // The lock files of outputs (output_lock.h) are held as the temporaries are: one nobody holds is stale too.
    if (!IsSaveTemporaryName(name) && !IsOutputLockFileName(name)) continue;
    // Only plain files of this user; a link is never followed.
    struct stat st;
    if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
    bool stale = false;
    if (name.front() == '.') {
      // Our saves hold their temporary file locked until it is renamed: one that nobody holds belongs to a save
      // that was killed, however fresh. It is removed under the lock, so that no save takes it meanwhile.
      const int fd = ::open(e.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat held;
      if (::fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev) {
        const bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Where the file system has no locks, a temporary untouched for a while is taken for stale.
        const bool unlockable = !unheld && errno != EWOULDBLOCK;
        const auto written = e.last_write_time(ec);
        struct stat again;
        stale = (unheld || (unlockable && !ec && now - written >= minAge)) && ::lstat(e.path().c_str(), &again) == 0 &&
                again.st_ino == st.st_ino && again.st_dev == st.st_dev && ::unlink(e.path().c_str()) == 0;
      }
      ::close(fd);
    } else {
      // An object save of earlier versions ("<name>.tmp~") held no lock: untouched for a while, it is stale.
      const auto written = e.last_write_time(ec);
      stale = !ec && now - written >= minAge && fs::remove(e.path(), ec);
    }
    if (stale) {
      ++removed;
      WriteLogMsg("Stale temporary file of an interrupted save removed: " + e.path().string(), "TDOSStr",
                  "RemoveStaleSaveTemporaries", ltNorm);
    }
  }
  return removed;
}

bool TDOSStr::OpenForWriting(const std::string& name) {
  if (fMode == dosAppend) {
    errno = 0;
    fFile = std::fopen(name.c_str(), "ab");
    if (fFile == nullptr) return false;
    std::fseek(fFile, 0, SEEK_END);
    long end = std::ftell(fFile);
    fFlushed = end > 0 ? end : 0;
    return true;
  }
  // A temporary file beside the target, renamed over it on a successful close.
  fFile = OpenSaveTemporary(name, fTempName);
  if (fFile == nullptr) return false;
  fFlushed = 0;
  return true;
}

std::FILE* OpenSaveTemporary(const std::string& aTarget, std::string& aTempName) {
  aTempName.clear();
  // A device or a pipe (/dev/stdout, a named pipe) is written where it is: renaming a file over it would replace
  // the device node itself.
  struct stat st {};
  if (::stat(aTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::fopen(aTarget.c_str(), "wb");
  // A save killed before its rename leaves its temporary file for good: those of earlier saves in this folder go
  // now that the folder is written again.
  RemoveStaleSaveTemporaries(CheminFich(false, aTarget), kStaleSaveTemporaryAge);
  std::string tmpl = CheminFich(false, aTarget) + "." + NomFichSansChemin(aTarget) + ".tmp-XXXXXX";
  std::vector<char> buf;
  int fd = -1;
  // The temporary file stays locked while this save runs (the lock goes with the process): a save killed leaves
  // it unlocked, and the next save in the folder knows it for stale. A sweep that took the lock first has
  // removed it: another name then.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    buf.assign(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    errno = 0;
    fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system without locks: the temporary is made all the same (the sweep then goes by its age).
    if (locked != 0) break;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    errno = EAGAIN;
    return nullptr;
  }
  ::fchmod(fd, 0644);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    int err = errno;
    ::close(fd);
    ::unlink(buf.data());
    errno = err;
    return nullptr;
  }
  aTempName = buf.data();
  return f;
}

int16_t CommitSaveTemporary(std::FILE* aFile, const std::string& aTempName, const std::string& aTarget) {
  int16_t error = 0;
  if (aTempName.empty()) {  // written in place (a device or a pipe): nothing to sync or rename
    if (std::fflush(aFile) != 0) error = IOErrorFromErrno(errno, true);
    if (std::fclose(aFile) != 0 && error == 0) error = IOErrorFromErrno(errno, true);
    return error;
  }
  if (std::fflush(aFile) != 0 || ::fsync(::fileno(aFile)) != 0) error = IOErrorFromErrno(errno, true);
  std::error_code ec;
  // Renamed while still open: closing releases the lock that tells a running save from a killed one.
  if (error == 0) {
    fs::rename(aTempName, aTarget, ec);
    if (ec) error = IOErrorFromErrno(ec.value(), true);
  }
  if (error != 0) fs::remove(aTempName, ec);
  if (std::fclose(aFile) != 0 && error == 0) error = IOErrorFromErrno(errno, true);
  return error;
}

void TDOSStr::OpenFile(int options, int attempts, bool wait) {
  IOError = 0;
  const std::string given = NomFich;
  // The folder part and the name are checked before anything touches the file system.
  if (VerifNomDir(CheminFich(false, given), false, false) >= 256) {
    IOError = kIOErrInvalidPath;
  } else if (VerifNomFichStrict(NomFichSansChemin(given), {}, false) != 0) {
    IOError = kIOErrInvalidFileName;
  } else if (Encryption && fMode != dosRead) {
    IOError = kIOErrInvalidAccessCode;  // nothing enciphered is ever written
  } else if (fMode == dosRead && !FichExiste(given)) {
    IOError = kIOErrFileNotFound;
  }
  if (IOError != 0) {
    ShowOpenError({});
    return;
  }
  std::string name = given;
  std::string systemText;
  int counted = 0;
  while (true) {
    IOError = 0;
    systemText.clear();
    if (fMode != dosRead && FichEnUsage(name, 1) != 0) {
      IOError = kIOErrAccessDenied;
    } else if (fMode == dosRead) {
      // The check that no save holds the file is made on the read's own descriptor: one opening of the file.
      std::string data;
      const int kindBits = (options >> kDOSOptReadKindShift) & 0xFF;
      const tReadKind kind = kindBits > 0 ? static_cast<tReadKind>(kindBits - 1) : rlAuto;
      bool heldByWriter = false;
      IOError = ReadWholeFileLimited(name, data, kind, &heldByWriter);
      if (IOError == kIOErrFileTooLarge || IOError == kIOErrNotRegularFile) break;  // waiting changes nothing
      if (IOError != 0) {
        if (IOError == kIOErrFileNotFound) break;  // removed meanwhile
        if (!heldByWriter) systemText = std::strerror(errno);  // a save in progress: waited for, as before
        // The memory stream's attempts follow each other at once: each failure the system explained is logged.
        if (!wait && !systemText.empty()) WriteLogMsg(systemText + ": " + name, "TDOSMemStr", "Create", ltWarn);
      } else if (Encryption) {
        std::string phrase = ReadOnlyDataPassPhrase();
        if (phrase.empty()) {
          IOError = kIOErrAccessDenied;
          systemText = "no pass phrase for the enciphered data files";
        } else {
          NomFichOrig = given;
          fBuf = DecipherData(data, phrase);
        }
      } else {
        fBuf = std::move(data);
      }
    } else if (!OpenForWriting(name)) {
      int err = errno;
      IOError = IOErrorFromErrno(err, true);
      systemText = std::strerror(err);
      if (IOError != kIOErrAccessDenied) break;  // a missing folder or a full disk does not pass by waiting
    }
    if (IOError == 0) break;
    ++counted;
    if (counted >= attempts) break;
    if (IOError == kIOErrAccessDenied) ShowOpenError(systemText);  // shown at each attempt
    if (fMode == dosCreate && (options & kDOSOptAlternateName) != 0) name = AlternateName(given, counted);
    if (wait) std::this_thread::sleep_for(OpenRetryDelay());
  }
  if (IOError != 0) {
    fBuf.clear();
    ShowOpenError(systemText);
    return;
  }
  NomFich = name;
  fOpen = true;
  if (fMode == dosRead) DetectEncoding();
}

bool TDOSStr::CanWrite() {
  if (!fOpen || fMode == dosRead) {
    IOError = fOpen ? kIOErrNotOpenForOutput : kIOErrFileNotOpen;
    return false;
  }
  if (fWriteFailed) return false;  // a failed write is final: the target will not be replaced
  return true;
}

bool TDOSStr::FlushIfLarge() {
  if (fMemory || fBuf.size() < kFlushThreshold) return true;
  return Flush();
}

bool TDOSStr::Flush() {
  if (fMemory || fFile == nullptr || fBuf.empty()) return !fWriteFailed;
  errno = 0;
  size_t n = std::fwrite(fBuf.data(), 1, fBuf.size(), fFile);
  fFlushed += static_cast<int64_t>(n);
  bool ok = n == fBuf.size();
  fBuf.clear();
  if (ok && std::fflush(fFile) != 0) ok = false;
  if (!ok) {
    IOError = IOErrorFromErrno(errno != 0 ? errno : EIO, true);
    fWriteFailed = true;
  }
  return ok;
}

void TDOSStr::Abandon() {
  if (!fOpen) return;
  // The temporary file goes before its lock does (see OpenSaveTemporary).
  if (!fTempName.empty()) {
    ::unlink(fTempName.c_str());
    fTempName.clear();
  }
  if (fFile != nullptr) {
    std::fclose(fFile);
    fFile = nullptr;
  }
  fBuf.clear();
  fOpen = false;
}

void TDOSStr::Close() {
  if (!fOpen) return;
  if (fFile != nullptr) {
    Flush();
    if (!fWriteFailed && !fTempName.empty() && (std::fflush(fFile) != 0 || ::fsync(::fileno(fFile)) != 0)) {
      IOError = IOErrorFromErrno(errno, true);
      fWriteFailed = true;
    }
    // The temporary file is renamed while still open (and locked, see OpenSaveTemporary), then closed.
    std::FILE* const written = fFile;
    fFile = nullptr;
    if (fTempName.empty() && std::fclose(written) != 0 && !fWriteFailed) {
      IOError = IOErrorFromErrno(errno, true);
      fWriteFailed = true;
    }
    if (!fTempName.empty()) {
      std::error_code ec;
      if (fWriteFailed) {
        fs::remove(fTempName, ec);
        WriteLogMsg("Write failed, \"" + NomFich + "\" left unchanged: " + FileErrorText(IOError), "TDOSStr", "Close",
                    ltErr);
      } else {
        fs::rename(fTempName, NomFich, ec);
        if (ec) {
          IOError = IOErrorFromErrno(ec.value(), true);
          fs::remove(fTempName, ec);
        }
      }
      fTempName.clear();
      std::fclose(written);  // flushed and synced above: nothing is left to fail
    }
    if (fHasDate && IOError == 0) SetDate(fDateToSet);
  }
  if (!fMemory) {
    fOpen = false;
    if (fMode == dosRead) {
      fBuf.clear();
      fBuf.shrink_to_fit();
      fPos = 0;
    }
  }
}

// ---------------------------------------------------------------- decoding helpers

uint32_t TDOSStr::UnitAt(size_t pos) const {
  const auto a = static_cast<unsigned char>(fBuf[pos]);
  if (Encoding == dosUTF16LE) return pos + 1 < fBuf.size() ? (uint32_t{static_cast<unsigned char>(fBuf[pos + 1])} << 8 | a) : a;
  if (Encoding == dosUTF16BE) return pos + 1 < fBuf.size() ? (uint32_t{a} << 8 | static_cast<unsigned char>(fBuf[pos + 1])) : a;
  return a;
}

void TDOSStr::DecodeAppend(size_t begin, size_t end, std::string& out) const {
  std::string_view raw(fBuf.data() + begin, end - begin);
  if (!DecodeText) {
    out.append(raw);
    return;
  }
  switch (Encoding) {
    case dosUTF8:
      out.append(raw);
      break;
    case dosANSI:
      Append1252AsUtf8(raw, out);
      break;
    case dosUTF16LE:
    case dosUTF16BE:
      AppendUtf16AsUtf8(raw, Encoding == dosUTF16BE, out);
      break;
  }
}

bool TDOSStr::ReadOneChar(std::string& out, uint32_t& code) {
  if (fPos < fByteOrderMark) fPos = fByteOrderMark;
  if (fPos >= fBuf.size()) return false;
  size_t start = fPos;
  if (Encoding == dosUTF8) {
    code = DecodeUtf8(fBuf, fPos);
  } else if (Encoding == dosANSI) {
    code = TEncoding1252::ToCodePoint(static_cast<unsigned char>(fBuf[fPos++]));
  } else {
    if (fPos + 2 > fBuf.size()) {
      fPos = fBuf.size();
      return false;
    }
    code = UnitAt(fPos);
    fPos += 2;
    if (code >= 0xD800 && code <= 0xDBFF && fPos + 2 <= fBuf.size()) {
      uint32_t low = UnitAt(fPos);
      if (low >= 0xDC00 && low <= 0xDFFF) fPos += 2;
    }
  }
  DecodeAppend(start, fPos, out);
  return true;
}

// ---------------------------------------------------------------- lines

bool TDOSStr::ReadLine(std::string& line, int fixedWidth, std::string_view strip) {
  line.clear();
  if (!fOpen || fMode != dosRead) {
    IOError = fOpen ? kIOErrNotOpenForInput : kIOErrFileNotOpen;
    return false;
  }
  // IOError keeps the last failed read (a cut line, a short binary value): callers test it after a block of reads.
  if (fPos < fByteOrderMark) fPos = fByteOrderMark;  // the mark is never part of a line
  // At the end nothing is read and no line counted: the readers' error messages quote NoLigne as the line they
  // failed on, which the end of the file is not (a reader looping to the end would report a line past the file).
  if (fPos >= fBuf.size()) return false;
  if (fixedWidth <= 0 && fBuf.size() - fPos < UnitSize()) {
    // A UTF-16 file cut after an odd number of bytes: the stray last byte is no character. It ends the stream,
    // else every reader would get an empty line here forever without the position moving.
    fPos = fBuf.size();
    return false;
  }
  const size_t start = fPos;
  fLastLineStart = start;
  fLastLineCount = NoLigne;
  ++NoLigne;
  if (fixedWidth > 0) {
    // A fixed-width record of single-byte characters, closed by the record end.
    size_t end = std::min(fBuf.size(), start + static_cast<size_t>(fixedWidth));
    Append1252AsUtf8(std::string_view(fBuf.data() + start, end - start), line);
    fPos = end;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, "\xC2\xA0") == 0) {
      line.resize(line.size() - 2);
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    ReadCLN(128);
  } else {
    const size_t us = UnitSize();
    const size_t size = fBuf.size() - (fBuf.size() - start) % us;
    // The line's content ends at its first CR or LF; a run of CRs and one LF after them form the line end,
    // and so does a lone CR.
    size_t end = start;
    if (us == 1) {
      const char* data = fBuf.data();
      const void* lf = std::memchr(data + start, '\n', size - start);
      const void* cr = std::memchr(data + start, '\r', (lf ? static_cast<const char*>(lf) : data + size) - (data + start));
      end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data)
               : (lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size);
    } else {
      while (end < size && UnitAt(end) != '\n' && UnitAt(end) != '\r') end += us;
    }
    // CRs then a LF end the line together; CRs not followed by a LF end it at the first of them, the others
    // giving empty lines, so the empty lines of a file ending its lines by CR alone are kept.
    size_t next = end;
    while (next < size && UnitAt(next) == '\r') next += us;
    if (next < size && UnitAt(next) == '\n')
      next += us;
    else if (next > end)
      next = end + us;
    if (NByteMax > 0) {
      // Count characters up to the limit; a line that reaches it is cut there.
      size_t chars = 0, p = start;
      const size_t limit = static_cast<size_t>(NByteMax);
      while (p < end && chars < limit) {
        if (us == 1) {
          if (Encoding == dosUTF8) {
            ++p;
            while (p < end && (static_cast<unsigned char>(fBuf[p]) & 0xC0) == 0x80) ++p;
          } else {
            ++p;
          }
        } else {
          uint32_t u = UnitAt(p);
          p += 2;
          if (u >= 0xD800 && u <= 0xDBFF && p < end && UnitAt(p) >= 0xDC00 && UnitAt(p) <= 0xDFFF) p += 2;
        }
        ++chars;
      }
      if (chars >= limit) {
        IOError = kIOErrLineTooLong;
        if (FirstLongLine == 0) FirstLongLine = NoLigne;
        end = next = p;
      }
    }
    // A line of a file marked as UTF-8 whose bytes are not UTF-8 comes back empty, its bytes passed over: no
    // invalid text travels on into the program's strings (a file without the mark is read as Windows-1252 then).
    if (DecodeText && Encoding == dosUTF8 && fByteOrderMark == 3 && !IsValidUtf8(std::string_view(fBuf.data() + start, end - start)))
      WriteLogMsg("Line " + std::to_string(NoLigne) + " is not UTF-8: read as empty", "TDOSStr", "ReadLn", ltWarn);
    else
      DecodeAppend(start, end, line);
    fPos = next;
  }
  if (!strip.empty()) {
    size_t n = line.size();
    while (n > 0 && InStrip(line[n - 1], strip)) --n;
    line.resize(n);
  }
  return true;
}

std::string TDOSStr::ReadLn(int fixedWidth, std::string_view strip) {
  std::string line;
  ReadLine(line, fixedWidth, strip);
  return line;
}

bool TDOSStr::UnreadLine() {
  if (fMode != dosRead || fLastLineStart == SIZE_MAX) return false;
  fPos = fLastLineStart;
  fLastLineStart = SIZE_MAX;
  NoLigne = fLastLineCount;
  return true;
}

std::string TDOSStr::ReadNextLn(int fixedWidth, std::string_view strip) {
  const size_t pos = fPos;
  const int32_t count = NoLigne;
  const int16_t err = IOError;
  std::string line = ReadLn(fixedWidth, strip);
  // A look ahead leaves the stream as it found it, its error too: the line read for good afterwards reports its
  // own error, and a peek never marks a reading as failed.
  fPos = pos;
  NoLigne = count;
  IOError = err;
  return line;
}

std::string TDOSStr::ReadNextLns(int n) {
  const size_t pos = fPos;
  const int32_t count = NoLigne;
  std::string out, line;
  for (int k = 0; k < n; ++k) {
    if (!ReadLine(line, 0, kStripSpacesSlashSemicolon)) break;
    if (k > 0) out += "\r\n";
    out += line;
  }
  fPos = pos;
  NoLigne = count;
  return out;
}

std::string TDOSStr::ReadLineUpToCLn() {
  std::string out, line;
  while (ReadLine(line, 0, {})) {
    out += line;
    if (out.empty() || out.back() == '\\') break;
  }
  return out;
}

int TDOSStr::Write(std::string_view text) {
  if (!CanWrite()) return 0;
  size_t before = fBuf.size();
  if (!fMemory && WriteMark && Encoding == dosUTF8 && Position() == 0) fBuf.append(kUtf8Bom);
  if (Encoding == dosANSI) {
    fBuf.append(GetEncoding1252().FromUtf8(text));
  } else if (Encoding == dosUTF16LE || Encoding == dosUTF16BE) {
    AppendUtf8AsUtf16(text, Encoding == dosUTF16BE, fBuf);
  } else {
    fBuf.append(text);
  }
  int written = static_cast<int>(fBuf.size() - before);
  if (!FlushIfLarge()) return 0;
  return written;
}

int TDOSStr::WriteLn(std::string_view text, int count) {
  if (!CanWrite()) return 0;
  int written = Write(text);
  if (count > 0) {
    size_t chars = Utf8Length(text);
    if (chars < static_cast<size_t>(count)) written += Write(std::string(static_cast<size_t>(count) - chars, ' '));
    written += Write(kRecordEnd);
  } else {
    if (count == 0) written += Write(";");
    std::string end;
    if (CarF1 != 0) AppendUtf8(end, CarF1);
    AppendUtf8(end, CarF2);
    written += Write(end);
  }
  ++NoLigne;
  return fWriteFailed ? 0 : written;
}

// ---------------------------------------------------------------- fields

// Each byte is one character of the single-byte code page the program's files are written in (1252), so that
// bytes 80-9F come back as the characters that page gives them (the euro sign, quotes), not as control codes.
std::string TDOSStr::ReadField(char separator, int maxChars) {
  std::string out;
  int n = 0;
  while (fPos < fBuf.size() && n < maxChars) {
    char c = fBuf[fPos++];
    if (c == separator) break;
    Append1252AsUtf8(std::string_view(&c, 1), out);
    ++n;
  }
  return out;
}

std::string TDOSStr::ReadFieldSafe(char separator, int maxChars) {
  std::string out;
  int n = 0;
  uint32_t code = 0;
  while (n < maxChars) {
    size_t size = out.size();
    if (!ReadOneChar(out, code)) break;
    if (separator == 0 ? (code == ';' || code == ',' || code == ':') : code == static_cast<unsigned char>(separator)) {
      out.resize(size);
      break;
    }
    ++n;
  }
  for (const tEscape& e : kEscapes) ReplaceAll(out, e.text, std::string_view(&e.c, 1));
  return out;
}

void TDOSStr::ReadFieldPair(std::string& field1, std::string& field2, char separator, int maxChars) {
  field1 = TrimBlanksControls(ReadFieldSafe(separator, maxChars));
  field2 = TrimBlanksControls(ReadFieldSafe(separator, maxChars));
}

int TDOSStr::WriteField(std::string_view field, char separator) {
  int n = Write(field);
  return n + Write(std::string_view(&separator, 1));
}

int TDOSStr::WriteFieldSafe(std::string_view field, char separator) {
  std::string s(field);
  for (const tEscape& e : kEscapes) ReplaceAll(s, std::string_view(&e.c, 1), e.text);
  return WriteField(s, separator);
}

int TDOSStr::WriteFieldPair(std::string_view field1, std::string_view field2, char separator,
                            std::string_view indent) {
  int n = WriteFieldSafe(std::string(indent) + std::string(field1), separator);
  n += WriteFieldSafe(field2, separator);
  return n + Write("\r\n");
}

// ---------------------------------------------------------------- records and binary values

int TDOSStr::WriteCLN() { return Write(kRecordEnd); }

void TDOSStr::ReadCLN(int diagnosticWindow) {
  // Record ends are single bytes: records are written only in the single-byte encodings.
  if (fPos + 3 > fBuf.size()) {
    // Fewer than three bytes left: no error, as at the file's end. The bytes are taken as any read of three
    // characters takes what it gets, so the stream stands at its end, where a following read expects it.
    fPos = fBuf.size();
    return;
  }
  const size_t at = fPos;
  fPos = at + 3;
  if (fBuf.compare(at, 3, kRecordEnd) == 0) return;
  ThreadGlobalVars().ErrStr = static_cast<int16_t>(ThreadGlobalVars().ErrStr | (1 << 8));
  IOError = kIOErrRead;
  ErrorBuf += "Error ReadCLN at position " + std::to_string(fPos) + " / size = " + std::to_string(fBuf.size()) + "\r\n";
  if ((ThreadGlobalVars().ValErrMessage & (1 << 8)) != 0 && fPos < fBuf.size()) {
    const size_t w = diagnosticWindow > 0 ? static_cast<size_t>(diagnosticWindow) : 0;
    const size_t b = fPos > w ? fPos - w : 0;
    const size_t e = std::min(fBuf.size(), fPos + w);
    std::string before, after;
    DecodeAppend(b, fPos, before);
    DecodeAppend(fPos, e, after);
    const std::string name = NomFichSansChemin(NomFich);
    const std::string text = "Position actuelle après ReadCln = " + std::to_string(fPos) + " / size = " +
                             std::to_string(fBuf.size()) + " bytes\r\n\n" + std::to_string(fPos - b) +
                             " bytes mémoire avant, en caractères:\r\n" + before + "\r\n" + std::to_string(e - fPos) +
                             " bytes mémoire après, en caractères:\r\n" + after;
    WriteLogMsg("Read error File " + name + "\r\n" + text, "TDosStr", "ReadCLN", ltErr);
    ShowWarning(text, "File " + name + ": Error ReadCLN");
  }
}

int TDOSStr::ReadUpToCLN(int maxChars) {
  const size_t start = fPos;
  char ring[3] = {0, 0, 0};
  for (int n = 0; n < maxChars && fPos < fBuf.size(); ++n) {
    ring[n % 3] = fBuf[fPos++];
    if (n >= 2 && ring[n % 3] == '\n' && ring[(n + 2) % 3] == '\r' && ring[(n + 1) % 3] == '/') return n % 3;
  }
  fPos = start;
  return -1;
}

std::string TDOSStr::ReadTest(int n) {
  size_t count = std::min<size_t>(n > 0 ? static_cast<size_t>(n) : 0, 300);
  count = std::min(count, fBuf.size() - std::min(fPos, fBuf.size()));
  std::string out;
  Append1252AsUtf8(std::string_view(fBuf.data() + fPos, count), out);
  return out;
}

std::string TDOSStr::DisplayBytes(int mode, int before, int after, int bytesPerLine) const {
  const int64_t position = Position();
  // The bytes at hand: all of a read stream; what is still held in memory of a written one.
  const size_t at = fMode == dosRead ? std::min(fPos, fBuf.size()) : fBuf.size();
  const size_t nBefore = std::min<size_t>(static_cast<size_t>(std::abs(static_cast<int64_t>(before))), at);
  size_t nAfter = after > 0 ? static_cast<size_t>(after) : 0;
  nAfter = std::min({nAfter, size_t{1000} - std::min<size_t>(nBefore, 1000), fBuf.size() - at});
  std::string r = "Read File, Actual position = " + std::to_string(position) + " / File Size = " +
                  std::to_string(Size()) + " bytes\r\n";
  r += std::to_string(nBefore) + " bytes before:\r\n";
  r += BytesDebugLines(mode, static_cast<int>(nBefore), bytesPerLine, fBuf.data() + (at - nBefore));
  r += "\r\n";
  r += std::to_string(nAfter) + " bytes after:\r\n";
  r += BytesDebugLines(mode, static_cast<int>(nAfter), bytesPerLine, fBuf.data() + at);
  return r;
}

std::string TDOSStr::ReadCharsUpToNull() {
  std::string out;
  size_t z = fBuf.find('\0', fPos);
  if (z == std::string::npos) {
    IOError = kIOErrRead;
    Append1252AsUtf8(std::string_view(fBuf).substr(fPos), out);
    fPos = fBuf.size();
    return out;
  }
  Append1252AsUtf8(std::string_view(fBuf.data() + fPos, z - fPos), out);
  fPos = z + 1;
  return out;
}

size_t TDOSStr::ReadRaw(void* out, size_t n) {
  if (fMode != dosRead || !fOpen) {
    IOError = fOpen ? kIOErrNotOpenForInput : kIOErrFileNotOpen;
    return 0;
  }
  size_t count = std::min(n, fBuf.size() - std::min(fPos, fBuf.size()));
  std::memcpy(out, fBuf.data() + fPos, count);
  fPos += count;
  return count;
}

int TDOSStr::AppendRaw(const void* data, size_t n) {
  if (!CanWrite()) return 0;
  fBuf.append(static_cast<const char*>(data), n);
  if (!FlushIfLarge()) return 0;
  return static_cast<int>(n);
}

int TDOSStr::WriteMem(const void* data, int count) {
  int n = AppendRaw(data, count > 0 ? static_cast<size_t>(count) : 0);
  return n + WriteCLN();
}

int TDOSStr::ReadMem(void* data, int count) {
  size_t n = ReadRaw(data, count > 0 ? static_cast<size_t>(count) : 0);
  ReadCLN(128);
  return static_cast<int>(n);
}

namespace {
template <typename T>
T FromLittleEndian(const uint8_t* b) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (size_t k = 0; k < sizeof(T); ++k) v = static_cast<U>(v | static_cast<U>(U{b[k]} << (8 * k)));
  return static_cast<T>(v);
}
template <typename T>
void ToLittleEndian(T value, uint8_t* b) {
  using U = std::make_unsigned_t<T>;
  U v = static_cast<U>(value);
  for (size_t k = 0; k < sizeof(T); ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
}
}  // namespace

bool TDOSStr::ReadBool() { return ReadByte() != 0; }
uint8_t TDOSStr::ReadByte() {
  uint8_t b[1] = {0};
  ReadRaw(b, 1);
  return b[0];
}
uint16_t TDOSStr::ReadWord() {
  uint8_t b[2] = {0, 0};
  ReadRaw(b, 2);
  return FromLittleEndian<uint16_t>(b);
}
int16_t TDOSStr::ReadInt() {
  uint8_t b[2] = {0, 0};
  ReadRaw(b, 2);
  return FromLittleEndian<int16_t>(b);
}
int32_t TDOSStr::ReadInteger() {
  uint8_t b[4] = {0, 0, 0, 0};
  ReadRaw(b, 4);
  return FromLittleEndian<int32_t>(b);
}
TDate TDOSStr::ReadDate() {
  uint8_t b[6] = {0, 0, 0, 0, 0, 0};
  ReadRaw(b, 6);
  return TDate{b[0], b[1], b[2], b[3], b[4], b[5]};
}
double TDOSStr::ReadReal() {
  if (FormatDble) {
    uint8_t b[8];
    if (ReadRaw(b, 8) < 8) {
      IOError = kIOErrRead;
      return 0.0;
    }
    double v;
    std::memcpy(&v, b, 8);  // the machine's little-endian order
    return v;
  }
  uint8_t b[6] = {0, 0, 0, 0, 0, 0};
  ReadRaw(b, 6);
  return Real48ToDouble(b);
}

int TDOSStr::WriteBool(bool value) { return WriteByte(value ? 1 : 0); }
int TDOSStr::WriteByte(uint8_t value) { return AppendRaw(&value, 1); }
int TDOSStr::WriteInt(int16_t value) {
  uint8_t b[2];
  ToLittleEndian(value, b);
  return AppendRaw(b, 2);
}
int TDOSStr::WriteWord(uint16_t value) {
  uint8_t b[2];
  ToLittleEndian(value, b);
  return AppendRaw(b, 2);
}
int TDOSStr::WriteInteger(int32_t value) {
  uint8_t b[4];
  ToLittleEndian(value, b);
  return AppendRaw(b, 4);
}
int TDOSStr::WriteDate(const TDate& d) {
  uint8_t b[6] = {d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second};
  return AppendRaw(b, 6);
}
int TDOSStr::WriteReal(double value) {
  const auto write = [this](double v) {
    if (FormatDble) {
      uint8_t b[8];
      std::memcpy(b, &v, 8);
      return AppendRaw(b, 8);
    }
    uint8_t b[6];
    if (!DoubleToReal48(v, b)) DoubleToReal48(kDOSUndefinedReal, b);
    return AppendRaw(b, 6);
  };
  const int written = write(value);
  if (written > 0 || !fOpen || fMode == dosRead) return written;
  // The stream refused the value: told with its bytes, then the undefined value in its place, once (a stream
  // that failed refuses it too: it is not tried again).
  std::string flag = FormatDble ? "True" : "False";
  flag.insert(0, 6 - flag.size(), ' ');
  WriteLogMsg(FileErrorText(IOError) + "\r\nFormatDble = " + flag + ", Real = " + BytesDebugStr(2, 8, &value),
              "TDosStr", "WriteReal", ltErr);
  return write(kDOSUndefinedReal);
}

void TDOSStr::Clear(int64_t aNewSize) {
  if (!CanWrite()) return;
  if (aNewSize < 0) aNewSize = 0;
  if (aNewSize >= Size()) return;
  if (aNewSize >= fFlushed) {
    fBuf.resize(static_cast<size_t>(aNewSize - fFlushed));
    return;
  }
  // Part of what goes is in the file already: the file itself is cut.
  fBuf.clear();
  errno = 0;
  if (fFile == nullptr || std::fflush(fFile) != 0 || ::ftruncate(::fileno(fFile), static_cast<off_t>(aNewSize)) != 0 ||
      ::fseeko(fFile, static_cast<off_t>(aNewSize), SEEK_SET) != 0) {
    IOError = IOErrorFromErrno(errno != 0 ? errno : EIO, true);
    fWriteFailed = true;
    return;
  }
  fFlushed = aNewSize;
}

int TDOSStr::ReadReals(double* values, int n) {
  int count = std::min(n, 4000);
  for (int k = 0; k < count; ++k) values[k] = ReadReal();
  return count > 0 ? count : 0;
}
int TDOSStr::WriteReals(const double* values, int n) {
  int written = 0;
  for (int k = 0; k < std::min(n, 20000); ++k) written += WriteReal(values[k]);
  return written;
}
void TDOSStr::ReadRealsInDynArray(std::vector<double>& values, int n) {
  if (n <= 0) return;
  if (values.size() < static_cast<size_t>(n)) values.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) values[static_cast<size_t>(k)] = ReadReal();
}
void TDOSStr::ReadRealDynArray(std::vector<double>& values, int n) {
  if (n <= 0) return;
  values.assign(static_cast<size_t>(n), 0.0);
  for (double& v : values) v = ReadReal();
  ReadCLN(128);
}
int TDOSStr::WriteRealDynArray(const std::vector<double>& values) {
  if (values.empty()) return 0;
  int written = 0;
  for (double v : values) written += WriteReal(v);
  return written + WriteCLN();
}
void TDOSStr::ReadDateDynArray(std::vector<TDate>& dates) {
  if (dates.empty()) return;
  for (TDate& d : dates) {
    if (fPos + 6 > fBuf.size()) {
      IOError = kIOErrRead;  // the file ends within a date
      fPos = fBuf.size();
      return;
    }
    d = ReadDate();
  }
  ReadCLN(128);
}
int TDOSStr::WriteDateDynArray(const std::vector<TDate>& dates) {
  if (dates.empty()) return 0;
  int written = 0;
  for (const TDate& d : dates) written += WriteDate(d);
  return written + WriteCLN();
}

// ---------------------------------------------------------------- file

TDate TDOSStr::GetDate() const {
  std::error_code ec;
  const std::string& name = NomFichOrig.empty() ? NomFich : NomFichOrig;
  auto t = fs::last_write_time(name, ec);
  std::time_t tt = ec ? std::time(nullptr)
                      : std::chrono::system_clock::to_time_t(fs::file_time_type::clock::to_sys(t));
  std::tm tm{};
  localtime_r(&tt, &tm);
  return TDate{static_cast<uint8_t>((tm.tm_year + 1900) % 100), static_cast<uint8_t>(tm.tm_mon + 1),
               static_cast<uint8_t>(tm.tm_mday),          static_cast<uint8_t>(tm.tm_hour),
               static_cast<uint8_t>(tm.tm_min),           static_cast<uint8_t>(tm.tm_sec)};
}

int16_t TDOSStr::SetDate(const TDate& date) {
  if (fOpen && !fTempName.empty()) {
    // The created file is renamed on close: its date is set then.
    fHasDate = true;
    fDateToSet = date;
    return 0;
  }
  std::tm tm{};
  tm.tm_year = (date.Year < 60 ? 2000 : 1900) + date.Year - 1900;
  tm.tm_mon = date.Month - 1;
  tm.tm_mday = date.Day;
  tm.tm_hour = date.Hour;
  tm.tm_min = date.Minute;
  tm.tm_sec = date.Second;
  tm.tm_isdst = -1;
  std::time_t tt = std::mktime(&tm);
  std::error_code ec;
  auto sys = std::chrono::system_clock::from_time_t(tt);
  fs::last_write_time(NomFich, fs::file_time_type::clock::from_sys(sys), ec);
  IOError = ec ? IOErrorFromErrno(ec.value(), true) : 0;
  return IOError;
}

bool TDOSStr::EndFile() const {
  if (fMode != dosRead) return true;
  // The mark is no character: a file of a mark alone has ended from its opening.
  return !fOpen || std::max(fPos, fByteOrderMark) >= fBuf.size();
}

int64_t TDOSStr::Position() const {
  if (fMode == dosRead) return static_cast<int64_t>(fPos);
  return fFlushed + static_cast<int64_t>(fBuf.size());
}

int64_t TDOSStr::Size() const {
  if (fMode == dosRead) return static_cast<int64_t>(fBuf.size());
  return fFlushed + static_cast<int64_t>(fBuf.size());
}

bool TDOSStr::Seek(int64_t position) {
  if (fMode != dosRead || !fOpen) return false;
  if (position < 0) position = 0;
  fPos = static_cast<size_t>(position) > fBuf.size() ? fBuf.size() : static_cast<size_t>(position);
  fLastLineStart = SIZE_MAX;
  return true;
}

std::string TDOSStr::TakeText() {
  std::string out;
  out.swap(fBuf);
  fPos = 0;
  fLastLineStart = SIZE_MAX;
  return out;
}

}  // namespace tarvik
