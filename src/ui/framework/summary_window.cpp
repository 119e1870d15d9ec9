/*
 * Forwards each call to one stored set of callbacks, testing the slot first, so an empty one makes
 * the call do nothing or answer false.
 */
#include "ui/framework/summary_window.h"

#include <utility>

namespace tarvik::ui {

namespace {

TSummaryWindow& Window() {
  // Built on first use, so a call during static initialisation finds it ready.
  static TSummaryWindow window;
  return window;
}

}  // namespace

void SetSummaryWindow(TSummaryWindow aWindow) { Window() = std::move(aWindow); }

void ShowSummaryWindow(QWidget* aParentForm) {
  if (Window().ShowSummary) Window().ShowSummary(aParentForm);
}

void ShowShadingSummaryWindow(QWidget* aParentForm) {
  if (Window().ShowShadingSummary) Window().ShowShadingSummary(aParentForm);
}

bool SummaryWindowVisible() { return Window().IsVisible && Window().IsVisible(); }

void RefreshSummaryWindow() {
  if (Window().Refresh) Window().Refresh();
}

}  // namespace tarvik::ui
