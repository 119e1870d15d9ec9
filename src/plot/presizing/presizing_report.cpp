/*
 * Builds the reports of the three pre-sizing models as trees of content blocks. Each report
 * function creates a root and adds children in reading order: site and plane, system summary,
 * plots, table, leaving out the parts whose print option is absent. Values are converted from the
 * model's units to the printed ones as each line is added. The helpers shared by the three write
 * the site lines, reserve the image slots and turn a table's text export into rows of cells.
 */
#include "plot/presizing/presizing_report.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/environment/init_var.h"
#include "plot/presizing/presizing_tables.h"
#include "project/orientation/orientation_report.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Radians in one degree. Angles held in radians are divided by it to be printed: 0.5236 gives
// 30.0.
constexpr double kReportDeg = 3.14159265358979323846 / 180;

// Falls back to "EUR" both when InitVar is null and when no last currency is stored, so a price
// has a currency beside it in either case.
std::string PresizingCurrency() { return InitVar && !InitVar->LastCurrency.empty() ? InitVar->LastCurrency : "EUR"; }

// The exported lines of a table as the cells of a table block (the caption line left out).
std::vector<std::vector<std::string>> PresizingTableRows(TTableau& t) {
  // The table is read back from its own text export, with ';' as the separator. The split is made
  // at each ';', so a cell's text must not contain one.
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(t.CopyToString(';'));
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // With lines ended by CR and LF, getline leaves the CR, which would otherwise stick to the
    // last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line is dropped whatever it holds, so the export must begin with its caption or a
    // data line would be lost.
    if (first) {
      first = false;
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream ls(line);
    std::string cell;
    // An empty field between two separators is kept as an empty cell, which holds the columns in
    // place: "a;;b" gives three cells. Nothing is added after a closing separator, so "a;b;" gives
    // two.
    while (std::getline(ls, cell, ';')) {
      // Strips the padding spaces: in "  12 " a is 2 and b is 3, which leaves "12". A cell of
      // spaces alone has no first position and becomes empty.
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    // An empty line yields no cells and therefore no row.
    if (!cells.empty()) rows.push_back(std::move(cells));
  }
  return rows;
}

// The site's own prints (name and comment, location), then the plane. The plane is written as its tilt and
// azimuth lines: a pre-sizing plane is fixed, and these two are all its stored form holds of it.
void PresizingSiteLines(TReportBlockContent& b, const TGeoSite& aSite, TMeteoMens& aMeteo, bool aName, bool aLocation,
                        bool aPlane) {
  // The set may stay empty when neither part is wanted; AddSiteReportContent is called all the
  // same and the plane is decided separately.
  TPrintOptions site;
  if (aName) site.Include(TPrintOption::proObjNameAndComment);
  if (aLocation) site.Include(TPrintOption::proSitLocation);
  AddSiteReportContent(b, aSite, site);
  if (aPlane) {
    // Tilt and azimuth are held in radians and printed in degrees with one decimal.
    b.AddLine(T("PlaneTilt", toCapital), ReStrN(aMeteo.OrientParams().Tilt / kReportDeg, 1), TUnits::UName(uiDeg));
    b.AddLine(T("PlaneAzimuth", toCapital), ReStrN(aMeteo.OrientParams().Azim / kReportDeg, 1), TUnits::UName(uiDeg));
  }
}

// The two monthly plots side by side, each an image slot named aName + "1" and "2" (16:9) that the report draws
// from the model (their pictures are the back end's, not the content's).
void PresizingGraphBlock(TReportBlockContent& aRoot, const char* aName, const std::string& aTitle1,
                         const std::string& aTitle2) {
  TReportBlockContent& g = aRoot.AddChild("", std::string(aName) + "s");
  g.BlockWidth = 99;
  g.ChildColumns = 2;
  // The number appended to the slot's name is the plot's kind, the NoPlot 1 or 2 of the plot
  // class, so the order of the two titles must follow the kinds.
  int k = 0;
  for (const std::string& title : {aTitle1, aTitle2}) {
    TReportBlockContent& b = g.AddChild(title, std::string(aName) + std::to_string(++k));
    TReportImageSlot slot;
    slot.AspectRatio = 16.0 / 9.0;
    b.Image = std::move(slot);
  }
}

// Copies the table's cells into the block, so the table object is no longer needed once this
// returns.
void PresizingTableBlock(TReportBlockContent& aRoot, TTableau& t, const char* aName) {
  TReportBlockContent& b = aRoot.AddChild("", aName);
  b.BlockWidth = 99;
  b.Table = PresizingTableRows(t);
}

}  // namespace

TPrintOptions DimensGridPrintOptions() {
  return {TPrintOption::proDimGridMensMet, TPrintOption::proDimGridSystemCarac, TPrintOption::proDimGridSystemDimens,
          TPrintOption::proDimGridGraph, TPrintOption::proDimGridTable};
}

TPrintOptions DimensIsolePrintOptions() {
  return {TPrintOption::proPCSiteName, TPrintOption::proPCLocation, TPrintOption::proPCOrientation,
          TPrintOption::proDimIsoSystemCarac, TPrintOption::proDimIsoGraph, TPrintOption::proDimIsoTable};
}

// Starts from the stand-alone set, which supplies the site and plane options. An option added to
// that set is therefore offered for pumping as well.
TPrintOptions DimensPumpPrintOptions() {
  TPrintOptions o = DimensIsolePrintOptions();
  for (TPrintOption x : {TPrintOption::proDimPmpMensMet, TPrintOption::proDimPmpSystemCarac,
                         TPrintOption::proDimPmpGraph, TPrintOption::proDimPmpTable})
    o.Include(x);
  return o;
}

// The title sits in the site block, so without proDimGridMensMet the report has neither. That
// single option stands for name, location and plane together; the other two models have one for
// each.
TReportBlockContent DimensGridReportContent(TDimensGrid& g, const TPrintOptions& aOpt) {
  TReportBlockContent root;
  root.Name = "TDimensGridReport";
  if (aOpt.Has(TPrintOption::proDimGridMensMet)) {
    TReportBlockContent& b = root.AddChild(T("GridSystemPresizing", toCapital), "TDimensGrid");
    PresizingSiteLines(b, g.Site, g.Meteo, true, true, true);
  }
  if (aOpt.Has(TPrintOption::proDimGridSystemCarac)) {
    TReportBlockContent& s = root.AddChild(T("SystemSummary", toCapital), "SystemSummary");
    s.ChildColumns = 2;
    TReportBlockContent& a = s.AddChild("", "Array");
    // An array power of practically zero gets no line; the specific yield below uses the same
    // limit, where it also keeps the division away from zero.
    if (g.ArrayPNom > 0.01) a.AddLine(T("NominalPower"), ReStrSignif(g.ArrayPNom, 0, 3, 1), TUnits::UName(uikWp));
    a.AddLine(T("ModuleType"),
              T(g.TypeModule == 1 ? "ModStandardType" : g.TypeModule == 2 ? "ModTranslucideCustom" : "NotDefined"), "");
    // The ratio applies to the translucent module alone, type 2, and is held as a fraction: 0.8 is
    // printed as 80 %.
    if (g.TypeModule == 2) a.AddLine(T("FillingRatio"), ReStrN(g.EspaceRatio * 100, 0), TUnits::UName(uiPCent));
    static constexpr const char* kTech[4] = {"NotDefined", "MonocrystallineCells", "PolycrystallineCells", "ThinFilm"};
    // A code above 3 falls back to entry 0, "NotDefined", so that the index stays within the four
    // names. Mounting and ventilation work alike: a new code needs both a name in the table and a
    // higher limit.
    a.AddLine(T("Technology"), T(kTech[g.Technology <= 3 ? g.Technology : 0]), "");
    TReportBlockContent& m = s.AddChild("", "Mounting");
    m.AddLine(T("TotalArea"), ReStrN(g.SurfActive, 0), TUnits::UName(uim2));
    static constexpr const char* kMount[4] = {"NotDefined", "FlatRoof", "FacadeOrTiltedRoof", "GroundBased"};
    m.AddLine(T("SupportsForModules"), T(kMount[g.Mounting <= 3 ? g.Mounting : 0]), "");
    static constexpr const char* kVent[4] = {"NotDefined", "ModVentFreeAirCirculation", "ModVentilSemiIntegrated",
                                             "ModVentFullyInsulated"};
    m.AddLine(T("VentilationProperty"), T(kVent[g.Ventilation <= 3 ? g.Ventilation : 0]), "");
    TReportBlockContent& y = s.AddChild("", "Yield");
    y.AddLine(T("AnnualYield"), ReStrSignif(g.AnnualYield, 0, 3, 2), TUnits::UName(uiMWh));
    // MWh times 1000 over kWp: 5.5 MWh from 5 kWp are 1100 kWh/kWp.
    if (g.ArrayPNom > 0.01)
      y.AddLine(T("SpecificProd"), ReStrN(g.AnnualYield * 1000 / g.ArrayPNom, 0),
                TUnits::UName(uikWh) + "/" + TUnits::UName(uikWp));
    TReportBlockContent& e = s.AddChild("", "Economics");
    e.AddLine(T("Investment"), ReStrN(g.Investment, 0), PresizingCurrency());
    e.AddLine(T("EnergyCost"), ReStrN(g.EnergyCost, 2), PresizingCurrency() + "/" + TUnits::UName(uikWh));
  }
  if (aOpt.Has(TPrintOption::proDimGridGraph))
    PresizingGraphBlock(root, "TDimensGridPlot", T("MeteoAndIncidentEnergy", toSpaceBefore),
                        T("SystemOutput", toCapital));
  if (aOpt.Has(TPrintOption::proDimGridTable)) {
    // The table lives just long enough to be exported as text; it is built in its print mode.
    TDimensGridTab t(g, tmPrint, 690, 250);
    PresizingTableBlock(root, t, "TDimensGridTab");
  }
  return root;
}

TReportBlockContent DimensIsoleReportContent(TDimensIsole& d, const TPrintOptions& aOpt) {
  TReportBlockContent root;
  root.Name = "TDimensIsoleReport";
  // The title block is added whatever the options are; they decide merely which site lines it
  // contains.
  TReportBlockContent& head = root.AddChild(T("StandAloneSystemPresizing", toCapital), "TDimensIsole");
  PresizingSiteLines(head, d.Site, d.Meteo, aOpt.Has(TPrintOption::proPCSiteName),
                     aOpt.Has(TPrintOption::proPCLocation), aOpt.Has(TPrintOption::proPCOrientation));
  if (aOpt.Has(TPrintOption::proDimIsoSystemCarac)) {
    TReportBlockContent& s = root.AddChild(T("SystemSummary", toCapital), "SystemSummary");
    s.ChildColumns = 2;
    // The model must have its uses set before the summary is asked for, as the needs and the
    // layout of the autonomy lines both come from them.
    THouseHoldUses& u = *d.HouseHoldUses();
    // The yearly need comes in MJ: 13140 MJ are 3650 kWh, printed as 10 kWh a day.
    const double kwh = u.ValeurAn(false) / 3.6;
    TReportBlockContent& n = s.AddChild(T("AverageUserNeeds"), "Needs");
    n.AddLine(T("Daily"), ReStrSignif(kwh / 365, 0, 3, 1), TUnits::UName(uikWh) + "/" + TUnits::UName(uiDay));
    // From 100000 kWh on the year is printed in MWh, so 250000 kWh becomes 250.0 MWh.
    if (kwh < 100000) n.AddLine(T("Yearly_male"), ReStrN(kwh, 0), TUnits::UName(uikWh));
    else n.AddLine(T("Yearly_male"), ReStrN(kwh / 1000, 1), TUnits::UName(uiMWh));
    TReportBlockContent& a = s.AddChild(T("Autonomy"), "Autonomy");
    const std::string days = T("Days");
    // The argument of NJourAutonomie follows the kind of uses: a season's number (3 winter, 1
    // summer), a month's number (1 January, 7 July), or 1 for constant uses. Two contrasting
    // periods stand for the whole year.
    switch (u.UsesModul) {
      case umSeasonal:
        a.AddLine(T("Winter"), ReStrN(d.NJourAutonomie(3), 1), days);
        a.AddLine(T("Summer"), ReStrN(d.NJourAutonomie(1), 1), days);
        break;
      case umMonthly:
        a.AddLine(T("January"), ReStrN(d.NJourAutonomie(1), 1), days);
        a.AddLine(T("July"), ReStrN(d.NJourAutonomie(7), 1), days);
        break;
      default:
        a.AddLine(T("YearlyConstant"), ReStrN(d.NJourAutonomie(1), 1), days);
        break;
    }
    TReportBlockContent& l = s.AddChild(T("LossOfLoad"), "LossOfLoad");
    // Days of the year to percent, dividing by 3.65 being the same as times 100 over 365: 7.3 days
    // are 2.0 %. The plot's legend uses the same conversion.
    l.AddLine(T("TimeFractionShort"), ReStrN(d.TLossLoad[13] / 3.65, 1), TUnits::UName(uiPCent));
    l.AddLine(T("E_Miss"), ReStrN(d.ELossLoad[13] / 3.6, 0), TUnits::UName(uikWh));
    TReportBlockContent& b = s.AddChild(T("BatteryStorage"), "BatteryStorage");
    b.AddLine(T("Voltage"), ReStrN(d.UBatterie, 0), TUnits::UName(uiV));
    b.AddLine(T("Capacity"), ReStrN(d.CBatteries, 0), TUnits::UName(uiAh));
    TReportBlockContent& e = s.AddChild(T("EconomicEvaluation"), "EconomicEvaluation");
    e.AddLine(T("Investment"), ReStrN(d.Investment, 0), PresizingCurrency());
    e.AddLine(T("EnergyCost"), ReStrN(d.EnergyCost, 2), PresizingCurrency() + "/" + TUnits::UName(uikWh));
    TReportBlockContent& p = s.AddChild(T("PVArray"), "PVArray");
    // The power is held in Wp. 850 stays 850 Wp, while 2400 is printed as 2.4 kWp; value and unit
    // both hang on this one flag and must change together.
    const bool kw = d.fPNomPV >= 1000;
    p.AddLine(T("NominalPower"), ReStrSignif(kw ? d.fPNomPV / 1000 : d.fPNomPV, 0, 3, 2),
              TUnits::UName(kw ? uikWp : uiWp));
    // The array is taken to work at 1.3 times the battery voltage: 1248 Wp on 24 V give 1248 /
    // 31.2 = 40 A. Without a battery voltage the line is left out, as the division would have no
    // meaning.
    if (d.UBatterie > 0) p.AddLine(T("NominalCurrent"), ReStrN(d.fPNomPV / (d.UBatterie * 1.3), 0), TUnits::UName(uiA));
  }
  if (aOpt.Has(TPrintOption::proDimIsoGraph))
    PresizingGraphBlock(root, "TDimensIsolePlot", T("PVEnergyYieldAndUsersNeeds", toSpaceBefore),
                        T("BatterySOCAndLOLProb", toCapital));
  if (aOpt.Has(TPrintOption::proDimIsoTable)) {
    TDimensIsoleTab t(d, tmPrint, 690, 250);
    PresizingTableBlock(root, t, "TDimensIsoleTab");
  }
  return root;
}

TReportBlockContent DimensPumpReportContent(TDimensPump& d, const TPrintOptions& aOpt) {
  TReportBlockContent root;
  root.Name = "TDimensPumpReport";
  TReportBlockContent& head = root.AddChild(T("PumpingSystemPresizing", toCapital), "TDimensPump");
  PresizingSiteLines(head, d.Site, d.Meteo, aOpt.Has(TPrintOption::proPCSiteName),
                     aOpt.Has(TPrintOption::proPCLocation), aOpt.Has(TPrintOption::proPCOrientation));
  if (aOpt.Has(TPrintOption::proDimPmpSystemCarac)) {
    TReportBlockContent& s = root.AddChild(T("SystemSummary", toCapital), "SystemSummary");
    s.ChildColumns = 2;
    const std::string m3 = TUnits::UName(uim3);
    // The water in the user's pumping volume unit, its totals in the yearly form of that unit; the heads (held in
    // bar) in the user's head unit.
    const TWaterUse& w = *d.WaterUse;
    const tUnitIdent vol = w.UnitVolPmp, u = TUnits::UnitYear(vol);
    // These factors lead from the user's unit to the model's, so the values below are divided by
    // them. The daily and the yearly factor belong to different units and must not be
    // interchanged.
    const double xDay = TUnits::Mult(vol, vaDay, 1, 1), xYear = TUnits::Mult(u, vaYear, 13, 1);
    const double xHead = TUnits::Mult(w.UnitHead, vaMonth, 4, 1);
    // The number of decimals follows the head unit, so that the same head keeps a sensible
    // precision in whichever unit the user has chosen.
    const int hDec = TUnits::NDecUnits(w.UnitHead, 1);
    TReportBlockContent& wn = s.AddChild(T("UsersWaterNeeds"), "UsersWaterNeeds");
    wn.AddLine(T("Daily"), ReStrN(w.FlowAn / xDay, TUnits::NDecUnits(vol, 1)), TUnits::UName(vol));
    wn.AddLine(T("Yearly_male"), ReStrN(w.FlowValAn() / xYear, 0), TUnits::UName(u));
    TReportBlockContent& a = s.AddChild(T("Autonomy"), "Autonomy");
    a.AddLine(T("Required"), ReStrN(d.NJourStock, 3), T("Days"));
    a.AddLine(T("TankVolume"), ReStrN(d.TankVolume, 0), m3);
    TReportBlockContent& l = s.AddChild(T("RequiredLOL"), "RequiredLOL");
    l.AddLine(T("TimeFractionShort"), ReStrN(d.RequiredLOL, 1), TUnits::UName(uiPCent));
    // The year's missing water, at index 13, is a volume and so shares the factor and unit of the
    // yearly need above.
    l.AddLine(T("MissingWater"), ReStrN(d.WLossLoad[13] / xYear, 0), TUnits::UName(u));
    TReportBlockContent& h = s.AddChild(T("PumpingHead"), "PumpingHead");
    h.AddLine(T("Average_fem"), ReStrN(w.HeadAn / xHead, hDec), TUnits::UName(w.UnitHead));
    h.AddLine(T("Maximum"), ReStrN(w.StaticHeadMax() / xHead, hDec), TUnits::UName(w.UnitHead));
    TReportBlockContent& t = s.AddChild(T("PumpingSystemType"), "PumpingSystemType");
    t.BlockWidth = 99;
    t.AddLine(T("ControlStrategy"), TypeRegulPmpText(d.RegulType), "");
    t.AddLine(T("Layout"), PumpLayoutStr(d.PumpLayout), "");
    std::string ignored;
    // This call changes the model's simulation results. The missing water above is read before it,
    // the costs below after it, so moving the call can change what is printed. The text it returns
    // is not shown in the report.
    const double p = d.CalculPNomPVReq(0.1, ignored);
    TReportBlockContent& a2 = s.AddChild(T("PVArray"), "PVArray");
    a2.AddLine(T("NominalPower"), ReStrN(p, 0), TUnits::UName(uiWp));
    // The pump's power is derived from the p just computed, so that the two lines describe the
    // same system.
    a2.AddLine(T("PumpPower"), ReStrN(d.PNomPompe(p), 0), TUnits::UName(uiW));
    TReportBlockContent& c = s.AddChild("", "Economics");
    c.AddLine(T("Investment"), ReStrN(d.Investment, 0), PresizingCurrency());
    // The cost is that of one cubic metre: the yearly volume unit's name would put a period into the price.
    c.AddLine(T("WaterCost"), ReStrN(d.WaterCost, 2), PresizingCurrency() + "/" + m3);
  }
  if (aOpt.Has(TPrintOption::proDimPmpGraph))
    PresizingGraphBlock(root, "TDimensPumpPlot", T("PVEnergyYieldAndUsersNeeds", toSpaceBefore),
                        "Tank Level and Missing Water Probability");
  if (aOpt.Has(TPrintOption::proDimPmpTable)) {
    // Built after the summary, so with both options taken the table shows the model as the power
    // calculation above left it.
    TDimensPumpTab t(d, tmPrint, 690, 250);
    PresizingTableBlock(root, t, "TDimensPumpTab");
  }
  return root;
}

}  // namespace tarvik
