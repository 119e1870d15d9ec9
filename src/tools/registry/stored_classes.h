#pragma once
// Every stored-object class of the model registered with the object factory, so that any file the programs open
// finds its class: once per process, whatever the program (command line, desktop) or the number of callers.

namespace tarvik {

void RegisterStoredClasses();

}  // namespace tarvik
