/*
 * Runs operations on whole files and folders and turns their failures into codes, booleans or
 * empty results. Filesystem calls take an error_code, so a refused operation does not throw.
 * Delete, move and rename share one pattern: the thread's IOError is cleared, the operation is
 * tried, and a failure ends in Fail5 after its box. The check of an output path combines the
 * same-file test with the write probe, which creates and removes a real file. The installed folder
 * opener is shared state, guarded by a mutex.
 */
#include "util/files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>

#include "util/core/global_vars.h"
#include "util/core/hash_digests.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBoxYesNoQuestion = kMbYesNo | kMbIconQuestion;  // 36
constexpr uint16_t kBoxWarning = kMbOK | kMbIconWarning;            // 48

fs::path FsPath(std::string_view p) { return fs::path(std::string(p)); }

// The system error of a failed call in the file error numbering (a target that exists has its own number).
int16_t SysError(int err, bool writing) {
  if (err == EEXIST) return kIOErrFileExists;
  int16_t code = IOErrorFromErrno(err, writing);
  // Callers read 0 as success, so a failure whose errno is 0 is reported as 5.
  return code != 0 ? code : kIOErrAccessDenied;
}

int Fail5() {
  ThreadGlobalVars().IOError = kIOErrAccessDenied;
  return kIOErrAccessDenied;
}

// The entry itself is judged, not what a link points to: a dangling link or a link to a folder
// passes. So does anything else that exists and is not a folder, a pipe for example.
bool IsRegularOrLink(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(p, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

// Moves a file; a rename across file systems fails, so the file is then copied and the source removed.
bool MoveOneFile(const fs::path& src, const fs::path& dst) {
  // rename() replaces an existing target without a word, so the caller must have made sure that
  // dst is free.
  if (::rename(src.c_str(), dst.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  std::error_code ec;
  if (!fs::copy_file(src, dst, fs::copy_options::none, ec)) return false;
  fs::last_write_time(dst, fs::last_write_time(src, ec), ec);
  // If the source cannot be removed, the copy is deleted again, so that the file does not stay in
  // both places.
  if (!fs::remove(src, ec)) {
    fs::remove(dst, ec);
    return false;
  }
  return true;
}

// Whether a file is in use: opening it for reading fails.
bool FileInUse(std::string_view path) { return FileIsLocked(path, false) != 0 || FichEnUsage(path, 0) != 0; }

std::mutex& OpenerMutex() {
  static std::mutex m;
  return m;
}
TFolderOpener& Opener() {
  static TFolderOpener opener;
  return opener;
}

std::string RandomHexName() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(32);
  // Two 64-bit values of 16 digits each make 32 characters, lowest four bits first: a value ending
  // in 1F starts its half with "F1".
  for (int i = 0; i < 2; ++i) {
    uint64_t v = gen();
    for (int k = 0; k < 16; ++k, v >>= 4) out.push_back(kHex[v & 15]);
  }
  return out;
}

// The stream's open code as a write-access answer: 0 writable (1), 1 nothing (0), else the code.
int WriteAccessResult(int16_t code) { return code == 0 ? 1 : code == 1 ? 0 : code; }

TDate TimeToTDate(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return kDefaultDate;
  // The TDate gets two digits of the year: for 2024 tm_year is 124, and (124 + 1900) % 100 gives
  // 24. tm_mon counts from 0, the month from 1.
  return MakeTDate((tm.tm_year + 1900) % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace

int ConfirmOverwrite(const std::string& fileText, const std::string& caption) {
  return MessageBoxSafe(T("FileXXExistsOverwrite", {fileText}), caption.empty() ? T("WritingFile") : caption,
                        kBoxYesNoQuestion);
}

bool OverwriteAllowed(uint8_t displayMode, const std::string& path, const std::string& caption) {
  if (!FichExiste(path)) return true;
  return ConfirmOverwrite(displayMode == 2 ? NomFichSansChemin(path) : path, caption) == kIdYes;
}

int EffaceFich(std::string_view path, bool show) {
  ThreadGlobalVars().IOError = 0;
  fs::path p = FsPath(path);
  // unlink() removes a link and leaves its target alone. A path that does not exist fails like a
  // refused deletion, with 5.
  if (!path.empty() && IsRegularOrLink(p) && ::unlink(p.c_str()) == 0) return 0;
  if (show)
    MessageBoxSafe(std::string(path) + ": \r\n" + T("FileDeletionFailed"), T("DeletingFile"), kBoxWarning);
  return Fail5();
}

namespace {
// With S as the date stamp, a taken "report.txt" leads to "report_S.txt", then "report_S_2.txt"
// and so on up to "report_S_999.txt". The status is read without following links, so a dangling
// link counts as taken too. The last name is returned untested, so DeplaceFich needs its own test.
fs::path FreeMoveTargetPath(const fs::path& aTarget) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(aTarget, ec))) return aTarget;
  // The existing target stays: the moved file goes beside it under a dated name.
  const std::string stamp =
      NomFichValide(DateStr(GetTDateNow(), "dd/mm/yy hh:nn:ss", ThreadGlobalVars().IsDateUS), false, false);
  const std::string stem = aTarget.stem().string();
  const std::string ext = aTarget.extension().string();  // with its "."
  fs::path candidate = aTarget.parent_path() / (stem + "_" + stamp + ext);
  // Two moves within one second would give the same dated name and the second would replace the first moved
  // file: a count follows the date then.
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)) && n < 1000; ++n)
    candidate = aTarget.parent_path() / (stem + "_" + stamp + "_" + std::to_string(n) + ext);
  return candidate;
}
}  // namespace

std::string FreeMoveTarget(std::string_view target) {
  return target.empty() ? std::string() : FreeMoveTargetPath(FsPath(target)).string();
}

int DeplaceFich(std::string_view source, std::string_view target, bool show) {
  ThreadGlobalVars().IOError = 0;
  fs::path src = FsPath(source);
  fs::path dst = FsPath(target);
  bool ok = !source.empty() && !target.empty() && IsRegularOrLink(src);
  if (ok) {
    std::error_code ec;
    dst = FreeMoveTargetPath(dst);
    // FreeMoveTargetPath may return a taken name after its last try; without this test rename()
    // would replace that file.
    ok = !fs::exists(fs::symlink_status(dst, ec));
    ok = ok && MoveOneFile(src, dst);
  }
  if (ok) return 0;
  if (show) MessageBoxSafe(std::string(source) + ": \r\n" + T("FileMoveFailed"), T("MovingFile"), kBoxWarning);
  return Fail5();
}

int RenommeFich(std::string_view path, std::string_view newName) {
  ThreadGlobalVars().IOError = 0;
  const std::string target = AddChemin(CheminFich(false, path), newName);
  fs::path src = FsPath(path), dst = FsPath(target);
  std::error_code ec;
  // A separator or ".." in the new name would lead out of the file's folder, so "../b.txt" is
  // refused.
  bool ok = !newName.empty() && newName.find_first_of("/\\") == std::string_view::npos && newName != "." &&
            newName != ".." && IsRegularOrLink(src);
  if (ok && fs::exists(fs::symlink_status(dst, ec))) {
    // Only a change of case of the same file may land on an existing name.
    ok = fs::equivalent(src, dst, ec) && !ec;
  }
  ok = ok && ::rename(src.c_str(), dst.c_str()) == 0;
  if (ok) return 0;
  MessageBoxSafe(T("RenameFileFailed", {std::string(path), target}), T("RenameFile"), kBoxWarning);
  return Fail5();
}

int CopieFich(std::string_view source, std::string_view target, bool keepDate) {
  fs::path src = FsPath(source), dst = FsPath(target);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dst, ec))) return kIOErrFileExists;
  // copy_file can return false with an empty ec; EIO then stands in, which SysError maps to 101.
  if (!fs::copy_file(src, dst, fs::copy_options::none, ec)) return SysError(ec ? ec.value() : EIO, true);
  if (keepDate) {
    auto t = fs::last_write_time(src, ec);
    if (!ec) fs::last_write_time(dst, t, ec);
    if (ec) return SysError(ec.value(), true);
  }
  return 0;
}

// This platform's open has no share mode that denies others the right to write: a file another program writes
// opens for reading all the same, so only an open the system refuses (no permission, an executable in use) counts.
int FileIsLocked(std::string_view path, bool write) {
  fs::path p = FsPath(path);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(p, ec)) return 0;
  int fd = ::open(p.c_str(), (write ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return 1;
  ::close(fd);
  return 0;
}

bool SameFileSize(std::string_view first, std::string_view second) {
  std::error_code ec1, ec2;
  auto s1 = fs::file_size(FsPath(first), ec1);
  auto s2 = fs::file_size(FsPath(second), ec2);
  return !ec1 && !ec2 && s1 == s2;
}

bool CompareFile(std::string_view first, std::string_view second) {
  if (!FichExiste(first) || !FichExiste(second)) return false;
  std::error_code ec;
  if (fs::equivalent(FsPath(first), FsPath(second), ec) && !ec) return true;
  if (!SameFileSize(first, second)) return false;
  std::ifstream a(FsPath(first), std::ios::binary), b(FsPath(second), std::ios::binary);
  if (a && b) {
    std::array<char, 64 * 1024> ba, bb;
    while (true) {
      // A short read still reports its bytes through gcount(). Two equal files of 100000 bytes
      // give blocks of 65536 and 34464, then 0, which ends the comparison with true.
      a.read(ba.data(), ba.size());
      b.read(bb.data(), bb.size());
      const std::streamsize na = a.gcount(), nb = b.gcount();
      if (na != nb) return false;
      if (na == 0) return true;
      if (std::char_traits<char>::compare(ba.data(), bb.data(), static_cast<size_t>(na)) != 0) return false;
      if (a.bad() || b.bad()) break;
    }
  }
  const std::string message = FileErrorText(kIOErrDiskRead);
  MessageBoxSafe(message + ". " + T("CompareFilesAccessDenied", {std::string(first), std::string(second)}),
                 T("CompareFilesError"), kBoxWarning);
  WriteLogMsg(message, "Util.FileD", "CompareFile", ltWarn);
  return false;
}

std::string FileMD5(std::string_view path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) return {};
  TMd5 md5;
  std::array<char, 64 * 1024> buf;
  while (in) {
    in.read(buf.data(), buf.size());
    // The last block usually ends in a failed read, yet its bytes count: hashing them before the
    // loop tests the stream again keeps them. An empty file gives the digest of no bytes, not an
    // empty text.
    if (in.gcount() > 0) md5.Update(buf.data(), static_cast<size_t>(in.gcount()));
  }
  // The end of the file sets eofbit and failbit, while badbit marks a real read error, so a
  // partial digest is not returned.
  if (in.bad()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
  for (const uint8_t b : md5.Final()) {
    result.push_back(kHex[b >> 4]);
    result.push_back(kHex[b & 15]);
  }
  return result;
}

bool CheckFileMD5(std::string_view path, std::string_view expectedDigest) {
  std::string_view expected = TrimSpacesView(expectedDigest);
  if (expected.empty() || !FichExiste(path) || FileInUse(path)) return false;
  const std::string digest = FileMD5(path);
  return !digest.empty() && SameTextAscii(digest, expected);
}

bool DeleteDirectory(std::string_view folder) {
  if (TrimSpacesView(folder).empty()) return false;
  fs::path p = FsPath(folder);
  std::error_code ec;
  // A link to a folder is not the folder: its target is never emptied.
  fs::file_status st = fs::symlink_status(p, ec);
  if (ec || !fs::is_directory(st)) return false;
  // Not all or nothing: when one entry cannot be removed, false is returned although others may
  // already be gone.
  fs::remove_all(p, ec);
  return !ec;
}

int TestWriteAccess(std::string_view path) {
  if (TrimSpacesView(path).empty()) return 0;
  std::error_code ec;
  fs::path full = fs::absolute(FsPath(path), ec);
  if (ec) return 0;
  const bool endsWithSeparator = path.back() == '/' || path.back() == '\\';
  // A path ending with a separator is probed even when no such folder exists; the creation then
  // fails and the stream's code decides the result.
  if (fs::is_directory(full, ec) || endsWithSeparator) {
    const std::string probe = AddChemin(full.string(), RandomHexName());
    int result;
    {
      TDOSStr stream(probe, dosCreate, false, 0, false, 0, 2, dosDenyWrite);
      result = WriteAccessResult(stream.IOError);
      stream.Close();
      // A write error may show up only at closing, so success is confirmed after Close().
      if (result == 1 && stream.IOError != 0) result = stream.IOError;
    }
    if (FichExiste(probe)) ::unlink(probe.c_str());
    return result;
  }
  if (fs::is_regular_file(full, ec)) {
    // Opened for writing at its end and closed without a byte written: the file is not changed.
    TDOSStr stream(full.string(), dosAppend, false, 0, false, 0, 2, dosDenyWrite);
    return WriteAccessResult(stream.IOError);
  }
  return 0;
}

void SetFolderOpener(TFolderOpener opener) {
  std::lock_guard lock(OpenerMutex());
  Opener() = std::move(opener);
}

bool ExploreDir(const std::string& folder) {
  if (!DossierExiste(folder)) {
    const std::string text =
        GetLocalizedPath(folder) + "\r\n\r\n" + T("DirectoryNotExists") + "\r\n\r\n" + T("WouldYouLikeToAddIt");
    if (MessageBoxSafe(text, T("OpenDirForm"), kMbYesNo) != kIdYes) return false;
    std::error_code ec;
    // Creates one level only: when the parent folder is missing too, this fails and the method
    // returns false.
    fs::create_directory(FsPath(folder), ec);
    if (ec) return false;
  }
  TFolderOpener opener;
  {
    std::lock_guard lock(OpenerMutex());
    // The opener is copied under the lock and called after its release. Called under the lock, an
    // opener that itself uses SetFolderOpener would lock the same non-recursive mutex twice.
    opener = Opener();
  }
  if (opener) return opener(folder);
  WriteLogMsg("Open folder " + folder, "Util.FileD", "ExploreDir", ltNorm);
  return true;
}

int ConfirmArchiveFile(const std::string& folder, const std::string& name) {
  const std::string path = AddChemin(folder, name);
  std::error_code ec;
  if (!fs::exists(FsPath(path), ec)) return kIdYes;
  return MessageBoxSafe(T("FileArchiveConfirmation", {path}), T("Warning"), kBoxYesNoQuestion);
}

int SetFileDate(std::string_view path, const TDate& date) {
  fs::path p = FsPath(path);
  int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return 2;
  std::tm tm{};
  tm.tm_year = FullYear(date.Year) - 1900;
  tm.tm_mon = date.Month - 1;
  tm.tm_mday = date.Day;
  tm.tm_hour = date.Hour;
  tm.tm_min = date.Minute;
  tm.tm_sec = date.Second;
  // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 would shift
  // summer dates by an hour. mktime also carries fields that are too large: 31 April becomes 1
  // May.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  int result = 0;
  if (t == static_cast<std::time_t>(-1)) {
    result = kIOErrAccessDenied;
  } else {
    struct timespec times[2];
    times[0].tv_sec = 0;
    // The first entry is the access time, which UTIME_OMIT leaves unchanged; the second is the
    // last-write time.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    if (::futimens(fd, times) != 0) result = SysError(errno, true);
  }
  ::close(fd);
  return result;
}

TDate GetFileDate(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return kDefaultDate;
  return TimeToTDate(st.st_mtime);
}

// Example: 15 March 2024, 14:30:45 packs as 44, 3, 15, 14, 30 and 22, which is 0x586F73D6. Seconds
// are halved to fit five bits, so 45 comes back as 44. A year before 1980 is stored as 1980.
uint32_t TDateToFileDate(const TDate& date) {
  const int year = FullYear(date.Year);
  const uint32_t y = year >= 1980 ? static_cast<uint32_t>(year - 1980) : 0;
  return (y << 25) | (static_cast<uint32_t>(date.Month & 15) << 21) | (static_cast<uint32_t>(date.Day & 31) << 16) |
         (static_cast<uint32_t>(date.Hour & 31) << 11) | (static_cast<uint32_t>(date.Minute & 63) << 5) |
         static_cast<uint32_t>((date.Second / 2) & 31);
}

TDate FileDateToTDate(uint32_t fileDate) {
  const int year = 1980 + static_cast<int>(fileDate >> 25);
  const int month = static_cast<int>((fileDate >> 21) & 15);
  const int day = static_cast<int>((fileDate >> 16) & 31);
  const int hour = static_cast<int>((fileDate >> 11) & 31);
  const int minute = static_cast<int>((fileDate >> 5) & 63);
  const int second = static_cast<int>(fileDate & 31) * 2;
  TDateTime dt = 0;
  // The fields can hold values that no date has, month 15 or minute 63 for instance, so the
  // encoder's answer is checked and a refusal becomes 0.
  if (!TryEncodeDateTime(year, month, day, hour, minute, second, 0, dt)) dt = 0;
  return DateTimeToTDate(0, dt);
}

bool GetFileVersion(std::string_view, uint32_t&, uint32_t&, uint32_t&, uint32_t&) { return false; }

std::string FindExecutableFor(std::string_view, std::string_view) { return {}; }

// The first line decides between three layouts: a PVObject block with a Comment line, a line of
// ";" fields starting with "pv", or a plain line whose first two characters are dropped.
std::string ObjFileComment(const std::string& path, const std::string& altPath) {
  std::string file = path;
  if (!FichExiste(file)) {
    file = altPath;
    if (altPath.empty() || !FichExiste(file)) return {};
  }
  TDOSStr stream(file, dosRead, false, 255, true, 0, 1);
  if (stream.IOError != 0) return {};
  std::string line;
  if (!stream.ReadLine(line)) return {};
  auto startsWith = [](std::string_view text, std::string_view head) {
    return text.size() >= head.size() && SameTextAscii(text.substr(0, head.size()), head);
  };
  std::string result;
  // This test has to come before the one for "pv": case is ignored, so a PVObject line would match
  // that one too.
  if (startsWith(line, "PVObject")) {
    std::string next;
    while (stream.ReadLine(next)) {
      std::string_view t = TrimSpacesView(next);
      if (startsWith(t, "End")) break;
      if (startsWith(t, "Comment")) {
        const size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
          // The comment ends at a second "=": "Comment=Roof A=12" gives "Roof A".
          const size_t eq2 = t.find('=', eq + 1);
          result = std::string(t.substr(eq + 1, eq2 == std::string_view::npos ? std::string_view::npos : eq2 - eq - 1));
        }
        break;
      }
    }
  } else if (startsWith(line, "pv")) {
    const size_t s1 = line.find(';');
    if (s1 != std::string::npos) {
      const size_t s2 = line.find(';', s1 + 1);
      result = line.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
    }
  } else {
    result = line.size() > 2 ? line.substr(2) : std::string();
  }
  // Applied to all three layouts: "Roof A; /" becomes "Roof A", and a comment made only of these
  // characters becomes empty.
  while (!result.empty() && std::string_view("\n\r /;").find(result.back()) != std::string_view::npos)
    result.pop_back();
  return result;
}

bool SameFile(std::string_view first, std::string_view second) {
  std::error_code ec;
  const bool same = fs::equivalent(FsPath(first), FsPath(second), ec);
  return !ec && same;
}

std::string OutputOverwritesInput(std::string_view aOutput, const std::vector<std::string>& aInputs) {
  // An output that does not exist yet matches no input, so a new file passes. The first match is
  // returned as the caller wrote it.
  for (const std::string& in : aInputs)
    if (!in.empty() && SameFile(aOutput, in)) return in;
  return {};
}

TOutputPathCheck CheckOutputPath(std::string_view aOutput, const std::vector<std::string>& aInputs,
                                 std::string_view aExtension) {
  TOutputPathCheck r;
  // Each refusal returns a copy of r as filled so far: the later ones carry Path, opNoName does
  // not. The first broken rule decides the error.
  const auto fail = [&r](tOutputPathError aError, std::string aMessage) {
    r.Error = aError;
    r.Message = std::move(aMessage);
    return r;
  };
  std::error_code ec;
  const std::string name(aOutput);
  const fs::path path = name.empty() ? fs::path() : fs::absolute(FsPath(name), ec).lexically_normal();
  if (ec || name.empty() || !path.has_filename() || name.back() == '/' || fs::is_directory(path, ec))
    return fail(tOutputPathError::opNoName, "'" + name + "' is no file name to write");
  r.Path = path.string();
  if (!aExtension.empty()) {
    const std::string ext = path.extension().string();
    // extension() includes the dot, so aExtension must have it as well: "pdf" would refuse every
    // name.
    if (!SameTextAscii(ext, aExtension))
      return fail(tOutputPathError::opBadExtension,
                  "the file " + r.Path + " must end with " + std::string(aExtension));
  }
  const fs::path folder = path.parent_path();
  if (!fs::is_directory(folder, ec))
    return fail(tOutputPathError::opNoFolder, "the folder " + folder.string() + " does not exist");
  if (const std::string input = OutputOverwritesInput(r.Path, aInputs); !input.empty()) {
    r.Input = input;
    return fail(tOutputPathError::opIsInput,
                "the file " + r.Path + " is one the command reads (" + input + "): it is not replaced");
  }
  // The added "/" selects the folder branch of TestWriteAccess; only 1 passes, while 0 and the
  // error codes count as refusal.
  if (TestWriteAccess(folder.string() + "/") != 1)
    return fail(tOutputPathError::opNotWritable, "the folder " + folder.string() + " cannot be written");
  return r;
}

int16_t CreateFileExclusive(const std::string& aPath) {
  // With O_EXCL a dangling link of that name also counts as taken. On success the empty file
  // stays, for the caller to fill or delete; 0644 is further reduced by the umask.
  const int fd = ::open(aPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? kIOErrFileExists : IOErrorFromErrno(errno, true);
  ::close(fd);
  return kIOErrNone;
}

}  // namespace tarvik
