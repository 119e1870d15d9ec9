/*
 * Shows what an import has read, lets the user choose how it enters the scene, and hands the
 * choices back. Prepare stores the read data, the scale, the translation and the tracker template;
 * OnExecute then fills the labels and ties the edits to variables through the transfer controller.
 * From there nearly every change ends in Refresh, which shows the rows of the chosen kind,
 * rebuilds both material lists and checks the scene's size. CanClose tests the tracker limits,
 * OnAccepted gathers the ticked materials and writes the limits into the template, and Run copies
 * the public fields into the caller's settings. Prepare has to come first, because OnExecute
 * dereferences the template pointer it sets.
 */
#include "ui/shading/objects/import_result_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// Radians in one degree. The limits fTiltMin to fPhiMax are kept in radians, so the default tilt
// minimum of 10 degrees is stored as 10 * 0.01745329 = 0.1745329.
constexpr double kImpDeg = 0.01745329;
// The kinds the PV faces may become, in the list's order.
constexpr std::pair<const char*, TFieldType> kImportKinds[] = {{"FixedTiltedPlane", ftFixedPlane},
                                                               {"TrackingPlaneHorizNSAxis", ftTrackHorizNSAxis},
                                                               {"TrackingPlaneTiltedAxis", ftTrackTiltedAxis},
                                                               {"TrackingPlaneTwoAxes", ftTrackTwoAxis},
                                                               {"TrackingPlaneVertAxis", ftTrackVertAxis}};

// The axes' letters of the size and translation rows' names.
constexpr const char* kAxes[] = {"X", "Y", "Z"};

// The input and output sizes both go through here, so the two columns share one format and can be
// compared by eye.
QString Num3(double aValue) { return QString::fromStdString(ReStr(aValue, 0, 3)); }

QLabel* NamedLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  return l;
}

// Extended selection marks several rows at once, but a selected row is not a chosen material:
// ListItems reads the tick and ignores the selection.
QListWidget* MaterialList(QWidget* aParent, const char* aName) {
  auto* l = new QListWidget(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Short lists: the window fits a small screen.
  l->setMinimumHeight(48);
  l->setMaximumHeight(120);
  return l;
}

// A material list with its "+" (tick all) and "-" (tick none) beside it, named aPrefix + "MaterialsListView",
// "MaterialSelectAllBtn", "MaterialUnselectAllBtn".
QHBoxLayout* MaterialPicker(QWidget* aParent, const char* aPrefix, QListWidget*& bList, QPushButton*& bAll,
                            QPushButton*& bNone) {
  const QString prefix = QString::fromLatin1(aPrefix);
  // The temporary Latin-1 bytes live until the end of this statement, which is enough because
  // MaterialList copies them into a QString before it returns.
  bList = MaterialList(aParent, (prefix + QStringLiteral("MaterialsListView")).toLatin1().constData());
  auto* row = new QHBoxLayout;
  row->addWidget(bList);
  auto* buttons = new QVBoxLayout;
  bAll = new QPushButton(QStringLiteral("+"), aParent);
  bAll->setObjectName(prefix + QStringLiteral("MaterialSelectAllBtn"));
  bNone = new QPushButton(QStringLiteral("-"), aParent);
  bNone->setObjectName(prefix + QStringLiteral("MaterialUnselectAllBtn"));
  buttons->addWidget(bAll);
  buttons->addWidget(bNone);
  buttons->addStretch();
  row->addLayout(buttons);
  return row;
}

}  // namespace

// One hook shared by all windows of this class, created on the first call. It is returned by
// reference so that a caller can assign it; while nobody has, it is empty and Execute skips it.
std::function<void(TImportResultForm&)>& TImportResultForm::OnOpen() {
  static std::function<void(TImportResultForm&)> hook;
  return hook;
}

// Builds all the widgets first and connects them last, since the handlers and Refresh use the
// widget pointers. The combo boxes for unit and kind are still empty here: their entries are
// texts, so SetTextLanguage fills them.
TImportResultForm::TImportResultForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("ImportResultForm")),
      fTiltMin(10 * kImpDeg),
      fTiltMax(80 * kImpDeg),
      fAzimMin(-180 * kImpDeg),
      fAzimMax(180 * kImpDeg),
      fPhiMin(-90 * kImpDeg),
      fPhiMax(90 * kImpDeg) {
  setObjectName(QStringLiteral("ImportResultForm"));
  SetCaption(this, "Shd3DImportResult");
  auto* main = new QVBoxLayout(this);
  // Fits a small screen: the window may be made smaller than its contents wish, the lists taking less.
  BuildSceneSizes(main);
  BuildPlacing(main);
  BuildPVPanel(main);
  BuildGroundPanel(main);

  fWarningBox = new QGroupBox(this);
  fWarningBox->setObjectName(QStringLiteral("WarningGroupB"));
  auto* wb = new QVBoxLayout(fWarningBox);
  fWarning = NamedLabel(fWarningBox, "WarningLabel");
  fWarning->setWordWrap(true);
  fWarning->setStyleSheet(QStringLiteral("color: #FF0000;"));
  wb->addWidget(fWarning);
  // Hidden until CheckSceneSize finds the scene too large.
  fWarningBox->hide();
  main->addWidget(fWarningBox);
  AddButtonRow(main, brOKCancel);

  // The signal activated comes from the user's choice and not from setting the index in code, so
  // refilling the list does not land here. ApplyInputUnit goes first because it sets Scale, which
  // the size check inside Refresh reads.
  connect(fInputMetric, &QComboBox::activated, this, [this] {
    ApplyInputUnit();
    Refresh();
  });
  connect(fConvertTo, &QComboBox::activated, this, [this] { Refresh(); });
  // A tick changed by code emits itemChanged too, which is why FillMaterialList and TickAll block
  // the list's signals while they work.
  connect(fPVList, &QListWidget::itemChanged, this, [this] { Refresh(); });
  connect(fGroundList, &QListWidget::itemChanged, this, [this] { Refresh(); });
  connect(fPVAll, &QPushButton::clicked, this, [this] { TickAll(fPVList, true); });
  connect(fPVNone, &QPushButton::clicked, this, [this] { TickAll(fPVList, false); });
  connect(fGroundAll, &QPushButton::clicked, this, [this] { TickAll(fGroundList, true); });
  connect(fGroundNone, &QPushButton::clicked, this, [this] { TickAll(fGroundList, false); });
}

// What was read: the counts of the scene, its size in the file's unit and in metres.
void TImportResultForm::BuildSceneSizes(QVBoxLayout* aMain) {
  auto* details = new QLabel(this);
  details->setObjectName(QStringLiteral("DetailsTitleLabel"));
  SetCaption(details, "ShdImportResSceneDetails");
  aMain->addWidget(details);
  auto* top = new QHBoxLayout;
  auto* data = new QGroupBox(this);
  data->setObjectName(QStringLiteral("SceneDataGroupBox"));
  SetCaption(data, "ShdSceneData");
  auto* dg = new QGridLayout(data);
  fObjectsV = AddRow(dg, 0, "ShdImportResObjects", NamedLabel(data, "ObjectsVLabel"), {}, QStringLiteral("ObjectsVLabel"));
  fFacesV = AddRow(dg, 1, "ShdImportResFaces", NamedLabel(data, "FacesVLabel"), {}, QStringLiteral("FacesVLabel"));
  fVerticesV = AddRow(dg, 2, "ShdImportResVertices", NamedLabel(data, "VerticesVLabel"), {},
                      QStringLiteral("VerticesVLabel"));
  top->addWidget(data);
  // The size along each axis, one row each, in a group whose first row names the unit.
  const auto sizeRows = [this](QGridLayout* aGrid, QWidget* aBox, const char* aLabel, const char* aPrefix,
                               QLabel* (&bRows)[3]) {
    // Grid row 0 is taken by the unit, so axis k goes to row k + 1. The array is passed by
    // reference and so fills fInputSize or fOutputSize directly; the name for k = 0 and the prefix
    // "Input" is "InputSizeOnXVLabel".
    for (int k = 0; k < 3; ++k)
      bRows[k] = AddRow(aGrid, k + 1, "ShdImportSizeOn", NamedLabel(aBox, aLabel), {},
                        QStringLiteral("%1SizeOn%2VLabel").arg(QLatin1String(aPrefix), QLatin1String(kAxes[k])));
  };
  auto* input = new QGroupBox(this);
  input->setObjectName(QStringLiteral("InputSizeGroupBox"));
  SetCaption(input, "ShdImportResInputSize");
  auto* ig = new QGridLayout(input);
  fInputMetric = AddRow(ig, 0, {"Units", toCapital}, new QComboBox(input), {}, QStringLiteral("InputMetricCBox"));
  sizeRows(ig, input, "InputSizeVLabel", "Input", fInputSize);
  top->addWidget(input);
  auto* output = new QGroupBox(this);
  output->setObjectName(QStringLiteral("OutputSizeGroupBox"));
  SetCaption(output, "ShdImportResOutputSize");
  auto* og = new QGridLayout(output);
  fOutputMetric = AddRow(og, 0, {"Units", toCapital}, NamedLabel(output, "OutputMetricVLabel"), {},
                         QStringLiteral("OutputMetricVLabel"));
  sizeRows(og, output, "OutputSizeVLabel", "Output", fOutputSize);
  top->addWidget(output);
  aMain->addLayout(top);
}

// Where the scene goes: its translation and the half turn about the origin.
void TImportResultForm::BuildPlacing(QVBoxLayout* aMain) {
  auto* placing = new QHBoxLayout;
  auto* transl = new QGroupBox(this);
  transl->setObjectName(QStringLiteral("TranslationGroupBox"));
  SetCaption(transl, {"Translation", toCapital});
  auto* tg = new QGridLayout(transl);
  tg->setVerticalSpacing(2);
  fTranslAuto = new QCheckBox(transl);
  fTranslAuto->setObjectName(QStringLiteral("TranslationAutoCheckB"));
  SetCaption(fTranslAuto, {"Automatic", toCapital});
  tg->addWidget(fTranslAuto, 0, 0, 1, 3);
  static const char* const kCoordKeys[] = {"XCoord", "YCoord", "ZCoord"};
  // Row 0 holds the automatic check box. The unit is left for later because it depends on the
  // file's unit: ApplyInputUnit writes it, and writes it again whenever another unit is chosen.
  for (int k = 0; k < 3; ++k)
    fTransl[k] = AddEditRow(tg, k + 1, {kCoordKeys[k], toCapital}, TRowUnit::Later(),
                            QStringLiteral("Translation%1Edit").arg(QLatin1String(kAxes[k])));
  placing->addWidget(transl);
  auto* rotation = new QGroupBox(this);
  rotation->setObjectName(QStringLiteral("RotationGroupBox"));
  SetCaption(rotation, {"RotationAroundOrigin", toCapital});
  auto* rg = new QVBoxLayout(rotation);
  fRotation = new QCheckBox(rotation);
  fRotation->setObjectName(QStringLiteral("Apply180RotationCheckB"));
  SetCaption(fRotation, {"Apply180Rotation", toCapital});
  rg->addWidget(fRotation);
  placing->addWidget(rotation);
  aMain->addLayout(placing);
}

// The PV faces: the materials that become PV fields, their kind and the kind's parameters.
void TImportResultForm::BuildPVPanel(QVBoxLayout* aMain) {
  fPVPanel = new QGroupBox(this);
  fPVPanel->setObjectName(QStringLiteral("ConvertToPVPanel"));
  auto* pv = new QVBoxLayout(fPVPanel);
  auto* pvTitle = new QLabel(fPVPanel);
  pvTitle->setObjectName(QStringLiteral("ConvertPVTitleLabel"));
  // A key of its own: "ShdImportResPVObjects" already holds the tracker conversion dialog's sentence.
  SetCaption(pvTitle, "ShdImportResPVFaces");
  pv->addWidget(pvTitle);
  BuildOrientationRow(pv);
  auto* pvRow = new QHBoxLayout;
  auto* listCol = new QVBoxLayout;
  fSelectPVLabel = new QLabel(fPVPanel);
  fSelectPVLabel->setObjectName(QStringLiteral("SelectPVMaterialsLabel"));
  SetCaption(fSelectPVLabel, "ShdImportSelectMaterials");
  listCol->addWidget(fSelectPVLabel);
  listCol->addLayout(MaterialPicker(fPVPanel, "PV", fPVList, fPVAll, fPVNone));
  listCol->addStretch();
  pvRow->addLayout(listCol);
  auto* kindCol = new QVBoxLayout;
  fConvertToLabel = new QLabel(fPVPanel);
  fConvertToLabel->setObjectName(QStringLiteral("ConvertToLabel"));
  SetCaption(fConvertToLabel, "ShdImportConvertTo");
  kindCol->addWidget(fConvertToLabel);
  fConvertTo = new QComboBox(fPVPanel);
  fConvertTo->setObjectName(QStringLiteral("ConvertToCBox"));
  kindCol->addWidget(fConvertTo);
  BuildFieldParams(kindCol);
  pvRow->addLayout(kindCol);
  pv->addLayout(pvRow);
  aMain->addWidget(fPVPanel);
}

// How the PV fields' orientation is found.
void TImportResultForm::BuildOrientationRow(QVBoxLayout* aPV) {
  auto* orientRow = new QHBoxLayout;
  auto* defineLabel = new QLabel(fPVPanel);
  defineLabel->setObjectName(QStringLiteral("DefineOrientationLabel"));
  SetCaption(defineLabel, "ShdDefineOrientation");
  orientRow->addWidget(defineLabel);
  auto* orientFrame = new QWidget(fPVPanel);
  orientFrame->setObjectName(QStringLiteral("OrientationFrame"));
  auto* of = new QHBoxLayout(orientFrame);
  of->setContentsMargins(0, 0, 0, 0);
  auto* orientGroup = new QButtonGroup(orientFrame);
  const std::pair<QRadioButton**, const char*> radios[] = {
      {&fBestAzim, "BestAzimuthRadioB"}, {&fLongestEdge, "LongestEdgeRadioB"}, {&fEastWest, "EastWestRadioB"}};
  static const char* const kRadioKeys[] = {"ShdBestAzimuth", "ShdLongestEdge", "ShdEastWest"};
  // The pointers to the fields let one loop create the three buttons. Their ids 0, 1 and 2 go with
  // this group to the record in OnExecute, which casts an int to tOrientDefinition, so the order
  // of the buttons has to agree with the values of that enumeration.
  for (int k = 0; k < 3; ++k) {
    *radios[k].first = new QRadioButton(orientFrame);
    (*radios[k].first)->setObjectName(QString::fromLatin1(radios[k].second));
    SetCaption(*radios[k].first, {kRadioKeys[k], toCapital});
    orientGroup->addButton(*radios[k].first, k);
    of->addWidget(*radios[k].first);
  }
  orientRow->addWidget(orientFrame);
  orientRow->addStretch();
  aPV->addLayout(orientRow);
}

// The parameters of the kind the PV faces become (the rows the kind has show).
void TImportResultForm::BuildFieldParams(QVBoxLayout* aKindCol) {
  fParams = new QGroupBox(fPVPanel);
  fParams->setObjectName(QStringLiteral("FieldParamsGroupBox"));
  SetCaption(fParams, "FieldParameters");
  auto* fp = new QGridLayout(fParams);
  fModOrient = AddRow(fp, 0, {"ModuleOrientation", toCapital}, new QComboBox(fParams), {},
                      QStringLiteral("ModuleOrientComboB"));
  fModSpacingX = AddEditRow(fp, 1, {"BmModulesHSpacing", toCapital}, uim, QStringLiteral("FieldModXSpacingEdit"));
  fModSpacingY = AddEditRow(fp, 2, {"BmModulesVSpacing", toCapital}, uim, QStringLiteral("FieldModYSpacingEdit"));
  fAxisPosition = AddRow(fp, 3, "ShdAxisPosition", new QComboBox(fParams), {}, QStringLiteral("AxisPositionCBox"));
  // Four rows shared by the limits of all tracker kinds, named "FieldP3Edit" to "FieldP6Edit" and
  // placed in grid rows 4 to 7. The caption "PhiMin" is a placeholder on each of them: Refresh
  // writes the caption that suits the chosen kind.
  for (int k = 0; k < 4; ++k)
    fP[k] = AddEditRow(fp, 4 + k, {"PhiMin", toCapital}, uiDeg, QStringLiteral("FieldP%1Edit").arg(k + 3));
  fClosestAxis = new QCheckBox(fParams);
  fClosestAxis->setObjectName(QStringLiteral("ClosestAxisCheckBox"));
  fClosestAxis->setText(UiText("ShdTrackerSelectClosestAxisNS", toCapital));
  fp->addWidget(fClosestAxis, 8, 0, 1, 3);
  aKindCol->addWidget(fParams);
}

// The ground faces: the materials that become ground objects.
void TImportResultForm::BuildGroundPanel(QVBoxLayout* aMain) {
  fGroundPanel = new QGroupBox(this);
  fGroundPanel->setObjectName(QStringLiteral("ConvertToGroundPanel"));
  auto* gp = new QVBoxLayout(fGroundPanel);
  auto* groundTitle = new QLabel(fGroundPanel);
  groundTitle->setObjectName(QStringLiteral("ConvertGroundTitleLabel"));
  SetCaption(groundTitle, {"ShdImportResGroundObjects", toCapital});
  gp->addWidget(groundTitle);
  auto* groundLabel = new QLabel(fGroundPanel);
  groundLabel->setObjectName(QStringLiteral("SelectGroundMaterialsLabel"));
  SetCaption(groundLabel, {"ShdImportSelectGroundMaterials", toCapital});
  gp->addWidget(groundLabel);
  gp->addLayout(MaterialPicker(fGroundPanel, "Ground", fGroundList, fGroundAll, fGroundNone));
  aMain->addWidget(fGroundPanel);
}

TImportResultForm::~TImportResultForm() = default;

// Keeps the address of the objects and of the template, not copies, so both have to outlive the
// window. The scene's data and the list of materials are worked out once here and are not read
// again from the objects afterwards.
void TImportResultForm::Prepare(const TImportedObjects& aObjects, double aScale, const TPoint3D& aTranslation,
                                TShdTrackerField& bParamField, const std::string& aFileExt) {
  fObjects = &aObjects;
  Scale = aScale;
  Translation = aTranslation;
  fParamField = &bParamField;
  std::string ext = aFileExt;
  // The extension is compared in lower case, so ".PVC" matches as well, while "pvc" without its
  // dot does not. The cast to unsigned char is needed because std::tolower is undefined for
  // negative values, which a plain char above 127 may have.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  fImportPVC = ext == ".pvc";
  // A ".pvc" file describes its PV faces already: only the orientation's choice stays of the PV panel.
  for (QWidget* w : std::initializer_list<QWidget*>{fSelectPVLabel, fPVList, fPVAll, fPVNone, fConvertToLabel,
                                                    fConvertTo, fParams})
    w->setVisible(!fImportPVC);
  fData = ImportSceneData(aObjects);
  fMaterials = ImportMaterials(aObjects);
}

// The hook runs after Prepare and before the window does, so it finds the scene data and the
// materials in place, while the records of OnExecute come later.
int TImportResultForm::Execute(const TImportedObjects& aObjects, double aScale, const TPoint3D& aTranslation,
                               TShdTrackerField& bParamField, const std::string& aFileExt) {
  Prepare(aObjects, aScale, aTranslation, bParamField, aFileExt);
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

// Any result other than mrOk returns before the first assignment, so the caller's settings keep
// the values they had.
int TImportResultForm::Run(QWidget* aParent, const TModelImportResult& aRead, const std::string& aFileExt,
                           TShdTrackerField& bParamField, TImportFinishSettings& bSettings) {
  TImportResultForm dlg(aParent);
  const int r = dlg.Execute(aRead.Objects, aRead.UnitScale, aRead.Translation, bParamField, aFileExt);
  if (r != mrOk) return r;
  // This is the scale of the unit chosen in the window, which may differ from the UnitScale that
  // the import found.
  bSettings.Scale = dlg.Scale;
  // The import moved the objects by its own translation already; a typed one replaces it.
  bSettings.Translation = dlg.TranslationAuto
                              ? TPoint3D()
                              : TPoint3D(dlg.Translation.X - aRead.Translation.X, dlg.Translation.Y - aRead.Translation.Y,
                                         dlg.Translation.Z - aRead.Translation.Z);
  bSettings.PVMaterials = dlg.SelectedPVMaterials;
  bSettings.GroundMaterials = dlg.SelectedGroundMaterials;
  bSettings.TransformToTracker = dlg.TransformToTrackers;
  // The settings point to the caller's own template, so it has to stay alive until the import has
  // been finished with them.
  bSettings.ParamField = &bParamField;
  bSettings.SelectClosestAxis = dlg.SelectClosestAxis;
  bSettings.Apply180Rotation = dlg.Apply180Rotation;
  bSettings.OrientationDefinition = dlg.OrientationDefinition;
  return r;
}

// Fills the labels and registers one record per edited value, then sets the change handler and
// refreshes once by hand, which brings the rows and lists to their first state. The records refer
// to fields of this window and of the template, not to copies.
void TImportResultForm::OnExecute() {
  fObjectsV->setText(QString::number(fData.Objects));
  fFacesV->setText(QString::number(fData.Faces));
  fVerticesV->setText(QString::number(fData.Vertices));
  const double sizes[3] = {fData.SizeX(), fData.SizeY(), fData.SizeZ()};
  // These sizes are in the file's own unit and stay as they are when another unit is chosen; the
  // output sizes beside them are the ones that change.
  for (int k = 0; k < 3; ++k) fInputSize[k]->setText(Num3(sizes[k]));
  // Without a material that is not PV there is nothing to make ground of.
  fGroundPanel->setVisible(
      std::any_of(fMaterials.begin(), fMaterials.end(), [](const auto& m) { return !m.second; }));
  fPVAll->setEnabled(!fMaterials.empty());
  fPVNone->setEnabled(!fMaterials.empty());

  TTransferController& c = TransferController();
  TShdTrackerField& f = *fParamField;
  c.AddRecEnum(kImpModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fModOrient);
  c.AddRecReal(kImpModSpacingXId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100}, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kImpModSpacingYId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100}, f.ModSpacingY, fModSpacingY);
  // The bounds are written in degrees while the variables hold radians. bVar refers to a field of
  // the window, so the stored lambdas stay valid after OnExecute has returned. Every limit starts
  // disabled because several share an edit: the tilt and phi minimums both name fP[0], and Refresh
  // decides which of them owns it.
  auto angle = [&c](int aID, double& bVar, double aMin, double aMax, QLineEdit* aEdit) {
    TTransferControl* t = c.AddRecAngle(aID, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax},
                                        [&bVar] { return bVar; }, [&bVar](double v) { bVar = v; }, aEdit);
    t->SetEnabled(false);
  };
  angle(kImpTiltMinId, fTiltMin, -90, 90, fP[0]);
  angle(kImpTiltMaxId, fTiltMax, -90, 90, fP[1]);
  angle(kImpAzimMinId, fAzimMin, -180, 180, fP[2]);
  angle(kImpAzimMaxId, fAzimMax, -180, 180, fP[3]);
  angle(kImpPhiMinId, fPhiMin, -90, 90, fP[0]);
  angle(kImpPhiMaxId, fPhiMax, -90, 90, fP[1]);
  c.AddRecBoolean(kImpClosestAxisId, SelectClosestAxis, fClosestAxis)->SetEnabled(false);
  c.AddRecBoolean(kImpTranslAutoId, TranslationAuto, fTranslAuto);
  c.AddRecReal(kImpTranslXId, {.NCar = 0, .NDec = 3}, Translation.X, fTransl[0]);
  c.AddRecReal(kImpTranslYId, {.NCar = 0, .NDec = 3}, Translation.Y, fTransl[1]);
  c.AddRecReal(kImpTranslZId, {.NCar = 0, .NDec = 3}, Translation.Z, fTransl[2]);
  c.AddRecBoolean(kImpRotationId, Apply180Rotation, fRotation);
  auto* group = fBestAzim->group();
  c.AddRecRadioGroup(kImpOrientDefId, [this] { return int(OrientationDefinition); },
                     [this](int v) { OrientationDefinition = tOrientDefinition(v); }, fBestAzim->parentWidget(),
                     group);
  // From here on an edited value leads to Refresh, so a click on the automatic translation, for
  // example, greys its three edits at once.
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TImportResultForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // Clearing the list loses its index, so the chosen unit is remembered first and survives a
  // change of language. On the first pass the index is -1 and the unit is derived from the scale
  // given by the import.
  const int unit = fInputMetric->currentIndex() >= 0 ? fInputMetric->currentIndex() : ImportUnitOfScale(Scale);
  fInputMetric->clear();
  for (const TImportUnit& u : ImportUnits())
    fInputMetric->addItem(UiText(u.Key, toCapital) + QStringLiteral(" (") +
                          QString::fromStdString(TUnits::UName(u.Unit)) + QLatin1Char(')'));
  ComboBoxSetItemIndexNoEvent(fInputMetric, unit);
  // "UnitText_Metres", not "UnitText_Meters": that key already holds the symbol "m" for the needs dialogs.
  fOutputMetric->setText(UiText("UnitText_Metres", toCapital) + QStringLiteral(" (") +
                         QString::fromStdString(TUnits::UName(uim)) + QLatin1Char(')'));
  // The index was set without an event, so the scale, the output sizes and the unit beside the
  // translation have to be brought up to date by hand.
  ApplyInputUnit();
  // An empty list has index -1, which becomes 0, so the window opens with the first kind, the
  // fixed plane. The value of the kind travels as the item's data, which keeps SelectedKind
  // independent of the translated text.
  const int kind = std::max(0, fConvertTo->currentIndex());
  fConvertTo->clear();
  for (const auto& [key, value] : kImportKinds) fConvertTo->addItem(UiText(key), int(value));
  ComboBoxSetItemIndexNoEvent(fConvertTo, kind);
  fModOrient->clear();
  fModOrient->addItem(UiText("Landscape", toCapital), int(moLandScape));
  fModOrient->addItem(UiText("Portrait", toCapital), int(moPortrait));
  const int axis = std::max(0, fAxisPosition->currentIndex());
  fAxisPosition->clear();
  fAxisPosition->addItem(UiText("RectangleCenter"));
  fAxisPosition->addItem(UiText("LowerCenter"));
  ComboBoxSetItemIndexNoEvent(fAxisPosition, axis);
  for (QPushButton* b : {fPVAll, fGroundAll}) b->setToolTip(UiText("SelectAll", toCapital));
  for (QPushButton* b : {fPVNone, fGroundNone}) b->setToolTip(UiText("UnselectAll", toCapital));
  fClosestAxis->setText(UiText("ShdTrackerSelectClosestAxisNS", toCapital));
  // The text holds the mark "{1}" in place of the axis, so the caption for k = 2 gets the letter Z
  // there.
  for (int k = 0; k < 3; ++k)
    for (QLabel* l : {fInputSize[k], fOutputSize[k]})
      if (QLabel* caption = RowCaption(l))
        caption->setText(UiText("ShdImportSizeOn").replace(QStringLiteral("{1}"), QLatin1String(kAxes[k])));
  // OnExecute ends with a Refresh of its own, so a language pass that comes before the form is
  // ready can leave it out.
  if (FormReady()) Refresh();
}

// Takes Scale from the chosen unit and rewrites what depends on it. The index of the combo box is
// used directly in ImportUnits, so the list has to be filled in that same order. With no unit
// chosen, Scale keeps its value and the translation's unit is left blank.
void TImportResultForm::ApplyInputUnit() {
  const int i = fInputMetric->currentIndex();
  QString unit;
  if (i >= 0 && i < int(ImportUnits().size())) {
    Scale = ImportUnits()[size_t(i)].Scale;
    unit = QString::fromStdString(TUnits::UName(ImportUnits()[size_t(i)].Unit));
  }
  const double mins[3] = {fData.Min.x, fData.Min.y, fData.Min.z}, maxs[3] = {fData.Max.x, fData.Max.y, fData.Max.z};
  for (int k = 0; k < 3; ++k) {
    // An extent from 0 to 2500 at a scale of 0.001 gives 2.5 - 0 = 2.5 metres. A scene without
    // objects shows zero, whatever its minimum and maximum hold.
    fOutputSize[k]->setText(fData.Objects > 0 ? Num3(maxs[k] * Scale - mins[k] * Scale) : Num3(0));
    if (QLabel* u = RowUnit(fTransl[k])) u->setText(unit);
  }
  CheckSceneSize();
}

// Called after a change of unit and at the end of each Refresh, so the warning and the OK button
// follow the present scale. An extent of 60000 is 60 km at a scale of 1 and too large, but 60 m at
// 0.001, so choosing another unit can free the button again. The button row is tested because it
// may be absent.
void TImportResultForm::CheckSceneSize() {
  const bool tooLarge = ImportSceneTooLarge(fData, Scale);
  if (QPushButton* ok = ButtonRow() != nullptr ? ButtonRow()->OkButton() : nullptr) ok->setEnabled(!tooLarge);
  fWarningBox->setVisible(tooLarge);
  fWarning->setText(tooLarge ? UiText("ImportedSceneTooLarge") : QString());
}

// The fixed plane stands in while nothing is chosen, as before SetTextLanguage has filled the
// list.
TFieldType TImportResultForm::SelectedKind() const {
  return fConvertTo->currentIndex() >= 0 ? TFieldType(fConvertTo->currentData().toInt()) : ftFixedPlane;
}

// The text of an item is the material's name itself, untranslated, because it is read back here as
// the name to give to the import.
std::vector<TMaterialItem> TImportResultForm::ListItems(const QListWidget* aList) const {
  std::vector<TMaterialItem> out;
  for (int i = 0; i < aList->count(); ++i)
    out.push_back({aList->item(i)->text().toStdString(), aList->item(i)->checkState() == Qt::Checked});
  return out;
}

// Rebuilds the list from nothing with its signals blocked; otherwise each new tick would emit
// itemChanged and call Refresh, which is the method that calls this one.
void TImportResultForm::FillMaterialList(QListWidget* aList, const std::vector<TMaterialItem>& aItems) {
  const QSignalBlocker block(aList);
  aList->clear();
  for (const TMaterialItem& m : aItems) {
    auto* it = new QListWidgetItem(QString::fromStdString(m.Name), aList);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // The box is drawn once an item has a check state, so unticked items need theirs set as well.
    it->setCheckState(m.Ticked ? Qt::Checked : Qt::Unchecked);
  }
}

// Ticks or clears the whole list with one Refresh at the end. Unblocked, a list of 12 materials
// could cause 12 of them, each rebuilding the very list this loop walks through.
void TImportResultForm::TickAll(QListWidget* aList, bool aOn) {
  {
    const QSignalBlocker block(aList);
    for (int i = 0; i < aList->count(); ++i) aList->item(i)->setCheckState(aOn ? Qt::Checked : Qt::Unchecked);
  }
  Refresh();
}

// Brings the whole window in line with the present choices and can be called at any time after a
// change. Setting controls may report a change and lead back here, so a call made during a running
// one returns at once.
void TImportResultForm::Refresh() {
  if (fRefreshing) return;
  fRefreshing = true;
  TTransferController& c = TransferController();
  // All the limits are switched off before those of the chosen kind are switched on. Without this,
  // the phi and tilt records left from two successive choices would both be live on fP[0] and
  // fP[1].
  for (int id : {kImpTiltMinId, kImpTiltMaxId, kImpAzimMinId, kImpAzimMaxId, kImpPhiMinId, kImpPhiMaxId,
                 kImpClosestAxisId})
    if (TTransferControl* t = c.GetTransferControl(id)) t->SetEnabled(false);
  const TImportKindRows rows = ImportKindRows(SelectedKind());
  SetRowVisible(fAxisPosition, rows.AxisShown);
  fAxisPosition->setEnabled(rows.AxisEnabled);
  SetRowVisible(fP[0], rows.P3);
  SetRowVisible(fP[1], rows.P4);
  SetRowVisible(fP[2], rows.P56);
  SetRowVisible(fP[3], rows.P56);
  fClosestAxis->setVisible(rows.ClosestAxis);
  const char* captions[4] = {rows.P3Key, rows.P4Key, "MinAzimuth", "MaxAzimuth_Short"};
  // An empty key means that the kind has no text for this row, and the caption then keeps what it
  // had.
  for (int k = 0; k < 4; ++k)
    if (QLabel* l = RowCaption(fP[k]); l != nullptr && *captions[k] != 0) l->setText(UiText(captions[k], toCapital));
  // Moves a record to the edit it uses for this kind and switches it on. The closest axis passes
  // null because it keeps its own check box and has no edit to change.
  const auto enable = [&c](int aID, QLineEdit* aEdit) {
    if (TTransferControl* t = c.GetTransferControl(aID)) {
      if (aEdit != nullptr) t->SetControl(aEdit);
      t->SetEnabled(true);
    }
  };
  if (rows.Phi) {
    enable(kImpPhiMinId, fP[0]);
    enable(kImpPhiMaxId, fP[1]);
    enable(kImpClosestAxisId, nullptr);
  }
  if (rows.Azim) {
    // The azimuth's limits stand in the first rows for a vertical axis, after the tilt's for two axes.
    enable(kImpAzimMinId, rows.Tilt ? fP[2] : fP[0]);
    enable(kImpAzimMaxId, rows.Tilt ? fP[3] : fP[1]);
  }
  if (rows.Tilt) {
    enable(kImpTiltMinId, fP[0]);
    enable(kImpTiltMaxId, fP[1]);
  }
  // The caption and the unit of each row are greyed along with its edit; either may be missing,
  // hence the test.
  for (QLineEdit* e : fTransl) {
    e->setEnabled(!TranslationAuto);
    for (QLabel* l : {RowCaption(e), RowUnit(e)})
      if (l != nullptr) l->setEnabled(!TranslationAuto);
  }
  // The ticks live in the list widgets, so they are read first, reconciled with the materials of
  // the file and written back. Both lists are empty at the first Refresh, and this is the place
  // that fills them.
  std::vector<TMaterialItem> pv = ListItems(fPVList), ground = ListItems(fGroundList);
  SyncMaterialLists(fMaterials, pv, ground);
  FillMaterialList(fPVList, pv);
  FillMaterialList(fGroundList, ground);
  // The kind and its parameters describe the fields made from PV materials, so they are greyed
  // while none is ticked.
  const bool anyPV = std::any_of(pv.begin(), pv.end(), [](const TMaterialItem& m) { return m.Ticked; });
  fConvertToLabel->setEnabled(anyPV);
  fConvertTo->setEnabled(anyPV);
  fParams->setEnabled(anyPV);
  c.StoreVariables();
  CheckSceneSize();
  fRefreshing = false;
}

// A fixed plane has no limits to compare and passes at once. For a tracker, mrNone keeps the
// window open after the message, so the user can correct the values.
int TImportResultForm::CanClose() {
  const TFieldType kind = SelectedKind();
  if (kind != ftFixedPlane &&
      !ImportLimitsOrdered(kind, {fTiltMin, fTiltMax, fAzimMin, fAzimMax, fPhiMin, fPhiMax})) {
    UiMessages().Tell(this, UiText("TrackingLimitsMinAboveMax"), UiText("Warning", toCapital), mtWarning);
    return mrNone;
  }
  return mrOk;
}

void TImportResultForm::OnAccepted() {
  // Emptied first, so that accepting the same window again does not add the names twice.
  SelectedPVMaterials.clear();
  SelectedGroundMaterials.clear();
  for (const TMaterialItem& m : ListItems(fPVList))
    if (m.Ticked) SelectedPVMaterials.push_back(m.Name);
  for (const TMaterialItem& m : ListItems(fGroundList))
    if (m.Ticked) SelectedGroundMaterials.push_back(m.Name);
  const TFieldType kind = SelectedKind();
  if (kind != ftFixedPlane) {
    TransformToTrackers = true;
    TShdTrackerField& f = *fParamField;
    // The plane may be null; its kind and limits are then skipped, while the axis position below
    // is still written to the field.
    if (TPlanCapteurs* plane = f.MutableTrackingPlane()) {
      plane->FieldType = kind;
      // The same table that chose the visible rows chooses the limits to write, so those the user
      // could not see keep the template's values. A kind with azimuth and tilt but no phi, for
      // instance, leaves the phi limits alone.
      const TImportKindRows rows = ImportKindRows(kind);
      if (rows.Phi) {
        plane->SetTrackPhiMin(fPhiMin);
        plane->SetTrackPhiMax(fPhiMax);
      }
      if (rows.Azim) {
        plane->SetTrackAzimMin(fAzimMin);
        plane->SetTrackAzimMax(fAzimMax);
      }
      if (rows.Tilt) {
        plane->SetTrackTiltMin(fTiltMin);
        plane->SetTrackTiltMax(fTiltMax);
      }
    }
    // The first entry and an empty choice both give 7, the second entry gives 2. The order in
    // which SetTextLanguage adds the two entries therefore matters here.
    f.TypeOrigine = fAxisPosition->currentIndex() <= 0 ? 7 : 2;
  }
  // The PV faces of such a file are described already: the closest axis follows the orientation's choice.
  if (fImportPVC) SelectClosestAxis = OrientationDefinition != odLongestEdge;
}

}  // namespace tarvik::ui
