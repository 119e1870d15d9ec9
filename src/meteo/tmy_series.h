#pragma once
// What the typical-year tool decides before the generator runs: which meteo files form a series of yearly files of
// one site and source, which years are used, and which weights a user may type.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meteo/meteo_sources.h"
#include "util/text/date_type.h"

namespace tarvik {

// The series of a yearly meteo file: its name less the year and the extension when the year in its name (the
// first of 1980..2060 among the first integers of its last 8 characters) is the year of its data; otherwise the
// name less its extension, which groups it with no other file.
std::string TMYSeriesName(std::string_view aFileName, int aDataYear);
// A file enters a series when its name holds a year, its data begin in January and end in December of a year of
// 1991..2059 (the quality check is the caller's).
bool TMYYearFileAccepted(std::string_view aFileName, const TDate& aDateBeg, const TDate& aDateEnd);

// The yearly files offered to the typical-year tool, by series: the accepted files grouped by TMYSeriesName, in
// the order given; a file after the first of its series counts only when its site is found in the first one's
// site and source ("Site;Source"), so that years of another station named alike stay out. Only the series of at
// least aMinYears files (3: the fewest the custom method takes), sorted by name. An empty result: the tool has
// nothing to work on.
struct TTMYFileKeys {
  std::string NomF;
  TDate DateBeg, DateEnd;
  std::string Site, SourceM;
};
struct TTMYSeries {
  std::string Name;
  std::vector<std::string> Files;
  std::string SiteAndSource;  // of its first file, "Site;Source"
};
std::vector<TTMYSeries> FindTMYSeries(const std::vector<TTMYFileKeys>& aFiles, int aMinYears = 3);

// The years of a series in order (true: used) made a usable selection, in place. Outside the custom method the
// used years are made consecutive and at least 10; under the custom method at least 3 (fewer than 10 shows the
// warning). Years are added first before the earliest used year, then after it.
struct TTMYYearSelection {
  int Required = 10;          // the count the message names
  bool Message = false;       // the selection was completed: the user is told so
  bool CountWarning = false;  // custom method on fewer than 10 years
};
TTMYYearSelection ApplyTMYYearSelection(std::vector<bool>& bUsed, bool aCustom);

// The method a series opens with: the ISO norm from 10 years, the custom method (the only one that works on fewer)
// below.
tSourceTypeMet TMYInitialMethod(int aYears);
// The methods offered, in the order of the kinds: those with a name (the NSRDB TPY method has none).
std::vector<tSourceTypeMet> TMYMethodsOffered();
// A weight as the weight list shows it: the total weight after "/" (the others are parts of it).
std::string TMYWeightText(tVarWeight aVar, int aWeight);

// A weight typed by the user: a whole number of 0 or more, else nothing (a negative weight would favour the
// months that fit the long-term distribution worst).
std::optional<int> TMYWeightFromText(std::string_view aText);

}  // namespace tarvik
