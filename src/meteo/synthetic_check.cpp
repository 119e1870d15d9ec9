#include "meteo/synthetic_check.h"

#include "site/site_form_rules.h"

#include <algorithm>

#include "meteo/meteo.h"
#include "meteo/synth_generator.h"
#include "site/site_form_rules.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik {

tErrorRec VerifSyntheParams(const TMeteo& aMeteo, const TGeoSite& aSite, bool aAskDiffHorRenorm) {
  tErrorRec r;
  if (TrimSpaces(aMeteo.SiteM).empty()) {
    r.SetError(efSIT_DefSignifSiteName);
    r.ErrParam = kSyntheSiteMetId;
    return r;
  }
  if (const uint16_t bad = VerifNomFichStrict(aMeteo.NomF, "MET", false); bad != 0) {
    if (bad & kNameWrongExtension) r.SetError(efIOF_DefValidFileExt, {}, "MET");
    else r.SetError(efIOF_DefValidFileName);
    r.ErrParam = kSyntheFileId;
    return r;
  }
  // Global and temperature defined and plausible.
  if (const tErrorRec m = aSite.VerifMonthlyValues((1 << 8) | (1 << 10) | (1 << 16) | (1 << 18)); m.HasFatalError()) {
    r.SetError(efMET_InvalidSiteSynthe);
    r.EMessage = m.EMessage + "\r\n\n" + r.EMessage;
    return r;
  }
  // The monthly diffuse check passes a site without diffuse: the generator's own test says whether it can be used.
  if (const tErrorRec d = aSite.VerifMonthlyValues(1 << 9); d.HasFatalError() || !TGenerSynthe::IsValidDiffuse(aSite)) {
    r.SetError(eiMET_InvalidSiteSyntheDiffuse);
    if (d.HasFatalError()) r.EMessage = d.EMessage + "\r\n\n" + r.EMessage;
    return r;
  }
  if (aAskDiffHorRenorm) r.SetError(eiMET_ApplyDiffuseRenorm);
  return r;
}

double SyntheIrradFactor(const TGeoSite& aSite, tUnitIdent aUnit, int aMonth) {
  // The clearness index of the year is taken over the months' own extraterrestrial sum (a site typed by hand has
  // no yearly value); every other unit is the site table's one monthly conversion.
  if (aUnit == uiRatio && (aMonth < 1 || aMonth > 12)) {
    double extra = 0;
    for (int m = 1; m <= 12; ++m) extra += aSite.ExtraterrM[static_cast<size_t>(m)];
    return 1 / std::max(extra, 1.0);
  }
  return SiteIrradDisplayFactor(aSite, aUnit, aMonth);
}

}  // namespace tarvik
