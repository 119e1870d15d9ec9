/*
 * Groups yearly weather files into multi-year series by file name, then helps choose the years,
 * method and weights for building a typical year from them. A file must pass the year test before
 * its name, stripped of the year and extension, becomes the grouping key. The year selection edits
 * the caller's flags in place and reports what it changed. No state is kept between calls.
 */
#include "meteo/tmy_series.h"

#include <charconv>

#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Looks only at the last 8 characters, room for a four-digit year and a four-character extension
// as in "1995.MET", so digits earlier in a name are not taken for its year.
int TMYYearOfName(std::string_view aFileName) {
  return YearInStr(aFileName.size() > 8 ? aFileName.substr(aFileName.size() - 8) : aFileName);
}
}  // namespace

std::string TMYSeriesName(std::string_view aFileName, int aDataYear) {
  const int y = TMYYearOfName(aFileName);
  std::string name(aFileName);
  if (y != 0 && y == aDataYear) {
    const std::string year = std::to_string(y);
    // The search resumes at the erased position because the text has moved up: with data of 1995,
    // "Geneva_1995.MET" ends as "Geneva_".
    for (size_t at = name.find(year); at != std::string::npos; at = name.find(year, at)) name.erase(at, year.size());
  }
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// The name's year may differ from the data's; TMYSeriesName then leaves it in the name, which
// keeps that file out of the year-less group.
bool TMYYearFileAccepted(std::string_view aFileName, const TDate& aDateBeg, const TDate& aDateEnd) {
  const int d = FullYear(aDateBeg.Year);
  return TMYYearOfName(aFileName) != 0 && d >= 1991 && d <= 2059 && aDateBeg.Month == 1 && aDateEnd.Month == 12;
}

std::vector<TTMYSeries> FindTMYSeries(const std::vector<TTMYFileKeys>& aFiles, int aMinYears) {
  // Grouped by the series name as the user reads it: letter case and surrounding blanks aside.
  std::map<std::string, TTMYSeries> groups;
  for (const TTMYFileKeys& f : aFiles) {
    // Counted by the rule by which the tool's tree takes a year (a name's year, data of 1991..2059), not only by
    // the name's year: a series' count then is the number of years the tree offers, and no series opens empty.
    if (!TMYYearFileAccepted(f.NomF, f.DateBeg, f.DateEnd)) continue;
    const std::string name = TMYSeriesName(f.NomF, FullYear(f.DateBeg.Year));
    TTMYSeries& g = groups[UpperCaseStr(TrimSpaces(name))];
    if (g.Name.empty()) {
      g.Name = name;
      g.SiteAndSource = f.Site + ";" + f.SourceM;
    } else if (g.SiteAndSource.find(f.Site) == std::string::npos) {
      // The first file fixes the group's site; a later one from another site is dropped, while a
      // different source alone does not exclude it.
      continue;
    }
    g.Files.push_back(f.NomF);
  }
  std::vector<TTMYSeries> out;
  for (auto& [key, g] : groups)
    if (static_cast<int>(g.Files.size()) >= aMinYears) out.push_back(std::move(g));
  return out;
}

TTMYYearSelection ApplyTMYYearSelection(std::vector<bool>& bUsed, bool aCustom) {
  TTMYYearSelection r;
  const int n = static_cast<int>(bUsed.size());
  if (n == 0) return r;
  if (!aCustom) {
    // Consecutive years: the gaps between used years are filled.
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
      if (bUsed[static_cast<size_t>(i)]) {
        if (first < 0) first = i;
        last = i;
      }
    for (int i = first + 1; first >= 0 && i < last; ++i)
      if (!bUsed[static_cast<size_t>(i)]) {
        bUsed[static_cast<size_t>(i)] = true;
        r.Message = true;
      }
  }
  // Counted after the gaps are filled, so the added years help reach 10.
  int count = 0;
  for (bool b : bUsed) count += b ? 1 : 0;
  if (count >= 10) return r;
  if (aCustom) {
    r.Required = 3;
    r.CountWarning = true;
    if (count >= 3) return r;
  }
  r.Message = true;
  int cur = -1;
  for (int i = 0; i < n && cur < 0; ++i)
    if (bUsed[static_cast<size_t>(i)]) cur = i;
  if (cur < 0) {
    cur = 0;
    bUsed[0] = true;
    ++count;
  }
  // Grows backwards first, then forwards past years already used: custom with only index 1 used
  // adds 0, then 2. It stops early when the list runs out.
  while (count < r.Required) {
    if (cur > 0 && !bUsed[static_cast<size_t>(cur - 1)]) {
      bUsed[static_cast<size_t>(--cur)] = true;
      ++count;
    } else if (cur + 1 < n) {
      ++cur;
      if (!bUsed[static_cast<size_t>(cur)]) {
        bUsed[static_cast<size_t>(cur)] = true;
        ++count;
      }
    } else {
      break;
    }
  }
  return r;
}

tSourceTypeMet TMYInitialMethod(int aYears) {
  return aYears >= 10 ? tSourceTypeMet::stTMY_ISO : tSourceTypeMet::stTMY_custom;
}

std::vector<tSourceTypeMet> TMYMethodsOffered() {
  std::vector<tSourceTypeMet> out;
  for (auto k = static_cast<int>(tSourceTypeMet::stTMY_ISO); k <= static_cast<int>(tSourceTypeMet::stTMY_custom); ++k)
    if (!TMYMethodName(static_cast<tSourceTypeMet>(k)).empty()) out.push_back(static_cast<tSourceTypeMet>(k));
  return out;
}

std::string TMYWeightText(tVarWeight aVar, int aWeight) {
  return (aVar == vwTotalWeight ? "/" : "") + std::to_string(aWeight);
}

std::optional<int> TMYWeightFromText(std::string_view aText) {
  const std::string t = TrimSpaces(aText);
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number that fits an int, so "12a", "/24" and an overflow all give no
  // value.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < 0) return std::nullopt;
  return v;
}

}  // namespace tarvik
