/*
 * Derives a site's source labels from its source kind through the catalogue, falling back on the
 * site's own text when the kind is stNone.
 */
#include "meteo/import/site_source.h"

namespace tarvik {

static_assert(static_cast<uint8_t>(tSourceTypeMet::stCustom) == kSourceTypeCustomCode,
              "the site names the custom kind by its number");
// The Meteonorm range is checked at its two ends, so a kind added between them passes without a
// build error.
static_assert(static_cast<uint8_t>(tSourceTypeMet::stMeteonorm61DB) == kSourceTypeMeteonormFirstCode &&
                  static_cast<uint8_t>(tSourceTypeMet::stMeteonorm81DLLmod) == kSourceTypeMeteonormLastCode &&
                  static_cast<uint8_t>(tSourceTypeMet::stNASA) == kSourceTypeNASACode,
              "the site names the Meteonorm and NASA kinds by their numbers");

std::string GetSourceRedName(const TGeoSite& aSite) {
  if (aSite.isSourceType(tSourceTypeMet::stNone)) return aSite.SourceValM;
  return std::string(SourceTypeCatalogueField(aSite.GetSourceType(), scfShortName));
}

std::string SourceValMDefault(const TGeoSite& aSite) {
  if (aSite.isSourceType(tSourceTypeMet::stNone)) return aSite.SourceValM;
  // For a kind with neither a display name nor a short name the result is empty; SourceValM is not
  // used then.
  const std::string_view name = SourceTypeCatalogueField(aSite.GetSourceType(), scfDisplayName);
  return std::string(name.empty() ? SourceTypeCatalogueField(aSite.GetSourceType(), scfShortName) : name);
}

bool GetSourceCustom(const TGeoSite& aSite) {
  return aSite.isSourceType(tSourceTypeMet::stCustom) || aSite.isSourceType(tSourceTypeMet::stASCII);
}

}  // namespace tarvik
