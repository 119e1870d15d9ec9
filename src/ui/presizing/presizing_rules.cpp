#include "ui/presizing/presizing_rules.h"

#include <algorithm>
#include <cctype>

#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/presizing_economics.h"

namespace tarvik::ui {

namespace {
bool Bit(uint32_t aModif, int aBit) { return ((aModif >> aBit) & 1u) != 0; }
tPresizeLight RedOrGreen(bool aRed) { return aRed ? plRed : plGreen; }
}  // namespace

TPresizeStepState PresizeStepState(uint32_t aModif, tPresizeStep aStep, bool aHorizonDefined) {
  const bool site = Bit(aModif, kPresizeSiteBit);
  const bool system = Bit(aModif, kPresizeSystemBit);
  const bool needs = Bit(aModif, kPresizeNeedsBit);
  switch (aStep) {
    case psSite:
      return {true, RedOrGreen(site)};
    case psHorizon:
      return {!site, !site && aHorizonDefined ? plGreen : plUnlit};
    case psNeeds:
      return {!site, RedOrGreen(needs)};
    case psSystem:
      return {!site && !needs, RedOrGreen(system)};
    case psResults: {
      const bool on = !site && !system;
      return {on, RedOrGreen(!on)};
    }
  }
  return {};
}

bool PresizeSiteUsable(const TGeoSite& aSite, std::string* bWhy) {
  for (int m = 1; m <= 12; ++m)
    if (!(aSite.GetGlobalM(m) > 0)) {
      if (bWhy != nullptr) *bWhy = std::to_string(m);
      return false;
    }
  return true;
}

std::string PresizeRenameSite(const std::string& aName, const std::string& aOldSite, const std::string& aNewSite) {
  if (aOldSite.empty()) return aName;
  const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  std::string name = aName, old = aOldSite;
  std::transform(name.begin(), name.end(), name.begin(), lower);
  std::transform(old.begin(), old.end(), old.begin(), lower);
  const size_t at = name.find(old);
  if (at == std::string::npos) return aName;
  std::string out = aName;
  out.replace(at, aOldSite.size(), aNewSite);
  return out;
}

void PresizeGridCompute(TDimensGrid& bModel) {
  bModel.Meteo.SetSite(bModel.Site);
  bModel.Meteo.TypeCalcul[3] = true;  // onto the plane
  bModel.Meteo.TypeCalcul[6] = true;  // incidence angle
  bModel.Meteo.CalculAnnee(20);
  bModel.CalculSysteme();
  DeriveGridPrices(bModel);
}

}  // namespace tarvik::ui
