#pragma once
// A run's hold on what it writes. Two runs writing the same output at once (a results file, a report, a meteo file,
// a folder of pictures) would leave the last one's file, or a folder mixing both runs' pictures, without a word:
// the first run holds an advisory lock (flock) on the output for as long as it writes, and a second run finds it
// held and is told so before it computes anything. A file's lock is a hidden file beside it (".<name>.tarvik-lock",
// removed on release; one a killed run left holds nothing and is swept with the stale save temporaries), a folder
// of outputs is locked itself. The locks go with the process: a killed run holds nothing.
#include <string>
#include <string_view>

namespace tarvik {

class TOutputLock {
 public:
  TOutputLock() = default;
  TOutputLock(const TOutputLock&) = delete;
  TOutputLock& operator=(const TOutputLock&) = delete;
  ~TOutputLock();

  // Locks the output aPath: a file to be written (it need not exist; its folder must), or with aFolder a folder the
  // run fills. False, with one line naming the output and the reason in bError, when another run holds it (its
  // process named when known) or the lock cannot be made. A file system without locks takes every lock.
  bool Take(const std::string& aPath, bool aFolder, std::string& bError);
  // Gives the lock back (its file removed); nothing when none is held.
  void Release();
  bool Held() const { return fFd >= 0; }
  const std::string& Path() const { return fPath; }

 private:
  int fFd = -1;
  std::string fPath;      // the output
  std::string fLockFile;  // the file locked, empty for a folder
};

// A lock on aPath (TOutputLock::Take) kept until the process gives it back (ReleaseHeldOutputs): the hold of a
// command on what it writes. True at once when this process holds it already (a command may check an output
// twice); a device or a pipe is no file another run could replace, and is not locked.
bool HoldOutputUntilExit(const std::string& aPath, bool aFolder, std::string& bError);
// Gives back every output held by HoldOutputUntilExit (a process that leaves without destroying its objects calls
// it first, so that no lock file stays behind).
void ReleaseHeldOutputs();

// The name of the lock file of an output file named aFileName: "." + aFileName + ".tarvik-lock".
std::string OutputLockFileName(std::string_view aFileName);
// Whether a file name is that of an output's lock file.
bool IsOutputLockFileName(std::string_view aName);

}  // namespace tarvik
