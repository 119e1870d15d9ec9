/*
 * Works out what the price list shows and how it is ordered, from the values passed in and without
 * keeping state. Filtering and sorting are each split into a costly preparation
 * (PriceModelFilterText, PriceSortKey) and a cheap test on its result, so that the list model can
 * keep the prepared part with each row. PriceModelMatches and ComparePrices do both steps for a
 * single pair. PriceComponentRows serves the price dialog instead, building the rows of its model
 * drop-down.
 */
#include "ui/economics/price_list_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

struct TTier {
  int16_t Quantity;
  double Price;
  tQuantityPriceType Kind;
};

// The order here is the order of the lines in a cell. Each tier carries its kind because
// EnergyCost is asked by kind, not by amount.
std::vector<TTier> Tiers(const TSellerPrice& p) {
  return {{p.Quantity1, p.Quantity1UnitPrice, tQuantityPriceType::quantity1Price},
          {p.Quantity2, p.Quantity2UnitPrice, tQuantityPriceType::quantity2Price},
          {p.Quantity3, p.Quantity3UnitPrice, tQuantityPriceType::quantity3Price}};
}


// The library's comparisons promise only a sign, not a size, so results are brought to -1, 0 or 1.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// In the user's collation order, case counting.
int CompareTexts(const std::string& a, const std::string& b) { return Sign(std::strcoll(a.c_str(), b.c_str())); }

// The form of a text whose byte order is the user's collation order (two such forms compare as the texts would
// by strcoll).
std::string CollationKey(const std::string& aText) {
  std::string key(aText.size() + 1, '\0');
  // strxfrm returns the length the form needs, without the closing zero. If a text of 3 bytes
  // needs 10, the buffer of 4 is too small and its content unusable, so a second call fills one of
  // 11. Keys compare rightly only when made under the same locale.
  size_t n = std::strxfrm(key.data(), aText.c_str(), key.size());
  if (n >= key.size()) {
    key.assign(n + 1, '\0');
    n = std::strxfrm(key.data(), aText.c_str(), key.size());
  }
  key.resize(n);
  return key;
}

}  // namespace

std::vector<tObjPVType> PricedKinds() {
  std::vector<tObjPVType> kinds = {pvModule,  pvGInverter, pvDCConverter, pvBattery,
                                   pvRegulator, pvGenerator, pvPump,      pvRegulPumping};
  // The order follows the display names, so it can differ from one language to another.
  std::stable_sort(kinds.begin(), kinds.end(), [](tObjPVType a, tObjPVType b) {
    return CompareTexts(ObjPVTypeName(a), ObjPVTypeName(b)) < 0;
  });
  return kinds;
}

bool PriceModelMatches(std::string_view aFilter, std::string_view aModel) {
  return PriceFilteredModelMatches(PriceModelFilterText(aFilter), PriceModelFilterText(aModel));
}

std::vector<std::string> PriceCellLines(const TSellerPrice& aPrice, bool aEnergyCost) {
  const auto text = [&](double aAmount, tQuantityPriceType aKind) {
    return aEnergyCost ? aPrice.EnergyCost(aKind) : ReStrN(aAmount, 2) + " " + aPrice.CurrencyCode;
  };
  std::vector<std::string> lines;
  // The first line always stands for the single piece. With no unit price and one tier filled, the
  // cell has an empty line and then the tier, so a tier is not taken for the price of one.
  lines.push_back(aPrice.UnitPrice > 0 ? text(aPrice.UnitPrice, tQuantityPriceType::unitPrice) : std::string());
  for (const TTier& t : Tiers(aPrice))
    if (t.Quantity > 0 && t.Price > 0)
      lines.push_back(text(t.Price, t.Kind) + " " + T("ForXX", {std::to_string(t.Quantity)}) + " " + T("Pieces"));
  return lines;
}

// Counts without building the texts, so its test of a tier must stay the same as in
// PriceCellLines. Two filled tiers give 3 lines; with 5 comment lines the row needs 5.
int PriceRowLines(const TSellerPrice& aPrice) {
  int n = 1;
  for (const TTier& t : Tiers(aPrice))
    if (t.Quantity > 0 && t.Price > 0) ++n;
  return std::max(n, static_cast<int>(aPrice.Comments.size()));
}

// A column fills the text or the number and leaves the other at its default, equal in all keys of
// that column. Keys of different columns are not meant to be compared.
TPriceSortKey PriceSortKey(const TSellerPrice& aPrice, tPriceColumn aColumn) {
  TPriceSortKey k;
  switch (aColumn) {
    case tPriceColumn::Check: break;
    case tPriceColumn::Manufacturer: k.Text = CollationKey(aPrice.Manufacturer()); break;
    case tPriceColumn::Model: k.Text = CollationKey(aPrice.Model()); break;
    case tPriceColumn::Kind: k.Text = CollationKey(ObjPVTypeName(aPrice.ComponentType)); break;
    case tPriceColumn::Seller: k.Text = CollationKey(aPrice.SellerName()); break;
    case tPriceColumn::Remarks: k.Text = CollationKey(JoinLines(aPrice.Comments)); break;
    case tPriceColumn::Price:
    case tPriceColumn::EnergyCost: k.Number = aPrice.UnitPrice; break;
    case tPriceColumn::Date: {
      const TDate& d = aPrice.PriceDate;
      // The day becomes one number that grows with the calendar: 5 March 2024 gives 20240305. The
      // time of day is left out, so two prices of the same day are equal.
      k.Number = TDateValid(d) ? FullYear(d.Year) * 10000.0 + d.Month * 100.0 + d.Day : -1.0;
      break;
    }
  }
  return k;
}

int ComparePriceSortKeys(const TPriceSortKey& a, const TPriceSortKey& b) {
  // Comparing strings goes byte by byte as unsigned values, which is the order strxfrm forms are
  // made for.
  if (const int c = a.Text.compare(b.Text); c != 0) return Sign(c);
  return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
}

int ComparePrices(const TSellerPrice& a, const TSellerPrice& b, tPriceColumn aColumn) {
  return ComparePriceSortKeys(PriceSortKey(a, aColumn), PriceSortKey(b, aColumn));
}

std::string PriceModelFilterText(std::string_view aText) { return LowerCaseStr(aText); }

// Both texts must already be lowered. A filter "mo" lets every model through, while "mon" must be
// found somewhere in the model.
bool PriceFilteredModelMatches(std::string_view aLoweredFilter, std::string_view aLoweredModel) {
  return aLoweredFilter.size() < 3 || aLoweredModel.find(aLoweredFilter) != std::string_view::npos;
}

int PriceModelColumn(const TListColBox& aColumns) {
  const std::string model = T("Model_Comp", toCapital);
  // The titles may have spaces around them, hence the trimming. They are matched against the
  // translated word, so the layout has to be in the current language.
  for (size_t c = 0; c < aColumns.Titles.size() && static_cast<int>(c) < aColumns.NColDef; ++c)
    if (TrimSpaces(aColumns.Titles[c]) == model) return static_cast<int>(c);
  return -1;
}

TListColBox PriceComponentRows(const TListColBox& aColumns, const std::vector<TPriceComponent>& aOffered,
                               std::string_view aModelTitle, std::string_view aManufacturerTitle) {
  TListColBox rows;
  const int modelColumn = PriceModelColumn(aColumns);
  if (modelColumn < 0) {
    // Without a model column the kind's own rows could not tell the models apart, so a plain
    // two-column list is built, the semicolon parting the columns.
    rows.SetTitres(2, std::string(aModelTitle) + ";" + std::string(aManufacturerTitle));
    for (const TPriceComponent& c : aOffered) rows.AddObject(c.Model + ";" + c.Manufacturer, c.No);
    return rows;
  }
  rows.NColDef = aColumns.NColDef;
  rows.ColWidths = aColumns.ColWidths;
  rows.Titles = aColumns.Titles;
  const auto offered = [&aOffered](int aNo) {
    return aNo > 0 && std::any_of(aOffered.begin(), aOffered.end(), [aNo](const TPriceComponent& c) { return c.No == aNo; });
  };
  const auto shown = [&rows](int aNo) {
    return std::any_of(rows.Items.begin(), rows.Items.end(), [aNo](const TListItem& r) { return r.Object == aNo; });
  };
  // A number standing on several rows of the kind's list is taken once, with its first row.
  for (const TListItem& row : aColumns.Items)
    if (offered(row.Object) && !shown(row.Object)) rows.AddObject(row.Text, row.Object);
  // Offered components still missing follow after the others. One semicolon per column before the
  // model puts the text in place: with the model in column 2 the row is ";;" and the model. Those
  // without a positive number are always added here, as the loop above cannot match them.
  for (const TPriceComponent& c : aOffered)
    if (c.No <= 0 || !shown(c.No))
      rows.AddObject(std::string(static_cast<size_t>(modelColumn), ';') + c.Model, c.No);
  return rows;
}

}  // namespace tarvik::ui
