#pragma once
// The result and tool objects of a variant file of the older untagged (binary) form, turned into the tagged text
// the variant keeps for them. The variant holds these objects as verbatim tagged blocks (TOpaqueBlock); a binary
// block cannot be kept verbatim, so each is read here and written back as the block a tagged file of that
// version holds, under the name the variant's tag list gives it:
//   output-file definition "PVObject_SimulFich", simulation plots "SimulPlots" (a list), economic evaluation
//   "EconomicEval", batch settings "BatchSimul", carbon balance "PVObject_CarbonBalance", optimisation scans
//   "OptimizationScans".
//
// Binary blocks carry no length: when one cannot be read, nothing after it can be found. Every reader here then
// leaves S.IOError set (9 when the stream had none) with a line naming the block and the position in S.ErrorBuf,
// and returns an error record; bOut is left as it was (the plot list keeps the plots read before). aVersion is
// the variant's version (blocks without a header of their own are laid out by it); aIndent the indentation of the
// variant's own tags.
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/enum_codes.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

class TDOSStr;

// The output-file definition (its own untagged header, then its body) as the block "PVObject_SimulFich".
// The object's class is made through the object factory: without it registered the block is not readable.
tErrorRec ReadLegacySimulFichAsBlock(TDOSStr& S, const TVersion& aVersion, int aIndent, TOpaqueBlock& bOut);

// One simulation plot (its own untagged header, then its body), appended to the list block "SimulPlots"
// ("SimulPlots=Start", each plot two spaces deeper, "EndTags"), which the first call creates when bList is empty.
// The list is complete after each call: no closing call is needed. A plot that was read only in part is
// appended as well (the variant keeps it); the error then says so. Without the plot class registered with the
// object factory nothing is appended and the stream is left in error.
tErrorRec AppendLegacySimulPlotToList(TDOSStr& S, const TVersion& aVersion, int aIndent, TOpaqueBlock& bList);

// The economic evaluation's binary record as the block "EconomicEval" in the tagged form that files of the same
// period hold (the block ending with "End of TEvalEconomique"). The record's layout depends on the variant's
// system (grid systems add the tariffs; a stand-alone system's older prices are moved) and on its count of
// sub-arrays (more than one adds the prices per sub-array): both as the variant holds them after its system and
// array were read.
tErrorRec ReadLegacyEcoEvaluationAsBlock(TDOSStr& S, const TVersion& aVersion, tSystemType aSystemKind,
                                         int aSubArrayCount, int aIndent, TOpaqueBlock& bOut);

// The batch settings of the older text-and-record form as the block "BatchSimul".
tErrorRec ReadLegacyBatchSimulAsBlock(TDOSStr& S, const TVersion& aVersion, int aIndent, TOpaqueBlock& bOut);

// The 32-bit count of scans, then each scan in its older field-pair form, as the list block "OptimizationScans".
// A count outside 0..kLegacyMaxOptimScans is taken for a damaged file (I/O error).
inline constexpr int kLegacyMaxOptimScans = 1000;
tErrorRec ReadLegacyOptimizationScansAsBlock(TDOSStr& S, const TVersion& aVersion, int aIndent,
                                             TOpaqueBlock& bOut);

// The carbon balance (its own untagged header, then its field pairs) as the block "PVObject_CarbonBalance".
tErrorRec ReadLegacyCarbonBalanceAsBlock(TDOSStr& S, const TVersion& aVersion, int aIndent, TOpaqueBlock& bOut);

}  // namespace tarvik
