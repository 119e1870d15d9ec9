/*
 * Carries out the commands of the perspective window when the object edited is a building:
 * creating, deleting, copying, moving, reading and saving its parts. A changing command takes the
 * selected parts, opens a history step, changes the building, records the change in that step and
 * ends in PartsChanged, which rebuilds the view and selects the result. The step must be open
 * before a change is recorded, because the records go to the history's current step. Undo and redo
 * replay those steps and pass through the same refresh. The clipboard is a list private to the
 * editor, not the system's.
 */
#include "ui/shading/editor/building_commands_editor.h"
#include "ui/shading/editor/panels_editor.h"

#include <QAction>

#include <vector>

#include "project/project/project.h"
#include "shading/building/building_object.h"
#include "shading/editing/building_edit.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/lists/shd_object_list.h"
#include "ui/framework/save_object_form.h"
#include "util/tags/tagged_object.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/shading_history.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/perspective_form.h"

namespace tarvik::ui {

namespace {
constexpr const char* kBuildingCommandsName = "BuildingEditorCommands";
// Returns a copy of the selection as parts, leaving out nodes without a parent object. Being a
// copy, it survives the clearing of the selection in BeginStep, so callers collect first and open
// the step afterwards.
std::vector<TShdObject*> SelectedParts(TPerspectiveForm& aForm) {
  std::vector<TShdObject*> parts;
  for (const TGLShdObject* n : aForm.View().Nodes().SelectedObjects())
    if (n->ParentObject() != nullptr) parts.push_back(n->ParentObject());
  return parts;
}
std::string EditedProjectFile() {
  const std::shared_ptr<TProjet> p = CurrentProject();
  return p ? p->NomF : std::string();
}
}  // namespace

TBuildingEditorCommands::TBuildingEditorCommands(TPerspectiveForm& aForm, TShdBuildingObject& bBuilding)
    : QObject(&aForm), fForm(aForm), fBuilding(bBuilding), fClipboard(std::make_unique<TShdObjectList>()) {
  setObjectName(kBuildingCommandsName);
  Connect("NewSceneAction", [this] { NewBuilding(); });
  Connect("ReadBuildingAction", [this] { ReadBuilding(); });
  Connect("ReadObjectsAction", [this] { ReadObjects(); });
  Connect("ExportBuildingAction", [this] { SaveBuilding(); });
  Connect("ExportObjectsAction", [this] { SaveSelectedParts(); });
  Connect("UndoAction", [this] { Replay(true); });
  Connect("RedoAction", [this] { Replay(false); });
  Connect("CreateElemObjectAction", [this] { CreatePart(); });
  Connect("DeleteObjectAction", [this] { DeleteParts(); });
  Connect("CopyAction", [this] { CopyParts(); });
  Connect("PasteAction", [this] { PasteParts(); });
  fObserver = std::make_unique<TObserverPanel>(fForm);
  // Either gizmo may be absent. Both feed the same pair of handlers, so a rotation is recorded
  // like a move.
  if (TGL3DMoveGizmo* g = fForm.MoveGizmo()) {
    AddListener(g->OnMoveStart, TListener::Make(this, this, [this](void*) { BeginMove(); }));
    AddListener(g->OnMoveEnd, TListener::Make(this, this, [this](void*) { EndMove(); }));
  }
  if (TGL3DRotateGizmo* g = fForm.RotateGizmo()) {
    AddListener(g->OnRotationStart, TListener::Make(this, this, [this](void*) { BeginMove(); }));
    AddListener(g->OnRotationEnd, TListener::Make(this, this, [this](void*) { EndMove(); }));
  }
  // The history starts with one step stored on the building as it was opened.
  RestartHistory();
}

TShdObject* TBuildingEditorCommands::CreatePart() {
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(pvShdElemObject);
  if (dlg == nullptr) return nullptr;
  auto part = std::make_unique<TShdElemObject>(&fBuilding);
  // The dialog runs on a part the building does not hold yet and before any step is opened:
  // cancelling destroys the part and leaves the history as it was.
  if ((*dlg)(&fForm, *part) != mrOk) {
    fForm.UpdateUI();
    return nullptr;
  }
  part->RAZNewObj();
  BeginStep();
  TShdObject& added = fBuilding.AddElem(std::move(part));
  fForm.History().CurrentStep()->ObjectAdded(&added);
  PartsChanged({&added});
  return &added;
}

void TBuildingEditorCommands::DeleteParts() {
  const std::vector<TShdObject*> parts = SelectedParts(fForm);
  if (parts.empty()) return;
  BeginStep();
  TShadingHistoryStep* step = fForm.History().CurrentStep();
  for (TShdObject* p : parts) {
    // The history and the building are told of the part while the list still holds it;
    // DeleteObject comes last because p must not be used after it.
    step->ObjectDeleted(p);
    fBuilding.ObjectDeleted(*p);
    fBuilding.ListeObjetsElem->DeleteObject(p);
  }
  // Rebuilt once after the loop, not for each deleted part.
  fBuilding.ConstruitObjet3D();
  PartsChanged({});
}

TBuildingEditorCommands::~TBuildingEditorCommands() = default;

int TBuildingEditorCommands::ClipboardCount() const { return fClipboard->Count(); }

void TBuildingEditorCommands::CopyParts() {
  // The old content goes before the selection is read, so copying with nothing selected leaves the
  // clipboard empty.
  fClipboard->ClearAll();
  for (TShdObject* p : SelectedParts(fForm))
    if (TShdObject* c = fClipboard->AddCopy(p)) c->Groupes.clear();
  fForm.UpdateUI();
}

int TBuildingEditorCommands::PasteParts() {
  if (fClipboard->Count() == 0) return 0;
  BeginStep();
  TShadingHistoryStep* step = fForm.History().CurrentStep();
  std::vector<TShdObject*> pasted;
  for (const auto& c : fClipboard->Items()) {
    std::unique_ptr<TTaggedObject> copy = c->NewInstance();
    auto* k = dynamic_cast<TShdObject*>(copy.get());
    if (k == nullptr) continue;
    k->CopyInst(*c);
    // Until here the smart pointer owns the instance, which is therefore freed when the cast fails
    // or the copying throws. From here k is the only handle, until AddElem takes it over.
    copy.release();
    // CopyInst may bring the source's number along. Replay finds parts by their number, so the
    // paste must not keep that of its source.
    k->NoObjCreated = 0;
    // Beside the copied part, not on it.
    k->DOrigine.X += fForm.Grids().Step;
    TShdObject& added = fBuilding.AddElem(std::unique_ptr<TShdObject>(k));
    step->ObjectAdded(&added);
    pasted.push_back(&added);
  }
  // The next paste lands one more step away.
  fClipboard->ClearAll();
  for (TShdObject* p : pasted) fClipboard->AddCopy(p);
  PartsChanged(pasted);
  return int(pasted.size());
}

// Stores the parameters before the gizmo changes them; EndMove adds those reached, which gives the
// step both sides of the move. BeginStep is not used here because it clears the selection, and
// EndMove reads the selection again to find the same parts.
void TBuildingEditorCommands::BeginMove() {
  const std::vector<TShdObject*> parts = SelectedParts(fForm);
  fForm.StoreToHistory();
  TShadingHistoryStep* step = fForm.History().CurrentStep();
  for (TShdObject* p : parts) step->StoreObjectParams(p);
}

void TBuildingEditorCommands::EndMove() {
  TShadingHistoryStep* step = fForm.History().CurrentStep();
  if (step == nullptr) return;
  const std::vector<TShdObject*> parts = SelectedParts(fForm);
  for (TShdObject* p : parts) step->ObjectParamsModified(p);
  fBuilding.SetModified(true);
  PartsChanged(parts);
}

void TBuildingEditorCommands::RestartHistory() {
  fForm.History().Clear();
  fForm.StoreToHistory();
}

void TBuildingEditorCommands::BeginStep() {
  fForm.View().Nodes().ClearObjectsSelection();
  fForm.StoreToHistory();
}

void TBuildingEditorCommands::Replay(bool aUndo) {
  TShadingHistory& h = fForm.History();
  // Undo or redo without a step to go to changes nothing, not even the selection.
  if (aUndo ? !h.CanUndo() : !h.CanRedo()) return;
  if (aUndo) h.Undo();
  else h.Redo();
  // The parts and faces selected when the step was stored come back selected, found by their numbers.
  std::vector<TShdObject*> selected;
  const TShadingHistoryStep* step = h.CurrentStep();
  if (step != nullptr)
    for (int no : step->SelectedObjects())
      if (TShdObject* o = fBuilding.ListeObjetsElem->ShdObjectByCreated(no)) selected.push_back(o);
  fForm.View().Nodes().ClearObjectsSelection();
  PartsChanged(selected, step);
}

// Edits the first selected part only. The answer tells whether a dialog was found and opened, not
// whether anything changed: a cancelled dialog still gives true, while no selection or no dialog
// for the kind gives false.
bool TBuildingEditorCommands::EditPart() {
  const auto& sel = fForm.View().Nodes().SelectedObjects();
  TShdObject* part = sel.empty() ? nullptr : sel.front()->ParentObject();
  const TPerspectiveForm::TPropertyDialog* dlg =
      part != nullptr ? TPerspectiveForm::PropertyDialogFor(part->ObjPVType) : nullptr;
  if (dlg == nullptr) return false;
  const std::vector<TShdObject*> keep{part};
  fForm.StoreToHistory();
  TShadingHistoryStep* step = fForm.History().CurrentStep();
  // The dialog works on the live part, so its structure has to be stored before the dialog opens.
  step->StoreObjectStructure(part);
  if ((*dlg)(&fForm, *part) != mrOk) {
    // Nothing changed: no step to undo.
    fForm.History().CancelCurrentStep();
    fForm.UpdateUI();
    return true;
  }
  step->ObjectStructureModified(part);
  fForm.View().Nodes().ClearObjectsSelection();
  PartsChanged(keep);
  return true;
}

TBuildingEditorCommands* TBuildingEditorCommands::Of(const TPerspectiveForm& aForm) {
  // The name set in the constructor is the key of this lookup, and only direct children of the
  // form are searched.
  return aForm.findChild<TBuildingEditorCommands*>(kBuildingCommandsName, Qt::FindDirectChildrenOnly);
}

void TBuildingEditorCommands::Connect(const char* aAction, std::function<void()> aRun) {
  QAction* a = fForm.Action(aAction);
  // An action the form does not have is passed over, so the command is simply not offered.
  if (a == nullptr) return;
  QObject::connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
}

int TBuildingEditorCommands::Choose(tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
  // When set, ChooseObject replaces the choice window and its answer is used unchanged.
  if (ChooseObject) return ChooseObject(aKind, bRead);
  int no = 0;
  return ChoixObjetPV(&fForm, aKind, 25, no, bRead);
}

int TBuildingEditorCommands::SaveWithoutClipboard(TObjPV& aObj, const QString& aTitle) {
  // Copy and paste are disabled while the save dialog is open; UpdateUI follows whatever the
  // answer was.
  fForm.Action("CopyAction")->setEnabled(false);
  fForm.Action("PasteAction")->setEnabled(false);
  const int r = SaveObject ? SaveObject(aObj, aTitle) : SaveObjPVDialog(aObj, &fForm, 147, aTitle, {});
  fForm.UpdateUI();
  return r;
}

void TBuildingEditorCommands::PartsChanged(const std::vector<TShdObject*>& aSelect,
                                           const TShadingHistoryStep* aFacesOf) {
  TGLShdScene& nodes = fForm.View().Nodes();
  // The nodes are built first, because the selection below is made on nodes and needs those of the
  // new parts.
  nodes.Build(&fBuilding);
  for (TShdObject* o : aSelect)
    if (!nodes.IsObjectSelected(o)) nodes.SelectObject(o, ssShift);
  if (aFacesOf != nullptr) aFacesOf->SelectStoredFaces();
  fForm.SetModified();
  fForm.UpdateUI();
  fForm.UpdateGrids();
  fForm.UpdateTrees(true);
  fForm.View().update();
}

void TBuildingEditorCommands::NewBuilding() {
  if (!UiMessages().Ask(&fForm, UiText("ShdClearSceneWarning"), UiText("Warning", toCapital))) return;
  ClearBuildingParts(fBuilding);
  fForm.View().Nodes().ClearObjectsSelection();
  PartsChanged({});
  // The clearing cannot be undone: the history is emptied and starts again from the building
  // without parts.
  RestartHistory();
  // The default view at once, the emptied building framed in it.
  if (QAction* view = fForm.Action("DefaultViewAction")) view->trigger();
}

void TBuildingEditorCommands::ReadBuilding() {
  std::unique_ptr<TObjPV> read;
  const int r = Choose(pvShdBuilding, read);
  auto* building = dynamic_cast<TShdBuildingObject*>(read.get());
  // Both mrOk and 11 count as a choice made. Any other answer, or an object of another type,
  // returns before a step is opened.
  if ((r != mrOk && r != 11) || building == nullptr) return;
  BeginStep();
  const std::vector<TShdObject*> added = AddBuildingParts(fBuilding, *building);
  for (const TShdObject* o : added) fForm.History().CurrentStep()->ObjectAdded(o);
  PartsChanged(added);
  fForm.ZoomOnScene();
}

void TBuildingEditorCommands::ReadObjects() {
  std::unique_ptr<TObjPV> read;
  const int r = Choose(pvShdObjects, read);
  auto* objects = dynamic_cast<TShdComposedObject*>(read.get());
  if ((r != mrOk && r != 11) || objects == nullptr) return;
  BeginStep();
  const std::vector<TShdObject*> added = AddElementaryCopies(fBuilding, objects->ObjectsList);
  for (const TShdObject* o : added) fForm.History().CurrentStep()->ObjectAdded(o);
  PartsChanged(added);
  fForm.ZoomOnScene();
}

void TBuildingEditorCommands::SaveBuilding() {
  fBuilding.NomF = ProposedBuildingFileName(fBuilding, EditedProjectFile());
  // Only a save that went through makes the building its file's image: a cancelled one leaves it unsaved.
  if (SaveWithoutClipboard(fBuilding, {}) == mrOk) BuildingSaved(fBuilding);
}

void TBuildingEditorCommands::SaveSelectedParts() {
  // A collection of its own, no scene behind it: the parts keep their building's frame.
  TShdComposedObject c(nullptr);
  for (const TGLShdObject* n : fForm.View().Nodes().SelectedObjects())
    if (TShdObject* copy = c.ObjectsList.AddCopy(n->ParentObject())) copy->SetParentObj(&c);
  c.NomF = TSceneEditSession::ProposedFileName(EditedProjectFile(), "SHO");
  // The result is not used: saving some of the parts does not mark the building as saved.
  SaveWithoutClipboard(c, UiText(TSceneEditSession::CollectionTitleKey(c.ObjectsList.Count()), toCapital));
}

void InstallBuildingCommands(TPerspectiveForm& aForm) {
  auto* building = dynamic_cast<TShdBuildingObject*>(aForm.EditedObject());
  // A second set of commands on the same form would run each action twice.
  if (building == nullptr || TBuildingEditorCommands::Of(aForm) != nullptr) return;
  // The form is the QObject parent and deletes the commands with itself.
  new TBuildingEditorCommands(aForm, *building);
}

}  // namespace tarvik::ui
