#pragma once
// The sheds-bench command: the cases of a file of "TS_" test lines built, run and compared, their output lines
// printed.
#include <string_view>
#include <vector>

namespace tarvik::cli {

// sheds-bench FILE [--components DIR]... [--meteo FILE.MET]
int RunShedsBench(const std::vector<std::string_view>& args);

}  // namespace tarvik::cli
