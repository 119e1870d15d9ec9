/*
 * Draws a widget into an image file, running a replaceable hook between its layout and the grab.
 */
#include "ui/framework/screenshot_table.h"

#include <QApplication>
#include <QWidget>

namespace tarvik::ui {

bool TScreenshotEnv::OpenDemo() {
  // A failed open leaves fOpened false, so the next call tries again.
  if (!fOpened) fOpened = OpenProject(DemoProject);
  return fOpened;
}

std::function<void(QWidget&)>& ScreenshotShownHook() {
  static std::function<void(QWidget&)> hook;
  return hook;
}

bool ScreenshotGrab(QWidget& aWidget, const QString& aFile) {
  aWidget.show();
  QApplication::processEvents();
  QApplication::processEvents();
  if (const auto& hook = ScreenshotShownHook()) hook(aWidget);
  return aWidget.grab().save(aFile);
}

}  // namespace tarvik::ui
