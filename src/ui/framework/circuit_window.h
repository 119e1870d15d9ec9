#pragma once
// The one single-line diagram window of the system's dialogs (ui/gridsystem/circuit_form.h, TSystemCircuitForm) as
// the dialogs of lower folders reach it: the grid system folder, which owns it, sets it at start-up
// (InstallWindowOpeners). Unset, Show tells the user the window is not part of this program; the other calls then
// do nothing, as they do while no window is open.
#include <functional>

class QWidget;

namespace tarvik {
class TCircuitBuilder;
class TErrorList;
}  // namespace tarvik

namespace tarvik::ui {

struct TCircuitWindow {
  // Shows the window for aOpener on aBuilder (which the opener owns and keeps while the window is open).
  std::function<void(QWidget* aOpener, TCircuitBuilder& aBuilder)> Show;
  // After an opener updated its builder's circuit: the window, when visible, follows.
  std::function<void(const TErrorList& aUpdateErrors)> Changed;
  std::function<bool()> IsVisible;
  // The opener goes: the window falls back to the opener before it, or goes when there is none.
  std::function<void(QWidget* aOpener)> Release;
  // A modal dialog opened over the window, which it did not open: the window, when visible, stays usable over it
  // (not brought to the front).
  std::function<void(QWidget* aDialog)> ReEnableOver;
};
void SetCircuitWindow(TCircuitWindow aWindow);

void ShowCircuitWindow(QWidget* aOpener, TCircuitBuilder& aBuilder);
void CircuitWindowChanged(const TErrorList& aUpdateErrors);
bool CircuitWindowVisible();
void ReleaseCircuitWindow(QWidget* aOpener);
void ReEnableCircuitWindowOver(QWidget* aDialog);

}  // namespace tarvik::ui
