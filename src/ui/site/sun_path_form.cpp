#include "ui/site/sun_path_form.h"

namespace tarvik::ui {

void OpenShadingGraph(QWidget*, const TOrientParams&, const TGeoSite&, TVCalcul*) {}

}  // namespace tarvik::ui
