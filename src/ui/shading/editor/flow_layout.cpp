/*
 * Lays widgets out left to right at their size hints and starts a new row when the next one would
 * pass the right edge. Place does this walk both to measure the height for a width and to apply a
 * geometry, when it also records the bottom of the first row. WrappedWidgets compares against that
 * record, so its answer dates from the last setGeometry. Both skip widgets whose userHidden
 * property is set.
 */
#include "ui/shading/editor/flow_layout.h"

#include <algorithm>

namespace tarvik::ui {

TFlowLayout::TFlowLayout(QWidget* aParent, int aSpacing) : QLayout(aParent) {
  setSpacing(aSpacing);
  setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* aItem) { fItems.append(aItem); }

QLayoutItem* TFlowLayout::takeAt(int aIndex) {
  if (aIndex < 0 || aIndex >= fItems.size()) return nullptr;
  return fItems.takeAt(aIndex);
}

QSize TFlowLayout::minimumSize() const {
  QSize s;
  for (const QLayoutItem* item : fItems) s = s.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect& aRect) {
  QLayout::setGeometry(aRect);
  Place(aRect, true);
}

int TFlowLayout::Place(const QRect& aRect, bool aApply) const {
  const QMargins m = contentsMargins();
  const QRect r = aRect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  int x = r.x(), y = r.y(), rowHeight = 0, firstBottom = -1;
  for (QLayoutItem* item : fItems) {
    if (item->widget() != nullptr && item->widget()->property("userHidden").toBool()) continue;
    const QSize hint = item->sizeHint();
    // r.right() is x + width - 1, so the + 1 gives the true edge: in a width of 100 with spacing
    // 2, items of 49 and 49 end at exactly 100 and share the row. The rowHeight test places an
    // item wider than the whole row where it is, without an empty row above it.
    if (x + hint.width() > r.right() + 1 && rowHeight > 0) {
      if (firstBottom < 0) firstBottom = y + rowHeight;
      x = r.x();
      y += rowHeight + spacing();
      rowHeight = 0;
    }
    if (aApply) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + spacing();
    rowHeight = std::max(rowHeight, hint.height());
  }
  if (aApply) const_cast<TFlowLayout*>(this)->fFirstRowBottom = firstBottom < 0 ? y + rowHeight : firstBottom;
  return y + rowHeight - r.y() + m.top() + m.bottom();
}

void TFlowLayout::MoveWidget(QWidget* aWidget, int aIndex) {
  const int from = IndexOfWidget(aWidget);
  if (from < 0) return;
  QLayoutItem* item = fItems.takeAt(from);
  fItems.insert(std::clamp(aIndex, 0, int(fItems.size())), item);
  invalidate();
}

int TFlowLayout::IndexOfWidget(QWidget* aWidget) const {
  for (int i = 0; i < fItems.size(); ++i)
    if (fItems[i]->widget() == aWidget) return i;
  return -1;
}

QList<QWidget*> TFlowLayout::WrappedWidgets() const {
  QList<QWidget*> r;
  for (QLayoutItem* item : fItems)
    if (QWidget* w = item->widget(); w != nullptr && !w->property("userHidden").toBool() && w->geometry().top() >= fFirstRowBottom)
      r.append(w);
  return r;
}

}  // namespace tarvik::ui
