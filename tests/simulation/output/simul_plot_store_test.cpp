// The simulation plots kept in a variant file's block of lines: written from a run's set and read back with their
// definitions, values and histogram; an empty or damaged block.
#include "simulation/output/simul_plot_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/environment/app_version.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using enum tPlotType;
using enum tPlotDefault;

// Builds plot sets by hand, turns them into a TOpaqueBlock with WriteSimulPlotsBlock and rebuilds
// them with ReadSimulPlotsBlock, so that no simulation has to run. The first two tests work on the
// block alone, the last one sends it through the text of a whole variant, because the expected
// plot kind there depends on the variant's version and system type.
TEST(SimulPlotStore, BlockKeepsDefinitionsValuesAndHistograms) {
  TSimulPlotSet set;
  auto scatter = std::make_unique<TSimulPlot>();
  scatter->Comment = "Daily input/output";
  scatter->PlotType = ptScatter;
  scatter->VarAccP = vaDay;
  scatter->VarX = viGlobInc;
  scatter->VarY = viE_Grid;
  scatter->PlotDefault = pdI_O;
  // No run fills this plot, so the reserved and collected counts are set by hand and must match
  // the two values put in each vector.
  scatter->NValRes = scatter->NValAcc = 2;
  scatter->ValX = {5.5, 6.25};
  scatter->ValY = {40.5, 51};
  scatter->SetValuesPresent(true);
  auto histo = std::make_unique<TSimulPlot>();
  histo->Comment = "Array temperature";
  histo->PlotType = ptHisto;
  histo->VarX = viTArray;
  histo->UnitX = uiDegC;
  histo->UnitY = uiHour;
  histo->BinDeb = -10;
  histo->BinLarg = 2.5;
  histo->NValRes = 3;
  // The histogram repeats the plot's own start, width and count: three bins of 2.5 from -10 end at
  // -2.5, with one Accum entry per bin.
  histo->Histo = std::make_unique<THistogramme>(-10, 2.5, 3);
  histo->Histo->Accum = {4, 9, 1};
  histo->SetValuesPresent(true);
  set.Plots.push_back(std::move(scatter));
  set.Plots.push_back(std::move(histo));
  TOpaqueBlock block;
  WriteSimulPlotsBlock(set, block, 2);
  ASSERT_GE(block.Lines.size(), 3u);
  EXPECT_EQ(block.Lines.front(), "  SimulPlots=Start");
  EXPECT_EQ(block.Lines.back(), "  EndTags");
  EXPECT_EQ(block.TagName(), "SimulPlots");

  TObjPV parent;
  TSimulPlotSet back;
  // The plots read back keep a pointer to the parent, which therefore has to outlive them; it is
  // declared before the set and so destroyed after it.
  const tErrorRec rec = ReadSimulPlotsBlock(block, back, &parent);
  EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
  ASSERT_EQ(back.Count(), 2);
  // Plots and GetYVal count from 1, whereas Accum is indexed from 0: GetYVal(2) is 51 and Accum[1]
  // is the second bin, 9.
  const TSimulPlot& s = *back.SimulPlot(1);
  EXPECT_EQ(s.Comment, "Daily input/output");
  EXPECT_EQ(s.PlotDefault, pdI_O);
  EXPECT_EQ(s.GetParentObj(), &parent);
  EXPECT_NEAR(s.GetYVal(2), 51, 1e-9);
  const TSimulPlot& h = *back.SimulPlot(2);
  EXPECT_EQ(h.PlotType, ptHisto);
  ASSERT_NE(h.Histo, nullptr);
  ASSERT_EQ(h.Histo->NCan, 3);
  EXPECT_NEAR(h.Histo->Accum[1], 9, 1e-9);
  EXPECT_NEAR(h.GetBinStart(), -10, 1e-9);
}

TEST(SimulPlotStore, EmptyAndDamagedBlocks) {
  TSimulPlotSet set;
  // The set starts with one plot, so a count of 0 after reading the empty block shows that reading
  // replaces the old content.
  set.Plots.push_back(std::make_unique<TSimulPlot>());
  TOpaqueBlock empty;
  EXPECT_FALSE(ReadSimulPlotsBlock(empty, set, nullptr).HasErrorOrWarning());
  EXPECT_EQ(set.Count(), 0);
  WriteSimulPlotsBlock(set, empty, 2);
  EXPECT_TRUE(empty.IsEmpty());
  // A block whose item is not a plot stops the reading without a crash.
  TOpaqueBlock odd;
  odd.Lines = {"  SimulPlots=Start", "    PVObject_=pvModule", "      Comment=not a plot", "    End of PVObject pvModule",
               "  EndTags"};
  (void)ReadSimulPlotsBlock(odd, set, nullptr);
  EXPECT_EQ(set.Count(), 0);
}

// Variants of grid systems up to 6.6.3 showed the array's daily output in the plot meant for the system's: their
// plots of that kind become the system's on reading. Later files and other systems keep theirs.
TEST(SimulPlotStore, DailyArrayPlotsOfOlderGridVariantsShowTheSystemOutput) {
  // The first two cases sit on either side of the version limit; the third has the old version but
  // a battery system.
  struct Case {
    const char* version;
    tSystemType system;
    tPlotDefault expected;
  } const cases[] = {{"6.6.3", stGrid, pdESystDay}, {"6.6.4", stGrid, pdEArrayDay}, {"6.6.3", stBattery, pdEArrayDay}};
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  for (const Case& c : cases) {
    auto prj = std::make_shared<TProjet>(false);
    TVCalcul v(prj);
    v.Systeme->SystemType = c.system;
    TSimulPlotSet set;
    auto daily = std::make_unique<TSimulPlot>();
    daily->Comment = "Daily output";
    daily->PlotType = ptTimeEvol;
    daily->PlotDefault = pdEArrayDay;
    auto other = std::make_unique<TSimulPlot>();
    other->PlotDefault = pdI_O;
    set.Plots.push_back(std::move(daily));
    set.Plots.push_back(std::move(other));
    WriteSimulPlotsBlock(set, v.SimulPlots, 2);
    auto out = TDOSStr::FromString("", dosCreate);
    v.Write(*out);
    std::string text = out->Text();
    const std::string own = "Version=" + RuntimeVersion().ToString();
    // Each matching version line is replaced, since stored plots carry one of their own besides
    // the variant's.
    for (size_t p = text.find(own); p != std::string::npos; p = text.find(own, p + 1))
      text.replace(p, own.size(), std::string("Version=") + c.version);
    TVCalcul back(prj);
    auto in = TDOSStr::FromString(text);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << c.version;
    TSimulPlotSet plots;
    // The variant holds its plots as a block, so they become objects only here, with the variant
    // as parent.
    ASSERT_FALSE(ReadSimulPlotsBlock(back.SimulPlots, plots, &back).HasErrorOrWarning());
    ASSERT_EQ(plots.Count(), 2);
    EXPECT_EQ(plots.SimulPlot(1)->PlotDefault, c.expected) << c.version << " " << c.system;
    EXPECT_EQ(plots.SimulPlot(1)->Comment, "Daily output");
    // A plot of another kind must come through unchanged in all three cases.
    EXPECT_EQ(plots.SimulPlot(2)->PlotDefault, pdI_O);
  }
  SetRuntimeVersion(saved);
}

}  // namespace
}  // namespace tarvik
