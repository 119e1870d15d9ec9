#pragma once
// Where meteorological data come from and how they were made: the meteo source kinds with their catalogue
// records, the legacy source numbers of old files, the information texts and provider pages of the import
// dialogs, the region kinds of the outside generator, the horizon source kinds, the typical-year methods with their
// weighting tables and the PVGIS database versions.
//
// Source kinds are stored by name without their "st" prefix ("TarvikStd"); the enumeration order is fixed.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "simvars/var_ident.h"
#include "util/text/enum_info.h"

namespace tarvik {

// A set of the values of a small enumeration, held in 32-bit words (bit n = value n).
template <class E, int NBits>
class TMeteoEnumSet {
 public:
  constexpr TMeteoEnumSet() = default;
  constexpr TMeteoEnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  constexpr bool Contains(E v) const {
    const int n = static_cast<int>(v);
    return n >= 0 && n < NBits && ((fWords[static_cast<size_t>(n / 32)] >> (n % 32)) & 1u) != 0;
  }
  constexpr TMeteoEnumSet& Include(E v) {
    const int n = static_cast<int>(v);
    if (n >= 0 && n < NBits) fWords[static_cast<size_t>(n / 32)] |= uint32_t{1} << (n % 32);
    return *this;
  }
  constexpr TMeteoEnumSet& Exclude(E v) {
    const int n = static_cast<int>(v);
    if (n >= 0 && n < NBits) fWords[static_cast<size_t>(n / 32)] &= ~(uint32_t{1} << (n % 32));
    return *this;
  }
  constexpr bool IsEmpty() const {
    for (uint32_t w : fWords)
      if (w != 0) return false;
    return true;
  }
  constexpr int Count() const {
    int c = 0;
    for (uint32_t w : fWords)
      for (; w != 0; w &= w - 1) ++c;
    return c;
  }
  constexpr void Clear() { fWords = {}; }
  constexpr bool operator==(const TMeteoEnumSet&) const = default;

 private:
  std::array<uint32_t, (NBits + 31) / 32> fWords{};
};

// ---- Meteo source kinds

// Scoped: its "st" and "rt" names meet those of the system kinds (stNone) and of the regulation technologies
// (rtNone); write tSourceTypeMet::stPVGIS, or `using enum tSourceTypeMet;` inside a function.
enum class tSourceTypeMet : uint8_t {
#define TARVIK_SOURCE_TYPE_MET(value, record, infoKey, page) value,
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_MET
};
inline constexpr int kSourceTypeMetCount = static_cast<int>(tSourceTypeMet::stLast) + 1;
static_assert(kSourceTypeMetCount == 91, "the source kinds are numbered in stored files");

// The value names in order, for the enumeration description.
inline constexpr std::string_view kSourceTypeMetNames =
#define TARVIK_SOURCE_TYPE_MET(value, record, infoKey, page) #value ","
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_MET
    ;
TARVIK_ENUM_INFO(tSourceTypeMet, "st", "", kSourceTypeMetNames)

// A set of source kinds (12 bytes).
using SourceTypeSet = TMeteoEnumSet<tSourceTypeMet, 96>;
// The accessors through which a dialog binding reaches the source kind held by an object.
using TSourceTypeSetter = std::function<void(tSourceTypeMet)>;
using TSourceTypeGetter = std::function<tSourceTypeMet()>;

// The value name without its "st" prefix; empty for stNone.
std::string SourceTypeMetToStr(tSourceTypeMet aSourceType);
// The value whose name is "st" followed by the text (case ignored); stNone when there is none.
tSourceTypeMet StrToSourceTypeMet(std::string_view aText);
// The first value, in enumeration order from stNone, whose name contains the text (case and surrounding spaces
// ignored); stNone when none does or the text is empty.
tSourceTypeMet SourceTypeMetFromText(std::string_view aText);
// The source kind of a number stored by old site and meteo files; stNone for other numbers.
tSourceTypeMet SourceTypeFromLegacyNo(int aLegacyNo);

// The catalogue record: "display name;short name;description;file extension;years" (empty for stNone,
// stClearSky and stLast).
std::string_view SourceTypeCatalogue(tSourceTypeMet aSourceType);
// Catalogue fields, numbered from 1 (1 display name, 2 short name, 3 description, 4 extension with its dot,
// 5 years as "_first to last"); empty when the record has no such field.
enum tSourceCatalogueField : uint8_t { scfDisplayName = 1, scfShortName, scfDescription, scfFileExt, scfYears };
std::string_view SourceTypeCatalogueField(tSourceTypeMet aSourceType, tSourceCatalogueField aField);

// The translated information text of the source for the import dialogs; empty for sources without one.
std::string SourceInfoHelpKey(tSourceTypeMet aSourceType);
// The untranslated key of that text; empty when none.
std::string_view SourceInfoKey(tSourceTypeMet aSourceType);
// The web address of the provider's page; empty when none.
std::string_view SourceProviderPage(tSourceTypeMet aSourceType);

// ---- Region kinds of a site for the outside generator

enum class tRegionType : uint8_t {
#define TARVIK_REGION_TYPE(value, situation) value,
#include "meteo/meteo_sources.def"
#undef TARVIK_REGION_TYPE
};

// The value names in order, for the enumeration description.
inline constexpr std::string_view kRegionTypeNames =
#define TARVIK_REGION_TYPE(value, situation) #value ","
#include "meteo/meteo_sources.def"
#undef TARVIK_REGION_TYPE
    ;
TARVIK_ENUM_INFO(tRegionType, "rt", "", kRegionTypeNames)

// The translated label (key: the value's name); empty for rtNone, rtLast and for the kinds that face away from
// the sun in the given hemisphere (rtNIncline and rtNValleySide in the north, rtSIncline and rtSValleySide in
// the south).
std::string RegionTypeToStr(tRegionType aRegionType, bool aNorthernHemisphere);
// The situation code given to the outside generator (0 for rtNone, rtOpen and rtLast).
int RegionTypeToMNSituation(tRegionType aRegionType);

// ---- Horizon sources

enum tSourceTypeHor : uint8_t {
#define TARVIK_SOURCE_TYPE_HOR(value, key, suffix) value,
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_HOR
};

// The value names in order, for the enumeration description.
inline constexpr std::string_view kSourceTypeHorNames =
#define TARVIK_SOURCE_TYPE_HOR(value, key, suffix) #value ","
#include "meteo/meteo_sources.def"
#undef TARVIK_SOURCE_TYPE_HOR
    ;
TARVIK_ENUM_INFO(tSourceTypeHor, "sh", "", kSourceTypeHorNames)

// The translated label of a horizon source (first letter upper-case); empty for shNone and shLast.
std::string HorizonSourceLabel(tSourceTypeHor aSourceType);

// ---- Typical-year methods and their weights

enum tVarWeight : uint8_t {
#define TARVIK_VAR_WEIGHT(value, varIdent, key, quantityKey, unitKind, wIso, wSandia, wTmy3, wTdy, wTgy) value,
#include "meteo/meteo_sources.def"
#undef TARVIK_VAR_WEIGHT
};

// The value names in order, for the enumeration description.
inline constexpr std::string_view kVarWeightNames =
#define TARVIK_VAR_WEIGHT(value, varIdent, key, quantityKey, unitKind, wIso, wSandia, wTmy3, wTdy, wTgy) #value ","
#include "meteo/meteo_sources.def"
#undef TARVIK_VAR_WEIGHT
    ;
TARVIK_ENUM_INFO(tVarWeight, "vw", "", kVarWeightNames)

using VarWeightSet = TMeteoEnumSet<tVarWeight, 16>;

// The typical-year kinds stTMY_ISO .. stTMY_custom.
constexpr bool IsTMYMethod(tSourceTypeMet aSourceType) {
  return aSourceType >= tSourceTypeMet::stTMY_ISO && aSourceType <= tSourceTypeMet::stTMY_custom;
}
// The name of a typical-year method; empty for every other value (and for stTMY_NSRDB_TPY).
std::string TMYMethodName(tSourceTypeMet aSourceType);
int TMYWeightISO(tVarWeight aVarWeight);
int TMYWeightSandia(tVarWeight aVarWeight);
int TMYWeightTMY3(tVarWeight aVarWeight);
int TMYWeightTDY(tVarWeight aVarWeight);
int TMYWeightTGY(tVarWeight aVarWeight);
// The weight of a quantity in the method's table (stTMY_ISO, stTMY_Sandia, stTMY_TMY3, stTMY_NSRDB_TDY,
// stTMY_NSRDB_TGY); 0 for the other methods.
int TMYWeight(tSourceTypeMet aMethod, tVarWeight aVarWeight);
// The hourly variable the daily quantity is computed from; viNone for vwNone, vwTotalWeight and vwLast.
TVarIdent VarWeightToVarIdent(tVarWeight aVarWeight);
// The translated label of the daily quantity; empty for vwNone and vwLast.
std::string VarWeightLabel(tVarWeight aVarWeight);
// The display unit of the daily quantity ("kWh/m²/day", "°C", "%", "m/s"); empty for the others.
std::string VarWeightUnit(tVarWeight aVarWeight);

// Installs, once, the reading of the source kind stored in the keys of site and meteo files ("SourceType") for the
// sorted lists of the base layer, which cannot see this enumeration.
void RegisterSourceTypeKeyParser();

// ---- PVGIS web service versions

enum tPVGISDBVer : uint8_t { vNone, v5_1, v5_2 };
TARVIK_ENUM_INFO(tPVGISDBVer, "v", "", "vNone, v5_1, v5_2")

// "v5_1", "v5_2" ("v5.1", "v5.2" with aDots); empty for vNone.
std::string PVGISDBVerToStr(tPVGISDBVer aVersion, bool aDots);
// The version whose name is the text with "." read as "_" (case ignored); vNone for any other text.
tPVGISDBVer StrToPVGISDBVer(std::string_view aText);
// The databases offered by a version of the service.
SourceTypeSet PVGISDBSetOfVersion(tPVGISDBVer aVersion);

// ---- Options of a generation by the outside generator

enum tMNImpOption : uint8_t {
  tmnio_UseMthInput,         // generate from the site's monthly values (and keep the site's source)
  tmnio_UseMthDiffuseInput,  // also from its monthly diffuse values
  tmnio_
};
using tMNImpOptions = TMeteoEnumSet<tMNImpOption, 8>;

}  // namespace tarvik
