/*
 * Supplies the price list's rows to the view from two lists: fRows owns a row for every price that
 * can be shown, and fShown points at those that pass the filters, in the sort's order. Row numbers
 * in the public methods and in Qt's indexes are places in fShown. SetFilters only stores the
 * filters; Fill applies them, walking the program's list and reusing the rows of the walk before.
 * SetPrice and RemoveRows change single rows without a walk. Any step that frees a row in fRows
 * has to drop or replace its pointer in fShown before that pointer is read again.
 */
#include "ui/economics/price_list_model.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "base/objects/obj_pv_types.h"
#include "util/core/global_vars.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

QString RowTextQ(const std::string& aText) { return QString::fromStdString(aText); }

// The row's copy still shows the price as the list holds it (every field, the time of day and the lines kept
// from the file included).
bool RowShowsPrice(const TSellerPrice& a, const TSellerPrice& b) {
  // A difference missed here would leave a kept row showing its old cached texts and sorting by
  // its old keys, so a field added to the price has to be compared too.
  return a.IsEqual(b) == 0 && a.PriceDate == b.PriceDate && a.CurrencyCode == b.CurrencyCode &&
         a.ObjTags == b.ObjTags && a.KeptLines == b.KeptLines;
}

bool SameComponentAndSeller(const TSellerPrice& a, const TSellerPrice& b) {
  return a.ComponentNameF == b.ComponentNameF && a.SellerNameF == b.SellerNameF;
}

}  // namespace

TPriceListModel::~TPriceListModel() = default;

// The rows shown stay as they are until the next Fill, while SetPrice tests against the new
// filters at once. The text is lowered here once, so that testing a row is a plain search.
void TPriceListModel::SetFilters(std::string_view aModel, tObjPVType aKind) {
  fModelFilter = PriceModelFilterText(aModel);
  fKindFilter = aKind;
}

bool TPriceListModel::Passes(const TRow& aRow) const {
  return PriceFilteredModelMatches(fModelFilter, aRow.FilterModel) &&
         (fKindFilter == pvNone || aRow.Price.ComponentType == fKindFilter);
}

// Null means that the price gets no row. A kept row that no longer shows the price is dropped and
// a new one built, because the cached texts and keys of a row are never cleared.
std::unique_ptr<TPriceListModel::TRow> TPriceListModel::MakeRow(const TSellerPrice& aPrice,
                                                                std::unique_ptr<TRow> aKept) const {
  // The kept row passed the test below when it was made, so its component is not asked for again.
  if (aKept && RowShowsPrice(aKept->Price, aPrice)) {
    aKept->Checked = false;
    return aKept;
  }
  // A price whose component cannot be read, or without a seller, is not shown.
  if (aPrice.Component() == nullptr || aPrice.SellerName().empty()) return nullptr;
  auto row = std::make_unique<TRow>();
  row->Price.CopyInst(aPrice);
  // The row's texts and its sorting read the component and seller aPrice has read: read again from their files
  // for each row (a module's model computed anew), thousands of rows made each filter take seconds.
  row->Price.ShareReadsOf(aPrice);
  row->FilterModel = PriceModelFilterText(row->Price.Model());
  // Worked at once, unlike the texts, because the line count needs none of the formatting.
  row->Lines = PriceRowLines(row->Price);
  return row;
}

// Rows are made for the filtered-out prices as well, so that loosening the filter later finds them
// ready. A price that gets no row is tried again at each Fill.
void TPriceListModel::Fill(const TPriceList& aList) {
  beginResetModel();
  std::vector<std::unique_ptr<TRow>> kept = std::move(fRows);
  fRows.clear();
  // The rows of the last walk in the list's order: the same price is mostly found at the same place; one that
  // moved (prices added or taken away before it) is looked up.
  size_t next = 0;
  std::vector<std::tuple<std::string_view, std::string_view, size_t>> byPlace;
  const auto take = [&](const TSellerPrice& aPrice) -> std::unique_ptr<TRow> {
    // The cursor moves on only at a match. With rows A, B, C kept and a list X, A, B, C, X fails
    // against A and is looked up, then A, B and C match in turn.
    if (next < kept.size() && kept[next] && SameComponentAndSeller(kept[next]->Price, aPrice)) return std::move(kept[next++]);
    if (byPlace.empty() && !kept.empty()) {
      for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i]) byPlace.emplace_back(kept[i]->Price.ComponentNameF, kept[i]->Price.SellerNameF, i);
      std::sort(byPlace.begin(), byPlace.end());
    }
    const auto key = std::make_tuple(std::string_view(aPrice.ComponentNameF), std::string_view(aPrice.SellerNameF));
    const auto at = std::lower_bound(byPlace.begin(), byPlace.end(), key, [](const auto& e, const auto& k) {
      return std::tie(std::get<0>(e), std::get<1>(e)) < k;
    });
    if (at != byPlace.end() && std::get<0>(*at) == std::get<0>(key) && std::get<1>(*at) == std::get<1>(key))
      return std::move(kept[std::get<2>(*at)]);  // null when taken already
    return nullptr;
  };
  // Each component's and each seller's file is read once for the list, not once per price.
  std::map<std::string_view, const TSellerPrice*> bySeller;
  for (const auto& [component, prices] : aList) {
    for (const TSellerPrice& p : prices) {
      // Sharing comes before MakeRow, which asks for the component and the seller. The first price
      // of a component serves the others of that component, and the first price met of a seller
      // serves that seller's later ones.
      if (&p != &prices.front()) p.ShareReadsOf(prices.front());
      const auto [seller, fresh] = bySeller.try_emplace(p.SellerNameF, &p);
      if (!fresh) p.ShareReadsOf(*seller->second);
      if (std::unique_ptr<TRow> row = MakeRow(p, take(p))) fRows.push_back(std::move(row));
    }
  }
  // During the walk fShown still holds the pointers of the last one, some of them to rows already
  // freed, so nothing above may read it or call rowCount.
  fShown.clear();
  for (const std::unique_ptr<TRow>& r : fRows)
    if (Passes(*r)) fShown.push_back(r.get());
  // Called without sort's care for persistent indexes, as a model reset invalidates those anyway.
  SortShown();
  endResetModel();
}

// When the price cannot be shown or is filtered out, -1 is returned before anything changes, so an
// old row at aRow stays. Otherwise the number returned is the row's place after sorting.
int TPriceListModel::SetPrice(const TSellerPrice& aPrice, int aRow) {
  std::unique_ptr<TRow> row = MakeRow(aPrice, nullptr);
  if (row == nullptr || !Passes(*row)) return -1;
  TRow* shown = row.get();
  if (aRow >= 0 && aRow < rowCount()) {
    TRow* old = fShown[static_cast<size_t>(aRow)];
    row->Checked = old->Checked;
    const auto at = std::find_if(fRows.begin(), fRows.end(), [old](const auto& r) { return r.get() == old; });
    if (at == fRows.end()) return -1;
    // The shown pointer is replaced along with the owner, since the assignment below frees the old
    // row.
    fShown[static_cast<size_t>(aRow)] = shown;
    *at = std::move(row);
    emit dataChanged(index(aRow, 0), index(aRow, columnCount() - 1));
  } else {
    // The list keeps one price per component and seller: a row showing the price this one replaced goes.
    std::vector<int> replaced;
    for (size_t i = 0; i < fShown.size(); ++i)
      if (SameComponentAndSeller(fShown[i]->Price, aPrice)) replaced.push_back(static_cast<int>(i));
    // Shown rows go first, through RemoveRows, which tells the view. The erase after it then meets
    // only rows hidden by the filters; in the other order it would free rows that fShown still
    // points to.
    RemoveRows(replaced);
    std::erase_if(fRows, [&aPrice](const auto& r) { return SameComponentAndSeller(r->Price, aPrice); });
    // The row is announced at the end, where it really is added; the sort below then moves it to
    // its place.
    beginInsertRows({}, rowCount(), rowCount());
    fRows.push_back(std::move(row));
    fShown.push_back(shown);
    endInsertRows();
  }
  sort(fSortColumn, fSortOrder);
  return static_cast<int>(std::find(fShown.begin(), fShown.end(), shown) - fShown.begin());
}

// The numbers may come unsorted and repeated. For 5, 2, 3, 3 the run 5 to 5 goes first, then 2 to
// 3, so each run is still numbered as the caller saw it. A run reaching outside the shown rows is
// skipped whole.
void TPriceListModel::RemoveRows(std::vector<int> aRows) {
  std::sort(aRows.begin(), aRows.end());
  aRows.erase(std::unique(aRows.begin(), aRows.end()), aRows.end());
  std::vector<const TRow*> gone;
  // From the last, in runs of neighbours: the rows above a run keep their numbers.
  for (size_t end = aRows.size(); end > 0;) {
    size_t first = end - 1;
    while (first > 0 && aRows[first - 1] == aRows[first] - 1) --first;
    const int from = aRows[first], to = aRows[end - 1];
    if (from >= 0 && to < rowCount()) {
      beginRemoveRows({}, from, to);
      gone.insert(gone.end(), fShown.begin() + from, fShown.begin() + to + 1);
      fShown.erase(fShown.begin() + from, fShown.begin() + to + 1);
      endRemoveRows();
    }
    end = first;
  }
  // The rows are freed only now, in one pass, when fShown no longer points to them. Sorting the
  // pointers is what allows the binary search.
  std::sort(gone.begin(), gone.end());
  std::erase_if(fRows, [&gone](const auto& r) { return std::binary_search(gone.begin(), gone.end(), r.get()); });
}

// The pointer leads into the row's own copy, and is good only until that row is removed or
// replaced.
const TSellerPrice* TPriceListModel::RowPrice(int aRow) const {
  return aRow >= 0 && aRow < rowCount() ? &fShown[static_cast<size_t>(aRow)]->Price : nullptr;
}

bool TPriceListModel::IsChecked(int aRow) const {
  return aRow >= 0 && aRow < rowCount() && fShown[static_cast<size_t>(aRow)]->Checked;
}

// Looking at the shown rows is enough: Fill unchecks every row, and checks are set only through
// fShown, so a hidden row has none.
bool TPriceListModel::AnyChecked() const {
  return std::any_of(fShown.begin(), fShown.end(), [](const TRow* r) { return r->Checked; });
}

void TPriceListModel::SetAllChecked(bool aChecked) {
  for (TRow* r : fShown) r->Checked = aChecked;
  // Without rows there is no last row to name, hence the test. Only the check column is announced,
  // as no other cell changes.
  if (!fShown.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void TPriceListModel::SetHeaders(const QStringList& aTitles) {
  fHeaders = aTitles;
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// No signal is sent; the view gets the font when it next asks for the model column's.
void TPriceListModel::SetFont(const QFont& aFont) { fBold = aFont; }

int TPriceListModel::rowCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : static_cast<int>(fShown.size());
}

// The nine columns are those of tPriceColumn, and the arrays of texts and of sort keys in TRow
// have the same size; all of these change together.
int TPriceListModel::columnCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : 9; }

const std::array<QString, 9>& TPriceListModel::Texts(const TRow& aRow) const {
  if (!aRow.Texts) {
    const TSellerPrice& p = aRow.Price;
    const auto lines = [](const std::vector<std::string>& aLines) { return RowTextQ(JoinLines(aLines)); };
    // The order of these entries is that of tPriceColumn, since data picks a text by its column
    // number. The check column has an empty place to keep the numbers in step.
    aRow.Texts = std::array<QString, 9>{
        QString(),
        RowTextQ(p.Manufacturer()),
        RowTextQ(p.Model()),
        RowTextQ(ObjPVTypeName(p.ComponentType)),
        RowTextQ(p.SellerName()),
        lines(PriceCellLines(p, false)),
        lines(PriceCellLines(p, true)),
        TDateValid(p.PriceDate) ? RowTextQ(DateStr(p.PriceDate, "dd/mm/yyyy", ThreadGlobalVars().IsDateUS)) : QString(),
        lines(p.Comments)};
  }
  return *aRow.Texts;
}

QVariant TPriceListModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= rowCount() || aIndex.column() >= columnCount()) return {};
  const TRow& r = *fShown[static_cast<size_t>(aIndex.row())];
  const int c = aIndex.column();
  switch (aRole) {
    case Qt::DisplayRole: return c == 0 ? QVariant() : QVariant(Texts(r)[static_cast<size_t>(c)]);
    case Qt::CheckStateRole: return c == 0 ? QVariant(r.Checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::FontRole: return c == static_cast<int>(tPriceColumn::Model) ? QVariant(fBold) : QVariant();
    // Top alignment keeps the first lines of all cells level in a row made taller by quantity
    // tiers or remarks.
    case Qt::TextAlignmentRole: return QVariant(static_cast<int>(Qt::AlignLeft | Qt::AlignTop));
    case kPriceRowLinesRole: return c == 0 ? QVariant(r.Lines) : QVariant();
    default: return {};
  }
}

bool TPriceListModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) {
  if (!aIndex.isValid() || aIndex.column() != 0 || aRole != Qt::CheckStateRole || aIndex.row() >= rowCount())
    return false;
  fShown[static_cast<size_t>(aIndex.row())]->Checked = static_cast<Qt::CheckState>(aValue.toInt()) == Qt::Checked;
  emit dataChanged(aIndex, aIndex, {Qt::CheckStateRole});
  return true;
}

QVariant TPriceListModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < fHeaders.size())
    return fHeaders[aSection];
  // Sections beyond the titles set, and the other roles, get Qt's own answer.
  return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

Qt::ItemFlags TPriceListModel::flags(const QModelIndex& aIndex) const {
  if (!aIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (aIndex.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

const TPriceSortKey& TPriceListModel::Key(const TRow& aRow) const {
  // One key is kept per column, so returning to an earlier column reuses its keys. The sort column
  // must be a real one here, which SortShown checks first.
  std::optional<TPriceSortKey>& k = aRow.Keys[static_cast<size_t>(fSortColumn)];
  if (!k) k = PriceSortKey(aRow.Price, static_cast<tPriceColumn>(fSortColumn));
  return *k;
}

void TPriceListModel::SortShown() {
  // Qt uses column -1 for no sorting; the rows then stay in the order they have.
  if (fSortColumn < 0 || fSortColumn >= columnCount()) return;
  const bool down = fSortOrder == Qt::DescendingOrder;
  // Rows that compare equal keep their order.
  std::stable_sort(fShown.begin(), fShown.end(), [this, down](const TRow* a, const TRow* b) {
    const int c = ComparePriceSortKeys(Key(*a), Key(*b));
    // Descending turns the comparison round, not the finished list: 5a, 3, 5b becomes 5a, 5b, 3,
    // with the two equal rows still in order.
    return down ? c > 0 : c < 0;
  });
}

void TPriceListModel::sort(int aColumn, Qt::SortOrder aOrder) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Read after the signal above, because views may make persistent indexes in answer to it.
  const QModelIndexList before = persistentIndexList();
  std::vector<TRow*> rowsBefore;
  // The row pointers are noted before sorting as the link between old and new places: an index on
  // row 4 whose price moves to row 1 becomes row 1, same column.
  for (const QModelIndex& i : before) rowsBefore.push_back(fShown[static_cast<size_t>(i.row())]);
  fSortColumn = aColumn;
  fSortOrder = aOrder;
  SortShown();
  QModelIndexList after;
  for (size_t k = 0; k < rowsBefore.size(); ++k) {
    const auto at = std::find(fShown.begin(), fShown.end(), rowsBefore[k]);
    after.push_back(index(static_cast<int>(at - fShown.begin()), before[static_cast<int>(k)].column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tarvik::ui
