#pragma once
// The items of a list or combo box that hold several columns: the item's text is its ";"-separated fields, the
// first N drawn in N columns of the given widths (the last one up to the item's right edge; a width of 0 or less
// takes what the columns of given width leave, so that a narrow column can stay on the right), and field N + 1, when
// it begins with "$", the item's background colour as a hexadecimal Windows colour (0x00BBGGRR). A selected item
// is drawn in the selection's colours.
#include <vector>

#include <QRect>
#include <QStyledItemDelegate>

namespace tarvik::ui {

class TColumnItemDelegate : public QStyledItemDelegate {
 public:
  TColumnItemDelegate(std::vector<int> aColWidths, QObject* aParent);
  void SetColWidths(std::vector<int> aColWidths) { fColWidths = std::move(aColWidths); }
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
  // The columns of an item drawn in aRect: column i < N ends at its left edge + its width + 1, the last one at the
  // item's right edge; a column of width 0 or less is as wide as the others leave.
  std::vector<QRect> ColumnRects(const QRect& aRect) const;
  // The background colour of an item's text; invalid when field N + 1 gives none.
  QColor ItemColor(const QString& aText) const;
  // The row drawn selected last (-1 before any).
  int LastSelectedRow() const { return fItemIndexA; }

 private:
  std::vector<int> fColWidths;
  mutable int fItemIndexA = -1;
};

}  // namespace tarvik::ui
