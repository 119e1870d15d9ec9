#include "util/core/texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "util/core/cipher.h"
#include "util/core/filled_room.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

std::unique_ptr<TTexts> GlobalTexts;

namespace {

// Shows a problem of the text table to the user. It is logged as well: from the command line no box is shown.
void ShowTextsMessage(const std::string& message, std::string_view method) {
  WriteLogMsg(message, "TTexts", method, ltErr);
  MessageBoxSafe(message, "Error", kMbOK | kMbIconWarning);
}

// Every backslash-"n" pair becomes CR LF; with anyCase also backslash-"N".
std::string ReplaceNewLineMarks(std::string text, bool anyCase) {
  size_t p = 0;
  while ((p = text.find('\\', p)) != std::string::npos) {
    if (p + 1 < text.size() && (text[p + 1] == 'n' || (anyCase && text[p + 1] == 'N'))) {
      text.replace(p, 2, "\r\n");
      p += 2;
    } else {
      ++p;
    }
  }
  return text;
}

// The folder of the running program.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// Eight bytes at once with A-Z made lower-case; every other byte, UTF-8 ones included, unchanged.
inline uint64_t FoldAscii8(uint64_t x) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = x & ~kHigh;
  const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // bit 7 set where the low seven bits are >= 'A'
  const uint64_t aboveZ = low7 + 0x2525252525252525ull;    // ... > 'Z'
  const uint64_t upper = atLeastA & ~aboveZ & ~x & kHigh;   // ASCII, 'A' to 'Z'
  return x | (upper >> 2);
}

// Up to eight bytes of text from p, zero-filled: fixed-size copies, which the compiler makes plain loads (a copy of
// a variable length is a library call).
inline uint64_t Load8(const char* p, size_t n) {
  uint64_t w = 0;
  if (n >= 8) {
    std::memcpy(&w, p, 8);
    return w;
  }
  size_t at = 0;
  if (n & 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    w = v;
    at = 4;
  }
  if (n & 2) {
    uint16_t v;
    std::memcpy(&v, p + at, 2);
    w |= static_cast<uint64_t>(v) << (8 * at);
    at += 2;
  }
  if (n & 1) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[at])) << (8 * at);
  return w;
}

// The eight bytes of a text of n bytes from i, zero-filled past its end (Load8's word). A last part shorter than
// eight bytes of a text of eight bytes or more is read as the text's last eight bytes with those before i shifted
// out: the same word without a branch per length (most keys end in such a part, in a random length).
inline uint64_t Chunk8(const char* p, size_t i, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (i + 8 > n && n >= 8) {
      uint64_t w;
      std::memcpy(&w, p + n - 8, 8);
      return w >> (8 * (i + 8 - n));
    }
  }
  return Load8(p + i, n - i);
}

// Where a line of the text ends (its first CR or LF, or the text's end) and the separators among its first 64
// bytes, as bits (bit i: the line's byte i). One pass over the line, sixteen bytes a step: the table's nine
// thousand lines at every start cost a library search per line end and per field otherwise.
struct TLineScan {
  size_t End;
  uint64_t Separators;
};
constexpr size_t kScanBits = 64;

TLineScan ScanLine(std::string_view text, size_t start) {
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t seps = 0;
  size_t i = start;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), semi = _mm_set1_epi8(';');
  for (; i + 16 <= n; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i lineEnds = _mm_or_si128(_mm_cmpeq_epi8(c, lf), _mm_cmpeq_epi8(c, cr));
    const auto ends = static_cast<uint32_t>(_mm_movemask_epi8(lineEnds));
    const size_t at = i - start;  // 0, 16, 32 ... from the line's start
    if (at < kScanBits)
      seps |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, semi)))) << at;
    if (ends != 0) {
      const size_t len = at + static_cast<size_t>(std::countr_zero(ends));
      // Separators past the line's end belong to the next line.
      return {start + len, len >= kScanBits ? seps : seps & ((uint64_t{1} << len) - 1)};
    }
  }
#endif
  for (; i < n && p[i] != '\n' && p[i] != '\r'; ++i)
    if (p[i] == ';' && i - start < kScanBits) seps |= uint64_t{1} << (i - start);
  return {i, seps};
}

// The first separator of line at or after from and before end (npos when none): from the scan's bits where they
// reach, searched beyond.
size_t NextSeparator(std::string_view line, uint64_t seps, size_t from, size_t end) {
  size_t at = std::string_view::npos;
  if (from < kScanBits && (seps >> from) != 0)
    at = from + static_cast<size_t>(std::countr_zero(seps >> from));
  else if (line.size() > kScanBits)
    at = line.find(';', std::max(from, kScanBits));
  return at < end ? at : std::string_view::npos;
}

}  // namespace

size_t TTextKeyHash::operator()(std::string_view key) const noexcept {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const size_t n = key.size();
  uint64_t h = n * kMul;
  for (size_t i = 0; i < n; i += 8) {
    h = (h ^ FoldAscii8(Chunk8(key.data(), i, n))) * kMul;
    h ^= h >> 29;
  }
  h *= kMul;
  return static_cast<size_t>(h ^ (h >> 32));
}

bool TTextKeyEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  const size_t n = a.size();
  for (size_t i = 0; i < n; i += 8)
    if (FoldAscii8(Chunk8(a.data(), i, n)) != FoldAscii8(Chunk8(b.data(), i, n))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The dictionary

void TTextDictionary::Reset(std::string_view text, size_t expectedKeys) {
  fText = text.data();
  fKeyCopies.clear();
  fRecords.clear();
  fMore.clear();
  fRecords.reserve(expectedKeys);
  fSlots.clear();
  Rehash(std::bit_ceil(std::max<size_t>(expectedKeys + expectedKeys / 3 + 1, 16)));
}

std::string_view TTextDictionary::KeyOf(uint32_t record) const {
  const TRecord& r = fRecords[record];
  const char* base = (r.KeyLen & kKeyCopied) != 0 ? fKeyCopies.data() : fText;
  return std::string_view(base + r.KeyOff, r.KeyLen & kLenMask);
}

void TTextDictionary::Rehash(size_t slots) {
  fSlots.assign(slots, 0);
  fIndexBits = static_cast<uint32_t>(std::countr_zero(slots));
  const size_t mask = slots - 1;
  for (uint32_t r = 0; r < fRecords.size(); ++r) {
    const uint64_t h = TTextKeyHash{}(KeyOf(r));
    const uint32_t slot = (r + 1) | (fIndexBits >= 32 ? 0u : static_cast<uint32_t>((h >> 32) << fIndexBits));
    size_t i = h & mask;
    while (fSlots[i] != 0) i = (i + 1) & mask;
    fSlots[i] = slot;
  }
}

uint32_t TTextDictionary::Probe(std::string_view key, uint64_t h, size_t& free) const {
  const size_t mask = fSlots.size() - 1;
  const uint32_t indexMask = fIndexBits >= 32 ? ~0u : (1u << fIndexBits) - 1;
  const uint32_t tag = fIndexBits >= 32 ? 0u : static_cast<uint32_t>((h >> 32) << fIndexBits);
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const uint32_t slot = fSlots[i];
    if (slot == 0) {
      free = i;
      return kNone;
    }
    if ((slot & ~indexMask) == tag && TTextKeyEqual{}(KeyOf((slot & indexMask) - 1), key))
      return (slot & indexMask) - 1;
  }
}

uint32_t TTextDictionary::Find(std::string_view key) const {
  if (fSlots.empty()) return kNone;
  size_t free = 0;
  return Probe(key, TTextKeyHash{}(key), free);
}

void TTextDictionary::Add(std::string_view key, bool keyIsCopy, std::string_view rest) {
  const uint32_t restOff = static_cast<uint32_t>(rest.data() - fText);
  const uint32_t restLen = static_cast<uint32_t>(rest.size());
  const uint64_t h = TTextKeyHash{}(key);
  size_t free = 0;
  if (const uint32_t found = Probe(key, h, free); found != kNone) {
    fRecords[found].KeyLen |= kHasMore;
    fMore.push_back({found, restOff, restLen});
    return;
  }
  // At most three quarters full, so that a probe ends soon; the slots' index bits then always hold a record's
  // number.
  if (4 * (fRecords.size() + 1) > 3 * fSlots.size()) {
    Rehash(2 * fSlots.size());
    Probe(key, h, free);
  }
  TRecord r{};
  if (keyIsCopy) {
    r.KeyOff = static_cast<uint32_t>(fKeyCopies.size());
    r.KeyLen = static_cast<uint32_t>(key.size()) | kKeyCopied;
    fKeyCopies.append(key);
  } else {
    r.KeyOff = static_cast<uint32_t>(key.data() - fText);
    r.KeyLen = static_cast<uint32_t>(key.size());
  }
  r.RestOff = restOff;
  r.RestLen = restLen;
  const uint32_t record = static_cast<uint32_t>(fRecords.size());
  fRecords.push_back(r);
  fSlots[free] = (record + 1) | (fIndexBits >= 32 ? 0u : static_cast<uint32_t>((h >> 32) << fIndexBits));
}

TTextDictionary::const_iterator TTextDictionary::find(std::string_view key) const {
  const uint32_t r = Find(key);
  return r == kNone ? end() : const_iterator(this, r);
}

TTextEntry TTextDictionary::at(std::string_view key) const {
  const uint32_t r = Find(key);
  if (r == kNone) throw std::out_of_range("no text for the key " + std::string(key));
  return TTextEntry(this, r);
}

bool TTextDictionary::operator==(const TTextDictionary& aOther) const {
  if (size() != aOther.size()) return false;
  for (const auto& [key, entry] : *this) {
    const uint32_t r = aOther.Find(key);
    if (r == kNone || aOther.KeyOf(r) != key || !(TTextEntry(&aOther, r) == entry)) return false;
  }
  return true;
}

void TTextDictionary::const_iterator::Set(uint32_t aRecord) {
  const TTextDictionary* dict = fValue.second.fDict;
  fValue.second.fRecord = aRecord;
  fValue.first = dict != nullptr && aRecord < dict->fRecords.size() ? dict->KeyOf(aRecord) : std::string_view();
}

std::string_view TTextEntry::Line(size_t line) const {
  const TTextDictionary::TRecord& r = fDict->fRecords[fRecord];
  if (line == 0) return fDict->View(r.RestOff, r.RestLen);
  if ((r.KeyLen & TTextDictionary::kHasMore) == 0) return {};
  for (const TTextDictionary::TMoreLine& m : fDict->fMore)
    if (m.Record == fRecord && --line == 0) return fDict->View(m.RestOff, m.RestLen);
  return {};
}

size_t TTextEntry::size() const {
  size_t lines = 1;
  if ((fDict->fRecords[fRecord].KeyLen & TTextDictionary::kHasMore) != 0)
    for (const TTextDictionary::TMoreLine& m : fDict->fMore) lines += m.Record == fRecord ? 1 : 0;
  return lines * kTextColumns;
}

std::string TTextEntry::operator[](size_t i) const {
  if (i >= size()) return {};
  const std::string_view rest = Line(i / kTextColumns);
  std::string_view field;
  int cursor = 0;
  for (size_t k = 0; k <= i % kTextColumns; ++k) {
    field = {};
    if (!rest.empty() && cursor <= static_cast<int>(rest.size())) field = ExtractFieldView(rest, cursor, ';');
  }
  return ReplaceNewLineMarks(std::string(TrimSpacesView(field)), true);
}

std::vector<std::string> TTextEntry::All() const {
  std::vector<std::string> all;
  all.reserve(size());
  for (size_t i = 0; i < size(); ++i) all.push_back((*this)[i]);
  return all;
}

// ---------------------------------------------------------------------------------------------------------------
// The table

TTexts::~TTexts() { Unmap(); }

void TTexts::Unmap() {
  GiveBackFilledRoom(fMapped, fMappedSize);
  fMapped = nullptr;
  fMappedSize = 0;
}

std::vector<std::string> TTexts::SourceFolders() const {
  return {(ProgramFolder().parent_path() / "src").string()};
}

bool TTexts::AddLine(std::string_view rawLine, uint64_t separators) {
  // Clean-up: leading blanks, at most two leading separators, every trailing separator. The line's positions are
  // kept from its raw start, where the separators' bits count from.
  size_t a = static_cast<size_t>(TrimLeftSpacesView(rawLine).data() - rawLine.data());
  for (int k = 0; k < 2 && a < rawLine.size() && rawLine[a] == ';'; ++k) ++a;
  size_t b = rawLine.size();
  while (b > a && rawLine[b - 1] == ';') --b;
  if (b - a < 4 || rawLine[a] == '/' || rawLine[a + 1] == '/') return false;
  // Fields: the group, the key, then the translations (the rest, kept as it stands). No quoting: a text holds no
  // separator.
  const size_t groupEnd = NextSeparator(rawLine, separators, a, b);
  if (groupEnd == std::string_view::npos) return false;
  const size_t keyEnd = NextSeparator(rawLine, separators, groupEnd + 1, b);
  const std::string_view keyField =
      rawLine.substr(groupEnd + 1, (keyEnd == std::string_view::npos ? b : keyEnd) - groupEnd - 1);
  if (keyField.empty()) return false;
  // The trailing separators are gone: a separator after the key is followed by text.
  const std::string_view rest =
      keyEnd == std::string_view::npos ? rawLine.substr(b, 0) : rawLine.substr(keyEnd + 1, b - keyEnd - 1);

  // The key as the table holds it, first letter capitalised: most keys already are, and then view the text; the
  // others are copied capitalised into the table.
  const unsigned char first = static_cast<unsigned char>(keyField.front());
  if (first >= 0x80 || (first >= 'a' && first <= 'z'))
    fDictionary.Add(CapitalizeStr(keyField), true, rest);
  else
    fDictionary.Add(keyField, false, rest);
  return true;
}

int TTexts::ReadText(std::string_view aContent) {
  // The entries view the text: it is kept, unless it is already the kept one.
  if (aContent.data() != fContent.data() || aContent.size() != fContent.size()) fContent.assign(aContent);
  Unmap();
  return IndexText(fContent);
}

int TTexts::IndexText(std::string_view content) {
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);  // byte-order mark
  // The table's records hold 30-bit lengths and 32-bit offsets.
  if (content.size() > TTextDictionary::kLenMask) {
    fDictionary.Reset(content, 0);
    ReportError("The text is too large to be a text table", "TTexts", "ReadFile");
    return 1;
  }
  // Sized for lines of about 48 bytes (the shipped table's are longer); the table grows past that when needed, which
  // saves a pass over the text to count its lines.
  fDictionary.Reset(content, content.size() / 48 + 1);
  int lineNo = 0;
  size_t start = 0;
  while (start < content.size()) {
    const TLineScan scan = ScanLine(content, start);
    const std::string_view line = content.substr(start, scan.End - start);
    start = scan.End;
    if (start < content.size() && content[start] == '\r') ++start;
    if (start < content.size() && content[start] == '\n') ++start;
    ++lineNo;
    // A line that is not UTF-8 means a damaged file, a file in another encoding or a wrong pass phrase: stop
    // rather than fill the table with garbled texts.
    if (!fContentValidated && !IsValidUtf8(line)) {
      ReportError("Line " + std::to_string(lineNo) + " is not valid UTF-8 text", "TTexts", "ReadFile");
      return 1;
    }
    AddLine(line, scan.Separators);
  }
  return 0;
}

bool TTexts::ReadIntoMapping(const std::string& aPath) {
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
  if (ok && size > 0) {
    void* mem = TakeFilledRoom(size);
    ok = mem != nullptr;
    if (ok) {
      fMapped = mem;
      fMappedSize = size;
      size_t got = 0;
      while (ok && got < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(mem) + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) got += static_cast<size_t>(n);
      }
      if (!ok) Unmap();
    }
  }
  ::close(fd);
  return ok;
}

int TTexts::ReadFile(const std::string& aTextsFile) {
  Unmap();
  fContent.clear();
  fDictionary.Reset({}, 0);
  fTextFilePath = aTextsFile;
  // The file's bytes go to a room whose pages are made ready in one request (filled_room.h): a string's buffer would
  // cost a page fault every 4 KB at every start. A copy rather than a mapping of the file itself: a translator
  // rewriting the file in place would turn a mapping into a fault of the running program.
  if (!ReadIntoMapping(aTextsFile)) {
    ShowTextsMessage(
        "Error while opening  the file \"Texts.csv\"\r\n\nPlease check the presence or integrity of this file, \r\n"
        "which includes texts required by the software and the simulation reports !",
        "ReadFile");
    return -1;
  }
  const std::string_view stored(static_cast<const char*>(fMapped), fMappedSize);
  // An enciphered file is deciphered in memory: its clear text never reaches the disk. The clear file of a
  // development tree and the enciphered file of an installation are both accepted. Enciphered bytes are never valid
  // UTF-8 in practice, nor is a clear file run through the cipher: a file that is valid UTF-8 is the clear text
  // (and is not deciphered for nothing first, which costs the start of every command a key derivation and a pass
  // over the file); any other is deciphered.
  bool valid = false;  // the whole text is known to be UTF-8
  std::string_view content = stored;  // the clear text, read where it lies
  if (IsValidUtf8(stored)) {
    valid = true;
    if (fEncryption) WriteLogMsg("The text file is not enciphered; read as clear text", "TTexts", "ReadFile", ltNorm);
  } else {
    std::string deciphered = DecipherData(stored, fPassPhrase);
    const bool clear = IsValidUtf8(deciphered);
    if (clear && !fEncryption)
      WriteLogMsg("The text file is enciphered; deciphered with the pass phrase", "TTexts", "ReadFile", ltNorm);
    // Neither form is text: the expected one is read, and its first line that is not UTF-8 reported.
    valid = clear;
    if (clear || fEncryption) {
      fContent = std::move(deciphered);
      content = fContent;
      Unmap();
    }
  }
  // Text already found valid as a whole is not checked again line by line.
  fContentValidated = valid;
  int result = IndexText(content);
  fContentValidated = false;
  if (result == 1) {
    ShowTextsMessage("Errors when reading the translation file\r\n" + fTextFilePath + "\r\n" +
                         "Please check the integrity and the encoding of this file " +
                         "(should be UTF8) and contact Tarvik if the problem remains.",
                     "ReadFile");
  }
  if (result == 0 && RuntimeEnv().Debug) {
    const int missing = CheckSourceTexts();
    if (missing > 0) {
      result = missing;
      ShowTextsMessage("Errors when reading the file \"Texts.csv\"\r\n\nAbout " + IntStr(missing) +
                           " pieces of text may be incorrect, " +
                           "or not well translated especially in the simulation reports." + "\r\n\n" +
                           "Please verify that the version of this text file corresponds " + "to your running " +
                           "Tarvik" + " version !",
                       "ReadFile");
    }
  }
  return result;
}

int TTexts::CheckSourceTexts() {
  namespace fs = std::filesystem;
  int count = 0;
  fMissingSourceTexts.clear();
  bool cancelled = false;  // the user answered Cancel: no further boxes
  // A report's own translation (TPrint::Tr) takes the same keys as T.
  static constexpr std::string_view kCalls[] = {"T(\"", "Tr(\"", "CompareTextAllLg(\""};
  for (const std::string& folder : SourceFolders()) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      const std::string ext = path.extension().string();
      if (!it->is_regular_file(ec) || (ext != ".cpp" && ext != ".h")) continue;
      std::string source;
      if (!ReadWholeFile(path.string(), source)) {
        ReportError("Cannot read the source file " + path.string(), "TTexts", "CheckSourceTexts");
        break;
      }
      if (source.find("util/core/texts.h") == std::string::npos) continue;
      source = RemoveAllSpaces(source);
      for (std::string_view call : kCalls) {
        for (size_t p = source.find(call); p != std::string::npos; p = source.find(call, p + 1)) {
          const char before = p > 0 ? source[p - 1] : ' ';
          const bool identifierChar = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z') ||
                                      (before >= '0' && before <= '9') || before == '_';
          if (identifierChar) continue;
          const size_t keyStart = p + call.size();
          const size_t keyEnd = source.find('"', keyStart);
          if (keyEnd == std::string::npos) break;
          // The source spells a tab of the key as the escape "\t", the table holds the character itself.
          std::string key(source.data() + keyStart, keyEnd - keyStart);
          for (size_t t = key.find("\\t"); t != std::string::npos; t = key.find("\\t", t + 1)) key.replace(t, 2, "\t");
          if (!key.empty() && !fDictionary.contains(key)) {
            ++count;
            fMissingSourceTexts.push_back(std::string(key) + " (" + path.filename().string() + ")");
            const std::string message = "Texts.csv does not contain translations for text \"" + std::string(key) +
                                        "\" used in " + path.filename().string();
            WriteLogMsg(message, "TTexts", "CheckSourceTexts", ltDev);
            if (!cancelled) {
              cancelled = MessageBoxSafe(message, T("Error", toCapital), kMbOKCancel | kMbIconWarning) == kIdCancel;
            }
          }
        }
      }
    }
  }
  return count;
}

void TTexts::GetText(std::string& result, std::string_view key, const std::string_view* args, int lastArg,
                     tTextOptions options, bool noFallback, tLanguage language) const {
  result.clear();
  if (language == lgNone) language = CurrentLanguage();
  // The table is read-only once loaded, so worker threads look texts up like the main thread does.
  if (key.empty()) return;
  if (auto it = fDictionary.find(key); it != fDictionary.end()) {
    const TTextEntry& list = it->second;
    if (language != lgNone && list.size() >= static_cast<size_t>(language)) result = list[language - 1];
    if (result.empty()) result = list[0];
  }
  // A missing text reads its key as words. Acronyms stay whole ("Nb Of PV Modules"): spelt out letter by letter
  // ("P V") a user would take them for two words of their own.
  if (result.empty() && !noFallback) result = SpaceBeforeCapitals(DelSubStr(key, "_Short"));

  // Placeholders: the first "{i}" of the translation takes argument i. Positions are taken in the translation
  // itself, so an argument that happens to contain "{2}" is never replaced in its turn.
  if (lastArg >= 0 && args && !result.empty()) {
    struct Hit {
      size_t pos, len;
      int arg;
    };
    std::vector<Hit> hits;
    for (int i = 0; i <= lastArg; ++i) {
      std::string ph(1, '{');
      ph += std::to_string(i + 1);
      ph += '}';
      if (const size_t p = result.find(ph); p != std::string::npos) hits.push_back({p, ph.size(), i});
    }
    if (!hits.empty()) {
      std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.pos < b.pos; });
      std::string out;
      size_t from = 0;
      for (const Hit& h : hits) {
        out.append(result, from, h.pos - from);
        out.append(args[h.arg]);
        from = h.pos + h.len;
      }
      out.append(result, from);
      result = std::move(out);
    }
  }

  if (!result.empty() && options != 0) {
    if (options & toCapital) {
      if (language == lgTurkish && result.starts_with("i")) {
        result.replace(0, 1, "\xC4\xB0");  // capital dotted I
      } else if (language == lgTurkish && result.starts_with("\xC4\xB1")) {
        result.replace(0, 2, "I");  // dotless i
      } else if (result[0] == '&' && result.size() > 1) {
        result = "&" + CapitalizeStr(std::string_view(result).substr(1));
      } else {
        result = CapitalizeStr(result);
      }
    }
    if (options & toUpper) result = UpperCaseStr(result);
    if (options & toSpaceBefore) result.insert(0, " ");
    if (options & toSpaceAfter) result += ' ';
    if (options & toCommaBefore) result.insert(0, ", ");
    if (options & toColonBefore) result.insert(0, ": ");
    if (options & toCommaAfter) result += ", ";
    if ((options & toPointAfter) && result.back() != '.') result += ". ";
    if (options & toColonAfter) result += ": ";
    if (options & toSpaceColonAfter) result += " :";
    if (options & toEqualAfter) result += " = ";
    if (options & toExclamAfter) result += " ! ";
    if (options & toQuestionAfter) result += " ? ";
    if (options & toBrackets) result = "(" + result + ")";
    if (options & toOpenBracket) result.insert(0, "(");
    if (options & toCloseBracket) result += ')';
  }
  if (result.find('\\') != std::string::npos) result = ReplaceNewLineMarks(std::move(result), false);
}

std::string T(std::string_view key, tTextOptions options, bool noFallback, tLanguage language) {
  if (!GlobalTexts) return std::string(key);
  std::string result;
  GlobalTexts->GetText(result, key, nullptr, -1, options, noFallback, language);
  return result;
}

std::string T(std::string_view key, std::initializer_list<std::string_view> args, tTextOptions options,
              bool noFallback, tLanguage language) {
  if (!GlobalTexts) return std::string(key);
  std::string result;
  GlobalTexts->GetText(result, key, args.begin(), static_cast<int>(args.size()) - 1, options, noFallback, language);
  return result;
}

std::string T(std::string_view key, std::span<const std::string> args, tTextOptions options, bool noFallback,
              tLanguage language) {
  if (!GlobalTexts) return std::string(key);
  std::vector<std::string_view> views(args.begin(), args.end());
  std::string result;
  GlobalTexts->GetText(result, key, views.data(), static_cast<int>(views.size()) - 1, options, noFallback, language);
  return result;
}

std::vector<std::string> TAllLanguages(std::string_view key, tTextOptions options, bool noFallback) {
  std::vector<std::string> all;
  all.reserve(lgCustom);
  for (int lg = lgEnglish; lg <= lgCustom; ++lg) all.push_back(T(key, options, noFallback, static_cast<tLanguage>(lg)));
  return all;
}

bool CompareTextAllLg(std::string_view text, std::string_view key, uint8_t options) {
  uint8_t opts = options & ~soContained;
  if (options & (64 | 128)) opts |= soContained;
  for (int lg = lgEnglish; lg <= lgCustom; ++lg) {
    const std::string y = T(key, 0, false, static_cast<tLanguage>(lg));
    const bool same = (options & 64) ? SameStrOpt(y, text, opts) : SameStrOpt(text, y, opts);
    if (same) return true;
  }
  return false;
}

std::string JoinWithSepar(std::string_view first, std::string_view second, std::string_view separ) {
  std::string out(first);
  if (separ == ":") {
    switch (CurrentLanguage()) {
      case lgFrench:
      case lgItalian:
      case lgSpanish:
      case lgPortuguese:
      case lgKorean:
      case lgChinese: out += " : "; break;
      default: out += ": "; break;
    }
  } else {
    out += separ;
  }
  out += second;
  return out;
}

std::string AddColon(std::string_view label) {
  return std::string(label) + (CurrentLanguage() == lgFrench ? " :" : ":");
}

std::string AddPercentSign(std::string_view numberText) {
  // The display name of the percent unit; the units live above this layer and name it the same way.
  constexpr std::string_view kPercent = "%";
  switch (CurrentLanguage()) {
    case lgFrench: return std::string(numberText) + " " + std::string(kPercent);
    case lgTurkish: return std::string(kPercent) + " " + std::string(numberText);
    default: return std::string(numberText) + std::string(kPercent);
  }
}

std::string PercentStr(double value, int width, int decimals) {
  return AddPercentSign(ReStr(value, static_cast<uint8_t>(width), static_cast<uint8_t>(decimals)));
}

std::string UnitSingleOrPlural(int count) { return count < 2 ? T("UnitSingle") : T("UnitPlural"); }

// The text file holds the singular under "String" and the plural under "Strings", as every other user of the two
// keys reads them: the key follows the count.
std::string StringSingleOrPlural(int count) { return count <= 1 ? T("String") : T("Strings"); }

void SplitTextInTwo(std::string_view text, std::string& first, std::string& second) {
  std::vector<std::string_view> words;
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    const size_t start = p;
    while (p < text.size() && text[p] != ' ') ++p;
    if (p > start) words.push_back(text.substr(start, p - start));
  }
  if (!words.empty()) first = words[0];
  if (words.size() >= 2) {
    second = words[1];
    for (size_t k = 2; k < words.size(); ++k) {
      second += ' ';
      second += words[k];
    }
  }
}

}  // namespace tarvik
