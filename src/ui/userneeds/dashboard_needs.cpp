/*
 * Opens the needs dialogs on a variant's own objects and reports whether they changed anything.
 * Two null-tolerant predicates match the system to a dialog, and the run functions repeat them
 * before opening one. Pumping systems are diverted to the water dialog.
 */
#include "ui/userneeds/dashboard_needs.h"

#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "ui/userneeds/water_use_form.h"

namespace tarvik::ui {

bool DomesticUseOffered(const TVCalcul* aVariant) {
  return aVariant != nullptr && aVariant->UserNeeds != nullptr && aVariant->Systeme != nullptr &&
         aVariant->Systeme->SystemType == stBattery &&
         (aVariant->UserNeeds->LoadType == ltUnlimited || aVariant->UserNeeds->LoadType == ltHouseHold);
}

bool RunUserNeedsFromDashboard(QWidget* aParent, TVCalcul& bVariant) {
  if (bVariant.UserNeeds == nullptr) return false;
  // A pumping system's needs are water: an electrical load would take their place and leave the run without them.
  if (WaterUseOffered(&bVariant)) return RunWaterUseFromDashboard(aParent, bVariant);
  TUserNeedsForm dlg(aParent);
  return dlg.Execute(*bVariant.UserNeeds) == mrOk && dlg.Changed();
}

bool RunDomesticUseFromDashboard(QWidget* aParent, TVCalcul& bVariant) {
  if (!DomesticUseOffered(&bVariant)) return false;
  TUserNeeds& needs = *bVariant.UserNeeds;
  const tLoadType before = needs.LoadType;
  TDomesticUseForm dlg(aParent);
  // Mode 3, being above 1, shows the "Other profile" button; the uses come from the needs, hence
  // the null.
  const int result = dlg.Execute(3, nullptr, &needs);
  // The second dialog must stay left of the ||: edits already accepted here would otherwise skip
  // it. They still count if it is cancelled.
  if (result == kDomesticUseOtherProfile) return RunUserNeedsFromDashboard(aParent, bVariant) || dlg.Changed();
  if (result != mrOk) return false;
  needs.LoadType = ltHouseHold;
  // Unlimited needs confirmed without editing a figure still count as changed, since the load type
  // switched.
  const bool changed = dlg.Changed() || before != ltHouseHold;
  if (changed) {
    needs.SetSimulParEdited();
    bVariant.SetSimulParEdited();
  }
  return changed;
}

bool WaterUseOffered(const TVCalcul* aVariant) {
  return aVariant != nullptr && aVariant->UserNeeds != nullptr && aVariant->Systeme != nullptr &&
         aVariant->Systeme->SystemType == stPumping;
}

bool RunWaterUseFromDashboard(QWidget* aParent, TVCalcul& bVariant) {
  if (!WaterUseOffered(&bVariant)) return false;
  TWaterUseForm dlg(aParent);
  return dlg.Execute(bVariant) == mrOk && dlg.Changed();
}

}  // namespace tarvik::ui
