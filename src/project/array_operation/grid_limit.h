#pragma once
// Two array-wide mechanisms that decide how much AC power each sub-array's inverters may deliver in an hour:
// - the grid limitation: the inverter output that keeps the grid within its limit (CalculGridLimit), and the
//   lowering of the sub-arrays' allowed AC power until their sum fits it, the least loaded group first and never
//   below the next group's load (LowerAllowedPowers, SetPNomAC_GridLimit);
// - the sharing of an inverter type's nominal power between orientations, in proportion to the nominal PV power
//   times the irradiance each orientation receives (SetPNomAC_OrientForInverterType).
// Every array value is a plain input, and the operations are free functions over those entries rather than the
// array's methods, so that the hour loop reads no shared object and allocates nothing: the sub-array objects fill
// the entries, and take the results back.
#include <cstdint>
#include <span>

namespace tarvik {

struct TArrayAC;
struct TSubArrayModel;
struct TSubArrayHour;

// What the grid limit of an hour depends on besides the AC losses (kW).
struct TGridLimitHour {
  double PLimGridEff = 0;          // the effective grid limit of the hour
  bool LimitOnInjection = false;   // the limit applies to the power injected (after the AC losses)
  double AuxkW = 0;                // auxiliary consumption at the limit
  double LoadkW = 0;               // the user's needs of the hour (self-consumption)
  double ChargekW = 0;             // possible charging of a grid storage, its charger's loss included
  int32_t Month = 1;
};

// The total inverter output (kW) that keeps the grid within its limit.
double CalculGridLimit(const TArrayAC& aAC, const TGridLimitHour& aHour);

// One sub-array in the grid limitation of an hour.
struct TGridLimitEntry {
  // ---- Given ----
  double PNomAC_InMPPT = 0;        // kW attributed to one MPPT input
  double PNomConv = 1;             // kW, nominal power of the inverter
  double PNomEff = 0;              // kW, effective nominal power of one inverter this hour
  double HuaweiMPPTPerInverter = 0;  // MPPT inputs used per Huawei inverter (0: not Huawei)
  int32_t NMPPTInputs = 1;         // MPPT inputs used by the sub-array
  double AvailkW = 0;              // the array power expected at the maximum power point this hour
  // ---- Results ----
  double PNomAC_MPPTLow = 0;       // kW allowed per MPPT input
  bool GridLimited = false;
};

// Lowers aAllowed (kW per sub-array) in place until their sum is at most aPGridLim + 0.01 kW, the sub-arrays of
// the lowest ratio aAvail / aAllowed first, shared in proportion to their allowed powers and never below what
// brings them to the next group's ratio; marks the lowered ones in aLimited. At most 10001 passes.
void LowerAllowedPowers(std::span<double> aAllowed, std::span<const double> aAvail, std::span<bool> aLimited,
                        double aPGridLim);

// The allowed power per MPPT input of every sub-array this hour. aPGridLim (kW) is the result of CalculGridLimit
// when the system limits the grid power, else negative (no limitation). aScratchAllowed, aScratchAvail and
// aScratchLimited hold one value per entry (the caller's storage, so that the hour allocates nothing).
void SetPNomAC_GridLimit(std::span<TGridLimitEntry> aEntries, double aPGridLim, std::span<double> aScratchAllowed,
                         std::span<double> aScratchAvail, std::span<bool> aScratchLimited);

// The allowed power (kW) of one input of a Huawei sub-array without the grid limitation: the AC power of the
// inverter input it is wired to (aInputPNomAC, negative when the input is on no inverter of the list) scaled by the
// hour's effective nominal power aPNomEff of an inverter of nominal power aPNomConv. An input on no inverter keeps
// aFallback, the hour's allowed power, so that no loss is booked for it.
double HuaweiInputPNomAC(double aInputPNomAC, double aPNomEff, double aPNomConv, double aFallback);
// The allowed power (kW) of one input of a Huawei sub-array in the hour: the AC power of the inverter input it is
// wired to, scaled as the hour's allowed power of the sub-array's inputs (aPNomAC_MPPTHigh) stands to their share
// of the inverter (aPNomAC_InMPPT over the aNMPPTUsed inputs used on it). An input on no inverter of the list
// (aInputPNomAC negative), or an hour without a nominal share, keeps aFallback.
double HuaweiHourInputPNomAC(double aInputPNomAC, int32_t aNMPPTUsed, double aPNomAC_InMPPT, double aPNomAC_MPPTHigh,
                             double aFallback);

// The sub-array's power at its maximum power point (kW) under the measured weather of an hour: aGlobT the plane's
// irradiance from the transposition alone (W/m², before horizon, shading and incidence losses), at the module
// temperature of that irradiance, ambient temperature aTAmb (°C) and wind aWind (m/s) with the array's thermal
// factors, without wiring. A rough figure to rank the sub-arrays' loads before their inverters run: only the hour
// state's maximum power point is written.
double GetPre_EArrMPP(const TSubArrayModel& aModel, TSubArrayHour& aHour, double aGlobT, double aTAmb, double aWind,
                      double aKTh, double aKThVent);

// One sub-array of an inverter type shared between orientations.
struct TOrientShareEntry {
  double PNomPV = 0;      // kWp
  double GlobInc = 0;     // W/m² on its orientation this hour
  int32_t NInvMPPT = 0;   // MPPT inputs used
  double PNomConv = 0;    // kW of the inverter
  int32_t NbMPPT = 1;     // inputs per inverter
  double PNomAC_InMPPT = 0;  // kW per input (result; unchanged when no orientation receives light)
};
void SetPNomAC_OrientForInverterType(std::span<TOrientShareEntry> aEntries);

}  // namespace tarvik
