// The state-of-charge step of a battery cell: the charge counted over a step against a capacity chosen by the
// capacity mode, the memory of the current discharge's capacity, and the two searches of the simulation (the
// current that reaches the controller's threshold within a step, the time a current takes to reach it).
#include <algorithm>
#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

// Moves the state of charge over a time step by counting ampere-hours, with charging currents
// positive and durations in hours. StepSOCCell does the arithmetic for one cell and writes only to
// the discharge memory it is handed. GetSOCNextCell and GetSOCNextGlob load that memory from the
// battery, step, and store it back, whereas TrialStep discards its copy. The searches bisect over
// TrialStep towards a SOC threshold supplied by the controller. Whole-battery currents are divided
// by MultCurrent before they reach the cell step.
double TBattery::StepSOCCell(TBattDischMemory& mem, TCapacityMode aMode, double aSOCBeg, double aIBatt,
                             double aTBatt, double aIGass, double aDuration, bool aSetLimits) const {
  double c;
  switch (aMode) {
    case cmCapaEff:
      c = CapacityEffCell(aIBatt, aTBatt);
      // In this mode the memory follows every step, charging and rest included.
      mem.LastDischCapacity = c;
      break;
    case cmCapNomC100:
      c = CapNomC100;
      // A C100 outside 1.01 to 1.6 times C10 is not used and is worked out for a 100 h discharge
      // instead; for 100 Ah the accepted range is 101 to 160 Ah.
      if (c < 1.01 * CapNomC10 || c > 1.6 * CapNomC10) c = GetCapa_DischHours(100, 0);
      break;
    // The two memory modes also start here; the charge and discharge branches below replace the
    // value.
    default: c = CapNomC10;
  }
  double soc = aSOCBeg;
  const bool memoryMode = aMode == cmLastDischMax || aMode == cmLastDischAver;
  if (aIBatt > 0.001) {
    // Charge is counted against the larger capacity, so a small remembered value cannot make the
    // SOC rise faster than the present current's capacity allows.
    if (aMode == cmLastDischMax) c = std::max(mem.LastDischCapacity, CapacityEffCell(aIBatt, aTBatt));
    else if (aMode == cmLastDischAver) c = mem.LastDischCapacity;
    // Ends the current discharge, so the next one starts a new average.
    mem.LastDischON = false;
    // Gassing current stores nothing, and the efficiency applies to charging only: 10 A for 1 h
    // into 100 Ah at 0.97 adds 0.097, or 0.0776 if 2 A go to gassing.
    if (c > 1e-9) soc = aSOCBeg + EfficI * (aIBatt - aIGass) * aDuration / c;
    mem.ISOCTest = aIBatt;
  } else if (aIBatt < -0.001) {
    if (memoryMode) c = CapacityEffCell(aIBatt, aTBatt);
    // First discharge step since a charge: the old average is dropped. A rest between two
    // discharge steps does not come here, as it leaves LastDischON alone.
    if (!mem.LastDischON) {
      mem.LastDischCapacity = c;
      mem.LastDischIaver = 0;
    }
    if (c > 1e-9) soc = aSOCBeg + aIBatt * aDuration / c;
    if (memoryMode) {
      const double i = std::fabs(aIBatt);
      // Average capacity weighted by current: 100 Ah with a past sum of 10 A, then 90 Ah at 20 A,
      // gives (1000 + 1800) / 30 = 93.3 Ah. The test avoids dividing by a sum near zero.
      if (mem.LastDischIaver + i > 0.1)
        mem.LastDischCapacity = (mem.LastDischCapacity * mem.LastDischIaver + c * i) / (mem.LastDischIaver + i);
      // LastDischIaver holds the sum of the currents, not their mean, and grows only after the
      // average above has used the old sum as its weight.
      mem.LastDischIaver += i;
    }
    mem.LastDischON = true;
    mem.ISOCTest = std::fabs(aIBatt);
  } else {
    // Within 0.001 A of zero the battery is at rest and the SOC keeps its starting value, apart
    // from the limits below.
    mem.ISOCTest = aIBatt;
  }
  // Without this clamp the result can pass 0 or 1, which tells the caller by how much the step
  // overshoots.
  if (aSetLimits) soc = std::clamp(soc, 0.001, 0.999);
  // Built only for the traced hours: the simulation steps every battery many times an hour.
  if (DetailedTrace)
    WriteLogMsg("Calculation new SOC, after duration of " + ReStr(aDuration, 0, 4) + " h\r\nSOCBeg = " +
                    ReStr(aSOCBeg, 0, 4) + ", IBatt = " + ReStr(aIBatt, 0, 3) + " A, TBatt = " + ReStr(aTBatt, 0, 1) +
                    " C, IGass = " + ReStr(aIGass, 0, 3) + " A\r\nCapNomC10 = " + ReStr(CapNomC10, 0, 2) +
                    " Ah, CapNomC100 = " + ReStr(CapNomC100, 0, 2) + " Ah, LastDischCapacity = " +
                    ReStr(mem.LastDischCapacity, 0, 2) + " Ah, Capacity used = " + ReStr(c, 0, 2) +
                    " Ah, CapacityMode = " + std::to_string(int(aMode)) + "\r\nCharge = " +
                    ReStr((soc - aSOCBeg) * c, 0, 3) + " Ah, new SOC = " + ReStr(soc, 0, 4),
                "TBattery", "GetSOCNext", ltDev);
  return soc;
}

double TBattery::GetSOCNextCell(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration,
                                bool aSetLimits) {
  // Load, step and store belong together: without the store the next step would not know the
  // running discharge.
  TBattDischMemory mem = DischMemory();
  const double soc = StepSOCCell(mem, CapacityMode, aSOCBeg, aIBatt, aTBatt, aIGass, aDuration, aSetLimits);
  SetDischMemory(mem);
  return soc;
}

double TBattery::GetSOCNextGlob(TCapacityMode /*aCapacityMode*/, double aSOCBeg, double aIBatt, double aTBatt,
                                double aIGass, double aDuration, bool aSetLimits) {
  // The battery counts in its whole category unit with the larger of the discharge's and the charge's capacity,
  // whatever mode the caller names; its own mode is left as it was.
  const double m = MultCurrent(false);
  TBattDischMemory mem = DischMemory();
  // Both currents are shared among the parallel cells, 40 A over 4 giving 10 A each; the SOC is a
  // ratio and needs no scaling.
  const double soc =
      StepSOCCell(mem, cmLastDischMax, aSOCBeg, aIBatt / m, aTBatt, aIGass / m, aDuration, aSetLimits);
  SetDischMemory(mem);
  return soc;
}

// The searches try many currents or durations on one step; each trial starts from the battery's discharge memory
// as it is, and none of them changes it: the memory follows the steps the simulation really takes.
namespace {

// Uses the same capacity mode and current sharing as GetSOCNextGlob, so a current or duration
// found by a search gives the same SOC when the step is really taken with the same gassing and
// with limits set.
double TrialStep(const TBattery& b, double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) {
  TBattDischMemory mem = b.DischMemory();
  const double m = b.MultCurrent(false);
  return b.StepSOCCell(mem, cmLastDischMax, aSOCBeg, aIBatt / m, aTBatt, aIGass / m, aDuration, true);
}

}  // namespace

TBattSearchResult TBattery::GetCurrentForSOC(int32_t aNoSubArray, double aSOCBeg, double aDuration, double aIBatt,
                                             double aTBatt) {
  TSAController* ctrl = SearchController(aNoSubArray);
  if (ctrl == nullptr) return {};
  return GetCurrentForSOC(*ctrl, aSOCBeg, aDuration, aIBatt, aTBatt);
}

TBattSearchResult TBattery::GetCurrentForSOC(const TSAController& aCtrl, double aSOCBeg, double aDuration,
                                             double aIBatt, double aTBatt) {
  TBattSearchResult r;
  // The threshold is asked once, for the full aIBatt, and stays fixed while the trial current
  // varies.
  const double target = aIBatt > 0 ? aCtrl.GetSOCCharge_Decl(this, 0, aIBatt, aTBatt)
                                   : aCtrl.GetSOCDischarge_Decl(this, 0, aIBatt, aTBatt);
  if (DetailedTrace)
    WriteLogMsg("IN: aSOCBeg = " + ReStr(aSOCBeg, 0, 4) + ", aDuration = " + ReStr(aDuration, 0, 4) +
                    " h, aIBatt = " + ReStr(aIBatt, 0, 3) + " A, aTBatt = " + ReStr(aTBatt, 0, 1) +
                    " C, SOC target = " + ReStr(target, 0, 4),
                "TBattery", "GetCurrentForSOC", ltDev);
  // The answer is sought between zero and aIBatt, whichever its sign. If even aIBatt cannot reach
  // the target the result closes in on aIBatt; if the SOC is already past it, on zero.
  double lo = 0, hi = aIBatt, mid = 0, s = aSOCBeg;
  for (int pass = 0; pass < 16; ++pass) {
    mid = (lo + hi) / 2;
    // Trials here count no gassing current.
    s = TrialStep(*this, aSOCBeg, mid, aTBatt, 0, aDuration);
    // Still short of the target, so the current must be larger in magnitude; lo is the bound
    // nearer zero, even for a discharge where hi is negative.
    if ((aIBatt < 0 && s > target) || (aIBatt > 0 && s < target)) lo = mid;
    else hi = mid;
    if (DetailedTrace)
      WriteLogMsg("NPass = " + std::to_string(pass + 1) + ", IBatt = " + ReStr(mid, 0, 4) + " A, SOC = " +
                      ReStr(s, 0, 4) + ", ILow = " + ReStr(lo, 0, 4) + ", IHigh = " + ReStr(hi, 0, 4),
                  "TBattery", "GetCurrentForSOC", ltDev);
    if (std::fabs(s - target) < 0.001) break;
  }
  r.X = mid;
  r.Y = s;
  return r;
}

TBattSearchResult TBattery::DurationToSOCLimits(int32_t aNoSubArray, double aSOCBeg, double aIBatt, double aTBatt,
                                                double aIGass) {
  TSAController* ctrl = SearchController(aNoSubArray);
  // Without a controller there is no limit to reach: zero duration and the SOC unchanged.
  if (ctrl == nullptr) return {0, aSOCBeg};
  return DurationToSOCLimits(*ctrl, aSOCBeg, aIBatt, aTBatt, aIGass);
}

TBattSearchResult TBattery::DurationToSOCLimits(const TSAController& aCtrl, double aSOCBeg, double aIBatt,
                                                double aTBatt, double aIGass) {
  TBattSearchResult r{0, aSOCBeg};
  double limit;
  // The thresholds are asked at zero current, unlike in GetCurrentForSOC. With a back-up, a
  // discharge is timed to the back-up threshold instead of the discharge one.
  if (aIBatt > 0) limit = aCtrl.GetSOCCharge_Decl(this, 0, 0, aTBatt);
  else if (aCtrl.UsesBackUp()) limit = aCtrl.GetSOCBackUp_Encl(this, 0, 0, aTBatt);
  else limit = aCtrl.GetSOCDischarge_Decl(this, 0, 0, aTBatt);
  if (DetailedTrace)
    WriteLogMsg("IN: aSOCBeg = " + ReStr(aSOCBeg, 0, 4) + ", aIBatt = " + ReStr(aIBatt, 0, 3) + " A, aTBatt = " +
                    ReStr(aTBatt, 0, 1) + " C, aIGass = " + ReStr(aIGass, 0, 3) + " A, SOC limit = " +
                    ReStr(limit, 0, 4),
                "TBattery", "DurationToSOCLimits", ltDev);
  // The search covers one hour at most. A limit that is out of reach within it gives a duration
  // just under 1 h, so the SOC in Y shows whether it was met.
  double lo = 0, hi = 1, mid = 0, s = aSOCBeg;
  for (int pass = 0; pass < 21; ++pass) {
    mid = (lo + hi) / 2;
    s = TrialStep(*this, aSOCBeg, aIBatt, aTBatt, aIGass, mid);
    if ((aIBatt < 0 && s > limit) || (aIBatt > 0 && s < limit)) lo = mid;
    else hi = mid;
    if (DetailedTrace)
      WriteLogMsg("NPass = " + std::to_string(pass + 1) + ", Duration = " + ReStr(mid, 0, 5) + " h, SOC = " +
                      ReStr(s, 0, 4),
                  "TBattery", "DurationToSOCLimits", ltDev);
    if (std::fabs(s - limit) < 0.001) break;
  }
  r.X = mid;
  r.Y = s;
  if (DetailedTrace)
    WriteLogMsg("OUT:aSOCBeg= " + ReStr(aSOCBeg, 0, 4) + ", Duration = " + ReStr(r.X, 0, 5) + " h, SOC = " +
                    ReStr(r.Y, 0, 4),
                "TBattery", "DurationToSOCLimits", ltDev);
  return r;
}

// Lets callers try a step on the whole battery without changing its discharge memory; the SOC
// comes back limited to 0.001 to 0.999.
double TBattery::TrialSOCGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) const {
  return TrialStep(*this, aSOCBeg, aIBatt, aTBatt, aIGass, aDuration);
}

// Unlike GetCurrentForSOC it counts a gassing current, held constant over the trials, and returns
// the current alone. The duration comes last here but third there, and since both are doubles the
// compiler will not catch a swap.
double TBattery::GetCurrentForSOC_Old(int32_t aNoSubArray, double aSOCBeg, double aIBatt, double aTBatt,
                                      double aIGass, double aDuration) {
  TSAController* ctrl = SearchController(aNoSubArray);
  if (ctrl == nullptr) return 0;
  const double target = aIBatt > 0 ? ctrl->GetSOCCharge_Decl(this, 0, aIBatt, aTBatt)
                                   : ctrl->GetSOCDischarge_Decl(this, 0, aIBatt, aTBatt);
  double lo = 0, hi = aIBatt, mid = 0;
  for (int pass = 0; pass < 16; ++pass) {
    mid = (lo + hi) / 2;
    const double s = TrialStep(*this, aSOCBeg, mid, aTBatt, aIGass, aDuration);
    if ((aIBatt < 0 && s > target) || (aIBatt > 0 && s < target)) lo = mid;
    else hi = mid;
    // Stops within 0.001 of the target SOC; otherwise 16 halvings narrow a 20 A range to about
    // 0.0003 A.
    if (std::fabs(s - target) < 0.001) break;
  }
  return mid;
}

}  // namespace tarvik
