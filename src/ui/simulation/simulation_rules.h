#pragma once
// What the simulation dialog decides without a window: how a variant is made ready when the dialog opens, which
// tools it offers, the summary of what will be simulated, whether closing the dialog counts as an edit of the
// variant, and the questions asked before a run.
#include <cstdint>
#include <string>
#include <vector>

#include "util/text/date_type.h"

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// The variant as the dialog found it, to tell at closing whether the user changed it.
struct TSimulationOpening {
  std::string Comment;
  uint32_t Calcul = 0;
  TDate DateDeb = kDefaultDate, DateFin = kDefaultDate;
};
TSimulationOpening SimulationOpening(const TVCalcul& aVariant);

// Whether the dialog's changes count as an edit: the comment other than by letter case or surrounding blanks, the
// day (not the hour) of a simulation date, or a calculation flag other than the output file's switch, the optimised
// run, the optimisation scans and the batch mode (which the dialog itself or the tools set).
bool SimulationVariantEdited(const TSimulationOpening& aOpening, const TVCalcul& aVariant);

// Makes the variant ready for the dialog: the optimised run on; the results of a variant saved by a version older
// than 4.3.3 dropped with its variable list, which is then built from the defaults; the results of a variant whose
// results are no longer valid dropped (its variables and their hourly choice kept: the user may have chosen them
// in this dialog before, without running); the context variables set, and the default hourly variables when none
// is kept per hour. The simulation dates brought into the meteo data's period.
void PrepareVariantForSimulation(TVCalcul& bVariant);

// The tools of the dialog the variant allows (whether each is built in is the dialog's matter).
struct TSimulationToolRules {
  bool Comparisons = false;   // measured-data variants only
  bool Batch = false;         // ordinary variants only
  bool Optimization = false;  // ordinary variants with a parameter the scans can vary
  bool Ageing = false;        // ordinary variants, not stand-alone with batteries
  bool OutputFile = false;    // the output-file definition exists
  bool SystemOverview = false;  // grid-connected and DC-grid systems
  bool Results = false;       // the variant has valid results
};
TSimulationToolRules SimulationToolRules(const TVCalcul& aVariant);

// One line of the summary: its caption, value and unit, as shown.
struct TSummaryLine {
  std::string Caption, Value, Unit;
};
struct TSimulationSummary {
  std::string Project, Site, System, Horizon;
  std::vector<TSummaryLine> Left, Right;  // four lines each (empty lines stay empty)
  bool GenericYear = false;  // the meteo data's first and last dates both in year 90
};
TSimulationSummary SimulationSummary(const TVCalcul& aVariant);

// The simulation dates brought into the meteo data's period; true when one had to change.
bool LimitSimulationDates(TVCalcul& bVariant);
// The message shown when the dates had to change: the meteo period and the advice.
std::string SimulationDatesMessage(const TVCalcul& aVariant);

// The special graphs that have no dates of their own take the simulation's, before their dialog opens; the
// variant's graph definitions are written back only when one took them. True when one did.
bool SetSpecialGraphsDates(TVCalcul& bVariant);

// The parameter file of a variant in batch mode (its name, as the batch dialog left it); empty out of batch mode.
std::string SimulationBatchFile(const TVCalcul& aVariant);

// The start of a run told to the usage statistics (recorded locally, only when they are on): the action
// ("StartSimul", a batch "StartSimulBatch") and what kind of system runs. A failure is logged, never more.
void RecordSimulationStart(const TVCalcul& aVariant, bool aBatch);

// The questions before a run, in order: shading tables of an older version (Yes computes them again), then, for a
// variant that already has results, whether to simulate it again. True to run.
bool AskBeforeRun(TVCalcul& bVariant);

}  // namespace tarvik::ui
