#include "ui/shading/objects/extruded_polygon_form.h"

#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/view3d/view3d_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "shading/elementary/extruded_polygon.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/objects/elem_object_form.h"
#include "ui/shading/objects/objects_rules.h"

namespace tarvik::ui {

namespace {

constexpr int kColDelete = 0;
constexpr int kColX = 2;
constexpr int kColY = 3;

}  // namespace

TShdExtrudedPolygonForm::TShdExtrudedPolygonForm(QWidget* aParent, TShdExtrudedPolygon& bObject)
    : TShdObjectForm(aParent, QStringLiteral("ShdExtrudedPolygonForm"), bObject, {}) {
  setObjectName(QStringLiteral("ShdExtrudedPolygonForm"));
  // A polygon without points starts as a 10 m x 5 m rectangle.
  if (Working().PolyPoints.Count() == 0) {
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}, std::pair{10.0, 5.0}, std::pair{0.0, 5.0}})
      Working().PolyPoints.AddXY(x, y);
    Working().ConstruitObjet3D();
    Working().ClearStructureChange();
    RebuildView();
  }
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EditionTab"));
  auto* v = new QVBoxLayout(page);
  auto* general = new QGroupBox(page);
  general->setObjectName(QStringLiteral("GeneralGroupB"));
  SetCaption(general, "GeneralTab");
  auto* g = new QGridLayout(general);
  fComment = AddEditRow(g, 0, {"Comment_Descr", toCapital}, {}, QStringLiteral("CommentEdit"));
  fHeight = AddEditRow(g, 1, {"Height", toCapital}, uim, QStringLiteral("HeightEdit"));
  v->addWidget(general);
  auto* points = new QGroupBox(page);
  points->setObjectName(QStringLiteral("PointsGroupB"));
  SetCaption(points, {"Points", toCapital});
  auto* pv = new QVBoxLayout(points);
  // A plain table: the points' coordinates are typed in its cells and checked point by point as each cell
  // changes, with each row's own erase and delete icons; a grid of rows, not a tree with column filters.
  fGrid = new QTableWidget(0, 4, points);
  fGrid->setObjectName(QStringLiteral("PolyGrid"));
  fGrid->verticalHeader()->hide();
  fGrid->verticalHeader()->setDefaultSectionSize(20);
  fGrid->setColumnWidth(0, 18);
  fGrid->setColumnWidth(1, 74);
  fGrid->setColumnWidth(2, 50);
  fGrid->setColumnWidth(3, 50);
  fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pv->addWidget(fGrid);
  v->addWidget(points, 1);
  fShadowCasting = new QCheckBox(page);
  fShadowCasting->setObjectName(QStringLiteral("EnableShadowCastingCheckBox"));
  SetCaption(fShadowCasting, "EnableShadowCasting");
  v->addWidget(fShadowCasting);
  fColorF = new QToolButton(page);
  fColorF->setObjectName(QStringLiteral("ColorFBtn"));
  SetCaption(fColorF, {"Color", toCapital});
  v->addWidget(fColorF, 0, Qt::AlignLeft);
  connect(fColorF, &QToolButton::clicked, this, [this] {
    if (PickColor(Working().ColorSurf)) Changed();
  });
  connect(fGrid, &QTableWidget::cellChanged, this, [this](int r, int c) { OnCellEdited(r, c); });
  connect(fGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
    if (c == kColDelete && r < Working().PolyPoints.Count()) DeleteVertex(r);
  });
  connect(fGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c == kColDelete) DeleteVertex(-1);
  });

  AddCustomPage(page, "ObjectDefinition");
  SetCaption(this, "ExtrudedPolygon");
}

TShdExtrudedPolygon& TShdExtrudedPolygonForm::Working() const {
  return static_cast<TShdExtrudedPolygon&>(WorkingObj());
}

int TShdExtrudedPolygonForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* e = dynamic_cast<TShdExtrudedPolygon*>(&bObject);
  if (e == nullptr) return mrCancel;
  TShdExtrudedPolygonForm dlg(aParent, *e);
  return dlg.Execute();
}

void TShdExtrudedPolygonForm::SetTextLanguage() {
  TShdObjectForm::SetTextLanguage();
  if (FormReady()) Refresh();
  else FillPointsGrid();
}

void TShdExtrudedPolygonForm::OnExecute() {
  SetHelpScreen(kExtrudedHelpTopic);
  TShdExtrudedPolygon& f = Working();
  TTransferController& c = TransferController();
  c.AddRecBit(kExtrudedShadowCastingId, kElemShadowCastingBit, f.Calcul, fShadowCasting);
  c.AddRecString(kExtrudedCommentId, 51, f.Comment, fComment);
  // A height is a size: never below the ground it stands on.
  c.AddRecReal(kExtrudedHeightId, {.NCar = 7, .NDec = 3, .Min = 0.0, .Max = kElemMaxSize}, f.Height, fHeight);
  c.OnVariableChanged = [this] { Changed(); };
  FillPointsGrid();
  // The plan is drawn best seen face on: the view's command for it stands in the tool bar.
  if (QAction* a = Action("NormalToFaceViewAction")) a->setVisible(true);
  TShdObjectForm::OnExecute();
  // The polygon is edited by its handles: a click on it chooses no object and the pointer lights none.
  View().ClickSelectable = [](const TGLShdObject&) { return false; };
  View().Highlightable = [](const TGLShdObject&) { return false; };
  Refresh();
}

void TShdExtrudedPolygonForm::LoadUIPrefsItems(const TUIPrefs& aPrefs) {
  TShdObjectForm::LoadUIPrefsItems(aPrefs);
  if (QAction* a = Action("ShowCardinalDirectionsAction")) a->setChecked(false);
  UpdateUI();
}

void TShdExtrudedPolygonForm::FillPointsGrid() {
  fFilling = true;
  const TPoly2D& p = Working().PolyPoints;
  const int n = p.Count();
  fGrid->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("       X"), QStringLiteral("       Y")});
  // The delete icons show only while a point can go (never below three): the header's erases every point after the
  // third, a row's its own point; the polygon field's grid uses the same pictures.
  const QIcon erase = n > 3 ? style()->standardIcon(QStyle::SP_DialogDiscardButton) : QIcon();
  const QIcon del = n > 3 ? style()->standardIcon(QStyle::SP_TrashIcon) : QIcon();
  fGrid->horizontalHeaderItem(kColDelete)->setIcon(erase);
  fGrid->setRowCount(n + 1);
  const QString point = UiText("Point", toCapital);
  for (int r = 0; r <= n; ++r) {
    const auto cell = [this, r](int c, const QString& text, bool editable) {
      auto* it = new QTableWidgetItem(text);
      if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      fGrid->setItem(r, c, it);
      return it;
    };
    const TPoint2D* pt = r < n ? p.P(r + 1) : nullptr;
    cell(kColDelete, QString(), false)->setIcon(pt != nullptr ? del : QIcon());
    cell(1, pt != nullptr ? QStringLiteral("  ") + point + QStringLiteral(" #") + QString::number(r + 1) : QString(),
         false);
    cell(kColX, pt != nullptr ? QString::fromStdString(ReStr(pt->X, 0, 3)) : QString(), true);
    cell(kColY, pt != nullptr ? QString::fromStdString(ReStr(pt->Y, 0, 3)) : QString(), true);
  }
  fFilling = false;
}

void TShdExtrudedPolygonForm::OnCellEdited(int aRow, int aColumn) {
  if (fFilling || (aColumn != kColX && aColumn != kColY)) return;
  const QTableWidgetItem* it = fGrid->item(aRow, aColumn);
  const std::string text = it != nullptr ? it->text().trimmed().toStdString() : std::string();
  if (text.empty()) return;
  // A text that is no number counts as 0, without a message (the grid is typed in freely).
  double v = ValRAlt(text);
  if (!std::isfinite(v)) v = 0.0;
  TPoly2D& p = Working().PolyPoints;
  if (aRow == p.Count()) p.AddXY(0.0, 0.0);
  TPoint2D* pt = p.P(aRow + 1);
  if (pt == nullptr) return;
  double& coord = aColumn == kColX ? pt->X : pt->Y;
  const bool differs = coord != v || aRow + 1 == p.Count();
  coord = v;
  if (differs) Changed();
  else FillPointsGrid();
}

void TShdExtrudedPolygonForm::DeleteVertex(int aIndex) {
  TPoly2D& p = Working().PolyPoints;
  if (p.Count() <= 3 || aIndex >= p.Count()) return;
  if (aIndex < 0) {
    while (p.Count() > 3) p.DeleteP(p.Count());
  } else {
    p.DeleteP(aIndex + 1);
  }
  Changed();
}

void TShdExtrudedPolygonForm::Changed() {
  Working().ConstruitObjet3D();
  Working().StructureChanged();
  RebuildView();
  UpdateGrids();
  StoreToHistory();
  Refresh();
}

void TShdExtrudedPolygonForm::HistoryRestored() { Refresh(); }

std::unique_ptr<TGLObjectVerticesEditTool> TShdExtrudedPolygonForm::MakeHandleTool() {
  return std::make_unique<TGLExtrudedPolyEditTool>(&Working(), &View().ToolViewer().Camera());
}

void TShdExtrudedPolygonForm::HandleChanged(bool aDone) {
  // The grid shows the point as it is dragged; the rest follows once it is let go.
  if (aDone) Refresh();
  else FillPointsGrid();
}

void TShdExtrudedPolygonForm::Refresh() {
  ShowColor(fColorF, Working().ColorSurf);
  FillPointsGrid();
  TransferController().StoreVariables();
  UpdateUI();
}

}  // namespace tarvik::ui
