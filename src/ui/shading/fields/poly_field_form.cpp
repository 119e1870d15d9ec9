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
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "project/array/main_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/ml_table.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/poly_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "shading/tools/poly_field_modules_tool.h"
#include "ui/framework/png_image_list.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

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
    : TFieldFormBase(aParent, QStringLiteral("PolyFieldForm"), bField) {
  setObjectName(QStringLiteral("PolyFieldForm"));
  auto working = std::make_unique<TShdPolyField>(bField.GetParentObj());
  fField = working.get();
  TakeCopies(std::move(working), std::make_unique<TShdPolyField>(bField.GetParentObj()));
  // A field without a polygon starts as a rectangle of 10 m x 5 m.
  if (fField->Sommets2D.Count() == 0)
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}, std::pair{10.0, 5.0}, std::pair{0.0, 5.0}})
      fField->Sommets2D.AddXY(x, y);
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this, true);
  fPartition->OnApplied = [this] { Refresh(); };
  AddPages({{fBasicPage, {"BasicParameters", toCapital}},
            {fSizesPage, {"DrawPoly"}},
            {Scrolled(fPartition->Page(), "PartitionScroll"), {"Partition", toCapital}}});
  SetCaption(this, {"PolygonalField", toCapital});
  PrepareObject(*fField, kFieldDialogOptions);
}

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

// ---- Pages ----

QWidget* TPolyFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);
  AddDescriptionBox(v, page);

  auto* tableBox = new QGroupBox(page);
  tableBox->setObjectName(QStringLiteral("GlobalTableGroupB"));
  SetCaption(tableBox, "GlobalTableSizes");
  auto* tg = new QGridLayout(tableBox);
  fTableWidth = AddRow(tg, 0, "GlobalLength", new QLabel(tableBox), {}, QStringLiteral("TableWidthVLabel"));
  fTableLength = AddRow(tg, 1, "GlobalHeight", new QLabel(tableBox), {}, QStringLiteral("TableLengthVLabel"));
  AddAreaRows(tg, tableBox, 2, {"TotalArea", toCapital});
  v->addWidget(tableBox);

  AddOrientationBox(v, page);

  AddPositionBox(v, page, "PositionAndOrientation");
  AddColorRow(v, page);
  v->addStretch();
  return Scrolled(page, "BasicScroll");
}

QWidget* TPolyFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);
  AddDefinitionBox(v, page, "DefinePolygonalField", "BySummits");

  auto* modBox = new QGroupBox(page);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  SetCaption(modBox, "DefineByModules");
  auto* mg = new QGridLayout(modBox);
  const int r = AddModuleSpacingRows(mg, AddModuleRows(mg, modBox), QStringLiteral("Modules"));
  fRowPadding = AddEditRow(mg, r, "ShdRowPadding", uim, QStringLiteral("RowPaddingEdit"), 6);
  v->addWidget(modBox);

  fPointsBox = new QGroupBox(page);
  fPointsBox->setObjectName(QStringLiteral("DrawPointsGroupB"));
  SetCaption(fPointsBox, "DefineBySummits");
  auto* pv = new QVBoxLayout(fPointsBox);
  // A plain table: the points' coordinates are typed in its cells and checked point by point as each cell
  // changes, with each row's own delete icon; a grid of rows, not a tree with column filters.
  fGrid = new QTableWidget(fPointsBox);
  fGrid->setObjectName(QStringLiteral("PointsStringGrid"));
  fGrid->setColumnCount(4);
  fGrid->horizontalHeader()->hide();
  fGrid->verticalHeader()->hide();
  fGrid->setColumnWidth(0, 18);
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
  return Scrolled(page, "SizesScroll");
}

void TPolyFieldForm::SetTextLanguage() {
  TFieldFormBase::SetTextLanguage();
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
  FillModuleChoice();
  f.FillWithModules();
  if (f.IsDefByModules()) f.AdjustToModules(0);
  // The module and the layout the dialog starts from, for the support's reading of a filling that went wrong.
  WriteLogMsg("PV module: " + f.PVModSizeStr + "\r\n" + DisplayStr(f.MLTableP->Modules, 2), "TShdPolyField",
              "OnExecute 2", ltNorm);
  Bind();
  FillGrid();
  fPartition->Bind(f);
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray())
    fRequiredArea->setText(FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 1)) + QLatin1Char(' ') +
                           FieldUnit(uim2));
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  // The modules placed by the mouse, ahead of the vertices' handles; shown with a module size, at work while the
  // modules decide the outline (UpdateUI).
  auto tool = std::make_unique<TGLPolyFieldModulesTool>(fField, &View().ToolViewer().Camera());
  fModulesTool = tool.get();
  fModulesHost = AddTool(std::make_unique<TDispatchedTool<TGLPolyFieldModulesTool>>(&View().ToolViewer(),
                                                                                 &View().Tooltip(), std::move(tool)));
  fModulesHost->Visible = false;
  fModulesHost->Enabled = false;
  fModulesTool->OnModuleAdded = [this] { OnModulesChanged(); };
  fModulesTool->OnModuleDeleted = [this] { OnModulesChanged(); };
  FinishOpening(fFieldIn.IsNewObj() ? fBasicPage : fSizesPage);
}

void TPolyFieldForm::RestoreWorking(const TShdObject& aKept) {
  TFieldFormBase::RestoreWorking(aKept);
  FillGrid();
}

void TPolyFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdPolyField& f = *fField;
  c.AddRecString(kPolyCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kPolyShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  BindOrientation(kPolyTiltId, kPolyAzimutId);
  c.AddRecBit(kPolyByModulesId, kShdDefByModulesBit, f.Calcul, fMod.ByModules);
  c.AddRecBit(kPolyBySummitsId, kShdDefByModulesBit, f.Calcul, fMod.ByOther, tcoInvert);
  c.AddRecEnum(kPolyModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fMod.ModOrient);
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
  // The vertices can be deleted down to three: the icons show only above that. The header row's wipes all the
  // points but three, each point's row deletes that point.
  for (int r = 0; r <= n; ++r) {
    QTableWidgetItem* it = fixed(r, 0, QString());
    if (n > 3) it->setIcon(Icons16().IconOfName(r == 0 ? QStringLiteral("Erase") : QStringLiteral("Delete")));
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

// ---- Handles ----

// The polygon's vertices, dragged in the view; a right click deletes one, a click on an edge adds one there.
std::unique_ptr<TGLObjectVerticesEditTool> TPolyFieldForm::MakeHandleTool() {
  return std::make_unique<TGLPolyFieldEditTool>(fField, &View().ToolViewer().Camera());
}

void TPolyFieldForm::OnHandleMoved() {
  // The modules follow the new outline, as after a vertex typed in the grid.
  fField->StructureChanged();
  fField->FillWithModules();
  FillGrid();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

// The grid shows the vertex where it is dragged; the modules follow when it is let go.
void TPolyFieldForm::OnHandleMoving(int aVertex) {
  const TPoint2D* v = fField->Sommets2D.P(aVertex + 1);
  if (v == nullptr || aVertex + 1 >= fGrid->rowCount()) return;
  const QSignalBlocker block(fGrid);
  fFillingGrid = true;
  for (auto [col, x] : {std::pair{2, v->X}, std::pair{3, v->Y}})
    if (QTableWidgetItem* it = fGrid->item(aVertex + 1, col)) it->setText(FieldQ(ReStr(x, 0, 3)));
  fFillingGrid = false;
}

void TPolyFieldForm::OnHandleDeleted(int aVertex) { DeleteVertex(aVertex); }

// The new vertex is dragged at once: the step is stored when it is let go.
void TPolyFieldForm::OnHandleAdded(int) {
  fField->StructureChanged();
  FillGrid();
  RebuildView();
}

// ---- Modules placed by the mouse ----

void TPolyFieldForm::OnModulesChanged() {
  TShdPolyField& f = *fField;
  // The outline follows the modules placed, then takes the modules that fit it.
  if (f.IsDefByModules()) {
    f.AdjustToModules(0);
    f.FillWithModules();
  }
  f.StructureChanged();
  FillGrid();
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

bool TPolyFieldForm::ModulesToolActive() const {
  return fModulesHost != nullptr && fModulesHost->Visible && fModulesHost->Enabled;
}

bool TPolyFieldForm::VerticesToolActive() const {
  return fHandleHost != nullptr && fHandleHost->Visible && fHandleHost->Enabled;
}

void TPolyFieldForm::UpdateUI(bool aShift, bool aCtrl) {
  if (fModulesHost != nullptr && fHandleHost != nullptr) {
    const bool partition = PartitionShown();
    const bool byModules = fField->IsDefByModules();
    // The mouse edits the field only while no other tool of the view (measures, zoom by rectangle) has it.
    const bool idle = SelectedTool() == tSelectedTool::stNoSelectedTool || SelectedTool() == tSelectedTool::stSelect;
    fModulesHost->Visible = !fField->PVModSizeStr.empty() && !partition;
    fModulesHost->Enabled = byModules && idle;
    fHandleHost->Visible = !byModules && !partition && idle;
    fHandleHost->Enabled = fHandleHost->Visible;
  }
  UpdateUIKeepingHandleCursor(aShift, aCtrl);
  if (fModulesTool != nullptr) ShowModuleGrid();
}

void TPolyFieldForm::UpdateGrids() {
  TFieldFormBase::UpdateGrids();
  if (fModulesTool == nullptr) return;
  TGLPolyFieldModulesTool::TGrid& g = fModulesTool->Grid;
  g.Visible = false;
  // The places of the modules show while the user looks straight at the field with the modules tool at hand.
  const bool shown = fModulesHost->Visible && fField->PVModuleF != nullptr &&
                     View().Nodes().IsViewFacingSelectedFace(View().View().Camera);
  const TPolyModuleGrid cells = PolyModuleGridFor(*fField);
  if (shown && cells.XStep > 0) g = {true, cells.XMin, cells.XMax, cells.XStep, cells.YMin, cells.YMax, cells.YStep};
  ShowModuleGrid();
}

void TPolyFieldForm::ShowModuleGrid() {
  const TGLPolyFieldModulesTool::TGrid& g = fModulesTool->Grid;
  if (!g.Visible) return;
  // In place of the editor's grids, and its cell in the status bar.
  View().View().Grid = false;
  const auto m = [](double aStep) { return FieldQ(ReStr(aStep, 0, 3)) + QLatin1Char(' ') + FieldUnit(uim); };
  StatusPanel(1)->setText(UiText("GridCellSize", toCapital) + QStringLiteral(" : ") + m(g.XStep) +
                          QStringLiteral(" * ") + m(g.YStep));
  View().update();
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
  // "By summits" chosen: the view frames the field's first face, whose summits are now edited; "By modules" chosen:
  // the modules are shown.
  if (ControlIDChanged(kPolyBySummitsId) && !f.IsDefByModules() && !f.Faces().empty()) ZoomOnFace(*f.Faces().front());
  ShowModulesOn(kPolyByModulesId);
  UpdateGrids();
  Refresh();
  StoreToHistory();
}

void TPolyFieldForm::OnChangePVModule() {
  TShdPolyField& f = *fField;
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

void TPolyFieldForm::Refresh() {
  TShdPolyField& f = *fField;
  fPartition->WriteDefModules();
  ReadChosenModule();
  const bool hasSize = !f.PVModSizeStr.empty();
  const bool byModules = f.IsDefByModules();
  fTableWidth->setText(UiText("ToBeCalc"));
  fTableLength->setText(UiText("ToBeCalc"));
  fTotalArea->setText(FieldQ(ReStr(f.SurfActive(), 0, 1)) + QLatin1Char(' ') + FieldUnit(uim2));
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, hasSize);
  fNbOfModules->setText(QString::number(f.NModInField()));
  ShowPositionAndColors(f.DAzimut);
  ShowModuleSizes();
  SetControlsEnabled({RowCaption(fMod.ModOrient), fMod.ModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY), RowCaption(fRowPadding),
                      fRowPadding, RowUnit(fRowPadding)},
                     hasSize);
  // The outline is drawn by its vertices only while the modules do not decide it.
  fGrid->setEnabled(!byModules);
  fPointsBox->setEnabled(!byModules);
  FinishRefresh();
}

}  // namespace tarvik::ui
