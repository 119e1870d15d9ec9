// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddSunScreenshots(TScreenshotTable& bTable) { (void)bTable; }

}  // namespace tarvik::ui
