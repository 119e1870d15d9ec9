#pragma once
// Checks of a grid-connected sub-array before a simulation: completeness, and the electrical match of the array
// with its inverters (voltages at the extreme temperatures, currents, powers, string distribution).
//
// The steps are a table of (code, gate, condition): a step gated by N runs only when the caller's starting code
// is below N, and every step runs only while the outcome holds no warning or error, so the first problem found
// is the one reported. The check reads a snapshot (TGridCheckInputs). Taking the snapshot of a grid sub-array
// first settles the sub-array on its plane (PrepareGridCheck) and refreshes what its components derive from
// their data (the module's summary voltages at the project's design temperatures, the optimizer's link to its
// sub-array), so that the check reads current values.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "project/array_checks/optimizer_checks.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TSubArray;

struct TGridCheckInputs {
  bool IsGrid = true;
  // Orientation: the number the sub-array has on its plane once settled, and tracking.
  int32_t NoOrientation = 1;
  bool IsTracking = false;
  // Module
  bool HasModule = false;       // object and file name
  bool ModuleValid = false;     // saved and with a computed model
  double ModuleAreaEff = 0;     // m2
  double ISC = 0, PNom = 0;     // A, W
  double VMppTMax = 0, VmppTMin = 0, VocDesignMin = 0, VSMax = 0;  // V
  // Inverter
  bool HasInverter = false;     // object and file name
  double VAbsMax = 0, VMPPMax = 0, VMppMin = 0, Vmpp_PMax = 0;  // V
  bool InvIMaxContract = false, InvPMaxContract = false, InvUnbalanced = false;
  bool UsesSecondaryInput = false;
  double IMaxDCConvRef = 0;     // A per inverter (or input)
  double PMaxDCConvRef = 0;     // kW per inverter
  double InvPMaxDC = 0;         // kW, the inverter's own DC power limit (for the message)
  int32_t NInverterEff = 1;     // inverters that share the limits
  // Sub-array
  int32_t OptimizerType = 0;  // tOptimizerType
  int32_t NOptSerie = 1, OptIN_NModSerie = 1, OptIN_NModParall = 1;
  int32_t NModSerie = 1, NStringCh = 1, BiPolarFactor = 1, NMPPTInputs = 1, NInverter = 1, NInvMPPT = 1,
          NInvSlave = 0;
  bool MasterSlave = false, UsesMultiMPPT = false;
  bool UsesPlannedArea = false;
  double AreaSizing = 0, ModulesArea = 0;  // m2
  double PNomSizing = 0, PNomRatio_Histo = 1;
  double PNomPV = 0;                       // kWp
  double PNomRatio = 0;                    // PV over inverter AC nominal power
  double OverloadLossPC = -1;              // yearly overload loss, %; negative when not known
  // Project design temperatures (°C) and limits
  double DesignTempMin = -10, TempOperMin = 20, TempOperMax = 60;
  // Inverter file and its own check (run with no options from ecNone)
  bool InvNewName = false;        // its file name is the one proposed for a new inverter
  bool InvNeverSaved = false;
  tErrorRec InvOutcome;
  std::string InvModel, InvManufacturer;
  // Architectures and the vendor lists of the array
  bool SolarEdgeArch = false, HuaweiArch = false;
  bool HasOptimizer = false;      // object and file name
  std::string OptModel;
  bool InvSolarEdge = false, InvHuawei = false;
  bool OldSolarEdge = false;      // the array keeps the old SolarEdge definition
  bool HasSEList = false, SEListHasInputs = false, SEValidAssoc = true;
  bool HasHWList = false;
  int32_t HWAllowed = 2;          // the Huawei rules' permission for the inverter and optimizer
  bool MixedOrientation = false;
  tErrorRec AllInvertersOutcome;  // every sub-array of the array has its inverter
  std::function<tErrorRec(tErrOptions)> SEListCheck;  // the SolarEdge list's check of the array
  // Modules with their own electronics
  bool MaximModule = false, ACModule = false, InvForACModule = false;
  std::string MaximOptimizer;                 // the optimizer the module names
  std::string ACModInvModel, ACModInvManuf;   // the inverter the AC module names
  std::string InvACModModel, InvACModManuf;   // the module the inverter for AC modules names
  std::string ModuleModel, ModuleManufacturer;
  bool OptClipsVoltage = false;
  double OptClippedVOutMax = 0;   // V
  bool RecombD2MuTau = false, Amorphous = false, InvWithoutTransfo = false;
  double VocMax = 0, VInitDegrad = 0;
  // Multi-MPPT inverter used as a string inverter: inputs with the fewest and most strings, and those counts
  bool StringInverter = false;
  int32_t NMPPTMinStr = 0, NStrMin = 0, NMPPTMaxStr = 0, NStrMax = 0;
  double VAbsMaxArray = 0;        // V, the string's highest voltage at the design minimum
  bool HasModuleFile = false, UsesPlannedPower = false;
  // Bifacial modules: the sub-array's array models them (UsesBiFacial), the model the plane and the scene allow,
  // every sub-array has bifacial modules; the array's bifacial flag, and the kind and own check of its model
  // object (no check: the array has none).
  bool BiFacial = false;
  tBifacialModelKind AllowedBiFacial = bmNotUsed;
  bool AllBiFacial = true;
  bool ArrayHasBiFacial = false;
  tBifacialModelKind BifacialModelKind = bmNotUsed;
  std::function<tErrorRec(tErrOptions, TErrorCode)> BifacialCheck;
  // The optimizer checks of the sub-array
  TOptCheckInputs Optimizer;
  double OverloadHigh = 3.0, OverloadLow = 0.6, PNomRatioAbsMin = 0.7, PNomRatioWrnMin = 1.0,
         VArrMPPTAbsMax = 1.1, VArrMPPTAbsMin = 0.9, VArrMPPTWrnMax = 1.0, VArrMPPTWrnMin = 1.0;
};

// The orientation number a sub-array gets on a plane: kind of field, its number of orientations and the stored
// number (-1 not chosen). Multi-orientation planes keep a valid number (0 above the plane's count, 1 when not
// chosen); tracking kinds have none (0); single-plane kinds use 1.
int32_t OrientationForCheck(int32_t aFieldType, int32_t aNOrient, int32_t aNoOrientation);

// Settles a grid sub-array before its check: its orientation number on its plane (a valid number on a
// multi-orientation plane, where one not yet chosen becomes 1 and, with two or more orientations, the sub-array
// spans two of them; none on a tracking plane; 1 on a single plane, with no second orientation), a
// multi-orientation plane left with one orientation becomes a fixed plane, and all its strings count as
// effective.
void PrepareGridCheck(TSubArray& aSubArray);

// The snapshot of a sub-array, with the design temperatures of its project and the hidden limits. Before reading
// a grid sub-array, it is settled (PrepareGridCheck), the module's reference maximum power point is refreshed
// (at its standard conditions and the project's design temperatures) and the optimizer is given the sub-array
// as its parent; a sub-array of another system is read as it is.
TGridCheckInputs GridCheckInputsOf(TSubArray& aSubArray);

// The check of a sub-array itself: its snapshot checked, and the sub-array's warning and fatal-error state bits
// set from the outcome. A sub-array of another system kind gets an empty record and keeps its state.
tErrorRec CheckSubArrayGrid(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg);

// The first problem of the sub-array, or an empty record.
tErrorRec VerifSubArrayGrid(const TGridCheckInputs& aIn, tErrOptions aOptions, TErrorCode aErrCodeBeg);

// Every step that fires, each in a record of its own, in the order of the steps: the gates apply, but a finding
// does not stop the steps after it. For a summary of all that is wrong with a sub-array, where VerifSubArrayGrid
// gives the first problem only. Empty for a sub-array that is not grid-connected.
std::vector<tErrorRec> ListSubArrayGridFindings(const TGridCheckInputs& aIn, tErrOptions aOptions,
                                                TErrorCode aErrCodeBeg);

// The state bits of a sub-array after a check: warning for a warning, fatal for serious and above.
uint32_t CheckStateBits(const tErrorRec& aOutcome);

}  // namespace tarvik
