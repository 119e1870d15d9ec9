#include "tools/presizing/standalone_sizing.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/converters/converter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/needs/household.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "meteo/meteo.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "tools/presizing/dimens_isole.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Halves to the even number, as every count of the sizing rounds.
int NearestCount(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }

// The system's modification flags the sizing reads: 8 the battery is to be sized again, 9 no battery chosen yet.
constexpr int kSysModifResizeBattery = 8, kSysModifNoBattery = 9;

// The household uses give the model something to search a power for: no error, no warning in their check.
bool NeedsUsable(const TDimensIsole& aModel) {
  return aModel.HouseHoldUses() != nullptr && aModel.PMoyUtile > 0;
}

}  // namespace

int BatteriesInSeries(double aPackVoltage, double aBatteryVoltage) {
  if (!(aBatteryVoltage > 1e-9) || !std::isfinite(aPackVoltage)) return 1;
  return std::max(1, NearestCount(aPackVoltage / aBatteryVoltage));
}

int BatteriesInParallel(double aCapacityAh, double aStringCapacityAh) {
  if (!(aStringCapacityAh > 1e-9) || !std::isfinite(aCapacityAh)) return 1;
  return std::clamp(NearestCount(aCapacityAh / aStringCapacityAh), 1, 5000);
}

double PresizingVoltage(bool aPropose, double aUserVoltage, double aDefaultVoltage) {
  if (aPropose || (aUserVoltage < 12.01 && aDefaultVoltage > 24.01)) return aDefaultVoltage;
  return aUserVoltage;
}

void PresizingLendVariantHorizon(const TVCalcul& aVariant, TMeteoMens& bMeteo) {
  const bool defined = aVariant.Horizon && aVariant.Horizon->Horizon.InUse();
  bMeteo.SetSharedHorizon(defined ? &aVariant.Horizon->Horizon : nullptr);
  bMeteo.TypeCalcul[2] = defined;
}

const TGeoSite* StandalonePresizingSite(const TVCalcul& aVariant) {
  // A meteo file of a whole year sizes with the monthly values of its own site, those the simulation will meet.
  const TMeteo* met = aVariant.GetMeteoEff();
  if (met != nullptr && (met->isFullYear() & 3) != 0 && met->SiteMet.isDefined()) return &met->SiteMet;
  return aVariant.GetSitePrj() != nullptr ? aVariant.GetSitePrj() : aVariant.GetSiteEff();
}

tErrorRec SetupStandalonePresizing(TVCalcul& bVariant, TDimensIsole& bModel) {
  tErrorRec check;
  TSysteme* sys = bVariant.Systeme.get();
  if (sys == nullptr || !bVariant.UserNeeds) return check;
  if (const TGeoSite* site = StandalonePresizingSite(bVariant)) bModel.Site.CopyInst(*site);
  if (const TPlanCapteurs* plane = bVariant.GetPlanCapteurs()) plane->ToOrientParams(0, bModel.Meteo.OrientParams());
  PresizingLendVariantHorizon(bVariant, bModel.Meteo);
  bModel.RandomSeed = kStandaloneSizingSeed;
  TUserNeeds& needs = *bVariant.UserNeeds;
  if (!needs.HouseHoldUses) needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  needs.LoadUtilDomJour();
  bModel.LendHouseHoldUses(needs.HouseHoldUses.get());
  check = needs.HouseHoldUses->VerifHouseHoldUses(4096, ecNone);
  const bool usable = !check.HasErrorOrWarning();
  bModel.CalculPNomPVGlob(7, 0.1);
  // A system read from a file keeps its "no battery yet" flag (every new system starts with it): the battery
  // it names counts as chosen, and its voltage is the user's.
  const bool noBattery = !sys->Batterie || (sys->GetModifBit(kSysModifNoBattery) && TrimSpaces(sys->NomFBattery).empty());
  sys->PreSizingUBattery = PresizingVoltage(noBattery, sys->PreSizingUBattery, bModel.UBatterieDefaut());
  bModel.RequiredLOL = sys->PreSizingLOL;
  bModel.NJourStock = sys->PreSizingNJours;
  bModel.UBatterie = sys->PreSizingUBattery;
  const bool search = usable && NeedsUsable(bModel);
  if (sys->GetModifBit(kSysModifResizeBattery) || sys->PreSizingCapacity < 1e-9 || bModel.CBatteries < 1e-9 ||
      bModel.UBatterie < 1e-9) {
    bModel.CalculBatterie();
    if (search) bModel.CalculPNomPVYears(10);
    sys->RAZModifBit(kSysModifResizeBattery);
    sys->PreSizingCapacity = bModel.CBatteries;
  } else {
    bModel.CBatteries = sys->PreSizingCapacity;
    if (search) bModel.CalculPNomPVYears(10);
  }
  sys->PreSizingPNomPV = bModel.PNomPV_P99;
  if (TMainArray* array = bVariant.GetMainArray())
    if (TSubArray* sa = array->SubArrayEff(); sa != nullptr && sa->PNomSizing < 0.01)
      sa->PNomSizing = sys->PreSizingPNomPV / 1000;
  return check;
}

void StandaloneAdjust(TVCalcul& bVariant, TDimensIsole& bModel, uint32_t aOption, TStandaloneDefaults& bDefaults) {
  TSysteme* sys = bVariant.Systeme.get();
  TMainArray* array = bVariant.GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArrayEff() : nullptr;
  if (sys == nullptr || sa == nullptr) return;
  const bool search = NeedsUsable(bModel);
  if (aOption & saBattery) {
    bModel.CalculBatterie();
    if (search) bModel.CalculPNomPVYears(10);
    sys->PreSizingUBattery = bModel.UBatterie;
    sys->PreSizingCapacity = bModel.CBatteries;
  }
  if (aOption & saPVPower) {
    if (search) bModel.CalculPNomPVYears(10);
    sys->PreSizingPNomPV = bModel.PNomPV_P99;
  }
  const auto* batt = dynamic_cast<const TBattery*>(sys->Batterie.get());
  if ((aOption & (saBattSerieDef | saBattSerieSet | saBattParallDef | saBattParallSet)) && batt != nullptr) {
    const double u0 = bModel.UBatterie;
    // The unit the system puts in series is the battery as the system counts it (a cell, a module or a rack by
    // its category), not the block the battery file describes.
    const int nS = BatteriesInSeries(sys->PreSizingUBattery, batt->VNomCell * batt->MultVoltage(false));
    if (aOption & saBattSerieDef) bDefaults.NBattSerie = nS;
    if (aOption & saBattSerieSet) {
      // Held to the most the batteries-in-series edit takes (1000): a count set here is one the user could type.
      sys->NBattSerie = static_cast<int16_t>(std::min(nS, 1000));
      bModel.UBatterie = sys->VNomBatt();
      if (std::fabs(bModel.UBatterie - u0) > 1) {
        bModel.CalculBatterie();
        if (search) bModel.CalculPNomPVYears(10);
        sys->RAZModifBit(kSysModifResizeBattery);
        sys->PreSizingCapacity = bModel.CBatteries;
        sys->PreSizingPNomPV = bModel.PNomPV_P99;
      }
    }
    const int nP = BatteriesInParallel(sys->PreSizingCapacity, batt->CapacityEffGlob(1, kBattNaN, kBattNaN));
    if (aOption & saBattParallDef) bDefaults.NBattParall = nP;
    if (aOption & saBattParallSet) sys->NBattParall = static_cast<int16_t>(nP);
  }
  sa->NInverter = std::max(sa->NInverter, 1);
  const TSAController* ctrl = sa->Controller.get();
  if ((aOption & 0xF00u) && ctrl != nullptr) {
    int n = 1;
    if (ctrl->IsUniversal()) {
      n = 1;
    } else if (ctrl->HasConverter()) {
      n = NInverterNom(*sa, 0, 1, 0, 1.25);
    } else if (sa->PVModule && ctrl->IMax_ChargeSpec > 1e-9) {
      // A charge controller without converter: enough controllers for the array's current.
      n = static_cast<int>(sa->PVModule->Imp * sa->NStringCh / ctrl->IMax_ChargeSpec) + 1;
    }
    n = std::max(n, 1);
    if (aOption & saCtrlDef) bDefaults.NControllers = n;
    if (aOption & saCtrlSet) sa->NInverter = n;
  }
  sa->NModSerie = std::max(sa->NModSerie, 1);
  sa->NStringCh = std::max(sa->NStringCh, 1);
  const TPVModule* module = sa->PVModule.get();
  if (module == nullptr || !module->IsValidModel()) return;
  const TSizingInputs in = StandaloneSizingInputs(*sa, batt != nullptr ? sys->VNomBatt() : 0.0);
  const bool universal = ctrl != nullptr && ctrl->IsUniversal();
  const int m = universal ? sa->NModSerie : std::max(1, NModSerieNom(in));
  if (aOption & saSerieDef) bDefaults.NModSerie = m;
  if (aOption & saSerieSet) sa->NModSerie = m;
  int p = 1;
  if ((in.UsesPlannedPower && sa->PNomSizing > 0.001) || (in.UsesPlannedArea && sa->AreaSizing > 0.001)) {
    p = NModParallMax(*sa);
  } else {
    const int s = (aOption & saSerieDef) ? m : sa->NModSerie;
    const double stringPower = module->PNom * s;
    p = stringPower > 1e-9 ? std::max(1, NearestCount(sys->PreSizingPNomPV / stringPower)) : 1;
  }
  p = std::max(p, 1);
  if (aOption & saStringsDef) bDefaults.NStringCh = p;
  if (aOption & saStringsSet) sa->NStringCh = p;
  WriteLogMsg("aOptions = " + HexStrLW(aOption) + "\r\nlNModSerieDef = " + IntStr(m) + ", NModSerie = " +
                  IntStr(sa->NModSerie) + "\r\nlNModParallDef = " + IntStr(p) +
                  ", NStringCh = " + IntStr(sa->NStringCh),
              "SystemeBattForm", "AjusteSysteme", ltNorm);
}

TSizingInputs StandaloneSizingInputs(const TSubArray& aSubArray, double aPackVoltage) {
  TSizingInputs in = SizingInputsOf(aSubArray);
  // Modules in series of a charge controller follow the battery pack's voltage.
  in.VBatteryNom = aPackVoltage;
  return in;
}

}  // namespace tarvik
