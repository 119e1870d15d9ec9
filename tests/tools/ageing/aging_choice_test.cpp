// The meteo files an ageing study is offered and the runs chosen among them: the distance and full-year rules,
// the multi-year series, the years of operation of each series, the choices and the run list they give.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "project/project/project.h"
#include "tools/ageing/aging_choice.h"
#include "util/core/error_codes.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

TAgingMeteoFile File(const std::string& aName, double aLatDeg = 36.1, int aEndDay = 31, int aEndMonth = 12,
                     int aYear = 90) {
  return {aName, aLatDeg, -79.95, MakeTDate(aYear, 1, 1, 0, 0, 0), MakeTDate(aYear, aEndMonth, aEndDay, 23, 0, 0)};
}

TAgingMeteoSearch Search(int aMinSeries = 3) {
  TAgingMeteoSearch s;
  s.SiteLatitude = 36.1 * kDeg;
  s.SiteLongitude = -79.95 * kDeg;
  s.MaxDistanceKm = 15;
  s.MinFilesMultiYear = aMinSeries;
  s.ProjectMeteo = "Site_TMY.MET";
  return s;
}

std::vector<std::string> Names(const std::vector<tMeteoRec>& aList) {
  std::vector<std::string> n;
  for (const tMeteoRec& r : aList) n.push_back(r.FileName + (r.isMultYear ? "*" + std::to_string(r.MultiSerie) : ""));
  return n;
}

TEST(AgingChoice, MeteoFilesNearTheSiteCoveringAYear) {
  // 0.1 deg of latitude is 11.1 km (6371 km x 0.1 x pi / 180): kept; 0.2 deg, 22.2 km: too far. To 27 December:
  // 361 days, kept; to 26 December, 360: not a full year.
  const std::vector<TAgingMeteoFile> files = {
      File("Zeta.MET", 36.2),         File("Far.MET", 36.3),          File("Site_TMY.MET"),
      File("Short.MET", 36.1, 26),    File("Enough.MET", 36.1, 27),   File("Town_2003.MET", 36.1, 31, 12, 3),
      File("Town_2001.MET", 36.1, 31, 12, 1), File("Town_2002.MET", 36.1, 31, 12, 2),
      File("Two_2001.MET"),           File("Two_2002.MET")};
  std::vector<tMeteoRec> list;
  EXPECT_TRUE(FillAgingMeteoList(files, Search(), list).HasNoErrorOrWarning());
  // The project's first, the other single years by year (the typical years, 0, first; by name within a year), then
  // the series of three in calendar order; two files of one name are no series of three.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Site_TMY.MET", "Enough.MET", "Zeta.MET", "Two_2001.MET",
                                                   "Two_2002.MET", "Town_2001.MET*1", "Town_2002.MET*1", "Town_2003.MET*1"}));
  EXPECT_TRUE(list[0].PrjMeteo);
  EXPECT_EQ(list[0].YearMeteo, 0);  // year 90 at both ends: a generic year
  EXPECT_EQ(list[5].YearMeteo, 2001);
  EXPECT_EQ(list[7].NoFile, 8);

  // The project's own file out of reach: the others are offered, the error says so; none at all: nothing offered.
  TAgingMeteoSearch away = Search();
  away.ProjectMeteo = "Far.MET";
  EXPECT_EQ(FillAgingMeteoList(files, away, list).ErrCode, efAGE_ProjectsMeteoFile);
  EXPECT_EQ(list.size(), 8u);
  EXPECT_EQ(FillAgingMeteoList({File("Far.MET", 36.3)}, away, list).ErrCode, efAGE_NoMeteoFile);
  EXPECT_TRUE(list.empty());
  // The project's file named with its folder is still its own; a site without coordinates: that file alone.
  TAgingMeteoSearch folder = Search();
  folder.ProjectMeteo = "/data/Meteo/Site_TMY.MET";
  ASSERT_TRUE(FillAgingMeteoList(files, folder, list).HasNoErrorOrWarning());
  EXPECT_TRUE(list[0].PrjMeteo);
  folder.SiteLatitude = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(FillAgingMeteoList(files, folder, list).HasNoErrorOrWarning());
  EXPECT_EQ(Names(list), std::vector<std::string>{"Site_TMY.MET"});
  // The project's meteo within a series: first as a year of its own, and in its series as well.
  away.ProjectMeteo = "Town_2002.MET";
  ASSERT_TRUE(FillAgingMeteoList(files, away, list).HasNoErrorOrWarning());
  EXPECT_EQ(list[0].FileName, "Town_2002.MET");
  EXPECT_FALSE(list[0].isMultYear);
  EXPECT_EQ(list.size(), 9u);
}

// A project offers the meteo files within the distance it lists its vicinity's files by (its own setting), and
// names its own file.
TEST(AgingChoice, TheProjectsVicinityDistance) {
  TProjet prj(false);
  prj.SitePrj.Latitude = 36.1 * kDeg;
  prj.SitePrj.Longitude = -79.95 * kDeg;
  prj.NomFMeteo = "Site_TMY.MET";
  prj.SiteMeteoMaxDistForList = 8;
  // 0.05 deg of latitude is 5.6 km, 0.1 deg 11.1 km.
  const std::vector<TAgingMeteoFile> files = {File("Site_TMY.MET"), File("Near.MET", 36.15), File("Town.MET", 36.2)};
  std::vector<tMeteoRec> list;
  EXPECT_TRUE(FillAgingMeteoList(files, AgingMeteoSearchOf(prj), list).HasNoErrorOrWarning());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Site_TMY.MET", "Near.MET"}));
  prj.SiteMeteoMaxDistForList = 12;
  EXPECT_TRUE(FillAgingMeteoList(files, AgingMeteoSearchOf(prj), list).HasNoErrorOrWarning());
  EXPECT_EQ(list.size(), 3u);
}

// The vicinity is measured as the project's lists of sites measure it (a flat earth near the site): 0.135 deg
// north is 14.99 km so, within 15 km (on the sphere it would be 15.01). A file starting in 1990 is a typical
// year, whatever year it ends in.
TEST(AgingChoice, TheVicinityMeasureAndTheYearOfAFile) {
  TAgingMeteoFile span{"Span.MET", 36.1, -79.95, MakeTDate(90, 7, 1, 0, 0, 0), MakeTDate(91, 6, 30, 23, 0, 0)};
  TAgingMeteoFile later{"Later.MET", 36.1, -79.95, MakeTDate(95, 1, 1, 0, 0, 0), MakeTDate(95, 12, 31, 23, 0, 0)};
  const std::vector<TAgingMeteoFile> files = {File("Site_TMY.MET"), File("Edge.MET", 36.235), span, later};
  std::vector<tMeteoRec> list;
  ASSERT_TRUE(FillAgingMeteoList(files, Search(), list).HasNoErrorOrWarning());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Site_TMY.MET", "Edge.MET", "Span.MET", "Later.MET"}));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].YearMeteo, 0);
  EXPECT_EQ(list[3].YearMeteo, 1995);
}

TEST(AgingChoice, OfferedRunsPerSeries) {
  std::vector<tMeteoRec> meteo(6);
  const char* names[] = {"Own.MET", "Other.MET", "A_2001.MET", "A_2002.MET", "B_2010.MET", "B_2011.MET"};
  for (size_t i = 0; i < meteo.size(); ++i) {
    meteo[i].FileName = names[i];
    meteo[i].isMultYear = i >= 2;
    meteo[i].MultiSerie = i >= 4 ? 2 : i >= 2 ? 1 : 0;
  }
  meteo[0].PrjMeteo = true;
  // 10 years every 5: 1, 2, 6, 10 on each single year (year 2 for the PR at the start); the two series each their
  // own, years 1 and 2 of operation.
  const std::vector<TSimulSpec> runs = AgingOfferedRuns(meteo, 10, 5);
  ASSERT_EQ(runs.size(), 12u);
  const struct {
    uint32_t Serie;
    int Year;
    bool Prj, Multi;
  } want[] = {{1, 1, true, false},  {1, 2, false, false}, {1, 6, false, false}, {1, 10, false, false},
              {2, 1, false, false}, {2, 2, false, false}, {2, 6, false, false}, {2, 10, false, false},
              {3, 1, false, true},  {3, 2, false, true},  {4, 1, false, true},  {4, 2, false, true}};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].fSimID, i + 1);
    EXPECT_EQ(runs[i].fSerieID, want[i].Serie) << i;
    EXPECT_EQ(runs[i].fYearSim, want[i].Year) << i;
    EXPECT_EQ(runs[i].fMeteoPrj, want[i].Prj) << i;
    EXPECT_EQ(runs[i].fMultYear, want[i].Multi) << i;
  }
  // The series' files taken as independent years: six series of four.
  const std::vector<TSimulSpec> single = AgingOfferedRuns(meteo, 10, 5, true);
  ASSERT_EQ(single.size(), 24u);
  EXPECT_EQ(single.back().fSerieID, 6u);
  EXPECT_FALSE(single.back().fMultYear);
  EXPECT_EQ(AgingRunIndex(runs, " other.met ", 6), 6);
  EXPECT_EQ(AgingRunIndex(runs, "A_2002.MET", 0, 1), -1);
  EXPECT_EQ(AgingRunIndex(runs, "A_2002.MET", 0, 2), 9);
  // The next run of a file after a year of operation.
  EXPECT_EQ(SimulSpecDlgByMeteoPrev(runs, " other.met", 1), &runs[5]);
  EXPECT_EQ(SimulSpecDlgByMeteoPrev(runs, "Other.MET", 6), &runs[7]);
  EXPECT_EQ(SimulSpecDlgByMeteoPrev(runs, "Other.MET", 10), nullptr);
  // The series' files made single years for good: the project's file of a series (listed first as its own
  // single year, then in its series) once.
  std::vector<tMeteoRec> forced(3);
  forced[0].FileName = forced[1].FileName = "A_2001.MET";
  forced[0].PrjMeteo = true;
  forced[2].FileName = "A_2002.MET";
  forced[1].isMultYear = forced[2].isMultYear = true;
  forced[1].MultiSerie = forced[2].MultiSerie = 1;
  AgingMeteoAsSingleYears(forced);
  ASSERT_EQ(forced.size(), 2u);
  EXPECT_TRUE(forced[0].PrjMeteo);
  EXPECT_EQ(forced[1].FileName, "A_2002.MET");
  EXPECT_EQ(forced[1].NoFile, 2);
  EXPECT_FALSE(forced[1].isMultYear);
  EXPECT_EQ(forced[1].MultiSerie, 0u);
  // Clearing the choices leaves the runs themselves.
  std::vector<TSimulSpec> chosen = runs;
  chosen[1].fSelected = chosen[1].fSaveVCalcul = chosen[2].fSaveReport = chosen[3].fOutputFile = true;
  ClearListDlgStates(chosen);
  for (size_t i = 0; i < chosen.size(); ++i) {
    EXPECT_FALSE(chosen[i].fSelected || chosen[i].fSaveVCalcul || chosen[i].fSaveReport || chosen[i].fOutputFile) << i;
    EXPECT_EQ(chosen[i].IsEqual(runs[i]), 0u) << i;
  }
}

TEST(AgingChoice, ChoicesAndTheRunList) {
  std::vector<tMeteoRec> meteo(1);
  meteo[0].FileName = "Own.MET";
  meteo[0].PrjMeteo = true;
  for (int y = 2001; y <= 2010; ++y) {
    tMeteoRec r;
    r.FileName = "A_" + std::to_string(y) + ".MET";
    r.isMultYear = true;
    r.MultiSerie = 1;
    meteo.push_back(r);
  }
  std::vector<TSimulSpec> offered = AgingOfferedRuns(meteo, 25, 5);  // 7 years, then a series of 10
  ASSERT_EQ(offered.size(), 17u);
  EXPECT_EQ(AgingNSeriesChosen(offered), 0u);
  AgingDefaultChoice(offered);  // the project's own series
  EXPECT_EQ(AgingNSeriesChosen(offered), 1u);
  EXPECT_TRUE(offered[6].fSelected);
  EXPECT_FALSE(offered[7].fSelected);
  EXPECT_TRUE(AgingSingleChosen(offered));

  // Eight of ten years of the series chosen: run whole; one of ten: only that one.
  for (size_t i = 7; i < 15; ++i) offered[i].fSelected = true;
  AgingCompleteMultiYear(offered);
  EXPECT_TRUE(offered[16].fSelected);
  for (size_t i = 8; i < 17; ++i) offered[i].fSelected = false;
  AgingCompleteMultiYear(offered);
  EXPECT_FALSE(offered[8].fSelected);
  EXPECT_EQ(AgingNSeriesChosen(offered), 2u);

  // The run list: the project's seven years series 1, the series' year series 2, renumbered, not marked chosen.
  offered[3].fSaveVCalcul = true;
  const std::vector<TSimulSpec> list = AgingRunListOf(offered);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[6].fSerieID, 1u);
  EXPECT_EQ(list[7].fSerieID, 2u);
  EXPECT_EQ(list[7].fSimID, 8u);
  EXPECT_FALSE(list[7].fSelected);
  EXPECT_EQ(AgingChoiceDiffers(offered, list, 25, 5, 25, 5), 0u);
  EXPECT_EQ(AgingChoiceDiffers(offered, list, 20, 5, 25, 5), 2u);
  offered[8].fSelected = true;
  EXPECT_EQ(AgingChoiceDiffers(offered, list, 25, 5, 25, 5), 8u);
  offered[8].fSelected = offered[0].fSelected = false;
  EXPECT_EQ(AgingChoiceDiffers(offered, list, 25, 5, 25, 5), 16u);
  EXPECT_EQ(AgingChoiceDiffers(offered, {}, 25, 5, 25, 5) & 1u, 1u);

  // An earlier study taken over with its choices; one whose meteo is gone leaves nothing chosen.
  std::vector<TSimulSpec> again = AgingOfferedRuns(meteo, 25, 5);
  ASSERT_TRUE(AgingTakeOverRuns(list, again));
  EXPECT_EQ(AgingNSeriesChosen(again), 2u);
  EXPECT_TRUE(again[3].fSaveVCalcul);
  std::vector<TSimulSpec> gone = list;
  gone[2].fMeteoName = "Gone.MET";
  std::string missing;
  EXPECT_FALSE(AgingTakeOverRuns(gone, again, &missing));
  EXPECT_EQ(missing,
            "Simulation #6 for Filename = Gone.MET not found in the present available meteo files\r\n"
            "The previous calculation will be ignored.");
  EXPECT_EQ(AgingNSeriesChosen(again), 0u);
}

}  // namespace
}  // namespace tarvik
