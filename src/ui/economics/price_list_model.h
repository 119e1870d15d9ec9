#pragma once
// The rows of the price list editor: one row per seller price that the filters let through, each holding its own
// copy of the price (rows never point into the program's list), with a check box, sorted by a column.
//
// A list of ten thousand prices is filtered as the user types: each filter walks the program's list again, but a
// price unchanged since the last walk keeps its row's copy, its filter text and its sort keys; the texts of a row
// are made when it is first shown. The view asks only for the rows it paints.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>

#include "project/economics/price_list.h"
#include "ui/economics/price_list_rules.h"

namespace tarvik::ui {

// The lines a row's tallest cell needs, given on its check column.
inline constexpr int kPriceRowLinesRole = Qt::UserRole + 1;

class TPriceListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  ~TPriceListModel() override;

  // The filters: a model text (see PriceModelMatches) and a kind (pvNone: every kind).
  void SetFilters(std::string_view aModel, tObjPVType aKind);
  // Every price of aList that can be shown (its component read, its seller named) and passes the filters, each
  // row unchecked, in the order of the sort column.
  void Fill(const TPriceList& aList);
  // A row for aPrice when it can be shown and passes the filters, placed where the sort puts it; aRow >= 0: that
  // row shown again with it (its check kept). The row's number, -1 when none.
  int SetPrice(const TSellerPrice& aPrice, int aRow = -1);
  // The rows given taken away.
  void RemoveRows(std::vector<int> aRows);

  const TSellerPrice* RowPrice(int aRow) const;
  bool IsChecked(int aRow) const;
  bool AnyChecked() const;
  void SetAllChecked(bool aChecked);

  void SetHeaders(const QStringList& aTitles);
  // The font of the bold model column.
  void SetFont(const QFont& aFont);

  int rowCount(const QModelIndex& aParent = {}) const override;
  int columnCount(const QModelIndex& aParent = {}) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;
  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
  void sort(int aColumn, Qt::SortOrder aOrder) override;

 private:
  struct TRow {
    TSellerPrice Price;
    std::string FilterModel;  // the model, lowered
    int Lines = 1;
    bool Checked = false;
    mutable std::optional<std::array<QString, 9>> Texts;
    mutable std::array<std::optional<TPriceSortKey>, 9> Keys;
  };
  // The row for a price of the list: the one kept from the last walk when it shows that price as it is now.
  std::unique_ptr<TRow> MakeRow(const TSellerPrice& aPrice, std::unique_ptr<TRow> aKept) const;
  bool Passes(const TRow& aRow) const;
  const TPriceSortKey& Key(const TRow& aRow) const;
  const std::array<QString, 9>& Texts(const TRow& aRow) const;
  // The shown rows in the sort's order, the persistent indexes (the current row, the selection) moved with them.
  void SortShown();

  std::vector<std::unique_ptr<TRow>> fRows;  // every price the list can show, in the list's order
  std::vector<TRow*> fShown;                 // those that pass the filters, in the sort's order
  std::string fModelFilter;
  tObjPVType fKindFilter = pvNone;
  int fSortColumn = static_cast<int>(tPriceColumn::Model);
  Qt::SortOrder fSortOrder = Qt::AscendingOrder;
  QStringList fHeaders;
  QFont fBold;
};

}  // namespace tarvik::ui
