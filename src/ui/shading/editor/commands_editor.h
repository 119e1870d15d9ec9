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
#include <utility>
#include <vector>
#include <string>

#include "base/objects/obj_pv_types.h"

class QMenu;
class QTreeView;

namespace tarvik {
class TGL3DMoveGizmo;
class TGL3DRotateGizmo;
class TGLObjectDrawTool;
class TFieldsZoneTool;
class TGCRTool;
class TGroundImageTool;
class TGLMouseKeyboardHandlingTool;
class TShdObjectGroup;
class TShdZone;
class TShadingHistoryStep;
class TObjPV;
class TShdObject;
struct TSceneEditSession;
}

namespace tarvik::ui {

class TPerspectiveForm;
class TTreesSync;
class TToolPanelValues;
class TEditorToolDialogs;

class TEditorCommands : public QObject {
 public:
  explicit TEditorCommands(TPerspectiveForm& aForm);
  ~TEditorCommands() override;

  // The commands of the window, or null for a window without them (one object edited).
  static TEditorCommands* Of(const TPerspectiveForm& aForm);

  TSceneEditSession& Session() { return *fSession; }
  int ClipboardCount() const;
  TTreesSync& Trees() { return *fTrees; }
  TGLObjectDrawTool* DrawTool() const { return fDrawTool; }
  TFieldsZoneTool* ZoneTool() const { return fZoneTool; }
  // The ground polygons' tool, in the view while the ground occupation panel is taken up (EditGCRAction).
  TGCRTool* GroundCoverageTool() const { return fGCRTool; }
  // The two reference points of the edited ground image picked in the view, while EditGroundImageAction is checked.
  TGroundImageTool* GroundImageTool() const { return fGroundImageTool; }
  bool GroundImageToolShown() const;
  // A drawing under way in the view: a shape, a zone or a ground polygon.
  bool DrawingInView() const;
  bool GroundCoverageToolShown() const;
  // Shown while the panel's command is taken up (the state rules say so after every change).
  void ShowGroundCoverageTool(bool aShown);
  TToolPanelValues& Panels() { return *fPanels; }
  bool HasPanels() const { return fPanels != nullptr; }
  // The tool dialogs kept beside the editor (orientations, backtracking, partial systems, object selection).
  TEditorToolDialogs& ToolDialogs() { return *fToolDialogs; }
  // The move handles, shown on the selection while the move action is checked; one undo step per drag.
  TGL3DMoveGizmo* MoveGizmo() const;
  TGL3DRotateGizmo* RotateGizmo() const;
  // The text the user types for a name (caption, prompt, proposed text); nothing when cancelled. Unset: an input
  // box. Tests answer here.
  std::function<std::optional<QString>(const QString&, const QString&, const QString&)> AskText;
  // Two texts typed in one box (caption, first and second prompt), both starting empty; nothing when cancelled.
  // Unset: a box with two edits. Tests answer here.
  std::function<std::optional<std::pair<QString, QString>>(const QString&, const QString&, const QString&)> AskTexts;
  // The file the user opens (caption, filter); empty when cancelled. Unset: the file dialog. Tests answer here.
  std::function<QString(const QString&, const QString&)> AskOpenFile;

  // The object the user chooses of a kind (the choice dialog's result, 1 or 11 accepted). Unset: the object choice
  // dialog. Tests answer here.
  std::function<int(tObjPVType, std::unique_ptr<TObjPV>&)> ChooseObject;
  // The save dialog on an object with its title (its result). Unset: the program's save dialog. Tests look here.
  std::function<int(TObjPV&, const QString&)> SaveObject;
  // Ground points of a ".csv" or ".txt" file read on a worker and added as one ground object named after the file, in
  // one undo step. Null when refused, given up or unreadable (the user is told why).
  TShdObject* ImportGroundPoints(const QString& aFile);

  // A 3D model file (".dae", ".pvc", ".3ds") read on a worker, then added on this thread in one group named after
  // the file and one undo step. False when nothing was added.
  bool Import3DFile(const QString& aFile);
  // An exchange file (".h2p") read on a worker into a scene of its own, then added here with orientations.
  bool ImportExchangeFile(const QString& aFile, bool aClean);
  // A picture laid on the ground: kept in the user's pictures folder (a name taken there is never replaced: the
  // user names the copy), added as a ground image in one undo step. Null when refused or given up.
  TShdObject* ImportGroundImage(const QString& aFile);

  // The context menu of a tree's node (group, zone or object), its items named as the commands
  // ("RenameGroupMenuItem", "DeleteZoneMenuItem", "RenameObjectMenuItem"...); an item that does not apply to the nodes
  // selected is greyed or hidden. Null where the node has none. What the window opens at a right click; with no node
  // under the mouse (an invalid index), the menu of the tree's first selected node.
  std::unique_ptr<QMenu> NodeMenu(QTreeView& aTree, const QModelIndex& aIndex);
  // A double click on a tree's object node: the object's property dialog (not from the back faces of a dome, whose
  // main field's row edits the pair). False when no dialog was opened.
  bool NodeDoubleClicked(QTreeView& aTree, const QModelIndex& aIndex);

  // After every change of content: trees, view, the window's state.
  void AfterCommand();
  // After a change of the view's selection made outside the trees: an undo step as any selection, the trees.
  void AfterSelectionInView();
  // After a command that chose faces (similar, adjacent): the trees and the window follow the new selection.
  void AfterFaceSelection();
  // The property dialog of the first selected object, its confirmed change one undo step; false without a dialog.
  bool EditObject();
  // The property dialog of the object given (a ground image: its panel), as EditObject does.
  bool EditSceneObject(TShdObject* aObj);
  // A create command: the new object of the action given to its kind's property dialog, added on OK in one undo
  // step; null when the dialog was not confirmed or the kind has none.
  TShdObject* CreateObject(const std::string& aAction);

 private:
  // The constructor's parts, in its order.
  // The trees' and the view's selections: shown in each other, each change a step (and the content's changes).
  void ConnectSelection();
  // The move and rotate handles, their tools and the turn of the whole scene: each a step of its own.
  void ConnectHandles();
  // The draw tool and the draw actions: each drawing ended is a step and the next one starts.
  void ConnectDrawing();
  // The zone tool and its actions: each change of a zone is a step.
  void ConnectZones();
  // The ground occupation panel's tool and actions: each change of the ground polygons is a step.
  void ConnectGroundCoverage();
  // The ground-image tool: a reference point picked or nudged in the view goes to the panel and modifies the scene.
  void ConnectGroundImage();
  // The tool in the view exactly while its action is checked, on the image the panel edits.
  void SyncGroundImageTool();
  // The trees' context menus.
  void ConnectTreeMenus();
  // The file commands: imports, reads and exports.
  void ConnectFileCommands();
  // Undo and redo, the clipboard and the commands on the selection or the whole scene.
  void ConnectEditCommands();
  // A new scene, the create commands and the referentials.
  void ConnectCreateCommands();
  void Connect(const char* aAction, std::function<void()> aRun);
  std::optional<QString> TextFromUser(const char* aCaptionKey, const char* aPromptKey, const QString& aValue);
  std::optional<std::pair<QString, QString>> TextsFromUser(const char* aCaptionKey, const char* aFirstKey,
                                                           const char* aSecondKey);
  QString OpenFile(const QString& aCaption, const QString& aFilter, const QString& aFolder = {});
  int Choose(tObjPVType aKind, std::unique_ptr<TObjPV>& bRead);
  int Save(TObjPV& aObj, const QString& aTitle);
  // Copy and Paste stay off while a save dialog is open: a paste there would reach the scene behind it.
  void SaveWithoutClipboard(TObjPV& aObj, const QString& aTitle);
  void Paste();
  void NewScene();
  // After a new or read scene: the default view.
  void ShowWholeScene();
  void NewGroup();
  // The objects chosen in the object table added to the group, one undo step; nothing on Cancel.
  void InsertObjects(TShdObjectGroup& bGroup);
  // The zone deleted, its tables kept or not as the user answers (a zone without tables: at once).
  void DeleteZone(TShdZone& bZone);
  void SingleArray();

  TPerspectiveForm& fForm;
  std::unique_ptr<TSceneEditSession> fSession;
  std::unique_ptr<TTreesSync> fTrees;
  std::unique_ptr<TToolPanelValues> fPanels;
  // Freed before the session: a dialog lets go of the scene while the scene still stands.
  std::unique_ptr<TEditorToolDialogs> fToolDialogs;
  void ConnectToolDialogs();
  // The orientation items of a tree's menu (shown while the orientations dialog is): a new orientation of the
  // fields aFields answers, and the fields put into one of the scene's.
  // The objects of a group or a zone chosen, then their grouped modification (the object selection's table).
  void GroupedModification(const std::vector<TShdObject*>& aObjects);
  void AddOrientationItems(QMenu& bMenu, std::function<std::vector<TShdObject*>()> aFields, bool aGroups,
                           bool aZone = false);
  void UpdateGizmo();
  // The zone tool's drawn zones made anew when the edited zone is an exclusion area (after the handles moved objects).
  void RebuildEditedMask();
  // A drawing of the shape of a draw action started (the draw tool in force), and the drawing given up.
  void StartDraw(const std::string& aShape);
  void StopDraw();
  TGLObjectDrawTool* fDrawTool = nullptr;
  // A new zone (or exclusion area) of the kind (0 polygon, 1 rectangle, 2 free hand) made the edited one and drawn.
  TShdZone* DrawNewZone(bool aMask, uint8_t aType);
  TFieldsZoneTool* fZoneTool = nullptr;
  TGLMouseKeyboardHandlingTool* fZoneToolHost = nullptr;
  TGCRTool* fGCRTool = nullptr;
  TGLMouseKeyboardHandlingTool* fGCRToolHost = nullptr;
  TGroundImageTool* fGroundImageTool = nullptr;
  TGLMouseKeyboardHandlingTool* fGroundImageToolHost = nullptr;
  bool fSyncingZone = false;
  std::string fDrawShape;
  // The tools' state into an undo step, and back from one.
  void StoreTools(TShadingHistoryStep& bStep);
  void RestoreTools(const TShadingHistoryStep& aStep);
  // The selection the history knows of: a change from it is the user's.
  std::string fKnownSelection;
  // The content's extent when the grids were last placed for it.
  std::vector<float> fGridsExtent;
  std::vector<float> ContentExtent();
};

// Installs the commands on a window editing a scene (nothing for one object, or a second time).
void InstallEditorCommands(TPerspectiveForm& aForm);

}  // namespace tarvik::ui
