/*
 * Checks how yearly weather files are grouped into series for a typical meteorological year and
 * how the years and weights for it are chosen. A file name and its data year give a series name,
 * full calendar years with the same name and site form a series, and the ticked years are then
 * completed to what the method requires. Most tests run a table of cases in a loop and stream the
 * row's input or name, so a failure shows which row broke. The tests share no state.
 */
#include "meteo/tmy_series.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "meteo/gener_tmy.h"

#include <string>
#include <vector>

namespace tarvik {
namespace {

TEST(TMYSeries, NameOfAYearlyFile) {
  struct TCase {
    const char* file;
    int dataYear;
    const char* series;
  };
  // The eight characters include the extension: "2005.MET" ends the first name, while
  // "Geneva_2005_SA.MET" ends in "5_SA.MET", so its year stays. A name whose year is not removed
  // loses only ".MET".
  const TCase cases[] = {
      {"Geneva_SolarAnywhere_2005.MET", 2005, "Geneva_SolarAnywhere_"},
      {"Geneva_2005_SA.MET", 2005, "Geneva_2005_SA"},  // the year is not in the last 8 characters
      {"Geneva_SolarAnywhere_2005.MET", 2006, "Geneva_SolarAnywhere_2005"},  // the name's year is not the data's
      {"Geneva_TMY.MET", 2005, "Geneva_TMY"},                                // no year in the name
      {"Site2005_2005.MET", 2005, "Site_"},                                  // every occurrence goes
      {"Lyon_1979.MET", 1979, "Lyon_1979"},                                  // 1979 is no year of a series
  };
  for (const TCase& c : cases) EXPECT_EQ(TMYSeriesName(c.file, c.dataYear), c.series) << c.file;
}

TEST(TMYSeries, YearFilesAccepted) {
  struct TCase {
    const char* file;
    TDate beg, end;
    bool accepted;
  };
  // Dates carry a two-digit year, 5 for 2005 and 90 for 1990. Each row after the first breaks one
  // condition of the accepted one.
  const TCase cases[] = {
      {"A_2005.MET", {5, 1, 1, 0, 0, 0}, {5, 12, 31, 23, 0, 0}, true},
      {"A_2005.MET", {5, 2, 1, 0, 0, 0}, {5, 12, 31, 23, 0, 0}, false},   // not from January
      {"A_2005.MET", {5, 1, 1, 0, 0, 0}, {5, 11, 30, 23, 0, 0}, false},   // not to December
      {"A_1990.MET", {90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}, false},  // before 1991
      {"A.MET", {5, 1, 1, 0, 0, 0}, {5, 12, 31, 23, 0, 0}, false},         // no year in the name
  };
  for (const TCase& c : cases) EXPECT_EQ(TMYYearFileAccepted(c.file, c.beg, c.end), c.accepted) << c.file;
}

TEST(TMYSeries, SeriesOfAtLeastThreeYears) {
  const auto year = [](const char* aName, int aYear) {
    // 2003 % 100 gives 3, the two-digit form TDate takes.
    const auto y = static_cast<uint8_t>(aYear % 100);
    return TTMYFileKeys{aName, TDate{y, 1, 1, 0, 0, 0}, TDate{y, 12, 31, 23, 0, 0}, "", ""};
  };
  const std::vector<TTMYFileKeys> files = {
      year("Lyon_SA_2003.MET", 2003), year("Geneva_SA_2001.MET", 2001), year("Lyon_SA_2001.MET", 2001),
      year("lyon_sa_2002.MET", 2002),    // another case of the same series
      year("Lyon_SA_2004.MET", 2005),    // its name's year is not its data's: a series of its own
      year("Geneva_SA_2002.MET", 2002),  // Geneva has two years only
      year("Lyon_TMY.MET", 2005),        // no year in the name
      {"Lyon_SA_2005.MET", {5, 2, 1, 0, 0, 0}, {5, 12, 31, 23, 0, 0}, "", ""},  // not from January
  };
  const std::vector<TTMYSeries> series = FindTMYSeries(files);
  // An assertion rather than an expectation, because series[0] is read next and must exist.
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].Name, "Lyon_SA_");
  // Files keep the order of the input, 2003 before 2001, and their own spelling, although case is
  // ignored when they are matched.
  EXPECT_EQ(series[0].Files, (std::vector<std::string>{"Lyon_SA_2003.MET", "Lyon_SA_2001.MET", "lyon_sa_2002.MET"}));
  EXPECT_EQ(FindTMYSeries(files, 2).size(), 2u);  // Geneva too
  // Lyon has exactly three valid years. Counting the file named 2004 or the one starting in
  // February would make four and fail here.
  EXPECT_TRUE(FindTMYSeries(files, 4).empty());

  // Years of another station under the same series name are not counted with it.
  const auto at = [](const char* aName, int aYear, const char* aSite) {
    const auto y = static_cast<uint8_t>(aYear % 100);
    return TTMYFileKeys{aName, TDate{y, 1, 1, 0, 0, 0}, TDate{y, 12, 31, 23, 0, 0}, aSite, "Station"};
  };
  // All four names give "Bern_", so only the site can separate them.
  const std::vector<TTMYFileKeys> mixed = {at("Bern_2001.MET", 2001, "Bern-Liebefeld"),
                                           at("Bern_2002.MET", 2002, "Liebefeld"),  // within the first's site
                                           at("Bern_2003.MET", 2003, "Zollikofen"),
                                           at("Bern_2004.MET", 2004, "Bern-Liebefeld")};
  const std::vector<TTMYSeries> bern = FindTMYSeries(mixed);
  ASSERT_EQ(bern.size(), 1u);
  EXPECT_EQ(bern[0].Files, (std::vector<std::string>{"Bern_2001.MET", "Bern_2002.MET", "Bern_2004.MET"}));
  // The series takes the site of its first file, not the shorter "Liebefeld" of the second.
  EXPECT_EQ(bern[0].SiteAndSource, "Bern-Liebefeld;Station");
  EXPECT_TRUE(FindTMYSeries(mixed, 4).empty());
}

// One flag per year, in order: 'x' is a ticked year, any other character an unticked one.
std::vector<bool> TMYYears(const std::string& aPattern) {
  std::vector<bool> v;
  for (char ch : aPattern) v.push_back(ch == 'x');
  return v;
}

// The inverse of TMYYears, so that a mismatch prints as a readable pattern.
std::string TMYPattern(const std::vector<bool>& aUsed) {
  std::string s;
  for (bool b : aUsed) s += b ? 'x' : '.';
  return s;
}

TEST(TMYSeries, YearSelectionCompleted) {
  struct TCase {
    const char* name;
    const char* before;
    bool custom;
    const char* after;
    int required;
    bool message, warning;
  };
  // In the third row five of 14 years are ticked and ten are required: the four earlier years come
  // first, then one later. The second row already has eleven, so its gap is filled for continuity,
  // not for the count. Custom selections keep their gaps. Message is expected exactly where the
  // pattern changes, the warning where a custom selection ends below ten.
  const TCase cases[] = {
      {"all of 12, ISO", "xxxxxxxxxxxx", false, "xxxxxxxxxxxx", 10, false, false},
      {"a middle year unticked comes back", "xxxxx.xxxxxx", false, "xxxxxxxxxxxx", 10, true, false},
      {"too few: earlier years first, then later", "....xxxxx.....", false, "xxxxxxxxxx....", 10, true, false},
      {"too few at the start: later years", "xxxx........", false, "xxxxxxxxxx..", 10, true, false},
      {"ten of eight is all there is", "x.......", false, "xxxxxxxx", 10, true, false},
      {"custom, none: the first three", "......", true, "xxx...", 3, true, true},
      {"custom, three not consecutive stay", "x.x..x", true, "x.x..x", 3, false, true},
      {"custom, two: one before", ".x.x..", true, "xx.x..", 3, true, true},
      {"custom, ten or more: no warning", "xxxxxxxxxx", true, "xxxxxxxxxx", 10, false, false},
  };
  for (const TCase& c : cases) {
    std::vector<bool> used = TMYYears(c.before);
    // The selection is changed in place, so each case builds its own vector.
    const TTMYYearSelection r = ApplyTMYYearSelection(used, c.custom);
    EXPECT_EQ(TMYPattern(used), c.after) << c.name;
    EXPECT_EQ(r.Required, c.required) << c.name;
    EXPECT_EQ(r.Message, c.message) << c.name;
    EXPECT_EQ(r.CountWarning, c.warning) << c.name;
  }
}

TEST(TMYSeries, MethodsAndTheirWeights) {
  EXPECT_EQ(TMYInitialMethod(3), tSourceTypeMet::stTMY_custom);
  EXPECT_EQ(TMYInitialMethod(9), tSourceTypeMet::stTMY_custom);
  EXPECT_EQ(TMYInitialMethod(10), tSourceTypeMet::stTMY_ISO);
  const std::vector<tSourceTypeMet> offered = TMYMethodsOffered();
  EXPECT_EQ(offered.size(), 6u);
  // This method exists in the enumeration but must not appear in the list offered.
  EXPECT_EQ(std::count(offered.begin(), offered.end(), tSourceTypeMet::stTMY_NSRDB_TPY), 0);
  EXPECT_EQ(offered.front(), tSourceTypeMet::stTMY_ISO);
  EXPECT_EQ(offered.back(), tSourceTypeMet::stTMY_custom);
  // The total of the Sandia weights: 12 + 1 + 1 + 2 + 1 + 1 + 2 + 2 + 2 = 24.
  TGenerTMY gen;
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_Sandia);
  EXPECT_EQ(TMYWeightText(vwTotalWeight, gen.GetVarWeight(vwTotalWeight)), "/24");
  EXPECT_EQ(TMYWeightText(vwGlobalIrrad, gen.GetVarWeight(vwGlobalIrrad)), "12");
  // Custom, from the Sandia weights: the global typed 3 makes the total 24 - 12 + 3 = 15.
  gen.SetTMYGenerMethod(tSourceTypeMet::stTMY_custom);
  // Only the global weight is set; the total follows from it. Sandia has to be selected before
  // custom, since the expected 15 starts from its weights.
  gen.SetVarWeight(vwGlobalIrrad, *TMYWeightFromText("3"));
  EXPECT_EQ(TMYWeightText(vwTotalWeight, gen.GetVarWeight(vwTotalWeight)), "/15");
}

TEST(TMYSeries, WeightsTyped) {
  struct TCase {
    const char* text;
    std::optional<int> weight;
  };
  // Zero is a valid weight and differs from no value, which stands for text that is not a whole
  // number of at least 0. Surrounding spaces are accepted.
  const TCase cases[] = {{"3", 3}, {" 12 ", 12}, {"0", 0}, {"-1", std::nullopt}, {"2.5", std::nullopt},
                         {"", std::nullopt}, {"a", std::nullopt}};
  for (const TCase& c : cases) EXPECT_EQ(TMYWeightFromText(c.text), c.weight) << c.text;
}

}  // namespace
}  // namespace tarvik
