#pragma once
// The batch simulation dialog: which input parameters vary from run to run (one check box per batch parameter the
// variant's system offers, the exclusive ones kept apart), the batch parameter file (new, or one of the project's,
// and its separator), the save mode, and which yearly results go to the results file in which units.
//
// It edits a working copy of the variant's batch settings. OK, with batch mode on and at least one parameter
// chosen, writes the parameter file (one run "SIM_1" of the variant's present values, or the runs of the file it
// replaces) into the batch folder, tells the user to complete it in a spreadsheet, and stores the settings in the
// variant; OK otherwise leaves the variant's settings as they were. Hourly files asked for a variant without an
// output file definition open the output file dialog first; without a definition after it the dialog stays open. No result variable chosen keeps the dialog open
// on its results page. Cancel, Escape and the close box drop the copy; a file written by OK stays.
#include <functional>
#include <memory>
#include <string>

#include "project/batch/batch_simul.h"
#include "ui/framework/form_anc.h"

class QString;

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace tarvik {
class TBatchFilesManager;
class TVarSimulList;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TPathLabel;

class TResultVarSelector;
class TSimulFichForm;

inline constexpr int kBatchSimulHelpTopic = 57;

class TBatchSimulForm : public TFormAnc {
 public:
  // aFolder: the batch folder (empty: the workspace's).
  TBatchSimulForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder = {});
  ~TBatchSimulForm() override;

  // The working copy of the settings.
  TBatchSimul& Batch() { return fBatch; }
  TResultVarSelector& Selector() const { return *fSelector; }
  const std::string& Folder() const { return fFolder; }
  // The results file whose variables "Copy from result file" takes (empty: called off); unset, the open dialog.
  std::function<QString(const QString& aFolder)> ChooseResultFile;
  // The output file dialog opened by OK when the runs want hourly files the variant does not define (tests act
  // on it).
  std::function<void(TSimulFichForm&)> OnOutputFileDialog;

 protected:
  void OnExecute() override;
  int CanClose() override;
  void OnAccepted() override;
  void SetTextLanguage() override;

 private:
  QWidget* BuildFilesPage();
  QWidget* BuildParamsPage();
  QWidget* BuildResultsPage();
  // The visibility of the boxes, groups and pages, from the variant's system.
  void ApplyLayout();
  void Refresh();
  void ApplyEnabling();
  void FillParamFileCombos();
  void OnCopyParams();
  void OnCopyResultVars();
  void OpenOutputFile();

  TVCalcul& fVariant;
  std::string fFolder;
  TBatchSimul fBatch;
  std::unique_ptr<TBatchFilesManager> fFiles;
  int fNoSepar = 1;
  bool fNewFileResult = true;
  QTabWidget* fGeneral = nullptr;
  QTabWidget* fParamPages = nullptr;
  QCheckBox* fActivate = nullptr;
  QComboBox *fSepar = nullptr, *fExisting = nullptr, *fCopyFrom = nullptr, *fResults = nullptr;
  QComboBox *fEnergy = nullptr, *fIrrad = nullptr;
  QRadioButton *fNewParams = nullptr, *fExistParams = nullptr, *fOverwrite = nullptr, *fSaveAsNew = nullptr;
  QLabel *fNewParamName = nullptr, *fOutputName = nullptr;
  TPathLabel* fFolderLabel = nullptr;  // the batch folder, cut in its middle when it is wider than its room
  QWidget *fSaveGroup = nullptr, *fCopyBtn = nullptr;
  QTreeWidget* fTree = nullptr;
  QListWidget* fChosen = nullptr;
  TResultVarSelector* fSelector = nullptr;
  std::unique_ptr<TVarSimulList> fOffered;  // the runs' variables of a variant that holds none yet
};

}  // namespace tarvik::ui
