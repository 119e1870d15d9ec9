#pragma once
// A hold on the command line's echo of log entries (see WriteLogMsg), for a command that states a failure in its
// own single line.
#include <string>
#include <vector>

namespace tarvik {

// Holds back, on the calling thread, the command line's echo of log entries while it lives: the lines it would
// have written to the standard error are kept in Lines. Release writes them; a hold destroyed without Release
// drops them (a command that fails says why in its own one line). Holds nest: the innermost one keeps the lines.
// A hold made for the whole process (the command's own) also keeps the lines of the threads that hold nothing
// themselves, such as the workers of a batch: a warning every run carried is then counted once for all of them.
class TLogEchoHold {
 public:
  explicit TLogEchoHold(bool aWholeProcess = false);
  ~TLogEchoHold();
  TLogEchoHold(const TLogEchoHold&) = delete;
  TLogEchoHold& operator=(const TLogEchoHold&) = delete;
  // Writes the kept lines to the standard error (or to the enclosing hold) and stops holding.
  void Release();
  std::vector<std::string> Lines;

 private:
  TLogEchoHold* fOuter = nullptr;
  bool fActive = true;
  bool fWholeProcess = false;
};

}  // namespace tarvik
