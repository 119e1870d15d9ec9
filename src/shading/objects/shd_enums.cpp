/*
 * Converts the shading enums to and from text codes, and shape kinds to display names and from
 * older numeric codes. The last two read kElemKinds, a table expanded from shd_enums.def.
 */
#include "shading/objects/shd_enums.h"

#include "util/core/texts.h"

namespace tarvik {

namespace shd_enums_detail {
struct TElemKindRow {
  tObjetElemType Value;
  std::string_view TextKey;
  int OldCode;
};
#define TARVIK_SHD_ELEM_KIND(value, key, oldCode) {value, key, oldCode},
constexpr TElemKindRow kElemKinds[] = {
#include "shading/objects/shd_enums.def"
};
#undef TARVIK_SHD_ELEM_KIND
static_assert(std::size(kElemKinds) == oeLast + 1);
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kElemKinds); ++i)
    if (size_t(kElemKinds[i].Value) != i) return false;
  return true;
}
// ObjetElemTypeName indexes the table by enum value, so a row out of place would yield another
// kind's name; this stops the build instead.
static_assert(RowsInOrder(), "one row per shape kind, in the order of tObjetElemType");
}  // namespace shd_enums_detail

std::string FOCalculToStr(tFOCalcul value) { return EnumCodeStr(value, {foNone}); }

tFOCalcul StrToFOCalcul(std::string_view code) { return EnumFromCode(code, "fo", foNone); }

std::string ShadingsModeToStr(TShadingsMode mode) {
  std::string s = "[";
  for (int i = 1; i <= foLinFailed; ++i) {
    // Bit i stands for the tFOCalcul value i; bit 0 is not listed.
    if ((mode >> i) & 1u) s += FOCalculToStr(tFOCalcul(i)) + ", ";
  }
  // Drops the last comma and space; with no listed bit set the string is still the lone bracket,
  // and the result is [].
  if (s.size() > 3) s.resize(s.size() - 2);
  return s + "]";
}

std::string ObjetElemTypeToStr(tObjetElemType value) { return EnumCodeStr(value, {oeNone}); }

tObjetElemType StrToObjetElemType(std::string_view code) {
  if (code.empty()) return oeNone;
  return EnumFromCode(code, "oe", oeNone);
}

std::string ObjetElemTypeName(tObjetElemType value) {
  if (value > oeLast) return {};
  const std::string_view key = shd_enums_detail::kElemKinds[value].TextKey;
  if (key.empty()) return {};
  return T(key, toCapital);
}

tObjetElemType ObjetElemTypeFromOldCode(int code) {
  if (code <= 0) return oeNone;
  // The first row wins if two share an old code.
  for (const auto& row : shd_enums_detail::kElemKinds)
    if (row.OldCode == code) return row.Value;
  return oeNone;
}

}  // namespace tarvik
