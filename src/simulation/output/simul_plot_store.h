#pragma once
// The simulation plots as a variant file keeps them: the list tag "SimulPlots" ("SimulPlots=Start", each plot two
// spaces deeper, "EndTags"), which the variant itself holds as a block of lines because its layer does not know
// the plot class. Reading fills a run's plot set from that block; writing puts the set back into it.
#include "simulation/output/simul_plot.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

// The plots of the block, each with aParent as its parent; the set is emptied first. An empty block gives an
// empty set. Plots that cannot be read are left out; the first error met is returned.
tErrorRec ReadSimulPlotsBlock(const TOpaqueBlock& aBlock, TSimulPlotSet& bPlots, TObjPV* aParent);
// The block of the set at the indentation aIndent (that of the variant's other tags); an empty set gives an
// empty block. The blank lines kept before the block stay.
void WriteSimulPlotsBlock(TSimulPlotSet& aPlots, TOpaqueBlock& bBlock, int aIndent);
// The same at the block's own indentation: that of its header line, or aIndent for a block not written yet.
void WriteSimulPlotsBlockInPlace(TSimulPlotSet& aPlots, TOpaqueBlock& bBlock, int aIndent = 2);

}  // namespace tarvik
