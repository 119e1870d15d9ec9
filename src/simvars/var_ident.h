#pragma once
// Identifiers of the simulation variables and their definition table.
//
// Every quantity that a simulation computes, a meteo or measured-data file holds, an hourly parameter file gives or
// a result table shows is one TVarIdent. Its row of the definition table (var_ident.def) gives the acronym, the unit
// kind, the system kinds for which it exists, the legacy index, the store kind, up to four associated variables and
// the description; TVarSimul::SetDefaultValues turns a row into the fields of a variable.
//
// In files and texts an identifier is written as its name without "vi" ("GlobHor"), read back without regard to
// case. The unit kind of a variable is tUnitVarType (util/units.h); the "vt" tVarType of util/var_type.h is the
// storage kind of tag elements and has nothing to do with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/text/enum_info.h"
#include "util/text/units.h"

namespace tarvik {

// 338 values: viNone (0), the 336 variables viFlags (1) .. viROI (336) in table order, viLast (337).
enum TVarIdent : uint16_t {
  viNone,
#define TARVIK_VAR_DEF(ident, definition) ident,
#include "simvars/var_ident.def"
#undef TARVIK_VAR_DEF
  viLast
};
static_assert(viLast == 337, "the definition table holds 336 variables");

inline constexpr int kVarIdentCount = static_cast<int>(viLast) + 1;  // viNone .. viLast
inline constexpr TVarIdent kFirstVarIdent = static_cast<TVarIdent>(1);
inline constexpr TVarIdent kLastVarIdent = static_cast<TVarIdent>(336);

#define TARVIK_VAR_DEF(ident, definition) #ident ","
inline constexpr std::string_view kVarIdentNameList = "viNone,"
#include "simvars/var_ident.def"
    "viLast";
#undef TARVIK_VAR_DEF
TARVIK_ENUM_INFO(TVarIdent, "vi", "", kVarIdentNameList)
static_assert(EnumTypeInfo<TVarIdent>().Count() == kVarIdentCount);

// A set of variables as it passes between the variant, the engine and the lists: an ordered array, not a bit set.
using TVarIdentSet = std::vector<TVarIdent>;

// How values combine over time (VarMode) or over the sub-arrays of one step (VarModeSs).
TARVIK_ENUM(tVarMode, "vm", "", vmNone, vmAccum, vmAver, vmAverNotNull, vmCondAver, vmInstDeb, vmInstEnd, vmFlags)
// What a variable is: only vsSimul and vsMeas hold values.
TARVIK_ENUM(tVarStore, "vs", "", vsUndef, vsGroup, vsSimul, vsMeas, vsShow, vsMGraph)
// How hourly and daily values are held.
TARVIK_ENUM(tStoreMode, "sm", "", smNone, smWord, smSingle, smSimul)

// The definition string of a variable; empty for viNone, viLast and anything outside 1..336.
std::string_view VarDefinition(TVarIdent aVarIdent);
std::string_view VarDefinition(int aVarIdent);
// The full name ("viGlobHor"); empty outside viNone..viLast.
std::string_view VarIdentName(TVarIdent aVarIdent);
// The name without "vi" ("GlobHor"); empty for viNone, viLast and values outside the table.
std::string VarIdentToStr(TVarIdent aVarIdent);
std::string_view VarIdentCode(TVarIdent aVarIdent);
// The identifier named "vi" + text, without regard to case (no spaces trimmed); viNone when none.
TVarIdent StrToVarIdent(std::string_view aText);
// The identifier whose full name is the text ("viGlobHor"), without regard to case; viNone when none.
TVarIdent VarIdentFromName(std::string_view aName);
bool VarIdentInSet(TVarIdent aVarIdent, const TVarIdentSet& aSet);

// Names without their two-letter prefix.
std::string VarTypeToStr(tUnitVarType aVarType);
std::string VarModeToStr(tVarMode aVarMode);
std::string StoreModeToStr(tStoreMode aStoreMode);
std::string VarStoreToStr(tVarStore aVarStore);
// The tVarStore named "vs" + text (case ignored); vsUndef when none.
tVarStore StrToVarStore(std::string_view aText);
// The unit kind named "vt" + text (case ignored, spaces removed); vtUndef when none.
tUnitVarType StrToVarType(std::string_view aText);
// One-character code of a unit kind: ' ' for vtUndef, 'C' vtLiqVol, 'L' vtFuelVol, 'K' vtFactor, 'N' vtEffic, the
// first letter after "vt" for the others ('E' vtEnergy, 'I' vtIrrad).
char VarTypeCharOf(tUnitVarType aVarType);

// Field n (1-based) of a definition string, untouched (padding kept); empty when the string has fewer fields.
std::string_view DefinitionField(std::string_view aDefinition, int aField);
// The unit kind of field 2 of the variable's definition (spaces removed); vtUndef when unknown.
tUnitVarType VarTypeFromDefinition(TVarIdent aVarIdent);
// The store kind of field 5 of the variable's definition (spaces removed); vsUndef when unknown.
tVarStore VarStoreFromDefinition(TVarIdent aVarIdent);
// The unit kind that SetDefaultValues('*', 0xFFFF) gives (through a temporary variable).
tUnitVarType DefaultVarType(TVarIdent aVarIdent);
// As DefaultVarType; vtUndef for viNone without creating anything.
tUnitVarType VarTypeOf(TVarIdent aVarIdent);
// The acronym that SetDefaultValues gives: trimmed, ' ' and '/' turned into '_'.
std::string VarAcronym(TVarIdent aVarIdent);
// The label of the variable for no particular system kind (TVarSimul::Libelle with stNone).
std::string VarLibelle(TVarIdent aVarIdent);
// Whether the variable can come from measured data for that system kind.
bool VarIsMeasurable(TVarIdent aVarIdent, tSystemType aSystemType);
// The identifier that a file of that version stores under the legacy index (the variable list's mapping).
TVarIdent VarIdentByOldIndex(int aOldIndex, const TVersion& aVersion);

// The nine diffuse and albedo factors of the optical chain: never accumulated (their month and year values are
// computed from their associated irradiances) and always derived when read.
constexpr bool IsDiffuseAlbedoFactor(TVarIdent v) {
  switch (v) {
    case viFHrzDif:
    case viFHrzAlb:
    case viFShdDif:
    case viFShdAlb:
    case viFIAMDif:
    case viFIAMAlb:
    case viFIAMShd:
    case viFEffDif:
    case viFEffAlb:
      return true;
    default:
      return false;
  }
}

}  // namespace tarvik
