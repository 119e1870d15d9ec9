#include "ui/shading/fields/shed_field_form.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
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

#include <cmath>
#include <utility>

#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/field_form_parts.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"

namespace tarvik::ui {

namespace {


std::unique_ptr<TShdShedField> NewFieldLike(const TShdShedField& aField) {
  TObjPV* parent = aField.GetParentObj();
  if (dynamic_cast<const TShdDomeField*>(&aField) != nullptr) return std::make_unique<TShdDomeField>(parent);
  auto f = std::make_unique<TShdShedField>(parent);
  if (aField.ObjPVType == pvShdArraySunShield) f->InitSunShields();
  return f;
}

}  // namespace

std::function<void(TShedFieldForm&)>& TShedFieldForm::OnOpen() {
  static std::function<void(TShedFieldForm&)> hook;
  return hook;
}

TShedFieldForm::TShedFieldForm(QWidget* aParent, TShdShedField& bField)
    : TPerspectiveForm(aParent, dynamic_cast<TShdDomeField*>(&bField) != nullptr ? QStringLiteral("DomeFieldForm")
                                                                                  : QStringLiteral("ShedFieldForm")),
      fFieldIn(bField) {
  setObjectName(QStringLiteral("ShedFieldForm"));
  fFieldINForCancel = NewFieldLike(bField);
  fField = NewFieldLike(bField);
  fFieldINForCancel->CopyInst(bField);
  fField->CopyInst(bField);
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fTabs->addTab(fBasicPage, QString());
  fTabs->addTab(fSizesPage, QString());
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  auto* partScroll = new QScrollArea;
  partScroll->setObjectName(QStringLiteral("PartitionScroll"));
  partScroll->setWidgetResizable(true);
  partScroll->setFrameShape(QFrame::NoFrame);
  partScroll->setWidget(fPartition->Page());
  fTabs->addTab(partScroll, QString());
  SetTabCaption(fTabs, 0, "BasicParameters");
  SetTabCaption(fTabs, 1, {"ShedsSizes", toCapital});
  SetTabCaption(fTabs, 2, {"Partition", toCapital});
  fTabs->hide();
  // The right panel is narrow: long captions take two lines rather than push the edits out of sight.
  for (QWidget* page : {fBasicPage, fSizesPage})
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() != nullptr) l->setWordWrap(true);
  SetCaption(this, "CollectorFieldInSheds");
  PrepareObject(*fField, kFieldDialogOptions);
}

TShedFieldForm::~TShedFieldForm() { ReleaseEditedObject(); }

bool TShedFieldForm::IsDome() const { return dynamic_cast<const TShdDomeField*>(fField.get()) != nullptr; }
bool TShedFieldForm::IsSunShield() const { return fField->ObjPVType == pvShdArraySunShield; }

int TShedFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TShedFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdShedField*>(&bObject);
  if (field == nullptr) return mrCancel;
  // The back faces of a dome follow its main field: the main field is the one edited.
  if (auto* d = dynamic_cast<TShdDomeField*>(field); d != nullptr && !d->IsMainField() && d->GetPairField() != nullptr)
    field = d->GetPairField();
  TShedFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

// ---- Pages ----

QWidget* TShedFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);

  auto* commentBox = new QGroupBox(page);
  commentBox->setObjectName(QStringLiteral("CommentGroupB"));
  SetCaption(commentBox, {"Description", toCapital});
  auto* cg = new QGridLayout(commentBox);
  fComment = AddEditRow(cg, 0, {"Name", toCapital}, {}, QStringLiteral("CommentEdit"));
  fShadowCasting = new QCheckBox(commentBox);
  fShadowCasting->setObjectName(QStringLiteral("ShadowCastingCheckB"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  cg->addWidget(fShadowCasting, 1, 0, 1, 3);
  v->addWidget(commentBox);

  auto* arrayBox = new QGroupBox(page);
  arrayBox->setObjectName(QStringLiteral("ArrayParamsGroupB"));
  SetCaption(arrayBox, "ArrayParameters");
  auto* ag = new QGridLayout(arrayBox);
  int r = 0;
  fNRowsUpDown = AddFieldUpDown(ag, r, QStringLiteral("NShedsUpDown"), 2);
  fNRows = AddEditRow(ag, r++, "NbOfSheds", {}, QStringLiteral("NShedsEdit"));
  fPitchNS = AddEditRow(ag, r++, {"PitchNS", toCapital}, uim, QStringLiteral("PitchNSEdit"));
  fPitchEW = AddEditRow(ag, r++, {"ShdShedsMisalign", toCapital}, uim, QStringLiteral("PitchEWEdit"));
  fPitchSlopeUpDown = AddFieldUpDown(ag, r, QStringLiteral("PitchSlopeUpDown"));
  fPitchSlope = AddEditRow(ag, r++, "ShedToShedSlope", uiDeg, QStringLiteral("PitchSlopeEdit"));
  fTopSpacing = AddEditRow(ag, r++, "ShdDomeTopSpacing", uim, QStringLiteral("TopSpacingEdit"));
  fLimAngle = AddRow(ag, r++, "LimitAngle", new QLabel(arrayBox), {}, QStringLiteral("LimAngleVLabel"));
  fGcr = AddRow(ag, r++, "ShdGCR", new QLabel(arrayBox), {}, QStringLiteral("GCRVLabel"));
  v->addWidget(arrayBox);

  auto* areaBox = new QGroupBox(page);
  areaBox->setObjectName(QStringLiteral("SensitiveAreaGroupB"));
  SetCaption(areaBox, "GlobalSensitiveArea");
  auto* sg = new QGridLayout(areaBox);
  fTotalArea = AddRow(sg, 0, {"TotalArea", toCapital}, new QLabel(areaBox), {}, QStringLiteral("TotalAreaVLabel"));
  fRequiredArea = AddRow(sg, 1, "RequiredArea", new QLabel(areaBox), {}, QStringLiteral("RequiredAreaVLabel"));
  fDefByModules = new QLabel(areaBox);
  fDefByModules->setObjectName(QStringLiteral("DefByModulesLabel"));
  SetCaption(fDefByModules, "DefinedByModules");
  sg->addWidget(fDefByModules, 2, 0, 1, 3);
  fNbOfModules = AddRow(sg, 3, {"NumberOfModules", toCapital}, new QLabel(areaBox), {},
                        QStringLiteral("NbOfModulesVLabel"));
  v->addWidget(areaBox);

  auto* orientBox = new QGroupBox(page);
  orientBox->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(orientBox, {"Orientation", toCapital});
  auto* og = new QGridLayout(orientBox);
  // The tilt's and the azimuth's captions follow the base line (nominal on a slope): written at each refresh.
  fTilt = AddEditRow(og, 0, {"Tilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"));
  fTiltUpDown = AddFieldUpDown(og, 0, QStringLiteral("TiltUpDown"));
  fAzimut = AddEditRow(og, 1, {"Azimuth", toCapital}, uiDeg, QStringLiteral("AzimutEdit"));
  fAzimutUpDown = AddFieldUpDown(og, 1, QStringLiteral("AzimutUpDown"));
  fBaseline = AddEditRow(og, 2, {"BaselineSlope", toCapital}, uiDeg, QStringLiteral("BaselineEdit"));
  fBaselineUpDown = AddFieldUpDown(og, 2, QStringLiteral("BaselineUpDown"));
  fRealTiltAzim = AddRow(og, 3, {"RealTilt_Azimuth", toCapital}, new QLabel(orientBox), {},
                         QStringLiteral("RealTiltAzimVLabel"));
  v->addWidget(orientBox);

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  auto* pg = new QGridLayout(posBox);
  auto* info = new QLabel(posBox);
  info->setObjectName(QStringLiteral("PositionInfoLabel"));
  info->setWordWrap(true);
  SetCaption(info, "ValuesPositioning");
  pg->addWidget(info, 0, 0, 1, 6);
  fX = AddRow(pg, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(pg, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(pg, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  fTiltV = new QLabel(posBox);
  fTiltV->setObjectName(QStringLiteral("TiltVLabel"));
  fAzimV = new QLabel(posBox);
  fAzimV->setObjectName(QStringLiteral("AzimVLabel"));
  auto* tl = new QLabel(posBox);
  tl->setObjectName(QStringLiteral("TiltLabel2"));
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = new QLabel(posBox);
  al->setObjectName(QStringLiteral("AzimLabel"));
  SetCaption(al, {"Azimuth_Short", toCapital});
  auto* by = new QLabel(posBox);
  by->setObjectName(QStringLiteral("AzByRespectLabel"));
  SetCaption(by, "ByRespectToOY");
  pg->addWidget(tl, 1, 3);
  pg->addWidget(fTiltV, 1, 4);
  pg->addWidget(al, 2, 3);
  pg->addWidget(fAzimV, 2, 4);
  pg->addWidget(by, 3, 3, 1, 2);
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

  // The page is taller than a small screen's right panel: it scrolls there.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("BasicScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);
  return scroll;
}

QWidget* TShedFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);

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
  // The sizes' definition explained in the field dialogs' help topic.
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
  fRefModuleV = new QLabel(modBox);
  fRefModuleV->setObjectName(QStringLiteral("RefModuleVLabel"));
  mg->addWidget(fRefModuleV, r++, 1);
  fModWidth = AddRow(mg, r++, {"BmModuleWidth", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleWidthVLabel"));
  fModLength = AddRow(mg, r++, {"ModuleLength", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleLengthVLabel"));
  fModOrient = AddRow(mg, r++, {"Orientation", toCapital}, new QComboBox(modBox), {}, QStringLiteral("ModuleOrientComboB"));
  // The counts' captions end with the axis they run along: written by SetTextLanguage.
  fNModLengthUpDown = AddFieldUpDown(mg, r, QStringLiteral("NHModulesUpDown"), 2);
  fNModLength = AddEditRow(mg, r++, "NbModulesInLength", {}, QStringLiteral("NHModulesEdit"));
  fNModHeightUpDown = AddFieldUpDown(mg, r, QStringLiteral("NVModulesUpDown"), 2);
  fNModHeight = AddEditRow(mg, r++, "NbModulesInHeight", {}, QStringLiteral("NVModulesEdit"));
  fModSpacingX = AddEditRow(mg, r++, "BmModulesHSpacing", uim, QStringLiteral("ModHSpacingEdit"));
  fModSpacingY = AddEditRow(mg, r++, "BmModulesVSpacing", uim, QStringLiteral("ModVSpacingEdit"));
  v->addWidget(modBox);

  auto* sensBox = new QGroupBox(page);
  sensBox->setObjectName(QStringLiteral("SensitiveGroupBox"));
  SetCaption(sensBox, {"SensitiveArea", toCapital});
  auto* sg = new QGridLayout(sensBox);
  fLength = AddEditRow(sg, 0, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"));
  fHeight = AddEditRow(sg, 1, {"Height", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"));
  fSensitiveArea = AddRow(sg, 2, {"ShdPolyTableArea", toCapital}, new QLabel(sensBox), {},
                          QStringLiteral("SensitiveAreaVLabel"));
  fSensitiveTotalArea = AddRow(sg, 3, {"ShedArea", toCapital}, new QLabel(sensBox), {},
                               QStringLiteral("SensitiveTotalAreaVLabel"));
  fReqArea = AddRow(sg, 4, {"RequiredArea", toCapital}, new QLabel(sensBox), {}, QStringLiteral("ReqAreaVLabel"));
  v->addWidget(sensBox);

  auto* frameBox = new QGroupBox(page);
  frameBox->setObjectName(QStringLiteral("FramesGroupB"));
  SetCaption(frameBox, "FrameAroundModules");
  auto* fg = new QGridLayout(frameBox);
  fFrame[0] = AddEditRow(fg, 0, {"Left_Right", toCapital}, {}, QStringLiteral("LeftEdit"));
  fFrame[2] = NewEdit(QStringLiteral("RightEdit"), 6);
  fg->addWidget(fFrame[2], 0, 2);
  fFrame[3] = AddEditRow(fg, 1, {"Top_Bottom", toCapital}, {}, QStringLiteral("TopEdit"));
  fFrame[1] = NewEdit(QStringLiteral("BottomEdit"), 6);
  fg->addWidget(fFrame[1], 1, 2);
  auto* mu1 = new QLabel(frameBox);
  auto* mu2 = new QLabel(frameBox);
  mu1->setObjectName(QStringLiteral("FrameULabel1"));
  mu2->setObjectName(QStringLiteral("FrameULabel2"));
  mu1->setText(FieldUnit(uim));
  mu2->setText(FieldUnit(uim));
  fg->addWidget(mu1, 0, 3);
  fg->addWidget(mu2, 1, 3);
  fOrigin = AddRow(fg, 2, {"Origin", toCapital}, new QComboBox(frameBox), {}, QStringLiteral("TypeOrigineCBox"));
  v->addWidget(frameBox);
  v->addStretch();

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("SizesScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);
  return scroll;
}

void TShedFieldForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  fByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + QStringLiteral(" (X)"));
  RowCaption(fNModHeight)->setText(UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  const int orient = fModOrient->currentIndex();
  fModOrient->clear();
  fModOrient->addItem(UiText("Landscape", toCapital), int(moLandScape));
  fModOrient->addItem(UiText("Portrait", toCapital), int(moPortrait));
  fModOrient->setCurrentIndex(orient);
  const int origin = fOrigin->currentIndex();
  fOrigin->clear();
  for (const char* k : {"LeftLowerCorner", "LowerCenter", "RightLowerCorner", "LeftUpperCorner", "UpperCenter",
                        "RightUpperCorner", "RectangleCenter"})
    fOrigin->addItem(UiText(k));
  fOrigin->setCurrentIndex(origin);
  if (fPartition) fPartition->SetTexts();
  if (FormReady()) Refresh();
}

// ---- Opening ----

void TShedFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdShedField& f = *fField;
  // The module size, its orientation, the counts and the sizes chosen from the variant's array before anything
  // shows.
  f.CheckDefByModules(31, 1, kFieldSizeTol);
  fModSizeList.clear();
  if (const TShdSceneContext* sc = f.SceneContext()) sc->ModSizeList(fModSizeList);
  if (f.ModuleOrient == moUndef) f.ModuleOrient = moLandScape;
  BindBasicPage();
  BindSizesPage();
  fPartition->Bind(f);
  // The area the variant's modules need, for comparison with the field's.
  if (auto* scene = dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); scene != nullptr && scene->VCalcul() != nullptr) {
    const QString req = FieldQ(ReStr(scene->VCalcul()->GetModulesArea(), 0, 2)) + QStringLiteral(" ") + FieldUnit(uim2);
    fRequiredArea->setText(req);
    fReqArea->setText(req);
  }
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  fBaseline->setEnabled(!IsSunShield());
  fBaselineUpDown.first->setEnabled(!IsSunShield());
  fBaselineUpDown.second->setEnabled(!IsSunShield());
  RowCaption(fBaseline)->setEnabled(!IsSunShield());
  SetRowVisible(fTopSpacing, IsDome());
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them.
  SetTabCaption(RightPanel(), RightPanel()->indexOf(fBasicPage), "BasicParameters");
  SetTabCaption(RightPanel(), RightPanel()->indexOf(fSizesPage), {"ShedsSizes", toCapital});
  SetTabCaption(RightPanel(), RightPanel()->indexOf(findChild<QScrollArea*>(QStringLiteral("PartitionScroll"))),
                {"Partition", toCapital});
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(fFieldIn.IsNewObj() ? fBasicPage : fSizesPage);
  Refresh();
  // The reference for Cancel is the field as the opening left it (its module choice and sizes adjusted).
  fFieldINForCancel->CopyInst(f);
  // The dialog's own history starts from the field as it opened.
  History().Clear();
  StoreToHistory();
  ConnectFieldUndo(*this, [this](const TShdObject& aKept) {
    fField->CopyInst(aKept);
    fPartition->DefStrModDlg = fField->DefModules == foModules;
    Refresh();
  });
}

void TShedFieldForm::BindBasicPage() {
  TTransferController& c = TransferController();
  TShdShedField& f = *fField;
  const TPlanCapteurs* plane = nullptr;
  if (auto* scene = dynamic_cast<TShdScene*>(fFieldIn.GetParentObj())) plane = scene->EnIncid_PlanCapteurs();
  const double tiltMin = plane != nullptr && plane->FieldType == ftSeasonalTilt ? -20.0 : 0.0;
  c.AddRecString(kShedCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kShedShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  // The number of rows is seen at once in the view; the angles' arrows only step the text, read when left.
  c.AttachUpDown(c.AddRecSmallInt(kShedNRowsId, 4, 1, 1000, f.NTablesInArray, fNRows), fNRowsUpDown.first,
                 fNRowsUpDown.second, 1.0, true);
  c.AddRecReal(kShedPitchNSId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 1000.0}, f.PitchNS, fPitchNS);
  c.AddRecReal(kShedPitchEWId, {.NCar = 6, .NDec = 2}, f.PitchEW, fPitchEW);
  const auto angle = [&c](int aId, double aMin, double aMax, double& aVar, QLineEdit* aEdit,
                          std::pair<QToolButton*, QToolButton*> aUpDown) {
    c.AttachUpDown(c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [&aVar] { return aVar; },
                                 [&aVar](double x) { aVar = x; }, aEdit),
                   aUpDown.first, aUpDown.second, 1.0);
  };
  angle(kShedPitchSlopeId, -90.0, 120.0, f.PitchSlope, fPitchSlope, fPitchSlopeUpDown);
  if (auto* d = dynamic_cast<TShdDomeField*>(&f))
    c.AddRecReal(kShedTopSpacingId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, d->TopSpacing, fTopSpacing);
  angle(kShedTiltId, tiltMin, 90.0, f.DInclin, fTilt, fTiltUpDown);
  angle(kShedAzimutId, -180.0, 180.0, f.DAzimut, fAzimut, fAzimutUpDown);
  angle(kShedBaselineId, -90.0, 90.0, f.BaseSlope, fBaseline, fBaselineUpDown);
}

void TShedFieldForm::BindSizesPage() {
  TTransferController& c = TransferController();
  TShdShedField& f = *fField;
  c.AddRecBit(kShedByModulesId, kShdDefByModulesBit, f.Calcul, fByModules);
  c.AddRecBit(kShedBySizeId, kShdDefByModulesBit, f.Calcul, fBySize, tcoInvert);
  c.AddRecEnum(kShedModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fModOrient);
  c.AttachUpDown(c.AddRecSmallInt(kShedNModLengthId, 4, 1, 2000, f.NModInLength, fNModLength, tcoForceMinMaxNoMsg),
                 fNModLengthUpDown.first, fNModLengthUpDown.second, 1.0, true);
  c.AttachUpDown(c.AddRecSmallInt(kShedNModHeightId, 4, 1, 2000, f.NModInHeight, fNModHeight, tcoForceMinMaxNoMsg),
                 fNModHeightUpDown.first, fNModHeightUpDown.second, 1.0, true);
  c.AddRecReal(kShedModSpacingXId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kShedModSpacingYId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.ModSpacingY, fModSpacingY);
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  c.AddRecReal(kShedHeightId, size, f.LargShed, fHeight);
  c.AddRecReal(kShedLengthId, size, f.LongShed, fLength);
  for (int i = 0; i < 4; ++i)
    c.AddRecReal(kShedFrameLeftId + i, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, f.Cadre[size_t(i)],
                 fFrame[i]);
  c.AddRecByte(kShedOriginId, f.TypeOrigine, fOrigin);
  fByModules->setEnabled(!fModSizeList.empty());
  SetRowVisible(fModWidth, !fModSizeList.empty());
  SetRowVisible(fModLength, !fModSizeList.empty());
  fRefModule->clear();
  int sel = 0;
  for (size_t i = 0; i < fModSizeList.size(); ++i) {
    fRefModule->addItem(FieldModelName(fModSizeList[i]));
    if (fModSizeList[i] == f.PVModSizeStr) sel = int(i);
  }
  fRefModule->setCurrentIndex(fModSizeList.empty() ? -1 : sel);
  fRefModule->setVisible(fModSizeList.size() > 1);
  fRefModuleV->setVisible(fModSizeList.size() <= 1);
  fRefModuleV->setText(fModSizeList.empty() ? UiText("NoPVModuleDefined") : FieldModelName(f.PVModSizeStr));
  connect(fRefModule, qOverload<int>(&QComboBox::activated), this, [this] { OnChangePVModule(); });
}

// ---- Changes ----

void TShedFieldForm::OnValueChanged() {
  TShdShedField& f = *fField;
  fPartition->OnChanged();
  f.StructureChanged();
  // Choosing "by modules" shows the modules in the view, where the user sees what the counts make.
  if (ControlIDChanged(kShedByModulesId))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
  if (f.IsDefByModules()) f.AdjustToModules(1);
  StoreToHistory();
  Refresh();
}

void TShedFieldForm::OnChangePVModule() {
  const int i = fRefModule->currentIndex();
  if (i < 0 || i >= int(fModSizeList.size())) return;
  fField->PVModSizeStr = fModSizeList[size_t(i)];
  fField->PVModuleF = nullptr;
  if (const TShdSceneContext* sc = fField->SceneContext()) fField->PVModuleF = sc->PVModuleBySize(fField->PVModSizeStr);
  fField->StructureChanged();
  UpdateGrids();
  StoreToHistory();
  Refresh();
}

void TShedFieldForm::OnChangePage(int aIndex) {
  // On the sizes page the user sees and sets the module orientation: from then on it is the user's choice.
  if (RightPanel()->widget(aIndex) == fSizesPage) fField->SetModOrientFixed(true);
  if (FormReady()) Refresh();
}

void TShedFieldForm::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fField->ColorSurf : fField->ColorBord)) return;
  fField->StructureChanged();
  StoreToHistory();
  Refresh();
}

void TShedFieldForm::RebuildView() {
  fField->ConstruitObjet3D();
  View().Nodes().Build(fField.get());
  View().update();
}

void TShedFieldForm::Refresh() {
  TShdShedField& f = *fField;
  fPartition->WriteDefModules();
  const QString deg = FieldUnit(uiDeg);
  // Sizes first: the areas and counts below read them.
  if (fRefModule->isVisible() && fRefModule->currentIndex() >= 0 && fRefModule->currentIndex() < int(fModSizeList.size()))
    f.PVModSizeStr = fModSizeList[size_t(fRefModule->currentIndex())];
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.AdjustToModules(1);
  } else if (!f.PVModSizeStr.empty()) {
    f.NModInLength = int16_t(f.GetNModInLength(1, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(1, kFieldSizeTol));
  }
  const bool hasSize = !f.PVModSizeStr.empty();
  fModWidth->setText(FieldQ(ReStr(f.ModWidth(), 0, 3)) + QStringLiteral(" ") + FieldUnit(uim));
  fModLength->setText(FieldQ(ReStr(f.ModLength(), 0, 3)) + QStringLiteral(" ") + FieldUnit(uim));
  SetControlsEnabled({RowCaption(fModOrient), fModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);

  fLimAngle->setText(FieldQ(DegStr(f.AngProfilLim(), 0, 1)) + QStringLiteral(" ") + deg);
  const std::optional<double> gcr = ShedsGcrPercent(f);
  // No ratio for rows at no pitch: a dash rather than an infinite percentage.
  fGcr->setText(gcr ? FieldQ(ReStr(*gcr, 0, 1)) + QStringLiteral(" %") : QStringLiteral("-"));
  SetRowVisible(fGcr, !IsSunShield());
  const QString area = FieldQ(ReStrCompact(ShedsTotalArea(f), 2)) + QStringLiteral(" ") + FieldUnit(uim2);
  fTotalArea->setText(area);
  fSensitiveTotalArea->setText(area);
  fSensitiveArea->setText(FieldQ(ReStrCompact(f.LongShed * f.LargShed, 2)) + QStringLiteral(" ") + FieldUnit(uim2));
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, hasSize);
  fNbOfModules->setText(QString::number(f.NTablesInArray) + QStringLiteral(" ") + UiText("Sheds") +
                        QStringLiteral(" x ") + QString::number(ShedsModulesPerRow(f)) + QStringLiteral(" ") +
                        UiText("Mod_Short") + QStringLiteral(". = ") + QString::number(f.NModInField()));

  const bool real = ShowsRealOrientation(f.BaseSlope);
  RowCaption(fTilt)->setText(UiText(real ? "ShedNominalTilt" : "ShedTilt", toCapital));
  RowCaption(fAzimut)->setText(UiText(real ? "NominalAzimuth" : "Azimuth", toCapital));
  SetRowVisible(fRealTiltAzim, real);
  fRealTiltAzim->setText(FieldQ(DegStr(TiltBaseSlope(f.DInclin, f.DAzimut, f.BaseSlope), 0, 1)) + QStringLiteral(" / ") +
                         FieldQ(DegStr(AzimBaseSlope(f.DInclin, f.DAzimut, f.BaseSlope, f.SgnLatProjet()), 0, 1)) +
                         QStringLiteral(" ") + deg);

  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  const auto coord = [](double v) { return FieldQ(ReStr(std::round(v * 1000.0) / 1000.0, 0, 1)) + QStringLiteral(" ") + FieldUnit(uim); };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + deg);
  fAzimV->setText(FieldQ(DegStr(f.DAzimut, 0, 1)) + deg);

  if (FormReady() && RightPanel()->currentWidget() != nullptr &&
      RightPanel()->currentWidget()->isAncestorOf(fPartition->Page()))
    fPartition->Show(dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()));
  RebuildView();
  UpdateUI();
  TransferController().StoreVariables();
}

// ---- Closing ----

bool TShedFieldForm::Differs(const TShdShedField& aRef) const {
  return fField->IsEqual(aRef, 0xFFFFFFFFu, true) != 0;
}

void TShedFieldForm::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  // What is typed counts: a wrong entry keeps the dialog open on it.
  if (TransferController().RestoreVariables() != 0) return;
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

void TShedFieldForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  if (Differs(fFieldIn) || fFieldIn.IsNewObj()) {
    fFieldIn.CopyInst(*fField);
    fFieldIn.RAZNewObj();
    fFieldIn.ConstruitObjet3D();
    fFieldIn.StructureChanged();
  }
  // The back faces of a dome are the main field turned about its ridge: they follow what OK kept.
  if (auto* d = dynamic_cast<TShdDomeField*>(&fFieldIn))
    if (TShdDomeField* pair = d->GetPairField(); pair != nullptr && pair != d) {
      pair->SetSecondaryField(*d);
      pair->StructureChanged();
    }
}

void TShedFieldForm::StoreToHistory() {
  TPerspectiveForm::StoreToHistory();
  KeepFieldStep(*this, *fField);
}

}  // namespace tarvik::ui
