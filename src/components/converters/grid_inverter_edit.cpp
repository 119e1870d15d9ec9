/*
 * Holds the rules that keep a grid inverter's figures coherent while they are edited, working
 * directly on the TGridInverter passed in and on its TConverter. The page functions take the cause
 * of a refresh, because it decides which of two linked figures is the source and which is
 * recomputed. On the efficiency page, ConverterSelectEditedProfile points ProfilPIO at the profile
 * being edited, and InverterFinishForOK points it back at the single profile when three voltages
 * are used. InverterDiffReport then describes in text what differs between the edited inverter and
 * its copy at opening. The order of the steps inside the rule functions matters, since later steps
 * read what earlier ones have corrected.
 */
#include "components/converters/grid_inverter_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {

TInverterACCurrents InverterACCurrentDefaults(const TConverter& aConverter) {
  TInverterACCurrents r;
  // Without a usable grid voltage both currents stay 0, which also keeps the division below from
  // blowing up.
  if (aConverter.VOutConv <= 1) return r;
  double phases = 1;
  if (aConverter.MonoTri == coTri) phases = std::sqrt(3.0);
  if (aConverter.MonoTri == coBi) phases = std::sqrt(2.0);
  r.INom = aConverter.PNomConv * 1000 / aConverter.VOutConv / phases;
  // A PMaxOUT below the nominal power gives IMax equal to INom. Example: 100 kW at 400 V in three
  // phases gives 100000 / 400 / 1.732 = 144.3 A.
  r.IMax = std::max(aConverter.PMaxOUT, aConverter.PNomConv) * 1000 / aConverter.VOutConv / phases;
  return r;
}

int InverterPowerNDec(double aPNomKW) {
  // The bounds are exclusive here, unlike those of InverterPThreshNDec: exactly 0.5 kW already
  // gives 2 decimals.
  if (aPNomKW < 0.5) return 3;
  if (aPNomKW < 10) return 2;
  if (aPNomKW < 80) return 1;
  return 0;
}

int InverterPThreshNDec(double aPNomKW, bool aSolarEdge) {
  if (aSolarEdge) return 1;
  // Tested before the ranges, so 60 gives 0 decimals while 60.5 gives 1. As 10 and 80 are whole
  // numbers and end here, the inclusive bound below only shows at 0.5 kW.
  if (std::fabs(aPNomKW - std::round(aPNomKW)) < 1e-9) return 0;
  if (aPNomKW <= 0.5) return 3;
  if (aPNomKW <= 10) return 2;
  if (aPNomKW <= 80) return 1;
  return 0;
}

void InverterMainPageRules(TGridInverter& bInverter, tInverterEditCause aCause) {
  if (!bInverter.Converter) return;
  TConverter& c = *bInverter.Converter;
  // The maximum input current and the minimum voltage at which the nominal power is reached say the same thing:
  // the one the user typed decides the other; a voltage outside the MPP window is no voltage for Pnom.
  if (aCause == tInverterEditCause::IMaxInput) {
    c.Vmpp_PMax = bInverter.Vmpp_PMax_From_IMax(c.IMaxPerMPPT);
    // An undefined voltage means that the typed current leads to no valid voltage, so the current
    // is cleared as well and the pair stays coherent.
    if (c.Vmpp_PMax <= kConvUndef + 1) c.IMaxPerMPPT = kConvUndef;
  } else if (c.ModeOper == cvMPPT) {
    // The voltage is checked before the current is derived from it, otherwise IMaxPerMPPT would
    // rest on a voltage that is then discarded.
    if (c.VMppMin > c.Vmpp_PMax || c.Vmpp_PMax > c.VMPPMax) c.Vmpp_PMax = kConvUndef;
    c.IMaxPerMPPT = bInverter.IMaxInput(true, false, true);
  }
  // Editing the nominal AC power also ends the default state: the present threshold is then kept
  // as a value of its own.
  if (aCause == tInverterEditCause::PThresh || aCause == tInverterEditCause::PNomAC) c.IsDefaultPThresh = false;
  if (aCause == tInverterEditCause::PThreshDefault) {
    c.PThresh = c.GetPThreshMin();
    c.IsDefaultPThresh = true;
  }
  c.PMaxOUT = std::max(c.PMaxOUT, c.PNomConv);
  if (bInverter.UsesEffic3Voltages()) {
    // Only the maximum is taken from the three voltage profiles; EfficEuro is left as it is in
    // this case.
    c.EfficMax = std::max({c.GetMaxEfficiency(1), c.GetMaxEfficiency(2), c.GetMaxEfficiency(3)});
  } else if (!bInverter.UsesProfilAuto() && c.ProfilPIO != nullptr && c.ProfilPIO->NPtsEff > 0) {
    // Index 0 is the single profile, 1 to 3 are the voltage profiles. A profile without points is
    // skipped above, so that it can't overwrite the efficiencies already given.
    c.EfficMax = c.GetMaxEfficiency(0);
    c.EfficEuro = c.GetEurEfficiency(0);
  }
}

void InverterFinishForOK(TGridInverter& bInverter, const TProfile* aProfilIN, double aEfficMaxIN, double aEfficEuroIN) {
  // A threshold or an efficiency typed on any page changes the automatic profile: built here, not only on the
  // efficiency page, or the run would simulate the profile of the figures at opening. With three input voltages
  // the profiles edited are kept as they are.
  if (bInverter.Converter && !bInverter.UsesEffic3Voltages()) bInverter.Converter->DeriveProfiles();
  if (bInverter.Converter && bInverter.UsesEffic3Voltages()) {
    TConverter& c = *bInverter.Converter;
    // The single profile is given back in its own place: the voltage profile edited last stays as it is.
    c.SetProfilPIOToOwn();
    // Without a profile from the opening the single one keeps its content, but both efficiencies
    // are still put back.
    if (aProfilIN != nullptr) c.ProfilPIO->CopyInst(aProfilIN);
    c.EfficMax = aEfficMaxIN;
    c.EfficEuro = aEfficEuroIN;
  }
  // This comes before the test on unbalanced inputs: clearing the flag here makes a single-MPPT
  // inverter pass through the neutral values below too. Counts or currents left from an earlier
  // unbalanced setting would otherwise remain in the inverter and in the difference report.
  if (!bInverter.IsMultiMPPT()) {
    bInverter.NbMPPT = 1;
    bInverter.SetUnbalanced(false);
  }
  if (!bInverter.IsUnbalanced()) {
    bInverter.IscMaxMain = 0;
    bInverter.IscMaxSec = 0;
    bInverter.NbInputsMain = 1;
    bInverter.NbInputsSec = 1;
  }
}

namespace {

std::string InvDiagNum(double aValue) { return ReStr(aValue, 0, 3); }

// The voltage profiles of one converter, each with its points and the check of its efficiencies.
std::string InvDiagProfiles(const TConverter& aConverter, const char* aSide, const char* aAfter, const char* aNilSide) {
  std::string s;
  for (int n = 1; n <= 3; ++n) {
    const TProfile* p = aConverter.ProfileOf(n);
    if (p == nullptr) {
      s += std::string(aNilSide) + "ProfilPIOV[I]=nil\r\n";
      continue;
    }
    s += std::string(aSide) + "ProfilePioV[" + std::to_string(n) + "]" + aAfter + ", Mode=" + std::to_string(p->Mode) +
         ", NPtsEff=" + std::to_string(p->NPtsEff) + ", NPtsMax=" + std::to_string(p->NPtsMax) + "\r\n" +
         "     EfficEuroV = " + InvDiagNum(aConverter.GetEurEfficiency(n)) +
         ", VerifEfficProfile = " + aConverter.VerifEfficProfile(n).DisplayStr(0) + "\r\n";
  }
  return s;
}

}  // namespace

TInverterDiffReport InverterDiffReport(const TGridInverter& aInverter, const TGridInverter& aInverterIN) {
  TInverterDiffReport r;
  const uint32_t diff = aInverterIN.IsEqualInv(&aInverter, true);
  r.Comparison = "aGInverter.IsEqual = " + HexStrLW(diff, 8) + "\r\n" +
                 "aGInverter.MS_Thresh = " + InvDiagNum(aInverter.MS_Thresh) + "\r\n" +
                 "aGInverterIN.MS_Thresh = " + InvDiagNum(aInverterIN.MS_Thresh) + "\r\n" +
                 "aGInverter.IscMaxMain = " + InvDiagNum(aInverter.IscMaxMain) + "\r\n" +
                 "aGInverterIN.IscMaxMain = " + InvDiagNum(aInverterIN.IscMaxMain) + "\r\n" +
                 "aGInverter.IscMaxSec = " + InvDiagNum(aInverter.IscMaxSec) + "\r\n" +
                 "aGInverterIN.IscMaxSec = " + InvDiagNum(aInverterIN.IscMaxSec);
  // Collects the details; Differences is filled only if something was added, so a difference of
  // another kind shows in the bits of Comparison alone.
  std::string d;
  if ((diff & kInvDiffReals) != 0) {
    d += "Error Bit#10\r\n";
    // Pairs the printed name with a pointer to the member, so that one loop compares and prints
    // both inverters.
    const struct {
      const char* Name;
      double TGridInverter::*Field;
    } reals[] = {{"MS_Thresh = ", &TGridInverter::MS_Thresh},   {"Aux_Thresh = ", &TGridInverter::Aux_Thresh},
                 {"Aux_Loss = ", &TGridInverter::Aux_Loss},     {"Night_Loss = ", &TGridInverter::Night_Loss},
                 {"IscMaxMain = ", &TGridInverter::IscMaxMain}, {"IscMaxSec = ", &TGridInverter::IscMaxSec},
                 {"TanPhiMin = ", &TGridInverter::TanPhiMin},   {"TanPhiMax = ", &TGridInverter::TanPhiMax}};
    for (const auto& f : reals)
      if (std::fabs(aInverter.*f.Field - aInverterIN.*f.Field) > 0.005)
        d += std::string(f.Name) + InvDiagNum(aInverter.*f.Field) + "  " + InvDiagNum(aInverterIN.*f.Field) + "\r\n";
  }
  if ((diff & kInvDiffFeatures) != 0) {
    if (aInverter.NbInputsMain != aInverterIN.NbInputsMain)
      d += "NbInputsMain = " + std::to_string(aInverter.NbInputsMain) + "  " + std::to_string(aInverterIN.NbInputsMain) + "\r\n";
    if (aInverter.NbInputsSec != aInverterIN.NbInputsSec)
      d += "NbInputsSec = " + std::to_string(aInverter.NbInputsSec) + "  " + std::to_string(aInverterIN.NbInputsSec) + "\r\n";
  }
  // The mask covers bits 26 to 29. Only the inverter at opening has to use three voltages: a
  // profile that the edited one lacks is printed as nil.
  if ((diff & (0xFu << 26)) != 0 && aInverterIN.Converter && aInverter.Converter && aInverterIN.Converter->is3Voltages()) {
    d += InvDiagProfiles(*aInverterIN.Converter, "IN: ", "", "IN : ");
    d += InvDiagProfiles(*aInverter.Converter, "OUT: ", " ", "OUT: ");
  }
  if (!d.empty())
    r.Differences = "OnduleurRes.IsEqual = " + HexStrLW(diff, 8) + "\r\n" + "CalculIN = " +
                    HexStrLW(static_cast<uint32_t>(aInverterIN.Calcul), 8) + "\r\n" + "Calcul = " +
                    HexStrLW(static_cast<uint32_t>(aInverter.Calcul), 8) + "\r\n" + d;
  return r;
}

void InverterSelectEditedProfile(TGridInverter& bInverter) {
  if (bInverter.Converter) ConverterSelectEditedProfile(*bInverter.Converter, bInverter.UsesEffic3Voltages());
}

void ConverterSelectEditedProfile(TConverter& c, bool aThreeVoltages) {
  // ProfilPIO may still point at a voltage profile after a change from three voltages to one;
  // editing through it would then alter that voltage profile. A pointer to another existing
  // profile is left alone.
  if (!aThreeVoltages) {
    if (c.ProfilPIO == nullptr || c.ProfilPIO == c.ProfileOf(1) || c.ProfilPIO == c.ProfileOf(2) ||
        c.ProfilPIO == c.ProfileOf(3))
      c.SetProfilPIOToOwn();
    return;
  }
  // A voltage number outside 1 to 3 can't index a profile, so 0 becomes 1. The missing profile is
  // created before ProfilPIO is pointed at it.
  if (c.NoVEff < 1 || c.NoVEff > 3) c.NoVEff = 1;
  if (c.ProfileOf(c.NoVEff) == nullptr) c.NewVoltageProfile(c.NoVEff);
  c.SetProfilPIOToVoltage(c.NoVEff);
}

bool InverterNewEfficiencies(TGridInverter& bInverter) {
  if (!bInverter.Converter) return false;
  TConverter& c = *bInverter.Converter;
  // The automatic mode is set even when the efficiencies turn out plausible and the result is
  // false.
  bInverter.SetBit(kInvBitProfilAuto, true);
  // Example: 97 % maximum with 0 % European gives 95.5 %, while 97 % with 96 % is kept. At a
  // maximum of 70 % or less nothing is corrected.
  if (!(c.EfficMax > 70 && (c.EfficMax - 10 > c.EfficEuro || c.EfficEuro > c.EfficMax - 0.1))) return false;
  c.EfficEuro = c.EfficMax - 1.5;
  (void)c.SetAutoProfileNew(0, false);
  return true;
}

bool InverterAsksRenormalization(const TConverter& aConverter, double aPSeuilA, double aPNomA) {
  // Written as a negation so that the bounds themselves, and a ratio that is not a number, count
  // as outside.
  const auto outside = [](double aRatio, double aLow, double aHigh) { return !(aRatio > aLow && aRatio < aHigh); };
  if (aPNomA > 0) {
    // 1.25 must come out outside: the ratio of 125 to 100 is taken as the nearest decimal says, not a hair under.
    const double r = std::round(aConverter.PNomConv / aPNomA * 1e9) / 1e9;
    if (outside(r, 0.8, 1.25)) return true;
  }
  // A reference of 0 gives no ratio and asks for nothing. From 100 W, a threshold of 140 W (1.4)
  // is accepted and one of 150 W (1.5) asks for renormalization.
  if (aPSeuilA > 0) {
    const double r = std::round(aConverter.PThresh / aPSeuilA * 1e9) / 1e9;
    if (outside(r, 0.5, 1.5)) return true;
  }
  return false;
}

void InverterRenormalize(TGridInverter& bInverter, double aPSeuilA, double aPNomA) {
  if (!bInverter.Converter) return;
  TConverter& c = *bInverter.Converter;
  if (bInverter.UsesEffic3Voltages())
    for (int n = 1; n <= 3; ++n) c.RenormalizeProfil(aPSeuilA, aPNomA, n);
  else
    c.RenormalizeProfil(aPSeuilA, aPNomA, 0);
}

void InverterPlotScaleStep(double& bMin, double& bMax, bool aUpperEnd, int aSteps) {
  const double range = bMax - bMin;
  if (!(range > 0)) return;
  // The step follows the present range, so steps down and up don't cancel out: from 0 to 100, one
  // step down gives 90 and one step up then gives 99. Ten steps down at once stop at 10.
  const double step = range / 10;
  if (aUpperEnd)
    bMax = std::max(bMax + aSteps * step, bMin + step);
  else
    bMin = std::min(bMin + aSteps * step, bMax - step);
}

void InverterInputsRules(TGridInverter& bInverter, tInverterInputsCause aCause) {
  TGridInverter& inv = bInverter;
  // Only a count of 1 is raised when the box is ticked, so an inverter that already has 4 MPPT
  // inputs keeps them.
  if (aCause == tInverterInputsCause::MultiMPPTBox) {
    if (!inv.IsMultiMPPT())
      inv.NbMPPT = 1;
    else if (inv.NbMPPT == 1)
      inv.NbMPPT = 2;
  }
  // Has to precede the next test, which drops the unbalanced inputs once multi-MPPT is cleared.
  if (aCause == tInverterInputsCause::NbMPPTEdit && inv.NbMPPT == 1) inv.SetMultiMPPT(false);
  if (!inv.IsMultiMPPT() || inv.GetBit(kInvBitSolarEdge)) inv.SetUnbalanced(false);
  if (inv.IsUnbalanced()) {
    inv.NbMPPT = 2;
    inv.SetBit(kInvBitStringInv, false);
    // Example: 2 main inputs and 1 secondary input give 3 DC inputs.
    inv.NbInputs = inv.NbInputsMain + inv.NbInputsSec;
  }
}

// Example: a cos phi of 0.95 gives -0.329 leading and +0.329 lagging; 1 gives 0 in both. Values
// above 1 have no arc cosine and yield NaN.
double InverterTanPhiLeading(double aCosPhi) { return std::tan(-std::acos(aCosPhi)); }
double InverterTanPhiLagging(double aCosPhi) { return std::tan(std::acos(aCosPhi)); }

TInverterCosPhi InverterCosPhiAtOpening(TGridInverter& bInverter) {
  // The sign is changed in the inverter itself, not just for display. The small margin leaves a
  // value of 0 untouched.
  if (bInverter.TanPhiMin > 1e-9) bInverter.TanPhiMin = -bInverter.TanPhiMin;
  return {TGridInverter::CosPhi(bInverter.TanPhiMin), TGridInverter::CosPhi(bInverter.TanPhiMax)};
}

void InverterOutputRules(TGridInverter& bInverter, tInverterOutputCause aCause, TInverterCosPhi& bCosPhi) {
  TGridInverter& inv = bInverter;
  // Only the counterpart of the edited value is recomputed, so the figure just typed is not
  // altered by rounding on the way back. After a paste the inverter's tan phi values are the
  // source for both.
  switch (aCause) {
    case tInverterOutputCause::TanPhiMin: bCosPhi.Min = TGridInverter::CosPhi(inv.TanPhiMin); break;
    case tInverterOutputCause::TanPhiMax: bCosPhi.Max = TGridInverter::CosPhi(inv.TanPhiMax); break;
    case tInverterOutputCause::CosPhiLead: inv.TanPhiMin = InverterTanPhiLeading(bCosPhi.Min); break;
    case tInverterOutputCause::CosPhiLag: inv.TanPhiMax = InverterTanPhiLagging(bCosPhi.Max); break;
    case tInverterOutputCause::Paste:
      bCosPhi.Min = TGridInverter::CosPhi(inv.TanPhiMin);
      bCosPhi.Max = TGridInverter::CosPhi(inv.TanPhiMax);
      break;
    default: break;
  }
  // The apparent power is set only when the box is ticked, so a later refresh respects another
  // choice; without a power factor it is cleared whatever the cause.
  if (aCause == tInverterOutputCause::PowerFactorBox && inv.HasPowerFactor()) inv.SetBit(kInvBitPNomApparent, true);
  if (!inv.HasPowerFactor()) inv.SetBit(kInvBitPNomApparent, false);
  if (!inv.Converter) return;
  TConverter& c = *inv.Converter;
  // Raised first, because the overpower test on the next line judges the corrected maximum.
  c.PMaxOUT = std::max(c.PMaxOUT, c.PNomConv);
  if (!c.HasValidPMaxOut()) inv.SetBit(kInvBitPNomOverload, false);
  (void)c.VerifAndCorrectsTPLim();
}

bool RemarksSayBipolar(const std::vector<std::string>& aRemarks) {
  for (const std::string& line : aRemarks) {
    std::string low = line;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (low.find("bipolar") != std::string::npos || low.find("bi-polar") != std::string::npos) return true;
  }
  return false;
}

}  // namespace tarvik
