#pragma once
// simulate: runs a calculation variant of a project and prints its yearly balance.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// simulate PROJECT.PRJ [--variant N] [--csv FILE --step hour|day|month] [--vars LIST]
int RunSimulate(const std::vector<std::string_view>& args);

// Makes ready, before anything is read, the heap room a year's run of a small system takes.
void PrepareSimulateMemory();

}  // namespace tarvik::cli
