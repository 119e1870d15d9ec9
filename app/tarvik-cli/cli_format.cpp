#include "cli_format.h"

#include <filesystem>
#include <iostream>

#include "util/files/file_ops.h"
#include "util/files/output_lock.h"
#include "util/text/number_format.h"

namespace tarvik::cli {

int FailCommand(std::string_view cmd, const std::string& error) {
  std::cerr << cmd << ": " << OneLine(error) << " (see tarvik-cli " << cmd << " --help)\n";
  return 2;
}

std::string OneLine(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    const bool space = c == '\r' || c == '\n' || c == '\t' || c == ' ';
    if (space) {
      blank = !s.empty();
      continue;
    }
    if (blank) s += ' ';
    blank = false;
    s += c;
  }
  return s;
}

int FailOptionWithoutValue(std::string_view cmd, std::string_view name, std::initializer_list<std::string_view> valued) {
  for (const std::string_view v : valued)
    if (v == name) return FailCommand(cmd, "missing value after " + std::string(name));
  return FailCommand(cmd, "unknown option " + std::string(name));
}

std::optional<std::string> ResolveInputFile(std::string_view arg, std::string& error) {
  namespace fs = std::filesystem;
  const std::string name(arg);
  std::error_code ec;
  const fs::path path = arg.empty() ? fs::path() : fs::absolute(fs::path(arg), ec);
  if (ec || arg.empty()) {
    error = "cannot use the file name '" + name + "'";
  } else if (!fs::exists(path, ec)) {
    error = "file '" + name + "' not found";
  } else if (fs::is_directory(path, ec)) {
    error = "'" + name + "' is a folder, not a file";
  } else {
    return path.lexically_normal().string();
  }
  return std::nullopt;
}

std::optional<std::string> InputFile(std::string_view cmd, std::string_view arg) {
  std::string error;
  std::optional<std::string> path = ResolveInputFile(arg, error);
  if (!path) FailCommand(cmd, error);
  return path;
}

bool HoldOutput(std::string_view cmd, const std::string& aPath, bool aFolder) {
  std::string error;
  if (HoldOutputUntilExit(aPath, aFolder, error)) return true;
  FailCommand(cmd, error);
  return false;
}

std::optional<std::string> OutputFile(std::string_view cmd, std::string_view arg, const std::vector<std::string>& aInputs,
                                      std::string_view aExtension) {
  const TOutputPathCheck r = CheckOutputPath(arg, aInputs, aExtension);
  if (!r.Ok()) {
    FailCommand(cmd, r.Message);
    return std::nullopt;
  }
  // Held from now to the command's end: a second run writing the same file meanwhile is refused before it computes.
  if (!HoldOutput(cmd, r.Path)) return std::nullopt;
  return r.Path;
}

std::optional<double> ParseRealArg(std::string_view s) {
  double v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FixedStr(double v, int decimals) {
  return FixedPointText(v, decimals);
}

}  // namespace tarvik::cli
