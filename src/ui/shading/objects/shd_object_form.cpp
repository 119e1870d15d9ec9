/*
 * Edits one shading object in its own 3D window, on a copy. The handles work on fWorking, and the
 * caller's object is written in OnAccepted alone; leaving through reject without keeping the
 * changes drops the copy. When fOwnHistory is set, undo and redo walk through fSteps, whole copies
 * of the object, while fStepValues holds the matching extra values at the same index.
 */
#include "ui/shading/objects/shd_object_form.h"

#include <QAction>
#include <QColor>
#include <QColorDialog>
#include <QString>
#include <QTabWidget>
#include <QToolButton>

#include "shading/objects/shd_object.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/view3d/view3d_widget.h"
#include "shading/tools/shading_history.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

const TPerspectiveOptions kShdObjectDialogOptions{
    poUndo,           poRedo,           poObjectSelection, poPanCamera,         poRotateCamera,   poNormalToFace,
    poSunView,        poPerspectiveView, poTopView,        poFrontView,         poSideView,       poZoomIn,
    poZoomOut,        poZoomRect,       poZoomToFit,       poRealisticView,     poTechnicalView,  poSwitchCameraStyle,
    poMeasureDistance, poMeasureAngle,  poViewOptions,     poHelp,              poShowOkCancelButtons,
    poAllowResize,    poUIPrefs,        poShowRightPanel,  poAllowHideRightPanel};

namespace {

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. ObjFromQColor is the
// inverse for these three bytes and leaves the top byte 0.
QColor ObjToQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
uint32_t ObjFromQColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace

std::function<void(TShdObjectForm&)>& TShdObjectForm::OnOpen() {
  static std::function<void(TShdObjectForm&)> hook;
  return hook;
}

TShdObjectForm::TShdObjectForm(QWidget* aParent, const QString& aName, TShdObject& bObject,
                               TPerspectiveOptions aOptions)
    : TPerspectiveForm(aParent, aName), fEdited(bObject), fWorking(CopyShdObject(bObject)) {
  // The copy is the dialog's whole object: built, not modified, in edition until the dialog goes.
  fWorking->ConstruitObjet3D();
  // Cleared after the build: a mark left on the copy would make reject ask about changes the user
  // has not made.
  fWorking->ClearStructureChange();
  PrepareObject(*fWorking, aOptions.Empty() ? kShdObjectDialogOptions : aOptions);
  // The editor's history holds a whole scene's steps; here a step is a copy of the one object.
  if (QAction* a = Action("UndoAction"))
    connect(a, &QAction::triggered, this, [this] {
      // The flag is read at each trigger, not when connecting, so it may be set after this
      // constructor.
      if (fOwnHistory) Undo();
    });
  if (QAction* a = Action("RedoAction"))
    connect(a, &QAction::triggered, this, [this] {
      if (fOwnHistory) Redo();
    });
}

TShdObjectForm::~TShdObjectForm() { ReleaseEditedObject(); }

int TShdObjectForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

void TShdObjectForm::AddCustomPage(QWidget* aPage, const TTextKey& aCaption) {
  // The tab widget is made with the first page, so a form without pages has none. fPages keeps
  // each page with its caption because OnExecute sets the captions again in the right panel.
  if (fCustomTabs == nullptr) {
    fCustomTabs = new QTabWidget(this);
    fCustomTabs->setObjectName(QStringLiteral("CustomTabs"));
    fCustomTabs->hide();
  }
  fCustomTabs->addTab(aPage, QString());
  SetTabCaption(fCustomTabs, fCustomTabs->count() - 1, aCaption);
  fPages.emplace_back(aPage, aCaption);
}

void TShdObjectForm::OnExecute() {
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them (at every change of language too).
  for (const auto& [page, caption] : fPages)
    if (page != nullptr) SetTabCaption(RightPanel(), RightPanel()->indexOf(page), caption);
  AddHandleTool();
  // The state as the dialog opened is the first step: undo goes back to it, never before.
  fSteps.clear();
  fSteps.push_back(CopyShdObject(*fWorking));
  fStepValues.assign(1, StepValues());
  fStepAt = 0;
}

void TShdObjectForm::AddHandleTool() {
  std::unique_ptr<TGLObjectVerticesEditTool> tool = MakeHandleTool();
  if (!tool) return;
  // Taken before the move below empties the unique_ptr; from then on fHandleTool points to the
  // tool without owning it.
  fHandleTool = tool.get();
  AddTool(std::make_unique<TDispatchedTool<TGLObjectVerticesEditTool>>(&View().ToolViewer(), &View().Tooltip(),
                                                                     std::move(tool)));
  // The step is stored last, so that whatever HandleChanged(true) updates is part of it.
  const auto done = [this] {
    fWorking->StructureChanged();
    RebuildView();
    HandleChanged(true);
    StoreToHistory();
  };
  // During a drag the nodes alone are rebuilt, not the handles, and no step is stored. The whole
  // drag becomes one undo step when OnVertexMoved runs.
  fHandleTool->OnVertexMoving = [this](int) {
    View().Nodes().Build(fWorking.get());
    View().update();
    HandleChanged(false);
  };
  fHandleTool->OnVertexMoved = [done](int) { done(); };
  // An added vertex is a step the user can undo, as a moved one is (the grid alone would leave Undo skipping it).
  fHandleTool->OnVertexAdded = [done](int) { done(); };
  fHandleTool->OnVertexDeleted = [this](int aVertex) { HandleDeleted(aVertex); };
}

void TShdObjectForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  if (FormReady()) UpdateUI();
}

bool TShdObjectForm::WorkingModified() const { return fWorking->GetModified(); }

// A new step drops those ahead of it: with four steps and fStepAt at 1, both lists are cut to 2,
// the new copy becomes entry 2 and redo has nothing left. While fStepAt is negative nothing is
// stored.
void TShdObjectForm::StoreToHistory() {
  if (!fOwnHistory) {
    TPerspectiveForm::StoreToHistory();
    return;
  }
  if (fStepAt >= 0) {
    fSteps.resize(size_t(fStepAt) + 1);
    fStepValues.resize(size_t(fStepAt) + 1);
    fSteps.push_back(CopyShdObject(*fWorking));
    fStepValues.push_back(StepValues());
    fStepAt = int(fSteps.size()) - 1;
  }
  UpdateUI();
}

void TShdObjectForm::RestoreFromHistory() {
  if (!fOwnHistory) {
    TPerspectiveForm::RestoreFromHistory();
    return;
  }
  if (fStepAt < 0 || fStepAt >= int(fSteps.size())) return;
  // The step is copied into the existing object, not swapped with it, so pointers to fWorking stay
  // valid and the same step can be restored again.
  fWorking->CopyInst(*fSteps[size_t(fStepAt)]);
  SetStepValues(fStepValues[size_t(fStepAt)]);
  fWorking->ConstruitObjet3D();
  // A step put back is a change of the copy as any other: Cancel still asks.
  fWorking->StructureChanged();
  RebuildView();
  HistoryRestored();
  UpdateUI();
}

void TShdObjectForm::Undo() {
  if (fStepAt <= 0) return;
  --fStepAt;
  RestoreFromHistory();
}

void TShdObjectForm::Redo() {
  if (fStepAt < 0 || fStepAt + 1 >= int(fSteps.size())) return;
  ++fStepAt;
  RestoreFromHistory();
}

void TShdObjectForm::UpdateUI(bool aShift, bool aCtrl) {
  TPerspectiveForm::UpdateUI(aShift, aCtrl);
  if (!fOwnHistory) return;
  // Set after the base has run, so that the position in fSteps has the last word; hidden actions
  // are left alone.
  if (QAction* a = Action("UndoAction"); a != nullptr && a->isVisible()) a->setEnabled(fStepAt > 0);
  if (QAction* a = Action("RedoAction"); a != nullptr && a->isVisible())
    a->setEnabled(fStepAt >= 0 && fStepAt + 1 < int(fSteps.size()));
}

void TShdObjectForm::RebuildView() {
  View().Nodes().Build(fWorking.get());
  if (fHandleTool != nullptr) fHandleTool->Build();
  View().update();
}

bool TShdObjectForm::PickColor(uint32_t& bColor) {
  const QColor picked = QColorDialog::getColor(ObjToQColor(bColor), this);
  // A dismissed colour dialog returns an invalid colour; bColor then stays unchanged.
  if (!picked.isValid()) return false;
  bColor = ObjFromQColor(picked);
  return true;
}

void TShdObjectForm::ShowColor(QToolButton* aBtn, uint32_t aColor) {
  aBtn->setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid gray; border-left: 12px solid %1; padding-left: 4px; }")
          .arg(ObjToQColor(aColor).name()));
}

void TShdObjectForm::reject() {
  // fClosing lets a repeated call through without asking twice.
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  // What is typed counts: a wrong entry keeps the dialog open on it.
  if (TransferController().RestoreVariables() != 0) return;
  if (WorkingModified()) {
    int answer = mrNone;
    // AskKeepModif, when set, replaces the message box and answers with the same codes: 6 keeps
    // the changes, 7 discards them, any other number leaves the dialog open.
    if (AskKeepModif) {
      answer = AskKeepModif();
    } else {
      const tUiAnswer a = UiMessages().AskOrCancel(this, UiText("KeepModifObject"), UiText("Warning", toCapital));
      answer = a == tUiAnswer::Yes ? 6 : a == tUiAnswer::No ? 7 : 2;
    }
    if (answer == 6) {
      accept();
      return;
    }
    if (answer != 7) return;  // stays open with the changes
  }
  fClosing = true;
  TPerspectiveForm::reject();
}

// The copy is written back even when unmodified, but the object is marked as changed only if the
// copy was, and rebuilt only if fRebuildOnOk is set as well. AfterWriteBack runs last in both
// cases.
void TShdObjectForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  const bool modified = WorkingModified();
  fEdited.CopyInst(*fWorking);
  fEdited.RAZNewObj();
  if (modified) {
    if (fRebuildOnOk) fEdited.ConstruitObjet3D();
    fEdited.StructureChanged();
  }
  AfterWriteBack();
}

}  // namespace tarvik::ui
