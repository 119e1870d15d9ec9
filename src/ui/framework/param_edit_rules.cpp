/*
 * Decides which categories and lines the editor shows and converts values to and from text, with
 * no window involved. ParamCategoryEntries and ParamTreeRows share one test of the allowed
 * categories, so the list and the tree agree. ParamValueText and ApplyParamText are the two
 * directions of a value cell.
 */
#include "ui/framework/param_edit_rules.h"

#include <algorithm>
#include <cctype>

#include "util/text/number_format.h"
#include "util/text/number_parse.h"

namespace tarvik::ui {

namespace {

bool Allowed(TParamTitleSet aAllowed, int aCategory) {
  return aAllowed == 0 || (aAllowed & ParamTitleBit(static_cast<TParamTitle>(aCategory))) != 0;
}

// std::tolower is undefined for negative values, hence the unsigned char.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

}  // namespace

std::vector<int> ParamCategoryEntries(const TParams& aParams, TParamTitleSet aAllowed) {
  std::vector<int> out;
  if (aAllowed == 0) out.push_back(kAllCategories);
  for (int i = pt_None; i <= pt_Last; ++i)
    if ((aParams.Categories() & ParamTitleBit(static_cast<TParamTitle>(i))) != 0 && Allowed(aAllowed, i))
      out.push_back(i);
  return out;
}

std::vector<TParamTreeRow> ParamTreeRows(const TParams& aParams, int aEntry, TParamTitleSet aAllowed,
                                         bool aModifiedOnly, std::string_view aSearch) {
  std::vector<TParamTreeRow> out;
  const std::string search = Lower(aSearch);
  const std::vector<TParamIdent> sorted = aParams.SortedParams();
  for (int i = pt_None; i <= pt_Last; ++i) {
    if ((aParams.Categories() & ParamTitleBit(static_cast<TParamTitle>(i))) == 0 || !Allowed(aAllowed, i)) continue;
    if (aEntry != kAllCategories && aEntry != i) continue;
    // The category line is added before its parameters are known. If it was number 5 and the size
    // afterwards is 6, nothing followed and it is taken off again.
    const size_t header = out.size();
    out.push_back({true, static_cast<TParamTitle>(i), pi_None});
    for (TParamIdent id : sorted) {
      const TParam* p = aParams.Find(id);
      if (p == nullptr || p->Category != i) continue;
      if (aModifiedOnly && p->IsDefault()) continue;
      // A line is dropped only when both caption and number miss the text: searching 12 keeps
      // parameter 112 whatever its caption.
      if (!search.empty() && Lower(p->Caption).find(search) == std::string::npos &&
          std::to_string(p->Id).find(search) == std::string::npos)
        continue;
      out.push_back({false, static_cast<TParamTitle>(i), id});
    }
    if (out.size() == header + 1) out.pop_back();  // nothing left under it
  }
  return out;
}

std::string ParamValueText(const TParam& aParam, double aValue) {
  // The upper count is never below the lower: a minimum of 3 with a maximum of 1 gives 3 for both.
  const int lo = std::clamp(aParam.MinDecimals, 0, 15), hi = std::clamp(aParam.MaxDecimals, lo, 15);
  std::string s = ReStr(aValue, 0, static_cast<uint8_t>(hi));
  // With 1 to 4 decimals, 2.5 goes from 2.5000 through 2.500 and 2.50 to 2.5. Formatting again,
  // rather than cutting characters, also drops the decimal character at zero decimals, and the
  // loop ends there, so 100 keeps its own zeros.
  for (int d = hi; d > lo; --d) {
    if (s.empty() || s.back() != '0') break;
    s = ReStr(aValue, 0, static_cast<uint8_t>(d - 1));
  }
  return s;
}

// The format is checked before bParam is touched, so a refused text leaves it unchanged. The
// limits may come in either order.
bool ApplyParamText(TParam& bParam, std::string_view aText) {
  if (!ValRFormat(aText, true)) return false;
  const double v = ValR(aText, true);
  bParam.ActualVal = std::clamp(v, std::min(bParam.MinVal, bParam.MaxVal), std::max(bParam.MinVal, bParam.MaxVal));
  return true;
}

}  // namespace tarvik::ui
