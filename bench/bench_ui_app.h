#pragma once
// The desktop's application for an interface benchmark: one offscreen QApplication with the program's environment
// (texts, preferences, databases) loaded once, as the desktop has them at start-up.
#include <cstdlib>

#include <QApplication>

#include "ui/shell/window_openers_install.h"
#include "ui/shell/app_startup.h"

namespace tarvik_bench {

inline void EnsureBenchUiApp() {
  static int argc = 1;
  static char name[] = "tarvik_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  static const bool loaded = tarvik::ui::LoadEnvironment().HasNoFatalError();
  (void)loaded;
  // A plot's or a table's Print opens the report preview window, as in the program.
  tarvik::ui::InstallWindowOpeners();
}

}  // namespace tarvik_bench
