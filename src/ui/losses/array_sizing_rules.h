#pragma once
// What the array sizing window shows of a sub-array against its inverters, without a window: the array's nominal
// and clear-sky maximum powers, the inverters' nominal and (when they allow an overload) hot maximum AC powers,
// their ratios and the rough overload loss.
#include <cstdint>

namespace tarvik {
class TMainArray;
struct TSizingTemps;
}  // namespace tarvik

namespace tarvik::ui {

struct TArraySizingFigures {
  double PNomArray = 0;   // kWp, the whole array at STC
  double GlobMax = 0;     // W/m², the sub-array's plane in the brightest clear-sky hour
  double TempMax = 0;     // °C, the project's highest operating temperature
  double PMaxArray = 0;   // kW DC, the array at GlobMax and TempMax
  double PNomInvAC = 0;   // kW AC, the sub-array's inverters
  double OverloadKWh = 0, OverloadPc = 0;
  bool HasRatio = false;  // inverters above 0.1 kW
  double PNomRatio = 0;
  bool HasOverload = false;  // the inverters may exceed their nominal power when cool
  double TempInvMax = 0;     // °C, the temperature of the inverter's maximum power
  double PMaxInvAC = 0;      // kW AC at TempInvMax
  bool HasMaxRatio = false;
  double PMaxRatio = 0;
};

// The figures of the sub-array the array shows (the selected one, else the first); all 0 without one.
TArraySizingFigures ArraySizingFigures(TMainArray& aArray, const TSizingTemps& aTemps);

}  // namespace tarvik::ui
