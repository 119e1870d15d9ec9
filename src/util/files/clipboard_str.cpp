#include "util/files/clipboard_str.h"

#include <atomic>
#include <mutex>

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::mutex gClipMutex;
TClipboard* gClipboard = nullptr;
TClipboardWait gWait;

TMemoryClipboard& ProcessClipboard() {
  static TMemoryClipboard clip;
  return clip;
}

void Pause(uint32_t ms) {
  TClipboardWait wait;
  {
    std::lock_guard lock(gClipMutex);
    wait = gWait;
  }
  if (wait)
    wait(ms);
  else
    Sleep(ms);
}

// One access tried again while the clipboard is busy: pauses of 100, 200 ... 1000 ms, ten attempts in all.
template <class F>
TClipboardAccess Retried(F&& access, std::string& error) {
  for (uint32_t pause = 100;; pause += 100) {
    const TClipboardAccess r = access();
    if (r != TClipboardAccess::Busy) {
      if (r == TClipboardAccess::Failed) error = Clipboard().LastError();
      return r;
    }
    Pause(pause);
    if (pause >= 1000) break;
  }
  error = Clipboard().LastError();
  return TClipboardAccess::Busy;
}

// The clipboard text for a reader: a clipboard that stayed busy is reported in a box and reads as empty.
std::string ReadClipboardText(const std::string& caption) {
  std::string text, error;
  const TClipboardAccess r = Retried([&] { return Clipboard().GetText(text); }, error);
  if (r == TClipboardAccess::Busy) {
    MessageBoxSafe(error, caption, kMbOK | kMbIconWarning);
    return {};
  }
  return r == TClipboardAccess::Done ? text : std::string();
}

}  // namespace

// ---- TMemoryClipboard ----

bool TMemoryClipboard::TakeBusy() {
  if (fBusy <= 0) return false;
  --fBusy;
  return true;
}

TClipboardAccess TMemoryClipboard::GetText(std::string& text) {
  if (TakeBusy()) return TClipboardAccess::Busy;
  text = fHasText ? fText : std::string();
  return TClipboardAccess::Done;
}

TClipboardAccess TMemoryClipboard::SetText(const std::string& text) {
  if (TakeBusy()) return TClipboardAccess::Busy;
  fText = text;
  fHasText = true;
  return TClipboardAccess::Done;
}

std::string TMemoryClipboard::LastError() const { return "Cannot open clipboard"; }
void TMemoryClipboard::SetBusyAttempts(int attempts) { fBusy = attempts; }
bool TMemoryClipboard::HasText() const { return fHasText && !fText.empty(); }

void SetClipboard(TClipboard* clipboard) {
  std::lock_guard lock(gClipMutex);
  gClipboard = clipboard;
}

TClipboard& Clipboard() {
  std::lock_guard lock(gClipMutex);
  return gClipboard != nullptr ? *gClipboard : ProcessClipboard();
}

void SetClipboardWait(TClipboardWait wait) {
  std::lock_guard lock(gClipMutex);
  gWait = std::move(wait);
}

std::string ReadFromClipB(int length, bool clear) {
  std::string text = ReadClipboardText("ReadFromClipB");
  if (length > 0) text = LeftChars(text, length);
  if (clear) {
    std::string error;
    Retried([] { return Clipboard().SetText({}); }, error);
  }
  return text;
}

bool WriteToClipB(const std::string& text, int size) {
  if (RuntimeEnv().RunContext != rcGUI) return true;
  TClipBStr stream(1, size);
  stream.WriteStr(text);
  return stream.Publish();
}

// ---- TClipBStr ----

TClipBStr::TClipBStr(int aMode, int aSize) : Mode(aMode), Size(aSize) {
  if (Mode == 0) Contents = ReadClipboardText("TClipBStr.ReadAll");
}

TClipBStr::~TClipBStr() {
  if (Mode == 1 && !Contents.empty() && !(fTriedOnce && fTried == Contents)) Publish();
}

bool TClipBStr::Publish() {
  if (Mode != 1 || Contents.empty()) return true;
  std::string error;
  const TClipboardAccess r = Retried([&] { return Clipboard().SetText(Contents); }, error);
  fTriedOnce = true;
  fTried = Contents;
  if (r == TClipboardAccess::Done) return true;
  // Errors are values here: the text stays in Contents, the failure is shown and logged. A clipboard that refuses
  // outright (not busy) is shown and logged too: the text the user meant to copy is not there, and a silent end
  // would report the copy as done.
  MessageBoxSafe(error, "TClipBStr", kMbOK);
  WriteLogMsg(error, "TClipBStr", "Destroy", ltErr);
  return false;
}

std::string TClipBStr::ReadLn() {
  std::string line;
  if (Contents.empty()) return line;
  const int size = DataSize();
  auto at = [&](int pos) { return Contents[static_cast<size_t>(pos - 1)]; };
  const int start = Position;
  while (Position <= size && at(Position) != '\0' && at(Position) != '\r' && at(Position) != '\n') ++Position;
  if (Position > start) line.assign(Contents, static_cast<size_t>(start - 1), static_cast<size_t>(Position - start));
  // A NUL inside the text ends the line and is stepped over, so that a reader looping to the end always advances.
  if (Position < size && at(Position) == '\0') {
    ++Position;
    return line;
  }
  if (Position < size && at(Position) == '\r') ++Position;
  if (Position < size && at(Position) == '\n') ++Position;
  return line;
}

std::string TClipBStr::ReadAll() { return ReadClipboardText("TClipBStr.ReadAll"); }

std::string TClipBStr::TListToString(const std::vector<std::string>& aList) {
  std::string out;
  const char sep = GetSeparCar();
  for (size_t i = 0; i < aList.size(); ++i) {
    if (i > 0) out.push_back(sep);
    out += aList[i];
  }
  return out;
}

void TClipBStr::Clear() {
  Contents.clear();
  Position = 1;
  Clipboard().SetText({});
}

}  // namespace tarvik
