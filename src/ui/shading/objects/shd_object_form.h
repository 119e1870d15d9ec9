#pragma once
// What the property dialogs of the scene's shading objects (elementary shapes, buildings, generic meshes, extruded
// polygons, grounds) share: each is a small 3D editor of one object that works on a copy of it.
//
// The dialog edits its working copy alone; the scene's object is touched only by OK, which always writes the copy
// back (rebuilt and flagged changed when the copy was modified), and the object stops being new. Cancel, Escape
// and the close box on a modified copy ask whether to keep the changes: Yes ends as OK does, No drops them, Cancel
// keeps the dialog open. A wrong entry keeps the dialog open on it. Every change is one undo step of the dialog's
// own history (a copy of the object), which the editor's Undo and Redo walk.
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/framework/ui_text.h"
#include "ui/shading/editor/perspective_form.h"

class QTabWidget;
class QToolButton;

namespace tarvik {
class TGLObjectVerticesEditTool;
class TGLMouseKeyboardHandlingTool;
}  // namespace tarvik

namespace tarvik::ui {

// The options of the shading-object dialogs when their opener gives none: the view, the camera, the measures, undo,
// help and the right panel; no modules (these objects have none) and nothing that edits the scene around them.
extern const TPerspectiveOptions kShdObjectDialogOptions;

class TShdObjectForm : public TPerspectiveForm {
 public:
  // aWorking: the working copy, a copy of bObject under the same parent.
  TShdObjectForm(QWidget* aParent, const QString& aName, TShdObject& bObject, TPerspectiveOptions aOptions);
  ~TShdObjectForm() override;

  // The dialog, modal: mrOk or mrCancel.
  int Execute();
  // Told of every object dialog before it opens (tests drive it from there).
  static std::function<void(TShdObjectForm&)>& OnOpen();

  TShdObject& EditedObj() const { return fEdited; }
  TShdObject& WorkingObj() const { return *fWorking; }
  // The steps of the dialog's own history and where it stands.
  int HistoryCount() const { return int(fSteps.size()); }
  int HistoryAt() const { return fStepAt; }

  // The object's handles in the view (null for a dialog without them): a drag edits the working copy, one undo step
  // when let go.
  TGLObjectVerticesEditTool* HandleTool() const { return fHandleTool; }

  void reject() override;
  void UpdateUI(bool aShift = false, bool aCtrl = false) override;
  void StoreToHistory() override;
  void RestoreFromHistory() override;

 protected:
  void OnExecute() override;
  void OnAccepted() override;
  // The editor's status bar is written by its state rules: texted again with them.
  void SetTextLanguage() override;
  // What a dialog adds once its copy is written back (the scene's values it shows beside the object's).
  virtual void AfterWriteBack() {}
  // Shown again after undo or redo put back another copy.
  virtual void HistoryRestored() {}
  // The dialog's own values an undo step keeps beside the object, and their return with the step.
  virtual std::vector<double> StepValues() const { return {}; }
  virtual void SetStepValues(const std::vector<double>& /*aValues*/) {}
  // Whether OK rebuilds the scene's object from its parameters (a building keeps its parts as they are).
  bool fRebuildOnOk = true;
  // Whether the dialog keeps its own history of copies of the object; without it the editor's history and its
  // commands' undo and redo serve (a building, whose parts the editor's commands edit).
  bool fOwnHistory = true;
  // Whether the working copy changed since the opening (what Cancel asks about, what OK marks changed).
  virtual bool WorkingModified() const;

  // The colour of the model ($00BBGGRR) chosen with the colour dialog; false when the user gave none.
  bool PickColor(uint32_t& bColor);
  static void ShowColor(QToolButton* aBtn, uint32_t aColor);
  // The one view of the working copy rebuilt after its geometry changed (the handles follow it).
  void RebuildView();
  // The handles a dialog offers on its object, made once the view is ready.
  virtual std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() { return nullptr; }
  // A handle changed the working copy: while it is dragged (aDone false), then once let go or after a vertex was
  // added (aDone true; the undo step follows). The dialog shows the new values.
  virtual void HandleChanged(bool /*aDone*/) {}
  // A vertex the handles ask to remove (a right click on it).
  virtual void HandleDeleted(int /*aVertex*/) {}
  // The dialog's own page, first in the right panel, under its caption there too.
  void AddCustomPage(QWidget* aPage, const TTextKey& aCaption);

 private:
  void Undo();
  void Redo();
  TShdObject& fEdited;
  std::unique_ptr<TShdObject> fWorking;
  std::vector<std::unique_ptr<TShdObject>> fSteps;
  std::vector<std::vector<double>> fStepValues;
  std::vector<std::pair<QPointer<QWidget>, TTextKey>> fPages;
  QTabWidget* fCustomTabs = nullptr;
  TGLObjectVerticesEditTool* fHandleTool = nullptr;
  void AddHandleTool();
  int fStepAt = -1;
  bool fClosing = false;
};

}  // namespace tarvik::ui
