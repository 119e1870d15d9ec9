// The module layout editor's choice of tables and their arrangement: the tables box with its arrows, the three
// inner pages of the module arrangement (every table, the tables chosen, the orientation shown) that the same
// fields bind to in turn, and the group that chooses the names written over the tables.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/modulelayout/ml_editor_rules.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/framework/orientation_views.h"

namespace tarvik::ui {

namespace {

// A line's three columns: the name, the width ("x") and the height, the two sizes right-aligned.
constexpr int kMLTablesNameRole = Qt::UserRole + 1;
constexpr int kMLTablesWidthRole = Qt::UserRole + 2;
constexpr int kMLTablesHeightRole = Qt::UserRole + 3;

class TMLTablesLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionViewItem o(aOption);
    initStyleOption(&o, aIndex);
    o.text.clear();
    QStyledItemDelegate::paint(aPainter, o, aIndex);  // the background and the selection
    aPainter->save();
    aPainter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect r = aOption.rect;
    // Columns of 200, 48 and 42 pixels; the name is clipped where the width's column ends. The texts are centred
    // in the line rather than set 13 pixels above its bottom: the line's height follows the style and font here.
    const int nameEnd = std::min(r.width(), 248), widthEnd = std::min(r.width(), 248), heightEnd = std::min(r.width(), 290);
    aPainter->drawText(QRect(r.left() + 1, r.top(), nameEnd - 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       aIndex.data(kMLTablesNameRole).toString());
    aPainter->drawText(QRect(r.left(), r.top(), widthEnd, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                       aIndex.data(kMLTablesWidthRole).toString());
    aPainter->drawText(QRect(r.left(), r.top(), heightEnd, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                       aIndex.data(kMLTablesHeightRole).toString());
    aPainter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    return {294, QStyledItemDelegate::sizeHint(aOption, aIndex).height()};
  }
};

QString MLTablesQ(const std::string& aText) { return QString::fromStdString(aText); }

}  // namespace

QGroupBox* TModuleLayoutForm::BuildTablesBox() {
  auto* box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("MLTablesGroupB"));
  SetCaption(box, "TableChoice");  // with the areas' text, SetComposedCaptions
  auto* row = new QHBoxLayout(box);
  fMLTables = new QComboBox(box);
  fMLTables->setObjectName(QStringLiteral("MLTablesComboB"));
  fMLTables->setItemDelegate(new TMLTablesLineDelegate(fMLTables));
  fMLTables->setMinimumContentsLength(30);
  row->addWidget(fMLTables, 1);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (size_t i = 0; i < fMLTablesArrows.size(); ++i) {
    auto* b = new QToolButton(box);
    b->setObjectName(i == 0 ? QStringLiteral("MLTablesUpDownNext") : QStringLiteral("MLTablesUpDownPrev"));
    b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRaise(true);
    arrows->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, next = i == 0] { OnClickMLTablesUpDown(next); });
    fMLTablesArrows[i] = b;
  }
  row->addLayout(arrows);
  // The tables are rebuilt from the scene by the opening checks only: the button stays hidden and unconnected.
  fFromShadings3D = new QPushButton(box);
  fFromShadings3D->setObjectName(QStringLiteral("FromShadings3DBtn"));
  SetCaption(fFromShadings3D, "GetFrom3DShadings");
  fFromShadings3D->hide();
  row->addWidget(fFromShadings3D);
  connect(fMLTables, &QComboBox::activated, this, [this](int aIndex) {
    if (aIndex < 0) return;
    OnChangeMLTableSel(aIndex + 1, true, true);
    StoreVariables();
  });
  return box;
}

void TModuleLayoutForm::FillMLTablesComboB(int32_t aNoSel) {
  {
    const QSignalBlocker quiet(fMLTables);
    fMLTables->clear();
  }
  if (fLayout.NMLTables() == 0) return;
  OnChangeMLTableSel(std::clamp(aNoSel, int32_t{1}, fLayout.NMLTables()), false, true);
  SyncMLTablesCombo();
}

int32_t TModuleLayoutForm::OnChangeMLTableSel(int32_t aNo, bool aComboUpdate, bool aSetVisible) {
  const int32_t n = fLayout.NMLTables();
  if (n == 0) return 0;
  const int32_t sel = std::clamp(aNo, int32_t{1}, n);
  // The table's own arrangement comes into the fields the inner pages show.
  fLayout.StoreDlgFromTable(sel);
  const TMLTable* t = fLayout.MLTable(sel);
  if (aComboUpdate && t != nullptr) {
    // The drawing follows the table into its orientation, fitted afresh there.
    if (t->NoOrient3D >= 1 && t->NoOrient3D != fLayout.NoOrientSel) {
      fLayout.NoOrientSel = t->NoOrient3D;
      fFitPlot = true;
    }
    const QSignalBlocker quiet(fMLTables);
    if (sel <= fMLTables->count()) fMLTables->setCurrentIndex(sel - 1);
  }
  if (aSetVisible) ShowTableInPlot(sel);
  SelectTableIn3DView();
  return fLayout.NoMLTableSel;
}

void TModuleLayoutForm::ShowTableInPlot(int32_t aNo) {
  const TMLTable* t = fLayout.MLTable(aNo);
  // A drawing about to be fitted afresh shows every table anyway.
  if (t == nullptr || fPlot->AxeY == nullptr || fPlot->NPaint < 1 || fFitPlot) return;
  const TMLAxisWindow w = MLAxisShowing(AxisY(), t->YPlotOrig);
  fPlot->AxeY->ValLow = w.Low;
  fPlot->AxeY->ValUp = w.Up;
  SyncTablesScrollBars();
}

void TModuleLayoutForm::OnClickMLTablesUpDown(bool aNext) {
  const int32_t sel = MLTableStep(fLayout.NoMLTableSel, fLayout.NMLTables(), aNext);
  if (sel < 1) return;
  OnChangeMLTableSel(sel, true, true);
  StoreVariables();
}

void TModuleLayoutForm::SyncMLTablesCombo() {
  // The tables' names and sizes change with the edits: the lines are written again when they differ.
  std::vector<TMLTableLine> lines;
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i) {
    const TMLTable* t = fLayout.MLTable(i);
    lines.push_back(t != nullptr ? MLTableLine(t->Comment, t->MainWidth, t->MainHeight) : TMLTableLine{});
  }
  bool same = fMLTables->count() == static_cast<int>(lines.size());
  for (size_t i = 0; same && i < lines.size(); ++i) {
    const int at = static_cast<int>(i);
    same = fMLTables->itemData(at, kMLTablesNameRole).toString() == MLTablesQ(lines[i].Name) &&
           fMLTables->itemData(at, kMLTablesWidthRole).toString() == MLTablesQ(lines[i].Width) &&
           fMLTables->itemData(at, kMLTablesHeightRole).toString() == MLTablesQ(lines[i].Height);
  }
  const QSignalBlocker quiet(fMLTables);
  if (!same) {
    fMLTables->clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      const TMLTableLine& line = lines[i];
      // The closed box shows the line as one text; the list draws its three columns.
      fMLTables->addItem(MLTablesQ(line.Name + "  " + line.Width + " " + line.Height), static_cast<int>(i) + 1);
      const int at = fMLTables->count() - 1;
      fMLTables->setItemData(at, MLTablesQ(line.Name), kMLTablesNameRole);
      fMLTables->setItemData(at, MLTablesQ(line.Width), kMLTablesWidthRole);
      fMLTables->setItemData(at, MLTablesQ(line.Height), kMLTablesHeightRole);
    }
  }
  if (fLayout.NoMLTableSel >= 1 && fLayout.NoMLTableSel <= fMLTables->count())
    fMLTables->setCurrentIndex(fLayout.NoMLTableSel - 1);
}

void TModuleLayoutForm::BuildFillPage(tMLFillScope aScope) {
  const size_t k = static_cast<size_t>(aScope);
  // The controls of the three pages carry the same names, with "All", nothing or "Orient" at the end.
  const char* suffixes[] = {"All", "", "Orient"};
  const char* pages[] = {"SetAllSubFTab", "SetCurrentSubFTab", "SetOrientSubFTab"};
  const auto name = [&](const char* aStem, const char* aTail) {
    return QLatin1String(aStem) + QLatin1String(suffixes[k]) + QLatin1String(aTail);
  };
  TMLFillControls& p = fFill[k];
  p.Page = new QWidget(fSetModulesPages);
  p.Page->setObjectName(QLatin1String(pages[k]));
  auto* pageBox = new QVBoxLayout(p.Page);
  auto* spacing = new QLabel(p.Page);
  spacing->setObjectName(name("ModSpacing", "Label"));
  SetCaption(spacing, {"ModuleSpacing", toCapital});
  pageBox->addWidget(spacing);
  auto* grid = new QGridLayout;
  pageBox->addLayout(grid);
  // "in X" and "in Y": SetComposedCaptions.
  p.SpacingX = AddEditRow(grid, 0, "InXX", TRowUnit::Text(QStringLiteral("m")), name("ModSpacingX", "Edit"), 0);
  p.SpacingY = AddEditRow(grid, 1, "InXX", TRowUnit::Text(QStringLiteral("m")), name("ModSpacingY", "Edit"), 0);
  auto* orient = new QGroupBox(p.Page);
  SetCaption(orient, {"ModOrient", toCapital});
  auto* oBox = new QHBoxLayout(orient);
  p.Orient = {new QRadioButton(orient), new QRadioButton(orient)};
  p.Orient[0]->setObjectName(name("Landscape", "RadioB"));
  p.Orient[1]->setObjectName(name("Portrait", "RadioB"));
  SetCaption(p.Orient[0], {"Landscape", toCapital});
  SetCaption(p.Orient[1], {"Portrait", toCapital});
  for (QRadioButton* r : p.Orient) oBox->addWidget(r);
  grid->addWidget(orient, 2, 0, 1, 3);
  p.FillGroups = {new QGroupBox(p.Page), new QGroupBox(p.Page)};
  p.FillGroups[0]->setObjectName(name("FillingMode", "GroupB"));
  p.FillGroups[1]->setObjectName(name("FillingModeV", "GroupB"));
  // Both filling groups read "Filling mode": their buttons tell the direction.
  SetCaption(p.FillGroups[0], {"FillingMode", toCapital});
  SetCaption(p.FillGroups[1], {"FillingMode", toCapital});
  auto* xBox = new QVBoxLayout(p.FillGroups[0]);
  auto* yBox = new QVBoxLayout(p.FillGroups[1]);
  const char* fillKeys[] = {"FromLeft", "Centered", "FromRight", "FromBottom", "Centered", "FromTop"};
  const char* fillStems[] = {"FromLeft", "CenteredH", "FromRight", "FromBottom", "CenteredV", "FromTop"};
  for (size_t i = 0; i < p.Fill.size(); ++i) {
    p.Fill[i] = new QRadioButton(p.FillGroups[i < 3 ? 0 : 1]);
    p.Fill[i]->setObjectName(name(fillStems[i], "RadioB"));
    SetCaption(p.Fill[i], {fillKeys[i], toCapital});
    (i < 3 ? xBox : yBox)->addWidget(p.Fill[i]);
  }
  grid->addWidget(p.FillGroups[0], 3, 0);
  grid->addWidget(p.FillGroups[1], 3, 1, 1, 2);
  // The row shift of polygon tables, on the selection page only; it takes the filling groups' place.
  if (aScope == tMLFillScope::Selection) {
    p.RowPaddingRow = new QWidget(p.Page);
    auto* rGrid = new QGridLayout(p.RowPaddingRow);
    rGrid->setContentsMargins(0, 0, 0, 0);
    p.RowPadding = AddEditRow(rGrid, 0, "ShiftRows", TRowUnit::Text(QStringLiteral("m")), QStringLiteral("RowPaddingEdit"), 0);
    grid->addWidget(p.RowPaddingRow, 4, 0, 1, 3);
  }
  const char* setKeys[] = {"SetAllModules", "SetModules", "SetModules"};
  const char* supprKeys[] = {"SupprAllModules", "SupprModules", "SupprModules"};
  const char* setNames[] = {"SetAllModulesBtn", "SetModulesBtn", "SetModulesOrientBtn"};
  const char* supprNames[] = {"SupprAllModulesBtn", "SupprSelModulesBtn", "SupprModulesOrientBtn"};
  auto* modules = new QGroupBox(p.Page);
  modules->setObjectName(name("Modules", "GroupB"));
  SetCaption(modules, {"Modules", toCapital});
  auto* mBox = new QHBoxLayout(modules);
  p.Set = new QPushButton(modules);
  p.Set->setObjectName(QLatin1String(setNames[k]));
  SetCaption(p.Set, {setKeys[k], toCapital});
  p.Suppr = new QPushButton(modules);
  p.Suppr->setObjectName(QLatin1String(supprNames[k]));
  SetCaption(p.Suppr, {supprKeys[k], toCapital});
  mBox->addWidget(p.Set);
  mBox->addWidget(p.Suppr);
  grid->addWidget(modules, 5, 0, 1, 3);
  connect(p.Set, &QPushButton::clicked, this, [this, aScope] { OnClickSetModules(aScope); });
  connect(p.Suppr, &QPushButton::clicked, this, [this, aScope] { OnClickSupprModules(aScope); });
  const char* rowColKeys[] = {"AddRow", "AddColumn", "SupprRow", "SupprColumn"};
  const char* rowColStems[] = {"AddRow", "AddCol", "SupprRow", "SupprCol"};
  const char* rowColTails[] = {"AllBtn", "SelBtn", "OrientBtn"};
  for (size_t i = 0; i < p.RowCol.size(); ++i) {
    p.RowCol[i] = new QPushButton(p.Page);
    p.RowCol[i]->setObjectName(QLatin1String(rowColStems[i]) + QLatin1String(rowColTails[k]));
    SetCaption(p.RowCol[i], {rowColKeys[i], toCapital});
    grid->addWidget(p.RowCol[i], 6 + static_cast<int>(i) / 2, static_cast<int>(i) % 2 == 0 ? 0 : 1);
    static constexpr std::array<void (TModuleLayoutForm::*)(tMLFillScope), 4> kHandlers{
        &TModuleLayoutForm::OnClickAddRow, &TModuleLayoutForm::OnClickAddColumn, &TModuleLayoutForm::OnClickSupprRow,
        &TModuleLayoutForm::OnClickSupprColumn};
    connect(p.RowCol[i], &QPushButton::clicked, this, [this, aScope, i] { (this->*kHandlers[i])(aScope); });
  }
  fSetModulesPages->addTab(p.Page, QString());
  const char* tabs[] = {"FullSystem", "SelectedTables", "ByOrientations"};
  SetTabCaption(fSetModulesPages, static_cast<int>(k), {tabs[k], k == 0 ? toCapital : tTextOptions{0}});
}

tMLFillScope TModuleLayoutForm::ActiveFillScope() const {
  for (size_t k = 0; k < fFill.size(); ++k)
    if (fSetModulesPages->currentWidget() == fFill[k].Page) return static_cast<tMLFillScope>(k);
  return tMLFillScope::All;
}

void TModuleLayoutForm::BindFillPage(tMLFillScope aScope) {
  TTransferController& c = TransferController();
  // The fields show the selected table's arrangement, whichever way it was chosen.
  if (aScope == fBoundScope) {
    c.StoreVariables();
    return;
  }
  const TMLFillControls& p = fFill[static_cast<size_t>(aScope)];
  // The same fields, shown and read back on the inner page in view.
  c.MoveControl(kMLSpacingXId, p.SpacingX);
  c.MoveControl(kMLSpacingYId, p.SpacingY);
  c.MoveControl(kMLLandscapeId, p.Orient[0]);
  c.MoveControl(kMLPortraitId, p.Orient[1]);
  for (int i = 0; i < 3; ++i) {
    c.MoveControl(kMLFromLeftId + i, p.Fill[static_cast<size_t>(i)]);
    c.MoveControl(kMLFromBottomId + i, p.Fill[static_cast<size_t>(i) + 3]);
  }
  fBoundScope = aScope;
  c.StoreVariables();
}

void TModuleLayoutForm::StoreVarFillPages(bool aCanEdit) {
  // The tabs a layout offers; without any the all-tables page stays in view, its tab bar hidden.
  const TMLFillPagesShown shown = MLFillPagesShown(fLayout.NMLTables(), fLayout.NOrientations);
  {
    const QSignalBlocker quiet(fSetModulesPages);
    // A hidden tab hides its page too: without tabs they all stay, the bar hidden over the first.
    for (size_t k = 0; k < fFill.size(); ++k)
      fSetModulesPages->setTabVisible(static_cast<int>(k), !shown.Any() || shown.Shown(static_cast<tMLFillScope>(k)));
    if (!shown.Any()) fSetModulesPages->setCurrentIndex(0);
    else if (!shown.Shown(ActiveFillScope()))
      for (size_t k = 0; k < fFill.size(); ++k)
        if (shown.Shown(static_cast<tMLFillScope>(k))) {
          fSetModulesPages->setCurrentIndex(static_cast<int>(k));
          break;
        }
    fSetModulesPages->tabBar()->setVisible(shown.Any());
  }
  BindFillPage(ActiveFillScope());
  // A polygon table is filled module by module along its rows: the row shift replaces the filling groups.
  const TMLTable* sel = fLayout.MLTableSel();
  const bool poly = sel != nullptr && sel->IsPolyMLTable();
  for (TMLFillControls& p : fFill) {
    for (QPushButton* b : p.RowCol) b->setEnabled(aCanEdit);
    for (QGroupBox* g : p.FillGroups) g->setVisible(!poly);
    if (p.RowPaddingRow != nullptr) p.RowPaddingRow->setVisible(poly);
  }
}

void TModuleLayoutForm::OnChangeSetModulesPageControl() {
  // The inner page's fields show the selected table's arrangement.
  fLayout.StoreDlgFromTable(fLayout.NoMLTableSel);
  StoreVariables();
}

bool TModuleLayoutForm::FillConcerns(tMLFillScope aScope, const TMLTable& aTable, int32_t aNo) const {
  return MLFillConcerns(aScope, aTable.IsSelected, aNo == fLayout.NoMLTableSel, aTable.NoOrient3D, fLayout.NoOrientSel);
}

void TModuleLayoutForm::BuildNamesGroup(QBoxLayout* aColumn) {
  fTablesNames = fToolBar->addAction(QString());
  fTablesNames->setObjectName(QStringLiteral("TablesNamesAction"));
  SetCaption(fTablesNames, "ChangeTablesName");
  fTablesNames->setCheckable(true);
  connect(fTablesNames, &QAction::triggered, this, [this] { OnClickShowNames(); });
  fNamesGroup = new QGroupBox(this);
  fNamesGroup->setObjectName(QStringLiteral("ShowNamesGroupB"));
  SetCaption(fNamesGroup, "ShowingTableNames");
  fNamesGroup->setAutoFillBackground(true);
  fNamesGroup->setStyleSheet(QStringLiteral("#ShowNamesGroupB { background: #dee8f8; }"));
  auto* box = new QVBoxLayout(fNamesGroup);
  const char* names[] = {"NamesDontShowRadioB", "NamesFrom3DRadioB", "NamesFromPosRadioB", "NamesFromPosShortRadioB"};
  const char* keys[] = {"DontShow", "From3DScene", "TablesPositionOrRowCol", "TablesPositionShort"};
  for (size_t i = 0; i < fNamesRadios.size(); ++i) {
    fNamesRadios[i] = new QRadioButton(fNamesGroup);
    fNamesRadios[i]->setObjectName(QLatin1String(names[i]));
    SetCaption(fNamesRadios[i], {keys[i], i == 0 ? toCapital : tTextOptions{0}});
    box->addWidget(fNamesRadios[i]);
  }
  // Offered with the names; the scene's own names are not written from here.
  auto* transfer = new QCheckBox(fNamesGroup);
  transfer->setObjectName(QStringLiteral("NamesTransferTo3DCheckB"));
  SetCaption(transfer, "TransfersTo3DScene");
  box->addWidget(transfer);
  fNamesApply = new QPushButton(fNamesGroup);
  fNamesApply->setObjectName(QStringLiteral("NamesApplyBtn"));
  SetCaption(fNamesApply, {"Apply", toCapital});
  connect(fNamesApply, &QPushButton::clicked, this, [this] { OnClickApplyNames(); });
  box->addWidget(fNamesApply, 0, Qt::AlignRight);
  fNamesGroup->hide();
  aColumn->addWidget(fNamesGroup);
}

void TModuleLayoutForm::SetComposedCaptions() {
  if (auto* box = qobject_cast<QGroupBox*>(fMLTables->parentWidget()))
    box->setTitle(UiText("TableChoice") + QStringLiteral("  (") + UiText("3DSubfieldsAreas") + QLatin1Char(')'));
  for (const TMLFillControls& p : fFill) {
    if (QLabel* x = RowCaption(p.SpacingX)) x->setText(UiText("InXX").replace(QStringLiteral("{1}"), QStringLiteral("X")));
    if (QLabel* y = RowCaption(p.SpacingY)) y->setText(UiText("InXX").replace(QStringLiteral("{1}"), QStringLiteral("Y")));
  }
  if (auto* irrad = findChild<QGroupBox*>(QStringLiteral("IrradGroupB")))
    irrad->setTitle(UiText("Irradiance", toCapital) + QStringLiteral(" (") + UiText("ClearDayModel") + QLatin1Char(')'));
  if (QLabel* diffuse = RowCaption(findChild<QLabel*>(QStringLiteral("IVDiffuseVLabel"))))
    diffuse->setText(UiText("Diffuse", toCapital) + QLatin1Char('+') + UiText("Albedo"));
}

void TModuleLayoutForm::BindNamesGroup() {
  TTransferController& c = TransferController();
  for (size_t i = 0; i < fNamesRadios.size(); ++i)
    c.AddRecInt(kMLNamesDontShowId + static_cast<int>(i), static_cast<int>(i), fLayout.ShowNames, fNamesRadios[i]);
}

void TModuleLayoutForm::SetNamesTexts() { fTablesNames->setToolTip(fTablesNames->text()); }

void TModuleLayoutForm::OnClickShowNames() {
  fNamesGroup->setVisible(!fNamesGroup->isVisible());
  fTablesNames->setChecked(fNamesGroup->isVisible());
  fNamesGroup->raise();
  StoreVariables();
}

void TModuleLayoutForm::OnClickApplyNames() {
  fNamesGroup->hide();
  fTablesNames->setChecked(false);
  StoreVariables();
}

}  // namespace tarvik::ui
