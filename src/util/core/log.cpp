/*
 * WriteLogMsg takes gLogMutex, then hands the entry to the global TLogFile, which formats and
 * writes it at once, or, from the command line, condenses it to one line for the standard error.
 * That echo passes through TLogEchoHold, which can keep lines back for a thread or the whole
 * process until Release sends them on. A TLogFile opens and locks a file with an Err name, prunes
 * old files and settles the name in its destructor. WriteLog takes no lock itself, so users of the
 * global log hold gLogMutex; gEchoMutex may be taken inside it, never the other way round.
 */
#include "util/core/log.h"
#include "util/core/log_echo_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/zip_archive.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::mutex gLogMutex;            // guards the global log and every write to it
std::unique_ptr<TLogFile> gLog;  // the global log
std::function<std::chrono::system_clock::time_point()> gNowSource;
std::function<uint64_t()> gTickSource;
thread_local bool tlsReportingLogFailure = false;  // a failure to write the log is reported once, not in a loop

std::chrono::system_clock::time_point LogNow() { return gNowSource ? gNowSource() : std::chrono::system_clock::now(); }
uint64_t LogTick() { return gTickSource ? gTickSource() : TickCount64(); }

std::tm LocalTm(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // localtime_r fills the caller's own structure, so threads do not share a static buffer.
  localtime_r(&tt, &tm);
  return tm;
}

// Appends the two lowest decimal digits, zero-padded: 7 gives "07" and 123 gives "23". The value
// must not be negative.
void Put2(std::string& s, int v) {
  s.push_back(static_cast<char>('0' + (v / 10) % 10));
  s.push_back(static_cast<char>('0' + v % 10));
}
void Put4(std::string& s, int v) {
  Put2(s, (v / 100) % 100);
  Put2(s, v % 100);
}

// For 5 March 2024, 09:02:07 this gives "20240305_0902", and "20240305_090207" from the command
// line. Largest unit first and fixed widths make name order the same as time order, which
// EraseOldFiles relies on.
std::string BaseNameFor(std::chrono::system_clock::time_point now) {
  std::tm tm = LocalTm(now);
  std::string s;
  Put4(s, tm.tm_year + 1900);
  Put2(s, tm.tm_mon + 1);
  Put2(s, tm.tm_mday);
  s += '_';
  Put2(s, tm.tm_hour);
  Put2(s, tm.tm_min);
  if (RuntimeEnv().RunContext == rcCommandLine) Put2(s, tm.tm_sec);
  return s;
}

// "name.log" -> "name_<n>.log" for the alternate names of the later attempts.
std::string AlternateName(const std::string& path, int attempt) {
  if (attempt <= 1) return path;
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  // A dot inside a folder name is not an extension: "/a.b/run" becomes "/a.b/run_2".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "_" + std::to_string(attempt) + path.substr(dot);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Ignores case, and refuses a bare ".log" since something must precede the extension.
bool IsLogFileName(const std::string& name) {
  return name.size() > 4 && Upper(std::string_view(name).substr(name.size() - 4)) == ".LOG";
}

// 61005 ms gives "61.005 sec" when the decimal separator is a point; the remainder 5 is padded
// digit by digit to "005".
std::string ElapsedText(uint64_t ms) {
  // Seconds with 3 decimals, written exactly from the milliseconds.
  std::string s = std::to_string(ms / 1000);
  const auto& g = ThreadGlobalVars();
  s += g.DecCarW ? g.DecCar : '.';
  char frac[4];
  uint64_t f = ms % 1000;
  frac[0] = static_cast<char>('0' + f / 100);
  frac[1] = static_cast<char>('0' + (f / 10) % 10);
  frac[2] = static_cast<char>('0' + f % 10);
  s.append(frac, 3);
  return s + " sec";
}

void AppendColumn(std::string& prefix, std::string_view text, int width) {
  if (width == 0) {
    // Width 0 with an empty text leaves out the bar as well, so the entry has one column fewer.
    if (text.empty()) return;
    prefix += text;
  } else if (width > 0) {
    prefix += FixLengthLeft(text, width);
  } else {
    prefix += text;
  }
  prefix += '|';
}

bool LevelPasses(int enabled, tLogType level) {
  switch (enabled) {
    case 0:
      return false;
    case 1:
      return level != ltErr;
    case 2:
      return level != ltWarn && level != ltErr;
    default:
      return true;
  }
}

}  // namespace

void TLogFile::SetClockForTesting(std::function<std::chrono::system_clock::time_point()> now,
                                  std::function<uint64_t()> tick) {
  // WriteLogMsg reads both sources under this lock, so they cannot be replaced in the middle of an
  // entry.
  std::lock_guard lock(gLogMutex);
  gNowSource = std::move(now);
  gTickSource = std::move(tick);
}

TLogFile::TLogFile(const std::string& aChemin, int aNCContext1, int aNCContext2, int aNFilesKept, int aNFilesErrKept)
    : NFilesKept(aNFilesKept), NFilesErrKept(aNFilesErrKept), NCContext1(aNCContext1), NCContext2(aNCContext2) {
  fFolder = aChemin.empty() ? GetProgramDir() : aChemin;
  if (!fFolder.empty() && fFolder.back() != '/') fFolder += '/';
  const auto now = LogNow();
  const std::string baseName = fFolder + BaseNameFor(now) + "Err.log";
  std::error_code ec;
  // Must be asked before the open below, whose O_CREAT would make the answer true every time.
  const bool existed = fs::exists(baseName, ec);

  fs::create_directories(fFolder, ec);
  if (ec) {
    IOError = IOErrorFromErrno(ec.value(), true);
    MessageBoxSafe("Error " + FileErrorText(static_cast<int16_t>(IOError)) + " during Log file Creation", "Error",
                   kMbOK | kMbIconWarning);
    return;
  }

  // Another run (or a locked file) holds the name: try the next alternate name right away.
  int lastErr = 0;
  for (int attempt = 1; attempt <= kLogOpenAttempts && fFd < 0; ++attempt) {
    const std::string name = AlternateName(baseName, attempt);
    // No O_TRUNC here: the file may belong to a running log, so it is emptied only once the lock
    // is held.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      lastErr = errno;
      continue;
    }
    // Other writers are denied: a file that another log holds is left alone (and not emptied).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
      lastErr = errno;
      ::close(fd);
      continue;
    }
    fFd = fd;
    fFileName = name;
  }
  if (fFd < 0) {
    IOError = IOErrorFromErrno(lastErr != 0 ? lastErr : EACCES, true);
    MessageBoxSafe("Error " + FileErrorText(static_cast<int16_t>(IOError)) + " during Log file Creation", "Error",
                   kMbOK | kMbIconWarning);
    return;
  }

  // Set before the first WriteLog, which would otherwise measure the elapsed time from tick 0 and
  // write a false pause line.
  LastTime = LogTick();
  const TRuntimeEnv& env = RuntimeEnv();
  std::tm tm = LocalTm(now);
  // Both moments in the user's short date and long time (the C locale's "dd/mm/yyyy hh:nn:ss" by default).
  const TDate opened = MakeTDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string first = DateStr(opened, "c") + ", Open Tarvik " + RuntimeVersion().ToString() + " of " +
                      DateStr(env.ReleaseDate, "c") + ";\r\n";
  // The heading goes straight to the file, without time, level or context columns, and is counted
  // by hand on the next line.
  WriteRaw(first);
  NLines = 1;
  WriteLog("Open Log file", "TLogFile", "", ltNorm);

  // Pruning is skipped when the base name was already there. A failed removal sets IOError, and
  // the file then keeps its Err name.
  if (!existed) {
    EraseOldFiles();
    if (IOError != 0) KeepError = true;
  }
}

TLogFile::~TLogFile() {
  // Nothing to close or rename when the constructor could not open a file.
  if (fFd < 0) return;
  NLines = 1;  // the closing entry is written even after the line limit
  WriteLog("Close Log file", "TLogFile", "Destroy", ltNorm);
  ::close(fFd);  // releases the lock too
  fFd = -1;
  if (!KeepError) {
    // The last "Err" of the file name goes ("…0902Err.log" -> "…0902.log", "…Err_2.log" -> "…_2.log").
    size_t slash = fFileName.rfind('/');
    size_t pos = fFileName.rfind("Err");
    // The match must lie after the last slash, or an "Err" in a folder name would be cut out of
    // the path.
    if (pos != std::string::npos && (slash == std::string::npos || pos > slash)) {
      std::string target = fFileName.substr(0, pos) + fFileName.substr(pos + 3);
      std::error_code ec;
      fs::rename(fFileName, target, ec);  // a failed move leaves the "Err" name
      if (!ec) fFileName = target;
    }
  }
}

// Loops because write may take only part of the text or be interrupted by a signal. On failure the
// part already written stays in the file and IOError holds the reason.
bool TLogFile::WriteRaw(const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fFd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      IOError = IOErrorFromErrno(errno, true);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool TLogFile::WriteLog(std::string_view aLog, std::string_view aContext1, std::string_view aContext2,
                        tLogType aLogType) {
  // A dropped entry returns true: false is kept for write failures, which WriteLogMsg reports to
  // the user.
  if (fFd < 0 || NLines >= MaxLogLines) return true;
  if ((aLogType == ltTst || aLogType == ltDev) && !RuntimeEnv().Debug) return true;

  std::string out;
  const uint64_t now = LogTick();
  // A pause of more than a second gets its own line before the entry. The first test keeps the
  // unsigned subtraction from wrapping to a huge value if the tick went back.
  if (now >= LastTime && now - LastTime > 1000 && EnableTimeLog) {
    // Eight blanks stand under hh:mm:ss and four under the level tag. Negative widths count as 0
    // here, because a cast to size_t would turn -1 into an enormous length.
    out.append(8, ' ');
    out += "|    |";
    out.append(static_cast<size_t>(std::max(NCContext1, 0)), ' ');
    out += '|';
    out.append(static_cast<size_t>(std::max(NCContext2, 0)), ' ');
    out += '|';
    out += ElapsedText(now - LastTime);
    out += ";\r\n";
    ++NLines;
  }
  LastTime = now;

  std::tm tm = LocalTm(LogNow());
  std::string prefix;
  Put2(prefix, tm.tm_hour), prefix += ':', Put2(prefix, tm.tm_min), prefix += ':', Put2(prefix, tm.tm_sec);
  prefix += '|';
  // A level above ltErr is tagged as ltErr, which keeps the index inside the seven tags.
  prefix += LogLevelTag[aLogType <= ltErr ? aLogType : ltErr];
  prefix += '|';
  AppendColumn(prefix, aContext1, NCContext1);
  AppendColumn(prefix, aContext2, NCContext2);

  // One line per line of the message (a CR before an LF is dropped); continuation lines keep only the bars.
  size_t start = 0;
  bool firstLine = true;
  // Runs at least once, so an empty message still gives a line. "a\r\nb" gives two lines, and
  // "a\n" gives "a" followed by a line with only the bars.
  while (true) {
    size_t lf = aLog.find('\n', start);
    std::string_view line = aLog.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!firstLine) {
      for (char& c : prefix)
        if (c != '|') c = ' ';
    }
    out += prefix;
    out += line;
    out += "\r\n";
    ++NLines;
    firstLine = false;
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  // The limit is tested between entries, so a long message may run past it but is never cut. The
  // notice appears once, since later calls return at the top.
  if (NLines >= MaxLogLines) {
    for (char& c : prefix)
      if (c != '|') c = ' ';
    out += prefix + "*** Maximum NLines = " + std::to_string(MaxLogLines) + " attained for Logs ***;\r\n";
  }
  return WriteRaw(out);
}

void TLogFile::EraseOldFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = it->path().filename().string();
    if (IsLogFileName(name)) names.push_back(std::move(name));
  }
  // Folding the case keeps the order independent of how the names are written; index 0 is then the
  // oldest.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  // Newest first, down to the second oldest: the oldest file of the folder is never removed.
  int errKept = 0, normKept = 0;
  // With 7 normal files and NFilesKept = 5, indexes 6 to 3 are kept, 2 and 1 are removed and 0 is
  // never visited, so 5 remain. That spared file is why the tests below subtract 1. Files with and
  // without "ERR" in their names are counted apart.
  for (size_t i = names.size(); i-- > 1;) {
    bool keep;
    if (Upper(names[i]).find("ERR") != std::string::npos) {
      keep = errKept < NFilesErrKept - 1;
      if (keep) ++errKept;
    } else {
      keep = normKept < NFilesKept - 1;
      if (keep) ++normKept;
    }
    if (keep) continue;
    std::error_code rec;
    // remove also returns false when the file is already gone, which is recorded as a failure too.
    if (!fs::remove(fFolder + names[i], rec) || rec) IOError = kIOErrAccessDenied;
  }
}

namespace {
thread_local TLogEchoHold* tlsLogEchoHold = nullptr;
// The hold of the whole process, if any; the lines it keeps come from several threads, hence the lock (every
// line held goes through it: log lines are few).
std::mutex gEchoMutex;
TLogEchoHold* gProcessHold = nullptr;

void LogEchoLine(std::string line) {
  {
    std::lock_guard lock(gEchoMutex);
    // The thread's own hold wins over the process hold; with neither, the line is written after
    // the lock is released.
    if (TLogEchoHold* hold = tlsLogEchoHold != nullptr ? tlsLogEchoHold : gProcessHold; hold != nullptr) {
      hold->Lines.push_back(std::move(line));
      return;
    }
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace

// Holds nest on a thread: each remembers the one it covers and puts it back at its end, so they
// must end in reverse order, on the thread that made them.
TLogEchoHold::TLogEchoHold(bool aWholeProcess) : fOuter(tlsLogEchoHold) {
  tlsLogEchoHold = this;
  if (aWholeProcess) {
    std::lock_guard lock(gEchoMutex);
    // Only one process-wide hold can be registered; a second one serves just its own thread and
    // leaves the first in place.
    if (gProcessHold == nullptr) {
      gProcessHold = this;
      fWholeProcess = true;
    }
  }
}

// Without an earlier Release the kept lines are not passed on. After a Release there is nothing
// left to undo.
TLogEchoHold::~TLogEchoHold() {
  if (!fActive) return;
  tlsLogEchoHold = fOuter;
  if (fWholeProcess) {
    std::lock_guard lock(gEchoMutex);
    gProcessHold = nullptr;
  }
}

void TLogEchoHold::Release() {
  if (!fActive) return;
  fActive = false;
  // Restored before the lines are sent, so that they reach the outer hold, the process hold or the
  // standard error instead of returning to this one.
  tlsLogEchoHold = fOuter;
  std::vector<std::string> lines;
  {
    std::lock_guard lock(gEchoMutex);
    if (fWholeProcess) gProcessHold = nullptr;
    // Taken out under the lock but sent after it, because LogEchoLine locks the same non-recursive
    // mutex.
    lines.swap(Lines);
  }
  for (std::string& line : lines) LogEchoLine(std::move(line));
}

bool WriteLogMsg(std::string_view text, std::string_view className, std::string_view methodName, tLogType level) {
  std::string failure;
  {
    std::lock_guard lock(gLogMutex);
    // An entry the filter refuses takes the else branch, so a warning or error can still be echoed
    // on the command line while the file log is switched off.
    const bool toFile = gLog != nullptr && gLog->IsOpen() && !(level == ltDev && RuntimeEnv().TestMode) &&
                        LevelPasses(gLog->Enabled, level);
    if (toFile) {
      if (gLog->WriteLog(text, className, methodName, level)) {
        // Also set when the line limit dropped the entry, as WriteLog returns true then: the Err
        // name still tells of the error.
        if (level == ltErr) gLog->KeepError = true;
        return true;
      }
      // Read before the second attempt, which may overwrite IOError.
      failure = FileErrorText(static_cast<int16_t>(gLog->IOError));
      gLog->WriteLog("Error when writing Log\r\n" + failure, className, methodName, ltErr);
      gLog->KeepError = true;
    } else {
      if (RuntimeEnv().RunContext == rcCommandLine && (level == ltConsole || level == ltWarn || level == ltErr)) {
        // One line per entry: the line breaks of a text become blanks, and a long dump (a table of points) is cut,
        // so that the command's own messages are not buried under it. The class and method that wrote the entry
        // are for the log file: a user reads only the words. The standard error, not the output: the commands write
        // their results to the standard output, which scripts read as ';' CSV.
        constexpr size_t kMaxText = 240;
        std::string line = "      ";
        if (level == ltWarn) line += "warning: ";
        else if (level == ltErr) line += "error: ";
        // The 240 are counted from here, so the indent and the "error: " prefix do not use them
        // up.
        const size_t start = line.size();
        bool blank = false;
        for (const char c : text) {
          if (line.size() - start >= kMaxText) {
            line += " ...";
            break;
          }
          if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            // A run of blanks is only remembered, and written as one space before the next visible
            // character. Leading and trailing blanks vanish: "Bad\r\n  file " becomes "Bad file".
            blank = line.size() > start;
            continue;
          }
          if (blank) line += ' ';
          blank = false;
          line += c;
        }
        line += '\n';
        LogEchoLine(std::move(line));
      }
      return true;
    }
  }
  // Outside the lock: the warning itself may log. A failure while reporting a failure is not reported again.
  if (!tlsReportingLogFailure) {
    // The flag is per thread, so a failure met by another thread meanwhile is still shown.
    tlsReportingLogFailure = true;
    ShowWarning(failure, "Error in WriteLog");
    tlsReportingLogFailure = false;
  }
  return false;
}

// The former log's destructor writes its closing entry through TLogFile::WriteLog, which does not
// lock; going through WriteLogMsg there would deadlock.
void SetGlobalLog(std::unique_ptr<TLogFile> log) {
  std::unique_ptr<TLogFile> old;
  std::lock_guard lock(gLogMutex);
  old = std::move(gLog);
  gLog = std::move(log);
  old.reset();  // closed under the lock: no entry is being written to it
}

std::unique_ptr<TLogFile> ReplaceGlobalLog(std::unique_ptr<TLogFile> log) {
  std::lock_guard lock(gLogMutex);
  std::unique_ptr<TLogFile> old = std::move(gLog);
  gLog = std::move(log);
  return old;
}

void CloseGlobalLog() { SetGlobalLog(nullptr); }

bool GlobalLogExists() {
  std::lock_guard lock(gLogMutex);
  return gLog != nullptr;
}

std::string GlobalLogFileName() {
  std::lock_guard lock(gLogMutex);
  return gLog ? gLog->FileName() : std::string();
}

// The mutex is not recursive: f must use the log it is given and must not call WriteLogMsg or
// another function that takes the lock.
void WithGlobalLog(const std::function<void(TLogFile&)>& f) {
  std::lock_guard lock(gLogMutex);
  if (gLog) f(*gLog);
}

// Acts on the log installed now and does nothing without one; a log installed later starts with
// its own Enabled value.
void SetLogMode(int mode) {
  WithGlobalLog([mode](TLogFile& log) { log.Enabled = mode; });
}

void SetLogActive(bool on) { SetLogMode(on ? 3 : 0); }

void SetLogTimeEnabled(bool on) {
  WithGlobalLog([on](TLogFile& log) { log.EnableTimeLog = on; });
}

// With version 1.2.3, on 5 March 2024 at 14:07:09, the name is
// "2024_03_05-14_07_09-Tarvik123-logs.zip".
std::string GetLogsZipFileName() {
  std::tm tm;
  {
    std::lock_guard lock(gLogMutex);
    tm = LocalTm(LogNow());
  }
  std::string s;
  Put4(s, tm.tm_year + 1900), s += '_', Put2(s, tm.tm_mon + 1), s += '_', Put2(s, tm.tm_mday);
  s += '-';
  Put2(s, tm.tm_hour), s += '_', Put2(s, tm.tm_min), s += '_', Put2(s, tm.tm_sec);
  std::string version = AppVersionStr();
  version.erase(std::remove(version.begin(), version.end(), '.'), version.end());
  return s + "-Tarvik" + version + "-logs.zip";
}

std::vector<std::string> LogFilesToExport(const std::string& folder) {
  std::string dir = folder;
  if (dir.empty()) {
    std::lock_guard lock(gLogMutex);
    dir = gLog ? gLog->Folder() : RuntimeEnv().AdminPath;
  }
  std::vector<std::string> files;
  if (dir.empty()) return files;
  if (dir.back() != '/') dir += '/';
  std::error_code ec;
  // A folder that cannot be read ends the loop without an error, so the caller gets an empty or
  // shorter list.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (it->is_regular_file(fec) && IsLogFileName(it->path().filename().string())) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ExportLogFiles(const std::string& archivePath, std::string& error, const std::string& folder) {
  // The folder is settled here once, so that the list and the archive use the same one even if the
  // global log is replaced meanwhile. The lock is released before LogFilesToExport, which may take
  // it again.
  std::string dir = folder;
  if (dir.empty()) {
    std::lock_guard lock(gLogMutex);
    dir = gLog ? gLog->Folder() : RuntimeEnv().AdminPath;
  }
  const std::vector<std::string> files = LogFilesToExport(dir);
  if (files.empty()) {
    error = T("UiNoLogFiles");
    return false;
  }
  return ZipFiles(archivePath, dir, files, error);
}

std::string AppVersionStr() { return RuntimeVersion().ToString(); }

}  // namespace tarvik
