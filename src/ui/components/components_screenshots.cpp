// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddComponentScreenshots(TScreenshotTable& bTable) { AddPVModelScreenshots(bTable); }

}  // namespace tarvik::ui
