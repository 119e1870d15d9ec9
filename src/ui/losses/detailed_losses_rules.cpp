#include "ui/losses/detailed_losses_rules.h"

#include <cmath>
#include <cstdio>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_report/array_report.h"
#include "project/array_report/array_texts.h"
#include "project/array_settings/ac_circuit_clean.h"
#include "project/losses/ageing.h"
#include "project/system/system.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"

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

bool ExtendToOtherArrays(TMainArray& bArray, int aKind, int aIndex) {
  const TSubArray* src = bArray.SubArrayEff();
  if (src == nullptr || bArray.NSubArrays() < 2) return false;
  for (int i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray* t = bArray.SubArray(i);
    if (t == nullptr || t == src) continue;
    const TPVModule* m = t->PVModule.get();
    switch (aKind) {
      case 1: t->SetCalculBit(aIndex, src->CalculBit(aIndex)); break;
      case 2: t->SetCalcul2Bit(aIndex, src->Calcul2Bit(aIndex)); break;
      case 3: t->LIDLoss = src->LIDLoss; break;
      case 4:
        if (m != nullptr && m->LidLossF > 1e-9) t->LIDLoss = m->LidLossF;
        break;
      case 5: t->LightSoaking = src->LightSoaking; break;
      case 6:
        if (m != nullptr && m->LightSoak > 1e-9) t->LightSoaking = m->LightSoak;
        break;
      case 8: t->PMismMPP = src->PMismMPP; break;
      // The defaults (9, 11, 22) are each sub-array's own, of its own module and layout, not the source's: its
      // default box is ticked with it, and the next opening of the dialog refreshes a ticked default to its own.
      case 9: t->PMismMPP = t->MPPMismatchDefault(); break;
      case 10: t->PQualityModP = src->PQualityModP; break;
      case 11: t->PQualityModP = t->GetPQualityModP(); break;
      case 21: t->PMismString = src->PMismString; break;
      case 22: t->PMismString = t->StringMismatchDefault(); break;
      default:
        // A kind no caller gives: a developer's slip, said in English as the other developer messages are.
        (void)ShowWarning("Kind " + std::to_string(aKind) + " of the value to extend is not defined",
                          "ExtendToOtherArrays");
        return true;
    }
  }
  return true;
}

bool ExtendToOtherSubArrays(TMainArray& bArray, tSubArrayLossValue aValue) {
  const TSubArray* src = bArray.SubArrayEff();
  if (src == nullptr || bArray.NSubArrays() < 2) return false;
  using namespace sa_bits;
  switch (aValue) {
    case slQuality:
      ExtendToOtherArrays(bArray, 1, kDefaultPQuality);
      return ExtendToOtherArrays(bArray, src->CalculBit(kDefaultPQuality) ? 11 : 10, 0);
    case slMismatchMPP:
      ExtendToOtherArrays(bArray, 1, kDefaultPMismMPP);
      return ExtendToOtherArrays(bArray, src->CalculBit(kDefaultPMismMPP) ? 9 : 8, 0);
    case slStringMismatch:
      ExtendToOtherArrays(bArray, 1, kDefaultPMismString);
      return ExtendToOtherArrays(bArray, src->CalculBit(kDefaultPMismString) ? 22 : 21, 0);
    case slLID:
    case slLightSoaking: break;
  }
  const bool lid = aValue == slLID;
  const int defBit = lid ? kLIDDefault : kLightSoakDefault;
  const int modBit = lid ? kLIDFromModule : kLightSoakFromModule;
  if (src->Calcul2Bit(modBit) && !(lid && src->Calcul2Bit(defBit))) {
    // The module's own figure is each sub-array's own module's: one whose module states none keeps its flags and
    // its value (a "from the module" flag there would stand for a figure that does not exist).
    for (int i = 1; i <= bArray.NSubArrays(); ++i) {
      TSubArray* t = bArray.SubArray(i);
      if (t == nullptr || t == src || !(lid ? t->IsLidLossModDefined() : t->IsLightSoakingModDefined())) continue;
      t->SetCalcul2Bit(defBit, false);
      t->SetCalcul2Bit(modBit, true);
      if (lid) t->SetLidLossEff();
      else t->SetLightSoakingEff();
    }
    return true;
  }
  ExtendToOtherArrays(bArray, 2, defBit);
  ExtendToOtherArrays(bArray, lid ? 3 : 5, 0);
  for (int i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray* t = bArray.SubArray(i);
    if (t == nullptr || t == src) continue;
    t->SetCalcul2Bit(modBit, false);
    // A default copied is the target's own: the same figure on a crystalline module; on another, no LID and no
    // flags, as its own page would leave them (LID is a loss of crystalline cells only).
    if (lid && t->Calcul2Bit(defBit)) t->SetLidLossEff();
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
    const auto hex = [](uint32_t aV) {
      char b[12];
      std::snprintf(b, sizeof b, "%08X", aV);
      return std::string(b);
    };
    const auto bits = [](const TMainArray& aA) {
      return std::to_string(aA.CalculBit(16)) + "/" + std::to_string(aA.CalculBit(20)) + "/" +
             std::to_string(aA.CalculBit(21));
    };
    (void)ShowWarning("IsEqualLosses = " + hex(l) + ", System.IsEqual = " + hex(y) + "\r\n" +
                          "MainArray.Calcul: " + hex(aAtOpen.Calcul) + " -> " + hex(bArray.Calcul) +
                          ", System.Calcul: " + hex(aSystemAtOpen.Calcul) + " -> " + hex(aSystem.Calcul) + "\r\n" +
                          "ACWireNoSect: " + std::to_string(aAtOpen.ACWireNoSect) + " -> " +
                          std::to_string(bArray.ACWireNoSect) + ", ACWireLength: " + ReStr(aAtOpen.ACWireLength, 0, 1) +
                          " -> " + ReStr(bArray.ACWireLength, 0, 1) + "\r\n" + "Calcul bits 16/20/21: " +
                          bits(aAtOpen) + " -> " + bits(bArray),
                      "TDetailedLossesForm.CanClose");
    bArray.SetSimulParEdited();
    WriteLogMsg("IsEqualLosses = " + hex(bArray.IsEqualLosses(aAtOpen)) + ", " + bArray.Comment, "TDetailedLossesForm",
                "CanClose", ltNorm);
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
