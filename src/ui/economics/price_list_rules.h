#pragma once
// What the price list editor shows of the program's component prices, without a window: which prices the filters
// let through, the lines of a price's cells and how many lines its row needs, and how two rows compare when the
// list is sorted by a column.
#include <string>
#include <string_view>
#include <vector>

#include "base/databases/database_list.h"
#include "base/objects/obj_pv_types.h"
#include "project/economics/price_list.h"

namespace tarvik::ui {

// The kinds of component that have prices, in the order of their display names.
std::vector<tObjPVType> PricedKinds();

// A model passes the model filter: a filter of fewer than three characters filters nothing; a longer one must be
// in the model, letters compared without their case.
bool PriceModelMatches(std::string_view aFilter, std::string_view aModel);

// The lines of a price's cell: the price of one piece (an empty line without one), then each quantity tier that
// has both a quantity and a price, "for n pieces". With aEnergyCost the price per unit of size in place of the
// amount (TSellerPrice::EnergyCost), with no currency of its own.
std::vector<std::string> PriceCellLines(const TSellerPrice& aPrice, bool aEnergyCost);

// The lines a row needs: the price's lines, or its comment lines when there are more of them.
int PriceRowLines(const TSellerPrice& aPrice);

// The tree's columns.
enum class tPriceColumn { Check, Manufacturer, Model, Kind, Seller, Price, EnergyCost, Date, Remarks };

// A price's place in a column's order, worked once so that a list of thousands sorts without reading its prices
// again: texts as the locale orders them (their collation form), the prices and energy costs by the price of one
// piece alone, dates by calendar day, nothing in the check column. A date that is no date comes before every date
// (and equals another that is none): were it equal to every row, the order would depend on where the rows stood.
struct TPriceSortKey {
  std::string Text;
  double Number = 0;
};
TPriceSortKey PriceSortKey(const TSellerPrice& aPrice, tPriceColumn aColumn);
int ComparePriceSortKeys(const TPriceSortKey& a, const TPriceSortKey& b);
// How two prices compare in a column (< 0, 0, > 0), by their keys.
int ComparePrices(const TSellerPrice& a, const TSellerPrice& b, tPriceColumn aColumn);

// The model as the model filter reads it (its letters without their case), and whether a model so read passes a
// filter already so read.
std::string PriceModelFilterText(std::string_view aText);
bool PriceFilteredModelMatches(std::string_view aLoweredFilter, std::string_view aLoweredModel);

// A component as the price dialog offers it: its element number in the kind's list (from 1), its maker, model and
// file.
struct TPriceComponent {
  int No = 0;
  std::string Manufacturer, Model, NomF;
};
// The model's column (from 0) in a kind's list laid out in columns, found by its title; -1 when the layout has
// none (the DC converters show their power alone).
int PriceModelColumn(const TListColBox& aColumns);
// The drop-down of a maker's components: the rows of aColumns (the kind's list in its columns) of the components
// aOffered, in the rows' order, each row's element its number. A component the layout has no row for gets one
// with its model in the model column; a layout without a model column gives the model and the maker alone.
TListColBox PriceComponentRows(const TListColBox& aColumns, const std::vector<TPriceComponent>& aOffered,
                               std::string_view aModelTitle, std::string_view aManufacturerTitle);

}  // namespace tarvik::ui
