#pragma once

namespace tarvik::testing_alloc {

// Number of allocations made through operator new by the calling thread since it started.
long AllocationsOfThisThread();

}  // namespace tarvik::testing_alloc
