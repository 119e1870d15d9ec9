#pragma once
// The hourly simulation of one variant. One object per run: created on the variant, given its progress handlers,
// asked once to ExecSimulation, freed. The run walks the hours from the variant's first simulation date to 23:00 of
// its last day: the hourly step of the variant (meteo, sun, system), then the accumulation of the hour into days,
// months and the period and the hourly feed of the outputs; progress once per hour, abort after the current hour.
//
// Result: eiSIM_SimulDone (1162) when the loop ran to its end (also when the initialisations left a fatal error and
// no hour ran: the variant's error list says why), efSIM_SimulAborted (1163) when a progress handler asked to abort.
// Hourly errors never stop a run: each is dated with its hour and kept in the variant's error list.
//
// The machine is kept awake while a run is in progress (TKeepAwake), and the request is withdrawn whatever way the
// run ends, an exception included.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/core/keep_awake.h"
#include "util/core/worker_thread.h"
#include "util/text/date_type.h"

namespace tarvik {

class TSimulation;
class TSimulFichWriter;
class TVarSimulList;

// What the run needs of the variant it simulates. The run owns nothing of it; no other thread may use the variant
// while the run goes on.
class TSimulVariant {
 public:
  virtual ~TSimulVariant() = default;
  virtual TVarSimulList& VarList() = 0;
  virtual TDate DateDebS() const = 0;
  virtual TDate DateFinS() const = 0;
  virtual void SetDateFinS(const TDate& aDate) = 0;
  virtual TErrorList& ErrorList() = 0;
  virtual bool IsBatchModeActivated() const { return false; }
  virtual std::string Comment() const { return {}; }

  // Prepares every model of the run; warnings and errors go to the variant's error list (the run also appends the
  // returned record). A fatal record skips the hour loop.
  virtual tErrorRec SimulInitialisations(TSimulation& aRun) = 0;
  // The hour at the list's DateSim: meteo values, calendar flags (DayEnd, MonthEnd, SimulEnd) and the system step.
  virtual tErrorRec ExecuteSimulationStep(TSimulation& aRun) = 0;
  // The open output file of the run, or nullptr.
  virtual TSimulFichWriter* OutputFile() { return nullptr; }
  // Frees the raw text the weather data may still hold from its reading (after a user's abort).
  virtual void FreeMeteoText() {}
  // The step of the output file's lines (vaHour, vaDay or vaMonth).
  virtual uint8_t OutputStep() const { return 1; }
  // Hourly feeds after the accumulation: plots, comparison with measured data, model tests. An error (a plot that
  // cannot take the hour's values) ends the run with it.
  virtual tErrorRec HourlyOutputs() { return {}; }
  // After the loop: economic update, weather-corrected PR (not after an abort), power factor, restoring the
  // sub-arrays' modules and the scene.
  virtual void ClosingSteps(bool /*aAborted*/) {}
  virtual void SetSimDuration(uint64_t /*aMilliseconds*/) {}
  // Condenses the dated errors of the run.
  virtual void AccumSimulErrors() {}
  virtual void SetSimulationSuccessful() {}
  virtual void SetSimulationAborted() {}
  // Whether the variant holds valid results (for the log line of the run's end).
  virtual bool HasValidResults() const { return false; }
};

class TSimulation {
 public:
  explicit TSimulation(TSimulVariant& aVariant);
  ~TSimulation();
  TSimulation(const TSimulation&) = delete;
  TSimulation& operator=(const TSimulation&) = delete;

  // Handlers are called in the order they were added; an empty or repeated handler is not added, nor one added
  // from a handler's own call.
  void SetDoubleProgressHandler(const TDoubleProgressEvent& aHandler);
  // The whole run. aSimIdent names the run in the progress messages of a batch.
  tErrorRec ExecSimulation(const std::string& aSimIdent = {});
  // Progress of a long sub-computation of the initialisations.
  TProgressState ChildUpdateProgress(double aProgressFraction, const std::string& aMessage);
  // Calls the handlers (prsContinue without any).
  TProgressState CallHandlers(double aFraction, double aFraction2, const std::string& aMessage,
                              const std::string& aMessage2);
  bool HasHandlers() const { return !fHandlers.empty(); }

  // The accumulation of the hour: hour, day, month and period values, and the hourly feed of the outputs (whose
  // error it returns).
  tErrorRec AccumSimulStep();

  // Fraction of the run spent before the hour loop (initialisation stages add 0.1 each).
  double fActualProgressFrac = 0.0;
  double fChildProgressFrac = 0.0;
  std::string fChildProgressMessage;
  // Hours simulated by this run.
  int HoursSimulated() const { return fHoursSimulated; }

 private:
  std::string ProgressDetail(const std::string& aSimIdent) const;
  void HandleErrorMessages();
  // The hour's line of an open output file, at the file's step.
  tErrorRec WriteStepValues(TVarSimulList& L, TSimulFichWriter& aFile);

  TSimulVariant& fVariant;
  TDoubleProgressEventList fHandlers;
  // Within a handler's call: the list stays as it is (its handlers are called in place).
  bool fCallingHandlers = false;
  // Month ends written to a monthly output file; only whether it is 0 matters. Wide enough for any period.
  uint32_t fNoAcc = 0;
  uint64_t fTimeBeg = 0;
  int fHoursSimulated = 0;
};

// The progress text of a batch run names the variant's comment, cut to 44 characters and "..." beyond 45.
std::string BatchCommentText(const std::string& aComment);

}  // namespace tarvik
