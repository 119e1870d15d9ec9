#pragma once
// The optimisation scans a variant keeps, read from its stored list block ("OptimizationScans=Start") and written
// back: each scan's title, parameter set and results file (the results themselves stay in their file). The block
// comes from a variant file, outside input: an entry that is not of the stored shape is passed over.
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

std::vector<TOptimizationScan> ReadScanList(const TOpaqueBlock& aBlock);
// The block of aScans at aIndent (the variant's own tags' depth); an empty list gives an empty block.
TOpaqueBlock WriteScanList(const std::vector<TOptimizationScan>& aScans, int aIndent);

}  // namespace tarvik
