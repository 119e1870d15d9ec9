#pragma once
// What the hidden parameters' editor shows and how it reads an entry, without a window: the categories offered,
// the lines of the tree under a category, a search text and the "modified only" choice, a value's text and a
// typed value kept within the parameter's limits.
#include <string>
#include <string_view>
#include <vector>

#include "base/environment/params.h"

namespace tarvik::ui {

// A line of the tree: a category line, or a parameter line under the last category line.
struct TParamTreeRow {
  bool IsCategory = false;
  TParamTitle Category = pt_None;
  TParamIdent Param = pi_None;
};

// The entries of the category list: kAllCategories first when aAllowed is 0 (every category), then each category
// that holds parameters and is allowed, in their order.
inline constexpr int kAllCategories = -1;
std::vector<int> ParamCategoryEntries(const TParams& aParams, TParamTitleSet aAllowed);

// The tree's lines for the chosen entry (kAllCategories: every allowed category), without the parameters at their
// default when aModifiedOnly, and without those whose caption (in any case) and number do not hold aSearch. A
// category without lines left is not listed.
std::vector<TParamTreeRow> ParamTreeRows(const TParams& aParams, int aEntry, TParamTitleSet aAllowed,
                                         bool aModifiedOnly, std::string_view aSearch);

// The value with the parameter's largest number of decimals less the zeros that end it, never fewer than its
// smallest number; with the user's decimal character.
std::string ParamValueText(const TParam& aParam, double aValue);

// A typed value: false, nothing changed, when it does not read as a number; otherwise the parameter's value is
// the number kept within its limits.
bool ApplyParamText(TParam& bParam, std::string_view aText);

}  // namespace tarvik::ui
