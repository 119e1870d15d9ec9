// The ageing study's block of a variant file: read, written and read again, it must write the same text, and the
// study's queries on what was read must not fail.
#include <cstdlib>

#include "base/objects/obj_pv.h"
#include "harness_common.h"
#include "tools/ageing/aging_file.h"
#include "util/files/dos_str.h"
#include "util/tags/opaque_block.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data, size)));
  TOpaqueBlock block;
  if (block.Read(*in).HasFatalError()) return 0;
  TAgingTool tool;
  if (ReadAgingToolBlock(block, tool).HasFatalError()) return 0;
  const TOpaqueBlock out = WriteAgingToolBlock(tool, 2);
  TAgingTool again;
  if (ReadAgingToolBlock(out, again).HasFatalError()) std::abort();
  if (WriteAgingToolBlock(again, 2).Lines != out.Lines) std::abort();
  for (uint32_t serie = 0; serie <= 2; ++serie) {
    (void)again.LastYear(serie);
    for (int32_t y = 0; y <= 3; ++y) (void)again.Value(viPR, y, serie), (void)again.YearlyLoss_PR(y, serie);
  }
  (void)again.GetPRYearlyLosses();
  (void)again.HasValidResults();
  return 0;
}
