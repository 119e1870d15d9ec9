#pragma once
// Each window of the program drawn offscreen into a picture, by name: for reviewing the layouts without a screen.
#include <QString>
#include <QStringList>

namespace tarvik::ui {

QStringList ScreenshotNames();
// Draws the window aName (with the demo project aDemoProject open where it needs one) into aFile. 0 when
// written, 1 when it could not be written, 2 for an unknown name.
int WriteScreenshot(const QString& aName, const QString& aFile, const QString& aDemoProject, const QString& aAdminFolder);

}  // namespace tarvik::ui
