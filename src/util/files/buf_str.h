#pragma once
// The buffered text reader: reads large text files (CSV databases, hourly meteo files) line by line with no file
// access per line, with the line-end characters of the file (CheckASCIIFile finds them) and a check that the file
// holds text. The file's bytes are held in memory from the open (see TDOSStr); lines are cut from the raw bytes
// and decoded one at a time into the caller's string.
#include <cstdint>
#include <string>

#include "util/core/error_rec.h"
#include "util/files/dos_str.h"

namespace tarvik {

class TBufStr : public TDOSStr {
 public:
  // The open of TDOSStr (share mode deny write). sizeBuf is kept as SizeBuf (the whole file is in memory).
  TBufStr(std::string fileName, tDOSMode mode, int sizeBuf, int lineLimit, bool encryption = false,
          bool errorDisplay = false, int options = 0, int attempts = 1);

  // Checks the first nCarMax bytes (0: the whole file) from the position: control characters other than TAB, LF
  // and CR give efIOF_NotASCIICtl; no line end gives efIOF_NotASCIIEOL. Sets CarF1 / CarF2 to the line end
  // found (the first line-end byte met becomes CarF1; CarF2 0 for a single-byte line end). Position unchanged.
  tErrorRec CheckASCIIFile(int nCarMax);
  // The next line without its line end (CarF1 or CarF2; CR LF and LF CR are one line end, CR CR a line end and
  // an empty line). A line longer than NByteMax characters is cut there and NCMaxError set; the rest is skipped
  // unless LecMultiple. FinFichier becomes true when no character is left (or only a last EOT, code 4).
  // Returns false, with an empty line, when no character was left.
  bool Readln(std::string& line);
  std::string Readln();
  // Copies up to count raw bytes (at most 1000) from the cursor; returns the count copied.
  int ReadBytes(void* buffer, int count);
  // Advances byte by byte until the last three bytes are "/" CR LF: the number of bytes read, or -1 when maxChars
  // bytes or the end came first (the position then stays where it stopped).
  int ReadUpToCLN(int maxChars);
  // Reads the next block of SizeBuf bytes (the rest of the file when SizeBuf is 0 or less) from the position,
  // decodes it (a file's byte-order mark skipped; a character cut by the block's end taken whole) into
  // BlockChars and moves the position past it: DebBuf is the block's 1-based file position, PosBuf 1, RealSizeBuf
  // the number of characters decoded. At the end of the file DebBuf is the size + 1 and RealSizeBuf 0; a UTF-8
  // block that cannot be decoded also gives 0 and ends the reading (FinFichier). Returns RealSizeBuf.
  int32_t ReadBuffer();
  const std::string& BlockChars() const { return fChars; }
  // A real of 8 bytes (FormatDble) or 6 bytes (the legacy format), through ReadBytes; missing bytes count as 0.
  double ReadReal();
  // One more than the 1-based file position of the next byte.
  int64_t PosFile() const { return static_cast<int64_t>(Pos()) + 2; }
  bool EndFile() const override;
  // Back to the start; FinFichier true only for an empty file.
  void ResetFile();
  // The number of lines (ResetFile, count, ResetFile).
  int NLignes();

  int32_t SizeBuf = 0;
  bool LecMultiple = false;
  bool FinFichier = false;
  // Line-end characters: CR and LF after the open.
  char16_t CarF1 = u'\r';
  char16_t CarF2 = u'\n';
  // The block last read by ReadBuffer (0 before the first and after ResetFile).
  int32_t RealSizeBuf = 0;
  int32_t DebBuf = 0;
  int32_t PosBuf = 0;

 private:
  int32_t ReadBlock();
  bool ReadLineFromBytes(std::string& line);
  std::string fChars;
};

}  // namespace tarvik
