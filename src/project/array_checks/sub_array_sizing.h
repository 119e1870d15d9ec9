#pragma once
// Sizing of a sub-array without power optimizers (or with sub-module optimizers that keep the module string):
// modules in series from the inverter's MPPT window and the maximum voltages, strings in parallel, inverters for
// a power ratio, and the series/parallel pair that best matches a planned number of modules.
//
// The rules work on TSizingInputs, a plain snapshot of the sub-array, its module and its converter, so that a
// dialog can try values without touching the sub-array; SizingInputsOf takes the snapshot of a sub-array.
#include <cstdint>

namespace tarvik {

class TSubArray;
class TGridInverter;

struct TSizingInputs {
  // Module (W, V, m2); HasModule false: no valid module.
  bool HasModule = false;
  double PNom = 0;
  double ModuleAreaEff = 0;
  double Vmp = 0;          // at STC
  double VMppTMax = 0;     // MPP voltage at the highest operating temperature
  double VmppTMin = 0;     // MPP voltage at the lowest operating temperature
  double VMppOper = 0;     // MPP voltage at the usual operating temperature
  double VocDesignMin = 0; // open-circuit voltage at the design minimum temperature
  double VSMax = 0;        // maximum system voltage
  // Optimizers of the string (opNone when none is used): optimizers in series, and the highest voltage at one
  // optimizer's input (V) at the design minimum temperature.
  int32_t OptimizerType = 0;  // tOptimizerType
  int32_t NOptSerie = 1;
  double VOptInputMax = 0;
  // Converter of the inverter or controller (kW, V); HasConverter false: none.
  bool HasConverter = false;
  bool HasInverter = false;  // a grid inverter (not a stand-alone controller)
  bool UniversalConverter = false;
  double PNomConv = 0;
  double VMppMin = 0, VMPPMax = 0, VAbsMax = 0, VmppNom = 0, Vmpp_PMax = 0;
  // Sub-array
  int32_t NModSerie = 1;
  int32_t NStringCh = 1;
  int32_t BiPolarFactor = 1;
  int32_t NMPPTInputs = 1;
  int32_t NInverter = 1;
  double PNomInvAC = 0;      // kW of all its inverters
  double PNomAC_InMPPT = 0;  // kW
  double PNomSizing = 0;     // kW planned
  double AreaSizing = 0;     // m2 planned
  double VInitDegrad = 0;    // % added to Voc for the voltage limits
  double VmppMin_User = 0, VmppMax_User = 0;
  bool UsesPlannedPower = false;
  bool UsesPlannedArea = false;
  bool IsGrid = true;
  // Stand-alone arrays charging a battery directly: nominal battery voltage (0 when none), and whether the
  // sub-array's controller charges it with no converter (neither MPPT nor DC-DC) between array and battery.
  double VBatteryNom = 0;
  bool DirectController = false;
  double VArrayVBattRatio = 1.3;
  double PNomRatioSizing = 1.3;
};

// The snapshot reads the module's summary voltages current: a module whose hottest MPP voltage is below half its
// Vmp (never computed) is refreshed at standard conditions first, and the coldest MPP voltage is that at the
// module's own reference conditions, at which the module is left refreshed.
TSizingInputs SizingInputsOf(const TSubArray& aSubArray);

// Planned number of modules from the planned power or area; 1 without a valid module.
int32_t NModuleSizing(const TSizingInputs& s);
// Modules in series: the least that keeps the hottest MPP voltage inside the MPPT window.
int32_t NModSerieMin(const TSizingInputs& s);
// Modules in series, the most: option bit 0 the absolute input voltage, bit 1 the MPPT window at the coldest
// operating temperature, bit 2 the module's maximum system voltage. Callers pass 255 for all.
int32_t NModSerieMax(const TSizingInputs& s, int32_t aOption);
int32_t NModSerieNom(const TSizingInputs& s);
bool IsValidNModSerie(const TSizingInputs& s, int32_t aOption);
// The same for the sub-array itself: a string of optimizers (other than sub-module ones) is judged by its
// optimizers in series, between their least and their most.
bool IsValidNModSerie(const TSubArray& aSubArray, int32_t aOption);
int32_t NModParallMin(const TSizingInputs& s);
// Inverters for the planned DC power at a power ratio (below 1e-9: the sizing default).
int32_t NInverterForRatio(const TSizingInputs& s, double aPNomRatio);
// The largest series count whose module total does not exceed the planned count, within the series limits.
int32_t NSerieOpt_SizingReq(const TSizingInputs& s, int32_t aNParall);
// The best series/parallel pair for the planned modules; returns the series count, the strings in bNParall.
// Only strings of modules (no optimizer, or sub-module ones) are searched: otherwise the nominal series count.
int32_t NModSerieParall_SizingReq(const TSizingInputs& s, double aWNInverter, double aWVmppNom, int32_t& bNParall);

// ---- Proposals that evaluate the sub-array's yearly overload loss on its orientation's irradiance histogram ----
// They try string or inverter counts on the sub-array itself and restore them.

// Grid systems: the largest string count below 3 x NModParallMin whose yearly overload loss stays under aLossAcc
// (%; below 1e-9 the hidden pi_OverloadLow), searched with steps of a thirtieth, then a fifth of that, down to 1;
// then brought to the planned number of modules. Other systems: NModParallMin.
int32_t NParallNom_Loss(TSubArray& aSubArray, double aLossAcc);
// The most strings: grid systems NParallNom_Loss at the project's overload limit (at least NModParallMin);
// stand-alone and pumping systems 1.2 x the planned power (or the planned area), plus one.
int32_t NModParallMax(TSubArray& aSubArray);
// The DC/AC power ratio at which a generic inverter loses aLossLim % of the yearly array energy to overload, on
// the sub-array's orientation histogram: 100 of its modules on one inverter whose nominal power is searched
// downward from P100 / 1.1 (steps of 1 %, then halved) until the loss reaches the limit. The generic inverter
// takes the overload and temperature-limitation options, temperatures and power ratios of the sub-array's own
// inverter (without one it keeps its own). Returns P100 / Pnom, or the hidden array oversizing when the module
// is not valid, the orientation has no histogram, or no generic inverter is at hand.
// The sub-array's inverter, optimizer use and inverter count are restored before returning.
double SetPNomRatio_Histo(TSubArray& aSubArray, double aLossLim, const TGridInverter* aGeneric);
// The same with the first grid inverter of the component database standing for the generic one (read with the
// program log off meanwhile).
double SetPNomRatio_Histo(TSubArray& aSubArray, double aLossLim);
// Inverters (or MPPT inputs) to propose. Option 0: for the power ratio aPNomRatio (below 1e-9 the sizing
// default); 1: for the ratio SetPNomRatio_Histo finds for aLossLoad (outside 1.2 .. 1.4 the sizing default); 2 (the sub-array's own modules) and 3 (aNModules): the fewest inputs
// whose overload loss does not exceed aLossLoad (%, below 1e-9: 0.5). At least 1.
// aGeneric stands for the generic inverter of option 1 (none: the database's first).
int32_t NInverterNom(TSubArray& aSubArray, int32_t aOption, int32_t aNModules, double aLossLoad, double aPNomRatio,
                     const TGridInverter* aGeneric = nullptr);

}  // namespace tarvik
