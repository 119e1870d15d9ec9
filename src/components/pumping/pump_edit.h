#pragma once
// What the pump dialog computes, without a window: the families a data set provides (the Calcul bits of the
// model), the unit in which its electrical powers are shown, the three running conditions of the general page with
// the current limit, the list of specific parameters its configuration asks for, the text that describes a data
// set, the start thresholds recomputed from the threshold resistance, the complete check that also marks the model
// valid, and the operating-point tool of the graphs page. Heads and flows in the pump's stored units (bar, m3/h).
#include <array>
#include <string>
#include <vector>

#include "components/pumping/pump.h"
#include "util/tags/units_display.h"

namespace tarvik {

// ---- Data set ----
// The Calcul bits (2..9) of the curve families model aModel provides: bit 1 + family number of each.
uint32_t PumpDataSetBits(TPumpModel aModel);
// The family bits of the pump made those of its data set. The other bits (model valid, thresholds specified,
// flows specified ...) are the user's or the checks' and stay as they are.
void SetPumpDataSetBits(TPump& bPump);
// The description of a data set shown under its choice (lines joined by "\n").
std::string PumpModelInfoText(TPumpModel aModel);

// ---- Power display ----
// The unit of the dialog's electrical powers: P = the largest of 100 W and the pump's four powers; W with 0
// decimals below 1 kW, kW with 2, 1, 0 decimals below 10, 100, 1000 kW, MW with 2 decimals from 1 MW.
tUnitsAff PumpPowerDisplay(const TPump& aPump);

// ---- Running conditions of the general page ----
struct TPumpRunningCond {
  double P = 0;  // W, as shown (limited by the current when the limit applies)
  double F = 0;  // m3/h
  double E = 0;  // %
  bool Limited = false;
};
struct TPumpRunningConds {
  std::array<TPumpRunningCond, 3> Cond;
  // The current allowed (A, x 1.73 for a three-phased pump) when a condition was limited, and the text of its unit.
  double ILimit = 0;
  std::string IUnit;
  // The first condition limited (1..3), 0 when none.
  int FirstLimited = 0;
};
// The three conditions (minimum, nominal, maximum head) of a pump whose model is valid. aHeadEdited, aPowerEdited:
// the condition (1..3) whose head or power the user just typed, else 0: a typed head takes its power from the
// curves, a typed power its flow. The current limit is applied where the flows are not marked as specified, or
// at the condition just typed; a limited condition's flow becomes the flow at the limited power (the power itself
// is shown, not stored), and the flows are then no longer marked as specified.
TPumpRunningConds PumpRunningConditions(TPump& bPump, int aHeadEdited, int aPowerEdited);

// ---- Specific parameters of the detailed page ----
struct TPumpAvParam {
  double* Adr = nullptr;
  double Mult = 1;
  int NDec = 0;
  std::string Title, Units;
  double DefVal = kPumpNoDefault;
  static constexpr double kPumpNoDefault = -100;
};
// The parameters the pump's configuration requires, in the order shown (at most 20).
std::vector<TPumpAvParam> PumpAvParams(TPump& bPump, const tUnitsAff& aPower);
// Appends aParam to bList unless it holds 20 already: then nothing is added, a developer warning is raised and the
// result is false.
bool AddPumpAvParam(std::vector<TPumpAvParam>& bList, TPumpAvParam aParam);

// ---- Thresholds ----
// For a pump described by H(F) curves at a voltage: when the threshold resistance exceeds 1.2 x U1^2 / PMax_Abs,
// the power thresholds at the three heads from the model and the voltage thresholds sqrt(P x R). True when
// recomputed.
bool PumpRecomputeThresholds(TPump& bPump);

// ---- Checks ----
// The complete check of the dialog (all four groups, with aOptions added); bit 0 of Calcul (model valid) follows
// the model's curve check.
tErrorRec PumpCheckComplete(TPump& bPump, int32_t aOptions);

// ---- Operating-point tool ----
enum class TPumpToolCause { None, Voltage, Current, Power, Head, FlowR };
struct TPumpTool {
  int LastReq = 0;  // bit 0: the model was found not valid
  double Voltage = 0, Current = 0, Power = 0, Effic = 0, HydroPower = 0, Head = 0, FlowR = 0;
  double VoltageOld = 0, CurrentOld = 0, PowerOld = 0, HeadOld = 0, FlowROld = 0;
  std::string Warning;
  bool Maroon = false;  // the warning is an information (maroon) rather than a refusal (red)
};
// The tool after one of its values was typed (aCause), or its nominal point (None, while it has not found the
// model invalid). A value out of the pump's limits is put back and the warning says why.
void PumpToolRefresh(TPump& bPump, TPumpTool& bTool, TPumpToolCause aCause);

}  // namespace tarvik
