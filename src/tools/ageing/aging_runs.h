#pragma once
// The runs of an ageing study: each run of the tool's list is one ordinary yearly simulation of its own copy of
// the variant, with the PV array aged to the run's year of operation and the run's meteo file. Runs are spread
// over a oneTBB arena; a battery's wear is carried from one run to the next of its series, so the runs of a
// series with a battery go one after the other while series and batteryless runs go side by side. The results
// do not depend on the number of threads.
//
// The variant given is only read: a work copy is made once (without ageing tool of its own, with the study's
// degradation model switched on), and every run copies that work copy. The names of the variants saved are
// fixed before any run starts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/ageing/aging_tool.h"
#include "util/core/error_list.h"
#include "util/core/error_rec.h"

namespace tarvik {

struct TRunObjects;
class TVCalcul;
class TVarSimulList;

struct TAgingRunOptions {
  // Threads of the arena (1: every run in list order on the calling thread).
  int Threads = 1;
  // Polled once an hour by the running simulations (from their threads): true aborts the study.
  std::function<bool()> AbortRequested;
  // Called under a lock each time a run ends, with the runs done, their count and the run that ended.
  std::function<void(int, int, const TSimulSpec&)> RunDone;
  // Called from the running simulations' threads at each of their progress reports, for a window of two bars: the
  // running simulation's own fraction; the study's, (runs ended + that fraction) / runs while the runs go one after
  // the other (one thread, or one series carrying its battery's wear), runs ended / runs while they go side by side;
  // the simulation's message; its detail followed by " - " and the running run's caption (AgingRunCaption).
  std::function<void(double, double, const std::string&, const std::string&)> RunProgress;
  // The folder the runs that ask for it write the variant's output file into (each under the variant's output
  // name with AgingRunSuffix added), and the program's version for its header; empty: no run writes one.
  std::string OutputFolder, Version;
  // The report of a run that asks for one, written by the layer above from the run's work variant, objects and
  // results, under the name given (AgingReportName): its path, or the reason it failed. Called from the runs'
  // threads, one report at a time.
  std::function<tErrorRec(const std::string& aName, TVCalcul&, const TRunObjects&, TVarSimulList&, std::string& bPath)>
      PrintRunReport;
};

// The progress caption of a run: its meteo file, its year (a multi-year series' calendar year) and the study's last
// year of operation ("Meteo data: Site_TMY - Year: 5 / 25").
std::string AgingRunCaption(const TSimulSpec& aRun, int32_t aLastYear);

// What a run's files add to the variant's names: "_" + the run's number, "_Yr_" and its year of operation on two
// digits ("_3_Yr_06").
std::string AgingRunSuffix(const TSimulSpec& aRun);
// The report file's name of a run (no folder, no extension): the variant file's name with its "." as "_", then
// the run's suffix ("Farm.VC0", run 3 of year 6: "Farm_VC0_3_Yr_06").
std::string AgingReportName(const std::string& aVariantFile, const TSimulSpec& aRun);

struct TAgingRunOutcome {
  uint32_t SimID = 0;
  bool Simulated = false;   // the run ended with results
  bool Aborted = false;
  TErrorList Errors;        // the run's own messages (checks, simulation, saving)
  std::string SavedName;    // the variant file written, when the run asked for one
  std::string ReportPath;   // the report written, when the run asked for one
  std::string OutputPath;   // the output file written, when the run asked for one
};

// The first message of a run that stopped it (fatal or worse); empty when none.
tErrorRec AgingRunFailure(const TAgingRunOutcome& aRun);

struct TAgingStudyResult {
  // efGEN_Abort after an abort; efGEN_Error (with the first run's message) when no run was simulated; else empty,
  // the runs that failed saying why in their outcomes.
  tErrorRec Result;
  std::vector<TAgingRunOutcome> Runs;  // one per run, in the list's order
};

// The study the variant holds (its degradation parameters among them, their parent the variant's PV array), as
// the ageing dialog starts from it and the command line runs it: an empty study when the variant has none. The
// caller sets the runs.
tErrorRec AgingToolOfVariant(TVCalcul& aVariant, TAgingTool& bTool);

// Runs the tool's list on copies of aVariant and stores each run's results in bTool's runs. Runs that fail or
// are aborted keep their former values; the study goes on past a run that fails.
TAgingStudyResult RunAgingStudy(const TVCalcul& aVariant, TAgingTool& bTool, const TAgingRunOptions& aOptions);

// The names the saved variants of a study take, one per run that asks for it (in list order): free variant
// file names of the project beside aVariant's file, none taken twice. Fewer names than asked when the project's
// variant names are exhausted.
std::vector<std::string> ReserveAgingVariantNames(const TVCalcul& aVariant, int aCount);

}  // namespace tarvik
