// The hour loop of a run and its worker thread, on a small variant whose hourly step writes the hour of the day:
// period bounds, abort after the current hour, hourly warnings, fatal initialisations, exceptions, the lines of a
// monthly output file (past 255 month ends too), a write error of the output file that leaves the run going, and the
// progress of an ageing sequence.
#include "simulation/engine/simulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "shading/shading_log_capture.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "simulation/engine/simulation_handling.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_fich_writer.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

class TSimulationYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class TTestVariant : public TSimulVariant {
 public:
  TTestVariant() {
    list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  }
  TVarSimulList& VarList() override { return list; }
  TDate DateDebS() const override { return debS; }
  TDate DateFinS() const override { return finS; }
  void SetDateFinS(const TDate& d) override { finS = d; }
  TErrorList& ErrorList() override { return errors; }
  tErrorRec SimulInitialisations(TSimulation&) override {
    list.InitSimulData(smSimul);
    return initResult;
  }
  tErrorRec ExecuteSimulationStep(TSimulation&) override {
    ++steps;
    if (slowSteps) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (throwAtStep == steps) throw std::runtime_error("model failure");
    // Global of the hour: its hour of the day in MJ/m2.
    list.SetValHSim(viGlobHor, list.DateSim.Hour);
    tErrorRec r;
    if (warnAtStep == steps || warnEveryStep) r.SetError(ewSIM_GlobHInvalid, {}, "1700 W/m2");
    return r;
  }
  TSimulFichWriter* OutputFile() override { return writer.get(); }
  uint8_t OutputStep() const override { return fich.TypeValW; }
  void SetSimulationSuccessful() override { ++successes; }
  void SetSimulationAborted() override { ++aborts; }
  void ClosingSteps(bool aAborted) override { closedAborted = aAborted; }
  void FreeMeteoText() override { ++meteoTextFreed; }

  TSimulationYearOwner owner;
  TVarSimulList list{&owner};
  TErrorList errors;
  TDate debS{23, 1, 5, 0, 0, 0};
  TDate finS{23, 1, 5, 10, 0, 0};
  tErrorRec initResult;
  int steps = 0;
  int throwAtStep = -1;
  int warnAtStep = -1;
  bool warnEveryStep = false;
  int successes = 0;
  int aborts = 0;
  bool closedAborted = false;
  int meteoTextFreed = 0;
  bool slowSteps = false;  // an hour of 1 ms, so that a progress interval passes
  TSimulFich fich;
  std::unique_ptr<TSimulFichWriter> writer;
};

TEST(Simulation, OneDayIsTwentyFourHoursToItsEnd) {
  TTestVariant v;
  TSimulation run(v);
  const tErrorRec rec = run.ExecSimulation();
  EXPECT_EQ(rec.ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 24);
  EXPECT_EQ(v.steps, 24);
  EXPECT_EQ(v.finS.Hour, 23);  // the variant keeps its last day to 23:00
  EXPECT_EQ(v.successes, 1);
  // 0 + 1 + ... + 23 = 276 MJ/m2 in the day of 5 January, and in the period.
  TVarSimul* gh = v.list.VarSimulByIdent(viGlobHor);
  EXPECT_NEAR(gh->ValueN(5, vaDay), 276.0, 1e-3);
  EXPECT_NEAR(gh->ValueN(14, vaMonth), 276.0, 1e-3);
  EXPECT_EQ(TKeepAwake::Active(), 0);
}

TEST(Simulation, FirstDateAfterTheLastSimulatesOneHour) {
  TTestVariant v;
  v.debS = TDate{23, 1, 6, 5, 0, 0};
  TSimulation run(v);
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 1);
}

// Two days: one call before the loop, then one per hour whose day fraction and detail (ending with the date) move on
// at midnight, and whose hour numbers count from the list's first hour whatever the first hour of the run; a last
// call says the run is complete.
TEST(Simulation, ProgressOncePerHourWithTheDayOfTheHour) {
  TTestVariant v;
  v.debS = TDate{23, 1, 5, 20, 0, 0};
  v.finS = TDate{23, 1, 6, 23, 0, 0};
  TSimulation run(v);
  struct TCall {
    double Day, Run;
    std::string Detail;
    int NoValH, NoValD;
  };
  std::vector<TCall> calls;
  run.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
      &calls, nullptr, [&](double f1, double f2, const std::string&, const std::string& detail) {
        calls.push_back({f1, f2, detail, v.list.NoValHSim, v.list.NoValDSim});
        return prsContinue;
      }));
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  ASSERT_EQ(calls.size(), 1u + 4 + 24 + 1);
  EXPECT_TRUE(calls[0].Detail.empty());
  EXPECT_DOUBLE_EQ(calls.back().Day, 1.0);
  EXPECT_DOUBLE_EQ(calls.back().Run, 1.0);
  const auto endsWith = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  for (size_t i = 1; i + 1 < calls.size(); ++i) {
    SCOPED_TRACE(i);
    const bool firstDay = i <= 4;
    EXPECT_DOUBLE_EQ(calls[i].Day, firstDay ? 0.0 : 0.5);
    EXPECT_DOUBLE_EQ(calls[i].Run, calls[i].Day);
    EXPECT_TRUE(endsWith(calls[i].Detail, firstDay ? "05/01/23" : "06/01/23")) << calls[i].Detail;
    // The list's period starts on 1 January at 00:00: 5 January 20:00 is hour 4 x 24 + 21, day 5.
    EXPECT_EQ(calls[i].NoValH, 4 * 24 + 20 + static_cast<int>(i));
    EXPECT_EQ(calls[i].NoValD, firstDay ? 5 : 6);
  }
}

TEST(Simulation, AbortEndsTheRunAfterTheCurrentHour) {
  struct TCase {
    int abortAtCall;  // 1: the call before the loop
    int hours;
  };
  for (TCase c : {TCase{2, 1}, TCase{1, 0}, TCase{5, 4}}) {
    SCOPED_TRACE(c.abortAtCall);
    TTestVariant v;
    TSimulation run(v);
    int calls = 0;
    run.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
        &calls, nullptr, [&](double, double, const std::string&, const std::string&) {
          return ++calls >= c.abortAtCall ? prsAbort : prsContinue;
        }));
    EXPECT_EQ(run.ExecSimulation().ErrCode, efSIM_SimulAborted);
    EXPECT_EQ(run.HoursSimulated(), c.hours);
    EXPECT_EQ(v.aborts, 1);
    EXPECT_EQ(v.successes, 0);
    EXPECT_TRUE(v.closedAborted);
    EXPECT_EQ(v.meteoTextFreed, 1);
  }
}

// The handlers are called in place every hour: one added from a handler's call is refused (it would move the
// list under the call), and every handler hears the report that another answered with an abort.
TEST(Simulation, HandlersAddedDuringTheirCallsAreRefusedAndAllHearTheAbort) {
  TTestVariant v;
  TSimulation run(v);
  int first = 0, second = 0, late = 0;
  const auto lateHandler = TDoubleProgressEvent::Make(
      &late, nullptr, [&](double, double, const std::string&, const std::string&) {
        ++late;
        return prsContinue;
      });
  run.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
      &first, nullptr, [&](double, double, const std::string&, const std::string&) {
        run.SetDoubleProgressHandler(lateHandler);
        return ++first >= 6 ? prsAbort : prsContinue;
      }));
  run.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
      &second, nullptr, [&](double, double, const std::string&, const std::string&) {
        ++second;
        return prsContinue;
      }));
  EXPECT_EQ(run.ExecSimulation().ErrCode, efSIM_SimulAborted);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(second, first);
  EXPECT_EQ(late, 0);
}

TEST(Simulation, HourlyWarningIsDatedAndTheRunGoesOn) {
  TTestVariant v;
  v.warnAtStep = 13;
  TSimulation run(v);
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 24);
  ASSERT_EQ(v.errors.Count(), 1);
  const tErrorRec rec = v.errors.GetError(1);
  EXPECT_EQ(rec.ErrCode, ewSIM_GlobHInvalid);
  EXPECT_EQ(rec.DateVal, (TDate{23, 1, 5, 12, 0, 0}));
}

// A meteo file with a doubtful value every hour: the shared log (written under a lock that the runs of a batch would
// queue on) gets the first 20 hours only, the last of them saying where the others are; the run keeps all 72.
TEST(Simulation, HourlyWarningsLogOnlyTheirFirstHours) {
  test::TTempFolder dir;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;
  RuntimeEnv().Debug = true;  // the developer lines are written
  auto log = std::make_unique<TLogFile>(dir.Path().string() + "/", 16, 20, 5, 5);
  ASSERT_TRUE(log->IsOpen());
  SetGlobalLog(std::move(log));
  TTestVariant v;
  v.warnEveryStep = true;
  v.finS = TDate{23, 1, 7, 23, 0, 0};
  TSimulation run(v);
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  CloseGlobalLog();
  RuntimeEnv() = saved;
  EXPECT_EQ(v.errors.Count(), 72);
  int logged = 0, pointers = 0, said = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // The log's method column is 20 characters wide.
      if (line.find("|ExecuteSimulationSte") != std::string::npos && line.find("ErrorCode = ") != std::string::npos)
        ++logged;
      // The step's own line: the hour's message at the normal level.
      if (line.find("|Norm|TSimulation") != std::string::npos && line.find("|ExecuteSimulationSte") != std::string::npos)
        ++said;
      if (line.find("further hours") != std::string::npos) ++pointers;
    }
  }
  EXPECT_EQ(logged, 20);
  EXPECT_EQ(said, 20);
  EXPECT_EQ(pointers, 1);

}

TEST(Simulation, FatalInitialisationSkipsTheHourLoop) {
  TTestVariant v;
  v.initResult.SetError(efSIM_InvalidMeteo);
  TSimulation run(v);
  EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 0);
  EXPECT_EQ(v.errors.Count(), 1);
}

TEST(Simulation, ExceptionLeavesTheRunAndWithdrawsKeepAwake) {
  TTestVariant v;
  v.throwAtStep = 3;
  int hookCalls = 0;
  bool awake = false;
  TKeepAwake::SetPlatformHook([&](bool a) {
    ++hookCalls;
    awake = a;
    return true;
  });
  {
    TSimulation run(v);
    EXPECT_THROW(run.ExecSimulation(), std::runtime_error);
  }
  TKeepAwake::SetPlatformHook({});
  EXPECT_EQ(TKeepAwake::Active(), 0);
  EXPECT_EQ(hookCalls, 2);
  EXPECT_FALSE(awake);
}

// A system that refuses to stay awake does not stop the run: the refusal is logged as an error.
TEST(Simulation, ARefusedKeepAwakeRequestIsLoggedAndTheRunGoesOn) {
  shading_test::TLogCapture log("keep_awake_refused");
  TTestVariant v;
  TKeepAwake::SetPlatformHook([](bool) { return false; });
  TSimulation run(v);
  const tErrorRec rec = run.ExecSimulation();
  TKeepAwake::SetPlatformHook({});
  EXPECT_EQ(rec.ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(run.HoursSimulated(), 24);
  EXPECT_NE(log.Text().find("Can not disable computer hibernation"), std::string::npos);
}

TEST(Simulation, WorkerThreadReportsAFailedRun) {
  TTestVariant v;
  v.throwAtStep = 2;
  TSimulationHandling thread(v, false);
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(thread.Failed());
  EXPECT_FALSE(thread.Aborted());
  EXPECT_EQ(TKeepAwake::Active(), 0);
}

TEST(Simulation, WorkerThreadAbortAsksOnTheMainThread) {
  TTestVariant v;
  v.finS = TDate{23, 1, 20, 0, 0, 0};
  v.slowSteps = true;
  TSimulationHandling thread(v, false);
  thread.SetSyncInterval(1);
  int calls = 0;
  thread.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
      &calls, nullptr, [&](double, double, const std::string&, const std::string&) {
        ++calls;
        return prsAbort;
      }));
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(thread.Aborted());
  EXPECT_FALSE(thread.Failed());
  EXPECT_EQ(thread.LastResult().ErrCode, efSIM_SimulAborted);
  EXPECT_GE(calls, 1);
  EXPECT_LT(v.steps, 16 * 24);  // stopped well before the end
  EXPECT_EQ(v.aborts, 1);
}

TEST(Simulation, AgeingSequenceFraction) {
  TTestVariant v;
  TSimulationHandling thread(v, true);
  // The third of ten simulations at its half: (10 - 7 - 1 + 0.5) / 10.
  thread.SetAgingParams(10, 7, "3/10");
  EXPECT_DOUBLE_EQ(thread.SequenceFraction(0.5), 0.25);
}

// The shading tables before a batch's lines: their fraction is the thread's first one, the batch's second is 0,
// whatever line the thread showed last.
TEST(Simulation, ShadingTableProgressOnTheWorkerThread) {
  TTestVariant v;
  TSimulationHandling thread(v, false);
  thread.SetBatchPosition(4, 1);
  double f1 = -1, f2 = -1;
  std::string m1, m2;
  thread.SetDoubleProgressHandler(TDoubleProgressEvent::Make(
      &f1, nullptr, [&](double a1, double a2, const std::string& s1, const std::string& s2) {
        f1 = a1, f2 = a2, m1 = s1, m2 = s2;
        return prsContinue;
      }));
  EXPECT_EQ(thread.ShdTableProgress(0.4, "Init"), prsContinue);
  EXPECT_DOUBLE_EQ(f1, 0.4);
  EXPECT_DOUBLE_EQ(f2, 0.0);
  EXPECT_EQ(m1, "Init");
  EXPECT_EQ(m2, T("CompShdFactTable"));
}

TEST(Simulation, BatchCommentIsCutBeyondFortyFiveCharacters) {
  const std::string c45(45, 'a');
  EXPECT_EQ(BatchCommentText(c45), c45);
  EXPECT_EQ(BatchCommentText(c45 + "b"), std::string(44, 'a') + "...");
}

// A monthly output file: one line per month end, the last partial month only when a month end was passed before,
// then the year line.
TEST(Simulation, MonthlyOutputFileLines) {
  struct TCase {
    TDate deb, fin;
    std::vector<std::string> dataLines;
  };
  const TCase cases[] = {
      {TDate{23, 1, 5, 0, 0, 0}, TDate{23, 1, 6, 0, 0, 0}, {"Yearly total"}},
      {TDate{23, 1, 30, 0, 0, 0}, TDate{23, 2, 1, 0, 0, 0}, {"01/01/23", "01/02/23", "Yearly total"}},
  };
  for (const TCase& c : cases) {
    test::TTempFolder tmp;
    TTestVariant v;
    v.debS = c.deb;
    v.finS = c.fin;
    v.fich.NomChemin = tmp.Path().string();
    v.fich.NomFichWr = "m.CSV";
    v.fich.TypeValW = vaMonth;
    v.fich.VarIdentWr = {viGlobHor};
    v.fich.SetSilent(true);
    v.writer = std::make_unique<TSimulFichWriter>(v.fich, v.list);
    ASSERT_TRUE(v.writer->Open(TSimulFichHeader{}).IsEmpty());
    TSimulation run(v);
    EXPECT_EQ(run.ExecSimulation().ErrCode, eiSIM_SimulDone);
    ASSERT_TRUE(v.writer->Close().IsEmpty());
    std::ifstream in(v.fich.FilePath(), std::ios::binary);
    std::string line;
    std::vector<std::string> data;
    int n = 0;
    while (std::getline(in, line))
      if (++n > 13) data.push_back(line.substr(0, line.find(';')));
    EXPECT_EQ(data, c.dataLines);
  }
}

// Month ends are counted without a limit: each of 300 of them (more than a byte counts) writes its month line.
TEST(Simulation, EveryMonthEndWritesItsLineBeyondTwoHundredAndFiftyFive) {
  test::TTempFolder tmp;
  TTestVariant v;
  v.fich.NomChemin = tmp.Path().string();
  v.fich.NomFichWr = "m.CSV";
  v.fich.TypeValW = vaMonth;
  v.fich.VarIdentWr = {viGlobHor};
  v.fich.SetSilent(true);
  v.writer = std::make_unique<TSimulFichWriter>(v.fich, v.list);
  ASSERT_TRUE(v.writer->Open(TSimulFichHeader{}).IsEmpty());
  TSimulation run(v);
  ASSERT_TRUE(v.SimulInitialisations(run).IsEmpty());
  TVarSimulList& L = v.list;
  L.DateSim = TDate{23, 1, 31, 23, 0, 0};
  L.DayEnd = L.MonthEnd = true;
  L.SimulEnd = false;
  for (int k = 0; k < 300; ++k) run.AccumSimulStep();
  ASSERT_TRUE(v.writer->Close().IsEmpty());
  std::ifstream in(v.fich.FilePath(), std::ios::binary);
  std::string line;
  int n = 0, months = 0;
  while (std::getline(in, line))
    if (++n > 13 && line.rfind("01/01/23", 0) == 0) ++months;
  EXPECT_EQ(months, 300);
}

// An hourly output file on a full disk: once its buffer of 64 kB no longer fits, the write fails; the run ends with
// that I/O error, dated with the hour whose line did not fit, and is no success. Nine months of hourly lines (6552
// lines of at least 15 characters, 98 kB) get past the buffer.
TEST(Simulation, AWriteErrorOfTheOutputFileEndsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TTestVariant v;
  v.debS = TDate{23, 1, 1, 0, 0, 0};
  v.finS = TDate{23, 9, 30, 23, 0, 0};
  v.fich.NomChemin = "/dev";
  v.fich.NomFichWr = "full";
  v.fich.TypeValW = vaHour;
  v.fich.VarIdentWr = {viGlobHor};
  v.fich.SetSilent(true);
  v.writer = std::make_unique<TSimulFichWriter>(v.fich, v.list);
  ASSERT_TRUE(v.writer->Open(TSimulFichHeader{}).IsEmpty());
  TSimulation run(v);
  const tErrorRec result = run.ExecSimulation();
  EXPECT_EQ(result.ErrCode, efIOF_ErrorWritingFile);
  // Past the first two months (64 kB at 40 B a line at most), short of the last hour.
  EXPECT_EQ(result.DateVal.Year, 23);
  EXPECT_GE(result.DateVal.Month, 3);
  EXPECT_LT(run.HoursSimulated(), 273 * 24);
  EXPECT_EQ(v.successes, 0);
  EXPECT_FALSE(v.writer->IsOpen());
  EXPECT_FALSE(v.fich.UsesHourlyFile());
}

}  // namespace
}  // namespace tarvik
