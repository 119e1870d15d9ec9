#pragma once
// The batch run of a variant: one simulation per run line of its batch parameter file, each on a work copy of the
// variant with the line's parameters applied, then the results file (the parameter file with the shown
// parameters, an error column and the yearly result variables added).
//
// Nothing process-wide changes: the batch works on its own copy of the project and variant, and the units of the
// results are the batch's own (energies and irradiations in the settings' units, else the variant's suggested energy
// unit and kWh/m²; the other results in the user's display units as the batch began), so the main thread and other
// runs go on undisturbed.
//
// The lines wait in one queue; Threads threads (the calling thread and the others of a oneTBB arena) each take the
// next line, prepare it (parameters applied, inputs checked, run objects made) and simulate it on its own copies.
// The results are written on the calling thread, in the lines' order, between its own lines. Lines whose
// parameters leave the plane, site and meteo alone share one filling of the plane-irradiance histograms. A user
// abort (Abort, or a progress answer prsAbort) stops the batch: the lines under way end after their current hour
// and get no values, the lines not started are not run, and no results file is written. A line whose parameters
// or checks fail is not simulated; its messages go into its error column and the batch goes on.
//
// The batch's copy of the variant writes no hourly file of its own: a line writes one when its HourlyFile column
// names it, into the batch's folder, without a message at its end. A line that names the file of an earlier line
// writes it under its own identifier's name beside it (lines run side by side). The file of a line aborted by the
// user is deleted: no partial file is left among the lines' results.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "project/batch/batch_simul.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/batch/batch_table.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/simulation_handling.h"
#include "util/core/error_list.h"
#include "util/core/worker_thread.h"
#include "util/text/units.h"

namespace tarvik {

class TProjet;
class TVarSimulList;
class TVCalcul;
struct TRunObjects;

struct TBatchExecOptions {
  // The folder of the parameter file, of the results file and of the lines' hourly files (the workspace's batch
  // folder by default).
  std::string BatchFolder;
  // A parameter file given by its path, instead of the settings' file in BatchFolder; the results file and the
  // hourly files then go beside it.
  std::string ParamsFile;
  int Threads = 1;
  // A slice of the run lines, 1-based and both included (0: from the first, to the last): lines FirstLine to
  // LastLine are run, the others keep their parameters only, so that slices run apart merge into one file.
  int FirstLine = 0;
  int LastLine = 0;
  // The results file by its path (replaced when it exists), instead of the next free name beside the parameter
  // file: slices that share a folder never race for a name.
  std::string ResultsPath;
  // Called on the calling thread after each line with the lines done, their count, the line's identifier and
  // whether it failed (a fatal error: no results); an answer prsAbort stops the batch.
  std::function<TProgressState(int, int, const std::string&, bool)> LineDone;
  // Called on the calling thread for each line simulated without fatal error when the settings ask for a PDF
  // report per line (SavePdfReport): the line's identifier, its work variant, the objects of its run and its
  // results. The report layer above writes it (this layer cannot).
  std::function<void(const std::string&, TVCalcul&, const TRunObjects&, TVarSimulList&)> PrintLineReport;
  // Polled by the running lines (from their threads) once an hour: true aborts the batch.
  std::function<bool()> AbortRequested;
  // Called on the calling thread, once an hour, with the progress of the line simulated on it (the calling thread
  // runs lines as the others do): the line's position among the run lines (from 0), their count, then the run's
  // own progress (stage fraction, run fraction, stage, detail naming the variant's comment and the line). The
  // shading tables computed before the lines report at the position -1 (count 0): their fraction, 0, the stage and
  // the table computation's caption. An answer prsAbort aborts the batch.
  std::function<TProgressState(int, int, double, double, const std::string&, const std::string&)> RunProgress;
};

struct TBatchExecResult {
  // Empty when the batch ran; the parameter file's fatal error; efBTM_BatchAbortedByUser after an abort.
  tErrorRec Result;
  std::string ResultsFile;  // full path; empty when none was written
  TErrorList BatchErrors;   // the aborted lines' records, one efGEN_Err per failed line
  int LinesRun = 0;
};

class TBatchExecution {
 public:
  // aVariant and its project are only read (copied at the start).
  TBatchExecution(const TVCalcul& aVariant, const TBatchSimul& aSettings);
  ~TBatchExecution();

  TBatchExecResult ExecBatch(const TBatchExecOptions& aOptions);
  // Any thread.
  void Abort() { fAbort.store(true); }
  bool Aborted() const { return fAbort.load(); }
  // The table as the batch left it (the results file's content).
  const TBatchParametersTable& Table() const { return fTable; }

  // The shading factor tables of the variant's scene computed again when they are not complete (a scene whose
  // simulation takes its linear shading): once before the lines, with the batch's progress and abort. False when
  // they could not be computed (an abort among the causes).
  static bool CalculTablesOmbrage(TVCalcul& bVariant, const TBatchExecOptions& aOptions,
                                  const std::atomic<bool>* aAbort = nullptr);
  // The progress of that computation: the fraction and the stage, then the table computation's own caption, through
  // the batch's run progress (its answer; prsContinue without one).
  static TProgressState ShdTableProgress(const TBatchExecOptions& aOptions, double aFraction,
                                         const std::string& aMessage);
  // The checks before a simulation: the project, then the scene built again when a line asks for it, then the
  // variant; duplicates removed.
  static void VerifBeforeSimul(const TProjet* aProjet, TVCalcul& aVariant, TErrorList& bErrors);

 private:
  struct TLine;
  void PrepareLine(TLine& bLine);
  // The hourly file the line's parameters ask for, in the batch's folder, one per line.
  void PrepareLineOutputFile(TLine& bLine);
  void FindSharedOutputFiles();
  // aProgress: the line runs on the calling thread and reports its hours there (null on the other threads).
  void RunLine(TLine& bLine, const TDoubleProgressEvent* aProgress);
  void FinishLine(TLine& bLine, TErrorList& bBatchErrors);
  // The lines on the batch's threads, their results written as they end.
  void RunLines(const std::vector<int>& aLines, const TBatchExecOptions& aOptions, TBatchExecResult& bOut);

  std::shared_ptr<TProjet> fProjet;
  std::unique_ptr<TVCalcul> fVCalcul;
  TBatchSimul fSettings;
  TBatchParametersTable fTable;
  tUnitIdent fEnergyUnit = uikWh;
  tUnitIdent fIrradUnit = uikWh_m2;
  bool fOptimizedSimul = false;
  // The table and the settings, which the lines' preparation and the results share.
  std::mutex fTableMutex;
  TGlobPHistoShare fHistos;
  bool fShareHistos = false;
  TDiffuseFactorsShare fDiffuse;
  bool fShareDiffuse = false;
  // Where the lines' hourly files go (the batch's folder), and the lines (table indexes) whose file an earlier
  // line of the table names too.
  std::string fOutputFolder;
  std::set<int> fSharedOutputLines;
  std::atomic<bool> fAbort{false};
  std::function<bool()> fAbortRequested;
  std::function<void(const std::string&, TVCalcul&, const TRunObjects&, TVarSimulList&)> fPrintLineReport;
  // The user's display units as the batch began, energy and irradiation the batch's own: a plain copy, so the
  // lines on their threads read no process-wide setting.
  TUnits fUnits;
  // The unit of a yearly result of that kind in the results file.
  tUnitIdent ResultUnit(tUnitVarType aType) const;
};

// The batch as the body of a simulation worker thread (give it to TSimulationHandling, on a run whose variant is in
// batch mode): the thread reports the hours of the line simulated on it and the fraction of the batch done, and
// terminating it aborts the batch after the current hour of the lines under way. The variant and settings are
// copied when the body runs; bResult receives the outcome.
TSimulationHandling::TBatchRun MakeBatchRun(const TVCalcul& aVariant, const TBatchSimul& aSettings,
                                            TBatchExecOptions aOptions, std::shared_ptr<TBatchExecResult> bResult);

}  // namespace tarvik
