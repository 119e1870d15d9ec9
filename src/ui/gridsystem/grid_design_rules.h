#pragma once
// What the design group of the grid system dialog shows for a sub-array, worked out without a window: the string
// voltages at the project's design temperatures (the captions name the temperatures), the output side of the
// optimizer strings by the optimizer's kind, the SolarEdge reference power, and the array's currents at STC or at
// the highest plane irradiance of the meteo data with its operating power.
#include <cstdint>
#include <string>

namespace tarvik {
class TSubArray;
}  // namespace tarvik

namespace tarvik::ui {

// Which panel of the design group the sub-array's optimizers show: the array's own operating values (no
// optimizers, or sub-module ones that keep the module string), or the output voltages of AMPT, Tigo / Sungrow or
// Huawei optimizer strings, or SolarEdge's reference power.
enum class tDesignPanel { Array, Ampt, TigoSungrow, Huawei, SolarEdge };
tDesignPanel DesignPanelOf(int aOptimizerType);
// Strings of optimizers have their own sizing window button; the array's currents then give way to it.
bool ShowsOptimizerSizing(int aOptimizerType);

// A caption and its value, both as shown.
struct TCaptionValue {
  std::string Caption, Value;
};

struct TDesignTexts {
  tDesignPanel Panel = tDesignPanel::Array;
  // The string's voltages: MPP at the highest and at the lowest operating temperature, open circuit at the design
  // minimum. Values without their unit (the unit label stands beside them), with the bipolar prefix.
  TCaptionValue VmppHot, VmppCold, Voc;
  // AMPT strings: the output MPP window ("a - b V") and the highest output voltage.
  std::string AmptRange, AmptVMax;
  // Tigo and Sungrow strings; the output current per string is Sungrow's only.
  std::string TigoTitle;
  TCaptionValue TigoVmpp, TigoVMax, TigoImpp;
  bool TigoImppShown = false;
  // Huawei strings: the modules at the inputs, then the optimizer string's output (the S kind gives the open
  // circuit voltage of its inputs there instead).
  std::string HuaweiTitle, HuaweiModules, HuaweiOutput;
  TCaptionValue HuaweiVmppMod, HuaweiImppMod, HuaweiVmppOut, HuaweiImppOut;
  // SolarEdge: the reference power of one optimizer and what it refers to.
  std::string SEMaxPowerRef, SEMaxPowerRefInfo;
  // The array's operating values; at STC or at the highest plane irradiance (aAtMaxIrradiance), navy or maroon
  // (0xRRGGBB). The operating power is always at the highest irradiance and the operating temperature.
  std::string Irrad;
  TCaptionValue Impp, Isc, PowerOper;
  uint32_t Rgb = 0x800000;
  // At STC whatever the choice: the array's short-circuit current.
  std::string IscSTC;
};

// The texts for the sub-array (with a valid module: empty otherwise). The module's maximum power point is worked
// out at the irradiance asked for, so the module is not const.
TDesignTexts DesignTexts(TSubArray& bSubArray, bool aAtMaxIrradiance);

}  // namespace tarvik::ui
