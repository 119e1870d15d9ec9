/*
 * Proposes and applies the counts of a grid sub-array (series, strings, inverters or MPPT inputs)
 * and grades the results for display. SetDefaultValues is the core: its switches separate what is
 * computed into the defaults from what is written to the sub-array, and it returns the requests
 * that a changed string count raises. CheckAndCorrectSizing calls it with switches chosen from the
 * component change, then from the first fatal finding of the grid check. GridSizingProposals runs
 * it twice per sub-array on a copy, first to compute and then to apply. The sub-array itself is
 * the shared working state, so temporary counts must be put back before returning.
 */
#include "project/array_checks/grid_system_sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/grid_checks.h"
#include "project/array_checks/optimizer_sizing.h"
#include "project/array_checks/sub_array_sizing.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Optimizers that keep the module string (none, or integrated in the module) size modules in series; the others
// size optimizers in series and optimizer strings.
bool SizesModules(const TSubArray& sa) { return sa.OptimizerType == opNone || sa.OptimizerType == opMaxim; }

// Needs both the file name and the object; the object alone does not count as a loaded inverter
// here.
bool HasLoadedInverter(const TSubArray& sa) { return !sa.NomFInverter.empty() && sa.Inverter != nullptr; }

// At least 1, because the result is used as a divisor when inputs are converted into inverters.
int32_t NbMPPTOf(const TSubArray& sa) { return sa.Inverter ? std::max(sa.Inverter->NbMPPT, 1) : 1; }

// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. NaN
// and infinity give 1, a usable count. The limits are tested before the cast because converting an
// out-of-range double to an integer is undefined.
int32_t RoundToInt(double v) {
  if (!std::isfinite(v)) return 1;
  const double r = std::nearbyint(v);
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// In percent. Both the overload-ratio search of SetDefaultValues and the orange threshold of
// OverloadGrade read it here, so they use the same value.
double OverloadLow() { return GlobalParams().GetVal(pi_OverloadLow, 0.2); }

// Shared by the IN and OUT log lines of SetDefaultValues, so that the counts before and after can
// be compared field by field.
std::string CountsText(const TSubArray& s) {
  return "NModSerie = " + std::to_string(s.NModSerie) + ", NStringCh = " + std::to_string(s.NStringCh) +
         ", NInverter = " + std::to_string(s.NInverter) + ", NInvMPPT = " + std::to_string(s.NInvMPPT) +
         ", NOptSerie = " + std::to_string(s.NOptSerie);
}

bool IsAMPT(const TFitnessRow& r) { return SameStrOpt(r.Manufacturer, "AMPT", 15); }

}  // namespace

// The mode bits are settled first and the conversion comes last, so SetPresizing runs with at most
// one mode on. The senders None and Module leave the mode as it is, apart from the tie-break
// between two set bits.
void UpdatePresizingMode(TSubArray& bSubArray, tPresizingSender aSender) {
  switch (aSender) {
    case tPresizingSender::NoSizing:
      bSubArray.SetCalculBit(sa_bits::kPlannedPower, false);
      bSubArray.SetCalculBit(sa_bits::kPlannedArea, false);
      break;
    case tPresizingSender::PlannedPower:
      bSubArray.SetCalculBit(sa_bits::kPlannedPower, true);
      bSubArray.SetCalculBit(sa_bits::kPlannedArea, false);
      break;
    case tPresizingSender::PlannedArea:
      bSubArray.SetCalculBit(sa_bits::kPlannedPower, false);
      bSubArray.SetCalculBit(sa_bits::kPlannedArea, true);
      break;
    default:
      break;
  }
  // Both bits set (an older file, or a copy): the planned power is the one the user gave last.
  if (bSubArray.UsesPlannedPower()) bSubArray.SetCalculBit(sa_bits::kPlannedArea, false);
  // NoSizing and None convert nothing, so the planned values stay as they are.
  if (aSender == tPresizingSender::PlannedPower || aSender == tPresizingSender::PlannedArea ||
      aSender == tPresizingSender::Module)
    bSubArray.SetPresizing();
}

// Counts by repeated division: 1234.7 is cut to 1234, then 123, 12 and 1, which gives 4 digits.
// Negative and non-finite values become 0 and give 1 digit. The upper clamp holds the result to 10
// digits, the most that PresizingLimit accepts.
int32_t PresizingDigits(double aValue) {
  double v = std::isfinite(aValue) ? std::trunc(aValue) : 0;
  v = std::clamp(v, 0.0, 4294967295.0);
  int32_t d = 1;
  while (v >= 10) {
    v = std::trunc(v / 10);
    ++d;
  }
  return d;
}

// 3 digits give 999. Counts outside 1 to 10 are clamped, so 0 digits still allow 9.
double PresizingLimit(int32_t aDigits) { return std::pow(10.0, std::clamp(aDigits, 1, 10)) - 1; }

// Returns 0 without a module. SetDefaultValues does not write this value into the InitDegrad field
// of its defaults.
double InitDegradDefault(const TSubArray& aSubArray) {
  if (!aSubArray.PVModule) return 0;
  switch (aSubArray.PVModule->Technol) {
    case mtasiH_Single:
    case mtasiH_Tandem:
    case mtasiH_Tripple:
      return GlobalParams().GetVal(pi_InitDegradAmorphous, 10);
    case mtuCSi_aSiH:
      return GlobalParams().GetVal(pi_InitDegradMicroCryst, 10);
    case mtCdTe:
      return GlobalParams().GetVal(pi_InitDegradCdTe, 5);
    default:
      return 0;
  }
}

// Modules and inverters depend on each other, so the full case works in two passes: modules first,
// inverters for those modules, then modules again on these inverters. The passes write trial
// inverter counts into the sub-array, which are put back at the end unless SetInv is on.
// PNomRatio_Histo is updated whenever the module is valid, even when the switches only compute.
TSizingRequests SetDefaultValues(TSubArray& s, TSizingSwitches aSw, TGridSizingDefaults& d,
                                 const TGridInverter* aGeneric) {
  TSizingRequests req;
  const int32_t stringsBefore = s.NStringCh;
  // A sub-array read from a file that never stated its AC power per input sizes on its inverter's default (the
  // counts would otherwise come out as one inverter for any power); the value itself is left as it was.
  const double keptPNomAC = s.PNomAC_InMPPT;
  if (s.Inverter && s.PNomAC_InMPPT <= 1e-9) s.SetPNomAC_InMPPT_Default();
  if (s.Inverter)
    WriteLogMsg("SetDefaultValues IN: " + CountsText(s) + ", PNomSizing = " + ReStr(s.PNomSizing, 0, 2) +
                    ", AreaSizing = " + ReStr(s.AreaSizing, 0, 1),
                "TSystemegridForm", "SetDefaultValues", ltNorm);
  const bool moduleValid = s.IsValidModule();
  if (moduleValid) s.PNomRatio_Histo = SetPNomRatio_Histo(s, OverloadLow(), aGeneric);
  const bool inverterLoaded = HasLoadedInverter(s);
  if (!moduleValid && inverterLoaded) {
    // Without a module only the inverter count can be proposed: from the planned power at the sizing ratio.
    if (aSw.SetInv) s.SetCalculBit(sa_bits::kMultiMPPT, s.Inverter->IsMultiMPPT());
    // When CalcInv is off, the SetInv step below applies whatever count the caller left in the
    // defaults.
    if (aSw.CalcInv) d.NInverter = NInverterNom(s, 0, 1, 1.0, 0, aGeneric);
    if (aSw.SetInv) {
      if (s.IsMultiMPPT()) {
        s.NInvMPPT = RoundToInt(d.NInverter);
        // Rounds up to whole inverters: 5 inputs on inverters with 2 MPPT give (5 - 1) / 2 + 1 =
        // 3.
        s.NInverter = (s.NInvMPPT - 1) / NbMPPTOf(s) + 1;
      } else {
        s.NInverter = RoundToInt(d.NInverter);
        s.NInvMPPT = s.NInverter * NbMPPTOf(s);
      }
    }
  } else if (moduleValid && inverterLoaded && s.Inverter->IsValidInverter()) {
    // Saved before the trial counts overwrite them; all three are needed for the restore below.
    const int32_t keptInverter = s.NInverter, keptMPPT = s.NInvMPPT, keptSlave = s.NInvSlave;
    // Counts about to be replaced restart at one before the sizing inputs are taken from the
    // sub-array, so the old layout does not enter them. Counts that are not to be applied keep
    // their present values.
    if (aSw.SetInv) s.NInverter = s.NInvMPPT = 1;
    if (aSw.SetModPar) s.NStringCh = 1;
    // Decides whether the results of NInverterNom are read as MPPT inputs or as whole inverters,
    // here and in the proposal given to the dialog.
    const bool countsInputs = s.UsesMultiMPPT() || s.IsHuawei();
    // First estimate of the modules, on one inverter.
    int32_t ser = 1, par = 1, optSer = 1, optPar = 0, n = 0;
    if (SizesModules(s)) {
      ser = NModSerieParall_SizingReq(SizingInputsOf(s), 1.0, 0.5, par);
      n = ser * par;
    } else if (s.OptimizerType == opAmptStr) {
      ser = NModSerieMax(SizingInputsOf(s), 255);
      optSer = 1;
      optPar = 0;
    } else {
      optSer = s.NOptSerieParallOpt_SizingReq(1.0, 0.5, optPar);
      n = optSer * OptIN_NModTotEff(OptSizingInputsOf(s, OptRuleValuesOf(s)), 1) * optPar;
    }
    // Inverters for those modules.
    if (countsInputs) {
      s.NInvMPPT = NInverterNom(s, 1, n, 0, 0, aGeneric);
      s.NInverter = (s.NInvMPPT - 1) / NbMPPTOf(s) + 1;
    } else {
      s.NInverter = NInverterNom(s, 1, n, 0, 0, aGeneric);
      // Counting inverters, the inputs follow: 3 inverters with 2 MPPT give 6 inputs, or 3 when
      // the secondary input is not used.
      s.NInvMPPT = s.IsSecondaryNotUsed() ? s.NInverter : s.NInverter * NbMPPTOf(s);
    }
    // Second estimate on these inverters.
    if (SizesModules(s)) {
      ser = NModSerieParall_SizingReq(SizingInputsOf(s), 0.5, 0.5, par);
    } else if (s.OptimizerType == opAmptStr) {
      ser = NModSerieMax(SizingInputsOf(s), 255);
      optSer = 1;
    } else {
      optSer = s.NOptSerieParallOpt_SizingReq(0.5, 0.5, optPar);
    }
    // Master-slave groups must divide the inverters.
    s.NInvSlave = std::clamp(s.NInvSlave, 0, std::max(s.NInverter - 1, 0));
    // A group is one master with its slaves: 6 inverters with 2 slaves make two groups of 3, while
    // 7 leave a remainder and drop the slaves to 0. The clamp before keeps the divisor at 1 or
    // more.
    if (s.NInverter % (s.NInvSlave + 1) != 0) s.NInvSlave = 0;
    if (!SizesModules(s)) {
      if (aSw.CalcModSer) d.NOptSerie = optSer;
      if (aSw.SetModSer) {
        s.NOptSerie = std::max(optSer, 1);
        const int32_t m = s.OptIN_MaxModSerie();
        s.OptIN_NModSerie = m;
        // Both inputs of every dual-input optimizer take the most modules they accept.
        if (s.OptimizerType == opAmptStr) s.OptIN_NModSerie = s.OptIN_NModSerie2 = s.OptIN_NModSerie3 = m + 50 * m;
      }
      // For opAmptStr no string count is estimated and optPar stays 0, so this minimum proposes
      // one string.
      if (aSw.CalcModPar) d.NOptParall = std::max(optPar, 1);
      if (aSw.SetModPar) s.NStringCh = std::max(optPar, 1);
    } else {
      if (aSw.CalcModSer) d.NModSerie = ser;
      if (aSw.SetModSer) s.NModSerie = ser;
      if (aSw.CalcModPar) d.NModParall = par;
      if (aSw.SetModPar) s.NStringCh = par;
    }
    // Integer division: 7 strings put 3 on the first orientation.
    if (aSw.SetModPar && s.IsMixedOrientation()) s.NStrOrient1 = s.NStringCh / 2;
    // Must be read before the restore below, which would replace the computed counts with the
    // user's.
    if (aSw.CalcInv) d.NInverter = s.IsHuaweiM() ? s.NStringCh : (countsInputs ? s.NInvMPPT : s.NInverter);
    if (s.IsHuawei()) s.NInvMPPT = s.NStringCh;
    if (!aSw.SetInv) {
      s.NInvSlave = keptSlave;
      s.NInvMPPT = keptMPPT;
      s.NInverter = keptInverter;
    }
    const double pv = s.PNomPV(0, 0), ac = std::max(s.PNomInvAC(), 0.001);
    WriteLogMsg("SetDefaultValues OUT: presizing = " + std::string(s.UsesPlannedPower() ? "power" : s.UsesPlannedArea() ? "area" : "none") +
                    ", PNomPV = " + ReStr(pv, 0, 2) + " kW, PNomRatio_Histo = " + ReStr(s.PNomRatio_Histo, 0, 3) +
                    ", PNomAC = " + ReStr(ac, 0, 2) + " kW, ratio = " + ReStr(pv / ac, 0, 3) + ", computed: NModSerie = " +
                    ReStr(d.NModSerie, 0, 0) + ", NModParall = " + ReStr(d.NModParall, 0, 0) + ", NInverter = " +
                    ReStr(d.NInverter, 0, 0) + ", applied: " + CountsText(s),
                "TSystemegridForm", "SetDefaultValues", ltNorm);
  }
  // Undoes the default borrowed at the start, once nothing more is computed from it.
  if (keptPNomAC <= 1e-9) s.PNomAC_InMPPT = keptPNomAC;
  // Compares with the count on entry, so a run that only computes raises no request, nor does one
  // that arrives at the same number of strings.
  if (s.NStringCh != stringsBefore) {
    req.StringsChanged = true;
    if (s.IsHuawei()) req.HWFillStrings = true;
    if (s.IsSolarEdge()) req.SEFillInputs = req.SEAdjustInverters = true;
  }
  return req;
}

namespace {

// Flags only accumulate: a request raised by an earlier sizing survives a later one that raises
// none.
void Merge(TSizingRequests& bInto, const TSizingRequests& aFrom) {
  bInto.StringsChanged |= aFrom.StringsChanged;
  bInto.HWFillStrings |= aFrom.HWFillStrings;
  bInto.SEFillInputs |= aFrom.SEFillInputs;
  bInto.SEAdjustInverters |= aFrom.SEAdjustInverters;
}

// The change is relative to the new value: from 400 to 450 is 50 / 450 = 11 % and counts, from 400
// to 440 is 9 % and does not. A new value of zero never counts, which also avoids the division by
// zero.
bool Differs(double aOld, double aNew) { return aNew > 1e-9 && std::fabs(aOld - aNew) / aNew > 0.1; }

}  // namespace

// The steps run in order on the same sub-array, each starting from the counts the former one left.
// The grid check comes last, so it judges the counts after the component change was handled. Only
// its first finding is acted on, and only once.
TSizingRequests CheckAndCorrectSizing(TSubArray& s, int32_t aOptions, double aPNomOld, double aVmppOld,
                                      double aPNomAC_InMPPTOld, TGridSizingDefaults& d,
                                      const TGridInverter* aGeneric) {
  TSizingRequests req;
  const bool presizing = s.UsesPlannedPower() || s.UsesPlannedArea();
  if ((aOptions & 5) != 0 && s.IsNewSubarray && s.IsValidModule() && s.Inverter)
    Merge(req, SetDefaultValues(s, TSizingSwitches::All(), d, aGeneric));
  if ((aOptions & 1) != 0 && s.IsValidModule() && presizing) {
    // A module of other voltages needs new series, one of another power new strings.
    const bool series = Differs(aVmppOld, s.PVModule->Vmp);
    const bool strings = Differs(aPNomOld, s.PVModule->PNom);
    // All proposals are refreshed, but only the series and strings judged wrong are applied; the
    // inverter count is left to the user.
    Merge(req, SetDefaultValues(s, {true, series, true, strings, true, false}, d, aGeneric));
  }
  if ((aOptions & 4) != 0 && s.IsValidModule() && s.Inverter) {
    // With a former power of 5 kW per input, 5.4 kW gives 1.08 and leaves the counts, while 6 kW
    // gives 1.2 and applies new ones. A former power below 0.01 kW counts as unknown: it always
    // applies them and is not used as a divisor.
    const double ratio = aPNomAC_InMPPTOld < 0.01 ? 0 : s.PNomAC_InMPPT / aPNomAC_InMPPTOld;
    bool r = aPNomAC_InMPPTOld < 0.01 || ratio < 0.9 || ratio > 1.1;
    // A SolarEdge inverter sized without SolarEdge optimizers is left to the user's counts.
    if (s.IsSolarEdgeInv() && !s.IsSolarEdge()) r = false;
    // Without presizing there is no planned size to work from, so an inverter change alone
    // proposes nothing here.
    if (presizing) Merge(req, SetDefaultValues(s, {true, r, true, r, true, r}, d, aGeneric));
  }
  const tErrorRec check = CheckSubArrayGrid(s, {}, ecNone);
  if (!check.HasFatalError()) return req;
  switch (check.ErrCode) {
    case efSAG_Area_GT_Available:
      Merge(req, SetDefaultValues(s, TSizingSwitches::All(), d, aGeneric));
      break;
    case efSAG_VOCTMin_GT_VAbsMax:
    case efSAG_VOCTMin_GT_VMaxModule:
    case efSAG_VmppVeryOversized:
    case efSAG_VmppVeryUndersized:
    case efSAO_VMaxOpt_GT_VMaxInv:
    case efSAO_VMaxOpt_GT_VMaxMod:
    case efSAO_NOpt_GT_NOptMax:
    case efSAO_NOpt_LT_NOptMin:
    case efSAOPNomPerString_GT_Limit:
    case efSAO_SE_NMod_LT_NModMin:
    case efSAO_SE_NMod_GT_NModMax:
      // These findings are mended through the series count alone; strings and inverters keep the
      // user's values.
      Merge(req, SetDefaultValues(s, {true, true, false, false, false, false}, d, aGeneric));
      break;
    case efSAG_InvStronglyUndersized:
    case efSAG_InvStronglyOversized: {
      const int32_t inverters = s.NInverter, inputs = s.NInvMPPT, slaves = s.NInvSlave;
      Merge(req, SetDefaultValues(s, {false, false, false, false, true, true}, d, aGeneric));
      // The strings stay as they are: a count of inverters with more inputs than strings would mend the power
      // ratio with an array no wiring can make (one string on two inverters), so the user's count stays.
      // A probe of the counts just tried, which may be put back: the sub-array's state bits are not the probe's.
      if (VerifSubArrayGrid(GridCheckInputsOf(s), {}, ecNone).ErrCode == efSAG_NbStrings_LT_NbMPPT) {
        // The slaves go back too, since the sizing may have cleared them for the tried inverter
        // count. The defaults still hold the computed proposal.
        s.NInverter = inverters;
        s.NInvMPPT = inputs;
        s.NInvSlave = slaves;
      }
      break;
    }
    default:
      break;
  }
  return req;
}

// Both limits are exclusive. With no project limit and the default parameters, a loss of exactly 2
// % is orange and one of exactly 0.2 % is green.
tOverloadGrade OverloadGrade(double aLossPC, double aProjectLimitPC) {
  const double high = aProjectLimitPC > 1e-9 ? aProjectLimitPC : GlobalParams().GetVal(pi_OverloadHigh, 2);
  if (aLossPC > high) return tOverloadGrade::Red;
  if (aLossPC > OverloadLow()) return tOverloadGrade::Orange;
  return tOverloadGrade::Green;
}

uint32_t FitnessColorOfSeverity(tErrorSeverity aSeverity) {
  switch (aSeverity) {
    case esInfo:
      return kFitBlue;
    case esWarning:
      return kFitOrange;
    case esFatal:
    case esBlocking:
      return kFitRed;
    default:
      return kFitGreen;
  }
}

// Swaps the red and blue bytes and drops the top one: kFitOrange 0x84C0FF becomes 0xFFC084.
// Applying it twice gives the colour back.
uint32_t WindowsColorToRgb(uint32_t aColor) {
  return ((aColor & 0xFFu) << 16) | (aColor & 0xFF00u) | ((aColor >> 16) & 0xFFu);
}

// For example A1, separator, X, A2 with A for AMPT: the stable partition gives separator, X, A1,
// A2, and the rotation then gives X, separator, A1, A2.
void PushAMPTOptimizersAtEnd(std::vector<TFitnessRow>& bRows) {
  if (bRows.empty() || !IsAMPT(bRows.front())) return;
  // Past this test the list holds both kinds, so after the partition the front row is not AMPT and
  // the first AMPT row lies behind it, as the rotation needs.
  if (std::all_of(bRows.begin(), bRows.end(), IsAMPT)) return;
  std::stable_partition(bRows.begin(), bRows.end(), [](const TFitnessRow& r) { return !IsAMPT(r); });
  if (bRows.front().Object == 0) {
    const auto firstAmpt = std::find_if(bRows.begin(), bRows.end(), IsAMPT);
    std::rotate(bRows.begin(), bRows.begin() + 1, firstAmpt);
  }
}

// Works on a copy because even a computing run writes to its sub-arrays. Sub-arrays are numbered
// from 1.
std::vector<TSizingProposal> GridSizingProposals(const TMainArray& aArray, const TGridInverter* aGeneric) {
  TMainArray copy(aArray.GetParentObj());
  copy.CopyInstTyped(aArray);
  copy.SetParentObj(aArray.GetParentObj());
  std::vector<TSizingProposal> out;
  for (int32_t i = 1; i <= copy.NSubArrays(); ++i) {
    TSubArray& s = *copy.SubArray(i);
    // The defaults as the dialog computes them when it shows the sub-array; then applied, for the power and
    // the area of that layout.
    TGridSizingDefaults d;
    SetDefaultValues(s, TSizingSwitches::ComputeOnly(), d, aGeneric);
    TGridSizingDefaults applied;
    // Uses a second set of defaults, so that the proposals reported stay those computed from the
    // user's own counts. The power and area below belong to the applied layout.
    SetDefaultValues(s, TSizingSwitches::All(), applied, aGeneric);
    TSizingProposal p;
    p.SubArray = i;
    const bool sized = s.IsValidModule() && s.Inverter && s.Inverter->IsValidInverter();
    // Without this condition the initial values of the defaults, such as 15 optimizers in series,
    // would be reported as proposals.
    p.NModSerie = sized ? RoundToInt(SizesModules(s) ? d.NModSerie : d.NOptSerie) : s.NModSerie;
    p.NStringCh = sized ? RoundToInt(SizesModules(s) ? d.NModParall : d.NOptParall) : s.NStringCh;
    p.NInverter = HasLoadedInverter(s) ? d.NInverter : s.GetNInverterDlg();
    p.PNomKWp = s.PNomPV(0, 0);
    p.AreaM2 = s.ModulesArea(0);
    out.push_back(p);
  }
  return out;
}

}  // namespace tarvik
