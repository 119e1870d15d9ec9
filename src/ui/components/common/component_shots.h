#pragma once
// What every picture of a component dialog does (tarvik --screenshot): the dialog, prepared by the caller, shown
// as the program opens it and given the time to be filled, set up for the picture (a page brought forward), drawn,
// then closed as Cancel closes it, so that the demo component is left as it was read.
#include <functional>

#include <QApplication>
#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/framework/screenshot_table.h"

namespace tarvik::ui {

// False when the picture could not be written.
inline bool GrabDialog(TFormAnc& aDlg, const QString& aFile, const std::function<void()>& aSetUp = {}) {
  aDlg.show();
  for (int i = 0; i < 20 && !aDlg.FormReady(); ++i) QApplication::processEvents();
  if (aSetUp) aSetUp();
  const bool ok = ScreenshotGrab(aDlg, aFile);
  aDlg.reject();
  return ok;
}

}  // namespace tarvik::ui
