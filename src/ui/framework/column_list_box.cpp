#include "ui/framework/column_list_box.h"

#include <algorithm>
#include <vector>

#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "base/databases/database_list.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

// The row's background: a field past the columns that begins with "$" and holds a hexadecimal Windows colour
// value (red in the low byte).
bool ColumnListRowColor(const QStringList& aFields, int aNCol, QColor& bColor) {
  if (aFields.size() <= aNCol) return false;
  const QString& last = aFields.last();
  if (last.size() < 2 || last.size() > 9 || !last.startsWith(QLatin1Char('$'))) return false;
  bool ok = false;
  const uint32_t c = last.mid(1).toUInt(&ok, 16);
  if (!ok) return false;
  bColor = QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
  return true;
}

}  // namespace

TColumnListBox::TColumnListBox(QWidget* aParent) : QTreeView(aParent) {
  fModel = new QStandardItemModel(this);
  setModel(fModel);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(true);
  header()->viewport()->installEventFilter(this);
  connect(header(), &QHeaderView::sectionResized, this, [this] { OnSectionResized(); });
  SayWhenEmpty(this);
}

void TColumnListBox::SetColBox(TListColBox* aBox) {
  fBox = aBox;
  Refill();
}

int TColumnListBox::ObjectOfRow(int aRow) const {
  if (fBox == nullptr || aRow < 0 || aRow >= static_cast<int>(fBox->Items.size())) return 0;
  return fBox->Items[aRow].Object;
}

void TColumnListBox::Refill() {
  fFilling = true;
  const QSignalBlocker block(selectionModel());
  fModel->clear();
  if (fBox == nullptr) {
    fFilling = false;
    return;
  }
  const int nCol = std::max(1, fBox->NColDef);
  fModel->setColumnCount(nCol);
  QStringList titles;
  for (int c = 0; c < nCol; ++c)
    titles << (c < static_cast<int>(fBox->Titles.size()) ? QString::fromStdString(fBox->Titles[c]).trimmed() : QString());
  fModel->setHorizontalHeaderLabels(titles);
  // A list of names without column titles (a folder's files) shows no empty title row over them.
  setHeaderHidden(std::all_of(titles.cbegin(), titles.cend(), [](const QString& t) { return t.isEmpty(); }));
  for (const TListItem& row : fBox->Items) {
    QStringList fields = QString::fromStdString(row.Text).split(QLatin1Char(';'));
    QColor color;
    const bool coloured = ColumnListRowColor(fields, nCol, color);
    while (fields.size() > nCol) fields.removeLast();
    while (fields.size() < nCol) fields.append(QString());
    QList<QStandardItem*> items;
    for (const QString& f : fields) {
      auto* item = new QStandardItem(f.trimmed());
      item->setData(row.Object, Qt::UserRole);
      if (coloured) {
        item->setBackground(color);
        item->setForeground(Qt::black);
      }
      items << item;
    }
    fModel->appendRow(items);
  }
  // A column is at least as wide as its title and its rows' texts: the widths the list records are pixels of the
  // font it was laid out for, and a larger font would cut them.
  for (int k = 1; k < nCol && k < static_cast<int>(fBox->ColWidths.size()); ++k)
    if (fBox->ColWidths[k] > 0)
      header()->resizeSection(k - 1, std::max({fBox->ColWidths[k], sizeHintForColumn(k - 1),
                                               header()->sectionSizeHint(k - 1)}));
  const TListControl* lb = fBox->ListBox;
  if (lb != nullptr && lb->MultiSelect) {
    for (int r = 0; r < fModel->rowCount(); ++r)
      if (lb->Selected(r))
        selectionModel()->select(fModel->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  } else {
    const int current = fBox->GetItemIndex();
    if (current >= 0 && current < fModel->rowCount()) {
      const QModelIndex i = fModel->index(current, 0);
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      scrollTo(i);
    }
  }
  fFilling = false;
  OnSectionResized();
}

void TColumnListBox::OnSectionResized() {
  // Before the list has laid out its columns the one column shown is only the whole width: recording it would
  // take it for the first column's width once the columns come.
  if (fFilling || fBox == nullptr || fBox->NColDef <= 1) return;
  std::vector<int> widths;
  for (int c = 0; c < header()->count(); ++c) widths.push_back(header()->sectionSize(c));
  if (fBox->ResizeListBox(widths, header()->viewport()->width())) viewport()->update();
}

void TColumnListBox::resizeEvent(QResizeEvent* aEvent) {
  QTreeView::resizeEvent(aEvent);
  const int oldWidth = aEvent->oldSize().width();
  if (fBox == nullptr || fFilling || fBox->NColDef < 2 || oldWidth <= 0) return;
  const int n = std::min(fBox->NColDef, 10);
  if (n > header()->count() || !fBox->ResizeStringGridWidth(oldWidth, aEvent->size().width())) return;
  header()->resizeSection(n - 2, fBox->ColWidths[n - 1]);  // the last takes what is left, and all are recorded
}

QString TColumnListBox::EmptyText() { return UiText("UiListEmpty"); }

void SayWhenEmpty(QAbstractItemView* aView) {
  if (aView == nullptr || aView->model() == nullptr) return;
  // Over the rows' area, where the rows would be: gone as soon as the list has one.
  auto* note = new QLabel(aView->viewport());
  note->setObjectName(QStringLiteral("EmptyListNote"));
  note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  note->setWordWrap(true);
  note->setEnabled(false);  // the disabled text's colour: a remark, not an entry
  note->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(aView->viewport());
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(note);
  layout->addStretch(1);
  QAbstractItemModel* model = aView->model();
  const QPointer<QLabel> guard(note);
  const auto update = [guard, model] {
    if (!guard) return;
    guard->setText(TColumnListBox::EmptyText());
    guard->setVisible(model->rowCount() == 0);
  };
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    QObject::connect(model, signal, note, update);
  QObject::connect(model, &QAbstractItemModel::modelReset, note, update);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, note, update);
  update();
}

bool TColumnListBox::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == header()->viewport() && aEvent->type() == QEvent::MouseButtonPress && fBox != nullptr) {
    auto* e = static_cast<QMouseEvent*>(aEvent);
    const QPoint p = e->position().toPoint();
    fBox->NoColTri = fBox->NoTitreMouseDown(p.x() + header()->offset(), p.y(), header()->height() + 1);
    if (fBox->OnMouseDown) fBox->OnMouseDown();
    if (fBox->NoColTri > 0 && OnTitleClick) OnTitleClick(fBox->NoColTri);
  }
  return QTreeView::eventFilter(aWatched, aEvent);
}

}  // namespace tarvik::ui
