#include "ui/shading/objects/generic_object_form.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <numbers>

#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/objects/elem_object_form.h"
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
  AddCustomPage(page, {"Parameters", toCapital});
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

TBuildingObjectForm::TBuildingObjectForm(QWidget* aParent, TShdBuildingObject& bObject)
    : TShdObjectForm(aParent, QStringLiteral("BuildingObjectForm"), bObject, {}) {
  setObjectName(QStringLiteral("BuildingObjectForm"));
  fRebuildOnOk = false;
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
  connect(fParts, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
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
  Refresh();
}

bool TBuildingObjectForm::AddPart() {
  auto part = std::make_unique<TShdElemObject>(&Working());
  if (TElementaryObjectForm::Run(this, *part) != mrOk) return false;
  part->RAZNewObj();
  Working().AddElem(std::move(part));
  PartsChanged();
  fParts->setCurrentRow(fParts->count() - 1);
  return true;
}

bool TBuildingObjectForm::EditPart(int aRow) {
  TShdObject* part = Working().ObjetElem(aRow + 1);
  if (part == nullptr) return false;
  const TPropertyDialog* dlg = PropertyDialogFor(part->ObjPVType);
  if (dlg == nullptr || (*dlg)(this, *part) != mrOk) return false;
  PartsChanged();
  fParts->setCurrentRow(aRow);
  return true;
}

void TBuildingObjectForm::DeletePart(int aRow) {
  TShdObject* part = Working().ObjetElem(aRow + 1);
  if (part == nullptr) return;
  Working().ObjectDeleted(*part);
  Working().ListeObjetsElem->DeleteObject(aRow + 1);
  PartsChanged();
}

void TBuildingObjectForm::PartsChanged() {
  Working().ConstruitObjet3D();
  Working().StructureChanged();
  RebuildView();
  StoreToHistory();
  Refresh();
}

void TBuildingObjectForm::Refresh() {
  const int at = fParts->currentRow();
  fParts->blockSignals(true);
  fParts->clear();
  for (int i = 1; i <= Working().ListeObjetsElem->Count(); ++i)
    if (const TShdObject* p = Working().ObjetElem(i)) fParts->addItem(QString::fromStdString(p->Comment));
  fParts->setCurrentRow(std::min(at, fParts->count() - 1));
  fParts->blockSignals(false);
  const TShdObject* sel = Working().ObjetElem(fParts->currentRow() + 1);
  fEdit->setEnabled(sel != nullptr && PropertyDialogFor(sel->ObjPVType) != nullptr);
  fDelete->setEnabled(sel != nullptr);
  UpdateUI();
}

void TBuildingObjectForm::reject() {
  TShdObjectForm::reject();
  // Dropped: the ratio a part's dialog kept in the scene goes back too.
  if (!isVisible() && result() == mrCancel)
    if (auto* s = dynamic_cast<TShdScene*>(EditedObj().GetParentObj())) s->FracOmbreThin = fThinAtOpen;
}

}  // namespace tarvik::ui
