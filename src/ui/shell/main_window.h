#pragma once
// The home window: the File menu (new, open, recent projects, save, save as, close, export and import of a project
// archive, exit), the variant's commands,
// the later versions' input dialogs shown disabled, the log window, and the dashboard of the open project as its
// centre. Closing a changed project asks whether to save it; a failed save says why and keeps it open.
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QStringList>

#include "base/objects/obj_pv_types.h"
#include "ui/framework/caption_list.h"
#include "ui/session/project_session.h"

class QAction;
class QMenu;
class QPlainTextEdit;

namespace tarvik {
class TListeProjets;
class TReportPreviewForm;
}  // namespace tarvik

namespace tarvik::ui {

class TObjectChoiceDialog;
class TPreferencesForm;
class TContactForm;
class TWorkspaceForm;
class TToolsForm;
class TProjectForm;

// The chooser of projects: a project goes with its variants and comparisons, and each shows its system kind (that of
// its first variant), filtered from the kind column's funnel.
void SetupProjectChooser(TObjectChoiceDialog& aDialog);
// The project chooser over the projects of aFolder (and those of the read-only data): grouped by system kind (the
// kind chosen in its box first, under a header line, then those of no kind), sorted by file or project name from the
// column titles, searched, New, Open, Delete of a project with its variants into aRecycleDir. After Open bChosen is
// the project file (full path). Answers the chooser's result (2 Cancel, 8 Close, 11 Open, 12 New).
int ChooseProjectFile(QWidget* aOwner, const QString& aFolder, const QString& aRecycleDir, QString& bChosen);
// The projects of aFolder read for the chooser, their system kinds found; New, Open, Delete and search are offered.
std::unique_ptr<TListeProjets> ReadProjectList(const QString& aFolder);
inline constexpr int kProjectChoiceMode = (1 << 1) | (1 << 2) | (1 << 6) | (1 << 8);

class TMainWindow : public QMainWindow {
 public:
  // aAdminFolder holds the recent projects' list.
  explicit TMainWindow(const QString& aAdminFolder);
  ~TMainWindow() override;

  bool OpenProject(const QString& aPath);
  bool CloseProject();
  // The analysis of measured data (the measured-data tools): the open project closed (its changes asked about),
  // the dashboard then works on the measured-data variants of the projects opened; File > Close and New bring
  // it back to the calculation variants. False when the user kept the open project.
  bool StartMeasuredDataAnalysis();
  // Saves the project; aNewPath saves it under another name, after asking whether to replace the files of another
  // project there. A template (a project of the read-only data) is saved only under another name: Save asks for it.
  bool SaveProject(const QString& aNewPath = {});
  // Asks for the name to save the project as (starting in the projects folder) and saves it there.
  bool SaveProjectAs();
  // The save dialog's question for a project path (title, suggested path): empty when the user cancels.
  std::function<QString(const QString&, const QString&)> AskSavePath;
  TProjectSession& Session() { return fSession; }
  TProjectForm* ProjectForm() const { return fForm; }
  const QStringList& RecentProjects() const { return fRecent; }
  void Log(const QString& aLine);
  QPlainTextEdit* LogView() const { return fLog; }
  QMenu* RecentMenu() const { return fRecentMenu; }
  // The folder where the File dialogs start (the user's projects).
  QString ProjectsFolder;
  // The grid-connected demo project "New" starts from; the demos of the other kinds lie beside it.
  QString TemplateProject;
  // The preferences dialog over the program's preferences, written into "Tarvik.ini" of the admin folder. With
  // aWhileOpen the dialog is shown without a loop of its own and handed over (tests act on it); its result.
  int OpenPreferences(const std::function<void(TPreferencesForm&)>& aWhileOpen = {});
  QAction* PreferencesAction() const { return fPreferences; }
  // Tools, User's identity: the user's own contact (the report's author block) in the contact dialog; OK keeps it
  // in the settings and writes "Tarvik.ini" (a file that cannot be written is said and the dialog stays open).
  // With aWhileOpen the dialog is shown without a loop of its own and handed over (tests act on it); its result.
  int OpenUserContact(const std::function<void(TContactForm&)>& aWhileOpen = {});
  // View > Report preview: a PDF report in the preview window, its own window closed with it; aPath empty asks
  // the user for the file. Null when none was chosen or the file is no PDF (said in the log and to the user).
  TReportPreviewForm* OpenReportPreview(const QString& aPath = {});
  // Help, Export the log files: the log folder's files into one zip archive named with the date and the version
  // (for a support request); aArchivePath empty asks for it. The archive written, or why not, is said; false when
  // nothing was written.
  bool ExportLogs(const QString& aArchivePath = {});
  // The file dialog of the log archive (title, suggested path): empty when the user cancels.
  std::function<QString(const QString&, const QString&)> AskLogsArchivePath;
  QAction* ReportPreviewAction() const { return fReportPreview; }
  // File, Export project: the open project, its variants and the files they use (meteo, components of its data
  // folder) into one zip archive; unsaved changes are saved first when the user agrees (else the export stops).
  // aArchivePath empty asks for it. The files not found in the data folder are said; false when nothing was written.
  bool ExportProject(const QString& aArchivePath = {});
  // File, Import project: an archive of a project unpacked into the workspace's folders (aDataDir, else the data
  // folder in use). A hostile or broken archive is refused whole; files of the workspace that differ are replaced
  // only when the user agrees (else nothing is written). The imported project is then opened.
  bool ImportProject(const QString& aArchivePath = {}, const QString& aDataDir = {});
  // The file dialog of a project archive (title, suggested path, whether to save): empty when the user cancels.
  std::function<QString(const QString&, const QString&, bool)> AskArchivePath;
  QAction* ExportAction() const { return fExport; }
  QAction* ImportAction() const { return fImport; }
  // The workspace dialog; after a switch the project folders follow the new data folder.
  int OpenWorkspace(const std::function<void(TWorkspaceForm&)>& aWhileOpen = {});
  // Tools, Tools window: the tools that work on no project. With aWhileOpen the window is shown without a loop of
  // its own and handed over (tests act on it); its result.
  int OpenTools(const std::function<void(TToolsForm&)>& aWhileOpen = {});
  // Tools, Databases: the sites or the components of a kind browsed (filters, search, favourites, Delete of a user
  // file, Export), each opened in its definition dialog where one is registered. Answers the tool's result.
  int OpenDatabase(tObjPVType aKind);
  QMenu* DatabasesMenu() const { return fDatabases; }
  // Where deleted projects and variants go.
  QString RecycleDir() const;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildMenus();
  // The menus, the log's title and the dashboard in the current language (F9).
  void SetTextLanguage();
  // File, New project: the kind asked, then the project's name; the kind's demo copied under it.
  void OnNew();
  // A project just opened or made: heads the recent projects and is the preferences' last one of its kind.
  void ProjectInUse();
  void OnOpen();
  // The open dialog of an existing file in the projects folder, through the path-length check; empty when nothing
  // was chosen or the path was refused.
  QString AskOpenFile(const QString& aTitle, const QString& aFileTypes);
  void OnChooseProject();
  void OnSaveAs();
  void AddRecent(const QString& aPath);
  void FillRecentMenu();
  void UpdateActions();

  TProjectSession fSession;
  // Its kept window ("HomeForm" of "UIPrefs.ini") is read at the first showing; only a window read so is written back.
  bool fPlacementLoaded = false;
  TProjectForm* fForm = nullptr;
  QPlainTextEdit* fLog = nullptr;
  QString fRecentFile;
  QString fPrefsFile;
  QAction* fPreferences = nullptr;
  QAction* fReportPreview = nullptr;
  QStringList fRecent;
  QMenu* fRecentMenu = nullptr;
  QMenu* fDatabases = nullptr;
  QAction* fSave = nullptr;
  QAction* fSaveAs = nullptr;
  QAction* fClose = nullptr;
  QAction* fBatch = nullptr;
  QAction* fExport = nullptr;
  QAction* fImport = nullptr;
  TCaptionList fMenuTexts;
};

}  // namespace tarvik::ui
