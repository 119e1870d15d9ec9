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

#include <QPointer>

#include "project/batch/batch_simul.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_control.h"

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
class TDirectory;
class TVarSimulList;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TResultVarSelector;
class TSimulFichForm;

inline constexpr int kBatchSimulHelpTopic = 57;

// The used-in-batch flag of one batch parameter, read and written through an object's getter and setter.
using TParIdentBooleanGetter = std::function<bool(tParIdent aParIdent)>;
using TParIdentBooleanSetter = std::function<void(tParIdent aParIdent, bool aValue)>;

// Binds a check box to the used-in-batch flag of one parameter. Without a setter the box is never read back; without
// a getter it shows nothing, and every read-back counts as a change. A check box holds no invalid entry: the
// read-back is always valid. Unlike the framework's check-box binding it also reads a box the user cannot see: the
// boxes of one parameter on other pages show the same flag at every refresh, so reading them changes nothing.
class TTransferControlParamBoolCheckB : public TTransferControl {
 public:
  TTransferControlParamBoolCheckB(int aID, tParIdent aParIdent, TParIdentBooleanSetter aSetter,
                                  TParIdentBooleanGetter aGetter, QCheckBox* aCheckBox);
  QCheckBox* GetControl() const { return fCheckBox.data(); }
  // Another check box only; anything else is refused with "<class>, trying to assign an invalid control type :
  // <its class>" in Message(). The refusal is an answer, not an exception: the controller that moves a binding to
  // another control reads it (TTransferController::SetControl), as for every binding of the framework.
  bool SetControl(QWidget* aControl) override;
  bool HasControl() const override { return fCheckBox != nullptr; }
  tParIdent ParIdent() const { return fParIdent; }

 protected:
  void DoStoreVariable() override;
  bool DoRestoreVariable() override;
  const char* ClassName() const override { return "TTransferControlParamBoolCheckB"; }

 private:
  tParIdent fParIdent;
  TParIdentBooleanSetter fSetter;
  TParIdentBooleanGetter fGetter;
  QPointer<QCheckBox> fCheckBox;
};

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

 public:
  // Binds aControl to the working copy's flag of aParIdent; the box shows, and takes clicks, only when the
  // parameter applies to the variant.
  TTransferControlParamBoolCheckB* AddRecParIdentBoolCheckB(int aID, tParIdent aParIdent, QCheckBox* aControl);

 private:
  // The batch folder in its label: cut at its end with "..." and whole in the tip when it is wider than the label.
  void BatchFilesTabResize();
  // The results combo box: the new file first (tag 100), then the folder's results files of the project (tag k,
  // their place in the listing).
  void FillResultFiles();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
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
  int fNoFichResult = 0;
  std::unique_ptr<TDirectory> fBatchResultDir;  // the folder's results files
  QTabWidget* fGeneral = nullptr;
  QTabWidget* fParamPages = nullptr;
  QCheckBox* fActivate = nullptr;
  QComboBox *fSepar = nullptr, *fExisting = nullptr, *fCopyFrom = nullptr, *fResults = nullptr;
  QComboBox *fEnergy = nullptr, *fIrrad = nullptr;
  QRadioButton *fNewParams = nullptr, *fExistParams = nullptr, *fOverwrite = nullptr, *fSaveAsNew = nullptr;
  QLabel *fNewParamName = nullptr, *fOutputName = nullptr;
  QLabel* fFolderLabel = nullptr;  // the batch folder
  QWidget* fFilesPage = nullptr;
  QWidget *fSaveGroup = nullptr, *fCopyBtn = nullptr;
  QTreeWidget* fTree = nullptr;
  QListWidget* fChosen = nullptr;
  TResultVarSelector* fSelector = nullptr;
  std::unique_ptr<TVarSimulList> fOffered;  // the runs' variables of a variant that holds none yet
};

}  // namespace tarvik::ui
