/*
 * Keeps, per column of a tree, the source nodes that the column's filter hides, and lets the user
 * choose them in a popup opened from a funnel in the header. The proxy stores these sets in
 * fFiltered and derives fHiddenBy, the columns hiding each node; a change sets fHiddenDirty and
 * the next query rebuilds it. The header gets a column's entries from ColumnValues and hands an
 * accepted choice to ApplyColumnChoice. The view opens editors by click, and its commitData
 * spreads one edit over the selected rows unless the delegate's LastMessage tells of a refusal. It
 * also lets handlers place a drop and walks the enabled nodes in display order.
 */
#include "ui/framework/filter_tree.h"

#include <algorithm>
#include <set>
#include <vector>

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolTip>

#include "ui/framework/popup_form.h"

namespace tarvik::ui {

// ---- Proxy ----

void TColumnFilterProxy::setSourceModel(QAbstractItemModel* aModel) {
  // The old model may live on after the switch; still connected, its signals would mark and prune
  // state that belongs to the new model.
  if (QAbstractItemModel* old = sourceModel()) disconnect(old, nullptr, this, nullptr);
  // The stored nodes are indexes into the old model and mean nothing in the new one, so a change
  // of model drops all column filters.
  fFiltered.clear();
  fHiddenDirty = true;
  if (aModel != nullptr) {
    // The rows are about to move: what hides which row is looked up afresh before they are filtered again.
    auto dirty = [this] { fHiddenDirty = true; };
    // These connections are made before the base class makes its own in setSourceModel below. Qt
    // calls slots in the order of connection, so the flag is set before the base class reacts to
    // the same signal and filters rows.
    connect(aModel, &QAbstractItemModel::rowsAboutToBeInserted, this, dirty);
    connect(aModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, dirty);
    connect(aModel, &QAbstractItemModel::rowsAboutToBeMoved, this, dirty);
    connect(aModel, &QAbstractItemModel::layoutAboutToBeChanged, this, dirty);
    // A reset invalidates the persistent indexes, so the filters cannot be carried over and are
    // dropped as a whole.
    connect(aModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
      fFiltered.clear();
      fHiddenDirty = true;
    });
    // By the time rowsRemoved is emitted, the persistent indexes of the removed rows have turned
    // invalid, which is how PruneRemoved recognises them.
    connect(aModel, &QAbstractItemModel::rowsRemoved, this, [this] { PruneRemoved(); });
  }
  QSortFilterProxyModel::setSourceModel(aModel);
}

// Drops the nodes that went with removed rows. A column left with no node loses its entry too,
// because IsFiltered and IsColumnFiltered test only whether entries exist and would otherwise
// report a filter that hides nothing.
void TColumnFilterProxy::PruneRemoved() {
  for (auto& [column, nodes] : fFiltered) nodes.removeIf([](const QPersistentModelIndex& n) { return !n.isValid(); });
  std::erase_if(fFiltered, [](const auto& aColumn) { return aColumn.second.empty(); });
  fHiddenDirty = true;
}

// Turns "column to nodes" into "node to columns": with node N in the sets of columns 0 and 2,
// fHiddenBy[N] becomes {0, 2}. Each list has to be ascending, since GetFiltered and ColumnValues
// search it with binary_search. The keys are plain indexes, not persistent ones, so the table
// holds only until rows move; the signals connected in setSourceModel mark it dirty then.
void TColumnFilterProxy::RebuildHidden() const {
  fHiddenBy.clear();
  for (const auto& [column, nodes] : fFiltered)
    for (const QPersistentModelIndex& n : nodes)
      if (n.isValid()) fHiddenBy[QModelIndex(n)].push_back(column);
  fHiddenDirty = false;
}

// Switching off keeps the sets in fFiltered, so switching on again brings the same rows back under
// the same filters.
void TColumnFilterProxy::SetFilter(bool aOn) {
  if (aOn == fFilterOn) return;
  fFilterOn = aOn;
  invalidate();
}

// Reports the stored state even while the filter is switched off, unlike GetFilteredColumns.
// SetFiltered relies on that to see whether there is anything to change.
bool TColumnFilterProxy::GetFiltered(int aColumn, const QModelIndex& aSourceNode) const {
  if (!aSourceNode.isValid() || !fFiltered.contains(aColumn)) return false;
  if (fHiddenDirty) RebuildHidden();
  // Nodes are stored by their column 0 index, so an index of any cell in the row has to be brought
  // there before the lookup.
  const auto f = fHiddenBy.constFind(aSourceNode.siblingAtColumn(0));
  return f != fHiddenBy.cend() && std::binary_search(f->begin(), f->end(), aColumn);
}

// Hides or shows one node on behalf of one column. A call that changes nothing returns early and
// costs no refiltering.
void TColumnFilterProxy::SetFiltered(int aColumn, const QModelIndex& aSourceNode, bool aValue) {
  if (!aSourceNode.isValid() || GetFiltered(aColumn, aSourceNode) == aValue) return;
  const QModelIndex node = aSourceNode.siblingAtColumn(0);
  QSet<QPersistentModelIndex>& nodes = fFiltered[aColumn];
  if (aValue) nodes.insert(QPersistentModelIndex(node));
  else nodes.remove(QPersistentModelIndex(node));
  // An empty set must not stay behind: its mere presence would make the column count as filtered.
  if (nodes.empty()) fFiltered.erase(aColumn);
  fHiddenDirty = true;
  invalidateRowsFilter();
}

void TColumnFilterProxy::ClearFiltered(int aColumn) {
  // erase returns the number of entries removed; 0 means the column had no filter, and the rows
  // need not be filtered again.
  if (fFiltered.erase(aColumn) == 0) return;
  fHiddenDirty = true;
  invalidate();
}

// The columns that hide the node at present, in ascending order. The list is empty while the
// filter is off, so callers then see each node as shown.
std::vector<int> TColumnFilterProxy::GetFilteredColumns(const QModelIndex& aSourceNode) const {
  if (!fFilterOn || !aSourceNode.isValid()) return {};
  if (fHiddenDirty) RebuildHidden();
  const auto f = fHiddenBy.constFind(aSourceNode.siblingAtColumn(0));
  return f == fHiddenBy.cend() ? std::vector<int>() : *f;
}

bool TColumnFilterProxy::IsFiltered() const { return fFilterOn && !fFiltered.empty(); }

bool TColumnFilterProxy::IsColumnFiltered(int aColumn) const { return fFilterOn && fFiltered.contains(aColumn); }

void TColumnFilterProxy::ClearFilteredColumns() {
  // Cleared whether the filter is on or not: switched on later, it hides nothing cleared now.
  if (fFiltered.empty()) return;
  fFiltered.clear();
  fHiddenDirty = true;
  invalidate();
}

// Visits the source model's nodes, hidden ones included, a parent before its children and siblings
// by row, passing the column 0 index. Children the model would fetch on demand are not fetched
// here, so nodes not yet loaded are not visited.
void TColumnFilterProxy::ForEachNode(const std::function<void(const QModelIndex&)>& aVisit) const {
  const QAbstractItemModel* src = sourceModel();
  if (src == nullptr) return;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& aParent) {
    for (int r = 0; r < src->rowCount(aParent); ++r) {
      const QModelIndex node = src->index(r, 0, aParent);
      aVisit(node);
      walk(node);
    }
  };
  walk(QModelIndex());
}

// Replaces the column's filter: a node is hidden when its display text is not among aValues. With
// nodes "A", "B", "C" and aValues {"A"}, "B" and "C" are hidden; an empty aValues hides all nodes.
void TColumnFilterProxy::SetColumnFilter(int aColumn, const std::set<QString>& aValues) {
  QSet<QPersistentModelIndex> hidden;
  ForEachNode([&](const QModelIndex& aNode) {
    if (!aValues.contains(aNode.siblingAtColumn(aColumn).data(Qt::DisplayRole).toString()))
      hidden.insert(QPersistentModelIndex(aNode));
  });
  if (hidden.empty()) fFiltered.erase(aColumn);
  else fFiltered[aColumn] = std::move(hidden);
  fHiddenDirty = true;
  invalidate();
}

// An empty function takes the column's comparison away. Nothing is refreshed here; ColumnValues
// looks the comparison up each time it builds the list.
void TColumnFilterProxy::SetColumnComparison(int aColumn, TNodeLess aLess) {
  if (aLess) fComparisons[aColumn] = std::move(aLess);
  else fComparisons.erase(aColumn);
}

std::vector<TFilterItem> TColumnFilterProxy::ColumnValues(
    int aColumn, const std::function<void(const QModelIndex&, TFilterItem&)>& aAdjust) const {
  // Per key, the first node that is shown or hidden by this column decides the line's check. The lines come in
  // the tree's order: a column without its own comparison calls every pair equal, and the stable sort keeps them.
  std::vector<TFilterItem> items;
  // Runs parallel to items: firstNode[i] is the cell that gave items[i]. The comparison works on
  // nodes, not on texts, and needs it.
  std::vector<QPersistentModelIndex> firstNode;
  std::set<QString> listed;
  ForEachNode([&](const QModelIndex& aNode) {
    const QModelIndex cell = aNode.siblingAtColumn(aColumn);
    TFilterItem item;
    item.Visible = true;
    item.Draws = fdCaption | fdImage;
    item.Caption = cell.data(Qt::DisplayRole).toString();
    item.Key = item.Caption;
    item.Image = qvariant_cast<QIcon>(cell.data(Qt::DecorationRole));
    // The handler sees the finished default entry and may change its caption or key or set Visible
    // to false, so the tests that follow have to come after it.
    if (aAdjust) aAdjust(aNode, item);
    if (!item.Visible) return;
    // Empty when nothing hides the node or the filter is off. If {1, 3} hides it and this is
    // column 3, the entry is offered unchecked; if this is column 2, the node is skipped.
    const std::vector<int> by = GetFilteredColumns(aNode);
    const bool byThis = std::binary_search(by.begin(), by.end(), aColumn);
    if (!by.empty() && !byThis) return;  // only other columns hide it
    // A second node with the same key adds no line. The key is entered after the skip above, so a
    // node hidden by other columns alone does not use it up for a later one.
    if (!listed.insert(item.KeyOrText()).second) return;
    item.Checked = by.empty();
    firstNode.emplace_back(cell);
    items.push_back(std::move(item));
  });
  if (const auto less = fComparisons.find(aColumn); less != fComparisons.end()) {
    // Positions are sorted instead of the entries, because items and firstNode must stay aligned
    // while comparing. An order of {2, 0, 1} afterwards means that items[2] comes first.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return less->second(firstNode[a], firstNode[b]); });
    std::vector<TFilterItem> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
  }
  return items;
}

// Applies the popup's choice to nodes whose key was offered: checked ones are shown, the rest
// hidden. With "A", "B", "C" offered and "A" checked, nodes of "B" and "C" join the set, those of
// "A" leave it, and a node of "D" keeps its state.
void TColumnFilterProxy::ApplyColumnChoice(int aColumn, const std::set<QString>& aOffered,
                                           const std::set<QString>& aChecked,
                                           const std::function<std::optional<QString>(const QModelIndex&)>& aKeyOf) {
  // Creates the entry if the column had none; the check after the walk removes it again when it
  // stays or becomes empty.
  QSet<QPersistentModelIndex>& nodes = fFiltered[aColumn];
  ForEachNode([&](const QModelIndex& aNode) {
    // Three answers are told apart: no value leaves the node alone, an empty key stands for the
    // cell's display text, and any other key is compared as given.
    const std::optional<QString> given = aKeyOf ? aKeyOf(aNode) : std::optional<QString>(QString());
    if (!given) return;
    QString key = *given;
    if (key.isEmpty()) key = aNode.siblingAtColumn(aColumn).data(Qt::DisplayRole).toString();
    if (!aOffered.contains(key)) return;
    if (aChecked.contains(key)) nodes.remove(QPersistentModelIndex(aNode));
    else nodes.insert(QPersistentModelIndex(aNode));
  });
  if (nodes.empty()) fFiltered.erase(aColumn);
  fHiddenDirty = true;
  invalidate();
}

// A row is rejected if any column hides it; otherwise the base class's own filter still has its
// say. This runs for each row being filtered, hence the prepared table instead of a search through
// each column's set.
bool TColumnFilterProxy::filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const {
  if (fFilterOn && !fFiltered.empty()) {
    if (fHiddenDirty) RebuildHidden();
    if (fHiddenBy.contains(sourceModel()->index(aSourceRow, 0, aSourceParent))) return false;
  }
  return QSortFilterProxyModel::filterAcceptsRow(aSourceRow, aSourceParent);
}

// ---- Header ----

TFilterHeader::TFilterHeader(TColumnFilterProxy* aProxy, QWidget* aParent)
    : QHeaderView(Qt::Horizontal, aParent), fProxy(aProxy) {
  setSectionsClickable(true);
  setMinimumHeight(TMultiEditTreeView::kDefaultHeaderHeight);
  setMaximumHeight(kHeaderMaxHeight);
  setSortIndicatorShown(true);
  setStretchLastSection(true);  // as the header a tree makes for itself
  // Without tracking, move events arrive only while a button is held, and the funnel could not
  // appear under a resting pointer.
  setMouseTracking(true);
}

// Mouse moves come in quick succession; the repaint is limited to those that reach another column.
void TFilterHeader::SetHoverColumn(int aColumn) {
  if (aColumn == fHoverColumn) return;
  fHoverColumn = aColumn;
  viewport()->update();
}

void TFilterHeader::mouseMoveEvent(QMouseEvent* aEvent) {
  SetHoverColumn(logicalIndexAt(aEvent->position().toPoint()));
  QHeaderView::mouseMoveEvent(aEvent);
}

void TFilterHeader::leaveEvent(QEvent* aEvent) {
  // -1 is also what logicalIndexAt gives beside the sections, so it stands for "no column"
  // throughout.
  SetHoverColumn(-1);
  QHeaderView::leaveEvent(aEvent);
}

void TFilterHeader::SetFilter(bool aOn) {
  fProxy->SetFilter(aOn);
  viewport()->update();
}

// The set holds the exceptions, so a column can be filtered until it is named here with false.
void TFilterHeader::SetFilterable(int aColumn, bool aFilterable) {
  if (aFilterable) fNotFilterable.erase(aColumn);
  else fNotFilterable.insert(aColumn);
  viewport()->update();
}

// Places the funnel at the top right of its section, one pixel in from the edge. A section at 100
// with a width of 80 ends at 180, so x is 179 less the funnel's width.
QPoint TFilterHeader::GlyphOrigin(int aLogicalIndex) const {
  const int right = sectionViewportPosition(aLogicalIndex) + sectionSize(aLogicalIndex);
  return {right - kFilterGlyphSize.width() - 1, 0};
}

QRect TFilterHeader::MarkRect(int aLogicalIndex) const {
  // The null rectangle means "no funnel": paintSection skips drawing, a press cannot fall inside
  // it, and OpenFilter falls back to the section's middle.
  if (!fProxy->Filter() || fNotFilterable.contains(aLogicalIndex)) return {};
  // The funnel's hit rectangle: from two pixels up and left of the funnel, the funnel's size, edges included.
  return {GlyphOrigin(aLogicalIndex) - QPoint(2, 2), kFilterGlyphSize + QSize(1, 1)};
}

void TFilterHeader::paintSection(QPainter* aPainter, const QRect& aRect, int aLogicalIndex) const {
  aPainter->save();
  // The section painter may leave pen, brush or font changed; the save and restore around it keep
  // that from the funnel drawn next.
  QHeaderView::paintSection(aPainter, aRect, aLogicalIndex);
  aPainter->restore();
  // A gray funnel; a column that filters nothing shows it only under the pointer, one that filters shows it always,
  // with a small tick beside it.
  const bool filtered = fProxy->IsColumnFiltered(aLogicalIndex);
  if (MarkRect(aLogicalIndex).isNull() || (!filtered && aLogicalIndex != fHoverColumn)) return;
  QPoint origin = GlyphOrigin(aLogicalIndex);
  if (fPressedColumn == aLogicalIndex) origin += QPoint(1, 1);
  auto polygon = [origin](std::initializer_list<QPoint> aPoints) {
    QPolygon p;
    // The shapes are given on a half-size grid and doubled here: the corner {6, 0} lands 12 pixels
    // right of the origin.
    for (const QPoint& q : aPoints) p << origin + q * 2;
    return p;
  };
  aPainter->save();
  // At this size smoothing would blur the edges of the slanted lines.
  aPainter->setRenderHint(QPainter::Antialiasing, false);
  aPainter->setPen(QPen(kFilterGlyphColor, 1));
  aPainter->setBrush(kFilterGlyphColor);
  aPainter->drawPolygon(polygon({{1, 0}, {3, 2}, {3, 4}, {4, 4}, {4, 2}, {6, 0}}));
  if (filtered) aPainter->drawPolygon(polygon({{0, 3}, {1, 4}, {2, 3}}));
  aPainter->restore();
}

void TFilterHeader::mousePressEvent(QMouseEvent* aEvent) {
  const int column = logicalIndexAt(aEvent->position().toPoint());
  // A press on the funnel ends here and does not reach the base class, so it neither sorts the
  // column nor starts dragging or resizing a section.
  if (column >= 0 && aEvent->button() == Qt::LeftButton && MarkRect(column).contains(aEvent->position().toPoint())) {
    OpenFilter(column, aEvent->position().toPoint());
    return;
  }
  // A pressed section draws its funnel a pixel down and right, as the section's caption moves.
  if (aEvent->button() == Qt::LeftButton && column >= 0) {
    fPressedColumn = column;
    viewport()->update();
  }
  QHeaderView::mousePressEvent(aEvent);
}

void TFilterHeader::mouseReleaseEvent(QMouseEvent* aEvent) {
  // Reset on the release of any button and wherever the pointer is by then, so the funnel cannot
  // stay drawn as pressed.
  if (fPressedColumn >= 0) {
    fPressedColumn = -1;
    viewport()->update();
  }
  QHeaderView::mouseReleaseEvent(aEvent);
}

// Fills the popup with the column's values, stores what to do when it closes, and shows it at aAt.
// A negative coordinate in aAt means that no point was clicked.
void TFilterHeader::OpenFilter(int aLogicalIndex, const QPoint& aAt) {
  if (!fProxy->Filter()) return;
  // One popup, made at first use and owned by the header, serves all columns; its column, items
  // and callback are therefore set anew at each opening.
  if (fPopup == nullptr) fPopup = new TFilterPopupForm(this);
  auto adjust = [this, aLogicalIndex](const QModelIndex& aNode, TFilterItem& bItem) {
    if (OnFilterPopupAddItem) OnFilterPopupAddItem(aNode, aLogicalIndex, bItem);
  };
  const std::vector<TFilterItem> items = fProxy->ColumnValues(aLogicalIndex, adjust);
  fPopup->SetColumn(aLogicalIndex);
  fPopup->SetItems(items);
  fPopup->WaitCursor = (FilterOptions & hfoWaitCursor) != 0;
  // The callback runs after this method has returned, so the column, the adjusting function and
  // the items are captured by copy.
  fPopup->OnCloseUp = [this, aLogicalIndex, adjust, items](bool aAccepted) {
    if (!aAccepted) return;
    // A node's key as OnFilterPopupGetKey gives it (empty: its text) or, without that event, as its entry gave it;
    // a node left out of the popup (a heading ...) is no value of the column and keeps its state, whatever its text.
    auto keyOf = [this, &adjust, aLogicalIndex](const QModelIndex& aNode) -> std::optional<QString> {
      TFilterItem item;
      item.Visible = true;
      item.Draws = fdCaption | fdImage;
      item.Caption = aNode.siblingAtColumn(aLogicalIndex).data(Qt::DisplayRole).toString();
      // The same handler that shaped the entries runs again for each node, so that node and entry
      // arrive at the same key even where the handler replaced it.
      adjust(aNode, item);
      if (!item.Visible) return std::nullopt;
      if (!OnFilterPopupGetKey) return item.KeyOrText();
      QString key;
      OnFilterPopupGetKey(aNode, aLogicalIndex, key);
      return key;
    };
    const std::set<QString> checked = fPopup->CheckedValues();
    // Offered and checked keys are both passed: a key that is offered but not checked gets hidden,
    // while a key that was not offered is left alone.
    fProxy->ApplyColumnChoice(aLogicalIndex, fPopup->OfferedValues(), checked, keyOf);
    viewport()->update();
    if (!OnFilterPopupCloseUp) return;
    std::map<QString, TFilterItem> byKey;
    // Each entry is copied, since the captured list is constant inside the callback. Its Checked
    // is brought up to date before the handler gets the map.
    for (TFilterItem item : items)
      if (item.Visible) {
        item.Checked = checked.contains(item.KeyOrText());
        byKey.emplace(item.KeyOrText(), std::move(item));
      }
    OnFilterPopupCloseUp(aLogicalIndex, byKey);
  };
  // The popup's corner is the point clicked; from the keyboard, the funnel's middle, as a click on it would.
  QPoint at = aAt;
  // For a section at 100 with a width of 80 and no funnel, the popup opens at x = 140, half way
  // down the header.
  if (at.x() < 0 || at.y() < 0) {
    const QRect mark = MarkRect(aLogicalIndex);
    at = mark.isNull() ? QPoint(sectionViewportPosition(aLogicalIndex) + sectionSize(aLogicalIndex) / 2, height() / 2)
                       : mark.center();
  }
  // Fired once the entries are in place and just before the popup shows.
  if (OnFilterPopupPopUp) OnFilterPopupPopUp(aLogicalIndex);
  fPopup->PopUp(viewport()->mapToGlobal(at));
}

// ---- Delegates ----

TValueEditDelegate::TValueEditDelegate(const TValueFormat& aFormat, QObject* aParent)
    : QStyledItemDelegate(aParent), fFormat(aFormat) {}

// Only values that convert to a number are formatted; text that is no number falls back to the
// standard display.
QString TValueEditDelegate::displayText(const QVariant& aValue, const QLocale& aLocale) const {
  bool ok = false;
  const double v = aValue.toDouble(&ok);
  return ok ? QString::fromStdString(ValueText(v, fFormat)) : QStyledItemDelegate::displayText(aValue, aLocale);
}

QWidget* TValueEditDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* edit = new QLineEdit(aParent);
  edit->setFrame(true);
  return edit;
}

void TValueEditDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const {
  static_cast<QLineEdit*>(aEditor)->setText(QString::fromStdString(ValueText(aIndex.data(Qt::EditRole).toDouble(), fFormat)));
}

void TValueEditDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const {
  double v = aIndex.data(Qt::EditRole).toDouble();
  bool changed = false;
  std::string why;
  // Cleared on each attempt. commitData takes a non-empty message as a refusal, and a stale one
  // would stop the next valid edit from reaching the other selected rows.
  fLastMessage.clear();
  if (!RestoreValue(static_cast<QLineEdit*>(aEditor)->text().toStdString(), fFormat, v, changed, &why)) {
    fLastMessage = QString::fromStdString(why);
    return;
  }
  // An edit that leaves the value as it was writes nothing, so the model announces no change.
  if (changed) aModel->setData(aIndex, v, Qt::EditRole);
}

TListEditDelegate::TListEditDelegate(const QStringList& aItems, QObject* aParent)
    : QStyledItemDelegate(aParent), fItems(aItems) {}

QWidget* TListEditDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* combo = new QComboBox(aParent);
  combo->addItems(fItems);
  // createEditor is const, but the two signals are not, hence the cast for emitting them.
  auto* self = const_cast<TListEditDelegate*>(this);
  // activated comes from a choice by the user, not from setCurrentIndex, so filling the editor in
  // setEditorData does not commit it. Picking an entry commits and closes in one step, without a
  // further key.
  connect(combo, &QComboBox::activated, self, [self, combo] {
    emit self->commitData(combo);
    emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
  });
  // The list drops down as editing begins, once the editor stands over its cell.
  QTimer::singleShot(0, combo, [combo] {
    if (combo->isVisible()) combo->showPopup();
  });
  return combo;
}

void TListEditDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const {
  auto* combo = static_cast<QComboBox*>(aEditor);
  // findText gives -1 for a value that is not in the list; the combo then shows no choice, and
  // setModelData writes nothing unless one is made.
  combo->setCurrentIndex(combo->findText(aIndex.data(Qt::EditRole).toString()));
}

void TListEditDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const {
  const auto* combo = static_cast<QComboBox*>(aEditor);
  if (combo->currentIndex() >= 0) aModel->setData(aIndex, combo->currentText(), Qt::EditRole);
}

QWidget* TRenameEditDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* edit = new QLineEdit(aParent);
  edit->setFrame(true);
  return edit;
}

void TRenameEditDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const {
  static_cast<QLineEdit*>(aEditor)->setText(aIndex.data(Qt::EditRole).toString());
}

void TRenameEditDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const {
  // Blanks at both ends are dropped before comparing, so " Name " typed over "Name" counts as
  // unchanged and is not even validated.
  const QString name = static_cast<QLineEdit*>(aEditor)->text().trimmed();
  fLastMessage.clear();
  if (name == aIndex.data(Qt::EditRole).toString()) return;
  QString why;
  // Without a validating handler any changed name goes to the model, an empty one included.
  if (OnValidateRename && !OnValidateRename(aIndex, name, &why)) {
    // commitData recognises a refused rename by this text being non-empty, so a handler that
    // refuses has to give a reason.
    fLastMessage = why;
    if (OnRefused) OnRefused(aIndex, why);
    return;
  }
  aModel->setData(aIndex, name, Qt::EditRole);
}

// ---- TMultiEditTreeView ----

namespace {

// The tree's own delegate: the rows get their default height.
class TFilterTreeRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QSize s = QStyledItemDelegate::sizeHint(aOption, aIndex);
    // The default height is a lower limit: a large font or icon can still make the row taller.
    s.setHeight(std::max(s.height(), TMultiEditTreeView::kDefaultNodeHeight));
    return s;
  }
};

}  // namespace

TMultiEditTreeView::TMultiEditTreeView(QWidget* aParent) : QTreeView(aParent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The view does not take ownership of a delegate; passing the view as its parent is what gets it
  // deleted.
  setItemDelegate(new TFilterTreeRowDelegate(this));
  header()->setMinimumHeight(kDefaultHeaderHeight);
  header()->setMaximumHeight(TFilterHeader::kHeaderMaxHeight);
}

// Shows the full text of a cell as its tool tip when the column is too narrow for it. Cells with a
// tool tip of their own, and all other events, go to the base class.
bool TMultiEditTreeView::viewportEvent(QEvent* aEvent) {
  if (aEvent->type() != QEvent::ToolTip) return QTreeView::viewportEvent(aEvent);
  const auto* help = static_cast<QHelpEvent*>(aEvent);
  const QModelIndex at = indexAt(help->pos());
  if (!at.isValid() || at.data(Qt::ToolTipRole).isValid()) return QTreeView::viewportEvent(aEvent);
  const QString text = at.data(Qt::DisplayRole).toString();
  const QRect cell = visualRect(at);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = cell;
  // The width the cell's own delegate asks for, so that icon, margins and formatted text count,
  // not the bare string.
  const QSize needed = itemDelegateForIndex(at)->sizeHint(option, at);
  if (!text.isEmpty() && needed.width() > cell.width()) QToolTip::showText(help->globalPos(), text, viewport(), cell);
  else QToolTip::hideText();
  // The event is reported as handled even when nothing is shown, which keeps the base class from
  // adding a tip of its own.
  return true;
}

// Finds the first column whose header carries the tag. The answer is -1 for no tree, no model or
// no match, and callers have to test for it.
int GetTreeColumnIndexByTag(const QTreeView* aTree, int aTag) {
  const QAbstractItemModel* m = aTree != nullptr ? aTree->model() : nullptr;
  if (m == nullptr) return -1;
  for (int c = 0; c < m->columnCount(aTree->rootIndex()); ++c) {
    const QVariant tag = m->headerData(c, Qt::Horizontal, kColumnTagRole);
    // The isValid test matters for tag 0: a header without a tag converts to 0 and would match it.
    if (tag.isValid() && tag.toInt() == aTag) return c;
  }
  return -1;
}

// Does not write to the model itself: OnNewValue is where the value gets stored. The cell is
// repainted afterwards, with or without a handler.
void TMultiEditTreeView::SetValue(const QModelIndex& aCell, const QVariant& aValue) {
  if (OnNewValue) OnNewValue(aCell, aValue);
  update(aCell);
}

// Adds to the editable columns; earlier calls stay in force. Entries are column numbers or, with
// aUseTag, header tags. Without a model the column count is 0 and all entries are skipped, so the
// model has to be set first.
void TMultiEditTreeView::SetEditableColumns(const std::vector<int>& aColumns, bool aUseTag) {
  const int n = model() != nullptr ? model()->columnCount(rootIndex()) : 0;
  for (const int entry : aColumns) {
    const int column = aUseTag ? GetTreeColumnIndexByTag(this, entry) : entry;
    if (column < 0 || column >= n) continue;
    // Set only once an entry has proved valid, so a list without a usable column leaves the state
    // as it was.
    fEditableSet = true;
    fEditableColumns.insert(column);
  }
}

// The inner part of a cell that shows the frame and takes the click. A cell at x 100, 80 wide and
// 20 high gives x 103, 73 wide and 16 high. mousePressEvent, paintEvent and PlaceEditor all ask
// here, so a handler's change applies to all three alike.
QRect TMultiEditTreeView::EditRect(const QModelIndex& aCell) const {
  const QRect cell = visualRect(aCell);
  QRect r = cell.adjusted(3, 2, -4, -2);
  if (OnGetEditRect) OnGetEditRect(aCell, cell, r);
  return r;
}

bool TMultiEditTreeView::edit(const QModelIndex& aIndex, EditTrigger aTrigger, QEvent* aEvent) {
  // Checked here because the keys, the base class and this class's own clicks all start editing
  // through this method.
  if (aIndex.isValid() && !ColumnEditable(aIndex.column())) return false;
  // A cell that edits by a click takes the dialog's value from the edit key too, as a click gives it (a click's
  // own double-click trigger is left out: the press has applied it already).
  if (aIndex.isValid() && (aTrigger == EditKeyPressed || aTrigger == AnyKeyPressed) &&
      (editTriggers() & aTrigger) != 0 && (aIndex.flags() & Qt::ItemIsEditable) != 0 &&
      dynamic_cast<TValueEditLink*>(itemDelegateForIndex(aIndex)) != nullptr) {
    const QVariant value = GetValue(aIndex);
    // An invalid value means there is nothing to apply; the cell stays as it is and the edit
    // counts as not started.
    if (!value.isValid()) return false;
    SetValue(aIndex, value);
    return true;
  }
  if (!QTreeView::edit(aIndex, aTrigger, aEvent)) return false;
  // The base class has laid the editor over the whole cell by now, so moving it into the frame has
  // to follow.
  PlaceEditor(aIndex);
  return true;
}

void TMultiEditTreeView::PlaceEditor(const QModelIndex& aCell) {
  // Does nothing unless an editor is open and click editing is on; otherwise the base class's
  // placement stands.
  if (!EditOnClick || !aCell.isValid() || state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(aCell)) editor->setGeometry(EditRect(aCell).adjusted(0, 0, 1, 0));
}

void TMultiEditTreeView::updateEditorGeometries() {
  // The base class puts open editors back over their full cells on scrolling or resizing, so the
  // frame placement is repeated after it.
  QTreeView::updateEditorGeometries();
  PlaceEditor(currentIndex());
}

// Decides between an edit of all selected rows, an edit of one cell, a value applied at once, and
// a plain selection click. Any press first forgets an unfinished edit of several rows.
void TMultiEditTreeView::mousePressEvent(QMouseEvent* aEvent) {
  fMultiPress = false;
  fMultiRows.clear();
  fMultiEdited = QPersistentModelIndex();
  const QModelIndex at = indexAt(aEvent->position().toPoint());
  // Read before the base class sees the press, which may reduce the selection to the clicked row.
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  const bool plain = (aEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
  if (MultiEdit && EditOnClick && aEvent->button() == Qt::LeftButton && at.isValid() && rows.size() > 1 &&
      selectionModel()->isRowSelected(at.row(), at.parent()) && (at.flags() & Qt::ItemIsEditable) != 0 &&
      ColumnEditable(at.column())) {
    // The selection stays for any press on an editable cell of a selected row, keys held or not, so that neither a
    // click just beside the cell's frame nor a Ctrl or Shift click drops the rows the user chose for the edit; only
    // a plain press inside the frame starts the edit, meant for every selected row.
    fMultiPress = true;
    // NoUpdate moves the current cell without touching the selection. It comes before the rows are
    // recorded because leaving a cell can close its editor, and closeEditor clears the record.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    aEvent->accept();
    if (!plain || !EditRect(at).contains(aEvent->position().toPoint())) return;
    // Recorded before the editor opens, so commitData has the rows at hand whenever the edit ends.
    fMultiRows = rows;
    fMultiEdited = at;
    edit(at);
    return;
  }
  QTreeView::mousePressEvent(aEvent);
  // Worked out after the base class has handled the press, so selection and current cell are
  // already those of the click.
  const bool cellEditable = at.isValid() && (at.flags() & Qt::ItemIsEditable) && ColumnEditable(at.column());
  if (EditOnClick && plain && aEvent->button() == Qt::LeftButton && cellEditable &&
      dynamic_cast<TValueEditLink*>(itemDelegateForIndex(at)) == nullptr &&
      EditRect(at).contains(aEvent->position().toPoint())) {
    // AllEditTriggers opens the editor whatever edit triggers the view is set to.
    edit(at, QAbstractItemView::AllEditTriggers, nullptr);
    return;
  }
  // A click on a cell that edits by a click applies the dialog's value at once. Such a cell opens no editor and
  // shows no frame to aim at, so the whole cell takes the plain click, with or without EditOnClick, as a check cell
  // toggles wherever it is clicked.
  if (plain && aEvent->button() == Qt::LeftButton && at.isValid() && (at.flags() & Qt::ItemIsEditable) &&
      ColumnEditable(at.column()) && dynamic_cast<TValueEditLink*>(itemDelegateForIndex(at)) != nullptr)
    if (const QVariant value = GetValue(at); value.isValid()) SetValue(at, value);
}

void TMultiEditTreeView::mouseReleaseEvent(QMouseEvent* aEvent) {
  // The base class did not get the matching press; given the release alone, it could still change
  // the selection that was just kept.
  if (fMultiPress) {
    fMultiPress = false;
    aEvent->accept();
    return;
  }
  QTreeView::mouseReleaseEvent(aEvent);
}

namespace {

// The delegate refused the text its editor committed last (a number it cannot read, a name it may not take).
bool FilterTreeEditRefused(const QAbstractItemDelegate* aDelegate) {
  // Only these two delegates report refusals. With any other, the committed value counts as taken.
  if (const auto* values = dynamic_cast<const TValueEditDelegate*>(aDelegate)) return !values->LastMessage().isEmpty();
  if (const auto* names = dynamic_cast<const TRenameEditDelegate*>(aDelegate)) return !names->LastMessage().isEmpty();
  return false;
}

}  // namespace

void TMultiEditTreeView::commitData(QWidget* aEditor) {
  // Must come first: it makes the delegate write to the model and set its message, and both are
  // read below.
  QTreeView::commitData(aEditor);
  // Only the editor of the cell the edit of several rows began on, and only a text its cell took: a refused one
  // leaves the other rows as they are (rather than giving them the edited row's old value).
  const bool multi = MultiEdit && fMultiEdited.isValid() && fMultiRows.size() >= 2 && indexWidget(fMultiEdited) == aEditor;
  if (!multi || FilterTreeEditRefused(itemDelegateForIndex(fMultiEdited))) {
    fMultiRows.clear();
    fMultiEdited = QPersistentModelIndex();
    return;
  }
  const QModelIndex edited = fMultiEdited;
  QModelIndexList others;
  for (const QModelIndex& r : fMultiRows) {
    // The edited row got its value from the delegate and must not be written a second time.
    if (r.row() == edited.row() && r.parent() == edited.parent()) continue;
    // The recorded indexes are those of the rows' first column; the value belongs in the edited
    // column of each row.
    const QModelIndex cell = r.sibling(r.row(), edited.column());
    if (cell.isValid() && (cell.flags() & Qt::ItemIsEditable) != 0) others << cell;
  }
  // Cleared before the handler or the model is called, so that a commit caused by either does not
  // spread the value again.
  fMultiRows.clear();
  fMultiEdited = QPersistentModelIndex();
  // A handler replaces the default spreading altogether: it gets the edited cell and the other
  // cells and writes what it sees fit.
  if (OnMultiEdit) {
    OnMultiEdit(edited, others);
    return;
  }
  // Read back from the model rather than from the editor, so the other rows get the value in the
  // form the model stored.
  const QVariant value = edited.data(Qt::EditRole);
  for (const QModelIndex& cell : others) model()->setData(cell, value, Qt::EditRole);
}

// Makes the next and previous hints of the Tab keys move by row within the same column, instead of
// to the neighbouring cell. On the first or last row the edit just ends.
void TMultiEditTreeView::closeEditor(QWidget* aEditor, QAbstractItemDelegate::EndEditHint aHint) {
  // The edit of several rows ends with its editor, committed or not: a later edit is of its own cell only.
  fMultiRows.clear();
  fMultiEdited = QPersistentModelIndex();
  const bool next = aHint == QAbstractItemDelegate::EditNextItem;
  if (!next && aHint != QAbstractItemDelegate::EditPreviousItem) {
    QTreeView::closeEditor(aEditor, aHint);
    return;
  }
  // Taken before the editor closes, while the current cell is still the one that was edited.
  const QModelIndex from = currentIndex();
  // NoHint keeps the base class from moving on by its own rule; the move follows below.
  QTreeView::closeEditor(aEditor, QAbstractItemDelegate::NoHint);
  const QModelIndex to = next ? indexBelow(from) : indexAbove(from);
  if (!to.isValid()) return;
  setCurrentIndex(to);
  // If the cell reached cannot be edited, it merely becomes current; no search for a later
  // editable row takes place.
  if ((to.flags() & Qt::ItemIsEditable) != 0 && ColumnEditable(to.column())) edit(to, AllEditTriggers, nullptr);
}

// The node's row over the full width of the viewport, whatever column and indentation the index
// has, so handlers can compare heights and draw right across.
QRect TMultiEditTreeView::DropNodeRect(const QModelIndex& aNode) const {
  if (!aNode.isValid()) return {};
  const QRect r = visualRect(aNode);
  return {0, r.top(), viewport()->width(), r.height()};
}

// Starts from the view's own idea of the place and lets the handler replace it through mode. The
// base class must have handled a drag move before, since that updates dropIndicatorPosition. The
// result is kept in fDropNode and fDropMode for painting and for the drop.
TDropMode TMultiEditTreeView::DetermineDropMode(const QPoint& aPoint) {
  TDropMode mode = dmNowhere;
  switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem: mode = dmAbove; break;
    case QAbstractItemView::BelowItem: mode = dmBelow; break;
    case QAbstractItemView::OnItem: mode = dmOnNode; break;
    case QAbstractItemView::OnViewport: mode = dmNowhere; break;
  }
  const QModelIndex node = indexAt(aPoint);
  if (OnDragDetermineDropMode) OnDragDetermineDropMode(aPoint, node, DropNodeRect(node), mode);
  fDropNode = node.sibling(node.row(), 0);
  fDropMode = mode;
  return mode;
}

void TMultiEditTreeView::EndDropMark() {
  fDropActive = false;
  fDropMode = dmNowhere;
  fDropNode = QPersistentModelIndex();
  viewport()->update();
}

void TMultiEditTreeView::dragMoveEvent(QDragMoveEvent* aEvent) {
  QTreeView::dragMoveEvent(aEvent);
  if (!aEvent->isAccepted()) {
    EndDropMark();
    return;
  }
  const QPoint p = aEvent->position().toPoint();
  // A handler can refuse a node by answering dmNowhere. Over empty space dmNowhere is no refusal:
  // the drop then goes to the root.
  if (DetermineDropMode(p) == dmNowhere && fDropNode.isValid()) aEvent->ignore();
  fDropActive = true;
  viewport()->update();
}

void TMultiEditTreeView::dragLeaveEvent(QDragLeaveEvent* aEvent) {
  QTreeView::dragLeaveEvent(aEvent);
  EndDropMark();
}

// Without a handler the base class does the whole drop. With one, the place is turned into the row
// and parent that dropMimeData expects.
void TMultiEditTreeView::dropEvent(QDropEvent* aEvent) {
  if (!OnDragDetermineDropMode || model() == nullptr) {
    QTreeView::dropEvent(aEvent);
    EndDropMark();
    return;
  }
  // The place the dialog chose, which may differ from the view's own.
  const TDropMode mode = DetermineDropMode(aEvent->position().toPoint());
  const QModelIndex node = fDropNode;
  // Row -1 means "onto the parent", with no particular place. For a node in row 3, above gives row
  // 3 and below gives row 4, both under its parent; on the node gives row -1 with the node itself
  // as parent.
  int row = -1;
  QModelIndex parent = rootIndex();
  switch (mode) {
    case dmAbove: row = node.row(); parent = node.parent(); break;
    case dmBelow: row = node.row() + 1; parent = node.parent(); break;
    case dmOnNode: parent = node; break;
    case dmNowhere: break;
  }
  // An internal move stays a move even if the event proposes a copy, for example with Ctrl held.
  const Qt::DropAction action = dragDropMode() == QAbstractItemView::InternalMove ? Qt::MoveAction : aEvent->dropAction();
  const bool refused = mode == dmNowhere && node.isValid();
  if (!refused && model()->dropMimeData(aEvent->mimeData(), action, row, 0, parent)) {
    // The source of the drag learns from this which action was carried out, and a source that
    // moves removes its rows accordingly.
    aEvent->setDropAction(action);
    aEvent->accept();
  } else {
    aEvent->ignore();
  }
  // The base class ends scrolling and the dragging state in its own dropEvent, which was not
  // called on this path.
  stopAutoScroll();
  setState(NoState);
  EndDropMark();
}

void TMultiEditTreeView::paintEvent(QPaintEvent* aEvent) {
  // Only one of the two paints the mark. The view keeps its indicator on while dragging: it places the pointer
  // against a row with it.
  const bool own = fDropActive && OnDragPaintDropMark && showDropIndicator();
  if (own) setDropIndicatorShown(false);
  QTreeView::paintEvent(aEvent);
  if (own) setDropIndicatorShown(true);
  if (EditOnClick && model() != nullptr) {
    // The frame of every editable cell in sight: where a click edits.
    QPainter frame(viewport());
    // An outline one pixel wide covers one pixel more than its rectangle each way, hence the
    // smaller rectangle below: drawing 72 by 15 fills the 73 by 16 of the frame. This painter ends
    // with the block, before the one for the drop mark opens on the same viewport.
    frame.setPen(QPen(Qt::black, 1));
    frame.setBrush(Qt::NoBrush);
    // Begins at the topmost row in sight and stops below the viewport, so the cost depends on the
    // rows shown and not on the size of the tree.
    for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
      if (visualRect(row).top() > viewport()->height()) break;
      for (int c = 0; c < model()->columnCount(row.parent()); ++c) {
        const QModelIndex cell = row.siblingAtColumn(c);
        if ((cell.flags() & Qt::ItemIsEditable) && ColumnEditable(c) && !isColumnHidden(c))
          frame.drawRect(EditRect(cell).adjusted(0, 0, -1, -1));
      }
    }
  }
  if (!fDropActive || !OnDragPaintDropMark) return;
  QPainter p(viewport());
  const QColor c = DropMarkColor.isValid() ? DropMarkColor : palette().color(QPalette::Highlight);
  OnDragPaintDropMark(p, fDropNode, DropNodeRect(fDropNode), fDropMode, c);
}

// ---- Enabled navigation ----

bool TMultiEditTreeView::IsRoot(const QModelIndex& aNode) const {
  return !aNode.isValid() || aNode == rootIndex();
}

// Disabled nodes and rows hidden in the view are both passed over; the root counts as enabled.
bool TMultiEditTreeView::NodeEnabled(const QModelIndex& aNode) const {
  return IsRoot(aNode) || ((aNode.flags() & Qt::ItemIsEnabled) && !isRowHidden(aNode.row(), aNode.parent()));
}

bool TMultiEditTreeView::Expanded(const QModelIndex& aNode) const { return IsRoot(aNode) || isExpanded(aNode); }

// With aInit the children are fetched before counting; without it a node not yet loaded counts 0.
// The methods ending in NoInit pass false.
int TMultiEditTreeView::ChildCount(const QModelIndex& aNode, bool aInit) const {
  QAbstractItemModel* m = model();
  if (m == nullptr) return 0;
  const QModelIndex parent = IsRoot(aNode) ? rootIndex() : aNode;
  // A node whose children come on demand gets them now (the model is ours to ask: fetching changes no data).
  if (aInit && m->hasChildren(parent) && m->rowCount(parent) == 0 && m->canFetchMore(parent)) m->fetchMore(parent);
  return m->rowCount(parent);
}

// Looks from aFrom in one direction; aStep is 1 or -1. Among rows 0 to 4 with 2 and 3 disabled,
// going on from row 1 gives row 4. The result is invalid when none is left.
QModelIndex TMultiEditTreeView::EnabledSibling(const QModelIndex& aFrom, int aStep) const {
  if (IsRoot(aFrom)) return {};
  const QModelIndex parent = aFrom.parent();
  const int n = model()->rowCount(parent);
  for (int r = aFrom.row() + aStep; r >= 0 && r < n; r += aStep) {
    const QModelIndex s = model()->index(r, 0, parent);
    if (NodeEnabled(s)) return s;
  }
  return {};
}

QModelIndex TMultiEditTreeView::GetNextEnabledSibling(const QModelIndex& aNode) const {
  return EnabledSibling(aNode.siblingAtColumn(0), 1);
}

QModelIndex TMultiEditTreeView::GetPreviousEnabledSibling(const QModelIndex& aNode) const {
  return EnabledSibling(aNode.siblingAtColumn(0), -1);
}

// True when all ancestors are enabled and expanded. The node itself is not tested; FullyEnabled
// adds that.
bool TMultiEditTreeView::EnabledPath(const QModelIndex& aNode) const {
  if (IsRoot(aNode)) return true;
  for (QModelIndex p = aNode.parent(); !IsRoot(p); p = p.parent())
    if (!NodeEnabled(p) || !isExpanded(p)) return false;
  return true;
}

bool TMultiEditTreeView::FullyEnabled(const QModelIndex& aNode) const {
  return NodeEnabled(aNode) && EnabledPath(aNode);
}

// The nearest ancestor that can be seen, passing over those inside closed or disabled branches. An
// invalid result reads as the root, which is how NextEnabled and PreviousEnabled use it.
QModelIndex TMultiEditTreeView::GetEnabledParent(const QModelIndex& aNode) const {
  if (IsRoot(aNode)) return {};
  for (QModelIndex p = aNode.parent(); !IsRoot(p); p = p.parent())
    if (FullyEnabled(p)) return p;
  return {};
}

// Works only where the items are finally held by a QStandardItemModel; with another model it
// returns false and changes nothing.
bool TMultiEditTreeView::SetNodeEnabled(const QModelIndex& aNode, bool aEnabled) {
  if (IsRoot(aNode)) return false;
  // Down through the proxies to the model that holds the items.
  QModelIndex at = aNode.siblingAtColumn(0);
  const QAbstractItemModel* m = at.model();
  // Each round goes one proxy deeper, so index and model stay a matching pair.
  while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
    at = proxy->mapToSource(at);
    m = proxy->sourceModel();
  }
  const auto* items = qobject_cast<const QStandardItemModel*>(m);
  QStandardItem* item = items != nullptr ? items->itemFromIndex(at) : nullptr;
  if (item == nullptr) return false;
  // The whole row, so that every cell of the node reads the same.
  QStandardItem* parent = item->parent() != nullptr ? item->parent() : items->invisibleRootItem();
  for (int c = 0; c < parent->columnCount(); ++c)
    if (QStandardItem* cell = parent->child(item->row(), c)) cell->setEnabled(aEnabled);
  return true;
}

// Opens the way to the node but enables nothing, and a disabled ancestor stays closed. With
// aEnabled false it does nothing.
void TMultiEditTreeView::SetEnabledPath(const QModelIndex& aNode, bool aEnabled) {
  if (!aEnabled || IsRoot(aNode)) return;
  for (QModelIndex p = aNode.parent(); !IsRoot(p); p = p.parent())
    if (NodeEnabled(p) && !isExpanded(p)) expand(p);
}

void TMultiEditTreeView::SetFullyEnabled(const QModelIndex& aNode, bool aEnabled) {
  if (IsRoot(aNode)) return;
  // Changing an item's state can make a proxy filter or sort again; the persistent index still
  // leads to the node for the steps below.
  const QPersistentModelIndex node(aNode);
  SetNodeEnabled(node, aEnabled);
  if (aEnabled)
    for (QModelIndex p = QModelIndex(node).parent(); !IsRoot(p); p = p.parent()) {
      // Tests the flag alone, not NodeEnabled: an ancestor hidden in the view is not disabled and
      // needs no change here.
      if (!(p.flags() & Qt::ItemIsEnabled)) SetNodeEnabled(p, true);
      if (!isExpanded(p)) expand(p);
    }
  scrollTo(node);
}

// Does not ask whether aNode is expanded or itself enabled; FirstEnabled and NextEnabled check
// that before they call.
QModelIndex TMultiEditTreeView::FirstEnabledChild(const QModelIndex& aNode, bool aInit) const {
  if (ChildCount(aNode, aInit) == 0) return {};
  const QModelIndex first = model()->index(0, 0, IsRoot(aNode) ? rootIndex() : aNode);
  return NodeEnabled(first) ? first : EnabledSibling(first, 1);
}

QModelIndex TMultiEditTreeView::GetFirstEnabledChildNoInit(const QModelIndex& aNode) const {
  return FirstEnabledChild(aNode, false);
}

QModelIndex TMultiEditTreeView::FirstEnabled(const QModelIndex& aNode, bool aInit) const {
  // Only what shows below aNode: the root, or an expanded node on an enabled path.
  if (!IsRoot(aNode) && (!FullyEnabled(aNode) || !isExpanded(aNode))) return {};
  return FirstEnabledChild(aNode, aInit);
}

QModelIndex TMultiEditTreeView::GetFirstEnabledNoInit(const QModelIndex& aNode) const {
  return FirstEnabled(aNode, false);
}

// Unlike FirstEnabledChild, gives nothing for a closed or disabled node, and LastEnabled uses that
// to end its descent.
QModelIndex TMultiEditTreeView::LastEnabledChild(const QModelIndex& aNode, bool aInit) const {
  if (!IsRoot(aNode) && (!FullyEnabled(aNode) || !isExpanded(aNode))) return {};
  const int n = ChildCount(aNode, aInit);
  if (n == 0) return {};
  const QModelIndex last = model()->index(n - 1, 0, IsRoot(aNode) ? rootIndex() : aNode);
  return NodeEnabled(last) ? last : EnabledSibling(last, -1);
}

QModelIndex TMultiEditTreeView::GetLastEnabledChildNoInit(const QModelIndex& aNode) const {
  return LastEnabledChild(aNode, false);
}

QModelIndex TMultiEditTreeView::LastEnabled(const QModelIndex& aNode, bool aInit) const {
  QModelIndex last = LastEnabledChild(aNode, aInit);
  // Goes down through last children until one has none to show. With A and B under the root, and B
  // open over B1 and B2, the result is B2. The loop asks only about valid nodes, since an invalid
  // one would start again at the root.
  for (QModelIndex deeper = last; deeper.isValid(); deeper = LastEnabledChild(last, aInit)) last = deeper;
  return last;
}

QModelIndex TMultiEditTreeView::GetLastEnabledNoInit(const QModelIndex& aNode) const {
  return LastEnabled(aNode, false);
}

// The next node in display order. With A open over A1 and A2, followed by B, repeated calls from
// no node give A, A1, A2, B and then an invalid index.
QModelIndex TMultiEditTreeView::NextEnabled(const QModelIndex& aNode, bool aInit) const {
  if (model() == nullptr) return {};
  QModelIndex n = aNode.isValid() ? aNode.siblingAtColumn(0) : aNode;
  // A start that cannot be seen is replaced by its nearest visible ancestor, or by the root if
  // there is none.
  if (!IsRoot(n) && !FullyEnabled(n)) n = GetEnabledParent(n);
  if (IsRoot(n)) return FirstEnabledChild(n, aInit);
  // Into the children first, then the next sibling here or of the nearest ancestor that has one.
  if (isExpanded(n))
    if (const QModelIndex child = FirstEnabledChild(n, aInit); child.isValid()) return child;
  for (; !IsRoot(n); n = n.parent())
    if (const QModelIndex s = EnabledSibling(n, 1); s.isValid()) return s;
  return {};
}

QModelIndex TMultiEditTreeView::GetNextEnabledNoInit(const QModelIndex& aNode) const {
  return NextEnabled(aNode, false);
}

// The reverse of NextEnabled: the deepest last node under the previous sibling or, without such a
// sibling, the parent. With A open over A1 and A2, followed by B, B leads to A2 and A1 leads to A.
// Starting from the root gives nothing; it does not wrap to the last node.
QModelIndex TMultiEditTreeView::PreviousEnabled(const QModelIndex& aNode, bool aInit) const {
  if (model() == nullptr) return {};
  QModelIndex n = aNode.isValid() ? aNode.siblingAtColumn(0) : aNode;
  if (!IsRoot(n) && !FullyEnabled(n)) n = GetEnabledParent(n);
  if (IsRoot(n)) return {};
  if (const QModelIndex s = EnabledSibling(n, -1); s.isValid()) {
    const QModelIndex deepest = LastEnabled(s, aInit);
    // LastEnabled finds nothing under a closed or childless sibling, and then the sibling itself
    // is the answer.
    return deepest.isValid() ? deepest : s;
  }
  return IsRoot(n.parent()) ? QModelIndex() : n.parent();
}

QModelIndex TMultiEditTreeView::GetPreviousEnabledNoInit(const QModelIndex& aNode) const {
  return PreviousEnabled(aNode, false);
}

}  // namespace tarvik::ui
