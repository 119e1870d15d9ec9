/*
 * Edits a field made of one or more rectangles of modules through a working copy, on three pages:
 * basic parameters, sizes and partition. Bind ties each control to a member of the copy, or to
 * four dialog variables that stand for the selected rectangle. A user change arrives in
 * OnValueChanged, which brings the rectangle arrays into line, then runs Refresh and stores an
 * undo step. Refresh goes the other way, from the copy to the controls, and ends by recording the
 * module geometry that the next change is measured against. OnExecute sets the opening order:
 * module data, lists, bindings, then the change handler.
 */
#include "ui/shading/fields/rect_field_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/transfer_control.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/partition_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// Takes the area in square metres and the number of decimals to show; the unit follows after a
// space.
QString RectArea(double aM2, int aNDec) { return FieldQ(ReStr(aM2, 0, uint8_t(aNDec))) + QLatin1Char(' ') + FieldUnit(uim2); }

}  // namespace

// The hook lives in a function-local static returned by reference, so a caller assigns to the
// result to install it. It starts empty, which is why Execute tests it before the call.
std::function<void(TRectFieldForm&)>& TRectFieldForm::OnOpen() {
  static std::function<void(TRectFieldForm&)> hook;
  return hook;
}

TRectFieldForm::TRectFieldForm(QWidget* aParent, TShdRectField& bField)
    : TFieldFormBase(aParent, QStringLiteral("RectFieldForm"), bField) {
  setObjectName(QStringLiteral("RectFieldForm"));
  auto working = std::make_unique<TShdRectField>(bField.GetParentObj());
  // The raw pointer is read before the move below: ownership passes to TakeCopies, after which the
  // local pointer is null. fField never owns the copy.
  fField = working.get();
  TakeCopies(std::move(working), std::make_unique<TShdRectField>(bField.GetParentObj()));
  fField->ConstruitObjet3D();
  // Cleared after the 3D build, so that the dialog starts with no structure change pending on the
  // copy.
  fField->ClearStructureChange();

  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this);
  // Anything the partition page applies comes back through Refresh, so areas, counts and enabled
  // states on the other pages follow it.
  fPartition->OnApplied = [this] { Refresh(); };
  AddPages({{fBasicPage, {"BasicParameters"}},
            {fSizesPage, {"RectSize_Short", toCapital}},
            {Scrolled(fPartition->Page(), "PartitionScroll"), {"Partition", toCapital}}});
  SetCaption(this, {"MultiRectangular_field", toCapital});
  PrepareObject(*fField, kFieldDialogOptions);
}

int TRectFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TRectFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  // An object of another type gives a null pointer here, and the caller gets mrCancel without a
  // dialog being built.
  auto* field = dynamic_cast<TShdRectField*>(&bObject);
  if (field == nullptr) return mrCancel;
  TRectFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

// ---- Pages ----

QWidget* TRectFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);
  AddDescriptionBox(v, page);

  auto* planeBox = new QGroupBox(page);
  planeBox->setObjectName(QStringLiteral("CollPlaneGroupB"));
  SetCaption(planeBox, {"CollectorPlane", toCapital});
  auto* pg = new QGridLayout(planeBox);
  fCountUpDown = AddFieldUpDown(pg, 0, QStringLiteral("NbRectanglesUpDown"));
  fCount = AddEditRow(pg, 0, {"NbOfRectangles", toCapital}, {}, QStringLiteral("NbRectanglesEdit"), 4);
  // This list and the one on the sizes page share the single id kRectSelectedId. Bind attaches it
  // to this one, and OnChangePage moves it between the two.
  fSelected = AddRow(pg, 1, "SelectedRectangle", new QComboBox(planeBox), {"Number_Ord_Short", toCapital},
                     QStringLiteral("SelectedRectComboB"));
  fTilt = AddEditRow(pg, 2, {"PlaneTilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"), 6);
  fAzimut = AddEditRow(pg, 3, {"PlaneAzimut", toCapital}, uiDeg, QStringLiteral("AzimutEdit"), 6);
  auto* info = NamedLabel(planeBox, "InfoLabel");
  info->setWordWrap(true);
  pg->addWidget(info, 4, 0, 1, 4);
  v->addWidget(planeBox);

  auto* areaBox = new QGroupBox(page);
  areaBox->setObjectName(QStringLiteral("PVAreaGroupB"));
  SetCaption(areaBox, "SensitivePVArea");
  auto* ag = new QGridLayout(areaBox);
  fThisRectArea = AddRow(ag, 0, "ThisRectangleArea", new QLabel(areaBox), {}, QStringLiteral("ThisRectAreaVLabel"));
  fTotalArea = AddRow(ag, 1, "ThisFieldArea", new QLabel(areaBox), {}, QStringLiteral("TotalFieldAreaVLabel"));
  // The captions of the figures the variant requires say whose figures they are: written by SetTextLanguage.
  fRequiredArea = AddRow(ag, 2, "RequiredArea", new QLabel(areaBox), {}, QStringLiteral("RequiredAreaVLabel"));
  fNModThisRect = AddRow(ag, 3, {"NbModulesInThisRect", toCapital}, new QLabel(areaBox), {},
                         QStringLiteral("NbModThisRectVLabel"));
  fNModObject = AddRow(ag, 4, {"NbModulesFullObject", toCapital}, new QLabel(areaBox), {},
                       QStringLiteral("NbModObjectVLabel"));
  fNModRequired = AddRow(ag, 5, "RequiredNbModules_Short", new QLabel(areaBox), {}, QStringLiteral("NModRequiredVLabel"));
  v->addWidget(areaBox);

  AddPositionBox(v, page, "PositionAndOrientation");
  AddColorRow(v, page);
  v->addStretch();
  return Scrolled(page, "BasicScroll");
}

QWidget* TRectFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);

  auto* selRow = new QGridLayout;
  fSelectedSizes = AddRow(selRow, 0, "SelectedRectangle", new QComboBox(page), {"Number_Ord_Short", toCapital},
                          QStringLiteral("SelRectSizesComboB"));
  v->addLayout(selRow);
  auto* sg = AddSizesBoxes(v, page, QStringLiteral("Modules"));
  // The layout's parent is the box it is installed on; the labels below are created as children of
  // that box rather than of the page.
  QWidget* sensBox = sg->parentWidget();
  fHeight = AddEditRow(sg, 0, {"Height", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"), 6);
  fLength = AddEditRow(sg, 1, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"), 6);
  auto* originLabel = NamedLabel(sensBox, "RectangleOriginLabel");
  SetCaption(originLabel, {"RectangleOrigin", toCapital});
  sg->addWidget(originLabel, 2, 0, 1, 3);
  fXOrig = AddEditRow(sg, 3, "X", uim, QStringLiteral("XOrigEdit"), 6);
  fYOrig = AddEditRow(sg, 4, "Y", uim, QStringLiteral("YOrigEdit"), 6);
  fThisRectArea2 = AddRow(sg, 5, "ThisRectangleArea", new QLabel(sensBox), {}, QStringLiteral("ThisRectArea2VLabel"));

  auto* totalBox = new QGroupBox(page);
  totalBox->setObjectName(QStringLiteral("TotalAreaGroupB"));
  SetCaption(totalBox, {"TotalArea", toCapital});
  auto* tg = new QGridLayout(totalBox);
  fNModField = AddRow(tg, 0, "NbModulesInThisField", new QLabel(totalBox), {}, QStringLiteral("NModFieldVLabel"));
  fTotalArea2 = AddRow(tg, 1, "TotalAreaThisField", new QLabel(totalBox), {}, QStringLiteral("TotalFieldArea2VLabel"));
  fRequiredArea2 = AddRow(tg, 2, "RequiredArea", new QLabel(totalBox), {}, QStringLiteral("RequiredArea2VLabel"));
  v->addWidget(totalBox);
  v->addStretch();
  // What Scrolled returns, not the inner page, is kept in fSizesPage. OnChangePage compares the
  // tab's widget with that pointer, so returning the inner page would make its test fail.
  return Scrolled(page, "SizesScroll");
}

void TRectFieldForm::SetTextLanguage() {
  TFieldFormBase::SetTextLanguage();
  // Found by the object name given in BuildBasicPage; the two names must stay equal, or the text
  // is silently left out.
  if (auto* info = findChild<QLabel*>(QStringLiteral("InfoLabel")))
    info->setText(UiText("RectFieldInfo1") + QLatin1Char('\n') + UiText("RectFieldInfo2"));
  // The figures the variant requires: of the whole array while the scene has one orientation, else of the field's.
  TShdScene* scene = Scene();
  // Without a scene, a variant or a main array, the required figures are not written and their
  // rows keep the captions they were built with.
  const TVCalcul* v = scene != nullptr ? scene->VCalcul() : nullptr;
  const TMainArray* array = v != nullptr ? v->GetMainArray() : nullptr;
  if (array != nullptr) {
    // Index 0 stands for the whole array, and higher ones for an orientation. With NOrient_Shd at
    // 1 the index is 0 whatever the field's number; with 3 orientations and a field in number 2 it
    // is 2. The clamp keeps the index within 0 to cNOrientMax.
    const bool whole = scene->NOrient_Shd < 2;
    const int orientNo = whole ? 0 : std::clamp(fFieldIn.GetNoOrient(), 0, int(cNOrientMax));
    const QString whose = QStringLiteral(", ") + UiText(whole ? "FullSystem" : "ThisOrient_Short");
    RowCaption(fRequiredArea)->setText(UiText("RequiredArea") + whose);
    RowCaption(fRequiredArea2)->setText(UiText("RequiredArea") + whose);
    RowCaption(fNModRequired)->setText(UiText("RequiredNbModules_Short") + whose);
    fRequiredArea->setText(RectArea(array->ModulesArea(orientNo), 1));
    fRequiredArea2->setText(fRequiredArea->text());
    fNModRequired->setText(QString::number(array->NModulesByOrient()[size_t(orientNo)]));
  }
  // The texts can be written before the form is ready; Refresh then waits for the opening.
  if (FormReady()) Refresh();
}

// ---- Opening ----

void TRectFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdRectField& f = *fField;
  // The module size matched to the variant's, and the orientation and counts chosen to fit the present sizes (a
  // new field takes 4 x 2 landscape modules) before anything shows.
  f.CheckDefByModules(31, 0, kFieldSizeTol);
  FillModuleChoice();
  FillRectangleCombos();
  Bind();
  f.NoRectEdited = 1;
  fPartition->Bind(f);
  // Connected after the bindings and the choice of rectangle 1, so that neither setup step can run
  // OnValueChanged and store an undo step.
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  FinishOpening(fBasicPage);
}

void TRectFieldForm::RestoreWorking(const TShdObject& aKept) {
  TFieldFormBase::RestoreWorking(aKept);
  // The restored state may hold another number of rectangles, so both lists are rebuilt from it.
  FillRectangleCombos();
}

void TRectFieldForm::FillRectangleCombos() {
  for (QComboBox* c : {fSelected, fSelectedSizes}) {
    // Emptying and refilling a list changes its current item, which would otherwise be signalled
    // as a choice by the user. The selection itself stays in NoRectEdited and is not touched here.
    const QSignalBlocker block(c);
    c->clear();
    // Numbers start at 1, are padded to two characters in the text and are also stored as the
    // item's data.
    for (int i = 1; i <= fField->NTablesInArray; ++i) c->addItem(QStringLiteral("%1").arg(i, 2), i);
  }
}

void TRectFieldForm::Bind() {
  TTransferController& c = TransferController();
  // The lambdas below capture f by reference. It refers to the working copy itself, so they stay
  // valid after Bind returns, as long as that object lives.
  TShdRectField& f = *fField;
  c.AddRecString(kRectCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kRectShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  // A new rectangle shows at once in the view: the arrows apply at each click.
  c.AttachUpDown(c.AddRecSmallInt(kRectCountId, 3, 1, 100, f.NTablesInArray, fCount), fCountUpDown.first,
                 fCountUpDown.second, 1.0, true);
  c.AddRecEnum(kRectSelectedId, [&f] { return int(f.NoRectEdited); }, [&f](int v) { f.NoRectEdited = v; }, fSelected);
  c.AddRecAngle(kRectTiltId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0}, [&f] { return f.DInclin; },
                [&f](double x) { f.DInclin = x; }, fTilt);
  c.AddRecAngle(kRectAzimutId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0}, [&f] { return f.DAzimut; },
                [&f](double x) { f.DAzimut = x; }, fAzimut);
  c.AddRecBit(kRectByModulesId, kShdDefByModulesBit, f.Calcul, fMod.ByModules);
  // Two buttons on one bit: set selects definition by modules, clear selects definition by size
  // through tcoInvert. Neither needs a state of its own.
  c.AddRecBit(kRectBySizeId, kShdDefByModulesBit, f.Calcul, fMod.ByOther, tcoInvert);
  c.AddRecEnum(kRectModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fMod.ModOrient);
  BindModuleCounts(kRectNModLengthId, kRectNModHeightId, f.NModInLength, f.NModInHeight);
  c.AddRecReal(kRectModSpacingXId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kRectModSpacingYId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingY, fModSpacingY);
  // Sizes are bounded from 0.1 to 10000, so an entry cannot bring a side to zero. The origins
  // below have no bounds and may be negative.
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  // These four edit dialog variables because the real values sit in arrays indexed by the selected
  // rectangle. Refresh loads them and OnValueChanged writes them back. Larg goes with the height,
  // Long with the length.
  c.AddRecReal(kRectHeightId, size, fLargDlg, fHeight);
  c.AddRecReal(kRectLengthId, size, fLongDlg, fLength);
  c.AddRecReal(kRectXOrigId, {.NCar = 6, .NDec = 2}, fXOrigDlg, fXOrig);
  c.AddRecReal(kRectYOrigId, {.NCar = 6, .NDec = 2}, fYOrigDlg, fYOrig);
}

// ---- Changes ----

void TRectFieldForm::OnValueChanged() {
  TShdRectField& f = *fField;
  // NoRectEdited counts from 1 and the arrays from 0: rectangle 3 gives index 2, and a value of 0
  // gives index 0 too.
  const size_t sel = size_t(std::max(1, f.NoRectEdited) - 1);
  if (ControlIDChanged(kRectSelectedId)) {
    // The binding has already moved NoRectEdited, while the dialog variables still hold the
    // previous rectangle, so they must not be written back in this branch. The counts are read
    // from the new rectangle first, since Refresh may call AdjustToModules with them.
    f.NModInLength = int16_t(f.GetNModInLength(f.NoRectEdited, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(f.NoRectEdited, kFieldSizeTol));
  } else if (ControlIDChanged(kRectCountId)) {
    // Going from 3 rectangles to 5, n is 5, NTablesInArray is put back to the 3 of NElements, and
    // SetRectangles(5) then makes the change. Going from 3 to 2 with rectangle 3 selected, the
    // selection drops to 2.
    const int16_t n = f.NTablesInArray;
    f.NoRectEdited = std::min<int32_t>(f.NoRectEdited, n);
    // The binding has written the count; the arrays follow it (a rectangle dropped earlier comes back as it was).
    f.NTablesInArray = int16_t(f.NElements);
    f.SetRectangles(n);
    // Must follow SetRectangles, since the lists are filled up to NTablesInArray.
    FillRectangleCombos();
  } else if (sel < f.LongA.size()) {
    // Reached for every other control, not just the sizes. Writing all four is harmless then,
    // because Refresh loaded them from this same rectangle.
    f.LongA[sel] = fLongDlg;
    f.LargA[sel] = fLargDlg;
    f.XOrig[sel] = fXOrigDlg;
    f.YOrig[sel] = fYOrigDlg;
  }
  // The modules are kept whole across a change of their geometry: the rectangles take the size they make now.
  if (AnyChanged({kRectByModulesId, kRectBySizeId}) ||
      (f.IsDefByModules() && AnyChanged({kRectModOrientId, kRectModSpacingXId, kRectModSpacingYId})))
    KeepRectModuleCounts(f, fGeomBefore);
  fPartition->OnChanged();
  ShowModulesOn(kRectByModulesId);
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  // A rectangle resized or moved, or the shadows switched: the view frames the rectangle concerned.
  if (AnyChanged({kRectShadowCastingId, kRectHeightId, kRectLengthId, kRectXOrigId, kRectYOrigId})) {
    const size_t face = size_t(std::max(1, f.NoRectEdited) - 1);
    if (face < f.Faces().size()) ZoomOnFace(*f.Faces()[face]);
  }
  // Stored last, so that the undo step holds the sizes and counts as Refresh has settled them.
  StoreToHistory();
}

void TRectFieldForm::OnChangePVModule() {
  TShdRectField& f = *fField;
  // The counts of every rectangle stay; the sizes follow the new module.
  KeepRectModuleCounts(f, fGeomBefore);
  // By now the counts have been worked out with fGeomBefore, which still describes the old module.
  // Refresh overwrites it, so it has to come after.
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TRectFieldForm::OnChangePage(int aIndex) {
  // On the sizes page the selected rectangle is chosen there, and the module orientation becomes the user's.
  if (RightPanel()->widget(aIndex) == fSizesPage) {
    TransferController().MoveControl(kRectSelectedId, fSelectedSizes);
    // Opening the page is enough to set this; no edit is needed.
    fField->SetModOrientFixed(true);
  } else {
    TransferController().MoveControl(kRectSelectedId, fSelected);
  }
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TRectFieldForm::Refresh() {
  TShdRectField& f = *fField;
  fPartition->WriteDefModules();
  // The inner maximum keeps the upper bound at 1 or more, as std::clamp is undefined when the
  // bounds cross. With 3 rectangles, 4 becomes 3 and 0 becomes 1.
  const int sel = std::clamp<int>(f.NoRectEdited, 1, std::max<int>(1, f.NTablesInArray));
  f.NoRectEdited = sel;
  ReadChosenModule();
  const bool hasSize = !f.PVModSizeStr.empty();
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    // By modules, the counts decide the sizes; by size, the branch below derives the counts from
    // the sizes. This has to run before the dialog variables are loaded, or they would show the
    // sizes from before the adjustment.
    f.AdjustToModules(0);
  } else {
    f.NModInLength = int16_t(f.GetNModInLength(sel, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(sel, kFieldSizeTol));
  }
  SetCountsMin({kRectNModLengthId, kRectNModHeightId}, byModules);
  const size_t i = size_t(sel - 1);
  if (i < f.LongA.size()) {
    fLongDlg = f.LongA[i];
    fLargDlg = f.LargA[i];
    fXOrigDlg = f.XOrig[i];
    fYOrigDlg = f.YOrig[i];
  }

  // Four significant digits: a large roof reads in whole square metres, a small one to the hundredth.
  fTotalArea->setText(FieldQ(ReStrSignif(f.SurfActive(), 0, 4, 2)) + QLatin1Char(' ') + FieldUnit(uim2));
  fTotalArea2->setText(fTotalArea->text());
  const int nL = f.GetNModInLength(sel, kFieldSizeTol), nH = f.GetNModInHeight(sel, kFieldSizeTol);
  fNModThisRect->setText(QStringLiteral("%1 x %2 = %3").arg(nL).arg(nH).arg(nL * nH));
  fNModObject->setText(QString::number(f.NModInField()));
  fNModField->setText(QString::number(f.NModInField()));
  SetRowVisible(fNModField, byModules);
  // Uses the variables just loaded: 5.00 by 3.20 gives 16.00.
  fThisRectArea->setText(RectArea(fLongDlg * fLargDlg, 2));
  fThisRectArea2->setText(fThisRectArea->text());
  ShowModuleSizes();
  ShowPositionAndColors(f.DAzimut);

  SetControlsEnabled({RowCaption(fMod.ModOrient), fMod.ModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  // The opposite condition to the counts above: the user edits either the counts or the sizes, and
  // the other pair is only shown.
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);
  FinishRefresh();
  // Kept for the end: until the next refresh this is the geometry before the change, from which
  // KeepRectModuleCounts finds how many modules each rectangle held.
  fGeomBefore = ModuleGeometryOf(f);
}

// The corners of the rectangles, dragged in the view.
std::unique_ptr<TGLObjectVerticesEditTool> TRectFieldForm::MakeHandleTool() {
  // The tool receives plain pointers to the working copy and to the view's camera, so both must
  // outlive it.
  return std::make_unique<TGLRectFieldEditTool>(fField, &View().ToolViewer().Camera());
}

// ---- Closing ----

void TRectFieldForm::PrepareForCompare(bool) { RestoreGapTrimmedSizes(*fField, static_cast<TShdRectField&>(*fCancelRef)); }

}  // namespace tarvik::ui
