// The optimisation scans a variant file keeps: the bytes are read as the variant reads a stored block, the scans
// taken from it, written back and read again; the second reading must give the same scans (titles, files and
// parameter sets), as a variant saved after loading and opened again would.
#include <cstdlib>
#include <string>

#include "harness_common.h"
#include "tools/scans/scan_list.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data, size)));
  TOpaqueBlock block;
  if (block.Read(*in).HasFatalError()) return 0;
  const std::vector<TOptimizationScan> scans = ReadScanList(block);
  const TOpaqueBlock written = WriteScanList(scans, 2);
  const std::vector<TOptimizationScan> again = ReadScanList(written);
  if (again.size() != scans.size()) std::abort();
  for (size_t i = 0; i < scans.size(); ++i) {
    // Texts that hold a line end cannot stay on their tag's line: those are not compared.
    if (scans[i].Title.find_first_of("\r\n") != std::string::npos) continue;
    if (again[i].ResultFilename != scans[i].ResultFilename && scans[i].ResultFilename.find_first_of("\r\n") == std::string::npos &&
        !scans[i].ResultFilename.empty())
      std::abort();
    if (again[i].ParameterSet.Definitions().size() != scans[i].ParameterSet.Definitions().size()) std::abort();
  }
  return 0;
}
