#include "util/files/buf_str.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/encoding.h"

namespace tarvik {

TBufStr::TBufStr(std::string fileName, tDOSMode mode, int sizeBuf, int lineLimit, bool encryption,
                 bool errorDisplay, int options, int attempts)
    : TDOSStr(std::move(fileName), mode, encryption, lineLimit, errorDisplay, options, attempts, dosDenyWrite),
      SizeBuf(sizeBuf) {}

// The mark is no character: a file of a mark alone has ended, also before the mark (just opened, or reset).
bool TBufStr::EndFile() const { return std::max(Pos(), static_cast<size_t>(BomLength())) >= Bytes().size(); }

void TBufStr::ResetFile() {
  SetPos(0);
  FinFichier = EndFile();
  DebBuf = PosBuf = RealSizeBuf = 0;
  fChars.clear();
}

// A failure while a block or a line is cut from the bytes (an index out of range, memory) is told under this class
// and passed on: the caller's reading stops there.
int32_t TBufStr::ReadBuffer() {
  try {
    return ReadBlock();
  } catch (const std::exception& e) {
    ReportError(e.what(), "TBufStr", "ReadBuffer");
    throw;
  }
}

bool TBufStr::Readln(std::string& line) {
  try {
    return ReadLineFromBytes(line);
  } catch (const std::exception& e) {
    ReportError(e.what(), "TBufStr", "Readln");
    throw;
  }
}

int32_t TBufStr::ReadBlock() {
  const std::string& b = Bytes();
  size_t pos = Pos();
  fChars.clear();
  PosBuf = 1;
  if (pos >= b.size()) {
    DebBuf = static_cast<int32_t>(std::min<size_t>(b.size(), INT32_MAX - 1) + 1);
    RealSizeBuf = 0;
    return 0;
  }
  DebBuf = static_cast<int32_t>(std::min<size_t>(pos, INT32_MAX - 1) + 1);
  if (pos < static_cast<size_t>(BomLength())) pos = std::min(b.size(), static_cast<size_t>(BomLength()));
  // The block is counted from after the mark, so a block never holds the mark alone (nothing decoded would read
  // as the end of the file).
  size_t end = SizeBuf > 0 ? std::min(b.size(), pos + static_cast<size_t>(SizeBuf)) : b.size();
  // A character the block's end would cut is taken whole: its bytes are never split between two blocks.
  const size_t us = UnitSize();
  if (Encoding == dosUTF8) {
    while (end < b.size() && (static_cast<unsigned char>(b[end]) & 0xC0) == 0x80) ++end;
  } else if (us == 2) {
    end += (end - pos) % 2;
    if (end > b.size()) end = b.size();
    if (end + 2 <= b.size() && end >= pos + 2) {
      const uint32_t last = UnitAt(end - 2);
      if (last >= 0xD800 && last <= 0xDBFF) end += 2;
    }
  }
  if (end > pos) DecodeAppend(pos, end, fChars);
  // A UTF-8 block that is no valid UTF-8 cannot be decoded: the reading ends there (RealSizeBuf 0) rather than
  // hand on bytes no text routine can take. Code-page 1252 decodes every byte, and UTF-16 gives a lone surrogate
  // as the replacement character, so only UTF-8 can fail.
  if (Encoding == dosUTF8 && DecodeText && !IsValidUtf8(fChars)) {
    fChars.clear();
    RealSizeBuf = 0;
    SetPos(b.size());
    FinFichier = true;
    return 0;
  }
  int32_t n = 0;
  for (unsigned char c : fChars)
    if ((c & 0xC0) != 0x80) ++n;
  RealSizeBuf = n;
  SetPos(end);
  return RealSizeBuf;
}

double TBufStr::ReadReal() {
  if (FormatDble) {
    uint8_t b[8] = {};
    ReadBytes(b, 8);
    double v = 0;
    std::memcpy(&v, b, 8);
    return v;
  }
  uint8_t b[6] = {};
  ReadBytes(b, 6);
  return Real48ToDouble(b);
}

int TBufStr::NLignes() {
  ResetFile();
  int n = 0;
  std::string line;
  while (!FinFichier && Readln(line)) ++n;
  ResetFile();
  return n;
}

bool TBufStr::ReadLineFromBytes(std::string& line) {
  line.clear();
  NCMaxError = false;
  const std::string& b = Bytes();
  const size_t us = UnitSize();
  const size_t size = b.size() - b.size() % us;
  size_t pos = std::max(Pos(), static_cast<size_t>(BomLength()));
  if (pos >= size) {
    SetPos(b.size());
    FinFichier = true;
    return false;
  }
  ++NoLigne;
  const uint32_t f1 = CarF1, f2 = CarF2;
  auto isEnd = [&](uint32_t u) { return u == f1 || (f2 != 0 && u == f2); };
  size_t end = pos;
  if (us == 1) {
    while (end < size && !isEnd(static_cast<unsigned char>(b[end]))) ++end;
  } else {
    while (end < size && !isEnd(UnitAt(end))) end += us;
  }
  size_t contentEnd = end;
  if (NByteMax > 0) {
    size_t chars = 0, p = pos;
    while (p < end && chars < static_cast<size_t>(NByteMax)) {
      p += us;
      if (Encoding == dosUTF8)
        while (p < end && (static_cast<unsigned char>(b[p]) & 0xC0) == 0x80) ++p;
      ++chars;
    }
    if (p < end) {
      NCMaxError = true;
      contentEnd = p;
      if (LecMultiple) {
        DecodeAppend(pos, p, line);  // the next read goes on from the cut
        SetPos(p);
        return true;
      }
    }
  }
  size_t next = end;
  if (end < size) {
    const uint32_t c = UnitAt(end);
    next = end + us;
    if (next < size) {
      const uint32_t d = UnitAt(next);
      if (d != c && isEnd(d)) next += us;  // CR LF or LF CR: one line end
    }
  }
  DecodeAppend(pos, contentEnd, line);
  SetPos(next);
  if (next >= size || (next + us == size && UnitAt(next) == 4)) FinFichier = true;
  return true;
}

std::string TBufStr::Readln() {
  std::string line;
  Readln(line);
  return line;
}

int TBufStr::ReadBytes(void* buffer, int count) {
  FinFichier = false;
  const std::string& b = Bytes();
  const size_t pos = Pos();
  size_t n = std::min<size_t>(count > 0 ? std::min(count, 1000) : 0, b.size() - std::min(pos, b.size()));
  std::memcpy(buffer, b.data() + pos, n);
  SetPos(pos + n);
  if (Pos() >= b.size()) FinFichier = true;
  return static_cast<int>(n);
}

int TBufStr::ReadUpToCLN(int maxChars) {
  const std::string& b = Bytes();
  size_t pos = Pos();
  for (int n = 1; n <= maxChars && pos < b.size(); ++n) {
    ++pos;
    if (n >= 3 && b.compare(pos - 3, 3, kRecordEnd) == 0) {
      SetPos(pos);
      return n;
    }
  }
  SetPos(pos);
  return -1;
}

tErrorRec TBufStr::CheckASCIIFile(int nCarMax) {
  tErrorRec r;
  const std::string& b = Bytes();
  const size_t start = Pos();
  size_t stop = nCarMax > 0 ? std::min(b.size(), start + static_cast<size_t>(nCarMax)) : b.size();
  int controls = 0;
  std::pair<size_t, int> first[10];
  int state = 0;
  unsigned char prev = 0;
  for (size_t i = start; i < stop; ++i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 32 && c != 9 && c != 10 && c != 13) {
      if (controls < 10) first[controls] = {i + 1, c};
      ++controls;
    }
    if (state == 0) {
      if (c == (CarF1 & 0xFF) || c == (CarF2 & 0xFF)) {
        if (c == (CarF2 & 0xFF)) std::swap(CarF1, CarF2);
        state = 1;
      }
    } else if (state == 1 && c != prev) {
      if (c != (CarF2 & 0xFF)) CarF2 = 0;
      state = 2;
    }
    prev = c;
  }
  const std::string name = NomFichSansChemin(NomFich);
  if (controls > 0) {
    std::string detail;
    if (controls <= 4) {
      for (int k = 0; k < controls; ++k)
        detail += "Car[" + std::to_string(first[k].first) + "] = #" + std::to_string(first[k].second) + ", ";
    } else {
      detail = "it contains  " + std::to_string(controls) + " forbidden control characters";
    }
    r.SetError(efIOF_NotASCIICtl, {}, name, detail);
  } else if (state == 0) {
    r.SetError(efIOF_NotASCIIEOL, {}, name, std::to_string(NByteMax));
  }
  if (r.HasErrorOrWarning())
    ShowWarning("Check routine (new development)\r\n" + r.DisplayStr(0).substr(0, 255), "TBufStr.CheckASCIIFile");
  SetPos(start);
  return r;
}

}  // namespace tarvik
