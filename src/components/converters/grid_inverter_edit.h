#pragma once
// What the grid inverter dialog computes while the user edits an inverter, without any window: the default AC
// currents, the decimals the nominal power calls for, the coupling of the maximum input current with the minimum
// voltage for the nominal power, the default threshold power, the efficiencies shown for a hand-made profile and
// the finishing touches before the inverter is compared with its copy on OK.
#include <memory>

namespace tarvik {

class TConverter;
class TGridInverter;
class TProfile;

// The nominal and maximum AC currents (A) of the converter's output (0 without a grid voltage above 1 V).
struct TInverterACCurrents {
  double INom = 0;
  double IMax = 0;
};
TInverterACCurrents InverterACCurrentDefaults(const TConverter& aConverter);

// Decimals of the powers and currents for a nominal AC power in kW: 3 below 0.5, 2 below 10, 1 below 80, 0 above.
int InverterPowerNDec(double aPNomKW);
// Decimals of the threshold power (W): 0 for a whole kW nominal power, else 3 up to 0.5 kW, 2 up to 10, 1 up to 80,
// 0 above (bounds included); 1 for the fixed-voltage architecture.
int InverterPThreshNDec(double aPNomKW, bool aSolarEdge);

// The cause of a refresh of the main page, as far as the rules below care.
enum class tInverterEditCause { Other, IMaxInput, PThresh, PNomAC, PThreshDefault };

// The rules of the main page after an edit (or at a plain refresh, aCause Other), in their order: the input current
// and the voltage for Pnom kept coherent, the default threshold, the maximum AC power at least the nominal one,
// the efficiencies of a hand-made single profile.
void InverterMainPageRules(TGridInverter& bInverter, tInverterEditCause aCause);

// What the inverter keeps of its figures at opening when the dialog is left with OK: with three input voltages
// the single profile and its efficiencies as they were (aProfilIN, aEfficMaxIN, aEfficEuroIN); the input counts
// of a single-MPPT or balanced inverter brought to their neutral values.
void InverterFinishForOK(TGridInverter& bInverter, const TProfile* aProfilIN, double aEfficMaxIN, double aEfficEuroIN);

}  // namespace tarvik
