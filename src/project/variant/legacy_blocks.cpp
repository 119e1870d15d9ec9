#include "project/variant/legacy_blocks.h"

#include <string>

#include "util/files/dos_str.h"

namespace tarvik {

namespace {

// A block this build cannot read: the stream is left in error, since nothing after it can be found.
tErrorRec Unsupported(TDOSStr& S, const char* aName) {
  if (S.IOError == 0) S.IOError = 9;
  S.ErrorBuf += std::string("Unsupported legacy block ") + aName + " at PosInt = " + std::to_string(S.Position()) + "\r\n";
  return IOResultToErrorRec(S.IOError, std::string("Reading the legacy block ") + aName, S.NomFich);
}

}  // namespace

tErrorRec ReadLegacySimulFichAsBlock(TDOSStr& S, const TVersion&, int, TOpaqueBlock&) {
  return Unsupported(S, "SimulFich");
}

tErrorRec AppendLegacySimulPlotToList(TDOSStr& S, const TVersion&, int, TOpaqueBlock&) {
  return Unsupported(S, "SimulPlot");
}

tErrorRec ReadLegacyEcoEvaluationAsBlock(TDOSStr& S, const TVersion&, tSystemType, int, int, TOpaqueBlock&) {
  return Unsupported(S, "EconomicEval");
}

tErrorRec ReadLegacyBatchSimulAsBlock(TDOSStr& S, const TVersion&, int, TOpaqueBlock&) {
  return Unsupported(S, "BatchSimul");
}

tErrorRec ReadLegacyOptimizationScansAsBlock(TDOSStr& S, const TVersion&, int, TOpaqueBlock&) {
  return Unsupported(S, "OptimizationScans");
}

tErrorRec ReadLegacyCarbonBalanceAsBlock(TDOSStr& S, const TVersion&, int, TOpaqueBlock&) {
  return Unsupported(S, "CarbonBalance");
}

}  // namespace tarvik
