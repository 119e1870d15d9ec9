// The carbon balance's readers: the definitions file (first byte even) or the variant file's block, tagged or in
// the older field-pair layout (first byte odd). A block read and written must read back to the same text, and the
// balance computed from it must not fail.
#include <cstdlib>

#include "harness_common.h"
#include "project/economics/carbon_balance.h"
#include "util/files/dos_str.h"
#include "util/tags/opaque_block.h"

using namespace tarvik;

namespace {

std::string CarbonFuzzText(const TOpaqueBlock& b) {
  std::string t;
  for (const std::string& l : b.Lines) t += l + "\n";
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  if ((data[0] & 1) == 0) {
    TCarbonDefinitions defs;
    (void)ParseCarbonDefinitions(text, "fuzz", defs);
    for (const auto& [k, v] : defs.LceDefinitions) (void)v.Sum();
    return 0;
  }
  auto in = TDOSStr::FromBytes(text);
  TOpaqueBlock block;
  if (block.Read(*in).HasFatalError()) return 0;
  TCarbonBalance c;
  (void)c.FromBlock(block);
  const TOpaqueBlock out = c.ToBlock(2);
  TCarbonBalance again;
  (void)again.FromBlock(out);
  if (CarbonFuzzText(again.ToBlock(2)) != CarbonFuzzText(out)) std::abort();
  for (int m = liNone; m <= liOther; ++m) (void)again.GetLceSystSubtotal(static_cast<tLceItem>(m));
  (void)again.GetCO2Balance(tCO2BalanceMode::pnom_yearly);
  (void)again.GetCO2BalanceForYear(again.SystemLifetime);
  return 0;
}
