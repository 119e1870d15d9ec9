#pragma once
// The battery pack of a system as the stand-alone and battery-pumping steps take it: the system's battery and
// generator objects, its counts and back-up power, the states of wear and the state of charge it starts from.
#include "simulation/engine/standalone/standalone_step.h"

namespace tarvik {

class TSysteme;

// A pack without battery object (Batterie null) when the system has none or it is not a battery.
TBatteryPack BatteryPackOf(TSysteme& aSysteme);

}  // namespace tarvik
