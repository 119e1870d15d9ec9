/*
 * Keeps the program's preferences in an INI text and moves them between that text, typed fields
 * and the running program. A line-based document holds the text as read, so a changed value
 * touches its own line and the rest is written back as it was. Reading parses the text, fills the
 * fields from defaults and keys, then applies number format, proxy and units. Writing goes the
 * other way: the fields are stored in the document first, and its text then replaces the file
 * through a temporary one. Loading and storing must stay mirror images, with the same keys,
 * defaults and part order, or an untouched file would change.
 */
#include "base/environment/init_var.h"

#include <optional>

#include <fcntl.h>
#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/databases/component_db.h"
#include "base/environment/web_services.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace fs = std::filesystem;

// The one owner of the shared preferences object; null until something is assigned to it.
std::unique_ptr<TInitVar> InitVar;

// A null aVar is allowed and gives the built-in phrase, as does a key that is absent or empty.
std::string TextsPassPhrase(const TBaseInitVar* aVar) {
  // The phrase of the shipped enciphered text files: a setting's default, so that a build of the read-only data
  // with another phrase only needs the preference.
  constexpr std::string_view kDefault = "Q#7w!KzR%2m&TpX*4h^Lc@9V(y)N?B";
  if (aVar) {
    std::optional<std::string> v = aVar->Document().Get("System", "TextsPassPhrase");
    if (v && !v->empty()) return *v;
  }
  return std::string(kDefault);
}

namespace {

// inih reads lines into a buffer of this size and drops the rest of a longer line; the values of such lines are
// taken from our own reading of the line so that nothing is cut.
constexpr size_t kInihMaxLine = 200;

// A fixed list instead of isspace, whose answer depends on the locale and which must not be given
// a negative char, as UTF-8 bytes can be.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The result is a view into the same characters, even when nothing is left (it then points at the
// end). Parse relies on this: it subtracts pointers to find where a value starts in its line.
std::string_view LSkip(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}
std::string_view RStrip(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

// Only A to Z are folded, so section and key names match without regard to case in ASCII, while
// accented letters must match byte for byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
// The control character between the two parts keeps pairs apart that would otherwise run together,
// such as section "a" with key "bc" and section "ab" with key "c".
std::string LowerKey(std::string_view section, std::string_view key) {
  std::string k;
  k.reserve(section.size() + key.size() + 1);
  for (char c : section) k += Lower(c);
  k += '\x1f';
  for (char c : key) k += Lower(c);
  return k;
}

// Where inih stops: one of the characters, or an inline comment (";" after a blank), else the end.
size_t FindCharsOrComment(std::string_view s, size_t from, std::string_view chars) {
  // Starts false, so a ";" at the very first position is ordinary text. In "1;2" nothing stops the
  // search, while in "1 ;2" it stops at index 2. Lists separated by ";" therefore survive as long
  // as no blank precedes the separator.
  bool wasSpace = false;
  for (size_t i = from; i < s.size(); ++i) {
    const char c = s[i];
    // The caller gets the same kind of index for a wanted character and for a comment, so it has
    // to look at the character found there to tell them apart.
    if (chars.find(c) != std::string_view::npos) return i;
    if (wasSpace && c == ';') return i;
    wasSpace = IsBlank(c);
  }
  return s.size();
}

struct TInihEntry {
  std::string Key;  // lower-case section and key
  std::string Value;
};

// Called by inih for each name and value pair. The strings are copied into the entry because inih
// reuses its line buffer.
int CollectEntry(void* user, const char* section, const char* name, const char* value) {
  auto* entries = static_cast<std::vector<TInihEntry>*>(user);
  entries->push_back({LowerKey(section, name), value});
  // Non-zero tells inih that the entry was handled; zero would be reported as an error.
  return 1;
}

// ---- Typed values ----

void FromText(const std::string& t, std::string& v) { v = t; }
// Leaves v alone unless the whole trimmed text is a number in range: "12 " gives 12, while
// "12abc", an empty text and "3000000000" keep the value v had, which LoadValues has set to the
// default.
void FromText(const std::string& t, int32_t& v) {
  std::string_view s = RStrip(LSkip(t));
  // from_chars takes a minus sign but no plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int32_t x = 0;
  auto [next, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (ec == std::errc() && next == s.data() + s.size() && !s.empty()) v = x;
}
// A word outside the two lists leaves v as it was, so an unreadable switch keeps its default.
void FromText(const std::string& t, bool& v) {
  std::string_view s = RStrip(LSkip(t));
  if (s == "1" || SameName(s, "true") || SameName(s, "yes") || SameName(s, "on")) v = true;
  if (s == "0" || SameName(s, "false") || SameName(s, "no") || SameName(s, "off")) v = false;
}
void FromText(const std::string& t, TVersion& v) { v.Parse(t); }
template <DescribedEnum E>
void FromText(const std::string& t, E& v) {
  v = EnumFromCode(RStrip(LSkip(t)), EnumTypeInfo<E>().Prefix(), v);
}

std::string ToText(const std::string& v) { return v; }
std::string ToText(int32_t v) { return std::to_string(v); }
std::string ToText(bool v) { return v ? "1" : "0"; }
std::string ToText(const TVersion& v) { return v.ToString(); }
template <DescribedEnum E>
std::string ToText(E v) {
  return EnumCodeStr(v);
}

// Build is compared on its own besides Equals, so that two versions differing only in the build
// count as different and the new one gets stored.
bool SameValue(const TVersion& a, const TVersion& b) { return a.Equals(b) && a.Build == b.Build; }
template <class V>
bool SameValue(const V& a, const V& b) {
  return a == b;
}

// A separator made of blanks only (a space as thousands separator, a tab between fields).
bool IsBlankSeparator(std::string_view aSep) {
  // An empty separator is not a blank one: it needs no quotes in the file.
  return !aSep.empty() && aSep.find_first_not_of(" \t") == std::string_view::npos;
}

// Puts a value in the document when the file holds the key or the value is not the default: a file that never
// held a key does not receive it, so reading and writing an unchanged file gives the same text.
template <class V, class D>
void StoreValue(TIniDocument& doc, std::string_view section, std::string_view key, const V& value, const D& def) {
  // The default is converted to the type of the value first, so that a text field is compared with
  // a literal as text. A key already in the file is updated even when the value is back at its
  // default.
  if (doc.Has(section, key) || !SameValue(value, static_cast<V>(def))) doc.Set(section, key, ToText(value));
}

// Gives one part more than there are separators, and keeps empty ones: "a;;b" gives "a", "" and
// "b", and an empty text gives one empty part. Positions therefore stay meaningful to the callers.
std::vector<std::string> SplitParts(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t p = text.find(sep, start);
    parts.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return parts;
}

// Reads a request setting of n parts (see the header); every part takes its default on a wrong count.
void ReadParts(const std::optional<std::string>& text, std::initializer_list<std::string*> fields,
               std::initializer_list<const char*> defaults) {
  std::vector<std::string> parts;
  if (text) parts = SplitParts(*text, ';');
  // An absent setting gives no parts and so fails this test too. With three fields, "a;;c" gives
  // a, the second default and c, whereas "a;b" gives all three defaults, since it is unclear which
  // part was left out.
  const bool useParts = parts.size() == fields.size();
  auto def = defaults.begin();
  size_t i = 0;
  for (std::string* f : fields) {
    std::string part = useParts ? std::string(RStrip(LSkip(parts[i]))) : std::string();
    *f = part.empty() ? std::string(*def) : part;
    ++def;
    ++i;
  }
}
std::string JoinParts(std::initializer_list<const std::string*> fields) {
  std::string s;
  for (const std::string* f : fields) {
    if (!s.empty()) s += ';';
    s += *f;
  }
  return s;
}

// The order is that of the fields handed to ReadParts in LoadValues and to JoinParts in
// StoreFields; all three must change together.
constexpr const char* kSolarAnywhereDefaults[] = {"service.solaranywhere.com/api/v2",
                                                  "WeatherDataAvailability", "WeatherData", "WeatherDataResult"};
constexpr const char* kSolcastDefaults[] = {"https://api.solcast.com.au/data/integrated/historical", "availability",
                                            "tmy_hourly"};

constexpr std::string_view kRecentProjects = "Recent projects";
constexpr std::string_view kRecentWorkspaces = "Recent workspaces";

// Order counts: the same projects in another sequence are a change, because the sequence is what
// the list records.
bool SameRecent(const std::vector<TRecentProject>& a, const std::vector<TRecentProject>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Name != b[i].Name || a[i].FileName != b[i].FileName || a[i].SystemKind != b[i].SystemKind) return false;
  return true;
}

// Fills both lists from numbered keys, and serves StoreFields as well as LoadValues, so that what
// is stored is compared under the same rules as it is read.
void LoadRecent(const TIniDocument& doc, std::vector<TRecentProject>& projects, std::vector<std::string>& workspaces) {
  projects.clear();
  for (size_t i = 1; i <= TInitVar::kMaxRecent; ++i) {
    const std::string n = std::to_string(i);
    auto file = doc.Get(kRecentProjects, "File" + n);
    // A gap does not end the list: with File1 and File3 present the result has two projects. The
    // numbers are not kept.
    if (!file || file->empty()) continue;
    TRecentProject p;
    p.FileName = *file;
    p.Name = doc.Get(kRecentProjects, "Name" + n).value_or(std::string());
    if (auto kind = doc.Get(kRecentProjects, "Kind" + n)) FromText(*kind, p.SystemKind);
    projects.push_back(std::move(p));
  }
  workspaces.clear();
  for (size_t i = 1; i <= TInitVar::kMaxRecent; ++i) {
    auto path = doc.Get(kRecentWorkspaces, "Path" + std::to_string(i));
    if (path && !path->empty()) workspaces.push_back(*path);
  }
}

// A single "/" stays, since stripping it would turn the root directory into an empty path:
// "/data//" becomes "/data", "/" remains "/".
std::string WithoutFinalSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TIniDocument

int TIniDocument::Parse(std::string_view text) {
  // Replaces whatever the document held. The text is cut into lines, the lines are classified, and
  // the values are then taken from inih. The result is the 1-based number of the first line not
  // understood, or 0.
  fLines.clear();
  // Lines with their breaks.
  size_t start = 0;
  // A final line break opens no further line, and a last line without a break keeps an empty Eol.
  // Raw and Eol together thus give back the exact text, even with mixed line ends.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    TLine line;
    if (nl == std::string_view::npos) {
      line.Raw.assign(text.substr(start));
      start = text.size();
    } else {
      size_t end = nl;
      line.Eol = "\n";
      // The test against start keeps an empty line from looking at a character before its own
      // beginning.
      if (end > start && text[end - 1] == '\r') {
        --end;
        line.Eol = "\r\n";
      }
      line.Raw.assign(text.substr(start, end - start));
      start = nl + 1;
    }
    fLines.push_back(std::move(line));
  }

  // Our own reading: where each section and key is, following the rules of inih.
  int firstBad = 0;
  std::string section;
  // True once an entry has been seen in the current section. It decides whether an indented line
  // continues a value or stands for itself; a section header resets it.
  bool hasPrevName = false;
  for (size_t n = 0; n < fLines.size(); ++n) {
    TLine& line = fLines[n];
    std::string_view s = line.Raw;
    size_t offset = 0;
    // A UTF-8 byte-order mark is skipped for the reading but stays in Raw, so it is written back
    // and is counted in ValuePos.
    if (n == 0 && s.substr(0, 3) == "\xEF\xBB\xBF") offset = 3;
    s.remove_prefix(offset);
    std::string_view body = RStrip(s);
    std::string_view t = LSkip(body);
    // Provisional: a line that proves to be a header gets its own name further down.
    line.Section = section;
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (hasPrevName && t.size() < body.size()) continue;  // continuation of the previous value
    if (t.front() == '[') {
      // The search may also end at an inline comment or at the end of the line, hence the second
      // look at the character. "[Print" and "[Print ;x]" are both no headers, and the section in
      // force stays the previous one.
      const size_t close = FindCharsOrComment(t, 1, "]");
      if (close < t.size() && t[close] == ']') {
        section.assign(t.substr(1, close - 1));
        line.Kind = lkSection;
        line.Section = section;
        hasPrevName = false;
      } else if (firstBad == 0) {
        firstBad = static_cast<int>(n + 1);
      }
      continue;
    }
    // The first of the two characters separates, so "a:b=c" is key "a" with value "b=c".
    const size_t sep = FindCharsOrComment(t, 0, "=:");
    if (sep >= t.size() || (t[sep] != '=' && t[sep] != ':')) {
      if (firstBad == 0) firstBad = static_cast<int>(n + 1);
      continue;
    }
    line.Kind = lkEntry;
    line.Key.assign(RStrip(t.substr(0, sep)));
    std::string_view value = t.substr(sep + 1);
    // With no characters to look for, only an inline comment ends the value.
    value = value.substr(0, FindCharsOrComment(value, 0, {}));
    value = RStrip(LSkip(value));
    // All these views point into line.Raw, so the difference is an offset in the raw line. For
    // "Key = 5" it is 6, the place of the digit, and Set can replace the value while keeping the
    // spacing before it.
    const size_t valueStart = static_cast<size_t>(LSkip(t.substr(sep + 1)).data() - line.Raw.data());
    line.ValuePos = valueStart;
    line.Value.assign(value);
    hasPrevName = true;
  }

  // The values as inih reads them: the first of each key counts. Our reading stands for lines too long for inih.
  std::vector<TInihEntry> entries;
  // ini_parse_string needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  ini_parse_string(copy.c_str(), CollectEntry, &entries);
  std::vector<std::string> seen;
  for (TLine& line : fLines) {
    // The added 1 stands for the line break: a raw line of 198 characters still takes its value
    // from inih, one of 199 keeps the value read above.
    if (line.Kind != lkEntry || line.Raw.size() + 1 >= kInihMaxLine) continue;
    // Only the first line of a key takes the inih value; later duplicates keep their own reading.
    // FindEntry returns the first line as well, so duplicates stay in the text without effect.
    const std::string key = LowerKey(line.Section, line.Key);
    bool first = true;
    for (const std::string& k : seen)
      if (k == key) first = false;
    if (!first) continue;
    seen.push_back(key);
    for (const TInihEntry& e : entries)
      if (e.Key == key) {
        line.Value = e.Value;
        break;
      }
  }
  return firstBad;
}

std::string TIniDocument::Text() const {
  std::string s;
  for (const TLine& line : fLines) {
    s += line.Raw;
    s += line.Eol;
  }
  return s;
}

// The first line that has a break decides for added lines, so a file with "\r\n" endings receives
// the same. Without such a line it is "\n".
std::string TIniDocument::DefaultEol() const {
  for (const TLine& line : fLines)
    if (!line.Eol.empty()) return line.Eol;
  return "\n";
}

// Returns the index of the first matching line or -1. The whole document is searched, so a key is
// also found when its section appears in several places.
int TIniDocument::FindEntry(std::string_view section, std::string_view key) const {
  for (size_t i = 0; i < fLines.size(); ++i) {
    const TLine& line = fLines[i];
    if (line.Kind == lkEntry && SameName(line.Section, section) && SameName(line.Key, key)) return static_cast<int>(i);
  }
  return -1;
}

bool TIniDocument::Has(std::string_view section, std::string_view key) const { return FindEntry(section, key) >= 0; }

std::optional<std::string> TIniDocument::Get(std::string_view section, std::string_view key) const {
  const int i = FindEntry(section, key);
  if (i < 0) return std::nullopt;
  return fLines[static_cast<size_t>(i)].Value;
}

// Changes one line if the key exists; otherwise adds the key to its section, creating the section
// at the end when there is none.
void TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside a value would start a new line in the file and be read back as something
  // else, so it becomes a space.
  std::string v(value);
  for (char& c : v)
    if (c == '\n' || c == '\r') c = ' ';
  const int found = FindEntry(section, key);
  if (found >= 0) {
    TLine& line = fLines[static_cast<size_t>(found)];
    // An equal value leaves the line untouched, including its spacing and any inline comment.
    if (line.Value == v) return;
    // Everything from the start of the value is replaced, an inline comment too: setting 7 on "Key
    // = 5 ; note" gives "Key = 7".
    line.Raw = line.Raw.substr(0, line.ValuePos) + v;
    line.Value = v;
    return;
  }
  const std::string eol = DefaultEol();
  TLine entry;
  entry.Kind = lkEntry;
  entry.Section.assign(section);
  entry.Key.assign(key);
  entry.Raw = entry.Key + "=";
  // Taken before the value is appended, so that a later Set finds the value right after "=".
  entry.ValuePos = entry.Raw.size();
  entry.Raw += v;
  entry.Value = v;
  entry.Eol = eol;
  // After the last key (or the header) of the section.
  int header = -1, after = -1;
  for (size_t i = 0; i < fLines.size(); ++i) {
    const TLine& line = fLines[i];
    if (line.Kind == lkSection) {
      if (header >= 0) break;  // the section ends at the next header
      // Starting both at the header lets a section without keys receive its first one directly
      // below the header. Comments and blank lines after the last key stay below the new line.
      if (SameName(line.Section, section)) header = after = static_cast<int>(i);
    } else if (header >= 0 && line.Kind == lkEntry) {
      after = static_cast<int>(i);
    }
  }
  if (after >= 0) {
    TLine& prev = fLines[static_cast<size_t>(after)];
    // The last line of a file may have no break, and the new entry would be glued to it. This must
    // come before the insertion, which invalidates prev.
    if (prev.Eol.empty()) prev.Eol = eol;
    fLines.insert(fLines.begin() + after + 1, std::move(entry));
    return;
  }
  // An empty document starts directly with the header; otherwise one blank line sets the new
  // section off, unless the text already ends with one.
  if (!fLines.empty()) {
    if (fLines.back().Eol.empty()) fLines.back().Eol = eol;
    if (!RStrip(fLines.back().Raw).empty()) {
      TLine blank;
      blank.Section = fLines.back().Section;
      blank.Eol = eol;
      fLines.push_back(std::move(blank));
    }
  }
  TLine head;
  head.Kind = lkSection;
  head.Section.assign(section);
  head.Raw = "[" + head.Section + "]";
  head.Eol = eol;
  fLines.push_back(std::move(head));
  fLines.push_back(std::move(entry));
}

// Takes out every line of the key. If only the first went, a duplicate further down would come
// into force.
void TIniDocument::Remove(std::string_view section, std::string_view key) {
  std::erase_if(fLines, [&](const TLine& line) {
    return line.Kind == lkEntry && SameName(line.Section, section) && SameName(line.Key, key);
  });
}

// Each key once, in file order and in its first spelling. The names are copies, which lets
// StoreFields remove keys while going through the list.
std::vector<std::string> TIniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const TLine& line : fLines) {
    if (line.Kind != lkEntry || !SameName(line.Section, section)) continue;
    bool seen = false;
    for (const std::string& k : keys) seen = seen || SameName(k, line.Key);
    if (!seen) keys.push_back(line.Key);
  }
  return keys;
}

// ---------------------------------------------------------------------------------------------------------------
// TBaseInitVar

tErrorRec TBaseInitVar::ReadIniFile(const std::string& fileName) {
  // A given name is remembered and becomes the target of a later WriteIniFile without a name; an
  // empty one rereads the current file.
  if (!fileName.empty()) FileName = fileName;
  tErrorRec rec;
  std::error_code ec;
  // A file that does not exist is no error: the document is emptied and the fields take their
  // defaults, so that nothing of an earlier file remains.
  if (FileName.empty() || !fs::exists(FileName, ec)) {
    fDoc.Parse({});
    LoadFields();
    return rec;
  }
  std::ifstream in(FileName, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // A directory is tested for explicitly, since opening one as a stream may succeed. An empty file
  // is not a failure: copying no characters marks the text stream, not in.
  if (!in || in.bad() || fs::is_directory(FileName, ec)) {
    rec.SetError(efIOF_ErrorReadingFile, {}, FileName);
    rec.EFileName = FileName;
    fDoc.Parse({});
    LoadFields();
    return rec;
  }
  ReadIniText(text.str());
  return rec;
}

// A line that is not understood leads to a warning only; all the others are still loaded.
void TBaseInitVar::ReadIniText(std::string_view text) {
  const int bad = fDoc.Parse(text);
  if (bad > 0)
    WriteLogMsg("Line " + std::to_string(bad) + " of " + (FileName.empty() ? std::string("the preferences") : FileName) +
                    " is not understood; it is kept as it is",
                "Base.InitVar", "ReadIniText", ltWarn);
  LoadFields();
}

// Not const, because the fields are first stored in the document; the text then reflects changes
// made since the last read.
std::string TBaseInitVar::IniText() {
  StoreFields();
  return fDoc.Text();
}

tErrorRec TBaseInitVar::WriteIniFile(const std::string& fileName) {
  // Unlike in ReadIniFile, a given name serves for this call only and leaves FileName as it is.
  const std::string path = fileName.empty() ? FileName : fileName;
  tErrorRec rec;
  // Fills the shared record, logs and returns it, so each failing step can leave with one
  // statement. An err of 0 means there is no system message to add.
  auto fail = [&](const char* textKey, int err) {
    rec.SetError(efIOF_ErrorWritingFile, {}, path, T(textKey, toCapital));
    rec.EFileName = path;
    WriteLogMsg(std::string(textKey) + " " + path + (err != 0 ? ": " + std::string(std::strerror(err)) : ""),
                "Base.InitVar", "WriteIniFile", ltErr);
    return rec;
  };
  if (path.empty()) return fail("IniFileNotWritable", 0);
  // The document takes up the fields here, before the checks on the target, and keeps them even
  // when the writing fails.
  const std::string text = IniText();

  const fs::path target(path);
  fs::path dir = target.parent_path();
  // A bare file name has no parent path; the temporary file then goes to the current directory,
  // where the target is too.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("IniFileNotWritable", ec.value());
  const bool exists = fs::exists(target, ec);
  // The rename below needs write permission on the directory only, so without this test a file
  // marked read-only would be replaced all the same.
  if (exists && ::access(path.c_str(), W_OK) != 0) return fail("IniFileNotWritable", errno);

  // The new text goes to a temporary file beside the old one, which is replaced only once it is complete.
  std::string tmp = (dir / (target.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the name it chose over the six X in tmp, and the rename and the clean-up then
  // use that name.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail("IniFileNotWritable", errno);
  struct stat st {};
  // The preferences hold web-service keys: a new file is for its user only; an existing one keeps its mode, except
  // that a file holding a password (the proxy's, which the file alone gives the program) is readable by its owner
  // only, whatever mode it had.
  mode_t mode = exists && ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
  // Clears the group and other bits: 0644 becomes 0600.
  if (HoldsPassword()) mode &= ~static_cast<mode_t>(077);
  ::fchmod(fd, mode);
  size_t done = 0;
  int err = 0;
  // write may take only part of the data, so the loop goes on from the bytes already taken; a call
  // interrupted by a signal is repeated.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // The descriptor is closed in any case, but an earlier error is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  // Both names are in one directory, so the rename swaps the file in a single step: a reader finds
  // either the old text or the new one.
  if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail("IniFileWriteError", err);
  }
  return rec;
}

// ---------------------------------------------------------------------------------------------------------------
// TInitVar

std::vector<int> TPrintPrefs::PrintedSectionCodes() const {
  // Parts that are not whole numbers are left out without a message: "3; 5;x;" gives 3 and 5.
  std::vector<int> codes;
  for (const std::string& part : SplitParts(PrintedSections, ';')) {
    std::string_view s = RStrip(LSkip(part));
    int v = 0;
    auto [next, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (!s.empty() && ec == std::errc() && next == s.data() + s.size()) codes.push_back(v);
  }
  return codes;
}

// Only the values are loaded, here from an empty document. Creating the object thus gives it the
// defaults without touching number format, proxy or units.
TInitVar::TInitVar() { LoadValues(); }

// An absent key and an empty value give the same result; use Has on the document where the
// difference matters.
std::string TInitVar::ReadString(std::string_view section, std::string_view key) const {
  return fDoc.Get(section, key).value_or(std::string());
}

// Each field gets its default before its text is read, because FromText leaves a value alone when
// it cannot read the text. Separators made of blanks are then freed from the quotes StoreFields
// puts around them: a quoted space of three characters becomes one space.
void TInitVar::LoadValues() {
#define TARVIK_X(type, name, section, key, def) \
  name = def;                                   \
  if (auto v = fDoc.Get(section, key)) FromText(*v, name);
  TARVIK_INIT_VAR_FIELDS(TARVIK_X)
#undef TARVIK_X
  for (std::string* sep : {&DecimalChar, &ThousandChar, &CSVChar})
    if (sep->size() >= 3 && sep->front() == '"' && sep->back() == '"' && IsBlankSeparator(sep->substr(1, sep->size() - 2)))
      *sep = sep->substr(1, sep->size() - 2);

  // A fresh object, so that settings from an earlier document do not survive; keys that are absent
  // keep the defaults of TPrintPrefs itself.
  DefaultPrintSettings = TPrintPrefs();
#define TARVIK_X(type, name, section, key, def) \
  if (auto v = fDoc.Get(section, key)) FromText(*v, DefaultPrintSettings.name);
  TARVIK_PRINT_PREF_FIELDS(TARVIK_X)
#undef TARVIK_X
  if (DefaultPrintSettings.UserDesignation.empty()) DefaultPrintSettings.UserDesignation = T("Author", toCapital);
  // lgNone means that no language was chosen. StoreFields undoes this replacement before it
  // writes.
  if (DefaultPrintSettings.Language == lgNone) DefaultPrintSettings.Language = CurrentLanguage();

  DialogFont = fnTahoma;
  MapProtocol = mpOpenLayers;
  SolargisRegisterUrl = kSolargisRegisterUrl;
  // Files written before the key took its name hold the Solargis key under the field's name.
  if (!fDoc.Has("API", "SolargisAPIKey"))
    if (auto old = fDoc.Get("API", "SolargisAPIBasicKey")) SolargisAPIBasicKey = *old;
  // Choices meant for one session end here: the two flags are dropped on each load, even when the
  // file holds them.
  if (SimPrefOnlyForSession) {
    SimStartDontWarn = false;
    SimEndDontAskToSave = false;
  }

  ReadParts(fDoc.Get("API", "SolarAnywhereAPIRequest"),
            {&SolarAnywhereAPIUrl, &SolarAnywhereGetAvailability, &SolarAnywhereGetRequest, &SolarAnywhereGetResult},
            {kSolarAnywhereDefaults[0], kSolarAnywhereDefaults[1], kSolarAnywhereDefaults[2],
             kSolarAnywhereDefaults[3]});
  ReadParts(fDoc.Get("API", "SolcastAPIRequest"), {&SolcastRequestUrl, &SolcastGetAvailability, &SolcastGetTMY},
            {kSolcastDefaults[0], kSolcastDefaults[1], kSolcastDefaults[2]});

  LoadRecent(fDoc, RecentProjects, RecentWorkspaces);
}

// The base class calls this after each parse. The values must come first, since ApplyToRuntime
// works from the fields.
void TInitVar::LoadFields() {
  LoadValues();
  ApplyToRuntime();
}

void TInitVar::ApplyToRuntime() const {
  // The number format of the calling thread.
  TGlobalVars& vars = ThreadGlobalVars();
  // Only the first byte of each separator is used, with '.', none and ';' standing in for empty
  // ones.
  vars.DecCar = DecimalChar.empty() ? '.' : DecimalChar[0];
  vars.ThousandCar = ThousandChar.empty() ? '\0' : ThousandChar[0];
  vars.CSVCar = CSVChar.empty() ? ';' : CSVChar[0];
  vars.IsDateUS = DateUS;

  // Every web helper goes through the proxy the preferences name; local addresses are reached directly.
  if (ProxyEnabled && !ProxyServer.empty()) {
    TProxySettings proxy;
    proxy.Host = ProxyServer;
    proxy.Port = ProxyPort;
    proxy.UserName = ProxyUsername;
    proxy.Password = ProxyPassword;
    proxy.NoProxy = "localhost,127.0.0.1,::1";
    SetProxySettings(proxy);
  } else {
    // Empty settings are passed on purpose: doing nothing would leave a proxy from earlier
    // preferences in force.
    SetProxySettings(TProxySettings{});
  }

  // Without the units object this part is skipped. The keys and default units are the ones
  // StoreFields uses, and the two lists must agree.
  if (GlobalUnits) {
    TUnits& u = *GlobalUnits;
    u.IrradUnitPref = TUnits::SetUnitPref(tUnitVarType::vtIrrad, this, "Radiation Units", uiW_m2);
    u.EnergyUnitPref = TUnits::SetUnitPref(tUnitVarType::vtEnergy, this, "Energy Units", uikWh);
    u.HeadUnitPref = TUnits::SetUnitPref(tUnitVarType::vtHead, this, "Pressure Units", uimeterW);
    u.FlowRUnitPref = TUnits::SetUnitPref(tUnitVarType::vtFlowR, this, "Flowrate Units", uim3_h);
    u.VolPmpUnitPref = TUnits::SetUnitPref(tUnitVarType::vtVolPmp, this, "VolPmp Units", uim3_day);
    u.BatDischRateUnitPref = TUnits::SetUnitPref(tUnitVarType::vtDischRate, this, "DischRate Units", uiDisch_Hours);
    // Comes after all six preferences, since it works from them.
    u.InitUnitsfromPref();
  }
}

// The counterpart of LoadValues: it changes the document in memory, and the file only follows in
// WriteIniFile.
void TInitVar::StoreFields() {
#define TARVIK_X(type, name, section, key, def) StoreValue(fDoc, section, key, name, def);
  TARVIK_INIT_VAR_FIELDS(TARVIK_X)
#undef TARVIK_X
  // A blank separator (a space, a tab) is written between quotes: the reading trims the blanks of a value.
  for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"Decimal Separator", &DecimalChar},
                                   {"Thousand Separator", &ThousandChar}, {"CSV Separator", &CSVChar}})
    if (IsBlankSeparator(*value)) fDoc.Set("Preferences", key, "\"" + *value + "\"");

  // The designation and language defaults depend on the language: they are written only when chosen.
  TPrintPrefs print = DefaultPrintSettings;
  // An author text or language equal to the current default goes back to its unset form, unless
  // the file already has the key. Otherwise the default of today's language would be fixed in the
  // file and no longer follow a change of language.
  if (!fDoc.Has("Print", "UserDesignation") && print.UserDesignation == T("Author", toCapital))
    print.UserDesignation.clear();
  if (!fDoc.Has("Print", "Language") && print.Language == CurrentLanguage()) print.Language = lgNone;
#define TARVIK_X(type, name, section, key, def) StoreValue(fDoc, section, key, print.name, def);
  TARVIK_PRINT_PREF_FIELDS(TARVIK_X)
#undef TARVIK_X
  StoreValue(fDoc, "Fonts", "Dialog", DialogFont, fnTahoma);

  const std::string solarAnywhere = JoinParts(
      {&SolarAnywhereAPIUrl, &SolarAnywhereGetAvailability, &SolarAnywhereGetRequest, &SolarAnywhereGetResult});
  // Joined the same way as the current parts, so that four default parts compare equal and an
  // absent key stays absent.
  const std::string solarAnywhereDef = std::string(kSolarAnywhereDefaults[0]) + ";" + kSolarAnywhereDefaults[1] +
                                       ";" + kSolarAnywhereDefaults[2] + ";" + kSolarAnywhereDefaults[3];
  StoreValue(fDoc, "API", "SolarAnywhereAPIRequest", solarAnywhere, solarAnywhereDef);
  const std::string solcast = JoinParts({&SolcastRequestUrl, &SolcastGetAvailability, &SolcastGetTMY});
  const std::string solcastDef =
      std::string(kSolcastDefaults[0]) + ";" + kSolcastDefaults[1] + ";" + kSolcastDefaults[2];
  StoreValue(fDoc, "API", "SolcastAPIRequest", solcast, solcastDef);
  // The key is written under its own name only: a copy left under the former one would keep a key the user cleared.
  fDoc.Remove("API", "SolargisAPIBasicKey");

  // The recent lists are rewritten only when they changed, so that an unchanged file keeps its text.
  std::vector<TRecentProject> storedProjects;
  std::vector<std::string> storedWorkspaces;
  // The stored lists are read back and compared, so no separate mark for changes is needed, and a
  // file with gaps in its numbering keeps them while the list is the same.
  LoadRecent(fDoc, storedProjects, storedWorkspaces);
  if (!SameRecent(storedProjects, RecentProjects)) {
    // The old keys go first: a list shrinking from five projects to three would otherwise leave
    // File4 and File5 behind, to be loaded next time.
    for (const std::string& k : fDoc.Keys(kRecentProjects)) fDoc.Remove(kRecentProjects, k);
    for (size_t i = 0; i < RecentProjects.size() && i < kMaxRecent; ++i) {
      const std::string n = std::to_string(i + 1);
      fDoc.Set(kRecentProjects, "Name" + n, RecentProjects[i].Name);
      fDoc.Set(kRecentProjects, "File" + n, RecentProjects[i].FileName);
      fDoc.Set(kRecentProjects, "Kind" + n, ToText(RecentProjects[i].SystemKind));
    }
  }
  if (storedWorkspaces != RecentWorkspaces) {
    for (const std::string& k : fDoc.Keys(kRecentWorkspaces)) fDoc.Remove(kRecentWorkspaces, k);
    for (size_t i = 0; i < RecentWorkspaces.size() && i < kMaxRecent; ++i)
      fDoc.Set(kRecentWorkspaces, "Path" + std::to_string(i + 1), RecentWorkspaces[i]);
  }

  // Without the units object, unit keys already in the document stay as they are.
  if (GlobalUnits) {
    const TUnits& u = *GlobalUnits;
    StoreValue(fDoc, "Preferences", "Radiation Units", UnitIdentStr(u.IrradUnitPref), UnitIdentStr(uiW_m2));
    StoreValue(fDoc, "Preferences", "Energy Units", UnitIdentStr(u.EnergyUnitPref), UnitIdentStr(uikWh));
    StoreValue(fDoc, "Preferences", "Pressure Units", UnitIdentStr(u.HeadUnitPref), UnitIdentStr(uimeterW));
    StoreValue(fDoc, "Preferences", "Flowrate Units", UnitIdentStr(u.FlowRUnitPref), UnitIdentStr(uim3_h));
    StoreValue(fDoc, "Preferences", "VolPmp Units", UnitIdentStr(u.VolPmpUnitPref), UnitIdentStr(uim3_day));
    // From the preferred unit, not the current one: the current unit is what a window shows at the time, and a
    // write made meanwhile (a workspace switch, a recent project) must not turn it into the preference.
    StoreValue(fDoc, "Preferences", "DischRate Units", UnitIdentStr(u.BatDischRateUnitPref),
               UnitIdentStr(uiDisch_Hours));
  }
}

// The exact file name identifies a project. Adding one again moves it to the front with its new
// name and kind, and the oldest entry drops out beyond kMaxRecent.
void TInitVar::AddRecentProject(const std::string& name, const std::string& fileName, tSystemType systemKind) {
  if (fileName.empty()) return;
  std::erase_if(RecentProjects, [&](const TRecentProject& p) { return p.FileName == fileName; });
  RecentProjects.insert(RecentProjects.begin(), TRecentProject{name, fileName, systemKind});
  if (RecentProjects.size() > kMaxRecent) RecentProjects.resize(kMaxRecent);
}

void TInitVar::AddRecentWorkspace(const std::string& dataPath) {
  if (dataPath.empty()) return;
  // Final slashes are ignored in the comparison only: "/data/" replaces an earlier "/data", and
  // the list keeps the path as it was given.
  const std::string key = WithoutFinalSlash(dataPath);
  std::erase_if(RecentWorkspaces, [&](const std::string& p) { return WithoutFinalSlash(p) == key; });
  RecentWorkspaces.insert(RecentWorkspaces.begin(), dataPath);
  if (RecentWorkspaces.size() > kMaxRecent) RecentWorkspaces.resize(kMaxRecent);
}

void TInitVar::SetLastCountryLastRegion(const std::string& country, std::optional<tRegion> region) {
  LastCountry = country;
  // Without a region the previous one stays, even if the country has changed.
  if (region) LastRegion = *region;
}

void TInitVar::YearModeToInitVar(TYearMode modules, TYearMode inverters, TYearMode batteries,
                                 TYearMode controllers, TYearMode pumps) {
  LastModAvail = modules;
  LastInvAvail = inverters;
  LastBatAvail = batteries;
  LastRegAvail = controllers;
  LastPmpAvail = pumps;
}

// The result has as many entries as defaults. Each position is decided alone, unlike in ReadParts:
// with defaults a, b, c the text "x" gives x, b, c, and surplus parts are ignored.
std::vector<std::string> TInitVar::ListWithDefaults(std::string_view text, const std::vector<std::string>& defaults) {
  std::vector<std::string> parts = text.empty() ? std::vector<std::string>() : SplitParts(text, ';');
  std::vector<std::string> out(defaults);
  for (size_t i = 0; i < parts.size() && i < out.size(); ++i) {
    std::string part(RStrip(LSkip(parts[i])));
    if (!part.empty()) out[i] = std::move(part);
  }
  return out;
}

std::string TInitVar::DatabaseVersionsText(const std::string& aPathToDataRO) const {
  // Sets the version found in the read-only data beside the one the preferences hold, so that a
  // difference between the two shows in the text.
  auto one = [](const char* name, const TVersion& shipped, const TVersion& last) {
    return std::string(name) + " " + shipped.ToString() + " (last fill " + last.ToString() + ")";
  };
  return one("PV modules", TDatabaseUtility::GetPVModuleDBVersion(aPathToDataRO), ModulesBDVersion) + ", " +
         one("inverters", TDatabaseUtility::GetInverterDBVersion(aPathToDataRO), InverterBDVersion) + ", " +
         one("batteries", TDatabaseUtility::GetBatteryDBVersion(aPathToDataRO), BatteryBDVersion);
}

}  // namespace tarvik
