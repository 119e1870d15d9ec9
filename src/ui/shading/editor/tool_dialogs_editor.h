#pragma once
// The tool dialogs the editor opens from its Tools menu on the scene it edits.
//
// Four of them stay beside the editor while the user works in it (the orientations, the backtracking, the partial
// systems and the object selection): each is made at its first opening, one of each a window, hidden when another of
// them opens, shown again as it was at its next opening, and freed before another scene comes into the editor (a new
// or a read scene) and with the window. They follow the editor's events: an object moved or turned by the handles,
// the selection changed, the fields or orientations changed. The orientation analysis runs modally and is freed when
// it returns, as does the thin-objects analysis.
//
// The dialogs live in their own folders and register here; a tool without one keeps its action disabled.
#include <array>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tarvik {
class TShdObject;
class TShdTrackerField;
struct TImportFinishSettings;
struct TModelImportResult;
}  // namespace tarvik

namespace tarvik::ui {

class TPerspectiveForm;

enum class tEditorToolDialog : int { Orientations = 0, Backtracking, PartialSystem, ObjectSelection };
inline constexpr int kEditorToolDialogCount = 4;

// A tool dialog kept by the editor, as the editor sees it.
class TEditorToolWindow {
 public:
  virtual ~TEditorToolWindow() = default;
  virtual QWidget& Window() = 0;
  // Shown over the editor (a dialog that reads the scene again when it shows says so here).
  virtual void Show();
  // The selection was moved or turned by the handles.
  virtual void ObjectMoved() {}
  // The selection of objects changed.
  virtual void ObjectSelected() {}
  // The scene changed under the dialog (told while it shows, after every command of the editor and every undo or
  // redo): what it lists is looked at again, since objects it shows may be gone.
  virtual void Refresh() {}
  // The editor lets go of the dialog: it drops what it holds of the scene before it is freed.
  virtual void Clear() {}
};

using TEditorToolMaker = std::function<std::unique_ptr<TEditorToolWindow>(TPerspectiveForm&)>;
// The orientation analysis or the thin-objects analysis over the editor (its result).
using TEditorModalTool = std::function<int(TPerspectiveForm&)>;

void RegisterEditorToolDialog(tEditorToolDialog aKind, TEditorToolMaker aMaker);
bool EditorToolDialogAvailable(tEditorToolDialog aKind);
TEditorModalTool& OrientationToolDialog();
// The thin objects study over the editor (it hands nothing back).
TEditorModalTool& ThinObjectsToolDialog();
// The review of a 3D file read, before its objects enter the scene: it fills the finishing settings and edits the
// template of the trackers made (its result: 1 OK, 2 Cancel). Unset, the import finishes at the file's own scale.
using TImportReviewTool = std::function<int(QWidget* aParent, const TModelImportResult& aRead, const std::string& aFileExt,
                                            TShdTrackerField& bTemplate, TImportFinishSettings& bSettings)>;
TImportReviewTool& ImportReviewDialog();
// The choice of one object of the editor's scene in the object table (the reference of the scene's rotation),
// aFirst offered as chosen: the object chosen, or none when the user cancels or chooses none. Unset, the first
// object chosen in the view is taken.
using TSingleObjectPicker = std::function<TShdObject*(TPerspectiveForm& aEditor, TShdObject* aFirst)>;
TSingleObjectPicker& SingleObjectPickerDialog();
// The objects a group takes in, chosen in the object table over the editor's scene: its members not offered, PV
// fields only with aFieldsOnly (the partial-shadings group), bChosen offered as chosen and the choice on OK (the
// result: mrOk, or mrCancel leaving bChosen). Unset, the groups' menu offers no "insert objects".
using TObjectsChoice = std::function<int(TPerspectiveForm& aEditor, const std::vector<const TShdObject*>& aExcluded,
                                         bool aFieldsOnly, std::vector<TShdObject*>& bChosen)>;
TObjectsChoice& ObjectsChoiceDialog();

// The kept tool dialogs of one editor window.
class TEditorToolDialogs {
 public:
  explicit TEditorToolDialogs(TPerspectiveForm& aForm) : fForm(aForm) {}
  ~TEditorToolDialogs();
  TEditorToolDialogs(const TEditorToolDialogs&) = delete;
  TEditorToolDialogs& operator=(const TEditorToolDialogs&) = delete;

  // The dialog made (at its first opening) and shown, the others hidden; null without a registered dialog.
  TEditorToolWindow* Open(tEditorToolDialog aKind);
  TEditorToolWindow* Find(tEditorToolDialog aKind) const { return fWindows[size_t(aKind)].get(); }
  bool Shown(tEditorToolDialog aKind) const;
  // Every kept dialog hidden but aKeep (none kept with -1).
  void CloseOthers(int aKeep);
  // Every kept dialog hidden, let go of and freed.
  void FreeAll();
  // The orientations dialog shows the scene's orientations again, when it is shown.
  void UpdateOrientations();
  // After a command: every shown dialog looks at the scene again.
  void SceneChanged();
  void ObjectMoved();
  void ObjectSelected();

 private:
  TPerspectiveForm& fForm;
  std::array<std::unique_ptr<TEditorToolWindow>, kEditorToolDialogCount> fWindows;
};

}  // namespace tarvik::ui
