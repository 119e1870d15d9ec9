#include "ui/shading/fields/tracker_field_form.h"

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
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The captions of the dialog's own pages, ahead of the editor's in the right panel.
const TTextKey kTrackerTabs[] = {{"GeneralTab"}, {"TrackersSizes", toCapital}, {"Partition", toCapital}};

constexpr double kTrkDeg = 0.01745329;

QScrollArea* TrackerScrolled(QWidget* aPage, const char* aName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(aName));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(aPage);
  return scroll;
}

QLabel* TrackerLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

bool IsFrameKind(TFieldType k) { return k == ftTrackFrameNS || k == ftTrackFrameEW; }
bool IsSingleNSKind(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis; }

}  // namespace

std::function<void(TTrackerFieldForm&)>& TTrackerFieldForm::OnOpen() {
  static std::function<void(TTrackerFieldForm&)> hook;
  return hook;
}

TTrackerFieldForm::TTrackerFieldForm(QWidget* aParent, TShdTrackerField& bField)
    : TPerspectiveForm(aParent, QStringLiteral("TrackerFieldForm")), fFieldIn(bField) {
  setObjectName(QStringLiteral("TrackerFieldForm"));
  fFieldINForCancel = std::make_unique<TShdTrackerField>(bField.GetParentObj());
  fField = std::make_unique<TShdTrackerField>(bField.GetParentObj());
  fFieldINForCancel->CopyInst(bField);
  fField->CopyInst(bField);
  // The gap the user set last: the variant's collector plane takes it on OK only, so that Cancel leaves the
  // variant as it was.
  fLastSetCentralGap = bField.TrackingPlane() != nullptr ? bField.TrackingPlane()->CentralGap : 0.0;
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fGeneralPage = BuildGeneralPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  fTabs->addTab(fGeneralPage, QString());
  fTabs->addTab(fSizesPage, QString());
  fTabs->addTab(TrackerScrolled(fPartition->Page(), "PartitionScroll"), QString());
  fTabs->hide();
  for (QWidget* page : {fGeneralPage, fSizesPage})
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() != nullptr) l->setWordWrap(true);
  SetCaption(this, "CollectorFieldTracking");
  PrepareObject(*fField, kFieldDialogOptions);
}

TTrackerFieldForm::~TTrackerFieldForm() { ReleaseEditedObject(); }

int TTrackerFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TTrackerFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdTrackerField*>(&bObject);
  if (field == nullptr || field->TrackingPlane() == nullptr) return mrCancel;
  TTrackerFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

TShdScene* TTrackerFieldForm::Scene() const { return dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); }
TPlanCapteurs* TTrackerFieldForm::VariantPlane() const {
  return Scene() != nullptr ? Scene()->EnIncid_PlanCapteurs() : nullptr;
}
TFieldType TTrackerFieldForm::Kind() const { return fField->FieldType(); }

// ---- Pages ----

QWidget* TTrackerFieldForm::BuildGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("GeneralTab"));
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

  // The parameter column: a row per parameter, only the rows of the field's kind shown.
  auto* params = new QGroupBox(page);
  params->setObjectName(QStringLiteral("TrackingParamsgroupB"));
  SetCaption(params, "TrackingParameters");
  auto* pg = new QGridLayout(params);
  int r = 0;
  fNRowsUpDown = AddFieldUpDown(pg, r, QStringLiteral("NShedsUpDown"));
  fNRows = AddEditRow(pg, r++, "NbOfTrackers", {}, QStringLiteral("NShedsEdit"), 4);
  fAxisTiltUpDown = AddFieldUpDown(pg, r, QStringLiteral("TiltUpDown"));
  fAxisTilt = AddEditRow(pg, r++, "AxisTilt", uiDeg, QStringLiteral("TiltEdit"), 6);
  fPitchSlopeUpDown = AddFieldUpDown(pg, r, QStringLiteral("PitchSlopeUpDown"));
  fPitchSlope = AddEditRow(pg, r++, "ShedToShedSlope", uiDeg, QStringLiteral("PitchSlopeEdit"), 6);
  fPitchNS = AddEditRow(pg, r++, "PitchNS", uim, QStringLiteral("PitchNSEdit"), 6);
  fPitchEW = AddEditRow(pg, r++, "PitchEW", uim, QStringLiteral("PitchEWEdit"), 6);
  fAxisType = new QWidget(params);
  fAxisType->setObjectName(QStringLiteral("AxisTypePanel"));
  auto* av = new QVBoxLayout(fAxisType);
  av->setContentsMargins(0, 0, 0, 0);
  fIndividualAxis = new QRadioButton(fAxisType);
  fIndividualAxis->setObjectName(QStringLiteral("IndividualAxisRadioB"));
  fCommonAxisObject = new QRadioButton(fAxisType);
  fCommonAxisObject->setObjectName(QStringLiteral("CommonAxisObjectRadioB"));
  fCommonAxisScene = new QRadioButton(fAxisType);
  fCommonAxisScene->setObjectName(QStringLiteral("CommonAxisSceneRadioB"));
  for (QRadioButton* b : {fIndividualAxis, fCommonAxisObject, fCommonAxisScene}) av->addWidget(b);
  pg->addWidget(fAxisType, r++, 0, 1, 4);
  fAxisOrigin = AddRow(pg, r++, {"ShdTrackAxisOrigin", toCapital}, new QComboBox(params), {},
                       QStringLiteral("AxisOriginEditCBox"));
  fAxisPosX = AddEditRow(pg, r++, "ShdTrackAxisPosX", uim, QStringLiteral("AxisPosXEdit"), 6);
  fAxisPosY = AddEditRow(pg, r++, "ShdTrackAxisPosY", uim, QStringLiteral("AxisPosYEdit"), 6);
  fFrontGap = AddEditRow(pg, r++, "ShdTrackFrontGap", uim, QStringLiteral("FrontGapEdit"), 6);
  fFrameWidth = AddEditRow(pg, r++, "FrameWidth", uim, QStringLiteral("FrameWidthEdit"), 6);
  fFrameLength = AddEditRow(pg, r++, "FrameLength", uim, QStringLiteral("FrameLengthEdit"), 6);
  fFrameThick = AddEditRow(pg, r++, "ShdTrackFrameThickness", uim, QStringLiteral("FrameThickEdit"), 6);
  fAxisOnFrame = AddEditRow(pg, r++, "ShdTrackAxisOnFrame", uim, QStringLiteral("AxisOnFrameEdit"), 6);
  fFrameTiltUpDown = AddFieldUpDown(pg, r, QStringLiteral("FrameTiltUpDown"));
  fFrameTilt = AddEditRow(pg, r++, "FrameTiltNS", uiDeg, QStringLiteral("FrameTiltEdit"), 6);
  fConcentration = TrackerLabel(params, "ConcentrationLabelPanel");
  SetCaption(fConcentration, "ShdTrackConcentrationActivated");
  pg->addWidget(fConcentration, r++, 0, 1, 4);
  fBacktracking = TrackerLabel(params, "BackTrackingLabelPanel");
  SetCaption(fBacktracking, "BacktrackingActivated");
  pg->addWidget(fBacktracking, r++, 0, 1, 4);
  v->addWidget(params);

  auto* areaBox = new QGroupBox(page);
  areaBox->setObjectName(QStringLiteral("SensitiveAreaGroupB"));
  SetCaption(areaBox, "GlobalSensitiveArea");
  auto* ag = new QGridLayout(areaBox);
  fTrackingMode = AddRow(ag, 0, {"Mode", toCapital}, new QLabel(areaBox), {}, QStringLiteral("TrackingModeVLabel"));
  fTotalArea = AddRow(ag, 1, "TotalArea", new QLabel(areaBox), {}, QStringLiteral("TotalAreaVLabel"));
  fRequiredArea = AddRow(ag, 2, "RequiredArea", new QLabel(areaBox), {}, QStringLiteral("RequiredAreaVLabel"));
  fDefByModules = TrackerLabel(areaBox, "DefByModulesLabel");
  SetCaption(fDefByModules, "DefinedByModules");
  ag->addWidget(fDefByModules, 3, 0, 1, 3);
  fNbOfModules = AddRow(ag, 4, {"NumberOfModules", toCapital}, new QLabel(areaBox), {},
                        QStringLiteral("NbOfModulesVLabel"));
  v->addWidget(areaBox);

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  auto* xg = new QGridLayout(posBox);
  auto* posInfo = TrackerLabel(posBox, "PositionInfoLabel");
  posInfo->setWordWrap(true);
  SetCaption(posInfo, "ValuesPositioning");
  xg->addWidget(posInfo, 0, 0, 1, 6);
  fX = AddRow(xg, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(xg, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(xg, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  fTiltV = TrackerLabel(posBox, "TiltVLabel");
  fAzimV = TrackerLabel(posBox, "AzimVLabel");
  auto* tl = TrackerLabel(posBox, "TiltLabel2");
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = TrackerLabel(posBox, "AzimLabel");
  SetCaption(al, {"Azimuth_Short", toCapital});
  xg->addWidget(tl, 1, 3);
  xg->addWidget(fTiltV, 1, 4);
  xg->addWidget(al, 2, 3);
  xg->addWidget(fAzimV, 2, 4);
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
  return TrackerScrolled(page, "GeneralScroll");
}

QWidget* TTrackerFieldForm::BuildSizesPage() {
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
  auto* row = new QHBoxLayout;
  row->addWidget(fByModules);
  row->addStretch();
  auto* help = new QToolButton(defBox);
  help->setObjectName(QStringLiteral("FieldDefHelpBtn"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { WHelp(kFieldHelpTopic); });
  row->addWidget(help);
  dv->addLayout(row);
  dv->addWidget(fBySize);
  v->addWidget(defBox);

  auto* modBox = new QGroupBox(page);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  SetCaption(modBox, "BmByModules");
  auto* mg = new QGridLayout(modBox);
  int r = 0;
  fRefModule = AddRow(mg, r, "ReferencePVModule", new QComboBox(modBox), {}, QStringLiteral("RefModuleCBox"));
  fRefModuleV = TrackerLabel(modBox, "RefModuleVLabel");
  mg->addWidget(fRefModuleV, r++, 1);
  fModWidth = AddRow(mg, r++, {"BmModuleWidth", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleWidthVLabel"));
  fModLength = AddRow(mg, r++, {"ModuleLength", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleLengthVLabel"));
  fModOrient = AddRow(mg, r++, {"Orientation", toCapital}, new QComboBox(modBox), {}, QStringLiteral("ModuleOrientComboB"));
  fNModLengthUpDown = AddFieldUpDown(mg, r, QStringLiteral("NHModulesUpDown"), 2);
  fNModLength = AddEditRow(mg, r++, "NbModulesInLength", {}, QStringLiteral("NHModulesEdit"), 4);
  fNModHeightUpDown = AddFieldUpDown(mg, r, QStringLiteral("NVModulesUpDown"), 2);
  fNModHeight = AddEditRow(mg, r++, "NbModulesInHeight", {}, QStringLiteral("NVModulesEdit"), 4);
  fModSpacingX = AddEditRow(mg, r++, "BmModulesHSpacing", uim, QStringLiteral("ModHSpacingEdit"), 6);
  fModSpacingY = AddEditRow(mg, r++, "BmModulesVSpacing", uim, QStringLiteral("ModVSpacingEdit"), 6);
  v->addWidget(modBox);

  auto* sensBox = new QGroupBox(page);
  sensBox->setObjectName(QStringLiteral("SensitiveGroupBox"));
  SetCaption(sensBox, {"SensitiveArea", toCapital});
  auto* sg = new QGridLayout(sensBox);
  // The captions say width or height, length, by the kind: written by OnChangeFieldType.
  fHeight = AddEditRow(sg, 0, {"Width", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"), 6);
  fLength = AddEditRow(sg, 1, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"), 6);
  fCentralGap = AddEditRow(sg, 2, {"CentralGap", toCapital}, "cm", QStringLiteral("CentralGapEdit"), 6);
  fSensitiveArea = AddRow(sg, 3, {"ShdPolyTableArea", toCapital}, new QLabel(sensBox), {},
                          QStringLiteral("SensitiveAreaVLabel"));
  fSensitiveTotalArea = AddRow(sg, 4, {"TotalArea", toCapital}, new QLabel(sensBox), {},
                               QStringLiteral("SensitiveTotalAreaVLabel"));
  v->addWidget(sensBox);

  auto* frameBox = new QGroupBox(page);
  frameBox->setObjectName(QStringLiteral("FramesGroupB"));
  SetCaption(frameBox, "FrameAroundModules");
  auto* fg = new QGridLayout(frameBox);
  fFrame[0] = AddEditRow(fg, 0, {"Left_Right", toCapital}, {}, QStringLiteral("LeftEdit"), 6);
  fFrame[2] = NewEdit(QStringLiteral("RightEdit"), 6);
  fg->addWidget(fFrame[2], 0, 2);
  fFrame[3] = AddEditRow(fg, 1, {"Top_Bottom", toCapital}, {}, QStringLiteral("TopEdit"), 6);
  fFrame[1] = NewEdit(QStringLiteral("BottomEdit"), 6);
  fg->addWidget(fFrame[1], 1, 2);
  fOrigin = AddRow(fg, 2, {"Axis", toCapital}, new QComboBox(frameBox), {}, QStringLiteral("TypeOriginCBox"));
  v->addWidget(frameBox);
  v->addStretch();
  return TrackerScrolled(page, "SizesScroll");
}

void TTrackerFieldForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  fIndividualAxis->setText(UiText("IndividualAxis"));
  fCommonAxisObject->setText(UiText("ShdTrackCommonAxis") + QStringLiteral(", ") + UiText("WithinThisObject"));
  fCommonAxisScene->setText(UiText("ShdTrackCommonAxis") + QStringLiteral(", ") + UiText("WithinTheScene"));
  fByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  const int orient = fModOrient->currentIndex();
  fModOrient->clear();
  fModOrient->addItem(UiText("Landscape", toCapital), int(moLandScape));
  fModOrient->addItem(UiText("Portrait", toCapital), int(moPortrait));
  fModOrient->setCurrentIndex(orient);
  for (QComboBox* c : {fAxisOrigin, fOrigin}) {
    const int i = c->currentIndex();
    c->clear();
    for (const char* k : {"LeftLowerCorner", "LowerCenter", "RightLowerCorner", "LeftUpperCorner", "UpperCenter",
                          "RightUpperCorner", "RectangleCenter"})
      c->addItem(UiText(k));
    c->setCurrentIndex(i);
  }
  fPartition->SetTexts();
  for (int i = 0; i < 3; ++i) SetTabCaption(fTabs, i, kTrackerTabs[i]);
  // The kind's own captions.
  if (FormReady() || fField->TrackingPlane() != nullptr) {
    const TFieldType k = Kind();
    const auto caption = [this](QWidget* aEdit, const char* aKey) {
      if (QLabel* l = RowCaption(aEdit); l != nullptr && aKey != nullptr) l->setText(UiText(aKey, toCapital));
    };
    const bool frame = IsFrameKind(k);
    caption(fNRows, k == ftTrackSunShield ? "NbOfSunShields" : frame ? nullptr : "NbOfTrackers");
    caption(fPitchNS, IsSingleNSKind(k) ? "MisAlign" : k == ftTrackFrameEW ? nullptr : "PitchNS");
    caption(fPitchEW, (k == ftTrackHorizAxis || k == ftTrackSunShield) ? "MisAlign" : frame ? nullptr : "PitchEW");
    caption(fAxisTilt, IsSingleNSKind(k) ? "AxisTilt" : "DefaultTilt");
    caption(fPitchSlope, k == ftTrackSunShield ? "FacadeSlope" : "ShedToShedSlope");
    caption(fFrameTilt, k == ftTrackFrameEW ? "DefaultTilt" : "FrameTiltNS");
    const bool lengthFirst = k == ftTrackTwoAxis || k == ftTrackFrameEW;
    caption(fHeight, lengthFirst ? "Length" : "Width");
    caption(fLength, lengthFirst ? "Width" : "Length");
  }
  if (FormReady()) Refresh();
}

// ---- Opening ----

void TTrackerFieldForm::OnExecute() {
  SetHelpScreen(kTrackerHelpTopic);
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  f.CheckDefByModules(31, 0, kFieldSizeTol);
  fModSizeList.clear();
  if (const TShdSceneContext* sc = f.SceneContext()) sc->ModSizeList(fModSizeList);
  fByModules->setEnabled(!fModSizeList.empty());
  SetRowVisible(fModWidth, !fModSizeList.empty());
  SetRowVisible(fModLength, !fModSizeList.empty());
  fRefModule->setVisible(fModSizeList.size() > 1);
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
  Bind();
  fTrackerHeightDlg = f.GetSensitiveHeight(1);
  fTrackerLengthDlg = f.GetSensitiveLength(1);
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray())
    fRequiredArea->setText(FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 2)) + QLatin1Char(' ') +
                           FieldUnit(uim2));
  // The field is shown turned to the axes; its own azimuth comes back on OK.
  fDAzimShow = f.DAzimut + ps.AzimAxe;
  fDAzimutA = f.DAzimut;
  f.DAzimut = 0.0;
  ps.AzimShdObject = 0.0;
  // A new frame is made to hold its rows.
  if (fFieldIn.IsNewObj() && IsFrameKind(Kind())) {
    f.FrameLong = f.GetSensitiveHeight(1) + TrackerFrameAlongContent(f);
    f.FrameLarg = f.GetSensitiveLength(1) + TrackerFrameAcrossContent(f) + fGapLengthDlg;
  }
  fPartition->Bind(f);
  TFieldType k = ps.FieldType;
  TPlanCapteurs::CheckHorizNSAxisFieldType(k, ps.InclAxe);
  ps.FieldType = k;
  fAxisModeDlg = f.IsAxisInObject() ? 2 : f.IsAxisInScene() ? 3 : 1;
  OnChangeFieldType();
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them.
  for (int i = 0; i < 3; ++i) SetTabCaption(RightPanel(), i, kTrackerTabs[i]);
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(fFieldIn.IsNewObj() ? fGeneralPage : fSizesPage);
  f.BackTracking_TransferFrom_PlanSuiv();
  Refresh();
  fFieldINForCancel->CopyInst(f);
  if (TPlanCapteurs* p = fFieldINForCancel->MutableTrackingPlane()) p->AzimShdObject = 0.0;  // The dialog's own history starts from the field as it opened.
  History().Clear();
  StoreToHistory();
  ConnectFieldUndo(*this, [this](const TShdObject& aObj) {
    if (const auto* kept = dynamic_cast<const decltype(fField)::element_type*>(&aObj)) {
      const auto& aKept = *kept;
      // The bindings hold the working tracking plane: it takes the kept one's values, never its place.
      std::unique_ptr<TPlanCapteurs> plane = std::move(fField->PlanSuiv);
      fField->CopyInst(aKept);
      if (plane != nullptr && fField->PlanSuiv != nullptr) {
        plane->CopyInst(*fField->PlanSuiv);
        plane->SetParentObj(fField.get());
        fField->PlanSuiv = std::move(plane);
      }
      fPartition->DefStrModDlg = fField->DefModules == foModules;
      Refresh();
    }
  });
}

void TTrackerFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  c.AddRecString(kTrkCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kTrkShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  c.AttachUpDown(c.AddRecSmallInt(kTrkNRowsId, 3, 1, 1000, f.NTablesInArray, fNRows), fNRowsUpDown.first,
                 fNRowsUpDown.second, 1.0, true);
  c.AddRecReal(kTrkPitchNSId, {.NCar = 6, .NDec = 2, .Min = -100.0, .Max = 100.0}, f.PitchNS, fPitchNS);
  c.AddRecReal(kTrkPitchEWId, {.NCar = 6, .NDec = 2, .Min = -100.0, .Max = 100.0}, f.PitchEW, fPitchEW);
  const auto angle = [&c](int aId, double aMin, double aMax, double& aVar, QLineEdit* aEdit,
                          std::pair<QToolButton*, QToolButton*> aUpDown) {
    c.AttachUpDown(c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [&aVar] { return aVar; },
                                 [&aVar](double x) { aVar = x; }, aEdit),
                   aUpDown.first, aUpDown.second, 1.0);
  };
  angle(kTrkAxisTiltId, -90.0, 90.0, ps.InclAxe, fAxisTilt, fAxisTiltUpDown);
  angle(kTrkPitchSlopeId, -90.0, 120.0, f.PitchSlope, fPitchSlope, fPitchSlopeUpDown);
  c.AddRecReal(kTrkAxisPosXId, {.NCar = 6, .NDec = 2}, f.AxisPosX, fAxisPosX);
  c.AddRecReal(kTrkAxisPosYId, {.NCar = 6, .NDec = 2}, f.AxisPosY, fAxisPosY);
  c.AddRecInt(kTrkIndividualAxisId, 1, fAxisModeDlg, fIndividualAxis);
  c.AddRecInt(kTrkCommonAxisObjectId, 2, fAxisModeDlg, fCommonAxisObject);
  c.AddRecInt(kTrkCommonAxisSceneId, 3, fAxisModeDlg, fCommonAxisScene);
  c.AddRecByte(kTrkAxisOriginId, f.AxisOrig, fAxisOrigin);
  const TEditFormat len{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 10000.0};
  c.AddRecReal(kTrkFrontGapId, len, f.PitchDeb, fFrontGap);
  c.AddRecReal(kTrkFrameWidthId, len, f.FrameLarg, fFrameWidth);
  c.AddRecReal(kTrkFrameLengthId, len, f.FrameLong, fFrameLength);
  c.AddRecReal(kTrkFrameThickId, len, f.FrameThick, fFrameThick);
  c.AddRecReal(kTrkAxisOnFrameId, {.NCar = 6, .NDec = 2}, f.AxisPosY, fAxisOnFrame);
  angle(kTrkFrameTiltId, -90.0, 90.0, ps.InclAxe, fFrameTilt, fFrameTiltUpDown);

  c.AddRecBit(kTrkByModulesId, kShdDefByModulesBit, f.Calcul, fByModules);
  c.AddRecBit(kTrkBySizeId, kShdDefByModulesBit, f.Calcul, fBySize, tcoInvert);
  c.AddRecEnum(kTrkModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fModOrient);
  c.AttachUpDown(c.AddRecSmallInt(kTrkNModLengthId, 4, 1, 2000, f.NModInLength, fNModLength, tcoForceMinMaxNoMsg),
                 fNModLengthUpDown.first, fNModLengthUpDown.second, 1.0, true);
  c.AttachUpDown(c.AddRecSmallInt(kTrkNModHeightId, 4, 1, 2000, f.NModInHeight, fNModHeight, tcoForceMinMaxNoMsg),
                 fNModHeightUpDown.first, fNModHeightUpDown.second, 1.0, true);
  // Single-axis N-S rows lie along their width: the gaps swap edits.
  const bool ns = IsSingleNSKind(Kind());
  const TEditFormat gap{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0};
  c.AddRecReal(kTrkModSpacingXId, gap, f.ModSpacingX, ns ? fModSpacingY : fModSpacingX);
  c.AddRecReal(kTrkModSpacingYId, gap, f.ModSpacingY, ns ? fModSpacingX : fModSpacingY);
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  c.AddRecReal(kTrkHeightId, size, fTrackerHeightDlg, fHeight);
  c.AddRecReal(kTrkLengthId, size, fTrackerLengthDlg, fLength);
  for (int i = 0; i < 4; ++i)
    c.AddRecReal(kTrkFrameLeftId + i, gap, f.Cadre[size_t(i)], fFrame[i]);
  c.AddRecByte(kTrkOriginId, f.TypeOrigine, fOrigin);
  // The central gap in centimetres.
  c.AddRecReal(kTrkCentralGapId, 6, 0, 0.0, 0.0, 100.0, ps.CentralGap, fCentralGap);
  connect(fRefModule, qOverload<int>(&QComboBox::activated), this, [this] { OnChangePVModule(); });
}

void TTrackerFieldForm::OnChangeFieldType() {
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  const TFieldType k = Kind();
  std::vector<QWidget*> rows{fAxisTilt, fPitchSlope, fAxisOrigin, fAxisPosX, fAxisPosY, fFrontGap,
                             fFrameWidth, fFrameLength, fFrameThick, fAxisOnFrame, fFrameTilt};
  std::vector<QWidget*> on{fNRows, fPitchNS, fPitchEW};
  bool axisType = false;
  f.AzSuiv = 0.0;
  f.PhiSuiv = 0.0;
  f.HSuiv = -kTrkDeg;
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      on.push_back(fAxisTilt);
      if (k == ftTrackHorizNSAxis) ps.InclAxe = 0.0;
      break;
    case ftTrackHorizAxis:
      on.push_back(fPitchSlope);
      ps.InclAxe = 0.0;
      break;
    case ftTrackVertAxis:
      axisType = true;
      if (fAxisModeDlg == 3) {
        on.push_back(fAxisPosX);
        on.push_back(fAxisPosY);
      } else {
        on.push_back(fAxisOrigin);
      }
      break;
    case ftTrackSunShield: on.push_back(fPitchSlope); break;
    case ftTrackTwoAxis:
      f.HSuiv = 1.57079633 - f.DInclin;
      break;
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      for (QWidget* w : {fFrontGap, fFrameWidth, fFrameLength, fFrameThick, fAxisOnFrame}) on.push_back(w);
      if (k == ftTrackFrameNS) {
        on.push_back(fFrameTilt);
        f.PitchEW = 0.0;
        std::erase(on, fPitchEW);
      } else {
        f.PitchNS = 0.0;
        ps.InclAxe = 0.0;
        std::erase(on, fPitchNS);
      }
      f.HSuiv = 1.0471974;
      break;
    default: break;
  }
  rows.push_back(fNRows);
  rows.push_back(fPitchNS);
  rows.push_back(fPitchEW);
  for (QWidget* w : rows) SetRowVisible(w, std::find(on.begin(), on.end(), w) != on.end());
  for (auto [w, ud] : {std::pair{fAxisTilt, fAxisTiltUpDown}, std::pair{fPitchSlope, fPitchSlopeUpDown},
                       std::pair{fFrameTilt, fFrameTiltUpDown}, std::pair{fNRows, fNRowsUpDown}}) {
    const bool vis = std::find(on.begin(), on.end(), w) != on.end();
    ud.first->setVisible(vis);
    ud.second->setVisible(vis);
  }
  fAxisType->setVisible(axisType);
  SetRowVisible(fCentralGap, IsSingleNSKind(k));
  fBacktracking->setVisible(ps.IsBacktracking());
  fConcentration->setVisible(f.Concentration);
  fTrackerLengthDlg = f.GetSensitiveLength(1);
  fTrackerHeightDlg = f.GetSensitiveHeight(1);
  SetTextLanguage();
}

// ---- Changes ----

void TTrackerFieldForm::FrameFollows() {
  TShdTrackerField& f = *fField;
  const TFieldType k = Kind();
  if (!IsFrameKind(k)) return;
  const auto changed = [this](std::initializer_list<int> aIds) {
    return std::any_of(aIds.begin(), aIds.end(), [this](int id) { return ControlIDChanged(id); });
  };
  // Along the rows: the frame holds the rows' pitches, front gap, bars and bands besides one tracker; a frame typed
  // shorter than that grows back to it, a longer one keeps the difference as a free margin.
  const double along = TrackerFrameAlongContent(f);
  double h = changed({kTrkNRowsId, kTrkPitchNSId, kTrkPitchEWId, kTrkFrontGapId, kTrkFrameThickId, kTrkHeightId})
                 ? fTrackerHeightDlg
                 : 0.0;
  if (changed({kTrkFrameLengthId, kTrkFrameLeftId, kTrkFrameLeftId + 1, kTrkFrameLeftId + 2, kTrkFrameLeftId + 3,
               kTrkOriginId})) {
    f.FrameLong = std::max(f.FrameLong, along + fTrackerHeightDlg);
    fGapHeightDlg = std::max(0.0, f.FrameLong - (along + fTrackerHeightDlg));
  }
  if (changed({kTrkByModulesId}) ||
      (f.IsDefByModules() && changed({kTrkModOrientId, kTrkNModHeightId, kTrkModSpacingYId})))
    h = f.GetHeightFromModules(1);
  if (h > 1e-9) f.FrameLong = h + along + fGapHeightDlg;
  // Across the rows, the same with the tracker's length.
  const double across = TrackerFrameAcrossContent(f);
  if (changed({kTrkFrameWidthId, kTrkFrameLeftId, kTrkFrameLeftId + 1, kTrkFrameLeftId + 2, kTrkFrameLeftId + 3,
               kTrkOriginId})) {
    f.FrameLarg = std::max(f.FrameLarg, fTrackerLengthDlg + across);
    fGapLengthDlg = std::max(0.0, f.FrameLarg - (fTrackerLengthDlg + across));
  }
  double l = 0.0;
  if (changed({kTrkByModulesId}) ||
      (f.IsDefByModules() && changed({kTrkModOrientId, kTrkNModLengthId, kTrkModSpacingXId})))
    l = f.GetLengthFromModules(1);
  if (changed({kTrkFrameThickId, kTrkLengthId})) l = fTrackerLengthDlg;
  if (l > 1e-9) f.FrameLarg = l + across + fGapLengthDlg;
}

void TTrackerFieldForm::OnValueChanged() {
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  const TFieldType k = Kind();
  if (IsSingleNSKind(k) || k == ftTrackHorizAxis || k == ftTrackTwoAxis) f.DInclin = ps.InclAxe;
  if (k == ftTrackVertAxis) {
    if (ControlIDChanged(kTrkIndividualAxisId) && (f.IsAxisInObject() || f.IsAxisInScene())) {
      f.SetAxisInObject(false);
      f.SetAxisInScene(false);
      f.AxisOrig = f.TypeOrigine;
      OnChangeFieldType();
    } else if (ControlIDChanged(kTrkCommonAxisObjectId) && (!f.IsAxisInObject() || f.IsAxisInScene())) {
      f.SetAxisInObject(true);
      f.SetAxisInScene(false);
      f.AxisOrig = f.TypeOrigine;
      OnChangeFieldType();
    } else if (ControlIDChanged(kTrkCommonAxisSceneId) && (f.IsAxisInObject() || !f.IsAxisInScene())) {
      f.SetAxisInObject(false);
      f.SetAxisInScene(true);
      f.AxisPosX = 0.0;
      f.AxisPosY = 0.0;
      OnChangeFieldType();
    }
  }
  if (ControlIDChanged(kTrkHeightId) || ControlIDChanged(kTrkCentralGapId))
    f.SetSensitiveHeight(fTrackerHeightDlg, 1, kFieldSizeTol);
  if (ControlIDChanged(kTrkLengthId)) f.SetSensitiveLength(fTrackerLengthDlg, 1, kFieldSizeTol);
  FrameFollows();
  fPartition->OnChanged();
  if (ControlIDChanged(kTrkByModulesId))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
  if (f.IsDefByModules()) f.AdjustToModules(1);
  if (ControlIDChanged(kTrkCentralGapId)) fLastSetCentralGap = ps.CentralGap;
  // A tracker sized by hand keeps room for its central gap and the difference of its side bands.
  const double g = f.IsCentralGapAllowed(0) && !f.IsDefByModules()
                       ? ps.CentralGap + 0.1 + std::fabs(f.GetInactiveRight() - f.GetInactiveLeft())
                       : 0.0;
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkHeightId)))
    e->SetValMin(0.1 + g);
  f.StructureChanged();
  Refresh();
  StoreToHistory();
}

void TTrackerFieldForm::OnChangePVModule() {
  const int i = fRefModule->currentIndex();
  if (i < 0 || i >= int(fModSizeList.size())) return;
  TShdTrackerField& f = *fField;
  f.PVModSizeStr = fModSizeList[size_t(i)];
  f.PVModuleF = nullptr;
  if (const TShdSceneContext* sc = f.SceneContext()) f.PVModuleF = sc->PVModuleBySize(f.PVModSizeStr);
  if (f.IsDefByModules() && IsFrameKind(Kind())) {
    f.FrameLong = f.GetHeightFromModules(1) + TrackerFrameAlongContent(f) + fGapHeightDlg;
    f.FrameLarg = f.GetLengthFromModules(1) + TrackerFrameAcrossContent(f) + fGapLengthDlg;
  }
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TTrackerFieldForm::OnChangePage(int aIndex) {
  if (RightPanel()->widget(aIndex) == fSizesPage) fField->SetModOrientFixed(true);
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TTrackerFieldForm::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fField->ColorSurf : fField->ColorBord)) return;
  fField->StructureChanged();
  Refresh();
  StoreToHistory();
}

void TTrackerFieldForm::RebuildView() {
  fField->ConstruitObjet3D();
  fField->StructureChanged();
  View().Nodes().Build(fField.get());
  View().update();
}

void TTrackerFieldForm::Refresh() {
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  fPartition->WriteDefModules();
  // The single-axis rows change between horizontal and tilted with their axis tilt (0.1 degree).
  const TFieldType before = ps.FieldType;
  TFieldType k = before;
  TPlanCapteurs::CheckHorizNSAxisFieldType(k, ps.InclAxe);
  if (k != before) {
    ps.FieldType = k;
    OnChangeFieldType();
  }
  fTrackingMode->setText(FieldQ(FieldTypeText(k)));
  fTotalArea->setText(FieldQ(ReStr(f.SurfActive(), 0, 2)) + QLatin1Char(' ') + FieldUnit(uim2));
  fDefByModules->setVisible(f.IsDefByModules());
  SetRowVisible(fNbOfModules, !f.PVModSizeStr.empty());
  fNbOfModules->setText(QString::number(f.NTablesInArray) + QLatin1Char(' ') + UiText("trackers") +
                        QStringLiteral(" x ") + QString::number(f.NModInHeight * f.NModInLength) + QLatin1Char(' ') +
                        UiText("Mod_Short") + QStringLiteral(". = ") + QString::number(f.NModInField()));
  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  // Sizes page.
  if (fRefModule->isVisibleTo(this) && fRefModule->currentIndex() >= 0 &&
      fRefModule->currentIndex() < int(fModSizeList.size()))
    f.PVModSizeStr = fModSizeList[size_t(fRefModule->currentIndex())];
  fModWidth->setText(FieldQ(ReStr(f.ModWidth(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  fModLength->setText(FieldQ(ReStr(f.ModLength(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  const bool gapAllowed = f.IsCentralGapAllowed(0);
  SetRowVisible(fCentralGap, gapAllowed);
  if (f.IsDefByModules())
    ps.CentralGap = (f.NModInHeight % 2 != 0 || std::fabs(f.Cadre[0] - f.Cadre[2]) > 0.01) ? 0.0 : fLastSetCentralGap;
  else
    ps.CentralGap = fLastSetCentralGap;
  SetControlsEnabled({RowCaption(fCentralGap), fCentralGap, RowUnit(fCentralGap)}, !f.IsDefByModules());
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.AdjustToModules(1);
  } else {
    f.NModInLength = int16_t(f.GetNModInLength(1, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(1, kFieldSizeTol));
  }
  for (int id : {kTrkNModLengthId, kTrkNModHeightId})
    if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(id)))
      e->SetValMin(byModules ? 1.0 : 0.0);
  fTrackerLengthDlg = f.GetSensitiveLength(1);
  fTrackerHeightDlg = f.GetSensitiveHeight(1);
  const bool yAlong = IsSingleNSKind(before) || before == ftTrackFrameEW;
  RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + (yAlong ? QStringLiteral(" (Y)") : QStringLiteral(" (X)")));
  RowCaption(fNModHeight)->setText(yAlong ? UiText("NbModulesInWidth") + QStringLiteral(" (X)")
                                          : UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  const bool hasSize = !f.PVModSizeStr.empty();
  SetControlsEnabled({RowCaption(fModOrient), fModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);
  fSensitiveArea->setText(FieldQ(ReStrCompact(f.LongShed * f.LargShed, 2)) + QLatin1Char(' ') + FieldUnit(uim2));
  fSensitiveTotalArea->setText(fTotalArea->text());
  const auto coord = [](double x) { return FieldQ(ReStr(x, 0, 1)) + QLatin1Char(' ') + FieldUnit(uim); };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + FieldUnit(uiDeg));
  fAzimV->setText(FieldQ(DegStr(fDAzimShow, 0, 1)) + FieldUnit(uiDeg));
  if (FormReady() && RightPanel()->currentWidget() != nullptr &&
      RightPanel()->currentWidget()->isAncestorOf(fPartition->Page()))
    fPartition->Show(Scene());
  // A frame's rows need a pitch between them.
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkPitchNSId)))
    e->SetValMin(k == ftTrackFrameNS ? 0.01 : -100.0);
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkPitchEWId)))
    e->SetValMin(k == ftTrackFrameEW ? 0.01 : -100.0);
  RebuildView();
  UpdateUI();
  TransferController().StoreVariables();
}

// ---- Closing ----

bool TTrackerFieldForm::Differs(const TShdTrackerField& aRef) const {
  return fField->IsEqual(aRef, 0xFFFFFFFFu, true) != 0;
}

void TTrackerFieldForm::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  if (TransferController().RestoreVariables() != 0) return;
  TShdTrackerField& f = *fField;
  RestoreGapTrimmedSizes(f, *fFieldINForCancel);
  if (Differs(*fFieldINForCancel)) {
    const int answer = AskKeepFieldChanges(this, AskKeepModif);
    if (answer == 6) {
      accept();
      return;
    }
    if (answer != 7) return;
  }
  fClosing = true;
  TPerspectiveForm::reject();
}

void TTrackerFieldForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  TShdTrackerField& f = *fField;
  RestoreGapTrimmedSizes(f, *fFieldINForCancel);
  f.DAzimut = fDAzimutA;
  if (!Differs(fFieldIn) && !fFieldIn.IsNewObj()) return;
  TPlanCapteurs* variantPlane = VariantPlane();
  // The variant's collector plane takes the central gap only now: a Cancel leaves it as it was.
  if (variantPlane != nullptr && f.TrackingPlane() != nullptr) variantPlane->CentralGap = f.TrackingPlane()->CentralGap;
  f.BackTracking_TransferTo_PlanSuiv(variantPlane, false);
  fFieldIn.CopyInst(f);
  fFieldIn.RAZNewObj();
  if (TShdScene* scene = Scene(); scene != nullptr && variantPlane != nullptr && fFieldIn.MutableTrackingPlane()) {
    scene->ObjectsList.ClearPitchLists();
    scene->SetBackTrackingParams(*fFieldIn.MutableTrackingPlane());
  }
  fFieldIn.ConstruitObjet3D();
  fFieldIn.StructureChanged();
}

void TTrackerFieldForm::StoreToHistory() {
  TPerspectiveForm::StoreToHistory();
  KeepFieldStep(*this, *fField);
}

}  // namespace tarvik::ui
