/*
 * Builds the report content of converters as a tree of titled blocks holding lines of label, value
 * and unit. GridInverterReportContent creates the top block and the identity blocks, then, when
 * the inverter has a converter, hands the top block to one helper per chosen section: input,
 * output, technical features, diagram. The order matters because two helpers write to the
 * converter: the output section may replace its working profile, and the diagram section, which
 * runs last, sets its display mode and unit before painting. ConverterReportContent is a separate
 * entry that adds one block to a parent owned by the caller.
 */
#include "components/converters/converter_report.h"

#include <cmath>

#include "components/converters/converter_plot_data.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kFullWidth = 99;

std::string Cap(std::string_view key) { return T(key, toCapital); }
// "A (B)": the text of a, a blank and the text of b in parentheses.
std::string Paren(const std::string& a, const std::string& b) { return a + " (" + b + ")"; }
// Both counts are narrowed to a byte for ReStr, so they must lie between 0 and 255; the calls here
// use widths of 0 or 5 and at most 2 decimals.
std::string Fix(double v, int decimals, int width = 0) {
  return ReStr(v, static_cast<uint8_t>(width), static_cast<uint8_t>(decimals));
}
std::string UnitName(tUnitIdent u) { return TUnits::UName(u); }

// Dereferences inv.Converter without a test, so the caller must have checked it. Voltages go to
// the left column, powers and current to the right one, followed by the optional string and MPPT
// blocks and the behaviour lines.
void AddInputBlock(const TGridInverter& inv, TReportBlockContent& top) {
  const TConverter& c = *inv.Converter;
  const int nd = InverterPowerDecimals(c.PNomConv);
  TReportBlockContent& in = top.AddChild(T("InputCharacteristics") + " (" + T("PVArraySide") + ")", "InvGridInputCarac");
  in.BlockWidth = kFullWidth;
  in.ChildColumns = 2;

  TReportBlockContent& left = in.AddChild({}, "InvGridInputCaracLeft");
  std::string mode;
  // For any other operating mode the text stays empty: the operating mode line is still written,
  // without a value, and no voltage line follows it.
  if (c.ModeOper == cvMPPT) mode = T("MPPT");
  else if (c.ModeOper == cvDCDC) mode = Cap("FixedVoltage");
  left.AddLine(T("OperatingMode"), mode, {});
  const std::string volt = UnitName(uiV);
  if (c.ModeOper == cvMPPT) {
    left.AddLine(Paren(T("MinimumMPPVoltage"), Cap("Vmin")), Fix(c.VMppMin, 0, 5), volt);
    left.AddLine(Paren(T("MaximumMPPVoltage"), Cap("Vmax")), Fix(c.VMPPMax, 0), volt);
    // Here and for the other optional ratings, a value of 0 (or below) counts as not given and
    // produces no line, instead of printing a rating of 0.
    if (c.VAbsMax > 1e-9)
      left.AddLine(Paren(Cap("AbsMaxPVVoltage"), Cap("Vmax") + " " + T("Array1")), Fix(c.VAbsMax, 0), volt);
    if (c.Vmpp_PMax > 1e-9)
      left.AddLine(Paren(Cap("MinVoltageForPNom"), Cap("Vmin") + "@" + Cap("PNom")), Fix(c.Vmpp_PMax, 0), volt);
  } else if (c.ModeOper == cvDCDC) {
    left.AddLine(Paren(Cap("OperatingVoltage"), Cap("VOper")), Fix(c.VmppNom, 0, 5), volt);
  }

  TReportBlockContent& right = in.AddChild({}, "InvGridInputCaracRight");
  // In MPPT mode an empty first line shifts the right column down by one, so that the powers start
  // beside the voltages and not beside the operating mode.
  if (c.ModeOper == cvMPPT) right.AddLine({});
  const std::string dc = Cap("DC");
  if (c.PNomDC > 1e-9)
    right.AddLine(Paren(Cap("NominalPVPower"), Cap("PNom") + " " + dc), Fix(c.PNomDC, nd), UnitName(uikW));
  if (c.PMaxDC > 1e-9)
    right.AddLine(Paren(Cap("MaximumPVPower"), Cap("Pmax") + " " + dc), Fix(c.PMaxDC, nd), UnitName(uikW));
  if (c.IDCMax > 1e-9)
    right.AddLine(Paren(Cap("MaximumPVCurrent"), Cap("Imax") + " " + dc), Fix(c.IDCMax, nd), UnitName(uiA));
  // PThresh is already in W and is printed unconverted, unlike the powers above it, which are in
  // kW. It has no test for zero, so this line is present even when the threshold is 0.
  right.AddLine(Cap("PowerThreshold") + " (Pthresh.)", Fix(c.PThresh, 0), UnitName(uiW));

  if (inv.IsStringInverter()) {
    TReportBlockContent& s = in.AddChild(T("StringInvWithProt"), "InvGridInputStrings");
    s.AddLine(T("NumberOfStringInputs"), IntStr(inv.NbInputs), {});
  }
  if (inv.IsMultiMPPT()) {
    TReportBlockContent& m = in.AddChild(T("MultiMPPTCapability"), "InvGridInputMPPT");
    m.AddLine(T("NumberOfMPPTInputs"), IntStr(inv.NbMPPT), {});
  }
  TReportBlockContent& beh = in.AddChild({}, "InvGridInputBehaviour");
  // The voltage behaviour is written for limitation and cut alone; other values leave the line
  // out. The behaviour at nominal power below differs: its line is always there, and falls back to
  // the "NotDefined" text.
  if (c.CompVMax == clLim || c.CompVMax == clCut)
    beh.AddLine(Cap("BehaviourAtVmin_Vmax"), c.CompVMax == clLim ? Cap("Limitation") : Cap("Cut"), {});
  std::string atPNom;
  switch (c.CompPMax) {
    case clLim:
      atPNom = Cap("Limitation");
      break;
    case clCut:
      atPNom = Cap("Cut");
      break;
    case clCutToEvening:
      atPNom = T("CutUpToEvening");
      break;
    default:
      atPNom = T("NotDefined");
      break;
  }
  beh.AddLine(Cap("BehaviorAtPNom"), atPNom, {});
}

// Fills the output section and, for an inverter with three efficiency voltages, also the caller's
// table and the converter's working profile. Like AddInputBlock it needs a non-null converter.
void AddOutputBlock(TGridInverter& inv, TReportBlockContent& top, std::optional<TEffic3VTable>& table) {
  TConverter& c = *inv.Converter;
  const int nd = InverterPowerDecimals(c.PNomConv);
  TReportBlockContent& out =
      top.AddChild(T("OutputCharacteristics") + " (" + T("ACGridSide") + ")", "InvGridOutputCarac");
  out.BlockWidth = kFullWidth;
  out.ChildColumns = 2;

  TReportBlockContent& left = out.AddChild({}, "InvGridOutputCaracLeft");
  std::string phase;
  switch (c.MonoTri) {
    case coMono:
      phase = Cap("MonoPhased");
      break;
    case coTri:
      phase = Cap("TriPhased");
      break;
    case coBi:
      phase = Cap("BiPhased");
      break;
    default:
      break;
  }
  const std::string vOut = Fix(c.VOutConv, 0);
  // Without a known phase kind the voltage stands alone: 400 V prints as "400", and with coTri as
  // the three-phase label, a blank and "400".
  left.AddLine(Paren(Cap("GridVoltage"), Cap("VNom")), phase.empty() ? vOut : phase + " " + vOut, UnitName(uiV));
  std::string freq;
  // The case of both frequencies has to be tested first, or an inverter for 50 and 60 Hz would
  // print "50". With neither flag the value stays empty but the line is kept.
  if (inv.IsGridFrequency50Hz() && inv.IsGridFrequency60Hz()) freq = "50/60";
  else if (inv.IsGridFrequency50Hz()) freq = "50";
  else if (inv.IsGridFrequency60Hz()) freq = "60";
  left.AddLine(Cap("GridFrequency"), freq, UnitName(uiHz));

  TReportBlockContent& right = out.AddChild({}, "InvGridOutputCaracRight");
  const std::string ac = Cap("AC"), kWac = UnitName(uikWac), amp = UnitName(uiA);
  right.AddLine(Paren(Cap("NominalACPower"), Cap("PNom") + " " + ac), Fix(c.PNomConv, nd), kWac);
  if (c.PMaxOUT > 1e-9)
    right.AddLine(Paren(Cap("MaximumACPower"), Cap("Pmax") + " " + ac), Fix(c.PMaxOUT, nd), kWac);
  if (c.INomAC > 1e-9) right.AddLine(Cap("NominalACCurrent") + " (Inom " + ac + ")", Fix(c.INomAC, nd), amp);
  if (c.IMaxAC > 1e-9)
    right.AddLine(Paren(Cap("MaximumACCurrent"), Cap("Imax") + " " + ac), Fix(c.IMaxAC, nd), amp);

  // With a single efficiency profile two lines are enough. Returning here leaves the caller's
  // table without a value and the working profile untouched.
  if (!inv.UsesEffic3Voltages()) {
    TReportBlockContent& eff = out.AddChild({}, "InvGridOutputEffic");
    eff.AddLine(Cap("MaximumEfficiency"), Fix(c.GetMaxEfficiency(0), 1), "%");
    eff.AddLine(Cap("EuropeanAverageEff"), Fix(c.GetEurEfficiency(0), 1), "%");
    return;
  }
  TReportBlockContent& img = out.AddChild(T("EfficiencyDefined3V"), "InvGridEffic3V");
  img.BlockWidth = kFullWidth;
  TEffic3VTable t;
  t.Header1 = {"", "", T("MaximumEfficiency"), T("EuropeanAverageEff")};
  t.Header2 = {"", UnitName(uiV), "%", "%"};
  static constexpr std::array<const char*, 3> kRowKeys{"LowVoltage", "MediumVoltage", "HighVoltage"};
  // k runs from 1 because the voltages and efficiencies are read with indexes 1 to 3, while the
  // rows and their label keys start at 0, hence k - 1: k = 2 fills row 1, the medium voltage.
  for (int k = 1; k <= 3; ++k) {
    t.Rows[static_cast<size_t>(k - 1)] = {Cap(kRowKeys[static_cast<size_t>(k - 1)]),
                                          Fix(c.VNomEff[static_cast<size_t>(k)], 0), Fix(c.EfficMaxEff(k), 1),
                                          Fix(c.EfficEuroEff(k), 1)};
  }
  table = std::move(t);
  // The index must be checked before it is used in ProfilPIOV. When no voltage is selected, or the
  // selected one has no profile, the working profile keeps its former content.
  if (c.NoVEff >= 1 && c.NoVEff <= 3) {
    if (const TProfile* src = c.ProfilPIOV[static_cast<size_t>(c.NoVEff)].get()) c.NewOwnProfile()->CopyInst(src);
  }
}

// Writes each remark into a child block of its own, so that the layout can spread them over
// columns. The conditions here must stay in step with OffersTechnicalParams, which decides whether
// this function is called at all.
void AddTechnicalBlock(const TGridInverter& inv, TReportBlockContent& top) {
  TReportBlockContent& tech = top.AddChild(T("RemarksAndTechnicalFeatures"), "InvGridTechParams");
  // Each call adds a new child. A remark of several lines therefore keeps the returned reference
  // in b; calling child() again for its second line would split it over two blocks.
  auto child = [&tech]() -> TReportBlockContent& { return tech.AddChild({}, {}); };
  if (inv.GetBit(kInvBitPNomDCContract)) {
    TReportBlockContent& b = child();
    b.AddLine(T("ArrayNomPowerLower"));
    b.AddLine(T("ThisIsContractualReq"));
  }
  if (inv.GetBit(kInvBitIMaxDCContract)) {
    TReportBlockContent& b = child();
    b.AddLine(T("ArrayISCLower"));
    b.AddLine(T("ThisIsContractualReq"));
  }
  switch (inv.MasterSlave) {
    case msMasterSlave:
      child().AddLine(T("InverterWithXX", {T("MasterAndSlaveCapabilities")}, toCapital));
      break;
    case msMaster:
      child().AddLine(T("InverterWithXX", {T("MasterCapability")}, toCapital));
      break;
    case msSlave: {
      TReportBlockContent& b = child();
      b.AddLine(T("SlaveInverter"));
      b.AddLine(T("CannotBeUsedWithout"));
      break;
    }
    case msInternalMS: {
      std::string line = T("InverterWithXX", {T("InternalMaster_Slave_Org")}, toCapital);
      // The number of units is added from 2 on: with NbMSInterne = 3 the line gets "  (3 ", the
      // units text and ").", with 0 or 1 it ends after the capability.
      if (inv.NbMSInterne > 1) line += "  (" + IntStr(inv.NbMSInterne) + " " + T("Units") + ").";
      child().AddLine(std::move(line));
      break;
    }
    default:
      break;
  }
  if (inv.HasAnySpecialProperty()) {
    TReportBlockContent& b = child();
    // Pairs of a property's answer and its text key, in printing order. A new property needs a
    // pair here and must also count in HasAnySpecialProperty, or an inverter having that property
    // alone would get no block.
    const std::pair<tYesNo, const char*> props[] = {{inv.IsolSurvey, "ArrayIsolationMon"},
                                                    {inv.DC_Switch, "InternalDCSwitch"},
                                                    {inv.AC_Switch, "InternalACSwitch"},
                                                    {inv.DiscAdjust, "OutputVoltDisconnect"},
                                                    {inv.ENS_Protec, "ENSProtection"}};
    // A property is listed on an explicit yes; any other answer prints nothing, so a missing line
    // does not tell a "no" from an unknown.
    for (const auto& [value, key] : props)
      if (value == ynYes) b.AddLine(T(key));
  }
  // Two columns are used from two remarks on; a single one keeps the block's default width and
  // columns.
  if (tech.Children.size() > 1) {
    tech.BlockWidth = kFullWidth;
    tech.ChildColumns = 2;
  }
}

// The options are tested in turn and the last match wins: with both the input/output diagram and
// the efficiency versus output chosen, the mode ends as caEfficf_POut. With proInvCustomDiagram
// alone, the display mode already held by the converter is used.
void AddDiagram(TConverter& c, const TPrintOptions& opt, TReportBlockContent& top) {
  if (opt.Has(TPrintOption::proInvInOutDiagram)) c.ModeAff = caPOutf_PIn;
  if (opt.Has(TPrintOption::proInvPINEfficiency)) c.ModeAff = caEfficf_PIn;
  if (opt.Has(TPrintOption::proInvPOUTEfficiency)) c.ModeAff = caEfficf_POut;
  // PNomConv is in kW, so a converter of up to 1 kW is drawn in W and one of 1.5 kW in kW.
  c.UnitAff = c.PNomConv <= 1 ? uiW : uikW;
  std::string title;
  switch (c.ModeAff) {
    case caPOutf_PIn:
      title = T("InpuOutputDiagram");
      break;
    case caEfficf_PIn:
      title = T("EfficiencyProfile") + "  vs  " + Cap("InputPower");
      break;
    case caEfficf_POut:
      title = T("EfficiencyProfile") + "  vs  " + Cap("OutputPower");
      break;
    default:
      break;
  }
  // Mode and unit reach the plot through the converter and not as arguments, so they must be set
  // before this point. No temperature is given, so the curve follows the converter's own behaviour
  // at nominal power.
  TConvertPlot plot(&c, true, kConvPlotNoTemp, 1);
  TReportImageSlot slot;
  // The result is not used: when the plot stops early the block is still added, with its title and
  // whatever Paint left in the slot.
  plot.Paint(slot.Plot);
  slot.Scale = 1;
  slot.AspectRatio = 4.0 / 3.0;
  slot.ColumnsInParent = 1;
  TReportBlockContent& img = top.AddChild(std::move(title), "InvGridGraph");
  img.Image = std::move(slot);
}

}  // namespace

// Both bounds are inclusive: 0.5 gives 2 decimals, 0.6 and 10 give 1, and 10.1 gives 0. The
// currents of the block use the same count, so their decimals follow the nominal power and not the
// current itself.
int InverterPowerDecimals(double pNomConvKW) {
  if (pNomConvKW <= 0.5) return 2;
  if (pNomConvKW <= 10) return 1;
  return 0;
}

namespace {
// True when AddTechnicalBlock has a remark to write. The offered options and the report both ask
// here, so the dialog does not propose a section that would come out empty.
bool OffersTechnicalParams(const TGridInverter& inv) {
  return inv.GetBit(kInvBitPNomDCContract) || inv.GetBit(kInvBitIMaxDCContract) || inv.MasterSlave != msNone ||
         inv.HasAnySpecialProperty();
}
}  // namespace

// The set contains no diagram option, so a report built from exactly this set has no efficiency
// diagram.
TPrintOptions GridInverterPrintOptions(const TGridInverter& inv) {
  TPrintOptions o{TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment,
                  TPrintOption::proObjFileNameAndDate, TPrintOption::proInvInputCarac,
                  TPrintOption::proInvOutputCarac};
  if (OffersTechnicalParams(inv)) o.Include(TPrintOption::proInvTechnicalParams);
  return o;
}

TInverterReport GridInverterReportContent(TGridInverter& inv, const TPrintOptions& opt) {
  TInverterReport r;
  TReportBlockContent& top = r.Block;
  top.Name = "InvGridMainPrint";
  // Without commercial data the model is empty and the title ends after the dash.
  top.Title = Cap("Inverter") + " - " + (inv.Commercial ? inv.Commercial->Model : std::string());
  top.ChildColumns = 2;

  TReportBlockContent& gen = top.AddChild({}, "InvGridGeneralParameters");
  gen.BlockWidth = 2;
  if (inv.Commercial) AddCommercialContent(gen, *inv.Commercial, inv, {TPrintOption::proCommManufModel});
  TReportBlockContent& src = top.AddChild({}, "InvGridSourceAvailDate");
  src.BlockWidth = 2;
  src.ChildColumns = 2;
  if (inv.Commercial) {
    AddCommercialContent(src, *inv.Commercial, inv,
                         {TPrintOption::proCommAvailability, TPrintOption::proCommDataSource,
                          TPrintOption::proCommFileNameAndDate, TPrintOption::proCommRemarks,
                          TPrintOption::proCommSizes, TPrintOption::proCommPrices});
  }

  // The section helpers use the converter without testing it, so this return has to stay ahead of
  // them; the report then holds the identity blocks alone.
  if (!inv.Converter) return r;
  if (opt.Has(TPrintOption::proInvInputCarac)) AddInputBlock(inv, top);
  if (opt.Has(TPrintOption::proInvOutputCarac)) AddOutputBlock(inv, top, r.Effic3V);
  // The option may be set for an inverter that has no technical remark; the second test avoids a
  // titled block without content.
  if (opt.Has(TPrintOption::proInvTechnicalParams) && OffersTechnicalParams(inv)) AddTechnicalBlock(inv, top);
  if (opt.Has(TPrintOption::proInvCustomDiagram) || opt.Has(TPrintOption::proInvInOutDiagram) ||
      opt.Has(TPrintOption::proInvPINEfficiency) || opt.Has(TPrintOption::proInvPOUTEfficiency))
    AddDiagram(*inv.Converter, opt, top);
  return r;
}

void ConverterReportContent(TConverter& conv, const TPrintOptions& opt, TReportBlockContent* parent) {
  if (parent == nullptr) return;
  if (opt.Has(TPrintOption::proConvOutputData))
    ShowWarning("Données de sortie: A implémenter", "TConverter.Print");
  if (!opt.Has(TPrintOption::proConvInputData)) return;
  TReportBlockContent& b = parent->AddChild(T("PowerConditioningUnit"), "ConvInputData");
  b.BlockWidth = kFullWidth;
  // The label is stored in the converter and remains after the report. As it is filled only when
  // empty, a later change of ModeOper does not replace it here.
  if (conv.PCUtype.empty()) conv.PCUtype = ConvertTypeText(conv.ModeOper);
  if (!conv.PCUtype.empty()) b.AddLine(Cap("Type"), conv.PCUtype, {});
  if (!conv.PCUComment.empty()) b.AddLine(conv.PCUComment);

  TReportBlockContent& oper = b.AddChild(T("OperatingConditions"), "ConvInputData1");
  oper.BlockWidth = kFullWidth;
  oper.ChildColumns = 1;
  TReportBlockContent& pe = oper.AddChild({}, "ConvInputDataPowerEffic");
  // PNomConv is in kW and shown in W, so 2.5 prints as 2500; PThresh on the next line is in W
  // already.
  pe.AddLine(Cap("NominalPower"), Fix(conv.PNomConv * 1000, 0), UnitName(uiW));
  pe.AddLine(Cap("PowerThreshold"), Fix(conv.PThresh, 0), UnitName(uiW));
  pe.AddLine(Cap("MaxEfficiency"), Fix(conv.EfficMax, 1), "%");
  pe.AddLine(Cap("EUROEfficiency"), Fix(conv.EfficEuro, 1), "%");
  TReportBlockContent& vc = oper.AddChild({}, "ConvInputDataVoltageCurrent");
  const std::string volt = UnitName(uiV);
  if (conv.ModeOper == cvDCDC) {
    vc.AddLine(T("FixedInputVoltage"), Fix(conv.VMppMin, 0), volt);
  } else {
    vc.AddLine(T("MinimumMPPVoltage"), Fix(conv.VMppMin, 0), volt);
    vc.AddLine(T("MaximumMPPVoltage"), Fix(conv.VMPPMax, 0), volt);
  }
  // Unlike the inverter's input section, these two limits are printed even when they are 0.
  vc.AddLine(T("MaximumArrayVoltage"), Fix(conv.VAbsMax, 0), volt);
  vc.AddLine(T("MaximumInputCurrent"), Fix(conv.IDCMax, 1), UnitName(uiA));
}

void OptimizerReportContent(const TOptimizer&, const TPrintOptions&, TReportBlockContent*) {}

}  // namespace tarvik
