#include "ui/framework/recycle_bin.h"

#include <filesystem>
#include <system_error>

namespace tarvik::ui {

bool MoveToRecycleBin(const std::string& aFile, const std::string& aRecycleDir, std::string& bWhy) {
  namespace fs = std::filesystem;
  const fs::path from = aFile, dir = aRecycleDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path to = dir / from.filename();
  for (int n = 1; fs::exists(to, ec); ++n)
    to = dir / (from.stem().string() + "_" + std::to_string(n) + from.extension().string());
  fs::rename(from, to, ec);
  if (ec) {
    // Another file system: copied, then removed.
    fs::copy_file(from, to, ec);
    if (!ec) fs::remove(from, ec);
  }
  if (ec) bWhy = "cannot move '" + from.string() + "' to the recycle bin: " + ec.message();
  return !ec;
}

}  // namespace tarvik::ui
