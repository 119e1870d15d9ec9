#pragma once
// Input checks of a calculation variant, run before a simulation and for the project dashboard's status lights.
//
// Every check returns one error record holding at most one finding: the first of its conditions that fires, in
// a fixed order. A condition of code C is tested only when the starting code is below C (ecNone tests all).
// State bits of the record: 1 not significant, 2 status light on, 3 warning, 4 fatal error. A finding of
// severity above esSerious blocks the simulation; warnings, information and "eg" codes do not.
//
// TVariantChecks holds the checks of one variant (reached through TVariantCheckSource), the driver
// VerifVCalcul and the status records of the dashboard (SetAllVEStatus). Checks of areas whose objects this
// program does not read yet return an empty record marked not significant; the variant overrides them when it
// owns those objects.
#include <array>
#include <cstdint>

#include "project/variant_checks/check_source.h"
#include "util/core/error_rec.h"

namespace tarvik {

// The fewest hours of a simulation period whose results are taken (the results' check): a run of fewer is refused
// before it starts.
inline constexpr int kMinSimulatedHours = 20;

// The input areas of a variant, one status record each; None and Last are never filled.
enum class TCheckArea : uint8_t {
  None,
  EnIncid,
  Horizon,
  ShdScene,
  MainArray,
  System,
  UserNeeds,
  ModuleLayout,
  Losses,
  GridStorage,
  SystemAdd,
  EvalEcon,
  AgeingRes,
  Last,
};
inline constexpr int kCheckAreaCount = static_cast<int>(TCheckArea::Last) + 1;
// The area's name as shown in the status table ("EnIncid", "Horizon" ...).
const char* CheckAreaName(TCheckArea aArea);

// ---- Protocol helpers ----
// Whether a condition of code aCode is tested under the starting code aErrCodeBeg.
constexpr bool CheckRuns(TErrorCode aErrCodeBeg, TErrorCode aCode) { return aErrCodeBeg < aCode; }
// State bit 3 for a warning; bit 4 for serious, fatal and blocking findings.
void SetStateBySeverity(tErrorRec& aRec);
inline constexpr uint32_t kStateNoOther = 1u << 0;
inline constexpr uint32_t kStateNotSignificant = 1u << 1;
inline constexpr uint32_t kStateLED = 1u << 2;
inline constexpr uint32_t kStateWarning = 1u << 3;
inline constexpr uint32_t kStateFatal = 1u << 4;
// The advice given with a battery charged in too short a time: keep at least the energy of an average day
// (aAverageDaykWh, kWh). aVeryLow after the error (one decimal below 3 kWh), else after the warning (below 2 kWh).
std::string BatteryOneDayAdvice(double aAverageDaykWh, bool aVeryLow);

class TVariantChecks {
 public:
  explicit TVariantChecks(TVariantCheckSource& aSource) : fSource(aSource) {}
  virtual ~TVariantChecks() = default;

  // ---- Area checks ----
  // Collector plane: defined, multi-orientation allowed for the system, E-W axis azimuth, measured-plane meteo.
  virtual tErrorRec VerifEnIncid(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Never a code: marks the horizon computed (bit 0 of its flags) and the area significant when it is defined.
  virtual tErrorRec VerifHorizon(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Active area of the scene against the modules' area, orientation by orientation (aNoOrient <= 0: all).
  // With eoFatal the error conditions run, with eoWarning the warnings. Sets no state bits.
  virtual tErrorRec VerifAreas(tErrOptions aOptions, TErrorCode aErrCodeBeg, int aNoOrient);
  // Near-shading scene: code 878 without a scene, else its fields, trackers, areas and tables.
  virtual tErrorRec VerifShadings(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The array's modules against the electrical shading model of the module layout.
  virtual tErrorRec VerifModuleLayout(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The selected sub-array of DC-grid and pumping systems; sets the array's and the system's state flags.
  virtual tErrorRec VerifPVArray(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The check of the system kind (with eoSpecial, first whether its components are chosen).
  virtual tErrorRec VerifSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  virtual tErrorRec VerifGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  virtual tErrorRec VerifDCGridSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  virtual tErrorRec VerifBatterySystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Pump and hydraulic circuit against the pre-sizing (eoParam1), the module (eoParam2, eoParam4); none of the
  // four groups asked for: all of them.
  virtual tErrorRec VerifPumpingSystem(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Grid power limitation against the array's power.
  virtual tErrorRec VerifSystemAdd(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Wiring resistance and the MV and HV transformers of grid systems.
  virtual tErrorRec VerifTransfos(tErrOptions aOptions);
  virtual tErrorRec VerifLosses(tErrOptions aOptions);
  virtual tErrorRec VerifUserNeeds(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  virtual tErrorRec VerifGridStorage(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // The simulated period (code 1166) and the energy balances of the stored results (code 1174).
  virtual tErrorRec VerifSimulResults(tErrOptions aOptions);
  // The groups of detailed loss parameters (bit n = group n) among aParam whose values differ from their
  // defaults: 0 thermal, 1 DC wiring, 2 AC wiring, 3 MV transformer, 4 module quality, 5 LID, 6 light soaking,
  // 7 mismatch, 12 soiling, 13 IAM, 14 auxiliaries, 15 degradation, 16 unavailability, 17 spectral correction.
  uint32_t isLossParamsDefault(uint32_t aParam);
  // No code. When the ageing tool's results no longer match the variant, they are dropped; the tool and its
  // settings stay with the variant.
  virtual tErrorRec VerifAgeingResult(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Code 1135 when there is an evaluation but no valid simulation, else the evaluation's own check.
  virtual tErrorRec VerifEconomicEval(tErrOptions aOptions, TErrorCode aErrCodeBeg);

  // ---- Driver ----
  // Runs the checks in their fixed order and returns the first error met; without one, the last warning kept.
  tErrorRec VerifVCalcul(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Runs every area check into its status record; returns the first fatal area status, else the first with an
  // error or a warning, else an empty record.
  tErrorRec SetAllVEStatus();
  void RAZVEStatus();
  const tErrorRec& Status(TCheckArea aArea) const { return VEStatus[static_cast<int>(aArea)]; }

  std::array<tErrorRec, kCheckAreaCount> VEStatus{};

 protected:
  TVariantCheckSource& fSource;
  // The record of an area that this program does not check yet.
  static tErrorRec NotChecked();
};

}  // namespace tarvik
