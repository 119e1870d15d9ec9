#include "ui/shading/objects/generic_object_form.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <numbers>
#include <string_view>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/building_commands_editor.h"
#include "ui/shading/objects/elem_object_form.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/shading_history.h"
#include "shading/view/scene_nodes.h"
#include "ui/shading/objects/objects_rules.h"

namespace tarvik::ui {


// ---- Generic object ----

TGenericObjectForm::TGenericObjectForm(QWidget* aParent, TShdGenericObject& bObject)
    : TShdObjectForm(aParent, QStringLiteral("GenericObjectForm"), bObject,
                     kShdObjectDialogOptions | TPerspectiveOptions{poAllowFaceSelection}) {
  setObjectName(QStringLiteral("GenericObjectForm"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  auto* v = new QVBoxLayout(page);
  auto* g = new QGridLayout;
  fName = AddEditRow(g, 0, {"Name", toCapital}, {}, QStringLiteral("ObjectNameEdit"));
  v->addLayout(g);
  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  auto* pv = new QVBoxLayout(posBox);
  // Two rows of buttons (mirrors, then quarter turns): all six stay in sight in the narrow right panel.
  auto* bar = new QWidget(posBox);
  bar->setObjectName(QStringLiteral("ActionToolBar1"));
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  const auto add = [this, grid, &at](const char* aName, const char* aKey, std::function<void()> aRun) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(aName));
    SetCaption(a, aKey);
    connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(aName) + QStringLiteral("Btn"));
    b->setDefaultAction(a);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(b, at / 3, at % 3);
    ++at;
    return a;
  };
  add("XMirrorAction", "MirrorX", [this] { Mirror(0); });
  add("YMirrorAction", "MirrorY", [this] { Mirror(1); });
  add("ZMirrorAction", "MirrorZ", [this] { Mirror(2); });
  add("RotateOnXAction", "Add90X", [this] { Rotate90(0); });
  add("RotateOnYAction", "Add90Y", [this] { Rotate90(1); });
  add("RotateOnZAction", "Add90Z", [this] { Rotate90(2); });
  auto* invert = new QAction(this);
  invert->setObjectName(QStringLiteral("InvertNormalsAction"));
  SetCaption(invert, "InvertNormals");
  connect(invert, &QAction::triggered, this, [this] { InvertNormals(); });
  addAction(invert);
  pv->addWidget(bar);
  v->addWidget(posBox);
  fShadowCasting = new QCheckBox(page);
  fShadowCasting->setObjectName(QStringLiteral("EnableShadowCastingCheckBox"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  v->addWidget(fShadowCasting);
  fColorF = new QToolButton(page);
  fColorF->setObjectName(QStringLiteral("ColorFBtn"));
  SetCaption(fColorF, {"Color", toCapital});
  connect(fColorF, &QToolButton::clicked, this, [this] {
    if (!PickColor(Working().ColorSurf)) return;
    Working().ConstruitObjet3D();
    Changed();
  });
  v->addWidget(fColorF, 0, Qt::AlignLeft);
  v->addStretch();
  AddCustomPage(page, "Parameters");
}

TShdGenericObject& TGenericObjectForm::Working() const { return static_cast<TShdGenericObject&>(WorkingObj()); }

int TGenericObjectForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* g = dynamic_cast<TShdGenericObject*>(&bObject);
  if (g == nullptr) return mrCancel;
  TGenericObjectForm dlg(aParent, *g);
  return dlg.Execute();
}

void TGenericObjectForm::SetTextLanguage() {
  TShdObjectForm::SetTextLanguage();
  setWindowTitle(UiText("ShdEditObjectGeneric", toCapital).replace(QStringLiteral("{1}"),
                                                                   QString::fromStdString(Working().Comment)));
  if (QAction* a = findChild<QAction*>(QStringLiteral("InvertNormalsAction"))) a->setToolTip(UiText("ShdInvertFaces"));
}

void TGenericObjectForm::OnExecute() {
  SetHelpScreen(kPerspectiveHelpTopic);
  TTransferController& c = TransferController();
  TShdGenericObject& f = Working();
  c.AddRecBit(kGenericShadowCastingId, kElemShadowCastingBit, f.Calcul, fShadowCasting);
  c.AddRecString(kGenericCommentId, 60, f.Comment, fName);
  c.OnVariableChanged = [this] { Changed(); };
  TShdObjectForm::OnExecute();
  Refresh();
}

void TGenericObjectForm::Changed() {
  Working().StructureChanged();
  RebuildView();
  StoreToHistory();
  Refresh();
}

void TGenericObjectForm::Mirror(int aAxis) {
  TAxisSelection axes;
  axes.X = aAxis == 0;
  axes.Y = aAxis == 1;
  axes.Z = aAxis == 2;
  Working().MirrorVertices(axes);
  // A mirror turns the faces inside out: they are turned back, in the same step.
  InvertNormals();
}

void TGenericObjectForm::Rotate90(int aAxis) {
  TShdGenericObject& f = Working();
  const double q = std::numbers::pi / 2;
  if (aAxis == 0) f.VerticesRotateAroundX(q);
  else if (aAxis == 1) f.VerticesRotateAroundY(q);
  else f.VerticesRotateAroundZ(q);
  f.SetAbsoluteVertices();
  f.ConstruitObjet3D();
  Changed();
}

void TGenericObjectForm::InvertNormals() {
  Working().InvertNormals();
  Working().ConstruitObjet3D();
  Changed();
}

void TGenericObjectForm::Refresh() {
  ShowColor(fColorF, Working().ColorSurf);
  TransferController().StoreVariables();
  UpdateUI();
}

// ---- Building ----

// What the editor offers on a building's parts: the view and the camera, choosing the parts, their dialogs,
// deletion, copy and paste, the move and rotate handles, the turn of all the parts about the building's origin,
// undo and the measures; not the sun, the modules or the zones, nor what works on a whole scene only (drawing,
// transformations, the trees).
const TPerspectiveOptions kBuildingDialogOptions =
    kShdObjectDialogOptions.Without(poSunView) |
    TPerspectiveOptions{poObjectRectangleSelection, poObjectLassoSelection, poMoveObject, poRotateObject,
                        poRotateScene, poDeleteObject, poEditObject, poCopyPaste};

TBuildingObjectForm::TBuildingObjectForm(QWidget* aParent, TShdBuildingObject& bObject)
    : TShdObjectForm(aParent, QStringLiteral("BuildingObjectForm"), bObject, kBuildingDialogOptions) {
  setObjectName(QStringLiteral("BuildingObjectForm"));
  fRebuildOnOk = false;
  // The editor's building commands keep the history of the parts.
  fOwnHistory = false;
  // A page of the parts: the editor on one object shows no objects tree, and without it a part hidden behind
  // another could neither be chosen nor have its dialog opened.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PartsTab"));
  auto* v = new QVBoxLayout(page);
  fParts = new QListWidget(page);
  fParts->setObjectName(QStringLiteral("PartsList"));
  v->addWidget(fParts, 1);
  auto* row = new QHBoxLayout;
  fAdd = new QPushButton(page);
  fAdd->setObjectName(QStringLiteral("AddObjectBtn"));
  SetCaption(fAdd, "AddObject");
  fEdit = new QPushButton(page);
  fEdit->setObjectName(QStringLiteral("ModifyObjectBtn"));
  SetCaption(fEdit, {"Modify", toCapital});
  fDelete = new QPushButton(page);
  fDelete->setObjectName(QStringLiteral("DeleteObjectBtn"));
  SetCaption(fDelete, {"Delete", toCapital});
  row->addWidget(fAdd);
  row->addWidget(fEdit);
  row->addWidget(fDelete);
  v->addLayout(row);
  connect(fAdd, &QPushButton::clicked, this, [this] { AddPart(); });
  connect(fEdit, &QPushButton::clicked, this, [this] { EditPart(fParts->currentRow()); });
  connect(fDelete, &QPushButton::clicked, this, [this] { DeletePart(fParts->currentRow()); });
  connect(fParts, &QListWidget::itemDoubleClicked, this, [this] { EditPart(fParts->currentRow()); });
  connect(fParts, &QListWidget::currentRowChanged, this, [this](int aRow) {
    if (fListing) return;
    ChooseRow(aRow);
    Refresh();
  });
  AddCustomPage(page, {"ObjectDefinition", toCapital});
  SetCaption(this, {"BuildingComposedObject", toCapital});
}

TShdBuildingObject& TBuildingObjectForm::Working() const { return static_cast<TShdBuildingObject&>(WorkingObj()); }

int TBuildingObjectForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* b = dynamic_cast<TShdBuildingObject*>(&bObject);
  if (b == nullptr) return mrCancel;
  TBuildingObjectForm dlg(aParent, *b);
  return dlg.Execute();
}

void TBuildingObjectForm::SetTextLanguage() {
  TShdObjectForm::SetTextLanguage();
  if (FormReady()) Refresh();
}

void TBuildingObjectForm::OnExecute() {
  SetHelpScreen(kBuildingHelpTopic);
  if (const auto* s = dynamic_cast<const TShdScene*>(EditedObj().GetParentObj())) fThinAtOpen = s->FracOmbreThin;
  TShdObjectForm::OnExecute();
  BuildMenu();
  Refresh();
}

void TBuildingObjectForm::BuildMenu() {
  // The building's own menu: the editor's actions by name; those the options do not offer stay out of sight.
  fMenu = new QMenuBar(this);
  fMenu->setObjectName(QStringLiteral("BuildingObjectMenu"));
  struct TMenuRow {
    const char* Name;
    TTextKey Caption;
    std::initializer_list<const char*> Actions;  // null: a separator
  };
  const TMenuRow rows[] = {
      {"BOFileMenu",
       {"PspMenuFile", toCapital},
       {"NewSceneAction", "ReadBuildingAction", "ReadObjectsAction", "ExportBuildingAction", "ExportObjectsAction",
        nullptr, "SaveAndCloseAction", "CancelAction"}},
      {"BOCreateMenu", {"AddObject"}, {"CreateElemObjectAction"}},
      {"BOEditMenu",
       {"PspMenuEdit", toCapital},
       {"UndoAction", "RedoAction", nullptr, "CopyAction", "PasteAction", nullptr, "EditObjectAction",
        "DeleteObjectAction", "MoveObjectAction", "RotateObjectAction", "RotateSceneAction"}},
      {"BOViewMenu",
       {"PspMenuView", toCapital},
       // The editor's framing of the shown objects is the entry that focuses on them.
       {"PerspectiveViewAction", "TopViewAction", "FrontViewAction", "SideViewAction", "SunViewAction", nullptr,
        "ZoomInAction", "ZoomOutAction", nullptr, "SetupObserverPositionAction", "ZoomToFitAction",
        "DefaultViewAction", nullptr}},
      {"BOToolsMenu", {"PspMenuTools", toCapital}, {"MeasureDistanceAction", "MeasureAngleAction"}},
      // Capitalised: the text file holds "Help" twice, once in lower case.
      {"BOHelpMenu", {"Help", toCapital}, {"OpenHelpAction"}},
  };
  for (const TMenuRow& r : rows) {
    auto* menu = fMenu->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(r.Name));
    SetCaption(menu->menuAction(), r.Caption);
    for (const char* a : r.Actions) {
      if (a == nullptr) {
        menu->addSeparator();
      } else if (QAction* act = Action(a)) {
        menu->addAction(act);
      }
    }
    // The view menu ends with the display toggles, under a submenu of their own.
    if (std::string_view(r.Name) == "BOViewMenu") {
      QMenu* options = menu->addMenu(QString());
      options->setObjectName(QStringLiteral("BOViewOptionsMenu"));
      SetCaption(options->menuAction(), {"ViewOptions", toCapital});
      for (const char* a : {"ShowCardinalDirectionsAction", "ShowGridsAction", "ShowAxesAction"})
        if (QAction* act = Action(a)) options->addAction(act);
    }
  }
  if (layout() != nullptr) layout()->setMenuBar(fMenu);
}

bool TBuildingObjectForm::ChooseRow(int aRow) {
  TShdObject* part = Working().ObjetElem(aRow + 1);
  TGLShdScene& nodes = View().Nodes();
  nodes.ClearObjectsSelection();
  if (part == nullptr) {
    View().update();
    return false;
  }
  nodes.SelectObject(part, ssShift);
  View().update();
  return true;
}

bool TBuildingObjectForm::AddPart() {
  auto* c = TBuildingEditorCommands::Of(*this);
  return c != nullptr && c->CreatePart() != nullptr;
}

bool TBuildingObjectForm::EditPart(int aRow) {
  auto* c = TBuildingEditorCommands::Of(*this);
  if (c == nullptr || !ChooseRow(aRow)) return false;
  const TShadingHistoryStep* before = History().CurrentStep();
  c->EditPart();
  // A confirmed dialog is a step of the history; a dialog given up leaves none.
  return History().CurrentStep() != before;
}

void TBuildingObjectForm::DeletePart(int aRow) {
  auto* c = TBuildingEditorCommands::Of(*this);
  if (c == nullptr || !ChooseRow(aRow)) return;
  c->DeleteParts();
}

void TBuildingObjectForm::UpdateTrees(bool /*aNotify*/) {
  if (FormReady()) Refresh();
}

void TBuildingObjectForm::UpdateTreesSelections() {
  if (FormReady()) Refresh();
}

void TBuildingObjectForm::UpdateUI(bool aShift, bool aCtrl) {
  // The turn of the whole building: taken up, every part is chosen (the editor keeps the command on only while
  // all are) and the rotate handle stands on the building's origin; each turn is one step of the parts' history.
  QAction* all = Action("RotateSceneAction");
  const bool turning = all != nullptr && all->isChecked();
  if (turning && !fTurningAll) {
    TGLShdScene& nodes = View().Nodes();
    for (int i = 1; i <= Working().NSousObjets(); ++i)
      if (TShdObject* p = Working().ObjetElem(i); p != nullptr && !nodes.IsObjectSelected(p))
        nodes.SelectObject(p, ssShift);
  }
  TShdObjectForm::UpdateUI(aShift, aCtrl);
  fTurningAll = all != nullptr && all->isChecked();
  TGL3DRotateGizmo* g = RotateGizmo();
  if (g == nullptr) return;
  if (fTurningAll) {
    g->AzimuthRotationType = TAzimuthRotationType::artSceneOrigin;
    g->Visible = true;
    g->Update(&View().Nodes().SelectedObjects());
  } else if (g->AzimuthRotationType == TAzimuthRotationType::artSceneOrigin) {
    g->AzimuthRotationType = TAzimuthRotationType::artOwnOrigin;
  }
  // The scene's panel of a typed azimuth works on a scene's objects; the building is turned by its handle.
  if (TCategoryPanel* p = ToolPanel(QStringLiteral("RotateSceneCP"))) p->setVisible(false);
}

bool TBuildingObjectForm::WorkingModified() const { return TShdObjectForm::WorkingModified() || Modified(); }

void TBuildingObjectForm::Refresh() {
  // The list shows the parts; its current row the first part chosen in the view.
  const auto& sel = View().Nodes().SelectedObjects();
  const TShdObject* chosen = sel.empty() ? nullptr : sel.front()->ParentObject();
  fListing = true;
  fParts->clear();
  int current = -1;
  for (int i = 1; i <= Working().ListeObjetsElem->Count(); ++i)
    if (const TShdObject* p = Working().ObjetElem(i)) {
      fParts->addItem(QString::fromStdString(p->Comment));
      if (p == chosen) current = fParts->count() - 1;
    }
  fParts->setCurrentRow(current);
  fListing = false;
  fEdit->setEnabled(chosen != nullptr && PropertyDialogFor(chosen->ObjPVType) != nullptr);
  fDelete->setEnabled(chosen != nullptr);
  fAdd->setEnabled(PropertyDialogFor(pvShdElemObject) != nullptr);
  UpdateUI();
}

void TBuildingObjectForm::reject() {
  TShdObjectForm::reject();
  // Dropped: the ratio a part's dialog kept in the scene goes back too.
  if (!isVisible() && result() == mrCancel)
    if (auto* s = dynamic_cast<TShdScene*>(EditedObj().GetParentObj())) s->FracOmbreThin = fThinAtOpen;
}

}  // namespace tarvik::ui
