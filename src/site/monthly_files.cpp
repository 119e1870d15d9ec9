/*
 * Turns monthly climate files into the monthly rows of a TGeoSite. The Solargis reader loads the
 * file as lines, classifies it by its first line, then reads header, column titles and rows,
 * gathering values per year before reducing them to one set of twelve months. It fills a local
 * copy of the site that replaces the caller's in one step near the end. The NASA reader looks up
 * one cell in each of three grid files and writes to the site once all three have answered. Both
 * bring irradiation to monthly amounts before storing it.
 */
#include "site/monthly_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "site/site_import.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_errors.h"
#include "util/files/file_utils.h"
#include "util/files/read_limits.h"
#include "util/text/date_type.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
// Stands for "no number read". Test it with std::isfinite, since NaN compares unequal even to
// itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A monthly file has a few hundred lines: reading stops well beyond that, whatever the file holds.
constexpr size_t kMaxMonthlyLines = 20000;

// Changes ASCII letters alone and keeps the length, so a position found in the upper-case copy can
// be used to cut the original text. NumberAfterKey and the header and title readers rely on this.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// A whole field as a number ("," read as "." when aDecComma); NaN otherwise.
double NumberOf(std::string_view aText, bool aDecComma) {
  std::string t = TrimSpaces(aText);
  // An empty text has to be caught here: strtod would give 0 for it and the end test below would
  // pass.
  if (t.empty() || t.size() > 40) return kNaN;
  if (aDecComma) std::replace(t.begin(), t.end(), ',', '.');
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be consumed: "12.5" reads, "12 kWh" does not. strtod also accepts "inf"
  // and "nan", which the finite test turns away.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return kNaN;
  return v;
}

// The first number after aKey (searched without case) in a header line; NaN when the key or the number is absent.
double NumberAfterKey(const std::string& aLine, const std::string& aUpperKey) {
  const size_t at = Upper(aLine).find(aUpperKey);
  if (at == std::string::npos) return kNaN;
  size_t i = at + aUpperKey.size();
  // Skips the colon, blanks and words up to a character that can start a number: "Latitude: 45.25
  // deg" is cut to "45.25". If the line ends first, the piece is empty and NumberOf answers NaN.
  while (i < aLine.size() && !(std::isdigit(static_cast<unsigned char>(aLine[i])) || aLine[i] == '-' ||
                               aLine[i] == '+' || aLine[i] == '.'))
    ++i;
  size_t j = i;
  while (j < aLine.size() && (std::isdigit(static_cast<unsigned char>(aLine[j])) || aLine[j] == '-' ||
                              aLine[j] == '+' || aLine[j] == '.' || aLine[j] == 'e' || aLine[j] == 'E'))
    ++j;
  return NumberOf(std::string_view(aLine).substr(i, j - i), false);
}

// Empty fields are kept so that a field's index still matches its title's: "1;;5" gives three
// fields, and an empty line gives one empty field.
std::vector<std::string> SplitLine(std::string_view aLine, char aSep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = aLine.find(aSep, start);
    out.push_back(TrimSpaces(aLine.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// The month of a label: 1..12 from a number or an English name (three letters at least); 0 otherwise.
int MonthOf(std::string_view aText) {
  static constexpr std::array<const char*, 12> kNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string u = Upper(TrimSpaces(aText));
  const double n = NumberOf(u, false);
  // A text that reads as a number is judged as one: "5" is May, while "13" and "5.5" give 0
  // without trying the names.
  if (std::isfinite(n)) return n >= 1 && n <= 12 && n == std::floor(n) ? static_cast<int>(n) : 0;
  if (u.size() < 3) return 0;
  for (int m = 0; m < 12; ++m)
    if (u.compare(0, 3, kNames[static_cast<size_t>(m)]) == 0) return m + 1;
  return 0;
}

// Accepts whole numbers from 1900 to 2100, with 0 for anything else. The range does not overlap
// the months 1 to 12, which lets MonthYearOf tell its two words apart.
int YearOf(std::string_view aText) {
  const double n = NumberOf(aText, false);
  return std::isfinite(n) && n >= 1900 && n <= 2100 && n == std::floor(n) ? static_cast<int>(n) : 0;
}

// A period label of one month: "01/2005", "1.2005", "2005-01", "2005/1", "Jan 2005", "Jan-2005".
bool MonthYearOf(std::string_view aText, int& aMonth, int& aYear) {
  std::string t = TrimSpaces(aText);
  for (char& c : t)
    if (c == '/' || c == '.' || c == '-' || c == '_') c = ' ';
  const std::vector<std::string> parts = SplitLine(t, ' ');
  std::vector<std::string> words;
  for (const std::string& p : parts)
    if (!p.empty()) words.push_back(p);
  // Empty parts were dropped above, so "Jan - 2005" still has two words, while a full date such as
  // "01/01/2005" has three and is refused.
  if (words.size() != 2) return false;
  // Tries both orders: "2005-01" matches at k = 0 and "01/2005" at k = 1. The outputs are written
  // on a match alone.
  for (int k = 0; k < 2; ++k) {
    const int y = YearOf(words[static_cast<size_t>(k)]);
    const int m = MonthOf(words[static_cast<size_t>(1 - k)]);
    if (y > 0 && m > 0) {
      aMonth = m;
      aYear = y;
      return true;
    }
  }
  return false;
}

// These indexes address both the column table and the sets of months. cCount sizes those arrays,
// so it has to stay last.
enum TSgCol { cGHI, cDIF, cTEMP, cWS, cRH, cCount };

struct TSgColumn {
  // -1 marks a column the file does not have.
  int Index = -1;
  double Factor = 1.0;  // to MJ/m2 per month for irradiation (months of the thread's year); 1 otherwise
  bool PerDay = false;
  bool MeanPower = false;
};

// The factor of an irradiation unit text to MJ/m2 (per month, or per day when aPerDay is set on return).
void IrradiationUnit(const std::string& aUnit, const std::string& aTitle, TSgColumn& aCol) {
  const std::string u = Upper(aUnit);
  aCol.PerDay = u.find("/D") != std::string::npos || u.find("DAY") != std::string::npos ||
                (aTitle.size() > 3 && aTitle.back() == 'D');
  // The order matters: "KWH" contains "WH", so kilowatt-hours must be tested first or their values
  // would come out 1000 times too small.
  if (u.find("MJ") != std::string::npos)
    aCol.Factor = 1.0;
  else if (u.find("KWH") != std::string::npos)
    aCol.Factor = 3.6;
  else if (u.find("WH") != std::string::npos)
    aCol.Factor = 0.0036;
  else if (u.find("W/M") != std::string::npos) {
    aCol.MeanPower = true;
    // One W/m2 held for 24 hours is 24 Wh/m2, or 0.0864 MJ/m2: a mean of 200 W/m2 gives 17.28
    // MJ/m2 a day.
    aCol.Factor = 0.0036 * 24;  // a mean power over the day's hours, per day
    aCol.PerDay = true;
  } else {
    // An absent or unknown unit counts as kWh, at 3.6 MJ each.
    aCol.Factor = 3.6;
  }
}

// Entries 1 to 12 are the months and entry 0 is unused. Has tells a month read as zero from a
// month that was not read.
struct TSgMonths {
  std::array<double, 13> V{};
  std::array<bool, 13> Has{};
};

std::string SignedPercent(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f%%", v);
  return buf;
}

}  // namespace

// Stops at the first fatal problem. The kind bit is put into IValue after SetError, so it holds
// whatever that call writes there.
tErrorRec ReadSolarGIS_Month(TGeoSite& aSite, bool aReadSite, const std::string& aFileName, int aYear) {
  tErrorRec result;
  // A device or an endless stream gives no line end to stop at: only a regular file of an import's size is read.
  if (const int16_t check = CheckFileToRead(aFileName, rlMeteoImport); check != 0) {
    result.SetError(efIOF_ErrorReadingFile, {}, aFileName, FileErrorText(check));
    return result;
  }
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) {
    result.SetError(efIMP_FileDoesNotExist, {}, aFileName);
    return result;
  }
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < kMaxMonthlyLines && std::getline(in, line)) {
    // The stream is binary, so a Windows line end leaves a carriage return that would stick to the
    // last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark stands at the very start of a file, hence the test that no line has
    // been kept yet.
    if (lines.empty() && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    lines.push_back(line);
  }
  // An empty file gives an empty title, which matches no kind and is refused as unknown below.
  const std::string first = lines.empty() ? std::string() : Upper(lines[0]);
  const auto refuse = [&](int aBit) {
    result.SetError(efIMP_UnrecognisedFile, {}, NomFichSansChemin(aFileName));
    result.IValue = aBit;
    return result;
  };
  // The refused kinds are tested before MONTHLY, so a title that also holds that word still gets
  // its own bit.
  if (first.find("#METEO HOURLY DATA") != std::string::npos || first.find("#TMY HOURLY DATA") != std::string::npos)
    return refuse(kSolargisStdFormat);
  if (first.find("TYPICAL METEOROLOGICAL YEAR") != std::string::npos ||
      first.find("REPRESENTATIVE METEOROLOGICAL YEAR") != std::string::npos)
    return refuse(kSolargisTypicalYear);
  if (first.find("HOURLY VALUES") != std::string::npos || first.find("MINUTE VALUES") != std::string::npos)
    return refuse(kSolargisHourly);
  if (first.find("MONTHLY") == std::string::npos) return refuse(kSolargisUnknown);

  // Header.
  TGeoSite site;
  // Starts from the site's present contents, so that what the file does not give carries over.
  site.CopyInst(aSite);
  std::string name;
  double lat = kNaN, lon = kNaN, alt = kNaN;
  int periodBeg = 0, periodEnd = 0;
  std::map<std::string, std::string> notes;  // column title -> unit text of its note
  size_t title = 0;
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::string l = TrimSpaces(lines[k]);
    if (l.empty()) continue;
    if (l[0] != '#') {
      title = k;
      break;
    }
    const std::string u = Upper(l);
    // Finds the key in the upper-case copy but cuts from the original, keeping its case: "#Site
    // name: Alpha; code 7" with the stop ";" gives "Alpha".
    const auto textAfter = [&](const std::string& aKey, std::string_view aStops) {
      const size_t at = u.find(aKey);
      if (at == std::string::npos) return std::string();
      std::string rest = l.substr(at + aKey.size());
      if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
      const size_t stop = rest.find_first_of(aStops);
      return TrimSpaces(stop == std::string::npos ? rest : rest.substr(0, stop));
    };
    // A site name replaces a location read earlier, while a location fills the name only when it
    // is still empty.
    if (u.find("SITE NAME") != std::string::npos)
      name = textAfter("SITE NAME", ";");
    else if (name.empty() && u.find("LOCATION") != std::string::npos && u.find("LOCATION ID") == std::string::npos)
      name = textAfter("LOCATION", ";");
    // Most header lines lack a given key; the finite test then keeps what an earlier line gave.
    if (const double v = NumberAfterKey(l, "LATITUDE"); std::isfinite(v)) lat = v;
    if (const double v = NumberAfterKey(l, "LONGITUDE"); std::isfinite(v)) lon = v;
    if (const double v = NumberAfterKey(l, "ELEVATION"); std::isfinite(v)) alt = v;
    if (const double v = NumberAfterKey(l, "ALTITUDE"); std::isfinite(v)) alt = v;
    if (u.find("SUMMARIZATION PERIOD") != std::string::npos || u.find("PERIOD:") != std::string::npos) {
      // The first and last four-digit years of the line.
      for (size_t i = 0; i + 4 <= l.size(); ++i) {
        // Four digits count as a year when no other digit touches them: "1994-01-01 - 2010-12-31"
        // gives 1994 and 2010, but "20050101" gives none.
        if ((i > 0 && std::isdigit(static_cast<unsigned char>(l[i - 1]))) ||
            (i + 4 < l.size() && std::isdigit(static_cast<unsigned char>(l[i + 4]))))
          continue;
        const int y = YearOf(std::string_view(l).substr(i, 4));
        if (y == 0) continue;
        if (periodBeg == 0) periodBeg = y;
        periodEnd = y;
      }
    }
    // A column note: "#GHI - Global horizontal irradiation [kWh/m2]".
    const size_t open = l.find('['), close = l.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      std::string key = TrimSpaces(l.substr(1));
      const size_t cut = key.find_first_of(" -:\t");
      // "#GHI - Global [kWh/m2]" is kept as GHI with "kWh/m2". The key is in upper case because
      // the titles are looked up that way.
      if (cut != std::string::npos && cut > 0) notes[Upper(key.substr(0, cut))] = l.substr(open + 1, close - open - 1);
    }
  }
  if (title == 0) {
    result.SetError(efIMP_ColumnsNotDef);
    result.IValue = kSolargisUnknown;
    return result;
  }

  // Column titles.
  const std::string& titleLine = lines[title];
  const char sep = titleLine.find(';') != std::string::npos    ? ';'
                   : titleLine.find('\t') != std::string::npos ? '\t'
                                                               : ',';
  // A comma that separates fields cannot also be a decimal mark. With ";" or a tab, "12,5" reads
  // as 12.5.
  const bool decComma = sep != ',';
  std::array<TSgColumn, cCount> cols{};
  int colMonth = -1, colYear = -1, colDate = -1;
  const std::vector<std::string> titles = SplitLine(titleLine, sep);
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string t = Upper(titles[i]), unit;
    const size_t br = t.find_first_of("[(");
    if (br != std::string::npos) {
      const size_t end = t.find_first_of("])", br);
      // An unclosed bracket gives the rest of the title as the unit.
      unit = titles[i].substr(br + 1, end == std::string::npos ? std::string::npos : end - br - 1);
      t = TrimSpaces(t.substr(0, br));
    }
    // The header note is a fallback: a unit in the title's own brackets wins.
    if (unit.empty() && notes.count(t) > 0) unit = notes[t];
    const int idx = static_cast<int>(i);
    // Titles are compared whole. When two columns match the same quantity, the later one replaces
    // the earlier index.
    if (t == "MONTH") colMonth = idx;
    else if (t == "YEAR") colYear = idx;
    else if (t == "DATE" || t == "PERIOD") colDate = idx;
    else if (t == "GHI" || t == "GHID" || t == "GHIM") {
      cols[cGHI].Index = idx;
      IrradiationUnit(unit, t, cols[cGHI]);
    } else if (t == "DIF" || t == "DIFF" || t == "DHI" || t == "DIFD" || t == "DIFM") {
      cols[cDIF].Index = idx;
      IrradiationUnit(unit, t, cols[cDIF]);
    } else if (t == "TEMP" || t == "T" || t == "TA" || t == "TAMB" || t == "T2M" || t == "TEMP2M")
      cols[cTEMP].Index = idx;
    else if (t == "WS" || t == "WSPEED" || t == "WIND" || t == "WS10M")
      cols[cWS].Index = idx;
    else if (t == "RH")
      cols[cRH].Index = idx;
  }
  // A month label and the global column are the least a file must have; the other quantities may
  // be missing.
  if ((colMonth < 0 && colDate < 0) || cols[cGHI].Index < 0) {
    result.SetError(colMonth < 0 && colDate < 0 ? efIMP_MissingMonth : efIMP_ColumnsNotDef);
    result.IValue = kSolargisUnknown;
    return result;
  }

  // Rows: per year (0 for rows without a year) and month, the values of each column.
  std::map<int, std::array<TSgMonths, cCount>> byYear;
  for (size_t k = title + 1; k < lines.size(); ++k) {
    const std::string l = TrimSpaces(lines[k]);
    if (l.empty() || l[0] == '#') continue;
    const std::vector<std::string> f = SplitLine(l, sep);
    // A row shorter than the title line gives empty fields here, so its missing values are skipped
    // instead of being read out of bounds.
    const auto field = [&](int i) { return i >= 0 && i < static_cast<int>(f.size()) ? f[static_cast<size_t>(i)] : std::string(); };
    int month = 0, year = 0;
    if (colMonth >= 0) {
      month = MonthOf(field(colMonth));
      if (colYear >= 0) year = YearOf(field(colYear));
    }
    // The date column is consulted when there is no month column or its text did not read.
    if (month == 0 && colDate >= 0 && !MonthYearOf(field(colDate), month, year)) month = 0;
    // Skipped before byYear is indexed, so a row of totals cannot create an empty year.
    if (month == 0) continue;
    // A month given twice for the same year keeps the later value, column by column.
    auto& months = byYear[year];
    for (int c = 0; c < cCount; ++c) {
      const TSgColumn& col = cols[static_cast<size_t>(c)];
      if (col.Index < 0) continue;
      double v = NumberOf(field(col.Index), decComma);
      // An empty field, a text or a value at or below -98.9 leaves this month unread in this
      // column; the row's other columns still count.
      if (!std::isfinite(v) || v <= -98.9) continue;
      if (c == cGHI || c == cDIF) {
        if (v < 0) continue;
        // Daily values become the month's total: 5 kWh/m2 a day is 18 MJ/m2 a day through Factor,
        // then takes the month's own factor. No year is passed, so February counts the same in
        // each year.
        v *= col.Factor * (col.PerDay ? TUnits::Mult(uiMJ_m2_d, vaMonth, month, 1.0) : 1.0);
      }
      months[static_cast<size_t>(c)].V[static_cast<size_t>(month)] = v;
      months[static_cast<size_t>(c)].Has[static_cast<size_t>(month)] = true;
    }
  }
  // The map is ordered by key, so this list is ascending; front() and back() below rely on it as
  // first and last year.
  std::vector<int> years;
  for (const auto& [y, m] : byYear)
    if (y > 0) years.push_back(y);
  const bool multiYear = years.size() >= 2;

  // The twelve months to keep: one set, the chosen year, or the average of the years.
  std::array<TSgMonths, cCount> chosen{};
  // aYear has no effect on a single set. Without any usable row chosen stays empty, and the test
  // of the global below reports month 1.
  if (!multiYear) {
    chosen = byYear.empty() ? chosen : byYear.begin()->second;
    if (years.size() == 1) periodBeg = periodEnd = years[0];
  } else if (aYear > 1) {
    const auto it = byYear.find(aYear);
    if (it == byYear.end()) {
      result.SetError(efIMP_NoDataImported);
      result.EContext = "year " + std::to_string(aYear) + " not in the file";
      result.IValue = kSolargisMonthlyMultiYear;
      return result;
    }
    chosen = it->second;
    periodBeg = periodEnd = aYear;
  } else {
    for (int c = 0; c < cCount; ++c)
      for (int m = 1; m <= 12; ++m) {
        double sum = 0;
        int n = 0;
        // Each month is averaged over the years that hold it: January at 500 and 540 gives 520,
        // and a year without a January does not pull the mean down.
        for (int y : years) {
          const TSgMonths& ym = byYear[y][static_cast<size_t>(c)];
          if (!ym.Has[static_cast<size_t>(m)]) continue;
          sum += ym.V[static_cast<size_t>(m)];
          ++n;
        }
        if (n == 0) continue;
        chosen[static_cast<size_t>(c)].V[static_cast<size_t>(m)] = sum / n;
        chosen[static_cast<size_t>(c)].Has[static_cast<size_t>(m)] = true;
      }
    periodBeg = years.front();
    periodEnd = years.back();
  }
  result.IValue = multiYear ? kSolargisMonthlyMultiYear : kSolargisMonthlyAverages;
  // Answers the first missing month, or 0 when all twelve are there, so 0 is the good answer.
  const auto complete = [](const TSgMonths& m) {
    for (int k = 1; k <= 12; ++k)
      if (!m.Has[static_cast<size_t>(k)]) return k;
    return 0;
  };
  if (const int missing = complete(chosen[cGHI]); missing != 0) {
    result.SetError(efSIT_DefGlobHForMonth, {}, std::to_string(missing));
    result.IValue = multiYear ? kSolargisMonthlyMultiYear : kSolargisMonthlyAverages;
    return result;
  }
  if (multiYear) {
    // The list of choices: the average, then each year with its global against the average.
    double mean = 0;
    for (int m = 1; m <= 12; ++m) mean += chosen[cGHI].V[static_cast<size_t>(m)];
    if (aYear > 1) {
      // The deviations refer to the average of the years, whatever year was chosen.
      mean = 0;
      for (int m = 1; m <= 12; ++m) {
        double s = 0;
        int n = 0;
        for (int y : years)
          if (byYear[y][cGHI].Has[static_cast<size_t>(m)]) {
            s += byYear[y][cGHI].V[static_cast<size_t>(m)];
            ++n;
          }
        // A chosen year has passed the completeness test above, so each month has at least that
        // year behind it.
        if (n > 0) mean += s / n;
      }
    }
    result.EContext = "Average " + std::to_string(years.front()) + "-" + std::to_string(years.back()) + ";";
    for (int y : years) {
      // A partial sum would show as a large false deviation, so the year is not listed, though its
      // months do count in the average.
      if (complete(byYear[y][cGHI]) != 0) continue;
      double sum = 0;
      for (int m = 1; m <= 12; ++m) sum += byYear[y][cGHI].V[static_cast<size_t>(m)];
      // Against a mean of 5000, a year of 5100 is listed with "+2.0%".
      result.EContext += std::to_string(y) + " --  deviation = " + SignedPercent(mean > 0 ? (sum / mean - 1) * 100 : 0) + ";";
    }
  }

  // Site.
  if (aReadSite) {
    if (!name.empty()) {
      site.SiteName = GetCleanSiteName(name);
      if (site.Country.empty()) site.Country = GetCountryFromSiteName(name);
    }
    // Coordinates out of range are ignored like missing ones, and the test below then refuses the
    // file.
    if (std::isfinite(lat) && std::fabs(lat) <= 90) site.Latitude = lat * kDegToRad;
    if (std::isfinite(lon) && std::fabs(lon) <= 180) site.Longitude = lon * kDegToRad;
    if (std::isfinite(alt) && alt > -500 && alt < 9000) site.Altitude = alt;
    if (!(std::isfinite(lat) && std::fabs(lat) <= 90) || !(std::isfinite(lon) && std::fabs(lon) <= 180)) {
      const int keep = result.IValue;
      result.SetError(efIMP_SiteCoordNotDef, {}, "latitude, longitude");
      result.IValue = keep;
      return result;
    }
  }
  // Copies a column when its twelve months are all there; otherwise it changes nothing, the option
  // flag included.
  const auto store = [&](TMonthlyRow& aRow, TLieuGeoOptions aFlag, int aCol) {
    const TSgMonths& m = chosen[static_cast<size_t>(aCol)];
    if (cols[static_cast<size_t>(aCol)].Index < 0 || complete(m) != 0) return false;
    for (int k = 1; k <= 12; ++k) aRow[static_cast<size_t>(k)] = m.V[static_cast<size_t>(k)];
    site.SetSiteOption(aFlag, true);
    return true;
  };
  store(site.GlobalM, lgoGlobMDef, cGHI);
  // An older diffuse beside the file's global would mix two sources, so its flag is cleared when
  // the file gives no complete diffuse.
  if (!store(site.DiffusM, lgoDiffusMDef, cDIF)) site.SetSiteOption(lgoDiffusMDef, false);
  const bool hasTemp = store(site.TempM, lgoTempMDef, cTEMP);
  store(site.VitVentM, lgoWindMDef, cWS);
  store(site.RelHumM, lgoRelHumMDef, cRH);
  site.UpdateYearValues();
  site.SetSiteOption(lgoSourceMonthly, true);
  site.NomFSource = NomFichSansChemin(aFileName);
  if (periodBeg > 0) {
    // The year is passed with two digits: 1994 as 94 and 2005 as 5.
    site.DateBegAcc = MakeTDate(static_cast<uint8_t>(periodBeg % 100), 1, 1, 0, 0, 0);
    site.DateEndAcc = MakeTDate(static_cast<uint8_t>(periodEnd % 100), 12, 31, 23, 0, 0);
  }
  // The one write to the caller's site; the fatal errors have all returned before it.
  aSite.CopyInst(site);
  // Tested on the updated site, so temperatures it already had prevent the warning. The kind and
  // the list of years are put back after SetError.
  if (!hasTemp && !aSite.isTempMDefined()) {
    const int keep = result.IValue;
    const std::string context = result.EContext;
    result.SetError(ewIMP_TempNotDef);
    result.IValue = keep;
    result.EContext = context;
  }
  return result;
}

// ------------------------------------------------------------------------------------------------ NASA-SSE grid

namespace {

// The twelve values of the cell holding (aLatDeg, aLonDeg) in one grid file; 0, or 1 (no file), 2 (unreadable),
// 4 (no cell).
int ReadNasaCell(const std::string& aPath, double aLatDeg, double aLonDeg, std::array<double, 13>& aValues) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return 1;
  std::string line;
  // Tells a file without any usable row (2) from one that merely lacks the cell (4).
  int dataRows = 0;
  while (std::getline(in, line)) {
    for (char& c : line)
      if (c == ';' || c == ',' || c == '\t' || c == '\r') c = ' ';
    std::vector<double> v;
    size_t i = 0;
    bool numeric = true;
    // Stops at fourteen numbers: latitude, longitude and twelve months. A yearly mean after them
    // is not read, and a word among them makes the line a header.
    while (i < line.size() && v.size() < 14) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) break;
      size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;
      const double x = NumberOf(std::string_view(line).substr(i, j - i), false);
      if (!std::isfinite(x)) {
        numeric = false;
        break;
      }
      v.push_back(x);
      i = j;
    }
    if (!numeric || v.size() < 14) continue;
    ++dataRows;
    const double lat = v[0], lon = v[1];
    // The south and west edges belong to the cell and the other two do not, so a border point has
    // one cell. The point 45.3, -7.8 falls in the row of 45 and -8.
    if (aLatDeg >= lat && aLatDeg < lat + 1 && aLonDeg >= lon && aLonDeg < lon + 1) {
      for (int m = 1; m <= 12; ++m) aValues[static_cast<size_t>(m)] = v[static_cast<size_t>(m + 1)];
      return 0;
    }
  }
  return dataRows == 0 ? 2 : 4;
}

}  // namespace

int ReadNASA_New(TGeoSite& aSite, std::string& aMessage, int aOption, const std::string& aFolder) {
  aMessage.clear();
  const std::string folder = !aFolder.empty() ? aFolder : RuntimeEnv().DataROPath + kNasaGridFolder;
  int code = 0;
  // All failures go through here, which keeps the code, the message and the optional box together.
  const auto fail = [&](int aCode, const std::string& aText) {
    code = aCode;
    aMessage = aText;
    if ((aOption & 1) != 0) MessageBoxSafe(aText, "NASA-SSE", 48);
    return code;
  };
  if (!aSite.IsValid()) {
    tErrorRec r;
    r.SetError(efIMP_SiteCoordNotDef, {}, "latitude, longitude");
    return fail(3, r.EMessage);
  }
  double latDeg = aSite.Latitude / kDegToRad, lonDeg = aSite.Longitude / kDegToRad;
  // The grid's last row and column close at 90 N and 180 E.
  latDeg = std::min(latDeg, 89.999999);
  if (lonDeg >= 180) lonDeg -= 360;
  // Filled in the order of kNasaGridFiles: global, diffuse, temperature. The site is written after
  // the last check has passed.
  std::array<std::array<double, 13>, 3> values{};
  for (int k = 0; k < 3; ++k) {
    const std::string path = AddChemin(folder, kNasaGridFiles[k]);
    const int r = ReadNasaCell(path, latDeg, lonDeg, values[static_cast<size_t>(k)]);
    if (r == 1)
      return fail(1, "NASA-SSE grid file " + path + " not found: the grid files (" + kNasaGridFiles[0] + ", " +
                         kNasaGridFiles[1] + ", " + kNasaGridFiles[2] + ") belong in " + folder);
    if (r == 2) return fail(2, path + ": no grid row (lat lon and twelve monthly values) could be read");
    if (r == 4) return fail(4, path + ": no cell for " + aSite.LatitudeStr() + " " + aSite.LongitudeStr());
    for (int m = 1; m <= 12; ++m)
      if (values[static_cast<size_t>(k)][static_cast<size_t>(m)] <= -998)
        return fail(4, path + ": value undefined for month " + std::to_string(m) + " at " + aSite.LatitudeStr() +
                           " " + aSite.LongitudeStr());
  }
  for (int m = 1; m <= 12; ++m) {
    // The grid's irradiation is a daily mean and is multiplied up to the month; the temperature is
    // a mean already and is stored as read.
    const double days = TUnits::Mult(uikWh_m2_d, vaMonth, m, 1.0);
    aSite.GlobalM[static_cast<size_t>(m)] = values[0][static_cast<size_t>(m)] * days;
    aSite.DiffusM[static_cast<size_t>(m)] = values[1][static_cast<size_t>(m)] * days;
    aSite.TempM[static_cast<size_t>(m)] = values[2][static_cast<size_t>(m)];
  }
  aSite.SetSiteOption(lgoGlobMDef, true);
  aSite.SetSiteOption(lgoDiffusMDef, true);
  aSite.SetSiteOption(lgoTempMDef, true);
  aSite.SetSiteOption(lgoSourceMonthly, true);
  aSite.UpdateYearValues();
  aSite.SourceValM = "NASA-SSE";
  aSite.DateBegAcc = MakeTDate(83, 1, 1, 0, 0, 0);
  aSite.DateEndAcc = MakeTDate(5, 12, 31, 23, 0, 0);
  return code;
}

}  // namespace tarvik
