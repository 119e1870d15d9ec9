#include "ui/shading/fields/poly_field_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/poly_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/partition_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The captions of the dialog's own pages, ahead of the editor's in the right panel.
const TTextKey kPolyTabs[] = {{"BasicParameters", toCapital}, {"DrawPoly"}, {"Partition", toCapital}};

QScrollArea* PolyScrolled(QWidget* aPage, const char* aName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QLatin1String(aName));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(aPage);
  return scroll;
}

QLabel* PolyLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  return l;
}

// A coordinate typed in the grid: a decimal comma reads as a point; what is no number counts as 0.
double GridNumber(QString aText) {
  bool ok = false;
  const double v = aText.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace

std::function<void(TPolyFieldForm&)>& TPolyFieldForm::OnOpen() {
  static std::function<void(TPolyFieldForm&)> hook;
  return hook;
}

TPolyFieldForm::TPolyFieldForm(QWidget* aParent, TShdPolyField& bField)
    : TPerspectiveForm(aParent, QStringLiteral("PolyFieldForm")), fFieldIn(bField) {
  setObjectName(QStringLiteral("PolyFieldForm"));
  fFieldINForCancel = std::make_unique<TShdPolyField>(bField.GetParentObj());
  fField = std::make_unique<TShdPolyField>(bField.GetParentObj());
  fFieldINForCancel->CopyInst(bField);
  fField->CopyInst(bField);
  // A field without a polygon starts as a rectangle of 10 m x 5 m.
  if (fField->Sommets2D.Count() == 0)
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}, std::pair{10.0, 5.0}, std::pair{0.0, 5.0}})
      fField->Sommets2D.AddXY(x, y);
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("CustomTabs"));
  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this, true);
  fPartition->OnApplied = [this] { Refresh(); };
  fTabs->addTab(fBasicPage, QString());
  fTabs->addTab(fSizesPage, QString());
  fTabs->addTab(PolyScrolled(fPartition->Page(), "PartitionScroll"), QString());
  fTabs->hide();
  for (QWidget* page : {fBasicPage, fSizesPage, fPartition->Page()})
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() != nullptr) l->setWordWrap(true);
  SetCaption(this, {"PolygonalField", toCapital});
  PrepareObject(*fField, kFieldDialogOptions);
}

TPolyFieldForm::~TPolyFieldForm() { ReleaseEditedObject(); }

int TPolyFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TPolyFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdPolyField*>(&bObject);
  if (field == nullptr) return mrCancel;
  TPolyFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

TShdScene* TPolyFieldForm::Scene() const { return dynamic_cast<TShdScene*>(fFieldIn.GetParentObj()); }

// ---- Pages ----

QWidget* TPolyFieldForm::BuildBasicPage() {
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
  fTableWidth = AddRow(tg, 0, "GlobalLength", new QLabel(tableBox), {}, QStringLiteral("TableWidthVLabel"));
  fTableLength = AddRow(tg, 1, "GlobalHeight", new QLabel(tableBox), {}, QStringLiteral("TableLengthVLabel"));
  fTotalArea = AddRow(tg, 2, {"TotalArea", toCapital}, new QLabel(tableBox), {}, QStringLiteral("TotalAreaVLabel"));
  fRequiredArea = AddRow(tg, 3, "RequiredArea", new QLabel(tableBox), {}, QStringLiteral("RequiredAreaVLabel"));
  fDefByModules = PolyLabel(tableBox, "DefByModulesLabel");
  SetCaption(fDefByModules, "DefinedByModules");
  tg->addWidget(fDefByModules, 4, 0, 1, 3);
  fNbOfModules = AddRow(tg, 5, {"NumberOfModules", toCapital}, new QLabel(tableBox), {},
                        QStringLiteral("NbOfModulesVLabel"));
  v->addWidget(tableBox);

  auto* orientBox = new QGroupBox(page);
  orientBox->setObjectName(QStringLiteral("OrientationGroupB"));
  SetCaption(orientBox, {"Orientation", toCapital});
  auto* og = new QGridLayout(orientBox);
  fTilt = AddEditRow(og, 0, {"Tilt", toCapital}, uiDeg, QStringLiteral("TiltEdit"), 6);
  fTiltUpDown = AddFieldUpDown(og, 0, QStringLiteral("TiltUpDown"));
  fAzimut = AddEditRow(og, 1, {"Azimuth", toCapital}, uiDeg, QStringLiteral("AzimutEdit"), 6);
  fAzimutUpDown = AddFieldUpDown(og, 1, QStringLiteral("AzimutUpDown"));
  v->addWidget(orientBox);

  auto* posBox = new QGroupBox(page);
  posBox->setObjectName(QStringLiteral("PositionBox"));
  SetCaption(posBox, "PositionAndOrientation");
  auto* xg = new QGridLayout(posBox);
  auto* posInfo = PolyLabel(posBox, "PositionInfoLabel");
  posInfo->setWordWrap(true);
  SetCaption(posInfo, "ValuesPositioning");
  xg->addWidget(posInfo, 0, 0, 1, 6);
  fX = AddRow(xg, 1, {"XCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("XVLabel"));
  fY = AddRow(xg, 2, {"YCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("YVLabel"));
  fZ = AddRow(xg, 3, {"ZCoord", toCapital}, new QLabel(posBox), {}, QStringLiteral("ZVLabel"));
  fTiltV = PolyLabel(posBox, "TiltVLabel");
  fAzimV = PolyLabel(posBox, "AzimVLabel");
  auto* tl = PolyLabel(posBox, "TiltLabel2");
  SetCaption(tl, {"Tilt_Short", toCapital});
  auto* al = PolyLabel(posBox, "AzimLabel");
  SetCaption(al, {"Azimuth_Short", toCapital});
  auto* by = PolyLabel(posBox, "AzByRespectLabel");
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
  return PolyScrolled(page, "BasicScroll");
}

QWidget* TPolyFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);

  auto* defBox = new QGroupBox(page);
  defBox->setObjectName(QStringLiteral("SizesDefGroupB"));
  SetCaption(defBox, "DefinePolygonalField");
  auto* dv = new QVBoxLayout(defBox);
  fByModules = new QRadioButton(defBox);
  fByModules->setObjectName(QStringLiteral("ByModulesRadioB"));
  fBySummits = new QRadioButton(defBox);
  fBySummits->setObjectName(QStringLiteral("SensitiveAreaRadioB"));
  SetCaption(fBySummits, "BySummits");
  auto* row = new QHBoxLayout;
  row->addWidget(fByModules);
  row->addStretch();
  auto* help = new QToolButton(defBox);
  help->setObjectName(QStringLiteral("FieldDefHelpBtn"));
  help->setText(QStringLiteral("?"));
  connect(help, &QToolButton::clicked, this, [this] { WHelp(kFieldHelpTopic); });
  row->addWidget(help);
  dv->addLayout(row);
  dv->addWidget(fBySummits);
  v->addWidget(defBox);

  auto* modBox = new QGroupBox(page);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  SetCaption(modBox, "DefineByModules");
  auto* mg = new QGridLayout(modBox);
  int r = 0;
  fRefModule = AddRow(mg, r, "ReferencePVModule", new QComboBox(modBox), {}, QStringLiteral("RefModuleCBox"));
  fRefModuleV = PolyLabel(modBox, "RefModuleVLabel");
  mg->addWidget(fRefModuleV, r++, 1);
  fModWidth = AddRow(mg, r++, {"BmModuleWidth", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleWidthVLabel"));
  fModLength = AddRow(mg, r++, {"ModuleLength", toCapital}, new QLabel(modBox), {}, QStringLiteral("ModuleLengthVLabel"));
  fModOrient = AddRow(mg, r++, {"Orientation", toCapital}, new QComboBox(modBox), {}, QStringLiteral("ModuleOrientComboB"));
  fModSpacingX = AddEditRow(mg, r++, "BmModulesHSpacing", uim, QStringLiteral("ModulesHSpacingEdit"), 6);
  fModSpacingY = AddEditRow(mg, r++, "BmModulesVSpacing", uim, QStringLiteral("ModulesVSpacingEdit"), 6);
  fRowPadding = AddEditRow(mg, r++, "ShdRowPadding", uim, QStringLiteral("RowPaddingEdit"), 6);
  v->addWidget(modBox);

  fPointsBox = new QGroupBox(page);
  fPointsBox->setObjectName(QStringLiteral("DrawPointsGroupB"));
  SetCaption(fPointsBox, "DefineBySummits");
  auto* pv = new QVBoxLayout(fPointsBox);
  fGrid = new QTableWidget(fPointsBox);
  fGrid->setObjectName(QStringLiteral("PointsStringGrid"));
  fGrid->setColumnCount(4);
  fGrid->horizontalHeader()->hide();
  fGrid->verticalHeader()->hide();
  fGrid->setColumnWidth(0, 22);
  fGrid->setColumnWidth(1, 74);
  fGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  fGrid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  fGrid->setMinimumHeight(160);
  // The coordinates are typed as soon as a cell is chosen, as in a sheet.
  fGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  connect(fGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) {
    if (aItem != nullptr) OnGridEdited(aItem->row(), aItem->column());
  });
  connect(fGrid, &QTableWidget::currentCellChanged, this, [this] { OnGridCellLeft(); });
  connect(fGrid, &QTableWidget::cellClicked, this, [this](int aRow, int aCol) {
    if (aCol != 0 || fField->Sommets2D.Count() < 4) return;
    DeleteVertex(aRow == 0 ? -1 : aRow - 1);
  });
  pv->addWidget(fGrid);
  v->addWidget(fPointsBox);
  v->addStretch();
  return PolyScrolled(page, "SizesScroll");
}

void TPolyFieldForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  fByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  const int orient = fModOrient->currentIndex();
  fModOrient->clear();
  fModOrient->addItem(UiText("Landscape", toCapital), int(moLandScape));
  fModOrient->addItem(UiText("Portrait", toCapital), int(moPortrait));
  fModOrient->setCurrentIndex(orient);
  fPartition->SetTexts();
  for (int i = 0; i < 3; ++i) SetTabCaption(fTabs, i, kPolyTabs[i]);
  if (FormReady()) {
    FillGrid();
    Refresh();
  }
}

// ---- Opening ----

void TPolyFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdPolyField& f = *fField;
  // A new field with the variant's module takes 5 x 4 landscape modules; an existing one keeps its choice.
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
  f.FillWithModules();
  if (f.IsDefByModules()) f.AdjustToModules(0);
  Bind();
  FillGrid();
  fPartition->Bind(f);
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray())
    fRequiredArea->setText(FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 1)) + QLatin1Char(' ') +
                           FieldUnit(uim2));
  connect(fRefModule, qOverload<int>(&QComboBox::activated), this, [this] { OnChangePVModule(); });
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  // The pages now belong to the right panel, where their captions follow them.
  for (int i = 0; i < 3; ++i) SetTabCaption(RightPanel(), i, kPolyTabs[i]);
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  connect(RightPanel(), &QTabWidget::currentChanged, this, [this](int i) { OnChangePage(i); });
  RightPanel()->setCurrentWidget(fFieldIn.IsNewObj() ? fBasicPage : fSizesPage);
  Refresh();
  fFieldINForCancel->CopyInst(f);  // The dialog's own history starts from the field as it opened.
  History().Clear();
  StoreToHistory();
  ConnectFieldUndo(*this, [this](const TShdObject& aObj) {
    if (const auto* kept = dynamic_cast<const decltype(fField)::element_type*>(&aObj)) {
      const auto& aKept = *kept;
      fField->CopyInst(aKept);
      fPartition->DefStrModDlg = fField->DefModules == foModules;
      FillGrid();
      Refresh();
    }
  });
}

void TPolyFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdPolyField& f = *fField;
  const TPlanCapteurs* plane = Scene() != nullptr ? Scene()->EnIncid_PlanCapteurs() : nullptr;
  // A seasonal-tilt plane turns its modules past the horizontal in one season.
  const double tiltMin = plane != nullptr && plane->FieldType == ftSeasonalTilt ? -20.0 : 0.0;
  c.AddRecString(kPolyCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kPolyShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  c.AttachUpDown(c.AddRecAngle(kPolyTiltId, {.NCar = 6, .NDec = 1, .Min = tiltMin, .Max = 90.0},
                               [&f] { return f.DInclin; }, [&f](double x) { f.DInclin = x; }, fTilt),
                 fTiltUpDown.first, fTiltUpDown.second, 1.0);
  c.AttachUpDown(c.AddRecAngle(kPolyAzimutId, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
                               [&f] { return f.DAzimut; }, [&f](double x) { f.DAzimut = x; }, fAzimut),
                 fAzimutUpDown.first, fAzimutUpDown.second, 1.0);
  c.AddRecBit(kPolyByModulesId, kShdDefByModulesBit, f.Calcul, fByModules);
  c.AddRecBit(kPolyBySummitsId, kShdDefByModulesBit, f.Calcul, fBySummits, tcoInvert);
  c.AddRecEnum(kPolyModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fModOrient);
  const TEditFormat gap{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0};
  c.AddRecReal(kPolyModSpacingXId, gap, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kPolyModSpacingYId, gap, f.ModSpacingY, fModSpacingY);
  c.AddRecReal(kPolyRowPaddingId, gap, f.RowPadding, fRowPadding);
}

// ---- Vertex grid ----

void TPolyFieldForm::FillGrid() {
  const TPoly2D& p = fField->Sommets2D;
  const int n = p.Count();
  fFillingGrid = true;
  const QSignalBlocker block(fGrid);
  fGrid->clearContents();
  fGrid->setRowCount(n + 2);
  const auto fixed = [this](int aRow, int aCol, const QString& aText) {
    auto* it = new QTableWidgetItem(aText);
    it->setFlags(Qt::ItemIsEnabled);
    fGrid->setItem(aRow, aCol, it);
    return it;
  };
  // The vertices can be deleted down to three: the icons show only above that.
  const QIcon del = style()->standardIcon(QStyle::SP_TrashIcon);
  for (int r = 0; r <= n; ++r) {
    QTableWidgetItem* it = fixed(r, 0, QString());
    if (n > 3) it->setIcon(del);
  }
  fixed(0, 1, QString());
  fixed(0, 2, QStringLiteral("       X"));
  fixed(0, 3, QStringLiteral("       Y"));
  for (int r = 1; r <= n; ++r) {
    fixed(r, 1, QStringLiteral("  ") + UiText("Point", toCapital) + QStringLiteral(" #") + QString::number(r));
    const TPoint2D* v = p.P(r);
    fGrid->setItem(r, 2, new QTableWidgetItem(FieldQ(ReStr(v->X, 0, 3))));
    fGrid->setItem(r, 3, new QTableWidgetItem(FieldQ(ReStr(v->Y, 0, 3))));
  }
  fixed(n + 1, 0, QString());
  fixed(n + 1, 1, QString());
  fGrid->setItem(n + 1, 2, new QTableWidgetItem(QString()));
  fGrid->setItem(n + 1, 3, new QTableWidgetItem(QString()));
  fFillingGrid = false;
}

void TPolyFieldForm::OnGridEdited(int aRow, int aCol) {
  if (fFillingGrid || aCol < 2 || aRow < 1) return;
  QTableWidgetItem* it = fGrid->item(aRow, aCol);
  if (it == nullptr || it->text().trimmed().isEmpty()) return;
  TPoly2D& p = fField->Sommets2D;
  if (aRow == p.Count() + 1) {
    // A value typed in the empty last row makes a new vertex at once, at the origin until its other coordinate.
    p.AddXY(0.0, 0.0);
    const QSignalBlocker block(fGrid);
    fFillingGrid = true;
    auto* label = new QTableWidgetItem(QStringLiteral("  ") + UiText("Point", toCapital) + QStringLiteral(" #") +
                                       QString::number(aRow));
    label->setFlags(Qt::ItemIsEnabled);
    fGrid->setItem(aRow, 1, label);
    if (aCol == 2) fGrid->setItem(aRow, 3, new QTableWidgetItem(FieldQ(ReStr(0.0, 0, 3))));
    else fGrid->setItem(aRow, 2, new QTableWidgetItem(FieldQ(ReStr(0.0, 0, 3))));
    fGrid->insertRow(aRow + 1);
    for (int c = 0; c < 2; ++c) {
      auto* f = new QTableWidgetItem(QString());
      f->setFlags(Qt::ItemIsEnabled);
      fGrid->setItem(aRow + 1, c, f);
    }
    fGrid->setItem(aRow + 1, 2, new QTableWidgetItem(QString()));
    fGrid->setItem(aRow + 1, 3, new QTableWidgetItem(QString()));
    fFillingGrid = false;
  }
  TPoint2D* v = p.P(aRow);
  if (v == nullptr) return;
  double& coord = aCol == 2 ? v->X : v->Y;
  const double value = GridNumber(it->text());
  if (value != coord) fPointsGridChangeVal = true;
  coord = value;
  fField->StructureChanged();
  RebuildView();
  UpdateGrids();
}

void TPolyFieldForm::OnGridCellLeft() {
  if (!fPointsGridChangeVal) return;
  fPointsGridChangeVal = false;
  // The modules follow the new outline at once: a polygon left unfilled would show and count the former modules.
  fField->FillWithModules();
  StoreToHistory();
  // Later, not inside the grid's own change of cell: the refill would pull the cells from under it.
  QMetaObject::invokeMethod(this, [this] {
    FillGrid();
    Refresh();
  }, Qt::QueuedConnection);
}

void TPolyFieldForm::DeleteVertex(int aIndex) {
  TPoly2D& p = fField->Sommets2D;
  const int n = p.Count();
  if (n <= 3 || aIndex >= n) return;
  if (aIndex < 0) {
    while (p.Count() > 3) p.DeleteP(p.Count());
  } else {
    p.DeleteP(aIndex + 1);
  }
  fField->StructureChanged();
  fField->FillWithModules();
  FillGrid();
  StoreToHistory();
  Refresh();
}

// ---- Changes ----

void TPolyFieldForm::OnValueChanged() {
  TShdPolyField& f = *fField;
  fPartition->OnChanged();
  f.StructureChanged();
  // The modules placed stay in their grid places under the new module geometry; the polygon then follows them,
  // or they fill the polygon again.
  if (!f.PVModSizeStr.empty()) f.RebuildModules();
  if (f.IsDefByModules()) {
    f.AdjustToModules(0);
    f.FillWithModules();
    FillGrid();
  } else {
    f.FillWithModules();
  }
  if (ControlIDChanged(kPolyByModulesId))
    if (QAction* a = Action("ShowModulesAction"); a != nullptr && !a->isChecked()) a->trigger();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TPolyFieldForm::OnChangePVModule() {
  const int i = fRefModule->currentIndex();
  if (i < 0 || i >= int(fModSizeList.size())) return;
  TShdPolyField& f = *fField;
  f.PVModSizeStr = fModSizeList[size_t(i)];
  f.RebuildModules();
  if (f.IsDefByModules()) {
    f.AdjustToModules(0);
    FillGrid();
  }
  f.StructureChanged();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TPolyFieldForm::OnChangePage(int aIndex) {
  if (RightPanel()->widget(aIndex) == fSizesPage) fField->SetModOrientFixed(true);
  TransferController().ClearActualSender();
  if (FormReady()) Refresh();
}

void TPolyFieldForm::PickColor(bool aSurface) {
  if (!PickFieldColor(this, aSurface ? fField->ColorSurf : fField->ColorBord)) return;
  fField->StructureChanged();
  Refresh();
  StoreToHistory();
}

void TPolyFieldForm::RebuildView() {
  fField->ConstruitObjet3D();
  fField->StructureChanged();
  View().Nodes().Build(fField.get());
  View().update();
}

void TPolyFieldForm::Refresh() {
  TShdPolyField& f = *fField;
  fPartition->WriteDefModules();
  if (fRefModule->isVisibleTo(this) && fRefModule->currentIndex() >= 0 &&
      fRefModule->currentIndex() < int(fModSizeList.size()))
    f.PVModSizeStr = fModSizeList[size_t(fRefModule->currentIndex())];
  const bool hasSize = !f.PVModSizeStr.empty();
  const bool byModules = f.IsDefByModules();
  fTableWidth->setText(UiText("ToBeCalc"));
  fTableLength->setText(UiText("ToBeCalc"));
  fTotalArea->setText(FieldQ(ReStr(f.SurfActive(), 0, 1)) + QLatin1Char(' ') + FieldUnit(uim2));
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, hasSize);
  fNbOfModules->setText(QString::number(f.NModInField()));
  ShowFieldColor(fColorF, f.ColorSurf);
  ShowFieldColor(fColorL, f.ColorBord);
  const auto coord = [](double x) { return FieldQ(ReStr(x, 0, 1)) + QLatin1Char(' ') + FieldUnit(uim); };
  fX->setText(coord(f.DOrigine.X));
  fY->setText(coord(f.DOrigine.Y));
  fZ->setText(coord(f.DOrigine.Z));
  fTiltV->setText(FieldQ(DegStr(f.DInclin, 0, 1)) + FieldUnit(uiDeg));
  fAzimV->setText(FieldQ(DegStr(f.DAzimut, 0, 1)) + FieldUnit(uiDeg));
  fModWidth->setText(FieldQ(ReStr(f.ModWidth(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  fModLength->setText(FieldQ(ReStr(f.ModLength(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  SetControlsEnabled({RowCaption(fModOrient), fModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY), RowCaption(fRowPadding),
                      fRowPadding, RowUnit(fRowPadding)},
                     hasSize);
  // The outline is drawn by its vertices only while the modules do not decide it.
  fGrid->setEnabled(!byModules);
  fPointsBox->setEnabled(!byModules);
  if (FormReady() && RightPanel()->currentWidget() != nullptr &&
      RightPanel()->currentWidget()->isAncestorOf(fPartition->Page()))
    fPartition->Show(Scene());
  RebuildView();
  UpdateUI();
  TransferController().StoreVariables();
}

// ---- Closing ----

bool TPolyFieldForm::Differs(const TShdPolyField& aRef) const { return fField->IsEqual(aRef, 0xFFFFFFFFu, true) != 0; }

void TPolyFieldForm::reject() {
  if (fClosing || !FormReady()) {
    TPerspectiveForm::reject();
    return;
  }
  if (TransferController().RestoreVariables() != 0) return;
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

void TPolyFieldForm::OnAccepted() {
  TPerspectiveForm::OnAccepted();
  if (Differs(fFieldIn) || fFieldIn.IsNewObj()) {
    fFieldIn.CopyInst(*fField);
    fFieldIn.RAZNewObj();
    fFieldIn.ConstruitObjet3D();
    fFieldIn.StructureChanged();
  }
}

void TPolyFieldForm::StoreToHistory() {
  TPerspectiveForm::StoreToHistory();
  KeepFieldStep(*this, *fField);
}

}  // namespace tarvik::ui
