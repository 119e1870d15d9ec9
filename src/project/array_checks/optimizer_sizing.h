#pragma once
// Sizing of optimizer strings: modules at an optimizer's inputs, optimizers in series (limits and nominal value
// by kind of optimizer), optimizer strings on the inverter's inputs, and the power ratio of one optimizer string
// to its inverter input.
//
// Like the module sizing it works on a plain snapshot (TOptSizingInputs). What the vendor rule lists of the
// array say about this sub-array (SolarEdge by sub-array number, Huawei and Sungrow by inverter and optimizer
// model) is part of the snapshot; a list that is absent leaves its values undefined (-9999).
#include <array>
#include <cstdint>
#include <string>

namespace tarvik {

class TSubArray;

inline constexpr int32_t kOptUndef = -9999;

struct TOptRuleValues {
  // SolarEdge list of the array, for this sub-array's number.
  bool HasSEList = false;
  int32_t SENOptSerieMin = kOptUndef, SENOptSerieMax = kOptUndef;
  double SEPNomRatioMax = 0;  // allowed PV/AC ratio of the sub-array's inverter; 0 when the list has none
  double SEPNomOptRef = 0;    // reference optimizer power, W
  // Huawei or Sungrow list for this inverter and optimizer (HasVendorRules: the list has its rule lines; a
  // Sungrow line found in a short rules file still gives its fewest optimizers).
  bool HasVendorRules = false;
  int32_t NOptMinPerString = kOptUndef, NOptMaxPerString = kOptUndef;
  double MaxPowerPerString = 0;  // W
  // MPPT inputs the Huawei list allows per inverter for this inverter and optimizer.
  int32_t NMPPTMaxPerInverter = kOptUndef;
  // The Huawei inverter that holds this sub-array's first string: its PV/AC power ratio and the inputs it uses
  // (0 when no inverter of the list holds the sub-array).
  double HWPNomRatio = 0;
  int32_t HWNMPPTUsed = 0;
};

struct TOptSizingInputs {
  int32_t OptimizerType = 0;  // tOptimizerType of the sub-array
  bool HasOptimizer = false;  // object, file name, and its own check below fatal
  bool OptPresent = false;    // object and file name, whatever its check says
  int32_t OptOwnKind = 0;     // the optimizer's own kind, as its data sheet gives it
  std::string OptModel;       // its commercial model name
  bool HasModule = false;     // with a valid model
  bool HasInverter = false;
  // Module (W, V, A, m2)
  double PNom = 0, VocMax = 0, VMppTMax = 0, VmppTMin = 0, Isc = 0, ModuleAreaEff = 0;
  double VocDesignMin = 0;  // a module's open-circuit voltage at the project's lowest design temperature
  // Optimizer (kW, V, A)
  double OptPNomConv = 0, OptVOutMax = 0, OptVMPPMax = 0, OptVAbsMax = 0, OptIMaxDC = 0;
  bool OptClipsVoltage = false;
  bool HuaweiS = false;  // Huawei optimizers of the S kind (string voltage limit applies)
  int32_t OptNSubModMaxim = 1;
  double AmptVoltageLimit = 0;  // output voltage limit of an Ampt optimizer at its input power, V
  double MaximVoptLimit = 0;    // largest sub-module output voltage of a Maxim optimizer, V
  // Inverter (kW, V)
  double InvPNomConv = 0, InvVMppMin = 0, InvVMPPMax = 0, InvVAbsMax = 0;
  int32_t InvNbMPPT = 1;
  // Sub-array
  int32_t NOptSerie = 1, OptIN_NModParall = 1, NStringCh = 1, NMPPTInputs = 1, NModSerieMin = 1;
  int32_t NInverter = 1, BiPolarFactor = 1;
  std::array<int32_t, 3> OptIN_NModSerie{1, 0, 0};  // optimizers 1..3; others take the first
  double PNomAC_InMPPT = 0;  // kW
  double PNomSizing = 0, AreaSizing = 0;
  bool UsesPlannedPower = false, UsesPlannedArea = false, UsesOptimizer = false, MultiMPPT = false;
  double PNomRatioNom = 1.25;
  double HuaweiOverPower = 5, SungrowOverPower = 100;  // % of input power accepted above the nominal
  TOptRuleValues Rules;
};

TOptSizingInputs OptSizingInputsOf(const TSubArray& aSubArray, const TOptRuleValues& aRules);
// What the vendor rule lists of the sub-array's main array say of it: the SolarEdge list by its number (for a
// SolarEdge sub-array), the Huawei or Sungrow list by its inverter and optimizer models (for a Huawei or Sungrow
// one). Lists that are absent, or pairs they do not list, leave the values undefined.
TOptRuleValues OptRuleValuesOf(const TSubArray& aSubArray);

// Modules at optimizer aNoOpt's inputs (1-based), or over the string (aNoOpt <= 0) by option: 0 the sum, bit 0
// the largest optimizer, bit 1 the largest single input, bit 2 the mean per optimizer. For dual-input optimizers
// an optimizer's value holds both inputs (50 x B + A); option bits 4 and 5 select input A or B.
int32_t OptIN_NModSerieEff(const TOptSizingInputs& s, int32_t aNoOpt, int32_t aOption);
// Largest layout at one optimizer input: modules in series that its voltage window and power accept (up to 40),
// modules in parallel that its power and current accept (up to 8).
int32_t OptIN_MaxModSerie(const TOptSizingInputs& s);
int32_t OptIN_MaxModParall(const TOptSizingInputs& s);
// PV power at one optimizer's input, W (250 W without module).
double PNomPVIN_Optimizer(const TOptSizingInputs& s, bool aSTC);
int32_t NOptimizerSizing(const TOptSizingInputs& s);
// Modules at optimizer aNoOpt's inputs (over the string for aNoOpt <= 0) times the modules in parallel there.
int32_t OptIN_NModTotEff(const TOptSizingInputs& s, int32_t aNoOpt);
int32_t NOptSerieMin(const TOptSizingInputs& s);
// aOption bit 0: a Sungrow string is held to the rules' most power per string, a Huawei one is not; bit 2: a
// Huawei S string is not held to the inverter's absolute voltage. Callers pass 0.
int32_t NOptSerieMax(const TOptSizingInputs& s, int32_t aOption = 0);
int32_t NOptSerieNom(const TOptSizingInputs& s);
// Optimizer strings of aNOptSerie optimizers on the sub-array: least, most and proposed counts. The most may be
// below the least; the proposal follows the planned size, kept to whole multiples of the MPPT inputs.
int32_t NOptParallMin(const TOptSizingInputs& s, int32_t aNOptSerie);
int32_t NOptParallMax(const TOptSizingInputs& s, int32_t aNOptSerie);
int32_t NOptParallNom(const TOptSizingInputs& s, int32_t aNOptSerie);
// The optimizers in series (result) and strings (bNOptParall) that best match the planned number of optimizers.
// aWNInverter weighs the error of a string count that divides evenly over the inverters, aWVmppNom that of the
// nominal series count (half of its effect on its neighbours). SolarEdge: the nominal pair; the other string
// optimizers search the series counts from the most down to one below the nominal. 1 (and 1 string) without
// inverter, valid module or optimizer, or known series limit.
int32_t NOptSerieParallOpt_SizingReq(const TOptSizingInputs& s, double aWNInverter, double aWVmppNom,
                                     int32_t& bNOptParall);
// Power of one optimizer string over the power its inverter input accepts; 0 without inverter. A Huawei string
// on an inverter of the array's list is set against that inverter's own PV/AC ratio shared over its used inputs.
double POptString_PInv_Ratio(const TOptSizingInputs& s);

}  // namespace tarvik
