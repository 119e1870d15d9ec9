#pragma once
// One application object for the whole test program (offscreen), a private home folder for the program's own
// files, and the environment loaded once.
#include <QString>

namespace tarvik_testing {

// Creates the application and loads the environment on first use.
void EnsureUiApp();
// The private home folder of this test program (TARVIK_HOME).
const QString& UiTestHome();
// A fresh folder below the home folder.
QString UiTestFolder(const QString& aName);
// A copy of the shipped demo tree (Projects, Sites, Meteo, components) in a fresh folder; its projects folder.
QString CopyDemoTree(const QString& aName);

}  // namespace tarvik_testing
