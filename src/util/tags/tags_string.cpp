/*
 * Moves text fields between bound variables and a tagged text stream: each element converts its
 * variable to and from Field, and the TTagElem line routines carry Field to and from a TDOSStr. An
 * array or delimited list too long for one line goes out in pieces marked with contd, the later
 * ones under the declared name plus _contd; on reading, that mark makes the element fetch another
 * line. TagName and NSPIndent serve as working state meanwhile, so element methods that change
 * them put the declared values back before returning. SetVar converts a Field that is already
 * filled, without touching the stream.
 */
#include "util/tags/tags_string.h"

#include <algorithm>

#include "util/core/error_messages.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The mark as TTagStringArray uses it: a complete token between commas.
constexpr std::string_view kContd = "contd";
// The mark as TTagStringListCSV uses it: a suffix that closes a cut piece and is searched for
// inside the value.
constexpr std::string_view kCommaContd = ",contd";
// TTagStringArray starts a continuation line when its line would reach this length.
constexpr size_t kStringArrayLineLimit = 280;
// TTagStringListCSV cuts its delimited text in pieces of this length less the tag name and the indentation.
constexpr size_t kCSVChunkBase = 290;

// Tag names compare without regard to case and surrounding blanks.
bool SameTagName(std::string_view a, std::string_view b) { return SameStrOpt(a, b, soIgnoreCase | soTrimLeft | soTrimRight); }

// Reads the element's next own line (TagName and Field from it) and checks that it continues the declared tag.
// A wrong name gives efIOE_UnexpectedTag with the expected name.
bool ReadContinuationLine(TTagElem& e, TDOSStr& S, const std::string& declared, tErrorRec& rec) {
  // With ReadObj set the line supplies its own name, which overwrites e.TagName; callers therefore
  // keep the declared name and restore it. The flag is cleared before any return, so that it
  // cannot affect the next read.
  e.ReadObj = true;
  const tErrorRec lineRec = e.ReadLineBase(S);
  e.ReadObj = false;
  if (lineRec.NotEmpty()) {
    rec.CombineError(lineRec);
    return false;
  }
  if (!SameTagName(e.TagName, declared + "_contd")) {
    rec.SetError(efIOE_UnexpectedTag, {}, declared + "_contd");
    return false;
  }
  return true;
}

// Decodes the first UTF-8 character of a text; its length in bytes goes to len (0 for an invalid sequence).
char32_t FirstCodePoint(std::string_view s, size_t& len) {
  // The text must not be empty, as its first byte is read unchecked; SetVar tests for that before
  // calling.
  const auto b0 = static_cast<unsigned char>(s[0]);
  // The high bits of the first byte give the length: 110 means two bytes, 1110 three, 11110 four.
  // A continuation byte in first place matches none of these and gives 0. Example: C3 A9 has n =
  // 2, and (03 << 6) | 29 gives code E9.
  size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  len = 0;
  if (n == 0 || n > s.size()) return 0;
  char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b >> 6) != 2) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  len = n;
  return c;
}

bool NeedsQuotes(std::string_view s, char separ) {
  // A blank forces quotes because DelimitedTextToStrings ends an unquoted string there. The cast
  // to unsigned keeps UTF-8 bytes above 127 from comparing as negative and so counting as control
  // characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == separ) return true;
  return false;
}

// A zero character is not a blank here, so the reader keeps it as part of a string.
bool IsBlankOrControl(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string StringsToDelimitedText(const std::vector<std::string>& list, char separ) {
  // A single empty string must not vanish: it is written as an empty quoted string.
  if (list.size() == 1 && list.front().empty()) return "\"\"";
  // Empty strings are written as nothing between two separators. The list a;b, empty, c"d becomes
  // "a;b";;"c""d", which DelimitedTextToStrings turns back into the same three strings.
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.push_back(separ);
    const std::string& s = list[i];
    if (!NeedsQuotes(s, separ)) {
      out += s;
      continue;
    }
    out.push_back('"');
    for (char c : s) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
  return out;
}

// Each pass of the main loop starts on a character that is no blank, takes one string and then
// skips one separator with the blanks around it. Text that follows a closing quote directly starts
// a new string. An empty text gives an empty list.
std::vector<std::string> DelimitedTextToStrings(std::string_view text, char separ) {
  std::vector<std::string> list;
  size_t p = 0;
  const size_t n = text.size();
  while (p < n && IsBlankOrControl(text[p])) ++p;
  while (p < n) {
    std::string s;
    if (text[p] == '"') {
      ++p;
      while (p < n) {
        // A doubled quote stands for one quote inside the string; a single one closes it. If the
        // text ends before the closing quote, what was collected is kept as the string.
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            s.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s.push_back(text[p++]);
      }
    } else {
      // When a separator stands here already, the run is empty and an empty string is added, which
      // is how two adjacent separators read.
      const size_t start = p;
      while (p < n && !IsBlankOrControl(text[p]) && text[p] != separ) ++p;
      s.assign(text.substr(start, p - start));
    }
    list.push_back(std::move(s));
    while (p < n && IsBlankOrControl(text[p])) ++p;
    if (p < n && text[p] == separ) {
      if (p + 1 == n) list.emplace_back();  // a final separator closes an empty string
      ++p;
      while (p < n && IsBlankOrControl(text[p])) ++p;
    }
  }
  return list;
}

// ---- TTagChar ----

TTagChar::TTagChar(std::string aTagName, char16_t* bChar, int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bChar, aNSPIndent, aOptions), fWide(true) {
  VarType = vtChar;
}

TTagChar::TTagChar(std::string aTagName, char* bChar, int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bChar, aNSPIndent, aOptions), fWide(false) {
  VarType = vtChar;
}

int TTagChar::WriteTag(TDOSStr& S) {
  uint32_t code = 0;
  // Going through unsigned char prevents sign extension: the byte E9 is written as $00E9, not
  // $FFE9. Without a variable the code is 0.
  if (VarAdr) code = fWide ? *Var<char16_t>() : static_cast<unsigned char>(*Var<char>());
  Field = HexStrW(static_cast<uint16_t>(code), 4);  // "$" and four digits
  return WriteFieldLine(S);
}

tErrorRec TTagChar::ReadTag(TDOSStr& S) {
  tErrorRec rec = ReadLineBase(S);
  // The variable is set only after a line read without any report; otherwise it keeps its value.
  if (rec.IsEmpty()) rec = SetVar();
  return rec;
}

tErrorRec TTagChar::SetVar() {
  tErrorRec rec;
  // The question mark stays for whatever is neither a valid code nor exactly one character,
  // including an empty Field.
  char32_t c = U'?';
  std::string_view f = Field;
  size_t len = 0;
  const char32_t first = f.empty() ? 0 : FirstCodePoint(f, len);
  // At least one digit must follow, so a lone "$" falls through to the one-character case and
  // reads as the dollar sign itself.
  if (f.size() >= 2 && f[0] == '$') {
    uint32_t code = 0;
    // At most four digits fit a 16-bit code. The loop runs on after a bad digit, but its result is
    // used only while ok holds: $0041 gives 41 hexadecimal, the letter A.
    bool ok = f.size() <= 5;
    for (char h : f.substr(1)) {
      const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
      if (d < 0) ok = false;
      code = code * 16 + static_cast<uint32_t>(std::max(d, 0));
    }
    if (ok) c = code;
    else rec.SetError(efGEN_InvalidNumberFormat, {}, Field);
  } else if (len > 0 && len == f.size()) {
    // The decoded length must cover the whole text, so a multi-byte UTF-8 character counts as one
    // and a text of two characters is not accepted.
    c = first;  // one character
  }
  if (VarAdr) {
    // Characters beyond FFFF would need two 16-bit units and the variable holds one, so they are
    // stored as a question mark.
    if (fWide) *Var<char16_t>() = c <= 0xFFFF ? static_cast<char16_t>(c) : u'?';
    else *Var<char>() = c < 0x80 ? static_cast<char>(c) : '?';
  }
  return rec;
}

// ---- TTagString ----

TTagString::TTagString(std::string aTagName, std::string* bString, int32_t aNSPIndent, int32_t aOptions)
    : TTagElem(std::move(aTagName), bString, aNSPIndent, aOptions) {
  VarType = vtString;
}

// Once the base destructor runs, a virtual call no longer reaches this override, so the class
// releases its variable in its own destructor.
TTagString::~TTagString() { TTagString::DestroyVar(); }

int TTagString::WriteTag(TDOSStr& S) {
  Field = VarAdr ? *Var<std::string>() : std::string();
  // A missing variable counts as an empty string. No line is written then, and the result is 0.
  if (Field.empty() && !(TagOptions & kTagOptWriteEmpty)) return 0;
  return WriteFieldLine(S);
}

tErrorRec TTagString::ReadTag(TDOSStr& S) {
  tErrorRec rec = ReadLineBase(S);
  if (VarAdr) *Var<std::string>() = Field;
  return rec;
}

tErrorRec TTagString::SetVar() {
  if (VarAdr) *Var<std::string>() = Field;
  return {};
}

tErrorRec TTagString::CompareVal(TTagElem& ref) {
  auto* other = dynamic_cast<TTagString*>(&ref);
  if (!other) return WrongTypeRec(ref);
  // An element without a variable compares as an empty string, so it equals one that holds an
  // empty string.
  const std::string a = VarAdr ? *Var<std::string>() : std::string();
  const std::string b = other->VarAdr ? *other->Var<std::string>() : std::string();
  if (a != b) return ValuesDifferRec(a, b);
  return {};
}

void TTagString::CreateVar() { CreateOwnVar<std::string>(); }

void TTagString::DestroyVar() { DestroyOwnVar<std::string>(); }

// ---- TTagStringArray ----

TTagStringArray::TTagStringArray(std::string aTagName, std::string* bString, int32_t aNSPIndent, int32_t aOptions,
                                 int aNStrings)
    : TTagElem(std::move(aTagName), bString, aNSPIndent, aOptions), NValues(std::max(aNStrings, 1)) {
  // NValues is at least 1 even for a count of zero or less, so the loops and the allocation have a
  // string to work on.
  VarType = vtStringArray;
}

TTagStringArray::~TTagStringArray() { TTagStringArray::DestroyVar(); }

int TTagStringArray::WriteTag(TDOSStr& S) {
  if (!VarAdr) return 0;
  const std::string declared = TagName;
  const std::string* strings = Var<std::string>();
  int result = 0;
  Field.clear();
  for (int i = 0; i < NValues; ++i) {
    // The length is tested before a string is added, so one long string can still carry a line
    // past the limit. With a 10-character name and an indentation of 4, a new line starts once
    // Field holds 265 characters (265 + 10 + 4 + 1 = 280). The mark is written only while strings
    // remain.
    if (Field.size() + declared.size() + static_cast<size_t>(std::max(NSPIndent, 0)) + 1 >= kStringArrayLineLimit) {
      Field += "contd,";
      result += WriteFieldLine(S);
      TagName = declared + "_contd";
      Field.clear();
    }
    // The reader splits at every comma and knows no quoting, so a comma inside a string would
    // shift all strings after it.
    Field += ReplaceChar(strings[i], ',', ' ');
    Field.push_back(',');
  }
  result += WriteFieldLine(S);
  TagName = declared;
  return result;
}

// index runs on from call to call, so a continuation line fills the strings after those already
// stored. contd tells the caller whether another line must follow. For "a,b,contd," two strings
// are stored, index becomes 2 and contd true.
void TTagStringArray::StoreTokens(std::string_view text, int& index, bool& contd) {
  std::string* strings = Var<std::string>();
  contd = false;
  size_t start = 0;
  // start may equal the text length: that is the empty token after a final comma.
  while (index < NValues && start <= text.size()) {
    const size_t p = text.find(',', start);
    const std::string_view token = text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
    if (token == kContd) {
      // Returning here skips the clearing below, as the remaining strings are still to come from
      // the next line.
      contd = true;
      return;
    }
    // A text that ends before all strings are given leaves the others empty.
    strings[index++] = p == std::string_view::npos && token.empty() ? std::string() : std::string(token);
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  for (; index < NValues && !contd; ++index) strings[index].clear();
}

tErrorRec TTagStringArray::ReadTag(TDOSStr& S) {
  tErrorRec rec = ReadLineBase(S);
  if (!VarAdr || rec.NotEmpty()) return rec;
  // Reading a continuation line replaces TagName, while the expected name must still be built from
  // the declared one.
  const std::string declared = TagName;
  int index = 0;
  bool contd = false;
  StoreTokens(Field, index, contd);
  while (contd) {
    // A continuation line under a wrong name is reported; its values are read all the same.
    if (!ReadContinuationLine(*this, S, declared, rec) && rec.ErrCode != efIOE_UnexpectedTag) break;
    StoreTokens(Field, index, contd);
  }
  TagName = declared;
  return rec;
}

tErrorRec TTagStringArray::SetVar() {
  if (!VarAdr) return {};
  // The tree reader joined the continuation lines: drop their marks.
  const std::string text = ReplaceAll(Field, "contd,", "");
  // The joined text "a,b,contd,c," has become "a,b,c," by now and is stored in one call.
  int index = 0;
  bool contd = false;
  StoreTokens(text, index, contd);
  return {};
}

void TTagStringArray::CreateVar() {
  // Releases an array made earlier before VarAdr is overwritten.
  DestroyVar();
  VarAdr = new std::string[static_cast<size_t>(NValues)];
  VarOwn = true;
}

void TTagStringArray::DestroyVar() {
  // The pointer must have the element type used in new[] for delete[] to destroy the strings. A
  // variable bound from outside is only detached, and a repeated call does nothing.
  if (VarOwn) delete[] Var<std::string>();
  VarOwn = false;
  VarAdr = nullptr;
}

// ---- TTagStringList ----

TTagStringList::TTagStringList(std::string aTagName, std::vector<std::string>* bStringList, int32_t aNSPIndent,
                               int32_t aOptions)
    : TTagElem(std::move(aTagName), bStringList, aNSPIndent, aOptions) {
  VarType = vtStringList;
}

TTagStringList::~TTagStringList() { TTagStringList::DestroyVar(); }

int TTagStringList::WriteTag(TDOSStr& S) {
  const auto* list = Var<std::vector<std::string>>();
  if (!list || list->empty()) return 0;
  // The same element writes the heading, the strings and the end line by changing its own name and
  // indentation, so both are kept for restoring.
  const std::string declared = TagName;
  const int32_t indent = NSPIndent;
  int result = 0;
  if (TagOptions & kTagOptEmptyLineBefore) S.WriteLn("");
  TagName = declared + ", Count";
  Field = IntStr(static_cast<int32_t>(list->size()), 0);
  result += WriteFieldLine(S);
  NSPIndent = indent + 2;
  for (size_t i = 0; i < list->size(); ++i) {
    TagName = "Str_" + std::to_string(i + 1);
    Field = (*list)[i];
    result += WriteFieldLine(S);
  }
  NSPIndent = indent;
  TagName = "End of " + declared;
  Field.clear();
  result += WriteFieldLine(S);
  if (TagOptions & kTagOptEmptyLineAfter) S.WriteLn("");
  TagName = declared;
  return result;
}

tErrorRec TTagStringList::ReadTag(TDOSStr& S) {
  auto* list = Var<std::vector<std::string>>();
  if (!list) return {};
  const std::string declared = TagName;
  tErrorRec rec = ReadLineBase(S);
  if (rec.IsEmpty()) {
    // The old strings go only once the heading has been read without a report. The count in the
    // heading is not used; the end line closes the block.
    list->clear();
    const std::string endName = "End of " + declared;
    ReadObj = true;
    // The end of the stream ends the block; the strings read so far stay.
    while (!S.EndFile()) {
      ReadLineBase(S);  // a line's own reading errors do not stop the block
      if (TagLine.empty() && S.EndFile()) break;
      if (SameStrOpt(endName, TagName, soIgnoreCase | soTrimLeft | soTrimRight | soContained)) break;
      if (SameStrOpt("Str_", TagName, soIgnoreCase | soTrimLeft | soTrimRight | soContained)) {
        // The order of the lines decides the position; the number after Str_ is not evaluated.
        list->push_back(Field);
      } else if (!SameStrOpt("End", TagName, soIgnoreCase | soTrimLeft | soTrimRight | soContained)) {
        // Reading goes on after an unexpected name, so later strings are still collected and the
        // record describes the last such line.
        rec.ErrCode = efIOE_UnexpectedTag;
        rec.EMessage = GetErrorMessage(efIOE_UnexpectedTag, {}, "Str_", TagName);
      }
    }
    ReadObj = false;
  }
  TagName = declared;
  return rec;
}

void TTagStringList::CreateVar() { CreateOwnVar<std::vector<std::string>>(); }

void TTagStringList::DestroyVar() { DestroyOwnVar<std::vector<std::string>>(); }

// ---- TTagStringListCSV ----

TTagStringListCSV::TTagStringListCSV(std::string aTagName, std::vector<std::string>* bStringList, int32_t aNSPIndent,
                                     int32_t aOptions)
    : TTagElem(std::move(aTagName), bStringList, aNSPIndent, aOptions) {
  VarType = vtStringListCSV;
}

TTagStringListCSV::~TTagStringListCSV() { TTagStringListCSV::DestroyVar(); }

int TTagStringListCSV::WriteTag(TDOSStr& S) {
  const auto* list = Var<std::vector<std::string>>();
  if (!list || list->empty()) return 0;
  const std::string declared = TagName;
  const std::string text = StringsToDelimitedText(*list);
  const size_t used = declared.size() + static_cast<size_t>(std::max(NSPIndent, 0));
  // Room for the name and the indentation is taken off, but a piece never gets shorter than 20
  // bytes. A 10-character name indented by 4 leaves 276 bytes per piece. Testing the sum first
  // also keeps the unsigned subtraction from wrapping.
  const size_t chunk = used + 20 < kCSVChunkBase ? kCSVChunkBase - used : 20;
  int result = 0;
  size_t start = 0;
  while (text.size() - start > chunk) {
    // The loop condition guarantees more than chunk bytes after start, so text[cut] exists and the
    // final piece is never empty.
    size_t cut = start + chunk;
    // The line writer trims each value: a cut never leaves a blank at either side of it, and never splits a
    // UTF-8 character.
    while (cut > start + 1 &&
           (text[cut - 1] == ' ' || text[cut] == ' ' || (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80))
      --cut;
    // No suitable place was found, for instance in a long run of blanks. The full piece is taken,
    // so that the loop still advances by a whole chunk.
    if (cut <= start + 1) cut = start + chunk;
    Field = text.substr(start, cut - start);
    Field += kCommaContd;
    result += WriteFieldLine(S);
    TagName = declared + "_contd";
    start = cut;
  }
  Field = text.substr(start);
  result += WriteFieldLine(S);
  TagName = declared;
  return result;
}

tErrorRec TTagStringListCSV::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  auto* list = Var<std::vector<std::string>>();
  if (!list) return rec;
  rec = ReadLineBase(S);
  if (rec.NotEmpty()) return rec;
  const std::string declared = TagName;
  std::string collected;
  if (const size_t p = Field.find(kCommaContd); p != std::string::npos) {
    // The pieces are joined before parsing because a cut can fall inside a quoted string, which
    // makes no sense on its own.
    collected = Field.substr(0, p);
    for (;;) {
      if (!ReadContinuationLine(*this, S, declared, rec)) break;
      // Without a mark q is npos, so substr takes the whole line, and the loop ends there.
      const size_t q = Field.find(kCommaContd);
      collected += Field.substr(0, q);
      if (q == std::string::npos || rec.HasErrorOrWarning()) break;
    }
  } else {
    collected = Field;
  }
  TagName = declared;
  *list = DelimitedTextToStrings(collected);
  return rec;
}

tErrorRec TTagStringListCSV::SetVar() {
  auto* list = Var<std::vector<std::string>>();
  // The marks must go before parsing, as one can sit in the middle of a quoted string where a line
  // was cut.
  if (list) *list = DelimitedTextToStrings(ReplaceAll(Field, kCommaContd, ""));
  return {};
}

void TTagStringListCSV::CreateVar() { CreateOwnVar<std::vector<std::string>>(); }

void TTagStringListCSV::DestroyVar() { DestroyOwnVar<std::vector<std::string>>(); }

}  // namespace tarvik
