#include "ui/framework/meteo_list_items.h"

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QFileInfo>
#include <QPainter>

#include "base/databases/database_list.h"
#include "base/objects/sort_object.h"
#include "base/environment/env_manager.h"

namespace tarvik::ui {

void TMeteoListItemDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                   const QModelIndex& aIndex) const {
  const bool selected = (aOption.state & QStyle::State_Selected) != 0;
  const TMeteoItemLayout l = fLayout(aIndex.row(), selected);
  aPainter->save();
  QFont font = aOption.font;
  if (selected) {
    // The platform's selection colours (the active caption's, with its light text).
    aPainter->fillRect(aOption.rect, aOption.palette.highlight());
    aPainter->setPen(aOption.palette.highlightedText().color());
  } else if (l.HasColor) {
    aPainter->fillRect(aOption.rect, QColor(static_cast<int>(l.Color & 0xFF), static_cast<int>((l.Color >> 8) & 0xFF),
                                            static_cast<int>((l.Color >> 16) & 0xFF)));
    // The row's own colour is light: black on it, whatever text colour the palette gives.
    aPainter->setPen(Qt::black);
  } else {
    aPainter->setPen(aOption.palette.text().color());
  }
  if (selected || l.HasColor) {
    font.setBold(false);
    font.setItalic(false);
  }
  aPainter->setFont(font);
  int x = aOption.rect.left();
  for (size_t k = 0; k < l.Texts.size(); ++k) {
    if (l.Widths[k] < 0) continue;
    // Each column spans its width and one pixel more, the last one up to the row's right edge; its text starts one
    // pixel right of and below the span's corner and is cut at the span.
    const int right = k + 1 == l.Texts.size() ? aOption.rect.right() + 1 : x + l.Widths[k] + 1;
    const QRect span(x, aOption.rect.top(), std::max(right - x, 0), aOption.rect.height());
    // The text's rectangle ends with the span: the painter cuts the text there.
    aPainter->drawText(QRect(span.left() + 1, span.top() + 1, std::max(span.width() - 1, 0), span.height() - 1),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(l.Texts[k]));
    x += l.Widths[k];
  }
  aPainter->restore();
}

TMeteoItemLayout MeteoComboLayout(TListeMeteo& bList, const QComboBox& aCombo, int aRow, bool aSelected,
                                  const std::array<int, 4>& aFixed, int aRole) {
  const TEnvManager* env = TEnvManager::Instance();
  bList.ColWidth = MeteoComboColWidths(aCombo.width(), env != nullptr ? env->ScreenScale() : 1.0, aFixed);
  return bList.LayoutItem(aCombo.itemData(aRow, aRole).toString().toStdString(), aSelected);
}

namespace {

QString MeteoLineOfKeys(const std::string& aName, const TSortObject& aKeys) {
  const QString name = QString::fromStdString(aName);
  // The file's description (site, source, kind) when it has one, else its comment.
  if (aKeys.Site.empty() && aKeys.SourceM.empty() && aKeys.TypeM.empty())
    return name + QStringLiteral(";") + QString::fromStdString(aKeys.Comment);
  return name + QString::fromStdString(";" + aKeys.Site + ";" + aKeys.SourceM + ";" + aKeys.TypeM);
}

}  // namespace

QString MeteoListLine(const std::string& aFile, tObjPVType aKind) {
  TSortObject keys;
  keys.ObjPVType = aKind;
  const std::string name = QFileInfo(QString::fromStdString(aFile)).fileName().toStdString();
  if (!keys.ReadFromFile(aFile).HasNoFatalError()) return QString::fromStdString(name);
  return MeteoLineOfKeys(name, keys);
}

QString MeteoListLine(TListeObjetsPV& aList, int aNo) {
  const TSortObject* keys = aList.SortObject(aNo);
  const std::string name = aList.NomFich(aNo);
  if (keys == nullptr || keys->StatusBit(kSortReadFailed)) return QString::fromStdString(name);
  return MeteoLineOfKeys(name, *keys);
}

void UseMeteoItemDrawing(QComboBox* aCombo, const std::array<int, 4>& aFixed, int aRole) {
  // The list object only lays the lines out (its column widths); it holds no files.
  auto layoutList = std::make_shared<TListeMeteo>(nullptr, 0, pvMeteo);
  aCombo->setItemDelegate(new TMeteoListItemDelegate(
      [aCombo, aFixed, aRole, layoutList](int aRow, bool aSelected) {
        return MeteoComboLayout(*layoutList, *aCombo, aRow, aSelected, aFixed, aRole);
      },
      aCombo));
}

}  // namespace tarvik::ui
