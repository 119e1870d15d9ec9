#include "ui/shading/fields/table_field_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "ui/shading/fields/table_sizes_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The captions of the dialog's own pages, ahead of the editor's in the right panel.
const TTextKey kTableTabs[] = {{"BasicParameters"}, {"TableSize", toCapital}, {"Partition", toCapital}};

QScrollArea* TableScrolled(QWidget* aPage, const char* aName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(aName));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(aPage);
  return scroll;
}

QLabel* TableLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// The numbers of the tables dialog's sizes page: its sizes and frame come after the basic page's.
TTableSizesIds TableIds() {
  TTableSizesIds ids;
  ids.Length = 131;
  ids.Height = 132;
  ids.Frame[0] = 111;
  ids.Frame[1] = 112;
  ids.Frame[2] = 113;
  ids.Frame[3] = 114;
  ids.Origin = 115;
  return ids;
}

}  // namespace

std::function<void(TTableFieldForm&)>& TTableFieldForm::OnOpen() {
  static std::function<void(TTableFieldForm&)> hook;
  return hook;
}

TTableFieldForm::TTableFieldForm(QWidget* aParent, TShdTableField& bField, const TShdZone* aZone)
    : TPerspectiveForm(aParent, QStringLiteral("TableFieldForm")), fFieldIn(bField), fZone(aZone) {
  setObjectName(QStringLiteral("TableFieldForm"));
  fFieldINForCancel = std::make_unique<TShdTableField>(bField.GetParentObj());
  fField = std::make_unique<TShdTableField>(bField.GetParentObj());
  fFieldINForCancel->CopyInst(bField);
  fField->CopyInst(bField);
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fBasicPage = BuildBasicPage();
  fSizes = std::make_unique<TTableSizesPage>(*this, TableIds());
  fSizes->OnModuleChosen = [this] {
    UpdateGrids();
    Refresh();
    StoreToHistory();
  };
  fSizesScroll = TableScrolled(fSizes->Page(), "SizesScroll");
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  fTabs->addTab(fBasicPage, QString());
  fTabs->addTab(fSizesScroll, QString());
  fTabs->addTab(TableScrolled(fPartition->Page(), "PartitionScroll"), QString());
  fTabs->hide();
  for (QLabel* l : fBasicPage->findChildren<QLabel*>())
    if (l->buddy() != nullptr) l->setWordWrap(true);
  SetCaption(this, "PVTableWithFrame");
  PrepareObject(*fField, kFieldDialogOptions);
}

TTableFieldForm::~TTableFieldForm() { ReleaseEditedObject(); }

int TTableFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TTableFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* table = dynamic_cast<TShdTableField*>(&bObject);
  if (table == nullptr) return mrCancel;
  // The sample table of a zone lies in no object list: it is found among the scene's zones.
  const TShdZone* zone = nullptr;
  if (auto* scene = dynamic_cast<TShdScene*>(table->GetParentObj()))
    for (const auto& z : scene->Zones)
      if (z->SampleField.get() == table) zone = z.get();
  TTableFieldForm dlg(aParent, *table, zone);
  return dlg.Execute();
}

TShdScene* TTableFieldForm::Scene() const { return dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); }

QWidget* TTableFieldForm::BuildBasicPage() {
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

  auto* tableBox = new QGroupBox(page);
  tableBox->setObjectName(QStringLiteral("GlobalTableGroupB"));
  SetCaption(tableBox, "GlobalTableSizes");
  auto* tg = new QGridLayout(tableBox);
  fTableWidth = AddRow(tg, 0, "TableHeight", new QLabel(tableBox), {}, QStringLiteral("TableWidthVLabel"));
  fTableLength = AddRow(tg, 1, "TableLength", new QLabel(tableBox), {}, QStringLiteral("TableLengthVLabel"));
  fTotalArea = AddRow(tg, 2, "SensitiveArea", new QLabel(tableBox), {}, QStringLiteral("TotalAreaVLabel"));
  fRequiredArea = AddRow(tg, 3, "RequiredArea", new QLabel(tableBox), {}, QStringLiteral("RequiredAreaVLabel"));
  fDefByModules = TableLabel(tableBox, "DefByModulesLabel");
  SetCaption(fDefByModules, "DefinedByModules");
  tg->addWidget(fDefByModules, 4, 0, 1, 3);
  fNbOfModules = AddRow(tg, 5, {"NumberOfModules", toCapital}, new QLabel(tableBox), {},
                        QStringLiteral("NbOfModulesVLabel"));
  v->addWidget(tableBox);

  auto* orientBox = new QGroupBox(page);
  orientBox->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(orientBox, {"Orientation", toCapital});
  auto* og = new QGridLayout(orientBox);
  // The tilt's and azimuth's captions say "nominal" on a sloping base line: written at each refresh.
  fTilt = AddEditRow(og, 0, {"Tilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"), 6);
  fTiltUpDown = AddFieldUpDown(og, 0, QStringLiteral("TiltUpDown"));
  fAzimut = AddEditRow(og, 1, {"Azimuth", toCapital}, uiDeg, QStringLiteral("AzimutEdit"), 6);
  fAzimutUpDown = AddFieldUpDown(og, 1, QStringLiteral("AzimutUpDown"));
  fBaseLine = AddEditRow(og, 2, {"BaselineSlope", toCapital}, uiDeg, QStringLiteral("BaseLineEdit"), 6);
  fBaseLineUpDown = AddFieldUpDown(og, 2, QStringLiteral("BaseLineUpDown"));
  fRealTiltAzim = AddRow(og, 3, {"RealTilt_Azimuth", toCapital}, new QLabel(orientBox), {},
                         QStringLiteral("RealTiltAzimVLabel"));
  v->addWidget(orientBox);

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionInScene");
  auto* xg = new QGridLayout(posBox);
  auto* posInfo = TableLabel(posBox, "PositionInfoLabel");
  posInfo->setWordWrap(true);
  SetCaption(posInfo, "ValuesPositioning");
  xg->addWidget(posInfo, 0, 0, 1, 6);
  fX = AddRow(xg, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(xg, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(xg, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  fTiltV = TableLabel(posBox, "TiltVLabel");
  fAzimV = TableLabel(posBox, "AzimVLabel");
  auto* tl = TableLabel(posBox, "TiltLabel2");
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = TableLabel(posBox, "AzimLabel");
  SetCaption(al, {"Azimuth_Short", toCapital});
  auto* by = TableLabel(posBox, "AzByRespectLabel");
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
  return TableScrolled(page, "BasicScroll");
}

void TTableFieldForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  fSizes->SetTexts();
  fPartition->SetTexts();
  // A zone that sets its tables' length to fill it takes this one as the shortest.
  if (fZone != nullptr && fZone->AutoLength) RowCaption(fSizes->LengthEdit())->setText(UiText("MinimumLength"));
  for (int i = 0; i < 3; ++i) SetTabCaption(fTabs, i, kTableTabs[i]);
  if (FormReady()) Refresh();
}

void TTableFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdTableField& f = *fField;
  f.CheckDefByModules(31, 1, kFieldSizeTol);
  std::vector<std::string> sizes;
  if (const TShdSceneContext* sc = f.SceneContext()) sc->ModSizeList(sizes);
  Bind();
  fSizes->Bind(f, sizes);
  fPartition->Bind(f);
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray()) {
    const QString req = FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 1)) + QLatin1Char(' ') +
                        FieldUnit(uim2);
    fRequiredArea->setText(req);
    fSizes->RequiredArea()->setText(req);
  }
  if (fZone != nullptr) {
    SetControlsEnabled({RowCaption(fComment), fComment, RowCaption(fBaseLine), fBaseLine, fBaseLineUpDown.first,
                        fBaseLineUpDown.second, RowCaption(fSizes->OriginCombo()), fSizes->OriginCombo()},
                       false);
    if (fZone->AutoTilt)
      SetControlsEnabled({RowCaption(fTilt), fTilt, fTiltUpDown.first, fTiltUpDown.second}, false);
  }
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them.
  for (int i = 0; i < 3; ++i) SetTabCaption(RightPanel(), i, kTableTabs[i]);
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(fFieldIn.IsNewObj() ? fBasicPage : fSizesScroll);
  Refresh();
  fFieldINForCancel->CopyInst(f);  // The dialog's own history starts from the field as it opened.
  History().Clear();
  StoreToHistory();
  ConnectFieldUndo(*this, [this](const TShdObject& aObj) {
    if (const auto* kept = dynamic_cast<const decltype(fField)::element_type*>(&aObj)) {
      const auto& aKept = *kept;
      fField->CopyInst(aKept);
      fPartition->DefStrModDlg = fField->DefModules == foModules;
      Refresh();
    }
  });
}

void TTableFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdTableField& f = *fField;
  const TPlanCapteurs* plane = Scene() != nullptr ? Scene()->EnIncid_PlanCapteurs() : nullptr;
  // A seasonal-tilt plane turns its modules past the horizontal in one season.
  const double tiltMin = plane != nullptr && plane->FieldType == ftSeasonalTilt ? -20.0 : 0.0;
  c.AddRecString(kTableCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kTableShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  const auto angle = [&c](int aId, double aMin, double aMax, double& aVar, QLineEdit* aEdit,
                          std::pair<QToolButton*, QToolButton*> aUpDown) {
    c.AttachUpDown(c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax}, [&aVar] { return aVar; },
                                 [&aVar](double x) { aVar = x; }, aEdit),
                   aUpDown.first, aUpDown.second, 1.0);
  };
  angle(kTableTiltId, tiltMin, 90.0, f.DInclin, fTilt, fTiltUpDown);
  angle(kTableAzimutId, -180.0, 180.0, f.DAzimut, fAzimut, fAzimutUpDown);
  angle(kTableBaseLineId, -90.0, 90.0, f.BaseSlope, fBaseLine, fBaseLineUpDown);
}

void TTableFieldForm::OnValueChanged() {
  fPartition->OnChanged();
  if (ControlIDChanged(fSizes->Ids().ByModules))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
  // Whatever is changed on the sizes page is the user's choice of module orientation from then on.
  if (RightPanel()->currentWidget() == fSizesScroll) fField->SetModOrientFixed(true);
  fField->StructureChanged();
  Refresh();
  StoreToHistory();
}

void TTableFieldForm::OnChangePage(int aIndex) {
  if (RightPanel()->widget(aIndex) == fSizesScroll) fField->SetModOrientFixed(true);
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TTableFieldForm::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fField->ColorSurf : fField->ColorBord)) return;
  fField->StructureChanged();
  Refresh();
  StoreToHistory();
}

void TTableFieldForm::RebuildView() {
  fField->ConstruitObjet3D();
  fField->StructureChanged();
  View().Nodes().Build(fField.get());
  View().update();
}

void TTableFieldForm::Refresh() {
  TShdTableField& f = *fField;
  fPartition->WriteDefModules();
  fSizes->Refresh();
  const bool byModules = f.IsDefByModules();
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, !f.PVModSizeStr.empty());
  const int nl = f.GetNModInLength(1, kFieldSizeTol), nh = f.GetNModInHeight(1, kFieldSizeTol);
  fNbOfModules->setText(QStringLiteral("%1 x %2 = %3").arg(nl).arg(nh).arg(f.NModInField()));
  const bool real = ShowsRealOrientation(f.BaseSlope);
  RowCaption(fTilt)->setText(UiText(real ? "NominalTilt" : "Tilt", toCapital));
  RowCaption(fAzimut)->setText(UiText(real ? "NominalAzimuth" : "Azimuth", toCapital));
  SetRowVisible(fRealTiltAzim, real);
  fRealTiltAzim->setText(FieldQ(DegStr(TiltBaseSlope(f.DInclin, f.DAzimut, f.BaseSlope), 0, 1)) + QStringLiteral(" / ") +
                         FieldQ(DegStr(AzimBaseSlope(f.DInclin, f.DAzimut, f.BaseSlope, f.SgnLatProjet()), 0, 1)) +
                         QStringLiteral("°"));
  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  const auto coord = [](double x) {
    return FieldQ(ReStr(std::round(x * 1000.0) / 1000.0, 0, 1)) + QLatin1Char(' ') + FieldUnit(uim);
  };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + FieldUnit(uiDeg));
  fAzimV->setText(FieldQ(DegStr(f.DAzimut, 0, 1)) + FieldUnit(uiDeg));
  // The table's outer sizes: the modules' area with its frame.
  fTableWidth->setText(FieldQ(ReStr(f.LargShed + f.Cadre[1] + f.Cadre[3], 0, 2)) + QLatin1Char(' ') + FieldUnit(uim));
  fTableLength->setText(FieldQ(ReStr(f.LongShed + f.Cadre[0] + f.Cadre[2], 0, 2)) + QLatin1Char(' ') + FieldUnit(uim));
  fTotalArea->setText(fSizes->SensitiveArea()->text());
  if (FormReady() && RightPanel()->currentWidget() != nullptr &&
      RightPanel()->currentWidget()->isAncestorOf(fPartition->Page()))
    fPartition->Show(Scene());
  RebuildView();
  UpdateUI();
  TransferController().StoreVariables();
}

bool TTableFieldForm::Differs(const TShdTableField& aRef) const {
  return fField->IsEqual(aRef, 0xFFFFFFFFu, true) != 0;
}

void TTableFieldForm::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  if (TransferController().RestoreVariables() != 0) return;
  RestoreGapTrimmedSizes(*fField, *fFieldINForCancel);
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

void TTableFieldForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  RestoreGapTrimmedSizes(*fField, *fFieldINForCancel);
  if (Differs(fFieldIn) || fFieldIn.IsNewObj()) {
    fFieldIn.CopyInst(*fField);
    fFieldIn.RAZNewObj();
    fFieldIn.ConstruitObjet3D();
    fFieldIn.StructureChanged();
  }
}

void TTableFieldForm::StoreToHistory() {
  TPerspectiveForm::StoreToHistory();
  KeepFieldStep(*this, *fField);
}

}  // namespace tarvik::ui
