#pragma once
// The editor window's commands connected to its actions: the window's actions (found by name) run the Qt-free
// commands of the working scene (shading/editing), this code asks the user's questions and keeps the trees, the
// view and the window's state in step after each. Installed once per window on a scene; it lives as the window's
// child.
#include <QObject>
#include <QModelIndex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QTreeView;

namespace tarvik {
class TGL3DMoveGizmo;
class TShdObject;
struct TSceneEditSession;
}

namespace tarvik::ui {

class TPerspectiveForm;
class TTreesSync;
class TToolPanelValues;

class TEditorCommands : public QObject {
 public:
  explicit TEditorCommands(TPerspectiveForm& aForm);
  ~TEditorCommands() override;

  // The commands of the window, or null for a window without them (one object edited).
  static TEditorCommands* Of(const TPerspectiveForm& aForm);

  TSceneEditSession& Session() { return *fSession; }
  int ClipboardCount() const;
  TTreesSync& Trees() { return *fTrees; }
  TToolPanelValues& Panels() { return *fPanels; }
  // The move handles, shown on the selection while the move action is checked; one undo step per drag.
  TGL3DMoveGizmo* MoveGizmo() const { return fMoveGizmo; }
  // The text the user types for a name (caption, prompt, proposed text); nothing when cancelled. Unset: an input
  // box. Tests answer here.
  std::function<std::optional<QString>(const QString&, const QString&, const QString&)> AskText;
  // The file the user opens (caption, filter); empty when cancelled. Unset: the file dialog. Tests answer here.
  std::function<QString(const QString&, const QString&)> AskOpenFile;

  // A 3D model file (".dae", ".pvc", ".3ds") read on a worker, then added on this thread in one group named after
  // the file and one undo step. False when nothing was added.
  bool Import3DFile(const QString& aFile);
  // An exchange file (".h2p") read on a worker into a scene of its own, then added here with orientations.
  bool ImportExchangeFile(const QString& aFile, bool aClean);
  // A picture laid on the ground: kept in the user's pictures folder (a name taken there is never replaced: the
  // user names the copy), added as a ground image in one undo step. Null when refused or given up.
  TShdObject* ImportGroundImage(const QString& aFile);

  // The context menu of a tree's node (group, zone or object), its items named as the commands ("GroupRename",
  // "ZoneDelete", "ObjectRename"...); null where the node has none. What the window opens at a right click.
  std::unique_ptr<QMenu> NodeMenu(QTreeView& aTree, const QModelIndex& aIndex);

  // After every change of content: trees, view, the window's state.
  void AfterCommand();
  // After a change of the view's selection made outside the trees: an undo step as any selection, the trees.
  void AfterSelectionInView();
  // The property dialog of the first selected object, its confirmed change one undo step; false without a dialog.
  bool EditObject();

 private:
  void Connect(const char* aAction, std::function<void()> aRun);
  std::optional<QString> TextFromUser(const char* aCaptionKey, const char* aPromptKey, const QString& aValue);
  QString OpenFile(const QString& aCaption, const QString& aFilter);
  void Paste();
  void NewScene();
  void NewGroup();
  void SingleArray();

  TPerspectiveForm& fForm;
  std::unique_ptr<TSceneEditSession> fSession;
  std::unique_ptr<TTreesSync> fTrees;
  std::unique_ptr<TToolPanelValues> fPanels;
  TGL3DMoveGizmo* fMoveGizmo = nullptr;
  void UpdateGizmo();
  // The selection the history knows of: a change from it is the user's.
  std::string fKnownSelection;
};

// Installs the commands on a window editing a scene (nothing for one object, or a second time).
void InstallEditorCommands(TPerspectiveForm& aForm);

}  // namespace tarvik::ui
