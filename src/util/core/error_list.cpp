/*
 * Collects error records, finds and formats them by severity, totals them per code, and turns a
 * single record into lines of stored text and back. Lookups number the errors from 1 and answer a
 * failed search with a default record, while Add and Delete use indexes from 0. A record going to
 * storage becomes one to three values, each marked when another follows; the reader takes the
 * first through Start and the others through Continue. Number and date parsing reports through the
 * thread's shared ErrStr, which is set back to 0 after each use here.
 */
#include "util/core/error_list.h"

#include <algorithm>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Lines of a text as a string list holds them: separated by CR LF, LF or CR; a final line break ends the last
// line without starting another.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF is one break, so its LF is skipped; "a", CR LF, CR LF, "b" gives three lines, the
    // middle one empty.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// Only LF counts, so a CR LF pair is one line break, not two.
int CountLineFeeds(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// ---- TErrorList ----

void TErrorList::Delete(int index) {
  // The index counts from 0, and one outside the list is ignored. The remaining records keep the
  // ErrIndex they got on entry.
  if (index >= 0 && index < Count()) fItems.erase(fItems.begin() + index);
}

tErrorRec TErrorList::GetError(int aNoError) const {
  if (aNoError < 1 || aNoError > Count()) return {};
  return fItems[static_cast<size_t>(aNoError - 1)];
}

// The record at aNoErrBeg is itself a candidate, so a walk through the list goes on from the
// number after the last one found. A start below 1 is taken as 1.
tErrorRec TErrorList::GetNextError(int aNoErrBeg, tErrorSeverity aSeverity) const {
  for (int i = std::max(aNoErrBeg, 1); i <= Count(); ++i)
    if (fItems[static_cast<size_t>(i - 1)].GetSeverity() == aSeverity) return fItems[static_cast<size_t>(i - 1)];
  return {};
}

tErrorRec TErrorList::GetFirst(tErrorSeverity aSeverity) const { return GetNextError(1, aSeverity); }

tErrorRec TErrorList::GetLast(tErrorSeverity aSeverity) const {
  for (auto it = fItems.rbegin(); it != fItems.rend(); ++it)
    if (it->GetSeverity() == aSeverity) return *it;
  return {};
}

// Steps down from aSeverity by the numeric values of tErrorSeverity, so the order of that enum
// decides the result. At each level only the first record is tested, and a level whose first
// record fails HasErrorOrWarning is passed over.
tErrorRec TErrorList::GetHigherError(tErrorSeverity aSeverity) const {
  if (fItems.empty()) return {};
  for (int sev = aSeverity; sev >= esAcknowledged; --sev) {
    tErrorRec r = GetFirst(static_cast<tErrorSeverity>(sev));
    if (r.HasErrorOrWarning()) return r;
  }
  // The lowest level is answered without the test, so an acknowledged record can still come back
  // when nothing above it qualified.
  return GetFirst(esAcknowledged);
}

void TErrorList::SetEState(int aNoError, uint32_t aEState) {
  if (aNoError >= 1 && aNoError <= Count()) fItems[static_cast<size_t>(aNoError - 1)].EState = aEState;
}

// Bits of aOptions: 1 writes messages, 2 contexts, 4 file names, 8 an empty line between records,
// and 16 the heading even when the list holds fewer than two records.
std::string TErrorList::DispMessages(uint32_t aOptions, int aNMessMax) const {
  std::string s;
  if ((aOptions & (1u << 4)) != 0 || Count() > 1) {
    s += "ErrorList: ";
    s += IntStr(Count(), 0);
    s += " error messages\r\n";
  }
  for (int i = 1; i <= Count(); ++i) {
    const tErrorRec& r = fItems[static_cast<size_t>(i - 1)];
    if ((aOptions & 1u) != 0 && !r.EMessage.empty()) s += r.EMessage + "\r\n";
    if ((aOptions & 2u) != 0 && !r.EContext.empty()) s += r.EContext + "\r\n";
    if ((aOptions & 4u) != 0 && !r.EFileName.empty()) s += r.EFileName + "\r\n";
    if ((aOptions & 8u) != 0 && i < Count()) s += "\r\n";
    // Tested after the record is written, so a limit of 0 still shows the first one.
    if (i >= aNMessMax) break;
  }
  return s;
}

// Joins the messages of one severity until a message or line limit is reached, then cuts the text
// to the lines allowed and says how many messages were left out. With no record of that severity
// there are neither lines nor a tail.
std::string TErrorList::MessagesStr(tErrorSeverity aSeverity, std::string_view aSeparator, int aMaxMessages,
                                    int aMaxLines) const {
  std::string result;
  int counter = 0;
  std::vector<std::string> lines;
  // With aMaxLines 20 and a separator holding one line feed the limit is 20, and collecting stops
  // once the text has 20 lines.
  const int lineLimit = aMaxLines - CountLineFeeds(aSeparator) + 1;
  for (const tErrorRec& r : fItems) {
    if (r.GetSeverity() != aSeverity) continue;
    if (!result.empty()) result += aSeparator;
    result += r.EMessage;
    ++counter;
    lines = SplitTextLines(result);
    // The limits are tested after a message is added, so the first one is taken whatever they are.
    // The lines are split from the whole text each time, as a message may span several.
    if (!(static_cast<int>(lines.size()) < lineLimit && counter < aMaxMessages)) break;
  }
  std::string tail;
  const int total = NError_Severity(aSeverity);
  if (counter < total) {
    tail += aSeparator;
    tail += " and ";
    tail += std::to_string(total - counter);
    tail += " more messages.";
  }
  // The tail's own line feeds use up part of the allowance: with 20 lines and one line feed in the
  // tail, 19 lines of messages stay.
  const int keep = std::max(0, aMaxLines - CountLineFeeds(tail));
  if (static_cast<int>(lines.size()) > keep) {
    lines.resize(static_cast<size_t>(keep));
    if (!lines.empty()) lines.back() += " ...";
  }
  // Rejoining ends each line with CR LF, whichever break the message itself used.
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return DelTrailingCRLF(text) + tail;
}

std::string TErrorList::AllMessages(std::string_view aSeparator) const {
  struct TPart {
    tErrorSeverity Severity;
    std::string_view Title;
  };
  // The table fixes the order of the output, from information to blocking errors. Fatal and
  // blocking errors share a title, and acknowledged ones have no entry, so they are left out.
  static constexpr TPart kParts[] = {
      {esInfo, "Info: "}, {esWarning, "Warning: "}, {esFatal, "Error: "}, {esBlocking, "Error: "}};
  std::string s;
  for (const TPart& part : kParts) {
    const std::string text = MessagesStr(part.Severity, aSeparator, 5, 20);
    if (text.empty()) continue;
    if (!s.empty()) s += "\r\n";
    s += part.Title;
    s += text;
  }
  return s;
}

// Stores a copy and numbers that copy, not the caller's record. The first record gets ErrIndex 1
// while the index returned is 0. A record with code ecNone is not stored.
int TErrorList::Add(const tErrorRec& aErrorRec) {
  if (aErrorRec.ErrCode == ecNone) return 0;
  fItems.push_back(aErrorRec);
  fItems.back().ErrIndex = Count();
  return Count() - 1;
}

int TErrorList::Add(TErrorCode aErrCode, std::string_view aMessage, std::string_view aContext,
                    std::string_view aAdvice) {
  tErrorRec r;
  r.ErrCode = aErrCode;
  r.EMessage = aMessage;
  r.EContext = aContext;
  r.EAdvice = aAdvice;
  // The record is not in the list yet, hence the + 1; the other overload gets the same number from
  // Count() after its push_back.
  r.ErrIndex = Count() + 1;
  fItems.push_back(std::move(r));
  return Count() - 1;
}

int TErrorList::Add(TErrorCode aErrorCode, tErrOptions aOptions, const std::string& aStr1, const std::string& aStr2,
                    const std::string& aStr3, const std::string& aStr4) {
  tErrorRec r;
  r.SetError(aErrorCode, aOptions, aStr1, aStr2, aStr3, aStr4);
  return Add(r);
}

// Only the code is compared: a second record with the same code is dropped even when its message
// differs.
int TErrorList::AddIfFirst(const tErrorRec& aErrorRec) {
  if (Contains_Code(aErrorRec.ErrCode)) return 0;
  return Add(aErrorRec);
}

// Hands the record over to the list and clears the caller's variable, ready for the next error.
// The result is 0 in every case, not an index.
int TErrorList::AddAndClear(tErrorRec& bErrorRec) {
  if (bErrorRec.NotEmpty()) {
    Add(bErrorRec);
    bErrorRec.Clear();
  }
  return 0;
}

bool TErrorList::Contains_Code(TErrorCode aErrCode) const {
  return std::any_of(fItems.begin(), fItems.end(), [aErrCode](const tErrorRec& r) { return r.ErrCode == aErrCode; });
}

int TErrorList::NError_Code(TErrorCode aErrCode) const {
  return static_cast<int>(
      std::count_if(fItems.begin(), fItems.end(), [aErrCode](const tErrorRec& r) { return r.ErrCode == aErrCode; }));
}

int TErrorList::NError_Severity(tErrorSeverity aSeverity) const {
  return static_cast<int>(std::count_if(fItems.begin(), fItems.end(),
                                        [aSeverity](const tErrorRec& r) { return r.GetSeverity() == aSeverity; }));
}

bool TErrorList::HasSeverity(tErrorSeverity aSeverity) const {
  return std::any_of(fItems.begin(), fItems.end(),
                     [aSeverity](const tErrorRec& r) { return r.GetSeverity() == aSeverity; });
}

// Warnings count as well, since the test is HasErrorOrWarning; HasFatalError is the narrower
// question.
bool TErrorList::HasError() const {
  return std::any_of(fItems.begin(), fItems.end(), [](const tErrorRec& r) { return r.HasErrorOrWarning(); });
}

bool TErrorList::HasFatalError() const {
  return std::any_of(fItems.begin(), fItems.end(), [](const tErrorRec& r) { return r.HasFatalError(); });
}

// True only when warnings are the worst to report: a list holding a warning and a fatal error
// gives false.
bool TErrorList::HasWarning() const { return !HasFatalError() && HasSeverity(esWarning); }

// Takes the record out of the list as well as returning it. Only the first with this code goes;
// calling again fetches the next.
tErrorRec TErrorList::GetErrorCode(TErrorCode aErrorCode) {
  auto it = std::find_if(fItems.begin(), fItems.end(), [aErrorCode](const tErrorRec& r) { return r.ErrCode == aErrorCode; });
  if (it == fItems.end()) return {};
  // Moved out before the erase, which invalidates the iterator.
  tErrorRec r = std::move(*it);
  fItems.erase(it);
  return r;
}

// Removes the first record with the code and leaves later ones; the result is 0 whether or not one
// was found.
int TErrorList::DeleteItem(TErrorCode aErrCode) {
  auto it = std::find_if(fItems.begin(), fItems.end(), [aErrCode](const tErrorRec& r) { return r.ErrCode == aErrCode; });
  if (it != fItems.end()) fItems.erase(it);
  return 0;
}

// Records are duplicates when code and message agree, whatever their date, context or advice. The
// first of them stays, and the order is kept.
void TErrorList::RemoveDuplicates() {
  std::vector<tErrorRec> kept;
  kept.reserve(fItems.size());
  for (tErrorRec& r : fItems) {
    const bool seen = std::any_of(kept.begin(), kept.end(), [&r](const tErrorRec& k) {
      return k.ErrCode == r.ErrCode && k.EMessage == r.EMessage;
    });
    if (!seen) kept.push_back(std::move(r));
  }
  fItems = std::move(kept);
}

// ---- TNSimErrorList ----

int TNSimErrorList::AddError(const tErrorRec& aErrorRec) {
  TGlobalVars& g = ThreadGlobalVars();
  // Reset before the loop so that an earlier failure of other code is not taken for one of this
  // message.
  g.ErrStr = 0;
  double values[2];
  for (int n = 1; n <= 2; ++n) {
    double v = ValRLinStr(aErrorRec.EMessage, n);
    // A value that could not be read, or that equals -9999, counts as 0 and leaves the sums
    // unchanged.
    if (g.ErrStr != 0 || std::fabs(v + 9999.0) < 1e-8) v = 0;
    g.ErrStr = 0;
    values[n - 1] = v;
  }
  // There is one entry per code: two messages with first values 2 and 3 end as NOccur 2 and Value1
  // 5.
  auto it = std::find_if(fItems.begin(), fItems.end(),
                         [&aErrorRec](const tNSimErrors& c) { return c.ErrCode == aErrorRec.ErrCode; });
  if (it != fItems.end()) {
    ++it->NOccur;
    it->Value1 += values[0];
    it->Value2 += values[1];
  } else {
    fItems.push_back({aErrorRec.ErrCode, 1, values[0], values[1]});
  }
  return 1;
}

int TNSimErrorList::NOccurences(TErrorCode aErrorCode) const {
  for (const tNSimErrors& c : fItems)
    if (c.ErrCode == aErrorCode) return c.NOccur;
  return 0;
}

// aNoValue picks the first or second sum; any other number, like a code not in the list, gives 0.
double TNSimErrorList::Value(TErrorCode aErrorCode, int aNoValue) const {
  for (const tNSimErrors& c : fItems)
    if (c.ErrCode == aErrorCode) return aNoValue == 1 ? c.Value1 : (aNoValue == 2 ? c.Value2 : 0.0);
  return 0;
}

std::string TNSimErrorList::DisplayStr() const {
  std::string s = "NSimErrorList: Count = " + IntStr(Count(), 0) + "\r\n";
  for (int i = 0; i < Count(); ++i) {
    const tNSimErrors& c = fItems[static_cast<size_t>(i)];
    s += "NoError = " + IntStr(i + 1, 2);
    s += ", ErrCode = " + ErrorCodeName(c.ErrCode, false);
    s += ", NOccur = " + IntStr(c.NOccur, 0);
    s += ", Value1 = " + ReStr(c.Value1, 0, 0);
    s += ", Value2 = " + ReStr(c.Value2, 0, 0);
    s += "\r\n";
  }
  return s;
}

// ---- stored text form ----

namespace {

// As the last field of a stored value, tells the reader that another value of the same record
// follows.
constexpr std::string_view kContdMark = "contd";

std::string_view TrimItemBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
// Stands in the date field for kDefaultDate; the writer and StoredDate must agree on it.
constexpr std::string_view kSimulInit = "SimulInit";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The ";"-separated fields of a stored value.
std::vector<std::string_view> SplitStoredFields(std::string_view value) {
  // There is always at least one field, an empty one for an empty value, so callers may read
  // fields[0] unchecked.
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = value.find(';', start);
    if (end == std::string_view::npos) {
      fields.push_back(value.substr(start));
      break;
    }
    fields.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Fields first.. joined again by ";" (a text written by an older version without escapes may hold ";"), with a
// final "contd" field taken off as the continuation mark.
std::string JoinTextFields(const std::vector<std::string_view>& fields, size_t first, bool& contd) {
  size_t last = fields.size();
  // The mark counts only behind at least one text field: a message that is just "contd", with
  // nothing after it, stays a message.
  contd = last > first + 1 && fields[last - 1] == kContdMark;
  if (contd) --last;
  std::string text;
  for (size_t i = first; i < last; ++i) {
    if (i > first) text += ';';
    text += fields[i];
  }
  // Decoded only after splitting, so a semicolon coded inside the text is not taken for a
  // separator.
  return DecodeStoredErrorText(text);
}

// "dd/mm/yy hh:nn" as written by ErrorRecStoredValues (day first); "SimulInit" is the default date.
TDate StoredDate(std::string_view text) {
  text = TrimItemBlanks(text);
  if (text == kSimulInit) return kDefaultDate;
  TGlobalVars& g = ThreadGlobalVars();
  const TDate d = ValDate(text, 1);
  // An unreadable date must not leave its error flag behind for the caller's next parse.
  g.ErrStr = 0;
  return d;
}

}  // namespace

// Codes the characters that have a meaning in the stored line: line breaks, the field separator
// and the percent sign. "a;b 5%" becomes "a%3Bb 5%25".
std::string EncodeStoredErrorText(std::string_view text) {
  std::string s;
  s.reserve(text.size() + 8);
  // The blanks at the ends of a text are coded too: a reader of the file trims them from the end of a line (a
  // context of one blank, a message ending in a blank without a line after it), and the field's start follows a
  // separator a reader may trim after as well.
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' && (first == std::string_view::npos || i < first || i > last)) {
      s += "%20";
      continue;
    }
    switch (c) {
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') {
          s += "%%";
          ++i;
        } else {
          s += "%0D";
        }
        break;
      case '\n': s += "%0A"; break;
      case ';': s += "%3B"; break;
      // Since a percent sign is coded too, "%%" in encoded text can only be a line break; a text
      // of two percent signs becomes "%25%25".
      case '%': s += "%25"; break;
      default: s += c;
    }
  }
  return s;
}

// Undoes the coding in one pass, so decoded characters are not decoded again: "%253B" gives "%3B".
std::string DecodeStoredErrorText(std::string_view stored) {
  std::string s;
  s.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c == '%' && i + 1 < stored.size()) {
      if (stored[i + 1] == '%') {
        s += "\r\n";
        ++i;
        continue;
      }
      if (i + 2 < stored.size()) {
        const int hi = HexDigit(stored[i + 1]), lo = HexDigit(stored[i + 2]);
        const int code = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
        // Only the codes the encoder writes are accepted. Any other percent sign is kept as it
        // stands, so an uncoded "100% sure" is read unchanged.
        if (code == 0x0D || code == 0x0A || code == 0x3B || code == 0x25 || code == 0x20) {
          s += static_cast<char>(code);
          i += 2;
          continue;
        }
      }
    }
    s += c;
  }
  return s;
}

// A record with context and advice gives three values: "SimulInit;0;NAME;message;contd",
// "EContext;text;contd" and "EAdvice;text". Empty parts get no value, and the mark appears only
// where another value follows.
std::vector<std::string> ErrorRecStoredValues(const tErrorRec& r) {
  std::vector<std::string> values;
  std::string main;
  // Compared by the minute, which is also the finest unit the stored date holds.
  if (TDateMinuteDiff(r.DateVal, kDefaultDate) == 0)
    main = kSimulInit;
  else
    main = DateStr(r.DateVal, "dd/mm/yy hh:nn", false, '/', ':');
  main += ';';
  // -9999 is written as 0 and therefore comes back as 0.
  main += std::to_string(r.IValue == -9999 ? 0 : r.IValue);
  main += ';';
  main += ErrorCodeName(r.ErrCode, true);
  main += ';';
  main += EncodeStoredErrorText(r.EMessage);
  if (!r.EContext.empty() || !r.EAdvice.empty()) main += ";contd";
  values.push_back(std::move(main));
  if (!r.EContext.empty()) {
    std::string line = "EContext;" + EncodeStoredErrorText(r.EContext);
    if (!r.EAdvice.empty()) line += ";contd";
    values.push_back(std::move(line));
  }
  if (!r.EAdvice.empty()) values.push_back("EAdvice;" + EncodeStoredErrorText(r.EAdvice));
  return values;
}

// Begins a new record and drops the previous one. Fields may be missing at the end of the value;
// what they would fill keeps its default, except IValue, which becomes 0. fWantsMore then tells
// whether a value for Continue is to come.
void TStoredErrorRecReader::Start(std::string_view aValue) {
  fRec = tErrorRec{};
  const std::vector<std::string_view> fields = SplitStoredFields(aValue);
  fRec.DateVal = StoredDate(fields[0]);
  if (fields.size() > 1) {
    TGlobalVars& g = ThreadGlobalVars();
    fRec.IValue = ValLongInt(fields[1]);
    g.ErrStr = 0;
  } else {
    fRec.IValue = 0;
  }
  if (fields.size() > 2) fRec.ErrCode = ErrorCodeFromName(TrimItemBlanks(fields[2]));
  fWantsMore = false;
  if (fields.size() > 3) fRec.EMessage = JoinTextFields(fields, 3, fWantsMore);
}

void TStoredErrorRecReader::Continue(std::string_view aValue) {
  const std::vector<std::string_view> fields = SplitStoredFields(aValue);
  // Reset first, so that a value without a text field ends the record.
  fWantsMore = false;
  if (fields.size() < 2) return;
  const std::string text = JoinTextFields(fields, 1, fWantsMore);
  const std::string_view kind = TrimItemBlanks(fields[0]);
  // A text of another kind is dropped, but its continuation mark has already been taken into
  // account, so the values after it are still read.
  if (kind == "EContext")
    fRec.EContext = text;
  else if (kind == "EAdvice")
    fRec.EAdvice = text;
}

}  // namespace tarvik
