#pragma once
// Guards shared by the readers of the older binary variant blocks. Those blocks carry no length: a record cut
// short must read as an error (stream error set, position named), never as zeros.
#include <cstdint>
#include <string>

#include "util/files/dos_str.h"
#include "util/files/file_errors.h"

namespace tarvik::legacy_stream {

// True when n more bytes are there; a stream already in error, or cut short, reads nothing more.
inline bool Avail(TDOSStr& S, int64_t n) {
  if (S.IOError != 0) return false;
  if (S.Size() - S.Position() >= n) return true;
  S.IOError = kIOErrRead;
  S.ErrorBuf += "Unexpected end of file at PosInt = " + std::to_string(S.Position()) + "\r\n";
  return false;
}

// The rest of a line, at most aMaxChars characters: up to and with its line feed ("/" CR LF or CR LF).
inline void SkipRestOfLine(TDOSStr& S, int aMaxChars) {
  if (S.IOError != 0) return;
  const int64_t from = S.Position();
  for (int n = 0; n < aMaxChars && S.Position() < S.Size(); ++n)
    if (S.ReadByte() == '\n') return;
  S.Seek(from);
  S.IOError = kIOErrRead;
  S.ErrorBuf += "Missing line end at PosInt = " + std::to_string(from) + "\r\n";
}

}  // namespace tarvik::legacy_stream
