#pragma once
// The sheds' tilt-optimisation plot in the shared plot window, with the dialog of its parameters.
#include "site/orient_params.h"

class QWidget;

namespace tarvik {
class TGeoSite;
}

namespace tarvik::ui {

// The yearly yield of the rows against their tilt at constant pitch, run modally over aParent; its parameters
// dialog opens from the window's menu and the plot is drawn again after it.
void OpenShedsOptimisation(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite);

}  // namespace tarvik::ui
