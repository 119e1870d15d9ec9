#pragma once
// Checks of a sub-array of a stand-alone (battery) or pumping system: completeness, the controller and battery
// match, and the array voltages against the controller's window (MPPT or DC-DC coupling) or the battery voltage
// (direct coupling). Same rules as the grid checks: a table of (code, gate, condition), first problem wins.
//
// The check of a snapshot changes nothing: it says what the sub-array takes from it (TStandAloneWrites). The
// stand-alone dialog checks snapshots: it tells a dialog closed untouched by comparing the variant with what its
// opening prepared, and write-backs at every page would count as the user's change; the variant's system check
// before a run checks the sub-array itself, which writes them back with its orientation number and its effective
// string count.
#include <cstdint>
#include <string>

#include "util/core/error_rec.h"

namespace tarvik {

class TSubArray;

enum class tCoupling : uint8_t { Direct, MPPT, DCDC };
enum class tBattFamily : uint8_t { Other, LeadAcid, Lithium };

struct TStandAloneCheckInputs {
  bool IsStandAlone = true;  // battery or pumping system
  int32_t NoOrientation = 1;
  bool IsTracking = false;
  // Module
  bool HasModuleFile = false, HasModule = false, ModuleValid = false;
  double ModuleAreaEff = 0, ISC = 0, VMppTMax = 0, VmppTMin = 0, VocMax = 0, VSMax = 0;
  int32_t NCelS = 36;
  // Controller
  bool HasController = false, Universal = false;
  bool HasConverter = false;  // the controller has a converter object
  tCoupling Coupling = tCoupling::Direct;
  double CnvVAbsMax = 0, CnvVMPPMax = 0, CnvVMppMin = 0, CnvVmppNom = 0, CnvPNomConv = 0;  // V, kW
  int32_t NBattElemR = 6;
  double IMax_ChargeSpec = -9999, IMax_DischSpec = -9999, IMax_BackUpSpec = -9999;  // A
  bool ControlsLA = false, ControlsLI = false, HasLoadControl = false, HasBackUpControl = false;
  tErrorRec ControllerOutcome;  // the controller's own check
  // System and battery (12 V and 6 cells without battery)
  bool HasBattery = false;
  tBattFamily BattFamily = tBattFamily::Other;
  std::string BattTechnoLabel;
  bool WantsBackUp = false, HasGenset = false;
  double VNomBatt = 12;
  int32_t NBattElem = 6;
  // Sub-array
  int32_t NModSerie = 1, NStringCh = 1, NInverter = 1;
  double VDiodeSerie = 0;   // V
  double ResLoadMPP = 0;    // ohm, array load resistance at the maximum power point
  double PNomPV = 0;        // kWp
  double OverloadLossPC = -1;  // %, negative when not known
  // Project temperatures and limits
  double DesignTempMin = -10, TempOperMin = 20, TempOperMax = 60;
  double DiodeVoltage = 0.7, WiringLossDef = 1.5, VArrBattNom = 1.13;
  double OverloadHigh = 3.0, OverloadLow = 0.6, PArrRegAbsMin = 0.5, PArrRegWrnMin = 1.1;
  double VArrMPPTAbsMax = 1.1, VArrMPPTAbsMin = 0.9, VArrMPPTWrnMax = 1.0, VArrMPPTWrnMin = 1.0;
  double VArrDCDCAbsMax = 1.2, VArrDCDCAbsMin = 0.9, VArrDCDCWrnMax = 1.1, VArrDCDCWrnMin = 0.96;
  double VArrBattAbsMax = 1.5, VArrBattAbsMin = 1.06, VArrBattWrnMax = 1.4, VArrBattWrnMin = 1.18;
};

// Array operating voltage at high temperature for direct coupling, V: string Vmpp less the diode and the
// default wiring drop.
double DirectOperVoltage(const TStandAloneCheckInputs& x);

// The snapshot of a sub-array of a stand-alone or pumping system, with its system, battery, controller (and the
// controller's own check run with aOptions), the project's design temperatures and the hidden limits. Before
// reading, the module's reference maximum power point is refreshed at the project's design temperatures.
TStandAloneCheckInputs StandAloneCheckInputsOf(TSubArray& aSubArray, tErrOptions aOptions);

// What a check settles in the sub-array it was taken from: a direct coupling's series diode raised to the least
// drop, and a lithium pack's voltage as the controller converter's output voltage.
struct TStandAloneWrites {
  bool SetsVDiodeSerie = false;
  double VDiodeSerie = 0;  // V
  bool SetsVOutConv = false;
  double VOutConv = 0;     // V
};

tErrorRec VerifSubArrayBattery(const TStandAloneCheckInputs& aIn, tErrOptions aOptions, TErrorCode aErrCodeBeg,
                               TStandAloneWrites* bWrites = nullptr);

// The check of the sub-array itself: its orientation number settled on its plane (a fixed plane gives 1, a
// tracker 0, a multi-orientation plane as the grid check reads it; the mixed flag is left alone on a fixed
// plane), its effective string count set to its strings, its snapshot checked, what the check settles written
// back, and its warning and fatal-error state bits set from the outcome. A sub-array of a grid system gets an
// empty record and keeps its state.
tErrorRec VerifSubArrayBattery(TSubArray& aSubArray, tErrOptions aOptions, TErrorCode aErrCodeBeg);

}  // namespace tarvik
