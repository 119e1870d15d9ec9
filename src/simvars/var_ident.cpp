/*
 * Turns variable identifiers into text and back, and reads single properties out of the definition
 * table. The table is expanded from var_ident.def in enum order, so an identifier's value is also
 * its index there; VarDefinition guards that index and DefinitionField cuts the row at its
 * semicolons. Lookups by name share one upper-case index, filled at the first use and not changed
 * afterwards. Where the processed fields are wanted rather than the raw row (default unit kind,
 * acronym, label), a temporary TVarSimul is built and asked, which costs more than reading a
 * field.
 */
#include "simvars/var_ident.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Definition strings by identifier; the two ends (viNone, viLast) have none.
constexpr std::array<std::string_view, kVarIdentCount> kDefinitions = {
    std::string_view{},
#define TARVIK_VAR_DEF(ident, definition) std::string_view{definition},
#include "simvars/var_ident.def"
#undef TARVIK_VAR_DEF
    std::string_view{},
};

std::string UpperAscii(std::string_view text) {
  std::string s(text);
  // The cast to unsigned char is required: std::toupper is undefined for the negative values that
  // a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Upper-case code ("GLOBHOR") to identifier, built once: files and tables look names up by the hundred.
const std::unordered_map<std::string, TVarIdent>& CodeIndex() {
  static const std::unordered_map<std::string, TVarIdent> index = [] {
    std::unordered_map<std::string, TVarIdent> m;
    m.reserve(kVarIdentCount * 2);
    for (int i = 0; i < kVarIdentCount; ++i) {
      const std::string_view name = EnumName(static_cast<TVarIdent>(i));
      // Dropping "vi" stores viGlobHor as GLOBHOR. The two ends are entered too, as NONE and LAST.
      // Should two names differ only in case, emplace keeps the one that comes first in the table.
      m.emplace(UpperAscii(name.substr(2)), static_cast<TVarIdent>(i));
    }
    return m;
  }();
  return index;
}

}  // namespace

std::string_view VarDefinition(int aVarIdent) {
  // Both bounds are tested on the raw number, before the cast to an unsigned index: a negative
  // value would otherwise become a huge one.
  if (aVarIdent < 1 || aVarIdent > static_cast<int>(kLastVarIdent)) return {};
  return kDefinitions[static_cast<size_t>(aVarIdent)];
}

std::string_view VarDefinition(TVarIdent aVarIdent) { return VarDefinition(static_cast<int>(aVarIdent)); }

std::string_view VarIdentName(TVarIdent aVarIdent) { return EnumName(aVarIdent); }

std::string_view VarIdentCode(TVarIdent aVarIdent) {
  // Values past viLast must be stopped here too: their name is empty, and substr(2) on it would
  // throw.
  if (aVarIdent == viNone || aVarIdent >= viLast) return {};
  return EnumName(aVarIdent).substr(2);
}

std::string VarIdentToStr(TVarIdent aVarIdent) { return std::string(VarIdentCode(aVarIdent)); }

TVarIdent StrToVarIdent(std::string_view aText) {
  if (aText.empty()) return viNone;
  const auto& index = CodeIndex();
  const auto it = index.find(UpperAscii(aText));
  return it == index.end() ? viNone : it->second;
}

TVarIdent VarIdentFromName(std::string_view aName) {
  // The length is tested before the two characters are read. A bare "vi" passes and ends as viNone
  // through the empty-text test of StrToVarIdent.
  if (aName.size() < 2 || std::toupper(static_cast<unsigned char>(aName[0])) != 'V' ||
      std::toupper(static_cast<unsigned char>(aName[1])) != 'I')
    return viNone;
  return StrToVarIdent(aName.substr(2));
}

bool VarIdentInSet(TVarIdent aVarIdent, const TVarIdentSet& aSet) {
  return std::find(aSet.begin(), aSet.end(), aVarIdent) != aSet.end();
}

std::string VarTypeToStr(tUnitVarType aVarType) { return EnumCodeStr(aVarType); }
std::string VarModeToStr(tVarMode aVarMode) { return EnumCodeStr(aVarMode); }
std::string StoreModeToStr(tStoreMode aStoreMode) { return EnumCodeStr(aStoreMode); }
std::string VarStoreToStr(tVarStore aVarStore) { return EnumCodeStr(aVarStore); }

tVarStore StrToVarStore(std::string_view aText) { return EnumFromCode(RemoveAllSpaces(aText), "vs", vsUndef); }

tUnitVarType StrToVarType(std::string_view aText) {
  return EnumFromCode(RemoveAllSpaces(aText), "vt", tUnitVarType::vtUndef);
}

char VarTypeCharOf(tUnitVarType aVarType) {
  using enum tUnitVarType;
  // The first-letter rule would make these kinds clash: vtFuelVol and vtFactor would both give
  // 'F', and vtEffic the 'E' of vtEnergy.
  switch (aVarType) {
    case vtUndef: return ' ';
    case vtLiqVol: return 'C';
    case vtFuelVol: return 'L';
    case vtFactor: return 'K';
    case vtEffic: return 'N';
    default: break;
  }
  const std::string_view name = EnumName(aVarType);
  return name.size() > 2 ? name[2] : ' ';
}

std::string_view DefinitionField(std::string_view aDefinition, int aField) {
  size_t start = 0;
  // Each turn skips one field. For "A;B;C" and field 2, start moves from 0 to 2 and the text
  // before the separator at 3 is "B"; field 4 runs out of separators and gives an empty view.
  for (int n = 1; n < aField; ++n) {
    const size_t sep = aDefinition.find(';', start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  // A field number below 1 skips the loop and would otherwise return field 1.
  if (aField < 1 || start > aDefinition.size()) return {};
  const size_t end = aDefinition.find(';', start);
  return aDefinition.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

tUnitVarType VarTypeFromDefinition(TVarIdent aVarIdent) {
  return StrToVarType(DefinitionField(VarDefinition(aVarIdent), 2));
}

tVarStore VarStoreFromDefinition(TVarIdent aVarIdent) {
  return StrToVarStore(DefinitionField(VarDefinition(aVarIdent), 5));
}

tUnitVarType DefaultVarType(TVarIdent aVarIdent) {
  TVarSimul v(nullptr, nullptr, aVarIdent);
  v.SetDefaultValues('*', kAllVarCategories);
  return v.VarType;
}

tUnitVarType VarTypeOf(TVarIdent aVarIdent) {
  if (aVarIdent == viNone) return tUnitVarType::vtUndef;
  return DefaultVarType(aVarIdent);
}

std::string VarAcronym(TVarIdent aVarIdent) {
  TVarSimul v(nullptr, nullptr, aVarIdent);
  v.SetDefaultValues('*', kAllVarCategories);
  return v.Acronym;
}

std::string VarLibelle(TVarIdent aVarIdent) {
  TVarSimul v(nullptr, nullptr, aVarIdent);
  v.SetDefaultValues('*', kAllVarCategories);
  return v.Libelle(stNone, false, false);
}

TVarIdent VarIdentByOldIndex(int aOldIndex, const TVersion& aVersion) {
  TVarSimulList list;
  // The legacy mapping depends on the file version, so it is set before the lookup.
  list.FileVersion = aVersion;
  return list.VarIdentByOldIndex(aOldIndex);
}

bool VarIsMeasurable(TVarIdent aVarIdent, tSystemType aSystemType) {
  // Field 3 mixes the mark 'M' (measurable) with the letters of the system kinds. "MGP" leaves
  // "GP", which accepts the letters G and P only; a lone "M" leaves nothing and accepts every
  // kind; without an 'M' the answer is false.
  std::string systems(DefinitionField(VarDefinition(aVarIdent), 3));
  const size_t m = systems.find('M');
  if (m == std::string::npos) return false;
  // The mark is taken out so that it is not compared as a system letter and does not keep the rest
  // from being empty.
  systems.erase(m, 1);
  const std::string rest = TrimSpaces(systems);
  const char letter = SystemTypeLetter(aSystemType);
  if (rest.empty() || letter == '*') return true;
  return rest.find(letter) != std::string::npos;
}

}  // namespace tarvik
