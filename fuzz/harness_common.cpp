#include "harness_common.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "startup.h"

namespace tarvik::fuzz {

namespace {

struct TScratch {
  std::string Folder;
  TScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) Folder = made;
  }
  ~TScratch() {
    std::error_code ec;
    if (!Folder.empty()) std::filesystem::remove_all(Folder, ec);
  }
};

TScratch& Scratch() {
  static TScratch scratch;
  return scratch;
}

}  // namespace

const std::string& ScratchFolder() { return Scratch().Folder; }

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  std::string path = ScratchFolder() + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  for (;;) {
    size_t p = input.find(separator, pos);
    if (p == std::string_view::npos) break;
    parts.push_back(input.substr(pos, p - pos));
    pos = p + separator.size();
  }
  parts.push_back(input.substr(pos));
  return parts;
}

}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string home = tarvik::fuzz::ScratchFolder() + "/home";
  std::error_code ec;
  std::filesystem::create_directories(home + "/Admin", ec);
  ::setenv("TARVIK_HOME", home.c_str(), 1);
  tarvik::cli::RegisterObjectClasses();
  return 0;
}
