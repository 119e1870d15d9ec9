// The ageing study's results over the years of operation: interpolation between simulated years, the yearly PR
// loss, the comparison of runs and the meteo display names, with figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tools/ageing/aging_tool.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

TAgingTool ToolWithPR(std::initializer_list<std::pair<int, double>> aYearsPR, uint32_t aSerie = 1) {
  TAgingTool t;
  uint32_t id = 0;
  for (const auto& [year, pr] : aYearsPR) {
    TSimulSpec s;
    s.fSimID = ++id;
    s.fSerieID = aSerie;
    s.fYearSim = year;
    s.PR = pr;
    s.EUseful = 1000.0 * pr;
    t.fSimulSpecList.push_back(s);
  }
  return t;
}

TEST(AgingTool, ValueInterpolatesBetweenSimulatedYears) {
  const TAgingTool t = ToolWithPR({{1, 0.80}, {6, 0.78}, {11, 0.76}});
  struct Case {
    int Year;
    double Expected;
  };
  // Year 3: 0.80 + (0.78 - 0.80) * 2/5; year 8: 0.78 - 0.02 * 2/5; beyond the last year: no value (0).
  for (const Case& c : {Case{1, 0.80}, Case{3, 0.792}, Case{6, 0.78}, Case{8, 0.772}, Case{11, 0.76}, Case{12, 0.0}})
    EXPECT_NEAR(t.Value(viPR, c.Year, 1), c.Expected, 1e-12) << "year " << c.Year;
  // A series without runs, and a series whose first run is year 2.
  EXPECT_EQ(t.Value(viPR, 3, 2), 0.0);
  const TAgingTool late = ToolWithPR({{2, 0.80}, {4, 0.78}});
  EXPECT_EQ(late.Value(viPR, 1, 1), kAgingUndefined);
  EXPECT_EQ(TAgingTool().Value(viPR, 1, 1), kAgingUndefined);
  // No series named: the last year counts every series but no run is of series 0, so there is no value (a stored
  // study read so once recursed until the stack overflowed).
  EXPECT_EQ(t.Value(viPR, 3, 0), kAgingUndefined);
  EXPECT_EQ(t.Value(viPR, 11, 0), kAgingUndefined);
  // An upper value below 0.01 gives no interpolated value.
  const TAgingTool fading = ToolWithPR({{1, 0.80}, {5, 0.005}});
  EXPECT_EQ(fading.Value(viPR, 3, 1), 0.0);
}

TEST(AgingTool, YearlyPRLossAgainstTheStartOfOperation) {
  // PR0 = 0.80 - 0.5 * (0.79 - 0.80) = 0.805; year 2: (0.79 - 0.805) / 0.805 = -1.8634 %.
  const TAgingTool t = ToolWithPR({{1, 0.80}, {2, 0.79}, {3, 0.78}});
  EXPECT_NEAR(t.YearlyLoss_PR(2, 1), (0.79 - 0.805) / 0.805, 1e-12);
  EXPECT_NEAR(t.YearlyLoss_PR(2, 1) * 100, -1.86, 0.005);
  EXPECT_NEAR(t.YearlyLoss_PR(1, 1), (0.80 - 0.805) / 0.805, 1e-12);
  const std::vector<double> losses = t.GetPRYearlyLosses();
  ASSERT_EQ(losses.size(), 3u);
  EXPECT_NEAR(losses[2], (0.78 - 0.805) / 0.805, 1e-12);
  // A study of one year has no slope to extrapolate from: undefined, never a loss computed against 0.
  EXPECT_EQ(ToolWithPR({{1, 0.80}}).YearlyLoss_PR(1, 1), kAgingUndefined);
  EXPECT_EQ(t.YearlyLoss_PR(4, 1), kAgingUndefined);
  // The economic evaluation multiplies production by 1 + loss: a year without its PR is no loss, never the
  // undefined marker.
  EXPECT_EQ(ToolWithPR({{1, 0.80}}).GetPRYearlyLosses(), std::vector<double>{0.0});
}

TEST(AgingTool, SeriesQueries) {
  TAgingTool t = ToolWithPR({{1, 0.8}, {10, 0.7}});
  TAgingTool other = ToolWithPR({{1, 0.8}, {25, 0.6}}, 2);
  t.fSimulSpecList.insert(t.fSimulSpecList.end(), other.fSimulSpecList.begin(), other.fSimulSpecList.end());
  EXPECT_EQ(t.NSeriesSim(), 2u);
  EXPECT_EQ(t.LastYear(1), 10);
  EXPECT_EQ(t.LastYear(0), 25);
  EXPECT_EQ(t.NoSerieWithMaxYear(), 2u);
  EXPECT_EQ(TAgingTool().NoSerieWithMaxYear(), 1u);
  EXPECT_TRUE(t.HasValidResults());
  // A year that failed leaves the others' results standing; none with results is no study.
  t.fSimulSpecList[1].EUseful = 0.5;
  EXPECT_TRUE(t.HasValidResults());
  for (TSimulSpec& s : t.fSimulSpecList) s.EUseful = 0.5;
  EXPECT_FALSE(t.HasValidResults());
  EXPECT_FALSE(TAgingTool().HasValidResults());
}

// The look-ups of a study of a single-year series (series 1) and a multi-year series (series 2, 2010 to 2012), and
// what sets two studies apart.
TEST(AgingTool, RunLookUpsNamesAndDifferences) {
  TAgingTool t = ToolWithPR({{1, 0.8}, {6, 0.78}});
  t.fSimulSpecList[0].fMeteoName = t.fSimulSpecList[1].fMeteoName = "Geneva_TMY.MET";
  int year = 0;
  for (const char* name : {"Data/My_Site_2010.MET", "Data/My_Site_2011.MET", "Data/My_Site_2012.MET"}) {
    TSimulSpec s;
    s.fSimID = static_cast<uint32_t>(t.fSimulSpecList.size() + 1);
    s.fSerieID = 2;
    s.fYearSim = ++year;
    s.fMeteoName = name;
    t.fSimulSpecList.push_back(s);
  }
  EXPECT_EQ(t.SimulSpecBySimID(4, 2), &t.fSimulSpecList[3]);
  EXPECT_EQ(t.SimulSpecBySimID(4, 1), nullptr);
  EXPECT_EQ(t.SimulSpecByMeteo(" geneva_tmy.met ", 6), &t.fSimulSpecList[1]);
  EXPECT_EQ(t.SimulSpecByMeteo("Geneva_TMY.MET", 2), nullptr);
  int32_t beg = -1, end = -1;
  EXPECT_TRUE(t.IsMultiMeteo(2, beg, end));
  EXPECT_EQ(beg, 2010);
  EXPECT_EQ(end, 2012);
  EXPECT_FALSE(t.IsMultiMeteo(1, beg, end));
  EXPECT_EQ(beg, 0);
  struct NameCase {
    int32_t Option, Year;
    uint32_t Serie;
    std::string Name;
    int32_t MeteoYear;
  };
  const NameCase names[] = {
      {1, 2, 2, "My_Site_2011", 2011},
      {7 | 16, 2, 2, "My Site : 2010 " + T("To") + " 2012", 2011},  // the series by its shared name and years
      {1 | 16, 6, 1, "Geneva_TMY", 0},                 // a single year keeps its own name
      {1, 3, 1, "", 0},                                // no run of that year
  };
  for (const NameCase& c : names) {
    const StringI n = t.MeteoName(c.Option, c.Year, c.Serie);
    EXPECT_EQ(n.S, c.Name) << c.Option << " " << c.Year;
    EXPECT_EQ(n.I, c.MeteoYear) << c.Option << " " << c.Year;
  }
  struct RefCase {
    const char* File;
    TDate Beg, End;
    bool Ref;
  };
  const RefCase refs[] = {
      {"Geneva_2015.MET", TDate{90, 1, 1}, TDate{90, 12, 31, 23}, true},  // dated as a typical year
      {"Geneva_PVGIS_2015.MET", TDate{15, 1, 1}, TDate{15, 12, 31}, false},
      {"Geneva_pvgis.MET", TDate{15, 1, 1}, TDate{15, 12, 31}, true},
      {"Geneva_Meteonorm.MET", TDate{15, 1, 1}, TDate{15, 12, 31}, false},
      {"Geneva.MET", TDate{90, 1, 1}, TDate{90, 12, 30}, false},
  };
  for (const RefCase& c : refs) EXPECT_EQ(TAgingTool::IsRefMeteo(c.File, c.Beg, c.End), c.Ref) << c.File;

  TAgingTool same = t;
  EXPECT_EQ(same.IsEqual(t), 0u);
  same.fSimulSpecList[4].fYearSim = 4;
  same.fNYearsSimul = 25;
  EXPECT_EQ(same.IsEqual(t), (1u << 3) | (1u << 22));
  same.fSimulSpecList.pop_back();
  same.fSimCount = 9;
  EXPECT_EQ(same.IsEqual(t), 1u | (1u << 20) | (1u << 22));
}

TEST(AgingTool, SingleSeriesOverTheYearsWithAGap) {
  TAgingTool t;
  // A new study has no years until a series is built: the study of a file without counts is the same.
  EXPECT_EQ(t.fFirstYear, 0);
  EXPECT_EQ(t.fNYearsSimul, 0);
  EXPECT_EQ(t.fGapYearSimul, 0);
  ASSERT_TRUE(t.BuildSingleSeries("Site.MET", 25, 5));
  std::vector<int> years;
  for (const TSimulSpec& s : t.fSimulSpecList) years.push_back(s.fYearSim);
  // Year 2 with year 1 (the PR at the start of operation comes from both), then every fifth and the last.
  EXPECT_EQ(years, (std::vector<int>{1, 2, 6, 11, 16, 21, 25}));
  EXPECT_EQ(t.fSimCount, 7u);
  EXPECT_EQ(t.LastYear(1), 25);
  // The last year once, also when the gap lands on it or is a single year.
  for (const auto& [n, gap, expected] : std::vector<std::tuple<int, int, std::vector<int>>>{
           {10, 5, {1, 2, 6, 10}}, {11, 5, {1, 2, 6, 11}}, {4, 1, {1, 2, 3, 4}}, {1, 3, {1}}, {2, 5, {1, 2}}}) {
    ASSERT_TRUE(t.BuildSingleSeries("Site.MET", n, gap));
    std::vector<int> got;
    for (const TSimulSpec& s : t.fSimulSpecList) got.push_back(s.fYearSim);
    EXPECT_EQ(got, expected) << n << " every " << gap;
  }
  ASSERT_TRUE(t.BuildSingleSeries("Site.MET", 25, 5));
  EXPECT_TRUE(t.fSimulSpecList[0].fMeteoPrj);
  EXPECT_FALSE(t.fSimulSpecList[1].fMeteoPrj);
  EXPECT_FALSE(t.BuildSingleSeries("Site.MET", 0, 1));
  EXPECT_FALSE(t.BuildSingleSeries("Site.MET", 10, 0));
  EXPECT_TRUE(t.fSimulSpecList.empty());
}

// A simulated year's loss of PR is told against the PR at the start of operation, which years 1 and 2 give: it
// is the same whatever the gap between the simulated years. The PR here falls faster at first (0.80 - 0.02 sqrt y).
TEST(AgingTool, ASimulatedYearsLossDoesNotDependOnTheGap) {
  const auto study = [](int aGap) {
    TAgingTool t;
    EXPECT_TRUE(t.BuildSingleSeries("Site.MET", 11, aGap));
    for (TSimulSpec& s : t.fSimulSpecList) {
      s.PR = 0.80 - 0.02 * std::sqrt(static_cast<double>(s.fYearSim));
      s.EUseful = s.E_Grid = 9000;
    }
    return t;
  };
  const TAgingTool every = study(1);
  for (int gap : {2, 5, 10}) {
    const TAgingTool t = study(gap);
    for (int32_t y : {1, 2, 11}) {
      ASSERT_TRUE(t.IsYearSimulated(y, 1)) << y << " every " << gap;
      EXPECT_NEAR(t.YearlyLoss_PR(y, 1), every.YearlyLoss_PR(y, 1), 1e-12) << y << " every " << gap;
    }
  }
  // By hand: PR1 = 0.78, PR2 = 0.77172, PR0 = 0.78 + 0.5 x 0.00828 = 0.78414; year 1 has lost -0.528 %.
  EXPECT_NEAR(every.YearlyLoss_PR(1, 1), (0.78 - 0.784142) / 0.784142, 1e-5);
}

// The variables offered are those the first year holds, as far as the system has them: a grid system its grid
// energy and overload, a stand-alone one its unused energy and battery wear; the PR (its own plot) and the available
// energy never; the user's energies with self-consumption only.
TEST(AgingTool, VariablesOfferedByTheFirstYearAndTheSystem) {
  TAgingTool t = ToolWithPR({{1, 0.8}, {2, 0.79}});
  TSimulSpec& y1 = t.fSimulSpecList[0];
  y1.E_Array = 1100;
  y1.E_Grid = 1000;
  y1.E_Avail = 1050;
  y1.EUnused = 40;
  y1.EOverLoad = 5;
  y1.GlobInc = 1800;
  y1.SOWCycl = 0.98;
  y1.E_User = 0.005;  // below 0.01: not available
  const std::vector<TVarIdent> available = t.AvailableVariables();
  EXPECT_EQ(available, (std::vector<TVarIdent>{viEUseful, viEArray, viE_Grid, viE_Avail, viEUnused, viIL_Pmax,
                                               viGlobInc, viSOWCycl, viPR}));
  const auto offered = [&](const TAgingVariantKind& aKind) {
    std::vector<TVarIdent> out;
    for (const TVarIdent v : available)
      if (AgingPertinentVariable(v, 2, available, aKind)) out.push_back(v);
    return out;
  };
  EXPECT_EQ(offered({stGrid, false, false}),
            (std::vector<TVarIdent>{viEUseful, viEArray, viE_Grid, viIL_Pmax, viGlobInc}));
  EXPECT_EQ(offered({stBattery, false, true}),
            (std::vector<TVarIdent>{viEUseful, viEArray, viEUnused, viGlobInc, viSOWCycl}));
  EXPECT_EQ(offered({stGrid, true, false}).back(), viSOWCycl);  // a grid storage wears too
  EXPECT_TRUE(offered({stNone, false, false}).empty());
  EXPECT_TRUE(AgingPertinentVariable(viPR, 0, available, {stGrid, false, false}));
  EXPECT_FALSE(AgingPertinentVariable(viEUseful, 1, available, {stGrid, false, false}));
  EXPECT_TRUE(TAgingTool().AvailableVariables().empty());
  // The study's own list, rebuilt after a study: its variables offered for the system's kind.
  EXPECT_EQ(t.SetAvailVarList(), 9);
  EXPECT_TRUE(t.IsPertinentVariable(viE_Grid, 2, {stGrid, false, false}));
  EXPECT_FALSE(t.IsPertinentVariable(viE_Avail, 0, {stGrid, false, false}));  // available, never offered
  EXPECT_FALSE(t.IsPertinentVariable(viE_User, 0, {stGrid, false, true}));    // offered, not available
  EXPECT_FALSE(TAgingTool().IsPertinentVariable(viEArray, 0, {stGrid, false, false}));
}

// The candidates the dialog offers, held by the study: the queries on them, and the comparison of the choices with
// the last study's runs (which runs were matched, bit by bit).
TEST(AgingTool, CandidatesAndTheComparisonWithTheLastStudy) {
  TAgingTool t;
  const auto candidate = [](uint32_t aSerie, int32_t aYear, const char* aFile, bool aMulti, bool aChosen) {
    TSimulSpec s;
    s.fSerieID = aSerie;
    s.fYearSim = aYear;
    s.fMeteoName = aFile;
    s.fMultYear = aMulti;
    s.fSelected = aChosen;
    return s;
  };
  t.fSimulSpecListDlg = {candidate(1, 1, "Own.MET", false, true), candidate(1, 2, "Own.MET", false, true),
                         candidate(2, 1, "Town_2010.MET", true, false), candidate(2, 2, "Town_2011.MET", true, false)};
  t.fSimulSpecListDlg[0].fMeteoPrj = true;
  EXPECT_EQ(t.NSeriesDlg(), 1u);
  EXPECT_TRUE(t.IsSingleSelected());
  EXPECT_TRUE(t.IsSingleExisting());
  EXPECT_TRUE(t.IsMeteoSelected(" own.met"));
  EXPECT_FALSE(t.IsMeteoSelected("Town_2010.MET"));
  struct DlgCase {
    const char* File;
    int32_t Year, Multi;
    int Index;  // -1: none
  };
  for (const DlgCase& c : {DlgCase{"Town_2011.MET", 2, 0, 3}, DlgCase{"Town_2011.MET", 2, 1, -1},
                           DlgCase{"TOWN_2011.MET", 2, 2, 3}, DlgCase{"Own.MET", 2, 1, 1}, DlgCase{"Own.MET", 2, 3, -1},
                           DlgCase{"Own.MET", 2, -1, -1}, DlgCase{"Own.MET", 3, 0, -1}}) {
    const TSimulSpec* found = t.SimulSpecDlgByMeteo(c.File, c.Year, c.Multi);
    EXPECT_EQ(found, c.Index < 0 ? nullptr : &t.fSimulSpecListDlg[static_cast<size_t>(c.Index)])
        << c.File << " " << c.Year << " " << c.Multi;
  }
  EXPECT_EQ(t.SimulSpecDlgByMeteoPrev("Own.MET", 1), &t.fSimulSpecListDlg[1]);

  // The last study: the two chosen years on Own.MET, 10 years every 5.
  t.fNYearsSimul = 10;
  t.fGapYearSimul = 5;
  t.fSimulSpecList = {candidate(1, 1, "Own.MET", false, false), candidate(1, 2, "Own.MET", false, false)};
  EXPECT_EQ(t.IsEqualParams(10, 5), 0u);
  EXPECT_EQ(t.NCheckUnused(), 0);
  // Another number of years and gap; one more run in the last study: bit 4 only, that run left unmatched.
  EXPECT_EQ(t.IsEqualParams(12, 4), 2u | 4u);
  t.fSimulSpecList.push_back(candidate(1, 6, "Own.MET", false, false));
  EXPECT_EQ(t.IsEqualParams(10, 5), 16u);
  EXPECT_EQ(t.NCheckUnused(), 1);
  EXPECT_FALSE(t.fSimulSpecList[2].fCheckUsed);
  EXPECT_TRUE(t.fSimulSpecList[1].fCheckUsed);
  // A chosen candidate the study has not run: bit 3; the same year of the series' file as a single year is not it.
  t.fSimulSpecList.pop_back();
  t.fSimulSpecListDlg[3].fSelected = true;
  t.fSimulSpecList.push_back(candidate(2, 2, "Town_2011.MET", false, false));
  EXPECT_EQ(t.IsEqualParams(10, 5), 8u | 16u);
  // A list empty: bit 0, nothing else compared (no run is matched).
  t.ClearSpecListDlg();
  EXPECT_EQ(t.IsEqualParams(10, 5), 1u);
  EXPECT_EQ(t.NCheckUnused(), 3);
  t.ClearSpecList();
  EXPECT_EQ(t.NCheckUnused(), 0);
}

TEST(AgingTool, DefaultChoiceFullYearsAndTheProjectsFile) {
  TAgingTool t;
  t.SetDefaultSelection();  // nothing offered: nothing chosen, no failure
  TSimulSpec a, b;
  a.fSerieID = 1;
  a.fMeteoName = "Other.MET";
  b.fSerieID = 2;
  b.fMeteoName = "Own.MET";
  b.fMeteoPrj = true;
  t.fSimulSpecListDlg = {a, b};
  t.SetDefaultSelection();
  EXPECT_FALSE(t.fSimulSpecListDlg[0].fSelected);
  EXPECT_TRUE(t.fSimulSpecListDlg[1].fSelected);
  t.fSimulSpecListDlg[1].fSaveReport = true;
  t.ClearListDlgStates();
  EXPECT_FALSE(t.fSimulSpecListDlg[1].fSelected || t.fSimulSpecListDlg[1].fSaveReport);
  // Without the project's file among them: the first.
  t.fSimulSpecListDlg[1].fMeteoPrj = false;
  t.SetDefaultSelection();
  EXPECT_TRUE(t.fSimulSpecListDlg[0].fSelected);

  struct YearCase {
    TDate Beg, End;
    bool Full;
  };
  // 1 January 0:00 to 27 December 0:00 is 360 days after: not more; one hour later it is.
  for (const YearCase& c : {YearCase{TDate{15, 1, 1, 0}, TDate{15, 12, 27, 0}, false},
                            YearCase{TDate{15, 1, 1, 0}, TDate{15, 12, 27, 1}, true},
                            YearCase{TDate{15, 1, 1, 0}, TDate{15, 12, 31, 23}, true},
                            YearCase{TDate{15, 6, 1, 0}, TDate{16, 5, 31, 23}, true}})
    EXPECT_EQ(TAgingTool::IsFullYearMeteo(c.Beg, c.End), c.Full) << DateStr(c.End, "dd/mm/yy hh");
  EXPECT_TRUE(TAgingTool::IsProjectsMeteo(" geneva_tmy.MET ", "Geneva_TMY.MET"));
  EXPECT_FALSE(TAgingTool::IsProjectsMeteo("Geneva_2015.MET", "Geneva_TMY.MET"));
  EXPECT_EQ(TAgingTool::MeteoName(7, "Data/My_Site_2015.MET").I, 2015);

  // The meteo list goes with a copy of the study; the candidates do not.
  t.fMeteoList.resize(2);
  t.fMeteoList[1].FileName = "Own.MET";
  t.fMeteoList[1].DateBeg = TDate{15, 1, 1};
  t.fMeteoList[1].DateEnd = TDate{16, 12, 31};
  const TAgingTool copy = t;
  ASSERT_EQ(copy.fMeteoList.size(), 2u);
  EXPECT_EQ(copy.fMeteoList[1].FileName, "Own.MET");
  EXPECT_EQ(copy.fMeteoList[1].YearBeg(), 2015);
  EXPECT_EQ(copy.fMeteoList[1].YearEnd(), 2016);
  EXPECT_TRUE(copy.fSimulSpecListDlg.empty());
  t.ClearMeteoList();
  EXPECT_TRUE(t.fMeteoList.empty());
}

// The study's text for the log, one block per option bit.
TEST(AgingTool, DiagnosticTextByOption) {
  TAgingTool t = ToolWithPR({{1, 0.8}, {2, 0.79}});
  t.fSimCount = 2;
  t.fNYearsSimul = 2;
  t.Flags = 2;
  t.fSimulSpecList[0].fMeteoName = "Own.MET";
  (void)t.SetAvailVarList();
  tMeteoRec m;
  m.NoFile = 1;
  m.FileName = "Own.MET";
  m.PrjMeteo = true;
  const std::vector<tMeteoRec> meteo{m};
  struct Case {
    uint32_t Options;
    std::vector<std::string> Parts;
  };
  for (const Case& c : {Case{1, {"SimCount     = 2\n", "LastYear     = 2\n", "ForceSingleYear =  True\n"}},
                        Case{2,
                             {"SimulSpecList.Count = 2\n",
                              "fMultYear = False, fSelected = False, fMeteoPrj = False, MeteoFile = Own.MET\n"}},
                        Case{4, {"List of variables effectively defined in fAvailVarList\nEUseful, PR, \n"}},
                        Case{8, {"2 items in SimulSpecList:\nSim Serie Year PrjMet MultYr Select  VCalc Report OutFile "
                                 "EUseful   PR Meteo\n",
                                 "  Own.MET\n"}},
                        Case{16, {"NoFile=  1 Own.MET", ", RefPrj\n"}}}) {
    const std::string text = t.DisplayStr(c.Options, t.fSimulSpecList, &meteo);
    for (const std::string& part : c.Parts) EXPECT_NE(text.find(part), std::string::npos) << c.Options << "\n" << text;
  }
}

TEST(SimulSpec, ComparisonTolerances) {
  TSimulSpec a;
  a.PR = 0.8;
  a.fDateBegF = TDate{23, 1, 1, 0, 0, 0};
  TSimulSpec b = a;
  b.PR = 0.80005;
  b.fDateBegF.Minute = 30;
  EXPECT_EQ(a.IsEqual(b), 0u);
  b.PR = 0.8002;
  EXPECT_EQ(a.IsEqual(b), 1u << 9);
  b = a;
  b.E_Grid = 0.2;
  b.fMeteoName = "x";
  EXPECT_EQ(a.IsEqual(b), (1u << 12) | (1u << 4));
  EXPECT_EQ(a.Value(viE_Load), kAgingUndefined);
}

TEST(SimulSpec, MeteoDisplayNames) {
  const TSimulSpec s;
  struct Case {
    const char* Name;
    int Option;
    const char* Text;
    int Year;
  };
  for (const Case& c : {Case{"/data/Meteo/My_Site_2015.MET", 7, "My Site ", 2015},
                        Case{"/data/Meteo/My_Site_2015.MET", 1, "My_Site_2015", 2015},
                        Case{"TMY_Site.MET", 7, "TMY Site", 0},
                        Case{"Site_1980.MET", 7, "Site 1980", 1980},
                        Case{"A_1_2_3_2001.MET", 7, "A 1 2 3 2001", 0}}) {
    const StringI r = s.MeteoName(c.Option, c.Name);
    EXPECT_EQ(r.S, c.Text) << c.Name << " option " << c.Option;
    EXPECT_EQ(r.I, c.Year) << c.Name << " option " << c.Option;
  }
}

}  // namespace
}  // namespace tarvik
