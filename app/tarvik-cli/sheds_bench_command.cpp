#include "sheds_bench_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli_format.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "util/core/runtime_env.h"

namespace tarvik::cli {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kShedsBenchCmd = "sheds-bench";
}  // namespace

int RunShedsBench(const std::vector<std::string_view>& args) {
  std::string path, meteoPath;
  std::vector<std::string> folders;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!path.empty()) return FailCommand(kShedsBenchCmd, "only one file of test lines is read");
      path = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kShedsBenchCmd, name, {"--components", "--meteo"});
    const std::string_view value = args[++i];
    if (name == "--components") {
      std::error_code ec;
      if (!fs::is_directory(std::string(value), ec))
        return FailCommand(kShedsBenchCmd, "--components: '" + std::string(value) + "' is not a folder");
      folders.emplace_back(value);
    } else if (name == "--meteo") {
      const std::optional<std::string> m = InputFile(kShedsBenchCmd, value);
      if (!m) return 2;
      meteoPath = *m;
    } else {
      return FailCommand(kShedsBenchCmd, "unknown option " + std::string(name));
    }
  }
  if (path.empty()) return FailCommand(kShedsBenchCmd, "a file of \"TS_\" test lines is required");
  const std::optional<std::string> resolved = InputFile(kShedsBenchCmd, path);
  if (!resolved) return 2;
  std::ifstream in(*resolved, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) return FailCommand(kShedsBenchCmd, "cannot read '" + *resolved + "'");
  if (text.str().find("TS_") == std::string::npos)
    return FailCommand(kShedsBenchCmd, "'" + *resolved + "' holds no \"TS_\" test line");

  // The demo site and its typical year; the components from the folders given, then the demo's own.
  TTests_ShdElecSheds bench;
  const tErrorRec project = ShdTestsBenchOnDemo(bench, folders, meteoPath);
  if (project.HasFatalError())
    return FailCommand(kShedsBenchCmd, "error when creating the project: " + OneLine(project.EMessage));
  const tErrorRec run = bench.ExecuteLines(text.str());
  std::cout << bench.fResult;
  std::cout.flush();
  if (run.HasFatalError()) return FailCommand(kShedsBenchCmd, OneLine(run.EMessage));
  if (run.HasErrorOrWarning()) std::cerr << kShedsBenchCmd << ": " << OneLine(run.EMessage) << "\n";
  return 0;
}

}  // namespace tarvik::cli
