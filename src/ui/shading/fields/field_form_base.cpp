/*
 * Edits a field through a working copy shown in a 3D view, so that the field handed in changes
 * only on acceptance. The concrete form supplies the copies with TakeCopies, builds its pages and
 * bindings from the shared boxes, then calls FinishOpening, which installs the handles, refreshes
 * and starts the undo history. Entries, handle drags and colour picks write into fWorking; Refresh
 * shows the result and StoreToHistory keeps it as an undo step. On closing, reject compares
 * fWorking with fCancelRef, whereas OnAccepted compares it with fFieldIn and writes it back.
 */
#include "ui/shading/fields/field_form_base.h"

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

#include "project/orientation/coll_plane.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/framework/screen_cursors.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "site/orient_params.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

TFieldFormBase::TFieldFormBase(QWidget* aParent, const QString& aName, TShdField& bFieldIn)
    : TPerspectiveForm(aParent, aName), fFieldIn(bFieldIn) {
  // A hidden holder for the pages while the form is being built; FinishOpening expects to find
  // them in the right panel.
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fTabs->hide();
}

// The editor must let go of the working copy before the copy is freed.
TFieldFormBase::~TFieldFormBase() { ReleaseEditedObject(); }

// Both arguments must be non-null instances that CopyInst can fill from fFieldIn. Call this before
// binding any control: BindOrientation and the other binders keep references to members of
// fWorking, so that object has to exist first and must not be replaced afterwards.
void TFieldFormBase::TakeCopies(std::unique_ptr<TShdField> aWorking, std::unique_ptr<TShdField> aCancelRef) {
  fWorking = std::move(aWorking);
  fCancelRef = std::move(aCancelRef);
  fCancelRef->CopyInst(fFieldIn);
  fWorking->CopyInst(fFieldIn);
}

void TFieldFormBase::AddPages(std::vector<std::pair<QWidget*, TTextKey>> aPages) {
  fPages = std::move(aPages);
  for (auto& [page, key] : fPages) fTabs->addTab(page, QString());
  // The right panel is narrow: long captions take two lines rather than push the edits out of sight.
  for (auto& [page, key] : fPages)
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() != nullptr) l->setWordWrap(true);
  // Index i is both the place in fPages and the tab number, because the pages were added in that
  // order. SetTextLanguage counts on the same match.
  for (int i = 0; i < int(fPages.size()); ++i) SetTabCaption(fTabs, i, fPages[size_t(i)].second);
}

// Null when the field has no parent or when its parent is not a scene, so a caller has to test the
// result before using it.
TShdScene* TFieldFormBase::Scene() const { return dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); }

// Negative tilts are open only to a scene whose plane is of the seasonal tilt kind: the range then
// starts at -20 instead of 0. Without a scene or a plane it starts at 0. BindOrientation reads
// this once, so a later change of plane kind does not move the limit of a control already bound.
double TFieldFormBase::TiltMin() const {
  const TPlanCapteurs* plane = Scene() != nullptr ? Scene()->EnIncid_PlanCapteurs() : nullptr;
  return plane != nullptr && plane->FieldType == ftSeasonalTilt ? -20.0 : 0.0;
}

bool TFieldFormBase::AnyChanged(std::initializer_list<int> aIds) const {
  return std::any_of(aIds.begin(), aIds.end(), [this](int id) { return ControlIDChanged(id); });
}

// Triggering a checkable action toggles it, hence the test on isChecked: without it, a second
// change of the same control would switch the modules off again.
void TFieldFormBase::ShowModulesOn(int aId) {
  if (ControlIDChanged(aId))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
}

// The two lambdas hold bVar by reference, so the variable must live as long as the transfer
// control. Undo respects this by copying into the existing fWorking rather than swapping the
// object. The limits, unlike the variable, are taken by value here.
void TFieldFormBase::BindAngle(int aId, double aMin, double aMax, double& bVar, QLineEdit* aEdit,
                               const TUpDown& aUpDown) {
  TTransferController& c = TransferController();
  c.AttachUpDown(c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [&bVar] { return bVar; },
                               [&bVar](double x) { bVar = x; }, aEdit),
                 aUpDown.first, aUpDown.second, 1.0);
}

// ---- Shared boxes ----

QScrollArea* TFieldFormBase::Scrolled(QWidget* aPage, const char* aName) {
  // Created without a parent: whoever places the returned area in a layout or a tab takes it over.
  // The area itself owns aPage from setWidget on.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(aName));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(aPage);
  return scroll;
}

QLabel* TFieldFormBase::NamedLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

void TFieldFormBase::AddDescriptionBox(QVBoxLayout* aPage, QWidget* aParent, int aCommentWidth) {
  auto* box = new QGroupBox(aParent);
  box->setObjectName(QStringLiteral("CommentGroupB"));
  SetCaption(box, {"Description", toCapital});
  auto* g = new QGridLayout(box);
  fComment = AddEditRow(g, 0, {"Name", toCapital}, {}, QStringLiteral("CommentEdit"), aCommentWidth);
  fShadowCasting = new QCheckBox(box);
  fShadowCasting->setObjectName(QStringLiteral("ShadowCastingCheckB"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  g->addWidget(fShadowCasting, 1, 0, 1, 3);
  aPage->addWidget(box);
}

// Builds a read-only box: the coordinates go on rows 1 to 3, with tilt and azimuth beside the
// first two in columns 3 and 4. The value labels stay empty until ShowPositionAndColors fills
// them, which therefore needs this box to exist.
void TFieldFormBase::AddPositionBox(QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption) {
  auto* box = new QGroupBox(aParent);
  box->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(box, aCaption);
  auto* g = new QGridLayout(box);
  auto* info = NamedLabel(box, "PositionInfoLabel");
  info->setWordWrap(true);
  SetCaption(info, "ValuesPositioning");
  g->addWidget(info, 0, 0, 1, 6);
  fX = AddRow(g, 1, {"XCoord", toCapital}, new QLabel(box), {}, QStringLiteral("XVLabel"));
  fY = AddRow(g, 2, {"YCoord", toCapital}, new QLabel(box), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(g, 3, {"ZCoord", toCapital}, new QLabel(box), {}, QStringLiteral("ZVLabel"));
  fTiltV = NamedLabel(box, "TiltVLabel");
  fAzimV = NamedLabel(box, "AzimVLabel");
  auto* tl = NamedLabel(box, "TiltLabel2");
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = NamedLabel(box, "AzimLabel");
  SetCaption(al, {"Azimuth_Short", toCapital});
  g->addWidget(tl, 1, 3);
  g->addWidget(fTiltV, 1, 4);
  g->addWidget(al, 2, 3);
  g->addWidget(fAzimV, 2, 4);
  auto* by = NamedLabel(box, "AzByRespectLabel");
  SetCaption(by, "ByRespectToOY");
  g->addWidget(by, 3, 3, 1, 2);
  aPage->addWidget(box);
}

// Takes four rows, aRow to aRow + 3, and does not return the next free one: called with 2, it
// fills rows 2 to 5 and the caller goes on at 6.
void TFieldFormBase::AddAreaRows(QGridLayout* aGrid, QWidget* aParent, int aRow, const TTextKey& aTotal) {
  fTotalArea = AddRow(aGrid, aRow, aTotal, new QLabel(aParent), {}, QStringLiteral("TotalAreaVLabel"));
  fRequiredArea = AddRow(aGrid, aRow + 1, "RequiredArea", new QLabel(aParent), {}, QStringLiteral("RequiredAreaVLabel"));
  fDefByModules = NamedLabel(aParent, "DefByModulesLabel");
  SetCaption(fDefByModules, "DefinedByModules");
  aGrid->addWidget(fDefByModules, aRow + 2, 0, 1, 3);
  fNbOfModules = AddRow(aGrid, aRow + 3, {"NumberOfModules", toCapital}, new QLabel(aParent), {},
                        QStringLiteral("NbOfModulesVLabel"));
}

// A null aBaseLineName leaves out the slope edit and the real orientation row. BindBaseLine and
// ShowRealOrientation use those widgets, so they are only for forms that pass a name. The name is
// the prefix of the object names: "Abc" gives "AbcEdit" and "AbcUpDown".
void TFieldFormBase::AddOrientationBox(QVBoxLayout* aPage, QWidget* aParent, const char* aBaseLineName) {
  auto* box = new QGroupBox(aParent);
  box->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(box, {"Orientation", toCapital});
  auto* g = new QGridLayout(box);
  // The tilt's and azimuth's captions say "nominal" on a sloping base line: written at each refresh.
  fTilt = AddEditRow(g, 0, {"Tilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"), 6);
  fTiltUpDown = AddFieldUpDown(g, 0, QStringLiteral("TiltUpDown"));
  fAzimut = AddEditRow(g, 1, {"Azimuth", toCapital}, uiDeg, QStringLiteral("AzimutEdit"), 6);
  fAzimutUpDown = AddFieldUpDown(g, 1, QStringLiteral("AzimutUpDown"));
  if (aBaseLineName != nullptr) {
    const QString name = QLatin1String(aBaseLineName);
    fBaseLine = AddEditRow(g, 2, {"BaselineSlope", toCapital}, uiDeg, name + QStringLiteral("Edit"), 6);
    fBaseLineUpDown = AddFieldUpDown(g, 2, name + QStringLiteral("UpDown"));
    fRealTiltAzim = AddRow(g, 3, {"RealTilt_Azimuth", toCapital}, new QLabel(box), {},
                           QStringLiteral("RealTiltAzimVLabel"));
  }
  aPage->addWidget(box);
}

void TFieldFormBase::BindOrientation(int aTiltId, int aAzimutId) {
  BindAngle(aTiltId, TiltMin(), 90.0, fWorking->DInclin, fTilt, fTiltUpDown);
  BindAngle(aAzimutId, -180.0, 180.0, fWorking->DAzimut, fAzimut, fAzimutUpDown);
}

void TFieldFormBase::BindBaseLine(int aId, double& bBaseSlope) {
  BindAngle(aId, -90.0, 90.0, bBaseSlope, fBaseLine, fBaseLineUpDown);
}

// On a sloping base line the typed tilt and azimuth are only nominal, so the captions change and
// an extra row gives the real values. Both are computed from the nominal pair and the slope; the
// azimuth also depends on the sign of the project's latitude. The text is written even when the
// row is hidden, so fRealTiltAzim must exist in either case.
void TFieldFormBase::ShowRealOrientation(double aBaseSlope, const char* aTilt, const char* aNominalTilt,
                                         bool aUnitBlank) {
  const TShdField& f = *fWorking;
  const bool real = ShowsRealOrientation(aBaseSlope);
  RowCaption(fTilt)->setText(UiText(real ? aNominalTilt : aTilt, toCapital));
  RowCaption(fAzimut)->setText(UiText(real ? "NominalAzimuth" : "Azimuth", toCapital));
  SetRowVisible(fRealTiltAzim, real);
  fRealTiltAzim->setText(FieldQ(DegStr(TiltBaseSlope(f.DInclin, f.DAzimut, aBaseSlope), 0, 1)) + QStringLiteral(" / ") +
                         FieldQ(DegStr(AzimBaseSlope(f.DInclin, f.DAzimut, aBaseSlope, f.SgnLatProjet()), 0, 1)) +
                         (aUnitBlank ? QStringLiteral(" ") : QString()) + FieldUnit(uiDeg));
}

void TFieldFormBase::AddColorRow(QVBoxLayout* aPage, QWidget* aParent) {
  auto* row = new QHBoxLayout;
  fColorF = new QToolButton(aParent);
  fColorF->setObjectName(QStringLiteral("ColorFBtn"));
  SetCaption(fColorF, {"Color", toCapital});
  fColorL = new QToolButton(aParent);
  fColorL->setObjectName(QStringLiteral("ColorLBtn"));
  SetCaption(fColorL, {"Shades", toCapital});
  connect(fColorF, &QToolButton::clicked, this, [this] { PickColor(true); });
  connect(fColorL, &QToolButton::clicked, this, [this] { PickColor(false); });
  row->addWidget(fColorF);
  row->addWidget(fColorL);
  row->addStretch();
  aPage->addLayout(row);
}

void TFieldFormBase::AddDefinitionBox(QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption,
                                      const TTextKey& aOther) {
  AddFieldDefinitionBox(*this, aPage, aParent, aCaption, aOther, fMod);
}

int TFieldFormBase::AddModuleRows(QGridLayout* aGrid, QWidget* aParent, int aRow) {
  const int r = AddFieldModuleRows(*this, aGrid, aParent, aRow, fMod);
  // The activated signal comes only from a choice by the user, so filling the list from code does
  // not run the module change. An index outside fModSizeList stops before OnChangePVModule.
  connect(fMod.RefModule, qOverload<int>(&QComboBox::activated), this, [this] {
    if (TakeChosenModule()) OnChangePVModule();
  });
  return r;
}

// In each pair the arrows are placed before the edit, whose r++ moves on to the next row; the
// other way round they would land one row too low. Starting at row 3, the pairs take rows 3 and 4
// and 5 is returned.
int TFieldFormBase::AddModuleCountRows(QGridLayout* aGrid, int aRow) {
  int r = aRow;
  // The counts' captions end with the axis they run along: written with the texts.
  fNModLengthUpDown = AddFieldUpDown(aGrid, r, QStringLiteral("NHModulesUpDown"), 2);
  fNModLength = AddEditRow(aGrid, r++, "NbModulesInLength", {}, QStringLiteral("NHModulesEdit"), 4);
  fNModHeightUpDown = AddFieldUpDown(aGrid, r, QStringLiteral("NVModulesUpDown"), 2);
  fNModHeight = AddEditRow(aGrid, r++, "NbModulesInHeight", {}, QStringLiteral("NVModulesEdit"), 4);
  return r;
}

int TFieldFormBase::AddModuleSpacingRows(QGridLayout* aGrid, int aRow, const QString& aPrefix) {
  int r = aRow;
  fModSpacingX = AddEditRow(aGrid, r++, "BmModulesHSpacing", uim, aPrefix + QStringLiteral("HSpacingEdit"), 6);
  fModSpacingY = AddEditRow(aGrid, r++, "BmModulesVSpacing", uim, aPrefix + QStringLiteral("VSpacingEdit"), 6);
  return r;
}

QGridLayout* TFieldFormBase::AddSizesBoxes(QVBoxLayout* aPage, QWidget* aParent, const QString& aPrefix) {
  AddDefinitionBox(aPage, aParent, "SizesDefinition", "BySensitiveSize");
  auto* modBox = new QGroupBox(aParent);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  SetCaption(modBox, "BmByModules");
  auto* mg = new QGridLayout(modBox);
  // Read from the inside out: the module rows come first, then the counts, then the spacings, each
  // call receiving the free row returned by the one before.
  AddModuleSpacingRows(mg, AddModuleCountRows(mg, AddModuleRows(mg, modBox)), aPrefix);
  aPage->addWidget(modBox);
  auto* sensBox = new QGroupBox(aParent);
  sensBox->setObjectName(QStringLiteral("SensitiveGroupBox"));
  SetCaption(sensBox, {"SensitiveArea", toCapital});
  aPage->addWidget(sensBox);
  // The sensitive area box is left empty: the caller fills the returned grid with the sizes of its
  // own kind of field.
  return new QGridLayout(sensBox);
}

// The counts start with a minimum of 1; SetCountsMin lowers it to 0 when the field is not defined
// by modules. The int16_t variables are bound by reference and must outlive the controls.
void TFieldFormBase::BindModuleCounts(int aLengthId, int aHeightId, int16_t& bNLength, int16_t& bNHeight) {
  TTransferController& c = TransferController();
  // A new count shows at once in the view: the arrows apply at each click.
  c.AttachUpDown(c.AddRecSmallInt(aLengthId, 4, 1, 2000, bNLength, fNModLength, tcoForceMinMaxNoMsg),
                 fNModLengthUpDown.first, fNModLengthUpDown.second, 1.0, true);
  c.AttachUpDown(c.AddRecSmallInt(aHeightId, 4, 1, 2000, bNHeight, fNModHeight, tcoForceMinMaxNoMsg),
                 fNModHeightUpDown.first, fNModHeightUpDown.second, 1.0, true);
}

// ---- Modules ----

void TFieldFormBase::FillModuleChoice() {
  // The list has to stay in step with the combo box: ReadChosenModule and TakeChosenModule use the
  // combo's current index directly as an index into fModSizeList.
  fModSizeList.clear();
  if (const TShdSceneContext* sc = fWorking->SceneContext()) sc->ModSizeList(fModSizeList);
  FillFieldModuleChoice(*this, fMod, fModSizeList, *fWorking);
}

// Takes over the text of the choice only, leaving PVModuleF as it is, unlike TakeChosenModule. The
// visibility test is relative to the form: it passes while the form itself is still hidden, but
// fails when the combo or a container between them is hidden, such as a tab page that is not the
// current one.
void TFieldFormBase::ReadChosenModule() {
  const int i = fMod.RefModule->currentIndex();
  if (fMod.RefModule->isVisibleTo(this) && i >= 0 && i < int(fModSizeList.size()))
    fWorking->PVModSizeStr = fModSizeList[size_t(i)];
}

// False means that no valid entry is selected, and the field is then untouched. True means that
// the entry was taken, not that a module was found for it. PVModuleF is emptied before the lookup,
// so the lookup meets the new text without the previous module beside it.
bool TFieldFormBase::TakeChosenModule() {
  const int i = fMod.RefModule->currentIndex();
  if (i < 0 || i >= int(fModSizeList.size())) return false;
  TShdField& f = *fWorking;
  f.PVModSizeStr = fModSizeList[size_t(i)];
  f.PVModuleF = nullptr;
  // The entry names its model: the module chosen, not the first of its size.
  f.PVModuleF = FieldModuleOfText(f);
  return true;
}

void TFieldFormBase::ShowModuleSizes() {
  fMod.ModWidth->setText(FieldQ(ReStr(fWorking->ModWidth(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  fMod.ModLength->setText(FieldQ(ReStr(fWorking->ModLength(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
}

// The azimuth comes from the caller, not from DAzimut, so a form can show another value than the
// stored one. The other values are read from the working copy.
void TFieldFormBase::ShowPositionAndColors(double aAzimShown) {
  const TShdField& f = *fWorking;
  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  // To the millimetre first: a coordinate a hair below zero reads 0.0, not -0.0.
  const auto coord = [](double x) {
    return FieldQ(ReStr(std::round(x * 1000.0) / 1000.0, 0, 1)) + QLatin1Char(' ') + FieldUnit(uim);
  };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + FieldUnit(uiDeg));
  fAzimV->setText(FieldQ(DegStr(aAzimShown, 0, 1)) + FieldUnit(uiDeg));
}

// By modules, a count of 0 would leave no field, so the minimum is 1; otherwise 0 is accepted. Ids
// whose control is missing or is not an edit are passed over.
void TFieldFormBase::SetCountsMin(std::initializer_list<int> aIds, bool aByModules) {
  for (int id : aIds)
    if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(id)))
      e->SetValMin(aByModules ? 1.0 : 0.0);
}

void TFieldFormBase::SetModuleTexts() {
  fMod.ByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  SetFieldOrientTexts(fMod.ModOrient);
  if (fNModLength != nullptr) {
    RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + QStringLiteral(" (X)"));
    RowCaption(fNModHeight)->setText(UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  }
}

// The tests let this run on a form that has no module box or no partition page, or has not built
// them yet.
void TFieldFormBase::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  if (fMod.ByModules != nullptr) SetModuleTexts();
  if (fPartition) fPartition->SetTexts();
  for (int i = 0; i < int(fPages.size()); ++i) SetTabCaption(fTabs, i, fPages[size_t(i)].second);
}

// The picker receives the working copy's colour itself, and a false result ends here without an
// undo step. The step is stored after Refresh, so it holds the field as refreshed.
void TFieldFormBase::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fWorking->ColorSurf : fWorking->ColorBord)) return;
  fWorking->StructureChanged();
  Refresh();
  StoreToHistory();
}

// ---- Opening, refreshing ----

void TFieldFormBase::FinishOpening(QWidget* aFirstPage) {
  // The field's handles, after the editor's own tools: a drag edits the working copy, one undo step when let go.
  if (std::unique_ptr<TGLObjectVerticesEditTool> tool = MakeHandleTool()) {
    // The raw pointer has to be taken before the move: ownership passes to the host and from there
    // to AddTool. fHandleTool and fHandleHost own nothing and are set together, which is why
    // FinishRefresh tests only the first.
    fHandleTool = tool.get();
    fHandleHost = AddTool(std::make_unique<TDispatchedTool<TGLObjectVerticesEditTool>>(
        &View().ToolViewer(), &View().Tooltip(), std::move(tool)));
    // While dragging, only the view's nodes are rebuilt, which keeps each mouse move light. The
    // full refresh, the grids and the undo step wait for OnHandleMoved.
    fHandleTool->OnVertexMoving = [this](int v) {
      View().Nodes().Build(fWorking.get());
      OnHandleMoving(v);
      View().update();
    };
    fHandleTool->OnVertexMoved = [this](int) { OnHandleMoved(); };
    fHandleTool->OnVertexDeleted = [this](int v) { OnHandleDeleted(v); };
    fHandleTool->OnVertexAdded = [this](int v) { OnHandleAdded(v); };
  }
  // The pages now belong to the right panel, where their captions follow them.
  for (auto& [page, key] : fPages) SetTabCaption(RightPanel(), RightPanel()->indexOf(page), key);
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(aFirstPage);
  // Needed even though setCurrentWidget can reach OnChangePage: that signal does not come when the
  // page is already current, and OnChangePage refreshes only once the form is ready.
  Refresh();
  // The reference for Cancel is the field as the opening left it (its module choice and sizes adjusted).
  fCancelRef->CopyInst(*fWorking);
  // The dialog's own history starts from the field as it opened.
  History().Clear();
  // The first kept state is the opening one, so undoing the first edit has something to return to.
  StoreToHistory();
  // Undo copies the kept state into fWorking, brings the partition page's own module flag back in
  // line with it, then refreshes. It stores nothing, since that would add a new step for each
  // undo. fPartition must exist by the time an undo runs.
  ConnectFieldUndo(*this, [this](const TShdObject& aKept) {
    RestoreWorking(aKept);
    fPartition->DefStrModDlg = fWorking->DefModules == foModules;
    Refresh();
  });
}

// Reaching the sizes page is enough to mark the module orientation as fixed, even if nothing is
// edited there, and this happens before the form is ready too.
void TFieldFormBase::OnChangePage(int aIndex) {
  if (RightPanel()->widget(aIndex) == fSizesPage) fWorking->SetModOrientFixed(true);
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TFieldFormBase::OnHandleMoved() {
  fWorking->StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TFieldFormBase::RestoreWorking(const TShdObject& aKept) { fWorking->CopyInst(aKept); }

// Looks for an ancestor rather than for the page itself, so the answer is right when the partition
// page sits inside a scroll area that is the actual tab. While the form is still opening the
// answer is false.
bool TFieldFormBase::PartitionShown() const {
  return FormReady() && RightPanel()->currentWidget() != nullptr &&
         RightPanel()->currentWidget()->isAncestorOf(fPartition->Page());
}

// The old selection is cleared even when the field has no face to select, so nothing stays
// selected from before the rebuild.
void TFieldFormBase::SelectFirstFace() {
  TGLShdScene& nodes = View().Nodes();
  nodes.ClearFacesSelection();
  if (PFace face = fWorking->FirstPVFace()) nodes.SelectFace(face, {});
}

// The order matters: the first face can be selected, and the handles built, only after RebuildView
// has renewed the object. StoreVariables comes last, so that it works from the values the earlier
// steps have left.
void TFieldFormBase::FinishRefresh() {
  const bool partition = PartitionShown();
  if (partition) fPartition->Show(Scene());
  RebuildView();
  SelectFirstFace();
  // The handles follow the rebuilt field; the partition page shows the strings, not the handles.
  if (fHandleTool != nullptr) {
    fHandleTool->Build();
    fHandleHost->Visible = !partition;
  }
  UpdateUI();
  TransferController().StoreVariables();
}

void TFieldFormBase::UpdateUIKeepingHandleCursor(bool aShift, bool aCtrl) {
  // The handle tool's cursor (over a handle, or adding a point) stays while it is shown: the editor's state would put
  // the selected tool's cursor in its place under the mouse. The rest of the state still follows: a handle released
  // under the mouse is an undo step that Undo must offer at once. A cursor whose picture is missing is the arrow,
  // no sign of the tool at work.
  const QCursor kept = View().cursor();
  const auto shows = [&kept](int aNumber) { return ScreenCursorLoaded(aNumber) && kept == ScreenCursor(aNumber); };
  const bool handleCursor = shows(crCrossPolyPlus) || shows(crMove);
  TPerspectiveForm::UpdateUI(aShift, aCtrl);
  if (handleCursor) View().setCursor(kept);
}

// The object's geometry is constructed first because the view's nodes are built from it; the other
// way round, the view would show the field as it was before the edit.
void TFieldFormBase::RebuildView() {
  fWorking->ConstruitObjet3D();
  fWorking->StructureChanged();
  View().Nodes().Build(fWorking.get());
  View().update();
}

// ---- Closing ----

bool TFieldFormBase::Differs(const TShdObject& aRef) const { return fWorking->IsEqual(aRef, 0xFFFFFFFFu, true) != 0; }

// Closes without a question if the form is not ready or is already closing. Otherwise it takes in
// the typed values and asks only if the working copy differs from its state after opening. Answer
// 6 accepts the changes, 7 drops them, and any other keeps the dialog open.
void TFieldFormBase::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  // What is typed counts: a wrong entry keeps the dialog open on it.
  if (TransferController().RestoreVariables() != 0) return;
  PrepareForCompare(false);
  if (Differs(*fCancelRef)) {
    const int answer = AskKeepFieldChanges(this, AskKeepModif);
    if (answer == 6) {
      // fClosing is still false here, so if the acceptance does not close the dialog, the next
      // attempt to leave asks again.
      accept();
      return;
    }
    if (answer != 7) return;  // stays open with the changes
  }
  // Set before the base call, so that a second reject arriving during the closing goes straight
  // through instead of asking again.
  fClosing = true;
  TPerspectiveForm::reject();
}

// Compares with the original field, not with fCancelRef, so adjustments made by the opening are
// saved too. If the opening changed a size and the user edits nothing, Cancel closes without a
// question while OK writes that size. A new object is written even when equal, because WriteBack
// is what clears its new mark.
void TFieldFormBase::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  PrepareForCompare(true);
  if (Differs(fFieldIn) || fFieldIn.IsNewObj()) WriteBack();
}

// The values are copied first, since the 3D object is then constructed from them. Clearing the new
// mark after the copy leaves the field no longer new, whatever the copy brought along.
void TFieldFormBase::WriteBack() {
  fFieldIn.CopyInst(*fWorking);
  fFieldIn.RAZNewObj();
  fFieldIn.ConstruitObjet3D();
  fFieldIn.StructureChanged();
}

}  // namespace tarvik::ui
