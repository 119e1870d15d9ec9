// This folder's windows in the screenshot table: the measured-data files dialog on the measured-data folder.
#include <QString>

#include "base/objects/obj_pv_types.h"
#include "ui/measured/measured_files_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddMeasuredScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("measured_files"), [](TScreenshotEnv& env, const QString& file) {
                      TMeasuredFilesForm dlg(&env.Main, ObjPVTypeDir(pvDataMeas));
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
