/*
 * Turns a pumping pre-sizing into pump, module and string counts for the variant's system. The
 * variant's site, plane, horizon and water needs are first loaded into the pre-sizing model, whose
 * power and flow then land in the system's PreSizing fields. The adjustment reads those fields
 * with the chosen pump, module and controller, so a pre-sizing has to have run earlier or be asked
 * for with paPreSizing. Proposals go to a defaults structure, and the option bits decide which of
 * them also overwrite the system. The small counting functions at the top hold no state and return
 * at least 1.
 */
#include "tools/presizing/pumping_sizing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/array_settings/controller_settings.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/standalone_sizing.h"

namespace tarvik {

namespace {
// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int NearestPumpCount(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }
}  // namespace

// Truncating and adding one keeps the pumps' total above the nominal flow: 7 m³/h with pumps of 3
// gives 2 + 1 = 3. An exact multiple also gets the extra pump, so 6 with 3 gives 3 too.
int PumpsInParallel(double aFlowNom, double aFlowOnePump) {
  if (!(aFlowOnePump > 0.01) || !std::isfinite(aFlowNom) || aFlowNom < 0) return 1;
  return std::min(static_cast<int>(aFlowNom / aFlowOnePump) + 1, 200);
}

int PumpModulesInSeries(double aVoltage, double aVMppOper) {
  if (!(aVMppOper > 1e-9) || !(aVoltage > 0)) return 1;
  // The target is 1.25 times the pump voltage. Rounding may fall short of it, and the loop adds
  // modules until the shortfall ratio is at most 1.2: for 34 V and modules of 30 V, 42.5 / 30 =
  // 1.42 rounds to 1, which is above 1.2, so 2 are taken.
  int ns = std::max(1, NearestPumpCount(1.25 * aVoltage / aVMppOper));
  while (1.25 * aVoltage / (ns * aVMppOper) > 1.2 && ns < 200) ++ns;
  return ns;
}

// Same scheme as for the voltage, with aK as the oversizing of the current: 10 A, aK 1.3 and
// strings of 8 A give 13 / 8 = 1.63, rounded to 2.
int PumpStrings(double aCurrent, double aIMppOper, double aK) {
  if (!(aIMppOper > 1e-9) || !(aCurrent > 0)) return 1;
  int np = std::max(1, NearestPumpCount(aK * aCurrent / aIMppOper));
  while (aK * aCurrent / (np * aIMppOper) > 1.2 && np < 100) ++np;
  return np;
}

// The smallest number of strings whose power exceeds 1.2 times aPower, up to 5000. For 1000 W with
// 4 modules of 110 W in series, 2 strings give 880 W and 3 give 1320 W, so 3.
int StringsForPower(double aPower, int aSeries, double aPmpp) {
  if (!(aPmpp > 1e-9) || aSeries < 1) return 1;
  int np = 1;
  while (np < 5000 && !(np * aSeries * aPmpp > 1.2 * aPower)) ++np;
  return np;
}

std::vector<tTypeRegulPmp> OfferedControlModes(bool aACMotor, int aPumpsParall) {
  if (aACMotor) return {rpMPPT_ACInv, rpDC_ACInv};
  std::vector<tTypeRegulPmp> modes = {rpNone, rpDirectCpl, rpBooster};
  if (aPumpsParall > 1) modes.push_back(rpCascade);
  for (tTypeRegulPmp m : {rpReconfig, rpMPPT_DCConv, rpDC_DCConv}) modes.push_back(m);
  return modes;
}

int ControlModeHelpTopic(tTypeRegulPmp aMode) {
  switch (aMode) {
    case rpDirectCpl: return 561;
    case rpBooster: return 562;
    case rpCascade:
    case rpDC_Cascade: return 563;
    case rpReconfig: return 564;
    case rpMPPT_DCConv:
    case rpDC_DCConv:
    case rpMPPT_ACInv:
    case rpDC_ACInv: return 565;
    case rpBatteryBuff:
    case rpMPPT_Batt: return 566;
    default: return 553;
  }
}

// Starts from aKept so that a count which cannot be computed keeps its former value. With 48 V
// pumps, 2 in series, on 12 V batteries: 96 / 12 = 8 in series. With 30 A, 2 in parallel and a
// capacity of 100: 5 x 30 x 2 / 100 = 3 in parallel.
TBatteryBufferDefaults BatteryPackAdjust(double aPumpVoltage, int aPumpsSerie, double aPumpCurrent, int aPumpsParall,
                                         double aBatteryVoltage, double aCapNomC10, const TBatteryBufferDefaults& aKept) {
  TBatteryBufferDefaults d = aKept;
  // A battery of no voltage or no capacity divides nothing: that count's proposal stays as it was.
  if (aBatteryVoltage > 1e-9 && std::isfinite(aPumpVoltage))
    d.NBattSerie = std::max(1, NearestPumpCount(aPumpVoltage * aPumpsSerie / aBatteryVoltage));
  if (aCapNomC10 > 1e-9 && std::isfinite(aPumpCurrent))
    d.NBattParall = std::max(1, NearestPumpCount(5 * aPumpCurrent * aPumpsParall / aCapNomC10));
  return d;
}

std::string SetupPumpingPresizing(TVCalcul& bVariant, TDimensPump& bModel) {
  TSysteme* sys = bVariant.Systeme.get();
  if (sys == nullptr) return {};
  if (const TGeoSite* site = bVariant.GetSitePrj() != nullptr ? bVariant.GetSitePrj() : bVariant.GetSiteEff())
    bModel.Site.CopyInst(*site);
  if (const TPlanCapteurs* plane = bVariant.GetPlanCapteurs()) plane->ToOrientParams(0, bModel.Meteo.OrientParams());
  PresizingLendVariantHorizon(bVariant, bModel.Meteo);
  // A fixed seed makes the random daily weather repeat, so the same variant gives the same
  // suggestion each time.
  bModel.RandomSeed = kStandaloneSizingSeed;
  // A copy of the water needs: the pre-sizing may be redone any number of times, the variant's needs stay.
  if (bVariant.UserNeeds && bVariant.UserNeeds->WaterUse) {
    bModel.WaterUse = std::make_unique<TWaterUse>();
    bModel.WaterUse->CopyInst(bVariant.UserNeeds->WaterUse.get());
  }
  // Site, plane and horizon must be in the model by now, as the monthly irradiation is computed
  // from them and the daily values follow from it.
  bModel.CalculMeteo();
  bModel.CalculEIncJour();
  bModel.RequiredLOL = sys->PreSizingPMissing;
  bModel.NJourStock = sys->PreSizingPNJours;
  TDimensPumpPreSizing presizing(bModel);
  return sys->SetPreSizingPumping(presizing);
}

namespace {

// The adjustment's steps; bPosition: the last one reached, for the report of an exception.
std::string AdjustSteps(TVCalcul& bVariant, TPumpPreSizing& bPreSizing, uint32_t aOption, TPumpingDefaults& bDefaults,
                        int& bPosition) {
  std::string text;
  TSysteme* sys = bVariant.Systeme.get();
  TMainArray* array = bVariant.GetMainArray();
  TSubArray* sa = array != nullptr ? array->SubArrayEff() : nullptr;
  if (sys == nullptr || sa == nullptr) return text;
  if (aOption & paPreSizing) text = sys->SetPreSizingPumping(bPreSizing);
  bPosition = 1;
  auto* pump = dynamic_cast<TPump*>(sys->Pump.get());
  if (pump == nullptr || pump->IsNewObj()) return text;
  bDefaults.NPumpsSerie = 1;
  if (aOption & paPumpsSerie) sys->NPumpsESerie = 1;
  bPosition = 2;
  const double stageHead = sys->HeadMaxSyst / std::max<int>(sys->NPumpsWSerie, 1);
  bPosition = 3;
  bDefaults.NPumpsParall = PumpsInParallel(sys->PreSizingFlowRNom, pump->FlowRMax(stageHead));
  bPosition = 4;
  if (aOption & paPumpsParall) sys->NPumpsEParall = static_cast<int16_t>(bDefaults.NPumpsParall);
  // On the water side all pumps stand in parallel, even those wired in series: 2 in series by 3 in
  // parallel make 6. It is refreshed whatever the options, to stay in step with the electrical
  // counts.
  sys->NPumpsWParall = static_cast<int16_t>(sys->NPumpsESerie * sys->NPumpsEParall);
  TPVModule* module = sa->PVModule.get();
  if (module == nullptr || module->IsNewObj()) return text;
  // Uses the counts held by the system, not the proposals: when paPumpsParall is absent, the array
  // is sized for the number of pumps already there.
  const double p = pump->PNom_HNom * sys->NPumpsESerie * sys->NPumpsEParall;
  bPosition = 5;
  const double u = pump->UElecNom() * sys->NPumpsESerie;
  // Without a usable voltage the current is 0, and PumpStrings then answers 1.
  const double i = u > 0.1 ? p / u : 0.0;
  bPosition = 6;
  module->MiseAJourPMax(1000, 25, sa->ProjectDesign());
  bPosition = 7;
  const double pmpp = module->PMppOper;
  int ns = PumpModulesInSeries(u, module->VMppOper);
  int np = PumpStrings(i, module->IMppOper, GlobalParams().GetVal(pi_ArrayPumpCurrRatio, 1.3));
  bPosition = 8;
  const TSAController* ctrl = sa->Controller.get();
  const auto* pmpCtrl = dynamic_cast<const TPmpController*>(ctrl);
  // A module of no power sizes nothing by power: the counts found from the voltages stay.
  if (pmpCtrl != nullptr && ctrl->Converter && pmpp > 1e-9) {
    bPosition = 9;
    const TSizingInputs in = SizingInputsOf(*sa);
    switch (pmpCtrl->TypeRegulPmp) {
      case rpMPPT_DCConv:
      case rpMPPT_Batt:
      case rpMPPT_ACInv:
      case rpMPPT_Batt_ACInv: {
        ns = std::max(1, NModSerieNom(in));
        np = StringsForPower(p, ns, pmpp);
        // Shortens the strings while the voltage stays over 1.2 times the converter's minimum and
        // the power over 1.2 p. The test precedes each step, so the last one may undershoot: with
        // p = 1000 W, 3 strings and 110 W modules, 4 in series (1320 W) drops to 3 (990 W), and
        // the line after the loop restores the fourth if NModSerieMax allows it.
        const int nsMin = NModSerieMin(in);
        while (ns > nsMin && ns * module->VMppOper > 1.2 * ctrl->Converter->VMppMin && np * ns * pmpp > 1.2 * p) --ns;
        if (ns < NModSerieMax(in, 255) && 1.2 * p > np * ns * pmpp) ++ns;
        break;
      }
      case rpDC_DCConv:
      case rpDC_ACInv:
      case rpDC_Batt_ACInv:
        // A fixed-voltage converter leaves no range to search: the series count is the one nearest
        // to its nominal voltage, and only the strings follow the power.
        ns = module->VMppOper > 1e-9 ? std::max(1, NearestPumpCount(ctrl->Converter->VmppNom / module->VMppOper)) : 1;
        np = StringsForPower(p, ns, pmpp);
        break;
      default: break;
    }
  }
  bDefaults.NModSerie = ns;
  bDefaults.NStringCh = np;
  if (aOption & paModSerie) sa->NModSerie = ns;
  if (aOption & paStrings) sa->NStringCh = np;
  bPosition = 10;
  return text;
}

}  // namespace

std::string PumpSystemAdjust(TVCalcul& bVariant, TDimensPump& bModel, uint32_t aOption, TPumpingDefaults& bDefaults) {
  TDimensPumpPreSizing presizing(bModel);
  return PumpSystemAdjust(bVariant, presizing, aOption, bDefaults);
}

std::string PumpSystemAdjust(TVCalcul& bVariant, TPumpPreSizing& bPreSizing, uint32_t aOption,
                             TPumpingDefaults& bDefaults) {
  // Declared outside the try block so that the handler can still read the last step reached.
  int position = 0;
  try {
    return AdjustSteps(bVariant, bPreSizing, aOption, bDefaults, position);
  } catch (const std::exception& e) {
    // The dialog goes on with the counts set so far; the support reads where the adjustment stopped.
    ReportError(std::string(e.what()) + "\nPosition = " + std::to_string(position), "TSystemePumpingForm",
                "AjusteSysteme");
    return {};
  }
}

// Returns false and leaves bDefaults untouched without a valid module and a named controller. A
// universal controller is accepted only when the pump has its own MPPT or DC-DC converter.
bool ControllerRangeDefaults(TSubArray& aSub, const TSysteme& aSys, TPumpingDefaults& bDefaults) {
  const auto* pump = dynamic_cast<const TPump*>(aSys.Pump.get());
  const bool pumpConverts = pump != nullptr && (pump->IntegrPCU == cvMPPT || pump->IntegrPCU == cvDCDC);
  const bool named = aSub.Controller != nullptr && !TrimSpaces(aSub.NomFController).empty();
  const bool validModule = aSub.PVModule != nullptr && aSub.PVModule->IsValidModel();
  if (!validModule || !named || (aSub.UsesUniversalController() && !pumpConverts)) return false;
  bDefaults.NModSerie = NModSerieNom(SizingInputsOf(aSub));
  bDefaults.NStringCh = NModParallMax(aSub);
  return true;
}

void PlannedPowerFromSuggestion(TSubArray& bSub, const TSysteme& aSys) {
  // PreSizingPPNomPV is in W and PNomSizing in kW. A planned power within 0.4 to 2.5 times the
  // suggestion is kept as the user's choice: for 2000 W, anything from 0.8 to 5 kW stays, and 6 kW
  // becomes 2.
  const double x = aSys.PreSizingPPNomPV / 1000;
  if (0.4 * x > bSub.PNomSizing || bSub.PNomSizing > 2.5 * x) bSub.PNomSizing = x;
}

// Also true when no controller is chosen yet. Otherwise the stored name must be the universal
// controller's name for this very mode, so changing the mode can turn the answer to false.
bool WorksWithUniversalController(const TSubArray& aSub, tTypeRegulPmp aMode) {
  const TObjPV* c = aSub.Controller.get();
  return c == nullptr || c->IsNewObj() || aSub.NomFController == GetUniversalNameFromTypeRegulPmp(aMode);
}

}  // namespace tarvik
