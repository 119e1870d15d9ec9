#include "project/variant/variant_needs_context.h"

#include <cmath>

#include "base/objects/hydraulic_circuit.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {

// A site on the equator counts as northern, as the seasons of a month do.
int TVariantNeedsContext::SgnLat() const { return fV.SgnLat() < 0 ? -1 : 1; }

TPmpSystLayout TVariantNeedsContext::PmpSystLayout() const {
  return fV.Systeme ? fV.Systeme->PmpSystLayout : plsNone;
}

double TVariantNeedsContext::DynamicLowerLevel() const { return fV.Systeme ? fV.Systeme->DynamicLowerLevel : 0.0; }

bool TVariantNeedsContext::NoGridReinjection() const {
  const TSysteme* s = fV.Systeme.get();
  return s != nullptr && s->SystemType == stGrid && !s->usesGridStorage() && s->IsNoGridInjection();
}

void TVariantNeedsContext::SetTagListPmpLayout(TTagList& bList) const {
  TSysteme* s = fV.Systeme.get();
  if (s == nullptr) return;
  if (!s->HydroCircuit) s->HydroCircuit = std::make_unique<TCircuit>(ftWater, s);
  s->SetTagListPmpLayout(bList);
}

std::pair<int, int> TVariantNeedsContext::SunriseSunset(int aMonth) const {
  if (!fV.Projet) return TNeedsContext::SunriseSunset(aMonth);
  const TGeoSite& site = fV.Projet->SitePrj;
  // The 15th of the month in the program's default year, in the site's own time.
  const TSunGeom sun(site, MakeTDate(80, aMonth, 15, 12, 0, 0), site.HLeg);
  return {static_cast<int>(std::lround(sun.HSunrise)), static_cast<int>(std::lround(sun.HSunset))};
}

}  // namespace tarvik
