/*
 * Turns the state of a sub-array, its components and the vendors' rules into what the grid system
 * dialog shows: texts, colours, pictures, help topics and column widths. The functions share no
 * state of their own: what they need comes in as arguments, global parameters or translated texts,
 * and the answer goes back as a small record or value. A result left at its defaults means there
 * is nothing to show. The fitness functions judge a candidate component against the sub-array,
 * while the two checks at opening run the vendors' rules over the inverter database and return no
 * value when they do not apply.
 */
#include "ui/gridsystem/grid_system_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <memory>

#include "base/databases/component_lists.h"
#include "base/environment/params.h"
#include "base/objects/obj_load.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_system_sizing.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "project/vendor/sungrow_rules.h"
#include "project/array_report/power_sharing_state.h"
#include "project/vendor/rules_file.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The series range texts stay hidden when either bound holds this value; OptStringsRangeText falls
// back to its "not defined" text when SerieMin does.
constexpr int32_t kUndef = -9999;

// Expects aMin <= aMax, which its callers test first. Equal bounds, such as 12 and 12, are worded
// as one possibility rather than as a range.
std::string RangeWords(int32_t aMin, int32_t aMax) {
  if (aMin == aMax) return T("GsOnlyPossibility") + " " + std::to_string(aMin);
  return T("GsBetweenXAndY", {std::to_string(aMin), std::to_string(aMax)});
}

// Lowers the case of two copies, so the arguments stay as they are. The cast to unsigned char is
// needed because std::tolower is undefined for negative char values, which accented letters can
// give. An empty aPart is found in every text.
bool ContainsNoCase(const std::string& aText, const std::string& aPart) {
  std::string t = aText, p = aPart;
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t.find(p) != std::string::npos;
}

// The file name stands in when there is no commercial record, or when its maker and model are both
// empty. One of the two is enough to use the record, and the dash is then written all the same.
std::string ComponentText(const TCommercial* aCommercial, const std::string& aFile) {
  if (aCommercial != nullptr && !(aCommercial->Manufacturer.empty() && aCommercial->Model.empty()))
    return aCommercial->Manufacturer + " - " + aCommercial->Model;
  return aFile;
}

}  // namespace

// Hidden when a bound is undefined or the range is inverted. Both bounds count as inside: for 10
// to 16 modules, a count of 16 is green and 17 is red.
TRangeText SeriesRangeText(int32_t aMin, int32_t aMax, int32_t aCount) {
  TRangeText t;
  if (aMin == kUndef || aMax == kUndef || aMax < aMin) return t;
  t.Visible = true;
  t.Text = RangeWords(aMin, aMax);
  t.Rgb = aCount < aMin || aCount > aMax ? 0xFF0000 : 0x008000;
  return t;
}

// The possible numbers of strings depend on the modules in series, so they are shown only while
// that number is near its own range.
TRangeText StringsRangeText(int32_t aMin, int32_t aMax, int32_t aCount, int32_t aNModSerie, int32_t aSerieMin,
                            int32_t aSerieMax) {
  TRangeText t;
  if (aMax < aMin) return t;
  // Half the smallest and one and a half times the largest series length are the limits, rounded
  // to whole modules. With the default rounding mode halves go to the even number: a range of 11
  // to 15 gives 5.5 and 22.5, thus 6 and 22, and the text is shown for 6 to 22 modules.
  if (aNModSerie < std::nearbyint(0.5 * aSerieMin) || aNModSerie > std::nearbyint(1.5 * aSerieMax)) return t;
  t.Visible = true;
  t.Text = RangeWords(aMin, aMax);
  t.Rgb = aCount < aMin || aCount > aMax ? 0xFF8000 : 0x000080;
  return t;
}

// Same conditions and colours as SeriesRangeText, but the two bounds are written even when they
// are equal ("8 to 8" rather than a single possibility).
TRangeText OptSeriesRangeText(int32_t aMin, int32_t aMax, int32_t aCount) {
  TRangeText t;
  if (aMin == kUndef || aMax == kUndef || aMax < aMin) return t;
  t.Visible = true;
  t.Text = std::to_string(aMin) + " " + T("GsTo") + " " + std::to_string(aMax);
  t.Rgb = aCount < aMin || aCount > aMax ? 0xFF0000 : 0x008000;
  return t;
}

// Always visible, unlike the other range texts: a range that cannot be given is said to be
// undefined instead of being hidden.
TRangeText OptStringsRangeText(const TOptStringsRange& r) {
  TRangeText t;
  t.Visible = true;
  // Fewer optimizers in series than the minimum leave no meaningful number of strings, so this
  // comes before the count is judged.
  if (r.Undefined || r.SerieMin == kUndef || r.NOptSerie < r.SerieMin) {
    t.Text = T("GsNotDef");
    t.Rgb = 0xFF8000;
    return t;
  }
  // The order decides the wording: a planned SolarEdge number first, then the nominal one when the
  // range is a single value or the vendor is Huawei, and the range itself last.
  if (r.PlannedSE) t.Text = T("GsPlanned") + " " + std::to_string(r.Nom);
  else if (r.Min >= r.Max || r.Huawei) t.Text = T("Nominal", toCapital) + " " + std::to_string(r.Nom);
  else t.Text = T("1To2", {std::to_string(r.Min), std::to_string(r.Max)});
  // The count is judged on Min and Max even where the text shows only Nom. On Huawei with Min 1,
  // Max 4 and Nom 3, a count of 4 reads as nominal 3 and stays green.
  t.Rgb = r.Count < r.Min || r.Count > r.Max ? 0xFF8000 : 0x008000;
  return t;
}

// Only the upper limit matters here: a count equal to aMax is still green, and there is no lower
// bound.
TRangeText MaximumText(int32_t aCount, int32_t aMax) {
  TRangeText t;
  t.Visible = true;
  t.Text = T("Maximum_Short") + " " + std::to_string(aMax);
  t.Rgb = aCount > aMax ? 0xFF0000 : 0x008000;
  return t;
}

int MultiMPPTHelpTopic(const TGridInverter& aInverter) { return aInverter.IsUnbalanced() ? 652 : 673; }

// A null sub-array gives 0, as do optimizer types other than these two.
int VendorStringsHelpTopic(const TSubArray* aSubArray) {
  if (aSubArray == nullptr) return 0;
  return aSubArray->OptimizerType == opSolarEdge ? 666 : aSubArray->OptimizerType == opHuawei ? 667 : 0;
}

// Errors without a topic of their own fall back to the general topic 6730.
int PowerSharingErrorHelpTopic(int aErrCode) {
  switch (aErrCode) {
    case efPWS_InverterTypesDontMatch: return 67301;
    case efPWS_MPPTInputsNotMultiple: return 67302;
    case efPWS_MPPTInputsInConfigNotMultiple: return 67303;
    case efPWS_MPPTInputsInConfigNotInvMultiple: return 67304;
    case efPWS_TotalPowerShareLargerOne: return 67305;
    case efPWS_TotalPowerShareSmallerOne: return 67306;
    default: return 6730;
  }
}

// Works on a sub-array that has no module or inverter yet: ComponentText then gets a null record
// and returns the file name the sub-array holds.
TSubArrayNodeTexts SubArrayNodeTexts(const TSubArray& s) {
  TSubArrayNodeTexts t;
  t.Name = s.Comment;
  t.Module = ComponentText(s.PVModule ? s.PVModule->Commercial.get() : nullptr, s.NomFPann);
  // A new sub-array on string optimizers shows its modules and strings as every other does: the optimizers'
  // inputs already count in NModulesPerString, and its first refresh would show these anyway.
  t.ModPerString = s.NModulesPerString();
  t.StringCount = s.NStringCh;
  t.Inverter = ComponentText(s.Inverter ? s.Inverter->Commercial.get() : nullptr, s.NomFInverter);
  t.InverterCount = s.NInverter;
  t.MPPTCount = s.NInvMPPT;
  return t;
}

// InverterFitness relies on this test to use s.Optimizer without checking it for null; keep the
// pointer test if the vendors change.
bool GradesInverters(const TSubArray& s) {
  return s.UsesOptimizer() && s.Optimizer &&
         (s.OptimizerType == opHuawei || s.OptimizerType == opSolarEdge || s.OptimizerType == opSungrow);
}

// White means that no judgement is possible: no main array, no graded optimizer, or no rules list
// for the vendor.
uint32_t InverterFitness(const TSubArray& s, const std::string& aManufacturer, const std::string& aModel) {
  const TMainArray* a = s.MainArray();
  if (a == nullptr || !GradesInverters(s)) return kFitWhite;
  const std::string opt = s.Optimizer->Commercial ? s.Optimizer->Commercial->Model : std::string();
  // The vendor lists are held as array parts; their rules are only read here (the lists' look-ups are not
  // declared const).
  if (s.OptimizerType == opHuawei) {
    THWInverterList* hw = a->HWInverterList ? const_cast<TArrayPart&>(*a->HWInverterList).HWList() : nullptr;
    if (hw == nullptr) return kFitWhite;
    // Huawei's answer is read in two steps only: 2 is green and everything else orange. Sungrow's
    // below also tells 1, orange, from the remaining values, which stay white.
    return hw->isAllowed(aModel, opt) == 2 ? kFitGreen : kFitOrange;
  }
  if (s.OptimizerType == opSungrow) {
    TSGInverterList* sg = SungrowRules(const_cast<TMainArray&>(*a));
    if (sg == nullptr) return kFitWhite;
    const TRulesComponent inverter{aModel, aManufacturer, 0};
    const TRulesComponent optimizer{opt, s.Optimizer->Commercial ? s.Optimizer->Commercial->Manufacturer : std::string(), 0};
    const int32_t allowed = sg->isAllowed(&inverter, &optimizer);
    return allowed == 2 ? kFitGreen : allowed == 1 ? kFitOrange : kFitWhite;
  }
  TSEInverterList* se = a->SEInverterList ? const_cast<TArrayPart&>(*a->SEInverterList).SEList() : nullptr;
  // An inverter of another maker is left white rather than red, since the SolarEdge rules are
  // asked only about SolarEdge models.
  if (se == nullptr || !ContainsNoCase(aManufacturer, "SolarEdge")) return kFitWhite;
  return se->SEIsInvAllowed(aModel, opt) ? kFitGreen : kFitRed;
}

// Tries the candidate in a copy of the sub-array, so neither the sub-array nor the candidate
// changes. Without a candidate, the colour comes from the outcome of reading it.
uint32_t OptimizerFitness(const TSubArray& s, const TOptimizer* aCandidate, const tErrorRec& aRead) {
  if (aCandidate == nullptr) return FitnessColorOfSeverity(aRead.GetSeverity());
  // Decided before the copy is made: a SolarEdge optimizer on another maker's inverter is not
  // checked further.
  if (aCandidate->OptimizType == opSolarEdge && !s.IsSolarEdgeInv()) return kFitWhite;
  TSubArray copy(s.MainArray());
  copy.CopyInstTyped(s);
  copy.SetCalculBit(sa_bits::kOptimizer, true);
  copy.Optimizer = std::make_unique<TOptimizer>();
  copy.Optimizer->CopyInst(*aCandidate);
  // The trial optimizer now points to the local copy, both as parent and as view, so it must not
  // be kept beyond this call.
  copy.Optimizer->SetParentObj(&copy);
  // The trial optimizer sees the copy's module and counts, as the sub-array's own optimizer does.
  copy.Optimizer->SetSubArrayView(&copy);
  copy.OptimizerType = aCandidate->OptimizType;
  // The candidate is tried with the largest series and parallel counts the copy reports, not with
  // those the sub-array has now.
  copy.OptIN_NModSerie = copy.OptIN_MaxModSerie();
  copy.OptIN_NModParall = copy.OptIN_MaxModParall();
  if (copy.OptimizerType == opAmptStr) copy.OptIN_NModSerie *= 51;
  // Starting from the reading's result, each check below runs only while the severity is under
  // esWellDef, so an earlier serious error is not replaced by a later verdict.
  tErrorRec r = aRead;
  if (r.GetSeverity() < esWellDef && copy.IsSolarEdgeInv()) {
    // On a SolarEdge inverter the vendor's rules say which optimizers its kind takes for this sub-array.
    const TMainArray* a = s.MainArray();
    TSEInverterList* se = a != nullptr && a->SEInverterList ? const_cast<TArrayPart&>(*a->SEInverterList).SEList() : nullptr;
    const std::string model = aCandidate->Commercial ? aCandidate->Commercial->Model : std::string();
    if (se != nullptr && !se->SEIsOptAllowed(s.NoSubArray(), model))
      r.SetError(efSAG_SEConvNotCompatible, {}, "\"" + model + "\"", "\"" + se->SEInverterName(s.NoSubArray()) + "\"");
  }
  if (r.GetSeverity() < esWellDef) r = copy.Optimizer->VerifOptimizer(tErrOptions{}, ecNone);
  // This one code counts as a fit whatever its severity, so it has to be tested before the
  // severity is turned into a colour.
  if (r.ErrCode == ewOPT_NMod_GT_NInputs) return kFitGreen;
  return FitnessColorOfSeverity(r.GetSeverity());
}

// Runs the check with one bit of bWord at zero, then puts that bit back. aBit must lie between 0
// and 31. With bit 3 of the word 10, the mask is 8 and the check sees 2; if the check sets bit 0,
// the word ends as (3 & ~8) | 8 = 11.
tErrorRec RunWithBitCleared(uint32_t& bWord, int aBit, const std::function<tErrorRec()>& aCheck) {
  const uint32_t mask = 1u << aBit;
  struct TRestore {
    uint32_t& Word;
    uint32_t Mask, Kept;
    // A destructor restores the bit even when the check throws. Only the masked bit is written
    // back, so changes the check makes to the other bits survive.
    ~TRestore() { Word = (Word & ~Mask) | Kept; }
  } restore{bWord, mask, bWord & mask};
  bWord &= ~mask;
  return aCheck();
}

// An array without the old Huawei mode is checked directly, and its Calcul2 is not touched.
tErrorRec CheckWithOldHuaweiFlagCleared(TMainArray& bArray, const std::function<tErrorRec()>& aCheck) {
  if (!bArray.IsOldHuawei()) return aCheck();
  return RunWithBitCleared(bArray.Calcul2, ma_bits::kOldHuawei, aCheck);
}

namespace {

std::string HintPower(double aKW) {
  return ReStr(aKW, 0, aKW < 8 ? 1 : 0) + " " + TUnits::UName(uikW);
}

}  // namespace

// Proposes an inverter power in two cases. While presizing, the planned power is divided by the
// nominal ratio: 100 kW at 1.25 gives 80 kW. Otherwise, for a valid module and a ratio above 1.35,
// the array's power is divided by that ratio: 150 kW at 1.5 gives 100 kW. The result is empty in
// other cases.
std::string InverterPowerHint(const TSubArray& aSubArray) {
  const bool presizing = aSubArray.UsesPlannedPower() || aSubArray.UsesPlannedArea();
  if (presizing && aSubArray.PNomSizing > 1e-9)
    return T("DefineInverterPowerXX", {HintPower(aSubArray.PNomSizing / GlobalParams().GetVal(pi_PNomRatioNom, 1.25))},
             toCapital);
  // The threshold also keeps the division below away from a zero ratio.
  if (!presizing && aSubArray.IsValidModule() && aSubArray.PNomRatio_Histo > 1.35)
    return T("AvoidOverloadLossesInfo", {HintPower(aSubArray.PNomPV(0, 0) / aSubArray.PNomRatio_Histo)}, toCapital);
  return {};
}

std::string StringsDistributionHint(const TSubArray& aSubArray) {
  if (!aSubArray.IsStringInverter(3)) return {};
  int32_t minStr = 0, maxStr = 0;
  // Each call returns a number of inputs and fills in, by reference, the strings on each of them,
  // so both must run before the texts are built. Ten strings on four inputs could read as 2 inputs
  // with 2 strings and 2 inputs with 3.
  const int32_t withMin = aSubArray.NMPPT_WithMinStr(minStr), withMax = aSubArray.NMPPT_WithMaxStr(maxStr);
  std::string hint = T("StringsMpptInputDistribution",
                       {std::to_string(aSubArray.NStringCh), std::to_string(aSubArray.NMPPTInputs()),
                        T(aSubArray.UsesMultiMPPT() ? "MPPTInputs" : "InverterInputs")});
  hint += "\n" + T("IE") + " " + std::to_string(withMin) + " " + T("InputsWithXXstrings", {std::to_string(minStr)}) +
          " " + T("And") + " " + std::to_string(withMax) + " " + T("InputsWithXXstrings", {std::to_string(maxStr)});
  if (aSubArray.IsStringInverter(7)) hint += "\n" + T("ConsiderDesablingXXForPS", {T("UseMultiMPPT", toCapital)}, toCapital);
  return hint;
}

std::string OutputKindAndFrequency(const TGridInverter& aInverter) {
  const bool f50 = aInverter.IsGridFrequency50Hz(), f60 = aInverter.IsGridFrequency60Hz(),
             f17 = aInverter.IsGridFrequency17Hz();
  // A single frequency is named only when exactly one flag is set; none or several give the 50/60
  // text.
  const char* freq = f50 && !f60 && !f17   ? " 50"
                     : f60 && !f50 && !f17 ? " 60"
                     : f17 && !f50 && !f60 ? " 16 2/3 "
                                           : " 50/60";
  // Without a converter the kind is left empty and the text holds the frequency alone.
  const std::string kind = aInverter.Converter ? EnumCodeStr(aInverter.Converter->MonoTri) : std::string();
  return kind + freq + TUnits::UName(uiHz);
}

// Later tests overwrite earlier ones, so their order is the precedence: a string inverter with
// several MPPT is described by its MPPT, and a master or slave role replaces both.
TInverterKindText InverterKindText(const TGridInverter& aInv, bool aSolarEdge) {
  TInverterKindText t;
  if (aInv.IsStringInverter())
    t.Text = T("StringInverterWithXX", {std::to_string(aInv.NbInputs) + " " + T("Inputs")}, toCapital);
  if (aInv.IsMultiMPPT()) t.Text = T("InverterWithXX", {std::to_string(aInv.NbMPPT) + " " + T("MPPT")}, toCapital);
  if (aInv.IsUnbalanced()) t.Text = T("InverterWithXX", {"2 " + T("UnbalancedMPPT")}, toCapital);
  if (aInv.MasterSlave == msMasterSlave) t.Text = T("Master_SlaveInverter", toCapital);
  if (aInv.MasterSlave == msMaster) t.Text = T("MasterInverter", toCapital);
  if (aInv.MasterSlave == msSlave) {
    // Final dots and blanks of the translated text are removed so that the colon follows the word
    // directly.
    std::string slave = T("SlaveInverter", toCapital);
    while (!slave.empty() && (slave.back() == '.' || slave.back() == ' ')) slave.pop_back();
    t.Text = slave + ": " + T("NotAllowedAsMaster");
    t.Red = true;
  }
  // Last on purpose: it replaces every text above and also takes back the red set for a slave.
  if (aSolarEdge) {
    t.Text = T("SolarEdgeArchitecture", toCapital);
    t.Red = false;
  }
  return t;
}

// Severities not named here, including no error at all, give the green picture; plain information
// turns orange only when the caller asks for it.
tStatusPicture StatusPictureOf(const tErrorRec& aCheck, bool aInfoIsWarning) {
  const tErrorSeverity sev = aCheck.GetSeverity();
  if (sev == esFatal || sev == esBlocking) return tStatusPicture::Red;
  if (sev == esWarning || (aInfoIsWarning && sev == esInfo)) return tStatusPicture::Orange;
  return tStatusPicture::GreenOn;
}

// A width of zero or less marks the column that takes what the others leave: {100, 0, 60} in 300
// pixels gives 100, 140, 60, and in 120 pixels the middle one shrinks to 0. The widths add up to
// aTotal only with a single such column, as each one gets the whole remainder.
std::vector<int> ColumnWidths(const std::vector<int>& aWidths, int aTotal) {
  int fixed = 0;
  for (int w : aWidths) fixed += std::max(w, 0);
  std::vector<int> out;
  out.reserve(aWidths.size());
  for (int w : aWidths) out.push_back(w > 0 ? w : std::max(0, aTotal - fixed));
  return out;
}

// Fixed columns only grow, never shrink, and a flexible one keeps its mark so that ColumnWidths
// can still recognise it: {50, 0} with the fields {70, 90} becomes {70, 0}. Rows may have fewer or
// more fields than there are columns.
std::vector<int> ColumnsFittingFields(const std::vector<int>& aWidths, const std::vector<std::vector<int>>& aFields) {
  std::vector<int> out = aWidths;
  for (const std::vector<int>& row : aFields)
    for (size_t c = 0; c < out.size() && c < row.size(); ++c)
      if (out[c] > 0) out[c] = std::max(out[c], row[c]);
  return out;
}

// The width at which no field is cut. For {50, 0} with rows {70, 90} and {40, 120}, the fixed
// column takes 70 and the flexible one needs 120, so 190; ColumnWidths then hands those 120 back
// to the flexible column.
int ColumnsTotalWidth(const std::vector<int>& aWidths, const std::vector<std::vector<int>>& aFields) {
  const std::vector<int> fitted = ColumnsFittingFields(aWidths, aFields);
  int total = 0, rest = 0;
  for (size_t c = 0; c < fitted.size(); ++c) {
    if (fitted[c] > 0) {
      total += fitted[c];
      continue;
    }
    // A flexible column has no width of its own to add, so its widest field over the rows stands
    // for it.
    for (const std::vector<int>& row : aFields)
      if (c < row.size()) rest = std::max(rest, row[c]);
  }
  return total + rest;
}

// Puts the context above the message with exactly one colon: "Array: " and "Too small" give
// "Array:", a line end, then "Too small".
std::string ClosingCheckText(const tErrorRec& aRec) {
  // Blanks, line ends and the colons a context may already close with.
  const auto skipped = [](char c) { return c == ':' || std::isspace(static_cast<unsigned char>(c)) != 0; };
  // A view into aRec's own string, trimmed without copying; it is valid because aRec outlives it.
  std::string_view context = aRec.EContext;
  while (!context.empty() && skipped(context.back())) context.remove_suffix(1);
  while (!context.empty() && std::isspace(static_cast<unsigned char>(context.front())) != 0) context.remove_prefix(1);
  // A context made only of blanks and colons is empty by now, and the message then stands without
  // a heading.
  return context.empty() ? aRec.EMessage : std::string(context) + ":\n" + aRec.EMessage;
}

tStatusPicture PowerSharingPicture(int aState) {
  switch (aState) {
    case 4:
    case 6:
      return tStatusPicture::GreenOn;
    case 5:
      return tStatusPicture::Orange;
    case -1:
      return tStatusPicture::Red;
    default:
      return tStatusPicture::GreenOff;
  }
}

TStatusHint StringsConfigStatus(TMainArray& a, int32_t aNoSubArray) {
  TStatusHint h;
  const std::string base = T("SolarEdgeHint");
  // Old calculation versions return before any vendor check runs, with the picture left at its
  // default.
  if (a.IsOldSolarEdge() || a.IsOldHuawei()) {
    h.Hint = base + "\n\n" + T("OldCalculationVersion");
    return h;
  }
  std::string first = base;
  tErrorRec rec;
  // Starts true so that an array without a SolarEdge list is not reported as having no shared
  // strings.
  bool shared = true;
  if (a.IsDefInvSolarEdge()) {
    if (TSEInverterList* se = a.SEInverterList ? a.SEInverterList->SEList() : nullptr) {
      // As a dialog's check: the record carries the advice of what to do in the dialog.
      rec = se->VerifSEInverters(tErrOptions{eoDialog});
      shared = se->IsSubArrayShared(aNoSubArray);
    }
  }
  if (a.IsDefInvHuawei()) {
    if (THWInverterList* hw = a.HWInverterList ? a.HWInverterList->HWList() : nullptr) {
      rec = hw->VerifHWInverters(0);
      shared = true;
    }
  }
  // What the vendor check found says more than the general hint.
  const bool clean = rec.HasNoErrorOrWarning();
  // The general hint stays when the check failed without giving a message.
  if (!clean && !rec.EMessage.empty()) first = rec.EMessage;
  const std::string second = !clean ? (!rec.EAdvice.empty() ? rec.EAdvice : T("OpenToolCorrect"))
                             : shared ? T("ConfigurationSeemsCorrect") : T("NoStringShared");
  h.Hint = first + "\n\n" + second;
  // Information counts as a warning here, so it shows orange.
  h.Picture = StatusPictureOf(rec, true);
  return h;
}

// Without an inverter the count is kept as it is, so it is not lost while none is chosen.
// Multi-MPPT inverters and those with no master or slave role get 0.
TSlaveCount SlaveCount(const TGridInverter* aInv, int32_t aNInverter, int32_t aNInvSlave) {
  if (aInv == nullptr) return {false, aNInvSlave};
  const bool ms = aInv->MasterSlave == msMasterSlave || aInv->MasterSlave == msMaster || aInv->MasterSlave == msSlave;
  if (aInv->IsMultiMPPT() || !ms) return {false, 0};
  // One inverter always remains as master: 6 slaves among 4 inverters become 3. The inner maximum
  // keeps the upper limit from falling below zero, for which std::clamp is undefined.
  return {true, std::clamp(aNInvSlave, 0, std::max(aNInverter - 1, 0))};
}

TOptimizerInfo OptimizerInfoText(const TSubArray& s) {
  TOptimizerInfo i;
  if (!s.NomFOptimizer.empty()) {
    if (s.IsSolarEdgeInv() && !s.IsSolarEdge()) i.Text = T("SEInvNeedsSEOptimizer");
    else if (s.IsSolarEdge() && !s.IsSolarEdgeInv()) i.Text = T("SEOptNeedsSEInverter");
  } else {
    i.Text = T("PleaseChooseOptimizer");
  }
  const TOptimizer* o = s.Optimizer.get();
  if (o == nullptr) return i;
  constexpr uint32_t kPurple = 0x8000FF;
  // The assignments in these cases replace the whole record, so a message set above survives only
  // for types without a case, such as SolarEdge, or for Tigo and Maxim without voltage clipping.
  switch (o->OptimizType) {
    case opTigo:
    case opMaxim:
      if (o->UsesVoltageClipping() && o->Converter) {
        char buf[32];
        // The module's limit is that of one optimizer times their number: two at 40 V are written
        // as 80.0 V.
        std::snprintf(buf, sizeof buf, "%.1f", o->NOptPerModule() * o->Converter->VOutMax);
        i = {T("OptimizerVoutClipping") + " = " + buf + " V", 0x800000};
      }
      break;
    case opAmpt: i = {T("AMPTmoduleOptimizer"), kPurple}; break;
    case opAmptStr: i = {T("AMPTDualOptimizer"), kPurple}; break;
    case opHuawei: i = {T("HuaweiOptimizer"), kPurple}; break;
    case opSungrow: i = {T("SungrowOptimizer"), kPurple}; break;
    default: break;
  }
  return i;
}

// IsEqual returns its differences as bits; bit 25 is masked out, so a difference in that bit alone
// does not count as a change.
bool ArrayChanged(const TMainArray& aNow, const TMainArray& aAtOpen) {
  return (aNow.IsEqual(aAtOpen, 0xFFFFFFFFu, true) & ~(1u << 25)) != 0;
}

// Months run downwards in columns of four, so left and right move by 4 and up and down by 1. With
// aFirstId 100, month 6 leads to 101, 109, 104 and 106. At an edge the arrow keeps its default:
// month 5 has no up, month 12 no right or down.
TMonthArrows MonthGridArrows(int aFirstId, int aMonth) {
  TMonthArrows a;
  if (aMonth < 1 || aMonth > 12) return a;
  const auto id = [aFirstId](int aTo) { return aFirstId + aTo - 1; };
  if (aMonth > 4) a.Left = id(aMonth - 4);
  if (aMonth <= 8) a.Right = id(aMonth + 4);
  if (aMonth % 4 != 1) a.Up = id(aMonth - 1);
  if (aMonth % 4 != 0) a.Down = id(aMonth + 1);
  return a;
}

std::optional<TRulesCheckReport> CheckSolarEdgeRulesAtOpening(TMainArray& bArray, const TSubArray& aSub,
                                                              const TListeComposants* aInverters) {
  // No value means that the check did not run, which differs from a report that found nothing.
  if (GlobalParams().GetVal(pi_SECheckRules, 0) <= 1e-9 || !aSub.IsSolarEdgeInv()) return std::nullopt;
  std::vector<TCatalogueInverter> catalogue;
  if (aInverters != nullptr)
    for (int i = 1; i <= aInverters->NObjets; ++i)
      {
      TCatalogueInverter c;
      c.Manufacturer = aInverters->ManufName(i);
      c.Model = aInverters->ModelName(i);
      catalogue.push_back(std::move(c));
    }
  // The array's own list when it has one; a list of the moment otherwise (the check reads only its rules), which
  // the array does not keep.
  TSEInverterList own;
  TSEInverterList* list = bArray.SEInverterList && bArray.SEInverterList->SEList() != nullptr
                              ? bArray.SEInverterList->SEList()
                              : &own;
  (void)list->ReadSolarEdgeRules();
  // Nine rules, one per bit: 511 has bits 0 to 8 set.
  constexpr int kAllRules = 511;
  // A null catalogue tells the check that there is no database, as distinct from an empty one.
  return CheckSolarEdgeRules(*list, aInverters != nullptr ? &catalogue : nullptr, kAllRules);
}

namespace {

// The database's inverters as the rules checks see them; those of the vendors named are read from their files
// (their remarks, whether they load), the others keep only their names.
std::vector<TCatalogueInverter> InverterCatalogue(TListeComposants* aInverters,
                                                  std::initializer_list<const char*> aReadVendors) {
  std::vector<TCatalogueInverter> catalogue;
  if (aInverters == nullptr) return catalogue;
  // Elements of the list are numbered from 1, up to and including NObjets.
  for (int i = 1; i <= aInverters->NObjets; ++i) {
    TCatalogueInverter c;
    c.Manufacturer = aInverters->ManufName(i);
    c.Model = aInverters->ModelName(i);
    const std::string file = aInverters->GetNomFByFileNo(i);
    const bool read = std::any_of(aReadVendors.begin(), aReadVendors.end(),
                                  [&c](const char* aVendor) { return RulesContains(c.Manufacturer, aVendor); });
    if (read && !file.empty()) {
      std::unique_ptr<TObjPV> obj;
      const tErrorRec rec = ReadObjPV(*aInverters, file, obj);
      const auto* inv = dynamic_cast<const TGridInverter*>(obj.get());
      // The cast gives null for an object that was not read or is of another kind; the flag
      // includes that test, so inv can be used on its strength below.
      c.LoadsWithoutError = rec.HasNoErrorOrWarning() && inv != nullptr;
      c.LoadMessage = rec.EMessage;
      if (c.LoadsWithoutError && inv->Commercial) c.Remarks = inv->Commercial->Remarks;
    }
    // An inverter whose file fails to load is still added, with its message, so that the checks
    // can report it.
    catalogue.push_back(std::move(c));
  }
  return catalogue;
}

}  // namespace

std::optional<TVendorRulesChecks> CheckVendorRulesAtOpening(TMainArray& bArray, TListeComposants* aInverters) {
  if (!RuntimeEnv().Debug) return std::nullopt;
  // Built once for both checks, since it reads the files of the two vendors' inverters.
  const std::vector<TCatalogueInverter> catalogue = InverterCatalogue(aInverters, {"Huawei", "Sungrow"});
  TVendorRulesChecks r;
  // The array's own lists when it has them; lists of the moment otherwise, which the array does not keep.
  THWInverterList ownHW;
  THWInverterList* hw = bArray.HWInverterList && bArray.HWInverterList->HWList() != nullptr
                            ? bArray.HWInverterList->HWList()
                            : &ownHW;
  r.Huawei = CheckHuaweiRules(*hw, catalogue);
  TSGInverterList ownSG;
  TSGInverterList* sg = SungrowRules(bArray);
  // Both branches are objects of the same type, so the list is passed by reference and not copied.
  r.Sungrow = CheckSungrowRules(sg != nullptr ? *sg : ownSG, catalogue);
  return r;
}

}  // namespace tarvik::ui
