/*
 * Reads and writes text line by line over a single buffer, fBuf, whose role depends on the mode. A
 * file opened for reading is loaded whole and closed at once, after which the read methods only
 * move fPos. A file opened for writing collects text in fBuf until Flush passes it on, and
 * fFlushed keeps the count of bytes already gone. Memory streams use the same methods but skip the
 * flushing, so their text stays in fBuf. Failures are reported through IOError, which each read or
 * write call resets, so it must be checked before the next one.
 */
#include "util/dos_str.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "util/log.h"
#include "util/texts.h"

namespace tarvik {

namespace {

// Pending written text is handed to the file once it grows beyond this.
constexpr size_t kFlushThreshold = 1 << 16;

bool InStrip(char c, std::string_view strip) { return strip.find(c) != std::string_view::npos; }

// The largest cut <= limit that does not split a UTF-8 sequence.
size_t Utf8Cut(std::string_view text, size_t limit) {
  if (limit >= text.size()) return text.size();
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back to that character's
  // first byte. For the bytes 61 C3 A9 and limit 2, text[2] is a continuation and the cut becomes
  // 1.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// "<stem>_<n><ext>": the alternate name of the n-th attempt.
std::string AlternateName(const std::string& name, int n) {
  std::filesystem::path p(name);
  std::string ext = p.extension().string();
  // Cutting the original string keeps its folder part as written: "dir/a.txt" with n = 1 gives
  // "dir/a_1.txt".
  std::string base = name.substr(0, name.size() - ext.size());
  return base + "_" + std::to_string(n) + ext;
}

}  // namespace

int16_t IOErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return kIOErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kIOErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIOErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return kIOErrAccessDenied;
    case EBADF:
      return kIOErrInvalidHandle;
    default:
      // Unlisted codes are classed by direction: ENOSPC while writing becomes kIOErrDiskWrite.
      return writing ? kIOErrDiskWrite : kIOErrDiskRead;
  }
}

TDOSStr::TDOSStr(std::string fileName, tDOSMode mode, bool encryption, int lineLimit, bool errorDisplay, int options,
                 int attempts, tDOSShare share)
    : NomFich(std::move(fileName)),
      fLineLimit(lineLimit > 0 ? lineLimit : 0),
      fMode(mode),
      fShare(share),
      fEncryption(encryption),
      fErrorDisplay(errorDisplay) {
  OpenFile(options, attempts < 1 ? 1 : attempts);
}

std::unique_ptr<TDOSStr> TDOSStr::FromString(std::string text, tDOSMode mode) {
  // The default constructor is private, which std::make_unique could not reach.
  std::unique_ptr<TDOSStr> s(new TDOSStr());
  s->fMemory = true;
  s->fOpen = true;
  s->fMode = mode;
  if (mode == dosCreate) text.clear();
  s->fBuf = std::move(text);
  // A leading UTF-8 byte order mark is skipped but stays in the buffer, so Text() still contains
  // it and Position() starts at 3.
  if (mode == dosRead && s->fBuf.size() >= 3 && s->fBuf.compare(0, 3, "\xEF\xBB\xBF") == 0) s->fPos = 3;
  return s;
}

// An error in this last flush is lost with the object. A caller that needs the outcome calls Close
// first and reads IOError.
TDOSStr::~TDOSStr() { Close(); }

void TDOSStr::OpenFile(int options, int attempts) {
  IOError = 0;
  std::string name = NomFich;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const char* how = fMode == dosRead ? "rb" : (fMode == dosCreate ? "wb" : "ab");
    errno = 0;
    fFile = std::fopen(name.c_str(), how);
    if (fFile != nullptr) {
      IOError = 0;
      break;
    }
    // Saved at once, before another library call can change errno.
    int err = errno;
    IOError = IOErrorFromErrno(err, fMode != dosRead);
    // A file held by another process is tried again; other failures are final (except the alternate name).
    bool locked = err == EBUSY || err == ETXTBSY || err == EAGAIN;
    if (fMode == dosCreate && (options & kDOSOptAlternateName) != 0 && !locked) {
      // Built from NomFich rather than the previous try, so suffixes do not pile up. With three
      // attempts, "a.txt", "a_1.txt" and "a_2.txt" are tried without any pause between them.
      name = AlternateName(NomFich, attempt);
      continue;
    }
    if (!locked || attempt == attempts) break;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (fFile == nullptr) {
    // No box from this layer: the failure goes to the log, the caller reads IOError.
    if (fErrorDisplay)
      WriteLogMsg("Cannot open " + NomFich + ": " + FileErrorText(IOError), "TDOSStr", "Create", ltErr);
    // fOpen stays false, so later reads and writes answer kIOErrFileNotOpen.
    return;
  }
  // From here on NomFich is the name really opened, possibly an alternate one.
  NomFich = name;
  fOpen = true;
  if (fMode == dosRead) {
    // The whole content is kept: readers step back to earlier lines.
    char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, fFile)) > 0) fBuf.append(block, n);
    // fread also returns 0 on an error, so ferror tells it from the end of the file. What was read
    // stays usable, and the code must be checked before the first ReadLine resets it.
    if (std::ferror(fFile)) IOError = kIOErrDiskRead;
    std::fclose(fFile);
    fFile = nullptr;
    if (fBuf.size() >= 3 && fBuf.compare(0, 3, "\xEF\xBB\xBF") == 0) fPos = 3;
  } else if (fMode == dosAppend) {
    std::fseek(fFile, 0, SEEK_END);
    long end = std::ftell(fFile);
    // Starting from the existing size makes Position() count from the beginning of the file, not
    // from the first appended byte.
    fFlushed = end > 0 ? end : 0;
  }
}

bool TDOSStr::ReadLine(std::string& line, int maxChars, std::string_view strip) {
  line.clear();
  if (!fOpen || fMode != dosRead) {
    IOError = fOpen ? kIOErrNotOpenForInput : kIOErrFileNotOpen;
    return false;
  }
  IOError = 0;
  // The end of the text also returns false, but with IOError at 0, which tells it from a stream
  // that cannot be read.
  if (fPos >= fBuf.size()) return false;
  const char* data = fBuf.data();
  const size_t size = fBuf.size();
  size_t start = fPos;
  size_t end = start;
  while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
  size_t next = end;
  // CR LF counts as one line end, and a lone CR or LF as one each. The last line may have none.
  if (next < size) {
    if (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n')
      next += 2;
    else
      ++next;
  }
  fLastLineStart = start;
  // Moved past the whole line before any cut, which is why the rest of an overlong line is
  // skipped.
  fPos = next;
  ++NoLigne;
  std::string_view text(data + start, end - start);
  size_t limit = maxChars > 0 ? static_cast<size_t>(maxChars) : static_cast<size_t>(fLineLimit);
  if (limit > 0 && text.size() > limit) text = text.substr(0, Utf8Cut(text, limit));
  // Stripping follows the cut, so blanks the cut exposes go too: "ab  cd" with limit 4 and strip "
  // " gives "ab".
  if (!strip.empty()) {
    size_t n = text.size();
    while (n > 0 && InStrip(text[n - 1], strip)) --n;
    text = text.substr(0, n);
  }
  line.assign(text);
  return true;
}

// An empty result may be an empty line or the end of the stream; EndFile or ReadLine tells them
// apart.
std::string TDOSStr::ReadLn(int maxChars, std::string_view strip) {
  std::string line;
  ReadLine(line, maxChars, strip);
  return line;
}

bool TDOSStr::UnreadLine() {
  if (fMode != dosRead || fLastLineStart == SIZE_MAX) return false;
  fPos = fLastLineStart;
  // SIZE_MAX means there is no line to put back, so a second call without a read in between
  // returns false.
  fLastLineStart = SIZE_MAX;
  --NoLigne;
  return true;
}

int TDOSStr::Write(std::string_view text) {
  if (!fOpen || fMode == dosRead) {
    IOError = fOpen ? kIOErrNotOpenForOutput : kIOErrFileNotOpen;
    return 0;
  }
  IOError = 0;
  fBuf.append(text);
  // Success usually means the text is buffered, not yet in the file. A disk error may therefore
  // surface only in a later write, Flush or Close.
  if (!FlushIfLarge()) return 0;
  return static_cast<int>(text.size());
}

int TDOSStr::WriteLn(std::string_view text, int count) {
  if (!fOpen || fMode == dosRead) {
    IOError = fOpen ? kIOErrNotOpenForOutput : kIOErrFileNotOpen;
    return 0;
  }
  IOError = 0;
  size_t before = fBuf.size();
  // A count beyond the text's length writes the whole text. Count 3 with "abcdef" and the default
  // line end writes 5 bytes.
  if (count > 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
  fBuf.append(text);
  if (count == 0) fBuf.push_back(';');
  fBuf.append(LineEnd);
  // Must be computed before FlushIfLarge, which may empty fBuf.
  int written = static_cast<int>(fBuf.size() - before);
  ++NoLigne;
  if (!FlushIfLarge()) return 0;
  return written;
}

bool TDOSStr::FlushIfLarge() {
  if (fMemory || fBuf.size() < kFlushThreshold) return true;
  return Flush();
}

bool TDOSStr::Flush() {
  // fFile is already null on a read stream, so its loaded content is not written anywhere.
  if (fMemory || fFile == nullptr || fBuf.empty()) return true;
  size_t n = std::fwrite(fBuf.data(), 1, fBuf.size(), fFile);
  fFlushed += static_cast<int64_t>(n);
  bool ok = n == fBuf.size();
  // Emptied whatever the outcome, so a partly written block is not sent a second time.
  fBuf.clear();
  if (ok && std::fflush(fFile) != 0) ok = false;
  if (!ok) IOError = IOErrorFromErrno(errno, true);
  return ok;
}

void TDOSStr::Close() {
  if (!fOpen) return;
  if (fFile != nullptr) {
    Flush();
    // fclose can report a late write error; an error already in IOError is kept in preference to
    // it.
    if (std::fclose(fFile) != 0 && IOError == 0) IOError = IOErrorFromErrno(errno, true);
    fFile = nullptr;
  }
  // A memory stream stays open after Close, so its text can still be read, taken or extended.
  if (!fMemory) {
    fOpen = false;
    if (fMode == dosRead) {
      fBuf.clear();
      fBuf.shrink_to_fit();
      fPos = 0;
    }
  }
}

bool TDOSStr::EndFile() const {
  if (fMode != dosRead) return true;
  return !fOpen || fPos >= fBuf.size();
}

int64_t TDOSStr::Position() const {
  if (fMode == dosRead) return static_cast<int64_t>(fPos);
  // Pending bytes count as written, so the position does not change when the buffer is flushed.
  return fFlushed + static_cast<int64_t>(fBuf.size());
}

bool TDOSStr::Seek(int64_t position) {
  if (fMode != dosRead || !fOpen) return false;
  if (position < 0) position = 0;
  fPos = static_cast<size_t>(position) > fBuf.size() ? fBuf.size() : static_cast<size_t>(position);
  // The remembered line start no longer belongs to the new position, and UnreadLine would jump
  // back to it. NoLigne is left as it was.
  fLastLineStart = SIZE_MAX;
  return true;
}

std::string TDOSStr::TakeText() {
  std::string out;
  // The swap hands the text over without copying it and leaves fBuf empty.
  out.swap(fBuf);
  fPos = 0;
  fLastLineStart = SIZE_MAX;
  return out;
}

std::string FileErrorText(int16_t code) {
  if (code >= 201 && code <= 210) return "Unexpected error while reading file";
  const char* key = nullptr;
  switch (code) {
    case 0:
      key = "NoError";
      break;
    case 2:
      key = "FileNotFound";
      break;
    case 3:
      key = "PathNotFound";
      break;
    case 4:
      key = "TooManyOpenFiles";
      break;
    case 5:
      key = "FileAccessDenied";
      break;
    case 6:
      key = "InvalidFileHandle";
      break;
    case 12:
      key = "InvalidFileAccessCode";
      break;
    case 15:
      key = "InvalidDriveNumber";
      break;
    case 16:
      key = "CannotRemoveCurrentDir";
      break;
    case 17:
      key = "CannotRenameAcrossDrives";
      break;
    case 100:
      key = "DiskReadError";
      break;
    case 101:
      key = "DiskWriteError";
      break;
    case 102:
      key = "FileNotAssigned";
      break;
    case 103:
      key = "FileNotOpen";
      break;
    case 104:
      key = "FileNotOpenForInput";
      break;
    case 105:
      key = "FileNotOpenForOutput";
      break;
    case 106:
      key = "InvalidNumericFormat";
      break;
    default:
      break;
  }
  if (key != nullptr) return T(key);
  // A code without a key, such as 7, gives the general text followed by " 7".
  return T("UnregisteredI_OError") + " " + std::to_string(code);
}

}  // namespace tarvik
