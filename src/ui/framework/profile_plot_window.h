#pragma once
// A profile shown and edited in the program's plot window: its points dragged, inserted or deleted with the mouse
// while the window is open, the profile changed in place.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tarvik {
class TProfile;
}

namespace tarvik::ui {

class TPlotForm;

// aProfile's plot (MakeProfilePlot: titles aTitle1, aTitle2, the option bits aOptions) in the shared plot window
// over aOwner until the user closes it; the window's modal result. aRun, when set, runs the window in its place (a
// test's hook). aTitleAxeX and aTitleAxeY are not shown: the options title the axes.
int ShowPlot(TProfile& aProfile, int32_t aOptions, const std::string& aTitle1, const std::string& aTitle2,
             const std::string& aTitleAxeX, const std::string& aTitleAxeY, QWidget* aOwner = nullptr,
             const std::function<int(TPlotForm& aWindow)>& aRun = {});

}  // namespace tarvik::ui
