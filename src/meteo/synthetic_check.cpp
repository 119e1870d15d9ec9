#include "meteo/synthetic_check.h"

#include <algorithm>

#include "meteo/meteo.h"
#include "meteo/synth_generator.h"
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
  const bool year = aMonth < 1 || aMonth > 12;
  const double days = year ? 365.0 : ThreadGlobalVars().NbJourMois[static_cast<size_t>(aMonth)];
  switch (aUnit) {
    case uiRatio: {
      double extra = 0;
      if (year)
        for (int m = 1; m <= 12; ++m) extra += aSite.ExtraterrM[static_cast<size_t>(m)];
      else
        extra = aSite.ExtraterrM[static_cast<size_t>(aMonth)];
      return 1 / std::max(extra, 1.0);
    }
    case uiMJ_m2_d: return 1 / days;
    case uiW_m2: return 1000 / (days * 86.4);
    case uikWh_m2_d: return 1 / (days * 3.6);
    case uikWh_m2_m: return 1 / 3.6;
    default: return 1;
  }
}

int SyntheIrradDecimals(tUnitIdent aUnit) {
  switch (aUnit) {
    case uiRatio: return 3;
    case uiMJ_m2_d:
    case uikWh_m2_d: return 2;
    default: return 1;
  }
}

}  // namespace tarvik
