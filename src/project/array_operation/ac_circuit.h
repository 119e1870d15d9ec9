#pragma once
// The AC side of a grid-connected array, from the inverter outputs to the injection point: low-voltage wires
// (one global circuit, or one wire per inverter), the MV line and MV transformers (a bank of identical global
// transformers, or one per sub-array), the HV transformer and the HV line. It gives the reference values of the
// circuit, the losses at reference and the wire lengths for a wanted loss fraction, the transformer model (iron
// and resistive loss from default fractions or data sheets), and the two hourly computations that are kept apart
// on purpose: CalculACLosses, the estimate of all AC losses at a given inverter output used by the grid
// limitation, and CalculACCircuit, the accounting of the hour once the inverters' output is known.
//
// TArrayAC and TSubArrayAC are plain values filled from the array objects before the hour loop; the reference
// fields are scratch values recomputed by InitValuesAC_Ref. The circuit's operations work on these copies rather
// than on the array itself so that the hour loop reads no shared object and allocates nothing; for the same
// reason the section choices, transformer tests and the hour's losses are free functions over them, an hour's
// losses are asked for its month and reported in TACLossesHour rather than written into the variable list.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/wire_sections.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// The phase constants as the circuit uses them.
inline constexpr double kRoot3 = 1.73205081;
inline constexpr double kBipolarFactor = 2.7071067823730948;
inline constexpr double kBipolarWiresMVHV = 3.41421356;
inline constexpr double kBipolarHourSubArray = 1.41421356;

// ---- Standard wires (sections numbered 1 to 33 of wire_sections.h, materials of the array) ----
// The smallest section number whose admissible current is not exceeded (33 when none is large enough).
int32_t WireNoSectionMin(double aCurrent, TWireMaterial aMetal);
// Resistance in mΩ of a wire of section number aNoSect and length aLength (m).
double WireResistance(int32_t aNoSect, double aLength, TWireMaterial aMetal);

// Voltage drop (V) along an AC line of conductors of resistance aResmOhm and reactance aXmOhm (mOhm each) carrying
// the line current aCurrent (A) at power factor aCosPhi, for the line's phase kind; 0 for a kind without a line.
double LineVoltageDrop(tConvertOut aKind, double aResmOhm, double aXmOhm, double aCurrent, double aCosPhi);

// The transformer default loss fractions (fractions, not %): iron 0.1 %, resistive 1.5 % of the nominal power.
// The same default serves the global transformers and those of the sub-arrays.
double DefaultTrfIronLossFrac();
double DefaultTrfResLossFrac();

// One sub-array's AC side.
struct TSubArrayAC {
  // ---- Given ----
  double VOutConv = 0;               // V, output voltage of its inverters (0: no inverter)
  tConvertOut MonoTri = coTri;       // output kind of its inverters
  int32_t NInverter = 1;             // inverters of the sub-array
  double NInverterTot = 1;           // inverters counted for the AC side: a real, fractions for shared inverters
  double PNomInvAC = 0;              // kW, nominal AC power of its inverters
  double PNomPV = 0;                 // kWp
  double PAC_STC = 0;                // kW, AC output at STC
  std::array<double, 13> CosPhi{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // 0 yearly, 1..12 monthly
  int32_t ACWireNoSect = 0;          // section of each inverter's wire; 0: the smallest admissible
  double ACWireLength = 0;           // m
  double MVWireLength = 0;           // m, MV line of its own transformer
  bool HasOwnMVTrf = false;
  double MVTrfIronLossFrac = 0.001;  // of PNomInvAC
  double MVTrfResLossFrac = 0.015;   // at nominal power, of PNomInvAC
  double MVTrfDSNomPower = -9999, MVTrfDSIronLoss = -9999, MVTrfDSCopperLoss = -9999;  // kVA, kW, kW
  // ---- Reference values (InitValuesAC_Ref) ----
  tConvertOut MonoTriCh = coNone;
  double VAC_Inv = 0, PAC_Ref = 0, IAC_Ref = 0, PAC_Ref_Inv = 0, IAC_Ref_Inv = 0, IAC_Ref_MV = 0;
};

// The hour's AC losses in MJ (a power in W x 0.0036), as the accounting writes them.
struct TACLossesHour {
  double EACOhmL = 0, EMVOhmL = 0, EMVTrfL = 0, EHVTrfL = 0, EHVOhmL = 0;
};

struct TArrayAC {
  // ---- Options ----
  bool IsGrid = true;
  tACLossesRef ACLossesRef = lrSTC;
  bool ResACDefined = false;         // AC wiring defined
  bool ResACByInverter = false;      // one wire per inverter (the sub-arrays' wires)
  bool MVTransfoDefined = false;     // global MV transformers
  bool HVTransfoDefined = false;
  bool MVTrfFromDataSheets = false;
  bool TrfNightDisconnect = false;
  bool UsesPowerFactor = false;
  bool UsesMonthlyPowerFactor = false;
  std::array<double, 13> CosPhiAver{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // 0 yearly, 1..12 monthly
  // Auxiliary consumption of the system (W) at an inverter output (kW); null: none.
  double (*AuxiliariesLoss)(const void* aCtx, double aPOperkW) = nullptr;
  const void* AuxCtx = nullptr;

  // ---- Circuit ----
  double VAC_Trf_MV = 20000, VAC_Trf_HV = -9999;
  int32_t ACWireNoSect = 0, MVWireNoSect = 0, HVWireNoSect = 0;
  double ACWireLength = 0, MVWireLength = 0, HVWireLength = 0;
  TWireMaterial ACWireMetal = wmCopper, MVWireMetal = wmCopper, HVWireMetal = wmCopper;
  double MVTrfIronLossFrac = 0.001, MVTrfResLossFrac = 0.015;
  int32_t MVNbTransfos = 1;
  double MVTrfDSNomPower = -9999, MVTrfDSIronLoss = -9999, MVTrfDSCopperLoss = -9999;
  double HVTrfDSNomPower = -9999, HVTrfDSIronLoss = -9999, HVTrfDSCopperLoss = -9999;
  std::vector<TSubArrayAC> SubArrays;  // in the array's order; filled before the hour loop
  // kW, the array's AC output at 1000 W/m² and 25 °C (0: not known), against which GetPAC_STC is checked.
  double PACOper1000_25 = 0;

  // ---- Reference values (InitValuesAC_Ref) ----
  tConvertOut MonoTriCh = coNone;
  double PAC_Ref = 0, VAC_Inv = 0, IAC_Ref = 0, PAC_Ref_MV = 0, IAC_Ref_MV = 0, PAC_Ref_HV = 0, IAC_Ref_HV = 0;
  // The GetPAC_STC warning was given. The sum is asked for by const routines that parallel runs may share, so the
  // flag is atomic; a copied circuit takes the copied state.
  struct TWarnedOnce {
    mutable std::atomic<bool> Given{false};
    TWarnedOnce() = default;
    TWarnedOnce(const TWarnedOnce& aOther) : Given(aOther.Given.load()) {}
    TWarnedOnce& operator=(const TWarnedOnce& aOther) {
      Given.store(aOther.Given.load());
      return *this;
    }
    bool First() const { return !Given.exchange(true); }
  } PACSTCWarned;

  // ---- Totals ----
  double PNomInvAC() const;
  double PNomPV() const;
  double NInverterTot() const;
  // The sum of the sub-arrays' STC outputs; an array output at 1000 W/m² and 25 °C more than 2 % above it points
  // at sub-array values out of step with the array, which a developer warning tells (once per circuit).
  double GetPAC_STC() const;
  double GetPAC_Ref() const;
  // 0 none, 1 global MV transformers, 2 only the sub-arrays' own.
  int HasMVTransfoGlob() const;
  int32_t MVNbTransfosEff() const;
  double CosPhi(int aMonth) const;

  // ---- Reference values and losses at reference ----
  void InitValuesAC_Ref(int aMonth);
  double ACOneWireRes() const;
  // The smallest section (at least number 2) admissible for the reference current; 0 outside a grid system.
  int32_t ACWireNoSectMin_Ref() const;
  double ACWireLosskW_Ref(int aMonth);
  double ACWireLossFrac_Ref();
  double ACWireLossFrac_Ref(double aOneWireLength);
  double ACWireLengthFromLossFrac(double aACLossFrac_Ref);
  double MVOneWireRes(double aMVWireLength, int aNoSubArray) const;
  double MVWireLosskW_Ref(int aNoSubArray);
  double MVWireLossFrac_Ref(int aNoSubArray);
  double MVWireLossFrac_Ref_CB(double aOneWireLength);
  double MVWireLengthFromLossFrac(double aMVLossFrac_Ref, int aNoSubArray);
  double HVOneWireRes(double aHVWireLength) const;
  double HVWireLosskW_Ref();
  double HVWireLossFrac_Ref();
  double HVWireLossFrac_Ref_CB(double aOneWireLength);
  double HVWireLengthFromLossFrac(double aHVLossFrac_Ref);
  double ACVoltageDrop(double aRes, double aZ, double aCurrent, double aCosPhi) const;

  // ---- Transformers (kW) ----
  double GetMVTrfIronLossFrac() const;
  double GetMVTrfResLossFrac() const;
  double GetHVTrfIronLossFrac() const;
  double GetHVTrfResLossFrac() const;
  double MVTrfIronLoss() const;
  double MVTrfResLoss(double aPOutInv, int aMois) const;
  double HVTrfIronLoss() const;
  double HVTrfResLoss(double aPOutInv, int aMois) const;
  double CalculTransfoLoss(bool aHVTransfo, double aPOutInv, int aMois) const;
  double TrfResistance(bool aHVTransfo) const;

  // ---- Hourly ----
  // All AC losses (kW, auxiliaries included) when the inverters deliver aPOper kW in month aMonth.
  double CalculACLosses(double aPOper, int aMonth) const;
  // The hour's accounting of the global circuit for the inverters' output aEOutInv (MJ); only the levels that
  // exist are written into aLosses.
  void CalculACCircuit(double aEOutInv, int aMonth, TACLossesHour& aLosses) const;
};

// ---- One sub-array's AC side (its per-inverter wires and its own transformer) ----
double GetPAC_Ref(const TArrayAC& aArray, const TSubArrayAC& aSub);
void InitValuesAC_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, int aMonth, tConvertOut aMonoTri);
double ACOneWireRes(const TArrayAC& aArray, const TSubArrayAC& aSub);
// The smallest section (at least number 2) admissible for one inverter's reference current; 0 outside a grid
// system.
int32_t ACWireNoSectMin_Ref(const TArrayAC& aArray, const TSubArrayAC& aSub);
double ACWireLosskW_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, bool aInverter, int aMonth);
double ACWireLossFrac_Ref(const TArrayAC& aArray, TSubArrayAC& aSub);
// The fraction for another length of one inverter's wire (the present length counts at least 5 m), and the length
// that gives a fraction (0: the present one).
double ACWireLossFrac_Ref(const TArrayAC& aArray, TSubArrayAC& aSub, double aOneWireLength);
double ACWireLengthFromLossFrac(const TArrayAC& aArray, TSubArrayAC& aSub, double aACLossFrac_Ref);
double GetMVTrfIronLossFrac(const TArrayAC& aArray, const TSubArrayAC& aSub);
double GetMVTrfResLossFrac(const TArrayAC& aArray, const TSubArrayAC& aSub);
// The sub-arrays' own MV transformers are all like the first sub-array's (then one description serves for all):
// data sheets within 1 kVA and 1e-4 kW, or their own and reference loss fractions within 1e-4. True when the
// array has a global transformer or none.
bool AreIdenticalTransfos(const TArrayAC& aArray);
double MVTrfIronLoss(const TArrayAC& aArray, const TSubArrayAC& aSub);
double MVTrfResLoss(const TArrayAC& aArray, const TSubArrayAC& aSub, double aPOutInv, int aMois);
double CalculTransfoLoss(const TArrayAC& aArray, const TSubArrayAC& aSub, double aPOutInv, int aMois);
double TrfResistance(const TArrayAC& aArray, const TSubArrayAC& aSub);
// The hour's accounting of one sub-array for its inverters' output aPOutInv (W): per-inverter wires (when the
// array's wiring is by inverter) into EACOhmL, its own transformer into EMVTrfL (always written).
void CalculACCircuit(const TArrayAC& aArray, TSubArrayAC& aSub, double aPOutInv, int aMonth, TACLossesHour& aLosses);

}  // namespace tarvik
