#include "util/core/texts.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "util/core/cipher.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

std::unique_ptr<TTexts> GlobalTexts;

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

}  // namespace

std::string TTextEntry::operator[](size_t i) const {
  const size_t line = i / kTextColumns;
  if (line > fMore.size()) return {};
  const std::string_view rest = line == 0 ? fFirst : fMore[line - 1];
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

size_t TTextKeyHash::operator()(std::string_view key) const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the ASCII-folded bytes
  for (char c : key) {
    h ^= static_cast<unsigned char>(AsciiLower(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool TTextKeyEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::vector<std::string> TTexts::SourceFolders() const {
  return {(ProgramFolder().parent_path() / "src").string()};
}

bool TTexts::AddLine(std::string_view rawLine) {
  // Clean-up: leading blanks, at most two leading separators, every trailing separator.
  std::string_view line = TrimLeftSpacesView(rawLine);
  for (int k = 0; k < 2 && !line.empty() && line.front() == ';'; ++k) line.remove_prefix(1);
  while (!line.empty() && line.back() == ';') line.remove_suffix(1);
  if (line.size() < 4 || line[0] == '/' || line[1] == '/') return false;
  int cursor = 0;
  ExtractFieldView(line, cursor, ';');
  const std::string_view keyField = ExtractFieldView(line, cursor, ';');
  if (keyField.empty()) return false;
  const std::string_view rest = cursor <= static_cast<int>(line.size()) ? line.substr(cursor - 1) : std::string_view();

  // The key as the table holds it, first letter capitalised: most keys already are, and then view the text; the
  // others are copied capitalised into the arena.
  std::string_view key = keyField;
  const unsigned char first = static_cast<unsigned char>(keyField.front());
  if (first >= 0x80 || (first >= 'a' && first <= 'z')) {
    const std::string capitalised = CapitalizeStr(keyField);
    char* copy = static_cast<char*>(fStore->Arena.allocate(capitalised.size(), 1));
    std::copy(capitalised.begin(), capitalised.end(), copy);
    key = std::string_view(copy, capitalised.size());
  }
  // One look-up per line: the entry is made or found in the same step.
  auto [it, added] = fStore->Dictionary.try_emplace(key);
  if (added)
    it->second.fFirst = rest;
  else
    it->second.fMore.push_back(rest);
  return true;
}

int TTexts::ReadText(std::string_view aContent) {
  // The entries view the text: it is kept, unless it is already the kept one (ReadFile moves it there).
  if (aContent.data() != fContent.data() || aContent.size() != fContent.size()) fContent.assign(aContent);
  std::string_view content = fContent;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);  // byte-order mark
  const size_t lines = static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
  // Room for every line's node and bucket, so that the arena is mostly one block.
  fStore = std::make_unique<TStore>(lines * (sizeof(TTextDictionary::value_type) + 4 * sizeof(void*)));
  fStore->Dictionary.reserve(lines);
  int lineNo = 0;
  size_t start = 0;
  size_t nextLf = 0;  // the first LF at or after start (content.size() when none), once searched
  bool lfSearched = false;
  while (start < content.size()) {
    // The line ends at the first CR or LF: found by the library's search for LF (kept while lines of lone CRs
    // come before it), then for a CR before it. A search for either of two characters costs a call per byte, and
    // this file is read at every start.
    if (!lfSearched || nextLf < start) {
      const void* lf = std::memchr(content.data() + start, '\n', content.size() - start);
      nextLf = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - content.data()) : content.size();
      lfSearched = true;
    }
    size_t end = nextLf;
    if (const void* cr = std::memchr(content.data() + start, '\r', end - start); cr != nullptr)
      end = static_cast<size_t>(static_cast<const char*>(cr) - content.data());
    const std::string_view line = content.substr(start, end - start);
    start = end;
    if (start < content.size() && content[start] == '\r') ++start;
    if (start < content.size() && content[start] == '\n') ++start;
    ++lineNo;
    // A line that is not UTF-8 means a damaged file, a file in another encoding or a wrong pass phrase: stop
    // rather than fill the table with garbled texts.
    if (!fContentValidated && !IsValidUtf8(line)) {
      ReportError("Line " + std::to_string(lineNo) + " is not valid UTF-8 text", "TTexts", "ReadFile");
      return 1;
    }
    AddLine(line);
  }
  return 0;
}

int TTexts::ReadFile(const std::string& aTextsFile) {
  fStore = std::make_unique<TStore>();
  fTextFilePath = aTextsFile;
  std::error_code ec;
  std::string stored;
  if (!std::filesystem::is_regular_file(aTextsFile, ec) || !ReadWholeFile(aTextsFile, stored)) {
    ShowTextsMessage(
        "Error while opening  the file \"Texts.csv\"\r\n\nPlease check the presence or integrity of this file, \r\n"
        "which includes texts required by the software and the simulation reports !",
        "ReadFile");
    return -1;
  }
  // An enciphered file is deciphered in memory: its clear text never reaches the disk. The clear file of a
  // development tree and the enciphered file of an installation are both accepted. Enciphered bytes are never valid
  // UTF-8 in practice, nor is a clear file run through the cipher: a file that is valid UTF-8 is the clear text
  // (and is not deciphered for nothing first, which costs the start of every command a key derivation and a pass
  // over the file); any other is deciphered.
  std::string content;
  bool valid = false;  // the whole text is known to be UTF-8
  if (IsValidUtf8(stored)) {
    valid = true;
    if (fEncryption) WriteLogMsg("The text file is not enciphered; read as clear text", "TTexts", "ReadFile", ltNorm);
    content = std::move(stored);
  } else {
    std::string deciphered = DecipherData(stored, fPassPhrase);
    const bool clear = IsValidUtf8(deciphered);
    if (clear && !fEncryption)
      WriteLogMsg("The text file is enciphered; deciphered with the pass phrase", "TTexts", "ReadFile", ltNorm);
    // Neither form is text: the expected one is read, and its first line that is not UTF-8 reported.
    valid = clear;
    content = clear || fEncryption ? std::move(deciphered) : std::move(stored);
  }
  fContent = std::move(content);
  // Text already found valid as a whole is not checked again line by line.
  fContentValidated = valid;
  int result = ReadText(fContent);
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
  static constexpr std::string_view kCalls[] = {"T(\"", "CompareTextAllLg(\""};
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
          if (!key.empty() && !fStore->Dictionary.contains(key)) {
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
  if (auto it = fStore->Dictionary.find(key); it != fStore->Dictionary.end() && !it->second.empty()) {
    const TTextEntry& list = it->second;
    if (language != lgNone && list.size() >= static_cast<size_t>(language)) result = list[language - 1];
    if (result.empty()) result = list[0];
  }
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
