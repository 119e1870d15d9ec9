#pragma once
// Checks of a sub-array's power optimizers against its modules, inverter and the vendor rules: a fatal part
// (voltages at the inverter and at the modules, optimizers in series, string power), a warning part (too few
// SolarEdge optimizers, modules above the connectors) and an information part (the optimizer would accept more
// modules in series or in parallel). Same rules as the grid checks: first problem wins, gates by starting code.
//
// The check reads a snapshot (TOptCheckInputs) and changes nothing: the counts it tries are never stored.
#include <cstdint>
#include <functional>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

class TSubArray;

struct TOptCheckInputs {
  // Nothing is checked unless the sub-array uses optimizers, holds one and a module with a valid model.
  bool UsesOptimizer = false, HasOptimizer = false, ModuleValid = false, HasInverter = false;
  int32_t OptimizerType = 0;   // tOptimizerType
  bool SolarEdgeArch = false;  // the SolarEdge architecture of the sub-array
  bool HuaweiArch = false;
  // Module (V, W, A): Voc at the design minimum temperature, at the lowest operating temperature, the maximum
  // system voltage.
  double VocDesignMin = 0, VocMax = 0, VSMax = 0, PNom = 0, ISC = 0;
  // Optimizer (V, A, kW)
  double OptVOutMax = 0, OptVOutMin = 0, OptVAbsMax = 0, OptIMaxDC = 0, OptPNomConv = 0;
  int32_t OptNInputs = 1;
  bool HuaweiS = false;
  // Inverter (V)
  double InvVAbsMax = 0, InvVmppNom = 0;
  // Sub-array
  int32_t NOptSerie = 1, OptIN_NModSerie = 1, OptIN_NModSerieEff = 1, OptIN_NModParall = 1, NStringCh = 1,
          BiPolarFactor = 1;
  double PNomPV = 0;          // kWp
  double VAbsMaxArray = 0;    // V, the string's highest voltage at the design minimum (VAbsMaxArray(false))
  int32_t NOptSerieMin = -9999, NOptSerieMax = -9999;  // from the sizing with the vendor rules (-9999: none)
  bool HasHWList = false;
  double HWMaxPowerPerString = 0;  // W, 0 when the rules give none
  // The optimizer's own check (no options, the caller's starting code) and the Huawei list's check of the array
  // (the caller's options); empty records when absent.
  std::function<tErrorRec(TErrorCode)> OptimizerCheck;
  std::function<tErrorRec(tErrOptions)> HWListCheck;
};

TOptCheckInputs OptCheckInputsOf(TSubArray& aSubArray);

// aOptions: eoFatal, eoWarning, eoInfo select the parts (neither eoFatal nor eoWarning: both).
tErrorRec VerifSubArrayOptimizer(const TOptCheckInputs& aIn, tErrOptions aOptions, TErrorCode aErrCodeBeg);

}  // namespace tarvik
