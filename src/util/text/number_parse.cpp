#include "util/text/number_parse.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <limits>
#include <string>

#include "util/core/global_vars.h"
#include "util/text/number_format.h"
#include "util/text/number_report.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {

std::atomic<char> gSystemThousandSep{'\''};

constexpr int16_t kMaxErrPos = 32767;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A number text being cleaned, edited in place. Short texts (all real numbers) stay in a local buffer, so
// reading a number allocates nothing; there is head room for the "0" that a leading "." receives.
class TNumText {
 public:
  explicit TNumText(std::string_view src, bool dropQuotes) {
    const size_t cap = src.size() + 2 * kRoom;
    char* base = local_;
    if (cap > sizeof local_) {
      heap_.resize(cap);
      base = heap_.data();
    }
    p_ = base + kRoom;
    n_ = 0;
    for (char c : src)
      if (!(dropQuotes && c == '"')) p_[n_++] = c;
  }
  std::string_view View() const { return {p_, n_}; }
  size_t Size() const { return n_; }
  bool Empty() const { return n_ == 0; }
  char operator[](size_t i) const { return p_[i]; }
  char& At(size_t i) { return p_[i]; }
  char Back() const { return p_[n_ - 1]; }

  void Erase(size_t pos, size_t count = 1) {
    count = std::min(count, n_ - pos);
    if (count == 0) return;
    if (pos == 0) {  // dropping leading characters moves nothing
      p_ += count;
      n_ -= count;
      return;
    }
    std::memmove(p_ + pos, p_ + pos + count, n_ - pos - count);
    n_ -= count;
  }
  // Inserts one character; called at most twice per text (head room and tail room of kRoom each).
  void Insert(size_t pos, char c) {
    if (pos == 0) {
      *--p_ = c;
    } else {
      std::memmove(p_ + pos + 1, p_ + pos, n_ - pos);
      p_[pos] = c;
    }
    ++n_;
  }
  void Truncate(size_t n) { n_ = std::min(n_, n); }
  void RemoveAll(char c) {
    if (std::memchr(p_, c, n_) == nullptr) return;
    size_t k = 0;
    for (size_t i = 0; i < n_; ++i)
      if (p_[i] != c) p_[k++] = p_[i];
    n_ = k;
  }
  void ReplaceAll(char from, char to) {
    for (size_t i = 0; i < n_; ++i)
      if (p_[i] == from) p_[i] = to;
  }

  // Blanks: the space and the non-breaking space (UTF-8 C2 A0, or byte A0 of a single-byte text).
  size_t LeadingBlankLen(size_t pos) const {
    if (pos < n_ && p_[pos] == ' ') return 1;
    if (pos + 1 < n_ && p_[pos] == '\xC2' && p_[pos + 1] == '\xA0') return 2;
    if (pos < n_ && p_[pos] == '\xA0') return 1;
    return 0;
  }
  void TrimBlanks() {
    size_t k;
    while ((k = LeadingBlankLen(0)) > 0) Erase(0, k);
    while (n_ > 0) {
      if (p_[n_ - 1] == ' ') --n_;
      else if (p_[n_ - 1] == '\xA0') n_ -= (n_ >= 2 && p_[n_ - 2] == '\xC2') ? 2 : 1;
      else break;
    }
  }
  void TrimControls() {
    size_t first = 0;
    while (first < n_ && static_cast<unsigned char>(p_[first]) <= 32) ++first;
    Erase(0, first);
    while (n_ > 0 && static_cast<unsigned char>(p_[n_ - 1]) <= 32) --n_;
  }
  // The cleaning of every reader: blanks trimmed, blanks after a leading sign removed, a leading "+" removed,
  // then every control character or space trimmed.
  void CleanNumber() {
    TrimBlanks();
    if (n_ > 0 && (p_[0] == '+' || p_[0] == '-')) {
      size_t k;
      while ((k = LeadingBlankLen(1)) > 0) Erase(1, k);
    }
    if (n_ > 0 && p_[0] == '+') Erase(0);
    TrimControls();
  }

 private:
  static constexpr size_t kRoom = 4;
  char local_[96];
  std::string heap_;
  char* p_;
  size_t n_;
};

char ThousandSep(bool threadSepar) {
  return threadSepar ? ThreadGlobalVars().ThousandCar : gSystemThousandSep.load(std::memory_order_relaxed);
}

void DropThousandSep(TNumText& t, char sep) {
  if (sep != '.' && sep != '\0') t.RemoveAll(sep);
}

// Records a failed conversion in the thread's ErrStr. Only the first error of a series (ErrStr was 0) is
// reported, so that a corrupt file or a pasted table never raises one message per value.
void Fail(std::string_view typeWord, std::string_view text, int code) {
  TGlobalVars& gv = ThreadGlobalVars();
  const bool firstOfSeries = gv.ErrStr == 0;
  gv.ErrStr = static_cast<int16_t>(gv.ErrStr | static_cast<int16_t>(std::clamp(code, 1, 32767)));
  if (firstOfSeries) {
    std::string msg = "Conversion error of string  \"";
    msg += text;
    msg += "\"  => ";
    msg += typeWord;
    numreport::Log(msg, "Util.VarD", "ConversionError", 1);
    if (gv.ValErrMessage & 3) ConversionError(typeWord, text);
  }
}

inline int PosCode(size_t zeroBasedIndex) {
  return static_cast<int>(std::min<size_t>(zeroBasedIndex + 1, kMaxErrPos));
}

// Optional sign and decimal digits; the value in 64 bits. Returns 0 on success, else the 1-based position of
// the first character that cannot be read (one beyond the end for a missing digit), or 10 on overflow.
int ParseInt64(std::string_view s, int64_t& value) {
  value = 0;
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return PosCode(i);
  uint64_t acc = 0;
  const uint64_t limit = neg ? 9223372036854775808ull : 9223372036854775807ull;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return PosCode(i);
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    if (acc > (limit - d) / 10) overflow = true;
    else acc = acc * 10 + d;
  }
  if (overflow) return 10;
  value = neg ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
  return 0;
}

// Checks "[-]digits[.digits][(e|E)[+-]digits]"; 0 or the 1-based position of the first unreadable character.
int CheckRealSyntax(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t firstDigit = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == firstDigit) return PosCode(i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t expStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == expStart) return PosCode(i);
  }
  return i == s.size() ? 0 : PosCode(i);
}

enum class TRealMode { R, S, Alt, Format };

struct TRealResult {
  double value = 0;
  int code = 0;
  bool notAvailable = false;
  bool empty = false;  // the cleaned text was empty
};

bool IsNotAvailableText(std::string_view s, bool withNaNWords) {
  if (s == "N/A" || s == numreport::NotAvailableText()) return true;
  return withNaNWords && (s == "NAN" || s == "NaN");
}

// The reading shared by ValR, ValS, ValRAlt and ValRFormat; reportText receives the cleaned text of a failure.
TRealResult ReadReal(std::string_view text, bool threadSepar, TRealMode mode, std::string* reportText) {
  TGlobalVars& gv = ThreadGlobalVars();
  TRealResult res;
  TNumText t(text, true);
  t.CleanNumber();
  char sep = ThousandSep(threadSepar);

  if (t.Empty()) {
    res.empty = true;
    res.notAvailable = (gv.NA_Val_Use & 16) != 0;
    return res;
  }
  if (IsNotAvailableText(t.View(), mode == TRealMode::R)) {
    res.notAvailable = true;
    return res;
  }
  if (gv.DecCarTR && !(threadSepar && sep == ',')) {
    t.ReplaceAll(',', '.');
    if (sep == ',') sep = '.';
  }
  if (t[0] == '.') t.Insert(0, '0');
  else if (t.Size() >= 2 && t[0] == '-' && t[1] == '.') t.Insert(1, '0');

  int code = 0;
  if (t.Back() == '.') {
    const std::string_view v = t.View();
    const size_t firstPoint = v.find('.');
    if (firstPoint == v.size() - 1) t.Truncate(t.Size() - 1);
    else code = PosCode(firstPoint);
  }
  bool percent = false;
  if (mode == TRealMode::R && !t.Empty() && t.Back() == '%') {
    t.Truncate(t.Size() - 1);
    if (!t.Empty() && t.Back() == '%') t.Truncate(t.Size() - 1);
    t.TrimBlanks();
    percent = true;
  }
  // An upper-case "E": the up to four characters after it are the exponent, read as an integer.
  bool hasExp = false;
  int16_t exponent = 0;
  {
    const std::string_view v = t.View();
    const size_t e = v.find('E');
    if (e != std::string_view::npos) {
      if (mode != TRealMode::Format) {
        const std::string_view expText = v.substr(e + 1, 4);
        exponent = mode == TRealMode::Alt ? ValIntA(expText) : ValInt(expText);
        hasExp = true;
      }
      t.Truncate(e);
    }
  }
  DropThousandSep(t, sep);
  auto failWith = [&](int c) {
    res.code = c;
    if (reportText != nullptr) reportText->assign(t.View());
    return res;
  };
  if (code != 0) return failWith(code);
  if (t.Empty() || t[0] == ' ') return res;
  code = CheckRealSyntax(t.View());
  if (code != 0) return failWith(code);
  if (mode == TRealMode::Format) return res;

  // The mantissa and the exponent are read together, so that "1.1E-2" gives the double nearest to 0.011.
  double value = 0;
  std::from_chars_result fr;
  if (hasExp && exponent != 0) {
    char buf[128];
    std::string heap;
    const std::string_view v = t.View();
    char* b = buf;
    if (v.size() + 10 > sizeof buf) {
      heap.resize(v.size() + 10);
      b = heap.data();
    }
    std::memcpy(b, v.data(), v.size());
    char* q = b + v.size();
    *q++ = 'e';
    auto w = std::to_chars(q, b + v.size() + 10, static_cast<int>(exponent));
    fr = std::from_chars(b, w.ptr, value);
  } else {
    fr = std::from_chars(t.View().data(), t.View().data() + t.Size(), value);
  }
  if (fr.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow cannot be held.
    if (value == 0 || std::fabs(value) < 1) value = 0;
    else return failWith(10);
  }
  if (mode == TRealMode::S) value = static_cast<float>(value);
  if (percent && !hasExp) value /= 100.0;
  if (!std::isfinite(value)) return failWith(10);
  res.value = value;
  return res;
}

enum class TIntKind { Byte, Word, LongWord, Int, LongInt };

// The reading shared by the integer readers.
int64_t ReadInteger(std::string_view text, bool threadSepar, TIntKind kind, std::string_view typeWord) {
  TGlobalVars& gv = ThreadGlobalVars();
  TNumText t(text, true);
  if (kind == TIntKind::Byte) {
    t.TrimBlanks();
    t.TrimControls();
  } else {
    t.CleanNumber();
    DropThousandSep(t, ThousandSep(threadSepar));
  }
  const bool naKind = kind == TIntKind::Int || kind == TIntKind::LongInt;
  if (naKind && ((t.Empty() && (gv.NA_Val_Use & 32)) || IsNotAvailableText(t.View(), false))) return kUndefInt;
  if (t.Empty()) return 0;
  int64_t v = 0;
  int code = ParseInt64(t.View(), v);
  if (code == 0) {
    switch (kind) {
      case TIntKind::Byte: code = (v < 0 || v > 255) ? 10 : 0; break;
      case TIntKind::Word: code = (v < 0 || v > 65535) ? 10 : 0; break;
      case TIntKind::Int: code = (v < -32768 || v > 32767) ? 10 : 0; break;
      case TIntKind::LongInt: code = (v < INT32_MIN || v > INT32_MAX) ? 10 : 0; break;
      case TIntKind::LongWord: break;  // the low 32 bits, no range test
    }
  }
  if (code != 0) {
    Fail(typeWord, t.View(), code);
    return 0;
  }
  return v;
}

// Leading letters ("A"-"Z", "a"-"z", codes 128 to 151) and blanks removed.
std::string_view SkipLeadingLetters(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 151) || c == ' ') ++i;
    else break;
  }
  return s.substr(i);
}

// Saves ValErrMessage, silences it, and restores it at the end of the scope.
class TSilenceConversionMessages {
 public:
  TSilenceConversionMessages() : gv_(ThreadGlobalVars()), saved_(gv_.ValErrMessage) { gv_.ValErrMessage = 0; }
  ~TSilenceConversionMessages() { gv_.ValErrMessage = saved_; }
  int32_t Saved() const { return saved_; }

 private:
  TGlobalVars& gv_;
  int32_t saved_;
};

}  // namespace

char SystemThousandSeparator() { return gSystemThousandSep.load(std::memory_order_relaxed); }
void SetSystemThousandSeparator(char separator) { gSystemThousandSep.store(separator, std::memory_order_relaxed); }

bool StrIsTrue(std::string_view text) {
  TNumText t(text, false);
  t.TrimBlanks();
  const std::string_view v = t.View();
  if (v.size() != 4) return false;
  static constexpr char kTrue[] = "TRUE";
  for (size_t i = 0; i < 4; ++i)
    if ((v[i] & ~0x20) != kTrue[i]) return false;
  return true;
}

uint8_t ValByte(std::string_view text) {
  return static_cast<uint8_t>(ReadInteger(text, false, TIntKind::Byte, "Byte"));
}
uint16_t ValWord(std::string_view text, bool threadSepar) {
  return static_cast<uint16_t>(ReadInteger(text, threadSepar, TIntKind::Word, "Word"));
}
uint32_t ValLongWord(std::string_view text, bool threadSepar) {
  return static_cast<uint32_t>(static_cast<uint64_t>(ReadInteger(text, threadSepar, TIntKind::LongWord, "LongWord")));
}
int16_t ValInt(std::string_view text, bool threadSepar) {
  return static_cast<int16_t>(ReadInteger(text, threadSepar, TIntKind::Int, "Integer"));
}
int16_t ValIntA(std::string_view text, bool threadSepar) { return ValInt(text, threadSepar); }
int32_t ValLongInt(std::string_view text, bool threadSepar) {
  return static_cast<int32_t>(ReadInteger(text, threadSepar, TIntKind::LongInt, "LongInt"));
}

namespace {
// Shared by ValHex and ValHex64: the 32-bit pattern, or false after recording the error.
bool ReadHex(std::string_view text, uint32_t& value) {
  value = 0;
  TNumText t(text, false);
  t.TrimBlanks();
  t.TrimControls();
  if (t.Empty()) return false;
  const std::string_view v = t.View();
  int code = 0;
  if (v.size() > 9) code = 9;
  if (v[0] != '$') code = 1;
  for (size_t i = 1; i < v.size(); ++i)
    if (!IsHexDigit(v[i])) code = PosCode(i);
  if (code != 0) {
    Fail("Hexadecimal", v, code);
    return false;
  }
  for (size_t i = 1; i < v.size(); ++i) {
    const char c = v[i];
    const unsigned d = IsDigit(c) ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c & ~0x20) - 'A' + 10);
    value = (value << 4) | d;
  }
  return true;
}
}  // namespace

int32_t ValHex(std::string_view text) {
  uint32_t v;
  return ReadHex(text, v) ? static_cast<int32_t>(v) : 0;
}

int64_t ValHex64(std::string_view text) {
  uint32_t v;
  return ReadHex(text, v) ? static_cast<int64_t>(v) : 0;
}

double ValR(std::string_view text, bool threadSepar) {
  std::string reportText;
  const TRealResult r = ReadReal(text, threadSepar, TRealMode::R, &reportText);
  if (r.notAvailable) return kUndefVal;
  if (r.code != 0) {
    Fail("Real", reportText, r.code);
    return 0;
  }
  return r.value;
}

float ValS(std::string_view text, bool threadSepar) {
  std::string reportText;
  const TRealResult r = ReadReal(text, threadSepar, TRealMode::S, &reportText);
  if (r.notAvailable) return static_cast<float>(kUndefVal);
  if (r.code != 0) {
    Fail("Single", reportText, r.code);
    return 0;
  }
  return static_cast<float>(r.value);
}

double ValRAlt(std::string_view text, bool threadSepar) {
  std::string reportText;
  const TRealResult r = ReadReal(text, threadSepar, TRealMode::Alt, &reportText);
  if (r.notAvailable) return std::numeric_limits<double>::quiet_NaN();
  if (r.code != 0) {
    Fail("Real", reportText, r.code);
    return std::numeric_limits<double>::quiet_NaN();
  }
  return r.value;
}

bool ValRFormat(std::string_view text, bool threadSepar) {
  const TRealResult r = ReadReal(text, threadSepar, TRealMode::Format, nullptr);
  return !r.empty && !r.notAvailable && r.code == 0;
}

namespace {

int32_t ReadNthInteger(std::string_view text, int n) {
  std::string s(text);
  for (char& c : s)
    if (!IsDigit(c) && c != ' ' && c != '-') c = ' ';
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  if (std::none_of(s.begin(), s.end(), IsDigit)) return 0;
  std::string u;
  u.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' && !u.empty() && u.back() == '-') continue;  // blanks right after a "-"
    u += s[i];
  }
  while (!u.empty() && u.back() == '-') u.pop_back();
  for (size_t i = 1; i < u.size(); ++i)
    if (u[i] == '-' && IsDigit(u[i - 1])) u[i] = ' ';  // "12-15" holds two numbers
  int cursor = 0;
  std::string_view field;
  for (int k = 0; k < std::max(n, 1); ++k) {
    if (cursor > static_cast<int>(u.size())) return 0;
    field = ExtractFieldView(u, cursor, ' ');
  }
  return field.empty() ? 0 : ValLongInt(field);
}

}  // namespace

int32_t ValLinStr(std::string_view text, int n) {
  // A failure inside (the conversion message itself may fail) must not pass unnoticed as the value 0 of a line
  // without numbers: it is reported where it arose and given to the caller.
  try {
    return ReadNthInteger(text, n);
  } catch (const std::exception& e) {
    numreport::ReportError(e.what(), "Unit Util.VarD", "ValLinStr");
    throw;
  }
}

double ValRLinStr(std::string_view text, int n) {
  if (text.empty()) return kUndefVal;
  std::string s(text);
  for (char& c : s)
    if (!IsDigit(c) && c != '.' && c != '-' && c != ' ') c = ' ';
  // A "." standing alone becomes a blank.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '.' && i + 1 < s.size() && s[i + 1] == ' ' && (i == 0 || s[i - 1] == ' ')) s[i] = ' ';
  std::string u;
  u.reserve(s.size());
  for (char c : s) {
    if (c == ' ' && !u.empty() && u.back() == '-') continue;
    u += c;
  }
  while (!u.empty() && u.back() == '-') u.pop_back();
  if (u.empty()) return kUndefVal;
  int cursor = 0;
  int counted = 0;
  const int len = static_cast<int>(u.size());
  while (cursor <= len) {
    std::string f(ExtractFieldView(u, cursor, ' '));
    f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
    const size_t dash = f.find('-', 1);
    if (dash != std::string::npos) f.resize(dash);
    if (f.size() == 1 && !IsDigit(f[0])) continue;
    if (++counted >= n) return f.empty() ? kUndefVal : ValR(f);
  }
  return kUndefVal;
}

namespace {

void ListFailureWarning(std::string_view title, std::string_view what, std::initializer_list<std::string> lines) {
  std::string text(what);
  for (const std::string& line : lines) text += "\r\n" + line;
  numreport::Warning(text, title);
}

// The reading of ValRList2 once the separators are known; count follows the pairs (or second-row values) read.
void ReadPairsOrRows(const std::string& s, std::span<double> xs, std::span<double> ys, char separ1, char separ2,
                     int& count) {
  const int len = static_cast<int>(s.size());
  int cursor = 0;
  const std::string_view firstRow = ExtractFieldView(s, cursor, separ2);
  if (std::count(firstRow.begin(), firstRow.end(), separ1) < 2) {
    // One pair per field: x and y separated by the first separator.
    const int capacity = static_cast<int>(std::min(xs.size(), ys.size()));
    cursor = 0;
    while (count < capacity && cursor <= len) {
      const std::string_view pair = ExtractFieldView(s, cursor, separ2);
      int c = 0;
      const std::string_view x = ExtractFieldView(pair, c, separ1);
      const std::string_view y = ExtractFieldView(pair, c, separ1);
      xs[static_cast<size_t>(count)] = ValRLinStr(x, 1);
      ys[static_cast<size_t>(count)] = ValRLinStr(y, 1);
      ++count;
    }
    return;
  }
  // Two rows: the x values, then the y values.
  const std::string_view secondRow = ExtractFieldView(s, cursor, separ2);
  auto readRow = [&](std::string_view row, std::span<double> out, int& k) {
    int c = 0;
    const int rowLen = static_cast<int>(row.size());
    while (k < static_cast<int>(out.size()) && c <= rowLen)
      out[static_cast<size_t>(k++)] = ValRLinStr(ExtractFieldView(row, c, separ1), 1);
  };
  int xCount = 0;
  readRow(firstRow, xs, xCount);
  if (!secondRow.empty()) readRow(secondRow, ys, count);
}

}  // namespace

int ValRList(std::string_view text, int n, std::span<double> values, char separ, char decCar) {
  if (values.empty()) return -1;
  if (values.size() < static_cast<size_t>(std::max(n, 0))) return -2;
  if (text.empty()) return -3;
  for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = 0;
  std::string s(SkipLeadingLetters(text).substr(0, static_cast<size_t>(std::max(n, 0)) * 20));
  if (separ == '\0') separ = DetectSeparator(s);
  if (decCar == '\0') decCar = GetDecCar(s);
  // A comma that separates the values cannot also be their decimal point: turning it into "." would merge them.
  if (decCar == ',' && separ != ',') std::replace(s.begin(), s.end(), ',', '.');
  TSilenceConversionMessages silence;
  int count = 0;
  try {
    int cursor = 0;
    while (count < n) {
      const std::string_view f = ExtractFieldView(s, cursor, separ);
      if (f.empty()) break;
      values[static_cast<size_t>(count++)] = ValRLinStr(f, 1);
    }
  } catch (const std::exception& e) {
    // A pasted list that broke the reading: what was read so far and how the text was split, for the developer.
    ListFailureWarning("Error in ValRList", e.what(),
                       {"Result = " + std::to_string(count), "Separ = " + CharDebugStr(separ),
                        "aDecCar = " + CharDebugStr(decCar), "Input String = " + std::string(text)});
    throw;
  }
  return count;
}

int ValRList2(std::string_view text, std::span<double> xs, std::span<double> ys, char& separ1, char& separ2,
              char decCar) {
  if (xs.empty() || ys.empty()) return -1;
  if (text.empty()) return -3;
  std::fill(xs.begin(), xs.end(), 0.0);
  std::fill(ys.begin(), ys.end(), 0.0);
  std::string s(SkipLeadingLetters(text).substr(0, 40 * xs.size()));
  if (separ1 == '\0') separ1 = DetectSeparator(s);
  std::string withoutFirst = s;
  withoutFirst.erase(std::remove(withoutFirst.begin(), withoutFirst.end(), separ1), withoutFirst.end());
  if (separ2 == '\0') {
    separ2 = DetectSeparator(withoutFirst);
    if (separ2 == ' ') separ2 = '\0';
  }
  if (separ1 != '\0' && separ2 != '\0') {
    const size_t p1 = s.find(separ1), p2 = s.find(separ2);
    if (p2 != std::string::npos && (p1 == std::string::npos || p2 < p1)) std::swap(separ1, separ2);
  }
  if (decCar == '\0') decCar = GetDecCar(withoutFirst);
  // As in ValRList: a comma that separates the values cannot also be their decimal point.
  if (decCar == ',' && separ1 != ',' && separ2 != ',') std::replace(s.begin(), s.end(), ',', '.');

  TSilenceConversionMessages silence;
  int count = 0;
  try {
    ReadPairsOrRows(s, xs, ys, separ1, separ2, count);
  } catch (const std::exception& e) {
    ListFailureWarning("Error in ValRList2", e.what(),
                       {"Result = " + std::to_string(count), "Separ1 = " + CharDebugStr(separ1),
                        "Separ2 = " + CharDebugStr(separ2), "aDecCar = " + CharDebugStr(decCar),
                        "Input String = " + std::string(text)});
    throw;
  }
  return count;
}

namespace {

std::string QuotedInput(std::string_view text) {
  std::string r = "  \"";
  r += text;
  r += "\" ";
  return r;
}

}  // namespace

double ValREdit(std::string_view text, double minimum, double maximum, int options) {
  TGlobalVars& gv = ThreadGlobalVars();
  TSilenceConversionMessages silence;
  const bool show = (silence.Saved() & 3) != 0;
  gv.ErrStr = 0;
  double value = ValR(text, (options & kEditThreadSepar) != 0);
  if (gv.ErrStr != 0) {
    if (show)
      numreport::MessageBox(numreport::Text("NumberConversionError", "Number conversion error") + " :  " +
                                QuotedInput(text),
                            numreport::Text("Error", "Error", 1), 65);
  } else if (minimum < maximum) {
    if (options & kEditClip) {
      std::string log;
      if (value < minimum) log = "Read value " + ReStr(value, 0, 3) + " < Valmin = " + ReStr(minimum, 0, 3);
      else if (value > maximum) log = "Read value " + ReStr(value, 0, 3) + " > Valmax = " + ReStr(maximum, 0, 3);
      if (!log.empty()) numreport::Log(log + " => result clipped to limit !", "ValREdit", "", 1);
      value = LimitR(value, minimum, maximum);
    } else if (value < minimum - 1e-9 || value > maximum + 1e-9) {
      gv.ErrStr = 10;
      if (show)
        numreport::MessageBox(numreport::Text("TheValueMustLieBetween", "The value must lie between") + " " +
                                  ReStrCompact(minimum, 4) + " " + numreport::Text("And", "and") + " " +
                                  ReStrCompact(maximum, 4),
                              numreport::Text("Error", "Error", 1), 65);
    }
  }
  return value;
}

float ValSEdit(std::string_view text, float minimum, float maximum, int options) {
  TGlobalVars& gv = ThreadGlobalVars();
  TSilenceConversionMessages silence;
  const bool show = (silence.Saved() & 3) != 0;
  gv.ErrStr = 0;
  float value = ValS(text, (options & kEditThreadSepar) != 0);
  if (gv.ErrStr != 0) {
    if (show)
      numreport::MessageBox(numreport::Text("NumberConversionError", "Number conversion error") + " :  " +
                                QuotedInput(text),
                            numreport::Text("Error", "Error", 1), 65);
  } else if (minimum < maximum) {
    if (options & kEditClip) {
      std::string log;
      if (value < minimum) log = "Read value " + ReStr(value, 0, 3) + " < Valmin = " + ReStr(minimum, 0, 3);
      else if (value > maximum) log = "Read value " + ReStr(value, 0, 3) + " > Valmax = " + ReStr(maximum, 0, 3);
      if (!log.empty()) numreport::Log(log + " => result clipped to limit !", "ValSEdit", "", 1);
      value = std::clamp(value, minimum, maximum);
    } else if (value < minimum || value > maximum) {
      gv.ErrStr = 10;
      if (show)
        numreport::MessageBox(numreport::Text("TheValueMustLieBetween", "The value must lie between") + " " +
                                  ReStrCompact(minimum, 4) + " " + numreport::Text("And", "and") + " " +
                                  ReStrCompact(maximum, 4),
                              numreport::Text("Error", "Error", 1), 65);
    }
  }
  return value;
}

// The whole-number edit readers: ValREdit to the nearest whole number, kept within the result type.
uint8_t ValBEdit(std::string_view text, double minimum, double maximum, int options) {
  return ToByteSat(Round32(ValREdit(text, minimum, maximum, options)));
}
uint16_t ValWEdit(std::string_view text, double minimum, double maximum, int options) {
  return ToWordSat(Round32(ValREdit(text, minimum, maximum, options)));
}
int16_t ValSIEdit(std::string_view text, double minimum, double maximum, int options) {
  return ToSmallIntSat(Round32(ValREdit(text, minimum, maximum, options)));
}
int32_t ValIEdit(std::string_view text, double minimum, double maximum, int options) {
  return Round32(ValREdit(text, minimum, maximum, options));
}

int ConversionError(std::string_view typeWord, std::string_view text, std::string_view extra) {
  std::string msg = numreport::Text("ConversionErrorOfString", "Conversion error of string");
  msg += "  \"";
  msg += text;
  msg += "\"  => ";
  msg += typeWord;
  if (!extra.empty()) {
    msg += ' ';
    msg += extra;
  }
  if ((ThreadGlobalVars().ValErrMessage & 3) == 0) return 1;
  return numreport::MessageBox(msg, numreport::Text("Error", "Error", 1), 64);
}

}  // namespace tarvik
