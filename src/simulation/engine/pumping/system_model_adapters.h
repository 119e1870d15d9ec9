#pragma once
// The system's view of its battery and pump components: adapters from TBattery and TPump to the narrow models
// the system's battery-pack and pump-set functions use (TSystemBatteryModel, TSystemPumpModel). Registered once at
// start-up, before any run; without them the system answers as a system without those components.
namespace tarvik {

void RegisterSystemModelAdapters();

}  // namespace tarvik
