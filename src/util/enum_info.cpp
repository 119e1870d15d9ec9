#include "util/enum_info.h"

#include <algorithm>

namespace tarvik {

namespace {

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

int TEnumTypeInfo::Ordinal(std::string_view name, bool withFormer) const {
  for (size_t i = 0; i < fNames.size(); ++i)
    if (SameNoCase(fNames[i], name)) return static_cast<int>(i);
  if (withFormer) {
    const std::string_view current = CurrentName(name);
    if (!current.empty()) return Ordinal(current, false);
  }
  return -1;
}

std::string_view TEnumTypeInfo::CurrentName(std::string_view formerName) const {
  for (const TEnumFormerName& f : fFormerNames)
    if (SameNoCase(f.OldName, formerName)) return f.NewName;
  return {};
}

}  // namespace tarvik
