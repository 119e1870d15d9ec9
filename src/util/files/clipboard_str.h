#pragma once
// The clipboard's text as a small stream, and the one-shot reads and writes of the clipboard.
//
// The clipboard itself is reached through TClipboard: the graphical front end installs the system clipboard, the
// default is an in-memory clipboard (command line, tests). The clipboard may be held by another program for a
// moment: every access is tried again after pauses of 100, 200, ... 1000 ms (5.5 s in all) before giving up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvik {

// Outcome of one clipboard access.
enum class TClipboardAccess : uint8_t { Done, Busy, Failed };

class TClipboard {
 public:
  virtual ~TClipboard() = default;
  // The clipboard's text (empty when it holds no text). Busy: held by another program, try again later.
  virtual TClipboardAccess GetText(std::string& text) = 0;
  virtual TClipboardAccess SetText(const std::string& text) = 0;
  // The message of the last failed or busy access.
  virtual std::string LastError() const = 0;
};

// A clipboard in memory. BusyAttempts: how many of the next accesses answer Busy (for tests of the retries).
class TMemoryClipboard : public TClipboard {
 public:
  TClipboardAccess GetText(std::string& text) override;
  TClipboardAccess SetText(const std::string& text) override;
  std::string LastError() const override;
  void SetBusyAttempts(int attempts);
  bool HasText() const;
  const std::string& Text() const { return fText; }

 private:
  bool TakeBusy();
  std::string fText;
  bool fHasText = false;
  int fBusy = 0;
};

// The installed clipboard (not owned; null restores the process's in-memory clipboard).
void SetClipboard(TClipboard* clipboard);
TClipboard& Clipboard();
// The pause between attempts (default: the runtime Sleep); null restores it. For tests.
using TClipboardWait = std::function<void(uint32_t milliseconds)>;
void SetClipboardWait(TClipboardWait wait);

// The clipboard text, cut to its first length characters when length > 0; clear: the clipboard text is then
// replaced by an empty text. Empty when there is no text (a busy clipboard is reported in a box).
std::string ReadFromClipB(int length, bool clear);
// Puts the text on the clipboard when the program runs with its user interface; nothing from the command line.
// False when the clipboard stayed busy.
bool WriteToClipB(const std::string& text, int size);

class TClipBStr {
 public:
  std::string Contents;
  int Mode = 0;  // 0 read, 1 write
  int Size = 0;
  int ExtSize = 0;
  int Position = 1;  // read position in Contents, from 1

  // Mode 0 takes the clipboard text now; mode 1 collects text for the clipboard.
  TClipBStr(int aMode, int aSize);
  // Write mode: publishes Contents (when not empty and not yet tried as they are); a failure is shown and logged.
  ~TClipBStr();
  TClipBStr(const TClipBStr&) = delete;
  TClipBStr& operator=(const TClipBStr&) = delete;

  // Write mode: puts Contents on the clipboard now (when not empty); false when the clipboard stayed busy or
  // refused (shown and logged). Later writes are published again by the next Publish or at destruction; text
  // that failed is not tried again at destruction, so that the user is not told of the one failure twice.
  bool Publish();

  int DataSize() const { return static_cast<int>(Contents.size()); }
  void WriteStr(const std::string& aStrL) { Contents += aStrL; }
  void WriteLn(const std::string& aStrL) {
    Contents += aStrL;
    Contents += "\r\n";
  }
  // The next line from Position; a line end at the very end of Contents is not consumed (readers stop when
  // Position is no longer below DataSize).
  std::string ReadLn();
  // Whether every line has been read: Position beyond the text, or on its final line end.
  bool AtEnd() const {
    return Position > DataSize() ||
           (Position == DataSize() && (Contents.back() == '\r' || Contents.back() == '\n'));
  }
  // The clipboard's current text, read again now (Contents unchanged).
  std::string ReadAll();
  // The texts joined by the thread's list separator.
  static std::string TListToString(const std::vector<std::string>& aList);
  // Empties Contents and the clipboard text.
  void Clear();

 private:
  bool fTriedOnce = false;
  std::string fTried;  // Contents at the last publication tried, whether it went through or not
};

}  // namespace tarvik
