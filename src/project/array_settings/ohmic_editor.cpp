// The ohmic losses page's computations: DC wiring flags and conversions, the copy to the other sub-arrays, the AC
// line voltage drop and the transformer's data sheet.
#include "project/array_settings/ohmic_editor.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_settings/array_ac_values.h"
#include "project/losses/wiring_resistance.h"
#include "project/vendor/array_parts.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

double ResGlobalOf(TSubArray& aSub) {
  const TWiringResistance* w = SubArrayWiring(aSub);
  return w != nullptr ? w->ResGlobal() : 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
namespace {

// The search compares addresses, so a copy of a sub-array is not found and gives 0. Numbers run
// from 1; callers subtract 1 before indexing ac.SubArrays and must test for 0 first.
int32_t SubArrayNo(const TMainArray& aArray, const TSubArray* aSub) {
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i)
    if (aArray.SubArray(i) == aSub) return i;
  return 0;
}

// The sub-array whose own MV transformer the line belongs to (0: the whole system's transformers).
int32_t OwnMVTransformer(const TMainArray& aArray, const TSubArray* aSub, int32_t aNo) {
  // A transformer defined for the whole system takes precedence over the sub-array's own. A
  // sub-array that was not found carries aNo = 0 and so falls back to the system's as well.
  return !aArray.IsMVTransfoDefined() && aSub != nullptr && aSub->IsMVTransfoDefined() ? aNo : 0;
}

}  // namespace

// The figures come from ac, a set of values built from the array on entry, while the section is
// corrected in the array or the sub-array itself. Each branch therefore writes the corrected
// section into ac before it asks for loss and resistance; without that step they would be those of
// the old section.
TACLineFigures ACLineStep(TMainArray& bArray, TSubArray* bSub, tACLine aLine) {
  TACLineFigures f;
  TArrayAC ac = ArrayACValues(bArray);
  if (!ac.IsGrid) return f;
  const int32_t no = SubArrayNo(bArray, bSub);
  switch (aLine) {
    case tACLine::LV: {
      // no > 0 guards both the index no - 1 and the use of bSub below: with a sub-array that is
      // not in the array, the array's own line is taken instead.
      const bool perInv = bArray.IsResACByInverter() && no > 0;
      TSubArrayAC* s = perInv ? &ac.SubArrays[static_cast<size_t>(no - 1)] : nullptr;
      int32_t& sect = perInv ? bSub->ACWireNoSect : bArray.ACWireNoSect;
      f.SMin = std::max<int32_t>(perInv ? ACWireNoSectMin_Ref(ac, *s) : ac.ACWireNoSectMin_Ref(), 2);
      // With SMin = 6, a section of 0 becomes 6, sections 1 to 3 become 5, 4 and 5 stay as they
      // are, and everything under 6 after this step gets warning 483.
      if (sect < 1) sect = f.SMin;
      else if (sect < std::max<int32_t>(1, f.SMin - 2)) sect = f.SMin - 1;
      if (sect < f.SMin) f.Warning = 483;
      double r = 0, cosPhi = 1;
      if (perInv) {
        s->ACWireNoSect = sect;
        f.LossFrac = ACWireLossFrac_Ref(ac, *s);
        r = ACOneWireRes(ac, *s);
        f.P = s->PAC_Ref_Inv;
        f.I = s->IAC_Ref_Inv;
        f.V = s->VAC_Inv;
        f.Phase = s->MonoTriCh;
        cosPhi = s->CosPhi[0];
      } else {
        ac.ACWireNoSect = sect;
        f.LossFrac = ac.ACWireLossFrac_Ref();
        r = ac.ACOneWireRes();
        f.P = ac.PAC_Ref;
        f.I = ac.IAC_Ref;
        f.V = ac.VAC_Inv;
        f.Phase = ac.MonoTriCh;
        cosPhi = ac.CosPhi(0);
      }
      f.Drop = LineVoltageDrop(f.Phase, r, 0, f.I, cosPhi);
      return f;
    }
    case tACLine::MV: {
      const int32_t n = ac.MVNbTransfosEff();
      f.SMin = MVWireNoSectMin_Ref(ac);
      // A fresh result is returned rather than f, which already holds SMin: the caller gets all
      // zeros for a line that does not exist. The test on n also protects the divisions by n
      // below.
      if (f.SMin <= 0 || n <= 0) return {};
      const int32_t own = OwnMVTransformer(bArray, bSub, no);
      // The MV section is the array's in all cases. A sub-array with its own transformer changes
      // the current, power and loss used here, but changing the section on its page changes it for
      // the others too.
      int32_t& sect = bArray.MVWireNoSect;
      // With SMin = 8, sections up to 5 are raised to 8, 6 and 7 stay with warning 483, 8 to 13
      // pass, and 14 or more give 484. Unlike on the LV line, a raised section ends without a
      // warning.
      if (sect < std::max<int32_t>(1, f.SMin - 2)) sect = f.SMin;
      f.Warning = sect < f.SMin ? 483 : sect > f.SMin + 5 ? 484 : 0;
      ac.MVWireNoSect = sect;
      f.LossFrac = ac.MVWireLossFrac_Ref(own);
      const double r = ac.MVOneWireRes(0, own);
      double cosPhi = ac.CosPhi(0);
      // An own transformer carries its sub-array's whole current and power; otherwise the system's
      // totals are shared equally among the n transformers, so 3000 kW over 3 of them shows 1000
      // kW.
      if (own > 0) {
        const TSubArrayAC& s = ac.SubArrays[static_cast<size_t>(own - 1)];
        f.I = s.IAC_Ref_MV;
        f.P = s.PAC_Ref;
        cosPhi = s.CosPhi[0];
      } else {
        f.I = ac.IAC_Ref_MV / n;
        f.P = ac.PAC_Ref_MV / n;
      }
      f.V = ac.VAC_Trf_MV;
      f.Phase = ac.MonoTriCh;
      f.Drop = LineVoltageDrop(f.Phase, r, 0, f.I, cosPhi);
      return f;
    }
    case tACLine::HV: {
      if (!bArray.IsHVTransfoDefined()) return f;
      int32_t& sect = bArray.HVWireNoSect;
      if (ac.IAC_Ref_HV < 0.1) {
        f.SMin = 1;  // no current to size the line by (no grid voltage yet): the section stays as it is
      } else {
        f.SMin = HVWireNoSectMin_Ref(ac);
        if (sect < std::max<int32_t>(1, f.SMin - 2)) sect = f.SMin;
        f.Warning = sect < f.SMin ? 483 : sect > f.SMin + 5 ? 484 : 0;
      }
      // Done in both cases above, so that the loss and the resistance follow the section held by
      // the array even when there was no current to size it by.
      ac.HVWireNoSect = sect;
      f.LossFrac = ac.HVWireLossFrac_Ref();
      f.P = ac.PAC_Ref_HV;
      f.I = ac.IAC_Ref_HV;
      f.V = ac.VAC_Trf_HV;
      f.Phase = ac.MonoTriCh;
      // The HV line is sized at its apparent current: no power-factor term.
      f.Drop = LineVoltageDrop(f.Phase, ac.HVOneWireRes(ac.HVWireLength), 0, f.I, 1.0);
      return f;
    }
  }
  return f;
}

// Applies the same rules for the smallest section as ACLineStep (at least 2 on the LV line, 1 on
// an HV line under 0.1 A) but corrects no section. A change to one of the two functions has to be
// made in the other.
int32_t ACLineSMin(const TMainArray& aArray, const TSubArray* aSub, tACLine aLine) {
  const TArrayAC ac = ArrayACValues(aArray);
  if (!ac.IsGrid) return 0;
  const int32_t no = SubArrayNo(aArray, aSub);
  switch (aLine) {
    case tACLine::LV:
      return std::max<int32_t>(aArray.IsResACByInverter() && no > 0
                                   ? ACWireNoSectMin_Ref(ac, ac.SubArrays[static_cast<size_t>(no - 1)])
                                   : ac.ACWireNoSectMin_Ref(),
                               2);
    case tACLine::MV: return ac.MVNbTransfosEff() > 0 ? MVWireNoSectMin_Ref(ac) : 0;
    case tACLine::HV:
      return !aArray.IsHVTransfoDefined() ? 0 : ac.IAC_Ref_HV < 0.1 ? 1 : HVWireNoSectMin_Ref(ac);
  }
  return 0;
}

// The length is worked out for the section held at the time of the call, which is not refitted
// here: a later change of section changes the loss again. aFrac is a fraction, so 0.01 stands for
// 1 %. Without a grid nothing is written and 0 is returned.
double SetACLineLossFrac(TMainArray& bArray, TSubArray* bSub, tACLine aLine, double aFrac) {
  TArrayAC ac = ArrayACValues(bArray);
  if (!ac.IsGrid) return 0;
  const int32_t no = SubArrayNo(bArray, bSub);
  switch (aLine) {
    case tACLine::LV:
      if (bArray.IsResACByInverter() && no > 0) {
        TSubArrayAC& s = ac.SubArrays[static_cast<size_t>(no - 1)];
        return bSub->ACWireLength = ACWireLengthFromLossFrac(ac, s, aFrac);
      }
      return bArray.ACWireLength = ac.ACWireLengthFromLossFrac(aFrac);
    case tACLine::MV: {
      const int32_t own = OwnMVTransformer(bArray, bSub, no);
      // own > 0 implies that bSub is not null, since OwnMVTransformer tests it; the length then
      // goes to the sub-array, otherwise to the array.
      const double l = ac.MVWireLengthFromLossFrac(aFrac, own);
      (own > 0 ? bSub->MVWireLength : bArray.MVWireLength) = l;
      return l;
    }
    case tACLine::HV: return bArray.HVWireLength = ac.HVWireLengthFromLossFrac(aFrac);
  }
  return 0;
}

void GatherACLines(TMainArray& bArray) {
  // The flag is changed first because the section at the end is sized from values built with the
  // array in its new state.
  bArray.SetResACByInverter(false);
  const int32_t n = bArray.NSubArrays();
  double sum = 0;
  for (int32_t i = 1; i <= n; ++i) sum += bArray.SubArray(i)->ACWireLength;
  // A plain mean in which each sub-array counts once, whatever its number of inverters: 10, 20 and
  // 60 m give 30 m. An array without sub-arrays keeps its length.
  if (n > 0) bArray.ACWireLength = sum / n;
  bArray.ACWireNoSect = ArrayACValues(bArray).ACWireNoSectMin_Ref();
}

void DispatchACLines(TMainArray& bArray) {
  bArray.SetResACByInverter(true);
  // Built once, after the flag is set and before the loop: the lengths and sections written below
  // do not enter the sizing of the sub-arrays that follow.
  const TArrayAC ac = ArrayACValues(bArray);
  for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray& s = *bArray.SubArray(i);
    s.ACWireLength = bArray.ACWireLength;
    s.ACWireNoSect = ACWireNoSectMin_Ref(ac, ac.SubArrays[static_cast<size_t>(i - 1)]);
  }
}

// What a sub-array already has of its own is kept, the line length and the data sheet being judged
// separately: one with a 40 m line and no data sheet keeps its 40 m and takes the system's sheet.
void MVTransfoToSubArrays(TMainArray& bArray) {
  if (bArray.IsMVTransfoDefined())
    for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) {
      TSubArray& s = *bArray.SubArray(i);
      s.SetCalculBit(sa_bits::kMVTransfoDefined, true);
      if (s.MVWireLength < 1) s.MVWireLength = bArray.MVWireLength;
      // The nominal power decides for the three values together, so that losses are not combined
      // with the nominal power of another transformer.
      if (s.MVTrfDSNomPower <= 1) {
        s.MVTrfDSNomPower = bArray.MVTrfDSNomPower;
        s.MVTrfDSIronLoss = bArray.MVTrfDSIronLoss;
        s.MVTrfDSCopperLoss = bArray.MVTrfDSCopperLoss;
      }
    }
  bArray.SetCalculBit(ma_bits::kMVTransfoDefined, false);
}

void MVTransfoToWholeSystem(TMainArray& bArray, const TSubArray& aShown) {
  if (!aShown.IsMVTransfoDefined()) return;
  bArray.MVNbTransfos = 0;
  bArray.SetCalculBit(ma_bits::kMVTransfoDefined, true);
  const int32_t n = bArray.NSubArrays();
  // The length of the sub-array shown decides whether a mean is taken, but the sum runs over all
  // of them, including those at 0: 120 m and 0 m give 60 m. Otherwise the system keeps its own
  // length.
  if (aShown.MVWireLength > 1 && n > 0) {
    double sum = 0;
    for (int32_t i = 1; i <= n; ++i) sum += bArray.SubArray(i)->MVWireLength;
    bArray.MVWireLength = sum / n;
  }
  // This comes last because aShown may be one of these sub-arrays: its flag has to be read before
  // it is cleared.
  for (int32_t i = 1; i <= n; ++i) bArray.SubArray(i)->SetCalculBit(sa_bits::kMVTransfoDefined, false);
}

void MVTransfosAlike(TMainArray& bArray, const TSubArray& aShown, bool aWholeSystem) {
  const bool own = aShown.IsMVTransfoDefined();
  // The flags are set before HasMVTransfoGlob is asked, so that the count below follows the new
  // state and not the former one.
  for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) bArray.SubArray(i)->SetCalculBit(sa_bits::kMVTransfoDefined, own);
  // Without any the count stays as it is: the page's count of transformers keeps a value it can show.
  if (bArray.HasMVTransfoGlob() > 0)
    bArray.MVNbTransfos = aWholeSystem ? std::max<int32_t>(bArray.MVNbTransfos, 1) : bArray.NSubArrays();
  if (!bArray.IsMVTransfoDefined() && !own) bArray.SetHVTransfoDefined(false);
}

void CopyMVTransfoToSubArrays(TMainArray& bArray, const TSubArray& aFrom) {
  for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray& t = *bArray.SubArray(i);
    if (&t == &aFrom) continue;
    t.SetCalculBit(sa_bits::kMVTransfoDefined, aFrom.IsMVTransfoDefined());
    // The fractions are copied first and serve as the fallback; the data sheet replaces them below
    // when it can be used.
    t.MVTrfIronLossFrac = aFrom.MVTrfIronLossFrac;
    t.MVTrfResLossFrac = aFrom.MVTrfResLossFrac;
    t.MVTrfDSNomPower = aFrom.MVTrfDSNomPower;
    t.MVTrfDSIronLoss = aFrom.MVTrfDSIronLoss;
    t.MVTrfDSCopperLoss = aFrom.MVTrfDSCopperLoss;
    t.SetTrfIronLossDefault(aFrom.IsTrfIronLossdefault());
    t.SetTrfResLossDefault(aFrom.IsTrfResLossDefault());
    const double pNom = t.PNomInvAC();
    // A value left undefined on the data sheet leaves its fraction as copied.
    if (bArray.IsMVTrfFromDataSheets() && t.MVTrfDSNomPower > 1 && pNom > 1e-9) {
      // Example: a sheet of 1000 kVA with 1 kW iron and 10 kW copper loss, and inverters of 500
      // kW. Iron gives 1 / 500 = 0.002; copper gives 10 * 500 / 1000² = 0.005, which is 2.5 kW at
      // half load over 500 kW.
      if (TrfDefined(t.MVTrfDSIronLoss)) t.MVTrfIronLossFrac = t.MVTrfDSIronLoss / pNom;
      if (TrfDefined(t.MVTrfDSCopperLoss))
        t.MVTrfResLossFrac = t.MVTrfDSCopperLoss * pNom / (t.MVTrfDSNomPower * t.MVTrfDSNomPower);
    }
  }
}

void CopyACLineToSubArray(TMainArray& bArray, const TSubArray& aFrom, TSubArray& bTo, bool aByLossFrac) {
  const int32_t from = SubArrayNo(bArray, &aFrom), to = SubArrayNo(bArray, &bTo);
  // Both sub-arrays must belong to bArray, as their numbers index ac.SubArrays below; otherwise,
  // or when they are the same one, nothing changes.
  if (from <= 0 || to <= 0 || from == to) return;
  // The section is copied in both modes and before any length is computed, because the length that
  // gives a loss depends on the section.
  bTo.ACWireNoSect = aFrom.ACWireNoSect;
  if (!aByLossFrac) {
    bTo.ACWireLength = aFrom.ACWireLength;
    return;
  }
  TArrayAC ac = ArrayACValues(bArray);
  TSubArrayAC& s = ac.SubArrays[static_cast<size_t>(from - 1)];
  TSubArrayAC& t = ac.SubArrays[static_cast<size_t>(to - 1)];
  t.ACWireNoSect = bTo.ACWireNoSect;
  // The source's loss fraction is turned into a length with the target's own values: inverters
  // with another current get another length for the same loss.
  bTo.ACWireLength = ACWireLengthFromLossFrac(ac, t, ACWireLossFrac_Ref(ac, s));
}

// ---------------------------------------------------------------------------------------------------------
TOhmicDCState OhmicDCStep(TSubArray& bSub, tOhmicDCSender aSender) {
  using namespace sa_bits;
  // A detailed computation that gives no resistance is none.
  if (ResGlobalOf(bSub) < 1e-9) bSub.SetCalculBit(kWiringLExpCalc, false);
  // The state is taken before the switch changes any flag. Resistance and fraction are never
  // enabled together: the way the loss is given decides which one can be typed, and the detailed
  // computation is offered only beside a resistance.
  TOhmicDCState st;
  const bool byFraction = bSub.isWiringLossPC();
  st.ResistanceEnabled = !byFraction;
  st.FractionEnabled = byFraction;
  st.DefaultEnabled = byFraction;
  st.UsesCalcEnabled = !byFraction && bSub.isWiringLExpCalc();
  switch (aSender) {
    case tOhmicDCSender::UsesCalc:
      // When the test above has just cleared the flag, the request is ignored and the previous way
      // of giving the loss remains.
      if (bSub.isWiringLExpCalc()) {
        bSub.SetCalculBit(kUsesWiringLExpCalc, true);
        bSub.SetCalculBit(kWiringLDefault, false);
        bSub.RSCablageUpdate();
      }
      break;
    case tOhmicDCSender::Default:
      // Default and detailed computation exclude each other, so setting one clears the other.
      // RSCablageUpdate comes after the flags, which tell where the loss is taken from.
      bSub.SetCalculBit(kWiringLDefault, true);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablageUpdate();
      break;
    case tOhmicDCSender::Resistance:
      // A typed resistance or fraction ends both automatic sources. RSCablageUpdate is not called
      // in these two branches; only the counterpart of the typed value is derived.
      bSub.SetCalculBit(kWiringLDefault, false);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablagePC = bSub.RSCablagePC_FromCH();
      break;
    case tOhmicDCSender::Fraction:
      bSub.SetCalculBit(kWiringLDefault, false);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablageCH_fromPC();
      break;
    case tOhmicDCSender::None: break;
  }
  return st;
}

bool TakeDetailedWiring(TSubArray& bSub) {
  using namespace sa_bits;
  // Stricter than the 1e-9 of OhmicDCStep: a resistance of 0.05 counts there as a computation but
  // is not taken over here, and the flags stay as they were.
  if (ResGlobalOf(bSub) <= 0.1) return false;
  bSub.SetCalculBit(kWiringLExpCalc, true);
  bSub.SetCalculBit(kUsesWiringLExpCalc, true);
  bSub.SetCalculBit(kWiringLDefault, false);
  bSub.RSCablageUpdate();
  return true;
}

void CopyOhmicToOthers(TMainArray& bArray, const TSubArray& aFrom) {
  using namespace sa_bits;
  for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray* t = bArray.SubArray(i);
    if (t == nullptr || t == &aFrom) continue;
    // Although the detailed wiring is cloned below, the target does not use it for its loss: both
    // flags are cleared and the copied fraction counts.
    t->SetCalculBit(kWiringLExpCalc, false);
    t->SetCalculBit(kUsesWiringLExpCalc, false);
    t->RSCablagePC = aFrom.RSCablagePC;
    // The fraction converted with the target's own operating point at STC; without one its resistance stays.
    if (t->IsValidModule()) {
      // A fraction of 1.5 and a load resistance of 0.2 give 1.5 * 10 * 0.2 = 3. Targets with the
      // same fraction thus get resistances in proportion to their own load resistance.
      const double rLoad = t->ResLoadMPP(1000, 25);
      if (rLoad > 1e-9) t->RSCablageCh = t->RSCablagePC * 10 * rLoad;
    }
    t->SetCalculBit(kWiringLDefault, aFrom.isWiringLDefault());
    t->VDiodeSerie = aFrom.VDiodeSerie;
    // The wiring's copy is linked to its new sub-array.
    if (aFrom.WiringResistance) t->WiringResistance = aFrom.WiringResistance->Clone(t);
  }
}

// ---------------------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------------------
bool TrfDefined(double aValue) { return std::isfinite(aValue) && aValue != kTrfUndefined; }

// The sheet is changed in place: the typed value stands, the switch derives the losses that depend
// on it, and the efficiency is rebuilt at the end whichever value was typed.
void CoupleTrfDatasheet(TTrfDatasheet& b, tTrfSender aSender) {
  const auto def = [](double v) { return TrfDefined(v); };
  switch (aSender) {
    // A known global loss takes precedence over the efficiency, which gives the loss only when
    // that is missing: 1000 kVA at 0.99 gives 10 kW.
    case tTrfSender::NomPower:
      if (def(b.NomPower) && def(b.GlobalLoss) && b.NomPower > 0)
        b.Effic = 1 - b.GlobalLoss / b.NomPower;
      else if (def(b.NomPower) && def(b.Effic))
        b.GlobalLoss = b.NomPower * (1 - b.Effic);
      break;
    case tTrfSender::IronLoss:
      // With both losses known the global one is their sum. With only a global loss, copper takes
      // the remainder if there is one: iron 2 and global 12 give 10, while a global of 2 or less
      // leaves copper undefined.
      if (!def(b.IronLoss)) break;
      if (def(b.CopperLoss))
        b.GlobalLoss = b.IronLoss + b.CopperLoss;
      else if (def(b.GlobalLoss) && b.GlobalLoss > b.IronLoss)
        b.CopperLoss = b.GlobalLoss - b.IronLoss;
      break;
    case tTrfSender::CopperLoss:
      if (!def(b.CopperLoss)) break;
      if (def(b.IronLoss))
        b.GlobalLoss = b.IronLoss + b.CopperLoss;
      else if (def(b.GlobalLoss) && b.GlobalLoss > b.CopperLoss)
        b.IronLoss = b.GlobalLoss - b.CopperLoss;
      break;
    // The iron loss is kept and copper takes the difference: global 15 with iron 2 gives copper
    // 13. Iron is derived only when it is itself undefined.
    case tTrfSender::GlobalLoss:
      if (!def(b.GlobalLoss)) break;
      if (def(b.IronLoss))
        b.CopperLoss = b.GlobalLoss - b.IronLoss;
      else if (def(b.CopperLoss))
        b.IronLoss = b.GlobalLoss - b.CopperLoss;
      break;
    case tTrfSender::Effic:
      // An efficiency outside these bounds changes no loss, and the lines after the switch then
      // replace it by the one the present losses give. Within them, 1000 kVA at 0.99 with iron 2
      // gives global 10 and copper 8.
      if (def(b.NomPower) && def(b.Effic) && b.Effic > 0.5 && b.Effic < 0.999) {
        b.GlobalLoss = b.NomPower * (1 - b.Effic);
        if (def(b.IronLoss) && b.GlobalLoss > b.IronLoss)
          b.CopperLoss = b.GlobalLoss - b.IronLoss;
        else if (def(b.CopperLoss))
          b.IronLoss = b.GlobalLoss - b.CopperLoss;
      }
      break;
    case tTrfSender::None: break;
  }
  // Cleared first, so that an efficiency without a nominal power or a global loss behind it does
  // not remain. 1000 kVA with 12 kW gives 0.988; with 0.5 kW it would be 0.9995, beyond the limit,
  // and stays undefined.
  b.Effic = kTrfUndefined;
  if (def(b.NomPower) && def(b.GlobalLoss) && b.NomPower > 0) {
    const double e = 1 - b.GlobalLoss / b.NomPower;
    if (e > 0.01 && e < 0.999) b.Effic = e;
  }
}

TTrfGeneric TrfGenericFromDatasheet(const TTrfDatasheet& aSheet, double aPRef) {
  TTrfGeneric g;
  // Written as !(x > 0) so that a NaN is refused along with zero and negative powers; all the
  // results then stay undefined.
  if (!(aPRef > 0) || !TrfDefined(aSheet.NomPower) || !(aSheet.NomPower > 0)) return g;
  // At 1000 kW on a 2000 kVA transformer q is 0.25: a copper loss of 20 kW becomes 5 kW, or 0.005
  // of the reference. The iron loss does not depend on the load and is not scaled.
  const double q = (aPRef / aSheet.NomPower) * (aPRef / aSheet.NomPower);
  if (TrfDefined(aSheet.IronLoss)) {
    g.IronFrac = aSheet.IronLoss / aPRef;
    g.IronkW = aSheet.IronLoss;
  }
  if (TrfDefined(aSheet.CopperLoss)) g.ResFrac = aSheet.CopperLoss * q / aPRef;
  return g;
}

TTrfSheetPercents TrfSheetPercents(const TTrfDatasheet& aSheet) {
  TTrfSheetPercents p;
  const auto given = [](double aValue) { return TrfDefined(aValue) && aValue > 1e-9; };
  // The efficiency is required but not used in the shares. As CoupleTrfDatasheet leaves it
  // undefined outside its range, implausible losses show no percentages either. The global loss
  // only has to be defined.
  if (!given(aSheet.IronLoss) || !given(aSheet.CopperLoss) || !given(aSheet.Effic) || !given(aSheet.NomPower) ||
      !TrfDefined(aSheet.GlobalLoss))
    return p;
  p.Shown = true;
  p.Iron = aSheet.IronLoss * 100 / aSheet.NomPower;
  p.Copper = aSheet.CopperLoss * 100 / aSheet.NomPower;
  p.Global = aSheet.GlobalLoss * 100 / aSheet.NomPower;
  return p;
}

double ACInverterOutputVoltage(const TSubArray* aSub) {
  const TConverter* conv = aSub != nullptr ? aSub->UsedConverter() : nullptr;
  return conv != nullptr ? conv->VOutConv : 0.0;
}

TTrfCheck CheckTrfDatasheet(const TTrfDatasheet& aSheet, double aPNomInvAC, double aPGridLim) {
  TTrfCheck r;
  // Fills r and returns a copy of it, so each check below ends the function at the first problem:
  // missing values come before any comparison of powers.
  const auto fail = [&r](int32_t aCode, tErrorSeverity aSeverity, double aPower) {
    r.Code = aCode;
    r.Severity = aSeverity;
    r.Power = aPower;
    return r;
  };
  if (!TrfDefined(aSheet.NomPower)) return fail(470, esFatal, 0);
  if (!TrfDefined(aSheet.IronLoss)) return fail(471, esFatal, 0);
  if (!TrfDefined(aSheet.GlobalLoss)) return fail(472, esFatal, 0);
  const TParams& p = GlobalParams();
  const double under = p.GetVal(pi_TrfLimUnderSizing, 5) / 100;
  const double over = p.GetVal(pi_TrfLimOverSizing, 5) / 100;
  double pw = aPNomInvAC;
  // The grid limit can only lower the power to compare with; one of 1 kW or less counts as none.
  if (aPGridLim > 1) pw = std::min(pw, aPGridLim);
  // With both limits at 5 %, inverters of 1000 kW and no grid limit, a transformer under 950 gives
  // 480 and one over 1050 gives 482. With a grid limit of 800 the bounds are 760 and 840, and the
  // lower one gives 481, since the power is no longer the inverters'.
  if (pw * (1 - under) > aSheet.NomPower)
    return fail(std::fabs(pw - aPNomInvAC) < 1e-9 ? 480 : 481, esWarning, pw);
  // Too large: the message names the transformer's power, the figure the user typed and must look at.
  if (aSheet.NomPower > pw * (1 + over)) return fail(482, esWarning, aSheet.NomPower);
  return r;
}

std::string TrfPowerText(double aKW, bool aApparent, double aFirstThreshold) {
  const double b = aFirstThreshold;
  tUnitsAff u;
  // The thresholds lie a factor of ten apart, so b shifts all the changes of decimals and unit
  // together: MW starts at 1000 kW with b = 10 and at 10000 kW with b = 100.
  UnitsAffByThresholds(u, aKW, aApparent ? uikVA : uikW, b, 10 * b, 100 * b, 1000 * b, 10000 * b, 100000 * b);
  return UnitsAffFormat(aKW, u, true);
}

}  // namespace tarvik
