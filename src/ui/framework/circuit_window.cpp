/*
 * Forwards calls about the circuit window to the functions installed by SetCircuitWindow, testing
 * each before it is called.
 */
#include "ui/framework/circuit_window.h"

#include <utility>

#include "ui/framework/window_openers.h"

namespace tarvik::ui {

namespace {

// A local static is built at first use, so installing does not depend on the order in which other
// files' globals are initialised.
TCircuitWindow& Window() {
  static TCircuitWindow window;
  return window;
}

}  // namespace

void SetCircuitWindow(TCircuitWindow aWindow) { Window() = std::move(aWindow); }

void ShowCircuitWindow(QWidget* aOpener, TCircuitBuilder& aBuilder) {
  if (!Window().Show) return TellWindowNotSet(aOpener);
  Window().Show(aOpener, aBuilder);
}

void CircuitWindowChanged(const TErrorList& aUpdateErrors) {
  if (Window().Changed) Window().Changed(aUpdateErrors);
}

// Without an installed IsVisible the window counts as hidden.
bool CircuitWindowVisible() { return Window().IsVisible && Window().IsVisible(); }

void ReleaseCircuitWindow(QWidget* aOpener) {
  if (Window().Release) Window().Release(aOpener);
}

void ReEnableCircuitWindowOver(QWidget* aDialog) {
  if (Window().ReEnableOver) Window().ReEnableOver(aDialog);
}

}  // namespace tarvik::ui
