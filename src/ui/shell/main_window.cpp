#include "ui/measured/measured_files_form.h"
#include "ui/simulation/measured_tools_form.h"
#include "ui/shell/main_window.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextStream>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/env_manager.h"
#include "project/project/project.h"
#include "project/project/project_archive.h"
#include "project/project/new_project.h"
#include "project/project/project_classes.h"
#include "project/variant/vcalcul.h"
#include "project/project/variant_files.h"
#include "site/meteo_lists.h"
#include "ui/framework/help_window.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_compare_form.h"
#include "util/core/log.h"
#include "util/files/file_utils.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/meteo/meteo_mens_form.h"
#include "ui/losses/array_behaviour_form.h"
#include "ui/meteo/tmy_form.h"
#include "ui/presizing/presizing_form.h"
#include "base/environment/init_var.h"
#include "base/objects/user_contact.h"
#include "ui/project/project_form.h"
#include "ui/report/report_preview_form.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/component_dialogs.h"
#include "ui/shell/app_startup.h"
#include "ui/tools/batch_simul_form.h"
#include "ui/tools/sheds_bench_form.h"
#include "ui/components/common/currencies_form.h"
#include "ui/economics/price_list_form.h"
#include "ui/site/transposition_form.h"
#include "ui/shell/new_project_form.h"
#include "ui/shell/preferences_form.h"
#include "ui/shell/tools_form.h"
#include "ui/shell/workspace_form.h"
#include "ui/site/site_form.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

constexpr int kMaxRecentProjects = 8;

}  // namespace

TMainWindow::TMainWindow(const QString& aAdminFolder)
    : fRecentFile(QDir(aAdminFolder).filePath(QStringLiteral("RecentProjects.txt"))),
      fPrefsFile(QDir(aAdminFolder).filePath(QStringLiteral("Tarvik.ini"))) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Tarvik"));
  // The databases tool opens the component dialogs; the Tools window offers the site tools.
  RegisterComponentDialogs();
  RegisterSiteTools();
  // The site list's Open and New run the site dialog.
  RegisterSiteDefinitionDialog();
  RegisterSiteDialogServices();
  fForm = new TProjectForm(this, fSession);
  RegisterMeteoCompareTool();
  RegisterTMYTool();
  RegisterMeteoMensTool();
  RegisterArrayBehaviourTool();
  // The one plot window and the one table window of the program, reused by every dialog that shows a plot or a
  // table; they go with this window.
  SetSharedPlotForm(new TPlotForm(this));
  SetSharedTablForm(new TTablForm(this));
  // Deleted projects and variants are kept in the user's data folder, never erased.
  const std::string data = CurrentDataPath().toStdString();
  fForm->RecycleDir = (std::filesystem::path(data.empty() ? aAdminFolder.toStdString() : data) / "UserRecycleBin").string();
  setCentralWidget(fForm);
  // Answering Yes to "save the changes?" saves as the File menu does (a template asks for a name).
  fForm->SaveChanges = [this] { return SaveProject(); };
  // The window asks itself whether to replace another project's files (the project file and its variants).
  AskSavePath = [this](const QString& aTitle, const QString& aSuggested) {
    return QFileDialog::getSaveFileName(this, aTitle, aSuggested, QStringLiteral("Projects (*.PRJ)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  AskArchivePath = [this](const QString& aTitle, const QString& aSuggested, bool aSave) {
    const QString types = UiText("UiProjectArchive") + QStringLiteral(" (*.zip *.ZIP)");
    return aSave ? QFileDialog::getSaveFileName(this, aTitle, aSuggested, types)
                 : QFileDialog::getOpenFileName(this, aTitle, aSuggested, types);
  };
  AskLogsArchivePath = [this](const QString& aTitle, const QString& aSuggested) {
    return QFileDialog::getSaveFileName(this, aTitle, aSuggested, QStringLiteral("Zip (*.zip *.ZIP)"));
  };
  auto* dock = new QDockWidget(UiText("UiLog"), this);
  dock->setObjectName(QStringLiteral("LogDock"));
  fLog = new QPlainTextEdit(dock);
  fLog->setReadOnly(true);
  dock->setWidget(fLog);
  addDockWidget(Qt::BottomDockWidgetArea, dock);
  dock->hide();
  QFile f(fRecentFile);
  if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&f);
    while (!in.atEnd() && fRecent.size() < kMaxRecentProjects) {
      const QString line = in.readLine().trimmed();
      if (!line.isEmpty()) fRecent << line;
    }
  }
  BuildMenus();
  UpdateActions();
  resize(760, 560);
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildMenus() {
  // Every entry keeps its key: F9 texts the menus again.
  const auto menu = [this](QMenu* aParent, const char* aKey) {
    QMenu* m = aParent != nullptr ? aParent->addMenu(QString()) : menuBar()->addMenu(QString());
    fMenuTexts.Add(m, aKey);
    return m;
  };
  const auto entry = [this](QMenu* aMenu, const char* aKey, auto&& aOnTrigger) {
    QAction* a = aMenu->addAction(QString(), this, std::forward<decltype(aOnTrigger)>(aOnTrigger));
    fMenuTexts.Add(a, aKey);
    return a;
  };
  // The entries of later versions are there, disabled.
  [[maybe_unused]] const auto later = [this](QMenu* aMenu, const char* aKey) {
    QAction* a = aMenu->addAction(QString());
    a->setEnabled(false);
    fMenuTexts.Add(a, aKey);
  };
  QMenu* file = menu(nullptr, "UiFile");
  entry(file, "UiNewProject", [this] { OnNew(); })->setShortcut(QKeySequence::New);
  entry(file, "UiOpenProject", [this] { OnOpen(); })->setShortcut(QKeySequence::Open);
  entry(file, "UiChooseProject", [this] { OnChooseProject(); });
  fRecentMenu = menu(file, "UiRecentProjects");
  fSave = entry(file, "UiSave", [this] { SaveProject(); });
  fSave->setShortcut(QKeySequence::Save);
  fSaveAs = entry(file, "UiSaveAs", [this] { OnSaveAs(); });
  fClose = entry(file, "UiCloseProject", [this] {
    if (!CloseProject()) return;
    fSession.SetVariantKinds(kVariantCalc);
    fForm->Refresh();
  });
  file->addSeparator();
  fExport = entry(file, "UiExportProject", [this] { ExportProject(); });
  fImport = entry(file, "UiImportProject", [this] { ImportProject(); });
  file->addSeparator();
  entry(file, "UiExit", [this] { close(); })->setShortcut(QKeySequence::Quit);
  FillRecentMenu();
  // The quick pre-sizing: the wizard takes its kind from the preferences, as its later steps do.
  QMenu* prelim = menu(nullptr, "UiPreliminaryEstimate");
  for (const auto& [key, kind] : {std::pair{"UiPrelimGrid", stGrid}, std::pair{"UiPrelimStandalone", stBattery},
                                  std::pair{"UiPrelimPumping", stPumping}})
    entry(prelim, key, [this, system = kind] {
      if (InitVar) InitVar->LastSystemType = system;
      TDimensForm::Execute(this);
    });
  QMenu* tools = menu(nullptr, "UiTools");
  fDatabases = menu(tools, "UiDatabases");
  for (tObjPVType kind : {pvSite, pvModule, pvGInverter, pvBattery, pvRegulator, pvGenerator, pvPump, pvRegulPumping,
                          pvAddress, pvClient}) {
    QAction* a = fDatabases->addAction(QString(), this, [this, kind] {
      OpenDatabase(kind);
      fForm->Refresh();
    });
    fMenuTexts.Add(a, [kind] { return QString::fromStdString(ObjPVTypeListCaption(kind)); });
  }
  entry(fDatabases, "UiPrices", [this] { TEcoPriceListForm::Run(this); });
  // Files put into the workspace from outside (copied by hand, by another program) are listed once the lists are
  // made again; the open project is closed first, its components coming from those lists.
  entry(fDatabases, "UiRefreshDatabases", [this] {
    if (!CloseProject()) return;
    CreateDatabaseLists();
    fForm->Refresh();
  });
  // The files these tools write (meteo years, sites, components) are offered by the dashboard at once.
  entry(tools, "UiMeteoImport", [this] {
    OpenMeteoImport(this);
    fForm->Refresh();
  });
  entry(tools, "UiMeteoConversion", [this] {
    OpenMeteoConversion(this);
    fForm->Refresh();
  });
  entry(tools, "UiMfMenu", [this] {
    TMeasuredFilesForm dlg(this, ObjPVTypeDir(pvDataMeas));
    dlg.Execute();
  });
  entry(tools, "UiDamMenu", [this] {
    TMeasuredToolsForm dlg(this);
    dlg.OpenAnalysis = [this](QWidget*) { return StartMeasuredDataAnalysis(); };
    dlg.Execute();
    fForm->Refresh();
  });
  // The batch of the open variant: its parameter file is written for the user to complete.
  fBatch = entry(tools, "UiBatchSimulation", [this] {
    if (TVCalcul* v = fSession.Variant()) {
      TBatchSimulForm dlg(this, *v);
      dlg.Execute();
      fForm->Refresh();
    }
  });
  entry(tools, "UiCurrencies", [this] { TCurrenciesForm::Run(this); });
  entry(tools, "UiHiddenParameters", [this] {
    TParamEditForm dlg(this, 0);
    dlg.Execute();
  });
  // The developer's sheds test bench: its own project and variants, nothing of the open project touched.
  entry(tools, "UiShedsBench", [this] { TShedsBenchForm::Execute(this); })->setObjectName(QStringLiteral("ShedsBenchAction"));
  entry(tools, "UiToolsWindowMenu", [this] { OpenTools(); });
  fPreferences = entry(tools, "UiPreferences", [this] { OpenPreferences(); });
  entry(tools, "UiUserContact", [this] { OpenUserContact(); })->setEnabled(InitVar != nullptr);
  entry(tools, "UiWorkspace", [this] { OpenWorkspace(); })->setEnabled(InitVar != nullptr);
  fPreferences->setEnabled(InitVar != nullptr && GlobalUnits != nullptr);
  QMenu* view = menu(nullptr, "UiView");
  entry(view, "UiLog", [this] {
    if (auto* dock = findChild<QDockWidget*>(QStringLiteral("LogDock"))) dock->show();
  });
  fReportPreview = entry(view, "UiReportPreview", [this] { OpenReportPreview(); });
  // The help's pages, listed: the dialogs' Help buttons open their own page where it has been written.
  QMenu* help = menu(nullptr, "UiHelpMenu");
  entry(help, "UiHelpContents", [] { THelpWindow::Instance().ShowContents(); })
      ->setObjectName(QStringLiteral("HelpContentsAction"));
  entry(help, "UiExportLogFiles", [this] { ExportLogs(); })->setObjectName(QStringLiteral("ExportLogsAction"));
}

bool TMainWindow::ExportLogs(const QString& aArchivePath) {
  QString path = aArchivePath;
  if (path.isEmpty())
    path = AskLogsArchivePath(UiText("UiExportLogFiles"),
                              QDir(ProjectsFolder).filePath(QString::fromStdString(GetLogsZipFileName())));
  if (path.isEmpty()) return false;
  std::string error;
  if (!ExportLogFiles(path.toStdString(), error)) {
    Log(UiText("UiExportLogFiles") + QStringLiteral(" ") + path + QStringLiteral(": ") + QString::fromStdString(error));
    if (fForm->Tell) fForm->Tell(QString::fromStdString(error));
    return false;
  }
  const QString text = UiText("UiLogFilesExported") + QStringLiteral(" ") + path;
  Log(text);
  if (fForm->Tell) fForm->Tell(text);
  return true;
}

void TMainWindow::SetTextLanguage() {
  fMenuTexts.Apply();
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("LogDock"))) dock->setWindowTitle(UiText("UiLog"));
  fForm->SetTextLanguage();
}

void TMainWindow::keyPressEvent(QKeyEvent* aEvent) {
  // F9 shows the texts in English until it is pressed again, as in every dialog.
  if (aEvent->key() == Qt::Key_F9) {
    if (SwitchTextsToEnglishAndBack()) SetTextLanguage();
    return;
  }
  QMainWindow::keyPressEvent(aEvent);
}

TReportPreviewForm* TMainWindow::OpenReportPreview(const QString& aPath) {
  QString path = aPath;
  if (path.isEmpty())
    path = AskOpenFile(UiText("UiReportPreview"), QStringLiteral("PDF (*.pdf *.PDF)"));
  if (path.isEmpty()) return nullptr;
  auto* preview = new TReportPreviewForm(this);
  preview->setWindowFlag(Qt::Window);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->setObjectName(QStringLiteral("ReportPreview"));
  QString why;
  if (!preview->OpenPdf(path, &why)) {
    delete preview;
    Log(UiText("UiReportPreview") + QStringLiteral(": ") + path + QStringLiteral(": ") + why);
    fForm->Tell(why);
    return nullptr;
  }
  preview->SetCaptionFile(QFileInfo(path).fileName());
  preview->ShowOnScreen();
  return preview;
}

int TMainWindow::OpenTools(const std::function<void(TToolsForm&)>& aWhileOpen) {
  TToolsForm form(this);
  if (!aWhileOpen) return form.Execute();
  form.show();
  aWhileOpen(form);
  return form.result();
}

int TMainWindow::OpenDatabase(tObjPVType aKind) {
  // The sites with their search panel and country box; the components as a list.
  constexpr int kSitesTool = 327, kComponentsTool = 71;
  const int rc = ChoixObjetPV_Tools(this, aKind, aKind == pvSite ? kSitesTool : kComponentsTool);
  if (rc == mrCancel && DatabaseListKinds().Contains(aKind) && DatabaseListOfType(aKind) == nullptr)
    Log(UiText("UiDatabases") + QStringLiteral(": no list"));
  return rc;
}

void TMainWindow::UpdateActions() {
  const bool open = fSession.IsOpen();
  fSave->setEnabled(open);
  fSaveAs->setEnabled(open);
  fClose->setEnabled(open);
  fBatch->setEnabled(open && fSession.Variant() != nullptr);
  fExport->setEnabled(open);
  setWindowTitle(open ? QStringLiteral("Tarvik - ") + QString::fromStdString(fSession.ProjectPath()) : QStringLiteral("Tarvik"));
  fForm->Refresh();
}

void TMainWindow::Log(const QString& aLine) {
  fLog->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + aLine);
}

bool TMainWindow::OpenProject(const QString& aPath) {
  if (!CloseProject()) return false;
  tErrorRec r;
  {
    const TBusyCursor busy;  // the project is read with its first variant and that variant's results
    r = fSession.Open(aPath.toStdString());
  }
  // The analysis of measured data starts from a variant of the project: its first measured-data variant is made,
  // once the user agrees, from its first calculation variant.
  if (!r.HasNoFatalError() && fSession.LacksMeasuredVariant() && fForm->Ask &&
      fForm->Ask(UiText("UiDashNewMeasuredVariant")) == QMessageBox::Yes)
    r = fSession.NewMeasuredVariant();
  if (!r.HasNoFatalError()) {
    Log(UiText("UiCannotOpenProject") + QStringLiteral(" ") + aPath + QStringLiteral(": ") + QString::fromStdString(r.EMessage));
    fForm->Tell(QString::fromStdString(r.EMessage));
    fSession.Close();
    UpdateActions();
    return false;
  }
  Log(UiText("UiProjectOpened") + QStringLiteral(" ") + aPath);
  if (fSession.IsTemplate()) Log(UiText("UiTemplateProjectOpened"));
  // The project opens without the meteo file it names when that file could not be read: the user is told which
  // and why at once (the dashboard's check then says what a run would do without it).
  if (const std::string failed = fSession.MeteoLoadFailure(); !failed.empty()) {
    const QString text = QString::fromStdString(failed).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Log(text);
    fForm->Tell(text);
  }
  ProjectInUse();
  UpdateActions();
  return true;
}

bool TMainWindow::CloseProject() {
  if (!fSession.IsOpen()) return true;
  if (!fForm->ConfirmDiscardChanges()) return false;
  fSession.Close();
  UpdateActions();
  return true;
}

bool TMainWindow::SaveProject(const QString& aNewPath) {
  if (aNewPath.isEmpty() && fSession.IsTemplate()) return SaveProjectAs();
  if (!aNewPath.isEmpty()) {
    // A name that would replace a file the project reads is refused before anything is asked.
    if (const tErrorRec refused = fSession.CheckSaveAs(aNewPath.toStdString()); !refused.HasNoFatalError()) {
      Log(UiText("UiSaveAs") + QStringLiteral(" ") + aNewPath + QStringLiteral(": ") + QString::fromStdString(refused.EMessage));
      fForm->Tell(QString::fromStdString(refused.EMessage));
      return false;
    }
    const std::vector<std::string> replaced = fSession.FilesReplacedBySaveAs(aNewPath.toStdString());
    if (!replaced.empty()) {
      std::string list;
      for (const std::string& f : replaced) list += (list.empty() ? "" : "\n") + f;
      if (fForm->Ask(QString::fromStdString(T("UiSaveAsReplacesFiles", {list}))) != QMessageBox::Yes) return false;
    }
  }
  const tErrorRec r = fSession.Save(aNewPath.toStdString());
  if (!r.HasNoFatalError()) {
    fForm->Tell(QString::fromStdString(r.EMessage));
    return false;
  }
  if (!aNewPath.isEmpty()) AddRecent(QString::fromStdString(fSession.ProjectPath()));
  Log(UiText("UiProjectSaved") + QStringLiteral(" ") + QString::fromStdString(fSession.ProjectPath()));
  UpdateActions();
  return true;
}

bool TMainWindow::StartMeasuredDataAnalysis() {
  if (!CloseProject()) return false;
  fSession.SetVariantKinds(kVariantMeas);
  Log(UiText("UiDashMeasuredVariants"));
  UpdateActions();
  fForm->Refresh();
  return true;
}

void TMainWindow::OnNew() {
  if (!CloseProject()) return;
  // A new project starts with a calculation variant, of the kind the user chooses.
  fSession.SetVariantKinds(kVariantCalc);
  tSystemType kind = stGrid;
  if (!AskNewProjectKind(this, kind)) return;
  const QString path = AskSavePath(UiText("UiNewProject"), ProjectsFolder);
  if (path.isEmpty()) return;
  const std::filesystem::path p(path.toStdString());
  // Each kind starts from the demo of its kind, beside the grid-connected one.
  const QString from = QFileInfo(TemplateProject).dir().filePath(QString::fromStdString(NewProjectTemplateFile(kind)));
  const tErrorRec r = fSession.NewFromProject(from.toStdString(), p.parent_path().string(), p.stem().string() + ".PRJ", kind);
  if (!r.HasNoFatalError()) fForm->Tell(QString::fromStdString(r.EMessage));
  else ProjectInUse();
  UpdateActions();
}

void TMainWindow::ProjectInUse() {
  AddRecent(QString::fromStdString(fSession.ProjectPath()));
  // The preferences keep the last project of each kind, and the kind worked on.
  if (!InitVar || fSession.Project() == nullptr) return;
  const tSystemType kind = fSession.Variant() != nullptr ? fSession.Variant()->GetSystemType() : fSession.Project()->GetSystemType();
  RememberProjectOfKind(*InitVar, kind, std::filesystem::path(fSession.ProjectPath()).filename().string());
  if (const tErrorRec w = InitVar->WriteIniFile(fPrefsFile.toStdString()); w.HasFatalError())
    Log(QString::fromStdString(w.FullMessage(0)) + QStringLiteral(": ") + fPrefsFile);
}

void TMainWindow::OnOpen() {
  const QString path = AskOpenFile(UiText("UiOpenProject"), QStringLiteral("Projects (*.PRJ *.prj)"));
  if (!path.isEmpty()) OpenProject(path);
}

QString TMainWindow::AskOpenFile(const QString& aTitle, const QString& aFileTypes) {
  TCustomOpenDialogVista open(this);
  open.Title = aTitle;
  open.DefaultFolder = ProjectsFolder;
  open.FileTypes = aFileTypes;
  // A refused path is said where the dashboard says its messages, and kept in the log window.
  open.OnRefused = [this](const QString& aText, const QString& aCaption) {
    Log(aCaption + QStringLiteral(": ") + aText);
    if (fForm->Tell) fForm->Tell(aText);
  };
  return open.Execute() ? open.FileName : QString();
}

void SetupProjectChooser(TObjectChoiceDialog& aDialog) {
  aDialog.Companions = [](const std::string& aFile) {
    return ListVariantFiles(std::filesystem::path(aFile).parent_path().string(), aFile, kVariantCalc | kVariantMeas);
  };
  aDialog.SetKindColumn(UiText("UiSystemKind"), [](const QString& aFile) {
    const std::string file = aFile.toStdString();
    const std::vector<std::string> variants = ListVariantFiles(std::filesystem::path(file).parent_path().string(), file, kVariantCalc);
    const tSystemType kind = variants.empty() ? stNone : ReadVariantSystemType(variants.front());
    switch (kind) {
      case stGrid: return UiText("GridConnectedProjects");
      case stDCGrid: return UiText("DCGridProjects");
      case stBattery: return UiText("StandAloneProjects");
      case stPumping: return UiText("PumpingProjects");
      default: return UiText("UndefinedSystemProjects");
    }
  });
}

QString TMainWindow::RecycleDir() const { return QString::fromStdString(fForm->RecycleDir); }

std::unique_ptr<TListeProjets> ReadProjectList(const QString& aFolder) {
  auto list = std::make_unique<TListeProjets>(nullptr, 10, 0);
  list->SetMask();
  if (!aFolder.isEmpty()) list->Chemin = aFolder.toStdString();
  // An empty folder is said by the chooser's empty list, not by a box before it.
  list->MessVide = false;
  list->SetListe();
  list->SetProject_Type();
  return list;
}

int ChooseProjectFile(QWidget* aOwner, const QString& aFolder, const QString& aRecycleDir, QString& bChosen) {
  const std::unique_ptr<TListeProjets> read = ReadProjectList(aFolder);
  TListeProjets& list = *read;
  int result = mrCancel;
  {
    TChoixObjetPVForm form(aOwner, list, kProjectChoiceMode);
    if (!aRecycleDir.isEmpty()) form.RecycleDir = aRecycleDir;
    result = form.Execute();
  }
  bChosen.clear();
  if (result == mrOpenObject && list.NoObjet > 0)
    bChosen = QString::fromStdString(AddChemin(list.GetCheminByFileNo(list.NoObjet), list.GetNomFByFileNo(list.NoObjet)));
  return result;
}

void TMainWindow::OnChooseProject() {
  QString chosen;
  const int r = ChooseProjectFile(this, ProjectsFolder, RecycleDir(), chosen);
  if (r == mrOpenObject && !chosen.isEmpty()) OpenProject(chosen);
  if (r == mrNewObject) OnNew();
}

void TMainWindow::OnSaveAs() { SaveProjectAs(); }

bool TMainWindow::SaveProjectAs() {
  if (!fSession.IsOpen()) return false;
  const QString name = QString::fromStdString(std::filesystem::path(fSession.ProjectPath()).filename().string());
  const QString path = AskSavePath(UiText("UiSaveAs"), QDir(ProjectsFolder).filePath(name));
  return !path.isEmpty() && SaveProject(path);
}

bool TMainWindow::ExportProject(const QString& aArchivePath) {
  if (!fSession.IsOpen()) return false;
  // The archive is written from the files: changes not yet saved would be missing from it.
  if (fSession.Modified()) {
    if (fForm->Ask(UiText("UiExportSaveFirst")) != QMessageBox::Yes || !SaveProject()) return false;
  }
  const std::filesystem::path project(fSession.ProjectPath());
  QString path = aArchivePath;
  if (path.isEmpty())
    path = AskArchivePath(UiText("UiExportProject"),
                          QDir(ProjectsFolder).filePath(QString::fromStdString(project.stem().string()) + QStringLiteral(".zip")), true);
  if (path.isEmpty()) return false;
  std::string error;
  std::vector<std::string> missing;
  if (!ExportProjectArchive(project.string(), path.toStdString(), error, &missing)) {
    Log(UiText("UiExportProject") + QStringLiteral(" ") + path + QStringLiteral(": ") + QString::fromStdString(error));
    fForm->Tell(QString::fromStdString(error));
    return false;
  }
  Log(UiText("UiProjectExported") + QStringLiteral(" ") + path);
  if (!missing.empty()) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : "\n") + m;
    const QString text = QString::fromStdString(T("UiExportMissingFiles", {list}));
    Log(text);
    fForm->Tell(text);
  }
  return true;
}

bool TMainWindow::ImportProject(const QString& aArchivePath, const QString& aDataDir) {
  QString path = aArchivePath;
  if (path.isEmpty()) path = AskArchivePath(UiText("UiImportProject"), ProjectsFolder, false);
  if (path.isEmpty()) return false;
  const std::string dataDir = (aDataDir.isEmpty() ? CurrentDataPath() : aDataDir).toStdString();
  TProjectImportPlan plan;
  std::string error;
  bool done = ImportProjectArchive(path.toStdString(), dataDir, false, plan, error);
  // Files of the workspace that differ from the archive's are replaced only when the user says so.
  if (!done && !plan.Replaced.empty()) {
    if (fForm->Ask(QString::fromStdString(error)) != QMessageBox::Yes) return false;
    done = ImportProjectArchive(path.toStdString(), dataDir, true, plan, error);
  }
  if (!done) {
    Log(UiText("UiImportProject") + QStringLiteral(" ") + path + QStringLiteral(": ") + QString::fromStdString(error));
    fForm->Tell(QString::fromStdString(error));
    return false;
  }
  Log(UiText("UiProjectImported") + QStringLiteral(" ") + QString::fromStdString(plan.ProjectFile));
  // A file named as an element of the read-only database stands for that element in the lists from now on: the
  // user is told which, so that a component that looks changed elsewhere is understood.
  QStringList overriding;
  for (const std::string& target : plan.Targets)
    if (target != plan.ProjectFile && TListeObjetsPV::IsFileOverridingROData(target, true))
      overriding << QFileInfo(QString::fromStdString(target)).fileName();
  if (!overriding.isEmpty()) {
    const QString text = UiText("UiImportedOverridesDatabase") + QStringLiteral("\n") + overriding.join(QLatin1Char('\n'));
    Log(text);
    fForm->Tell(text);
  }
  // The components are not registered in their kinds' lists one by one: a registration judges a file equal to a
  // line of the shipped database a duplicate and moves it to the recycle bin, and the project would then miss it.
  // The project's registration drops the open project: it is closed first (asking to save its changes); kept
  // open, the imported files stay in the workspace all the same.
  if (!CloseProject()) return true;
  // The lists filled before the import know none of its files: they are made again from the folders.
  CreateDatabaseLists();
  RegisterImportedProject(plan.ProjectFile);
  return OpenProject(QString::fromStdString(plan.ProjectFile));
}

void TMainWindow::AddRecent(const QString& aPath) {
  fRecent.removeAll(aPath);
  fRecent.prepend(aPath);
  while (fRecent.size() > kMaxRecentProjects) fRecent.removeLast();
  QSaveFile f(fRecentFile);
  if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
    f.write(fRecent.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    f.commit();
  }
  FillRecentMenu();
}

void TMainWindow::FillRecentMenu() {
  fRecentMenu->clear();
  for (const QString& p : fRecent) fRecentMenu->addAction(p, this, [this, p] { OpenProject(p); });
  fRecentMenu->setEnabled(!fRecent.isEmpty());
}

int TMainWindow::OpenPreferences(const std::function<void(TPreferencesForm&)>& aWhileOpen) {
  if (!InitVar || !GlobalUnits) return mrCancel;
  TPreferencesForm dlg(this, *InitVar, *GlobalUnits, fPrefsFile);
  if (aWhileOpen) {
    dlg.show();
    aWhileOpen(dlg);
    return dlg.result();
  }
  return dlg.Execute();
}

int TMainWindow::OpenUserContact(const std::function<void(TContactForm&)>& aWhileOpen) {
  if (!InitVar) return mrCancel;
  TClient me;
  GetUserContact(InitVar.get(), me);
  TContactForm dlg(this, me, 2);
  dlg.WriteSettings = [this, &dlg](const TContact& aContact) {
    TClient before;
    GetUserContact(InitVar.get(), before);
    SetUserContact(*InitVar, aContact);
    const tErrorRec rec = InitVar->WriteIniFile(fPrefsFile.toStdString());
    if (rec.HasNoFatalError()) return true;
    // Nothing kept of an identity the file did not take.
    SetUserContact(*InitVar, before);
    const QString why = QString::fromStdString(rec.FullMessage(0)) + QStringLiteral("\n") + fPrefsFile;
    Log(why);
    fForm->Tell(why);
    return false;
  };
  if (aWhileOpen) {
    dlg.show();
    aWhileOpen(dlg);
    return dlg.result();
  }
  return dlg.Execute();
}

int TMainWindow::OpenWorkspace(const std::function<void(TWorkspaceForm&)>& aWhileOpen) {
  TWorkspaceForm dlg(this);
  // The open project belongs to the workspace left: it is closed first (asking to save it).
  dlg.BeforeSwitch = [this] { return CloseProject(); };
  dlg.AfterSwitch = [this](const QString& aDataPath) {
    ProjectsFolder = QDir(aDataPath).filePath(QStringLiteral("Projects"));
    fForm->RecycleDir = QDir(aDataPath).filePath(QStringLiteral("UserRecycleBin")).toStdString();
    Log(UiText("UiWorkspaceSwitched") + QLatin1Char(' ') + aDataPath);
  };
  if (aWhileOpen) {
    dlg.show();
    aWhileOpen(dlg);
    return dlg.result();
  }
  return dlg.Execute();
}

void TMainWindow::showEvent(QShowEvent* aEvent) {
  // Put back where the user left it before the window system maps it, so it is framed once at that size and
  // place; a first start (no section yet) keeps the opening size.
  if (!fPlacementLoaded) {
    fPlacementLoaded = true;
    LoadKeptWindow(*this, QStringLiteral("HomeForm"));
  }
  QMainWindow::showEvent(aEvent);
}

void TMainWindow::closeEvent(QCloseEvent* aEvent) {
  if (!CloseProject()) {
    aEvent->ignore();
    return;
  }
  if (fPlacementLoaded) SaveKeptWindow(*this, QStringLiteral("HomeForm"));
  aEvent->accept();
}

}  // namespace tarvik::ui
