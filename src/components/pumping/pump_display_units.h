#pragma once
// Display multipliers (a displayed value is the model value divided by them), unit names and decimals of pump
// heads and flows, shared by the pump's plots and report. Heads in metres of water and flows in m3/h when no unit
// settings are loaded.
#include <string>

#include "components/pumping/pump.h"
#include "util/text/units.h"

namespace tarvik::pump_display {

inline double MultH() { return GlobalUnits != nullptr ? GlobalUnits->MultH() : kBarPerMWater; }
inline double MultF() { return GlobalUnits != nullptr ? GlobalUnits->MultF() : 1.0; }
inline int NDecH() { return GlobalUnits != nullptr ? GlobalUnits->NDecH(2) : 1; }
inline int NDecF() { return GlobalUnits != nullptr ? GlobalUnits->NDecF(2) : 2; }
inline std::string NameH() { return GlobalUnits != nullptr ? GlobalUnits->UNameH(false) : TUnits::UName(uimeterW); }
inline std::string NameF() { return GlobalUnits != nullptr ? GlobalUnits->UNameF(false) : TUnits::UName(uim3_h); }

}  // namespace tarvik::pump_display
