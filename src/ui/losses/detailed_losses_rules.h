#pragma once
// What the detailed losses dialog decides without a window: which pages a variant shows, the exclusive mounting
// defaults of the thermal factors, the coupling of the unavailability's fraction and days, the warranty's average
// slope, and what OK books (the edited flag only on a real change). Everything here works on the model objects the
// dialog edits in place.
#include <cstdint>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TMainArray;
class TSysteme;
class TAgeing;
}  // namespace tarvik

namespace tarvik::ui {

// The pages of the dialog, in the order the tabs show.
enum tLossPage : int {
  lpThermal,
  lpOhmic,
  lpModule,
  lpSoiling,
  lpIAM,
  lpAuxiliaries,
  lpAgeing,
  lpUnavailability,
  lpLightSoaking,
  lpSpectral,
  lpCount
};

struct TLossPagesShown {
  bool Shown[lpCount] = {};
  bool operator[](tLossPage p) const { return Shown[p]; }
};

// Which pages a variant of that system kind shows. The ageing tool shows its ageing page alone.
TLossPagesShown LossPagesShown(tSystemType aKind, bool aHasCIS, bool aHasAgeing, bool aFromAgeingTool);
// Whether the page holds values of one sub-array (the sub-array selector shows over it), else of the whole system.
bool IsSubArrayPage(tLossPage aPage);

// One value or flag of the selected sub-array given to every other sub-array, by kind: 1 and 2 the bit aIndex of
// Calcul and of Calcul2; 3 the LID loss, 4 each one's module's own LID loss (where its module states one); 5 the
// light-soaking gain, 6 each one's module's own gain (where its module states one); 8 the MPP mismatch, 9 the MPP
// mismatch default; 10 the module quality, 11 its default; 21 the string mismatch, 22 its default. Another kind
// is told as a developer warning and changes nothing. False, and nothing done, with a single sub-array.
bool ExtendToOtherArrays(TMainArray& bArray, int aKind, int aIndex);

// The values of one sub-array the module page may give to the others.
enum tSubArrayLossValue : int { slQuality, slMismatchMPP, slStringMismatch, slLID, slLightSoaking };
// Gives the selected sub-array's value and its default box to every other sub-array; a ticked default box makes
// each sub-array take its own default (its module's). Nothing with a single sub-array (false then).
bool ExtendToOtherSubArrays(TMainArray& bArray, tSubArrayLossValue aValue);

// A mounting default box (array Calcul bit 25, 26, 27 or 30) was just ticked or unticked: the four are exclusive,
// and a ticked one sets its Uc (and the default Uv); unticked, the factors stay as they are.
void ChooseMounting(TMainArray& bArray, int aBit, bool aTicked);
// Uc or Uv typed: the mounting boxes follow the values (a value within 0.05 of a default ticks its box).
void MountingFromFactors(TMainArray& bArray);

// The unavailability given as a fraction of the year sets the days per year, and the reverse.
void UnavDaysFromFraction(TSysteme& bSystem);
void UnavFractionFromDays(TSysteme& bSystem);
// A new number of periods shares the yearly duration equally among them (whole hours).
void UnavShareDurations(TSysteme& bSystem);

// The module warranty's average change, in % of nominal power per year, from its first to its last point
// (0 when the last point is not later than the first).
double WarrantySlope(const TAgeing& aAgeing);
// The default yearly dispersion of the modules' ageing (aDefault, %/year). With optimizers each module (or the few
// of one optimizer input) works at its own maximum power point, so only the modules in series on one input
// mismatch: none for one module, a quarter of the default for two, a half for three, three quarters for four.
double AgeingDispersionDefault(double aDefault, bool aOptimizers, double aNModSerieAver);
// The file name an ageing model is offered under when saved: its own when it is a valid name with the extension
// AGE, else the project's name (aProjectFile, folder and extension dropped) with that extension; its own, as it
// is, when there is no project name either.
std::string AgeingModelFileName(const std::string& aNomF, const std::string& aProjectFile);

// OK's booking, after every control was read back: the quality values of current and voltage follow the power's;
// the ageing model goes when degradation is not used (unless aKeepAgeing: the loss graph opens over the dialog, or
// the ageing belongs to the ageing tool); a change of only the mismatch degradation factor is no change (it is
// derived). The array is flagged edited, and true returned, only when the losses or the system differ from the
// state at opening; an array so edited then has its AC circuit cleaned of the values of levels switched off
// (CleanACCircuit) and, without any MV transformer, a count of none; its AC wiring summary goes to the log.
bool CommitLosses(TMainArray& bArray, const TMainArray& aAtOpen, const TSysteme& aSystem,
                  const TSysteme& aSystemAtOpen, bool aKeepAgeing);

}  // namespace tarvik::ui
