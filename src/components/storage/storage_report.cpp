/*
 * Builds the printable sections of three storage components as plain data: a tree of titled blocks
 * with their lines, and tables kept beside that tree. For each component, one function gives the
 * default print options and another reads a set of options to decide which blocks and tables to
 * add. A table is tied to its place only by name, the holding block and the table carrying the
 * same string. The content functions dereference Commercial unchecked, so the component must have
 * one.
 */
#include "components/storage/storage_report.h"

#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

std::string Cap(std::string_view key) { return T(key, toCapital); }
// Width and decimals are narrowed to uint8_t, so callers must keep them within 0 to 255; a
// negative number would wrap to a large one.
std::string R(double v, int width, int dec) { return ReStr(v, static_cast<uint8_t>(width), static_cast<uint8_t>(dec)); }

// The options shared by the three default sets; each component's function includes its own on top
// of these.
TPrintOptions ObjectDefaults() {
  return {TPrintOption::proGlbNewPage, TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate};
}

TReportBlockContent TopBlock(const char* key, const char* name, const std::string& model, bool hasParent) {
  TReportBlockContent b;
  b.Name = name;
  b.Title = hasParent ? Cap(key) : Cap(key) + " - " + model;
  return b;
}

}  // namespace

TPrintOptions BatteryPrintOptions(const TBattery&) {
  TPrintOptions o = ObjectDefaults();
  o.Include(TPrintOption::proBattBasicParams).Include(TPrintOption::proBattOtherParams);
  o.Include(TPrintOption::proBattDimensions).Include(TPrintOption::proBattParamGraphs);
  return o;
}

// The identification and source blocks are added whatever opt holds; only the two parameter
// sections depend on it. Each child is filled before its next sibling is added, so no reference
// from AddChild is used after the parent has received another child.
TStorageReport BatteryReportContent(const TBattery& b, const TPrintOptions& opt, bool aHasParent) {
  TStorageReport r;
  r.Block = TopBlock("Battery", "BatteryPrint", b.Commercial->Model, aHasParent);
  TReportBlockContent& general = r.Block.AddChild({}, "PVModGeneralParameters");
  AddCommercialContent(general, *b.Commercial, b, {TPrintOption::proCommManufModel});
  TReportBlockContent& source = r.Block.AddChild({}, "PVModSourceAvailDate");
  source.BlockWidth = 2;
  AddCommercialContent(source, *b.Commercial, b,
                       {TPrintOption::proCommAvailability, TPrintOption::proCommDataSource,
                        TPrintOption::proCommFileNameAndDate, TPrintOption::proCommSizes});
  // Cells in series multiply voltages; strings in parallel multiply the capacity and divide the
  // resistance, so np must not be zero.
  const double ns = b.NCellSerieTot(), np = b.NCellParallTot();
  const std::string perCell = T("PerCell"), whole = T("WholeBattery");
  if (opt.Has(TPrintOption::proBattBasicParams)) {
    TReportBlockContent& basic = r.Block.AddChild(Cap("BasicParameters"), "BatteryBasicParams");
    basic.BlockWidth = 3;
    basic.AddLine(Cap("Technology"), BattTechnolText(b.BattTechnol), {});
    basic.AddLine(Cap("NumberOfCells"), IntStr(b.NCellSerieTot(), 3), Cap("Cells"));
    // An empty child that marks where the table goes. Its name must stay equal to t.Name below, or
    // the table cannot be matched to it.
    basic.AddChild({}, "BatteryBasicParamsTable");
    TStorageReportTable t;
    t.Name = "BatteryBasicParamsTable";
    // One header line and the five rows below; adding a row means raising this count.
    t.LineCount = 6;
    t.Header = {"", "", perCell, whole, ""};
    // The whole battery is its cells in series and its strings in parallel: its capacity counts the parallel
    // strings, and so does its energy (a string's capacity would understate a battery of several strings).
    t.Rows.push_back({Cap("NominalVoltage"), "Vnom", R(b.VNomCell, 5, 1), R(b.VNomCell * ns, 6, 1), UName_V()});
    t.Rows.push_back(
        {Cap("NominalCapacity") + " (C10)", "Cnom", R(b.CapNomC10, 5, 0), R(b.CapNomC10 * np, 5, 2), UName_Ah()});
    // Ah times V gives Wh, and the division by 1000 gives kWh. With cells of 2 V and 100 Ah, 24 in
    // series and 2 strings, the rows above show 48 V and 200 Ah, and this one 9.6 kWh.
    t.Rows.push_back({"", "", "", R(b.CapNomC10 * np * b.VNomCell * ns / 1000, 5, 2), UName_kWh()});
    // Resistances add up along a string and are shared between parallel strings: cells of 1
    // milliohm, 24 in series and 2 strings, give 1 x 24 / 2 = 12. The factor 1000 turns ohms into
    // milliohms.
    t.Rows.push_back({Cap("InternalResistance"), "Int. Res", R(b.ResInterne * 1000, 5, 1),
                      R(b.ResInterne * 1000 * ns / np, 5, 0), TUnits::UName(uimOhm)});
    // The efficiency is stored as a fraction: 0.97 prints as 97.
    t.Rows.push_back({Cap("CoulombicEfficiency") + " (" + T("WithoutGassing") + ")", "Eff. I", R(b.EfficI * 100, 5, 0),
                      "", UName_PCent()});
    r.Tables.push_back(std::move(t));
  }
  if (opt.Has(TPrintOption::proBattOtherParams)) {
    TReportBlockContent& sec = r.Block.AddChild(Cap("SecondaryAndBasicParams"), "BatterySecondaryParams");
    sec.BlockWidth = 3;
    sec.AddChild({}, "BatterySecondaryParamsTable");
    TStorageReportTable t;
    t.Name = "BatterySecondaryParamsTable";
    t.LineCount = 11;
    t.Header = {"", "", perCell, whole, ""};
    // The printed symbols do not follow the field names: Alpha Voc shows VHalfSOC, while Beta Voc
    // in the next row shows AlphaSOC.
    t.Rows.push_back({Cap("LinearPartVoltageInterceptSOC"), "Alpha Voc", R(b.VHalfSOC, 0, 3), R(b.VHalfSOC * ns, 0, 2),
                      UName_V()});
    // The two columns use different units, hence the double unit text: an AlphaSOC of 0.1 with 24
    // cells prints 100 (mV) per cell and 2.40 (V) for the battery.
    t.Rows.push_back({Cap("LinearPartVoltageSlopSoc"), "Beta Voc", R(b.AlphaSOC * 1000, 0, 0),
                      R(b.AlphaSOC * ns, 0, 2), UName_mV() + " - " + UName_V()});
    // The coefficient is already in mV per degree, so unlike the slope above it takes no factor
    // 1000 in either column.
    t.Rows.push_back({Cap("VoltageTempCoeff"), "mu Voc", R(b.BattCoeffTemp, 0, 1), R(b.BattCoeffTemp * ns, 0, 0),
                      UName_mV() + "/" + UName_DegC()});
    t.Rows.push_back({Cap("ReferenceTemperature"), "T ref", R(b.BattTempRef, 6, 0), "", UName_DegC()});
    // The stored current is printed for the whole battery as it stands, with no factor for the
    // strings; 0.05 A shows as 50.0 mA.
    t.Rows.push_back({Cap("SelfDischargeCurrent") + " (20°C)", "Iself ref", "", R(b.ISelfDischRef * 1000, 5, 1),
                      UName_mA()});
    r.Tables.push_back(std::move(t));
  }
  return r;
}

TPrintOptions ControllerPrintOptions(const TSAController&) {
  TPrintOptions o = ObjectDefaults();
  o.Include(TPrintOption::proSACtrlGeneralFeatures);
  o.Include(TPrintOption::proSACtrlFctThresholds).Include(TPrintOption::proSACtrlTechFeatures);
  o.Include(TPrintOption::proCommSizes).Include(TPrintOption::proCommPrices);
  return o;
}

// Here even the commercial heading depends on opt, whereas the battery and generator reports add
// theirs unconditionally.
TStorageReport ControllerReportContent(const TSAController& c, const TPrintOptions& opt, bool aHasParent) {
  TStorageReport r;
  r.Block = TopBlock("ControllerStandAlone", "SAControllerPrint", c.Commercial->Model, aHasParent);
  // The name option carries the whole commercial block: the maker and model, availability, source and file.
  if (opt.Has(TPrintOption::proObjNameAndComment))
    AddCommercialContent(r.Block, *c.Commercial, c,
                         {TPrintOption::proCommManufModel, TPrintOption::proCommAvailability,
                          TPrintOption::proCommDataSource, TPrintOption::proCommFileNameAndDate});
  if (opt.Has(TPrintOption::proSACtrlGeneralFeatures)) {
    TReportBlockContent& g = r.Block.AddChild(Cap("GeneralFeatures"), "SAControllerGeneralFeatures");
    g.BlockWidth = 99;
    g.ChildColumns = 2;
    TReportBlockContent& tech = g.AddChild({}, "SAControllerTechno");
    tech.AddLine(Cap("Technology"), RegTechnolText(c.RegTechnol), {});
    tech.AddLine(Cap("DataDisplay"), RegDisplayText(c.RegDisplay), {});
    TReportBlockContent& nom = g.AddChild({}, "SAControllerNominalCond");
    // A switchable controller has two nominal voltages, listed one under the other in a block of
    // their own; the second line has no label because it continues the first. Otherwise only
    // element 0 is read.
    if (c.VNomSwich) {
      TReportBlockContent& v = nom.AddChild(Cap("NominalBatteryVoltage"), "SAControllerNomVoltage");
      v.AddLine(Cap("SwitchableBiVoltage"), R(c.VNomAssocBatt[0], 6, 0), UName_V());
      v.AddLine({}, R(c.VNomAssocBatt[1], 6, 0), UName_V());
    } else {
      nom.AddLine(Cap("NominalBatteryVoltage"), R(c.VNomAssocBatt[0], 6, 0), UName_V());
    }
    nom.AddLine(Cap("MaximumInputCurrent"), R(c.IMax_ChargeSpec, 6, 0), UName_A());
    nom.AddLine(Cap("MaximumOutputCurrent"), R(c.IMax_DischSpec, 6, 0), UName_A());
    TReportBlockContent& s = g.AddChild(Cap("SelfConsumptionCurrent"), "SAControllerSelfConsCurr");
    s.AddLine(Cap("NightConsumption"), R(c.SelfCurrentN * 1000, 6, 0), UName_mA());
    s.AddLine(Cap("OperatingConsumption"), R(c.SelfCurrentCh * 1000, 6, 0), UName_mA());
    TReportBlockContent& bt = g.AddChild({}, "SAControllerBattTechno");
    bt.AddLine(Cap("BatteryTechnol"), BattTechnolText(c.BattTechnol), {});
    // A mode other than these three leaves a null key, which must be tested before T is called;
    // the line is then printed with an empty value.
    const char* comp = c.CorrTempMode == ctNoCorrTemp ? "None" : c.CorrTempMode == ctInternal ? "InternalSensor"
                       : c.CorrTempMode == ctExternal ? "ExternalSensor" : nullptr;
    bt.AddLine(Cap("BatteryTempCompens"), comp != nullptr ? T(comp) : std::string(), {});
  }
  if (opt.Has(TPrintOption::proSACtrlFctThresholds)) {
    r.Block.AddChild(Cap("RunningThresholds"), "SAControllerRunningThresholds");
    TStorageReportTable t;
    t.Name = "SAControllerRunningThresholds";
    // The same flag sizes the table here and adds the compensation rows further down, so that both
    // always agree.
    const bool comp = c.CorrTempMode == ctInternal || c.CorrTempMode == ctExternal;
    // Five lines are the header and the four charge and discharge rows. The generator thresholds
    // and the temperature rows add two each, so a table with both has 9 lines. Keep this sum in
    // step with the rows pushed below.
    t.LineCount = 5 + (c.isDCDC() ? 2 : 0) + (comp ? 2 : 0);
    t.Header = {"", "", T("PerCell"), T("WholeBattery"), ""};
    const double n = c.NBattElemR;
    // Thresholds are stored per cell and scaled by the number of cells: 2.4 V with 12 cells prints
    // 2.40 and 28.8. The lambda writes into t by reference, so it must not be called once t has
    // been moved into r.Tables.
    auto row = [&](const std::string& c1, const std::string& c2, double v) {
      t.Rows.push_back({c1, c2, R(v, 0, 2), R(v * n, 0, 1), UName_V()});
    };
    // Rows go in pairs, one threshold each: the first carries the main label, the second its
    // continuation in brackets. Charging and load list the OFF threshold before the ON one.
    row(T("ChargingThresholds_PVcharging"), T("TriggeringOFF") + " (" + T("Vmax") + ")", c.VChDeclRef);
    row("(" + T("OverchargingProtection") + ")", T("TriggeringON"), c.VChEnclRef);
    row(T("LoadDisconnectingThreshold"), T("TriggeringOFF") + " (" + T("Vmin") + ")", c.VDechDeclRef);
    row("(" + T("DeepDischargeProtection") + ")", T("TriggeringON"), c.VDechEnclRef);
    if (c.isDCDC()) {
      // This pair runs the other way round, ON before OFF, because the generator starts at the low
      // voltage.
      row(T("ThresholdForBackUpGenerator"), T("TriggeringON") + " (" + T("Vmin") + ")", c.VBkUpEnclRef);
      row("", T("TriggeringOFF"), c.VBkUpDeclRef);
    }
    if (comp) {
      t.Rows.push_back({T("CorrectionsAccordingToBatteryTemperature"), "", R(c.RegCoeffTemp, 0, 1),
                        R(c.RegCoeffTemp * n, 0, 1), UName_mV() + "/" + UName_DegC()});
      t.Rows.push_back({T("ReferenceTemperature"), "", R(c.RegTempBRef, 0, 0), UName_DegC(), ""});
    }
    r.Tables.push_back(std::move(t));
  }
  // The remaining commercial details are gathered into one set and added after the sections. The
  // technical features option acts only here, where it brings in the remarks.
  TPrintOptions tail;
  if (opt.Has(TPrintOption::proSACtrlTechFeatures)) tail.Include(TPrintOption::proCommRemarks);
  // A universal controller never shows sizes or prices, even when opt asks for them; its remarks
  // are not affected.
  if (!c.IsUniversal()) {
    if (opt.Has(TPrintOption::proCommSizes)) tail.Include(TPrintOption::proCommSizes);
    if (opt.Has(TPrintOption::proCommPrices)) tail.Include(TPrintOption::proCommPrices);
  }
  AddCommercialContent(r.Block, *c.Commercial, c, tail);
  return r;
}

TPrintOptions GeneratorPrintOptions(const TGenerator&) {
  TPrintOptions o = ObjectDefaults();
  o.Include(TPrintOption::proGenParams);
  return o;
}

// Only the specifications depend on opt; the commercial heading is added in every case.
TStorageReport GeneratorReportContent(const TGenerator& g, const TPrintOptions& opt, bool aHasParent) {
  TStorageReport r;
  r.Block = TopBlock("BackUpGenerator", "BckGeneratorPrint", g.Commercial->Model, aHasParent);
  r.Block.BlockWidth = 6;
  AddCommercialContent(r.Block, *g.Commercial, g,
                       {TPrintOption::proCommManufModel, TPrintOption::proCommAvailability,
                        TPrintOption::proCommDataSource, TPrintOption::proCommFileNameAndDate});
  if (opt.Has(TPrintOption::proGenParams)) {
    TReportBlockContent& s = r.Block.AddChild(Cap("Specifications"), "BckGeneratorParams");
    s.BlockWidth = 3;
    s.AddLine(Cap("NominalDCOutPower"), R(g.PNomGen, 5, 1), UName_kW());
    s.AddLine(Cap("FuelConsumptionAtPnom"), R(g.CFuelHor, 5, 1), UName_l_h());
    // Efficiency() is used as a fraction and printed as a percentage: 0.3 shows as 30.
    s.AddLine(Cap("ApproxEffic"), R(g.Efficiency() * 100, 5, 0), UName_PCent());
  }
  return r;
}

}  // namespace tarvik
