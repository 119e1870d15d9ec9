#pragma once
// The dashboard of the open project: its variants (choose, copy, delete), the state of each input area of the
// variant as a light, the check message before a run, the orientation dialog, the run under the progress window
// and the results summary, the report options and the report. The dialogs of the other input areas come with later
// versions: their buttons are shown disabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "ui/framework/caption_list.h"
#include "ui/session/project_session.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::ui {

class TThreadProgressForm;
class TPerspectiveForm;
class TShadingsForm;
class TResultForm;
class TSettingsForm;
class TSimulationForm;
class TSimulFichForm;
class TSimulPlotDefForm;
class TVariantManageForm;

class TProjectForm : public QWidget {
 public:
  TProjectForm(QWidget* aParent, TProjectSession& aSession);
  ~TProjectForm() override;

  // Shows the session's project and variant again (after an open, a copy ...).
  void Refresh();
  // The dashboard's captions in the current language, and its state shown again (F9 in the main window).
  void SetTextLanguage();
  // Runs the variant under the progress window; its result (trDone, trAborted, trFailed). A run not started from
  // the simulation dialog is recorded as a quick one.
  int RunVariant(bool aFromSimulationDialog = false);
  // The simulation dialog on the variant, from which the run starts (the Simulation button).
  void OpenSimulation();
  // When the variant has unsaved changes, asks whether to save: false when the user cancels or the save fails
  // (the message says why), so that the caller keeps the project open.
  bool ConfirmDiscardChanges();

  // What the user is asked: a question (yes/no/cancel: QMessageBox::StandardButton) or told.
  std::function<int(const QString&)> Ask;
  std::function<void(const QString&)> Tell;
  // How the changes are saved when the user answers Yes (the home window's Save: a template asks for a name); the
  // session's own Save when unset. False when nothing was saved.
  std::function<bool()> SaveChanges;
  // Called with the progress window of a run once it refreshes (tests abort from there).
  std::function<void(TThreadProgressForm&)> OnRunProgress;
  // Called with the progress window of a run before its work starts (tests hold the work's reports there).
  std::function<void(TThreadProgressForm&)> OnRunStart;
  // Told of the results window before it runs (the tests drive it from there).
  std::function<void(TResultForm&)> OnResultsWindow;
  // Told of the variants' management before it runs (the tests drive it from there).
  std::function<void(TVariantManageForm&)> OnManageDialog;
  // Told of the simulation dialog before it runs (the tests drive it from there).
  std::function<void(TSimulationForm&)> OnSimulationDialog;
  // Told of the output file dialog the simulation dialog opens, before it runs (the tests drive it from there).
  std::function<void(TSimulFichForm&)> OnOutputFileDialog;
  // Told of the simulation plots dialog the simulation dialog opens, before it runs (the tests drive it from there).
  std::function<void(TSimulPlotDefForm&)> OnSimulPlotDialog;
  // Told of the near shadings dialog before it runs (the tests drive it from there).
  std::function<void(TShadingsForm&)> OnNearShadingsDialog;
  // Told of the 3D editor that dialog opens, before it runs (the tests drive it from there).
  std::function<void(TPerspectiveForm&)> OnNearShadingsEditor;
  // Whether a run opens the results window (the tests read the results from the session).
  bool ShowResultsAfterRun = true;
  // The recycle folder of deleted variants.
  std::string RecycleDir;

  QLineEdit* ProjectTitleEdit() const { return fProjectTitle; }
  QComboBox* VariantCombo() const { return fVariants; }
  QPushButton* RunButton() const { return fRun; }
  QPushButton* ResultsButton() const { return fResults; }
  QPushButton* CopyButton() const { return fCopy; }
  QPushButton* DeleteButton() const { return fDelete; }
  QPushButton* ManageButton() const { return fManage; }
  QPushButton* ImportVariantButton() const { return fImport; }
  // The variant file the import takes (full path; empty calls it off). Unset: the variant selection dialog.
  std::function<std::string()> ChooseImportedVariant;
  QPushButton* PlaneButton() const { return fPlane; }
  QPushButton* ProjectSettingsButton() const { return fSettingsBtn; }
  // Told of the project settings dialog before it runs (the tests drive it from there).
  std::function<void(TSettingsForm&)> OnSettingsDialog;
  QPushButton* HorizonButton() const { return fHorizon; }
  QPushButton* ModuleLayoutButton() const { return fModuleLayoutBtn; }
  QPushButton* NearShadingsButton() const { return fNearShadingsBtn; }
  QPushButton* DetailedLossesButton() const { return fLossesBtn; }
  QPushButton* ReportButton() const { return fReportBtn; }
  QPushButton* SiteButton() const { return fSiteBtn; }
  QPushButton* UserNeedsButton() const { return fNeedsBtn; }
  QPushButton* DomesticUseButton() const { return fDomesticBtn; }
  QPushButton* WaterUseButton() const { return fWaterBtn; }
  QPushButton* SystemButton() const { return fSystemBtn; }
  QPushButton* GridStorageButton() const { return fGridStorageBtn; }
  QPushButton* SystemAddButton() const { return fSystemAddBtn; }
  QPushButton* EconomicsButton() const { return fEcoBtn; }
  QComboBox* SiteCombo() const { return fSite; }
  QComboBox* MeteoCombo() const { return fMeteo; }
  QLabel* CheckLabel() const { return fCheck; }
  const std::vector<QLabel*>& Lights() const { return fLights; }
  QString LastMessage() const { return fLastMessage; }

 private:
  // A dialog changed what the variant's run accumulates (its results were reset with it).
  void VariantResultsReset();
  void OnVariantChosen(int aIndex);
  // The session's SelectVariant under the busy cursor.
  tErrorRec SelectVariantBusy(int aIndex);
  void OnCopy();
  void OnDelete();
  void OnManageVariants();
  void OnImportVariant();
  void OnPlane();
  // The project's own settings (albedo, design temperatures, limits of the checks): a change is one of the project.
  void OnProjectSettings();
  void OnHorizon();
  void OnDetailedLosses();
  // The report options of the current variant, then its report in the preview.
  void OnReport();
  void OnModuleLayout();
  // The near-shading scene of the variant in the 3D editor (all its options); OK marks the project changed.
  void OnNearShadings();
  void OnSiteButton();
  // The grid storage dialog (true) or the additional settings dialog on the current variant.
  void OnSystemDialog(bool aGridStorage);
  void OnUserNeeds();
  void OnDomesticUse();
  void OnSystem();
  void OnSiteChosen(int aIndex);
  void OnMeteoChosen(int aIndex);
  void FillFileCombo(QComboBox* aCombo, const std::vector<std::string>& aFiles, const std::string& aCurrent);
  void FillSiteCombo();
  // The results window over aParent (the dashboard when null); its closing code (0 when there were no results).
  int OnResults(QWidget* aParent = nullptr);
  int fResultsClosedWith = 0;
  void Report(const tErrorRec& aRec);
  // The meteo files the meteo list offers, for the project's check.
  int MeteoFilesOffered() const;
  static QString MessageText(const std::string& aMessage);
  // The summary window lives while a project is open (shown at once with the preference), follows the current
  // variant, and is refreshed after each change when the user asked for it.
  void RefreshSummaryWindow();

  TProjectSession& fSession;
  QLabel* fTitle = nullptr;
  QLineEdit* fProjectTitle = nullptr;
  QComboBox* fVariants = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fDelete = nullptr;
  QPushButton* fManage = nullptr;
  QPushButton* fImport = nullptr;
  QPushButton* fPlane = nullptr;
  QPushButton* fSettingsBtn = nullptr;
  QPushButton* fHorizon = nullptr;
  QPushButton* fModuleLayoutBtn = nullptr;
  QPushButton* fNearShadingsBtn = nullptr;
  QPushButton* fLossesBtn = nullptr;
  QPushButton* fReportBtn = nullptr;
  QPushButton* fSiteBtn = nullptr;
  QPushButton* fNeedsBtn = nullptr;
  QPushButton* fDomesticBtn = nullptr;
  QPushButton* fWaterBtn = nullptr;
  QPushButton* fSystemBtn = nullptr;
  QPushButton* fGridStorageBtn = nullptr;
  QPushButton* fSystemAddBtn = nullptr;
  QPushButton* fEcoBtn = nullptr;
  QComboBox* fSite = nullptr;
  QComboBox* fMeteo = nullptr;
  QPushButton* fRun = nullptr;
  QPushButton* fResults = nullptr;
  QLabel* fCheck = nullptr;
  QGridLayout* fLightGrid = nullptr;
  TCaptionList fTexts;
  std::vector<QLabel*> fLights;
  QString fLastMessage;
  const void* fSummaryProject = nullptr;
  const void* fSummaryVariant = nullptr;
};

}  // namespace tarvik::ui
