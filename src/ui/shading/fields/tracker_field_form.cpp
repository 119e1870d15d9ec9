/*
 * Edits a field of trackers on a working copy and writes it back to the caller's field on
 * acceptance. Run checks the object and opens the dialog, OnExecute binds the working field and
 * its tracking plane to the edits, and a change then goes through OnValueChanged, which updates
 * the field and calls Refresh. Refresh derives the dependent values, sets limits and enabling, and
 * ends with the tracking preview. The kind of the field decides which rows, captions and limits
 * are used, and Refresh may change that kind itself.
 */
#include "ui/shading/fields/tracker_field_form.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QColor>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/transfer_control.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// One degree in radians: multiplying turns degrees into radians, 90 giving about 1.5708, and
// RefreshTracking uses the inverse for its scroll bars. Its negative serves as a sun height just
// below the horizon, which poses a plane without a sun.
constexpr double kTrkDeg = 0.01745329;

bool IsFrameKind(TFieldType k) { return k == ftTrackFrameNS || k == ftTrackFrameEW; }
// Refresh may move a field from one of these two kinds to the other as its axis tilt changes. What
// depends on this test alone, such as the swapped gap edits in Bind, stays right across that move.
bool IsSingleNSKind(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis; }

}  // namespace

std::function<void(TTrackerFieldForm&)>& TTrackerFieldForm::OnOpen() {
  static std::function<void(TTrackerFieldForm&)> hook;
  return hook;
}

TTrackerFieldForm::TTrackerFieldForm(QWidget* aParent, TShdTrackerField& bField)
    : TFieldFormBase(aParent, QStringLiteral("TrackerFieldForm"), bField) {
  setObjectName(QStringLiteral("TrackerFieldForm"));
  auto working = std::make_unique<TShdTrackerField>(bField.GetParentObj());
  // The pointer is taken before the move, which leaves working empty; the base class holds the
  // copy from then on and fField only points at it.
  fField = working.get();
  TakeCopies(std::move(working), std::make_unique<TShdTrackerField>(bField.GetParentObj()));
  // The gap the user set last: the variant's collector plane takes it on OK only, so that Cancel leaves the
  // variant as it was.
  fLastSetCentralGap = bField.TrackingPlane() != nullptr ? bField.TrackingPlane()->CentralGap : 0.0;
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fGeneralPage = BuildGeneralPage();
  fSizesPage = BuildSizesPage();
  fTrackingPage = BuildTrackingPage();
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  AddPages({{fGeneralPage, {"GeneralTab"}},
            {fSizesPage, {"TrackersSizes", toCapital}},
            {fTrackingPage, {"TrackingParameters", toCapital}},
            {Scrolled(fPartition->Page(), "PartitionScroll"), {"Partition", toCapital}}});
  SetCaption(this, "CollectorFieldTracking");
  PrepareObject(*fField, kFieldDialogOptions);
}

int TTrackerFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TTrackerFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdTrackerField*>(&bObject);
  // Another type of object, or a field without a tracking plane, ends as a cancel without a
  // dialog. OnExecute, Bind and Refresh dereference the plane without a test and rely on this
  // check.
  if (field == nullptr || field->TrackingPlane() == nullptr) return mrCancel;
  TTrackerFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

TPlanCapteurs* TTrackerFieldForm::VariantPlane() const {
  return Scene() != nullptr ? Scene()->EnIncid_PlanCapteurs() : nullptr;
}
// Asked from the field at each call instead of being stored, since OnExecute and Refresh may
// rewrite the plane's kind.
TFieldType TTrackerFieldForm::Kind() const { return fField->FieldType(); }

// ---- Pages ----

QWidget* TTrackerFieldForm::BuildGeneralPage() {
  // The parameter rows for all kinds are built once here; OnChangeFieldType only shows and hides
  // them. A new row therefore has to be entered in the lists there too, or it stays visible
  // whatever the kind.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("GeneralTab"));
  auto* v = new QVBoxLayout(page);

  AddDescriptionBox(v, page);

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
  // The three buttons have a parent of their own: Qt makes radio buttons with the same parent
  // exclude each other, and one setVisible on the panel hides them together.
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
  fConcentration = NamedLabel(params, "ConcentrationLabelPanel");
  SetCaption(fConcentration, "ShdTrackConcentrationActivated");
  pg->addWidget(fConcentration, r++, 0, 1, 4);
  fBacktracking = NamedLabel(params, "BackTrackingLabelPanel");
  SetCaption(fBacktracking, "BacktrackingActivated");
  pg->addWidget(fBacktracking, r++, 0, 1, 4);
  v->addWidget(params);

  auto* areaBox = new QGroupBox(page);
  areaBox->setObjectName(QStringLiteral("SensitiveAreaGroupB"));
  SetCaption(areaBox, "GlobalSensitiveArea");
  auto* ag = new QGridLayout(areaBox);
  fTrackingMode = AddRow(ag, 0, {"Mode", toCapital}, new QLabel(areaBox), {}, QStringLiteral("TrackingModeVLabel"));
  AddAreaRows(ag, areaBox, 1, "TotalArea");
  v->addWidget(areaBox);

  AddPositionBox(v, page, "PositionAndOrientation");
  AddColorRow(v, page);
  v->addStretch();
  return Scrolled(page, "GeneralScroll");
}

QWidget* TTrackerFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);
  auto* sg = AddSizesBoxes(v, page, QStringLiteral("Mod"));
  QWidget* sensBox = sg->parentWidget();
  // The captions say width or height, length, by the kind: written by OnChangeFieldType.
  fHeight = AddEditRow(sg, 0, {"Width", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"), 6);
  fLength = AddEditRow(sg, 1, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"), 6);
  fCentralGap = AddEditRow(sg, 2, {"CentralGap", toCapital}, "cm", QStringLiteral("CentralGapEdit"), 6);
  fSensitiveArea = AddRow(sg, 3, {"ShdPolyTableArea", toCapital}, new QLabel(sensBox), {},
                          QStringLiteral("SensitiveAreaVLabel"));
  fSensitiveTotalArea = AddRow(sg, 4, {"ShedArea", toCapital}, new QLabel(sensBox), {},
                               QStringLiteral("SensitiveTotalAreaVLabel"));
  fReqTotArea = AddRow(sg, 5, {"RequiredArea", toCapital}, new QLabel(sensBox), {}, QStringLiteral("ReqTotAreaVLabel"));

  auto* frameBox = new QGroupBox(page);
  frameBox->setObjectName(QStringLiteral("FramesGroupB"));
  SetCaption(frameBox, "FrameAroundModules");
  auto* fg = new QGridLayout(frameBox);
  AddFieldFrameEdits(*this, fg, 0, fFrame);
  fOrigin = AddRow(fg, 2, {"Axis", toCapital}, new QComboBox(frameBox), {}, QStringLiteral("TypeOriginCBox"));
  v->addWidget(frameBox);
  v->addStretch();
  return Scrolled(page, "SizesScroll");
}

QWidget* TTrackerFieldForm::BuildTrackingPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TrackingTab"));
  auto* v = new QVBoxLayout(page);

  auto* modeBox = new QGroupBox(page);
  modeBox->setObjectName(QStringLiteral("TrackingModeGroupB"));
  SetCaption(modeBox, {"TrackingMode", toCapital});
  auto* mv = new QVBoxLayout(modeBox);
  fTrackingModeW = NamedLabel(modeBox, "TrackingModeWLabel");
  fBacktrackingV = NamedLabel(modeBox, "BacktrackingVLabel");
  mv->addWidget(fTrackingModeW);
  mv->addWidget(fBacktrackingV);
  v->addWidget(modeBox);

  auto* limitsBox = new QGroupBox(page);
  limitsBox->setObjectName(QStringLiteral("TrackingLimitsGroupB"));
  SetCaption(limitsBox, {"TrackingParameters", toCapital});
  auto* lg = new QGridLayout(limitsBox);
  // The limits belong to the scene's orientations, the same for all its trackers: the panel says so.
  auto* info = NamedLabel(limitsBox, "TrackingParamsInfoPanel");
  info->setWordWrap(true);
  info->setAutoFillBackground(true);
  QPalette pal = info->palette();
  pal.setColor(QPalette::Window, QColor(222, 232, 248));
  info->setPalette(pal);
  lg->addWidget(info, 0, 0, 1, 3);
  for (int i = 0; i < 4; ++i) {
    // Captions by kind: written at each refresh.
    fParam[i] = AddEditRow(lg, i + 1, {}, uiDeg, QStringLiteral("Param%1Edit").arg(i + 1), 6);
    // The row is added without a caption, so its label is made here. RefreshTracking finds it by
    // name, Param1Label for index 0 up to Param4Label for index 3, and the name pattern must be
    // the same in both places.
    auto* caption = new QLabel(limitsBox);
    caption->setObjectName(QStringLiteral("Param%1Label").arg(i + 1));
    caption->setBuddy(fParam[i]);
    lg->addWidget(caption, i + 1, 0);
    fParam[i]->setEnabled(false);
  }
  v->addWidget(limitsBox);

  auto* animBox = new QGroupBox(page);
  animBox->setObjectName(QStringLiteral("AnimationGroupB"));
  SetCaption(animBox, {"TrackingAnimation", toCapital});
  auto* av = new QVBoxLayout(animBox);
  const auto bar = [this, animBox, av](const char* aName) {
    auto* b = new QScrollBar(Qt::Horizontal, animBox);
    b->setObjectName(QLatin1String(aName));
    av->addWidget(b);
    // valueChanged also fires when the program moves the bar, which is why SetUpBar blocks the
    // signals. The bar passes itself along, since the three bars share one handler that tells them
    // apart by pointer.
    connect(b, &QScrollBar::valueChanged, this, [this, b] { OnChangeSunPosScrollBar(b); });
    return b;
  };
  fSunH = bar("SunHScrollB");
  fSunHLabel = NamedLabel(animBox, "SunHLabel");
  av->addWidget(fSunHLabel);
  fSunAz = bar("SunAzScrollB");
  // The azimuth bar and this one share the label below: RefreshTracking writes the sun's azimuth
  // into it or, for the rotating kinds, the rotation or tilt.
  fPhi = bar("PhiScrollB");
  fSunAzLabel = NamedLabel(animBox, "SunAzLabel");
  av->addWidget(fSunAzLabel);
  fTrackingAngles = NamedLabel(animBox, "TrackingAnglesLabel");
  av->addWidget(fTrackingAngles);
  v->addWidget(animBox);
  v->addStretch();
  return Scrolled(page, "TrackingScroll");
}

void TTrackerFieldForm::SetTextLanguage() {
  TFieldFormBase::SetTextLanguage();
  fIndividualAxis->setText(UiText("IndividualAxis"));
  fCommonAxisObject->setText(UiText("ShdTrackCommonAxis") + QStringLiteral(", ") + UiText("WithinThisObject"));
  fCommonAxisScene->setText(UiText("ShdTrackCommonAxis") + QStringLiteral(", ") + UiText("WithinTheScene"));
  SetFieldOriginTexts(fAxisOrigin);
  SetFieldOriginTexts(fOrigin);
  // Which axis the vertical-axis rows turn on, and from where the axis and the frame are measured.
  fIndividualAxis->setToolTip(UiText("ShdTrackOwnAxisOnEach"));
  for (QRadioButton* b : {fCommonAxisObject, fCommonAxisScene}) b->setToolTip(UiText("ShdTrackOneAxisForAll"));
  for (QLineEdit* e : {fAxisPosX, fAxisPosY, fFrameWidth, fFrameLength}) {
    e->setToolTip(UiText("ShdTrackByRespectToShedOrig"));
    if (QLabel* l = RowCaption(e)) l->setToolTip(e->toolTip());
  }
  if (auto* info = findChild<QLabel*>(QStringLiteral("TrackingParamsInfoPanel")))
    info->setText(UiText("TrackingDefInOrientations") + QStringLiteral("\r\n") + UiText("TrackingParamsIdenticalInScene"));
  // The kind's own captions.
  if (FormReady() || fField->TrackingPlane() != nullptr) {
    const TFieldType k = Kind();
    const auto caption = [this](QWidget* aEdit, const char* aKey) {
      if (QLabel* l = RowCaption(aEdit); l != nullptr && aKey != nullptr) l->setText(UiText(aKey, toCapital));
    };
    const bool frame = IsFrameKind(k);
    // The frame kinds keep the count's caption the row was built with ("NbOfTrackers") and kind 11 the plain
    // "Width"/"Length": the form's design captions ("Number of sheds", "Height  (width)") are English only and
    // would name sheds in a tracker dialog.
    caption(fNRows, k == ftTrackSunShield ? "NbOfSunShields" : frame ? nullptr : "NbOfTrackers");
    // The pitch that runs along a tracker's axis is no distance between rows but a shift of one
    // tracker against the next, hence the caption MisAlign: north-south for the single N-S axes,
    // east-west for the horizontal axis and the sun shields.
    caption(fPitchNS, IsSingleNSKind(k) ? "MisAlign" : k == ftTrackFrameEW ? nullptr : "PitchNS");
    caption(fPitchEW, (k == ftTrackHorizAxis || k == ftTrackSunShield) ? "MisAlign" : frame ? nullptr : "PitchEW");
    caption(fAxisTilt, IsSingleNSKind(k) ? "AxisTilt" : "DefaultTilt");
    caption(fPitchSlope, k == ftTrackSunShield ? "FacadeSlope" : "ShedToShedSlope");
    caption(fFrameTilt, k == ftTrackFrameEW ? "DefaultTilt" : "FrameTiltNS");
    // Only the words change with the kind: fHeight stays bound to fTrackerHeightDlg and fLength to
    // fTrackerLengthDlg. For a two-axis tracker the first edit therefore reads Length though it
    // sets the height.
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
  FillModuleChoice();
  Bind();
  // The size edits are bound to these two members and not to the field, because a typed size has
  // to go through SetSensitiveHeight and SetSensitiveLength. They must be loaded again whenever
  // the field changes its size.
  fTrackerHeightDlg = f.GetSensitiveHeight(1);
  fTrackerLengthDlg = f.GetSensitiveLength(1);
  // The area comes from the variant the scene belongs to rather than from the dashboard's current variant: the two
  // are the same when the scene is opened from its project, and a scene edited on its own has no variant whose
  // modules it should be compared with.
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray()) {
    fRequiredArea->setText(FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 2)) + QLatin1Char(' ') +
                           FieldUnit(uim2));
    fReqTotArea->setText(fRequiredArea->text());
  }
  // The field is shown turned to the axes; its own azimuth comes back on OK.
  fDAzimShow = f.DAzimut + ps.AzimAxe;
  // Both azimuths are read before the field's own is cleared: with 10° of its own and 5° on the
  // axis, the form keeps 15° to show and 10° to give back, while the field in the view stands at
  // 0.
  fDAzimutA = f.DAzimut;
  f.DAzimut = 0.0;
  ps.AzimShdObject = 0.0;
  // A new frame is made to hold its rows.
  if (fFieldIn.IsNewObj() && IsFrameKind(Kind())) {
    // Each side is the tracker plus the rest the frame must hold: with 3 for the tracker and 12
    // for the other content along the rows, the frame gets 15. A field that existed before keeps
    // its stored frame.
    f.FrameLong = f.GetSensitiveHeight(1) + TrackerFrameAlongContent(f);
    f.FrameLarg = f.GetSensitiveLength(1) + TrackerFrameAcrossContent(f) + fGapLengthDlg;
  }
  fPartition->Bind(f);
  // The kind is settled from the axis tilt before OnChangeFieldType runs, so that the rows are
  // chosen for the right kind; CheckHorizNSAxisFieldType changes its first argument in place.
  TFieldType k = ps.FieldType;
  TPlanCapteurs::CheckHorizNSAxisFieldType(k, ps.InclAxe);
  ps.FieldType = k;
  // The numbers are those the three radio buttons are bound with in Bind: 1 for an axis per
  // tracker, 2 within the object, 3 within the scene. The object flag is asked first and wins if
  // both are set.
  fAxisModeDlg = f.IsAxisInObject() ? 2 : f.IsAxisInScene() ? 3 : 1;
  OnChangeFieldType();
  // Connected only now, so that no step above can reach OnValueChanged, which would resize the
  // field and store an undo step.
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  f.BackTracking_TransferFrom_PlanSuiv();
  FinishOpening(fFieldIn.IsNewObj() ? fTrackingPage : fSizesPage);
  // The origins' names are long beside the narrow panel: their lists open wider than the boxes.
  for (QComboBox* c : {fAxisOrigin, fOrigin}) c->view()->setMinimumWidth(150);
  // The working plane had this angle cleared above; the copy kept for Cancel gets the same, or the
  // two would differ without any change by the user.
  if (TPlanCapteurs* p = static_cast<TShdTrackerField&>(*fCancelRef).MutableTrackingPlane()) p->AzimShdObject = 0.0;
}

void TTrackerFieldForm::RestoreWorking(const TShdObject& aKept) {
  // The bindings hold the working tracking plane: it takes the kept one's values, never its place.
  std::unique_ptr<TPlanCapteurs> plane = std::move(fField->PlanSuiv);
  // The plane has been moved out of the field, so CopyInst can neither overwrite nor delete the
  // bound object; whatever plane it brings is another one.
  fField->CopyInst(aKept);
  if (plane != nullptr && fField->PlanSuiv != nullptr) {
    // Copying values into the earlier plane keeps its address, which the bindings of InclAxe and
    // CentralGap refer to; the plane that came with the copy is deleted when the earlier one takes
    // its place back.
    plane->CopyInst(*fField->PlanSuiv);
    plane->SetParentObj(fField);
    fField->PlanSuiv = std::move(plane);
  }
}

void TTrackerFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdTrackerField& f = *fField;
  // The bindings below refer to members of the field and of its plane. Replacing either object
  // later would leave the edits writing to freed memory, which is why RestoreWorking puts values
  // back in place.
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  c.AddRecString(kTrkCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kTrkShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  c.AttachUpDown(c.AddRecSmallInt(kTrkNRowsId, 3, 1, 1000, f.NTablesInArray, fNRows), fNRowsUpDown.first,
                 fNRowsUpDown.second, 1.0, true);
  c.AddRecReal(kTrkPitchNSId, {.NCar = 6, .NDec = 2, .Min = -100.0, .Max = 100.0}, f.PitchNS, fPitchNS);
  c.AddRecReal(kTrkPitchEWId, {.NCar = 6, .NDec = 2, .Min = -100.0, .Max = 100.0}, f.PitchEW, fPitchEW);
  BindAngle(kTrkAxisTiltId, -90.0, 90.0, ps.InclAxe, fAxisTilt, fAxisTiltUpDown);
  BindAngle(kTrkPitchSlopeId, -90.0, 120.0, f.PitchSlope, fPitchSlope, fPitchSlopeUpDown);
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
  // Bound to the same AxisPosY as the edit above, and the frame tilt to the same InclAxe as the
  // axis tilt. OnChangeFieldType shows at most one edit of each pair, so the user sees one place
  // for the value.
  c.AddRecReal(kTrkAxisOnFrameId, {.NCar = 6, .NDec = 2}, f.AxisPosY, fAxisOnFrame);
  BindAngle(kTrkFrameTiltId, -90.0, 90.0, ps.InclAxe, fFrameTilt, fFrameTiltUpDown);

  c.AddRecBit(kTrkByModulesId, kShdDefByModulesBit, f.Calcul, fMod.ByModules);
  c.AddRecBit(kTrkBySizeId, kShdDefByModulesBit, f.Calcul, fMod.ByOther, tcoInvert);
  c.AddRecEnum(kTrkModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fMod.ModOrient);
  BindModuleCounts(kTrkNModLengthId, kTrkNModHeightId, f.NModInLength, f.NModInHeight);
  // Single-axis N-S rows lie along their width: the gaps swap edits.
  const bool ns = IsSingleNSKind(Kind());
  const TEditFormat gap{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0};
  // The swap is decided once, at binding time. That is enough, because the kind later moves only
  // between the two kinds the test accepts, and not in or out of them.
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
  // The tracking limits are shown here, set in the scene's orientations: what is read back goes nowhere.
  for (int i = 0; i < 4; ++i)
    c.AddRecAngle(kTrkParam1Id + i, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0, .Options = tcoForceMinMaxNoMsg},
                  [this, i] { return TrackingLimit(i); }, [](double) {}, fParam[i]);
}

void TTrackerFieldForm::OnChangeFieldType() {
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  const TFieldType k = Kind();
  std::vector<QWidget*> rows{fAxisTilt, fPitchSlope, fAxisOrigin, fAxisPosX, fAxisPosY, fFrontGap,
                             fFrameWidth, fFrameLength, fFrameThick, fAxisOnFrame, fFrameTilt};
  std::vector<QWidget*> on{fNRows, fPitchNS, fPitchEW};
  bool axisType = false;
  // The preview starts from rest: no rotation and a sun one degree below the horizon. Kinds that
  // follow the sun raise it in their case below.
  f.AzSuiv = 0.0;
  f.PhiSuiv = 0.0;
  f.HSuiv = -kTrkDeg;
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      on.push_back(fAxisTilt);
      // Inside the horizontal kind the tilt is made exactly zero, so a small rest such as 0.05°
      // that still counts as horizontal does not stay in the plane.
      if (k == ftTrackHorizNSAxis) ps.InclAxe = 0.0;
      break;
    case ftTrackHorizAxis:
      on.push_back(fPitchSlope);
      ps.InclAxe = 0.0;
      break;
    case ftTrackVertAxis:
      axisType = true;
      // A common axis of the scene is placed by its coordinates, an axis per tracker or per object
      // by a choice among origins, so only the matching edits are shown.
      if (fAxisModeDlg == 3) {
        on.push_back(fAxisPosX);
        on.push_back(fAxisPosY);
      } else {
        on.push_back(fAxisOrigin);
      }
      break;
    case ftTrackSunShield: on.push_back(fPitchSlope); break;
    case ftTrackTwoAxis:
      // The sun starts where it stands at right angles to the plane: a tilt of 30° puts it 60°
      // high.
      f.HSuiv = 1.57079633 - f.DInclin;
      break;
    case ftTrackFrameNS:
    case ftTrackFrameEW:
      for (QWidget* w : {fFrontGap, fFrameWidth, fFrameLength, fFrameThick, fAxisOnFrame}) on.push_back(w);
      if (k == ftTrackFrameNS) {
        on.push_back(fFrameTilt);
        // Frames have their pitch in one direction only, so the other one is set to zero and its
        // row taken out of the shown ones.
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
  // The three rows that start as shown also join the full list; without this the pitch removed for
  // a frame kind could not be hidden.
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
  const auto changed = [this](std::initializer_list<int> aIds) { return AnyChanged(aIds); };
  // Along the rows: the frame holds the rows' pitches, front gap, bars and bands besides one tracker; a frame typed
  // shorter than that grows back to it, a longer one keeps the difference as a free margin.
  const double along = TrackerFrameAlongContent(f);
  // Zero means that nothing changed which moves the frame. A height typed by the user or a change
  // of the rows takes the current tracker height as the start; the module case below replaces it.
  double h = changed({kTrkNRowsId, kTrkPitchNSId, kTrkPitchEWId, kTrkFrontGapId, kTrkFrameThickId, kTrkHeightId})
                 ? fTrackerHeightDlg
                 : 0.0;
  if (changed({kTrkFrameLengthId, kTrkFrameLeftId, kTrkFrameLeftId + 1, kTrkFrameLeftId + 2, kTrkFrameLeftId + 3,
               kTrkOriginId})) {
    // With 10 for the content and 3 for the tracker, a typed length of 12 grows to 13 and leaves
    // no margin, while 15 stays and leaves a margin of 2.
    f.FrameLong = std::max(f.FrameLong, along + fTrackerHeightDlg);
    fGapHeightDlg = std::max(0.0, f.FrameLong - (along + fTrackerHeightDlg));
  }
  // Here the height must come from the modules: FrameFollows runs before AdjustToModules, so
  // fTrackerHeightDlg still holds the size from before the change.
  if (changed({kTrkByModulesId}) ||
      (f.IsDefByModules() && changed({kTrkModOrientId, kTrkNModHeightId, kTrkModSpacingYId})))
    h = f.GetHeightFromModules(1);
  // The margin found earlier is added again: when the content grows from 10 to 12 with a tracker
  // of 3 and a margin of 2, the frame becomes 17. With h at zero the frame is left alone.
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
    // Each branch needs both the clicked button and flags that do not yet agree with it, so
    // choosing the mode that is already set resets nothing.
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
  // A new central gap changes how the height is made up, so the same height is set again for it.
  if (ControlIDChanged(kTrkHeightId) || ControlIDChanged(kTrkCentralGapId))
    f.SetSensitiveHeight(fTrackerHeightDlg, 1, kFieldSizeTol);
  if (ControlIDChanged(kTrkLengthId)) f.SetSensitiveLength(fTrackerLengthDlg, 1, kFieldSizeTol);
  // This has to come before AdjustToModules and Refresh, because it works out the frame's margins
  // from the tracker sizes that held before those two settle the new ones.
  FrameFollows();
  fPartition->OnChanged();
  ShowModulesOn(kTrkByModulesId);
  if (f.IsDefByModules()) f.AdjustToModules(1);
  // Taken only from the user's edit. Refresh writes 0 into the plane while the modules leave no
  // room for a gap, and that 0 must not replace the remembered value.
  if (ControlIDChanged(kTrkCentralGapId)) fLastSetCentralGap = ps.CentralGap;
  // A tracker sized by hand keeps room for its central gap and the difference of its side bands.
  const double g = f.IsCentralGapAllowed(0) && !f.IsDefByModules()
                       ? ps.CentralGap + 0.1 + std::fabs(f.GetInactiveRight() - f.GetInactiveLeft())
                       : 0.0;
  // With a gap of 0.02 and side bands of 0.05 and 0.03, g is 0.14 and the smallest height 0.24;
  // where no gap is allowed, or by modules, it is 0.1.
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkHeightId)))
    e->SetValMin(0.1 + g);
  f.StructureChanged();
  Refresh();
  // The rows may have grown or shrunk: the view shows them whole again.
  ZoomOnScene();
  // Stored last, so that the undo step holds the field as Refresh has completed it.
  StoreToHistory();
}

void TTrackerFieldForm::OnChangePVModule() {
  TShdTrackerField& f = *fField;
  // A module of another size changes the frame only when the tracker is defined by modules; the
  // frame is then worked out anew with the margins the user had left. For a tracker sized by hand
  // the frame is not touched.
  if (f.IsDefByModules() && IsFrameKind(Kind())) {
    f.FrameLong = f.GetHeightFromModules(1) + TrackerFrameAlongContent(f) + fGapHeightDlg;
    f.FrameLarg = f.GetLengthFromModules(1) + TrackerFrameAcrossContent(f) + fGapLengthDlg;
  }
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

// Besides showing values, this writes to the working field: the kind, the chosen module, the
// central gap, and the counts or the sizes. The order matters, as later steps read what earlier
// ones have set.
void TTrackerFieldForm::Refresh() {
  TShdTrackerField& f = *fField;
  TPlanCapteurs& ps = *f.MutableTrackingPlane();
  fPartition->WriteDefModules();
  // The single-axis rows change between horizontal and tilted with their axis tilt (0.1 degree).
  const TFieldType before = ps.FieldType;
  TFieldType k = before;
  TPlanCapteurs::CheckHorizNSAxisFieldType(k, ps.InclAxe);
  if (k != before) {
    // The new kind is stored before OnChangeFieldType, which can call Refresh again: that inner
    // call then finds the kind in agreement and the recursion ends. Raising the tilt of a
    // horizontal axis to 5° takes this path once.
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
  // Sizes page.
  ReadChosenModule();
  ShowModuleSizes();
  const bool gapAllowed = f.IsCentralGapAllowed(0);
  SetRowVisible(fCentralGap, gapAllowed);
  // By modules, 2 of them across with equal bands let the remembered gap apply; with 3 it becomes
  // 0. Going back to 2 brings the gap back, since fLastSetCentralGap is not touched here.
  if (f.IsDefByModules())
    ps.CentralGap = (f.NModInHeight % 2 != 0 || std::fabs(f.Cadre[0] - f.Cadre[2]) > 0.01) ? 0.0 : fLastSetCentralGap;
  else
    ps.CentralGap = fLastSetCentralGap;
  // By modules the gap lies between two equal halves of the modules: only an even count across on equal bands
  // leaves room for one.
  SetControlsEnabled({RowCaption(fCentralGap), fCentralGap, RowUnit(fCentralGap)},
                     !f.IsDefByModules() || (f.NModInHeight % 2 == 0 && std::fabs(f.Cadre[0] - f.Cadre[2]) < 0.001));
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.AdjustToModules(1);
  } else {
    f.NModInLength = int16_t(f.GetNModInLength(1, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(1, kFieldSizeTol));
  }
  SetCountsMin({kTrkNModLengthId, kTrkNModHeightId}, byModules);
  fTrackerLengthDlg = f.GetSensitiveLength(1);
  fTrackerHeightDlg = f.GetSensitiveHeight(1);
  // The kind from before the change serves as well as the new one, because a change stays within
  // the single N-S kinds and gives the same answer.
  const bool yAlong = IsSingleNSKind(before) || before == ftTrackFrameEW;
  RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + (yAlong ? QStringLiteral(" (Y)") : QStringLiteral(" (X)")));
  RowCaption(fNModHeight)->setText(yAlong ? UiText("NbModulesInWidth") + QStringLiteral(" (X)")
                                          : UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  fPartition->SetAxisLabels(yAlong);
  const bool hasSize = !f.PVModSizeStr.empty();
  SetControlsEnabled({RowCaption(fMod.ModOrient), fMod.ModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);
  fSensitiveArea->setText(FieldQ(ReStrCompact(f.LongShed * f.LargShed, 2)) + QLatin1Char(' ') + FieldUnit(uim2));
  fSensitiveTotalArea->setText(fTotalArea->text());
  ShowPositionAndColors(fDAzimShow);
  // A frame's rows need a pitch between them.
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkPitchNSId)))
    e->SetValMin(k == ftTrackFrameNS ? 0.01 : -100.0);
  if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkPitchEWId)))
    e->SetValMin(k == ftTrackFrameEW ? 0.01 : -100.0);
  FinishRefresh();
  // The plane angles of the preview are those the rebuild has just posed.
  RefreshTracking();
}

// The first tracker's corner opposite its origin, dragged in the view, sizes every tracker.
std::unique_ptr<TGLObjectVerticesEditTool> TTrackerFieldForm::MakeHandleTool() {
  return std::make_unique<TGLTableFieldEditTool>(fField, &View().ToolViewer().Camera());
}

// ---- Tracking page ----

namespace {

// The caption and the bounds (degrees) of each limit by kind; a null caption: the kind has no such limit.
struct TLimitRow {
  const char* Key;
  double Min, Max;
};

// The four entries of each kind must stand in the same order as the values in TrackingLimit: for
// the horizontal axis, index 1 is MinTilt here and InclMin there.
std::array<TLimitRow, 4> LimitRows(TFieldType aKind) {
  switch (aKind) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      return {{{"AxisTilt", -90, 90}, {"AxisAzimuth", -180, 180}, {"PhiMin", -90, 0}, {"PhiMax", 0, 90}}};
    case ftTrackHorizAxis:
      return {{{"AxisOrient", -45, 45}, {"MinTilt", -90, 90}, {"MaxTilt", -90, 90}, {nullptr, 0, 90}}};
    case ftTrackVertAxis:
      return {{{"PlaneTilt", 0, 90}, {"MinAzimuth", -180, 180}, {"MaxAzimuth_Short", -180, 180}, {nullptr, 0, 90}}};
    case ftTrackSunShield:
      return {{{"FacadeOrientation", -180, 180}, {"MinTilt", 0, 90}, {"MaxTilt", 0, 90}, {nullptr, 0, 90}}};
    case ftTrackTwoAxis:
      return {{{"MinTilt", -90, 90}, {"MaxTilt", 0, 90}, {"MinAzimuth", -180, 180}, {"MaxAzimuth_Short", -180, 180}}};
    case ftTrackFrameNS:
      return {{{"FramePhiMin", -90, 90},
               {"FramePhiMax", -90, 90},
               {"MinTiltOnFrame", -90, 90},
               {"MaxTiltOnFrame", -90, 90}}};
    case ftTrackFrameEW:
      return {{{"FrameMinTilt", -90, 90},
               {"FrameMaxTilt", -90, 90},
               {"PhiMinOnFrame", -90, 90},
               {"PhiMiaxOnFrame", 0, 90}}};
    default: return {{{nullptr, 0, 90}, {nullptr, 0, 90}, {nullptr, 0, 90}, {nullptr, 0, 90}}};
  }
}

QString Degrees(double aRad) { return FieldQ(DegStr(aRad, 0, 0)) + FieldUnit(uiDeg); }

// The bar's ends and position in whole degrees, the position kept within the ends. A bar whose ends leave no
// room is disabled with its range left as it was; setting it up is no user change.
void SetUpBar(QScrollBar* bBar, double aLo, double aHi, double aPos, int aPage) {
  const int lo = int(std::lround(aLo)), hi = int(std::lround(aHi));
  // The bounds are put in order for std::clamp, whose behaviour is undefined when the lower one is
  // greater. A sun at -1° on a bar from 0 to 60 is placed at 0, while the field keeps its -1°.
  const int pos = std::clamp(int(std::lround(aPos)), std::min(lo, hi), std::max(lo, hi));
  bBar->setEnabled(lo < hi);
  if (lo >= hi) return;
  // Without the blocker setRange or setValue could emit valueChanged, whose handler would
  // overwrite the angle with the rounded position and call Refresh again.
  const QSignalBlocker block(bBar);
  bBar->setPageStep(aPage);
  bBar->setRange(lo, hi);
  bBar->setValue(pos);
}

}  // namespace

bool TTrackerFieldForm::HasTrackingLimit(int aIndex) const { return LimitRows(Kind())[size_t(aIndex)].Key != nullptr; }

double TTrackerFieldForm::TrackingLimit(int aIndex) const {
  const TPlanCapteurs* ps = fField->TrackingPlane();
  if (ps == nullptr) return 0.0;
  // The field's azimuth is 0 while the dialog is open, so the azimuth to show comes from the value
  // kept when it opened.
  const double shown = fDAzimShow;
  const auto pick = [aIndex](std::array<double, 4> aValues) { return aValues[size_t(aIndex)]; };
  switch (Kind()) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis: return pick({ps->InclAxe, shown, ps->AzimMin, ps->AzimMax});
    case ftTrackHorizAxis: return pick({shown, ps->InclMin, ps->InclMax, 0.0});
    case ftTrackVertAxis: return pick({ps->InclMin, ps->AzimMin, ps->AzimMax, 0.0});
    case ftTrackSunShield: return pick({shown, ps->InclMin, ps->InclMax, 0.0});
    case ftTrackTwoAxis: return pick({ps->InclMin, ps->InclMax, ps->AzimMin, ps->AzimMax});
    case ftTrackFrameNS: return pick({ps->AzimMin, ps->AzimMax, ps->InclMin, ps->InclMax});
    case ftTrackFrameEW: return pick({ps->InclMin, ps->InclMax, ps->AzimMin, ps->AzimMax});
    default: return 0.0;
  }
}

void TTrackerFieldForm::RefreshTracking() {
  TShdTrackerField& f = *fField;
  const TPlanCapteurs* ps = f.TrackingPlane();
  if (ps == nullptr) return;
  const TFieldType k = Kind();
  fTrackingModeW->setText(FieldQ(FieldTypeText(k)));
  const TShdScene* scene = Scene();
  fBacktrackingV->setVisible(scene != nullptr && scene->IsBacktrackingAllowed(1));
  fBacktrackingV->setText(UiText(ps->IsBacktracking() ? "BacktrackingActivated" : "NoBacktracking"));

  // The four limit edits show, not edit. The axis tilt edit stays typed (the arrows alone would step whole degrees
  // only, and the 0.1° that tells a horizontal axis from a tilted one could not be reached): its binding keeps
  // -90° to 90°.
  const std::array<TLimitRow, 4> rows = LimitRows(k);
  for (int i = 0; i < 4; ++i) {
    const TLimitRow& row = rows[size_t(i)];
    if (auto* e = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kTrkParam1Id + i))) {
      // The bounds are set for the kind here because Bind gave one fixed range, 0 to 90: a PhiMin
      // of -60° would fall outside it.
      e->SetValMin(row.Min);
      e->SetValMax(row.Max);
    }
    SetRowVisible(fParam[i], row.Key != nullptr);
    if (auto* caption = findChild<QLabel*>(QStringLiteral("Param%1Label").arg(i + 1))) {
      caption->setVisible(row.Key != nullptr);
      caption->setText(row.Key != nullptr ? UiText(row.Key, toCapital) : QString());
    }
  }

  // The preview: the sun for the kinds that follow it on two axes, a rotation or a tilt for the others.
  const bool sun = k == ftTrackTwoAxis || IsFrameKind(k);
  // This relies on the order of the TFieldType values: whichever kinds lie between these two get
  // the rotation bar.
  const bool rot = k >= ftTrackHorizNSAxis && k <= ftTrackSunShield;
  fSunH->setVisible(sun);
  fSunHLabel->setVisible(sun);
  fSunAz->setVisible(sun);
  fPhi->setVisible(rot);
  const double deg = 1.0 / kTrkDeg;
  if (sun) {
    // The height bar counts plain degrees. Its upper end is at least 10, so that a small InclMax
    // still leaves a range to move in.
    SetUpBar(fSunH, ps->InclMin * deg, std::max(ps->InclMax * deg, 10.0), f.HSuiv * deg, 10);
    // Azimuths are shifted by 180 on the bar: limits of -120° and 120° become 60 and 300, and an
    // azimuth of 30° stands at 210. OnChangeSunPosScrollBar takes the 180 off again.
    SetUpBar(fSunAz, ps->AzimMin * deg + 180.0, std::max(ps->AzimMax * deg + 180.0, 15.0), f.AzSuiv * deg + 180.0, 15);
  } else if (k == ftTrackHorizAxis || k == ftTrackSunShield) {
    SetUpBar(fPhi, ps->InclMin * deg + 180.0, std::max(ps->InclMax * deg + 180.0, 10.0), f.TiltSuiv * deg + 180.0, 10);
  } else if (rot) {
    SetUpBar(fPhi, ps->AzimMin * deg + 180.0, std::max(ps->AzimMax * deg + 180.0, 10.0), f.PhiSuiv * deg + 180.0, 10);
  }

  fSunHLabel->setText(UiText("Sun", toCapital) + QStringLiteral(": ") + UiText("Height_Abbrev") + QLatin1Char('=') +
                      Degrees(f.HSuiv));
  fSunAzLabel->setText(UiText("Azimuth_Abbrev", toCapital) + QLatin1Char('=') + Degrees(f.AzSuiv));
  fTrackingAngles->clear();
  const auto planeAnd = [](const char* aKey, const char* aWhat, double aAngle) {
    return UiText(aKey, toCapital) + QStringLiteral(", ") + UiText(aWhat) + QStringLiteral(" = ") + Degrees(aAngle);
  };
  switch (k) {
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      fSunAzLabel->setText(UiText("TrackingAngle", toCapital) + QStringLiteral(" Phi = ") + Degrees(f.PhiSuiv));
      break;
    case ftTrackHorizAxis: fSunAzLabel->setText(planeAnd("TrackingPlane", "Tilt_Short", f.TiltSuiv)); break;
    case ftTrackVertAxis: fSunAzLabel->setText(planeAnd("TrackingPlane", "Azimuth_Short", f.PhiSuiv)); break;
    case ftTrackSunShield: fSunAzLabel->setText(planeAnd("SunShield", "Tilt_Short", f.TiltSuiv)); break;
    case ftTrackTwoAxis:
      fTrackingAngles->setText(UiText("TrackerTilt", toCapital) + QLatin1Char('=') + Degrees(ps->InclPlR) +
                               QStringLiteral(", ") + UiText("Azimuth_Short", toCapital) + QLatin1Char('=') +
                               Degrees(ps->AzPlR));
      break;
    case ftTrackFrameNS:
      fTrackingAngles->setText(QStringLiteral("Phi=") + Degrees(ps->PhiAxe) + QStringLiteral(", ") +
                               UiText("Tilt_frame", toCapital) + QLatin1Char('=') + Degrees(ps->InclModR));
      break;
    case ftTrackFrameEW:
      fTrackingAngles->setText(UiText("Tilt_frame", toCapital) + QLatin1Char('=') + Degrees(ps->InclFrR) +
                               QStringLiteral(", Phi=") + Degrees(ps->PhiAxe));
      break;
    default: break;
  }
}

void TTrackerFieldForm::OnChangeSunPosScrollBar(QScrollBar* aBar) {
  TShdTrackerField& f = *fField;
  // The shift by 180 applies to the azimuth and rotation bars: 210 gives 30°, about 0.524 rad. The
  // height bar has none and is read directly.
  const double a = (aBar->value() - 180) * kTrkDeg;
  if (aBar == fSunH) {
    f.HSuiv = aBar->value() * kTrkDeg;
  } else if (aBar == fSunAz) {
    f.AzSuiv = a;
  } else {
    const TFieldType k = Kind();
    // A rotation or tilt asked for is posed as it is, without a sun.
    if (k == ftTrackHorizAxis || k == ftTrackSunShield) {
      f.TiltSuiv = a;
      f.HSuiv = -kTrkDeg;
    } else {
      f.PhiSuiv = a;
      // The vertical axis needs no line here, since OnChangeFieldType has already set its sun one
      // degree below the horizon.
      if (IsSingleNSKind(k)) f.HSuiv = -kTrkDeg;
    }
  }
  // Only the preview's angles change: no undo step, nothing the closing compares.
  f.StructureChanged();
  TransferController().ClearActualSender();
  Refresh();
}

// ---- Closing ----

void TTrackerFieldForm::PrepareForCompare(bool aAccepting) {
  RestoreGapTrimmedSizes(*fField, static_cast<TShdTrackerField&>(*fCancelRef));
  // The field was shown turned to the axes: OK gives it its own azimuth back.
  if (aAccepting) fField->DAzimut = fDAzimutA;
}

void TTrackerFieldForm::WriteBack() {
  TShdTrackerField& f = *fField;
  auto& in = static_cast<TShdTrackerField&>(fFieldIn);
  TPlanCapteurs* variantPlane = VariantPlane();
  // The variant's collector plane takes the central gap only now: a Cancel leaves it as it was.
  if (variantPlane != nullptr && f.TrackingPlane() != nullptr) variantPlane->CentralGap = f.TrackingPlane()->CentralGap;
  // This must precede CopyInst below, or the caller's field would get f without the effect of this
  // transfer.
  f.BackTracking_TransferTo_PlanSuiv(variantPlane, false);
  in.CopyInst(f);
  // The caller's field counts as existing from now on: the next opening starts on the sizes page
  // and keeps its frame dimensions.
  in.RAZNewObj();
  if (TShdScene* scene = Scene(); scene != nullptr && variantPlane != nullptr && in.MutableTrackingPlane()) {
    // The pitch lists are emptied before the scene takes the accepted backtracking parameters, and
    // these come from the caller's own plane, as the working one goes away with the dialog.
    scene->ObjectsList.ClearPitchLists();
    scene->SetBackTrackingParams(*in.MutableTrackingPlane());
  }
  // Built last, when the copied values and the scene's parameters are both in place.
  in.ConstruitObjet3D();
  in.StructureChanged();
}

}  // namespace tarvik::ui
