// The economic evaluation block of a variant file: read (the first byte chooses the file version), written, read
// again, and its financial indicators computed. What one reading writes must read back to the same text.
#include <cstdlib>

#include "harness_common.h"
#include "project/economics/eco_evaluation.h"
#include "util/files/dos_str.h"
#include "util/tags/opaque_block.h"

using namespace tarvik;

namespace {

std::string EcoFuzzText(const TOpaqueBlock& b) {
  std::string t;
  for (const std::string& l : b.Lines) t += l + "\n";
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const TVersion kVersions[] = {TVersion(6, 5, 0), TVersion(6, 9, 0), TVersion(7, 2, 0), TVersion(8, 0, 0)};
  const TVersion version = kVersions[data[0] % 4];
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  TOpaqueBlock block;
  if (block.Read(*in).HasFatalError()) return 0;
  TEcoEvaluation e;
  (void)e.FromBlock(block, version);
  const TOpaqueBlock out = e.ToBlock(2, (data[0] & 4) != 0);
  TEcoEvaluation again;
  (void)again.FromBlock(out, TVersion(8, 0, 0));
  if (EcoFuzzText(again.ToBlock(2, (data[0] & 4) != 0)) != EcoFuzzText(out)) std::abort();
  again.CalculateIncome(again.ProjectLife);
  (void)again.NPV();
  (void)again.IRR();
  (void)again.PaybackPeriod();
  (void)again.Lcoe();
  for (int n = 0; n <= again.ProjectLife + 1; ++n) (void)again.Depreciation(n);
  return 0;
}
