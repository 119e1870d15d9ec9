// The hidden parameter files: the shipped "Param.dat" and the user's "Param_Modif.dat" (first byte, bit 0).
#include "base/environment/params.h"
#include "harness_common.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool modifs = (data[0] & 1) != 0;
  TParams params;
  params.LoadBuiltInDefaults();
  params.ReadText(fuzz::AsText(data + 1, size - 1), modifs ? "Param_Modif.dat" : "Param.dat", modifs);
  return 0;
}
