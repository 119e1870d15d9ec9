// The array's answer whether its system circuit holds no fatal finding, built on the circuit builder.
#include "project/array/main_array.h"
#include "project/circuit/circuit_builder.h"
#include "util/core/error_list.h"

namespace tarvik {

bool TMainArray::IsCircuitValid() {
  TCircuitBuilder builder(this);
  TErrorList findings;
  builder.UpdateCircuit(findings);
  return !findings.HasFatalError();
}

}  // namespace tarvik
