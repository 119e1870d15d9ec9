#include "ui/simulation/simulation_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "base/environment/analytics.h"
#include "meteo/meteo.h"
#include "project/batch/batch_simul.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "simulation/output/simul_analytics.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "util/core/log.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/texts.h"
#include "util/core/version_number.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

std::string Folded(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = aText.find_last_not_of(" \t\r\n");
  std::string s(aText.substr(first, last - first + 1));
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool SameDay(const TDate& a, const TDate& b) { return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day; }

// 3 significant digits with at most aMaxDecimals decimals.
std::string Signif3(double x, int aMaxDecimals) {
  return ReStr(x, 0, static_cast<uint8_t>(std::max(SignifDecimals(x, 3, aMaxDecimals), 0)));
}

std::string ModelOf(const TCommercial* aCommercial) { return aCommercial != nullptr ? aCommercial->Model : std::string(); }

}  // namespace

TSimulationOpening SimulationOpening(const TVCalcul& aVariant) {
  return {aVariant.Comment, aVariant.Calcul, aVariant.DateDebSPrev, aVariant.DateFinSPrev};
}

bool SimulationVariantEdited(const TSimulationOpening& aOpening, const TVCalcul& aVariant) {
  // The output file's switch, the optimised run and the optimisation scans change without being an edit; so does
  // the batch mode, which a variant read from file never has.
  constexpr uint32_t kIgnored = (1u << kVCBitSimulFich) | (1u << kVCBitOptimizedSimul) | (1u << kVCBitOptimScans) |
                                (1u << kVCBitBatchUsed);
  if (Folded(aOpening.Comment) != Folded(aVariant.Comment)) return true;
  if (!SameDay(aOpening.DateDeb, aVariant.DateDebSPrev) || !SameDay(aOpening.DateFin, aVariant.DateFinSPrev)) return true;
  return ((aOpening.Calcul ^ aVariant.Calcul) & ~kIgnored) != 0;
}

void PrepareVariantForSimulation(TVCalcul& bVariant) {
  bVariant.SetOptimizedSimul(true);
  const bool oldVersion = bVariant.GetVersion().IsOlderThan(4, 3, 3);
  if (oldVersion || !bVariant.HasValidResults()) {
    bVariant.RAZSimul();
    // Only an old variant's list is rebuilt: without results the list still holds the hourly variables the user
    // chose, and opening the dialog again must not drop that choice.
    if (oldVersion && bVariant.VarList) bVariant.VarList->Clear();
  }
  // A list that only a value asked of it filled (the economic evaluation asks the useful energy of a variant never
  // run) has none of the variables a run keeps: it gets them, or the hourly values offer only what it holds.
  if (bVariant.VarList && bVariant.VarList->HoldsOnlyLookupVariables()) bVariant.CreateDefaultVariables();
  bVariant.SetContextVariables();
  if (bVariant.VarList && bVariant.VarList->NVarHour() == 0) bVariant.VarList->SetDefaultValHour(bVariant.GetSystemType());
  LimitSimulationDates(bVariant);
}

TSimulationToolRules SimulationToolRules(const TVCalcul& aVariant) {
  TSimulationToolRules r;
  const bool measured = aVariant.ObjPVType == pvVCalculMes;
  const tSystemType kind = aVariant.GetSystemType();
  r.Comparisons = measured;
  r.Batch = !measured;
  if (!measured)
    for (tParIdent p : {piTilt, piAzimuth, piPitch, piGCR, piHeight, piTrackPlaneTilt})
      if (aVariant.IsPertinent(p)) {
        r.Optimization = true;
        break;
      }
  r.Ageing = !measured && kind != stBattery;
  r.OutputFile = !aVariant.SimulFich.IsEmpty();
  r.SystemOverview = kind == stGrid || kind == stDCGrid;
  r.Results = aVariant.HasValidResults();
  return r;
}

namespace {

// A pumping system: the water to lift (the needs' yearly head and daily water in the user's units) on the left,
// the pump, how many of them, the system's layout and the controller's regulation on the right. The first two
// left lines keep the array's own figures.
void PumpingSummary(const TVCalcul& aVariant, const TSubArray* aSub, TSimulationSummary& bSummary) {
  const TUnits* units = GlobalUnits.get();
  const TWaterUse* water = aVariant.UserNeeds ? aVariant.UserNeeds->WaterUse.get() : nullptr;
  if (water != nullptr && units != nullptr) {
    bSummary.Left[2] = {T("AverHead", toCapital), ReStr(water->HeadAn / units->MultH(), 0, units->NDecH(2)),
                        units->UNameH(false)};
    bSummary.Left[3] = {T("AvWaterNeeds", toCapital), ReStr(water->FlowAn / units->MultVDay(), 0, units->NDecVDay(2)),
                        units->UNameV(false, true)};
  }
  if (!aVariant.Systeme) return;
  const TSysteme& system = *aVariant.Systeme;
  // A dashboard's variant may not hold its pump yet (the run reads it): its file tells the model and the power.
  std::unique_ptr<TObjPV> read;
  const TObjPV* named = system.Pump.get();
  if (named == nullptr && !TrimSpaces(system.NomFPump).empty() &&
      ReadComponentFile(pvPump, system.NomFPump, aVariant.ProjectFolder(), read).HasNoFatalError())
    named = read.get();
  if (const auto* pump = dynamic_cast<const TPump*>(named)) {
    bSummary.Right[0] = {T("Pump", toCapital) + ": ", ModelOf(pump->Commercial.get()), {}};
    const std::string power = ReStr(pump->PNom_HMax, 0, 0);
    const int n = system.NPumps();
    bSummary.Right[1] = n == 1 ? TSummaryLine{T("NomPower", toCapital), power, "W"}
                               : TSummaryLine{T("Power", toCapital), std::to_string(n) + " " + T("UiSimUnitsOf") + " " + power + " W", {}};
  }
  bSummary.Right[2] = {T("SystemType", toCapital), PmpSystLayoutText(system.PmpSystLayout), {}};
  if (const auto* ctrl = aSub != nullptr ? dynamic_cast<const TPmpController*>(aSub->Controller.get()) : nullptr)
    bSummary.Right[3] = {T("Configuration", toCapital), TypeRegulPmpText(ctrl->TypeRegulPmp), {}};
}

}  // namespace

TSimulationSummary SimulationSummary(const TVCalcul& aVariant) {
  TSimulationSummary s;
  if (aVariant.Projet) s.Project = aVariant.Projet->Comment;
  if (const TGeoSite* site = aVariant.GetSiteEff()) s.Site = site->SiteName;
  if (aVariant.Systeme) s.System = aVariant.Systeme->SystemTypeLStr(2);
  s.Horizon = aVariant.Horizon && aVariant.Horizon->Horizon.InUse() ? aVariant.Horizon->Horizon.HauteurMoyStr(1)
                                                                         : T("FreeHorizon", toCapital);
  if (const TMeteo* meteo = aVariant.GetMeteoEff()) s.GenericYear = meteo->DateDebF.Year == 90 && meteo->DateFinF.Year == 90;

  s.Left.resize(4);
  s.Right.resize(4);
  const TMainArray* array = aVariant.GetMainArray();
  const TSubArray* sub = array != nullptr ? const_cast<TMainArray*>(array)->SubArrayEff() : nullptr;
  if (sub != nullptr) {
    s.Left[1] = {T("UiSimNominalPower"), Signif3(sub->PNomPV(0, 0), 2), TUnits::UName(uikWp)};
    s.Left[2] = {T("UiSimMppVoltage"), ReStr(sub->UNom(), 4, 0), TUnits::UName(uiV)};
    s.Left[3] = {T("UiSimMppCurrent"), Signif3(sub->INom(), 1), TUnits::UName(uiA)};
  }
  switch (aVariant.GetSystemType()) {
    case stGrid:
      if (sub != nullptr && array != nullptr) {
        const TPVModule* module = sub->PVModule.get();
        s.Left[0] = {T("PVModule", toCapital), module != nullptr ? ModelOf(module->Commercial.get()) : std::string(), {}};
        s.Left[1] = {T("UnitPower", toCapital), module != nullptr ? ReStr(module->PNom, 0, 0) : std::string(), "Wp"};
        s.Left[2] = {T("NbModules", toCapital), std::to_string(array->NModuleTot(0)), {}};
        s.Left[3] = {T("ArrayPower", toCapital), Signif3(array->PNomPV(0, 0), 2), TUnits::UName(uikWp)};
        const TGridInverter* inverter = sub->Inverter.get();
        s.Right[0] = {T("Inverter", toCapital), inverter != nullptr ? ModelOf(inverter->Commercial.get()) : std::string(), {}};
        s.Right[1] = {T("UnitPower", toCapital), inverter != nullptr && inverter->Converter ? Signif3(inverter->Converter->PNomConv, 1) : std::string(),
                      TUnits::UName(uikW)};
        const double n = array->NInverterTot();
        const bool fraction = sub->IsMultiMPPT() && n - std::floor(n) > 0.1;
        s.Right[2] = {T("NbInverters", toCapital), ReStr(n, 0, fraction ? 1 : 0), {}};
        s.Right[3] = {T("PNomAC", toCapital), Signif3(array->PNomInvAC(), 2), TUnits::UName(uikWac)};
      }
      break;
    case stBattery:
      if (aVariant.Systeme) {
        const auto* battery = dynamic_cast<const TBattery*>(aVariant.Systeme->Batterie.get());
        s.Left[0] = {T("Battery", toCapital), battery != nullptr ? ModelOf(battery->Commercial.get()) : std::string(), {}};
        s.Left[1] = {T("BatteryVoltage", toCapital), ReStr(aVariant.Systeme->VNomBatt(), 0, 0), TUnits::UName(uiV)};
        s.Left[2] = {T("TotalCapacity", toCapital), ReStr(aVariant.Systeme->CNomBatt(), 0, 0), TUnits::UName(uiAh)};
      }
      break;
    case stPumping:
      PumpingSummary(aVariant, sub, s);
      break;
    case stDCGrid:
      // The DC grid: the left lines but the array's MPP current are left empty. The right column, free, holds what
      // the DC line is fed with: the line's supply voltage, the array's nominal power and its MPP voltage.
      if (aVariant.Systeme)
        s.Right[1] = {T("MainPowerSupplyNominalVoltage", toCapital), ReStr(aVariant.Systeme->VNomAlim, 0, 0),
                      TUnits::UName(uiV)};
      s.Right[2] = s.Left[1];
      s.Right[3] = s.Left[2];
      s.Left[0] = s.Left[1] = s.Left[2] = {};
      break;
    default:
      break;
  }
  return s;
}

bool LimitSimulationDates(TVCalcul& bVariant) {
  const TMeteo* meteo = bVariant.GetMeteoEff();
  if (meteo == nullptr) return false;
  return meteo->SetLimDates(bVariant.DateDebSPrev, bVariant.DateFinSPrev) != 0;
}

bool SetSpecialGraphsDates(TVCalcul& bVariant) {
  if (bVariant.SimulPlots.Lines.empty()) return false;
  TSimulPlotSet set;
  if (!ReadSimulPlotsBlock(bVariant.SimulPlots, set, &bVariant).HasNoFatalError() || set.Plots.empty()) return false;
  bool undated = false;
  for (const auto& p : set.Plots) undated = undated || p->DateDebP.Second == 0 || p->DateFinP.Second == 0;
  if (!undated) return false;
  set.SetDatesSimulPlot(bVariant.DateDebSPrev, bVariant.DateFinSPrev);
  WriteSimulPlotsBlockInPlace(set, bVariant.SimulPlots);
  return true;
}

std::string SimulationDatesMessage(const TVCalcul& aVariant) {
  const TMeteo* meteo = aVariant.GetMeteoEff();
  if (meteo == nullptr) return {};
  return T("TheSourceMeteoDatesFromTo", {DateStr(meteo->DateDebF, "dd/mm/yy"), DateStr(meteo->DateFinF, "dd/mm/yy")}) +
         "\n" + T("YouCanPerformSimulOutside");
}

std::string SimulationBatchFile(const TVCalcul& aVariant) {
  if (!aVariant.IsBatchModeActivated()) return {};
  TBatchSimul settings;
  if (settings.ReadBlock(aVariant.BatchSimul).HasFatalError()) return {};
  return settings.ParamsFileName;
}

void RecordSimulationStart(const TVCalcul& aVariant, bool aBatch) {
  if (!aBatch) {
    RecordRunStart(GlobalAnalytics(), aVariant, "StartSimul");
    return;
  }
  // A batch: what kind of system runs, without the events of a single run.
  TAnalytics* analytics = GlobalAnalytics();
  if (analytics == nullptr) return;
  try {
    StoreRunDimensions(*analytics, analytics->AddAction("StartSimulBatch"), SimulAnalyticsFacts(aVariant, {}));
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("Exception occured while trying to record simulation analytics : ") + e.what(),
                "TSimulation2Form", "OnClickSimulation", ltWarn);
  }
}

bool AskBeforeRun(TVCalcul& bVariant) {
  constexpr int kYes = 6;
  if (bVariant.ShdTableFromOldVersion() && bVariant.ComputeShdTableMessage() == kYes) return true;
  if (!bVariant.HasValidResults()) return true;
  return bVariant.VariantComputedMessage() == kYes;
}

}  // namespace tarvik::ui
