#pragma once
// The I-V curves of a variant's PV array at five irradiances (200 to 1000 W/m², each at the module temperature
// that irradiance gives in 25 °C ambient air with the array's thermal factors and 1.5 m/s of wind), with the
// maximum power point of each: the module's curve scaled by the modules in series and the strings in parallel of
// the sub-array shown. For a pumping system, the pumps' side too: their current-voltage characteristic at the
// system's total head, the operating point reached at each level, their maximum power point and their voltage and
// power limit.
#include <array>
#include <string>
#include <vector>

#include "plot/engine/curve_plot.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TMainArray;
class TSysteme;

// The pumps' operating point when the array's effective sub-array feeds them (its module's curve scaled by its
// modules in series and strings, as the plot draws it), asked of a copy of aPumps: a variant's own system has no
// array to ask, and is left as it was. soUndef (nothing set) without a module or a pump; otherwise the system's
// answer; a pump whose point the array alone does not fix (no current-voltage curves and no converter of its own)
// behind the sub-array's MPPT controller takes the array's maximum power through the controller's efficiency, at
// the pumps' nominal voltage; soUndef for such a pump behind any other controller.
tPumpingStatusOper PumpsRunPointOnArray(const TMainArray& aArray, const TSysteme& aPumps, double aGIncid,
                                        double aTArray, double& bFlowR, double& bP, double& bU, double& bI);

// Where the label of pump point i (1..5 the levels, 6 the pumps' maximum power) is written, in page mm (Y up), from
// the point's page position (aX, aY), the level's maximum-power voltage aVm (0 for i = 6) and its voltage aU.
// bLastY is the height of the last left-anchored label beside the curves (0 at the start): such labels keep at
// least 3 mm above it, so that labels of close points do not overwrite each other.
struct TPumpLabelPlace {
  double X = 0, Y = 0;
  int PosHor = 0;
};
TPumpLabelPlace PumpLabelPlace(int aI, double aX, double aY, double aVm, double aU, double& bLastY);

class TPV_Pump_IV_Plot : public TPlotCourbe {
 public:
  // aArray must outlive the plot; the sub-array shown is its effective one (the selected, else the first). Built on
  // the array and the pumps (Pumps) rather than on a variant: the system dialog draws the array and system it is
  // editing, before OK puts them back into the variant.
  explicit TPV_Pump_IV_Plot(const TMainArray& aArray, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;

  double TAmbRef = 25;
  std::array<double, 6> GIncid{0, 200, 400, 600, 800, 1000};  // 1..5
  std::array<double, 6> TArray{};                             // module temperature of each level
  // The maximum power points of the levels drawn (array voltage, current and power), 1..5.
  std::array<double, 6> VMpp{}, IMpp{}, PMpp{};
  tErrorRec LastFrameError;

  // The pumping system whose pumps are drawn (not owned; null: the array alone).
  TSysteme* Pumps = nullptr;
  // The pump points of the last paint: the operating point of each level (1..5, drawn when its status is normal)
  // and the pumps' maximum power point (6), with their flows.
  std::array<bool, 7> PumpPointDrawn{};
  std::array<double, 7> PumpU{}, PumpI{}, PumpP{}, PumpFlow{};
  // The hover label's size in screen pixels, and its lower-left corner's place right of and above the mouse; its
  // colour is the tooltip background.
  int MouseLabelWidth = 105, MouseLabelHeight = 56;
  int MouseLabelXOffset = 4, MouseLabelYOffset = 4;
  // The four lines of the hover label for the pump characteristic's point nearest to the pixel (within 1 mm):
  // head, flow, power and efficiency; empty away from the characteristic.
  std::vector<std::string> PumpPointLines(int aX, int aY) const;

 private:
  void PaintPumps();

  const TMainArray& fArray;
};

}  // namespace tarvik
