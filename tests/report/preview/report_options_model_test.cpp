// The report options of one run: Cancel gives everything back, OK says whether the report changes; the end of
// the printed range; predefined plots reordered by drag and drop.
#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "report/preview/report_options_model.h"

namespace tarvik {
namespace {

std::vector<std::string> Titles(const std::vector<TReportPlotEntry>& p) {
  std::vector<std::string> t;
  for (const TReportPlotEntry& e : p) t.push_back(e.Title);
  return t;
}

TEST(ReportOptionsModel, CancelGivesEverythingBackAndOkTellsAChange) {
  TReportOptionsState entry;
  entry.KindText = "Grid-connected";
  entry.CoverVariantName = "V1";
  entry.Notes = "notes";
  entry.Client.Comment = "Client A";
  entry.Plots = {{"P1", true}, {"P2", false}};
  TReportOptionsSession s(entry);
  s.SetKindText("Own kind");
  s.Work.CoverVariantName = "V2";
  s.Work.TableColumns[0] = "E_Grid";
  s.Work.CorrectedPRPlot = true;
  s.Work.Notes = "changed";
  s.Work.Client.Comment = "Client B";
  s.Work.Plots[1].ShowOnReport = true;
  MoveReportPlot(s.Work.Plots, "P2", {}, false);
  const TReportOptionsState& back = s.Cancel();
  EXPECT_EQ(back.KindText, "Grid-connected");
  EXPECT_FALSE(back.KindCustom);
  EXPECT_EQ(back.CoverVariantName, "V1");
  EXPECT_EQ(back.TableColumns[0], "");
  EXPECT_FALSE(back.CorrectedPRPlot);
  EXPECT_EQ(back.Notes, "notes");
  EXPECT_EQ(back.Client.Comment, "Client A");
  EXPECT_EQ(Titles(back.Plots), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_FALSE(back.Plots[1].ShowOnReport);
  bool changed = false;
  EXPECT_EQ(s.Ok(changed).KindText, "Own kind");
  EXPECT_TRUE(changed);
  TReportOptionsSession same(entry);
  same.Ok(changed);
  EXPECT_FALSE(changed);
  // A client edit counts only when the client is printed.
  TReportOptionsSession client(entry);
  client.Work.Client.Comment = "Other";
  client.Ok(changed);
  EXPECT_FALSE(changed);
  client.Work.Settings.PrintClient = true;
  client.Ok(changed);
  EXPECT_TRUE(changed);
}

TEST(ReportOptionsModel, EndDateOfTheChoices) {
  const TDate start{20, 1, 31, 6, 0, 0};
  struct TCase {
    int Unit, Choice, Steps;
    TDate End;
  } cases[] = {
      {1, 2, 0, {20, 1, 31, 18, 0, 0}}, {1, 3, 0, {20, 2, 1, 6, 0, 0}},  {1, 4, 5, {20, 1, 31, 11, 0, 0}},
      {2, 2, 0, {20, 2, 1, 6, 0, 0}},   {2, 4, 3, {20, 2, 3, 6, 0, 0}},  {3, 2, 0, {20, 2, 29, 6, 0, 0}},  // 2020: leap
      {3, 4, 12, {21, 1, 31, 6, 0, 0}}, {3, 1, 0, {99, 9, 9, 9, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TDate e = ReportEndDate(start, {99, 9, 9, 9, 0, 0}, c.Unit, c.Choice, c.Steps);
    EXPECT_EQ(e.Year, c.End.Year) << c.Unit << " " << c.Choice;
    EXPECT_EQ(e.Month, c.End.Month) << c.Unit << " " << c.Choice;
    EXPECT_EQ(e.Day, c.End.Day) << c.Unit << " " << c.Choice;
    EXPECT_EQ(e.Hour, c.End.Hour) << c.Unit << " " << c.Choice;
  }
}

TEST(ReportOptionsModel, PlotsReorderedByDragAndDrop) {
  const std::vector<TReportPlotEntry> start{{"A", true}, {"B", true}, {"C", true}, {"D", true}};
  struct TCase {
    std::string Dragged, Target;
    bool Above;
    std::vector<std::string> Order;
  } cases[] = {
      {"C", "", false, {"C", "A", "B", "D"}},   // onto the plots' node: first
      {"A", "C", true, {"B", "A", "C", "D"}},   // above C, coming from above it
      {"D", "B", false, {"A", "B", "D", "C"}},  // below B, coming from below it
      {"A", "C", false, {"B", "C", "A", "D"}},
  };
  for (const TCase& c : cases) {
    std::vector<TReportPlotEntry> p = start;
    ASSERT_TRUE(MoveReportPlot(p, c.Dragged, c.Target, c.Above));
    EXPECT_EQ(Titles(p), c.Order) << c.Dragged << " to " << c.Target;
  }
  std::vector<TReportPlotEntry> p = start;
  EXPECT_FALSE(MoveReportPlot(p, "Z", "A", true));
  std::vector<bool> none{false, false, false};
  KeepOneSectionChecked(none);
  EXPECT_EQ(none, (std::vector<bool>{true, false, false}));
}

// A printable object offering a few sections, one with radio sub-options.
class TSections final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override {
    return {TPrintOption::proGlbNewPage, TPrintOption::proCoverPage, TPrintOption::proVCSummary,
            TPrintOption::proVCMainRes, TPrintOption::proVCPredefPlots};
  }
  std::string GetPrintTitle() const override { return "Variant"; }
  void Print(TPrint&, const TPrintOptions&, TPrintBlock*) override {}
};

// The tree of the sections: the object's node, its options in code order without the object-level ones, the plots
// under their node (those with a section of their own left out), the plots' node mixed by its plots; read back,
// the flags go to the list and the plots, and a tree left with no section keeps the one the user unticked last.
TEST(ReportOptionsModel, OptionTreeFilledAndReadBack) {
  TPrtObjOptList list;
  TSections obj;
  list.AddObjOpts(&obj, obj.GetPrintOptions());
  list.SetEnabledObjOpt(&obj, TPrintOption::proVCMainRes, false);
  std::vector<TReportPlotEntry> plots{{"P1", true}, {"Loss diagram", true, true}, {"P2", false}};
  std::vector<TPrintOptionNode> tree = FillOptionTree(list, &plots);
  ASSERT_EQ(tree.size(), 1u);
  TPrintOptionNode& root = tree[0];
  EXPECT_EQ(root.Text, "Variant");
  ASSERT_EQ(root.Children.size(), 4u);
  EXPECT_EQ(root.Children[0].Option, TPrintOption::proCoverPage);
  EXPECT_EQ(root.Children[2].Option, TPrintOption::proVCMainRes);
  EXPECT_FALSE(root.Children[2].Checked());
  TPrintOptionNode& predef = root.Children[3];
  ASSERT_EQ(predef.Children.size(), 2u);
  EXPECT_EQ(predef.Children[1].Text, "P2");
  EXPECT_EQ(predef.Check, tNodeCheck::ncMixed);

  // Main results ticked, the first plot unticked: the plots' node goes off with its last plot.
  root.Children[2].Check = tNodeCheck::ncChecked;
  predef.Children[0].Check = tNodeCheck::ncUnchecked;
  EXPECT_FALSE(StoreOptionTree(tree, list, &plots));
  EXPECT_TRUE(list.GetEnabledObjOpt(&obj, TPrintOption::proVCMainRes));
  EXPECT_FALSE(list.GetEnabledObjOpt(&obj, TPrintOption::proVCPredefPlots));
  EXPECT_FALSE(plots[0].ShowOnReport);
  EXPECT_TRUE(plots[1].ShowOnReport);  // not in the tree: left as it was

  // Every section off: the one unticked last (main results, path 0/2) comes back, the others stay off.
  for (TPrintOptionNode& n : root.Children) n.Check = tNodeCheck::ncUnchecked;
  EXPECT_TRUE(StoreOptionTree(tree, list, &plots, {0, 2}));
  EXPECT_TRUE(root.Children[2].Checked());
  EXPECT_TRUE(list.GetEnabledObjOpt(&obj, TPrintOption::proVCMainRes));
  EXPECT_FALSE(list.GetEnabledObjOpt(&obj, TPrintOption::proVCSummary));
  EXPECT_FALSE(list.GetEnabledObjOpt(&obj, TPrintOption::proCoverPage));
  // Without a last one: the first section.
  for (TPrintOptionNode& n : root.Children) n.Check = tNodeCheck::ncUnchecked;
  EXPECT_TRUE(StoreOptionTree(tree, list, &plots));
  EXPECT_TRUE(list.GetEnabledObjOpt(&obj, TPrintOption::proCoverPage));
  EXPECT_FALSE(list.GetEnabledObjOpt(&obj, TPrintOption::proVCMainRes));
}

// A variant that keeps no predefined plots of its own (its report takes those of its system kind): the plots' node
// shows the section as the settings keep it, ticked or not, and stored back leaves it so.
TEST(ReportOptionsModel, ThePredefinedPlotsWithoutPlotsOfTheVariantShowTheirSection) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    TPrtObjOptList list;
    TSections obj;
    list.AddObjOpts(&obj, obj.GetPrintOptions());
    list.SetEnabledObjOpt(&obj, TPrintOption::proVCPredefPlots, enabled);
    std::vector<TReportPlotEntry> plots;
    std::vector<TPrintOptionNode> tree = FillOptionTree(list, &plots);
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].Children.size(), 4u);
    const TPrintOptionNode& predef = tree[0].Children[3];
    ASSERT_EQ(predef.Option, TPrintOption::proVCPredefPlots);
    EXPECT_TRUE(predef.Children.empty());
    EXPECT_EQ(predef.Checked(), enabled);
    EXPECT_FALSE(StoreOptionTree(tree, list, &plots));
    EXPECT_EQ(list.GetEnabledObjOpt(&obj, TPrintOption::proVCPredefPlots), enabled);
  }
}

// What "Set as default" keeps: the defaults' own fields, the sections as codes; the project's own fields stay out.
TEST(ReportOptionsModel, SettingsKeptAsTheUserDefaults) {
  TPrintSettings s;
  s.RazOptions(false, TPrintDefaults{});
  s.FirstCommentDisplay = 2;
  s.FirstCommentText = "Solar Works";
  s.CoverPageNumber = true;
  s.EnergyUnit = uiMWh;
  s.PrintedSections = {64, 69, 77};
  s.PrintClient = true;
  s.CoverPageImageName = "roof.png";
  TPrintPrefs p;
  StoreAsUserDefaults(s, p);
  EXPECT_EQ(p.FirstCommentDisplay, 2);
  EXPECT_EQ(p.FirstComment, "Solar Works");
  EXPECT_TRUE(p.CoverPageNumber);
  EXPECT_EQ(p.EnergyUnit, static_cast<int32_t>(uiMWh));
  EXPECT_EQ(p.PrintedSectionCodes(), (std::vector<int>{64, 69, 77}));
  // A new report starting from them has them back.
  TPrintSettings fresh;
  fresh.RazOptions(true, TPrintDefaults{&p, "Company", "Name"});
  EXPECT_TRUE(fresh.CoverPageNumber);
  EXPECT_EQ(fresh.FirstCommentText, "Solar Works");
  EXPECT_EQ(fresh.PrintedSections, (std::vector<int32_t>{64, 69, 77}));
  EXPECT_FALSE(fresh.PrintClient);
  EXPECT_TRUE(fresh.CoverPageImageName.empty());
}

}  // namespace
}  // namespace tarvik
