// An optimisation scan's results file read back: the header's columns by name, then one step per line.
#include <filesystem>

#include "harness_common.h"
#include "tools/scans/optimization_scan.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Scan_Results_0000.CSV", fuzz::AsText(data, size));
  TOptimizationScan scan("Scan", "Scan_Results_0000.CSV");
  (void)scan.LoadResults(std::filesystem::path(path).parent_path().string());
  for (const TOptiScanStep& s : scan.Results) (void)s.GetValues(scan.ParameterIDs, scan.ResultVarIDs);
  return 0;
}
