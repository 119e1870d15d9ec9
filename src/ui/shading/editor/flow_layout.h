#pragma once
// The editor's tool bars side by side in rows, as wide as the window lets them: a bar that does not fit on the
// first row goes to the next, out of sight under a panel one row high; the editor then offers the bars left out
// through its "more" menu.
#include <QLayout>
#include <QList>
#include <QWidget>

namespace tarvik::ui {

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* aParent, int aSpacing = 2);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* aItem) override;
  int count() const override { return static_cast<int>(fItems.size()); }
  QLayoutItem* itemAt(int aIndex) const override { return fItems.value(aIndex); }
  QLayoutItem* takeAt(int aIndex) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override { return Place(QRect(0, 0, aWidth, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override { return minimumSize(); }
  void setGeometry(const QRect& aRect) override;
  // Moves the widget to place aIndex among the laid out ones.
  void MoveWidget(QWidget* aWidget, int aIndex);
  int IndexOfWidget(QWidget* aWidget) const;
  // The visible widgets placed below the first row at the last layout.
  QList<QWidget*> WrappedWidgets() const;

 private:
  int Place(const QRect& aRect, bool aApply) const;
  QList<QLayoutItem*> fItems;
  int fFirstRowBottom = 0;
};

}  // namespace tarvik::ui
