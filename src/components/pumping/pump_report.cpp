/*
 * Builds a pump's printed report as content: a tree of text blocks and a separate list of tables.
 * PumpReportContent goes down the page section by section, adds the blocks the print options ask
 * for and moves each finished table into the result. A table's place in the tree is held by a
 * child block that carries the table's name, and the two are added in the same order. The curve
 * tables come from TParamPompeTab, which remembers the selected curve between calls, so
 * SetParamTab has to run before Paint. Model values are divided by the display multipliers just
 * before they become text.
 */
#include "components/pumping/pump_report.h"

#include <algorithm>

#include "components/pumping/pump.h"
#include "components/pumping/pump_display_units.h"
#include "components/pumping/pump_plot_data.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Cap(std::string_view key) { return T(key, toCapital); }
// A negative number of decimals is raised to 0 before the narrowing cast; -1 would otherwise
// become 255.
std::string R(double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(std::max(dec, 0))); }

using namespace pump_display;

// The quantity of a curve axis: its name, unit, divisor and decimals in the parameter tables.
struct TAxisText {
  std::string Name, Unit;
  // A model value divided by Div is in the unit named by Unit; 1 leaves it as stored.
  double Div = 1;
  int Dec = 0;
};
// aThirdRow changes one case: an efficiency shown as the third row gets one decimal, and none
// elsewhere. A quantity without a case gives empty texts with divisor 1, so the row still prints
// its raw numbers. Flow decimals fall back to 2 while no global units object exists.
TAxisText AxisText(tUnitVarType a, bool aThirdRow) {
  switch (a) {
    case tUnitVarType::vtVoltage: return {Cap("Voltage"), UName_V(), 1, 1};
    case tUnitVarType::vtCurrent: return {Cap("Current"), UName_A(), 1, 2};
    case tUnitVarType::vtPower: return {Cap("Power"), UName_W(), 1, 0};
    case tUnitVarType::vtFlowR: return {Cap("FlowR_Short"), NameF(), MultF(), GlobalUnits ? GlobalUnits->NDecF(3) : 2};
    case tUnitVarType::vtHead: return {Cap("Head"), NameH(), MultH(), NDecH()};
    case tUnitVarType::vtEffic: return {Cap("Efficiency"), UName_PCent(), 1, aThirdRow ? 1 : 0};
    default: return {};
  }
}

}  // namespace

// ---- Parameter tables ----

namespace {

// In these four models both orders of curves share one table: a curve of the first order and the
// curve of the same number in the second are shown together. In the other models each order has
// tabs of its own.
bool OneOrderModel(TPumpModel m) {
  return m == pmHF_PFCurves_ParamU || m == pmHF_EFCurves_ParamU || m == pmFH_PHCurves_ParamU ||
         m == pmFH_IHCurves_ParamU;
}

// A curve number without a profile is skipped, so the result is 0 when the order has no curve at
// all.
int MostPoints(const TPump& p, int aOrd) {
  int n = 0;
  for (int c = 1; c <= p.NParCurves(aOrd); ++c)
    if (const TProfile* f = p.ProfilCurve(c, aOrd)) n = std::max(n, f->NPtsEff);
  return n;
}

}  // namespace

// Fixes the number of tabs and rows from the curve model. With 3 curves in the first order and 2
// in the second, a model of separate orders gives 5 tabs of two rows, while a one-order model
// gives 3 tabs of three rows. The counts are taken once, and the pump is held by reference, so it
// must outlive this object and keep its curves meanwhile.
TParamPompeTab::TParamPompeTab(const TPump& aPompe) : Pompe(aPompe) {
  const bool one = OneOrderModel(Pompe.PumpModel);
  NLigP = one ? 3 : 2;
  NTab = one ? Pompe.NParCurves(1) : Pompe.NParCurves(1) + Pompe.NParCurves(2);
  NColP = {MostPoints(Pompe, 1), NLigP == 3 ? MostPoints(Pompe, 2) : 0};
}

// Turns a tab number into an order and a curve number, counting backwards within each order. With
// 3 curves in the first order and 2 in the second, tabs 1, 2, 3 select curves 3, 2, 1 of order 1,
// then tab 4 selects curve 2 - (4 - 3) + 1 = 2 of order 2 and tab 5 its curve 1. The number is not
// checked against NTab.
std::string TParamPompeTab::SetParamTab(int aNoTab) {
  NoTab = aNoTab;
  const int c = Pompe.NParCurves(1);
  if (aNoTab > c) {
    NoOrd = 2;
    NoCurve = Pompe.NParCurves(2) - (aNoTab - c) + 1;
  } else {
    NoOrd = 1;
    NoCurve = c - aNoTab + 1;
  }
  Curve1 = Pompe.ProfilCurve(NoCurve, NoOrd);
  // With three rows NTab stops at the first order's count, so NoCurve here belongs to order 1 and
  // the same number is looked up in order 2.
  Curve2 = NLigP == 3 ? Pompe.ProfilCurve(NoCurve, 2) : nullptr;
  const double v = Pompe.ParamCurve(NoCurve, 1);
  switch (Pompe.VarTypeP()) {
    case tUnitVarType::vtVoltage: return T("OperVoltage") + " " + R(v, 0) + " " + UName_V();
    case tUnitVarType::vtHead: return Cap("Head") + " " + R(v / MultH(), NDecH()) + " " + NameH();
    default: return Cap("ToBeDefined") + " " + R(v, 1);
  }
}

// Needs a preceding SetParamTab, which sets the curves and the order used here. Without a first
// curve the rows hold just the name and the unit.
TPumpReportTable TParamPompeTab::Paint() const {
  TPumpReportTable t;
  t.Name = "PmpParamTable";
  const TPump& p = Pompe;
  const TAxisText x = AxisText(p.VarTypeX(NoOrd), false), y = AxisText(p.VarTypeY(NoOrd), false);
  const TAxisText z = AxisText(p.VarTypeY(2), true);
  std::vector<std::string> rx{x.Name}, ry{y.Name}, rz;
  if (Curve2 != nullptr) rz.push_back(z.Name);
  const TProfile* c1 = Curve1;
  const TProfile* c2 = Curve2;
  // The count of effective points is limited by the stored points, since Pts is indexed directly,
  // from 0.
  const int n = c1 != nullptr ? std::min<int>(c1->NPtsEff, static_cast<int>(c1->Pts.size())) : 0;
  for (int k = 0; k < n; ++k) {
    rx.push_back(R(c1->Pts[static_cast<size_t>(k)].X / x.Div, x.Dec));
    ry.push_back(R(c1->Pts[static_cast<size_t>(k)].Y / y.Div, y.Dec));
    if (c2 != nullptr && k < static_cast<int>(c2->Pts.size()) && k < c2->NPtsEff)
      rz.push_back(R(c2->Pts[static_cast<size_t>(k)].Y / z.Div, z.Dec));
  }
  // The unit goes in after the points so that it ends up in the last cell, whatever the number of
  // points.
  rx.push_back(x.Unit);
  ry.push_back(y.Unit);
  t.Rows.push_back(std::move(rx));
  t.Rows.push_back(std::move(ry));
  if (c2 != nullptr) {
    rz.push_back(z.Unit);
    t.Rows.push_back(std::move(rz));
  }
  return t;
}

// The default choice of sections; it does not depend on the pump.
TPrintOptions PumpPrintOptions(const TPump&) {
  TPrintOptions o{TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate};
  o.Include(TPrintOption::proPmpGeneralInfo).Include(TPrintOption::proPmpParamTable);
  o.Include(TPrintOption::proPmpParamGraph).Include(TPrintOption::proPmpRemarks);
  o.Include(TPrintOption::proCommSizes).Include(TPrintOption::proCommPrices);
  return o;
}

// Fills the blocks in printing order. Each reference returned by AddChild is used up before the
// next child is added to the same parent, which matters if adding one moves its siblings; keep
// that habit when inserting a section.
TPumpReport PumpReportContent(TPump& p, const TPrintOptions& opt) {
  TPumpReport r;
  TReportBlockContent& top = r.Block;
  top.Name = "PumpMainPrint";
  top.Title = Cap("Pump") + " - " + p.Commercial->Model;
  top.ChildColumns = 2;
  // This block and the next are added whatever opt holds; the option sets passed here are fixed.
  AddCommercialContent(top.AddChild({}, "PumpGeneralParameters"), *p.Commercial, p, {TPrintOption::proCommManufModel});
  AddCommercialContent(top.AddChild({}, "PumpSourceAvailDate"), *p.Commercial, p,
                       {TPrintOption::proCommAvailability, TPrintOption::proCommDataSource,
                        TPrintOption::proCommFileNameAndDate, TPrintOption::proCommRemarks,
                        TPrintOption::proCommSizes, TPrintOption::proCommPrices});
  if (opt.Has(TPrintOption::proPmpGeneralInfo)) {
    TReportBlockContent& g = top.AddChild(T("GeneralPumpParameters"), "PumpGeneralParameters");
    g.AddLine(Cap("Layout"), PumpLayoutText(p.PumpLayout), {});
    g.AddLine(Cap("Technology"), PumpTypeText(p.PumpType), {});
    g.AddLine(Cap("Motor"), MotorTypeText(p.MotorType), {});
    if (p.IntegrPCU != cvNone)
      g.AddLine(p.ConvertMode == cmStepDown ? Cap("StepDownConverter") : Cap("PowerConverter"),
                ConvertTypeText(p.IntegrPCU), {});
    if (!p.isModelValid()) g.AddLine(Cap("PumpModelNotCompletelyDef"));

    // The operating conditions at the three heads.
    TReportBlockContent& oc = top.AddChild(T("OperatingConditions"), "PmpOperatingCond");
    oc.BlockWidth = 99;
    // An empty block that marks the table's place; the cells themselves go to r.Tables under the
    // same name.
    oc.AddChild({}, "PmpOperatingCondTable");
    // Five columns; the report draws it as a report table across the page, its columns as wide as their texts.
    TPumpReportTable t;
    t.Name = "PmpOperatingCondTable";
    t.Header = {"", Cap("HeadMin"), Cap("HeadNom"), Cap("HeadMax"), ""};
    const double heads[3] = {p.Head_Min, p.Head_Nom, p.Head_Max};
    const double flows[3] = {p.FlowR_HMin, p.FlowR_HNom, p.FlowR_HMax};
    const double powers[3] = {p.PNom_HMin, p.PNom_HNom, p.PNom_HMax};
    // Adds one row matching the five header columns: the title, value(0) to value(2) for the
    // minimum, nominal and maximum head, then the unit.
    auto row = [&](const std::string& title, auto value, const std::string& unit) {
      std::vector<std::string> cells{title};
      for (int i = 0; i < 3; ++i) cells.push_back(value(i));
      cells.push_back(unit);
      t.Rows.push_back(std::move(cells));
    };
    row({}, [&](int i) { return R(heads[i] / MultH(), NDecH()); }, NameH());
    row(T("CorrespFlowrate"), [&](int i) { return R(flows[i] / MultF(), NDecF()); }, NameF());
    row(T("ReqPower"), [&](int i) { return R(powers[i], 0); }, UName_W());
    // Hydraulic power as a percentage of electrical power: 300 W out of 600 W prints 50.0. The
    // divisor is at least 1 W, so a head with no power computed does not divide by zero.
    row(Cap("Efficiencies"),
        [&](int i) { return R(TPump::PuissHydr(heads[i], flows[i]) * 100 / std::max(powers[i], 1.0), 1); },
        UName_PCent());
    if (p.IsI_UDefined(false)) {
      // A subtitle row: its value cells stay empty and the threshold values follow below it.
      row(Cap("CurrentVoltageThresh"), [](int) { return std::string(); }, {});
      row(Cap("FlowThreshVoltage"), [&](int i) { return R(p.UElecSeuil(heads[i]), 1); }, UName_V());
      row(Cap("Current"), [&](int i) { return R(p.IElecSeuil(heads[i], true), 1); }, UName_A());
      // The comparison relies on the order of the motor enum: the kinds declared before mtACMono
      // get this row.
      if (p.IsPositiveDisplacement() && p.MotorType < mtACMono) {
        const double is[3] = {p.IStart_HMin, p.IStart_HMed, p.IStart_HMax};
        row(Cap("StartingOverCurrent"), [&](int i) { return R(is[i], 0); }, UName_A());
      }
    }
    // The row lambda writes into t by reference, so it must not be called after this move.
    r.Tables.push_back(std::move(t));

    // Limits and operating voltages: four columns (row titles, then three title / value / unit lines).
    TReportBlockContent& other = top.AddChild(T("Opt_OtherPar"), "PmpOperatingCond");
    other.BlockWidth = 99;
    other.ChildColumns = 4;
    for (const char* name : {"PmpOtherParA", "PmpOtherParB", "PmpOtherParC", "PmpOtherParD"}) other.AddChild({}, name);
    // The addresses are taken once all four columns exist, so no later addition to this list can
    // move them.
    TReportBlockContent* col[4] = {&other.Children[0], &other.Children[1], &other.Children[2], &other.Children[3]};
    // Adds one line to every column, an empty one where there is nothing to show. This keeps the
    // columns equally long, so that a title stays level with its values.
    auto rowLimits = [&](const std::string& a, TReportLine b, TReportLine c, TReportLine d) {
      col[0]->AddLine(a);
      col[1]->Lines.push_back(std::move(b));
      col[2]->Lines.push_back(std::move(c));
      col[3]->Lines.push_back(std::move(d));
    };
    rowLimits("Absolute maximum ratings", {"PMax abs.", R(p.PMax_Abs, 0), UName_W()},
              {"U Max abs.", R(p.UMax_Abs, 0), UName_V()}, {"I Max abs.", R(p.IMax_Abs, 1), UName_A()});
    // The voltages shown depend on the integrated converter: the pump's own range without one, the
    // tracking range for cvMPPT, a single fixed voltage for cvDCDC. Other kinds add no voltage row
    // but still get the efficiency row below.
    switch (p.IntegrPCU) {
      case cvNone:
        rowLimits(T("OperatingVoltage"), {"U Min", R(p.UMin_Oper, 1), UName_V()}, {"U Nom", R(p.UNom_Oper, 1), UName_V()},
                  {"U Max", R(p.UMax_Oper, 1), UName_V()});
        break;
      case cvMPPT:
        rowLimits(T("MPPTVoltageRange"), {"U Min", R(p.UMin_Conv, 1), UName_V()},
                  {T("Vmax"), R(p.UMax_Conv, 1), UName_V()}, {});
        break;
      case cvDCDC:
        rowLimits(T("FixedVoltageOperation"), {T("FixedVDC"), R(p.UNom_Conv, 1), UName_V()}, {}, {});
        break;
      default: break;
    }
    if (p.IntegrPCU != cvNone)
      rowLimits(T("ConverterEfficiency"), {T("EUROEfficiency"), R(p.CnvEfficEURO, 1), UName_PCent()},
                {Cap("MaxEfficiency"), R(p.CnvEfficMax, 1), UName_PCent()}, {});
  }
  const bool tables = opt.Has(TPrintOption::proPmpParamTable);
  // The model is named once if tables or graphs are wanted; pmdNone and pmLast stand for no usable
  // model.
  if ((tables || opt.Has(TPrintOption::proPmpParamGraph)) && p.PumpModel != pmdNone && p.PumpModel != pmLast) {
    TReportBlockContent& m = top.AddChild("Data for the model", "PmpModel");
    m.BlockWidth = 99;
    m.AddLine(PumpModelText(p.PumpModel));
  }
  if (tables) {
    TReportBlockContent& pt = top.AddChild(T("PumpParameterTables"), "PmpParamTables");
    pt.BlockWidth = 99;
    TParamPompeTab tab(p);
    for (int k = 1; k <= tab.NTab; ++k) {
      // SetParamTab must come first: it selects the curve that Paint then reads, and its title
      // serves both the block and the table.
      const std::string title = tab.SetParamTab(k);
      pt.AddChild(title, "PmpParamTable");
      TPumpReportTable t = tab.Paint();
      t.Title = title;
      r.Tables.push_back(std::move(t));
    }
  }
  if (opt.Has(TPrintOption::proPmpParamGraph)) {
    TReportBlockContent& pg = top.AddChild(T("PumpParameterGraphs"), "PmpParamTables");
    pg.BlockWidth = 99;
    const int nPlots = PumpReportPlotCount(p.PumpModel);
    for (int j = 1; j <= nPlots; ++j) {
      // The plot numbers start at 1, and a number within the count may still have no family.
      const tPumpParamType fam = PumpReportPlotFamily(p.PumpModel, j);
      // A pump without curve model has no family to show.
      if (fam == ppNone) continue;
      TReportBlockContent& ib = pg.AddChild({}, "PmpParamPlot");
      ib.Image = TReportImageSlot{PumpProfilePlotContent(p, fam), 1, 16.0 / 9.0, 1, -1};
    }
  }
  return r;
}

}  // namespace tarvik
