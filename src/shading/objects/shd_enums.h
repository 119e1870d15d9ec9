#pragma once
// The shading enumerations (kinds of shading calculation, elementary shapes, views, references, alignments,
// sources), their short codes (the value name without its two-letter prefix, as old files and texts hold them) and
// the display names of the elementary shapes. The values are listed once in shd_enums.def.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/text/enum_info.h"

namespace tarvik {

#define TARVIK_SHD_ENUM(type, prefix, ...) TARVIK_ENUM(type, prefix, "", __VA_ARGS__)
#include "shading/objects/shd_enums.def"
#undef TARVIK_SHD_ENUM


// The drawing mode of the 3D view. Scoped: its "none" value shares its name with another type's.
enum class tViewMode : uint8_t { vmNone, vmTechnical, vmRealist };
TARVIK_ENUM_INFO(tViewMode, "vm", "", "vmNone, vmTechnical, vmRealist")

// A set of tFOCalcul: bit i for the value of ordinal i.
using TShadingsMode = uint16_t;
constexpr TShadingsMode ShadingsModeBit(tFOCalcul value) { return TShadingsMode(1u << value); }

// Short code; "" for foNone.
std::string FOCalculToStr(tFOCalcul value);
// The value named "fo" + code (case ignored); foNone when none.
tFOCalcul StrToFOCalcul(std::string_view code);
// "[Linear, Modules]": the codes of the members of ordinal 1 to 8, in order; "[]" for none.
std::string ShadingsModeToStr(TShadingsMode mode);
// Short code; "" for oeNone ("Last" for oeLast).
std::string ObjetElemTypeToStr(tObjetElemType value);
// The value named "oe" + code (case ignored); oeNone when none.
tObjetElemType StrToObjetElemType(std::string_view code);
// Translated display name, first letter upper-case; "" for oeNone and oeLast.
std::string ObjetElemTypeName(tObjetElemType value);
// The shape of an old numeric code of the oldest files: 1 to 7 unchanged, 11 to 16 and 20 to 25 mapped; oeNone for
// any other.
tObjetElemType ObjetElemTypeFromOldCode(int code);

}  // namespace tarvik
