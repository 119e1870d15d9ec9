#pragma once
// The workspace dialog: the user data folder in use and whether it is complete, the workspaces used before, and
// the switch to another one (a folder that holds a data folder, or an older one that is copied into a current one
// beside it) or to a new one made in a chosen folder. A switch that fails is said and nothing changes. Chosen files
// and folders of the data folder in use are exported, copied into another folder at their place under the data
// folder or written into one zip archive, on a worker under the progress window; its error, or that it was done,
// is said after the run (nothing after an abort).
#include <functional>

#include <QString>

#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QFileSystemModel;
class QTreeView;

namespace tarvik::ui {

class TPathLabel;

// The help topic of the dialog.
inline constexpr int kWorkspaceHelpTopic = 4303;

class TWorkspaceForm : public TFormAnc {
 public:
  explicit TWorkspaceForm(QWidget* aParent);

  // Asked before a switch (the open project is closed first; false: no switch).
  std::function<bool()> BeforeSwitch;
  // Told after a switch, with the new data folder.
  std::function<void(const QString& aDataPath)> AfterSwitch;
  // Says why a switch or an export failed (default: a box).
  std::function<void(const QString& aText)> Tell;
  // Says that an export was done (default: a box).
  std::function<void(const QString& aText)> Inform;
  // The destination of an export: a folder, or the archive's file (default: the file dialogs; empty: none).
  std::function<QString()> AskExportFolder;
  std::function<QString()> AskExportArchive;

  // The data folder in use, whole in its tip when the dialog is too narrow for it.
  TPathLabel* CurrentLabel() const { return fCurrent; }
  QLabel* StateLabel() const { return fState; }
  QListWidget* Recent() const { return fRecent; }
  // The data folder used earlier, found in the system's usual places (shown only when there is one other
  // than the folder in use); a click puts it in the folder field, to be switched to (its files are then copied).
  QPushButton* OlderWorkspaceButton() const { return fOlder; }
  QLineEdit* FolderEdit() const { return fFolder; }
  QPushButton* SwitchButton() const { return fSwitch; }
  QPushButton* CreateButton() const { return fCreate; }
  QPushButton* CloseButton() const { return fClose; }
  // The files and folders of the data folder, to choose the ones to export.
  QTreeView* ExportItems() const { return fItems; }
  QFileSystemModel* ExportModel() const { return fModel; }
  QPushButton* ExportFolderButton() const { return fExportFolder; }
  QPushButton* ExportArchiveButton() const { return fExportArchive; }

 private:
  void Refresh();
  bool SwitchTo(const QString& aPath);
  void OnCreate();
  void OnExport(bool aToArchive);

  TPathLabel* fCurrent = nullptr;
  QLabel* fState = nullptr;
  QListWidget* fRecent = nullptr;
  QLineEdit* fFolder = nullptr;
  QPushButton* fOlder = nullptr;
  QString fOlderPath;
  QPushButton* fSwitch = nullptr;
  QPushButton* fCreate = nullptr;
  QPushButton* fClose = nullptr;
  QLabel* fExportLabel = nullptr;
  QTreeView* fItems = nullptr;
  QFileSystemModel* fModel = nullptr;
  QPushButton* fExportFolder = nullptr;
  QPushButton* fExportArchive = nullptr;
};

}  // namespace tarvik::ui
