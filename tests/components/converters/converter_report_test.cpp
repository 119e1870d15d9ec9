// Report blocks of a known grid inverter and of an embedded converter for several option sets.
#include "components/converters/converter_report.h"

#include <gtest/gtest.h>
#include "util/core/ui_bridge.h"
#include "util/core/runtime_env.h"

#include "components/converters/grid_inverter.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"

namespace tarvik {
namespace {

using O = TPrintOption;

std::string Cap(std::string_view key) { return T(key, toCapital); }

// A 5 kW profile whose efficiencies at the European outputs are chosen: max 97 %, European 96.09 %.
void FillHand(TProfile& p, double scale = 1) {
  // These outputs are 5, 10, 20, 30, 50, 75 and 100 % of 5 kW, the points that the European
  // average weighs, so its hand figure needs no interpolation between nodes.
  static constexpr double kOut[] = {250, 500, 1000, 1500, 2500, 3750, 5000};
  static constexpr double kEff[] = {0.90, 0.93, 0.95, 0.96, 0.97, 0.968, 0.965};
  p.RAZTableC(0);
  p.AddPoint(25, 0);
  // The input comes from the unscaled efficiency, so scale changes the output alone and multiplies
  // the efficiency at every node: 2500 W has its node at 2500 / 0.97 = 2577.3 W in, and a scale of
  // 0.98 gives 2450 W out, or 95.06 %.
  for (int i = 0; i < 7; ++i) p.AddPoint(kOut[i] / kEff[i], kOut[i] * scale);
  // A failed assertion leaves this helper but not its caller, so the test goes on with a profile
  // that did not compile.
  ASSERT_TRUE(p.Compile(141));
}

// GoogleTest builds a new fixture for every test, so the options and converter fields that a test
// changes do not reach the next one.
struct ReportFixture : ::testing::Test {
  TGridInverter inv;
  TConverter& c() { return *inv.Converter; }
  void SetUp() override {
    inv.Commercial->Manufacturer = "ACME";
    inv.Commercial->Model = "Sunny 5000";
    // A plain assignment drops any option bits set at construction. Tests add theirs with |= and
    // so keep 50 Hz, on which the expected grid frequency line depends.
    inv.Calcul = 1u | (1u << kInvBit50Hz);
    inv.MasterSlave = msNone;
    TConverter& cv = c();
    cv.PNomConv = 5;
    cv.PMaxOUT = 5.5;
    cv.ModeOper = cvMPPT;
    cv.VMppMin = 175;
    cv.VMPPMax = 500;
    cv.VAbsMax = 600;
    cv.Vmpp_PMax = -9999;
    cv.PNomDC = 5.2;
    cv.PMaxDC = -9999;
    cv.IDCMax = 26;
    // Same value as the first profile point (25, 0) in FillHand; change both together.
    cv.PThresh = 25;
    cv.CompVMax = clLim;
    cv.CompPMax = clNone;
    cv.MonoTri = coMono;
    cv.VOutConv = 230;
    cv.INomAC = 21.7;
    cv.IMaxAC = 23.9;
    // FillHand takes a reference, so the working profile has to exist before it is dereferenced.
    if (cv.ProfilPIO == nullptr) cv.NewOwnProfile();
    FillHand(*cv.ProfilPIO);
  }
};

// Takes the direct children in their order, without descending, so one comparison checks presence,
// order and the absence of extra blocks.
std::vector<std::string> ChildNames(const TReportBlockContent& b) {
  std::vector<std::string> r;
  for (const TReportBlockContent& ch : b.Children) r.push_back(ch.Name);
  return r;
}

void ExpectLines(const TReportBlockContent& b, const std::vector<TReportLine>& want) {
  // Stops before the loop when the counts differ, since the loop indexes b.Lines by the size of
  // want. Only this helper is left; the calling test continues.
  ASSERT_EQ(b.Lines.size(), want.size()) << b.Name;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(b.Lines[i].Title, want[i].Title) << b.Name << " line " << i;
    EXPECT_EQ(b.Lines[i].Value, want[i].Value) << b.Name << " line " << i;
    EXPECT_EQ(b.Lines[i].Unit, want[i].Unit) << b.Name << " line " << i;
  }
}

TEST(InverterReport, PowerDecimals) {
  // Both bounds belong to the finer format: 0.5 kW still has two decimals and 10 kW still has one.
  EXPECT_EQ(InverterPowerDecimals(0.5), 2);
  EXPECT_EQ(InverterPowerDecimals(0.6), 1);
  EXPECT_EQ(InverterPowerDecimals(10), 1);
  EXPECT_EQ(InverterPowerDecimals(10.5), 0);
}

TEST_F(ReportFixture, InputCharacteristics) {
  const TInverterReport r = GridInverterReportContent(inv, {O::proInvInputCarac});
  EXPECT_EQ(r.Block.Name, "InvGridMainPrint");
  EXPECT_EQ(r.Block.Title, Cap("Inverter") + " - Sunny 5000");
  EXPECT_EQ(ChildNames(r.Block),
            (std::vector<std::string>{"InvGridGeneralParameters", "InvGridSourceAvailDate", "InvGridInputCarac"}));
  // The pointer leads into r, so r has to stay alive and unchanged while model is used.
  const TReportLine* model = r.Block.FindLine(T("Model_Comp"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Value, "Sunny 5000");
  const TReportBlockContent* in = r.Block.Find("InvGridInputCarac");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->BlockWidth, 99);
  EXPECT_EQ(in->ChildColumns, 2);
  ASSERT_EQ(in->Children.size(), 3u);
  // Titles, values and units are compared as exact strings, so the two blanks before 175 are part
  // of the expected value.
  ExpectLines(in->Children[0],
              {{T("OperatingMode"), T("MPPT"), ""},
               {T("MinimumMPPVoltage") + " (" + Cap("Vmin") + ")", "  175", "V"},
               {T("MaximumMPPVoltage") + " (" + Cap("Vmax") + ")", "500", "V"},
               {Cap("AbsMaxPVVoltage") + " (" + Cap("Vmax") + " " + T("Array1") + ")", "600", "V"}});
  // At 5 kW nominal, InverterPowerDecimals gives one decimal, hence 5.2 and 26.0; the threshold
  // stays a whole number of watts. The empty first line counts as a line.
  ExpectLines(in->Children[1],
              {{"", "", ""},
               {Cap("NominalPVPower") + " (" + Cap("PNom") + " " + Cap("DC") + ")", "5.2", "kW"},
               {Cap("MaximumPVCurrent") + " (" + Cap("Imax") + " " + Cap("DC") + ")", "26.0", "A"},
               {Cap("PowerThreshold") + " (Pthresh.)", "25", "W"}});
  // The two lines follow CompVMax = clLim and CompPMax = clNone from SetUp. An undefined behaviour
  // at nominal power is still printed, with its own text.
  ExpectLines(in->Children[2], {{Cap("BehaviourAtVmin_Vmax"), Cap("Limitation"), ""},
                                {Cap("BehaviorAtPNom"), T("NotDefined"), ""}});
}

TEST_F(ReportFixture, DirectCouplingAndInputArchitecture) {
  // Direct coupling leaves the operating mode line with an empty value and drops the three voltage
  // lines that MPPT mode shows.
  c().ModeOper = cvDirect;
  c().CompVMax = clNone;
  c().CompPMax = clCutToEvening;
  c().PNomConv = 0.5;  // two decimals
  // The two bits each bring a sub-block, at positions 2 and 3, which raises the count from three
  // to five and moves the behaviour block to the end.
  inv.Calcul |= (1u << kInvBitStringInv) | (1u << kInvBitMultiMPPT);
  inv.NbInputs = 4;
  inv.NbMPPT = 2;
  const TInverterReport r = GridInverterReportContent(inv, {O::proInvInputCarac});
  const TReportBlockContent* in = r.Block.Find("InvGridInputCarac");
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(in->Children.size(), 5u);
  ExpectLines(in->Children[0], {{T("OperatingMode"), "", ""}});
  // The empty leading line of the MPPT case is gone, so the nominal power is now at index 0.
  ASSERT_EQ(in->Children[1].Lines.size(), 3u);
  EXPECT_EQ(in->Children[1].Lines[0].Value, "5.20");
  EXPECT_EQ(in->Children[1].Lines[1].Value, "26.00");
  EXPECT_EQ(in->Children[2].Title, T("StringInvWithProt"));
  ExpectLines(in->Children[2], {{T("NumberOfStringInputs"), "4", ""}});
  ExpectLines(in->Children[3], {{T("NumberOfMPPTInputs"), "2", ""}});
  // With CompVMax at clNone in direct coupling there is no voltage behaviour line, just the one
  // for nominal power.
  ExpectLines(in->Children[4], {{Cap("BehaviorAtPNom"), T("CutUpToEvening"), ""}});
}

TEST_F(ReportFixture, OutputCharacteristicsAndEfficiencies) {
  const TInverterReport r = GridInverterReportContent(inv, {O::proInvOutputCarac});
  EXPECT_EQ(r.Block.Find("InvGridInputCarac"), nullptr);
  const TReportBlockContent* out = r.Block.Find("InvGridOutputCarac");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->Children.size(), 3u);
  ExpectLines(out->Children[0], {{Cap("GridVoltage") + " (" + Cap("VNom") + ")", Cap("MonoPhased") + " 230", "V"},
                                 {Cap("GridFrequency"), "50", "Hz"}});
  ExpectLines(out->Children[1],
              {{Cap("NominalACPower") + " (" + Cap("PNom") + " " + Cap("AC") + ")", "5.0", "kWac"},
               {Cap("MaximumACPower") + " (" + Cap("Pmax") + " " + Cap("AC") + ")", "5.5", "kWac"},
               {Cap("NominalACCurrent") + " (Inom " + Cap("AC") + ")", "21.7", "A"},
               {Cap("MaximumACCurrent") + " (" + Cap("Imax") + " " + Cap("AC") + ")", "23.9", "A"}});
  // 0.03*0.90 + 0.06*0.93 + 0.13*0.95 + 0.10*0.96 + 0.48*0.97 + 0.20*0.965 = 96.09 %
  ExpectLines(out->Children[2],
              {{Cap("MaximumEfficiency"), "97.0", "%"}, {Cap("EuropeanAverageEff"), "96.1", "%"}});
  // The three-voltage table is filled when kInvBitEffic3V is set; here the two efficiency lines
  // stand in its place.
  EXPECT_FALSE(r.Effic3V.has_value());
  // Both frequencies; none.
  inv.Calcul |= 1u << kInvBit60Hz;
  // The temporary report lives until the end of the full expression, so the pointer from FindLine
  // is still valid for this comparison.
  EXPECT_EQ(GridInverterReportContent(inv, {O::proInvOutputCarac}).Block.FindLine(Cap("GridFrequency"))->Value,
            "50/60");
  inv.Calcul &= ~((1u << kInvBit50Hz) | (1u << kInvBit60Hz));
  // The report gets a name here because f points into it across several statements.
  const TInverterReport none = GridInverterReportContent(inv, {O::proInvOutputCarac});
  const TReportLine* f = none.Block.FindLine(Cap("GridFrequency"));
  // Without a frequency the line is still printed, with an empty value and its unit.
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Value, "");
  EXPECT_EQ(f->Unit, "Hz");
}

TEST_F(ReportFixture, ThreeVoltageTableReplacesTheEfficiencyLines) {
  inv.Calcul |= 1u << kInvBitEffic3V;
  // Index 0 is a filler: the voltages, like the profiles, are numbered from 1 to 3, so table row 0
  // shows VNomEff[1].
  c().VNomEff = {0, 200, 350, 500};
  for (int k = 1; k <= 3; ++k) FillHand(*c().NewVoltageProfile(k), 0.97 + 0.01 * k);
  // Selects the voltage whose profile the report copies into ProfilPIO, as the last checks of this
  // test confirm.
  c().NoVEff = 3;
  const TInverterReport r = GridInverterReportContent(inv, {O::proInvOutputCarac});
  EXPECT_EQ(r.Block.Find("InvGridOutputEffic"), nullptr);
  const TReportBlockContent* img = r.Block.Find("InvGridEffic3V");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Title, T("EfficiencyDefined3V"));
  ASSERT_TRUE(r.Effic3V.has_value());
  const TEffic3VTable& t = *r.Effic3V;
  EXPECT_EQ(t.Header1[2], T("MaximumEfficiency"));
  EXPECT_EQ(t.Header2[1], "V");
  // Maximum efficiency 97 % scaled by 0.98, 0.99, 1.00.
  EXPECT_EQ(t.Rows[0][0], Cap("LowVoltage"));
  EXPECT_EQ(t.Rows[0][1], "200");
  // 97 x 0.98 = 95.06, shown as 95.1; the next row is 97 x 0.99 = 96.03, shown as 96.0.
  EXPECT_EQ(t.Rows[0][2], "95.1");
  EXPECT_EQ(t.Rows[1][2], "96.0");
  EXPECT_EQ(t.Rows[2][1], "500");
  EXPECT_EQ(t.Rows[2][2], "97.0");
  EXPECT_EQ(t.Rows[2][3], "96.1");
  // The working profile is now a copy of the selected voltage's profile.
  ASSERT_NE(c().ProfilPIO, nullptr);
  // Equal alone would also pass if both pointers shared one object, so the addresses have to
  // differ as well.
  EXPECT_NE(c().ProfilPIO, c().ProfilPIOV[3].get());
  EXPECT_TRUE(c().ProfilPIO->Equal(*c().ProfilPIOV[3]));
}

TEST_F(ReportFixture, TechnicalFeatures) {
  inv.MasterSlave = msInternalMS;
  // A single unit prints the master/slave text without a count; three units, further down, add the
  // number in brackets.
  inv.NbMSInterne = 1;
  EXPECT_TRUE(GridInverterPrintOptions(inv).Has(O::proInvTechnicalParams));
  TInverterReport r = GridInverterReportContent(inv, {O::proInvTechnicalParams});
  const TReportBlockContent* tech = r.Block.Find("InvGridTechParams");
  ASSERT_NE(tech, nullptr);
  EXPECT_EQ(tech->Title, T("RemarksAndTechnicalFeatures"));
  ASSERT_EQ(tech->Children.size(), 1u);
  EXPECT_EQ(tech->ChildColumns, 1);
  const std::string ms = T("InverterWithXX", {T("InternalMaster_Slave_Org")}, toCapital);
  ExpectLines(tech->Children[0], {{ms, "", ""}});

  inv.NbMSInterne = 3;
  inv.Calcul |= 1u << kInvBitPNomDCContract;
  inv.DC_Switch = ynYes;
  inv.ENS_Protec = ynYes;
  // A switch set to ynNo gives no line: the last sub-block below lists just the DC switch and the
  // ENS protection.
  inv.AC_Switch = ynNo;
  r = GridInverterReportContent(inv, {O::proInvTechnicalParams});
  // Assigning r replaced the report that tech pointed into, so the block has to be looked up
  // again.
  tech = r.Block.Find("InvGridTechParams");
  ASSERT_EQ(tech->Children.size(), 3u);
  EXPECT_EQ(tech->BlockWidth, 99);
  EXPECT_EQ(tech->ChildColumns, 2);
  ExpectLines(tech->Children[0], {{T("ArrayNomPowerLower"), "", ""}, {T("ThisIsContractualReq"), "", ""}});
  ExpectLines(tech->Children[1], {{ms + "  (3 " + T("Units") + ").", "", ""}});
  ExpectLines(tech->Children[2], {{T("InternalDCSwitch"), "", ""}, {T("ENSProtection"), "", ""}});

  inv.MasterSlave = msNone;
  inv.Calcul &= ~(1u << kInvBitPNomDCContract);
  inv.DC_Switch = inv.ENS_Protec = ynNA;
  // AC_Switch is still ynNo, which does not count as a feature. The option is no longer offered,
  // and asking for it anyway yields no block.
  EXPECT_FALSE(GridInverterPrintOptions(inv).Has(O::proInvTechnicalParams));
  EXPECT_EQ(GridInverterReportContent(inv, {O::proInvTechnicalParams}).Block.Find("InvGridTechParams"), nullptr);
}

TEST_F(ReportFixture, DiagramModes) {
  // Efficiency against input and against output together: one diagram against output.
  TInverterReport r = GridInverterReportContent(inv, {O::proInvPINEfficiency, O::proInvPOUTEfficiency});
  // Building the report writes the chosen diagram mode and unit back into the converter, so the
  // order of the calls in this test matters.
  EXPECT_EQ(c().ModeAff, caEfficf_POut);
  EXPECT_EQ(c().UnitAff, uikW);
  const TReportBlockContent* g = r.Block.Find("InvGridGraph");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Title, T("EfficiencyProfile") + "  vs  " + Cap("OutputPower"));
  ASSERT_TRUE(g->Image.has_value());
  EXPECT_NEAR(g->Image->AspectRatio, 4.0 / 3.0, 1e-12);
  const TContentChannel* main = g->Image->Plot.Channel(2);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Points.size(), 60u);
  // The last point, i = 60, lies at 52 x 5/52 = 5 kW.
  EXPECT_NEAR(main->Points.back().X, 5, 1e-9);  // nominal output, kW
  // Abscissae (i - 8) * 5/52 kW from point 10 on: point 34 is 2.5 kW out, a profile node at 97 %.
  EXPECT_NEAR(main->Points[33].X, 2.5, 1e-9);
  EXPECT_NEAR(main->Points[33].Y, 97, 1e-3);
  // Custom diagram alone keeps the present mode; a small inverter is drawn in W.
  c().ModeAff = caPOutf_PIn;
  c().PNomConv = 1;
  r = GridInverterReportContent(inv, {O::proInvCustomDiagram});
  EXPECT_EQ(c().ModeAff, caPOutf_PIn);
  EXPECT_EQ(c().UnitAff, uiW);
  EXPECT_EQ(r.Block.Find("InvGridGraph")->Title, T("InpuOutputDiagram"));
  EXPECT_EQ(GridInverterReportContent(inv, {O::proInvInputCarac}).Block.Find("InvGridGraph"), nullptr);
}

TEST_F(ReportFixture, ConverterInputData) {
  TConverter& cv = c();
  // Emptied first so that the checks can tell whether a call filled it: without a parent it stays
  // empty, with one it receives the type text.
  cv.PCUtype.clear();
  cv.ModeOper = cvDCDC;
  cv.EfficMax = 97;
  cv.EfficEuro = 96.09;
  ConverterReportContent(cv, {O::proConvInputData}, nullptr);
  EXPECT_TRUE(cv.PCUtype.empty());  // nothing without a parent block
  TReportBlockContent parent;
  {
    // The output data add nothing; in debug mode the developer is told so, in the program's own words, when there
    // is a block to print into (without one the converter prints nothing and says nothing).
    struct TBoxes : THeadlessUiBridge {
      // Keeps the last message only, as caption and text; a later box overwrites it.
      int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
        Seen = aCaption + ": " + aText;
        return 1;
      }
      std::string Seen;
    } boxes;
    // RuntimeEnv() hands out shared state, so a copy is taken here and put back after the two
    // calls; otherwise debug mode would leak into later tests.
    const TRuntimeEnv saved = RuntimeEnv();
    RuntimeEnv().Debug = true;
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(&boxes);
    ConverterReportContent(cv, {O::proConvOutputData}, nullptr);
    // Copied before the second call, which overwrites Seen.
    const std::string seenWithoutParent = boxes.Seen;
    ConverterReportContent(cv, {O::proConvOutputData}, &parent);
    // The bridge holds a pointer to the local boxes, so it is detached before that object goes out
    // of scope.
    SetUiBridge(nullptr);
    RuntimeEnv() = saved;
    EXPECT_EQ(seenWithoutParent, "");
    EXPECT_EQ(boxes.Seen, "TConverter.Print: Données de sortie: A implémenter");
  }
  // The output data added no child, so the blocks found below come from the input data call.
  EXPECT_TRUE(parent.Children.empty());
  ConverterReportContent(cv, {O::proConvInputData}, &parent);
  EXPECT_EQ(cv.PCUtype, ConvertTypeText(cvDCDC));
  const TReportBlockContent* b = parent.Find("ConvInputData");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Title, T("PowerConditioningUnit"));
  ExpectLines(*b, {{Cap("Type"), ConvertTypeText(cvDCDC), ""}});
  // The nominal power is stored in kW and printed in W here: 5 becomes 5000.
  ExpectLines(*parent.Find("ConvInputDataPowerEffic"), {{Cap("NominalPower"), "5000", "W"},
                                                        {Cap("PowerThreshold"), "25", "W"},
                                                        {Cap("MaxEfficiency"), "97.0", "%"},
                                                        {Cap("EUROEfficiency"), "96.1", "%"}});
  // For a cvDCDC converter VMppMin (175) appears as the fixed input voltage, and VMPPMax (500) has
  // no line.
  ExpectLines(*parent.Find("ConvInputDataVoltageCurrent"), {{T("FixedInputVoltage"), "175", "V"},
                                                            {T("MaximumArrayVoltage"), "600", "V"},
                                                            {T("MaximumInputCurrent"), "26.0", "A"}});
}

}  // namespace
}  // namespace tarvik
