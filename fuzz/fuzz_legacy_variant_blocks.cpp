// The result and tool blocks of older binary variant files (output file, plots, economic record, batch settings,
// optimisation scans, carbon balance), each turned into its tagged block. A block given back must read again, as a
// tagged file holds it, into the same lines; a failed read must leave the stream in error.
//
// The input is a first line "<block>;<version>;<system kind>;<sub-arrays>" (block: fich, plot, eco, batch, scans,
// carbon; version as "6.2.4"; system kind: grid, dcgrid, standalone, pumping), then the block's bytes.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "harness_common.h"
#include "project/variant/legacy_blocks.h"
#include "util/files/dos_str.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

using namespace tarvik;

namespace {

void CheckReadsBack(const TOpaqueBlock& aBlock) {
  if (aBlock.IsEmpty()) return;
  auto out = TDOSStr::FromString({}, dosCreate);
  aBlock.Write(*out);
  out->WriteLn("  NextTag=1");
  auto in = TDOSStr::FromString(out->Text());
  while (in->ReadNextLn().empty() && !in->EndFile()) (void)in->ReadLn();
  TOpaqueBlock back;
  (void)back.Read(*in);
  if (back.Lines != aBlock.Lines || in->ReadLn() != "  NextTag=1") __builtin_trap();
}

tSystemType SystemKind(std::string_view aText) {
  if (SameTextAscii(aText, "grid")) return stGrid;
  if (SameTextAscii(aText, "dcgrid")) return stDCGrid;
  if (SameTextAscii(aText, "standalone")) return stBattery;
  if (SameTextAscii(aText, "pumping")) return stPumping;
  return stNone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  const std::string head = TrimSpaces(input.substr(0, eol));
  const std::string block = TrimSpaces(NthField(head, 1, ';'));
  const TVersion version = TVersion::FromString(TrimSpaces(NthField(head, 2, ';')));
  const tSystemType kind = SystemKind(TrimSpaces(NthField(head, 3, ';')));
  const int subArrays = ValLongInt(TrimSpaces(NthField(head, 4, ';')));
  auto S = TDOSStr::FromBytes(std::string(input.substr(eol + 1)));
  TOpaqueBlock out;
  tErrorRec rec;
  if (block == "fich") {
    rec = ReadLegacySimulFichAsBlock(*S, version, 2, out);
  } else if (block == "plot") {
    // As many plots as the stream gives, up to a bound.
    for (int i = 0; i < 50 && !S->EndFile() && S->IOError == 0; ++i)
      rec = AppendLegacySimulPlotToList(*S, version, 2, out);
  } else if (block == "eco") {
    rec = ReadLegacyEcoEvaluationAsBlock(*S, version, kind, subArrays, 2, out);
  } else if (block == "batch") {
    rec = ReadLegacyBatchSimulAsBlock(*S, version, 2, out);
  } else if (block == "scans") {
    rec = ReadLegacyOptimizationScansAsBlock(*S, version, 2, out);
  } else if (block == "carbon") {
    rec = ReadLegacyCarbonBalanceAsBlock(*S, version, 2, out);
  } else {
    return 0;
  }
  if (rec.HasFatalError() && S->IOError == 0) __builtin_trap();
  CheckReadsBack(out);
  return 0;
}
