#include "ui/losses/detailed_losses_rules.h"

#include <cmath>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_report/array_report.h"
#include "project/array_report/array_texts.h"
#include "project/array_settings/ac_circuit_clean.h"
#include "project/losses/ageing.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/files/path_utils.h"

namespace tarvik::ui {

namespace {
constexpr int kLossMountBits[] = {ma_bits::kMountFree, ma_bits::kMountSemi, ma_bits::kMountInsulated,
                              ma_bits::kMountDomes};
// The loss group of the ageing model in the array's comparison mask.
constexpr uint32_t kAgeingLossGroup = 8192;
}  // namespace

TLossPagesShown LossPagesShown(tSystemType aKind, bool aHasCIS, bool aHasAgeing, bool aFromAgeingTool) {
  TLossPagesShown s;
  if (aFromAgeingTool) {
    s.Shown[lpAgeing] = aHasAgeing;
    return s;
  }
  for (tLossPage p : {lpThermal, lpOhmic, lpModule, lpSoiling, lpIAM, lpSpectral}) s.Shown[p] = true;
  const bool grid = aKind == stGrid;
  s.Shown[lpAuxiliaries] = grid;
  s.Shown[lpUnavailability] = grid;
  s.Shown[lpLightSoaking] = grid && aHasCIS;
  s.Shown[lpAgeing] = aHasAgeing && aKind != stBattery;
  return s;
}

bool IsSubArrayPage(tLossPage aPage) {
  return aPage == lpOhmic || aPage == lpModule || aPage == lpIAM || aPage == lpLightSoaking;
}

bool ExtendToOtherSubArrays(TMainArray& bArray, tSubArrayLossValue aValue) {
  const TSubArray* src = bArray.SubArrayEff();
  if (src == nullptr || bArray.NSubArrays() < 2) return false;
  for (int i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray* t = bArray.SubArray(i);
    if (t == nullptr || t == src) continue;
    switch (aValue) {
      case slQuality:
        t->SetCalculBit(sa_bits::kDefaultPQuality, src->CalculBit(sa_bits::kDefaultPQuality));
        t->PQualityModP = t->CalculBit(sa_bits::kDefaultPQuality) ? t->GetPQualityModP() : src->PQualityModP;
        break;
      case slMismatchMPP:
        t->SetCalculBit(sa_bits::kDefaultPMismMPP, src->CalculBit(sa_bits::kDefaultPMismMPP));
        t->PMismMPP = t->CalculBit(sa_bits::kDefaultPMismMPP) ? t->MPPMismatchDefault() : src->PMismMPP;
        break;
      case slStringMismatch:
        t->SetCalculBit(sa_bits::kDefaultPMismString, src->CalculBit(sa_bits::kDefaultPMismString));
        t->PMismString = t->CalculBit(sa_bits::kDefaultPMismString) ? t->StringMismatchDefault() : src->PMismString;
        break;
      case slLID:
        // As the light soaking: the module's own LID is each sub-array's own module's (a sub-array whose module
        // states none keeps what it had), never the source module's figure under another module.
        if (src->Calcul2Bit(sa_bits::kLIDFromModule) && !src->Calcul2Bit(sa_bits::kLIDDefault)) {
          if (!t->IsLidLossModDefined()) break;
          t->SetCalcul2Bit(sa_bits::kLIDDefault, false);
          t->SetCalcul2Bit(sa_bits::kLIDFromModule, true);
          t->SetLidLossEff();
          break;
        }
        t->SetCalcul2Bit(sa_bits::kLIDDefault, src->Calcul2Bit(sa_bits::kLIDDefault));
        t->SetCalcul2Bit(sa_bits::kLIDFromModule, false);
        t->LIDLoss = src->LIDLoss;
        if (t->Calcul2Bit(sa_bits::kLIDDefault)) t->SetLidLossEff();
        break;
      case slLightSoaking:
        // The module's own gain: each sub-array takes its own module's, when it defines one (a sub-array whose
        // module defines none keeps what it had); else the default or the value typed.
        if (src->Calcul2Bit(sa_bits::kLightSoakFromModule)) {
          if (!t->IsLightSoakingModDefined()) break;
          t->SetCalcul2Bit(sa_bits::kLightSoakDefault, false);
          t->SetCalcul2Bit(sa_bits::kLightSoakFromModule, true);
          t->SetLightSoakingEff();
          break;
        }
        t->SetCalcul2Bit(sa_bits::kLightSoakDefault, src->Calcul2Bit(sa_bits::kLightSoakDefault));
        t->SetCalcul2Bit(sa_bits::kLightSoakFromModule, false);
        t->LightSoaking = src->LightSoaking;
        break;
    }
  }
  return true;
}

void ChooseMounting(TMainArray& bArray, int aBit, bool aTicked) {
  bArray.SetCalculBit(aBit, aTicked);
  for (int b : kLossMountBits)
    if (b != aBit) bArray.SetCalculBit(b, false);
  // Without a ticked box the factors are the user's: UFactorsOfSimul leaves them.
  if (aTicked) bArray.SetUFactors_Defaults(false);
}

void MountingFromFactors(TMainArray& bArray) { bArray.SetDefaults_UFactors(); }

void UnavDaysFromFraction(TSysteme& bSystem) { bSystem.UnavTotDuration = bSystem.UnavFraction * 365.0; }

void UnavFractionFromDays(TSysteme& bSystem) { bSystem.UnavFraction = bSystem.UnavTotDuration / 365.0; }

void UnavShareDurations(TSysteme& bSystem) {
  const int n = bSystem.UnavNbPeriods;
  if (n < 1) return;
  const auto each = static_cast<int32_t>(std::lround(bSystem.UnavTotDuration * 24.0 / n));
  for (int i = 1; i <= n && i <= 5; ++i) bSystem.UnavDuration[i] = each;
}

double WarrantySlope(const TAgeing& aAgeing) {
  const double y1 = aAgeing.ModuleYearWarr[1], y4 = aAgeing.ModuleYearWarr[4];
  if (!(y1 < y4)) return 0;
  return (aAgeing.ModuleWarranty[1] - aAgeing.ModuleWarranty[4]) / (y1 - y4);
}

double AgeingDispersionDefault(double aDefault, bool aOptimizers, double aNModSerieAver) {
  if (!aOptimizers) return aDefault;
  const long n = std::lround(aNModSerieAver);
  return n <= 1 ? 0.0 : n >= 5 ? aDefault : aDefault * static_cast<double>(n - 1) / 4;
}

std::string AgeingModelFileName(const std::string& aNomF, const std::string& aProjectFile) {
  if (VerifNomFich(aNomF, "AGE", false) == 0) return aNomF;
  const std::string project = NomFichSansExt(aProjectFile);
  return project.empty() ? aNomF : project + ".AGE";
}

bool CommitLosses(TMainArray& bArray, const TMainArray& aAtOpen, const TSysteme& aSystem,
                  const TSysteme& aSystemAtOpen, bool aKeepAgeing) {
  if (!bArray.UsesDegradation() && !aKeepAgeing) bArray.Ageing.reset();
  for (int i = 1; i <= bArray.NSubArrays(); ++i)
    if (TSubArray* s = bArray.SubArray(i)) {
      s->PQualityModU = s->PQualityModP;
      s->PQualityModI = s->PQualityModP;
    }
  uint32_t l = bArray.IsEqualLosses(aAtOpen);
  if (l == kAgeingLossGroup) {
    // The mismatch degradation factor is derived from the ageing model's draws: a new draw alone is no edit.
    bArray.DegradMismFactor = aAtOpen.DegradMismFactor;
    l = bArray.IsEqualLosses(aAtOpen);
  }
  const uint32_t y = aSystem.IsEqual(aSystemAtOpen, 0xFFFFFFFFu, true);
  const bool changed = l != 0 || y != 0;
  if (changed) {
    bArray.SetSimulParEdited();
    // The circuit as an edit leaves it: no value of a level switched off. An OK that changed nothing gives the
    // array back as it was.
    CleanACCircuit(bArray);
    // Nor a count of MV transformers where there is none (the dialog's count edit then works no more).
    if (bArray.HasMVTransfoGlob() == 0) bArray.MVNbTransfos = 0;
  }
  // The AC wiring as the dialog leaves it, for the log.
  (void)ACWireLogCheck(bArray);
  WriteLogMsg(ArrayDisplayStr(bArray, 1u << 13), "TDetailedLossesForm", "CommitLosses", ltDev);
  return changed;
}

}  // namespace tarvik::ui
