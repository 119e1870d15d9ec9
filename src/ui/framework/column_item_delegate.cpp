/*
 * Draws an item's text, fields separated by semicolons, in columns. ColumnRects shares out the
 * row's width, and ItemColor reads a background from the field after the last column. Without
 * column widths, paint leaves the item to the base class.
 */
#include "ui/framework/column_item_delegate.h"

#include <QPainter>

namespace tarvik::ui {

TColumnItemDelegate::TColumnItemDelegate(std::vector<int> aColWidths, QObject* aParent)
    : QStyledItemDelegate(aParent), fColWidths(std::move(aColWidths)) {}

// A width of 0 or less takes the room the others leave. Widths 50, 0 and 30 in a row of 200 from
// left 0 use 51 + 1 + 30 = 82, so the rest is 117; the columns start at 0, 51 and 169, and the
// last one ends at the row's edge.
std::vector<QRect> TColumnItemDelegate::ColumnRects(const QRect& aRect) const {
  std::vector<QRect> rects;
  int fixed = 0;
  for (size_t i = 0; i + 1 < fColWidths.size(); ++i) fixed += std::max(fColWidths[i], 0) + 1;
  if (!fColWidths.empty()) fixed += std::max(fColWidths.back(), 0);
  const int rest = std::max(aRect.width() - fixed - 1, 0);
  int left = aRect.left();
  for (size_t i = 0; i < fColWidths.size(); ++i) {
    const bool last = i + 1 == fColWidths.size();
    const int width = fColWidths[i] > 0 ? fColWidths[i] : rest;
    const int right = last ? aRect.right() : std::min(aRect.right(), left + width + 1);
    rects.emplace_back(QPoint(left, aRect.top()), QPoint(right, aRect.bottom()));
    left = right;
  }
  return rects;
}

QColor TColumnItemDelegate::ItemColor(const QString& aText) const {
  const QStringList fields = aText.split(QLatin1Char(';'));
  const auto n = static_cast<qsizetype>(fColWidths.size());
  if (fields.size() <= n || !fields[n].startsWith(QLatin1Char('$'))) return {};
  bool ok = false;
  // The hex number holds red in its lowest byte: $FF8000 gives red 0, green 128, blue 255. Text
  // that does not parse gives an invalid colour, which paint takes as no background.
  const uint c = fields[n].mid(1).trimmed().toUInt(&ok, 16);
  if (!ok) return {};
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

void TColumnItemDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const {
  if (fColWidths.empty()) {
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    return;
  }
  const QString text = aIndex.data(Qt::DisplayRole).toString();
  const QStringList fields = text.split(QLatin1Char(';'));
  const QColor color = ItemColor(text);
  aPainter->save();
  QColor ink = Qt::black;
  // Selection wins over the item's own colour.
  if ((aOption.state & QStyle::State_Selected) != 0) {
    aPainter->fillRect(aOption.rect, aOption.palette.color(QPalette::Active, QPalette::Highlight));
    ink = Qt::white;
    // Painting records the row last drawn as selected, although paint is const.
    fItemIndexA = aIndex.row();
  } else if (color.isValid()) {
    aPainter->fillRect(aOption.rect, color);
  }
  QFont font = aOption.font;
  font.setBold(false);
  font.setItalic(false);
  aPainter->setFont(font);
  aPainter->setPen(ink);
  const std::vector<QRect> columns = ColumnRects(aOption.rect);
  // Stops at the shorter of the two lists, so missing fields stay blank and the colour field is
  // not drawn.
  for (size_t i = 0; i < columns.size() && static_cast<qsizetype>(i) < fields.size(); ++i) {
    aPainter->save();
    // The clip cuts a long text at its column; the inner save and restore lift it for the next
    // one.
    aPainter->setClipRect(columns[i]);
    aPainter->drawText(columns[i].adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, fields[static_cast<qsizetype>(i)]);
    aPainter->restore();
  }
  aPainter->restore();
}

}  // namespace tarvik::ui
