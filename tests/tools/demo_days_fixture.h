#pragma once
// The demo variant (fixed plane 30 deg toward the equator, grid-connected) over four clear June days at
// Greensboro, as the batch tests set it up: the tools' runs copy it.
#include "simulation/engine/batch_exec_fixture.h"

namespace tarvik {

using TDemoDaysFixture = TBatchExecFixture;

}  // namespace tarvik
