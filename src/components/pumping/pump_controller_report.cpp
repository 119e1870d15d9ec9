/*
 * Builds the pump controller's section of a printed report as a tree of titled blocks and text
 * lines, with its tables beside them. One function gives the default print options and the other
 * walks through the options it receives: commercial data first, then the protections, then the
 * operating control chosen by the controller's type, and at the end the remarks, sizes and prices.
 * Battery buffering and converter types take part of their content from the report functions of
 * those components. The controller is passed as modifiable because texts are written into its
 * commercial data and its converter while the section is built.
 */
#include "components/pumping/pump_controller_report.h"

#include "components/converters/converter_report.h"
#include "components/pumping/pump_controller.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Cap(std::string_view key) { return T(key, toCapital); }
std::string R0(double v) { return ReStr(v, 0, 0); }

}  // namespace

// The controller itself is not read: each controller gets the same default choice.
TPrintOptions PmpControllerPrintOptions(const TPmpController&) {
  TPrintOptions o{TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate,
                  TPrintOption::proSACtrlGeneralFeatures, TPrintOption::proSACtrlFctThresholds,
                  TPrintOption::proSACtrlTechFeatures, TPrintOption::proCommSizes, TPrintOption::proCommPrices};
  o.Include(TPrintOption::proPmpCtlProtections).Include(TPrintOption::proPmpCtlRegulParams);
  o.Include(TPrintOption::proPmpCtlRemarks).Include(TPrintOption::proCommSizes);
  return o;
}

// b refers to the block inside r, so everything added to b goes out with the returned report.
// Commercial is read whatever the options are, so the controller must have it; Converter and
// aSystem may be null.
TStorageReport PmpControllerReportContent(TPmpController& c, const TPrintOptions& opt, bool aHasParent,
                                          const TPmpControllerSystemInfo* aSystem) {
  TStorageReport r;
  TReportBlockContent& b = r.Block;
  b.Name = "PumpingControllerPrint";
  b.Title = aHasParent ? Cap("PumpingController") : Cap("PumpingController") + " - " + c.Commercial->Model;
  if (opt.Has(TPrintOption::proObjNameAndComment)) {
    // A universal controller's data are set from the system: its source says so for the report only.
    const std::string source = c.Commercial->DataSource;
    if (c.IsUniversal()) c.Commercial->DataSource = T("ParametersAdjustedAccordingToTheSystem");
    AddCommercialContent(b, *c.Commercial, c,
                         {TPrintOption::proCommManufModel, TPrintOption::proCommAvailability,
                          TPrintOption::proCommDataSource, TPrintOption::proCommFileNameAndDate});
    // The text set for the report must not stay in the controller's data. A universal controller
    // ends with an empty source, any other gets back the one saved above.
    c.Commercial->DataSource = c.IsUniversal() ? std::string() : source;
  }
  if (opt.Has(TPrintOption::proPmpCtlProtections)) {
    TReportBlockContent& p = b.AddChild(T("PumpProtectSystControl"), "PumpProtectSystControl");
    p.BlockWidth = 99;
    p.ChildColumns = 2;
    // The direct coupling lines are completed before the second child is added to p, so d is no
    // longer needed if adding a child moves the existing ones.
    TReportBlockContent& d = p.AddChild({}, "PumpProtectDirectCoupling");
    d.AddLine(T("DirectCouplingInfo"));
    d.AddLine(T("MainSwitch_ManualControl") + " - " + T("NotUsedInTheSimulation"));
    d.AddLine(T("LevelSwitchTankFull"));
    d.AddLine(T("LevelSensorDryOperation"));
    TReportBlockContent& w = p.AddChild({}, "PumpProtectPowers");
    const std::string perPump = "/" + Cap("Pump");
    w.AddLine(Cap("ThisControlShouldEnsure"));
    w.AddLine(T("MaxPowerProtection"), R0(c.PMaxPompe), UName_W() + perPump);
    w.AddLine(T("MaxVoltageProtection"), R0(c.VMaxPompe), UName_V() + perPump);
    w.AddLine(T("MaxCurrentProtection"), R0(c.IMaxPompe), UName_A() + perPump);
    // One mode applies to the three limits above: either the controller limits the operating point
    // or it cuts.
    w.AddLine(T("ProtectionMode"), c.PVIProtectionLim() ? Cap("Limitation") : Cap("Cut"), {});
    w.AddLine(T("PumpTemperProtection") + " - " + T("NotUsedInTheSimulation"));
  }
  if (opt.Has(TPrintOption::proPmpCtlRegulParams)) {
    TReportBlockContent& g = b.AddChild(T("SystemOperatingControl"), "PumpControllerCharac");
    g.BlockWidth = 99;
    if (c.IsUniversal()) g.AddLine(T("GenericParamsAdjusted"));
    const std::string wm2 = UName_W_m2();
    switch (c.TypeRegulPmp) {
      case rpDirectCpl:
        g.AddLine(T("DirectCouplingPump"));
        g.AddLine(T("ControllerAssumesOverload"));
        break;
      case rpBooster:
        g.AddLine(T("DirectCouplingBooster"));
        g.AddLine(T("ControllerEnsuresBoostOverload"));
        break;
      case rpCascade:
      case rpDC_Cascade: {
        g.LineColumns = {170, 15, 15};
        g.LargeText = true;
        // Each threshold starts one more pump, so two thresholds describe a cascade of three
        // pumps.
        g.AddLine(T("DirectCouplingCascade", {std::to_string(c.NCascThresh + 1)}));
        const bool power = c.UsesPowerCascade();
        // Row k names the threshold that starts pump k + 2; the first column is for a threshold in
        // power, the second for one in irradiance.
        const char* keys[3][2] = {{"PowerThresh2ndPump", "IrradThresh2ndPump"},
                                  {"PowerThresh3rdPump", "IrradThresh3rdPump"},
                                  {"PowerThresh4thPump", "IrradThresh4thPump"}};
        // Bounded by the three rows of keys as well as by the number of thresholds. The text and
        // the unit follow the same choice, so a power threshold is not printed in W/m2.
        for (int k = 0; k < 3 && k < c.NCascThresh; ++k)
          g.AddLine(T(keys[k][power ? 0 : 1]), R0(c.CascThresh[static_cast<size_t>(k)]), power ? UName_W() : wm2);
        break;
      }
      case rpReconfig:
        // The columns 150, 15 and 15 of a block 180 wide, in the 95 parts of a report line.
        g.LineColumns = {150 * 95 / 180, 15 * 95 / 180, 15 * 95 / 180};
        g.AddLine(T("DirectCouplingReconfig"));
        g.AddLine(T("ThreshSwitchingToSeries"), R0(c.GEffThresh), wm2);
        break;
      case rpBatteryBuff: {
        // The same scaling for a block 200 wide: 80, 7 and 7, which is 94 parts.
        g.LineColumns = {170 * 95 / 200, 15 * 95 / 200, 15 * 95 / 200};
        g.AddLine(T("IrradPumpThreshold"), R0(c.GEffThresh), wm2);
        // The stand-alone thresholds of the battery, under the controller's block.
        TStorageReport sa = ControllerReportContent(c, {TPrintOption::proSACtrlFctThresholds}, true);
        // The blocks go beside g under b, and the tables must be moved too because they are held
        // by the report and not by its blocks. Nothing is added to g after this point, as
        // appending to b.Children may move it.
        for (TReportBlockContent& child : sa.Block.Children) b.Children.push_back(std::move(child));
        for (TStorageReportTable& t : sa.Tables) r.Tables.push_back(std::move(t));
        break;
      }
      case rpMPPT_DCConv:
      case rpDC_DCConv:
      case rpMPPT_ACInv:
      case rpDC_ACInv:
        // Without a converter the block keeps its title, and the generic line of a universal
        // controller, but gets no converter data.
        if (c.Converter) {
          // The last choice needs no test: the case labels let only four types in, and three are
          // already excluded.
          const char* kind = c.TypeRegulPmp == rpMPPT_DCConv  ? "MPPT_DCconverter"
                             : c.TypeRegulPmp == rpDC_DCConv  ? "FixedDCDCconverter"
                             : c.TypeRegulPmp == rpMPPT_ACInv ? "MPPT_ACinverter"
                                                              : "FixedDCACinverter";
          c.Converter->PCUtype = T(kind);
          // Emptied first, so that the comment of an earlier report does not remain when there is
          // no system or only one pump.
          c.Converter->PCUComment.clear();
          if (aSystem != nullptr) {
            // A converter inside the pump takes precedence over the number of pumps; with a single
            // separate pump there is nothing to say about sharing.
            if (aSystem->PumpIntegratesPCU) c.Converter->PCUComment = T("SpecWithinPump");
            else if (aSystem->NPumps > 1)
              c.Converter->PCUComment = T(c.Bit(kPmpCtlBitConvPerPump) ? "OneConverterPerPump"
                                                                        : "CommonConverterForAllPumps");
          }
          ConverterReportContent(*c.Converter, {TPrintOption::proConvInputData}, &g);
        }
        break;
      default: break;
    }
  }
  // A second call for the commercial data, so that these lines follow the technical blocks. Sizes
  // and prices are left out for a universal controller even when they are asked for.
  TPrintOptions tail;
  if (opt.Has(TPrintOption::proSACtrlTechFeatures)) tail.Include(TPrintOption::proCommRemarks);
  if (!c.IsUniversal()) {
    if (opt.Has(TPrintOption::proCommSizes)) tail.Include(TPrintOption::proCommSizes);
    if (opt.Has(TPrintOption::proCommPrices)) tail.Include(TPrintOption::proCommPrices);
  }
  AddCommercialContent(b, *c.Commercial, c, tail);
  return r;
}

}  // namespace tarvik
