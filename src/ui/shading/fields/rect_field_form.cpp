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
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/partition_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The captions of the dialog's own pages, ahead of the editor's in the right panel.
const TTextKey kRectTabs[] = {{"BasicParameters"}, {"RectSize_Short", toCapital}, {"Partition", toCapital}};

QString RectArea(double aM2, int aNDec) { return FieldQ(ReStr(aM2, 0, uint8_t(aNDec))) + QLatin1Char(' ') + FieldUnit(uim2); }

QScrollArea* RectScrolled(QWidget* aPage, const char* aName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(aName));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(aPage);
  return scroll;
}

QLabel* RectLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

}  // namespace

std::function<void(TRectFieldForm&)>& TRectFieldForm::OnOpen() {
  static std::function<void(TRectFieldForm&)> hook;
  return hook;
}

TRectFieldForm::TRectFieldForm(QWidget* aParent, TShdRectField& bField)
    : TPerspectiveForm(aParent, QStringLiteral("RectFieldForm")), fFieldIn(bField) {
  setObjectName(QStringLiteral("RectFieldForm"));
  fFieldINForCancel = std::make_unique<TShdRectField>(bField.GetParentObj());
  fField = std::make_unique<TShdRectField>(bField.GetParentObj());
  fFieldINForCancel->CopyInst(bField);
  fField->CopyInst(bField);
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  fTabs->addTab(fBasicPage, QString());
  fTabs->addTab(fSizesPage, QString());
  fTabs->addTab(RectScrolled(fPartition->Page(), "PartitionScroll"), QString());
  fTabs->hide();
  for (QWidget* page : {fBasicPage, fSizesPage, fPartition->Page()})
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() != nullptr) l->setWordWrap(true);
  SetCaption(this, {"MultiRectangular_field", toCapital});
  PrepareObject(*fField, kFieldDialogOptions);
}

TRectFieldForm::~TRectFieldForm() { ReleaseEditedObject(); }

int TRectFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TRectFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdRectField*>(&bObject);
  if (field == nullptr) return mrCancel;
  TRectFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

TShdScene* TRectFieldForm::Scene() const { return dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); }

// ---- Pages ----

QWidget* TRectFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);

  auto* commentBox = new QGroupBox(page);
  commentBox->setObjectName(QStringLiteral("CommentGroupB"));
  SetCaption(commentBox, {"Description", toCapital});
  auto* cg = new QGridLayout(commentBox);
  fComment = AddEditRow(cg, 0, {"Name", toCapital}, {}, QStringLiteral("CommentEdit"), 0);
  fShadowCasting = new QCheckBox(commentBox);
  fShadowCasting->setObjectName(QStringLiteral("ShadowCastingCheckB"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  cg->addWidget(fShadowCasting, 1, 0, 1, 3);
  v->addWidget(commentBox);

  auto* planeBox = new QGroupBox(page);
  planeBox->setObjectName(QStringLiteral("CollPlaneGroupB"));
  SetCaption(planeBox, {"CollectorPlane_Short", toCapital});
  auto* pg = new QGridLayout(planeBox);
  fCountUpDown = AddFieldUpDown(pg, 0, QStringLiteral("NbRectanglesUpDown"));
  fCount = AddEditRow(pg, 0, {"NbOfRectangles", toCapital}, {}, QStringLiteral("NbRectanglesEdit"), 4);
  fSelected = AddRow(pg, 1, "SelectedRectangle", new QComboBox(planeBox), {"Number_Ord_Short", toCapital},
                     QStringLiteral("SelectedRectComboB"));
  fTilt = AddEditRow(pg, 2, {"PlaneTilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"), 6);
  fAzimut = AddEditRow(pg, 3, {"PlaneAzimut", toCapital}, uiDeg, QStringLiteral("AzimutEdit"), 6);
  auto* info = RectLabel(planeBox, "InfoLabel");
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

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  auto* xg = new QGridLayout(posBox);
  auto* posInfo = RectLabel(posBox, "PositionInfoLabel");
  posInfo->setWordWrap(true);
  SetCaption(posInfo, "ValuesPositioning");
  xg->addWidget(posInfo, 0, 0, 1, 6);
  fX = AddRow(xg, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(xg, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(xg, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  fTiltV = RectLabel(posBox, "TiltVLabel");
  fAzimV = RectLabel(posBox, "AzimVLabel");
  auto* tl = RectLabel(posBox, "TiltLabel2");
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = RectLabel(posBox, "AzimLabel");
  SetCaption(al, {"Azimuth_Short", toCapital});
  auto* by = RectLabel(posBox, "AzByRespectLabel");
  SetCaption(by, "ByRespectToOY");
  xg->addWidget(tl, 1, 3);
  xg->addWidget(fTiltV, 1, 4);
  xg->addWidget(al, 2, 3);
  xg->addWidget(fAzimV, 2, 4);
  xg->addWidget(by, 3, 3, 1, 2);
  v->addWidget(posBox);

  auto* colors = new QHBoxLayout;
  fColorF = new QToolButton(page);
  fColorF->setObjectName(QStringLiteral("ColorFBtn"));
  SetCaption(fColorF, {"Color", toCapital});
  fColorL = new QToolButton(page);
  fColorL->setObjectName(QStringLiteral("ColorLBtn"));
  SetCaption(fColorL, {"Shades", toCapital});
  connect(fColorF, &QToolButton::clicked, this, [this] { PickColor(true); });
  connect(fColorL, &QToolButton::clicked, this, [this] { PickColor(false); });
  colors->addWidget(fColorF);
  colors->addWidget(fColorL);
  colors->addStretch();
  v->addLayout(colors);
  v->addStretch();
  return RectScrolled(page, "BasicScroll");
}

QWidget* TRectFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);

  auto* selRow = new QGridLayout;
  fSelectedSizes = AddRow(selRow, 0, "SelectedRectangle", new QComboBox(page), {"Number_Ord_Short", toCapital},
                          QStringLiteral("SelRectSizesComboB"));
  v->addLayout(selRow);

  auto* defBox = new QGroupBox(page);
  defBox->setObjectName(QStringLiteral("SizesDefGroupB"));
  SetCaption(defBox, "SizesDefinition");
  auto* dv = new QVBoxLayout(defBox);
  fByModules = new QRadioButton(defBox);
  fByModules->setObjectName(QStringLiteral("ByModulesRadioB"));
  fBySize = new QRadioButton(defBox);
  fBySize->setObjectName(QStringLiteral("SensitiveAreaRadioB"));
  SetCaption(fBySize, "BySensitiveSize");
  auto* byModulesRow = new QHBoxLayout;
  byModulesRow->addWidget(fByModules);
  byModulesRow->addStretch();
  auto* help = new QToolButton(defBox);
  help->setObjectName(QStringLiteral("FieldDefHelpBtn"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { WHelp(kFieldHelpTopic); });
  byModulesRow->addWidget(help);
  dv->addLayout(byModulesRow);
  dv->addWidget(fBySize);
  v->addWidget(defBox);

  auto* modBox = new QGroupBox(page);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  SetCaption(modBox, "BmByModules");
  auto* mg = new QGridLayout(modBox);
  int r = 0;
  fRefModule = AddRow(mg, r, "ReferencePVModule", new QComboBox(modBox), {}, QStringLiteral("RefModuleCBox"));
  fRefModuleV = RectLabel(modBox, "RefModuleVLabel");
  mg->addWidget(fRefModuleV, r++, 1);
  fModWidth = AddRow(mg, r++, {"BmModuleWidth", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleWidthVLabel"));
  fModLength = AddRow(mg, r++, {"ModuleLength", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleLengthVLabel"));
  fModOrient = AddRow(mg, r++, {"Orientation", toCapital}, new QComboBox(modBox), {}, QStringLiteral("ModuleOrientComboB"));
  fNModLengthUpDown = AddFieldUpDown(mg, r, QStringLiteral("NHModulesUpDown"), 2);
  fNModLength = AddEditRow(mg, r++, "NbModulesInLength", {}, QStringLiteral("NHModulesEdit"), 4);
  fNModHeightUpDown = AddFieldUpDown(mg, r, QStringLiteral("NVModulesUpDown"), 2);
  fNModHeight = AddEditRow(mg, r++, "NbModulesInHeight", {}, QStringLiteral("NVModulesEdit"), 4);
  fModSpacingX = AddEditRow(mg, r++, "BmModulesHSpacing", uim, QStringLiteral("ModulesHSpacingEdit"), 6);
  fModSpacingY = AddEditRow(mg, r++, "BmModulesVSpacing", uim, QStringLiteral("ModulesVSpacingEdit"), 6);
  v->addWidget(modBox);

  auto* sensBox = new QGroupBox(page);
  sensBox->setObjectName(QStringLiteral("SensitiveGroupBox"));
  SetCaption(sensBox, {"SensitiveArea", toCapital});
  auto* sg = new QGridLayout(sensBox);
  fHeight = AddEditRow(sg, 0, {"Height", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"), 6);
  fLength = AddEditRow(sg, 1, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"), 6);
  auto* originLabel = RectLabel(sensBox, "RectangleOriginLabel");
  SetCaption(originLabel, {"RectangleOrigin", toCapital});
  sg->addWidget(originLabel, 2, 0, 1, 3);
  fXOrig = AddEditRow(sg, 3, "X", uim, QStringLiteral("XOrigEdit"), 6);
  fYOrig = AddEditRow(sg, 4, "Y", uim, QStringLiteral("YOrigEdit"), 6);
  fThisRectArea2 = AddRow(sg, 5, "ThisRectangleArea", new QLabel(sensBox), {}, QStringLiteral("ThisRectArea2VLabel"));
  v->addWidget(sensBox);

  auto* totalBox = new QGroupBox(page);
  totalBox->setObjectName(QStringLiteral("TotalAreaGroupB"));
  SetCaption(totalBox, {"TotalArea", toCapital});
  auto* tg = new QGridLayout(totalBox);
  fNModField = AddRow(tg, 0, "NbModulesInThisField", new QLabel(totalBox), {}, QStringLiteral("NModFieldVLabel"));
  fTotalArea2 = AddRow(tg, 1, "TotalAreaThisField", new QLabel(totalBox), {}, QStringLiteral("TotalFieldArea2VLabel"));
  fRequiredArea2 = AddRow(tg, 2, "RequiredArea", new QLabel(totalBox), {}, QStringLiteral("RequiredArea2VLabel"));
  v->addWidget(totalBox);
  v->addStretch();
  return RectScrolled(page, "SizesScroll");
}

void TRectFieldForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  fByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + QStringLiteral(" (X)"));
  RowCaption(fNModHeight)->setText(UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  if (auto* info = findChild<QLabel*>(QStringLiteral("InfoLabel")))
    info->setText(UiText("RectFieldInfo1") + QLatin1Char('\n') + UiText("RectFieldInfo2"));
  const int orient = fModOrient->currentIndex();
  fModOrient->clear();
  fModOrient->addItem(UiText("Landscape", toCapital), int(moLandScape));
  fModOrient->addItem(UiText("Portrait", toCapital), int(moPortrait));
  fModOrient->setCurrentIndex(orient);
  fPartition->SetTexts();
  for (int i = 0; i < 3; ++i) SetTabCaption(fTabs, i, kRectTabs[i]);
  // The figures the variant requires: of the whole array while the scene has one orientation, else of the field's.
  TShdScene* scene = Scene();
  const TVCalcul* v = scene != nullptr ? scene->VCalcul() : nullptr;
  const TMainArray* array = v != nullptr ? v->GetMainArray() : nullptr;
  if (array != nullptr) {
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
  if (FormReady()) Refresh();
}

// ---- Opening ----

void TRectFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdRectField& f = *fField;
  // The module size matched to the variant's, and the orientation and counts chosen to fit the present sizes (a
  // new field takes 4 x 2 landscape modules) before anything shows.
  f.CheckDefByModules(31, 0, kFieldSizeTol);
  fModSizeList.clear();
  if (const TShdSceneContext* sc = f.SceneContext()) sc->ModSizeList(fModSizeList);
  fByModules->setEnabled(!fModSizeList.empty());
  SetRowVisible(fModWidth, !fModSizeList.empty());
  SetRowVisible(fModLength, !fModSizeList.empty());
  fRefModule->setVisible(fModSizeList.size() > 1);
  RowCaption(fRefModule)->setVisible(true);
  fRefModuleV->setVisible(fModSizeList.size() <= 1);
  fRefModule->clear();
  int sel = 0;
  for (size_t i = 0; i < fModSizeList.size(); ++i) {
    fRefModule->addItem(FieldModelName(fModSizeList[i]));
    if (fModSizeList[i] == f.PVModSizeStr) sel = int(i);
  }
  fRefModule->setCurrentIndex(fModSizeList.empty() ? -1 : sel);
  fRefModuleV->setText(fModSizeList.empty() ? UiText("NoPVModuleDefined") : FieldModelName(f.PVModSizeStr));
  f.PVModuleF = nullptr;
  if (const TShdSceneContext* sc = f.SceneContext(); sc != nullptr && !f.PVModSizeStr.empty())
    f.PVModuleF = sc->PVModuleBySize(f.PVModSizeStr);
  if (f.ModuleOrient == moUndef) f.ModuleOrient = moLandScape;
  FillRectangleCombos();
  Bind();
  f.NoRectEdited = 1;
  fPartition->Bind(f);
  connect(fRefModule, qOverload<int>(&QComboBox::activated), this, [this] { OnChangePVModule(); });
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them.
  for (int i = 0; i < 3; ++i) SetTabCaption(RightPanel(), i, kRectTabs[i]);
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(fBasicPage);
  Refresh();
  // The reference for Cancel is the field as the opening left it (its module choice and sizes adjusted).
  fFieldINForCancel->CopyInst(f);  // The dialog's own history starts from the field as it opened.
  History().Clear();
  StoreToHistory();
  ConnectFieldUndo(*this, [this](const TShdObject& aObj) {
    if (const auto* kept = dynamic_cast<const decltype(fField)::element_type*>(&aObj)) {
      const auto& aKept = *kept;
      fField->CopyInst(aKept);
      fPartition->DefStrModDlg = fField->DefModules == foModules;
      FillRectangleCombos();
      Refresh();
    }
  });
}

void TRectFieldForm::FillRectangleCombos() {
  for (QComboBox* c : {fSelected, fSelectedSizes}) {
    const QSignalBlocker block(c);
    c->clear();
    for (int i = 1; i <= fField->NTablesInArray; ++i) c->addItem(QStringLiteral("%1").arg(i, 2), i);
  }
}

void TRectFieldForm::Bind() {
  TTransferController& c = TransferController();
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
  c.AddRecBit(kRectByModulesId, kShdDefByModulesBit, f.Calcul, fByModules);
  c.AddRecBit(kRectBySizeId, kShdDefByModulesBit, f.Calcul, fBySize, tcoInvert);
  c.AddRecEnum(kRectModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fModOrient);
  c.AttachUpDown(c.AddRecSmallInt(kRectNModLengthId, 4, 1, 2000, f.NModInLength, fNModLength, tcoForceMinMaxNoMsg),
                 fNModLengthUpDown.first, fNModLengthUpDown.second, 1.0, true);
  c.AttachUpDown(c.AddRecSmallInt(kRectNModHeightId, 4, 1, 2000, f.NModInHeight, fNModHeight, tcoForceMinMaxNoMsg),
                 fNModHeightUpDown.first, fNModHeightUpDown.second, 1.0, true);
  c.AddRecReal(kRectModSpacingXId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kRectModSpacingYId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingY, fModSpacingY);
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  c.AddRecReal(kRectHeightId, size, fLargDlg, fHeight);
  c.AddRecReal(kRectLengthId, size, fLongDlg, fLength);
  c.AddRecReal(kRectXOrigId, {.NCar = 6, .NDec = 2}, fXOrigDlg, fXOrig);
  c.AddRecReal(kRectYOrigId, {.NCar = 6, .NDec = 2}, fYOrigDlg, fYOrig);
}

// ---- Changes ----

void TRectFieldForm::OnValueChanged() {
  TShdRectField& f = *fField;
  const size_t sel = size_t(std::max(1, f.NoRectEdited) - 1);
  if (ControlIDChanged(kRectSelectedId)) {
    f.NModInLength = int16_t(f.GetNModInLength(f.NoRectEdited, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(f.NoRectEdited, kFieldSizeTol));
  } else if (ControlIDChanged(kRectCountId)) {
    const int16_t n = f.NTablesInArray;
    f.NoRectEdited = std::min<int32_t>(f.NoRectEdited, n);
    // The binding has written the count; the arrays follow it (a rectangle dropped earlier comes back as it was).
    f.NTablesInArray = int16_t(f.NElements);
    f.SetRectangles(n);
    FillRectangleCombos();
  } else if (sel < f.LongA.size()) {
    f.LongA[sel] = fLongDlg;
    f.LargA[sel] = fLargDlg;
    f.XOrig[sel] = fXOrigDlg;
    f.YOrig[sel] = fYOrigDlg;
  }
  // The modules are kept whole across a change of their geometry: the rectangles take the size they make now.
  if (ControlIDChanged(kRectByModulesId) || ControlIDChanged(kRectBySizeId) ||
      (f.IsDefByModules() && (ControlIDChanged(kRectModOrientId) || ControlIDChanged(kRectModSpacingXId) ||
                              ControlIDChanged(kRectModSpacingYId))))
    KeepRectModuleCounts(f, fGeomBefore);
  fPartition->OnChanged();
  // Choosing "by modules" shows the modules in the view, where the user sees what the counts make.
  if (ControlIDChanged(kRectByModulesId))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TRectFieldForm::OnChangePVModule() {
  const int i = fRefModule->currentIndex();
  if (i < 0 || i >= int(fModSizeList.size())) return;
  TShdRectField& f = *fField;
  // The counts of every rectangle stay; the sizes follow the new module.
  f.PVModSizeStr = fModSizeList[size_t(i)];
  KeepRectModuleCounts(f, fGeomBefore);
  f.PVModuleF = nullptr;
  if (const TShdSceneContext* sc = f.SceneContext()) f.PVModuleF = sc->PVModuleBySize(f.PVModSizeStr);
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TRectFieldForm::OnChangePage(int aIndex) {
  // On the sizes page the selected rectangle is chosen there, and the module orientation becomes the user's.
  if (RightPanel()->widget(aIndex) == fSizesPage) {
    TransferController().MoveControl(kRectSelectedId, fSelectedSizes);
    fField->SetModOrientFixed(true);
  } else {
    TransferController().MoveControl(kRectSelectedId, fSelected);
  }
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TRectFieldForm::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fField->ColorSurf : fField->ColorBord)) return;
  fField->StructureChanged();
  Refresh();
  StoreToHistory();
}

void TRectFieldForm::RebuildView() {
  fField->ConstruitObjet3D();
  fField->StructureChanged();
  View().Nodes().Build(fField.get());
  View().update();
}

void TRectFieldForm::Refresh() {
  TShdRectField& f = *fField;
  fPartition->WriteDefModules();
  const int sel = std::clamp<int>(f.NoRectEdited, 1, std::max<int>(1, f.NTablesInArray));
  f.NoRectEdited = sel;
  if (fRefModule->isVisibleTo(this) && fRefModule->currentIndex() >= 0 &&
      fRefModule->currentIndex() < int(fModSizeList.size()))
    f.PVModSizeStr = fModSizeList[size_t(fRefModule->currentIndex())];
  const bool hasSize = !f.PVModSizeStr.empty();
  const bool byModules = f.IsDefByModules();
  auto* nl = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kRectNModLengthId));
  auto* nh = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kRectNModHeightId));
  if (byModules) {
    f.AdjustToModules(0);
  } else {
    f.NModInLength = int16_t(f.GetNModInLength(sel, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(sel, kFieldSizeTol));
  }
  // No module fits a rectangle sized by hand below one module: its counts may read 0 then.
  for (auto* e : {nl, nh})
    if (e != nullptr) e->SetValMin(byModules ? 1.0 : 0.0);
  const size_t i = size_t(sel - 1);
  if (i < f.LongA.size()) {
    fLongDlg = f.LongA[i];
    fLargDlg = f.LargA[i];
    fXOrigDlg = f.XOrig[i];
    fYOrigDlg = f.YOrig[i];
  }

  fTotalArea->setText(FieldQ(ReStrCompact(f.SurfActive(), 2)) + QLatin1Char(' ') + FieldUnit(uim2));
  fTotalArea2->setText(fTotalArea->text());
  const int nL = f.GetNModInLength(sel, kFieldSizeTol), nH = f.GetNModInHeight(sel, kFieldSizeTol);
  fNModThisRect->setText(QStringLiteral("%1 x %2 = %3").arg(nL).arg(nH).arg(nL * nH));
  fNModObject->setText(QString::number(f.NModInField()));
  fNModField->setText(QString::number(f.NModInField()));
  SetRowVisible(fNModField, byModules);
  fThisRectArea->setText(RectArea(fLongDlg * fLargDlg, 2));
  fThisRectArea2->setText(fThisRectArea->text());
  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  fModWidth->setText(FieldQ(ReStr(f.ModWidth(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  fModLength->setText(FieldQ(ReStr(f.ModLength(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  const auto coord = [](double x) { return FieldQ(ReStr(x, 0, 1)) + QLatin1Char(' ') + FieldUnit(uim); };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + FieldUnit(uiDeg));
  fAzimV->setText(FieldQ(DegStr(f.DAzimut, 0, 1)) + FieldUnit(uiDeg));

  SetControlsEnabled({RowCaption(fModOrient), fModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);
  if (FormReady() && RightPanel()->currentWidget() != nullptr &&
      RightPanel()->currentWidget()->isAncestorOf(fPartition->Page()))
    fPartition->Show(Scene());

  RebuildView();
  UpdateUI();
  TransferController().StoreVariables();
  fGeomBefore = ModuleGeometryOf(f);
}

// ---- Closing ----

bool TRectFieldForm::Differs(const TShdRectField& aRef) const { return fField->IsEqual(aRef, 0xFFFFFFFFu, true) != 0; }

void TRectFieldForm::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  // What is typed counts: a wrong entry keeps the dialog open on it.
  if (TransferController().RestoreVariables() != 0) return;
  RestoreGapTrimmedSizes(*fField, *fFieldINForCancel);
  if (Differs(*fFieldINForCancel)) {
    const int answer = AskKeepFieldChanges(this, AskKeepModif);
    if (answer == 6) {
      accept();
      return;
    }
    if (answer != 7) return;  // stays open with the changes
  }
  fClosing = true;
  TPerspectiveForm::reject();
}

void TRectFieldForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  RestoreGapTrimmedSizes(*fField, *fFieldINForCancel);
  if (Differs(fFieldIn) || fFieldIn.IsNewObj()) {
    fFieldIn.CopyInst(*fField);
    fFieldIn.RAZNewObj();
    fFieldIn.ConstruitObjet3D();
    fFieldIn.StructureChanged();
  }
}

void TRectFieldForm::StoreToHistory() {
  TPerspectiveForm::StoreToHistory();
  KeepFieldStep(*this, *fField);
}

}  // namespace tarvik::ui
