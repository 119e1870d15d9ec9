#pragma once
// The program log: one plain text file per program run in the administration folder, one entry per line in
// fixed-width columns separated by vertical bars. The run's file carries "Err" in its name until a normal close
// without an error entry, so that a crash or a logged error leaves an "Err" file behind.
//
// Every thread may log: entries are serialised by one lock, so the lines of two calls never interleave.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

enum tLogType : uint8_t { ltTst, ltDev, ltConsole, ltNorm, ltThrd, ltWarn, ltErr };

// The four-character tag written in each entry line, by level.
inline constexpr std::array<std::string_view, 7> LogLevelTag = {"Dev0", "Tst ", "Dev ", "Norm", "Thrd", "Warn", "Err "};

inline constexpr int MaxLogLines = 40000;
// How many names the log tries when its file cannot be opened: up to 1000, each attempt with the next alternate
// name. They follow each other at once rather than a second apart: each attempt takes another name, so waiting
// mends nothing and would only hold up the start of a program (a command-line run above all).
inline constexpr int kLogOpenAttempts = 1000;

class TLogFile {
 public:
  // Opens the run's file in folder (the program folder when empty); IsOpen tells whether it could be. widths: -1 the
  // context text unchanged, 0 unchanged and only when not empty, above 0 padded or cut.
  TLogFile(const std::string& aChemin, int aNCContext1, int aNCContext2, int aNFilesKept, int aNFilesErrKept);
  // Writes the closing entry, closes the file and, without an error entry, drops "Err" from its name.
  ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // Writes one entry. False when the file could not be written.
  bool WriteLog(std::string_view aLog, std::string_view aContext1, std::string_view aContext2, tLogType aLogType);
  // Removes old log files of the folder, keeping the newest of each kind (and the oldest file of the folder).
  void EraseOldFiles();

  const std::string& FileName() const { return fFileName; }
  const std::string& Folder() const { return fFolder; }
  bool IsOpen() const { return fFd >= 0; }

  int Enabled = 3;         // filter mode (see WriteLogMsg)
  bool KeepError = false;  // the file keeps its "Err" name at close
  int NLines = 0;
  int NFilesKept = 5;
  int NFilesErrKept = 5;
  int NCContext1 = 16;
  int NCContext2 = 20;
  uint64_t LastTime = 0;  // tick count (ms) of the last entry
  bool EnableTimeLog = true;
  // File error number (util/dos_str.h numbering) of the last failure: creation, removal of an old file or write.
  int IOError = 0;

  // Time sources, replaceable so that tests can place entries at chosen times. Empty functions restore the clocks.
  static void SetClockForTesting(std::function<std::chrono::system_clock::time_point()> now,
                                 std::function<uint64_t()> tick);

 private:
  bool WriteRaw(const std::string& text);
  std::string fFolder;    // with a trailing '/'
  std::string fFileName;  // full path
  int fFd = -1;
};

// The one log entry point of the program. Goes to the log when it exists and the filter mode lets the level pass:
// mode 0 none, 1 all but ltErr, 2 all but ltWarn and ltErr, any other all. ltDev entries are dropped in test mode.
// Otherwise, from the command line, ltConsole, ltWarn and ltErr entries are echoed to the standard error.
// Returns false when the log could not be written (the failure is logged once more and shown as a warning): the
// failure is a value the caller may test, as every error is, never an exception that would end the work that logs.
bool WriteLogMsg(std::string_view text, std::string_view className, std::string_view methodName, tLogType level);

// The global log: installing one closes the former one. Null: entries are not written to a file.
void SetGlobalLog(std::unique_ptr<TLogFile> log);
// Installs log in place of the global log and gives the former one back still open, so that a scope which
// listens to the log for a while (a test, a session's own log) can put the program's log back afterwards.
std::unique_ptr<TLogFile> ReplaceGlobalLog(std::unique_ptr<TLogFile> log);
// Closes the global log (its closing entry written, its name settled).
void CloseGlobalLog();
bool GlobalLogExists();
// The global log's file path; empty when there is none.
std::string GlobalLogFileName();
// Runs f on the global log under the log's lock (nothing when there is none). For switches and tests.
void WithGlobalLog(const std::function<void(TLogFile&)>& f);

void SetLogMode(int mode);
void SetLogActive(bool on);
void SetLogTimeEnabled(bool on);

// "yyyy_mm_dd-hh_mm_ss-Tarvik" + version without points + "-logs.zip": the name of the exported-logs archive.
std::string GetLogsZipFileName();
// The files to put into the exported-logs archive: the "*.log" files of the folder (the global log's folder when
// empty, else the administration folder), in name order.
std::vector<std::string> LogFilesToExport(const std::string& folder = {});
// The log folder's files (LogFilesToExport of folder, the global log's folder when empty) into the zip archive
// archivePath, each under its own name, for a support request. False with error set when there is no log file or
// the archive cannot be written (nothing is left half-written).
bool ExportLogFiles(const std::string& archivePath, std::string& error, const std::string& folder = {});
// The running program's version as major.minor.release.
std::string AppVersionStr();

}  // namespace tarvik
