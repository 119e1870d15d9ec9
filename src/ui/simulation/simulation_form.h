#pragma once
// The simulation dialog: what a run of the current variant will simulate (project, site, horizon, system and its
// main components), the variant's comment, the simulation period within the meteo data's dates, the switch of the
// output file, and the definitions made before a run (the hourly values kept, the special graphs, the output
// file, the comparisons with measured data, the batch, optimisation and ageing tools). From here the run starts,
// or the results of the last run show; either closes the dialog.
//
//   Simulation  reads the entries back (a wrong one keeps the dialog open on it), asks the questions before a run
//               (old shading tables, a variant that has results already) and, on Yes, runs the variant through the
//               dashboard's run; the dialog then closes, also when the answer was No. A variant in batch mode asks
//               first whether to run the batch: Yes runs every line of its parameter file under the progress
//               window (abort allowed) and tells where the results file is; No leaves the batch mode and goes on
//               as an ordinary run.
//   Results     shows the last run's results over the dialog (only when the variant has valid ones) and closes
//               it: with mrSimulationResults when the results window closed so (the user loaded there a variant
//               without results), else with mrOk; a run closes it the same way.
//   Close       keeps the entries and closes; Escape and the close box do the same.
// The variant counts as edited on closing when its comment changed beyond letter case and surrounding blanks, a
// simulation date by its day, or a calculation flag other than the output file's switch.
//
// A tool whose dialog the program has not got yet shows disabled, its tooltip saying why; so does a tool the
// variant does not allow.
#include <functional>
#include <string>

#include "ui/framework/form_anc.h"
#include "ui/simulation/simulation_rules.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TAgingToolForm;
class TThreadProgressForm;

inline constexpr int kSimulationHelpTopic = 51;
inline constexpr int kSimulationMesHelpTopic = 63;
inline constexpr int kSimulationToolsHelpTopic = 116;

inline constexpr int kSimCommentId = 100;
inline constexpr int kSimDateDebId = 101;
inline constexpr int kSimDateFinId = 102;
inline constexpr int kSimOutputFileId = 114;

// The dialog's result when the user asked for the results (the run's result otherwise, mrOk).
inline constexpr int mrSimulationResults = 16;

class TSimulationForm : public TFormAnc {
 public:
  TSimulationForm(QWidget* aParent, TVCalcul& bVariant);

  // The openers the caller gives. RunVariant runs the variant and shows its results; ShowResults shows the last
  // run's results over aParent. Both answer the results window's closing code (mrSimulationResults when the user
  // loaded there a variant without results; anything else otherwise). A tool opener left unset keeps its button
  // disabled.
  std::function<int()> RunVariant;
  std::function<int(QWidget* aParent)> ShowResults;
  // The dashboard's current variant, which the results window and the optimisation tool may change: the dialog
  // takes it as its own after them. Unset: the variant given stays.
  std::function<TVCalcul*()> CurrentVariant;
  // The variant the dialog works on (the one given, or the dashboard's current one after a window changed it).
  TVCalcul& Variant() const { return *fVariant; }
  std::function<void(QWidget*, TVCalcul&)> OpenSpecialGraphs, OpenOutputFile, OpenComparisons;
  // Runs the hourly values dialog on the variant (the default opens it modally; tests reach it through this).
  std::function<void(TVCalcul&)> OpenHourlyValues;
  // The project's save of the variant (false when nothing was saved) and whether the project has changes not yet
  // saved: the ageing and optimisation tools ask at OK whether to save through it.
  std::function<bool()> SaveVariant;
  std::function<bool()> ProjectNeedsSaving;
  // Told of the ageing dialog before it runs (the tests drive it from there).
  std::function<void(TAgingToolForm&)> OnAgeingDialog;
  // Told of each aged variant the ageing tool saved beside the project's (its file name): the dashboard lists it.
  std::function<void(const std::string& aFileName)> AgedVariantSaved;
  // The folder of the batch's parameter and results files (the workspace's batch folder unless set), and what
  // opens it in the file explorer (the program's folder opener unless set).
  std::string BatchFolder;
  std::function<void(const std::string&)> OpenFolder;
  // Told of the batch's progress window before it runs; the count of the batch's threads (0: the machine's).
  std::function<void(TThreadProgressForm&)> OnBatchProgress;
  int BatchThreads = 0;

  // Escape and the close box: as Close.
  void reject() override;

  // Whether the run was started (after the questions) when the dialog closed.
  bool RunStarted() const { return fRunStarted; }
  // Whether the variant counted as edited when the dialog closed (a tool's change included).
  bool VariantEdited() const { return fEdited || fToolEdited; }

  QPushButton* SimulationButton() const { return fSimulationBtn; }
  QPushButton* ResultsButton() const { return fResultsBtn; }
  QPushButton* HourlyValuesButton() const { return fHourlyBtn; }
  QPushButton* SpecialGraphsButton() const { return fSpecialGraphsBtn; }
  QPushButton* OutputFileButton() const { return fOutputFileBtn; }
  QPushButton* ComparisonsButton() const { return fComparisonsBtn; }
  QPushButton* BatchButton() const { return fBatchBtn; }
  QPushButton* OptimizationButton() const { return fOptimizationBtn; }
  QPushButton* AgeingButton() const { return fAgeingBtn; }
  QPushButton* SystemOverviewButton() const { return fOverviewBtn; }
  QGroupBox* BatchGroup() const { return fBatchGroup; }
  QLabel* BatchFileLabel() const { return fBatchFile; }
  QPushButton* OpenBatchFolderButton() const { return fOpenBatchFolder; }
  QLineEdit* CommentEdit() const { return fComment; }
  QDateEdit* BeginDate() const { return fBegin; }
  QDateEdit* EndDate() const { return fEnd; }
  QCheckBox* BeginDefault() const { return fBeginDefault; }
  QCheckBox* EndDefault() const { return fEndDefault; }
  QCheckBox* OutputFileCheck() const { return fOutputCheck; }
  QLabel* GenericYearLabel() const { return fGenericYear; }
  // The value label of a summary line (aLeft: the left column; aLine 0..3).
  QLabel* SummaryValue(bool aLeft, int aLine) const { return (aLeft ? fLeft : fRight)[aLine].Value; }
  QLabel* SummaryCaption(bool aLeft, int aLine) const { return (aLeft ? fLeft : fRight)[aLine].Caption; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  struct TLine {
    QLabel *Caption = nullptr, *Value = nullptr, *Unit = nullptr;
  };
  QPushButton* ToolButton(const char* aName, const TTextKey& aKey);
  QLabel* fPrelimInfo = nullptr;
  void EnableTools();
  void ShowSummary();
  // The summary, the tools and the bindings shown again (after a tool, after an entry was read back).
  void Refresh();
  // Reads the entries back; false (the dialog on the wrong one) when one is refused.
  bool ReadBack();
  void FlagEdit();
  void OnSimulation();
  // The variant's batch under the progress window, then what came of it told.
  void RunBatch();
  std::string BatchFolderOrDefault() const;
  void OnResults();
  void OnHourlyValues();
  // aReadBack: the entries read back first (the tool does nothing when one is refused).
  void OnTool(bool aReadBack, const std::function<void(QWidget*, TVCalcul&)>& aOpener);
  void TakeCurrentVariant();
  // A tool's "save it now?": the project's save; true when it saved.
  bool SaveFromTool();

  TVCalcul* fVariant;
  TSimulationOpening fOpening;
  bool fRunStarted = false;
  bool fEdited = false;
  bool fToolEdited = false;
  bool fSavedInTool = false;
  bool fEditFlagged = false;

  QLineEdit* fComment = nullptr;
  QLabel *fProject = nullptr, *fSite = nullptr, *fSystem = nullptr, *fHorizon = nullptr;
  TLine fLeft[4], fRight[4];
  QGroupBox* fOutputGroup = nullptr;
  QCheckBox* fOutputCheck = nullptr;
  QDateEdit *fBegin = nullptr, *fEnd = nullptr;
  QCheckBox *fBeginDefault = nullptr, *fEndDefault = nullptr;
  QLabel* fGenericYear = nullptr;
  QGroupBox* fBatchGroup = nullptr;
  QLabel* fBatchFile = nullptr;
  QPushButton* fOpenBatchFolder = nullptr;
  QPushButton *fHourlyBtn = nullptr, *fSpecialGraphsBtn = nullptr, *fOutputFileBtn = nullptr, *fComparisonsBtn = nullptr,
              *fBatchBtn = nullptr, *fOptimizationBtn = nullptr, *fAgeingBtn = nullptr;
  QPushButton *fSimulationBtn = nullptr, *fResultsBtn = nullptr, *fCloseBtn = nullptr, *fOverviewBtn = nullptr;
};

}  // namespace tarvik::ui
