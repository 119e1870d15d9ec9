#pragma once
// The sun-path diagram of a site in the shared plot window: the sun's height against its azimuth over the year,
// the hour lines, the horizon and the limits of a collector plane or of rows. The window's menu switches between
// solar and legal time, between polar and rectangular axes and, with the plane menu, edits the plane drawn.
#include "site/orient_params.h"

class QWidget;

namespace tarvik {
class TGeoSite;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// The orientation dialog's "shading graph": the diagram of the plane's site with the plane's limit and the rows'
// shading limits (60 steps, legend, solar time and polar menus, day paths, hour lines, the year's band), run
// modally over aParent. The variant's horizon is drawn when it has one.
void OpenShadingGraph(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite, TVCalcul* aVariant);

}  // namespace tarvik::ui
