#pragma once
// What the tools share to run whole simulations: a project and variant copy of their own, the checked simulation
// of such a copy with the tool's abort (the runs go side by side through RunPiecesSideBySide).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "util/core/error_list.h"

namespace tarvik {

class TDiffuseFactorsShare;
class TGlobPHistoShare;
class TProjet;
class TVCalcul;
class TVarSimulList;

struct TToolCopy {
  std::shared_ptr<TProjet> Projet;
  std::unique_ptr<TVCalcul> Variant;
};

// A project and variant of their own, copied from aSource (file names and folders kept, so that components and
// meteo files are found beside the project).
TToolCopy ToolCopyOf(const TVCalcul& aSource);

// Reads what every run of a tool needs once into a work copy: the components the array names and the project's
// meteo file (when neither the variant nor the project holds its hours). Every copy taken from this one then
// carries them instead of reading the files again. What cannot be read is left to the runs, which report it.
void PrepareToolWork(TToolCopy& bCopy);

struct TToolAbort {
  std::atomic<bool> Flag{false};
  // Polled once an hour by the running simulations (from their threads): true aborts them all.
  std::function<bool()> Asked;
};

struct TRunObjects;

// What a tool's run does besides its results.
struct TToolRunExtras {
  // The variant's own output file (when the variant defines one) written into OutputFolder, under its name with
  // OutputSuffix added before the extension; Version heads the file. An empty folder: no file.
  std::string OutputFolder, OutputSuffix, Version;
  // Given the output file's path once the run has written it.
  std::string* OutputWritten = nullptr;
  // After a run with results, while its objects live (a report made of them); called on the run's thread.
  std::function<void(TVCalcul&, const TRunObjects&, TVarSimulList&)> AfterRun;
  // Each progress report of the running simulation (the fraction of its stage, the stage's message); called on
  // the run's thread.
  std::function<void(double, const std::string&)> Progress;
  // The same reports whole: the stage's fraction, the run's own fraction over all its stages (0 to 1), the stage's
  // message and the detail (the day simulated); called on the run's thread.
  std::function<void(double, double, const std::string&, const std::string&)> Progress2;
};

// Checks the copy (project, variant), prepares and simulates it over its period; the run's messages go to
// bErrors. On success aTakeResults receives the run's variable list and true is answered. bAborted tells an
// abort (the copy then has no results). aHistos, when given, fills the array's plane-irradiance histograms for
// copies that all see the work copy's plane, site and meteo (once for all of them); aDiffuse, when given, gives
// the variant the diffuse factors of copies that all have the work copy's geometry (computed by the first).
bool SimulateToolCopy(TVCalcul& aVariant, TToolAbort& aAbort, const std::string& aIdent, TErrorList& bErrors,
                      bool& bAborted, const std::function<void(TVarSimulList&)>& aTakeResults,
                      TGlobPHistoShare* aHistos = nullptr, TDiffuseFactorsShare* aDiffuse = nullptr,
                      const TToolRunExtras* aExtras = nullptr);

}  // namespace tarvik
