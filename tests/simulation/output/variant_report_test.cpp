// The variant's side of its report: default sections by the variant's facts, their order, the title texts, the
// energy unit of the results, the unattended PDF name and the plots printed among the predefined graphs.
#include "simulation/output/variant_report.h"

#include <gtest/gtest.h>

#include "simulation/output/simul_plot.h"

namespace tarvik {
namespace {

using enum TPrintOption;

TEST(VariantReport, DefaultSectionsFollowTheFacts) {
  TVariantReportFacts f;
  f.StoredVersion = TVersion{3, 3, 9};
  TPrintOptions o = VariantPrintOptions(f);
  for (TPrintOption always : {proVCSummary, proVCParams, proVCMainRes, proVCPredefPlots}) EXPECT_TRUE(o.Has(always));
  // A variant stored before 3.4.0 has no loss diagram; nothing else without its reason.
  for (TPrintOption p : {proVCLossDiagram, proVCNotes, proVCHorizon, proVCCircuitDiagram, proVCEconomicEval,
                         proVCFinancialBalance, proVCCarbonBalance, proCoverPage})
    EXPECT_FALSE(o.Has(p)) << static_cast<int>(p);
  f.StoredVersion = TVersion{3, 4, 0};
  f.SystemType = stGrid;
  f.CircuitValid = true;
  f.PrintFinancial = true;  // without a valid evaluation: no financial page
  f.CarbonBalancePrinted = true;
  o = VariantPrintOptions(f);
  EXPECT_TRUE(o.Has(proVCLossDiagram));
  EXPECT_TRUE(o.Has(proVCCircuitDiagram));
  EXPECT_FALSE(o.Has(proVCFinancialBalance));
  EXPECT_TRUE(o.Has(proVCCarbonBalance));
  // A stand-alone system has neither the single-line diagram nor the carbon balance.
  f.SystemType = stBattery;
  f.EcoEvalValid = true;
  o = VariantPrintOptions(f);
  EXPECT_FALSE(o.Has(proVCCircuitDiagram));
  EXPECT_FALSE(o.Has(proVCCarbonBalance));
  EXPECT_TRUE(o.Has(proVCEconomicEval));
  EXPECT_TRUE(o.Has(proVCFinancialBalance));
}

TEST(VariantReport, SectionsInLayoutOrder) {
  TVariantReportFacts f;
  TPrintOptions o{proVCMainRes, proVCSummary, proVCLossDiagram, proVCPredefPlots, proVCP50P90, proCoverPage};
  std::vector<TVariantReportSection> s = VariantReportSections(o, f);
  // No qualifying plot and no P50/P90 page asked: those sections are left out.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].Option, proCoverPage);
  EXPECT_EQ(s[1].PageName, "PrjSummary");
  EXPECT_EQ(s[2].PageName, "VCMainRes");
  EXPECT_EQ(s[3].PageName, "VCLossDiagram");
  f.HasPredefGraphs = true;
  f.P50P90OnReport = true;
  s = VariantReportSections(o, f);
  ASSERT_EQ(s.size(), 6u);
  // In the report options' order: the P50-P90 evaluation before the predefined graphs, which come last.
  EXPECT_EQ(s[4].PageName, "VCP50P90");
  EXPECT_EQ(s[5].PageName, "VCPredefPlot");
  // The short form is one page whatever else is asked.
  o.Include(proVCalcFromML);
  s = VariantReportSections(o, f);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].PageName, "VCalcFromML");
  EXPECT_FALSE(s[0].InTableOfContents);
}

TEST(VariantReport, EnergyUnitOfTheResults) {
  const struct {
    tUnitIdent Setting;
    double E;
    tUnitIdent Expected;
  } cases[] = {{uiNone, 4999, uikWh},        {uiNone, 5000, uiMWh},     {uiNone, 4999999, uiMWh},
               {uiNone, 5000000, uiGWh},     {uiMWh, 10, uiMWh},        {uikWh, 1e9, uikWh},
               {uiMJ, 4999, uikWh} /* not an energy display unit: chosen again */};
  for (const auto& c : cases) EXPECT_EQ(ReportEnergyUnit(c.Setting, c.E), c.Expected) << c.E;
}

TEST(VariantReport, NamesAndTitles) {
  EXPECT_EQ(PdfReportName("Farm.VC3", "Test"), "Farm_VC3_Test");
  EXPECT_EQ(PdfReportName("Farm", "7_Yr_2"), "Farm_7_Yr_2");
  EXPECT_EQ(PdfReportName("a.b.VC0", "x"), "a_b.VC0_x");
  // A batch line's ident comes from a parameter file: what would leave the report's folder names no report.
  struct Ident {
    std::string Text;
    bool Names;
  };
  const Ident idents[] = {{"SIM_1", true},           {"tilt 30..35", true},      {"été", true},
                          {"SIM_1/../../../../../x", false}, {"..", false},      {".", false},
                          {"", false},                {"a\\b", false},          {"/etc/passwd", false},
                          {std::string("a\0b", 3), false},  {"line\nbreak", false}, {"tab\there", false},
                          {"del\x7f", false}};
  for (const Ident& c : idents) {
    EXPECT_EQ(ReportNameProblem(c.Text).empty(), c.Names) << c.Text;
    EXPECT_EQ(PdfReportName("Farm.VC0", c.Text).empty(), !c.Names) << c.Text;
  }
  const TDate d{24, 3, 5, 14, 7, 0};
  // Without texts the keys stand as they are: the version part only when a version is known.
  const std::string withVersion = VariantPrintTitle("Farm.vc3", "Roof south", d, TVersion{7, 4, 2});
  EXPECT_EQ(withVersion.rfind("VC3, Roof south, ", 0), 0u) << withVersion;
  EXPECT_NE(VariantSimulationText(d, TVersion{7, 4, 2}), VariantSimulationText(d, TVersion{}));
  EXPECT_EQ(VariantHeaderSimText("Farm.vc3", d, TVersion{}).rfind("VC3, ", 0), 0u);
}

TEST(VariantReport, PredefinedGraphsLeaveOutTheirOwnPages) {
  using enum tPlotDefault;
  const struct {
    tPlotDefault Default;
    bool OnReport;
    bool Expected;
  } cases[] = {{pdI_O, true, true},       {pdDistrESyst, true, true}, {pdI_O, false, false},
               {pdLossDiagr, true, false}, {pdNormProd, true, false}, {pdPR, true, false},
               {pdNormLoss, true, true}};
  for (const auto& c : cases) {
    TSimulPlot p;
    p.PlotDefault = c.Default;
    p.ShowOnReport = c.OnReport;
    EXPECT_EQ(ShowsAmongPredefGraphs(p), c.Expected) << static_cast<int>(c.Default);
  }
}

}  // namespace
}  // namespace tarvik
