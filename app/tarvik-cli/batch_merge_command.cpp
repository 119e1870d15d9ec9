#include "batch_merge_command.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "cli_format.h"
#include "tools/batch/batch_merge.h"
#include "util/files/dos_str.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kCmd = "batch-merge";
}  // namespace

int RunBatchMerge(const std::vector<std::string_view>& args) {
  std::string out;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      files.emplace_back(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--out"});
    const std::string_view value = args[++i];
    if (name == "--out") out = std::string(value);
    else return FailCommand(kCmd, "unknown option " + std::string(name));
  }
  if (out.empty()) return FailCommand(kCmd, "give the merged file with --out FILE");
  if (files.empty()) return FailCommand(kCmd, "give the results files of the slices");
  std::error_code ec;
  if (!OutputFile(kCmd, out, files)) return 2;
  const TBatchMergeOutcome m = MergeBatchResultFiles(files);
  if (!m.Ok) return FailCommand(kCmd, m.Message);
  // Written beside the target and renamed over it once whole.
  std::string temp;
  std::FILE* f = OpenSaveTemporary(out, temp);
  if (f == nullptr) return FailCommand(kCmd, "cannot write '" + out + "'");
  const bool written = std::fwrite(m.Text.data(), 1, m.Text.size(), f) == m.Text.size();
  if (!written) {
    std::fclose(f);
    if (!temp.empty()) std::filesystem::remove(temp, ec);
    return FailCommand(kCmd, "cannot write '" + out + "'");
  }
  if (temp.empty() ? std::fclose(f) != 0 : CommitSaveTemporary(f, temp, out) != 0)
    return FailCommand(kCmd, "cannot write '" + out + "'");
  std::cout << out << ';' << m.RunLines << " run lines from " << files.size() << " file(s)\n";
  return 0;
}

}  // namespace tarvik::cli
