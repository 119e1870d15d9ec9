#pragma once
// The PV array of the demo variant: one sub-array, one string of 15 demo modules of 400 W on the 5 kW demo
// inverter (6.0 kWp). The variant file names the components; they are read from the workspace's component
// folders when the variant is loaded (the demo installs them there).
#include <string>

namespace tarvik {

class TVCalcul;

inline constexpr const char* kDemoModuleFile = "Tarvik_TarvikDemo400M.pan";
inline constexpr const char* kDemoInverterFile = "Generic_Grid_5kW.OND";
inline constexpr int kDemoModulesInSeries = 15;

// Makes the variant's first sub-array the demo sub-array. Its module is read from DataRO/Demo/PVModules (when the
// read-only data folder is known), and its wiring takes the default loss at STC with the resistance the module
// gives, as a file of this program holds it.
void BuildDemoArray(TVCalcul& aVariant);

// The variant's first sub-array takes the demo module aFile (a file of DataRO/Demo/PVModules), read from the
// read-only data folder when it is known, so that its wiring is computed with it.
void SetDemoArrayModule(TVCalcul& aVariant, const char* aFile);

// The demo sub-array's wiring resistance computed again, after a writer changed its strings or modules in series
// (the default loss is a share of the array's resistance at its maximum power point). Without the module: nothing.
void UpdateDemoArrayWiring(TVCalcul& aVariant);

}  // namespace tarvik
