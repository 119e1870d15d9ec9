#include "ui/site/optimise_param_form.h"

namespace tarvik::ui {

void OpenShedsOptimisation(QWidget*, const TOrientParams&, const TGeoSite&) {}

}  // namespace tarvik::ui
