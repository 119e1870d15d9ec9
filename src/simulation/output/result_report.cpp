/*
 * Builds the result sections of a variant's report as trees of blocks holding label, value and
 * unit lines. The two result printers first read the figures of the whole period into one TResults
 * record, then choose one energy display from the useful energy, and lay out lines according to
 * the system kind; pumping systems branch off early to blocks shared by both. The percentile
 * section works apart from these, from its own evaluation record and not from the simulation's
 * list. Figures are held in kWh and scaled only when written. The user's unit preferences are read
 * but not changed.
 */
#include "simulation/output/result_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "project/project/p50_p90.h"
#include "project/project/p50_p90_plot.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr int kYear = 14;  // value number of the whole simulated period

// The values the result sections read, for the whole simulated period.
struct TResults {
  double F = 1;  // factor from the simulated period to a year
  double EU = 0, EA = 0, EUs = 0, EM = 0, EX = 0, EAp = 0, PR = 0, SF = 0, EB = 0, FU = 0, LOL = 0;
  double SOWc = 0, SOWs = 0, W = 0, WU = 0, WM = 0, HP = 0, EP = 0, ET = 0, EMPP = 0, EH = 0;
};

// The water volumes in the user's preferred pumped-volume unit, as a total. The report reads the preferences and
// leaves the program's current display units (volume, head, flow) as they are: a report may be made on a worker
// while the windows and other runs read them.
tUnitIdent PumpedVolumeUnit() { return GlobalUnits ? TUnits::UnitGlob(GlobalUnits->VolPmpUnitPref) : uim3; }

// Reads everything in one place so that both printers show the same numbers. Energies are asked
// for in MJ and divided by 3.6 to get kWh (3600 MJ gives 1000 kWh), or asked for directly in kWh.
TResults ReadResults(TVarSimulList& L) {
  auto v = [&L](TVarIdent id, tVarAcc acc, tUnitIdent unit) {
    // The whole "or" expression is the condition: the useful energy and the measured time are read
    // even when the list does not report them, any other absent variable gives 0. That 0 is what
    // later hides optional lines.
    return L.Contains(id) || id == viEUseful || id == viTMeas ? L.ValueN(id, kYear, acc, unit, 1.0) : 0.0;
  };
  TResults r;
  const double h = v(viTMeas, vaYear, uiNone);
  // The floor of 24 hours avoids a division by zero and limits the factor to 365. A run of 4380
  // hours gives 2, a full year of 8760 gives 1.
  r.F = 8760.0 / std::max(h, 24.0);
  r.EU = v(viEUseful, vaYear, uiMJ) / 3.6;
  r.EA = v(viE_Avail, vaYear, uiMJ) / 3.6;
  r.EUs = v(viE_User, vaYear, uiMJ) / 3.6;
  // What the load asked for less what the user received, so EUs must be set before this line: 1000
  // kWh asked and 900 supplied leave 100 missing.
  r.EM = v(viE_Load, vaMonth, uiMJ) / 3.6 - r.EUs;
  r.EX = v(viEUnused, vaMonth, uiMJ) / 3.6;
  r.EAp = v(viEApGrid, vaMonth, uiMJ) / 3.6;
  r.PR = v(viPR, vaMonth, uiNone);
  r.SF = v(viSolFrac, vaMonth, uiNone);
  r.EB = v(viE_BkUp, vaMonth, uiMJ) / 3.6;
  r.FU = v(viFuelBU, vaMonth, uiNone);
  // Already in percent, unlike PR and SF, which are fractions and are multiplied by 100 when
  // printed.
  r.LOL = v(viPr_LOL, vaMonth, uiPCent);
  r.SOWc = v(viSOWCycl, vaMonth, uiNone);
  r.SOWs = v(viSOWStat, vaMonth, uiNone);
  const tUnitIdent vol = PumpedVolumeUnit();
  r.W = v(viWPumped, vaYear, vol);
  r.WU = v(viW_Used, vaYear, vol);
  r.WM = v(viW_Miss, vaYear, vol);
  r.HP = v(viH_Pump, vaYear, uiNone);
  r.EP = v(viE_PmpOp, vaYear, uikWh);
  r.ET = v(viETkFull, vaYear, uikWh);
  r.EMPP = v(viEArrMPP, vaYear, uikWh);
  r.EH = v(viE_Hydro, vaMonth, uikWh);
  return r;
}

std::string Pc() { return TUnits::UName(uiPCent); }
std::string KWh() { return TUnits::UName(uikWh); }

// The energy display of the section: scaled from the useful energy, or the report's forced unit.
struct TEnergyDisplay {
  // Value and Unit both read U at the moment of the call, so a change of U between two lines
  // changes number and unit together.
  tUnitsAff U;
  std::string Suffix;
  std::string Value(double aKWh) const { return U.ValueStr(aKWh, 0); }
  std::string Unit() const { return U.UName + Suffix; }
};

// One scale, chosen on the useful energy, serves all the energies of a section so that they can be
// compared directly. The forced unit comes second because it has to replace the automatic choice.
TEnergyDisplay EnergyDisplay(const TResults& r, const TResultReportContext& c) {
  TEnergyDisplay d;
  UnitsAffAuto(d.U, r.EU, uikWh, 200);
  if (c.ForcedEnergyUnit != uiNone) (void)d.U.ForceUnit(c.ForcedEnergyUnit);
  // The factor stays under 1.01 from about 8674 hours on, so a run lacking some three days still
  // counts as a year. Shorter runs print plain energies, without "per year".
  if (r.F < 1.01) d.Suffix = "/" + T("Year");
  return d;
}

std::string PRText(const TResults& r) { return ReStr(r.PR * 100, 0, 2); }

// An empty text means "no line" to the callers. It is returned when the fraction is zero or
// absent, and for a grid system when the results come from version 6.7.5 or before or when the
// load is unlimited.
std::string SFText(const TResults& r, const TResultReportContext& c) {
  if (r.SF <= 1e-9) return {};
  if (c.SystemKind == stGrid && (c.VersionSimul.IsOlderThanOrEqualTo(6, 7, 5) || c.UnlimitedLoad)) return {};
  return ReStr(r.SF * 100, 0, 2);
}

void RatioLines(TReportBlockContent& b, const TResults& r, const TResultReportContext& c) {
  const std::string pr = PRText(r), sf = SFText(r, c);
  if (!pr.empty()) b.AddLine(T("PerfRatioPR"), pr, Pc());
  if (!sf.empty()) b.AddLine(T("SolarFractionSF"), sf, Pc());
}

// Water, energy and efficiencies of a pumping system.
void PumpingBlocks(TReportBlockContent& p, const TResults& r, const TResultReportContext& c) {
  const std::string vol = TUnits::UName(PumpedVolumeUnit());
  // The floor keeps the specific yield finite when no nominal power is given.
  const double pNom = std::max(c.PNomPV, 1e-9);
  TReportBlockContent& water = p.AddChild(T("Water", toCapital), "WaterPumped");
  water.AddLine(T("WaterPumped"), ReStr(r.W, 0, 0), vol);
  // Volume per kWp and per bar of head: 50000 over 10 kWp and 5 bar gives 1000. The head has its
  // own floor for a pump that never ran.
  water.AddLine(T("Specific"), ReStr(r.W / pNom / std::max(r.HP, 0.01), 0, 0),
                vol + "/" + TUnits::UName(uikWp) + "/" + TUnits::UName(uibar));
  // The needs of the simulated period are what the user drew and what the tank could not give: the run's own
  // figures, whatever the needs' definition says of a whole year.
  const double needs = r.WU + r.WM;
  // The stored text is lower-case for the presizing plot, which writes it so in its axis title and legend, and for
  // the needs' own report; here it heads a line among "Water pumped" and "Missing water", upper-case as they are.
  water.AddLine(T("WaterNeeds", toCapital), ReStr(needs, 0, 0), vol);
  // With 900 drawn and 100 missing the needs are 1000 and the share is 10.0 %. Without needs the
  // share has no meaning and the value is left blank.
  water.AddLine(T("MissingWater"), needs > 1e-9 ? ReStr(r.WM * 100 / needs, 0, 1) : "", Pc());
  TReportBlockContent& energy = p.AddChild(T("Energy", toCapital), "EnergyUsed");
  energy.AddLine(T("EnergyAtPump"), ReStr(r.EP, 0, 0), KWh());
  energy.AddLine(T("Specific"), ReStr(r.EP / std::max(r.W, 0.01), 0, 2), KWh() + "/" + vol);
  // A heading of its own, over the unused energy and its share: the two lines below hold its values.
  TReportBlockContent& full = energy.AddChild(T("UnusedTankFull", toCapital), "UnusedEnTankFull");
  full.BlockWidth = 99;
  full.AddLine(T("UnusedPVEnergy"), ReStr(r.ET, 0, 0), KWh());
  full.AddLine(T("UnusedFraction"), r.EMPP > 1e-9 ? ReStr(r.ET * 100 / r.EMPP, 0, 1) : "", Pc());
  TReportBlockContent& eff = p.AddChild(T("Efficiencies", toCapital), "Efficiencies");
  eff.AddLine(T("SystemEfficiency"), r.EMPP > 1e-9 ? ReStr(r.EP * 100 / r.EMPP, 0, 1) : "", Pc());
  // Hydraulic energy over the energy at the pump; with no pumping at all, the floor of 0.1 kWh
  // makes this 0.0 and not a division by zero.
  eff.AddLine(T("PumpEfficiency"), ReStr(r.EH * 100 / std::max(r.EP, 0.1), 0, 1), Pc());
}

// "from x to " before a state of wear that did not start new.
std::string WearText(double aEnd, double aBeg) {
  // The end state is the first argument, though it is written last: an end of 0.85 and a start of
  // 0.95 give "95.0 to 85.0", while a start of 1 gives only "85.0".
  std::string s;
  if (aBeg < 0.999) s = ReStr(aBeg * 100, 0, 1) + T("To", toSpaceBefore | toSpaceAfter);
  return s + ReStr(aEnd * 100, 0, 1);
}

}  // namespace

// Writes untitled blocks straight into the parent. Kinds other than the four handled here add
// nothing.
void PrintResultSummary(TVarSimulList& aList, const TResultReportContext& c, TReportBlockContent& p) {
  const TResults r = ReadResults(aList);
  const tSystemType k = c.SystemKind;
  if (k == stPumping) {
    PumpingBlocks(p, r, c);
    return;
  }
  if (k != stGrid && k != stDCGrid && k != stBattery) return;
  TEnergyDisplay d = EnergyDisplay(r, c);
  WriteLogMsg("Analysis of UnitsAff after  SetUnitsAff (lEOutSyst, uikWh, 200)\r\n" + d.U.DisplayStr(r.EU), "TVCalcul",
              "PrintResultSummary", ltDev);
  TReportBlockContent& prod = p.AddChild({}, "SummaryProdProducedEnergy");
  if (k == stGrid) {
    prod.AddLine(T("ProducedEnergy"), d.Value(r.EU), d.Unit());
    if (r.EUs > 0.1) prod.AddLine(T("UsedEnergy"), d.Value(r.EUs), d.Unit());
    if (c.UsesPowerFactor) {
      // The kVA form is wanted for this one line only. It is undone at once because d serves the
      // whole function, and a line added below would otherwise print a real energy in an apparent
      // unit.
      d.U.ForcekVA();
      prod.AddLine(T("ApparentEnergy", toCapital), d.Value(r.EAp), d.Unit());
      d.U.ForcekW();
    }
  } else if (k == stDCGrid) {
    // For a DC grid the energy supplied to the user stands as the produced energy, not EU as for
    // the AC grid.
    prod.AddLine(T("ProducedEnergy"), d.Value(r.EUs), d.Unit());
  } else {
    prod.AddLine(T("UsefulEnergyFromSolar"), d.Value(r.EUs), d.Unit());
    prod.AddLine(T("MissingEnergy"), d.Value(r.EM), d.Unit());
    prod.AddLine(T("Excess_Unused"), d.Value(r.EX), d.Unit());
  }
  TReportBlockContent& ratios = p.AddChild({}, "SummaryProdRatiosAndApparentEnergy");
  // Always in kWh per kWp, whatever unit the section scaled to; only the per-year suffix is
  // shared. 15000 kWh from 10 kWp gives 1500.
  ratios.AddLine(T("SpecificProduction", toCapital), ReStr(r.EU / std::max(c.PNomPV, 1e-9), 0, 0),
                 KWh() + "/" + TUnits::UName(uikWp) + d.Suffix);
  if (k == stBattery) ratios.AddLine(T("AvailableEnergy") + " " + d.Value(r.EA) + " " + d.Unit());
  if (!PRText(r).empty() || !SFText(r, c).empty()) RatioLines(p.AddChild({}, "SummaryProdRatiosAndApparentEnergy"), r, c);
}

// Gathers all under one "SystemProduction" block: energies first, specific production second, then
// an extra block for percentiles or for a battery system. The ratios go to a block picked by index
// near the end, and battery wear closes the section.
void PrintMainResults(TVarSimulList& aList, const TResultReportContext& c, TReportBlockContent& p) {
  const TResults r = ReadResults(aList);
  const tSystemType k = c.SystemKind;
  if (k == stPumping) {
    TReportBlockContent& prod = p.AddChild(T("SystemProduction"), "SystemProduction");
    prod.BlockWidth = 99;
    prod.ChildColumns = 3;
    PumpingBlocks(prod, r, c);
    return;
  }
  if (k != stGrid && k != stDCGrid && k != stBattery) return;
  TEnergyDisplay d = EnergyDisplay(r, c);
  TReportBlockContent& prod = p.AddChild(T("SystemProduction"), "SystemProduction");
  prod.BlockWidth = 99;
  prod.ChildColumns = 2;
  const double pNom = std::max(c.PNomPV, 1e-9);
  const std::string specUnit = KWh() + "/" + TUnits::UName(uikWp) + d.Suffix;
  // With the percentiles: the simulated value is the P50 unless the evaluation corrects it.
  auto pxxLines = [&](TReportBlockContent& b, const std::string& aTitle, double aDiv, bool aSpecific) {
    auto val = [&](double e) { return aSpecific ? ReStr(e / aDiv, 0, 0) : d.Value(e); };
    const std::string unit = aSpecific ? specUnit : d.Unit();
    const double sim = c.E_AvailSimulation;
    // A relative gap under 0.0001 counts as equal: 100000 simulated and a P50 of 100005 print one
    // P50 line, a P50 of 98000 prints both. The first test protects the division, so a zero
    // simulated energy also takes the two-line form.
    if (sim > 1e-9 && std::fabs(c.P50_Energy - sim) / sim < 1e-4) {
      b.AddLine(aTitle + " (P50)", val(r.EU), unit);
    } else {
      b.AddLine(aTitle + " (" + T("Sim", toCapital) + ")", val(r.EU), unit);
      b.AddLine(aTitle + " (P50)", val(c.P50_Energy), unit);
    }
    // A custom level of 50 would repeat the P50 line, and the second custom level is dropped when
    // it equals the first.
    if (c.P90Custom != 50) b.AddLine(aTitle + " (P" + std::to_string(c.P90Custom) + ")", val(c.P90Custom_Energy), unit);
    if (c.PxxCustom != 50 && c.PxxCustom != c.P90Custom)
      b.AddLine(aTitle + " (P" + std::to_string(c.PxxCustom) + ")", val(c.PxxCustom_Energy), unit);
  };
  {
    TReportBlockContent& e = prod.AddChild({}, "ProducedEnergy");
    if (k == stGrid) {
      if (c.PxxMainResults) {
        pxxLines(e, T("ProducedEnergy"), 1, false);
      } else {
        e.AddLine(T("ProducedEnergy"), d.Value(r.EU), d.Unit());
        if (r.EUs > 0.1) e.AddLine(T("UsedEnergy"), d.Value(r.EUs), d.Unit());
      }
      if (c.UsesPowerFactor) {
        d.U.ForcekVA();
        e.AddLine(T("ApparentEnergy", toCapital), d.Value(r.EAp), d.Unit());
        d.U.ForcekW();
      }
    } else if (k == stDCGrid) {
      e.AddLine(T("ProducedEnergy"), d.Value(r.EUs), d.Unit());
    } else {
      e.AddLine(T("UsefulEnergyFromSolar"), d.Value(r.EUs), d.Unit());
      e.AddLine(T("AvailableEnergy"), d.Value(r.EA), d.Unit());
      e.AddLine(T("Excess_Unused"), d.Value(r.EX), d.Unit());
    }
  }
  // The position is kept, not a reference, because more children are added before the ratios are
  // written. It points to the block created just below, which stays without lines of its own for
  // DC grid and battery systems until then.
  size_t ratioIndex = prod.Children.size();
  {
    TReportBlockContent& ratio = prod.AddChild({}, "ProdRatiosAndApparentEnergy");
    if (k == stGrid) {
      if (c.PxxMainResults) pxxLines(ratio, T("SpecificProduction", toCapital), pNom, true);
      else ratio.AddLine(T("SpecificProduction", toCapital), ReStr(r.EU / pNom, 0, 0), specUnit);
    }
  }
  // The percentile lines fill the second column, so PR and solar fraction move to a third block,
  // created empty here and filled through the updated index.
  if (k == stGrid && c.PxxMainResults) {
    prod.ChildColumns = 3;
    ratioIndex = prod.Children.size();
    prod.AddChild({}, "ProdRatiosAndApparentEnergy");
  } else if (k == stBattery) {
    // With a back-up generator its energy and fuel are shown; without one, the time and energy the
    // load went short.
    if (c.UsesBackUp) {
      TReportBlockContent& g = prod.AddChild(T("BackUpEnergyFromGener"), "EnergyFromBackupGen");
      g.AddLine(T("BackUpEnergy"), d.Value(r.EB), d.Unit());
      g.AddLine(T("FuelConsumption"), ReStr(r.FU, 0, 0), TUnits::UName(uiLiter) + d.Suffix);
    } else {
      TReportBlockContent& l = prod.AddChild(T("LossOfLoad"), "LossOfLoad");
      l.AddLine(T("TimeFraction"), ReStr(r.LOL, 0, 1), Pc());
      l.AddLine(T("MissingEnergy"), d.Value(r.EM), d.Unit());
    }
  }
  RatioLines(prod.Children[ratioIndex], r, c);
  // An absent wear variable reads as 0, so this also skips results that hold no battery ageing.
  if (c.UsesBattery && r.SOWc > 0.001) {
    TReportBlockContent& b =
        prod.AddChild(T("BatteryAgeing", toCapital) + " (" + T("StateOfWear", toCapital) + ")", "BatteryState");
    b.AddLine(T("CyclesSOW", toCapital), WearText(r.SOWc, c.CycleSOWBeg), Pc());
    b.AddLine(T("StaticSOW", toCapital), WearText(r.SOWs, c.StaticSOWBeg), Pc());
    if (c.BatteryLifeTime > 0) b.AddLine(T("BatteryLifetime"), ReStr(c.BatteryLifeTime, 0, 1), T("Years", toSpaceBefore));
    if (c.StoredEnergyCost > 0) {
      double cost = c.StoredEnergyCost;
      std::string prefix = c.Currency;
      // Small prices are shown in hundredths to keep readable digits: 0.12 becomes 12 with "ct"
      // put before the currency, while 0.15 stays as it is.
      if (cost < 0.15) {
        cost *= 100;
        prefix = "ct" + prefix;
      }
      b.AddLine(T("CostOfStoredEnergy"), ReStrSignif(cost, 0, 3, 2), prefix + "/" + TUnits::UName(uikWh));
    }
    if (!c.BatteryReplaced.empty()) b.AddLine(c.BatteryReplaced);
  }
}

// Follows the calculation from its inputs to its outcome: weather data and its variability, the
// other uncertainties, their quadratic sum, then the energies at each probability and the plot.
void PrintP50_P90(const TP50_P90& a, const std::string& aMeteoSource, const std::string& aMeteoTypeM,
                  bool aApparentEnergy, TReportBlockContent& p) {
  p.ChildColumns = 2;
  TReportBlockContent& met = p.AddChild(T("MeteoData", toCapital), "P50MetVar");
  met.AddLine(T("Source", toCapital), aMeteoSource, {});
  met.AddLine(T("Kind", toCapital), MeteoKindText(a.MeteoKind), {});
  {
    // The block is added for every kind of weather data but holds at most one line: climate change
    // for averages and typical years, the deviation from the average for one actual year.
    TReportBlockContent& dev = met.AddChild(T("SpecifiedDeviation", toCapital), "P50MetDev");
    if (a.MeteoKind == mkMonthAverage || a.MeteoKind == mkTMY)
      dev.AddLine(T("ClimateChange"), ReStr(a.ClimateChange, 0, 1), Pc());
    else if (a.MeteoKind == mkSpecYear || a.MeteoKind == mkMeasured)
      dev.AddLine(T("YearDevFromAver"), ReStr(a.YearDevFromAver, 0, 1), Pc());
  }
  if (a.MeteoKind == mkMonthAverage) met.AddLine(aMeteoTypeM + " - " + T("MultiYearAverage", toCapital));
  else if (a.MeteoKind == mkSpecYear || a.MeteoKind == mkMeasured)
    met.AddLine(T("Year_fem", toCapital), aMeteoTypeM, {});
  // The value the quadratic sum below is made of: a variability never given prints as the default it stands for,
  // never as its "-1" marker.
  met.AddLine(T("YearToYearVariability") + "(" + T("Variance", toCapital) + ")", ReStr(a.MeteoAnnualVariabUsed(), 0, 1),
              Pc());
  TReportBlockContent& sim = p.AddChild(T("SimulParamsUncert", toCapital), "P50simVar");
  sim.AddLine(T("PVmoduleModel_Params"), ReStr(a.PVModelVariab, 0, 1), Pc());
  // Leaves out contributions of zero; the module model's uncertainty above is printed even then.
  auto optional = [&sim](const std::string& aLabel, double aValue) {
    if (aValue > 1e-9) sim.AddLine(aLabel, ReStr(aValue, 0, 1), Pc());
  };
  optional(T("InverterEffUncertainty"), a.InverterVariab);
  optional(T("SoilingMismUncert"), a.SoilingVariab);
  optional(T("DegradationUncertainty"), a.DegradVariab);
  optional(a.CustomVarLabel, a.CustomVariab);
  p.AddChild(T("GlobalVariability", toCapital), "P50totVar")
      .AddLine(T("Variability", toCapital) + " (" + T("QuadraticSum", toCapital) + ")", ReStr(a.AverageRMS_PC(), 0, 1),
               Pc());
  tUnitsAff u;
  const double p50 = a.P50_Energy();
  // The unit is fixed once on the P50, so the deviation and the other probabilities below share it
  // and can be compared with it.
  UnitsAffByThresholds(u, p50, aApparentEnergy ? uikVAh : uikWh, 200, 2000, 20000, 200000, 0, 0);
  auto e = [&u](double x) { return UnitsAffFormat(x, u, false); };
  TReportBlockContent& prob = p.AddChild(T("AnnualProdProbability"), "P50totProb");
  prob.AddLine(T("Variability", toCapital), e(a.SigmaEnergy()), u.UName);
  prob.AddLine("P50", e(p50), u.UName);
  if (a.P90Custom != 50) prob.AddLine("P" + std::to_string(a.P90Custom), e(a.PXX_Energy(a.P90Custom)), u.UName);
  if (a.PxxCustom != 50 && a.PxxCustom != a.P90Custom)
    prob.AddLine("P" + std::to_string(a.PxxCustom), e(a.PXX_Energy(a.PxxCustom)), u.UName);
  // The distribution itself, across the page at 16 to 9.
  const std::string plotTitle = a.PlotKind == 1   ? T("ProbabilityDistribution", toCapital)
                                : a.PlotKind == 2 ? T("CumulativeDistribution", toCapital)
                                                  : std::string();
  TReportBlockContent& img = p.AddChild(plotTitle, "P50plot");
  // The block's title names the distribution: the picture does not write it a second time.
  TCurveSetContent plot = P50_P90Plot(a, true, aApparentEnergy);
  // The titles must go before the next statement, which moves the plot into the image slot.
  plot.TitleLines.clear();
  img.Image = TReportImageSlot{std::move(plot), 1.0, 16.0 / 9.0, 99, -1};
}

}  // namespace tarvik
