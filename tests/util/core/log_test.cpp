/*
 * Checks the log file, its cleanup and export, and the echo of entries to the error stream. The
 * fixture replaces the wall clock and the tick counter and gives each test its own folder, so
 * names, time columns and pauses can be compared literally. Tests either build a TLogFile
 * themselves or call OpenGlobal, which installs the log that WriteLogMsg then writes to. A run's
 * file carries "Err" in its name while open and loses it on closing unless an error was logged or
 * a write failed, so the name to read depends on whether the log is closed yet.
 */
#include "util/core/log.h"
#include "util/core/log_echo_hold.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/files/zip_archive.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR visible. A line without it is reported but still returned, so the
// caller's own comparisons go on.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line not ended by CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A set gives a fixed order, which directory_iterator does not promise.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Places the log at 14 March 2026 09:02:11 local time, with a tick counter the test moves by hand.
class LogTest : public ::testing::Test {
 protected:
  // The process id and the test name keep folders apart when tests run in parallel. The folder is
  // removed but not created: the log makes it when it opens, and tests that put files there
  // beforehand create it themselves.
  void SetUp() override {
    dir_ = (fs::temp_directory_path() / ("tarvik_log_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string() +
           "/";
    fs::remove_all(dir_);
    savedEnv_ = RuntimeEnv();
    RuntimeEnv().RunContext = rcGUI;
    SetRuntimeVersion(TVersion(7, 4, 12));
    RuntimeEnv().ReleaseDate = TDate{26, 2, 1, 0, 0, 0};
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = 9;
    tm.tm_min = 2;
    tm.tm_sec = 11;
    // With -1, mktime works out daylight saving for the local zone itself, so the hour stays 9
    // wherever the test runs.
    tm.tm_isdst = -1;
    now_ = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    tick_ = 100000;
    TLogFile::SetClockForTesting([this] { return now_; }, [this] { return tick_.load(); });
  }
  // The order matters: the log closes first, while the replaced clock and the folder are still
  // there for its closing entry and its renaming. The clock functions hold a pointer to this
  // fixture, so they must be reset before it ends.
  void TearDown() override {
    CloseGlobalLog();
    TLogFile::SetClockForTesting({}, {});
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  std::string OpenGlobal() {
    // 16 and 20 are the widths of the class and method columns, as the padding in the expected
    // lines shows.
    auto log = std::make_unique<TLogFile>(dir_, 16, 20, 5, 5);
    EXPECT_TRUE(log->IsOpen());
    // Read before the move below, which leaves log null.
    std::string name = log->FileName();
    SetGlobalLog(std::move(log));
    return name;
  }

  // Ends with a slash, since file names are appended to it directly.
  std::string dir_;
  TRuntimeEnv savedEnv_;
  std::chrono::system_clock::time_point now_;
  // Atomic because threads that write entries may read it through the clock function.
  std::atomic<uint64_t> tick_{0};
};

TEST_F(LogTest, RunFileIsNamedErrUntilACleanClose) {
  const std::string name = OpenGlobal();
  EXPECT_EQ(name, dir_ + "20260314_0902Err.log");
  WriteLogMsg("fine", "Cls", "Meth", ltNorm);
  CloseGlobalLog();
  EXPECT_TRUE(fs::exists(dir_ + "20260314_0902.log"));
  EXPECT_FALSE(fs::exists(name));
  auto lines = ReadLines(dir_ + "20260314_0902.log");
  // A header, the opening entry, the message and the closing entry. A new log therefore holds two
  // lines before its first message, a number the line counts of later tests build on.
  ASSERT_EQ(lines.size(), 4u);
  // Both moments in the short date and long time of the locale (C here); a moment at midnight is its date alone.
  EXPECT_EQ(lines[0], "14/03/2026 09:02:11, Open Tarvik 7.4.12 of 01/02/2026;");
  EXPECT_EQ(lines[1], "09:02:11|Norm|TLogFile        |                    |Open Log file");
  EXPECT_EQ(lines[2], "09:02:11|Norm|Cls             |Meth                |fine");
  EXPECT_EQ(lines[3], "09:02:11|Norm|TLogFile        |Destroy             |Close Log file");
}

TEST_F(LogTest, AnErrorEntryKeepsTheErrNameAndCommandLineNamesCarrySeconds) {
  RuntimeEnv().RunContext = rcCommandLine;
  const std::string name = OpenGlobal();
  EXPECT_EQ(name, dir_ + "20260314_090211Err.log");
  WriteLogMsg("broken", "Cls", "Meth", ltErr);
  CloseGlobalLog();
  EXPECT_TRUE(fs::exists(name));
  EXPECT_FALSE(fs::exists(dir_ + "20260314_090211.log"));
}

TEST_F(LogTest, EntryColumnsAndContinuationLines) {
  TLogFile log(dir_, 16, 20, 5, 5);
  // The class name has 25 letters and is cut to the 16 of its column. Both CR LF and a lone LF
  // start a continuation line, whose time, level and name columns stay blank.
  log.WriteLog("first\r\nsecond\nthird", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Short", ltWarn);
  log.NCContext1 = 0;
  // A width of -1 writes the method name at its own length: "M|" instead of "M" and 19 blanks.
  log.NCContext2 = -1;
  log.WriteLog("", "", "M", ltNorm);     // an empty 0-width column goes with its bar; an empty message is one line
  log.WriteLog("dev", "C", "M", ltDev);  // developer levels only in debug mode
  const std::string file = log.FileName();
  auto lines = ReadLines(file);
  // Two starting lines, three for the first message and one for the second; the developer entry
  // adds none.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "09:02:11|Warn|ABCDEFGHIJKLMNOP|Short               |first");
  EXPECT_EQ(lines[3], "        |    |                |                    |second");
  EXPECT_EQ(lines[4], "        |    |                |                    |third");
  EXPECT_EQ(lines[5], "09:02:11|Norm|M|");
}

TEST_F(LogTest, FilterModesDropLevels) {
  struct Case {
    int mode;
    tLogType level;
    bool written;
  } cases[] = {
      {0, ltNorm, false}, {1, ltErr, false}, {1, ltWarn, true}, {2, ltWarn, false},
      {2, ltErr, false},  {2, ltNorm, true}, {3, ltErr, true},  {7, ltErr, true},
  };
  const std::string name = OpenGlobal();
  // The two lines a new log starts with. Four cases are written, so the count ends at 6.
  int expectedLines = 2;
  for (const auto& c : cases) {
    SetLogMode(c.mode);
    WriteLogMsg("x", "C", "M", c.level);
    if (c.written) ++expectedLines;
    EXPECT_EQ(static_cast<int>(ReadLines(name).size()), expectedLines) << c.mode << " " << int(c.level);
    // An error that the mode drops must not mark the log either, as with mode 1 and ltErr. The
    // cases of modes below 3 have to stay ahead of the first written error in the table, because
    // that one sets KeepError.
    if (c.mode < 3) WithGlobalLog([](TLogFile& log) { EXPECT_FALSE(log.KeepError); });
  }
  bool keepError = true;
  WithGlobalLog([&](TLogFile& log) { keepError = log.KeepError; });
  EXPECT_TRUE(keepError);  // the error entries of modes 3 and 7 were written
}

TEST_F(LogTest, PausesAboveOneSecondGiveATimingLine) {
  TLogFile log(dir_, 16, 20, 5, 5);
  // A tick is one millisecond: 1500 of them since the opening entry give the "1.500 sec" line
  // ahead of the message.
  tick_ += 1500;
  log.WriteLog("later", "C", "M", ltNorm);
  tick_ += 1000;  // exactly one second: no timing line
  log.WriteLog("same", "C", "M", ltNorm);
  log.EnableTimeLog = false;
  tick_ += 5000;
  log.WriteLog("quiet", "C", "M", ltNorm);
  auto lines = ReadLines(log.FileName());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "        |    |                |                    |1.500 sec;");
  EXPECT_EQ(lines[3], "09:02:11|Norm|C               |M                   |later");
  EXPECT_EQ(lines[4], "09:02:11|Norm|C               |M                   |same");
  EXPECT_EQ(lines[5], "09:02:11|Norm|C               |M                   |quiet");
}

TEST_F(LogTest, LineLimitStopsTheFileButNotTheClosingEntry) {
  auto log = std::make_unique<TLogFile>(dir_, 16, 20, 5, 5);
  const std::string name = log->FileName();
  // Setting the counter by hand saves writing some 40000 lines. From two below the limit, the
  // three lines of the next message pass it, yet the message is not cut.
  log->NLines = MaxLogLines - 2;
  log->WriteLog("a\nb\nc", "C", "M", ltNorm);  // the whole message, then the limit line
  log->WriteLog("dropped", "C", "M", ltNorm);
  // Destroying the log writes the closing entry and takes "Err" out of the name, so the file is
  // read under its new name below.
  log.reset();
  auto lines = ReadLines(dir_ + "20260314_0902.log");
  // Two starting lines, three of the message, the limit line and the closing entry; "dropped"
  // leaves no trace.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "        |    |                |                    |c");
  EXPECT_EQ(lines[5],
            "        |    |                |                    |*** Maximum NLines = 40000 attained for Logs ***;");
  EXPECT_EQ(lines[6], "09:02:11|Norm|TLogFile        |Destroy             |Close Log file");
}

TEST_F(LogTest, OldFilesBeyondTheCountOfEachKindAreRemoved) {
  fs::create_directories(dir_);
  // Eight plain and eight error logs, all created just now, so their age shows only in the date of
  // their names.
  for (int d = 1; d <= 8; ++d) {
    std::ofstream(dir_ + "2025010" + std::to_string(d) + "_1000.log") << "x";
    std::ofstream(dir_ + "2025010" + std::to_string(d) + "_1100Err.log") << "x";
  }
  std::ofstream(dir_ + "notes.txt") << "x";
  TLogFile log(dir_, 16, 20, 5, 5);
  std::set<std::string> expected = {
      "20260314_0902Err.log",  // the run's file
      "20250106_1100Err.log",
      "20250107_1100Err.log",
      "20250108_1100Err.log",  // 3 newest older error logs
      "20250105_1000.log",
      "20250106_1000.log",
      "20250107_1000.log",
      "20250108_1000.log",
      "20250101_1000.log",  // the oldest file of the folder stays in any case
      "notes.txt",
  };
  // Of the sixteen old logs eight stay: three error logs, four plain ones and the oldest. The text
  // file is not a log and is left alone.
  EXPECT_EQ(FileNames(dir_), expected);
  EXPECT_FALSE(log.KeepError);
}

TEST_F(LogTest, ALockedFileIsLeftAloneAndTheNextNameIsUsed) {
  fs::create_directories(dir_);
  const std::string held = dir_ + "20260314_0902Err.log";
  int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "other run\n", 10), 10);
  // The lock belongs to this open file, not to the process, so it also holds against the log's own
  // open of the same name. That lets one process play two runs.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  {
    TLogFile log(dir_, 16, 20, 5, 5);
    EXPECT_EQ(log.FileName(), dir_ + "20260314_0902Err_2.log");
  }
  // The log closed at the end of the block; the renaming removes "Err" but keeps the number.
  EXPECT_TRUE(fs::exists(dir_ + "20260314_0902_2.log"));
  // Still the ten bytes of "other run" and its line end: the held file was neither emptied nor
  // appended to.
  EXPECT_EQ(fs::file_size(held), 10u);
  ::close(fd);
}

// Eleven runs of the same minute hold their files: the twelfth still gets a name of its own.
TEST_F(LogTest, ManyHeldNamesStillLeaveTheNextOne) {
  fs::create_directories(dir_);
  std::vector<int> fds;
  // The first name has no number and the others run from _2 to _11, so the next one to try is _12.
  // The descriptors stay open until the end, as closing them would release the locks.
  for (int i = 1; i <= 11; ++i) {
    std::string name =
        dir_ + (i == 1 ? std::string("20260314_0902Err.log") : "20260314_0902Err_" + std::to_string(i) + ".log");
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    fds.push_back(fd);
  }
  {
    TLogFile log(dir_, 16, 20, 5, 5);
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(log.FileName(), dir_ + "20260314_0902Err_12.log");
  }
  for (int fd : fds) ::close(fd);
}

TEST_F(LogTest, CreationGivesUpQuicklyWhenEveryNameIsLocked) {
  fs::create_directories(dir_);
  std::vector<int> fds;
  for (int i = 1; i <= kLogOpenAttempts; ++i) {
    std::string name =
        dir_ + (i == 1 ? std::string("20260314_0902Err.log") : "20260314_0902Err_" + std::to_string(i) + ".log");
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    fds.push_back(fd);
  }
  // Real time is measured here, because the log's own clock stands still in this fixture.
  const auto start = std::chrono::steady_clock::now();
  TLogFile log(dir_, 16, 20, 5, 5);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The constructor does not throw when it finds no name; the caller learns of it from IsOpen and
  // IOError.
  EXPECT_FALSE(log.IsOpen());
  EXPECT_NE(log.IOError, 0);
  EXPECT_LT(elapsed, std::chrono::seconds(2));
  for (int fd : fds) ::close(fd);
}

TEST_F(LogTest, AFailedWriteIsReportedOnceAndGivenToTheCaller) {
  const std::string name = OpenGlobal();
  // Cap the size of files this process may write at the log's present size: the next entry cannot be written.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit capped = saved;
  capped.rlim_cur = static_cast<rlim_t>(fs::file_size(name));
  // Writing past this limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored, the write just fails. Only the soft limit is lowered, so the saved value can be set
  // again without special rights.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
  // The result is kept and checked after the limit is lifted, so that a failure report written to
  // a file is not capped as well.
  const bool written = WriteLogMsg("too much", "C", "M", ltNorm);  // the warning about it fails too: no loop
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_FALSE(written);
  // One failed write does not disable the log: once there is room, the next entry goes in.
  EXPECT_TRUE(WriteLogMsg("again", "C", "M", ltNorm));
  CloseGlobalLog();
  EXPECT_TRUE(fs::exists(name));  // keeps its "Err" name
}

TEST_F(LogTest, EntriesOfSeveralThreadsNeverInterleave) {
  const std::string name = OpenGlobal();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i)
        WriteLogMsg("thread " + std::to_string(t) + "\nentry " + std::to_string(i), "Worker", "Run", ltThrd);
    });
  }
  // Joining before the log closes keeps the closing entry last in the file.
  for (auto& th : threads) th.join();
  CloseGlobalLog();
  auto lines = ReadLines(dir_ + "20260314_0902.log");
  // Two starting lines, 800 entries of two lines each and the closing entry make 1603.
  ASSERT_EQ(lines.size(), 2u + 4 * 200 * 2 + 1);
  const std::string head = "09:02:11|Thrd|Worker          |Run                 |thread ";
  const std::string cont = "        |    |                |                    |entry ";
  // Asks for at least one digit after the prefix and nothing else, so the std::stoi calls below
  // cannot meet text they would throw on.
  auto digitsAfter = [](const std::string& line, const std::string& prefix) {
    return line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(line.begin() + static_cast<long>(prefix.size()), line.end(), ::isdigit);
  };
  std::vector<int> perThread(4, 0);
  // Goes through the entries in pairs of head and continuation, from index 2 to 1600, and leaves
  // out the closing entry at 1602. A single interleaved line would break a pair.
  for (size_t i = 2; i + 1 < lines.size(); i += 2) {
    ASSERT_TRUE(digitsAfter(lines[i], head)) << lines[i];
    ASSERT_TRUE(digitsAfter(lines[i + 1], cont)) << lines[i + 1];
    const int t = std::stoi(lines[i].substr(head.size()));
    // Each thread's entries arrive whole and in its own order.
    EXPECT_EQ(std::stoi(lines[i + 1].substr(cont.size())), perThread[static_cast<size_t>(t)]++);
  }
}

TEST_F(LogTest, WithoutALogCommandLineEntriesOfConsoleLevelsGoToTheErrorStream) {
  RuntimeEnv().RunContext = rcCommandLine;
  ::testing::internal::CaptureStderr();
  WriteLogMsg("shown", "Cls", "Meth", ltWarn);
  // Of the four levels used here, ltNorm alone is not echoed; ltConsole is, but without a level
  // word.
  WriteLogMsg("hidden", "Cls", "Meth", ltNorm);
  WriteLogMsg("broken", "Cls", "Meth", ltErr);
  WriteLogMsg("said", "Cls", "Meth", ltConsole);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The words only: the class and the method belong in the log file.
  EXPECT_EQ(err, "      warning: shown\n      error: broken\n      said\n");
}

// A hold keeps the echo back: dropped when the command fails, written in order when released; an inner hold's
// released lines go to the outer one.
TEST_F(LogTest, AnEchoHoldKeepsTheErrorStreamLinesBack) {
  RuntimeEnv().RunContext = rcCommandLine;
  ::testing::internal::CaptureStderr();
  {
    TLogEchoHold dropped;
    WriteLogMsg("lost", "Cls", "Meth", ltErr);
    // The held text is complete, with its indent, level word and line end, just as it would reach
    // the stream.
    EXPECT_EQ(dropped.Lines, std::vector<std::string>{"      error: lost\n"});
  }
  {
    TLogEchoHold outer;
    WriteLogMsg("first", "Cls", "Meth", ltWarn);
    {
      TLogEchoHold inner;
      WriteLogMsg("second", "Cls", "Meth", ltErr);
      inner.Release();
    }
    // The inner hold has ended, and its line stands behind "first" in the outer one.
    EXPECT_EQ(outer.Lines.size(), 2u);
    outer.Release();
    // The outer hold still exists but is released, so this line must neither be lost nor overtake
    // the two before it.
    WriteLogMsg("after", "Cls", "Meth", ltConsole);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "      warning: first\n      error: second\n      after\n");
}

// The command's hold (for the whole process) keeps the lines of worker threads that hold nothing of their own, so
// that a warning each of three runs carried counts three; a worker's own hold keeps its lines to itself.
TEST_F(LogTest, TheCommandsHoldKeepsItsWorkersLines) {
  RuntimeEnv().RunContext = rcCommandLine;
  ::testing::internal::CaptureStderr();
  {
    TLogEchoHold command(true);
    WriteLogMsg("clear days", "Cls", "Meth", ltWarn);
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i) workers.emplace_back([] { WriteLogMsg("clear days", "Cls", "Meth", ltWarn); });
    workers.emplace_back([] {
      // This hold is not released, so "own" is dropped with it and reaches neither command.Lines
      // nor the stream.
      TLogEchoHold own;
      WriteLogMsg("own", "Cls", "Meth", ltWarn);
    });
    // The workers add to command.Lines, so it is read only once they have ended. Its three lines
    // are one from this thread and one from each of the first two workers.
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(command.Lines, std::vector<std::string>(3, "      warning: clear days\n"));
  }
  // Gone with the command: a thread writes again.
  std::thread([] { WriteLogMsg("after", "Cls", "Meth", ltWarn); }).join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "      warning: after\n");
}

TEST_F(LogTest, ExportNameAndFiles) {
  // The time comes from the replaced clock, and the version 7.4.12 is written without its dots as
  // 7412.
  EXPECT_EQ(GetLogsZipFileName(), "2026_03_14-09_02_11-Tarvik7412-logs.zip");
  EXPECT_EQ(AppVersionStr(), "7.4.12");
  OpenGlobal();
  std::ofstream(dir_ + "old.log") << "x";
  std::ofstream(dir_ + "other.txt") << "x";
  auto files = LogFilesToExport();
  // The log in use is exported too, still open and under its "Err" name; other.txt is left out by
  // its extension.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], dir_ + "20260314_0902Err.log");
  EXPECT_EQ(files[1], dir_ + "old.log");

  // The archive holds the log files under their own names, nothing else of the folder.
  const std::string archive = dir_ + "../export-" + std::to_string(::getpid()) + ".zip";
  std::string error;
  ASSERT_TRUE(ExportLogFiles(archive, error)) << error;
  std::vector<std::string> names;
  ASSERT_TRUE(ZipEntryNames(archive, names, error)) << error;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"20260314_0902Err.log", "old.log"}));
  // Removed here so that the last check shows that the failed export made no archive, not that an
  // old one was left.
  std::filesystem::remove(archive);
  // Without a log file there is nothing to send: said, and no archive.
  const std::string empty = dir_ + "empty/";
  std::filesystem::create_directories(empty);
  // The third argument names the folder to search in place of the log's own, which does hold
  // files.
  EXPECT_FALSE(ExportLogFiles(archive, error, empty));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

}  // namespace
}  // namespace tarvik
