/*
 * Connects four non-modal tool windows and two picker dialogs to the 3D editor. Each window class
 * owns its form and wires the form's callbacks to the editor's session and commands, while its
 * overrides pass the editor's events on to the form. Orientation changes and edits from the object
 * list go through a shared undo helper, which must be begun before the objects change and ended
 * afterwards. RegisterShadingToolDialogs hands the editor a maker for each window and installs the
 * two pickers, so it has to run before the editor asks for any of them.
 */
#include "ui/shading/dialogs/editor_tool_windows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "shading/editing/scene_edit_session.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/orientations_def_form.h"
#include "ui/shading/dialogs/partial_system_form.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/tool_dialogs_editor.h"

namespace tarvik::ui {

namespace {

// The fields of the scene, whose orientation numbers a change of orientations writes.
std::vector<TShdObject*> SceneFields(TShdScene& aScene) {
  // Copies the fields into a list of the base object type, because the undo helper works on any
  // scene object. The list is a snapshot: a field added later is not in it.
  std::vector<TShdObject*> out;
  for (TShdField* f : aScene.ObjectsList.Fields()) out.push_back(f);
  return out;
}

// One undo step of the editor around a change of some objects: their structures recorded before and after.
class TEditorStep {
 public:
  explicit TEditorStep(TEditorCommands& aCommands) : fCommands(aCommands) {}
  // Must run while the objects still have their old state, since that state is what gets stored.
  // The pointers are kept until End, so the objects have to stay alive between the two calls.
  void Begin(std::vector<TShdObject*> aObjects) {
    fObjects = std::move(aObjects);
    TShadingHistoryStep& step = fCommands.Session().StoreToHistory();
    for (const TShdObject* o : fObjects) step.StoreObjectStructure(o);
  }
  // Closes the step Begin opened. With aChanged false the step is cancelled, so an edit that
  // changed nothing leaves no entry to undo; otherwise the new structures are recorded, the
  // command is completed and the editor brought up to date.
  void End(bool aChanged) {
    TSceneEditSession& s = fCommands.Session();
    if (!aChanged) {
      s.History.CancelCurrentStep();
      return;
    }
    // The cast gives null when there is no current step or it is of another kind; the new
    // structures are then not recorded, but the command is still completed.
    if (auto* step = dynamic_cast<TShadingHistoryStep*>(s.History.CurrentStep()))
      for (const TShdObject* o : fObjects) step->ObjectStructureModified(o);
    s.CommandDone();
    fCommands.AfterCommand();
  }

 private:
  TEditorCommands& fCommands;
  std::vector<TShdObject*> fObjects;
};

class TOrientationsWindow final : public TEditorToolWindow {
 public:
  TOrientationsWindow(TPerspectiveForm& aForm, TEditorCommands& aCommands, TShdScene& aScene)
      : fCommands(aCommands), fStep(aCommands), fForm(&aForm, aScene) {
    // The fields are collected when the change starts, not when the window is made, so fields
    // added since are covered by the undo step. The scene is held by reference and must outlive
    // the window.
    fForm.BeforeChange = [this, &aScene] { fStep.Begin(SceneFields(aScene)); };
    fForm.SceneChanged = [this] { fStep.End(true); };
    fForm.ClearSelection = [this] { fCommands.Session().Select({}); };
    // While the window is shown a dome and its back faces are chosen apart: each may hold an orientation of its
    // own.
    fForm.EnableDomePairSelection = [this](bool aOn) { fCommands.Session().Nodes.EnableDomePairSelection = aOn; };
    // Adds the object to the current selection instead of replacing it. An object already selected
    // is not added twice: with A and B selected, asking for B leaves A and B.
    fForm.SelectObject = [this](TShdObject& aObj) {
      std::vector<TShdObject*> now = fCommands.Session().SelectedObjects();
      if (std::find(now.begin(), now.end(), &aObj) == now.end()) now.push_back(&aObj);
      fCommands.Session().Select(now);
      fCommands.AfterSelectionInView();
    };
  }
  QWidget& Window() override { return fForm; }
  void Show() override { fForm.ShowWindow(); }
  void Refresh() override { fForm.UpdateFromScene(); }

 private:
  TEditorCommands& fCommands;
  TEditorStep fStep;
  TOrientationsDefForm fForm;
};

// The first tracker of the editor's selection (none without one).
const TShdTrackerField* SelectedTracker(TEditorCommands& aCommands) {
  // Goes through the selection in order and skips whatever is not a tracker: a building, tracker
  // A, then tracker B gives A.
  for (TShdObject* o : aCommands.Session().SelectedObjects())
    if (const auto* t = dynamic_cast<const TShdTrackerField*>(o)) return t;
  return nullptr;
}

class TPartialSystemWindow final : public TEditorToolWindow {
 public:
  TPartialSystemWindow(TPerspectiveForm& aForm, TEditorCommands& aCommands, TShdScene& aScene)
      : fCommands(aCommands), fForm(&aForm, aScene) {
    fForm.ColoursChanged = [this, &aForm] {
      // The nodes are told to refresh before the view is asked to repaint, so that the repaint can
      // show the new colours.
      fCommands.Session().Nodes.ForceDisplayRefresh();
      aForm.View().update();
    };
  }
  QWidget& Window() override { return fForm; }
  void Show() override { fForm.ShowWindow(); }
  void ObjectMoved() override { fForm.OnObjectMoved(); }
  void ObjectSelected() override {
    // The form takes a non-const tracker. The cast only removes the const that SelectedTracker
    // added, as the session's selection holds non-const objects. Null is passed when no tracker is
    // selected.
    fForm.OnObjectSelected(const_cast<TShdTrackerField*>(SelectedTracker(fCommands)));
  }
  void Clear() override { fForm.hide(); }

 private:
  TEditorCommands& fCommands;
  TPartialSystemForm fForm;
};

class TBacktrackingWindow final : public TEditorToolWindow {
 public:
  TBacktrackingWindow(TPerspectiveForm& aForm, TEditorCommands& aCommands, TShdScene& aScene)
      : fCommands(aCommands), fForm(&aForm, aScene) {
    fForm.ColoursChanged = [this, &aForm] {
      fCommands.Session().Nodes.ForceDisplayRefresh();
      aForm.View().update();
    };
    // The settings are the variant's collector plane and the trackers' own planes, which the editor's Cancel gives
    // back with the scene.
    fForm.SettingsChanged = [this, &aForm] {
      // No undo step is opened for these settings, so the editor is marked modified explicitly.
      aForm.SetModified();
      fCommands.AfterCommand();
    };
    // Lets the form ask for the selected tracker when it needs it; ObjectSelected below pushes the
    // same tracker when the selection changes.
    fForm.SelectedInView = [this] { return SelectedTracker(fCommands); };
  }
  QWidget& Window() override { return fForm; }
  void Show() override { fForm.ShowWindow(); }
  void ObjectMoved() override { fForm.OnObjectMoved(); }
  void ObjectSelected() override { fForm.OnObjectSelected(SelectedTracker(fCommands)); }
  void Clear() override { fForm.hide(); }

 private:
  TEditorCommands& fCommands;
  TBacktrackingForm fForm;
};

class TObjectSelectionWindow final : public TEditorToolWindow {
 public:
  TObjectSelectionWindow(TPerspectiveForm& aForm, TEditorCommands& aCommands, TShdScene& aScene)
      : fCommands(aCommands), fStep(aCommands), fForm(&aForm, aScene, false) {
    fForm.SelectInEditor = [this](const std::vector<TShdObject*>& aObjects) {
      // Stops a selection the editor has just sent to the form from being applied again if the
      // form reports it back. The comparison includes the order: A, B and B, A count as different.
      if (aObjects == fCommands.Session().SelectedObjects()) return;
      fCommands.Session().Select(aObjects);
      fCommands.AfterSelectionInView();
    };
    fForm.ModifyInEditor = [this] { fCommands.EditObject(); };
    fForm.DeleteInEditor = [this] {
      // Deletes what the session has selected, not a list given by the form, so the form's choice
      // must have reached the session through SelectInEditor first.
      fCommands.Session().DeleteSelected();
      fCommands.AfterCommand();
    };
    fForm.UndoInEditor = [this] {
      fCommands.Session().Undo();
      fCommands.AfterCommand();
    };
    fForm.RedoInEditor = [this] {
      fCommands.Session().Redo();
      fCommands.AfterCommand();
    };
    fForm.CanUndo = [this] { return fCommands.Session().History.CanUndo(); };
    fForm.CanRedo = [this] { return fCommands.Session().History.CanRedo(); };
    // BeginEdit and EndEdit must come in pairs around one edit, since both work on the single step
    // held in fStep.
    fForm.BeginEdit = [this](const std::vector<TShdObject*>& aObjects) { fStep.Begin(aObjects); };
    fForm.EndEdit = [this](bool aChanged) { fStep.End(aChanged); };
  }
  QWidget& Window() override { return fForm; }
  void Show() override {
    // The selection is set before the form opens so that it starts with it. A window already on
    // screen is not opened a second time, only given the current selection.
    fForm.SelectedObjects = fCommands.Session().SelectedObjects();
    if (!fForm.isVisible()) fForm.ExecuteMDI();
    fForm.OnObjectSelected(fForm.SelectedObjects);
  }
  void ObjectSelected() override { fForm.OnObjectSelected(fCommands.Session().SelectedObjects()); }
  void Refresh() override { fForm.SceneChanged(fCommands.Session().SelectedObjects()); }
  void Clear() override { fForm.Clear(); }

 private:
  TEditorCommands& fCommands;
  TEditorStep fStep;
  TShdObjectSelectionForm fForm;
};

// Builds the maker for one window class, which needs a constructor taking the editor form, its
// commands and its scene. Commands and scene are looked up when the maker is called, not at
// registration, and null is returned if either is missing.
template <class TWindow>
TEditorToolMaker MakerOf() {
  return [](TPerspectiveForm& aForm) -> std::unique_ptr<TEditorToolWindow> {
    TEditorCommands* commands = TEditorCommands::Of(aForm);
    TShdScene* scene = aForm.WorkingScene();
    if (commands == nullptr || scene == nullptr) return nullptr;
    return std::make_unique<TWindow>(aForm, *commands, *scene);
  };
}

}  // namespace

void RegisterShadingToolDialogs() {
  RegisterEditorToolDialog(tEditorToolDialog::Orientations, MakerOf<TOrientationsWindow>());
  RegisterEditorToolDialog(tEditorToolDialog::Backtracking, MakerOf<TBacktrackingWindow>());
  RegisterEditorToolDialog(tEditorToolDialog::PartialSystem, MakerOf<TPartialSystemWindow>());
  RegisterEditorToolDialog(tEditorToolDialog::ObjectSelection, MakerOf<TObjectSelectionWindow>());
  // The reference of the scene's rotation: one object of the scene, a dome's sides apart. A click on a building's
  // wall or roof picks its whole building: the reference is found again among the scene's objects, and a wall's
  // azimuth is its building's.
  SingleObjectPickerDialog() = [](TPerspectiveForm& aEditor, TShdObject* aFirst) -> TShdObject* {
    TShdScene* scene = aEditor.WorkingScene();
    if (scene == nullptr) return nullptr;
    TShdObjectSelectionForm dlg(&aEditor, *scene, true);
    dlg.DisplayColumns = dcId | dcPos;
    dlg.AllowMultiSelect = false;
    dlg.EnableDomePairSelection = false;
    dlg.EnableChildSelection = true;
    dlg.UpdateParentSelection = false;
    if (aFirst != nullptr) dlg.SelectedObjects = {aFirst};
    // Anything but OK with exactly one object counts as no choice: OK with none or with two
    // selected returns null, just like Cancel.
    if (dlg.Execute() != mrOk || dlg.SelectedObjects.size() != 1) return nullptr;
    return dlg.SelectedObjects.front();
  };
  // The objects a group takes in: a building's parts and a dome's two sides go together.
  ObjectsChoiceDialog() = [](TPerspectiveForm& aEditor, const std::vector<const TShdObject*>& aExcluded,
                             bool aFieldsOnly, std::vector<TShdObject*>& bChosen) -> int {
    TShdScene* scene = aEditor.WorkingScene();
    if (scene == nullptr) return mrCancel;
    TShdObjectSelectionForm dlg(&aEditor, *scene, true);
    dlg.DisplayColumns = dcId;
    dlg.EnableChildSelection = true;
    dlg.EnableDomePairSelection = true;
    // The rows picked are shown selected in the 3D view as well, while the editor is on screen.
    dlg.UpdateParentSelection = true;
    // Capturing the editor and the commands is sound because the dialog is local and ends before
    // this call returns. Without commands the dialog still works, but its picks are not shown in
    // the view.
    if (TEditorCommands* commands = TEditorCommands::Of(aEditor); commands != nullptr)
      dlg.SelectInEditor = [&aEditor, commands](const std::vector<TShdObject*>& aObjects) {
        if (!aEditor.isVisible() || aObjects == commands->Session().SelectedObjects()) return;
        commands->Session().Select(aObjects);
        commands->AfterSelectionInView();
      };
    dlg.ExcludedObjects = aExcluded;
    if (aFieldsOnly)
      dlg.FilterTypes = {pvShdArrayTable,     pvShdArrayRect,     pvShdArrayPoly, pvShdArrayShed,
                         pvShdArraySunShield, pvShdArrayTracking, pvShdArrayDome};
    // bChosen is both input and output: it preselects the rows and is replaced only on OK.
    // Starting with A and B, picking just C gives C on OK, while Cancel leaves A and B.
    dlg.SelectedObjects = bChosen;
    const int result = dlg.Execute();
    if (result == mrOk) bChosen = dlg.SelectedObjects;
    return result;
  };
}

}  // namespace tarvik::ui
