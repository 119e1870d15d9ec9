#pragma once
// Keeps the machine from sleeping while a simulation runs: the desktop asks the login manager (logind, over the
// system bus) for a sleep and idle inhibitor, held as long as the run lasts.

namespace tarvik::app {

// Sets the simulation's keep-awake hook to the login manager's inhibitor.
void InstallKeepAwakeInhibitor();

}  // namespace tarvik::app
