#pragma once
// Trees and grids with column filters and in-place editors: a proxy that hides the rows whose value in a filtered
// column is not among the values chosen for it (beside the proxy's own search text), a header that draws a funnel
// mark in each filterable column and opens the column's filter popup when the mark is clicked, and delegates that
// edit a number of a cell through the bindings' codec (decimals, multiplier, limits, comma as point) or choose a
// cell's text from a list; a tree whose edit of a cell can go to every selected row.
// The classes are named for Qt's model/view parts they extend (proxy, header view, delegates, tree view) rather
// than for a tree component with its own columns and edit links: Qt splits the tree into those parts, and the
// filter sets live in the proxy, the funnel in the header, the editors in the delegates. TValueEditLink keeps its
// name: dialogs hand it to a column as they would an edit link.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "ui/framework/value_text.h"

namespace tarvik::ui {

class TFilterPopupForm;

// Each column's filter is the set of nodes (rows of the source, at any level) it hides: a node is hidden while at
// least one column holds it. A node keeps its place in a set whatever happens to its value or to the rows around
// it; a new node is shown; a removed one leaves every set.
class TColumnFilterProxy : public QSortFilterProxyModel {
 public:
  explicit TColumnFilterProxy(QObject* aParent = nullptr) : QSortFilterProxyModel(aParent) {}
  void setSourceModel(QAbstractItemModel* aModel) override;

  // The filter switch, off from the start: off, the sets hide nothing and no column counts as filtered; they are
  // kept, and hide their nodes again once it is on.
  void SetFilter(bool aOn);
  bool Filter() const { return fFilterOn; }
  // Whether aColumn's filter hides aSourceNode (any column of its row), and hiding it or not.
  bool GetFiltered(int aColumn, const QModelIndex& aSourceNode) const;
  void SetFiltered(int aColumn, const QModelIndex& aSourceNode, bool aValue);
  void ClearFiltered(int aColumn);
  // The columns, ascending, whose filter hides the node; empty while the filter is off.
  std::vector<int> GetFilteredColumns(const QModelIndex& aSourceNode) const;
  // Some column hides a node (the filter on).
  bool IsFiltered() const;
  // Every node shown again.
  void ClearFilteredColumns();

  // aColumn hides every node whose display text there is not among aValues, and no other.
  void SetColumnFilter(int aColumn, const std::set<QString>& aValues);
  void ClearColumnFilter(int aColumn) { ClearFiltered(aColumn); }
  bool IsColumnFiltered(int aColumn) const;
  // What aColumn's popup offers: one line per distinct display text, in the tree's order, among the nodes that are shown or
  // hidden by this column; a value whose nodes only other columns hide is not offered. A line is checked when
  // its first such node is shown. aAdjust (when given) may change a node's entry or leave it out (Visible false).
  std::vector<struct TFilterItem> ColumnValues(
      int aColumn, const std::function<void(const QModelIndex& aSourceNode, struct TFilterItem& bItem)>& aAdjust = {}) const;
  // The popup's answer: the nodes of the offered keys (aOffered) are hidden by aColumn exactly when their key is
  // not among aChecked; the others keep their state. aKeyOf gives a node's key (default, or empty: its display
  // text), or none for a node the popup left out, which keeps its state whatever its text.
  void ApplyColumnChoice(int aColumn, const std::set<QString>& aOffered, const std::set<QString>& aChecked,
                         const std::function<std::optional<QString>(const QModelIndex& aSourceNode)>& aKeyOf = {});
  // The order of a column's popup lines: whether the node of one line comes before the other's (numbers, dates
  // ... by value); without one every pair is equal and the lines keep the tree's order.
  using TNodeLess = std::function<bool(const QModelIndex& aSourceNodeA, const QModelIndex& aSourceNodeB)>;
  void SetColumnComparison(int aColumn, TNodeLess aLess);

 protected:
  bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;

 private:
  // Every node of the source in tree order (column 0 of each row).
  void ForEachNode(const std::function<void(const QModelIndex&)>& aVisit) const;
  void RebuildHidden() const;
  void PruneRemoved();

  bool fFilterOn = false;
  std::map<int, TNodeLess> fComparisons;
  // Per column, its nodes (column 0): sets, so that a choice over a long list costs a look-up per node.
  std::map<int, QSet<QPersistentModelIndex>> fFiltered;
  // The columns that hide each node, rebuilt from the sets before the rows are filtered after a change.
  mutable QHash<QModelIndex, std::vector<int>> fHiddenBy;
  mutable bool fHiddenDirty = true;
};

// The options of a filter header.
enum TVTHeaderFilterOption : unsigned { hfoWaitCursor = 1u << 0 };

class TFilterHeader : public QHeaderView {
 public:
  // aProxy: the model of the view whose header this is.
  TFilterHeader(TColumnFilterProxy* aProxy, QWidget* aParent);
  // The filter switch (off from the start: a dialog whose tree filters switches it on): off, no funnel shows, a
  // click where it was sorts, and the rows are shown whatever the columns' filters hold.
  void SetFilter(bool aOn);
  bool Filter() const { return fProxy->Filter(); }
  // hfoWaitCursor: the wait cursor shows while a popup's choice is applied.
  unsigned FilterOptions = 0;
  // A node's entry of a popup before it is offered (another caption, its image or colour, left out).
  std::function<void(const QModelIndex& aSourceNode, int aColumn, struct TFilterItem& bItem)> OnFilterPopupAddItem;
  // The key of a node as a popup's choice is applied (left empty: its text); unset, the key its entry was given.
  std::function<void(const QModelIndex& aSourceNode, int aColumn, QString& bKey)> OnFilterPopupGetKey;
  // After a popup's choice was applied to the rows, with the popup's lines by key, each checked as the user left it.
  std::function<void(int aColumn, const std::map<QString, struct TFilterItem>& aItems)> OnFilterPopupCloseUp;
  // (No image-list event: a line's image is its node's own, the image of the cell, which a Qt model holds itself
  // rather than as an index into a list the popup would be given.)
  // Just before a column's popup opens, its lines filled.
  std::function<void(int aColumn)> OnFilterPopupPopUp;
  // Columns that offer no filter (all do by default).
  void SetFilterable(int aColumn, bool aFilterable);
  // Where a section's funnel is hit, in the header's coordinates (null while the filter is off or for a column
  // that offers none). The funnel, 12 x 8 pixels, stands at the section's top right, a pixel in from its edge.
  QRect MarkRect(int aLogicalIndex) const;
  static constexpr QSize kFilterGlyphSize{12, 8};
  static constexpr Qt::GlobalColor kFilterGlyphColor = Qt::darkGray;  // (128, 128, 128)
  // At most 30 pixels high. (Its height, at least 23, is the trees' header height; the 19 pixels a header would go
  // back to when it sizes itself has no counterpart here: a Qt header takes its height from its font.)
  static constexpr int kHeaderMaxHeight = 30;
  // The popup of the column opened last (it lives with the header).
  TFilterPopupForm* Popup() const { return fPopup; }
  // Opens the column's popup at aAt (header coordinates: where it was clicked), or, for a dialog that opens it
  // from the keyboard (no point), at the column's funnel.
  void OpenFilter(int aLogicalIndex, const QPoint& aAt = QPoint(-1, -1));

 protected:
  void paintSection(QPainter* aPainter, const QRect& aRect, int aLogicalIndex) const override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;

 private:
  void SetHoverColumn(int aColumn);
  // The top left of a section's funnel as drawn unpressed.
  QPoint GlyphOrigin(int aLogicalIndex) const;

  TColumnFilterProxy* fProxy;
  int fPressedColumn = -1;  // the section the left button holds down
  int fHoverColumn = -1;  // the section under the pointer: its funnel shows even while it filters nothing
  std::set<int> fNotFilterable;
  TFilterPopupForm* fPopup = nullptr;
};

// A number of a cell: the model's edit role holds the stored value; the editor shows and reads it through the
// codec. A refused text leaves the value as it was (LastMessage says why).
class TValueEditDelegate : public QStyledItemDelegate {
 public:
  TValueEditDelegate(const TValueFormat& aFormat, QObject* aParent);
  QString displayText(const QVariant& aValue, const QLocale& aLocale) const override;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;
  const QString& LastMessage() const { return fLastMessage; }

 private:
  TValueFormat fFormat;
  mutable QString fLastMessage;
};

// A cell's text chosen from a list: the cell's text is chosen when the list opens, and choosing another item
// commits it at once.
class TListEditDelegate : public QStyledItemDelegate {
 public:
  TListEditDelegate(const QStringList& aItems, QObject* aParent);
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;

 private:
  QStringList fItems;
};

// The name of an item renamed in its editor: the new name (without leading and trailing blanks) goes into the
// model only when OnValidateRename lets it; a refused one leaves the old name, and OnRefused says why.
class TRenameEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::function<bool(const QModelIndex& aCell, const QString& aNewName, QString* bWhy)> OnValidateRename;
  std::function<void(const QModelIndex& aCell, const QString& aWhy)> OnRefused;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;
  const QString& LastMessage() const { return fLastMessage; }

 private:
  mutable QString fLastMessage;
};

// A cell whose edit is a click: the tree asks the dialog for the value (OnGetValue, the opposite of a flag for
// instance) and gives it back at once (OnNewValue); no editor opens. Put on the columns that edit that way.
class TValueEditLink : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// The header data role that holds a column's tag (a number the dialog names the column by, whatever its place).
inline constexpr int kColumnTagRole = Qt::UserRole + 40;

// The first column whose tag is aTag, -1 when none or without a view.
int GetTreeColumnIndexByTag(const QTreeView* aTree, int aTag);

// Where a dragged row would land, next to the row under the pointer.
enum TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };

// A tree or grid whose edit can go to several rows: with MultiEdit on and several rows selected, a click (no Shift,
// Alt or Ctrl held) on an editable cell of a selected row keeps the selection, and edits that cell when it falls
// inside the cell's edit frame; what the editor commits (Enter commits the text even unchanged) then goes to the
// same column of every selected row, through OnMultiEdit when the dialog sets it, else by writing the edited
// cell's value into each of them.

class TMultiEditTreeView : public QTreeView {
 public:
  // Rows are at least this high (at the design's 96 dpi): room for an editor inside the edit frame.
  static constexpr int kDefaultNodeHeight = 26;
  static constexpr int kDefaultHeaderHeight = 23;
  // Rows are selected by whole rows, several at once, and are at least kDefaultNodeHeight high while a column
  // keeps the tree's own delegate; its own header is at least kDefaultHeaderHeight high.
  explicit TMultiEditTreeView(QWidget* aParent = nullptr);
  using QTreeView::edit;
  bool MultiEdit = false;
  // aEdited the cell edited; aOthers the same column of the other selected rows.
  std::function<void(const QModelIndex& aEdited, const QModelIndexList& aOthers)> OnMultiEdit;
  // Drag and drop: once the view has placed the pointer against a row, the dialog may change the drop mode (a
  // leaf that takes no children turns "on" into "below"; dmNowhere refuses the drop there). The drop goes where
  // the mode says.
  std::function<void(const QPoint& aPoint, const QModelIndex& aNode, const QRect& aNodeRect, TDropMode& bMode)>
      OnDragDetermineDropMode;
  // When set, it alone paints the drop mark (the view's own indicator is off), with the last drop mode and
  // DropMarkColor.
  std::function<void(QPainter& aPainter, const QModelIndex& aNode, const QRect& aNodeRect, TDropMode aMode,
                     const QColor& aColor)>
      OnDragPaintDropMark;
  QColor DropMarkColor;
  TDropMode LastDropMode() const { return fDropMode; }
  QModelIndex DropNode() const { return fDropNode; }

  // The value a click on a TValueEditLink cell applies, and where it goes. GetValue answers a null value without
  // OnGetValue (nothing is then applied); SetValue hands the value to OnNewValue and repaints the cell.
  std::function<QVariant(const QModelIndex& aCell)> OnGetValue;
  std::function<void(const QModelIndex& aCell, const QVariant& aValue)> OnNewValue;
  QVariant GetValue(const QModelIndex& aCell) const { return OnGetValue ? OnGetValue(aCell) : QVariant(); }
  void SetValue(const QModelIndex& aCell, const QVariant& aValue);
  // Only these columns (by index, or by tag with aUseTag) take edits from then on, as far as the model lets their
  // cells be edited; entries that name no column are passed over. Until the first call every column may edit.
  // The first call narrows to the listed columns rather than adding them: a Qt column has no editable option of its
  // own to start from off, the model's flags open every column, so listing the editable ones is how a dialog
  // closes the others; later calls add to the list.
  void SetEditableColumns(const std::vector<int>& aColumns, bool aUseTag);
  bool ColumnEditable(int aColumn) const { return !fEditableSet || fEditableColumns.contains(aColumn); }

  // Edit on click: every editable cell shows a frame, its edit rectangle, and a plain click inside it starts the
  // edit at once (outside it, or with Shift, Alt or Ctrl held, the click only selects). The editor then opens
  // inside the frame (one pixel wider, over its right edge).
  bool EditOnClick = false;
  // The cell's rectangle moved in by 3 pixels on the left, 2 at the top, 4 on the right and 2 at the bottom, then
  // as OnGetEditRect makes it.
  QRect EditRect(const QModelIndex& aCell) const;
  std::function<void(const QModelIndex& aCell, const QRect& aCellRect, QRect& bEditRect)> OnGetEditRect;

  // ---- Enabled navigation ----
  // The tree's nodes in display order with the disabled ones (no Qt::ItemIsEnabled) left out together with their
  // subtrees: only the children of expanded nodes are entered, rows hidden in the view are passed over, and the
  // root is the view's root index (an invalid index in the arguments and results). The plain forms create the
  // children of a node whose model fetches them on demand as they go; the NoInit forms take the tree as it is.
  // A node is fully enabled when it is enabled and every ancestor below the root is expanded and enabled.
  // The family takes no ConsiderChildrenAbove and no IncludeFiltered: Qt's tree draws a node's children only below
  // it, so display order has that one form, and the column filters take the nodes they hide out of the view's
  // model, so a filtered node is never there to be counted, shown or focused.
  bool FullyEnabled(const QModelIndex& aNode) const;
  bool EnabledPath(const QModelIndex& aNode) const;
  // true: the node enabled, with every ancestor below the root enabled and expanded; false: the node disabled.
  // Either way the node is scrolled into view. The model must let its nodes be switched (a QStandardItemModel,
  // behind proxies or not); otherwise only the ancestors are expanded.
  void SetFullyEnabled(const QModelIndex& aNode, bool aEnabled);
  // true expands every collapsed, enabled ancestor below the root; false does nothing.
  void SetEnabledPath(const QModelIndex& aNode, bool aEnabled);
  // The nearest ancestor that is fully enabled, or the root.
  QModelIndex GetEnabledParent(const QModelIndex& aNode) const;
  // Switches one node without touching its ancestors; false when the model cannot.
  bool SetNodeEnabled(const QModelIndex& aNode, bool aEnabled);

  // The first enabled node below aNode (the whole tree for the root), in display order.
  QModelIndex GetFirstEnabled(const QModelIndex& aNode = {}) { return FirstEnabled(aNode, true); }
  QModelIndex GetFirstEnabledNoInit(const QModelIndex& aNode = {}) const;
  // The first child of aNode (the root's for the root), or the next enabled sibling when it is disabled.
  QModelIndex GetFirstEnabledChild(const QModelIndex& aNode = {}) { return FirstEnabledChild(aNode, true); }
  QModelIndex GetFirstEnabledChildNoInit(const QModelIndex& aNode = {}) const;
  // The last enabled node below aNode in display order: its deepest last enabled descendant through expanded nodes.
  QModelIndex GetLastEnabled(const QModelIndex& aNode = {}) { return LastEnabled(aNode, true); }
  QModelIndex GetLastEnabledNoInit(const QModelIndex& aNode = {}) const;
  // The last child of a fully enabled, expanded node (of the root), or its previous enabled sibling when it is
  // disabled; none for a node that is collapsed or not fully enabled.
  QModelIndex GetLastEnabledChild(const QModelIndex& aNode = {}) { return LastEnabledChild(aNode, true); }
  QModelIndex GetLastEnabledChildNoInit(const QModelIndex& aNode = {}) const;
  // The enabled node after aNode in display order (from its enabled parent on when aNode is not fully enabled);
  // none at the end.
  QModelIndex GetNextEnabled(const QModelIndex& aNode) { return NextEnabled(aNode, true); }
  QModelIndex GetNextEnabledNoInit(const QModelIndex& aNode) const;
  // The enabled node before aNode: the last enabled descendant of its previous enabled sibling, else its parent
  // below the root; none before the first.
  QModelIndex GetPreviousEnabled(const QModelIndex& aNode) { return PreviousEnabled(aNode, true); }
  QModelIndex GetPreviousEnabledNoInit(const QModelIndex& aNode) const;
  QModelIndex GetNextEnabledSibling(const QModelIndex& aNode) const;
  QModelIndex GetNextEnabledSiblingNoInit(const QModelIndex& aNode) const { return GetNextEnabledSibling(aNode); }
  QModelIndex GetPreviousEnabledSibling(const QModelIndex& aNode) const;
  QModelIndex GetPreviousEnabledSiblingNoInit(const QModelIndex& aNode) const {
    return GetPreviousEnabledSibling(aNode);
  }

 protected:
  // Hints on: a cell whose text is cut shows its whole text as a tooltip (unless the model gives its own).
  bool viewportEvent(QEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void commitData(QWidget* aEditor) override;
  // Tab (Shift+Tab) in a cell's editor commits it and goes to the same column of the next (previous) visible row,
  // editing it there when it can be edited.
  void closeEditor(QWidget* aEditor, QAbstractItemDelegate::EndEditHint aHint) override;
  void dragMoveEvent(QDragMoveEvent* aEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;
  void paintEvent(QPaintEvent* aEvent) override;
  bool edit(const QModelIndex& aIndex, EditTrigger aTrigger, QEvent* aEvent) override;
  void updateEditorGeometries() override;

 private:
  // The editor of aCell (when one is open) placed inside its edit frame.
  void PlaceEditor(const QModelIndex& aCell);
  bool fMultiPress = false;  // the press began a multi-row edit: its release changes nothing
  QModelIndexList fMultiRows;  // the rows selected when the edit began
  QPersistentModelIndex fMultiEdited;
  // The drop mode at a point, as the view places it and the dialog changes it.
  TDropMode DetermineDropMode(const QPoint& aPoint);
  QRect DropNodeRect(const QModelIndex& aNode) const;
  void EndDropMark();
  TDropMode fDropMode = dmNowhere;
  QPersistentModelIndex fDropNode;
  bool fDropActive = false;
  bool fEditableSet = false;
  std::set<int> fEditableColumns;

  // The walks behind the enabled navigation; aInit lets the model create the children it fetches on demand (the
  // const NoInit forms call them with false, which never changes the model).
  bool NodeEnabled(const QModelIndex& aNode) const;
  bool IsRoot(const QModelIndex& aNode) const;
  int ChildCount(const QModelIndex& aNode, bool aInit) const;
  bool Expanded(const QModelIndex& aNode) const;
  QModelIndex EnabledSibling(const QModelIndex& aFrom, int aStep) const;
  QModelIndex FirstEnabled(const QModelIndex& aNode, bool aInit) const;
  QModelIndex FirstEnabledChild(const QModelIndex& aNode, bool aInit) const;
  QModelIndex LastEnabled(const QModelIndex& aNode, bool aInit) const;
  QModelIndex LastEnabledChild(const QModelIndex& aNode, bool aInit) const;
  QModelIndex NextEnabled(const QModelIndex& aNode, bool aInit) const;
  QModelIndex PreviousEnabled(const QModelIndex& aNode, bool aInit) const;
};

}  // namespace tarvik::ui
