/*
 * Reads dates in a dozen fixed layouts and finds or replaces the year of a header line. ValDate
 * takes either the signed compact code or separated digits; the latter are reduced to fields split
 * by ";", read into six numbered components, checked for range and only then assigned to day,
 * month and year by the format code. Errors travel through the calling thread's ErrStr, compared
 * with its value on entry, while ValErrMessage decides what is shown and kept.
 */
#include "util/text/date_parse.h"

#include <algorithm>
#include <array>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/text_tokens.h"

namespace tarvik {

namespace {

// Indexed by the format code. ValDate cuts a name at its first blank to drop the time, so the date
// part must not contain one.
constexpr std::array<std::string_view, 13> kDateFormatNames = {
    "",
    "DD/MM/YY(YY)  HH/MM",
    "DD/MM/YY(YY)  HHMM",
    "DDMMYY(YY)  HH/MM",
    "DDMMYY(YY)  HHMM",
    "YY(YY)/MM/DD  HH/MM",
    "YY(YY)/MM/DD  HHMM",
    "YY(YY)MMDD  HH/MM",
    "YY(YY)MMDD  HHMM",
    "MM/DD/YY(YY)  HH/MM",
    "MM/DD/YY(YY)  HHMM",
    "MMDDYY(YY)  HH/MM",
    "MMDDYY(YY)  HHMM",
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool CompactDateCode(int code) { return code == 3 || code == 4 || code == 7 || code == 8 || code == 11 || code == 12; }
inline bool CompactTimeCode(int code) { return code != 0 && code % 2 == 0; }
// The codes whose day and month are separate fields with the year last, where a missing year can
// be added after them.
inline bool DefaultYearCode(int code) { return code == 0 || code == 1 || code == 2 || code == 9 || code == 10; }

// A component of a field; a missing part is 0 and is not read.
int32_t Component(std::string_view field, size_t first, size_t count) {
  if (first >= field.size()) return 0;
  const std::string_view part = field.substr(first, count);
  return part.empty() ? 0 : ValLongInt(part);
}

// Inserts the default year after a day and a month given alone ("15/06 12:00" becomes "15;06/21 12:00").
void InsertDefaultYear(std::string& s, int defaultYear) {
  const auto it = std::find_if(s.begin(), s.end(), [](char c) { return !IsDigit(c); });
  if (it == s.end()) return;
  const char sep = *it;
  const size_t p = static_cast<size_t>(it - s.begin());  // 0-based position of the separator
  // Replaced before the search below, so that a hit there means a second separator, as in
  // "15/06/21", and the year is already present.
  s[p] = ';';
  if (s.find(sep) != std::string::npos) return;
  // Ends two characters after the separator, or holds a blank three characters after it.
  if (s.size() == p + 3 || (p + 3 < s.size() && s[p + 3] == ' ')) {
    std::string year = "/";
    year += IntStr(defaultYear % 100, 2);
    s.insert(std::min(p + 3, s.size()), year);
  }
}

// Every non-digit after the first character becomes ";" once; doubled separators and a trailing one are dropped.
std::string NormaliseSeparators(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // The first character is copied whatever it is, so out.back() below has a character to look
    // at. "15/06/21  12:00" becomes "15;06;21;12;00".
    if (i == 0 || IsDigit(c)) {
      out += c;
    } else if (out.back() != ';' && i + 1 != s.size()) {
      out += ';';
    }
  }
  return out;
}

}  // namespace

std::string DateFormatName(int formatCode) {
  if (formatCode < 1 || formatCode > kDateFormatMax) return {};
  return std::string(kDateFormatNames[static_cast<size_t>(formatCode)]);
}

TDate ValDate(std::string_view text, int formatCode, int defaultYear) {
  TGlobalVars& gv = ThreadGlobalVars();
  const int32_t savedMessages = gv.ValErrMessage;
  // Messages are switched off while the fields are read; the saved bits then govern the single
  // message built at the end. Each way out has to put them back.
  gv.ValErrMessage = 0;
  // ErrStr is not cleared here. An error is recognised by a change from this value, so a caller
  // that tests ErrStr clears it first, as ReadLineDate does.
  const int16_t entryErr = gv.ErrStr;
  const int code = std::clamp(formatCode, 0, kDateFormatMax);
  TDate result = kDefaultDate;
  std::string message;

  std::string s = TrimLeftSpaces(TrimRightSpaces(text));
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    // Compact base-62 code: year (after "-" counted back from 100), month, day, hour, minute, second.
    const size_t n = std::min<size_t>(s.size() - 1, 6);
    // Characters that are absent leave their component at the default date's value. After "-", a
    // year digit of value 5 gives 95.
    for (size_t k = 1; k <= n; ++k) {
      int v = CharToDigit62(static_cast<unsigned char>(s[k]));
      if (k == 1 && s[0] == '-') v = (100 - v) % 100;  // "-0" would be year 100: kept within the century
      result[static_cast<int>(k)] = static_cast<uint8_t>(v);
    }
  } else if (s.size() > 4) {
    // Must come before the separators are made alike: in "15;06;12;00" the hour could no longer be
    // told from a year.
    if (defaultYear >= 0 && DefaultYearCode(code)) InsertDefaultYear(s, defaultYear);
    s = NormaliseSeparators(s);

    std::array<int32_t, 7> c{};  // components 1..6
    int cursor = 0;
    int k = 1;
    while (k <= 6) {  // a missing field reads as ""
      const std::string field = RemoveAllSpaces(ExtractField(s, cursor, ';'));
      if (code == 0) {
        c[static_cast<size_t>(k)] = Component(field, 0, std::string::npos);
        ++k;
      } else if (k <= 3) {
        // One field holds the whole date, so reading goes on at component 4. Components are stored
        // by position, not meaning: "150621" gives 15, 6, 21, and "20210615" under code 7 or 8
        // gives 2021, 6, 15. Any other length leaves all three at 0.
        if (CompactDateCode(code)) {
          if (field.size() == 6) {
            c[1] = Component(field, 0, 2);
            c[2] = Component(field, 2, 2);
            c[3] = Component(field, 4, 2);
          } else if (field.size() == 8 && (code == 7 || code == 8)) {
            c[1] = Component(field, 0, 4);
            c[2] = Component(field, 4, 2);
            c[3] = Component(field, 6, 2);
          } else if (field.size() == 8) {
            c[1] = Component(field, 0, 2);
            c[2] = Component(field, 2, 2);
            c[3] = Component(field, 4, 4);
          }
          k = 4;
        } else {
          c[static_cast<size_t>(k)] = Component(field, 0, std::string::npos);
          ++k;
        }
      } else if (CompactTimeCode(code)) {
        c[4] = Component(field, 0, 2);
        c[5] = Component(field, 2, 2);
        c[6] = Component(field, 4, 2);
        // An empty or zero time field passes as midnight. "930" reads as hour 93 and is marked
        // with 9, since the field must have four characters.
        if ((c[4] != 0 || c[5] != 0) && field.size() != 4) gv.ErrStr = 9;
        break;
      } else {
        c[static_cast<size_t>(k)] = Component(field, 0, std::string::npos);
        ++k;
      }
    }

    const size_t yearIndex = (code >= 5 && code <= 8) ? 1 : 3;
    // Reduces 2021 to 21 before the range check, which would refuse anything above 255.
    c[yearIndex] %= 100;
    for (int i = 1; i <= 6; ++i) {
      // Checked before the conversion to bytes, where 300 would silently become 44.
      if (c[static_cast<size_t>(i)] < 0 || c[static_cast<size_t>(i)] > 255) {
        ReportError("Unexpected date: " + std::string(text), "Unit Util.VarD", "ValDate");
        gv.ValErrMessage = savedMessages;
        return kDefaultDate;
      }
    }
    const auto b = [&](size_t i) { return static_cast<uint8_t>(c[i]); };
    result.Hour = b(4);
    result.Minute = b(5);
    result.Second = b(6);
    // Only here do the positions get their meaning: day first up to code 4, year first for 5 to 8,
    // month first from 9.
    if (code <= 4) {
      result.Day = b(1), result.Month = b(2), result.Year = b(3);
    } else if (code <= 8) {
      result.Year = b(1), result.Month = b(2), result.Day = b(3);
    } else {
      result.Month = b(1), result.Day = b(2), result.Year = b(3);
    }
  } else {
    gv.ErrStr = 30;
    message = T("DateErrEmptyString");
  }

  gv.ValErrMessage = savedMessages;
  // Sets the low eight bits, so an earlier 9 can no longer be told apart afterwards.
  if (!TDateValid(result)) gv.ErrStr = static_cast<int16_t>(gv.ErrStr | 255);

  if (gv.ErrStr != entryErr) {
    if (gv.ErrStr != 30) {
      // Code 0 has no name of its own and borrows that of code 1.
      std::string name = DateFormatName(std::clamp(code, 1, kDateFormatMax));
      if (result.Hour == 0 && result.Minute == 0) name = name.substr(0, name.find(' '));
      message = T("DateErrFormat", {std::string_view(name)});
      // An all-zero date passes without a message unless bit 5 asks for one, but ErrStr keeps its
      // error.
      if ((savedMessages & (1 << 5)) == 0 && result.Year == 0 && result.Month == 0 && result.Day == 0) {
        message.clear();
        result = kDefaultDate;
      }
    }
    if (!message.empty()) {
      if (savedMessages & (1 << 1)) {
        MessageBoxSafe(T("DateReadError") + " (" + std::string(text) + ") :\r\n" + message, T("Error", toCapital),
                       65);
      }
      if ((savedMessages & (1 << 4)) == 0) result.Hour = result.Minute = result.Second = 0;
    }
    // A date that is valid in spite of a reading error is returned as read, so the result alone
    // does not tell success.
    if (!TDateValid(result)) result = kDefaultDate;
  }
  return result;
}

// Small numbers before the year are passed over: with 12 and 2005 as the first two integers, the
// second is returned.
int YearInStr(std::string_view text) {
  for (int n = 1; n <= 3; ++n) {
    const int32_t v = ValLinStr(text, n);
    if (v >= 1980 && v <= 2060) return v;
  }
  return 0;
}

std::string ReplaceYearInStr(std::string_view text, int newYear) {
  if (newYear < 1980 || newYear > 2060) return std::string(text);
  // The year is looked up under the same rule as YearInStr; when none is found or it is already
  // the new one, the text comes back unchanged.
  const int oldYear = YearInStr(text);
  if (oldYear == 0 || oldYear == newYear) return std::string(text);
  return ReplaceFirstText(text, std::to_string(oldYear), std::to_string(newYear));
}

}  // namespace tarvik
