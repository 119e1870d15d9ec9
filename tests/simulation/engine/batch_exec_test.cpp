// The batch run of a variant from a parameter file: each run line simulated on its own copy with its plane tilt,
// the results file with the parameter file's layout plus the error and result columns, a line with an invalid
// value reported in its error column while the others run, and a user abort that stops the batch.
//
// The fixture is the demo variant (fixed plane, grid-connected) over four clear June days at Greensboro
// (36.1 deg N), its plane flat and tilted 20, 30 and 40 deg. At the solstice the sun culminates 12.7 deg from the
// zenith, so at noon the beam meets planes tilted 20, 30 and 40 deg at 7.3, 17.3 and 27.3 deg: cosines 0.992,
// 0.955, 0.889. With the isotropic sky (view factors 0.970, 0.933, 0.883) the flatter plane always gathers more,
// the one at 40 deg about 10 % less than the one at 20 deg.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/developer_boxes.h"
#include "common/temp_folder.h"
#include "meteo/meteo.h"
#include "project/batch/batch_simul.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/batch_exec.h"
#include "simulation/engine/batch_exec_fixture.h"
#include "simulation/engine/simulation_handling.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_fich.h"
#include "tarvik/build_info.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using BatchExec = TBatchExecFixture;

TEST_F(BatchExec, TiltsGiveTheResultsFile) {
  WriteParams("SIM_1;0.0;flat\r\nSIM_2;20.0;low\r\nSIM_3;30.0;mid\r\nSIM_4;40.0;high");
  for (int threads : {1, 3}) {
    TBatchExecution exec(*fVariant, fSettings);
    std::vector<std::string> seen;
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.Threads = threads;
    o.LineDone = [&](int, int, const std::string& aIdent, bool aFailed) {
      EXPECT_FALSE(aFailed) << aIdent;
      seen.push_back(aIdent);
      return prsContinue;
    };
    const TBatchExecResult r = exec.ExecBatch(o);
    ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    EXPECT_EQ(r.LinesRun, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"SIM_1", "SIM_2", "SIM_3", "SIM_4"}));
    // The first results file takes the parameter file's number, the next one a free name.
    EXPECT_EQ(std::filesystem::path(r.ResultsFile).filename().string(),
              threads == 1 ? "Demo_BatchResults_0.CSV" : "Demo_BatchResults_1.CSV");
    const std::vector<std::string> lines = Lines(r.ResultsFile);
    // The header stays, the instruction lines are gone, the columns follow the parameters.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "\xEF\xBB\xBF" + T("BatchParFileTitle1") + ";;;;;");  // UTF-8, with its mark
    EXPECT_EQ(lines[3], T("Project_") + ";;Greensboro_Demo.PRJ;;;");
    EXPECT_EQ(lines[6], "Ident;Plane;Simul;Error;E_Grid;GlobInc");
    EXPECT_EQ(lines[7], ";tilt;Comment;;kWh;kWh/m\xC2\xB2");
    EXPECT_EQ(lines[8], ";[deg];;;;");
    EXPECT_EQ(lines[14], ";;;;;");
    EXPECT_EQ(lines.back(), ";;;;;");  // the closing instruction removed, the empty lines kept
    const TBatchParametersTable& t = exec.Table();
    ASSERT_EQ(t.SIMLines().size(), 4u);
    std::vector<double> eGrid, inc;
    for (int l : t.SIMLines()) {
      eGrid.push_back(Num(t.GetResultVar(viE_Grid, l)));
      inc.push_back(Num(t.GetResultVar(viGlobInc, l)));
    }
    // The flat plane receives the horizontal global: 4 days of sum(900 sin(pi (h - 5.5) / 13), h = 6..18)
    // = 4 x 7.4666 kWh/m², written with four significant digits.
    EXPECT_EQ(t.GetResultVar(viGlobInc, t.SIMLines()[0]), "29.87");
    for (size_t k = 1; k < 4; ++k) {
      EXPECT_GT(eGrid[k - 1], eGrid[k]) << k;
      EXPECT_GT(inc[k - 1], inc[k]) << k;
    }
    EXPECT_GT(inc[3] / inc[1], 0.82);
    EXPECT_LT(inc[3] / inc[1], 0.97);
  }
}

TEST_F(BatchExec, InvalidValueFillsTheErrorColumnAndTheOthersRun) {
  WriteParams("SIM_1;20.0;low\r\nSIM_2;steep;bad\r\nSIM_3;40.0;high");
  TBatchExecution exec(*fVariant, fSettings);
  // The line that fails is told as failed to the caller, the others as run.
  std::vector<std::pair<std::string, bool>> told;
  const TBatchExecResult r = exec.ExecBatch(OptionsTelling(told));
  ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
  EXPECT_EQ(r.LinesRun, 2);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"SIM_1", false}, {"SIM_2", true}, {"SIM_3", false}}));
  const TBatchParametersTable& t = exec.Table();
  const std::vector<int>& L = t.SIMLines();
  ASSERT_EQ(L.size(), 3u);
  EXPECT_NE(t.GetErrorMess(L[1]).find("steep"), std::string::npos) << t.GetErrorMess(L[1]);
  EXPECT_EQ(t.GetErrorMess(L[1]).find(';'), std::string::npos);
  EXPECT_EQ(t.GetResultVar(viE_Grid, L[1]), "");
  EXPECT_GT(Num(t.GetResultVar(viE_Grid, L[0])), 0);
  EXPECT_GT(Num(t.GetResultVar(viE_Grid, L[2])), 0);
  // One record per failed line in the batch list, naming the line.
  ASSERT_EQ(r.BatchErrors.NError_Code(efGEN_Err), 1);
  EXPECT_NE(r.BatchErrors.GetFirst(esFatal).EMessage.find("SIM_2"), std::string::npos);
  EXPECT_FALSE(r.ResultsFile.empty());
}

// A parameter file cut inside its last line (a copy stopped short): that half line is not run on the variant's own
// values for what it lost, and says why; a last line ended by the file's end but whole still runs.
TEST_F(BatchExec, HalfLineAtTheEndOfACutFileIsNotRun) {
  struct TCase {
    const char* name;
    const char* text;  // the whole file after its title lines
    std::vector<std::pair<std::string, bool>> told;
  };
  const TCase cases[] = {
      {"cut before the comment", "SIM_1;20.0;low\r\nSIM_2;40.0", {{"SIM_1", false}, {"SIM_2", true}}},
      {"cut inside the tilt", "SIM_1;20.0;low\r\nSIM_2;4", {{"SIM_1", false}, {"SIM_2", true}}},
      {"whole without its line break", "SIM_1;20.0;low\r\nSIM_2;40.0;high", {{"SIM_1", false}, {"SIM_2", false}}},
  };
  for (const TCase& c : cases) {
    WriteParamsFile(c.text);
    TBatchExecution exec(*fVariant, fSettings);
    std::vector<std::pair<std::string, bool>> told;
    const TBatchExecResult r = exec.ExecBatch(OptionsTelling(told));
    EXPECT_EQ(told, c.told) << c.name;
    const std::vector<int>& L = exec.Table().SIMLines();
    ASSERT_EQ(L.size(), 2u) << c.name;
    if (c.told[1].second) {
      EXPECT_NE(exec.Table().GetErrorMess(L[1]).find("ends inside this line"), std::string::npos)
          << c.name << ": " << exec.Table().GetErrorMess(L[1]);
      EXPECT_EQ(exec.Table().GetResultVar(viE_Grid, L[1]), "") << c.name;
      EXPECT_EQ(r.LinesRun, 1) << c.name;
    } else {
      EXPECT_EQ(r.LinesRun, 2) << c.name;
    }
  }
}

TEST_F(BatchExec, AbortAfterTheFirstLineStopsTheBatch) {
  WriteParams("SIM_1;20.0;low\r\nSIM_2;30.0;mid\r\nSIM_3;40.0;high");
  TBatchExecution exec(*fVariant, fSettings);
  TBatchExecOptions o;
  o.BatchFolder = fDir.Path().string();
  o.LineDone = [](int aDone, int, const std::string&, bool) { return aDone == 1 ? prsAbort : prsContinue; };
  const TBatchExecResult r = exec.ExecBatch(o);
  EXPECT_EQ(r.Result.ErrCode, efBTM_BatchAbortedByUser);
  EXPECT_EQ(r.LinesRun, 1);
  EXPECT_TRUE(r.ResultsFile.empty());
  EXPECT_FALSE(std::filesystem::exists(fDir.Path() / "Demo_BatchResults_0.CSV"));
  const TBatchParametersTable& t = exec.Table();
  EXPECT_GT(Num(t.GetResultVar(viE_Grid, t.SIMLines()[0])), 0);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(t.GetResultVar(viE_Grid, t.SIMLines()[i]), "");
    EXPECT_EQ(t.GetErrorMess(t.SIMLines()[i]), "");
  }
}

// The units of the results are the batch's own: energies in MWh when the settings ask for them (the same
// energy as in kWh, over 1000), irradiation in kWh/m² when they leave it open.
TEST_F(BatchExec, ResultsInTheBatchsUnits) {
  WriteParams("SIM_1;20.0;low");
  std::vector<double> eGrid;
  for (const tUnitIdent unit : {uikWh, uiMWh}) {
    fSettings.SetEnergyUnits(unit);
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    const TBatchExecResult r = exec.ExecBatch(o);
    ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    const TBatchParametersTable& t = exec.Table();
    EXPECT_EQ(t.Table().GetEntry(4, t.TitleLine() + 1), unit == uikWh ? "kWh" : "MWh");
    EXPECT_EQ(t.Table().GetEntry(5, t.TitleLine() + 1), "kWh/m²");
    eGrid.push_back(std::stod(t.GetResultVar(viE_Grid, t.SIMLines()[0])));
  }
  EXPECT_NEAR(eGrid[1] * 1000, eGrid[0], 0.5);  // MWh with three decimals: within half a kWh
}

// Save mode 3 writes every line's variant under a free name of the variant's folder, never over the variant the
// batch started from; save mode 1 writes none.
TEST_F(BatchExec, SaveModeWritesTheLinesVariants) {
  WriteParams("SIM_1;20.0;low\r\nSIM_2;30.0;mid");
  const std::filesystem::path source =
      std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Projects/Greensboro_Demo.VC0";
  auto bytes = [](const std::filesystem::path& aFile) {
    std::ifstream f(aFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (const uint8_t mode : {1, 3}) {
    test::TTempFolder variants;
    std::filesystem::copy_file(source, variants.Path() / "Greensboro_Demo.VC0");
    fVariant->CheminS = variants.Dir();
    fSettings.SetSaveMode(mode);
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    const TBatchExecResult r = exec.ExecBatch(o);
    ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(variants.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(bytes(variants.Path() / "Greensboro_Demo.VC0"), bytes(source));
    if (mode == 1) {
      EXPECT_EQ(names, std::vector<std::string>{"Greensboro_Demo.VC0"});
    } else {
      ASSERT_EQ(names.size(), 3u);
      for (const std::string& n : names) EXPECT_TRUE(n.starts_with("Greensboro_Demo.VC")) << n;
    }
  }
}

// An abort asked while a line runs: it stops after its current hour, gets neither values nor error text, its record
// of the run's abort joins the batch's list, and no further line starts. An abort asked before any line starts
// starts none, on any number of threads.
TEST_F(BatchExec, AbortDuringTheLinesLeavesThemEmpty) {
  WriteParams("SIM_1;20.0;low\r\nSIM_2;30.0;mid\r\nSIM_3;40.0;high");
  struct Case {
    const char* Name;
    int Threads;
    bool FromTheStart;
    int LinesAborted;
  };
  for (const Case c : {Case{"asked during the first line", 1, false, 1}, Case{"asked before any line, 1 thread", 1, true, 0},
                       Case{"asked before any line, 3 threads", 3, true, 0}}) {
    SCOPED_TRACE(c.Name);
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.Threads = c.Threads;
    // The abort is asked once the first line reports its first hour: with one thread, no other line is running.
    std::atomic<bool> running{c.FromTheStart};
    o.RunProgress = [&](int, int, double, double, const std::string&, const std::string&) {
      running.store(true);
      return prsContinue;
    };
    o.AbortRequested = [&] { return running.load(); };
    const TBatchExecResult r = exec.ExecBatch(o);
    EXPECT_EQ(r.Result.ErrCode, efBTM_BatchAbortedByUser);
    EXPECT_EQ(r.LinesRun, 0);
    EXPECT_EQ(r.BatchErrors.NError_Code(efSIM_SimulAborted), c.LinesAborted);
    EXPECT_TRUE(r.BatchErrors.HasErrorCode(efBTM_BatchAbortedByUser));
    const TBatchParametersTable& t = exec.Table();
    for (int l : t.SIMLines()) {
      EXPECT_EQ(t.GetResultVar(viE_Grid, l), "");
      EXPECT_EQ(t.GetErrorMess(l), "");
    }
  }
}

// A parameter file without run lines simulates nothing and still gives its results file.
TEST_F(BatchExec, NoRunLineGivesAnEmptyResultsFile) {
  WriteParams("sim_1;20.0;lower-case ident is no run");
  TBatchExecution exec(*fVariant, fSettings);
  TBatchExecOptions o;
  o.BatchFolder = fDir.Path().string();
  const TBatchExecResult r = exec.ExecBatch(o);
  EXPECT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
  EXPECT_EQ(r.LinesRun, 0);
  EXPECT_TRUE(std::filesystem::exists(r.ResultsFile)) << r.ResultsFile;
}

// A results file that cannot be written (its folder does not exist): the user is warned of the file, not told the
// batch completed with results to be found there.
TEST_F(BatchExec, AResultsFileNotWrittenIsWarnedInsteadOfCompleted) {
  WriteParams("SIM_1;20.0;flat");
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable);
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.ResultsPath = (fDir.Path() / (writable ? "" : "missing") / "Results.CSV").string();
    test::TDeveloperBoxes boxes;
    const TBatchExecResult r = exec.ExecBatch(o);
    boxes.End();
    EXPECT_EQ(r.LinesRun, 1);
    EXPECT_EQ(r.BatchErrors.HasErrorCode(efBTM_OpenSaveFileError), !writable);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string expected = writable ? T("BatchExecutionCompleted") + ": " + T("BatchExecutionCompleted")
                                          : T("Warning") + ": " + T("BatchErrorsInParameters");
    EXPECT_EQ(boxes.shown[0].rfind(expected, 0), 0u) << boxes.shown[0];
    if (!writable) {
      EXPECT_NE(boxes.shown[0].find(T("PleaseCarefullyCheckFile")), std::string::npos) << boxes.shown[0];
    }
  }
}

TEST_F(BatchExec, ParameterFileFaultsEndTheBatchBeforeAnyRun) {
  const struct {
    const char* Name;
    std::string Text;  // empty: no file
    TErrorCode Code;
  } cases[] = {
      {"missing file", "", efIOF_ErrorReadingFile},
      {"no tilt column", "Ident;Simul\r\n;Comment\r\n;\r\nSIM_1;x\r\n", efBTM_NoColumnForParameter},
      {"unknown title", "Ident;Plane;Simul;Wind\r\n;tilt;Comment;speed\r\n;;;\r\nSIM_1;20;x;3\r\n",
       efBTM_ColTitleNotRecognized},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(fDir.Path() / fSettings.ParamsFileName);
    if (!c.Text.empty()) std::ofstream(fDir.Path() / fSettings.ParamsFileName, std::ios::binary) << c.Text;
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    const TBatchExecResult r = exec.ExecBatch(o);
    EXPECT_EQ(r.Result.ErrCode, c.Code) << c.Name;
    EXPECT_EQ(r.LinesRun, 0) << c.Name;
    EXPECT_TRUE(r.ResultsFile.empty()) << c.Name;
  }
}

// The hourly files the lines' HourlyFile column names: the variant defines its own file (hourly E_Grid), which the
// batch's copy leaves off; the lines write theirs into the batch's folder.
class BatchHourlyFiles : public TBatchExecFixture {
 protected:
  void SetUp() override {
    TBatchExecFixture::SetUp();
    TSimulFich def(fVariant.get());
    def.NomFichWr = "Variant.CSV";
    def.VarIdentWr = {viE_Grid};
    def.UnitWE = uikWh;
    def.TypeValW = vaHour;
    def.SetOutputOn(true);
    WriteSimulFichBlock(def, fVariant->SimulFich, 2);
    fVariant->SetBit(kVCBitSimulFich, true);
    fSettings.SetUsedParams({piFixedTilt, piComment, piHourlyFile});
  }
  void WriteLines(const std::string& aRuns) {
    WriteParams(aRuns, "Ident;Plane;Simul;Create hourly\r\n;tilt;Comment;file\r\n;[deg];;File name");
  }
  // The batch folder's files besides the parameter file, sorted.
  std::vector<std::string> Written() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(fDir.Path()))
      if (e.path().filename() != fSettings.ParamsFileName) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The sum of a file's hourly E_Grid (its second field) over its data lines, and their number.
  static std::pair<double, int> HourlySum(const std::filesystem::path& aFile) {
    const std::vector<std::string> lines = Lines(aFile.string());
    double sum = 0;
    int n = 0;
    for (size_t i = 13; i < lines.size(); ++i) {
      const size_t sep = lines[i].find(';');
      if (sep == std::string::npos) continue;
      sum += std::stod(lines[i].substr(sep + 1));
      ++n;
    }
    return {sum, n};
  }
};

// A line naming a file writes that line's hours into it; a line naming none writes none, nor does the variant's own
// file appear; a line naming an earlier line's file writes its own beside it and says so; on one thread and three.
TEST_F(BatchHourlyFiles, EachLineNamingAFileWritesItsOwnHours) {
  WriteLines("SIM_1;20.0;low;Line1.CSV\r\nSIM_2;30.0;mid;\r\nSIM_3;40.0;high;line1.csv");
  test::TTempFolder results;
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    for (const std::string& f : Written()) std::filesystem::remove(fDir.Path() / f);
    TBatchExecution exec(*fVariant, fSettings);
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.ResultsPath = results.File("Results.CSV");
    o.Threads = threads;
    const TBatchExecResult r = exec.ExecBatch(o);
    ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
    ASSERT_EQ(r.LinesRun, 3);
    ASSERT_EQ(Written(), (std::vector<std::string>{"Line1.CSV", "line1_SIM_3.csv"}));
    const TBatchParametersTable& t = exec.Table();
    const std::vector<int>& L = t.SIMLines();
    EXPECT_EQ(Lines((fDir.Path() / "Line1.CSV").string()).front(), std::string("TARVIK ") + build_info::kVersion);
    // Each file holds its own line's 96 hours (hourly energies in W): their sum is the line's E_Grid over the period
    // (in kWh, 4 significant digits).
    for (const auto& [file, line] : {std::pair{"Line1.CSV", L[0]}, std::pair{"line1_SIM_3.csv", L[2]}}) {
      const auto [sum, hours] = HourlySum(fDir.Path() / file);
      EXPECT_EQ(hours, 96) << file;
      const double year = Num(t.GetResultVar(viE_Grid, line));
      EXPECT_NEAR(sum / 1000, year, 0.001 * year) << file;
    }
    EXPECT_NE(t.GetErrorMess(L[2]).find("line1_SIM_3.csv"), std::string::npos) << t.GetErrorMess(L[2]);
    EXPECT_EQ(t.GetErrorMess(L[0]).find("hourly file"), std::string::npos) << t.GetErrorMess(L[0]);
  }
}

// A line aborted by the user leaves no partial file: neither the file it named nor its temporary one, and a file of
// that name written before stays as it was.
TEST_F(BatchHourlyFiles, AnAbortedLineLeavesNoPartialFile) {
  WriteLines("SIM_1;20.0;low;Line1.CSV\r\nSIM_2;30.0;mid;Line2.CSV");
  std::ofstream(fDir.Path() / "Line1.CSV", std::ios::binary) << "earlier";
  TBatchExecution exec(*fVariant, fSettings);
  TBatchExecOptions o;
  o.BatchFolder = fDir.Path().string();
  std::atomic<bool> running{false};
  o.RunProgress = [&](int, int, double, double, const std::string&, const std::string&) {
    running.store(true);
    return prsContinue;
  };
  o.AbortRequested = [&] { return running.load(); };
  const TBatchExecResult r = exec.ExecBatch(o);
  ASSERT_EQ(r.Result.ErrCode, efBTM_BatchAbortedByUser);
  ASSERT_EQ(r.BatchErrors.NError_Code(efSIM_SimulAborted), 1);
  EXPECT_EQ(Written(), std::vector<std::string>{"Line1.CSV"});
  EXPECT_EQ(Lines((fDir.Path() / "Line1.CSV").string()), std::vector<std::string>{"earlier"});
}

// The batch as the body of the simulation worker thread: it runs every line, or stops after the first when the
// progress handler on the main thread answers abort.
class TBatchModeVariant : public TSimulVariant {
 public:
  TVarSimulList& VarList() override { return fList; }
  TDate DateDebS() const override { return {}; }
  TDate DateFinS() const override { return {}; }
  void SetDateFinS(const TDate&) override {}
  TErrorList& ErrorList() override { return fErrors; }
  bool IsBatchModeActivated() const override { return true; }
  tErrorRec SimulInitialisations(TSimulation&) override { return {}; }
  tErrorRec ExecuteSimulationStep(TSimulation&) override { return {}; }

 private:
  TVarSimulList fList{nullptr};
  TErrorList fErrors;
};

TEST_F(BatchExec, WorkerThreadRunsTheBatch) {
  WriteParams("SIM_1;0.0;flat\r\nSIM_2;20.0;low\r\nSIM_3;30.0;mid\r\nSIM_4;40.0;high");
  for (const bool abort : {false, true}) {
    TBatchModeVariant mode;
    auto result = std::make_shared<TBatchExecResult>();
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    o.Threads = 2;
    TSimulationHandling thread(mode, false, MakeBatchRun(*fVariant, fSettings, o, result));
    thread.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
        &o, nullptr, [abort](double, double, const std::string&, const std::string&) {
          return abort ? prsAbort : prsContinue;
        }));
    thread.Start();
    thread.WaitFor();
    EXPECT_FALSE(thread.Failed()) << abort;
    if (abort) {
      EXPECT_EQ(result->Result.ErrCode, efBTM_BatchAbortedByUser);
      // The first report comes from the hours of the line the batch's own thread runs: that line stops after its
      // hour. The other thread may have ended lines of the queue meanwhile (as many as the first line's preparation
      // lasted), but none starts after the abort, and a line stopped is never counted as run.
      // Lines this short may all end before the first report reaches the main thread on a loaded machine (the
      // pool thread may even take every line before the batch's own thread takes one): then the abort finds no line
      // running and only the batch's end tells it. That an abort stops the line it meets is shown, without a
      // thread's timing, by AbortDuringTheLinesLeavesThemEmpty.
      const int stopped = result->BatchErrors.NError_Code(efSIM_SimulAborted);
      EXPECT_LE(result->LinesRun + stopped, 4) << result->LinesRun;
      EXPECT_TRUE(result->ResultsFile.empty());
    } else {
      EXPECT_TRUE(result->Result.IsEmpty()) << result->Result.EMessage;
      EXPECT_EQ(result->LinesRun, 4);
      EXPECT_FALSE(result->ResultsFile.empty());
    }
  }
}

// A real variant's run with its batch mode on: the worker thread runs the variant's batch in place of the run, and
// the hours of the line on the thread show the batch's progress text (the line's comment, which its parameter
// sets, and its identifier). With the batch mode off the same thread simulates the variant alone.
TEST_F(BatchExec, WorkerThreadRunsTheBatchOfAVariantInBatchMode) {
  WriteParams("SIM_1;0.0;flat\r\nSIM_2;20.0;low");
  for (const bool batchMode : {true, false}) {
    TVariantRunSource source;
    ASSERT_TRUE(PrepareVariantRun(*fVariant, source).HasNoFatalError());
    source.Objects.BatchMode = batchMode;
    TVariantRun run(source.Objects);
    auto result = std::make_shared<TBatchExecResult>();
    TBatchExecOptions o;
    o.BatchFolder = fDir.Path().string();
    // The hours of the lines as they reach the thread (run fraction, detail), and the thread's own last detail.
    std::vector<std::pair<double, std::string>> hours;
    o.RunProgress = [&](int aPosition, int aCount, double, double aRunFraction, const std::string&,
                        const std::string& aDetail) {
      hours.emplace_back((aPosition + aRunFraction) / aCount, aDetail);
      return prsContinue;
    };
    TSimulationHandling thread(run, false, MakeBatchRun(*fVariant, fSettings, o, result));
    std::string lastDetail;
    thread.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
        &lastDetail, nullptr, [&](double, double, const std::string&, const std::string& aDetail) {
          lastDetail = aDetail;
          return prsContinue;
        }));
    thread.Start();
    thread.WaitFor();
    ASSERT_FALSE(thread.Failed()) << batchMode;
    const std::string text = T("Simulation", toCapital | toSpaceAfter);
    auto shown = [&](const std::string& aPrefix) {
      return std::any_of(hours.begin(), hours.end(), [&](const auto& h) { return h.second.starts_with(aPrefix); });
    };
    if (batchMode) {
      EXPECT_EQ(result->LinesRun, 2);
      EXPECT_FALSE(result->ResultsFile.empty());
      // Each line on the worker thread in turn; the day of the hour after the line's comment and identifier.
      EXPECT_TRUE(shown(text + "\"flat\" - SIM_1 - 19/06/23")) << (hours.empty() ? "" : hours.back().second);
      EXPECT_TRUE(shown(text + "\"low\" - SIM_2 - 22/06/23"));
      EXPECT_TRUE(std::any_of(hours.begin(), hours.end(), [](const auto& h) { return h.first > 0.9; }));
      EXPECT_FALSE(fVariant->HasValidResults());  // the variant itself is not simulated
    } else {
      EXPECT_TRUE(hours.empty());
      EXPECT_EQ(result->LinesRun, 0);
      EXPECT_TRUE(result->ResultsFile.empty());
      EXPECT_TRUE(fVariant->HasValidResults());
      EXPECT_EQ(lastDetail.find('"'), std::string::npos) << lastDetail;
    }
  }
}

// A batch line simulates its meteo data's whole period, whatever period the variant was given: the flat plane of a
// variant set to one of the four days still gathers the four days' 29.87 kWh/m².
TEST_F(BatchExec, LinesRunTheMeteoDatasWholePeriod) {
  WriteParams("SIM_1;0.0;flat");
  fVariant->DateDebS = TDate{23, 6, 20, 0, 0, 0};
  fVariant->DateFinS = TDate{23, 6, 20, 23, 0, 0};
  TBatchExecution exec(*fVariant, fSettings);
  TBatchExecOptions o;
  o.BatchFolder = fDir.Path().string();
  const TBatchExecResult r = exec.ExecBatch(o);
  ASSERT_TRUE(r.Result.IsEmpty()) << r.Result.EMessage;
  EXPECT_EQ(exec.Table().GetResultVar(viGlobInc, exec.Table().SIMLines()[0]), "29.87");
}

}  // namespace
}  // namespace tarvik
