#pragma once
// The combos of meteo files drawn in the meteo list's columns (file, site, source, kind, distance): the meteo file
// window, the typical-year window and the tools that choose a meteo file (the IAM tool, the voltage optimisation,
// the transposition tables) draw their lines alike.
#include <array>
#include <functional>
#include <string>

#include <QStyledItemDelegate>

#include "base/objects/obj_pv_types.h"
#include "site/meteo_lists.h"

class QComboBox;

namespace tarvik {
class TListeObjetsPV;
}  // namespace tarvik

namespace tarvik::ui {

// The lines of a combo of meteo files drawn in the meteo list's columns, as aLayout lays out a row (0-based).
class TMeteoListItemDelegate : public QStyledItemDelegate {
 public:
  using TLayout = std::function<TMeteoItemLayout(int aRow, bool aSelected)>;
  TMeteoListItemDelegate(TLayout aLayout, QObject* aParent) : QStyledItemDelegate(aParent), fLayout(std::move(aLayout)) {}
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

 private:
  TLayout fLayout;
};
// The layout of row aRow of aCombo, whose item data are meteo list lines, in columns aFixed wide after the first
// (at the screen's scale), the first taking the rest of the combo's width.
// The line is the item's data of aRole.
TMeteoItemLayout MeteoComboLayout(TListeMeteo& bList, const QComboBox& aCombo, int aRow, bool aSelected,
                                  const std::array<int, 4>& aFixed, int aRole = Qt::UserRole);

// The item data role of the meteo list line in the combos that keep their own data in the user role.
inline constexpr int kMeteoLineRole = Qt::UserRole + 20;
// The meteo list's line of a file: its name, then its site, source and kind when its description has them, else
// its comment ("name;site;source;kind" or "name;comment"); the name alone when the file cannot be read.
QString MeteoListLine(const std::string& aFile, tObjPVType aKind);
// The same from the keys the list holds for its element aNo (nothing read again).
QString MeteoListLine(TListeObjetsPV& aList, int aNo);
// The items of aCombo drawn in the meteo list's columns, from their lines of aRole, the columns after the first
// aFixed wide.
void UseMeteoItemDrawing(QComboBox* aCombo, const std::array<int, 4>& aFixed, int aRole = kMeteoLineRole);

}  // namespace tarvik::ui
