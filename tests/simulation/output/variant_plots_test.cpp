// The variant's simulation plots (kept as the lines of their list tag) cleared whole, of the user's own plots, or of their values (on a discard of the
// results); and the variables whose hourly values a run keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using enum tPlotType;
using enum tPlotDefault;

// A variant whose plots are: a predefined daily input/output scatter with the values of a run, the user's hourly
// time evolution of the array temperature, and a predefined histogram of the array's output with its bins filled.
struct PlottedVariant {
  PlottedVariant() : v(std::make_shared<TProjet>(false)) {
    TSimulPlotSet set;
    auto io = std::make_unique<TSimulPlot>();
    io->Comment = "Daily input/output";
    io->PlotType = ptScatter;
    io->VarAccP = vaDay;
    io->VarX = viGlobInc;
    io->VarY = viE_Grid;
    io->PlotDefault = pdI_O;
    io->ShowOnReport = true;
    io->NValRes = io->NValAcc = 2;
    io->ValX = {5.5, 6.25};
    io->ValY = {40.5, 51};
    io->SetValuesPresent(true);
    auto mine = std::make_unique<TSimulPlot>();
    mine->Comment = "Array temperature";
    mine->PlotType = ptTimeEvol;
    mine->VarY = viTArray;
    mine->NValRes = mine->NValAcc = 3;
    mine->ValY = {20, 25, 31};
    mine->SetValuesPresent(true);
    auto histo = std::make_unique<TSimulPlot>();
    histo->Comment = "Array output distribution";
    histo->PlotType = ptHisto;
    histo->VarX = viEArray;
    histo->PlotDefault = pdDistrEArray;
    histo->BinDeb = 0;
    histo->BinLarg = 1;
    histo->NValRes = 3;
    histo->Histo = std::make_unique<THistogramme>(0, 1, 3);
    histo->Histo->Accum = {4, 9, 1};
    histo->SetValuesPresent(true);
    set.Plots.push_back(std::move(io));
    set.Plots.push_back(std::move(mine));
    set.Plots.push_back(std::move(histo));
    WriteSimulPlotsBlock(set, v.SimulPlots, 2);
  }
  TSimulPlotSet Plots() {
    TSimulPlotSet set;
    const tErrorRec rec = ReadSimulPlotsBlock(v.SimulPlots, set, &v);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
    return set;
  }
  TVCalcul v;
};

TEST(VariantSimulPlots, ClearAllAndClearCustom) {
  {
    PlottedVariant f;
    f.v.SimulPlotsClearAll();
    EXPECT_TRUE(f.v.SimulPlots.IsEmpty());
    EXPECT_EQ(f.v.NoSimulPlot, 0);
  }
  {
    // The user's plot goes; the predefined ones stay exactly as they were, values included.
    PlottedVariant f;
    TSimulPlotSet before = f.Plots();
    f.v.SimulPlotsClearCustom();
    EXPECT_EQ(f.v.NoSimulPlot, 1);
    TSimulPlotSet after = f.Plots();
    ASSERT_EQ(after.Count(), 2);
    EXPECT_EQ(after.SimulPlot(1)->Compare(*before.SimulPlot(1)), 0u);
    EXPECT_EQ(after.SimulPlot(2)->Compare(*before.SimulPlot(3)), 0u);
    EXPECT_NEAR(after.SimulPlot(1)->GetYVal(2), 51, 1e-9);
    // Only predefined plots left: nothing more goes.
    const TOpaqueBlock kept = f.v.SimulPlots;
    f.v.NoSimulPlot = 4;
    f.v.SimulPlotsClearCustom();
    EXPECT_EQ(f.v.SimulPlots, kept);
    EXPECT_EQ(f.v.NoSimulPlot, 1);
  }
  {
    // The user's plots only: the list is emptied and written no more.
    TVCalcul v(std::make_shared<TProjet>(false));
    TSimulPlotSet set;
    set.Plots.push_back(std::make_unique<TSimulPlot>());
    set.Plots.push_back(std::make_unique<TSimulPlot>());
    WriteSimulPlotsBlock(set, v.SimulPlots, 2);
    v.SimulPlotsClearCustom();
    EXPECT_TRUE(v.SimulPlots.IsEmpty());
  }
}

// Discarding the results frees the plots' values and keeps what defines them: the lines are those the plot objects
// themselves give once they have freed their values.
TEST(VariantSimulPlots, DiscardedResultsLeaveThePlotDefinitions) {
  PlottedVariant f;
  TSimulPlotSet freed = f.Plots();
  for (auto& plot : freed.Plots) plot->FreeData();
  TOpaqueBlock expected;
  WriteSimulPlotsBlock(freed, expected, 2);
  f.v.RAZSimul();
  EXPECT_EQ(f.v.SimulPlots.Lines, expected.Lines);
  TSimulPlotSet set = f.Plots();
  ASSERT_EQ(set.Count(), 3);
  const TSimulPlot& io = *set.SimulPlot(1);
  EXPECT_FALSE(io.HasValues());
  EXPECT_EQ(io.GetYVal(1), 0.0);
  EXPECT_EQ(io.Comment, "Daily input/output");
  EXPECT_EQ(io.PlotDefault, pdI_O);
  EXPECT_EQ(io.VarY, viE_Grid);
  EXPECT_EQ(set.SimulPlot(2)->VarY, viTArray);
  const TSimulPlot& histo = *set.SimulPlot(3);
  EXPECT_FALSE(histo.HasValues());
  EXPECT_EQ(histo.GetNBins(), 3) << "the bins are the definition of a histogram";
  EXPECT_EQ(f.v.SimulPlots.Lines.front(), "  SimulPlots=Start");
  // Plots that hold no values are not rewritten.
  const TOpaqueBlock cleared = f.v.SimulPlots;
  f.v.SimulPlotsClearData();
  EXPECT_EQ(f.v.SimulPlots, cleared);
  // Nor is a block that does not read as plots: it is kept rather than lost.
  TOpaqueBlock odd;
  odd.Lines = {"  SimulPlots=Start", "    PVObject_=pvModule", "      Comment=not a plot", "    End of PVObject pvModule",
               "  EndTags"};
  f.v.SimulPlots = odd;
  f.v.SimulPlotsClearData();
  EXPECT_EQ(f.v.SimulPlots, odd);
}

TEST(VariantSimulPlots, CopyTakesTheSourcesPlots) {
  PlottedVariant f;
  TVCalcul copy(std::make_shared<TProjet>(false));
  copy.NoSimulPlot = 5;
  copy.CopyInst(f.v);
  EXPECT_EQ(copy.SimulPlots, f.v.SimulPlots);
  EXPECT_EQ(copy.NoSimulPlot, 0);
}

// The hourly variables: given to the list, read back; a change records the variant as edited, the same set again
// does not.
TEST(VariantHourlyVariables, SetAndGet) {
  TVCalcul v(std::make_shared<TProjet>(false));
  v.VarList->CreateAndAddVarSimul(viGlobHor, vaMonth, vsSimul, smSingle);
  v.VarList->CreateAndAddVarSimul(viE_Grid, vaMonth, vsSimul, smSingle);
  v.SetObjectLoaded();
  ASSERT_FALSE(v.NeedsSaving());
  v.SetHourlyVars({viE_Grid});
  EXPECT_TRUE(v.NeedsSaving());
  EXPECT_EQ(v.VarList->VarSimulByIdent(viE_Grid)->VarAcc, vaHour);
  EXPECT_EQ(v.VarList->VarSimulByIdent(viGlobHor)->VarAcc, vaMonth);
  const TVarIdentSet hourly = v.GetHourlyVars();
  EXPECT_NE(std::find(hourly.begin(), hourly.end(), viE_Grid), hourly.end());
  EXPECT_EQ(std::find(hourly.begin(), hourly.end(), viGlobHor), hourly.end());
  v.SetObjectLoaded();
  v.SetHourlyVars({viE_Grid});
  EXPECT_FALSE(v.NeedsSaving());
}

}  // namespace
}  // namespace tarvik
