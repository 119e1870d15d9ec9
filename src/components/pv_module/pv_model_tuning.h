#pragma once
// What the PV module dialog's model, low-light and degradation pages compute, kept beside the model so that it is
// tested without a window: the fit of the shunt resistance's irradiance law on known points, the irradiance
// proposed for a new low-light point, the transfer of a tuned low-light model to the module, the names a degraded
// module takes, and the default quadratic factor of the reverse characteristic.
#include <functional>
#include <string>

namespace tarvik {

class TPVModule;
class TOperPoints;

// The shunt resistance's law Rsh(G) = Rsh_base + (R0 - Rsh_base) exp(-E G / GRef) fitted on the module's known
// points (RpMesure): the pair (R0, E) minimising the mean squared difference (TPVModule::RShuntMesChi2) over
// R0 in [Rshunt, 50 Rshunt] ohm (tolerance 0.1 ohm) and E in [1, 10] (tolerance 0.01).
struct TRShuntExpFit {
  bool Done = false;  // false without RpMesure or with fewer than 2 points
  double RP0 = 0;     // ohm
  double RPExp = 0;   // none
  double Chi2 = 0;    // ohm², at the pair found
};
TRShuntExpFit FitRShuntExp(const TPVModule& aModule);

// The irradiance (W/m²) proposed for a new operating point at aTemp (°C): with x the smallest irradiance of the
// points within 1 °C of aTemp (1000 when none lies below it), x - 200 when x > 350, x - 100 when 250 < x <= 350,
// else 0. A list holding only the STC point proposes 800, then 600, 400, 200 and 0.
double NextOperPointIrradiance(const TOperPoints& aPoints, double aTemp);

// Rshunt raised in the low-light transfer: x 1.2, taken to the nearest multiple of 10 up to 150 ohm, of 20 up to
// 300, of 50 up to 800, else of 100.
double RaisedRShunt(double aRShunt);

// The low-light behaviour of a tuned working model given to the module (leaving the low-light page with Yes).
// The module takes Rshunt and RShunt_0 of aWrk, its resistances stop being defaults (bits 8, 9 cleared, 10 and 22
// set), and its datasheet relative efficiencies become aWrk's at 800, 700, 600, 400 and 200 W/m² and 25 °C. When
// its largest series resistance cannot give them (average error at RSMax above 0), Rshunt is raised (RaisedRShunt)
// up to 5 times its default; when that is not enough, Voc is raised instead (x 1.001, at most 21 times) and
// aAcceptVocRaise is asked: false puts Rserie, Rshunt, RShunt_0 and Voc back and clears bit 22. Otherwise Rserie
// becomes the low-light default and the full model is computed.
struct TLowLightTransfer {
  enum tOutcome { ltReached, ltRShuntRaised, ltVocRaised, ltVocRefused };
  tOutcome Outcome = ltReached;
  double RSMaxFather = 0;  // the module's RSMax before any raise, ohm
  double RShuntNew = 0;    // ohm
  double VocNew = 0;       // V
  double VocIncreasePC = 0;  // (Voc / VocIN - 1) x 100
};
TLowLightTransfer TransferLowLightToModule(TPVModule& aModule, TPVModule& aWrk,
                                           const std::function<bool(const TLowLightTransfer&)>& aAcceptVocRaise);

// The degradation factor as names carry it: at most one decimal, no trailing zeros (2.5 -> "2.5", 3.0 -> "3").
std::string DegradationFactorText(double aPmpDegradFactor);
// The file name of a degraded module: "_Degraded" + factor + "%" (points turned into "_") in front of the last four
// characters (the extension): Module.PAN degraded by 3 % -> Module_Degraded3%.PAN.
std::string DegradedFileName(const std::string& aNomF, double aPmpDegradFactor);
// The commercial model of a degraded module: ", degraded " + factor + "%" appended.
std::string DegradedModelName(const std::string& aModel, double aPmpDegradFactor);

// The four low-light efficiencies the model optimisation view edits: at 800, 600 (or 700, when the module gives
// 700 and not 600), 400 and 200 W/m²; 0 stands for a value not given.
struct TOptimizeEfficEdits {
  double GOper[4] = {800, 600, 400, 200};
  double EffRelG[4] = {0, 0, 0, 0};
  bool Show800 = true;  // false when the module gives neither 800 nor 600 but 700
};
TOptimizeEfficEdits EfficRelToGOper(const TPVModule& aModule);
// The edits back into the module: a value within 1e-9 of 0 is undefined, unless at least 2 are valid, when each of
// the four left undefined becomes 0; the second edit goes to 700 or 600 W/m² (the other one becomes undefined).
void GOperToEfficRel(TPVModule& aModule, const TOptimizeEfficEdits& aEdits);

// A fit of the module's one-diode model on its associated Sandia model: the series resistance on the Sandia Pmax
// (only while the Sandia model is in use), or the Pmpp temperature coefficient on the Sandia temperature behaviour.
// The Sandia values are first checked against the datasheet (currents within 0.5 %, voltages within 1 %): a
// mismatch gives its text as the warning and no fit, except a mismatch of the areas alone, which is said once per
// Sandia module (remembered in its modification bit 8) and does not stop the fit. The series resistance fit keeps
// the module's muGamma.
enum class tSandiaFit { RSerie, MuPmpp };
struct TSandiaFitOutcome {
  bool Ran = false;
  std::string Warning;  // to show the user; empty: nothing to say
};
TSandiaFitOutcome RunSandiaFit(TPVModule& aModule, tSandiaFit aFit);

// Default quadratic factor of the reverse characteristic (mA/V²): NCelP x Isc x 1.2, 10.4 when Isc is undefined.
double QuadraticFactorDefault(const TPVModule& aModule);

}  // namespace tarvik
