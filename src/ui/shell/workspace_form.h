#pragma once
// The workspace dialog: the user data folder in use and whether it is complete, the workspaces used before, and
// the switch to another one (a folder that holds a data folder, or an older one that is copied into a current one
// beside it) or to a new one made in a chosen folder. A switch that fails is said and nothing changes.
#include <functional>

#include <QString>

#include "ui/framework/form_anc.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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
  // Says why a switch failed (default: a box).
  std::function<void(const QString& aText)> Tell;

  // The data folder in use, whole in its tip when the dialog is too narrow for it.
  TPathLabel* CurrentLabel() const { return fCurrent; }
  QLabel* StateLabel() const { return fState; }
  QListWidget* Recent() const { return fRecent; }
  QLineEdit* FolderEdit() const { return fFolder; }
  QPushButton* SwitchButton() const { return fSwitch; }
  QPushButton* CreateButton() const { return fCreate; }
  QPushButton* CloseButton() const { return fClose; }

 private:
  void Refresh();
  bool SwitchTo(const QString& aPath);
  void OnCreate();

  TPathLabel* fCurrent = nullptr;
  QLabel* fState = nullptr;
  QListWidget* fRecent = nullptr;
  QLineEdit* fFolder = nullptr;
  QPushButton* fSwitch = nullptr;
  QPushButton* fCreate = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
