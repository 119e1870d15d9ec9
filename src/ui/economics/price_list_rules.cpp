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

std::vector<TTier> Tiers(const TSellerPrice& p) {
  return {{p.Quantity1, p.Quantity1UnitPrice, tQuantityPriceType::quantity1Price},
          {p.Quantity2, p.Quantity2UnitPrice, tQuantityPriceType::quantity2Price},
          {p.Quantity3, p.Quantity3UnitPrice, tQuantityPriceType::quantity3Price}};
}

std::string JoinedComments(const TSellerPrice& p) {
  std::string s;
  for (const std::string& l : p.Comments) s += (s.empty() ? "" : "\n") + l;
  return s;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// In the user's collation order, case counting.
int CompareTexts(const std::string& a, const std::string& b) { return Sign(std::strcoll(a.c_str(), b.c_str())); }

}  // namespace

std::vector<tObjPVType> PricedKinds() {
  std::vector<tObjPVType> kinds = {pvModule,  pvGInverter, pvDCConverter, pvBattery,
                                   pvRegulator, pvGenerator, pvPump,      pvRegulPumping};
  std::stable_sort(kinds.begin(), kinds.end(), [](tObjPVType a, tObjPVType b) {
    return CompareTexts(ObjPVTypeName(a), ObjPVTypeName(b)) < 0;
  });
  return kinds;
}

bool PriceModelMatches(std::string_view aFilter, std::string_view aModel) {
  if (aFilter.size() < 3) return true;
  return LowerCaseStr(aModel).find(LowerCaseStr(aFilter)) != std::string::npos;
}

std::vector<std::string> PriceCellLines(const TSellerPrice& aPrice, bool aEnergyCost) {
  const auto text = [&](double aAmount, tQuantityPriceType aKind) {
    return aEnergyCost ? aPrice.EnergyCost(aKind) : ReStrN(aAmount, 2) + " " + aPrice.CurrencyCode;
  };
  std::vector<std::string> lines;
  lines.push_back(aPrice.UnitPrice > 0 ? text(aPrice.UnitPrice, tQuantityPriceType::unitPrice) : std::string());
  for (const TTier& t : Tiers(aPrice))
    if (t.Quantity > 0 && t.Price > 0)
      lines.push_back(text(t.Price, t.Kind) + " " + T("ForXX", {std::to_string(t.Quantity)}) + " " + T("Pieces"));
  return lines;
}

int PriceRowLines(const TSellerPrice& aPrice) {
  int n = 1;
  for (const TTier& t : Tiers(aPrice))
    if (t.Quantity > 0 && t.Price > 0) ++n;
  return std::max(n, static_cast<int>(aPrice.Comments.size()));
}

int ComparePrices(const TSellerPrice& a, const TSellerPrice& b, tPriceColumn aColumn) {
  switch (aColumn) {
    case tPriceColumn::Check: return 0;
    case tPriceColumn::Manufacturer: return CompareTexts(a.Manufacturer(), b.Manufacturer());
    case tPriceColumn::Model: return CompareTexts(a.Model(), b.Model());
    case tPriceColumn::Kind: return CompareTexts(ObjPVTypeName(a.ComponentType), ObjPVTypeName(b.ComponentType));
    case tPriceColumn::Seller: return CompareTexts(a.SellerName(), b.SellerName());
    case tPriceColumn::Remarks: return CompareTexts(JoinedComments(a), JoinedComments(b));
    case tPriceColumn::Price:
    case tPriceColumn::EnergyCost: {
      const double d = a.UnitPrice - b.UnitPrice;
      const double eps = 1e-12 * std::max({1.0, std::fabs(a.UnitPrice), std::fabs(b.UnitPrice)});
      return std::fabs(d) <= eps ? 0 : d < 0 ? -1 : 1;
    }
    case tPriceColumn::Date: {
      if (!TDateValid(a.PriceDate) || !TDateValid(b.PriceDate)) return 0;
      return Sign(CompareTDate(a.PriceDate, b.PriceDate, 3));
    }
  }
  return 0;
}

int PriceModelColumn(const TListColBox& aColumns) {
  const std::string model = T("Model_Comp", toCapital);
  for (size_t c = 0; c < aColumns.Titles.size() && static_cast<int>(c) < aColumns.NColDef; ++c)
    if (TrimSpaces(aColumns.Titles[c]) == model) return static_cast<int>(c);
  return -1;
}

TListColBox PriceComponentRows(const TListColBox& aColumns, const std::vector<TPriceComponent>& aOffered,
                               std::string_view aModelTitle, std::string_view aManufacturerTitle) {
  TListColBox rows;
  const int modelColumn = PriceModelColumn(aColumns);
  if (modelColumn < 0) {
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
  for (const TListItem& row : aColumns.Items)
    if (offered(row.Object) && !shown(row.Object)) rows.AddObject(row.Text, row.Object);
  for (const TPriceComponent& c : aOffered)
    if (c.No <= 0 || !shown(c.No))
      rows.AddObject(std::string(static_cast<size_t>(modelColumn), ';') + c.Model, c.No);
  return rows;
}

}  // namespace tarvik::ui
