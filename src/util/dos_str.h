#pragma once
// The line stream through which every object file, text file and log is read and written.
//
// A stream reads or writes whole lines. Reading keeps the whole content in memory, so that a reader can step
// back to any earlier position (tag readers put back the line that ends a block). Writing buffers the text and
// hands it to the file in large blocks. A stream may also work on an in-memory text only (tests, benchmarks,
// objects embedded in other texts): it is then read from, or written into, a string.
//
// The text is UTF-8 for now; the encoding field is where other encodings hook in (conversion on load and on
// flush), and the write buffer is where an atomic write (temporary file renamed on close) hooks in.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tarvik {

// How a stream is opened.
enum tDOSMode : uint8_t {
  dosRead,    // existing file, read only
  dosCreate,  // new or emptied file, write only
  dosAppend,  // existing file (created when absent), written at its end
};

// What other openers of the same file may do. Advisory on this platform: kept for callers that state it.
enum tDOSShare : uint8_t { dosDenyNone, dosDenyWrite, dosExclusive };

// Text encoding of the stream (the in-memory text is always UTF-8).
enum tDOSEncoding : uint8_t { dosUTF8 };

// Option bits of TDOSStr::Create.
inline constexpr int kDOSOptAlternateName = 1 << 1;  // create mode: next attempt uses "<name>_<n><ext>"

// Characters removed from the end of lines by ReadLn (besides CR and LF).
inline constexpr std::string_view kStripSpaces = " ";
inline constexpr std::string_view kStripSpacesSlashSemicolon = " /;";

// File error numbers used by the streams and the file routines (the historic run-time numbering).
inline constexpr int16_t kIOErrFileNotFound = 2;
inline constexpr int16_t kIOErrPathNotFound = 3;
inline constexpr int16_t kIOErrTooManyFiles = 4;
inline constexpr int16_t kIOErrAccessDenied = 5;
inline constexpr int16_t kIOErrInvalidHandle = 6;
inline constexpr int16_t kIOErrDiskRead = 100;
inline constexpr int16_t kIOErrDiskWrite = 101;
inline constexpr int16_t kIOErrFileNotOpen = 103;
inline constexpr int16_t kIOErrNotOpenForInput = 104;
inline constexpr int16_t kIOErrNotOpenForOutput = 105;

class TDOSStr {
 public:
  // Opens a file. IOError holds the outcome (0 on success). lineLimit: the default maximum length of a read
  // line in bytes (0: no limit). attempts: how often a locked file is tried again, one second apart.
  // errorDisplay: a failure to open is also logged. encryption is kept for the callers that state it; this
  // stream reads clear text only (enciphered files are deciphered into memory first, see util/cipher.h).
  TDOSStr(std::string fileName, tDOSMode mode, bool encryption = false, int lineLimit = 0, bool errorDisplay = false,
          int options = 0, int attempts = 1, tDOSShare share = dosDenyWrite);
  // A stream on an in-memory text: dosRead reads the given text; dosCreate starts empty and dosAppend after the
  // given text, both collecting what is written (see Text()).
  static std::unique_ptr<TDOSStr> FromString(std::string text, tDOSMode mode = dosRead);
  // Flushes and closes.
  virtual ~TDOSStr();

  TDOSStr(const TDOSStr&) = delete;
  TDOSStr& operator=(const TDOSStr&) = delete;

  // The next line without its CR / LF line end and without the trailing characters of strip. maxChars limits
  // the line's length in bytes (0: the stream's own limit); a longer line is cut (at a character boundary)
  // and its rest skipped. At the end of the stream: an empty text and no line counted.
  std::string ReadLn(int maxChars = 0, std::string_view strip = {});
  // Same, into line (reuses its storage). Returns false at the end of the stream (line then empty).
  bool ReadLine(std::string& line, int maxChars = 0, std::string_view strip = {});
  // Steps back to the start of the last line read and lowers the line counter by one (once per line read).
  bool UnreadLine();

  // count < 0: the text and the line end; count 0: the text, ";" and the line end; count > 0: the first count
  // bytes of the text and the line end. Returns the number of bytes written, 0 on failure (IOError set).
  int WriteLn(std::string_view text, int count = -1);
  // Writes the text as it is (no line end, no line counted). Returns the bytes written, 0 on failure.
  int Write(std::string_view text);

  // Whether no more data can be read.
  virtual bool EndFile() const;
  // Byte position: next byte to read, or bytes written so far.
  int64_t Position() const;
  // Moves the read position (from the beginning; clipped to the content). Not available on write streams.
  bool Seek(int64_t position);
  // Writes pending text to the file. Returns false on failure (IOError set).
  bool Flush();
  // Flushes and closes the file; IOError tells whether the last write succeeded. Idempotent.
  void Close();

  bool IsOpen() const { return fOpen; }
  bool IsMemory() const { return fMemory; }
  tDOSMode Mode() const { return fMode; }
  // The in-memory content: the text read, or what was written to a memory stream.
  const std::string& Text() const { return fBuf; }
  // Takes the written text out of a memory stream (the stream is then empty).
  std::string TakeText();

  // 0 when the last operation succeeded, else the error number (readers of object files also set it).
  int16_t IOError = 0;
  // Line counter: one more after each line read or written.
  int32_t NoLigne = 0;
  // The file's path (empty for memory streams).
  std::string NomFich;
  // Line end written after each line.
  std::string LineEnd = "\r\n";
  tDOSEncoding Encoding = dosUTF8;

 private:
  TDOSStr() = default;
  void OpenFile(int options, int attempts);
  bool FlushIfLarge();

  std::string fBuf;  // read: the whole content; write: pending text (all text for memory streams)
  size_t fPos = 0;   // read position in fBuf
  size_t fLastLineStart = SIZE_MAX;
  int64_t fFlushed = 0;  // bytes already handed to the file
  FILE* fFile = nullptr;
  int fLineLimit = 0;
  tDOSMode fMode = dosRead;
  tDOSShare fShare = dosDenyWrite;
  bool fMemory = false;
  bool fOpen = false;
  bool fEncryption = false;
  bool fErrorDisplay = false;
};

// Maps an errno value to the file error numbering above (5 for a denied or locked access...).
int16_t IOErrorFromErrno(int err, bool writing = false);

// The translated text of a file error number; never fails. 201..210: "Unexpected error while reading file";
// unknown numbers: the text of "UnregisteredI_OError", a blank and the number.
std::string FileErrorText(int16_t code);

}  // namespace tarvik
