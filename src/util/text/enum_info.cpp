/*
 * Finds the ordinal of a value name by a linear, case-blind search, first among the current names
 * and then through the former ones.
 */
#include "util/text/enum_info.h"

#include "util/text/string_utils.h"

namespace tarvik {

int TEnumTypeInfo::Ordinal(std::string_view name, bool withFormer) const {
  for (size_t i = 0; i < fNames.size(); ++i)
    if (SameTextAscii(fNames[i], name)) return static_cast<int>(i);
  if (withFormer) {
    const std::string_view current = CurrentName(name);
    // Former names are off in this second search, so the recursion ends after one step.
    if (!current.empty()) return Ordinal(current, false);
  }
  return -1;
}

std::string_view TEnumTypeInfo::CurrentName(std::string_view formerName) const {
  for (const TEnumFormerName& f : fFormerNames)
    if (SameTextAscii(f.OldName, formerName)) return f.NewName;
  return {};
}

}  // namespace tarvik
