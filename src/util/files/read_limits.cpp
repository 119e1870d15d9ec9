#include "util/files/read_limits.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "util/files/file_errors.h"

namespace tarvik {

namespace {

struct tReadLimit {
  int64_t Bytes;
  std::string_view Extensions;
};

constexpr std::array kReadLimits = {
#define TARVIK_READ_LIMIT(kind, mebibytes, extensions) tReadLimit{int64_t{mebibytes} << 20, extensions},
#include "util/files/read_limits.def"
#undef TARVIK_READ_LIMIT
};

bool ExtensionMatches(std::string_view aPattern, std::string_view aExt) {
  if (aPattern.size() != aExt.size()) return false;
  for (size_t i = 0; i < aExt.size(); ++i)
    if (aPattern[i] != '?' && std::toupper(static_cast<unsigned char>(aPattern[i])) !=
                                  std::toupper(static_cast<unsigned char>(aExt[i])))
      return false;
  return true;
}

// Closes the descriptor (and so releases its lock) at the end of the read.
struct TFdCloser {
  int Fd;
  ~TFdCloser() { ::close(Fd); }
};

}  // namespace

int64_t ReadLimitBytes(tReadKind aKind) {
  return aKind < kReadLimits.size() ? kReadLimits[aKind].Bytes : kReadLimits[rlOther].Bytes;
}

tReadKind ReadKindOfPath(std::string_view aPath) {
  const size_t slash = aPath.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? aPath : aPath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return rlOther;
  const std::string_view ext = name.substr(dot + 1);
  for (size_t k = 0; k < kReadLimits.size(); ++k) {
    std::string_view list = kReadLimits[k].Extensions;
    while (!list.empty()) {
      const size_t space = list.find(' ');
      if (ExtensionMatches(list.substr(0, space), ext)) return static_cast<tReadKind>(k);
      list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
  }
  return rlOther;
}

int16_t CheckFileToRead(const std::string& aPath, tReadKind aKind) {
  struct stat st {};
  if (::stat(aPath.c_str(), &st) != 0) return 0;
  if (!S_ISREG(st.st_mode)) return kIOErrNotRegularFile;
  if (aKind == rlAuto) aKind = ReadKindOfPath(aPath);
  return static_cast<int64_t>(st.st_size) > ReadLimitBytes(aKind) ? kIOErrFileTooLarge : kIOErrNone;
}

int16_t ReadWholeFileLimited(const std::string& aPath, std::string& aData, tReadKind aKind, bool* bHeldByWriter) {
  aData.clear();
  if (bHeldByWriter != nullptr) *bHeldByWriter = false;
  if (aKind == rlAuto) aKind = ReadKindOfPath(aPath);
  if (const int16_t check = CheckFileToRead(aPath, aKind); check != 0) return check;
  errno = 0;
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IOErrorFromErrno(errno != 0 ? errno : EACCES, false);
  const TFdCloser closer{fd};
  // A writer holding the file's exclusive lock is still saving it: its bytes are not read half written. The shared
  // lock, once taken, is held to the end of the read.
  if (bHeldByWriter != nullptr && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    *bHeldByWriter = true;
    return kIOErrAccessDenied;
  }
  // The size told by the system is only a first guess: the reading stops at the limit whatever the file does. The
  // bytes are read straight into the string, one byte beyond the guess to see the end.
  const auto limit = static_cast<size_t>(ReadLimitBytes(aKind));
  struct stat st {};
  size_t guess = 65536;
  if (::fstat(fd, &st) == 0 && st.st_size >= 0) guess = std::min(static_cast<size_t>(st.st_size), limit) + 1;
  aData.resize(guess);
  size_t got = 0;
  while (true) {
    if (got == aData.size()) {
      if (got > limit) {
        aData.clear();
        aData.shrink_to_fit();
        return kIOErrFileTooLarge;
      }
      aData.resize(std::min(2 * got, limit + 1));
    }
    const ssize_t n = ::read(fd, aData.data() + got, aData.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      aData.clear();
      return kIOErrDiskRead;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) {
    aData.clear();
    aData.shrink_to_fit();
    return kIOErrFileTooLarge;
  }
  aData.resize(got);
  return kIOErrNone;
}

std::string QuoteInput(std::string_view aText, size_t aMaxChars) {
  std::string out;
  size_t chars = 0, i = 0;
  while (i < aText.size() && chars < aMaxChars) {
    const auto c = static_cast<unsigned char>(aText[i]);
    size_t len = 1;
    if (c >= 0xC0) {
      while (i + len < aText.size() && len < 4 && (static_cast<unsigned char>(aText[i + len]) & 0xC0) == 0x80) ++len;
    }
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out.append(aText.substr(i, len));
    }
    i += len;
    ++chars;
  }
  if (i < aText.size()) out += "...";
  return out;
}

std::string RangeText(double aMin, double aMax) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%g, %g]", aMin, aMax);
  return buf;
}

}  // namespace tarvik
