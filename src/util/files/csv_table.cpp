#include "util/files/csv_table.h"

#include <array>
#include <exception>
#include <memory>

#include "util/core/log.h"
#include "util/files/file_errors.h"
#include "util/text/encoding.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";

// Without blanks and control characters (bytes up to the space) at both ends.
std::string_view TrimControls(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// UTF-16 bytes (after the byte order mark) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> char32_t {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t(b0) << 8 | b1) : (char32_t(b1) << 8 | b0);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u);
  }
  return out;
}

// Reads the lines of a stream from its position to its end as UTF-8 texts. A stream opened on a file has found
// the file's encoding (byte order mark, else UTF-8 when well-formed, else code page 1252) and hands out UTF-8
// lines already: they are taken as they are. Only a stream that did not decode (an in-memory text, or one read
// with DecodeText off) can hand out a line that is not UTF-8; such a line is in the table's single-byte code
// page. A UTF-16 text that the stream has not decoded itself is converted here as a whole.
class TLineSource {
 public:
  explicit TLineSource(TDOSStr& aStream) : fStream(&aStream) {
    const std::string& all = aStream.Text();
    const bool streamDecodes16 = aStream.DecodeText && (aStream.Encoding == dosUTF16LE ||
                                                        aStream.Encoding == dosUTF16BE);
    if (!streamDecodes16 && aStream.Position() == 0 && all.size() >= 2 &&
        ((all[0] == '\xFF' && all[1] == '\xFE') || (all[0] == '\xFE' && all[1] == '\xFF'))) {
      fConverted = TDOSStr::FromString(Utf16ToUtf8(std::string_view(all).substr(2), all[0] == '\xFE'));
      aStream.Seek(static_cast<int64_t>(all.size()));
      fStream = fConverted.get();
    }
  }
  // The next line (false at the end: line then empty).
  bool Next(std::string& line) {
    if (!fStream->ReadLine(fRaw)) {
      line.clear();
      return false;
    }
    if (IsValidUtf8(fRaw)) {
      line.swap(fRaw);
    } else {
      line.clear();
      Append1252AsUtf8(fRaw, line);
    }
    return true;
  }
  bool AtEnd() const { return fStream->EndFile(); }

 private:
  TDOSStr* fStream;
  std::unique_ptr<TDOSStr> fConverted;
  std::string fRaw;
};

// For the time of a table write, the stream passes the bytes the table has encoded through unchanged: no
// conversion and no byte order mark of its own (the table writes the mark its encoding asks for).
class TRawWriting {
 public:
  explicit TRawWriting(TDOSStr& aStream)
      : fStream(aStream), fEncoding(aStream.Encoding), fWriteMark(aStream.WriteMark) {
    aStream.Encoding = dosUTF8;
    aStream.WriteMark = false;
  }
  ~TRawWriting() {
    fStream.Encoding = fEncoding;
    fStream.WriteMark = fWriteMark;
  }
  TRawWriting(const TRawWriting&) = delete;
  TRawWriting& operator=(const TRawWriting&) = delete;

 private:
  TDOSStr& fStream;
  tDOSEncoding fEncoding;
  bool fWriteMark;
};

// The error of a file that could not be opened, logged as the file routines do.
tErrorRec OpenError(TErrorCode aCode, const std::string& aOperation, const std::string& aFileName, int16_t aIOError) {
  WriteLogMsg("Error opening: " + aFileName, "TCSVTable", aOperation, ltErr);
  tErrorRec rec;
  rec.SetError(aCode, {}, aFileName, "TCSVTable." + aOperation + ": " + FileErrorText(aIOError));
  rec.EFileName = aFileName;
  return rec;
}

// Character classes of the analysing reader (code points).
constexpr std::array<char32_t, 4> kAnalyseSepars = {U';', U',', U' ', U'\t'};

bool IsCandidateSepar(char32_t c) { return c == U';' || c == U',' || c == U' ' || c == U'\t'; }

bool IsSpecialChar(char32_t c) {
  return (c >= 0x21 && c <= 0x2A) || c == 0x2E || c == 0x2F || c == 0x3A || (c >= 0x3C && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E) || c == 0xA3 || c == 0xA6 || c == 0xA7 ||
         c == 0xAC || c == 0xB4;
}

std::u32string ToCodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) out.push_back(DecodeUtf8(text, i));
  return out;
}

template <class Pred>
std::u32string Without(const std::u32string& text, Pred drop) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text)
    if (!drop(c)) out.push_back(c);
  return out;
}

// The test that tells a data line (a line of numbers between separators). leftover receives what is left of the
// line when the test stops: "skip" for a blank line, empty for a data line or a line of separators and special
// characters only; a non-empty leftover before the first data line makes a header line.
bool IsDataLine(std::string_view aLine, std::u32string& leftover) {
  const std::u32string line = ToCodePoints(aLine);
  bool hasNonSepar = false;
  for (char32_t c : line)
    if (!IsCandidateSepar(c)) hasNonSepar = true;
  if (!hasNonSepar) {
    leftover = U"skip";
    return false;
  }
  leftover = ToCodePoints(TrimControls(aLine));
  if (leftover.empty() || IsSpecialChar(leftover.front())) return false;
  bool hasSepar = false;
  for (char32_t c : leftover)
    if (IsCandidateSepar(c)) hasSepar = true;
  if (!hasSepar) return false;
  leftover = Without(leftover, [](char32_t c) { return IsCandidateSepar(c) || IsSpecialChar(c); });
  if (leftover.empty()) return false;
  leftover = Without(leftover, [](char32_t c) { return c >= U'0' && c <= U'9'; });
  if (leftover.size() > 1 && leftover.find(U'\u00B0') != std::u32string::npos) return false;
  leftover = Without(leftover, [](char32_t c) { return c == U'+' || c == U'-' || c == U'\u00B0'; });
  if (!leftover.empty()) return false;
  return true;
}

// Runs of the byte c become one c.
void CollapseRuns(std::string& text, char c) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c && out > 0 && text[out - 1] == c) continue;
    text[out++] = text[i];
  }
  text.resize(out);
}

}  // namespace

std::string UnquoteCsvField(std::string_view aField) {
  if (aField.size() < 2 || aField.front() != '"' || aField.back() != '"') return std::string(aField);
  std::string_view inner = aField.substr(1, aField.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '"') {
      out.push_back(inner[i]);
    } else if (i + 1 < inner.size() && inner[i + 1] == '"') {
      out.push_back('"');
      ++i;
    }  // a lone quote is dropped
  }
  return out;
}

void TCSVTable::AddSplitLine(std::string_view aLine) {
  std::vector<std::string> fields;
  if (!aLine.empty()) {
    if (fCsvSepar == '\0') {
      fields.push_back(UnquoteCsvField(aLine));
    } else {
      size_t start = 0;
      while (true) {
        const size_t at = aLine.find(fCsvSepar, start);
        if (at == std::string_view::npos) {
          fields.push_back(UnquoteCsvField(aLine.substr(start)));
          break;
        }
        fields.push_back(UnquoteCsvField(aLine.substr(start, at - start)));
        start = at + 1;
      }
    }
  }
  if (fields.empty() && NColumns() == 0) return;
  AddLine(fields);
}

void TCSVTable::ApplyOptions(TCSVTableReadOptions aOptions) {
  if (aOptions.Contains(csvroRemoveTrailingCols)) {
    std::vector<TColumn> kept(begin(), end());
    while (!kept.empty()) {
      bool allEmpty = true;
      for (const std::string& cell : kept.back())
        if (!cell.empty()) allEmpty = false;
      if (!allEmpty) break;
      kept.pop_back();
    }
    if (static_cast<int>(kept.size()) != NColumns()) {
      Clear();
      for (const TColumn& c : kept) AddColumn(c);
    }
  }
  if (aOptions.Contains(csvroRemoveTrailingRows)) {
    while (NLines() > 0) {
      bool allEmpty = true;
      for (const TColumn& c : *this)
        if (!c.back().empty()) allEmpty = false;
      if (!allEmpty) break;
      RemoveLine(NLines() - 1);
    }
  }
}

void TCSVTable::Read(TDOSStr& aStream, int aNSkipLines, TCSVTableReadOptions aOptions) {
  TLineSource source(aStream);
  std::string line;
  do {
    source.Next(line);
    if (aNSkipLines > 0) {
      --aNSkipLines;
      continue;
    }
    AddSplitLine(TrimSpacesView(line));
  } while (!source.AtEnd());
  ApplyOptions(aOptions);
}

// A failure the stream does not tell by its IOError (memory for a huge table...) becomes the file's error record,
// never an exception out of the reader: the simulation tools show the record and go on.
tErrorRec TCSVTable::Read(const std::string& aFileName, int aNSkipLines, TCSVTableReadOptions aOptions) try {
  TDOSStr stream(aFileName, dosRead, false, 0, false, 0, 1, dosDenyWrite);
  if (!stream.IsOpen()) return OpenError(efIOF_ErrorReadingFile, "Read", aFileName, stream.IOError);
  Read(stream, aNSkipLines, aOptions);
  return {};
} catch (const std::exception& e) {
  return FileExceptionError(e, "TCSVTable", "Read", aFileName, true);
}

void TCSVTable::Read(const std::vector<std::string>& aLinesArray, int aNSkipLines, TCSVTableReadOptions aOptions) {
  for (const std::string& line : aLinesArray) {
    if (aNSkipLines > 0) {
      --aNSkipLines;
      continue;
    }
    AddSplitLine(line);
  }
  ApplyOptions(aOptions);
}

bool TCSVTable::Write(TDOSStr& aStream) {
  TRawWriting raw(aStream);
  bool ok = true;
  if (fEncoding == ceUTF8 && aStream.Position() == 0) ok = aStream.Write(kBomUtf8) > 0;
  if (NColumns() == 0) return ok;
  if (fCsvSepar != '\0') ReplaceStr(std::string(1, fCsvSepar), "_", -1, -1);
  std::string line;
  const int nLines = NLines();
  for (int l = 0; l < nLines; ++l) {
    line.clear();
    bool first = true;
    for (const TColumn& c : *this) {
      if (!first && fCsvSepar != '\0') line.push_back(fCsvSepar);
      first = false;
      line += c[static_cast<size_t>(l)];
    }
    if (fEncoding == ceCP1252) line = GetEncoding1252().FromUtf8(line);
    line += "\r\n";
    if (aStream.Write(line) == 0) ok = false;
  }
  return ok && aStream.IOError == 0;
}

tErrorRec TCSVTable::Write(const std::string& aFileName) {
  TDOSStr stream(aFileName, dosCreate);
  if (!stream.IsOpen()) return OpenError(efIOF_ErrorWritingFile, "Write", aFileName, stream.IOError);
  bool ok = Write(stream);
  stream.Close();
  if (!ok || stream.IOError != 0) return OpenError(efIOF_ErrorWritingFile, "Write", aFileName, stream.IOError);
  return {};
}

tErrorRec TCSVTable::Append(const std::string& aFileName) {
  TDOSStr stream(aFileName, dosAppend);
  if (!stream.IsOpen()) return OpenError(efIOF_ErrorWritingFile, "Append", aFileName, stream.IOError);
  bool ok = Write(stream);
  stream.Close();
  if (!ok || stream.IOError != 0) return OpenError(efIOF_ErrorWritingFile, "Append", aFileName, stream.IOError);
  return {};
}

tErrorRec TCSVTable::GetCsvSepar(TDOSStr& aStream) {
  TLineSource source(aStream);
  std::array<int, 3> counts{};
  constexpr std::array<char, 3> kSepars = {';', ',', '\t'};
  std::string line;
  while (source.Next(line)) {
    std::string_view t = TrimControls(line);
    for (size_t k = 0; k < kSepars.size(); ++k)
      for (char c : t)
        if (c == kSepars[k]) ++counts[k];
  }
  size_t best = 0;
  for (size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  tErrorRec rec;
  if (counts[best] == 0)
    rec.SetError(efIOF_InvalidSeparator);
  else
    fCsvSepar = kSepars[best];
  return rec;
}

// As Read(aFileName): every failure, a general one too, is the file's error record and never an exception raised
// again, errors crossing the program's modules as values; the batch tables take ";" on any record.
tErrorRec TCSVTable::GetCsvSepar(const std::string& aFileName) try {
  TDOSStr stream(aFileName, dosRead, false, 0, false, 0, 1, dosDenyWrite);
  if (!stream.IsOpen()) return OpenError(efIOF_ErrorReadingFile, "GetCsvSepar", aFileName, stream.IOError);
  return GetCsvSepar(stream);
} catch (const std::exception& e) {
  return FileExceptionError(e, "TCSVTable", "GetCsvSepar", aFileName, true);
}

// Errors as values, a general failure too, as Read(aFileName): errors cross the program's modules as values, and
// the horizon import that calls it shows the record.
tErrorRec TCSVTable::AnalyseAndRead(const std::string& aFileName, std::vector<std::string>& bHeaderLines,
                                    bool aRemEmptyCol) try {
  tErrorRec result;
  bHeaderLines.clear();
  TDOSStr stream(aFileName, dosRead, false, 0, false, 0, 1, dosDenyWrite);
  if (!stream.IsOpen()) return OpenError(efIOF_ErrorReadingFile, "AnalyseAndRead", aFileName, stream.IOError);

  // Counting pass: header lines H, data lines D and the separator counts over the data lines.
  std::array<int, 4> counts{};
  int nHeader = 0, nData = 0;
  std::u32string leftover;
  std::string line;
  {
    TLineSource source(stream);
    while (source.Next(line)) {
      if (!leftover.empty() && nData == 0) ++nHeader;
      if (!IsDataLine(line, leftover)) continue;
      ++nData;
      std::string t(TrimControls(line));
      CollapseRuns(t, ' ');
      CollapseRuns(t, '\t');
      for (size_t k = 0; k < kAnalyseSepars.size(); ++k)
        for (char c : t)
          if (static_cast<char32_t>(c) == kAnalyseSepars[k]) ++counts[k];
    }
  }
  size_t best = 0;
  for (size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  if (counts[best] == 0) {
    result.SetError(efIOF_InvalidSeparator);
    return result;
  }

  // Reading pass over the same lines, taking exactly the D data lines.
  Clear();
  fCsvSepar = static_cast<char>(kAnalyseSepars[best]);
  stream.Seek(stream.Text().compare(0, 3, kBomUtf8) == 0 ? 3 : 0);
  TLineSource source(stream);
  while (nData > 0 && source.Next(line)) {
    std::string t(TrimControls(line));
    if (!t.empty())
      for (char32_t c : kAnalyseSepars) CollapseRuns(t, static_cast<char>(c));
    if (nHeader >= 1) {
      if (!t.empty()) bHeaderLines.push_back(t);
      --nHeader;
      continue;
    }
    if (!IsDataLine(t, leftover)) continue;
    --nData;
    AddSplitLine(t);
  }

  if (aRemEmptyCol && NColumns() > 2) {
    std::vector<TColumn> kept;
    for (const TColumn& c : *this) {
      bool allEmpty = true;
      for (const std::string& cell : c)
        if (!cell.empty()) allEmpty = false;
      if (!allEmpty) kept.push_back(c);
    }
    if (static_cast<int>(kept.size()) != NColumns()) {
      Clear();
      for (const TColumn& c : kept) AddColumn(c);
    }
  }
  if (result.HasNoErrorOrWarning() && (NColumns() == 0 || NLines() == 0)) result.SetError(efIMP_UnrecognisedFile);
  return result;
} catch (const std::exception& e) {
  return FileExceptionError(e, "TCSVTable", "AnalyseAndRead", aFileName, true);
}

std::string TCSVTable::GetLineStr(int aLineIndex) const {
  std::string out;
  for (int c = 0; c < NColumns(); ++c) {
    out += GetEntry(c, aLineIndex);
    if (fCsvSepar != '\0') out.push_back(fCsvSepar);
  }
  return out;
}

}  // namespace tarvik
