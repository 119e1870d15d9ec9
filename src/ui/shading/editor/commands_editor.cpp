#include "ui/shading/editor/commands_editor.h"

#include <QAction>
#include <QInputDialog>
#include <QTreeView>

#include "shading/editing/scene_edit_session.h"
#include "shading/editing/single_array_fit.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/trees_models.h"

namespace tarvik::ui {

namespace {
constexpr const char* kCommandsName = "EditorCommands";
}  // namespace

TEditorCommands::TEditorCommands(TPerspectiveForm& aForm)
    : QObject(&aForm),
      fForm(aForm),
      fSession(std::make_unique<TSceneEditSession>(*aForm.WorkingScene(), aForm.View().Nodes(), &aForm.History())) {
  setObjectName(kCommandsName);
  fTrees = std::make_unique<TTreesSync>(*aForm.ObjectsTree(), *aForm.GroupsTree(), *fSession);
  fSession->ContentChanged = [this] { AfterCommand(); };
  fTrees->SelectionChangedByTree = [this] {
    fKnownSelection = fSession->Nodes.GetSelectionString();
    fForm.View().update();
    fForm.UpdateUI();
  };
  // The view's own selection (clicks, rubber bands) shows in the trees and is a step as any selection.
  std::function<void()> before = fForm.OnObjectSelected;
  fForm.OnObjectSelected = [this, before] {
    AfterSelectionInView();
    if (before) before();
  };
  fSession->Open();
  fKnownSelection = fSession->Nodes.GetSelectionString();

  Connect("UndoAction", [this] { fSession->Undo(); });
  Connect("RedoAction", [this] { fSession->Redo(); });
  Connect("CopyAction", [this] {
    fSession->Copy();
    fForm.UpdateUI();
  });
  Connect("PasteAction", [this] { Paste(); });
  Connect("DeleteObjectAction", [this] { fSession->DeleteSelected(); });
  Connect("UngroupObjectAction", [this] { fSession->Ungroup(); });
  Connect("TransformTableFieldsToShedFieldsAction", [this] { fSession->TablesToArrays(); });
  Connect("TransformTableFieldsToSingleShedFieldAction", [this] { SingleArray(); });
  Connect("NewGroupAction", [this] { NewGroup(); });
  Connect("NewSceneAction", [this] { NewScene(); });
  Connect("BuildingReferentialAction", [this] { fSession->ShowBuildingFrame(true); });
  Connect("GeoReferentialAction", [this] { fSession->ShowGeographicFrame(true); });
}

TEditorCommands::~TEditorCommands() = default;

TEditorCommands* TEditorCommands::Of(const TPerspectiveForm& aForm) {
  return aForm.findChild<TEditorCommands*>(kCommandsName, Qt::FindDirectChildrenOnly);
}

int TEditorCommands::ClipboardCount() const { return fSession->Clipboard.Count(); }

void TEditorCommands::Connect(const char* aAction, std::function<void()> aRun) {
  QAction* a = fForm.Action(aAction);
  if (a == nullptr) return;
  QObject::connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
}

void TEditorCommands::AfterCommand() {
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTrees();
  if (fSession->History.CanUndo()) fForm.SetModified();
  fForm.View().update();
  fForm.UpdateUI();
}

void TEditorCommands::AfterSelectionInView() {
  fSession->SelectionMade(fKnownSelection);
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTreesSelections();
  fForm.UpdateUI();
}

std::optional<QString> TEditorCommands::TextFromUser(const char* aCaptionKey, const char* aPromptKey,
                                                     const QString& aValue) {
  const QString caption = UiText(aCaptionKey, toCapital), prompt = UiText(aPromptKey, toCapital);
  if (AskText) return AskText(caption, prompt, aValue);
  bool ok = false;
  const QString t = QInputDialog::getText(&fForm, caption, prompt, QLineEdit::Normal, aValue, &ok);
  if (!ok) return std::nullopt;
  return t;
}

void TEditorCommands::Paste() {
  TPastePlacement place;
  place.GridStepX = place.GridStepY = fForm.Grids().Step;
  fSession->Paste(place);
}

void TEditorCommands::NewScene() {
  if (!UiMessages().Ask(&fForm, UiText("ShdClearSceneWarning"), UiText("Warning", toCapital))) return;
  fSession->NewScene();
}

void TEditorCommands::NewGroup() {
  const std::optional<QString> name =
      TextFromUser("GroupNew", "GroupSetName", QString::fromStdString(fSession->NewGroupName()));
  if (!name) return;
  fSession->CreateGroup(name->toStdString(), fSession->SelectedObjects());
}

void TEditorCommands::SingleArray() {
  std::vector<TShdTableField*> tables;
  for (TShdObject* o : fSession->SelectedObjects())
    if (auto* t = dynamic_cast<TShdTableField*>(o); t != nullptr && typeid(*t) == typeid(TShdTableField))
      tables.push_back(t);
  if (tables.size() < 2) return;
  TSingleArrayFit fit = FitSingleArray(tables, fSession->Scene.SgnLatProjet());
  if (!fit.ErrorKey.empty()) {
    UiMessages().Tell(&fForm, UiText(fit.ErrorKey) + QStringLiteral("\n\n") + UiText("ShdTransformCannotProcess"),
                      UiText("Error", toCapital), mtError);
    return;
  }
  if (!fit.WarningKeys.empty()) {
    QString text;
    for (const std::string& k : fit.WarningKeys) text += UiText(k) + QStringLiteral("\n");
    text += QStringLiteral("\n") + UiText("ShdTransformResultsInDifferentScene") + QStringLiteral("\n\n") +
            UiText("ShdTransformConfirmProceed");
    if (!UiMessages().Ask(&fForm, text, UiText("Warning", toCapital))) return;
  }
  fSession->ReplaceBySingleArray(std::move(fit));
}

bool TEditorCommands::EditObject() {
  const std::vector<TShdObject*> sel = fSession->SelectedObjects();
  if (sel.empty()) return false;
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(sel.front()->ObjPVType);
  if (dlg == nullptr) return false;
  fSession->EditObjectProperties(sel.front(), [this, dlg](TShdObject& o) { return (*dlg)(&fForm, o); });
  fForm.View().Nodes().Rebuild();
  fForm.UpdateUI();
  return true;
}

void InstallEditorCommands(TPerspectiveForm& aForm) {
  if (aForm.WorkingScene() == nullptr || aForm.ObjectsTree() == nullptr || aForm.GroupsTree() == nullptr) return;
  if (TEditorCommands::Of(aForm) != nullptr) return;
  new TEditorCommands(aForm);
}

}  // namespace tarvik::ui
