#pragma once
// What the synthetic generation of an hourly year asks of its inputs, and how it shows a site's monthly values:
// the first failing check of the new file's names and of the site's monthly values, and the factor from a
// monthly irradiation to a display unit.
#include "site/geo_site.h"
#include "util/core/error_rec.h"
#include "util/text/units.h"

namespace tarvik {

class TMeteo;

// Ids of the fields a check names (ErrParam), as the generation dialog binds them.
inline constexpr int kSyntheSiteMetId = 100;
inline constexpr int kSyntheFileId = 103;

// In order, each only while nothing serious was found: the new file's site name (efSIT_DefSignifSiteName, 100),
// its file name with the extension "MET" (efIOF_DefValidFileExt or efIOF_DefValidFileName, 103), the site's
// monthly global and temperature (efMET_InvalidSiteSynthe), its monthly diffuse (eiMET_InvalidSiteSyntheDiffuse,
// information), and, when the diffuse is to be used, the notice eiMET_ApplyDiffuseRenorm.
tErrorRec VerifSyntheParams(const TMeteo& aMeteo, const TGeoSite& aSite, bool aAskDiffHorRenorm);

// The factor from a monthly irradiation (MJ/m2) of month 1..12 to aUnit: kt (over the month's extraterrestrial
// irradiation, at least 1), MJ/m2 a day, W/m2 (1000 / (days x 86.4)), kWh/m2 a day (1 / (days x 3.6)), kWh/m2 a
// month (1 / 3.6); 1 for MJ/m2 a month and other units. Month 13 is the year: the sum of the months times this
// factor gives the yearly value (kt over the yearly extraterrestrial sum; the daily units over 365 days).
double SyntheIrradFactor(const TGeoSite& aSite, tUnitIdent aUnit, int aMonth);

}  // namespace tarvik
