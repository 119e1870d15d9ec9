/*
 * Answers questions about meteo sources, regions, horizon sources and typical-year weights from
 * constant tables, all expanded from one shared definition list. Most tables are indexed directly
 * by enum value, so the list's rows must stand in enum order; the legacy numbers are searched
 * instead. Lookups test the value against the enum's last member before indexing and fall back to
 * an empty text, 0 or the none value. Labels pass through the translated texts, while codes and
 * names come from the enum helpers.
 */
#include "meteo/meteo_sources.h"

#include "base/objects/sort_object.h"

#include <algorithm>

#include "util/core/texts.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

using ST = tSourceTypeMet;
using RT = tRegionType;

struct TSourceRow {
  std::string_view Record;
  std::string_view InfoKey;
  std::string_view Page;
};

// Each table defines just its own row macro before including the list, so rows of the other kinds
// must expand to nothing there.
constexpr TSourceRow kSourceRows[] = {
#define TARVIK_SOURCE_TYPE_MET(value, record, infoKey, page) {record, infoKey, page},
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_MET
};
// Catches a row added or dropped without its enum value, but not two rows swapped: those would
// compile and answer for each other.
static_assert(std::size(kSourceRows) == kSourceTypeMetCount);

struct TLegacyRow {
  int No;
  tSourceTypeMet Source;
};
// Searched by number, so gaps and order do not matter; if a number appeared twice, the first row
// would win.
constexpr TLegacyRow kLegacyRows[] = {
#define TARVIK_SOURCE_LEGACY_NO(no, value) {no, tSourceTypeMet::value},
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_LEGACY_NO
};

constexpr int kSituations[] = {
#define TARVIK_REGION_TYPE(value, situation) situation,
#include "meteo/meteo_sources.def"
#undef TARVIK_REGION_TYPE
};
// The last enum value has a row of its own, hence the + 1; the horizon and weight tables follow
// the same rule.
static_assert(std::size(kSituations) == static_cast<size_t>(tRegionType::rtLast) + 1);

struct THorRow {
  std::string_view Key;
  std::string_view Suffix;
};
constexpr THorRow kHorRows[] = {
#define TARVIK_SOURCE_TYPE_HOR(value, key, suffix) {key, suffix},
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_HOR
};
static_assert(std::size(kHorRows) == static_cast<size_t>(shLast) + 1);

struct TWeightRow {
  TVarIdent VarIdent;
  std::string_view Key;
  std::string_view QuantityKey;
  int UnitKind;
  std::array<int, 5> Weights;  // ISO, Sandia, TMY3, TDY, TGY
};
constexpr TWeightRow kWeightRows[] = {
#define TARVIK_VAR_WEIGHT(value, varIdent, key, quantityKey, unitKind, wIso, wSandia, wTmy3, wTdy, wTgy) \
  {varIdent, key, quantityKey, unitKind, {wIso, wSandia, wTmy3, wTdy, wTgy}},
#include "meteo/meteo_sources.def"
#undef TARVIK_VAR_WEIGHT
};
static_assert(std::size(kWeightRows) == static_cast<size_t>(vwLast) + 1);

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (SameTextAscii(text.substr(i, part.size()), part)) return true;
  return false;
}

// The column numbers must follow the order of the Weights array. A method without a column,
// stTMY_custom included, gives -1, which Weight turns into a weight of 0.
int WeightColumn(tSourceTypeMet aMethod) {
  switch (aMethod) {
    case ST::stTMY_ISO: return 0;
    case ST::stTMY_Sandia: return 1;
    case ST::stTMY_TMY3: return 2;
    case ST::stTMY_NSRDB_TDY: return 3;
    case ST::stTMY_NSRDB_TGY: return 4;
    default: return -1;
  }
}

int Weight(int column, tVarWeight aVarWeight) {
  if (column < 0 || aVarWeight > vwLast) return 0;
  return kWeightRows[aVarWeight].Weights[static_cast<size_t>(column)];
}

}  // namespace

std::string SourceTypeMetToStr(tSourceTypeMet aSourceType) {
  if (aSourceType == ST::stNone) return {};
  return EnumCodeStr(aSourceType);
}

tSourceTypeMet StrToSourceTypeMet(std::string_view aText) { return EnumFromCode(aText, "st", ST::stNone); }

// Finds the first enum name that contains the trimmed text, ignoring ASCII case. A short text can
// fit several names: SARAH is part of both stPVGIS5_SARAH and stPVGIS5_SARAH2, and the lower enum
// value is returned. Reordering the enum can therefore change the answer.
tSourceTypeMet SourceTypeMetFromText(std::string_view aText) {
  const std::string_view text = TrimSpacesView(aText);
  // An empty text is part of any name and would otherwise return the first enum value.
  if (text.empty()) return ST::stNone;
  const auto names = EnumTypeInfo<tSourceTypeMet>().Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (ContainsNoCase(names[i], text)) return static_cast<tSourceTypeMet>(i);
  return ST::stNone;
}

tSourceTypeMet SourceTypeFromLegacyNo(int aLegacyNo) {
  for (const TLegacyRow& row : kLegacyRows)
    if (row.No == aLegacyNo) return row.Source;
  return ST::stNone;
}

// The view points into the constant table, so it stays valid after the call.
std::string_view SourceTypeCatalogue(tSourceTypeMet aSourceType) {
  if (aSourceType > ST::stLast) return {};
  return kSourceRows[static_cast<size_t>(aSourceType)].Record;
}

// Fields count from 1 and are split at semicolons. With the record "a;b;c" and field 2, the first
// turn drops "a;" and the second returns "b". The last field has no separator after it, and substr
// then takes the whole rest. A record with too few fields gives an empty view, as does field 0,
// for which the loop never runs.
std::string_view SourceTypeCatalogueField(tSourceTypeMet aSourceType, tSourceCatalogueField aField) {
  std::string_view rest = SourceTypeCatalogue(aSourceType);
  for (int n = 1; n <= static_cast<int>(aField); ++n) {
    const size_t sep = rest.find(';');
    if (n == static_cast<int>(aField)) return rest.substr(0, sep);
    if (sep == std::string_view::npos) return {};
    rest.remove_prefix(sep + 1);
  }
  return {};
}

std::string_view SourceInfoKey(tSourceTypeMet aSourceType) {
  if (aSourceType > ST::stLast) return {};
  return kSourceRows[static_cast<size_t>(aSourceType)].InfoKey;
}

std::string SourceInfoHelpKey(tSourceTypeMet aSourceType) {
  const std::string_view key = SourceInfoKey(aSourceType);
  return key.empty() ? std::string() : T(key);
}

std::string_view SourceProviderPage(tSourceTypeMet aSourceType) {
  if (aSourceType > ST::stLast) return {};
  return kSourceRows[static_cast<size_t>(aSourceType)].Page;
}

std::string RegionTypeToStr(tRegionType aRegionType, bool aNorthernHemisphere) {
  // rtLast gets no label, although RegionTypeToMNSituation still reads its row.
  if (aRegionType == RT::rtNone || aRegionType >= RT::rtLast) return {};
  // Only the sunny-side slopes are offered: the shaded side of the hemisphere shows no label.
  if (aNorthernHemisphere && (aRegionType == RT::rtNIncline || aRegionType == RT::rtNValleySide)) return {};
  if (!aNorthernHemisphere && (aRegionType == RT::rtSIncline || aRegionType == RT::rtSValleySide)) return {};
  return T(EnumName(aRegionType));
}

int RegionTypeToMNSituation(tRegionType aRegionType) {
  if (aRegionType > RT::rtLast) return 0;
  return kSituations[static_cast<size_t>(aRegionType)];
}

std::string HorizonSourceLabel(tSourceTypeHor aSourceType) {
  if (aSourceType >= shLast) return {};
  const THorRow& row = kHorRows[aSourceType];
  if (row.Key.empty()) return {};
  std::string label = T(row.Key, toCapital);
  // The suffix is appended as it stands in the table, without translation.
  label.append(row.Suffix);
  return label;
}

// The names of the published methods are fixed English; only the custom one is translated.
std::string TMYMethodName(tSourceTypeMet aSourceType) {
  switch (aSourceType) {
    case ST::stTMY_ISO: return "ISO norm 15927-4";
    case ST::stTMY_Sandia: return "Sandia method";
    case ST::stTMY_TMY3: return "NSRDB TMY method (TMY3)";
    case ST::stTMY_NSRDB_TDY: return "NSRDB TDY method";
    case ST::stTMY_NSRDB_TGY: return "NSRDB TGY method";
    case ST::stTMY_custom: return T("UserPersoTMY");
    default: return {};
  }
}

// These five fix the column themselves, so their numbers must agree with WeightColumn, which
// TMYWeight uses to choose by method.
int TMYWeightISO(tVarWeight aVarWeight) { return Weight(0, aVarWeight); }
int TMYWeightSandia(tVarWeight aVarWeight) { return Weight(1, aVarWeight); }
int TMYWeightTMY3(tVarWeight aVarWeight) { return Weight(2, aVarWeight); }
int TMYWeightTDY(tVarWeight aVarWeight) { return Weight(3, aVarWeight); }
int TMYWeightTGY(tVarWeight aVarWeight) { return Weight(4, aVarWeight); }
int TMYWeight(tSourceTypeMet aMethod, tVarWeight aVarWeight) { return Weight(WeightColumn(aMethod), aVarWeight); }

TVarIdent VarWeightToVarIdent(tVarWeight aVarWeight) {
  // vwLast passes here and yields the variable of its own row, whereas the label and unit
  // functions below refuse it.
  if (aVarWeight > vwLast) return viNone;
  return kWeightRows[aVarWeight].VarIdent;
}

std::string VarWeightLabel(tVarWeight aVarWeight) {
  if (aVarWeight >= vwLast) return {};
  const TWeightRow& row = kWeightRows[aVarWeight];
  if (row.Key.empty()) return {};
  if (row.QuantityKey.empty()) return T(row.Key);
  // Held in a local because the view handed to T points into it and must stay valid during that
  // call.
  const std::string quantity = T(row.QuantityKey);
  return T(row.Key, {std::string_view(quantity)});
}

std::string VarWeightUnit(tVarWeight aVarWeight) {
  if (aVarWeight >= vwLast) return {};
  switch (kWeightRows[aVarWeight].UnitKind) {
    // No single unit name is used for a daily irradiation, so it is joined from two, energy per
    // area and day.
    case 1: return TUnits::UName(uikWh_m2) + "/" + TUnits::UName(uiDay);
    case 2: return TUnits::UName(uiDegC);
    case 3: return TUnits::UName(uiPCent);
    case 4: return TUnits::UName(uim_s);
    default: return {};
  }
}

std::string PVGISDBVerToStr(tPVGISDBVer aVersion, bool aDots) {
  if (aVersion == vNone) return {};
  std::string name(EnumName(aVersion));
  // An enum name cannot hold a dot, so v5_1 becomes v5.1 only on request; StrToPVGISDBVer accepts
  // both spellings.
  if (aDots) std::replace(name.begin(), name.end(), '_', '.');
  return name;
}

tPVGISDBVer StrToPVGISDBVer(std::string_view aText) {
  std::string name(aText);
  std::replace(name.begin(), name.end(), '.', '_');
  // A new database version must be added to this list as well, or its text is read as vNone.
  for (tPVGISDBVer v : {v5_1, v5_2})
    if (SameTextAscii(name, EnumName(v))) return v;
  return vNone;
}

// The sets overlap: SARAH, NSRDB and ERA5 belong to both versions, CMSAF and COSMO to 5.1 alone,
// SARAH2 to 5.2 alone. A source by itself therefore does not always tell the version.
SourceTypeSet PVGISDBSetOfVersion(tPVGISDBVer aVersion) {
  switch (aVersion) {
    case v5_1:
      return {ST::stPVGIS5_CMSAF, ST::stPVGIS5_SARAH, ST::stPVGIS5_NSRDB, ST::stPVGIS5_COSMO, ST::stPVGIS5_ERA5};
    case v5_2: return {ST::stPVGIS5_SARAH, ST::stPVGIS5_SARAH2, ST::stPVGIS5_NSRDB, ST::stPVGIS5_ERA5};
    default: return {};
  }
}

void RegisterSourceTypeKeyParser() {
  SetSortObjectSourceTypeParser([](std::string_view aName) {
    // The parser's result is a single byte, so the source enum's values must stay within 0..255 to
    // survive the cast. An unknown name gives the value of stNone.
    return static_cast<uint8_t>(EnumFromName(aName, tSourceTypeMet::stNone));
  });
}

}  // namespace tarvik
