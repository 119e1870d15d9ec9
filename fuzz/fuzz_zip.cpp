// Zip archives handed to the program (imports, shared projects): the list of entries, and the extraction into a
// folder, which must keep every entry inside it and stay within its limits of size and count.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "harness_common.h"
#include "util/files/zip_archive.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive = fuzz::WriteScratchFile("input.zip", fuzz::AsText(data, size));
  const std::string target = fuzz::ScratchFolder() + "/extract";
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  std::vector<std::string> names;
  std::string error;
  ZipEntryNames(archive, names, error);
  ExtractZip(archive, target, error, true);
  // Nothing may land beside the target folder: the scratch folder holds only what the harness put there.
  for (const auto& e : std::filesystem::directory_iterator(fuzz::ScratchFolder())) {
    const std::string name = e.path().filename().string();
    if (name != "extract" && name != "input.zip" && name != "home") __builtin_trap();
  }
  std::filesystem::remove_all(target, ec);
  return 0;
}
