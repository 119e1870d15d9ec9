// Inverters, MPPT inputs and strings of a sub-array: how many units it has, how its strings spread over them
// (remainders and the order of the units that receive one more string), the two orientations of a mixed
// sub-array, the grouping of inputs into inverters, and the inverter and architecture predicates.
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "base/objects/commercial.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/lcg_random.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Answers how many inverters and inputs the sub-array has and how its strings are dealt out to
// them. The predicates on architecture come first and steer the counts; the counts give the number
// of units, and the strings are then shared as quotient and remainder, the chosen sequence telling
// which units get one more. Lookups by string or by orientation replay this same sharing from the
// first unit, so they agree only while they use the same sequence. Huawei and SolarEdge sub-arrays
// take several counts from inverter lists held by the main array.
int32_t HalfEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
}  // namespace

// ---- Predicates ----

bool TSubArray::UsesMultiMPPT() const {
  // The flag alone is not enough: the inverter must exist and have several inputs or the SolarEdge
  // architecture. Code that gets true here may use Inverter without testing it.
  return IsMultiMPPT() && Inverter && (Inverter->IsMultiMPPT() || Inverter->HasSolarEdgeArchitecture());
}

bool TSubArray::UsesUnbalancedMPPT() const { return Inverter && Inverter->IsUnbalanced(); }

// With aValue the inverter must also have slaves configured; without it the model's type is
// enough.
bool TSubArray::IsMasterSlave(bool aValue) const {
  if (!Inverter) return false;
  const bool ms = Inverter->MasterSlave == msMasterSlave || Inverter->MasterSlave == msMaster;
  return ms && (!aValue || NInvSlave != 0);
}

bool TSubArray::IsSolarEdgeInv() const { return Inverter && Inverter->HasSolarEdgeArchitecture(); }

bool TSubArray::IsHuawei() const {
  const TMainArray* a = MainArray();
  // The last two tests are what lets other methods reach MainArray()->HWInverterList directly once
  // IsHuawei() is true; dropping them would expose those calls to null pointers.
  return UsesOptimizer() && OptimizerType == opHuawei && a != nullptr && a->HWInverterList != nullptr;
}

std::string TSubArray::OptimizerModel() const {
  return Optimizer && Optimizer->Commercial ? Optimizer->Commercial->Model : std::string();
}

// rfind with position 0 looks only at the start of the name, so this is a prefix test.
bool TSubArray::IsHuaweiS() const { return IsHuawei() && OptimizerModel().rfind("SUN", 0) == 0; }
bool TSubArray::IsHuaweiM() const { return IsHuawei() && OptimizerModel().rfind("MERC", 0) == 0; }

bool TSubArray::IsSharedSolarEdge() const {
  const TMainArray* a = MainArray();
  return IsSolarEdge() && a != nullptr && a->SEInverterList && a->SEInverterList->IsSubArrayShared(NoSubArray());
}

bool TSubArray::IsConcentrating() const { return PVModule && PVModule->IsConcentrating(); }
bool TSubArray::HasCrystalline() const { return PVModule && PVModule->IsCrystalline(); }
bool TSubArray::HasCIS() const { return PVModule && PVModule->Technol == mtCIS; }

bool TSubArray::IsMPPT() const {
  switch (SystemType()) {
    case stGrid:
      // On the grid, a missing inverter still counts as MPPT and only the cvDCDC mode excludes it.
      // The stand-alone and pumping cases are the reverse: they need a controller that is
      // explicitly cvMPPT.
      return !Inverter || !Inverter->Converter || Inverter->Converter->ModeOper != cvDCDC;
    case stDCGrid:
      return false;
    case stBattery:
    case stPumping:
      return Controller && Controller->Converter && Controller->Converter->ModeOper == cvMPPT;
    default:
      return true;
  }
}

// Does nothing when the mode is unchanged, so an input power already set survives. Switching on
// drops any power sharing, and the default input power is computed last, once the flag has its new
// value.
void TSubArray::SetMultiMPPT(bool aValue) {
  if (IsMultiMPPT() == aValue) return;
  SetCalculBit(sa_bits::kMultiMPPT, aValue);
  if (aValue) {
    fPNomSharingConfigId = -1;
    SetPNomSharing(false);
  }
  SetPNomAC_InMPPT_Default();
}

// Decides from the size of one input whether the inverter is meant for strings. Bit 1 of aOptions
// further requires that some inputs hold one more string than others, bit 2 at least two strings
// per input of one inverter.
bool TSubArray::IsStringInverter(int32_t aOptions) const {
  if (!Inverter || !Inverter->IsMultiMPPT() || Inverter->IsUnbalanced()) return false;
  if (UsesOptimizer() || UsesPNomSharing()) return false;
  const double nb = std::max(Inverter->NbMPPT, 1);
  const double p = PNomConvInv() / nb;
  const double pMod = PVModule && !IsPVUndef(PVModule->PNom) ? PVModule->PNom / 1000 : 0.25;
  // The nominal count of modules in series is the sizing's; until it is known the count in use stands for it.
  const double n = std::max(NModSerie, 1);
  // Compares the power of one input, with a margin of 1.25, to that of a string; above 3 strings
  // it is no string inverter. With strings of 10 kW, an input of 10 kW gives 1.25 and passes,
  // while one of 100 kW gives 12.5 and fails.
  if (p * 1.25 / (n * pMod) > 3) return false;
  int32_t q = 0;
  if ((aOptions & 2) != 0 && NMPPT_WithMaxStr(q) == 0) return false;
  if ((aOptions & 4) != 0 && NStringCh < 2 * Inverter->NbMPPT) return false;
  return true;
}

// Gives 0 when there is no converter, so callers that divide by it have to test it first.
double TSubArray::PNomConvInv() const {
  return Inverter && Inverter->Converter ? Inverter->Converter->PNomConv : 0.0;
}

// ---- Counting ----

int32_t TSubArray::NMPPTInputs() const {
  // Starts from one input per inverter; the following cases replace one another, and the last that
  // applies wins.
  int32_t n = NInverter;
  if (UsesMultiMPPT()) n = NInvMPPT;
  // Inverters of a master-slave group act as one input. A half is rounded to the even number: 5
  // inverters in groups of 2 give 2.5, hence 2.
  if (IsMasterSlave(true)) n = HalfEven(static_cast<double>(NInverter) / (NInvSlave + 1));
  if (IsSolarEdge()) n = std::max(NInverter, NStringCh);
  if (IsHuawei()) {
    const TMainArray* a = MainArray();
    if (a->HWInverterList->NInverters() > 0) n = a->HWInverterList->NMPPTPerSubArray(SubArrayID);
  }
  return n;
}

// Number of inverters as a real number, since a sub-array may use only some inputs of its last
// one: 7 inputs on inverters of 4 count as 1.75. The SolarEdge and Huawei cases come last and
// replace the general result.
double TSubArray::NInverterTot() const {
  double n = NInverter;
  if (!Inverter) return n;
  const double pConv = PNomConvInv();
  if (UsesMultiMPPT()) {
    n = static_cast<double>(NInvMPPT) / std::max(Inverter->NbMPPT, 1);
    // With power sharing the inputs are weighted by their power instead: 7 inputs of 10 kW on a 50
    // kW inverter count as 1.4.
    if (AllowsPNomSharing(true) && pConv != 0) n = NInvMPPT * PNomAC_InMPPT / pConv;
    const double sum = Inverter->IscMaxMain + Inverter->IscMaxSec;
    if (UsesUnbalancedMPPT() && Inverter->IsValidInverter() && sum != 0) {
      // Unbalanced inputs weigh by current: with limits of 30 A and 10 A, 4 main inputs count as 4
      // * 30 / 40 = 3 inverters. If the secondary is unused, the next line gives each input a
      // whole inverter.
      n = NInvMPPT * (UnbalancedInput() == 1 ? Inverter->IscMaxMain : Inverter->IscMaxSec) / sum;
      if (IsSecondaryNotUsed()) n = NInvMPPT;
    }
  }
  const TMainArray* a = MainArray();
  if (IsSolarEdge() && a != nullptr) {
    if (a->IsDefInvSolarEdge())
      n = a->SEInverterList->NInvEffOnSubArray(NoSubArray());
    else if (a->IsOldSolarEdge() && pConv != 0)
      n = NInverter * PNomAC_InMPPT / pConv;
  }
  if (IsHuawei()) n = a->HWInverterList->NInvTotPerSubArray(SubArrayID);
  return n;
}

// Rounds up, except that an excess under about 0.05 is ignored: 2.04 gives 2 and 2.1 gives 3. The
// result is at least 1.
int32_t TSubArray::NInverterTotI() const {
  const double n = NInverterTot();
  if (!std::isfinite(n) || n <= 1 || std::fabs(n - (-9999)) < 1e-8) return 1;
  // Tested before the cast, because converting a double beyond the int32_t range is undefined
  // behaviour.
  if (n + 0.95 > std::numeric_limits<int32_t>::max()) {
    WriteLogMsg("NInverterTot out of range\nNInverterTot = " + ReStrN(n, 3), "TSubArray", "NInverterTotI", ltDev);
    return 1;
  }
  return static_cast<int32_t>(n + 0.95);
}

// Returns how many inputs hold the smaller number of strings and writes that number to bNString.
// For 10 strings on 4 inputs, bNString is 2 and 4 * 3 - 10 = 2 inputs hold it. Without inputs both
// values are 1.
int32_t TSubArray::NMPPT_WithMinStr(int32_t& bNString) const {
  const int32_t n = NMPPTInputs();
  if (n <= 0) {
    bNString = 1;
    return 1;
  }
  bNString = NStringCh / n;
  return n * (bNString + 1) - NStringCh;
}

// Complement of NMPPT_WithMinStr(): for 10 strings on 4 inputs, 2 inputs hold 3. When the strings
// divide evenly it returns 0, and bNString then names a count that no input has.
int32_t TSubArray::NMPPT_WithMaxStr(int32_t& bNString) const {
  if (NMPPTInputs() <= 0) {
    bNString = 1;
    return 1;
  }
  const int32_t nMin = NMPPT_WithMinStr(bNString);
  bNString += 1;
  return NMPPTInputs() - nMin;
}

// Units are inputs or whole inverters as the caller asks. Never below 1, since the sharing
// functions divide by it.
int32_t TSubArray::NUnits(bool aUsesMultiMPPT) const {
  int32_t n;
  if (aUsesMultiMPPT) {
    n = NMPPTInputs();
  } else if (UsesMultiMPPT() && Inverter) {
    const int32_t nb = std::max(Inverter->NbMPPT, 1);
    // Rounds up so that a partly used inverter counts as a unit: 9 inputs at 4 per inverter give
    // 3.
    n = (NInvMPPT + nb - 1) / nb;
  } else {
    n = NInverter;
  }
  return n <= 0 ? 1 : n;
}

namespace {
// Whether unit k (1-based) of n units is one of the r that receive the extra string, alternating.
bool AlternateExtra(int32_t k, int32_t n, int32_t r) {
  // The rarer kind of unit is the one dealt out at every other place: extras if they are at most
  // half, otherwise the units without one. For 5 units, 2 extras go to units 1 and 3, while 3
  // extras go to units 2, 4 and 5.
  const bool few = r <= n / 2;
  int32_t b = few ? r : n - r;
  bool f = !few;
  // The state depends on the units before, so the sequence is replayed from unit 1 up to k.
  for (int32_t i = 1; i <= k; ++i) {
    if (few) {
      if (b > 0 && !f) {
        f = true;
        --b;
      } else {
        f = false;
      }
    } else {
      if (b > 0 && f) {
        f = false;
        --b;
      } else {
        f = true;
      }
    }
  }
  return f;
}

// Strings of unit k, counted from 1; n must not be 0. For 10 strings on 4 units, isMoreFirst gives
// 3, 3, 2, 2, isLessFirst 2, 2, 3, 3 and isAlternate 3, 2, 3, 2. Other sequences give 0.
int32_t Share(int32_t aTotal, int32_t k, int32_t n, tInvStrSequence aSeq) {
  const int32_t q = aTotal / n, r = aTotal % n;
  switch (aSeq) {
    case isMoreFirst: return k <= r ? q + 1 : q;
    case isLessFirst: return k <= n - r ? q : q + 1;
    case isAlternate: return AlternateExtra(k, n, r) ? q + 1 : q;
    default: return 0;
  }
}
}  // namespace

// For Huawei the inverter list decides the spread, so aSeq plays no part.
int32_t TSubArray::NStringPerInverter(int32_t aNoInverter, bool aUsesMultiMPPT, tInvStrSequence aSeq) const {
  const int32_t n = NUnits(aUsesMultiMPPT);
  if (IsHuawei()) return MainArray()->HWInverterList->NStringsPerMPPT(SubArrayID, aNoInverter);
  return Share(NStringCh, aNoInverter, n, aSeq);
}

int32_t TSubArray::NStringPerInverterOrient(int32_t aNoInverter, int32_t aNoOrient, bool aUsesMultiMPPT,
                                            tInvStrSequence aSeq) const {
  if (!IsMixedOrientation())
    return aNoOrient == NoOrientation ? NStringPerInverter(aNoInverter, aUsesMultiMPPT, isAlternate) : 0;
  const int32_t n = NUnits(aUsesMultiMPPT);
  // Every unit is to receive strings of the first orientation, so NStrOrient1 is itself divided
  // over the units instead of filling them one after the other.
  if (UsesMixedOrient_AllInverters()) {
    const int32_t q1 = NStrOrient1 / n, r1 = NStrOrient1 % n;
    switch (aSeq) {
      case isMoreFirst: return aNoInverter <= r1 ? q1 + 1 : q1;
      case isLessFirst: return aNoInverter <= n - r1 ? q1 : q1 + 1;
      case isNone: return q1;
      default: break;
    }
    const bool few = r1 <= n / 2;
    int32_t b = few ? r1 : n - r1;
    int32_t f = few ? 0 : 1;
    int32_t share = q1;
    for (int32_t k = 1; k <= aNoInverter; ++k) {
      if (few) {
        if (b > 0 && f == 0) {
          f = 1;
          --b;
        } else {
          f = 0;
        }
      } else {
        if (b > 0 && f == 1) {
          f = 0;
          --b;
        } else {
          f = 1;
        }
      }
      share = q1 + f;
      // The unit's total caps what it can hold of the first orientation; it is taken in
      // alternating order, the order this loop itself follows.
      const int32_t t = NStringPerInverter(k, aUsesMultiMPPT, isAlternate);
      if (share > t) {
        share = t;
        f = t - q1;
        ++b;
      }
    }
    return share;
  }
  int32_t left = NStrOrient1;
  for (int32_t k = 1; k < aNoInverter; ++k) left -= NStringPerInverter(k, aUsesMultiMPPT, isAlternate);
  return std::max(left, 0);
}

// Self-check on 100 random layouts: the strings dealt out per unit must add up to NStringCh and
// NStrOrient1. It works on the sub-array's own fields, saved at the start and restored at the end,
// so nothing else should read them meanwhile. A non-zero seed makes a run repeatable. Returns the
// number of failed layouts.
int32_t TSubArray::TestNStrOrientPerInverter(uint32_t aSeed) {
  const int32_t keptInverter = NInverter, keptStrings = NStringCh, keptOrient1 = NStrOrient1;
  const bool keptMixed = IsMixedOrientation(), keptAllInv = UsesMixedOrient_AllInverters();
  TLcgRandom rnd = aSeed != 0 ? TLcgRandom(aSeed) : TLcgRandom::FromClock();
  SetMixedOrientation(true);
  SetMixedOrient_AllInverters(true);
  int32_t failed = 0;
  for (int test = 1; test <= 100; ++test) {
    NInverter = 3 + static_cast<int32_t>(rnd.Below(8));                        // 3 .. 10
    NStringCh = NInverter + 4 + static_cast<int32_t>(rnd.Below(3 * NInverter));  // at least N + 4
    NStrOrient1 = 1 + static_cast<int32_t>(rnd.Below(NStringCh - 3));           // 1 .. NStringCh - 3
    const int32_t n = NUnits(false);
    std::string strings = "Strings:", orient = "Orient1:";
    int32_t sumStrings = 0, sumOrient = 0;
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t a = NStringPerInverter(k, false, isLessFirst);
      const int32_t b = NStringPerInverterOrient(k, NoOrientation, false, isLessFirst);
      sumStrings += a;
      sumOrient += b;
      strings += " " + std::to_string(a);
      orient += " " + std::to_string(b);
    }
    const int32_t dStrings = sumStrings - NStringCh, dOrient = sumOrient - NStrOrient1;
    if (dStrings != 0 || dOrient != 0) ++failed;
    WriteLogMsg("Test " + std::to_string(test) + ": NInverter = " + std::to_string(NInverter) +
                    ", NStringCh = " + std::to_string(NStringCh) + ", NStrOrient1 = " + std::to_string(NStrOrient1) +
                    "  " + strings + "  " + orient + "  Diff NStringCh = " + std::to_string(dStrings) +
                    ", Diff NStrOrient1 = " + std::to_string(dOrient),
                "TSubArray", "TestNStrOrientPerInverter", ltNorm);
  }
  NInverter = keptInverter;
  NStringCh = keptStrings;
  NStrOrient1 = keptOrient1;
  SetMixedOrientation(keptMixed);
  SetMixedOrient_AllInverters(keptAllInv);
  return failed;
}

// Adds up the units' strings until string aNoString, counted from 1, is reached. With 3, 2, 3, 2
// strings, string 4 belongs to unit 2. A number beyond the last string gives the last unit.
int32_t TSubArray::NoInverter(int32_t aNoString) const {
  const bool multi = UsesMultiMPPT();
  const int32_t n = NUnits(multi);
  int32_t total = 0;
  for (int32_t k = 1; k <= n; ++k) {
    total += NStringPerInverter(k, multi, isAlternate);
    if (total >= aNoString) return k;
  }
  return n;
}

int32_t TSubArray::NoOrientInverter(int32_t aNoInverter) const {
  int32_t base = NoOrientation;
  if (IsTracking()) base = 0;
  else if (NoOrientation == 0) base = 1;
  if (!IsMixedOrientation()) return base;
  const bool multi = UsesMultiMPPT();
  int32_t first = 1;
  for (int32_t k = 1; k < aNoInverter; ++k) first += NStringPerInverter(k, multi, isAlternate);
  const int32_t last = first + NStringPerInverter(aNoInverter, multi, isAlternate) - 1;
  if (NStrOrient1 >= last) return NoOrientation;
  if (NStrOrient1 < first) return NoOrientation + 1;
  // Both orientations meet in this unit, and the tens carry how many of its strings have the first
  // one. With units of 3, 2, 3, 2 strings, NStrOrient1 = 4 and NoOrientation = 1, unit 1 gives 1,
  // unit 2 gives 11 and unit 3 gives 2. Callers must take the value apart before using it as an
  // orientation.
  return NoOrientation + 10 * (NStrOrient1 - first + 1);
}

// Describes the layout as at most two kinds of inverter: NInv1 and NInv2 count them, and NMPPTxy
// is the number of inputs in an inverter of kind x that hold NStr1 (y = 1) or NStr2 (y = 2)
// strings. Without inputs or inverter the default configuration is returned.
TSubArray::TMPPTConfigurations TSubArray::GroupStringsAndMPPT() const {
  TMPPTConfigurations c;
  const int32_t g = NMPPTInputs();
  const int32_t m = Inverter ? Inverter->NbMPPT : 0;
  if (g <= 0 || m <= 0) return c;
  const int32_t a = g / m, b = g % m;
  // With fewer strings than inputs, only as many inputs as strings are filled. Then g1 inputs get
  // q strings and g2 get q + 1.
  const int32_t groups = std::max(1, std::min(g, NStringCh));
  const int32_t q = NStringCh / groups, g2 = NStringCh % groups, g1 = groups - g2;
  c.NStr1 = q;
  c.NStr2 = g2 > 0 ? q + 1 : 0;
  // Picks the number of larger inputs per full inverter closest to an even spread.
  auto best = [&](int32_t aMaxF) {
    int32_t e = 0;
    int64_t bestDiff = std::numeric_limits<int64_t>::max();
    for (int32_t f = 0; f <= aMaxF; ++f) {
      // Compares f / m with g2 / g by cross products, which avoids division; 64 bits keep the
      // products from overflowing. On a tie the smaller f stays.
      const int64_t d = std::llabs(static_cast<int64_t>(g) * f - static_cast<int64_t>(m) * g2);
      if (d < bestDiff) {
        bestDiff = d;
        e = f;
      }
    }
    return e;
  };
  if (m >= g) {
    c.NInv1 = 1;
    c.NInv2 = 0;
    c.NMPPT11 = g1;
    c.NMPPT12 = g - g1;
  } else if (b > 0 && a == 1) {
    // One full inverter and a partial one. For 15 strings on 6 inputs with 4 per inverter, 3
    // inputs hold 2 strings and 3 hold 3; e is 2, so the full one has 2 + 2 inputs and the partial
    // one 1 + 1.
    const int32_t e = std::min(best(g2), m);
    c.NInv1 = 1;
    c.NInv2 = 1;
    c.NMPPT11 = m - e;
    c.NMPPT12 = e;
    c.NMPPT22 = g2 - e;
    c.NMPPT21 = b - c.NMPPT22;
  } else if (b > 0) {
    // Several full inverters and a partial one: each full inverter takes e larger inputs, the partial one the
    // rest, within its b inputs.
    int32_t e = std::min(best(g2 / a + 1), m);
    // Lowers e while the full inverters would take more larger inputs than there are; the loop
    // after it raises e while the partial inverter would get more than its b inputs.
    while (e > 0 && (a * e > g2 || g2 - a * e > b)) {
      if (a * e > g2) --e;
      else break;
    }
    while (g2 - a * e > b && e < m) ++e;
    c.NInv1 = a;
    c.NInv2 = 1;
    c.NMPPT11 = m - e;
    c.NMPPT12 = e;
    c.NMPPT22 = std::clamp(g2 - a * e, 0, b);
    c.NMPPT21 = b - c.NMPPT22;
  } else {
    // All inverters are full, so the g1 smaller inputs are dealt out evenly and the first kind
    // takes one more. For 19 strings on 8 inputs with 4 per inverter, one inverter has 3 + 1
    // inputs, or 9 strings, and the other 2 + 2, or 10.
    const int32_t cc = g1 / a;
    c.NInv1 = g1 % a == 0 ? a : g1 % a;
    c.NInv2 = a - c.NInv1;
    c.NMPPT11 = c.NInv2 > 0 ? cc + 1 : cc;
    c.NMPPT21 = c.NInv2 > 0 ? cc : 0;
    c.NMPPT12 = g < m ? g2 : m - c.NMPPT11;
    c.NMPPT22 = c.NInv2 > 0 ? (g2 - c.NMPPT12 * c.NInv1) / c.NInv2 : 0;
  }
  return c;
}

// Rank, from 1, of this sub-array's inverter among the distinct names met in sub-array order:
// names X, Y, X give 1, 2, 1. It can change when sub-arrays are reordered.
int32_t TSubArray::NoInverterModel() const {
  const TMainArray* a = MainArray();
  if (a == nullptr) return 1;
  std::vector<std::string> names;
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const std::string& n = a->SubArray(i)->NomFInverter;
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  const auto it = std::find(names.begin(), names.end(), NomFInverter);
  return it == names.end() ? 0 : static_cast<int32_t>(it - names.begin()) + 1;
}

// Stops at the first sub-array without an inverter and reports its Comment; an unset record means
// that none was found, or that there is no main array.
tErrorRec TSubArray::AllInvertersDefined() const {
  tErrorRec rec;
  const TMainArray* a = MainArray();
  if (a == nullptr) return rec;
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* sa = a->SubArray(i);
    if (sa->NomFInverter.empty() || !sa->Inverter) {
      rec.SetError(efSAG_OneInvNotDefined, {}, sa->Comment);
      break;
    }
  }
  return rec;
}

// Power factor asked by the system, held within what the inverter can do: a request of 0.8 with a
// limit of 0.9 gives 0.9. An inverter without power factor control gives 1, and without an
// inverter the request passes unchanged.
double TSubArray::CosPhiSub(int32_t aMonth) const {
  const TSysteme* sys = SystemeParent();
  if (sys == nullptr) return 1;
  const double phi = sys->CosPhi(aMonth);
  if (!Inverter) return phi;
  if (!Inverter->HasPowerFactor()) return 1;
  const double lim = Inverter->CosPhiMax(sys->SignPhi(aMonth));
  return phi < lim ? lim : phi;
}

}  // namespace tarvik
