// Checks of the user's needs against the system kind, and of the grid storage's strategy and converters.
#include <cmath>
#include <cstdio>

#include "components/converters/converter.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant_checks/variant_checks.h"
#include "util/core/texts.h"

namespace tarvik {

tErrorRec TVariantChecks::VerifUserNeeds(tErrOptions aOptions, TErrorCode) {
  tErrorRec r;
  TUserNeeds* needs = fSource.Needs();
  const tSystemType st = fSource.SystemType();
  if (needs == nullptr) {
    if (st == stBattery || st == stPumping)
      r.SetError(ebUSN_UserNeedsNotDefined, aOptions, T(st == stBattery ? "StandAloneSystem" : "PumpingSystem"));
    return r;
  }
  switch (st) {
    case stGrid:
      if (needs->IsValidUserneeds()) {
        const double perDay = needs->NeedsYear() / 1314.0;
        const int d = perDay < 20 ? 2 : (perDay < 200 ? 1 : 0);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f kWh/", d, perDay);
        r.SetError(eiUSN_SelfConsDefined, {}, buf + T("Day"));
        r.SetSignificant();
      } else {
        r.SetError(eiUSN_SelfConsNotDefined);
        r.SetNotSignificant();
      }
      break;
    case stBattery:
      r.SetSignificant();
      if (!needs->IsValidUserneeds()) {
        r.SetError(efUSN_InvalidUserNeeds, aOptions | tErrOptions(eoAddComm));
        r.SetNotSignificant();
      }
      break;
    case stPumping: {
      r.SetSignificant();
      const TWaterUse* w = needs->WaterUse.get();
      if (w == nullptr || (needs->LoadType != ltWaterNeeds && needs->LoadType != ltWaterHead) ||
          w->FlowValAn() < 0.1 || w->HeadMoyAn() < 0.01)
        r.SetError(efUSN_InvalidWaterNeeds, aOptions | tErrOptions(eoAddComm));
      break;
    }
    default: break;
  }
  needs->UpdateEState(r);
  if (r.HasNoErrorOrWarning() && (r.EState & kStateNotSignificant) == 0) r.SetLEDOn();
  return r;
}

tErrorRec TVariantChecks::VerifGridStorage(tErrOptions aOptions, TErrorCode) {
  tErrorRec r;
  TGridStorage* gs = fSource.Storage();
  const bool dialog = aOptions.Contains(eoDialog);
  if (gs == nullptr || gs->Strategy == gsNoStorage) {
    if (dialog) {
      r.SetError(ebGST_StrategyNotDefined);
    } else {
      r.SetError(eiGST_StrategyNotDefined);
      r.SetNotSignificant();
    }
  } else {
    auto clear = [&r] { return r.HasNoErrorOrWarning(); };
    const tGridStorageStrategy s = gs->Strategy;
    const TUserNeeds* needs = fSource.Needs();
    const bool validNeeds = needs != nullptr && needs->IsValidUserneeds();
    const std::string label = "\"" + std::to_string(static_cast<int>(s)) + "\" ";
    if (s != gsSelfConsumption && s != gsPeakShaving && s != gsWeakGrid)
      r.SetError(efGST_NotYetImplemented, {}, "The " + label);
    else if ((s == gsSelfConsumption || s == gsWeakGrid) && !validNeeds)
      r.SetError(efGST_SelfConsNotDef, {}, label);
    else if (s == gsPeakShaving && validNeeds)
      r.SetError(efGST_StrategyWOSelfCons, {}, label);
    const TSysteme* sys = fSource.System();
    if (clear() && s == gsPeakShaving && sys != nullptr && sys->PLimGrid < 1) r.SetError(efGST_PLimGridNotDef, {}, "");
    if (clear() && (!gs->BattCharger || gs->BattCharger->PNomConv < 0.1)) r.SetError(efGST_PMaxChNotDef, aOptions);
    if (clear() && (!gs->BattInverter || gs->BattInverter->PNomConv < 0.1)) r.SetError(efGST_PMaxDischNotDef, aOptions);
  }
  if (TUserNeeds* needs = fSource.Needs()) needs->UpdateEState(r);
  if (r.HasNoErrorOrWarning() && (r.EState & kStateNotSignificant) == 0) r.SetLEDOn();
  return r;
}

}  // namespace tarvik
