#pragma once
// The windows that the framework and the lower folders open without including them, set to those of the folders
// that own them: the framework's print preview (the report preview window), its window openers
// (ui/framework/window_openers.h) and the circuit window. Every program that opens the interface's windows (the
// desktop, the tests' and the benchmarks' applications) calls it once at start-up.

namespace tarvik::ui {

void InstallWindowOpeners();

}  // namespace tarvik::ui
