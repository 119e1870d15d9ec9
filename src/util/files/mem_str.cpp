/*
 * Sets up TDOSStr for two special uses, and leaves the reading, the writing and the error state to
 * it.
 */
#include "util/files/mem_str.h"

#include "util/core/ui_bridge.h"
#include "util/files/file_errors.h"

namespace tarvik {

TDOSMemStr::TDOSMemStr(std::string fileName, tDOSMode /*mode*/, bool encryption, int lineLimit, bool errorDisplay,
                       int /*options*/, int attempts)
    : TDOSStr(tNoWait{}, std::move(fileName), dosRead, encryption, lineLimit, errorDisplay, attempts) {}

int TDOSMemStr::LineCount() {
  // The end is tested before each read, and a read that fails ends the count without being
  // counted.
  int n = 0;
  std::string line;
  while (!EndFile() && ReadLine(line)) ++n;
  return n;
}

// A mode of dosRead is turned into dosCreate, since this stream is there to write. Encoding is set
// once the base constructor has run.
TDosStrANSI::TDosStrANSI(std::string fileName, tDOSMode mode, int lineLimit, bool errorDisplay, int options,
                         int attempts, tDOSShare share)
    : TDOSStr(std::move(fileName), mode == dosRead ? dosCreate : mode, false, lineLimit, errorDisplay, options,
              attempts, share) {
  Encoding = dosANSI;
}

int TDosStrANSI::Write(std::string_view text) {
  const int16_t before = IOError;
  const int written = TDOSStr::Write(text);
  if (written == 0 && !text.empty() && IOError != 0 && IOError != before)
    ReportError(FileErrorText(IOError) + " " + std::string(text), "TDosStrANSI", "WriteStr");
  return written;
}

}  // namespace tarvik
