// A stored system circuit read back (the lines after its header): page tags, the node tree, cables and wires.
#include <memory>
#include <string>

#include "harness_common.h"
#include "project/circuit/system_circuit.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in = TDOSStr::FromString(std::string(fuzz::AsText(data, size)));
  TSystemCircuit circuit;
  (void)circuit.ReadBody(*in);
  if (circuit.BaseNode() != nullptr) (void)circuit.BaseNode()->PrintNode("");
  return 0;
}
