// Checks of a grid inverter and recognition of the special architectures named in its commercial texts.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/sub_array_view.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Found anywhere in the text, case ignored, blanks around the text trimmed.
bool Contains(std::string_view text, std::string_view what) {
  // The words searched for are the first argument and the text is the second, so swapping them
  // would reverse the test.
  return SameStrOpt(what, TrimSpaces(text), soIgnoreCase | soTrimLeft | soTrimRight | soContained);
}
// Equal, case and surrounding blanks ignored.
bool Equals(std::string_view a, std::string_view b) {
  return SameStrOpt(a, b, soIgnoreCase | soTrimLeft | soTrimRight);
}

// Stops at the first remark that holds the words; a null pointer or an empty remark list gives
// false, so callers may pass Commercial.get() unchecked.
bool AnyRemarkContains(const TCommercial* c, std::string_view what) {
  if (c == nullptr) return false;
  for (const std::string& r : c->Remarks)
    if (Contains(r, what)) return true;
  return false;
}

// Prefixes the message of a record taken from the reading list with the translated "error while reading".
void PrefixReadingError(tErrorRec& rec) {
  // Changes nothing but the message, so the error code stays that of the original reading error. A
  // record without error or warning is left as it is.
  if (rec.HasErrorOrWarning()) rec.EMessage = T("ErrorWhileReadingFile", 2048) + "\n" + rec.EMessage;
}

// A row applies when region, phases and model all agree; Kind is then the answer of
// SolarEdgeInvKindOld.
struct TSEModelRow {
  bool US;
  tConvertOut Phases;
  std::string_view Model;
  TSolarEdgeInvKindOld Kind;
};

// The models of the older SolarEdge sizing rules; tried from top to bottom, a later match wins.
constexpr std::array kSEModels = {
    TSEModelRow{true, coMono, "SE3000A-US 208V", siMonoUS}, TSEModelRow{true, coMono, "SE3000A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE3800A-US 208V", siMonoUS}, TSEModelRow{true, coMono, "SE3800A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE5000A-US 208V", siMonoUS}, TSEModelRow{true, coMono, "SE5000A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE5000A-US 277V", siMonoUS}, TSEModelRow{true, coMono, "SE6000A-US 208V", siMonoUS},
    TSEModelRow{true, coMono, "SE6000A-US 240V", siMonoUS}, TSEModelRow{true, coMono, "SE6000A-US 277V", siMonoUS},
    TSEModelRow{true, coMono, "SE7000A-US 208V", siMonoUS}, TSEModelRow{true, coMono, "SE7000A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE7000A-US 277V", siMonoUS}, TSEModelRow{true, coMono, "SE7600A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE10000A-US 208V", siMonoUS}, TSEModelRow{true, coMono, "SE10000A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE11400A-US 240V", siMonoUS},
    TSEModelRow{true, coMono, "SE3000H-US", siMonoHDWaveUS}, TSEModelRow{true, coMono, "SE3800H-US", siMonoHDWaveUS},
    TSEModelRow{true, coMono, "SE3800H-US 208V", siMonoHDWaveUS},
    TSEModelRow{true, coMono, "SE5000H-US", siMonoHDWaveUS}, TSEModelRow{true, coMono, "SE6000H-US", siMonoHDWaveUS},
    TSEModelRow{true, coMono, "SE6000H-US 208V", siMonoHDWaveUS},
    TSEModelRow{true, coMono, "SE10000H-US", siMonoHDWaveUS},
    TSEModelRow{true, coMono, "SE7600H-US", siMono7600HUS},
    TSEModelRow{true, coTri, "SE9KUS", siTriUS208},
    TSEModelRow{true, coTri, "SE10KUS", siTriUS480}, TSEModelRow{true, coTri, "SE20KUS", siTriUS480},
    TSEModelRow{true, coTri, "SE30KUS", siTriUS480},
    TSEModelRow{true, coTri, "SE14.4KUS", siTriUS14}, TSEModelRow{true, coTri, "SE43.2KUS Unit", siTriUS14},
    TSEModelRow{true, coTri, "SE33.3K-US", siTriUS33}, TSEModelRow{true, coTri, "SE66.6KUS/SE100KUS Unit", siTriUS33},
    TSEModelRow{false, coMono, "SE2200", siMonoEU}, TSEModelRow{false, coMono, "SE3000", siMonoEU},
    TSEModelRow{false, coMono, "SE3000 (Australia 2.5kVA)", siMonoEU}, TSEModelRow{false, coMono, "SE3300", siMonoEU},
    TSEModelRow{false, coMono, "SE3500", siMonoEU}, TSEModelRow{false, coMono, "SE4000", siMonoEU},
    TSEModelRow{false, coMono, "SE4000-POR", siMonoEU}, TSEModelRow{false, coMono, "SE4000-16A", siMonoEU},
    TSEModelRow{false, coMono, "SE5000", siMonoEU}, TSEModelRow{false, coMono, "SE5000-DEU", siMonoEU},
    TSEModelRow{false, coMono, "SE5500-JP", siMonoEU}, TSEModelRow{false, coMono, "SE6000", siMonoEU},
    TSEModelRow{false, coMono, "SE7300 (Australia)", siMonoEU},
    TSEModelRow{false, coMono, "SE2200H", siMonoHDWave}, TSEModelRow{false, coMono, "SE3000H", siMonoHDWave},
    TSEModelRow{false, coMono, "SE3500H", siMonoHDWave}, TSEModelRow{false, coMono, "SE3680H", siMonoHDWave},
    TSEModelRow{false, coMono, "SE4000H", siMonoHDWave}, TSEModelRow{false, coMono, "SE5000H", siMonoHDWave},
    TSEModelRow{false, coMono, "SE6000H", siMonoHDWave},
    TSEModelRow{false, coMono, "SE5500H-JP", siMono5500HJP},
    TSEModelRow{false, coTri, "SE4K", siTriEU}, TSEModelRow{false, coTri, "SE5K", siTriEU},
    TSEModelRow{false, coTri, "SE7K", siTriEU}, TSEModelRow{false, coTri, "SE8K", siTriEU},
    TSEModelRow{false, coTri, "SE9K", siTriEU}, TSEModelRow{false, coTri, "SE10K", siTriEU},
    TSEModelRow{false, coTri, "SE10.5K-KOR", siTriEU}, TSEModelRow{false, coTri, "SE12.5K", siTriEU},
    TSEModelRow{false, coTri, "SE15K", siTriEU15},
    TSEModelRow{false, coTri, "SE16K", siTriEUGE16}, TSEModelRow{false, coTri, "SE17K", siTriEUGE16},
    TSEModelRow{false, coTri, "SE25K", siTriEUGE16},
    TSEModelRow{false, coTri, "SE27.6K", siTriEU27}, TSEModelRow{false, coTri, "SE55K/SE82.8K Unit", siTriEU27},
    TSEModelRow{false, coTri, "SE33.3K", siTriEU33}, TSEModelRow{false, coTri, "SE66.6K/SE100K Unit", siTriEU33},
    TSEModelRow{false, coTri, "SE25K-JP", siTriJP25},
    TSEModelRow{false, coTri, "SE33.3K-JP", siTriJP33},
};

// Added to the caller's options in the first converter check of VerifGInverter, while the second
// group is passed alone in the later one.
constexpr int32_t kVerifConvFirstGroup = 16;
constexpr int32_t kVerifConvSecondGroup = 8;

}  // namespace

// Returns the first error or warning found, so the order of the steps is their priority. A step
// runs while the record is still clean and, for the checks tied to an error code, while
// aErrCodeBeg has not reached that code; a caller can thus skip earlier checks by passing a higher
// start code.
tErrorRec TGridInverter::VerifGInverter(int32_t aOptions, int32_t aErrCodeBeg) {
  tErrorRec rec;
  // The check also completes the object: a missing NomF is filled in before anything is examined.
  if (NomF.empty()) NomF = NomFDefault();
  if ((aOptions & kVerifInvNoHeader) == 0 && Commercial) rec = Commercial->VerifHeader();
  // An information record counts as clean here, so a later step may replace it by its own result.
  auto clean = [&rec] { return rec.HasNoErrorOrWarning(); };
  if (clean() && aErrCodeBeg < static_cast<int32_t>(efINV_NMPPT_Null) && NbMPPT < 1)
    rec.SetError(efINV_NMPPT_Null);
  // Both current limits are needed once the inputs are unbalanced. The comparison with 1e-9
  // catches zero as well as the negative mark -9999 for undefined.
  if (clean() && aErrCodeBeg < static_cast<int32_t>(efINV_Unbal_IMaxNotDef) && IsUnbalanced() &&
      (IscMaxMain < 1e-9 || IscMaxSec < 1e-9))
    rec.SetError(efINV_Unbal_IMaxNotDef);
  // With a start code equal to efCNV_PnomNull this group still runs, whereas the second group
  // further down does not.
  if (clean() && aErrCodeBeg <= static_cast<int32_t>(efCNV_PnomNull) && Converter)
    rec = Converter->VerifConverter(tErrOptions::FromBits(static_cast<uint32_t>(aOptions | kVerifConvFirstGroup)),
                                    ecNone);
  // Fatal errors kept from reading come after the structural checks and before the frequency
  // warning, which would otherwise hide them.
  if (clean() && (aOptions & kVerifInvTakeReadFatal) != 0 && ErrorList.HasFatalError()) {
    rec = ErrorList.GetNextError(0, esFatal);
    PrefixReadingError(rec);
  }
  // One known frequency is enough; the warning needs all three flags to be unset.
  if (clean() && aErrCodeBeg < static_cast<int32_t>(ewINV_GridFrequNotDef) && !IsGridFrequency50Hz() &&
      !IsGridFrequency60Hz() && !IsGridFrequency17Hz())
    rec.SetError(ewINV_GridFrequNotDef);
  if (clean() && aErrCodeBeg < static_cast<int32_t>(efCNV_PnomNull) && Converter)
    rec = Converter->VerifConverter(tErrOptions::FromBits(kVerifConvSecondGroup), ecNone);
  // Reading warnings come last, so whatever the checks themselves find takes precedence over them.
  if (clean() && (aOptions & kVerifInvTakeReadWarning) != 0 && ErrorList.HasWarning()) {
    rec = ErrorList.GetNextError(0, esWarning);
    PrefixReadingError(rec);
  }
  UpdateEState(rec);
  return rec;
}

// Recomputes the flag from the remarks on each call, so it has to run again after the remarks
// change. Both spellings are accepted, and an inverter without commercial data is not bipolar.
bool TGridInverter::SetBipolar() {
  const bool bipolar =
      AnyRemarkContains(Commercial.get(), "Bipolar") || AnyRemarkContains(Commercial.get(), "Bi-polar");
  SetBit(kInvBitBipolar, bipolar);
  return bipolar;
}

// A pure test that leaves the object as it is, in contrast to IsSolarEdge, which also adapts the
// input data.
bool TGridInverter::HasSolarEdgeArchitecture() const {
  return Commercial && AnyRemarkContains(Commercial.get(), "SolarEdge architecture");
}

// More than a query: it refreshes the flag and, on a match, forces a single MPPT input and
// fixed-voltage operation. When the remark no longer matches, the flag is cleared but the earlier
// values of these fields are not brought back.
bool TGridInverter::IsSolarEdge() {
  SetBit(kInvBitSolarEdge, HasSolarEdgeArchitecture());
  if (GetBit(kInvBitSolarEdge)) {
    // The count and the multi-MPPT flag describe the same fact and are therefore changed together.
    NbMPPT = 1;
    SetMultiMPPT(false);
    if (Converter) Converter->ModeOper = cvDCDC;
  }
  return GetBit(kInvBitSolarEdge);
}

bool TGridInverter::IsSolarEdgeUS() {
  if (!HasSolarEdgeArchitecture()) return false;
  // Case is ignored, so "SE3000 (Australia 2.5kVA)" contains "US" as well; the "AUS" test keeps it
  // out of the US models. "SE5000A-US 208V" passes because the hyphen separates the letters.
  return Contains(Commercial->Model, "US") && !Contains(Commercial->Model, "AUS");
}

// Looks the model up in kSEModels by region, phases and full name. Without the architecture
// remark, without a converter or without a matching row the answer is siNoneOld.
TSolarEdgeInvKindOld TGridInverter::SolarEdgeInvKindOld() {
  if (!HasSolarEdgeArchitecture() || !Converter) return siNoneOld;
  // The trimmed model is stored back, so this query can change the commercial data.
  Commercial->Model = TrimSpaces(Commercial->Model);
  const bool us = IsSolarEdgeUS();
  const tConvertOut phases = Converter->MonoTri;
  // The table has mono and tri rows and no others, so a two-phase or undefined output cannot
  // match.
  if (phases != coMono && phases != coTri) return siNoneOld;
  TSolarEdgeInvKindOld kind = siNoneOld;
  // Names are compared as a whole, since a partial match would confuse "SE3000" with "SE3000H" or
  // "SE25K" with "SE25K-JP", which belong to different kinds.
  for (const TSEModelRow& row : kSEModels)
    if (row.US == us && row.Phases == phases && Equals(Commercial->Model, row.Model)) kind = row.Kind;
  return kind;
}

double TGridInverter::SEPNomRatioMax() const {
  // The SolarEdge rule list lives with the main array of the sub-array served; without it the usual ratio applies.
  double r = 0;
  // A view that answers with zero or a negative ratio is treated like no answer, which keeps the
  // string count below from becoming zero or negative through this factor.
  if (fView != nullptr && fView->SEPNomRatioMax(r) && r > 0) return r;
  return 1.35;
}

// Number of strings needed to carry the largest allowed DC power at nominal voltage, capped by a
// parameter. Zero means that it cannot be computed.
int TGridInverter::SENStringNomPerInverter(double aPMaxString) const {
  // Written as a negated comparison so that a NaN voltage is refused too, before it is used as a
  // divisor.
  if (!Converter || !(Converter->VmppNom > 1e-9)) return 0;
  const double vNom = Converter->VmppNom;
  // Current of one string in amperes, from its power in watts; a power of 1 W or less counts as
  // not given and 15 A is taken.
  const double i = aPMaxString > 1 ? aPMaxString / vNom : 15.0;
  // For 60 kW, ratio 1.35, 750 V and 15 A: 81000 W / 750 V = 108 A, divided by 15 gives 7.2, cut
  // to 7 and raised to 8 strings. An exact quotient also gets one more string.
  const int n = static_cast<int>(std::floor(Converter->PNomConv * SEPNomRatioMax() * 1000 / vNom / i)) + 1;
  int limit = static_cast<int>(std::lround(GlobalParams().GetVal(pi_SENbStringsMax, 10)));
  // This comparison is exact, so case and blanks count here, unlike in the table lookup above.
  if (Commercial && Commercial->Model == "SE330K (690V)") limit *= 2;
  return std::min(n, limit);
}

// A partial match, so the name may be followed by a legal form or a country.
bool TGridInverter::IsHuawei() const { return Commercial && Contains(Commercial->Manufacturer, "Huawei"); }

bool TGridInverter::IsSungrow() const { return Commercial && Contains(Commercial->Manufacturer, "Sungrow"); }

// Extracts parts of the first remark that mentions an AC module. Bit 4 asks for the text between
// "with" and "of", bit 2 for the text after "of", and bit 2 wins when both are given. Bit 1 clears
// the AC module flag if nothing was extracted.
std::string TGridInverter::GetACModule(int aOption) {
  std::string result;
  if (Commercial) {
    for (const std::string& r : Commercial->Remarks) {
      if (r.empty() || (!Contains(r, "ACModule") && !Contains(r, "AC Module"))) continue;
      // In "AC Module (with M1 of ABC)" p is 11 and q is 19: bit 4 takes three characters from 16,
      // trimmed to "M1", and bit 2 takes "ABC)" from 22 and drops the bracket. These two searches
      // respect case, unlike the test for the module words.
      const size_t p = r.find("with");
      const size_t q = r.find("of");
      if (p != std::string::npos && q != std::string::npos) {
        // The condition keeps the unsigned length from wrapping round when "of" stands before or
        // directly at "with".
        if ((aOption & 4) != 0 && q >= p + 5) result = r.substr(p + 5, q - p - 5);
        if ((aOption & 2) != 0) {
          result = r.size() > q + 3 ? r.substr(q + 3, 100) : std::string();
          if (!result.empty() && result.back() == ')') result.pop_back();
        }
        result = TrimSpaces(result);
      }
      // The first remark about an AC module decides, even if it lacks the two keywords; later
      // remarks are not tried.
      break;
    }
  }
  if (result.empty() && (aOption & 1) != 0) SetBit(kInvBitACModule, false);
  return result;
}

// Index 0 stands for the single profile, 1 to 3 for the profiles of the three voltages. Callers
// set flags and efficiencies first, because the rebuild works from the current state.
void TGridInverter::RebuildAutoProfiles() {
  if (!Converter) return;
  if (UsesEffic3Voltages()) {
    for (int j = 1; j <= 3; ++j) (void)Converter->SetAutoProfileNew(j, false);
  } else {
    (void)Converter->SetAutoProfileNew(0, false);
  }
}

// Leaving automatic mode just drops the flag and keeps the present curves as a starting point for
// manual values.
void TGridInverter::SetProfilAuto(bool aUsesProfilAuto) {
  if (UsesProfilAuto() == aUsesProfilAuto) return;
  if (!aUsesProfilAuto) {
    SetBit(kInvBitProfilAuto, false);
    return;
  }
  if (Converter && UsesEffic3Voltages())
    for (int j = 1; j <= 3; ++j) {
      // Taken from the present curves before the rebuild at the end, so that the automatic
      // profiles start from the efficiencies the manual ones had.
      Converter->EfficMaxV[j] = Converter->GetMaxEfficiency(j);
      Converter->EfficEuroV[j] = Converter->GetEurEfficiency(j);
    }
  SetBit(kInvBitProfilAuto, true);
  RebuildAutoProfiles();
}

void TGridInverter::SetCECEfficiency(bool aUsesCECEfficiency) {
  if (UsesCECEfficency() == aUsesCECEfficiency) return;
  SetBit(kInvBitCEC, aUsesCECEfficiency);
  // A manual profile does not depend on this choice, so it is left untouched.
  if (UsesProfilAuto()) RebuildAutoProfiles();
}

// With three voltages the answer belongs to the profile selected by NoVEff; an index outside 1 to
// 3 gives 0, as does a missing converter.
double TGridInverter::GetMaxEfficiency() const {
  if (!Converter) return 0;
  if (!UsesEffic3Voltages()) return Converter->EfficMaxEff(0);
  const int n = Converter->NoVEff;
  return (n >= 1 && n <= 3) ? Converter->EfficMaxEff(n) : 0;
}

double TGridInverter::GetEuroEfficiency() const {
  if (!Converter) return 0;
  if (!UsesEffic3Voltages()) return Converter->EfficEuroEff(0);
  const int n = Converter->NoVEff;
  return (n >= 1 && n <= 3) ? Converter->EfficEuroEff(n) : 0;
}

// Has an effect in automatic mode alone, where the curve is derived from the efficiencies. The
// value must be stored before the profile is rebuilt from it.
void TGridInverter::SetMaxEfficiency(double aMaxEfficiency) {
  if (!UsesProfilAuto() || !Converter) return;
  if (UsesEffic3Voltages()) {
    const int n = Converter->NoVEff;
    if (n < 1 || n > 3) return;
    Converter->EfficMaxV[n] = aMaxEfficiency;
    (void)Converter->SetAutoProfileNew(n, false);
  } else {
    Converter->EfficMax = aMaxEfficiency;
    (void)Converter->SetAutoProfileNew(0, false);
  }
}

// Follows the same conditions as SetMaxEfficiency; with three voltages the selected profile
// changes and the other two stay.
void TGridInverter::SetEuroEfficiency(double aEuroEfficiency) {
  if (!UsesProfilAuto() || !Converter) return;
  if (UsesEffic3Voltages()) {
    const int n = Converter->NoVEff;
    if (n < 1 || n > 3) return;
    Converter->EfficEuroV[n] = aEuroEfficiency;
    (void)Converter->SetAutoProfileNew(n, false);
  } else {
    Converter->EfficEuro = aEuroEfficiency;
    (void)Converter->SetAutoProfileNew(0, false);
  }
}

// Converts between one profile and three in either direction; without a converter or without a
// change it does nothing, not even to the flag.
void TGridInverter::SetEffic3Voltages(bool aUsesEffic3Voltages) {
  if (UsesEffic3Voltages() == aUsesEffic3Voltages || !Converter) return;
  TConverter& c = *Converter;
  if (!aUsesEffic3Voltages) {
    SetBit(kInvBitEffic3V, false);
    c.NoVEff = 0;
    if (UsesProfilAuto()) {
      // The middle voltage represents the inverter when three profiles are reduced to one.
      c.EfficMax = c.EfficMaxV[2];
      c.EfficEuro = c.EfficEuroV[2];
      (void)c.SetAutoProfileNew(0, false);
    } else if (c.ProfilPIOV[2]) {
      // In manual mode there are no efficiencies to rebuild from, so the points of the middle
      // profile are copied.
      TProfile* own = c.NewOwnProfile();
      own->CopyInst(c.ProfilPIOV[2].get());
    }
    return;
  }
  SetBit(kInvBitEffic3V, true);
  for (int j = 1; j <= 3; ++j) {
    // Profiles left from an earlier use of three voltages are kept with their voltages, so
    // switching off and on again does not lose them.
    if (c.ProfilPIOV[j]) continue;
    // Lower limit, middle and upper limit of the MPP range: 200 V to 800 V gives 200, 500 and 800
    // V.
    c.VNomEff[j] = j == 1 ? c.VMppMin : (j == 2 ? (c.VMppMin + c.VMPPMax) / 2 : c.VMPPMax);
    TProfile* p = c.NewVoltageProfile(j);
    if (c.ProfilPIO != nullptr) p->CopyInst(c.ProfilPIO);
  }
  if (UsesProfilAuto())
    for (int j = 1; j <= 3; ++j) {
      // In automatic mode all three curves start from the single pair of efficiencies, including
      // profiles that already existed.
      c.EfficMaxV[j] = c.EfficMax;
      c.EfficEuroV[j] = c.EfficEuro;
      (void)c.SetAutoProfileNew(j, false);
    }
}

}  // namespace tarvik
