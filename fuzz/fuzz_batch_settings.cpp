// The batch settings block of a variant file: read from its tagged lines and written back (unchanged settings
// give back the lines read, changed ones are written afresh and read again).
#include "harness_common.h"
#include "project/batch/batch_simul.h"
#include "util/files/dos_str.h"
#include "util/tags/opaque_block.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  TOpaqueBlock block;
  if (block.Read(*in).HasFatalError()) return 0;
  TBatchSimul settings;
  (void)settings.ReadBlock(block);
  if (flags & 1) settings.SetSaveMode(static_cast<uint8_t>(flags >> 1));
  TOpaqueBlock out;
  settings.WriteBlock(out, 2);
  TBatchSimul again;
  (void)again.ReadBlock(out);
  (void)again.GetUsedParams();
  return 0;
}
