#pragma once
// The list in columns over a multi-column list (TListColBox): one row per item, its ";"-separated fields in the
// columns under their titles, painted on the item's own background colour when its text closes with one. A press
// on a column title names the column (none on a border between two titles, where widths are dragged): the caller
// sorts by it. Dragging a border gives the columns their new widths, the last one taking what the others leave; the
// multi-column list records them all; the list widened or narrowed gives the difference to the column before the
// last. A list without titles (names only) has no title row; an empty list says that it is empty.
#include <functional>

#include <QTreeView>

namespace tarvik {
class TListColBox;
}

class QAbstractItemView;
class QStandardItemModel;

namespace tarvik::ui {

class TColumnListBox : public QTreeView {
 public:
  explicit TColumnListBox(QWidget* aParent = nullptr);

  // The multi-column list shown (not owned); its rows are shown again by Refill.
  void SetColBox(TListColBox* aBox);
  TListColBox* ColBox() const { return fBox; }
  // The rows, titles and widths again from the multi-column list; the row of its list box's item index current,
  // and in a multi-selection the rows its list box selects.
  void Refill();
  // The element number a row carries; 0 out of range.
  int ObjectOfRow(int aRow) const;
  // After a press on a title: the column (from 1), already the list's sort column (NoColTri).
  std::function<void(int aNoColTri)> OnTitleClick;
  // What an empty list shows in its place.
  static QString EmptyText();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // The list widened or narrowed: the column before the last takes the difference (ResizeStringGridWidth).
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void OnSectionResized();

  TListColBox* fBox = nullptr;
  QStandardItemModel* fModel = nullptr;
  bool fFilling = false;
};

// A note over a list's rows while it has none, saying the list is empty (its model set first).
void SayWhenEmpty(QAbstractItemView* aView);

}  // namespace tarvik::ui
