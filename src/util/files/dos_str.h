#pragma once
// The file stream through which every object file, text file, database and log is read and written.
//
// Reading: the file's bytes are kept in memory from the open on (the handle is closed at once), so readers can step
// back to any earlier position (tag readers put back the line that ends a block) and another program may rewrite
// the file meanwhile. Positions are byte positions in the file. The encoding is found from the byte-order mark:
// UTF-8, UTF-16 LE or BE; without a mark a file that is well-formed UTF-8 reads as UTF-8, any other as
// Windows-1252. Lines come back in UTF-8. CR LF, LF and a lone CR end a line.
//
// Writing: text goes out in UTF-8 with a byte-order mark (Windows-1252 without mark when Encoding is dosANSI).
// A created file is written to a temporary file in the same folder and renamed over the target on a successful
// close, so a crash or a failed write never leaves a half-written file: the old file stays as it was.
//
// Enciphered read-only files are deciphered into memory rather than into a temporary copy (DecipherFileCopy, in
// util/core/cipher.h, makes such a copy where one is asked for): no deciphered file is left in the shared
// temporary folder for other users to read, nor behind a crash. Nothing enciphered is ever written.
//
// A stream may also work on an in-memory text only (tests, benchmarks, objects embedded in other texts): it is
// then read from, or written into, a string (UTF-8, no byte-order mark written).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/files/file_errors.h"
#include "util/text/date_type.h"

namespace tarvik {

// How a stream is opened. There is no mode that reads and writes the same file: a file rewritten in place is left
// half-written by a crash or a full disk, so a writer creates the file anew (replaced whole at the close) or
// appends to its end.
enum tDOSMode : uint8_t {
  dosRead,    // existing file, read only
  dosCreate,  // new or emptied file, write only (atomic: replaced on a successful close)
  dosAppend,  // existing file (created when absent), written at its end
};

// What other openers of the same file may do. Advisory on this platform: kept for callers that state it.
enum tDOSShare : uint8_t { dosDenyNone, dosDenyWrite, dosExclusive };

// Text encoding of the file. Reading: found at the open. Writing: dosUTF8 (with mark) or dosANSI (Windows-1252).
enum tDOSEncoding : uint8_t { dosUTF8, dosANSI, dosUTF16LE, dosUTF16BE };

// Option bits of TDOSStr::Create.
inline constexpr int kDOSOptAlternateName = 1 << 1;  // create mode: next attempt uses "<name>_<n>.<ext>"
// Read mode: the size limit of the kind given instead of that of the file's extension (read_limits.h).
inline constexpr int kDOSOptReadKindShift = 8;
constexpr int DOSOptReadKind(int aReadKind) { return (aReadKind + 1) << kDOSOptReadKindShift; }

// Characters removed from the end of lines by ReadLn (besides CR and LF).
inline constexpr std::string_view kStripSpaces = " ";
inline constexpr std::string_view kStripSpacesSlashSemicolon = " /;";

// The record end of fixed-width records, memory blocks and arrays of binary values.
inline constexpr std::string_view kRecordEnd = "/\r\n";
// The undefined value written in place of a real that cannot be stored.
inline constexpr double kDOSUndefinedReal = -9999.0;

// Wait between two attempts to open a file in use (1 s; tests shorten it). Thread-safe.
void SetOpenRetryDelay(std::chrono::milliseconds delay);
std::chrono::milliseconds OpenRetryDelay();
// The pass phrase of the enciphered read-only data files (a setting; empty until set). Thread-safe.
void SetReadOnlyDataPassPhrase(std::string_view passPhrase);
std::string ReadOnlyDataPassPhrase();

// The 6-byte real of the legacy binary formats (exponent byte biased by 129, 39-bit mantissa, sign in the top bit
// of the last byte) to a double, and back. DoubleToReal48 returns false (bytes untouched) for a value out of the
// format's range (about 1.7e38) or not finite; values below its smallest magnitude become 0.
double Real48ToDouble(const uint8_t bytes[6]);
bool DoubleToReal48(double value, uint8_t bytes[6]);

// A temporary file of an earlier version's object save, or a work folder, untouched for this long belongs to a
// save that was killed or crashed.
inline constexpr std::chrono::seconds kStaleSaveTemporaryAge{600};
// Removes the temporary files of interrupted atomic saves from the folder, plain files of the running user only:
// ".<name>.tmp-XXXXXX" that no running save holds locked (however fresh: the save that made it was killed), and
// "<name>.tmp~" of earlier versions whose last write is at least minAge old; and the work folders of writers that
// were killed (SaveWorkFolderName) of the running user, whose process is gone or whose content was last written at
// least minAge ago. Returns the count removed. Called whenever a file of the folder is created.
int RemoveStaleSaveTemporaries(const std::string& folder, std::chrono::seconds minAge = kStaleSaveTemporaryAge);
// The name of the work folder, beside its target, of a writer that makes its file from parts before renaming it
// over the target (the PDF report: aKind "report"): ".tarvik-<aKind>-<process id>-<aTag>". aKind holds letters
// only, aTag letters and digits.
std::string SaveWorkFolderName(std::string_view aKind, std::string_view aTag);
// The temporary file of an atomic save of aTarget, beside it (".<name>.tmp-XXXXXX", mode 0644), open for writing
// and locked (flock) until CommitSaveTemporary renames it, or it is closed; aTempName receives its path. An existing target that is not a regular file (a device, a pipe) is opened itself,
// with aTempName left empty. Null (errno set) on failure. Writers that do not go through a stream (the
// simulation's output file) save with it too.
std::FILE* OpenSaveTemporary(const std::string& aTarget, std::string& aTempName);
// Flushes, syncs and closes the temporary file, then renames it over aTarget. On any failure the temporary file is
// removed and the target left as it was. Returns 0 or the file error code.
int16_t CommitSaveTemporary(std::FILE* aFile, const std::string& aTempName, const std::string& aTarget);

class TDOSStr {
 public:
  // Opens a file. IOError holds the outcome (0 on success): 13 invalid folder part, 66 invalid file name, 2 missing
  // file to read, 5 in use (after `attempts` attempts, OpenRetryDelay() apart) or refused by the system, 34 a file
  // beyond the size limit of its kind, 35 not a regular file (options: DOSOptReadKind chooses the kind).
  // lineLimit: NByteMax, the longest line in characters (0: no limit). errorDisplay: a failure is also shown
  // (through the message-box bridge) and logged. encryption: a read-only enciphered file, deciphered in memory
  // with ReadOnlyDataPassPhrase() (refused, code 12, for the write modes).
  TDOSStr(std::string fileName, tDOSMode mode, bool encryption = false, int lineLimit = 0, bool errorDisplay = false,
          int options = 0, int attempts = 1, tDOSShare share = dosDenyWrite);
  // A stream on an in-memory text: dosRead reads the given text; dosCreate starts empty and dosAppend after the
  // given text, both collecting what is written (see Text()).
  static std::unique_ptr<TDOSStr> FromString(std::string text, tDOSMode mode = dosRead);
  // A read stream on raw file bytes held in memory (encoding found as for a file).
  static std::unique_ptr<TDOSStr> FromBytes(std::string bytes);
  // Flushes and closes (a created file replaces the target only when every write succeeded).
  virtual ~TDOSStr();

  TDOSStr(const TDOSStr&) = delete;
  TDOSStr& operator=(const TDOSStr&) = delete;

  // ---- Lines
  // The next line, in UTF-8, without its line end and without the trailing characters of strip.
  // fixedWidth <= 0: text mode; a line longer than NByteMax characters comes back cut at NByteMax, IOError becomes
  // 33 (not cleared by later reads) and the rest is the next line. fixedWidth > 0: a fixed-width record of that
  // many bytes (Windows-1252), trailing blanks cut, then the record end is checked (ReadCLN). At the end of the
  // stream: an empty text and no line counted.
  std::string ReadLn(int fixedWidth = 0, std::string_view strip = {});
  // Same, into line (reuses its storage: no allocation per line). Returns false at the end of the stream.
  bool ReadLine(std::string& line, int fixedWidth = 0, std::string_view strip = {});
  // Steps back to the start of the last line read and lowers the line counter by one (once per line read).
  bool UnreadLine();
  // The next line without consuming it.
  std::string ReadNextLn(int fixedWidth = 0, std::string_view strip = {});
  // The next n lines (trimmed of " /;"), joined by CR LF, without consuming them.
  std::string ReadNextLns(int n);
  // Reads lines and joins them until the joined text ends with "\", is empty, or the stream ends.
  std::string ReadLineUpToCLn();

  // count < 0: the text and the line end; count 0: the text, ";" and the line end; count > 0: a fixed-width
  // record: the text padded with spaces to count characters (never cut), then "/" CR LF. Returns the bytes
  // written, 0 on failure (IOError set).
  int WriteLn(std::string_view text, int count = -1);
  // Writes the text as it is (no line end, no line counted); a file's first write is preceded by the UTF-8 mark.
  // Returns the bytes written, 0 on failure: the writers test IOError (Close tells whether every write
  // succeeded), and a failed save leaves the former file whole, so a failure is not raised.
  virtual int Write(std::string_view text);
  virtual int WriteStr(std::string_view text) { return Write(text); }

  // ---- Fields
  // Characters up to (not including) the separator, at most maxChars, or to the end; the separator is consumed.
  // Bytes are taken as Windows-1252 characters (legacy single-byte fields).
  std::string ReadField(char separator, int maxChars);
  // Same, decoded with the stream's encoding; separator 0 stops at any of ";", "," and ":". The escapes
  // "[separator_semicolon]", "[separator_comma]", "[separator_colon]" are decoded.
  std::string ReadFieldSafe(char separator, int maxChars);
  // Two ReadFieldSafe, each trimmed of leading and trailing blanks and control characters.
  void ReadFieldPair(std::string& field1, std::string& field2, char separator, int maxChars);
  // The field, then the separator.
  int WriteField(std::string_view field, char separator);
  // The field with ";", "," and ":" escaped, then the separator.
  int WriteFieldSafe(std::string_view field, char separator);
  // indent + field1 (escaped), separator, field2 (escaped), separator, CR LF.
  int WriteFieldPair(std::string_view field1, std::string_view field2, char separator, std::string_view indent);

  // ---- Records and binary values (little-endian)
  // "/" CR LF.
  int WriteCLN();
  // Reads three characters and checks that they are "/" CR LF; at the end of the stream nothing happens. Otherwise
  // IOError 9, bit 8 of the thread's ErrStr, a line in ErrorBuf (and a log entry); reading goes on after them.
  void ReadCLN(int diagnosticWindow = 128);
  // Advances byte by byte, at most maxChars, until the last three are "/" CR LF: returns the place (0..2) of the
  // LF in the ring of the last three bytes, the position after it; -1 (position unchanged) when none is found.
  int ReadUpToCLN(int maxChars);
  // The next min(n, 300) bytes as Windows-1252 text, position unchanged.
  std::string ReadTest(int n);
  // A developer's view of the bytes around the position (unchanged): the position and size, then up to
  // |before| bytes before it and up to `after` bytes from it (at most 1000 in all), as lines of bytesPerLine
  // bytes in the form `mode` of BytesDebugStr.
  std::string DisplayBytes(int mode, int before, int after, int bytesPerLine) const;
  // Bytes up to a zero byte (consumed, not included), as Windows-1252 text. IOError 9 when none comes: a record
  // that ends early is told by IOError, never raised, as for every binary value here, since the readers of older
  // records test IOError after each group (TLegacyRecordCheck) and an exception would leave their object half
  // read; ReadDateDynArray likewise.
  std::string ReadCharsUpToNull();
  // Raw bytes then the record end / raw bytes then ReadCLN(128). ReadMem returns the bytes read.
  int WriteMem(const void* data, int count);
  int ReadMem(void* data, int count);

  // Single values: missing bytes at the end count as 0.
  bool ReadBool();
  uint8_t ReadByte();
  uint16_t ReadWord();
  int16_t ReadInt();
  int32_t ReadInteger();
  int32_t ReadLong() { return ReadInteger(); }
  TDate ReadDate();
  // 8-byte double when FormatDble (an incomplete read: IOError 9 and 0), else the 6-byte real.
  double ReadReal();
  int WriteBool(bool value);
  int WriteByte(uint8_t value);
  int WriteInt(int16_t value);
  int WriteWord(uint16_t value);
  int WriteInteger(int32_t value);
  int WriteDate(const TDate& date);
  // A value that cannot be stored (not finite, out of the 6-byte range) is written as -9999.
  int WriteReal(double value);
  // n reals (at most 4000 read; at most 20000 written), no record end. ReadReals returns the count read.
  int ReadReals(double* values, int n);
  int WriteReals(const double* values, int n);
  // Grows the array to n when shorter, then reads n reals; no record end.
  void ReadRealsInDynArray(std::vector<double>& values, int n);
  // Length n (nothing when n <= 0), the reals, then ReadCLN / every element then the record end (nothing when
  // empty). The count itself is not stored.
  void ReadRealDynArray(std::vector<double>& values, int n);
  int WriteRealDynArray(const std::vector<double>& values);
  // 6 bytes per element for the array's current length, then the record end; nothing for an empty array.
  void ReadDateDynArray(std::vector<TDate>& dates);
  int WriteDateDynArray(const std::vector<TDate>& dates);

  // ---- File
  // The file's last-write date (the current date when unknown). SetDate sets it (0 or the error code, also in
  // IOError); for a created file the date applies after the close.
  TDate GetDate() const;
  int16_t SetDate(const TDate& date);

  // Whether no more data can be read.
  virtual bool EndFile() const;
  // Byte position: next byte to read, or bytes written so far.
  int64_t Position() const;
  // Size in bytes: of the content read, or written so far.
  int64_t Size() const;
  // Moves the read position (from the beginning; clipped to the content). Not available on write streams.
  bool Seek(int64_t position);
  // Writes pending text to the file. Returns false on failure (IOError set).
  bool Flush();
  // Cuts what has been written to aNewSize bytes when it is longer; the next write goes on from there (an
  // appended file is cut in place). Write streams only (IOError 105 otherwise).
  void Clear(int64_t aNewSize);
  // Flushes and closes the file; IOError tells whether every write succeeded. A created file then replaces the
  // target (on failure the target is left as it was). Idempotent.
  void Close();
  // Closes a created file without replacing the target (the temporary file is removed).
  void Abandon();

  bool IsOpen() const { return fOpen; }
  bool IsMemory() const { return fMemory; }
  tDOSMode Mode() const { return fMode; }
  // The in-memory content: the bytes read, or what was written to a memory stream.
  const std::string& Text() const { return fBuf; }
  // Takes the written text out of a memory stream (the stream is then empty).
  std::string TakeText();
  // Length of the byte-order mark skipped at the start (0, 2 or 3).
  int BomLength() const { return static_cast<int>(fByteOrderMark); }

  // 0 when every operation succeeded, else the last error code (file_errors.h).
  int16_t IOError = 0;
  // Line counter: one more after each line read or written.
  int32_t NoLigne = 0;
  // The file's path (empty for memory streams): the path given, or the numbered alternative name.
  std::string NomFich;
  // The enciphered file read through a deciphered copy (empty for other files).
  std::string NomFichOrig;
  // Line end written after each text line: CarF1 (left out when 0) then CarF2.
  char16_t CarF1 = u'\r';
  char16_t CarF2 = u'\n';
  // Show a message box when the open fails.
  bool ErrorMess = false;
  // Reading: the encoding found. Writing: dosUTF8 or dosANSI. One field for both: the readers and writers that
  // choose or test the encoding all go through it.
  tDOSEncoding Encoding = dosUTF8;
  // Longest text line read, in characters (0: no limit).
  int32_t NByteMax = 0;
  // Set by the buffered reader when a line was cut at NByteMax.
  bool NCMaxError = false;
  // The number of the first line cut at NByteMax (0: none).
  int32_t FirstLongLine = 0;
  // Binary reals are 8-byte doubles when true, 6-byte reals when false.
  bool FormatDble = false;
  // Writing: a file's first write is preceded by the UTF-8 byte-order mark (files of other programs may be written
  // without it).
  bool WriteMark = true;
  // Reading: lines and fields are decoded to UTF-8. False: they come back as the file's raw bytes (readers that
  // decode by themselves).
  bool DecodeText = true;
  // Diagnostic lines of record-end errors.
  std::string ErrorBuf;
  bool Encryption = false;

 protected:
  struct tNoWait {};
  // Like the public constructor, but attempts on a file in use follow each other without waiting.
  TDOSStr(tNoWait, std::string fileName, tDOSMode mode, bool encryption, int lineLimit, bool errorDisplay,
          int attempts);
  TDOSStr() = default;

  // Raw content access for derived readers.
  const std::string& Bytes() const { return fBuf; }
  size_t Pos() const { return fPos; }
  void SetPos(size_t pos) { fPos = pos < fBuf.size() ? pos : fBuf.size(); }
  // Appends to out the UTF-8 form of the raw bytes [begin, end) in the stream's encoding.
  void DecodeAppend(size_t begin, size_t end, std::string& out) const;
  // The code unit at a byte position (a byte, or a 16-bit unit for UTF-16) and the unit's size.
  uint32_t UnitAt(size_t pos) const;
  size_t UnitSize() const { return (Encoding == dosUTF16LE || Encoding == dosUTF16BE) ? 2 : 1; }

 private:
  void OpenFile(int options, int attempts, bool wait);
  bool OpenForWriting(const std::string& name);
  void DetectEncoding();
  bool FlushIfLarge();
  bool CanWrite();
  void ShowOpenError(const std::string& systemText);
  // Reads up to n raw bytes into out (little-endian values): returns the count read.
  size_t ReadRaw(void* out, size_t n);
  int AppendRaw(const void* data, size_t n);
  // Decodes the next character at the position (UTF-8 appended to out); false at the end.
  bool ReadOneChar(std::string& out, uint32_t& code);

  std::string fBuf;  // read: the whole content; write: pending text (all text for memory streams)
  size_t fPos = 0;   // read position in fBuf
  size_t fByteOrderMark = 0;  // length of the byte-order mark read (0, 2 or 3)
  size_t fLastLineStart = SIZE_MAX;
  int32_t fLastLineCount = 0;
  int64_t fFlushed = 0;  // bytes already handed to the file
  FILE* fFile = nullptr;
  std::string fTempName;  // created file: the temporary file renamed over NomFich on close
  tDOSMode fMode = dosRead;
  tDOSShare fShare = dosDenyWrite;
  bool fMemory = false;
  bool fOpen = false;
  bool fWriteFailed = false;
  bool fHasDate = false;
  TDate fDateToSet{};
};

}  // namespace tarvik
