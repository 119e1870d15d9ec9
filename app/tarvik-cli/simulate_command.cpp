#include "simulate_command.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "project/project/project.h"
#include "project/project/variant_files.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_codes.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "simulate";

}  // namespace

int RunSimulate(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  std::string csv, step = "hour", vars;
  int threads = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is simulated");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailCommand(kCmd, "missing value after " + std::string(name));
    const std::string_view value = args[++i];
    if (name == "--variant") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 0 || *n >= 36 * 24) return FailCommand(kCmd, "--variant takes a variant number from 0");
      variant = *n;
    } else if (name == "--csv") {
      csv = std::string(value);
    } else if (name == "--step") {
      if (value != "hour" && value != "day" && value != "month")
        return FailCommand(kCmd, "--step takes hour, day or month");
      step = std::string(value);
    } else if (name == "--vars") {
      vars = std::string(value);
    } else if (name == "--threads") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 256) return FailCommand(kCmd, "--threads takes a number of threads from 1");
      threads = *n;
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  const std::optional<std::string> path = InputFile(kCmd, project);
  if (!path) return 2;
  TProjet prj;
  if (prj.ReadObjet(*path) != 0) {
    std::cerr << "simulate: cannot read the project '" << project << "': " << prj.LastReadError.EMessage << '\n';
    return 2;
  }
  const std::string folder = std::filesystem::path(*path).parent_path().string();
  const std::vector<std::string> variants = ListVariantFiles(folder, *path, kVariantCalc);
  std::string chosen;
  for (const std::string& v : variants)
    if (variant < 0 || VariantIndexFromName(v) == variant) {
      chosen = v;
      break;
    }
  if (chosen.empty()) {
    std::cerr << "simulate: the project '" << project << "' has no "
              << (variant < 0 ? std::string("variant") : "variant " + VariantExtension(variant)) << '\n';
    return 2;
  }
  const tSystemType kind = ReadVariantSystemType(chosen);
  std::cerr << "simulate: the variant '" << NomFichSansChemin(chosen) << "' ("
            << (kind == stNone ? std::string("no system") : SystemTypeStr(kind))
            << ") cannot be simulated yet: this build has no calculation variant model for the engine\n";
  (void)threads;
  return 2;
}

}  // namespace tarvik::cli
