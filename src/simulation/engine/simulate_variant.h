#pragma once
// The one way a calculation variant is prepared, simulated and its results kept, for every program and window that
// runs one (the command line's commands, the desktop's run, its report and ageing windows, the tools): what differs
// between them is said by TVariantRunOptions, so that they cannot drift apart. Runs on the caller's thread; a
// window calls it from its worker, and the progress handler is the only way in while it works.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "util/core/error_rec.h"
#include "util/core/worker_thread.h"

namespace tarvik {

class TDiffuseFactorsShare;
class TErrorList;
class TGlobPHistoShare;
class TSimulPlotSet;
class TVCalcul;
class TVariantRun;
struct TVariantRunSource;

struct TVariantRunOptions {
  // Names the run in the progress messages of a batch.
  std::string Ident;
  // Prepared and checked only, no hour run: a probe of what every run of the variant needs.
  bool PrepareOnly = false;
  // Shared with other runs that see the same plane, site and meteo (PrepareVariantRun), or with the other runs of a
  // study that keep the variant's geometry (TRunObjects::DiffuseShare); none when null.
  TGlobPHistoShare* Histos = nullptr;
  TDiffuseFactorsShare* Diffuse = nullptr;
  // The variant's own output file, when it defines one, written into OutputFolder (made when missing) under its
  // name with OutputSuffix before the extension, headed by OutputVersion; never a box from the writer. An empty
  // folder: no output file, unless BeforeHours gives one of its own.
  std::string OutputFolder, OutputSuffix, OutputVersion;
  // The variant's variables as they were before the run are given back to it when the run does not simulate, so
  // that the results of the last good run stay (with their validity when FormerResultsValid); the run keeps their
  // choice of hourly values.
  bool KeepFormerResults = false;
  bool FormerResultsValid = false;
  // After the preparation and the output file, before the plots and the hours: the caller's own settings of the run
  // (an output file of its own, its notices told). False stops the run there.
  std::function<bool(TVariantRunSource&)> BeforeHours;
  // The variant's own plots read into Plots and collected through the run with the predefined plots of its system
  // kind (none when null). PlotsNotRead is told, before the hours, the error of plots that cannot be read; the run
  // goes on without them.
  TSimulPlotSet* Plots = nullptr;
  std::function<void(const tErrorRec&)> PlotsNotRead;
  // Hears the run's progress (TSimulation's protocol); prsAbort stops the run after the current hour.
  TDoubleProgressEvent Progress;
  // The run's own log lines kept off the console (TLogEchoHold): the caller tells the outcome in a line of its own.
  bool HoldLogEcho = false;
};

enum class tVariantRunEnd : uint8_t {
  NotPrepared,   // Prepared (or OutputFile) says why, or the preparation made no variables
  Stopped,       // prepared; PrepareOnly or BeforeHours ended it there
  Aborted,       // a progress handler asked to stop
  NotSimulated,  // the run's error list holds a fatal error, or no hour was simulated
  Simulated
};

struct TVariantRunOutcome {
  tVariantRunEnd End = tVariantRunEnd::NotPrepared;
  tErrorRec Prepared;    // PrepareVariantRun's record, also when it went through with a warning
  tErrorRec OutputFile;  // the variant's output file that could not be prepared
  tErrorRec Finished;    // TSimulation::ExecSimulation's: eiSIM_SimulDone or efSIM_SimulAborted
  int HoursSimulated = 0;
  // The output file the run writes, empty for none.
  std::string OutputPath;
  // The run once made, kept with its outcome: what its objects point at lives as long as it (its error list is the
  // variant's).
  std::unique_ptr<TVariantRun> Run;
  const TErrorList* Errors = nullptr;

  TVariantRunOutcome();
  TVariantRunOutcome(TVariantRunOutcome&&) noexcept;
  TVariantRunOutcome& operator=(TVariantRunOutcome&&) noexcept;
  ~TVariantRunOutcome();
  bool Simulated() const { return End == tVariantRunEnd::Simulated; }
};

// Prepares aVariant into bSource (PrepareVariantRun), gives it what aOptions ask, and simulates it over its period:
// the results go into the variant's variable list, its messages into the variant's error list, and the variant is
// handed its state at the end (see TSimulation). bSource is the caller's: once simulated, the run's objects and
// results stay there for its pictures, tables and reports. Errors are told by the outcome; an exception inside the
// hours is logged by TSimulation and goes on to the caller.
TVariantRunOutcome SimulateVariant(TVCalcul& aVariant, TVariantRunSource& bSource, const TVariantRunOptions& aOptions);

}  // namespace tarvik
