/*
 * Builds report blocks from a set of optional pointers: the public functions add child blocks to
 * the parent they are given and fill them with lines of title, value and unit. They share no state
 * and do not call one another, so their order is the caller's choice. The system kind decides
 * whether a low horizon is shown and which blocks join the PV array in the power summary. Absent
 * objects lead to early returns, zeros or empty texts.
 */
#include "simulation/output/system_report.h"

#include <cmath>
#include <numbers>
#include <string>

#include "project/array/main_array.h"
#include "project/array_report/array_report.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "project/system/unavailability_plot.h"
#include "site/horizon.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// In radians, because the mean horizon height compared with it is in radians.
constexpr double kOneDegree = 0.01745329;

// A power with its unit scaled to its size: the value and the unit as two texts.
void PowerLine(TReportBlockContent& b, const std::string& aTitle, int aKind, double aKW) {
  // Both calls must get the same kind and power: the unit follows the size of the value, so
  // differing arguments could pair a number with the wrong unit.
  b.AddLine(aTitle, EnergyPowerStr(aKind, 0, aKW, true, false), EnergyPowerStr(aKind, 0, aKW, false, true));
}

void BatteryLines(TReportBlockContent& b, const TSysteme& s) {
  // Units in series times units in parallel: 2 and 3 give 6.
  const int n = s.NBattSerie * s.NBattParall;
  b.AddLine(T("NbOfUnits"), std::to_string(n), UnitSingleOrPlural(n));
  b.AddLine(T("Voltage", toCapital), ReStr(s.VNomBatt(), 0, 0), TUnits::UName(uiV));
  b.AddLine(T("Capacity", toCapital), ReStr(s.CNomBatt(), 0, 0), TUnits::UName(uiAh));
}

}  // namespace

void PrintHorizon(const TSystemReportInputs& in, TReportBlockContent& p) {
  const bool standAlone = in.SystemKind == stBattery || in.SystemKind == stPumping;
  // A missing horizon counts as a low one here, so these two kinds return without a block, while
  // the other kinds go on to the free-horizon line.
  if (standAlone && !(in.Horizon != nullptr && in.Horizon->HauteurMoy() > kOneDegree)) return;
  TReportBlockContent& b = p.AddChild(T("Horizon", toCapital), "HorizonSummary");
  if (in.Horizon != nullptr && in.Horizon->IsDefined())
    b.AddLine(T("AverageHeight"), ReStr(in.Horizon->HauteurMoy() * 180 / std::numbers::pi, 0, 1),
              TUnits::UName(uiDeg));
  else
    b.AddLine(T("FreeHorizon"));
}

void PrintTotalSystemPowers(const TSystemReportInputs& in, TReportBlockContent& p) {
  TReportBlockContent& powers = p.AddChild(T("SystemInformation", toCapital), "TotalSystemPower");
  powers.BlockWidth = 99;
  powers.ChildColumns = 2;
  // Shared by the PV line and by the two ratios of the grid case; 0 without an array.
  const double pNom = in.Array != nullptr ? in.Array->PNomPV(0, 0) : 0.0;
  {
    // The inner scope ends this reference before the next child is added, since adding a sibling
    // may move the blocks already there.
    TReportBlockContent& pv = powers.AddChild(T("PVArray"), "TotalPVpower");
    const int n = in.Array != nullptr ? in.Array->NModuleTot(0) : 0;
    pv.AddLine(T("NbOfModules"), std::to_string(n), UnitSingleOrPlural(n));
    PowerLine(pv, T("PNomTotal"), 2, pNom);
  }
  // The PV block is already in place, so without a system the summary still shows the array.
  if (in.Systeme == nullptr) return;
  const TSysteme& s = *in.Systeme;
  switch (in.SystemKind) {
    case stGrid: {
      TReportBlockContent& inv = powers.AddChild(T("Inverters", toCapital), "TotalInvInput");
      const double nInv = in.Array != nullptr ? in.Array->NInverterTot() : 0.0;
      // The count is kept as a double and may have a fraction: 2.6 is printed with its decimal,
      // while the unit word is the one chosen for 3.
      inv.AddLine(T("NbOfUnits"), ReStrCompact(nInv, 1), UnitSingleOrPlural(static_cast<int>(std::nearbyint(nInv))));
      const double pInv = in.Array != nullptr ? in.Array->PNomInvAC() : 0.0;
      const bool kva = in.Array != nullptr && InverterPowerBaseUnit(*in.Array) == uikVA;
      // Kind 6 goes with a kVA base unit and 5 with the rest. The grid limit below chooses from
      // its own flag, so the two lines can differ in unit.
      PowerLine(inv, T("PNomTotal"), kva ? 6 : 5, pInv);
      if (s.UsesPowerLimGrid()) {
        PowerLine(inv, T("GridPowerLimit", toCapital), s.isPMaxGridAppPower() ? 6 : 5, s.PLimGrid);
        // With a grid limit the ratio is taken against that limit instead of the inverter power:
        // 120 kW of PV on a limit of 100 kW gives 1.2. A limit of practically zero leaves the text
        // empty rather than dividing by it.
        inv.AddLine(T("GridLimPNom"), s.PLimGrid > 1e-9 ? ReStr(pNom / s.PLimGrid, 0, 3) : std::string(), {});
      } else {
        inv.AddLine(T("PnomRatio", toCapital), pInv > 1e-9 ? ReStr(pNom / pInv, 0, 3) : std::string(), {});
      }
      if (in.UsesGridStorage && in.GridStorage != nullptr) {
        // The battery pack is a third block beside the PV array and the inverters, hence one more
        // column.
        powers.ChildColumns = 3;
        TReportBlockContent& b = powers.AddChild(T("BatteryPack", toCapital), "TotalBatterySize");
        b.AddLine(JoinWithSepar(T("StorageStrategy"), GridStorageStrategyText(in.GridStorage->Strategy), ":"));
        BatteryLines(b, s);
      }
      break;
    }
    case stDCGrid: {
      TReportBlockContent& dc = powers.AddChild(T("DCGrid"), "TotalDCparams");
      dc.AddLine(T("NominalVoltage"), ReStr(s.VNomAlim, 0, 0), TUnits::UName(uiV));
      // Codes 1 to 3 have a label; with another code the line stays but its value is empty.
      const char* regul = s.TypeRegul == 1 ? "GeneralCut" : s.TypeRegul == 2 ? "CutModuleStrings"
                          : s.TypeRegul == 3 ? "CutModulesSerie" : nullptr;
      dc.AddLine(T("OvervoltageRegulation"), regul != nullptr ? T(regul) : std::string(), {});
      break;
    }
    case stBattery: {
      TReportBlockContent& b = powers.AddChild(T("BatteryPack", toCapital), "TotalBatterySize");
      const auto* batt = s.BatteryModel();
      // The model supplies the technology line alone. Count, voltage and capacity come from the
      // system, so they are printed without a model too.
      if (batt != nullptr) {
        const std::string techno = BattTechnolText(static_cast<TBattTechnol>(batt->BattTechnol()));
        if (!techno.empty()) b.AddLine(T("Technology"), techno, {});
      }
      const int n = s.NBattSerie * s.NBattParall;
      b.AddLine(T("NbOfUnits"), std::to_string(n), T(n == 1 ? "UnitSingle" : "UnitPlural"));
      b.AddLine(T("Voltage", toCapital), ReStr(s.VNomBatt(), 0, 0), TUnits::UName(uiV));
      b.AddLine(T("Capacity", toCapital), ReStr(s.CNomBatt(), 0, 0), TUnits::UName(uiAh));
      break;
    }
    default: break;  // a pumping system shows its PV array only
  }
}

void PrintGridStorage(const TSystemReportInputs& in, TReportBlockContent& p) {
  // The flag is tested as well as the pointer, because a storage object may be present while the
  // variant does not use it.
  if (!in.UsesGridStorage || in.GridStorage == nullptr) return;
  const TGridStorage& g = *in.GridStorage;
  TReportBlockContent& st = p.AddChild(T("Storage", toCapital), "VCSysGridBattery");
  st.BlockWidth = 2;
  st.ChildColumns = 2;
  st.AddLine(T("Kind", toCapital), GridStorageStrategyText(g.Strategy), {});
  if ((g.Strategy == gsSelfConsumption || g.Strategy == gsWeakGrid) && in.Systeme != nullptr &&
      in.Systeme->IsNoGridInjection())
    st.AddLine(T("NoGridReinjection"));
  {
    TReportBlockContent& c = st.AddChild(T("ChargingStrategy", toCapital), "VCSysGridBattChargingStrat");
    // The threshold shown for this strategy is the system's grid limit, in kW, or 0 without a
    // system.
    if (g.ChargingStrategy == csPVaboveThresh)
      c.AddLine(ChargingStrategyText(g.ChargingStrategy),
                ReStr(in.Systeme != nullptr ? in.Systeme->PLimGrid : 0.0, 0, 1), TUnits::UName(uikW));
    else
      c.AddLine(ChargingStrategyText(g.ChargingStrategy));
  }
  st.AddChild(T("DischargingStrategy", toCapital), "VCSysGridBattDischargingStrat")
      .AddLine(DischargingStrategyText(g.DischStrategy));
  if (g.Strategy == gsWeakGrid && g.Unavail() != nullptr) {
    const TUnavailability& u = *g.Unavail();
    // The outage block and its plot join the two strategy blocks, so the layout set above is
    // widened from 2 to 3.
    st.BlockWidth = 3;
    st.ChildColumns = 3;
    TReportBlockContent& b = st.AddChild(T("GridUnavailability", toCapital), "VCSysGridBattUnavail");
    b.BlockWidth = 3;
    b.ChildColumns = 1;
    const int hours = u.NHoursUnavail(0);
    b.AddLine(std::to_string(u.PeriodCount()) + T("Periods", toSpaceBefore));
    b.AddLine(std::to_string(hours) + T("Hours", toSpaceBefore));
    // Share of a year of 8760 hours: 438 hours without grid give 5 percent.
    b.AddLine(ReStr(hours * 100.0 / 8760, 0, 1) + " " + TUnits::UName(uiPCent) + " " + T("OfTime"));
    // The outages month by month beside their counts.
    TReportBlockContent& img = st.AddChild({}, "VCSysGridBattUnavailPlot");
    img.Image = TReportImageSlot{UnavailabilityPlot(u), 1.0, 4.0 / 3.0, 1, -1};
  }
}

}  // namespace tarvik
