#pragma once
// Two variants of the file stream: TDOSMemStr reads a whole file held in memory (the file is read once and closed
// at the open, so it may be rewritten by another program meanwhile), and TDosStrANSI writes Windows-1252 text
// without byte-order mark (object files written in the ANSI encoding on request).
#include <string>

#include "util/files/dos_str.h"

namespace tarvik {

class TDOSMemStr : public TDOSStr {
 public:
  // Opens for reading as TDOSStr does (IOError 13, 66, 2, 5), but attempts on a file in use follow each other
  // at once, without waiting and without alternative names. mode is kept for callers: the stream only reads.
  TDOSMemStr(std::string fileName, tDOSMode mode = dosRead, bool encryption = false, int lineLimit = 0,
             bool errorDisplay = false, int options = 0, int attempts = 1);
  // Reads lines from the current position to the end and returns their number (the position stays at the end,
  // NoLigne grows by that number).
  int LineCount();
};

class TDosStrANSI : public TDOSStr {
 public:
  // A writing stream (dosCreate or dosAppend) whose text is Windows-1252, without byte-order mark; characters the
  // code page lacks become "?", as the system's own conversion to a code page writes them (the writer asked for
  // that code page: a file refused for one character of a comment would lose the whole object).
  TDosStrANSI(std::string fileName, tDOSMode mode = dosCreate, int lineLimit = 300, bool errorDisplay = false,
              int options = 0, int attempts = 2, tDOSShare share = dosDenyWrite);
  // Every text of the stream (lines and fields too) goes out through here. A write that fails is reported
  // (ReportError: the error's message, a space and the text) when the failure happens; later writes of the failed
  // stream fail alike and are not reported again. The failure is not raised: it stays in IOError, which the writer
  // tests at the close to abandon the save, the former file staying whole (errors are values across modules).
  int Write(std::string_view text) override;
};

}  // namespace tarvik
