#include "meteo/ascii_dates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "meteo/meteo_format.h"
#include "util/core/global_vars.h"
#include "util/tags/enum_labels.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Keeps the number and date readers from reporting conversion errors to the user while a line is decoded:
// a bad line is reported once, by the caller, with its whole description.
class TQuietConversions {
 public:
  TQuietConversions() : fSaved(ThreadGlobalVars().ValErrMessage) { ThreadGlobalVars().ValErrMessage &= ~3; }
  ~TQuietConversions() { ThreadGlobalVars().ValErrMessage = fSaved; }
  TQuietConversions(const TQuietConversions&) = delete;
  TQuietConversions& operator=(const TQuietConversions&) = delete;

 private:
  int32_t fSaved;
};

// The nearest integer of a real text, limited to [lo, hi].
int RoundedClamped(std::string_view text, int lo, int hi) {
  const double v = ValR(text);
  if (!std::isfinite(v)) return lo;
  return static_cast<int>(std::clamp<long long>(std::llround(v), lo, hi));
}

bool HasLetterOrHash(std::string_view text) {
  for (char c : text)
    if (c == '#' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadAsciiHourMinute(std::string_view aText, int& aHour, int& aMinute) {
  if (aText.size() > 8) return false;
  std::string s(aText);
  if (s.size() == 8) s.erase(5);  // hh:mm:ss: the seconds are dropped
  if (s.size() == 4 && !IsDigit(s[1])) s.erase(1, 1);  // h:mm
  if (s.size() == 5 && !IsDigit(s[2])) s.erase(2, 1);  // hh:mm
  TGlobalVars& g = ThreadGlobalVars();
  const int16_t before = g.ErrStr;
  g.ErrStr = 0;
  const int32_t v = ValLongInt(s);
  const bool ok = g.ErrStr == 0 && v >= 0 && !s.empty();
  g.ErrStr = static_cast<int16_t>(g.ErrStr | before);
  if (!ok) return false;
  aHour = v / 100;
  aMinute = v % 100;
  return true;
}

bool ReadAsciiDateField(int aKind, std::string_view aText, TDate& bDate, int aYearDefault) {
  const size_t len = aText.size();
  switch (aKind) {
    case adfYear: {
      const int v = ValInt(aText);
      bDate.Year = static_cast<uint8_t>(((v % 100) + 100) % 100);
      return true;
    }
    case adfMonth:
      if (len > 2) return false;
      bDate.Month = static_cast<uint8_t>(RoundedClamped(aText, 1, 12));
      return true;
    case adfDay:
      if (len > 2) return false;
      bDate.Day = static_cast<uint8_t>(RoundedClamped(aText, 0, 31));
      return true;
    case adfDayOfYear: {
      if (len > 3) return false;
      bDate = TDateFromDayOfYear(bDate, ValInt(aText));
      return true;
    }
    case adfHour:
      if (len > 2) return false;
      bDate.Hour = static_cast<uint8_t>(RoundedClamped(aText, 0, 24));
      return true;
    case adfMinute:
      if (len > 2) return false;
      bDate.Minute = static_cast<uint8_t>(RoundedClamped(aText, 0, 60));
      return true;
    case adfHourMinSep:
    case adfHourMin4: {
      int h = 0, m = 0;
      if (!ReadAsciiHourMinute(aText, h, m)) return false;
      bDate.Hour = static_cast<uint8_t>(std::min(h, 255));
      bDate.Minute = static_cast<uint8_t>(std::min(m, 255));
      return true;
    }
    case adfDMY:
    case adfDMYhm: bDate = ValDate(aText, 1, aYearDefault); return true;
    case adfMDY:
    case adfMDYhm: bDate = ValDate(aText, 9, aYearDefault); return true;
    case adfYMD: bDate = ValDate(aText, 5, aYearDefault); return true;
    case adfDMY6: bDate = ValDate(aText, 3, aYearDefault); return true;
    case adfMDY6: bDate = ValDate(aText, 11, aYearDefault); return true;
    case adfYMD6: bDate = ValDate(aText, 7, -1); return true;
    case adfYMDhm: bDate = ValDate(aText, 5, -1); return true;
    case adfYMD6hhmm: bDate = ValDate(aText, 8, -1); return true;
    default: return true;  // described only
  }
}

tErrorRec TMeteoFormat::GetDateFromLine(std::string_view aLine, TDate& bDate, int aYearDefault) {
  tErrorRec rec;
  bDate = kDefaultDate;
  TQuietConversions quiet;
  if (aLine.empty()) return rec;
  TGlobalVars& g = ThreadGlobalVars();
  bool bad = false;
  for (int i = 1; i <= 5; ++i) {
    const int noField = NoFieldDate[static_cast<size_t>(i)];
    if (noField == 0) continue;
    if (DateFields[static_cast<size_t>(i)] == 0) SetDateFields();
    const std::string field = LineField(aLine, noField);
    const std::string_view text = TrimSpacesView(field);
    g.ErrStr = 0;
    if (HasLetterOrHash(text)) {
      rec.SetError(efMET_DateInterpret);
      return rec;
    }
    if (!ReadAsciiDateField(DateFields[static_cast<size_t>(i)], text, bDate, aYearDefault)) bad = true;
    if (g.ErrStr != 0) bad = true;
  }
  if (bDate.Hour == 24) {
    bDate.Hour = 0;
    TDateAddDays(bDate, 1);
  }
  if (bad || !TDateValid(bDate)) {
    // Every date field of the line, described for the user: " Year: 2019 | Month: 123 | ...".
    std::string description;
    for (int i = 1; i <= 5; ++i) {
      const int noField = NoFieldDate[static_cast<size_t>(i)];
      if (noField == 0) continue;
      description += " " + DateFieldText(DateFields[static_cast<size_t>(i)], false) + ": " +
                     TrimSpaces(LineField(aLine, noField)) + " | ";
    }
    while (!description.empty() && (description.back() == ' ' || description.back() == '|')) description.pop_back();
    rec.SetError(efMET_DateInterpret, {}, "\"" + description + "\"");
  }
  return rec;
}

}  // namespace tarvik
