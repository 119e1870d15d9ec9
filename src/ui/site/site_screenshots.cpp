// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddSiteScreenshots(TScreenshotTable& bTable) { AddHorizonScreenshots(bTable);
  AddSunScreenshots(bTable); }

}  // namespace tarvik::ui
