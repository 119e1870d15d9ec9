#pragma once
// What the grid inverter dialog computes while the user edits an inverter, without any window: the default AC
// currents, the decimals the nominal power calls for, the coupling of the maximum input current with the minimum
// voltage for the nominal power, the default threshold power, the efficiencies shown for a hand-made profile and
// the finishing touches before the inverter is compared with its copy on OK.
#include <memory>
#include <string>
#include <vector>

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

// What the inverter derives from its figures when the dialog is left with OK, as the reading of its file does
// (the automatic single profile built again), and what it keeps of its figures at opening: with three input voltages
// the single profile and its efficiencies as they were (aProfilIN, aEfficMaxIN, aEfficEuroIN); the input counts
// of a single-MPPT or balanced inverter brought to their neutral values.
void InverterFinishForOK(TGridInverter& bInverter, const TProfile* aProfilIN, double aEfficMaxIN, double aEfficEuroIN);

// The developer's account of what OK found changed (written to the developer warning, the log in a normal run):
// Comparison always (the difference bits, the master/slave threshold and the unbalanced inputs' currents of both),
// Differences only when one of the reals (differing by more than 0.005), the unbalanced input counts or the voltage
// profiles differ (empty otherwise).
struct TInverterDiffReport {
  std::string Comparison;
  std::string Differences;
};
TInverterDiffReport InverterDiffReport(const TGridInverter& aInverter, const TGridInverter& aInverterIN);

// ---- The efficiency page ----

// The profile the efficiency page edits: with three input voltages that of the voltage shown (NoVEff, 1 low to 3
// high, the low one when none is chosen; created empty when missing), otherwise the single profile.
void InverterSelectEditedProfile(TGridInverter& bInverter);
// The same for any converter: aThreeVoltages tells whether it has profiles at three input voltages.
void ConverterSelectEditedProfile(TConverter& bConverter, bool aThreeVoltages);

// A new inverter entering the efficiency page for the first time: the automatic profile, and a European (CEC)
// efficiency 1.5 % under the maximum one when the one given is implausible (more than 10 % under it, or less
// than 0.1 % under it). True when the efficiencies were set again.
bool InverterNewEfficiencies(TGridInverter& bInverter);

// Whether the profile, made for a nominal AC power aPNomA (kW) and a threshold aPSeuilA (W), must be brought to the
// converter's present ones: a ratio of nominal powers out of ]0.8, 1.25[ or of thresholds out of ]0.5, 1.5[.
bool InverterAsksRenormalization(const TConverter& aConverter, double aPSeuilA, double aPNomA);
// The profile (the three voltage profiles with three input voltages) brought to the present powers.
void InverterRenormalize(TGridInverter& bInverter, double aPSeuilA, double aPNomA);

// The scale buttons of the efficiency plot: one end of the ordinate [bMin, bMax] moved by aSteps tenths of the
// range (up positive), the two ends kept a tenth of the range apart at least.
void InverterPlotScaleStep(double& bMin, double& bMax, bool aUpperEnd, int aSteps);

// ---- The secondary pages ----

// The control behind a refresh of the additional parameters, as far as the rules below care.
enum class tInverterInputsCause { Other, MultiMPPTBox, NbMPPTEdit };

// The input counts kept coherent, in their order: ticking multi-MPPT on one MPPT input gives two, clearing it gives
// one, and one MPPT input typed clears multi-MPPT; unbalanced inputs need multi-MPPT and an inverter not of the
// fixed-voltage architecture, and they are two MPPT inputs, no string inverter, as many DC inputs as the main and
// the secondary input together.
void InverterInputsRules(TGridInverter& bInverter, tInverterInputsCause aCause);

// The power factor's two forms: tan phi of a leading cos phi (negative), of a lagging one (positive).
double InverterTanPhiLeading(double aCosPhi);
double InverterTanPhiLagging(double aCosPhi);

// The cos phi the output page shows beside the inverter's tan phi min (leading) and max (lagging).
struct TInverterCosPhi {
  double Min = 1;
  double Max = 1;
};
// At the page's set-up: a positive tan phi min (a leading power factor is negative) made negative, both cos phi.
TInverterCosPhi InverterCosPhiAtOpening(TGridInverter& bInverter);

enum class tInverterOutputCause { Other, TanPhiMin, TanPhiMax, CosPhiLead, CosPhiLag, Paste, PowerFactorBox };

// The rules of the output page after an edit, in their order: the edited form of the power factor decides the
// other; allowing a power factor makes the nominal AC power apparent, without it the power is active; the maximum
// AC power at least the nominal one, and no overpower without a maximum above the nominal; the temperature and
// power limits checked and corrected.
void InverterOutputRules(TGridInverter& bInverter, tInverterOutputCause aCause, TInverterCosPhi& bCosPhi);

// The remarks tell a bipolar input: a line holding "bipolar" or "bi-polar", in any case.
bool RemarksSayBipolar(const std::vector<std::string>& aRemarks);

}  // namespace tarvik
