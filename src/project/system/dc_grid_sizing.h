#pragma once
// The quick sizing of a DC-grid array from its supply voltage and a planned power: modules in series so that the
// string's operating voltage sits just below the supply's (ratio r, 0.96 by default), strings in parallel for the
// planned power; and the estimate of the loss in the line from the array to the users. Every division is guarded:
// without a module, a module power or a voltage, the figures are the neutral ones (1 string, 0 modules, 0 %).
namespace tarvik {

// r x aVNomAlim / max(aVMppOper, 1 V), rounded (halves to even); at least 1.
int DcGridSeriesCount(double aVNomAlim, double aVMppOper, double aRatio);
// The planned power over the power of one string (aPNomW x aNModSerie), rounded, at least 1; 1 when the plan is
// 0.1 kWp or less, the module 1 W or less, or no module is in series.
int DcGridStringCount(double aPlannedkWp, double aPNomW, int aNModSerie);
// The modules the planned power needs, rounded; 0 without a module power.
int DcGridModulesNeeded(double aPlannedkWp, double aPNomW);
// The loss in the line of resistance aRResPV (ohm) at the array's maximum-power point, in %: R x (Impp x strings)
// / (Vmpp x modules in series) x 100; 0 when the string has no voltage.
double DcGridLineLossPc(double aRResPV, double aIMpp, int aNStrings, double aVMpp, int aNModSerie);

}  // namespace tarvik
