// A project archive handed to the import: the entries' names checked, the plan of where each file goes, and the
// files put into a workspace's folders, which must receive nothing outside them and no link.
#include <filesystem>
#include <string>
#include <system_error>

#include "harness_common.h"
#include "project/project/project_archive.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string archive = fuzz::WriteScratchFile("input.zip", fuzz::AsText(data, size));
  const fs::path workspace = fs::path(fuzz::ScratchFolder()) / "wks";
  std::error_code ec;
  fs::remove_all(workspace, ec);
  fs::create_directories(workspace / "Projects", ec);
  TProjectImportPlan plan;
  std::string error;
  ImportProjectArchive(archive, workspace.string(), true, plan, error);
  // Nothing may land beside the workspace: the scratch folder holds only what the harness put there.
  for (const auto& e : fs::directory_iterator(fuzz::ScratchFolder())) {
    const std::string name = e.path().filename().string();
    if (name != "wks" && name != "input.zip" && name != "home") __builtin_trap();
  }
  // And inside it only plain files and folders, each in a folder of the workspace's own.
  for (auto it = fs::recursive_directory_iterator(workspace, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::file_type type = it->symlink_status(ec).type();
    if (type != fs::file_type::regular && type != fs::file_type::directory) __builtin_trap();
    if (type == fs::file_type::directory && it.depth() > 1) __builtin_trap();
  }
  fs::remove_all(workspace, ec);
  return 0;
}
