// The calculation variant file (".VC0" ...), in the tagged form or the older binary form (its own block, the
// nested input blocks with their own headers, the hourly records and result records of the oldest files). A
// variant read without a fatal error is written back and the written text read again, as a save after loading and
// the next opening would.
//
// The first byte chooses whether the results are read (bit 0 set: with results, as the program reads a variant to
// show it; clear: the inputs only, as a batch of variants is read); the rest is the file.
#include <memory>
#include <string>

#include "harness_common.h"
#include "project/variant/vcalcul.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ThreadGlobalVars().ReadVariantWithResults = (data[0] & 1) != 0;
  TVCalcul first;
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  const bool readable = !first.Read(*in).HasFatalError();
  if (readable) {
    auto out = TDOSStr::FromString({}, dosCreate);
    first.Write(*out);
    TVCalcul second;
    auto again = TDOSStr::FromString(out->TakeText());
    (void)second.Read(*again);
  }
  ThreadGlobalVars().ReadVariantWithResults = true;
  return 0;
}
