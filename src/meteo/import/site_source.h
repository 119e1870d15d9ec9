#pragma once
// The source kind of a site as the catalogue of meteo sources names it: the short name that labels files, the
// default source text of its monthly values, and whether the source is the user's own (custom or ASCII).
#include <string>

#include "meteo/meteo_sources.h"
#include "site/geo_site.h"

namespace tarvik {

// The short name of the site's source kind ("PVGIS", "MN81", ...); the site's source text when it has no kind.
std::string GetSourceRedName(const TGeoSite& aSite);
// The default source text of the site's monthly values: the display name of its kind (its short name when it has
// none); the site's source text when it has no kind.
std::string SourceValMDefault(const TGeoSite& aSite);
// The site's data are the user's own: a custom source or an ASCII conversion.
bool GetSourceCustom(const TGeoSite& aSite);

}  // namespace tarvik
