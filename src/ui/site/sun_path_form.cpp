#include "ui/site/sun_path_form.h"

#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/texts.h"

namespace tarvik::ui {

TSunPathMenus SunPathMenusOf(int aOptionsPlot) {
  return {(aOptionsPlot & kSunPathPlaneMenu) != 0, (aOptionsPlot & kSunPathTimeMenu) != 0,
          (aOptionsPlot & kSunPathPolarMenu) != 0};
}

std::string SunPathTimeMenuText(bool aLegalTime) {
  return T("ChangeToXX", {T(aLegalTime ? "SolarTime" : "LegalTime", toCapital)}, toCapital);
}

std::string SunPathAxesMenuText(bool aPolar) {
  return T("ChangeToXX", {T(aPolar ? "RectCoord" : "PolarCoord", toCapital)}, toCapital);
}

void SunPathSetPlane(TOrientParams& bOrient, double aTilt, double aAzim) {
  bOrient.SetFieldType(aTilt > 1e-9 ? ftFixedPlane : ftHorizontal);
  bOrient.Tilt = bOrient.InstTilt = aTilt;
  bOrient.Azim = bOrient.InstAzim = aAzim;
}

void OpenSunPathWindow(QWidget*, const std::string&, int, TOrientParams, TGeoSite&, THorizon*) {}

void OpenShadingGraph(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite, TVCalcul* aVariant) {
  // The shading graph has no plane menu: the site is never written, a copy serves.
  TGeoSite site;
  site.CopyInst(aSite);
  THorizon* horizon = aVariant != nullptr && aVariant->Horizon && aVariant->Horizon->Horizon.IsDefined()
                          ? &aVariant->Horizon->Horizon
                          : nullptr;
  OpenSunPathWindow(aParent, std::string(), kShadingGraphOptions, aOrient, site, horizon);
}

}  // namespace tarvik::ui
