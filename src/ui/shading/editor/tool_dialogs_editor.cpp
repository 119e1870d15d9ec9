/*
 * Keeps one maker per kind of tool for the whole program and, for each editor window, the dialogs
 * those makers have built. Open is the one place a dialog gets made, so a kind must be registered
 * before its first opening; the event methods reach only dialogs that already exist.
 */
#include "ui/shading/editor/tool_dialogs_editor.h"

#include <QWidget>

#include "ui/shading/editor/perspective_form.h"

namespace tarvik::ui {

namespace {
// Being a function-local static, the table is built by the first call, so a registration made
// during static initialisation finds it ready.
std::array<TEditorToolMaker, kEditorToolDialogCount>& Makers() {
  static std::array<TEditorToolMaker, kEditorToolDialogCount> makers;
  return makers;
}
}  // namespace

void RegisterEditorToolDialog(tEditorToolDialog aKind, TEditorToolMaker aMaker) {
  Makers()[size_t(aKind)] = std::move(aMaker);
}

bool EditorToolDialogAvailable(tEditorToolDialog aKind) { return bool(Makers()[size_t(aKind)]); }

TEditorModalTool& OrientationToolDialog() {
  static TEditorModalTool dialog;
  return dialog;
}

TEditorModalTool& ThinObjectsToolDialog() {
  static TEditorModalTool dialog;
  return dialog;
}

TImportReviewTool& ImportReviewDialog() {
  static TImportReviewTool dialog;
  return dialog;
}

TSingleObjectPicker& SingleObjectPickerDialog() {
  static TSingleObjectPicker dialog;
  return dialog;
}

TObjectsChoice& ObjectsChoiceDialog() {
  static TObjectsChoice dialog;
  return dialog;
}

void TEditorToolWindow::Show() { Window().show(); }

TEditorToolDialogs::~TEditorToolDialogs() { FreeAll(); }

TEditorToolWindow* TEditorToolDialogs::Open(tEditorToolDialog aKind) {
  std::unique_ptr<TEditorToolWindow>& w = fWindows[size_t(aKind)];
  if (!w) {
    const TEditorToolMaker& make = Makers()[size_t(aKind)];
    if (!make) return nullptr;
    w = make(fForm);
    if (!w) return nullptr;
  }
  // Hiding the others waits until the dialog exists: a missing or failing maker leaves the screen
  // as it was.
  CloseOthers(int(aKind));
  w->Show();
  w->Window().raise();
  return w.get();
}

bool TEditorToolDialogs::Shown(tEditorToolDialog aKind) const {
  const TEditorToolWindow* w = Find(aKind);
  // Window() is not const, hence the cast; only the visibility is read.
  return w != nullptr && const_cast<TEditorToolWindow*>(w)->Window().isVisible();
}

void TEditorToolDialogs::CloseOthers(int aKeep) {
  for (size_t i = 0; i < fWindows.size(); ++i)
    if (fWindows[i] && int(i) != aKeep) fWindows[i]->Window().hide();
}

void TEditorToolDialogs::FreeAll() {
  // -1 matches no index, so nothing stays visible.
  CloseOthers(-1);
  for (std::unique_ptr<TEditorToolWindow>& w : fWindows)
    if (w) {
      w->Clear();
      w.reset();
    }
}

void TEditorToolDialogs::UpdateOrientations() {
  if (Shown(tEditorToolDialog::Orientations)) Find(tEditorToolDialog::Orientations)->Refresh();
}

void TEditorToolDialogs::SceneChanged() {
  // Shown is false for a kind not yet made, which guards the dereference.
  for (size_t i = 0; i < fWindows.size(); ++i)
    if (Shown(tEditorToolDialog(i))) fWindows[i]->Refresh();
}

void TEditorToolDialogs::ObjectMoved() {
  // Unlike Refresh, this event reaches hidden dialogs too.
  for (tEditorToolDialog k : {tEditorToolDialog::Backtracking, tEditorToolDialog::PartialSystem})
    if (TEditorToolWindow* w = Find(k)) w->ObjectMoved();
}

void TEditorToolDialogs::ObjectSelected() {
  for (tEditorToolDialog k :
       {tEditorToolDialog::Backtracking, tEditorToolDialog::PartialSystem, tEditorToolDialog::ObjectSelection})
    if (TEditorToolWindow* w = Find(k)) w->ObjectSelected();
}

}  // namespace tarvik::ui
