// The report sections and diagrams of the battery, the controller and the generator, as content.
#include <cmath>

#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_plot_data.h"
#include "components/storage/storage_report.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

TEST(StorageReport, BatteryTablesForOneAndTwoStrings) {
  TBattery b;
  b.NBlockSerie = 24;
  b.CapNomC10 = 200;
  b.ResInterne = 0.001;
  b.EfficI = 0.97;
  const TStorageReport r = BatteryReportContent(b, BatteryPrintOptions(b), false);
  const TStorageReportTable* t = r.Table("BatteryBasicParamsTable");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TrimSpaces(t->Rows[0][2]), "2.0");
  EXPECT_EQ(TrimSpaces(t->Rows[0][3]), "48.0");
  EXPECT_EQ(TrimSpaces(t->Rows[1][2]), "200");
  EXPECT_EQ(TrimSpaces(t->Rows[2][3]), "9.60");
  EXPECT_EQ(TrimSpaces(t->Rows[3][2]), "1.0");
  EXPECT_EQ(TrimSpaces(t->Rows[3][3]), "24");
  EXPECT_EQ(TrimSpaces(t->Rows[4][2]), "97");
  ASSERT_NE(r.Table("BatterySecondaryParamsTable"), nullptr);
  // Two strings in parallel store twice the energy of one, and halve the resistance.
  b.NBlockParall = 2;
  const TStorageReport r2 = BatteryReportContent(b, BatteryPrintOptions(b), false);
  EXPECT_EQ(TrimSpaces(r2.Table("BatteryBasicParamsTable")->Rows[1][3]), "400.0");  // five characters wide
  EXPECT_EQ(TrimSpaces(r2.Table("BatteryBasicParamsTable")->Rows[2][3]), "19.20");
  EXPECT_EQ(TrimSpaces(r2.Table("BatteryBasicParamsTable")->Rows[3][3]), "12");
  // Without the two parameter options: the commercial lines only.
  const TStorageReport bare = BatteryReportContent(b, {}, true);
  EXPECT_TRUE(bare.Tables.empty());
  EXPECT_EQ(bare.Block.Find("BatteryBasicParams"), nullptr);
}

TEST(StorageReport, GeneratorAndControllerSections) {
  TGenerator g;
  const TStorageReport r = GeneratorReportContent(g, GeneratorPrintOptions(g), true);
  const TReportBlockContent* s = r.Block.Find("BckGeneratorParams");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Lines.size(), 3u);
  EXPECT_EQ(TrimSpaces(s->Lines[2].Value), "20");
  TSAController c;
  c.CorrTempMode = ctInternal;
  c.SetDCDC(true);
  const TStorageReport rc = ControllerReportContent(c, ControllerPrintOptions(c), false);
  const TStorageReportTable* t = rc.Table("SAControllerRunningThresholds");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->LineCount, 9);
}

// The controller's commercial block comes with its name and comment: maker, model, source and its file's name
// and date; without that option none of it.
TEST(StorageReport, ControllerCommercialBlockFollowsTheNameOption) {
  TSAController c;
  c.Commercial->Model = "MPPT 30";
  c.NomF = "Steca_MPPT30.RLT";
  TPrintOptions opt = ControllerPrintOptions(c);
  for (TPrintOption o : {TPrintOption::proObjNameAndComment, TPrintOption::proSACtrlGeneralFeatures,
                         TPrintOption::proSACtrlFctThresholds, TPrintOption::proSACtrlTechFeatures,
                         TPrintOption::proCommSizes, TPrintOption::proCommPrices})
    EXPECT_TRUE(opt.Has(o)) << static_cast<int>(o);
  EXPECT_FALSE(opt.Has(TPrintOption::proCommManufModel));
  for (const bool named : {true, false}) {
    TPrintOptions o = opt;
    if (!named) o.Exclude(TPrintOption::proObjNameAndComment);
    const TStorageReport r = ControllerReportContent(c, o, false);
    const auto lineOf = [](const auto& self, const TReportBlockContent& b, const std::string& title) -> const TReportLine* {
      if (const TReportLine* l = b.FindLine(title)) return l;
      for (const TReportBlockContent& k : b.Children)
        if (const TReportLine* l = self(self, k, title)) return l;
      return nullptr;
    };
    const TReportLine* file = lineOf(lineOf, r.Block, T("CommercialFileName", toCapital));
    ASSERT_EQ(file != nullptr, named);
    EXPECT_EQ(lineOf(lineOf, r.Block, T("Model_Comp", toCapital)) != nullptr, named);
    if (named) {
      EXPECT_EQ(file->Value, c.NomF);
    }
  }
}

// The controller's general features: technology and display side by side with the nominal conditions, under the
// stand-alone controller's title.
TEST(StorageReport, ControllerGeneralFeaturesInTwoColumns) {
  TSAController c;
  c.RegDisplay = rdLCD;
  const TStorageReport r = ControllerReportContent(c, ControllerPrintOptions(c), false);
  EXPECT_EQ(r.Block.Title.rfind(T("ControllerStandAlone", toCapital), 0), 0u) << r.Block.Title;
  const TReportBlockContent* g = r.Block.Find("SAControllerGeneralFeatures");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ChildColumns, 2);
  EXPECT_EQ(g->BlockWidth, 99);
  const TReportBlockContent* tech = g->Find("SAControllerTechno");
  ASSERT_NE(tech, nullptr);
  const TReportLine* display = tech->FindLine(T("DataDisplay", toCapital));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Value, RegDisplayText(rdLCD));
  ASSERT_NE(g->Find("SAControllerNominalCond"), nullptr);
  EXPECT_NE(g->Find("SAControllerNominalCond")->FindLine(T("MaximumInputCurrent", toCapital)), nullptr);
}

// The controller's description for the log: identity and flags, the stored thresholds with their effective
// voltages at a temperature, the thresholds of the associated battery, and the reference thresholds as specified.
TEST(ControllerDescription, BlocksByOption) {
  TBattery b;
  TSAController c;
  c.SetAssociatedBattery(&b);
  EXPECT_EQ(c.DisplayStr(0, 0, 0, 0, 0), "");
  const std::string id = c.DisplayStr(1, 0, 0, 0, 0);
  EXPECT_EQ(id.rfind("Manuf = ", 0), 0u) << id;
  EXPECT_NE(id.find("\r\nSystem: NController = 1, NBattParall = 1, NBattPackParall = " + ReStr(1, 1, 3) + "\r\n"),
            std::string::npos)
      << id;
  EXPECT_NE(id.find("HasBackUpControl  = "), std::string::npos);
  const std::string th = c.DisplayStr(2, 0, 25, 0, 0);
  EXPECT_EQ(th.rfind("Thresholds \"natifs\" (variables) \r\n", 0), 0u) << th;
  EXPECT_NE(th.find("Battery temperature = 25.0\r\n"), std::string::npos) << th;
  EXPECT_NE(th.find("SOCChDecl   = "), std::string::npos);
  EXPECT_NE(th.find(", VChDeclEff   = "), std::string::npos);
  EXPECT_EQ(c.DisplayStr(2, 0, 0, 0, 0).find("VChDeclEff"), std::string::npos);
  c.SetVRefFromSOCThresholds(&b, 10, -10, 10, 20);
  c.SetVEffFromVRefThresholds(&b, 20);
  const std::string ch = c.DisplayStr(16, 0, 0, 0, 10);
  EXPECT_EQ(ch.rfind("Thresholds calculated acc. to associated battery\r\nChargeON       Decl:  V = ", 0), 0u) << ch;
  EXPECT_NE(ch.find(" (for I=  10.0A)\r\n" + std::string(15, ' ') + "Encl:  V = "), std::string::npos) << ch;
  const std::string ref = c.DisplayStr(256, 0, 0, 0, 0);
  EXPECT_EQ(ref.rfind(c.SpecSOCThresholds() ? "Reference Thresholds specified as SOC :\r\n"
                                            : "Reference Thresholds specified as Voltage :\r\n",
                      0),
            0u)
      << ref;
  TSAController alone;
  EXPECT_EQ(alone.DisplayStr(16 | 32 | 64, 0, 0, 0, 0), "");
}

TEST(StoragePlots, OpenCircuitAndCapacityCurves) {
  TBattery b;
  const TCurveSetContent voc = BatteryParamsPlotContent(b, bkVoc_SOC, {});
  const TContentChannel* c1 = voc.Channel(1);
  ASSERT_NE(c1, nullptr);
  ASSERT_EQ(c1->Points.size(), 50u);
  // Whole battery of one cell: the open-circuit law, 2.045 V at half charge.
  EXPECT_NEAR(c1->Points[0].Y, b.VBattCell(0, 20, 0), 1e-12);
  ASSERT_EQ(voc.Marks.size(), 2u);
  EXPECT_NEAR(voc.Marks[1].At.Y, 2.045, 1e-12);
  const TCurveSetContent cap = BatteryParamsPlotContent(b, bkCapa_DischRateH, {});
  ASSERT_NE(cap.Channel(3), nullptr);
  EXPECT_EQ(cap.Channel(3)->Points.size(), 6u);  // the profile's points
  EXPECT_NEAR(cap.Channel(1)->Points[49].Y, 1.48, 1e-9);  // 200 h
  EXPECT_TRUE(BatteryParamsPlotContent(b, bkChargeDisch_SOC, {}).Channels.empty());
}

// The parameter diagrams' own marks: the profile points at the displayed voltage (a 12 V battery of six cells),
// the cycle diagram's hyperbola of no degradation and its stored energy, the self-discharge profile at its
// reference current with the reference lines and label, the C10 label centred in violet.
TEST(StoragePlots, ParameterDiagramsShowProfilesReferencesAndLabels) {
  TBattery b;
  b.NCellSerie = 6;
  b.BattModeAff = bmWholeBatt;
  // The profiles the diagram does not edit show their points as orange symbols of 0.9 mm.
  const TCurveSetContent gas = BatteryParamsPlotContent(b, bkMaxVGass_Rate, {});
  EXPECT_EQ(gas.Channel(3), nullptr);
  ASSERT_GT(b.VMaxCharge_Rate->NPtsEff, 0);
  ASSERT_EQ(gas.Marks.size(), static_cast<size_t>(b.VMaxCharge_Rate->NPtsEff));
  EXPECT_NEAR(gas.Marks[0].At.Y, 6 * b.VMaxCharge_Rate->P(1).Y, 1e-9) << "the points on the curve";
  EXPECT_EQ(gas.Marks[0].RadiusMm, 0.9);
  EXPECT_EQ(gas.Marks[0].Color, 0x0080FFu);
  const TCurveSetContent cyc = BatteryParamsPlotContent(b, bkNbCycle_DOD, {});
  ASSERT_NE(cyc.Channel(2), nullptr);
  EXPECT_EQ(cyc.Channel(2)->Points.size(), 50u);
  EXPECT_EQ(cyc.Channel(2)->Line, TContentLine::clDottedN);
  EXPECT_NE(cyc.Channel(2)->Title.find(T("hyperbola")), std::string::npos);
  EXPECT_NE(cyc.Channel(1)->Title.find(UName_kWh()), std::string::npos);
  const double x1 = b.NbCycleMax->P(1).X, y1 = b.NbCycleMax->P(1).Y;
  EXPECT_NEAR(cyc.Channel(2)->Points[10].Y, TBattery::NBCycle_Model(cyc.Channel(2)->Points[10].X, x1, y1, 0), 1e-9);
  EXPECT_EQ(cyc.AxisY.ExtMin, 0.1);
  const TCurveSetContent self = BatteryParamsPlotContent(b, bkSelfDisch_Temp, {});
  EXPECT_EQ(self.Channel(3), nullptr);
  ASSERT_FALSE(self.Marks.empty());
  EXPECT_NEAR(self.Marks[0].At.Y, b.ISelfDischRef * b.SelfDisch_Temp->P(1).Y * 1000, 1e-9);
  EXPECT_EQ(self.Marks[0].RadiusMm, 0.9);
  ASSERT_EQ(self.Texts.size(), 1u);
  EXPECT_EQ(self.Texts[0].Text.rfind(T("RefCurrent", toCapital | toEqualAfter), 0), 0u);
  const TCurveSetContent cap = BatteryParamsPlotContent(b, bkCapa_DischRateH, {});
  ASSERT_EQ(cap.Texts.size(), 1u);
  EXPECT_EQ(cap.Texts[0].PosHor, 1);
  EXPECT_EQ(cap.Texts[0].Color, int64_t(0xFF0080));
}

TEST(StoragePlots, ChargeCurvesLeaveTheBatteryAlone) {
  TBattery b;
  b.SOC = 0.37;
  b.CapacityMode = cmLastDischAver;
  b.LastDischCapacity = 93;
  for (tBattPlotKind k : {bkChargeDisch_SOC, bkChargeVoltage_Ah, bkDisChargeVoltage_Time}) {
    const TCurveSetContent p = BatteryCurvesPlotContent(b, k, TBattCurvesSettings::Defaults(b));
    EXPECT_FALSE(p.Channels.empty()) << k;
  }
  EXPECT_DOUBLE_EQ(b.SOC, 0.37);
  EXPECT_EQ(b.CapacityMode, cmLastDischAver);
  EXPECT_DOUBLE_EQ(b.LastDischCapacity, 93);
  // Charge from SOC 1 / 79 to 1 on the SOC axis; a slow charge stops once full.
  const TCurveSetContent soc = BatteryCurvesPlotContent(b, bkChargeDisch_SOC, TBattCurvesSettings::Defaults(b));
  const TContentChannel* c = soc.Channel(1);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->Points.front().X, 1.0 / 79, 1e-12);
}

// A lithium battery's curves: the range is its two cut-off voltages moved out by a tenth, each named on its line.
TEST(StoragePlots, LithiumCurvesNameTheirCutOffVoltages) {
  TBattery b;
  b.BattTechnol = btLi_NCA;
  b.SetDefaultParameters(0);
  const TCurveSetContent p = BatteryCurvesPlotContent(b, bkDisChargeVoltage_Ah, TBattCurvesSettings::Defaults(b));
  EXPECT_DOUBLE_EQ(p.AxisY.ExtMin, 0.1);
  EXPECT_DOUBLE_EQ(p.AxisY.ExtMax, 0.1);
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[0].Text.rfind(T("ChargeCutOffVoltage", toCapital | toEqualAfter), 0), 0u);
  EXPECT_EQ(p.Texts[1].Text.rfind(T("DisChargeCutOffVoltage", toCapital | toEqualAfter), 0), 0u);
  EXPECT_NEAR(p.Texts[0].At.Y, b.VMaxCharge * b.MultVoltage(true), 1e-9);
  EXPECT_EQ(p.Texts[0].PosHor, 1);
}

// The curves' window names the voltage of the display mode.
TEST(StoragePlots, CurvesWindowCaptionFollowsTheDisplayMode) {
  TBattery b;
  b.BattModeAff = bmByElement;
  EXPECT_EQ(BatteryCurvesWindowCaption(b), T("XXAccordingToTheModel", {T("VoltageOfOneElement")}));
  b.BattModeAff = bmWholeBatt;
  EXPECT_EQ(BatteryCurvesWindowCaption(b), T("XXAccordingToTheModel", {T("BatteryVoltage")}));
  b.BattModeAff = bmPackBatt;
  EXPECT_EQ(BatteryCurvesWindowCaption(b), T("XXAccordingToTheModel", {T("BatteryPackVoltage")}));
}

TEST(StoragePlots, ControllerThresholds) {
  TBattery b;
  TSAController c;
  c.SetAssociatedBattery(&b);
  c.SetVEffFromSOCThresholds(&b, 10, -10, 10, 20);
  TControlPlotSettings s;
  s.ICharge = 10;
  const TCurveSetContent undefined = ControllerThresholdPlotContent(c, b, s);
  ASSERT_FALSE(undefined.TitleLines.empty());
  EXPECT_EQ(undefined.TitleLines[0], T("Battery", toCapital | toSpaceColonAfter) + " " + b.Commercial->Manuf_Model());
  EXPECT_EQ(undefined.Channel(3), nullptr);
  EXPECT_EQ(undefined.Texts.size(), 2u);
  s.IDischarge = -10;
  s.IChargeBUp = 8;
  c.SetBit(kRegBitBackUpControl, true);
  const TCurveSetContent full = ControllerThresholdPlotContent(c, b, s);
  ASSERT_NE(full.Channel(4), nullptr);
  EXPECT_EQ(full.Channel(4)->Points.size(), 40u);  // abscissas below SOC 0.8
  EXPECT_EQ(full.Texts.size(), 6u);
  // Each threshold: an arrow from its place, a segment down or up to the open-circuit curve and a point there, its
  // label in the threshold's colour on the arrow's side; end of charge blue pointing left, load disconnection orange
  // pointing right, the back-up's dark green pointing left.
  ASSERT_EQ(full.Arrows.size(), 6u);
  ASSERT_EQ(full.Segments.size(), 6u);
  struct Want {
    double angle;
    uint32_t color;
    int posHor;
  } const want[6] = {{-180, 0xFF0000, 2}, {0, 0xFF0000, 0}, {0, 0x0080FF, 0},
                     {0, 0x0080FF, 0},    {-180, 0x004000, 2}, {-180, 0x004000, 2}};
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k + 1);
    const TContentArrow& a = full.Arrows[k];
    EXPECT_EQ(a.AngleDeg, want[k].angle);
    EXPECT_EQ(a.LengthMm, 18);
    EXPECT_EQ(a.StartSymbol, 8);
    EXPECT_EQ(a.Color, want[k].color);
    EXPECT_EQ(full.Texts[k].Color, int64_t(want[k].color));
    EXPECT_EQ(full.Texts[k].PosHor, want[k].posHor);
    const TContentSegment& g = full.Segments[k];
    EXPECT_EQ(g.From.X, a.From.X);
    EXPECT_EQ(g.To.X, a.From.X);
    ASSERT_EQ(full.Marks.size(), 6u);
    EXPECT_EQ(g.To.Y, full.Marks[k].At.Y) << "to the point on the open-circuit curve";
    EXPECT_EQ(full.Marks[k].At.X, a.From.X);
  }
  // The vertical range's top: a fifth of the range below the charging voltage at SOC 1 for lead-acid.
  EXPECT_EQ(full.AxisY.ExtMax, IsLeadAcid(b.BattTechnol) ? -0.2 : 0.07);
}

}  // namespace
}  // namespace tarvik
