// Ageing studies of the demo variant (fixed plane, grid-connected) over four clear June days: each year of
// operation is a simulation of its own, the first year is the ordinary simulation of the aged array, a model
// without degradation keeps the energy of every year, and the results do not depend on the number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "common/temp_folder.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_fich.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "tools/ageing/aging_file.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "tools/ageing/ageing_model.h"
#include "tools/ageing/aging_runs.h"
#include "tools/demo_days_fixture.h"

namespace tarvik {
namespace {

class AgingRuns : public TDemoDaysFixture {
 protected:
  static std::unique_ptr<TObjPV> Model(double aFactor, double aRMS) { return test::AgeingModel(aFactor, aRMS); }

  // The plain simulation of a copy of the variant, the array aged to aYear (0: no degradation): E_Grid, kWh.
  double Simulate(const TObjPV* aModel, int aYear) {
    auto prj = std::make_shared<TProjet>(false);
    prj->CopyInst(*fVariant->Projet);
    prj->CheminS = fVariant->Projet->CheminS;
    prj->NomF = fVariant->Projet->NomF;
    TVCalcul v(prj);
    v.CopyInst(*fVariant);
    v.Projet = prj;
    TMainArray* array = v.GetMainArray();
    if (aYear > 0) {
      array->Ageing = CopyAgeingModel(aModel);
      EXPECT_NE(array->Ageing, nullptr);
      array->Ageing->SetParentObj(array);
      array->SetDegradation(true);
      array->SetNoYearSimul(aYear);
    } else {
      array->SetDegradation(false);
    }
    TVariantRunSource source;
    EXPECT_TRUE(PrepareVariantRun(v, source).HasNoFatalError());
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    EXPECT_TRUE(sim.ExecSimulation().HasNoFatalError());
    return source.Objects.VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  }

};

TEST_F(AgingRuns, FirstYearIsTheSimulationOfTheAgedArrayAndLaterYearsLose) {
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 11, 5));  // years 1, 2, 6 and 11
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, {});
  ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  ASSERT_EQ(r.Runs.size(), 4u);
  for (const TAgingRunOutcome& o : r.Runs) EXPECT_TRUE(o.Simulated) << "run " << o.SimID;
  const double year1 = tool.fSimulSpecList[0].E_Grid;
  EXPECT_NEAR(year1, Simulate(tool.Aging(), 1), 1e-9);
  EXPECT_NEAR(tool.fSimulSpecList[3].E_Grid, Simulate(tool.Aging(), 11), 1e-9);
  // 1 %/year: year 11 has lost about 10 % of year 1's energy, never one year scaled (the operating point moves).
  const double ratio = tool.fSimulSpecList[3].E_Grid / year1;
  EXPECT_GT(ratio, 0.86);
  EXPECT_LT(ratio, 0.93);
  EXPECT_GT(tool.fSimulSpecList[0].PR, tool.fSimulSpecList[1].PR);
  EXPECT_GT(tool.fSimulSpecList[1].PR, tool.fSimulSpecList[2].PR);
  EXPECT_GT(tool.fSimulSpecList[2].PR, tool.fSimulSpecList[3].PR);
  EXPECT_LT(tool.YearlyLoss_PR(11, 1), 0.0);
  // Each run keeps the months of its main results, no hour of them, and the study reads back with them as written.
  const TOpaqueBlock& kept = tool.fSimulSpecList[0].fVarSimulList;
  ASSERT_FALSE(kept.IsEmpty());
  std::string names;
  int variables = 0;
  for (const std::string& l : kept.Lines) {
    if (l.find("VarSimul_") != std::string::npos) names += l.substr(l.find('=') + 1) + ",", ++variables;
    EXPECT_EQ(l.find("EndOfData"), std::string::npos) << l;  // no hourly values
  }
  EXPECT_NE(names.find("EArray,"), std::string::npos) << names;
  EXPECT_NE(names.find("E_Grid,"), std::string::npos) << names;
  EXPECT_EQ(names.find("GlobHor,"), std::string::npos) << names;
  EXPECT_LE(variables, 8);
  // The run's diagnostic text counts and names the variables it keeps, read back from what it stores.
  const std::string shown = tool.fSimulSpecList[0].DisplayStr(4);
  EXPECT_EQ(shown.rfind("fVarSimulIist.count = ", 0), 0u) << shown;
  for (const char* name : {"\nEArray ", "\nE_Grid ", "\nPR "})
    EXPECT_NE(shown.find(name), std::string::npos) << name << shown;
  TAgingTool back;
  ASSERT_TRUE(ReadAgingToolBlock(WriteAgingToolBlock(tool, 2), back).HasNoFatalError());
  ASSERT_EQ(back.fSimulSpecList.size(), 4u);
  EXPECT_EQ(back.fSimulSpecList[0].fVarSimulList.Lines.size(), kept.Lines.size());
  EXPECT_EQ(WriteAgingToolBlock(back, 2).Lines, WriteAgingToolBlock(tool, 2).Lines);
}

// The stand-alone demo's battery set to a worn start: the first year starts from that wear (not from a new
// battery), and the second from the wear the first reached at its last hour.
TEST_F(AgingRuns, TheBatterysWearGoesFromTheSetStartToTheNextYear) {
  LoadOverFourJuneDays("Greensboro_StandAlone.PRJ");
  TSysteme* sys = fVariant->SystemeObj();
  ASSERT_NE(sys, nullptr);
  ASSERT_TRUE(sys->UsesBattery());
  sys->SOWCyclesBeg = 0.9;
  sys->SOWStaticBeg = 0.8;
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 2, 1));  // years 1 and 2
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, {});
  ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  ASSERT_EQ(tool.fSimulSpecList.size(), 2u);
  const TSimulSpec& first = tool.fSimulSpecList[0];
  const TSimulSpec& second = tool.fSimulSpecList[1];
  // Four days wear a battery by a small fraction: each year ends just below where it started.
  EXPECT_LT(first.SOWCyclEnd, 0.9);
  EXPECT_GT(first.SOWCyclEnd, 0.89);
  EXPECT_LT(first.SOWStatEnd, 0.8);
  EXPECT_GT(first.SOWStatEnd, 0.79);
  EXPECT_LT(second.SOWCyclEnd, first.SOWCyclEnd);
  EXPECT_GT(second.SOWCyclEnd, first.SOWCyclEnd - 0.01);
  EXPECT_LT(second.SOWStatEnd, first.SOWStatEnd);
  EXPECT_GT(second.SOWStatEnd, first.SOWStatEnd - 0.01);
}

TEST_F(AgingRuns, NoDegradationKeepsTheEnergyOfEveryYear) {
  TAgingTool tool;
  tool.SetAging(Model(0.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 20, 19));
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, {});
  ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  const double plain = Simulate(nullptr, 0);
  ASSERT_GT(plain, 10.0);
  // Every year gives the first year's energy; the first year is the plain simulation but for the degraded
  // module's own fit (within 0.05 %), and no mismatch is booked for modules that do not disperse.
  const double first = tool.fSimulSpecList[0].E_Grid;
  EXPECT_NEAR(first, plain, 5e-4 * plain);
  for (const TSimulSpec& s : tool.fSimulSpecList) EXPECT_NEAR(s.E_Grid, first, 1e-9 * plain) << "year " << s.fYearSim;
}

// A variant last simulated over one of the four days: every year of the study still runs over the meteo data's
// whole period, one run after the other as side by side, and never over the variant's own single day.
TEST_F(AgingRuns, EveryYearRunsOverTheWholeMeteoWhateverPeriodTheVariantWasGiven) {
  TAgingTool whole;
  whole.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(whole.BuildSingleSeries("", 2, 1));  // years 1 and 2
  ASSERT_EQ(RunAgingStudy(*fVariant, whole, {}).Result.ErrCode, ecNone);
  fVariant->DateDebSPrev = fVariant->DateDebS = TDate{23, 6, 20, 0, 0, 0};
  fVariant->DateFinSPrev = fVariant->DateFinS = TDate{23, 6, 20, 23, 0, 0};
  const double oneDay = Simulate(whole.Aging(), 1);
  ASSERT_GT(oneDay, 1.0);
  ASSERT_GT(whole.fSimulSpecList[0].E_Grid, 3.5 * oneDay);
  for (int threads : {1, 2}) {
    TAgingTool tool;
    tool.SetAging(Model(1.0, 0.0));
    ASSERT_TRUE(tool.BuildSingleSeries("", 2, 1));
    TAgingRunOptions options;
    options.Threads = threads;
    const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, options);
    ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
    for (size_t i = 0; i < tool.fSimulSpecList.size(); ++i)
      EXPECT_NEAR(tool.fSimulSpecList[i].E_Grid, whole.fSimulSpecList[i].E_Grid, 1e-9)
          << threads << " threads, year " << tool.fSimulSpecList[i].fYearSim;
  }
}

TEST_F(AgingRuns, ParallelRunsGiveTheSequentialResults) {
  TAgingTool seq;
  seq.SetAging(Model(0.8, 0.4));
  ASSERT_TRUE(seq.BuildSingleSeries("", 6, 1));
  TAgingTool par = seq;
  std::atomic<int> reported{0};
  TAgingRunOptions four;
  four.Threads = 4;
  four.RunDone = [&reported](int aDone, int aCount, const TSimulSpec& aRun) {
    EXPECT_EQ(aCount, 6);
    EXPECT_TRUE(aRun.fYearSim >= 1 && aRun.fYearSim <= 6);
    reported = aDone;
  };
  const TAgingStudyResult a = RunAgingStudy(*fVariant, seq, {});
  const TAgingStudyResult b = RunAgingStudy(*fVariant, par, four);
  ASSERT_EQ(a.Result.ErrCode, ecNone);
  ASSERT_EQ(b.Result.ErrCode, ecNone);
  EXPECT_EQ(reported.load(), 6);
  for (size_t i = 0; i < seq.fSimulSpecList.size(); ++i) {
    EXPECT_EQ(seq.fSimulSpecList[i].IsEqual(par.fSimulSpecList[i]), 0u) << "run " << i + 1;
    EXPECT_EQ(seq.fSimulSpecList[i].E_Grid, par.fSimulSpecList[i].E_Grid) << "run " << i + 1;
  }
  EXPECT_GT(seq.fSimulSpecList[0].E_Grid, seq.fSimulSpecList[5].E_Grid);
}

// The progress of a study, as its window's two bars show it: the running year's own fraction, and the study's,
// which runs on with each year while they go one after the other (a list of one run: from 0 to 1 with it) and
// counts the years ended while they go side by side; the second text names the running year.
TEST_F(AgingRuns, TheStudysProgressRunsWithItsYears) {
  struct TCase {
    int Threads, Years;
  };
  for (const TCase c : {TCase{1, 1}, TCase{1, 3}, TCase{3, 3}}) {
    TAgingTool tool;
    tool.SetAging(Model(1.0, 0.0));
    ASSERT_TRUE(tool.BuildSingleSeries("", c.Years, 1));
    tool.fFirstYear = 1;
    tool.fNYearsSimul = c.Years;
    struct TReport {
      double Run, Study;
      std::string Text2;
    };
    std::mutex lock;
    std::vector<TReport> reports;
    TAgingRunOptions o;
    o.Threads = c.Threads;
    o.RunProgress = [&](double aRun, double aStudy, const std::string&, const std::string& aText2) {
      std::lock_guard<std::mutex> l(lock);
      reports.push_back({aRun, aStudy, aText2});
    };
    const std::string at = std::to_string(c.Threads) + " threads, " + std::to_string(c.Years) + " years";
    ASSERT_EQ(RunAgingStudy(*fVariant, tool, o).Result.ErrCode, ecNone) << at;
    ASSERT_FALSE(reports.empty()) << at;
    const double n = c.Years;
    double last = 0;
    std::set<std::string> captions;
    for (const TReport& r : reports) {
      EXPECT_TRUE(r.Run >= 0 && r.Run <= 1) << at;
      EXPECT_GE(r.Study, last - 1e-12) << at;
      last = r.Study;
      // Side by side: the years ended over the years; one after the other: the years ended and the running one's
      // own fraction, over the years.
      const double ended = c.Threads > 1 ? r.Study * n : r.Study * n - r.Run;
      EXPECT_NEAR(ended, std::round(ended), 1e-9) << at;
      EXPECT_TRUE(std::round(ended) >= 0 && std::round(ended) <= n) << at << ": " << ended;
      const size_t dash = r.Text2.rfind(" - " + T("Year_fem", toCapital) + ": ");
      ASSERT_NE(dash, std::string::npos) << r.Text2;
      captions.insert(r.Text2.substr(r.Text2.rfind(" / ")));
      captions.insert(r.Text2.substr(r.Text2.find(": ", dash + 3)));
    }
    EXPECT_EQ(captions.count(" / " + std::to_string(c.Years)), 1u) << at;
    for (const TSimulSpec& s : tool.fSimulSpecList)
      EXPECT_EQ(captions.count(": " + std::to_string(s.fYearSim) + " / " + std::to_string(c.Years)), 1u) << at;
    if (c.Threads == 1) {
      EXPECT_LT(reports.front().Study, 0.5 / n) << at;
      EXPECT_NEAR(reports.back().Study, 1.0, 1e-12) << at;
      EXPECT_NEAR(reports.back().Run, 1.0, 1e-12) << at;
      // Within the first year the study moves with the year itself.
      if (c.Years == 1) {
        for (const TReport& r : reports) EXPECT_NEAR(r.Study, r.Run, 1e-12) << at;
      }
    }
  }
}

TEST_F(AgingRuns, AbortKeepsFormerValuesAndSaysSo) {
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 5, 1));
  for (TSimulSpec& s : tool.fSimulSpecList) s.E_Grid = -1;
  TAgingRunOptions o;
  o.Threads = 2;
  o.AbortRequested = [] { return true; };
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, o);
  EXPECT_EQ(r.Result.ErrCode, efGEN_Abort);
  for (size_t i = 0; i < r.Runs.size(); ++i) {
    EXPECT_TRUE(r.Runs[i].Aborted) << "run " << i + 1;
    EXPECT_EQ(tool.fSimulSpecList[i].E_Grid, -1) << "run " << i + 1;
  }
}

// Two runs that ask to be saved, in a project folder that holds only the variant's own name: the first free
// names in the project's order, Greensboro_Demo.VC1 and .VC2, one file each with its own year.
TEST_F(AgingRuns, TwoSavedRunsTakeTwoNames) {
  test::TTempFolder dir;
  fVariant->CheminS = dir.Path().string() + "/";
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 2, 1));
  ASSERT_EQ(tool.fSimulSpecList.size(), 2u);
  for (TSimulSpec& s : tool.fSimulSpecList) s.fSaveVCalcul = true;
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, {});
  ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  ASSERT_EQ(r.Runs.size(), 2u);
  EXPECT_EQ(r.Runs[0].SavedName, "Greensboro_Demo.VC1");
  EXPECT_EQ(r.Runs[1].SavedName, "Greensboro_Demo.VC2");
  auto text = [&](const std::string& aName) {
    std::ifstream in(dir.Path() / aName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string first = text("Greensboro_Demo.VC1"), second = text("Greensboro_Demo.VC2");
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  EXPECT_NE(first, second) << "each file holds its own year's variant";
}

// The year that asks for them writes the variant's output file under a name of its own and has its report made
// of its own results; the year that does not, neither.
TEST_F(AgingRuns, AYearWritesItsOwnOutputFileAndReport) {
  test::TTempFolder dir;
  fVariant->NomF = "Greensboro_Demo.VC0";
  TSimulFich def(fVariant.get());
  def.NomFichWr = "Demo_Monthly.CSV";
  def.VarIdentWr = {viGlobHor, viE_Grid};
  def.UnitWE = uikWh;
  def.UnitWR = uikWh_m2;
  def.TypeValW = vaMonth;
  def.SetOutputOn(true);
  WriteSimulFichBlock(def, fVariant->SimulFich, 2);
  fVariant->SetBit(kVCBitSimulFich, true);
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 6, 5));  // years 1, 2 and 6
  tool.fSimulSpecList[2].fOutputFile = tool.fSimulSpecList[2].fSaveReport = true;
  TAgingRunOptions o;
  o.Threads = 2;
  o.OutputFolder = dir.Path().string() + "/";
  o.Version = "7.0.0";
  std::vector<std::pair<std::string, double>> reports;
  o.PrintRunReport = [&](const std::string& aName, TVCalcul&, const TRunObjects&, TVarSimulList& aResults,
                         std::string& bPath) {
    reports.emplace_back(aName, aResults.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0));
    bPath = aName + ".pdf";
    return tErrorRec{};
  };
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, o);
  ASSERT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"Demo_Monthly_3_Yr_06.CSV"});
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "Demo_Monthly_3_Yr_06.CSV"), 0u);
  EXPECT_EQ(r.Runs[2].OutputPath, (dir.Path() / "Demo_Monthly_3_Yr_06.CSV").string());
  EXPECT_TRUE(r.Runs[0].OutputPath.empty());
  EXPECT_TRUE(r.Runs[1].OutputPath.empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "Greensboro_Demo_VC0_3_Yr_06");
  EXPECT_NEAR(reports[0].second, tool.fSimulSpecList[2].E_Grid, 1e-6);
  EXPECT_EQ(r.Runs[2].ReportPath, "Greensboro_Demo_VC0_3_Yr_06.pdf");
}

// A run on a meteo file that is found nowhere fails, said by its name, and keeps its former values; the runs on
// the project's meteo go on and the study stands. Only a study where no run ran fails as a whole.
TEST_F(AgingRuns, ARunOnAMissingMeteoFileFailsByItsName) {
  TAgingTool tool;
  tool.SetAging(Model(1.0, 0.0));
  ASSERT_TRUE(tool.BuildSingleSeries("", 2, 1));
  TSimulSpec other = tool.fSimulSpecList[0];
  other.fSimID = 3;
  other.fSerieID = 2;
  other.fMeteoName = "Nowhere_2001.MET";
  other.E_Grid = -1;
  tool.fSimulSpecList.push_back(other);
  const TAgingStudyResult r = RunAgingStudy(*fVariant, tool, {});
  EXPECT_EQ(r.Result.ErrCode, ecNone) << r.Result.EMessage;
  ASSERT_EQ(r.Runs.size(), 3u);
  EXPECT_TRUE(r.Runs[0].Simulated);
  EXPECT_TRUE(r.Runs[1].Simulated);
  EXPECT_GT(tool.fSimulSpecList[1].E_Grid, 10.0);
  EXPECT_FALSE(r.Runs[2].Simulated);
  EXPECT_EQ(tool.fSimulSpecList[2].E_Grid, -1);
  const tErrorRec why = AgingRunFailure(r.Runs[2]);
  EXPECT_NE(why.EMessage.find("Nowhere_2001"), std::string::npos) << why.EMessage << " / " << why.ErrCode;
  EXPECT_EQ(AgingRunFailure(r.Runs[0]).ErrCode, ecNone);
  // The years that ran are the study's results: it has some.
  EXPECT_TRUE(tool.HasValidResults());

  TAgingTool none;
  none.SetAging(Model(1.0, 0.0));
  none.fSimulSpecList = {other};
  const TAgingStudyResult failed = RunAgingStudy(*fVariant, none, {});
  EXPECT_EQ(failed.Result.ErrCode, efGEN_Error);
  EXPECT_NE(failed.Result.EMessage.find("Nowhere_2001"), std::string::npos) << failed.Result.EMessage;
  EXPECT_FALSE(none.HasValidResults());
}

TEST(AgingNames, SavedVariantNamesAreFixedAndNeverTaken) {
  // Only the names: the folder of the demo project holds VC0, VC2 and VC3.
  auto prj = std::make_shared<TProjet>(false);
  TVCalcul v(prj);
  v.NomF = "Greensboro_Demo.VC0";
  v.CheminS = (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects").string() + "/";
  const std::vector<std::string> names = ReserveAgingVariantNames(v, 40);
  ASSERT_EQ(names.size(), 40u);
  EXPECT_EQ(names[0], "Greensboro_Demo.VC1");
  EXPECT_EQ(names[1], "Greensboro_Demo.VC4");
  EXPECT_EQ(names[2], "Greensboro_Demo.VC5");
  // Past the 36 names of "VC", the next letter.
  EXPECT_EQ(names[33], "Greensboro_Demo.VD0");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 40u);
}

// The progress says which run ended: its meteo file, its year of operation (a multi-year series' calendar year) of
// the study's years.
TEST(AgingNames, TheProgressCaptionOfARun) {
  TSimulSpec s;
  s.fMeteoName = "Site_TMY.MET";
  s.fYearSim = 5;
  const std::string head = T("MeteoData", toCapital) + ": ";
  EXPECT_EQ(AgingRunCaption(s, 25), head + "Site_TMY - " + T("Year_fem", toCapital) + ": 5 / 25");
  s.fMeteoName = "Town_2003.MET";
  s.fMultYear = true;
  s.fYearSim = 3;
  s.fDateBegF = MakeTDate(3, 1, 1, 0, 0, 0);
  EXPECT_EQ(AgingRunCaption(s, 5), head + "Town_2003 - " + T("Year_fem", toCapital) + ": 2003 / 5");
}

}  // namespace
}  // namespace tarvik
