// The demo variant's report laid out on display-list pages (fixed text metrics) from a short run: the sections the
// variant offers and the settings choose, the notes page only with notes to show, the parameters page with the
// array's loss blocks, and the batch line's unattended report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <regex>
#include <cmath>
#include <map>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/environment/init_var.h"
#include "base/objects/user_contact.h"
#include "project/array/main_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/circuit/system_circuit.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "project/project/p50_p90.h"
#include "plot/engine/recording_canvas.h"
#include "plot/simulation/normalised_plot.h"
#include "project/project/print_settings.h"
#include "report/document/print.h"
#include "report/pdf/unattended_report.h"
#include "site/horizon.h"
#include "report/variant/variant_print.h"
#include "simulation/output/result_report.h"
#include "simulation/output/simul_plot.h"
#include "report/objects/scene_print.h"
#include "tools/ageing/aging_file.h"
#include "tools/ageing/aging_tool.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/core/texts.h"
#include "report/variant/variant_report_inputs.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/batch_exec_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "common/developer_boxes.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

class VariantPrintTest : public TBatchExecFixture {
 protected:
  // The variant stands for one of the program's own (a loss diagram is offered from 3.4.0 on): the runs of the
  // tests otherwise carry the version 0.0.0.
  VariantPrintTest() : fVersionBefore(RuntimeVersion()) { SetRuntimeVersion(TVersion::FromString("7.0.0")); }
  ~VariantPrintTest() override { SetRuntimeVersion(fVersionBefore); }
  const TVersion fVersionBefore;
  void Simulate() {
    const tErrorRec rec = PrepareVariantRun(*fVariant, fSource);
    ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage << " " << rec.EContext;
    TVariantRun run(fSource.Objects);
    TSimulation sim(run);
    sim.ExecSimulation();
    ASSERT_GT(sim.HoursSimulated(), 0);
  }
  std::vector<std::string> Bookmarks(const TPrint& p) const {
    std::vector<std::string> r;
    for (const TPrintDestination& d : p.Destinations()) r.push_back(d.Name);
    return r;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  static bool HasKeyStarting(const TPrint& p, const std::string& aPrefix) {
    for (const auto& [k, v] : p.Texts())
      if (k.starts_with(aPrefix)) return true;
    return false;
  }
  TVariantRunSource fSource;
};

TEST_F(VariantPrintTest, SectionsAsTheVariantAndTheSettingsAsk) {
  Simulate();
  struct TCase {
    bool Notes;
    std::vector<int32_t> Chosen;
    bool NotesPage, ParamsPage;
  } cases[] = {
      {false, {}, false, true},
      {true, {}, true, true},
      // The settings' last choice: the summary and the main results only (the notes still follow the variant).
      {true, {static_cast<int32_t>(TPrintOption::proVCSummary), static_cast<int32_t>(TPrintOption::proVCMainRes)},
       true, false},
  };
  for (const TCase& c : cases) {
    fVariant->UserTextNotebook = c.Notes ? std::vector<std::string>{"Roof survey done in May"} : std::vector<std::string>{};
    fVariant->WriteNotesOnReport = c.Notes;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    TPrintSettings settings;
    settings.CopyInst(p.Settings);
    settings.PrintedSections = c.Chosen;
    InitVariantPrint(p, report, in, &settings);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    const std::vector<std::string> marks = Bookmarks(p);
    EXPECT_EQ(Has(marks, "VCNotes"), c.NotesPage);
    EXPECT_EQ(Has(marks, "VCSimParams"), c.ParamsPage);
    EXPECT_TRUE(Has(marks, "VCMainRes"));
    bool notesText = false;
    for (int i = 1; i <= p.PageCount(); ++i) notesText = notesText || p.Page(i).FindText("Roof survey done in May");
    EXPECT_EQ(notesText, c.NotesPage);
    // The parameters page holds the array's loss factors and the DC wiring of the demo's sub-array.
    EXPECT_EQ(HasKeyStarting(p, "VCArrayLossCharac"), c.ParamsPage);
    EXPECT_EQ(HasKeyStarting(p, "VCDCWiringLosses"), c.ParamsPage && !fVariant->GetMainArray()->IsDCLossGlobal());
  }
}

// A report compared with another one draws its loss diagram against that report's variant: the tree of that
// variant's results; none without a compared report or without its variant.
TEST_F(VariantPrintTest, ComparedReportsLossDiagramTakesTheOtherVariant) {
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint main("Demo.VC0");
  InitVariantPrint(main, report, in, nullptr);
  ASSERT_TRUE(main.Generate().HasNoFatalError());
  ASSERT_EQ(main.ObjectsToPrint.size(), 1u);
  EXPECT_EQ(main.ObjectsToPrint.front(), fVariant.get());
  TPrint cmp("Demo.VC0");
  TLossTree tree;
  TLossTreeFacts facts;
  EXPECT_FALSE(ComparedLossTree(cmp, tree, facts));
  TPrint empty("Demo.VC0");
  cmp.ComparedPrint = &empty;
  EXPECT_FALSE(ComparedLossTree(cmp, tree, facts));
  cmp.ComparedPrint = &main;
  ASSERT_TRUE(ComparedLossTree(cmp, tree, facts));
  const TLossElement* grid = tree.LossElementByVarIdent(viE_Grid);
  ASSERT_NE(grid, nullptr);
  // The compared report itself, with the differences shown, is laid out with its diagram.
  cmp.ShowDifferences = true;
  InitVariantPrint(cmp, report, in, nullptr);
  ASSERT_TRUE(cmp.Generate().HasNoFatalError());
  bool diagram = false;
  for (const TPrintDestination& d : cmp.Destinations()) diagram = diagram || d.Name == "LossDiagram";
  EXPECT_TRUE(diagram);
}

// A report showing its differences against another one compares its financial table with the evaluation of that
// report's variant, its income computed; none when the differences are not shown, without a compared report or
// when its variant holds no evaluation.
TEST_F(VariantPrintTest, ComparedReportsFinancialTableTakesTheOtherVariantsEvaluation) {
  Simulate();
  ASSERT_TRUE(fVariant->EcoEvaluation.SetTagValue("PrintFinancial", "True"));
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint main("Demo.VC0");
  InitVariantPrint(main, report, in, nullptr);
  ASSERT_TRUE(main.Generate().HasNoFatalError());
  TPrint cmp("Demo.VC0"), empty("Demo.VC0");
  cmp.ShowDifferences = true;
  EXPECT_EQ(ComparedEvaluation(cmp).Evaluation, nullptr);
  cmp.ComparedPrint = &empty;
  EXPECT_EQ(ComparedEvaluation(cmp).Evaluation, nullptr);
  cmp.ComparedPrint = &main;
  cmp.ShowDifferences = false;
  EXPECT_EQ(ComparedEvaluation(cmp).Evaluation, nullptr);
  cmp.ShowDifferences = true;
  {
    const TComparedEvaluation other = ComparedEvaluation(cmp);
    ASSERT_NE(other.Evaluation, nullptr);
    EXPECT_EQ(other.Evaluation->ProjectLife, 25);
    EXPECT_NE(other.Evaluation->AnnualIncomeCalc[0], -1.0);  // computed (the demo sells nothing: all 0)
    EXPECT_EQ(other.Evaluation->NYearsCalcul, 25);
  }
  // The compared report is laid out with its financial page.
  InitVariantPrint(cmp, report, in, nullptr);
  ASSERT_TRUE(cmp.Generate().HasNoFatalError());
  bool finance = false;
  for (const TPrintDestination& d : cmp.Destinations()) finance = finance || d.Name == "VCFinancialBalance";
  EXPECT_TRUE(finance);
  const std::vector<std::string> saved = fVariant->EcoEvaluation.Lines;
  fVariant->EcoEvaluation.Lines.clear();
  EXPECT_EQ(ComparedEvaluation(cmp).Evaluation, nullptr);
  fVariant->EcoEvaluation.Lines = saved;
}

// The loss diagram placed on its page writes the elements' titles and percentages at 14 points (the diagram's own
// 10 on screen, 11 printed), its other texts at their own size.
TEST_F(VariantPrintTest, TheLossDiagramOnItsPageTitlesItsElementsAt14Points) {
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  int page = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "LossDiagram") page = d.Page;
  ASSERT_GT(page, 0);
  // The page is titled by its block: the diagram draws no whole-year title of its own. Its values inside the band
  // keep the diagram's 10 points, the scale of its sizes on the page (its smallest texts); most of its texts are the
  // titles and percentages of its elements.
  std::map<int, int> sizes;
  for (const TRecordedPrimitive* r : p.Page(page).OfKind(TRecordedKind::rkText)) {
    if (r->FontDpi != 96) continue;  // the page's own texts
    EXPECT_NE(r->Text, T("LossDiagramOverTheWholeYear"));
    ++sizes[r->Font.Size];
  }
  ASSERT_GE(sizes.size(), 2u);
  const int values = sizes.begin()->first;
  const auto most = std::max_element(sizes.begin(), sizes.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_NEAR(most->first, values * 14.0 / 10, 1.0) << "values " << values;
}

// In debug mode the report's loss diagram checks the variant's results first, as the diagram's window does: a run
// whose period is shorter than a day's hours is told in the developer's box.
TEST_F(VariantPrintTest, TheLossDiagramChecksTheResultsInDebugMode) {
  Simulate();
  TVarSimulList& L = *fSource.Objects.VarList;
  TDate end = L.DateBeg;
  TDateAddHours(end, 5);
  L.DateEnd = end;
  fVariant->SetBit(kVCBitSimulDone, true);  // as a run the program saves marks its variant
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, L, nullptr, "Demo");
  test::TDeveloperBoxes boxes;
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  (void)p.Generate();
  boxes.End();
  const auto told = std::find_if(boxes.shown.begin(), boxes.shown.end(), [](const std::string& b) {
    return b.starts_with("TLossDiagramPlot.FillTreeView Err: Debugmode only: ");
  });
  EXPECT_NE(told, boxes.shown.end()) << boxes.shown.size();
}

// The loss diagram writes its percentages with the decimals the report's options give (its settings), whatever
// the screen's units say: with 2 the report had printed "-1.0%".
TEST_F(VariantPrintTest, TheLossDiagramsPercentagesTakeTheReportsDecimals) {
  Simulate();
  for (const int decimals : {1, 2, 3}) {
    SCOPED_TRACE(decimals);
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    TPrintSettings settings;
    settings.CopyInst(p.Settings);
    settings.PCNDec = decimals;
    InitVariantPrint(p, report, in, &settings);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    int page = 0;
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == "LossDiagram") page = d.Page;
    ASSERT_GT(page, 0);
    int percentages = 0;
    for (const TRecordedPrimitive* r : p.Page(page).OfKind(TRecordedKind::rkText)) {
      // The diagram's own shares ("-2.0%"), not its texts that hold a percentage ("Efficiency at STC = 19.89%").
      static const std::regex kShare(R"(^[+-]?[0-9]+(\.[0-9]+)?%$)");
      if (r->FontDpi != 96 || !std::regex_match(r->Text, kShare)) continue;
      const size_t point = r->Text.find('.');
      EXPECT_EQ(point == std::string::npos ? 0 : r->Text.size() - point - 2, static_cast<size_t>(decimals)) << r->Text;
      ++percentages;
    }
    EXPECT_GT(percentages, 10);
  }
}

// The report's energies are in the unit its settings give, or in the one the energies' size calls for.
TEST_F(VariantPrintTest, TheReportsEnergiesTakeTheUnitOfItsSettings) {
  Simulate();
  for (const tUnitIdent unit : {uiGWh, uiNone}) {
    SCOPED_TRACE(static_cast<int>(unit));
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    TPrintSettings settings;
    settings.CopyInst(p.Settings);
    settings.EnergyUnit = unit;
    InitVariantPrint(p, report, in, &settings);
    EXPECT_EQ(p.Settings.EnergyUnit, unit);  // the settings keep the user's choice
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    bool gwh = false;
    for (int page = 1; page <= p.PageCount(); ++page)
      for (const TRecordedPrimitive* r : p.Page(page).OfKind(TRecordedKind::rkText))
        gwh = gwh || r->Text.find(TUnits::UName(uiGWh)) != std::string::npos;
    // A few megawatt-hours a year: never gigawatt-hours unless asked.
    EXPECT_EQ(gwh, unit == uiGWh);
  }
}

// The report as a client reads it: the summary gives the simulated site, the meteo data and the simulated period;
// the main results the monthly table of the grid kind with its legend and the payback; the cover the
// date of the simulation; the document's title names the project and the variant, and every outline entry is a
// title, never a section's internal name.
TEST_F(VariantPrintTest, SummaryMainResultsCoverAndOutlineAsAClientReadsThem) {
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  ASSERT_TRUE(in.Facts.EcoEvalValid);
  TVariantPrint report(in);
  TPrint p("Demo.VC0", "Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  EXPECT_EQ(p.DocumentTitle, "Demo - " + fVariant->Comment);
  const auto pageOf = [&p](const std::string& aName) {
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == aName) return d.Page;
    return 0;
  };
  const auto startsWith = [](const TPageCanvas& aPage, const std::string& aPrefix) {
    for (const std::string& t : aPage.Texts())
      if (t.starts_with(aPrefix)) return true;
    return false;
  };
  const int summary = pageOf("PrjSummary");
  ASSERT_GT(summary, 0);
  const TPageCanvas& s = p.Page(summary);
  EXPECT_NE(s.FindText(T("Latitude", toCapital)), nullptr);
  EXPECT_NE(s.FindText(T("Altitude", toCapital)), nullptr);
  ASSERT_NE(in.Meteo, nullptr);
  EXPECT_TRUE(startsWith(s, in.Meteo->SiteM));
  EXPECT_TRUE(startsWith(s, p.Tr("SimulatedPeriod", true) + ": "));
  const int main = pageOf("VCMainRes");
  ASSERT_GT(main, 0);
  const TPageCanvas& m = p.Page(main);
  for (const std::string& t : {std::string("GlobHor"), std::string("E_Grid"), T("Legends", toCapital),
                               T("PaybackPeriodShort")})
    EXPECT_NE(m.FindText(t), nullptr) << t;
  // The net present value and the rate of return are the financial analysis's, not the main results'.
  for (const std::string& t : {T("NPV"), T("IRR")}) EXPECT_EQ(m.FindText(t), nullptr) << t;
  // The summary's yearly energy is the main results' one.
  const std::string energy = report.EGridText().substr(0, report.EGridText().find(' '));
  ASSERT_FALSE(energy.empty());
  EXPECT_NE(m.FindText(energy), nullptr) << energy;
  // The simulation's date heads the pages after the cover, not the cover.
  const std::string simulated = VariantSimulationText(*fVariant);
  ASSERT_FALSE(simulated.empty());
  const auto holds = [&simulated](const TPageCanvas& aPage) {
    const std::vector<std::string> texts = aPage.Texts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(simulated) != std::string::npos; });
  };
  EXPECT_FALSE(holds(p.Page(1)));
  ASSERT_GE(p.PageCount(), 2);
  EXPECT_TRUE(holds(p.Page(2)));
  ASSERT_FALSE(p.Outlines().empty());
  for (const TPrintOutline& o : p.Outlines()) EXPECT_FALSE(o.Title == "PrjSummary" || o.Title.starts_with("VC")) << o.Title;
}

// The short form is the project's line and the variant's comment on one page, whatever else the options hold.
TEST_F(VariantPrintTest, TheShortFormIsOnePageWithTheProjectAndTheVariantComment) {
  Simulate();
  fVariant->Comment = "Roof east and west";
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  p.SetPrintObject(&report, {TPrintOption::proVCalcFromML, TPrintOption::proVCSummary, TPrintOption::proVCMainRes,
                             TPrintOption::proVCParams});
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  ASSERT_EQ(p.PageCount(), 1);
  EXPECT_NE(p.Page(1).FindText("Roof east and west"), nullptr);
  bool project = false;
  for (const std::string& t : p.Page(1).Texts()) project = project || t.starts_with("Demo");
  EXPECT_TRUE(project);
  for (const TPrintDestination& d : p.Destinations()) EXPECT_NE(d.Name, "VCMainRes");
}

// The table of contents is made with the summary even when no other section is printed: it lists the summary page.
TEST_F(VariantPrintTest, ASummaryAloneHasItsTableOfContents) {
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  p.SetPrintObject(&report, {TPrintOption::proVCSummary});
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  int summary = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "PrjSummary") summary = d.Page;
  ASSERT_GT(summary, 0);
  EXPECT_NE(p.Page(summary).FindText(p.Tr("TableOfContents", true)), nullptr);
}

// The report is titled and headed by the variant: its file's extension, its comment and when it was simulated;
// the header names the project by its comment. With page numbers on the cover, the contents list the cover too.
TEST_F(VariantPrintTest, TitleHeaderAndTheCoverInTheContents) {
  Simulate();
  fVariant->NomF = "Demo.VC0";
  fVariant->Comment = "Roof east and west";
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  const std::string simulated = VariantSimulationText(*fVariant);
  ASSERT_FALSE(simulated.empty());
  EXPECT_EQ(report.GetPrintTitle(), "VC0, Roof east and west, " + simulated);
  TPrint p("Demo.VC0");
  TPrintSettings settings;
  settings.CopyInst(p.Settings);
  settings.PrintCoverPage = true;
  settings.CoverPageNumber = true;
  InitVariantPrint(p, report, in, &settings);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  EXPECT_EQ(p.SimDateAndVersion, "VC0, " + simulated);
  EXPECT_EQ(p.ProjectName, in.ProjectComment);
  EXPECT_EQ(p.VariantName, "Roof east and west");
  int summary = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "PrjSummary") summary = d.Page;
  ASSERT_GT(summary, 1);
  EXPECT_NE(p.Page(summary).FindText(p.Tr("CoverPage", true)), nullptr);
}

// A batch line's report whose file another program holds open is not written over: the line says why, and the
// file keeps what it held.
TEST_F(VariantPrintTest, AnUnattendedReportOpenElsewhereIsLeftAndSaidSo) {
  Simulate();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tarvik_report_in_use_" + std::to_string(::getpid()) + ".pdf");
  { std::ofstream(path) << "held"; }
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const TReportPdfResult r =
      WriteUnattendedRunReport(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo", "Demo_VC0_1",
                               path.string());
  ::close(fd);
  std::ifstream in(path);
  std::string held;
  std::getline(in, held);
  std::filesystem::remove(path);
  EXPECT_FALSE(r.Ok);
  // Told as a file in use, before anything is laid out (the test has no picture module to write one with).
  EXPECT_NE(r.Why.find("open in another program"), std::string::npos) << r.Why;
  EXPECT_EQ(held, "held");
}

// The normalised plots flagged for the report are drawn among the predefined graphs, each under its own title;
// the variant remembers the last one drawn.
TEST_F(VariantPrintTest, NormalisedPlotsFlaggedForTheReportAreAmongThePredefinedGraphs) {
  ASSERT_TRUE(PrepareVariantRun(*fVariant, fSource).HasNoFatalError());
  TSimulPlotSet plots;
  fSource.Objects.Plots = &plots;
  fSource.Objects.PlotsParent = fVariant.get();
  TVariantRun run(fSource.Objects);
  TSimulation sim(run);
  ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  ASSERT_GE(plots.Count(), 4);
  for (int n = 1; n <= plots.Count(); ++n) plots.SimulPlot(n)->ShowOnReport = false;
  std::vector<std::string> titles;
  // The reference energy first and the loss factors third, as every variant's list has them.
  for (const auto& [n, d] : {std::pair{1, tPlotDefault::pdYR}, std::pair{3, tPlotDefault::pdNormLoss}}) {
    TSimulPlot* plot = plots.SimulPlot(n);
    ASSERT_EQ(plot->PlotDefault, d);
    ASSERT_EQ(plot->PlotType, tPlotType::ptVarNorm);
    plot->ShowOnReport = true;
    titles.push_back(plot->Comment);
  }
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  int page = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "VCPredefPlot") page = d.Page;
  ASSERT_GT(page, 0);
  for (const std::string& t : titles) EXPECT_NE(p.Page(page).FindText(t), nullptr) << t;
  EXPECT_EQ(fVariant->NoSimulPlot, 3);
}

TEST(VariantPrintTexts, SimulatedPeriodWithOrWithoutTheYear) {
  struct TCase {
    TDate From, To;
    std::string Text;
  } cases[] = {
      {{90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0},
       T("Date1ToDate2", {"01/01", "31/12"}) + " (" + T("GenericMeteoData") + ")"},
      {{21, 3, 1, 0, 0, 0}, {21, 9, 30, 23, 0, 0}, T("Date1ToDate2", {"01/03/21", "30/09/21"})},
  };
  for (const TCase& c : cases) EXPECT_EQ(SimulatedPeriodText(c.From, c.To), c.Text);
}

// A horizon 10 deg high all round hides from the horizontal the sky below 10 deg: of an isotropic sky, the
// fraction cos2(10 deg) = 0.970 remains.
TEST_F(VariantPrintTest, HorizonSectionWithItsFactorsTableAndGraph) {
  fVariant->Horizon = std::make_unique<TStoredHorizon>(fVariant.get());
  std::vector<THorizonPoint> line;
  for (int az = -180; az <= 180; az += 30) line.push_back({az * std::numbers::pi / 180, 10 * std::numbers::pi / 180});
  fVariant->Horizon->Horizon.SetLine(line);
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  ASSERT_TRUE(in.Facts.HorizonDefined);
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  EXPECT_TRUE(Has(Bookmarks(p), "VCHorizon"));
  int page = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "VCHorizon") page = d.Page;
  ASSERT_GT(page, 0);
  EXPECT_NE(p.Page(page).FindText("0.970"), nullptr);
  EXPECT_NE(p.Page(page).FindText("10.0"), nullptr);  // the average height and the table's heights
  int texts = 0;
  for (const TPageItem& it : p.Page(page).Items) texts += it.Kind == TRecordedKind::rkText;
  EXPECT_GT(texts, 20);  // the graph's graduations and the table's values
  // The sun-path diagram with the horizon over it, known by its height axis.
  EXPECT_NE(p.Page(page).FindText(T("SunHeight") + " " + TUnits::UName(uiDeg, true)), nullptr);
}

// The horizon printed on its own (the horizon dialog's print): a page of its own with the factors on the plane
// given, the table and the graph; each left out when its option is.
TEST(HorizonPrint, APageOfItsOwnWithTheSectionsItsOptionsAskFor) {
  THorizon h;
  std::vector<THorizonPoint> line;
  for (int az = -180; az <= 180; az += 30) line.push_back({az * std::numbers::pi / 180, 10 * std::numbers::pi / 180});
  h.SetLine(line);
  TOrientParams o;
  o.Tilt = 30 * std::numbers::pi / 180;
  const std::unique_ptr<IPrintable> printable = HorizonPrint(h, o, nullptr);
  EXPECT_EQ(printable->GetPrintOptions(), (TPrintOptions{TPrintOption::proHrzHeightDiffuseAlbedo,
                                                         TPrintOption::proHrzValuesTable, TPrintOption::proHrzGraph}));
  struct TCase {
    TPrintOptions Options;
    bool Factors, Table, Graph;
  } const cases[] = {
      {printable->GetPrintOptions(), true, true, true},
      {{TPrintOption::proHrzValuesTable}, false, true, false},
      {{TPrintOption::proHrzHeightDiffuseAlbedo, TPrintOption::proHrzGraph}, true, false, true},
  };
  for (const TCase& c : cases) {
    TPrint p("Horizon");
    p.SetPrintObject(printable.get(), c.Options);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    ASSERT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.Page(1).FindText("0.970") != nullptr, c.Factors);  // the horizontal's diffuse factor
    EXPECT_EQ(p.Page(1).FindText(T("HorizonLineTable", toCapital)) != nullptr, c.Table);
    EXPECT_EQ(p.Page(1).FindText(T("SunHeight") + " " + TUnits::UName(uiDeg, true)) != nullptr, c.Graph);
  }
}

// The demo's grid array: one string of 15 modules on one inverter, injected into the grid. Its single-line diagram
// is a picture page of A4 paper after the other sections, with neither the report's header (project, variant) nor
// a page number, listed in the contents; the paper the user chose for the diagram stays as it was.
TEST_F(VariantPrintTest, SingleLineDiagramPageOfTheGridArray) {
  Simulate();
  auto* circuit = static_cast<TSystemCircuit*>(fVariant->GetMainArray()->SystemCircuit.get());
  ASSERT_NE(circuit, nullptr);
  circuit->PaperFormat = pfA3;
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  ASSERT_TRUE(in.Facts.CircuitValid);
  TVariantPrint report(in);
  ASSERT_TRUE(report.GetPrintOptions().Has(TPrintOption::proVCCircuitDiagram));
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  p.ProjectName = "Demo project";  // the page header's line, as the report command sets it
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  int page = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "VCCircuitDiagram") page = d.Page;
  ASSERT_GT(page, 0);
  const TPageCanvas& sheet = p.Page(page);
  EXPECT_EQ(sheet.Width(), 4961);
  EXPECT_EQ(sheet.Height(), 7016);
  EXPECT_NE(sheet.FindText(p.Tr("SingleLineDiagram", true)), nullptr);
  EXPECT_NE(sheet.FindText(T("InjectionPoint", toCapital)), nullptr);
  // The sheet's own title block names the project and the variant; the report's page header does not.
  const std::string projectComment = fVariant->GetProjectComment();
  ASSERT_FALSE(projectComment.empty());
  bool fifteen = false, header = false, variant = false, number = false;
  for (const std::string& t : sheet.Texts()) {
    fifteen = fifteen || t.find("15 x") != std::string::npos;
    header = header || t == p.Tr("Project_", true) + ": " + projectComment;
    variant = variant || t.starts_with("VC0 : ");  // the title block's variant line
    number = number || t.starts_with(p.Tr("Page", true) + " ");
  }
  EXPECT_TRUE(fifteen);
  EXPECT_FALSE(header);
  EXPECT_TRUE(variant);
  EXPECT_FALSE(number);
  // The page before it (an ordinary page) has its number.
  EXPECT_NE(p.Page(page - 1).FindText(p.Tr("Page", true) + " " + std::to_string(page - 1) + "/" +
                                      std::to_string(p.PageCount())),
            nullptr);
  EXPECT_EQ(circuit->PaperFormat, pfA3);
  // The contents line on the summary page gives the diagram's page.
  int summary = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "PrjSummary") summary = d.Page;
  ASSERT_GT(summary, 0);
  EXPECT_NE(p.Page(summary).FindText(p.Tr("SingleLineDiagram", true)), nullptr);
  EXPECT_NE(p.Page(summary).FindText(std::to_string(page)), nullptr);
  bool linked = false;
  for (const TPrintLink& l : p.Links()) linked = linked || (l.Page == summary && l.Destination == "VCCircuitDiagram");
  EXPECT_TRUE(linked);
}

// The demo variant's economic evaluation (five items: 15 modules at 180 USD and the rest, 6175 USD in all) and its
// carbon balance have their pages; the financial analysis only when the evaluation asks for it.
TEST_F(VariantPrintTest, EconomicAndCarbonSectionsFromTheVariantsObjects) {
  Simulate();
  const auto pageOf = [](const TPrint& p, const std::string& aName) {
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == aName) return d.Page;
    return 0;
  };
  const auto anyTextWith = [](const TPageCanvas& aPage, const std::string& aPart) {
    for (const std::string& t : aPage.Texts())
      if (t.find(aPart) != std::string::npos) return true;
    return false;
  };
  for (const bool financial : {false, true}) {
    ASSERT_TRUE(fVariant->EcoEvaluation.SetTagValue("PrintFinancial", financial ? "True" : "False"));
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    EXPECT_TRUE(in.Facts.EcoEvalValid);
    EXPECT_EQ(in.Facts.PrintFinancial, financial);
    EXPECT_TRUE(in.Facts.CarbonBalancePrinted);
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    const int costs = pageOf(p, "VCEconomicEval");
    ASSERT_GT(costs, 0);
    EXPECT_NE(p.Page(costs).FindText("PV modules"), nullptr);
    EXPECT_TRUE(anyTextWith(p.Page(costs), "6175") || anyTextWith(p.Page(costs), "6 175") ||
                anyTextWith(p.Page(costs), "6,175"));
    const int finance = pageOf(p, "VCFinancialBalance");
    EXPECT_EQ(finance > 0, financial);
    if (finance > 0) {
      EXPECT_TRUE(HasKeyStarting(p, "EcoROI"));
    }
    const int carbon = pageOf(p, "VCCarbonBalance");
    ASSERT_GT(carbon, 0);
    EXPECT_TRUE(HasKeyStarting(p, "CarbonBalance"));
  }
  // Without the objects, no page is left for them.
  fVariant->EcoEvaluation.Lines.clear();
  fVariant->CarbonBalance.Lines.clear();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  EXPECT_FALSE(in.Facts.CarbonBalancePrinted);
  EXPECT_FALSE(in.Facts.EcoEvalValid);
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  EXPECT_EQ(pageOf(p, "VCCarbonBalance"), 0);
  EXPECT_EQ(pageOf(p, "VCEconomicEval"), 0);
}

// The financial analysis's yearly table: every header text (the words of the column titles, on as many lines as
// they take) keeps clear of its neighbours on its line, as the page measures it, for a project of the demo's life
// and for one of 50 years drawn smaller.
TEST_F(VariantPrintTest, FinancialTableHeadersKeepToTheirColumns) {
  // The shipped texts for this test only (the headers' words, as a user reads them): other tests may rely on the
  // bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  Simulate();
  ASSERT_TRUE(fVariant->EcoEvaluation.SetTagValue("PrintFinancial", "True"));
  std::vector<std::string> heads;
  for (const char* key : {"Year", "ElectricitySale", "OwnFunds", "LoanPrincipal", "LoanInterest", "RunningCostsShort",
                          "DepreciationAllowShort", "TaxableIncomeShort", "Taxes", "AfterTaxProfit", "CumulProfit",
                          "AmortizedShort"})
    heads.push_back(T(key, toCapital));
  const auto isHeadPiece = [&heads](const std::string& aText) {
    if (aText.size() < 3 || aText.front() == '@') return false;
    for (const std::string& h : heads)
      if (h.find(aText) != std::string::npos) return true;
    return false;
  };
  for (const char* life : {"", "50"}) {
    if (*life != 0) {
      ASSERT_TRUE(fVariant->EcoEvaluation.SetTagValue("ProjectLife", life));
    }
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    ASSERT_TRUE(in.Facts.EcoEvalValid) << life;
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    int finance = 0;
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == "VCFinancialBalance") finance = d.Page;
    ASSERT_GT(finance, 0) << life;
    int pieces = 0;
    for (int page = finance; page <= std::min(finance + 1, p.PageCount()); ++page) {
      struct TBox {
        std::string Text;
        int X0, X1, Y0, Y1;
      };
      std::vector<TBox> boxes;
      for (const TRecordedPrimitive* r : p.Page(page).OfKind(TRecordedKind::rkText)) {
        if (!isHeadPiece(r->Text)) continue;
        TRecordingCanvas measure(1, 1);
        measure.Font = r->Font;
        measure.FontDpi = r->FontDpi;
        const TTextSize ts = measure.TextExtent(r->Text);
        const TPixPoint at = r->Points[0];
        boxes.push_back({r->Text, at.X, at.X + ts.Width, at.Y, at.Y + ts.Height});
      }
      pieces += static_cast<int>(boxes.size());
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          const TBox &a = boxes[i], &b = boxes[j];
          const bool sameLine = a.Y0 < b.Y1 && b.Y0 < a.Y1;
          EXPECT_FALSE(sameLine && a.X0 < b.X1 && b.X0 < a.X1)
              << "\"" << a.Text << "\" [" << a.X0 << ", " << a.X1 << "] overlaps \"" << b.Text << "\" [" << b.X0
              << ", " << b.X1 << "] (life " << life << ")";
        }
    }
    EXPECT_GE(pieces, 8) << life;  // the table's headers were found
  }
}

// A renderer of the scene's picture: a grey picture of the size asked.
class TGreyScene final : public IScenePictureRenderer {
 public:
  bool RenderScene(const TShdScene&, int aWidth, int aHeight, int aDpi, TPlotImage& bPicture) override {
    Width = aWidth, Height = aHeight, Dpi = aDpi;
    if (!Answers) return false;
    bPicture.Width = aWidth;
    bPicture.Height = aHeight;
    bPicture.Pixels.assign(static_cast<size_t>(aWidth) * aHeight, 0x808080);
    return true;
  }
  bool Answers = true;
  int Width = 0, Height = 0, Dpi = 0;
};

// A row of sheds under the demo's string of 15 modules (30 m2), taken with its linear shading: the near-shading
// page holds the scene's picture, from the renderer handed in at the size of the printable width (170 mm less 20,
// half as high, 600 dpi), else from the one the program registered (the desktop's report hands in none), or the "not
// available" picture; the summary's near-shading lines now come from the scene.
TEST_F(VariantPrintTest, NearShadingPageWithTheScenesPicture) {
  // The shipped texts for this test only: other tests rely on the bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  auto* scene = dynamic_cast<TShdScene*>(fVariant->CreateShdScene());
  ASSERT_NE(scene, nullptr);
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = "Demo sheds";
  rows->NTablesInArray = 1;
  rows->LongShed = 15.1;
  rows->LargShed = 2.0;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  // The rows lie in the variant's plane, as the scene's checks ask.
  rows->DInclin = fVariant->GetPlanCapteurs()->InclPlR;
  rows->DAzimut = fVariant->GetPlanCapteurs()->AzPlR;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  scene->AddObject(std::move(rows));
  scene->FindOrientInFields(true);
  scene->SetSimulShadings(true, false);
  ASSERT_FALSE(scene->ConstruitScene(1 | 4).HasFatalError());
  scene->RAZNewObj();  // as read from the variant file
  scene->Comment = "Barn scene";
  scene->NomF = "Barn.SHD";
  scene->DateF = TDate{26, 12, 19, 14, 5, 0};
  Simulate();
  const auto pageOf = [](const TPrint& p, const std::string& aName) {
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == aName) return d.Page;
    return 0;
  };
  const auto images = [](const TPageCanvas& aPage) {
    int n = 0;
    for (const TPageItem& it : aPage.Items) n += it.Kind == TRecordedKind::rkImage;
    return n;
  };
  // The program's registered renderer, asked when the report's maker hands in none (the desktop's variant report).
  struct TRegistered final : TShdOffScreenRenderer {
    bool TryRenderingContext(std::string&) override { return true; }
    TBitmap RenderScenePicture(const TShdScene&, int aWidth, int aHeight, int) override {
      return TBitmap(aWidth, aHeight, pf24bit, 128);
    }
  } registered;
  struct TRegisteredWhile {
    explicit TRegisteredWhile(TShdOffScreenRenderer* aRenderer) { SetShdOffScreenRenderer(aRenderer); }
    ~TRegisteredWhile() { SetShdOffScreenRenderer(nullptr); }
  };
  const struct { bool handedIn, answers; } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto [handedIn, answers] : cases) {
    SCOPED_TRACE(std::string(handedIn ? "handed in, " : "registered, ") + (answers ? "answers" : "refuses"));
    TGreyScene renderer;
    renderer.Answers = answers;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    EXPECT_TRUE(in.Facts.SceneShadings);
    EXPECT_TRUE(in.Scene.Exists);
    EXPECT_TRUE(in.Scene.Linear);
    if (handedIn) in.ScenePictures = &renderer;
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    {
      const TRegisteredWhile registering(!handedIn && answers ? &registered : nullptr);
      ASSERT_TRUE(p.Generate().HasNoFatalError());
    }
    const int page = pageOf(p, "VCShadings");
    ASSERT_GT(page, 0);
    if (handedIn) {
      const double printable = p.DXmmPage - p.MargeG - p.MargeD;
      EXPECT_EQ(renderer.Width, std::lround((printable - 20) / p.DimPixPr()));
      EXPECT_EQ(renderer.Height, std::lround(0.5 * (printable - 20) / p.DimPixPr()));
      EXPECT_EQ(renderer.Dpi, 600);
    }
    EXPECT_NE(p.Page(page).FindText(p.Tr("NearShadingsParameter")), nullptr);
    EXPECT_EQ(images(p.Page(page)), answers ? 1 : 0);
    EXPECT_EQ(p.Page(page).FindText("Not available") != nullptr, !answers);
    // The tables are complete: the iso-shading diagram follows, its five curves named in its legend.
    bool isoTitle = false, isoLegend = false;
    for (int i = page; i <= p.PageCount() && !(isoTitle && isoLegend); ++i) {
      isoTitle = isoTitle || p.Page(i).FindText(p.Tr("IsoShadingsDiagram")) != nullptr;
      isoLegend = isoLegend || p.Page(i).FindText(p.Tr("ShadingLoss") + ": 40 %") != nullptr;
    }
    EXPECT_TRUE(isoTitle);
    EXPECT_TRUE(isoLegend);
  }
  // Without a renderer, the scene file's own report: its fields and the picture not available.
  std::unique_ptr<IPrintable> own = MakeScenePrint(*scene);
  TPrint q;
  q.SetPrintObject(own.get());
  ASSERT_TRUE(q.Generate().HasNoFatalError());
  EXPECT_NE(q.Page(1).FindText("Demo sheds"), nullptr);
  EXPECT_NE(q.Page(1).FindText("30"), nullptr);  // 15.1 m x 2 m
  EXPECT_NE(q.Page(1).FindText("Not available"), nullptr);
  // Its file line: the name and the date, "at" the time with the letter h.
  bool fileLine = false;
  for (const std::string& t : q.Page(1).Texts())
    fileLine = fileLine ||
               (t.find("Barn.SHD") != std::string::npos && t.find("19/12/26 at 14h05") != std::string::npos);
  EXPECT_TRUE(fileLine);
  EXPECT_NE(q.Page(1).FindText("Diffuse shading loss"), nullptr);  // the tables were computed
  // Then its iso-shading diagram and its factor table, with their sky and ground factors.
  bool diagram = false, table = false, diffuse = false;
  for (int i = 1; i <= q.PageCount(); ++i)
    for (const std::string& t : q.Page(i).Texts()) {
      diagram = diagram || t == q.Tr("ShadingLoss") + ": 10 %";
      table = table || t.find(q.Tr("ShadingFactorTable") + " ") == 0;
      diffuse = diffuse || t.find(q.Tr("AttenuationForDiffuse") + ": 0.") == 0;
    }
  EXPECT_TRUE(diagram);
  EXPECT_TRUE(table);
  EXPECT_TRUE(diffuse);
}

// An ageing study with results has its page: parameters, plots and, for 20 years or fewer, the table on the same
// page; for more, the table on a second page with the parameters again. A study without results has none.
TEST_F(VariantPrintTest, AgeingPageOfAStudyWithResults) {
  Simulate();
  const auto pageOf = [](const TPrint& p, const std::string& aName) {
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == aName) return d.Page;
    return 0;
  };
  struct TCase {
    int Years;
    bool Valid;
    bool Page, SecondPage;
  } cases[] = {{10, true, true, false}, {25, true, true, true}, {10, false, false, false}};
  for (const TCase& c : cases) {
    TAgingTool tool;
    tool.fNYearsSimul = c.Years;
    for (int y = 1; y <= c.Years; ++y) {
      TSimulSpec s;
      s.fSerieID = 1;
      s.fYearSim = y;
      s.PR = 0.80 - 0.004 * y;
      s.EUseful = c.Valid ? 9000 - 40 * y : 0;
      tool.fSimulSpecList.push_back(s);
    }
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    SetVariantPrintAging(in, &tool);
    EXPECT_EQ(in.Facts.HasAgingTool, c.Valid);
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    const int page = pageOf(p, "VCAgingResult"), second = pageOf(p, "VCAgingResult2");
    EXPECT_EQ(page > 0, c.Page) << c.Years;
    EXPECT_EQ(second > 0, c.SecondPage) << c.Years;
    // The table's last column (its header), where the table stands.
    const std::string lossHeader = T("PRDegradLoss");
    if (page > 0) {
      EXPECT_EQ(p.Page(page).FindText(lossHeader) != nullptr, !c.SecondPage) << c.Years;
    }
    if (second > 0) {
      EXPECT_NE(p.Page(second).FindText(lossHeader), nullptr);
      // The table's page has no title of its own: the outline lists it as the study's next page.
      for (const TPrintOutline& o : p.Outlines())
        if (o.Destination.starts_with("VCAgingResult2")) {
          EXPECT_EQ(o.Title, T("AgeingToolRes") + " (2)");
        }
    }
    // Every page is listed in the outline by a title, never by its section's name.
    for (const TPrintOutline& o : p.Outlines()) EXPECT_NE(o.Title.rfind("VC", 0), 0u) << o.Title;
  }
}

// The study's table in the report shows the variables and the energy unit chosen for it (in the dialog), not the
// useful energy alone in a unit of its own choosing.
TEST_F(VariantPrintTest, AgeingPageShowsTheChosenVariablesAndUnit) {
  Simulate();
  TAgingTool tool;
  ASSERT_TRUE(tool.BuildSingleSeries("Greensboro.MET", 5, 1));
  for (TSimulSpec& s : tool.fSimulSpecList) {
    s.PR = 0.80 - 0.004 * s.fYearSim;
    s.EUseful = 9000 - 40 * s.fYearSim;
    s.E_Array = 9500 - 40 * s.fYearSim;
    s.GlobInc = 1800;
  }
  SetAgingDisplay(tool, {{viEArray, viGlobInc}, uiGWh});
  EXPECT_EQ(tool.VarTab1, viEArray);
  EXPECT_EQ(tool.VarTab3, viNone);
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  SetVariantPrintAging(in, &tool);
  EXPECT_EQ(in.AgingDisplay.Vars, (std::vector<TVarIdent>{viEArray, viGlobInc}));
  EXPECT_EQ(in.AgingDisplay.UnitE, uiGWh);
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  int page = 0;
  for (const TPrintDestination& d : p.Destinations())
    if (d.Name == "VCAgingResult") page = d.Page;
  ASSERT_GT(page, 0);
  // The columns of the two variables; energies of some 9 MWh in the GWh forced on them (left alone, MWh).
  EXPECT_NE(p.Page(page).FindText("EArray"), nullptr);
  EXPECT_NE(p.Page(page).FindText("GlobInc"), nullptr);
  EXPECT_NE(p.Page(page).FindText("GWh"), nullptr);
}

// A study the variant's file keeps (its block read from the file) gives the variant's report its page, also when
// the report is asked without a study of its own; a study without results, or a block the variant's flags do not
// declare, gives none.
TEST_F(VariantPrintTest, AgeingPageOfTheStudyTheVariantStores) {
  Simulate();
  struct TCase {
    bool Results, Flag, Page;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const TCase& c : cases) {
    TAgingTool tool;
    ASSERT_TRUE(tool.BuildSingleSeries("Greensboro.MET", 5, 2));
    for (TSimulSpec& s : tool.fSimulSpecList) {
      s.PR = 0.80 - 0.004 * s.fYearSim;
      s.EUseful = c.Results ? 9000 - 40 * s.fYearSim : 0;
    }
    fVariant->AgingTool = WriteAgingToolBlock(tool, 2);
    fVariant->SetBit(kVCBitAgingTool, c.Flag);
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    SetVariantPrintAging(in, nullptr);
    EXPECT_EQ(in.Facts.HasAgingTool, c.Page) << c.Results << c.Flag;
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    bool page = false;
    for (const TPrintDestination& d : p.Destinations()) page = page || d.Name == "VCAgingResult";
    EXPECT_EQ(page, c.Page) << c.Results << c.Flag;
    if (c.Page) {
      // The stored years: 1, 2, 3 and 5 of the five the study covers.
      ASSERT_NE(in.Aging, nullptr);
      EXPECT_EQ(in.Aging->fSimulSpecList.size(), 4u);
      EXPECT_NEAR(in.Aging->Value(viPR, 5, 1), 0.78, 1e-9);
    }
  }
  fVariant->AgingTool = TOpaqueBlock{};
  fVariant->SetBit(kVCBitAgingTool, false);
}

TEST_F(VariantPrintTest, NoSingleLineDiagramWithoutAGridSystem) {
  Simulate();
  TRunObjects run = fSource.Objects;
  run.SystemKind = stPumping;
  EXPECT_FALSE(VariantReportFactsOf(*fVariant, run).CircuitValid);
  run.SystemKind = stGrid;
  EXPECT_TRUE(VariantReportFactsOf(*fVariant, run).CircuitValid);
}

// The layout's pages are among the report's choices as soon as the layout asks for the report, with pages to
// print or none yet.
TEST_F(VariantPrintTest, ModuleLayoutOfferedWhenItAsksForTheReport) {
  struct TCase {
    bool Layout, Enabled;
    int Pages;
    bool Offered;
  } const cases[] = {{false, false, 0, false}, {true, false, 1, false}, {true, true, 0, true}, {true, true, 2, true}};
  for (const TCase& c : cases) {
    fVariant->ModuleLayout.reset();
    if (c.Layout) {
      fVariant->ModuleLayout = std::make_unique<TModuleLayout>();
      fVariant->ModuleLayout->EnablePrintOnReport = c.Enabled;
      for (int i = 0; i < c.Pages; ++i) fVariant->ModuleLayout->MLPrintPages.push_back(std::make_unique<TMLPrintPage>());
    }
    EXPECT_EQ(VariantReportFactsOf(*fVariant, stGrid).ModuleLayoutPrinted, c.Offered)
        << c.Layout << " " << c.Enabled << " " << c.Pages;
  }
  fVariant->ModuleLayout.reset();
}

// The P50/P90 page of an evaluation on TMY data: uncertainties 4 (meteo), 2 (model), 0.5 (inverter), 1 (soiling)
// and 1 % (degradation) sum quadratically to sqrt(22.25) = 4.7 %; the P50 is the simulated energy injected, and
// the P90 lies 1.2816 deviations below it.
TEST_F(VariantPrintTest, P50P90PageFromTheSimulatedEnergy) {
  Simulate();
  TP50_P90& e = *fVariant->P50_P90;
  e.MeteoKind = mkTMY;
  e.MeteoAnnualVariab = 4;
  e.PVModelVariab = 2;
  e.InverterVariab = 0.5;
  e.SoilingVariab = 1;
  e.DegradVariab = 1;
  e.CustomVariab = 0;
  e.P90Custom = 90;
  e.PxxCustom = 50;
  struct TCase {
    bool OnReport;
    bool Page;
  } cases[] = {{true, true}, {false, false}};
  for (const TCase& c : cases) {
    e.PxxReport = c.OnReport;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    ASSERT_TRUE(in.Facts.P50P90Defined);
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    int page = 0;
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == "VCP50P90") page = d.Page;
    EXPECT_EQ(page > 0, c.Page);
    if (!c.Page) continue;
    const double eGrid = fSource.Objects.VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
    ASSERT_GT(eGrid, 10);
    const double p90 = eGrid * (1 - 1.2816 * std::sqrt(22.25) / 100);
    EXPECT_NE(p.Page(page).FindText("4.7"), nullptr);
    // The distribution's title once, over its picture.
    const std::vector<std::string> texts = p.Page(page).Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), T("ProbabilityDistribution", toCapital)), 1);
    bool p50Found = false, p90Found = false;
    for (const std::string& t : p.Page(page).Texts()) {
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      if (end == t.c_str() || *end != '\0') continue;
      p50Found = p50Found || std::fabs(v - eGrid) < 0.002 * eGrid;
      p90Found = p90Found || std::fabs(v - p90) < 0.002 * eGrid;
    }
    EXPECT_TRUE(p50Found) << eGrid;
    EXPECT_TRUE(p90Found) << p90;
  }
}

// The stand-alone and pumping demos' main results, over the four clear days, show their normalised productions and
// performance ratio beside the monthly table as a grid system's do; the figures drawn keep to their meaning: the
// yields, none below zero, stack up to the reference yield of the days simulated (not of the whole month), the PR
// is the final over the reference yield, and the stand-alone household, missing nothing, has a solar fraction of 1.
TEST_F(VariantPrintTest, OffGridMainResultsHoldTheNormalisedProductionsAndThePerformanceRatio) {
  for (const char* file : {"Greensboro_StandAlone.PRJ", "Greensboro_Pumping.PRJ"}) {
    SCOPED_TRACE(file);
    LoadOverFourJuneDays(file);
    ASSERT_TRUE(fVariant);
    Simulate();
    if (HasFatalFailure()) return;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    int main = 0;
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == "VCMainRes") main = d.Page;
    ASSERT_GT(main, 0);
    for (const char* title : {"NormalizedProductionsPerKWp", "PerformanceRatioPR"})
      EXPECT_NE(p.Page(main).FindText(p.Tr(title)), nullptr) << title;

    TVarSimulList& L = *fSource.Objects.VarList;
    TRecordingCanvas canvas{1000, 700};
    TVarNormaliseePlot yields(L, in.Normalised, 2, false);
    yields.SetCanvas(&canvas, tPlotMode::pmBitMap);
    yields.Paint();
    TVarNormaliseePlot pr(L, in.Normalised, 4, false);
    pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
    pr.Paint();
    const double yr = L.ValueN(viGlobInc, 14, vaYear, uikWh, 1.0) / 4;  // kWh/m2 a day
    ASSERT_GT(yr, 1);
    double sum = 0;
    for (int c = 1; c <= yields.NParam; ++c) {
      EXPECT_GE(yields.LegendValues[static_cast<size_t>(c)], 0) << yields.TitC[static_cast<size_t>(c)];
      sum += yields.LegendValues[static_cast<size_t>(c)];
    }
    EXPECT_NEAR(sum, yr, 0.01 * yr);
    const double yf = yields.LegendValues[1];
    EXPECT_GT(yf, 0.05 * yr);
    EXPECT_NE(pr.TitC[1].find(ReStr(yf / yr, 0, 3)), std::string::npos) << pr.TitC[1] << " " << yf / yr;
    if (std::string(file) == "Greensboro_StandAlone.PRJ") {
      EXPECT_NE(pr.TitC[2].find("1.000"), std::string::npos) << pr.TitC[2];
    }
  }
}

// The pumping demo's results summary says the village's needs over the simulated days and the share of them that
// was missing, beside the water pumped: four June days of its seasonal daily flow, not the 8136 m3 of a year.
TEST_F(VariantPrintTest, PumpingSummaryTellsTheWaterNeedsAndWhatWasMissing) {
  LoadOverFourJuneDays("Greensboro_Pumping.PRJ");
  ASSERT_TRUE(fVariant);
  Simulate();
  if (HasFatalFailure()) return;
  const TVariantPrintInputs in =
      VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TReportBlockContent summary;
  PrintResultSummary(*fSource.Objects.VarList, in.Context, summary);
  const TReportBlockContent* water = summary.Find("WaterPumped");
  ASSERT_NE(water, nullptr);
  ASSERT_EQ(water->Lines.size(), 4u);
  const double pumped = fSource.Objects.VarList->ValueN(viWPumped, 14, vaYear, uiNone, 1.0);
  ASSERT_GT(pumped, 10);
  const double needs = 4 * fVariant->UserNeeds->WaterUse->FlowValJour(MakeTDate(90, 6, 15, 0, 0, 0));
  ASSERT_GT(needs, 40);
  EXPECT_NEAR(std::stod(water->Lines[2].Value), needs, 0.5);
  const double missing = fSource.Objects.VarList->ValueN(viW_Miss, 14, vaYear, uiNone, 1.0);
  EXPECT_EQ(water->Lines[3].Value, ReStr(missing * 100 / needs, 0, 1));
}

TEST_F(VariantPrintTest, EnergyUnitFollowsTheYearlyEnergy) {
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  struct TCase {
    tUnitIdent Setting, Expected;
  } cases[] = {{uiNone, uikWh}, {uiMWh, uiMWh}, {uiW, uikWh}};  // four June days: far below 5000 kWh
  for (const TCase& c : cases) {
    TPrint p("Demo.VC0");
    TPrintSettings settings;
    settings.CopyInst(p.Settings);
    settings.EnergyUnit = c.Setting;
    InitVariantPrint(p, report, in, &settings);
    EXPECT_EQ(p.EnergyUnit, c.Expected);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The cover page's author block is the user's own identity from the settings.
TEST_F(VariantPrintTest, CoverPageShowsTheUsersIdentityFromTheSettings) {
  // The report tests run without settings: these stand for the user's, and go again at the end.
  const bool ownSettings = InitVar == nullptr;
  if (ownSettings) InitVar = std::make_unique<TInitVar>();
  TClient before;
  GetUserContact(InitVar.get(), before);
  TClient me;
  me.Comment = "Sunwise Engineering";
  me.City = "Lausanne";
  SetUserContact(*InitVar, me);
  Simulate();
  TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
  TVariantPrint report(in);
  TPrint p("Demo.VC0");
  InitVariantPrint(p, report, in, nullptr);
  const bool generated = p.Generate().HasNoFatalError();
  SetUserContact(*InitVar, before);
  if (ownSettings) InitVar.reset();
  ASSERT_TRUE(generated);
  ASSERT_GE(p.PageCount(), 1);
  ASSERT_TRUE(p.Settings.PrintCoverPage);
  bool found = false;
  for (const std::string& t : p.Page(1).Texts()) found = found || t.find("Sunwise Engineering") != std::string::npos;
  EXPECT_TRUE(found);
}

// The main results read the variant's own facts: the P50 and percentile productions when the user shows them
// there (a specific year 5 % above the average puts the P50 5 % below the simulated energy), and the user's needs
// the solar fraction of a grid system stands against.
TEST_F(VariantPrintTest, MainResultsCarryTheVariantsP50AndNeedsFacts) {
  Simulate();
  TP50_P90& e = *fVariant->P50_P90;
  e.MeteoKind = mkSpecYear;
  e.YearDevFromAver = 5;
  e.P90Custom = 90;
  e.PxxCustom = 50;
  for (const bool shown : {false, true}) {
    e.PxxMainResults = shown;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    EXPECT_EQ(in.Context.PxxMainResults, shown);
    TVariantPrint report(in);
    TPrint p("Demo.VC0");
    InitVariantPrint(p, report, in, nullptr);
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    int page = 0;
    for (const TPrintDestination& d : p.Destinations())
      if (d.Name == "VCMainRes") page = d.Page;
    ASSERT_GT(page, 0);
    const std::string produced = T("ProducedEnergy");
    EXPECT_EQ(p.Page(page).FindText(produced + " (P50)") != nullptr, shown);
    EXPECT_EQ(p.Page(page).FindText(produced + " (P90)") != nullptr, shown);
    if (!shown) continue;
    const double sim = in.Context.E_AvailSimulation;
    ASSERT_GT(sim, 10);
    EXPECT_NEAR(in.Context.P50_Energy, 0.95 * sim, 1e-6 * sim);
    EXPECT_LT(in.Context.P90Custom_Energy, in.Context.P50_Energy);
  }
  ASSERT_NE(fVariant->UserNeeds, nullptr);
  for (const tLoadType k : {ltUnlimited, ltConstant}) {
    fVariant->UserNeeds->LoadType = k;
    TVariantPrintInputs in = VariantPrintInputsOf(*fVariant, fSource.Objects, *fSource.Objects.VarList, nullptr, "Demo");
    EXPECT_EQ(in.Context.UnlimitedLoad, k == ltUnlimited);
  }
}

// The cost sections are offered only for an evaluation whose check finds at most a warning: a rate of 500 % a
// year read from a file edited by hand gives no figures worth printing.
TEST_F(VariantPrintTest, NoCostSectionsForAnEvaluationItsCheckRefuses) {
  Simulate();
  std::vector<std::string>& lines = fVariant->EcoEvaluation.Lines;
  const auto life = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("ProjectLife=") != std::string::npos; });
  ASSERT_NE(life, lines.end());
  const std::string indent = life->substr(0, life->find("ProjectLife="));
  lines.insert(life + 1, indent + "InflationRate=0.01");
  for (const bool refused : {false, true}) {
    ASSERT_TRUE(fVariant->EcoEvaluation.SetTagValue("InflationRate", refused ? "5" : "0.01"));
    const TVariantReportFacts f = VariantReportFactsOf(*fVariant, fSource.Objects);
    EXPECT_EQ(f.EcoEvalValid, !refused);
  }
}

}  // namespace
}  // namespace tarvik
