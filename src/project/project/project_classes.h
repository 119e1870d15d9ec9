#pragma once
// Registration of the project area's stored classes with the object factory (project, system, grid storage, grid
// unavailability, PV array and sub-array), so that files naming these kinds are read instead of answering "not supported". Called once at
// start-up by the programs; safe to call again.
#include <string>

namespace tarvik {

void RegisterProjectClasses();

// A project file brought in by the data import: its name becomes the last project of its system kind and heads
// the recent projects; the open project is closed. A project that cannot be read registers with no kind.
void RegisterImportedProject(const std::string& aFileName);

}  // namespace tarvik
