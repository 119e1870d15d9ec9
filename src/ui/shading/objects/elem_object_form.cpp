/*
 * Edits one elementary shading object on a single page: name, kind, dimensions, thin-object ratio,
 * colours, and a read-only position. The constructor builds the widgets without values; OnExecute
 * then ties them to the fields of the working object and shows the first view. After that a
 * changed control leads to OnValueChanged, which rebuilds the 3D object, stores a history step and
 * ends in Refresh, while a change of kind branches off to OnChangeKind to load that kind's
 * defaults first. fKindShown remembers the kind last displayed, so both a change and a history
 * step can tell what they come from.
 */
#include "ui/shading/objects/elem_object_form.h"

#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/view3d/view3d_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "shading/elementary/elem_object.h"
#include "shading/lists/object_naming.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/objects/objects_rules.h"

namespace tarvik::ui {

namespace {

QString EQ(const std::string& s) { return QString::fromStdString(s); }
QString EUnit(tUnitIdent u) { return EQ(TUnits::UName(u)); }

// Units other than metre and degree give an empty text, so such a row shows a blank unit label.
QString RowUnitText(tElemRowUnit aUnit) {
  switch (aUnit) {
    case tElemRowUnit::Metre: return EUnit(uim);
    case tElemRowUnit::Degree: return EUnit(uiDeg);
    default: return {};
  }
}

}  // namespace

TElementaryObjectForm::TElementaryObjectForm(QWidget* aParent, TShdElemObject& bObject)
    : TShdObjectForm(aParent, QStringLiteral("ElementaryObjectForm"), bObject, {}) {
  setObjectName(QStringLiteral("ElementaryObjectForm"));
  fPage = BuildPage();
  AddCustomPage(fPage, {"ObjectDefinition", toCapital});
  SetCaption(this, {"ElementaryShadingObject", toCapital});
  WriteLogMsg("FElemObj = " + Working().DisplayStr(0).substr(0, 255), "TElementaryObjectForm", "Execute IN", ltDev);
}

// The cast is unchecked and relies on the working object having the type that the constructor
// demands of the edited one.
TShdElemObject& TElementaryObjectForm::Working() const { return static_cast<TShdElemObject&>(WorkingObj()); }

// An object of another type opens no dialog and counts as cancelled, so the caller sees no change.
int TElementaryObjectForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* e = dynamic_cast<TShdElemObject*>(&bObject);
  if (e == nullptr) return mrCancel;
  TElementaryObjectForm dlg(aParent, *e);
  return dlg.Execute();
}

// ---- Page ----

QWidget* TElementaryObjectForm::BuildPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EditionTab"));
  auto* v = new QVBoxLayout(page);

  auto* paramBox = new QGroupBox(page);
  paramBox->setObjectName(QStringLiteral("ParamBox"));
  // Bold is meant for the box title, but child widgets inherit it. The loop below therefore sets
  // the plain font on the children made so far; the parameter rows are created after it and get
  // the plain font on their own container.
  QFont bold = paramBox->font();
  bold.setBold(true);
  paramBox->setFont(bold);
  SetCaption(paramBox, {"Parameters", toCapital});
  auto* pg = new QGridLayout(paramBox);
  fComment = AddEditRow(pg, 0, {"Name", toCapital}, {}, QStringLiteral("CommentEdit"));
  fKind = AddRow(pg, 1, {"ShapeType", toCapital}, new QComboBox(paramBox), {}, QStringLiteral("ShapeTypeCBox"));
  fKind->setMaxVisibleItems(15);
  QFont plain = paramBox->font();
  plain.setBold(false);
  for (QWidget* w : paramBox->findChildren<QWidget*>()) w->setFont(plain);

  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("ParamsRows"));
  rows->setFont(plain);
  auto* rg = new QGridLayout(rows);
  rg->setContentsMargins(0, 0, 0, 0);
  // All rows are created once and later shown or hidden by UpdateParamRows. The array and the grid
  // count from 0, the object names and the object's Param from 1: i = 0 makes Param1Edit, which
  // OnExecute binds to Param[1].
  for (int i = 0; i < kElemMaxParams; ++i) {
    TRow& r = fParams[size_t(i)];
    const QString n = QString::number(i + 1);
    r.Label = new QLabel(rows);
    r.Label->setObjectName(QStringLiteral("Param") + n + QStringLiteral("Label"));
    r.Edit = NewEdit(QStringLiteral("Param") + n + QStringLiteral("Edit"), 7, rows);
    r.Unit = new QLabel(rows);
    r.Unit->setObjectName(QStringLiteral("Unit") + n + QStringLiteral("Label"));
    r.Label->setBuddy(r.Edit);
    rg->addWidget(r.Label, i, 0);
    rg->addWidget(r.Edit, i, 1);
    rg->addWidget(r.Unit, i, 2);
  }
  // The parameters fill grid rows 0 to kElemMaxParams - 1, so this is the first free row below
  // them.
  const int thinRow = kElemMaxParams;
  fThin = new QCheckBox(rows);
  fThin->setObjectName(QStringLiteral("ThinObjetCheckB"));
  SetCaption(fThin, {"ShdThinObject", toCapital});
  fThinHelp = new QToolButton(rows);
  fThinHelp->setObjectName(QStringLiteral("ThinObjectHelpBtn"));
  fThinHelp->setText(QStringLiteral("?"));
  connect(fThinHelp, &QToolButton::clicked, this, [this] { WHelp(kElemThinHelpTopic); });
  fThinRatio = NewEdit(QStringLiteral("ThinObjectEdit"), 6, rows);
  fThinUnit = new QLabel(rows);
  fThinUnit->setObjectName(QStringLiteral("ThinObjectULabel"));
  auto* thinBox = new QHBoxLayout;
  thinBox->addWidget(fThin);
  thinBox->addWidget(fThinHelp);
  thinBox->addStretch();
  rg->addLayout(thinBox, thinRow, 0);
  rg->addWidget(fThinRatio, thinRow, 1);
  rg->addWidget(fThinUnit, thinRow, 2);
  rg->setColumnStretch(0, 1);
  auto* scroll = new QScrollArea(paramBox);
  scroll->setObjectName(QStringLiteral("ParamsScrollBox"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(rows);
  scroll->setMinimumHeight(180);
  pg->addWidget(scroll, 2, 0, 1, 3);
  v->addWidget(paramBox, 1);

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  // Set on the box before its labels are made; they inherit the colour from it.
  QPalette maroon = posBox->palette();
  maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
  posBox->setPalette(maroon);
  auto* og = new QGridLayout(posBox);
  auto* info = new QLabel(posBox);
  info->setObjectName(QStringLiteral("PositionInfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "ValuesPositioning");
  og->addWidget(info, 0, 0, 1, 4);
  fX = AddRow(og, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(og, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(og, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  auto* tl = new QLabel(posBox);
  tl->setObjectName(QStringLiteral("TiltLabel"));
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = new QLabel(posBox);
  al->setObjectName(QStringLiteral("AzimLabel"));
  SetCaption(al, {"Azimuth_Short", toCapital});
  fTiltV = new QLabel(posBox);
  fTiltV->setObjectName(QStringLiteral("TiltVLabel"));
  fAzimV = new QLabel(posBox);
  fAzimV->setObjectName(QStringLiteral("AzimVLabel"));
  auto* by = new QLabel(posBox);
  by->setObjectName(QStringLiteral("AzByRespectLabel"));
  SetCaption(by, "ByRespectToOY");
  og->addWidget(tl, 1, 2);
  og->addWidget(fTiltV, 1, 3);
  og->addWidget(al, 2, 2);
  og->addWidget(fAzimV, 2, 3);
  og->addWidget(by, 3, 2, 1, 2);
  v->addWidget(posBox);

  fShadowCasting = new QCheckBox(page);
  fShadowCasting->setObjectName(QStringLiteral("EnableShadowCastingCheckBox"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  v->addWidget(fShadowCasting);
  auto* colors = new QHBoxLayout;
  fColorF = new QToolButton(page);
  fColorF->setObjectName(QStringLiteral("ColorFBtn"));
  SetCaption(fColorF, {"Color", toCapital});
  fColorL = new QToolButton(page);
  fColorL->setObjectName(QStringLiteral("ColorLBtn"));
  // A colour picker that reports no choice returns early, so it neither rebuilds the object nor
  // adds a history step.
  connect(fColorF, &QToolButton::clicked, this, [this] {
    if (!PickColor(Working().ColorSurf)) return;
    OnValueChanged();
  });
  connect(fColorL, &QToolButton::clicked, this, [this] {
    if (!PickColor(Working().ColorBord)) return;
    OnValueChanged();
  });
  colors->addWidget(fColorF);
  colors->addWidget(fColorL);
  colors->addStretch();
  v->addLayout(colors);
  return page;
}

// Each heading carries the data 0 and each kind its enum value, which is what the kind binding
// works with. The selection is put back by position, not by kind, so the lines must come in the
// same order at every call. On the first fill the position is -1 and nothing is selected yet.
void TElementaryObjectForm::FillKindList() {
  const int at = fKind->currentIndex();
  fKind->clear();
  for (const TElemKindLine& l : ElemKindLines()) {
    if (l.Kind == oeNone) fKind->addItem(UiText(l.Key, toCapital), 0);
    else fKind->addItem(EQ(ObjetElemTypeName(l.Kind)), int(l.Kind));
  }
  // The headings stand out from the kinds they head and are not chosen themselves: the arrow keys step over them
  // from one kind to the next, either way.
  auto* items = qobject_cast<QStandardItemModel*>(fKind->model());
  for (int i = 0; i < fKind->count(); ++i)
    if (fKind->itemData(i).toInt() == 0) {
      QFont f = fKind->font();
      f.setBold(true);
      fKind->setItemData(i, f, Qt::FontRole);
      if (items != nullptr)
        if (QStandardItem* it = items->item(i)) it->setFlags(it->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
  fKind->setCurrentIndex(at);
}

// Captions set from keys at run time have to be written again here. Before the form is ready the
// rows are left alone, as OnExecute fills them itself; passing false keeps the dimensions the user
// has typed.
void TElementaryObjectForm::SetTextLanguage() {
  TShdObjectForm::SetTextLanguage();
  FillKindList();
  fThinUnit->setText(EUnit(uiPCent));
  if (FormReady()) {
    UpdateParamRows(false);
    Refresh();
  }
}

// ---- Opening ----

std::string TElementaryObjectForm::NewName() const {
  const std::string name = ObjetElemTypeName(Working().ObjetElemType);
  // The scene is looked up from the edited object, while the kind comes from the working one. With
  // no scene as direct parent there is no list to compare names with, and the bare kind name is
  // used.
  if (auto* scene = dynamic_cast<TShdScene*>(EditedObj().GetParentObj()))
    return DefaultComment(Working(), name, &scene->ObjectsList);
  return name;
}

void TElementaryObjectForm::OnExecute() {
  SetHelpScreen(kElemHelpTopic);
  TShdElemObject& f = Working();
  // The global setting is a percentage and fThinFactor a fraction: 40 becomes 0.40, and the
  // multiplier 100 of its binding shows it as 40 again. Where a scene is found, its own ratio
  // replaces the global one.
  fThinFactor = GlobalParams().GetVal(pi_ShdStringsThinRatio, 40.0) / 100.0;
  if (const TShdScene* s = ThinRatioScene(EditedObj())) fThinFactor = s->FracOmbreThin;

  // The kind's lambdas keep a reference to the working object, so it must remain the same object
  // as long as the bindings are in use.
  TTransferController& c = TransferController();
  c.AddRecBit(kElemShadowCastingId, kElemShadowCastingBit, f.Calcul, fShadowCasting);
  c.AddRecString(kElemCommentId, 60, f.Comment, fComment);
  // A heading of the list picks the first kind below it.
  c.AddRecEnum(kElemKindId, [&f] { return int(f.ObjetElemType); }, [&f](int v) { f.ObjetElemType = tObjetElemType(v); },
               fKind)
      ->SetOptions(tcoUseItemPointer | tcoNoNilObject);
  c.AddRecBit(kElemThinId, kElemThinBit, f.Calcul, fThin);
  c.AddRecReal(kElemThinRatioId, {.NCar = 6, .NDec = 0, .Min = 0.0, .Max = 100.0, .Mult = 100.0}, fThinFactor,
               fThinRatio);
  for (int i = 1; i <= kElemMaxParams; ++i)
    c.AddRecReal(kElemParamId0 + i, {.NCar = 7, .NDec = 2}, f.Param[size_t(i)], fParams[size_t(i - 1)].Edit);
  FillKindList();

  // SetKind has to come before NewName, which reads the kind from the working object.
  const bool isNew = f.IsNewObj();
  if (isNew) {
    // A new object starts as a unit box named after the kind's objects already in the scene.
    f.SetKind(oeParallelepipede);
    f.Comment = NewName();
  }
  UpdateParamRows(false);
  c.OnVariableChanged = [this] { OnValueChanged(); };
  TShdObjectForm::OnExecute();
  f.ConstruitObjet3D();
  RebuildView();
  // Cleared after the first build, so that opening the dialog does not by itself leave the object
  // marked as changed.
  f.ClearStructureChange();
  // Must be set before the first edit: by the time OnValueChanged runs, the binding has already
  // overwritten the kind in the object, and this is the one record of the former kind.
  fKindShown = f.ObjetElemType;
  fForceInstantCameraTransition = true;
  SetViewForKind(f.Is2DShape());
  Refresh();
}

// ---- Rows ----

void TElementaryObjectForm::UpdateParamRows(bool aDefaults) {
  TShdElemObject& f = Working();
  // SetKind reloads the defaults of the kind, so the name and the shadow-casting bit are saved
  // around it. keep is either 0 or the bit's mask; clearing the bit and then or-ing keep restores
  // it without touching the other bits SetKind has set.
  if (aDefaults) {
    const std::string comment = f.Comment;
    const uint32_t keep = f.Calcul & (1u << kElemShadowCastingBit);
    f.SetKind(f.ObjetElemType);
    f.Calcul = (f.Calcul & ~(1u << kElemShadowCastingBit)) | keep;
    f.Comment = comment;
  }
  const std::vector<TElemParamRow> rows = ElemParamRows(f.ObjetElemType);
  // Capped at the number of row widgets that exist.
  fNParam = std::min(f.NParams(), kElemMaxParams);
  TTransferController& c = TransferController();
  for (int i = 1; i <= kElemMaxParams; ++i) {
    TRow& r = fParams[size_t(i - 1)];
    // Both limits matter: the second keeps rows[i - 1] below within the list. With 3 parameters
    // and 3 described rows, rows 1 to 3 appear and the rest are hidden.
    const bool shown = i <= fNParam && i <= int(rows.size());
    r.Label->setVisible(shown);
    r.Edit->setVisible(shown);
    r.Unit->setVisible(shown);
    auto* ctrl = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(kElemParamId0 + i));
    if (!shown) {
      r.Label->clear();
      // Back to the format used at binding, so the bounds of the former kind do not linger on a
      // hidden row.
      if (ctrl != nullptr) ctrl->SetParams(7, 2, 0.0, 0.0, 1.0);
      continue;
    }
    const TElemParamRow& row = rows[size_t(i - 1)];
    r.Label->setText(row.Key.empty() ? QString() : UiText(row.Key, toCapital));
    r.Unit->setText(RowUnitText(row.Unit));
    if (ctrl != nullptr) ctrl->SetParams(7, row.NDec, row.Min, row.Max, 1.0);
  }
}

// Flat kinds are seen from above, solids in perspective. The zoom comes last because it has to fit
// the view just chosen; an action that is not found is skipped.
void TElementaryObjectForm::SetViewForKind(bool aFlat) {
  if (QAction* a = Action(aFlat ? "TopViewAction" : "PerspectiveViewAction")) a->trigger();
  UpdateGrids();
  if (QAction* z = Action("ZoomToFitAction")) z->trigger();
}

// ---- Changes ----

void TElementaryObjectForm::OnValueChanged() {
  TShdElemObject& f = Working();
  // A new kind cannot take the ordinary path: the parameters still hold the former kind's
  // dimensions and need their defaults before anything is built. Returning here also avoids a
  // second history step, since OnChangeKind stores its own.
  if (ControlIDChanged(kElemKindId)) {
    OnChangeKind(fKindShown);
    return;
  }
  f.ConstruitObjet3D();
  f.StructureChanged();
  RebuildView();
  UpdateGrids();
  // A dimension typed: the view fits the object as it now is, as the field dialogs do.
  if (QAction* z = Action("ZoomToFitAction")) z->trigger();
  StoreToHistory();
  Refresh();
}

void TElementaryObjectForm::OnChangeKind(tObjetElemType aFormer) {
  TShdElemObject& f = Working();
  // Depends on the enum order: the flat kinds lie after oeNone and before oeParallelepipede. A
  // kind inserted elsewhere would disagree with Is2DShape, which is compared with this below.
  const bool wasFlat = aFormer != oeNone && aFormer < oeParallelepipede;
  UpdateParamRows(true);
  f.Comment = NewName();
  f.SetDefaultColors();
  f.ConstruitObjet3D();
  f.StructureChanged();
  RebuildView();
  fKindShown = f.ObjetElemType;
  // The camera turns just when the change crosses between flat and solid. From one solid to
  // another the user's viewing angle stays and the zoom alone is adapted.
  if (wasFlat != f.Is2DShape()) {
    fForceInstantCameraTransition = true;
    SetViewForKind(f.Is2DShape());
  } else if (QAction* z = Action("ZoomToFitAction")) {
    z->trigger();
  }
  StoreToHistory();
  Refresh();
}

// The restored object already has its own dimensions, so the rows are updated without loading
// defaults, which would overwrite them. No history step is stored here, as this is itself the
// result of one. Unlike OnChangeKind, any difference of kind resets the view, even between two
// solids.
void TElementaryObjectForm::HistoryRestored() {
  TShdElemObject& f = Working();
  const tObjetElemType former = fKindShown;
  fKindShown = f.ObjetElemType;
  if (former != f.ObjetElemType) {
    UpdateParamRows(false);
    fForceInstantCameraTransition = true;
    SetViewForKind(f.Is2DShape());
  }
  Refresh();
}

void TElementaryObjectForm::Refresh() {
  TShdElemObject& f = Working();
  const auto coord = [](double v) { return EQ(ReStr(v, 0, 1)) + QStringLiteral(" ") + EUnit(uim); };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(EQ(DegStr(f.DInclin, 0, 1)) + QStringLiteral("°"));
  fAzimV->setText(EQ(DegStr(f.DAzimut, 0, 1)) + QStringLiteral("°"));
  const bool canBeThin = f.HasThinObject();
  // A kind that cannot be thin never keeps the flag, whatever it was before the change of kind.
  if (!canBeThin) f.Calcul &= ~(1u << kElemThinBit);
  SetControlsVisible({fThin, fThinHelp, fThinRatio, fThinUnit}, canBeThin);
  // Read after the clearing above, so a kind that cannot be thin also gets its ratio field
  // disabled.
  const bool thin = (f.Calcul >> kElemThinBit) & 1u;
  SetControlsEnabled({fThinRatio, fThinUnit}, thin);
  ShowColor(fColorF, f.ColorSurf);
  ShowColor(fColorL, f.ColorBord);
  // An empty key means that the kind has no second colour; its button is then hidden.
  const std::string second = ElemSecondColorKey(f.ObjetElemType);
  fColorL->setVisible(!second.empty());
  if (!second.empty()) fColorL->setText(UiText(second, toCapital));
  TransferController().StoreVariables();
  UpdateUI();
  UpdateGrids();
}

// The tool gets plain pointers to the working object and to the view's camera, so both must
// outlive it. The caller owns the tool.
std::unique_ptr<TGLObjectVerticesEditTool> TElementaryObjectForm::MakeHandleTool() {
  return std::make_unique<TGLElemObjEditTool>(&Working(), &View().ToolViewer().Camera());
}

// ---- Closing ----

void TElementaryObjectForm::AfterWriteBack() {
  // The ratio is the scene's: kept in the scene of the object or of the building it belongs to.
  if (TShdScene* s = ThinRatioScene(EditedObj())) s->FracOmbreThin = fThinFactor;
}


}  // namespace tarvik::ui
