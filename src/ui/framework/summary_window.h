#pragma once
// The summary and notes window of the variant (ui/gridsystem/summary_form.h) as the dialogs reach it, whatever
// their folder: the window is the grid system folder's, above many of the dialogs that show it ("System overview")
// or have it rendered again after a change. It is set when a dashboard registers with it; before that there is no
// current variant, and these calls do nothing, as the window's own routines do without a dashboard.
#include <functional>

class QWidget;

namespace tarvik::ui {

struct TSummaryWindow {
  std::function<void(QWidget* aParentForm)> ShowSummary;
  // The system summary scrolled to its near-shading part.
  std::function<void(QWidget* aParentForm)> ShowShadingSummary;
  std::function<bool()> IsVisible;
  // When the window is visible: rendered again if the variant changed.
  std::function<void()> Refresh;
};
void SetSummaryWindow(TSummaryWindow aWindow);

void ShowSummaryWindow(QWidget* aParentForm);
void ShowShadingSummaryWindow(QWidget* aParentForm);
bool SummaryWindowVisible();
void RefreshSummaryWindow();

}  // namespace tarvik::ui
