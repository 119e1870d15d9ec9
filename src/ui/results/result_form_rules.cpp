/*
 * Computes, apart from any window, the texts and choices shown for a simulated variant: production
 * figures, period, sub-array rows, offered graphs and panel sizes. The free functions hand back
 * strings or plain structs, and a field stays empty where the variant lacks the component behind
 * it. SubArrayRows branches on the system kind and passes pumping on to PumpingRows, while
 * OfferedGraphs filters the run's plots through IsOfferedGraph. The two gates hold state: the time
 * of the last accepted redraw, on a clock the caller supplies.
 */
#include "ui/results/result_form_rules.h"

#include <algorithm>
#include <cmath>

#include "base/environment/analytics.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/tags/enum_labels.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Year 90 is the year of generic meteo data (a typical year of no calendar).
constexpr int kGenericYear = 90;
// Shared by ProductionText and SpecificProdUnit so that both units turn yearly at the same length:
// 360 days is still a plain period, 361 is a year.
constexpr int kYearlyPeriodDays = 360;

// Strips blanks only, not tabs. "  25.3" has its first non-blank at 2 and its last at 5, so 4
// characters are kept; a string of blanks gives an empty one.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// The limit is tested on the unrounded energy, so 19999.7 is still written in kWh, while 25340
// becomes 25.34 MWh and is written as 25.3.
TFigureText ProductionText(double aEnergykWh, int aDays) {
  TFigureText t;
  if (aEnergykWh < 20000) {
    t.Value = ReStr(aEnergykWh, 0, 0);
    t.Unit = TUnits::UName(uikWh);
  } else {
    t.Value = Trimmed(ReStrSignif(aEnergykWh / 1000, 8, 3, 1));
    t.Unit = TUnits::UName(uiMWh);
  }
  if (aDays > kYearlyPeriodDays) t.Unit += "/" + T("UnitIdent_Year");
  return t;
}

std::string SpecificProdUnit(int aDays) {
  return aDays > kYearlyPeriodDays ? T("kWh_kWp_year") : T("UnitIdent_kWh_kWp");
}

std::string SpecificInvestmentText(double aInstallCost, double aPNomkWp) {
  // Written as a negated comparison so that a NaN power is turned away along with zero and
  // negative ones. A cost of 15000 for 10 kWp gives 15000 / 10000 = 1.5 per Wp.
  if (!(aPNomkWp > 0)) return {};
  return ReStrSignif(aInstallCost / (aPNomkWp * 1000), 0, 3, 2);
}

std::pair<std::string, std::string> SimulDatesText(const TDate& aBeg, const TDate& aEnd) {
  // Both ends must be in the generic year; with a single one there, the years are written out and
  // the note is dropped.
  const bool generic = aBeg.Year == kGenericYear && aEnd.Year == kGenericYear;
  const char* format = generic ? "dd/mm" : "dd/mm/yy";
  const bool us = ThreadGlobalVars().IsDateUS;  // the month first where the user's dates are so written
  const std::string text =
      T("Date1ToDate2", {DateStr(aBeg, format, us, '/', ':'), DateStr(aEnd, format, us, '/', ':')});
  return {text, generic ? "(" + T("GenericMeteoData") + ")" : std::string()};
}

namespace {

std::string ModelOf(const TCommercial* aCommercial) { return aCommercial != nullptr ? aCommercial->Model : std::string(); }

void PumpingRows(const TVCalcul& aVariant, const TSysteme* aRunSystem, const TSubArray& aSub, const TUnits& aUnits,
                 TSubArrayRows& bRows) {
  // Set before the needs are looked up: without water needs the panel still switches to the
  // pumping rows, with empty texts.
  bRows.PumpingLeft = true;
  if (const TWaterUse* water = aVariant.UserNeeds ? aVariant.UserNeeds->WaterUse.get() : nullptr) {
    bRows.Left[0] = {T("AverHead", toCapital), ReStr(water->HeadAn / aUnits.MultH(), 0, aUnits.NDecH(2)),
                     aUnits.UNameH(false)};
    // Per day in the day twin of the pumped-volume unit, whatever period the unit chosen has (m3/month: m3/day).
    bRows.Left[1] = {T("AvWaterNeeds", toCapital),
                     ReStr(water->FlowAn / aUnits.MultVDay(), 0, aUnits.NDecVDay(2)), aUnits.UNameV(false, true)};
  }
  const TSysteme& system = *aVariant.Systeme;
  // A variant read from its file may not hold its pump object; the run that made the results has read it.
  const TObjPV* named = system.Pump ? system.Pump.get() : aRunSystem != nullptr ? aRunSystem->Pump.get() : nullptr;
  // The cast gives null both for a missing pump and for a component of another class; the first
  // two rows then stay empty.
  if (const auto* pump = dynamic_cast<const TPump*>(named)) {
    bRows.Right[0] = {T("Pump", toCapital) + ": ", ModelOf(pump->Commercial.get()), {}};
    const std::string power = ReStr(pump->PNom_HMax, 0, 0);
    const int n = system.NPumps();
    // With several pumps the value holds count, power and "W" together, so the unit field is left
    // empty; a single pump keeps "W" in the unit field.
    bRows.Right[1] = n == 1 ? TPanelRow{T("NomPower", toCapital), power, " W"}
                            : TPanelRow{T("Power", toCapital),
                                        std::to_string(n) + " " + T("UnitsOf") + " " + power + " W", {}};
  }
  bRows.Right[2] = {T("SystemType", toCapital), PmpSystLayoutText(system.PmpSystLayout), {}};
  if (const auto* control = dynamic_cast<const TPmpController*>(aSub.Controller.get()))
    bRows.Right[3] = {T("Configuration", toCapital), TypeRegulPmpText(control->TypeRegulPmp), {}};
}

}  // namespace

TModuleMpp ModuleMppAtStc(TSubArray& aSub) {
  TPVModule* m = aSub.PVModule.get();
  if (m == nullptr) return {};
  (void)m->PMaxPV(1000, 25, 1, 1e-5);
  // PMaxPV leaves the point it finds in the module itself, so VMax and IMax are read only after
  // the call. This is why the sub-array is taken as non-const.
  return {m->VMax, m->IMax};
}

TSubArrayRows SubArrayRows(const TVCalcul& aVariant, const TSysteme* aRunSystem, const TSubArray& aSub,
                           const TUnits& aUnits) {
  TSubArrayRows r;
  const TSysteme* system = aVariant.Systeme.get();
  if (system == nullptr) return r;
  switch (aVariant.GetSystemType()) {
    case stGrid:
      if (const TGridInverter* inverter = aSub.Inverter.get()) {
        r.Right[0] = {T("Inverter", toCapital), ModelOf(inverter->Commercial.get()), {}};
        if (inverter->Converter)
          // Without the field's padding: the value lines up with the others of its left-aligned column.
          r.Right[1] = {T("InvUnitPower"), ReStrSignif(inverter->Converter->PNomConv, 0, 3, 1),
                        " " + TUnits::UName(uikW)};
      }
      // Outside the inverter test: the count comes from the sub-array and is shown even when no
      // inverter is held.
      r.Right[2] = {T(aSub.UsesMultiMPPT() ? "NbOfMPPTInputs" : "NbOfInv"),
                    std::to_string(aSub.UsesMultiMPPT() ? aSub.NInvMPPT : aSub.NInverter), {}};
      break;
    case stBattery: {
      const auto* battery = dynamic_cast<const TBattery*>(system->Batterie.get());
      // A missing battery model leaves this value empty, but the voltage and capacity below come
      // from the system and are still written.
      r.Right[0] = {T("Battery", toCapital) + ": ", battery != nullptr ? ModelOf(battery->Commercial.get()) : "", {}};
      r.Right[1] = {T("BatteryVoltage", toCapital), ReStr(system->VNomBatt(), 0, 0), " " + TUnits::UName(uiV)};
      r.Right[2] = {T("TotalCapacity", toCapital), ReStr(system->CNomBatt(), 0, 0), " " + TUnits::UName(uiAh)};
      break;
    }
    case stPumping:
      PumpingRows(aVariant, aRunSystem, aSub, aUnits, r);
      break;
    default:
      break;  // a DC grid's converters are no single model: the column stays empty
  }
  return r;
}

int SimulDays(const TDate& aBeg, const TDate& aEnd) { return TDateDayDiff(aEnd, aBeg); }

bool IsOfferedGraph(tPlotDefault aValue, tSystemType aKind) {
  // The same list the run installs as the kind's predefined plots.
  const std::vector<tPlotDefault> offered = DefaultPlotsOf(aKind);
  // The loss diagram and the "none" value are refused even if the kind's list holds them.
  return aValue != tPlotDefault::pdNone && aValue != tPlotDefault::pdLossDiagr &&
         std::find(offered.begin(), offered.end(), aValue) != offered.end();
}

std::vector<TGraphOffer> OfferedGraphs(const TSimulPlotSet& aPlots, tSystemType aKind) {
  std::vector<TGraphOffer> v;
  // Plots are numbered from 1, so the loop runs to Count() inclusive, and the order of the offers
  // is the order of the plots.
  for (int n = 1; n <= aPlots.Count(); ++n) {
    const TSimulPlot& p = *aPlots.SimulPlot(n);
    if (IsOfferedGraph(p.PlotDefault, aKind)) v.push_back({p.Comment, p.PlotDefault});
  }
  return v;
}

TGraphPrefs GraphPrefsOf(tSystemType aKind) {
  using enum tPlotDefault;
  switch (aKind) {
    case stGrid:
      return {"Grid", {pdI_O, pdPR, pdDistrESyst, pdTArrayvsGlobEff}};
    case stDCGrid:
      return {"DCG", {pdI_O, pdPR, pdDistrEArray, pdTArrayvsGlobEff}};
    case stBattery:
      return {"Batt", {pdI_O, pdPR, pdDistrEArray, pdTArrayvsGlobEff}};
    case stPumping:
      return {"Pump", {pdI_OFlowD, pdPR, pdDistrEArray, pdTArrayvsGlobEff}};
    default:
      // A kind without its own entry gets the grid's four graphs, and the empty prefix tells the
      // caller that the choices are not kept.
      return {"", {pdI_O, pdPR, pdDistrESyst, pdTArrayvsGlobEff}};
  }
}

bool AcceptedGraphValue(int aValue) { return aValue >= 0 && aValue <= static_cast<int>(tPlotDefault::pdLast); }

// The delay must be exceeded, not just reached. Started at 1000, a redraw is refused at 1500 and
// accepted at 1501; the next one is refused up to 1701 and accepted from 1702. A refused call
// changes nothing, so frequent asking does not push the next redraw back.
bool TLiveRedrawGate::Due(int64_t aNowMs) {
  if (fDelay >= 0 && aNowMs - fLast <= fDelay) return false;
  fDelay = kNextDelayMs;
  fLast = aNowMs;
  return true;
}

// After SimulationStarted the zero in fLast lets the first drawing through at once. Drawn at 5000,
// the graph is then refused up to 8000 and due again from 8001.
bool TCostlyGraphGate::Due(int64_t aNowMs) {
  if (fLast != 0 && fDelay >= 0 && aNowMs - fLast <= fDelay) return false;
  // A clock that reads 0 would look like "never drawn": the drawing is recorded one millisecond later.
  fLast = std::max<int64_t>(aNowMs, 1);
  return true;
}

TGraphSizes RecenterSizes(int aWidth, int aHeight) {
  // Rounded to the nearest, halves to even.
  auto half = [](int x) { return static_cast<int>(std::nearbyint((x - 6) / 2.0)); };
  // A width of 807 gives 801 / 2 = 400.5 and so 400, while 809 gives 401.5 and so 402. Sizes are
  // not clamped: a height of 0 gives -3.
  return {half(aHeight), half(aWidth)};
}

void RecordRunInStatistics(TAnalytics* aAnalytics, bool aAborted, uint32_t aDurationMs) {
  if (aAnalytics == nullptr) return;
  if (aAborted) {
    (void)aAnalytics->AddAction("AbortSimul");
    return;
  }
  const TAnalyticsStep step = aAnalytics->AddAction("EndSimul");
  // The duration hangs on the step returned by "EndSimul", so that action is recorded first.
  // Dividing by 1000.0 keeps the fraction for the rounding: 12500 ms is 12.5 s and is recorded as
  // 13.
  aAnalytics->AddCustomDimension(step, acdSimulationDuration, static_cast<int64_t>(std::llround(aDurationMs / 1000.0)));
  (void)aAnalytics->AddEvent("Simulation", "Simul_End", {}, 1);
}

}  // namespace tarvik::ui
